#pragma once

// Replacing a set of a collector folder's files all or nothing. Each new file is staged beside
// its target under a name the collector does not read, with a copy of the target under its
// replaced name (or, where there is no target, a mark that tells the file as made new), and
// synced; a manifest of the staged set (names, sizes and checksums of the new files and of those
// they replace) is written last; then each staged file is moved over its target in one move that
// replaces it, so that every target name holds a whole version at every moment, and the copies
// are kept until the whole set is in place, the manifest until the copies are gone. The folder is the one read,
// checked by its identity before every write and every move, and it is never made. A failure
// while staging, or at the first move, removes the staged files; moves stopped part way (the
// volume gone) are finished, or undone, when the folder is read again, or, where neither can be
// done without losing a change, left whole for an upload written over them.

#include "api/files/pellix/loader/stagingtypes.h"
#include "api/files/pellix/loader/volume.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace tervalis::pellix {

namespace detail {
class FolderListing;
}  // namespace detail

// The name of the manifest, a name the collector does not read.
QString manifest_name();
// The name of the folder's list of the locks of uploads put in place that no project took yet.
QString locks_name();

// Replaces the files of folder with their new contents, all or nothing: staged in the order
// given (staged is told how many are after each, with their copies), moved in the reverse order,
// so that the files of the records below come before those of the records above them. A file
// that already holds its new contents is left as it is. identity is the folder's as
// it was read (none when it did not exist): a folder that is gone or another one is written no
// more. locks, when given, are named in the manifest, their database first, and, once the whole
// set is in place, added to the folder's list of locks (noted_locks), whichever reading puts it
// there. A move refused before any went through leaves the collector as it was. over_stop_of,
// when given, are the record names of what a stopped replacement left that this one is written
// over: every file is then of the set, its list (naming each as the stop left it) takes the
// stop's place on the device before anything else of the stop goes, the stop's copies and marks
// of its files are never written over and go only once the set is whole, its room counts what the
// stop left, and from then on a failure leaves everything for the next reading, which tells the set
// from that list. Returns, where the whole set is in place but what tells of it cannot all be
// removed, what stays and why, which the next reading removes; none otherwise. Throws
// CollectorWriteError.
std::optional<QString> write_files(const QString& folder, const std::optional<DiskIdentity>& identity,
                                   const QList<NewFile>& files, const WriteSeams& seams,
                                   const std::function<void(qsizetype staged)>& staged = {},
                                   const std::optional<UploadLocks>& locks = {}, const QStringList& over_stop_of = {});

// A file an upload is to write, by its name in the folder and the size of its new contents.
struct PlannedFile {
    QString name;
    qint64 size = 0;
};
// The room an upload takes on a volume beyond what it frees, and the room free there, in bytes.
struct UploadRoom {
    qint64 needed = 0;
    qint64 available = 0;
};
// The room write_files takes to write files of the sizes given into folder, each counted as
// changed, as it counts it before its first write: with the copies of the files they replace,
// and, over a stop (over_stop_of), the copies and marks the stop left of them, which stay. None
// where the system cannot tell the volume's room.
std::optional<UploadRoom> room_for_upload(const QString& folder, const QList<PlannedFile>& files,
                                          const std::optional<UploadLocks>& locks = {},
                                          const QStringList& over_stop_of = {});
// What write_files says where the room needed is more than the room free.
QString not_enough_room_text(const QString& folder, const UploadRoom& room);

// The folder's list of locks, one entry per database; empty when there is none, or it is damaged
// (logged). Throws FileError when it cannot be read.
QList<UploadLocks> noted_locks(const QString& folder, const WriteSeams& seams);
// Takes the database's entry out of the list, which goes once empty. Throws FileError.
void drop_noted_locks(const QString& folder, std::uint64_t glid, const WriteSeams& seams);

// What a stopped replacement left in folder, ended as stopped::plan_for decides from the files as
// they are: finished where every file can end with its new contents, else undone where every file
// can end as it was, else left as it is with everything the stop left; a list that matches none
// of the staged files and copies there is set aside, and what it would have told is taken from
// the files left. A copy or staged file is never moved over a target the collector may have
// written since, and no staged file is moved in that a whole line of the list does not check; a
// copy put back where the set is left keeps its bytes beside it. The moves reach the device in
// their order, before anything is removed. records are the record files whose staged files are
// looked for, in their order; names name the database of a stopped upload where its list does
// not; listing, when given, is the folder as listed just before, which is then not listed again
// until something changes it. Returns what it did, none when nothing was left. Throws FileError,
// its message saying the next reading tries again, when the files cannot be read, moved or removed.
std::optional<StoppedWriteOutcome> finish_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                        const WriteSeams& seams, const DatabaseNames& names = {},
                                                        const detail::FolderListing* listing = nullptr);
// Whether folder holds what a stopped replacement of the record_names leaves (its manifest, or
// staged or replaced files).
bool holds_stopped_write(const QString& folder, const QStringList& record_names);
// The names of what a stopped replacement left in folder: its manifest first, then its staged and
// replaced files and marks, a copy being put back and a list of locks being written.
QStringList stopped_write_files(const QString& folder, const QStringList& record_names);
// The same, as a listing of the folder shows them.
QStringList stopped_write_files(const detail::FolderListing& listing, const QStringList& record_names);
// What a file that stopped_write_files names is, by its name.
enum class LeftFile {
    LIST,     // the upload list, or one on its way to its name
    STAGED,   // a staged file
    COPY,     // a copy of a file the upload replaced
    MARK,     // the mark of a file the upload made
    PLAN,     // the plan of a reading that ended what the stop left, or one on its way to its name
    BACK,     // a copy's bytes on their way back over its target
    LOCKS,    // the folder's list of locks on its way to its name
};
LeftFile left_file_kind(const QString& name);
// The file of folder whose first record tells which collector it is: its settings file, or, where
// a stopped upload left it missing or without its data (empty, or zeros where its first record
// is), the copy kept or the one staged. None when there is none.
std::optional<QString> settings_file_of(const QString& folder);

}  // namespace tervalis::pellix
