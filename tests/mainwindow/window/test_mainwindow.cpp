// The main window: its menus, the project commands, the launch step and the close sequence.

#include "api/database/pellixdescription/capturecodes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/data.h"
#include "docks/database.h"
#include "docks/diagrams.h"
#include "docks/routes.h"
#include "docks/sets.h"
#include "fixtures/projects.h"
#include "h5/error.h"
#include "h5/file.h"
#include "h5/journal.h"
#include "mainwindow/central/central.h"
#include "mainwindow/central/central_fixture.h"
#include "mainwindow/mainwindow.h"
#include "models/project.h"
#include "models/setsproxy.h"
#include "models/setstable.h"
#include "support/cursor.h"
#include "support/logcapture.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "fixtures/controller.h"
#include "tabs/comparison/comparison.h"
#include "tabs/database/data/data.h"
#include "tabs/database/diagram.h"
#include "tabs/database/point.h"
#include "tabs/database/route.h"
#include "tabs/database/spec/speceditor.h"
#include "tabs/database/unit.h"
#include "tabs/dynamic/dynamic.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/dynamic.h"
#include "tabs/nodes/database/diagram.h"
#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/route.h"
#include "tabs/nodes/database/spec.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/plot/savedsettab.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/path.h"
#include "tabs/widgets/toolbar.h"
#include "plotkit/axis_item.h"
#include "widgets/plot/datalist.h"
#include "widgets/plot/plotitem.h"
#include "widgets/projectedit.h"
#include "widgets/treecombobox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QToolButton>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidgetItem>

#include <cerrno>
#include <cstring>
#include <optional>

namespace tervalis::testing {
namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions()) {
        QString text = action->isSeparator() ? QStringLiteral("|") : action->text();
        if (!action->shortcut().isEmpty())
            text += QStringLiteral(" [") + action->shortcut().toString() + QLatin1Char(']');
        out << text;
    }
    return out;
}

// A history of its own for one launch, whose last project is `last` (none where empty).
struct History {
    explicit History(const QString& last) : config(std::make_unique<Config>(dir.path()))
    {
        if (!last.isEmpty())
            tervalis::config().project_opened(last);
    }
    QTemporaryDir dir;
    ScopedInstance<Config> config;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        for (const char* name : {"plant.tvp", "other.tvp"})
            paths << dir.filePath(QString::fromLatin1(name));
        ProjectControl maker;
        for (const QString& path : paths) {
            maker.create_project(path);
            maker.close_project();
        }
        QFile junk(dir.filePath(QStringLiteral("junk.tvp")));
        junk.open(QIODevice::WriteOnly);
        junk.write("not a project");
    }
    ~MainWindowTest() override
    {
        if (project_control().project())
            project_control().close_project();
        CentralTest_drop();
    }
    static void CentralTest_drop()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A unit editor tab of the open project's first unit.
    TabWidget* open_unit_tab(MainWindow& window, bool dirty)
    {
        const auto unit = project_control().create_unit(project_control().create_database());
        TabWidget* tab = window.central_widget()->open_tab(std::make_shared<UnitNode>(unit), &editor_kind);
        tab->tab_content()->set_dirty(dirty);
        return tab;
    }
    // A unit editor tab of a new unit "A" of a new database, its name edited to "A2", unsaved.
    static TabWidget* edited_unit_tab(MainWindow& window)
    {
        const auto unit =
            project_control().create_unit(project_control().create_database(), {.name = QStringLiteral("A")});
        TabWidget* tab = window.central_widget()->open_tab(std::make_shared<UnitNode>(unit), &UnitTabContent::kind);
        QTest::keyClicks(static_cast<UnitTabContent*>(tab->tab_content())->name_edit, QStringLiteral("2"));
        return tab;
    }
    // Every write of the file is refused with `error` until the fault is lifted.
    static void refuse_writes(const QString& file, int error)
    {
        const std::string native = QFile::encodeName(file).toStdString();
        h5::JournaledFile::set_fault(
            [native, error](const std::string& at, h5::JournaledFile::Io) { return at == native ? error : 0; });
    }
    QStringList recent(const MainWindow& window) const
    {
        QStringList out;
        for (QAction* action : window.recent_projects_menu()->actions())
            out << action->text();
        return out;
    }

    QTemporaryDir dir;
    QStringList paths;
    ScopedInstance<Config> config_{std::make_unique<Config>(dir.filePath(QStringLiteral("config")))};
    ScopedInstance<PellixDescription> description_{std::make_unique<PellixDescription>()};
    ScopedInstance<ProjectControl> control_{std::make_unique<ProjectControl>()};
    ScopedInstance<SelectionControl> selection_{std::make_unique<SelectionControl>()};
    ScopedInstance<ClipboardControl> clipboard_{std::make_unique<ClipboardControl>()};
    ScopedInstance<DefaultTabs> registry_{std::make_unique<DefaultTabs>(
        std::initializer_list<DefaultTabs::Entry>{{NodeKind::UNIT, &editor_kind}})};
    ScopedInstance<TabsControl> tabs_{std::make_unique<TabsControl>()};
    ScopedPrompts prompts;
};

TEST_F(MainWindowTest, MenusAsBuilt)
{
    MainWindow window;
    QStringList bar;
    for (QAction* action : window.menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, (QStringList{"File", "View", "Tools", "Help"}));
    const QString create = QKeySequence(QKeySequence::New).toString();
    const QString open = QKeySequence(QKeySequence::Open).toString();
    const QString save = QKeySequence(QKeySequence::Save).toString();
    EXPECT_EQ(entries(*window.file_menu()),
              (QStringList{"Create Project... [" + create + "]", "Open Project... [" + open + "]", "Recent Projects",
                           "Close Project [Ctrl+W]", "|", "Save [" + save + "]", "Save All", "|",
                           "Device Management...", "Print...", "|", "Settings...", "|", "Exit"}));
    EXPECT_FALSE(window.print_action()->isEnabled());
    EXPECT_FALSE(window.device_managament_action()->isEnabled());  // no project open
    EXPECT_EQ(entries(*window.view_menu()),
              (QStringList{"Panels", "Open New Comparison Tab", "Open New Dynamic Tab"}));
    EXPECT_EQ(entries(*window.panels_menu()),
              (QStringList{"Database", "Routes", "Diagrams", "Data", "Sets", "|", "Reset Panels"}));
    EXPECT_EQ(entries(*window.tools_menu()), (QStringList{"Generate report..."}));
    EXPECT_EQ(entries(*window.help_menu()), (QStringList{"About"}));
    EXPECT_TRUE(window.edit_menu()->actions().isEmpty());
    EXPECT_TRUE(window.analytics_general_toolbar()->isHidden());
    EXPECT_TRUE(window.analytics_general_toolbar()->actions().isEmpty());
    EXPECT_EQ(tabs_control().central_widget(), window.central_widget());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervalis"));
}

