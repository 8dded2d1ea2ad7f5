/*
 * Draws a vertical or horizontal line across a view at a data value, with optional markers and a
 * text label, and lets the user drag it. The position is kept in data coordinates; pixelLine turns
 * it into pixels from the view's current transform, and the hit area, painting and label placement
 * all start from that result. Position changes go through setPos, which clamps to the bounds,
 * moves the label and then emits the signal. Since the geometry is computed on demand, a change to
 * what it depends on has to be announced with prepareGeometryChange first.
 */
#include "plotkit/infinite_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include "plotkit/view_box.h"

namespace plotkit {
namespace {

constexpr double hit_margin = 3;     // pixels on each side of the line that still hit it
constexpr double label_padding = 3;  // pixels around a label's text
constexpr double pixel_bound = 1e7;

// Limits a pixel coordinate, so that a line far outside a deeply zoomed view does not hand huge
// numbers to the scene and the painter.
double bounded(double value)
{
    return std::clamp(value, -pixel_bound, pixel_bound);
}

// The first anchor of a vertical line puts the label's left edge on the line, so the label lies to
// the right; the second puts its right edge there. For a horizontal line the first puts the bottom
// edge on the line, so the label lies above, and the second puts it below.
AnchorPair default_anchors(bool vertical)
{
    if (vertical)
        return {QPointF(0, 0.5), QPointF(1, 0.5)};
    return {QPointF(0.5, 1), QPointF(0.5, 0)};
}

// Used both for measuring in boxSize and for painting; the two must agree or the text no longer
// fits its box.
QFont label_font()
{
    QFont font;
    font.setPointSizeF(9);
    return font;
}

}  // namespace

// Reads the line's orientation and pixel position at once, so the line must have set its own
// fields before it creates the label.
InfLineLabel::InfLineLabel(InfiniteLine* line, const QString& text, const InfLineLabelOptions& options)
    : GraphicsObject(line), line_(line), text_(text), position_(options.position),
      color_(options.color.isNone() ? config_options().foreground : options.color.color()),
      fill_(options.fill), border_(options.border),
      anchors_(options.anchors.value_or(default_anchors(line->isVertical())))
{
    measure_text();
    updatePosition();
}

void InfLineLabel::setText(const QString& text)
{
    text_ = text;
    measure_text();
    updatePosition();
}

void InfLineLabel::setAnchors(const AnchorPair& anchors)
{
    anchors_ = anchors;
    updatePosition();
}

void InfLineLabel::setPosition(double position)
{
    position_ = position;
    updatePosition();
}

void InfLineLabel::setColor(const ColorSpec& color)
{
    color_ = color.isNone() ? config_options().foreground : color.color();
    update();
}

void InfLineLabel::setFill(const QBrush& fill)
{
    fill_ = fill;
    update();
}

void InfLineLabel::setBorder(const QPen& border)
{
    border_ = border;
    update();
}

// The huge layout rectangle leaves the text room to keep its natural width. Padding counts on both
// sides: text of 40 by 12 pixels gives a box of 46 by 18.
QSizeF InfLineLabel::boxSize(const QString& text)
{
    const QFontMetricsF metrics(label_font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
    return bounds.size() + QSizeF(2 * label_padding, 2 * label_padding);
}

void InfLineLabel::measure_text()
{
    text_size_ = boxSize(text_);
}

void InfLineLabel::updatePosition()
{
    // Has to come before box_ changes, because boundingRect is derived from box_.
    prepareGeometryChange();
    const ViewBox* view = getViewBox();
    const QLineF line = line_->pixelLine();
    // Without a view, or when both ends of the line coincide, the box becomes empty and paint
    // draws nothing.
    if (view == nullptr || line.isNull()) {
        box_ = QRectF();
        return;
    }
    const ViewRange range = view->viewRange();
    const double centre = line_->isVertical() ? (range.x.min + range.x.max) / 2
                                              : (range.y.min + range.y.max) / 2;
    // With a view from 0 to 10 the centre is 5: a line at 3 takes the first anchor, a line at 5 or
    // 8 the second.
    const QPointF anchor = centre > line_->value() ? anchors_.first : anchors_.second;
    const QSizeF size = text_size_;
    // The box is shifted so that its anchor point falls on this point. With the point at (100,
    // 50), a box of 46 by 18 and anchor (0, 0.5), the top left corner is (100, 41).
    const QPointF at = line.pointAt(position_);
    const auto placed = [&](const QPointF& a) {
        return QRectF(at - QPointF(a.x() * size.width(), a.y() * size.height()), size);
    };
    box_ = placed(anchor);
    // A label that would stick out of the view across its line goes to the line's other side,
    // where that keeps more of it inside.
    const QRectF inside(line_->mapFromItem(view, QPointF(0, 0)), view->size());
    // Only the component across the line is flipped, so the label keeps its place along the line:
    // (0, 0.5) becomes (1, 0.5) for a vertical line.
    const QPointF mirrored = line_->isVertical() ? QPointF(1 - anchor.x(), anchor.y())
                                                 : QPointF(anchor.x(), 1 - anchor.y());
    const QRectF other = placed(mirrored);
    // Measures only the extent across the line; a box wholly outside the view counts as 0.
    const auto shown = [&](const QRectF& box) {
        const QRectF part = box.intersected(inside);
        return line_->isVertical() ? part.width() : part.height();
    };
    // On a tie the side chosen by the view's centre stays.
    if (shown(other) > shown(box_))
        box_ = other;
    update();
}

QRectF InfLineLabel::boundingRect() const
{
    return box_.adjusted(-1, -1, 1, 1);
}

void InfLineLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (box_.isEmpty())
        return;
    painter->setPen(border_);
    painter->setBrush(fill_);
    painter->drawRect(box_);
    painter->setPen(color_);
    painter->setFont(label_font());
    painter->drawText(box_.adjusted(label_padding, label_padding, -label_padding, -label_padding),
                      Qt::AlignLeft | Qt::AlignVCenter, text_);
}

// Angles such as 90, -90 and 270 make the line vertical; other angles are handled as horizontal.
// The starting position is clamped here directly, without a signal.
InfiniteLine::InfiniteLine(const InfiniteLineOptions& options, QGraphicsItem* parent)
    : GraphicsObject(parent), pos_(options.pos.value_or(QPointF(0, 0))), angle_(options.angle),
      vertical_(std::fmod(std::abs(options.angle), 180.0) == 90.0),
      pen_(options.pen.value_or(mkPen(config_options().foreground))), movable_(options.movable),
      bounds_(options.bounds), span_(options.span), markers_(options.markers), name_(options.name)
{
    if (options.hoverPen) {
        hover_pen_ = *options.hoverPen;
    } else {
        // The default hover pen is one pixel wider than the pen, counting thin pens as 1: width 0
        // or 1 gives 2, width 3 gives 4.
        hover_pen_ = pen_;
        hover_pen_.setWidthF(std::max(1.0, pen_.widthF()) + 1);
    }
    current_pen_ = pen_;
    if (vertical_)
        pos_.setX(clamped(pos_.x()));
    else
        pos_.setY(clamped(pos_.y()));
    // Comes last, since the label's constructor already calls isVertical, value and pixelLine on
    // this line.
    if (options.label)
        label_ = new InfLineLabel(this, *options.label, options.labelOpts);
}

// Accepts bounds in either order, because std::clamp requires its lower limit not to exceed the
// upper one. With bounds of 10 and 0, a value of 12 becomes 10.
double InfiniteLine::clamped(double value) const
{
    if (!bounds_)
        return value;
    return std::clamp(value, std::min(bounds_->min, bounds_->max), std::max(bounds_->min, bounds_->max));
}

// Clamps only the coordinate that counts for the orientation and stores the other as given. A
// change of that other coordinate alone still emits the signal.
void InfiniteLine::setPos(const QPointF& pos)
{
    QPointF next = pos;
    if (vertical_)
        next.setX(clamped(pos.x()));
    else
        next.setY(clamped(pos.y()));
    // Compares the components exactly, since the == of QPointF is approximate and could swallow
    // small moves in data units. Returning here also means that setting the same position again
    // emits nothing.
    if (next.x() == pos_.x() && next.y() == pos_.y())
        return;
    prepareGeometryChange();
    pos_ = next;
    // The label moves before the signal, so slots already find it in its new place.
    if (label_ != nullptr)
        label_->updatePosition();
    update();
    emit sigPositionChanged(this);
}

void InfiniteLine::setValue(double value)
{
    setPos(vertical_ ? QPointF(value, pos_.y()) : QPointF(pos_.x(), value));
}

double InfiniteLine::value() const
{
    return vertical_ ? pos_.x() : pos_.y();
}

// Setting the current value again pulls it into the new bounds: 8 with bounds 0 to 5 becomes 5 and
// emits sigPositionChanged, while a value already inside emits nothing.
void InfiniteLine::setBounds(const std::optional<Range>& bounds)
{
    bounds_ = bounds;
    setValue(value());
}

// While the mouse hovers the new pen is only stored; it comes into use when setMouseHover ends the
// hover state.
void InfiniteLine::setPen(const QPen& pen)
{
    pen_ = pen;
    if (!mouse_hovering_)
        setCurrentPen(pen);
}

void InfiniteLine::setHoverPen(const QPen& pen)
{
    hover_pen_ = pen;
    if (mouse_hovering_)
        setCurrentPen(pen);
}

void InfiniteLine::setCurrentPen(const QPen& pen)
{
    // The pen's width enters shape and thereby boundingRect, so a new pen can change the geometry.
    prepareGeometryChange();
    current_pen_ = pen;
    update();
}

void InfiniteLine::setMouseHover(bool hover)
{
    if (hover == mouse_hovering_)
        return;
    mouse_hovering_ = hover;
    setCurrentPen(hover ? hover_pen_ : pen_);
}

void InfiniteLine::addMarker(const QString& style, double position, double size)
{
    // Markers are part of shape and can reach beyond the line's own hit area.
    prepareGeometryChange();
    markers_.push_back({style, position, size});
    update();
}

void InfiniteLine::clearMarkers()
{
    prepareGeometryChange();
    markers_.clear();
    update();
}

// Returns a null line without a view. Pixel y grows downwards, so the span is turned round for a
// vertical line: in a view 200 pixels high, a span of 0.25 to 0.75 runs from y 150 up to y 50.
QLineF InfiniteLine::pixelLine() const
{
    const ViewBox* view = getViewBox();
    if (view == nullptr)
        return {};
    const ViewTransform t = view->viewTransform();
    const QSizeF size = view->size();
    // The view's top left corner in this item's coordinates; the transform's results are added to
    // it.
    const QPointF origin = mapFromItem(view, QPointF(0, 0));
    if (vertical_) {
        const double x = bounded(t.mapX(pos_.x()));
        return QLineF(origin + QPointF(x, size.height() * (1 - span_.first)),
                      origin + QPointF(x, size.height() * (1 - span_.second)));
    }
    const double y = bounded(t.mapY(pos_.y()));
    return QLineF(origin + QPointF(size.width() * span_.first, y),
                  origin + QPointF(size.width() * span_.second, y));
}

// Builds the marker from a unit vector along the line and one across it. An unknown style gives an
// empty path.
QPainterPath InfiniteLine::marker_path(const LineMarker& marker, const QLineF& line) const
{
    QPainterPath path;
    // A line without length has no direction, and the division below would be by zero.
    if (line.length() <= 0)
        return path;
    const QPointF along = (line.p2() - line.p1()) / line.length();
    const QPointF across(-along.y(), along.x());
    const QPointF at = line.pointAt(marker.position);
    // Shifting back by the marker's size times its position keeps it within the line's ends. With
    // a line of 200 and a size of 10, position 0.5 covers 95 to 105 and position 1 covers 190 to
    // 200.
    const QPointF base = at - along * marker.size * marker.position;
    const QPointF tip = base + along * marker.size;
    const QPointF half = across * marker.size / 2;
    if (marker.style == QLatin1String("|>")) {
        path.addPolygon(QPolygonF({base + half, base - half, tip}));
        path.closeSubpath();
    } else if (marker.style == QLatin1String("<|")) {
        path.addPolygon(QPolygonF({tip + half, tip - half, base}));
        path.closeSubpath();
    } else if (marker.style == QLatin1String("o")) {
        path.addEllipse((base + tip) / 2, marker.size / 2, marker.size / 2);
    }
    return path;
}

QPainterPath InfiniteLine::shape() const
{
    QPainterPath path;
    if (getViewBox() == nullptr)
        return path;
    const QLineF line = pixelLine();
    // A pen of width 1 gives 3.5 pixels on each side of the line, a pen of width 4 gives 5.
    const double half = std::max(1.0, current_pen_.widthF()) / 2 + hit_margin;
    // A vertical line runs from bottom to top, so its rectangle has a negative height until it is
    // normalized.
    const QRectF ends = QRectF(line.p1(), line.p2()).normalized();
    path.addRect(vertical_ ? ends.adjusted(-half, 0, half, 0) : ends.adjusted(0, -half, 0, half));
    for (const LineMarker& marker : markers_)
        path.addPath(marker_path(marker, line));
    return path;
}

QRectF InfiniteLine::boundingRect() const
{
    return shape().boundingRect().adjusted(-1, -1, 1, 1);
}

void InfiniteLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QLineF line = pixelLine();
    if (line.length() <= 0)
        return;
    QPen pen = current_pen_;
    // A cosmetic pen keeps its width in pixels whatever transform the painter has.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(line);
    painter->setBrush(pen.brush());
    for (const LineMarker& marker : markers_)
        painter->drawPath(marker_path(marker, line));
}

