/*
 * Keeps a picker of capture specifications, a table of the picked one's measurements and the tool
 * bar's actions in step. The picker decides what is shown: its change signal leads to show_spec(),
 * which hands the specification to the table model, and a filtering and sorting proxy stands
 * between that model and the view. Changes made elsewhere arrive as signals of the project control
 * and are applied if they concern the open project and the shown specification. Measurements are
 * identified by text keys read from the view's rows, so actions do not depend on row numbers. The
 * models exist while a project is set, so the methods check them before use.
 */
#include "docks/data.h"

#include "api/database/base/point.h"
#include "api/database/base/project.h"
#include "api/database/base/spec.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "tabs/tabscontrol.h"
#include "dialogs/datafilter.h"
#include "docks/guarded.h"
#include "models/datatable.h"
#include "models/project.h"
#include "models/specsproxy.h"
#include "tabs/nodes/database/data.h"
#include "tabs/registry.h"
#include "tabs/widgets/tab.h"
#include "utils/distincttexts.h"
#include "utils/log.h"
#include "widgets/datetimedelegate.h"
#include "widgets/plot/dataobjects.h"
#include "widgets/exposed.h"
#include "widgets/progresssteps.h"
#include "widgets/prompts.h"
#include "widgets/treecombobox.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tervalis {

namespace {

const QString filter_off_icon = QStringLiteral("icon:filter_alt_off.svg");
const QString filter_on_icon = QStringLiteral("icon:filter_alt.svg");
// The log's name of the dock's errors.
QString log_name() { return QCoreApplication::translate("Logging", "Data dock"); }

}  // namespace

// Maps a status code to its configured colour. The two special codes share one switch with the
// AlertStatus values, so they must stay distinct from them. The colours are read from the
// configuration at each call, so a changed colour shows at the next paint.
QColor AlertStatusDelegate::status_color(const QVariant& status)
{
    // An invalid variant converts to 0, which could be taken for a real status code, so it is
    // sorted out before toInt().
    if (!status.isValid())
        return QColor(Qt::white);
    const AlertColors colors = config().alert_colors();
    switch (status.toInt()) {
    case unreliable_status:
        return colors.unreliable;
    case wrong_parameters_status:
        return colors.invalid_parameters;
    case int(AlertStatus::DISABLED):
        return colors.disabled;
    case int(AlertStatus::NORMAL):
        return colors.normal;
    case int(AlertStatus::ATTENTION):
        return colors.attention;
    case int(AlertStatus::WARNING):
        return colors.warning;
    case int(AlertStatus::ALERT):
        return colors.alert;
    // A code that has no colour of its own is painted white, like a missing status, and still gets
    // the black outline.
    default:
        return QColor(Qt::white);
    }
}

// The base class's paint is not called, so the numeric code in the display role chooses the colour
// and is not written as text.
void AlertStatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPen pen(QColor(Qt::black));
    pen.setWidthF(1.0);
    painter->setPen(pen);
    painter->setBrush(status_color(index.data(Qt::DisplayRole)));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawEllipse(option.rect.center(), 6, 6);
}

