#pragma once

// Every collector record layout, with the field codecs and the record engine.

#include "api/files/pellix/structs/codecs.h"
#include "api/files/pellix/structs/common.h"
#include "api/files/pellix/structs/dates.h"
#include "api/files/pellix/structs/engine.h"
#include "api/files/pellix/structs/measurements.h"
#include "api/files/pellix/structs/notes.h"
#include "api/files/pellix/structs/references.h"
#include "api/files/pellix/structs/settings.h"
#include "api/files/pellix/structs/structure.h"
