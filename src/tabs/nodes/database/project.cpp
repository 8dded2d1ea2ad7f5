/*
 * Supplies the non-template caption overload, which StructureNode's name() prefers to the template
 * when the object is a project.
 */
#include "tabs/nodes/database/project.h"

#include "api/database/base/project.h"

#include <QFileInfo>

namespace tervalis {

// For example, "/data/plant.db" gives "plant.db".
QString structure_caption(const BaseProject& project)
{
    return QFileInfo(project.file_path()).fileName();
}

ProjectNode::ProjectNode(std::shared_ptr<BaseProject> project) : StructureNode(std::move(project)) {}

}  // namespace tervalis
