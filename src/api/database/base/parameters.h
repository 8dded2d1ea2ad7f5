#pragma once

// Values addressed by member name.
//
// Most of the model is typed (option and change structs); three places are really addressed by
// name: BaseObject::set_multiple_parameters, BaseProject::get_data_parameter and
// BaseProject::get_marker_parameter. Their values are ParameterValue, a closed set of types:
//
//   std::monostate  nothing (an order index that is removed)
//   bool            a boolean
//   qint64          an integer; enumeration values are given as their integers
//   double          a number
//   QString         a text
//   QDateTime       a date and time
//   QList<bool>, QList<qint64>, QList<double>   lists
//   ImageArray      a picture array
//
// Conversion to a member's type is strict: a text never becomes a number, a number with a
// fraction never becomes an integer, a boolean is not an integer, an integer outside the member's
// range is refused, and a list must have the member's length. An integer is accepted where a
// number (float) is expected. A refused value throws ParameterTypeError naming the member.

#include "api/database/base/values.h"

#include <QList>
#include <QString>

#include <array>
#include <utility>
#include <variant>

namespace tervalis {

using ParameterValue = std::variant<std::monostate, bool, qint64, double, QString, QDateTime, QList<bool>,
                                    QList<qint64>, QList<double>, ImageArray>;

// Member names with their values, in the caller's order.
using ParameterList = QList<std::pair<QString, ParameterValue>>;

// Translated name of the kind of value held ("a text", "a list of numbers", ...), for messages.
QString parameter_kind_name(const ParameterValue& value);

// Parameter names of a stored measurement, read by BaseProject::get_data_parameter, with the
// value each gives: "name", "description" and "datetime" (ISO 8601 text) a text; the four type
// settings, "capt_temp_surface_type" and "alert_status" an integer; "complex_array", "separate",
// "reliability_status" and "parameters_validity_status" a boolean; "rpm" a number; "scalar_data"
// six numbers (NaN where absent) and "capt_parameters" three numbers.
inline constexpr std::array<const char*, 16> data_parameter_names = {
    "name",
    "description",
    "datetime",
    "capt_type",
    "capt_units_type",
    "capt_range_type",
    "capt_resolution_type",
    "capt_temp_surface_type",
    "capt_parameters",
    "complex_array",
    "rpm",
    "separate",
    "parameters_validity_status",
    "reliability_status",
    "alert_status",
    "scalar_data",
};

// Parameter names of a marker, read by BaseProject::get_marker_parameter: "type" an integer (a
// MarkerType value), "position" a number (or two numbers where a pair is stored), "name" and
// "description" texts.
inline constexpr std::array<const char*, 4> marker_parameter_names = {"type", "position", "name", "description"};

bool is_data_parameter(const QString& name);
bool is_marker_parameter(const QString& name);

}  // namespace tervalis
