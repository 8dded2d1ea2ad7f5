#pragma once

#include "docks/placeholder.h"

namespace tervalis {

// Built by nothing; one empty tree.
class AnalyticsDock : public PlaceholderDock {
    Q_OBJECT

public:
    explicit AnalyticsDock(QWidget* parent = nullptr);
};

}  // namespace tervalis
