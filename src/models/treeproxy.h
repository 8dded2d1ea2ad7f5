#pragma once

// Reading the rows of a structure tree (models/structuretree.h) through proxies over it.

#include "api/database/base/forward.h"

#include <QModelIndex>

#include <memory>

class QAbstractItemModel;

namespace tervalis {

class StructureTreeModel;

// What a row of a structure tree shows: the project, one of its objects, or nothing.
struct TreeItem {
    bool is_project = false;
    std::shared_ptr<BaseObject> object;  // nullptr for the project row and for no row

    // The row's identity, comparable with the address of a project or of an object.
    const void* identity(const StructureTreeModel& tree) const;
};

// The structure tree under `model` and the index of `index` in it, following every proxy in
// between; the tree is nullptr when the chain ends at another kind of model.
struct TreeSource {
    const StructureTreeModel* tree = nullptr;
    QModelIndex index;
};
TreeSource tree_source(const QAbstractItemModel* model, const QModelIndex& index);

// The item of an index of the structure tree (an invalid index or no tree give no item).
TreeItem tree_item(const StructureTreeModel* tree, const QModelIndex& source_index);
// The item behind an index of `model` (a structure tree or a proxy chain over one).
TreeItem tree_item(const QAbstractItemModel* model, const QModelIndex& index);

// Whether a source row's parent is the root, the project row or an object of one of `Kinds`
// (for a proxy's filterAcceptsRow; the including file sees the kinds' definitions).
template <class... Kinds>
bool tree_parent_is(const QAbstractItemModel* source, const QModelIndex& source_parent)
{
    if (!source_parent.isValid())
        return true;
    const TreeItem holder = tree_item(source, source_parent);
    return holder.is_project || (... || (dynamic_cast<const Kinds*>(holder.object.get()) != nullptr));
}

}  // namespace tervalis
