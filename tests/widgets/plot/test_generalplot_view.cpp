// The general plot widget's clicks, views, styles and saved-set records, and its selection.

#include "curves.h"
#include "fixtures/controller.h"
#include "plotitem_fixture.h"
#include "trends.h"
#include "plotkit/events.h"
#include "plotkit/view_box.h"
#include "widgets/plot/generalplotwidget.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/plotitem.h"
#include "widgets/plot/selection.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace tervalis::testing {
namespace {

// Inside this namespace the name hides any global nan() function that <cmath> declares, so cases
// can write nan as a plain value among their samples.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The base options of these tests. It returns by value, so a test can switch a field on its own
// copy: the strip along y, the datetime axis, or multiple_enabled off, which leaves the main plot
// as the only one. The tests that call additional_plot_item() rely on multiple_enabled, and those
// that read x_range_plot() on horizontal_scale_enabled.
GeneralPlotOptions comparison_options()
{
    GeneralPlotOptions options;
    options.horizontal_scale_enabled = true;
    options.multiple_enabled = true;
    return options;
}

// A widget shown offscreen, so its scene has its final geometry.
struct ShownWidget {
    std::unique_ptr<GeneralPlotWidget> widget;
    QStringList clicks;  // after the widget had each click: "accepted" or "open"

    // The size is fixed at 800 by 600 so that pixel offsets in the tests, such as 20 left of the
    // data or 12 below a plot, mean the same on each run.
    explicit ShownWidget(const GeneralPlotOptions& options = comparison_options())
        : widget(plotkit::testing::shown(std::make_unique<GeneralPlotWidget>(options), {800, 600}))
    {
        // Qt calls the slots of a signal in the order they were connected. This one is connected
        // after the widget's constructor has run, so it sees the accept state left by whatever
        // that constructor connected. The lambda holds this and the connection has no context
        // object, so a ShownWidget has to stay where it was built for as long as its widget can
        // send clicks.
        QObject::connect(widget->graphics_layout_widget()->scene(), &plotkit::GraphicsScene::sigMouseClicked,
                         [this](plotkit::MouseClickEvent* event) {
                             clicks << (event->isAccepted() ? QStringLiteral("accepted") : QStringLiteral("open"));
                         });
    }
    GeneralPlotWidget* operator->() const { return widget.get(); }
    QWidget* viewport() const { return widget->graphics_layout_widget()->viewport(); }
    // The pixel of a data point of a plot item.
    QPoint at(CustomPlotItem* plot, double x, double y) const
    {
        // The path is data to scene to viewport pixel, and mapFromScene rounds to whole pixels. A
        // click made this way can therefore be a fraction of a pixel off the data point, so the
        // tests aim clearly nearer to one sample than to the others.
        return widget->graphics_layout_widget()->mapFromScene(plot->getViewBox()->mapViewToScene({x, y}));
    }
    void click(const QPoint& pixel, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(viewport(), button, modifiers, pixel);
    }
    // Runs the sequence a user's hand gives: a full single click first, then the double click on
    // the same pixel and its release. The widget therefore also handles an ordinary click before
    // the double one, and a test that wants the outcome of the double click reads the last entry
    // of clicks, not the first.
    void double_click(const QPoint& pixel)
    {
        click(pixel);
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, pixel);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, pixel);
    }
};

// Builds the event by hand for tests that call mouse_clicked() directly. That way they can accept
// the event beforehand, mark it as a double click or place it outside the plot without moving a
// pointer. Both position arguments get the same point.
plotkit::MouseClickEvent click_event(const QPointF& scene_pos, Qt::MouseButton button = Qt::LeftButton,
                                     bool double_click = false)
{
    return plotkit::MouseClickEvent(button, Qt::NoModifier, double_click, scene_pos, scene_pos);
}

struct ClickCase {
    const char* name;
    Mode mode;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int placed;  // the cursor placed on sample 4, or -1
};

