// Structure edits through the controller: rows of the trees, announcements, saving, cascades.

#include "api/database/hdf5/project.h"
#include "controls/steps.h"
#include "fixtures/controller.h"
#include "h5/crash_disk.h"
#include "h5/journal.h"
#include "models/diagramstree.h"
#include "models/project.h"
#include "models/routestree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <set>

namespace tervalis::testing {
namespace {

using Structure = ControllerTest;

// A QList of derived pointers does not convert to a QList of base pointers by itself. The range
// constructor converts element by element, and the result shares ownership of the same objects.
template <class T>
QList<std::shared_ptr<BaseObject>> objects(const QList<std::shared_ptr<T>>& list)
{
    return QList<std::shared_ptr<BaseObject>>(list.begin(), list.end());
}

// Callers rely on this order: they address spies and expected rows by index, with 0 for the
// project tree, 1 for routes and 2 for diagrams.
QList<StructureTreeModel*> trees(const ProjectControl& control)
{
    return {control.project_model(), control.routes_model(), control.diagrams_model()};
}

// A unit "u" in a database "d" with points p0 (capture specifications s0, s1) and p1 (s2);
// diagrams g0 (fields of p0, p1 and p0 again) and g1 (a field of p1); routes r0 (connections to
// s0 and s1) and r1 (to s0); and, when measurements are kept, two measurements of s0.
struct Tree {
    std::shared_ptr<BaseDatabase> d;
    std::shared_ptr<BaseUnit> u;
    std::shared_ptr<BasePoint> p0, p1;
    std::shared_ptr<BaseCaptureSpecification> s0, s1, s2;
    std::shared_ptr<BaseDiagram> g0, g1;
    std::shared_ptr<BaseRoute> r0, r1;
    // The keys of the measurements of s0, or empty when the tree was made without measurements.
    QStringList keys;

