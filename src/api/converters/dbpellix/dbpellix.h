#pragma once

// Conversions between project objects and collector records: measurements downloaded from a
// collector, and units, points, capture specifications, diagrams, fields, routes and route
// steps uploaded to it.

#include "api/converters/dbpellix/download.h"
#include "api/converters/dbpellix/errors.h"
#include "api/converters/dbpellix/upload.h"
