/*
 * Runs a dock in which a combo box picks a unit and a list shows what lies under it, both fed from
 * the same structure tree through separate proxies. A choice in the box reaches current_changed(),
 * which maps it to the tree and makes it the list's root. The list's current row then decides
 * whether Edit and Delete are enabled. What is listed, and how it is made, opened or removed,
 * comes from the functions in kind_. The list has a model only while a unit is shown, and the
 * handlers rely on that.
 */
#include "docks/unititems.h"

#include "api/database/base/base.h"
#include "controls/selection.h"
#include "docks/guarded.h"
#include "models/structuretree.h"
#include "models/treeproxy.h"
#include "models/unitsproxy.h"
#include "tabs/registry.h"
#include "widgets/prompts.h"
#include "widgets/treecombobox.h"

#include <QAction>
#include <QIcon>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervalis {

namespace {

// Gives the view `model` and deletes the selection model it leaves behind.
void replace_view_model(QListView* view, QAbstractItemModel* model)
{
    // setModel() installs a new selection model without deleting the old one, which can no longer
    // be reached through the view afterwards.
    QItemSelectionModel* old_selection = view->selectionModel();
    view->setModel(model);
    if (old_selection && old_selection != view->selectionModel())
        old_selection->deleteLater();
}

}  // namespace

UnitItemsDock::UnitItemsDock(UnitItemsKind kind, QWidget* parent)
    : BaseTopComboboxWidget(parent), kind_(std::move(kind))
{
    // From here on only kind_ may be read: the parameter has been moved from.
    setWindowTitle(kind_.title);
    buttons_toolbar()->addSeparator();
    edit_action_ = buttons_toolbar()->addAction(QIcon(QStringLiteral("icon:edit.svg")), kind_.edit_text);
    delete_action_ = buttons_toolbar()->addAction(QIcon(QStringLiteral("icon:delete.svg")), kind_.delete_text);
    create_action_ = buttons_toolbar()->addAction(QIcon(QStringLiteral("icon:add.svg")), kind_.create_text);
    connect(edit_action_, &QAction::triggered, this, &UnitItemsDock::edit_pressed);
    connect(delete_action_, &QAction::triggered, this, &UnitItemsDock::delete_pressed);
    connect(create_action_, &QAction::triggered, this, &UnitItemsDock::create_pressed);
    edit_action_->setEnabled(false);
    delete_action_->setEnabled(false);
    create_action_->setEnabled(false);

    list_view_ = new QListView(this);
    list_view_->setContextMenuPolicy(Qt::CustomContextMenu);
    main_layout()->addWidget(list_view_);
    // Starts in the state without a project. The list view must exist by now, and the signals are
    // connected only afterwards.
    set_model(nullptr);

    connect(list_view_, &QAbstractItemView::activated, this, &UnitItemsDock::item_activated);
    connect(list_view_, &QWidget::customContextMenuRequested, this, &UnitItemsDock::show_menu);
    connect(top_combobox(), &TreeComboBox::current_changed_signal, this, &UnitItemsDock::current_changed);
    connect(&selection_control(), &SelectionControl::current_unit_changed, this,
            &UnitItemsDock::unit_external_selection);
    setWidget(main_widget());
}

void UnitItemsDock::set_model(StructureTreeModel* model)
{
    // Only scheduled here, so the proxy is still alive while the view lets go of it below.
    if (list_model_)
        list_model_->deleteLater();
    // Cleared before the view and the combo box change: a signal they send meanwhile finds no list
    // model, and the handlers then do no more than disable commands.
    list_model_ = nullptr;
    replace_view_model(list_view_, nullptr);
    if (!model) {
        list_view_->setEnabled(false);
        top_combobox()->set_model(nullptr);
        return;
    }
    auto* units = new UnitsProxyModel(this);
    units->setSourceModel(model);
    top_combobox()->set_model(units);
    // The combo box starts below the project's row. It works on the units proxy, so the tree's
    // index has to be mapped first.
    if (const auto project_index = model->item_index(*model->project()))
        top_combobox()->set_root_index(units->mapFromSource(*project_index));
    top_combobox()->setCurrentIndex(-1);
    // The view does not get this proxy yet. Without a root it would list the tree's top rows, so
    // current_changed() attaches it once a unit is chosen.
    list_model_ = kind_.make_list_proxy();
    list_model_->setParent(this);
    list_model_->setSourceModel(model);
    // The unit shown went: the list would show the tree's top rows.
    connect(list_model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        // The view's root is a persistent index and turns invalid when its row is removed. Taking
        // the model away empties the list until current_changed() attaches it again.
        if (list_view_->model() && !list_view_->rootIndex().isValid())
            replace_view_model(list_view_, nullptr);
    });
    list_view_->setEnabled(true);
}

std::shared_ptr<BaseObject> UnitItemsDock::row_object(const QModelIndex& index) const
{
    // An index of another model, such as a proxy already replaced, must not be looked up in this
    // one.
    if (!index.isValid() || !list_model_ || index.model() != list_model_)
        return nullptr;
    return tree_item(list_model_, index).object;
}

