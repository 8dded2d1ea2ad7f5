// Tab areas in their splitters: splitting, closing an area and the tidying after it, the numbers
// of the areas, the corner buttons, focus and the active mark.

#include "mainwindow/central/central_fixture.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace tervalis::testing {
namespace {

using AreaTest = CentralTest;

// `splitters()` holds only nested splitters, so it is empty although the tree prints the main one.
TEST_F(AreaTest, StartsWithTheMainAreaAlone)
{
    EXPECT_EQ(tree(), "H[0]");
    EXPECT_TRUE(central->splitters().isEmpty());
    EXPECT_EQ(central->active_tab_widget(), nullptr);
    EXPECT_TRUE(central->tab_area_connections().empty());
    // Without a close button on the main area, the table test below has to call
    // `close_tab_widget_area` directly to try closing it.
    EXPECT_EQ(area(0)->close_button(), nullptr);
    EXPECT_EQ(area(0)->minimumSizeHint(), QSize(0, 0));
}

TEST_F(AreaTest, SplitsAndClosesShapeTheTree)
{
    // Each step: split right ('R') or bottom ('B') of an area, or close ('C') one; the tree and
    // the number of nested splitters after it.
    struct Step {
        char action;
        int area;
        const char* tree;
        int splitters;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the longest case, closing area 1 of "H[V[0,H[1,V[2,3]]]]" leaves the inner H with a
    // single child. That child, V[2,3], takes its place, and areas 2 and 3 become 1 and 2:
    // "H[V[0,V[1,2]]]", with nested splitters down from 3 to 2. The next close leaves a lone area
    // in the inner V, which collapses the same way.
    const Case cases[] = {
        {"right of the only area stays in the main splitter", {{'R', 0, "H[0,1]", 0}}},
        {"below the only area makes a vertical splitter", {{'B', 0, "H[V[0,1]]", 1}}},
        {"below an area in a vertical splitter joins it", {{'B', 0, "H[V[0,1]]", 1}, {'B', 1, "H[V[0,1,2]]", 1}}},
        {"closing the lower area brings the main one back",
         {{'B', 0, "H[V[0,1]]", 1}, {'C', 1, "H[0]", 0}}},
        {"the numbers close up after a close",
         {{'R', 0, "H[0,1]", 0}, {'R', 1, "H[0,1,2]", 0}, {'R', 2, "H[0,1,2,3]", 0}, {'C', 1, "H[0,1,2]", 0}}},
        {"nested splitters collapse level by level; the main area never closes",
         {{'B', 0, "H[V[0,1]]", 1}, {'R', 1, "H[V[0,H[1,2]]]", 2}, {'B', 2, "H[V[0,H[1,V[2,3]]]]", 3},
          {'C', 0, "H[V[0,H[1,V[2,3]]]]", 3}, {'C', 1, "H[V[0,V[1,2]]]", 2}, {'C', 1, "H[V[0,1]]", 1},
          {'C', 1, "H[0]", 0}}},
        {"a splitter left nested in one of its own orientation is not merged",
         {{'R', 0, "H[0,1]", 0}, {'B', 1, "H[0,V[1,2]]", 1}, {'R', 2, "H[0,V[1,H[2,3]]]", 2},
          {'C', 1, "H[0,H[1,2]]", 1}}},
    };
    for (const Case& c : cases) {
        // Together with the action and area printed on failure, such as "C1", this names the exact
        // step that broke.
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) {
            if (step.action == 'R')
                area(step.area)->split_right_button()->click();
            else if (step.action == 'B')
                area(step.area)->split_bottom_button()->click();
            else if (step.area == 0)
                central->close_tab_widget_area(area(0));  // the main area never closes
            else
                area(step.area)->close_button()->click();
            EXPECT_EQ(tree(), step.tree) << step.action << step.area;
            EXPECT_EQ(central->splitters().size(), step.splitters);
            // Area numbers must equal list positions after every step, since the next step looks
            // its area up by number.
            for (int i = 0; i < central->tab_widget_areas().size(); ++i)
                EXPECT_EQ(area(i)->index(), i);
        }
        // Numbers close up after each close, so an area 1 exists as long as more than one is left.
        while (central->tab_widget_areas().size() > 1)
            area(1)->close_button()->click();
        drop_deferred();
        // An ASSERT, because the next case starts from this tree and would only report follow-up
        // failures.
        ASSERT_EQ(tree(), "H[0]");
    }
}

TEST_F(AreaTest, SplittingAcrossKeepsTheOldAreasSizeAndPlace)
{
    // The splitters need a real layout before their sizes mean anything.
    central->show();
    area(0)->split_right_button()->click();
    area(1)->split_right_button()->click();
    QSplitter* main = central->main_splitter();
    main->setSizes({200, 300, 400});
    // Read back rather than taken from the request, since the splitter fits 200, 300 and 400 into
    // its width less the handles.
    const QList<int> sizes = main->sizes();
    const int height = area(1)->height();
    // The new vertical splitter takes area 1's slot in the main splitter. The new area gets number
    // 3, the next free one, because area 2 already exists; that is why the tree reads "V[1,3]" and
    // the main sizes must not move.
    area(1)->split_bottom_button()->click();
    EXPECT_EQ(tree(), "H[0,V[1,3],2]");
    EXPECT_EQ(main->sizes(), sizes);
    // The two share the old area's room.
    const QList<int> shared = central->splitters().first()->sizes();
    ASSERT_EQ(shared.size(), 2);
    // Allows for rounding and the handle, so the halves need not be pixel-equal.
    EXPECT_LE(std::abs(shared[0] - shared[1]), 2 + central->splitters().first()->handleWidth());
    EXPECT_GT(shared[1], height / 3);

    const int width = area(2)->width();
    area(2)->split_right_button()->click();
    EXPECT_EQ(tree(), "H[0,V[1,3],2,4]");
    // The main splitter now holds area 0, the vertical splitter, area 2 and area 4, so positions 2
    // and 3 are the pair that shares the old width. A third is a loose lower bound for about a
    // half each.
    EXPECT_GT(main->sizes()[3], width / 3);
    EXPECT_GT(main->sizes()[2], width / 3);
}

TEST_F(AreaTest, OnlySplitAreasHaveAClosebutton)
{
    area(0)->split_right_button()->click();
    EXPECT_EQ(area(1)->close_button()->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(area(0)->split_right_button()->toolTip(), QStringLiteral("Split right"));
    EXPECT_EQ(area(0)->split_bottom_button()->toolTip(), QStringLiteral("Split bottom"));
    EXPECT_EQ(area(0)->cornerWidget(Qt::TopRightCorner), area(0)->buttons_frame());
    EXPECT_EQ(area(0)->buttons_frame()->findChildren<QToolButton*>().size(), 2);
    EXPECT_EQ(area(1)->buttons_frame()->findChildren<QToolButton*>().size(), 3);
    // An area that belongs to no central widget has no number.
    TabWidgetArea loose;
    EXPECT_EQ(loose.index(), -1);
}

TEST_F(AreaTest, ClosingAnAreaClosesItsTabsFirst)
{
    area(0)->split_right_button()->click();
    TabWidget* first = add_unit_tab(1, QStringLiteral("A"));
    TabWidget* second = add_unit_tab(1, QStringLiteral("B"));
    TabWidget* third = add_unit_tab(1, QStringLiteral("C"));
    content(second).set_dirty(true);
    content(third).set_dirty(true);
    // Answers are queued before the click because the prompts come up while it is being handled.
    // Clean tab A closes unasked, B asks and is cancelled, and C is never reached: one prompt,
    // with B and C still there and the area kept.
    prompts->answer_button(QMessageBox::Cancel);
    area(1)->close_button()->click();
    EXPECT_EQ(prompts->asked.size(), 1u);
    EXPECT_FALSE(central->tab_area_connections().contains(first));
    EXPECT_EQ(captions(1), (QStringList{QStringLiteral("B*"), QStringLiteral("C*")}));
    EXPECT_EQ(tree(), "H[0,1]");

    // One answer for each dirty tab; with both discarded, the emptied area goes too.
    prompts->answer_button(QMessageBox::Discard);
    prompts->answer_button(QMessageBox::Discard);
    area(1)->close_button()->click();
    EXPECT_EQ(tree(), "H[0]");
    EXPECT_TRUE(central->tab_area_connections().empty());
}

TEST_F(AreaTest, FocusMarksTheTabActiveAndMovesTheMark)
{
    // Focus moves are announced only in an active window, so this has to come before the rest.
    show_active();
    area(0)->split_right_button()->click();
    TabWidget* left = add_unit_tab(0, QStringLiteral("A"));
    TabWidget* right = add_unit_tab(1, QStringLiteral("B"));
    auto* edit = new QLineEdit;
    (new QVBoxLayout(right->tab_content()))->addWidget(edit);
    // A widget added to a parent that may already be visible stays hidden until shown, and a
    // hidden widget cannot take the focus.
    edit->show();

    central->set_current_tab(left);
    EXPECT_EQ(central->active_tab_widget(), left);
    EXPECT_EQ(area(0)->tab_bar()->active_tab(), std::optional(0));
    // At most one bar carries the mark: setting it in one area has to clear it in the other.
    EXPECT_EQ(area(1)->tab_bar()->active_tab(), std::nullopt);

    // The page has to be the current one first, or the line edit in it would not be visible to
    // receive the focus.
    area(1)->setCurrentWidget(right);
    edit->setFocus();
    EXPECT_EQ(central->active_tab_widget(), right);
    EXPECT_EQ(area(0)->tab_bar()->active_tab(), std::nullopt);
    EXPECT_EQ(area(1)->tab_bar()->active_tab(), std::optional(0));

    // Focus leaving every tab keeps the active tab.
    auto* outside = new QLineEdit(central);
    outside->setFocus();
    EXPECT_EQ(central->active_tab_widget(), right);
}

// Calls `focus_changed` directly, so no active window is needed. The page itself and its content
// both resolve to the page; null and the central widget, which encloses the area, resolve to none.
// Four calls therefore give two signals, with the page as second argument.
TEST_F(AreaTest, APageThatIsItselfFocusedCounts)
{
    TabWidget* first = add_unit_tab(0, QStringLiteral("A"));
    TabWidget* second = add_unit_tab(0, QStringLiteral("B"));
    QSignalSpy spy(area(0), &TabWidgetArea::focused_changed_signal);
    area(0)->focus_changed(second);
    area(0)->focus_changed(first->tab_content());
    area(0)->focus_changed(nullptr);
    area(0)->focus_changed(central);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][1].value<QWidget*>(), second);
    EXPECT_EQ(spy[1][1].value<QWidget*>(), first);
}

