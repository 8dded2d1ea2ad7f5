#pragma once

// The Data dock's filter of its measurement table: date bounds (inclusive, to the second) and the
// status codes shown. Statuses sort as the base orders them, times by their clock readings.

#include <QDateTime>
#include <QList>
#include <QSortFilterProxyModel>

#include <functional>

namespace tervalis {

struct DataFilterSettings {
    bool from_enabled = false;
    QDateTime from_dt;
    bool to_enabled = false;
    QDateTime to_dt;
    QList<int> enabled_alert_types;

    // Both bounds off at the clock's time now, all seven codes.
    static DataFilterSettings make_default();
    static QList<int> default_alert_types() { return {-2, -1, 0, 1, 2, 3, 4}; }
    // Any bound on, or a code list other than the default one in its order.
    bool in_force() const;
};

// The local time the defaults are made with; tests replace it.
std::function<QDateTime()>& data_filter_clock();

class DataTableSortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit DataTableSortFilterProxy(DataFilterSettings filter_settings, QObject* parent = nullptr);

    const DataFilterSettings& filter_settings() const { return filter_settings_; }
    void set_filter(DataFilterSettings filter_settings);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    // Times in the order their clock readings have, also across a daylight-saving change.
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    DataFilterSettings filter_settings_;
    // The bounds as clock readings to the second, kept with the settings.
    qint64 from_seconds_ = 0;
    qint64 to_seconds_ = 0;
};

// Seconds of the calendar fields read as UTC: local wall-clock times compare as they read.
qint64 wall_clock_seconds(const QDateTime& date_time);

}  // namespace tervalis
