#include "models/datatable.h"

#include "api/database/base/base.h"
#include "models/datalistdrag.h"
#include "utils/datetext.h"
#include "utils/distincttexts.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <set>

namespace tervalis {
namespace {

// For log lines: the name of a capture specification that may be gone from the file.
QString logged_name(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    try {
        return spec ? spec->name() : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

}  // namespace

int data_status(const DataStanding& standing)
{
    return !standing.reliable           ? unreliable_status
           : !standing.parameters_valid ? wrong_parameters_status
                                        : static_cast<int>(standing.alert_status);
}

QDateTime data_date_time(const DataStanding& standing)
{
    const QString* text = std::get_if<QString>(&standing.datetime);
    return text ? stored_clock_time(*text).whole_second().local_time() : QDateTime();
}

QString data_date_time_text(const QDateTime& date_time, const QLocale& locale)
{
    return date_time_text(date_time, locale);
}

DataTableModel::DataTableModel(std::shared_ptr<BaseProject> project, QObject* parent)
    : QAbstractTableModel(parent),
      project_(std::move(project)),
      header_labels_{column_title(ALERT_STATUS), column_title(DATETIME)}
{
}

void DataTableModel::set_spec(std::shared_ptr<BaseCaptureSpecification> spec)
{
    QStringList keys;
    if (spec && project_) {
        try {
            keys = project_->get_data_index_list(spec);
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "The measurements of %1 cannot be listed")
                                  .arg(logged_name(spec)));
            keys.clear();
        }
    }
    beginResetModel();
    spec_ = std::move(spec);
    data_index_list_ = keys;
    read_rows();
    endResetModel();
}

std::optional<QList<DataStanding>> DataTableModel::read_standings(const QStringList& keys) const
{
    try {
        return project_->get_data_standings(spec_, keys);
    } catch (const std::exception&) {
        // Row by row then, each failure logged.
        return std::nullopt;
    }
}

void DataTableModel::read_rows()
{
    const QList<Row> rows = read_rows_of(data_index_list_);
    rows_ = QVector<Row>(rows.begin(), rows.end());
}

QList<DataTableModel::Row> DataTableModel::read_rows_of(const QStringList& keys) const
{
    QList<Row> rows;
    rows.reserve(keys.size());
    int failed = 0;
    const std::optional<QList<DataStanding>> standings = keys.isEmpty() ? std::nullopt : read_standings(keys);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        Row row = standings ? row_of(standings->at(i)) : read_row(keys.at(i));
        if (!row.status || !row.date_time.isValid())
            ++failed;
        rows.append(row);
    }
    if (failed > 0)
        log::error(QCoreApplication::translate("Logging", "%1 measurements of %2 cannot be read")
                       .arg(failed)
                       .arg(logged_name(spec_)));
    return rows;
}

namespace {

// Past so many runs of rows, one reset is cheaper for the views than a notice for each.
constexpr qsizetype runs_worth_a_reset = 64;

// Runs of neighbouring rows of ascending `rows`, as (first, last), from the last run to the first.
QList<std::pair<int, int>> runs_from_last(const QList<int>& rows)
{
    QList<std::pair<int, int>> runs;
    for (qsizetype i = rows.size() - 1; i >= 0;) {
        qsizetype first = i;
        while (first > 0 && rows[first - 1] == rows[first] - 1)
            --first;
        runs.append({rows[first], rows[i]});
        i = first - 1;
    }
    return runs;
}

}  // namespace

int DataTableModel::row_of_key(const QString& key) const
{
    // Keys are listed in the store's byte order, which is theirs as texts but for characters
    // beyond the first plane; those are looked for one by one.
    const auto found = std::lower_bound(data_index_list_.begin(), data_index_list_.end(), key);
    if (found != data_index_list_.end() && *found == key)
        return int(found - data_index_list_.begin());
    return int(data_index_list_.indexOf(key));
}

