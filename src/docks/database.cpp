#include "docks/database.h"

#include "docks/guarded.h"

#include "api/database/base/database.h"
#include "api/database/base/point.h"
#include "api/database/base/project.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "dialogs/projectfilter.h"
#include "models/project.h"
#include "models/treeproxy.h"
#include "tabs/nodes/database/database.h"
#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/spec.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/tab.h"
#include "utils/log.h"
#include "widgets/blockedclose.h"
#include "widgets/exposed.h"
#include "widgets/progresssteps.h"
#include "widgets/prompts.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

namespace tervalis {

namespace {

// The log's name of the dock's errors.
QString log_name() { return QCoreApplication::translate("Logging", "Database dock"); }
const QString filter_off_icon = QStringLiteral("icon:filter_alt_off.svg");
const QString filter_on_icon = QStringLiteral("icon:filter_alt.svg");

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<BaseObject>& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

// The main window the dock is in, also while it floats in a window of its own.
QWidget* outermost(QWidget& widget)
{
    QWidget* outer = &widget;
    while (outer->parentWidget())
        outer = outer->parentWidget();
    return outer;
}

bool is_copyable(const std::shared_ptr<BaseObject>& object)
{
    return as<BaseUnit>(object) || as<BasePoint>(object) || as<BaseCaptureSpecification>(object);
}

bool is_deletable(const std::shared_ptr<BaseObject>& object)
{
    return as<BaseDatabase>(object) || is_copyable(object);
}

// What a failed deletion of `total` selected objects did: `deleted` of them went before the
// error (all of them when only the save at the end failed), and `partly` part of the next one.
// `unsaved`: the file took none of it; `kept_for_rescue`: the open project can still be saved to
// another file (not once another program wrote over its file). Empty when nothing was deleted.
QString deletion_outcome(qsizetype deleted, qsizetype total, bool partly, bool unsaved, bool kept_for_rescue)
{
    if (deleted == total) {
        if (!unsaved)
            return {};
        if (!kept_for_rescue)
            return total == 1 ? DatabaseDock::tr("The selected object was deleted in the open project, but the "
                                                 "deletion is not in the project's file.")
                              : DatabaseDock::tr("The %1 selected objects were deleted in the open project, but "
                                                 "none of this is in the project's file.")
                                    .arg(total);
        if (total == 1)
            return DatabaseDock::tr("The selected object was deleted in the open project, but the deletion is not "
                                    "in the project's file. The deletion is kept in the open project: saving the "
                                    "project to another file puts the deletion into that file.");
        return DatabaseDock::tr("The %1 selected objects were deleted in the open project, but none of this is in "
                                "the project's file. The deletion is kept in the open project: saving the project "
                                "to another file puts the deletion into that file.")
            .arg(total);
    }
    QString kept;
    if (deleted > 0 && partly)
        kept = DatabaseDock::tr("%1 of the %2 selected objects were deleted before the error, and part of what the "
                                "next one holds; the others are kept.")
                   .arg(deleted)
                   .arg(total);
    else if (deleted > 0)
        kept = DatabaseDock::tr("%1 of the %2 selected objects were deleted before the error; the others are kept.")
                   .arg(deleted)
                   .arg(total);
    else if (partly)
        kept = DatabaseDock::tr("Part of what the object whose deletion failed holds was deleted before the error.");
    if (!kept.isEmpty() && unsaved)
        kept += QLatin1Char(' ') + (kept_for_rescue ? DatabaseDock::tr("None of this is in the project's file. What "
                                                                       "was deleted is kept in the open project: "
                                                                       "saving the project to another file puts the "
                                                                       "deletion into that file.")
                                                    : DatabaseDock::tr("None of this is in the project's file."));
    return kept;
}

// Tells the user, and the log, that the edit they asked to stop had gone past where it could be.
void tell_stop_too_late(QWidget* parent, const QString& title, const QString& text)
{
    log::info(text);
    prompts().information(parent, title, text);
}

// The name of the value a trend of the capture specification draws; empty where none is drawn.
QString trend_value_name(const BaseCaptureSpecification& spec)
{
    const ScalarData* value = pellix_description().trend_value(spec.capt_type(), spec.capt_range_type());
    return value ? value->name : QString();
}

// The capture specifications the objects hold, each counted once per object that holds it.
qsizetype specs_under(const QList<std::shared_ptr<BaseObject>>& objects)
{
    qsizetype count = 0;
    const auto of_point = [](const BasePoint& point) { return point.capture_specifications_list().size(); };
    const auto of_unit = [&](const BaseUnit& unit) {
        qsizetype specs = 0;
        for (const auto& point : unit.points_list())
            specs += of_point(*point);
        return specs;
    };
    for (const auto& object : objects) {
        if (as<BaseCaptureSpecification>(object))
            ++count;
        else if (const auto point = as<BasePoint>(object))
            count += of_point(*point);
        else if (const auto unit = as<BaseUnit>(object))
            count += of_unit(*unit);
        else if (const auto database = as<BaseDatabase>(object))
            for (const auto& child : database->units_list())
                count += of_unit(*child);
    }
    return count;
}

// The dock's buttons, greyed for as long as a copy, a paste or a deletion runs: behind its modal
// window they do nothing.
class ButtonsOff {
public:
    explicit ButtonsOff(QWidget* buttons) : buttons_(buttons) { buttons_->setEnabled(false); }
    ~ButtonsOff()
    {
        if (buttons_)
            buttons_->setEnabled(true);
    }
    ButtonsOff(const ButtonsOff&) = delete;
    ButtonsOff& operator=(const ButtonsOff&) = delete;

private:
    QPointer<QWidget> buttons_;
};

QList<std::shared_ptr<BaseObject>> objects_of(const QList<DatabaseDock::RowObject>& rows)
{
    QList<std::shared_ptr<BaseObject>> objects;
    for (const auto& row : rows)
        if (row.object)
            objects.append(row.object);
    return objects;
}

}  // namespace

DatabaseDock::DatabaseDock(QWidget* parent) : BaseTopButtonsWidget(parent)
{
    setWindowTitle(tr("Database"));
    add_toolbar_spacer();
    QToolBar* bar = buttons_toolbar();
    const auto add = [bar](const char* icon, const QString& text) {
        return bar->addAction(QIcon(QStringLiteral("icon:") + QLatin1String(icon)), text);
    };
    link_selection_action_ = add("gesture_select.svg", tr("Link Selection"));
    link_selection_action_->setCheckable(true);
    link_selection_action_->setChecked(true);
    bar->addSeparator();
    filter_action_ = bar->addAction(QIcon(filter_off_icon), tr("Filter"));
    bar->addSeparator();
    expand_recursively_action_ = add("expand_more.svg", tr("Expand Recursively"));
    expand_all_action_ = add("expand_all.svg", tr("Expand All"));
    collapse_all_action_ = add("collapse_all.svg", tr("Collapse All"));
    bar->addSeparator();
    edit_action_ = add("edit.svg", tr("Edit"));
    delete_action_ = add("delete.svg", tr("Delete"));
    create_action_ = add("add.svg", tr("Create"));

    structure_view_ = new QTreeView(this);
    connect(structure_view_, &QWidget::customContextMenuRequested, this, &DatabaseDock::show_menu);
    structure_view_->setContextMenuPolicy(Qt::CustomContextMenu);
    structure_view_->setExpandsOnDoubleClick(false);
    structure_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    structure_view_->setSortingEnabled(true);
    structure_view_->sortByColumn(0, Qt::AscendingOrder);
    structure_view_->setHeaderHidden(true);
    structure_view_->installEventFilter(this);
    main_layout()->addWidget(structure_view_);
    set_model(nullptr);

    connect(link_selection_action_, &QAction::toggled, this, &DatabaseDock::link_selection_toggled);
    connect(filter_action_, &QAction::triggered, this, &DatabaseDock::filter_pressed);
    connect(expand_recursively_action_, &QAction::triggered, this, &DatabaseDock::expand_recursively_pressed);
    connect(expand_all_action_, &QAction::triggered, this, &DatabaseDock::expand_all_pressed);
    connect(collapse_all_action_, &QAction::triggered, this, &DatabaseDock::collapse_all_pressed);
    connect(edit_action_, &QAction::triggered, this, &DatabaseDock::edit_pressed);
    connect(delete_action_, &QAction::triggered, this, &DatabaseDock::delete_selected);
    connect(create_action_, &QAction::triggered, this, &DatabaseDock::create_pressed);
    connect(structure_view_, &QAbstractItemView::activated, this, &DatabaseDock::item_activated);
    setWidget(main_widget());
}

DatabaseDock::~DatabaseDock()
{
    structure_view_->setModel(nullptr);
    delete proxy_model_;
}

void DatabaseDock::set_model(ProjectTreeModel* model)
{
    QPointer<ProjectTreeSortFilterProxy> old_proxy = proxy_model_;
    QItemSelectionModel* old_selection = structure_view_->selectionModel();
    if (old_selection)
        disconnect(old_selection, nullptr, this, nullptr);
    // With no project the commands on an object of its tree are grey; expanding and collapsing the
    // whole tree and the filter stay, and say that there is none; the filter's settings and the
    // link switch are kept for the next project.
    if (!model) {
        structure_view_->setModel(nullptr);
        structure_view_->setEnabled(false);
        model_ = nullptr;
        proxy_model_ = nullptr;
        for (QAction* action : {expand_recursively_action_, edit_action_, delete_action_, create_action_})
            action->setEnabled(false);
    } else {
        model_ = model;
        proxy_model_ = new ProjectTreeSortFilterProxy(filter_settings_);
        proxy_model_->setSourceModel(model);
        structure_view_->setModel(proxy_model_);
        proxy_model_->apply_filter_settings();
        structure_view_->setEnabled(true);
        connect(structure_view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &DatabaseDock::current_changed);
        current_changed(QModelIndex(), QModelIndex());
    }
    if (old_selection && old_selection != structure_view_->selectionModel())
        old_selection->deleteLater();
    if (old_proxy)
        old_proxy->deleteLater();
}

DatabaseDock::RowObject DatabaseDock::row_object(const QModelIndex& view_index) const
{
    if (!view_index.isValid() || !proxy_model_ || !model_ || view_index.model() != proxy_model_)
        return {};
    const QModelIndex source = proxy_model_->mapToSource(view_index);
    if (model_->is_project_index(source))
        return {true, nullptr};
    return {false, model_->item_object(source)};
}

QList<DatabaseDock::RowObject> DatabaseDock::selected_objects() const
{
    QList<RowObject> rows;
    for (const QModelIndex& index : structure_view_->selectionModel() ? structure_view_->selectionModel()->selectedIndexes()
                                                                       : QModelIndexList()) {
        const RowObject row = row_object(index);
        if (row.valid())
            rows.append(row);
    }
    return rows;
}

QMenu* DatabaseDock::build_menu(const QPoint& point)
{
    auto* menu = new QMenu(this);
    const QModelIndex index = structure_view_->indexAt(point);
    const RowObject under = row_object(index);
    const QList<std::shared_ptr<BaseObject>> selected = objects_of(selected_objects());
    const bool copy_allowed = std::any_of(selected.begin(), selected.end(), is_copyable);
    const bool delete_allowed = std::any_of(selected.begin(), selected.end(), is_deletable);
    const auto& object = under.object;

    if (const auto spec = as<BaseCaptureSpecification>(object)) {
        const QString scalar = trend_value_name(*spec);
        if (!scalar.isEmpty()) {
            QMenu* dynamic = menu->addMenu(tr("Dynamic") + QStringLiteral(" (") + scalar + QStringLiteral(")"));
            connect(dynamic->addAction(tr("New Tab")), &QAction::triggered, this, [this, spec] { open_dynamic(spec); });
            const QList<TabWidget*> tabs = tabs_control().dynamic_tabs();
            if (!tabs.isEmpty())
                dynamic->addSeparator();
            for (TabWidget* tab : tabs) {
                QPointer<TabWidget> guarded_tab = tab;
                connect(dynamic->addAction(tab->name()), &QAction::triggered, this, [this, guarded_tab, spec] {
                    if (guarded_tab)
                        add_dynamic(guarded_tab, spec);
                });
            }
            menu->addSeparator();
        }
    }

    const QIcon edit_icon(QStringLiteral("icon:edit.svg"));
    const QIcon add_icon(QStringLiteral("icon:add.svg"));
    const auto entry = [this, menu](const QIcon& icon, const QString& text, auto act) {
        connect(menu->addAction(icon, text), &QAction::triggered, this, std::move(act));
    };
    // An object's editor entry, a separator and its creation entry.
    const auto edit_and_create = [&](const QString& edit_text, auto edit, const QString& create_text, auto create) {
        entry(edit_icon, edit_text, std::move(edit));
        menu->addSeparator();
        entry(add_icon, create_text, std::move(create));
    };
    bool object_entries = true;
    if (under.is_project) {
        entry(add_icon, tr("Create Database"), [this] { create_database(); });
    } else if (const auto database = as<BaseDatabase>(object)) {
        edit_and_create(tr("Edit Database"), [this, database] { edit_database(database); }, tr("Create Unit"),
                        [this, database] { create_unit(database); });
    } else if (const auto unit = as<BaseUnit>(object)) {
        edit_and_create(tr("Edit Unit"), [this, unit] { edit_unit(unit); }, tr("Create Point"),
                        [this, unit] { create_point(unit); });
    } else if (const auto point = as<BasePoint>(object)) {
        edit_and_create(tr("Edit Point"), [this, point] { edit_point(point); }, tr("Create Capture Specification"),
                        [this, point] { create_spec(point); });
    } else if (const auto spec = as<BaseCaptureSpecification>(object)) {
        entry(edit_icon, tr("Edit Capture Specification"), [this, spec] { edit_spec(spec); });
    } else {
        object_entries = false;
    }
    if (object_entries)
        menu->addSeparator();

    QAction* copy = menu->addAction(QIcon(QStringLiteral("icon:content_copy.svg")), tr("Copy"));
    copy->setEnabled(copy_allowed);
    connect(copy, &QAction::triggered, this, [this, selected] { copy_objects(selected); });
    QAction* paste = menu->addAction(QIcon(QStringLiteral("icon:content_paste.svg")), tr("Paste"));
    bool can_paste = false;
    if (object) {
        try {
            // Read once after each change of the clipboard. Another program's may take long to
            // come (a plant's copy), or not come at all (that program is busy or hung): the menu
            // waits for it a moment at most. Until it comes, Paste is offered; the paste waits
            // for it with its window, and says why when it does not come.
            std::optional<ClipboardControl::PasteFit> fit;
            {
                const WaitCursor wait(!clipboard_control().paste_fit_known());
                fit = clipboard_control().paste_fit_within(object, menu_waits_for_clipboard);
            }
            can_paste = !fit || fit == ClipboardControl::PasteFit::FITS;
            if (!fit)
                connect(&clipboard_control(), &ClipboardControl::looked, paste, [paste, object] {
                    if (clipboard_control().paste_fit_known())
                        paste->setEnabled(
                            unless_failing([&] { return clipboard_control().can_paste_structure(object); })
                                .value_or(false));
                });
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "Paste check"));
        }
    }
    paste->setEnabled(can_paste);
    connect(paste, &QAction::triggered, this, [this, object] { paste_objects(object); });
    QAction* remove = menu->addAction(QIcon(QStringLiteral("icon:delete.svg")), tr("Delete"));
    remove->setEnabled(delete_allowed);
    connect(remove, &QAction::triggered, this, [this, selected] { delete_objects(selected); });
    menu->addSeparator();

    if (under.is_project || as<BaseDatabase>(object) || as<BaseUnit>(object) || as<BasePoint>(object)) {
        const QPersistentModelIndex persistent(index);
        connect(menu->addAction(QIcon(QStringLiteral("icon:expand_more.svg")), tr("Expand Recursively")),
                &QAction::triggered, this, [this, persistent] {
                    if (persistent.isValid())
                        structure_view_->expandRecursively(persistent);
                });
    }
    connect(menu->addAction(QIcon(QStringLiteral("icon:expand_all.svg")), tr("Expand All")), &QAction::triggered,
            structure_view_, &QTreeView::expandAll);
    connect(menu->addAction(QIcon(QStringLiteral("icon:collapse_all.svg")), tr("Collapse All")), &QAction::triggered,
            structure_view_, &QTreeView::collapseAll);
    return menu;
}

