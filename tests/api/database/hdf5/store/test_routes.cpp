// Routes with their connections, and capture specification links: the two kinds whose identifiers are
// the smallest free positive number among their siblings.

#include "store_test.h"

#include "api/database/hdf5/creation.h"

#include <functional>
#include <numeric>

namespace tervalis::testing {
namespace {

using h5::Type;
using hdf5::Project;

// create_route hands out the base class; the tests need the stored one for its groups and
// attributes. The result is null if the route is of another class.
std::shared_ptr<hdf5::Route> as_route(const std::shared_ptr<BaseRoute>& route)
{
    return std::dynamic_pointer_cast<hdf5::Route>(route);
}

std::shared_ptr<hdf5::RouteConnection> as_connection(const std::shared_ptr<BaseRouteConnection>& connection)
{
    return std::dynamic_pointer_cast<hdf5::RouteConnection>(connection);
}

TEST(StoreRoutes, CreationWritesTheDefaultsAndLoadingKeepsTheListOrder)
{
    TemporaryProject fixture({1, 1, 1, 3});
    {
        auto& project = fixture.project();
        const auto unit = first_unit(project);
        const auto specs = first_point(project)->capture_specifications();
        const auto route = as_route(project.create_route(unit));
        EXPECT_EQ(group_name(*route), QStringLiteral("0"));
        EXPECT_EQ(stored_type(*route, "pellix_id"), Type::UINT16);
        // The group for the connections is made along with the route, empty. Loading needs it: a
        // route without it keeps the project from opening.
        EXPECT_EQ(route->h5_group().open_group("CONNECTIONS").member_count(), 0u);
        // The first route took 0, so the counter stands at 1.
        EXPECT_EQ(unit->get_value("route_index_counter")->to_int(), 1);
        // Connections in the order 2, 0, 1 of their order indices.
        for (int i = 0; i < 3; ++i)
            project.create_route_connection(route, specs[i], (i + 2) % 3);
        const auto connection = route->route_connections().first();
        // A connection is stored as a dataset, unlike its route, which is a group with members.
        EXPECT_TRUE(connection->h5_object().is_dataset());
        EXPECT_EQ(stored_type(*connection, "pellix_id"), Type::UINT16);
        EXPECT_EQ(stored_type(*connection, "order_index"), Type::UINT16);
        // The stored reference is followed to a path, which shows that it designates the
        // specification itself.
        EXPECT_EQ(project.h5_file().path_of(connection->get_value("spec_id")->to_reference()),
                  specs[0]->h5_object().path());
        // The description is outside ASCII, to show that text comes back unharmed from the file.
        project.create_route(unit, {.name = QStringLiteral("R"), .description = QStringLiteral("обход")});
    }
    auto& project = fixture.reopen();
    const auto unit = first_unit(project);
    ASSERT_EQ(unit->routes_count(), 2);
    const auto route = unit->routes().first();
    EXPECT_EQ(route->pellix_id(), 0);
    // A route made without a name or description reads as empty text after loading.
    EXPECT_EQ(route->name(), QString());
    EXPECT_EQ(route->description(), QString());
    EXPECT_EQ(route->parent().get(), unit.get());
    const auto connections = route->route_connections_list();
    ASSERT_EQ(connections.size(), 3);
    const auto specs = first_point(project)->capture_specifications();
    for (int i = 0; i < 3; ++i) {
        // Identifiers start at 1 and follow the order of creation, and so does the loaded list.
        // The order indices 2, 0, 1 are kept as values and do not sort it.
        EXPECT_EQ(connections[i]->pellix_id(), i + 1);
        EXPECT_EQ(connections[i]->order_index(), (i + 2) % 3);
        EXPECT_EQ(connections[i]->capture_specification().get(), specs[i].get());
        EXPECT_EQ(connections[i]->parent().get(), route.get());
    }
    const auto named = unit->routes().last();
    EXPECT_EQ(named->pellix_id(), 1);
    EXPECT_EQ(named->name(), QStringLiteral("R"));
    EXPECT_EQ(named->description(), QStringLiteral("обход"));
}

TEST(StoreRoutes, OrderIndexIsAbsentOrAnIntegerOfTheStoredWidth)
{
    // One change of the order index and what must hold after it. A failing step has to leave the
    // earlier value and its stored type in place.
    struct Step {
        // None removes the index.
        std::optional<int> set;
        std::optional<int> reads;
        // None when the attribute must be absent.
        std::optional<Type> stored;
        bool fails = false;
    };
    // The stored type depends on how the attribute came to be. Made with the connection it is
    // UINT16, and setting keeps that type, so 70000 and -1 are refused and 7 stays. Made by a
    // later set it is INT64, where 70000 fits. Removing the index drops the type too: after none,
    // setting 3 gives INT64 even where it was UINT16 before.
    const struct {
        const char* name;
        std::optional<int> created;
        std::vector<Step> steps;
    } cases[] = {
        {"created without",
         std::nullopt,
         {{std::nullopt, std::nullopt, std::nullopt},
          {3, 3, Type::INT64},
          {7, 7, Type::INT64},
          {70000, 70000, Type::INT64},
          {std::nullopt, std::nullopt, std::nullopt}}},
        {"created with one",
         2,
         {{7, 7, Type::UINT16},
          {70000, 7, Type::UINT16, true},
          {-1, 7, Type::UINT16, true},
          {std::nullopt, std::nullopt, std::nullopt},
          {3, 3, Type::INT64}}},
        {"created with 0", 0, {}},
    };
    TemporaryProject fixture({1, 1, 1, 1});
    auto& project = fixture.project();
    const auto route = project.create_route(first_unit(project));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto connection = as_connection(project.create_route_connection(route, first_spec(project), c.created));
        EXPECT_EQ(connection->order_index(), c.created);
        // Presence follows from whether an index was given, not from its value: a connection made
        // with 0 has the attribute.
        EXPECT_EQ(connection->h5_object().has_attribute("order_index"), c.created.has_value());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.set ? std::to_string(*step.set) : std::string("none"));
            if (step.fails)
                EXPECT_THROW(connection->set_order_index(step.set), h5::ValueError);
            else
                connection->set_order_index(step.set);
            EXPECT_EQ(connection->order_index(), step.reads);
            EXPECT_EQ(connection->h5_object().has_attribute("order_index"), step.stored.has_value());
            // Without the attribute there is no type to ask for.
            if (step.stored) {
                EXPECT_EQ(stored_type(*connection, "order_index"), step.stored);
            }
        }
    }
}

