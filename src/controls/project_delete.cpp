// Deleting structure objects at once (delete_structure): what the cascade of delete_spec,
// delete_point, delete_unit and delete_database would delete and announce is gathered first,
// then each object leaves the trees in one row removal and the file in one unlink of its group.

#include "controls/project.h"

#include "controls/rowchange.h"

#include "api/database/base/base.h"
#include "models/diagramstree.h"
#include "models/project.h"
#include "models/routestree.h"
#include "utils/log.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace tervalis {

namespace detail {

// One announcement of the cascade: a structure object, or the measurements of a capture
// specification (announced only when it holds any; their keys are read in a step of their own).
struct Told {
    std::shared_ptr<BaseObject> object;
    bool measurements = false;
    QStringList keys;
};

struct Doomed {
    // nullptr for an object that an earlier one of the same deletion takes with it.
    std::shared_ptr<BaseObject> object;
    // Outside the object, deleted one by one: the route connections that link its capture
    // specifications and the fields that place its points.
    QList<std::shared_ptr<BaseRouteConnection>> connections;
    QList<std::shared_ptr<BaseField>> fields;
    // In the cascade's order.
    QList<Told> told;
};

}  // namespace detail

namespace {

using detail::Doomed;
using detail::RowChange;
using detail::Told;

// What the cascade deletes of the objects, one after the other: each object leaves out what an
// earlier one takes. Reads nothing from the file.
class DeletionPlan {
public:
    // Where the keys of a capture specification's measurements go.
    struct Reading {
        qsizetype doomed;
        qsizetype told;
    };

    void add(const std::shared_ptr<BaseObject>& object)
    {
        doomed_.append(Doomed{});
        if (!gone_.insert(object.get()).second)
            return;
        doomed_.last().object = object;
        if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(object)) {
            add_spec_below(spec, true);
        } else if (const auto point = std::dynamic_pointer_cast<BasePoint>(object)) {
            add_point_below(point, true);
        } else if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(object)) {
            add_unit_below(unit);
        } else if (const auto database = std::dynamic_pointer_cast<BaseDatabase>(object)) {
            for (const std::shared_ptr<BaseUnit>& child : database->units_list()) {
                if (!gone_.insert(child.get()).second)
                    continue;
                add_unit_below(child);
                tell(child);
            }
        }
        tell(object);
    }

    const QList<Doomed>& doomed() const { return doomed_; }
    const QList<Reading>& readings() const { return readings_; }
    void read(const Reading& reading, const BaseProject& project)
    {
        Told& told = doomed_[reading.doomed].told[reading.told];
        told.keys = project.get_data_index_list(told.object);
    }

