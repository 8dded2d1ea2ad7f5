#pragma once

// Tick list of measuring points over the project tree (the diagram editor's choice of the points
// that have a field). Shows the tree down to the points; a point row has a check box, ticked while
// its object is in the shared list. The model changes only that list, never the project.

#include "api/database/base/forward.h"
#include "models/objectlist.h"

#include <QSortFilterProxyModel>

#include <memory>

namespace tervalis {

class PointsCheckboxProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using List = ObjectList<BaseObject>;

    // `enabled_points` is shared with the owner, who may change it too.
    PointsCheckboxProxyModel(std::shared_ptr<List> enabled_points, QObject* parent);

    const std::shared_ptr<List>& enabled_points() const { return enabled_points_; }

    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    // Under Qt::CheckStateRole every row reads Checked while its object is listed, else Unchecked.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Check state only: 0 unticks (the first occurrence; false when the object is not listed), any
    // other value appends the object. Emits the object's signal and no dataChanged.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Toggles the row, then announces its check state as changed.
    void switch_check_state(const QModelIndex& index);

signals:
    void disable_point_signal(std::shared_ptr<tervalis::BaseObject> object);
    void enable_point_signal(std::shared_ptr<tervalis::BaseObject> object);

private:
    std::shared_ptr<List> enabled_points_;
};

}  // namespace tervalis
