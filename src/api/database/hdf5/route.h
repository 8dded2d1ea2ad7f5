#pragma once

// A route of a unit (a group under the unit's "ROUTES") and its connections to capture
// specifications of the unit (attribute-only datasets under the route's "CONNECTIONS").

#include "api/database/base/route.h"
#include "api/database/hdf5/h5object.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace tervalis::hdf5 {

class RouteConnection final : public BaseRouteConnection, public H5Object {
public:
    // Keeps the route, the capture specification and the dataset; reads nothing.
    RouteConnection(std::shared_ptr<Route> route, std::shared_ptr<CaptureSpec> spec, h5::Dataset h5_object);

    int pellix_id() const override;
    std::shared_ptr<BaseRoute> parent() const override;
    // The capture specification given at creation or found at loading, also once it has been deleted.
    std::shared_ptr<BaseCaptureSpecification> capture_specification() const override;
    // None when the attribute is missing.
    std::optional<int> order_index() const override;
    // None removes the attribute; a value is written type-keeping into an existing attribute
    // (h5::ValueError when it does not fit, the old value stays) and creates a signed 64-bit one
    // otherwise.
    void set_order_index(std::optional<int> order_index) override;

    Project* project() const override;
    const std::shared_ptr<Route>& route() const { return route_; }

private:
    std::shared_ptr<Route> route_;
    std::shared_ptr<CaptureSpec> capture_specification_;
};

class Route final : public DescribedObject<BaseRoute> {
public:
    // Keeps the unit and the group; reads nothing. Only the project makes routes.
    Route(std::shared_ptr<Unit> unit, h5::Group h5_object);

    int pellix_id() const override;
    std::shared_ptr<BaseUnit> parent() const override;
    QDateTime last_change_datetime() const override;
    void set_last_change_datetime(const QDateTime& value) override;
    // In the order of loading, then of creation; not sorted by order index.
    QList<std::shared_ptr<BaseRouteConnection>> route_connections_list() const override;

    Project* project() const override;
    const std::shared_ptr<Unit>& unit() const { return unit_; }
    // The connections as store objects, a new list.
    QList<std::shared_ptr<RouteConnection>> route_connections() const { return route_connections_; }

private:
    std::shared_ptr<Unit> unit_;
    QList<std::shared_ptr<RouteConnection>> route_connections_;
    // What creating a connection searched last, so that creating many stays linear: the
    // identifiers taken (empty until needed) with every one below `free_id_` taken, and the
    // member number below which every name is taken. A deletion drops both.
    std::vector<bool> taken_ids_;
    int free_id_ = 1;
    int free_member_ = 0;

    friend class Project;
};

}  // namespace tervalis::hdf5