void DatabaseDock::show_menu(const QPoint& point)
{
    run_menu(build_menu(point), *structure_view_, point);
}

void DatabaseDock::open_dynamic(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    run_guarded(this, log_name(), tr("Dynamic"), [&] {
        const WaitCursor wait;
        TabWidget* frame = tabs_control().open_dynamic_tab(project_of_object(spec));
        if (frame)
            tabs_control().add_dynamic_data(frame, spec);
    });
}

void DatabaseDock::add_dynamic(TabWidget* tab_widget, const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    run_guarded(this, log_name(), tr("Dynamic"), [&] { tabs_control().add_dynamic_data(tab_widget, spec); });
}

void DatabaseDock::current_changed(const QModelIndex& new_index, const QModelIndex&)
{
    const RowObject row = row_object(new_index);
    selection_control().project_object_current_changed(row.object);
    const auto& object = row.object;
    const bool has_children = row.is_project || as<BaseDatabase>(object) || as<BaseUnit>(object) || as<BasePoint>(object);
    const bool editable = is_deletable(object);
    expand_recursively_action_->setEnabled(has_children);
    edit_action_->setEnabled(editable);
    delete_action_->setEnabled(editable);
    create_action_->setEnabled(has_children);
}

void DatabaseDock::link_selection_toggled(bool enabled)
{
    selection_control().project_current_changed_enabled = enabled;
}

