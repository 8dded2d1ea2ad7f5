/*
 * Opens, closes and edits the project held in project_, and keeps its file, the Qt models and the
 * listeners in step with it. Edits run through insert_object, remove_object or change_object,
 * which alter the project, show the change in the models and then call save_then, so that
 * listeners hear of it even when the save fails. Cascading deletes run inside in_one_save, where
 * save_changes only marks a save as due and the outermost call writes once. The free functions
 * choose unused names, find the fields and connections that refer to an object, and word the
 * errors of opening and writing.
 */
#include "controls/project.h"

#include "controls/rowchange.h"

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "h5/error.h"
#include "h5/file.h"
#include "models/diagramstree.h"
#include "models/project.h"
#include "models/routestree.h"
#include "models/setstable.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "utils/systemtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <typeindex>
#include <utility>
#include <vector>

namespace tervalis {
namespace {

using detail::RowChange;

// Runs `first`, then `then`, also when `first` fails: its error then passes on, and an error of
// `then` after it is only logged.
template <class First, class Then>
void then_even_after_failure(First&& first, Then&& then)
{
    try {
        first();
    } catch (...) {
        // Without this inner try an error of `then` would leave the handler in place of the one
        // being handled, and the caller would see the wrong cause.
        try {
            then();
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
        }
        throw;
    }
    // Outside the try, so that after a `first` that succeeded an error of `then` reaches the
    // caller, and `then` is not run a second time.
    then();
}

// For callers that cannot go on without the row. insert_object and remove_object ask for it before
// they touch the project, so an object missing from the tree stops the edit with nothing changed.
template <class Item>
QModelIndex required_index(const StructureTreeModel& model, const Item& item)
{
    const std::optional<QModelIndex> index = model.item_index(item);
    if (!index)
        throw Error(ProjectControl::tr("The tree does not show the object"));
    return *index;
}

template <class T>
QStringList names_of(const QList<std::shared_ptr<T>>& objects)
{
    QStringList names;
    names.reserve(objects.size());
    for (const std::shared_ptr<T>& object : objects)
        names.append(object->name());
    return names;
}

// The names of one parent's children of one kind, and for each base the number below which every
// numbered name of that base is taken (which stays true while names are only added).
struct SiblingNames {
    // Grows with each name new_name hands out, so that two objects created in a row cannot get the
    // same one.
    QSet<QString> taken;
    // Keyed by the base text before any shortening. Once DB1 to DB3 are found taken and DB4 is
    // handed out, the entry for DB is 5.
    QHash<QString, int> next_number;
};

// unique_name's search among `taken`. With `next_number`, a numbered search starts at the number
// kept for its base and keeps the number after the one it found.
QString free_name(const QString& name_base, const QSet<QString>& taken, bool truncate_number, bool number_required,
                  QHash<QString, int>* next_number)
{
    // Lengths count code points, so a character outside the basic plane counts once.
    QList<uint> base = name_base.toUcs4();
    // "Pnt12" becomes the base "Pnt" with a number required, so the result is the first free one
    // of Pnt1, Pnt2 and so on, and never plain "Pnt". A name made of digits alone leaves an empty
    // base, and the candidates are then 1, 2, 3.
    if (truncate_number) {
        qsizetype digits = base.size();
        while (digits > 0 && base[digits - 1] >= '0' && base[digits - 1] <= '9')
            --digits;
        if (digits < base.size()) {
            base.resize(digits);
            number_required = true;
        }
    }
    const auto text = [&] { return QString::fromUcs4(reinterpret_cast<const char32_t*>(base.constData()), base.size()); };
    // Copied before numbered() can shorten the base, so that the key into next_number stays the
    // same however long the numbers get.
    const QString base_text = text();
    if (!number_required && !taken.contains(base_text))
        return base_text;
    // A base is cut at its end as its numbers grow longer, and stays cut, so that a numbered
    // name depends on the base and the number alone.
    const auto numbered = [&](int number) {
        // With a limit of 20, a base of 20 characters loses one for the numbers 1 to 9 and a
        // second one from 10 on. The loop ends at an empty base even if the digits alone are over
        // the limit.
        const QString digits = QString::number(number);
        while (!base.isEmpty() && base.size() + digits.size() > max_name_length)
            base.removeLast();
        return text() + digits;
    };
    // Starting at the kept number spares a bulk creation from testing 1, 2, 3 and so on again for
    // every object. Numbers below 1 are not used.
    int number = next_number ? std::max(1, next_number->value(base_text, 1)) : 1;
    QString candidate = numbered(number);
    while (taken.contains(candidate))
        candidate = numbered(++number);
    // With DB1 and DB2 taken, the search ends at 3 and keeps 4. This counts on the caller adding
    // the result to its taken names, as new_name does; where the creation then fails, forget_names
    // drops the entry.
    if (next_number)
        next_number->insert(base_text, number + 1);
    return candidate;
}

// The fields of the point's unit's diagrams that place the point, diagram by diagram.
QList<std::shared_ptr<BaseField>> fields_of(const BasePoint& point)
{
    // Fields are matched by the address of their point, not by its name, so a field has to hand
    // out the very object that was passed in.
    QList<std::shared_ptr<BaseField>> found;
    for (const std::shared_ptr<BaseDiagram>& diagram : point.parent()->diagrams_list())
        for (const std::shared_ptr<BaseField>& field : diagram->fields_list())
            if (field->point().get() == &point)
                found.append(field);
    return found;
}

// The route connections of the capture specification's unit's routes that link it, route by route.
QList<std::shared_ptr<BaseRouteConnection>> connections_of(const BaseCaptureSpecification& spec)
{
    // The first parent is the point and the second the unit. Looking at this unit's routes is
    // enough because set_route_connections refuses capture specifications of another unit.
    QList<std::shared_ptr<BaseRouteConnection>> found;
    for (const std::shared_ptr<BaseRoute>& route : spec.parent()->parent()->routes_list())
        for (const std::shared_ptr<BaseRouteConnection>& connection : route->route_connections_list())
            if (connection->capture_specification().get() == &spec)
                found.append(connection);
    return found;
}

}  // namespace

ProjectFiles ProjectFiles::store()
{
    // ProjectControl creates and loads projects through these two functions alone, so handing its
    // constructor another pair gives it another store.
    return {[](const QString& path) -> std::shared_ptr<BaseProject> { return hdf5::Project::create_project(path); },
            [](const QString& path) -> std::shared_ptr<BaseProject> { return hdf5::Project::load_project(path); }};
}

ProjectControl::ProjectControl(ProjectFiles files) : QObject(nullptr), files_(std::move(files))
{
    // Registered types can travel as signal arguments through queued connections and inside a
    // QVariant.
    qRegisterMetaType<std::shared_ptr<BaseProject>>();
    qRegisterMetaType<std::shared_ptr<BaseObject>>();
    qRegisterMetaType<ChangedObject>();
    qRegisterMetaType<ObjectEventPtr>();
    // Noted first, before any receiver acts on it.
    connect(this, &ProjectControl::object_created_signal, this,
            [this](const auto&, const ChangedObject& object) { note_announced(Announced::Kind::CREATED, object); });
    // Qt calls directly connected slots in the order in which they were connected. Connecting in
    // the constructor therefore puts these ahead of receivers that join later.
    connect(this, &ProjectControl::object_changed_signal, this,
            [this](const auto&, const ChangedObject& object) { note_announced(Announced::Kind::CHANGED, object); });
    connect(this, &ProjectControl::object_deleted_signal, this,
            [this](const auto&, const ChangedObject& object) { note_announced(Announced::Kind::DELETED, object); });
    connect(this, &ProjectControl::object_event_signal, this,
            [this](const auto&, const std::shared_ptr<BaseObject>& object, const ObjectEventPtr& event) {
                note_announced(Announced::Kind::EVENT, object, event);
            });
}

ProjectControl::~ProjectControl()
{
    if (!project_)
        return;
    // An exception that leaves a destructor ends the program, so a close that fails is only
    // logged. Unlike close_project, this rebuilds no models and sends no signal.
    try {
        project_->close();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
    }
}

// The check that edits begin with, so that they throw before changing anything when no project is
// open. The reference is good only for as long as project_ holds the project.
BaseProject& ProjectControl::open_project() const
{
    if (!project_)
        throw Error(ProjectControl::tr("No project is open"));
    return *project_;
}

void ProjectControl::create_project(const QString& path)
{
    open_with(files_.create, path);
}

void ProjectControl::load_project(const QString& path)
{
    open_with(files_.load, path);
}

void ProjectControl::open_with(const std::function<std::shared_ptr<BaseProject>(const QString&)>& open,
                               const QString& path)
{
    // An open project stays as it is, without an error or a signal, so a caller that wants another
    // one has to close it first.
    if (project_)
        return;
    save_failed_ = false;
    try {
        // Set before the models are built, because generate_models falls back on project_ when it
        // is given no project.
        project_ = open(path);
        generate_models();
    } catch (...) {
        // Null here means that opening itself threw. Otherwise it was building the models that
        // failed, and the project just opened has to be closed again.
        if (project_) {
            try {
                project_->close();
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        // Reset before the models are rebuilt and the signal goes out, so that receivers find
        // neither a project nor rows of one.
        project_.reset();
        generate_models();
        emit project_changed_signal(nullptr);
        throw;
    }
    emit project_changed_signal(project_);
}

void ProjectControl::close_project()
{
    if (!project_)
        return;
    // project_ is null before close() runs, so the control has no open project even if closing
    // throws. The local pointer keeps the project alive until closed() has detached the old models
    // from it.
    std::shared_ptr<BaseProject> closing = std::exchange(project_, nullptr);
    save_failed_ = false;
    const auto closed = [this] {
        generate_models();
        emit project_changed_signal(nullptr);
    };
    try {
        closing->close();
    } catch (...) {
        // A failed close still ends with empty models and listeners told, and only then does the
        // error pass on.
        closed();
        throw;
    }
    closed();
    // What reading the project kept in memory goes back, once this no longer holds it.
    closing.reset();
    h5::give_back_memory();
}

void ProjectControl::move_project(const QString& path)
{
    BaseProject& project = open_project();
    // If this throws, nothing below runs: the rows keep their text and an earlier failed save
    // still counts as failed.
    project.move_to(path);
    save_failed_ = false;
    for (StructureTreeModel* model : structure_models())
        if (const std::optional<QModelIndex> index = model->item_index(project))
            model->refresh(*index, Qt::DisplayRole);
    // Both signals go out after each move, also when no save had failed before, so a receiver of
    // the second must not count on having seen a failure.
    emit project_moved_signal(project_);
    emit save_failure_over_signal(project_);
}

void ProjectControl::generate_models(const std::shared_ptr<BaseProject>& project)
{
    // A project passed in is shown in place of the open one. With neither, `shown` is null and all
    // four model members end up null.
    const std::shared_ptr<BaseProject>& shown = project ? project : project_;
    // The new models are complete before an old one is touched. If a constructor throws, the
    // unique_ptrs free what was built and the members still point to the old models.
    std::unique_ptr<ProjectTreeModel> project_model;
    std::unique_ptr<RoutesTreeModel> routes_model;
    std::unique_ptr<DiagramsTreeModel> diagrams_model;
    std::unique_ptr<SetsTableModel> sets_model;
    if (shown) {
        project_model = std::make_unique<ProjectTreeModel>(shown, this);
        routes_model = std::make_unique<RoutesTreeModel>(shown, this);
        diagrams_model = std::make_unique<DiagramsTreeModel>(shown, this);
        sets_model = std::make_unique<SetsTableModel>(shown, this);
    }
    for (StructureTreeModel* old : QList<StructureTreeModel*>{project_model_, routes_model_, diagrams_model_}) {
        if (old) {
            // Views may still hold the old model, so it is deleted only when the event loop runs
            // again. The project can be gone by then, which is why the model is detached from it
            // first.
            old->detach();
            old->deleteLater();
        }
    }
    if (sets_model_) {
        sets_model_->set_project(nullptr);
        sets_model_->deleteLater();
    }
    // The members are plain pointers, so ownership leaves the unique_ptrs here, and the next call
    // disposes of these models with deleteLater.
    project_model_ = project_model.release();
    routes_model_ = routes_model.release();
    diagrams_model_ = diagrams_model.release();
    sets_model_ = sets_model.release();
}

void ProjectControl::save_changes()
{
    // While saves are held, nothing is written and the request is only noted for in_one_save. The
    // memory check still runs for each edit, so a long batch stops at the edit that goes over the
    // limit and not at its end.
    if (saves_held_) {
        check_unsaved_memory();
        save_due_ = true;
        return;
    }
    BaseProject& project = open_project();
    try {
        project.save();
    } catch (...) {
        save_failed_ = true;
        // Once what waits for the file fills the memory held for it, that is what stops the edit.
        std::exception_ptr failure = std::current_exception();
        // A failure of this check takes the place of the save's own error, because running out of
        // room for waiting changes is the more pressing of the two. If the check passes, the
        // save's error is rethrown.
        try {
            project.check_unsaved_memory();
        } catch (...) {
            failure = std::current_exception();
        }
        // The signals go out before the rethrow, so listeners learn of the failure even if the
        // caller swallows the error. The loss of the file is told ahead of the failed save.
        if (project.file_lost())
            emit project_file_lost_signal(project_);
        emit project_save_failed_signal(project_);
        std::rethrow_exception(failure);
    }
    // Only the first save that succeeds after a failure sends the signal; exchange clears the flag
    // in the same step, so later saves stay silent.
    if (std::exchange(save_failed_, false))
        emit save_failure_over_signal(project_);
}

void ProjectControl::check_unsaved_memory()
{
    try {
        // Where the file cannot be written, every change waits in memory: the edit stops, as at a
        // save that fails, before memory runs out.
        open_project().check_unsaved_memory();
    } catch (...) {
        // Counts as a failed save although nothing was written, so that the next save that
        // succeeds sends save_failure_over_signal.
        save_failed_ = true;
        emit project_save_failed_signal(project_);
        throw;
    }
}

std::optional<QString> ProjectControl::write_failure_text(const std::exception& e) const
{
    // Without an open project the path is empty and both flags are false, which still gives a text
    // for the error types known below.
    return write_failure_text(e, project_ ? QDir::toNativeSeparators(project_->file_path()) : QString(),
                              project_ && project_->file_overwritten(), project_ && project_->failed_save_may_stand());
}

std::optional<QString> ProjectControl::write_failure_text(const std::exception& e, const QString& path,
                                                          bool overwritten, bool failed_save_may_stand)
{
    // The wrapper says only that a save did not happen, so its cause is worded instead: one
    // wrapped around a WriteError with EROFS gives the text for a read-only volume. A cause that
    // is no std::exception has no text.
    if (const auto* not_saved = dynamic_cast<const NotSavedError*>(&e)) {
        try {
            std::rethrow_exception(not_saved->cause());
        } catch (const std::exception& cause) {
            return write_failure_text(cause, path, overwritten, failed_save_may_stand);
        } catch (...) {
            return std::nullopt;
        }
    }
    // failed_save_may_stand decides what the user is told the file holds: its last save for
    // certain, or possibly the whole of a later save that was reported as failed.
    if (dynamic_cast<const h5::ChangesLostError*>(&e))
        return (failed_save_may_stand
                    ? tr("The project file %1 could not be written, and memory failed to hold the changes waiting "
                         "for it: the changes since its medium failed cannot be kept, and the file opens either as "
                         "last saved or with the whole of a later save that failed")
                    : tr("The project file %1 could not be written, and memory failed to hold the changes waiting for "
                         "it: the changes since its medium failed cannot be kept, and the file holds its last save"))
            .arg(path);
    // The cases with a plain explanation come first, a full disk ahead of the single codes. A code
    // that is not listed falls through to the system's own wording.
    if (const auto* write = dynamic_cast<const h5::WriteError*>(&e)) {
        if (write->disk_full())
            return tr("The project's disk is full (%1)").arg(path);
        if (write->code() == EROFS)
            return tr("The project file %1 is on a read-only volume").arg(path);
        if (write->code() == EPERM || write->code() == EACCES)
            return tr("The project file %1 cannot be written: permission denied").arg(path);
        if (write->code() == ENOMEM)
            return tr("The project file %1 could not be written, and the changes waiting for it fill the memory "
                      "held for them")
                .arg(path);
        return tr("The project file %1 could not be written: %2").arg(path, system_error_text(write->code()));
    }
    if (dynamic_cast<const h5::FileGoneError*>(&e))
        // An overwritten file is still there, as another program wrote it.
        return overwritten ? tr("Another program wrote over the project file %1 while it was open").arg(path)
                           : tr("The project file %1 was removed or replaced while open").arg(path);
    // No value means that the error is not one of writing the project file, and the caller has to
    // word it in another way.
    return std::nullopt;
}

namespace {
// Why an open of `path` failed, in words.
QString open_failure_reason(const std::exception& e, const QString& path, bool last_project)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (dynamic_cast<const h5::LockedError*>(&e))
        return ProjectControl::tr("The project file \"%1\" is locked: another program has it open").arg(shown);
    // The file is looked for again, because a NotFoundError while the project file exists must be
    // about something else. Such an error goes on to the tests below.
    if (dynamic_cast<const h5::NotFoundError*>(&e) && !QFileInfo::exists(path))
        return last_project ? ProjectControl::tr("The last project, \"%1\", is not there any more: it was moved, "
                                                 "renamed or removed")
                                  .arg(shown)
                            : ProjectControl::tr("The project file \"%1\" does not exist").arg(shown);
    // Two causes with one text: the file is not HDF5 at all, or it is HDF5 but does not hold a
    // project.
    if (dynamic_cast<const hdf5::NotAProjectError*>(&e) || dynamic_cast<const h5::NotHdf5Error*>(&e))
        return ProjectControl::tr("The file \"%1\" is not a project file").arg(shown);
    if (const auto* system = dynamic_cast<const h5::SystemError*>(&e)) {
        if (system->disk_full())
            return ProjectControl::tr("The project's disk is full (%1): opening the project needs room for its "
                                      "journal")
                .arg(shown);
        if (system->code() == EROFS)
            return ProjectControl::tr("The project file \"%1\" is on a read-only volume: it opens only where it "
                                      "can be written")
                .arg(shown);
        // The same two codes are split by whether the file can be read. EACCES on a readable file
        // means that writing is what was denied, which the next test words, so this one has to
        // come first.
        if ((system->code() == EACCES || system->code() == EPERM) && !QFileInfo(path).isReadable())
            return ProjectControl::tr("The project file \"%1\" cannot be opened: permission to read it is denied")
                .arg(shown);
        if (system->code() == EACCES || system->code() == EPERM)
            return ProjectControl::tr("The project file \"%1\" cannot be opened: permission to write it or its "
                                      "folder is denied")
                .arg(shown);
        return ProjectControl::tr("The project file \"%1\" could not be opened: %2")
            .arg(shown, system_error_text(system->code()));
    }
    return ProjectControl::tr("The project file \"%1\" could not be read").arg(shown);
}

std::optional<QString> recovery_text(const OpenRecovery& recovery, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Under JOURNAL_SET_ASIDE the order of the tests matters: a project that may be in use
    // elsewhere gets that text even if the journal is also unreadable. The text about a foreign
    // journal is left for when neither flag is set.
    switch (recovery.kind) {
    case OpenRecovery::Kind::ROLLED_BACK:
        return ProjectControl::tr("The project \"%1\" was left unfinished by the program that last wrote it, in "
                                  "the middle of writing a change: that change was undone, and the file holds what it "
                                  "held at its last complete save.")
            .arg(shown);
    case OpenRecovery::Kind::JOURNAL_SET_ASIDE:
        if (recovery.maybe_in_use)
            return ProjectControl::tr("The project \"%1\" is on a volume that does not lock files, and a journal was "
                                      "found beside it: another program may have the project open. The file was "
                                      "opened as it is, and the journal was kept as \"%2\". If another program has "
                                      "the project open, it can save it no more: close it there.")
                .arg(shown, QDir::toNativeSeparators(recovery.journal));
        if (recovery.unreadable)
            return ProjectControl::tr("A journal of an unfinished save was found beside the project \"%1\", but "
                                      "this program cannot read it (it is of a later form, or damaged): it was not "
                                      "applied, and the file may still hold that save unfinished. The file was left "
                                      "as it is, and the journal was kept as \"%2\".")
                .arg(shown, QDir::toNativeSeparators(recovery.journal));
        return ProjectControl::tr("A journal of an unfinished save was found beside the project \"%1\", but it is "
                                  "not this file's own: it was not applied, the file was left as it is, and the "
                                  "journal was kept as \"%2\".")
            .arg(shown, QDir::toNativeSeparators(recovery.journal));
    case OpenRecovery::Kind::NONE:
        break;
    }
    return std::nullopt;
}
}  // namespace

QString ProjectControl::open_failure_text(const std::exception& e, const QString& path, bool last_project) const
{
    const auto* recovered = dynamic_cast<const h5::OpenRecoveryError*>(&e);
    if (!recovered)
        return open_failure_reason(e, path, last_project);
    // What failed is nested in it; what the journal did goes after it.
    QString reason;
    // rethrow_if_nested throws the inner error into the handlers below, and returns when nothing
    // is nested, in which case the outer error is explained itself. An inner error that is no
    // std::exception also falls back on the outer one.
    try {
        std::rethrow_if_nested(*recovered);
        reason = open_failure_reason(e, path, last_project);
    } catch (const std::exception& failure) {
        reason = open_failure_reason(failure, path, last_project);
    } catch (...) {
        reason = open_failure_reason(e, path, last_project);
    }
    const OpenRecovery recovery = hdf5::open_recovery_of(recovered->recovery());
    return reason + QStringLiteral("\n\n") + recovery_text(recovery, path).value_or(QString());
}

// The counterpart of open_failure_text for an open that succeeded: it tells what was done with a
// journal found on the way, and gives no value when there was none to tell of.
std::optional<QString> ProjectControl::open_notice() const
{
    if (!project_)
        return std::nullopt;
    return recovery_text(project_->open_recovery(), project_->file_path());
}

// While saves are held, save_changes returns without writing, so `announce` then runs ahead of the
// actual save.
void ProjectControl::save_then(const std::function<void()>& announce)
{
    // The open project holds the change all the same, and its file takes it at the next save that
    // succeeds: what shows it must know.
    then_even_after_failure([this] { save_changes(); }, announce);
}

void ProjectControl::hold_saves()
{
    // A flag and not a count, so holds do not nest: a second hold would clear a save already due,
    // and the first release would end both. in_one_save tests the flag before it comes here.
    saves_held_ = true;
    save_due_ = false;
}

// Returns whether a save was asked for during the hold. The request is cleared with it, so a
// caller that ignores the result loses that save.
bool ProjectControl::release_saves()
{
    saves_held_ = false;
    return std::exchange(save_due_, false);
}

void ProjectControl::in_one_save(const std::function<void()>& act)
{
    // An inner call just runs its part and leaves saving to the outermost one. delete_database
    // calls delete_unit, which calls delete_point, which calls delete_spec, and the file is
    // written once at the end.
    if (saves_held_) {
        act();
        return;
    }
    hold_saves();
    // The save also follows an act that failed halfway, since the project already holds the edits
    // made up to then.
    then_even_after_failure(act, [this] {
        // The hold has to end before save_changes is called, which would otherwise only mark the
        // save as due again.
        if (release_saves())
            save_changes();
    });
}

void ProjectControl::object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& object)
{
    emit object_created_signal(project, object);
}

void ProjectControl::object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& object)
{
    emit object_changed_signal(project, object);
}

