/*
 * Looks up the object behind a proxy row in the source tree and makes a row selectable only where
 * that object is a capture specification.
 */
#include "models/specsproxy.h"

#include "api/database/base/spec.h"
#include "models/structuretree.h"

namespace tervalis {

std::shared_ptr<BaseObject> SpecsProxyModel::object_of(const QModelIndex& index) const
{
    // Needs a StructureTreeModel as the direct source; with another model, flags disables every
    // row and spec_by_index finds nothing.
    const auto* tree = qobject_cast<const StructureTreeModel*>(sourceModel());
    if (!index.isValid() || !tree)
        return nullptr;
    return tree->item_object(mapToSource(index));
}

Qt::ItemFlags SpecsProxyModel::flags(const QModelIndex& index) const
{
    if (!std::dynamic_pointer_cast<BaseCaptureSpecification>(object_of(index)))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

std::shared_ptr<BaseCaptureSpecification> SpecsProxyModel::spec_by_index(const QModelIndex& index) const
{
    return std::dynamic_pointer_cast<BaseCaptureSpecification>(object_of(index));
}

}  // namespace tervalis
