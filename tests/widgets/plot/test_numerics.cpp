// Curve numerics, indicator positions and label texts: pure code, no application needed.

#include "curves.h"
#include "support/testing.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/overlay.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <ctime>
#include <random>

namespace tervalis::testing {
namespace {

// NaN is unequal to everything, itself included, so expected NaN results below are checked with
// std::isnan or as text.
const double nan = std::nan("");

struct XToIndexCase {
    std::vector<double> array;
    double value;
    double index;
};

TEST(CurveNumerics, XToIndexFindsTheFractionalIndexAndClampsOutsideTheCurve)
{
    // The value 5 in {0, 10, 20} is halfway between samples 0 and 1, giving 0.5. When a value
    // occurs twice the later sample counts: 1 in {0, 1, 1, 2} gives 2. Values beyond either end
    // return the first or last index, and a single sample gives 0 for any value.
    const std::vector<XToIndexCase> cases = {
        {{0, 1, 2, 3}, 2, 2},    {{0, 1, 2, 3}, 2.5, 2.5}, {{0, 10, 20}, 5, 0.5},  {{0, 10, 20}, 0, 0},
        {{0, 10, 20}, 20, 2},    {{0, 1, 1, 2}, 1, 2},     {{0, 10, 20}, 2.5, 0.25},
        {{0, 10, 20}, -7, 0},    {{0, 10, 20}, 35, 2},     {{5}, 5, 0},            {{5}, 9, 0},
        {{5}, 1, 0},
    };
    for (const XToIndexCase& c : cases)
        EXPECT_EQ(x_to_index(c.array, c.value), c.index) << "value " << c.value;
    // An empty array and a NaN value have no nearest end to clamp to, so both throw.
    EXPECT_THROW(x_to_index({}, 1), CurveIndexError);
    EXPECT_THROW(x_to_index({0, 1}, nan), CurveIndexError);
}

TEST(CurveNumerics, XToIndexStaysInsideAnUnsortedArray)
{
    // For unsorted data with a NaN inside no particular index is promised, just one between 0 and
    // 5 that can be used to read the six samples.
    const std::vector<double> unsorted = {5, 0, 9, 1, nan, 3};
    for (double value : {-1.0, 0.0, 2.0, 4.0, 6.0, 100.0}) {
        const double index = x_to_index(unsorted, value);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 5);
    }
}

struct InterpolationCase {
    double index;
    double x;
    double y;
};

TEST(CurveNumerics, CurveIsReadAtFractionalIndices)
{
    const auto curve = waveform({0, 10, 20, 30}, {1, 3, 5, 9});
    // Index 2.25 reads x = 20 + 0.25 * 10 = 22.5 and y = 5 + 0.25 * (9 - 5) = 6.
    const std::vector<InterpolationCase> cases = {
        {2, 20, 5}, {2.0, 20, 5}, {2.25, 22.5, 6.0}, {3, 30, 9}, {2.5, 25, 7}, {0, 0, 1}, {0.5, 5, 2},
    };
    for (const InterpolationCase& c : cases) {
        EXPECT_EQ(get_data_in_between_values(*curve, c.index), std::pair(c.x, c.y)) << "index " << c.index;
        // The y-only reader must agree with the pair reader at each index.
        EXPECT_EQ(get_data_object_y(*curve, c.index), c.y) << "index " << c.index;
    }
    // Unlike x_to_index(), reading does not clamp: even 3.000001, just past the last index 3,
    // throws.
    for (double outside : {3.5, 3.000001, 4.0, -0.5, -1.0, nan, double(INFINITY)}) {
        EXPECT_THROW(get_data_in_between_values(*curve, outside), CurveIndexError) << outside;
        EXPECT_THROW(get_data_object_y(*curve, outside), CurveIndexError) << outside;
    }
    // An empty curve has no index 0 either.
    EXPECT_THROW(get_data_in_between_values(*waveform({}, {}), 0), CurveIndexError);
}

TEST(CurveNumerics, PhaseIsInterpolatedWithoutAWrap)
{
    const auto spectrum = harmonic_spectrum({0, 1, 2}, {1, 1, 1}, {350, 10, 20});
    // Halfway between 350 and 10 degrees the result is the plain mean (350 + 10) / 2 = 180, not
    // the 0 that going the short way round would give.
    EXPECT_EQ(get_phase_in_between_values(*spectrum, 0.5), 180);
    EXPECT_EQ(get_phase_in_between_values(*spectrum, 1), 10);
    EXPECT_EQ(get_phase_in_between_values(*spectrum, 1.5), 15);
    EXPECT_THROW(get_phase_in_between_values(*spectrum, 2.5), CurveIndexError);
    // This spectrum is built from x and y values without phases, so asking for a phase throws even
    // at a valid index.
    const auto plain = std::make_shared<SpectrumDataObject>(fake_source({0, 1}, {1, 2}));
    EXPECT_THROW(get_phase_in_between_values(*plain, 0), CurveIndexError);
}

TEST(CurveNumerics, FrequencyCorrectionWeighsFourSamplesAroundThePeak)
{
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6};
    using Result = std::optional<std::pair<double, double>>;
    EXPECT_EQ(freq_correction(x, {0, 0, 1, 2, 1, 0, 0}, 3), (Result{{3.0, 2.0}}));
    // The samples run from two before the peak to one after it, weighted by their squares: (1*1 +
    // 2*1 + 3*4 + 4*1) / (1 + 1 + 4 + 1) = 19/7. The second value is the peak's own y, unchanged.
    const Result four = freq_correction(x, {0, 1, 1, 2, 1, 1, 0}, 3);
    ASSERT_TRUE(four);
    EXPECT_DOUBLE_EQ(four->first, 19.0 / 7.0);  // five samples would give 3.0
    EXPECT_EQ(four->second, 2.0);
    // All-zero samples have a weight sum of zero, so there is no result instead of a division by
    // zero.
    EXPECT_EQ(freq_correction(x, {0, 0, 0, 0, 0, 0, 0}, 3), Result());
    // Indices 0 and 1 lack two samples before the peak and give no result, whereas a missing
    // sample after the peak is tolerated, as the case at index 6 shows.
    EXPECT_EQ(freq_correction(x, {1, 1, 1, 1, 1, 1, 1}, 0), Result());
    EXPECT_EQ(freq_correction(x, {1, 1, 1, 1, 1, 1, 1}, 1), Result());
    EXPECT_EQ(freq_correction(x, {0, 0, 0, 0, 1, 2, 1}, 6), (Result{{(4 + 20 + 6) / 6.0, 1.0}}));  // three samples
    EXPECT_EQ(freq_correction(x, {0, 0, 1, nan, 1, 0, 0}, 3), Result());
    // An index outside the array is an error and throws, in contrast to the empty results above.
    EXPECT_THROW(freq_correction(x, {0, 0, 1, 2, 1, 0, 0}, 7), CurveIndexError);
}

