/*
 * Lets through rows whose parent is the root, the project or a database, so nothing below a unit
 * appears, and gives flags to unit rows alone.
 */
#include "models/unitsproxy.h"

#include "api/database/base/base.h"
#include "models/treeproxy.h"

namespace tervalis {

bool UnitsProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    return tree_parent_is<BaseDatabase>(sourceModel(), source_parent) &&
           QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
}

Qt::ItemFlags UnitsProxyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // tree_item starts from this proxy, so `index` is passed unmapped.
    if (std::dynamic_pointer_cast<BaseUnit>(tree_item(this, index).object))
        return QAbstractItemModel::flags(index) | Qt::ItemIsEnabled;
    return Qt::NoItemFlags;
}

}  // namespace tervalis
