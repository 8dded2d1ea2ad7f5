#include <gtest/gtest.h>

#include "fakes.h"
#include "support/testing.h"

#include <functional>

using namespace tervalis;
using tervalis::testing::FakeCaptureSpec;
using tervalis::testing::FakeDatabase;
using tervalis::testing::FakeDiagram;
using tervalis::testing::FakePoint;
using tervalis::testing::FakeUnit;

TEST(Lookups, GiveTheFirstChildWithTheIdentifierInListOrder)
{
    FakeUnit unit;
    const auto first = std::make_shared<FakePoint>(4);
    const auto second = std::make_shared<FakePoint>(4);
    unit.points = {std::make_shared<FakePoint>(1), first, second};
    EXPECT_EQ(unit.point_by_pellix_id(4), first);
    EXPECT_EQ(unit.point_by_pellix_id(2), nullptr);
    EXPECT_EQ(unit.points_count(), 3);
    EXPECT_EQ(unit.routes_count(), 0);
    EXPECT_EQ(unit.balancing_count(), 0);

    FakeDatabase database;
    EXPECT_EQ(database.unit_by_pellix_id(0), nullptr);
    const auto unit_b = std::make_shared<FakeUnit>(3);
    database.units = {std::make_shared<FakeUnit>(2), unit_b};
    EXPECT_EQ(database.unit_by_pellix_id(3), unit_b);

    FakePoint point;
    EXPECT_EQ(point.capture_specifications_count(), 0);
    EXPECT_EQ(point.spec_by_pellix_id(0), nullptr);
    const auto spec = std::make_shared<FakeCaptureSpec>(0);
    point.specs = {spec};
    EXPECT_EQ(point.spec_by_pellix_id(0), spec);
}

TEST(StaticChecks, AcceptValuesFromZeroToBelowTheBound)
{
    const struct {
        const char* check;
        std::function<void(int)> run;
        int bound;
        const char* message;
    } cases[] = {
        {"point_x_check", BaseField::point_x_check, 496, "Wrong image coordinate"},
        {"point_y_check", BaseField::point_y_check, 377, "Wrong image coordinate"},
        {"field_x_check", BaseField::field_x_check, 496, "Wrong image coordinate"},
        {"field_y_check", BaseField::field_y_check, 377, "Wrong image coordinate"},
        {"check_channel_id", BasePoint::check_channel_id, 3, "Wrong channel id"},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(c.run(0)) << c.check;
        EXPECT_NO_THROW(c.run(c.bound - 1)) << c.check;
        for (int refused : {-1, c.bound}) {
            try {
                c.run(refused);
                ADD_FAILURE() << c.check << " accepts " << refused;
            } catch (const ValueCheckError& e) {
                EXPECT_EQ(e.message(), QLatin1String(c.message)) << c.check;
            }
        }
    }
}

TEST(StaticChecks, ImageArrayMustHaveTheDiagramShape)
{
    auto array = [](QList<qsizetype> shape) {
        qsizetype size = 1;
        for (qsizetype length : shape)
            size *= length;
        return ImageArray{shape, QByteArray(size, '\0')};
    };
    EXPECT_NO_THROW(BaseDiagram::image_array_check(array({377, 496, 3})));
    for (const QList<qsizetype>& shape : {QList<qsizetype>{496, 377, 3}, {377, 496, 4}, {377, 496}})
        EXPECT_THROW(BaseDiagram::image_array_check(array(shape)), ValueCheckError) << shape.size();

    FakeDiagram diagram;
    EXPECT_EQ(diagram.fields_count(), 0);
}

TEST(Reliability, UsesTheSpecificationsEnabledLimits)
{
    FakeCaptureSpec spec;
    spec.set_min_valid_value(2.0f);
    spec.set_min_valid_enabled(true);
    spec.set_max_valid_value(8.0f);
    EXPECT_FALSE(is_reliable(spec, 1.9));
    EXPECT_TRUE(is_reliable(spec, 2.0));
    EXPECT_TRUE(is_reliable(spec, 100.0));
    spec.set_max_valid_enabled(true);
    EXPECT_FALSE(is_reliable(spec, 100.0));
}
