#pragma once

// The folder's list of the locks of uploads put in place that no project took yet: one entry per
// database, in the lock lines of the upload list, and an end line that counts them.

#include "api/files/pellix/loader/stagingtypes.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>

namespace tervalis::pellix::detail {

class FolderListing;

inline const QLatin1String locks_file("TVLOCK.TVM");
// The list on its way to its name.
inline const QLatin1String new_locks_file("TVLOCK.TVN");

// The text of the list.
QByteArray locks_text(const QList<UploadLocks>& all);
// The folder's list; empty when there is none, or it is damaged (logged). Throws FileError when it
// cannot be read.
QList<UploadLocks> read_noted_locks(const QString& folder, const WriteSeams& seams);
// The same, with the list found in the folder's listing.
QList<UploadLocks> read_noted_locks(const QString& folder, const FolderListing& listing, const WriteSeams& seams);
// Puts the list in place of the folder's: written beside it, synced and moved over it; an empty
// list removes it. Throws FileError.
void write_noted_locks(const QString& folder, const QList<UploadLocks>& all, const WriteSeams& seams);
// Adds the locks of a set put in place to the folder's list. Throws FileError.
void add_noted_locks(const QString& folder, const UploadLocks& locks, const WriteSeams& seams);
// Adds the locks of a set put in place to the folder's list, before its manifest goes; not
// noted (logged), they are still the caller's to take.
void note_locks(const QString& folder, const UploadLocks& locks, const WriteSeams& seams);

}  // namespace tervalis::pellix::detail
