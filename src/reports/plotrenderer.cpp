/*
 * Draws one measurement curve with its markers off screen and returns it as PNG bytes.
 * generate_plot_image fills a temporary plot widget, fixes the visible ranges with
 * plot_view_range, and renders the plot into an image from report_image, which png_bytes encodes.
 * Stored samples may hold NaN or infinite values, so the ranges are computed from finite values
 * only and the curve is left out when it has no drawable point. Marker positions are sample
 * indexes, which marker_point converts into plot coordinates.
 */
#include "reports/plotrenderer.h"

#include "plotkit/axis_item.h"
#include "plotkit/exporters.h"
#include "plotkit/graphics_view.h"
#include "plotkit/infinite_line.h"
#include "plotkit/plot_item.h"
#include "plotkit/target_item.h"
#include "utils/error.h"
#include "utils/log.h"
#include "widgets/plot/dataobjects.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace tervalis {

namespace {

constexpr int picture_width = 1280;
constexpr int picture_height = 960;
constexpr double layout_scale = 2.0;  // laid out at 640 x 480

// Starts with min above max, so found() stays false until a value has been taken in.
struct Extremes {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool found() const { return min <= max; }
};

Extremes finite_extremes(const std::vector<double>& values)
{
    Extremes extremes;
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        // Two separate tests, not an else: the first finite value has to set both min and max.
        if (value < extremes.min)
            extremes.min = value;
        if (value > extremes.max)
            extremes.max = value;
    }
    return extremes;
}

// Both coordinates must be finite at the same index: x {1, NaN} with y {NaN, 2} has finite values
// on each axis but no point to draw. Surplus samples of the longer list are ignored.
bool has_finite_pair(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i]))
            return true;
    return false;
}

// Marks the point with a vertical line that carries the label and a short horizontal stroke that
// shows the height on the curve.
void add_marker(plotkit::PlotItem& plot, const QString& name, const QPointF& point)
{
    const QColor marker_color(QStringLiteral("darkCyan"));
    QPainterPath stroke(QPointF(-0.8, 0));
    stroke.lineTo(QPointF(0.8, 0));

    plotkit::TargetItemOptions target_options;
    target_options.pos = point;
    target_options.pen = plotkit::mkPen(marker_color);
    target_options.symbol = stroke;
    target_options.movable = false;

    plotkit::InfiniteLineOptions line_options;
    // The line is vertical, so only x places it; the y of 0 has no effect on the picture.
    line_options.pos = QPointF(point.x(), 0);
    line_options.angle = 90;
    line_options.pen = plotkit::mkPen(marker_color);
    line_options.movable = false;
    line_options.label = marker_label(name, point);
    line_options.labelOpts.position = 1;
    line_options.labelOpts.color = QColor(Qt::black);
    line_options.labelOpts.fill = plotkit::mkBrush(QColor(255, 255, 255, 220));
    line_options.labelOpts.border = plotkit::mkPen(marker_color);
    line_options.labelOpts.anchors = plotkit::AnchorPair(QPointF(0, 0), QPointF(1, 0));

    // The plot item owns what is added to it; the target goes over the line.
    plot.addItem(new plotkit::InfiniteLine(line_options));
    plot.addItem(new plotkit::TargetItem(target_options));
}

}  // namespace

QImage report_image(const QSize& size, QImage::Format format)
{
    // 96 / 0.0254 is 3779.5, rounded up. QImage does not initialise the pixels of a new image, so
    // the caller has to paint the whole area.
    constexpr int dots_per_meter = 3780;  // 96 dots per inch
    QImage image(size, format);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    return image;
}

QByteArray png_bytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QImage reports a failed encoding only through its return value; without the throw an empty
    // or partial picture would go into the report.
    if (!image.save(&buffer, "PNG"))
        throw Error(QCoreApplication::translate("Program", "A report picture cannot be encoded"));
    return bytes;
}

PlotViewRange plot_view_range(const std::vector<double>& x, const std::vector<double>& y)
{
    PlotViewRange range;
    const Extremes xs = finite_extremes(x);
    if (xs.found() && xs.max > xs.min) {
        range.x_min = xs.min;
        range.x_max = xs.max;
    } else if (xs.found()) {
        // Equal x values would give an axis of no width, so it is opened by half a unit each way:
        // a single x of 4 shows 3.5 to 4.5.
        range.x_min = xs.min - 0.5;
        range.x_max = xs.min + 0.5;
    }
    const Extremes ys = finite_extremes(y);
    // Without a finite y the default 0 to 1 stays, while the x range found above is kept.
    if (!ys.found())
        return range;
    // One twentieth of the span. Data from -2 to 8 shows -2.5 to 8.5; data from 2 to 10 shows 0 to
    // 10.4, since the lower end is drawn down to 0.
    const double margin = std::abs(ys.max - ys.min) / 20;
    range.y_min = ys.min >= 0 ? 0.0 : ys.min - margin;
    range.y_max = ys.max + margin;
    // Reached for equal values that are zero or negative; equal positive values already have a
    // span from 0. All zeros give 0 to 1, and all -4 give -4.2 to -3.8.
    if (range.y_max <= range.y_min) {  // every value the same
        const double half = range.y_min == 0 ? 0.5 : std::abs(range.y_min) / 20;
        range.y_min = range.y_min == 0 ? 0.0 : range.y_min - half;
        range.y_max = range.y_max + (range.y_min == 0 ? 2 * half : half);
    }
    return range;
}

