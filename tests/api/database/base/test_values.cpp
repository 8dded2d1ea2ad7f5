/*
 * Checks the plain values and free functions of the database's base layer without opening a
 * project: the child limit, the reliability rule, the turning of absent scalars into NaN, the
 * measurement key, and what the option structures hold by default. Several tests send a table of
 * cases through one function and print the input with a failure, so the row at fault can be told.
 * The tests share nothing but a constant NaN and can run in any order.
 */
#include <gtest/gtest.h>

#include "api/database/base/base.h"
#include "support/testing.h"

#include <cmath>
#include <limits>
#include <type_traits>

using namespace tervalis;

namespace {
// NaN equals nothing, itself included, so lists that contain it are compared through same_values
// and not with ==.
const double not_a_number = std::numeric_limits<double>::quiet_NaN();
}

// Every kind is bounded alike: a parent holds at most max_objects children of one kind.
TEST(ChildLimit, AParentHoldsAtMostMaxObjectsOfAKind)
{
    EXPECT_EQ(max_objects, 10240);
    const struct {
        qsizetype held;
        bool room;
    } cases[] = {{0, true}, {10239, true}, {10240, false}, {10241, false}};
    // The argument is the count before the new child: 10239 leaves room for the 10240th, 10240
    // leaves none. The row 10241 rules out a test for equality with the limit, which would let an
    // overfull parent grow.
    for (const auto& c : cases)
        EXPECT_EQ(has_room_for_child(c.held), c.room) << c.held;
}

TEST(Reliability, StrictLimitsSwitchedOnlyWhenEnabled)
{
    // In the row with 0.1f the limit is about 0.1000000015 as a double, slightly above 0.1, so a
    // comparison in doubles would call the value unreliable. 1e300 is beyond the range of a float
    // and must still count as above 5.
    const struct {
        double value;
        bool min_on;
        float min;
        bool max_on;
        float max;
        bool reliable;
    } cases[] = {
        {5.0, false, 0, true, 5, true},     // equal to the upper limit
        {5.1, false, 0, true, 5, false},
        {100, false, 0, false, 5, true},    // limit switched off
        {1.9, true, 2, false, 8, false},
        {2.0, true, 2, false, 8, true},
        {not_a_number, true, 2, true, 8, true}, // an absent value trips nothing
        {0.1, true, 0.1f, false, 0, true},  // 0.1 is compared as the 32-bit float it is stored as
        {1e300, false, 0, true, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_reliable(c.value, c.min_on, c.min, c.max_on, c.max), c.reliable) << c.value;
}

TEST(ScalarNumbers, AbsentValuesBecomeNaN)
{
    // A missing value and a NaN come out the same, so the two can't be told apart after the
    // conversion.
    const ScalarNumbers numbers = scalar_numbers(ScalarValues{1.0, std::nullopt, 2.5, not_a_number, 0.0, std::nullopt});
    const std::vector<double> expected{1.0, not_a_number, 2.5, not_a_number, 0.0, not_a_number};
    EXPECT_TRUE(tervalis::testing::same_values(std::vector<double>(numbers.begin(), numbers.end()), expected));
}

TEST(DataKey, IsTheTimeToTheSecondAndTheIdentifier)
{
    // Date and time parts are padded to two digits, the identifier is not. Milliseconds are cut
    // off, not rounded: 23:59:59.750 stays 235959, where rounding up would move the key into the
    // next year.
    const struct {
        QDateTime datetime;
        qint64 id;
        const char* key;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), 17, "240305_140709_17"},
        {QDateTime(QDate(2001, 1, 9), QTime(8, 5, 3)), 0, "010109_080503_0"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 750)), 4096, "241231_235959_4096"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(make_data_key(c.datetime, c.id), QLatin1String(c.key));
}

