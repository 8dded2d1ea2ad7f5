#pragma once

#include <QPointF>

namespace plotkit {

// Mapping of data to the pixels of a view, in double precision:
// px = (x - x0) * sx, py = (y1 - y) * sy (pixel y grows downwards).
// Differences to the view's origin are taken first, so large values such as epoch seconds
// keep their precision.
struct ViewTransform {
    double x0 = 0;
    double sx = 1;
    double y1 = 0;
    double sy = 1;

    double mapX(double x) const { return (x - x0) * sx; }
    double mapY(double y) const { return (y1 - y) * sy; }
    QPointF map(double x, double y) const { return {mapX(x), mapY(y)}; }
    double unmapX(double px) const { return sx != 0 ? x0 + px / sx : x0; }
    double unmapY(double py) const { return sy != 0 ? y1 - py / sy : y1; }

    friend bool operator==(const ViewTransform&, const ViewTransform&) = default;
};

}  // namespace plotkit