// Fault: with no project open "Save" and "Save All" looked live, and a new trend tab's Save asked
// for a name only to say that no project was open; so did the comparison tab's own Save button,
// and the panels' choosers and the sets' list looked live. What cannot work without a project is
// grey; the project commands and the new-tab commands stay, as the window's rules keep them, and a
// new tab's own Save says at once, asking nothing, why it cannot save.
TEST_F(MainWindowTest, WhatCannotWorkWithoutAProjectIsGreyAndTheRestStays)
{
    const ScopedInstance<DefaultTabs> trends{std::make_unique<DefaultTabs>(std::initializer_list<DefaultTabs::Entry>{
        {NodeKind::DYNAMIC, &DynamicTabContent::kind}, {NodeKind::COMPARISON, &ComparisonTabContent::kind}})};
    MainWindow window;
    const auto view_action = [&](const char* text) {
        for (QAction* action : window.view_menu()->actions())
            if (action->text() == QLatin1String(text))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    const struct {
        const char* name;
        QAction* action;
        bool without_project;
    } cases[] = {
        {"Create Project", window.create_project_action(), true},
        {"Open Project", window.open_project_action(), true},
        {"Close Project", window.close_project_action(), true},
        {"Save", window.save_action(), false},
        {"Save All", window.save_all_action(), false},
        {"Device Management", window.device_managament_action(), false},
        {"Generate report", window.generate_report_action(), false},
        {"Open New Comparison Tab", view_action("Open New Comparison Tab"), true},
        {"Open New Dynamic Tab", view_action("Open New Dynamic Tab"), true},
        {"Settings", window.settings_action(), true},
    };
    const struct {
        const char* name;
        QWidget* widget;
    } panels[] = {
        {"Data chooser", window.data_dock()->top_combobox()},
        {"Routes chooser", window.routes_dock()->top_combobox()},
        {"Diagrams chooser", window.diagrams_dock()->top_combobox()},
        {"Sets list", window.sets_dock()->table_view()},
    };
    const auto states = [&](bool open) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (open ? ", project open" : ", no project"));
            ASSERT_NE(c.action, nullptr);
            EXPECT_EQ(c.action->isEnabled(), open || c.without_project);
        }
        for (const auto& panel : panels)
            EXPECT_EQ(panel.widget->isEnabled(), open) << panel.name << (open ? ", project open" : ", no project");
        EXPECT_FALSE(window.database_dock()->create_action()->isEnabled());  // nothing current
    };
    states(false);
    window.open_project(paths[0]);
    states(true);
    prompts->answer_button(QMessageBox::Yes);
    window.close_project_action()->trigger();
    ASSERT_EQ(project_control().project(), nullptr);
    states(false);

    // A trend tab opened without a project is not offered to be saved.
    view_action("Open New Dynamic Tab")->trigger();
    ASSERT_EQ(window.central_widget()->open_tabs().size(), 1);
    prompts->asked.clear();
    window.save_action()->trigger();
    window.save_all_action()->trigger();
    EXPECT_TRUE(prompts->asked.empty());

    // Its own Save, and a new comparison's, says why before it asks anything.
    view_action("Open New Comparison Tab")->trigger();
    const QList<TabWidget*> tabs = window.central_widget()->open_tabs();
    ASSERT_EQ(tabs.size(), 2);
    const QString trend = QStringLiteral("No project is open: a trend is saved as a set of the open project. Open a "
                                         "project, then follow its measurements: this tab closes when one is opened.");
    const QString comparison = QStringLiteral("No project is open: a comparison is saved as a set of the open "
                                              "project. Open a project, then compare its measurements: this tab "
                                              "closes when one is opened.");
    for (TabWidget* tab : tabs) {
        SCOPED_TRACE(tab->name().toStdString());
        QToolButton* save = tab->toolbar()->save_button();
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->isEnabled());
        prompts->asked.clear();
        save->click();
        ASSERT_EQ(prompts->asked.size(), 1U);
        EXPECT_EQ(prompts->asked[0].kind, ScriptedPrompts::Kind::WARNING);
        EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Saving error"));
        EXPECT_EQ(prompts->asked[0].text,
                  dynamic_cast<ComparisonTabContent*>(tab->tab_content()) ? comparison : trend);
    }
    EXPECT_EQ(project_control().project(), nullptr);
}

// Fault: in the Russian interface the window's own menu of panels and tool bars said "Analytics",
// a tool bar name that was never translated. Every menu entry, panel and tool bar name and every
// panel button of the window is Russian.
TEST_F(MainWindowTest, TheRussianWindowsMenusPanelsAndButtonsHoldNoEnglishWord)
{
    const RussianTranslation russian;
    if (!russian.loaded())
        GTEST_SKIP() << "no Russian translation file";
    MainWindow window;
    window.open_project(paths[0]);
    QStringList english;
    const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    const auto check = [&](const QString& where, const QString& text) {
        if (text.contains(latin))
            english << where + QStringLiteral(": ") + text;
    };
    const std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
        if (&menu == window.recent_projects_menu())  // paths
            return;
        check(QStringLiteral("menu"), menu.title());
        for (const QAction* action : menu.actions()) {
            check(menu.title(), action->text());
            if (action->menu())
                walk(*action->menu());
        }
    };
    for (const QAction* action : window.menuBar()->actions())
        walk(*action->menu());
    const std::unique_ptr<QMenu> panels(window.createPopupMenu());
    ASSERT_NE(panels, nullptr);
    walk(*panels);
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        check(QStringLiteral("tool bar"), bar->windowTitle());
        for (const QAction* action : bar->actions())
            check(bar->windowTitle(), action->toolTip());
    }
    for (const QDockWidget* dock : window.dock_widgets())
        check(QStringLiteral("panel"), dock->windowTitle());
    EXPECT_EQ(english, QStringList());
}

TEST_F(MainWindowTest, ResetPanelsPutsTheDocksBackOnTheLeft)
{
    MainWindow window;
    window.addDockWidget(Qt::RightDockWidgetArea, window.database_dock());
    window.addDockWidget(Qt::RightDockWidgetArea, window.sets_dock());
    window.addDockWidget(Qt::BottomDockWidgetArea, window.data_dock());
    window.reset_docks_action()->trigger();
    for (QDockWidget* dock : window.dock_widgets())
        EXPECT_EQ(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea) << dock->windowTitle().toStdString();
    EXPECT_TRUE(window.tabifiedDockWidgets(window.database_dock()).isEmpty());
    const QList<QDockWidget*> tabbed = window.tabifiedDockWidgets(window.routes_dock());
    EXPECT_EQ(QSet<QDockWidget*>(tabbed.begin(), tabbed.end()),
              (QSet<QDockWidget*>{window.diagrams_dock(), window.sets_dock(), window.data_dock()}));
    // One tab group, Data in front.
    const QTabBar* group = nullptr;
    for (const QTabBar* bar : window.findChildren<QTabBar*>())
        if (bar->count() == 4)
            group = bar;
    ASSERT_TRUE(group);
    QStringList tabs;
    for (int i = 0; i < group->count(); ++i)
        tabs << group->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Routes", "Diagrams", "Sets", "Data"}));
    EXPECT_EQ(group->tabText(group->currentIndex()), QStringLiteral("Data"));
}

TEST_F(MainWindowTest, DocksFollowTheProject)
{
    MainWindow window;
    const auto models = [&] {
        return std::vector<const QAbstractItemModel*>{
            static_cast<const QAbstractItemModel*>(window.database_dock()->model()), window.routes_dock()->top_combobox()->installed_model(),
            window.diagrams_dock()->top_combobox()->installed_model(), window.sets_dock()->table_view()->model(),
            window.data_dock()->top_combobox()->installed_model(), window.data_dock()->table_view()->model()};
    };
    for (const QAbstractItemModel* model : models())
        EXPECT_EQ(model, nullptr);
    window.open_project(paths[0]);
    for (const QAbstractItemModel* model : models())
        EXPECT_NE(model, nullptr);
    EXPECT_EQ(window.sets_dock()->proxy_model()->sourceModel(),
              static_cast<QAbstractItemModel*>(project_control().sets_model()));
    project_control().close_project();
    for (const QAbstractItemModel* model : models())
        EXPECT_EQ(model, nullptr);
}

TEST_F(MainWindowTest, ProjectCommands)
{
    MainWindow window;
    window.open_project(paths[0]);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervalis - plant.tvp"));
    EXPECT_TRUE(window.device_managament_action()->isEnabled());
    EXPECT_NE(window.database_dock()->model(), nullptr);

    // No keeps the project and asks for no file.
    prompts->answer_button(QMessageBox::No);
    window.open_project_pressed();
    EXPECT_NE(project_control().project(), nullptr);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::OPEN_FILE), 0);

    // Yes, then a cancelled dialog: no project.
    prompts->answer_button(QMessageBox::Yes);
    prompts->answer_cancel();
    window.open_project_pressed();
    EXPECT_EQ(project_control().project(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervalis"));
    EXPECT_EQ(window.database_dock()->model(), nullptr);
    EXPECT_EQ(prompts->asked.back().detail, QStringLiteral("Project file (*.tvp);;Any files (*)"));

    // A failed open says why, with the library's lines in the details, logs and keeps the history.
    LogCapture log;
    const QString junk = dir.filePath(QStringLiteral("junk.tvp"));
    prompts->answer_text(junk);
    window.open_project_pressed();
    EXPECT_EQ(project_control().project(), nullptr);
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Project file loading error"));
    EXPECT_EQ(prompts->asked.back().text, QStringLiteral("The file \"%1\" is not a project file").arg(junk));
    EXPECT_TRUE(prompts->asked.back().detail.contains(QStringLiteral("signature"))) << prompts->asked.back().detail.toStdString();
    EXPECT_FALSE(log.lines().isEmpty());
    EXPECT_EQ(recent(window), (QStringList{paths[0]}));

    window.recent_project_pressed(paths[1]);
    EXPECT_EQ(recent(window), (QStringList{paths[1], paths[0]}));
}

// Fault: File > Close Project, and Ctrl+W, with no project open did nothing and said nothing. The
// command stays in the menu, as the project commands do, and says that there is none to close.
TEST_F(MainWindowTest, CloseProjectWithNoProjectOpenSaysThereIsNoneNoProjectFault)
{
    MainWindow window;
    prompts->asked.clear();
    window.close_project_action()->trigger();
    ASSERT_EQ(prompts->asked.size(), 1U);
    EXPECT_EQ(prompts->asked[0].kind, ScriptedPrompts::Kind::INFORMATION);
    EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Close Project"));
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("No project is open: there is none to close."));

    window.open_project(paths[0]);
    prompts->asked.clear();
    prompts->answer_button(QMessageBox::Yes);
    window.close_project_action()->trigger();
    EXPECT_EQ(project_control().project(), nullptr);
    ASSERT_EQ(prompts->asked.size(), 1U);
    EXPECT_EQ(prompts->asked[0].kind, ScriptedPrompts::Kind::QUESTION);
}

