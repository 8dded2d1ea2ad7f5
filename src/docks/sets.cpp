/*
 * Shows the project's sets in a sorted table and turns activations and menu entries into commands
 * on them. The table reads the controller's model through a proxy that set_model() replaces as a
 * whole, while the sort is kept in the header. A row is turned into its set's number by
 * Qt::UserRole, and the commands take that number, not a model index. Opening goes to the tabs,
 * renaming and deleting to the project controller, each under run_guarded().
 */
#include "docks/sets.h"

#include "api/database/base/project.h"
#include "controls/project.h"
#include "docks/guarded.h"
#include "models/setsproxy.h"
#include "models/setstable.h"
#include "tabs/tabscontrol.h"
#include "widgets/datetimedelegate.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tervalis {

namespace {

// The log's name of the dock's errors.
QString log_name() { return QCoreApplication::translate("Logging", "Sets dock"); }

}  // namespace

SetsDock::SetsDock(QWidget* parent) : QDockWidget(parent)
{
    setWindowTitle(tr("Sets"));
    main_widget_ = new QWidget(this);
    setWidget(main_widget_);
    main_layout_ = new QVBoxLayout;
    main_widget_->setLayout(main_layout_);
    table_view_ = new QTableView(this);
    main_layout_->addWidget(table_view_);
    table_view_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_view_->setSortingEnabled(true);
    // There is no model yet, but the header remembers the column and order, and set_model() reads
    // them back for each new proxy.
    table_view_->sortByColumn(int(SetsTableModel::Columns::DATETIME), Qt::DescendingOrder);
    table_view_->setItemDelegateForColumn(int(SetsTableModel::Columns::DATETIME), new DateTimeDelegate(this));
    table_view_->horizontalHeader()->setHighlightSections(false);
    table_view_->setWordWrap(false);
    table_view_->verticalHeader()->hide();
    table_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The name column takes up the free width, so it has to follow each resize of the viewport;
    // see eventFilter().
    table_view_->viewport()->installEventFilter(this);
    set_model(project_control().sets_model());
    connect(table_view_, &QWidget::customContextMenuRequested, this, &SetsDock::show_menu);
    connect(table_view_, &QAbstractItemView::activated, this, &SetsDock::item_activated);
}

void SetsDock::set_model(SetsTableModel* model)
{
    SetsTableProxyModel* old_proxy = proxy_model_;
    // Fetched before setModel(), which installs another selection model and leaves this one alive.
    QItemSelectionModel* old_selection = table_view_->selectionModel();
    proxy_model_ = nullptr;
    if (model) {
        proxy_model_ = new SetsTableProxyModel({true, true}, this);
        proxy_model_->setSourceModel(model);
    }
    table_view_->setModel(proxy_model_);
    // Grey without a project, as the other panels' lists.
    table_view_->setEnabled(proxy_model_ != nullptr);
    if (old_selection && old_selection != table_view_->selectionModel())
        old_selection->deleteLater();
    // Only after the view has moved to the new proxy; the deletion itself waits for the event
    // loop, so a handler of the old proxy still running can return first.
    if (old_proxy)
        old_proxy->deleteLater();
    if (proxy_model_) {
        size_columns();
        // A reset gives the header new sections with the default mode.
        connect(proxy_model_, &QAbstractItemModel::modelReset, this, &SetsDock::size_columns);
    }
    // A new proxy is not sorted by the view on its own.
    const QHeaderView* header = table_view_->horizontalHeader();
    table_view_->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void SetsDock::size_columns()
{
    // The type and the date read whole; the name is as wide as its names or the free width,
    // within the dock, and the table scrolls to the date behind a long name.
    QHeaderView* header = table_view_->horizontalHeader();
    // The header has no sections without a model, and setSectionResizeMode() needs an existing
    // one.
    if (header->count() != 3)
        return;
    header->setSectionResizeMode(int(SetsTableModel::Columns::TYPE), QHeaderView::ResizeToContents);
    // Interactive leaves the width to resizeSection(), which has no lasting effect on a column
    // sized to its contents. The user may drag it too, until the next resize of the viewport sets
    // it again.
    header->setSectionResizeMode(int(SetsTableModel::Columns::NAME), QHeaderView::Interactive);
    header->setSectionResizeMode(int(SetsTableModel::Columns::DATETIME), QHeaderView::ResizeToContents);
    size_name_column();
}

void SetsDock::size_name_column()
{
    QHeaderView* header = table_view_->horizontalHeader();
    if (header->count() != 3)
        return;
    // As the header sizes a column to its contents; the others may not be sized yet.
    const QAbstractItemView* cells = table_view_;
    const auto contents = [&](SetsTableModel::Columns column) {
        // Called through QAbstractItemView because QTableView declares sizeHintForColumn()
        // protected; the table's override still runs.
        return std::max(cells->sizeHintForColumn(int(column)), header->sectionSizeHint(int(column)));
    };
    const int type = contents(SetsTableModel::Columns::TYPE);
    const int viewport = table_view_->viewport()->width();
    const int free = viewport - type - contents(SetsTableModel::Columns::DATETIME);
    // With a viewport of 400, a type of 60 and a date of 120, 220 is free. Names 100 wide get 220
    // and fill the table; names 300 wide get 300 and the table scrolls; names 500 wide stop at
    // 340, so that type and name together still fit the viewport.
    const int width = std::min(std::max(contents(SetsTableModel::Columns::NAME), free), viewport - type);
    const int name = int(SetsTableModel::Columns::NAME);
    // In a very narrow dock viewport - type may be negative; the column then keeps the width of
    // its header text.
    header->resizeSection(name, std::max(width, header->sectionSizeHint(name)));
}

bool SetsDock::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport already has its new width when the event arrives. The event is only watched: it
    // goes on to the base class, and the table still handles it.
    if (watched == table_view_->viewport() && event->type() == QEvent::Resize)
        size_name_column();
    return QDockWidget::eventFilter(watched, event);
}

