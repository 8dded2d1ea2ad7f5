/*
 * Keeps a visible data range per axis, maps data to pixels with it and hosts the items drawn
 * there. Range requests from code, mouse, automatic ranging, limits and links all pass through
 * apply_ranges(), which pads, clamps and stores them, and notifies items and listeners if a range
 * changed. While automatic ranging is on for an axis, its range is worked out anew whenever an
 * item is added, removed or reports new bounds. In the two-element arrays, index 0 stands for x
 * and index 1 for y.
 */
#include "plotkit/view_box.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneResizeEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

#include <cmath>

#include "plotkit/axis_item.h"
#include "plotkit/plotkit.h"

namespace plotkit {
namespace {

// Parent of the items drawn in a view; it draws nothing itself.
class ChildGroup : public QGraphicsItem {
public:
    // With this flag Qt skips painting the group, which fits its empty bounding rectangle; the
    // children still draw themselves.
    explicit ChildGroup(QGraphicsItem* parent) : QGraphicsItem(parent)
    {
        setFlag(QGraphicsItem::ItemHasNoContents);
    }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

bool finite(const Range& range)
{
    return std::isfinite(range.min) && std::isfinite(range.max);
}

// The range the mapping uses: a zero span is drawn as one unit around its value.
Range drawn_range(const Range& range)
{
    if (range.max > range.min && finite(range))
        return range;
    // Reversed and non-finite ranges end up here too: 5 to 3 is drawn as 4.5 to 5.5, and a
    // non-finite minimum centres on 0. The span is therefore positive when viewTransform() divides
    // by it.
    const double centre = std::isfinite(range.min) ? range.min : 0.0;
    return {centre - 0.5, centre + 0.5};
}

Range sorted(double a, double b)
{
    return a <= b ? Range{a, b} : Range{b, a};
}

// Tells each GraphicsObject at or below the item that the mapping changed. Plain Qt items get no
// call, but their children are still visited.
void notify_subtree(QGraphicsItem* item)
{
    if (auto* object = dynamic_cast<GraphicsObject*>(item))
        object->viewTransformChanged();
    const QList<QGraphicsItem*> children = item->childItems();
    for (QGraphicsItem* child : children)
        notify_subtree(child);
}

}  // namespace

ViewBox::ViewBox(QGraphicsItem* parent)
    : GraphicsWidget(parent), child_group_(new ChildGroup(this)),
      rubber_band_(new QGraphicsRectItem(this))
{
    // Items may reach far beyond the visible range; clipping keeps them inside the view's area.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(10, 10);
    rubber_band_->setPen(mkPen(QColor(255, 255, 100), 1));
    rubber_band_->setBrush(mkBrush(QColor(255, 255, 0, 100)));
    // Far above usual item depths, so that the zoom rectangle is drawn over the data.
    rubber_band_->setZValue(1e9);
    rubber_band_->hide();
}

ViewBox::~ViewBox()
{
    // Cuts the links made by this view while its members still exist; Qt itself would do so only
    // in the QObject destructor, after they are gone.
    for (auto& connections : link_connections_) {
        for (auto& connection : connections)
            disconnect(connection);
    }
}

void ViewBox::addItem(QGraphicsItem* item, bool ignoreBounds)
{
    if (item == nullptr || added_.contains(item))
        return;
    item->setParentItem(child_group_);
    added_.append(item);
    if (ignoreBounds)
        ignore_bounds_.insert(item);
    // Needed even if the automatic range then stays the same, as apply_ranges() notifies items
    // only on a change and the new item hasn't heard of this mapping yet.
    notify_subtree(item);
    update_auto_range();
}

void ViewBox::removeItem(QGraphicsItem* item)
{
    if (!added_.removeOne(item))
        return;
    ignore_bounds_.remove(item);
    // The parent is cleared only if it is still the group, so an item that has since been moved
    // under another parent isn't detached here. Leaving the scene afterwards is what gives
    // ownership to the caller.
    if (item->parentItem() == child_group_)
        item->setParentItem(nullptr);
    if (item->scene() != nullptr)
        item->scene()->removeItem(item);
    update_auto_range();
}

void ViewBox::itemBoundsChanged()
{
    update_auto_range();
}

void ViewBox::setRange(const ViewRange& range, std::optional<double> padding)
{
    apply_ranges({range.x, range.y}, padding, true);
}

void ViewBox::setRange(const QRectF& rect, std::optional<double> padding)
{
    apply_ranges({sorted(rect.left(), rect.right()), sorted(rect.top(), rect.bottom())}, padding,
                 true);
}

void ViewBox::setXRange(double min, double max, std::optional<double> padding)
{
    apply_ranges({sorted(min, max), std::nullopt}, padding, true);
}

void ViewBox::setYRange(double min, double max, std::optional<double> padding)
{
    apply_ranges({std::nullopt, sorted(min, max)}, padding, true);
}

QRectF ViewBox::viewRect() const
{
    return QRectF(range_[0].min, range_[1].min, range_[0].span(), range_[1].span());
}

void ViewBox::setLimits(const Limits& limits)
{
    limits_ = limits;
    // Passes the current ranges through the new limits without padding; false leaves the automatic
    // range switched as it was.
    apply_ranges({range_[0], range_[1]}, 0.0, false);
}

void ViewBox::enableAutoRange(bool enable)
{
    auto_range_ = {enable, enable};
    update_auto_range();
}

void ViewBox::autoRange(std::optional<double> padding)
{
    // A one-time fit: it goes through apply_ranges() as a user range and so switches automatic
    // ranging off on both axes. Without any bounds nothing changes.
    const std::optional<ViewRange> bounds = children_bounds();
    if (!bounds)
        return;
    apply_ranges({bounds->x, bounds->y}, padding, true);
}

void ViewBox::setMouseEnabled(bool x, bool y)
{
    mouse_enabled_ = {x, y};
}

void ViewBox::translateBy(double dx, double dy)
{
    std::array<std::optional<Range>, 2> requested;
    // An axis with no movement isn't requested at all, so its automatic range stays on.
    if (dx != 0)
        requested[0] = Range{range_[0].min + dx, range_[0].max + dx};
    if (dy != 0)
        requested[1] = Range{range_[1].min + dy, range_[1].max + dy};
    apply_ranges(requested, 0.0, true);
}

void ViewBox::scaleBy(double sx, double sy, const QPointF& center)
{
    std::array<std::optional<Range>, 2> requested;
    const std::array<double, 2> factors{sx, sy};
    const std::array<double, 2> centres{center.x(), center.y()};
    for (int axis = 0; axis < 2; ++axis) {
        // The negated comparison also turns away NaN, along with zero and negative factors, which
        // would collapse or flip the range.
        if (factors[axis] == 1 || !(factors[axis] > 0))
            continue;
        const Range& r = range_[axis];
        const double c = centres[axis];
        // Keeps the centre at the same relative place: 0 to 10 scaled by 0.5 around 2 gives 1 to
        // 6. A factor below 1 zooms in.
        requested[axis] = Range{c + (r.min - c) * factors[axis], c + (r.max - c) * factors[axis]};
    }
    apply_ranges(requested, 0.0, true);
}

// Widens to the minimum span first, then fits the result to the bounds, so that the bounds have
// the last word.
Range ViewBox::clamp(int axis, Range range) const
{
    const std::optional<double> lo = axis == 0 ? limits_.xMin : limits_.yMin;
    const std::optional<double> hi = axis == 0 ? limits_.xMax : limits_.yMax;
    const std::optional<double> min_span = axis == 0 ? limits_.minXRange : limits_.minYRange;
    if (min_span && range.span() < *min_span) {
        const double centre = (range.min + range.max) / 2;
        range = {centre - *min_span / 2, centre + *min_span / 2};
    }
    if (lo && hi && *hi >= *lo && range.span() > *hi - *lo)
        return {*lo, *hi};
    // From here the range is shifted with its span kept: within 0 to 10, -2 to 3 becomes 0 to 5,
    // and 8 to 12 becomes 6 to 10.
    if (lo && range.min < *lo)
        range = {*lo, range.max + (*lo - range.min)};
    if (hi && range.max > *hi)
        range = {range.min - (range.max - *hi), *hi};
    return range;
}

void ViewBox::apply_ranges(std::array<std::optional<Range>, 2> requested,
                           std::optional<double> padding, bool user_range)
{
    const double pad = padding.value_or(default_padding_);
    std::array<bool, 2> changed{false, false};
    for (int axis = 0; axis < 2; ++axis) {
        // An axis without a request, or with an infinite or NaN end, is left alone, including its
        // automatic flag.
        if (!requested[axis] || !finite(*requested[axis]))
            continue;
        Range range = *requested[axis];
        const double span = range.span();
        // Padding comes before the limits, so it can't push the view past them: 0 to 10 with
        // padding 0.02 gives -0.2 to 10.2, which an xMin of 0 alone shifts to 0 to 10.4.
        range = {range.min - pad * span, range.max + pad * span};
        range = clamp(axis, range);
        // Happens even if the range turns out equal: asking for the current range still ends
        // automatic ranging on this axis.
        if (user_range)
            auto_range_[axis] = false;
        if (range != range_[axis]) {
            range_[axis] = range;
            changed[axis] = true;
        }
    }
    if (!changed[0] && !changed[1])
        return;
    // Both axes are stored by now, so whoever is notified reads the complete new range.
    notify_view_changed();
    if (changed[0])
        emit sigXRangeChanged(this, range_[0]);
    if (changed[1])
        emit sigYRangeChanged(this, range_[1]);
    emit sigRangeChanged(this, viewRange());
}

std::optional<ViewRange> ViewBox::children_bounds() const
{
    std::optional<ViewRange> bounds;
    for (QGraphicsItem* item : added_) {
        // Visibility is asked relative to the group, so hiding the whole view doesn't drop its
        // items from the bounds.
        if (ignore_bounds_.contains(item) || !item->isVisibleTo(child_group_))
            continue;
        auto* object = dynamic_cast<GraphicsObject*>(item);
        const std::optional<ViewRange> item_bounds =
            object != nullptr ? object->dataBounds() : std::nullopt;
        if (!item_bounds)
            continue;
        if (!bounds) {
            bounds = item_bounds;
            continue;
        }
        bounds->x = {std::min(bounds->x.min, item_bounds->x.min),
                     std::max(bounds->x.max, item_bounds->x.max)};
        bounds->y = {std::min(bounds->y.min, item_bounds->y.min),
                     std::max(bounds->y.max, item_bounds->y.max)};
    }
    return bounds;
}

void ViewBox::update_auto_range()
{
    if (!auto_range_[0] && !auto_range_[1])
        return;
    const std::optional<ViewRange> bounds = children_bounds();
    if (!bounds)
        return;
    std::array<std::optional<Range>, 2> requested;
    const std::array<Range, 2> ranges{bounds->x, bounds->y};
    for (int axis = 0; axis < 2; ++axis) {
        if (!auto_range_[axis])
            continue;
        Range range = ranges[axis];
        // A single value gets a span of one first, because padding is a share of the span: 3 to 3
        // becomes 2.5 to 3.5, then 2.48 to 3.52 with padding 0.02.
        if (!(range.span() > 0))
            range = {range.min - 0.5, range.max + 0.5};
        const double pad = default_padding_ * range.span();
        requested[axis] = Range{range.min - pad, range.max + pad};
    }
    // The padding is already included, hence 0; false keeps automatic ranging on for the next
    // change.
    apply_ranges(requested, 0.0, false);
}

void ViewBox::notify_view_changed()
{
    notify_subtree(child_group_);
    update();
    emit sigTransformChanged(this);
}

void ViewBox::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    GraphicsWidget::resizeEvent(event);
    // The scale depends on the size in pixels, so a resize changes the mapping although the ranges
    // stay.
    notify_view_changed();
}

ViewTransform ViewBox::viewTransform() const
{
    const Range x = drawn_range(range_[0]);
    const Range y = drawn_range(range_[1]);
    const QSizeF pixels = size();
    // The largest y lies at pixel 0: with y from 0 to 4 on 100 pixels the scale is 25, and y = 3
    // lands at pixel 25.
    return ViewTransform{x.min, pixels.width() / x.span(), y.max, pixels.height() / y.span()};
}

QPointF ViewBox::mapFromView(const QPointF& point) const
{
    return viewTransform().map(point.x(), point.y());
}

QPointF ViewBox::mapToView(const QPointF& point) const
{
    const ViewTransform t = viewTransform();
    return {t.unmapX(point.x()), t.unmapY(point.y())};
}

QPointF ViewBox::mapViewToScene(const QPointF& point) const
{
    return mapToScene(mapFromView(point));
}

QPolygonF ViewBox::mapViewToScene(const QRectF& rect) const
{
    QPolygonF corners;
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                                  rect.bottomLeft()})
        corners << mapViewToScene(corner);
    return corners;
}