void ProjectControl::object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& object)
{
    emit object_deleted_signal(project, object);
    // While deleted_together_ is set, the object is collected there for whoever set it. Otherwise
    // objects_deleted_signal goes out at once with a list of one, next to the signal for the
    // single object.
    if (deleted_together_)
        deleted_together_->append(object);
    else
        emit objects_deleted_signal(project, {object});
}

QString ProjectControl::unique_name(QString name_base, const QStringList& names, bool truncate_number,
                                    bool number_required)
{
    // No number is kept between calls, so each search starts again at 1 and rests on the given
    // names alone.
    return free_name(name_base, QSet<QString>(names.begin(), names.end()), truncate_number, number_required, nullptr);
}

struct ProjectControl::KeptNames {
    // Keyed by parent and kind, because a unit's points, diagrams and routes are named
    // independently of each other. The parent is known by its address only, which may be used
    // again after a delete; remove_object clears the map for each object it removes.
    std::map<std::pair<const void*, std::type_index>, SiblingNames> names;
};

QString ProjectControl::new_name(const void* parent, const std::type_info& kind,
                                 const std::function<QStringList()>& sibling_names,
                                 const std::optional<QString>& given, const QString& default_name,
                                 bool truncate_number)
{
    const auto read = [&] {
        const QStringList names = sibling_names();
        return SiblingNames{QSet<QString>(names.begin(), names.end()), {}};
    };
    // Used when no names are kept: it is filled from the siblings for this one call and then
    // dropped.
    SiblingNames scratch;
    SiblingNames* names = &scratch;
    if (kept_names_) {
        const std::pair<const void*, std::type_index> key{parent, std::type_index(kind)};
        auto found = kept_names_->names.find(key);
        // The siblings are read once for each parent and kind, and later creations in the same run
        // use the kept set. Entries of a std::map do not move, so the pointer taken below stays
        // good.
        if (found == kept_names_->names.end())
            found = kept_names_->names.emplace(key, read()).first;
        names = &found->second;
    } else {
        scratch = read();
    }
    QString name;
    // Three cases: without a given name the default always gets a number, as in DB1; a given name
    // that is free is used as it stands, trailing digits included; a given name that is taken goes
    // through free_name, so that "Pump" becomes "Pump1" if that is free.
    if (!given)
        name = free_name(default_name, names->taken, truncate_number, true, &names->next_number);
    else if (names->taken.contains(*given))
        name = free_name(*given, names->taken, truncate_number, false, &names->next_number);
    else
        name = *given;
    // Reserved before the object exists. If the creation then fails, insert_object calls
    // forget_names to give the name back.
    names->taken.insert(name);
    return name;
}

