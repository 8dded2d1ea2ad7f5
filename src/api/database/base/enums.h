#pragma once

// Enumerations shared by the project model. The values are stored as plain integers in the
// project file (and a point's measure type and direction in the collector's point records), so
// they are part of the stored formats.

namespace tervalis {

// Kind of collector a database belongs to.
enum class DeviceType : int {
    PELLIX2 = 0,
    MORVA = 1,
};

// Alert state of a measurement or a capture specification; a greater value is a worse state,
// so statuses are ordered with the usual comparison operators.
enum class AlertStatus : int {
    DISABLED = 0,
    NORMAL = 1,
    ATTENTION = 2,
    WARNING = 3,
    ALERT = 4,
};

// Kind of a saved set: a comparison (ARRAY) or a trend (DYNAMIC).
enum class SetType : int {
    ARRAY = 0,
    DYNAMIC = 1,
};

// Kind of one entry of a saved set or of a plot's data list: one measurement's array, or a
// trend of scalar values over several measurements of one capture specification.
enum class DataType : int {
    ARRAY = 0,
    DYNAMIC = 1,
};

// What a measuring point measures (the values of BasePoint::measure_type).
enum class PointMeasureType : int {
    MANUAL_INPUT = 0,
    VIBRATION = 1,
    ELECTRICITY = 2,
    ACOUSTIC = 3,
    TEMPERATURE = 4,
};

// Direction in which a point measures (the values of BasePoint::direction).
enum class PointDirection : int {
    RANDOM = 0,
    VERTICAL = 1,
    TRANSVERSE = 2,
    AXIAL = 3,
};

// How a marker's position is expressed: DATA_INDEX is an index along the measurement's arrays.
enum class MarkerType : int {
    DATA_INDEX = 0,
};

}  // namespace tervalis