void DatabaseDock::filter_pressed()
{
    if (!model_) {
        tell_no_project(tr("Filter"));
        return;
    }
    ProjectFilterDialog dialog(filter_settings_, this);
    dialog.exec();
    if (dialog.reset())
        replace_filter_settings({});
    else if (dialog.apply())
        replace_filter_settings(dialog.filter_settings());
}

void DatabaseDock::replace_filter_settings(ProjectFilterSettings settings)
{
    filter_settings_ = std::move(settings);
    if (proxy_model_)
        proxy_model_->set_filter_settings(filter_settings_);
    filter_action_->setIcon(QIcon(filter_settings_.name.isEmpty() ? filter_off_icon : filter_on_icon));
    filter_action_->setProperty("icon_resource", filter_settings_.name.isEmpty() ? filter_off_icon : filter_on_icon);
}

void DatabaseDock::expand_recursively_pressed()
{
    const QModelIndex current = structure_view_->currentIndex();
    if (current.isValid())
        structure_view_->expandRecursively(current);
}

void DatabaseDock::expand_all_pressed()
{
    if (!model_)
        tell_no_project(tr("Expand All"));
    structure_view_->expandAll();
}

void DatabaseDock::collapse_all_pressed()
{
    if (!model_)
        tell_no_project(tr("Collapse All"));
    structure_view_->collapseAll();
}

