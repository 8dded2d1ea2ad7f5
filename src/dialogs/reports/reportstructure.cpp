/*
 * Presents a database as a tree of units, points and capture specifications, each with a tick, and
 * counts for each specification the measurements inside a period. The constructor walks the
 * database once and fills nodes_, which maps an object's address to its row, parent and children;
 * model indexes carry that same address, so every lookup goes through this map. The ticks live
 * only in the three enabled lists, which the report dialog reads. Counts stay 0 until
 * set_datetime() is called; it reads each specification's times on first use and afterwards counts
 * in the cached, sorted list.
 */
#include "dialogs/reports/reportstructure.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "h5/error.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QIcon>

#include <algorithm>
#include <optional>

namespace tervalis {
namespace {

// createIndex() takes a non-const pointer. The parameter type matters too: each object is
// converted to BaseObject before it becomes void*, which is the type node() casts back to.
void* pointer(const BaseObject* object)
{
    return const_cast<BaseObject*>(object);
}

QString name_of(const BaseObject& object)
{
    if (const auto* described = dynamic_cast<const BaseDescribedObject*>(&object))
        return described->name();
    return {};
}

QString unreadable(const QString& text)
{
    return QCoreApplication::translate("Logging", "its date and time \"%1\" cannot be read").arg(text);
}

// One log line for a measurement that the period cannot place.
void leave_out(const BaseCaptureSpecification& spec, const QString& key, const QString& reason)
{
    log::warning(QCoreApplication::translate("Logging", "The measurement %1 of %2 is left out of the report: %3")
                     .arg(key, spec_path(spec), reason));
}

}  // namespace

// Everything starts ticked. The tree is a snapshot: objects added to the database later have no
// node here. The reader is only stored now, and first called by times().
ReportStructureSelectionModel::ReportStructureSelectionModel(std::shared_ptr<BaseDatabase> database, QObject* parent,
                                                             StoredTimesReader reader)
    : QAbstractItemModel(parent),
      database_(std::move(database)),
      reader_(reader ? std::move(reader) : StoredTimesReader([](const std::shared_ptr<BaseCaptureSpecification>& spec) {
                                          return read_stored_times(spec);
                                      })),
      headers_{tr("Name"), tr("Measurements")}
{
    if (!database_)
        throw Error(QCoreApplication::translate("Program", "The report structure needs a database"));
    const QList<std::shared_ptr<BaseUnit>> units = database_->units_list();
    for (int u = 0; u < units.size(); ++u) {
        const std::shared_ptr<BaseUnit>& unit = units[u];
        units_.append(unit);
        enabled_units_.append(unit);
        // This reference is used while points and specifications are still being inserted, so
        // nodes_ must be a map whose references survive growth, as those of the standard maps do.
        Node& unit_node = nodes_[unit.get()];
        unit_node = {Kind::UNIT, u, nullptr, unit, {}};
        const QList<std::shared_ptr<BasePoint>> points = unit->points_list();
        for (int p = 0; p < points.size(); ++p) {
            const std::shared_ptr<BasePoint>& point = points[p];
            unit_node.children.append(point);
            enabled_points_.append(point);
            Node& point_node = nodes_[point.get()];
            point_node = {Kind::POINT, p, unit.get(), point, {}};
            const QList<std::shared_ptr<BaseCaptureSpecification>> specs = point->capture_specifications_list();
            for (int s = 0; s < specs.size(); ++s) {
                const std::shared_ptr<BaseCaptureSpecification>& spec = specs[s];
                point_node.children.append(spec);
                enabled_specs_.append(spec);
                nodes_[spec.get()] = {Kind::SPEC, s, point.get(), spec, {}};
                specs_.append(spec);
                // The entry marks the specification as known, so spec_data_number() gives 0 for it
                // and nothing for a foreign one.
                spec_data_number_[spec.get()] = 0;
            }
        }
    }
}

ReportStructureSelectionModel::~ReportStructureSelectionModel() = default;

QList<StoredTime> ReportStructureSelectionModel::read_stored_times(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    const std::shared_ptr<BaseProject>& project = project_control().project();
    if (!project)
        throw Error(tr("No project is open"));
    return read_stored_times(*project, spec);
}

QList<StoredTime> ReportStructureSelectionModel::read_stored_times(const BaseProject& project,
                                                                   const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    const QStringList keys = project.get_data_index_list(spec);
    // Read together, one by one where one of them cannot be read, so that its reason is told. The
    // file failing is no reason to leave one measurement out: the report fails.
    std::optional<QList<DataSummary>> summaries;
    try {
        // Only the descriptive part is wanted here, so codes and scalar data are switched off.
        summaries = project.get_data_summaries(spec, keys, {.codes = false, .scalar_data = false});
    } catch (const h5::SystemError&) {
        // This clause stands ahead of the one for Error, so a failing file ends the reading and
        // does not lead to the single reads.
        throw;
    } catch (const Error&) {
    }
    QList<StoredTime> result;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString& key = keys[i];
        QString text;
        try {
            // Summaries are matched to keys by position, so they must come in the order of `keys`.
            // Without them each key is read alone, and one unreadable measurement costs only
            // itself.
            const ParameterValue value = summaries ? summaries->at(i).datetime
                                                   : project.get_data_parameter(spec, key, QStringLiteral("datetime"));
            // A value of another type leaves the text empty, and it then goes through the same
            // check as a stored text.
            if (const QString* stored = std::get_if<QString>(&value))
                text = *stored;
        } catch (const h5::SystemError&) {
            throw;
        } catch (const Error& e) {
            leave_out(*spec, key, first_line(e));
            continue;
        }
        if (stored_clock_time(text).is_valid())
            result.append({key, text});
        else
            leave_out(*spec, key, unreadable(text));
    }
    return result;
}

