// Closing tabs singly and in groups with the unsaved-edits question, the tab menu, the caption's
// unsaved mark, and Save and Save All.

#include "mainwindow/central/central_fixture.h"

#include "config/config.h"

#include <QAction>
#include <QMenu>

namespace tervalis::testing {
namespace {

using ClosingTest = CentralTest;

// Each row closes one tab in a given state with a given answer, then checks the record of open
// tabs, the area, the active tab and the prompts together, so a close that updates just one of
// them fails here.
TEST_F(ClosingTest, CloseOutcomes)
{
    // A missing answer queues nothing: a clean tab should ask no question, and a dirty one falls
    // back to the box's Cancel. The last two fields are expectations: whether the tab goes, and
    // how often its content is asked to save.
    struct Case {
        const char* what;
        bool dirty;
        std::optional<QMessageBox::StandardButton> answer;
        bool save_result;
        bool save_throws;
        bool closed;
        int saves;
    };
    const Case cases[] = {
        {"clean", false, std::nullopt, true, false, true, 0},
        {"Discard", true, QMessageBox::Discard, true, false, true, 0},
        {"Save that succeeds", true, QMessageBox::Save, true, false, true, 1},
        {"Save that fails", true, QMessageBox::Save, false, false, false, 1},
        {"Save that throws", true, QMessageBox::Save, true, true, false, 1},
        {"Cancel", true, QMessageBox::Cancel, true, false, false, 0},
        // The scripted box answers Cancel, as Escape and its close button do.
        {"Escape", true, std::nullopt, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prompt script is shared by all rows. Questions from the clean-up of the previous row
        // must go, or asked.front() would show the wrong one, and a leftover answer would be given
        // to this row's question.
        prompts->asked.clear();
        prompts->answers.clear();
        TabWidget* other = add_unit_tab(0, QStringLiteral("Other"));
        TabWidget* tab = add_unit_tab(0, QStringLiteral("Unit"));
        // Other is made the current page while the tab under test is the active one. The later
        // check that the tab is shown after a refused close therefore proves that closing switched
        // to it before asking.
        central->set_current_tab(other);
        central->set_active_tab_widget(area(0), tab);
        FakeTab& fake = content(tab);
        fake.set_dirty(c.dirty);
        fake.save_result = c.save_result;
        fake.save_throws = c.save_throws;
        if (c.answer)
            prompts->answer_button(*c.answer);

        EXPECT_EQ(central->close_tab(tab), c.closed);
        // The content is read after the tab may have closed, so the closed frame has to outlive
        // the call to close_tab.
        EXPECT_EQ(fake.saves, c.saves);
        EXPECT_EQ(central->tab_area_connections().contains(tab), !c.closed);
        EXPECT_EQ(area(0)->indexOf(tab) >= 0, !c.closed);
        // Closing the active tab leaves no active tab at all; Other does not take its place.
        EXPECT_EQ(central->active_tab_widget(), c.closed ? nullptr : tab);
        const size_t questions = c.dirty ? 1 : 0;
        // This must be an assertion that stops the test, because front() below needs at least one
        // recorded question.
        ASSERT_EQ(size_t(prompts->count(ScriptedPrompts::Kind::QUESTION)), questions);
        if (c.dirty) {
            const auto& asked = prompts->asked.front();
            EXPECT_EQ(asked.title, QStringLiteral("Close tab Unit*"));
            EXPECT_EQ(asked.text, QStringLiteral("Save changes in Unit*?"));
            EXPECT_EQ(asked.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            EXPECT_EQ(asked.default_button, QMessageBox::Save);
            // The tab asked about is shown.
            if (!c.closed) {
                EXPECT_EQ(area(0)->currentWidget(), tab);
            }
        }
        // A save that throws is reported in a warning, while one that just returns false adds no
        // message from the central area. Both keep the tab open.
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), c.save_throws ? 1 : 0);
        // A tab that was kept may still be dirty, and with no answer left the first pass is
        // answered Cancel and leaves it. Once it is marked clean, the second pass takes it without
        // a question, so the next row starts with an empty area.
        central->close_all_tabs(area(0), 0);
        fake.set_dirty(false);
        central->close_all_tabs(area(0), 0);
        ASSERT_EQ(area(0)->count(), 0);
    }
}

TEST_F(ClosingTest, TheTabCloseButtonAsksTheCentralArea)
{
    // The split creates area 1, so the area number in the signal can be told from the main area's
    // 0.
    area(0)->split_right_button()->click();
    add_unit_tab(1, QStringLiteral("A"));
    TabWidget* second = add_unit_tab(1, QStringLiteral("B"));
    QSignalSpy spy(area(1), &TabWidgetArea::close_tab_signal);
    // Emitting the bar's own signal stands in for a click on the close button of the tab at index
    // 1, which is B.
    emit area(1)->tab_bar()->tabCloseRequested(1);
    ASSERT_EQ(spy.size(), 1);
    // The first argument is the number of the area and the second the index of the tab within it.
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toInt(), 1);
    EXPECT_FALSE(central->tab_area_connections().contains(second));
    EXPECT_EQ(captions(1), QStringList{QStringLiteral("A")});
}

TEST_F(ClosingTest, CloseLeftStopsAtTheFirstCancel)
{
    // All four tabs are dirty, so each close needs an answer and the order of the questions shows
    // the order of the closes.
    QList<TabWidget*> tabs;
    for (const char* name : {"A", "B", "C", "D"}) {
        tabs.append(add_unit_tab(0, QLatin1String(name)));
        content(tabs.last()).set_dirty(true);
    }
    prompts->answer_button(QMessageBox::Discard);
    prompts->answer_button(QMessageBox::Cancel);
    // Index 3 is D, the tab to keep. The walk goes from its neighbour down to index 0: C is
    // discarded and closed, B is cancelled, and A is not asked about. Going downwards keeps the
    // indices of the tabs still to be visited valid.
    emit area(0)->close_left_tabs_signal(area(0), 3);
    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("Save changes in C*?"));
    EXPECT_EQ(prompts->asked[1].text, QStringLiteral("Save changes in B*?"));
    EXPECT_EQ(captions(0), (QStringList{"A*", "B*", "D*"}));
}

