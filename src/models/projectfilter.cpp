#include "models/projectfilter.h"

#include <QCoreApplication>

#include "api/database/base/database.h"
#include "api/database/base/point.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "models/structuretree.h"
#include "models/treeproxy.h"
#include "utils/log.h"

namespace tervalis {

namespace {

// The names as the tree shows them (read once and kept by the tree), or from the project when the
// source is no structure tree.
class Names {
public:
    Names(const QAbstractItemModel* source, QString text)
        : tree_(qobject_cast<const StructureTreeModel*>(source)), text_(std::move(text))
    {
    }

    bool matches(const BaseDescribedObject& object) const
    {
        return (tree_ ? tree_->shown_name(object) : object.name()).toLower().contains(text_);
    }

    bool spec_matches(const BaseCaptureSpecification& spec) const { return matches(spec); }

    bool point_matches(const BasePoint& point) const
    {
        if (matches(point))
            return true;
        for (const auto& spec : point.capture_specifications_list())
            if (spec_matches(*spec))
                return true;
        return false;
    }

    bool unit_matches(const BaseUnit& unit) const
    {
        if (matches(unit))
            return true;
        for (const auto& point : unit.points_list())
            if (point_matches(*point))
                return true;
        return false;
    }

private:
    const StructureTreeModel* tree_;
    QString text_;
};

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
    // One change of the layout for the whole tree: testing the rows again parent by parent would
    // remove and insert rows thousands of times on a large expanded tree, and each time the
    // view's persistent indexes (one for every expanded row) are searched.
    invalidate();
}

bool ProjectTreeSortFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (filter_settings_.name.isEmpty() || !source_parent.isValid())
        return true;
    try {
        const Names names(sourceModel(), filter_settings_.name.toLower());
        const TreeItem holder = tree_item(sourceModel(), source_parent);
        const BaseObject* parent = holder.object.get();
        if (const auto* database = dynamic_cast<const BaseDatabase*>(parent)) {
            const auto unit = child_at(database->units_list(), source_row);
            return unit && names.unit_matches(*unit);
        }
        if (const auto* unit = dynamic_cast<const BaseUnit*>(parent)) {
            const auto point = child_at(unit->points_list(), source_row);
            return point && names.point_matches(*point);
        }
        if (const auto* point = dynamic_cast<const BasePoint*>(parent)) {
            const auto spec = child_at(point->capture_specifications_list(), source_row);
            return spec && names.spec_matches(*spec);
        }
        return true;
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Project tree filter"));
        return true;
    }
}

}  // namespace tervalis