TEST(CurveNumerics, Levels)
{
    // The band limits are exclusive: between 10 and 30 only the sample at 20 counts, so the level
    // is 4 * 0.818 = 3.272. The flag in the next call leaves the factor out.
    EXPECT_DOUBLE_EQ(calculate_overall_level_spectrum({10, 20, 30}, {3, 4, 12}, {10, 30}), 3.272);
    EXPECT_DOUBLE_EQ(calculate_overall_level_spectrum({10, 20, 30}, {3, 4, 12}, {10, 30}, true), 4.0);
    // Here all three samples are inside: sqrt(9 + 16 + 144) = 13, times the factor.
    EXPECT_DOUBLE_EQ(calculate_overall_level_spectrum({10, 20, 30}, {3, 4, 12}, {5, 35}), 13 * 0.818);
    // A reversed band and one of zero width contain no sample and give 0.
    EXPECT_EQ(calculate_overall_level_spectrum({10, 20, 30}, {3, 4, 12}, {30, 10}), 0);
    EXPECT_EQ(calculate_overall_level_spectrum({10, 20, 30}, {3, 4, 12}, {20, 20}), 0);

    EXPECT_DOUBLE_EQ(level_waveform({0, 1, 2}, {1, 1, 1}), std::sqrt(2.0));
    // The squares 9 and 1 have a trapezoid mean of 5 over the interval, and the root of twice that
    // is expected. A single sample spans no time and gives NaN, while empty input throws.
    EXPECT_DOUBLE_EQ(level_waveform({0, 2}, {3, 1}), std::sqrt(10.0));
    EXPECT_TRUE(std::isnan(level_waveform({1}, {4})));
    EXPECT_THROW(level_waveform(std::vector<double>{}, std::vector<double>{}), CurveIndexError);

    EXPECT_DOUBLE_EQ(level_spectrum({1, -1, 1, -1}), 1.0);
    EXPECT_DOUBLE_EQ(level_spectrum({3}), 3.0);
    EXPECT_DOUBLE_EQ(level_spectrum({2, 2, 2, 2}), 2.0);  // the mean counts
    EXPECT_THROW(level_spectrum({}), CurveIndexError);

    // RMS() removes the mean first: around 2.5 the squared deviations 2.25, 0.25, 0.25 and 2.25
    // average 1.25. A constant signal therefore gives 0, where level_spectrum() gives the constant
    // itself. Empty input is NaN here, not an exception.
    EXPECT_DOUBLE_EQ(RMS({1, 2, 3, 4}), std::sqrt(1.25));
    EXPECT_EQ(RMS({5, 5, 5}), 0);
    EXPECT_TRUE(std::isnan(RMS({})));
}