void DataTableModel::add_keys(const QStringList& keys)
{
    if (!spec_ || !project_)
        return;
    // A download or a paste may bring thousands: each key is looked up once, among those listed
    // and those taken before it.
    DistinctTexts listed(data_index_list_.size() + keys.size());
    for (const QString& key : data_index_list_)
        listed.take(key);
    const qsizetype before = listed.texts().size();
    for (const QString& key : keys)
        listed.take(key);
    QStringList fresh = listed.texts().mid(before);
    if (fresh.isEmpty())
        return;
    std::sort(fresh.begin(), fresh.end());
    const QList<Row> rows = read_rows_of(fresh);
    if (fresh.size() > runs_worth_a_reset) {
        beginResetModel();
        QStringList merged_keys;
        QVector<Row> merged_rows;
        merged_keys.reserve(data_index_list_.size() + fresh.size());
        merged_rows.reserve(data_index_list_.size() + fresh.size());
        qsizetype k = 0;
        for (qsizetype i = 0; i < data_index_list_.size() || k < fresh.size();) {
            if (k < fresh.size() && (i == data_index_list_.size() || fresh[k] < data_index_list_[i])) {
                merged_keys.append(fresh[k]);
                merged_rows.append(rows[k++]);
            } else {
                merged_keys.append(data_index_list_[i]);
                merged_rows.append(rows_[i++]);
            }
        }
        data_index_list_ = std::move(merged_keys);
        rows_ = std::move(merged_rows);
        endResetModel();
        return;
    }
    for (qsizetype k = 0; k < fresh.size(); ++k) {
        const int row = int(std::lower_bound(data_index_list_.begin(), data_index_list_.end(), fresh[k]) -
                            data_index_list_.begin());
        beginInsertRows(QModelIndex(), row, row);
        data_index_list_.insert(row, fresh[k]);
        rows_.insert(row, rows[k]);
        endInsertRows();
    }
}

void DataTableModel::remove_keys(const QStringList& keys)
{
    QList<int> doomed;
    for (const QString& key : keys)
        if (const int row = row_of_key(key); row >= 0)
            doomed.append(row);
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (doomed.isEmpty())
        return;
    const QList<std::pair<int, int>> runs = runs_from_last(doomed);
    if (runs.size() > runs_worth_a_reset) {
        beginResetModel();
        QStringList kept_keys;
        QVector<Row> kept_rows;
        qsizetype next = 0;
        for (int i = 0; i < data_index_list_.size(); ++i) {
            if (next < doomed.size() && doomed[next] == i) {
                ++next;
                continue;
            }
            kept_keys.append(data_index_list_[i]);
            kept_rows.append(rows_[i]);
        }
        data_index_list_ = std::move(kept_keys);
        rows_ = std::move(kept_rows);
        endResetModel();
        return;
    }
    for (const auto& [first, last] : runs) {
        beginRemoveRows(QModelIndex(), first, last);
        data_index_list_.remove(first, last - first + 1);
        rows_.remove(first, last - first + 1);
        endRemoveRows();
    }
}

namespace {

// The statuses of `rated` as the store's standings give them; none where it does not name the
// keys in their order or lacks a flag or status a standing reads.
std::optional<QList<int>> rated_statuses(const QStringList& keys, const QList<RatedStanding>& rated)
{
    if (rated.size() != keys.size())
        return std::nullopt;
    QList<int> statuses;
    statuses.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const RatedStanding& r = rated[i];
        if (r.key != keys[i] || !r.reliable)
            return std::nullopt;
        DataStanding standing;
        standing.reliable = *r.reliable;
        if (standing.reliable) {
            if (!r.parameters_valid)
                return std::nullopt;
            standing.parameters_valid = *r.parameters_valid;
            if (standing.parameters_valid) {
                if (!r.alert_status)
                    return std::nullopt;
                standing.alert_status = *r.alert_status;
            }
        }
        statuses.append(data_status(standing));
    }
    return statuses;
}

}  // namespace