std::optional<QPointF> marker_point(const std::vector<double>& x, const std::vector<double>& y, double pos)
{
    const std::size_t n = std::min(x.size(), y.size());
    // The order matters: a NaN or negative position must not reach the cast to an index, and n - 1
    // would wrap around for n of 0. With 3 samples, position 2 is the last sample, while 2.5 needs
    // index 3 and is refused.
    if (!std::isfinite(pos) || pos < 0 || n == 0 || std::ceil(pos) > double(n - 1))
        return std::nullopt;
    const double lower = std::floor(pos);
    const auto low = static_cast<std::size_t>(lower);
    if (lower == pos)
        return QPointF(x[low], y[low]);
    const auto high = static_cast<std::size_t>(std::ceil(pos));
    // Linear between the neighbours: position 1.25 with x[1] = 10 and x[2] = 20 gives x = 12.5,
    // and y likewise.
    const double t = pos - lower;
    return QPointF(x[low] + t * (x[high] - x[low]), y[low] + t * (y[high] - y[low]));
}

QString marker_label(const QString& name, const QPointF& point)
{
    return name + QStringLiteral("\nx: ") + QString::number(point.x(), 'f', 2) + QStringLiteral(", y: ") +
           QString::number(point.y(), 'f', 2);
}

QByteArray generate_plot_image(const BaseDataObject& data_object, bool markers_enabled)
{
    const std::vector<double>& x = data_object.x_data();
    const std::vector<double>& y = data_object.y_data();

    // Destroyed before returning: a report never goes back to the event loop.
    plotkit::PlotWidget widget;
    plotkit::PlotItem& plot = *widget.getPlotItem();
    plot.showGrid(true, true, 0.1);
    plot.setLabel(QStringLiteral("bottom"), data_object.x_label(), data_object.x_units());
    plot.setLabel(QStringLiteral("left"), data_object.y_label(), data_object.y_units());
    plot.getAxis(QStringLiteral("left"))->enableAutoSIPrefix(false);
    plot.getAxis(QStringLiteral("bottom"))->enableAutoSIPrefix(false);

    // Without a drawable point the curve is left out, but the axes, labels and grid still make a
    // picture.
    if (has_finite_pair(x, y)) {
        plotkit::PlotDataOptions curve;
        curve.x = data_object.x_samples();
        curve.y = data_object.y_samples();
        curve.pen = plotkit::mkPen("blue");
        plot.plot(std::move(curve));
    }

    if (markers_enabled) {
        // An absent marker list counts as an empty one. A marker that has no place among the
        // samples is logged and skipped, so it does not cost the report its plot.
        for (const MarkerInfo& marker : data_object.markers_info_list().value_or(QList<MarkerInfo>{})) {
            const double pos = marker_index(marker.pos);  // NaN for a pair, which stands at no index
            const std::optional<QPointF> point = marker_point(x, y, pos);
            if (!point) {
                log::warning(QCoreApplication::translate("Logging",
                                                         "Report plot: marker %1 (\"%2\") at position %3 lies outside "
                                                         "the %4 samples")
                                 .arg(marker.index, marker.name)
                                 .arg(pos)
                                 .arg(std::min(x.size(), y.size())));
                continue;
            }
            add_marker(plot, marker.name, *point);
        }
    }

    // Set after the curve and markers are in place, with automatic ranging and padding off, so
    // that the view shows exactly the computed range.
    plot.disableAutoRange();
    plot.setDefaultPadding(0.0);
    const PlotViewRange range = plot_view_range(x, y);
    plot.setXRange(range.x_min, range.x_max, 0.0);
    plot.setYRange(range.y_min, range.y_max, 0.0);

    plotkit::ImageExporter exporter(&plot);
    exporter.setWidth(picture_width);
    exporter.setHeight(picture_height);
    exporter.setScale(layout_scale);
    QImage image = report_image(exporter.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    exporter.render(&painter, QRectF(QPointF(0, 0), QSizeF(exporter.size())));
    // Painting has to be finished before the image is encoded.
    painter.end();
    return png_bytes(image);
}

}  // namespace tervalis
