#pragma once

// The calls whose form differs between HDF5 1.10 and later versions, all in one place.

#include "h5/object.h"

#include <hdf5.h>

#include <optional>
#include <string>

namespace tervalis::h5::detail {

Identity object_identity(hid_t object);
Reference create_reference(hid_t object);
hid_t dereference(hid_t location, const Reference& ref);
// A second handle of the object, opened by its address: it carries no path.
hid_t open_without_path(hid_t object);
std::optional<std::string> reference_path(hid_t location, const Reference& ref);

// Walks the links of a group in ascending byte order of their names, from the one at `first` in
// that order.
using LinkVisitor = bool (*)(void* context, const char* name);
void iterate_links(hid_t group, LinkVisitor visitor, void* context, hsize_t first = 0);

// Frees what a read of variable-length strings allocated.
void reclaim_strings(hid_t memory_type, hid_t space, void* buffer);

}  // namespace tervalis::h5::detail