// The line's pixel place depends on the view's transform even when its data position stays the
// same.
void InfiniteLine::viewTransformChanged()
{
    prepareGeometryChange();
    update();
}

void InfiniteLine::hoverEvent(HoverEvent* event)
{
    // Drags are claimed only for a movable line that the pointer has not left, and the answer
    // decides whether the hover pen shows.
    setMouseHover(!event->isExit() && movable_ && event->acceptDrags(Qt::LeftButton));
}

void InfiniteLine::mouseDragEvent(MouseDragEvent* event)
{
    ViewBox* view = getViewBox();
    if (!movable_ || event->button() != Qt::LeftButton || view == nullptr) {
        event->ignore();
        return;
    }
    if (event->isStart()) {
        // The offset is taken once, at the press. A line at 5 pressed at 5.2 gets -0.2, so a
        // pointer at 7.2 puts it at 7. Later steps do not build on the line's current position, so
        // snapping by a slot does not add up.
        drag_offset_ = pos_ - view->mapSceneToView(event->buttonDownScenePos());
        dragging_ = true;
    }
    // Ignores the rest of a drag whose start was not taken here.
    if (!dragging_) {
        event->ignore();
        return;
    }
    event->accept();
    // When the position changes, sigPositionChanged comes before sigDragged. The latter is emitted
    // at each step, even when the bounds hold the line still.
    setPos(drag_offset_ + view->mapSceneToView(event->scenePos()));
    emit sigDragged(this);
    if (event->isFinish()) {
        dragging_ = false;
        emit sigPositionChangeFinished(this);
    }
}

// Reports clicks of any button, on fixed lines too, and leaves the event's accepted state alone.
void InfiniteLine::mouseClickEvent(MouseClickEvent* event)
{
    emit sigClicked(this, event);
}

}  // namespace plotkit