void DatabaseDock::tell_no_project(const QString& command)
{
    prompts().information(this, command, tr("No project is open: the tree of its structure is shown here once a "
                                            "project is opened."));
}

void DatabaseDock::create_pressed()
{
    create_for(row_object(structure_view_->currentIndex()));
}

void DatabaseDock::edit_pressed()
{
    edit_for(row_object(structure_view_->currentIndex()));
}

void DatabaseDock::item_activated(const QModelIndex& index)
{
    edit_for(row_object(index));
}

void DatabaseDock::create_for(const RowObject& row)
{
    if (row.is_project)
        create_database();
    else if (const auto database = as<BaseDatabase>(row.object))
        create_unit(database);
    else if (const auto unit = as<BaseUnit>(row.object))
        create_point(unit);
    else if (const auto point = as<BasePoint>(row.object))
        create_spec(point);
}

void DatabaseDock::edit_for(const RowObject& row)
{
    if (const auto database = as<BaseDatabase>(row.object))
        edit_database(database);
    else if (const auto unit = as<BaseUnit>(row.object))
        edit_unit(unit);
    else if (const auto point = as<BasePoint>(row.object))
        edit_point(point);
    else if (const auto spec = as<BaseCaptureSpecification>(row.object))
        edit_spec(spec);
}

