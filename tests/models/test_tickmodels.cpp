// The tick models over the project tree and the route order model.

#include "api/database/base/base.h"
#include "fixtures/controller.h"
#include "models/pointscheckbox.h"
#include "models/routeorder.h"
#include "models/specscheckbox.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <unordered_set>

namespace tervalis::testing {
namespace {

// Tests two check box proxies over the controller's project tree, one for capture specifications
// and one for points, and the model that keeps a route's points and capture specifications in
// order. A fixture builds one small tree; each proxy shares a list of ticked objects with its
// test, so a change made through the model can be read from the list and the other way round.
// Recorders turn model signals into strings, which lets the tests compare what was announced and
// in which sequence. The route order tests reuse the same tree but add objects to their model by
// hand.
QString name_of(const std::shared_ptr<BaseObject>& object)
{
    const auto* described = dynamic_cast<const BaseDescribedObject*>(object.get());
    return described ? described->name() : QStringLiteral("?");
}

// A unit "u" of database "d" with points p0 (capture specifications a, b, c), p1 (none) and
// p2 (x).
class TickModels : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // Creation order matters here: the tests expect p0, p1 and p2 at rows 0, 1 and 2 of the
        // unit, and a, b and c at rows 0, 1 and 2 of p0.
        d = control().create_database({.name = QStringLiteral("d")});
        u = control().create_unit(d, {.name = QStringLiteral("u")});
        p0 = control().create_point(u, {.name = QStringLiteral("p0")});
        p1 = control().create_point(u, {.name = QStringLiteral("p1")});
        p2 = control().create_point(u, {.name = QStringLiteral("p2")});
        a = control().create_spec(p0, {.name = QStringLiteral("a")});
        b = control().create_spec(p0, {.name = QStringLiteral("b")});
        c = control().create_spec(p0, {.name = QStringLiteral("c")});
        x = control().create_spec(p2, {.name = QStringLiteral("x")});
    }

    // A model of the kind over the project tree, watched.
    template <class Model, class List>
    std::unique_ptr<Model> make(const std::shared_ptr<List>& list)
    {
        // The list is shared, not handed over: the test keeps its own pointer and can inspect or
        // change the entries while the model is in use.
        auto model = std::make_unique<Model>(list, nullptr);
        model->setSourceModel(control().project_model());
        watch().watch(model.get());
        return model;
    }
    template <class Model>
    QModelIndex row_of(const Model& model, const BaseObject& object)
    {
        // The object must still be in the project tree, because the looked-up index is
        // dereferenced without a check. A deleted object therefore can't be passed here, even if a
        // tick list still holds it.
        return model.mapFromSource(*control().project_model()->item_index(object));
    }

    std::shared_ptr<BaseDatabase> d;
    std::shared_ptr<BaseUnit> u;
    std::shared_ptr<BasePoint> p0, p1, p2;
    std::shared_ptr<BaseCaptureSpecification> a, b, c, x;
};

// Records a tick model's signals in order: "+name", "-name" for its object signals and
// "changed name" for each dataChanged of the check state.
template <class Model>
QStringList* record(Model& model, QObject* context)
{
    // The strings belong to the context object and are deleted when it is destroyed, so the
    // returned pointer must not be used after that. The context is also the receiver of the
    // connections, which end with it.
    auto* events = new QStringList;
    QObject::connect(context, &QObject::destroyed, [events] { delete events; });
    // Makes a slot for one prefix. The inner lambda is generic, so the same code serves signals
    // that carry a capture specification and signals that carry a point.
    const auto sign = [events](const char* prefix) {
        return [events, prefix](const auto& object) { events->append(QLatin1String(prefix) + name_of(object)); };
    };
    // The branch is chosen at compile time because each model has signals the other may lack; a
    // plain if would need both pairs to exist in Model.
    if constexpr (std::is_same_v<Model, SpecsCheckboxProxyModel>) {
        QObject::connect(&model, &Model::enable_spec_signal, context, sign("+"));
        QObject::connect(&model, &Model::disable_spec_signal, context, sign("-"));
    } else {
        QObject::connect(&model, &Model::enable_point_signal, context, sign("+"));
        QObject::connect(&model, &Model::disable_point_signal, context, sign("-"));
    }
    QObject::connect(&model, &QAbstractItemModel::dataChanged, context,
                     [events, &model](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                         // An announcement has to cover exactly one row and name just the check
                         // state role; a wider range or a missing role list fails here, whichever
                         // test is recording.
                         EXPECT_EQ(first, last);
                         EXPECT_EQ(roles, QList<int>{Qt::CheckStateRole});
                         events->append(QStringLiteral("changed ") + model.data(first).toString());
                     });
    return events;
}

