/*
 * Sends made-up mouse and wheel input to a shown plot and checks who reacts: the lines under the
 * pointer, the scene or the view. A click goes down through the lines by z value until one accepts
 * it, and then the scene reports it with the outcome. A drag moves a movable line and otherwise
 * pans the view, or zooms it in rectangle mode. The expected numbers rest on the plot starting at
 * 0 to 10 on both axes, and mouse.at turns such data positions into pixels.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>
#include <vector>

#include "plotkit/infinite_line.h"
#include "plotkit_fixture.h"
#include "support/testing.h"

namespace plotkit {
namespace {

struct PlotScene : testing::ShownPlot {
    // Puts a line at x into the plot and returns a borrowed pointer, good for as long as the line
    // stays in the plot.
    InfiniteLine* line(double x, double z, bool movable = false)
    {
        InfiniteLineOptions options;
        options.pos = QPointF(x, 0);
        options.movable = movable;
        auto* item = new InfiniteLine(options);
        item->setZValue(z);
        plot->addItem(item, true);
        return item;
    }
};

// delivered names the lines whose handlers run, from the top down; scene_sees_accepted is the
// event's state once they are done.
struct ClickCase {
    const char* name;
    bool top_accepts;
    double click_x;
    std::vector<const char*> delivered;  // in order
    bool scene_sees_accepted;
};

TEST(SceneEventsTest, ClicksGoToTheItemsUnderThePointerThenToTheScene)
{
    const ClickCase cases[] = {
        {"the top item accepts", true, 5, {"top"}, true},
        {"the top item ignores it", false, 5, {"top", "bottom"}, false},
        {"a thin line is hit a few pixels beside it", true, 5.03, {"top"}, true},
        {"nothing under the pointer", true, 8, {}, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlotScene scene;
        InfiniteLine* bottom = scene.line(5, 100);
        // Both lines lie at x = 5, so z alone decides that this one is asked first.
        InfiniteLine* top = scene.line(5, 118);
        std::vector<const char*> delivered;
        QObject::connect(top, &InfiniteLine::sigClicked, [&](InfiniteLine*, MouseClickEvent* event) {
            delivered.push_back("top");
            if (c.top_accepts)
                event->accept();
        });
        QObject::connect(bottom, &InfiniteLine::sigClicked, [&](InfiniteLine*, MouseClickEvent*) {
            delivered.push_back("bottom");
        });
        std::vector<bool> scene_accepted;
        // Runs after the items' handlers, so isAccepted gives their verdict. The signal comes once
        // for every row, even where no line was hit.
        QObject::connect(scene.widget->scene(), &GraphicsScene::sigMouseClicked,
                         [&](MouseClickEvent* event) { scene_accepted.push_back(event->isAccepted()); });
        scene.mouse.click(scene.mouse.at({c.click_x, 5}));
        EXPECT_EQ(delivered, c.delivered);
        ASSERT_EQ(scene_accepted.size(), 1u);
        EXPECT_EQ(scene_accepted[0], c.scene_sees_accepted);
    }
}

TEST(SceneEventsTest, DoubleClickIsReportedAfterTheSingleClick)
{
    PlotScene scene;
    std::vector<std::pair<bool, Qt::MouseButton>> clicks;
    QObject::connect(scene.widget->scene(), &GraphicsScene::sigMouseClicked,
                     [&](MouseClickEvent* event) { clicks.push_back({event->isDouble(), event->button()}); });
    const QPoint where = scene.mouse.at({2, 2});
    scene.mouse.double_click(where);
    // Follows at the same place straight after the double click, and still has to count as a new
    // single click.
    scene.mouse.click(where, Qt::RightButton);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0], std::make_pair(false, Qt::LeftButton));
    EXPECT_EQ(clicks[1], std::make_pair(true, Qt::LeftButton));
    EXPECT_EQ(clicks[2], std::make_pair(false, Qt::RightButton));
}

TEST(SceneEventsTest, AnItemMayLeaveThePlotInItsClickHandler)
{
    PlotScene scene;
    InfiniteLine* line = scene.line(5, 114);
    std::unique_ptr<InfiniteLine> removed;
    // Once removed, the line belongs to the handler. It is kept alive until the test ends, so
    // event delivery that goes on after the handler still has a valid object, and the scene must
    // still report the click.
    QObject::connect(line, &InfiniteLine::sigClicked, [&](InfiniteLine* clicked, MouseClickEvent*) {
        scene.plot->removeItem(clicked);
        removed.reset(clicked);
    });
    int reported = 0;
    QObject::connect(scene.widget->scene(), &GraphicsScene::sigMouseClicked,
                     [&](MouseClickEvent*) { ++reported; });
    scene.mouse.click(scene.mouse.at({5, 5}));
    EXPECT_EQ(removed.get(), line);
    EXPECT_EQ(reported, 1);
}

TEST(SceneEventsTest, OnlyTheTopmostOfTwoLinesIsHovered)
{
    PlotScene scene;
    InfiniteLine* lower = scene.line(5, 100, true);
    InfiniteLine* upper = scene.line(5, 116, true);
    scene.mouse.move(scene.mouse.at({5, 5}));
    EXPECT_TRUE(upper->mouseHovering());
    EXPECT_FALSE(lower->mouseHovering());
    EXPECT_EQ(upper->currentPen(), upper->hoverPen());

    // Leaving the line has to end the hover and bring back the normal pen.
    scene.mouse.move(scene.mouse.at({8, 5}));
    EXPECT_FALSE(upper->mouseHovering());
    EXPECT_EQ(upper->currentPen(), upper->pen());

    // Raises the lower line from 100 to 120, above the other's 116. The next move must go by the
    // present z values, not by an order remembered from the first hover.
    lower->setZValue(120);
    scene.mouse.move(scene.mouse.at({5, 5}));
    EXPECT_TRUE(lower->mouseHovering());
    EXPECT_FALSE(upper->mouseHovering());
}

TEST(SceneEventsTest, DragMovesAMovableLine)
{
    PlotScene scene;
    InfiniteLine* line = scene.line(2, 118, true);
    QSignalSpy dragged(line, &InfiniteLine::sigDragged);
    QSignalSpy finished(line, &InfiniteLine::sigPositionChangeFinished);
    // Taken before the drag to show that a drag used by a line does not pan the view too.
    const ViewRange range = scene.plot->viewRange();
    scene.mouse.drag(scene.mouse.at({2, 5}), scene.mouse.at({6, 5}));
    // Pointer positions are whole pixels, so the line ends close to 6 and not exactly on it.
    EXPECT_NEAR(line->value(), 6, 0.05);
    // The way is split into several moves that each report a drag, while the end of the change is
    // reported once, on release.
    EXPECT_GE(dragged.count(), 4);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(scene.plot->viewRange(), range);
}

TEST(SceneEventsTest, DragStartingOnAFixedLineOrOnNothingPansTheView)
{
    for (const bool over_fixed_line : {false, true}) {
        SCOPED_TRACE(over_fixed_line ? "over a fixed line" : "over nothing");
        PlotScene scene;
        InfiniteLine* line = scene.line(5, 118, false);
        // x = 3 is well clear of the line at 5, so that drag begins on empty plot.
        const double start = over_fixed_line ? 5 : 3;
        const QPoint from = scene.mouse.at({start, 5});
        const QPoint to = from - QPoint(100, 0);
        // The data width of 100 pixels; the difference cancels the view's origin. If 500 pixels
        // showed 10 units, shift would be 2 and dragging left by 100 pixels would leave 2 to 12 in
        // view.
        const double shift = scene.view->mapToView(QPointF(100, 0)).x() - scene.view->mapToView(QPointF(0, 0)).x();
        scene.mouse.drag(from, to);
        EXPECT_NEAR(scene.plot->viewRange().x.min, shift, 1e-6);
        EXPECT_NEAR(scene.plot->viewRange().x.max, 10 + shift, 1e-6);
        EXPECT_EQ(line->value(), 5);

        // With the mouse switched off the same drag must change nothing: the minimum stays at one
        // shift and does not reach two.
        scene.plot->setMouseEnabled(false, false);
        scene.mouse.drag(from, to);
        EXPECT_NEAR(scene.plot->viewRange().x.min, shift, 1e-6);
    }
}

TEST(SceneEventsTest, RectangleModeZoomsToTheDraggedRectangle)
{
    PlotScene scene;
    scene.view->setMouseMode(ViewBox::RectMode);
    // The drag runs downwards from y = 8 to y = 4, and the range must still come out with min
    // below max.
    scene.mouse.drag(scene.mouse.at({2, 8}), scene.mouse.at({6, 4}));
    const ViewRange range = scene.plot->viewRange();
    EXPECT_NEAR(range.x.min, 2, 0.05);
    EXPECT_NEAR(range.x.max, 6, 0.05);
    EXPECT_NEAR(range.y.min, 4, 0.05);
    EXPECT_NEAR(range.y.max, 8, 0.05);
}

TEST(SceneEventsTest, WheelZoomsAroundThePointerOnEnabledAxes)
{
    PlotScene scene;
    scene.plot->setMouseEnabled(true, false);
    const QPoint pixel = scene.mouse.at({2, 5});
    // Read back from the rounded pixel and not taken as 2, because the check below allows only
    // 1e-9.
    const QPointF under = scene.view->mapSceneToView(scene.widget->mapToScene(pixel));
    // An angle of 120 is one notch of a common wheel; turned this way it zooms in, so the x span
    // shrinks below 10.
    QWheelEvent wheel(pixel, scene.widget->viewport()->mapToGlobal(pixel), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scene.widget->viewport(), &wheel);
    const ViewRange range = scene.plot->viewRange();
    EXPECT_LT(range.x.span(), 10);
    EXPECT_EQ(range.y, (Range{0, 10}));
    EXPECT_NEAR(scene.view->mapSceneToView(scene.widget->mapToScene(pixel)).x(), under.x(), 1e-9);
}

TEST(SceneEventsTest, DraggedSlotMaySnapTheLine)
{
    PlotScene scene;
    InfiniteLine* line = scene.line(2, 118, true);
    std::vector<double> seen;
    QObject::connect(line, &InfiniteLine::sigDragged, [&](InfiniteLine* dragged) {
        dragged->setValue(std::round(dragged->value()));
        seen.push_back(dragged->value());
    });
    // The offset of 0.1 from the press must be kept: 5.5 becomes 5.4 and snaps to 5, while 5.5
    // itself would round to 6. The eight moves are about 0.425 units each, so adding them one by
    // one to the snapped value would round back to 2 every time.
    scene.mouse.drag(scene.mouse.at({2.1, 5}), scene.mouse.at({5.5, 5}), 8);
    ASSERT_FALSE(seen.empty());
    for (double value : seen)
        EXPECT_EQ(value, std::round(value));
    EXPECT_EQ(line->value(), 5);  // the press lay 0.1 right of the line
}

}  // namespace
}  // namespace plotkit
