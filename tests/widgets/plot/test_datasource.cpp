// Data sources and the curves made from them, on a project file through the real controller.

#include "curves.h"
#include "fixtures/controller.h"
#include "support/logcapture.h"
#include "widgets/plot/datasource.h"

namespace tervalis::testing {
namespace {

// What a test wants stored; a field left out takes the default given here. Designated initialisers
// must name the fields in declaration order, so moving a field can break the calls below.
struct Stored {
    // Left invalid, it makes add() choose a time of its own, one minute after the previous choice.
    QDateTime time{};
    int capt_type = 5;
    int range_type = 0;
    int units_type = 1;
    std::vector<double> values{};  // none: scalar values only
    ScalarValues scalars{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    float upper = 100;  // the spectrum's upper frequency
};

class PlotSourceTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // P1 and S1 come back in the names that the legend and trend tests expect.
        spec = add_branch(QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("P1"), QStringLiteral("S1"));
    }

    // Stores one measurement and returns a source for it. The new key is found by comparing the
    // index list before and after create_data(), so nothing here depends on how keys are formed.
    std::shared_ptr<DataSource> add(const Stored& stored)
    {
        NewMeasurement measurement;
        measurement.scalar_data = stored.scalars;
        // Without values the array stays unset, which is how a test gets a measurement with scalar
        // values alone.
        if (!stored.values.empty())
            measurement.data = DataArray{stored.values, {}};
        // Raised before use: the first measurement gets id 1 and, without a time of its own,
        // 07:01:00; the third gets 07:03:00.
        measurement.arguments.id = ++id;
        measurement.arguments.datetime = stored.time.isValid() ? stored.time : start.addSecs(id * 60);
        measurement.arguments.capt_type = stored.capt_type;
        measurement.arguments.capt_range_type = stored.range_type;
        measurement.arguments.capt_units_type = stored.units_type;
        // The upper frequency is the middle one of the three parameters.
        measurement.arguments.capt_parameters = {0.0f, stored.upper, 0.0f};
        const QStringList before = control().get_data_indices_list(spec);
        control().create_data(spec, measurement);
        for (const QString& key : control().get_data_indices_list(spec))
            if (!before.contains(key))
                return std::make_shared<DataSource>(spec, key);
        throw Error(QStringLiteral("not stored"));
    }

    // A spectrum of 11 lines from 0 Hz to `upper`, its values as shown.
    std::shared_ptr<DataSource> spectrum(std::vector<double> values, float upper = 100)
    {
        return add({.values = std::move(values), .upper = upper});
    }

