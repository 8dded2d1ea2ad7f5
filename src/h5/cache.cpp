/*
 * Raises the ceiling of a file's metadata cache for as long as a guard object lives. Both
 * constructors lead to raise(), which saves the file's settings and current cache size, applies a
 * copy with the larger ceiling and stores the file handle last. The destructor goes by that
 * handle: without it nothing was changed and nothing is undone. Standard exceptions are logged at
 * both ends, so a refused change does not stop the caller.
 */
#include "h5/cache.h"

#include "utils/log.h"

#include <algorithm>
#include <exception>

namespace tervalis::h5 {

RaisedMetadataCache::RaisedMetadataCache(const Object& object, std::size_t objects, std::size_t size)
{
    if (objects >= few_objects)
        raise(object, size);
}

RaisedMetadataCache::RaisedMetadataCache(const Object& object, Uncounted, std::size_t size)
{
    raise(object, size);
}

void RaisedMetadataCache::raise(const Object& object, std::size_t size)
{
    try {
        detail::FileId file(detail::check(H5Iget_file_id(object.id()),
                                          QT_TRANSLATE_NOOP("Storage", "cannot find the file of an object")));
        // HDF5 reads the version from the struct to know its layout, so it must be set before the
        // call.
        previous_.version = H5AC__CURR_CACHE_CONFIG_VERSION;
        detail::check(H5Fget_mdc_config(file.get(), &previous_),
                      QT_TRANSLATE_NOOP("Storage", "cannot read the metadata cache settings"));
        if (previous_.max_size >= size)
            return;
        std::size_t min_clean = 0, used = 0;
        int entries = 0;
        detail::check(H5Fget_mdc_size(file.get(), &current_size_, &min_clean, &used, &entries),
                      QT_TRANSLATE_NOOP("Storage", "cannot read the metadata cache size"));
        // Room for all of it at once, rather than growth epoch by epoch.
        H5AC_cache_config_t raised = previous_;
        raised.max_size = size;
        raised.set_initial_size = true;
        raised.initial_size = size;
        detail::check(H5Fset_mdc_config(file.get(), &raised),
                      QT_TRANSLATE_NOOP("Storage", "cannot raise the metadata cache"));
        file_ = std::move(file);
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

RaisedMetadataCache::~RaisedMetadataCache()
{
    if (!file_.valid())
        return;
    // As the file was set, at the size the cache had grown to.
    H5AC_cache_config_t restored = previous_;
    restored.set_initial_size = true;
    // HDF5 refuses an initial size outside the minimum and maximum, so a size beyond them is
    // brought to the nearer bound.
    restored.initial_size = std::clamp(current_size_, previous_.min_size, previous_.max_size);
    try {
        detail::check(H5Fset_mdc_config(file_.get(), &restored),
                      QT_TRANSLATE_NOOP("Storage", "cannot set the metadata cache back"));
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

}  // namespace tervalis::h5
