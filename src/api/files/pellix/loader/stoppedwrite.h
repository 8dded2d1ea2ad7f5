#pragma once

// Carrying out, over what a stopped replacement left in a collector folder, the plan that
// stopped::plan_for decides from a snapshot of it, and saying what was done.

#include "api/files/pellix/loader/stagingtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervalis::pellix::detail {

class FolderListing;

// What a stopped replacement leaves beside a folder's record files.
struct Leftovers {
    std::optional<QString> manifest;
    QStringList strays;  // staged and replaced files, and a list of locks being written
    // What a reading stopped while it ended them was doing.
    std::optional<QString> plan;

    bool any() const { return manifest || plan || !strays.isEmpty(); }
};

Leftovers leftovers_of(const FolderListing& listing, const QStringList& record_names);
// Whether a name is one a copy's bytes take on their way back over its target ("POINTS.TVB").
bool is_back_name(const QString& name);

// What finish_stopped_write does.
std::optional<StoppedWriteOutcome> end_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                     const WriteSeams& seams, const DatabaseNames& names,
                                                     const FolderListing* listing);

}  // namespace tervalis::pellix::detail
