// Following the project controller: deletions, changes, creations, events and project changes.

#include "mainwindow/central/central_fixture.h"

#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/unit.h"

namespace tervalis::testing {
namespace {

using ChangesTest = CentralTest;

TEST_F(ChangesTest, DeletingAUnitRemovesThePointTabFirstAndTellsEveryTab)
{
    show_active();
    TabWidget* unit_tab = central->open_tab(std::make_shared<UnitNode>(unit), &editor_kind);
    TabWidget* point_tab = central->open_tab(std::make_shared<PointNode>(point), &editor_kind);
    TabWidget* other = add_unit_tab(0, QStringLiteral("Other"), viewer_kind);
    content(unit_tab).set_dirty(true);
    // These turn null when the pages are really destroyed, which is checked only after the
    // deferred deletions have run.
    QPointer<TabWidget> guard_unit(unit_tab), guard_point(point_tab);
    EXPECT_EQ(central->active_tab_widget(), point_tab);

    // The controller announces the point before its unit.
    control.object_deleted(project, std::shared_ptr<BaseObject>(point));
    EXPECT_EQ(captions(0), (QStringList{"Unt1*", "Other"}));
    control.object_deleted(project, std::shared_ptr<BaseObject>(unit));
    EXPECT_EQ(captions(0), QStringList{"Other"});
    EXPECT_EQ(prompts->asked.size(), 0u);
    // Three tabs hear the first deletion and the two left hear the second, hence five entries. The
    // unit's tab was dirty, yet no prompt came up.
    EXPECT_EQ(FakeTab::heard, (QStringList{"Unt1* deleted Pnt1", "Pnt1 deleted Pnt1", "Other deleted Pnt1",
                                           "Unt1* deleted Unt1", "Other deleted Unt1"}));
    EXPECT_EQ(central->tab_area_connections().keys(), QList<TabWidget*>{other});

    // The removed active tab is no longer the target of Save.
    EXPECT_NE(central->active_tab_widget(), point_tab);
    drop_deferred();
    EXPECT_TRUE(!guard_unit && !guard_point);
    // No expectation follows; these calls pass by running through after both pages are gone.
    central->save_active_tab();
    central->save_all_tabs();
}

TEST_F(ChangesTest, ARenameRefreshesOnlyTheTabsThatShowTheObject)
{
    TabWidget* unit_tab = central->open_tab(std::make_shared<UnitNode>(unit), &editor_kind);
    central->open_tab(std::make_shared<PointNode>(point), &editor_kind);
    content(unit_tab).set_dirty(true);
    unit->set_name(QStringLiteral("Pump"));
    point->set_name(QStringLiteral("Bearing"));  // not announced: its caption stays
    control.object_changed(project, std::shared_ptr<BaseObject>(unit));
    EXPECT_EQ(captions(0), (QStringList{"Pump*", "Pnt1"}));
    // Both contents hear the change. The second entry starts with "Bearing" because a content
    // reads its name from the node each time, while the caption is text kept in the tab bar until
    // the tab is refreshed.
    EXPECT_EQ(FakeTab::heard, (QStringList{"Pump* changed Pump", "Bearing changed Pump"}));
}

TEST_F(ChangesTest, CreationsAndEventsReachEveryTabAndRemoveNone)
{
    central->open_tab(std::make_shared<UnitNode>(unit), &editor_kind);
    add_unit_tab(0, QStringLiteral("Other"), viewer_kind);
    control.object_created(project, std::shared_ptr<BaseObject>(point));
    // The event adds nothing to `heard`, since FakeTab does not record events; the checks below
    // show that it also removes no tab.
    emit control.object_event_signal(project, spec, std::make_shared<LockEvent>(spec));
    EXPECT_EQ(FakeTab::heard, (QStringList{"Unt1 created Pnt1", "Other created Pnt1"}));
    EXPECT_EQ(captions(0), (QStringList{"Unt1", "Other"}));
}

TEST_F(ChangesTest, AProjectChangeRemovesEveryTabOfTheProjectUnasked)
{
    area(0)->split_right_button()->click();
    TabWidget* editor = central->open_tab(std::make_shared<UnitNode>(unit), &editor_kind);
    content(editor).set_dirty(true);
    add_unit_tab(1, QStringLiteral("Viewer"), viewer_kind);
    add_unit_tab(1, QStringLiteral("Keeper"), keeper_kind);
    // Makes the editor active, so that the null check below has something to lose.
    central->set_active_tab_widget(area(0), editor);
    control.close_project();
    EXPECT_EQ(captions(0), QStringList());
    // The Keeper tab survives because its kind is not marked as affected by the project.
    EXPECT_EQ(captions(1), QStringList{"Keeper"});
    EXPECT_EQ(prompts->asked.size(), 0u);
    EXPECT_EQ(central->active_tab_widget(), nullptr);
    // Removing tabs this way leaves the areas as they are, even the emptied area 0.
    EXPECT_EQ(tree(), "H[0,1]");
}

}  // namespace
}  // namespace tervalis::testing
