// Going back to the last save.

#include "store_test.h"

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "support/filesystems.h"
#include "utils/instance.h"

#include <QFileInfo>

namespace tervalis::testing {
namespace {

using hdf5::Project;

// Brings pointers of different classes to one type; a loop over a braced list needs this, because
// its element type can't be deduced from mixed ones.
std::shared_ptr<BaseObject> as_object(const std::shared_ptr<BaseObject>& object)
{
    return object;
}

// A saved project: unit "u0" of "d0" with points p0 and p1 of capture specifications s0 and s1, a
// diagram with a field of p0, a route through p0's s0, and a measurement of p0's s0.
struct SavedProject {
    SavedProject()
    {
        // The objects are taken from the open tree and held for the whole test, so that a test can
        // tell whether going back keeps these very objects or puts others in their place.
        Project& p = fixture.project();
        database = p.databases().first();
        unit = database->units().first();
        point = unit->points().first();
        spec = point->capture_specifications().first();
        diagram = std::dynamic_pointer_cast<hdf5::Diagram>(p.create_diagram(unit, {.name = QStringLiteral("g")}));
        p.create_field(diagram, point, {});
        route = std::dynamic_pointer_cast<hdf5::Route>(p.create_route(unit, {.name = QStringLiteral("r")}));
        p.create_route_connection(route, spec, 0);
        DataOptions options;
        options.id = 1;
        // Date, time and identifier make up the name by which the measurement is listed later: 5
        // March 2024, 9:00 and 1 give "240305_090000_1".
        options.datetime = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        p.create_data(spec, ScalarValues{1, 2, 3, 4, 5, 6}, std::nullopt, options);
        p.save();
        // Taken right after the save, so it describes the state that going back has to restore.
        saved = snapshot(p);
    }