// A kind whose identifiers are the smallest positive number its siblings leave free.
struct FreeNumberKind {
    const char* name;
    // The point's capture specifications take these identifiers first.
    std::vector<int> spec_ids;
    // Makes one object of the kind for the given point, linked to the point's first capture
    // specification.
    std::function<std::shared_ptr<BaseObject>(Project&, const std::shared_ptr<hdf5::Point>&)> create;
    std::function<void(Project&, const std::shared_ptr<BaseObject>&)> destroy;
    std::function<int(const std::shared_ptr<BaseObject>&)> pellix_id;
};

TEST(StoreRoutes, ConnectionsAndLinksTakeTheSmallestFreePositiveIdentifier)
{
    // The two kinds differ in who their siblings are. Connections are counted within their route,
    // while links share the numbers with the specifications of their point.
    const auto connection_kind = [](std::vector<int> spec_ids) {
        return FreeNumberKind{
            "route connection", std::move(spec_ids),
            [](Project& p, const std::shared_ptr<hdf5::Point>& point) {
                const auto unit = point->unit();
                // The route is made on the first call and found again on later ones, so the
                // connections are siblings in one route.
                const auto route = unit->routes().isEmpty() ? p.create_route(unit) : unit->routes().first();
                return p.create_route_connection(route, point->capture_specifications().first());
            },
            [](Project& p, const std::shared_ptr<BaseObject>& o) {
                p.delete_route_connection(std::dynamic_pointer_cast<BaseRouteConnection>(o));
            },
            [](const std::shared_ptr<BaseObject>& o) {
                return std::dynamic_pointer_cast<BaseRouteConnection>(o)->pellix_id();
            }};
    };
    const auto link_kind = [](std::vector<int> spec_ids) {
        return FreeNumberKind{
            "specification link", std::move(spec_ids),
            [](Project& p, const std::shared_ptr<hdf5::Point>& point) -> std::shared_ptr<BaseObject> {
                return p.create_spec_link(point, point->capture_specifications().first());
            },
            [](Project& p, const std::shared_ptr<BaseObject>& o) {
                p.delete_spec_link(std::dynamic_pointer_cast<BaseSpecLink>(o));
            },
            [](const std::shared_ptr<BaseObject>& o) {
                return std::dynamic_pointer_cast<BaseSpecLink>(o)->pellix_id();
            }};
    };
    // Worked through for a link beside specifications 0 and 2: the first takes 1, the next passes
    // over 2 and takes 3, then 4. Deleting the second frees 3, which the next one takes. Beside 1,
    // 2 and 5 the links take 3, 4 and, past 5, 6. A specification with 0 stands in nobody's way,
    // as counting starts at 1.
    const struct {
        FreeNumberKind kind;
        // Identifiers of the first three, and of the next after the second one is deleted.
        std::vector<int> first;
        int after_deletion;
    } cases[] = {
        {connection_kind({0}), {1, 2, 3}, 2},
        {link_kind({0}), {1, 2, 3}, 2},
        {link_kind({0, 1, 2}), {3, 4, 5}, 4},
        {link_kind({0, 2}), {1, 3, 4}, 3},
        {link_kind({1, 2, 5}), {3, 4, 6}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) + " beside specifications " + std::to_string(c.kind.spec_ids.size()));
        // The point starts without specifications, so that the loop below can give them the
        // identifiers of the case.
        TemporaryProject fixture({1, 1, 1, 0});
        auto& project = fixture.project();
        const auto point = first_point(project);
        // Creation picks an identifier of its own, which is then overwritten. This has to be done
        // before the first link is made, because the links are numbered around these values.
        for (int id : c.kind.spec_ids)
            storage(project.create_capture_spec(point)).set_value("pellix_id", id);
        std::vector<std::shared_ptr<BaseObject>> made;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            made.push_back(c.kind.create(project, point));
            EXPECT_EQ(c.kind.pellix_id(made.back()), c.first[i]);
            // The group name counts positions from 0 and is independent of the identifier: the
            // first link beside 0, 1 and 2 has identifier 3 and the name "0".
            EXPECT_EQ(group_name(storage(made.back())), QString::number(i));
            EXPECT_EQ(stored_type(storage(made.back()), "pellix_id"), Type::UINT16);
        }
        // The second of three goes, leaving a gap in both the identifiers and the group names.
        c.kind.destroy(project, made[1]);
        const auto next = c.kind.create(project, point);
        EXPECT_EQ(c.kind.pellix_id(next), c.after_deletion);
        // The freed group name is used again, also when the others after it are still there.
        EXPECT_EQ(group_name(storage(next)), QStringLiteral("1"));
    }
}

