#pragma once

// The routes tree: the project, its databases, units, routes and route connections. A route
// connection's row shows the name of its capture specification.

#include "models/unititemstree.h"

namespace tervalis {

struct RouteLevels {
    using Item = BaseRoute;
    using Entry = BaseRouteConnection;
    static QList<std::shared_ptr<BaseRoute>> items(const BaseUnit& unit) { return unit.routes_list(); }
    static QList<std::shared_ptr<BaseRouteConnection>> entries(const BaseRoute& route)
    {
        return route.route_connections_list();
    }
    static QString entry_name(const BaseRouteConnection& connection)
    {
        return connection.capture_specification()->name();
    }
    static constexpr const char* item_icon = "icon:route.svg";
    static constexpr const char* entry_icon = "icon:step.svg";
};

class RoutesTreeModel : public UnitItemsTreeModel<RouteLevels> {
    Q_OBJECT

public:
    explicit RoutesTreeModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr)
        : UnitItemsTreeModel(std::move(project), parent)
    {
    }
};

}  // namespace tervalis
