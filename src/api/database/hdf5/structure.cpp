// Creating and deleting databases, units, points and capture specifications.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/database.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/diagram.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/route.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"

#include <QCoreApplication>

#include <vector>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using detail::pellix_ids;
using detail::remove_from;
using detail::text;
using h5::Type;

// Lists, relative to the object about to be deleted, the paths of the points and capture
// specifications in it that something outside still refers to; "." stands for the object itself.
// Objects of other kinds, such as routes or links, give an empty list.
std::vector<std::string> Project::named_from_outside(const H5Object& object)
{
    // Null unless a point is being deleted. It both selects the branch below and marks the point
    // whose own links must not count as outside references.
    const auto* deleted_point = dynamic_cast<const Point*>(&object);
    // Route connections, specification links and fields name only what their own unit holds: a
    // unit goes with them, and only saved sets are left to name what it held.
    const bool whole_units = dynamic_cast<const Unit*>(&object) || dynamic_cast<const Database*>(&object);
    const auto spec_named = [&](const CaptureSpec& spec) {
        const std::unordered_set<std::uint64_t>& by_sets = set_named_addresses();
        // When the names used by saved sets are unknown, every capture specification counts as
        // named, so that no reference is missed. The test for an empty set avoids asking the file
        // for the identity when there is nothing to compare it with.
        if (set_names_unknown_ || (!by_sets.empty() && by_sets.contains(spec.h5_object().identity().address)))
            return true;
        if (whole_units)
            return false;
        const Unit& unit = *spec.point_->unit_;
        // Route connections belong to the unit, not to the point, so they outlive the deletion of
        // a point or a capture specification and count as outside references.
        for (const std::shared_ptr<Route>& route : unit.routes_)
            for (const std::shared_ptr<RouteConnection>& connection : route->route_connections_)
                if (connection->capture_specification().get() == &spec)
                    return true;
        // Links of the point being deleted disappear with it and are skipped. A link from any
        // other point of the unit still counts, even when the whole point holding the capture
        // specification goes.
        for (const std::shared_ptr<Point>& point : unit.points_)
            if (point.get() != deleted_point)
                for (const std::shared_ptr<SpecLink>& link : point->spec_links_)
                    if (link->linked_spec_.get() == &spec)
                        return true;
        return false;
    };
    const auto point_named = [&](const Point& point) {
        if (whole_units)
            return false;
        for (const std::shared_ptr<Diagram>& diagram : point.unit_->diagrams_)
            for (const std::shared_ptr<Field>& field : diagram->fields_)
                if (field->point().get() == &point)
                    return true;
        return false;
    };
    // A child's path below its parent: its container's name and its own.
    const auto below = [](const char* container, const H5Object& child) {
        // Only the last part of the path is kept: a child at "/a/b/7" in the container "SPECS"
        // becomes "SPECS/7". Without a slash, npos + 1 wraps to 0 and the whole path is taken.
        const std::string path = child.h5_object().path();
        return container + ("/" + path.substr(path.find_last_of('/') + 1));
    };
    std::vector<std::string> paths;
    // The prefix "at" is either empty, when the point itself is deleted, or ends with a slash, so
    // a child's path can be appended directly. add_unit and the database branch below keep to the
    // same form.
    const auto add_point = [&](const Point& point, const std::string& at) {
        for (const std::shared_ptr<CaptureSpec>& spec : point.capture_specifications_)
            if (spec_named(*spec))
                paths.push_back(at + below(layout::SPECS, *spec));
        // The point's own path is the prefix without its final slash: "POINTS/3/" gives
        // "POINTS/3". An empty prefix has nothing to cut, and substr with size() - 1 would wrap,
        // hence the separate ".".
        if (point_named(point))
            paths.push_back(at.empty() ? std::string(".") : at.substr(0, at.size() - 1));
    };
    const auto add_unit = [&](const Unit& unit, const std::string& at) {
        for (const std::shared_ptr<Point>& point : unit.points_)
            add_point(*point, at + below(layout::POINTS, *point) + "/");
    };
    // The deleted object sets the starting prefix: a capture specification is tested alone, a
    // point or unit starts from an empty prefix, and a database puts each unit's path in front.
    if (const auto* spec = dynamic_cast<const CaptureSpec*>(&object)) {
        if (spec_named(*spec))
            paths.emplace_back(".");
    } else if (deleted_point) {
        add_point(*deleted_point, {});
    } else if (const auto* unit = dynamic_cast<const Unit*>(&object)) {
        add_unit(*unit, {});
    } else if (const auto* database = dynamic_cast<const Database*>(&object)) {
        for (const std::shared_ptr<Unit>& unit : database->units_)
            add_unit(*unit, below(layout::UNITS, *unit) + "/");
    }
    return paths;
}

