#pragma once

// The routes tree: the project, its databases, units, routes and route connections. A route
// connection's row shows the name of its capture specification.

#include "models/structuretree.h"

namespace tervalis {

class RoutesTreeModel : public StructureTreeModel {
    Q_OBJECT

public:
    explicit RoutesTreeModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr);

protected:
    QList<std::shared_ptr<BaseObject>> unit_children(const BaseUnit& unit) const override;
    std::optional<QList<std::shared_ptr<BaseObject>>> lower_children(const BaseObject& object) const override;
    std::optional<std::shared_ptr<BaseObject>> lower_owner(const BaseObject& object) const override;
    QVariant object_data(const BaseObject& object, int role) const override;
};

}  // namespace tervalis
