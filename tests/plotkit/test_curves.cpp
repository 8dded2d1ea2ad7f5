/*
 * Compares the decimated shape of a curve with a plain pass over all its samples, and checks
 * symbol outlines and the colour, pen and brush factories. expect_column_extremes does the main
 * work: it groups samples and drawn points by pixel column and wants the same lowest and highest y
 * in both. The decimation test runs it on a long noisy curve at several zooms, the unsorted test
 * on a view where samples crowd into one column.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <map>
#include <random>

#include "plotkit/curve_sampler.h"
#include "plotkit/plotkit.h"
#include "plotkit/symbols.h"
#include "support/testing.h"

namespace plotkit {
namespace {

// Starts inside out, so the first value added becomes both lo and hi. One that never got a value
// keeps its infinities and matches no finite extreme.
struct Extremes {
    double lo = INFINITY;
    double hi = -INFINITY;
    void add(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

// Pixel extremes per column of the drawn shape (line and spans), against those of every
// sample; columns inside the view only.
void expect_column_extremes(const std::vector<double>& x, const std::vector<double>& y,
                            const ViewTransform& t, double width)
{
    const CurveSampler sampler(x.data(), y.data(), x.size());
    const CurveShape drawn = sampler.shape(t, width);
    std::map<double, Extremes> expected;
    std::map<double, Extremes> actual;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // floor and not a cast: a point at -0.2 belongs to column -1 and is dropped, where
        // truncation would count it in column 0.
        const double column = std::floor(t.mapX(x[i]));
        if (column >= 0 && column < width && std::isfinite(y[i]))
            expected[column].add(t.mapY(y[i]));
    }
    // Drawn points beyond the view are passed over here, as the samples are above, so a line
    // running on past the edges does no harm.
    auto add = [&](double x, double y) {
        const double column = std::floor(x);
        if (column >= 0 && column < width)
            actual[column].add(y);
    };
    for (const QPointF& p : drawn.line)
        add(p.x(), p.y());
    // A span stands for a vertical stroke in the column of its left edge; its top and bottom are
    // that column's extremes.
    for (const QRectF& span : drawn.spans) {
        add(span.left(), span.top());
        add(span.left(), span.bottom());
    }
    // Equal counts, together with the lookup of each expected column below, mean that no column is
    // missing and none is extra.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [column, want] : expected) {
        EXPECT_DOUBLE_EQ(actual[column].lo, want.lo) << "column " << column;
        EXPECT_DOUBLE_EQ(actual[column].hi, want.hi) << "column " << column;
    }
    // Bounds the work of drawing: 500 pixels allow 2012 points, however many of the 200000 samples
    // are in view.
    EXPECT_LE(drawn.line.size(), static_cast<qsizetype>(4 * (width + 3)));
}

struct Zoom {
    const char* name;
    double from;
    double to;
};

TEST(CurveSamplerTest, DecimationKeepsEveryColumnsExtremes)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 1);
    std::uniform_real_distribution<double> gap(0.5, 1.5);
    std::vector<double> x(200000);
    std::vector<double> y(x.size());
    // Steps of 0.5 to 1.5 ms keep x rising and make the curve about 200 seconds long, which the
    // offsets in the zoom table count on.
    double position = 1.7e9;
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = position;
        position += gap(random) * 1e-3;
        y[i] = std::sin(static_cast<double>(i) / 5000) + 0.3 * noise(random);
    }
    y[1000] = NAN;
    y[54321] = 25;  // one spike must survive
    const double last = x.back();
    // With 500 columns these views hold roughly 400, 40, 2 and 0.2 samples a column.
    const Zoom zooms[] = {
        {"whole curve", x.front(), last},
        {"a tenth in the middle", x.front() + 80, x.front() + 100},
        {"a few samples per column", x.front() + 50, x.front() + 51},
        {"fewer samples than columns", x.front() + 54.3, x.front() + 54.4},
    };
    const double width = 500;
    for (const Zoom& zoom : zooms) {
        SCOPED_TRACE(zoom.name);
        const ViewTransform t{zoom.from, width / (zoom.to - zoom.from), 3, 400.0 / 6};
        expect_column_extremes(x, y, t, width);
    }
}

TEST(CurveSamplerTest, UnsortedCurveIsDrawnInListOrder)
{
    // x jumps back from 5 to 1 and from 9 to 3, so sorting or a search by x would change the drawn
    // order.
    const std::vector<double> x{5, 1, 9, 3, 3.2, 3.4, 3.6, 3.8};
    const std::vector<double> y{0, 1, 2, 3, -1, 4, 0.5, 2};
    const CurveSampler sampler(x.data(), y.data(), x.size());
    EXPECT_FALSE(sampler.isSorted());
    const ViewTransform t{0, 10, 5, 10};
    const CurveShape drawn = sampler.shape(t, 100);
    // At 10 pixels a unit every sample has a column of its own.
    ASSERT_EQ(drawn.line.size(), 8);
    EXPECT_TRUE(drawn.spans.isEmpty());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(drawn.line[int(i)], t.map(x[i], y[i]));
    // Their y values 3, -1, 4, 0.5 and 2 must leave -1 and 4 as the extremes of that column.
    const ViewTransform dense{0, 1, 5, 10};  // 3, 3.2, ... 3.8 fall into one column
    expect_column_extremes(x, y, dense, 100);
}

TEST(SymbolsTest, EveryCodeIsAUnitOutline)
{
    for (const char* code : {"o", "t", "t1", "t2", "t3", "s", "p", "h", "star", "+", "d", "x"}) {
        SCOPED_TRACE(code);
        const QRectF bounds = symbol_path(QString::fromLatin1(code)).boundingRect();
        EXPECT_FALSE(bounds.isEmpty());
        // The extra 0.0001 on each side is room for rounding in curved or rotated outlines.
        EXPECT_TRUE(QRectF(-0.5001, -0.5001, 1.0002, 1.0002).contains(bounds));
        EXPECT_NEAR(bounds.center().x(), 0, 0.11);
    }
    // An unknown code yields an empty path, whereas an unknown colour name throws.
    EXPECT_TRUE(symbol_path(QStringLiteral("no such symbol")).isEmpty());
}

struct ColorCase {
    const char* name;
    ColorSpec spec;
    QColor expected;
};

TEST(FactoriesTest, ColoursReadAsQtReadsThem)
{
    // The keyword "green" is the SVG colour with 128 of green, not the full 255.
    const ColorCase cases[] = {
        {"svg keyword", "green", QColor(0, 128, 0)},
        {"mixed-case keyword", "darkCyan", QColor(0, 139, 139)},
        {"hexadecimal", "#1F77B4", QColor(0x1F, 0x77, 0xB4)},
        {"components with alpha", {0, 0, 0, 20}, QColor(0, 0, 0, 20)},
        {"QColor", QColor(1, 2, 3), QColor(1, 2, 3)},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mkColor(c.spec), c.expected);
        const QPen pen = mkPen(c.spec, 2, Qt::DashLine);
        EXPECT_EQ(pen.color(), c.expected);
        EXPECT_EQ(pen.widthF(), 2);
        EXPECT_EQ(pen.style(), Qt::DashLine);
        // A cosmetic pen stays 2 pixels wide at any zoom of the view.
        EXPECT_TRUE(pen.isCosmetic());
        EXPECT_EQ(mkBrush(c.spec), QBrush(c.expected));
    }
    // No colour means nothing is drawn, not a default black.
    EXPECT_EQ(mkPen(std::nullopt).style(), Qt::NoPen);
    EXPECT_EQ(mkBrush(std::nullopt).style(), Qt::NoBrush);
    EXPECT_THROW(mkColor("no such colour"), Error);
}

}  // namespace
}  // namespace plotkit
