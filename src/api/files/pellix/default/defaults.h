#pragma once

// The contents of every record kind the program creates in a collector's database, until
// the fields the project supplies are filled in. Each is built once; a new record is a copy.

#include "api/files/pellix/structs/structs.h"

namespace tervalis::pellix {

// The header of a new record: recorded, status 0 (no data), no channel, no id, no parents,
// time stamp 2000-01-01 00:00:00 (which reads back as the time of day alone).
const header_struct& default_header();

const unit_struct& default_unit();
const point_struct& default_point();
const capture_spec_struct& default_capture_spec();
// Holds no picture, so it cannot be built until its picture is set.
const diagram_struct& default_diagram();
const field_struct& default_field();
const route_struct& default_route();
const spec_route_link_struct& default_route_link();
const balancing_struct& default_balancing();

}  // namespace tervalis::pellix