void DataTableModel::reload_statuses(const QList<RatedStanding>* rated)
{
    if (rows_.isEmpty())
        return;
    if (const std::optional<QList<int>> statuses = rated ? rated_statuses(data_index_list_, *rated) : std::nullopt) {
        for (int i = 0; i < rows_.size(); ++i)
            rows_[i].status = statuses->at(i);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    const std::optional<QList<DataStanding>> standings = read_standings(data_index_list_);
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i].status = standings ? data_status(standings->at(i)) : read_status(data_index_list_.at(i));
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

DataTableModel::Row DataTableModel::row_of(const DataStanding& standing)
{
    return {data_status(standing), data_date_time(standing)};
}

DataTableModel::Row DataTableModel::read_row(const QString& key) const
{
    try {
        return row_of(project_->get_data_standing(spec_, key));
    } catch (const std::exception&) {
        // Part by part, each failure logged.
        return {read_status(key), read_date_time(key)};
    }
}

std::optional<int> DataTableModel::read_status(const QString& key) const
{
    try {
        if (!project_->get_data_reliability_status(spec_, key))
            return unreliable_status;
        if (!project_->get_data_parameters_validity_status(spec_, key))
            return wrong_parameters_status;
        return static_cast<int>(project_->get_data_alert_status(spec_, key));
    } catch (const std::exception& e) {
        log::warning(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QDateTime DataTableModel::read_date_time(const QString& key) const
{
    try {
        const ParameterValue value = project_->get_data_parameter(spec_, key, QStringLiteral("datetime"));
        if (const QString* text = std::get_if<QString>(&value))
            return stored_clock_time(*text).whole_second().local_time();
    } catch (const std::exception& e) {
        log::warning(QString::fromUtf8(e.what()));
    }
    return {};
}

int DataTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(header_labels_.size());
}

int DataTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(data_index_list_.size());
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= header_labels_.size())
        return {};
    return header_labels_.at(section);
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex& index) const
{
    // The root stays without flags, as item views and the model tester expect.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QString DataTableModel::column_title(int column)
{
    return column == ALERT_STATUS ? tr("Status") : column == DATETIME ? tr("Date/Time") : QString();
}

QString DataTableModel::status_text(int status)
{
    switch (status) {
    case unreliable_status:
        return tr("Not reliable");
    case wrong_parameters_status:
        return tr("Wrong parameters");
    case int(AlertStatus::NORMAL):
        return tr("Normal");
    case int(AlertStatus::ATTENTION):
        return tr("Attention");
    case int(AlertStatus::WARNING):
        return tr("Warning");
    case int(AlertStatus::ALERT):
        return tr("Alert");
    default:
        return tr("Disabled");
    }
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const
{
    if (!project_ || !spec_ || !index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case Qt::UserRole:
        return data_index_list_.at(index.row());
    case Qt::DisplayRole:
        if (index.column() == ALERT_STATUS)
            return row.status ? QVariant(*row.status) : QVariant();
        if (index.column() == DATETIME)
            return row.date_time.isValid() ? QVariant(row.date_time) : QVariant();
        return {};
    case Qt::ToolTipRole:
        if (index.column() == ALERT_STATUS && row.status)
            return status_text(*row.status);
        return {};
    default:
        return {};
    }
}

QString DataTableModel::data_index_by_row(int row) const
{
    return row >= 0 && row < data_index_list_.size() ? data_index_list_.at(row) : QString();
}

QMimeData* DataTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (!project_ || !spec_)
        return nullptr;
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.row() < data_index_list_.size())
            rows.insert(index.row());
    QStringList keys;
    for (int row : rows)
        keys.append(data_index_list_.at(row));
    try {
        return data_list_mime_data(*project_, spec_, keys).release();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "The measurements cannot be dragged"));
        return nullptr;
    }
}

}  // namespace tervalis