std::shared_ptr<BaseDatabase> DatabaseDock::create_database()
{
    std::shared_ptr<BaseDatabase> created;
    run_guarded(this, log_name(), tr("Creation error"), [&] { created = project_control().create_database(); });
    return created;
}

std::shared_ptr<BaseUnit> DatabaseDock::create_unit(const std::shared_ptr<BaseDatabase>& database)
{
    std::shared_ptr<BaseUnit> created;
    run_guarded(this, log_name(), tr("Creation error"), [&] { created = project_control().create_unit(database); });
    return created;
}

std::shared_ptr<BasePoint> DatabaseDock::create_point(const std::shared_ptr<BaseUnit>& unit)
{
    std::shared_ptr<BasePoint> created;
    run_guarded(this, log_name(), tr("Creation error"), [&] { created = project_control().create_point(unit); });
    return created;
}

std::shared_ptr<BaseCaptureSpecification> DatabaseDock::create_spec(const std::shared_ptr<BasePoint>& point)
{
    std::shared_ptr<BaseCaptureSpecification> created;
    run_guarded(this, log_name(), tr("Creation error"), [&] { created = project_control().create_spec(point); });
    return created;
}

void DatabaseDock::edit_database(const std::shared_ptr<BaseDatabase>& database)
{
    emit open_tab_signal(std::make_shared<DatabaseNode>(database), default_tabs().get(NodeKind::DATABASE));
}