    // Parents are made before their children, and siblings in the order of their numbers. The
    // announcement lists in the deletion tests depend on this order, and on the names being free:
    // with a "d" left in the project, the new database would be numbered.
    Tree(ProjectControl& control, bool measurements)
    {
        d = control.create_database({.name = QStringLiteral("d")});
        u = control.create_unit(d, {.name = QStringLiteral("u")});
        p0 = control.create_point(u, {.name = QStringLiteral("p0")});
        p1 = control.create_point(u, {.name = QStringLiteral("p1")});
        s0 = control.create_spec(p0, {.name = QStringLiteral("s0")});
        s1 = control.create_spec(p0, {.name = QStringLiteral("s1")});
        s2 = control.create_spec(p1, {.name = QStringLiteral("s2")});
        g0 = control.create_diagram(u, {.name = QStringLiteral("g0")});
        g1 = control.create_diagram(u, {.name = QStringLiteral("g1")});
        // The field of p1 stands between the two of p0, so removing the fields of p0 from g0
        // cannot be done as one run of rows. Only the first pair names its type; the others take
        // it over.
        for (const auto& [diagram, point] : {std::pair{g0, p0}, {g0, p1}, {g0, p0}, {g1, p1}})
            control.create_field(diagram, point);
        r0 = control.create_route(u, {.name = QStringLiteral("r0")});
        r1 = control.create_route(u, {.name = QStringLiteral("r1")});
        // s0 is used by both routes and s1 by r0 alone, so deleting a capture specification can be
        // seen to reach across routes.
        for (const auto& [route, spec] : {std::pair{r0, s0}, {r0, s1}, {r1, s0}})
            control.create_route_connection(route, spec, std::nullopt);
        if (measurements)
            keys = add_measurements(*control.project(), s0, 2);
    }
};

// What a creation makes and under which parent (nullptr: the project); which trees show it.
struct Creation {
    const char* kind;
    std::function<std::shared_ptr<BaseObject>()> create;
    std::shared_ptr<BaseObject> parent;
    // Every tree missing from this list is checked to stay without any new row.
    QList<StructureTreeModel*> shown_by;
};

// Runs the creations in order on one project and checks each for a single announcement and a
// single inserted row in each tree that shows it. Objects made by earlier entries remain, so the
// expected row is read from the model and not fixed in the table.
void check_creations(ProjectControl& control, const QList<Creation>& creations)
{
    for (const Creation& creation : creations) {
        SCOPED_TRACE(creation.kind);
        QList<std::shared_ptr<QSignalSpy>> inserted;
        // New spies for each creation keep its counts apart from the earlier ones. They are
        // appended in the order of trees(), so inserted[i] watches tree i.
        for (StructureTreeModel* tree : trees(control))
            inserted.append(std::make_shared<QSignalSpy>(tree, &QAbstractItemModel::rowsInserted));
        QSignalSpy created(&control, &ProjectControl::object_created_signal);

        const std::shared_ptr<BaseObject> object = creation.create();

        ASSERT_NE(object, nullptr);
        // The emission is read by position below, so a missing one has to end the test here.
        ASSERT_EQ(created.count(), 1);
        EXPECT_EQ(created.at(0).at(0).value<std::shared_ptr<BaseProject>>(), control.project());
        // An announcement carries a variant. For a creation it must hold the object itself, the
        // very pointer that was returned; a data link there would make std::get throw.
        EXPECT_EQ(std::get<std::shared_ptr<BaseObject>>(created.at(0).at(1).value<ChangedObject>()), object);
        for (int i = 0; i < trees(control).size(); ++i) {
            StructureTreeModel* tree = trees(control)[i];
            if (!creation.shown_by.contains(tree)) {
                EXPECT_EQ(inserted[i]->count(), 0) << "tree " << i;
                continue;
            }
            ASSERT_EQ(inserted[i]->count(), 1) << "tree " << i;
            // Databases have no parent object of their own in the table, so they are looked up
            // under the index of the project.
            const QModelIndex parent = creation.parent ? *tree->item_index(*creation.parent)
                                                       : *tree->item_index(*control.project());
            const int row = tree->rowCount(parent) - 1;  // the new object is the last child
            EXPECT_EQ(inserted[i]->at(0).at(0).value<QModelIndex>(), parent);
            EXPECT_EQ(inserted[i]->at(0).at(1).toInt(), row);
            EXPECT_EQ(inserted[i]->at(0).at(2).toInt(), row);
            // The index carries the object's raw address. Together with the two checks below it
            // shows that object, row and index lead to one another for the new row.
            EXPECT_EQ(tree->index(row, 0, parent).internalPointer(), object.get());
            EXPECT_EQ(tree->item_row(*object), row);
            EXPECT_EQ(tree->item_object(tree->index(row, 0, parent)), object);
        }
    }
}

TEST_F(Structure, ANewDatabaseUnitPointOrSpecificationIsTheLastRowOfEveryTreeShowingIt)
{
    ProjectControl& c = control();
    const auto spec = add_branch();
    const auto point = spec->parent();
    const auto unit = point->parent();
    const auto database = unit->parent();
    // Databases and units appear in all three trees, points and capture specifications only in the
    // project tree.
    const QList<StructureTreeModel*> all = trees(c);
    check_creations(c, {
                           {"database", [&] { return c.create_database(); }, nullptr, all},
                           {"unit", [&] { return c.create_unit(database); }, database, all},
                           {"point", [&] { return c.create_point(unit); }, unit, {c.project_model()}},
                           {"capture specification", [&] { return c.create_spec(point); }, point, {c.project_model()}},
                       });
    reopen();
    const auto reopened = control().project()->databases_list();
    // One database from the branch and one from the creation. The same sum gives two at each level
    // below, counted along the first child, where the branch lies.
    ASSERT_EQ(reopened.size(), 2);
    EXPECT_EQ(reopened[0]->units_list().size(), 2);
    EXPECT_EQ(reopened[0]->units_list()[0]->points_list().size(), 2);
    EXPECT_EQ(reopened[0]->units_list()[0]->points_list()[0]->capture_specifications_list().size(), 2);
}

TEST_F(Structure, ANewDiagramFieldRouteOrConnectionIsTheLastRowOfItsTree)
{
    ProjectControl& c = control();
    const auto spec = add_branch();
    const auto point = spec->parent();
    const auto unit = point->parent();
    const auto diagram = c.create_diagram(unit);
    const auto route = c.create_route(unit);
    // The lambdas below assign these by reference, which keeps the new connections at hand for the
    // order checks after the run.
    std::shared_ptr<BaseRouteConnection> ordered, unordered;
    check_creations(c, {
                           {"diagram", [&] { return c.create_diagram(unit); }, unit, {c.diagrams_model()}},
                           {"field", [&] { return c.create_field(diagram, point, {.point_x = 7}); }, diagram,
                            {c.diagrams_model()}},
                           {"second field of the point", [&] { return c.create_field(diagram, point); }, diagram,
                            {c.diagrams_model()}},
                           {"route", [&] { return c.create_route(unit); }, unit, {c.routes_model()}},
                           {"connection", [&] { return ordered = c.create_route_connection(route, spec, 5); }, route,
                            {c.routes_model()}},
                           {"connection without order",
                            [&] { return unordered = c.create_route_connection(route, spec, std::nullopt); }, route,
                            {c.routes_model()}},
                       });
    EXPECT_EQ(ordered->order_index(), 5);
    EXPECT_EQ(unordered->order_index(), std::nullopt);
    // The first field was created with point_x 7 and the second without; index 0 shows that the
    // later one was placed behind it.
    EXPECT_EQ(diagram->fields_list()[0]->point_x(), 7);
}

// A block of connections keeps their order numbers, comes into the routes tree as one block of
// rows behind the connections there, and is announced connection by connection.
TEST_F(Structure, ABlockOfRouteConnectionsIsOneBlockOfRows)
{
    ProjectControl& c = control();
    const auto s0 = add_branch(QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("s0"));
    const auto s1 = c.create_spec(s0->parent(), {.name = QStringLiteral("s1")});
    const auto route = c.create_route(s0->parent()->parent());
    // Takes row 0 of the route, so that the block has something to stand behind.
    c.create_route_connection(route, s0, 0);
    QSignalSpy inserted(c.routes_model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy created(&c, &ProjectControl::object_created_signal);

    // The order numbers are deliberately not ascending, one is absent, and s1 occurs twice. The
    // block must keep the sequence in which it was passed, without sorting or merging.
    const auto made = c.create_route_connections(route, {{s1, 3}, {s0, std::nullopt}, {s1, 1}});
    ASSERT_EQ(made.size(), 3);
    ASSERT_EQ(inserted.count(), 1);
    // The first and last row of the single insertion: three connections behind row 0 take rows 1
    // to 3.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
    EXPECT_EQ(described(created), (QStringList{"connection:s1", "connection:s0", "connection:s1"}));
    std::vector<std::optional<int>> orders;
    for (const auto& connection : route->route_connections_list())
        orders.push_back(connection->order_index());
    // Read in list order: the 0 of the earlier connection, then 3, none and 1 as they were passed.
    EXPECT_EQ(orders, (std::vector<std::optional<int>>{0, 3, std::nullopt, 1}));
    EXPECT_EQ(route->route_connections_list().mid(1), made);
    const auto index = c.routes_model()->item_index(*route);
    ASSERT_TRUE(index);
    EXPECT_EQ(c.routes_model()->rowCount(*index), 4);

    // An empty block returns an empty list and must not touch the model; the insertion count below
    // stays at one.
    EXPECT_TRUE(c.create_route_connections(route, {}).isEmpty());
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(Structure, DeletingAUnitDeletesItsPointsAndSpecificationsFirst)
{
    const auto spec = add_branch(QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p0"), QStringLiteral("s0"));
    const auto unit = spec->parent()->parent();
    control().create_spec(spec->parent(), {.name = QStringLiteral("s1")});
    control().create_point(unit, {.name = QStringLiteral("p1")});
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    control().delete_database(unit->parent());
    // Children go before their parent and siblings in the order they were made. p0 leaves only
    // after s0 and s1, p1 has nothing below it, and the unit and the database close the list.
    EXPECT_EQ(described(deleted), (QStringList{"s0", "s1", "p0", "p1", "u", "d"}));
    reopen();
    EXPECT_TRUE(control().project()->databases_list().isEmpty());
}

TEST_F(Structure, AStructureDeletionSavesOnceAtItsEnd)
{
    const auto spec = add_branch(QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p0"), QStringLiteral("s0"));
    const auto unit = spec->parent()->parent();
    control().create_spec(spec->parent(), {.name = QStringLiteral("s1")});
    control().create_point(unit, {.name = QStringLiteral("p1")});
    // Stays empty until something is announced, so a deletion that announces nothing is not
    // mistaken for a file without points.
    std::optional<QStringList> at_first_announcement;
    QObject::connect(&control(), &ProjectControl::object_deleted_signal, &control(), [&] {
        // Reads the file while the deletion is still under way, at its first announcement only.
        if (!at_first_announcement)
            at_first_announcement = saved_points(path());
    });
    control().delete_unit(unit);
    // The file still lists everything at this moment, including p1 without any capture
    // specification, which shows that no part of the deletion was saved on the way.
    EXPECT_EQ(at_first_announcement, (QStringList{"p0:s0,s1", "p1:"}));
    EXPECT_EQ(saved_points(path()), QStringList());
}

TEST_F(Structure, AFailedStructureDeletionStillSavesWhatItDeleted)
{
    const auto spec = add_branch(QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p0"), QStringLiteral("s0"));
    const auto unit = spec->parent()->parent();
    const auto p1 = control().create_point(unit, {.name = QStringLiteral("p1")});
    // Behind the controller's back: the project tree never hears of it, so deleting it fails.
    project().create_capture_spec(p1, {.name = QStringLiteral("hidden")});
    // Puts the hidden capture specification into the file first, so that finding it there
    // afterwards does not depend on the failing call.
    project().save();
    EXPECT_THROW(control().delete_unit(unit), Error);
    // p0 and its s0 were deleted before the failure at p1, and the file shows them gone although
    // the call threw. p1 remains with what it holds.
    EXPECT_EQ(saved_points(path()), (QStringList{"p1:hidden"}));
}

// The deletions as delete_structure makes them, for one object.
void delete_at_once(ProjectControl& control, const std::shared_ptr<BaseObject>& object)
{
    // These steps are not stopped by anyone, so the deletion has to report true, meaning that it
    // ran to its end.
    ImmediateSteps steps;
    EXPECT_TRUE(control.delete_structure({object}, steps));
}

// Each deletion also through delete_structure ("at once"), which deletes each object in one row
// removal: the same announcements in the same order, the same file.
TEST_F(Structure, DeletionsAnnounceEveryDependantBeforeTheObject)
{
    const struct {
        const char* deleted;
        // Expected order: a capture specification is preceded by its measurements and the
        // connections to it, a point by its capture specifications and then the fields showing it.
        // When a whole unit goes, its points therefore take the fields and connections with them,
        // and g0, g1, r0 and r1 follow with nothing left to announce.
        std::function<void(ProjectControl&, const Tree&)> remove;
        QStringList announced;  // "data:" is followed by the keys of s0's measurements
    } cases[] = {
        {"capture specification at once", [](ProjectControl& c, const Tree& t) { delete_at_once(c, t.s0); },
         {"data:", "connection:s0", "connection:s0", "s0"}},
        {"point at once", [](ProjectControl& c, const Tree& t) { delete_at_once(c, t.p0); },
         {"data:", "connection:s0", "connection:s0", "s0", "connection:s1", "s1", "field:p0", "field:p0", "p0"}},
        {"unit at once", [](ProjectControl& c, const Tree& t) { delete_at_once(c, t.u); },
         {"data:", "connection:s0", "connection:s0", "s0", "connection:s1", "s1", "field:p0", "field:p0", "p0", "s2",
          "field:p1", "field:p1", "p1", "g0", "g1", "r0", "r1", "u"}},
        {"database at once", [](ProjectControl& c, const Tree& t) { delete_at_once(c, t.d); },
         {"data:", "connection:s0", "connection:s0", "s0", "connection:s1", "s1", "field:p0", "field:p0", "p0", "s2",
          "field:p1", "field:p1", "p1", "g0", "g1", "r0", "r1", "u", "d"}},
        // One object and what holds it: each goes once, in the order of the kinds.
        {"a unit, its point and a capture specification at once",
         [](ProjectControl& c, const Tree& t) {
             // Both p0 and s1 lie inside u. s1 goes first as a capture specification, then p0 with
             // the remaining s0, then what is left of u, so nothing is announced twice.
             ImmediateSteps steps;
             EXPECT_TRUE(c.delete_structure({t.u, t.p0, t.s1}, steps));
         },
         {"connection:s1", "s1", "data:", "connection:s0", "connection:s0", "s0", "field:p0", "field:p0", "p0", "s2",
          "field:p1", "field:p1", "p1", "g0", "g1", "r0", "r1", "u"}},
        {"capture specification", [](ProjectControl& c, const Tree& t) { c.delete_spec(t.s0); },
         {"data:", "connection:s0", "connection:s0", "s0"}},
        {"point", [](ProjectControl& c, const Tree& t) { c.delete_point(t.p0); },
         {"data:", "connection:s0", "connection:s0", "s0", "connection:s1", "s1", "field:p0", "field:p0", "p0"}},
        {"diagram", [](ProjectControl& c, const Tree& t) { c.delete_diagram(t.g0); },
         {"field:p0", "field:p1", "field:p0", "g0"}},
        {"route", [](ProjectControl& c, const Tree& t) { c.delete_route(t.r0); },
         {"connection:s0", "connection:s1", "r0"}},
        {"unit", [](ProjectControl& c, const Tree& t) { c.delete_unit(t.u); },
         {"data:", "connection:s0", "connection:s0", "s0", "connection:s1", "s1", "field:p0", "field:p0", "p0", "s2",
          "field:p1", "field:p1", "p1", "g0", "g1", "r0", "r1", "u"}},
        {"database", [](ProjectControl& c, const Tree& t) { c.delete_database(t.d); },
         {"data:", "connection:s0", "connection:s0", "s0", "connection:s1", "s1", "field:p0", "field:p0", "p0", "s2",
          "field:p1", "field:p1", "p1", "g0", "g1", "r0", "r1", "u", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        // Kept outside the block because the tree they are counted from is gone when the reopened
        // file is compared with them.
        int points = 0;
        int fields = 0;
        {
            // The inner block drops the tree and the spy, with the object pointers they hold,
            // before the project is reopened.
            const Tree tree(control(), true);
            QStringList expected = c.announced;
            // The keys exist only once the tree is made, so the bare "data:" in the table is
            // completed here with all keys joined by commas, as one announcement covers them all.
            expected.replaceInStrings(QStringLiteral("data:"), QStringLiteral("data:") + tree.keys.join(','));
            QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
            c.remove(control(), tree);
            EXPECT_EQ(described(deleted), expected);
            // True after a unit or a database was deleted: no unit is left to compare in a
            // reopened file. An emptied database is removed as well, since the next case needs the
            // name "d" to be free.
            if (tree.d->units_list().isEmpty()) {
                if (control().project()->databases_list().contains(tree.d))
                    control().delete_database(tree.d);
                continue;
            }
            // Counted from the live project after the deletion. Without p0 there is one point, and
            // of the four fields the two of p1 remain.
            points = int(tree.u->points_list().size());
            fields = int(tree.g0->fields_list().size() + tree.g1->fields_list().size());
        }
        // What is left is what the file holds.
        reopen();
        // value() returns null for an empty list where indexing would be out of range, so a lost
        // database ends as a failed assertion.
        const auto database = control().project()->databases_list().value(0);
        ASSERT_NE(database, nullptr);
        const auto unit = database->units_list()[0];
        EXPECT_EQ(unit->points_list().size(), points);
        int reopened_fields = 0;
        for (const auto& diagram : unit->diagrams_list())
            reopened_fields += int(diagram->fields_list().size());
        EXPECT_EQ(reopened_fields, fields);
        // Each case starts from a project without databases, or the names in its list would come
        // out numbered.
        control().delete_database(database);
    }
}

// Each object leaves each tree that shows it in one row removal, with everything below it; what
// refers to what it holds from outside it goes in runs of neighbouring rows, one run a removal.
TEST_F(Structure, AStructureDeletionRemovesTheRowsOfEachObjectOnce)
{
    const struct {
        const char* deleted;
        std::function<std::shared_ptr<BaseObject>(const Tree&)> object;
        // The counts are removals, not rows. A point or capture specification has no row of its
        // own in the other two trees, so those counts come only from connections and fields. A
        // unit or database takes its routes and diagrams along and needs one removal in each tree.
        int project_rows, route_rows, diagram_rows;  // removals of each tree
    } cases[] = {
        // r0's connections to s0 and s1 are neighbours, r1's to s0 alone; g0's fields of p0 are
        // its first and third.
        {"point", [](const Tree& t) { return t.p0; }, 1, 2, 2},
        {"capture specification", [](const Tree& t) { return t.s1; }, 1, 1, 0},
        {"unit", [](const Tree& t) { return t.u; }, 1, 1, 1},
        {"database", [](const Tree& t) { return t.d; }, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        const Tree tree(control(), true);
        // Created after the tree is built and in the order of trees(), so the index decides which
        // expected count applies.
        QList<std::shared_ptr<QSignalSpy>> removed;
        for (StructureTreeModel* model : trees(control()))
            removed.append(std::make_shared<QSignalSpy>(model, &QAbstractItemModel::rowsRemoved));
        ImmediateSteps steps;
        EXPECT_TRUE(control().delete_structure({c.object(tree)}, steps));
        EXPECT_EQ(removed[0]->count(), c.project_rows);
        EXPECT_EQ(removed[1]->count(), c.route_rows);
        EXPECT_EQ(removed[2]->count(), c.diagram_rows);
        // The database case has already removed it; after the others it has to go before the next
        // tree is made.
        if (control().project()->databases_list().contains(tree.d))
            control().delete_database(tree.d);
    }
}

// A runner the user stops after `ran` steps (before the last).
class StoppedSteps final : public StepRunner {
public:
    explicit StoppedSteps(qsizetype ran) : ran_(ran) {}
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                  const std::function<void()>& checkpoint, qsizetype) override
    {
        // Leaves out at least the last step, however large ran_ is: with 5 steps, a limit of 2
        // runs 2 and a limit of 9 runs 4. A single step is not run at all.
        const qsizetype ran = std::min(ran_, count - 1);
        for (qsizetype i = 0; i < ran; ++i)
            step(i);
        // Called once, after the steps that ran. The number returned is below count, which marks
        // the run as stopped.
        checkpoint();
        return ran;
    }

private:
    qsizetype ran_;
};

// Stopped before its last step, a deletion has only read: the project, its trees and its file
// are as they were, and nothing is announced.
TEST_F(Structure, AStructureDeletionStoppedBeforeItsLastStepChangesNothing)
{
    const Tree tree(control(), true);
    // Brings the file up to date before its bytes are taken, so that a later difference can only
    // come from the deletion.
    control().save_changes();
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    QList<std::shared_ptr<QSignalSpy>> removed;
    for (StructureTreeModel* model : trees(control()))
        removed.append(std::make_shared<QSignalSpy>(model, &QAbstractItemModel::rowsRemoved));
    // Stops once before the first step and once after two, both on the same tree, which works only
    // because the first attempt changes nothing.
    for (const qsizetype ran : {0, 2}) {
        StoppedSteps steps(ran);
        // A stopped deletion reports false and does not throw.
        EXPECT_FALSE(control().delete_structure({tree.d}, steps));
    }
    EXPECT_EQ(deleted.count(), 0);
    for (const auto& spy : removed)
        EXPECT_EQ(spy->count(), 0);
    // Compares the pointers themselves, so the points must be the same objects in the same order
    // and not newly made ones.
    EXPECT_EQ(tree.u->points_list(), (QList<std::shared_ptr<BasePoint>>{tree.p0, tree.p1}));
    EXPECT_EQ(control().get_data_indices_list(tree.s0), tree.keys);
    EXPECT_EQ(tree.r0->route_connections_list().size(), 2);
    // The rows of s0 and s1 below p0 are still there, so the model agrees with the project.
    EXPECT_EQ(control().project_model()->rowCount(*control().project_model()->item_index(*tree.p0)), 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing all bytes also catches a save that would leave the contents equal but rewrite the
    // file.
    EXPECT_EQ(file.readAll(), bytes);
}

// Every unit of the project with how many routes and diagrams it has, and every capture
// specification with how many measurements it holds.
QStringList contents_of(const BaseProject& project)
{
    // Turns a project into comparable text. For the tree above it gives "d/u routes:2 diagrams:2",
    // then "d/u/p0/s0:2" and so on. A database without units or a point without capture
    // specifications adds no line, so deleting one of those would not show here.
    QStringList lines;
    for (const auto& database : project.databases_list()) {
        for (const auto& unit : database->units_list()) {
            const QString at = database->name() + QLatin1Char('/') + unit->name();
            lines.append(QStringLiteral("%1 routes:%2 diagrams:%3")
                             .arg(at)
                             .arg(unit->routes_list().size())
                             .arg(unit->diagrams_list().size()));
            for (const auto& point : unit->points_list())
                for (const auto& spec : point->capture_specifications_list())
                    lines.append(QStringLiteral("%1/%2/%3:%4")
                                     .arg(at, point->name(), spec->name())
                                     .arg(project.get_data_index_list(spec).size()));
        }
    }
    return lines;
}

// The crash state written into the empty folder `folder`, opened as the program opens a project.
QString contents_at_crash(const QString& folder, const CrashDisk::State& state)
{
    // Clears what the previous crash state left. A journal remaining from it would otherwise lie
    // beside a file it does not belong to.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString crashed = QDir(folder).filePath(QStringLiteral("crashed.tvp"));
    const auto put = [](const QString& path, const std::string& bytes) {
        QFile out(path);
        // A short write counts as a failure too, since a truncated file would test a state that
        // the disk never had.
        return out.open(QIODevice::WriteOnly) && out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    };
    // The journal goes where the journaled file looks for it by the name of the crashed copy; a
    // state without a journal gets none.
    if (!put(crashed, state.file) ||
        (state.journal && !put(QString::fromStdString(h5::JournaledFile::journal_path(crashed.toStdString())),
                               *state.journal)))
        return QStringLiteral("cannot write the crash state");
    // Failures come back as text instead of being thrown. Such a text equals neither the contents
    // before nor those after, so the check that compares them fails and prints the reason.
    try {
        const auto project = hdf5::Project::load_project(crashed);
        const QStringList contents = contents_of(*project);
        // Closed here because the next state deletes this folder and writes a file of the same
        // name.
        project->close();
        return contents.join(QLatin1Char('\n'));
    } catch (const std::exception& e) {
        return QStringLiteral("the open failed: ") + QString::fromUtf8(e.what());
    }
}

// A structure deletion reaches the file in one save. A power cut at any moment, on a disk that
// keeps any subset of the writes not yet synced, leaves a file that opens as the project was
// before the deletion or after it, never with part of it: for a deletion stopped by the user
// (before only), one right after another, and one whose save failed at a sync, whose pages the
// system then dropped or kept.
TEST_F(Structure, APowerCutDuringStructureDeletionsLeavesTheFileAsBeforeOrAfterEach)
{
    const QDir dir = QFileInfo(path()).dir();
    // In memory where the system allows: each crash state is opened as a project.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    const QTemporaryDir scratch(shm ? QStringLiteral("/dev/shm/crash-XXXXXX") : QString());
    const QString folder = QDir(scratch.path()).filePath(QStringLiteral("crash"));
    // The whole sequence runs twice, each time on a new project file, because the last deletion
    // leaves its project with a failed save.
    for (const bool evicting : {false, true}) {
        SCOPED_TRACE(evicting ? "the failed sync's pages dropped" : "its pages kept");
        const QString file = dir.filePath(evicting ? QStringLiteral("dropping.tvp") : QStringLiteral("keeping.tvp"));
        control().close_project();
        control().create_project(file);
        const Tree tree(control(), true);
        // A second database outside the first tree. It survives the first deletions and serves as
        // the one whose save fails.
        const auto other =
            add_branch(QStringLiteral("e"), QStringLiteral("v"), QStringLiteral("q"), QStringLiteral("t"));
        add_measurements(project(), other, 3);
        // The starting state must be in the file before the first deletion, or a crash during it
        // would show neither of the two allowed contents.
        control().save_changes();
        // The disk reports states through the callback at any time; only those met while this is
        // set are opened and collected.
        bool deleting = false;
        // Many crash states open to the same contents, and the set keeps each distinct one once.
        std::set<QString> found;
        CrashDisk disk(QFile::encodeName(file).toStdString(), [&](const CrashDisk::State& state) {
            if (deleting)
                found.insert(contents_at_crash(folder, state));
        });
        disk.evict_failed_pages(evicting);
        std::uint64_t context = 0;
        // Runs the deletion and checks every crash state met since it began.
        const auto check = [&](const char* what, const std::function<void()>& deletion, bool changes) {
            SCOPED_TRACE(what);
            // Taken from the live project, not from the file. As the previous deletion has been
            // saved by then, both agree at this point.
            const QString before = contents_of(project()).join(QLatin1Char('\n'));
            found.clear();
            disk.set_context(++context);
            deleting = true;
            deletion();
            // Asks for one more crash state after the deletion has returned, while states are
            // still being collected, so the final file is judged as well.
            disk.crash_now();
            deleting = false;
            const QString after = contents_of(project()).join(QLatin1Char('\n'));
            // Guards against an empty proof: if a deletion changed nothing, before and after would
            // be equal and the comparison below could not tell them apart.
            EXPECT_EQ(after != before, changes);
            for (const QString& state : found)
                EXPECT_TRUE(state == before || state == after) << state.toStdString();
            // Up to the save's first write the file is as before; once it is over, as after.
            EXPECT_TRUE(found.contains(before));
            // After a failed save the file may never have reached the new contents, so only a
            // successful one has to show them.
            if (!control().save_failed()) {
                EXPECT_TRUE(found.contains(after));
            }
        };
        // The user stops after two steps, so nothing changes, and the contents before are the only
        // ones allowed in any crash state.
        check("stopped", [&] {
            StoppedSteps steps(2);
            EXPECT_FALSE(control().delete_structure({tree.d}, steps));
        }, false);
        // Two objects from different points in one call; a state showing only one of them deleted
        // would match neither side.
        check("a point and a capture specification", [&] {
            ImmediateSteps steps;
            EXPECT_TRUE(control().delete_structure({tree.p0, tree.s2}, steps));
        }, true);
        // Follows directly on the previous save, without reopening, so its crash states start from
        // what that save left on the disk.
        check("then their unit", [&] {
            ImmediateSteps steps;
            EXPECT_TRUE(control().delete_structure({tree.u}, steps));
        }, true);
        // Set only now, so that the deletions above save normally and the failure meets the last
        // one alone.
        disk.fail_sync(1);
        check("a database whose save fails", [&] {
            ImmediateSteps steps;
            // Climbs from the capture specification to its database "e". The call throws, yet the
            // project in memory has lost the database, and so a change is still expected.
            EXPECT_THROW(control().delete_structure({other->parent()->parent()->parent()}, steps), std::exception);
        }, true);
        // Lets syncs succeed again before the project is closed; the failure already met is still
        // remembered, as the next check shows.
        disk.fail_sync(0);
        EXPECT_TRUE(control().save_failed());
        try {
            control().close_project();
        } catch (const std::exception&) {
            // Its last change is not in the file, as it said.
        }
    }
}

TEST_F(Structure, DeletingASpecificationDeletesItsMeasurementsWithOneAnnouncement)
{
    const auto spec = add_branch();
    const QStringList keys = add_measurements(project(), spec, 3);
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    control().delete_spec(spec);
    // Three measurements and one capture specification make two announcements, because the
    // measurements share a single one.
    ASSERT_EQ(deleted.count(), 2);
    // The first announcement holds a data link in its variant, the second the object itself. The
    // link still names the capture specification as the owner of the measurements.
    const auto link = std::get<DataLink>(deleted.at(0).at(1).value<ChangedObject>());
    EXPECT_EQ(link.parent_object, spec);
    // The index in the link can take more than one form; here it must be the list of all keys, in
    // the order they were added.
    EXPECT_EQ(std::get<QStringList>(link.data_index), keys);
    // Asks the link about a single key, which must be found though it stands in the middle of the
    // list.
    EXPECT_TRUE(link.names(keys[1]));
    EXPECT_EQ(described(deleted).at(1), "s");
}

TEST_F(Structure, ARenameRefreshesEveryRowThatShowsTheName)
{
    ProjectControl& c = control();
    const Tree tree(c, false);
    const QString name = QStringLiteral("new");
    const struct {
        const char* renamed;
        // The renames run one after another on the same tree and their effects stay. That is why
        // the last case, which only sets a description, announces the unit as "new".
        std::function<void()> rename;
        // The objects whose rows are refreshed, per tree (project, routes, diagrams).
        QList<QList<std::shared_ptr<BaseObject>>> rows;
        // A point is announced together with each field showing it, even when only its description
        // changes, so this list can be longer than the refreshed rows.
        QStringList announced;
    } cases[] = {
        {"database", [&] { c.change_database_parameters(tree.d, {.name = name}); }, {{tree.d}, {tree.d}, {tree.d}},
         {"new"}},
        {"unit", [&] { c.change_unit_parameters(tree.u, {.name = name}); }, {{tree.u}, {tree.u}, {tree.u}}, {"new"}},
        {"point", [&] { c.change_point_parameters(tree.p0, {.name = name}); },
         {{tree.p0}, {}, objects(tree.g0->fields_list().mid(0, 1) + tree.g0->fields_list().mid(2, 1))},
         {"new", "field:new", "field:new"}},
        {"point without a new name", [&] { c.change_point_parameters(tree.p1, {.description = name}); }, {{}, {}, {}},
         {"p1", "field:p1", "field:p1"}},
        {"diagram", [&] { c.change_diagram_parameters(tree.g1, {.name = name}); }, {{}, {}, {tree.g1}}, {"new"}},
        {"route", [&] { c.change_route_parameters(tree.r1, {.name = name}); }, {{}, {tree.r1}, {}}, {"new"}},
        {"route to the name it has", [&] { c.change_route_parameters(tree.r0, {.name = QStringLiteral("r0")}); },
         {{}, {tree.r0}, {}}, {"r0"}},
        {"unit description", [&] { c.change_unit_parameters(tree.u, {.description = name}); }, {{}, {}, {}},
         {"new"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.renamed);
        // The trees keep the names they showed.
        for (int i = 0; i < int(trees(c).size()); ++i)
            for (const auto& object : k.rows[i])
                trees(c)[i]->item_index(*object)->data();
        // Attached after the names were read above, so they count only what the rename causes.
        QList<std::shared_ptr<QSignalSpy>> refreshed;
        for (StructureTreeModel* model : trees(c))
            refreshed.append(std::make_shared<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
        QSignalSpy changed(&c, &ProjectControl::object_changed_signal);
        k.rename();
        EXPECT_EQ(described(changed), k.announced);
        for (int i = 0; i < refreshed.size(); ++i) {
            // One signal for each row: p0 has two fields in g0, so the diagrams tree sends two.
            // The test stops on a wrong count because the emissions are read by position next.
            ASSERT_EQ(refreshed[i]->count(), k.rows[i].size()) << "tree " << i;
            for (int j = 0; j < k.rows[i].size(); ++j) {
                // Both corners of the signal must be the same index, so exactly one row is
                // refreshed, and only for its displayed text. A field is described as "field:new",
                // and the last part after the colon is the name its row has to show.
                const QList<QVariant>& emission = refreshed[i]->at(j);
                EXPECT_EQ(emission.at(0).value<QModelIndex>(), *trees(c)[i]->item_index(*k.rows[i][j]));
                EXPECT_EQ(emission.at(1).value<QModelIndex>(), emission.at(0).value<QModelIndex>());
                EXPECT_EQ(emission.at(2).value<QList<int>>(), QList<int>{Qt::DisplayRole});
                // And show the new name (a field its point's).
                EXPECT_EQ(emission.at(0).value<QModelIndex>().data().toString(),
                          describe(k.rows[i][j]).section(QLatin1Char(':'), -1));
            }
        }
    }
    reopen();
    // Read again from the file, at the positions where the tree was made: p1 is the second point
    // and r1 the second route.
    const auto unit = control().project()->databases_list()[0]->units_list()[0];
    EXPECT_EQ(unit->name(), "new");
    EXPECT_EQ(unit->description(), "new");
    EXPECT_EQ(unit->points_list()[1]->description(), "new");
    EXPECT_EQ(unit->routes_list()[1]->name(), "new");
}

// The change sets several values in turn without undoing earlier ones. The name is accepted, the
// time 70000 is then refused with an error, and the row has to follow the name that was really
// set.
TEST_F(Structure, AFailedChangeKeepsWhatWasSetShowsItAndAnnouncesNothing)
{
    const auto unit = add_branch()->parent()->parent();
    QSignalSpy refreshed(control().project_model(), &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    EXPECT_THROW(control().change_unit_parameters(unit, {.name = QStringLiteral("new"), .stationary_time = 70000}),
                 Error);
    EXPECT_EQ(unit->name(), "new");
    // The tree is refreshed although the call threw, or it would go on showing the old name.
    EXPECT_EQ(refreshed.count(), 1);
    // The change as a whole failed, so listeners are not told of it.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(Structure, AStoreFailureInsideTheBracketLeavesTheTreesAsTheFile)
{
    const auto spec = add_branch();
    const auto point = spec->parent();
    const auto unit = point->parent();
    const struct {
        const char* kind;
        // Each creation passes one number that is refused with an error, so it fails after its
        // parent was accepted and while the new row would be coming into the tree.
        std::function<void()> create;
    } cases[] = {
        {"unit", [&] { control().create_unit(unit->parent(), {.stationary_time = 70000}); }},
        {"point", [&] { control().create_point(unit, {.channel_id = 300}); }},
        {"capture specification", [&] { control().create_spec(point, {.average_count = 70000}); }},
    };
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_THROW(c.create(), Error);
        ProjectTreeModel& tree = *control().project_model();
        // One child at each level, as the branch made them. A row left behind by a failed creation
        // would make it two, pointing to an object the project does not have.
        EXPECT_EQ(tree.rowCount(*tree.item_index(*unit->parent())), 1);
        EXPECT_EQ(tree.rowCount(*tree.item_index(*unit)), 1);
        EXPECT_EQ(tree.rowCount(*tree.item_index(*point)), 1);
    }
    EXPECT_EQ(created.count(), 0);
    reopen();
    // The file is counted too, since trees without the new rows would be wrong if the file had
    // kept a half-made object.
    const auto reopened = control().project()->databases_list()[0]->units_list();
    ASSERT_EQ(reopened.size(), 1);
    EXPECT_EQ(reopened[0]->points_list().size(), 1);
    EXPECT_EQ(reopened[0]->points_list()[0]->capture_specifications_list().size(), 1);
}

TEST_F(Structure, LockingAnnouncesALockEventAndReachesTheFile)
{
    const auto spec = add_branch();
    QSignalSpy events(&control(), &ProjectControl::object_event_signal);
    control().lock_spec(spec);
    ASSERT_EQ(events.count(), 1);
    // The emission carries the object in its second argument and the event in its third, and both
    // must name the same capture specification.
    EXPECT_EQ(events.at(0).at(1).value<std::shared_ptr<BaseObject>>(), spec);
    const auto event = events.at(0).at(2).value<ObjectEventPtr>();
    // Events are passed by a pointer to their base type, so the cast is what shows that this one
    // is a lock and not another kind of event.
    ASSERT_NE(std::dynamic_pointer_cast<const LockEvent>(event), nullptr);
    EXPECT_EQ(event->db_object, spec);
    reopen();
    // Looked up anew after reopening, so that the flag comes from the file and not from the object
    // that was locked.
    EXPECT_TRUE(control().project()->databases_list()[0]->units_list()[0]->points_list()[0]
                    ->capture_specifications_list()[0]
                    ->is_locked());
}

TEST_F(Structure, DiagramPicturesAndFieldPositionsChange)
{
    const auto point = add_branch()->parent();
    const auto diagram = control().create_diagram(point->parent());
    const auto field = control().create_field(diagram, point);
    // A diagram accepts a picture of exactly this size here; the one of 10 by 10 below is refused.
    QImage picture(image_width, image_height, QImage::Format_RGB888);
    picture.fill(QColor(10, 20, 30));
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    QSignalSpy refreshed(control().diagrams_model(), &QAbstractItemModel::dataChanged);

    control().change_diagram_parameters(diagram, {.description = QStringLiteral("side")}, picture);
    // Only two of the field's positions are given. Both are read back from the file at the end.
    control().change_field_parameters(field, {.point_x = 495, .field_y = 376});
    // The refused picture must leave the earlier one and the description "side" in place, which
    // the reopened diagram confirms.
    EXPECT_THROW(control().change_diagram_parameters(diagram, {}, QImage(10, 10, QImage::Format_RGB888)), Error);

    // Two successful changes were announced; the refused one adds nothing.
    EXPECT_EQ(changed.count(), 2);
    // Neither a description, a picture nor a position appears in the tree's text, so no row is
    // refreshed.
    EXPECT_EQ(refreshed.count(), 0);
    reopen();
    const auto reopened = control().project()->databases_list()[0]->units_list()[0]->diagrams_list()[0];
    EXPECT_EQ(reopened->description(), "side");
    // The colour must come back exactly as it was filled in, so the picture may not lose precision
    // on its way through the file.
    EXPECT_EQ(reopened->get_image()->pixelColor(100, 100), QColor(10, 20, 30));
    EXPECT_EQ(reopened->fields_list()[0]->point_x(), 495);
    EXPECT_EQ(reopened->fields_list()[0]->field_y(), 376);
}

}  // namespace
}  // namespace tervalis::testing
