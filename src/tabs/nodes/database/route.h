/*
 * Stands for one route in the tree. The held object gives the caption and is what two nodes are
 * compared by, so separately built nodes on one route are equal.
 */
#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

class RouteNode final : public StructureNode<BaseRoute> {
public:
    explicit RouteNode(std::shared_ptr<BaseRoute> route);

    const std::shared_ptr<BaseRoute>& route() const { return held(); }

    NodeKind kind() const override { return NodeKind::ROUTE; }
    // A new UnitNode on the object's parent.
    std::shared_ptr<BaseNode> parent() const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:route.svg"); }
};

}  // namespace tervalis
