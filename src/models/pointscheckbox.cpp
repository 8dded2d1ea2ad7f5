/*
 * Puts check boxes on a filtered project tree and keeps their state in a shared list instead of in
 * the rows. A click goes through switch_check_state, which reads the state with data, writes it
 * with setData and then tells the views. Since the list has another holder, a row's state is
 * looked up afresh on each read.
 */
#include "models/pointscheckbox.h"

#include "api/database/base/base.h"
#include "models/treeproxy.h"

namespace tervalis {

PointsCheckboxProxyModel::PointsCheckboxProxyModel(std::shared_ptr<List> enabled_points, QObject* parent)
    : QSortFilterProxyModel(parent), enabled_points_(std::move(enabled_points))
{
}

bool PointsCheckboxProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    return tree_parent_is<BaseDatabase, BaseUnit>(sourceModel(), source_parent) &&
           QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
}

QVariant PointsCheckboxProxyModel::data(const QModelIndex& index, int role) const
{
    if (!sourceModel())
        return {};
    if (role == Qt::CheckStateRole) {
        const TreeItem item = tree_item(this, index);
        return item.object && enabled_points_->contains(item.object.get()) ? Qt::Checked : Qt::Unchecked;
    }
    return QSortFilterProxyModel::data(index, role);
}

Qt::ItemFlags PointsCheckboxProxyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Takes the plain item flags of QAbstractItemModel, so the source model has no say in them.
    // Rows of other kinds get no flags and appear disabled.
    if (std::dynamic_pointer_cast<BasePoint>(tree_item(this, index).object))
        return QAbstractItemModel::flags(index) | Qt::ItemIsUserCheckable;
    return Qt::NoItemFlags;
}

bool PointsCheckboxProxyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!sourceModel() || !index.isValid() || role != Qt::CheckStateRole)
        return false;
    const std::shared_ptr<BaseObject> object = tree_item(this, index).object;
    if (!object)
        return false;
    // Qt::Unchecked is 0, so a value that does not convert to a number also unticks.
    if (value.toInt() == Qt::Unchecked) {
        if (!enabled_points_->remove_one(object.get()))
            return false;
        emit disable_point_signal(object);
    } else {
        // The list changes before the signal goes out, so a directly connected slot already sees
        // the new state.
        enabled_points_->append(object);
        emit enable_point_signal(object);
    }
    return true;
}

void PointsCheckboxProxyModel::switch_check_state(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const bool unchecked = data(index, Qt::CheckStateRole).toInt() == Qt::Unchecked;
    setData(index, unchecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    emit dataChanged(index, index, {Qt::CheckStateRole});
}

}  // namespace tervalis
