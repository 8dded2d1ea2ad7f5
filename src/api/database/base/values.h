#pragma once

// Value types of the project model.
//
// - Numeric arrays of measurements are std::vector<double>; a complex array is kept as two rows
//   of n values (real parts, imaginary parts).
// - Values stored as 32-bit floats are float on both sides (getters, setters, options), so a value
//   read back compares equal to what the store holds.
// - Lists of a fixed length are std::array, so a list of another length cannot reach a setter.
// - Absent scalar values: std::optional outward (ScalarValues), NaN inward (ScalarNumbers, the
//   form the rules take), so a rule never fails on a missing value.

#include "api/database/base/datetime.h"
#include "api/database/base/enums.h"
#include "utils/diagramsize.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QList>
#include <QString>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tervalis {

// The most children of one kind that a parent holds (databases of the project, units of a
// database, points, diagrams and routes of a unit, capture specifications of a point, fields of
// a diagram, steps of a route). Measurements, markers and sets are not bounded.
inline constexpr int max_objects = 10240;

// Whether a parent that holds `count` children of one kind may receive one more: a parent holds
// at most max_objects children of each kind.
constexpr bool has_room_for_child(qsizetype count)
{
    return count < max_objects;
}

// Seven entries indexed by units type (acceleration, velocity, displacement, electric current,
// sound pressure, temperature, custom): a database's representation types and zero decibel levels.
inline constexpr std::size_t units_type_count = 7;
using CollectorUnitsTypes = std::array<int, units_type_count>;
using CollectorZeroDbLevels = std::array<float, units_type_count>;

// The three capture parameters of a capture specification or measurement.
using CaptureParameters = std::array<float, 3>;

// The four alert levels of a capture specification and their switches.
using AlertLevels = std::array<float, 4>;
using AlertLevelSwitches = std::array<bool, 4>;

// The two relative levels ("Relative Alert", "Relative Warning") and their switches.
using RelativeLevels = std::array<float, 2>;
using RelativeLevelSwitches = std::array<bool, 2>;

// The six scalar values of a measurement. ScalarValues is what the project hands out (nullopt
// where the stored value is NaN) and takes at creation (nullopt is stored as 0.0, NaN as NaN);
// ScalarNumbers is what the rules take, NaN standing for an absent value.
inline constexpr std::size_t scalar_count = 6;
using ScalarValues = std::array<std::optional<double>, scalar_count>;
using ScalarNumbers = std::array<double, scalar_count>;

// ScalarValues as the rules take them: every absent value becomes NaN.
ScalarNumbers scalar_numbers(const ScalarValues& values);

// The array of a new measurement: `real` holds the n samples (the real parts of a complex
// array), `imaginary` the n imaginary parts of a complex array and nothing for a real one.
struct DataArray {
    std::vector<double> real{};
    std::vector<double> imaginary{};
};

// A stored measurement array as recorded: `data` the values (the magnitudes of a complex array),
// `pha` the phases of a complex array in degrees, 0 included to 360 excluded.
struct RawData {
    std::vector<double> data{};
    std::optional<std::vector<double>> pha{};
};

// A stored measurement array as shown: the abscissa `x`, the scaled values `y` (as many as `x`)
// and, for a harmonic-synchronous spectrum, the phases `pha`.
struct DisplayData {
    std::vector<double> x{};
    std::vector<double> y{};
    std::optional<std::vector<double>> pha{};
};

// `count` evenly spaced values from `start` to `stop`: value i is i times (stop - start) / (count - 1)
// plus start, the last is exactly `stop`; one value gives [start], none an empty list.
std::vector<double> linspace(double start, double stop, std::size_t count);

// Description of one stored measurement without its values: the acquisition settings it was
// taken with, which need not equal the current settings of its capture specification.
struct DataInfo {
    QString name{};
    QString descriptions{};
    QDateTime date_time{};
    int capt_temp_surface_type = 0;
    int capt_type = 0;
    int capt_units_type = 0;
    int capt_range_type = 0;
    int capt_resolution_type = 0;
    CaptureParameters capt_parameters{};
};

// Where a marker stands along its measurement: one index, or the pair of numbers that other
// writers may store.
using MarkerPosition = std::variant<double, std::pair<double, double>>;

// The index a marker stands at; NaN for the pair form, which no marker kind of ours places.
inline double marker_index(const MarkerPosition& position)
{
    if (const double* index = std::get_if<double>(&position))
        return *index;
    return std::numeric_limits<double>::quiet_NaN();
}

// Data key of a measurement: the acquisition time as "yyMMdd_HHmmss", "_", and the collector's
// identifier of the measurement in decimal (240305_140709_17). Keys are unique under one parent.
QString make_data_key(const ClockTime& datetime, qint64 id);

// A picture as an array of unsigned 8-bit values: `shape` lists the lengths of its dimensions
// (rows, columns and, for a picture with several channels, channels), `values` holds its elements
// in row-major order. A diagram's picture has the shape (377, 496, 3), channels red, green, blue.
struct ImageArray {
    QList<qsizetype> shape{};
    QByteArray values{};

    bool operator==(const ImageArray&) const = default;
};

// A value as a 32-bit float holds it (values beyond the float range stay as they are).
constexpr double as_stored_float(double value)
{
    constexpr double largest = double(std::numeric_limits<float>::max());
    return value >= -largest && value <= largest ? double(float(value)) : value;
}

// Reliability rule of a measurement's first scalar value against a capture specification's
// reliable data range: unreliable when an enabled limit is crossed (strictly); a value equal to a
// limit, a switched-off limit and a NaN value count as reliable. The value is compared as a 32-bit
// float, as the limits and the stored scalar values are, so a value rates alike when it is given
// and when it is read back.
constexpr bool is_reliable(double value, bool min_valid_enabled, float min_valid_value, bool max_valid_enabled,
                           float max_valid_value)
{
    const double stored = as_stored_float(value);
    if (max_valid_enabled && stored > double(max_valid_value))
        return false;
    if (min_valid_enabled && stored < double(min_valid_value))
        return false;
    return true;
}

// Alert rule: the alert status of a measurement's scalar values under an alert type and the
// enabled alert levels. Alert type 0 and types outside 0 to 5 give DISABLED; a NaN value trips no
// level. Never throws.
AlertStatus get_alert_status(const ScalarNumbers& scalar_data, int alert_type,
                             const AlertLevelSwitches& alert_levels_enabled, const AlertLevels& alert_levels);

}  // namespace tervalis
