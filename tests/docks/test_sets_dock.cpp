// The Sets dock: newest first on every model, the context menu, open, rename and batch deletion.

#include "docks/sets.h"
#include "api/database/hdf5/datetime.h"
#include "fixtures/controller.h"
#include "mainwindow/central/central_fixture.h"
#include "models/setsproxy.h"
#include "models/setstable.h"
#include "support/scriptedprompts.h"
#include "tabs/nodes/savedset.h"
#include "tabs/tabscontrol.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <memory>

namespace tervalis::testing {
namespace {

// The store's clock, standing at one time.
class StandingClock final : public hdf5::StoreClock {
public:
    explicit StandingClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }

private:
    QDateTime now_;
};

// Each test starts with two sets: 10, changed at the earlier time, and 2, changed later. The dock
// is a member, so it is built before SetUp() runs and has no model until a test sets one.
class SetsDockTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // Indices 2 and 10 (listed "10" before "2"), 2 changed last.
        const QDateTime made_at(QDate(2024, 3, 5), QTime(9, 0));
        // The indices are taken from what create_set() returns, so the loop below can delete the
        // others without assuming where the numbering starts.
        QList<int> made;
        {
            // All eleven sets get 09:00 as their time. The inner block ends this clock before the
            // second one takes its place.
            const ScopedInstance<hdf5::StoreClock> clock(std::make_unique<StandingClock>(made_at));
            for (int i = 0; i <= 10; ++i)
                made << control().create_set(i % 2 ? SetType::DYNAMIC : SetType::ARRAY, QStringLiteral("S%1").arg(i),
                                             {});
        }
        // A failure here ends SetUp(), and the test body is then not run, since the tests name
        // sets 2 and 10 outright.
        ASSERT_TRUE(made.contains(2) && made.contains(10));
        for (int index : made)
            if (index != 2 && index != 10)
                control().delete_set(index);
        // One minute later, at 09:01, set 2 becomes the newest. With equal times the expected
        // order 2, 10 would not rest on the change.
        const ScopedInstance<hdf5::StoreClock> clock(std::make_unique<StandingClock>(made_at.addSecs(60)));
        control().update_set(2, SetUpdate{.name = QStringLiteral("Newest")});
    }
    void TearDown() override
    {
        // As a member the dock outlives TearDown(), so it has to let go of the model before the
        // base class's TearDown(). drop_deferred() then runs the deletions that were put off.
        dock.set_model(nullptr);
        drop_deferred();
        ControllerTest::TearDown();
    }

    QList<int> shown() const
    {
        QList<int> out;
        for (int row = 0; row < dock.proxy_model()->rowCount(); ++row)
            out << dock.proxy_model()->index(row, 0).data(Qt::UserRole).toInt();
        return out;
    }
    // Finds the row by set index, as sorting moves rows. The result belongs to the proxy, not to
    // the source model, and is invalid if the set is not shown. Ask again after a sort, a reset or
    // a new model instead of keeping it.
    QModelIndex cell(int set_index, int column = 1) const
    {
        for (int row = 0; row < dock.proxy_model()->rowCount(); ++row)
            if (dock.proxy_model()->index(row, 0).data(Qt::UserRole).toInt() == set_index)
                return dock.proxy_model()->index(row, column);
        return {};
    }

    // Declared before the dock and so destroyed after it: the scripted answers stay in place for
    // the dock's whole life.
    ScopedPrompts prompts;
    SetsDock dock;
};

