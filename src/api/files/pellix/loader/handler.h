#pragma once

// One collector database folder: its record files, and after load_database one tree per
// database identifier.

#include "api/files/pellix/loader/database.h"
#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/lookups.h"
#include "api/files/pellix/loader/partnew.h"
#include "api/files/pellix/loader/staging.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tervalis::pellix {

// The record files that lost their data, as a reading found them: files of zero bytes only, or
// holding records of zero bytes only, measurement files included. Said at every reading until
// they are whole (an upload writes those it writes).
struct LostRecordsNote {
    QString line;  // what was lost and what to do, logged
    QStringList files;
    // Whether the collector's settings file is among them, holding no record: the collector can
    // then be neither read nor written, and line says what to do instead of an upload.
    bool settings = false;
};

// The databases made in a project that the collector holds part new, as the folder's note of them
// tells (an upload of another database was written over what a stopped upload of theirs left).
// Said at every reading until an upload of each is in place.
struct PartNewNote {
    QString line;  // what is part new and what to do, logged
    QList<std::uint64_t> glids;
    // Their names, for the bar: as the project names them, else as the note does, else by id.
    QStringList names;
    // Whether the note fails its check: which databases it named cannot be told, and every one
    // made in a project that the collector holds is taken as part new.
    bool damaged = false;
};

class PellixHandler {
public:
    // Makes the record files of the folder; nothing is read and the folder need not exist.
    // seams are how every file of the handler is written.
    explicit PellixHandler(const QString& folder_path, WriteSeams seams = {});
    PellixHandler(const PellixHandler&) = delete;
    PellixHandler& operator=(const PellixHandler&) = delete;

    const QString& folder_path() const { return m_folder_path; }
    // How load_database names the database of a stopped upload whose list does not.
    void set_database_names(DatabaseNames names) { m_database_names = std::move(names); }

    // Reads every record file and links their entries into one tree per glid, in place of the
    // databases held. A record whose parent is not found stays out of the trees; it stays in its
    // file. Throws FileError for a file that cannot be read. First finishes or undoes what a
    // stopped save_files left in the folder (finish_stopped_write), and keeps the folder's
    // identity.
    void load_database();
    // Over what a stopped upload left, reads the record files again as the collector holds them,
    // for an upload written over the stop: each whose target is not what it holds (asked as a
    // reading asks the rule of it) from the copy kept beside it; returns those files. Throws
    // FileError naming a file of which no such copy is left, with what the engineer can do, and
    // for a file that cannot be read.
    QList<NotHeld> read_as_collector_holds();
    // What a stopped save left in the folder became at the last load_database: finished, undone
    // or removed, or (failed) left as it was, neither way possible, or not ended, the reading
    // refused by the system; with the line logged; none when nothing was left.
    // finished holds the locks of the upload it finished, when its manifest named them.
    using StoppedWriteNote = StoppedWriteOutcome;
    const std::optional<StoppedWriteNote>& stopped_write_note() const { return m_stopped_write_note; }
    // Whether what the stopped save left, which the last load_database ended, was marks alone
    // beside files whole: no work was done.
    bool stopped_write_was_marks_alone() const { return m_marks_alone; }
    // The record files that the last load_database found without their data, but for those
    // stopped_write_note names as lost; none when there is none.
    const std::optional<LostRecordsNote>& lost_records_note() const { return m_lost_records_note; }
    // The databases the folder's note names as part new, as the last load_database found them;
    // none when there are none.
    const std::optional<PartNewNote>& part_new_note() const { return m_part_new_note; }
    // Notes the database as part new before an upload of another one is written over what a
    // stopped upload of it left: name names it where no project does. Throws FileError.
    void note_part_new(std::uint64_t glid, const QString& name);
    // Takes the database out of the folder's note once an upload of it is in place; a damaged note
    // then names every other database made in a project that the folder holds. Throws FileError.
    void drop_part_new(std::uint64_t glid);
    // The records of a database that hang below nothing, as a stop that left its set part new
    // leaves them (their parents' files old): an upload of the database takes them up.
    qsizetype records_below_nothing(std::uint64_t glid) const;
    // The locks of the uploads put in place in the folder that no project took yet, as the last
    // load_database found them (noted_locks): the project that holds a database locks them and
    // drops them.
    const QList<UploadLocks>& pending_locks() const { return m_pending_locks; }
    // Whether the folder's list of locks holds an entry of the database now; false when it cannot
    // be read.
    bool notes_locks_of(std::uint64_t glid) const;
    // Takes the database's entry out of the folder's list of locks. Throws FileError, also when
    // the folder is no longer the one read.
    void drop_pending_locks(std::uint64_t glid);
    // Whether the folder is still the one the last load_database read (the volume not removed).
    bool is_folder_as_read() const;

    // The databases of the folder (in the order their glids first occur in the units, the
    // global settings and the user settings), then those callers add.
    QList<std::shared_ptr<Database>> databases;

    GlobalSettings global_settings;
    UserSettings user_settings;
    SpecTemplates spec_templates;
    Units units;
    Balancing balancing;
    Points points;
    Diagrams diagrams;
    Fields fields;
    Routes routes;
    SpecRouteLinks spec_route_links;
    CaptureSpecs capture_specs;
    DataInfo data_info;
    ScalarData scalar_data;
    ArrayData array_data;

    // The record files in the order they are read.
    QList<RecordFile*> files();
    QList<const RecordFile*> files() const;

    // Whether the folder holds what a stopped save left (holds_stopped_write), which the next
    // load_database finishes or undoes.
    bool holds_stopped_write() const;
    // The names of what a stopped save left in the folder (stopped_write_files).
    QStringList stopped_write_files() const;