// Empties the sets but leaves kept_names_ in place, so a bulk run goes on keeping names and reads
// the siblings afresh the next time it needs them.
void ProjectControl::forget_names()
{
    if (kept_names_)
        kept_names_->names.clear();
}

void ProjectControl::in_one_save_creating_many(const std::function<void()>& act)
{
    // Called for its check alone: without an open project it throws before any names are kept.
    open_project();
    // A nested call shares the names of the outer run, which also stays the one to drop them.
    if (kept_names_) {
        in_one_save(act);
        return;
    }
    kept_names_ = std::make_unique<KeptNames>();
    try {
        in_one_save(act);
    } catch (...) {
        // The names are dropped on both ways out. Left in place, they would be taken for current
        // by creations long after this run.
        kept_names_.reset();
        throw;
    }
    kept_names_.reset();
}

// The pointers are null while no project is shown, so callers that use them without a test have to
// call open_project first.
QList<StructureTreeModel*> ProjectControl::structure_models() const
{
    return {project_model_, routes_model_, diagrams_model_};
}

void ProjectControl::refresh_name(const BaseObject& object)
{
    // A rename frees the old name and takes a new one, and kept sets would know of neither.
    forget_names();
    // A model that does not show the object is passed over here, since for instance a point is not
    // a row of each tree.
    for (StructureTreeModel* model : structure_models())
        if (const std::optional<QModelIndex> index = model->item_index(object))
            model->refresh(*index, Qt::DisplayRole);
    // Fields placing the point are refreshed along with it, and here the row is required: a field
    // missing from the diagrams tree is an error.
    if (const auto* point = dynamic_cast<const BasePoint*>(&object))
        for (const std::shared_ptr<BaseField>& field : fields_of(*point))
            diagrams_model_->refresh(required_index(*diagrams_model_, *field), Qt::DisplayRole);
    // Likewise for the route connections that link the capture specification, in the routes tree.
    if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(&object))
        for (const std::shared_ptr<BaseRouteConnection>& connection : connections_of(*spec))
            routes_model_->refresh(required_index(*routes_model_, *connection), Qt::DisplayRole);
}