TEST_F(MainWindowTest, HistoryNewestFirstAtMostTen)
{
    MainWindow window;
    for (int i = 0; i < 12; ++i)
        config().project_opened(QStringLiteral("/p/%1.tvp").arg(i));
    window.update_project_history_menu();
    const QStringList shown = recent(window);
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.first(), QStringLiteral("/p/11.tvp"));
    EXPECT_EQ(shown.last(), QStringLiteral("/p/2.tvp"));
}

TEST_F(MainWindowTest, ClosingTheProjectAsksAboutDirtyTabs)
{
    MainWindow window;
    window.open_project(paths[0]);
    open_unit_tab(window, false);
    open_unit_tab(window, true);
    prompts->answer_button(QMessageBox::Yes);
    prompts->answer_button(QMessageBox::Cancel);
    EXPECT_FALSE(window.close_project_pressed());
    EXPECT_NE(project_control().project(), nullptr);
    // The clean tab before the unsaved one stays too.
    EXPECT_EQ(window.central_widget()->tab_area_connections().size(), 2);
}

TEST_F(MainWindowTest, LaunchRunsOnceFromTheFirstShow)
{
    struct Case {
        const char* name;
        std::optional<QString> argument;
        QString last;
        bool opened;
        int warnings;
    };
    const Case cases[] = {
        {"argument", paths[1], paths[0], true, 0},
        {"last project", std::nullopt, paths[0], true, 0},
        {"nothing", std::nullopt, QString(), false, 0},
        {"failing argument never falls back", dir.filePath(QStringLiteral("junk.tvp")), paths[0], false, 1},
        {"last project gone", std::nullopt, dir.filePath(QStringLiteral("gone.tvp")), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const History history(c.last);
        LogCapture log;
        prompts->asked.clear();
        MainWindow window(c.argument);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(project_control().project() != nullptr, c.opened);
        if (c.opened) {
            EXPECT_EQ(project_control().project()->file_path(), c.argument.value_or(c.last));
        }
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), c.warnings);
        if (!c.argument && c.warnings > 0) {
            EXPECT_EQ(prompts->asked.back().text,
                      QStringLiteral("The last project, \"%1\", is not there any more: it was moved, renamed or removed")
                          .arg(c.last));
        }
        // Restoring shows the window again: nothing runs.
        if (project_control().project())
            project_control().close_project();
        window.hide();
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(project_control().project(), nullptr);
        window.close();
    }
}

// Fault: "tervalis missing.tvp" and "tervalis notes.txt" opened the history's last project and said
// nothing, so that the user went on working on another file than the one named. The last project
// is still what opens; the window then says which was not opened and what is open instead.
TEST_F(MainWindowTest, AProjectNamedAndNotOpenedIsToldWithWhatIsOpenInsteadUntoldArgumentFault)
{
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile(notes).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("missing.tvp"));
    const QString no_file = QStringLiteral("The project named on the command line was not opened: there is no file "
                                           "of that name:");
    const QString no_tvp = QStringLiteral("The project named on the command line was not opened: only a file whose "
                                          "name ends in .tvp is opened as a project:");
    const QString none_open = QStringLiteral("No project is open.");
    struct Case {
        const char* name;
        QString refused;
        QString last;
        QString reason;
        QString outcome;
        int warnings;  // with the last project's loading error
    };
    const Case cases[] = {
        {"missing, the last project opened", missing, paths[0], no_file,
         QStringLiteral("The last project was opened instead:\n") + path_line(paths[0]), 1},
        {"not a project file, no last project", notes, QString(), no_tvp, none_open, 1},
        {"missing, the last project gone", missing, dir.filePath(QStringLiteral("gone.tvp")), no_file, none_open, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const History history(c.last);
        LogCapture log;
        prompts->asked.clear();
        MainWindow window;
        window.set_refused_argument(c.refused);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(project_control().project() != nullptr, c.outcome != none_open);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), c.warnings);
        EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Project not opened"));
        EXPECT_EQ(prompts->asked.back().text, c.reason + QLatin1Char('\n') + path_line(c.refused) +
                                                  QStringLiteral("\n\n") + c.outcome);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(c.refused)) << log.lines().join(QLatin1Char('\n')).toStdString();
        if (project_control().project())
            project_control().close_project();
        window.close();
    }
}

// Counts the paints of the widgets it filters.
struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Fault: the project named at the start was read before the window was first painted, so that a
// plant's project left nothing on the screen for seconds. The window is painted first, and the
// project is read under a wait cursor.
TEST_F(MainWindowTest, TheWindowIsPaintedBeforeTheProjectIsReadUnderAWaitCursor)
{
    Paints paints;
    MainWindow window(paths[0]);
    window.installEventFilter(&paints);
    int paints_before = -1;
    std::optional<Qt::CursorShape> cursor;
    QObject::connect(&project_control(), &ProjectControl::project_changed_signal, &window, [&](auto project) {
        if (!project)
            return;
        paints_before = paints.count;
        cursor = QApplication::overrideCursor() ? std::optional(QApplication::overrideCursor()->shape()) : std::nullopt;
    });
    window.show();
    QCoreApplication::processEvents();
    ASSERT_NE(project_control().project(), nullptr);
    EXPECT_GT(paints_before, 0);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.close();
}

// Fault: after a deletion of a plant's unit, Close Project and Exit waited a second and more (the
// file frees what the deletion left as it closes) under the plain arrow, the answered question
// still drawn. The window is painted again, and the project is closed under a wait cursor.
// Fault: Exit from the File menu left the menu drawn over the project tree for as long: the tree
// paints all of its place, and a repaint of the window passed over it. It is painted again too.
TEST_F(MainWindowTest, TheProjectIsClosedUnderAWaitCursorInAWindowPaintedAgain)
{
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "Exit" : "Close Project");
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.open_project(paths[0]);
        QTest::qWait(50);  // the tree is laid out and painted
        Paints paints;
        window.installEventFilter(&paints);
        Paints tree_paints;
        window.database_dock()->structure_view()->viewport()->installEventFilter(&tree_paints);
        int paints_before = -1;
        int tree_paints_before = -1;
        std::optional<Qt::CursorShape> cursor;
        QObject::connect(&project_control(), &ProjectControl::project_changed_signal, &window, [&](auto project) {
            if (project)
                return;
            paints_before = paints.count;
            tree_paints_before = tree_paints.count;
            cursor = override_cursor();
        });
        if (exit) {
            EXPECT_TRUE(window.close());
        } else {
            prompts->answer_button(QMessageBox::Yes);
            EXPECT_TRUE(window.close_project_pressed());
        }
        EXPECT_EQ(project_control().project(), nullptr);
        EXPECT_GT(paints_before, 0);
        EXPECT_GT(tree_paints_before, 0);
        EXPECT_EQ(cursor, Qt::WaitCursor);
        EXPECT_EQ(override_cursor(), std::nullopt);
    }
}

// A cancelled exit once lost the clean tabs (plots, comparisons, trends): they were closed before
// the unsaved ones were asked about.
TEST_F(MainWindowTest, CancelledExitKeepsEveryTabTheCleanOnesToo)
{
    MainWindow window;
    window.open_project(paths[0]);
    TabWidget* first = open_unit_tab(window, false);
    open_unit_tab(window, true);
    open_unit_tab(window, true);
    const QString history = dir.filePath(QStringLiteral("config/history.yaml"));
    QFile::remove(history);
    prompts->answer_button(QMessageBox::Discard);
    prompts->answer_button(QMessageBox::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 2);
    EXPECT_TRUE(window.central_widget()->tab_area_connections().contains(first));
    EXPECT_EQ(window.central_widget()->tab_area_connections().size(), 3);
    EXPECT_NE(project_control().project(), nullptr);
    EXPECT_FALSE(QFile::exists(history));

    // Discarding both closes the window, the project and writes the state.
    prompts->answer_button(QMessageBox::Discard);
    prompts->answer_button(QMessageBox::Discard);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(project_control().project(), nullptr);
    EXPECT_TRUE(QFile::exists(history));
}

QStringList database_names()
{
    QStringList names;
    for (const auto& database : project_control().project()->databases_list())
        names << database->name();
    return names;
}

