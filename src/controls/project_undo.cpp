// Edits kept only as a whole (in_one_save_or_none), and going back to the last save when they are
// not.

#include "controls/project.h"

#include "controls/rowchange.h"

#include "api/database/base/base.h"
#include "models/project.h"
#include "models/routestree.h"
#include "models/diagramstree.h"
#include "models/setstable.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <utility>

namespace tervalis {
namespace {

// How many receivers' announcements of an undo go in one of its steps, and how many objects let go
// of what they hold open in the file.
constexpr qsizetype told_a_step = 256;
constexpr qsizetype let_go_a_step = 512;

QString cause_text(const std::exception_ptr& cause)
{
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return ProjectControl::tr("unknown failure");
}

void log_failure(const std::exception_ptr& failure, const QString& what)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        log::exception(e, what);
    } catch (...) {
    }
}

// The order in which objects dropped together are announced: what refers to an object before it,
// children before their parents.
int announcement_rank(const BaseObject& object)
{
    if (dynamic_cast<const BaseRouteConnection*>(&object) || dynamic_cast<const BaseField*>(&object) ||
        dynamic_cast<const BaseSpecLink*>(&object))
        return 0;
    if (dynamic_cast<const BaseCaptureSpecification*>(&object))
        return 1;
    if (dynamic_cast<const BasePoint*>(&object))
        return 2;
    if (dynamic_cast<const BaseDiagram*>(&object) || dynamic_cast<const BaseRoute*>(&object))
        return 3;
    if (dynamic_cast<const BaseUnit*>(&object))
        return 4;
    return 5;
}

// The object and everything below it.
void add_with_everything_below(const std::shared_ptr<BaseObject>& object, QList<std::shared_ptr<BaseObject>>& out)
{
    out.append(object);
    if (const auto database = std::dynamic_pointer_cast<BaseDatabase>(object)) {
        for (const auto& unit : database->units_list())
            add_with_everything_below(unit, out);
    } else if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(object)) {
        for (const auto& point : unit->points_list())
            add_with_everything_below(point, out);
        for (const auto& diagram : unit->diagrams_list())
            add_with_everything_below(diagram, out);
        for (const auto& route : unit->routes_list())
            add_with_everything_below(route, out);
    } else if (const auto point = std::dynamic_pointer_cast<BasePoint>(object)) {
        for (const auto& spec : point->capture_specifications_list())
            out.append(spec);
    } else if (const auto diagram = std::dynamic_pointer_cast<BaseDiagram>(object)) {
        for (const auto& field : diagram->fields_list())
            out.append(field);
    } else if (const auto route = std::dynamic_pointer_cast<BaseRoute>(object)) {
        for (const auto& connection : route->route_connections_list())
            out.append(connection);
    }
}

// The project object a record concerns: the object itself, or the parent of a measurement or a
// marker; nullptr for a set.
std::shared_ptr<BaseObject> concerned(const ChangedObject& object)
{
    if (const auto* structure = std::get_if<std::shared_ptr<BaseObject>>(&object))
        return *structure;
    if (const auto* data = std::get_if<DataLink>(&object))
        return data->parent_object;
    if (const auto* marker = std::get_if<MarkerLink>(&object))
        return marker->parent_object;
    return nullptr;
}

}  // namespace

NotSavedError::NotSavedError(std::exception_ptr cause) : Error(cause_text(cause)), cause_(std::move(cause)) {}

void ProjectControl::note_announced(Announced::Kind kind, const ChangedObject& object, const ObjectEventPtr& event)
{
    if (announced_)
        announced_->append({kind, object, event});
}

bool ProjectControl::in_one_save_or_none(const std::function<bool()>& act)
{
    ImmediateSteps undo;
    return in_one_save_or_none(act, undo);
}

