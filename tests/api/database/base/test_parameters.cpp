#include <gtest/gtest.h>

#include "fakes.h"
#include "support/testing.h"

using namespace tervalis;
using tervalis::testing::FakeCaptureSpec;
using tervalis::testing::FakeDatabase;
using tervalis::testing::FakeDiagram;
using tervalis::testing::FakeRouteConnection;
using tervalis::testing::FakeUnit;

namespace {

struct AcceptedCase {
    const char* name;
    ParameterValue value;
    bool (*holds)(const FakeCaptureSpec&);
};

const QDateTime moment(QDate(2024, 3, 5), QTime(10, 20, 30));

}  // namespace

TEST(SetMultipleParameters, AssignsValuesOfTheMembersType)
{
    const AcceptedCase cases[] = {
        {"name", QStringLiteral("Spc1"), [](const FakeCaptureSpec& s) { return s.name() == QLatin1String("Spc1"); }},
        {"capt_type", qint64(5), [](const FakeCaptureSpec& s) { return s.capt_type() == 5; }},
        {"min_valid_value", 2.5, [](const FakeCaptureSpec& s) { return s.min_valid_value() == 2.5f; }},
        {"min_valid_value", qint64(2), [](const FakeCaptureSpec& s) { return s.min_valid_value() == 2.0f; }},
        {"max_valid_enabled", true, [](const FakeCaptureSpec& s) { return s.max_valid_enabled(); }},
        {"capt_parameters", QList<double>{0.1, 2.5, 0.0},
         [](const FakeCaptureSpec& s) { return s.capt_parameters() == CaptureParameters{0.1f, 2.5f, 0.0f}; }},
        {"alert_levels", QList<qint64>{9, 7, 3, 1},
         [](const FakeCaptureSpec& s) { return s.alert_levels() == AlertLevels{9, 7, 3, 1}; }},
        {"alert_levels_enabled", QList<bool>{true, false, true, true},
         [](const FakeCaptureSpec& s) { return s.alert_levels_enabled() == AlertLevelSwitches{true, false, true, true}; }},
        {"last_change_datetime", moment, [](const FakeCaptureSpec& s) { return s.last_change_datetime() == moment; }},
        {"alert_status", qint64(4), [](const FakeCaptureSpec& s) { return s.alert_status() == AlertStatus::ALERT; }},
    };
    for (const AcceptedCase& c : cases) {
        FakeCaptureSpec spec;
        spec.set_multiple_parameters({{QLatin1String(c.name), c.value}});
        EXPECT_TRUE(c.holds(spec)) << c.name << " given " << parameter_kind_name(c.value).toStdString();
    }
}

// A value is never converted loosely, and a refused value leaves every entry of the mapping
// unassigned, also the ones before it.
TEST(SetMultipleParameters, RefusesWrongTypesAndLengthsBeforeAssigningAnything)
{
    const struct {
        const char* name;
        ParameterValue value;
        const char* message;
    } cases[] = {
        {"capt_type", QStringLiteral("3"), "expects an integer, not a text"},
        {"capt_type", 3.5, "expects an integer, not a number"},
        {"capt_type", 3.0, "expects an integer, not a number"},
        {"capt_type", true, "expects an integer, not a boolean"},
        {"capt_type", qint64(1) << 40, "out of range"},
        {"min_valid_value", QStringLiteral("2"), "expects a number, not a text"},
        {"min_valid_value", 1e300, "out of range"},
        {"min_valid_enabled", qint64(1), "expects a boolean, not an integer"},
        {"capt_parameters", QList<double>{1.0, 2.0}, "expects 3 values, not 2"},
        {"capt_parameters", 1.0, "expects a list of numbers, not a number"},
        {"alert_levels_enabled", QList<qint64>{1, 0, 1, 1}, "expects a list of booleans, not a list of integers"},
        {"last_change_datetime", QStringLiteral("2024-03-05T10:20:30"), "expects a date and time, not a text"},
        {"alert_status", qint64(5), "out of range"},
        {"name", std::monostate{}, "expects a text, not nothing"},
    };
    for (const auto& c : cases) {
        FakeCaptureSpec spec;
        try {
            spec.set_multiple_parameters({{QStringLiteral("description"), QStringLiteral("changed")},
                                          {QLatin1String(c.name), c.value}});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ParameterTypeError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.name))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
        }
        EXPECT_EQ(spec.description(), QString()) << c.name;
    }
}

