/*
 * Keeps a graphics widget at a fixed relation to its parent: a fractional point of the widget sits
 * on a fractional point of the parent, plus an offset in the parent's units. The public methods
 * all end in anchor(), which stores the relation and watches the parent; apply() recomputes the
 * position whenever the parent's geometry or the widget's size changes.
 */
#include "plotkit/graphics_widget_anchor.h"

#include <QCoreApplication>
#include <QGraphicsWidget>

#include <cmath>

#include "plotkit/plotkit.h"

namespace plotkit {
namespace {

QRectF parent_rect(const QGraphicsItem* parent)
{
    if (const auto* widget = dynamic_cast<const QGraphicsWidget*>(parent))
        return widget->rect();
    return parent->boundingRect();
}

}  // namespace

GraphicsWidgetAnchor::GraphicsWidgetAnchor(QGraphicsWidget* widget) : widget_(widget)
{
    // The signal also fires for plain moves, so the size is compared and a move alone does not
    // pull the widget back. The lambda holds this object, hence the disconnects in the destructor.
    own_connection_ = QObject::connect(widget, &QGraphicsWidget::geometryChanged, widget, [this] {
        if (widget_->size() != last_size_)
            apply();
    });
}

GraphicsWidgetAnchor::~GraphicsWidgetAnchor()
{
    QObject::disconnect(parent_connection_);
    QObject::disconnect(own_connection_);
}

void GraphicsWidgetAnchor::anchor(const QPointF& itemPos, const QPointF& parentPos, const QPointF& offset)
{
    if (widget_->parentItem() == nullptr)
        throw Error(QCoreApplication::translate("Program", "A graphics widget without a parent cannot be anchored"));
    anchor_ = Anchor{itemPos, parentPos, offset};
    watch_parent();
    apply();
}

void GraphicsWidgetAnchor::anchorByOffset(const QPointF& offset)
{
    // The sign picks the corner: (-10, 5) gives the fraction (1, 0), the top right corner, 10 in
    // from the right and 5 down. Zero counts as right or bottom.
    const QPointF fraction(offset.x() <= 0 ? 1 : 0, offset.y() <= 0 ? 1 : 0);
    anchor(fraction, fraction, offset);
}

void GraphicsWidgetAnchor::autoAnchor(const QPointF& pos)
{
    const QGraphicsItem* parent = widget_->parentItem();
    if (parent == nullptr)
        throw Error(QCoreApplication::translate("Program", "A graphics widget without a parent cannot be anchored"));
    // Works out where the widget would lie at pos without moving it.
    const QRectF own = widget_->mapRectToParent(widget_->boundingRect());
    const QRectF placed = own.translated(pos - widget_->pos());
    const QRectF area = parent_rect(parent);
    // The nearer edge is anchored, the right or bottom one on a tie. A widget 50 wide placed at x
    // 140 in a parent 200 wide is 10 from the right, so its right edge is tied to 190 / 200 =
    // 0.95; in a parent 400 wide that edge lies at 380.
    const bool left = std::abs(placed.left() - area.left()) < std::abs(placed.right() - area.right());
    const bool top = std::abs(placed.top() - area.top()) < std::abs(placed.bottom() - area.bottom());
    const QPointF item(left ? 0 : 1, top ? 0 : 1);
    const QPointF edge(left ? placed.left() : placed.right(), top ? placed.top() : placed.bottom());
    const QPointF fraction(area.width() != 0 ? (edge.x() - area.left()) / area.width() : 0,
                           area.height() != 0 ? (edge.y() - area.top()) / area.height() : 0);
    anchor(item, fraction, QPointF());
}

void GraphicsWidgetAnchor::watch_parent()
{
    // Anchoring again may follow a change of parent, so the old connection goes first. Only a
    // parent that is a widget has the signal to watch.
    QObject::disconnect(parent_connection_);
    if (QGraphicsWidget* parent = widget_->parentWidget()) {
        parent_connection_ = QObject::connect(parent, &QGraphicsWidget::geometryChanged, widget_,
                                              [this] { apply(); });
    }
}

void GraphicsWidgetAnchor::apply()
{
    last_size_ = widget_->size();
    const QGraphicsItem* parent = widget_->parentItem();
    if (!anchor_ || parent == nullptr || applying_)
        return;
    // setPos() emits geometryChanged, and whatever reacts to it may lead back here; the flag stops
    // the recursion.
    applying_ = true;
    const QRectF area = parent_rect(parent);
    const QSizeF size = widget_->boundingRect().size();
    const QPointF target(area.left() + anchor_->parentPos.x() * area.width(),
                         area.top() + anchor_->parentPos.y() * area.height());
    widget_->setPos(target + anchor_->offset -
                    QPointF(anchor_->itemPos.x() * size.width(), anchor_->itemPos.y() * size.height()));
    applying_ = false;
}

}  // namespace plotkit