bool ProjectControl::in_one_save_or_none(const std::function<bool()>& act, StepRunner& undo)
{
    open_project();
    if (saves_held_ || announced_)
        throw Error(ProjectControl::tr("An edit kept only as a whole cannot run inside another"));
    try {
        save_changes();
    } catch (...) {
        throw NotSavedError(std::current_exception());
    }
    announced_.emplace();
    hold_saves();
    bool keep = false;
    std::exception_ptr failure;
    try {
        keep = act();
    } catch (...) {
        failure = std::current_exception();
        // Once memory failed to hold a change, whatever else stopped the edit: the bound's reason
        // passes on, and the save is told as failed once.
        if (!save_failed_) {
            try {
                check_unsaved_memory();
            } catch (...) {
                log_failure(failure, QCoreApplication::translate("Logging", "ProjectControl"));
                failure = std::current_exception();
            }
        }
    }
    // A kept edit is saved below, whether a save is due or not.
    release_saves();
    const QList<Announced> announced = std::move(*announced_);
    announced_.reset();
    std::exception_ptr save_failure;
    if (keep) {
        try {
            save_changes();
            return true;
        } catch (...) {
            save_failure = std::current_exception();
        }
    }
    const std::exception_ptr passed_on = failure ? failure : save_failure;
    try {
        undo_unsaved(announced, undo);
    } catch (...) {
        if (passed_on)
            log_failure(passed_on, QCoreApplication::translate("Logging", "ProjectControl"));
        throw;
    }
    if (failure)
        std::rethrow_exception(failure);
    if (save_failure)
        throw NotSavedError(save_failure);
    return false;
}

void ProjectControl::undo_unsaved(const QList<Announced>& announced, StepRunner& runner)
{
    BaseProject& project = open_project();
    // What the tree holds open in the file is let go of first, a part at a time: each object opens
    // it again at its next use. Going back to the save is left with the file's own closing and
    // opening, in one step; then the receivers are told, a part at a time.
    QList<std::shared_ptr<BaseObject>> held;
    for (const std::shared_ptr<BaseDatabase>& database : project.databases_list())
        add_with_everything_below(database, held);
    const qsizetype let_go_parts = (held.size() + let_go_a_step - 1) / let_go_a_step;
    // What went is part of what is held now.
    const qsizetype told_parts = (held.size() + told_a_step - 1) / told_a_step;
    const QList<Announced> taken_back(announced.crbegin(), announced.crend());
    const qsizetype taken_back_parts = (taken_back.size() + told_a_step - 1) / told_a_step;
    QList<std::pair<int, std::shared_ptr<BaseObject>>> ranked;
    QSet<const BaseObject*> gone;
    qsizetype gone_parts = 0;
    runner.take_back(let_go_parts + 1 + told_parts + taken_back_parts, [&](qsizetype step) {
        if (step < let_go_parts) {
            for (const std::shared_ptr<BaseObject>& object : held.mid(step * let_go_a_step, let_go_a_step))
                project.let_go_handle(*object);
            return;
        }
        if (step == let_go_parts) {
            held.clear();
            go_back_to_save(announced, ranked, gone);
            gone_parts = (ranked.size() + told_a_step - 1) / told_a_step;
            return;
        }
        const qsizetype part = step - let_go_parts - 1;
        if (part < gone_parts) {
            for (const auto& [rank, object] : ranked.mid(part * told_a_step, told_a_step))
                object_deleted(project_, object);
        } else if (part >= told_parts) {
            for (const Announced& entry : taken_back.mid((part - told_parts) * told_a_step, told_a_step))
                tell_taken_back(entry, gone);
        }
    });
}

