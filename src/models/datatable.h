#pragma once

// The measurements of one capture specification, one row each: status code and acquisition time.
// Key, status and time of every row are read once per set_spec (and the statuses again on
// reload_statuses), all rows in one read of the store (row by row where that fails), so sorting,
// filtering and painting read no file.

#include "api/database/base/forward.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

namespace tervalis {

struct DataStanding;
struct RatedStanding;

enum Columns : int {
    ALERT_STATUS = 0,
    DATETIME = 1,
};

// -1: not reliable; -2: reliable with wrong parameters; else the alert status 0..4.
constexpr int unreliable_status = -1;
constexpr int wrong_parameters_status = -2;

// The status code of a measurement's standing.
int data_status(const DataStanding& standing);
// The acquisition time of a standing as the table holds it: local, to the whole second; invalid
// where the standing holds no stored time.
QDateTime data_date_time(const DataStanding& standing);
// An acquisition time as the table shows it: the interface's one form of a date, to the second.
QString data_date_time_text(const QDateTime& date_time, const QLocale& locale = QLocale());

class DataTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataTableModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr);

    const std::shared_ptr<BaseProject>& project() const { return project_; }
    const std::shared_ptr<BaseCaptureSpecification>& spec() const { return spec_; }
    const QStringList& data_index_list() const { return data_index_list_; }

    // One model reset; a key list that cannot be read leaves the table empty (logged).
    void set_spec(std::shared_ptr<BaseCaptureSpecification> spec);
    // After measurements of the capture specification were stored: rows for those of `keys` it
    // does not list yet, read in one read, each at its place in key order. After some were
    // deleted: the rows of those of `keys` it lists go, in runs of neighbouring rows. Either reads
    // nothing of the other measurements; many rows added, or many runs of rows deleted, make one
    // model reset.
    void add_keys(const QStringList& keys);
    void remove_keys(const QStringList& keys);
    // Reads every row's status again and announces one change over all cells. `rated`, what a
    // re-rating just read of the measurements, is taken instead while it names every row and holds
    // what a status is made of.
    void reload_statuses(const QList<RatedStanding>* rated = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QString data_index_by_row(int row) const;
    // The distinct rows' keys in ascending row order.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The status text of a status code (an unknown alert status reads "Disabled").
    static QString status_text(int status);
    // The title of a column (Columns).
    static QString column_title(int column);

private:
    struct Row {
        std::optional<int> status;
        QDateTime date_time;
    };
    void read_rows();
    // The row of a listed key; -1 for another.
    int row_of_key(const QString& key) const;
    // The rows of `keys`, read as read_rows reads them.
    QList<Row> read_rows_of(const QStringList& keys) const;
    // The standings of every row in one read of the store; none when that fails.
    std::optional<QList<DataStanding>> read_standings(const QStringList& keys) const;
    static Row row_of(const DataStanding& standing);
    // In one read of the store; after a failure part by part.
    Row read_row(const QString& key) const;
    std::optional<int> read_status(const QString& key) const;
    QDateTime read_date_time(const QString& key) const;

    std::shared_ptr<BaseProject> project_;
    std::shared_ptr<BaseCaptureSpecification> spec_;
    QStringList data_index_list_;
    QVector<Row> rows_;
    QStringList header_labels_;
};

}  // namespace tervalis