// The table pins which cursor a left click places in cursor mode: Shift picks cursor 1, with or
// without Ctrl, and Ctrl alone still means cursor 0. Other buttons and modes place nothing and
// leave the event open, but in each case the click still clears the selection.
TEST(GeneralPlotClicks, ButtonsModifiersAndModes)
{
    const std::vector<ClickCase> cases = {
        {"left", Mode::Cursors, Qt::LeftButton, Qt::NoModifier, 0},
        {"shift", Mode::Cursors, Qt::LeftButton, Qt::ShiftModifier, 1},
        {"shift and ctrl", Mode::Cursors, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 1},
        {"ctrl", Mode::Cursors, Qt::LeftButton, Qt::ControlModifier, 0},
        {"right", Mode::Cursors, Qt::RightButton, Qt::NoModifier, -1},
        {"middle", Mode::Cursors, Qt::MiddleButton, Qt::NoModifier, -1},
        {"selection mode", Mode::Selection, Qt::LeftButton, Qt::NoModifier, -1},
        {"pan mode", Mode::Pan, Qt::LeftButton, Qt::NoModifier, -1},
        {"zoom mode", Mode::Zoom, Qt::LeftButton, Qt::NoModifier, -1},
        {"markers mode", Mode::Markers, Qt::LeftButton, Qt::NoModifier, -1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownWidget shown;
        auto curve = shown->add_data(waveform(steps(0, 1, 11), {0, 9, 2, 7, 4, 5, 6, 3, 8, 1, 10}));
        CustomPlotItem* main = shown->main_plot_item();
        shown->set_mode(c.mode);
        // Cursor 0 starts on sample 8 and is selected. Without this start the test could not tell
        // a cleared selection from one that never existed, or a cursor that stayed from one that
        // moved to sample 4.
        main->set_cursor(curve, 0, 8);
        shown->cursor_selected(main, main->cursors()[0], 0);
        // The spy comes after the cursor has been set and selected, so the counts below cover the
        // click alone.
        QSignalSpy states(shown.widget.get(), &GeneralPlotWidget::cursor_state_changed_signal);

        // Sample 4 has the value 4, so the point (4.1, 4.2) lies 0.1 and 0.2 away from it, while
        // its neighbours have the values 7 and 5 and are a whole x step off.
        shown.click(shown.at(main, 4.1, 4.2), c.button, c.modifiers);
        EXPECT_EQ(shown->selection()->selected_object(), nullptr);
        ASSERT_EQ(shown.clicks.size(), 1);
        EXPECT_EQ(shown.clicks.front(), c.placed >= 0 ? "accepted" : "open");
        // When Shift sends the click to cursor 1, cursor 0 must stay on sample 8, just as it does
        // when nothing is placed.
        EXPECT_DOUBLE_EQ(main->cursors()[0]->position_index(), c.placed == 0 ? 4 : 8);
        if (c.placed < 0) {
            EXPECT_FALSE(main->cursors()[1]->data());
            EXPECT_EQ(states.count(), 0);
            continue;
        }
        Cursor* cursor = main->cursors()[c.placed];
        EXPECT_EQ(cursor->data(), curve);
        EXPECT_DOUBLE_EQ(cursor->position_index(), 4);
        EXPECT_TRUE(cursor->primary());
        EXPECT_EQ(shown->primary_cursors_plot_item(c.placed), main);
        EXPECT_TRUE(shown->cursors_state()[c.placed]);
        ASSERT_EQ(states.count(), 1);
        EXPECT_EQ(states.first(), (QVariantList{c.placed, true}));
    }
}

TEST(GeneralPlotClicks, OutsideTheDataAreaAndBetweenStackedPlots)
{
    ShownWidget shown;
    auto a = shown->add_data(waveform(steps(0, 1, 11), steps(0, 1, 11)));
    auto b = shown->add_data(waveform(steps(0, 1, 11), steps(10, -1, 11)));
    CustomPlotItem* main = shown->main_plot_item();
    // The left axis lies outside the data rectangle.
    shown.click(shown.at(main, 0, 5) - QPoint(20, 0));
    EXPECT_FALSE(main->cursors()[0]->data());
    EXPECT_EQ(shown.clicks, QStringList{"open"});

    shown->set_plot_view(PlotView::MULTIPLE);
    CustomPlotItem* first = shown->additional_plot_item(a.get());
    CustomPlotItem* second = shown->additional_plot_item(b.get());
    // The ends of the view range give the edge pixels of the data rectangles. Pixel y grows
    // downwards, so the first plot lies above the second when its lowest pixel has the smaller y.
    // The assertion has to hold before the next click, which is aimed 12 pixels below that edge,
    // makes sense.
    const QPoint bottom_of_first = shown.at(first, 5, first->viewRange().y.min);
    const QPoint top_of_second = shown.at(second, 5, second->viewRange().y.max);
    ASSERT_LT(bottom_of_first.y(), top_of_second.y());
    shown.click(bottom_of_first + QPoint(0, 12));  // the first plot's x axis
    EXPECT_FALSE(first->cursors()[0]->data());
    EXPECT_FALSE(second->cursors()[0]->data());

    // Only the plot under the pointer is searched; the other follows by x.
    shown.click(shown.at(second, 3, 7));
    // Curve b falls from 10, so at x 3 its value is 7 and the click lands on its sample 3. Curve a
    // has the value 3 there, far from the click in y, yet its cursor also goes to index 3. It
    // isn't primary, because the click was not in its plot. The main plot is not on show in this
    // view and gets no cursor.
    EXPECT_EQ(second->cursors()[0]->data(), b);
    EXPECT_DOUBLE_EQ(second->cursors()[0]->position_index(), 3);
    EXPECT_EQ(shown->primary_cursors_plot_item(0), second);
    EXPECT_DOUBLE_EQ(first->cursors()[0]->position_index(), 3);
    EXPECT_TRUE(second->cursors()[0]->primary());
    EXPECT_FALSE(first->cursors()[0]->primary());
    EXPECT_FALSE(main->cursors()[0]->data());
}

TEST(GeneralPlotClicks, ClickTakenByALineKeepsTheSelection)
{
    ShownWidget shown;
    auto curve = shown->add_data(waveform(steps(0, 1, 11), steps(0, 1, 11)));
    CustomPlotItem* main = shown->main_plot_item();
    main->set_cursor(curve, 0, 5);
    shown->set_mode(Mode::Selection);
    // The click is on the cursor's line at x 5 but 3 units below the curve, whose value there is
    // 5. So it is the line that takes the click, not the data point.
    shown.click(shown.at(main, 5, 2));
    auto* selected = dynamic_cast<Selection::SelectedCursor*>(shown->selection()->selected_object());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(shown.clicks, QStringList{"accepted"});

    // An event that arrives already accepted stands for a click some item has used.
    // mouse_clicked() has to leave the selection alone then, otherwise a line that had just
    // selected itself would lose the selection again at once. The pointer comparison also shows
    // that the selected object was not replaced.
    plotkit::MouseClickEvent taken = click_event(main->getViewBox()->mapViewToScene({2, 2}));
    taken.accept();
    shown->mouse_clicked(&taken);
    EXPECT_EQ(shown->selection()->selected_object(), selected);

    shown.click(shown.at(main, 2, 8));  // open plot area
    // The same handler clears the selection when the event is still open. Only the selection goes:
    // the cursor itself stays on sample 5.
    EXPECT_EQ(shown->selection()->selected_object(), nullptr);
    EXPECT_DOUBLE_EQ(main->cursors()[0]->position_index(), 5);
}

struct NearestCase {
    const char* name;
    std::shared_ptr<BaseDataObject> curve;
    QPointF click;  // in data coordinates of a view over x 0 to 10, y 0 to 100
    std::optional<std::size_t> expected;
};

TEST(GeneralPlotClicks, NearestVisiblePoint)
{
    // Distance is the Manhattan length in the scene. In the first case the click is 0.2 in x and
    // 25 in y from index 1, but 0.8 and 5 from index 2, which wins. The view's edges count as
    // visible, and a point beyond them loses however near it is: for a click at 9.99, x 10.001 is
    // passed over for x 8. Trends may have x in any order: with 5, 3, 9, 7 and a click at 8.4, x 9
    // is 0.6 away and x 7 is 1.4, so the answer is index 2.
    const std::vector<NearestCase> cases = {
        {"nearest by Manhattan distance", waveform({1, 2, 3}, {10, 80, 50}), {2.2, 55}, 2},
        {"a point on the right edge", waveform({8, 10}, {50, 50}), {9.9, 50}, 1},
        {"a nearer point just outside the right edge", waveform({8, 10.001}, {50, 50}), {9.99, 50}, 0},
        {"a point on the top edge", waveform({4, 5}, {50, 100}), {5, 99}, 1},
        {"a nearer point just above the top", waveform({4, 5}, {50, 100.01}), {5, 99.9}, 0},
        {"a point on the left and bottom edges", waveform({0, 3}, {0, 50}), {0.5, 5}, 0},
        {"NaN never qualifies", waveform({5, 6}, {nan, 50}), {5, 50}, 1},
        {"equal points: the lower index", waveform({1, 4, 4, 9}, {50, 50, 50, 50}), {4.3, 52}, 1},
        {"nothing visible", waveform({11, 12}, {50, 50}), {9.9, 50}, std::nullopt},
        {"x not ascending", trend({5, 3, 9, 7}, {50, 50, 50, 50}), {8.4, 50}, 2},
        {"x not ascending, equal points", trend({9, 3, 9}, {50, 50, 50}), {8.6, 50}, 0},
        {"x not ascending, outside left out", trend({12, 3, 6}, {50, 50, 50}), {9.5, 50}, 2},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownPlotItem shown(full_options(Mode::Cursors));
        shown.add(c.curve);
        const QPointF scene = shown.plot->getViewBox()->mapViewToScene(c.click);
        const std::optional<NearestPoint> nearest = nearest_point(*shown.plot, scene);
        // Comparing has_value() on both sides also covers the case that expects no point, and it
        // makes the dereference of expected below valid whenever nearest is set.
        ASSERT_EQ(nearest.has_value(), c.expected.has_value());
        if (nearest) {
            EXPECT_EQ(nearest->data, c.curve);
            EXPECT_EQ(nearest->index, *c.expected);
        }
    }
}

// Both curves have a point at (6, 50), which is index 1 in the first and index 0 in the second.
// The distances are identical, so only the order of adding decides, and the expected index 1 would
// turn to 0 if the later curve won.
TEST(GeneralPlotClicks, EqualDistancesGoToTheEarlierCurve)
{
    ShownPlotItem shown(full_options(Mode::Cursors));
    auto first = waveform({2, 6}, {50, 50});
    auto second = waveform({6, 8}, {50, 50});
    shown.add(first);
    shown.add(second);
    const auto nearest = nearest_point(*shown.plot, shown.plot->getViewBox()->mapViewToScene({6.2, 51}));
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->data, first);
    EXPECT_EQ(nearest->index, 1u);
}

