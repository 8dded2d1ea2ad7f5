#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <cstddef>
#include <vector>

#include "plotkit/view_transform.h"

namespace plotkit {

// What is drawn of a curve in one view, in pixels: a line in the pen, and the spans of the
// densely filled pixel columns, filled in the pen's colour.
struct CurveShape {
    QPolygonF line;
    QList<QRectF> spans;
};

// Turns a curve into its shape for one view. More than four consecutive samples that fall
// into one pixel column become that column's span, from the smallest to the largest of them,
// which the line joins at one of its ends; so every column keeps its extremes at any number
// of samples, and a dense curve costs a few strokes per column.
// For x in ascending order only the visible samples are visited, and each column's extremes
// come from a table of block minima and maxima built once; any other x order is drawn in
// list order. Samples with a non-finite value are passed over.
class CurveSampler {
public:
    // The arrays must outlive the sampler and keep their size.
    CurveSampler(const double* x, const double* y, std::size_t count);

    bool isSorted() const { return sorted_; }
    std::size_t size() const { return count_; }
    // The shape of the samples as drawn in a view `width` pixels wide.
    CurveShape shape(const ViewTransform& transform, double width) const;
    // Indices [first, last) of the samples to visit for a view of `width` pixels.
    std::pair<std::size_t, std::size_t> visibleRange(const ViewTransform& transform,
                                                     double width) const;

private:
    struct Level {
        std::vector<double> min;
        std::vector<double> max;
    };

    void build_levels();
    void range_extremes(std::size_t begin, std::size_t end, double& lo, double& hi) const;
    void sorted_shape(CurveShape& out, const ViewTransform& t, double width) const;
    void ordered_shape(CurveShape& out, const ViewTransform& t) const;

    const double* x_;
    const double* y_;
    std::size_t count_;
    bool sorted_ = true;
    std::vector<Level> levels_;
};

}  // namespace plotkit
