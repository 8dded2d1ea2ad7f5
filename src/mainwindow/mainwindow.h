#pragma once

// The program's one top-level window: the menus, the central tab area and the docks; the project
// commands and the recent projects; the launch step and the close sequence.

#include "tabs/base.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDockWidget;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

namespace tervalis {

class BaseNode;
class BaseProject;
class CentralWidget;
class DataDock;
class DatabaseDock;
class DiagramsDock;
class RoutesDock;
class SetsDock;
class PellixDescription;
class ProjectControl;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // project_argument: the project named on the command line, if any; opened by the launch step.
    explicit MainWindow(std::optional<QString> project_argument = std::nullopt, QWidget* parent = nullptr);
    ~MainWindow() override;

    const std::optional<QString>& project_argument() const { return project_argument_; }
    // A project named on the command line that is not taken (nothing there, or not a ".tvp"):
    // the launch step opens the last project as without one, then tells which was not opened and
    // what is open instead.
    void set_refused_argument(const QString& path) { refused_argument_ = path; }
    // The program's capture-type description.
    const PellixDescription& pellix_description() const;

    QMenu* file_menu() const { return file_menu_; }
    QMenu* edit_menu() const { return edit_menu_; }
    QMenu* view_menu() const { return view_menu_; }
    QMenu* panels_menu() const { return panels_menu_; }
    QMenu* toolbars_menu() const { return toolbars_menu_; }
    QMenu* tools_menu() const { return tools_menu_; }
    QMenu* help_menu() const { return help_menu_; }
    QMenu* recent_projects_menu() const { return recent_projects_menu_; }
    QAction* create_project_action() const { return create_project_action_; }
    QAction* open_project_action() const { return open_project_action_; }
    QAction* close_project_action() const { return close_project_action_; }
    QAction* save_action() const { return save_action_; }
    QAction* save_all_action() const { return save_all_action_; }
    QAction* device_managament_action() const { return device_managament_action_; }
    QAction* print_action() const { return print_action_; }
    QAction* settings_action() const { return settings_action_; }
    QAction* exit_action() const { return exit_action_; }
    QAction* generate_report_action() const { return generate_report_action_; }
    QAction* reset_docks_action() const { return reset_docks_action_; }
    const QList<QToolBar*>& toolbars() const { return toolbars_; }
    QToolBar* analytics_general_toolbar() const { return analytics_general_toolbar_; }
    CentralWidget* central_widget() const { return central_widget_; }
    const QList<QDockWidget*>& dock_widgets() const { return dock_widgets_; }
    DatabaseDock* database_dock() const { return database_dock_; }
    RoutesDock* routes_dock() const { return routes_dock_; }
    DiagramsDock* diagrams_dock() const { return diagrams_dock_; }
    DataDock* data_dock() const { return data_dock_; }
    SetsDock* sets_dock() const { return sets_dock_; }

    // The state flags worth keeping: a minimised window is kept as a normal one.
    static Qt::WindowStates kept_window_state(Qt::WindowStates state);

    // Copies the items below `item_sync` under `item_original`, recursively (column 0 text, icon
    // and user data); the number of children is read before copying.
    static void add_item(QTreeWidgetItem* item_original, QTreeWidgetItem* item_sync);

    void after_launch();
    void init_menu_signals();
    void create_project(const QString& path_str);
    void open_project(const QString& path_str);
    void update_project_history_menu();

public slots:
    void set_theme(const QString& theme_key, bool checked);
    void set_docks_position();
    void open_tab(std::shared_ptr<tervalis::BaseNode> node, const tervalis::TabContentKind* tab);
    void create_project_pressed();
    void open_project_pressed();
    // True when no project is open afterwards; false when the user kept it (No, or a tab that
    // refused to close).
    bool close_project_pressed();
    void device_management_pressed();
    void generate_report_pressed();
    void recent_project_pressed(const QString& project_path);
    void settings_pressed();
    void about_pressed();
    void project_changed(std::shared_ptr<tervalis::BaseProject> project);
    void open_new_comparison_tab();
    void open_new_dynamic_tab();
    void save_active_tab();
    void save_all_tabs();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks about every unsaved tab first, then closes them all; false, with every tab kept, when
    // one question is cancelled or a save fails.
    bool close_all_tabs();
    // Closes the open project (asking), then acts on the chosen path unless it is empty; an error
    // shows `failure`.
    void project_command(const std::function<QString()>& choose, void (MainWindow::*act)(const QString&),
                         const QString& failure);
    // Opens through the controller and records the path; a failure says why (`last_project`: the
    // last project, at start-up), and what the open found of an unfinished save is told.
    void load_project(const QString& path_str, bool last_project);
    // Closes the open project through the controller; a project whose file was lost, or whose
    // last save failed, is first offered to be saved elsewhere, and a close that could not write
    // tells what was not saved.
    void close_project_telling();
    // A save failed: the offer below, one at a time, from the main event loop.
    void offer_rescue();
    // When the open project's file was lost or its last save failed: says so and offers to save
    // the project as it is now, with every change its file has not taken, to a file of the user's
    // choice, and to go on there (the open tabs stay, with their edits). True when it was saved.
    bool rescue_project(bool closing);
    // Why the project could not be saved to the rescue's `target`, or created there (`creating`),
    // in words first.
    static QString refusal_text(const std::exception& e, const QString& target, bool creating);
    // The window's title: the program's name and the project's file.
    void show_title(const BaseProject* project);
    // The project commands' file filters.
    static QStringList project_filters();

    // What the launch step tells of the refused argument, once it opened what it opens.
    void tell_refused_argument();

    std::optional<QString> project_argument_;
    std::optional<QString> refused_argument_;
    bool launched_ = false;
    bool rescue_pending_ = false;
    QMenu* file_menu_;
    QAction* create_project_action_;
    QAction* open_project_action_;
    QMenu* recent_projects_menu_;
    QAction* close_project_action_;
    QAction* save_action_;
    QAction* save_all_action_;
    QAction* device_managament_action_;
    QAction* print_action_;
    QAction* settings_action_;
    QAction* exit_action_;
    QMenu* edit_menu_;
    QMenu* view_menu_;
    QMenu* panels_menu_;
    QMenu* toolbars_menu_;
    QMenu* tools_menu_;
    QAction* generate_report_action_;
    QMenu* help_menu_;
    QList<QToolBar*> toolbars_;
    QToolBar* analytics_general_toolbar_;
    CentralWidget* central_widget_;
    QList<QDockWidget*> dock_widgets_;
    DatabaseDock* database_dock_;
    RoutesDock* routes_dock_;
    DiagramsDock* diagrams_dock_;
    DataDock* data_dock_;
    SetsDock* sets_dock_;
    QAction* reset_docks_action_;
};

}  // namespace tervalis
