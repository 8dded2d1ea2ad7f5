/*
 * Stands for one capture specification, the lowest link of the chain that leads up through point,
 * unit and database to the project. Each step up builds a new node from the held object's parent.
 */
#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

class SpecNode final : public StructureNode<BaseCaptureSpecification> {
public:
    explicit SpecNode(std::shared_ptr<BaseCaptureSpecification> spec);

    const std::shared_ptr<BaseCaptureSpecification>& spec() const { return held(); }

    NodeKind kind() const override { return NodeKind::SPEC; }
    // A new PointNode on the object's parent.
    std::shared_ptr<BaseNode> parent() const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:article.svg"); }
};

}  // namespace tervalis