// Creates one child through `act` and shows it as a row in each of `models`, all of which have to
// show the parent. `row` is where it appears; callers pass the number of siblings, so that a new
// object comes last.
template <class Parent, class Act>
auto ProjectControl::insert_object(const Parent& parent, qsizetype row, const QList<StructureTreeModel*>& models,
                                   Act&& act)
{
    decltype(act()) object;
    try {
        RowChange change(true);
        for (StructureTreeModel* model : models)
            change.add(model, required_index(*model, parent), int(row));
        // Qt wants a row insertion begun before the data changes and ended after it, so the object
        // has to be created between these two calls.
        change.open();
        object = act();
        change.close();
    } catch (...) {
        // The name it was given is not taken after all.
        forget_names();
        throw;
    }
    // Outside the try, because the object exists by now: if the save fails, its name stays taken
    // and the creation is still announced, before the error reaches the caller.
    save_then([&] { object_created(project_, std::shared_ptr<BaseObject>(object)); });
    return object;
}

// Removes one object and its row in each of `models`. `children` are objects that vanish with it
// without a delete of their own; they are passed in only so that they can be announced.
template <class Object, class Parent, class Act>
void ProjectControl::remove_object(const std::shared_ptr<Object>& object, const Parent& parent,
                                   const QList<StructureTreeModel*>& models, Act&& act,
                                   const QList<std::shared_ptr<BaseObject>>& children)
{
    forget_names();
    RowChange change(false);
    for (StructureTreeModel* model : models) {
        // The rows of all models are looked up before the first change, so a tree that lacks the
        // object stops the delete while the project is still whole.
        const std::optional<int> row = model->item_row(*object);
        if (!row)
            throw Error(ProjectControl::tr("The tree does not show the object"));
        change.add(model, required_index(*model, parent), *row);
    }
    change.open();
    act();
    change.close();
    save_then([&] {
        // Children are announced ahead of the object that held them, the order in which a cascade
        // of single deletes would report them.
        for (const std::shared_ptr<BaseObject>& child : children)
            object_deleted(project_, child);
        object_deleted(project_, std::shared_ptr<BaseObject>(object));
    });
}

