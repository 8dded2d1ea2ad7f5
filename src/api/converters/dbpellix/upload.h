#pragma once

// Project objects onto a collector database: convert_ builds a new record of the object from
// the default record of its kind; update_ brings an existing entry's record up to date, field
// by field in a fixed order, stamps it with the object's last change time when it wrote
// anything and tells whether it did. Parents are reached through parent().
//
// Every value is checked against its field before the first write: a text longer than its
// field (less the closing zero byte) or with a character outside cp1251, a number outside
// its field, a time the collector cannot keep, a missing parent or link throws
// ConversionError naming the object, and the entry is left untouched. Counts of children
// (nopt, noms, ...) are written by convert_ only; the caller keeps them up to date.

#include "api/converters/dbpellix/errors.h"
#include "api/database/base/base.h"
#include "api/files/pellix/loader/entries.h"

#include <QDateTime>

namespace tervalis::pellix {

// The clock that stamps new field and route link records. Tests install their own through
// ScopedInstance<ConversionClock> (utils/instance.h); without one the system clock is used.
class ConversionClock {
public:
    virtual ~ConversionClock() = default;
    virtual QDateTime now() const = 0;
};

// Equality of record values under which two NaNs are equal (and 0.0 equals -0.0).
bool equal_nan(double value_1, double value_2);

unit_struct convert_unit(const BaseUnit& unit);
// Compares the name, description, stationary time, the database's units types and zero dB
// levels (each seven-entry list replaced whole when an entry differs).
bool update_unit(NormalUnitEntry& unit_entry, const BaseUnit& unit);

point_struct convert_point(const BasePoint& point);
// Compares the channel, name, description, measure type, direction, custom units and the
// synchronous point's id (65535 for none).
bool update_point(PointEntry& point_entry, const BasePoint& point);

// What update_spec rewrote: anything, and anything that changes how the collector measures
// (the capture block, the trigger, the window and the averaging).
struct SpecUpdate {
    bool changed = false;
    bool fundamentally_changed = false;

    bool operator==(const SpecUpdate&) const = default;
};

// A temperature capture is written as an overall level in degrees Celsius, its capture
// parameters NaN; alert type 0 as no alert (255) with every level NaN, the others less one;
// a disabled limit or level as NaN.
capture_spec_struct convert_spec(const BaseCaptureSpecification& spec);
SpecUpdate update_spec(CaptureSpecEntry& spec_entry, const BaseCaptureSpecification& spec);

// A diagram without a picture gets an all-black one.
diagram_struct convert_diagram(const BaseDiagram& diagram);
// Compares the name and the description; rewrites the picture when the record's time stamp
// differs from the diagram's last change time.
bool update_diagram(DiagramEntry& diagram_entry, const BaseDiagram& diagram);

// The record carries the id of the point it places; stamped with the current time.
field_struct convert_field(const BaseField& field);

route_struct convert_route(const BaseRoute& route);
// Compares the name and the description.
bool update_route(RouteEntry& route_entry, const BaseRoute& route);

// Names its capture specification by unit, point and capture specification id; its number is the
// step's order index (0 without one); stamped with the current time.
spec_route_link_struct convert_route_connection(const BaseRouteConnection& route_connection);

}  // namespace tervalis::pellix
