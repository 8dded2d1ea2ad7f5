#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QPolygonF>
#include <QSet>

#include <array>
#include <optional>

#include "plotkit/graphics_object.h"
#include "plotkit/ranges.h"
#include "plotkit/view_transform.h"

class QGraphicsRectItem;

namespace plotkit {

class AxisItem;

// Bounds of a view: it never shows data outside [xMin, xMax] or [yMin, yMax], nor a span
// below minXRange or minYRange. Where both hold no more, the bounds win over the spans.
struct Limits {
    std::optional<double> xMin{};
    std::optional<double> xMax{};
    std::optional<double> yMin{};
    std::optional<double> yMax{};
    std::optional<double> minXRange{};
    std::optional<double> minYRange{};
};

// The data area of a plot: holds the items drawn in data coordinates and maps data to pixels
// with its own double-precision affine. Ranges are set with a padding (a fraction of the span
// added on each side; the default padding unless given), limited by Limits, and announced
// synchronously, also when a linked view changes them. A range of zero span is kept as asked
// and drawn around its value.
class ViewBox : public GraphicsWidget {
    Q_OBJECT
public:
    enum MouseMode { PanMode, RectMode };
    Q_ENUM(MouseMode)

    explicit ViewBox(QGraphicsItem* parent = nullptr);
    ~ViewBox() override;

    // Items: the view takes the item as a child (and deletes it with itself); removeItem hands
    // it back to the caller, out of the scene, undeleted. Items added with ignoreBounds, and
    // hidden items, never count for the automatic range.
    void addItem(QGraphicsItem* item, bool ignoreBounds = false);
    void removeItem(QGraphicsItem* item);
    QList<QGraphicsItem*> addedItems() const { return added_; }
    // An item's data bounds or visibility changed.
    void itemBoundsChanged();

    void setRange(const ViewRange& range, std::optional<double> padding = std::nullopt);
    void setRange(const QRectF& rect, std::optional<double> padding = std::nullopt);
    void setXRange(double min, double max, std::optional<double> padding = std::nullopt);
    void setYRange(double min, double max, std::optional<double> padding = std::nullopt);
    ViewRange viewRange() const { return {range_[0], range_[1]}; }
    // The visible data rectangle: left/top are the smallest x and y, right/bottom the largest.
    QRectF viewRect() const;
    void setDefaultPadding(double padding) { default_padding_ = padding; }
    double defaultPadding() const { return default_padding_; }
    void setLimits(const Limits& limits);
    Limits limits() const { return limits_; }

    // Automatic range: the visible curves' bounds with the default padding. Setting a range,
    // by code or by the mouse, switches it off for that axis.
    void enableAutoRange(bool enable = true);
    void disableAutoRange() { enableAutoRange(false); }
    std::array<bool, 2> autoRangeEnabled() const { return auto_range_; }
    void autoRange(std::optional<double> padding = std::nullopt);

    // Mouse: PanMode pans with a left drag, RectMode zooms to a dragged rectangle; a vertical
    // wheel turn zooms around the pointer by 0.999 to the power of its angle in eighths of a
    // degree. Each axis reacts only while its mouse switch is on.
    void setMouseEnabled(bool x, bool y);
    std::array<bool, 2> mouseEnabled() const { return mouse_enabled_; }
    void setMouseMode(MouseMode mode) { mouse_mode_ = mode; }
    MouseMode mouseMode() const { return mouse_mode_; }
    void setMenuEnabled(bool enabled) { menu_enabled_ = enabled; }
    bool menuEnabled() const { return menu_enabled_; }

    // Moves or scales the range as the mouse does, within the limits.
    void translateBy(double dx, double dy);
    void scaleBy(double sx, double sy, const QPointF& center);

    // Links keep one axis of two views equal: this view takes the other's range at once.
    // None ends the link and leaves both ranges as they are.
    void setXLink(ViewBox* view) { set_link(0, view); }
    void setYLink(ViewBox* view) { set_link(1, view); }
    ViewBox* linkedView(int axis) const { return linked_[axis]; }

    // Mapping between data (view) coordinates, this item's pixels and the scene.
    ViewTransform viewTransform() const;
    QPointF mapFromView(const QPointF& point) const;
    QPointF mapToView(const QPointF& point) const;
    QPointF mapViewToScene(const QPointF& point) const;
    QPolygonF mapViewToScene(const QRectF& rect) const;
    QPointF mapSceneToView(const QPointF& point) const;

    // Axes whose grid the view draws behind its items.
    void registerAxis(AxisItem* axis);
    void unregisterAxis(AxisItem* axis);

    void mouseDragEvent(MouseDragEvent* event) override;

signals:
    void sigRangeChanged(plotkit::ViewBox* view, plotkit::ViewRange range);
    void sigXRangeChanged(plotkit::ViewBox* view, plotkit::Range range);
    void sigYRangeChanged(plotkit::ViewBox* view, plotkit::Range range);
    // The mapping changed: range or size.
    void sigTransformChanged(plotkit::ViewBox* view);

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void apply_ranges(std::array<std::optional<Range>, 2> requested, std::optional<double> padding,
                      bool user_range);
    Range clamp(int axis, Range range) const;
    std::optional<ViewRange> children_bounds() const;
    void update_auto_range();
    void notify_view_changed();
    void set_link(int axis, ViewBox* view);
    void linked_view_changed(int axis, ViewBox* source);

    QGraphicsItem* child_group_;
    QGraphicsRectItem* rubber_band_;
    QList<QGraphicsItem*> added_;
    QSet<QGraphicsItem*> ignore_bounds_;
    QList<QPointer<AxisItem>> axes_;
    std::array<Range, 2> range_{Range{0, 1}, Range{0, 1}};
    double default_padding_ = 0.02;
    Limits limits_;
    std::array<bool, 2> auto_range_{true, true};
    std::array<bool, 2> mouse_enabled_{true, true};
    MouseMode mouse_mode_ = PanMode;
    bool menu_enabled_ = true;
    std::array<QPointer<ViewBox>, 2> linked_;
    std::array<std::array<QMetaObject::Connection, 2>, 2> link_connections_;
    std::array<bool, 2> applying_link_{false, false};
};

}  // namespace plotkit