// Applies a change to an object whose row stays where it is. `renames` tells whether display
// texts, and the names kept for bulk creation, have to be refreshed.
template <class Object, class Apply>
void ProjectControl::change_object(const std::shared_ptr<Object>& object, bool renames, Apply&& apply)
{
    open_project();
    try {
        apply();
    } catch (...) {
        // What was set stays set: a new name is shown all the same.
        if (renames) {
            // An error of the refresh is logged, so that the one from apply() is what the caller
            // gets. On this path nothing is saved or announced.
            try {
                refresh_name(*object);
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        throw;
    }
    if (renames)
        refresh_name(*object);
    save_then([&] { object_changed(project_, std::shared_ptr<BaseObject>(object)); });
}

// Deletes the data under `keys` one by one, with a single save and a single announcement at the
// end. False means that the runner stopped early; the keys deleted up to then stay deleted and are
// announced.
bool ProjectControl::delete_data_batch(const std::shared_ptr<BaseObject>& parent_object, const QStringList& keys,
                                       StepRunner* runner)
{
    BaseProject& project = open_project();
    QStringList deleted;
    try {
        const auto step = [&](qsizetype i) {
            project.delete_data(parent_object, keys[i]);
            // Noted only after the delete went through, so the list names exactly what is gone
            // when a later key throws or the runner stops.
            deleted.append(keys[i]);
        };
        if (runner)
            runner->run(keys.size(), step, [] {}, 0);
        else
            for (qsizetype i = 0; i < keys.size(); ++i)
                step(i);
    } catch (...) {
        // The keys deleted before the failure are gone from the project, so they are saved and
        // announced here. An error in doing so is logged, and the first one passes on.
        if (!deleted.isEmpty()) {
            try {
                save_then([&] { object_deleted(project_, DataLink{parent_object, deleted}); });
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        throw;
    }
    // The caller's list, unless a runner stopped before the end.
    const bool whole = deleted.size() == keys.size();
    // An empty `keys` counts as whole, 0 of 0, and is still saved and announced. A runner that
    // stops before the first key leads to neither.
    if (whole || !deleted.isEmpty())
        save_then([&] { object_deleted(project_, DataLink{parent_object, whole ? keys : deleted}); });
    return whole;
}

std::shared_ptr<BaseDatabase> ProjectControl::create_database(DatabaseOptions options, bool truncate_number)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BaseDatabase>> siblings = project.databases_list();
    // A full parent gives a null pointer and not an error, here and in the other create methods
    // for a single object, so callers have to test the result.
    if (!has_room_for_child(siblings.size()))
        return nullptr;
    options.name = new_name(&project, typeid(BaseDatabase), [&] { return names_of(siblings); }, options.name, tr("DB"),
                            truncate_number);
    return insert_object(project, siblings.size(), structure_models(),
                         [&] { return project.create_database(options); });
}

void ProjectControl::delete_database(const std::shared_ptr<BaseDatabase>& database)
{
    in_one_save([&] {
        BaseProject& project = open_project();
        // Units go through delete_unit one at a time, so that each object below them leaves the
        // trees and is announced. The surrounding in_one_save turns all of it into one write.
        for (const std::shared_ptr<BaseUnit>& unit : database->units_list())
            delete_unit(unit);
        remove_object(database, project, structure_models(), [&] { project.delete_database(database, false); });
    });
}

void ProjectControl::change_database_parameters(const std::shared_ptr<BaseDatabase>& database,
                                                const DatabaseChange& change)
{
    change_object(database, change.name.has_value(), [&] { database->apply(change); });
}

std::shared_ptr<BaseUnit> ProjectControl::create_unit(const std::shared_ptr<BaseDatabase>& database,
                                                      UnitOptions options, bool truncate_number)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BaseUnit>> siblings = database->units_list();
    if (!has_room_for_child(siblings.size()))
        return nullptr;
    // The name has to be unique only within this database; units of other databases may share it.
    options.name = new_name(database.get(), typeid(BaseUnit), [&] { return names_of(siblings); }, options.name, tr("Unt"),
                            truncate_number);
    return insert_object(*database, siblings.size(), structure_models(),
                         [&] { return project.create_unit(database, options); });
}

void ProjectControl::delete_unit(const std::shared_ptr<BaseUnit>& unit)
{
    in_one_save([&] {
        BaseProject& project = open_project();
        // Fetched while the unit is still in place, because remove_object needs the parent to find
        // the row.
        const std::shared_ptr<BaseDatabase> database = unit->parent();
        // Points go first: deleting them also removes the fields that place them and the
        // connections to their capture specifications, so the unit's diagrams and routes have shed
        // those by the time they are deleted.
        for (const std::shared_ptr<BasePoint>& point : unit->points_list())
            delete_point(point);
        for (const std::shared_ptr<BaseDiagram>& diagram : unit->diagrams_list())
            delete_diagram(diagram);
        for (const std::shared_ptr<BaseRoute>& route : unit->routes_list())
            delete_route(route);
        remove_object(unit, *database, structure_models(), [&] { project.delete_unit(unit, false); });
    });
}

void ProjectControl::change_unit_parameters(const std::shared_ptr<BaseUnit>& unit, const UnitChange& change)
{
    change_object(unit, change.name.has_value(), [&] { unit->apply(change); });
}

std::shared_ptr<BasePoint> ProjectControl::create_point(const std::shared_ptr<BaseUnit>& unit, PointOptions options,
                                                        bool truncate_number)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BasePoint>> siblings = unit->points_list();
    if (!has_room_for_child(siblings.size()))
        return nullptr;
    options.name = new_name(unit.get(), typeid(BasePoint), [&] { return names_of(siblings); }, options.name, tr("Pnt"),
                            truncate_number);
    // Points are rows of the project tree alone, while databases and units appear in all three
    // trees.
    return insert_object(*unit, siblings.size(), {project_model_}, [&] { return project.create_point(unit, options); });
}

void ProjectControl::delete_point(const std::shared_ptr<BasePoint>& point)
{
    in_one_save([&] {
        BaseProject& project = open_project();
        const std::shared_ptr<BaseUnit> unit = point->parent();
        for (const std::shared_ptr<BaseCaptureSpecification>& spec : point->capture_specifications_list())
            delete_spec(spec);
        // The fields are found through the point's unit, so they have to go while the point is
        // still in place. Afterwards they would refer to a point that was deleted.
        for (const std::shared_ptr<BaseField>& field : fields_of(*point))
            delete_field(field);
        remove_object(point, *unit, {project_model_}, [&] { project.delete_point(point, false); });
    });
}

void ProjectControl::change_point_parameters(const std::shared_ptr<BasePoint>& point, const PointChange& change)
{
    change_object(point, change.name.has_value(), [&] { point->apply(change); });
    // Fields stand for their point in diagrams, so they are announced as changed with any change
    // to it and not just with a new name.
    for (const std::shared_ptr<BaseField>& field : fields_of(*point))
        object_changed(project_, std::shared_ptr<BaseObject>(field));
}

std::shared_ptr<BaseCaptureSpecification> ProjectControl::create_spec(const std::shared_ptr<BasePoint>& point,
                                                                      CaptureSpecOptions options, bool truncate_number)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BaseCaptureSpecification>> siblings = point->capture_specifications_list();
    if (!has_room_for_child(siblings.size()))
        return nullptr;
    options.name = new_name(point.get(), typeid(BaseCaptureSpecification), [&] { return names_of(siblings); }, options.name, tr("Spc"),
                            truncate_number);
    return insert_object(*point, siblings.size(), {project_model_},
                         [&] { return project.create_capture_spec(point, options); });
}

