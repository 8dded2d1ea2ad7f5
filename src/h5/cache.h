#pragma once

#include "h5/object.h"

#include <hdf5.h>

#include <cstddef>

namespace tervalis::h5 {

// While it lives, the metadata cache of the file that holds `object` keeps up to `size` bytes,
// for one read over more objects than the file's usual ceiling keeps (each one is read again
// from the file otherwise, at every pass over them); then the cache is set back as it was, and
// what it holds beyond that leaves it at its next miss. Where the library refuses the change,
// the read goes on at the usual ceiling (logged).
class RaisedMetadataCache {
public:
    // Room for the metadata of 8,000 measurements (about 11 MB), for which the process keeps some
    // 80 MB more than at the usual ceiling.
    static constexpr std::size_t default_size = 16 * 1024 * 1024;

    // A read over fewer objects fits the usual ceiling: it raises nothing (and costs nothing).
    static constexpr std::size_t few_objects = 1000;

    // For a read over `objects` objects in the file of `object`.
    RaisedMetadataCache(const Object& object, std::size_t objects, std::size_t size = default_size);
    // For a walk that comes back to objects whose count is not known beforehand (each of them may
    // be large, as the name heap of a group of many members): raised whatever their number.
    enum class Uncounted { WALK };
    RaisedMetadataCache(const Object& object, Uncounted, std::size_t size = default_size);
    ~RaisedMetadataCache();
    RaisedMetadataCache(const RaisedMetadataCache&) = delete;
    RaisedMetadataCache& operator=(const RaisedMetadataCache&) = delete;

private:
    void raise(const Object& object, std::size_t size);

    detail::FileId file_;
    H5AC_cache_config_t previous_{};
    std::size_t current_size_ = 0;
};

}  // namespace tervalis::h5
