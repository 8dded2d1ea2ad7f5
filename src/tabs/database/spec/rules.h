#pragma once

// The arithmetic of the capture specification editor's dependency rules, free of widgets.
// Values are in display units (hertz, milliseconds, turns, harmonics); every division is a
// floating-point division in the order written.

#include "api/database/pellixdescription/capturecodes.h"

#include <optional>
#include <vector>

namespace tervalis::spec_rules {

// The sample or line count a relative resolution asks for, from the upper frequency (p1) and the
// period (p2).
double relative_resolution(RelativeResolutionType kind, double p1, double p2);

// The index of the smallest of the first eight table values that is not below `value`; 7 when
// `value` lies above all of them.
int match_resolution(const std::vector<int>& table, double value);

// The envelope range a filter frequency allows: 12.25 % of it, rounded up to a multiple of 100.
double envelope_cap(double filter);

// The upper frequency a waveform of `samples` over `period_ms` holds, at most 40000 Hz.
double waveform_upper_frequency(double samples, double period_ms);

// The upper harmonic a synchronous waveform of `samples` over `turns` holds (no cap).
double waveform_upper_harmonic(double samples, double turns);

// The envelope range of a waveform: its upper frequency, at most envelope_cap(filter). A period
// of 0 gives the cap.
double waveform_range(double samples, double period_ms, double filter);

// The shortest envelope period (ms) at which the range reaches the filter's 12.25 %.
double shortest_period(double samples, double filter);

// Twice the first harmonic, computed in 64 bits and held within [least, greatest].
int doubled_harmonic(int first, int least, int greatest);

// The index of the last choice below `max_value`, or none when no choice is below it.
std::optional<int> last_choice_below(const std::vector<double>& values, double max_value);

// How many leading choices are not above `max_value` (the walk stops at the first one above).
int leading_choices(const std::vector<double>& values, double max_value);

// The position kept among `count` choices: the previous one, or the last when it is gone; -1 for
// no current choice or none left.
int kept_choice(int current, int count);

}  // namespace tervalis::spec_rules