void DatabaseDock::edit_unit(const std::shared_ptr<BaseUnit>& unit)
{
    emit open_tab_signal(std::make_shared<UnitNode>(unit), default_tabs().get(NodeKind::UNIT));
}

void DatabaseDock::edit_point(const std::shared_ptr<BasePoint>& point)
{
    emit open_tab_signal(std::make_shared<PointNode>(point), default_tabs().get(NodeKind::POINT));
}

void DatabaseDock::edit_spec(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    emit open_tab_signal(std::make_shared<SpecNode>(spec), default_tabs().get(NodeKind::SPEC));
}

void DatabaseDock::copy_objects(const QList<std::shared_ptr<BaseObject>>& objects_list)
{
    QList<std::shared_ptr<BaseObject>> kept;
    for (const auto& object : objects_list)
        if (is_copyable(object))
            kept.append(object);
    if (kept.isEmpty())
        return;
    bool whole = true;
    bool too_late = false;
    run_guarded(this, log_name(), tr("Copy error"), [&] {
        const ButtonsOff off(buttons_toolbar());
        // Under the wait cursor; one that takes longer shows its progress window, as a paste does.
        ProgressSteps steps(this, tr("Copying"), tr("Copying..."),
                            tr("Copying to the clipboard: this can no longer be stopped..."), QString(),
                            progress_after);
        whole = clipboard_control().copy_structure_objects(kept, steps);
        too_late = steps.close();
    });
    if (!whole)
        log::info(QCoreApplication::translate("Logging", "The copy was stopped by the user: the clipboard is as it was"));
    else if (too_late)
        tell_stop_too_late(this, tr("Copying"),
                           tr("The copy could no longer be stopped: the selected objects are copied to the "
                              "clipboard."));
}

