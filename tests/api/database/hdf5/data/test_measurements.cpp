// Storing measurements whole, and reading back their arrays, values, parameters and status.

#include "data_test.h"

#include "api/database/base/fakes.h"
#include "api/database/base/rating.h"
#include "h5/cache.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace tervalis::testing {
namespace {

using h5::Type;
using Measurements = KeyedEntries;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// The result is an optional: it compares directly with a Type, and a caller that needs the type's
// number dereferences it.
std::optional<Type> attribute_type(const h5::Object& object, const char* name)
{
    return object.attribute_info(name).type;
}

TEST_F(Measurements, KeysNameTheAcquisitionAndListInCharacterOrder)
{
    // The key drops the fraction of a second, while the datetime attribute keeps it with six
    // digits and leaves it out for a whole second. The rows are stored out of order on purpose, so
    // the listing below can't simply repeat the order of creation.
    const struct {
        QDateTime when;
        qint64 id;
        const char* key;
        const char* datetime;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56)), 17, "240501_123456_17", "2024-05-01T12:34:56"},
        {QDateTime(QDate(2005, 3, 2), QTime(4, 5, 6, 250)), 7, "050302_040506_7", "2005-03-02T04:05:06.250000"},
        {at(9), 1, "240501_090000_1", "2024-05-01T09:00:00"},
        {at(8), 9, "240501_080000_9", "2024-05-01T08:00:00"},
        {at(8), 10, "240501_080000_10", "2024-05-01T08:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = measure(c.when, c.id);
        EXPECT_EQ(key, QLatin1String(c.key));
        EXPECT_EQ(measurement(key).read_attribute("datetime").to_text(), QLatin1String(c.datetime));
    }
    // Acquisition order; within one second the identifiers in character order.
    const QStringList order = {"050302_040506_7", "240501_080000_10", "240501_080000_9", "240501_090000_1",
                               "240501_123456_17"};
    EXPECT_EQ(project().get_data_index_list(spec()), order);
    // Read again from the reopened file, the order must be the same, so it does not hang on
    // anything remembered from the creation.
    EXPECT_EQ(fixture.reopen().get_data_index_list(spec()), order);
    // The last of them, in that order, and whether they are all; the base class lists them all.
    const struct {
        // The second number is where the tail starts in the list of five: the last 2 start at
        // index 3. A count of 0 gives no keys and does not claim to be all of them; 9 is more than
        // there are and gives the five with the flag set.
        qsizetype count;
        qsizetype from;
    } lasts[] = {{0, 5}, {2, 3}, {5, 0}, {9, 0}};
    for (const auto& last : lasts) {
        SCOPED_TRACE(last.count);
        for (const bool base : {false, true}) {
            // The qualified name bypasses the override, so the default of the base class is run on
            // the same stored data and has to agree with the faster version.
            const BaseProject::LastDataKeys keys = base ? project().BaseProject::last_data_keys(spec(), last.count)
                                                        : project().last_data_keys(spec(), last.count);
            EXPECT_EQ(keys.keys, order.mid(last.from));
            EXPECT_EQ(keys.all, last.from == 0);
        }
    }
}

TEST_F(Measurements, ASecondMeasurementOfOneKeyIsNotStored)
{
    const QString key = measure(at(8));
    project().create_marker(spec(), key, MarkerType::DATA_INDEX, 2.0);
    const Snapshot before = snapshot(project());
    // Time and identifier are the same and the name differs, so the key is the same. The refusal
    // is an empty result, not an exception, and the first measurement keeps its name, its array
    // and its marker, which the snapshot would show if they were overwritten.
    DataOptions again = taken(at(8));
    again.name = QStringLiteral("another");
    EXPECT_EQ(project().create_data(spec(), {}, std::nullopt, again), std::nullopt);
    EXPECT_EQ(snapshot(project()), before);
}

TEST_F(Measurements, ParentsOutsideTheProjectGetNoMeasurement)
{
    TemporaryProject other({1, 1, 1, 1});
    const Snapshot before = snapshot(project());
    // Three ways of not belonging here: an object of another implementation, a capture
    // specification of a second open project, and null. Each is declined with an empty result, and
    // neither project is changed.
    const std::shared_ptr<BaseObject> outside[] = {std::make_shared<FakeDatabase>(), first_spec(other.project()),
                                                   nullptr};
    for (const auto& parent : outside)
        EXPECT_EQ(project().create_data(parent, {}, std::nullopt, taken(at(8))), std::nullopt);
    EXPECT_EQ(snapshot(project()), before);
    EXPECT_EQ(other.project().get_data_index_list(first_spec(other.project())), QStringList());

    // A point of the project holds no measurements, and a deleted capture specification none any more.
    EXPECT_THROW(project().create_data(first_point(project()), {}, std::nullopt, taken(at(8))), hdf5::StoreError);
    // The shared pointer outlives the deletion, so a caller can still hold this object. Its use is
    // an error that throws, unlike a foreign parent, which is declined quietly.
    const auto deleted = spec();
    project().delete_capture_spec(deleted);
    EXPECT_THROW(project().create_data(deleted, {}, std::nullopt, taken(at(8))), hdf5::StoreError);
}

TEST_F(Measurements, ArraysAreStoredInTheirThreeForms)
{
    std::vector<double> real(1024);
    for (std::size_t i = 0; i < real.size(); ++i)
        real[i] = 0.5 * double(i) - 3.0;
    std::vector<double> re(512), im(512), magnitudes(512);
    for (std::size_t i = 0; i < re.size(); ++i) {
        re[i] = double(i % 7) - 3.0;
        im[i] = double(i % 5) * 0.25;
        magnitudes[i] = std::hypot(re[i], im[i]);
    }
    // Here dims is the shape in the file and size is what data_array_size reports. A complex array
    // is two rows, real parts then imaginary parts, so 2 x 512 counts as 512 values. A missing
    // array has no size at all, while an array of no values exists and has size 0.
    const struct {
        const char* name;
        std::optional<DataArray> data;
        bool complex;
        std::optional<Type> type;
        std::vector<std::size_t> dims;
        std::optional<std::size_t> size;
        std::vector<double> values;
    } cases[] = {
        {"no array", std::nullopt, false, Type::FLOAT32, {}, std::nullopt, {}},
        {"no array of a complex spectrum", std::nullopt, true, Type::FLOAT32, {}, std::nullopt, {}},
        {"real", DataArray{real, {}}, false, Type::FLOAT64, {1024}, 1024, real},
        {"complex", DataArray{re, im}, true, Type::FLOAT64, {2, 512}, 512, magnitudes},
        {"real of no values", DataArray{}, false, Type::FLOAT64, {0}, 0, {}},
    };
    QStringList keys;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The measurements share one second, so the identifier, taken from the row number, is what
        // keeps their keys apart.
        DataOptions options = taken(at(8), qint64(i));
        options.complex_array = cases[i].complex;
        keys.append(*project().create_data(spec(), {}, cases[i].data, options));
    }
    auto& reopened = fixture.reopen();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const h5::Dataset dataset = measurement(keys[qsizetype(i)]).open_dataset("DATASET");
        EXPECT_EQ(dataset.is_empty(), !c.data);
        // A dataset without an array still has a type: it is declared as FLOAT32, whereas arrays
        // that are given are stored in 64 bits.
        EXPECT_EQ(dataset.type(), c.type);
        EXPECT_EQ(dataset.dims(), c.dims);
        EXPECT_EQ(measurement(keys[qsizetype(i)]).read_attribute("complex_array").to_bool(), c.complex);

        EXPECT_EQ(reopened.data_array_size(spec(), keys[qsizetype(i)]), c.size);
        EXPECT_EQ(reopened.data_exists(spec(), keys[qsizetype(i)]), c.data.has_value());
        const std::optional<RawData> raw = reopened.get_raw_data(spec(), keys[qsizetype(i)]);
        ASSERT_EQ(raw.has_value(), c.data.has_value());
        if (raw) {
            EXPECT_TRUE(same_values(raw->data, c.values));
            // Phases come back for complex arrays alone; for a real one the field is unset, not an
            // empty list.
            EXPECT_EQ(raw->pha.has_value(), c.complex);
        }
    }
    // Asking whether data exists is the one question that may be put with a bad key: a missing
    // measurement, a path below one, a dot and an empty text answer false, where the reading calls
    // throw.
    for (const char* key : {"240501_090000_1", "240501_080000_0/MARKERS", ".", ""})
        EXPECT_FALSE(reopened.data_exists(spec(), QLatin1String(key))) << key;
}

