/*
 * Keeps an ordered two-level list, points with their capture specifications below them, as a Qt
 * item model. The order itself is in points_ and specs_, while point_rows_ and spec_places_ lead
 * from an object's address back to its row without a search. An index carries that address, and
 * parent() and item_object() resolve it through the maps. Each change therefore updates lists and
 * maps together between Qt's begin and end calls, and renumbers the rows that shifted.
 */
#include "models/routeorder.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <vector>

#include "api/database/base/base.h"
#include "utils/log.h"

namespace tervalis {
namespace {

// Taking a BaseObject pointer makes the conversion to the base happen before the type is lost in
// void*. object_of casts back to the same type, so the address matches the map keys.
void* pointer(const BaseObject* object)
{
    return const_cast<BaseObject*>(object);
}

const BaseObject* object_of(const QModelIndex& index)
{
    return static_cast<const BaseObject*>(index.internalPointer());
}

}  // namespace

RouteOrderModel::RouteOrderModel(QObject* parent) : QAbstractItemModel(parent), headers_{tr("Name")} {}

// A point outside the order gives the same empty list as a point without capture specifications;
// contains tells the two apart.
RouteOrderModel::SpecList RouteOrderModel::specs(const BasePoint& point) const
{
    const auto found = specs_.find(&point);
    return found == specs_.end() ? SpecList() : found->second;
}

bool RouteOrderModel::contains(const BasePoint& point) const
{
    return point_rows_.count(&point) != 0;
}

bool RouteOrderModel::contains(const BaseCaptureSpecification& spec) const
{
    return spec_places_.count(&spec) != 0;
}

// The address is looked up in the maps and not dereferenced, so an index whose object has left the
// order gives null.
std::shared_ptr<BaseObject> RouteOrderModel::item_object(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const BaseObject* object = object_of(index);
    if (const auto row = point_rows_.find(object); row != point_rows_.end())
        return points_[row->second];
    if (const auto place = spec_places_.find(object); place != spec_places_.end())
        return specs_.at(place->second.point)[place->second.row];
    return nullptr;
}

// Throws for an unknown point. The changing methods call this before they touch anything, so a
// failed call leaves the model as it was.
int RouteOrderModel::point_row(const BasePoint& point) const
{
    const auto found = point_rows_.find(&point);
    if (found == point_rows_.end())
        throw NotInOrderError(QCoreApplication::translate("Program", "The point is not in the route order"));
    return found->second;
}

RouteOrderModel::SpecPlace RouteOrderModel::spec_place(const BaseCaptureSpecification& spec) const
{
    const auto found = spec_places_.find(&spec);
    if (found == spec_places_.end())
        throw NotInOrderError(
            QCoreApplication::translate("Program", "The capture specification is not in the route order"));
    return found->second;
}

QModelIndex RouteOrderModel::point_index(int row) const
{
    return createIndex(row, 0, pointer(points_[row].get()));
}

// Rows before `from` must still be right. After a removal at row 2, for example, the old row 3 is
// now at 2 and its entry is rewritten.
void RouteOrderModel::renumber_points(int from)
{
    for (int row = from; row < points_.size(); ++row)
        point_rows_[points_[row].get()] = row;
}

void RouteOrderModel::renumber_specs(const BasePoint* point, int from)
{
    const SpecList& list = specs_.at(point);
    for (int row = from; row < list.size(); ++row)
        spec_places_[list[row].get()] = {point, row};
}

void RouteOrderModel::add_point(const std::shared_ptr<BasePoint>& point)
{
    if (!point || contains(*point))
        return;
    const int row = static_cast<int>(points_.size());
    beginInsertRows(QModelIndex(), row, row);
    points_.append(point);
    specs_.emplace(point.get(), SpecList());
    point_rows_.emplace(point.get(), row);
    endInsertRows();
}

// Takes the point's capture specifications out of the order too, without separate row removals,
// since Qt treats the children of a removed row as gone with it.
void RouteOrderModel::remove_point(const BasePoint& point)
{
    const int row = point_row(point);
    beginRemoveRows(QModelIndex(), row, row);
    for (const std::shared_ptr<BaseCaptureSpecification>& spec : specs_.at(&point))
        spec_places_.erase(spec.get());
    specs_.erase(&point);
    point_rows_.erase(&point);
    const std::shared_ptr<BasePoint> held = points_.takeAt(row);  // released after the bookkeeping
    renumber_points(row);
    endRemoveRows();
}

// The point is added first, at the end, when it is not listed yet, because the new row needs an
// existing parent row. A repeated capture specification is ignored.
void RouteOrderModel::add_spec(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    if (!spec)
        return;
    const std::shared_ptr<BasePoint> point = spec->parent();
    if (!point)
        throw Error(QCoreApplication::translate("Program", "The capture specification has no point"));
    add_point(point);
    if (contains(*spec))
        return;
    SpecList& list = specs_.at(point.get());
    const int row = static_cast<int>(list.size());
    beginInsertRows(point_index(point_row(*point)), row, row);
    list.append(spec);
    spec_places_.emplace(spec.get(), SpecPlace{point.get(), row});
    endInsertRows();
}

void RouteOrderModel::remove_spec(const BaseCaptureSpecification& spec)
{
    const SpecPlace place = spec_place(spec);
    const int parent_row = point_row(*place.point);
    // Keeps the point alive for the remove_point call below, which takes it by reference and drops
    // the list's own pointer.
    const std::shared_ptr<BasePoint> point = points_[parent_row];
    beginRemoveRows(point_index(parent_row), place.row, place.row);
    SpecList& list = specs_.at(place.point);
    spec_places_.erase(&spec);
    const std::shared_ptr<BaseCaptureSpecification> held = list.takeAt(place.row);
    renumber_specs(place.point, place.row);
    endRemoveRows();
    // A point that loses its last capture specification goes as well. One added by add_point alone
    // stays, even though it has none.
    if (list.isEmpty())
        remove_point(*point);
}

// Removes many capture specifications with few row signals by joining neighbours into runs.
// Addresses that are not listed capture specifications are skipped. Points that keep some are
// thinned out first, which leaves the point rows unchanged, so `rows` still holds for the second
// pass, where emptied points go whole.
void RouteOrderModel::remove_specs(const std::unordered_set<const BaseObject*>& gone)
{
    const auto goes = [&](const std::shared_ptr<BaseCaptureSpecification>& spec) {
        return gone.count(spec.get()) != 0;
    };
    // Only the rows of the points that list one of them, from the last up, so that the rows of
    // what is left to look at stay where they are.
    std::vector<int> rows;
    for (const BaseObject* object : gone)
        if (const auto place = spec_places_.find(object); place != spec_places_.end())
            rows.push_back(point_rows_.at(place->second.point));
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int p : rows) {
        const SpecList& list = specs_.at(points_[p].get());
        // Left for the second pass: removing the point's row takes its capture specifications with
        // it.
        if (std::all_of(list.begin(), list.end(), goes))
            continue;
        // Going from the end keeps the lower rows valid. With a, b, c, d listed and b and c to go,
        // the loop skips d, widens the run from 2 down to 1 and removes rows 1 to 2 at once.
        for (int last = int(list.size()) - 1; last >= 0; --last) {
            if (!goes(list[last]))
                continue;
            int first = last;
            while (first > 0 && goes(list[first - 1]))
                --first;
            remove_run(p, first, last);
            last = first;
        }
    }
    const auto emptied = [&](int p) {
        const SpecList& list = specs_.at(points_[p].get());
        return std::all_of(list.begin(), list.end(), goes);
    };
    // `rows` descends, so a run of neighbours grows towards smaller numbers. If 7, 6 and 4 are all
    // emptied, rows 6 to 7 go in one step and then row 4, whose number has not shifted.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!emptied(rows[i]))
            continue;
        std::size_t first = i;
        while (first + 1 < rows.size() && rows[first + 1] == rows[first] - 1 && emptied(rows[first + 1]))
            ++first;
        remove_run(-1, rows[first], rows[i]);
        i = first;
    }
}