QPointF ViewBox::mapSceneToView(const QPointF& point) const
{
    return mapToView(mapFromScene(point));
}

void ViewBox::registerAxis(AxisItem* axis)
{
    if (!axes_.contains(axis))
        axes_.append(axis);
    update();
}

void ViewBox::unregisterAxis(AxisItem* axis)
{
    axes_.removeAll(axis);
    update();
}

// Drops the old link of this axis, then connects both directions and takes the other view's range.
// Linking a view to itself counts as no link.
void ViewBox::set_link(int axis, ViewBox* view)
{
    for (auto& connection : link_connections_[axis])
        disconnect(connection);
    link_connections_[axis] = {};
    linked_[axis] = view == this ? nullptr : view;
    if (linked_[axis].isNull())
        return;
    const auto signal = axis == 0 ? &ViewBox::sigXRangeChanged : &ViewBox::sigYRangeChanged;
    link_connections_[axis][0] = connect(view, signal, this, [this, axis](ViewBox* source, Range) {
        linked_view_changed(axis, source);
    });
    link_connections_[axis][1] = connect(this, signal, view, [view, axis](ViewBox* source, Range) {
        view->linked_view_changed(axis, source);
    });
    linked_view_changed(axis, view);
}

void ViewBox::linked_view_changed(int axis, ViewBox* source)
{
    // The flag stops the echo: taking over a range emits this view's own signal, which makes the
    // other view answer while this one is still applying.
    if (applying_link_[axis] || source == this)
        return;
    applying_link_[axis] = true;
    std::array<std::optional<Range>, 2> requested;
    requested[axis] = source->range_[axis];
    apply_ranges(requested, 0.0, true);
    applying_link_[axis] = false;
}

