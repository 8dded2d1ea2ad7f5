// Going back to the last save: the file drops what was written since and the tree follows it.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/database.h"
#include "api/database/hdf5/diagram.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/route.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"
#include "utils/log.h"

#include <QCoreApplication>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace tervalis::hdf5 {

namespace detail {
// Carries one revert from step to step: note() fills `names` before the file goes back,
// rebind_children() moves each name into its object's reopening record, and `runs` gathers what
// the caller gets back.
struct Rebinding {
    // Each object's member name in its container, taken while the file's handles are open.
    std::unordered_map<const H5Object*, std::string> names;
    // One entry for each container that lost objects, appended as the walk goes down, so a
    // parent's own run comes before the runs of its children's containers.
    QList<UnsavedChildren> runs;

    // Borrowed from the project's made_since_save_. It must be set before the first note(), which
    // looks each object up in it, and the set must stay unchanged until the last
    // rebind_children().
    const std::unordered_set<const H5Object*>* made = nullptr;
    // An object's member name in its container.
    std::function<std::string(const H5Object&)> name_of;

    template <class T>
    void note(const QList<std::shared_ptr<T>>& objects)
    {
        // The key is the object's address, which stays valid because the tree's lists go on owning
        // the object during the whole revert.
        for (const std::shared_ptr<T>& object : objects)
            if (!made->contains(object.get()))
                names.emplace(object.get(), name_of(*object));
    }
};

// Cuts the path after its last slash: "/A/B/3" gives "3". A path without a slash, or one ending in
// it such as "/", gives an empty string, which callers take as "no name".
static std::string member_name(const h5::Object& handle)
{
    const std::string path = handle.path();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}
}  // namespace detail

// Closes the object's handle but leaves a note of parent, container and member name by which it
// can be opened again. An object that is deleted, has already let go, is closed, has no name or is
// of a kind not listed below keeps its state.
void Project::let_go_handle(const BaseObject& object)
{
    const auto* stored = dynamic_cast<const H5Object*>(&object);
    if (!stored || stored->deleted_ || stored->reopening_)
        return;
    // The written return type makes every alternative of the variant come back as a reference to
    // the common base; without it the visitor's results would differ in type or be copies.
    const h5::Object& handle =
        std::visit([](const auto& held) -> const h5::Object& { return held; }, stored->handle_);
    if (!handle.is_open())
        return;
    // Gives null both for a missing parent and for one that is not a stored object; the check
    // after the chain handles the two alike.
    const auto stored_parent = [](const auto& parent) { return dynamic_cast<const H5Object*>(parent.get()); };
    const H5Object* parent = nullptr;
    const char* container = nullptr;
    if (dynamic_cast<const Database*>(&object)) {
        container = layout::DATABASES;
    } else if (const auto* unit = dynamic_cast<const Unit*>(&object)) {
        parent = stored_parent(unit->parent());
        container = layout::UNITS;
    } else if (const auto* point = dynamic_cast<const Point*>(&object)) {
        parent = stored_parent(point->parent());
        container = layout::POINTS;
    } else if (const auto* spec = dynamic_cast<const CaptureSpec*>(&object)) {
        parent = stored_parent(spec->parent());
        container = layout::SPECS;
    } else if (const auto* diagram = dynamic_cast<const Diagram*>(&object)) {
        parent = stored_parent(diagram->parent());
        container = layout::DIAGRAMS;
    } else if (const auto* field = dynamic_cast<const Field*>(&object)) {
        parent = stored_parent(field->parent());
        container = layout::FIELDS;
    } else if (const auto* route = dynamic_cast<const Route*>(&object)) {
        parent = stored_parent(route->parent());
        container = layout::ROUTES;
    } else if (const auto* connection = dynamic_cast<const RouteConnection*>(&object)) {
        parent = stored_parent(connection->parent());
        container = layout::CONNECTIONS;
    }
    // Only a database may go without a parent, as it is the top of the tree. Comparing the
    // pointers is enough here, because `container` was set from that same constant.
    if (!container || (!parent && container != layout::DATABASES))
        return;
    // The name comes from the handle's path, so it has to be read before the handle closes below.
    std::string name = detail::member_name(handle);
    if (name.empty())
        return;
    // The record is in place before the handle is closed, so at no moment does the object lack
    // both a handle and the means to open one.
    stored->reopening_ = H5Object::Reopening{parent, container, std::move(name)};
    std::visit([](auto& held) { held.close(); }, stored->handle_);
}