TEST(SetMultipleParameters, SkipsNamesThatAreNoWritableProperty)
{
    FakeCaptureSpec spec(7);
    spec.set_multiple_parameters({
        {QStringLiteral("pellix_id"), qint64(9)},
        {QStringLiteral("data_count"), qint64(9)},
        {QStringLiteral("is_locked"), true},
        {QStringLiteral("Name"), QStringLiteral("B")},
        {QStringLiteral("name"), QStringLiteral("A")},
        {QStringLiteral("no_such_member"), QStringLiteral("x")},
    });
    EXPECT_EQ(spec.name(), QStringLiteral("A"));
    EXPECT_EQ(spec.pellix_id(), 7);
    EXPECT_FALSE(spec.is_locked());

    spec.set_multiple_parameters({});
    EXPECT_EQ(spec.name(), QStringLiteral("A"));
}

TEST(SetMultipleParameters, LastValueOfARepeatedNameCounts)
{
    FakeCaptureSpec spec;
    spec.set_multiple_parameters({{QStringLiteral("alert_type"), qint64(1)}, {QStringLiteral("alert_type"), qint64(3)}});
    EXPECT_EQ(spec.alert_type(), 3);
}

TEST(SetMultipleParameters, EachKindHasItsOwnTable)
{
    FakeDatabase database;
    database.set_multiple_parameters({{QStringLiteral("collector_units_types"), QList<qint64>{0, 0, 0, 0, 0, 0, 0}},
                                      {QStringLiteral("collector_zero_db_levels"), QList<double>{1, 2, 3, 4, 5, 6, 7}},
                                      {QStringLiteral("glid"), qint64(5)}});
    EXPECT_EQ(database.collector_units_types(), (CollectorUnitsTypes{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(database.collector_zero_db_levels(), (CollectorZeroDbLevels{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(database.glid(), 1u);
    EXPECT_THROW(database.set_multiple_parameters(
                     {{QStringLiteral("collector_units_types"), QList<qint64>{1, 0, 2, 1, 1, 1}}}),
                 ParameterTypeError);

    FakeRouteConnection step;
    step.set_multiple_parameters({{QStringLiteral("order_index"), qint64(2)}});
    EXPECT_EQ(step.order_index(), 2);
    step.set_multiple_parameters({{QStringLiteral("order_index"), std::monostate{}}});
    EXPECT_EQ(step.order_index(), std::nullopt);

    const ImageArray black{{image_height, image_width, image_channels},
                           QByteArray(image_height * image_width * image_channels, '\0')};
    FakeDiagram diagram;
    // "image" is what the controller hands to set_image; it is no property of a diagram.
    diagram.set_multiple_parameters({{QStringLiteral("image"), black}});
    EXPECT_EQ(diagram.image_array(), std::nullopt);
    diagram.set_multiple_parameters({{QStringLiteral("image_array"), black}});
    EXPECT_EQ(diagram.image_array(), black);

    FakeUnit unit;
    unit.set_multiple_parameters({{QStringLiteral("stationary_time"), qint64(100)}});
    EXPECT_EQ(unit.stationary_time(), 100);
}

TEST(ChangeRequests, ApplyOnlyTheMembersThatAreSet)
{
    FakeCaptureSpec spec;
    spec.set_alert_type(2);
    spec.apply(CaptureSpecChange{.name = QStringLiteral("S"), .min_valid_value = 1.5f});
    EXPECT_EQ(spec.name(), QStringLiteral("S"));
    EXPECT_EQ(spec.min_valid_value(), 1.5f);
    EXPECT_EQ(spec.alert_type(), 2);

    const PointChange change = PointChange::from_parameters(
        {{QStringLiteral("direction"), qint64(3)}, {QStringLiteral("pellix_id"), qint64(1)}});
    EXPECT_EQ(change.direction, 3);
    EXPECT_FALSE(change.name || change.channel_id || change.measure_type || change.custom_units);
}
