#pragma once

// The plot picture of a report: one curve with its stored markers, drawn off screen.

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace tervalis {

class BaseDataObject;

// A new picture for a report at 96 dots per inch, fixed before painting so that font sizes do
// not follow the screen.
QImage report_image(const QSize& size, QImage::Format format);
// The picture as a complete PNG file.
QByteArray png_bytes(const QImage& image);

// The ranges a report plot shows: x spans the finite data exactly; y starts at 0 for data
// without negative values, else 5 % of the span below the smallest value, and ends 5 % of the
// span above the largest. An axis without a finite value, or of zero span, gets a unit range.
struct PlotViewRange {
    double x_min = 0;
    double x_max = 1;
    double y_min = 0;
    double y_max = 1;
};
PlotViewRange plot_view_range(const std::vector<double>& x, const std::vector<double>& y);

// The point of a marker at sample index `pos` (fractional positions interpolate between the two
// neighbours); nullopt for a position that is not finite, negative, or has a neighbour past the
// last sample.
std::optional<QPointF> marker_point(const std::vector<double>& x, const std::vector<double>& y, double pos);

// "name\nx: 12.35, y: 0.50"
QString marker_label(const QString& name, const QPointF& point);

// The curve of `data_object` (and, when `markers_enabled`, its stored markers) as a complete PNG
// file of 1280 x 960 pixels at 96 dpi: laid out at 640 x 480 and drawn twice as large, so its
// texts stay readable at 120 x 90 mm. Errors of the data object and the toolkit reach the caller.
QByteArray generate_plot_image(const BaseDataObject& data_object, bool markers_enabled = true);

}  // namespace tervalis
