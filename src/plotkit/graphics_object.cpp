/*
 * Gives plot items their link to the enclosing view box, found by walking up the parents, and
 * brings nested layouts to rest.
 */
#include "plotkit/graphics_object.h"

#include <QGraphicsLayout>

#include "plotkit/view_box.h"

namespace plotkit {

ViewBox* view_box_of(const QGraphicsItem* item)
{
    for (QGraphicsItem* parent = item->parentItem(); parent != nullptr;
         parent = parent->parentItem()) {
        if (auto* view = dynamic_cast<ViewBox*>(parent))
            return view;
    }
    return nullptr;
}

GraphicsObject::GraphicsObject(QGraphicsItem* parent) : QGraphicsObject(parent) {}

void GraphicsObject::viewTransformChanged()
{
    prepareGeometryChange();
    update();
}

void settle_layout(QGraphicsWidget* widget)
{
    QGraphicsLayout* layout = widget->layout();
    // An activation can change size hints and invalidate the layout again; the limit of four
    // rounds ends the loop for hints that never settle.
    for (int round = 0; layout != nullptr && round < 4; ++round) {
        layout->activate();
        if (layout->isActivated())
            break;
    }
}

GraphicsWidget::GraphicsWidget(QGraphicsItem* parent, Qt::WindowFlags flags)
    : QGraphicsWidget(parent, flags)
{
}

}  // namespace plotkit