TEST_F(Measurements, ComplexArraysReadAsMagnitudesAndPhasesFrom0To360)
{
    const double sqrt_2 = std::numbers::sqrt2;
    // The phase runs from 0 up to 360 degrees, while std::atan2 gives -180 to 180, so negative
    // angles must be raised by a full turn: (0, -1) has -90 and reads 270, (1, -1) has -45 and
    // reads 315. For (-1, -0.0) atan2 gives -180, which reads 180.
    const struct {
        double real;
        double imaginary;
        double magnitude;
        double phase;
    } cases[] = {
        {1, 0, 1, 0},          {0, 1, 1, 90},   {-1, 0, 1, 180},      {0, -1, 1, 270},
        {3, 4, 5, 53.13010235415598},           {1, -1, sqrt_2, 315}, {-1, -1, sqrt_2, 225},
        // An angle of exactly zero stays 0, also from a negative zero, and never becomes 360.
        {0, 0, 0, 0},          {2, -0.0, 2, 0}, {-1, -0.0, 1, 180},
    };
    DataArray data;
    for (const auto& c : cases) {
        data.real.push_back(c.real);
        data.imaginary.push_back(c.imaginary);
    }
    DataOptions options = taken(at(8));
    options.complex_array = true;
    const QString key = *project().create_data(spec(), {}, data, options);
    const RawData raw = *project().get_raw_data(spec(), key);
    ASSERT_EQ(raw.data.size(), std::size(cases));
    ASSERT_TRUE(raw.pha);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(raw.data[k], cases[k].magnitude, 1e-12);
        EXPECT_NEAR((*raw.pha)[k], cases[k].phase, 1e-12);
        // EXPECT_NEAR takes -0.0 for 0, so the sign is checked apart: a phase of minus zero would
        // otherwise pass unnoticed for (2, -0.0).
        EXPECT_FALSE(std::signbit((*raw.pha)[k]));
    }
}