void UnitItemsDock::current_changed(const QModelIndex& index)
{
    // Off for every new choice, until list_current_changed() sees a listed item become current.
    edit_action_->setEnabled(false);
    delete_action_->setEnabled(false);
    if (!index.isValid() || !list_model_) {
        create_action_->setEnabled(false);
        return;
    }
    // The index belongs to the combo box's proxy, while the list's proxy can only map indexes of
    // the tree beneath. A choice from any other tree is dropped here.
    const TreeSource source = tree_source(index.model(), index);
    if (!source.tree || source.tree != list_model_->sourceModel()) {
        create_action_->setEnabled(false);
        return;
    }
    // Creating needs a unit. A row of another kind still becomes the list's root below, with
    // Create disabled.
    create_action_->setEnabled(std::dynamic_pointer_cast<BaseUnit>(tree_item(source.tree, source.index).object) !=
                               nullptr);
    if (!list_view_->model()) {
        replace_view_model(list_view_, list_model_);
        // Each attachment brings a new selection model, so the connection is made again with it.
        // Changing from one unit to another keeps the model, and a second connection would run the
        // handler twice.
        connect(list_view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { list_current_changed(current); });
    }
    list_view_->setRootIndex(list_model_->mapFromSource(source.index));
}

void UnitItemsDock::list_current_changed(const QModelIndex& index)
{
    const auto object = row_object(index);
    // Rows of other kinds can be current too; for them, and for no row at all, both commands stay
    // off.
    const bool enabled = object && kind_.is_item(*object);
    edit_action_->setEnabled(enabled);
    delete_action_->setEnabled(enabled);
}

void UnitItemsDock::unit_external_selection(std::shared_ptr<BaseUnit> unit)
{
    // Made in the combo box, not in the list, so that the box shows the unit as well. Without a
    // unit or a tree the present choice stays.
    if (unit && list_model_)
        top_combobox()->set_current_item(std::static_pointer_cast<BaseObject>(unit));
}

void UnitItemsDock::item_activated(const QModelIndex& index)
{
    const auto object = row_object(index);
    if (object && kind_.is_item(*object))
        edit_item(object);
}

void UnitItemsDock::edit_pressed()
{
    // The row is read at the moment of the press and tested again, so nothing depends on the
    // button's state.
    const auto object = row_object(list_view_->currentIndex());
    if (object && kind_.is_item(*object))
        edit_item(object);
}

void UnitItemsDock::delete_pressed()
{
    const auto object = row_object(list_view_->currentIndex());
    if (object && kind_.is_item(*object))
        delete_item(object);
}

void UnitItemsDock::create_pressed()
{
    // The new item goes to the unit the list is showing. With no model the root is invalid,
    // row_object() gives null and nothing is created.
    if (auto unit = std::dynamic_pointer_cast<BaseUnit>(row_object(list_view_->rootIndex())))
        create_item(unit);
}

void UnitItemsDock::edit_item(const std::shared_ptr<BaseObject>& item)
{
    // A node kind without a default tab opens nothing; otherwise the node is built anew for each
    // request.
    if (const TabContentKind* tab = default_tabs().get(kind_.node_kind))
        emit open_tab_signal(kind_.make_node(item), tab);
}

void UnitItemsDock::delete_item(const std::shared_ptr<BaseObject>& item)
{
    const auto* named = dynamic_cast<const BaseDescribedObject*>(item.get());
    // For a diagram named Pump this asks "Delete diagram Pump?"; an object without a name leaves a
    // space before the question mark.
    const QString question =
        kind_.deletion_text + QLatin1Char(' ') + (named ? named->name() : QString()) + QLatin1Char('?');
    if (prompts().question(this, kind_.deletion_title, question, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    run_guarded(this, kind_.log_name, kind_.deletion_error, [&] { kind_.remove(item); });
}

void UnitItemsDock::create_item(const std::shared_ptr<BaseUnit>& unit)
{
    run_guarded(this, kind_.log_name, kind_.creation_error, [&] { kind_.create(unit); });
}

QMenu* UnitItemsDock::build_menu(const QPoint& point)
{
    if (!list_view_->model())
        return nullptr;
    auto* menu = new QMenu(this);
    const QModelIndex index = list_view_->indexAt(point);
    std::shared_ptr<BaseObject> object;
    if (index.isValid()) {
        // Makes the row under the pointer current, so that the tool bar's commands and the menu's
        // act on the same item.
        list_view_->setCurrentIndex(index);
        object = row_object(index);
    }
    if (object && kind_.is_item(*object)) {
        // The handler holds its own shared pointer, so the object lives as long as the menu even
        // if its row goes meanwhile.
        connect(menu->addAction(QIcon(QStringLiteral("icon:edit.svg")), kind_.edit_entry), &QAction::triggered,
                this, [this, object] { edit_item(object); });
        connect(menu->addAction(QIcon(QStringLiteral("icon:delete.svg")), kind_.delete_entry),
                &QAction::triggered, this, [this, object] { delete_item(object); });
        menu->addSeparator();
    }
    // Offered on empty space as well; the unit is looked up only when the entry is chosen.
    connect(menu->addAction(QIcon(QStringLiteral("icon:add.svg")), kind_.create_entry), &QAction::triggered, this,
            [this] { create_pressed(); });
    return menu;
}

void UnitItemsDock::show_menu(const QPoint& point)
{
    run_menu(build_menu(point), *list_view_, point);
}

}  // namespace tervalis
