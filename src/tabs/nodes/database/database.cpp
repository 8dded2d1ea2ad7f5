/*
 * Links a database node to its project: parent builds a new ProjectNode from the database's own
 * parent.
 */
#include "tabs/nodes/database/database.h"

#include "tabs/nodes/database/project.h"

namespace tervalis {

DatabaseNode::DatabaseNode(std::shared_ptr<BaseDatabase> database) : StructureNode(std::move(database)) {}

std::shared_ptr<BaseNode> DatabaseNode::parent() const
{
    return std::make_shared<ProjectNode>(database()->parent());
}

}  // namespace tervalis
