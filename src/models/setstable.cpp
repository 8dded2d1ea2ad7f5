/*
 * Reads type, name and change time of the saved sets into rows_ during a model reset and answers
 * views from that copy. Construction, set_project and update_indices share the same reload, which
 * keeps rows_ parallel to sets_index_list_: entry n of both belongs to table row n. A set whose
 * read throws a std::exception loses only the cells not yet read, while a failure to list the sets
 * reaches the caller.
 */
#include "models/setstable.h"

#include "api/database/base/project.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tervalis {

SetsTableModel::SetsTableModel(std::shared_ptr<BaseProject> project, QObject* parent)
    : QAbstractTableModel(parent),
      project_(std::move(project)),
      header_labels_{tr("Type"), tr("Name"), tr("Date/Time")}
{
    update_indices();
}

void SetsTableModel::update_indices()
{
    beginResetModel();
    sets_index_list_.clear();
    rows_.clear();
    try {
        if (project_)
            sets_index_list_ = project_->get_set_indices_list();
    } catch (...) {
        // The reset has to be closed before the error leaves, or attached views would stay in an
        // unfinished reset.
        endResetModel();
        throw;
    }
    rows_.reserve(sets_index_list_.size());
    for (const int set_index : sets_index_list_)
        rows_.append(read_row(set_index));
    endResetModel();
}

void SetsTableModel::set_project(std::shared_ptr<BaseProject> project)
{
    project_ = std::move(project);
    update_indices();
}

int SetsTableModel::set_index_by_row(int row) const
{
    // Counts in this model's own order, so a row taken from a sorting proxy has to be mapped to
    // the source first.
    return sets_index_list_.at(row);
}

int SetsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sets_index_list_.size());
}

int SetsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(header_labels_.size());
}

QVariant SetsTableModel::data(const QModelIndex& index, int role) const
{
    if (!project_ || !index.isValid() || index.row() >= sets_index_list_.size())
        return {};
    if (role == Qt::UserRole)
        return sets_index_list_[index.row()];
    const Row& row = rows_[index.row()];
    // The whole name, where the column is narrower than it.
    if (role == Qt::ToolTipRole && static_cast<Columns>(index.column()) == Columns::NAME)
        return row.name;
    if (role != Qt::DisplayRole)
        return {};
    switch (static_cast<Columns>(index.column())) {
    case Columns::TYPE:
        return row.type;
    case Columns::NAME:
        return row.name;
    case Columns::DATETIME:
        return row.datetime;
    }
    return {};
}

SetsTableModel::Row SetsTableModel::read_row(int set_index) const
{
    // The cells are filled in order, and an exception keeps what was read before it: if the name
    // fails, the type stays and name and date remain empty.
    Row row;
    try {
        switch (project_->get_set_type(set_index)) {
        case SetType::ARRAY:
            row.type = tr("C");
            break;
        case SetType::DYNAMIC:
            row.type = tr("D");
            break;
        default:
            row.type = tr("Error");
        }
        row.name = project_->get_set_name(set_index);
        const QDateTime changed = project_->get_set_datetime(set_index);
        const QTime time = changed.time();
        // Drops the milliseconds: 12:30:45.678 becomes 12:30:45, so sets changed within the same
        // second compare equal when sorted.
        row.datetime = QDateTime(changed.date(), QTime(time.hour(), time.minute(), time.second()));
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "SetsTableModel"));
    }
    return row;
}

QVariant SetsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < header_labels_.size())
        return header_labels_[section];
    return {};
}

}  // namespace tervalis