TEST_F(MainWindowTest, OpeningAProjectAnotherProgramHoldsSaysItIsLocked)
{
    OtherProcess other([&] { return std::shared_ptr<void>(ProjectFiles::store().load(paths[0])); });
    ASSERT_TRUE(other.holding());
    MainWindow window;
    window.open_project(paths[0]);
    EXPECT_EQ(project_control().project(), nullptr);
    ASSERT_FALSE(prompts->asked.empty());
    EXPECT_EQ(prompts->asked.back().text,
              QStringLiteral("The project file \"%1\" is locked: another program has it open").arg(paths[0]));
}

// A project that could not be created said only "Project file creation error".
TEST_F(MainWindowTest, ACreationTheSystemRefusesSaysWhyInTheInterfacesLanguage)
{
    const QString path = dir.filePath(QStringLiteral("no folder/new.tvp"));
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        std::optional<RussianTranslation> translation;
        if (russian) {
            translation.emplace();
            if (!translation->loaded())
                GTEST_SKIP() << "No Russian translation";
        }
        prompts->asked.clear();
        MainWindow window;
        window.create_project(path);
        EXPECT_EQ(project_control().project(), nullptr);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->asked.back().text,
                  (russian ? QStringLiteral("Не удалось создать проект в «%1»: %2")
                           : QStringLiteral("The project could not be created in \"%1\": %2"))
                      .arg(path, russian ? QStringLiteral("Нет такого файла или каталога")
                                         : QStringLiteral("No such file or directory")));
    }
}

// A torn save rolled back, or a journal set aside, was told only in the log.
TEST_F(MainWindowTest, AnOpenAfterAnUnfinishedSaveTellsWhatHappenedInTheInterfacesLanguage)
{
    ASSERT_TRUE(tear_a_save(paths[0], QStringLiteral("torn")));
    const QString torn = dir.filePath(QStringLiteral("torn.tvp"));
    ASSERT_TRUE(QFile::copy(paths[0], torn));
    ASSERT_TRUE(QFile::copy(paths[0] + QStringLiteral("-journal"), torn + QStringLiteral("-journal")));
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        if (russian) {  // the torn file again
            ASSERT_TRUE(QFile::remove(paths[0]));
            ASSERT_TRUE(QFile::copy(torn, paths[0]));
            ASSERT_TRUE(QFile::copy(torn + QStringLiteral("-journal"), paths[0] + QStringLiteral("-journal")));
        }
        std::optional<RussianTranslation> translation;
        if (russian)
            translation.emplace();
        if (russian && !translation->loaded())
            GTEST_SKIP() << "no Russian translation file";
        MainWindow window;
        prompts->asked.clear();
        window.open_project(paths[0]);
        ASSERT_NE(project_control().project(), nullptr);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->asked.back().title,
                  russian ? QStringLiteral("Незавершённое сохранение проекта") : QStringLiteral("Unfinished save of the project"));
        const QString told = prompts->asked.back().text;
        EXPECT_TRUE(told.contains(paths[0])) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("undone")), !russian) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("отменено")), russian) << told.toStdString();
        EXPECT_TRUE(database_names().isEmpty());
        project_control().close_project();
    }
}

TEST_F(MainWindowTest, AProjectFileRemovedWhileOpenIsNoticedAtTheNextSaveAndWorkGoesOnInAFileOfTheUsersChoice)
{
    MainWindow window;
    window.open_project(paths[0]);
    project_control().create_database({.name = QStringLiteral("kept")});
    ASSERT_TRUE(QFile::remove(paths[0]));
    // Two edits fail, as their actions say; one offer follows them.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(project_control().create_database({.name = QStringLiteral("unsaved")}), Error);
    const QString rescued = dir.filePath(QStringLiteral("rescued.tvp"));
    prompts->answer_button(QMessageBox::Yes);
    prompts->answer_text(rescued);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 1);
    // Titled by what they are about, not by the program's name.
    EXPECT_EQ(prompts->asked.front().title, QStringLiteral("Project not saved"));
    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[1].kind, ScriptedPrompts::Kind::SAVE_FILE);
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Saving the project to another file"));
    // The path on a line of its own, broken only at its separators.
    EXPECT_TRUE(prompts->asked.front().text.startsWith(
        QStringLiteral("The project file was removed or replaced while open:\n%1\n\n").arg(path_line(paths[0]))))
        << prompts->asked.front().text.toStdString();
    ASSERT_NE(project_control().project(), nullptr);
    EXPECT_EQ(project_control().project()->file_path(), rescued);
    EXPECT_EQ(database_names(), (QStringList{"kept", "unsaved", "unsaved1"}));
    EXPECT_EQ(recent(window).first(), rescued);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervalis - rescued.tvp"));
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 0);
}

// A copy put back over the open file by another program: what the program does not hold of the
// project reads as that program wrote it, so no file of the user's choice is offered, at the failed
// save or at exit, and the copy stays as put back.
TEST_F(MainWindowTest, AProjectFileAnotherProgramWroteOverIsLeftAsWrittenAndNoOtherFileIsOffered)
{
    MainWindow window;
    window.open_project(paths[0]);
    project_control().create_database({.name = QStringLiteral("older")});
    const QByteArray older = contents(paths[0]);
    project_control().create_database({.name = QStringLiteral("newer")});
    QFile file(paths[0]);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(older);
    file.close();
    EXPECT_THROW(project_control().create_database({.name = QStringLiteral("unsaved")}), Error);
    QCoreApplication::processEvents();
    const QString told = QStringLiteral("Another program wrote over the project file while it was open:\n%1\n\nThe "
                                        "file is left as that program wrote it.")
                             .arg(path_line(paths[0]));
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked.front().kind, ScriptedPrompts::Kind::WARNING);
    EXPECT_EQ(prompts->asked.front().title, QStringLiteral("Project not saved"));
    EXPECT_TRUE(prompts->asked.front().text.startsWith(told)) << prompts->asked.front().text.toStdString();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(project_control().project(), nullptr);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 0);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::SAVE_FILE), 0);
    EXPECT_EQ(contents(paths[0]), older);
    project_control().load_project(paths[0]);
    EXPECT_EQ(database_names(), QStringList{"older"});
}

// Fault: where memory failed to hold a change that a failing medium could not take, the rescue was
// offered ("Save the project as it is now...?") and then refused: the changes were lost after a
// question that had promised otherwise. What is true is said at once, in either language, and no
// other file is offered, at the failed save or at exit; the file opens as last saved.
TEST_F(MainWindowTest, WhereMemoryFailedToHoldAChangeTheWordsSaySoAndNoOtherFileIsOffered)
{
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "in Russian" : "in English");
        std::optional<RussianTranslation> translation;
        if (russian)
            translation.emplace();
        if (russian && !translation->loaded())
            GTEST_SKIP() << "no Russian translation file";
        prompts->asked.clear();
        MainWindow window;
        window.open_project(paths[0]);
        project_control().create_database({.name = QStringLiteral("kept")});
        const std::string native = QFile::encodeName(paths[0]).toStdString();
        h5::JournaledFile::set_fault([native](const std::string& at, h5::JournaledFile::Io io) {
            return at == native && io != h5::JournaledFile::Io::OPEN ? EIO : 0;
        });
        h5::JournaledFile::set_allocation_fault([](std::size_t) { return true; });
        EXPECT_THROW(project_control().create_database({.name = QStringLiteral("unsaved")}), h5::ChangesLostError);
        h5::JournaledFile::set_allocation_fault({});
        QCoreApplication::processEvents();
        const QString told = russian ? QStringLiteral("Памяти не хватило, чтобы удержать изменения, которые файл проекта "
                                                      "не смог принять:\n%1\n\nИзменения, сделанные с тех пор, как его "
                                                      "носитель отказал, сохранить нельзя")
                                     : QStringLiteral("Memory failed to hold the changes that the project file could "
                                                      "not take:\n%1\n\nThe changes made since its medium failed cannot "
                                                      "be kept");
        ASSERT_EQ(prompts->asked.size(), 1u);
        EXPECT_EQ(prompts->asked.front().kind, ScriptedPrompts::Kind::WARNING);
        EXPECT_TRUE(prompts->asked.front().text.startsWith(told.arg(path_line(paths[0]))))
            << prompts->asked.front().text.toStdString();
        EXPECT_TRUE(window.close());
        EXPECT_EQ(project_control().project(), nullptr);
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 0);
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::SAVE_FILE), 0);
        h5::JournaledFile::set_fault({});
        project_control().load_project(paths[0]);
        EXPECT_EQ(database_names(), QStringList{"kept"});
        project_control().close_project();
        QFile::remove(paths[0]);
        ProjectControl maker;
        maker.create_project(paths[0]);
        maker.close_project();
    }
}

