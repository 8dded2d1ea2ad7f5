/*
 * Checks the numeric rules behind the editor's derived values: sample counts, frequency limits,
 * envelope caps and choice lists. The functions under test take plain numbers and lists, so the
 * expected results are literals that can be worked out by hand. Sample counts, frequencies and
 * periods are tied by the factor 2.56, as in 256 samples for 1000 Hz over 100 ms.
 */
#include <gtest/gtest.h>

#include "tabs/database/spec/rules.h"

#include <cmath>
#include <limits>

namespace tervalis::spec_rules {
namespace {

const std::vector<int> SAMPLES{256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 524288, 1048576};
const std::vector<double> CHOICES{2, 500, 2500};

TEST(SpecRules, RelativeResolutionMatchesTheFirstEightSampleSizes)
{
    struct Case {
        double upper;
        double period;
        int index;
    };
    for (const Case& c : {Case{1000, 100, 0}, Case{5000, 100, 3}, Case{10000, 100, 4}, Case{0.5, 100, 0},
                          Case{40000, 100, 6}, Case{200000, 100, 7}}) {
        // The count needed is 2.56 * upper * period / 1000, and the first size not below it is
        // matched: 5000 over 100 needs 1280, so index 3 (2048).
        const double v = relative_resolution(RelativeResolutionType::PARAMETERS_FREQUENCY, c.upper, c.period);
        EXPECT_EQ(match_resolution(SAMPLES, v), c.index) << c.upper;
    }
    EXPECT_DOUBLE_EQ(relative_resolution(RelativeResolutionType::PARAMETERS_FREQUENCY, 1000, 100), 256.0);
    EXPECT_DOUBLE_EQ(relative_resolution(RelativeResolutionType::PARAMETERS_PERIOD, 10000, 100), 256.0);
    // Above 32768 the search ends at index 7, not at the last value.
    EXPECT_EQ(match_resolution(SAMPLES, 32769), 7);
    EXPECT_EQ(match_resolution(SAMPLES, 1e9), 7);
}

TEST(SpecRules, EnvelopeCapIsTheNextHundredAboveTwelvePointTwoFivePercent)
{
    // 12.25 % of 8000 is 980, so the cap is 1000; 10000 gives 1225 and so 1300.
    for (const auto& [filter, cap] : std::vector<std::pair<double, double>>{
             {1000, 200}, {2000, 300}, {4000, 500}, {8000, 1000}, {10000, 1300}, {25000, 3100}})
        EXPECT_EQ(envelope_cap(filter), cap) << filter;
}

TEST(SpecRules, WaveformLimits)
{
    EXPECT_DOUBLE_EQ(waveform_upper_frequency(256, 100), 1000);
    EXPECT_DOUBLE_EQ(waveform_upper_frequency(2048, 100), 8000);
    // 16384 samples over 100 would give 64000, so the cap of 40000 applies.
    EXPECT_DOUBLE_EQ(waveform_upper_frequency(16384, 100), 40000);
    EXPECT_DOUBLE_EQ(waveform_upper_frequency(256, 10240), 9.765625);
    EXPECT_DOUBLE_EQ(waveform_upper_harmonic(1024, 4), 100);
    EXPECT_DOUBLE_EQ(waveform_upper_harmonic(1048576, 0.5), 819200);
    EXPECT_DOUBLE_EQ(waveform_range(1024, 100, 1000), 200);
    EXPECT_NEAR(shortest_period(1024, 1000), 3265.306, 0.001);
    // At the shortest period the range is exactly 12.25 % of the filter frequency.
    EXPECT_NEAR(waveform_range(1024, shortest_period(1024, 1000), 1000), 122.5, 1e-9);
}

TEST(SpecRules, ZeroPeriodGivesTheCapsNotInfinity)
{
    EXPECT_EQ(waveform_range(1024, 0, 1000), 200);
    EXPECT_EQ(waveform_upper_frequency(1024, 0), 40000);
}

TEST(SpecRules, DoubledHarmonicStaysInsideTheIntegerRange)
{
    constexpr int LIMIT = 2147483647;
    EXPECT_EQ(doubled_harmonic(7, -LIMIT, LIMIT), 14);
    // Twice this value does not fit an int, so the result stops at the bound.
    EXPECT_EQ(doubled_harmonic(LIMIT, -LIMIT, LIMIT), LIMIT);
    EXPECT_EQ(doubled_harmonic(-LIMIT, -LIMIT, LIMIT), -LIMIT);
}

TEST(SpecRules, ChoiceWalks)
{
    // The last choice below the bound; equal to the bound is passed over.
    EXPECT_EQ(last_choice_below(CHOICES, 500), 0);
    EXPECT_EQ(last_choice_below(CHOICES, 3000), 2);
    EXPECT_EQ(last_choice_below(CHOICES, 1.5), std::nullopt);
    // Leading choices not above the bound; equal to the bound is offered.
    struct Case {
        double upper;
        int count;
    };
    // The bound is half the upper limit: 1000 gives 500, which still admits both 2 and 500.
    for (const Case& c : {Case{1000, 2}, Case{4000, 2}, Case{8000, 3}, Case{40000, 3}, Case{9.765625, 1}, Case{3, 0}})
        EXPECT_EQ(leading_choices(CHOICES, c.upper / 2), c.count) << c.upper;
    EXPECT_EQ(kept_choice(2, 2), 1);
    EXPECT_EQ(kept_choice(1, 3), 1);
    EXPECT_EQ(kept_choice(-1, 3), -1);
}

}  // namespace
}  // namespace tervalis::spec_rules
