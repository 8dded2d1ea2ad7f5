#pragma once

// Tick tree of capture specifications over the project tree (the route editor's choice of a route's
// capture specifications). Shows the tree down to the capture specifications; point and capture
// specification rows have check boxes. A capture specification is ticked while it is in the shared
// list; a point reads Checked when all its capture specifications are (also when it has none),
// PartiallyChecked when some are. The model changes only that list, never the project.

#include "api/database/base/forward.h"
#include "models/objectlist.h"

#include <QSortFilterProxyModel>

#include <memory>

namespace tervalis {

class SpecsCheckboxProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using List = ObjectList<BaseCaptureSpecification>;

    // `enabled_specs` is shared with the owner, who may change it too.
    SpecsCheckboxProxyModel(std::shared_ptr<List> enabled_specs, QObject* parent);

    const std::shared_ptr<List>& enabled_specs() const { return enabled_specs_; }

    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Check state only. A capture specification row: 0 unticks (false when it is not listed), any
    // other value appends it; its signal, then dataChanged of its point's row. A point row (the
    // value is not read): with any of its capture specifications ticked, unticks each ticked one in
    // row order, else ticks each; per capture specification its signal, then its row's dataChanged.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Toggles a capture specification row (nothing for other rows), then announces its point's
    // check state as changed once more.
    void switch_check_state(const QModelIndex& index);

signals:
    void disable_spec_signal(std::shared_ptr<tervalis::BaseCaptureSpecification> spec);
    void enable_spec_signal(std::shared_ptr<tervalis::BaseCaptureSpecification> spec);

private:
    std::shared_ptr<BaseCaptureSpecification> spec_of(const QModelIndex& index) const;
    std::shared_ptr<BasePoint> point_of(const QModelIndex& index) const;
    Qt::CheckState point_state(const BasePoint& point) const;

    std::shared_ptr<List> enabled_specs_;
};

}  // namespace tervalis