// The rescue after the project file was removed or replaced once asked about every unsaved tab:
// "Save" wrote to the lost file, failed and dropped the switch; only "Discard" reached the copy,
// without the edit.
TEST_F(MainWindowTest, TheRescueOfARemovedOrReplacedFileKeepsEveryTabAndItsUnsavedEdits)
{
    const struct {
        const char* name;
        bool replaced;  // by another file moved over it, else removed
    } cases[] = {{"removed", false}, {"replaced", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir case_dir;
        const QString file = case_dir.filePath(QStringLiteral("plant.tvp"));
        const QString other = case_dir.filePath(QStringLiteral("other.tvp"));
        ASSERT_TRUE(QFile::copy(paths[0], file));
        ASSERT_TRUE(QFile::copy(paths[1], other));
        const QByteArray other_bytes = contents(other);
        prompts->asked.clear();
        MainWindow window;
        window.open_project(file);
        const auto database = project_control().create_database();
        QList<TabWidget*> editors;
        for (const char* name : {"A", "B"}) {
            const auto unit = project_control().create_unit(database, {.name = QString::fromLatin1(name)});
            TabWidget* tab =
                window.central_widget()->open_tab(std::make_shared<UnitNode>(unit), &UnitTabContent::kind);
            QTest::keyClicks(static_cast<UnitTabContent*>(tab->tab_content())->name_edit, QStringLiteral("2"));
            ASSERT_TRUE(tab->dirty());
            editors.append(tab);
        }
        // Spectrum, comparison and trend tabs, clean.
        for (const TabContentKind* kind : {&viewer_kind, &comparison_kind, &trend_kind})
            window.central_widget()->open_tab(std::make_shared<UnitNode>(database->units_list().first()), kind);
        if (c.replaced)
            ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
        else
            ASSERT_TRUE(QFile::remove(file));

        const QString rescued = case_dir.filePath(QStringLiteral("rescued.tvp"));
        prompts->answer_button(QMessageBox::Yes);
        prompts->answer_text(rescued);
        EXPECT_FALSE(editors[0]->save_changes());
        QCoreApplication::processEvents();
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Saving error"));
        EXPECT_EQ(prompts->asked[0].text,
                  QStringLiteral("The project file %1 was removed or replaced while open").arg(file));
        // The offer alone: no tab is asked about.
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 1);
        ASSERT_NE(project_control().project(), nullptr);
        EXPECT_EQ(project_control().project()->file_path(), rescued);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervalis - rescued.tvp"));
        EXPECT_EQ(window.central_widget()->tab_area_connections().size(), 5);
        for (TabWidget* tab : editors)
            EXPECT_EQ(tab->toolbar()->path_widget()->buttons().last()->text(), QStringLiteral("rescued.tvp"));
        // The rescued file holds the edit whose save failed: its mark goes; the other's stays.
        EXPECT_FALSE(editors[0]->dirty());
        EXPECT_FALSE(editors[0]->name().endsWith(QLatin1Char('*'))) << editors[0]->name().toStdString();
        EXPECT_TRUE(editors[1]->dirty());

        // Their Save writes there.
        window.save_all_tabs();
        for (TabWidget* tab : editors)
            EXPECT_FALSE(tab->dirty());
        EXPECT_TRUE(window.close());
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 1);
        project_control().load_project(rescued);
        QStringList units;
        for (const auto& unit : project_control().project()->databases_list().first()->units_list())
            units << unit->name();
        EXPECT_EQ(units, (QStringList{"A2", "B2"}));
        project_control().close_project();
        if (c.replaced) {
            EXPECT_EQ(contents(file), other_bytes);
        } else {
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

// A full disk left no way to keep the changes anywhere else: the only rescue wrote the last save.
// Fault: after the rescue the tab kept its "*" for the edit the new file held, and Exit asked to
// save it; the rescue's file chooser opened at "/".
TEST_F(MainWindowTest, AfterASaveFailedOnAFullDiskTheProjectGoesOnInAFileOfTheUsersChoiceWithEveryChange)
{
    MainWindow window;
    window.open_project(paths[0]);
    TabWidget* tab = edited_unit_tab(window);
    refuse_writes(paths[0], ENOSPC);
    const QString moved = dir.filePath(QStringLiteral("elsewhere.tvp"));
    prompts->answer_button(QMessageBox::Yes);
    prompts->answer_text(moved);
    EXPECT_FALSE(tab->save_changes());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts->asked.size(), 3u);
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("The project's disk is full (%1)").arg(paths[0]));
    EXPECT_TRUE(prompts->asked[1].text.startsWith(
        QStringLiteral("The last changes could not be saved to the project file:\n%1\n\nSave the project as it is "
                       "now")
            .arg(path_line(paths[0]))))
        << prompts->asked[1].text.toStdString();
    EXPECT_EQ(prompts->asked[2].kind, ScriptedPrompts::Kind::SAVE_FILE);
    EXPECT_EQ(prompts->asked[2].directory, dir.path());
    EXPECT_EQ(project_control().project()->file_path(), moved);
    EXPECT_FALSE(project_control().save_failed());
    EXPECT_FALSE(tab->held());
    EXPECT_FALSE(tab->name().endsWith(QLatin1Char('*')));
    EXPECT_TRUE(window.close());
    EXPECT_EQ(prompts->asked.size(), 3u);
    h5::JournaledFile::set_fault({});
    for (const auto& [path, name] : {std::pair{moved, "A2"}, std::pair{paths[0], "A"}}) {
        project_control().load_project(path);
        EXPECT_EQ(project_control().project()->databases_list().first()->units_list().first()->name(),
                  QString::fromLatin1(name));
        project_control().close_project();
    }
}

// Fault: an edit kept only whole and undone for a failed save left the project marked unsaved, so
// that the rescue was offered at once and Exit warned that the changes would be lost, with none
// to lose.
TEST_F(MainWindowTest, AnEditUndoneForAFailedSaveLeavesNoChangesToRescue)
{
    MainWindow window;
    window.open_project(paths[0]);
    const auto unit = project_control().create_unit(project_control().create_database(), {.name = QStringLiteral("A")});
    const std::string native = QFile::encodeName(paths[0]).toStdString();
    EXPECT_THROW(project_control().in_one_save_or_none([&] {
        project_control().create_point(unit, {.name = QStringLiteral("undone")});
        // The save's sync of the file fails once, as on a flaky stick; going back then succeeds.
        h5::JournaledFile::set_fault([native, failed = false](const std::string& at, h5::JournaledFile::Io io) mutable {
            if (at != native || io != h5::JournaledFile::Io::SYNC || failed)
                return 0;
            failed = true;
            return EIO;
        });
        return true;
    }),
                 NotSavedError);
    h5::JournaledFile::set_fault({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(unit->points_list().isEmpty());
    EXPECT_FALSE(project_control().save_failed());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts->asked.empty()) << prompts->asked.front().text.toStdString();
}

// A rescue to a file the system refused said only the system's words, English in the Russian
// interface ("No space left on device").
TEST_F(MainWindowTest, ARescueToAFileTheSystemRefusesSaysWhyInTheInterfacesLanguage)
{
    const struct {
        int error;
        QString english;
        QString russian;
    } cases[] = {
        {ENOSPC, QStringLiteral("The disk of \"%1\" is full: the project could not be saved there"),
         QStringLiteral("Диск, на котором находится «%1», заполнен: сохранить туда проект не удалось")},
        {EROFS, QStringLiteral("\"%1\" is on a read-only volume: the project could not be saved there"),
         QStringLiteral("«%1» находится на томе только для чтения: сохранить туда проект не удалось")},
        {EPERM, QStringLiteral("\"%1\" cannot be written: permission denied. The project could not be saved there"),
         QStringLiteral("В «%1» нельзя записать: доступ запрещён. Сохранить туда проект не удалось")},
    };
    const QString target = dir.filePath(QStringLiteral("rescued.tvp"));
    const std::string native = QFile::encodeName(paths[0]).toStdString();
    for (const bool russian : {false, true}) {
        std::optional<RussianTranslation> translation;
        if (russian) {
            translation.emplace();
            if (!translation->loaded())
                GTEST_SKIP() << "No Russian translation";
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(russian ? "Russian " : "English ") + std::strerror(c.error));
            prompts->asked.clear();
            MainWindow window;
            window.open_project(paths[0]);
            h5::JournaledFile::set_fault([&](const std::string& at, h5::JournaledFile::Io) {
                return at == native || at.find("rescued") != std::string::npos ? c.error : 0;
            });
            EXPECT_THROW(project_control().create_database(), Error);
            prompts->answer_button(QMessageBox::Yes);
            prompts->answer_text(target);
            QCoreApplication::processEvents();
            h5::JournaledFile::set_fault({});
            ASSERT_EQ(prompts->asked.size(), 3u);
            EXPECT_EQ(prompts->asked[2].text, (russian ? c.russian : c.english).arg(target));
            EXPECT_EQ(project_control().project()->file_path(), paths[0]);
            EXPECT_FALSE(QFile::exists(target));
            project_control().close_project();
        }
    }
}