void DatabaseDock::paste_objects(const std::shared_ptr<BaseObject>& parent, bool where_it_fits)
{
    const auto fits = [&] {
        try {
            return clipboard_control().paste_fit(parent) != ClipboardControl::PasteFit::NOTHING;
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "Paste check"));
        }
        return true;
    };
    // Known at once: nothing shows, unless the program that held the clipboard left it to no one
    // before it was asked, which the paste tells.
    if (where_it_fits && clipboard_control().paste_fit_known() && !clipboard_control().left_before_asked() &&
        !fits())
        return;
    bool whole = true;
    bool too_late = false;
    // Closing the main window while the clipboard is fetched stops the paste, which has written
    // nothing yet, and then closes the window as it would.
    bool close_asked = false;
    QWidget* const main_window = outermost(*this);
    try {
        const ButtonsOff off(buttons_toolbar());
        // The clipboard's document is read before the first step: the wait shows from the first
        // moment, and a large one's window as soon as its text is here.
        const WaitCursor wait;
        // Its window stays while a stopped paste is taken back, and goes before anything is said.
        ProgressSteps steps(this, tr("Pasting"), tr("Pasting..."),
                            tr("Saving the paste: this can no longer be stopped..."),
                            tr("Stopped: taking the paste back..."), progress_after, paste_slice);
        // Fetched once for the look and the paste: from another program it comes through the
        // window system, a plant's for seconds, with the window showing from the fetch's first look
        // on and its Cancel live (that program may not answer at all). A fetch over before it (the
        // clipboard held by no one) shows none.
        if (clipboard_control().fetch_may_take_long(window_at_once_bytes))
            steps.show_window_at_next_look();
        ClipboardControl::Fetched fetched;
        {
            const BlockedClose closing(*main_window, [&] {
                close_asked = true;
                steps.stop_reading();
            });
            fetched = clipboard_control().structure_bytes(steps);
        }
        if (fetched.stopped) {
            whole = false;
        } else {
            if (!fetched.bytes || (where_it_fits && !fits()))
                return;
            if (fetched.bytes->size() >= window_at_once_bytes)
                steps.show_window();
            whole = clipboard_control().paste_structure(parent, *std::move(fetched.bytes), steps);
            too_late = steps.close();
        }
    } catch (const std::exception& e) {
        log::exception(e, log_name());
        QString text = failure_text(e);
        // A paste is whole or nothing; a project that could not go back to its save was closed, as
        // the error says.
        if (project_control().project())
            text += QStringLiteral("\n\n") +
                    tr("Nothing was pasted: the project and its file are as they were before the paste.");
        prompts().warning(this, tr("Paste error"), text, failure_details(e));
        return;
    }
    if (!whole) {
        log::info(QCoreApplication::translate("Logging", "The paste was stopped by the user: nothing of it was kept"));
        // The stop is told where the window stays.
        if (close_asked && main_window->close())
            return;
        // A paste stopped in its steps saved the file as they began, which may have changed its
        // bytes and time (the library marks the file it holds open for writing in it at its first
        // save) but not what it holds; one stopped while the clipboard was fetched saved nothing.
        prompts().information(this, tr("Pasting"),
                              tr("The paste was stopped: nothing of it was kept. The project is as it was before the "
                                 "paste, and its file holds it as it was last saved."));
    } else if (too_late) {
        tell_stop_too_late(this, tr("Pasting"),
                           tr("The paste could no longer be stopped: the objects from the clipboard are pasted."));
    }
}

