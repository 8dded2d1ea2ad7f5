#pragma once

// The HDF5 project store as a whole.

#include "api/database/hdf5/balancing.h"
#include "api/database/hdf5/database.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/diagram.h"
#include "api/database/hdf5/errors.h"
#include "api/database/hdf5/h5object.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/route.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"
