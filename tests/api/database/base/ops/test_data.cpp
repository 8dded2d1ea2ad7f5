/*
 * Checks how stored measurements become what is shown: arrays with their axis, scalar slots, and
 * the ratings drawn from them. The fixture links a capture specification up through point, unit
 * and database to a project, and the project holds the measurements. A test stores a measurement,
 * sets the database's representation of its units and reads the result back through the project.
 * Arrays and scalars are converted by the settings the measurement was taken with, while ratings
 * are worked out from the specification alone. Several expectations are exact to the last bit, so
 * a change in the order of arithmetic can break them.
 */
#include <gtest/gtest.h>

#include "api/database/base/fakes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "support/testing.h"
#include "utils/instance.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <limits>

using namespace tervalis;
using tervalis::testing::FakeCaptureSpec;
using tervalis::testing::FakeDatabase;
using tervalis::testing::FakePoint;
using tervalis::testing::FakeProject;
using tervalis::testing::FakeUnit;
using tervalis::testing::same_values;

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
// The fixture's store helper files each measurement under this one key, so a second call replaces
// the arrays and settings of the first.
const QString key = QStringLiteral("240305_140709_1");

// The first four numbers are capture types and the next five are range types. The two sets
// overlap, 1 being both OVERALL and TEMPORAL, and all are plain ints, so the compiler will not
// notice swapped arguments.
constexpr int OVERALL = 1;
constexpr int AMPLITUDE_PHASE = 4;
constexpr int SPECTRUM = 5;
constexpr int WAVEFORM = 6;
constexpr int STANDARD = 0;
constexpr int TEMPORAL = 1;
constexpr int HARMONIC = 2;
constexpr int ENVELOPE = 3;
constexpr int THIRD_OCTAVE = 4;

// A project with one capture specification, linked upward only, and the capture tables.
class DataAccess : public ::testing::Test {
protected:
    DataAccess()
    {
        // Each object gets a link to its parent and none to its children. Tests cut one of these
        // links to see what happens when the walk upward fails.
        database->project = project;
        unit->database = database;
        point->unit = unit;
        spec->point = point;
    }

    // Stores one measurement with `values` under `key`.
    void store(int capt_type, int range_type, int units_type, std::vector<double> values,
               CaptureParameters parameters = {0, 0, 0}, std::optional<std::vector<double>> pha = std::nullopt)
    {
        // Takes the entry already under the key or makes a new one. The arrays and capture
        // settings are overwritten but the scalars are left alone, so a test that needs scalars
        // sets them after calling store.
        FakeProject::Measurement& m = project->measurements[key];
        m.raw = RawData{std::move(values), std::move(pha)};
        m.info.capt_type = capt_type;
        m.info.capt_range_type = range_type;
        m.info.capt_units_type = units_type;
        m.info.capt_parameters = parameters;
    }

    // Sets one representation type (and zero level) of the database.
    void represent(int units_type, int representation, float zero_level = 1.0f)
    {
        // The settings are read as a whole, changed in one slot and written back, which keeps the
        // other units types as they were. The units type is used directly as an index, so it must
        // be zero or more and lie within the table.
        CollectorUnitsTypes types = database->collector_units_types();
        types[std::size_t(units_type)] = representation;
        database->set_collector_units_types(types);
        // Leaving out the zero level does not keep the earlier one: the default of 1.0 is written
        // in its place.
        CollectorZeroDbLevels levels = database->collector_zero_db_levels();
        levels[std::size_t(units_type)] = zero_level;
        database->set_collector_zero_db_levels(levels);
    }

    // Being the first member declared, it is built before the fakes and destroyed after them.
    // Moving it below them would turn that order round.
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
    std::shared_ptr<FakeDatabase> database = std::make_shared<FakeDatabase>();
    std::shared_ptr<FakeUnit> unit = std::make_shared<FakeUnit>();
    std::shared_ptr<FakePoint> point = std::make_shared<FakePoint>();
    std::shared_ptr<FakeCaptureSpec> spec = std::make_shared<FakeCaptureSpec>();
};

