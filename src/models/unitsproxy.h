#pragma once

// A structure tree (routes or diagrams tree) cut below the units: the project, its databases and
// their units, of which only the units can be chosen.

#include <QSortFilterProxyModel>

namespace tervalis {

class UnitsProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    // Selectable and enabled for a unit; no flags for every other row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

}  // namespace tervalis
