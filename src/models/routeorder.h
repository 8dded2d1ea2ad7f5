#pragma once

// The order of a route being edited: its measuring points in visiting order and, under each, its
// capture specifications in the route, as a one-column tree ("Name"). Holds the objects, so a
// deleted one stays readable while listed; never writes to the project.

#include "api/database/base/forward.h"
#include "utils/error.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace tervalis {

// A point or capture specification that the route order does not hold.
class NotInOrderError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("NotInOrderError"); }
};

class RouteOrderModel : public QAbstractItemModel {
    Q_OBJECT

public:
    using SpecList = QList<std::shared_ptr<BaseCaptureSpecification>>;

    explicit RouteOrderModel(QObject* parent = nullptr);

    const QStringList& headers() const { return headers_; }
    int column_count() const { return static_cast<int>(headers_.size()); }
    // The points, first visited first.
    const QList<std::shared_ptr<BasePoint>>& points() const { return points_; }
    // A listed point's capture specifications in route order; empty for a point not listed.
    SpecList specs(const BasePoint& point) const;
    bool contains(const BasePoint& point) const;
    bool contains(const BaseCaptureSpecification& spec) const;
    // The object of a row (a point or a capture specification); nullptr for a row not held.
    std::shared_ptr<BaseObject> item_object(const QModelIndex& index) const;

    // Appends the capture specification to its point's list, first appending the point when it
    // is not listed; nothing when it is listed already.
    void add_spec(const std::shared_ptr<BaseCaptureSpecification>& spec);
    // Takes the capture specification out, then its point when that has none left.
    void remove_spec(const BaseCaptureSpecification& spec);
    // Takes out every listed capture specification that `gone` holds (by its BaseObject address),
    // then the points left with none: in one row removal per run of neighbouring rows.
    void remove_specs(const std::unordered_set<const BaseObject*>& gone);
    // Appends a point with no capture specifications; nothing when it is listed.
    void add_point(const std::shared_ptr<BasePoint>& point);
    void remove_point(const BasePoint& point);
    // Exchange with the neighbour; nothing at the ends. A capture specification stays with its point.
    void move_point_up(const BasePoint& point);
    void move_point_down(const BasePoint& point);
    void move_spec_up(const BaseCaptureSpecification& spec);
    void move_spec_down(const BaseCaptureSpecification& spec);
    // remove_* and move_* throw NotInOrderError for an object not listed, before any change.

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The object's name under Qt::DisplayRole, read at every call.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;

private:
    struct SpecPlace {
        const BasePoint* point = nullptr;
        int row = 0;
    };

    int point_row(const BasePoint& point) const;  // throws NotInOrderError
    SpecPlace spec_place(const BaseCaptureSpecification& spec) const;  // throws NotInOrderError
    QModelIndex point_index(int row) const;
    void renumber_points(int from);
    void renumber_specs(const BasePoint* point, int from);
    void move_point(int from, int to);
    void move_spec(const BasePoint* point, int from, int to);
    // Removes the rows `first` to `last` of the parent `parent_row` (-1: the points) as one run.
    void remove_run(int parent_row, int first, int last);

    QStringList headers_;
    QList<std::shared_ptr<BasePoint>> points_;
    std::unordered_map<const BasePoint*, SpecList> specs_;
    // Rows by object, keyed by the object's BaseObject address (the internal pointer).
    std::unordered_map<const BaseObject*, int> point_rows_;
    std::unordered_map<const BaseObject*, SpecPlace> spec_places_;
};

}  // namespace tervalis