TEST_F(ClosingTest, GroupClosesTakeTheirTabs)
{
    // The pointer to member lets one body drive the four group closes, which share a signature.
    // The field left holds the captions that remain, whatever the direction of the close.
    struct Case {
        const char* what;
        void (CentralWidget::*close)(TabWidgetArea*, int);
        int index;
        QStringList left;
    };
    const Case cases[] = {
        {"others", &CentralWidget::close_other_tabs, 1, {"B"}},
        {"all", &CentralWidget::close_all_tabs, 1, {}},
        {"left of the first", &CentralWidget::close_left_tabs, 0, {"A", "B", "C"}},
        {"left", &CentralWidget::close_left_tabs, 2, {"C"}},
        {"right of the last", &CentralWidget::close_right_tabs, 2, {"A", "B", "C"}},
        {"right", &CentralWidget::close_right_tabs, 0, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"A", "B", "C"})
            add_unit_tab(0, QLatin1String(name));
        (central.data()->*c.close)(area(0), c.index);
        EXPECT_EQ(captions(0), c.left);
        // The record must shrink together with the bar, so its size is compared with the number of
        // captions that remain.
        EXPECT_EQ(central->tab_area_connections().size(), c.left.size());
        // Removes what the row left open, so that A, B and C get indices 0 to 2 again.
        central->close_all_tabs(area(0), 0);
    }
    // The area stays, empty.
    EXPECT_EQ(tree(), "H[0]");
}

TEST_F(ClosingTest, TheMenuOffersWhatTheTabsPositionAllows)
{
    // The flags follow the order of the menu texts below. A lone tab has nothing beside it, so
    // three entries are off; at index 0 of three just the left entry is off, and at index 2 just
    // the right one.
    struct Case {
        int tabs;
        int index;
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        {1, 0, {true, false, true, false, false}},
        {3, 0, {true, true, true, false, true}},
        {3, 1, {true, true, true, true, true}},
        {3, 2, {true, true, true, true, false}},
    };
    const QStringList texts{"Close Tab", "Close Other Tabs", "Close All Tabs", "Close Tabs to the Left",
                            "Close Tabs to the Right"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tabs) + " tabs, index " + ::testing::PrintToString(c.index));
        for (int i = 0; i < c.tabs; ++i)
            add_unit_tab(0, QString::number(i));
        // The test takes ownership of the returned menu, which is deleted at the end of each row.
        std::unique_ptr<QMenu> menu(area(0)->build_context_menu(c.index));
        const QList<QAction*> actions = menu->actions();
        // The loop below indexes five actions, so a shorter menu has to stop the test here.
        ASSERT_EQ(actions.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(actions[i]->text(), texts[i]);
            EXPECT_EQ(actions[i]->isEnabled(), c.enabled[size_t(i)]) << texts[i].toStdString();
        }
        EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        central->close_all_tabs(area(0), 0);
    }
}

