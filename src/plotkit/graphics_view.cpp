/*
 * Hosts a scene whose central item is resized with the viewport, and builds the grid view and the
 * single plot view on top of that. Construction and resizing both go through fit_central_item(),
 * which sets the scene rectangle and the item's geometry to the viewport's area. Pointer input
 * passes through QGraphicsView to the scene, except that wheel turns may first be rewritten as
 * vertical ones and leaving the widget is reported to the scene directly.
 */
#include "plotkit/graphics_view.h"

#include <QGraphicsGridLayout>
#include <QKeyEvent>
#include <QWheelEvent>

#include "plotkit/plotkit.h"

namespace plotkit {

GraphicsView::GraphicsView(QWidget* parent) : QGraphicsView(parent), scene_(new GraphicsScene(this))
{
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Together with the anchors switched off below, this keeps the scene's origin at the
    // viewport's top left corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setBackgroundBrush(config_options().background);
    setRenderHint(QPainter::Antialiasing, config_options().antialias);
    // Without tracking, Qt reports moves only while a button is held, and the scene would get no
    // hover movement.
    viewport()->setMouseTracking(true);
    fit_central_item();
}

void GraphicsView::setCentralItem(QGraphicsWidget* item)
{
    // QGraphicsScene::removeItem() hands ownership to the caller, so the previous item is detached
    // here but not deleted.
    if (!central_.isNull() && central_ != item)
        scene_->removeItem(central_);
    central_ = item;
    if (item != nullptr && item->scene() != scene_)
        scene_->addItem(item);
    fit_central_item();
}

void GraphicsView::fit_central_item()
{
    const QRectF area(QPointF(0, 0), QSizeF(viewport()->size()));
    setSceneRect(area);
    if (central_.isNull())
        return;
    central_->setGeometry(area);
    settle_layout(central_);
}

void GraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fit_central_item();
}

void GraphicsView::leaveEvent(QEvent* event)
{
    scene_->leave();
    QGraphicsView::leaveEvent(event);
}

void GraphicsView::keyPressEvent(QKeyEvent* event)
{
    // The base class would use keys such as the arrows for scrolling; an ignored event goes on to
    // the parent widget.
    event->ignore();
}

void GraphicsView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // Some platforms turn a Shift+wheel into a horizontal one.
    const bool swapped = angle.y() == 0 && angle.x() != 0 && event->modifiers().testFlag(Qt::ShiftModifier);
    // A turn of (0, 120), or (120, 0) without Shift, passes unchanged. A mixed (30, 120) becomes
    // (0, 120), and (120, 0) with Shift also becomes (0, 120).
    if (angle.x() == 0 || (angle.y() == 0 && !swapped)) {  // vertical, or horizontal only
        QGraphicsView::wheelEvent(event);
        return;
    }
    QWheelEvent vertical(event->position(), event->globalPosition(), QPoint(),
                         QPoint(0, swapped ? angle.x() : angle.y()), event->buttons(), event->modifiers(),
                         event->phase(), event->inverted(), event->source());
    vertical.setAccepted(false);
    QGraphicsView::wheelEvent(&vertical);
    // The caller sees only the original event, so the outcome is copied back; a turn no item
    // accepted can then reach the parent widget.
    event->setAccepted(vertical.isAccepted());
}

void GraphicsView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
}

GraphicsLayoutWidget::GraphicsLayoutWidget(QWidget* parent)
    : GraphicsView(parent), container_(new QGraphicsWidget), layout_(new QGraphicsGridLayout)
{
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(1);
    container_->setLayout(layout_);
    setCentralItem(container_);
}

void GraphicsLayoutWidget::addItem(QGraphicsWidget* item, int row, int column, int rowSpan,
                                   int columnSpan)
{
    layout_->addItem(item, row, column, rowSpan, columnSpan);
    // Applies the new geometry at once instead of on a later pass of the event loop.
    layout_->activate();
}

void GraphicsLayoutWidget::removeItem(QGraphicsWidget* item)
{
    layout_->removeItem(item);
    // Leaving the layout does not change the item's parent, so it is detached from the container
    // before it leaves the scene.
    item->setParentItem(nullptr);
    if (item->scene() != nullptr)
        item->scene()->removeItem(item);
    layout_->activate();
}

void GraphicsLayoutWidget::clear()
{
    // items() returns a list of its own, so removing entries does not shift the indexes being
    // walked.
    for (QGraphicsWidget* item : items())
        removeItem(item);
}

QList<QGraphicsWidget*> GraphicsLayoutWidget::items() const
{
    QList<QGraphicsWidget*> widgets;
    for (int i = 0; i < layout_->count(); ++i) {
        QGraphicsLayoutItem* item = layout_->itemAt(i);
        if (item != nullptr && item->graphicsItem() != nullptr) {
            if (auto* widget = dynamic_cast<QGraphicsWidget*>(item->graphicsItem()))
                widgets << widget;
        }
    }
    return widgets;
}

PlotWidget::PlotWidget(QWidget* parent, const PlotWidgetOptions& options)
    : GraphicsView(parent), plot_item_(new PlotItem(options.plotItem))
{
    setCentralItem(plot_item_);
    plot_item_->setMouseEnabled(options.enableMouse, options.enableMouse);
    // The menu needs both switches: turning it off in either the widget's or the plot item's
    // options disables it.
    plot_item_->setMenuEnabled(options.enableMenu && options.plotItem.enableMenu);
}

}  // namespace plotkit
