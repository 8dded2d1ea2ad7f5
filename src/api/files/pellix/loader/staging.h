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

#include "api/files/pellix/loader/volume.h"
#include "utils/error.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tervalis::pellix {

// A collector file that cannot be read or written. code() is the system's error number where
// the system refused, 0 otherwise.
class FileError : public Error {
public:
    explicit FileError(const QString& message, int code = 0) : Error(message), m_code(code) {}
    QString kind() const override { return QStringLiteral("FileError"); }

    int code() const { return m_code; }

private:
    int m_code;
};

// Replacing the collector's files failed. The message names the cause, in the user's language.
class CollectorWriteError : public FileError {
public:
    // What the collector's record files are afterwards.
    enum class Left {
        AS_IT_WAS,   // byte for byte as before, and no staged file is left on a folder still there
        // the staged set and its manifest are on the collector (or the list of one written over a
        // stop): its next reading finishes the moves, or tells what is there
        UNFINISHED,
    };

    CollectorWriteError(const QString& message, Left left, bool folder_gone, int code = 0)
        : FileError(message, code), m_left(left), m_folder_gone(folder_gone)
    {
    }
    QString kind() const override { return QStringLiteral("CollectorWriteError"); }

    Left left() const { return m_left; }
    // Whether the folder is gone, or is no longer the one read (the volume removed).
    bool folder_gone() const { return m_folder_gone; }
    // Whether a file of the set had been put in place over its record file.
    bool replaced() const { return m_replaced; }
    void set_replaced(bool replaced) { m_replaced = replaced; }

private:
    Left m_left;
    bool m_folder_gone;
    bool m_replaced = false;
};

// Makes the object through which a staged file at path is written; the writer opens it. The
// seam through which tests make writing fail.
using OpenForWrite = std::function<std::unique_ptr<QFile>(const QString& path)>;
OpenForWrite default_open_for_write();
// Moves the file at from over the file at to; returns the system's refusal when it cannot.
using MoveFile = std::function<std::optional<SystemRefusal>(const QString& from, const QString& to)>;
MoveFile default_move_file();

// Makes the object through which a collector file at path is read; the reader opens it. The
// seam through which tests make reading fail.
using OpenForRead = std::function<std::unique_ptr<QFile>(const QString& path)>;
OpenForRead default_open_for_read();

// Brings a folder's entries onto the device (sync_folder); returns the system's refusal.
using SyncFolder = std::function<std::optional<SystemRefusal>(const QString& folder)>;

// How the collector's files are read, written, moved and synced.
struct WriteSeams {
    OpenForWrite open = default_open_for_write();
    MoveFile move = default_move_file();
    OpenForRead read = default_open_for_read();
    SyncFolder sync = sync_folder;
};

// The capture specifications an upload writes, to be locked in the project that made it once the
// whole set is in place: the project database's glid and name, the project's file, and each
// specification by the collector ids of its unit, its point and its own; or, where the list that
// named them was damaged, every capture specification of the database the collector holds.
struct UploadLocks {
    std::uint64_t glid = 0;
    QString database;
    QString project;
    QList<std::array<std::uint16_t, 3>> specs;
    bool every_spec = false;

    friend bool operator==(const UploadLocks&, const UploadLocks&) = default;
};

// The new whole contents of a file of the folder, by its name there.
struct NewFile {
    QString name;
    QByteArray bytes;
};

// The name a file's new contents are staged under beside it ("TRAINS.DAT" gives "TRAINS.TVS"),
// the name its old contents are kept under while the set is moved ("TRAINS.TVR"), the name of the
// mark beside a file the set makes ("TRAINS.TVA"), and the name of the manifest: names the
// collector does not read.
QString staged_name(const QString& file_name);
QString replaced_name(const QString& file_name);
QString mark_name(const QString& file_name);
// Whether a name is one that staged_name, replaced_name, or mark_name gives.
bool is_staged_name(const QString& name);
bool is_replaced_name(const QString& name);
bool is_mark_name(const QString& name);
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