void ViewBox::mouseDragEvent(MouseDragEvent* event)
{
    if (event->button() != Qt::LeftButton || (!mouse_enabled_[0] && !mouse_enabled_[1])) {
        event->ignore();
        return;
    }
    event->accept();
    const ViewTransform t = viewTransform();
    if (mouse_mode_ == RectMode) {
        const QRectF band = QRectF(event->buttonDownPos(), event->pos()).normalized();
        if (!event->isFinish()) {
            rubber_band_->setRect(band);
            rubber_band_->show();
            return;
        }
        rubber_band_->hide();
        std::array<std::optional<Range>, 2> requested;
        // A side shorter than 2 pixels leaves its axis unchanged, so a flat band zooms in x only
        // and a mere click zooms nothing.
        if (mouse_enabled_[0] && band.width() >= 2)
            requested[0] = sorted(t.unmapX(band.left()), t.unmapX(band.right()));
        if (mouse_enabled_[1] && band.height() >= 2)
            requested[1] = sorted(t.unmapY(band.top()), t.unmapY(band.bottom()));
        apply_ranges(requested, 0.0, true);
        return;
    }
    const QPointF moved = event->pos() - event->lastPos();
    // Moves the range against the pointer so that the data follows it: at 20 pixels per unit, 40
    // pixels to the right give dx = -2. Only the step since the last event counts, as the range
    // has already taken the earlier ones.
    const double dx = mouse_enabled_[0] ? t.unmapX(0) - t.unmapX(moved.x()) : 0;
    const double dy = mouse_enabled_[1] ? t.unmapY(0) - t.unmapY(moved.y()) : 0;
    translateBy(dx, dy);
}

