/*
 * Stands for one measuring point object in the tree. The base holds the object and answers for
 * caption and identity; the step up to the unit is worked out on each call.
 */
#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

class PointNode final : public StructureNode<BasePoint> {
public:
    explicit PointNode(std::shared_ptr<BasePoint> point);

    const std::shared_ptr<BasePoint>& point() const { return held(); }

    NodeKind kind() const override { return NodeKind::POINT; }
    // A new UnitNode on the object's parent.
    std::shared_ptr<BaseNode> parent() const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:filter_center_focus.svg"); }
};

}  // namespace tervalis
