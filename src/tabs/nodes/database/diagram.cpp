/*
 * Builds the node of a diagram and its step up the tree; parent() allocates a new unit node on
 * each call.
 */
#include "tabs/nodes/database/diagram.h"

#include "tabs/nodes/database/unit.h"

namespace tervalis {

DiagramNode::DiagramNode(std::shared_ptr<BaseDiagram> diagram) : StructureNode(std::move(diagram)) {}

std::shared_ptr<BaseNode> DiagramNode::parent() const
{
    return std::make_shared<UnitNode>(diagram()->parent());
}

}  // namespace tervalis
