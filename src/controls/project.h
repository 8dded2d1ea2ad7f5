#pragma once

// The project controller: the one owner of the open project and of the four item models built on
// it, and the one road by which panels, tabs and dialogs change the project.
//
// Every edit performs the change on the project, keeps the item models informed, saves the file
// and then announces the change:
// - object_created_signal, object_changed_signal, object_deleted_signal (project, object): a
//   project object, or a DataLink, MarkerLink or SetLink;
// - objects_deleted_signal (project, objects): after the object_deleted_signal of each, every
//   object one deletion announced, in order, for receivers that let go of many at once; a
//   structure deletion (delete_structure) names all it deleted of one object there, any other
//   deletion one object;
// - object_event_signal (project, capture specification, event): a LockEvent or an
//   AlertSettingsChangedEvent;
// - project_changed_signal (project or nullptr) after a project was created, opened or closed and
//   the models were rebuilt.
// Signals are delivered directly, so receivers see the project and the models in their final
// state. A structural change is bracketed with the row notifications of every tree that shows the
// object; when the project fails inside a bracket, the bracket is closed and those trees are
// reset. Deletions remove dependants first, each through the controller (saved and announced by
// itself). Errors reach the caller unchanged; a failing operation saves and announces nothing of
// its own. Edits need an open project (Error otherwise).
//
// A parent holds at most max_objects children of one kind: a creation beyond that returns
// nullptr and does nothing else. A new object's name: the given one, unless a sibling of its kind
// bears it (then unique_name of it); without one, the kind's numbered default name.

#include "api/database/base/changes.h"
#include "api/database/base/forward.h"
#include "api/database/base/options.h"
#include "api/database/base/sets.h"
#include "controls/project_data.h"
#include "controls/records.h"
#include "controls/steps.h"

#include <QDateTime>
#include <QImage>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>

namespace tervalis {

class ProjectTreeModel;
class RoutesTreeModel;
class DiagramsTreeModel;
class SetsTableModel;
class StructureTreeModel;
namespace detail {
// One object of delete_structure with what goes with it (project_delete.cpp).
struct Doomed;
}  // namespace detail

// What in_one_save_or_none throws when the project could not be saved: nothing of what its act
// did is in the project, since it was undone or never ran. It says what the save's error says;
// cause() is that error.
class NotSavedError : public Error {
public:
    explicit NotSavedError(std::exception_ptr cause);
    QString kind() const override { return QStringLiteral("NotSavedError"); }
    const std::exception_ptr& cause() const { return cause_; }

private:
    std::exception_ptr cause_;
};

// What in_one_save_or_none throws when the project could not go back to the save before its act:
// it was closed. Its file opens as that save, or, where edit_may_be_saved(), either so or with the
// whole of what act did (its save failed only at its last step, and going back could not put the
// journal that undoes it on disk first).
class NotUndoneError : public Error {
public:
    NotUndoneError(const QString& message, bool edit_may_be_saved)
        : Error(message), edit_may_be_saved_(edit_may_be_saved)
    {
    }
    QString kind() const override { return QStringLiteral("NotUndoneError"); }
    bool edit_may_be_saved() const { return edit_may_be_saved_; }

private:
    bool edit_may_be_saved_;
};

// Route connections to make: the capture specification and the order number of each.
using RouteSteps = QList<std::pair<std::shared_ptr<BaseCaptureSpecification>, std::optional<int>>>;

// How the controller makes and opens project files (the HDF5 store by default; tests put in their
// own). Each returns the open project or throws.
struct ProjectFiles {
    std::function<std::shared_ptr<BaseProject>(const QString& path)> create;
    std::function<std::shared_ptr<BaseProject>(const QString& path)> load;

    static ProjectFiles store();
};

class ProjectControl : public QObject {
    Q_OBJECT

public:
    explicit ProjectControl(ProjectFiles files = ProjectFiles::store());
    ~ProjectControl() override;

