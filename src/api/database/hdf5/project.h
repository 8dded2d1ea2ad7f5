#pragma once

// The open project: one HDF5 project file and the tree of store objects built on it.
//
// Layout of the file, from the root: the attribute "project_version" and the groups "DATABASES"
// (database groups, each with "UNITS" and "DATA"; unit groups with "POINTS", "DIAGRAMS" and
// "ROUTES"; point groups with "SPECS" and "SPEC_LINKS"; capture specification groups with "DATA")
// and "SETS". Groups of the tree are named by the decimal text of the smallest free number and
// listed in ascending byte order of their names ("10" before "2").
//
// A project is made only by create_project() and load_project(). The store's operations write
// into the open file at once and never flush it: save() does. They check no name, count or
// limit (the controller does); a value that the stored type cannot hold, or an object that is
// not part of this project, fails before anything is written, and a creation that fails
// part-way takes back what it wrote.

#include "api/database/base/project.h"
#include "api/database/base/rating.h"
#include "api/database/hdf5/errors.h"
#include "api/database/hdf5/forward.h"
#include "api/database/hdf5/h5object.h"
#include "h5/file.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tervalis::hdf5 {

namespace detail {
class UnitReferences;
struct Rebinding;
}

class Project final : public BaseProject, public std::enable_shared_from_this<Project> {
    struct Tag {};

public:
    // Takes over the open file; reads and writes nothing (the factories load the tree).
    Project(Tag, QString file, h5::File h5_file);
    // Closes the project; an error of the closing is logged.
    ~Project() override;

    // Writes a new, empty project file (the root attribute "project_version" = PROJECT_VERSION
    // and the empty groups "DATABASES" and "SETS") under a temporary name beside `file`, puts it
    // in place of any file at `file` once it is complete and returns the open project. On
    // failure an old file at `file` is left as it was.
    static std::shared_ptr<Project> create_project(const QString& file);
    // Opens the project file at `file` read-write, adds an empty "SETS" when it has none and
    // loads the whole tree. A project left unsaved by a killed program is first rolled back to
    // its last save (or its journal, when not the file's own, set aside; open_recovery() tells).
    // A missing file fails with h5::NotFoundError and creates nothing; a file without
    // "DATABASES" fails with NotAProjectError; no failed open changes a byte of the file but for
    // that rollback, and a failure after a rollback or a journal set aside is nested in an
    // h5::OpenRecoveryError.
    static std::shared_ptr<Project> load_project(const QString& file);

    // The path as the factory was given it.
    QString file_path() const override;
    QList<std::shared_ptr<BaseDatabase>> databases_list() const override;
    // The databases as store objects, a new list.
    QList<std::shared_ptr<Database>> databases() const { return databases_; }

    // Flushes the file to disk; fails on a closed project, and with h5::FileGoneError once the
    // path no longer names the open file.
    void save() override;
    bool file_lost() const override;
    bool file_overwritten() const override;
    bool failed_save_may_stand() const override;
    void check_unsaved_memory() const override;
    bool unsaved_changes_lost() const override;
    OpenRecovery open_recovery() const override;
    void move_to(const QString& file) override;
    // The file goes back through h5::File::revert; each object not made since the save opens its
    // group again, by the name it had, when it is next used.
    QList<UnsavedChildren> revert_to_saved() override;
    void drop_unsaved(const UnsavedChildren& run) override;
    // The object's group or dataset is closed; it is opened again, by the name it has, when it is
    // next used. Links between capture specifications keep theirs.
    void let_go_handle(const BaseObject& object) override;
    // Clears every child list and link of the tree, then closes the file, which makes every
    // object of the tree unusable; a second call does nothing. The file is closed even when its
    // last writes fail (it then stays at its last save) or its path no longer names it; this then
    // fails, saying so.
    void close() override;
    bool is_open() const override { return h5_file_.is_open(); }
    // The root attribute "project_version", 1 when it is missing.
    int project_version() const override;
    // Adds an empty root group "SETS" when the file has none; nothing else.
    void update_project() override;
    // The open file (StoreError once the project is closed).
    h5::File& h5_file();
    const h5::File& h5_file() const;

