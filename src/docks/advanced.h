#pragma once

#include "docks/placeholder.h"

namespace tervalis {

// Built by nothing; one empty tree.
class AdvancedDock : public PlaceholderDock {
    Q_OBJECT

public:
    explicit AdvancedDock(QWidget* parent = nullptr);
};

}  // namespace tervalis