// The walk outward from the click against a full pass over the visible points.
TEST(GeneralPlotClicks, SearchAgreesWithAFullPass)
{
    ShownPlotItem shown(full_options(Mode::Cursors));
    // The fixed seed gives the same curve and clicks on each run, so a failing pass number k can
    // be reproduced.
    QRandomGenerator random(7);
    std::vector<double> x(3000);
    std::vector<double> y(3000);
    double at = -2;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Each step is 0, 0.005 or 0.01, on average 0.005, so 3000 samples run from -2 to about
        // 13. That puts points beyond both sides of the view's x range 0 to 10, and y, from -10 up
        // to 110, leaves it at the top and bottom. Steps of 0 give the runs of equal x that a
        // search by x has to get through without missing a nearer point.
        at += 0.005 * random.bounded(3);  // some equal x
        x[i] = at;
        y[i] = random.bounded(120.0) - 10;
    }
    auto curve = waveform(x, y);
    shown.add(curve);
    const plotkit::ViewBox* view = shown.plot->getViewBox();
    for (int k = 0; k < 300; ++k) {
        const QPointF scene = view->mapViewToScene({random.bounded(10.0), random.bounded(100.0)});
        std::optional<std::pair<double, std::size_t>> expected;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (x[i] < 0 || x[i] > 10 || y[i] < 0 || y[i] > 100)
                continue;
            const double distance = (scene - view->mapViewToScene({x[i], y[i]})).manhattanLength();
            // The strict comparison keeps the lowest index among equal distances, the same rule
            // nearest_point() follows. With <= the two could differ on ties.
            if (!expected || distance < expected->first)
                expected = {distance, i};
        }
        const auto nearest = nearest_point(*shown.plot, scene);
        ASSERT_TRUE(nearest && expected);
        EXPECT_EQ(nearest->index, expected->second) << k;
    }
}

// Covers the double clicks that open nothing. A left one is accepted in any case: on a trend point
// without a source, away from the plot, and in pan mode. A right one stays open. All of them clear
// the selection.
TEST(GeneralPlotClicks, DoubleClicksOtherThanLeftOnTrendPoints)
{
    ShownWidget shown;
    shown->add_data(trend({0, 5, 10}, {1, 2, 3}));
    shown->add_data(spectrum(steps(0, 1, 11), steps(1, 0, 11)));
    CustomPlotItem* main = shown->main_plot_item();
    QSignalSpy opened(shown.widget.get(), &GeneralPlotWidget::open_data_signal);
    const QPointF inside = main->getViewBox()->mapViewToScene({5, 2});
    // Selects a cursor again before each event, since the event before has cleared the selection.
    // The event is taken by value, so each call starts with an accept state of its own and returns
    // what mouse_clicked() made of it.
    const auto selected_then = [&](plotkit::MouseClickEvent event) {
        main->set_cursor(shown->data().back(), 1, 2);
        shown->cursor_selected(main, main->cursors()[1], 1);
        shown->mouse_clicked(&event);
        EXPECT_EQ(shown->selection()->selected_object(), nullptr);
        return event.isAccepted();
    };
    EXPECT_FALSE(selected_then(click_event(inside, Qt::RightButton, true)));
    EXPECT_TRUE(selected_then(click_event(inside, Qt::LeftButton, true)));  // a trend point without a source
    EXPECT_TRUE(selected_then(click_event(inside + QPointF(0, 1000), Qt::LeftButton, true)));  // over nothing
    shown->set_mode(Mode::Pan);
    EXPECT_TRUE(selected_then(click_event(inside, Qt::LeftButton, true)));
    EXPECT_EQ(opened.count(), 0);
}

