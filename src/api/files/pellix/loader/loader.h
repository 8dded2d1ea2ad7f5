#pragma once

// The collector database loader: record entries, record files, databases and the handler.

#include "api/files/pellix/loader/constants.h"
#include "api/files/pellix/loader/database.h"
#include "api/files/pellix/loader/entries.h"
#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/handler.h"