// Those made since the save have no name to note: they are dropped.
void Project::note_names(detail::Rebinding& rebinding) const
{
    // One that let go of its handle keeps the name it will open again.
    rebinding.name_of = [](const H5Object& object) {
        if (object.reopening_)
            return object.reopening_->name;
        return detail::member_name(object.h5_object());
    };
    rebinding.note(databases_);
    for (const std::shared_ptr<Database>& database : databases_) {
        rebinding.note(database->units_);
        // std::as_const keeps the loop from calling the list's non-const begin(), which would
        // detach a shared QList and copy it.
        for (const std::shared_ptr<Unit>& unit : std::as_const(database->units_)) {
            rebinding.note(unit->points_);
            rebinding.note(unit->diagrams_);
            rebinding.note(unit->routes_);
            for (const std::shared_ptr<Point>& point : std::as_const(unit->points_)) {
                rebinding.note(point->capture_specifications_);
                rebinding.note(point->spec_links_);
            }
            for (const std::shared_ptr<Diagram>& diagram : std::as_const(unit->diagrams_))
                rebinding.note(diagram->fields_);
            for (const std::shared_ptr<Route>& route : std::as_const(unit->routes_))
                rebinding.note(route->route_connections_);
        }
    }
}

// Splits `children` by whether they were made since the save. With [a, b, c] and b new, it returns
// [a, c] and appends the run {parent, [b]}. The tree's own list is not touched: b stays in it
// until drop_unsaved() takes it out.
template <class Child>
QList<std::shared_ptr<Child>> Project::rebind_children(const std::shared_ptr<BaseObject>& parent,
                                                       const char* container,
                                                       const QList<std::shared_ptr<Child>>& children,
                                                       detail::Rebinding& rebinding)
{
    QList<std::shared_ptr<Child>> kept;
    kept.reserve(children.size());
    UnsavedChildren gone{parent, {}};
    // Null for databases, whose parent is null; their reopening record then has the same form as
    // the one let_go_handle() makes.
    const auto* holder = dynamic_cast<const H5Object*>(parent.get());
    for (const std::shared_ptr<Child>& child : children) {
        if (made_since_save_.contains(child.get())) {
            gone.children.append(child);
            continue;
        }
        // at() throws for an object that note_names() did not meet. The name is moved out of the
        // map below, so each object may pass here only once per revert.
        std::string& name = rebinding.names.at(child.get());
        if (name.empty())
            throw StoreError(
                QCoreApplication::translate("Storage", "An object of the project has no name in its file"));
        // Opened again when it is next used.
        child->reopening_ = H5Object::Reopening{holder, container, std::move(name)};
        kept.append(child);
    }
    // A container that lost nothing leaves no run, so the runs handed back are never empty.
    if (!gone.children.isEmpty())
        rebinding.runs.append(std::move(gone));
    return kept;
}

// Goes down only into the units that were kept. What lies under a dropped unit gets no run of its
// own, since it leaves with that unit.
void Project::rebind(const std::shared_ptr<Database>& database, detail::Rebinding& rebinding)
{
    database->unit_numbers_.forget();
    for (const std::shared_ptr<Unit>& unit : rebind_children(database, layout::UNITS, database->units_, rebinding))
        rebind(unit, rebinding);
}

void Project::rebind(const std::shared_ptr<Unit>& unit, detail::Rebinding& rebinding)
{
    // The remembered numbers may count children made since the save, so they are worked out anew
    // at the next creation.
    unit->point_numbers_.forget();
    unit->diagram_numbers_.forget();
    unit->route_numbers_.forget();
    // The unit's three lists are split before any grandchild is looked at, and only the kept
    // children are followed further down.
    const QList<std::shared_ptr<Point>> points = rebind_children(unit, layout::POINTS, unit->points_, rebinding);
    const QList<std::shared_ptr<Diagram>> diagrams =
        rebind_children(unit, layout::DIAGRAMS, unit->diagrams_, rebinding);
    const QList<std::shared_ptr<Route>> routes = rebind_children(unit, layout::ROUTES, unit->routes_, rebinding);
    for (const std::shared_ptr<Point>& point : points) {
        point->spec_numbers_.forget();
        rebind_children(point, layout::SPECS, point->capture_specifications_, rebinding);
        rebind_children(point, layout::SPEC_LINKS, point->spec_links_, rebinding);
    }
    for (const std::shared_ptr<Diagram>& diagram : diagrams)
        rebind_children(diagram, layout::FIELDS, diagram->fields_, rebinding);
    for (const std::shared_ptr<Route>& route : routes) {
        // An empty taken_ids_ makes create_route_connection() gather the identifiers again and
        // restart its search at 1; the member number starts over at 0.
        route->taken_ids_.clear();
        route->free_member_ = 0;
        rebind_children(route, layout::CONNECTIONS, route->route_connections_, rebinding);
    }
}

// Passes false for the deleted flag: the objects are let go because the tree closes, and a route
// released this way is not marked deleted.
void Project::release_tree()
{
    for (const std::shared_ptr<Database>& database : std::as_const(databases_))
        release(*database, false);
    databases_.clear();
}

