#pragma once

// The common part of the comparison and trend nodes: an unsaved tab is told apart by its number,
// a saved one names its set by index.

#include "tabs/nodes/base.h"

namespace tervalis {

class BaseProject;

class SavedSetNode : public BaseNode {
public:
    const std::shared_ptr<BaseProject>& project() const { return project_; }
    int name_number() const { return name_number_; }
    const std::optional<int>& set_index() const { return set_index_; }
    // Set once, by the tab content's first save.
    void set_set_index(std::optional<int> index) { set_index_ = index; }

    // "<word>: <number>" while unsaved, else "<word>: <set name>". A set that cannot be read is
    // logged and gives "<word>: <set index>".
    std::optional<QString> name() const override;
    // A SetLink of the same project object with the node's set index.
    bool object_affected(const ChangedObject& node_object) const override;
    // The same project object and equal set indices (two unsaved nodes are equal); the numbers do
    // not count.
    bool compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const override;

protected:
    SavedSetNode(std::shared_ptr<BaseProject> project, int name_number, std::optional<int> set_index);

    // The translated caption word.
    virtual QString caption_word() const = 0;
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:monitoring.svg"); }

private:
    const std::shared_ptr<BaseProject> project_;
    const int name_number_;
    std::optional<int> set_index_;
};

}  // namespace tervalis
