/*
 * Supplies the diagram and field levels of a project tree on top of StructureTreeModel: what a
 * unit holds, what lies below and above those objects, and what their rows show. The hooks tell an
 * object's kind by dynamic_cast. lower_children and lower_owner describe the same links in
 * opposite directions, so a change to one level has to be made in both.
 */
#include "models/diagramstree.h"

#include "api/database/base/base.h"

#include <QIcon>

namespace tervalis {

DiagramsTreeModel::DiagramsTreeModel(std::shared_ptr<BaseProject> project, QObject* parent)
    : StructureTreeModel(std::move(project), parent)
{
}

QList<std::shared_ptr<BaseObject>> DiagramsTreeModel::unit_children(const BaseUnit& unit) const
{
    return as_objects(unit.diagrams_list());
}

// An empty list marks a field as a leaf, while nullopt means the object is neither a diagram nor a
// field.
std::optional<QList<std::shared_ptr<BaseObject>>> DiagramsTreeModel::lower_children(const BaseObject& object) const
{
    if (const auto* diagram = dynamic_cast<const BaseDiagram*>(&object))
        return as_objects(diagram->fields_list());
    if (dynamic_cast<const BaseField*>(&object))
        return QList<std::shared_ptr<BaseObject>>();
    return std::nullopt;
}

std::optional<std::shared_ptr<BaseObject>> DiagramsTreeModel::lower_owner(const BaseObject& object) const
{
    if (const auto* diagram = dynamic_cast<const BaseDiagram*>(&object))
        return std::shared_ptr<BaseObject>(diagram->parent());
    if (const auto* field = dynamic_cast<const BaseField*>(&object))
        return std::shared_ptr<BaseObject>(field->parent());
    return std::nullopt;
}

// A role or kind without an entry gives an invalid QVariant, which Qt views take as nothing to
// show.
QVariant DiagramsTreeModel::object_data(const BaseObject& object, int role) const
{
    const auto* diagram = dynamic_cast<const BaseDiagram*>(&object);
    const auto* field = dynamic_cast<const BaseField*>(&object);
    switch (role) {
    case Qt::DisplayRole:
        if (field)
            return field->point()->name();
        return object_name(object);
    case Qt::DecorationRole:
        if (dynamic_cast<const BaseDatabase*>(&object))
            return QIcon(QStringLiteral("icon:database.svg"));
        if (dynamic_cast<const BaseUnit*>(&object))
            return QIcon(QStringLiteral("icon:precision_manufacturing.svg"));
        if (diagram)
            return QIcon(QStringLiteral("icon:image.svg"));
        if (field)
            return QIcon(QStringLiteral("icon:location_on.svg"));
        return {};
    case Qt::ToolTipRole:
        if (diagram)
            return diagram->description();
        return {};
    default:
        return {};
    }
}

}  // namespace tervalis