// An array that declares more values than a measurement can have, or than the file stores, is
// refused with the dataset's name before anything is allocated for it.
TEST_F(Measurements, AnArrayDeclaringMoreThanItStoresIsRefusedByName)
{
    const QString key = measure(at(8));
    // As 64-bit floats these would need 512 MiB and 64 GiB.
    const std::size_t cases[] = {std::size_t(1) << 26, std::size_t(1) << 33};
    for (const std::size_t declared : cases) {
        SCOPED_TRACE(declared);
        h5::Group group = measurement(key);
        // The name has to be freed before a dataset can be created under it again. The new one
        // gets its extent only and no values, so it declares far more than the file holds.
        group.unlink(hdf5::layout::DATASET);
        group.create_dataset(hdf5::layout::DATASET, h5::Type::FLOAT64, {declared});
        // The exception is caught by hand because its text matters: it must carry the full path of
        // the dataset, so that a user with many measurements can find the damaged one. Without an
        // exception ADD_FAILURE makes the case fail.
        try {
            project().get_raw_data(spec(), key);
            ADD_FAILURE() << "the array was read";
        } catch (const h5::ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(group.path() + "/DATASET"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Measurements, ShownDataIsScaledByTheMeasurementsOwnSettings)
{
    // A velocity spectrum, shown as RMS by the database's default; its own settings say so even
    // where its name, description and time are unreadable.
    DataOptions options = taken(at(8));
    options.capt_units_type = 1;
    // 7e-310 is below the smallest normal double, about 2.2e-308, so a calculation that flushes
    // such values to zero would be noticed. The negative value shows that the scaling keeps the
    // sign.
    const std::vector<double> stored{1.0, 2.0, -0.5, 7e-310, 3.0};
    const QString key = *project().create_data(spec(), {}, DataArray{stored, {}}, options);
    // A number in place of the text makes the time unreadable. get_data must not need it, so only
    // the settings that decide the scaling and the axis are read.
    measurement(key).replace_attribute("datetime", 5);
    const std::optional<DisplayData> shown = fixture.reopen().get_data(first_spec(fixture.project()), key);
    ASSERT_TRUE(shown);
    std::vector<double> expected;
    for (const double value : stored)
        expected.push_back(value / 1.4142135623730951);
    EXPECT_TRUE(same_values(shown->y, expected));
    // The axis runs from 0 to the second capture parameter, which taken() sets to 2000, with one
    // position for each stored value.
    EXPECT_TRUE(same_values(shown->x, linspace(0.0, 2000.0, stored.size())));
    EXPECT_FALSE(shown->pha);
}

TEST_F(Measurements, AbsentScalarValuesAreStoredAsNaNAndReadBackAbsent)
{
    DataOptions options = taken(at(8));
    options.rpm = std::nullopt;
    // The second value is unset and the fourth is NaN. Both are stored as NaN and both read back
    // as absent, so a caller gets no NaN from this getter for either.
    const QString key = *project().create_data(spec(), {1.5, std::nullopt, 2.0, nan_value, 0.1, 0.2}, std::nullopt,
                                               options);
    auto& reopened = fixture.reopen();
    const h5::Group stored = measurement(key);
    EXPECT_TRUE(same_values(stored.read_attribute("scalar_data").to_doubles(),
                            {1.5, nan_value, 2.0, nan_value, double(0.1f), double(0.2f)}));
    const ScalarValues read = reopened.get_raw_scalar_data(spec(), key);
    // The values pass through 32-bit floats, so 0.1 comes back as 0.10000000149011612; comparing
    // with the double 0.1 would fail.
    const ScalarValues expected = {1.5, std::nullopt, 2.0, std::nullopt, 0.10000000149011612, 0.20000000298023224};
    EXPECT_EQ(read, expected);
    // A missing rotation speed is stored as 0 and not as NaN, so after storing it can't be told
    // from a speed of zero.
    EXPECT_EQ(stored.read_attribute("rpm").to_double(), 0.0);
}

TEST_F(Measurements, AttributesAreStoredWithTheirLayoutTypes)
{
    const QString key = measure(at(8));
    // The rows are in alphabetical order because the collected names are compared with
    // attribute_names() as a whole, order included. An attribute added to the layout therefore
    // needs its row in the right place here.
    const struct {
        const char* name;
        Type type;
        std::size_t count;  // 0 for a scalar
    } layout[] = {
        {"alert_status", Type::UINT8, 0},
        {"capt_parameters", Type::FLOAT32, 3},
        {"capt_range_type", Type::UINT8, 0},
        {"capt_resolution_type", Type::UINT8, 0},
        {"capt_temp_surface_type", Type::UINT8, 0},
        {"capt_type", Type::UINT8, 0},
        {"capt_units_type", Type::UINT8, 0},
        {"complex_array", Type::BOOL, 0},
        {"datetime", Type::TEXT, 0},
        {"description", Type::TEXT, 0},
        {"name", Type::TEXT, 0},
        {"parameters_validity_status", Type::BOOL, 0},
        {"reliability_status", Type::BOOL, 0},
        {"rpm", Type::FLOAT32, 0},
        {"scalar_data", Type::FLOAT32, 6},
    };
    const h5::Group stored = measurement(key);
    std::vector<std::string> names;
    for (const auto& attribute : layout) {
        SCOPED_TRACE(attribute.name);
        names.emplace_back(attribute.name);
        const h5::AttributeInfo info = stored.attribute_info(attribute.name);
        EXPECT_EQ(info.type, attribute.type);
        EXPECT_EQ(info.scalar, attribute.count == 0);
        // A scalar is listed with 0 here but reports one value, hence the maximum with 1.
        EXPECT_EQ(info.count, std::max<std::size_t>(attribute.count, 1));
    }
    EXPECT_EQ(stored.attribute_names(), names);
    EXPECT_EQ(stored.member_names(), (std::vector<std::string>{"DATASET", "MARKERS"}));
    EXPECT_EQ(stored.open_group("MARKERS").member_count(), 0u);
    const h5::Group data = spec()->h5_group().open_group(hdf5::layout::DATA);
    EXPECT_EQ(attribute_type(data, "separate"), Type::BOOL);
    // The flag sits on the group that holds the measurements: false under a capture specification,
    // true for those stored directly under a database.
    EXPECT_FALSE(data.read_attribute("separate").to_bool());
}

TEST_F(Measurements, MeasurementsOfADatabaseAreReliableWithoutAlerts)
{
    const auto database = first_database(project());
    // A database carries no limits or alert levels of its own, so even 50.0 is marked reliable,
    // with alert status 0.
    const QString key = *project().create_data(database, {50.0, 1, 1, 1, 1, 1}, std::nullopt, taken(at(8)));
    const h5::Group data = database->h5_group().open_group(hdf5::layout::DATA);
    EXPECT_TRUE(data.read_attribute("separate").to_bool());
    EXPECT_TRUE(data.open_group(key).read_attribute("reliability_status").to_bool());
    EXPECT_EQ(data.open_group(key).read_attribute("alert_status").to_int(), 0);
    EXPECT_EQ(project().get_data_index_list(database), QStringList{key});
    EXPECT_EQ(project().get_raw_scalar_data(database, key)[0], 50.0);
}

TEST_F(Measurements, ParametersAndDescriptionReadAsStored)
{
    DataOptions options = taken(QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 250)), 17);
    options.name = QStringLiteral("Насос");
    options.description = QStringLiteral("вход\nвыход");
    options.capt_type = 5;
    options.capt_units_type = 1;
    options.capt_range_type = 3;
    options.capt_resolution_type = 4;
    options.capt_temp_surface_type = 2;
    options.capt_parameters = {10.0f, 2000.0f, 0.1f};
    options.rpm = 1480.5f;
    const QString key = *project().create_data(spec(), {1.5, 2.5, 3.5, 4.5, 5.5, 6.5}, std::nullopt, options);
    auto& reopened = fixture.reopen();

    // Integers come back as qint64 and 32-bit floats widened to double, so the third capture
    // parameter is double(0.1f) and not 0.1. 1480.5 is exact in both widths and needs no such
    // care.
    const std::map<QString, ParameterValue> expected = {
        {"name", QStringLiteral("Насос")},
        {"description", QStringLiteral("вход\nвыход")},
        {"datetime", QStringLiteral("2024-05-01T12:34:56.250000")},
        {"capt_type", qint64(5)},
        {"capt_units_type", qint64(1)},
        {"capt_range_type", qint64(3)},
        {"capt_resolution_type", qint64(4)},
        {"capt_temp_surface_type", qint64(2)},
        {"capt_parameters", QList<double>{10.0, 2000.0, double(0.1f)}},
        {"complex_array", false},
        {"rpm", 1480.5},
        {"parameters_validity_status", true},
        {"reliability_status", true},
        {"alert_status", qint64(0)},
        {"scalar_data", QList<double>{1.5, 2.5, 3.5, 4.5, 5.5, 6.5}},
    };
    // The loop follows the list of names the interface offers, not the table above. A name that is
    // added there and has no row here is expected to throw, so a new attribute of a measurement
    // fails the test until its row is added.
    for (const char* name : data_parameter_names) {
        SCOPED_TRACE(name);
        const auto found = expected.find(QLatin1String(name));
        if (found == expected.end())  // "separate" belongs to the "DATA" group, not to a measurement
            EXPECT_THROW(reopened.get_data_parameter(spec(), key, QLatin1String(name)), h5::NotFoundError);
        else
            EXPECT_EQ(reopened.get_data_parameter(spec(), key, QLatin1String(name)), found->second);
    }
    // The array is a member of the measurement, not an attribute, so its name is not accepted as a
    // parameter.
    EXPECT_THROW(reopened.get_data_parameter(spec(), key, QStringLiteral("DATASET")), hdf5::StoreError);

    const DataInfo info = reopened.get_data_info(spec(), key);
    EXPECT_EQ(info.name, options.name);
    EXPECT_EQ(info.descriptions, options.description);
    EXPECT_EQ(info.date_time, options.datetime);
    EXPECT_EQ(info.capt_type, 5);
    EXPECT_EQ(info.capt_units_type, 1);
    EXPECT_EQ(info.capt_range_type, 3);
    EXPECT_EQ(info.capt_resolution_type, 4);
    EXPECT_EQ(info.capt_temp_surface_type, 2);
    EXPECT_EQ(info.capt_parameters, options.capt_parameters);
    EXPECT_TRUE(reopened.get_data_parameters_validity_status(spec(), key));
}

// A summary as text, for comparisons with a readable message.
QString described(const DataSummary& summary)
{
    // QString::number gives six significant digits by default, so comparisons through this text
    // are no finer than that. The time is a variant and shows as a question mark when it is not
    // text.
    QStringList values;
    for (const std::optional<double>& value : summary.raw_scalar_data)
        values.append(value ? QString::number(*value) : QStringLiteral("none"));
    const QString* datetime = std::get_if<QString>(&summary.datetime);
    return QStringLiteral("%1 %2/%3/%4 [%5]")
        .arg(datetime ? *datetime : QStringLiteral("?"))
        .arg(summary.capt_type)
        .arg(summary.capt_range_type)
        .arg(summary.capt_units_type)
        .arg(values.join(QLatin1Char(' ')));
}

QStringList described(const QList<DataSummary>& summaries)
{
    QStringList out;
    for (const DataSummary& summary : summaries)
        out.append(described(summary));
    return out;
}

TEST_F(Measurements, SummariesReadWhatTheSingleReadsGiveInTheOrderAsked)
{
    DataOptions waveform = taken(at(9, 30), 2);
    waveform.capt_type = 6;
    waveform.capt_range_type = 2;
    waveform.capt_units_type = 1;
    // The three differ in what could be mixed up: the first has a fraction of a second, the second
    // has other codes and two absent values, the third was taken before both but is stored last.
    const QStringList keys{
        measure(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0, 250))),
        *project().create_data(spec(), {0.5, std::nullopt, nan_value, 4.0, 5.0, 6.0}, std::nullopt, waveform),
        measure(at(7), 3),
    };
    auto& reopened = fixture.reopen();
    // Asked out of the listing order, one key twice.
    const QStringList asked{keys[2], keys[0], keys[1], keys[2]};
    QStringList single;
    for (const QString& key : asked) {
        // The expected text is put together from the separate getters, which makes them the
        // yardstick for both batch versions.
        const DataInfo info = reopened.get_data_info(spec(), key);
        single.append(described({reopened.get_data_parameter(spec(), key, QStringLiteral("datetime")), info.capt_type,
                                 info.capt_range_type, info.capt_units_type,
                                 reopened.get_raw_scalar_data(spec(), key)}));
    }
    EXPECT_EQ(described(reopened.get_data_summaries(spec(), asked)), single);
    // The default built on the single reads gives the same.
    EXPECT_EQ(described(reopened.BaseProject::get_data_summaries(spec(), asked)), single);
    // Index 2 of the list asked for is the second measurement. The literal text guards against
    // getters and batch being wrong in the same way; the unset value and the NaN both show as
    // "none".
    EXPECT_EQ(single[2], QStringLiteral("2024-05-01T09:30:00 6/2/1 [0.5 none none 4 5 6]"));

    // With no parts requested only the time is read; the codes stay 0. In both variants the scalar
    // values are left out and stay absent, which a caller must not take for stored gaps.
    for (const DataSummaryParts parts : {DataSummaryParts{false, false}, DataSummaryParts{true, false}}) {
        const QList<DataSummary> read = reopened.get_data_summaries(spec(), asked, parts);
        const QList<DataSummary> by_default = reopened.BaseProject::get_data_summaries(spec(), asked, parts);
        ASSERT_EQ(read.size(), asked.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].datetime, reopened.get_data_parameter(spec(), asked[i], QStringLiteral("datetime")));
            EXPECT_EQ(read[i].capt_type, parts.codes ? reopened.get_data_info(spec(), asked[i]).capt_type : 0);
            EXPECT_EQ(read[i].raw_scalar_data, ScalarValues{});
            EXPECT_EQ(described(read[i]), described(by_default[i]));
        }
    }
    EXPECT_TRUE(reopened.get_data_summaries(spec(), {}).isEmpty());
}