// The widget accepts a drag only when the mode is Cursors or Selection and the position lies over
// a plot. In the other three modes, and for x -3 left of the data, the drag must come back open,
// or nothing after the widget could act on it.
TEST(GeneralPlotClicks, DragsTakenInCursorAndSelectionModesOverAPlot)
{
    ShownWidget shown;
    shown->add_data(waveform(steps(0, 1, 11), steps(0, 1, 11)));
    const QPointF inside = shown->main_plot_item()->getViewBox()->mapViewToScene({5, 5});
    const QPointF outside = shown->main_plot_item()->getViewBox()->mapViewToScene({-3, 5});
    for (Mode mode : {Mode::Selection, Mode::Pan, Mode::Zoom, Mode::Cursors, Mode::Markers}) {
        shown->set_mode(mode);
        for (const QPointF& at : {inside, outside}) {
            plotkit::MouseDragEvent drag(Qt::LeftButton, Qt::LeftButton, {}, at, at, at, true, false);
            shown->mouse_dragged(&drag);
            EXPECT_EQ(drag.isAccepted(), at == inside && (mode == Mode::Cursors || mode == Mode::Selection))
                << int(mode);
        }
    }
}

// Trend points of stored measurements.
class GeneralPlotStoredTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch();
    }
    // Stores a spectrum with the values 1 to 11 over a range from 0 to upper, and returns a source
    // that refers to it by its key. The band 20 to 40 used by the tests lies within the default
    // range, but wholly above a spectrum that ends at 10. This is how a test makes one source drop
    // out of a frequency dynamic.
    std::shared_ptr<DataSource> stored(int id, float upper = 100)
    {
        return std::make_shared<DataSource>(spec, add_spectrum(control(), spec, steps(1, 1, 11), id, 0, upper));
    }

    std::shared_ptr<BaseCaptureSpecification> spec;
};

// A trend point has to lead back to the measurement it was computed from, even where some sources
// gave no point and the two numberings have drifted apart.
TEST_F(GeneralPlotStoredTest, DoubleClickOpensTheMeasurementOfATrendPoint)
{
    GeneralPlotOptions options = comparison_options();
    options.datetime_axis = true;
    const QList<std::shared_ptr<DataSource>> sources{stored(1), stored(2, 10), stored(3), stored(4)};
    // Points and sources count from 0. The scalar trend has a point for each source, so point 1 is
    // source 1. The frequency dynamic has no point for source 1, so its points 0, 1 and 2 stand
    // for sources 0, 2 and 3. Using the point's index directly in the list of sources would open
    // the wrong measurement there.
    struct Case {
        const char* name;
        bool frequency_dynamic;
        int point;   // the point double-clicked
        int source;  // the source it stands for
    };
    // The 10 Hz spectrum has no line in the band: its frequency dynamic skips it.
    for (const Case& c : {Case{"scalar trend", false, 1, 1}, Case{"frequency dynamic", true, 1, 2},
                          Case{"frequency dynamic, last", true, 2, 3}}) {
        SCOPED_TRACE(c.name);
        ShownWidget shown(options);
        std::shared_ptr<BaseDataObject> curve = c.frequency_dynamic
                                                    ? shown->add_frequency_dynamic_data(sources, {20, 40})
                                                    : shown->add_scalar_data(sources, 0);
        ASSERT_NE(curve, nullptr);
        QSignalSpy opened(shown.widget.get(), &GeneralPlotWidget::open_data_signal);
        CustomPlotItem* main = shown->main_plot_item();
        // The target is read from the curve's own data, because x is a time on the datetime axis
        // and y is a computed value, neither of which the test knows beforehand.
        shown.double_click(shown.at(main, curve->x_data().at(c.point), curve->y_data().at(c.point)));
        // Exactly one signal, although double_click() sends a single click first: a single click
        // on a trend point must not open anything.
        ASSERT_EQ(opened.count(), 1);
        EXPECT_EQ(opened.first().at(0).value<std::shared_ptr<BaseCaptureSpecification>>(), spec);
        EXPECT_EQ(opened.first().at(1).toString(), sources.at(c.source)->data_index());
        EXPECT_EQ(shown.clicks.back(), "accepted");
    }

    // A spectrum point opens nothing.
    ShownWidget shown(comparison_options());
    shown->add_array_data(sources.front());
    QSignalSpy opened(shown.widget.get(), &GeneralPlotWidget::open_data_signal);
    shown.double_click(shown.at(shown->main_plot_item(), 50, 5));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(shown.clicks.back(), "accepted");
}

