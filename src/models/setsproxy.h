#pragma once

// The sorting proxy of the sets table: filters nothing, sorts on the display values (the date
// column in time order). It keeps the enabled set kinds it is made with, one flag per kind.

#include <QList>
#include <QSortFilterProxyModel>

namespace tervalis {

class SetsTableProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit SetsTableProxyModel(QList<bool> enabled_types, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), enabled_types_(std::move(enabled_types))
    {
    }

    const QList<bool>& enabled_types() const { return enabled_types_; }

private:
    QList<bool> enabled_types_;
};

}  // namespace tervalis
