/*
 * Reduces a curve's samples to a line and filled column spans in pixels. The constructor checks
 * that x is finite and never descends, and only then builds levels of block minima and maxima over
 * y. With such x, the visible samples are found by bisection and walked column by column, dense
 * columns taking their extremes from the levels; otherwise the finite samples go through in list
 * order. Both paths write through a ColumnWriter, which holds a column back until the next one
 * starts, so the line is complete only after a final flush().
 */
#include "plotkit/curve_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotkit {
namespace {

constexpr std::size_t block = 16;
// Pixel coordinates are kept within this bound so the painter never overflows.
constexpr double pixel_bound = 1e7;

double bounded(double value)
{
    return std::clamp(value, -pixel_bound, pixel_bound);
}

bool finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Collects the samples of one pixel column and writes them out: up to four as points of the
// line, more as the column's span from its smallest to its largest value, which the line
// joins at the extreme nearer to where it comes from.
class ColumnWriter {
public:
    ColumnWriter(CurveShape& out, const ViewTransform& t) : out_(out), t_(t) {}

    void add(double x, double y)
    {
        const double px = t_.mapX(x);
        // Columns are told apart by the unbounded pixel x; once clamped, far-off samples of
        // different columns would share one.
        const double column = std::floor(px);
        if (count_ > 0 && column != column_)
            flush();
        const QPointF point(bounded(px), bounded(t_.mapY(y)));
        if (count_ == 0) {
            column_ = column;
            top_ = bottom_ = point.y();
        } else {
            top_ = std::min(top_, point.y());
            bottom_ = std::max(bottom_, point.y());
        }
        // Only the first four points are stored, but count_ runs on, so a fifth sample turns the
        // column into a span at flush().
        if (count_ < 4)
            few_[count_] = point;
        ++count_;
    }

    // A column whose extremes are known, as pixel y values.
    void add_span(double column, double top, double bottom)
    {
        flush();
        write_span(column, bounded(top), bounded(bottom));
    }

    void flush()
    {
        if (count_ == 0)
            return;
        if (count_ <= 4) {
            for (std::size_t i = 0; i < count_; ++i)
                out_.line << few_[i];
        } else {
            write_span(column_, top_, bottom_);
        }
        count_ = 0;
    }

private:
    void write_span(double column, double top, double bottom)
    {
        const double x = bounded(column) + 0.5;
        out_.spans << QRectF(bounded(column), top, 1, bottom - top);
        // Joins at the nearer end: with the line last at y 10 and a span from 20 to 80, the
        // distances are 10 and 70, so it joins at 20.
        const bool from_above =
            out_.line.isEmpty() || std::abs(out_.line.back().y() - top) < std::abs(out_.line.back().y() - bottom);
        out_.line << QPointF(x, from_above ? top : bottom);
    }

    CurveShape& out_;
    const ViewTransform& t_;
    std::size_t count_ = 0;
    double column_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    QPointF few_[4];
};

}  // namespace

CurveSampler::CurveSampler(const double* x, const double* y, std::size_t count)
    : x_(x), y_(y), count_(count)
{
    for (std::size_t i = 1; i < count_ && sorted_; ++i)
        sorted_ = x_[i] >= x_[i - 1];
    // The comparisons above already fail for a NaN next to another sample; this catches a lone NaN
    // and infinities at the ends, which pass as ascending.
    for (std::size_t i = 0; i < count_ && sorted_; ++i)
        sorted_ = std::isfinite(x_[i]);
    // The levels are built just this once, so y values changed in place later would not reach the
    // stored extremes.
    if (sorted_)
        build_levels();
}

void CurveSampler::build_levels()
{
    const double* below_min = y_;
    const double* below_max = y_;
    std::size_t below = count_;
    // A level needs at least two full blocks. With 40 samples it gets 2 entries, and the last 8
    // samples stay outside it for range_extremes to scan directly; with 31 there is no level.
    while (below / block >= 2) {
        Level level;
        const std::size_t n = below / block;
        level.min.resize(n);
        level.max.resize(n);
        for (std::size_t b = 0; b < n; ++b) {
            double lo = std::numeric_limits<double>::infinity();
            double hi = -lo;
            for (std::size_t i = b * block; i < (b + 1) * block; ++i) {
                if (below_min[i] < lo)
                    lo = below_min[i];
                if (below_max[i] > hi)
                    hi = below_max[i];
            }
            level.min[b] = lo;
            level.max[b] = hi;
        }
        levels_.push_back(std::move(level));
        below_min = levels_.back().min.data();
        below_max = levels_.back().max.data();
        below = n;
    }
}