// Both ends are inclusive. A parent_row of 0 or more removes capture specifications of that point;
// -1 removes points themselves.
void RouteOrderModel::remove_run(int parent_row, int first, int last)
{
    const int count = last - first + 1;
    if (parent_row >= 0) {
        const BasePoint* point = points_[parent_row].get();
        beginRemoveRows(point_index(parent_row), first, last);
        SpecList& list = specs_.at(point);
        const SpecList held = list.mid(first, count);  // released after the bookkeeping
        for (const std::shared_ptr<BaseCaptureSpecification>& spec : held)
            spec_places_.erase(spec.get());
        list.remove(first, count);
        renumber_specs(point, first);
        endRemoveRows();
        return;
    }
    beginRemoveRows(QModelIndex(), first, last);
    const QList<std::shared_ptr<BasePoint>> held = points_.mid(first, count);
    for (const std::shared_ptr<BasePoint>& point : held) {
        for (const std::shared_ptr<BaseCaptureSpecification>& spec : specs_.at(point.get()))
            spec_places_.erase(spec.get());
        specs_.erase(point.get());
        point_rows_.erase(point.get());
    }
    points_.remove(first, count);
    renumber_points(first);
    endRemoveRows();
}

// Works for neighbouring rows, where a swap equals a move. Swapping 2 and 3 is announced as row 3
// moving before row 2 in either direction; Qt would refuse row 2 moving to destination 3, since
// that counts as no move.
void RouteOrderModel::move_point(int from, int to)
{
    // Announced as the lower of the two rows moving one place up.
    const int moved = std::max(from, to);
    beginMoveRows(QModelIndex(), moved, moved, QModelIndex(), moved - 1);
    points_.swapItemsAt(from, to);
    renumber_points(moved - 1);
    endMoveRows();
}