DataDock::DataDock(QWidget* parent)
    : BaseTopComboboxWidget(parent), filter_settings_(DataFilterSettings::make_default())
{
    setWindowTitle(tr("Data"));
    QToolBar* bar = buttons_toolbar();
    bar->addSeparator();
    filter_action_ = bar->addAction(QIcon(filter_off_icon), tr("Filter"));
    // The property repeats the icon's resource name, and replace_filter_settings() changes both
    // together.
    filter_action_->setProperty("icon_resource", filter_off_icon);
    view_action_ = bar->addAction(QIcon(QStringLiteral("icon:visibility.svg")), tr("View"));
    delete_action_ = bar->addAction(QIcon(QStringLiteral("icon:delete.svg")), tr("Delete"));
    connect(filter_action_, &QAction::triggered, this, &DataDock::filter_pressed);
    connect(view_action_, &QAction::triggered, this, &DataDock::view_pressed);
    connect(delete_action_, &QAction::triggered, this, &DataDock::delete_pressed);
    view_action_->setEnabled(false);
    delete_action_->setEnabled(false);

    alert_delegate_ = new AlertStatusDelegate(this);
    table_view_ = new QTableView(this);
    // Column delegates belong to the view, not to the model, so they are set once here and hold
    // for every model that set_table_model() puts in later.
    table_view_->setItemDelegateForColumn(ALERT_STATUS, alert_delegate_);
    table_view_->setItemDelegateForColumn(DATETIME, new DateTimeDelegate(this));
    table_view_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_view_->setSortingEnabled(true);
    // No model is set yet, so this leaves its mark in the header's sort indicator, from which
    // set_table_model() takes the column and order for each new model.
    table_view_->sortByColumn(DATETIME, Qt::DescendingOrder);
    table_view_->horizontalHeader()->setStretchLastSection(true);
    table_view_->horizontalHeader()->setHighlightSections(false);
    table_view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_view_->verticalHeader()->setVisible(false);
    table_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_view_->setDragEnabled(true);
    // Rows can be dragged out, but the table takes no drops.
    table_view_->setDragDropMode(QAbstractItemView::DragOnly);
    main_layout()->addWidget(table_view_);
    // Brings the dock into its state without a project. It must come after the actions and the
    // table are made, since it ends in update_actions(), and it comes before the connections
    // below, so the picker's changes during this call do not reach tree_current_changed().
    set_project(nullptr, nullptr);

    connect(table_view_, &QAbstractItemView::activated, this, &DataDock::item_activated);
    connect(table_view_, &QWidget::customContextMenuRequested, this, &DataDock::show_menu);
    connect(top_combobox(), &TreeComboBox::current_changed_signal, this, &DataDock::tree_current_changed);
    connect(&project_control(), &ProjectControl::object_deleted_signal, this, &DataDock::data_deleted);
    connect(&project_control(), &ProjectControl::object_created_signal, this, &DataDock::data_created);
    connect(&project_control(), &ProjectControl::object_event_signal, this, &DataDock::object_event);
    connect(&selection_control(), &SelectionControl::current_spec_changed, this, &DataDock::spec_external_selection);
    setWidget(main_widget());
}

// There are three outcomes: without a tree model both the picker and the table are empty; with a
// tree model but no project the picker has its tree and the table has no model; with both, a new
// table model and proxy are made. deleteLater() puts the old pair's end off to the event loop, so
// the view still has a live model until set_table_model() replaces it.
void DataDock::set_project(std::shared_ptr<BaseProject> project, ProjectTreeModel* model)
{
    project_ = std::move(project);
    // The picker disposes of its own model; the table's pair goes here.
    if (data_table_model_)
        data_table_model_->deleteLater();
    if (sort_data_table_model_)
        sort_data_table_model_->deleteLater();
    if (!model) {
        spec_tree_model_ = nullptr;
        top_combobox()->set_model(nullptr);
        data_table_model_ = nullptr;
        sort_data_table_model_ = nullptr;
        set_table_model(nullptr);
        return;
    }
    spec_tree_model_ = new SpecsProxyModel(this);
    spec_tree_model_->setSourceModel(model);
    top_combobox()->set_model(spec_tree_model_);
    top_combobox()->tree_view()->expandAll();
    // The picker is rooted at the project's own item, so it lists what lies under the project.
    // When the model has no project or no index for it, the root is left as it is.
    if (const auto project_index = model->project() ? model->item_index(*model->project()) : std::nullopt)
        top_combobox()->set_root_index(spec_tree_model_->mapFromSource(*project_index));
    // Nothing is picked at first, so the new table has no specification until the user or the
    // selection control chooses one.
    top_combobox()->setCurrentIndex(-1);
    if (!project_) {
        data_table_model_ = nullptr;
        sort_data_table_model_ = nullptr;
        set_table_model(nullptr);
        return;
    }
    data_table_model_ = new DataTableModel(project_, this);
    // The proxy starts with the dock's current filter, which may have been chosen before this
    // project was opened.
    sort_data_table_model_ = new DataTableSortFilterProxy(filter_settings_, this);
    sort_data_table_model_->setSourceModel(data_table_model_);
    set_table_model(sort_data_table_model_);
}

