/*
 * Supplies the levels below a unit to the structure tree: routes under their unit and route
 * connections under their route. The base model asks unit_children and lower_children for the rows
 * below a node and lower_owner for the way back up, so the two directions have to agree.
 * object_data then gives each row its text, icon and tooltip.
 */
#include "models/routestree.h"

#include "api/database/base/base.h"

#include <QIcon>

namespace tervalis {

RoutesTreeModel::RoutesTreeModel(std::shared_ptr<BaseProject> project, QObject* parent)
    : StructureTreeModel(std::move(project), parent)
{
}

QList<std::shared_ptr<BaseObject>> RoutesTreeModel::unit_children(const BaseUnit& unit) const
{
    return as_objects(unit.routes_list());
}

// The answer has three forms: the connections of a route, an empty list for a route connection,
// which is a leaf, and nullopt for a kind this tree has no level for.
std::optional<QList<std::shared_ptr<BaseObject>>> RoutesTreeModel::lower_children(const BaseObject& object) const
{
    if (const auto* route = dynamic_cast<const BaseRoute*>(&object))
        return as_objects(route->route_connections_list());
    if (dynamic_cast<const BaseRouteConnection*>(&object))
        return QList<std::shared_ptr<BaseObject>>();
    return std::nullopt;
}

// Must name the object whose list in lower_children holds this one: position looks the row up
// there, and another owner would leave the object without a row.
std::optional<std::shared_ptr<BaseObject>> RoutesTreeModel::lower_owner(const BaseObject& object) const
{
    if (const auto* route = dynamic_cast<const BaseRoute*>(&object))
        return std::shared_ptr<BaseObject>(route->parent());
    if (const auto* connection = dynamic_cast<const BaseRouteConnection*>(&object))
        return std::shared_ptr<BaseObject>(connection->parent());
    return std::nullopt;
}

QVariant RoutesTreeModel::object_data(const BaseObject& object, int role) const
{
    const auto* route = dynamic_cast<const BaseRoute*>(&object);
    const auto* connection = dynamic_cast<const BaseRouteConnection*>(&object);
    switch (role) {
    case Qt::DisplayRole:
        if (connection)
            return connection->capture_specification()->name();
        return object_name(object);
    case Qt::DecorationRole:
        if (dynamic_cast<const BaseDatabase*>(&object))
            return QIcon(QStringLiteral("icon:database.svg"));
        if (dynamic_cast<const BaseUnit*>(&object))
            return QIcon(QStringLiteral("icon:precision_manufacturing.svg"));
        if (route)
            return QIcon(QStringLiteral("icon:route.svg"));
        if (connection)
            return QIcon(QStringLiteral("icon:step.svg"));
        return {};
    case Qt::ToolTipRole:
        if (route)
            return route->description();
        return {};
    default:
        return {};
    }
}

}  // namespace tervalis
