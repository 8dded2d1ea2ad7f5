#pragma once

// The open project: its databases and the create and delete operations of every structure kind,
// its measurements, markers and saved sets, database identifiers, version and saving.
//
// Keys: a measurement's data key (make_data_key) and a marker key (the decimal text of a
// non-negative integer) are QString; a set index is an int. A key that the parent does not hold
// makes the operation fail with an error. Handed-out lists and records are new at every call.
// The project checks no option value; the controller is its one caller outside the store.

#include "api/database/base/enums.h"
#include "api/database/base/options.h"
#include "api/database/base/parameters.h"
#include "api/database/base/sets.h"
#include "api/database/base/values.h"
#include "utils/error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tervalis {

struct RatingRules;

// What hold_rating_rules hands out: the rules stay held for as long as it lives.
class RatingRulesHold {
public:
    virtual ~RatingRulesHold() = default;
};

// What hold_structure hands out: the structure read stays in memory for as long as it lives.
class StructureHold {
public:
    virtual ~StructureHold() = default;
};

// What the table of measurements shows of one measurement, read together.
struct DataStanding {
    bool reliable = true;
    bool parameters_valid = true;
    // Read only for a reliable measurement with valid parameters; DISABLED otherwise.
    AlertStatus alert_status = AlertStatus::DISABLED;
    // As get_data_parameter gives "datetime".
    ParameterValue datetime{};
};

// A measurement as rate_stored_data leaves it: its key, and as the single getters give them the
// parts of its standing the pass reads; none where that getter fails or the part was not read.
struct RatedStanding {
    QString key;
    std::optional<QString> datetime;
    std::optional<bool> reliable;
    std::optional<bool> parameters_valid;
    std::optional<AlertStatus> alert_status;
};

// What get_data_summaries reads of each measurement besides its date and time.
struct DataSummaryParts {
    bool codes = true;        // the capture, range and units types of its description
    bool scalar_data = true;  // its scalar values
};

// What a trend takes of one measurement, read together: its date and time and, where asked for,
// the codes it is told apart by and its scalar values. A part not read keeps its default.
struct DataSummary {
    // As get_data_parameter gives "datetime".
    ParameterValue datetime{};
    // As get_data_info gives them.
    int capt_type = 0;
    int capt_range_type = 0;
    int capt_units_type = 0;
    // As get_raw_scalar_data gives them.
    ScalarValues raw_scalar_data{};
};

// What opening the project's file did about an unfinished save found beside it.
struct OpenRecovery {
    enum class Kind {
        NONE,
        ROLLED_BACK,        // the save was undone: the file is at its last complete save
        JOURNAL_SET_ASIDE,  // the journal beside it was another file's: kept aside, the file as it is
    };
    Kind kind = Kind::NONE;
    QString journal;          // where a journal set aside went
    bool unreadable = false;  // set aside because this program cannot read it (a later form, or damaged)
    bool maybe_in_use = false;  // set aside because another program may have the file open (no locks)
};

// Objects made since the project's last save: children of one kind of one parent (the project
// itself for databases: nullptr), in the order of the parent's list.
struct UnsavedChildren {
    std::shared_ptr<BaseObject> parent{};
    QList<std::shared_ptr<BaseObject>> children{};
};

class BaseProject {
public:
    virtual ~BaseProject() = default;
    BaseProject(const BaseProject&) = delete;
    BaseProject& operator=(const BaseProject&) = delete;

    // Releases the project file and clears every child list and link of the tree; a second call
    // does nothing. No other member is called afterwards.
    virtual void close() = 0;
    // False once the project's file was released.
    virtual bool is_open() const { return true; }
    virtual QList<std::shared_ptr<BaseDatabase>> databases_list() const = 0;
    // The path the project was created or opened with.
    virtual QString file_path() const = 0;

