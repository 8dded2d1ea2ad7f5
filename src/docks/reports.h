#pragma once

#include "docks/placeholder.h"

namespace tervalis {

// Built by nothing; one empty tree.
class ReportsDock : public PlaceholderDock {
    Q_OBJECT

public:
    explicit ReportsDock(QWidget* parent = nullptr);
};

}  // namespace tervalis
