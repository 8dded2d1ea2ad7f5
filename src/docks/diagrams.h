#pragma once

// The Diagrams dock: the diagrams of the unit chosen in its tool bar.

#include "api/database/base/forward.h"
#include "docks/unititems.h"
#include "models/childrenfilter.h"

namespace tervalis {

class DiagramsTreeModel;

namespace diagrams {

// The list's proxy: hides the rows under each diagram.
class ModelFilterProxy : public ChildrenFilterProxy<BaseDiagram> {
public:
    using ChildrenFilterProxy::ChildrenFilterProxy;
};

}  // namespace diagrams

class DiagramsDock : public UnitItemsDock {
    Q_OBJECT

public:
    explicit DiagramsDock(QWidget* parent = nullptr);

    void set_model(DiagramsTreeModel* model);

private:
    static UnitItemsKind kind();
};

}  // namespace tervalis
