#pragma once

// Internal to the description: the capture parameter table builder.

#include "api/database/pellixdescription/pellixdescription.h"

namespace tervalis::detail {

// A source text of the description in the current translation.
QString description_text(const char* source);

// Builds the capture parameter table with every text translated.
ParametersDict build_parameters_dict();

}  // namespace tervalis::detail
