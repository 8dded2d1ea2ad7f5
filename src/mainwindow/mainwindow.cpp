/*
 * Builds the main window's menus, docks and tabs and turns menu commands into calls on the shared
 * project control, config and tabs control. The project control's signals come back here, and
 * project_changed hands its models to the docks and switches the project commands on or off. A
 * command that opens or creates a project from the menu first closes the open one: question, tabs,
 * rescue of unsaved changes, then the file. A failed save starts the same rescue once the running
 * edit is over. The first show of the window queues the opening of the starting project.
 */
#include "mainwindow/mainwindow.h"

#include "api/database/base/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "dialogs/about.h"
#include "dialogs/pellixmanager.h"
#include "dialogs/reports/reportsdialog.h"
#include "dialogs/settings.h"
#include "docks/data.h"
#include "docks/database.h"
#include "docks/diagrams.h"
#include "docks/routes.h"
#include "docks/sets.h"
#include "h5/error.h"
#include "mainwindow/central/central.h"
#include "models/project.h"
#include "tabs/tabscontrol.h"
#include "utils/identity.h"
#include "utils/log.h"
#include "utils/systemtext.h"
#include "utils/thememanager.h"
#include "widgets/exposed.h"
#include "widgets/prompts.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <cerrno>
#include <utility>

namespace tervalis {

namespace {

// Runs a command; an error is logged and leaves the window usable.
template <class Act>
void logged(const QString& context, Act&& act)
{
    // A throw skips the rest of act, but the caller goes on after the call; code that must run in
    // spite of an error therefore stands outside act. Only exceptions derived from std::exception
    // are caught.
    try {
        act();
    } catch (const std::exception& e) {
        log::exception(e, context);
    }
}

}  // namespace

// The order counts: the central widget and the docks are made before they are placed or connected,
// and project_changed is called last, when each dock and action it touches exists.
MainWindow::MainWindow(std::optional<QString> project_argument, QWidget* parent)
    : QMainWindow(parent), project_argument_(std::move(project_argument))
{
    setWindowTitle(application_name);
    setWindowIcon(QIcon(Config::icon_path()));
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    // Keeps the menu bar inside the window also where the platform would show it outside, as macOS
    // does.
    menuBar()->setNativeMenuBar(false);

    file_menu_ = new QMenu(tr("File"), menuBar());
    create_project_action_ = new QAction(tr("Create Project..."), this);
    connect(create_project_action_, &QAction::triggered, this, &MainWindow::create_project_pressed);
    create_project_action_->setShortcut(QKeySequence::New);
    file_menu_->addAction(create_project_action_);
    open_project_action_ = new QAction(tr("Open Project..."), file_menu_);
    connect(open_project_action_, &QAction::triggered, this, &MainWindow::open_project_pressed);
    open_project_action_->setShortcut(QKeySequence::Open);
    file_menu_->addAction(open_project_action_);
    recent_projects_menu_ = new QMenu(tr("Recent Projects"), file_menu_);
    file_menu_->addMenu(recent_projects_menu_);
    close_project_action_ = new QAction(tr("Close Project"), file_menu_);
    connect(close_project_action_, &QAction::triggered, this, [this] {
        // The command stays in the menu with no project open, and says so.
        if (!project_control().project())
            prompts().information(this, tr("Close Project"), tr("No project is open: there is none to close."));
        else
            close_project_pressed();
    });
    close_project_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    file_menu_->addAction(close_project_action_);
    file_menu_->addSeparator();
    save_action_ = new QAction(QIcon(QStringLiteral("icon:save.svg")), tr("Save"), file_menu_);
    connect(save_action_, &QAction::triggered, this, &MainWindow::save_active_tab);
    save_action_->setShortcut(QKeySequence::Save);
    file_menu_->addAction(save_action_);
    save_all_action_ = new QAction(tr("Save All"), file_menu_);
    connect(save_all_action_, &QAction::triggered, this, &MainWindow::save_all_tabs);
    file_menu_->addAction(save_all_action_);
    file_menu_->addSeparator();
    device_managament_action_ = new QAction(tr("Device Management..."), file_menu_);
    connect(device_managament_action_, &QAction::triggered, this, &MainWindow::device_management_pressed);
    file_menu_->addAction(device_managament_action_);
    print_action_ = new QAction(tr("Print..."), file_menu_);
    file_menu_->addAction(print_action_);
    print_action_->setEnabled(false);
    file_menu_->addSeparator();
    settings_action_ = new QAction(tr("Settings..."), file_menu_);
    connect(settings_action_, &QAction::triggered, this, &MainWindow::settings_pressed);
    file_menu_->addAction(settings_action_);
    file_menu_->addSeparator();
    exit_action_ = new QAction(tr("Exit"), file_menu_);
    file_menu_->addAction(exit_action_);

    edit_menu_ = new QMenu(tr("Edit"), menuBar());

    view_menu_ = new QMenu(tr("View"), menuBar());
    panels_menu_ = new QMenu(tr("Panels"), view_menu_);
    view_menu_->addMenu(panels_menu_);
    toolbars_menu_ = new QMenu(tr("Toolbars"), view_menu_);
    connect(view_menu_->addAction(tr("Open New Comparison Tab")), &QAction::triggered, this,
            &MainWindow::open_new_comparison_tab);
    connect(view_menu_->addAction(tr("Open New Dynamic Tab")), &QAction::triggered, this,
            &MainWindow::open_new_dynamic_tab);

    tools_menu_ = new QMenu(tr("Tools"), menuBar());
    generate_report_action_ = tools_menu_->addAction(tr("Generate report..."));
    connect(generate_report_action_, &QAction::triggered, this, &MainWindow::generate_report_pressed);

    help_menu_ = new QMenu(tr("Help"), menuBar());
    auto* about_action = new QAction(tr("About"), help_menu_);
    connect(about_action, &QAction::triggered, this, &MainWindow::about_pressed);
    help_menu_->addAction(about_action);

    menuBar()->addMenu(file_menu_);
    menuBar()->addMenu(view_menu_);
    menuBar()->addMenu(tools_menu_);
    menuBar()->addMenu(help_menu_);

    analytics_general_toolbar_ = new QToolBar(tr("Analytics"), this);
    analytics_general_toolbar_->setVisible(false);
    toolbars_.append(analytics_general_toolbar_);
    analytics_general_toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, analytics_general_toolbar_);