// Removes the object's group from the file only; the callers then update the lists and release the
// object. Path and outside references are collected first, while the object is still linked in the
// file. The deletion is counted before the library call, so a call that throws has been counted
// too.
void Project::unlink(H5Object& object)
{
    const std::string path = object.h5_object().path();
    const std::vector<std::string> named = named_from_outside(object);
    ++deleted_since_save_;
    // Every handle the store holds below the object is closed with it (release), and nothing else
    // keeps one open beyond a call: the library need not rename open handles, which would cost a
    // walk over every object open in the file for each deletion.
    h5_file().root().unlink_keeping(path, named);
}

// Databases have no pellix_id and no counter in a parent: a generated glid identifies them. The
// unit counter starts at 0 and is advanced by create_unit.
std::shared_ptr<BaseDatabase> Project::create_database(const DatabaseOptions& options)
{
    h5::Group databases = h5_file().root().open_group(layout::DATABASES);
    NewAttributes attributes{
        {"glid", Type::UINT64, generate_database_glid()},
        {"device_type", Type::UINT8, static_cast<int>(options.device_type)},
        {"name", Type::TEXT, text(options.name)},
        {"collector_units_types", Type::UINT8, list_value(options.collector_units_types)},
        {"collector_zero_db_levels", Type::FLOAT32, list_value(options.collector_zero_db_levels)},
        {"unit_index_counter", Type::UINT16, 0},
    };
    // The values are checked before a group is made, so a rejected one stops the call with nothing
    // added to the file. The other create methods keep this order.
    detail::check_attributes(attributes);
    h5::Group group = detail::create_member_group(databases, attributes, {layout::UNITS, layout::DATA});
    // shared_from_this requires that the project is itself held by a shared pointer; otherwise it
    // throws.
    auto database = std::make_shared<Database>(shared_from_this(), std::move(group));
    databases_.append(database);
    made_since_save_.insert(database.get());
    return database;
}

void Project::delete_database(const std::shared_ptr<BaseDatabase>& database, bool recursive)
{
    const auto stored = own<Database>(database, QT_TRANSLATE_NOOP("Storage", "database"));
    // delete_unit takes each unit out of units_ while this loop runs, so the loop depends on
    // units() giving a list that those removals do not touch.
    if (recursive)
        for (const std::shared_ptr<Unit>& unit : stored->units())
            delete_unit(unit, true);
    unlink(*stored);
    remove_from(databases_, stored.get());
    release(*stored, true);
}

std::shared_ptr<BaseUnit> Project::create_unit(const std::shared_ptr<BaseDatabase>& database,
                                               const UnitOptions& options)
{
    const auto parent = own<Database>(database, QT_TRANSLATE_NOOP("Storage", "database"));
    const char* counter = "unit_index_counter";
    detail::ChildNumbers& numbers = parent->unit_numbers_;
    // The number is worked out from two sources, the counter stored in the database's group and
    // the largest number among the units in memory. The counter is not advanced yet, so a failure
    // before the group is made uses up no number.
    const detail::Identifier id = detail::next_identifier(parent->h5_object(), counter,
                                                          numbers.largest([&] { return pellix_ids(parent->units_); }),
                                                          QT_TRANSLATE_NOOP("Storage", "unit"));
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id.value},
        {"last_change_datetime", Type::TEXT, creation_datetime_text(store_now())},
        {"name", Type::TEXT, text(options.name)},
        {"description", Type::TEXT, options.description},
        {"stationary_time", Type::UINT16, options.stationary_time},
        {"point_index_counter", Type::UINT16, 0},
        {"diagram_index_counter", Type::UINT16, 0},
        {"route_index_counter", Type::UINT16, 0},
    };
    detail::check_attributes(attributes);
    h5::Group units = parent->h5_group().open_group(layout::UNITS);
    // The counter belongs to the parent, so the callback ignores the new group it is handed.
    // Advancing it inside the creation call ties the two writes together, and the unit enters the
    // lists only after both. The three containers are made now because later creation code opens
    // them without creating them.
    h5::Group group =
        detail::create_member_group(units, numbers, attributes, {layout::POINTS, layout::DIAGRAMS, layout::ROUTES},
                                    [&](h5::Group&) { detail::advance_counter(parent->h5_object(), counter, id); });
    auto unit = std::make_shared<Unit>(parent, std::move(group));
    parent->units_.append(unit);
    // The set holds a plain pointer; the shared pointer in units_ is what keeps the unit alive.
    made_since_save_.insert(unit.get());
    numbers.created(id.value);
    return unit;
}