TEST(DataInfo, KeepsItsFieldsInTheStoredOrder)
{
    // The structure is filled by position, so the five codes are all different: two fields that
    // changed places would show as wrong numbers below.
    const DataInfo info{QStringLiteral("n"), QStringLiteral("d"), QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3)), 4, 5,
                        1, 3, 2, {10.0f, 400.0f, 0.0f}};
    const auto& [name, descriptions, date_time, surface, type, units, range, resolution, parameters] = info;
    EXPECT_EQ(name, QStringLiteral("n"));
    EXPECT_EQ(descriptions, QStringLiteral("d"));
    EXPECT_EQ(date_time.time(), QTime(1, 2, 3));
    EXPECT_EQ(surface, 4);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(units, 1);
    EXPECT_EQ(range, 3);
    EXPECT_EQ(resolution, 2);
    EXPECT_EQ(parameters[1], 400.0f);
    // The binding is by reference, so equal addresses tie the fourth position to this member
    // whatever value it holds.
    EXPECT_EQ(&surface, &info.capt_temp_surface_type);
}

TEST(CreationOptions, DefaultsAreWhatANewObjectHolds)
{
    const DatabaseOptions database;
    EXPECT_FALSE(database.name);
    EXPECT_EQ(database.device_type, DeviceType::PELLIX2);
    EXPECT_EQ(database.collector_units_types, (CollectorUnitsTypes{1, 0, 2, 1, 1, 1, 1}));
    EXPECT_EQ(database.collector_zero_db_levels, (CollectorZeroDbLevels{0.0003f, 0.00005f, 1, 0, 1, 1, 1}));

    const UnitOptions unit;
    EXPECT_FALSE(unit.name);
    EXPECT_EQ(unit.description, QString());
    EXPECT_EQ(unit.stationary_time, 3);

    const PointOptions point;
    EXPECT_EQ(point.channel_id, 0);
    EXPECT_EQ(point.measure_type, int(PointMeasureType::VIBRATION));
    EXPECT_EQ(point.direction, int(PointDirection::RANDOM));
    EXPECT_EQ(point.custom_units, QString());

    const CaptureSpecOptions spec;
    EXPECT_EQ(spec.capt_type, 1);
    EXPECT_EQ(spec.capt_units_type + spec.capt_range_type + spec.capt_resolution_type + spec.capt_temp_surface_type
                  + spec.average_type + spec.average_count + spec.alert_type,
              0);
    EXPECT_EQ(spec.capt_parameters, (CaptureParameters{100.0f, 10000.0f, 0.0f}));
    EXPECT_FALSE(spec.min_valid_enabled || spec.max_valid_enabled);
    EXPECT_EQ(spec.min_valid_value + spec.max_valid_value, 0.0f);
    EXPECT_EQ(spec.alert_levels, (AlertLevels{0, 0, 0, 0}));
    EXPECT_EQ(spec.alert_levels_enabled, (AlertLevelSwitches{false, false, false, false}));
    EXPECT_EQ(spec.alert_relative_levels, (RelativeLevels{0, 0}));
    EXPECT_EQ(spec.alert_relative_levels_enabled, (RelativeLevelSwitches{false, false}));

    EXPECT_FALSE(DiagramOptions{}.image_array);
    const FieldOptions field;
    EXPECT_EQ(field.point_x + field.point_y + field.field_x + field.field_y, 0);
    EXPECT_FALSE(RouteOptions{}.name);
    EXPECT_FALSE(DataOptions{}.rpm);
    EXPECT_FALSE(MarkerOptions{}.name || MarkerOptions{}.description);
}

TEST(SetUpdate, IsEmptyOnlyWhenItAsksForNothing)
{
    // A field counts as soon as it is set, whatever it holds: an empty name and an empty list are
    // requests too.
    EXPECT_TRUE(SetUpdate{}.empty());
    EXPECT_FALSE(SetUpdate{.name = QString()}.empty());
    EXPECT_FALSE(SetUpdate{.data_list = QList<CurveRecord>{}}.empty());
    EXPECT_FALSE(SetUpdate{.clear_markers = true}.empty());
}