TEST_F(Measurements, AMeasurementThatCannotBeReadFailsTheSummariesAsItsSingleReadFails)
{
    const QString good = measure(at(7));
    const QString broken = measure(at(8), 2);
    // Text in place of six floats makes the scalar values unreadable while the rest of the
    // measurement stays intact.
    measurement(broken).create_attribute("scalar_data", Type::TEXT, QStringLiteral("1.5"));
    EXPECT_THROW(project().get_raw_scalar_data(spec(), broken), h5::ValueError);
    // One unreadable measurement fails the whole batch, although the other is fine, and with the
    // same kind of exception as its single read. No partial list is returned.
    EXPECT_THROW(project().get_data_summaries(spec(), {good, broken}), h5::ValueError);
    // Without the scalar values the same measurement reads.
    EXPECT_EQ(project().get_data_summaries(spec(), {good, broken}, {.codes = true, .scalar_data = false}).size(), 2);
}

// A standing as text; the alert status only where the flags let it be read.
QString described(const DataStanding& standing)
{
    const QString* datetime = std::get_if<QString>(&standing.datetime);
    return QStringLiteral("%1 reliable %2 valid %3 alert %4")
        .arg(datetime ? *datetime : QStringLiteral("?"))
        .arg(standing.reliable)
        .arg(standing.parameters_valid)
        .arg(int(standing.alert_status));
}

TEST_F(Measurements, StandingsReadWhatTheSingleReadsGiveInTheOrderAsked)
{
    QStringList keys;
    // The minute makes the keys differ and keeps them in creation order. Odd measurements have a
    // NaN as first value, and those divisible by 3 have an array, so the standings are read from
    // measurements of several shapes.
    for (int i = 0; i < 8; ++i)
        keys.append(measure(at(8, i), 1, {i % 2 ? nan_value : 0.5 * i, std::nullopt, 2.0, nan_value, 4.0, 5.0},
                            i % 3 ? std::optional<DataArray>() : DataArray{{1.0}, {}}));
    // Measurement 1 is made unreliable and 2 invalid, the two cases in which the alert status must
    // not be read. The others get i % 5, so 3, 4, 5 and 7 hold the statuses 3, 4, 0 and 2.
    project().set_data_reliability_status(spec(), keys[1], false);
    measurement(keys[2]).write_attribute("parameters_validity_status", h5::Value(false));
    for (int i = 3; i < 8; ++i)
        project().set_data_alert_status(spec(), keys[i], AlertStatus(i % 5));
    // An alert status that is none of the levels, on a measurement whose flags keep it unread.
    project().set_data_reliability_status(spec(), keys[6], false);
    measurement(keys[6]).write_attribute("alert_status", h5::Value(std::int64_t(9)));
    auto& reopened = fixture.reopen();
    // Measurement 7 is asked for first and last, so the answer must follow the request, repeats
    // included, and not the listing order.
    const QStringList asked{keys[7], keys[0], keys[1], keys[2], keys[3], keys[4], keys[5], keys[6], keys[7]};
    QStringList single;
    for (const QString& key : asked) {
        // As the table read each measurement before: flag by flag, then the time.
        DataStanding standing;
        standing.reliable = reopened.get_data_reliability_status(spec(), key);
        // The order of the reads matters: measurement 6 holds 9 as its alert status, and reading
        // it without looking at the flag first would throw.
        if (standing.reliable) {
            standing.parameters_valid = reopened.get_data_parameters_validity_status(spec(), key);
            if (standing.parameters_valid)
                standing.alert_status = reopened.get_data_alert_status(spec(), key);
        }
        standing.datetime = reopened.get_data_parameter(spec(), key, QStringLiteral("datetime"));
        single.append(described(standing));
        EXPECT_EQ(described(reopened.get_data_standing(spec(), key)), single.back());
    }
    QStringList batch;
    for (const DataStanding& standing : reopened.get_data_standings(spec(), asked))
        batch.append(described(standing));
    EXPECT_EQ(batch, single);
    QStringList by_default;
    for (const DataStanding& standing : reopened.BaseProject::get_data_standings(spec(), asked))
        by_default.append(described(standing));
    EXPECT_EQ(by_default, single);
    // Since measurement 7 leads the list, index 2 is measurement 1. Its validity shows 1 because
    // an unreliable measurement's validity is not read and the field keeps its default.
    EXPECT_EQ(single[2], QStringLiteral("2024-05-01T08:01:00 reliable 0 valid 1 alert 0"));
    EXPECT_EQ(single[3], QStringLiteral("2024-05-01T08:02:00 reliable 1 valid 0 alert 0"));
    EXPECT_EQ(single[5], QStringLiteral("2024-05-01T08:04:00 reliable 1 valid 1 alert 4"));
    EXPECT_TRUE(reopened.get_data_standings(spec(), {}).isEmpty());

    // A status none of the levels where it is read fails the batch as it fails the single read.
    measurement(keys[3]).write_attribute("alert_status", h5::Value(std::int64_t(7)));
    EXPECT_THROW(project().get_data_standing(spec(), keys[3]), hdf5::StoreError);
    EXPECT_THROW(project().get_data_standings(spec(), {keys[0], keys[3]}), hdf5::StoreError);
    // A key that names no measurement fails the batch as well, even after one that was read
    // without trouble.
    EXPECT_THROW(project().get_data_standings(spec(), {keys[0], QStringLiteral("240501_070000_1")}), h5::NotFoundError);
}

