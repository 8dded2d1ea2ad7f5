/*
 * Reads curves at fractional sample positions, turns x values into such positions, and computes
 * levels, trends and indicator line positions from plain arrays. x_to_index and value_at_index are
 * counterparts: the first yields a position inside the array, the second interpolates there and
 * throws through index_error for a position outside. The trend, peak and band level functions stop
 * at the shorter of their two arrays. SampleSearch alone keeps state: a pointer to the caller's x
 * values and, when these are out of order, a sorted copy.
 */
#include "widgets/plot/numerics.h"

#include <QCoreApplication>

#include "utils/datetext.h"
#include "widgets/plot/dataobjects.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>

namespace tervalis {
namespace {

[[noreturn]] void index_error(double index, std::size_t count)
{
    throw CurveIndexError(QCoreApplication::translate("Program", "Sample index %1 is outside a curve of %2 samples")
                              .arg(index)
                              .arg(count));
}

// Linear interpolation between a (at 0) and b (at 1).
double between(double a, double b, double fraction)
{
    return (b - a) * fraction + a;
}

}  // namespace

double value_at_index(const std::vector<double>& values, double index)
{
    const std::size_t count = values.size();
    // Negated, the first test refuses NaN as well as negative positions. The empty curve has to be
    // tested before count - 1 is formed, which would wrap round to a huge number.
    if (!(index >= 0) || count == 0 || index > double(count - 1))
        index_error(index, count);
    const double lower = std::floor(index);
    const auto k = std::size_t(lower);
    // A whole position returns early, which also keeps the last sample from reading k + 1 past the
    // end. For values 10, 20, 40 and index 1.25, k is 1 and the result is 20 + 20 * 0.25 = 25.
    if (index == lower)
        return values[k];
    return between(values[k], values[k + 1], index - lower);
}

double get_data_object_y(const BaseDataObject& data_object, double x_index)
{
    return value_at_index(data_object.y_data(), x_index);
}

std::pair<double, double> get_data_in_between_values(const BaseDataObject& data_object, double index)
{
    const std::vector<double>& x = data_object.x_data();
    const std::vector<double>& y = data_object.y_data();
    // Refused whatever the index, so that both halves of the pair come from the same sample.
    if (x.size() != y.size())
        index_error(index, std::min(x.size(), y.size()));
    return {value_at_index(x, index), value_at_index(y, index)};
}

double get_phase_in_between_values(const SpectrumDataObject& data_object, double index)
{
    if (!data_object.pha)
        throw CurveIndexError(QCoreApplication::translate("Program", "The spectrum has no phase"));
    return value_at_index(*data_object.pha, index);
}

double x_to_index(const std::vector<double>& array, double value)
{
    const std::size_t count = array.size();
    if (count == 0)
        throw CurveIndexError(QCoreApplication::translate("Program", "An empty curve has no sample index"));
    // NaN compares false with each sample, so the search below would take it for a value above the
    // last one.
    if (std::isnan(value))
        throw CurveIndexError(QCoreApplication::translate("Program", "NaN has no sample index"));
    if (value < array.front())
        return 0;
    // The last sample not above the value; an unsorted array still gives an index inside it.
    const auto p = std::size_t(std::upper_bound(array.begin(), array.end(), value) - array.begin());
    // p counts the samples up to the value, so p - 1 is the last of them; the lower clamp keeps an
    // unsorted array from wrapping below 0. For 0, 1, 1, 3 the value 1 gives index 2, and the
    // value 2 gives 2 + (2 - 1) / (3 - 1) = 2.5.
    const std::size_t index = std::clamp<std::size_t>(p, 1, count) - 1;
    if (array[index] == value || index == count - 1)
        return double(index);
    const double fraction = (value - array[index]) / (array[index + 1] - array[index]);
    // In an unsorted array, or beside a NaN sample, the fraction can be negative, NaN or above 1.
    // The first two fall back to the whole index; the sum below is capped at the last sample.
    if (!(fraction >= 0))
        return double(index);
    return std::min(double(index) + fraction, double(count - 1));
}

QString datetime_string(const QDateTime& dt)
{
    return date_time_text(dt);
}

QString datetime_string(double epoch_seconds)
{
    // Beyond any date a measurement can carry: the number itself.
    if (!(std::abs(epoch_seconds) < 1e15))
        return fixed2(epoch_seconds);
    // Floor goes to the earlier second before 1970 as well: -0.5 becomes -1, not 0. The test above
    // keeps the conversion to qint64 within range.
    return datetime_string(QDateTime::fromSecsSinceEpoch(qint64(std::floor(epoch_seconds))));
}

double level_waveform(const std::vector<double>& x, const std::vector<double>& y)
{
    // The spans are spelled out because a call with the vectors themselves would pick this same
    // overload and recurse without end.
    return level_waveform(std::span<const double>(x), std::span<const double>(y));
}

double level_waveform(std::span<const double> x, std::span<const double> y)
{
    const std::size_t count = std::min(x.size(), y.size());
    if (count == 0)
        throw CurveIndexError(QCoreApplication::translate("Program", "A waveform without samples has no level"));
    // Each interval adds its width times the mean of the two squared ends. For x 0, 1, 2 and y 1,
    // 1, 1 the energy is 2, its mean over the span 1 and the level 1.414; a finely sampled sine
    // over whole periods gives about its amplitude.
    double energy = 0;
    for (std::size_t i = 0; i + 1 < count; ++i)
        energy += (x[i + 1] - x[i]) * (y[i] * y[i] + y[i + 1] * y[i + 1]) / 2;
    return std::sqrt(energy / (x[count - 1] - x[0])) * std::sqrt(2.0);
}

double level_spectrum(const std::vector<double>& y)
{
    if (y.empty())
        throw CurveIndexError(QCoreApplication::translate("Program", "A signal without samples has no spectrum"));
    // The start value 0.0 makes the sum a double; an int 0 would drop the fraction at each step.
    const double squares = std::inner_product(y.begin(), y.end(), y.begin(), 0.0);
    return std::sqrt(squares / double(y.size()));
}

double RMS(const std::vector<double>& x)
{
    const auto count = double(x.size());
    // Taking the mean off first removes a constant offset: 1 and 3 have mean 2 and give sqrt((1 +
    // 1) / 2) = 1.
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / count;
    double squares = 0;
    for (double value : x)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / count);
}

