/*
 * Wraps a database object as a tree node whose caption, identity and change matching come from
 * StructureNode. This class adds the kind, the icon and the step up to the project.
 */
#pragma once

#include "tabs/nodes/database/structure.h"

namespace tervalis {

class DatabaseNode final : public StructureNode<BaseDatabase> {
public:
    explicit DatabaseNode(std::shared_ptr<BaseDatabase> database);

    const std::shared_ptr<BaseDatabase>& database() const { return held(); }

    NodeKind kind() const override { return NodeKind::DATABASE; }
    // A new ProjectNode on the object's parent.
    std::shared_ptr<BaseNode> parent() const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:database.svg"); }
};

}  // namespace tervalis
