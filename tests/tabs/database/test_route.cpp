// The route editor: the stored order as loaded, the order as saved, and saves that fail halfway.

#include "tabs/database/editors_fixture.h"

#include "models/routeorder.h"
#include "models/routestree.h"
#include "models/specscheckbox.h"
#include "support/cursor.h"
#include "tabs/database/route.h"
#include "tabs/nodes/database/route.h"
#include "widgets/projectedit.h"
#include "widgets/waitcursor.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QTreeView>

namespace tervalis {
namespace {

using RouteEditorTest = testing::EditorTest;

RouteTabContent& route_editor(TabWidget& frame)
{
    // A wrong content throws std::bad_cast here, so the tests need no null check.
    return dynamic_cast<RouteTabContent&>(*frame.tab_content());
}

// "P1: S1 S2 | P2: S4", the order as the editor shows it.
QString shown_order(const RouteTabContent& editor)
{
    QStringList points;
    for (const std::shared_ptr<BasePoint>& point : editor.order_model->points()) {
        QStringList specs;
        for (const auto& spec : editor.order_model->specs(*point))
            specs.append(spec->name());
        points.append(point->name() + QStringLiteral(": ") + specs.join(QLatin1Char(' ')));
    }
    return points.join(QStringLiteral(" | "));
}

// "S1=0 S2=1", the stored connections in list order.
QString stored_connections(const BaseRoute& route)
{
    // The connections are not sorted by number, so a text such as "S1=2 S2=0" shows both the list
    // order and the numbers. A connection without a number is shown with a dash.
    QStringList texts;
    for (const auto& connection : route.route_connections_list())
        texts.append(connection->capture_specification()->name() + QLatin1Char('=') +
                     (connection->order_index() ? QString::number(*connection->order_index()) : QStringLiteral("-")));
    return texts.join(QLatin1Char(' '));
}

// Sets the given state outright instead of flipping it, so asking for a state that is already
// there changes nothing. The object may be a capture specification or a whole point. ASSERT_TRUE
// requires a void function, and its failure leaves this helper only, not the calling test.
void tick(RouteTabContent& editor, const BaseObject& object, bool ticked)
{
    const QModelIndex index = editor.specs_model->mapFromSource(project_tree_index(object));
    ASSERT_TRUE(index.isValid());
    editor.specs_model->setData(index, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

TEST_F(RouteEditorTest, LoadsTheStoredOrder)
{
    const auto& s = plant().specs;  // P1: S1 S2 S3, P2: S4, P3: S5 S6
    struct Case {
        const char* what;
        QList<std::pair<int, std::optional<int>>> connections;  // spec, order number
        QString shown;
    };
    // In the first case S1 has 2, S2 has 0 and S3 has 1, which gives S2 S3 S1. In the third, S2
    // without a number ties with S3 at 0 and comes first by list order. In the last, the numbers
    // lead from P1 to P2 and back; S2 is drawn into P1's first stretch, so P2 follows.
    const QList<Case> cases{
        {"numbers 2, 0, 1", {{0, 2}, {1, 0}, {2, 1}}, QStringLiteral("P1: S2 S3 S1")},
        {"equal numbers keep the list order", {{2, 1}, {0, 1}, {1, 1}}, QStringLiteral("P1: S3 S1 S2")},
        {"none counts as 0", {{0, 1}, {1, std::nullopt}, {2, 0}}, QStringLiteral("P1: S2 S3 S1")},
        {"a point keeps one stretch", {{0, 0}, {3, 1}, {1, 2}}, QStringLiteral("P1: S1 S2 | P2: S4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new route for each case keeps the connections of one case out of the next.
        const auto route = control().create_route(plant().unit);
        for (const auto& [spec, order] : c.connections)
            control().create_route_connection(route, s[spec], order);
        const auto frame = open(std::make_shared<RouteNode>(route));
        EXPECT_EQ(shown_order(route_editor(*frame)), c.shown);
        // Sorting and gathering the stops while loading is not an edit, even where the shown order
        // differs from the stored list.
        EXPECT_FALSE(frame->tab_content()->dirty());
    }
    // Numbered 0 to 2 in another list order, the route is what the editor shows: nothing to write.
    const auto route = control().create_route(plant().unit);
    for (const auto& [spec, order] : QList<std::pair<int, int>>{{0, 2}, {1, 0}, {2, 1}})
        control().create_route_connection(route, s[spec], order);
    const auto frame = open(std::make_shared<RouteNode>(route));
    // Nothing was edited, so the tab is marked dirty by hand. The save then has to find for itself
    // that the shown order matches the stored numbers.
    route_editor(*frame).set_dirty(true);
    const int writes = store().writes;
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(store().writes, writes);
}

TEST_F(RouteEditorTest, TickListHoldsACaptureSpecificationConnectedTwiceOnce)
{
    // S1 is already the first stop of the plant's route; this connects it a second time, with
    // number 3, behind S4.
    control().create_route_connection(plant().route, plant().specs[0], 3);
    const auto frame = open(std::make_shared<RouteNode>(plant().route));
    RouteTabContent& editor = route_editor(*frame);
    EXPECT_EQ(editor.enabled_specs->count(plant().specs[0].get()), 1);
    // The earlier of the two connections decides the place, so S1 stays in front.
    EXPECT_EQ(shown_order(editor), QStringLiteral("P1: S1 S2 | P2: S4"));
    // One untick has to remove S1 altogether; a second entry left in the list would keep it
    // ticked.
    tick(editor, *plant().specs[0], false);
    EXPECT_FALSE(editor.enabled_specs->contains(plant().specs[0].get()));
    EXPECT_EQ(shown_order(editor), QStringLiteral("P1: S2 | P2: S4"));
}

TEST_F(RouteEditorTest, SaveNumbersTheWholeOrderAndAnnouncesInOrder)
{
    // Gives P3 a third capture specification that is not among the plant's six, so ticking the
    // point has to find it in the project.
    const auto s7 = control().create_spec(plant().points[2], {.name = QStringLiteral("S7")});
    const auto frame = open(std::make_shared<RouteNode>(plant().route));
    RouteTabContent& editor = route_editor(*frame);
    tick(editor, *plant().points[2], true);  // S5 S6 S7
    tick(editor, *plant().specs[2], false);  // S3 was not ticked: nothing
    // S3 joins the end of P1's stretch, before P2, and not the end of the whole route.
    tick(editor, *plant().specs[2], true);
    tick(editor, *plant().specs[1], false);  // P1: S1 S3
    EXPECT_EQ(shown_order(editor), QStringLiteral("P1: S1 S3 | P2: S4 | P3: S5 S6 S7"));
    ASSERT_TRUE(editor.dirty());

    QStringList announced;
    const auto record = [&](const char* kind) {
        // The inner lambda outlives the call that makes it, so it copies kind and refers only to
        // the list, which lives until the test ends.
        return [&announced, kind](const std::shared_ptr<BaseProject>&, const ChangedObject& object) {
            const auto* item = std::get_if<std::shared_ptr<BaseObject>>(&object);
            announced.append(QString::fromLatin1(kind) +
                             (dynamic_cast<BaseRoute*>(item->get()) ? QStringLiteral(" route")
                                                                    : QStringLiteral(" connection")));
        };
    };
    QObject::connect(&control(), &ProjectControl::object_changed_signal, record("changed"));
    QObject::connect(&control(), &ProjectControl::object_deleted_signal, record("deleted"));
    QObject::connect(&control(), &ProjectControl::object_created_signal, record("created"));
    EXPECT_TRUE(frame->save_changes());
    EXPECT_FALSE(editor.dirty());
    // The numbers run from 0 without a gap across the points, so S4, the first stop of P2, follows
    // S3 with 2.
    EXPECT_EQ(stored_connections(*plant().route), QStringLiteral("S1=0 S3=1 S4=2 S5=3 S6=4 S7=5"));
    // Three deletions stand for the old S1, S2 and S4 and six creations for the new order. The
    // store is written the other way round, creations first, so this order is that of the
    // announcements and not of the writes.
    QStringList expected{QStringLiteral("changed route")};
    for (int i = 0; i < 3; ++i)
        expected.append(QStringLiteral("deleted connection"));
    for (int i = 0; i < 6; ++i)
        expected.append(QStringLiteral("created connection"));
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(plant().route->last_change_datetime(), clock().time);
    EXPECT_EQ(plant().route->name(), QStringLiteral("Walk"));
    (void)s7;

    // Moving a point and saving again keeps the visiting order as shown.
    editor.order_tree->setCurrentIndex(editor.order_model->index(2, 0));
    editor.move_up();
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(stored_connections(*plant().route), QStringLiteral("S1=0 S3=1 S5=2 S6=3 S7=4 S4=5"));
}

// Fault: saving a new order of a plant's route (thousands of stops, every connection written anew)
// froze the window for a second and more under the plain arrow. A long route is written under the
// wait cursor, which is gone when the save ends; a short one without a flicker of it.
TEST_F(RouteEditorTest, ALongRouteIsSavedUnderTheWaitCursor)
{
    const auto long_route = control().create_route(plant().unit, {.name = QStringLiteral("Long")});
    // Starting with one stop matters to the loop below, which makes a point when the count leaves
    // a remainder of 1.
    QList<std::shared_ptr<BaseCaptureSpecification>> stops{plant().specs[0]};
    // The objects are created as one save instead of one for each point and stop.
    control().in_one_save([&] {
        // Ten to a point: a name is chosen among those of the point.
        for (std::shared_ptr<BasePoint> point; stops.size() < connections_worth_a_wait / 2;) {
            // True at 1, 11, 21 and so on. The first pass therefore creates a point before a
            // capture specification is put under it.
            if (stops.size() % 10 == 1)
                point = control().create_point(plant().unit);
            stops.append(control().create_spec(point));
        }
        // Half the threshold is enough stops: a new order deletes the old connections and creates
        // as many again, so both halves count towards it.
        control().set_route_connections(long_route, stops);
    });
    for (const auto& route : {plant().route, long_route}) {
        SCOPED_TRACE(route->name().toStdString());
        const auto frame = open(std::make_shared<RouteNode>(route));
        RouteTabContent& editor = route_editor(*frame);
        // Moving the second point to the front changes the numbers, so the save has connections to
        // write for both routes.
        editor.order_tree->setCurrentIndex(editor.order_model->index(1, 0));
        editor.move_up();
        // The outer optional tells whether a creation was announced at all, the inner one whether
        // a cursor was set at that moment. A single optional could not tell "no cursor" from
        // "never asked".
        std::optional<std::optional<Qt::CursorShape>> cursor;
        QObject::connect(&control(), &ProjectControl::object_created_signal, frame.get(), [&] {
            // The first announcement is enough, and it comes while the save is still running.
            if (!cursor)
                cursor = testing::override_cursor();
        });
        EXPECT_TRUE(frame->save_changes());
        ASSERT_TRUE(cursor);
        EXPECT_EQ(*cursor, route == long_route ? std::optional(Qt::WaitCursor) : std::nullopt);
        // The cursor has to be taken back by the time save_changes returns.
        EXPECT_EQ(testing::override_cursor(), std::nullopt);
    }
}

TEST_F(RouteEditorTest, CaptureSpecificationDeletedElsewhereLeavesACleanTabClean)
{
    const auto frame = open(std::make_shared<RouteNode>(plant().route));
    RouteTabContent& editor = route_editor(*frame);
    // The deletion reaches the editor through the frame, so the link has to stand before S4 is
    // deleted.
    QObject::connect(&control(), &ProjectControl::object_deleted_signal, frame.get(), &TabWidget::object_deleted);
    control().delete_spec(plant().specs[3]);  // S4, the only one of P2
    EXPECT_FALSE(editor.dirty());
    // P2 has no stop left and leaves the order with S4, instead of staying as an empty point.
    EXPECT_EQ(shown_order(editor), QStringLiteral("P1: S1 S2"));
    EXPECT_FALSE(editor.enabled_specs->contains(plant().specs[3].get()));
}

// The routes tree shows the route's connections in their list order.
void expect_tree_shows(const RoutesTreeModel& model, const BaseRoute& route)
{
    // The index is empty if the tree does not hold the route. The row count is asserted before the
    // loop, so no row is read past the end of the list.
    const std::optional<QModelIndex> index = model.item_index(route);
    ASSERT_TRUE(index);
    const QList<std::shared_ptr<BaseRouteConnection>> connections = route.route_connections_list();
    ASSERT_EQ(model.rowCount(*index), connections.size());
    // Rows are compared by address, so a row still holding a deleted connection fails even if its
    // text looks right.
    for (int row = 0; row < connections.size(); ++row)
        EXPECT_EQ(model.item_object(model.index(row, 0, *index)).get(), connections[row].get());
}

TEST_F(RouteEditorTest, SaveFailingAtAnyWriteLeavesTheRouteAsItWas)
{
    // A view on the routes tree, the route open, follows every change.
    QAbstractItemModelTester tester(control().routes_model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The expanded view reads rows as they come and go, also while a failed save is being undone.
    // In fatal mode the tester ends the run at the first model signal that does not fit the rows.
    QTreeView view;
    view.setModel(control().routes_model());
    view.expandAll();
    // Three old connections and two new ones: writes 1-2 create, 3-5 delete.
    for (const int k : {1, 2, 3, 5}) {
        // The failing write is in turn the first creation, the last creation, the first deletion
        // and the last deletion.
        SCOPED_TRACE(k);
        const QString before = stored_connections(*plant().route);
        const auto frame = open(std::make_shared<RouteNode>(plant().route));
        RouteTabContent& editor = route_editor(*frame);
        tick(editor, *plant().specs[3], false);
        // Row 1 under the first point is S2. Moved up, it goes before S1, and with S4 unticked the
        // new order is S2 S1.
        editor.order_tree->setCurrentIndex(editor.order_model->index(1, 0, editor.order_model->index(0, 0)));
        editor.move_up();
        store().fail_at = store().writes + k;
        // The content is called directly, not through the frame, so the error arrives here instead
        // of turning into a prompt and a false result.
        EXPECT_THROW(editor.save_changes(), Error);
        EXPECT_TRUE(editor.dirty());
        // Zero turns the failure off; the second save below depends on it.
        store().fail_at = 0;
        QList<std::pair<QString, int>> stored;
        QList<std::shared_ptr<BaseRouteConnection>> connections = plant().route->route_connections_list();
        // Undoing the save may put connections back at other places in the list, so they are
        // sorted by number before the comparison. What has to survive is the visiting order, not
        // the list order.
        std::stable_sort(connections.begin(), connections.end(),
                         [](const auto& a, const auto& b) { return a->order_index() < b->order_index(); });
        QStringList by_order;
        for (const auto& connection : connections)
            by_order.append(connection->capture_specification()->name() + QLatin1Char('=') +
                            QString::number(*connection->order_index()));
        EXPECT_EQ(by_order.join(QLatin1Char(' ')), QStringLiteral("S1=0 S2=1 S4=2"));
        // Catches new connections left over from the failed save, which would raise the count
        // above three.
        EXPECT_EQ(plant().route->route_connections_count(), 3);
        // The tree has to agree with the list as it is now, whatever order the undoing left.
        expect_tree_shows(*control().routes_model(), *plant().route);
        (void)before;

        // The tab still holds the edit; the next save goes through.
        EXPECT_TRUE(editor.save_changes());
        EXPECT_EQ(stored_connections(*plant().route), QStringLiteral("S2=0 S1=1"));
        expect_tree_shows(*control().routes_model(), *plant().route);
        // Back to the plant's route for the next case.
        control().set_route_connections(plant().route, {plant().specs[0], plant().specs[1], plant().specs[3]});
    }
}

TEST_F(RouteEditorTest, ConnectionsOfAnotherUnitAreRefusedBeforeAnyWrite)
{
    const auto unit = control().create_unit(plant().database, {.name = QStringLiteral("Fan")});
    const auto point = control().create_point(unit, {.name = QStringLiteral("F1")});
    const auto spec = control().create_spec(point, {.name = QStringLiteral("FS")});
    const int writes = store().writes;
    // S1 alone would be accepted, but FS belongs to the other unit. The whole list is checked
    // before the store is touched, so S1 is not written either.
    EXPECT_THROW(control().set_route_connections(plant().route, {plant().specs[0], spec}), Error);
    EXPECT_EQ(store().writes, writes);
    EXPECT_EQ(stored_connections(*plant().route), QStringLiteral("S1=0 S2=1 S4=2"));
    // The stored list itself writes nothing.
    control().set_route_connections(plant().route, {plant().specs[0], plant().specs[1], plant().specs[3]});
    // An equal list is recognised as such; otherwise the three connections would be deleted and
    // created again.
    EXPECT_EQ(store().writes, writes);
}

}  // namespace
}  // namespace tervalis
