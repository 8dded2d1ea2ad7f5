/*
 * Names, matches and compares the nodes of tabs that show a set. The optional set index decides
 * the path: without it the caption uses the tab's number and no announcement matches; with it the
 * name is read from the project on each call, so a renamed set shows its new name.
 */
#include "tabs/nodes/savedset.h"

#include "api/database/base/project.h"
#include "utils/log.h"

#include <QCoreApplication>

namespace tervalis {

SavedSetNode::SavedSetNode(std::shared_ptr<BaseProject> project, int name_number, std::optional<int> set_index)
    : project_(std::move(project)), name_number_(name_number), set_index_(set_index)
{
}

std::optional<QString> SavedSetNode::name() const
{
    const QString prefix = caption_word() + QStringLiteral(": ");
    if (!set_index_)
        return prefix + QString::number(name_number_);
    try {
        return prefix + project_->get_set_name(*set_index_);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "The name of set %1 cannot be read").arg(*set_index_));
    }
    return prefix + QString::number(*set_index_);
}

bool SavedSetNode::object_affected(const ChangedObject& node_object) const
{
    const auto* link = std::get_if<SetLink>(&node_object);
    return link && link->project == project_ && set_index_ && link->index == *set_index_;
}

bool SavedSetNode::compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const
{
    // Both must have this node's own kind, so a DynamicNode never equals another kind of set node,
    // even with the same project and index.
    if (first_node.kind() != kind() || second_node.kind() != kind())
        return false;
    const auto& first = static_cast<const SavedSetNode&>(first_node);
    const auto& second = static_cast<const SavedSetNode&>(second_node);
    return first.project_ == second.project_ && first.set_index_ == second.set_index_;
}

}  // namespace tervalis