TEST(StoreRoutes, TheSmallestFreeIdentifierStopsAtTheLastOneTheCollectorTakes)
{
    // The taken numbers may come unsorted, twice, as 0 or beyond the largest identifier. For {1,
    // 1, 2} the answer is 3, since a repeated 1 counts once; for {1, 3, 70000} it is 2, the first
    // gap.
    const struct {
        std::vector<int> taken;
        int free;
    } cases[] = {{{}, 1}, {{0}, 1}, {{2, 3}, 1}, {{3, 1, 2}, 4}, {{1, 1, 2}, 3}, {{1, 3, 70000}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(hdf5::detail::smallest_free_identifier(c.taken, "connection"), c.free);
    // Fills the list with 1 up to the largest identifier, so that no number is left.
    std::vector<int> all(hdf5::layout::max_pellix_id);
    std::iota(all.begin(), all.end(), 1);
    // With no number free the function throws, rather than returning one past the limit.
    EXPECT_THROW(hdf5::detail::smallest_free_identifier(all, "connection"), hdf5::StoreError);
    // Takes out the largest number, which is then the one gap and must still be given out.
    all.pop_back();
    EXPECT_EQ(hdf5::detail::smallest_free_identifier(all, "connection"), hdf5::layout::max_pellix_id);
}

TEST(StoreRoutes, DeletingARouteTakesItsConnections)
{
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive ? "recursive" : "not recursive");
        TemporaryProject fixture({1, 1, 1, 2});
        auto& project = fixture.project();
        const auto unit = first_unit(project);
        const auto route = as_route(project.create_route(unit));
        // A second route that is to survive. It holds identifier 1, which matters for the number
        // of the route made at the end.
        const auto kept = project.create_route(unit);
        for (const auto& spec : first_point(project)->capture_specifications())
            project.create_route_connection(route, spec);
        // Copied before the deletion, as the route's own list is empty afterwards.
        const auto connections = route->route_connections();
        // The connections go with the route whichever way the flag is set, since they are stored
        // inside its group.
        project.delete_route(route, recursive);
        EXPECT_TRUE(route->is_deleted());
        for (const auto& connection : connections)
            EXPECT_TRUE(connection->is_deleted());
        EXPECT_TRUE(route->route_connections_list().isEmpty());
        EXPECT_EQ(unit->routes_list(), QList<std::shared_ptr<BaseRoute>>{kept});
        EXPECT_FALSE(unit->h5_group().contains("ROUTES/0"));
        // A deleted route takes no new connection, and a connection that went with its route can't
        // be deleted a second time.
        EXPECT_THROW(project.create_route_connection(route, first_spec(project)), hdf5::StoreError);
        EXPECT_THROW(project.delete_route_connection(connections[0]), hdf5::StoreError);
        // The capture specifications stay; the group name is taken again, the identifier is not.
        EXPECT_EQ(first_point(project)->capture_specifications_count(), 2);
        const auto next = project.create_route(unit);
        EXPECT_EQ(group_name(storage(next)), QStringLiteral("0"));
        // Identifiers 0 and 1 were handed out before, so the next is 2 although 0 is free again.
        // Routes go by a counter, unlike their connections, which fill gaps.
        EXPECT_EQ(next->pellix_id(), 2);
        // The kept route and the one made last.
        EXPECT_EQ(first_unit(fixture.reopen())->routes_count(), 2);
    }
}

