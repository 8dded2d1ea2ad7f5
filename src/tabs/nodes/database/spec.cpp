/*
 * Joins a capture specification to the tree: its parent is a point node, one level deeper than a
 * unit's children.
 */
#include "tabs/nodes/database/spec.h"

#include "tabs/nodes/database/point.h"

namespace tervalis {

SpecNode::SpecNode(std::shared_ptr<BaseCaptureSpecification> spec) : StructureNode(std::move(spec)) {}

std::shared_ptr<BaseNode> SpecNode::parent() const
{
    return std::make_shared<PointNode>(spec()->parent());
}

}  // namespace tervalis
