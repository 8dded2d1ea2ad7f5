// The Diagrams and Routes docks, one table of cases run on both; the placeholder docks.

#include "api/database/base/base.h"
#include "controls/selection.h"
#include "controls/steps.h"
#include "docks/advanced.h"
#include "docks/analytics.h"
#include "docks/diagrams.h"
#include "docks/reports.h"
#include "docks/routes.h"
#include "fixtures/controller.h"
#include "mainwindow/central/central_fixture.h"
#include "support/scriptedprompts.h"
#include "tabs/registry.h"
#include "widgets/treecombobox.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QToolBar>
#include <QTreeView>

namespace tervalis::testing {
namespace {

// What the tests need to know about diagrams, reached through TypeParam. RoutesKind has to offer
// the same names with matching signatures, or the suite does not compile for it.
struct DiagramsKind {
    using Dock = DiagramsDock;
    static DiagramsTreeModel* model(ProjectControl& c) { return c.diagrams_model(); }
    static std::shared_ptr<BaseObject> create(ProjectControl& c, const std::shared_ptr<BaseUnit>& unit)
    {
        return c.create_diagram(unit);
    }
    // Gives the item one child, so that tests can see whether the list hides it and whether
    // deletion takes it along. The item has to come from create() of the same kind, since the cast
    // gives null for another type.
    static void add_child(ProjectControl& c, const std::shared_ptr<BaseObject>& item,
                          const std::shared_ptr<BaseCaptureSpecification>& spec)
    {
        // A field is made from the specification's parent, where a route connection takes the
        // specification itself.
        c.create_field(std::dynamic_pointer_cast<BaseDiagram>(item), spec->parent());
    }
    // Names in the unit's own order, in which a new item comes last. Tests compare the whole list
    // or its last entry, so it must not be sorted here.
    static QStringList names(const BaseUnit& unit)
    {
        QStringList out;
        for (const auto& d : unit.diagrams_list())
            out << d->name();
        return out;
    }
    static constexpr const char* first = "Dgm1";
    static constexpr const char* prefix = "Dgm";
    // Entries as texts() gives them, with "|" for a separator. The create entry has to stay last:
    // MenusByPosition takes it as the whole menu off the rows.
    static inline const QStringList row_menu{"Edit Diagram", "Delete Diagram", "|", "Create Diagram"};
    static constexpr const char* deletion_title = "Diagram deletion";
    static constexpr const char* deletion_text = "Delete diagram Dgm1?";
    static constexpr NodeKind node_kind = NodeKind::DIAGRAM;
};

// The same members for routes. The texts are written out and not built from a shared pattern, as
// the menus differ in case too: "Edit Diagram" but "Edit route".
struct RoutesKind {
    using Dock = RoutesDock;
    static RoutesTreeModel* model(ProjectControl& c) { return c.routes_model(); }
    static std::shared_ptr<BaseObject> create(ProjectControl& c, const std::shared_ptr<BaseUnit>& unit)
    {
        return c.create_route(unit);
    }
    static void add_child(ProjectControl& c, const std::shared_ptr<BaseObject>& item,
                          const std::shared_ptr<BaseCaptureSpecification>& spec)
    {
        c.create_route_connection(std::dynamic_pointer_cast<BaseRoute>(item), spec, std::nullopt);
    }
    static QStringList names(const BaseUnit& unit)
    {
        QStringList out;
        for (const auto& r : unit.routes_list())
            out << r->name();
        return out;
    }
    static constexpr const char* first = "Rt1";
    static constexpr const char* prefix = "Rt";
    static inline const QStringList row_menu{"Edit route", "Delete route", "|", "Create route"};
    static constexpr const char* deletion_title = "Route deletion";
    static constexpr const char* deletion_text = "Delete route Rt1?";
    static constexpr NodeKind node_kind = NodeKind::ROUTE;
};

// Turns a menu into one list in which a separator shows as "|", so that a single comparison covers
// texts, order and grouping.
QStringList texts(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return out;
}

template <class Kind>
class UnitItemsDockTest : public ControllerTest {
protected:
    // Leaves two units in one database: unit holds an item with one child, other is empty. The
    // dock gets no model here, so each test decides when it arrives.
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch(QStringLiteral("DB"), QStringLiteral("Pump"));
        unit = project().databases_list().at(0)->units_list().at(0);
        other = control().create_unit(project().databases_list().at(0));
        item = Kind::create(control(), unit);
        Kind::add_child(control(), item, spec);
        dock.resize(300, 400);
    }
    void TearDown() override
    {
        // The dock drops the model first, while the controller it came from is still up; the base
        // class comes last.
        dock.set_model(nullptr);
        drop_deferred();
        ControllerTest::TearDown();
    }