// Connections deleted among others that stay open: the others keep their datasets and paths,
// new ones take the freed names, and a later deletion takes exactly the connection it names.
TEST(StoreRoutes, DeletedConnectionsLeaveTheOthersTheirDatasets)
{
    TemporaryProject fixture({1, 1, 1, 6});
    QStringList expected;
    {
        auto& project = fixture.project();
        const auto specs = first_point(project)->capture_specifications();
        const auto route = as_route(project.create_route(first_unit(project)));
        // Specification, order index and group name are all i at first, which makes it easy to see
        // which connection is which later on.
        for (int i = 0; i < 6; ++i)
            project.create_route_connection(route, specs[i], i);
        // Holds the six original connections, so that they can still be named by their old
        // positions after the list has changed.
        const auto first = route->route_connections();
        project.delete_route_connection(first[0]);
        project.delete_route_connection(first[3]);
        // The two new connections fill the freed names "0" and "3" but join the end of the open
        // list, at positions 4 and 5.
        project.create_route_connection(route, specs[0], 6);
        project.create_route_connection(route, specs[3], 7);
        const h5::Group connections = route->h5_group().open_group("CONNECTIONS");
        for (const auto& connection : route->route_connections()) {
            const std::string path = connection->h5_object().path();
            // Compares the object the connection holds with the one found under the last part of
            // its path. They would differ if a handle had stayed on a dataset whose name now
            // belongs to another connection.
            EXPECT_EQ(connection->h5_object().identity(),
                      connections.open(QString::fromStdString(path).section(QLatin1Char('/'), -1)).identity());
            // The reference stored in the dataset must lead to the specification that the tree
            // shows for the connection.
            EXPECT_EQ(project.h5_file().path_of(connection->get_value("spec_id")->to_reference()),
                      storage(connection->capture_specification()).h5_object().path());
        }
        EXPECT_EQ(group_name(*route->route_connections()[4]), QStringLiteral("0"));
        EXPECT_EQ(group_name(*route->route_connections()[5]), QStringLiteral("3"));
        // The new connection at "3", then the old one at "4".
        project.delete_route_connection(route->route_connections()[5]);
        // The position in the old list still equals the group name here, so this takes the dataset
        // "4", next to the one just removed.
        project.delete_route_connection(first[4]);
        // Name and order index together tell the connections apart. Left are those with the
        // indices 1, 2 and 5 and the new one with 6.
        for (const auto& connection : route->route_connections())
            expected.append(connection->capture_specification()->name() + QLatin1Char('=') +
                            QString::number(*connection->order_index()));
        EXPECT_EQ(connections.member_count(), 4u);
    }
    QStringList loaded;
    for (const auto& connection : first_unit(fixture.reopen())->routes().first()->route_connections())
        loaded.append(connection->capture_specification()->name() + QLatin1Char('=') +
                      QString::number(*connection->order_index()));
    // Both lists are sorted because their order may differ: the connection with index 6 is last in
    // the open tree, yet its group name is "0". What counts is that the same four are there.
    loaded.sort();
    expected.sort();
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(expected.size(), 4);
}

