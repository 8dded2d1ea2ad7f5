/*
 * Shows a symbol of fixed pixel size at a data point of the enclosing ViewBox and lets a left drag
 * move it. The position stays in data coordinates; pixel_path() turns it into item pixels on
 * demand, and painting, hit testing and bounds all start from that path. Setters that alter the
 * outline or its place announce the geometry change before they store the new value.
 */
#include "plotkit/target_item.h"

#include <QPainter>

#include <algorithm>

#include "plotkit/view_box.h"

namespace plotkit {
namespace {

QPainterPath crosshair()
{
    QPainterPath path;
    path.addEllipse(QRectF(-0.5, -0.5, 1, 1));
    path.moveTo(-0.5, 0);
    path.lineTo(0.5, 0);
    path.moveTo(0, -0.5);
    path.lineTo(0, 0.5);
    return path;
}

// Pixel positions are cut to this distance on either side of the origin, so that a deep zoom
// doesn't hand the scene huge coordinates.
constexpr double pixel_bound = 1e7;

}  // namespace

TargetItem::TargetItem(const TargetItemOptions& options, QGraphicsItem* parent)
    : GraphicsObject(parent), pos_(options.pos), pen_(options.pen), brush_(options.brush),
      symbol_(options.symbol.value_or(crosshair())), size_(options.size), movable_(options.movable)
{
}

void TargetItem::setPos(const QPointF& pos)
{
    // Compared by coordinate because == on QPointF is fuzzy and could swallow a tiny move.
    if (pos.x() == pos_.x() && pos.y() == pos_.y())
        return;
    prepareGeometryChange();
    pos_ = pos;
    update();
    emit sigPositionChanged(this);
}

void TargetItem::setPen(const QPen& pen)
{
    prepareGeometryChange();
    pen_ = pen;
    update();
}

void TargetItem::setBrush(const QBrush& brush)
{
    brush_ = brush;
    update();
}

void TargetItem::setSymbol(const QPainterPath& symbol)
{
    prepareGeometryChange();
    symbol_ = symbol;
    update();
}

void TargetItem::setSize(double size)
{
    prepareGeometryChange();
    size_ = size;
    update();
}

QPainterPath TargetItem::pixel_path() const
{
    const ViewBox* view = getViewBox();
    if (view == nullptr)
        return {};
    QPointF at = mapFromItem(view, view->mapFromView(pos_));
    at = QPointF(std::clamp(at.x(), -pixel_bound, pixel_bound),
                 std::clamp(at.y(), -pixel_bound, pixel_bound));
    // Scaled first, then moved; the other order would multiply the position by the size as well.
    return QTransform::fromTranslate(at.x(), at.y()).map(QTransform::fromScale(size_, size_).map(symbol_));
}

QPainterPath TargetItem::shape() const
{
    QPainterPath hit;
    hit.addRect(pixel_path().boundingRect().adjusted(-2, -2, 2, 2));
    return hit;
}

QRectF TargetItem::boundingRect() const
{
    const double margin = std::max(1.0, pen_.widthF());
    return pixel_path().boundingRect().adjusted(-margin, -margin, margin, margin);
}

void TargetItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen = pen_;
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(brush_);
    painter->drawPath(pixel_path());
}

void TargetItem::hoverEvent(HoverEvent* event)
{
    if (!event->isExit() && movable_)
        event->acceptDrags(Qt::LeftButton);
}

void TargetItem::mouseDragEvent(MouseDragEvent* event)
{
    ViewBox* view = getViewBox();
    if (!movable_ || event->button() != Qt::LeftButton || view == nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    // Taken once per drag, so the target doesn't jump to the pointer: grabbed at 5.2 with pos_ at
    // 5, the offset is -0.2 and a pointer at 8 gives 7.8.
    if (event->isStart())
        drag_offset_ = pos_ - view->mapSceneToView(event->buttonDownScenePos());
    setPos(drag_offset_ + view->mapSceneToView(event->scenePos()));
    if (event->isFinish())
        emit sigPositionChangeFinished(this);
}

}  // namespace plotkit