void DataDock::set_table_model(DataTableSortFilterProxy* model)
{
    // Taken before setModel(), because the view then makes a new selection model and does not
    // delete the old one.
    QItemSelectionModel* old_selection = table_view_->selectionModel();
    // The old selection model lives on until the event loop deletes it, and must not call
    // update_actions() for the new table in the meantime.
    if (old_selection)
        disconnect(old_selection, nullptr, this, nullptr);
    table_view_->setModel(model);
    table_view_->setEnabled(model != nullptr);
    // A new model is sorted as the header shows: by the user's last choice, first newest first.
    if (model)
        model->sort(table_view_->horizontalHeader()->sortIndicatorSection(),
                    table_view_->horizontalHeader()->sortIndicatorOrder());
    // A view without a model can still have a selection model, so both are checked.
    if (QItemSelectionModel* selection = table_view_->selectionModel(); selection && model) {
        // Both signals are needed: the current row can move without a change of the selection, and
        // the selection can change while the current row stays.
        connect(selection, &QItemSelectionModel::currentRowChanged, this, &DataDock::update_actions);
        connect(selection, &QItemSelectionModel::selectionChanged, this, &DataDock::update_actions);
    }
    // A selection model that the view still uses must not be deleted, hence the comparison.
    if (old_selection && old_selection != table_view_->selectionModel())
        old_selection->deleteLater();
    // View and Delete act on rows of this model: none are selected yet.
    update_actions();
}

// View follows the current row and Delete follows the selection, so one can be enabled without the
// other.
void DataDock::update_actions()
{
    const QItemSelectionModel* selection = table_view_->model() ? table_view_->selectionModel() : nullptr;
    view_action_->setEnabled(selection && selection->currentIndex().isValid());
    // This counts ranges, not rows: rows 2 to 5 selected together may count as one. Any count
    // above zero means that something is selected.
    delete_action_->setEnabled(selection && selection->selection().count() > 0);
}

// An index that is invalid, or that yields no specification, empties the table.
void DataDock::tree_current_changed(const QModelIndex& index)
{
    if (!data_table_model_)
        return;
    show_spec(index.isValid() && spec_tree_model_ ? spec_tree_model_->spec_by_index(index) : nullptr);
    // Both are switched off by hand, because a selection model cleared by a reset of its model
    // emits no signals, so update_actions() may not be called.
    delete_action_->setEnabled(false);
    view_action_->setEnabled(false);
}

// Sets the picker alone; the table follows through tree_current_changed(). A specification already
// shown is left alone, so its rows are not read again. A null one goes on to the picker.
void DataDock::spec_external_selection(std::shared_ptr<BaseCaptureSpecification> spec)
{
    if (spec && data_table_model_ && data_table_model_->spec() == spec)
        return;
    top_combobox()->set_current_item(std::static_pointer_cast<BaseObject>(spec));
}

void DataDock::data_created(std::shared_ptr<BaseProject> project, ChangedObject changed_object)
{
    data_changed(project, changed_object, true);
}

void DataDock::data_deleted(std::shared_ptr<BaseProject> project, ChangedObject changed_object)
{
    data_changed(project, changed_object, false);
}

// Applies created or deleted measurements to the table. Changes of other kinds of objects, of
// other projects or of specifications not shown are ignored.
void DataDock::data_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& changed_object,
                            bool created)
{
    const auto* link = std::get_if<DataLink>(&changed_object);
    if (!link || !project || project != project_ || !data_table_model_)
        return;
    const std::shared_ptr<BaseCaptureSpecification> spec = data_table_model_->spec();
    if (!spec || std::static_pointer_cast<BaseObject>(spec) != link->parent_object)
        return;
    // A deletion of what holds the capture specification announces its measurements once it went
    // with them: nothing is left to read.
    const std::shared_ptr<BasePoint> point = spec->parent();
    // A specification counts as gone when it has no point any more or when its point no longer
    // lists it.
    const bool gone = !point || !point->capture_specifications_list().contains(spec);
    try {
        if (gone) {
            show_spec(nullptr);
        } else {
            // Only the rows of the measurements the change names are read or go.
            const QStringList* many = std::get_if<QStringList>(&link->data_index);
            // The link carries either a list of keys or a single key; a single one becomes a list
            // of one, so the code below handles one form.
            const QStringList keys = many ? *many : QStringList{std::get<QString>(link->data_index)};
            const WaitCursor wait(keys.size() >= measurements_worth_a_wait);
            if (created) {
                data_table_model_->add_keys(keys);
            } else {
                // A current row that went leaves none current, as a reading anew would.
                const bool current_went = keys.contains(key_of(table_view_->currentIndex()));
                // The current row's key is read before this call, because the view moves its
                // current index to a neighbouring row when the current one is removed, and the
                // comparison would then see the wrong key.
                data_table_model_->remove_keys(keys);
                if (current_went && table_view_->selectionModel())
                    table_view_->selectionModel()->clearCurrentIndex();
            }
        }
    } catch (const std::exception& e) {
        // An error is logged and goes no further, so the actions are still brought up to date
        // below.
        log::exception(e, log_name());
    }
    update_actions();
}