TEST(CurveNumerics, TrendFitsAStraightLineOverAnIndexRange)
{
    using Fit = std::pair<std::vector<double>, std::vector<double>>;
    EXPECT_EQ(trend({0, 1, 2, 3}, {1, 3, 5, 7}, 0, 4), (Fit{{0, 1, 2, 3}, {1, 3, 5, 7}}));
    // The range includes its start and excludes its end. The stray 9 at index 0 lies outside and
    // must not bend the line through the other three points.
    EXPECT_EQ(trend({0, 1, 2, 3}, {9, 3, 5, 7}, 1, 4), (Fit{{1, 2, 3}, {3, 5, 7}}));
    EXPECT_EQ(trend({0, 1, 2, 3}, {1, 3, 5, 7}, 2, 2), Fit());
    // One point determines no slope, so its fitted value is NaN, whereas an empty range gives
    // empty vectors.
    const Fit single = trend({0, 1}, {1, 3}, 1, 2);
    EXPECT_TRUE(std::isnan(single.second[0]));
    // An end beyond the size, a reversed range and a negative start throw instead of being
    // trimmed.
    EXPECT_THROW(trend({0, 1}, {1, 3}, 1, 3), CurveIndexError);
    EXPECT_THROW(trend({0, 1}, {1, 3}, 2, 1), CurveIndexError);
    EXPECT_THROW(trend({0, 1}, {1, 3}, -1, 1), CurveIndexError);
}

struct NearestCase {
    std::vector<double> x;
    double at;
    // Unset when no sample can be compared: the array is empty or all NaN, or the target is NaN.
    std::optional<std::size_t> index;
};

