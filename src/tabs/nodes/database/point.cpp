/*
 * Hands the point to the base, which shares its ownership, and builds the unit node above on
 * demand.
 */
#include "tabs/nodes/database/point.h"

#include "tabs/nodes/database/unit.h"

namespace tervalis {

PointNode::PointNode(std::shared_ptr<BasePoint> point) : StructureNode(std::move(point)) {}

std::shared_ptr<BaseNode> PointNode::parent() const
{
    return std::make_shared<UnitNode>(point()->parent());
}

}  // namespace tervalis
