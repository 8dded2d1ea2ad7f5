/*
 * Walks an index down a chain of proxies to the structure tree beneath it and reads there whether
 * the row stands for the project or for an object. The tree_item overload for any model joins the
 * two steps: tree_source first, then the overload for the tree itself.
 */
#include "models/treeproxy.h"

#include "api/database/base/base.h"
#include "models/structuretree.h"

#include <QAbstractProxyModel>

namespace tervalis {

const void* TreeItem::identity(const StructureTreeModel& tree) const
{
    if (is_project)
        return tree.project().get();
    return object.get();
}

TreeSource tree_source(const QAbstractItemModel* model, const QModelIndex& index)
{
    QModelIndex current = index;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model)) {
        // Mapped before `model` moves on, since mapToSource takes an index of the proxy itself.
        current = current.isValid() ? proxy->mapToSource(current) : QModelIndex();
        model = proxy->sourceModel();
    }
    return {qobject_cast<const StructureTreeModel*>(model), current};
}

TreeItem tree_item(const StructureTreeModel* tree, const QModelIndex& source_index)
{
    if (!tree || !source_index.isValid())
        return {};
    if (tree->is_project_index(source_index))
        return {true, nullptr};
    return {false, tree->item_object(source_index)};
}

TreeItem tree_item(const QAbstractItemModel* model, const QModelIndex& index)
{
    const TreeSource source = tree_source(model, index);
    return tree_item(source.tree, source.index);
}

}  // namespace tervalis
