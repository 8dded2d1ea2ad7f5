#pragma once

#include <QBrush>
#include <QPen>

#include <array>
#include <optional>
#include <utility>

#include "plotkit/graphics_object.h"
#include "plotkit/plotkit.h"

namespace plotkit {

class InfiniteLine;

struct LinearRegionOptions {
    std::pair<double, double> values{0, 1};
    bool horizontal = false;  // false: a band between two x values, true: between two y values
    QBrush brush = mkBrush(QColor(0, 0, 255, 50));
    QPen pen = mkPen(QColor(0, 0, 255, 100));
    QPen hoverPen = mkPen(QColor(255, 0, 0));
    bool movable = true;
    std::optional<Range> bounds{};
};

// A band between two values across the whole view, bounded by two lines. When movable, a left
// drag of the band moves both lines and a drag of a line moves that edge; sigRegionChanged
// comes at every step, sigRegionChangeFinished at the end.
class LinearRegionItem : public GraphicsObject {
    Q_OBJECT
public:
    enum Orientation { Vertical, Horizontal };

    explicit LinearRegionItem(const LinearRegionOptions& options = {}, QGraphicsItem* parent = nullptr);

    Orientation orientation() const { return orientation_; }
    // The two values in any order.
    void setRegion(double first, double second);
    // The region, the smaller value first.
    Range getRegion() const;
    void setBounds(const std::optional<Range>& bounds);
    std::optional<Range> bounds() const { return bounds_; }
    void setMovable(bool movable);
    bool movable() const { return movable_; }
    void setBrush(const QBrush& brush);
    QBrush brush() const { return brush_; }
    const std::array<InfiniteLine*, 2>& lines() const { return lines_; }

    void hoverEvent(HoverEvent* event) override;
    void mouseDragEvent(MouseDragEvent* event) override;

signals:
    void sigRegionChanged(plotkit::LinearRegionItem* region);
    void sigRegionChangeFinished(plotkit::LinearRegionItem* region);

private:
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void line_moved();
    double pointer_value(const QPointF& scene_pos) const;

    Orientation orientation_;
    QBrush brush_;
    bool movable_;
    std::optional<Range> bounds_;
    std::array<InfiniteLine*, 2> lines_{};
    bool setting_region_ = false;
    std::pair<double, double> drag_start_region_{0, 0};
    double drag_start_value_ = 0;
};

}  // namespace plotkit