private:
    // The route connections and fields of a unit by the capture specification or point they
    // refer to, route by route and diagram by diagram, as the cascade walks them.
    struct UnitLinks {
        std::unordered_map<const BaseObject*, QList<std::shared_ptr<BaseRouteConnection>>> connections;
        std::unordered_map<const BaseObject*, QList<std::shared_ptr<BaseField>>> fields;
    };

    const UnitLinks& links_of(const BaseUnit& unit)
    {
        const auto found = links_.find(&unit);
        if (found != links_.end())
            return found->second;
        UnitLinks& links = links_[&unit];
        for (const std::shared_ptr<BaseRoute>& route : unit.routes_list())
            for (const std::shared_ptr<BaseRouteConnection>& connection : route->route_connections_list())
                links.connections[connection->capture_specification().get()].append(connection);
        for (const std::shared_ptr<BaseDiagram>& diagram : unit.diagrams_list())
            for (const std::shared_ptr<BaseField>& field : diagram->fields_list())
                links.fields[field->point().get()].append(field);
        return links;
    }

    void tell(const std::shared_ptr<BaseObject>& object) { doomed_.last().told.append(Told{object, false, {}}); }

    // Marks what refers to the object as gone and tells of it; what lies outside the deleted
    // object goes to `outside`, to be deleted one by one (nullptr: it goes with the object).
    template <class T>
    void tell_referring(const QList<std::shared_ptr<T>>* referring,
                        std::type_identity_t<QList<std::shared_ptr<T>>>* outside)
    {
        if (!referring)
            return;
        for (const std::shared_ptr<T>& object : *referring) {
            if (!gone_.insert(object.get()).second)
                continue;
            if (outside)
                outside->append(object);
            tell(object);
        }
    }

    template <class Map>
    static const typename Map::mapped_type* found_in(const Map& map, const BaseObject* key)
    {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : &found->second;
    }

    // What delete_spec announces before the capture specification: its measurements, then the
    // route connections that link it.
    void add_spec_below(const std::shared_ptr<BaseCaptureSpecification>& spec, bool outside)
    {
        readings_.append({doomed_.size() - 1, doomed_.last().told.size()});
        doomed_.last().told.append(Told{spec, true, {}});
        const UnitLinks& links = links_of(*spec->parent()->parent());
        tell_referring(found_in(links.connections, spec.get()), outside ? &doomed_.last().connections : nullptr);
    }

    // What delete_point announces before the point: each capture specification after what it
    // holds, then the fields that place the point.
    void add_point_below(const std::shared_ptr<BasePoint>& point, bool outside)
    {
        for (const std::shared_ptr<BaseCaptureSpecification>& spec : point->capture_specifications_list()) {
            if (!gone_.insert(spec.get()).second)
                continue;
            add_spec_below(spec, outside);
            tell(spec);
        }
        const UnitLinks& links = links_of(*point->parent());
        tell_referring(found_in(links.fields, point.get()), outside ? &doomed_.last().fields : nullptr);
    }

    // What delete_unit announces before the unit: each point after what it holds, each diagram
    // after its fields left, each route after its connections left.
    void add_unit_below(const std::shared_ptr<BaseUnit>& unit)
    {
        for (const std::shared_ptr<BasePoint>& point : unit->points_list()) {
            if (!gone_.insert(point.get()).second)
                continue;
            add_point_below(point, false);
            tell(point);
        }
        const auto tell_holders = [this](const auto& holders, const auto& members_of) {
            for (const auto& holder : holders) {
                const auto members = members_of(*holder);
                tell_referring(&members, nullptr);
                gone_.insert(holder.get());
                tell(holder);
            }
        };
        tell_holders(unit->diagrams_list(), [](const BaseDiagram& diagram) { return diagram.fields_list(); });
        tell_holders(unit->routes_list(), [](const BaseRoute& route) { return route.route_connections_list(); });
    }

    QList<Doomed> doomed_;
    QList<Reading> readings_;
    std::unordered_set<const BaseObject*> gone_;
    std::unordered_map<const BaseUnit*, UnitLinks> links_;
};

// Removes the objects from `model` in runs of neighbouring rows of one parent, the last run
// first, deleting each through `remove` inside the brackets of its run.
template <class T, class Remove>
void remove_in_runs(StructureTreeModel& model, const QList<std::shared_ptr<T>>& objects, Remove&& remove)
{
    QList<const BaseObject*> parents;
    std::unordered_map<const BaseObject*, std::vector<std::pair<int, const std::shared_ptr<T>*>>> rows;
    for (const std::shared_ptr<T>& object : objects) {
        const BaseObject* parent = object->parent().get();
        auto& of_parent = rows[parent];
        if (of_parent.empty())
            parents.append(parent);
        const std::optional<int> row = model.item_row(*object);
        if (!row)
            throw Error(ProjectControl::tr("The tree does not show the object"));
        of_parent.emplace_back(*row, &object);
    }
    for (const BaseObject* parent : std::as_const(parents)) {
        auto& of_parent = rows[parent];
        std::sort(of_parent.begin(), of_parent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const std::optional<QModelIndex> parent_index = model.item_index(*parent);
        if (!parent_index)
            throw Error(ProjectControl::tr("The tree does not show the object"));
        for (std::size_t first = 0; first < of_parent.size();) {
            std::size_t last = first;
            while (last + 1 < of_parent.size() && of_parent[last + 1].first == of_parent[last].first - 1)
                ++last;
            RowChange change(false);
            change.add(&model, *parent_index, of_parent[last].first, of_parent[first].first);
            change.open();
            // In the order of the rows, as the cascade would.
            for (std::size_t i = last + 1; i-- > first;)
                remove(*of_parent[i].second);
            change.close();
            first = last + 1;
        }
    }
}

// The index of the row holding the object's row in the tree.
std::optional<QModelIndex> parent_index(const StructureTreeModel& model, const BaseObject& object)
{
    if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(&object))
        return model.item_index(*spec->parent());
    if (const auto* point = dynamic_cast<const BasePoint*>(&object))
        return model.item_index(*point->parent());
    if (const auto* unit = dynamic_cast<const BaseUnit*>(&object))
        return model.item_index(*unit->parent());
    return model.item_index(*model.project());
}

}  // namespace

