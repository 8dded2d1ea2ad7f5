// Opening tabs and finding them again, requests from inside a tab, path-bar clicks and contents
// that cannot be built.

#include "mainwindow/central/central_fixture.h"

#include "tabs/nodes/database/data.h"
#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/project.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/widgets/path.h"
#include "tabs/widgets/toolbar.h"

namespace tervalis::testing {
namespace {

using OpeningTest = CentralTest;

std::shared_ptr<BaseNode> unit_node(const std::shared_ptr<BaseUnit>& unit)
{
    // Each call wraps the unit in a new node object, so finding an open tab has to rest on
    // comparing nodes and not on their addresses.
    return std::make_shared<UnitNode>(unit);
}

TEST_F(OpeningTest, TheSameUnitOpenElsewhereIsMadeCurrentThere)
{
    // The test checks keyboard focus, which Qt reports just for widgets in the active window.
    show_active();
    area(0)->split_right_button()->click();
    TabWidget* editor = central->add_tab(unit_node(unit), editor_kind, area(1));
    add_unit_tab(1, QStringLiteral("Other"));
    // The other tab is put in front, so the unit's tab has to be brought forward by open_tab. No
    // new tab appears in area 0, where open_tab would otherwise put it.
    area(1)->setCurrentIndex(1);

    EXPECT_EQ(central->open_tab(unit_node(unit), &editor_kind), editor);
    EXPECT_EQ(area(1)->currentWidget(), editor);
    EXPECT_TRUE(editor->tab_content()->hasFocus());
    EXPECT_EQ(central->tab_area_connections().size(), 2);
    EXPECT_EQ(area(0)->count(), 0);
}

TEST_F(OpeningTest, WhatCountsAsADuplicate)
{
    // A tab is found again when the kind and the node both match and the kind does not allow
    // duplicates. Changing one of these at a time gives a second tab.
    struct Case {
        const char* what;
        const TabContentKind* open_kind;
        const TabContentKind* requested_kind;
        bool same_node;
        bool found;
    };
    const Case cases[] = {
        {"same kind, equal node", &editor_kind, &editor_kind, true, true},
        {"another kind with an equal node", &editor_kind, &other_editor_kind, true, false},
        {"same kind, another unit", &editor_kind, &editor_kind, false, false},
        {"a kind that allows duplicates", &viewer_kind, &viewer_kind, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own central widget, so tabs from earlier rows cannot count as
        // duplicates.
        CentralWidget fresh;
        TabWidget* open = fresh.open_tab(unit_node(unit), c.open_kind);
        TabWidget* answer = fresh.open_tab(unit_node(c.same_node ? unit : make_unit(QStringLiteral("U2"))),
                                           c.requested_kind);
        EXPECT_EQ(answer == open, c.found);
        EXPECT_EQ(fresh.tab_area_connections().size(), c.found ? 1 : 2);
        // Found or newly made, the answered tab is the one shown.
        EXPECT_EQ(fresh.tab_widget_areas().first()->currentWidget(), answer);
    }
}

TEST_F(OpeningTest, OpenTabGoesToTheMainAreaAndATabsRequestToItsOwnArea)
{
    show_active();
    area(0)->split_right_button()->click();
    TabWidget* asking = add_unit_tab(1, QStringLiteral("A"));
    add_unit_tab(1, QStringLiteral("B"));
    central->set_current_tab(asking);

    // The asking tab in area 1 is current, yet open_tab goes to the main area. The tab's own
    // signal below adds to the end of area 1 instead.
    TabWidget* opened = central->open_tab(std::make_shared<PointNode>(point), &editor_kind);
    EXPECT_EQ(central->index_by_tab(opened), std::pair(area(0), std::optional(0)));

    emit asking->tab_content()->open_tab_signal(unit_node(unit), &editor_kind);
    EXPECT_EQ(captions(1), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Unt1")}));
    EXPECT_EQ(area(1)->currentIndex(), 2);
    EXPECT_EQ(central->active_tab_widget(), page(1, 2));

    MemoryProject::Extra stored;
    stored.datetime = QStringLiteral("2024-03-05T14:07:33");
    // The stored time has to be in the project before the data is opened, because the caption is
    // made from it, with the T between date and time shown as a space.
    project->extra.insert(QStringLiteral("m1"), stored);
    emit asking->tab_content()->open_data_signal(spec, QStringLiteral("m1"));
    ASSERT_EQ(area(1)->count(), 4);
    // The cast gives null if the new tab holds another type of node, which is checked before the
    // node is used.
    const auto* data = dynamic_cast<const DataNode*>(page(1, 3)->tab_content()->node().get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->spec(), spec);
    EXPECT_EQ(data->data_index(), QStringLiteral("m1"));
    EXPECT_EQ(data->project(), control.project());
    EXPECT_EQ(area(1)->tabText(3), QStringLiteral("S1: 2024-03-05 14:07:33"));
}

TEST_F(OpeningTest, ARequestFromAFrameNoAreaHoldsDoesNothing)
{
    TabWidget loose(unit_node(unit), editor_kind);
    // The slots are called directly, since a frame that was not added through the central widget
    // has no connections to it. Neither call finds an area for the frame, so both leave the record
    // empty.
    central->open_tab_slot(&loose, unit_node(make_unit(QStringLiteral("X"))), &editor_kind);
    central->change_tab_slot(&loose, unit_node(make_unit(QStringLiteral("Y"))), &editor_kind);
    EXPECT_TRUE(central->tab_area_connections().empty());
    const auto found = central->index_by_tab(&loose);
    EXPECT_EQ(found.first, nullptr);
    EXPECT_EQ(found.second, std::nullopt);
}

TEST_F(OpeningTest, AContentThatCannotBeBuiltMakesNoTab)
{
    TabWidget* first = add_unit_tab(0, QStringLiteral("A"));
    // The flag is static and would affect later tests too. The checks up to its reset do not stop
    // the test on failure, so the reset is reached.
    FakeTab::construction_throws = true;
    EXPECT_THROW(central->open_tab(unit_node(unit), &editor_kind), Error);
    // A direct call passes the exception to its caller, but a request that comes through a signal
    // ends in an error box. That is why three failures give two boxes.
    emit first->tab_content()->open_tab_signal(unit_node(unit), &editor_kind);
    emit first->tab_content()->change_tab_signal(unit_node(unit), &editor_kind);
    FakeTab::construction_throws = false;

    EXPECT_EQ(captions(0), QStringList{QStringLiteral("A")});
    // The failed change must leave the asking tab in place, so the new content has to be built
    // before the old tab is given up.
    EXPECT_EQ(central->tab_area_connections().keys(), QList<TabWidget*>{first});
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::CRITICAL), 2);
    EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Tab opening error"));
}

TEST_F(OpeningTest, ChangeTabReplacesTheTabInItsPlace)
{
    for (const auto answer : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
        SCOPED_TRACE(answer);
        CentralWidget fresh;
        TabWidgetArea* main = fresh.tab_widget_areas().first();
        for (const char* name : {"A", "B", "C", "D"})
            fresh.add_tab(unit_node(make_unit(QLatin1String(name))), editor_kind, main);
        // C is at index 2 with tabs on both sides, so a replacement added at the end would show up
        // as a wrong order.
        auto* third = qobject_cast<TabWidget*>(main->widget(2));
        content(third).set_dirty(true);
        prompts->answer_button(answer);
        emit third->tab_content()->change_tab_signal(std::make_shared<PointNode>(point), &editor_kind);
        QStringList texts;
        for (int i = 0; i < main->count(); ++i)
            texts.append(main->tabText(i));
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(texts, (QStringList{"A", "B", "C*", "D"}));
            EXPECT_EQ(fresh.tab_area_connections().size(), 4);
        } else {
            EXPECT_EQ(texts, (QStringList{"A", "B", "Pnt1", "D"}));
            // The bar keeps the position but the record does not: the old entry is removed and the
            // new one added at the end.
            EXPECT_EQ(main->currentIndex(), 2);
            // The replacement is recorded last.
            EXPECT_EQ(fresh.tab_area_connections().keys().last(), main->widget(2));
        }
        // Read after the replacement, so the old frame must still exist here even though it has
        // left the area.
        EXPECT_EQ(content(third).saves, answer == QMessageBox::Save ? 1 : 0);
    }
}

TEST_F(OpeningTest, PathBarClicks)
{
    show_active();
    TabWidget* point_tab = central->open_tab(std::make_shared<PointNode>(point), &editor_kind);
    TabWidget* unit_tab = central->open_tab(unit_node(unit), &editor_kind);
    const QList<PathNodeButton*>& buttons = point_tab->toolbar()->path_widget()->buttons();
    // From the own node up: point, unit, database, project.
    ASSERT_EQ(buttons.size(), 4);
    ASSERT_EQ(buttons[3]->node()->kind(), NodeKind::PROJECT);

    // A click on the project opens nothing and does not bring its own tab forward, so the unit's
    // tab stays in front.
    emit point_tab->node_clicked_signal(point_tab, buttons[3]->node());
    EXPECT_EQ(central->tab_area_connections().size(), 2);
    EXPECT_EQ(area(0)->currentWidget(), unit_tab);

    // The own node finds the tab itself: it is only focused again.
    emit point_tab->node_clicked_signal(point_tab, buttons[0]->node());
    EXPECT_EQ(area(0)->currentWidget(), point_tab);
    EXPECT_EQ(captions(0), (QStringList{"Pnt1", "Unt1"}));

    // The unit is open already: it is shown and the point tab stays.
    emit point_tab->node_clicked_signal(point_tab, buttons[1]->node());
    EXPECT_EQ(area(0)->currentWidget(), unit_tab);
    EXPECT_EQ(captions(0), (QStringList{"Pnt1", "Unt1"}));

    // The database replaces the point tab in its place.
    emit point_tab->node_clicked_signal(point_tab, buttons[2]->node());
    // The database is not open anywhere, so the click changes the point tab, which was at index 0,
    // and the unit tab keeps index 1.
    EXPECT_EQ(captions(0), (QStringList{"DB1", "Unt1"}));
    EXPECT_EQ(area(0)->currentIndex(), 0);
}

TEST_F(OpeningTest, PreviousTabChangesNothing)
{
    TabWidget* tab = add_unit_tab(0, QStringLiteral("A"));
    emit tab->tab_content()->previous_tab_signal();
    EXPECT_EQ(central->tab_area_connections().size(), 1);
    // Adding a tab does not make it active, and the signal must not do so either.
    EXPECT_EQ(central->active_tab_widget(), nullptr);
}

}  // namespace
}  // namespace tervalis::testing
