// Routes of a unit and their connections: creation, deletion and loading.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/loading.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/route.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"
#include "utils/log.h"

#include <QCoreApplication>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using h5::Type;

// Writes the route's group first and enters the object in the tree only once that has succeeded,
// so a failure on the way leaves the unit's list as it was.
std::shared_ptr<BaseRoute> Project::create_route(const std::shared_ptr<BaseUnit>& unit, const RouteOptions& options)
{
    const auto parent = own<Unit>(unit, QT_TRANSLATE_NOOP("Storage", "unit"));
    const char* counter = "route_index_counter";
    detail::ChildNumbers& numbers = parent->route_numbers_;
    // Worked out from two sources, the counter attribute on the unit and the largest identifier
    // among its routes.
    const detail::Identifier id = detail::next_identifier(
        parent->h5_object(), counter, numbers.largest([&] { return detail::pellix_ids(parent->routes_); }),
        QT_TRANSLATE_NOOP("Storage", "route"));
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id.value},
        {"last_change_datetime", Type::TEXT, creation_datetime_text(store_now())},
        {"name", Type::TEXT, detail::text(options.name)},
        {"description", Type::TEXT, options.description},
    };
    // Comes before the group is created, so values that do not pass leave no half-made route
    // behind.
    detail::check_attributes(attributes);
    h5::Group routes = parent->h5_group().open_group(layout::ROUTES);
    // The counter is advanced in the callback handed to the creation, which makes it part of
    // creating the member and not a separate step after it. The new group gets its empty container
    // for connections at once, as load_route() and create_route_connection() open it without
    // asking.
    h5::Group group =
        detail::create_member_group(routes, numbers, attributes, {layout::CONNECTIONS},
                                    [&](h5::Group&) { detail::advance_counter(parent->h5_object(), counter, id); });
    auto route = std::make_shared<Route>(parent, std::move(group));
    parent->routes_.append(route);
    // Tells a later revert that the saved file does not have this route. Without it the revert
    // would keep the object and bind it to a member that is gone.
    made_since_save_.insert(route.get());
    numbers.created(id.value);
    return route;
}

// With `recursive` each connection is unlinked on its own first. Without it they are not unlinked
// singly, and release() marks those still listed as deleted together with the route.
void Project::delete_route(const std::shared_ptr<BaseRoute>& route, bool recursive)
{
    const auto stored = own<Route>(route, QT_TRANSLATE_NOOP("Storage", "route"));
    // route_connections() returns a separate list, which the loop needs: delete_route_connection()
    // removes from the route's own list while it runs.
    if (recursive)
        for (const std::shared_ptr<RouteConnection>& connection : stored->route_connections())
            delete_route_connection(connection, true);
    // The file comes first: if unlinking throws, the route is still in the tree. `stored` keeps
    // the object alive once the unit's list has dropped it.
    unlink(*stored);
    detail::remove_from(stored->unit_->routes_, stored.get());
    stored->unit_->route_numbers_.forget();
    release(*stored, true);
}

