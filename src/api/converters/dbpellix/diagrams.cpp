// Diagrams with their fields, and routes with their steps, onto collector records.

#include "api/converters/dbpellix/fitting.h"
#include "api/converters/dbpellix/upload.h"
#include "api/files/pellix/default/defaults.h"

namespace tervalis::pellix {
namespace {

using detail::Fitting;
using detail::write_different;

// The name, description and last change time of a diagram or a route, as the record holds
// them.
struct DescribedValues {
    std::optional<QString> ident;
    std::optional<QString> description;
    DateTime timestamp;
};

template <class Object>
DescribedValues described_values(const Object& object, const Fitting& fit)
{
    return {
        fit.text<9>(object.name(), "name"),
        fit.text<41>(object.description(), "description"),
        fit.time(object.last_change_datetime(), "last_change_datetime"),
    };
}

// The diagram's picture, all black when it has none.
Picture diagram_picture(const BaseDiagram& diagram, const Fitting& fit)
{
    const std::optional<ImageArray> image = diagram.image_array();
    return image ? fit.picture(*image) : Picture(picture_values, 0);
}

// A new record of an object below a unit, tied to its database and to the unit.
template <class R, class Object>
R unit_child_record(const R& default_record, const Object& object, const detail::UnitAndDatabase& above,
                    const Fitting& fit)
{
    return detail::new_record(default_record, above.database->glid(), fit.id(object.pellix_id(), "pellix_id"),
                              {fit.id(above.unit->pellix_id(), "unit pellix_id")});
}

// Writes what update_diagram and update_route compare by name.
bool write_described(std::optional<QString>& ident, std::optional<QString>& description, const DescribedValues& values)
{
    // The |= operator evaluates its right side even when changed is already true, so both fields
    // are written; joining the calls with || would skip the description whenever the name
    // differed.
    bool changed = false;
    changed |= write_different(ident, values.ident);
    changed |= write_different(description, values.description);
    return changed;
}

}  // namespace

// Builds the record in a local variable, so a value refused halfway, such as a picture of the
// wrong shape, throws and leaves the caller with no partly filled record.
diagram_struct convert_diagram(const BaseDiagram& diagram)
{
    const Fitting fit(diagram);
    const auto above = detail::unit_and_database(fit, diagram.parent());
    const DescribedValues values = described_values(diagram, fit);

    diagram_struct record = unit_child_record(default_diagram(), diagram, above, fit);
    record.header.timestamp = values.timestamp;
    record.ident = values.ident;
    record.description = values.description;
    record.array = diagram_picture(diagram, fit);
    record.norfl = fit.number<std::uint16_t>(diagram.fields_count(), "fields_count");
    return record;
}

// Brings an existing record up to date and tells whether anything was written. Only the name,
// description, picture and time stamp can change here; ids are left as they are. Everything that
// can be refused is converted before the first write, so an exception leaves the entry as it was.
bool update_diagram(DiagramEntry& diagram_entry, const BaseDiagram& diagram)
{
    const Fitting fit(diagram);
    const DescribedValues values = described_values(diagram, fit);
    diagram_struct& record = diagram_entry.container();
    // The picture is never compared: a diagram changed since the record was stamped gets it
    // rewritten.
    const bool picture_due = record.header.timestamp != values.timestamp;
    // Converted ahead of write_described because fit.picture throws on a wrong shape, and the new
    // name and description would by then already be in the entry.
    std::optional<Picture> picture;
    if (picture_due)
        picture = diagram_picture(diagram, fit);

    bool changed = write_described(record.ident, record.description, values);
    if (picture) {
        record.array = std::move(*picture);
        changed = true;
    }
    // The stamp is the diagram's own change time, not the current time. The next call then finds
    // both times equal and leaves the picture alone until the diagram changes again.
    if (changed)
        record.header.timestamp = values.timestamp;
    return changed;
}

field_struct convert_field(const BaseField& field)
{
    const Fitting fit(field);
    // Parents are followed upwards, diagram, unit, then database, and each link is checked before
    // the next is read through it.
    const auto diagram = fit.present(field.parent(), detail::missing_diagram);
    const auto [unit, database] = detail::unit_and_database(fit, diagram->parent());
    const auto point = fit.present(field.point(), detail::missing_field_point);

    // The record carries the id of the point it places.
    field_struct record = detail::new_record(
        default_field(), database->glid(), fit.id(point->pellix_id(), "point pellix_id"),
        {fit.id(unit->pellix_id(), "unit pellix_id"), fit.id(diagram->pellix_id(), "diagram pellix_id")});
    // Stamped with the time of conversion, unlike diagrams and routes, which carry their last
    // change time.
    record.header.timestamp = fit.time(detail::now(), "current time");
    // Coordinates go into unsigned 16-bit fields, so -1 or 70000 raises a ConversionError instead
    // of wrapping round to another position.
    record.field.xfield = fit.number<std::uint16_t>(field.field_x(), "field_x");
    record.field.yfield = fit.number<std::uint16_t>(field.field_y(), "field_y");
    record.field.xfocus = fit.number<std::uint16_t>(field.point_x(), "point_x");
    record.field.yfocus = fit.number<std::uint16_t>(field.point_y(), "point_y");
    return record;
}

route_struct convert_route(const BaseRoute& route)
{
    const Fitting fit(route);
    const auto above = detail::unit_and_database(fit, route.parent());
    const DescribedValues values = described_values(route, fit);

    route_struct record = unit_child_record(default_route(), route, above, fit);
    record.header.timestamp = values.timestamp;
    record.ident = values.ident;
    record.description = values.description;
    record.noms = fit.number<std::uint16_t>(route.route_connections_count(), "route_connections_count");
    return record;
}

// Compares by value only: a route whose change time moved while its name and description stayed
// the same is reported as unchanged and keeps its old time stamp. The number of steps is not
// compared either.
bool update_route(RouteEntry& route_entry, const BaseRoute& route)
{
    const Fitting fit(route);
    const DescribedValues values = described_values(route, fit);
    route_struct& record = route_entry.container();
    const bool changed = write_described(record.ident, record.description, values);
    if (changed)
        record.header.timestamp = values.timestamp;
    return changed;
}

// A step ties together two chains of parents, route to unit to database and capture specification
// to point to unit, and both must be complete before a record is made.
spec_route_link_struct convert_route_connection(const BaseRouteConnection& route_connection)
{
    const Fitting fit(route_connection);
    const auto route = fit.present(route_connection.parent(), detail::missing_route);
    const auto [unit, database] = detail::unit_and_database(fit, route->parent());
    // The specification's unit is found through its own point and is not compared with the route's
    // unit. The two may differ, which is why measureid carries a unit id of its own beside the one
    // in the record's parents. A gap anywhere in this chain gives the same message.
    const auto spec = fit.present(route_connection.capture_specification(), detail::missing_route_spec);
    const auto spec_point = fit.present(spec->parent(), detail::missing_route_spec);
    const auto spec_unit = fit.present(spec_point->parent(), detail::missing_route_spec);

    spec_route_link_struct record = detail::new_record(
        default_route_link(), database->glid(), fit.id(route_connection.pellix_id(), "pellix_id"),
        {fit.id(unit->pellix_id(), "unit pellix_id"), fit.id(route->pellix_id(), "route pellix_id")});
    record.header.timestamp = fit.time(detail::now(), "current time");
    // An index of 0 is a real place and is written; only a step without any index keeps the number
    // the new record came with.
    if (const std::optional<int> order_index = route_connection.order_index())
        record.header.number = fit.number<std::uint32_t>(*order_index, "order_index");
    record.measureid = {fit.id(spec_unit->pellix_id(), "capture specification unit pellix_id"),
                        fit.id(spec_point->pellix_id(), "capture specification point pellix_id"),
                        fit.id(spec->pellix_id(), "capture specification pellix_id")};
    return record;
}

}  // namespace tervalis::pellix
