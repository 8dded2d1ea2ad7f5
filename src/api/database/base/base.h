#pragma once

// The project model as a whole.

#include "api/database/base/changes.h"
#include "api/database/base/database.h"
#include "api/database/base/diagram.h"
#include "api/database/base/enums.h"
#include "api/database/base/errors.h"
#include "api/database/base/glid.h"
#include "api/database/base/object.h"
#include "api/database/base/options.h"
#include "api/database/base/parameters.h"
#include "api/database/base/point.h"
#include "api/database/base/project.h"
#include "api/database/base/rating.h"
#include "api/database/base/route.h"
#include "api/database/base/sets.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "api/database/base/values.h"
