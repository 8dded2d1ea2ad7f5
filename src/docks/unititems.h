#pragma once

// The Diagrams and Routes docks: a unit chosen in the tool bar's tree combo box, the list of that
// unit's diagrams or routes below it, and the commands Edit, Delete and Create on them.

#include "docks/base.h"
#include "tabs/nodes/base.h"

#include <QPointer>

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QItemSelectionModel;
class QListView;
class QMenu;
class QSortFilterProxyModel;

namespace tervalis {

class BaseObject;
class BaseUnit;
class StructureTreeModel;

// What one of the twin docks lists, with its translated texts.
struct UnitItemsKind {
    QString title;
    QString edit_text;
    QString delete_text;
    QString create_text;
    QString edit_entry;
    QString delete_entry;
    QString create_entry;
    QString deletion_title;
    QString deletion_text;
    QString creation_error;
    QString deletion_error;
    QString log_name;
    NodeKind node_kind;
    // Whether the object is of the listed kind.
    std::function<bool(const BaseObject&)> is_item;
    std::function<std::shared_ptr<BaseNode>(const std::shared_ptr<BaseObject>&)> make_node;
    std::function<void(const std::shared_ptr<BaseUnit>&)> create;
    std::function<void(const std::shared_ptr<BaseObject>&)> remove;
    // The proxy over the tree that hides the rows under the listed kind.
    std::function<QSortFilterProxyModel*()> make_list_proxy;
};

class UnitItemsDock : public BaseTopComboboxWidget {
    Q_OBJECT

public:
    UnitItemsDock(UnitItemsKind kind, QWidget* parent);

    QSortFilterProxyModel* list_model() const { return list_model_; }
    QListView* list_view() const { return list_view_; }
    QAction* edit_action() const { return edit_action_; }
    QAction* delete_action() const { return delete_action_; }
    QAction* create_action() const { return create_action_; }

    // The controller's tree, or nullptr (no project open). The replaced proxy and the list's
    // selection model go with deleteLater.
    void set_model(StructureTreeModel* model);

    // The menu for a request at `point` (viewport coordinates), built but not run; nullptr while
    // the list has no model. The caller owns it.
    QMenu* build_menu(const QPoint& point);

    // The object of a list index (a row: the listed item; the root: the unit).
    std::shared_ptr<BaseObject> row_object(const QModelIndex& index) const;

    void edit_item(const std::shared_ptr<BaseObject>& item);
    void delete_item(const std::shared_ptr<BaseObject>& item);
    void create_item(const std::shared_ptr<BaseUnit>& unit);

public slots:
    void unit_external_selection(std::shared_ptr<tervalis::BaseUnit> unit);
    void item_activated(const QModelIndex& index);
    void current_changed(const QModelIndex& index);
    void show_menu(const QPoint& point);
    void edit_pressed();
    void delete_pressed();
    void create_pressed();
    void list_current_changed(const QModelIndex& index);

private:
    UnitItemsKind kind_;
    QSortFilterProxyModel* list_model_ = nullptr;
    QAction* edit_action_;
    QAction* delete_action_;
    QAction* create_action_;
    QListView* list_view_;
};

}  // namespace tervalis
