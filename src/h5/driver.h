#pragma once

// Internal: the file driver through which the layer opens files read-write.

#include <hdf5.h>

namespace tervalis::h5::detail {

// The journal driver's identifier, registered on first use.
hid_t journal_driver();

}  // namespace tervalis::h5::detail