QMenu* SetsDock::build_menu(const QPoint& point)
{
    if (!table_view_->model() || !proxy_model_)
        return nullptr;
    auto* menu = new QMenu(this);
    QAction* open_action = menu->addAction(tr("Open"));
    QAction* rename_action = menu->addAction(tr("Rename"));
    menu->addSeparator();
    QAction* delete_action = menu->addAction(tr("Delete"));

    const QModelIndex index = table_view_->indexAt(point);
    if (index.isValid()) {
        // Open and Rename act on the row under the pointer. The number is read now, as a model
        // index kept for the handlers could go stale while the menu is open.
        const int set_index = proxy_model_->data(index, Qt::UserRole).toInt();
        connect(open_action, &QAction::triggered, this, [this, set_index] { open_set(set_index); });
        connect(rename_action, &QAction::triggered, this, [this, set_index] { rename_set(set_index); });
    } else {
        open_action->setEnabled(false);
        rename_action->setEnabled(false);
    }

    // Delete acts on the whole selection, wherever the pointer is. Selected rows come as cells, so
    // a row can give its set's number once per column; each number is kept once.
    QList<int> selected;
    for (const QModelIndex& cell : table_view_->selectionModel()->selectedIndexes()) {
        if (!cell.isValid())
            continue;
        const int set_index = proxy_model_->data(cell, Qt::UserRole).toInt();
        if (!selected.contains(set_index))
            selected.append(set_index);
    }
    if (selected.isEmpty())
        delete_action->setEnabled(false);
    else
        connect(delete_action, &QAction::triggered, this, [this, selected] { delete_sets(selected); });
    return menu;
}

void SetsDock::show_menu(const QPoint& point)
{
    run_menu(build_menu(point), *table_view_, point);
}

void SetsDock::item_activated(const QModelIndex& index)
{
    // Indexes of a proxy already replaced are ignored, since their rows say nothing about the
    // present one.
    if (!index.isValid() || !proxy_model_ || index.model() != proxy_model_)
        return;
    open_set(proxy_model_->data(index, Qt::UserRole).toInt());
}

void SetsDock::open_set(int set_index)
{
    run_guarded(this, log_name(), tr("Opening error"), [&] {
        // Asked for anew on each call and held for its length; with no project open, nothing
        // happens and no error is shown.
        const std::shared_ptr<BaseProject> project = project_control().project();
        if (!project)
            return;
        switch (project->get_set_type(set_index)) {
        case SetType::ARRAY:
            tabs_control().open_comparison_tab(project, set_index);
            break;
        case SetType::DYNAMIC:
            tabs_control().open_dynamic_tab(project, set_index);
            break;
        }
    });
}

void SetsDock::rename_set(int set_index)
{
    const std::optional<QString> name = prompts().text_input(this, tr("Name"), tr("Name"));
    // A cancelled prompt and an empty name both leave the set as it was.
    if (!name || name->isEmpty())
        return;
    // Only the name is given; the other fields of SetUpdate keep their defaults.
    run_guarded(this, log_name(), tr("Renaming error"),
                [&] { project_control().update_set(set_index, SetUpdate{.name = *name}); });
}

void SetsDock::delete_sets(const QList<int>& set_indices)
{
    if (set_indices.isEmpty())
        return;
    // No is the default button, and anything but Yes leaves the sets alone. One question covers
    // the whole list, which then goes to the controller in one call.
    if (prompts().question(this, tr("Sets deletion"), tr("Delete sets") + QLatin1Char('?'),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    run_guarded(this, log_name(), tr("Deletion error"), [&] { project_control().delete_sets(set_indices); });
}

}  // namespace tervalis
