/*
 * Ties a unit to the database above it; the parent node is built from the unit's own parent link.
 */
#include "tabs/nodes/database/unit.h"

#include "tabs/nodes/database/database.h"

namespace tervalis {

UnitNode::UnitNode(std::shared_ptr<BaseUnit> unit) : StructureNode(std::move(unit)) {}

std::shared_ptr<BaseNode> UnitNode::parent() const
{
    return std::make_shared<DatabaseNode>(unit()->parent());
}

}  // namespace tervalis
