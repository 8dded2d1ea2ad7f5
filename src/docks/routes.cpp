/*
 * Describes routes to the shared unit-items dock, which does the listing, the prompts and the
 * commands itself. Given here are the texts, the type test and the functions that build a route's
 * node and proxy or ask the project controller for a new route or a deletion.
 */
#include "docks/routes.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "models/routestree.h"
#include "tabs/nodes/database/route.h"

#include <QCoreApplication>

namespace tervalis {

RoutesDock::RoutesDock(QWidget* parent) : UnitItemsDock(kind(), parent) {}

void RoutesDock::set_model(RoutesTreeModel* model)
{
    UnitItemsDock::set_model(model);
}

UnitItemsKind RoutesDock::kind()
{
    // Designated initialisers have to follow the order in which UnitItemsKind declares its fields.
    return {
        .title = tr("Routes"),
        .edit_text = tr("Edit"),
        .delete_text = tr("Delete"),
        .create_text = tr("Create"),
        .edit_entry = tr("Edit route"),
        .delete_entry = tr("Delete route"),
        .create_entry = tr("Create route"),
        .deletion_title = tr("Route deletion"),
        .deletion_text = tr("Delete route"),
        .creation_error = tr("Creation error"),
        .deletion_error = tr("Deletion error"),
        .log_name = QCoreApplication::translate("Logging", "Routes dock"),
        .node_kind = NodeKind::ROUTE,
        .is_item = [](const BaseObject& object) { return dynamic_cast<const BaseRoute*>(&object) != nullptr; },
        .make_node =
            [](const std::shared_ptr<BaseObject>& object) -> std::shared_ptr<BaseNode> {
            return std::make_shared<RouteNode>(std::dynamic_pointer_cast<BaseRoute>(object));
        },
        .create = [](const std::shared_ptr<BaseUnit>& unit) { project_control().create_route(unit); },
        .remove =
            [](const std::shared_ptr<BaseObject>& object) {
                // The dock hands over a BaseObject; the cast gives null unless it is a route,
                // which is_item has settled for the dock's own handlers.
                project_control().delete_route(std::dynamic_pointer_cast<BaseRoute>(object));
            },
        .make_list_proxy = []() -> QSortFilterProxyModel* { return new routes::ModelFilterProxy; },
    };
}

}  // namespace tervalis