TEST(GeneralPlotViews, SwitchCarriesTheRangeAndTakesCursorsOff)
{
    GeneralPlotWidget widget(comparison_options());
    auto a = widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    auto b = widget.add_data(waveform(steps(0, 1, 101), steps(0, 2, 101)));
    auto c = widget.add_data(waveform(steps(0, 1, 101), steps(0, 3, 101)));
    CustomPlotItem* main = widget.main_plot_item();
    CustomPlotItem* pa = widget.additional_plot_item(a.get());
    CustomPlotItem* pb = widget.additional_plot_item(b.get());
    CustomPlotItem* pc = widget.additional_plot_item(c.get());
    main->setXRange(10, 30);
    main->setYRange(5, 50);
    // Cursor 0 goes on the main plot and cursor 1 on a per-curve plot that is not on show. After
    // the switch, cursors must be off in both kinds of plot. The widget is told of each state by
    // hand, and the spy starts only afterwards, so its count of 2 is the two cursors going off.
    main->set_cursor(a, 0, 3);
    widget.cursor_state_changed(0, true);
    pb->set_cursor(b, 1, 4);
    widget.cursor_state_changed(1, true);
    QSignalSpy states(&widget, &GeneralPlotWidget::cursor_state_changed_signal);

    widget.set_plot_view(PlotView::MULTIPLE);
    EXPECT_EQ(widget.plot_view(), PlotView::MULTIPLE);
    EXPECT_EQ(widget.graphics_layout_widget()->items(), (QList<QGraphicsWidget*>{pa, pb, pc}));
    const plotkit::ViewRange zoomed{{10, 30}, {5, 50}};
    for (CustomPlotItem* plot : {pa, pb, pc})
        EXPECT_EQ(plot->viewRange(), zoomed);
    // The per-curve plots show the curves in addition to the main plot, which keeps all three of
    // its items while it is hidden.
    EXPECT_EQ(main->plot_data_items().size(), 3u);
    for (CustomPlotItem* plot : widget.plots())
        for (Cursor* cursor : plot->cursors())
            EXPECT_FALSE(cursor->data());
    EXPECT_EQ(states.count(), 2);
    EXPECT_EQ(widget.cursors_state(), (std::array<bool, 2>{false, false}));
    EXPECT_EQ(widget.leading_plot_item(), pa);

    // A zoom in the second plot comes back to the main one; the strip follows the leading plot.
    pb->setXRange(40, 60);
    EXPECT_EQ(widget.x_range_plot()->span_item->getRegion(), (plotkit::Range{40, 60}));
    widget.set_plot_view(PlotView::SINGLE);
    EXPECT_EQ(widget.graphics_layout_widget()->items(), (QList<QGraphicsWidget*>{main}));
    // The x range 40 to 60 set in the second plot comes back, while y keeps 5 to 50 from before
    // the first switch. So what is carried over is the present range of the plots on show, not the
    // one the main plot had when it was hidden.
    EXPECT_EQ(main->viewRange(), (plotkit::ViewRange{{40, 60}, {5, 50}}));
    main->setXRange(45, 55);
    EXPECT_EQ(widget.x_range_plot()->span_item->getRegion(), (plotkit::Range{45, 55}));
    // A plot that is not on show doesn't follow the main one: it still has 40 to 60 while the main
    // plot and the strip are at 45 to 55. It gets a new range only at a switch.
    EXPECT_EQ(pa->viewRange().x, (plotkit::Range{40, 60}));

    // The view on show again: the cursors are taken off all the same.
    main->set_cursor(b, 0, 9);
    widget.set_plot_view(PlotView::SINGLE);
    EXPECT_FALSE(main->cursors()[0]->data());
}

// With no curve the multiple view has no plot to lead, so the strip has nothing to be connected
// to. Going back must reconnect it to the main plot and leave that plot's range as it was, as
// there is no range to carry over.
TEST(GeneralPlotViews, WithoutCurves)
{
    GeneralPlotWidget widget(comparison_options());
    widget.set_plot_view(PlotView::MULTIPLE);
    EXPECT_TRUE(widget.graphics_layout_widget()->items().isEmpty());
    EXPECT_FALSE(widget.range_connected());
    const plotkit::ViewRange before = widget.main_plot_item()->viewRange();
    widget.set_plot_view(PlotView::SINGLE);
    EXPECT_EQ(widget.graphics_layout_widget()->items(), (QList<QGraphicsWidget*>{widget.main_plot_item()}));
    EXPECT_EQ(widget.main_plot_item()->viewRange(), before);
    EXPECT_TRUE(widget.range_connected());

    // The first curve to arrive in the multiple view leads the strip.
    widget.set_plot_view(PlotView::MULTIPLE);
    auto curve = widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    EXPECT_TRUE(widget.range_connected());
    widget.additional_plot_item(curve.get())->setXRange(30, 40);
    EXPECT_EQ(widget.x_range_plot()->span_item->getRegion(), (plotkit::Range{30, 40}));
}

TEST(GeneralPlotViews, LinksFollowTheFirstCurve)
{
    GeneralPlotWidget widget(comparison_options());
    auto a = widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    auto b = widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    auto c = widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    widget.set_plot_view(PlotView::MULTIPLE);
    // Held in a QPointer because remove_data() below ends this plot's life, and the test asks
    // later whether the object is really gone. A plain pointer would dangle then.
    QPointer<CustomPlotItem> pa = widget.additional_plot_item(a.get());
    CustomPlotItem* pb = widget.additional_plot_item(b.get());
    CustomPlotItem* pc = widget.additional_plot_item(c.get());
    EXPECT_EQ(pb->getViewBox()->linkedView(0), pa->getViewBox());

    widget.remove_data(a);
    // With the first curve gone, the second plot becomes the leader. It must drop both links,
    // index 0 for x and 1 for y, which had pointed at the removed plot, and the third plot must
    // now be linked to it instead.
    EXPECT_EQ(pb->getViewBox()->linkedView(0), nullptr);
    EXPECT_EQ(pb->getViewBox()->linkedView(1), nullptr);
    EXPECT_EQ(pc->getViewBox()->linkedView(0), pb->getViewBox());
    EXPECT_EQ(pc->getViewBox()->linkedView(1), pb->getViewBox());
    EXPECT_EQ(widget.graphics_layout_widget()->items(), (QList<QGraphicsWidget*>{pb, pc}));
    pb->setRange(plotkit::ViewRange{{20, 30}, {40, 50}});
    EXPECT_EQ(pc->viewRange(), (plotkit::ViewRange{{20, 30}, {40, 50}}));
    // The link also works backwards: a range set in a following plot moves the leader, and through
    // it the strip, which is tied to the leading plot alone.
    pc->setXRange(60, 70);
    EXPECT_EQ(pb->viewRange().x, (plotkit::Range{60, 70}));
    EXPECT_EQ(widget.leading_plot_item(), pb);
    EXPECT_EQ(widget.x_range_plot()->span_item->getRegion(), (plotkit::Range{60, 70}));
    // No event loop runs in this test, so a deletion asked for by deleteLater() stays queued.
    // Sending the deferred deletions by hand carries it out before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pa.isNull());

    widget.remove_data(c);
    widget.update_additional_plot_links();
    EXPECT_EQ(pb->getViewBox()->linkedView(0), nullptr);

    // Without per-curve plots there is nothing to link.
    GeneralPlotOptions single = comparison_options();
    single.multiple_enabled = false;
    GeneralPlotWidget plain(single);
    plain.add_data(waveform({0, 1}, {0, 1}));
    plain.add_data(waveform({0, 1}, {0, 1}));
    plain.update_additional_plot_links();
    EXPECT_EQ(plain.plots().size(), 1u);
    EXPECT_EQ(plain.main_plot_item()->getViewBox()->linkedView(0), nullptr);
}

