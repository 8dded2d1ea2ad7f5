#pragma once

// Routes of a unit and their steps.

#include "api/database/base/changes.h"
#include "api/database/base/object.h"

#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace tervalis {

// One step of a route: a link to a capture specification of a point of the route's unit, with
// the step's position in the route.
class BaseRouteConnection : public BaseObject {
public:
    // Collector identifier, unique among the steps of the route (a freed number is used again).
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BaseRoute> parent() const = 0;
    virtual std::shared_ptr<BaseCaptureSpecification> capture_specification() const = 0;
    // Position in the route, 0 for the first step; nullopt for a step without a position.
    virtual std::optional<int> order_index() const = 0;
    // nullopt removes the position.
    virtual void set_order_index(std::optional<int> index) = 0;

    void apply(const RouteConnectionChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

// A route of a unit: the capture specifications the collector walks, as steps. The steps are
// listed in the store's order, which need not be the order of their order_index.
class BaseRoute : public BaseDescribedObject {
public:
    // Collector identifier, unique among the routes of the unit and never given twice in it.
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BaseUnit> parent() const = 0;
    // Kept to whole seconds.
    virtual QDateTime last_change_datetime() const = 0;
    virtual void set_last_change_datetime(const QDateTime& value) = 0;
    virtual QList<std::shared_ptr<BaseRouteConnection>> route_connections_list() const = 0;
    int route_connections_count() const;

    void apply(const RouteChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

}  // namespace tervalis
