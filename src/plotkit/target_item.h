#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

#include <optional>

#include "plotkit/graphics_object.h"
#include "plotkit/plotkit.h"

namespace plotkit {

struct TargetItemOptions {
    QPointF pos{0, 0};
    QPen pen = mkPen(QColor(255, 255, 0));
    QBrush brush = QBrush(Qt::NoBrush);
    // A unit outline (see symbols.h); none: a circle with a cross.
    std::optional<QPainterPath> symbol{};
    double size = 10;  // pixels
    bool movable = false;
};

// A symbol at a point of the view, drawn at a fixed pixel size. A movable target follows a
// left drag.
class TargetItem : public GraphicsObject {
    Q_OBJECT
public:
    explicit TargetItem(const TargetItemOptions& options = {}, QGraphicsItem* parent = nullptr);

    void setPos(const QPointF& pos);
    QPointF pos() const { return pos_; }
    void setPen(const QPen& pen);
    QPen pen() const { return pen_; }
    void setBrush(const QBrush& brush);
    QBrush brush() const { return brush_; }
    void setSymbol(const QPainterPath& symbol);
    QPainterPath symbol() const { return symbol_; }
    void setSize(double size);
    double size() const { return size_; }
    void setMovable(bool movable) { movable_ = movable; }
    bool movable() const { return movable_; }

    void hoverEvent(HoverEvent* event) override;
    void mouseDragEvent(MouseDragEvent* event) override;

signals:
    void sigPositionChanged(plotkit::TargetItem* target);
    void sigPositionChangeFinished(plotkit::TargetItem* target);

private:
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPainterPath pixel_path() const;

    QPointF pos_;
    QPen pen_;
    QBrush brush_;
    QPainterPath symbol_;
    double size_;
    bool movable_;
    QPointF drag_offset_;
};

}  // namespace plotkit