    // Each create operation makes one object under the parent, appends it to the parent's list and
    // returns it. With `recursive`, a delete operation first deletes the object's dependants
    // through the delete operations of their kinds: a database's units; a unit's diagrams, routes
    // and points; a point's capture specifications, then the fields of the unit's diagrams that
    // show it; a capture specification's route steps in the unit's routes, then its measurements;
    // a diagram's fields; a route's steps. Then, either way, the object goes with everything
    // stored beneath it and leaves its parent's list.
    virtual std::shared_ptr<BaseDatabase> create_database(const DatabaseOptions& options = {}) = 0;
    virtual void delete_database(const std::shared_ptr<BaseDatabase>& database, bool recursive = true) = 0;
    virtual std::shared_ptr<BaseUnit> create_unit(const std::shared_ptr<BaseDatabase>& database,
                                                  const UnitOptions& options = {}) = 0;
    virtual void delete_unit(const std::shared_ptr<BaseUnit>& unit, bool recursive = true) = 0;
    virtual std::shared_ptr<BasePoint> create_point(const std::shared_ptr<BaseUnit>& unit,
                                                    const PointOptions& options = {}) = 0;
    virtual void delete_point(const std::shared_ptr<BasePoint>& point, bool recursive = true) = 0;
    virtual std::shared_ptr<BaseCaptureSpecification> create_capture_spec(const std::shared_ptr<BasePoint>& point,
                                                                          const CaptureSpecOptions& options = {}) = 0;
    virtual void delete_capture_spec(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                     bool recursive = true) = 0;
    virtual std::shared_ptr<BaseDiagram> create_diagram(const std::shared_ptr<BaseUnit>& unit,
                                                        const DiagramOptions& options = {}) = 0;
    virtual void delete_diagram(const std::shared_ptr<BaseDiagram>& diagram, bool recursive = true) = 0;
    virtual std::shared_ptr<BaseField> create_field(const std::shared_ptr<BaseDiagram>& diagram,
                                                    const std::shared_ptr<BasePoint>& point,
                                                    const FieldOptions& options = {}) = 0;
    virtual void delete_field(const std::shared_ptr<BaseField>& field, bool recursive = true) = 0;
    virtual std::shared_ptr<BaseRoute> create_route(const std::shared_ptr<BaseUnit>& unit,
                                                    const RouteOptions& options = {}) = 0;
    virtual void delete_route(const std::shared_ptr<BaseRoute>& route, bool recursive = true) = 0;
    virtual std::shared_ptr<BaseRouteConnection> create_route_connection(
        const std::shared_ptr<BaseRoute>& route, const std::shared_ptr<BaseCaptureSpecification>& capt_spec,
        std::optional<int> order_index = std::nullopt) = 0;
    virtual void delete_route_connection(const std::shared_ptr<BaseRouteConnection>& route_connection,
                                         bool recursive = true) = 0;