TEST_F(AreaTest, ATabBarClickFocusesTheContent)
{
    show_active();
    add_unit_tab(0, QStringLiteral("A"));
    TabWidget* second = add_unit_tab(0, QStringLiteral("B"));
    QTest::mouseClick(area(0)->tab_bar(), Qt::LeftButton, {}, area(0)->tab_bar()->tabRect(1).center());
    EXPECT_EQ(central->active_tab_widget(), second);
    EXPECT_TRUE(second->tab_content()->hasFocus());
    const QPoint beside(area(0)->tab_bar()->width() - 2, area(0)->tab_bar()->height() / 2);
    // `tabAt` gives -1 for a point on no tab; whatever it returns here, B must stay active.
    central->tab_bar_clicked(area(0), area(0)->tab_bar()->tabAt(beside));
    EXPECT_EQ(central->active_tab_widget(), second);
}

// A freshly split area has no tabs, so the bar must take its height from `tab_height()` instead of
// from an existing tab.
TEST_F(AreaTest, AnEmptyBarKeepsTheHeightOfOneTab)
{
    DraggableTabBar& bar = *area(0)->tab_bar();
    EXPECT_EQ(bar.count(), 0);
    EXPECT_GT(bar.tab_height(), 0);
    EXPECT_EQ(bar.sizeHint().height(), bar.tab_height());
}

}  // namespace
}  // namespace tervalis::testing