    // The open project and its models; all nullptr while no project is open. A receiver must not
    // use a model after the next project_changed_signal.
    const std::shared_ptr<BaseProject>& project() const { return project_; }
    ProjectTreeModel* project_model() const { return project_model_; }
    RoutesTreeModel* routes_model() const { return routes_model_; }
    DiagramsTreeModel* diagrams_model() const { return diagrams_model_; }
    SetsTableModel* sets_model() const { return sets_model_; }

    // Create a new project file at `path` (replacing a file there) or open an existing one, build
    // the models and announce the project. Nothing happens while a project is open. On failure no
    // project is open, nullptr is announced and the error passes on.
    void create_project(const QString& path);
    void load_project(const QString& path);
    // Closes the open project (nothing without one), drops the models and announces nullptr. The
    // store releases its file even when closing fails (its last changes are then not in the file):
    // no project is open afterwards either way, and the error passes on.
    void close_project();
    // Writes the open project as it is now, with every change its file has not taken, to a new
    // file at `path` (replacing a file there) and goes on there: the way on after a failed save
    // (project_save_failed_signal). The project, its objects, the models and whatever shows them
    // stay; the trees show the new file's name, project_moved_signal is emitted and the next saves
    // go to the new file. The old file is left as its last save left it. On failure the project
    // goes on in its old file and the error passes on.
    void move_project(const QString& path);
    // Whether the open project holds changes that its file has not taken: its last save failed.
    bool save_failed() const { return save_failed_; }
    // Replaces the four models by new ones on `project`, or on the open project when it is
    // nullptr; without any project the models become nullptr. The old models show nothing from
    // then on and are deleted when control returns to the event loop. Announces nothing.
    void generate_models(const std::shared_ptr<BaseProject>& project = nullptr);
    // Flushes the project file, or only notes that a save is due while saves are held (see
    // in_one_save): then it fails as a save does once the changes the file could not take fill the
    // memory held for them (check_unsaved_memory), so that the edit stops; a save that fails then
    // fails so too. A save that fails emits project_save_failed_signal, and first
    // project_file_lost_signal when the path no longer names the project's file.
    void save_changes();
    // Fails as a save that fails (project_save_failed_signal emitted) once the changes the project
    // file could not take fill the memory held for them: its medium fails, and every change waits
    // in memory for a save that succeeds; or memory failed to hold a change. A batch of measurements
    // asks after each one, and an edit kept only as a whole when it fails.
    void check_unsaved_memory();
    // The first line a message shows for an error of writing the open project: a full disk, a
    // read-only volume, a permission refused, changes that fill the memory held for them while the
    // file cannot take them, or that memory failed to hold, another write the system refused with
    // its reason, or
    // a file removed or replaced while open, or written over by another program (also as the cause
    // of a NotSavedError); nullopt for any other error.
    std::optional<QString> write_failure_text(const std::exception& e) const;
    // What a message says of a failed open of `path` (`last_project`: the last project, opened at
    // start-up): why it failed, in words, and what its journal did before.
    QString open_failure_text(const std::exception& e, const QString& path, bool last_project = false) const;
    // What the user is told of what opening the open project found of an unfinished save; nullopt
    // when it found none.
    std::optional<QString> open_notice() const;
    // The same for the project file at `path`, as shown (`overwritten`: another program wrote over
    // it while open; `failed_save_may_stand`: as BaseProject::failed_save_may_stand()).
    static std::optional<QString> write_failure_text(const std::exception& e, const QString& path,
                                                     bool overwritten = false, bool failed_save_may_stand = false);
    // Holds saves to one: runs `act` with every save of its edits (save_changes) held back to one
    // at its end, so that the file takes them all at once and a program killed on the way leaves
    // it as it was before. Inside another hold it only runs act, whose saves that one makes. When
    // act throws, what it did is still saved (a failing save is then only logged) and its error
    // passes on; a failing save at the end passes on. The structure deletions hold their saves so,
    // and so do the two kinds of it below.
    void in_one_save(const std::function<void()>& act);
    // in_one_save for an act that creates many objects: the names of a parent's children are read
    // once and kept while it runs (every rename or deletion drops them).
    void in_one_save_creating_many(const std::function<void()>& act);
    // in_one_save for an edit kept only as a whole. It saves first: when that save fails, act does
    // not run and a NotSavedError passes on. So act starts from the project's saved state; when it
    // returns false, or the save at its end fails, everything it did is undone: the project and
    // its file are as at the save before it (the file at its size then), and what act announced
    // is taken back (what it made is announced deleted, from the innermost out, after the trees
    // lost its rows; what it changed, changed again; measurements, markers and sets it deleted,
    // created again). The failing save then passes on as a NotSavedError, after the undo. When act
    // throws, what it did is undone the same way and its error passes on, after the undo. Returns
    // whether what act did was kept. Should the project fail to go back to its save, it is closed
    // (it opens as last saved, or, after a save that may stand, either so or with the whole of what
    // act did), nullptr is announced and a NotUndoneError says which; a project that
    // refuses to go back (act deleted databases, units, points, capture specifications, diagrams,
    // fields, routes or route connections) keeps what act did, unsaved, and the refusal passes
    // on. It runs inside no other hold of the saves.
    bool in_one_save_or_none(const std::function<bool()>& act);
    // The same, the undo's telling of the receivers run through `undo` (StepRunner::take_back),
    // once the project and its file are as at the save before act.
    bool in_one_save_or_none(const std::function<bool()>& act, StepRunner& undo);