// How the reading of a folder ended what a stopped replacement left there.
enum class StoppedWriteEnd {
    FINISHED,  // the staged set is in place
    UNDONE,    // the files it replaced are back as they were
    REMOVED,   // the files of a set that never began to move are removed
    SET_ASIDE,  // a list that matches none of the staged files and copies there is set aside under a free name
    // neither could be done without losing a change or putting unchecked bytes in place: every
    // file is left as it is, with what the stop left beside it
    LEFT,
    INTERRUPTED,  // the reading could not end it (a file it could not read, move or remove): the next one tries again
};

// What the reading of a folder did with what a stopped replacement left: the line logged, how it
// ended, and the locks of the upload it finished (none when it was undone, or neither its
// manifest nor the collector's records tell whose it was).
struct StoppedWriteOutcome {
    QString line;
    StoppedWriteEnd end = StoppedWriteEnd::REMOVED;
    std::optional<UploadLocks> finished;
    // The files that do not match what the list says the upload read, or put in place.
    QStringList changed_since;
    // The files put in place that no whole line of the list checks: the collector may have
    // changed them since.
    QStringList unchecked;
    // Whether the reading kept what the stop left on purpose (the only good version of a file, or
    // what tells of it): an upload written over it replaces it.
    bool kept = false;
    // The files whose data is gone: neither their new contents nor a copy of the old are left.
    QStringList lost;
    // The database of the stopped upload, as its list or the records it wrote tell; none when
    // they do not.
    std::optional<std::uint64_t> database;

    // Whether the reading did not end it: what it left is still there.
    bool failed() const { return end == StoppedWriteEnd::LEFT || end == StoppedWriteEnd::INTERRUPTED; }
    // Whether the stopped upload did not reach the collector whole: undone, or not ended.
    bool is_failure() const { return end == StoppedWriteEnd::UNDONE || failed(); }
};

// A record file of a folder as its reading knows it: its name, whether bytes are whole records of
// its kind, each of which reads, and the databases (glids) of the records that one of two
// versions of the file holds and the other does not (none given where its records tell no
// upload's database); whether uploads replace it.
struct RecordKind {
    QString name;
    std::function<bool(const QByteArray& bytes)> reads_whole;
    std::function<QSet<std::uint64_t>(const QByteArray& before, const QByteArray& after)> databases_changed;
    bool uploaded = false;
};

// The name of a database the collector holds, by its glid; none when it is not known.
using DatabaseNames = std::function<std::optional<QString>(std::uint64_t glid)>;

// What a stopped replacement left in folder, ended as stopped::plan_for decides from the files as
// they are: finished where every file can end with its new contents, else undone where every file
// can end as it was, else left as it is with everything the stop left; a list that matches none
// of the staged files and copies there is set aside, and what it would have told is taken from
// the files left. A copy or staged file is never moved over a target the collector may have
// written since, and no staged file is moved in that a whole line of the list does not check; a
// copy put back where the set is left keeps its bytes beside it. The moves reach the device in
// their order, before anything is removed. records are the record files whose staged files are
// looked for, in their order; names name the database of a stopped upload where its list does
// not. Returns what it did, none when nothing was left. Throws FileError, its message saying the
// next reading tries again, when the files cannot be read, moved or removed.
std::optional<StoppedWriteOutcome> finish_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                        const WriteSeams& seams, const DatabaseNames& names = {});
// Whether folder holds what a stopped replacement of the record_names leaves (its manifest, or
// staged or replaced files).
bool holds_stopped_write(const QString& folder, const QStringList& record_names);
// The names of what a stopped replacement left in folder: its manifest first, then its staged and
// replaced files and marks, a copy being put back and a list of locks being written.
QStringList stopped_write_files(const QString& folder, const QStringList& record_names);
// The file of folder whose first record tells which collector it is: its settings file, or, where
// a stopped upload left it missing or without its data (empty, or zeros where its first record
// is), the copy kept or the one staged. None when there is none.
std::optional<QString> settings_file_of(const QString& folder);

}  // namespace tervalis::pellix