TEST_F(MainWindowTest, ExitWithTheProjectFileRemovedOffersToSaveItAsItIsNow)
{
    MainWindow window;
    window.open_project(paths[0]);
    project_control().create_database({.name = QStringLiteral("kept")});
    ASSERT_TRUE(QFile::remove(paths[0]));
    EXPECT_THROW(project_control().create_database({.name = QStringLiteral("unsaved")}), Error);
    const QString rescued = dir.filePath(QStringLiteral("rescued.tvp"));
    prompts->answer_button(QMessageBox::Yes);
    prompts->answer_text(rescued);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(project_control().project(), nullptr);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 1);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 0);
    project_control().load_project(rescued);
    EXPECT_EQ(database_names(), (QStringList{"kept", "unsaved"}));
}

// The reason the last changes were not saved was told only in the details of the failed close.
TEST_F(MainWindowTest, ExitAfterAFailedWriteOffersTheRescueThenSaysFirstInTheInterfacesLanguageWhyTheChangesWereNotSaved)
{
    const struct {
        const char* language;
        QString reason;
        QString consequence;
    } cases[] = {
        {"English", QStringLiteral("The project file %1 is on a read-only volume"),
         QStringLiteral("Its last changes were not saved.")},
        {"Russian", QStringLiteral("Файл проекта %1 находится на томе только для чтения"),
         QStringLiteral("Последние изменения не сохранены.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::optional<RussianTranslation> russian;
        if (c.reason.startsWith(QStringLiteral("Ф"))) {
            russian.emplace();
            if (!russian->loaded())
                GTEST_SKIP() << "No Russian translation";
        }
        prompts->asked.clear();
        MainWindow window;
        window.open_project(paths[0]);
        const std::string native = QFile::encodeName(paths[0]).toStdString();
        h5::JournaledFile::set_fault(
            [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? EROFS : 0; });
        EXPECT_THROW(project_control().create_database(), Error);
        prompts->answer_button(QMessageBox::No);
        EXPECT_TRUE(window.close());
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(project_control().project(), nullptr);
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 1);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->asked.back().title,
                  russian ? QStringLiteral("Ошибка закрытия файла проекта") : QStringLiteral("Project file closing error"));
        const QString told = prompts->asked.back().text;
        EXPECT_TRUE(told.startsWith(c.reason.arg(paths[0]) + QStringLiteral(".\n\n") + c.consequence))
            << told.toStdString();
        EXPECT_TRUE(prompts->asked.back().detail.isEmpty()) << prompts->asked.back().detail.toStdString();
        // The open rolls it back to its last save.
        project_control().load_project(paths[0]);
        EXPECT_TRUE(database_names().isEmpty());
        project_control().close_project();
    }
}

// Fault: a close that failed after the rescue at Exit named the file the project had left, and
// after the rescue of a removed file it said nothing at all. It also said the last changes were not
// saved, though the rescue had written every one of them there.
TEST_F(MainWindowTest, ACloseThatFailsAfterTheRescueSaysSoOfTheFileTheProjectWentOnInWhereNothingWasLost)
{
    const QString rescued = dir.filePath(QStringLiteral("rescued.tvp"));
    const std::string native = QFile::encodeName(paths[0]).toStdString();
    const std::string rescued_native = QFile::encodeName(rescued).toStdString();
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "refused");
        QFile::remove(rescued);
        prompts->asked.clear();
        MainWindow window;
        window.open_project(paths[0]);
        if (removed)
            ASSERT_TRUE(QFile::remove(paths[0]));
        else
            h5::JournaledFile::set_fault(
                [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? EROFS : 0; });
        EXPECT_THROW(project_control().create_database(), Error);
        // The new file takes the project, then refuses every write.
        const QMetaObject::Connection armed =
            QObject::connect(&project_control(), &ProjectControl::project_moved_signal, [rescued_native] {
                h5::JournaledFile::set_fault([rescued_native](const std::string& at, h5::JournaledFile::Io) {
                    return at == rescued_native ? EROFS : 0;
                });
            });
        prompts->answer_button(QMessageBox::Yes);
        prompts->answer_text(rescued);
        EXPECT_TRUE(window.close());
        QObject::disconnect(armed);
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(project_control().project(), nullptr);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Project file closing error"));
        const QString told = prompts->asked.back().text;
        EXPECT_TRUE(told.contains(rescued)) << told.toStdString();
        EXPECT_FALSE(told.contains(paths[0])) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\n\nNothing was lost: "))) << told.toStdString();
        project_control().load_project(rescued);
        EXPECT_EQ(database_names().size(), 1);
        project_control().close_project();
        if (removed) {
            ProjectControl maker;
            maker.create_project(paths[0]);
            maker.close_project();
        }
    }
}

// A paste or a download whose save failed was undone, its project and file as before it, and yet the
// rescue was offered at once and again at Exit, for changes "otherwise lost" that were not there.
TEST_F(MainWindowTest, AnEditUndoneAfterItsSaveFailedLeavesNoUnsavedChangesToOfferToRescue)
{
    MainWindow window;
    window.open_project(paths[0]);
    const std::string native = QFile::encodeName(paths[0]).toStdString();
    EXPECT_THROW(project_control().in_one_save_or_none([&] {
        project_control().create_database({.name = QStringLiteral("undone")});
        // The disk fills up before the edit is saved, and stays full.
        h5::JournaledFile::set_fault(
            [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? ENOSPC : 0; });
        return true;
    }),
                 NotSavedError);
    QCoreApplication::processEvents();
    EXPECT_FALSE(project_control().save_failed());
    EXPECT_TRUE(database_names().isEmpty());
    // Closing writes in place, where a full disk still has room.
    h5::JournaledFile::set_fault({});
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts->asked.empty()) << prompts->asked.front().text.toStdString();
    project_control().load_project(paths[0]);
    EXPECT_TRUE(database_names().isEmpty());
}

// The kinds of what was asked, in order.
std::vector<ScriptedPrompts::Kind> kinds(const ScriptedPrompts& prompts)
{
    std::vector<ScriptedPrompts::Kind> out;
    for (const ScriptedPrompts::Asked& asked : prompts.asked)
        out.push_back(asked.kind);
    return out;
}

// Fault: Exit after a failed save went one way on an immutable file (it asked about the tab, whose
// save failed again, offered the rescue and stayed open) and another on a full disk (it offered
// the rescue and quit). Now, whatever refused the file, it asks about the edits the project does
// not hold yet, offers the rescue of all of them and quits.
TEST_F(MainWindowTest, ExitAfterAFailedSaveAsksAboutNewEditsOffersTheRescueAndQuitsWhateverRefusedTheFile)
{
    const struct {
        const char* name;
        int error;
    } cases[] = {{"immutable", EPERM}, {"full disk", ENOSPC}, {"read-only volume", EROFS}};
    using Kind = ScriptedPrompts::Kind;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir case_dir;
        const QString file = case_dir.filePath(QStringLiteral("plant.tvp"));
        const QString rescued = case_dir.filePath(QStringLiteral("rescued.tvp"));
        ASSERT_TRUE(QFile::copy(paths[0], file));
        prompts->asked.clear();
        MainWindow window;
        window.open_project(file);
        TabWidget* tab = edited_unit_tab(window);
        refuse_writes(file, c.error);
        // The rescue offered at once is declined.
        prompts->answer_button(QMessageBox::No);
        EXPECT_FALSE(tab->save_changes());
        QCoreApplication::processEvents();
        ASSERT_EQ(kinds(prompts.get()), (std::vector<Kind>{Kind::WARNING, Kind::QUESTION}));
        // The project holds the edit, its file does not.
        EXPECT_FALSE(tab->dirty());
        EXPECT_TRUE(tab->held());
        EXPECT_TRUE(tab->name().endsWith(QLatin1Char('*'))) << tab->name().toStdString();

        QTest::keyClicks(static_cast<UnitTabContent*>(tab->tab_content())->description_edit, QStringLiteral("later"));
        prompts->asked.clear();
        prompts->answer_button(QMessageBox::Save);
        prompts->answer_button(QMessageBox::Yes);
        prompts->answer_text(rescued);
        EXPECT_TRUE(window.close());
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(project_control().project(), nullptr);
        // The tab's new edit, its save's failure, the rescue and its file.
        ASSERT_EQ(kinds(prompts.get()), (std::vector<Kind>{Kind::QUESTION, Kind::WARNING, Kind::QUESTION,
                                                            Kind::SAVE_FILE}));
        EXPECT_TRUE(prompts->asked[2].text.contains(QStringLiteral("before it is closed")))
            << prompts->asked[2].text.toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts->asked.size(), 4u);
        project_control().load_project(rescued);
        const auto saved = project_control().project()->databases_list().first()->units_list().first();
        EXPECT_EQ(saved->name(), QStringLiteral("A2"));
        EXPECT_EQ(saved->description(), QStringLiteral("later"));
        project_control().close_project();
    }
}

