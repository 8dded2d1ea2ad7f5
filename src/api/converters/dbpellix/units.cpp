// Units and points onto collector records.

#include "api/converters/dbpellix/fitting.h"
#include "api/converters/dbpellix/upload.h"
#include "api/files/pellix/default/defaults.h"

namespace tervalis::pellix {
namespace {

using detail::Fitting;
using detail::write_different;

// Builds collector records from units and points, or brings existing ones up to date. For either
// kind, one function gathers the checked values into a struct, and both the convert_ and the
// update_ function take them from there, so the two agree on what a record should hold. All checks
// are over before an entry's record is touched. The child counts are outside the structs and are
// set on conversion only.
constexpr std::uint16_t no_id = 65535;

// What update_unit compares, as the record holds it.
struct UnitValues {
    // unit_values fills the members by position, so their order must match its list. The ident and
    // the description have the same type; swapping them in one place would compile and exchange
    // the texts.
    std::optional<QString> ident;
    std::optional<QString> description;
    std::uint16_t stattime = 0;
    std::array<std::uint8_t, 7> unitscal{};
    std::array<float, 7> units0db{};
    DateTime timestamp;
};

// The units types and zero dB levels belong to the database, not to the unit. After a change
// there, update_unit reports a change for a unit whose own properties are as before.
UnitValues unit_values(const BaseUnit& unit, const BaseDatabase& database, const Fitting& fit)
{
    return {
        fit.text<9>(unit.name(), "name"),
        fit.text<41>(unit.description(), "description"),
        fit.number<std::uint16_t>(unit.stationary_time(), "stationary_time"),
        fit.numbers<std::uint8_t>(database.collector_units_types(), "collector_units_types"),
        database.collector_zero_db_levels(),
        fit.time(unit.last_change_datetime(), "last_change_datetime"),
    };
}

// What update_point compares, as the record holds it.
struct PointValues {
    // Filled by position in point_values, with the same care about order as UnitValues.
    std::uint8_t channel = 0;
    std::optional<QString> ident;
    std::optional<QString> description;
    std::uint8_t mtype = 0;
    std::uint8_t direction = 0;
    std::optional<QString> units;
    std::uint16_t syncpointid = no_id;
    DateTime timestamp;
};

PointValues point_values(const BasePoint& point, const Fitting& fit)
{
    // The one optional link of a point: without it the record gets no_id, and no error is raised.
    const std::shared_ptr<BasePoint> sync_point = point.sync_point();
    return {
        fit.number<std::uint8_t>(point.channel_id(), "channel_id"),
        fit.text<9>(point.name(), "name"),
        fit.text<41>(point.description(), "description"),
        fit.number<std::uint8_t>(point.measure_type(), "measure_type"),
        fit.number<std::uint8_t>(point.direction(), "direction"),
        fit.full_text<7>(point.custom_units(), "custom_units"),
        sync_point ? fit.number<std::uint16_t>(sync_point->pellix_id(), "sync_point") : no_id,
        fit.time(point.last_change_datetime(), "last_change_datetime"),
    };
}

}  // namespace

// A unit is the topmost record, so its list of parents is empty and the default's parent ids stay.
// Its database appears only as the glid.
unit_struct convert_unit(const BaseUnit& unit)
{
    const Fitting fit(unit);
    const auto database = fit.present(unit.parent(), detail::missing_database);
    const UnitValues values = unit_values(unit, *database, fit);

    unit_struct record =
        detail::new_record(default_unit(), database->glid(), fit.id(unit.pellix_id(), "pellix_id"), {});
    record.header.timestamp = values.timestamp;
    record.ident = values.ident;
    record.description = values.description;
    record.stattime = values.stattime;
    record.unitscal = values.unitscal;
    record.units0db = values.units0db;
    // A count above 65535 throws, as any other number too large for its field does.
    record.nopt = fit.number<std::uint16_t>(unit.points_count(), "points_count");
    record.nofr = fit.number<std::uint16_t>(unit.diagrams_count(), "diagrams_count");
    record.nort = fit.number<std::uint16_t>(unit.routes_count(), "routes_count");
    record.nobl = fit.number<std::uint16_t>(unit.balancing_count(), "balancing_count");
    return record;
}

// Needs the database above the unit even if only the name has changed; a unit without one throws.
bool update_unit(NormalUnitEntry& unit_entry, const BaseUnit& unit)
{
    const Fitting fit(unit);
    // The database pointer lives only to the end of this statement, which is enough because
    // UnitValues holds copies.
    const UnitValues values = unit_values(unit, *fit.present(unit.parent(), detail::missing_database), fit);

    unit_struct& record = unit_entry.container();
    bool changed = false;
    changed |= write_different(record.ident, values.ident);
    changed |= write_different(record.description, values.description);
    changed |= write_different(record.stattime, values.stattime);
    changed |= write_different(record.unitscal, values.unitscal);
    // The float list is compared entry by entry with NaN equal to NaN; one differing entry, say
    // the third, rewrites all seven.
    changed |= write_different(record.units0db, values.units0db);
    // Stamped only after a write, so a later last change time alone leaves the record as it is.
    if (changed)
        record.header.timestamp = values.timestamp;
    return changed;
}

// The unit's id is the only parent id written; the others keep the default's.
point_struct convert_point(const BasePoint& point)
{
    const Fitting fit(point);
    const auto [unit, database] = detail::unit_and_database(fit, point.parent());
    const PointValues values = point_values(point, fit);

    point_struct record = detail::new_record(default_point(), database->glid(), fit.id(point.pellix_id(), "pellix_id"),
                                             {fit.id(unit->pellix_id(), "unit pellix_id")});
    record.header.timestamp = values.timestamp;
    // The channel is part of the record's header, unlike the other point values, and update_point
    // compares it there.
    record.header.channel = values.channel;
    record.ident = values.ident;
    record.description = values.description;
    record.mtype = values.mtype;
    record.direction = values.direction;
    record.units = values.units;
    record.noms = fit.number<std::uint16_t>(point.capture_specifications_count(), "capture_specifications_count");
    record.syncpointid = values.syncpointid;
    return record;
}

// Unlike update_unit, this does not look at the parents, so a point can be updated without
// reaching its database.
bool update_point(PointEntry& point_entry, const BasePoint& point)
{
    const Fitting fit(point);
    const PointValues values = point_values(point, fit);

    point_struct& record = point_entry.container();
    bool changed = false;
    changed |= write_different(record.header.channel, values.channel);
    changed |= write_different(record.ident, values.ident);
    changed |= write_different(record.description, values.description);
    changed |= write_different(record.mtype, values.mtype);
    changed |= write_different(record.direction, values.direction);
    changed |= write_different(record.units, values.units);
    // When the synchronous point has been removed, this writes 65535 over the old id and counts as
    // a change.
    changed |= write_different(record.syncpointid, values.syncpointid);
    if (changed)
        record.header.timestamp = values.timestamp;
    return changed;
}

}  // namespace tervalis::pellix