TEST_F(SetsDockTest, NewestFirstAsSoonAsTheProjectOpens)
{
    EXPECT_EQ(dock.table_view()->model(), nullptr);
    dock.set_model(control().sets_model());
    QAbstractItemModelTester tester(dock.proxy_model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The source model keeps the listing order, 10 before 2. Newest first comes from the proxy, as
    // the next check shows.
    EXPECT_EQ(control().sets_model()->sets_index_list(), (QList<int>{10, 2}));
    EXPECT_EQ(shown(), (QList<int>{2, 10}));
    // A user's choice of column and order is kept over the next model.
    dock.table_view()->sortByColumn(1, Qt::AscendingOrder);
    // A QPointer turns null when its object is deleted, so these two can tell later whether the
    // replaced proxy and selection model are gone.
    QPointer<SetsTableProxyModel> first = dock.proxy_model();
    QPointer<QItemSelectionModel> first_selection = dock.table_view()->selectionModel();
    dock.set_model(control().sets_model());
    // By name and by date both give 2, 10 here, so it is the sort indicator that shows the user's
    // column was kept.
    EXPECT_EQ(dock.table_view()->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(shown(), (QList<int>{2, 10}));  // "Newest" before "S9"
    dock.set_model(nullptr);
    drop_deferred();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(first_selection.isNull());
}

// The current proxy had no parent: a replaced one was deleted, the last one never was.
TEST_F(SetsDockTest, ThePanelTakesItsCurrentProxyWithItLeakFault)
{
    auto panel = std::make_unique<SetsDock>();
    panel->set_model(control().sets_model());
    QPointer<SetsTableProxyModel> proxy = panel->proxy_model();
    ASSERT_FALSE(proxy.isNull());
    // Nothing runs between reset() and the check, so the proxy has to go while the panel is
    // destroyed, not in a deferred deletion.
    panel.reset();
    EXPECT_TRUE(proxy.isNull());
}

TEST_F(SetsDockTest, MenuBelowTheRowsDeletesTheSelectedSetsAfterOneQuestion)
{
    EXPECT_EQ(dock.build_menu(QPoint(5, 5)), nullptr);
    dock.set_model(control().sets_model());
    // The size and show() give the table a laid-out viewport. Two rows fill little of it, so a
    // point three pixels above its bottom lies below them.
    dock.resize(400, 400);
    dock.show();
    dock.table_view()->selectAll();
    const QPoint below(5, dock.table_view()->viewport()->height() - 3);
    std::unique_ptr<QMenu> menu(dock.build_menu(below));
    const QList<QAction*> actions = menu->actions();
    // Position 0 opens, 1 renames and 3 deletes. Off the rows there is nothing to open or rename,
    // while delete goes by the selection, which holds both sets.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[3]->isEnabled());

    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    QSignalSpy reset(control().sets_model(), &QAbstractItemModel::modelReset);
    // The answer has to be queued before trigger(), which asks the question while it runs.
    prompts->answer_button(QMessageBox::Yes);
    actions[3]->trigger();
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Sets deletion"));
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("Delete sets?"));
    EXPECT_EQ(prompts->asked[0].default_button, QMessageBox::No);
    EXPECT_EQ(deleted.size(), 2);
    // Two deletion signals but a single reset: the model is rebuilt once for the batch, not once
    // per set.
    EXPECT_EQ(reset.size(), 1);
    EXPECT_TRUE(project().get_set_indices_list().isEmpty());
    reopen();
    EXPECT_TRUE(project().get_set_indices_list().isEmpty());
}

TEST_F(SetsDockTest, MenuOnARowActsOnThatRowAndNoSelectionDisablesDelete)
{
    dock.set_model(control().sets_model());
    dock.resize(400, 400);
    dock.show();
    // visualRect() gives viewport coordinates, which build_menu() works in. Set 10 is in the
    // second row, so acting on the first row by mistake would show in the name checked below.
    std::unique_ptr<QMenu> menu(dock.build_menu(dock.table_view()->visualRect(cell(10)).center()));
    const QList<QAction*> actions = menu->actions();
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    prompts->answer_text(QStringLiteral("Renamed"));
    actions[1]->trigger();
    EXPECT_EQ(project().get_set_name(10), QStringLiteral("Renamed"));
}

TEST_F(SetsDockTest, OpenAsksForTheTabOfTheSetsTypeAndDeletionClosesIt)
{
    ScopedInstance<DefaultTabs> registry{std::make_unique<DefaultTabs>(std::initializer_list<DefaultTabs::Entry>{
        {NodeKind::COMPARISON, &comparison_kind}, {NodeKind::DYNAMIC, &trend_kind}})};
    ScopedInstance<TabsControl> tabs{std::make_unique<TabsControl>()};
    CentralWidget central;
    tabs_control().set_central_widget(&central);
    const int array = control().create_set(SetType::ARRAY, QStringLiteral("A"), {});
    const int dynamic = control().create_set(SetType::DYNAMIC, QStringLiteral("D"), {});
    dock.set_model(control().sets_model());

    struct Case {
        int set_index;
        const TabContentKind* kind;
    };
    for (const Case& c : {Case{array, &comparison_kind}, Case{dynamic, &trend_kind}}) {
        SCOPED_TRACE(c.set_index);
        dock.item_activated(cell(c.set_index));
        // The last key is taken as the tab just opened; the checks of its kind and set index below
        // hold it to that.
        const QList<TabWidget*> open = central.tab_area_connections().keys();
        ASSERT_FALSE(open.isEmpty());
        const BaseTabContent* content = open.last()->tab_content();
        EXPECT_EQ(&content->content_kind(), c.kind);
        const auto* node = dynamic_cast<const SavedSetNode*>(content->node().get());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->set_index(), std::optional(c.set_index));
        EXPECT_EQ(node->name_number(), 0);
    }
    EXPECT_EQ(central.tab_area_connections().size(), 2);

    prompts->answer_button(QMessageBox::Yes);
    dock.delete_sets({array});
    drop_deferred();
    const QList<TabWidget*> left = central.tab_area_connections().keys();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(&left[0]->tab_content()->content_kind(), &trend_kind);
    // tabs was declared before central and so outlives it. The pointer is cleared before central
    // is destroyed at the end of the test.
    tabs_control().set_central_widget(nullptr);
}

