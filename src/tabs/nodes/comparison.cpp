/*
 * Supplies the translated word for a comparison's caption and passes the project, number and set
 * index on to SavedSetNode.
 */
#include "tabs/nodes/comparison.h"

#include <QCoreApplication>

namespace tervalis {

ComparisonNode::ComparisonNode(std::shared_ptr<BaseProject> project, int name_number, std::optional<int> set_index)
    : SavedSetNode(std::move(project), name_number, set_index)
{
}

QString ComparisonNode::caption_word() const
{
    return QCoreApplication::translate("ComparisonNode", "Comparison");
}

}  // namespace tervalis