// Works in three steps: note the names, take the file back, then bind the kept objects to their
// members again. The result holds the objects made since the save, grouped by parent and still in
// the tree's lists; drop_unsaved() removes one such group.
QList<UnsavedChildren> Project::revert_to_saved()
{
    // A deleted object has left the tree, so after going back the file would hold members that no
    // object stands for. The refusal comes before anything is changed.
    if (deleted_since_save_ > 0)
        throw StoreError(QCoreApplication::translate(
            "Storage", "The project cannot go back to its last save: objects were deleted since"));
    detail::Rebinding rebinding;
    rebinding.made = &made_since_save_;
    note_names(rebinding);
    try {
        h5_file().revert();
    } catch (...) {
        // Closed as last saved when it could not go on.
        if (!h5_file_.is_open())
            release_tree();
        // While the file is still open the tree is left as it was, and only the error goes on to
        // the caller.
        throw;
    }
    try {
        const QList<std::shared_ptr<Database>> kept = rebind_children(nullptr, layout::DATABASES, databases_, rebinding);
        for (const std::shared_ptr<Database>& database : kept)
            rebind(database, rebinding);
    } catch (...) {
        // The tree no longer agrees with the file: nothing more is written to it.
        release_tree();
        // A failure to abandon the file is only logged, so that the caller gets the error that
        // broke the rebinding and not this later one.
        try {
            h5_file_.abandon();
        } catch (const std::exception& e) {
            log::exception(e);
        }
        throw;
    }
    // Comes after the walk, which still asks made_since_save_ which objects are new.
    forget_changes();
    // The addresses were gathered from sets that the revert may have changed or removed; the next
    // set_named_addresses() reads them from the file again.
    set_named_addresses_.reset();
    set_names_unknown_ = false;
    // The runs are a member of a local object, which a plain return would copy; the move has to be
    // written out.
    return std::move(rebinding.runs);
}

// Takes the objects of one run out of their parent's list, releases or marks them, and drops the
// numbers the parent remembered. A run without children does nothing.
void Project::drop_unsaved(const UnsavedChildren& run)
{
    // The wanted type follows from the list's element type. An object of another type throws, and
    // the ones before it have by then left the list. The run holds the objects too, so they
    // outlive their removal.
    const auto drop = [&](auto& list, auto release_one) {
        using Child = typename std::remove_reference_t<decltype(list)>::value_type::element_type;
        for (const std::shared_ptr<BaseObject>& object : run.children) {
            const auto child = std::dynamic_pointer_cast<Child>(object);
            if (!child)
                throw StoreError(
                    QCoreApplication::translate("Storage", "The objects to drop are not children of one kind"));
            detail::remove_from(list, child.get());
            release_one(*child);
        }
    };
    const auto released = [this](auto& child) { release(child, true); };
    // Fields and connections have no child lists to empty here, so marking them is enough.
    const auto marked = [](H5Object& child) { child.mark_deleted(); };
    // A unit or a point has several child lists, and the first object tells which one the run
    // belongs to; drop() then holds the others to the same kind.
    const std::shared_ptr<BaseObject> first = run.children.isEmpty() ? nullptr : run.children.first();
    if (!first)
        return;
    // A null parent stands for a run of databases, as revert_to_saved() passes none for them.
    if (!run.parent) {
        drop(databases_, released);
    } else if (const auto database = std::dynamic_pointer_cast<Database>(run.parent)) {
        drop(database->units_, released);
        database->unit_numbers_.forget();
    } else if (const auto unit = std::dynamic_pointer_cast<Unit>(run.parent)) {
        if (std::dynamic_pointer_cast<Point>(first))
            drop(unit->points_, released);
        else if (std::dynamic_pointer_cast<Diagram>(first))
            drop(unit->diagrams_, released);
        else
            drop(unit->routes_, released);
        unit->point_numbers_.forget();
        unit->diagram_numbers_.forget();
        unit->route_numbers_.forget();
    } else if (const auto point = std::dynamic_pointer_cast<Point>(run.parent)) {
        if (std::dynamic_pointer_cast<CaptureSpec>(first))
            drop(point->capture_specifications_, released);
        else
            drop(point->spec_links_, released);
        point->spec_numbers_.forget();
    } else if (const auto diagram = std::dynamic_pointer_cast<Diagram>(run.parent)) {
        drop(diagram->fields_, marked);
    } else if (const auto route = std::dynamic_pointer_cast<Route>(run.parent)) {
        drop(route->route_connections_, marked);
        // Needed again although rebind() did it already: a connection created between the two
        // calls would have gathered the identifiers while the dropped ones were still listed.
        route->taken_ids_.clear();
        route->free_member_ = 0;
    } else {
        throw StoreError(QCoreApplication::translate("Storage", "The objects to drop have a parent of no known kind"));
    }
}

}  // namespace tervalis::hdf5
