#pragma once

#include <QMainWindow>
#include <QString>

#include <optional>

class QAction;
class QMenu;

namespace tervalis {

class CentralWidget;

// The main window: menus reaching the settings and about dialogs; saves its state and normal
// geometry to the history when it closes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // project_path: the project named on the command line, if any; nothing is opened here.
    explicit MainWindow(std::optional<QString> project_path, QWidget* parent = nullptr);

    const std::optional<QString>& project_argument() const { return project_argument_; }
    QAction* settings_action() const { return settings_action_; }
    QAction* about_action() const { return about_action_; }
    CentralWidget* central_widget() const { return central_widget_; }

    // The state flags worth keeping: a minimised window is kept as a normal one.
    static Qt::WindowStates kept_window_state(Qt::WindowStates state);

public slots:
    void settings_pressed();
    void about_pressed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<QString> project_argument_;
    CentralWidget* central_widget_;
    QMenu* file_menu_;
    QAction* settings_action_;
    QMenu* help_menu_;
    QAction* about_action_;
};

}  // namespace tervalis