// The batch reads raise the file's metadata cache for their length only: also one that fails
// leaves it as it was, so that what a report keeps over a large project stays small.
TEST_F(Measurements, BatchReadsLeaveTheMetadataCacheAsTheyFoundIt)
{
    // As many as raise it: the two measurements asked again and again.
    const QStringList two{measure(at(7)), measure(at(8))};
    QStringList keys;
    // Two keys are added at a time until the list reaches the count from which the cache is
    // raised, so the test follows that constant if it changes and needs just two stored
    // measurements.
    while (std::size_t(keys.size()) < h5::RaisedMetadataCache::few_objects)
        keys += two;
    // HDF5 rejects the query unless the version field is filled in beforehand. The maximum size is
    // compared because it is the ceiling that the batch reads lift and must put back.
    const auto cache_ceiling = [&] {
        H5AC_cache_config_t config{};
        config.version = H5AC__CURR_CACHE_CONFIG_VERSION;
        EXPECT_GE(H5Fget_mdc_config(project().h5_file().id(), &config), 0);
        return config.max_size;
    };
    const std::size_t ceiling = cache_ceiling();
    const RatingRules rules = rating_rules(*spec());
    // In the last entry the bad key comes after the good ones and the exception is caught inside
    // the function, so the loop below can look at the cache after a failed read just as after a
    // successful one.
    const std::vector<std::pair<const char*, std::function<void()>>> reads{
        {"standings", [&] { project().get_data_standings(spec(), keys); }},
        {"summaries", [&] { project().get_data_summaries(spec(), keys); }},
        {"rating", [&] { project().rate_stored_data(spec(), rules, BaseProject::RatedPart::RELIABILITY); }},
        {"failed standings", [&] { EXPECT_ANY_THROW(project().get_data_standings(spec(), keys + QStringList{QStringLiteral("x")})); }},
    };
    for (const auto& [name, read] : reads) {
        read();
        // The ceiling is checked after each read and not once at the end, so the message names the
        // read that left it changed.
        EXPECT_EQ(cache_ceiling(), ceiling) << name;
    }
}