    // Saves the files of the handler together, all or nothing (write_files): all are encoded
    // before the first is written, so a record that cannot be encoded leaves every file as it
    // was, and only into the folder that load_database read. A folder that holds what a stopped
    // save left is written nothing, the records read beside those files may miss what they
    // keep; unless over_stopped_write, when the files are written over the record files as they
    // are and over what that save left, which stays until the new list stands for it.
    // written, when given, is told the number of files staged after each one; locks, when given,
    // go with the files as write_files takes them. Throws EncodeError or CollectorWriteError.
    // Returns what write_files returns: what of a set in place stays beside it.
    std::optional<QString> save_files(const QList<RecordFile*>& files, const std::function<void(qsizetype written)>& written = {},
                    const std::optional<UploadLocks>& locks = {}, bool over_stopped_write = false);

    // The databases made on the collector (glid 2^63 and above) and those the project made
    // (below 2^63), each in the order of databases.
    QList<std::shared_ptr<Database>> databases_db() const;
    QList<std::shared_ptr<Database>> databases_device() const;

    // Lookups by glid and id path; each walks the lists as they stand and gives the first
    // match (the last for fields), or none when a level is missing. A path beginning with
    // dummy_unit_id finds the dummy unit and its data info, and nothing else. Throws
    // IdPathError when the walk reaches an index the path lacks.
    std::shared_ptr<Database> database_by_glid(std::uint64_t glid) const;
    std::shared_ptr<GlobalSettingsEntry> global_settings_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<UserSettingsEntry> user_settings_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<UnitEntry> unit_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<PointEntry> point_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<CaptureSpecEntry> spec_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<DataInfoEntry> data_info_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<ScalarDataEntry> scalar_data_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<ArrayDataEntry> array_data_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<DiagramEntry> diagram_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<FieldEntry> field_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<RouteEntry> route_by_id(std::uint64_t glid, IdPath ids) const;
    std::shared_ptr<SpecRouteLinkEntry> route_link_by_id(std::uint64_t glid, IdPath ids) const;

    // Subtree deletions, in memory only: the entries below go first, depth first, each
    // through the deletion of its kind; then the entry's own record leaves its file and the
    // entry leaves its parent's list. Links across the tree to a deleted entry are undone;
    // the records behind them stay. An entry no longer in its file is passed over.
    // delete_database keeps the database's settings records and throws Error when the
    // database is not among databases.
    void delete_database(const std::shared_ptr<Database>& database);
    void delete_dummy_unit(const std::shared_ptr<DummyUnitEntry>& unit);
    void delete_unit(const std::shared_ptr<NormalUnitEntry>& unit);
    void delete_point(const std::shared_ptr<PointEntry>& point);
    void delete_spec(const std::shared_ptr<CaptureSpecEntry>& spec);
    void delete_data_info(const std::shared_ptr<DataInfoEntry>& data_info);
    void delete_scalar_data(const std::shared_ptr<ScalarDataEntry>& scalar_data);
    void delete_array_data(const std::shared_ptr<ArrayDataEntry>& array_data);
    void delete_diagram(const std::shared_ptr<DiagramEntry>& diagram);
    void delete_field(const std::shared_ptr<FieldEntry>& field);
    void delete_route(const std::shared_ptr<RouteEntry>& route);
    void delete_route_connection(const std::shared_ptr<SpecRouteLinkEntry>& connection);

private:
    // Adds to the note of a stopped upload that lost files the other databases made in a project
    // that the collector holds: what those files held of them is gone too.
    void say_others_lost();
    // Notes the files an upload writes that lost their data (lost_records_note).
    void say_lost_records();
    // Adds to the note of a stopped upload that kept what the collector wrote since the
    // measurements it appended that stand below nothing the collector holds: no download takes them.
    void say_unheld_measurements();
    // Reads every record file as listing finds it, or, of a record file named in from (by its
    // name in upper case), the file named there, and links their entries into the databases.
    void read_records(const detail::FolderListing& listing, const QMap<QString, QString>& from);
    // The record files an upload writes.
    QList<const RecordFile*> uploaded_files() const;
    // Each record file as a reading of what a stopped upload left knows it.
    QList<RecordKind> record_kinds() const;
    // Reads the folder's note of databases left part new.
    void read_part_new(const detail::FolderListing& listing);
    // Drops from the note the database of an upload the reading finished, then says what the note
    // names of the databases the folder holds records of (part_new_note).
    void say_part_new();
    std::optional<PartNewNote> part_new_of() const;
    // Writes the folder's note with the database named (name given) or taken out.
    void rewrite_part_new(std::uint64_t glid, const std::optional<QString>& name);
    // The databases made in a project that the folder holds records of, in the order first met.
    QList<std::uint64_t> project_glids_held() const;
    detail::Lookups<detail::ListFinder> lookups() const;
    // The names of the record files, in the order they are read.
    QStringList record_names() const;
    // stopped_write_files as the listing of the folder shows them.
    QStringList listed_leftovers(const detail::FolderListing& listing) const;

    QString m_folder_path;
    WriteSeams m_seams;
    std::optional<DiskIdentity> m_identity;
    std::optional<StoppedWriteNote> m_stopped_write_note;
    std::optional<LostRecordsNote> m_lost_records_note;
    bool m_marks_alone = false;
    DatabaseNames m_database_names;
    QList<UploadLocks> m_pending_locks;
    // The folder's note of databases left part new, as read.
    QList<detail::PartNewDatabase> m_part_new;
    bool m_part_new_damaged = false;
    std::optional<PartNewNote> m_part_new_note;
    detail::ListFinder m_list_finder;
};

}  // namespace tervalis::pellix