// Absent on both sides, or equal within `tolerance` relative.
::testing::AssertionResult same_scalars(const ScalarValues& actual, const ScalarValues& expected,
                                        double tolerance = 0.0)
{
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto& a = actual[i];
        const auto& e = expected[i];
        // The test for equality comes before the difference because two equal infinities subtract
        // to NaN, which would fail the comparison. The allowed difference scales with the expected
        // value but never falls below the tolerance itself: at 1e-6, an expected 20 may be off by
        // 0.00002 and an expected 0.5 by 0.000001.
        const bool same = a.has_value() == e.has_value()
                          && (!a || *a == *e || std::abs(*a - *e) <= tolerance * std::max(1.0, std::abs(*e)));
        if (!same)
            return ::testing::AssertionFailure() << "slot " << i << ": " << (a ? std::to_string(*a) : "absent")
                                                 << " != " << (e ? std::to_string(*e) : "absent");
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Linspace, FollowsNumpysRule)
{
    // The step is the end divided by count - 1, so five values up to 1000 lie 250 apart. Counts 0
    // and 1 have no such step: the first gives an empty list, the second just the start.
    const struct {
        double stop;
        std::size_t count;
        std::vector<double> expected;
    } cases[] = {
        {1000, 0, {}},
        {1000, 1, {0.0}},
        {1000, 2, {0.0, 1000.0}},
        {1000, 5, {0.0, 250.0, 500.0, 750.0, 1000.0}},
        // 3 * (7.3 / 3) is 7.299999999999999: the last value is the end itself.
        {7.3, 4, {0.0, 2.433333333333333, 4.866666666666666, 7.3}},
        {0, 3, {0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same_values(linspace(0.0, c.stop, c.count), c.expected)) << c.stop << " " << c.count;
}

TEST_F(DataAccess, ScalesRepresentationArraysInPlace)
{
    // Code 0 divides by the square root of two, so 2.0 becomes 1.414, and code 2 doubles, so 2.5
    // becomes 5.0. Codes 1, 3 and -1 change nothing. Units types 0 to 2 are scaled here, while 3
    // and 5 keep their values under the same codes.
    const struct {
        int capt_type;
        int range_type;
        int units_type;
        int representation;
        std::vector<double> stored;
        std::vector<double> shown;
    } cases[] = {
        {SPECTRUM, STANDARD, 1, 0, {1.0, 2.0}, {0.7071067811865475, 1.414213562373095}},
        {SPECTRUM, STANDARD, 1, 1, {1.0, 2.0}, {1.0, 2.0}},
        {SPECTRUM, STANDARD, 1, 2, {1.0, 2.0}, {2.0, 4.0}},
        {SPECTRUM, STANDARD, 1, 3, {1.0, 2.0}, {1.0, 2.0}},
        {SPECTRUM, STANDARD, 1, -1, {1.0, 2.0}, {1.0, 2.0}},
        {SPECTRUM, STANDARD, 2, 2, {1.0, 2.5}, {2.0, 5.0}},
        {SPECTRUM, TEMPORAL, 0, 2, {1.0}, {2.0}},
        {SPECTRUM, HARMONIC, 0, 0, {2.0}, {1.414213562373095}},
        {SPECTRUM, THIRD_OCTAVE, 1, 2, {3.0}, {6.0}},
        // Envelope spectra, waveforms and other units types are never rescaled.
        {SPECTRUM, ENVELOPE, 0, 0, {1.0}, {1.0}},
        {WAVEFORM, STANDARD, 1, 0, {1.0}, {1.0}},
        {WAVEFORM, HARMONIC, 0, 2, {1.0}, {1.0}},
        {SPECTRUM, STANDARD, 3, 0, {1.0}, {1.0}},
        {SPECTRUM, STANDARD, 5, 2, {1.0}, {1.0}},
        {OVERALL, STANDARD, 0, 0, {1.0}, {1.0}},
    };
    for (const auto& c : cases) {
        // Sets the code for all seven units types, so a row that expects unchanged values proves
        // that the capture or units type prevented the scaling, not that the code was missing.
        for (int units = 0; units < 7; ++units)
            represent(units, c.representation);
        store(c.capt_type, c.range_type, c.units_type, c.stored, {10, 1000, 100});
        const auto data = project->get_data(spec, key);
        ASSERT_TRUE(data) << c.capt_type;
        EXPECT_TRUE(same_values(data->y, c.shown))
            << "type " << c.capt_type << ", range " << c.range_type << ", units " << c.units_type << ", code "
            << c.representation;
        // The array read is the array returned: no copy on the way.
        EXPECT_EQ(data->y.data(), project->last_raw_buffer) << c.capt_type;
        // The axis must have one position for each value, whatever the capture type.
        EXPECT_EQ(data->x.size(), data->y.size());
    }
}

TEST_F(DataAccess, RootMeanSquareScalingIsBitForBitADivisionOfEachValue)
{
    // Values of every magnitude, the ends of the range, zeros of both signs, infinities and
    // NaNs, at every length that leaves a different tail.
    std::vector<double> stored{0.1, -3.3, 7e-310, 1e308, -0.0, 0.0, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(), 0x1p-900, 0x1p1000, 2.0, 1.0 / 3.0};
    // The fixed seed gives the same values on each run, so a failing index can be found again.
    std::mt19937_64 random(7);
    // Reads 64 random bits as a double. This spreads the values over all exponents and brings in
    // subnormals and NaNs, which a uniform range of numbers would hardly reach.
    for (int i = 0; i < 200000; ++i)
        stored.push_back(std::bit_cast<double>(random()));
    // The short lengths take the hand-picked values at the front of the list, and the last one
    // takes all 200016. Length 0 checks that an empty array comes back present and empty.
    const std::size_t lengths[] = {0, 1, 2, 3, 4, 5, 7, 9, 13, stored.size()};
    for (int units = 0; units < 7; ++units)
        represent(units, 0);
    for (const std::size_t length : lengths) {
        // Passed to store by value, so this copy still holds the unscaled numbers after the stored
        // ones have been scaled in place.
        const std::vector<double> part(stored.begin(), stored.begin() + std::ptrdiff_t(length));
        store(SPECTRUM, STANDARD, 1, part, {10, 1000, 100});
        const auto data = project->get_data(spec, key);
        ASSERT_TRUE(data);
        ASSERT_EQ(data->y.size(), length);
        for (std::size_t i = 0; i < length; ++i) {
            // The expected result is a true division. Multiplying by a rounded 1 / sqrt(2) can
            // differ in the last bit, which the comparison below would reject.
            const double divided = part[i] / 1.4142135623730951;
            // NaN is tested apart because its bits need not match. Other values are compared as
            // bits, since == would accept 0.0 for -0.0. The assertions stop at the first mismatch
            // instead of printing thousands.
            if (std::isnan(divided))
                ASSERT_TRUE(std::isnan(data->y[i])) << i;
            else
                ASSERT_EQ(std::bit_cast<std::uint64_t>(data->y[i]), std::bit_cast<std::uint64_t>(divided))
                    << "value " << part[i] << " at " << i << " of " << length;
        }
    }
}

TEST_F(DataAccess, BuildsTheAxisOfTheMeasurementsOwnCaptureSettings)
{
    // The capture specification is an overall level; the measurements' own settings decide.
    const std::vector<double> phases{10, 20, 30, 40, 50};
    // The parameters set the end of the axis, in a way that depends on type and range. A standard
    // spectrum ends at the second one, so 401 points up to 1000 are 2.5 apart. An envelope
    // spectrum ends at the first, a waveform at the third. A harmonic spectrum ends at second over
    // first: 1000 / 100 = 10, in steps of 0.025. Overall and amplitude/phase values are just
    // numbered from 0.
    const struct {
        int capt_type;
        int range_type;
        CaptureParameters parameters;
        std::size_t count;
        std::vector<std::pair<std::size_t, double>> points;  // index, value
        bool has_phase;
    } cases[] = {
        {SPECTRUM, STANDARD, {10, 1000, 0}, 401, {{0, 0.0}, {1, 2.5}, {200, 500.0}, {400, 1000.0}}, false},
        {SPECTRUM, THIRD_OCTAVE, {10, 1000, 0}, 5, {{1, 250.0}, {4, 1000.0}}, false},
        {SPECTRUM, TEMPORAL, {500, 2000, 0}, 3, {{0, 0.0}, {1, 1000.0}}, false},
        {SPECTRUM, ENVELOPE, {500, 2000, 0}, 3, {{1, 250.0}, {2, 500.0}}, false},
        {SPECTRUM, HARMONIC, {100, 1000, 0}, 401, {{1, 0.025}, {3, 0.07500000000000001}, {400, 10.0}}, true},
        {WAVEFORM, STANDARD, {10, 1000, 100}, 5, {{1, 25.0}, {4, 100.0}}, false},
        {WAVEFORM, HARMONIC, {0, 0, 800}, 3, {{1, 400.0}, {2, 800.0}}, false},
        {OVERALL, STANDARD, {10, 1000, 100}, 3, {{0, 0.0}, {1, 1.0}, {2, 2.0}}, false},
        {AMPLITUDE_PHASE, HARMONIC, {100, 200, 0}, 2, {{1, 1.0}}, false},
        {SPECTRUM, STANDARD, {10, 1000, 0}, 1, {{0, 0.0}}, false},
        {WAVEFORM, STANDARD, {10, 1000, 100}, 1, {{0, 0.0}}, false},
        {SPECTRUM, STANDARD, {10, 1000, 0}, 0, {}, false},
        {OVERALL, STANDARD, {10, 1000, 0}, 0, {}, false},
    };
    for (const auto& c : cases) {
        std::optional<std::vector<double>> pha = phases;
        // Cuts the five phases down or pads them with zeros to the length of the values. Each row
        // stores phases, so where none come back it is because get_data held them back.
        pha->resize(c.count, 0.0);
        store(c.capt_type, c.range_type, 0, std::vector<double>(c.count, 1.0), c.parameters, pha);
        const auto data = project->get_data(spec, key);
        ASSERT_TRUE(data);
        ASSERT_EQ(data->x.size(), c.count) << c.capt_type << " " << c.range_type;
        // Compared without tolerance, which is why the harmonic row spells out
        // 0.07500000000000001: 3 * 0.025 is not exactly 0.075 in doubles.
        for (const auto& [index, value] : c.points)
            EXPECT_EQ(data->x[index], value) << c.capt_type << " " << c.range_type << " at " << index;
        // Only a harmonic-synchronous spectrum hands on the phases.
        EXPECT_EQ(data->pha.has_value(), c.has_phase) << c.capt_type << " " << c.range_type;
        if (c.has_phase) {
            EXPECT_TRUE(same_values(*data->pha, *pha));
        }
    }
}

TEST_F(DataAccess, ArrayAccessFailuresAndAbsentArrays)
{
    // The entry exists but holds no arrays, which gives an empty result. A key with no entry at
    // all is an error instead.
    project->measurements[key] = {};
    EXPECT_FALSE(project->get_data(spec, key));
    EXPECT_THROW(project->get_data(spec, QStringLiteral("other")), Error);

    store(9, STANDARD, 0, {1.0});
    EXPECT_THROW(project->get_data(spec, key), UnknownCodeError);
    // Both codes are valid on their own. It is the pair, an overall level with an envelope range,
    // that has no meaning and must be refused.
    store(OVERALL, ENVELOPE, 0, {1.0});
    EXPECT_THROW(project->get_data(spec, key), UnknownCodeError);

    // A measurement under an object that belongs to no database.
    store(SPECTRUM, STANDARD, 0, {1.0});
    point->unit.reset();
    EXPECT_THROW(project->get_data(spec, key), Error);
}

TEST_F(DataAccess, PresentsScalarSlotsByTheirModifiers)
{
    const ScalarValues recorded{10.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    const double r = 0.7071067811865475;
    // Which slots are scaled depends on the capture type: 0 and 4 for overall levels and spectra,
    // 0 alone for waveforms, 0 and 2 for amplitude/phase. Envelope spectra turn slot 0 into
    // decibels, 20 * log10(value / zero level), and ignore the representation: 0.003 over 0.0003
    // is 10, which gives 20, and 0.03 gives 40.
    const struct {
        const char* what;
        int capt_type;
        int range_type;
        int units_type;
        int representation;
        float zero_level;
        ScalarValues recorded;
        ScalarValues shown;
    } cases[] = {
        {"peak", OVERALL, STANDARD, 0, 1, 1.0f, recorded, recorded},
        {"rms", OVERALL, STANDARD, 0, 0, 1.0f, recorded, {10 * r, 2.0, 3.0, 4.0, 5 * r, 6.0}},
        {"peak to peak", OVERALL, STANDARD, 0, 2, 1.0f, recorded, {20.0, 2.0, 3.0, 4.0, 10.0, 6.0}},
        {"unknown representation", OVERALL, STANDARD, 0, 3, 1.0f, recorded, recorded},
        {"spectrum", SPECTRUM, STANDARD, 1, 2, 1.0f, recorded, {20.0, 2.0, 3.0, 4.0, 10.0, 6.0}},
        {"waveform", WAVEFORM, STANDARD, 1, 2, 1.0f, recorded, {20.0, 2.0, 3.0, 4.0, 5.0, 6.0}},
        {"amplitude/phase", AMPLITUDE_PHASE, HARMONIC, 2, 2, 1.0f, recorded, {20.0, 2.0, 6.0, 4.0, 5.0, 6.0}},
        {"electric", SPECTRUM, STANDARD, 3, 2, 1.0f, recorded, recorded},
        {"temperature", OVERALL, STANDARD, 5, 2, 1.0f, recorded, recorded},
        {"custom", OVERALL, STANDARD, 6, 2, 1.0f, recorded, recorded},
        {"absent", OVERALL, STANDARD, 0, 2, 1.0f, {std::nullopt, 1.0, 1.0, 1.0, std::nullopt, 1.0},
         {std::nullopt, 1.0, 1.0, 1.0, std::nullopt, 1.0}},
        {"decibel", SPECTRUM, ENVELOPE, 0, 2, 0.0003f, {0.003, 2.0, 3.0, 4.0, 5.0, 6.0},
         {20.0, 2.0, 3.0, 4.0, 5.0, 6.0}},
        {"decibel", SPECTRUM, ENVELOPE, 0, 2, 0.0003f, {0.03, 1.0, 1.0, 1.0, 1.0, 1.0},
         {40.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"decibel at the zero level", SPECTRUM, ENVELOPE, 0, 0, 0.5f, {0.5, 1.0, 1.0, 1.0, 1.0, 1.0},
         {0.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
        // Decibels need a positive value and a positive zero level; otherwise the value is absent.
        {"decibel of 0", SPECTRUM, ENVELOPE, 0, 1, 0.0003f, {0.0, 1.0, 1.0, 1.0, 1.0, 1.0},
         {std::nullopt, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"decibel of a negative value", SPECTRUM, ENVELOPE, 0, 1, 0.0003f, {-0.1, 1.0, 1.0, 1.0, 1.0, 1.0},
         {std::nullopt, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"decibel at a zero level of 0", SPECTRUM, ENVELOPE, 0, 1, 0.0f, {0.1, 1.0, 1.0, 1.0, 1.0, 1.0},
         {std::nullopt, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"decibel at a negative zero level", SPECTRUM, ENVELOPE, 0, 1, -1.0f, {0.1, 1.0, 1.0, 1.0, 1.0, 1.0},
         {std::nullopt, 1.0, 1.0, 1.0, 1.0, 1.0}},
    };
    for (const auto& c : cases) {
        // Taken with the capture specification's settings.
        spec->set_capt_type(c.capt_type);
        spec->set_capt_range_type(c.range_type);
        spec->set_capt_units_type(c.units_type);
        // The value array is empty because the scalars are shown without it. What counts here is
        // the stored capture type, range and units, which match the specification in this test.
        store(c.capt_type, c.range_type, c.units_type, {});
        represent(c.units_type, c.representation, c.zero_level);
        project->measurements[key].scalars = c.recorded;
        const auto shown = project->get_scalar_data(spec, key);
        ASSERT_TRUE(shown) << c.what;
        // The zero level is a 32-bit float (0.0003f is not 0.0003), hence the tolerance.
        EXPECT_TRUE(same_scalars(*shown, c.shown, 1e-6)) << c.what;
    }
}

// Fault: a capture specification's units changed after its measurements were taken converted
// them by the representation of the new units, so an acceleration read as a displacement's peak to
// peak, twice what was measured, under its own unit.
TEST_F(DataAccess, ScalarValuesAreShownByTheSettingsTheyWereTakenWithTakenUnitsFault)
{
    // Acceleration as peak, velocity as root mean square, displacement as peak to peak.
    represent(0, 1);
    represent(1, 0);
    represent(2, 2);
    const double r = 0.7071067811865475;
    // Each row gives the settings at the time of measuring and then the present ones of the
    // specification. The expected values follow the first group: a velocity keeps its factor r
    // although the specification now says acceleration, which would leave it as 1.5.
    const struct {
        const char* what;
        int taken_type, taken_range, taken_units;
        int spec_type, spec_range, spec_units;
        ScalarValues shown;
    } cases[] = {
        {"as taken", OVERALL, STANDARD, 0, OVERALL, STANDARD, 0, {1.5, 2.0, 3.0, 4.0, 0.5, 6.0}},
        {"units now displacement", OVERALL, STANDARD, 0, OVERALL, STANDARD, 2, {1.5, 2.0, 3.0, 4.0, 0.5, 6.0}},
        {"velocity, units now acceleration", OVERALL, STANDARD, 1, OVERALL, STANDARD, 0,
         {1.5 * r, 2.0, 3.0, 4.0, 0.5 * r, 6.0}},
        {"type now temperature", OVERALL, STANDARD, 1, 7, STANDARD, 5, {1.5 * r, 2.0, 3.0, 4.0, 0.5 * r, 6.0}},
        {"a temperature under an overall level", 7, STANDARD, 5, OVERALL, STANDARD, 2,
         {1.5, 2.0, 3.0, 4.0, 0.5, 6.0}},
        {"a waveform under a spectrum", WAVEFORM, STANDARD, 2, SPECTRUM, STANDARD, 2,
         {3.0, 2.0, 3.0, 4.0, 0.5, 6.0}},
        // Codes the tables lack: shown as recorded, as the tables say nothing of its slots.
        {"an unknown capture type", 12, STANDARD, 2, OVERALL, STANDARD, 2, {1.5, 2.0, 3.0, 4.0, 0.5, 6.0}},
        {"an unknown range type", OVERALL, 9, 2, OVERALL, STANDARD, 2, {1.5, 2.0, 3.0, 4.0, 0.5, 6.0}},
    };
    for (const auto& c : cases) {
        // Storing before changing the specification repeats the order of events being tested. The
        // measurement carries its own settings, so the setters below must not affect it.
        store(c.taken_type, c.taken_range, c.taken_units, {});
        project->measurements[key].scalars = {1.5, 2.0, 3.0, 4.0, 0.5, 6.0};
        spec->set_capt_type(c.spec_type);
        spec->set_capt_range_type(c.spec_range);
        spec->set_capt_units_type(c.spec_units);
        const auto shown = project->get_scalar_data(spec, key);
        ASSERT_TRUE(shown) << c.what;
        EXPECT_TRUE(same_scalars(*shown, c.shown, 1e-12)) << c.what;
    }

    // Only a capture specification's measurements have presented values.
    EXPECT_FALSE(project->get_scalar_data(point, key));
    EXPECT_FALSE(project->get_scalar_data(database, key));

    // Without a database above, the values are shown as recorded.
    store(OVERALL, STANDARD, 1, {});
    project->measurements[key].scalars = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Cuts the link to the database, where the representation is kept. Unlike get_data, which
    // throws without a database, the scalars still come back. Restoring the link then gives r for
    // the same recorded 1.0, so the missing database alone made the difference.
    unit->database.reset();
    EXPECT_EQ(*(*project->get_scalar_data(spec, key))[0], 1.0);
    unit->database = database;
    EXPECT_DOUBLE_EQ(*(*project->get_scalar_data(spec, key))[0], r);
}

TEST_F(DataAccess, RecordedValuesAreWhatTheProjectReadsBackAbsentNeverZero)
{
    // Recording rounds to a 32-bit float, so 0.1 comes back as 0.10000000149011612, while 1.0, 2.5
    // and -3.0 fit exactly. NaN becomes an absent slot. The comparison uses no tolerance, so an
    // unrounded 0.1 would fail.
    const ScalarValues given{1.0, std::nullopt, 2.5, nan_value, 0.1, -3.0};
    const ScalarValues expected{1.0, std::nullopt, 2.5, std::nullopt, 0.10000000149011612, -3.0};
    EXPECT_TRUE(same_scalars(recorded_scalar_values(given), expected));
}

TEST_F(DataAccess, RulesJudgeThePresentedValues)
{
    // Velocity shown as root mean square: a recorded 10 is shown as 7.07.
    spec->set_capt_units_type(1);
    represent(1, 0);
    spec->set_alert_type(1);
    spec->set_alert_levels({8, 0, 0, 0});
    spec->set_alert_levels_enabled({true, false, false, false});
    spec->set_max_valid_value(8);
    spec->set_max_valid_enabled(true);
    // The same recorded values are rated twice with just the representation changed in between. At
    // 7.07 the value is below both the limit and the alert level of 8; shown as peak it is 10,
    // which exceeds both.
    const ScalarValues recorded = recorded_scalar_values({10.0, 0, 0, 0, 0, 0});
    EXPECT_EQ(rate_scalar_values(*spec, recorded), (DataRating{true, AlertStatus::NORMAL}));
    represent(1, 1);
    EXPECT_EQ(rate_scalar_values(*spec, recorded), (DataRating{false, AlertStatus::ALERT}));

    // A decibel value that cannot be shown is absent: reliable, and it trips no level.
    spec->set_capt_type(SPECTRUM);
    spec->set_capt_range_type(ENVELOPE);
    spec->set_capt_units_type(0);
    // The earlier maximum of 8 stays enabled, so both limits are active when the absent value is
    // rated as reliable.
    spec->set_min_valid_value(10);
    spec->set_min_valid_enabled(true);
    spec->set_alert_type(2);
    spec->set_alert_levels({100, 100, 100, 100});
    spec->set_alert_levels_enabled({true, true, true, true});
    EXPECT_EQ(rate_scalar_values(*spec, recorded_scalar_values({0.0, 1, 1, 1, 1, 1})),
              (DataRating{true, AlertStatus::NORMAL}));
    // A recorded 1 does have a decibel value, and it lies below the levels of 100, so the alert
    // trips. This shows that the NORMAL above came from the absent value and not from the levels.
    // Just the alert status is compared here, not the reliability.
    EXPECT_EQ(rate_scalar_values(*spec, recorded_scalar_values({1.0, 1, 1, 1, 1, 1})).alert_status,
              AlertStatus::ALERT);
}
