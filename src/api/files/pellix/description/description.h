#pragma once

// The collector's code tables: the codes it writes into its records, each kind with its
// enumeration and a table from code to a Russian name, an info record or a number. The texts
// are the collector's own and are never translated.

#include "api/files/pellix/description/codetable.h"

#include <QString>

#include <cstdint>

namespace tervalis::pellix::description {

// Measuring channels.
enum class ChannelsEnum : std::uint8_t { A = 0, B = 1, NONE = 255 };
const CodeTable<ChannelsEnum, QString>& channels_names();

// Condition statuses of the header's status field.
enum class StatusesEnum : std::uint8_t {
    NO = 0,
    ALARM_UNDEF = 1,
    DATA_NORMAL = 2,
    ATTENTION = 3,
    PROG_WARNING = 4,
    REL_WARNING = 5,
    MASK_WARNING = 6,
    WARNING = 7,
    PROG_ALARM = 8,
    REL_ALARM = 9,
    MASK_ALARM = 10,
    ALARM = 11,
    INVALID_DATA = 12,
    DATA_MISMATCH = 13,
    NONE = 255,
};
struct StatusInfo {
    QString key;  // the member's own name
    QString name;
    QString color;  // "#RRGGBB"
    friend bool operator==(const StatusInfo&, const StatusInfo&) = default;
};
const CodeTable<StatusesEnum, StatusInfo>& statuses_info();

// Units of measure.
enum class UnitsOfMeasure : std::uint8_t {
    M_S2 = 0,
    MM_S = 1,
    MICROMETRE = 2,
    AMP = 3,
    PASCAL = 4,
    C = 5,
    USER_DEFINED = 6,
};
struct UnitOfMeasureInfo {
    QString key;
    QString name;
    QString description;
    friend bool operator==(const UnitOfMeasureInfo&, const UnitOfMeasureInfo&) = default;
};
const CodeTable<UnitsOfMeasure, UnitOfMeasureInfo>& units_of_measure_info();

// Point types.
enum class PointTypes : std::uint8_t { MANUAL_INPUT = 0, VIBRATION = 1, ELECTRIC = 2, ACOUSTIC = 3, TEMPERATURE = 4 };
struct PointTypeInfo {
    QString name;
    QString description;
    friend bool operator==(const PointTypeInfo&, const PointTypeInfo&) = default;
};
const CodeTable<PointTypes, PointTypeInfo>& points_types_info();

// Value representations.
enum class DataTypes : std::uint8_t { RMS = 0, PEAK = 1, PK_PK = 2 };
struct DataTypeInfo {
    QString key;
    QString name;
    friend bool operator==(const DataTypeInfo&, const DataTypeInfo&) = default;
};
const CodeTable<DataTypes, DataTypeInfo>& data_types_info();

// Phase corrections.
enum class PhaseCorrections : std::uint8_t { CONSTANT = 0, LINEAR = 1, HYPERBOLIC = 2 };
const CodeTable<PhaseCorrections, QString>& phase_corrections_names();

// Measurement directions.
enum class MeasureDirections : std::uint8_t { RANDOM = 0, VERTICAL = 1, TRAVERSE = 2, AXIAL = 3 };
const CodeTable<MeasureDirections, QString>& measure_directions_names();

// Measurement modes of the capture parameters' mode field.
enum class MeasureMods : std::uint8_t { GENERAL = 0, CHARACTERISTIC = 1, RUNOFF = 2, FREQUENCY = 3, BALANCING = 4 };
const CodeTable<MeasureMods, QString>& measure_mods_names();

// Measurement types of the capture parameters' type field; PEAK is the overall level.
enum class MeasureTypes : std::uint8_t {
    MANUAL_INPUT = 0,
    PEAK = 1,
    PEAK_FACTOR = 2,
    KURTOSIS = 3,
    AMPLITUDE = 4,
    SPECTRUM = 5,
    WAVE_FORM = 6,
};
struct MeasureTypeInfo {
    QString key;
    QString name;
    friend bool operator==(const MeasureTypeInfo&, const MeasureTypeInfo&) = default;
};
const CodeTable<MeasureTypes, MeasureTypeInfo>& measure_types_info();

// Range types of the capture parameters' range field.
enum class RangeTypes : std::uint8_t { STANDARD = 0, FREQUENCY = 1, HARMONIC = 2, ENVELOPE = 3, OCTAVE = 4 };
struct RangeType {
    QString key;
    QString name;
    QString description;  // where the range type applies; may be empty
    friend bool operator==(const RangeType&, const RangeType&) = default;
};
const CodeTable<RangeTypes, RangeType>& range_types();

// The capture parameters' res field: a number of spectral lines for spectra, a number of
// samples for waveforms.
enum class SpectrumResolutions : std::uint8_t {
    R100 = 0,
    R200 = 1,
    R400 = 2,
    R800 = 3,
    R1600 = 4,
    R3200 = 5,
    R6400 = 6,
    R12800 = 7,
    R25600 = 8,
    R51200 = 9,
    R102400 = 10,
    R204800 = 11,
    R409600 = 12,
};
const CodeTable<SpectrumResolutions, int>& spectrum_resolutions();

enum class SampleSizes : std::uint8_t {
    S256 = 0,
    S512 = 1,
    S1024 = 2,
    S2048 = 3,
    S4096 = 4,
    S8192 = 5,
    S16384 = 6,
    S32768 = 7,
    S65536 = 8,
    S131072 = 9,
    S262144 = 10,
    S524288 = 11,
    S1048576 = 12,
};
const CodeTable<SampleSizes, int>& sample_sizes();

// Averaging types.
enum class MeanTypes : std::uint8_t { NO = 0, LINEAR = 1, PEAK = 2, EXPONENTIAL = 3 };
struct MeanTypeInfo {
    QString key;
    QString name;
    QString description;  // when the acquisition ends
    friend bool operator==(const MeanTypeInfo&, const MeanTypeInfo&) = default;
};
const CodeTable<MeanTypes, MeanTypeInfo>& mean_types_info();

// Time windows.
enum class WindowTypes : std::uint8_t { RECTANGULAR = 0, HANN = 1, USER_DEFINED = 2 };
const CodeTable<WindowTypes, QString>& window_types_names();

// Trigger types, modes and edges.
enum class LaunchType : std::uint8_t { FREE = 0, MARKER = 1, THRESHOLD = 2 };
const CodeTable<LaunchType, QString>& launch_types_names();

enum class LaunchMode : std::uint8_t { LAUNCH = 0, STOP = 1 };
const CodeTable<LaunchMode, QString>& launch_modes_names();

enum class LaunchFront : std::uint8_t { POSITIVE = 0, NEGATIVE = 1 };
const CodeTable<LaunchFront, QString>& launch_front_names();

// Alarm types. UNKNOWN (255) comes first, so walking the table yields it first.
enum class SignalizationType : std::uint8_t {
    UNKNOWN = 255,
    HIGH = 0,
    LOW = 1,
    IN_RANGE = 2,
    OUTSIDE_RANGE = 3,
    OUTSIDE_SECTOR = 4,
};
struct SignalizationTypeInfo {
    QString key;
    QString name;
    QString description;  // the condition that raises the alarm
    friend bool operator==(const SignalizationTypeInfo&, const SignalizationTypeInfo&) = default;
};
const CodeTable<SignalizationType, SignalizationTypeInfo>& signalization_types_info();

}  // namespace tervalis::pellix::description