TEST_F(Measurements, ReliabilityAtCreationAndLaterRestsOnThePresentedValues)
{
    // Values with units type 0 are compared as recorded. In the last two rows the shown value
    // decides: 6 is within the limit of 10 as recorded but shows as 12, while 12 is beyond it but
    // shows as about 8.49.
    const struct {
        const char* name;
        int units_type;
        bool min_on;
        float min;
        bool max_on;
        float max;
        std::optional<double> first;
        bool reliable;
    } cases[] = {
        {"equal to the upper limit", 0, false, 0.0f, true, 10.0f, 10.0, true},
        {"above the upper limit", 0, false, 0.0f, true, 10.0f, 10.5, false},
        {"above a disabled upper limit", 0, false, 0.0f, false, 10.0f, 12.0, true},
        {"equal to the lower limit as a 32-bit float", 0, true, 0.1f, false, 0.0f, 0.1, true},
        {"below the lower limit", 0, true, 0.1f, false, 0.0f, 0.05, false},
        {"outside both limits, both disabled", 0, false, 5.0f, false, 1.0f, 3.0, true},
        {"absent, both limits disabled", 0, false, 0.0f, false, 0.0f, std::nullopt, true},
        {"absent, both limits enabled", 0, true, 1.0f, true, 2.0f, std::nullopt, true},
        // Displacement is shown peak to peak (twice the recorded 6), velocity as RMS (12 / sqrt 2).
        {"displacement shown above the upper limit", 2, false, 0.0f, true, 10.0f, 6.0, false},
        {"velocity shown below the upper limit", 1, false, 0.0f, true, 10.0f, 12.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a capture specification of its own, so the measurements can share one time
        // and identifier without their keys colliding.
        const auto rated = std::dynamic_pointer_cast<hdf5::CaptureSpec>(
            project().create_capture_spec(first_point(project()), {.capt_units_type = c.units_type,
                                                                   .min_valid_value = c.min,
                                                                   .min_valid_enabled = c.min_on,
                                                                   .max_valid_value = c.max,
                                                                   .max_valid_enabled = c.max_on}));
        const QString key = *project().create_data(rated, {c.first, 1, 1, 1, 1, 1}, std::nullopt, taken(at(8)));
        EXPECT_EQ(project().get_data_reliability_status(rated, key), c.reliable);
        // The opposite of the right answer is stored first. The calculation must then both return
        // the rating and write it back; if it only returned it, the status read afterwards would
        // still be the wrong one.
        project().set_data_reliability_status(rated, key, !c.reliable);
        EXPECT_EQ(project().get_data_reliability_status(rated, key), !c.reliable);
        EXPECT_EQ(project().calculate_data_reliability(rated, key), c.reliable);
        EXPECT_EQ(project().get_data_reliability_status(rated, key), c.reliable);
        const h5::Group stored = rated->h5_group().open_group(hdf5::layout::DATA).open_group(key);
        // Rewriting the status leaves it a boolean in the file.
        EXPECT_EQ(attribute_type(stored, "reliability_status"), Type::BOOL);
    }
}

TEST_F(Measurements, AlertStatusIsRatedAlsoForAnUnreliableMeasurement)
{
    // The value 6 is over the upper limit of 4, which makes the measurement unreliable, and it
    // reaches the alert level 5 but not 10, which makes it a warning. Both ratings are stored at
    // creation, and neither depends on the other.
    const auto rated = std::dynamic_pointer_cast<hdf5::CaptureSpec>(project().create_capture_spec(
        first_point(project()), {.max_valid_value = 4.0f,
                                 .max_valid_enabled = true,
                                 .alert_type = 1,
                                 .alert_levels = {10.0f, 5.0f, 2.0f, 0.0f},
                                 .alert_levels_enabled = {true, true, true, true}}));
    const QString key = *project().create_data(rated, {6.0, 1, 1, 1, 1, 1}, std::nullopt, taken(at(8)));
    EXPECT_FALSE(project().get_data_reliability_status(rated, key));
    EXPECT_EQ(project().get_data_alert_status(rated, key), AlertStatus::WARNING);
    const h5::Group stored = rated->h5_group().open_group(hdf5::layout::DATA).open_group(key);
    EXPECT_EQ(attribute_type(stored, "alert_status"), Type::UINT8);

    project().set_data_alert_status(rated, key, AlertStatus::ALERT);
    // The capture specification held above belongs to the project before reopening, so it is
    // looked up again. The fixture already has one under this point, and the one created here is
    // the last.
    EXPECT_EQ(fixture.reopen().get_data_alert_status(first_point(project())->capture_specifications().last(), key),
              AlertStatus::ALERT);
    const auto reopened = first_point(project())->capture_specifications().last();
    // Creation writes the alert status in 8 bits, setting it later writes 64 bits. Both forms
    // therefore occur in files, and a reader has to accept either.
    EXPECT_EQ(attribute_type(reopened->h5_group().open_group(hdf5::layout::DATA).open_group(key), "alert_status"),
              Type::INT64);
}

// A download stores many measurements of one capture specification and held its settings read
// anew for each. Under a hold they are rated by the rules read once, as each alone is rated; the
// hold is of its own specification only, and a change after it ends rates by the new settings.
TEST_F(Measurements, MeasurementsStoredUnderAHoldOfRulesAreRatedAsEachAloneIs)
{
    const CaptureSpecOptions settings{.capt_units_type = 2,
                                      .min_valid_value = 1.0f,
                                      .min_valid_enabled = true,
                                      .alert_type = 1,
                                      .alert_levels = {10.0f, 5.0f, 2.0f, 0.0f},
                                      .alert_levels_enabled = {true, true, true, true}};
    // Two capture specifications have equal settings, one held and one not, so their ratings can
    // be compared one by one. The third has neither limit nor alerts and shows whether the held
    // rules reach a specification they do not belong to.
    const auto held = project().create_capture_spec(first_point(project()), settings);
    const auto alone = project().create_capture_spec(first_point(project()), settings);
    CaptureSpecOptions other = settings;
    other.min_valid_enabled = false;
    other.alert_type = 0;
    const auto beside = project().create_capture_spec(first_point(project()), other);
    // Displacement is shown twice as recorded: 0.4 shows below the lower limit, 3 as a warning.
    const std::optional<double> firsts[] = {0.4, 0.6, std::nullopt, nan_value, 1.5, 3.0, 6.0};
    // The rating of a measurement as a pair, so that one comparison covers both the reliability
    // and the alert status.
    const auto standing = [&](const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& key) {
        return std::pair(project().get_data_reliability_status(spec, key), project().get_data_alert_status(spec, key));
    };
    {
        // The hold lasts to the end of this block. The settings are changed after it, because
        // measurements stored while it lasts are rated by the rules read at its start.
        const std::unique_ptr<RatingRulesHold> hold = project().hold_rating_rules(held);
        ASSERT_TRUE(hold);
        for (std::size_t i = 0; i < std::size(firsts); ++i) {
            SCOPED_TRACE(i);
            const ScalarValues values = {firsts[i], 1, 1, 1, 1, 1};
            const QDateTime when = at(8, int(i));
            // The three measurements have the same time and identifier and hence the same key;
            // they do not collide because each has a different parent.
            const QString by_hold = *project().create_data(held, values, std::nullopt, taken(when));
            const QString by_itself = *project().create_data(alone, values, std::nullopt, taken(when));
            const QString unheld = *project().create_data(beside, values, std::nullopt, taken(when));
            EXPECT_EQ(standing(held, by_hold), standing(alone, by_itself));
            // Under the held rules 0.4 would be unreliable and 3.0 a warning, so any use of them
            // here would show.
            EXPECT_EQ(standing(beside, unheld), std::pair(true, AlertStatus::DISABLED));
        }
        // The first key is the measurement of 0.4, shown as 0.8 and below the limit of 1. Without
        // this check two ratings that were equally wrong would pass the loop.
        EXPECT_FALSE(project().get_data_reliability_status(held, project().get_data_index_list(held).first()));
    }
    held->set_min_valid_enabled(false);
    // 0.4 was unreliable under the hold. With the limit switched off it must be reliable, which
    // fails if the old rules are still in use.
    const QString after = *project().create_data(held, {0.4, 1, 1, 1, 1, 1}, std::nullopt, taken(at(9)));
    EXPECT_TRUE(project().get_data_reliability_status(held, after));

    TemporaryProject elsewhere{{1, 1, 1, 1}};
    // For a capture specification of another project the result is null, so a caller has to be
    // ready for no hold at all.
    EXPECT_FALSE(project().hold_rating_rules(first_spec(elsewhere.project()))) << "no hold of another project's";
}

TEST_F(Measurements, RatingStoredDataInOnePassStoresWhatTheSingleCallsStore)
{
    const auto rated = std::dynamic_pointer_cast<hdf5::CaptureSpec>(project().create_capture_spec(
        first_point(project()), {.min_valid_value = 1.0f,
                                 .min_valid_enabled = true,
                                 .alert_type = 1,
                                 .alert_levels = {10.0f, 5.0f, 2.0f, 0.0f},
                                 .alert_levels_enabled = {true, true, true, true}}));
    const std::optional<double> firsts[] = {0.5, std::nullopt, 3.0, nan_value, 6.0, 12.0, 1.0, 0.0};
    QStringList keys;
    for (std::size_t i = 0; i < std::size(firsts); ++i)
        keys.append(*project().create_data(rated, {firsts[i], 1, 1, 1, 1, 1}, std::nullopt, taken(at(8, int(i)))));
    const auto stored = [&](const QString& key) {
        return rated->h5_group().open_group(hdf5::layout::DATA).open_group(key);
    };
    // Ratings that the new rules, below, partly overturn.
    const auto unrate = [&] {
        // Even positions are marked reliable and odd ones not, whatever their values. The alert
        // status is set to i % 5 except at positions 0, 3 and 6, which keep the one they have, so
        // both passes meet right and wrong ratings.
        for (int i = 0; i < keys.size(); ++i) {
            project().set_data_reliability_status(rated, keys[i], i % 2 == 0);
            if (i % 3 != 0)
                project().set_data_alert_status(rated, keys[i], AlertStatus(i % 5));
        }
    };
    // The type number of the alert status is part of the text, because setting a status changes
    // the stored type. A pass that wrote the right status in another width, or rewrote one that
    // was already right, could differ here.
    const auto state = [&] {
        QStringList out;
        for (const QString& key : keys)
            out.append(QStringLiteral("%1 %2 %3")
                           .arg(project().get_data_reliability_status(rated, key))
                           .arg(int(project().get_data_alert_status(rated, key)))
                           .arg(int(*attribute_type(stored(key), "alert_status"))));
        return out;
    };
    // The rules are changed in this copy only; the capture specification keeps its own settings.
    // The pass must therefore rate by the rules it is handed and not read them again from the
    // file.
    RatingRules rules = rating_rules(*rated);
    rules.min_valid_value = 2.0f;
    rules.alert_levels = {8.0f, 4.0f, 2.0f, 0.0f};
    using Part = BaseProject::RatedPart;
    unrate();
    // The base class version is run first, and its results are what the project's own version is
    // measured against. Reliability and alert status are rated in separate calls.
    const bool reliability_by_calls = project().BaseProject::rate_stored_data(rated, rules, Part::RELIABILITY);
    const bool alert_by_calls = project().BaseProject::rate_stored_data(rated, rules, Part::ALERT_STATUS);
    const QStringList by_calls = state();
    // The ratings have to be spoiled again, or the second version would find nothing to change and
    // return false.
    unrate();
    EXPECT_EQ(project().rate_stored_data(rated, rules, Part::RELIABILITY), reliability_by_calls);
    EXPECT_EQ(project().rate_stored_data(rated, rules, Part::ALERT_STATUS), alert_by_calls);
    EXPECT_EQ(state(), by_calls);
    EXPECT_TRUE(reliability_by_calls);
    EXPECT_TRUE(alert_by_calls);
    // 0.5 below the lower limit, absent and NaN pass it; 12 is an alert, 6 a warning.
    EXPECT_EQ(by_calls[0].left(3), QStringLiteral("0 1"));
    EXPECT_EQ(by_calls[1].left(1), QStringLiteral("1"));
    EXPECT_EQ(by_calls[3].left(1), QStringLiteral("1"));
    EXPECT_EQ(by_calls[5].left(3), QStringLiteral("1 4"));
    EXPECT_EQ(by_calls[4].left(3), QStringLiteral("1 3"));
    // Rated as stored: nothing to write.
    EXPECT_FALSE(project().rate_stored_data(rated, rules, Part::RELIABILITY));
    EXPECT_FALSE(project().rate_stored_data(rated, rules, Part::ALERT_STATUS));

    // What the pass hands out is what the single getters give after it, of the parts a standing
    // reads (validity where reliable, the status where valid too, the time where that status is
    // not the one left undated); a part that cannot be read is left out without failing the pass.
    stored(keys[2]).create_attribute("datetime", Type::FLOAT64, h5::Value(2.5));
    // Measurement 2 now has a time that is not text, and measurement 3 has no validity flag. Each
    // lacks a different part, so the passes below have to leave out that part and still hand out
    // the rest.
    stored(keys[3]).delete_attribute("parameters_validity_status");
    const auto described = [&](const RatedStanding& r) {
        const auto flag = [](const std::optional<bool>& b) { return b ? QString::number(*b) : QStringLiteral("-"); };
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(r.key, r.datetime.value_or(QStringLiteral("-")), flag(r.reliable), flag(r.parameters_valid),
                 r.alert_status ? QString::number(int(*r.alert_status)) : QStringLiteral("-"));
    };
    // Builds the expected standing from the single getters, in the order in which one part allows
    // the next. A flag that could not be read counts as false, so the parts behind it stay unset
    // too.
    const auto single = [&](const QString& key, std::optional<AlertStatus> undated) {
        RatedStanding r;
        r.key = key;
        // Swallows the exception so that the field stays unset, which is how the pass is expected
        // to report a part it can't read.
        const auto unless_failing = [](auto get) {
            try {
                get();
            } catch (const std::exception&) {
            }
        };
        unless_failing([&] { r.reliable = project().get_data_reliability_status(rated, key); });
        if (r.reliable.value_or(false))
            unless_failing([&] { r.parameters_valid = project().get_data_parameters_validity_status(rated, key); });
        if (r.parameters_valid.value_or(false))
            unless_failing([&] { r.alert_status = project().get_data_alert_status(rated, key); });
        // With no status left undated the optional on the right is empty and differs from any
        // status that was read, so the time is read for each of them.
        if (r.alert_status && r.alert_status != undated)
            unless_failing([&] {
                // std::get throws when the stored time is a number and not text, as for
                // measurement 2, and the field stays unset.
                r.datetime = std::get<QString>(project().get_data_parameter(rated, key, QStringLiteral("datetime")));
            });
        return described(r);
    };
    const auto handed_out_as_single = [&](Part part) {
        // Four combinations: the project's own pass and the base class default, each with the time
        // wanted for every status and with warnings left undated.
        for (const std::optional<AlertStatus> undated : {std::optional<AlertStatus>(), std::optional(AlertStatus::WARNING)})
            for (const bool by_default : {false, true}) {
                QList<RatedStanding> handed_out;
                if (by_default)
                    project().BaseProject::rate_stored_data(rated, rules, part, &handed_out, undated);
                else
                    project().rate_stored_data(rated, rules, part, &handed_out, undated);
                QStringList got;
                QStringList expected;
                for (const RatedStanding& r : handed_out)
                    got.append(described(r));
                // The single getters are asked after the pass, since its standings must show the
                // ratings it has just stored. The measurements are one minute apart in creation
                // order, so this list is also the listing order.
                for (const QString& key : keys)
                    expected.append(single(key, undated));
                EXPECT_EQ(got, expected) << by_default << " " << (undated ? int(*undated) : -1);
            }
    };
    // Lowering the limit from 2 to 0.75 turns the measurement of 1.0 reliable, so this pass has a
    // rating to write; 0.5 and 0.0 stay below the limit.
    rules.min_valid_value = 0.75f;
    handed_out_as_single(Part::RELIABILITY);
    // Moving the top level from 8 to 9 changes no status: 12 is still above it and 6 still below.
    // The standings must be handed out even when there is nothing to write.
    rules.alert_levels = {9.0f, 4.0f, 2.0f, 0.0f};
    handed_out_as_single(Part::ALERT_STATUS);
    // 9 is none of the alert levels, so reading this status throws. The reliability pass must
    // leave the status out and go on with the others.
    stored(keys[5]).write_attribute("alert_status", h5::Value(std::int64_t(9)));
    handed_out_as_single(Part::RELIABILITY);
    QList<RatedStanding> gaps;
    project().rate_stored_data(rated, rules, Part::RELIABILITY, &gaps);
    ASSERT_EQ(gaps.size(), keys.size());
    // One gap for each damage done above: the time of measurement 2, the validity of 3 and the
    // status of 5. Measurement 4 is intact and serves as the contrast, with its warning and its
    // time.
    EXPECT_FALSE(gaps[2].datetime);
    EXPECT_FALSE(gaps[3].parameters_valid);
    EXPECT_FALSE(gaps[5].alert_status);
    EXPECT_EQ(gaps[4].alert_status, AlertStatus::WARNING);
    EXPECT_TRUE(gaps[4].datetime);
    EXPECT_FALSE(gaps[0].parameters_valid) << "an unreliable one's validity is not read";
    EXPECT_FALSE(gaps[0].datetime);
    // The same list is handed in again, and position 4 now lacks its time, so the pass replaces
    // the contents and does not append to them. Measurement 6 has a status other than a warning
    // and keeps its time.
    project().rate_stored_data(rated, rules, Part::RELIABILITY, &gaps, AlertStatus::WARNING);
    EXPECT_EQ(gaps[4].alert_status, AlertStatus::WARNING);
    EXPECT_FALSE(gaps[4].datetime) << "of the status left undated";
    EXPECT_TRUE(gaps[6].datetime);

    // A measurement whose values cannot be read stops the pass there, as the single read fails.
    stored(keys[4]).create_attribute("scalar_data", Type::TEXT, QStringLiteral("6"));
    // With the limit at 0 the measurement of 0.5 changes from unreliable to reliable, which gives
    // the pass something to write before it meets the unreadable one at position 4.
    rules.min_valid_value = 0.0f;
    EXPECT_THROW(project().rate_stored_data(rated, rules, Part::RELIABILITY), h5::ValueError);
    EXPECT_THROW(project().BaseProject::rate_stored_data(rated, rules, Part::RELIABILITY), h5::ValueError);
    // The exception does not undo the ratings of the measurements ahead of the unreadable one. A
    // caller that catches it has to expect some to be rated by the new rules and the rest by the
    // old.
    EXPECT_TRUE(project().get_data_reliability_status(rated, keys[0]));
}

TEST_F(Measurements, AFailedCreationLeavesNoMeasurementBehind)
{
    // The names under which the creation announces its writes: the members, then the attributes of
    // the measurement, then the flag of the group around it. A write that is added to the creation
    // needs its name here to be covered.
    const char* const steps[] = {"DATASET",
                                 "MARKERS",
                                 "name",
                                 "description",
                                 "datetime",
                                 "scalar_data",
                                 "capt_temp_surface_type",
                                 "capt_type",
                                 "capt_units_type",
                                 "capt_range_type",
                                 "capt_resolution_type",
                                 "capt_parameters",
                                 "complex_array",
                                 "rpm",
                                 "reliability_status",
                                 "parameters_validity_status",
                                 "alert_status",
                                 "separate"};
    // With a measurement already in place, the undoing of a failed one must remove that one alone
    // and leave the group and its earlier member as they were. The step "separate" is reached in
    // this case too.
    const QString earlier = measure(at(7));
    const Snapshot before = snapshot(project());
    DataOptions options = taken(at(8));
    options.complex_array = true;
    const DataArray data{{1.0, 2.0}, {0.5, -0.5}};
    // The key is worked out beforehand because a creation that throws returns none, and
    // data_exists needs it.
    const QString key = make_data_key(options.datetime, options.id);
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        ScopedInstance<hdf5::detail::WriteFault> fault(std::make_unique<FailAt>(step));
        EXPECT_THROW(project().create_data(spec(), {}, data, options), Error);
        EXPECT_EQ(snapshot(project()), before);
        EXPECT_FALSE(project().data_exists(spec(), key));
    }

    // Values the layout cannot hold are refused before anything is written.
    const struct {
        const char* name;
        std::function<void(DataOptions&, ScalarValues&, DataArray&)> spoil;
    } refused[] = {
        {"capture type 256", [](DataOptions& o, ScalarValues&, DataArray&) { o.capt_type = 256; }},
        {"negative range type", [](DataOptions& o, ScalarValues&, DataArray&) { o.capt_range_type = -1; }},
        {"no date and time", [](DataOptions& o, ScalarValues&, DataArray&) { o.datetime = QDateTime(); }},
        {"scalar value beyond 32-bit floats", [](DataOptions&, ScalarValues& v, DataArray&) { v[2] = 1e39; }},
        {"fewer imaginary than real parts", [](DataOptions&, ScalarValues&, DataArray& d) { d.imaginary.pop_back(); }},
        {"imaginary parts of a real array",
         [](DataOptions& o, ScalarValues&, DataArray&) { o.complex_array = false; }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each row, so that the damage of one does not reach the next or the
        // successful creation after the loop.
        DataOptions spoiled = options;
        ScalarValues values{};
        DataArray array = data;
        c.spoil(spoiled, values, array);
        EXPECT_THROW(project().create_data(spec(), values, array, spoiled), hdf5::StoreError);
        EXPECT_EQ(snapshot(project()), before);
    }

    // The key was never taken.
    EXPECT_EQ(project().create_data(spec(), {}, data, options), key);
    EXPECT_EQ(fixture.reopen().get_data_index_list(spec()), (QStringList{earlier, key}));
    // Two complex values count as 2, although the file holds four numbers for them.
    EXPECT_EQ(project().data_array_size(spec(), key), 2u);
}

TEST_F(Measurements, AKeyThatNamesNoMeasurementFailsAndChangesNothing)
{
    measure(at(8));
    const Snapshot before = snapshot(project());
    using Operation = std::function<void(hdf5::Project&, const std::shared_ptr<hdf5::CaptureSpec>&, const QString&)>;
    // The table mixes reading and writing calls, because the rule is the same for both: a
    // well-formed key of a missing measurement gives NotFoundError, and a text that is no key
    // gives StoreError.
    const struct {
        const char* name;
        Operation operation;
    } operations[] = {
        {"delete_data", [](auto& p, const auto& s, const QString& k) { p.delete_data(s, k); }},
        {"data_array_size", [](auto& p, const auto& s, const QString& k) { p.data_array_size(s, k); }},
        {"get_raw_data", [](auto& p, const auto& s, const QString& k) { p.get_raw_data(s, k); }},
        {"get_raw_scalar_data", [](auto& p, const auto& s, const QString& k) { p.get_raw_scalar_data(s, k); }},
        {"get_data_parameter", [](auto& p, const auto& s, const QString& k) { p.get_data_parameter(s, k, "name"); }},
        {"get_data_info", [](auto& p, const auto& s, const QString& k) { p.get_data_info(s, k); }},
        {"get_data_summaries", [](auto& p, const auto& s, const QString& k) { p.get_data_summaries(s, {k}); }},
        {"get_data_reliability_status",
         [](auto& p, const auto& s, const QString& k) { p.get_data_reliability_status(s, k); }},
        {"set_data_reliability_status",
         [](auto& p, const auto& s, const QString& k) { p.set_data_reliability_status(s, k, false); }},
        {"get_data_alert_status", [](auto& p, const auto& s, const QString& k) { p.get_data_alert_status(s, k); }},
        {"set_data_alert_status",
         [](auto& p, const auto& s, const QString& k) { p.set_data_alert_status(s, k, AlertStatus::ALERT); }},
        {"calculate_data_reliability",
         [](auto& p, const auto& s, const QString& k) { p.calculate_data_reliability(s, k); }},
        {"create_marker",
         [](auto& p, const auto& s, const QString& k) { p.create_marker(s, k, MarkerType::DATA_INDEX, 1.0); }},
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(o.name);
        // One measurement exists, taken at 8:00, so the key for 9:00 is correct in form and names
        // nothing.
        EXPECT_THROW(o.operation(project(), spec(), QStringLiteral("240501_090000_1")), h5::NotFoundError);
        // A key that would lead below a measurement names none.
        for (const char* path : {"240501_080000_1/MARKERS", ".", ""})
            EXPECT_THROW(o.operation(project(), spec(), QLatin1String(path)), hdf5::StoreError) << path;
    }
    // The path ending in MARKERS does exist in the file, so a deletion that followed it would have
    // removed the group; the snapshot shows that none of the calls changed anything.
    EXPECT_EQ(snapshot(project()), before);
}

TEST_F(Measurements, DeletingAMeasurementFreesItsKey)
{
    const QString key = measure(at(8));
    project().create_marker(spec(), key, MarkerType::DATA_INDEX, 2.0);
    project().delete_data(spec(), key);
    EXPECT_EQ(project().get_data_index_list(spec()), QStringList());
    EXPECT_EQ(spec()->data_count(), 0);
    // The group that holds the measurements stays, with its flag, after the last of them is
    // deleted, and the count goes back to 0.
    EXPECT_TRUE(spec()->h5_group().open_group(hdf5::layout::DATA).has_attribute("separate"));
    EXPECT_EQ(measure(at(8)), key);
    // The new measurement has the key of the deleted one but starts without its marker, so the
    // deletion took the markers along.
    EXPECT_EQ(project().get_markers_indices(spec(), key), QStringList());
}

}  // namespace
}  // namespace tervalis::testing
