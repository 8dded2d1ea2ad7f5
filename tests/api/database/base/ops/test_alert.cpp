/*
 * Checks get_alert_status against a table of alert types, enable flags, levels and values. Each
 * row gives the status expected of one call and a single loop runs the table, so a new edge case
 * needs just a new row. Where several levels hold at once, the row fixes which of them wins, so
 * the order of tests inside the rule is part of what is checked.
 */
#include <gtest/gtest.h>

#include "api/database/base/base.h"

#include <limits>

using namespace tervalis;

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr AlertLevelSwitches all_on{true, true, true, true};
constexpr AlertLevelSwitches all_off{false, false, false, false};

// The table fills these fields by position. Flags and levels pair up by index. For type 5 the
// levels mix two quantities: slots 0 and 1 bound the value, slots 2 and 3 bound the phase.
struct AlertCase {
    int alert_type;
    AlertLevelSwitches on;
    AlertLevels levels;
    double value;
    double phase;
    AlertStatus expected;
};

using enum AlertStatus;

}  // namespace

TEST(AlertRule, GivesTheFirstLineThatHoldsWithStrictComparisons)
{
    // These levels cut out the bands 40 to 30, 30 to 20 and 20 to 10. In type 3 a value of 25 lies
    // in the middle band and gives ALERT, while 35 and 15 give WARNING. Type 4 keeps the two
    // WARNING bands but gives ALERT beyond the ends and NORMAL at 25.
    const AlertLevels descending{40, 30, 20, 10};
    const AlertCase cases[] = {
        // Type 0 and unknown types: DISABLED whatever the levels and values.
        {0, all_on, {0, 0, 0, 0}, 100, 0, DISABLED},
        {6, all_on, {0, 0, 0, 0}, 100, 0, DISABLED},
        {-1, all_on, {0, 0, 0, 0}, 100, 0, DISABLED},
        {9, all_on, {0, 0, 0, 0}, nan_value, 0, DISABLED},
        // Above the limit: a value equal to a level does not trip it.
        {1, {true, false, false, false}, {10, 0, 0, 0}, 10, 0, NORMAL},
        {1, {true, false, false, false}, {10, 0, 0, 0}, 10.5, 0, ALERT},
        {1, all_on, {10, 7, 4, 0}, 10, 0, WARNING},
        {1, all_on, {10, 7, 4, 0}, 4, 0, NORMAL},
        {1, all_on, {10, 7, 4, 0}, 4.1, 0, ATTENTION},
        {1, {false, true, false, false}, {10, 7, 4, 0}, 1000, 0, WARNING},
        {1, all_off, {-5, -5, -5, -5}, 1000, 0, NORMAL},
        // Below the limit: slot 2 is tested first.
        {2, all_on, {10, 5, 2, 0}, 1, 0, ALERT},
        {2, all_on, {10, 5, 2, 0}, 3, 0, WARNING},
        {2, all_on, {10, 5, 2, 0}, 7, 0, ATTENTION},
        {2, all_on, {10, 5, 2, 0}, 10, 0, NORMAL},
        {2, all_on, {1, 2, 3, 0}, 0.5, 0, ALERT},
        // In range: bands need both flags, band edges belong to no band.
        {3, all_on, descending, 25, 0, ALERT},
        {3, all_on, descending, 35, 0, WARNING},
        {3, all_on, descending, 15, 0, WARNING},
        {3, all_on, descending, 30, 0, NORMAL},
        {3, all_on, descending, 45, 0, NORMAL},
        {3, all_on, descending, 5, 0, NORMAL},
        {3, {false, true, false, false}, descending, 25, 0, NORMAL},
        {3, {true, true, false, true}, {9, 7, 3, 1}, 5, 0, NORMAL},
        // Out of range.
        {4, all_on, descending, 45, 0, ALERT},
        {4, all_on, descending, 5, 0, ALERT},
        {4, all_on, descending, 35, 0, WARNING},
        {4, all_on, descending, 15, 0, WARNING},
        {4, all_on, descending, 25, 0, NORMAL},
        {4, all_off, descending, 45, 0, NORMAL},
        // Outside the sector: the phase gives WARNING at most.
        {5, all_on, {5, 3, -30, 30}, 6, 100, ALERT},
        {5, all_on, {5, 3, -30, 30}, 4, 0, WARNING},
        {5, all_on, {5, 3, -30, 30}, 1, 40, WARNING},
        {5, all_on, {5, 3, -30, 30}, 1, -40, WARNING},
        {5, all_on, {5, 3, -30, 30}, 1, 0, NORMAL},
        {5, {true, true, false, false}, {5, 3, -30, 30}, 1, 400, NORMAL},
        // An absent value (NaN) trips no level.
        {1, all_on, {10, 7, 4, 0}, nan_value, 0, NORMAL},
        {2, all_on, {10, 5, 2, 0}, nan_value, 0, NORMAL},
        {3, all_on, descending, nan_value, 0, NORMAL},
        {4, all_on, descending, nan_value, 0, NORMAL},
        {5, all_on, {5, 3, -30, 30}, nan_value, nan_value, NORMAL},
        {5, all_on, {5, 3, -30, 30}, 1, nan_value, NORMAL},
    };
    for (const AlertCase& c : cases) {
        // The value goes in slot 0 and the phase in slot 1. The other four slots are NaN, so a
        // rule that read one of them instead would trip nothing and fail the rows that expect a
        // warning or an alert.
        const ScalarNumbers values{c.value, c.phase, nan_value, nan_value, nan_value, nan_value};
        EXPECT_EQ(get_alert_status(values, c.alert_type, c.on, c.levels), c.expected)
            << "type " << c.alert_type << ", value " << c.value << ", phase " << c.phase;
    }
}