    // Emit the three object signals.
    void object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& object);
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& object);
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& object);

    // A name from `name_base` that is none of `names`: with `truncate_number`, trailing ASCII digits
    // of the base are dropped and a number is required; a number, when required or needed, is the
    // smallest from 1 that gives a free name, and the base is cut at its end so that a numbered name
    // has at most 8 characters (code points). An unnumbered base is kept whatever its length.
    static QString unique_name(QString name_base, const QStringList& names, bool truncate_number = false,
                               bool number_required = false);

    // Databases (shown by the three trees) and units (likewise).
    std::shared_ptr<BaseDatabase> create_database(DatabaseOptions options = {}, bool truncate_number = false);
    // With its units. Each of the four structure deletions holds its saves to one (in_one_save)
    // and announces each part as it goes.
    void delete_database(const std::shared_ptr<BaseDatabase>& database);
    void change_database_parameters(const std::shared_ptr<BaseDatabase>& database, const DatabaseChange& change);
    std::shared_ptr<BaseUnit> create_unit(const std::shared_ptr<BaseDatabase>& database, UnitOptions options = {},
                                          bool truncate_number = false);
    // With its points, then its diagrams, then its routes.
    void delete_unit(const std::shared_ptr<BaseUnit>& unit);
    void change_unit_parameters(const std::shared_ptr<BaseUnit>& unit, const UnitChange& change);

    // Points (shown by the project tree).
    std::shared_ptr<BasePoint> create_point(const std::shared_ptr<BaseUnit>& unit, PointOptions options = {},
                                            bool truncate_number = false);
    // With its capture specifications, then every field of its unit's diagrams that places it.
    void delete_point(const std::shared_ptr<BasePoint>& point);
    // Also announces every field that places the point as changed.
    void change_point_parameters(const std::shared_ptr<BasePoint>& point, const PointChange& change);

    // Capture specifications (shown by the project tree).
    std::shared_ptr<BaseCaptureSpecification> create_spec(const std::shared_ptr<BasePoint>& point,
                                                          CaptureSpecOptions options = {},
                                                          bool truncate_number = false);
    // Deletes its measurements at once (one save, one DataLink with their keys), then every route
    // connection of its unit's routes that links it, then the capture specification.
    void delete_spec(const std::shared_ptr<BaseCaptureSpecification>& spec);
    // Locks it and announces a LockEvent, then saves.
    void lock_spec(const std::shared_ptr<BaseCaptureSpecification>& spec);
    // Locks those not locked yet, saves once and announces a LockEvent for each of them.
    void lock_specs(const QList<std::shared_ptr<BaseCaptureSpecification>>& specs);

    // What a deletion of several structure objects did: how many of them went (an object that an
    // earlier one took with it counts), and whether the one that failed lost part of what it
    // holds before the error.
    struct StructureDeletion {
        qsizetype deleted = 0;
        bool partly = false;
    };
    // Deletes the capture specifications, points, units and databases of `objects`, in this order
    // (objects of other kinds are passed over), each as delete_spec, delete_point, delete_unit or
    // delete_database would: the same project file, the same announcements in the same order,
    // each object's after it went. But each object leaves every tree that shows it in one row
    // removal, what it holds going with it, and its measurements and the objects below it go
    // with its group in the file; only the route connections and fields outside it that refer to
    // what it holds are deleted one by one, in runs of rows. All of it in one save (in_one_save).
    // First, step by step through `runner`, the keys of the measurements that go are read: the
    // user may stop there, and then nothing is deleted and false is returned. The deletion
    // itself is the last step. An error passes on; `done`, when given, tells what went before it.
    bool delete_structure(const QList<std::shared_ptr<BaseObject>>& objects, StepRunner& runner,
                          StructureDeletion* done = nullptr);

    // Diagrams and fields (shown by the diagrams tree).
    std::shared_ptr<BaseDiagram> create_diagram(const std::shared_ptr<BaseUnit>& unit, DiagramOptions options = {},
                                                bool truncate_number = false);
    // With its fields.
    void delete_diagram(const std::shared_ptr<BaseDiagram>& diagram);
    // Applies the change, then gives the diagram `image` as its picture when there is one.
    void change_diagram_parameters(const std::shared_ptr<BaseDiagram>& diagram, const DiagramChange& change,
                                   const std::optional<QImage>& image = std::nullopt);
    std::shared_ptr<BaseField> create_field(const std::shared_ptr<BaseDiagram>& diagram,
                                            const std::shared_ptr<BasePoint>& point, const FieldOptions& options = {});
    void delete_field(const std::shared_ptr<BaseField>& field);
    void change_field_parameters(const std::shared_ptr<BaseField>& field, const FieldChange& change);

    // Routes and route connections (shown by the routes tree).
    std::shared_ptr<BaseRoute> create_route(const std::shared_ptr<BaseUnit>& unit, RouteOptions options = {},
                                            bool truncate_number = false);
    // With its route connections.
    void delete_route(const std::shared_ptr<BaseRoute>& route);
    void change_route_parameters(const std::shared_ptr<BaseRoute>& route, const RouteChange& change);
    std::shared_ptr<BaseRouteConnection> create_route_connection(const std::shared_ptr<BaseRoute>& route,
                                                                 const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                                 std::optional<int> order);
    void delete_route_connection(const std::shared_ptr<BaseRouteConnection>& route_connection);
    // Appends the connections, in their order, as create_route_connection would one by one, but
    // as one row block with one save; those beyond the per-parent limit are not made. Returns
    // those made. After a failure those made before it are saved and announced, then the error
    // passes on.
    QList<std::shared_ptr<BaseRouteConnection>> create_route_connections(const std::shared_ptr<BaseRoute>& route,
                                                                         const RouteSteps& steps);
    // Makes the route's connections the capture specifications `specs`, in this order, numbered
    // 0 to M - 1. Checks everything first (capture specifications of the route's unit, at most
    // max_objects, identifiers and order numbers within their 16-bit width; Error otherwise) and
    // writes nothing when the stored connections already are that list, so numbered.
    // Otherwise creates the M new connections in order, deletes the N old ones, saves once, then
    // announces the N deletions and the M creations. A failed write undoes what was written (the
    // new connections deleted, the deleted ones made again with their capture specification and
    // order number), announces nothing and passes the error on.
    void set_route_connections(const std::shared_ptr<BaseRoute>& route,
                               const QList<std::shared_ptr<BaseCaptureSpecification>>& specs);

    // Applies the change to the capture specification (a new name shown in the trees), saves, announces
    // it and every route connection linking it. When the change alters the reliable range or the
    // alert settings (classify_spec_change), the measurements are rated again; when that rewrote a
    // flag or status, an AlertSettingsChangedEvent is announced and the capture specification's own alert
    // status is derived again.
    void change_spec_parameters(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                const CaptureSpecChange& change);
    // Rate every measurement of the capture specification again by its current settings, on the values as
    // presented (rating.h), write the flags or statuses that differ, save, and tell whether any was
    // written. They announce nothing. With `rated`, also hand out what the measurements hold after it
    // (BaseProject::rate_stored_data).
    bool update_spec_data_reliability(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                      QList<RatedStanding>* rated = nullptr);
    bool update_spec_data_alert(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                QList<RatedStanding>* rated = nullptr);
    // Gives the capture specification the alert status of its newest measurement with valid parameters
    // that is reliable (of equal times the later key), DISABLED without one; a new status is saved
    // and refreshes the icons of the capture specification, its point and its unit. Saves in every case.
    // `rated`, what a re-rating just handed out of every stored measurement, spares reading the
    // measurements again while it holds what is needed.
    void update_spec_alert(const std::shared_ptr<BaseCaptureSpecification>& spec,
                           const QList<RatedStanding>* rated = nullptr);

    // Measurements: store or delete, save, announce one DataLink (a batch: one save and one link
    // with the list of keys, a key the store refused as an empty text), then derive a capture
    // specification parent's alert status again. A batch that fails part way still saves and
    // announces what it stored before the error passes on. stored_one, when given, is told of
    // each measurement of the batch stored. A batch under a capture specification is rated by
    // the capture specification's rules read once (hold_rating_rules).
    void create_data(const std::shared_ptr<BaseObject>& parent_object, const NewMeasurement& measurement);
    void create_multiple_data(const std::shared_ptr<BaseObject>& parent_object, const QList<NewMeasurement>& data_list,
                              const std::function<void()>& stored_one = {});
    void delete_data(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index);
    // The link carries the caller's list. With `runner`, the measurements go one step each, none
    // of which can be stopped; the runner lets no input through but to its own window.
    void delete_multiple_data(const std::shared_ptr<BaseObject>& parent_object, const QStringList& data_indices);
    void delete_multiple_data(const std::shared_ptr<BaseObject>& parent_object, const QStringList& data_indices,
                              StepRunner& runner);
    // Queries of the open project. get_data_name: the acquisition time as data_time_display gives it.
    std::optional<DisplayData> get_data(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const;
    QString get_data_name(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const;
    DataInfo get_data_info(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const;
    QDateTime get_data_datetime(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const;
    std::optional<ScalarValues> get_scalar_data(const std::shared_ptr<BaseObject>& data_parent,
                                                const QString& data_index) const;
    QStringList get_data_indices_list(const std::shared_ptr<BaseObject>& data_parent) const;
    // The summaries of many measurements, in the order of the keys, each looked up once in the
    // store; fails as a whole where a single read fails.
    QList<ShownSummary> get_data_summaries(const std::shared_ptr<BaseObject>& data_parent,
                                           const QStringList& data_indices, const DataSummaryParts& parts = {}) const;

    // Markers: write, save, announce a MarkerLink. Options left unset keep the store's default
    // (create) or the stored value (edit).
    void create_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                       MarkerType marker_type, double position, const MarkerOptions& options = {});
    void edit_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                     const QString& marker_index, const MarkerOptions& options = {});
    void delete_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                       const QString& marker_index);
    // nullopt when the parent is not a capture specification.
    std::optional<MarkerInfo> get_marker_info(const std::shared_ptr<BaseObject>& data_parent,
                                              const QString& data_index, const QString& marker_index) const;
    // In ascending text order of the keys.
    QStringList get_marker_indices(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const;

    // Saved sets: write, save, reload the sets table, announce a SetLink.
    int create_set(SetType set_type, const QString& name, const QList<CurveRecord>& data_list);
    void update_set(int set_index, const SetUpdate& update);
    void delete_set(int set_index);
    // With one save and one reload of the sets table, one SetLink per set. After a failure the sets
    // deleted before it are still saved and announced, then the error passes on.
    void delete_sets(const QList<int>& set_indices);

signals:
    void project_changed_signal(std::shared_ptr<tervalis::BaseProject> project);
    // The project's file was removed or replaced while open (BaseProject::file_lost): emitted
    // inside the edit whose save failed, so a receiver acts on it later (queued).
    void project_file_lost_signal(std::shared_ptr<tervalis::BaseProject> project);
    // A save failed: the project holds changes its file has not taken (save_failed). Emitted inside
    // the edit whose save failed, like project_file_lost_signal.
    void project_save_failed_signal(std::shared_ptr<tervalis::BaseProject> project);
    // The open project went on in another file (move_project); it is the same project.
    void project_moved_signal(std::shared_ptr<tervalis::BaseProject> project);
    // The project's file holds what the project holds again, after a failed save: a later save went
    // through, the project went on in another file (after project_moved_signal), or an edit kept
    // only whole was undone.
    void save_failure_over_signal(std::shared_ptr<tervalis::BaseProject> project);
    void object_created_signal(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject object);
    void object_changed_signal(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject object);
    void object_deleted_signal(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject object);
    void objects_deleted_signal(std::shared_ptr<tervalis::BaseProject> project,
                                QList<tervalis::ChangedObject> objects);
    void object_event_signal(std::shared_ptr<tervalis::BaseProject> project, std::shared_ptr<tervalis::BaseObject> object,
                             tervalis::ObjectEventPtr event);

private:
    BaseProject& open_project() const;
    void open_with(const std::function<std::shared_ptr<BaseProject>(const QString&)>& open, const QString& path);
    // The trees that show databases and units, in notification order.
    QList<StructureTreeModel*> structure_models() const;
    // Refreshes the display of every row that shows the object's name (after a rename, which also
    // drops the names kept by in_one_save_creating_many).
    void refresh_name(const BaseObject& object);
    // The name of a new child of `parent`, of the kind `kind`, among the names `sibling_names`
    // gives (read once per parent and kind inside in_one_save_creating_many); see the class
    // comment.
    QString new_name(const void* parent, const std::type_info& kind, const std::function<QStringList()>& sibling_names,
                     const std::optional<QString>& given, const QString& default_name, bool truncate_number);
    void forget_names();

    // The creation and deletion protocol around the store's operation `act`. A deletion announces
    // `children` (deleted by `act` with the object) before the object.
    template <class Parent, class Act>
    auto insert_object(const Parent& parent, qsizetype row, const QList<StructureTreeModel*>& models, Act&& act);
    template <class Object, class Parent, class Act>
    void remove_object(const std::shared_ptr<Object>& object, const Parent& parent,
                       const QList<StructureTreeModel*>& models, Act&& act,
                       const QList<std::shared_ptr<BaseObject>>& children = {});
    template <class Object, class Apply>
    void change_object(const std::shared_ptr<Object>& object, bool renames, Apply&& apply);
    // Appends the connections to the route as one row block of the routes tree, collecting in
    // `made` those made (also when a later one fails).
    void append_connections(const std::shared_ptr<BaseRoute>& route, const RouteSteps& steps,
                            QList<std::shared_ptr<BaseRouteConnection>>& made);
    // Deletes one object of delete_structure with what goes with it.
    void delete_doomed(const detail::Doomed& doomed, StructureDeletion& done);
    // Deletes measurements of one parent with one save and one announcement; measurements deleted
    // before a failure are still saved and announced. With `runner`, one step a measurement, none
    // of which can be stopped; should it stop all the same, those deleted are announced. Returns
    // whether all went.
    bool delete_data_batch(const std::shared_ptr<BaseObject>& parent_object, const QStringList& keys,
                           StepRunner* runner = nullptr);
    // The hold of in_one_save: from hold_saves on, save_changes only notes that a save is due;
    // release_saves ends the hold and tells whether one is.
    void hold_saves();
    bool release_saves();
    // Saves, then runs `announce`, which tells the models and views of the change; also when the
    // save fails, whose error then passes on (an error of `announce` is then only logged).
    void save_then(const std::function<void()>& announce);
    using Announce = void (ProjectControl::*)(const std::shared_ptr<BaseProject>&, const ChangedObject&);
    QModelIndex required_tree_index(const BaseObject& object) const;
    // The alert upkeep of a capture specification parent after `added` were stored.
    void upkeep_after_data_write(const std::shared_ptr<BaseObject>& parent_object, const QStringList& added);
    // Runs `deletion` of the parent's measurements `keys`, then the alert upkeep of a capture
    // specification parent, also when the deletion fails part way (its error then passes on).
    // `deletion` returns whether all of `keys` went.
    void delete_then_upkeep(const std::shared_ptr<BaseObject>& parent_object, const QStringList& keys,
                            const std::function<bool()>& deletion);
    // The alert status the newest valid and reliable measurement gives, reading every one.
    AlertStatus newest_status(const std::shared_ptr<BaseCaptureSpecification>& spec) const;
    // The same after `change`, walking back from the newest key over what the change touches
    // (with `before_in_step`, the status the capture specification holds is taken as the one its
    // measurements gave before the change); none where the keys do not show the time order.
    std::optional<AlertStatus> status_after(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                            const DataKeysChange& change, bool before_in_step) const;
    AlertStatus status_after_or_full(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                     const DataKeysChange& change, bool before_in_step) const;
    // Gives the capture specification `status`: a new one is saved and refreshes the icons; saves
    // in every case.
    void set_spec_alert(const std::shared_ptr<BaseCaptureSpecification>& spec, AlertStatus status);
    QString stored_data_time(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const;
    void after_set_write(int set_index, Announce announce);
    // One announcement of in_one_save_or_none's act.
    struct Announced {
        enum class Kind { CREATED, CHANGED, DELETED, EVENT };
        Kind kind = Kind::CREATED;
        ChangedObject object{};
        ObjectEventPtr event{};
    };
    void note_announced(Announced::Kind kind, const ChangedObject& object, const ObjectEventPtr& event = nullptr);
    // Takes the project back to its last save and tells the models and the receivers (see
    // in_one_save_or_none).
    void undo_unsaved(const QList<Announced>& announced, StepRunner& runner);
    // Its step that takes the project back to its last save and the trees' rows with it: what
    // went, ranked in the order it is told (`ranked`, `gone`).
    void go_back_to_save(const QList<Announced>& announced, QList<std::pair<int, std::shared_ptr<BaseObject>>>& ranked,
                         QSet<const BaseObject*>& gone);
    // Tells the receivers that an announcement of the undone act is taken back, unless it
    // concerns an object that went (`gone`).
    void tell_taken_back(const Announced& entry, const QSet<const BaseObject*>& gone);

    ProjectFiles files_;
    std::shared_ptr<BaseProject> project_;
    ProjectTreeModel* project_model_ = nullptr;
    RoutesTreeModel* routes_model_ = nullptr;
    DiagramsTreeModel* diagrams_model_ = nullptr;
    SetsTableModel* sets_model_ = nullptr;
    bool saves_held_ = false;
    bool save_due_ = false;
    bool save_failed_ = false;
    struct KeptNames;
    std::unique_ptr<KeptNames> kept_names_;
    // What was announced inside in_one_save_or_none, in order; none outside it.
    std::optional<QList<Announced>> announced_;
    // The deletions announced so far of one object of delete_structure; none outside it.
    std::optional<QList<ChangedObject>> deleted_together_;
};

// Whether the route's stored connections are the capture specifications `specs`, numbered 0 to
// M - 1 in this order (the store's list order does not count).
bool route_connections_are(const BaseRoute& route, const QList<std::shared_ptr<BaseCaptureSpecification>>& specs);

// The program's controller; installed by the start-up routine (tests install their own).
ProjectControl& project_control();

}  // namespace tervalis
