#pragma once

// The Routes dock: the routes of the unit chosen in its tool bar.

#include "api/database/base/forward.h"
#include "docks/unititems.h"
#include "models/childrenfilter.h"

namespace tervalis {

class RoutesTreeModel;

namespace routes {

// The list's proxy: hides the rows under each route.
class ModelFilterProxy : public ChildrenFilterProxy<BaseRoute> {
public:
    using ChildrenFilterProxy::ChildrenFilterProxy;
};

}  // namespace routes

class RoutesDock : public UnitItemsDock {
    Q_OBJECT

public:
    explicit RoutesDock(QWidget* parent = nullptr);

    void set_model(RoutesTreeModel* model);

private:
    static UnitItemsKind kind();
};

}  // namespace tervalis
