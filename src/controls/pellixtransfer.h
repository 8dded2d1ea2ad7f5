#pragma once

// The two walks of the collector manager: the upload of one project database into a loaded
// collector and the download of the collector's new measurements into the open project. No
// widgets: the dialog hands in its log, its progress and the controller.

#include "api/database/base/forward.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tervalis {

class ProjectControl;

namespace pellix {
class PellixHandler;
class RecordFile;
}

// How far a long collector operation is. value runs from 0 to 100.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void set_value(int value) = 0;
    virtual void set_label(const QString& text) = 0;
    // Whether stopping now leaves every file whole, so that the user may cancel.
    virtual void set_cancel_allowed(bool allowed) = 0;
    // Whether the user asked to cancel; while cancel is allowed it may let waiting events through.
    virtual bool cancel_asked() = 0;
    // From now on the work can no longer be stopped: the label says `text`, and a cancel asked from
    // then on is noted as too late.
    virtual void set_past_stopping(const QString& text)
    {
        set_cancel_allowed(false);
        set_label(text);
    }
    // Whether the user asked to cancel once the work could no longer be stopped, what they did
    // meanwhile having had its say: it may let waiting events through, never while a file is written.
    virtual bool stop_came_too_late() { return false; }
    // Takes the progress off the screen until the work next moves it: a question is asked meanwhile.
    virtual void keep_hidden() {}
};

// Appends a line to the collector manager's log; error lines show in the error colour.
using TransferLog = std::function<void(const QString& message, bool error)>;

enum class UploadOutcome {
    NOTHING_DONE,  // a check refused the upload; the collector's records are as they were read
    CANCELLED,     // stopped before writing; the records in memory are changed
    // an error before anything of the upload was written, logged; the records in memory are changed
    NOT_WRITTEN,
    FAILED,        // another error, logged; the records in memory are changed, the files as they were or new
    // an error in the moves, logged, with the collector still there: its files part old, part new
    // until its next reading ends the upload
    UNFINISHED,
    COMPLETED,     // written, and the uploaded capture specifications locked
};

enum class DownloadOutcome { COMPLETED, CANCELLED, FAILED };

// What a download made of the collector's measurement records: each record counts once, so the
// counts add up to records.
struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::COMPLETED;
    int records = 0;    // the measurement records on the collector
    int stored = 0;     // stored and saved
    int present = 0;    // already in the project
    int duplicate = 0;  // with the key of a record before them
    int corrupted = 0;  // a record of the measurement cannot be read, or it makes no measurement
    // Left, by why:
    int in_collector_databases = 0;  // in a database made on the collector
    int free_measurements = 0;       // free measurements, under no capture specification
    int in_unheld_databases = 0;     // in a database made in a project that this project does not hold
    int not_in_project = 0;          // under a unit, point or capture specification the project lacks
    int unreadable_parent = 0;       // under a unit, point or capture specification that cannot be read
    int no_parent = 0;               // under a unit, point or capture specification the collector lacks
    int not_saved = 0;               // stored, then taken out again: the save failed (see log_counts)
    int not_reached = 0;             // the download stopped before them

    int accounted() const;
    // The records of the project's databases that a download that ran to its end could not store,
    // which its lines name in red.
    int refused() const { return corrupted + duplicate + not_in_project + unreadable_parent + no_parent; }
};

// Locks in the open project the capture specifications of the uploads put in place on the
// collector whose database the project holds (PellixHandler::pending_locks), as a finished
// upload locks them, and takes them out of the collector's list once locked; logs what it
// locked. Of an upload that the last reading finished for a database the project lacks, logs
// whose it was. The locks of the database `passed_glid` names are left as they are: an upload of it
// that just ended took them or left them with the collector.
void lock_uploaded_specs(ProjectControl& control, pellix::PellixHandler& handler, const TransferLog& log,
                         std::optional<std::uint64_t> passed_glid = std::nullopt);

// How an upload meets what an upload that stopped left on the collector and its reading kept,
// neither finished nor undone: it is written over it once the collector's measurements were
// downloaded into the project since the collector was read (and none of them hangs below
// nothing, out of the download's reach), or once ask, told what the reading found, whose the
// stopped upload was and what becomes of it, and what the upload replaces, says so; else it is
// not written. downloaded_before: whether they were downloaded before the collector was read
// again.
struct OverStoppedUpload {
    bool downloaded = false;
    std::function<bool(const QString& question)> ask;
    bool downloaded_before = false;
};

class PellixTransfer {
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    PellixTransfer(ProjectControl& control, TransferLog log, TransferProgress& progress);

