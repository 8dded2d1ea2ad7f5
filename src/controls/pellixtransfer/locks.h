#pragma once

// The locks of the capture specifications an upload put on the collector: named in its
// manifest, kept with the collector until the project that made them takes them.

#include "api/files/pellix/loader/staging.h"

#include <QList>

#include <memory>

namespace tervalis {

class BaseCaptureSpecification;
class BaseDatabase;
class BaseProject;

namespace transfer {

// What the upload of database locks once its files are in place: the capture specifications
// walked, by their collector ids.
pellix::UploadLocks locks_of(const BaseProject& project, const BaseDatabase& database,
                             const QList<std::shared_ptr<BaseCaptureSpecification>>& specs);

}  // namespace transfer
}  // namespace tervalis
