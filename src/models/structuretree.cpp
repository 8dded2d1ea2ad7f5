/*
 * Presents a project as a lazily read tree: the project at the top, then databases, units and the
 * levels a subclass adds. An index carries just the address of its object as internal pointer;
 * children() leads down from it, through lists kept in cache_ under that address, and owner()
 * leads up. Names, icons and statuses are kept apart in shown_. A change of the project has to be
 * bracketed by a begin and an end call, or closed with abandon_rows, because otherwise the cached
 * lists go on showing the old rows.
 */
#include "models/structuretree.h"

#include "api/database/base/base.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace tervalis {

StructureTreeModel::StructureTreeModel(std::shared_ptr<BaseProject> project, QObject* parent)
    : QAbstractItemModel(parent), project_(std::move(project))
{
}

StructureTreeModel::~StructureTreeModel() = default;

// The row map is built at the first lookup and belongs to this one list, so whoever replaces the
// items has to replace the map with them.
std::optional<int> StructureTreeModel::Children::row_of(const BaseObject* object) const
{
    if (rows.empty())
        for (int row = 0; row < items.size(); ++row)
            rows.emplace(items[row].get(), row);  // emplace keeps the first of a repeated object
    const auto found = rows.find(object);
    if (found == rows.end())
        return std::nullopt;
    return found->second;
}

// Tells nodes apart by the internal pointer alone. Callers cast an OBJECT pointer straight back to
// BaseObject, so indexes must be created from a BaseObject pointer and not from one to a derived
// type.
StructureTreeModel::NodeKind StructureTreeModel::node_kind(const QModelIndex& index) const
{
    if (!index.isValid())
        return NodeKind::ROOT;
    const void* pointer = index.internalPointer();
    if (pointer == static_cast<const void*>(project_.get()))
        return NodeKind::PROJECT;
    if (pointer == &placeholder_)
        return NodeKind::PLACEHOLDER;
    return NodeKind::OBJECT;
}

const void* StructureTreeModel::node_key(const QModelIndex& index) const
{
    return index.internalPointer();
}

// A null object stands for the project. The list is read once and then served from cache_, so
// later changes in the project stay unseen until the entry is erased. A kind that lower_children
// does not know gets an empty list.
const StructureTreeModel::Children& StructureTreeModel::children(const void* key, const BaseObject* object) const
{
    const auto cached = cache_.find(key);
    if (cached != cache_.end())
        return cached->second;
    QList<std::shared_ptr<BaseObject>> items;
    if (!object) {
        items = as_objects(project_->databases_list());
    } else if (const auto* database = dynamic_cast<const BaseDatabase*>(object)) {
        items = as_objects(database->units_list());
    } else if (const auto* unit = dynamic_cast<const BaseUnit*>(object)) {
        items = unit_children(*unit);
    } else {
        items = lower_children(*object).value_or(QList<std::shared_ptr<BaseObject>>());
    }
    return cache_.emplace(key, Children{std::move(items), {}}).first->second;
}

// Has three results: nullopt for a kind without a level in this tree, a null pointer for a
// database, whose owner is the project, and otherwise the owning object.
std::optional<std::shared_ptr<BaseObject>> StructureTreeModel::owner(const BaseObject& object) const
{
    if (dynamic_cast<const BaseDatabase*>(&object))
        return std::shared_ptr<BaseObject>();
    if (const auto* unit = dynamic_cast<const BaseUnit*>(&object))
        return std::shared_ptr<BaseObject>(unit->parent());
    return lower_owner(object);
}

// Finds the owner, then searches the owner's list: the third unit of a database is at row 2. An
// object no longer in that list has no position, even where its owner is known.
std::optional<int> StructureTreeModel::position(const BaseObject& object) const
{
    const std::optional<std::shared_ptr<BaseObject>> found = owner(object);
    if (!found)
        return std::nullopt;
    const BaseObject* holder = found->get();
    const void* key = holder ? static_cast<const void*>(holder) : static_cast<const void*>(project_.get());
    return children(key, holder).row_of(&object);
}

QModelIndex StructureTreeModel::owner_index(const std::shared_ptr<BaseObject>& holder) const
{
    if (!holder)
        return createIndex(0, 0, static_cast<const void*>(project_.get()));
    const std::optional<int> row = position(*holder);
    return row ? createIndex(*row, 0, static_cast<const void*>(holder.get())) : QModelIndex();
}

int StructureTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

int StructureTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    switch (node_kind(parent)) {
    case NodeKind::ROOT:
        // A detached model has no project row, so views find no way down to the objects.
        return detached_ ? 0 : 1;
    case NodeKind::PLACEHOLDER:
        return 0;
    case NodeKind::PROJECT:
        return int(children(node_key(parent), nullptr).items.size());
    case NodeKind::OBJECT:
        break;
    }
    return int(children(node_key(parent), static_cast<const BaseObject*>(parent.internalPointer())).items.size());
}

QModelIndex StructureTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex goes through rowCount, which fills the cache and makes sure that the row exists in
    // the list used below.
    if (!hasIndex(row, column, parent))
        return {};
    const NodeKind kind = node_kind(parent);
    if (kind == NodeKind::ROOT)
        return createIndex(row, column, static_cast<const void*>(project_.get()));
    const auto* object = kind == NodeKind::OBJECT ? static_cast<const BaseObject*>(parent.internalPointer()) : nullptr;
    const std::shared_ptr<BaseObject>& child = children(node_key(parent), object).items.at(row);
    // Null entries come from abandon_rows. They get the placeholder's address, because node_kind
    // would take a null pointer for an object.
    return createIndex(row, column, child ? static_cast<const void*>(child.get()) : &placeholder_);
}

QModelIndex StructureTreeModel::parent(const QModelIndex& index) const
{
    switch (node_kind(index)) {
    case NodeKind::ROOT:
    case NodeKind::PROJECT:
        return {};
    case NodeKind::PLACEHOLDER:
        // An empty row has no object to ask for its owner, so the parent noted by abandon_rows is
        // used.
        return placeholder_parent_;
    case NodeKind::OBJECT:
        break;
    }
    const std::optional<std::shared_ptr<BaseObject>> holder =
        owner(*static_cast<const BaseObject*>(index.internalPointer()));
    return holder ? owner_index(*holder) : QModelIndex();
}

QVariant StructureTreeModel::data(const QModelIndex& index, int role) const
{
    try {
        switch (node_kind(index)) {
        case NodeKind::ROOT:
        case NodeKind::PLACEHOLDER:
            return {};
        case NodeKind::PROJECT:
            if (role == Qt::DisplayRole)
                return tr("Project") + QStringLiteral(" (") + QFileInfo(project_->file_path()).fileName() +
                       QStringLiteral(")");
            if (role == Qt::DecorationRole)
                return QIcon(QStringLiteral("icon:draft.svg"));
            return {};
        case NodeKind::OBJECT:
            break;
        }
        const auto& object = *static_cast<const BaseObject*>(index.internalPointer());
        return role == Qt::DecorationRole ? shown_icon(object) : object_data(object, role);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "StructureTreeModel::data"));
        return {};
    }
}

QVariant StructureTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return tr("Name");
    return {};
}

std::optional<int> StructureTreeModel::item_row(const BaseProject&) const
{
    return 0;
}

std::optional<int> StructureTreeModel::item_row(const BaseObject& object) const
{
    // Nullopt says that this tree has no level for the object; an object of a known level that its
    // owner's list lacks is an error instead.
    if (!owner(object))
        return std::nullopt;
    const std::optional<int> row = position(object);
    if (!row)
        throw NotInTreeError(QCoreApplication::translate("Program", "The object is not in its owner's list"));
    return row;
}

std::optional<QModelIndex> StructureTreeModel::item_index(const BaseProject&) const
{
    return createIndex(0, 0, static_cast<const void*>(project_.get()));
}

std::optional<QModelIndex> StructureTreeModel::item_index(const BaseObject& object) const
{
    const std::optional<int> row = item_row(object);
    if (!row)
        return std::nullopt;
    return createIndex(*row, 0, static_cast<const void*>(&object));
}

