#include "mainwindow/mainwindow.h"

#include "app/identity.h"
#include "utils/log.h"
#include "config/config.h"
#include "controls/tabs/tabs.h"
#include "dialogs/about.h"
#include "dialogs/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

namespace tervalis {

MainWindow::MainWindow(std::optional<QString> project_path, QWidget* parent)
    : QMainWindow(parent), project_argument_(std::move(project_path))
{
    setWindowTitle(application_name);
    setWindowIcon(QIcon(Config::icon_path()));
    menuBar()->setNativeMenuBar(false);

    central_widget_ = new CentralWidget(this);
    setCentralWidget(central_widget_);
    tabs_control().set_central_widget(central_widget_);

    file_menu_ = new QMenu(tr("File"), menuBar());
    settings_action_ = new QAction(tr("Settings..."), file_menu_);
    connect(settings_action_, &QAction::triggered, this, &MainWindow::settings_pressed);
    file_menu_->addAction(settings_action_);
    menuBar()->addMenu(file_menu_);

    help_menu_ = new QMenu(tr("Help"), menuBar());
    about_action_ = new QAction(tr("About"), help_menu_);
    connect(about_action_, &QAction::triggered, this, &MainWindow::about_pressed);
    help_menu_->addAction(about_action_);
    menuBar()->addMenu(help_menu_);
}

Qt::WindowStates MainWindow::kept_window_state(Qt::WindowStates state)
{
    return state & ~(Qt::WindowMinimized | Qt::WindowActive);
}

void MainWindow::settings_pressed()
{
    try {
        SettingsDialog dialog(this);
        dialog.exec();
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

void MainWindow::about_pressed()
{
    try {
        AboutDialog dialog(this);
        dialog.exec();
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    try {
        const QRect geometry = normalGeometry();
        config().save_window_state(int(kept_window_state(windowState()).toInt()),
                                   {geometry.x(), geometry.y(), geometry.width(), geometry.height()});
    } catch (const std::exception& e) {
        log::exception(e);
    }
    event->accept();
}

}  // namespace tervalis
