#pragma once

// The diagrams tree: the project, its databases, units, diagrams and the fields that place points
// on them. A field's row shows the name of its point.

#include "models/unititemstree.h"

namespace tervalis {

struct DiagramLevels {
    using Item = BaseDiagram;
    using Entry = BaseField;
    static QList<std::shared_ptr<BaseDiagram>> items(const BaseUnit& unit) { return unit.diagrams_list(); }
    static QList<std::shared_ptr<BaseField>> entries(const BaseDiagram& diagram) { return diagram.fields_list(); }
    static QString entry_name(const BaseField& field) { return field.point()->name(); }
    static constexpr const char* item_icon = "icon:image.svg";
    static constexpr const char* entry_icon = "icon:location_on.svg";
};

class DiagramsTreeModel : public UnitItemsTreeModel<DiagramLevels> {
    Q_OBJECT

public:
    explicit DiagramsTreeModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr)
        : UnitItemsTreeModel(std::move(project), parent)
    {
    }
};

}  // namespace tervalis