TEST(StoreRoutes, DeletingASpecificationTakesItsConnectionsInEveryRoute)
{
    TemporaryProject fixture({1, 1, 2, 1});
    {
        auto& project = fixture.project();
        const auto unit = first_unit(project);
        const auto deleted = unit->points()[0]->capture_specifications().first();
        const auto kept = unit->points()[1]->capture_specifications().first();
        QList<std::shared_ptr<BaseRouteConnection>> linking;
        for (int r = 0; r < 2; ++r) {
            const auto route = project.create_route(unit);
            // Identifiers within a route follow the calls: this connection gets 1, the one to the
            // kept specification 2 and the last 3.
            linking.append(project.create_route_connection(route, deleted, 0));
            project.create_route_connection(route, kept, 1);
            // Two connections to one capture specification are two connections.
            linking.append(project.create_route_connection(route, deleted, 2));
        }
        // The deletion has to reach both routes and, in each, both connections to the
        // specification, not just the first one found.
        project.delete_capture_spec(deleted);
        for (const auto& connection : linking)
            EXPECT_TRUE(as_connection(connection)->is_deleted());
        // A connection keeps the capture specification it was given, also a deleted one.
        EXPECT_EQ(linking.first()->capture_specification().get(), deleted.get());
    }
    auto& project = fixture.reopen();
    const auto unit = first_unit(project);
    const auto kept = unit->points()[1]->capture_specifications().first();
    for (const auto& route : unit->routes()) {
        ASSERT_EQ(route->route_connections_count(), 1);
        EXPECT_EQ(route->route_connections().first()->capture_specification().get(), kept.get());
        // The remaining connection keeps its 2 and is not numbered anew, although 1 is free.
        EXPECT_EQ(route->route_connections().first()->pellix_id(), 2);
    }
}

TEST(StoreSpecLinks, TheSpecificationNamesALinkThatStandsForIt)
{
    TemporaryProject fixture({1, 1, 3, 1});
    auto& project = fixture.project();
    const auto points = first_unit(project)->points();
    const auto spec = points[0]->capture_specifications().first();
    // A link may stand in the same point as the specification it designates.
    const auto own_point = project.create_spec_link(points[0], spec);
    const auto older = project.create_spec_link(points[1], spec);
    const auto newer = project.create_spec_link(points[2], spec);
    EXPECT_EQ(own_point->parent().get(), points[0].get());
    EXPECT_EQ(newer->linked_spec().get(), spec.get());
    EXPECT_EQ(newer->parent().get(), points[2].get());
    // Three links designate the specification now, and it names the one made last.
    EXPECT_EQ(spec->spec_link().get(), newer.get());
    // Nothing else of the point or the capture specification changes.
    EXPECT_EQ(points[1]->get_value("spec_index_counter")->to_int(), 1);
    EXPECT_EQ(points[1]->capture_specifications_count(), 1);

    // Deleting a link the capture specification does not name leaves its link alone; deleting the one
    // it names makes it name a link that is left.
    project.delete_spec_link(older, false);
    // The older link went without effect on the name, because the specification was naming the
    // newer one.
    EXPECT_EQ(spec->spec_link().get(), newer.get());
    EXPECT_TRUE(older->is_deleted());
    EXPECT_TRUE(points[1]->spec_links().isEmpty());
    EXPECT_FALSE(points[1]->h5_group().contains("SPEC_LINKS/0"));
    project.delete_spec_link(newer);
    // With the other two deleted, the link in the specification's own point is the one left to
    // name.
    EXPECT_EQ(spec->spec_link().get(), own_point.get());
    EXPECT_THROW(project.delete_spec_link(newer), hdf5::StoreError);

    // A link that leaves with its holder point leaves no stale name behind.
    const auto second = points[1]->capture_specifications().first();
    project.create_spec_link(points[2], second);
    // The point holds a link to a specification of another point. That link goes with its holder,
    // and the specification, which has no other, must name none.
    project.delete_point(points[2]);
    EXPECT_EQ(second->spec_link(), nullptr);

    const auto link = project.create_spec_link(points[0], second);
    // The point holds the link "0" with identifier 1 and a specification with 0, so the new link
    // gets the name "1" and the identifier 2.
    EXPECT_EQ(group_name(*link), QStringLiteral("1"));
    EXPECT_EQ(link->pellix_id(), 2);
    auto& reopened = fixture.reopen();
    const auto loaded = first_unit(reopened)->points();
    // The third point was deleted above, so its link can't come back on loading.
    ASSERT_EQ(loaded.size(), 2);
    const auto links = loaded[0]->spec_links();
    ASSERT_EQ(links.size(), 2);
    // After loading, both specifications name the links that were left in the first point, each
    // its own.
    EXPECT_EQ(loaded[0]->capture_specifications().first()->spec_link().get(), links[0].get());
    EXPECT_EQ(loaded[1]->capture_specifications().first()->spec_link().get(), links[1].get());
    EXPECT_EQ(links[1]->pellix_id(), 2);
}