std::optional<int> ReportStructureSelectionModel::spec_data_number(const BaseCaptureSpecification& spec) const
{
    const auto found = spec_data_number_.find(&spec);
    if (found == spec_data_number_.end())
        return std::nullopt;
    return found->second;
}

const ReportStructureSelectionModel::Node* ReportStructureSelectionModel::node(const BaseObject* object) const
{
    const auto found = nodes_.find(object);
    return found == nodes_.end() ? nullptr : &found->second;
}

const ReportStructureSelectionModel::Node* ReportStructureSelectionModel::node(const QModelIndex& index) const
{
    // An index of another model is turned away before its pointer is used, as that pointer would
    // mean nothing here.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return node(static_cast<const BaseObject*>(index.internalPointer()));
}

QModelIndex ReportStructureSelectionModel::node_index(const Node& node) const
{
    return createIndex(node.row, 0, pointer(node.object.get()));
}

int ReportStructureSelectionModel::columnCount(const QModelIndex&) const
{
    return column_count();
}

int ReportStructureSelectionModel::rowCount(const QModelIndex& parent) const
{
    // Only cells of column 0 have children, as Qt's tree models do by convention; the count column
    // has none.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return static_cast<int>(units_.size());
    const Node* holder = node(parent);
    return holder ? static_cast<int>(holder->children.size()) : 0;
}

QModelIndex ReportStructureSelectionModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks rowCount() and columnCount(), so a row or column out of range ends here,
    // before the lists are accessed.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, pointer(units_[row].get()));
    const Node* holder = node(parent);
    if (!holder || row >= holder->children.size())
        return {};
    return createIndex(row, column, pointer(holder->children[row].get()));
}

QModelIndex ReportStructureSelectionModel::parent(const QModelIndex& index) const
{
    const Node* child = node(index);
    // Units have no parent object, so they answer with the invalid index that stands for the root.
    if (!child || !child->parent)
        return {};
    // The dereference relies on the constructor, which enters a parent in nodes_ before its
    // children.
    return node_index(*node(child->parent));
}

std::optional<int> ReportStructureSelectionModel::item_row(const BaseObject& item) const
{
    const Node* found = node(&item);
    if (!found)
        return std::nullopt;
    return found->row;
}

std::optional<QModelIndex> ReportStructureSelectionModel::item_index(const BaseObject& item) const
{
    const Node* found = node(&item);
    if (!found)
        return std::nullopt;
    return node_index(*found);
}

// A node keeps no tick of its own: being in the enabled list of its kind is the tick.
bool ReportStructureSelectionModel::is_ticked(const Node& node) const
{
    switch (node.kind) {
    case Kind::UNIT:
        return enabled_units_.contains(static_cast<const BaseUnit*>(node.object.get()));
    case Kind::POINT:
        return enabled_points_.contains(static_cast<const BasePoint*>(node.object.get()));
    case Kind::SPEC:
        return enabled_specs_.contains(static_cast<const BaseCaptureSpecification*>(node.object.get()));
    }
    return false;
}

// Returns whether anything changed. A node already in the wanted state is left alone, which keeps
// an object from being appended twice and spares needless dataChanged signals.
bool ReportStructureSelectionModel::toggle(const Node& node, bool tick)
{
    if (is_ticked(node) == tick)
        return false;
    const auto apply = [&](auto& list, const auto& object) {
        if (tick)
            list.append(object);
        else
            list.remove_one(object.get());
    };
    switch (node.kind) {
    case Kind::UNIT:
        apply(enabled_units_, std::static_pointer_cast<BaseUnit>(node.object));
        break;
    case Kind::POINT:
        apply(enabled_points_, std::static_pointer_cast<BasePoint>(node.object));
        break;
    case Kind::SPEC:
        apply(enabled_specs_, std::static_pointer_cast<BaseCaptureSpecification>(node.object));
        break;
    }
    return true;
}

void ReportStructureSelectionModel::toggle_below(const Node& holder, const QModelIndex& holder_index, bool tick)
{
    for (int row = 0; row < holder.children.size(); ++row) {
        const QModelIndex child_index = index(row, 0, holder_index);
        const Node& child = *node(holder.children[row].get());
        if (toggle(child, tick))
            emit dataChanged(child_index, child_index, {Qt::CheckStateRole});
        // Goes down even where the child itself did not change: ticking a unit whose point is
        // already ticked must still reach that point's unticked specifications.
        toggle_below(child, child_index, tick);
    }
}