std::optional<std::pair<double, double>> freq_correction(const std::vector<double>& xf, const std::vector<double>& yf,
                                                         std::ptrdiff_t idx, std::ptrdiff_t l)
{
    const auto count = std::ptrdiff_t(std::min(xf.size(), yf.size()));
    if (idx >= count)
        index_error(double(idx), std::size_t(count));
    if (idx < l)
        return std::nullopt;
    const std::ptrdiff_t end = std::min(count, idx + l);
    double weighted = 0;
    double squares = 0;
    for (std::ptrdiff_t i = idx - l; i < end; ++i) {
        const double y = yf[std::size_t(i)];
        weighted += xf[std::size_t(i)] * y * y;
        squares += y * y;
    }
    // Frequencies 10, 20, 30, 40 with amplitudes 0, 2, 2, 0, idx 2 and l 2 give (80 + 120) / 8 =
    // 25. A window of zero amplitudes divides 0 by 0 and ends as none.
    const double f = weighted / squares;
    if (std::isnan(f))
        return std::nullopt;
    return std::pair{f, yf[std::size_t(idx)]};
}

std::pair<std::vector<double>, std::vector<double>> trend(const std::vector<double>& x_0, const std::vector<double>& y_0,
                                                          std::ptrdiff_t i1, std::ptrdiff_t i2)
{
    const auto count = std::ptrdiff_t(std::min(x_0.size(), y_0.size()));
    if (i1 < 0 || i2 < i1 || i2 > count)
        throw CurveIndexError(
            QCoreApplication::translate("Program", "Sample range %1 to %2 is outside a curve of %3 samples")
                .arg(i1)
                .arg(i2)
                .arg(count));
    const std::vector<double> x(x_0.begin() + i1, x_0.begin() + i2);
    const auto n = double(i2 - i1);
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (std::ptrdiff_t i = i1; i < i2; ++i) {
        const double xi = x_0[std::size_t(i)];
        const double yi = y_0[std::size_t(i)];
        sx += xi;
        sy += yi;
        sxy += xi * yi;
        sxx += xi * xi;
    }
    // For x 0, 1, 2 and y 1, 3, 5 the slope is (39 - 27) / (15 - 9) = 2 and the offset (9 - 6) / 3
    // = 1. One sample has no slope, so its fitted value is NaN; an empty range returns two empty
    // arrays.
    const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double a = (sy - b * sx) / n;
    std::vector<double> fitted(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        fitted[i] = a + b * x[i];
    return {x, fitted};
}

double calculate_overall_level_spectrum(const std::vector<double>& x, const std::vector<double>& y,
                                        std::pair<double, double> freq_range, bool harmonic)
{
    return calculate_overall_level_spectrum(std::span<const double>(x), std::span<const double>(y), freq_range,
                                            harmonic);
}

double calculate_overall_level_spectrum(std::span<const double> x, std::span<const double> y,
                                        std::pair<double, double> freq_range, bool harmonic)
{
    const double kover = harmonic ? 1.0 : 0.818;
    const std::size_t count = std::min(x.size(), y.size());
    double squares = 0;
    // Samples on a band limit do not count, so a band from the first to the last x leaves out both
    // end samples. Amplitudes 3 and 4 inside give 5 for a harmonic spectrum and 4.09 otherwise.
    for (std::size_t i = 0; i < count; ++i)
        if (freq_range.first < x[i] && x[i] < freq_range.second)
            squares += y[i] * y[i];
    return std::sqrt(squares) * kover;
}

double round_decimal(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    // "%.*f" in the C locale: 309 integral digits at most, plus the sign, point and decimals.
    std::array<char, 400> text{};
    // Writing the decimals and reading them back avoids the error of scaling by a power of ten.
    // 2.675 to two places becomes 2.67, since its binary value lies just below, and the exact tie
    // 0.125 becomes 0.12.
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, places);
    double rounded = value;
    std::from_chars(text.data(), written.ptr, rounded);
    return rounded;
}