    // What the dock switches on or off, as one value. state() fills the flags by position, so a
    // new or moved flag has to be changed there and in the expected values of the cases too.
    struct State {
        bool combo_has_model, list_enabled, list_has_model, edit, remove, create;
        bool operator==(const State&) const = default;
    };
    State state() const
    {
        // A combo box that has a model but no rows counts as having none.
        return {dock.top_combobox()->model() != nullptr && dock.top_combobox()->model()->rowCount() > 0,
                dock.list_view()->isEnabled(),
                dock.list_view()->model() != nullptr,
                dock.edit_action()->isEnabled(),
                dock.delete_action()->isEnabled(),
                dock.create_action()->isEnabled()};
    }
    // Goes from the object to its source index and on through the list proxy. The object has to be
    // in the model, as the result of item_index() is dereferenced at once, and the dock needs a
    // model, as the proxy comes with it.
    QModelIndex list_index(const std::shared_ptr<BaseObject>& object) const
    {
        return dock.list_model()->mapFromSource(*Kind::model(control_ref())->item_index(*object));
    }
    // list_index() is const and control() is not. The fixture object itself is not const, so
    // casting the const away is well defined.
    ProjectControl& control_ref() const { return const_cast<UnitItemsDockTest*>(this)->control(); }
    void choose(const std::shared_ptr<BaseUnit>& chosen) { dock.unit_external_selection(chosen); }

