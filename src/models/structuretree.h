#pragma once

// The common part of the three structure trees (project tree, routes tree, diagrams tree).
//
// A tree has one column. Under the invisible root stands one row, the project; under it the
// project's databases, their units, and two levels that differ by tree. A row's index carries
// the row's object as its internal pointer (the project, or the BaseObject itself), and a row's
// number is the object's position in its owner's child list, found by identity.
//
// The tree never watches the project: rows change only through the notifications below, which
// the project controller makes around every structural change. Between them the tree keeps, per
// parent, the child list it last read (holding the objects, so an index never points at a freed
// object) and the rows of those children, and the names and icons it showed; a notification drops
// what it makes stale (refresh() of a role what the row shows in it; a change of the rows below an
// object the icons of the object and its owners, which may sum up those rows).

#include "api/database/base/forward.h"
#include "utils/error.h"

#include <QAbstractItemModel>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tervalis {

// An object of a kind that a tree shows is missing from its owner's list.
class NotInTreeError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("NotInTreeError"); }
};

class StructureTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    ~StructureTreeModel() override;

    // The project shown; never replaced.
    const std::shared_ptr<BaseProject>& project() const { return project_; }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    // Never throws: an error of the project while a row is read is logged and gives no value.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const final;
    // The translated "Name", for section 0 of the horizontal header.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of an object: 0 for any project; an object of a kind the tree shows, its position
    // in its owner's list; nullopt for any other kind. Throws NotInTreeError for an object of a
    // shown kind that its owner does not hold.
    std::optional<int> item_row(const BaseProject& project) const;
    std::optional<int> item_row(const BaseObject& object) const;
    // The index (column 0) of an object, by the same rule; for any project it is this tree's
    // project row.
    std::optional<QModelIndex> item_index(const BaseProject& project) const;
    std::optional<QModelIndex> item_index(const BaseObject& object) const;

    // The object of a row; nullptr for the project row and an invalid index.
    std::shared_ptr<BaseObject> item_object(const QModelIndex& index) const;
    // The name of a database or of a described object as its row shows it: read once and kept
    // until refresh() of the row's display role, its removal or a reset; empty for any other object.
    QString shown_name(const BaseObject& object) const;
    // Likewise the row's icon (object_data's decoration).
    QVariant shown_icon(const BaseObject& object) const;
    bool is_project_index(const QModelIndex& index) const;

    // Row notifications, for the controller. One change is open at a time: begin, change the
    // project, end.
    void begin_insert_rows(const QModelIndex& parent, int first, int last);
    void end_insert_rows();
    void begin_remove_rows(const QModelIndex& parent, int first, int last);
    void end_remove_rows();
    // Closes the open change after the project failed to make it: the rows stand as promised
    // (empty rows for an insertion) until the next reset(), which the caller makes at once.
    void abandon_rows();
    // Reads everything anew (a model reset).
    void reset();
    // The row's `role` changed.
    void refresh(const QModelIndex& index, int role);
    // Shows nothing from now on (a model reset): for a tree whose project is closing.
    void detach();

protected:
    StructureTreeModel(std::shared_ptr<BaseProject> project, QObject* parent);

    // The children of a unit in this tree, and the children of each of those (nullopt for an
    // object that is not of the tree's lower kinds).
    virtual QList<std::shared_ptr<BaseObject>> unit_children(const BaseUnit& unit) const = 0;
    virtual std::optional<QList<std::shared_ptr<BaseObject>>> lower_children(const BaseObject& object) const = 0;
    // The owner of an object of the lower kinds; nullopt for any other object.
    virtual std::optional<std::shared_ptr<BaseObject>> lower_owner(const BaseObject& object) const = 0;
    // What a row of a database, a unit or a lower kind shows.
    virtual QVariant object_data(const BaseObject& object, int role) const = 0;


    // A status the row's icon shows, worked out by `work_out` (which may ask the rows below for
    // theirs) and kept with the icon: a refresh of the row's icon or a change of the rows below it
    // has it worked out anew. Kept only for an object its owner holds.
    int shown_status(const BaseObject& object, const std::function<int()>& work_out) const;

    template <class T>
    static QList<std::shared_ptr<BaseObject>> as_objects(const QList<std::shared_ptr<T>>& list)
    {
        return QList<std::shared_ptr<BaseObject>>(list.begin(), list.end());
    }

private:
    struct Children {
        QList<std::shared_ptr<BaseObject>> items;
        mutable std::unordered_map<const BaseObject*, int> rows;  // filled when first asked

        std::optional<int> row_of(const BaseObject* object) const;
    };
    struct OpenChange {
        bool insert = true;
        const void* parent_key = nullptr;
        QModelIndex parent;
        int first = 0;
        int last = 0;
        QList<std::shared_ptr<BaseObject>> before;
    };

    // What an internal pointer stands for.
    enum class NodeKind { ROOT, PROJECT, PLACEHOLDER, OBJECT };
    NodeKind node_kind(const QModelIndex& index) const;
    const void* node_key(const QModelIndex& index) const;

    // The children of a node (the project: project() itself; an object: the object), from the
    // cache or read anew. Throws for the root and a placeholder.
    const Children& children(const void* key, const BaseObject* object) const;
    // The owner of an object of a shown kind (nullptr: the project); nullopt for other kinds.
    std::optional<std::shared_ptr<BaseObject>> owner(const BaseObject& object) const;
    // The index of an owner (nullptr: the project row); invalid when it is not in the tree.
    QModelIndex owner_index(const std::shared_ptr<BaseObject>& owner) const;
    std::optional<int> position(const BaseObject& object) const;
    void forget(const void* key);
    void begin_change(bool insert, const QModelIndex& parent, int first, int last);

    std::shared_ptr<BaseProject> project_;
    bool detached_ = false;
    mutable std::unordered_map<const void*, Children> cache_;
    // What a row showed. The entry holds its object, so that no other object can come at its address.
    struct Shown {
        std::shared_ptr<BaseObject> object;
        std::optional<QString> name;
        std::optional<QVariant> icon;
        std::optional<int> status;
    };
    mutable std::unordered_map<const BaseObject*, Shown> shown_;
    // The entry of an object its owner holds (made when missing); nullptr for any other object.
    Shown* shown(const BaseObject& object) const;
    static void forget_icon(Shown& entry);
    // After a change of the rows below the node `key`: the icons and statuses of the node and of
    // its owners.
    void forget_icons_up(const void* key);
    std::optional<OpenChange> open_;
    QModelIndex placeholder_parent_;
    const char placeholder_ = 0;
};

}  // namespace tervalis
