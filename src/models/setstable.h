#pragma once

// The saved sets of the project as a table: type, name, and the date and time of the last change.
// Each reset reads every set's cells once and keeps them, so sorting and painting read nothing.
// Qt::UserRole gives a row's set index in every column; Qt::ToolTipRole the whole name in the name
// column.

#include "api/database/base/forward.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace tervalis {

class SetsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Columns { TYPE = 0, NAME = 1, DATETIME = 2 };

    explicit SetsTableModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr);

    const std::shared_ptr<BaseProject>& project() const { return project_; }
    const QList<int>& sets_index_list() const { return sets_index_list_; }

    // Reloads the set indices from the project inside a model reset (an empty list without a
    // project). An error of the project leaves the list empty, ends the reset and passes on.
    void update_indices();
    // Shows the sets of another project, or none.
    void set_project(std::shared_ptr<BaseProject> project);
    // The set index of a row of this model; the row must exist.
    int set_index_by_row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Never throws: a set the project fails to read shows no value.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<BaseProject> project_;
    // The display values of one set's row; empty where the project failed to read the set.
    struct Row {
        QVariant type, name, datetime;
    };
    Row read_row(int set_index) const;

    QList<int> sets_index_list_;
    QList<Row> rows_;
    QStringList header_labels_;
};

}  // namespace tervalis