// Hands out the list's own pointer only after checking the index against the current rows: the
// same row must still hold the same object. An index kept across an insertion or removal therefore
// gives nullptr once its object has moved to another row.
std::shared_ptr<BaseObject> StructureTreeModel::item_object(const QModelIndex& index) const
{
    if (node_kind(index) != NodeKind::OBJECT || index.model() != this)
        return nullptr;
    const QModelIndex holder = parent(index);
    const NodeKind kind = node_kind(holder);
    if (kind != NodeKind::PROJECT && kind != NodeKind::OBJECT)
        return nullptr;
    const auto* object = kind == NodeKind::OBJECT ? static_cast<const BaseObject*>(holder.internalPointer()) : nullptr;
    const QList<std::shared_ptr<BaseObject>>& items = children(node_key(holder), object).items;
    if (index.row() >= items.size() || items[index.row()].get() != index.internalPointer())
        return nullptr;
    return items[index.row()];
}

bool StructureTreeModel::is_project_index(const QModelIndex& index) const
{
    return index.model() == this && node_kind(index) == NodeKind::PROJECT;
}

// Has to run before the project changes, as it copies the list for end_remove_rows and
// abandon_rows. Reading the list also fills the cache, so views still see the old rows while the
// project is being changed. Only one change can be open at a time.
void StructureTreeModel::begin_change(bool insert, const QModelIndex& parent, int first, int last)
{
    if (open_)
        throw Error(QCoreApplication::translate("Program", "A change of the tree is already open"));
    const NodeKind kind = node_kind(parent);
    if (kind != NodeKind::PROJECT && kind != NodeKind::OBJECT)
        throw Error(
            QCoreApplication::translate("Program", "A change of the tree needs the project or an object as parent"));
    const auto* object = kind == NodeKind::OBJECT ? static_cast<const BaseObject*>(parent.internalPointer()) : nullptr;
    open_ = OpenChange{insert, node_key(parent), parent, first, last, children(node_key(parent), object).items};
}

void StructureTreeModel::begin_insert_rows(const QModelIndex& parent, int first, int last)
{
    begin_change(true, parent, first, last);
    beginInsertRows(parent, first, last);
}

void StructureTreeModel::end_insert_rows()
{
    if (!open_)
        return;
    // The old list goes before endInsertRows, because views may ask for the new row count as soon
    // as that call notifies them.
    cache_.erase(open_->parent_key);
    forget_icons_up(open_->parent_key);
    open_.reset();
    endInsertRows();
}

void StructureTreeModel::begin_remove_rows(const QModelIndex& parent, int first, int last)
{
    begin_change(false, parent, first, last);
    beginRemoveRows(parent, first, last);
}

void StructureTreeModel::end_remove_rows()
{
    if (!open_)
        return;
    const OpenChange change = std::move(*open_);
    open_.reset();
    cache_.erase(change.parent_key);
    forget_icons_up(change.parent_key);
    // With first 2 and last 4 this takes 3 objects. Their entries must go, since the keys are
    // addresses and a later object could be created at the same one. The copy in `change` keeps
    // the removed objects alive until endRemoveRows is through.
    for (const std::shared_ptr<BaseObject>& removed : change.before.mid(change.first, change.last - change.first + 1)) {
        if (removed) {
            shown_.erase(removed.get());
            forget(removed.get());
        }
    }
    endRemoveRows();
}

// Closes an open change without reading the project. Qt expects the row count that the begin call
// announced, so the cached list is made to match it. With 5 rows, an insertion at 2 to 3 leaves 7,
// two of them empty, and a removal of 1 to 2 leaves 3. The made-up list is shown until its cache
// entry is dropped, for example by reset.
void StructureTreeModel::abandon_rows()
{
    if (!open_)
        return;
    const OpenChange change = std::move(*open_);
    open_.reset();
    // The rows as promised: empty rows in place of those that were to come, or without those that
    // were to go.
    const int count = change.last - change.first + 1;
    QList<std::shared_ptr<BaseObject>> rows = change.before.mid(0, change.first);
    if (change.insert) {
        for (int i = 0; i < count; ++i)
            rows.append(nullptr);
        rows.append(change.before.mid(change.first));
        placeholder_parent_ = change.parent;
    } else {
        rows.append(change.before.mid(change.last + 1));
    }
    cache_[change.parent_key] = Children{std::move(rows), {}};
    if (change.insert)
        endInsertRows();
    else
        endRemoveRows();
}

void StructureTreeModel::forget(const void* key)
{
    const auto found = cache_.find(key);
    if (found == cache_.end())
        return;
    // Takes the list out before going deeper: the recursion erases further cache entries, and the
    // objects stay alive here while their addresses serve as keys.
    const QList<std::shared_ptr<BaseObject>> items = std::move(found->second.items);
    cache_.erase(found);
    for (const std::shared_ptr<BaseObject>& item : items) {
        if (item) {
            shown_.erase(item.get());
            forget(item.get());
        }
    }
}

