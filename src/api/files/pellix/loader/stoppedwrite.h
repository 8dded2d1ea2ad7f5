#pragma once

// Ending what a stopped replacement left in a collector folder: what is there is read
// (stoppedsnapshot), what to do is decided (stoppedplan, stoppeddecision) or taken up from the
// plan of a reading stopped before (stoppedcarryon), done (stoppedcarryout) and said
// (stoppedwords). Whether the collector could have made a file from the one it was given is asked
// of collectorwrites alone.

#include "api/files/pellix/loader/stagingtypes.h"
#include "api/files/pellix/loader/stoppedsnapshot.h"

#include <QList>
#include <QString>

#include <optional>

namespace tervalis::pellix::detail {

class FolderListing;

// What finish_stopped_write does.
std::optional<StoppedWriteOutcome> end_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                     const WriteSeams& seams, const DatabaseNames& names,
                                                     const FolderListing* listing);

// Of what a stopped replacement left in folder, as it is now, each record file whose target is not
// what the collector holds (not_held_by_collector): an upload written over the stop builds on the
// copy beside it, or on nothing of it.
QList<NotHeld> not_held_in(const QString& folder, const QList<RecordKind>& records, const WriteSeams& seams);

}  // namespace tervalis::pellix::detail
