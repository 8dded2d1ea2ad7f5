#pragma once

#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "plotkit/graphics_object.h"
#include "plotkit/plotkit.h"

namespace plotkit {

class InfiniteLine;

// A pair of anchors, each a point of a label's box in fractions of its width and height.
using AnchorPair = std::pair<QPointF, QPointF>;

struct InfLineLabelOptions {
    // Place along the visible part of the line: 0 its lower (left) end, 1 its upper (right) end.
    double position = 0.5;
    ColorSpec color{};  // text colour; none: the foreground colour
    QBrush fill = QBrush(Qt::NoBrush);
    QPen border = QPen(Qt::NoPen);
    // The first anchor is put on the line while the view's centre lies beyond the line (at a
    // greater value), the second otherwise. None: beside a vertical line, above or below a
    // horizontal one, facing the view's centre. A label that would stick out of the view across
    // its line is drawn on the line's other side (the anchor mirrored) when more of it fits there.
    std::optional<AnchorPair> anchors{};
};

// The text label of an infinite line, drawn at a fixed pixel size. Its text is plain text.
class InfLineLabel : public GraphicsObject {
    Q_OBJECT
public:
    InfLineLabel(InfiniteLine* line, const QString& text, const InfLineLabelOptions& options);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setAnchors(const AnchorPair& anchors);
    AnchorPair anchors() const { return anchors_; }
    void setPosition(double position);
    double position() const { return position_; }
    void setColor(const ColorSpec& color);
    void setFill(const QBrush& fill);
    void setBorder(const QPen& border);
    // Places the label again by its line, position and anchors.
    void updatePosition();
    // The label's box in its line's coordinates.
    QRectF box() const { return box_; }
    // The size of the box of a label with this text.
    static QSizeF boxSize(const QString& text);

    void viewTransformChanged() override { updatePosition(); }

private:
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void measure_text();

    InfiniteLine* line_;
    QString text_;
    double position_;
    QColor color_;
    QBrush fill_;
    QPen border_;
    AnchorPair anchors_;
    QSizeF text_size_;
    QRectF box_;
};

// A marker drawn on a line: "|>" (a triangle pointing along the line), "<|" (pointing back)
// or "o" (a circle), at `position` (0 to 1) along the visible line, `size` pixels long.
struct LineMarker {
    QString style{};
    double position = 0.5;
    double size = 10;
};

struct InfiniteLineOptions {
    std::optional<QPointF> pos{};
    double angle = 90;  // 90: vertical, 0: horizontal
    std::optional<QPen> pen{};
    bool movable = false;
    std::optional<Range> bounds{};
    std::optional<QPen> hoverPen{};
    std::optional<QString> label{};
    InfLineLabelOptions labelOpts{};
    std::pair<double, double> span{0, 1};
    std::vector<LineMarker> markers{};
    QString name{};
};

// A vertical (angle 90) or horizontal (angle 0) line across the view at a position. A movable
// line follows a left drag: each step puts it at the pointer plus the offset it had to the
// pointer at the press, so a slot of sigDragged may move it elsewhere (snap it). Its hit area
// is a few pixels wide.
class InfiniteLine : public GraphicsObject {
    Q_OBJECT
public:
    explicit InfiniteLine(const InfiniteLineOptions& options = {}, QGraphicsItem* parent = nullptr);

    // The position is a point; only x counts for a vertical line, only y for a horizontal one.
    void setPos(const QPointF& pos);
    QPointF pos() const { return pos_; }
    void setValue(double value);
    double value() const;
    double angle() const { return angle_; }
    bool isVertical() const { return vertical_; }
    void setBounds(const std::optional<Range>& bounds);
    std::optional<Range> bounds() const { return bounds_; }
    void setMovable(bool movable) { movable_ = movable; }
    bool movable() const { return movable_; }
    QString name() const { return name_; }

    void setPen(const QPen& pen);
    QPen pen() const { return pen_; }
    void setHoverPen(const QPen& pen);
    QPen hoverPen() const { return hover_pen_; }
    // The pen the line is drawn with now.
    QPen currentPen() const { return current_pen_; }
    void setCurrentPen(const QPen& pen);
    bool mouseHovering() const { return mouse_hovering_; }
    // Hover state: the current pen becomes the hover pen or the pen.
    virtual void setMouseHover(bool hover);

    void addMarker(const QString& style, double position = 0.5, double size = 10);
    void clearMarkers();
    std::vector<LineMarker> markers() const { return markers_; }

    // The label, when the line was made with a label text; none otherwise.
    InfLineLabel* label() const { return label_; }
    // The visible part of the line in this item's coordinates, from its lower (left) end.
    QLineF pixelLine() const;

    void hoverEvent(HoverEvent* event) override;
    void mouseDragEvent(MouseDragEvent* event) override;
    void mouseClickEvent(MouseClickEvent* event) override;
    void viewTransformChanged() override;

signals:
    void sigDragged(plotkit::InfiniteLine* line);
    void sigPositionChangeFinished(plotkit::InfiniteLine* line);
    void sigPositionChanged(plotkit::InfiniteLine* line);
    void sigClicked(plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event);

protected:
    void setMouseHovering(bool hover) { mouse_hovering_ = hover; }

private:
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPainterPath marker_path(const LineMarker& marker, const QLineF& line) const;
    double clamped(double value) const;

    QPointF pos_;
    double angle_;
    bool vertical_;
    QPen pen_;
    QPen hover_pen_;
    QPen current_pen_;
    bool movable_;
    std::optional<Range> bounds_;
    std::pair<double, double> span_;
    std::vector<LineMarker> markers_;
    QString name_;
    InfLineLabel* label_ = nullptr;
    bool mouse_hovering_ = false;
    bool dragging_ = false;
    QPointF drag_offset_;
};

}  // namespace plotkit