// Climbs the levels, scanning at each only the entries at both ends that fill no whole block. For
// begin 5 and end 100 out of 160 samples it scans 5 to 15 and 96 to 99, then entries 1 to 5 of the
// first level: 20 entries instead of 95. NaN fails both comparisons, so a range of nothing but NaN
// leaves lo above hi.
void CurveSampler::range_extremes(std::size_t begin, std::size_t end, double& lo, double& hi) const
{
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    auto scan = [&](const double* mins, const double* maxs, std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i) {
            if (mins[i] < lo)
                lo = mins[i];
            if (maxs[i] > hi)
                hi = maxs[i];
        }
    };
    const double* mins = y_;
    const double* maxs = y_;
    std::size_t level = 0;
    while (true) {
        const std::size_t up_begin = (begin + block - 1) / block;
        const std::size_t up_end = end / block;
        if (level == levels_.size() || up_begin >= up_end) {
            scan(mins, maxs, begin, end);
            return;
        }
        scan(mins, maxs, begin, up_begin * block);
        scan(mins, maxs, up_end * block, end);
        mins = levels_[level].min.data();
        maxs = levels_[level].max.data();
        begin = up_begin;
        end = up_end;
        ++level;
    }
}

// Bisection needs mapX to ascend with x. One sample is added on each side so that the line runs on
// past the view's edges: pixels -5, 3, 8 and 120 at width 100 give begin 1 and stop 3, hence [0,
// 4).
std::pair<std::size_t, std::size_t> CurveSampler::visibleRange(const ViewTransform& t,
                                                               double width) const
{
    if (!sorted_)
        return {0, count_};
    const double* end = x_ + count_;
    const double* first = std::partition_point(x_, end, [&](double x) { return t.mapX(x) < 0; });
    const double* last = std::partition_point(first, end, [&](double x) { return t.mapX(x) < width; });
    const std::size_t begin = static_cast<std::size_t>(first - x_);
    const std::size_t stop = static_cast<std::size_t>(last - x_);
    return {begin > 0 ? begin - 1 : 0, std::min(stop + 1, count_)};
}

CurveShape CurveSampler::shape(const ViewTransform& transform, double width) const
{
    CurveShape out;
    if (sorted_)
        sorted_shape(out, transform, width);
    else
        ordered_shape(out, transform);
    return out;
}

void CurveSampler::ordered_shape(CurveShape& out, const ViewTransform& t) const
{
    ColumnWriter writer(out, t);
    for (std::size_t i = 0; i < count_; ++i) {
        if (finite(x_[i], y_[i]))
            writer.add(x_[i], y_[i]);
    }
    writer.flush();
}

void CurveSampler::sorted_shape(CurveShape& shape, const ViewTransform& t, double width) const
{
    const auto [begin, end] = visibleRange(t, width);
    if (begin >= end)
        return;
    ColumnWriter writer(shape, t);
    std::size_t i = begin;
    while (i < end) {
        const double column = std::floor(t.mapX(x_[i]));
        const double* next = std::partition_point(x_ + i, x_ + end, [&](double x) {
            return std::floor(t.mapX(x)) <= column;
        });
        const std::size_t j = static_cast<std::size_t>(next - x_);
        if (j - i <= 4) {
            for (std::size_t k = i; k < j; ++k) {
                if (std::isfinite(y_[k]))
                    writer.add(x_[k], y_[k]);
            }
        } else {
            // The extremes, drawn at the column's first sample.
            double lo = 0;
            double hi = 0;
            range_extremes(i, j, lo, hi);
            // False when the column holds nothing but NaN. The largest value goes in as the top
            // because pixel y grows downwards.
            if (lo <= hi)
                writer.add_span(column, t.mapY(hi), t.mapY(lo));
        }
        i = j;
    }
    writer.flush();
    QPolygonF& out = shape.line;
    // The samples just outside the view are moved onto the lines through them, one pixel
    // beyond each edge.
    auto clip = [&](int outside, int inside, double edge) {
        QPointF& a = out[outside];
        const QPointF& b = out[inside];
        if (b.x() == a.x())
            return;
        // How far along the way from the inner to the outer point the edge lies. From (9, 20) to
        // (-11, 60) with edge -1 it is 0.5, which gives (-1, 40). Outside 0 to 1 the edge is not
        // between the two points, and the outer one stays.
        const double f = (edge - b.x()) / (a.x() - b.x());
        if (f > 0 && f < 1)
            a = QPointF(edge, b.y() + f * (a.y() - b.y()));
    };
    if (out.size() >= 2) {
        if (out.front().x() < -1)
            clip(0, 1, -1);
        const int n = static_cast<int>(out.size());
        if (out.back().x() > width + 1)
            clip(n - 1, n - 2, width + 1);
    }
}

}  // namespace plotkit