TEST(GeneralPlotStyles, StyleReachesEveryPlotAndTheStrips)
{
    GeneralPlotOptions options = comparison_options();
    options.vertical_scale_enabled = true;
    GeneralPlotWidget widget(options);
    // A second curve, added first, shows that the style touches only the curve it was meant for.
    // It is also why the styled curve is found at records[1] further down.
    auto other = widget.add_data(waveform({0, 1}, {0, 1}));
    auto curve = widget.add_data(waveform({0, 1, 2}, {0, 1, 0}));
    CurveStyle style;
    style.color = QStringLiteral("#00aa11");
    style.width = 3;
    style.style = Qt::DashLine;
    style.symbol = QStringLiteral("t");
    style.symbol_size = 8;
    widget.set_plot_style(curve, style);
    EXPECT_EQ(curve->legend_style_dict().width, 3);
    for (CustomPlotItem* plot : {widget.main_plot_item(), widget.additional_plot_item(curve.get())}) {
        plotkit::PlotDataItem* item = plot->data_item(curve.get());
        EXPECT_EQ(item->pen().color(), QColor("#00aa11"));
        EXPECT_EQ(item->pen().widthF(), 3);
        EXPECT_EQ(item->pen().style(), Qt::DashLine);
        EXPECT_EQ(item->symbol(), QStringLiteral("t"));
        EXPECT_EQ(item->symbolSize(), 8);
        EXPECT_EQ(item->symbolBrush().color(), QColor("#00aa11"));
        EXPECT_EQ(item->symbolPen().color(), QColor(Qt::black));
    }
    // The casts give both strips one type, which the braced list needs in order to deduce its
    // element type. The strips take colour and line style from the curve but keep a line of width
    // 1 without symbols, even though the plots draw width 3 with a symbol.
    for (BaseRangePlot* strip : {static_cast<BaseRangePlot*>(widget.x_range_plot()),
                                 static_cast<BaseRangePlot*>(widget.y_range_plot())}) {
        plotkit::PlotDataItem* item = strip->item_of(curve.get());
        EXPECT_EQ(item->pen().widthF(), 1);
        EXPECT_EQ(item->pen().style(), Qt::DashLine);
        EXPECT_EQ(item->pen().color(), QColor("#00aa11"));
        EXPECT_FALSE(item->symbol().has_value());
    }
    EXPECT_EQ(widget.main_plot_item()->data_item(other.get())->pen().style(), Qt::SolidLine);

    // An empty symbol name means no symbol. In the plot item this has to become an unset symbol,
    // not one with an empty name, while the record keeps the empty string.
    style.symbol.clear();
    widget.set_plot_style(curve, style);
    EXPECT_FALSE(widget.additional_plot_item(curve.get())->data_item(curve.get())->symbol().has_value());
    const QList<CurveRecord> records = widget.set_data_list();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].pen_width, 3);
    EXPECT_EQ(records[1].pen_style, Qt::DashLine);
    EXPECT_EQ(records[1].symbol, QString());

    // A curve the widget does not hold changes nothing.
    auto stranger = waveform({0, 1}, {0, 1});
    widget.set_plot_style(stranger, style);
    EXPECT_EQ(stranger->width, 1);
}

// Flattens a record into one line, so that whole lists compare as strings and a mismatch prints
// each field. The spec is left out, and a test that cares about it compares it separately. An
// empty data_index leaves two spaces before the bracket. The chained arg() calls replace the
// lowest marker left, so a field's text must not itself contain a marker such as %1.
QString describe(const CurveRecord& r)
{
    return QStringLiteral("%1 %2 %3 '%4' %5 type %6 %7 [%8]")
        .arg(r.pen_color)
        .arg(r.pen_width)
        .arg(int(r.pen_style))
        .arg(r.symbol)
        .arg(r.symbol_size)
        .arg(int(r.data_type))
        .arg(r.data_index)
        .arg(r.data_indices.join(','));
}

TEST_F(GeneralPlotStoredTest, RecordsOfTheCurvesInCurveOrder)
{
    GeneralPlotWidget widget(comparison_options());
    EXPECT_TRUE(widget.set_data_list().isEmpty());
    const QList<std::shared_ptr<DataSource>> sources{stored(1), stored(2, 10), stored(3)};
    auto first = widget.add_array_data(sources[0]);
    widget.add_scalar_data(sources, 0);
    widget.add_frequency_dynamic_data(sources, {20, 40});
    widget.add_array_data(sources[2]);
    const QList<CurveRecord> records = widget.set_data_list();
    QStringList described;
    for (const CurveRecord& record : records) {
        described << describe(record);
        EXPECT_EQ(record.spec, spec);
    }
    const QString trend_keys = QStringList{sources[0]->data_index(), sources[1]->data_index(),
                                           sources[2]->data_index()}.join(',');
    // Four curves were added but three records come back: the frequency dynamic gets none. It
    // still used up a colour, so the last spectrum has the fourth one. A spectrum is recorded by
    // its single data_index and the scalar trend by the list of its sources' keys, with the other
    // field empty in each.
    EXPECT_EQ(described, (QStringList{"#1F77B4 1 1 '' 5 type 0 " + sources[0]->data_index() + " []",
                                      "#FF7F0E 1 1 'o' 5 type 1  [" + trend_keys + "]",
                                      "#D62728 1 1 '' 5 type 0 " + sources[2]->data_index() + " []"}));

    widget.remove_data(first);
    ASSERT_EQ(widget.set_data_list().size(), 2);
    EXPECT_EQ(widget.set_data_list().front().data_type, DataType::DYNAMIC);
}

