/*
 * Shows a band between two parallel lines, movable as a whole or by either edge. The two lines
 * hold the region's values, and the band's extent is read from them whenever it is needed. Changes
 * made to both lines together are bracketed by setting_region_, so that listeners get one
 * sigRegionChanged instead of one per line.
 */
#include "plotkit/linear_region_item.h"

#include <QPainter>

#include "plotkit/infinite_line.h"
#include "plotkit/view_box.h"

namespace plotkit {

// The lines are children of this item and share its bounds, pens and movability. Dragging a single
// edge reaches the region through the connected signals.
LinearRegionItem::LinearRegionItem(const LinearRegionOptions& options, QGraphicsItem* parent)
    : GraphicsObject(parent), orientation_(options.horizontal ? Horizontal : Vertical),
      brush_(options.brush), movable_(options.movable), bounds_(options.bounds)
{
    const std::array<double, 2> values{options.values.first, options.values.second};
    for (int i = 0; i < 2; ++i) {
        InfiniteLineOptions line;
        line.angle = orientation_ == Vertical ? 90 : 0;
        line.pos = orientation_ == Vertical ? QPointF(values[i], 0) : QPointF(0, values[i]);
        line.pen = options.pen;
        line.hoverPen = options.hoverPen;
        line.movable = movable_;
        line.bounds = bounds_;
        lines_[i] = new InfiniteLine(line, this);
        connect(lines_[i], &InfiniteLine::sigPositionChanged, this, [this] { line_moved(); });
        connect(lines_[i], &InfiniteLine::sigPositionChangeFinished, this,
                [this] { emit sigRegionChangeFinished(this); });
    }
}

void LinearRegionItem::setRegion(double first, double second)
{
    const Range before = getRegion();
    setting_region_ = true;
    lines_[0]->setValue(first);
    lines_[1]->setValue(second);
    // Must be cleared before line_moved is called, which otherwise returns at once.
    setting_region_ = false;
    if (getRegion() != before)
        line_moved();
}

// The lines may cross while an edge is dragged, so the values are put in order here.
Range LinearRegionItem::getRegion() const
{
    const double a = lines_[0]->value();
    const double b = lines_[1]->value();
    return a <= b ? Range{a, b} : Range{b, a};
}

void LinearRegionItem::setBounds(const std::optional<Range>& bounds)
{
    bounds_ = bounds;
    const Range before = getRegion();
    // New bounds can move both lines; the flag merges this into one signal, as in setRegion.
    setting_region_ = true;
    for (InfiniteLine* line : lines_)
        line->setBounds(bounds);
    setting_region_ = false;
    if (getRegion() != before)
        line_moved();
}

void LinearRegionItem::setMovable(bool movable)
{
    movable_ = movable;
    for (InfiniteLine* line : lines_)
        line->setMovable(movable);
}

void LinearRegionItem::setBrush(const QBrush& brush)
{
    brush_ = brush;
    update();
}

void LinearRegionItem::line_moved()
{
    if (setting_region_)
        return;
    prepareGeometryChange();
    update();
    emit sigRegionChanged(this);
}

// Spans from the lower or left end of the first line to the upper or right end of the second,
// which are opposite corners of the band. Lines at x 50 and 120 in a view 200 high give 70 by 200
// pixels.
QRectF LinearRegionItem::boundingRect() const
{
    const QLineF a = lines_[0]->pixelLine();
    const QLineF b = lines_[1]->pixelLine();
    return QRectF(a.p1(), b.p2()).normalized();
}

void LinearRegionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(boundingRect(), brush_);
}

// Needs a view; mouseDragEvent checks for one before calling.
double LinearRegionItem::pointer_value(const QPointF& scene_pos) const
{
    const QPointF data = getViewBox()->mapSceneToView(scene_pos);
    return orientation_ == Vertical ? data.x() : data.y();
}

void LinearRegionItem::hoverEvent(HoverEvent* event)
{
    if (!event->isExit() && movable_)
        event->acceptDrags(Qt::LeftButton);
}

void LinearRegionItem::mouseDragEvent(MouseDragEvent* event)
{
    if (!movable_ || event->button() != Qt::LeftButton || getViewBox() == nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->isStart()) {
        // Stored in the lines' order, not sorted, so that each line keeps its own edge even when
        // they have crossed.
        drag_start_region_ = {lines_[0]->value(), lines_[1]->value()};
        drag_start_value_ = pointer_value(event->buttonDownScenePos());
    }
    // Measured from the press rather than from the last event, so steps held back by the bounds do
    // not add up to an offset from the pointer.
    double shift = pointer_value(event->scenePos()) - drag_start_value_;
    // With bounds 0 to 10 and a band of 6 to 9, a shift of 3 would reach 12; it is cut to 1 and
    // the band stops at 7 to 10. Clamping each line by itself would squeeze the band instead.
    if (bounds_) {
        // The band keeps its width at the bounds.
        const double lo = std::min(drag_start_region_.first, drag_start_region_.second) + shift;
        const double hi = std::max(drag_start_region_.first, drag_start_region_.second) + shift;
        if (lo < bounds_->min)
            shift += bounds_->min - lo;
        else if (hi > bounds_->max)
            shift -= hi - bounds_->max;
    }
    setRegion(drag_start_region_.first + shift, drag_start_region_.second + shift);
    // Sent after the last setRegion, so slots read the final region.
    if (event->isFinish())
        emit sigRegionChangeFinished(this);
}

}  // namespace plotkit
