#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

// The top of every structure chain; never the node of a tab.
class ProjectNode final : public StructureNode<BaseProject> {
public:
    explicit ProjectNode(std::shared_ptr<BaseProject> project);

    const std::shared_ptr<BaseProject>& project() const { return held(); }

    NodeKind kind() const override { return NodeKind::PROJECT; }

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:draft.svg"); }
};

}  // namespace tervalis