// The caller must have checked that the table model exists.
void DataDock::show_spec(std::shared_ptr<BaseCaptureSpecification> spec)
{
    // The count is read before the specification is moved away in the next statement, and the
    // cursor object lives until the model has taken it.
    const WaitCursor wait(spec && spec->data_count() >= measurements_worth_a_wait);
    data_table_model_->set_spec(std::move(spec));
}

void DataDock::object_event(std::shared_ptr<BaseProject> project, std::shared_ptr<BaseObject> db_object,
                            ObjectEventPtr event)
{
    if (!project || project != project_ || !data_table_model_)
        return;
    const auto rerated = std::dynamic_pointer_cast<const AlertSettingsChangedEvent>(event);
    // Other events of the object do not affect the table.
    if (!rerated)
        return;
    const auto& spec = data_table_model_->spec();
    if (!spec || std::static_pointer_cast<BaseObject>(spec) != db_object)
        return;
    // The pointer leads into the event, which `rerated` keeps alive during the call.
    data_table_model_->reload_statuses(&rerated->rated);
}

// Gives an empty key for an invalid index or one that belongs to another model, such as a replaced
// proxy. Callers take an empty key as no row.
QString DataDock::key_of(const QModelIndex& view_index) const
{
    if (!view_index.isValid() || !table_view_->model() || view_index.model() != table_view_->model())
        return {};
    return view_index.data(Qt::UserRole).toString();
}

