#pragma once

// A proxy over a structure tree that hides the children of every row holding a `Kind`.

#include "models/treeproxy.h"

#include <QSortFilterProxyModel>

namespace tervalis {

template <class Kind>
class ChildrenFilterProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override
    {
        if (source_parent.isValid() && dynamic_cast<const Kind*>(tree_item(sourceModel(), source_parent).object.get()))
            return false;
        return QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
    }
};

}  // namespace tervalis