// The mark of a save the file did not take goes once a save goes through: another edit's, or the
// tab's own Save, which tries the project's save again.
TEST_F(MainWindowTest, AHeldTabLosesItsMarkOnceASaveGoesThrough)
{
    const struct {
        const char* name;
        bool own_save;
    } cases[] = {{"another edit", false}, {"the tab's Save", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow window;
        window.open_project(paths[0]);
        TabWidget* tab = edited_unit_tab(window);
        refuse_writes(paths[0], ENOSPC);
        prompts->answer_button(QMessageBox::No);
        EXPECT_FALSE(tab->save_changes());
        QCoreApplication::processEvents();
        ASSERT_TRUE(tab->held());
        EXPECT_TRUE(tab->toolbar()->save_button()->isEnabled());
        EXPECT_TRUE(CentralWidget::save_offered(*tab));
        h5::JournaledFile::set_fault({});
        if (c.own_save) {
            EXPECT_TRUE(tab->save_changes());
        } else {
            project_control().create_database();
        }
        EXPECT_FALSE(tab->held());
        EXPECT_FALSE(tab->name().endsWith(QLatin1Char('*'))) << tab->name().toStdString();
        EXPECT_FALSE(tab->toolbar()->save_button()->isEnabled());
        EXPECT_TRUE(window.close());
        project_control().load_project(paths[0]);
        EXPECT_EQ(project_control().project()->databases_list().first()->units_list().first()->name(),
                  QStringLiteral("A2"));
        project_control().close_project();
        ProjectControl maker;
        maker.create_project(paths[0]);
        maker.close_project();
    }
}

// Fault: a project opened and left unchanged, whose file could then not be written (an immutable
// file, a volume turned read-only), said at Close and at Exit that its last changes were not saved,
// though its file held its last save byte for byte.
TEST_F(MainWindowTest, AnUnchangedProjectWhoseFileCannotBeWrittenSaysAtCloseAndExitThatNothingWasLost)
{
    const struct {
        const char* name;
        int error;
        bool exit;
        QString reason;
    } cases[] = {
        {"immutable, Close", EPERM, false, QStringLiteral("The project file %1 cannot be written: permission denied")},
        {"immutable, Exit", EPERM, true, QStringLiteral("The project file %1 cannot be written: permission denied")},
        {"read-only, Close", EROFS, false, QStringLiteral("The project file %1 is on a read-only volume")},
        {"read-only, Exit", EROFS, true, QStringLiteral("The project file %1 is on a read-only volume")},
    };
    const std::string native = QFile::encodeName(paths[0]).toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->asked.clear();
        MainWindow window;
        window.open_project(paths[0]);
        // Saved once: the file is marked open for writing until the close clears the mark, which
        // cannot be written then.
        project_control().create_database({.name = QStringLiteral("saved")});
        const QByteArray saved = contents(paths[0]);
        refuse_writes(paths[0], c.error);
        if (c.exit) {
            EXPECT_TRUE(window.close());
        } else {
            prompts->answer_button(QMessageBox::Yes);
            EXPECT_TRUE(window.close_project_pressed());
        }
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(project_control().project(), nullptr);
        EXPECT_EQ(contents(paths[0]), saved);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), c.exit ? 0 : 1);
        EXPECT_EQ(prompts->asked.back().text,
                  c.reason.arg(paths[0]) + QStringLiteral(".\n\nNothing was lost: the project held no change that its "
                                                          "file did not, and the file holds its last save."));
        QFile::remove(QString::fromStdString(h5::JournaledFile::journal_path(native)));
    }
}

// A project only opened leaves its file as it was: closing it writes nothing, so that a file that
// cannot be written by then closes without a word.
TEST_F(MainWindowTest, AProjectOnlyOpenedClosesWithoutAWordWhenItsFileCannotBeWritten)
{
    const std::string native = QFile::encodeName(paths[0]).toStdString();
    for (const int error : {EPERM, EROFS}) {
        SCOPED_TRACE(error);
        prompts->asked.clear();
        MainWindow window;
        window.open_project(paths[0]);
        const QByteArray saved = contents(paths[0]);
        refuse_writes(paths[0], error);
        EXPECT_TRUE(window.close());
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(project_control().project(), nullptr);
        EXPECT_EQ(contents(paths[0]), saved);
        EXPECT_TRUE(prompts->asked.empty()) << prompts->asked.front().text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(h5::JournaledFile::journal_path(native))));
    }
}

// Fault: a failed save's details in the Russian interface held the program's own English words
// ("cannot write …: the file … was removed or replaced while open"); the library's lines may stay.
TEST_F(MainWindowTest, AFailedSavesDetailsHoldNoEnglishWordsOfTheProgramInTheRussianInterface)
{
    const RussianTranslation russian;
    if (!russian.loaded())
        GTEST_SKIP() << "No Russian translation";
    const struct {
        const char* name;
        bool removed;  // else the disk is full
        QString reason;
    } cases[] = {
        {"removed", true, QStringLiteral("Файл проекта %1 был удалён или заменён, пока проект был открыт")},
        {"full disk", false, QStringLiteral("Диск проекта заполнен (%1)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir case_dir;
        const QString file = case_dir.filePath(QStringLiteral("plant.tvp"));
        ASSERT_TRUE(QFile::copy(paths[0], file));
        prompts->asked.clear();
        MainWindow window;
        window.open_project(file);
        TabWidget* tab = edited_unit_tab(window);
        if (c.removed)
            ASSERT_TRUE(QFile::remove(file));
        else
            refuse_writes(file, ENOSPC);
        prompts->answer_button(QMessageBox::No);
        EXPECT_FALSE(tab->save_changes());
        h5::JournaledFile::set_fault({});
        ASSERT_GE(prompts->asked.size(), 1u);
        const ScriptedPrompts::Asked& warned = prompts->asked.front();
        EXPECT_EQ(warned.text, c.reason.arg(file));
        // What it is about: the tab and the project file, then the library's account if any.
        const QString detail = warned.detail;
        const QString about = QStringLiteral("Вкладка: %1\nФайл проекта: %2").arg(tab->tab_content()->caption(), file);
        if (c.removed)
            EXPECT_EQ(detail, about);
        else
            EXPECT_TRUE(detail.startsWith(about + QStringLiteral("\n\n"))) << detail.toStdString();
        for (const char* english : {"cannot write", "was removed", "to disk"})
            EXPECT_FALSE(detail.contains(QLatin1String(english))) << detail.toStdString();
        if (!c.removed) {
            EXPECT_TRUE(detail.contains(QStringLiteral("H5F"))) << detail.toStdString();
        }
        QCoreApplication::processEvents();
        // The offer to go on in another file follows, titled by what it is about.
        ASSERT_EQ(prompts->asked.size(), 2u);
        EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Проект не сохранён"));
        if (c.removed) {
            EXPECT_THROW(project_control().close_project(), h5::FileGoneError);
        } else {
            project_control().close_project();
        }
    }
}

// The Latin words left in `text` once the project's path, the identifiers in `allowed`, the
// library's error stack (its lines "  H5Fflush(): ... (H5F.c:534)"), the level of a log record
// and the errors' kind tags ("(WriteError)") are taken out: the program's own English words.
QStringList english_words(QString text, const QString& path, const QStringList& allowed = {})
{
    text.remove(QDir::toNativeSeparators(path));
    for (const QString& word : allowed)
        text.remove(word);
    static const QRegularExpression library_line(QStringLiteral("^\\s+\\w+\\(\\): .*\\(\\S+:\\d+\\)$"));
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return library_line.match(line).hasMatch(); });
    text = lines.join(QLatin1Char('\n'));
    text.remove(QRegularExpression(QStringLiteral("^(ERROR|WARNING|INFO):root:"), QRegularExpression::MultilineOption));
    text.remove(QRegularExpression(QStringLiteral("\\([A-Za-z0-9]*Error\\)")));
    QStringList words;
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    for (auto match = latin.globalMatch(text); match.hasNext();)
        words << match.next().captured();
    return words;
}

