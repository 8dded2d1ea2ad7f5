/*
 * Computes limits, proposals and list positions for the parameter rows of the capture
 * specification editor. The functions keep no state, and the frequency and range rules share the
 * constants at the top, so a changed factor reaches all of them together.
 */
#include "tabs/database/spec/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tervalis::spec_rules {

namespace {
constexpr double SAMPLING_FACTOR = 2.56;
constexpr double ENVELOPE_SHARE = 0.1225;
constexpr double PERIOD_SHARE = 0.3136;
constexpr double UPPER_FREQUENCY_LIMIT = 40000;
constexpr int RESOLUTION_SEARCH_END = 7;
}  // namespace

double relative_resolution(RelativeResolutionType kind, double p1, double p2)
{
    if (kind == RelativeResolutionType::PARAMETERS_PERIOD)
        return ((SAMPLING_FACTOR * p2) * p1) / 10000;
    return ((SAMPLING_FACTOR * p2) / 1000) * p1;
}

int match_resolution(const std::vector<int>& table, double value)
{
    int i = 0;
    // The size test keeps the index inside a table shorter than eight entries.
    while (i < RESOLUTION_SEARCH_END && i + 1 < static_cast<int>(table.size()) && table[i] < value)
        ++i;
    return i;
}

double envelope_cap(double filter)
{
    // A filter of 10000 gives 1225, rounded up to 1300.
    return std::ceil((ENVELOPE_SHARE * filter) / 100) * 100;
}

double waveform_upper_frequency(double samples, double period_ms)
{
    // 1024 samples over 100 ms give 1024 / 0.256 = 4000 Hz.
    double value = samples / (SAMPLING_FACTOR * period_ms / 1000);
    if (value > UPPER_FREQUENCY_LIMIT)
        value = UPPER_FREQUENCY_LIMIT;
    return value;
}

double waveform_upper_harmonic(double samples, double turns)
{
    return samples / (SAMPLING_FACTOR * turns);
}

double waveform_range(double samples, double period_ms, double filter)
{
    const double cap = envelope_cap(filter);
    double value = samples / (SAMPLING_FACTOR * period_ms / 1000);
    if (value > cap)
        value = cap;
    return value;
}

double shortest_period(double samples, double filter)
{
    // 0.3136 is 2.56 times 0.1225. For 1024 samples and a filter of 10000 the result is about
    // 326.5 ms, where the upper frequency is 1225 Hz.
    return samples / (PERIOD_SHARE * filter) * 1000;
}

int doubled_harmonic(int first, int least, int greatest)
{
    const std::int64_t doubled = std::int64_t{first} * 2;
    return static_cast<int>(std::clamp<std::int64_t>(doubled, least, greatest));
}

std::optional<int> last_choice_below(const std::vector<double>& values, double max_value)
{
    // Strictly below: of 1, 2, 5 and 10 a limit of 5 picks index 1, whereas leading_choices()
    // counts three.
    for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i)
        if (values[i] < max_value)
            return i;
    return std::nullopt;
}

int leading_choices(const std::vector<double>& values, double max_value)
{
    int count = 0;
    while (count < static_cast<int>(values.size()) && !(values[count] > max_value))
        ++count;
    return count;
}

int kept_choice(int current, int count)
{
    // Position 4 among three choices becomes 2.
    return std::min(current, count - 1);
}

}  // namespace tervalis::spec_rules
