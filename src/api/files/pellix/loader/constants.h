#pragma once

#include "api/files/pellix/description/codetable.h"

#include <cstdint>

namespace tervalis::pellix {

// The id of the unit that holds a collector database's free measurements (the dummy unit),
// and the first parent id of the measurements below it.
inline constexpr std::uint16_t dummy_unit_id = 65534;

// Collector models, as the device field of the global settings stores them.
enum class DeviceIndex : std::uint8_t { pellix2 = 0, morva2 = 1 };

// The lowest collector software version and modification the program works with, by model.
const description::CodeTable<DeviceIndex, std::uint16_t>& required_version();
const description::CodeTable<DeviceIndex, std::uint16_t>& required_subversion();

// Whether a collector of the model (the device code) storing this version and modification
// needs a software update. Throws description::UnknownCodeError for an unknown model.
bool needs_update(int device, int version, int subversion);

}  // namespace tervalis::pellix