    // Members are built in the order they are declared and destroyed in reverse, so the
    // description is there before the project of the fixture and outlives it.
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    TemporaryProject fixture{{1, 1, 2, 2}};
    std::shared_ptr<hdf5::Database> database;
    std::shared_ptr<hdf5::Unit> unit;
    std::shared_ptr<hdf5::Point> point;
    std::shared_ptr<hdf5::CaptureSpec> spec;
    std::shared_ptr<hdf5::Diagram> diagram;
    std::shared_ptr<hdf5::Route> route;
    Snapshot saved;
};

// Also when the objects let go of their handles first, a part at a time as the undo of an edit
// does it, some opened again on the way.
TEST(Revert, TheSavedObjectsStayTheSameAndThoseMadeSinceAreHandedOutOutermostFirst)
{
    for (const bool let_go : {false, true}) {
        SCOPED_TRACE(let_go ? "handles let go first" : "handles held");
        SavedProject saved;
        Project& project = saved.fixture.project();
        // Kept from before the edits, to compare the list of points by pointer at the end.
        const QList<std::shared_ptr<hdf5::Point>> points = saved.unit->points();
        const auto other_spec = points[1]->capture_specifications().first();

        // Made since the save: a unit with a point, a point, a capture specification, a field, a
        // connection and a link; changed: a name, a measurement added.
        const auto new_unit = project.create_unit(saved.database, {.name = QStringLiteral("new")});
        // This point lies inside a unit that is itself unsaved. It gets no entry of its own in the
        // list expected below, because the unit stands for all it contains.
        project.create_point(new_unit, {});
        const auto new_point = project.create_point(saved.unit, {.name = QStringLiteral("p9")});
        const auto new_spec = project.create_capture_spec(saved.point, {.name = QStringLiteral("s9")});
        const auto new_field = project.create_field(saved.diagram, points[1], {});
        const auto new_connection = project.create_route_connection(saved.route, other_spec, 1);
        const auto new_link = project.create_spec_link(saved.point, other_spec);
        saved.spec->set_name(QStringLiteral("renamed"));
        DataOptions options;
        options.id = 2;
        options.datetime = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
        project.create_data(saved.spec, ScalarValues{}, std::nullopt, options);
        // Read now, since the unit can't be asked once it has been dropped.
        const int new_unit_id = new_unit->pellix_id();
        if (let_go) {
            // The objects are gathered in full before the first handle goes, parents ahead of
            // their children, so walking the tree does not mix with letting go.
            QList<std::shared_ptr<BaseObject>> held;
            for (const auto& database : project.databases_list()) {
                held.append(database);
                for (const auto& unit : database->units_list()) {
                    held.append(unit);
                    for (const auto& point : unit->points_list()) {
                        held.append(point);
                        for (const auto& spec : point->capture_specifications_list())
                            held.append(spec);
                    }
                    for (const auto& diagram : unit->diagrams_list()) {
                        held.append(diagram);
                        for (const auto& field : diagram->fields_list())
                            held.append(field);
                    }
                    for (const auto& route : unit->routes_list()) {
                        held.append(route);
                        for (const auto& connection : route->route_connections_list())
                            held.append(connection);
                    }
                }
            }
            for (const auto& object : held)
                project.let_go_handle(*object);
            // Read again on the way, made since the save or not.
            EXPECT_EQ(new_point->name(), QStringLiteral("p9"));
            // Still the unsaved name: letting go of a handle does not undo an edit.
            EXPECT_EQ(saved.spec->name(), QStringLiteral("renamed"));
        }

        // Going back restores the file and hands out what it no longer holds, as runs of children
        // under a saved parent. Those objects stay in the tree until drop_unsaved is called for
        // their run.
        const QList<UnsavedChildren> runs = project.revert_to_saved();
        // The parents go from the outside in: database, unit, point, then diagram and route. The
        // point has two runs, one for its specification and one for its link.
        const QList<std::pair<std::shared_ptr<BaseObject>, std::shared_ptr<BaseObject>>> expected = {
            {saved.database, new_unit}, {saved.unit, new_point}, {saved.point, new_spec},
            {saved.point, new_link},    {saved.diagram, new_field}, {saved.route, new_connection}};
        // Stops the test on a mismatch, as the loop indexes both lists with one counter.
        ASSERT_EQ(runs.size(), expected.size());
        for (qsizetype i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs[i].parent, expected[i].first);
            EXPECT_EQ(runs[i].children, QList<std::shared_ptr<BaseObject>>{expected[i].second});
        }
        // The saved objects read from the saved file, before the others are dropped too.
        EXPECT_EQ(saved.spec->name(), QStringLiteral("s0"));
        // The measurement of 6 March, added after the save, is gone; that of 5 March is left.
        EXPECT_EQ(project.get_data_index_list(saved.spec), QStringList{"240305_090000_1"});
        EXPECT_EQ(snapshot(project), saved.saved);

        for (const UnsavedChildren& run : runs)
            project.drop_unsaved(run);
        // Pointers are compared here and below: the saved objects must be the same ones as before,
        // not equal ones loaded anew.
        EXPECT_EQ(project.databases().first(), saved.database);
        EXPECT_EQ(saved.database->units(), QList<std::shared_ptr<hdf5::Unit>>{saved.unit});
        EXPECT_EQ(saved.unit->points(), points);
        EXPECT_EQ(saved.point->capture_specifications().size(), 2);
        EXPECT_TRUE(saved.point->spec_links().isEmpty());
        // The dropped link designated this specification, which must not go on naming it.
        EXPECT_EQ(other_spec->spec_link(), nullptr);
        EXPECT_EQ(saved.diagram->fields().size(), 1);
        EXPECT_EQ(saved.route->route_connections().size(), 1);
        for (const auto& gone : {as_object(new_unit), as_object(new_point), as_object(new_spec), as_object(new_link)})
            EXPECT_TRUE(storage(gone).is_deleted());
        // A dropped object held by a caller refuses to be read instead of giving old values.
        EXPECT_THROW(new_unit->name(), hdf5::StoreError);

        // On from the saved state: made again, the unit takes the identifier it took before.
        const auto again = project.create_unit(saved.database, {.name = QStringLiteral("again")});
        // The counter behind the identifiers went back with the rest, so the number is given out a
        // second time.
        EXPECT_EQ(again->pellix_id(), new_unit_id);
        project.save();
        Project& reopened = saved.fixture.reopen();
        QStringList names;
        for (const auto& unit : reopened.databases().first()->units())
            names.append(unit->name());
        // The file, too, holds the unit made after going back and not the dropped one.
        EXPECT_EQ(names, (QStringList{"u0", "again"}));
        EXPECT_EQ(first_spec(reopened)->name(), QStringLiteral("s0"));
        EXPECT_EQ(reopened.get_data_index_list(first_spec(reopened)), QStringList{"240305_090000_1"});
    }
}

TEST(Revert, AnObjectDeletedSinceTheSaveRefusesItAndChangesNothing)
{
    SavedProject saved;
    Project& project = saved.fixture.project();
    // An unsaved creation beside the deletion: it shows below that a refused revert has not begun
    // to undo anything.
    const auto made = project.create_point(saved.unit, {.name = QStringLiteral("p9")});
    project.delete_capture_spec(saved.point->capture_specifications().last());
    EXPECT_THROW(project.revert_to_saved(), hdf5::StoreError);
    EXPECT_EQ(made->name(), QStringLiteral("p9"));
    // One of the two specifications stays deleted, as before the attempt.
    EXPECT_EQ(saved.point->capture_specifications().size(), 1);
    project.save();
    // The save makes the deletion part of the saved state. Nothing is unsaved then, and the list
    // of runs is empty.
    EXPECT_TRUE(project.revert_to_saved().isEmpty()) << "saved again, it may go back to it";
}

TEST(Revert, AfterAMoveNoObjectMovedCountsAsUnsavedSoNoneIsDroppedAndNothingRefused)
{
    // Fault: a move left the objects made and deleted before it counted as unsaved, so going back
    // dropped from the tree objects the new file holds, or refused though nothing was unsaved.
    SavedProject saved;
    Project& project = saved.fixture.project();
    const auto made = project.create_point(saved.unit, {.name = QStringLiteral("p9")});
    project.delete_capture_spec(saved.point->capture_specifications().last());
    const QString moved = saved.fixture.folder() + QStringLiteral("/moved.tvp");
    project.move_to(moved);
    // A change made after the move, so that there is something to go back from. The name must
    // return to "p9", which the moved file holds, and not to a state before the move.
    made->set_name(QStringLiteral("changed"));

    EXPECT_TRUE(project.revert_to_saved().isEmpty());
    EXPECT_EQ(made->name(), QStringLiteral("p9"));
    // The two points of the fixture and "p9".
    EXPECT_EQ(saved.unit->points().size(), 3);
    EXPECT_EQ(saved.point->capture_specifications().size(), 1);
}

TEST(Revert, AfterASaveThatFailedTheFileIsAsSavedAtItsSizeAndTakesTheNextSave)
{
    SavedProject saved;
    Project& project = saved.fixture.project();
    const QByteArray bytes = file_bytes(saved.fixture.path());
    {
        // Room for 4096 bytes beyond the saved size: too little for the 300 specifications, enough
        // for the small change saved further down. The limit stands until the block ends, so that
        // later save runs under it as well.
        const FileSizeLimit limit(std::uint64_t(bytes.size()) + 4096);
        for (int i = 0; i < 300; ++i)
            project.create_capture_spec(saved.point, {});
        EXPECT_THROW(project.save(), h5::WriteError);
        const QList<UnsavedChildren> runs = project.revert_to_saved();
        // The 300 specifications have one parent and come as a single run.
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].children.size(), 300);
        project.drop_unsaved(runs[0]);
        // Whatever the failed save had written is gone to the last byte, also after the objects
        // were dropped.
        EXPECT_EQ(file_bytes(saved.fixture.path()), bytes);
        saved.point->set_name(QStringLiteral("after"));
        // Succeeds under the same limit, which it could not count on if the failed save had left
        // the file at its larger size.
        EXPECT_NO_THROW(project.save());
    }
    Project& reopened = saved.fixture.reopen();
    EXPECT_EQ(first_point(reopened)->name(), QStringLiteral("after"));
    // The two saved specifications, with none of the 300.
    EXPECT_EQ(first_point(reopened)->capture_specifications().size(), 2);
}

}  // namespace
}  // namespace tervalis::testing
