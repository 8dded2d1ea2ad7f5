#pragma once

#include <QMetaObject>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QGraphicsWidget;

namespace plotkit {

// Keeps a graphics widget at a point of its parent: the widget's point `itemPos` (fractions of
// its own width and height) lies on the parent's point `parentPos` (fractions of the parent's
// width and height) moved by `offset` pixels. The placement is applied at once and again
// whenever the parent's geometry or the widget's size changes.
class GraphicsWidgetAnchor {
public:
    struct Anchor {
        QPointF itemPos;
        QPointF parentPos;
        QPointF offset;
    };

    explicit GraphicsWidgetAnchor(QGraphicsWidget* widget);
    virtual ~GraphicsWidgetAnchor();
    GraphicsWidgetAnchor(const GraphicsWidgetAnchor&) = delete;
    GraphicsWidgetAnchor& operator=(const GraphicsWidgetAnchor&) = delete;

    // Throws Error when the widget has no parent item.
    void anchor(const QPointF& itemPos, const QPointF& parentPos, const QPointF& offset = QPointF());
    // Anchors the widget, placed at `pos` in its parent, by its corner nearest to the parent's
    // edges: per axis the nearer edge (the far one at equal distances), at a fraction of the
    // parent's size, without offset.
    void autoAnchor(const QPointF& pos);
    // Anchors by an offset: a positive component counts from the parent's left or top edge,
    // zero or negative from its right or bottom edge.
    void anchorByOffset(const QPointF& offset);
    std::optional<Anchor> currentAnchor() const { return anchor_; }

private:
    void apply();
    void watch_parent();

    QGraphicsWidget* widget_;
    std::optional<Anchor> anchor_;
    QMetaObject::Connection parent_connection_;
    QMetaObject::Connection own_connection_;
    QSizeF last_size_;
    bool applying_ = false;
};

}  // namespace plotkit
