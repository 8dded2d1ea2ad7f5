/*
 * Checks entries by themselves, with no files read: tables that put names to numbers, header
 * fields read and set through entries, the order of children() and the weak hold on a parent. The
 * tests change the record through container() or set_value() and then ask the entry again, so an
 * answer cached from an earlier call would show up as a failure. Tree tests build their small
 * trees by hand, appending shared entries to the public lists.
 */
#include "loader_testing.h"

namespace tervalis::pellix::testing {
namespace {

TEST(Entries, StatusInfoFollowsTheStatusTable)
{
    PointEntry point;
    // Runs through all values a byte can hold. Codes 0 to 13 and 255 are in the table; 14 to 254
    // must give an empty optional, not the text of a neighbour.
    for (int code = 0; code <= 255; ++code) {
        point.container().header.status = std::uint8_t(code);
        EXPECT_EQ(point.status_number(), code);
        const std::optional<description::StatusInfo> info = point.status_info();
        EXPECT_EQ(info.has_value(), code <= 13 || code == 255) << code;
    }
    point.container().header.status = 2;
    EXPECT_EQ(point.status_info()->key, "DATA_NORMAL");
    point.container().header.status = 255;
    EXPECT_EQ(point.status_info()->key, "NONE");
}

TEST(Entries, ModeNameFollowsTheModeTable)
{
    CaptureSpecEntry spec;
    // Mode 5 is the first past the table: mode_number() still returns it as stored, while
    // mode_name() is empty.
    for (int mode = 0; mode <= 5; ++mode) {
        spec.container().capt.mode = std::uint8_t(mode);
        EXPECT_EQ(spec.mode_number(), mode);
        EXPECT_EQ(spec.mode_name().has_value(), mode <= 4) << mode;
    }
    spec.container().capt.mode = 0;
    EXPECT_EQ(spec.mode_name(), description::measure_mods_names().at(0));
}

TEST(Entries, HeaderPropertiesReadTheRecordAtEveryCall)
{
    DataInfoEntry info(data_info_struct{});
    info.set_value("header.id", Value(7));
    info.set_value("header.parentid", Value(Value::List{1, 2, 3, 4, 5}));
    // The top bit is set, so a glid passed through a signed 64-bit integer on its way to value()
    // would not compare equal below.
    info.container().header.glid = 0x8000'0000'0000'0001;
    EXPECT_EQ(info.id(), 7);
    EXPECT_EQ(info.parent_ids(), (std::array<std::uint16_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(info.glid(), 0x8000'0000'0000'0001u);
    EXPECT_EQ(info.value("header.glid"), Value(std::uint64_t(0x8000'0000'0000'0001)));

    info.container().header.recorded = false;
    EXPECT_FALSE(info.recorded());
    info.container().header.timestamp = std::nullopt;
    EXPECT_EQ(info.datetime(), std::nullopt);
    // A time stamp has three forms here: absent, time of day only, and with a date. This one is
    // present but has no date, so callers have to ask has_date() as well as test the optional.
    info.container().header.timestamp = DateTime::time_of_day(QTime(8, 30, 0));
    EXPECT_FALSE(info.datetime()->has_date());

    EXPECT_EQ(info.keys().front(), "header");
    EXPECT_EQ(info.items().front().first, "header");
    EXPECT_THROW(info.set_value("header.nothing", Value(1)), UnknownFieldError);
    // The id is 16 bits wide, so 65536 is one too many. The failed call must leave the record as
    // it was: the id is still 7 afterwards.
    EXPECT_THROW(info.set_value("header.id", Value(65536)), EncodeError);
    EXPECT_EQ(info.id(), 7);
}

TEST(Entries, ChildrenListTheTreeBelowInOrder)
{
    const auto unit = std::make_shared<NormalUnitEntry>();
    EXPECT_TRUE(unit->children().isEmpty());
    EXPECT_EQ(unit->parent(), nullptr);

    // Returns the entry it was given, so an id can be set inside the append() call.
    const auto with = [](auto entry, std::uint16_t id) {
        entry->container().header.id = id;
        return entry;
    };
    // Ids follow the order in which children() joins the lists: balancing, points, diagrams,
    // routes. Moving a list in that order would change the expected 1 to 5.
    unit->balancing_list.append(with(std::make_shared<BalancingEntry>(), 1));
    unit->points.append(with(std::make_shared<PointEntry>(), 2));
    unit->points.append(with(std::make_shared<PointEntry>(), 3));
    unit->diagrams.append(with(std::make_shared<DiagramEntry>(), 4));
    unit->routes.append(with(std::make_shared<RouteEntry>(), 5));
    EXPECT_EQ(ids_of(unit->children()), (std::vector<std::uint16_t>{1, 2, 3, 4, 5}));

    // Links across the tree are no children.
    const auto point = unit->points.first();
    point->capture_specs.append(with(std::make_shared<CaptureSpecEntry>(), 6));
    point->fields.append(with(std::make_shared<FieldEntry>(), 2));
    point->fields.first()->set_point_link(point);
    EXPECT_EQ(ids_of(point->children()), (std::vector<std::uint16_t>{6}));
    EXPECT_TRUE(point->fields.first()->children().isEmpty());

    const auto spec = point->capture_specs.first();
    spec->route_links.append(std::make_shared<SpecRouteLinkEntry>());
    spec->data_info.append(with(std::make_shared<NormalInfoEntry>(), 8));
    EXPECT_EQ(ids_of(spec->children()), (std::vector<std::uint16_t>{8}));

    DummyUnitEntry dummy;
    // A dummy unit's balancing entries are not among its children; its detached measurements are.
    dummy.balancing_list.append(std::make_shared<BalancingEntry>());
    EXPECT_TRUE(dummy.children().isEmpty());
    dummy.detached_data_info.append(with(std::make_shared<DetachedInfoEntry>(), 9));
    EXPECT_EQ(ids_of(dummy.children()), (std::vector<std::uint16_t>{9}));

    BalancingEntry balancing;
    EXPECT_EQ(balancing.points.size(), 4u);
    for (const auto& slot : balancing.points)
        EXPECT_EQ(slot.lock(), nullptr);
    EXPECT_TRUE(ArrayDataEntry().children().isEmpty());
}

TEST(Entries, ParentIsHeldWeakly)
{
    const auto spec = std::make_shared<CaptureSpecEntry>();
    auto point = std::make_shared<PointEntry>();
    spec->set_parent(point);
    EXPECT_EQ(spec->parent_as<PointEntry>(), point);
    EXPECT_EQ(spec->parent_as<NormalUnitEntry>(), nullptr);
    // Drops the last strong reference. Were the parent held strongly, entry and parent would keep
    // each other alive.
    point.reset();
    EXPECT_EQ(spec->parent(), nullptr);
}

}  // namespace
}  // namespace tervalis::pellix::testing
