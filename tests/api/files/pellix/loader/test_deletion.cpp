/*
 * Deletes entries from a loaded handler and checks what goes with them, what stays and which links
 * are cleared. Each test loads its own folder and takes shared pointers to entries before
 * deleting, so that detached entries can still be examined afterwards. Record totals taken before
 * the deletion, less the expected losses, are compared with the totals after it. Deletions act on
 * the loaded entries, and the last test saves and loads again to check the files too.
 */
#include "loader_testing.h"

namespace tervalis::pellix::testing {
namespace {

using fixture::device_glid;
using fixture::project_glid;

struct Counts {
    qsizetype units, points, specs, data, scalars, arrays, diagrams, fields, routes, links, settings, users;
    friend bool operator==(const Counts&, const Counts&) = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c)
{
    return os << c.units << " units, " << c.points << " points, " << c.specs << " specs, " << c.data << " data, "
              << c.scalars << " scalars, " << c.arrays << " arrays, " << c.diagrams << " diagrams, " << c.fields
              << " fields, " << c.routes << " routes, " << c.links << " links, " << c.settings << " settings, "
              << c.users << " users";
}

// The initializers are matched to the fields of Counts by position, and all share one type, so a
// swapped pair would compile and miscount. Balancing records are not counted here.
Counts counts(const PellixHandler& h)
{
    return {h.units.entries().size(),       h.points.entries().size(),      h.capture_specs.entries().size(),
            h.data_info.entries().size(),   h.scalar_data.entries().size(), h.array_data.entries().size(),
            h.diagrams.entries().size(),    h.fields.entries().size(),      h.routes.entries().size(),
            h.spec_route_links.entries().size(), h.global_settings.entries().size(),
            h.user_settings.entries().size()};
}

TEST(Deletion, APointGoesWithEverythingBelowIt)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    const Counts before = counts(*handler);
    const auto unit = std::static_pointer_cast<NormalUnitEntry>(handler->unit_by_id(device_glid, Path{1}));
    const auto point = unit->points[0];
    // Held from before the deletion so that the later lookup can be compared by pointer: the
    // sibling's specification must be the same entry, not an equal one made anew.
    const auto kept_spec = unit->points[1]->capture_specs[0];
    // A copy of the list, from which the arrays below the point are taken out one by one. What
    // remains is the expected result in its original order, which a comparison of counts could not
    // show.
    QList<std::shared_ptr<ArrayDataEntry>> left = handler->array_data.entries();
    for (const auto& spec : point->capture_specs) {
        for (const auto& info : spec->data_info) {
            for (const auto& scalar : info->scalar_data) {
                for (const auto& array : scalar->array_data)
                    left.removeOne(array);
            }
        }
    }

    handler->delete_point(point);
    // Three capture specifications with four measurements, three scalar and eight array records.
    Counts expected = before;
    expected.points -= 1, expected.specs -= 3, expected.data -= 4, expected.scalars -= 3, expected.arrays -= 8;
    EXPECT_EQ(counts(*handler), expected);
    // The remaining point keeps its id 2 and is not renumbered, so paths to it stay valid.
    EXPECT_EQ(ids_of(unit->points), (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(handler->point_by_id(device_glid, Path{1, 1}), nullptr);
    EXPECT_EQ(handler->spec_by_id(device_glid, Path{1, 2, 1}), kept_spec);

    // The records left keep their order.
    EXPECT_EQ(handler->array_data.entries(), left);

    // A second time nothing is left to remove.
    handler->delete_point(point);
    EXPECT_EQ(counts(*handler), expected);
}

TEST(Deletion, LinksAcrossTheTreeAreUndone)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    // The cast is unchecked: the path must name a normal unit, or using the result is undefined.
    const auto pump = std::static_pointer_cast<NormalUnitEntry>(handler->unit_by_id(project_glid, Path{1}));
    const auto route = pump->routes[0];
    const auto diagram = pump->diagrams[0];
    const auto point = pump->points[0];
    const auto field = diagram->fields[0];
    const auto link = route->links[0];
    // Read before the deletion, because the link no longer leads to its specification afterwards.
    const auto spec = link->spec_link();

    handler->delete_route_connection(link);
    EXPECT_TRUE(spec->route_links.isEmpty());
    EXPECT_EQ(link->spec_link(), nullptr);
    EXPECT_EQ(ids_of(route->links), (std::vector<std::uint16_t>{2, 3, 4}));

    handler->delete_point(point);
    EXPECT_EQ(field->point_link(), nullptr);
    // With link 1 gone, index 0 is now the link with id 2.
    EXPECT_EQ(route->links[0]->spec_link(), nullptr);  // it named the point's second capture specification
    // The field and the route link stay: only what lies below a deleted entry goes.
    EXPECT_EQ(diagram->fields.size(), 3);
    EXPECT_EQ(route->links.size(), 3);

    handler->delete_diagram(diagram);
    handler->delete_route(route);
    // Deleting a route again is accepted and changes nothing, whereas a database deleted twice
    // throws.
    handler->delete_route(route);
    EXPECT_TRUE(pump->diagrams.isEmpty());
    EXPECT_TRUE(pump->routes.isEmpty());
    EXPECT_EQ(handler->fields.entries().size(), 0);
    EXPECT_EQ(handler->spec_route_links.entries().size(), 0);
}

TEST(Deletion, ADatabaseGoesButItsSettingsStay)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    const Counts before = counts(*handler);
    const auto device = handler->database_by_glid(device_glid);

    handler->delete_database(device);
    EXPECT_EQ(handler->database_by_glid(device_glid), nullptr);
    EXPECT_EQ(handler->databases.size(), 1);
    // Its linked units, points, specs, measurements, the dummy unit and its measurement go;
    // unlinked records, settings and the balancing records stay.
    Counts expected = before;
    // Point 1 alone accounts for 3 specs, 4 measurements, 3 scalars and 8 arrays, as in the first
    // test. Point 2 brings the fourth spec, and the rest of the database one more measurement, one
    // scalar and 2 arrays.
    expected.units -= 2, expected.points -= 2, expected.specs -= 4, expected.data -= 5, expected.scalars -= 4,
        expected.arrays -= 10;
    EXPECT_EQ(counts(*handler), expected);
    EXPECT_EQ(device->dummy_unit, nullptr);
    EXPECT_TRUE(device->normal_units.isEmpty());
    EXPECT_EQ(device->global_settings.size(), 1);
    EXPECT_EQ(handler->balancing.entries().size(), 2);

    EXPECT_THROW(handler->delete_database(device), Error);
    // The refused call must leave the records as they were, not fail halfway through.
    EXPECT_EQ(counts(*handler), expected);

    // Saved, the files hold what is left.
    handler->save_files(handler->files());
    // A second handler reads the folder afresh, so these counts come from the saved files and not
    // from entries still in memory.
    const auto again = loaded(folder.path());
    EXPECT_EQ(counts(*again), expected);
    ASSERT_NE(again->database_by_glid(device_glid), nullptr);  // made again by its settings
    EXPECT_TRUE(again->database_by_glid(device_glid)->normal_units.isEmpty());
}

}  // namespace
}  // namespace tervalis::pellix::testing