void ProjectControl::go_back_to_save(const QList<Announced>& announced,
                                     QList<std::pair<int, std::shared_ptr<BaseObject>>>& ranked,
                                     QSet<const BaseObject*>& gone_set)
{
    BaseProject& project = open_project();
    QList<UnsavedChildren> runs;
    try {
        runs = project.revert_to_saved();
    } catch (const std::exception& e) {
        if (project.is_open())
            throw;
        // What is left of it is its file as last saved, or as the edit's save left it where that may
        // stand.
        const bool either = project.failed_save_may_stand();
        log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
        project_.reset();
        generate_models();
        emit project_changed_signal(nullptr);
        throw NotUndoneError((either ? tr("The project could not go back to its last save and was closed; it opens "
                                          "either as it was last saved or with the whole of the edit whose save "
                                          "failed")
                                     : tr("The project could not go back to its last save and was closed; it opens as "
                                          "it was last saved")) +
                                 QLatin1Char('\n') + QString::fromUtf8(e.what()),
                             either);
    }
    forget_names();
    // The project is its file's last save again: nothing is left to save.
    const bool failed_before = std::exchange(save_failed_, false);

    // The trees lose the rows of what goes, a run of siblings at a time.
    QList<std::shared_ptr<BaseObject>> gone;
    for (const UnsavedChildren& run : std::as_const(runs)) {
        for (const std::shared_ptr<BaseObject>& child : run.children)
            add_with_everything_below(child, gone);
        const BaseObject& first = *run.children.first();
        QList<StructureTreeModel*> models;
        if (dynamic_cast<const BaseDatabase*>(&first) || dynamic_cast<const BaseUnit*>(&first))
            models = structure_models();
        else if (dynamic_cast<const BasePoint*>(&first) || dynamic_cast<const BaseCaptureSpecification*>(&first))
            models = {project_model_};
        else if (dynamic_cast<const BaseDiagram*>(&first) || dynamic_cast<const BaseField*>(&first))
            models = {diagrams_model_};
        else if (dynamic_cast<const BaseRoute*>(&first) || dynamic_cast<const BaseRouteConnection*>(&first))
            models = {routes_model_};
        detail::RowChange change(false);
        QList<StructureTreeModel*> reset;
        for (StructureTreeModel* model : models) {
            std::optional<int> low;
            std::optional<int> high;
            for (const std::shared_ptr<BaseObject>& child : run.children) {
                const std::optional<int> row = model->item_row(*child);
                if (!row) {
                    high.reset();
                    break;
                }
                low = std::min(low.value_or(*row), *row);
                high = std::max(high.value_or(*row), *row);
            }
            if (!high || *high - *low + 1 != run.children.size()) {
                reset.append(model);
                continue;
            }
            const std::optional<QModelIndex> parent =
                run.parent ? model->item_index(*run.parent) : model->item_index(project);
            change.add(model, *parent, *low, *high);
        }
        change.open();
        project.drop_unsaved(run);
        change.close();
        for (StructureTreeModel* model : reset)
            model->reset();
    }
    for (const std::shared_ptr<BaseObject>& object : std::as_const(gone))
        gone_set.insert(object.get());

    // What stays shows what the file holds again.
    QList<std::shared_ptr<BaseObject>> touched;
    QSet<const BaseObject*> touched_set;
    bool sets = false;
    for (const Announced& entry : announced) {
        sets = sets || std::holds_alternative<SetLink>(entry.object);
        const std::shared_ptr<BaseObject> object = concerned(entry.object);
        if (object && !gone_set.contains(object.get()) && !touched_set.contains(object.get())) {
            touched_set.insert(object.get());
            touched.append(object);
        }
    }
    for (const std::shared_ptr<BaseObject>& object : std::as_const(touched)) {
        refresh_name(*object);
        for (std::shared_ptr<BaseObject> shown = object; shown;) {
            if (const std::optional<QModelIndex> index = project_model_->item_index(*shown))
                project_model_->refresh(*index, Qt::DecorationRole);
            if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(shown))
                shown = spec->parent();
            else if (const auto point = std::dynamic_pointer_cast<BasePoint>(shown))
                shown = point->parent();
            else if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(shown))
                shown = unit->parent();
            else
                shown = nullptr;
        }
    }
    if (sets)
        sets_model_->update_indices();
    if (failed_before)
        emit save_failure_over_signal(project_);

    // The receivers are told, in the end state: what went, from the innermost out, then what the
    // edit announced, taken back from the last.
    ranked.reserve(gone.size());
    for (std::shared_ptr<BaseObject>& object : gone)
        ranked.append({announcement_rank(*object), std::move(object)});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void ProjectControl::tell_taken_back(const Announced& entry, const QSet<const BaseObject*>& gone)
{
    const std::shared_ptr<BaseObject> object = concerned(entry.object);
    if (object && gone.contains(object.get()))
        return;
    const bool structure = std::holds_alternative<std::shared_ptr<BaseObject>>(entry.object);
    switch (entry.kind) {
    case Announced::Kind::CREATED:
        if (!structure)
            object_deleted(project_, entry.object);
        break;
    case Announced::Kind::CHANGED:
        object_changed(project_, entry.object);
        break;
    case Announced::Kind::DELETED:
        if (!structure)
            object_created(project_, entry.object);
        break;
    case Announced::Kind::EVENT:
        // Without what the undone re-rating read: the receivers read the measurements again.
        if (const auto rerated = std::dynamic_pointer_cast<const AlertSettingsChangedEvent>(entry.event))
            emit object_event_signal(project_, object,
                                     std::make_shared<AlertSettingsChangedEvent>(
                                         std::dynamic_pointer_cast<BaseCaptureSpecification>(rerated->db_object),
                                         rerated->reliability_settings_changed, rerated->alert_changed));
        else
            object_changed(project_, object);
        break;
    }
}

}  // namespace tervalis