    central_widget_ = new CentralWidget(this);
    setCentralWidget(central_widget_);
    // The shared tabs control works on this window's central widget from here on; the destructor
    // takes it back.
    tabs_control().set_central_widget(central_widget_);

    // Database, Routes, Diagrams, Data, Sets, in this order.
    database_dock_ = new DatabaseDock(this);
    dock_widgets_.append(database_dock_);
    routes_dock_ = new RoutesDock(this);
    dock_widgets_.append(routes_dock_);
    diagrams_dock_ = new DiagramsDock(this);
    dock_widgets_.append(diagrams_dock_);
    data_dock_ = new DataDock(this);
    dock_widgets_.append(data_dock_);
    sets_dock_ = new SetsDock(this);
    dock_widgets_.append(sets_dock_);

    // Needs all five docks: it places and tabs every one of them.
    set_docks_position();
    // The toggle actions are checkable and follow the visibility of their docks, so no state is
    // kept here. The menu lists them in the order of dock_widgets_.
    for (QDockWidget* dock : dock_widgets_)
        panels_menu_->addAction(dock->toggleViewAction());
    for (QToolBar* toolbar : toolbars_)
        toolbars_menu_->addAction(toolbar->toggleViewAction());
    panels_menu_->addSeparator();
    reset_docks_action_ = new QAction(tr("Reset Panels"), this);
    connect(reset_docks_action_, &QAction::triggered, this, &MainWindow::set_docks_position);
    panels_menu_->addAction(reset_docks_action_);

