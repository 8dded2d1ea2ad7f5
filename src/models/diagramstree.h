#pragma once

// The diagrams tree: the project, its databases, units, diagrams and the fields that place points
// on them. A field's row shows the name of its point.

#include "models/structuretree.h"

namespace tervalis {

class DiagramsTreeModel : public StructureTreeModel {
    Q_OBJECT

public:
    explicit DiagramsTreeModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr);

protected:
    QList<std::shared_ptr<BaseObject>> unit_children(const BaseUnit& unit) const override;
    std::optional<QList<std::shared_ptr<BaseObject>>> lower_children(const BaseObject& object) const override;
    std::optional<std::shared_ptr<BaseObject>> lower_owner(const BaseObject& object) const override;
    QVariant object_data(const BaseObject& object, int role) const override;
};

}  // namespace tervalis