TEST_F(ClosingTest, MenuEntriesNameTheTabAndTheArea)
{
    area(0)->split_right_button()->click();
    for (const char* name : {"A", "B", "C", "D"})
        add_unit_tab(1, QLatin1String(name));
    QSignalSpy close(area(1), &TabWidgetArea::close_tab_signal);
    QSignalSpy right(area(1), &TabWidgetArea::close_right_tabs_signal);
    // The menu is built for index 2, the tab C, and the same menu is used for both triggers.
    // Closing to the right first removes D and leaves C at index 2, so the second entry still
    // means C.
    std::unique_ptr<QMenu> menu(area(1)->build_context_menu(2));
    menu->actions()[4]->trigger();
    ASSERT_EQ(right.size(), 1);
    // The group signal carries a pointer to the area, whereas the single close below carries the
    // area's number.
    EXPECT_EQ(right[0][0].value<TabWidgetArea*>(), area(1));
    EXPECT_EQ(right[0][1].toInt(), 2);
    EXPECT_EQ(captions(1), (QStringList{"A", "B", "C"}));
    menu->actions()[0]->trigger();
    ASSERT_EQ(close.size(), 1);
    EXPECT_EQ(close[0][0].toInt(), 1);
    EXPECT_EQ(close[0][1].toInt(), 2);
    EXPECT_EQ(captions(1), (QStringList{"A", "B"}));
}

// The question about unsaved edits once carried the main window's icon whatever the tab.
TEST_F(ClosingTest, TheUnsavedQuestionCarriesTheTabsIconNotTheWindows)
{
    TabWidget* unit_tab = add_unit_tab(0, QStringLiteral("A"));
    // A plain BaseNode gives the frame no icon, which brings in the fallback: the question then
    // carries the configured application icon.
    TabWidget* bare = central->add_tab(std::make_shared<BaseNode>(), editor_kind, area(0));
    ASSERT_TRUE(unit_tab->icon().has_value());
    ASSERT_FALSE(bare->icon().has_value());
    for (TabWidget* tab : {unit_tab, bare}) {
        content(tab).set_dirty(true);
        prompts->answer_button(QMessageBox::Discard);
        EXPECT_TRUE(central->close_tab(tab));
    }
    // Both questions are compared after the loop, in the order in which the tabs were closed.
    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[0].window_icon, *unit_tab->icon());
    EXPECT_EQ(prompts->asked[1].window_icon, Config::icon_path());
}