    init_menu_signals();
    update_project_history_menu();
    connect(&project_control(), &ProjectControl::project_changed_signal, this, &MainWindow::project_changed);
    // One failing edit may signal several times. The first signal turns rescue_pending_ from false
    // to true and queues the offer; a second and a third find it true and queue nothing. The timer
    // lets the failing call return before any question is asked.
    connect(&project_control(), &ProjectControl::project_save_failed_signal, this, [this] {
        if (!std::exchange(rescue_pending_, true))
            QTimer::singleShot(0, this, &MainWindow::offer_rescue);
    });
    // A move keeps the project and its models, so the docks are left alone: just the history and
    // the title follow the new path. The title stands outside logged and is set even when the
    // config fails.
    connect(&project_control(), &ProjectControl::project_moved_signal, this,
            [this](const std::shared_ptr<BaseProject>& project) {
                logged(QCoreApplication::translate("Logging", "Project moved"), [&] {
                    config().project_opened(project->file_path());
                    update_project_history_menu();
                });
                show_title(project.get());
            });
    connect(database_dock_, &BaseDockWidget::open_tab_signal, this, &MainWindow::open_tab);
    connect(routes_dock_, &BaseDockWidget::open_tab_signal, this, &MainWindow::open_tab);
    connect(diagrams_dock_, &BaseDockWidget::open_tab_signal, this, &MainWindow::open_tab);
    connect(data_dock_, &BaseDockWidget::open_tab_signal, this, &MainWindow::open_tab);
    // No signal has reached this window yet, so the first state is set by hand: with a null
    // project the project commands start disabled.
    project_changed(project_control().project());
}

// The central widget is a child and is destroyed after this body, so the shared control must let
// go of it first. The test leaves the control alone if it has been given another widget meanwhile.
MainWindow::~MainWindow()
{
    if (tabs_control().central_widget() == central_widget_)
        tabs_control().set_central_widget(nullptr);
}

const PellixDescription& MainWindow::pellix_description() const
{
    // The qualified name is needed: inside the class the plain name would find this method and
    // call it without end.
    return tervalis::pellix_description();
}

Qt::WindowStates MainWindow::kept_window_state(Qt::WindowStates state)
{
    // Clears the minimized and active bits and keeps the others. A maximized active window, 2 | 8
    // = 10, gives 2; one minimized from maximized, 1 | 2 = 3, gives 2 as well, so it does not come
    // back minimized.
    return state & ~(Qt::WindowMinimized | Qt::WindowActive);
}