TEST_F(TickModels, SpecsTreeShowsTheUnitDownToItsCaptureSpecifications)
{
    auto list = std::make_shared<SpecsCheckboxProxyModel::List>();
    auto model = make<SpecsCheckboxProxyModel>(list);
    const QModelIndex unit = row_of(*model, *u);
    ASSERT_EQ(model->rowCount(unit), 3);
    EXPECT_EQ(model->data(model->index(2, 0, unit)).toString(), "p2");
    const QModelIndex point = model->index(0, 0, unit);
    ASSERT_EQ(model->rowCount(point), 3);
    EXPECT_EQ(model->data(model->index(1, 0, point)).toString(), "b");
    // Capture specifications are the leaves of this tree.
    EXPECT_EQ(model->rowCount(model->index(1, 0, point)), 0);
    EXPECT_EQ(model->columnCount(unit), 1);
}

TEST_F(TickModels, SpecsCheckStates)
{
    struct Case {
        const char* what;
        QList<std::shared_ptr<BaseCaptureSpecification>> ticked;
        std::shared_ptr<BaseObject> row;
        QVariant state;
    };
    // A point's state follows from its children: with a, b and c below p0, a list of {b} gives
    // partially checked and {x} gives unchecked, as x belongs to p2. A point with no children
    // counts as checked, since nothing below it is unticked. Units and databases have no state,
    // which the empty variant stands for.
    const std::vector<Case> cases = {
        {"all ticked", {a, b, c}, p0, Qt::Checked},
        {"some ticked", {b}, p0, Qt::PartiallyChecked},
        {"none ticked", {x}, p0, Qt::Unchecked},
        {"no capture specifications", {}, p1, Qt::Checked},
        {"ticked capture specification", {b}, b, Qt::Checked},
        {"unticked capture specification", {b}, a, Qt::Unchecked},
        {"unit", {a, b, c, x}, u, QVariant()},
        {"database", {a}, d, QVariant()},
    };
    for (const Case& test : cases) {
        auto model = make<SpecsCheckboxProxyModel>(std::make_shared<SpecsCheckboxProxyModel::List>(test.ticked));
        const QVariant state = model->data(row_of(*model, *test.row), Qt::CheckStateRole);
        // Validity is compared separately because toInt gives 0 for an empty variant, the same
        // number as Qt::Unchecked. Without this check a unit without a state would look like an
        // unticked row.
        EXPECT_EQ(state.isValid(), test.state.isValid()) << test.what;
        if (test.state.isValid()) {
            EXPECT_EQ(state.toInt(), test.state.toInt()) << test.what;
        }
    }
    auto model = make<SpecsCheckboxProxyModel>(std::make_shared<SpecsCheckboxProxyModel::List>());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::CheckStateRole).isValid()) << "project row";
    const Qt::ItemFlags checkable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    // p1 can be ticked by the user although it has no capture specifications.
    EXPECT_EQ(model->flags(row_of(*model, *p1)), checkable);
    EXPECT_EQ(model->flags(row_of(*model, *a)), checkable);
    EXPECT_EQ(model->flags(row_of(*model, *u)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // A row without a check state also refuses to be given one.
    EXPECT_FALSE(model->setData(row_of(*model, *u), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(TickModels, SpecsSetDataOnACaptureSpecification)
{
    auto list = std::make_shared<SpecsCheckboxProxyModel::List>(QList{c});
    auto model = make<SpecsCheckboxProxyModel>(list);
    QObject context;
    QStringList* events = record(*model, &context);
    // Any value but 0 ticks; the point's row is announced after the signal.
    EXPECT_TRUE(model->setData(row_of(*model, *a), Qt::PartiallyChecked, Qt::CheckStateRole));
    EXPECT_TRUE(model->setData(row_of(*model, *c), 0, Qt::CheckStateRole));
    // The list starts as {c}. Ticking a appends it, giving {c, a}, and unticking c leaves {a}. The
    // point is announced both times because its own state depends on its children.
    EXPECT_EQ(*events, (QStringList{"+a", "changed p0", "-c", "changed p0"}));
    EXPECT_EQ(list->items(), (QList<std::shared_ptr<BaseCaptureSpecification>>{a}));
    // Unticking one that is not listed, and other roles, change nothing.
    events->clear();
    EXPECT_FALSE(model->setData(row_of(*model, *b), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model->setData(row_of(*model, *b), Qt::Checked, Qt::DisplayRole));
    EXPECT_FALSE(model->setData(row_of(*model, *b), Qt::Checked, Qt::EditRole));
    EXPECT_TRUE(events->isEmpty());
    // The owner's own change shows at once.
    list->remove_one(a.get());
    EXPECT_EQ(model->data(row_of(*model, *a), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(TickModels, SpecsSetDataOnAPointTogglesItsCaptureSpecificationsInRowOrder)
{
    // The list order c, x, a differs from the row order on purpose, to show which of the two
    // decides the sequence of signals.
    auto list = std::make_shared<SpecsCheckboxProxyModel::List>(QList{c, x, a});
    auto model = make<SpecsCheckboxProxyModel>(list);
    QObject context;
    QStringList* events = record(*model, &context);
    const QModelIndex point = row_of(*model, *p0);
    // Partly ticked: each ticked one is unticked, whatever the value.
    EXPECT_TRUE(model->setData(point, Qt::Checked, Qt::CheckStateRole));
    // The signals follow the rows, a before c, and b is skipped because it was not ticked. Here
    // the capture specifications' rows are announced, whereas setting one directly announces its
    // point.
    EXPECT_EQ(*events, (QStringList{"-a", "changed a", "-c", "changed c"}));
    // Unticked: all are ticked, appended in row order.
    events->clear();
    EXPECT_TRUE(model->setData(point, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(*events, (QStringList{"+a", "changed a", "+b", "changed b", "+c", "changed c"}));
    // x stays at the front: it belongs to p2, so neither toggle of p0 touches it. The three others
    // were removed by the first toggle and are appended again by the second.
    EXPECT_EQ(list->items(), (QList<std::shared_ptr<BaseCaptureSpecification>>{x, a, b, c}));
    // A point without capture specifications answers true and does nothing.
    events->clear();
    EXPECT_TRUE(model->setData(row_of(*model, *p1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(events->isEmpty());
}

TEST_F(TickModels, SpecsSwitchCheckStateAnnouncesThePointTwice)
{
    auto list = std::make_shared<SpecsCheckboxProxyModel::List>();
    auto model = make<SpecsCheckboxProxyModel>(list);
    QObject context;
    QStringList* events = record(*model, &context);
    model->switch_check_state(row_of(*model, *b));
    // One switch announces the point twice, once more than setData on the same row does.
    EXPECT_EQ(*events, (QStringList{"+b", "changed p0", "changed p0"}));
    events->clear();
    model->switch_check_state(row_of(*model, *b));
    EXPECT_EQ(*events, (QStringList{"-b", "changed p0", "changed p0"}));
    events->clear();
    // Switching works on capture specification rows. A point's row and an invalid index are passed
    // over without a signal, unlike setData on a point, which toggles all its children.
    model->switch_check_state(row_of(*model, *p0));
    model->switch_check_state(QModelIndex());
    EXPECT_TRUE(events->isEmpty());
    EXPECT_TRUE(list->empty());
}

TEST_F(TickModels, SpecsDuplicatesCountEachOccurrence)
{
    auto list = std::make_shared<SpecsCheckboxProxyModel::List>();
    auto model = make<SpecsCheckboxProxyModel>(list);
    const QModelIndex row = row_of(*model, *a);
    model->setData(row, Qt::Checked, Qt::CheckStateRole);
    // Ticking an object that is ticked already adds a second entry, so the list now holds a twice.
    model->setData(row, Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(model->setData(row, Qt::Unchecked, Qt::CheckStateRole));
    // Unticking took out one of the two entries. The row stays checked as long as at least one is
    // left.
    EXPECT_EQ(model->data(row, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(list->count(a.get()), 1);
}

TEST_F(TickModels, SpecsTreeFollowsTheControllerWithoutPruning)
{
    auto list = std::make_shared<SpecsCheckboxProxyModel::List>(QList{a, x});
    auto model = make<SpecsCheckboxProxyModel>(list);
    auto points = make<PointsCheckboxProxyModel>(
        std::make_shared<PointsCheckboxProxyModel::List>(QList<std::shared_ptr<BaseObject>>{p2}));
    // p1 had no children and so counted as checked. The new child is not in the list, which turns
    // the point to unchecked.
    const auto y = control().create_spec(p1, {.name = QStringLiteral("y")});
    EXPECT_EQ(model->rowCount(row_of(*model, *p1)), 1);
    EXPECT_EQ(model->data(row_of(*model, *p1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    control().delete_spec(a);
    control().delete_point(p2);
    EXPECT_EQ(model->rowCount(row_of(*model, *p0)), 2);
    EXPECT_EQ(model->rowCount(row_of(*model, *u)), 2);
    // The rows of a and x are gone, x along with its point p2, but the list still holds both.
    // Dropping deleted objects from it is left to the list's owner.
    EXPECT_EQ(list->size(), 2);
    EXPECT_EQ(points->rowCount(row_of(*points, *u)), 2);
    // p1 has the child y by now, but the points proxy keeps capture specifications out of sight.
    EXPECT_EQ(points->rowCount(row_of(*points, *p1)), 0);
    EXPECT_EQ(points->enabled_points()->size(), 1);
    control().create_unit(d, {.name = QStringLiteral("v")});
    control().create_point(u, {.name = QStringLiteral("p3")});
    EXPECT_EQ(model->rowCount(row_of(*model, *d)), 2);
    // p0, p1 and the new p3; p2 was deleted above.
    EXPECT_EQ(points->rowCount(row_of(*points, *u)), 3);
}

TEST_F(TickModels, PointsListShowsTheUnitsPointsWithoutChildren)
{
    auto list = std::make_shared<PointsCheckboxProxyModel::List>(QList<std::shared_ptr<BaseObject>>{p2});
    auto model = make<PointsCheckboxProxyModel>(list);
    const QModelIndex unit = row_of(*model, *u);
    ASSERT_EQ(model->rowCount(unit), 3);
    EXPECT_EQ(model->data(model->index(0, 0, unit)).toString(), "p0");
    EXPECT_EQ(model->rowCount(model->index(0, 0, unit)), 0);
    struct Case {
        const char* what;
        QModelIndex row;
        int state;
        Qt::ItemFlags flags;
    };
    const Qt::ItemFlags checkable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    const std::vector<Case> cases = {
        {"listed point", row_of(*model, *p2), Qt::Checked, checkable},
        {"other point", row_of(*model, *p0), Qt::Unchecked, checkable},
        {"unit", unit, Qt::Unchecked, Qt::NoItemFlags},
        {"database", row_of(*model, *d), Qt::Unchecked, Qt::NoItemFlags},
        {"project", model->index(0, 0), Qt::Unchecked, Qt::NoItemFlags},
        {"invalid", QModelIndex(), Qt::Unchecked, Qt::NoItemFlags},
    };
    // An empty variant also reads as 0 here, so a row without a check state and an unticked point
    // share the expected number. The flags are what separates them: just the point rows are
    // enabled and checkable.
    for (const Case& test : cases) {
        EXPECT_EQ(model->data(test.row, Qt::CheckStateRole).toInt(), test.state) << test.what;
        EXPECT_EQ(model->flags(test.row), test.flags) << test.what;
    }
}

TEST_F(TickModels, PointsSetDataAndSwitch)
{
    auto list = std::make_shared<PointsCheckboxProxyModel::List>();
    auto model = make<PointsCheckboxProxyModel>(list);
    QObject context;
    QStringList* events = record(*model, &context);
    const QModelIndex row = row_of(*model, *p0);
    struct Case {
        QVariant value;
        int role;
        bool result;
        QStringList events;
        int count;
    };
    // The cases form one sequence on the same model and list, so they can't be reordered. The
    // count of p0 runs 1, 2, 1, 1, 1, 0, 0: a second tick adds a second entry, each successful
    // untick removes one, and other roles leave it alone.
    const std::vector<Case> cases = {
        {1, Qt::CheckStateRole, true, {"+p0"}, 1},  // partially checked counts as checked
        {Qt::Checked, Qt::CheckStateRole, true, {"+p0"}, 2},
        {0, Qt::CheckStateRole, true, {"-p0"}, 1},
        {Qt::Checked, Qt::DisplayRole, false, {}, 1},
        {Qt::Unchecked, Qt::EditRole, false, {}, 1},
        {Qt::Unchecked, Qt::CheckStateRole, true, {"-p0"}, 0},
        {Qt::Unchecked, Qt::CheckStateRole, false, {}, 0},  // not listed
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        events->clear();
        EXPECT_EQ(model->setData(row, cases[i].value, cases[i].role), cases[i].result) << i;
        // No "changed" entry is expected from setData on a point, even when it succeeds.
        EXPECT_EQ(*events, cases[i].events) << i;
        EXPECT_EQ(list->count(p0.get()), cases[i].count) << i;
    }
    events->clear();
    model->switch_check_state(row);
    model->switch_check_state(row);
    model->switch_check_state(QModelIndex());
    // In contrast to setData, a switch is followed by an announcement of the row. The invalid
    // index of the third call adds nothing.
    EXPECT_EQ(*events, (QStringList{"+p0", "changed p0", "-p0", "changed p0"}));
}

// --- Route order -------------------------------------------------------------------------------

class RouteOrder : public TickModels {
protected:
    void SetUp() override
    {
        TickModels::SetUp();
        // Watching starts while the order is still empty, so the rows the tests add are watched
        // from the first one on.
        watch().watch(&order);
    }

    // The order as "p0(a,b) p2(x)".
    QString shown() const { return shown(order); }
    // Takes the model as an argument so that a test can also print a model of its own instead of
    // the fixture's.
    static QString shown(const RouteOrderModel& model)
    {
        QStringList parts;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex point = model.index(r, 0);
            QStringList specs;
            for (int s = 0; s < model.rowCount(point); ++s)
                specs.append(model.data(model.index(s, 0, point)).toString());
            parts.append(model.data(point).toString() + "(" + specs.join(",") + ")");
        }
        return parts.join(" ");
    }

    RouteOrderModel order;
};

// Row notifications as "insert 0 p0", "remove 1 root", "move 2 -> 1 p0".
QStringList* record_rows(RouteOrderModel& model, QObject* context)
{
    // Owned by the context in the same way as the strings of the tick model recorder.
    auto* events = new QStringList;
    QObject::connect(context, &QObject::destroyed, [events] { delete events; });
    // Holds the model by reference, and the slots below copy that reference along with it, so the
    // model has to outlive the context.
    const auto where = [&model](const QModelIndex& parent) {
        return parent.isValid() ? model.data(parent).toString() : QStringLiteral("root");
    };
    // The signals sent before a change are used, so the parent's name is read while the old rows
    // are still in place.
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, context,
                     [=](const QModelIndex& parent, int first, int last) {
                         EXPECT_EQ(first, last);
                         events->append(QStringLiteral("insert %1 %2").arg(first).arg(where(parent)));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, context,
                     [=](const QModelIndex& parent, int first, int last) {
                         EXPECT_EQ(first, last);
                         events->append(QStringLiteral("remove %1 %2").arg(first).arg(where(parent)));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, context,
                     [=](const QModelIndex& parent, int first, int last, const QModelIndex& target, int row) {
                         EXPECT_EQ(first, last);
                         EXPECT_EQ(parent, target);
                         // The target row follows Qt's rule for moves: it names the row, in the
                         // numbering before the move, in front of which the moved row is put.
                         events->append(QStringLiteral("move %1 -> %2 %3").arg(first).arg(row).arg(where(parent)));
                     });
    // A reset is recorded too, so a model that rebuilt itself instead of announcing single rows
    // would fail the comparisons.
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, context,
                     [=] { events->append(QStringLiteral("reset")); });
    return events;
}

TEST_F(RouteOrder, EmptyModelAndHeaders)
{
    EXPECT_EQ(order.rowCount(), 0);
    EXPECT_EQ(order.columnCount(), 1);
    EXPECT_EQ(order.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_FALSE(order.headerData(1, Qt::Horizontal).isValid());
    EXPECT_FALSE(order.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(order.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST_F(RouteOrder, AddingGroupsByPoint)
{
    QObject context;
    QStringList* events = record_rows(order, &context);
    order.add_spec(b);
    // The point's row has to exist before a child can be announced below it, hence the insertion
    // at the root comes first.
    EXPECT_EQ(*events, (QStringList{"insert 0 root", "insert 0 p0"}));
    order.add_spec(x);
    order.add_spec(a);
    order.add_spec(b);  // listed already
    // Objects stand in the order they were added, not in tree order: b came before a. Adding a
    // after x still places it under p0, and the repeated b causes no signal.
    EXPECT_EQ(shown(), "p0(b,a) p2(x)");
    EXPECT_EQ(*events, (QStringList{"insert 0 root", "insert 0 p0", "insert 1 root", "insert 0 p2", "insert 1 p0"}));
    EXPECT_EQ(order.points(), (QList<std::shared_ptr<BasePoint>>{p0, p2}));
    EXPECT_EQ(order.specs(*p0), (RouteOrderModel::SpecList{b, a}));

    // Navigation: a capture specification's parent is its point's row.
    const QModelIndex point = order.index(1, 0);
    const QModelIndex spec = order.index(0, 0, point);
    EXPECT_EQ(order.parent(spec), point);
    EXPECT_FALSE(order.parent(point).isValid());
    EXPECT_EQ(order.item_object(spec), x);
    // Positions past the end, and anything below a capture specification, give an invalid index.
    EXPECT_FALSE(order.index(2, 0).isValid());
    EXPECT_FALSE(order.index(1, 0, point).isValid());
    EXPECT_FALSE(order.index(0, 0, spec).isValid());
    EXPECT_EQ(order.columnCount(spec), 1);
    EXPECT_FALSE(order.data(spec, Qt::EditRole).isValid());
    // Names are read at every request.
    x->set_name(QStringLiteral("renamed"));
    EXPECT_EQ(order.data(spec).toString(), "renamed");
}

TEST_F(RouteOrder, RemovingTheLastCaptureSpecificationRemovesItsPoint)
{
    for (const auto& spec : {a, b, x})
        order.add_spec(spec);
    QObject context;
    QStringList* events = record_rows(order, &context);
    order.remove_spec(*a);
    EXPECT_EQ(shown(), "p0(b) p2(x)");
    order.remove_spec(*b);
    EXPECT_EQ(shown(), "p2(x)");
    // Taking out a leaves b, which moves up to row 0, so both child removals name row 0. The
    // point's row follows in a removal of its own once it is empty.
    EXPECT_EQ(*events, (QStringList{"remove 0 p0", "remove 0 p0", "remove 0 root"}));
    EXPECT_FALSE(order.contains(*p0));
    EXPECT_TRUE(order.specs(*p0).isEmpty());
    // A deleted capture specification still answers its point and is removed like any other.
    control().delete_spec(x);
    // x is gone from the controller, but the order still holds it until it is told otherwise, and
    // p2 leaves with it.
    order.remove_spec(*x);
    EXPECT_EQ(order.rowCount(), 0);
}

TEST_F(RouteOrder, MovesExchangeNeighboursAndIndexesFollow)
{
    const auto q = control().create_point(u, {.name = QStringLiteral("q")});
    const auto y = control().create_spec(q, {.name = QStringLiteral("y")});
    // Points appear in the order of their first capture specification: a brings p0, x brings p2
    // and y brings q. Later, b and c join p0.
    for (const auto& spec : {a, x, y, b, c})
        order.add_spec(spec);
    ASSERT_EQ(shown(), "p0(a,b,c) p2(x) q(y)");
    QObject context;
    QStringList* events = record_rows(order, &context);

    // A persistent index follows its row only if the model announces moves properly, so it checks
    // the move signals as a view would depend on them.
    const QPersistentModelIndex moved(order.index(0, 0));
    order.move_point_down(*p0);
    EXPECT_EQ(shown(), "p2(x) p0(a,b,c) q(y)");
    // Moving p0 from row 0 down is announced as its lower neighbour moving up, from row 1 to in
    // front of row 0. The resulting order is the same.
    EXPECT_EQ(*events, QStringList{"move 1 -> 0 root"});
    EXPECT_EQ(moved.row(), 1);
    order.move_point_down(*p0);
    EXPECT_EQ(moved.row(), 2);
    order.move_point_up(*q);
    EXPECT_EQ(shown(), "q(y) p2(x) p0(a,b,c)");

    // Points to a, the first child of p0, which stands at row 2 by now.
    const QPersistentModelIndex spec(order.index(0, 0, order.index(2, 0)));
    order.move_spec_down(*a);
    order.move_spec_down(*a);
    // Two steps take a from the front to the end: a,b,c becomes b,a,c and then b,c,a.
    EXPECT_EQ(shown(), "q(y) p2(x) p0(b,c,a)");
    EXPECT_EQ(spec.row(), 2);
    order.move_spec_up(*c);
    EXPECT_EQ(shown(), "q(y) p2(x) p0(c,b,a)");

    // At the ends, and with one row, nothing happens.
    events->clear();
    order.move_point_up(*q);
    order.move_point_down(*p0);
    order.move_spec_up(*c);
    order.move_spec_down(*a);
    order.move_spec_up(*x);
    order.move_spec_down(*x);
    // A move that can't be made is silent rather than an error; asking to move an object that is
    // not listed raises instead.
    EXPECT_TRUE(events->isEmpty());
    EXPECT_EQ(shown(), "q(y) p2(x) p0(c,b,a)");
}

// Capture specifications deleted together leave in one removal per run of neighbouring rows,
// a point left with none going whole; what is not listed is passed over.
TEST_F(RouteOrder, CaptureSpecificationsDeletedTogetherLeaveInRunsOfRows)
{
    const auto y = control().create_spec(p1, {.name = QStringLiteral("y")});
    // Removals are written as "first-last parent" and come from the highest rows down, so the
    // numbers of the rows still to go stay valid. With a and c gone from p0, row 2 leaves before
    // row 0. A point that loses all its children goes in one removal at the root, without removals
    // for the children, and neighbouring points share it: p1 and p2 leave as "1-2 root".
    const struct {
        const char* name;
        std::vector<std::shared_ptr<BaseCaptureSpecification>> gone;
        const char* left;
        QStringList removals;
    } cases[] = {
        {"two apart", {a, c}, "p0(b) p1(y) p2(x)", {"2-2 p0", "0-0 p0"}},
        {"two neighbours", {b, a}, "p0(c) p1(y) p2(x)", {"0-1 p0"}},
        {"the last of two points", {x, y}, "p0(a,b,c)", {"1-2 root"}},
        {"two points apart", {a, b, c, x}, "p1(y)", {"2-2 root", "0-0 root"}},
        {"some, and a point", {b, c, y}, "p0(a) p2(x)", {"1-2 p0", "1-1 root"}},
        {"none listed", {}, "p0(a,b,c) p1(y) p2(x)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new model, as the removals before it would change the starting rows.
        RouteOrderModel model;
        watch().watch(&model);
        // The loop variable hides the fixture's c, so the capture specification is reached through
        // this. The order added gives p0(a,b,c) p1(y) p2(x) as the start of every case.
        for (const auto& spec : {a, b, this->c, y, x})
            model.add_spec(spec);
        QStringList removals;
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved,
                         [&](const QModelIndex& parent, int first, int last) {
                             const QString where = parent.isValid() ? model.data(parent).toString() : "root";
                             removals.append(QStringLiteral("%1-%2 %3").arg(first).arg(last).arg(where));
                         });
        std::unordered_set<const BaseObject*> gone{p0.get()};  // a point is no capture specification
        for (const auto& spec : c.gone)
            gone.insert(spec.get());
        model.remove_specs(gone);
        EXPECT_EQ(removals, c.removals);
        EXPECT_EQ(shown(model), QString::fromLatin1(c.left));
        for (const auto& spec : c.gone)
            EXPECT_FALSE(model.contains(*spec));
        // The rows left answer their objects.
        if (model.rowCount() > 0) {
            // Checked at the last row, the one most likely to have shifted: after "two points
            // apart", p1 has moved from row 1 to row 0 and must still answer p1.
            EXPECT_EQ(model.item_object(model.index(model.rowCount() - 1, 0)), model.points().back());
        }
    }
}

TEST_F(RouteOrder, AbsentObjectsRaiseBeforeAnySignal)
{
    order.add_spec(a);
    QObject context;
    QStringList* events = record_rows(order, &context);
    // The calls are stored and run in the loop below. With only a listed, b is missing from a
    // point that is present, while x is missing together with its point; both have to raise.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"remove_spec of another point", [&] { order.remove_spec(*x); }},
        {"remove_spec of a listed point", [&] { order.remove_spec(*b); }},
        {"remove_point", [&] { order.remove_point(*p2); }},
        {"move_point_up", [&] { order.move_point_up(*p1); }},
        {"move_point_down", [&] { order.move_point_down(*p1); }},
        {"move_spec_up", [&] { order.move_spec_up(*c); }},
        {"move_spec_down", [&] { order.move_spec_down(*x); }},
    };
    for (const auto& [what, call] : calls)
        EXPECT_THROW(call(), NotInOrderError) << what;
    // The check for presence comes before the first row signal, so a failed call leaves attached
    // views and the order as they were.
    EXPECT_TRUE(events->isEmpty());
    EXPECT_EQ(shown(), "p0(a)");
}

}  // namespace
}  // namespace tervalis::testing
