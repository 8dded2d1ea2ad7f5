/*
 * Supplies the word that SavedSetNode puts before the colon in the caption, translated on each
 * call; project, number and set index pass straight to the base.
 */
#include "tabs/nodes/dynamic.h"

#include <QCoreApplication>

namespace tervalis {

DynamicNode::DynamicNode(std::shared_ptr<BaseProject> project, int name_number, std::optional<int> set_index)
    : SavedSetNode(std::move(project), name_number, set_index)
{
}

QString DynamicNode::caption_word() const
{
    return QCoreApplication::translate("DynamicNode", "Dynamic");
}

}  // namespace tervalis