void ProjectControl::delete_spec(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    in_one_save([&] {
        BaseProject& project = open_project();
        const std::shared_ptr<BasePoint> point = spec->parent();
        // The capture specification goes with its measurements, so their alert status is not worked out again.
        const QStringList keys = project.get_data_index_list(spec);
        // delete_data_batch would save and announce even an empty list, so a capture specification
        // without data skips it.
        if (!keys.isEmpty())
            delete_data_batch(spec, keys);
        // Connections link the capture specification from the routes tree, and have to be removed
        // while it can still be compared with theirs.
        for (const std::shared_ptr<BaseRouteConnection>& connection : connections_of(*spec))
            delete_route_connection(connection);
        remove_object(spec, *point, {project_model_}, [&] { project.delete_capture_spec(spec, false); });
    });
}

void ProjectControl::lock_spec(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    open_project();
    spec->lock();
    // The event goes out ahead of the save, so listeners hear of the lock even if the save then
    // throws.
    emit object_event_signal(project_, spec, std::make_shared<LockEvent>(spec));
    save_changes();
}

void ProjectControl::lock_specs(const QList<std::shared_ptr<BaseCaptureSpecification>>& specs)
{
    open_project();
    QList<std::shared_ptr<BaseCaptureSpecification>> locked;
    for (const auto& spec : specs) {
        // Ones already locked are passed over and get no event: of three with one locked, two
        // events follow. The whole list shares one save.
        if (!spec->is_locked()) {
            spec->lock();
            locked.append(spec);
        }
    }
    save_then([&] {
        for (const auto& spec : locked)
            emit object_event_signal(project_, spec, std::make_shared<LockEvent>(spec));
    });
}