    // Structure. A create operation takes the smallest free member name in the parent's group,
    // writes the layout's attributes (from the options, and the identifier, the creation time
    // and the counters), makes the object and appends it to its parent. Identifiers come from
    // the parent's counter and never pass layout::max_pellix_id.
    std::shared_ptr<BaseDatabase> create_database(const DatabaseOptions& options = {}) override;
    void delete_database(const std::shared_ptr<BaseDatabase>& database, bool recursive = true) override;
    std::shared_ptr<BaseUnit> create_unit(const std::shared_ptr<BaseDatabase>& database,
                                          const UnitOptions& options = {}) override;
    void delete_unit(const std::shared_ptr<BaseUnit>& unit, bool recursive = true) override;
    std::shared_ptr<BasePoint> create_point(const std::shared_ptr<BaseUnit>& unit,
                                            const PointOptions& options = {}) override;
    void delete_point(const std::shared_ptr<BasePoint>& point, bool recursive = true) override;
    std::shared_ptr<BaseCaptureSpecification> create_capture_spec(const std::shared_ptr<BasePoint>& point,
                                                                  const CaptureSpecOptions& options = {}) override;
    void delete_capture_spec(const std::shared_ptr<BaseCaptureSpecification>& spec, bool recursive = true) override;
    std::shared_ptr<BaseDiagram> create_diagram(const std::shared_ptr<BaseUnit>& unit,
                                                const DiagramOptions& options = {}) override;
    void delete_diagram(const std::shared_ptr<BaseDiagram>& diagram, bool recursive = true) override;
    std::shared_ptr<BaseField> create_field(const std::shared_ptr<BaseDiagram>& diagram,
                                            const std::shared_ptr<BasePoint>& point,
                                            const FieldOptions& options = {}) override;
    void delete_field(const std::shared_ptr<BaseField>& field, bool recursive = true) override;
    std::shared_ptr<BaseRoute> create_route(const std::shared_ptr<BaseUnit>& unit,
                                            const RouteOptions& options = {}) override;
    void delete_route(const std::shared_ptr<BaseRoute>& route, bool recursive = true) override;
    std::shared_ptr<BaseRouteConnection> create_route_connection(
        const std::shared_ptr<BaseRoute>& route, const std::shared_ptr<BaseCaptureSpecification>& capt_spec,
        std::optional<int> order_index = std::nullopt) override;
    void delete_route_connection(const std::shared_ptr<BaseRouteConnection>& route_connection,
                                 bool recursive = true) override;
    // A link of `point` standing for `spec`, a capture specification of the point's unit (the
    // point's own included): the smallest positive identifier free among the point's capture
    // specifications and links; `spec` names the new link as its own. Specification links are
    // the store's own: the model has no operation for them.
    std::shared_ptr<SpecLink> create_spec_link(const std::shared_ptr<BasePoint>& point,
                                               const std::shared_ptr<BaseCaptureSpecification>& spec);
    // Removes the link; when its capture specification named it, the capture specification names the
    // last other link of the unit that stands for it, or none. `recursive` has no effect.
    void delete_spec_link(const std::shared_ptr<BaseSpecLink>& spec_link, bool recursive = true);

