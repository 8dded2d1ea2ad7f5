// The tabs control: numbering of comparison and trend tabs, saved sets that cannot be read, the
// frequency-dynamic tab, and adding data to open tabs.

#include "mainwindow/central/central_fixture.h"

#include "tabs/nodes/savedset.h"

namespace tervalis::testing {
namespace {

using TabsControlTest = CentralTest;

// The cast is to a reference, so a tab whose node is no SavedSetNode throws std::bad_cast and
// fails the test instead of yielding a number.
int number(TabWidget* tab)
{
    return dynamic_cast<const SavedSetNode&>(*tab->tab_content()->node()).name_number();
}

// Keeps the order of the list, so one comparison checks both the order of the tabs and their
// numbers.
QList<int> numbers(const QList<TabWidget*>& tabs)
{
    QList<int> out;
    for (TabWidget* tab : tabs)
        out.append(number(tab));
    return out;
}

TEST_F(TabsControlTest, NewTabsTakeTheSmallestFreeNumber)
{
    TabsControl& tabs = tabs_control();
    QList<TabWidget*> trends;
    for (int i = 0; i < 4; ++i)
        trends.append(tabs.open_dynamic_tab(project));
    // The four tabs hold 1 to 4. Closing the third frees 3, which the next tab takes; closing the
    // first then frees 1 while 2, 3 and 4 are in use.
    central->close_tab(trends[2]);
    EXPECT_EQ(numbers(tabs.dynamic_tabs()), (QList<int>{1, 2, 4}));
    EXPECT_EQ(number(tabs.open_dynamic_tab(project)), 3);
    central->close_tab(trends[0]);
    EXPECT_EQ(number(tabs.open_dynamic_tab(project)), 1);

    // Comparisons are numbered apart; a saved set takes no number.
    EXPECT_EQ(number(tabs.open_comparison_tab(project)), 1);
    // Opening set 4 gives name number 0 and keeps the 4 as set index, so the next new comparison
    // is 2 and not 3.
    TabWidget* saved = tabs.open_comparison_tab(project, 4);
    EXPECT_EQ(number(saved), 0);
    EXPECT_EQ(dynamic_cast<const SavedSetNode&>(*saved->tab_content()->node()).set_index(), std::optional(4));
    EXPECT_EQ(number(tabs.open_comparison_tab(project)), 2);
    EXPECT_EQ(numbers(tabs.comparison_tabs()), (QList<int>{1, 0, 2}));
    // Every new tab goes to the main area and is current there.
    area(0)->split_right_button()->click();
    // Opened after the split, when there is a second area to choose: the tab must still land in
    // area 0 and leave area 1 empty.
    TabWidget* last = tabs.open_comparison_tab(project, 4);
    EXPECT_EQ(area(0)->currentWidget(), last);
    EXPECT_EQ(area(1)->count(), 0);
}

TEST_F(TabsControlTest, NoComparisonOrTrendTabsAmongOthers)
{
    add_unit_tab(0, QStringLiteral("A"));
    EXPECT_TRUE(tabs_control().dynamic_tabs().isEmpty());
    EXPECT_TRUE(tabs_control().comparison_tabs().isEmpty());
}

TEST_F(TabsControlTest, ASetThatCannotBeReadClosesItsTabAtOnce)
{
    // The flag is static, shared by every FakeTab, so it is set for this one opening and cleared
    // before anything else is checked.
    FakeTab::construction_fails_set = true;
    // QPointer turns null when the tab is deleted. The tab must outlive the call that opened it,
    // already out of its area, and go once the deferred deletions run.
    QPointer<TabWidget> tab = tabs_control().open_dynamic_tab(project, 2);
    FakeTab::construction_fails_set = false;
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->tab_content()->close_error());
    EXPECT_TRUE(central->tab_area_connections().empty());
    EXPECT_EQ(area(0)->count(), 0);
    drop_deferred();
    EXPECT_FALSE(tab);
}

TEST_F(TabsControlTest, AnEqualFrequencyDynamicRequestFindsTheOpenTab)
{
    TabWidget* first = tabs_control().open_frequency_dynamic_tab(project, spec, {10.0, 200.0});
    add_unit_tab(0, QStringLiteral("A"));
    // The range is part of the request: 10 to 200 again finds the first tab and makes it current,
    // while 10 to 300 opens another. With the unit tab that makes three connections.
    EXPECT_EQ(tabs_control().open_frequency_dynamic_tab(project, spec, {10.0, 200.0}), first);
    EXPECT_EQ(area(0)->currentWidget(), first);
    EXPECT_NE(tabs_control().open_frequency_dynamic_tab(project, spec, {10.0, 300.0}), first);
    EXPECT_EQ(central->tab_area_connections().size(), 3);
}

TEST_F(TabsControlTest, ScalarTrendsAreAddedOncePerSpecAndScalar)
{
    TabWidget* tab = tabs_control().open_dynamic_tab(project);
    FakeTab& trend = content(tab);
    // Without measurements nothing is added.
    tabs_control().add_dynamic_data(tab, spec);
    EXPECT_TRUE(trend.trends.empty());

    project->measurements.insert(QStringLiteral("240305_140000_1"), {});
    project->measurements.insert(QStringLiteral("240305_150000_2"), {});
    // Two measurements and two equal calls still leave one entry for scalar 0, the default. Scalar
    // 1 and the other spec add one each, three in all, in the order of the calls.
    tabs_control().add_dynamic_data(tab, spec);
    tabs_control().add_dynamic_data(tab, spec);
    tabs_control().add_dynamic_data(tab, spec, 1);
    const auto other = std::make_shared<FakeCaptureSpec>(2);
    tabs_control().add_dynamic_data(tab, other);
    using Entry = std::pair<const BaseCaptureSpecification*, int>;
    EXPECT_EQ(trend.trends, (std::vector<Entry>{{spec.get(), 0}, {spec.get(), 1}, {other.get(), 0}}));
}

TEST_F(TabsControlTest, ComparisonDataGoesToTheContent)
{
    TabWidget* tab = tabs_control().open_comparison_tab(project);
    tabs_control().add_comparison_data(tab, spec, QStringLiteral("m1"));
    EXPECT_EQ(content(tab).compared, QStringList{QStringLiteral("m1")});
    // A unit tab takes the same call; the test asks no more than that it does not throw.
    TabWidget* unit_tab = add_unit_tab(0, QStringLiteral("A"), viewer_kind);
    EXPECT_NO_THROW(tabs_control().add_comparison_data(unit_tab, spec, QStringLiteral("m1")));
}

TEST_F(TabsControlTest, KindsNotBuiltOpenNothing)
{
    // A DefaultTabs with no kinds put into it stands in for this test, so opening must give
    // nullptr and leave no tab connection behind.
    ScopedInstance<DefaultTabs> empty(std::make_unique<DefaultTabs>());
    EXPECT_EQ(tabs_control().open_comparison_tab(project), nullptr);
    EXPECT_EQ(tabs_control().open_frequency_dynamic_tab(project, spec, {1.0, 2.0}), nullptr);
    EXPECT_TRUE(central->tab_area_connections().empty());
}

}  // namespace
}  // namespace tervalis::testing