void RouteOrderModel::move_spec(const BasePoint* point, int from, int to)
{
    const QModelIndex parent = point_index(point_row(*point));
    const int moved = std::max(from, to);
    beginMoveRows(parent, moved, moved, parent, moved - 1);
    specs_.at(point).swapItemsAt(from, to);
    renumber_specs(point, moved - 1);
    endMoveRows();
}

void RouteOrderModel::move_point_up(const BasePoint& point)
{
    const int row = point_row(point);
    if (row > 0)
        move_point(row, row - 1);
}

void RouteOrderModel::move_point_down(const BasePoint& point)
{
    const int row = point_row(point);
    if (row < points_.size() - 1)
        move_point(row, row + 1);
}

void RouteOrderModel::move_spec_up(const BaseCaptureSpecification& spec)
{
    const SpecPlace place = spec_place(spec);
    if (place.row > 0)
        move_spec(place.point, place.row, place.row - 1);
}

void RouteOrderModel::move_spec_down(const BaseCaptureSpecification& spec)
{
    const SpecPlace place = spec_place(spec);
    if (place.row < specs_.at(place.point).size() - 1)
        move_spec(place.point, place.row, place.row + 1);
}

QVariant RouteOrderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= column_count())
        return {};
    return headers_[section];
}

QVariant RouteOrderModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The raw pointer stays valid after the temporary shared pointer is gone because the model's
    // lists still own the object.
    const auto* object = dynamic_cast<const BaseDescribedObject*>(item_object(index).get());
    if (!object)
        return {};
    // A name that cannot be read leaves the cell blank, since exceptions must not travel through
    // Qt's event handling.
    try {
        return object->name();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "RouteOrderModel::data"));
        return {};
    }
}

int RouteOrderModel::columnCount(const QModelIndex&) const
{
    return column_count();
}

int RouteOrderModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(points_.size());
    // By Qt's convention children hang below column 0 alone.
    if (parent.column() != 0)
        return 0;
    const BaseObject* object = object_of(parent);
    if (const auto row = point_rows_.find(object); row != point_rows_.end())
        return static_cast<int>(specs_.at(points_[row->second].get()).size());
    return 0;
}

QModelIndex RouteOrderModel::index(int row, int column, const QModelIndex& parent) const
{
    // Checks row and column against rowCount and columnCount, which keeps the list accesses below
    // in range.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, pointer(points_[row].get()));
    const auto point_row = point_rows_.find(object_of(parent));
    if (point_row == point_rows_.end())
        return {};
    return createIndex(row, column, pointer(specs_.at(points_[point_row->second].get())[row].get()));
}

QModelIndex RouteOrderModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    // A point is not found here and so gets the invalid parent that marks a top-level row.
    const auto place = spec_places_.find(object_of(index));
    if (place == spec_places_.end())
        return {};
    return point_index(point_rows_.at(place->second.point));
}

}  // namespace tervalis