void StructureTreeModel::reset()
{
    // An open insertion or removal is closed first, so that its begin call gets its end before the
    // reset starts.
    abandon_rows();
    beginResetModel();
    cache_.clear();
    shown_.clear();
    placeholder_parent_ = QModelIndex();
    endResetModel();
}

// Drops the value kept for the given role, so that views told by dataChanged read it afresh. For
// roles other than name and icon nothing is kept here, and the signal is enough.
void StructureTreeModel::refresh(const QModelIndex& index, int role)
{
    if (node_kind(index) == NodeKind::OBJECT) {
        if (const auto found = shown_.find(static_cast<const BaseObject*>(index.internalPointer()));
            found != shown_.end()) {
            if (role == Qt::DisplayRole)
                found->second.name.reset();
            else if (role == Qt::DecorationRole)
                forget_icon(found->second);
        }
    }
    emit dataChanged(index, index, {role});
}

void StructureTreeModel::detach()
{
    abandon_rows();
    beginResetModel();
    detached_ = true;
    cache_.clear();
    shown_.clear();
    placeholder_parent_ = QModelIndex();
    endResetModel();
}

// Returns the stored entry or makes one. Nullptr means that the object is not held by its owner;
// callers then work the value out each time without storing it.
StructureTreeModel::Shown* StructureTreeModel::shown(const BaseObject& object) const
{
    const auto found = shown_.find(&object);
    if (found != shown_.end())
        return &found->second;
    // Kept only for an object its owner holds (not for a deleted one).
    const std::optional<std::shared_ptr<BaseObject>> holder = owner(object);
    if (!holder)
        return nullptr;
    const BaseObject* owner_object = holder->get();
    const Children& siblings = children(
        owner_object ? static_cast<const void*>(owner_object) : static_cast<const void*>(project_.get()), owner_object);
    const std::optional<int> row = siblings.row_of(&object);
    if (!row)
        return nullptr;
    return &shown_.emplace(&object, Shown{siblings.items[*row], {}, {}, {}}).first->second;
}

QString StructureTreeModel::shown_name(const BaseObject& object) const
{
    const auto* database = dynamic_cast<const BaseDatabase*>(&object);
    const auto* described = database ? nullptr : dynamic_cast<const BaseDescribedObject*>(&object);
    if (!database && !described)
        return {};
    Shown* entry = shown(object);
    if (entry && entry->name)
        return *entry->name;
    const QString name = database ? database->name() : described->name();
    if (entry)
        entry->name = name;
    return name;
}

QVariant StructureTreeModel::shown_icon(const BaseObject& object) const
{
    Shown* entry = shown(object);
    if (entry && entry->icon)
        return *entry->icon;
    const QVariant icon = object_data(object, Qt::DecorationRole);
    // An empty QVariant is stored too, so an object without an icon is not asked again.
    if (entry)
        entry->icon = icon;
    return icon;
}

// Icon and status go together, so a new icon is not combined with an old status; the name stays.
void StructureTreeModel::forget_icon(Shown& entry)
{
    entry.icon.reset();
    entry.status.reset();
}

// Runs work_out only when no status is kept or the object is not held. If it throws, nothing is
// stored and the next call tries again.
int StructureTreeModel::shown_status(const BaseObject& object, const std::function<int()>& work_out) const
{
    Shown* entry = shown(object);
    if (entry && entry->status)
        return *entry->status;
    const int status = work_out();
    if (entry)
        entry->status = status;
    return status;
}

// Clears icon and status of the changed parent and of its owners, since they may depend on what
// lies below. The project is turned away first, because its key is not a BaseObject pointer; the
// walk ends after a database, whose owner is null.
void StructureTreeModel::forget_icons_up(const void* key)
{
    if (key == static_cast<const void*>(project_.get()))
        return;
    for (const BaseObject* object = static_cast<const BaseObject*>(key); object;) {
        if (const auto found = shown_.find(object); found != shown_.end())
            forget_icon(found->second);
        const std::optional<std::shared_ptr<BaseObject>> holder = owner(*object);
        object = holder ? holder->get() : nullptr;
    }
}

}  // namespace tervalis
