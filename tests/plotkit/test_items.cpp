/*
 * Checks the items placed on a plot: lines with labels, targets, regions, shared curve data,
 * legends, anchored widgets, layouts and text labels. Many tests compare an item's box with
 * positions mapped through the view, then change the range or the parent's size and compare again,
 * so they also show that items follow such changes without being told. Others follow ownership: an
 * item taken out of a plot or layout belongs to the caller, who deletes it or adds it again.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "plotkit/infinite_line.h"
#include "plotkit/label_item.h"
#include "plotkit/legend_item.h"
#include "plotkit/linear_region_item.h"
#include "plotkit/target_item.h"
#include "plotkit_fixture.h"
#include "support/testing.h"

namespace plotkit {
namespace {

using testing::ShownPlot;

TEST(InfLineLabelTest, AnchorFollowsTheSideOfTheViewCentre)
{
    ShownPlot shown;
    InfiniteLineOptions options;
    options.pos = QPointF(2, 0);
    options.label = QString();
    // Position 1 is the far end of the line, which for this vertical line is the top of the view.
    options.labelOpts.position = 1;
    // An anchor is the point of the label's box that sits on the line: x = 0 puts the left edge
    // there and x = 1 the right edge. The first of the pair serves while the view's centre is
    // right of the line, the second otherwise.
    options.labelOpts.anchors = AnchorPair{QPointF(0, 0), QPointF(1, 0)};
    auto* line = new InfiniteLine(options);
    shown.plot->addItem(line);
    InfLineLabel* label = line->label();
    ASSERT_NE(label, nullptr);
    label->setText(QStringLiteral("x: 2.00, y: 0.50"));

    const double left_x = line->pixelLine().x1();
    EXPECT_DOUBLE_EQ(label->box().left(), left_x);  // centre to the right: the first anchor
    EXPECT_DOUBLE_EQ(label->box().top(), line->pixelLine().y2());

    // 8 lies right of the centre at 5, so the second anchor applies and the label turns to the
    // left.
    line->setValue(8);
    EXPECT_DOUBLE_EQ(label->box().right(), line->pixelLine().x1());

    // The view's centre is now 9, so the line at 8 is left of it again although it did not move.
    shown.plot->setXRange(4, 14);  // the centre moves past the line
    EXPECT_DOUBLE_EQ(label->box().left(), line->pixelLine().x1());

    // With two equal anchors the side of the centre no longer matters: the line is still left of
    // it, yet the label hangs to the left.
    label->setAnchors({QPointF(1, 0), QPointF(1, 0)});
    EXPECT_EQ(label->anchors().first, QPointF(1, 0));
    EXPECT_DOUBLE_EQ(label->box().right(), line->pixelLine().x1());
}

// A cursor's label anchored to the left of its line vanished out of the view with the line at its
// left edge (x = 0).
TEST(InfLineLabelTest, ALabelThatWouldLeaveTheViewIsDrawnOnTheOtherSide)
{
    // flipped tells whether the label must be drawn across the line from where its anchors put it.
    struct Case {
        const char* what;
        double angle;
        double value;
        AnchorPair anchors;
        bool flipped;
    };
    const Case cases[] = {
        {"left of a line at the left edge", 90, 0, {QPointF(1, 0), QPointF(1, 0)}, true},
        {"right of a line at the right edge", 90, 10, {QPointF(0, 0), QPointF(0, 0)}, true},
        {"left of a line in the middle", 90, 5, {QPointF(1, 0), QPointF(1, 0)}, false},
        {"below a line at the bottom", 0, 0, {QPointF(0.5, 0), QPointF(0.5, 0)}, true},
        {"above a line at the top", 0, 10, {QPointF(0.5, 1), QPointF(0.5, 1)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPlot shown;
        InfiniteLineOptions options;
        options.angle = c.angle;
        // A line at 90 degrees is vertical and takes its place from x; the horizontal one takes it
        // from y.
        options.pos = c.angle == 90 ? QPointF(c.value, 0) : QPointF(0, c.value);
        options.label = QStringLiteral("x: 10000.00, y: 0.50");
        options.labelOpts.position = 0.5;
        options.labelOpts.anchors = c.anchors;
        auto* line = new InfiniteLine(options);
        shown.plot->addItem(line);
        const InfLineLabel* label = line->label();
        // Brings the view's rectangle into the label's own coordinates, the ones box() uses.
        const QRectF inside = label->mapRectFromItem(shown.view, shown.view->boundingRect());
        EXPECT_TRUE(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(label->box()))
            << label->box().x() << " " << label->box().y() << " in " << inside.x() << " " << inside.y();
        // The anchors themselves stay as they were given.
        EXPECT_EQ(label->anchors(), c.anchors);
        const QLineF pixels = line->pixelLine();
        // Picks the edge that touches the line only after a flip. With anchor x = 1 the right edge
        // normally sits on the line; once flipped, the left edge does.
        const double across = c.angle == 90 ? (c.anchors.first.x() == 1 ? label->box().left() : label->box().right())
                                            : (c.anchors.first.y() == 1 ? label->box().top() : label->box().bottom());
        const double at = c.angle == 90 ? pixels.x1() : pixels.y1();
        // Unflipped, this edge is a whole label width or height away from the line, so half a
        // pixel tells the two cases apart.
        EXPECT_EQ(std::abs(across - at) < 0.5, c.flipped);
    }
}

TEST(TargetItemTest, KeepsItsPixelSizeAtAnyZoom)
{
    ShownPlot shown;
    TargetItemOptions options;
    options.pos = QPointF(5, 5);
    options.size = 12;
    auto* target = new TargetItem(options);
    shown.plot->addItem(target);
    const QRectF before = target->sceneBoundingRect();
    // Shows 2 units across and 1 up instead of 10 each way. A target sized in data units would
    // grow five and ten times; this one must only stay centred on its position.
    shown.plot->setRange(ViewRange{{4, 6}, {4.5, 5.5}});
    const QRectF after = target->sceneBoundingRect();
    EXPECT_DOUBLE_EQ(after.width(), before.width());
    EXPECT_DOUBLE_EQ(after.height(), before.height());
    EXPECT_EQ(after.center(), shown.view->mapViewToScene(QPointF(5, 5)));
    target->setPos(QPointF(4.5, 5));
    EXPECT_EQ(target->sceneBoundingRect().center(), shown.view->mapViewToScene(QPointF(4.5, 5)));
}

// The region starts as 2 to 4, and press and release are x positions. Pressing inside at 3 and
// releasing at 5 shifts both ends by 2; pressing on an edge moves that end alone.
struct RegionCase {
    const char* name;
    double press;
    double release;
    Range expected;
};

TEST(LinearRegionItemTest, DragsOfTheBandAndOfEitherEdge)
{
    const RegionCase cases[] = {
        {"the band", 3, 5, {4, 6}},
        {"the lower edge", 2, 1, {1, 4}},
        {"the upper edge", 4, 7, {2, 7}},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownPlot shown;
        auto* region = new LinearRegionItem();
        // The ends are given in reverse and must come back in order.
        region->setRegion(4, 2);
        EXPECT_EQ(region->getRegion(), (Range{2, 4}));
        shown.plot->addItem(region);
        // The spies are attached after setRegion and addItem, so they count the drag alone.
        QSignalSpy changed(region, &LinearRegionItem::sigRegionChanged);
        QSignalSpy finished(region, &LinearRegionItem::sigRegionChangeFinished);
        shown.mouse.drag(shown.mouse.at({c.press, 5}), shown.mouse.at({c.release, 5}), 6);
        EXPECT_NEAR(region->getRegion().min, c.expected.min, 0.05);
        EXPECT_NEAR(region->getRegion().max, c.expected.max, 0.05);
        // One change for each of the drag's six moves, and one finish on release.
        EXPECT_EQ(changed.count(), 6);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(shown.plot->viewRange().x, (Range{0, 10}));  // the view did not pan
    }
}

TEST(LinearRegionItemTest, FixedRegionSpansTheViewAndLetsTheViewPan)
{
    ShownPlot shown;
    LinearRegionOptions options;
    options.values = {2, 4};
    options.movable = false;
    auto* region = new LinearRegionItem(options);
    shown.plot->addItem(region);
    const QRectF band = region->sceneBoundingRect();
    EXPECT_DOUBLE_EQ(band.height(), shown.view->sceneBoundingRect().height());
    EXPECT_DOUBLE_EQ(band.left(), shown.view->mapViewToScene(QPointF(2, 0)).x());

    // A horizontal region bounds y, so it has to span the view's width where the other spans its
    // height.
    auto* horizontal = new LinearRegionItem(LinearRegionOptions{.values = {1, 3}, .horizontal = true});
    shown.plot->addItem(horizontal);
    EXPECT_DOUBLE_EQ(horizontal->sceneBoundingRect().width(), shown.view->sceneBoundingRect().width());

    // y = 8 is outside the horizontal band of 1 to 3, so the press meets just the fixed region.
    // The drag goes 2 units left, which brings the view's minimum near 2.
    shown.mouse.drag(shown.mouse.at({3, 8}), shown.mouse.at({1, 8}));
    EXPECT_GT(shown.plot->viewRange().x.min, 1);
    EXPECT_EQ(region->getRegion(), (Range{2, 4}));
}

TEST(PlotDataItemTest, SharedSamplesAreDrawnWithoutACopy)
{
    const Samples::Buffer x = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1, 2});
    const Samples::Buffer y = std::make_shared<const std::vector<double>>(std::vector<double>{4, 5, 6});
    PlotItem plot;
    PlotDataItem* first = plot.plot(PlotDataOptions{.x = x, .y = y});
    PlotDataItem* second = plot.plot(PlotDataOptions{.x = x, .y = y});
    // Comparing the buffer pointers, and below the address of the data, proves sharing; equal
    // values alone would not.
    EXPECT_EQ(first->xSamples().buffer(), x);
    EXPECT_EQ(&second->yData(), y.get());
    EXPECT_EQ(first->dataBounds(), (ViewRange{{0, 2}, {4, 6}}));

    // Unequal lengths are cut to the shorter without touching the shared arrays.
    first->setData(x, std::vector<double>{7, 8});
    // Three x values meet two y values, so the curve shows the first two, while the caller's array
    // keeps its three.
    EXPECT_EQ(first->xData(), (std::vector<double>{0, 1}));
    EXPECT_EQ(x->size(), 3U);
    EXPECT_EQ(first->ySamples().size(), 2U);
    // Without x the samples are numbered.
    second->setData(Samples(), y);
    // Two was the length of the other curve's data; this one has three samples, numbered from 0.
    EXPECT_EQ(second->xData(), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(second->ySamples().buffer(), y);
}

TEST(LegendItemTest, EntriesFollowTheCurvesOfThePlot)
{
    PlotItem plot;
    // A negative x offset is counted from the parent's right edge, a positive one from its left.
    auto* legend = new LegendItem(LegendOptions{.offset = QPointF(-10, 10)});
    legend->setParentItem(&plot);
    PlotDataOptions first;
    first.y = {1, 2};
    first.name = QStringLiteral("first");
    PlotDataItem* a = plot.plot(first);  // before the legend slot is filled
    // Has to pick up the curve that is already in the plot as well as those added later.
    plot.setLegend(legend);
    PlotDataOptions second;
    second.y = {3, 4};
    second.name = QStringLiteral("RMS (<spec> > point)");
    PlotDataItem* b = plot.plot(second);
    plot.plot(PlotDataOptions{.y = {5, 6}});  // no name, no entry

    ASSERT_EQ(legend->items().size(), 2);
    EXPECT_EQ(legend->labelOf(a)->text(), "first");
    // The label shows rich text, so the name is escaped; otherwise "<spec>" would be read as a tag
    // and vanish.
    EXPECT_EQ(legend->labelOf(b)->text(), "RMS (&lt;spec&gt; &gt; point)");  // shown as written

    // Removal drops the legend entry and hands the curve back, which is why it is deleted here by
    // hand.
    plot.removeItem(a);
    EXPECT_EQ(legend->items().size(), 1);
    EXPECT_EQ(legend->labelOf(a), nullptr);
    delete a;
    delete b;  // a curve destroyed while listed leaves the legend too
    EXPECT_TRUE(legend->items().isEmpty());
}

TEST(GraphicsWidgetAnchorTest, AnchorsHoldWhenTheParentIsResized)
{
    PlotItem plot;
    plot.resize(400, 300);
    auto* right = new LegendItem(LegendOptions{.offset = QPointF(-10, 10)});
    right->setParentItem(&plot);
    PlotDataOptions curve;
    curve.y = {1, 2};
    curve.name = QStringLiteral("a curve with a long name");
    plot.setLegend(right);
    plot.plot(curve);  // the legend grows and stays on its right edge
    auto* left = new LegendItem(LegendOptions{.offset = QPointF(50, 10)});
    left->setParentItem(&plot);
    left->resize(40, 20);

    auto top_right = [&] { return right->mapToParent(right->rect().topRight()); };
    ASSERT_GT(right->size().width(), 0);
    // The right edge stays 10 pixels inside the parent, 400 - 10 = 390, though the legend grew
    // when the curve was added.
    EXPECT_EQ(top_right(), QPointF(390, 10));
    EXPECT_EQ(left->pos(), QPointF(50, 10));

    plot.resize(800, 600);
    EXPECT_EQ(top_right(), QPointF(790, 10));
    EXPECT_EQ(left->pos(), QPointF(50, 10));

    // Dragged near the left edge, it keeps a fraction of the parent's width.
    left->autoAnchor(QPointF(80, 500));
    EXPECT_EQ(left->pos(), QPointF(80, 500));
    plot.resize(400, 300);
    // Each direction keeps the fraction of the nearer edge. At 800 by 600 the left edge was at 80
    // of 800, a tenth, which gives 40 of 400. The bottom edge was at 500 + 20 = 520 of 600, which
    // gives 260 of 300, so the top is at 240.
    EXPECT_EQ(left->pos(), QPointF(40, 300 * 520.0 / 600 - 20));

    // Anchoring is relative to a parent, so without one it must throw.
    LegendItem orphan;
    EXPECT_THROW(orphan.anchor(QPointF(0, 0), QPointF(0, 0)), Error);
}

TEST(GraphicsLayoutWidgetTest, ClearTakesItemsOutWithoutDestroyingThem)
{
    auto widget = testing::shown(std::make_unique<GraphicsLayoutWidget>());
    auto* first = new PlotItem;
    auto* second = new PlotItem;
    widget->addItem(first, 0, 0);
    widget->addItem(second, 1, 0);
    EXPECT_EQ(first->scene(), widget->scene());
    // Row 0 lies above row 1; the extra pixel lets the two touch.
    EXPECT_LT(first->geometry().bottom(), second->geometry().top() + 1);

    // Clearing detaches the plots but leaves them alive and in the caller's hands. One goes back
    // into the layout, which takes it over again, and the other is deleted at the end.
    widget->clear();
    EXPECT_TRUE(widget->items().isEmpty());
    EXPECT_EQ(first->scene(), nullptr);
    EXPECT_EQ(second->scene(), nullptr);

    widget->addItem(second, 0, 0);
    EXPECT_EQ(second->scene(), widget->scene());
    EXPECT_EQ(widget->items(), QList<QGraphicsWidget*>{second});
    delete first;
}

TEST(LabelItemTest, SetTextKeepsTheOptions)
{
    LabelOptions options;
    options.color = "red";
    options.size = QStringLiteral("14pt");
    options.justify = QStringLiteral("left");
    LabelItem label(QStringLiteral("<b>Level</b>"), options);
    // Measured before the text changes; the wider hint at the end shows that the size follows the
    // new text, while colour and size stay as set.
    const QSizeF small = label.effectiveSizeHint(Qt::PreferredSize);
    label.setText(QStringLiteral("<b>Level</b> and more"));
    EXPECT_EQ(mkColor(label.options().color), QColor(255, 0, 0));
    EXPECT_EQ(label.options().size, "14pt");
    EXPECT_GT(label.effectiveSizeHint(Qt::PreferredSize).width(), small.width());
}

}  // namespace
}  // namespace plotkit