    // Measurements. The parent is the object that holds them (a capture specification in every
    // call of the program). create_data stores a new measurement and returns its data key, or
    // nullopt (storing nothing) when the parent is not an object of this project or already holds
    // that key. Under a capture specification it is rated by
    // rate_scalar_values(spec, recorded_scalar_values(scalar_data)), the values as they will be
    // presented (rating.h); under any other parent it is reliable and DISABLED.
    virtual std::optional<QString> create_data(const std::shared_ptr<BaseObject>& parent_object,
                                               const ScalarValues& scalar_data, const std::optional<DataArray>& data,
                                               const DataOptions& options) = 0;
    // While the hold lives, create_data rates what it stores under `spec` by the rules
    // rating_rules(spec) gives now, read once instead of for every measurement: for many
    // measurements of one capture specification stored together, while nothing changes the
    // settings of the capture specification or of its database. None where nothing is held; each is then
    // rated as above.
    virtual std::unique_ptr<RatingRulesHold> hold_rating_rules(const std::shared_ptr<BaseCaptureSpecification>& spec);
    // While the hold lives, more of what is read of the stored structure stays in memory (up to
    // a bound): for a walk that comes back to each of many capture specifications, as a download
    // looks up its keys in each, then stores the new measurements under each. None where nothing
    // more is kept.
    virtual std::unique_ptr<StructureHold> hold_structure();
    virtual void delete_data(const std::shared_ptr<BaseObject>& parent_object, const QString& index) = 0;
    // The parent's data keys in ascending character order (the order of acquisition).
    virtual QStringList get_data_index_list(const std::shared_ptr<BaseObject>& parent_object) const = 0;
    // Those of `indices` the parent holds, in their order: each looked up, the others not listed.
    virtual QStringList held_data_keys(const std::shared_ptr<BaseObject>& parent_object,
                                       const QStringList& indices) const;
    // The parent's last `count` data keys in ascending character order (the newest), and whether
    // they are all it holds.
    struct LastDataKeys {
        QStringList keys;
        bool all = true;
    };
    virtual LastDataKeys last_data_keys(const std::shared_ptr<BaseObject>& parent_object, qsizetype count) const;
    // Whether the measurement holds an array (also one of length 0).
    virtual bool data_exists(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const = 0;
    // The array as recorded, or nullopt for a measurement of scalar values only.
    virtual std::optional<RawData> get_raw_data(const std::shared_ptr<BaseObject>& parent_object,
                                                const QString& index) const = 0;
    // The array as shown: scaled by the database's representation types and given its abscissa, by
    // the measurement's own acquisition settings and the capture-type tables of
    // pellix_description(); nullopt when it holds no array.
    std::optional<DisplayData> get_data(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const;
    // The six scalar values as recorded, nullopt where the stored value is NaN.
    virtual ScalarValues get_raw_scalar_data(const std::shared_ptr<BaseObject>& parent_object,
                                             const QString& index) const = 0;
    // The scalar values as shown, by the measurement's own acquisition settings as the array is
    // (presented_scalar_values of measurement_presentation_rules), so that each is in the unit the
    // measurement was taken in; nullopt when the parent is not a capture specification.
    std::optional<ScalarValues> get_scalar_data(const std::shared_ptr<BaseObject>& parent_object,
                                                const QString& index) const;
    // The same for a measurement whose description `info` the caller has read.
    std::optional<ScalarValues> get_scalar_data(const std::shared_ptr<BaseObject>& parent_object, const QString& index,
                                                const DataInfo& info) const;
    // One stored value by its parameter name (data_parameter_names); another name fails.
    virtual ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>& parent_object, const QString& index,
                                              const QString& parameter) const = 0;
    virtual DataInfo get_data_info(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const = 0;
    virtual bool get_data_parameters_validity_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                     const QString& index) const = 0;
    virtual bool get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                             const QString& index) const = 0;
    virtual void set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                             const QString& index, bool is_reliable) = 0;
    virtual AlertStatus get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                              const QString& index) const = 0;
    virtual void set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& index,
                                       AlertStatus alert_status) = 0;
    // The flags, the alert status and the date and time of a measurement as the calls above give
    // them, in one lookup of the measurement; fails where one of them fails.
    virtual DataStanding get_data_standing(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                           const QString& index) const;
    // The standings of the measurements `indices`, in their order, as get_data_standing gives
    // each, each measurement looked up once. Fails, with nothing handed out, as get_data_standing
    // fails for the first measurement that cannot be read.
    virtual QList<DataStanding> get_data_standings(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                   const QStringList& indices) const;
    // The summaries of the parent's measurements `indices`, in their order, each measurement
    // looked up once. Fails, with nothing handed out, as the calls above fail for the first
    // measurement that cannot be read.
    virtual QList<DataSummary> get_data_summaries(const std::shared_ptr<BaseObject>& parent_object,
                                                  const QStringList& indices,
                                                  const DataSummaryParts& parts = {}) const;

    // Markers of a measurement under a capture specification. create_marker takes the smallest
    // free key, stores the position of a DATA_INDEX marker and returns the key, or nullopt
    // (storing nothing) when the parent is not a capture specification.
    virtual std::optional<QString> create_marker(const std::shared_ptr<BaseObject>& parent_object,
                                                 const QString& data_index, MarkerType marker_type, double position,
                                                 const MarkerOptions& options = {}) = 0;
    virtual void delete_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                               const QString& marker_index) = 0;
    virtual QStringList get_markers_indices(const std::shared_ptr<BaseObject>& parent_object,
                                            const QString& data_index) const = 0;
    // The position of a DATA_INDEX marker as stored, one number or a pair; 0 for a marker of
    // another kind.
    virtual MarkerPosition get_marker_position(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                       const QString& marker_index) const = 0;
    // One stored member of the marker by name (marker_parameter_names).
    virtual ParameterValue get_marker_parameter(const std::shared_ptr<BaseObject>& parent_object,
                                                const QString& data_index, const QString& marker_index,
                                                const QString& parameter) const = 0;
    // Replaces the name and the description where given; type and position never change.
    virtual void set_marker_parameters(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                       const QString& marker_index, const MarkerOptions& options) = 0;
    // Rates the measurement by is_reliable on the first value of get_scalar_data (as
    // rate_scalar_values does), stores and returns the verdict.
    virtual bool calculate_data_reliability(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                            const QString& data_index) = 0;
    // Rates every measurement of `spec` by `rules` on its recorded scalar values
    // (rate_scalar_values) and stores the verdict `part` names where it differs from the stored
    // one, as set_data_reliability_status and set_data_alert_status store it; true when any
    // differed. Each measurement is looked up once. Fails as get_raw_scalar_data, the status
    // getters and setters fail, with what was stored before the failing measurement kept. With
    // `rated`, also hands out what each measurement holds after the pass, in listing order, read
    // in the same lookup: its reliability; where it is reliable, whether its parameters are valid;
    // where they are too, its alert status and, unless that is `undated`, its date and time. A
    // part that cannot be read is left out of its record, never failing the pass.
    enum class RatedPart { RELIABILITY, ALERT_STATUS };
    virtual bool rate_stored_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const RatingRules& rules,
                                  RatedPart part, QList<RatedStanding>* rated = nullptr,
                                  std::optional<AlertStatus> undated = std::nullopt);

    // Saved sets. create_set takes the smallest free index, records the type and the current time,
    // then stores the name and the entries as update_set does, and returns the index.
    virtual int create_set(SetType set_type, const QString& name, const QList<CurveRecord>& data_list) = 0;
    virtual void update_set(int set_index, const SetUpdate& update) = 0;
    virtual void delete_set(int set_index) = 0;
    virtual SetRecord get_set(int set_index) const = 0;
    // The set's name; empty for a set stored without one.
    virtual QString get_set_name(int set_index) const = 0;
    virtual SetType get_set_type(int set_index) const = 0;
    // When the set was created or last changed, to the whole second.
    virtual QDateTime get_set_datetime(int set_index) const = 0;
    // The indices of all sets, in the store's listing order.
    virtual QList<int> get_set_indices_list() const = 0;

    // The first database, in list order, with that identifier, or nullptr.
    std::shared_ptr<BaseDatabase> database_by_glid(quint64 glid) const;
    // Format version stored in the file; 1 when it stores none.
    virtual int project_version() const = 0;
    // Brings an opened file up to the current format (run once at opening).
    virtual void update_project() = 0;
    // Makes every change durable in the file; the project stays open.
    virtual void save() {}
    // Whether the path no longer names the open project file: it was removed or replaced while
    // open. Its file is then written no more, and save() fails.
    virtual bool file_lost() const { return false; }
    // Whether another program wrote over the open project file (file_lost() is true then): the
    // project cannot be moved to another file either.
    virtual bool file_overwritten() const { return false; }
    // Fails as save() would, changing nothing, once the changes the file could not take fill the
    // memory held for them (its medium fails, and every change waits in memory), or memory failed
    // to hold a change, until revert_to_saved().
    virtual void check_unsaved_memory() const {}
    // Whether memory failed to hold a change its file could not take: the changes since the last
    // save can then be kept nowhere, not in another file either, until revert_to_saved().
    virtual bool unsaved_changes_lost() const { return false; }
    // Whether the file may open as a save that failed since the last one, whole, in place of that
    // one: the failed save was written whole and only the last step of its journal failed, and
    // nothing has put the journal that undoes it on disk since (a save or a revert does so first).
    // Answered also once the project was closed, for the file as it was left.
    virtual bool failed_save_may_stand() const { return false; }
    // What opening the file found of an unfinished save.
    virtual OpenRecovery open_recovery() const { return {}; }
    // Writes the project as it is now, every change not yet saved included, to a new file at
    // `file` (replacing one there) and goes on there: the objects stay and their changes go to the
    // new file, whose path file_path() gives from then on. The old file is left as its last save
    // left it (where a save that failed may stand there and going back fails, its next open finds
    // either). On failure the project goes on in its old file.
    virtual void move_to(const QString& file)
    {
        throw Error(QCoreApplication::translate("Storage", "The project cannot be saved to \"%1\"").arg(file));
    }
    // Takes the project back to its last save: the file drops every change made since, and every
    // object that the saved file holds stays the same object and reads from it again. Returns the
    // objects made since, the outermost of them (a run of siblings at a time, a parent's runs before
    // its children's); they stay in their parents' lists, unusable, until drop_unsaved() takes them
    // out. Fails, changing nothing, when an object was deleted since the last save. When the project
    // cannot go on from its saved file, it is closed and this fails: its file opens as last saved, or,
    // where failed_save_may_stand() says so, either so or as the save that failed.
    virtual QList<UnsavedChildren> revert_to_saved()
    {
        throw Error(QCoreApplication::translate("Storage", "The project cannot go back to its last save"));
    }
    // Takes the children of a run revert_to_saved() returned out of their parent's list, with
    // everything below them.
    virtual void drop_unsaved(const UnsavedChildren&) {}
    // Lets go of what an object of the tree holds open in the file, which it opens again at its
    // next use; changes nothing else. Done for many objects before revert_to_saved(), it leaves
    // that less to do in one piece.
    virtual void let_go_handle(const BaseObject&) {}
    // A new database identifier below 2^56 that no database of the project has; stores nothing.
    quint64 generate_database_glid() const;

protected:
    BaseProject() = default;

    // What get_data reads of a measurement: its array and the capture settings that scale it and
    // make its axis.
    struct ArrayWithSettings {
        RawData raw{};
        int capt_type = 0;
        int capt_units_type = 0;
        int capt_range_type = 0;
        CaptureParameters capt_parameters{};
    };
    // None for a measurement stored without an array. By default from get_raw_data and
    // get_data_info; a store may read both in one visit.
    virtual std::optional<ArrayWithSettings> get_array_with_settings(const std::shared_ptr<BaseObject>& parent_object,
                                                                     const QString& index) const;
};

// The project an object belongs to: the first BaseProject found following parent() from it.
std::shared_ptr<BaseProject> project_of_object(const std::shared_ptr<BaseObject>& database_object);

// "unit / point / specification", naming a capture specification in an error.
QString spec_path(const BaseCaptureSpecification& spec);

}  // namespace tervalis
