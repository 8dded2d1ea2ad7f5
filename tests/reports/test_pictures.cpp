// The plot and diagram pictures of the reports, drawn off screen.

#include "reportgui.h"

#include "api/database/hdf5/hdf5.h"
#include "fixtures/projects.h"
#include "reports/diagramrenderer.h"
#include "reports/plotrenderer.h"
#include "support/logcapture.h"
#include "widgets/diagramviewer.h"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <limits>

namespace tervalis::testing {
namespace {

// A NaN compares unequal to everything, itself included, so the tables below use it as input and
// never as an expected value.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

QImage decoded(const QByteArray& png)
{
    // The length is passed because the signature is compared as raw bytes. The check is an EXPECT:
    // an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    // Bytes that do not decode give a null image, which then fails the size checks of the callers.
    return QImage::fromData(png, "PNG");
}

// Each channel may differ by `tolerance`, the bound included, and alpha is ignored. With 30, dark
// cyan (0, 139, 139) still accepts (30, 109, 169), which lets blended edge pixels count.
bool near_color(const QColor& pixel, const QColor& expected, int tolerance = 40)
{
    return std::abs(pixel.red() - expected.red()) <= tolerance &&
           std::abs(pixel.green() - expected.green()) <= tolerance &&
           std::abs(pixel.blue() - expected.blue()) <= tolerance;
}

// Pixels of each column near `color`.
std::vector<int> column_counts(const QImage& image, const QColor& color, int tolerance = 40)
{
    // Indexed by x. The bool of near_color adds 0 or 1, so a vertical line shows as one high entry
    // and a curve as many low ones.
    std::vector<int> counts(std::size_t(image.width()), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            counts[std::size_t(x)] += near_color(image.pixelColor(x, y), color, tolerance);
    return counts;
}

// The margin is 5 % of the y span and x gets none. From -1 to 3 the span is 4, so 0.2 is added at
// both ends: -1.2 to 3.2. Without negative values the bottom is 0 and only the top moves: 0.5 to
// 2.5 ends at 2.6. A single x of 4 is widened by 0.5 to each side, and a y span of nothing but 0
// becomes 0 to 1.
TEST(PlotViewRange, FollowsTheFiniteDataWithAFivePercentMargin)
{
    struct Case {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        // The rows fill this in the order x_min, x_max, y_min, y_max.
        PlotViewRange expected;
    };
    const std::vector<Case> cases = {
        {"spectrum from 0.5 to 2.5", {1, 2, 3}, {0.5, 2.5, 1.0}, {1, 3, 0, 2.6}},
        {"waveform from -1 to 3", {0, 1, 2}, {-1, 3, 0}, {0, 2, -1.2, 3.2}},
        {"values from 5 to 10 start at 0", {2, 4, 8}, {5, 10, 7}, {2, 8, 0, 10.25}},
        {"a NaN first value is passed over", {nan, 1, 2}, {nan, 1, 2}, {1, 2, 0, 2.05}},
        {"no finite value", {nan, inf}, {nan, -inf}, {0, 1, 0, 1}},
        {"empty arrays", {}, {}, {0, 1, 0, 1}},
        {"one sample", {4}, {0}, {3.5, 4.5, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotViewRange range = plot_view_range(c.x, c.y);
        // Compared within a few units in the last place, since margins such as 0.05 * 4 are not
        // exact in binary.
        EXPECT_DOUBLE_EQ(range.x_min, c.expected.x_min);
        EXPECT_DOUBLE_EQ(range.x_max, c.expected.x_max);
        EXPECT_DOUBLE_EQ(range.y_min, c.expected.y_min);
        EXPECT_DOUBLE_EQ(range.y_max, c.expected.y_max);
    }
}

// The position is a fractional sample index, not an x value. 2.25 lies a quarter of the way from
// (20, 3) to (30, 5): x = 22.5, y = 3 + 0.25 * 2 = 3.5. The last valid position is 4, the index of
// the last sample, so 4.5 is refused although it is less than one step away.
TEST(MarkerPoint, LiesOnItsSampleOrBetweenTheTwoAndOutsideIsRefused)
{
    const std::vector<double> x = {0, 10, 20, 30, 40};
    const std::vector<double> y = {0, -1, 3, 5, 2};
    struct Case {
        double pos;
        std::optional<QPointF> expected;
    };
    const std::vector<Case> cases = {
        {4.0, QPointF(40, 2)},   {2.25, QPointF(22.5, 3.5)}, {0.0, QPointF(0, 0)},
        {3.5, QPointF(35, 3.5)}, {4.5, std::nullopt},        {5.0, std::nullopt},
        {-0.5, std::nullopt},    {-1.0, std::nullopt},       {nan, std::nullopt},
        {inf, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(marker_point(x, y, c.pos), c.expected);
    }
    // Without samples even position 0 has nothing to stand on.
    EXPECT_EQ(marker_point({}, {}, 0.0), std::nullopt);
}

// The line break stays when the name is empty, so the coordinates are on the second line in both
// cases. Decimals are rounded and padded: 12.3456 gives 12.35 and 0 gives 0.00.
TEST(MarkerLabel, NameAboveCoordinatesWithTwoDecimals)
{
    EXPECT_EQ(marker_label(QStringLiteral("M1"), QPointF(12.3456, 0.5)), QStringLiteral("M1\nx: 12.35, y: 0.50"));
    EXPECT_EQ(marker_label(QString(), QPointF(-1.5, 0)), QStringLiteral("\nx: -1.50, y: 0.00"));
}

class PlotPicture : public ::testing::Test {
protected:
    void SetUp() override { use_program_resources(); }

    // x equals the sample index, so a marker position can be read directly as an x value. y = 1 +
    // sin(i / 8) stays between 0 and 2, which keeps the bottom of the view at 0.
    std::shared_ptr<ArraySource> ramp_spectrum()
    {
        std::vector<double> x(101);
        std::vector<double> y(101);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = double(i);
            y[i] = 1.0 + std::sin(double(i) / 8.0);
        }
        return std::make_shared<ArraySource>(std::move(x), std::move(y));
    }
};

// 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre, stored as the whole number 3780.
TEST_F(PlotPicture, IsAPngOf1280x960At96DpiWithABlueCurve)
{
    const auto source = ramp_spectrum();
    const QImage image = decoded(generate_plot_image(SpectrumDataObject(source)));
    EXPECT_EQ(image.size(), QSize(1280, 960));
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    EXPECT_EQ(image.dotsPerMeterY(), 3780);
    int blue = 0;
    for (const int count : column_counts(image, QColor(0, 0, 255), 60))
        blue += count;
    // A loose lower bound: it tells a drawn curve from an empty plot without fixing the pen width
    // or smoothing.
    EXPECT_GT(blue, 500);
}

TEST_F(PlotPicture, MarkersDrawADarkCyanLineAndSkipPositionsOutsideTheSamples)
{
    const auto source = ramp_spectrum();
    const QImage plain = decoded(generate_plot_image(SpectrumDataObject(source), false));
    // With markers switched off the source is not even asked for them, so the counter still stands
    // at 0.
    EXPECT_EQ(source->marker_reads, 0);

    source->markers = {marker_at(50.0)};
    const QImage marked = decoded(generate_plot_image(SpectrumDataObject(source)));
    EXPECT_EQ(source->marker_reads, 1);
    const std::vector<int> cyan = column_counts(marked, QColor(0, 139, 139), 30);
    const auto line = std::max_element(cyan.begin(), cyan.end());
    // Smoothed edges and the label may hide part of the line, so fewer than half of the 960 rows
    // are demanded of its strongest column.
    EXPECT_GT(*line, 400) << "no vertical darkCyan line";
    // The line stands at the middle of the x range, so in the middle half of the picture.
    const long column = line - cyan.begin();
    EXPECT_GT(column, 1280 / 4);
    EXPECT_LT(column, 1280 * 3 / 4);

    // Created only now, so that the five warnings counted below belong to the last picture.
    LogCapture log;
    MarkerInfo pair = marker_at(0);
    pair.pos = std::pair(1.0, 2.0);  // no sample index
    // The samples run from index 0 to 100: 100.5 and 101 lie past the end, -1 before the start,
    // and NaN and the pair are no index at all. Each is skipped with one warning, and the result
    // equals the picture drawn without markers.
    source->markers = {marker_at(100.5), marker_at(-1), marker_at(nan), marker_at(101), pair};
    const QImage skipped = decoded(generate_plot_image(SpectrumDataObject(source)));
    EXPECT_EQ(skipped, plain);
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING")).size(), 5);
}

// The marker's index 0 exists, but the sample there is NaN. Neither that nor a view without a
// finite range may stop the picture from coming out at full size.
TEST_F(PlotPicture, ArraysWithoutAFiniteValueGiveAxesOnly)
{
    const auto source = std::make_shared<ArraySource>(std::vector<double>{nan, nan}, std::vector<double>{nan, inf});
    source->markers = {marker_at(0)};
    const QImage image = decoded(generate_plot_image(SpectrumDataObject(source)));
    EXPECT_EQ(image.size(), QSize(1280, 960));
}

// Both positions are in picture pixels: `point` is the marker, `field` the centre of its label.
struct Placed {
    QString name;
    QPoint point;
    QPoint field;
};

// Stored diagrams on a plain picture, their fields placed by the test.
class DiagramPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. The label boxes are computed
        // from font metrics and would mean nothing with another font.
        ASSERT_TRUE(use_program_resources()) << "the program's fonts are not laid out";
        DatabaseOptions database;
        database.name = QStringLiteral("d");
        unit = project.project().create_unit(project.project().create_database(database), {});
    }

    // A new diagram with one field per entry, in order.
    std::shared_ptr<BaseDiagram> diagram_of(const std::vector<Placed>& fields)
    {
        auto diagram = project.project().create_diagram(unit, {});
        // One flat colour everywhere, so a pixel that differs from `background` must have been
        // drawn over the picture.
        QImage picture(496, 377, QImage::Format_RGB888);
        picture.fill(background);
        diagram->set_image(picture);
        for (const Placed& placed : fields) {
            PointOptions options;
            options.name = placed.name;
            const auto point = project.project().create_point(unit, options);
            FieldOptions place;
            place.point_x = placed.point.x();
            place.point_y = placed.point.y();
            place.field_x = placed.field.x();
            place.field_y = placed.field.y();
            project.project().create_field(diagram, point, place);
        }
        return diagram;
    }

    // The temporary diagram lives until the end of the full expression, so the dereferenced object
    // outlasts the drawing.
    QImage draw(const std::vector<Placed>& fields) { return decoded(generate_diagram_image(*diagram_of(fields))); }

    // The inside of a label box centred on `centre` (its edge left out), by the font's metrics.
    static QRect label_inside(const QString& name, QPoint centre)
    {
        const double width = 4 * GraphicsFieldItem::spacing + GraphicsFieldItem::icon_size +
                             GraphicsFieldItem::diagram_font_metrics().horizontalAdvance(name);
        const QRectF box(centre.x() - width / 2, centre.y() - GraphicsFieldItem::field_height / 2.0, width,
                         GraphicsFieldItem::field_height);
        // toAlignedRect rounds outwards by less than a pixel and the last step takes a whole one
        // back, so the area stays clear of the 3 pixel edge where smoothing and the frame would
        // differ.
        return box.adjusted(3, 3, -3, -3).toAlignedRect().adjusted(1, 1, -1, -1);
    }

    // An exact comparison that stops at the first difference. QRect's bottom and right are the
    // last pixels inside, hence <=. The area must lie within both images.
    static ::testing::AssertionResult same_pixels(const QImage& a, const QImage& b, const QRect& area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " differs";
        return ::testing::AssertionSuccess();
    }

    const QColor background{200, 120, 60};
    const QColor accent{QString::fromLatin1(diagram_palette::accent)};
    const QColor fill{QString::fromLatin1(diagram_palette::fill)};
    // Declared before `unit`, so the unit is released first and the project outlives it.
    TemporaryProject project;
    std::shared_ptr<BaseUnit> unit;
};

// The marker at (100, 100) and the label at (300, 250) put the line's middle at (200, 175).
TEST_F(DiagramPicture, IsOpaque496x377At96DpiWithMarkerAndLine)
{
    const QImage image = draw({{QStringLiteral("P1"), {100, 100}, {300, 250}}});
    EXPECT_EQ(image.size(), QSize(496, 377));
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    EXPECT_EQ(image.dotsPerMeterY(), 3780);
    EXPECT_TRUE(image.hasAlphaChannel());
    bool opaque = true;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque = opaque && image.pixelColor(x, y).alpha() == 255;
    EXPECT_TRUE(opaque);
    EXPECT_EQ(image.pixelColor(100, 100), fill) << "the marker's centre lies over its line";
    EXPECT_EQ(image.pixelColor(200, 175), accent) << "the line's middle";
    EXPECT_EQ(image.pixelColor(10, 10), background);
    // Two separately created empty diagrams must give the same picture, so the drawing does not
    // depend on the object.
    EXPECT_EQ(draw({}), draw({}));
}

TEST_F(DiagramPicture, LabelsLieOverMarkersAndLines)
{
    const QString name = QStringLiteral("AB");
    const QImage over_its_marker = draw({{name, {200, 150}, {200, 150}}});
    // The reference: the same label at the same place, with its own marker far off.
    const QImage marker_elsewhere = draw({{name, {40, 40}, {200, 150}}});
    // The label's field comes first, so the other marker would be on top if order decided.
    const QImage over_another = draw({{name, {40, 40}, {200, 150}}, {QStringLiteral("X"), {200, 150}, {40, 300}}});
    const QRect inside = label_inside(name, {200, 150});
    EXPECT_TRUE(same_pixels(over_its_marker, marker_elsewhere, inside));
    EXPECT_TRUE(same_pixels(over_another, marker_elsewhere, inside));
}

TEST_F(DiagramPicture, TheLaterFieldLiesOnTop)
{
    const QString first = QStringLiteral("First point");
    const QString second = QStringLiteral("Second");
    const Placed a{first, {60, 300}, {200, 150}};
    const Placed b{second, {400, 300}, {230, 155}};
    const QRect inside_b = label_inside(second, {230, 155});
    const QRect inside_a = label_inside(first, {200, 150});
    const QImage b_alone = draw({b});
    const QImage a_alone = draw({a});
    EXPECT_TRUE(same_pixels(draw({a, b}), b_alone, inside_b));
    const QImage b_first = draw({b, a});
    EXPECT_TRUE(same_pixels(b_first, a_alone, inside_a));
    // Shows that the two labels really overlap. Without this the checks above would pass for any
    // drawing order.
    EXPECT_FALSE(same_pixels(b_first, b_alone, inside_b));
}

// The label's centre is 6 pixels from the right edge, so its box runs past it. The picture must
// neither grow nor drop the label: its last column still shows it.
TEST_F(DiagramPicture, ALabelAtTheRightEdgeIsCutOff)
{
    const QImage image = draw({{QStringLiteral("Edge label"), {400, 200}, {490, 200}}});
    EXPECT_EQ(image.size(), QSize(496, 377));
    EXPECT_NE(image.pixelColor(495, 200), background);
}

// Deletions put off with deleteLater wait for an event loop, and none runs here, so a widget
// released that way would still be listed at the end.
TEST(ReportPictures, NothingIsLeftAfterFiftyPicturesWithoutTheEventLoop)
{
    use_program_resources();
    TemporaryProject project({1, 1, 3, 0});
    const auto unit = first_unit(project.project());
    auto diagram = project.project().create_diagram(unit, {});
    diagram->set_image(QImage(496, 377, QImage::Format_RGB888));
    for (const auto& point : unit->points_list())
        project.project().create_field(diagram, point, {});
    std::vector<double> x(3200);
    std::vector<double> y(3200);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i) * 0.25;
        y[i] = std::abs(std::sin(double(i) / 30.0));
    }
    const auto source = std::make_shared<ArraySource>(x, y);
    // Taken after the set-up, so only the 25 rounds of two pictures can change the list. The
    // comparison includes its order.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    for (int i = 0; i < 25; ++i) {
        EXPECT_FALSE(generate_diagram_image(*diagram).isEmpty());
        EXPECT_FALSE(generate_plot_image(SpectrumDataObject(source)).isEmpty());
    }
    EXPECT_EQ(QApplication::topLevelWidgets(), before);
}

}  // namespace
}  // namespace tervalis::testing