    std::shared_ptr<BaseCaptureSpecification> spec;
    const QDateTime start{QDate(2024, 3, 5), QTime(7, 0, 0)};
    int id = 0;
};

TEST_F(PlotSourceTest, SourceAnswersThroughTheController)
{
    const std::shared_ptr<DataSource> source = add({.values = {1, 2, 3}});
    // Pointers are compared: the source must refer to the same specification object, not to an
    // equal one.
    EXPECT_EQ(source->data_parent().get(), spec.get());
    EXPECT_EQ(source->spec.get(), spec.get());
    EXPECT_EQ(source->capt_type(), 5);
    EXPECT_EQ(source->units_type(), 1);
    EXPECT_EQ(source->range_type(), 0);
    ASSERT_TRUE(source->data());
    EXPECT_EQ(source->data()->y.size(), 3U);
    EXPECT_EQ(source->name(), control().get_data_name(spec, source->data_index()));
    EXPECT_EQ(source->date_time(), control().get_data_datetime(spec, source->data_index()));
    EXPECT_EQ((*source->scalar_data())[2], 3.0);
    EXPECT_TRUE(source->markers_info_list().isEmpty());

    // Created out of order by position. The list is then held against the controller's key order,
    // not against sorted positions.
    for (double position : {2.0, 0.5, 1.0})
        control().create_marker(spec, source->data_index(), MarkerType::DATA_INDEX, position);
    const QStringList keys = control().get_marker_indices(spec, source->data_index());
    const QList<MarkerInfo> markers = source->markers_info_list();
    ASSERT_EQ(markers.size(), 3);
    for (qsizetype i = 0; i < markers.size(); ++i)
        EXPECT_EQ(markers[i].index, keys[i]);
    // A lookup by key has to agree with the entry at the same place in the list.
    EXPECT_EQ(source->marker_info(keys[1])->pos, markers[1].pos);
}

TEST_F(PlotSourceTest, MeasurementWithoutArrayStillAnswers)
{
    const std::shared_ptr<DataSource> source = add({.capt_type = 1});
    // The missing array surfaces as an empty optional here, while making a curve from the source
    // throws.
    EXPECT_EQ(source->data(), std::nullopt);
    EXPECT_FALSE(source->name().isEmpty());
    EXPECT_TRUE(source->date_time().isValid());
    EXPECT_EQ(source->capt_type(), 1);
    EXPECT_THROW(SpectrumDataObject{source}, Error);
}

TEST_F(PlotSourceTest, UnknownMeasurementFailsAtOnce)
{
    // The constructor itself must throw, so no source object exists for a missing measurement. The
    // type of the exception is left open.
    EXPECT_ANY_THROW(DataSource(spec, QStringLiteral("240305_070000_99")));
}

TEST_F(PlotSourceTest, LegendNameNamesPointAndCaptureSpecification)
{
    const std::shared_ptr<DataSource> source = add({.values = {1, -2, 3}});
    const SpectrumDataObject spectrum(source);
    EXPECT_EQ(spectrum.name(), source->name() + QStringLiteral(" (P1>S1)"));
    EXPECT_EQ(WaveFormDataObject(source).name(), spectrum.name());
    // Built from the array as read back, not from 1, -2, 3, so the check does not depend on
    // storage keeping the literals exactly.
    std::vector<double> magnitudes = source->data()->y;
    for (double& value : magnitudes)
        value = std::abs(value);
    EXPECT_TRUE(same_values(spectrum.y_data(), magnitudes));
    // The sample stored as -2 must come back nonzero; with a zero the comparison above would say
    // nothing about signs.
    EXPECT_GT(magnitudes[1], 0);
}

TEST_F(PlotSourceTest, ScalarTrendKeepsFittingSourcesAlignedWithTheirPoints)
{
    // Slot 4 is the one the trend below asks for, so this source has numbers in five slots but
    // none where it counts.
    ScalarValues missing{1.0, 2.0, 3.0, 4.0, std::nan(""), 6.0};
    const auto first = add({.time = start.addSecs(3600), .scalars = {0, 0, 0, 0, 30.0, 0}});
    const auto no_value = add({.scalars = missing});
    const auto other_type = add({.capt_type = 6});
    const auto other_range = add({.range_type = 3});
    // Taken at 07:08:09.750, which the trend plots at 07:08:09. It lies before first, dated
    // 08:00:00, yet is handed over last.
    const auto earlier = add({.time = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 750)), .scalars = {0, 0, 0, 0, 10.0, 0}});

    // Two sources remain: no_value has NaN in slot 4, other_type has capture type 6, and
    // other_range has range type 3, where first has 5 and 0.
    const ScalarDynamicObject trend({first, no_value, other_type, other_range, earlier}, 4,
                                    {.color = QStringLiteral("red"), .symbol = QStringLiteral("o")});
    const QList<std::shared_ptr<DataSource>> kept = trend.data_source_list();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0], first);
    EXPECT_EQ(kept[1], earlier);
    // Out of chronological order, as given; whole seconds.
    EXPECT_TRUE(same_values(trend.x_data(), {double(start.addSecs(3600).toSecsSinceEpoch()),
                                             double(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)).toSecsSinceEpoch())}));
    EXPECT_TRUE(same_values(trend.y_data(), {*(*first->scalar_data())[4], *(*earlier->scalar_data())[4]}));
    // 30 and 10 have to stay distinct, or the comparison above would pass with the two points
    // swapped.
    EXPECT_NE(trend.y_data()[0], trend.y_data()[1]);
    // Looked up in the device description for capture type 5, so the test does not repeat the text
    // itself.
    const QString value_name = pellix_description().parameters_dict.at(5).range_types.at(0).values_names[4]->name;
    EXPECT_EQ(trend.y_label(), value_name);
    // The trend puts S1 before P1, the reverse of the order in an array curve's legend name.
    EXPECT_EQ(trend.name(), value_name + QStringLiteral(" (S1>P1)"));
    EXPECT_EQ(trend.x_label(), QStringLiteral("Time"));
    EXPECT_EQ(trend.x_units(), std::nullopt);
    EXPECT_EQ(trend.markers_info_list(), std::nullopt);
    EXPECT_EQ(trend.capt_type, 5);
}