TEST(StoreUnitChildren, RefusedCreationsWriteNothing)
{
    // Two sorts of refusal are covered: numbers outside the range of the stored position, and
    // partners that belong to another unit or project.
    const struct {
        const char* name;
        std::function<void(Project&)> create;
    } cases[] = {
        {"field at column 70000",
         [](Project& p) {
             p.create_field(first_unit(p)->diagrams_list().first(), first_point(p), {.point_x = 70000});
         }},
        {"field at row -1",
         [](Project& p) { p.create_field(first_unit(p)->diagrams_list().first(), first_point(p), {.field_y = -1}); }},
        {"field of a point of another unit",
         [](Project& p) {
             // The diagram is in the first unit and the point in the second, while a field needs
             // both from the same unit.
             p.create_field(first_unit(p)->diagrams_list().first(), first_database(p)->units()[1]->points().first());
         }},
        {"connection at position 70000",
         [](Project& p) { p.create_route_connection(first_unit(p)->routes_list().first(), first_spec(p), 70000); }},
        {"connection at position -1",
         [](Project& p) { p.create_route_connection(first_unit(p)->routes_list().first(), first_spec(p), -1); }},
        {"connection to a capture specification of another unit",
         [](Project& p) {
             const auto other = first_database(p)->units()[1]->points().first()->capture_specifications().first();
             p.create_route_connection(first_unit(p)->routes_list().first(), other);
         }},
        {"link to a capture specification of another unit",
         [](Project& p) {
             const auto other = first_database(p)->units()[1]->points().first()->capture_specifications().first();
             p.create_spec_link(first_point(p), other);
         }},
        {"field on a diagram of another project",
         [](Project& p) {
             // A second project under its own file name, open beside the fixture's. It lives until
             // the call is left, also when the exception passes through.
             TemporaryProject other({1, 1, 1, 0}, QStringLiteral("other.tvp"));
             p.create_field(other.project().create_diagram(first_unit(other.project())), first_point(p));
         }},
    };
    // Two units, because several cases need an object from a unit other than the first.
    TemporaryProject fixture({1, 2, 1, 1});
    // The cases look for the first diagram and the first route of the first unit, so both must
    // exist before the snapshots are taken.
    fixture.project().create_diagram(first_unit(fixture.project()));
    fixture.project().create_route(first_unit(fixture.project()));
    // One project serves the whole table. This works because a refused creation leaves nothing
    // behind that could affect the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& project = fixture.project();
        // Taken anew for each case, so a difference is reported under the case that caused it.
        const Snapshot before = snapshot(project);
        EXPECT_THROW(c.create(project), hdf5::StoreError);
        EXPECT_EQ(snapshot(project), before);
        const auto unit = first_unit(project);
        // The lists of the open tree are checked as well, since an object could have been added to
        // its parent before the creation was refused.
        EXPECT_EQ(unit->diagrams().first()->fields_count(), 0);
        EXPECT_EQ(unit->routes().first()->route_connections_count(), 0);
        EXPECT_TRUE(first_point(project)->spec_links().isEmpty());
    }
}

}  // namespace
}  // namespace tervalis::testing