void Project::delete_unit(const std::shared_ptr<BaseUnit>& unit, bool recursive)
{
    const auto stored = own<Unit>(unit, QT_TRANSLATE_NOOP("Storage", "unit"));
    if (recursive) {
        // Diagrams and routes go before points. Otherwise delete_point would search every diagram
        // for fields naming the point, and delete_capture_spec every route for connections.
        for (const std::shared_ptr<BaseDiagram>& diagram : stored->diagrams_list())
            delete_diagram(diagram, true);
        for (const std::shared_ptr<BaseRoute>& route : stored->routes_list())
            delete_route(route, true);
        for (const std::shared_ptr<Point>& point : stored->points())
            delete_point(point, true);
    }
    // The file comes first: if unlinking throws, the unit is still in its list. The local shared
    // pointer keeps the object alive after its removal from the list, until release has finished
    // with it.
    unlink(*stored);
    remove_from(stored->database_->units_, stored.get());
    // The deleted unit may have had the largest number, so the remembered numbers are dropped.
    stored->database_->unit_numbers_.forget();
    release(*stored, true);
}

std::shared_ptr<BasePoint> Project::create_point(const std::shared_ptr<BaseUnit>& unit, const PointOptions& options)
{
    const auto parent = own<Unit>(unit, QT_TRANSLATE_NOOP("Storage", "unit"));
    const char* counter = "point_index_counter";
    detail::ChildNumbers& numbers = parent->point_numbers_;
    const detail::Identifier id = detail::next_identifier(parent->h5_object(), counter,
                                                          numbers.largest([&] { return pellix_ids(parent->points_); }),
                                                          QT_TRANSLATE_NOOP("Storage", "point"));
    // sync_point_id starts as a reference to the root group, which is not a point, so code that
    // follows it has to allow for that target.
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id.value},
        {"sync_point_id", Type::REFERENCE, h5_file().root().reference()},
        {"last_change_datetime", Type::TEXT, creation_datetime_text(store_now())},
        {"channel_id", Type::UINT8, options.channel_id},
        {"name", Type::TEXT, text(options.name)},
        {"description", Type::TEXT, options.description},
        {"measure_type", Type::UINT8, options.measure_type},
        {"direction", Type::UINT8, options.direction},
        {"custom_units", Type::TEXT, options.custom_units},
        {"spec_index_counter", Type::UINT16, 0},
    };
    detail::check_attributes(attributes);
    h5::Group points = parent->h5_group().open_group(layout::POINTS);
    // create_capture_spec and create_spec_link open these two containers without creating them, so
    // a point needs both from the start.
    h5::Group group =
        detail::create_member_group(points, numbers, attributes, {layout::SPECS, layout::SPEC_LINKS},
                                    [&](h5::Group&) { detail::advance_counter(parent->h5_object(), counter, id); });
    auto point = std::make_shared<Point>(parent, std::move(group));
    parent->points_.append(point);
    made_since_save_.insert(point.get());
    numbers.created(id.value);
    return point;
}

void Project::delete_point(const std::shared_ptr<BasePoint>& point, bool recursive)
{
    const auto stored = own<Point>(point, QT_TRANSLATE_NOOP("Storage", "point"));
    if (recursive) {
        for (const std::shared_ptr<CaptureSpec>& spec : stored->capture_specifications())
            delete_capture_spec(spec, true);
        // Fields that show this point live in the unit's diagrams, outside the point's group, and
        // would survive it. Without the recursive flag they stay, and named_from_outside reports
        // the point to the unlinking call.
        for (const std::shared_ptr<BaseDiagram>& diagram : stored->unit_->diagrams_list())
            for (const std::shared_ptr<BaseField>& field : diagram->fields_list())
                if (field->point().get() == stored.get())
                    delete_field(field, true);
    }
    unlink(*stored);
    remove_from(stored->unit_->points_, stored.get());
    stored->unit_->point_numbers_.forget();
    release(*stored, true);
}