bool ProjectControl::delete_structure(const QList<std::shared_ptr<BaseObject>>& objects, StepRunner& runner,
                                      StructureDeletion* done)
{
    const BaseProject& project = open_project();
    StructureDeletion counted;
    StructureDeletion& outcome = done ? *done : counted;
    outcome = {};
    // Kind by kind from the bottom up, each in the order given: what holds an object comes later
    // and takes what is left.
    DeletionPlan plan;
    for (const auto& object : objects)
        if (std::dynamic_pointer_cast<BaseCaptureSpecification>(object))
            plan.add(object);
    for (const auto& object : objects)
        if (std::dynamic_pointer_cast<BasePoint>(object))
            plan.add(object);
    for (const auto& object : objects)
        if (std::dynamic_pointer_cast<BaseUnit>(object))
            plan.add(object);
    for (const auto& object : objects)
        if (std::dynamic_pointer_cast<BaseDatabase>(object))
            plan.add(object);
    const qsizetype readings = plan.readings().size();
    qsizetype ran = 0;
    in_one_save([&] {
        // Reading only, up to the last step: stopped there, nothing has changed. Nothing else
        // changes the project meanwhile: the runner lets no input through but to its own window.
        // The last step, which deletes, cannot be stopped.
        ran = runner.run(
            readings + 1,
            [&](qsizetype step) {
                if (step < readings) {
                    plan.read(plan.readings()[step], project);
                    return;
                }
                for (const Doomed& doomed : plan.doomed())
                    delete_doomed(doomed, outcome);
            },
            [] {}, readings);
    });
    return ran == readings + 1;
}

void ProjectControl::delete_doomed(const Doomed& doomed, StructureDeletion& done)
{
    if (!doomed.object) {
        ++done.deleted;
        return;
    }
    BaseProject& project = open_project();
    forget_names();
    // What went of what refers to the object, should the object itself not go.
    std::unordered_set<const BaseObject*> went;
    bool whole = false;
    // One by one, then all of them together.
    const auto announce = [&] {
        deleted_together_.emplace();
        std::exception_ptr error;
        try {
            for (const Told& told : doomed.told) {
                if (!whole && !went.contains(told.object.get()))
                    continue;
                if (!told.measurements)
                    object_deleted(project_, told.object);
                else if (!told.keys.isEmpty())
                    object_deleted(project_, DataLink{told.object, told.keys});
            }
        } catch (...) {
            error = std::current_exception();
        }
        QList<ChangedObject> together = std::move(*deleted_together_);
        deleted_together_.reset();
        if (!together.isEmpty())
            emit objects_deleted_signal(project_, std::move(together));
        if (error)
            std::rethrow_exception(error);
    };
    try {
        remove_in_runs(*routes_model_, doomed.connections, [&](const std::shared_ptr<BaseRouteConnection>& connection) {
            project.delete_route_connection(connection, false);
            went.insert(connection.get());
        });
        remove_in_runs(*diagrams_model_, doomed.fields, [&](const std::shared_ptr<BaseField>& field) {
            project.delete_field(field, false);
            went.insert(field.get());
        });
        const BaseObject& object = *doomed.object;
        const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(doomed.object);
        const auto point = std::dynamic_pointer_cast<BasePoint>(doomed.object);
        const auto unit = std::dynamic_pointer_cast<BaseUnit>(doomed.object);
        const auto database = std::dynamic_pointer_cast<BaseDatabase>(doomed.object);
        const QList<StructureTreeModel*> models =
            unit || database ? structure_models() : QList<StructureTreeModel*>{project_model_};
        RowChange change(false);
        for (StructureTreeModel* model : models) {
            const std::optional<int> row = model->item_row(object);
            const std::optional<QModelIndex> parent = parent_index(*model, object);
            if (!row || !parent)
                throw Error(ProjectControl::tr("The tree does not show the object"));
            change.add(model, *parent, *row);
        }
        change.open();
        if (spec)
            project.delete_capture_spec(spec, false);
        else if (point)
            project.delete_point(point, false);
        else if (unit)
            project.delete_unit(unit, false);
        else
            project.delete_database(database, false);
        change.close();
        whole = true;
    } catch (...) {
        done.partly = !went.empty();
        if (!went.empty()) {
            try {
                save_then(announce);
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        throw;
    }
    ++done.deleted;
    save_then(announce);
}

}  // namespace tervalis