TEST_F(GeneralPlotStoredTest, RecordsRoundTripThroughASavedSet)
{
    GeneralPlotWidget widget(comparison_options());
    const QList<std::shared_ptr<DataSource>> sources{stored(1), stored(2)};
    auto a = widget.add_array_data(sources[0]);
    auto b = widget.add_array_data(sources[1]);
    // Each style field is set to something other than the default, so one lost on the way through
    // the set would show. Curve a keeps its defaults, which have to survive as well.
    widget.set_plot_style(b, CurveStyle{.color = QStringLiteral("#123456"), .width = 2, .style = Qt::DashDotLine,
                                        .symbol = QStringLiteral("star"), .symbol_size = 9});
    const QList<CurveRecord> records = widget.set_data_list();
    const int index = control().create_set(SetType::ARRAY, QStringLiteral("pair"), records);

    GeneralPlotWidget reopened(comparison_options());
    for (const CurveRecord& record : project().get_set(index).data) {
        auto curve = reopened.add_array_data(std::make_shared<DataSource>(record.spec, record.data_index));
        ASSERT_NE(curve, nullptr);
        reopened.set_plot_style(curve, CurveStyle{.color = record.pen_color, .width = record.pen_width,
                                                  .style = record.pen_style, .symbol = record.symbol,
                                                  .symbol_size = record.symbol_size});
    }
    QStringList before, after;
    for (const CurveRecord& record : records)
        before << describe(record);
    for (const CurveRecord& record : reopened.set_data_list())
        after << describe(record);
    EXPECT_EQ(after, before);
    // The comparison above looks only at records. This one checks that the symbol also reached the
    // item drawn in the main plot.
    EXPECT_EQ(reopened.main_plot_item()->plot_data_items().at(1).second->symbol(), QStringLiteral("star"));
}

// Both announcements of the selection slots, in the order they came.
struct SelectionSignals {
    QStringList seen;
    // Both signals write into one list, which shows their order relative to each other; two
    // separate spies could not. The lambdas hold this, so the object must stay in place while the
    // widget can still send. A bool prints as 1 or 0.
    explicit SelectionSignals(GeneralPlotWidget& widget)
    {
        QObject::connect(&widget, &GeneralPlotWidget::marker_creation_possible_signal,
                         [this](bool possible) { seen << QStringLiteral("possible %1").arg(possible); });
        QObject::connect(&widget, &GeneralPlotWidget::marker_selected_signal,
                         [this](bool selected) { seen << QStringLiteral("marker %1").arg(selected); });
    }
    // Returns what has been seen and empties the list, so each expectation covers only the step
    // just before it.
    QStringList take() { return std::exchange(seen, {}); }
};

GeneralPlotOptions marker_options()
{
    GeneralPlotOptions options = comparison_options();
    options.harmonic_indicators_enabled = true;
    options.marker_mode = MarkersMode::LOCAL;
    return options;
}

// A flat spectrum over x 0 to 40 with one stored marker at 12. The marker is put on the source
// before the curve is added, so that the widget finds it there when it builds the plots.
std::shared_ptr<BaseDataObject> marked_spectrum()
{
    auto curve = spectrum(steps(0, 1, 41), steps(1, 0, 41));
    source_of(*curve).markers = {stored_marker(QStringLiteral("m1"), 12)};
    return curve;
}

TEST(GeneralPlotSelection, SlotsAnnounceCreationFirst)
{
    GeneralPlotWidget widget(marker_options());
    auto curve = widget.add_data(marked_spectrum());
    CustomPlotItem* main = widget.main_plot_item();
    CustomPlotItem* own = widget.additional_plot_item(curve.get());
    main->set_cursor(curve, 0, 5);
    widget.set_mode(Mode::Selection);
    // The underscore is needed because Qt defines signals as a macro.
    SelectionSignals signals_(widget);

    widget.cursor_selected(main, main->cursors()[0], 0);
    EXPECT_EQ(signals_.take(), (QStringList{"possible 1", "marker 0"}));
    ASSERT_NE(main->harmonics_indicators(), nullptr);
    widget.indicator_selected(main, main->harmonics_indicators(), 0);
    EXPECT_EQ(signals_.take(), (QStringList{"possible 1", "marker 0"}));
    EXPECT_NE(dynamic_cast<Selection::SelectedIndicator*>(widget.selection()->selected_object()), nullptr);
    ASSERT_EQ(own->markers().size(), 1);
    widget.marker_selected(own, own->markers().front());
    EXPECT_EQ(signals_.take(), (QStringList{"possible 0", "marker 1"}));
    // One highlight for all plots: now on the curve's own plot only.
    EXPECT_EQ(widget.selection()->plot_item(), own);
    EXPECT_TRUE(own->getViewBox()->addedItems().contains(widget.selection()->infinite_line()));
    EXPECT_FALSE(main->getViewBox()->addedItems().contains(widget.selection()->infinite_line()));

    widget.remove_selection();
    EXPECT_EQ(signals_.take(), (QStringList{"possible 0", "marker 0"}));
    // Removing a selection when there is none still sends both signals, so a listener can rely on
    // getting the present state after each call.
    widget.remove_selection();
    EXPECT_EQ(signals_.take(), (QStringList{"possible 0", "marker 0"}));

    // A selection on a curve that goes goes with it.
    widget.marker_selected(own, own->markers().front());
    signals_.take();
    widget.remove_data(curve);
    EXPECT_EQ(widget.selection()->selected_object(), nullptr);
    EXPECT_EQ(signals_.take(), (QStringList{"possible 0", "marker 0"}));
}

