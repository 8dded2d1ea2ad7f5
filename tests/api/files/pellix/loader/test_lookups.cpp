/*
 * Checks how the handler walks from a database glid and a path of ids down to one entry, using a
 * folder of fixture records read by loaded(). A table compares the by-id lookups with the objects
 * reached by hand through the lists, then expects null for a glid that no database has. Further
 * tests settle which paths are too short, whether the parents set while loading agree with the
 * lookups, and that a lookup reads the lists as they are at the moment of the call. The last test
 * covers how one bit of the glid splits the databases into two groups.
 */
#include "loader_testing.h"

#include <functional>
#include <limits>

namespace tervalis::pellix::testing {
namespace {

using fixture::device_glid;
using fixture::header;
using fixture::project_glid;

using Lookup = std::function<std::shared_ptr<Entry>(const PellixHandler&, std::uint64_t, IdPath)>;

// Wraps a lookup of the handler, given as a member pointer at compile time, as a Lookup. The
// lookups return pointers to different entry types; the explicit return type turns each into a
// shared_ptr<Entry>, so that one table can hold them all.
template <auto member>
Lookup lookup()
{
    return [](const PellixHandler& handler, std::uint64_t glid, IdPath ids) -> std::shared_ptr<Entry> {
        return (handler.*member)(glid, ids);
    };
}

TEST(Lookups, FindTheEntryOfAPathOrNone)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    const auto device = handler->database_by_glid(device_glid);
    const auto project = handler->database_by_glid(project_glid);
    const auto compressor = device->normal_units[0];
    const auto bearing = compressor->points[0];
    const auto spectrum = bearing->capture_specs[1];
    const auto detached = device->dummy_unit->detached_data_info[0];
    const auto pump = project->normal_units[0];
    const auto& settings = device->global_settings[0];

    // Paths run downwards from the unit, or from the global settings, and are matched by id, not
    // by position: {1, 1, 9} finds fields[2] of the diagram. For detached data only the dummy
    // unit's id and the data info's own id count, so the 77 and 88 between them do no harm, while
    // the same id 5 on the normal path {1, 1, 2, 5} finds nothing.
    const struct {
        const char* what;
        Lookup find;
        std::uint64_t glid;
        Path ids;
        std::shared_ptr<Entry> expected;
    } cases[] = {
        {"global settings", lookup<&PellixHandler::global_settings_by_id>(), device_glid, {1}, settings},
        {"no global settings 2", lookup<&PellixHandler::global_settings_by_id>(), device_glid, {2}, nullptr},
        {"user settings", lookup<&PellixHandler::user_settings_by_id>(), device_glid, {1, 2}, settings->user_settings[1]},
        {"user settings below no global settings", lookup<&PellixHandler::user_settings_by_id>(), device_glid, {2, 1}, nullptr},
        {"unit", lookup<&PellixHandler::unit_by_id>(), device_glid, {1}, compressor},
        {"dummy unit", lookup<&PellixHandler::unit_by_id>(), device_glid, {dummy_unit_id}, device->dummy_unit},
        {"no dummy unit", lookup<&PellixHandler::unit_by_id>(), project_glid, {dummy_unit_id}, nullptr},
        {"point", lookup<&PellixHandler::point_by_id>(), device_glid, {1, 2}, compressor->points[1]},
        {"point below the dummy unit", lookup<&PellixHandler::point_by_id>(), device_glid, {dummy_unit_id, 4}, nullptr},
        {"point below no unit", lookup<&PellixHandler::point_by_id>(), device_glid, {7, 3}, nullptr},
        {"capture specification", lookup<&PellixHandler::spec_by_id>(), device_glid, {1, 1, 2}, spectrum},
        {"spec below the dummy unit", lookup<&PellixHandler::spec_by_id>(), device_glid, {dummy_unit_id, 1, 1}, nullptr},
        {"data info", lookup<&PellixHandler::data_info_by_id>(), device_glid, {1, 1, 2, 2}, spectrum->data_info[1]},
        {"detached data info", lookup<&PellixHandler::data_info_by_id>(), device_glid, {dummy_unit_id, 77, 88, 5}, detached},
        {"detached id on a normal path", lookup<&PellixHandler::data_info_by_id>(), device_glid, {1, 1, 2, 5}, nullptr},
        {"scalar data", lookup<&PellixHandler::scalar_data_by_id>(), device_glid, {1, 1, 2, 1, 1},
         spectrum->data_info[0]->scalar_data[0]},
        {"detached scalar data", lookup<&PellixHandler::scalar_data_by_id>(), device_glid, {dummy_unit_id, 0, 0, 5, 1},
         detached->scalar_data[0]},
        {"array data", lookup<&PellixHandler::array_data_by_id>(), device_glid, {1, 1, 2, 2, 1, 4},
         spectrum->data_info[1]->scalar_data[0]->array_data[3]},
        {"detached array data", lookup<&PellixHandler::array_data_by_id>(), device_glid, {dummy_unit_id, 0, 0, 5, 1, 2},
         detached->scalar_data[0]->array_data[1]},
        {"diagram", lookup<&PellixHandler::diagram_by_id>(), project_glid, {1, 1}, pump->diagrams[0]},
        {"diagram below the dummy unit", lookup<&PellixHandler::diagram_by_id>(), device_glid, {dummy_unit_id, 2}, nullptr},
        {"field", lookup<&PellixHandler::field_by_id>(), project_glid, {1, 1, 9}, pump->diagrams[0]->fields[2]},
        {"route", lookup<&PellixHandler::route_by_id>(), project_glid, {1, 1}, pump->routes[0]},
        {"route below the dummy unit", lookup<&PellixHandler::route_by_id>(), device_glid, {dummy_unit_id, 2}, nullptr},
        {"route link", lookup<&PellixHandler::route_link_by_id>(), project_glid, {1, 1, 3}, pump->routes[0]->links[2]},
        {"route link below no route", lookup<&PellixHandler::route_link_by_id>(), project_glid, {1, 2, 3}, nullptr},
    };
    // Two shared_ptrs are equal when they hold the same address, so a lookup that returned an
    // equal copy of the entry would fail here.
    for (const auto& c : cases)
        EXPECT_EQ(c.find(*handler, c.glid, c.ids), c.expected) << c.what;