std::shared_ptr<BaseDiagram> ProjectControl::create_diagram(const std::shared_ptr<BaseUnit>& unit,
                                                            DiagramOptions options, bool truncate_number)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BaseDiagram>> siblings = unit->diagrams_list();
    if (!has_room_for_child(siblings.size()))
        return nullptr;
    options.name = new_name(unit.get(), typeid(BaseDiagram), [&] { return names_of(siblings); }, options.name, tr("Dgm"),
                            truncate_number);
    return insert_object(*unit, siblings.size(), {diagrams_model_},
                         [&] { return project.create_diagram(unit, options); });
}

void ProjectControl::delete_diagram(const std::shared_ptr<BaseDiagram>& diagram)
{
    BaseProject& project = open_project();
    const std::shared_ptr<BaseUnit> unit = diagram->parent();
    // Read before the delete, since the list is needed afterwards to announce the fields that went
    // with the diagram.
    const auto fields = diagram->fields_list();
    remove_object(
        diagram, *unit, {diagrams_model_},
        // The fields go with the diagram's group: no unlink (and no name update of every open
        // object) per field.
        [&] { project.delete_diagram(diagram, false); },
        QList<std::shared_ptr<BaseObject>>(fields.begin(), fields.end()));
}

void ProjectControl::change_diagram_parameters(const std::shared_ptr<BaseDiagram>& diagram,
                                               const DiagramChange& change, const std::optional<QImage>& image)
{
    change_object(diagram, change.name.has_value(), [&] {
        diagram->apply(change);
        // Without an image the stored one is left as it is.
        if (image)
            diagram->set_image(*image);
    });
}

std::shared_ptr<BaseField> ProjectControl::create_field(const std::shared_ptr<BaseDiagram>& diagram,
                                                        const std::shared_ptr<BasePoint>& point,
                                                        const FieldOptions& options)
{
    BaseProject& project = open_project();
    const qsizetype count = diagram->fields_list().size();
    if (!has_room_for_child(count))
        return nullptr;
    // A field is created without a name, so no name is chosen here, and the number of existing
    // fields serves only as its row.
    return insert_object(*diagram, count, {diagrams_model_},
                         [&] { return project.create_field(diagram, point, options); });
}

void ProjectControl::delete_field(const std::shared_ptr<BaseField>& field)
{
    BaseProject& project = open_project();
    const std::shared_ptr<BaseDiagram> diagram = field->parent();
    remove_object(field, *diagram, {diagrams_model_}, [&] { project.delete_field(field, false); });
}

void ProjectControl::change_field_parameters(const std::shared_ptr<BaseField>& field, const FieldChange& change)
{
    // `renames` is false because the change carries no name; a field's row is refreshed when its
    // point is renamed.
    change_object(field, false, [&] { field->apply(change); });
}

std::shared_ptr<BaseRoute> ProjectControl::create_route(const std::shared_ptr<BaseUnit>& unit, RouteOptions options,
                                                        bool truncate_number)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BaseRoute>> siblings = unit->routes_list();
    if (!has_room_for_child(siblings.size()))
        return nullptr;
    options.name = new_name(unit.get(), typeid(BaseRoute), [&] { return names_of(siblings); }, options.name, tr("Rt"),
                            truncate_number);
    return insert_object(*unit, siblings.size(), {routes_model_}, [&] { return project.create_route(unit, options); });
}

void ProjectControl::delete_route(const std::shared_ptr<BaseRoute>& route)
{
    BaseProject& project = open_project();
    const std::shared_ptr<BaseUnit> unit = route->parent();
    // Read before the delete, as the fields are in delete_diagram, so that the connections can be
    // announced once they are gone.
    const auto connections = route->route_connections_list();
    remove_object(
        route, *unit, {routes_model_},
        // The connections go with the route's group, as the fields with a diagram's.
        [&] { project.delete_route(route, false); },
        QList<std::shared_ptr<BaseObject>>(connections.begin(), connections.end()));
}

void ProjectControl::change_route_parameters(const std::shared_ptr<BaseRoute>& route, const RouteChange& change)
{
    change_object(route, change.name.has_value(), [&] { route->apply(change); });
}

std::shared_ptr<BaseRouteConnection> ProjectControl::create_route_connection(
    const std::shared_ptr<BaseRoute>& route, const std::shared_ptr<BaseCaptureSpecification>& spec,
    std::optional<int> order)
{
    BaseProject& project = open_project();
    const qsizetype count = route->route_connections_list().size();
    if (!has_room_for_child(count))
        return nullptr;
    return insert_object(*route, count, {routes_model_},
                         [&] { return project.create_route_connection(route, spec, order); });
}

void ProjectControl::delete_route_connection(const std::shared_ptr<BaseRouteConnection>& route_connection)
{
    BaseProject& project = open_project();
    const std::shared_ptr<BaseRoute> route = route_connection->parent();
    remove_object(route_connection, *route, {routes_model_},
                  [&] { project.delete_route_connection(route_connection, false); });
}

// Adds the steps behind the route's present connections as one block of rows, without saving or
// announcing, which is left to the callers. `made` is filled step by step, so that after an
// exception the caller still knows which connections exist.
void ProjectControl::append_connections(const std::shared_ptr<BaseRoute>& route, const RouteSteps& steps,
                                        QList<std::shared_ptr<BaseRouteConnection>>& made)
{
    BaseProject& project = open_project();
    // No steps would give a block that ends before it begins, such as rows 4 to 3, which a Qt
    // model does not accept.
    if (steps.isEmpty())
        return;
    const int first = int(route->route_connections_count());
    RowChange change(true);
    // With 4 connections present and 3 steps, the new rows are 4 to 6.
    change.add(routes_model_, required_index(*routes_model_, *route), first, first + int(steps.size()) - 1);
    change.open();
    for (const auto& [spec, order] : steps)
        made.append(project.create_route_connection(route, spec, order));
    change.close();
}

