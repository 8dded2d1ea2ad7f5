#include "models/projectfilter.h"

#include "api/database/base/database.h"
#include "api/database/base/point.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "models/treeproxy.h"
#include "utils/log.h"

namespace tervalis {

namespace {

bool spec_matches(const BaseCaptureSpecification& spec, const QString& text)
{
    return spec.name().toLower().contains(text);
}

bool point_matches(const BasePoint& point, const QString& text)
{
    if (point.name().toLower().contains(text))
        return true;
    for (const auto& spec : point.capture_specifications_list())
        if (spec_matches(*spec, text))
            return true;
    return false;
}

bool unit_matches(const BaseUnit& unit, const QString& text)
{
    if (unit.name().toLower().contains(text))
        return true;
    for (const auto& point : unit.points_list())
        if (point_matches(*point, text))
            return true;
    return false;
}

template <class List>
auto child_at(const List& list, int row) -> typename List::value_type
{
    return row >= 0 && row < list.size() ? list.at(row) : nullptr;
}

}  // namespace

ProjectTreeSortFilterProxy::ProjectTreeSortFilterProxy(ProjectFilterSettings filter_settings, QObject* parent)
    : QSortFilterProxyModel(parent), filter_settings_(std::move(filter_settings))
{
}

void ProjectTreeSortFilterProxy::set_filter_settings(ProjectFilterSettings filter_settings)
{
    filter_settings_ = std::move(filter_settings);
    apply_filter_settings();
}

void ProjectTreeSortFilterProxy::apply_filter_settings()
{
    invalidateFilter();
}

bool ProjectTreeSortFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (filter_settings_.name.isEmpty() || !source_parent.isValid())
        return true;
    try {
        const QString text = filter_settings_.name.toLower();
        const TreeItem holder = tree_item(sourceModel(), source_parent);
        const BaseObject* parent = holder.object.get();
        if (const auto* database = dynamic_cast<const BaseDatabase*>(parent)) {
            const auto unit = child_at(database->units_list(), source_row);
            return unit && unit_matches(*unit, text);
        }
        if (const auto* unit = dynamic_cast<const BaseUnit*>(parent)) {
            const auto point = child_at(unit->points_list(), source_row);
            return point && point_matches(*point, text);
        }
        if (const auto* point = dynamic_cast<const BasePoint*>(parent)) {
            const auto spec = child_at(point->capture_specifications_list(), source_row);
            return spec && spec_matches(*spec, text);
        }
        return true;
    } catch (const std::exception& e) {
        log::exception(e, QStringLiteral("Project tree filter"));
        return true;
    }
}

}  // namespace tervalis