    // Measurements. create_data checks and rates everything before its first write, and takes
    // back a measurement it could not write whole, so that a failure never keeps the data key.
    // An absent scalar value is stored as NaN.
    std::optional<QString> create_data(const std::shared_ptr<BaseObject>& parent_object,
                                       const ScalarValues& scalar_data, const std::optional<DataArray>& data,
                                       const DataOptions& options) override;
    std::unique_ptr<RatingRulesHold> hold_rating_rules(const std::shared_ptr<BaseCaptureSpecification>& spec) override;
    // The file's metadata cache raised (h5::RaisedMetadataCache): a "DATA" group of many
    // measurements is looked up by its name heap, which weighs some 45 bytes a member and is
    // read whole; at the usual ceiling the heaps of a hundred such groups push each other out
    // between two visits, and each is read, and written back, again.
    std::unique_ptr<StructureHold> hold_structure() override;
    // Removes the measurement (with its markers) from the parent's "DATA"; fails when it has none.
    void delete_data(const std::shared_ptr<BaseObject>& parent_object, const QString& index) override;
    // The member names of the parent's "DATA" group.
    QStringList get_data_index_list(const std::shared_ptr<BaseObject>& parent_object) const override;
    // The "DATA" group opened once, each key looked for in it.
    QStringList held_data_keys(const std::shared_ptr<BaseObject>& parent_object,
                               const QStringList& indices) const override;
    // The members counted, then the names of the last `count` of them alone.
    LastDataKeys last_data_keys(const std::shared_ptr<BaseObject>& parent_object, qsizetype count) const override;
    // The number of values of the measurement's array (of one row of a complex array); none for a
    // measurement stored without an array.
    std::optional<std::size_t> data_array_size(const std::shared_ptr<BaseObject>& parent_object,
                                               const QString& index) const;
    // False also for a key the parent does not hold.
    bool data_exists(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const override;
    std::optional<RawData> get_raw_data(const std::shared_ptr<BaseObject>& parent_object,
                                        const QString& index) const override;
    ScalarValues get_raw_scalar_data(const std::shared_ptr<BaseObject>& parent_object,
                                     const QString& index) const override;
    ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>& parent_object, const QString& index,
                                      const QString& parameter) const override;
    DataInfo get_data_info(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const override;
    bool get_data_parameters_validity_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                             const QString& index) const override;
    bool get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                     const QString& index) const override;
    void set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& index,
                                     bool is_reliable) override;
    AlertStatus get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                      const QString& index) const override;
    DataStanding get_data_standing(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                   const QString& index) const override;
    // The capture specification's "DATA" group opened once, each measurement's group once, under a
    // raised metadata cache (h5::RaisedMetadataCache).
    QList<DataStanding> get_data_standings(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                           const QStringList& indices) const override;
    // The parent's "DATA" group opened once, each measurement's group once, under a raised
    // metadata cache.
    QList<DataSummary> get_data_summaries(const std::shared_ptr<BaseObject>& parent_object, const QStringList& indices,
                                          const DataSummaryParts& parts = {}) const override;
    void set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& index,
                               AlertStatus alert_status) override;

    // Markers.
    std::optional<QString> create_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                         MarkerType marker_type, double position,
                                         const MarkerOptions& options = {}) override;
    void delete_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                       const QString& marker_index) override;
    QStringList get_markers_indices(const std::shared_ptr<BaseObject>& parent_object,
                                    const QString& data_index) const override;
    MarkerPosition get_marker_position(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                               const QString& marker_index) const override;
    ParameterValue get_marker_parameter(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                        const QString& marker_index, const QString& parameter) const override;
    void set_marker_parameters(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                               const QString& marker_index, const MarkerOptions& options) override;
    bool calculate_data_reliability(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                    const QString& data_index) override;
    // The capture specification's "DATA" group opened once, each measurement's group once, under a
    // raised metadata cache (h5::RaisedMetadataCache).
    bool rate_stored_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const RatingRules& rules,
                          RatedPart part, QList<RatedStanding>* rated = nullptr,
                          std::optional<AlertStatus> undated = std::nullopt) override;

    // Saved sets: the groups of "SETS" named by the decimal text of their index (a member of
    // another name is no set). A curve whose capture specification is gone is left out of
    // get_set's record and marks it erroneous.
    int create_set(SetType set_type, const QString& name, const QList<CurveRecord>& data_list) override;
    void update_set(int set_index, const SetUpdate& update) override;
    void delete_set(int set_index) override;
    SetRecord get_set(int set_index) const override;
    QString get_set_name(int set_index) const override;
    SetType get_set_type(int set_index) const override;
    QDateTime get_set_datetime(int set_index) const override;
    QList<int> get_set_indices_list() const override;
    // The capture specification of this project whose group `ref` designates; nullptr when it
    // designates none (a deleted one above all) or cannot be resolved.
    std::shared_ptr<CaptureSpec> spec_by_ref(const h5::Reference& ref) const;

    // The store object behind a model object of this project. Throws StoreError when it is of
    // another kind, of another project or already deleted; `kind` names the expected kind.
    template <class T, class Model>
    std::shared_ptr<T> own(const std::shared_ptr<Model>& object, const char* kind) const;

protected:
    // The array, then only the settings get_data needs, from the group opened once.
    std::optional<ArrayWithSettings> get_array_with_settings(const std::shared_ptr<BaseObject>& parent_object,
                                                             const QString& index) const override;