TEST(SampleSearchTest, NearestSampleWithTheLowestIndexOnATie)
{
    // The lowest index wins a tie in unsorted arrays too: in {30, 0, 20, 10} the value 5 is
    // equally far from index 1 and index 3, and 1 is expected. NaN samples are skipped without
    // shifting the indices of the others.
    const std::vector<NearestCase> cases = {
        {{0, 10, 20, 30}, 5, 0},          // midway: the lower index
        {{0, 10, 20, 30}, 15, 1},         {{0, 10, 20, 30}, 16, 2},  {{0, 10, 20, 30}, -100, 0},
        {{0, 10, 20, 30}, 100, 3},        {{0, 10, 10, 20}, 10, 1},  {{0, 10, 10, 20}, 11, 1},
        {{0, 10, 10, 20}, 16, 3},         {{30, 0, 20, 10}, 5, 1},   {{30, 0, 20, 10}, 25, 0},
        {{30, 0, 20, 10}, 100, 0},        {{30, 0, 20, 10}, -5, 1},  {{20, 10, 20, 10}, 15, 0},
        {{20, 10, 20, 10}, 10, 1},        {{20, 10, 20, 10}, 19, 0}, {{nan, 1, 2}, 0, 1},
        {{3, nan, 1}, 2, 0},              {{7}, -3, 0},              {{}, 1, std::nullopt},
        {{nan, nan}, 1, std::nullopt},    {{0, 1}, nan, std::nullopt},
    };
    for (const NearestCase& c : cases) {
        const SampleSearch search(c.x);
        EXPECT_EQ(search.nearest(c.at), c.index) << "at " << c.at << " of " << ::testing::PrintToString(c.x);
    }
}

TEST(SampleSearchTest, AgreesWithAFullScanOnRandomCurves)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 40);
    for (int round = 0; round < 200; ++round) {
        std::vector<double> x(std::size_t(1 + round % 17));
        // Half steps from 0 to 20 make duplicates likely, so the rule for ties is exercised often.
        for (double& v : x)
            v = value(random) / 2.0;
        // Even rounds are sorted and odd ones stay in random order, so both kinds of input are
        // compared with the scan.
        if (round % 2 == 0)
            std::sort(x.begin(), x.end());
        const SampleSearch search(x);
        for (int at = -2; at <= 42; ++at) {
            // The added quarter steps put many targets exactly midway between two possible
            // samples, such as 0.75 between 0.5 and 1.0, and the loop limits reach past both ends
            // of the value range.
            const double target = at / 2.0 + 0.25 * (at % 3);
            std::size_t best = 0;
            // The strict comparison keeps the earlier sample on a tie, which is the rule nearest()
            // has to follow.
            for (std::size_t i = 1; i < x.size(); ++i)
                if (std::abs(x[i] - target) < std::abs(x[best] - target))
                    best = i;
            ASSERT_EQ(search.nearest(target), best) << "round " << round << " at " << target;
        }
    }
}

TEST(IndicatorPositions, HarmonicsStopAtTheLastSample)
{
    using indicator_positions::harmonics;
    // The cursor itself is not repeated: multiples start at twice its index. With 30 samples the
    // last index is 29, so 30 is left out; with 31 it is included.
    EXPECT_EQ(harmonics(35, 10, 100), (std::vector<double>{20, 30}));
    EXPECT_EQ(harmonics(30, 10, 100), (std::vector<double>{20}));
    EXPECT_EQ(harmonics(31, 10, 100), (std::vector<double>{20, 30}));
    EXPECT_EQ(harmonics(20, 10, 100), std::vector<double>());
    EXPECT_EQ(harmonics(10, 3.2, 100), (std::vector<double>{6.4}));  // 9.6 needs sample 10
    EXPECT_EQ(harmonics(10, 2.5, 100), (std::vector<double>{5.0, 7.5}));
    EXPECT_EQ(harmonics(11, 2.5, 100), (std::vector<double>{5.0, 7.5, 10.0}));
    const std::vector<double> many = harmonics(10000, 5, 100);
    // The limit is on the number of positions: 100 multiples from 2 * 5 = 10 to 101 * 5 = 505,
    // although more would fit.
    ASSERT_EQ(many.size(), 100U);
    EXPECT_EQ(many.front(), 10);
    EXPECT_EQ(many.back(), 505);
    // Multiples of 0 would all fall on the cursor, so index 0 gives none, and neither does NaN.
    EXPECT_TRUE(harmonics(0, 1, 100).empty());
    EXPECT_TRUE(harmonics(100, nan, 100).empty());
}

