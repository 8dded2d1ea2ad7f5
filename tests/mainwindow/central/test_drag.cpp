// Dragging tabs within and between areas through the bar's drag start, the areas' drag handlers
// and the move, with synthesized events; and what the bar paints.

#include "mainwindow/central/central_fixture.h"

#include "utils/thememanager.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace tervalis::testing {
namespace {

// Hands an event to the widget's own handler, past the application's drag routing.
void deliver(QWidget* widget, QEvent* event)
{
    // event() is protected in QWidget but public in QObject. The call is virtual, so the cast
    // still reaches the widget's own override.
    static_cast<QObject*>(widget)->event(event);
}

// Runs drags without the platform's drag loop. The bar hands its QDrag to a replaceable runner,
// and the runners set here send the drag events to the target area themselves.
class DragTest : public CentralTest {
protected:
    // The runner is shared by all bars and outlives a test. The lambdas put there capture locals
    // by reference, so the old runner must be put back before another test can call a stale one.
    DragTest() : previous_runner(DraggableTabBar::drag_runner()) {}
    ~DragTest() override { DraggableTabBar::drag_runner() = previous_runner; }

    // Areas with the given numbers of tabs, named by area and position ("1.0").
    void make_areas(const std::vector<int>& counts)
    {
        // Each new area is split off to the right of the one before, so area a exists before its
        // tabs are added. Counts of 5 and 1 give 0.0 to 0.4 and then 1.0.
        int a = 0;
        for (const int n : counts) {
            if (a > 0)
                area(a - 1)->split_right_button()->click();
            for (int i = 0; i < n; ++i)
                add_unit_tab(a, QStringLiteral("%1.%2").arg(a).arg(i));
            ++a;
        }
        // The positions used for dragging come from the laid-out bars, so the widget is shown
        // before they are read.
        central->show();
    }

    // Where boundary k of the area's bar lies, in the area's coordinates (k = -1: past the end).
    QPoint boundary(int area_index, int k) const
    {
        DraggableTabBar* bar = area(area_index)->tab_bar();
        // Boundary k is the right edge of tab k - 1, and boundary 0 has no tab before it, so it is
        // x = 0. With three tabs, 3 and -1 both give the right edge of tab 2.
        const int x = k == 0 ? 0 : bar->tabRect((k < 0 ? bar->count() : k) - 1).right();
        // The area's drag handlers take positions in the area's coordinates, while tabRect answers
        // in the bar's.
        return bar->mapToParent(QPoint(x, bar->height() / 2));
    }

    // The position is in the bar's coordinates. The button is passed both as the one that changed
    // and as the one held down.
    void press(DraggableTabBar* bar, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), button, button, Qt::NoModifier);
        deliver(bar, &event);
    }
    // In a move no button changes, so the first button argument is NoButton and the held ones go
    // in the second. Tests vary that set to check which of them may start a drag.
    void move(DraggableTabBar* bar, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        deliver(bar, &event);
    }

    // Drags the tab from its area onto `target` at `at` (area coordinates). `payload` replaces the
    // drag's own data. Answers whether a drag ran.
    bool drag_tab(int from_area, int from_tab, int target, QPoint at, std::optional<QByteArray> payload = {})
    {
        bool ran = false;
        // The runner is called while the mouse move is being handled, so the drop takes place
        // while the source bar still has its drag in progress.
        DraggableTabBar::drag_runner() = [&](QDrag& drag) {
            ran = true;
            // This object lives until the drop has been handled, as the events keep just a pointer
            // to their data.
            QMimeData replaced;
            if (payload)
                replaced.setData(QString::fromLatin1(tab_mime_type), *payload);
            // The test is whether a payload was given, not whether it has content, so an empty
            // byte array still replaces the drag's own data.
            const QMimeData* data = payload ? &replaced : drag.mimeData();
            dragged = data->data(QString::fromLatin1(tab_mime_type));
            drop_on(target, at, data);
        };
        DraggableTabBar* bar = area(from_area)->tab_bar();
        const QPoint start = bar->tabRect(from_tab).center();
        press(bar, start);
        // The move covers exactly the start distance, the shortest one that starts a drag.
        move(bar, start + QPoint(QApplication::startDragDistance(), 0));
        return ran;
    }

    // Sends enter, move and drop in the order of a real drag. The indicator is read between the
    // move and the drop, because the drop clears it.
    void drop_on(int target, QPoint at, const QMimeData* data)
    {
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        deliver(area(target), &enter);
        QDragMoveEvent moving(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        deliver(area(target), &moving);
        indicator_seen = area(target)->tab_bar()->drag_indicator_index();
        QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        deliver(area(target), &drop);
    }

    DraggableTabBar::DragRunner previous_runner;
    // The data carried by the last drag, as area;tab, and the boundary marked just before its
    // drop.
    QByteArray dragged;
    std::optional<int> indicator_seen;
};

