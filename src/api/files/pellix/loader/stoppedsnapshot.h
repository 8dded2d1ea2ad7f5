#pragma once

// What is there: the folder a reading ends what a stopped upload left in, and what it finds there
// before it changes anything: what the stop left beside the record files, each record file's
// files and their bytes, and the state stopped::plan_for decides from.

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/stagingtypes.h"
#include "api/files/pellix/loader/stoppedplan.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tervalis::pellix::detail {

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

// The glids of databases made on the collector begin here.
inline constexpr std::uint64_t collector_glids = std::uint64_t(1) << 63;

// The folder a reading ends a stop in: its place, its record files, how it is read and written,
// the names of the databases the project holds, and its listing as the reading found it.
class StoppedFolder {
public:
    StoppedFolder(const QString& folder, const QList<RecordKind>& kinds, const WriteSeams& seams,
                  const DatabaseNames& database_names, const FolderListing* listing);

    const QString& path() const { return m_folder; }
    const QDir& dir() const { return m_dir; }
    QString file_path(const QString& name) const { return m_dir.filePath(name); }
    const QList<RecordKind>& kinds() const { return m_kinds; }
    // The names of the record files, in the order they are read.
    const QStringList& names() const { return m_names; }
    bool is_record(const QString& name) const { return m_names.contains(name, Qt::CaseInsensitive); }
    const WriteSeams& seams() const { return m_seams; }

    // The folder as listed before anything here changed it; listed now where it was not.
    const FolderListing& listing() const;
    // Lists the folder anew at the next listing().
    void forget_listing() { m_listing.reset(); }

    // The bytes of the file of that name in the folder; none when there is none.
    std::optional<QByteArray> read(const QString& name) const;
    std::optional<QByteArray> bytes_at(const std::optional<QString>& name) const;
    // The kind of a record file by its name in the folder; none for a file of no record kind.
    const RecordKind* kind_of(const QString& name) const;
    // The name of a database by its glid, as the project knows it.
    std::optional<QString> database_name_of(const std::optional<std::uint64_t>& glid) const;
    // The databases the collector's settings file holds records of, in the file, its staged file
    // or its copy, as they are now (record_databases).
    QSet<std::uint64_t> collector_databases() const;
    // The databases the folder holds, as the records of its settings, user settings and units tell
    // in each file, staged file or copy there.
    QSet<std::uint64_t> folder_databases() const;

private:
    // The databases of the records of the record files named, in each file, staged file or copy.
    QSet<std::uint64_t> databases_in(const QStringList& records) const;

    QString m_folder;
    QDir m_dir;
    const QList<RecordKind>& m_kinds;
    QStringList m_names;
    const WriteSeams& m_seams;
    const DatabaseNames& m_database_names;
    mutable std::optional<FolderListing> m_listing;
};

// A record file's files as the folder names them, and the bytes read of them.
struct Found {
    QString record;
    std::optional<QString> target;
    std::optional<QString> staged;
    std::optional<QString> kept;
    std::optional<QString> mark;
    std::optional<QString> listed;  // the target's name as the list names it
    const RecordKind* kind = nullptr;
    std::optional<QByteArray> target_bytes;
    std::optional<QByteArray> staged_bytes;
    std::optional<QByteArray> kept_bytes;
};

// The name of a record file's target in the folder: the file there, else as the list names it,
// else its name in upper case.
QString target_name(const Found& f);

// The folder as the stop left it: each record file of which anything is left or that the manifest
// names, and each that uploads replace whose bytes are all zeros; found holds their files and
// bytes, in the same order.
stopped::FolderState state_of(const StoppedFolder& folder, const std::optional<Manifest>& manifest,
                              QList<Found>& found);

// The database whose records the stopped upload wrote, as its copies, marks, staged files and
// targets tell: the one made in a project whose records differ between them, where there is one
// alone.
std::optional<std::uint64_t> database_of_records(const QList<Found>& found);

// The files found with their bytes, where each is still as the state found it; none otherwise.
std::optional<QList<Found>> with_bytes_as_found(const StoppedFolder& folder, const stopped::FolderState& state,
                                                QList<Found> found);

// Whether a file found, where its target and its copy are still as found, reads as the state says
// it did.
bool reads_as_found(const StoppedFolder& folder, const stopped::FileState& f, const RecordKind& kind,
                    const std::optional<QString>& target, const std::optional<QString>& kept);

}  // namespace tervalis::pellix::detail