void MainWindow::init_menu_signals()
{
    // Exit goes through close(), and so through closeEvent, which can still keep the window open.
    connect(exit_action_, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::set_theme(const QString& theme_key, bool checked)
{
    // A choice being switched off also may report here; acting on it would apply the theme that is
    // being left.
    if (!checked)
        return;
    logged(QCoreApplication::translate("Logging", "Theme"), [&] {
        theme_manager().set_theme(theme_key);
        qApp->setStyleSheet(theme_manager().get_theme());
        // Remembered last: a theme that throws while it is set or read does not get into the
        // config.
        config().set_theme(theme_key);
    });
}

// Makes the first layout and is also the Reset Panels command, so it must work on docks already in
// the window: adding or tabbing such a dock moves it.
void MainWindow::set_docks_position()
{
    addDockWidget(Qt::LeftDockWidgetArea, database_dock_);
    // The routes dock goes below the database dock; diagrams, sets and data are tabbed with it,
    // data in front.
    addDockWidget(Qt::LeftDockWidgetArea, routes_dock_);
    // Each call joins a dock to the one placed just before, which gives one group with the tabs
    // routes, diagrams, sets, data.
    tabifyDockWidget(routes_dock_, diagrams_dock_);
    tabifyDockWidget(diagrams_dock_, sets_dock_);
    tabifyDockWidget(sets_dock_, data_dock_);
    data_dock_->raise();
}

void MainWindow::open_tab(std::shared_ptr<BaseNode> node, const TabContentKind* tab)
{
    logged(QCoreApplication::translate("Logging", "Open tab"),
           [&] { central_widget_->open_tab(std::move(node), tab); });
}

QStringList MainWindow::project_filters()
{
    return {tr("Project file(*.tvp)"), tr("Any files (*)")};
}

bool MainWindow::close_all_tabs()
{
    // False stops the caller, be it the closing of the project or that of the window.
    return central_widget_->close_every_tab();
}

// Returns true when no project is open afterwards, which is also the case when none was open at
// the start; project_command goes on only then. Everything the user can refuse comes before the
// project itself is touched.
bool MainWindow::close_project_pressed()
{
    if (!project_control().project())
        return true;
    // No is the default button, so a stray Enter keeps the project open.
    if (prompts().question(this, QString(), tr("Close current project?"), QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
        return false;
    if (!close_all_tabs())
        return false;
    close_project_telling();
    // close_project_telling reports its errors itself and returns nothing, so the result is read
    // from the project control.
    return !project_control().project();
}

// Closes the project without asking whether to, and tells the user of a failure instead of
// throwing. Both callers close the tabs first, while the project they save into is still open.
void MainWindow::close_project_telling()
{
    // This shared pointer keeps the project alive through the closing, so that the handler below
    // can still ask it about its file.
    const std::shared_ptr<BaseProject> project = project_control().project();
    if (!project)
        return;
    // The result of the rescue is not used: whether the user declines, the new file fails or the
    // rescue throws, the closing goes on.
    logged(QCoreApplication::translate("Logging", "Close project"), [&] {
        if (project->file_lost() || project_control().save_failed())
            rescue_project(true);
    });
    // The file the project is closed in: a rescue moved it on to another.
    const QString path = QDir::toNativeSeparators(project->file_path());
    // Both flags are read after the rescue, which may have changed them, and before the closing,
    // so that the messages tell the state in which the closing began.
    const bool lost = project->file_lost();
    // Every edit is saved as it is made: only one whose save failed is not in the file.
    const bool unsaved = project_control().save_failed();
    try {
        // The file frees what deletions left in it as it closes: a second or two after a plant's
        // unit went. The place of the question answered or the menu is painted again first.
        paint_again(*this);
        // Its scope ends before the handler runs, so it does not last into the warning box.
        const WaitCursor wait;
        project_control().close_project();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Close project"));
        // A lost file's user has been asked already.
        if (!lost) {
            // As the file was left: a save that failed may stand there.
            const bool either = project->failed_save_may_stand();
            // Empty when the error has no known reason to tell; the general sentence is used then,
            // and the error's details are added to the box.
            const std::optional<QString> reason = ProjectControl::write_failure_text(e, path, false, either);
            // The message has two parts, the reason and the fate of the changes. With a failed
            // save that may stand in the file, two outcomes are told; with a failed save that
            // cannot, the last complete save is promised; with no failed save, nothing was lost.
            prompts().warning(
                this, tr("Project file closing error"),
                reason.value_or(tr("The project file \"%1\" could not be written as it was closed").arg(path)) +
                    QStringLiteral(".\n\n") +
                    (unsaved && either
                         ? tr("Its last changes were not saved. Its journal stays beside it: opened again with its "
                              "journal, where it can be written, the project is either as at its last complete save "
                              "or with the whole of a later save that failed.")
                     : unsaved ? tr("Its last changes were not saved. Its journal stays beside it: opened again with "
                                    "its journal, where it can be written, the project returns to its last complete "
                                    "save.")
                               : tr("Nothing was lost: the project held no change that its file did not, and the file "
                                    "holds its last save.")),
                reason ? QString() : failure_details(e));
        }
    }
}

// Runs from the timer set by the save failure signal and puts itself off until no nested event
// loop is left.
void MainWindow::offer_rescue()
{
    // Once the edit that failed is over, its message box too.
    if (QThread::currentThread()->loopLevel() > 1) {
        // The application's own loop is level 1, and an open message box runs a second one, level
        // 2. While that lasts this looks again every 100 ms, with rescue_pending_ still true so
        // that no second offer is queued.
        QTimer::singleShot(100, this, &MainWindow::offer_rescue);
        return;
    }
    logged(QCoreApplication::translate("Logging", "Rescue project"), [this] { rescue_project(false); });
    // Cleared only after the rescue, whose own dialogs run event loops: a save failing meanwhile
    // adds no further offer. As logged catches the errors, this line is reached after a failed
    // rescue too.
    rescue_pending_ = false;
}

// Turns an error into one sentence about the target, from the most exact cause to the general one.
// The flag chooses between the wording for creating and for saving. For example, EACCES while
// creating gives the permission sentence, while a system error with none of the tested codes falls
// through to the end and is told in the system's words.
QString MainWindow::refusal_text(const std::exception& e, const QString& target, bool creating)
{
    // Null for an error of another type, which is why each test of a code checks the pointer
    // first.
    const auto* refused = dynamic_cast<const h5::SystemError*>(&e);
    if (refused && refused->disk_full())
        return (creating ? tr("The disk of \"%1\" is full: the project could not be created there")
                         : tr("The disk of \"%1\" is full: the project could not be saved there"))
            .arg(target);
    if (refused && refused->code() == EROFS)
        return (creating ? tr("\"%1\" is on a read-only volume: the project could not be created there")
                         : tr("\"%1\" is on a read-only volume: the project could not be saved there"))
            .arg(target);
    if (refused && (refused->code() == EPERM || refused->code() == EACCES))
        return (creating
                    ? tr("\"%1\" cannot be written: permission denied. The project could not be created there")
                    : tr("\"%1\" cannot be written: permission denied. The project could not be saved there"))
            .arg(target);
    if (dynamic_cast<const h5::LockedError*>(&e))
        return tr("\"%1\" is locked: another program has it open").arg(target);
    // Without a system code the cause is left out here; create_project shows it in the details of
    // its box. The saving text below takes the error's first line instead.
    if (creating)
        return refused ? tr("The project could not be created in \"%1\": %2")
                             .arg(target, system_error_text(refused->code()))
                       : tr("The project could not be created in \"%1\"").arg(target);
    return tr("The project could not be saved to \"%1\": %2")
        .arg(target, refused ? system_error_text(refused->code()) : first_line(e));
}

// Offers to move the project to another file when its own was lost or a save failed. True means it
// was moved; false covers no need, no possibility, a refusal and a failure alike. With closing set
// only the wording of the offer changes. The two cases in which nothing can be saved are tested
// before anything is offered.
bool MainWindow::rescue_project(bool closing)
{
    const std::shared_ptr<BaseProject> project = project_control().project();
    if (!project)
        return false;
    const bool lost = project->file_lost();
    if (!lost && !project_control().save_failed())
        return false;
    // The path on a line of its own, broken only at its separators.
    const QString file = path_line(project->file_path());
    if (project->file_overwritten()) {
        // What the program does not hold of the project reads as the other program wrote it.
        prompts().warning(this, tr("Project not saved"),
                          tr("Another program wrote over the project file while it was open:\n%1").arg(file) +
                              QStringLiteral("\n\n") +
                              tr("The file is left as that program wrote it. The changes that could not be saved to "
                                 "it cannot be saved to another file either: the program holds the project only "
                                 "together with its file."));
        return false;
    }
    if (project->unsaved_changes_lost()) {
        // Nothing whole is left to save elsewhere: no file is offered.
        prompts().warning(this, tr("Project not saved"),
                          tr("Memory failed to hold the changes that the project file could not take:\n%1").arg(file) +
                              QStringLiteral("\n\n") +
                              (project->failed_save_may_stand()
                                   ? tr("The changes made since its medium failed cannot be kept, nor saved to another "
                                        "file. The file opens either as the project was last saved or with the whole "
                                        "of a later save that failed.")
                                   : tr("The changes made since its medium failed cannot be kept, nor saved to another "
                                        "file. The file holds the project as it was last saved.")));
        return false;
    }
    const QString what = lost ? tr("The project file was removed or replaced while open:\n%1").arg(file)
                              : tr("The last changes could not be saved to the project file:\n%1").arg(file);
    // Going on is offered in an open window; at closing, a lost file puts the whole project at
    // stake, and a failed save just the changes since.
    const QString offer =
        !closing ? tr("Save the project as it is now, with every change not saved yet, to a file of your choice "
                      "and go on there?")
        : lost   ? tr("Save the project as it is now to a file of your choice before it is closed? Otherwise it is "
                      "lost.")
                 : tr("Save the project as it is now, with every change not saved yet, to a file of your choice "
                      "before it is closed? Otherwise those changes are lost.");
    // Yes is the default here, unlike in the question before closing: a stray Enter leads on to
    // the choice of a file and does not give the changes up.
    if (prompts().question(this, tr("Project not saved"), what + QStringLiteral("\n\n") + offer,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Warning) != QMessageBox::Yes)
        return false;
    const QString rescue = tr("Saving the project to another file");
    const QString path =
        prompts().save_file(this, rescue, QFileInfo(project->file_path()).absolutePath(), project_filters());
    if (path.isEmpty())
        return false;
    const QString target = QDir::toNativeSeparators(path);
    // Saving onto the open file would be no rescue. A lost file is exempt: what stood at its path
    // was removed or replaced, so that path may be chosen again. QFileInfo compares the locations
    // and not just the two strings.
    if (!lost && QFileInfo(path) == QFileInfo(project->file_path())) {
        prompts().warning(this, rescue,
                          tr("The project is open in \"%1\": choose another file to save it to").arg(target));
        return false;
    }
    try {
        // The title and the history are not touched here: the handler of project_moved_signal
        // updates them.
        project_control().move_project(path);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Rescue project"));
        prompts().warning(this, rescue, refusal_text(e, target, false), failure_details(e));
        return false;
    }
    return true;
}

// Shared course of the commands that put another project in place of the open one. The path is
// asked for through a function so that its dialog appears only after the closing. Cancelling that
// dialog therefore leaves the window with no project.
void MainWindow::project_command(const std::function<QString()>& choose, void (MainWindow::*act)(const QString&),
                                 const QString& failure)
{
    try {
        if (!close_project_pressed())
            return;
        const QString path = choose();
        if (path.isEmpty())
            return;
        (this->*act)(path);
    } catch (const std::exception& e) {
        // Both methods passed as act tell their own failures, so what arrives here comes mainly
        // from the closing and the choosing.
        log::exception(e, QCoreApplication::translate("Logging", "Project command"));
        prompts().warning(this, QString(), failure);
    }
}

void MainWindow::create_project_pressed()
{
    project_command([this] { return prompts().save_file(this, QString(), QString(), project_filters()); },
                    &MainWindow::create_project, tr("Project creating error"));
}

void MainWindow::open_project_pressed()
{
    project_command([this] { return prompts().open_file(this, QString(), QString(), project_filters()); },
                    &MainWindow::open_project, tr("Project loading error"));
}

void MainWindow::recent_project_pressed(const QString& project_path)
{
    // The path is already known: choose returns a copy of it and opens no dialog.
    project_command([project_path] { return project_path; }, &MainWindow::open_project, tr("Project loading error"));
}

void MainWindow::create_project(const QString& path_str)
{
    try {
        project_control().create_project(path_str);
        // Entered in the history only after the creation succeeded, so a refused path does not
        // appear there.
        config().project_opened(path_str);
        update_project_history_menu();
    } catch (const std::exception& e) {
        prompts().warning(this, tr("Project file creation error"),
                          refusal_text(e, QDir::toNativeSeparators(path_str), true), failure_details(e));
        log::error(QString::fromUtf8(e.what()));
    }
}

void MainWindow::open_project(const QString& path_str)
{
    load_project(path_str, false);
}

// Reads a project and reports a failure in a box instead of throwing. The flag last_project
// changes nothing but the text of that failure, for a project opened at the start without the user
// naming it.
void MainWindow::load_project(const QString& path_str, bool last_project)
{
    try {
        {
            // A plant's project takes a second or two to read.
            WaitCursor wait;
            project_control().load_project(path_str);
        }
        config().project_opened(path_str);
        update_project_history_menu();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        log::error(text);
        prompts().warning(this, tr("Project file loading error"),
                          project_control().open_failure_text(e, path_str, last_project), text);
        // The notice below belongs to a project that was opened, so a failure must not reach it.
        return;
    }
    // The project is open at this point; the notice only warns and undoes nothing.
    if (const std::optional<QString> notice = project_control().open_notice())
        prompts().warning(this, tr("Unfinished save of the project"), *notice);
}

// Takes the project now open, or null when there is none. The models come from the project
// control, which must therefore hold the new ones before it signals.
void MainWindow::project_changed(std::shared_ptr<BaseProject> project)
{
    logged(QCoreApplication::translate("Logging", "Project change"), [&] {
        // Database, Routes, Diagrams, Data, Sets, in this order.
        database_dock_->set_model(project_control().project_model());
        routes_dock_->set_model(project_control().routes_model());
        diagrams_dock_->set_model(project_control().diagrams_model());
        data_dock_->set_project(project, project_control().project_model());
        sets_dock_->set_model(project_control().sets_model());
    });
    // Outside logged, so the commands follow the project even when a dock failed to take its model
    // and the docks after it were skipped.
    device_managament_action_->setEnabled(project != nullptr);
    generate_report_action_->setEnabled(project != nullptr);
    // A tab saves into the project: with none open nothing can be saved.
    save_action_->setEnabled(project != nullptr);
    save_all_action_->setEnabled(project != nullptr);
    show_title(project.get());
}

void MainWindow::show_title(const BaseProject* project)
{
    QString title = application_name;
    // Only the file name is shown: for "/data/plant.tvp" the title is the application name
    // followed by " - plant.tvp".
    if (project)
        title += QStringLiteral(" - ") + QFileInfo(project->file_path()).fileName();
    setWindowTitle(title);
}

void MainWindow::update_project_history_menu()
{
    // actions() returns a copy of the list, so removing entries does not disturb the loop.
    for (QAction* action : recent_projects_menu_->actions()) {
        recent_projects_menu_->removeAction(action);
        // Not deleted at once: choosing a recent project rebuilds this menu while the triggered
        // signal of one of these very actions is still running.
        action->deleteLater();
    }
    const QStringList history = config().get_project_history();
    // Walks the history backwards: stored as a, b, c it appears as c, b, a, so the entry stored
    // last stands on top.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        const QString path = *it;
        auto* action = new QAction(path, this);
        // The path is captured by value, as the loop's variable is gone when the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, path] { recent_project_pressed(path); });
        recent_projects_menu_->addAction(action);
    }
}

void MainWindow::device_management_pressed()
{
    try {
        // Made inside the try, so an error while the dialog is built is caught too; here the user
        // is told, where logged would only write it down.
        PellixManagerDialog dialog;
        dialog.exec();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Device management"));
        prompts().warning(this, tr("Device Management..."), QString::fromUtf8(e.what()));
    }
}

void MainWindow::generate_report_pressed()
{
    // project_changed disables this command while no project is open.
    open_reports_dialog(pellix_description(), this);
}

void MainWindow::settings_pressed()
{
    logged(QCoreApplication::translate("Logging", "Settings"), [&] {
        SettingsDialog dialog(this);
        dialog.exec();
    });
}

void MainWindow::about_pressed()
{
    logged(QCoreApplication::translate("Logging", "About"), [&] {
        AboutDialog dialog(this);
        dialog.exec();
    });
}

void MainWindow::open_new_comparison_tab()
{
    // The project passed on is null when none is open: project_changed does not switch this
    // command off, nor the one for a dynamic tab.
    logged(QCoreApplication::translate("Logging", "Comparison tab"),
           [&] { tabs_control().open_comparison_tab(project_control().project()); });
}

void MainWindow::open_new_dynamic_tab()
{
    logged(QCoreApplication::translate("Logging", "Dynamic tab"),
           [&] { tabs_control().open_dynamic_tab(project_control().project()); });
}

void MainWindow::save_active_tab()
{
    // An error goes to the log and shows no box here; the same holds for saving all tabs.
    logged(QCoreApplication::translate("Logging", "Save"), [&] { central_widget_->save_active_tab(); });
}

void MainWindow::save_all_tabs()
{
    logged(QCoreApplication::translate("Logging", "Save all"), [&] { central_widget_->save_all_tabs(); });
}

// Copies everything below item_sync to the end of item_original's children, at any depth;
// item_sync itself is not copied. Only the text, icon and user data of column 0 are taken. If
// item_sync holds A and A holds B, a copy of A is added first and the call on that pair then adds
// B under it. A childless item ends the recursion.
void MainWindow::add_item(QTreeWidgetItem* item_original, QTreeWidgetItem* item_sync)
{
    const int count = item_sync->childCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* child = item_sync->child(i);
        auto* copy = new QTreeWidgetItem;
        copy->setText(0, child->text(0));
        copy->setIcon(0, child->icon(0));
        copy->setData(0, Qt::UserRole, child->data(0, Qt::UserRole));
        // The parent takes ownership of the copy here.
        item_original->addChild(copy);
        add_item(copy, item_sync->child(i));
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets show events again later, for instance when it is restored; the starting
    // project must be opened only once.
    if (launched_)
        return;
    launched_ = true;
    // Runs after this event has been handled, once control is back in the event loop.
    QTimer::singleShot(0, this, &MainWindow::after_launch);
}

void MainWindow::after_launch()
{
    // The window is on the screen, painted, before the project is read: wait (a second at most)
    // until the system shows it. Nothing is open yet that events could change.
    wait_until_exposed(*this, std::chrono::seconds(1));
    // A project named at the start takes the place of the last one: if it cannot be opened, the
    // last one is not tried.
    if (project_argument_) {
        open_project(*project_argument_);
        return;
    }
    const QString last = config().get_last_project();
    if (!last.isEmpty())
        load_project(last, true);
    // Told after the last project was loaded, since the message says which project is open now.
    // The test also guards the dereference in tell_refused_argument.
    if (refused_argument_)
        tell_refused_argument();
}

void MainWindow::tell_refused_argument()
{
    const QString& path = *refused_argument_;
    // Tells a file with the wrong ending from one that does not exist; each has its own sentence.
    const bool there = QFileInfo::exists(path);
    log::warning(QCoreApplication::translate("Logging", "The project named on the command line is not opened: %1")
                     .arg(QDir::toNativeSeparators(path)));
    QString text = (there ? tr("The project named on the command line was not opened: only a file whose name ends "
                               "in .tvp is opened as a project:")
                          : tr("The project named on the command line was not opened: there is no file of that "
                               "name:")) +
                   QLatin1Char('\n') + path_line(path) + QStringLiteral("\n\n");
    // Asks the project control and not the config: if the last project failed to load, the text
    // says that none is open.
    if (const std::shared_ptr<BaseProject> project = project_control().project())
        text += tr("The last project was opened instead:") + QLatin1Char('\n') + path_line(project->file_path());
    else
        text += tr("No project is open.");
    prompts().warning(this, tr("Project not opened"), text);
}

// The tabs come first because only they can stop the closing; after them the window state is kept
// and the project closed, and the window goes even if either fails.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!close_all_tabs()) {
        event->ignore();
        return;
    }
    logged(QCoreApplication::translate("Logging", "Window state"), [&] {
        // The geometry of the window when neither maximized nor full screen, so a maximized window
        // keeps a sensible size to return to. The state is saved beside it.
        const QRect geometry = normalGeometry();
        config().save_window_state(int(kept_window_state(windowState()).toInt()),
                                   {geometry.x(), geometry.y(), geometry.width(), geometry.height()});
    });
    // No question whether to close the project is asked here, unlike in the menu command; a needed
    // rescue is still offered.
    close_project_telling();
    event->accept();
}

}  // namespace tervalis