TEST_F(DragTest, MovesWithinAndBetweenAreas)
{
    // The target boundary is counted while the dragged tab is still in place. Tab 1 dropped on
    // boundary 4 of five lands between 0.3 and 0.4 and so ends at index 3, while tab 3 dropped on
    // boundary 1 ends at index 1.
    struct Case {
        const char* what;
        std::vector<int> counts;
        int from_area, from_tab, to_area, to_boundary;
        const char* payload;
        QStringList target_after;
    };
    const Case cases[] = {
        {"first past the last of three", {3}, 0, 0, 0, 3, "0;0", {"0.1", "0.2", "0.0"}},
        {"into another area after its fifth", {5, 1}, 1, 0, 0, 5, "1;0", {"0.0", "0.1", "0.2", "0.3", "0.4", "1.0"}},
        {"1 to boundary 4 of five", {5}, 0, 1, 0, 4, "0;1", {"0.0", "0.2", "0.3", "0.1", "0.4"}},
        {"3 to boundary 1 of five", {5}, 0, 3, 0, 1, "0;3", {"0.0", "0.3", "0.1", "0.2", "0.4"}},
        {"1 to boundary 5 of five", {5}, 0, 1, 0, 5, "0;1", {"0.0", "0.2", "0.3", "0.4", "0.1"}},
        {"onto its own left edge", {3}, 0, 1, 0, 1, "0;1", {"0.0", "0.1", "0.2"}},
        {"onto its own right edge", {3}, 0, 1, 0, 2, "0;1", {"0.0", "0.1", "0.2"}},
        {"into an empty area", {2, 0}, 0, 1, 1, 0, "0;1", {"0.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row from a new central widget, so the area numbers and tab names begin at 0
        // again.
        reset_central();
        make_areas(c.counts);
        TabWidget* moved = page(c.from_area, c.from_tab);
        // The dirty mark travels with the tab, which shows that the content was kept and not built
        // anew.
        content(moved).set_dirty(true);
        central->set_active_tab_widget(area(c.from_area), moved);
        // The spy is attached to the target, as that area receives the drop and asks for the move.
        // The fourth argument of its signal is the boundary.
        QSignalSpy moves(area(c.to_area), &TabWidgetArea::move_tab_signal);

        ASSERT_TRUE(drag_tab(c.from_area, c.from_tab, c.to_area, boundary(c.to_area, c.to_boundary)));
        EXPECT_EQ(dragged, QByteArray(c.payload));
        EXPECT_EQ(indicator_seen, std::optional(c.to_boundary));
        EXPECT_EQ(area(c.to_area)->tab_bar()->drag_indicator_index(), std::nullopt);
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(moves[0][3].toInt(), c.to_boundary);
        QStringList after = captions(c.to_area);
        // The moved tab is dirty, so its mark is removed before the order is compared.
        after.replaceInStrings(QStringLiteral("*"), QString());
        EXPECT_EQ(after, c.target_after);
        // The frame itself moved, with its unsaved mark, and is recorded in its new area.
        EXPECT_EQ(central->tab_area_connections().area(moved), area(c.to_area));
        EXPECT_TRUE(area(c.to_area)->tabText(area(c.to_area)->indexOf(moved)).endsWith(QLatin1Char('*')));
        // Both edges of a tab leave it where it is: for tab 1 these are boundaries 1 and 2. The
        // request is still sent, but the order stays, and the tab that was made active above is no
        // longer active.
        const bool stays = c.from_area == c.to_area &&
                           (c.to_boundary == c.from_tab || c.to_boundary == c.from_tab + 1);
        if (stays)
            EXPECT_EQ(central->active_tab_widget(), nullptr);
        else
            EXPECT_EQ(area(c.to_area)->currentWidget(), moved);
    }
}

TEST_F(DragTest, AMovedTabKeepsItsPlaceInTheRecord)
{
    make_areas({2, 1});
    const QList<TabWidget*> before = central->tab_area_connections().keys();
    // Boundary 1 of area 1 is the right edge of its single tab, so 0.0 lands after 1.0. The record
    // changes the tab's area but not its position among the keys, unlike closing and adding again.
    ASSERT_TRUE(drag_tab(0, 0, 1, boundary(1, 1)));
    EXPECT_EQ(central->tab_area_connections().keys(), before);
    EXPECT_EQ(captions(0), QStringList{"0.1"});
    // The source area stays, even when empty.
    ASSERT_TRUE(drag_tab(0, 0, 1, boundary(1, 0)));
    EXPECT_EQ(captions(1), (QStringList{"0.1", "1.0", "0.0"}));
    EXPECT_EQ(tree(), "H[0,1]");
}

TEST_F(DragTest, BadPayloadsMoveNothing)
{
    make_areas({3});
    // Covers area and tab numbers out of range, a wrong number of parts, text, nothing at all, and
    // a number too large for int. The plus sign and the leading space are there because Qt's own
    // toInt would take them.
    for (const char* payload : {"-1;0", "99;0", "0;7", "1;0;5", "a;b", "7", "", "0;+1", " 0;1", "0;99999999999"}) {
        SCOPED_TRACE(payload);
        QSignalSpy moves(area(0), &TabWidgetArea::move_tab_signal);
        // Dropping on the far end makes a wrongly accepted move visible, since tab 0 or 1 would
        // change the order by going there.
        ASSERT_TRUE(drag_tab(0, 0, 0, boundary(0, 3), QByteArray(payload)));
        EXPECT_EQ(captions(0), (QStringList{"0.0", "0.1", "0.2"}));
        EXPECT_EQ(area(0)->tab_bar()->drag_indicator_index(), std::nullopt);
    }
}

TEST_F(DragTest, DragsFromElsewhereAreRefused)
{
    // No bar has started a drag here, so even data of the right format with a valid payload must
    // be refused. The plain text carries the same characters in another format.
    make_areas({3});
    QMimeData tab_data;
    tab_data.setData(QString::fromLatin1(tab_mime_type), "0;0");
    QMimeData text;
    text.setText(QStringLiteral("0;0"));
    for (const QMimeData* data : {static_cast<const QMimeData*>(&tab_data), static_cast<const QMimeData*>(&text)}) {
        QDragEnterEvent enter(boundary(0, 3), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        deliver(area(0), &enter);
        EXPECT_FALSE(enter.isAccepted());
        // Sends the whole sequence although the enter was refused, so the drop handler has to
        // reject the data by itself.
        drop_on(0, boundary(0, 3), data);
        EXPECT_EQ(captions(0), (QStringList{"0.0", "0.1", "0.2"}));
    }
}

TEST_F(DragTest, TheNearestBoundaryWinsAndATieTakesTheLowerOne)
{
    make_areas({2});
    // A fixed width makes the distance between the two edges even. An odd distance would have no
    // whole pixel in the middle, and the tie could not be tested.
    area(0)->tab_bar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 80px; }"));
    const int left = boundary(0, 1).x();
    const int right = boundary(0, 2).x();
    const int y = boundary(0, 1).y();
    ASSERT_EQ((right - left) % 2, 0) << "tabs of even width expected";
    const QMimeData* data = nullptr;
    QMimeData payload;
    payload.setData(QString::fromLatin1(tab_mime_type), "0;0");
    data = &payload;
    // The events are sent from inside the runner because the area refuses tab data while no drag
    // is in progress.
    DraggableTabBar::drag_runner() = [&](QDrag&) {
        QDragEnterEvent enter(QPoint(left, y), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        deliver(area(0), &enter);
        // With edges at 79 and 159, say, x = 119 is 40 away from both and goes to boundary 1. One
        // pixel further it is 41 from the left and 39 from the right, which gives boundary 2.
        for (const auto& [x, expected] : {std::pair{left + 1, 1}, std::pair{(left + right) / 2, 1},
                                           std::pair{(left + right) / 2 + 1, 2}, std::pair{0, 0}}) {
            QDragMoveEvent moving(QPoint(x, y), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            deliver(area(0), &moving);
            EXPECT_EQ(area(0)->tab_bar()->drag_indicator_index(), std::optional(expected)) << x;
        }
        // Leaving the area must remove the indicator, as no drop will follow to do it.
        QDragLeaveEvent leave;
        deliver(area(0), &leave);
        EXPECT_EQ(area(0)->tab_bar()->drag_indicator_index(), std::nullopt);
    };
    DraggableTabBar* bar = area(0)->tab_bar();
    press(bar, bar->tabRect(0).center());
    // Moves straight down, so the vertical distance alone has to start the drag.
    move(bar, bar->tabRect(0).center() + QPoint(0, QApplication::startDragDistance()));
}

TEST_F(DragTest, ADragStartsAtTheStartDistanceWithTheLeftButtonAlone)
{
    make_areas({2});
    DraggableTabBar* bar = area(0)->tab_bar();
    int runs = 0;
    DraggableTabBar::drag_runner() = [&](QDrag&) { ++runs; };
    const QPoint start = bar->tabRect(1).center();
    const int distance = QApplication::startDragDistance();
    struct Case {
        const char* what;
        QPoint offset;
        Qt::MouseButtons buttons;
        int runs;
    };
    // The distance is the sum of the x and y offsets. If it is 10, then 9 and 1 are enough,
    // although the straight line is just over 9. Holding a second button, or the right one alone,
    // prevents the drag.
    const Case cases[] = {
        {"one short", QPoint(distance - 1, 0), Qt::LeftButton, 0},
        {"exactly the distance, split across x and y", QPoint(distance - 1, 1), Qt::LeftButton, 1},
        {"two buttons", QPoint(distance, 0), Qt::LeftButton | Qt::RightButton, 0},
        {"the right button", QPoint(distance, 0), Qt::RightButton, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs = 0;
        // Each row presses the left button anew, so it does not depend on the state the previous
        // drag left behind.
        press(bar, start);
        move(bar, start + c.offset, c.buttons);
        EXPECT_EQ(runs, c.runs);
    }

    // A right press keeps the left press's state; a press beside the tabs starts nothing.
    press(bar, bar->tabRect(0).center(), Qt::RightButton);
    EXPECT_EQ(bar->pressed_tab(), std::optional(1));
    // Tab 1 and this position come from the last left press in the loop; the right press on tab 0
    // replaced neither.
    EXPECT_EQ(bar->drag_start_position(), std::optional(start));
    const QPoint beside(bar->tabRect(1).right() + 20, start.y());
    // Makes sure the point really misses the tabs, as otherwise the next press would select one.
    ASSERT_LT(bar->tabAt(beside), 0);
    press(bar, beside);
    EXPECT_EQ(bar->pressed_tab(), std::nullopt);
    runs = 0;
    // The move goes well past the start distance and back towards the tabs, yet without a pressed
    // tab there is nothing to drag.
    move(bar, beside + QPoint(-3 * distance, 0));
    EXPECT_EQ(runs, 0);
}

TEST_F(DragTest, TheDragImageShowsTheTab)
{
    make_areas({2});
    DraggableTabBar* bar = area(0)->tab_bar();
    QSize image;
    // The size is copied inside the runner, as the drag is handed over just for that call.
    DraggableTabBar::drag_runner() = [&](QDrag& drag) { image = drag.pixmap().size(); };
    press(bar, bar->tabRect(1).center());
    move(bar, bar->tabRect(1).center() + QPoint(QApplication::startDragDistance(), 0));
    EXPECT_EQ(image, bar->tabRect(1).size());
}

class PaintTest : public DragTest {
protected:
    // Renders the bar anew on each call, so a check sees the current state without waiting for a
    // paint event.
    QColor at(int x, int y) const { return area(0)->tab_bar()->grab().toImage().pixelColor(x, y); }
    QPoint mark(int tab) const
    {
        // The active mark is looked for in the middle of the tab's bottom row of pixels.
        const QRect r = area(0)->tab_bar()->tabRect(tab);
        return {r.center().x(), r.bottom()};
    }

    ScopedInstance<ThemeManager> theme{std::make_unique<ThemeManager>()};
};

TEST_F(PaintTest, IndicatorAndActiveMark)
{
    // The indicator is painted in the theme's primary colour. The value differs from the blue of
    // the mark, so the two cannot be confused.
    theme.get().primaryColor = QColor(200, 0, 200);
    make_areas({3});
    DraggableTabBar* bar = area(0)->tab_bar();
    const int y = bar->height() / 2;
    const QColor blue(Qt::blue);

    central->set_active_tab_widget(area(0), page(0, 2));
    EXPECT_EQ(at(mark(2).x(), mark(2).y()), blue);
    EXPECT_NE(at(mark(1).x(), mark(1).y()), blue);

    // The first and the last boundary are the two ends of the bar. Boundary 0 is painted at x = 0,
    // and boundary 3 at the right edge of tab 2.
    for (const int k : {0, 3}) {
        bar->set_drag_indicator_index(k);
        const int x = k == 0 ? 0 : bar->tabRect(2).right();
        EXPECT_EQ(at(x, y), theme.get().primaryColor) << k;
        // The indicator hides the mark.
        EXPECT_NE(at(mark(2).x(), mark(2).y()), blue);
    }
    bar->set_drag_indicator_index(std::nullopt);
    EXPECT_EQ(at(mark(2).x(), mark(2).y()), blue);

    // The mark follows its tab when a tab to its left closes.
    central->close_tab(page(0, 0));
    // The active tab was at index 2. Closing index 0 shifts it to 1, so the bar's stored index has
    // to shift too, or the mark would be painted for a tab that is gone.
    EXPECT_EQ(bar->active_tab(), std::optional(1));
    EXPECT_EQ(at(mark(1).x(), mark(1).y()), blue);
    EXPECT_NE(at(mark(0).x(), mark(0).y()), blue);

    // A null area and tab mean that no tab is active, which must also clear the index kept by the
    // bar.
    central->set_active_tab_widget(nullptr, nullptr);
    EXPECT_EQ(bar->active_tab(), std::nullopt);
    EXPECT_NE(at(mark(1).x(), mark(1).y()), blue);
}

}  // namespace
}  // namespace tervalis::testing
