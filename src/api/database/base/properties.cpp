// The by-name tables of the model classes: every writable property, in declaration order.

#include "api/database/base/database.h"
#include "api/database/base/diagram.h"
#include "api/database/base/point.h"
#include "api/database/base/propertytable.h"
#include "api/database/base/route.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"

namespace tervalis {

namespace {

// Ties the parts of a change record to the setters of a model class, so that callers can alter an
// object either with a typed change or with a list of named parameters. One table per class and
// change type is built on first use and serves both directions: parsing names into a change, and
// applying a change to an object. The by-name route runs through the typed one, list to change to
// setters, so both end in the same setters. The tables are shared by all objects of a class and
// hold no object's values.
template <class Object, class Change>
using Table = detail::PropertyTable<Object, Change>;

// Declared without a general body: each class and change pair used below needs its own
// specialization, and a pair without one fails the build instead of getting an empty table. The
// specializations must stand before the by-name members at the end, since those call them.
template <class Object, class Change>
const Table<Object, Change>& table();

// The return type alone tells which pair this specialization serves, as the function takes no
// arguments. The identifier that database_by_glid searches by has no entry, so a change cannot
// alter it. While a hold from hold_rating_rules lives, nothing may change the settings of the
// database through this table, because the rules were read once.
template <>
const Table<BaseDatabase, DatabaseChange>& table()
{
    using T = Table<BaseDatabase, DatabaseChange>;
    // Built once, at the first call, and kept until the program ends, which is why a reference can
    // be returned. Initialization of a local static is thread-safe in C++. Each entry joins a
    // change member, its setter and a name written out as text, so renaming a member leaves the
    // name that callers pass unchanged.
    static const T properties{
        T::property<&DatabaseChange::name, &BaseDatabase::set_name>("name"),
        T::property<&DatabaseChange::collector_units_types, &BaseDatabase::set_collector_units_types>(
            "collector_units_types"),
        T::property<&DatabaseChange::collector_zero_db_levels, &BaseDatabase::set_collector_zero_db_levels>(
            "collector_zero_db_levels"),
    };
    return properties;
}

template <>
const Table<BaseUnit, UnitChange>& table()
{
    using T = Table<BaseUnit, UnitChange>;
    // The date of last change is an entry like the others, so a caller can supply it by name along
    // with the rest.
    static const T properties{
        T::property<&UnitChange::name, &BaseUnit::set_name>("name"),
        T::property<&UnitChange::description, &BaseUnit::set_description>("description"),
        T::property<&UnitChange::last_change_datetime, &BaseUnit::set_last_change_datetime>("last_change_datetime"),
        T::property<&UnitChange::stationary_time, &BaseUnit::set_stationary_time>("stationary_time"),
    };
    return properties;
}

// The shortest of the described classes: it has no date entry, so a last_change_datetime cannot
// reach a balancing by this route.
template <>
const Table<BaseBalancing, BalancingChange>& table()
{
    using T = Table<BaseBalancing, BalancingChange>;
    static const T properties{
        T::property<&BalancingChange::name, &BaseBalancing::set_name>("name"),
        T::property<&BalancingChange::description, &BaseBalancing::set_description>("description"),
    };
    return properties;
}

template <>
const Table<BasePoint, PointChange>& table()
{
    using T = Table<BasePoint, PointChange>;
    static const T properties{
        T::property<&PointChange::name, &BasePoint::set_name>("name"),
        T::property<&PointChange::description, &BasePoint::set_description>("description"),
        T::property<&PointChange::channel_id, &BasePoint::set_channel_id>("channel_id"),
        T::property<&PointChange::measure_type, &BasePoint::set_measure_type>("measure_type"),
        T::property<&PointChange::direction, &BasePoint::set_direction>("direction"),
        T::property<&PointChange::last_change_datetime, &BasePoint::set_last_change_datetime>("last_change_datetime"),
        T::property<&PointChange::custom_units, &BasePoint::set_custom_units>("custom_units"),
    };
    return properties;
}

// These settings feed the rating of measurements, so they must stay unchanged while a hold from
// hold_rating_rules lives for the specification; create_data would go on rating by the rules read
// earlier.
template <>
const Table<BaseCaptureSpecification, CaptureSpecChange>& table()
{
    using C = CaptureSpecChange;
    using S = BaseCaptureSpecification;
    using T = Table<S, C>;
    // A limit and its switch are separate entries: min_valid_value does not stand for
    // min_valid_enabled, and a caller who means both names both. The alert_status here belongs to
    // the specification itself; that of a single measurement goes through set_data_alert_status.
    static const T properties{
        T::property<&C::name, &S::set_name>("name"),
        T::property<&C::description, &S::set_description>("description"),
        T::property<&C::last_change_datetime, &S::set_last_change_datetime>("last_change_datetime"),
        T::property<&C::capt_type, &S::set_capt_type>("capt_type"),
        T::property<&C::capt_units_type, &S::set_capt_units_type>("capt_units_type"),
        T::property<&C::capt_range_type, &S::set_capt_range_type>("capt_range_type"),
        T::property<&C::capt_resolution_type, &S::set_capt_resolution_type>("capt_resolution_type"),
        T::property<&C::capt_parameters, &S::set_capt_parameters>("capt_parameters"),
        T::property<&C::capt_temp_surface_type, &S::set_capt_temp_surface_type>("capt_temp_surface_type"),
        T::property<&C::average_type, &S::set_average_type>("average_type"),
        T::property<&C::average_count, &S::set_average_count>("average_count"),
        T::property<&C::min_valid_value, &S::set_min_valid_value>("min_valid_value"),
        T::property<&C::min_valid_enabled, &S::set_min_valid_enabled>("min_valid_enabled"),
        T::property<&C::max_valid_value, &S::set_max_valid_value>("max_valid_value"),
        T::property<&C::max_valid_enabled, &S::set_max_valid_enabled>("max_valid_enabled"),
        T::property<&C::alert_type, &S::set_alert_type>("alert_type"),
        T::property<&C::alert_levels, &S::set_alert_levels>("alert_levels"),
        T::property<&C::alert_levels_enabled, &S::set_alert_levels_enabled>("alert_levels_enabled"),
        T::property<&C::alert_relative_levels, &S::set_alert_relative_levels>("alert_relative_levels"),
        T::property<&C::alert_relative_levels_enabled, &S::set_alert_relative_levels_enabled>(
            "alert_relative_levels_enabled"),
        T::property<&C::alert_status, &S::set_alert_status>("alert_status"),
    };
    return properties;
}

template <>
const Table<BaseDiagram, DiagramChange>& table()
{
    using T = Table<BaseDiagram, DiagramChange>;
    static const T properties{
        T::property<&DiagramChange::name, &BaseDiagram::set_name>("name"),
        T::property<&DiagramChange::description, &BaseDiagram::set_description>("description"),
        T::property<&DiagramChange::image_array, &BaseDiagram::set_image_array>("image_array"),
        T::property<&DiagramChange::last_change_datetime, &BaseDiagram::set_last_change_datetime>(
            "last_change_datetime"),
    };
    return properties;
}

// Only the four coordinates can be changed. The point a field shows is given to create_field and
// has no entry here.
template <>
const Table<BaseField, FieldChange>& table()
{
    using T = Table<BaseField, FieldChange>;
    static const T properties{
        T::property<&FieldChange::point_x, &BaseField::set_point_x>("point_x"),
        T::property<&FieldChange::point_y, &BaseField::set_point_y>("point_y"),
        T::property<&FieldChange::field_x, &BaseField::set_field_x>("field_x"),
        T::property<&FieldChange::field_y, &BaseField::set_field_y>("field_y"),
    };
    return properties;
}

template <>
const Table<BaseRoute, RouteChange>& table()
{
    using T = Table<BaseRoute, RouteChange>;
    static const T properties{
        T::property<&RouteChange::name, &BaseRoute::set_name>("name"),
        T::property<&RouteChange::description, &BaseRoute::set_description>("description"),
        T::property<&RouteChange::last_change_datetime, &BaseRoute::set_last_change_datetime>("last_change_datetime"),
    };
    return properties;
}

// The capture specification of a step is fixed by create_route_connection as far as this table
// goes; only its place in the order can be changed.
template <>
const Table<BaseRouteConnection, RouteConnectionChange>& table()
{
    using T = Table<BaseRouteConnection, RouteConnectionChange>;
    static const T properties{
        T::property<&RouteConnectionChange::order_index, &BaseRouteConnection::set_order_index>("order_index"),
    };
    return properties;
}

}  // namespace

// Reading a change by name, applying it, and the two together.
#define TERVALIS_BY_NAME(Object, Change)                                                   \
    Change Change::from_parameters(const ParameterList& parameters)                        \
    {                                                                                      \
        return table<Object, Change>().parse(parameters);                                  \
    }                                                                                      \
    void Object::apply(const Change& change)                                               \
    {                                                                                      \
        table<Object, Change>().apply(*this, change);                                      \
    }                                                                                      \
    void Object::set_multiple_parameters(const ParameterList& parameters)                  \
    {                                                                                      \
        apply(Change::from_parameters(parameters));                                        \
    }

// Each line defines three members for one pair. For example, set_multiple_parameters on a point
// with "channel_id" first has PointChange::from_parameters parse the whole list, then apply hands
// the change to the table, which leads to set_channel_id. Parsing ends before apply starts, so an
// exception thrown there leaves the object untouched. A new class needs a specialization above and
// a line here.
TERVALIS_BY_NAME(BaseDatabase, DatabaseChange)
TERVALIS_BY_NAME(BaseUnit, UnitChange)
TERVALIS_BY_NAME(BaseBalancing, BalancingChange)
TERVALIS_BY_NAME(BasePoint, PointChange)
TERVALIS_BY_NAME(BaseCaptureSpecification, CaptureSpecChange)
TERVALIS_BY_NAME(BaseDiagram, DiagramChange)
TERVALIS_BY_NAME(BaseField, FieldChange)
TERVALIS_BY_NAME(BaseRoute, RouteChange)
TERVALIS_BY_NAME(BaseRouteConnection, RouteConnectionChange)
#undef TERVALIS_BY_NAME

void BaseSpecLink::set_multiple_parameters(const ParameterList&) {}

}  // namespace tervalis
