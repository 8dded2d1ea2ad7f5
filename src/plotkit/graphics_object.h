#pragma once

#include <QGraphicsObject>
#include <QGraphicsWidget>

#include <optional>

#include "plotkit/events.h"
#include "plotkit/ranges.h"

namespace plotkit {

class ViewBox;

// The view box that holds `item`, or none: the nearest view box among its ancestors.
ViewBox* view_box_of(const QGraphicsItem* item);

// Base of the items drawn inside a view box. They stay at the origin of their parent and
// compute their own pixel geometry from data values through the view box, in double
// precision; the view box calls viewTransformChanged() when its range or size changes.
class GraphicsObject : public QGraphicsObject, public EventTarget {
    Q_OBJECT
public:
    explicit GraphicsObject(QGraphicsItem* parent = nullptr);

    ViewBox* getViewBox() const { return view_box_of(this); }
    // The range of data this item covers, for the view box's automatic range; none for
    // items that do not count (the default).
    virtual std::optional<ViewRange> dataBounds() const { return std::nullopt; }
    // The mapping of the view box changed: geometry is recomputed on the next request.
    virtual void viewTransformChanged();
};

// Activates the layout of `widget` until its items' size hints settle (axes widen to their
// labels while they are laid out).
void settle_layout(QGraphicsWidget* widget);

// A graphics widget that takes the scene's click, hover and drag events.
class GraphicsWidget : public QGraphicsWidget, public EventTarget {
    Q_OBJECT
public:
    explicit GraphicsWidget(QGraphicsItem* parent = nullptr, Qt::WindowFlags flags = {});
};

}  // namespace plotkit
