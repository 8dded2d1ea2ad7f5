#pragma once

// The project tree for choosing a capture specification: every row shown, only capture
// specifications selectable.

#include "api/database/base/forward.h"

#include <QSortFilterProxyModel>

#include <memory>

namespace tervalis {

class SpecsProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The capture specification of the row; nullptr for an invalid index or another kind of row.
    std::shared_ptr<BaseCaptureSpecification> spec_by_index(const QModelIndex& index) const;

private:
    std::shared_ptr<BaseObject> object_of(const QModelIndex& index) const;
};

}  // namespace tervalis