// Fault: the name column took only the width the date left, so names were cut ("Set 2…") and 300
// sets could not be told apart. The name is as wide as its names within the dock, with the whole
// name as its tool tip; the date reads whole on one line, behind a long name by scrolling.
TEST_F(SetsDockTest, InANarrowDockTheNamesAndTheDateReadWhole)
{
    dock.resize(320, 300);
    dock.show();
    QTableView* table = dock.table_view();
    // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, so it is
    // called through the base class.
    const QAbstractItemView* cells = table;
    QHeaderView* header = table->horizontalHeader();
    const int type = int(SetsTableModel::Columns::TYPE);
    const int name = int(SetsTableModel::Columns::NAME);
    const int date = int(SetsTableModel::Columns::DATETIME);
    struct Case {
        const char* step;
        QString renamed;  // none: the model is set
        bool whole_name;
        bool scrolls;
    };
    // The steps build on each other: the first sets the model, the next two rename set 10 in the
    // same dock, and the widths have to follow each time.
    const Case cases[] = {
        {"opened", QString(), true, false},
        {"a name wider than the date leaves", QStringLiteral("Set 2 of the north plant"), true, true},
        {"a name wider than the dock", QStringLiteral("A much longer name than this dock can ever show"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        if (c.renamed.isEmpty())
            dock.set_model(control().sets_model());
        else
            control().update_set(10, SetUpdate{.name = c.renamed});
        QCoreApplication::processEvents();
        EXPECT_FALSE(table->wordWrap());
        EXPECT_GE(header->sectionSize(date), cells->sizeHintForColumn(date));
        EXPECT_GE(header->sectionSize(type), cells->sizeHintForColumn(type));
        const int viewport = table->viewport()->width();
        if (c.whole_name) {
            EXPECT_GE(header->sectionSize(name), cells->sizeHintForColumn(name));
        } else {
            // The name stops at the width left beside the type. With a viewport of 300 and a type
            // column of 60 it gets 240, and the date starts just past the right edge.
            EXPECT_EQ(header->sectionSize(name), viewport - header->sectionSize(type));
        }
        EXPECT_EQ(header->length() > viewport, c.scrolls) << header->length() << " " << viewport;
        if (!c.renamed.isEmpty()) {
            EXPECT_EQ(cell(10).data(Qt::ToolTipRole).toString(), c.renamed);
        }
    }
    // A wider dock gives the name the free width.
    dock.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_GE(header->sectionSize(name), cells->sizeHintForColumn(name));
    // Exactly equal: the columns fill the viewport with no gap and no scrolling, even with the
    // long name from the last step.
    EXPECT_EQ(header->length(), table->viewport()->width());
}

TEST_F(SetsDockTest, EmptyOrCancelledRenameWritesNothing)
{
    dock.set_model(control().sets_model());
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    // An empty string stands for a prompt accepted with no text, the empty optional below for a
    // cancelled one. Both have to end without a write.
    prompts->answer_text(QString());
    dock.rename_set(2);
    prompts->answer(std::optional<QString>());
    dock.rename_set(2);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(project().get_set_name(2), QStringLiteral("Newest"));
    // Blanks are stored as typed.
    prompts->answer_text(QStringLiteral("  "));
    dock.rename_set(2);
    EXPECT_EQ(project().get_set_name(2), QStringLiteral("  "));
}

TEST_F(SetsDockTest, FailedDeletionKeepsWhatWasDeletedAndShowsTheError)
{
    dock.set_model(control().sets_model());
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    prompts->answer_button(QMessageBox::Yes);
    // 77 is no set, so the batch stops there: 2 is already gone, and 10 after it is kept. The
    // order of the list decides what is left.
    dock.delete_sets({2, 77, 10});
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(project().get_set_indices_list(), (QList<int>{10}));
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
    // back() is the warning, as the confirming question was asked before it.
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Deletion error"));
    reopen();
    EXPECT_EQ(project().get_set_indices_list(), (QList<int>{10}));
}

}  // namespace
}  // namespace tervalis::testing
