/*
 * Fills in the shared unit-items dock for diagrams: its texts, the test for a diagram, the node a
 * tab opens on, the list's proxy and the project controller's calls to create and delete. The base
 * class keeps the list, the commands and the error handling, and calls back through these
 * functions.
 */
#include "docks/diagrams.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "models/diagramstree.h"
#include "tabs/nodes/database/diagram.h"

#include <QCoreApplication>

namespace tervalis {

// kind() is static, so it can run here, before the base class is constructed.
DiagramsDock::DiagramsDock(QWidget* parent) : UnitItemsDock(kind(), parent) {}

void DiagramsDock::set_model(DiagramsTreeModel* model)
{
    UnitItemsDock::set_model(model);
}

UnitItemsKind DiagramsDock::kind()
{
    return {
        .title = tr("Diagrams"),
        .edit_text = tr("Edit"),
        .delete_text = tr("Delete"),
        .create_text = tr("Create"),
        .edit_entry = tr("Edit Diagram"),
        .delete_entry = tr("Delete Diagram"),
        .create_entry = tr("Create Diagram"),
        .deletion_title = tr("Diagram deletion"),
        .deletion_text = tr("Delete diagram"),
        .creation_error = tr("Creation error"),
        .deletion_error = tr("Deletion error"),
        .log_name = QCoreApplication::translate("Logging", "Diagrams dock"),
        .node_kind = NodeKind::DIAGRAM,
        .is_item = [](const BaseObject& object) { return dynamic_cast<const BaseDiagram*>(&object) != nullptr; },
        .make_node =
            [](const std::shared_ptr<BaseObject>& object) -> std::shared_ptr<BaseNode> {
            // The cast gives null for an object that is not a diagram, so is_item has to hold
            // first, as the dock's handlers check.
            return std::make_shared<DiagramNode>(std::dynamic_pointer_cast<BaseDiagram>(object));
        },
        .create = [](const std::shared_ptr<BaseUnit>& unit) { project_control().create_diagram(unit); },
        .remove =
            [](const std::shared_ptr<BaseObject>& object) {
                project_control().delete_diagram(std::dynamic_pointer_cast<BaseDiagram>(object));
            },
        .make_list_proxy = []() -> QSortFilterProxyModel* { return new diagrams::ModelFilterProxy; },
    };
}

}  // namespace tervalis