// Fault: in the Russian interface the details of failed opens and saves, and the log's lines of
// them, held the program's own English words ("cannot open ...", "Ошибка сохранения:
// (WriteError) cannot write ..."). Only the library's stack, paths and kind tags stay Latin.
TEST_F(MainWindowTest, FailedOpensAndSavesSayTheProgramsOwnWordsInRussianInTheDetailsAndTheLog)
{
    const RussianTranslation russian;
    if (!russian.loaded())
        GTEST_SKIP() << "No Russian translation";
    const QString plain = dir.filePath(QStringLiteral("plain.h5"));
    h5::File::create(plain).close();
    const struct {
        const char* name;
        QString path;
        bool save;  // else an open
        QStringList allowed;
    } cases[] = {
        {"open of a file that is no HDF5 file",
         dir.filePath(QStringLiteral("junk.tvp")),
         false,
         {QStringLiteral("HDF5")}},
        {"open of an HDF5 file that is no project", plain, false, {QStringLiteral("DATABASES")}},
        {"save refused by the system", paths[0], true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogCapture log;
        prompts->asked.clear();
        MainWindow window;
        if (c.save) {
            window.open_project(c.path);
            TabWidget* tab = edited_unit_tab(window);
            refuse_writes(c.path, EPERM);
            prompts->answer_button(QMessageBox::No);
            EXPECT_FALSE(tab->save_changes());
            h5::JournaledFile::set_fault({});
        } else {
            window.open_project(c.path);
            EXPECT_EQ(project_control().project(), nullptr);
        }
        ASSERT_GE(prompts->asked.size(), 1u);
        const ScriptedPrompts::Asked& warned = prompts->asked.front();
        EXPECT_EQ(warned.kind, ScriptedPrompts::Kind::WARNING);
        EXPECT_FALSE(warned.detail.isEmpty());
        for (const QString& text : {warned.text, warned.detail})
            EXPECT_EQ(english_words(text, c.path, c.allowed), QStringList()) << text.toStdString();
        const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:"));
        ASSERT_FALSE(errors.isEmpty());
        // A record's text goes on over the lines of the library's stack.
        const QString record = log.lines().mid(log.lines().indexOf(errors.front())).join(QLatin1Char('\n'));
        EXPECT_EQ(english_words(record, c.path, c.allowed), QStringList()) << record.toStdString();
        if (project_control().project()) {
            QCoreApplication::processEvents();
            project_control().close_project();
        }
    }
}

// A unit deleted from the Database dock leaves every tree in one removal of its rows and
// announces what it held after it went: the tabs of the unit and of what it held close, the Data
// dock lets go of its capture specification, the others stay, and nothing fails on the way.
// Fault: a comparison of the unit's spectra stopped the deletion with a box (its list's "Remove"
// read a deleted spectrum again, while the file did not yet hold the deletion), and went on
// drawing them in its overview strip. Now the comparison and trend tabs let go of what went at
// once and keep drawing what is left, titles and all.
TEST_F(MainWindowTest, ADeletedUnitClosesTheTabsOfWhatItHeldWithoutAnError)
{
    MainWindow window;
    window.open_project(paths[0]);
    ProjectControl& control = project_control();
    const auto database = control.create_database();
    const auto unit = control.create_unit(database, {.name = QStringLiteral("U")});
    const auto kept = control.create_unit(database, {.name = QStringLiteral("K")});
    const auto point = control.create_point(unit);
    const auto spec = control.create_spec(point);
    const QStringList keys = add_measurements(*control.project(), spec, 2);
    const auto route = control.create_route(unit);
    control.create_route_connection(route, spec, 0);
    const auto diagram = control.create_diagram(unit);
    control.create_field(diagram, point);
    CentralWidget* central = window.central_widget();
    central->open_tab(std::make_shared<UnitNode>(unit), &UnitTabContent::kind);
    central->open_tab(std::make_shared<PointNode>(point), &PointTabContent::kind);
    central->open_tab(std::make_shared<SpecNode>(spec), &SpecTabContent::kind);
    central->open_tab(std::make_shared<RouteNode>(route), &RouteTabContent::kind);
    central->open_tab(std::make_shared<DiagramNode>(diagram), &DiagramTabContent::kind);
    central->open_tab(std::make_shared<DataNode>(control.project(), spec, keys[0]), &DataTabContent::kind);
    TabWidget* stays = central->open_tab(std::make_shared<UnitNode>(kept), &UnitTabContent::kind);
    // Spectra of both units in one comparison, their levels in one trend.
    const CaptureSpecOptions spectrum{.capt_type = code(CaptureType::SPECTRUM), .capt_units_type = 1,
                               .capt_parameters = {0.0f, 1000.0f, 0.0f}};
    const auto spectra = control.create_spec(point, spectrum);
    const auto kept_spectra = control.create_spec(control.create_point(kept), spectrum);
    TabWidget* comparison =
        central->open_tab(std::make_shared<ComparisonNode>(control.project()), &ComparisonTabContent::kind);
    auto& compared = dynamic_cast<ComparisonTabContent&>(*comparison->tab_content());
    QStringList spectrum_keys;
    for (int id = 0; id < 3; ++id)
        spectrum_keys.append(add_spectrum(control, spectra, harmonic_spectrum(id), id, 0, 1000));
    for (const QString& key : spectrum_keys)
        compared.add_data(spectra, key);
    const QString kept_key = add_spectrum(control, kept_spectra, harmonic_spectrum(5), 5, 0, 1000);
    compared.add_data(kept_spectra, kept_key);
    TabWidget* trend = central->open_tab(std::make_shared<DynamicNode>(control.project()), &DynamicTabContent::kind);
    auto& trends = dynamic_cast<DynamicTabContent&>(*trend->tab_content());
    trends.add_scalar_trend(spectra, spectrum_keys, 0);
    trends.add_scalar_trend(kept_spectra, {kept_key}, 0);
    const auto& comparison_plot = *dynamic_cast<PlotTabContent&>(*comparison->tab_content()).plot();
    const auto& trend_plot = *dynamic_cast<PlotTabContent&>(*trend->tab_content()).plot();
    ASSERT_EQ(comparison_plot.data().size(), 4u);
    ASSERT_EQ(trend_plot.data().size(), 2u);
    const QString titles = comparison_plot.plots().front()->getAxis(QStringLiteral("bottom"))->labelString();
    ASSERT_FALSE(titles.isEmpty());
    ASSERT_EQ(central->tab_area_connections().size(), 9);
    emit selection_control().current_spec_changed(spec);
    ASSERT_EQ(window.data_dock()->table_view()->model()->rowCount(), 2);
    LogCapture log;
    prompts->answer_button(QMessageBox::Yes);
    window.database_dock()->delete_objects({unit});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(database->units_list(), QList<std::shared_ptr<BaseUnit>>{kept});
    const QList<TabWidget*> left = central->tab_area_connections().keys();
    EXPECT_EQ(QSet<TabWidget*>(left.begin(), left.end()), (QSet<TabWidget*>{stays, comparison, trend}));
    EXPECT_EQ(window.data_dock()->table_view()->model()->rowCount(), 0);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 0);
    ASSERT_EQ(comparison_plot.data().size(), 1u);
    EXPECT_EQ(dynamic_cast<const ArrayDataObject&>(*comparison_plot.data().front()).data_source->data_parent(),
              kept_spectra);
    EXPECT_EQ(comparison_plot.x_range_plot()->plot_data_items.size(), 1u);
    EXPECT_EQ(comparison_plot.plots().front()->getAxis(QStringLiteral("bottom"))->labelString(), titles);
    EXPECT_EQ(dynamic_cast<SavedSetTabContent&>(*comparison->tab_content()).data_list_widget()->data_list().size(), 1);
    ASSERT_EQ(trend_plot.data().size(), 1u);
    EXPECT_EQ(dynamic_cast<SavedSetTabContent&>(*trend->tab_content()).data_list_widget()->data_list().size(), 1);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("ERROR")).isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(MainWindowTest, AddItemOnItselfCopiesEachChildOnce)
{
    QTreeWidgetItem root;
    for (const char* name : {"a", "b"}) {
        auto* child = new QTreeWidgetItem(&root, QStringList{QString::fromLatin1(name)});
        child->setData(0, Qt::UserRole, QString::fromLatin1(name).toUpper());
        new QTreeWidgetItem(child, QStringList{QStringLiteral("leaf")});
    }
    MainWindow::add_item(&root, &root);
    ASSERT_EQ(root.childCount(), 4);
    EXPECT_EQ(root.child(2)->text(0), QStringLiteral("a"));
    EXPECT_EQ(root.child(3)->data(0, Qt::UserRole), QVariant(QStringLiteral("B")));
    EXPECT_EQ(root.child(3)->child(0)->text(0), QStringLiteral("leaf"));
}

}  // namespace
}  // namespace tervalis::testing
