/*
 * Stands for one unit, the level at which points, routes and diagrams meet: their nodes all build
 * a UnitNode as parent. Caption and identity come from the unit object held by the base.
 */
#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

class UnitNode final : public StructureNode<BaseUnit> {
public:
    explicit UnitNode(std::shared_ptr<BaseUnit> unit);

    const std::shared_ptr<BaseUnit>& unit() const { return held(); }

    NodeKind kind() const override { return NodeKind::UNIT; }
    // A new DatabaseNode on the object's parent.
    std::shared_ptr<BaseNode> parent() const override;

protected:
    std::optional<QString> universal_icon() const override
    {
        return QStringLiteral("icon:precision_manufacturing.svg");
    }
};

}  // namespace tervalis