    // No database: none whatever the path holds.
    const Path long_path{1, 1, 1, 1, 1, 1};
    // Six ids are enough for the deepest lookup, the one for array data, so no walk can fail for
    // want of an index and the null comes from the unknown glid alone.
    for (const auto& c : cases)
        EXPECT_EQ(c.find(*handler, 12345, long_path), nullptr) << c.what;
    // The unit lookup gives up on the unknown glid before it reads the first id, so the empty path
    // does not throw here; with a known glid it does.
    EXPECT_EQ(handler->unit_by_id(12345, Path{}), nullptr);
}

TEST(Lookups, APathMustHoldEveryIndexTheWalkReaches)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    const auto spectrum = handler->spec_by_id(device_glid, Path{1, 1, 2});
    ASSERT_NE(spectrum, nullptr);
    EXPECT_NE(handler->point_by_id(device_glid, Path{1, 1}), nullptr);

    // A record's own parent ids stop short of the array level.
    const auto array = spectrum->data_info[0]->scalar_data[0]->array_data[0];
    // The five parent ids lead from the unit to the scalar data. The sixth, the array's own, is
    // missing, and the walk throws when it comes to read it.
    EXPECT_THROW(handler->array_data_by_id(device_glid, array->parent_ids()), IdPathError);
    // The walk stops before the missing index when a level is missing or has nothing to search.
    EXPECT_EQ(handler->array_data_by_id(device_glid, Path{1, 1, 2, 1, 9}), nullptr);
    EXPECT_EQ(handler->array_data_by_id(device_glid, Path{1, 1, 1, 1, 1}), nullptr);
    EXPECT_THROW(handler->unit_by_id(device_glid, Path{}), IdPathError);
    // Unlike the unit lookup, this one reads the path before the missing database can end the
    // walk, so an empty path throws even for an unknown glid.
    EXPECT_THROW(handler->data_info_by_id(12345, Path{}), IdPathError);
}

// Looks up the parent of each linked entry again from the entry's glid and parent_ids(), and
// expects the very object that parent() holds. A file added to these checks needs the lookup of
// the level above its entries.
TEST(Lookups, LinkingAgreesWithTheLookupsOfEveryParent)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    const auto check = [&](const auto& file, const auto& find_parent) {
        int linked = 0;
        for (const auto& entry : file.entries()) {
            // An entry without a parent is passed over and does not fail the check, which is why
            // the linked ones are counted.
            if (!entry->parent())
                continue;
            ++linked;
            EXPECT_EQ(find_parent(*entry), entry->parent()) << file.file_name().toStdString() << " " << entry->id();
        }
        // Without this, a file that is empty or whose entries were all left unlinked would pass
        // with nothing compared.
        EXPECT_GT(linked, 0) << file.file_name().toStdString();
    };
    const auto by = [&](auto member) {
        // member is captured by value because it is a parameter of by and is gone once by returns;
        // handler outlives the lambda and can be held by reference. The return type widens what
        // each lookup finds to Node, so that it compares with parent().
        return [&, member](const Entry& e) -> std::shared_ptr<Node> { return ((*handler).*member)(e.glid(), e.parent_ids()); };
    };
    check(handler->spec_templates, by(&PellixHandler::user_settings_by_id));
    check(handler->points, by(&PellixHandler::unit_by_id));
    check(handler->balancing, by(&PellixHandler::unit_by_id));
    check(handler->diagrams, by(&PellixHandler::unit_by_id));
    check(handler->routes, by(&PellixHandler::unit_by_id));
    check(handler->capture_specs, by(&PellixHandler::point_by_id));
    check(handler->data_info, [&](const Entry& e) -> std::shared_ptr<Node> {
        // A data info has one of two kinds of parent. Detached ones hang directly on the dummy
        // unit, which unit_by_id finds from the first id; the others belong to the capture
        // specification that their unit, point and spec ids name.
        if (e.parent_ids()[0] == dummy_unit_id)
            return handler->unit_by_id(e.glid(), e.parent_ids());
        return handler->spec_by_id(e.glid(), e.parent_ids());
    });
    check(handler->scalar_data, by(&PellixHandler::data_info_by_id));
    check(handler->array_data, by(&PellixHandler::scalar_data_by_id));
    check(handler->fields, by(&PellixHandler::diagram_by_id));
    check(handler->spec_route_links, by(&PellixHandler::route_by_id));
}