QStringList DataDock::selected_keys() const
{
    const QItemSelectionModel* selection = table_view_->model() ? table_view_->selectionModel() : nullptr;
    if (!selection)
        return {};
    // Every row of a plant's capture specification may be selected.
    QModelIndexList indexes = selection->selectedIndexes();
    // The selection gives its cells in no promised order. Cells (3,1), (0,1), (0,0) become (0,0),
    // (0,1), (3,1), so the key of row 0 comes before that of row 3.
    std::sort(indexes.begin(), indexes.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    // Whole rows are selected, so each row brings one index per visible column, all with the same
    // key. The number of indexes is therefore an upper bound for the distinct keys.
    DistinctTexts keys(indexes.size());
    for (const QModelIndex& index : indexes)
        keys.take(key_of(index));
    return keys.texts();
}

void DataDock::view_pressed()
{
    const QString key = key_of(table_view_->currentIndex());
    if (!key.isEmpty())
        view_index(key);
}

// Opens nothing itself: it emits a node for the measurement together with the default tab kind for
// data. The specification comes from the table model, so the key must be one of the shown table.
void DataDock::view_index(const QString& data_index)
{
    if (!data_table_model_ || !data_table_model_->spec())
        return;
    emit open_tab_signal(std::make_shared<DataNode>(project_, data_table_model_->spec(), data_index),
                         default_tabs().get(NodeKind::DATA));
}

void DataDock::item_activated(const QModelIndex& index)
{
    const QString key = key_of(index);
    if (!key.isEmpty())
        view_index(key);
}

// View acts on the row under the pointer, while Comparison and Delete act on all selected rows.
QMenu* DataDock::build_menu(const QPoint& point)
{
    auto* menu = new QMenu(this);
    const QString view_key = key_of(table_view_->indexAt(point));
    const std::shared_ptr<BaseCaptureSpecification> spec =
        data_table_model_ ? data_table_model_->spec() : nullptr;
    // The entries below copy these keys, so they act on what was selected when the menu was built,
    // even if the selection changes while it is open.
    const QStringList keys = selected_keys();
    // Only what a comparison can draw is offered to one.
    if (!keys.isEmpty() && spec && has_array_curve(spec->capt_type())) {
        QMenu* comparison = menu->addMenu(tr("Comparison"));
        connect(comparison->addAction(tr("New Tab")), &QAction::triggered, this,
                [this, spec, keys] { open_comparison(spec, keys); });
        comparison->addSeparator();
        for (TabWidget* tab : tabs_control().comparison_tabs()) {
            // The tab may be closed while the menu is open; the guarded pointer is then null and
            // the entry does nothing.
            QPointer<TabWidget> guarded_tab = tab;
            connect(comparison->addAction(tab->name()), &QAction::triggered, this, [this, guarded_tab, spec, keys] {
                if (guarded_tab)
                    add_comparison(guarded_tab, spec, keys);
            });
        }
        menu->addSeparator();
    }
    QAction* view = menu->addAction(QIcon(QStringLiteral("icon:edit.svg")), tr("View data"));
    view->setEnabled(!view_key.isEmpty());
    if (!view_key.isEmpty())
        connect(view, &QAction::triggered, this, [this, view_key] { view_index(view_key); });
    QAction* remove = menu->addAction(QIcon(QStringLiteral("icon:delete.svg")), tr("Delete data"));
    remove->setEnabled(!keys.isEmpty());
    if (!keys.isEmpty())
        connect(remove, &QAction::triggered, this, [this, keys] { delete_indices(keys); });
    return menu;
}

void DataDock::show_menu(const QPoint& point)
{
    // The view reports the request in its viewport's coordinates.
    if (table_view_->model())
        run_menu(build_menu(point), *table_view_, point);
}

void DataDock::open_comparison(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& data_indices)
{
    run_guarded(this, log_name(), tr("Comparison"), [&] {
        // Under one wait from the first moment: each spectrum is read and drawn.
        const WaitCursor wait;
        // When no tab is opened, nothing is added. Otherwise the measurements are added in the
        // order of the keys, which for a menu's selection is the table's order from top to bottom.
        if (TabWidget* tab = tabs_control().open_comparison_tab(project_of_object(spec)))
            for (const QString& key : data_indices)
                tabs_control().add_comparison_data(tab, spec, key);
    });
}

void DataDock::add_comparison(TabWidget* tab, const std::shared_ptr<BaseCaptureSpecification>& spec,
                              const QStringList& data_indices)
{
    run_guarded(this, log_name(), tr("Comparison"), [&] {
        const WaitCursor wait;
        for (const QString& key : data_indices)
            tabs_control().add_comparison_data(tab, spec, key);
    });
}

void DataDock::delete_pressed()
{
    if (!data_table_model_ || !data_table_model_->spec())
        return;
    delete_indices(selected_keys());
}

void DataDock::delete_indices(const QStringList& indices)
{
    if (indices.isEmpty() || !data_table_model_)
        return;
    // No is the default button, so a hasty Enter deletes nothing.
    if (prompts().question(this, tr("Data deletion"), tr("Delete data") + QLatin1Char('?'),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Checked again because events run while the question is open: the project may have been
    // closed, which clears the guarded model pointer, or another specification may have been
    // picked.
    const auto spec = data_table_model_ ? data_table_model_->spec() : nullptr;
    if (!spec)
        return;
    // The place of the question is painted again before the work, which lets no events through
    // but to its progress window.
    paint_again(*window());
    run_guarded_waiting(this, log_name(), tr("Deletion error"), [&] {
        // The last argument is the delay before the window shows. With the default values, 1999
        // measurements wait 500 ms and 2000 show it at once.
        ProgressSteps steps(this, tr("Deleting"), tr("Deleting the selected measurements..."),
                            tr("Deleting the selected measurements..."), QString(),
                            indices.size() >= window_at_once_measurements ? std::chrono::milliseconds(0)
                                                                           : progress_after);
        // The rows are not removed here; they leave the table when the control's deletion signal
        // reaches data_deleted().
        project_control().delete_multiple_data(spec, indices, steps);
        steps.close();
    });
}

void DataDock::filter_pressed()
{
    DataFilterDialog dialog(filter_settings_, this);
    if (!project_)
        dialog.set_note(tr("No project is open: the filter chosen here holds for the measurements of the next "
                           "project opened."));
    dialog.exec();
    // Closing the dialog with neither choice keeps the present filter.
    if (dialog.apply())
        replace_filter_settings(dialog.filter_settings());
    else if (dialog.reset())
        replace_filter_settings(DataFilterSettings::make_default());
}

// The settings are stored even without a proxy, and set_project() gives them to the next one it
// makes.
void DataDock::replace_filter_settings(DataFilterSettings settings)
{
    filter_settings_ = std::move(settings);
    if (sort_data_table_model_)
        sort_data_table_model_->set_filter(filter_settings_);
    const QString& icon = filter_settings_.in_force() ? filter_on_icon : filter_off_icon;
    filter_action_->setIcon(QIcon(icon));
    filter_action_->setProperty("icon_resource", icon);
}

}  // namespace tervalis