struct CreationCase {
    const char* name;
    Mode mode;
    std::function<void(GeneralPlotWidget&, CustomPlotItem&, CustomPlotItem&)> arrange;
    bool possible;
};

TEST(GeneralPlotSelection, MarkerCreationPossible)
{
    // Meets all three conditions for creating a marker in cursor mode: the cursor is on a curve,
    // it is primary in its plot, and the widget counts it as on. The failing cases start from here
    // and take one condition away, or use cursor 1 in place of 0.
    const auto on_curve = [](GeneralPlotWidget& w, CustomPlotItem& plot, int index) {
        plot.set_cursor(w.data().front(), index, 5);
        w.set_primary_cursor(&plot, index);
        w.cursor_state_changed(index, true);
    };
    // What decides depends on the mode. In cursor mode it is cursor 0 alone, even when it sits in
    // the curve's own plot, which is not on show. In selection mode it is the selected object: a
    // cursor or an indicator line allows a marker, an existing marker or nothing does not. Pan,
    // zoom and markers mode refuse although the cursor is fully set up.
    const std::vector<CreationCase> cases = {
        {"cursor 0 on a curve, primary", Mode::Cursors,
         [&](GeneralPlotWidget& w, CustomPlotItem&, CustomPlotItem& own) { on_curve(w, own, 0); }, true},
        {"cursor 0 off", Mode::Cursors,
         [&](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) {
             on_curve(w, main, 0);
             w.cursor_state_changed(0, false);
         },
         false},
        {"only cursor 1 primary", Mode::Cursors,
         [&](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) {
             on_curve(w, main, 1);
             w.cursor_state_changed(0, true);
         },
         false},
        {"primary cursor 0 on no curve", Mode::Cursors,
         [&](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) {
             on_curve(w, main, 0);
             main.set_cursor(nullptr, 0, 0);  // still on and primary, on no curve
         },
         false},
        {"selected cursor", Mode::Selection,
         [](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) {
             main.set_cursor(w.data().front(), 0, 5);
             w.cursor_selected(&main, main.cursors()[0], 0);
         },
         true},
        {"selected indicator line", Mode::Selection,
         [](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) {
             main.set_cursor(w.data().front(), 0, 5);
             w.indicator_selected(&main, main.harmonics_indicators(), 1);
         },
         true},
        {"selected marker", Mode::Selection,
         [](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) {
             w.marker_selected(&main, main.markers().front());
         },
         false},
        {"nothing selected", Mode::Selection, [](GeneralPlotWidget&, CustomPlotItem&, CustomPlotItem&) {}, false},
        {"pan", Mode::Pan, [&](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) { on_curve(w, main, 0); },
         false},
        {"zoom", Mode::Zoom, [&](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) { on_curve(w, main, 0); },
         false},
        {"markers", Mode::Markers,
         [&](GeneralPlotWidget& w, CustomPlotItem& main, CustomPlotItem&) { on_curve(w, main, 0); }, false},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralPlotWidget widget(marker_options());
        auto curve = widget.add_data(marked_spectrum());
        widget.set_mode(c.mode);
        c.arrange(widget, *widget.main_plot_item(), *widget.additional_plot_item(curve.get()));
        // The arranging steps can send this signal too, so the spy starts after them and counts
        // only the explicit update.
        QSignalSpy possible(&widget, &GeneralPlotWidget::marker_creation_possible_signal);
        widget.update_marker_creation_button();
        ASSERT_EQ(possible.count(), 1);
        EXPECT_EQ(possible.first().at(0).toBool(), c.possible);
    }
}

struct WheelCase {
    const char* name;
    QList<QPoint> angles;  // one wheel event each
    Qt::KeyboardModifiers modifiers;
    double factor;  // of the x span
};

TEST(GeneralPlotWheel, ZoomFollowsTheAccumulatedTurn)
{
    // The span is multiplied by 0.999 to the power of the turn. One notch of 120 gives about
    // 0.887, so the span of 40 shrinks to about 35.5. Powers multiply, so 24 steps of 5 come to
    // the same factor as one notch, and 120 followed by -120 comes back to 1. Rounding each small
    // step to whole notches would break this.
    const double notch = std::pow(0.999, 120);
    QList<QPoint> small_steps;
    for (int i = 0; i < 24; ++i)
        small_steps << QPoint(0, 5);
    const std::vector<WheelCase> cases = {
        {"one notch", {{0, 120}}, Qt::NoModifier, notch},
        {"a notch in small steps", small_steps, Qt::NoModifier, notch},
        {"back out", {{0, 120}, {0, -120}}, Qt::NoModifier, 1},
        {"shift turned horizontal", {{120, 0}}, Qt::ShiftModifier, notch},
        {"shift with a vertical turn", {{0, 120}}, Qt::ShiftModifier, notch},
        {"diagonal: the vertical part", {{200, 120}}, Qt::NoModifier, notch},
        {"horizontal without shift", {{120, 0}}, Qt::NoModifier, 1},
        {"ctrl is nothing special", {{0, 120}}, Qt::ControlModifier, notch},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownWidget shown;
        shown->add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
        shown->set_mode(Mode::Pan);
        CustomPlotItem* main = shown->main_plot_item();
        main->setRange(plotkit::ViewRange{{20, 60}, {20, 60}});
        const QPoint pixel = shown.at(main, 40, 40);
        for (const QPoint& angle : c.angles) {
            // The event goes to the viewport, as a real one does for a graphics view, and carries
            // the same point in local and global coordinates. sendEvent() returns only after the
            // event has been handled, so the range can be read straight away.
            QWheelEvent wheel(pixel, shown.viewport()->mapToGlobal(pixel), QPoint(), angle, Qt::NoButton, c.modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(shown.viewport(), &wheel);
        }
        // Both axes zoom by the same factor. The tolerance allows for rounding, which adds up over
        // the 24 small steps.
        EXPECT_NEAR(main->viewRange().x.span(), 40 * c.factor, 1e-6);
        EXPECT_NEAR(main->viewRange().y.span(), 40 * c.factor, 1e-6);
    }
}

}  // namespace
}  // namespace tervalis::testing
