/*
 * Moves the route into the base and climbs one level to the unit when the parent is asked for.
 */
#include "tabs/nodes/database/route.h"

#include "tabs/nodes/database/unit.h"

namespace tervalis {

RouteNode::RouteNode(std::shared_ptr<BaseRoute> route) : StructureNode(std::move(route)) {}

std::shared_ptr<BaseNode> RouteNode::parent() const
{
    return std::make_shared<UnitNode>(route()->parent());
}

}  // namespace tervalis