// A change to a unit's list or to the list of databases must show in the very next lookup, so a
// lookup may not answer from an index built while loading.
TEST(Lookups, ListsAreReadAsTheyStand)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    const auto pump = handler->unit_by_id(project_glid, Path{1});
    // unit_by_id can return the dummy unit as well, so its result has to be cast before the points
    // of a normal unit can be reached.
    const auto unit = std::dynamic_pointer_cast<NormalUnitEntry>(pump);
    ASSERT_NE(unit, nullptr);

    point_struct record = default_point();
    record.header = header(project_glid, 40, {1});
    const auto added = handler->points.add_container(record);
    unit->points.append(added);
    EXPECT_EQ(handler->point_by_id(project_glid, Path{1, 40}), added);
    // Only the unit's list changes here. Nothing takes the record out of handler->points, so the
    // null that follows shows that the lookup goes through the unit and not through the file's
    // entries.
    unit->points.removeOne(added);
    EXPECT_EQ(handler->point_by_id(project_glid, Path{1, 40}), nullptr);

    // A database a caller adds is found too.
    handler->databases.append(std::make_shared<Database>(99, handler.get()));
    EXPECT_EQ(handler->database_by_glid(99), handler->databases.last());
}

// A clear top bit makes a database external and puts it in databases_device(); a set one puts it
// in databases_db().
TEST(Databases, AreToldApartByTheTopBitOfTheirGlid)
{
    constexpr std::uint64_t top = std::uint64_t(1) << 63;
    constexpr std::uint64_t all = std::numeric_limits<std::uint64_t>::max();
    // The values meet at the border: top - 1 has every bit but the highest set and is the largest
    // external glid, and top is the smallest that is not external.
    const struct {
        std::uint64_t glid;
        bool external;
    } cases[] = {{0, true}, {top - 1, true}, {top, false}, {all, false}, {fixture::project_glid, true}};

    Folder folder(std::nullopt);
    std::vector<unit_struct> units;
    for (const auto& c : cases) {
        unit_struct unit;
        unit.header = header(c.glid, 1, {});
        units.push_back(unit);
    }
    // Unit records alone are enough to make databases: five units, all with id 1 but each with its
    // own glid, give five databases.
    fixture::write_file(folder.path(), QStringLiteral("TRAINS.DAT"), fixture::file_of(units));
    const auto handler = loaded(folder.path());
    ASSERT_EQ(handler->databases.size(), qsizetype(std::size(cases)));

    // Filled in the order of the table, which the handler's lists must keep: device becomes 0, top
    // - 1, project_glid, and made_there becomes top, all.
    std::vector<std::uint64_t> device, made_there;
    for (const auto& c : cases) {
        EXPECT_EQ(handler->database_by_glid(c.glid)->is_external(), c.external) << c.glid;
        (c.external ? device : made_there).push_back(c.glid);
    }
    const auto glids = [](const QList<std::shared_ptr<Database>>& list) {
        std::vector<std::uint64_t> all;
        for (const auto& database : list)
            all.push_back(database->glid());
        return all;
    };
    EXPECT_EQ(glids(handler->databases_device()), device);
    EXPECT_EQ(glids(handler->databases_db()), made_there);

    // Built on the same folder but not loaded, so both lists must be empty although TRAINS.DAT is
    // there.
    PellixHandler empty(folder.path());
    EXPECT_TRUE(empty.databases_db().isEmpty());
    EXPECT_TRUE(empty.databases_device().isEmpty());
}

}  // namespace
}  // namespace tervalis::pellix::testing