// Closing every tab (Exit, Close Project) once closed the clean tabs as it went and asked about
// the dirty ones in turn, so a Cancel left only the tabs not reached yet.
TEST_F(ClosingTest, CloseEveryTabAsksFirstAndClosesNothingWhenCancelled)
{
    // The answers go to B and then D, the two dirty tabs. The save counts show that a Save answer
    // is carried out even when the whole close is refused later.
    struct Case {
        const char* what;
        std::vector<QMessageBox::StandardButton> answers;
        bool second_save_fails;
        bool closed;
        int saves_b;
        int saves_d;
    };
    const Case cases[] = {
        {"Cancel on the second", {QMessageBox::Discard, QMessageBox::Cancel}, false, false, 0, 0},
        {"Save then Cancel", {QMessageBox::Save, QMessageBox::Cancel}, false, false, 1, 0},
        {"a save that fails", {QMessageBox::Discard, QMessageBox::Save}, true, false, 0, 1},
        {"Discard both", {QMessageBox::Discard, QMessageBox::Discard}, false, true, 0, 0},
        {"Save both", {QMessageBox::Save, QMessageBox::Save}, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->asked.clear();
        prompts->answers.clear();
        // A and B in the main area, C and D in a second one.
        if (central->tab_widget_areas().size() < 2)
            area(0)->split_right_button()->click();
        // The size is read before each append, so the first two tabs go to area 0 and the next two
        // to area 1. The second area survives from row to row and is split off just once.
        QList<QPointer<TabWidget>> tabs;
        for (const char* name : {"A", "B", "C", "D"})
            tabs.append(add_unit_tab(tabs.size() < 2 ? 0 : 1, QString::fromLatin1(name)));
        // One dirty tab in each area makes the questions cross from one area to the next, with a
        // clean tab ahead of each that must not close early.
        content(tabs[1]).set_dirty(true);
        content(tabs[3]).set_dirty(true);
        content(tabs[3]).save_result = !c.second_save_fails;
        for (const QMessageBox::StandardButton answer : c.answers)
            prompts->answer_button(answer);

        // The result is true when every question let its tab go. For Save then Cancel, B is saved
        // once, D refuses, the call answers false and all four tabs stay.
        EXPECT_EQ(central->close_every_tab(), c.closed);
        ASSERT_EQ(prompts->asked.size(), 2u);
        EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Close tab B*"));
        EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Close tab D*"));
        // The contents are read after a successful close too, so the closed frames must still
        // exist at this point.
        EXPECT_EQ(content(tabs[1]).saves, c.saves_b);
        EXPECT_EQ(content(tabs[3]).saves, c.saves_d);
        EXPECT_EQ(central->tab_area_connections().size(), c.closed ? 0 : 4);
        if (c.closed) {
            EXPECT_EQ(area(0)->count() + area(1)->count(), 0);
            EXPECT_EQ(central->active_tab_widget(), nullptr);
            // Nothing is left open after a full close, so the clean-up below is skipped.
            continue;
        }
        // A save that was carried out is not undone by a later refusal, so B has lost its mark. A
        // Discard has no effect until the close goes through, so there B keeps it.
        EXPECT_EQ(captions(0), (QStringList{QStringLiteral("A"), c.saves_b ? QStringLiteral("B") : QStringLiteral("B*")}));
        EXPECT_EQ(captions(1), (QStringList{QStringLiteral("C"), QStringLiteral("D*")}));
        // Marking everything clean lets the two group closes run without questions.
        for (const QPointer<TabWidget>& tab : tabs)
            content(tab).set_dirty(false);
        central->close_all_tabs(area(0), 0);
        central->close_all_tabs(area(1), 0);
        drop_deferred();
    }
}

TEST_F(ClosingTest, TheCaptionCarriesTheUnsavedMark)
{
    TabWidget* tab = add_unit_tab(0, QStringLiteral("A"));
    // The change is made on the content alone, so the caption has to follow the content's own
    // report of its state, in both directions.
    content(tab).set_dirty(true);
    EXPECT_EQ(captions(0), QStringList{QStringLiteral("A*")});
    content(tab).set_dirty(false);
    EXPECT_EQ(captions(0), QStringList{QStringLiteral("A")});
}

TEST_F(ClosingTest, SaveAndSaveAllSaveOnlyWhatSaveWouldOffer)
{
    // The five tabs cover the ways Save can apply: a clean editor is skipped, a dirty one is
    // saved, a dirty viewer is skipped and a comparison is saved although it is clean.
    TabWidget* clean_editor = add_unit_tab(0, QStringLiteral("A"));
    TabWidget* dirty_editor = add_unit_tab(0, QStringLiteral("B"));
    TabWidget* failing = add_unit_tab(0, QStringLiteral("C"));
    TabWidget* viewer = add_unit_tab(0, QStringLiteral("D"), viewer_kind);
    TabWidget* comparison = add_unit_tab(0, QStringLiteral("E"), comparison_kind);
    content(dirty_editor).set_dirty(true);
    content(failing).set_dirty(true);
    content(failing).save_throws = true;
    content(viewer).set_dirty(true);

    // C throws while saving and E comes after it. E must still be saved, so a failure is reported
    // with one warning and does not end the round.
    central->save_all_tabs();
    EXPECT_EQ(content(clean_editor).saves, 0);
    EXPECT_EQ(content(dirty_editor).saves, 1);
    EXPECT_EQ(content(failing).saves, 1);
    EXPECT_EQ(content(viewer).saves, 0);
    EXPECT_EQ(content(comparison).saves, 1);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);

    // No tab has been made active yet, so this call has nothing to save. The comparison's final
    // count of 2, one from Save All and one from the last call, would show a stray save.
    central->save_active_tab();
    central->set_active_tab_widget(area(0), clean_editor);
    central->save_active_tab();
    EXPECT_EQ(content(clean_editor).saves, 0);
    central->set_active_tab_widget(area(0), comparison);
    central->save_active_tab();
    EXPECT_EQ(content(comparison).saves, 2);
}

}  // namespace
}  // namespace tervalis::testing
