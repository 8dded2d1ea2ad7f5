// Collector measurements turned into what the project stores.

#include "api/converters/dbpellix/download.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "fixtures/projects.h"
#include "support/testing.h"
#include "utils/instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <time.h>

namespace tervalis::pellix {
namespace {

using tervalis::testing::same_number;
using tervalis::testing::same_values;

constexpr auto OVERALL = CaptureType::OVERALL_LEVEL;
constexpr auto SPECTRUM = CaptureType::SPECTRUM;
constexpr auto WAVEFORM = CaptureType::WAVEFORM;
constexpr auto STANDARD = RangeType::STANDARD;
constexpr auto HARMONIC = RangeType::HARMONIC_SYNCHRONOUS;
constexpr auto THIRD_OCTAVE = RangeType::ONE_THIRD_OCTAVE;
// A resolution code, not a count: the cases expect a spectrum with it to be cut to 401 values, one
// more than its lines.
constexpr int LINES_400 = 2;
// Found in sdataid[0] or sdataid[1] of a harmonic spectrum that has arrays, this value makes the
// cases below expect a complex array.
constexpr std::uint16_t no_data = 65535;

// The raw sample i of a measurement's array records.
double sample(std::size_t i)
{
    // The cast to int comes before the subtraction, since in std::size_t sample 0 would wrap round
    // instead of giving -512. Four arrays run from -512 to 511 without a repeat, so a wrong offset
    // or cut changes the values.
    return double(int(i) - 512);
}

// A measurement of capture type and range with `arrays` array records below its first scalar
// record, whose scale factors are fact.
struct Measurement {
    // The cases fill these members by position, so their order is part of every brace list below;
    // a new member belongs at the end.
    CaptureType type = SPECTRUM;
    RangeType range = STANDARD;
    int res = LINES_400;
    std::array<std::uint16_t, 3> sdataid{1, 2, 3};
    int arrays = 0;
    // The two factors differ so that a result shows which one was applied: fact[1] is expected for
    // the one-third octave range, fact[0] for the other scaled arrays.
    std::array<float, 2> fact{0.5f, 3.0f};
    // The second value is the one expected back as rpm for harmonic spectra.
    std::array<float, 2> arg{12.5f, 1480.0f};
};

std::shared_ptr<ScalarDataEntry> scalar_entry(const Measurement& m, float first_value)
{
    scalar_data_struct scalar;
    scalar.header.id = 1;
    scalar.arg = m.arg;
    // first_value tells the scalar records of one measurement apart: 1 in the record that counts,
    // 42 in the one that must be ignored.
    scalar.val = {first_value, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    scalar.fact = m.fact;
    auto entry = std::make_shared<ScalarDataEntry>(scalar);
    for (int a = 0; a < m.arrays; ++a) {
        array_data_struct array;
        array.header.id = std::uint16_t(a + 1);
        // Array a goes on where the one before it ended, so the joined arrays form one run of
        // samples: the third array starts at sample 512, whose value is 0.
        for (std::size_t k = 0; k < array.data.size(); ++k)
            array.data[k] = std::int16_t(sample(std::size_t(a) * 256 + k));
        entry->array_data.append(std::make_shared<ArrayDataEntry>(array));
    }
    return entry;
}

// The fixed id and time stamp give the key 240305_140709_17. Fields not set here keep the record's
// defaults until a test changes them.
data_info_struct info_record(const Measurement& m)
{
    data_info_struct info;
    info.header.id = 17;
    info.header.timestamp = DateTime{QDate(2024, 3, 5), QTime(14, 7, 9)};
    info.ident = QStringLiteral("Замер");
    info.descript = QStringLiteral("вход A");
    info.sdataid = m.sdataid;
    info.capt.type = std::uint8_t(m.type);
    info.capt.range = std::uint8_t(m.range);
    info.capt.res = std::uint8_t(m.res);
    return info;
}

// Takes the info record separately, so that a test can set fields Measurement does not have. From
// `m` only arg, fact and the number of arrays are then used; its type, range, resolution and
// sdataid are not copied into `info`.
std::shared_ptr<DataInfoEntry> measurement(const Measurement& m, const data_info_struct& info)
{
    auto entry = std::make_shared<NormalInfoEntry>(info);
    entry->scalar_data.append(scalar_entry(m, 1.0f));
    return entry;
}

std::shared_ptr<DataInfoEntry> measurement(const Measurement& m)
{
    return measurement(m, info_record(m));
}

// The samples from `first` on, `count` of them, times coefficient.
std::vector<double> expected_samples(std::size_t first, std::size_t count, double coefficient)
{
    std::vector<double> values(count);
    // For the imaginary half `first` is the length of the real one: with 401 and a factor of 0.5
    // the values start at (401 - 512) * 0.5 = -55.5.
    for (std::size_t i = 0; i < count; ++i)
        values[i] = sample(first + i) * coefficient;
    return values;
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own
// PellixDescription.
class Download : public ::testing::Test {
protected:
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
};

struct ArrayCase {
    const char* name;
    Measurement measurement;
    std::size_t length;  // of the real parts; none when 0 and no array is expected
    bool complex;
    double coefficient;
    // When true, 1480 is expected, the arg[1] that Measurement has by default; when false, no
    // value at all.
    bool has_rpm;
};

// Each array holds 256 samples. Two make 512, cut to 401 for 400 lines; one makes 256, which is
// fewer than 401 and stays whole. The complex case has 1024: samples 0 to 400 are the real part,
// 401 to 801 the imaginary part, and the last 222 are dropped.
TEST_F(Download, ArraysAreScaledCutAndSplitByCaptureAndRange)
{
    const ArrayCase cases[] = {
        {"400-line spectrum of 512 samples", {SPECTRUM, STANDARD, LINES_400, {1, 2, 3}, 2}, 401, false, 0.5, false},
        {"complex harmonic spectrum", {SPECTRUM, HARMONIC, LINES_400, {1, no_data, 3}, 4}, 401, true, 0.5, true},
        {"harmonic spectrum without 65535", {SPECTRUM, HARMONIC, LINES_400, {1, 2, 3}, 4}, 401, false, 0.5, true},
        {"spectrum shorter than its lines", {SPECTRUM, STANDARD, LINES_400, {1, 2, 3}, 1}, 256, false, 0.5, false},
        {"waveform keeps its unscaled length", {WAVEFORM, STANDARD, LINES_400, {1, 2, 3}, 3}, 768, false, 0.5, false},
        {"one-third octave takes fact[1]", {SPECTRUM, THIRD_OCTAVE, LINES_400, {1, 2, 3}, 2}, 401, false, 3.0, false},
        {"factor 1 leaves the samples", {WAVEFORM, STANDARD, 0, {1, 2, 3}, 1, {1.0f, 7.0f}}, 256, false, 1.0, false},
        {"overall level unscaled and uncut", {OVERALL, STANDARD, 0, {no_data, 2, 3}, 2}, 512, false, 1.0, false},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = measurement(c.measurement);
        // Copied before the call, because the conversion must leave its source as it was. The
        // record is compared with this copy afterwards, and the number of arrays with that of the
        // case.
        const data_info_struct before = entry->container();
        const DataArguments result = get_data_arguments(*entry);

        // Guards the dereferences below. A failed ASSERT leaves the whole test function, so the
        // rows after it are not run.
        ASSERT_TRUE(result.data);
        EXPECT_TRUE(same_values(result.data->real, expected_samples(0, c.length, c.coefficient)));
        EXPECT_TRUE(
            same_values(result.data->imaginary,
                        c.complex ? expected_samples(c.length, c.length, c.coefficient) : std::vector<double>{}));
        EXPECT_EQ(result.options.complex_array, c.complex);
        EXPECT_EQ(result.options.rpm, c.has_rpm ? std::optional(1480.0f) : std::nullopt);
        EXPECT_TRUE(same_record(entry->container(), before));
        EXPECT_EQ(entry->scalar_data.front()->array_data.size(), c.measurement.arrays);
    }
}

// A harmonic spectrum whose ids are 65535 would be complex and carry an rpm if it had arrays.
// Without an array record neither may be reported.
TEST_F(Download, MeasurementWithoutArrayHasNoneWhateverItsType)
{
    const auto entry = measurement({SPECTRUM, HARMONIC, LINES_400, {no_data, no_data, no_data}, 0});
    const DataArguments result = get_data_arguments(*entry);
    EXPECT_FALSE(result.data);
    EXPECT_FALSE(result.options.complex_array);
    EXPECT_FALSE(result.options.rpm);
}

// The second record differs in its array count, factors, speed and first value, so reading any of
// these from it fails a check: with its factor the first sample would be -4608 instead of -256.
TEST_F(Download, OnlyTheFirstScalarRecordCounts)
{
    Measurement m{SPECTRUM, HARMONIC, LINES_400, {1, 2, 3}, 2};
    const auto entry = measurement(m);
    Measurement other = m;
    other.arrays = 4;
    other.fact = {9.0f, 9.0f};
    other.arg = {1.0f, 99.0f};
    entry->scalar_data.append(scalar_entry(other, 42.0f));

    const DataArguments result = get_data_arguments(*entry);
    ASSERT_TRUE(result.scalar_data[0]);
    EXPECT_EQ(*result.scalar_data[0], 1.0);
    ASSERT_TRUE(result.data);
    EXPECT_TRUE(same_values(result.data->real, expected_samples(0, 401, 0.5)));
    EXPECT_EQ(result.options.rpm, std::optional(1480.0f));
}

TEST_F(Download, EveryRecordValueReachesItsArgument)
{
    Measurement m{WAVEFORM, STANDARD, 3, {4, 5, 6}, 1};
    data_info_struct info = info_record(m);
    info.channels = {1, 0};
    info.units = QStringLiteral("мм/с");
    info.capt.mode = 3;
    info.capt.cal = 2;
    info.capt.surface = 4;
    info.capt.origin = 10.5f;
    info.capt.end = 20.25f;
    // Above 65535 on purpose: squeezed into 16 bits it would come out as 4464.
    info.capt.points = 70000;
    info.capt.integ = 1;
    info.capt.wind = 1;
    info.capt.pktype = 7;
    info.capt.par1 = 5.0f;
    info.capt.par2 = 2000.0f;
    info.capt.par3 = 0.25f;
    info.capt.key = 2;
    info.temp = {21.5f, 22.5f};
    info.keydata = {24.0f, 25.0f, 26.0f};
    // Quarters are exact in binary floating point, so the arrays can be compared for equality.
    for (std::size_t i = 0; i < info.pardata.size(); ++i)
        info.pardata[i] = float(i) / 4.0f;
    info.uncalibr = 1;
    info.uncode = 3;
    info.trtype = 2;
    info.trlevel = 40;
    info.inrange = {1.5f, 2.5f};
    const auto entry = measurement(m, info);
    // A reference, so the assignment below changes the record inside the entry and replaces the
    // values scalar_entry gave it.
    auto& scalar = entry->scalar_data.front()->container();
    scalar.val = {1.25f, std::numeric_limits<float>::quiet_NaN(), 0.0f, -2.0f, 1e30f, 6.0f};

    const DataArguments result = get_data_arguments(*entry);
    // An absent value stays NaN, never 0.
    const double expected_values[] = {1.25, std::nan(""), 0.0, -2.0, double(1e30f), 6.0};
    for (std::size_t i = 0; i < result.scalar_data.size(); ++i) {
        ASSERT_TRUE(result.scalar_data[i]) << i;
        // NaN is not equal to itself, so EXPECT_EQ would fail on the absent value. The large value
        // is expected as double(1e30f), since the nearest float is not the double 1e30.
        EXPECT_TRUE(same_number(*result.scalar_data[i], expected_values[i])) << i;
    }

    const DataOptions& o = result.options;
    EXPECT_EQ(o.id, 17);
    EXPECT_EQ(o.datetime, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // The key is made of the date, the time and the record's id, with a two-digit year.
    EXPECT_EQ(make_data_key(o.datetime, o.id), QStringLiteral("240305_140709_17"));
    EXPECT_EQ(o.name, QStringLiteral("Замер"));
    EXPECT_EQ(o.description, QStringLiteral("вход A"));
    EXPECT_EQ(o.capt_temp_surface_type, 4);
    EXPECT_EQ(o.capt_type, int(WAVEFORM));
    EXPECT_EQ(o.capt_units_type, 1);
    EXPECT_EQ(o.capt_range_type, int(STANDARD));
    EXPECT_EQ(o.capt_resolution_type, 3);
    EXPECT_EQ(o.capt_parameters, (CaptureParameters{5.0f, 2000.0f, 0.25f}));

    // Names differ between the two sides: pktype arrives as capt_sensor_type, points as
    // capt_split_count, keydata as rotation_values, inrange as input_levels and trlevel as
    // launch_level.
    const AcquisitionDetails& d = result.details;
    EXPECT_EQ(d.enabled_channels, (std::array<std::uint8_t, 2>{1, 0}));
    EXPECT_EQ(d.unit_of_measurement, QStringLiteral("мм/с"));
    EXPECT_EQ(d.capt_mode, 3);
    EXPECT_EQ(d.capt_calibration_type, 2);
    EXPECT_EQ(d.capt_range_start, 10.5f);
    EXPECT_EQ(d.capt_range_end, 20.25f);
    EXPECT_EQ(d.capt_split_count, 70000u);
    EXPECT_EQ(d.capt_weighting_type, 1);
    EXPECT_EQ(d.capt_sensor_type, 7);
    EXPECT_EQ(d.capt_sync_revolving_number, 2);
    EXPECT_EQ(d.temperature, info.temp);
    EXPECT_EQ(d.rotation_values, info.keydata);
    EXPECT_EQ(d.parameters, info.pardata);
    EXPECT_EQ(d.unit_of_measurement_calibration, 1);
    EXPECT_EQ(d.units_type, 3);
    EXPECT_EQ(d.launch_type, 2);
    EXPECT_EQ(d.launch_level, 40);
    EXPECT_EQ(d.input_levels, info.inrange);
}

// Sets the process's time zone for the lifetime of the object.
class ScopedTimeZone {
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    explicit ScopedTimeZone(const char* zone) : saved_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone may leave the old zone in
        // use.
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", saved_);
        tzset();
    }
    // A copy would put the saved zone back a second time, at the end of its own life.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray saved_;
};

// In Berlin 02:30 does not exist on 31 March 2024, when clocks jump from 02:00 to 03:00, and comes
// twice on 27 October 2024. The collector's stamp names no zone, so key and stored text must
// repeat its digits; a conversion through local time could turn the first into 03:30.
TEST_F(Download, ClockTimesInHoursTheLocalClockSkipsOrRepeatsAreStoredAsStamped)
{
    // Declared before the project, so the zone is put back only after the project is gone.
    const ScopedTimeZone berlin("Europe/Berlin");
    const struct {
        const char* what;
        DateTime stamp;
        std::uint16_t id;
        const char* key;
        const char* text;
    } cases[] = {
        {"skipped hour", {QDate(2024, 3, 31), QTime(2, 30, 0)}, 1, "240331_023000_1", "2024-03-31T02:30:00"},
        {"just before the skip", {QDate(2024, 3, 31), QTime(1, 59, 59)}, 2, "240331_015959_2", "2024-03-31T01:59:59"},
        {"repeated hour", {QDate(2024, 10, 27), QTime(2, 30, 0)}, 3, "241027_023000_3", "2024-10-27T02:30:00"},
        {"repeated hour again", {QDate(2024, 10, 27), QTime(2, 30, 0)}, 4, "241027_023000_4", "2024-10-27T02:30:00"},
        {"later in the repeated hour", {QDate(2024, 10, 27), QTime(2, 59, 59)}, 5, "241027_025959_5",
         "2024-10-27T02:59:59"},
    };
    testing::TemporaryProject fixture(testing::TreeShape{1, 1, 1, 1});
    const auto spec = testing::first_spec(fixture.project());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data_info_struct info = info_record({OVERALL, STANDARD, 0, {1, 2, 3}, 0});
        // Two rows share the stamp 02:30:00 of 27 October, and only the id keeps their keys apart.
        info.header.id = c.id;
        info.header.timestamp = c.stamp;
        // Through the record's bytes, as a download reads it.
        const auto entry = measurement({OVERALL}, parse<data_info_struct>(build(info)));
        const DataArguments arguments = get_data_arguments(*entry);
        const std::optional<QString> key =
            fixture.project().create_data(spec, arguments.scalar_data, arguments.data, arguments.options);
        EXPECT_EQ(key, QLatin1String(c.key));
    }
    // Reading after a reopen checks what was stored, not what was still held in memory. The
    // specification is looked up again in the reopened project.
    auto& reopened = fixture.reopen();
    const auto stored = testing::first_spec(reopened);
    // Shows that neither of the two measurements with the same stamp replaced the other.
    EXPECT_EQ(reopened.get_data_index_list(stored).size(), qsizetype(std::size(cases)));
    for (const auto& c : cases)
        EXPECT_EQ(reopened.get_data_parameter(stored, QLatin1String(c.key), QStringLiteral("datetime")),
                  ParameterValue(QString::fromLatin1(c.text)))
            << c.what;
}

// Each of these skips the one measurement instead of ending the download.
struct CorruptedCase {
    const char* name;
    Measurement measurement;
    // Left empty when the Measurement itself already holds what must be refused, such as a
    // resolution code outside the table.
    std::function<void(DataInfoEntry&)> spoil;
    const char* message;
};

// In the complex case three arrays give 3 * 256 = 768 samples, while two halves of 401 need 802. A
// stamp with a time of day but no date is refused just like a missing one.
TEST_F(Download, CorruptedMeasurementsRaiseScalarDataError)
{
    const Measurement spectrum{SPECTRUM, STANDARD, LINES_400, {1, 2, 3}, 2};
    const CorruptedCase cases[] = {
        {"no scalar record", spectrum, [](DataInfoEntry& e) { e.scalar_data.clear(); }, "Scalar data is empty"},
        {"no time stamp", spectrum, [](DataInfoEntry& e) { e.container().header.timestamp = std::nullopt; },
         "The measurement has no acquisition date"},
        {"a time of day alone",
         {OVERALL, STANDARD, 0, {1, 2, 3}, 0},
         [](DataInfoEntry& e) { e.container().header.timestamp = DateTime::time_of_day(QTime(14, 7, 9)); },
         "The measurement has no acquisition date"},
        {"resolution code 13",
         {SPECTRUM, STANDARD, 13, {1, 2, 3}, 2},
         {},
         "The resolution code 13 is outside the collector's table"},
        {"complex spectrum short of 2 x 401 samples",
         {SPECTRUM, HARMONIC, LINES_400, {no_data, 2, 3}, 3},
         {},
         "The complex spectrum holds 768 samples, 802 are needed"},
        {"unknown capture type",
         {CaptureType(9), STANDARD, 0, {1, 2, 3}, 1},
         {},
         "The capture tables hold no capture type 9"},
        {"unknown range type",
         {SPECTRUM, RangeType(7), LINES_400, {1, 2, 3}, 1},
         {},
         "The capture tables hold no range type 7 of capture type 5"},
    };
    for (const CorruptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = measurement(c.measurement);
        // Calling an empty std::function throws std::bad_function_call, so rows without a change
        // must skip the call.
        if (c.spoil)
            c.spoil(*entry);
        try {
            // The failure after this call is reached only when nothing is thrown. An exception of
            // another type passes the catch, ends the loop and is reported by GoogleTest.
            get_data_arguments(*entry);
            ADD_FAILURE() << "no error";
        } catch (const ScalarDataError& e) {
            // The whole text is compared, numbers included, so a change to the wording of a
            // message must be made here too.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.kind(), QStringLiteral("ScalarDataError"));
        }
    }
}

}  // namespace
}  // namespace tervalis::pellix