// Takes the lowest free identifier and, separately, a free member number. Both searches resume
// where the last creation on this route stopped. Tree and search state change only after the
// dataset has been written.
std::shared_ptr<BaseRouteConnection> Project::create_route_connection(
    const std::shared_ptr<BaseRoute>& route, const std::shared_ptr<BaseCaptureSpecification>& capt_spec,
    std::optional<int> order_index)
{
    const auto parent = own<Route>(route, QT_TRANSLATE_NOOP("Storage", "route"));
    const auto spec = own<CaptureSpec>(capt_spec, QT_TRANSLATE_NOOP("Storage", "capture specification"));
    // Loading keeps the same rule: load_route() leaves out a connection whose capture
    // specification is not in the route's unit.
    if (spec->point()->unit().get() != parent->unit().get())
        throw StoreError(
            QCoreApplication::translate("Storage", "A route connects only capture specifications of its own unit"));
    std::vector<bool>& taken = parent->taken_ids_;
    // An empty vector means "not gathered", not "nothing taken". Once filled it has a slot for
    // each number from 0 to one past the maximum, and stored identifiers outside 1 to the maximum
    // are ignored because the search cannot hand them out.
    if (taken.empty()) {
        taken.assign(std::size_t(layout::max_pellix_id) + 2, false);
        for (const int id : detail::pellix_ids(parent->route_connections_))
            if (id > 0 && id <= layout::max_pellix_id)
                taken[std::size_t(id)] = true;
        parent->free_id_ = 1;
    }
    // With 1, 2 and 4 taken this stops at 3; after that creation the next call passes 3 and 4 and
    // stops at 5. When all are taken it stops one past the maximum, which the check below turns
    // into an error.
    while (parent->free_id_ <= layout::max_pellix_id && taken[std::size_t(parent->free_id_)])
        ++parent->free_id_;
    const int id = parent->free_id_;
    if (id > layout::max_pellix_id)
        throw StoreError(QCoreApplication::translate(
                             "Storage", "No identifier is left for a new route connection: all up to %1 are taken")
                             .arg(layout::max_pellix_id));
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id},
        {"spec_id", Type::REFERENCE, spec->h5_object().reference()},
    };
    // The type chosen here lasts: set_order_index() keeps the type of an attribute that already
    // exists.
    if (order_index)
        attributes.push_back({"order_index", Type::UINT16, *order_index});
    detail::check_attributes(attributes);
    h5::Group connections = parent->h5_group().open_group(layout::CONNECTIONS);
    const int member = detail::free_member_number(connections, parent->free_member_);
    auto connection = std::make_shared<RouteConnection>(
        parent, spec, detail::create_member_dataset(connections, QString::number(member), attributes));
    parent->route_connections_.append(connection);
    made_since_save_.insert(connection.get());
    // Marked only now, so an identifier whose dataset could not be created stays free for the next
    // try.
    taken[std::size_t(id)] = true;
    parent->free_member_ = member + 1;
    return connection;
}

// The flag has no name because it has no effect: a connection has nothing below it to delete.
void Project::delete_route_connection(const std::shared_ptr<BaseRouteConnection>& route_connection, bool)
{
    const auto stored = own<RouteConnection>(route_connection, QT_TRANSLATE_NOOP("Storage", "route connection"));
    unlink(*stored);
    const std::shared_ptr<Route>& route = stored->route();
    detail::remove_from(route->route_connections_, stored.get());
    // The deletion may free an identifier and a member number below the point the searches have
    // reached. With 1 to 3 taken and 2 deleted, the next connection gets 2 again only because the
    // search starts over.
    route->taken_ids_.clear();
    route->free_member_ = 0;
    stored->mark_deleted();
}

// Each route is in the unit's list before its connections are read, and the same `references`
// serves all routes of the unit.
void Project::load_routes(const std::shared_ptr<Unit>& unit, detail::UnitReferences& references)
{
    const h5::Group routes = unit->h5_group().open_group(layout::ROUTES);
    routes.for_each_member([&](const char* name) {
        auto route = std::make_shared<Route>(unit, routes.open_group(name));
        unit->routes_.append(route);
        load_route(route, references);
    });
}

// A connection whose reference does not lead to a capture specification of its unit (a deleted
// one above all) is left out of the tree and logged, and stays in the file as it is.
void Project::load_route(const std::shared_ptr<Route>& route, detail::UnitReferences& references)
{
    const h5::Group connections = route->h5_group().open_group(layout::CONNECTIONS);
    connections.for_each_member([&](const char* name) {
        h5::Dataset member = connections.open_dataset(name);
        const std::shared_ptr<CaptureSpec> spec = references.referenced_spec(h5_file(), member, "spec_id");
        if (!spec) {
            log::warning(QCoreApplication::translate("Logging",
                                                     "Route connection \"%1\" skipped: the capture specification "
                                                     "it designates is not in its unit")
                             .arg(QString::fromStdString(member.path())));
            // Ends only the visit of this member; the remaining connections are still read.
            return;
        }
        route->route_connections_.append(std::make_shared<RouteConnection>(route, spec, std::move(member)));
    });
}

// Clearing the list matters beyond tidiness: a route owns its connections and each connection owns
// its route, so without it the shared pointers would keep both alive for good.
void Project::release(Route& route, bool deleted)
{
    // Has to run before the list is cleared, since afterwards the connections can no longer be
    // reached from the route.
    if (deleted)
        for (const std::shared_ptr<RouteConnection>& connection : std::as_const(route.route_connections_))
            connection->mark_deleted();
    route.route_connections_.clear();
    route.taken_ids_.clear();
    route.free_member_ = 0;
    if (deleted)
        route.mark_deleted();
}

}  // namespace tervalis::hdf5
