#pragma once

// Change requests: one std::optional per writable property of a kind, in the kind's declaration
// order. Applying a change (the kind's apply()) assigns every member that is set, in this order,
// through the property's setter, and leaves the rest as it is.
//
// from_parameters() reads a by-name ParameterList into a change: names that are not writable
// properties of the kind are skipped, a value of the wrong type or length throws
// ParameterTypeError (see parameters.h), and of a name given twice the last value counts.

#include "api/database/base/enums.h"
#include "api/database/base/parameters.h"
#include "api/database/base/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tervalis {

struct DatabaseChange {
    std::optional<QString> name{};
    std::optional<CollectorUnitsTypes> collector_units_types{};
    std::optional<CollectorZeroDbLevels> collector_zero_db_levels{};

    static DatabaseChange from_parameters(const ParameterList& parameters);
};

struct UnitChange {
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<QDateTime> last_change_datetime{};
    std::optional<int> stationary_time{};

    static UnitChange from_parameters(const ParameterList& parameters);
};

struct BalancingChange {
    std::optional<QString> name{};
    std::optional<QString> description{};

    static BalancingChange from_parameters(const ParameterList& parameters);
};

struct PointChange {
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<int> channel_id{};
    std::optional<int> measure_type{};
    std::optional<int> direction{};
    std::optional<QDateTime> last_change_datetime{};
    std::optional<QString> custom_units{};

    static PointChange from_parameters(const ParameterList& parameters);
};

struct CaptureSpecChange {
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<QDateTime> last_change_datetime{};
    std::optional<int> capt_type{};
    std::optional<int> capt_units_type{};
    std::optional<int> capt_range_type{};
    std::optional<int> capt_resolution_type{};
    std::optional<CaptureParameters> capt_parameters{};
    std::optional<int> capt_temp_surface_type{};
    std::optional<int> average_type{};
    std::optional<int> average_count{};
    std::optional<float> min_valid_value{};
    std::optional<bool> min_valid_enabled{};
    std::optional<float> max_valid_value{};
    std::optional<bool> max_valid_enabled{};
    std::optional<int> alert_type{};
    std::optional<AlertLevels> alert_levels{};
    std::optional<AlertLevelSwitches> alert_levels_enabled{};
    std::optional<RelativeLevels> alert_relative_levels{};
    std::optional<RelativeLevelSwitches> alert_relative_levels_enabled{};
    std::optional<AlertStatus> alert_status{};

    static CaptureSpecChange from_parameters(const ParameterList& parameters);
};

struct DiagramChange {
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<ImageArray> image_array{};
    std::optional<QDateTime> last_change_datetime{};

    static DiagramChange from_parameters(const ParameterList& parameters);
};

struct FieldChange {
    std::optional<int> point_x{};
    std::optional<int> point_y{};
    std::optional<int> field_x{};
    std::optional<int> field_y{};

    static FieldChange from_parameters(const ParameterList& parameters);
};

struct RouteChange {
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<QDateTime> last_change_datetime{};

    static RouteChange from_parameters(const ParameterList& parameters);
};

// order_index: set to a position, or to std::nullopt to remove the position.
struct RouteConnectionChange {
    std::optional<std::optional<int>> order_index{};

    static RouteConnectionChange from_parameters(const ParameterList& parameters);
};

}  // namespace tervalis
