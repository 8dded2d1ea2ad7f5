#pragma once

// Internal: the file driver through which the layer opens files read-write.

#include <hdf5.h>

#include <memory>

namespace tervalis::h5 {
class JournaledFile;
}

namespace tervalis::h5::detail {

// The journal driver's identifier, registered on first use.
hid_t journal_driver();
// Puts `to` in the place of `from` under the file the library has open through the driver: the
// library's handles stay valid and read and write `to` from then on. `to` must hold the same bytes.
void replace_driver_file(const JournaledFile& from, std::shared_ptr<JournaledFile> to);

}  // namespace tervalis::h5::detail
