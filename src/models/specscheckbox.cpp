/*
 * Adds check boxes to the tree without storing state per row: a tick is membership in the shared
 * list, and a point's state is counted anew at each request. setData changes that list first, then
 * emits the enable or disable signal, then dataChanged, so a receiver finds the list already
 * updated. An edit of the list by its owner shows at the next data call.
 */
#include "models/specscheckbox.h"

#include "api/database/base/base.h"
#include "models/treeproxy.h"

namespace tervalis {

SpecsCheckboxProxyModel::SpecsCheckboxProxyModel(std::shared_ptr<List> enabled_specs, QObject* parent)
    : QSortFilterProxyModel(parent), enabled_specs_(std::move(enabled_specs))
{
}

std::shared_ptr<BaseCaptureSpecification> SpecsCheckboxProxyModel::spec_of(const QModelIndex& index) const
{
    return std::dynamic_pointer_cast<BaseCaptureSpecification>(tree_item(this, index).object);
}

std::shared_ptr<BasePoint> SpecsCheckboxProxyModel::point_of(const QModelIndex& index) const
{
    return std::dynamic_pointer_cast<BasePoint>(tree_item(this, index).object);
}

// Compares counts: 2 ticked of 3 gives PartiallyChecked, 3 of 3 Checked. Equality is tested first,
// so 0 of 0 gives Checked and not Unchecked.
Qt::CheckState SpecsCheckboxProxyModel::point_state(const BasePoint& point) const
{
    int ticked = 0;
    const QList<std::shared_ptr<BaseCaptureSpecification>> specs = point.capture_specifications_list();
    for (const std::shared_ptr<BaseCaptureSpecification>& spec : specs)
        ticked += enabled_specs_->contains(spec.get()) ? 1 : 0;
    if (ticked == specs.size())
        return Qt::Checked;
    return ticked > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
}

bool SpecsCheckboxProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    // The test looks at the parent: a capture specification is not among the accepted parent
    // kinds, so rows under it are left out while it is shown itself.
    return tree_parent_is<BaseDatabase, BaseUnit, BasePoint>(sourceModel(), source_parent) &&
           QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
}

QVariant SpecsCheckboxProxyModel::data(const QModelIndex& index, int role) const
{
    if (!sourceModel())
        return {};
    if (role == Qt::CheckStateRole) {
        const TreeItem item = tree_item(this, index);
        if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(item.object.get()))
            return enabled_specs_->contains(spec) ? Qt::Checked : Qt::Unchecked;
        if (const auto* point = dynamic_cast<const BasePoint*>(item.object.get()))
            return point_state(*point);
    }
    return QSortFilterProxyModel::data(index, role);
}

Qt::ItemFlags SpecsCheckboxProxyModel::flags(const QModelIndex& index) const
{
    const TreeItem item = tree_item(this, index);
    // Calls the QAbstractItemModel version, past the proxy's own, so the source model's flags play
    // no part for these rows.
    if (std::dynamic_pointer_cast<BasePoint>(item.object) || std::dynamic_pointer_cast<BaseCaptureSpecification>(item.object))
        return QAbstractItemModel::flags(index) | Qt::ItemIsUserCheckable;
    return QSortFilterProxyModel::flags(index);
}

bool SpecsCheckboxProxyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!sourceModel() || !index.isValid() || role != Qt::CheckStateRole)
        return false;
    if (const std::shared_ptr<BaseCaptureSpecification> spec = spec_of(index)) {
        if (value.toInt() == Qt::Unchecked) {
            if (!enabled_specs_->remove_one(spec.get()))
                return false;
            emit disable_spec_signal(spec);
        } else {
            enabled_specs_->append(spec);
            emit enable_spec_signal(spec);
        }
        const QModelIndex point_row = index.parent();
        emit dataChanged(point_row, point_row, {Qt::CheckStateRole});
        return true;
    }
    const std::shared_ptr<BasePoint> point = point_of(index);
    if (!point)
        return false;
    // Decided once before the loop, since the loop changes the state it is taken from. With 1 of 3
    // ticked only that one is unticked; with 0 of 3 all three are ticked.
    const bool untick = point_state(*point) != Qt::Unchecked;
    const int count = static_cast<int>(point->capture_specifications_list().size());
    for (int row = 0; row < count; ++row) {
        const QModelIndex child = this->index(row, 0, index);
        const std::shared_ptr<BaseCaptureSpecification> spec = spec_of(child);
        // Skips rows already in the wanted state, and rows that yield no capture specification,
        // such as an invalid child index when the proxy has fewer rows than the point's list.
        if (!spec || enabled_specs_->contains(spec.get()) != untick)
            continue;
        if (untick) {
            enabled_specs_->remove_one(spec.get());
            emit disable_spec_signal(spec);
        } else {
            enabled_specs_->append(spec);
            emit enable_spec_signal(spec);
        }
        emit dataChanged(child, child, {Qt::CheckStateRole});
    }
    return true;
}

void SpecsCheckboxProxyModel::switch_check_state(const QModelIndex& index)
{
    if (!index.isValid() || !spec_of(index))
        return;
    // A capture specification row reads either Checked or Unchecked, so one comparison is enough
    // to find the opposite.
    const bool unchecked = data(index, Qt::CheckStateRole).toInt() == Qt::Unchecked;
    setData(index, unchecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    const QModelIndex point_row = index.parent();
    emit dataChanged(point_row, point_row, {Qt::CheckStateRole});
}

}  // namespace tervalis