std::shared_ptr<BaseCaptureSpecification> Project::create_capture_spec(const std::shared_ptr<BasePoint>& point,
                                                                       const CaptureSpecOptions& options)
{
    const auto parent = own<Point>(point, QT_TRANSLATE_NOOP("Storage", "point"));
    const char* counter = "spec_index_counter";
    detail::ChildNumbers& numbers = parent->spec_numbers_;
    // Unlike units and points, which number by their own lists, this asks the point for
    // spec_ids(), as create_spec_link does, and shares spec_numbers_ with it.
    const detail::Identifier id =
        detail::next_identifier(parent->h5_object(), counter, numbers.largest([&] { return parent->spec_ids(); }),
                                QT_TRANSLATE_NOOP("Storage", "capture specification"));
    // The caller cannot choose every value: a new capture specification is unlocked and its alert
    // status is DISABLED whatever the options say. The array lengths must match what the getters
    // of CaptureSpec read, for example three capt_parameters and four alert_levels.
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id.value},
        {"name", Type::TEXT, text(options.name)},
        {"description", Type::TEXT, options.description},
        {"locked", Type::BOOL, false},
        {"last_change_datetime", Type::TEXT, creation_datetime_text(store_now())},
        {"capt_type", Type::UINT8, options.capt_type},
        {"capt_units_type", Type::UINT8, options.capt_units_type},
        {"capt_range_type", Type::UINT8, options.capt_range_type},
        {"capt_resolution_type", Type::UINT8, options.capt_resolution_type},
        {"capt_parameters", Type::FLOAT32, list_value(options.capt_parameters)},
        {"capt_temp_surface_type", Type::UINT8, options.capt_temp_surface_type},
        {"average_type", Type::UINT8, options.average_type},
        {"average_count", Type::UINT16, options.average_count},
        {"min_valid_value", Type::FLOAT32, options.min_valid_value},
        {"min_valid_enabled", Type::BOOL, options.min_valid_enabled},
        {"max_valid_value", Type::FLOAT32, options.max_valid_value},
        {"max_valid_enabled", Type::BOOL, options.max_valid_enabled},
        {"alert_type", Type::UINT8, options.alert_type},
        {"alert_levels", Type::FLOAT32, list_value(options.alert_levels)},
        {"alert_levels_enabled", Type::BOOL, list_value(options.alert_levels_enabled)},
        {"alert_relative_levels", Type::FLOAT32, list_value(options.alert_relative_levels)},
        {"alert_relative_levels_enabled", Type::BOOL, list_value(options.alert_relative_levels_enabled)},
        {"alert_status", Type::UINT8, static_cast<int>(AlertStatus::DISABLED)},
    };
    detail::check_attributes(attributes);
    h5::Group specs = parent->h5_group().open_group(layout::SPECS);
    // data_count() opens the DATA group without checking for it, so it is made here even though it
    // starts empty.
    h5::Group group = detail::create_member_group(specs, numbers, attributes, {layout::DATA}, [&](h5::Group&) {
        detail::advance_counter(parent->h5_object(), counter, id);
    });
    auto spec = std::make_shared<CaptureSpec>(parent, std::move(group));
    parent->capture_specifications_.append(spec);
    made_since_save_.insert(spec.get());
    numbers.created(id.value);
    return spec;
}

void Project::delete_capture_spec(const std::shared_ptr<BaseCaptureSpecification>& spec, bool recursive)
{
    const auto stored = own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification"));
    if (recursive) {
        // Connections are held by the unit's routes, so deleting the capture specification's group
        // would not remove them. Links from other points are not deleted here; named_from_outside
        // reports them.
        for (const std::shared_ptr<BaseRoute>& route : stored->point_->unit_->routes_list())
            for (const std::shared_ptr<BaseRouteConnection>& connection : route->route_connections_list())
                if (connection->capture_specification().get() == stored.get())
                    delete_route_connection(connection, true);
        for (const QString& index : get_data_index_list(stored))
            delete_data(stored, index);
    }
    unlink(*stored);
    remove_from(stored->point_->capture_specifications_, stored.get());
    // Link numbers are kept in the same record, so it is dropped here just as delete_spec_link
    // does.
    stored->point_->spec_numbers_.forget();
    release(*stored, true);
}

}  // namespace tervalis::hdf5
