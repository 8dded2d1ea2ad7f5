/*
 * Stands for one diagram in the tree, with StructureNode supplying the caption and the comparison
 * by object address. Going up leads to a unit node, built on request and not stored.
 */
#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

class DiagramNode final : public StructureNode<BaseDiagram> {
public:
    explicit DiagramNode(std::shared_ptr<BaseDiagram> diagram);

    const std::shared_ptr<BaseDiagram>& diagram() const { return held(); }

    NodeKind kind() const override { return NodeKind::DIAGRAM; }
    // A new UnitNode on the object's parent.
    std::shared_ptr<BaseNode> parent() const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:route.svg"); }
};

}  // namespace tervalis
