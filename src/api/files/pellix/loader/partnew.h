#pragma once

// The folder's note of the databases made in a project that it holds part new: an upload of
// another database written over what a stopped upload of theirs left takes away what told of
// them, so it notes them first. One line per database, its glid and its name, and an end line
// that counts them and holds the checksum of the whole text. A database leaves the note once an
// upload of it is in place.

#include "api/files/pellix/loader/stagingtypes.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <cstdint>

namespace tervalis::pellix::detail {

class FolderListing;

inline const QLatin1String part_new_file("TVPART.TVM");
// The note on its way to its name.
inline const QLatin1String new_part_new_file("TVPART.TVN");

struct PartNewDatabase {
    std::uint64_t glid = 0;
    QString name;  // as the project that noted it named it

    friend bool operator==(const PartNewDatabase&, const PartNewDatabase&) = default;
};

struct NotedPartNew {
    QList<PartNewDatabase> databases;
    // Whether the note is there and fails its check, or its lines do not agree: it tells nothing.
    bool damaged = false;
};

QByteArray part_new_text(const QList<PartNewDatabase>& databases);
// The folder's note as listing finds it; empty when there is none. Throws FileError when it cannot
// be read.
NotedPartNew read_part_new(const QString& folder, const FolderListing& listing, const WriteSeams& seams);
// Puts the note in place of the folder's (write_note); an empty one removes it. Throws FileError.
void write_part_new(const QString& folder, const QList<PartNewDatabase>& databases, const WriteSeams& seams);

}  // namespace tervalis::pellix::detail
