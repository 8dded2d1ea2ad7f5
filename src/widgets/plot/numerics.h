#pragma once

// Arithmetic on the sample arrays of one curve: reading a curve at a fractional sample index,
// locating an x value as such an index, levels, the corrected frequency of a spectral peak, and
// the positions of the indicator lines. Pure functions; they never read outside an array.
//
// A fractional index i lies in [0, n - 1]: an integral i names sample i, any other value is
// interpolated linearly between the samples floor(i) and ceil(i).

#include "utils/error.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tervalis {

class BaseDataObject;
class SpectrumDataObject;

// An index outside a curve's samples, or an operation that needs samples a curve lacks.
class CurveIndexError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("CurveIndexError"); }
};

// The value of `values` at a fractional index; CurveIndexError outside [0, size - 1] and for NaN.
double value_at_index(const std::vector<double>& values, double index);

// The curve's y at a fractional index.
double get_data_object_y(const BaseDataObject& data_object, double x_index);
// The curve's (x, y) at a fractional index.
std::pair<double, double> get_data_in_between_values(const BaseDataObject& data_object, double index);
// The spectrum's phase at a fractional index, interpolated on the stored degrees without a wrap
// at 360; CurveIndexError for a spectrum without phase.
double get_phase_in_between_values(const SpectrumDataObject& data_object, double index);

// The fractional index at which the ascending `array` reaches `value`: the last of equal samples
// when `value` equals one. A value below the first sample gives 0, one above the last n - 1.
// CurveIndexError for an empty array and a NaN value.
double x_to_index(const std::vector<double>& array, double value);

// A date and time in the interface's one form (date_time_text), its zone not shown.
QString datetime_string(const QDateTime& dt);
// The same of the local date and time `epoch_seconds` after 1970-01-01 00:00 UTC, the fraction
// of a second dropped; a value beyond any date ("nan", "inf", ...) in fixed2.
QString datetime_string(double epoch_seconds);

// sqrt(2) times the root mean square of y over the span of x (trapezoidal integral of y²).
// NaN for a single sample; CurveIndexError for no samples.
double level_waveform(const std::vector<double>& x, const std::vector<double>& y);
double level_waveform(std::span<const double> x, std::span<const double> y);
// The overall level of a sampled signal from its amplitude spectrum, by Parseval's theorem
// sqrt(Σ y² / N); CurveIndexError for no samples.
double level_spectrum(const std::vector<double>& y);
// Root mean square about the mean (divisor N); NaN for no samples.
double RMS(const std::vector<double>& x);
// The frequency of the peak at sample `idx` weighted by squared amplitude over the samples
// idx - l to idx + l - 1 (cut at the end), with the amplitude of sample idx; none when the
// window would begin before sample 0 or the weighted frequency is not a number.
// CurveIndexError for idx beyond the last sample.
std::optional<std::pair<double, double>> freq_correction(const std::vector<double>& xf, const std::vector<double>& yf,
                                                         std::ptrdiff_t idx, std::ptrdiff_t l = 2);
// The x samples i1 to i2 - 1 and the least-squares straight line's values at them;
// CurveIndexError unless 0 <= i1 <= i2 <= size.
std::pair<std::vector<double>, std::vector<double>> trend(const std::vector<double>& x_0, const std::vector<double>& y_0,
                                                          std::ptrdiff_t i1, std::ptrdiff_t i2);
// sqrt(Σ y²) over the samples strictly inside the band, times 1 for a harmonic spectrum and
// 0.818 otherwise; 0 for an empty band.
double calculate_overall_level_spectrum(const std::vector<double>& x, const std::vector<double>& y,
                                        std::pair<double, double> freq_range, bool harmonic = false);
double calculate_overall_level_spectrum(std::span<const double> x, std::span<const double> y,
                                        std::pair<double, double> freq_range, bool harmonic = false);

// `value` rounded to `places` decimals as its exact binary value rounds, ties to even (what
// "%.*f" writes); values that are not finite unchanged.
double round_decimal(double value, int places);

// "%.2f" of a value: "-0.00", "nan", "inf" as printf writes them.
QString fixed2(double value);

// Nearest-sample search on one curve's x values: the index of the smallest distance to x, the
// lowest index among equal distances. Ascending x are searched as they are; any other order
// through a stably sorted index built once. NaN samples are never chosen.
class SampleSearch {
public:
    explicit SampleSearch(const std::vector<double>& x);

    // None for a curve without finite samples and for a NaN x. O(log n).
    std::optional<std::size_t> nearest(double x) const;
    // Whether the x values ascend (ties allowed) and none is NaN.
    bool ascending() const { return sorted_; }

private:
    // Sample index of sorted position p.
    std::size_t index_of(std::size_t p) const { return sorted_ ? p : order_[p].second; }
    double value_of(std::size_t p) const { return sorted_ ? (*x_)[p] : order_[p].first; }
    // First sorted position whose value is not below `value`.
    std::size_t lower_bound(double value) const;

    const std::vector<double>* x_;
    std::size_t count_;  // samples that can be chosen
    bool sorted_ = true;
    // (x, sample index) in ascending order, when x is not ascending.
    std::vector<std::pair<double, std::size_t>> order_;
};

// Positions of the indicator lines, as sample indices of a curve of n samples.
namespace indicator_positions {

// 2, 3, 4, ... times `index` by repeated addition while a position is at most n - 1, at most
// `limit` of them.
std::vector<double> harmonics(std::size_t n, double index, std::size_t limit);
// index / 2, index / 4, ...: exactly `limit` positions.
std::vector<double> subharmonics(double index, std::size_t limit);
// The comb spaced like two distinct cursor positions a and b: below the lower one while a
// position is above 0, then above the higher one while it is at most n - 1, nearest first on
// each side, at most `per_side` on each.
std::vector<double> side_bands(std::size_t n, double a, double b, std::size_t per_side);
// The first gap below `threshold` (strict), or none.
std::optional<std::size_t> first_gap_below(const std::vector<double>& gaps, double threshold);

}  // namespace indicator_positions

}  // namespace tervalis
