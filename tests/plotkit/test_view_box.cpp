/*
 * Pins down how a ViewBox keeps, limits, shares and maps its visible x and y ranges. The range
 * tests drive a bare ViewBox and compare whole ranges for equality, with the default padding set
 * to zero wherever a call leaves it out and exact ends matter. The mapping tests need a shown
 * widget, because pixel results depend on the size the view has been given. The automatic range is
 * tested through PlotItem, whose curves feed it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <optional>

#include "plotkit/plot_item.h"
#include "plotkit_fixture.h"
#include "support/testing.h"

namespace plotkit {
namespace {

// One call of setXRange and setYRange with the range it must leave; an empty padding asks for the
// view's default.
struct RangeCase {
    const char* name;
    double min;
    double max;
    std::optional<double> padding;
    Range expected;
};

TEST(ViewBoxTest, SetsRangesExactlyWithPadding)
{
    // Padding is a share of the span added at both ends: 0.1 of 0 to 10 adds 1 on each side and
    // gives -1 to 11, while the default adds 2 to a span of 100. Ends given in reverse come out
    // sorted, and a zero span is stored as it is, not widened.
    const RangeCase cases[] = {
        {"plain", 0, 400, 0.0, {0, 400}},
        {"reversed", 3.2, -1.2, 0.0, {-1.2, 3.2}},
        {"epoch seconds", 1700000000.25, 1700000001.75, 0.0, {1700000000.25, 1700000001.75}},
        {"zero span kept", 10, 10, 0.0, {10, 10}},
        {"padding of a tenth", 0, 10, 0.1, {-1, 11}},
        {"default padding", 0, 100, std::nullopt, {-2, 102}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewBox view;
        view.setXRange(c.min, c.max, c.padding);
        view.setYRange(c.min, c.max, c.padding);
        EXPECT_EQ(view.viewRange().x, c.expected);
        EXPECT_EQ(view.viewRange().y, c.expected);
    }
}

TEST(ViewBoxTest, ZeroSpanRangeIsDrawnAroundItsValue)
{
    auto widget = testing::shown_plot();
    ViewBox* view = widget->getViewBox();
    // Both axes get a span of zero, so a scale worked out as size over span would divide by zero.
    // The single value has to land in the middle of the view instead.
    view->setRange(ViewRange{{1700000000, 1700000000}, {0, 0}}, 0.0);
    const QPointF pixel = view->mapFromView(QPointF(1700000000, 0));
    EXPECT_DOUBLE_EQ(pixel.x(), view->size().width() / 2);
    EXPECT_DOUBLE_EQ(pixel.y(), view->size().height() / 2);
    // The way back must survive the zero span too: any pixel maps to a finite value, not to
    // infinity or NaN.
    EXPECT_TRUE(std::isfinite(view->mapToView(QPointF(3, 4)).x()));
}

// One action on a view that starts at x 10 to 20 and y 2 to 4, with the x range the limits must
// leave.
struct LimitCase {
    const char* name;
    Limits limits;
    std::function<void(ViewBox&)> act;
    Range expected_x;
};

TEST(ViewBoxTest, LimitsClampPanZoomAndSpans)
{
    const Limits bounds{0.0, 100.0, 0.0, 10.0, 1.0, 0.5};
    // A pan keeps its span: 10 to 20 moved by -50 would be -40 to -30 and is pushed back to 0 to
    // 10. Zooming out by 100 gives a span of 1000, cut to the bounds. Zooming in to 0.01 is
    // widened to the least span of 1 around the centre 15. Where the least span of 1000 exceeds
    // the bounds 0 to 1, the bounds win.
    const LimitCase cases[] = {
        {"pan past the lower bound", bounds, [](ViewBox& v) { v.translateBy(-50, 0); }, {0, 10}},
        {"pan past the upper bound", bounds, [](ViewBox& v) { v.translateBy(200, 0); }, {90, 100}},
        {"zoom out past both bounds", bounds, [](ViewBox& v) { v.scaleBy(100, 1, {15, 5}); }, {0, 100}},
        {"zoom in below the least span", bounds,
         [](ViewBox& v) { v.scaleBy(0.001, 1, {15, 5}); }, {14.5, 15.5}},
        {"range set by code", bounds, [](ViewBox& v) { v.setXRange(-10, 5); }, {0, 15}},
        {"least span wider than the bounds", Limits{0.0, 1.0, {}, {}, 1000.0, {}},
         [](ViewBox& v) { v.setXRange(0.2, 0.3); }, {0, 1}},
        {"no bounds", Limits{}, [](ViewBox& v) { v.translateBy(-50, 0); }, {-40, -30}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewBox view;
        // Some actions call setXRange without a padding, so a default other than zero would shift
        // their expected ends.
        view.setDefaultPadding(0);
        view.setRange(ViewRange{{10, 20}, {2, 4}});
        view.setLimits(c.limits);
        c.act(view);
        EXPECT_EQ(view.viewRange().x, c.expected_x);
    }
}

TEST(ViewBoxTest, LeastYSpanHoldsWhenZoomingIn)
{
    ViewBox view;
    view.setDefaultPadding(0);
    view.setRange(ViewRange{{10, 20}, {2, 4}});
    view.setLimits(Limits{0.0, 100.0, 0.0, 10.0, 1.0, 0.5});
    // The y span of 2 would shrink to 0.02 around 3; the least span of 0.5 holds it at 2.75 to
    // 3.25.
    view.scaleBy(1, 0.01, {0, 3});
    EXPECT_EQ(view.viewRange().y, (Range{2.75, 3.25}));
}

TEST(ViewBoxTest, LinkedViewsFollowEachOtherAndSignal)
{
    ViewBox a;
    ViewBox b;
    ViewBox c;
    for (ViewBox* view : {&a, &b, &c})
        view->setDefaultPadding(0);
    a.setXRange(0, 10);
    // The spies are in place before the links, because linking itself changes the follower's range
    // and has to signal once.
    QSignalSpy b_spy(&b, &ViewBox::sigXRangeChanged);
    QSignalSpy c_spy(&c, &ViewBox::sigXRangeChanged);

    b.setXLink(&a);
    c.setXLink(&a);
    EXPECT_EQ(b.viewRange().x, (Range{0, 10}));
    EXPECT_EQ(b_spy.count(), 1);
    EXPECT_EQ(b_spy.at(0).at(0).value<ViewBox*>(), &b);

    a.setXRange(5, 6);
    EXPECT_EQ(b.viewRange().x, (Range{5, 6}));
    EXPECT_EQ(c.viewRange().x, (Range{5, 6}));
    EXPECT_EQ(b_spy.count(), 2);
    EXPECT_EQ(b_spy.last().at(1).value<Range>(), (Range{5, 6}));

    b.setXRange(1, 2);  // through the anchor to its other follower
    EXPECT_EQ(a.viewRange().x, (Range{1, 2}));
    EXPECT_EQ(c.viewRange().x, (Range{1, 2}));
    // One signal each for the link, for the range set on a and for the one set on b; a higher
    // count would mean that changes echo between linked views.
    EXPECT_EQ(c_spy.count(), 3);

    const Range untouched_y = b.viewRange().y;
    a.setYRange(-100, 100);
    EXPECT_EQ(b.viewRange().y, untouched_y);

    // Unlinking leaves b at its last range and only stops it following; c stays linked to a.
    b.setXLink(nullptr);
    a.setXRange(7, 8);
    EXPECT_EQ(b.viewRange().x, (Range{1, 2}));
    EXPECT_EQ(c.viewRange().x, (Range{7, 8}));
}

PlotDataOptions curve(std::vector<double> x, std::vector<double> y)
{
    PlotDataOptions options;
    options.x = std::move(x);
    options.y = std::move(y);
    return options;
}

TEST(ViewBoxTest, AutoRangeCountsVisibleCurvesOnly)
{
    PlotItem plot;
    plot.setDefaultPadding(0);
    plot.plot(curve({0, 10}, {0, 1}));
    EXPECT_EQ(plot.viewRange(), (ViewRange{{0, 10}, {0, 1}}));

    // The flag leaves this curve out of the automatic range, so its x values up to 1000 change
    // nothing.
    plot.addItem(new PlotDataItem(curve({0, 1000}, {-5, 5})), true);
    auto* hidden = new PlotDataItem(curve({-50, 50}, {0, 2}));
    hidden->hide();
    plot.addItem(hidden);
    EXPECT_EQ(plot.viewRange(), (ViewRange{{0, 10}, {0, 1}}));

    hidden->show();
    EXPECT_EQ(plot.viewRange(), (ViewRange{{-50, 50}, {0, 2}}));

    // The item is taken out before it is deleted, and the test deletes it itself, since removeItem
    // leaves it alive.
    plot.removeItem(hidden);
    delete hidden;
    EXPECT_EQ(plot.viewRange(), (ViewRange{{0, 10}, {0, 1}}));

    plot.setXRange(3, 4);  // a range set by code ends the automatic range of that axis
    plot.plot(curve({-5, 20}, {0, 3}));
    EXPECT_EQ(plot.viewRange(), (ViewRange{{3, 4}, {0, 3}}));
}

TEST(ViewBoxTest, MapsViewRectanglesToTheScene)
{
    auto widget = testing::shown_plot();
    ViewBox* view = widget->getViewBox();
    view->setRange(QRectF(0, 0, 10, 20));
    const QRectF area = view->sceneBoundingRect();
    ASSERT_GT(area.width(), 100);

    const QPolygonF whole = view->mapViewToScene(view->viewRect());
    EXPECT_EQ(whole.boundingRect(), area);

    // The middle half of the view on both axes: 2.5 to 7.5 of 10 and 5 to 15 of 20, so its edges
    // lie a quarter of the area in from each side.
    const QPolygonF part = view->mapViewToScene(QRectF(2.5, 5, 5, 10));
    const QRectF expected(area.left() + area.width() / 4, area.top() + area.height() / 4,
                          area.width() / 2, area.height() / 2);
    EXPECT_NEAR(part.boundingRect().left(), expected.left(), 1e-9);
    EXPECT_NEAR(part.boundingRect().top(), expected.top(), 1e-9);
    EXPECT_NEAR(part.boundingRect().width(), expected.width(), 1e-9);
    EXPECT_NEAR(part.boundingRect().height(), expected.height(), 1e-9);
    EXPECT_TRUE(part.containsPoint(expected.center(), Qt::OddEvenFill));
    // Scene y grows downwards and view y upwards, so the top left corner belongs to the larger y,
    // 15, not 5.
    EXPECT_EQ(view->mapSceneToView(expected.topLeft()), QPointF(2.5, 15));
}

}  // namespace
}  // namespace plotkit
