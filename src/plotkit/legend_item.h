#pragma once

#include <QBrush>
#include <QList>
#include <QPen>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <optional>
#include <utility>

#include "plotkit/graphics_object.h"
#include "plotkit/graphics_widget_anchor.h"
#include "plotkit/plotkit.h"

class QGraphicsGridLayout;

namespace plotkit {

class LabelItem;
class PlotDataItem;

// The sample of a curve in a legend: its line and its symbol.
class ItemSample : public GraphicsWidget {
    Q_OBJECT
public:
    explicit ItemSample(PlotDataItem* item, QGraphicsItem* parent = nullptr);
    PlotDataItem* item() const { return item_; }

private:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QPointer<PlotDataItem> item_;
};

struct LegendOptions {
    std::optional<QSizeF> size{};     // fixed size; none fits the entries
    std::optional<QPointF> offset{};  // see setOffset; none leaves the legend where it is
    double horSpacing = 5;
    double verSpacing = 0;
    QPen pen = QPen(Qt::NoPen);
    QBrush brush = QBrush(Qt::NoBrush);
    ColorSpec labelTextColor{};  // none: the foreground colour
    bool frame = true;
    QString labelTextSize = QStringLiteral("9pt");
    int colCount = 1;
    // Makes the sample of an entry; none makes an ItemSample.
    std::function<QGraphicsWidget*(PlotDataItem*)> sampleType{};
};

// A list of curves, each a sample and its name, in a frame. It is anchored to its parent by
// its offset, and the user can drag it; after a drag it keeps to the nearest corner.
class LegendItem : public GraphicsWidget, public GraphicsWidgetAnchor {
    Q_OBJECT
public:
    explicit LegendItem(const LegendOptions& options = {}, QGraphicsItem* parent = nullptr);

    // Sets the parent and anchors the legend there by its offset, when it has one.
    void setParentItem(QGraphicsItem* parent);
    // Anchors by the offset: a positive x counts from the parent's left edge, zero or
    // negative from its right edge; y likewise from the top or the bottom edge.
    void setOffset(const QPointF& offset);
    std::optional<QPointF> offset() const { return options_.offset; }

    void addItem(PlotDataItem* item, const QString& name);
    void removeItem(PlotDataItem* item);
    void clear();
    // (sample, name label) of each entry, in the order they were added.
    QList<std::pair<QGraphicsWidget*, LabelItem*>> items() const;
    LabelItem* labelOf(PlotDataItem* item) const;

    QPen pen() const { return options_.pen; }
    void setPen(const QPen& pen);
    QBrush brush() const { return options_.brush; }
    void setBrush(const QBrush& brush);
    QColor labelTextColor() const;
    void setLabelTextColor(const ColorSpec& color);
    QString labelTextSize() const { return options_.labelTextSize; }
    void setLabelTextSize(const QString& size);
    void updateSize();

    void hoverEvent(HoverEvent* event) override;
    void mouseDragEvent(MouseDragEvent* event) override;

private:
    struct Entry {
        PlotDataItem* item;
        QGraphicsWidget* sample;
        LabelItem* label;
    };

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void lay_out_entries();
    void label_style_changed();

    LegendOptions options_;
    QGraphicsGridLayout* layout_;
    QList<Entry> entries_;
};

}  // namespace plotkit
