/*
 * Checks where numeric and date axes put their ticks and what the labels say. A table row gives a
 * view range and a length in pixels; tickValues turns them into a step and tick positions,
 * tickStrings turns those into text, and expect_no_overlap measures that text with the axis' own
 * tick font. The date tests expect the process to run in Moscow time. The locale test also
 * switches the global default locale and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFontMetricsF>

#include <cmath>

#include "plotkit/axis_item.h"
#include "plotkit/date_axis_item.h"
#include "support/testing.h"

namespace plotkit {
namespace {

// Label widths can decide the step, as the fortnights row of the date test shows, so the expected
// steps belong to this family and size. Changing either may call for new table values.
QFont test_font()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    return font;
}

// Neighbouring labels of a horizontal axis keep a gap between them.
void expect_no_overlap(const AxisItem& axis, const Ticks& ticks, double min, double max, double size)
{
    const QStringList labels = axis.tickStrings(ticks.values, ticks.spacing);
    const QFontMetricsF metrics(axis.tickFont());
    // Needs max above min. A range of 0 to 10 on 1000 pixels gives 100 pixels a unit.
    const double pixels_per_unit = size / (max - min);
    // Starts at the second tick, so a list of one tick or none passes without a comparison.
    for (std::size_t i = 1; i < ticks.values.size(); ++i) {
        const double distance = (ticks.values[i] - ticks.values[i - 1]) * pixels_per_unit;
        // A label is taken as centred on its tick, so each neighbour reaches half its width into
        // the gap: widths of 60 and 40 need ticks more than 50 pixels apart.
        const double half_widths = (metrics.horizontalAdvance(labels[int(i)]) +
                                    metrics.horizontalAdvance(labels[int(i) - 1])) / 2;
        EXPECT_GT(distance, half_widths) << labels[int(i) - 1].toStdString() << " / "
                                         << labels[int(i)].toStdString();
    }
}

// The last four fields describe the expected ticks. For -3.7 to 2.2 with step 1 they are -3, -2,
// -1, 0, 1 and 2: first is -3 and count is 6.
struct TickCase {
    const char* name;
    double min;
    double max;
    double pixels;
    double step;
    double first;
    std::size_t count;
    const char* first_label;
};

TEST(AxisItemTest, TicksTakeNiceStepsAtEveryZoom)
{
    const TickCase cases[] = {
        {"unit range", 0, 1, 1000, 0.1, 0, 11, "0.0"},
        {"thousands", 0, 1000, 1000, 100, 0, 11, "0"},
        {"negative to positive", -3.7, 2.2, 600, 1, -3, 6, "-3"},
        {"small values", 0.0012, 0.0031, 800, 0.0002, 0.0012, 10, "0.0012"},
        {"epoch seconds", 1700000000, 1700000010, 1000, 1, 1700000000, 11, "1700000000"},
        {"epoch seconds zoomed to milliseconds", 1700000000, 1700000000.01, 1000, 0.002,
         1700000000, 6, "1700000000.000"},
    };
    // One axis serves all the rows, so ticks must follow from the arguments and not from the range
    // asked for before.
    AxisItem axis(QStringLiteral("bottom"));
    axis.setTickFont(test_font());
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticks ticks = axis.tickValues(c.min, c.max, c.pixels);
        EXPECT_DOUBLE_EQ(ticks.spacing, c.step);
        // Stops the test on a wrong count, because front() below must not run on an empty list.
        ASSERT_EQ(ticks.values.size(), c.count);
        // Within a few units in the last place of the values themselves.
        const double tolerance = std::max(c.step * 1e-6, std::abs(c.first) * 1e-15);
        // Near 1.7e9 neighbouring doubles lie about 2.4e-7 apart, so steps of 0.002 cannot be met
        // exactly. The tolerance there is 1.7e-6, while a millionth of the step would be 2e-9.
        EXPECT_NEAR(ticks.values.front(), c.first, tolerance);
        for (std::size_t i = 1; i < ticks.values.size(); ++i)
            EXPECT_NEAR(ticks.values[i] - ticks.values[i - 1], c.step, tolerance);
        // The decimals follow the spacing and not the value: 0 reads "0.0" at step 0.1 but "0" at
        // step 100.
        EXPECT_EQ(axis.tickStrings(ticks.values, ticks.spacing).front(), c.first_label);
        expect_no_overlap(axis, ticks, c.min, c.max, c.pixels);
    }
}

TEST(AxisItemTest, EndLabelMovedOntoItsNeighbourIsLeftOut)
{
    // Boxes are 80 wide, so one placed at 0 ends at 80: it covers the start of a box at 50 and
    // stays clear of one at 100.
    const auto row = [](std::initializer_list<double> lefts) {
        std::vector<QRectF> boxes;
        for (double left : lefts)
            boxes.emplace_back(left, 0, 80, 12);
        return boxes;
    };
    struct Case {
        std::vector<QRectF> centred, moved;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {row({0, 100, 200}), row({0, 100, 200}), {true, true, true}},     // nothing moved
        {row({-40, 50, 140}), row({0, 50, 140}), {false, true, true}},    // first moved onto the second
        {row({-40, 100, 200}), row({0, 100, 200}), {true, true, true}},   // moved, still clear
        {row({0, 90, 150}), row({0, 90, 120}), {true, true, false}},      // last moved onto the one before
        {row({-40}), row({0}), {true}},                                   // a single label stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown_tick_labels(c.centred, c.moved), c.shown);
}

TEST(AxisItemTest, LabelShowsTextAndUnits)
{
    // The same axis is relabelled throughout, so text or units kept from an earlier call would
    // show up.
    AxisItem axis(QStringLiteral("left"));
    axis.setLabel(QStringLiteral("Frequency"), QStringLiteral("Hz"));
    EXPECT_EQ(axis.labelString(), "Frequency (Hz)");
    axis.setLabel(QStringLiteral("Time"), std::nullopt);
    EXPECT_EQ(axis.labelString(), "Time");
    axis.setLabel(std::nullopt, std::nullopt);
    EXPECT_EQ(axis.labelString(), "");
}

// first_label is the Russian text and english_label the English one. The local time is checked as
// well, since a label such as "2004" would hide a tick placed later in that year.
struct DateCase {
    const char* name;
    double min;
    double max;
    double pixels;
    double step;
    const char* first_label;
    const char* english_label;
    const char* first_local_time;  // the first tick, ISO local time
    double english_step = 0;       // where English labels need another step
};

// 1700000000 is 2023-11-15 01:13:20 in Moscow (UTC+3), the tests' time zone.
constexpr double t0 = 1700000000;

TEST(DateAxisItemTest, LabelsLocalTimeFromYearsToSeconds)
{
    // Long steps are nominal: 28 days stands for a month and 365 days for a year, while the first
    // ticks still fall on calendar starts such as 2022-11-01.
    const DateCase cases[] = {
        {"decades", t0 - 20 * 365 * 86400.0, t0, 1000, 2 * 365 * 86400.0, "2004", "2004", "2004-01-01T00:00:00"},
        {"years", t0 - 15 * 365 * 86400.0, t0, 1000, 365 * 86400.0, "2009", "2009", "2009-01-01T00:00:00"},
        {"months", t0 - 400 * 86400.0, t0, 1000, 28 * 86400.0, "11.2022", "2022-11", "2022-11-01T00:00:00"},
        // The English form is wider: its labels would touch at two weeks.
        {"fortnights", t0 - 200 * 86400.0, t0, 1000, 14 * 86400.0, "01.05.23", "2023-05", "2023-05-01T00:00:00",
         28 * 86400.0},
        {"days", t0 - 10 * 86400.0, t0, 1000, 86400, "06.11.23", "2023-11-06", "2023-11-06T00:00:00"},
        {"hours", t0 - 12 * 3600.0, t0, 1000, 3600.0, "14.11 14:00", "11-14 14:00", "2023-11-14T14:00:00"},
        {"minutes", t0 - 600, t0, 1000, 60, "01:04", "01:04", "2023-11-15T01:04:00"},
        {"seconds", t0, t0 + 10, 1000, 1, "01:13:20", "01:13:20", "2023-11-15T01:13:20"},
        {"milliseconds", t0 + 0.5, t0 + 0.52, 1000, 0.002, "01:13:20.500", "01:13:20.500", "2023-11-15T01:13:20"},
    };
    const QLocale kept;
    DateAxisItem axis;
    axis.setTickFont(test_font());
    // Dates in the interface's one form: Russian's, and the year first in English.
    for (const DateCase& c : cases)
        for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
            SCOPED_TRACE(std::string(c.name) + (language == QLocale::Russian ? ", Russian" : ", English"));
            // Must come before tickValues, since the language sets the label width and so can
            // change the step as well as the text.
            QLocale::setDefault(QLocale(language));
            const Ticks ticks = axis.tickValues(c.min, c.max, c.pixels);
            EXPECT_DOUBLE_EQ(ticks.spacing, language == QLocale::English && c.english_step > 0 ? c.english_step : c.step);
            ASSERT_FALSE(ticks.values.empty());
            const QStringList labels = axis.tickStrings(ticks.values, ticks.spacing);
            EXPECT_EQ(labels.front(), language == QLocale::Russian ? c.first_label : c.english_label);
            // The floor drops the fraction of a second: a first tick at t0 + 0.5 is compared as
            // 01:13:20.
            const QDateTime first = QDateTime::fromSecsSinceEpoch(
                static_cast<qint64>(std::floor(ticks.values.front())), Qt::LocalTime);
            EXPECT_EQ(first.toString(Qt::ISODate), c.first_local_time);
            for (double value : ticks.values) {
                EXPECT_GE(value, c.min);
                EXPECT_LE(value, c.max);
            }
            expect_no_overlap(axis, ticks, c.min, c.max, c.pixels);
        }
    // The default locale is shared by the whole process, so tests run later would otherwise see
    // English.
    QLocale::setDefault(kept);
}

TEST(DateAxisItemTest, SecondTicksKeepEpochPrecision)
{
    DateAxisItem axis;
    axis.setTickFont(test_font());
    const Ticks ticks = axis.tickValues(t0 + 0.25, t0 + 5.75, 600);
    // The range runs from 0.25 to 5.75 seconds after t0, which leaves the whole seconds 1 to 5.
    // Doubles hold whole seconds of this size exactly, hence the exact comparison below.
    ASSERT_EQ(ticks.values.size(), 5u);
    for (std::size_t i = 0; i < ticks.values.size(); ++i)
        EXPECT_EQ(ticks.values[i], t0 + 1 + static_cast<double>(i));
    EXPECT_EQ(axis.tickStrings(ticks.values, ticks.spacing).back(), "01:13:25");
}

}  // namespace
}  // namespace plotkit
