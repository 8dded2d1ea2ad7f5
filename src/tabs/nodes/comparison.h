/*
 * Specialises SavedSetNode for comparisons by fixing the kind and caption word; without a set
 * index, the node refers to no set yet.
 */
#pragma once

#include "tabs/nodes/savedset.h"

namespace tervalis {

// The subject of a comparison tab.
class ComparisonNode final : public SavedSetNode {
public:
    explicit ComparisonNode(std::shared_ptr<BaseProject> project, int name_number = 1,
                            std::optional<int> set_index = std::nullopt);

    NodeKind kind() const override { return NodeKind::COMPARISON; }

protected:
    QString caption_word() const override;
};

}  // namespace tervalis
