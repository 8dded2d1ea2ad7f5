#pragma once

#include "tabs/nodes/base.h"

namespace tervalis {

// A fixed node with a constant caption and identity; no tab is opened for it.
class WelcomeNode final : public BaseNode {
public:
    NodeKind kind() const override { return NodeKind::WELCOME; }

protected:
    std::optional<QString> universal_name() const override { return QStringLiteral("Начало работы"); }
    CompareValue comparison_value() const override { return QStringLiteral("welcome_tab"); }
};

}  // namespace tervalis