QList<std::shared_ptr<BaseRouteConnection>> ProjectControl::create_route_connections(
    const std::shared_ptr<BaseRoute>& route, const RouteSteps& steps)
{
    open_project();
    // Steps beyond the limit are dropped without an error: with room for 2 and 5 steps given, the
    // first 2 are made. The size of the returned list tells the caller how many.
    const qsizetype room = std::max<qsizetype>(0, max_objects - route->route_connections_count());
    QList<std::shared_ptr<BaseRouteConnection>> made;
    const auto announce = [&] {
        save_then([&] {
            for (const std::shared_ptr<BaseRouteConnection>& connection : made)
                object_created(project_, std::shared_ptr<BaseObject>(connection));
        });
    };
    try {
        append_connections(route, steps.mid(0, std::min(room, steps.size())), made);
    } catch (...) {
        // Connections made before the failure are kept, saved and announced, unlike in
        // set_route_connections, which puts the old state back.
        if (!made.isEmpty()) {
            try {
                announce();
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        throw;
    }
    // Outside the try, so that a save that fails here does not lead to a second announcement from
    // the handler above.
    announce();
    return made;
}

void ProjectControl::set_route_connections(const std::shared_ptr<BaseRoute>& route,
                                           const QList<std::shared_ptr<BaseCaptureSpecification>>& specs)
{
    BaseProject& project = open_project();
    const QList<std::shared_ptr<BaseRouteConnection>> old = route->route_connections_list();
    const BaseUnit* unit = route->parent().get();
    // The whole list is checked before the route is touched. A null entry counts as foreign, as
    // does a point that belongs to another unit.
    for (const std::shared_ptr<BaseCaptureSpecification>& spec : specs) {
        const std::shared_ptr<BasePoint> point = spec ? spec->parent() : nullptr;
        if (!point || point->parent().get() != unit)
            throw Error(ProjectControl::tr("A route visits only capture specifications of its own unit"));
    }
    // Order numbers run to M - 1; while both lists exist the identifiers run to N + M.
    constexpr qsizetype uint16_limit = 65535;
    // Two limits, because old and new connections exist side by side for a while: 40000 old and
    // 30000 new would need 70000 identifiers, more than the 65535 there are.
    if (specs.size() > max_objects || old.size() + specs.size() > uint16_limit)
        throw Error(ProjectControl::tr("A route holds at most %1 connections").arg(max_objects));

    // A list equal to the present one ends here, so that nothing is rewritten, saved or announced.
    if (route_connections_are(*route, specs))
        return;

    // Rows go in and out in two blocks: new connections are appended behind the old ones, which
    // are then the first rows.
    const auto remove = [&](const QList<std::shared_ptr<BaseRouteConnection>>& connections, qsizetype& removed) {
        if (connections.isEmpty())
            return;
        const std::optional<int> first = routes_model_->item_row(*connections.first());
        const std::optional<int> last = routes_model_->item_row(*connections.last());
        // The block must hold these connections and no others: three of them in rows 2 to 4 fit,
        // as 4 - 2 + 1 = 3. A wider span would make the trees drop rows that are still in the
        // project.
        if (!first || !last || *last - *first + 1 != connections.size())
            throw Error(ProjectControl::tr("The tree does not show the connections in one block"));
        RowChange change(false);
        change.add(routes_model_, required_index(*routes_model_, *route), *first, *last);
        change.open();
        for (const std::shared_ptr<BaseRouteConnection>& connection : connections) {
            project.delete_route_connection(connection, false);
            // Counted after each delete, so that on an exception the number says how many are
            // really gone.
            ++removed;
        }
        change.close();
    };

    // A deleted connection can no longer be read: what undoing needs is taken first.
    RouteSteps old_steps;
    for (const std::shared_ptr<BaseRouteConnection>& connection : old)
        old_steps.append({connection->capture_specification(), connection->order_index()});
    RouteSteps new_steps;
    // A step's order number is its position in `specs`, the numbering that route_connections_are
    // checks against.
    for (qsizetype i = 0; i < specs.size(); ++i)
        new_steps.append({specs[i], int(i)});
    QList<std::shared_ptr<BaseRouteConnection>> created;
    qsizetype deleted = 0;
    // Announces the first `old_deleted` of the old connections as deleted and those in `made` as
    // created. Success and undo share it with different arguments.
    const auto announce = [&](qsizetype old_deleted, const QList<std::shared_ptr<BaseRouteConnection>>& made) {
        for (qsizetype i = 0; i < old_deleted; ++i)
            object_deleted(project_, std::shared_ptr<BaseObject>(old[i]));
        for (const std::shared_ptr<BaseRouteConnection>& connection : made)
            object_created(project_, std::shared_ptr<BaseObject>(connection));
    };
    try {
        // The new connections are made before an old one is deleted, so a failure while adding
        // leaves the old ones intact, and undoing needs only to remove what was added.
        append_connections(route, new_steps, created);
        remove(old, deleted);
    } catch (...) {
        // Back to the connections as they were, in their order: the deleted ones come back as
        // new connections.
        try {
            qsizetype undone = 0;
            // `created` holds just the connections that were really made, also when
            // append_connections threw partway.
            remove(created, undone);
            QList<std::shared_ptr<BaseRouteConnection>> restored;
            // Deletes run from the front, so the first `deleted` steps are the missing ones. If
            // the third of five deletes fails, `deleted` is 2, and steps 0 and 1 come back with
            // their old order numbers, in rows behind the remaining three.
            append_connections(route, old_steps.mid(0, deleted), restored);
            // The connections made and removed again in between are not mentioned, as listeners
            // never heard of them.
            save_then([&] { announce(deleted, restored); });
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
        }
        // The caller gets the error that stopped the change; one from undoing it was only logged.
        throw;
    }
    save_then([&] { announce(old.size(), created); });
}

bool route_connections_are(const BaseRoute& route, const QList<std::shared_ptr<BaseCaptureSpecification>>& specs)
{
    // The store lists the steps in an order of its own: they are read by their numbers.
    const QList<std::shared_ptr<BaseRouteConnection>> stored = route.route_connections_list();
    if (stored.size() != specs.size())
        return false;
    // One slot for each order number, filled in whatever sequence the store lists the connections:
    // the numbers 2, 0, 1 fill slots 2, 0 and 1.
    std::vector<const BaseCaptureSpecification*> by_order(std::size_t(stored.size()), nullptr);
    for (const std::shared_ptr<BaseRouteConnection>& connection : stored) {
        const std::optional<int> order = connection->order_index();
        // A missing number, one out of range or one used twice means that the order is not exactly
        // 0 to n - 1. The answer is then no, and set_route_connections numbers the route anew.
        if (!order || *order < 0 || *order >= stored.size() || by_order[std::size_t(*order)])
            return false;
        by_order[std::size_t(*order)] = connection->capture_specification().get();
    }
    // Compared by address, so a capture specification that merely has the same name or settings
    // does not match.
    for (qsizetype i = 0; i < specs.size(); ++i)
        if (by_order[std::size_t(i)] != specs[i].get())
            return false;
    return true;
}

// One control serves the whole program, so its open project, held saves and kept names are shared
// by everyone who calls this.
ProjectControl& project_control()
{
    return SingleInstance<ProjectControl>::get();
}

}  // namespace tervalis