QVariant ReportStructureSelectionModel::data(const QModelIndex& index, int role) const
{
    const Node* item = node(index);
    if (!item)
        return {};
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            // Reading the name may throw, and an exception must not pass into the Qt view that
            // asked for the data; the cell stays empty instead.
            try {
                return name_of(*item->object);
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ReportStructureSelectionModel::data"));
                return {};
            }
        case Qt::DecorationRole:
            switch (item->kind) {
            case Kind::UNIT:
                return QIcon(QStringLiteral("icon:precision_manufacturing.svg"));
            case Kind::POINT:
                return QIcon(QStringLiteral("icon:filter_center_focus.svg"));
            case Kind::SPEC:
                return QIcon(QStringLiteral("icon:article.svg"));
            }
            return {};
        case Qt::CheckStateRole:
            return is_ticked(*item) ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }
    if (index.column() == 1 && role == Qt::DisplayRole && item->kind == Kind::SPEC) {
        // Units and points show no count of their own, not even a sum.
        const std::optional<int> count =
            spec_data_number(*static_cast<const BaseCaptureSpecification*>(item->object.get()));
        return count ? QVariant(*count) : QVariant();
    }
    return {};
}

Qt::ItemFlags ReportStructureSelectionModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return QAbstractItemModel::flags(index) | Qt::ItemIsUserCheckable;
    return QAbstractItemModel::flags(index);
}

QVariant ReportStructureSelectionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= column_count())
        return {};
    return headers_[section];
}

// The value passed in is not looked at: each call on column 0 flips the present tick and gives
// everything below the same state.
bool ReportStructureSelectionModel::setData(const QModelIndex& index, const QVariant&, int)
{
    const Node* item = node(index);
    if (!item || index.column() != 0)
        return false;
    const bool tick = !is_ticked(*item);
    toggle(*item, tick);
    toggle_below(*item, index, tick);
    if (tick) {
        // A ticked item needs its holders ticked as well, so ticking a specification also ticks
        // its point and unit. Unticking does not climb: a point stays ticked when its last
        // specification is unticked.
        for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
            if (toggle(*node(above), true))
                emit dataChanged(above, above, {Qt::CheckStateRole});
        }
    }
    return true;
}

const std::vector<ClockTime>& ReportStructureSelectionModel::times(
    const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    // Each specification is read once. If the reader throws, nothing is stored, and the next call
    // reads again.
    if (const auto found = times_.find(spec.get()); found != times_.end())
        return found->second;
    const QList<StoredTime> stored = reader_(spec);
    std::vector<ClockTime> values;
    values.reserve(stored.size());
    for (const StoredTime& time : stored) {
        // Checked here too because the reader can be supplied from outside; the built-in one has
        // already dropped unreadable times. The cached value is the whole second, so a stored
        // fraction plays no part in the counting.
        if (const ClockTime value = stored_clock_time(time.text); value.is_valid())
            values.push_back(value.whole_second());
        else
            leave_out(*spec, time.key, unreadable(time.text));
    }
    // set_datetime() searches this list by halves, which needs ascending order; equal times stay
    // and count separately.
    std::sort(values.begin(), values.end());
    return times_.emplace(spec.get(), std::move(values)).first->second;
}

// Fills the cache directly, so the reader is not called for this specification. The number shown
// changes only with the next set_datetime().
void ReportStructureSelectionModel::set_stored_times(const BaseCaptureSpecification& spec, const QList<QDateTime>& times)
{
    std::vector<ClockTime> values;
    values.reserve(times.size());
    for (const QDateTime& time : times)
        values.emplace_back(time.date(), time.time());
    std::sort(values.begin(), values.end());
    times_[&spec] = std::move(values);
}

void ReportStructureSelectionModel::set_datetime(const QDateTime& from, const QDateTime& to)
{
    // Only the date and the clock time are taken; a time zone in the QDateTime has no effect.
    const ClockTime first(from.date(), from.time());
    const ClockTime last(to.date(), to.time());
    for (const std::shared_ptr<BaseCaptureSpecification>& spec : specs_) {
        const std::vector<ClockTime>& values = times(spec);
        int count = 0;
        // Both ends belong to the period. For 08:00, 09:00, 09:00, 10:00 and the period 09:00 to
        // 10:00, upper_bound is at 4 and lower_bound at 1, which gives 3. A period that ends
        // before it starts counts 0, where the subtraction could turn negative.
        if (first <= last)
            count = static_cast<int>(std::upper_bound(values.begin(), values.end(), last) -
                                     std::lower_bound(values.begin(), values.end(), first));
        spec_data_number_[spec.get()] = count;
        // node_index() gives the cell in column 0, while the number stands in column 1, so only
        // that neighbour is announced as changed.
        const QModelIndex cell = node_index(*node(spec.get())).siblingAtColumn(1);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

}  // namespace tervalis