QString fixed2(double value)
{
    return QString::asprintf("%.2f", value);
}

// Keeps the address of x, so the vector has to outlive the search and stay unchanged.
SampleSearch::SampleSearch(const std::vector<double>& x) : x_(&x), count_(x.size())
{
    bool ascending = true;
    for (std::size_t i = 0; ascending && i < count_; ++i)
        ascending = !std::isnan(x[i]) && (i == 0 || x[i - 1] <= x[i]);
    if (ascending)
        return;
    sorted_ = false;
    // The samples 3, NaN, 1, 3 become (1, 2), (3, 0), (3, 3), and count_ drops to 3 so that the
    // search does not meet the NaN.
    order_.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i)
        if (!std::isnan(x[i]))
            order_.emplace_back(x[i], i);
    // By value, then by index: a stable order of the samples.
    std::sort(order_.begin(), order_.end());
    count_ = order_.size();
}

std::size_t SampleSearch::lower_bound(double value) const
{
    std::size_t first = 0;
    std::size_t length = count_;
    // Holds throughout: positions before first are below the value, positions from first + length
    // on are not. When all samples are below it, the result is count_, which is no valid position.
    while (length > 0) {
        const std::size_t half = length / 2;
        if (value_of(first + half) < value) {
            first += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    return first;
}

std::optional<std::size_t> SampleSearch::nearest(double x) const
{
    if (count_ == 0 || std::isnan(x))
        return std::nullopt;
    // The nearest sample is on one side of the insertion point. For 0, 2, 2, 5 and x 3.5, p is 3
    // at distance 1.5; position 2 leads back to index 1, the start of its run, also at 1.5, and
    // the lower index 1 wins.
    const std::size_t p = lower_bound(x);
    std::optional<std::size_t> best;
    double best_distance = 0;
    const auto consider = [&](std::size_t position) {
        // The lowest index among samples of this value is the first of its run.
        const std::size_t first = lower_bound(value_of(position));
        const std::size_t index = index_of(first);
        const double distance = std::abs(value_of(first) - x);
        if (!best || distance < best_distance || (distance == best_distance && index < *best)) {
            best = index;
            best_distance = distance;
        }
    };
    if (p < count_)
        consider(p);
    if (p > 0)
        consider(p - 1);
    return best;
}

namespace indicator_positions {

std::vector<double> harmonics(std::size_t n, double index, std::size_t limit)
{
    std::vector<double> positions;
    if (n == 0)
        return positions;
    const auto last = double(n - 1);
    double position = 2 * index;
    // A step of 0 stays on position 0 until the limit ends the loop; a negative index gives no
    // positions. With n 100 and index 30 the result is 60, 90.
    while (position >= 0 && position <= last && positions.size() < limit) {
        positions.push_back(position);
        position += index;
    }
    return positions;
}

std::vector<double> subharmonics(double index, std::size_t limit)
{
    std::vector<double> positions;
    positions.reserve(limit);
    double position = index / 2;
    for (std::size_t k = 0; k < limit; ++k) {
        positions.push_back(position);
        position /= 2;
    }
    return positions;
}

std::vector<double> side_bands(std::size_t n, double a, double b, std::size_t per_side)
{
    std::vector<double> positions;
    const double spacing = std::abs(b - a);
    // Two equal cursors would repeat one position, and a NaN cursor has no spacing; both give an
    // empty comb.
    if (n == 0 || !(spacing > 0))
        return positions;
    const double left = std::min(a, b);
    const double right = std::max(a, b);
    const auto last = double(n - 1);
    std::size_t made = 0;
    // With n 100 and cursors at 50 and 40 this side gives 30, 20, 10 and the upper one 60, 70, 80,
    // 90. Position 0 is left out, and the result does not mark where the sides meet.
    for (double current = left - spacing; current > 0 && current <= last && made < per_side; current -= spacing) {
        positions.push_back(current);
        ++made;
    }
    made = 0;
    for (double current = right + spacing; current >= 0 && current <= last && made < per_side; current += spacing) {
        positions.push_back(current);
        ++made;
    }
    return positions;
}

std::optional<std::size_t> first_gap_below(const std::vector<double>& gaps, double threshold)
{
    for (std::size_t j = 0; j < gaps.size(); ++j)
        if (gaps[j] < threshold)
            return j;
    return std::nullopt;
}

}  // namespace indicator_positions

}  // namespace tervalis