TEST(IndicatorPositions, SubHarmonicsHalveTheIndex)
{
    const std::vector<double> positions = indicator_positions::subharmonics(8, 100);
    ASSERT_EQ(positions.size(), 100U);
    EXPECT_EQ(positions[0], 4.0);
    EXPECT_EQ(positions[1], 2.0);
    EXPECT_EQ(positions[3], 0.5);
    // Entry i is the index divided by 2 to the power i + 1. Halving is exact in binary, so the
    // last one can be compared exactly; positions below sample 1 are kept, not cut off.
    EXPECT_EQ(positions[99], 8 / std::pow(2.0, 100));
    EXPECT_EQ(indicator_positions::subharmonics(7, 100)[0], 3.5);
}

struct SideBandCase {
    std::size_t n;
    double a;
    double b;
    std::vector<double> left;
    // Just the first positions on the right; right_count holds their full number, while left lists
    // its side completely.
    std::vector<double> right_head;
    std::size_t right_count;
};

TEST(IndicatorPositions, SideBandsRepeatTheCursorSpacing)
{
    // The spacing is the distance between the two cursors, in either order. The left side runs
    // down from the lower cursor and stops before 0, so 5 and 10 give nothing there; the right
    // side runs up from the higher cursor to at most 50 positions or the last sample.
    const std::vector<SideBandCase> cases = {
        {1000, 100, 110, {90, 80, 70, 60, 50, 40, 30, 20, 10}, {120, 130}, 50},
        {1000, 110, 100, {90, 80, 70, 60, 50, 40, 30, 20, 10}, {120, 130}, 50},
        {1000, 5, 10, {}, {15, 20}, 50},
        {20, 10, 19, {1}, {}, 0},                       // the right cursor on the last sample
        {1000, 10, 12.5, {7.5, 5.0, 2.5}, {15.0, 17.5}, 50},
        {16, 10, 12.5, {7.5, 5.0, 2.5}, {15.0}, 1},     // 15 is the last sample
        {15, 10, 12.5, {7.5, 5.0, 2.5}, {}, 0},
        {16, 10, 12.7, {7.3, 4.6, 1.9}, {}, 0},         // 15.4 would need sample 16
    };
    for (const SideBandCase& c : cases) {
        const std::vector<double> positions = indicator_positions::side_bands(c.n, c.a, c.b, 50);
        // Both sides come in one vector, left part first. The size has to match before the loops
        // below index into it.
        ASSERT_EQ(positions.size(), c.left.size() + c.right_count) << c.n << " " << c.a << " " << c.b;
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_NEAR(positions[i], c.left[i], 1e-9);
        for (std::size_t i = 0; i < c.right_head.size(); ++i)
            EXPECT_NEAR(positions[c.left.size() + i], c.right_head[i], 1e-9);
        for (double position : positions) {
            EXPECT_GT(position, 0);
            EXPECT_LE(position, double(c.n - 1));
        }
    }
    const std::vector<double> comb = indicator_positions::side_bands(1000, 100, 110, 50);
    EXPECT_EQ(comb.back(), 610);
    // Cursors on the same index have no spacing to repeat.
    EXPECT_TRUE(indicator_positions::side_bands(100, 10, 10, 50).empty());
}

TEST(IndicatorPositions, FirstGapBelowTheThreshold)
{
    // The gaps halve from 2: 2, 1, 0.5, 0.25 and so on. For the threshold 0.5 the first smaller
    // gap is 0.25 at index 3; for 0.05 it is 0.03125 at index 6. All stay above zero, so threshold
    // 0 finds none.
    std::vector<double> gaps;
    for (double gap = 2; gaps.size() < 99; gap /= 2)
        gaps.push_back(gap);
    using indicator_positions::first_gap_below;
    EXPECT_EQ(first_gap_below(gaps, 100 * 0.005), 3U);  // equal to the threshold does not end the run
    EXPECT_EQ(first_gap_below(gaps, 10 * 0.005), 6U);
    EXPECT_EQ(first_gap_below(gaps, 1000 * 0.005), 0U);
    EXPECT_EQ(first_gap_below(gaps, 0), std::nullopt);
    EXPECT_EQ(first_gap_below({-1}, 0.5), 0U);
}