TEST_F(PlotSourceTest, SourcesReadForATrendAnswerAsSourcesMadeOneByOne)
{
    const auto first = add({.scalars = {0, 0, 0, 0, 30.0, 0}});
    const auto waveform = add({.capt_type = 6, .range_type = 2, .units_type = 2});
    const auto earlier = add({.time = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 750)), .scalars = {0, 0, 0, 0, 10.0, 0}});
    // Sources constructed one at a time are the reference: reading them together must give the
    // same order, types, times and values.
    const QList<std::shared_ptr<DataSource>> made{first, waveform, earlier};
    QStringList keys;
    for (const auto& source : made)
        keys.append(source->data_index());

    // The last argument asks for the scalar values; with false, as further below, scalar_data
    // stays empty.
    const QList<TrendSource> read = read_trend_sources(spec, keys, true);
    ASSERT_EQ(read.size(), made.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_EQ(read[i].source->spec, spec);
        EXPECT_EQ(read[i].source->data_index(), keys[i]);
        EXPECT_EQ(read[i].source->capt_type(), made[i]->capt_type());
        EXPECT_EQ(read[i].source->range_type(), made[i]->range_type());
        EXPECT_EQ(read[i].source->units_type(), made[i]->units_type());
        EXPECT_EQ(read[i].date_time, made[i]->date_time());
        EXPECT_EQ(read[i].scalar_data, made[i]->scalar_data());
    }
    // Checked against the stored number as well, so the two ways of reading cannot pass by
    // agreeing on a wrong one.
    EXPECT_EQ(read[1].source->units_type(), 2);
    EXPECT_EQ(read_trend_sources(spec, keys, false)[2].scalar_data, std::nullopt);
    // Sources made before keep their identity and get the same readings.
    const QList<TrendSource> again = read_trend_sources(made, true);
    ASSERT_EQ(again.size(), 3);
    // The same pointer, not merely a source for the same key.
    EXPECT_EQ(again[1].source, waveform);
    EXPECT_EQ(again[2].date_time, read[2].date_time);

    // Slot 4 again. waveform has capture type 6 and drops out, so first and earlier remain in both
    // trends.
    const ScalarDynamicObject by_keys(read, 4);
    const ScalarDynamicObject by_sources(made, 4);
    EXPECT_EQ(by_keys.data_source_list().size(), 2);
    EXPECT_TRUE(same_values(by_keys.x_data(), by_sources.x_data()));
    EXPECT_TRUE(same_values(by_keys.y_data(), by_sources.y_data()));
    EXPECT_EQ(by_keys.name(), by_sources.name());
    // One unknown key makes the whole read throw, although the key beside it exists.
    EXPECT_THROW(read_trend_sources(spec, {keys[0], QStringLiteral("240305_070000_99")}, true), Error);
}

