#pragma once

// Reading, writing, removing and syncing the files of a collector folder through the seams of a
// write, for the staging of a set, its lists and the reading of what a stop left.

#include "api/files/pellix/loader/stagingtypes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace tervalis::pellix::detail {

class FolderListing;

// The bytes of a regular file, none when there is none. A file there that cannot be read fails
// with FileError: taken as missing, it would make a staged set look incomplete.
std::optional<QByteArray> read_whole(const QString& path, const WriteSeams& seams);
// Whether there is anything at path, a dangling link included.
bool is_there(const QString& path);
// A text of the collector's files in the user's language.
QString collector_text(const char* text);
// Removes the file at path, when there is one there. Returns the system's refusal when it cannot.
std::optional<SystemRefusal> remove_file(const QString& path);
FileError not_removed(const QString& path, const SystemRefusal& reason);
// Removes the file at path; a refusal is logged and returned.
std::optional<SystemRefusal> removal_logged(const QString& path);
// Logs that the file at path cannot be removed; tells whether it is gone.
bool removed_or_logged(const QString& path);
// Writes the bytes as the file's whole contents, on the device and closed. Returns the system's
// refusal when it cannot.
std::optional<SystemRefusal> write_whole(QFile& file, const QByteArray& bytes);
// Puts text in place of the folder's note of the name: written under staged beside it, synced and
// moved over it, the folder synced; an empty text removes the note. Throws FileError.
void write_note(const QString& folder, const QString& name, const QString& staged, const QByteArray& text,
                const WriteSeams& seams);
// Brings the folder's entries onto the device; a refusal is logged and returned.
std::optional<SystemRefusal> sync_logged(const QString& folder, const WriteSeams& seams);
// Brings the folder's entries onto the device; a refusal is logged. Tells whether they are there.
bool synced_or_logged(const QString& folder, const WriteSeams& seams);
// The name of a file of listing, as the folder has it; none when it is not there.
std::optional<QString> name_in(const FolderListing& listing, const QString& name);
// Whether bytes are empty or hold zero bytes only.
bool is_blank(const QByteArray& bytes);

}  // namespace tervalis::pellix::detail
