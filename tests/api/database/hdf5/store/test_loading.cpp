// Opening a project file: the tree, its capture specification links and the groups it needs.

#include "store_test.h"

#include "support/logcapture.h"

namespace tervalis::testing {
namespace {

using h5::Type;

// Adds a capture specification link to the point's "SPEC_LINKS", designating `ref` when given.
void add_link(hdf5::Point& point, int pellix_id, std::optional<h5::Reference> ref)
{
    // Goes straight to the file rather than through create_spec_link, because the project refuses
    // to make some of the links the tests need, such as one into another unit. No tree object is
    // made here, so the link shows in the tree only after the fixture has reopened the file.
    h5::Group links = point.h5_group().open_group("SPEC_LINKS");
    // The member count serves as the next name: "0" in an empty group, then "1". This holds as
    // long as no member has been removed; with "0" gone and "1" left, the count would give the
    // taken name "1".
    h5::Group link = links.create_group(std::to_string(links.member_count()));
    link.create_attribute("pellix_id", Type::UINT16, pellix_id);
    // A link without the attribute and a link with an empty reference are two different inputs for
    // the loader, and the cases below use both.
    if (ref)
        link.create_attribute("linked_spec_id", Type::REFERENCE, *ref);
}

TEST(StoreLoading, LinksJoinTheCaptureSpecificationsTheyDesignate)
{
    // The numbers count databases, units in each database, points in each unit and capture
    // specifications in each point: here one unit with three points of one specification each.
    TemporaryProject fixture({1, 1, 3, 1});
    {
        const auto points = first_unit(fixture.project())->points();
        const h5::Reference first = points[0]->capture_specifications().first()->h5_object().reference();
        const h5::Reference second = points[1]->capture_specifications().first()->h5_object().reference();
        // This link points back to an earlier point, the next one ahead to a later point. A loader
        // that resolved a link while still reading its own point would not yet have the
        // specification the second one designates.
        add_link(*points[1], 1, first);
        // Two links designate the second point's capture specification: the one loaded last stays.
        add_link(*points[0], 1, second);
        add_link(*points[2], 1, second);
    }
    auto& project = fixture.reopen();
    const auto points = first_unit(project)->points();
    const auto first = points[0]->capture_specifications().first();
    const auto second = points[1]->capture_specifications().first();
    const auto third = points[2]->capture_specifications().first();

    // An assertion that stops the test, since first() on an empty list is not allowed.
    ASSERT_EQ(points[1]->spec_links().size(), 1);
    const auto link = points[1]->spec_links().first();
    EXPECT_EQ(link->linked_spec().get(), first.get());
    EXPECT_EQ(link->parent().get(), points[1].get());
    EXPECT_EQ(link->pellix_id(), 1);
    EXPECT_EQ(first->spec_link().get(), link.get());
    // Points are loaded in list order, so the link of point 2 comes after that of point 0 and
    // takes its place as the one the specification names.
    EXPECT_EQ(second->spec_link().get(), points[2]->spec_links().first().get());
    EXPECT_EQ(third->spec_link(), nullptr);
}

TEST(StoreLoading, LinkIdentifiersShareTheNumberingOfCaptureSpecifications)
{
    // The specifications of a point take 0, 1 and 2, so 3 is the first identifier past them. The
    // link added below takes it without touching the stored counter. The next specification must
    // therefore pass over 3 and get 4, which moves the counter to 5.
    TemporaryProject fixture({1, 1, 2, 3});
    const auto points = first_unit(fixture.project())->points();
    add_link(*points[1], 3, points[0]->capture_specifications().first()->h5_object().reference());
    auto& project = fixture.reopen();
    const auto point = first_unit(project)->points()[1];
    const auto spec = project.create_capture_spec(point);
    EXPECT_EQ(spec->pellix_id(), 4);
    EXPECT_EQ(point->get_value("spec_index_counter")->to_int(), 5);
}

TEST(StoreLoading, ALinkThatDesignatesNoSpecificationOfItsUnitIsSkippedAndLogged)
{
    const struct {
        const char* name;
        // Adds the link to the first point of the first unit.
        std::function<void(hdf5::Project&)> add;
    } cases[] = {
        {"designates a capture specification of another unit",
         [](hdf5::Project& p) {
             // The reference itself is valid and leads to a capture specification; what
             // disqualifies it is that the specification belongs to the second unit.
             const auto other = first_database(p)->units()[1]->points().first()->capture_specifications().first();
             add_link(*first_point(p), 1, other->h5_object().reference());
         }},
        {"designates a deleted capture specification",
         [](hdf5::Project& p) {
             // The reference has to be taken while the specification still exists. Since the link
             // was written past the tree, deleting its target does not take the link along, and
             // the file keeps a reference to an object that is gone.
             const auto target = first_unit(p)->points()[1]->capture_specifications().first();
             add_link(*first_point(p), 1, target->h5_object().reference());
             p.delete_capture_spec(target);
         }},
        {"designates a point",
         [](hdf5::Project& p) { add_link(*first_point(p), 1, first_point(p)->h5_object().reference()); }},
        {"has no reference", [](hdf5::Project& p) { add_link(*first_point(p), 1, std::nullopt); }},
        {"has an empty reference", [](hdf5::Project& p) { add_link(*first_point(p), 1, h5::Reference{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryProject fixture({1, 2, 2, 1});
        c.add(fixture.project());
        // Capturing starts after the link is written and before the file is opened again, so the
        // lines come from closing and loading, not from the setup.
        LogCapture log;
        auto& project = fixture.reopen();
        EXPECT_TRUE(first_point(project)->spec_links().isEmpty());
        const QStringList lines = log.lines_starting_with(QStringLiteral("WARNING:root:Specification link"));
        ASSERT_EQ(lines.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
        // The warning has to name the link by its full path, so that it can be found in the file.
        EXPECT_TRUE(lines.first().contains(QStringLiteral("/DATABASES/0/UNITS/0/POINTS/0/SPEC_LINKS/0")));
        // The rest of the tree is there, and the link stays in the file.
        EXPECT_EQ(first_database(project)->units_list().size(), 2);
        EXPECT_TRUE(first_point(project)->h5_group().contains("SPEC_LINKS/0"));
    }
}

// Replaces the reference `attribute` of a field or route connection, or removes it for none.
void set_reference(hdf5::H5Object& object, const char* attribute, std::optional<h5::Reference> ref)
{
    if (ref)
        object.h5_object().create_attribute(attribute, Type::REFERENCE, *ref);
    else
        object.h5_object().delete_attribute(attribute);
}

TEST(StoreLoading, AFieldOrConnectionThatDesignatesNoObjectOfItsUnitIsSkippedAndLogged)
{
    const struct {
        const char* name;
        // Makes the second field of the first diagram and the second connection of the first
        // route designate what they should not.
        std::function<void(hdf5::Project&, hdf5::Field&, hdf5::RouteConnection&)> spoil;
    } cases[] = {
        {"designates an object of another unit",
         [](hdf5::Project& p, hdf5::Field& field, hdf5::RouteConnection& connection) {
             const auto other = first_database(p)->units()[1]->points().first();
             set_reference(field, "point_id", other->h5_object().reference());
             set_reference(connection, "spec_id", other->capture_specifications().first()->h5_object().reference());
         }},
        {"designates a deleted object",
         [](hdf5::Project& p, hdf5::Field&, hdf5::RouteConnection&) {
             // With false the deletion leaves the point's field and connection in the file, their
             // references now leading nowhere. That spoils both at once, so the case has no use
             // for the other two arguments.
             p.delete_point(first_unit(p)->points()[1], false);
         }},
        {"designates an object of the other kind",
         [](hdf5::Project& p, hdf5::Field& field, hdf5::RouteConnection& connection) {
             // The two kinds are exchanged: the field gets a specification and the connection a
             // point. Both objects exist in the right unit, so a check of the unit alone would let
             // them through.
             set_reference(field, "point_id", first_spec(p)->h5_object().reference());
             set_reference(connection, "spec_id", first_point(p)->h5_object().reference());
         }},
        {"has no reference",
         [](hdf5::Project&, hdf5::Field& field, hdf5::RouteConnection& connection) {
             set_reference(field, "point_id", std::nullopt);
             set_reference(connection, "spec_id", std::nullopt);
         }},
        {"has an empty reference",
         [](hdf5::Project&, hdf5::Field& field, hdf5::RouteConnection& connection) {
             set_reference(field, "point_id", h5::Reference{});
             set_reference(connection, "spec_id", h5::Reference{});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryProject fixture({1, 2, 2, 1});
        {
            auto& project = fixture.project();
            const auto unit = first_unit(project);
            const auto diagram = project.create_diagram(unit);
            const auto route = project.create_route(unit);
            std::vector<std::shared_ptr<BaseField>> fields;
            std::vector<std::shared_ptr<BaseRouteConnection>> connections;
            // One field and one connection for each point, in the same order. Index 1 therefore
            // belongs to the second point in both vectors, the point that the deletion case takes
            // away.
            for (const auto& point : unit->points()) {
                fields.push_back(project.create_field(diagram, point));
                connections.push_back(project.create_route_connection(route, point->capture_specifications().first()));
            }
            // The casts are to references, so an object of another type throws std::bad_cast
            // instead of giving a null pointer.
            c.spoil(project, dynamic_cast<hdf5::Field&>(*fields[1]),
                    dynamic_cast<hdf5::RouteConnection&>(*connections[1]));
        }
        LogCapture log;
        auto& project = fixture.reopen();
        const auto unit = first_unit(project);
        const auto diagram = unit->diagrams().first();
        const auto route = unit->routes().first();
        // Of the two members made, the one for the first point must survive, joined to the objects
        // of the loaded tree.
        ASSERT_EQ(diagram->fields_count(), 1);
        EXPECT_EQ(diagram->fields().first()->point().get(), unit->points().first().get());
        ASSERT_EQ(route->route_connections_count(), 1);
        EXPECT_EQ(route->route_connections().first()->capture_specification().get(), first_spec(project).get());
        // Fields and connections are counted by their own prefixes, so two warnings for one and
        // none for the other would not pass.
        const QStringList fields = log.lines_starting_with(QStringLiteral("WARNING:root:Field"));
        ASSERT_EQ(fields.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(fields.first().contains(QStringLiteral("/DATABASES/0/UNITS/0/DIAGRAMS/0/FIELDS/1")));
        const QStringList connections = log.lines_starting_with(QStringLiteral("WARNING:root:Route connection"));
        ASSERT_EQ(connections.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(connections.first().contains(QStringLiteral("/DATABASES/0/UNITS/0/ROUTES/0/CONNECTIONS/1")));
        // The rest of the tree is there, and the skipped members stay in the file.
        EXPECT_EQ(first_database(project)->units_list().size(), 2);
        EXPECT_TRUE(diagram->h5_group().contains("FIELDS/1"));
        EXPECT_TRUE(route->h5_group().contains("CONNECTIONS/1"));
    }
}

TEST(StoreLoading, AGroupTheTreeNeedsIsMissing)
{
    for (const char* path :
         {"DATABASES/0/UNITS", "DATABASES/0/UNITS/0/POINTS", "DATABASES/0/UNITS/0/DIAGRAMS",
          "DATABASES/0/UNITS/0/ROUTES", "DATABASES/0/UNITS/0/POINTS/0/SPECS",
          "DATABASES/0/UNITS/0/POINTS/0/SPEC_LINKS", "DATABASES/0/UNITS/0/DIAGRAMS/0/FIELDS",
          "DATABASES/0/UNITS/0/ROUTES/0/CONNECTIONS"}) {
        SCOPED_TRACE(path);
        TemporaryProject fixture({1, 1, 1, 1});
        // The diagram and the route exist so that the paths below DIAGRAMS/0 and ROUTES/0 have a
        // group to remove.
        fixture.project().create_diagram(first_unit(fixture.project()));
        fixture.project().create_route(first_unit(fixture.project()));
        // Unlinking at the root goes past the tree, which would not take away a group it needs.
        fixture.project().h5_file().root().unlink(path);
        // Closed first, so that load_project opens the path anew and the count of open files below
        // starts from none of the fixture's.
        fixture.close();
        try {
            hdf5::Project::load_project(fixture.path());
            ADD_FAILURE() << "the project opened";
        } catch (const h5::NotFoundError& e) {
            // Takes the last part of the path: "DATABASES/0/UNITS" gives "UNITS". The message must
            // hold it in quotes, so a longer name that contains it, or the path alone, is not
            // enough.
            const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
            EXPECT_NE(std::string(e.what()).find('"' + name + '"'), std::string::npos) << e.what();
        }
        // A load that gives up halfway must close the file it opened.
        EXPECT_EQ(open_h5_files(), 0);
    }
}

TEST(StoreLoading, EmptyGroupsLoadAsEmptyLists)
{
    TemporaryProject fixture({2, 0, 0, 0});
    {
        auto& project = fixture.project();
        // A unit goes into the first database alone. That covers a unit without points, diagrams
        // and routes as well as a database without units.
        project.create_unit(first_database(project));
    }
    auto& project = fixture.reopen();
    EXPECT_EQ(project.databases_list().size(), 2);
    EXPECT_EQ(first_database(project)->units_list().size(), 1);
    EXPECT_TRUE(first_unit(project)->points_list().isEmpty());
    EXPECT_TRUE(first_unit(project)->diagrams_list().isEmpty());
    EXPECT_TRUE(first_unit(project)->routes_list().isEmpty());
    EXPECT_TRUE(project.databases().last()->units_list().isEmpty());
}

}  // namespace
}  // namespace tervalis::testing