    // The order of declaration matters: the prompts, the selection and the registry exist before
    // the dock is built and are destroyed after it.
    ScopedPrompts prompts;
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    // An empty registry is enough where no tab is opened; the editor test puts one of its own in
    // place.
    ScopedInstance<DefaultTabs> registry{std::make_unique<DefaultTabs>()};
    typename Kind::Dock dock;
    std::shared_ptr<BaseCaptureSpecification> spec;
    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BaseUnit> other;
    std::shared_ptr<BaseObject> item;
};

using Kinds = ::testing::Types<DiagramsKind, RoutesKind>;
// Each TYPED_TEST below runs once with DiagramsKind and once with RoutesKind, each time with a
// fresh fixture.
TYPED_TEST_SUITE(UnitItemsDockTest, Kinds);

TYPED_TEST(UnitItemsDockTest, StatesFollowModelUnitAndCurrentRow)
{
    using State = typename TestFixture::State;
    auto& dock = this->dock;
    // Lists the actions in toolbar order. The first one is left out of the comparison by mid(1).
    const QStringList toolbar = [&] {
        QStringList out;
        for (QAction* a : dock.buttons_toolbar()->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }();
    EXPECT_EQ(toolbar.mid(1), (QStringList{"|", "Edit", "Delete", "Create"}));
    struct Case {
        const char* name;
        std::function<void()> act;
        State expected;
    };
    // Each case starts from the state the one before it left, so their order is part of the test.
    // "other unit" has to switch edit and delete off again after "item current" switched them on,
    // while create stays on. "invalid choice" then takes create away too but leaves the list its
    // model.
    const Case cases[] = {
        {"no model", [] {}, {false, false, false, false, false, false}},
        {"model, no unit", [&] { dock.set_model(TypeParam::model(this->control())); },
         {true, true, false, false, false, false}},
        {"unit chosen", [&] { this->choose(this->unit); }, {true, true, true, false, false, true}},
        {"item current", [&] { dock.list_view()->setCurrentIndex(this->list_index(this->item)); },
         {true, true, true, true, true, true}},
        {"other unit", [&] { this->choose(this->other); }, {true, true, true, false, false, true}},
        {"invalid choice", [&] { dock.current_changed(QModelIndex()); }, {true, true, true, false, false, false}},
        {"model removed",
         [&] {
             dock.set_model(nullptr);
             TestFixture::drop_deferred();
         },
         {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        const State got = this->state();
        // On failure the flags are printed one by one in State's order, as State has no printer of
        // its own.
        EXPECT_TRUE(got == c.expected) << got.combo_has_model << got.list_enabled << got.list_has_model << got.edit
                                       << got.remove << got.create;
    }
}

TYPED_TEST(UnitItemsDockTest, ListShowsTheUnitsItemsWithoutTheirChildren)
{
    auto& dock = this->dock;
    dock.set_model(TypeParam::model(this->control()));
    QAbstractItemModelTester tester(dock.list_model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    this->choose(this->unit);
    const QModelIndex row = this->list_index(this->item);
    EXPECT_EQ(dock.list_view()->rootIndex(), row.parent());
    EXPECT_EQ(dock.list_model()->rowCount(dock.list_view()->rootIndex()), 1);
    // No rows under the item here, yet one child under it in the source model below: it is the
    // list proxy that hides the children.
    EXPECT_EQ(dock.list_model()->rowCount(row), 0);
    EXPECT_EQ(TypeParam::model(this->control())->rowCount(*TypeParam::model(this->control())->item_index(*this->item)),
              1);
}

// The receivers of a selection model's currentChanged.
int current_receivers(const QItemSelectionModel* selection)
{
    // QObject::receivers() is protected. The using-declaration makes its name reachable through
    // Peek, and the member pointer still has QObject's type, so it can be called on any selection
    // model.
    struct Peek : QObject {
        using QObject::receivers;
    };
    return (selection->*(&Peek::receivers))(SIGNAL(currentChanged(QModelIndex, QModelIndex)));
}

TYPED_TEST(UnitItemsDockTest, CurrentRowReachesTheDockOnceAfterTwoModels)
{
    auto& dock = this->dock;
    dock.set_model(TypeParam::model(this->control()));
    this->choose(this->unit);
    QPointer<QSortFilterProxyModel> first = dock.list_model();
    QPointer<QItemSelectionModel> first_selection = dock.list_view()->selectionModel();
    // Setting the same model again still replaces the proxy, and the changes of unit after it are
    // further chances for the dock to connect twice or to lose its connection.
    dock.set_model(TypeParam::model(this->control()));
    this->choose(this->unit);
    this->choose(this->other);
    this->choose(this->unit);
    // A plain view on the same proxy gives the baseline, the connections a QListView makes by
    // itself. The dock has to add exactly one: with a baseline of 1 the count is 2, and a doubled
    // connection would make it 3.
    QListView plain;
    plain.setModel(dock.list_model());
    EXPECT_EQ(current_receivers(dock.list_view()->selectionModel()), current_receivers(plain.selectionModel()) + 1);
    dock.list_view()->setCurrentIndex(this->list_index(this->item));
    EXPECT_TRUE(dock.edit_action()->isEnabled());
    // The replaced proxy and the list's old selection models are gone after the event loop.
    QPointer<QItemSelectionModel> selection = dock.list_view()->selectionModel();
    // The plain view lets go of the proxy before the dock gives it up and it is deleted.
    plain.setModel(nullptr);
    dock.set_model(nullptr);
    TestFixture::drop_deferred();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(first_selection.isNull());
    EXPECT_TRUE(selection.isNull());
}

// The current list proxy had no parent: a replaced one was deleted, the last one never was.
TYPED_TEST(UnitItemsDockTest, ThePanelTakesItsCurrentProxyWithItLeakFault)
{
    auto panel = std::make_unique<typename TypeParam::Dock>();
    panel->set_model(TypeParam::model(this->control()));
    QPointer<QSortFilterProxyModel> proxy = panel->list_model();
    // Without this the last check would also pass if the panel had made no proxy at all.
    ASSERT_FALSE(proxy.isNull());
    panel.reset();
    EXPECT_TRUE(proxy.isNull());
}

TYPED_TEST(UnitItemsDockTest, UnknownUnitOrNoModelChangesNothing)
{
    auto& dock = this->dock;
    // No model is set yet, so there is no tree in which to find the unit, and create stays off.
    this->choose(this->unit);
    EXPECT_FALSE(dock.create_action()->isEnabled());
    dock.set_model(TypeParam::model(this->control()));
    this->choose(this->unit);
    const QModelIndex root = dock.list_view()->rootIndex();
    // A unit of no tree: a unit that was deleted.
    auto gone = this->control().create_unit(this->project().databases_list().at(0));
    // The shared pointer keeps the object alive after its deletion from the project, so the dock
    // is handed a real unit that the model no longer holds.
    this->control().delete_unit(gone);
    this->choose(gone);
    // The earlier choice stands: the root is the same and create is still on, for the unit chosen
    // before.
    EXPECT_EQ(dock.list_view()->rootIndex(), root);
    EXPECT_TRUE(dock.create_action()->isEnabled());
}

// Fault: a unit deleted beside another, or with its database in one row removal, stayed the
// panel's unit, Create still offered for it (and doing nothing), or the picker took the next row in
// its place. The panel lets go of it as of a unit deleted with the cascade.
TYPED_TEST(UnitItemsDockTest, ADeletedUnitIsNoLongerThePanels)
{
    auto& dock = this->dock;
    dock.set_model(TypeParam::model(this->control()));
    // Four rounds: a unit or its whole database, deleted in one pass or by its own call. Each
    // round builds a database of its own, so the fixture's unit is left for the last check.
    for (const bool with_database : {false, true}) {
        for (const bool at_once : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (with_database ? "database" : "unit")
                                              << (at_once ? " at once" : " one by one"));
            const auto database = this->control().create_database({});
            const auto unit = this->control().create_unit(database);
            // A neighbour for the deleted unit, the row the picker could slide on to.
            this->control().create_unit(database);
            this->choose(unit);
            // Create has to be on first, or finding it off after the deletion would prove nothing.
            ASSERT_TRUE(dock.create_action()->isEnabled());
            // The cast is needed because pointers to a database and to a unit have no common type
            // that the conditional could pick by itself.
            const std::shared_ptr<BaseObject> doomed =
                with_database ? std::static_pointer_cast<BaseObject>(database) : unit;
            if (at_once) {
                ImmediateSteps steps;
                ASSERT_TRUE(this->control().delete_structure({doomed}, steps));
            } else if (with_database) {
                this->control().delete_database(database);
            } else {
                this->control().delete_unit(unit);
            }
            EXPECT_FALSE(dock.create_action()->isEnabled());
            // An empty text shows that the picker took no other row in place of the deleted one.
            EXPECT_EQ(dock.top_combobox()->currentText(), QString());
            EXPECT_EQ(dock.list_view()->model(), nullptr);
            // Where just the unit was deleted its database goes too, so that the next round starts
            // from the same tree.
            if (!with_database)
                this->control().delete_database(database);
        }
    }
    // The dock is still usable after the four deletions: the fixture's unit can be chosen and
    // shows its one item.
    this->choose(this->unit);
    ASSERT_TRUE(dock.list_view()->model());
    EXPECT_EQ(dock.list_view()->model()->rowCount(dock.list_view()->rootIndex()), 1);
}

TYPED_TEST(UnitItemsDockTest, MenusByPosition)
{
    auto& dock = this->dock;
    dock.set_model(TypeParam::model(this->control()));
    // A model without a chosen unit gives no menu, so callers have to expect null.
    EXPECT_EQ(dock.build_menu(QPoint(5, 5)), nullptr);
    this->choose(this->unit);
    dock.show();
    const QRect rect = dock.list_view()->visualRect(this->list_index(this->item));
    {
        // The caller owns the menu, hence the unique_ptr. Building it on a row also makes that row
        // current.
        std::unique_ptr<QMenu> menu(dock.build_menu(rect.center()));
        EXPECT_EQ(texts(*menu), TypeParam::row_menu);
        EXPECT_EQ(dock.list_view()->currentIndex(), this->list_index(this->item));
    }
    {
        // The point lies below the single row, so create alone is offered, and the current row
        // stays as it was.
        std::unique_ptr<QMenu> menu(dock.build_menu(QPoint(5, dock.list_view()->viewport()->height() - 3)));
        EXPECT_EQ(texts(*menu), QStringList{TypeParam::row_menu.last()});
        EXPECT_EQ(dock.list_view()->currentIndex(), this->list_index(this->item));
        // Create adds the next free name in the root's unit and opens nothing.
        QSignalSpy opened(&dock, &BaseDockWidget::open_tab_signal);
        menu->actions().last()->trigger();
        EXPECT_EQ(TypeParam::names(*this->unit).last(), QString::fromLatin1(TypeParam::prefix) + "2");
        EXPECT_EQ(opened.size(), 0);
    }
}

TYPED_TEST(UnitItemsDockTest, CreateTakesTheFirstFreeNumber)
{
    auto& dock = this->dock;
    dock.set_model(TypeParam::model(this->control()));
    this->choose(this->unit);
    dock.create_pressed();  // 2
    dock.create_pressed();  // 3
    ASSERT_EQ(TypeParam::names(*this->unit).size(), 3);
    // at(1) is number 2. Both branches compile for both kinds, as a unit has both lists, and the
    // class name decides at run time. The QByteArray makes this a comparison of text, not of two
    // pointers.
    auto second = TypeParam::Dock::staticMetaObject.className() == QByteArray("tervalis::DiagramsDock")
                      ? std::static_pointer_cast<BaseObject>(this->unit->diagrams_list().at(1))
                      : std::static_pointer_cast<BaseObject>(this->unit->routes_list().at(1));
    this->prompts->answer_button(QMessageBox::Yes);
    dock.delete_item(second);
    dock.create_pressed();
    const QString p = QString::fromLatin1(TypeParam::prefix);
    // With 1 and 3 taken, the first free number is 2. The new item goes to the end of the list, so
    // the order is 1, 3, 2 and not by number.
    EXPECT_EQ(TypeParam::names(*this->unit), (QStringList{p + "1", p + "3", p + "2"}));
}

TYPED_TEST(UnitItemsDockTest, DeletionAsksAndYesDeletesWithChildren)
{
    auto& dock = this->dock;
    dock.set_model(TypeParam::model(this->control()));
    this->choose(this->unit);
    QSignalSpy deleted(&this->control(), &ProjectControl::object_deleted_signal);
    // The first round answers No: the question is asked, but no signal comes and the item stays.
    // No is also the default button, so a bare Enter keeps the item.
    this->prompts->answer_button(QMessageBox::No);
    dock.delete_item(this->item);
    ASSERT_EQ(this->prompts->asked.size(), 1u);
    // Read before the next question is asked, which may move the entries this reference points
    // into.
    const auto& asked = this->prompts->asked.front();
    EXPECT_EQ(asked.title, QString::fromLatin1(TypeParam::deletion_title));
    EXPECT_EQ(asked.text, QString::fromLatin1(TypeParam::deletion_text));
    EXPECT_EQ(asked.default_button, QMessageBox::No);
    EXPECT_EQ(deleted.size(), 0);
    EXPECT_EQ(TypeParam::names(*this->unit).size(), 1);

    this->prompts->answer_button(QMessageBox::Yes);
    // The second round goes through the button's path, which works on the list's current row,
    // where delete_item() was handed the item.
    dock.list_view()->setCurrentIndex(this->list_index(this->item));
    dock.delete_pressed();
    EXPECT_TRUE(TypeParam::names(*this->unit).isEmpty());
    // The child first, then the item.
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(this->described(deleted).last(), QString::fromLatin1(TypeParam::first));
    this->reopen();
    // The unit is fetched anew, as this->unit is an object from before reopen().
    const auto reopened = this->project().databases_list().at(0)->units_list().at(0);
    EXPECT_TRUE(TypeParam::names(*reopened).isEmpty());
}

TYPED_TEST(UnitItemsDockTest, YesClosesTheDeletedItemsOpenEditor)
{
    auto& dock = this->dock;
    // Stands in for the fixture's empty registry until the end of the test, so that activating an
    // item finds an editor kind for its node.
    ScopedInstance<DefaultTabs> editors{std::make_unique<DefaultTabs>(
        std::initializer_list<DefaultTabs::Entry>{{TypeParam::node_kind, &editor_kind}})};
    ScopedInstance<TabsControl> tabs{std::make_unique<TabsControl>()};
    CentralWidget central;
    // The dock just emits a request and leaves the opening to the receiver. central is the context
    // object, so the connection ends with it, although the dock lives on.
    QObject::connect(&dock, &BaseDockWidget::open_tab_signal, &central,
                     [&central](std::shared_ptr<BaseNode> node, const TabContentKind* kind) {
                         central.open_tab(std::move(node), kind);
                     });
    dock.set_model(TypeParam::model(this->control()));
    this->choose(this->unit);
    // A second item with a tab of its own shows that the deletion closes the right tab and no
    // other.
    const auto kept = TypeParam::create(this->control(), this->unit);
    dock.item_activated(this->list_index(this->item));
    dock.item_activated(this->list_index(kept));
    ASSERT_EQ(central.tab_area_connections().size(), 2);
    // The first key is taken as the tab of the item to be deleted; the object_affected() check
    // below confirms this before the deletion.
    QPointer<TabWidget> deleted_tab = central.tab_area_connections().keys().first();
    EXPECT_EQ(&deleted_tab->tab_content()->content_kind(), &editor_kind);
    EXPECT_TRUE(deleted_tab->tab_content()->node()->object_affected(this->item));

    this->prompts->answer_button(QMessageBox::Yes);
    dock.delete_item(this->item);
    // The tab may be deleted through the event loop, so the deferred deletions are run before the
    // pointer and the count are read.
    TestFixture::drop_deferred();
    EXPECT_TRUE(deleted_tab.isNull());
    const QList<TabWidget*> left = central.tab_area_connections().keys();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0]->tab_content()->node()->object_affected(kept));
}

TEST(PlaceholderDocks, TitleAndOneEmptyTree)
{
    // Each case makes its dock when called, so a dock exists just for its own round, and the
    // unique_ptr in the loop deletes it.
    struct Case {
        std::function<PlaceholderDock*()> make;
        const char* title;
    };
    const Case cases[] = {{[] { return new AdvancedDock; }, "Advanced Module"},
                          {[] { return new AnalyticsDock; }, "Analytics"},
                          {[] { return new ReportsDock; }, "Reports"}};
    for (const Case& c : cases) {
        std::unique_ptr<PlaceholderDock> dock(c.make());
        EXPECT_EQ(dock->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dock->widget(), dock->main_widget());
        // The cast gives null for another kind of layout, and the ASSERT then stops the test
        // before count() is called on it.
        auto* layout = qobject_cast<QHBoxLayout*>(dock->main_widget()->layout());
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->count(), 1);
        EXPECT_EQ(layout->itemAt(0)->widget(), dock->tree());
        // The tree is in place but has no model, so the dock shows no rows.
        EXPECT_EQ(dock->tree()->model(), nullptr);
    }
}

}  // namespace
}  // namespace tervalis::testing
