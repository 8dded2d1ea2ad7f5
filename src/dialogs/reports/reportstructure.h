#pragma once

// The report dialog's check tree of one database: its units, their points and the points' capture
// specifications, in two columns ("Name", "Measurements"). Every object starts ticked; ticking
// carries down to everything below and, when ticking, up to the point and unit above. The second
// column counts each capture specification's measurements in a period.
//
// The dialog is modal, so the project does not change while the model exists: the tree is read
// once, at construction, and the stored acquisition times once per capture specification, at the
// first count (or handed in), kept sorted so that a later period is counted without file reads.
// The model never writes to the project.

#include "api/database/base/datetime.h"
#include "api/database/base/forward.h"
#include "models/objectlist.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tervalis {

// A stored measurement's data key and its stored "datetime" text.
struct StoredTime {
    QString key;
    QString text;
};

// Reads the stored times of a capture specification's measurements.
using StoredTimesReader = std::function<QList<StoredTime>(const std::shared_ptr<BaseCaptureSpecification>& spec)>;

class ReportStructureSelectionModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // `reader` defaults to read_stored_times.
    explicit ReportStructureSelectionModel(std::shared_ptr<BaseDatabase> database, QObject* parent = nullptr,
                                           StoredTimesReader reader = {});
    ~ReportStructureSelectionModel() override;

    // The stored times through the controller's open project (Error without one; a failing list
    // of the measurements passes on). A measurement whose time cannot be read is left out, with one
    // log line naming it.
    static QList<StoredTime> read_stored_times(const std::shared_ptr<BaseCaptureSpecification>& spec);
    static QList<StoredTime> read_stored_times(const BaseProject& project,
                                               const std::shared_ptr<BaseCaptureSpecification>& spec);

    const std::shared_ptr<BaseDatabase>& database() const { return database_; }
    const QStringList& headers() const { return headers_; }
    int column_count() const { return static_cast<int>(headers_.size()); }
    const ObjectList<BaseUnit>& enabled_units() const { return enabled_units_; }
    const ObjectList<BasePoint>& enabled_points() const { return enabled_points_; }
    const ObjectList<BaseCaptureSpecification>& enabled_specs() const { return enabled_specs_; }
    // The count of the last set_datetime (0 before); nullopt for a capture specification not shown.
    std::optional<int> spec_data_number(const BaseCaptureSpecification& spec) const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Toggles the object of a column-0 index, whatever the value and role; false for any other
    // index. Emits dataChanged (check state) for every other row it changed, never for `index`.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;

    // Row and column-0 index of a unit, point or capture specification of the tree; nullopt for
    // any other object.
    std::optional<int> item_row(const BaseObject& item) const;
    std::optional<QModelIndex> item_index(const BaseObject& item) const;

    // Counts every capture specification's measurements stamped from `from` to `to`, both
    // included, compared as wall-clock times to the second; each count is stored and its cell
    // announced in tree order. A stored time that cannot be read is not counted (one log line
    // names it). A failing read stops the pass there with an Error: the capture specifications
    // before it keep their new counts, the others their previous ones.
    void set_datetime(const QDateTime& from, const QDateTime& to);
    // Hands in a capture specification's acquisition times (their date and time of day), in place
    // of reading them at the next count.
    void set_stored_times(const BaseCaptureSpecification& spec, const QList<QDateTime>& times);

private:
    enum class Kind { UNIT, POINT, SPEC };
    struct Node {
        Kind kind = Kind::UNIT;
        int row = 0;
        const BaseObject* parent = nullptr;  // nullptr for a unit
        std::shared_ptr<BaseObject> object;
        QList<std::shared_ptr<BaseObject>> children;
    };

    const Node* node(const QModelIndex& index) const;
    const Node* node(const BaseObject* object) const;
    QModelIndex node_index(const Node& node) const;
    bool toggle(const Node& node, bool tick);  // true when the node changed
    bool is_ticked(const Node& node) const;
    void toggle_below(const Node& node, const QModelIndex& index, bool tick);
    const std::vector<ClockTime>& times(const std::shared_ptr<BaseCaptureSpecification>& spec);

    std::shared_ptr<BaseDatabase> database_;
    StoredTimesReader reader_;
    QStringList headers_;
    QList<std::shared_ptr<BaseObject>> units_;
    std::unordered_map<const BaseObject*, Node> nodes_;
    QList<std::shared_ptr<BaseCaptureSpecification>> specs_;  // tree order
    ObjectList<BaseUnit> enabled_units_;
    ObjectList<BasePoint> enabled_points_;
    ObjectList<BaseCaptureSpecification> enabled_specs_;
    std::unordered_map<const BaseCaptureSpecification*, int> spec_data_number_;
    // The clock readings, to the second, of each capture specification's measurements, sorted.
    std::unordered_map<const BaseCaptureSpecification*, std::vector<ClockTime>> times_;
};

}  // namespace tervalis