void DatabaseDock::delete_objects(const QList<std::shared_ptr<BaseObject>>& objects_list)
{
    if (!deletion_dialog(tr("Structure objects deletion"), tr("Delete selected objects?")))
        return;
    // The place of the question is painted again before the work, which lets no events through.
    paint_again(*window());
    // In one save, whole or, when the user stops it, not at all; what went before a failing
    // object is kept, and the message says how much. When the file cannot take the save, the open
    // project keeps what was deleted, for the rescue.
    const qsizetype total = std::count_if(objects_list.begin(), objects_list.end(), is_deletable);
    ProjectControl::StructureDeletion done;
    bool whole = true;
    bool too_late = false;
    try {
        // Under the wait cursor to the end, the save after the steps included.
        const WaitCursor wait;
        const ButtonsOff off(buttons_toolbar());
        ProgressSteps steps(this, tr("Deleting"), tr("Deleting the selected objects..."),
                            tr("Deleting the selected objects: this can no longer be stopped..."), QString(),
                            specs_under(objects_list) >= window_at_once_specs ? std::chrono::milliseconds(0)
                                                                              : progress_after);
        whole = project_control().delete_structure(objects_list, steps, &done);
        too_late = steps.close();
        // The trees show what is left before the cursor goes: painting a plant's unit reads the
        // status of each of its capture specifications.
        paint_again(*window());
    } catch (const std::exception& e) {
        log::exception(e, log_name());
        // Those counted went whole; the one that failed may have lost part of what refers to it.
        // When every one went, the save at the end failed.
        const bool unsaved = (done.deleted > 0 || done.partly) && project_control().save_failed();
        const std::shared_ptr<BaseProject> project = project_control().project();
        const QString kept = deletion_outcome(done.deleted, total, done.deleted < total && done.partly, unsaved,
                                              !(project && project->file_overwritten()));
        const QString text = kept.isEmpty() ? failure_text(e) : kept + QStringLiteral("\n\n") + failure_text(e);
        prompts().warning(this, tr("Deletion error"), text, failure_details(e));
        return;
    }
    if (!whole)
        log::info(QCoreApplication::translate("Logging", "The deletion was stopped by the user: nothing was deleted"));
    else if (too_late)
        tell_stop_too_late(this, tr("Deleting"),
                           tr("The deletion could no longer be stopped: the selected objects are deleted."));
}

bool DatabaseDock::deletion_dialog(const QString& title, const QString& text)
{
    return prompts().question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void DatabaseDock::copy_selected()
{
    const auto objects = objects_of(selected_objects());
    if (!objects.isEmpty())
        copy_objects(objects);
}

void DatabaseDock::paste_current()
{
    const RowObject row = row_object(structure_view_->currentIndex());
    if (!as<BaseDatabase>(row.object) && !as<BaseUnit>(row.object) && !as<BasePoint>(row.object))
        return;
    paste_objects(row.object, true);
}

void DatabaseDock::delete_selected()
{
    const QList<RowObject> rows = selected_objects();
    if (rows.isEmpty())
        return;
    delete_objects(objects_of(rows));
}

bool DatabaseDock::take_key(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_C)
        copy_selected();
    else if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_V)
        paste_current();
    else if (modifiers == Qt::NoModifier && event.key() == Qt::Key_Delete)
        delete_selected();
    else
        return false;
    return true;
}

void DatabaseDock::keyPressEvent(QKeyEvent* event)
{
    if (take_key(*event))
        event->accept();
    BaseTopButtonsWidget::keyPressEvent(event);
}

bool DatabaseDock::eventFilter(QObject* watched, QEvent* event)
{
    // The tree copies its current row's name as text at Ctrl+C before the key comes here.
    if (watched == structure_view_ && event->type() == QEvent::KeyPress)
        return take_key(static_cast<const QKeyEvent&>(*event));
    return BaseTopButtonsWidget::eventFilter(watched, event);
}

}  // namespace tervalis
