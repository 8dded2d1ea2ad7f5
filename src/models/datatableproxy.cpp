#include "models/datatableproxy.h"

#include "models/datatable.h"

namespace tervalis {

std::function<QDateTime()>& data_filter_clock()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

DataFilterSettings DataFilterSettings::make_default()
{
    DataFilterSettings settings;
    settings.from_dt = data_filter_clock()();
    settings.to_dt = data_filter_clock()();
    settings.enabled_alert_types = default_alert_types();
    return settings;
}

bool DataFilterSettings::in_force() const
{
    return from_enabled || to_enabled || enabled_alert_types != default_alert_types();
}

qint64 wall_clock_seconds(const QDateTime& date_time)
{
    const QTime time = date_time.time();
    return QDateTime(date_time.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC)
        .toSecsSinceEpoch();
}

DataTableSortFilterProxy::DataTableSortFilterProxy(DataFilterSettings filter_settings, QObject* parent)
    : QSortFilterProxyModel(parent)
{
    set_filter(std::move(filter_settings));
}

void DataTableSortFilterProxy::set_filter(DataFilterSettings filter_settings)
{
    filter_settings_ = std::move(filter_settings);
    from_seconds_ = wall_clock_seconds(filter_settings_.from_dt);
    to_seconds_ = wall_clock_seconds(filter_settings_.to_dt);
    invalidateRowsFilter();
}

bool DataTableSortFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    const auto& settings = filter_settings_;
    if (settings.from_enabled || settings.to_enabled) {
        const QVariant value = source->data(source->index(source_row, DATETIME, source_parent), Qt::DisplayRole);
        const QDateTime date_time = value.toDateTime();
        if (!date_time.isValid())
            return false;
        const qint64 seconds = wall_clock_seconds(date_time);
        if (settings.from_enabled && seconds < from_seconds_)
            return false;
        if (settings.to_enabled && seconds > to_seconds_)
            return false;
    }
    const QVariant status = source->data(source->index(source_row, ALERT_STATUS, source_parent), Qt::DisplayRole);
    return status.isValid() && settings.enabled_alert_types.contains(status.toInt());
}

bool DataTableSortFilterProxy::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    if (source_left.column() != DATETIME || source_right.column() != DATETIME)
        return QSortFilterProxyModel::lessThan(source_left, source_right);
    const QDateTime left = source_left.data(sortRole()).toDateTime();
    const QDateTime right = source_right.data(sortRole()).toDateTime();
    if (!left.isValid() || !right.isValid())
        return !left.isValid() && right.isValid();
    return wall_clock_seconds(left) < wall_clock_seconds(right);
}

}  // namespace tervalis