// Sets the process time zone for the life of the object.
class ScopedTimeZone {
public:
    // The old value is read in the initialiser, before the body overwrites the variable; tzset()
    // then makes the C library take up the new zone.
    explicit ScopedTimeZone(const char* zone) : previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", previous_);
        tzset();
    }

private:
    QByteArray previous_;
};

TEST(PlotTexts, FixedPointAndDateTimes)
{
    EXPECT_EQ(fixed2(12.3456), QStringLiteral("12.35"));
    // The minus sign stays even when the digits round to zero.
    EXPECT_EQ(fixed2(-0.004), QStringLiteral("-0.00"));
    EXPECT_EQ(fixed2(nan), QStringLiteral("nan"));
    EXPECT_EQ(fixed2(1234567.0), QStringLiteral("1234567.00"));

    // The 750 milliseconds are there to show that fractions of a second are dropped, not rounded
    // up to 10.
    const QDateTime taken(QDate(2024, 3, 5), QTime(7, 8, 9, 750));
    EXPECT_EQ(datetime_string(taken), QStringLiteral("2024-03-05 07:08:09"));
    EXPECT_EQ(datetime_string(taken.toMSecsSinceEpoch() / 1000.0), QStringLiteral("2024-03-05 07:08:09"));
    {
        // The Russian window's own form.
        const QLocale kept;
        // The default locale is process-wide, so it is put back afterwards for the tests that
        // follow. A failed EXPECT does not leave the block, so the restoring line is still
        // reached.
        QLocale::setDefault(QLocale(QLocale::Russian));
        EXPECT_EQ(datetime_string(taken), QStringLiteral("05.03.24 07:08:09"));
        QLocale::setDefault(kept);
    }
    EXPECT_EQ(datetime_string(nan), QStringLiteral("nan"));

    // One instant on each side of the clock change: Berlin shows 14:00 in July and 13:00 in
    // January for the same UTC noon, so the offset must belong to the date shown and not to today.
    const double summer = 1719835200;  // 2024-07-01 12:00:00 UTC
    const double winter = 1704110400;  // 2024-01-01 12:00:00 UTC
    {
        ScopedTimeZone utc("UTC");
        EXPECT_EQ(datetime_string(summer), QStringLiteral("2024-07-01 12:00:00"));
        EXPECT_EQ(datetime_string(winter + 0.9), QStringLiteral("2024-01-01 12:00:00"));
    }
    {
        ScopedTimeZone berlin("Europe/Berlin");
        EXPECT_EQ(datetime_string(summer), QStringLiteral("2024-07-01 14:00:00"));
        EXPECT_EQ(datetime_string(winter), QStringLiteral("2024-01-01 13:00:00"));
    }
}

struct LabelCase {
    double x;
    double y;
    bool x_datetime;
    // When set, it is appended to y after a slash with a degree sign; when unset, the slash is
    // missing too.
    std::optional<double> phase;
    QString text;
};

TEST(PlotTexts, CoordinateLabels)
{
    // The zone has to be set before evening is computed, because both that conversion and the
    // label use local time; 22:13:20 then comes back unchanged.
    ScopedTimeZone moscow("Europe/Moscow");
    const double evening = QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20)).toSecsSinceEpoch();
    const std::vector<LabelCase> cases = {
        {12.3456, 0.1, false, std::nullopt, QStringLiteral("x: 12.35, y: 0.10")},
        {12.3456, 0.1, false, -37.256, QStringLiteral("x: 12.35, y: 0.10/-37.26°")},
        {evening, 0.1, true, std::nullopt, QStringLiteral("x: 2023-11-14 22:13:20, y: 0.10")},
        {49.8712, 0.0123, false, -12.5, QStringLiteral("x: 49.87, y: 0.01/-12.50°")},
        {1, -0.004, false, std::nullopt, QStringLiteral("x: 1.00, y: -0.00")},
        {1, nan, false, std::nullopt, QStringLiteral("x: 1.00, y: nan")},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(overlay::coordinates_text(c.x, c.y, c.x_datetime, c.phase), c.text);
}

}  // namespace
}  // namespace tervalis::testing
