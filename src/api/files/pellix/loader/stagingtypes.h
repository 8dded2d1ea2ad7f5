#pragma once

// What the staging of a collector folder's files and the reading of what a stopped staging left
// share: their errors, the seams through which they read, write, move and sync, the names of the
// files they leave beside the record files, and what a reading tells of a stop.

#include "api/files/pellix/loader/collectorwrites.h"
#include "api/files/pellix/loader/volume.h"
#include "utils/error.h"
#include "utils/systemtext.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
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
// the name its old contents are kept under while the set is moved ("TRAINS.TVR"), and the name of
// the mark beside a file the set makes ("TRAINS.TVA"): names the collector does not read.
QString staged_name(const QString& file_name);
QString replaced_name(const QString& file_name);
QString mark_name(const QString& file_name);
// Whether a name is one that staged_name, replaced_name, or mark_name gives.
bool is_staged_name(const QString& name);
bool is_replaced_name(const QString& name);
bool is_mark_name(const QString& name);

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
    // The files that do not match what the list says the upload read, or put in place; of a plan an
    // earlier reading left that is not carried on, those neither as it found them nor as it leaves
    // them, and changed_since_plan names it.
    QStringList changed_since;
    QString changed_since_plan;
    // Of changed_since, those that changed as the collector does not change its files.
    QStringList not_collectors;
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
    // Whether the reading's plan stays on the collector though the reading ended (its removal
    // refused): the next reading removes it.
    bool plan_left = false;
    // The record files the collector wrote since past the moves of the reading carried on, kept as
    // it wrote them, by their names in the folder: the size the reading left of each, after which
    // the records are those the collector appended.
    QMap<QString, qint64> written_since;

    // Whether the reading did not end it: what it left is still there.
    bool failed() const { return end == StoppedWriteEnd::LEFT || end == StoppedWriteEnd::INTERRUPTED; }
    // Whether the stopped upload did not reach the collector whole: undone, or not ended.
    bool is_failure() const { return end == StoppedWriteEnd::UNDONE || failed(); }
};

// A record file of what a stopped upload left whose target is not what the collector holds: one
// it could not have made of a version it was given (not whole records and zeros among them), or
// one missing beside a copy; by the target's name in the folder.
struct NotHeld {
    QString file;
    bool missing = false;
    // The copy kept beside it that holds what the upload read, the last version of it the
    // collector held; none where no copy is left that reads as whole records and as its line says.
    std::optional<QString> copy;
    // Without such a copy: the copy there that does not read so, and whether the collector held no
    // such file before the upload.
    std::optional<QString> unusable_copy;
    bool made_new = false;

    friend bool operator==(const NotHeld&, const NotHeld&) = default;
};

// A record file of a folder as its reading knows it: its name, whether bytes are whole records of
// its kind, each of which reads, and the databases (glids) of the records that one of two
// versions of the file holds and the other does not (none given where its records tell no
// upload's database); whether uploads replace it; and what the collector itself writes of it.
struct RecordKind {
    QString name;
    std::function<bool(const QByteArray& bytes)> reads_whole;
    std::function<QSet<std::uint64_t>(const QByteArray& before, const QByteArray& after)> databases_changed;
    bool uploaded = false;
    CollectorWrites written;
};

// The name of a database the collector holds, by its glid; none when it is not known.
using DatabaseNames = std::function<std::optional<QString>(std::uint64_t glid)>;

}  // namespace tervalis::pellix