void ViewBox::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if ((!mouse_enabled_[0] && !mouse_enabled_[1]) || event->orientation() != Qt::Vertical) {
        event->ignore();
        return;
    }
    event->accept();
    // Proportional to the turn: many small steps zoom as far as one notch of the same angle.
    const double factor = std::pow(0.999, event->delta());
    // A switched-off axis gets factor 1, which scaleBy() skips, so its automatic range survives
    // the wheel.
    scaleBy(mouse_enabled_[0] ? factor : 1, mouse_enabled_[1] ? factor : 1, mapToView(event->pos()));
}

void ViewBox::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const ViewTransform t = viewTransform();
    const QRectF area = rect();
    for (const QPointer<AxisItem>& axis : axes_) {
        // The list holds guarded pointers, so an axis deleted without unregistering reads as null
        // here.
        if (axis.isNull() || !(axis->grid() > 0))
            continue;
        QColor color = config_options().foreground;
        color.setAlphaF(std::min(1.0, axis->grid()));
        painter->setPen(mkPen(color, 1));
        const bool vertical_lines = axis->isHorizontal();
        for (double value : axis->currentTicks().values) {
            if (vertical_lines) {
                const double px = t.mapX(value);
                painter->drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
            } else {
                const double py = t.mapY(value);
                painter->drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
            }
        }
    }
}

}  // namespace plotkit
