#pragma once

#include "tabs/nodes/savedset.h"

namespace tervalis {

// The subject of a trend (dynamic) tab.
class DynamicNode final : public SavedSetNode {
public:
    explicit DynamicNode(std::shared_ptr<BaseProject> project, int name_number = 1,
                         std::optional<int> set_index = std::nullopt);

    NodeKind kind() const override { return NodeKind::DYNAMIC; }

protected:
    QString caption_word() const override;
};

}  // namespace tervalis
