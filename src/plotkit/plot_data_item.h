#pragma once

#include <QBrush>
#include <QPen>
#include <QPolygonF>

#include <memory>
#include <optional>
#include <vector>

#include "plotkit/curve_sampler.h"
#include "plotkit/graphics_object.h"
#include "plotkit/plotkit.h"
#include "plotkit/samples.h"

namespace plotkit {


// Options of a curve. Without x the samples are numbered 0, 1, 2, ... Shared sample arrays
// are drawn from the very memory given.
struct PlotDataOptions {
    Samples x{};
    Samples y{};
    std::optional<QString> name{};
    QPen pen = mkPen(config_options().foreground);
    // A symbol code (see symbols.h) drawn at every sample, or none.
    std::optional<QString> symbol{};
    double symbolSize = 10;
    QBrush symbolBrush = mkBrush(QColor(100, 100, 150));
    QPen symbolPen = mkPen(QColor(200, 200, 200));
};

// A curve: a line through its samples in list order, and optionally a symbol at each sample.
// It draws in pixels through the view's double-precision mapping, reduced per pixel column
// (see CurveSampler), so large curves stay fast at any zoom.
class PlotDataItem : public GraphicsObject {
    Q_OBJECT
public:
    explicit PlotDataItem(PlotDataOptions options = {}, QGraphicsItem* parent = nullptr);
    ~PlotDataItem() override;

    // Arrays of equal length are kept as given; of unequal length both are cut to the shorter.
    void setData(Samples x, Samples y);
    const std::vector<double>& xData() const { return x_.values(); }
    const std::vector<double>& yData() const { return y_.values(); }
    const Samples& xSamples() const { return x_; }
    const Samples& ySamples() const { return y_; }
    std::optional<QString> name() const { return name_; }

    QPen pen() const { return pen_; }
    void setPen(const QPen& pen);
    std::optional<QString> symbol() const { return symbol_; }
    void setSymbol(const std::optional<QString>& symbol);
    double symbolSize() const { return symbol_size_; }
    void setSymbolSize(double size);
    QBrush symbolBrush() const { return symbol_brush_; }
    void setSymbolBrush(const QBrush& brush);
    QPen symbolPen() const { return symbol_pen_; }
    void setSymbolPen(const QPen& pen);

    std::optional<ViewRange> dataBounds() const override;
    void viewTransformChanged() override;

signals:
    // Data or style changed (the legend redraws its sample).
    void sigPlotChanged(plotkit::PlotDataItem* item);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void style_changed();
    const CurveShape& cached_shape() const;

    Samples x_;
    Samples y_;
    std::optional<QString> name_;
    QPen pen_;
    std::optional<QString> symbol_;
    double symbol_size_;
    QBrush symbol_brush_;
    QPen symbol_pen_;
    std::unique_ptr<CurveSampler> sampler_;
    std::optional<ViewRange> bounds_;
    mutable std::optional<CurveShape> shape_;
};

}  // namespace plotkit