private:
    // Loading chain: each loads the objects below the one it is given, in listing order.
    void load_databases();
    void load_database(const std::shared_ptr<Database>& database);
    void load_unit(const std::shared_ptr<Unit>& unit);
    void load_point(const std::shared_ptr<Point>& point);
    void load_spec(const std::shared_ptr<CaptureSpec>& spec);
    void load_diagrams(const std::shared_ptr<Unit>& unit, detail::UnitReferences& references);
    void load_diagram(const std::shared_ptr<Diagram>& diagram, detail::UnitReferences& references);
    void load_routes(const std::shared_ptr<Unit>& unit, detail::UnitReferences& references);
    void load_route(const std::shared_ptr<Route>& route, detail::UnitReferences& references);
    void load_spec_links(const std::shared_ptr<Unit>& unit, detail::UnitReferences& references);
    void load_spec_link(const std::shared_ptr<SpecLink>& spec_link);

    // The "DATA" group of a capture specification or a database of this project.
    h5::Group data_group(const std::shared_ptr<BaseObject>& parent_object) const;
    // The group of the measurement `index` in it.
    h5::Group measurement_group(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const;
    // Removes the object's group or dataset from the file by its full path, and gives its file
    // space to objects made later, but for the groups a stored reference from outside it names.
    void unlink(H5Object& object);
    // The capture specifications and points at or below `object` that a stored reference from
    // outside it names, as paths below its own ("." for itself), each capture specification
    // before its point.
    std::vector<std::string> named_from_outside(const H5Object& object);
    // The addresses of the capture specifications that saved sets name, read from the file at
    // the first call, then kept as sets are saved; a set changed or deleted takes none out. Where
    // a set could not be read, set_names_unknown_ is set.
    const std::unordered_set<std::uint64_t>& set_named_addresses();

    // Drops the child lists and links of the object and of everything below it; with `deleted`
    // also marks them deleted (their groups have left the file).
    void release(Database& database, bool deleted);
    void release(Unit& unit, bool deleted);
    void release(Point& point, bool deleted);
    void release(CaptureSpec& spec, bool deleted);
    void release(SpecLink& spec_link, bool deleted);
    void release(Diagram& diagram, bool deleted);
    void release(Route& route, bool deleted);
    // Takes the link off its capture specification: one that named it names the last other
    // link of the unit that stands for it, or none.
    void detach(SpecLink& spec_link);

    // Going back to the last save: each notes the member names of the object's children, then
    // tells those the saved file holds where their groups are found again and gathers the runs of
    // those it lacks.
    void note_names(detail::Rebinding& rebinding) const;
    void rebind(const std::shared_ptr<Database>& database, detail::Rebinding& rebinding);
    void rebind(const std::shared_ptr<Unit>& unit, detail::Rebinding& rebinding);
    template <class Child>
    QList<std::shared_ptr<Child>> rebind_children(const std::shared_ptr<BaseObject>& parent, const char* container,
                                                  const QList<std::shared_ptr<Child>>& children,
                                                  detail::Rebinding& rebinding);
    // Clears every child list and link of the tree (the file stays as it is).
    void release_tree();
    // The file holds the tree as it is: nothing was made or deleted since its last save.
    void forget_changes();

    // The rules create_data rates by while a hold lives; holds end in the order opposite to their start.
    struct HeldRules final : RatingRulesHold {
        HeldRules(Project& project, const CaptureSpec* spec, const RatingRules& rules)
            : project(project), spec(spec), rules(rules), previous(project.held_rules_)
        {
            project.held_rules_ = this;
        }
        ~HeldRules() override { project.held_rules_ = previous; }
        HeldRules(const HeldRules&) = delete;
        HeldRules& operator=(const HeldRules&) = delete;

        Project& project;
        const CaptureSpec* spec;
        const RatingRules rules;
        const HeldRules* previous;
    };
    const HeldRules* held_rules_ = nullptr;

    QString project_file_path_;
    h5::File h5_file_;
    QList<std::shared_ptr<Database>> databases_;
    // Objects whose groups left the file since the last save, and those made since.
    int deleted_since_save_ = 0;
    std::unordered_set<const H5Object*> made_since_save_;
    std::optional<std::unordered_set<std::uint64_t>> set_named_addresses_;
    bool set_names_unknown_ = false;
};

// The store's account of what the HDF5 layer's open did about a journal.
OpenRecovery open_recovery_of(const h5::Recovery& recovery);

template <class T, class Model>
std::shared_ptr<T> Project::own(const std::shared_ptr<Model>& object, const char* kind) const
{
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (!typed || typed->project() != this)
        throw StoreError(QCoreApplication::translate("Storage", "The object is not a %1 of this project")
                             .arg(QCoreApplication::translate("Storage", kind)));
    if (typed->is_deleted())
        throw StoreError(QCoreApplication::translate("Storage", "The %1 has been deleted from the project")
                             .arg(QCoreApplication::translate("Storage", kind)));
    return typed;
}

}  // namespace tervalis::hdf5