    // Uploads database into the handler's records and writes the changed record files all or
    // nothing, into the folder the handler read (PellixHandler::save_files); what changed is
    // logged and the capture specifications are locked only once every file is in place.
    // device_text names the collector in the log. A collector that holds what a stopped upload
    // left is read again first, which ends it where it can; what that reading kept is written
    // over as over_stopped says, what it could not remove refuses the upload. A record of the
    // database that the collector holds and that cannot be read refuses the upload, which would
    // make it again; one that hangs below nothing (its parent's file left old by a stopped upload)
    // is taken up, never written twice. Errors end the
    // upload as FAILED with two error lines, the cause and what the collector holds (a collector
    // removed while its files were replaced is first told to be connected again), then a line of
    // what was prepared; as NOT_WRITTEN where nothing of it reached the collector's files; moves
    // that fail with the collector still there end it as UNFINISHED, with
    // the cause and what was prepared: the caller's reading of the collector then ends it, and
    // where it cannot, the caller tells to connect the collector again before using it. After
    // anything but NOTHING_DONE the caller reads the collector again.
    // The bar follows the work: building the records, writing the files, locking. From the writing
    // of the files on it can no longer be stopped: a cancel asked from then on is said to have come
    // too late, after the lines of its end (say_late_cancel).
    UploadOutcome upload(pellix::PellixHandler& handler, const std::shared_ptr<BaseDatabase>& database,
                         const QString& device_text, const OverStoppedUpload& over_stopped = {});
    // Says, once for the last upload that was not stopped, that a cancel asked once it could no
    // longer be stopped came too late, and how the upload ended: what it wrote, or that it failed.
    // The upload asks at its end; its caller asks again once the work that ends it, reading the
    // collector again with the progress past stopping, is done.
    void say_late_cancel();

    // Stores the measurements of the handler's project-made databases that the project lacks, one
    // batch per capture specification, and saves the project once at the end: a download killed on
    // the way, or whose save fails, leaves the project and its file as they were before it
    // (ProjectControl::in_one_save_or_none), and the measurements on the collector. The records of
    // every capture specification are sorted out first, so that the bar follows what the storing
    // takes. Every measurement record of the collector is counted, stored or left with its reason,
    // and the counts are logged. A record that cannot make a measurement, a measurement with a
    // record that cannot be read, or one whose key came already, is skipped and logged. Cancelling
    // drops the batch being gathered and saves the batches stored; a cancel asked once it could no
    // longer be stopped, while it saves, is said to have come too late, after what was stored or
    // what its failure left. Another error ends it as FAILED: its cause is logged first, then what
    // was saved.
    DownloadResult download(const pellix::PellixHandler& handler);
    // The files the last upload wrote whole that held records of zero bytes only before it: their
    // data are lost, and no reading after it can tell.
    const QStringList& lost_files() const { return m_lost_files; }

private:
    UploadOutcome run_upload(pellix::PellixHandler& handler, const std::shared_ptr<BaseDatabase>& database,
                             const QString& device_text, const OverStoppedUpload& over_stopped);
    void log(const QString& message, bool error = false) const { m_log(message, error); }
    // The first line of a failed download: a project file that cannot be written names the
    // system's reason; nothing of the library's details.
    QString failure_text(const std::exception& e) const;
    // stop_left: whether the collector holds what a stopped upload left; may_be_saved: whether the
    // project file may hold the measurements not saved, all of them (NotUndoneError).
    void log_counts(const DownloadResult& result, bool stop_left, bool may_be_saved) const;
    // Logs, as errors, the records of zero bytes only that the files' last read left out, which
    // the upload did not write back (uploaded) or the download did not take up.
    void log_zero_records(const QList<const pellix::RecordFile*>& files, bool uploaded) const;

    // Says, in red, what the upload's files had lost before it, and which other databases to
    // upload again (lost_files).
    void say_data_lost(const pellix::PellixHandler& handler, const BaseDatabase& uploaded,
                       const QList<const pellix::RecordFile*>& files);

    ProjectControl& m_control;
    TransferLog m_log;
    TransferProgress& m_progress;
    QStringList m_lost_files;
    // How the last upload ended, until a late cancel of it is said; none for one that was stopped
    // or did nothing. What its walk prepared, as "1 unit(s), 2 point(s)".
    std::optional<UploadOutcome> m_went_on;
    QString m_prepared;
    // Whether the last upload went past stopping.
    bool m_past_stopping = false;
};

}  // namespace tervalis
