/*
 * Gives routes and their connections typed access to the attributes of their HDF5 objects. Values
 * such as identifiers, dates and the order index go through the attribute's name, while parents,
 * capture specifications and the list of connections come from pointers held in memory. The
 * project is found by climbing from connection to route to unit.
 */
#include "api/database/hdf5/route.h"

#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"

namespace tervalis::hdf5 {

RouteConnection::RouteConnection(std::shared_ptr<Route> route, std::shared_ptr<CaptureSpec> spec,
                                 h5::Dataset h5_object)
    : H5Object(std::move(h5_object)), route_(std::move(route)), capture_specification_(std::move(spec))
{
}

int RouteConnection::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BaseRoute> RouteConnection::parent() const
{
    return route_;
}

std::shared_ptr<BaseCaptureSpecification> RouteConnection::capture_specification() const
{
    return capture_specification_;
}

std::optional<int> RouteConnection::order_index() const
{
    // A missing attribute is a normal state: create_route_connection() writes one only when it is
    // given an order index.
    if (!h5_object().has_attribute("order_index"))
        return std::nullopt;
    return int_value("order_index");
}

void RouteConnection::set_order_index(std::optional<int> order_index)
{
    h5::Object& object = h5_object();
    // Clearing an order index that is not there changes nothing, since the attribute is deleted
    // only after it has been found.
    if (order_index)
        set_value("order_index", *order_index);
    else if (object.has_attribute("order_index"))
        object.delete_attribute("order_index");
}

Project* RouteConnection::project() const
{
    return route_->project();
}

Route::Route(std::shared_ptr<Unit> unit, h5::Group h5_object)
    : DescribedObject(std::move(h5_object)), unit_(std::move(unit))
{
}

int Route::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BaseUnit> Route::parent() const
{
    return unit_;
}

QDateTime Route::last_change_datetime() const
{
    return datetime_value("last_change_datetime");
}

void Route::set_last_change_datetime(const QDateTime& value)
{
    set_datetime_value("last_change_datetime", value);
}

QList<std::shared_ptr<BaseRouteConnection>> Route::route_connections_list() const
{
    // Each pointer is converted to its base type into a new list, so callers may change the result
    // without touching the route.
    return QList<std::shared_ptr<BaseRouteConnection>>(route_connections_.begin(), route_connections_.end());
}

Project* Route::project() const
{
    return unit_->project();
}

}  // namespace tervalis::hdf5