// Fault: a trend's axis named its value and never the unit of its values.
TEST_F(PlotSourceTest, ATrendsAxisCarriesTheUnitItsValuesWereTakenInTrendUnitsFault)
{
    // The two differ in units type alone, so a change of unit between their rows comes from there.
    const Stored velocity{.capt_type = 1, .units_type = 1};
    const Stored displacement{.capt_type = 1, .units_type = 2};
    // The unit depends on the slot as well as on the units type. Slot 0 turns from mm/s to µm when
    // the units type goes from 1 to 2, slot 5 is in °C, and slot 1 gets no unit because its name
    // already holds one. With velocity and displacement mixed the axis has no unit, yet both
    // sources stay in the trend.
    const struct {
        const char* what;
        std::vector<Stored> stored;
        int index;
        std::optional<QString> units;
    } cases[] = {
        {"overall levels", {velocity, velocity}, 0, QStringLiteral("mm/s")},
        {"their spread", {velocity, velocity}, 4, QStringLiteral("mm/s")},
        {"a value whose name holds its unit", {velocity}, 1, std::nullopt},
        {"their temperature", {velocity}, 5, QStringLiteral("°C")},
        {"overall levels of displacement", {displacement}, 0, QStringLiteral("µm")},
        {"crest factors", {{.capt_type = 2, .units_type = 0}}, 0, std::nullopt},
        {"taken in different units", {velocity, displacement}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // Measurements of earlier rows stay stored under spec, so the keys are collected row by
        // row instead of being listed from the controller.
        QList<std::shared_ptr<DataSource>> sources;
        QStringList keys;
        for (const Stored& stored : c.stored) {
            sources.append(add(stored));
            keys.append(sources.back()->data_index());
        }
        const ScalarDynamicObject trend(read_trend_sources(spec, keys, true), c.index);
        EXPECT_EQ(trend.data_source_list().size(), sources.size()) << c.what;
        EXPECT_EQ(trend.y_units(), c.units) << c.what;
        // Building from plain sources must lead to the same unit as building from sources read
        // together.
        EXPECT_EQ(ScalarDynamicObject(sources, c.index).y_units(), c.units) << c.what;
    }
}

TEST_F(PlotSourceTest, ScalarTrendWithoutFittingSourcesIsEmpty)
{
    // The list type is spelled out because bare braces would fit the constructors for both kinds
    // of list.
    const ScalarDynamicObject empty(QList<std::shared_ptr<DataSource>>{}, 0);
    EXPECT_TRUE(empty.data_source_list().isEmpty());
    EXPECT_EQ(empty.name(), QStringLiteral("None"));
    EXPECT_TRUE(empty.x_data().empty());

    LogCapture log;
    // Four warnings are counted below: one for this source, and one each for slot 6, just past the
    // last slot 5, for slot -1 and for slot 1.
    const auto unknown = add({.capt_type = 9});
    EXPECT_TRUE(ScalarDynamicObject({unknown}, 0).data_source_list().isEmpty());
    const auto source = add({});
    EXPECT_TRUE(ScalarDynamicObject({source}, 6).data_source_list().isEmpty());
    EXPECT_TRUE(ScalarDynamicObject({source}, -1).data_source_list().isEmpty());
    EXPECT_TRUE(ScalarDynamicObject({source}, 1).data_source_list().isEmpty());  // a slot spectra lack
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:No scalar value")).size(), 4);
    // The same source gives a point for slot 0, so the empty trends above were due to the slot and
    // not to the source.
    EXPECT_EQ(ScalarDynamicObject({source}, 0).data_source_list().size(), 1);

    // Here the slot exists but holds no value. The source is dropped all the same, and the label
    // falls back to None.
    ScalarValues missing{};
    missing.fill(std::nan(""));
    const ScalarDynamicObject dropped({add({.scalars = missing})}, 0);
    EXPECT_TRUE(dropped.data_source_list().isEmpty());
    EXPECT_EQ(dropped.y_label(), QStringLiteral("None"));
}

TEST_F(PlotSourceTest, FrequencyDynamicTakesTheLargestMagnitudeInTheBand)
{
    // 11 lines at 0, 10, ..., 100 Hz.
    const auto a = spectrum({0, 1, 7, 3, 5, 9, 0, 0, 0, 0, 0});
    // These lines are 1 Hz apart, so the band from 20 to 40 Hz holds none of them and the source
    // gives no point.
    const auto narrow = spectrum({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4}, 10);  // 0 to 10 Hz
    const auto wave = add({.capt_type = 6, .values = {1, 2, 3}});
    const auto b = spectrum({0, 0, 2, 1, 8, 0, 0, 0, 0, 0, 0});

    const FrequencyDynamicObject bounds({a, narrow, wave, b}, {20, 40});  // samples on both bounds
    ASSERT_EQ(bounds.data_source_list(), (QList<std::shared_ptr<DataSource>>{a, b}));
    const double shown = a->data()->y[2];  // the stored values as shown
    EXPECT_TRUE(same_values(bounds.y_data(), {shown, b->data()->y[4]}));
    EXPECT_EQ(bounds.x_data().size(), 2U);
    EXPECT_EQ(bounds.x_data()[1], double(b->date_time().toSecsSinceEpoch()));
    EXPECT_EQ(bounds.y_label(), QStringLiteral("Amplitude"));
    EXPECT_EQ(bounds.name(), QStringLiteral("Frequency Dynamic"));

    // The result is the 4 at 10 Hz; the 9 one line lower is outside the band.
    const FrequencyDynamicObject last_line({narrow}, {10, 40});  // the lower bound on the last line
    EXPECT_TRUE(same_values(last_line.y_data(), {narrow->data()->y[10]}));

    // The band fits between the lines at 40 and 50 Hz. Nothing is interpolated, so both sources
    // drop out.
    const FrequencyDynamicObject between({a, b}, {41, 49});  // no line in the band
    EXPECT_TRUE(between.data_source_list().isEmpty());
    EXPECT_EQ(between.y_label(), QStringLiteral("None"));
    EXPECT_TRUE(FrequencyDynamicObject({a}, {-10, -5}).data_source_list().isEmpty());
    // A reversed band counts as empty; its bounds are not swapped.
    EXPECT_TRUE(FrequencyDynamicObject({a}, {40, 20}).data_source_list().isEmpty());
    EXPECT_TRUE(FrequencyDynamicObject(QList<std::shared_ptr<DataSource>>{}, {0, 100}).x_data().empty());
}

}  // namespace
}  // namespace tervalis::testing
