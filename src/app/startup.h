#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QApplication;
class QCoreApplication;
class QTranslator;
class QWidget;

namespace tervalis {

struct WindowState;

// The command line: every argument as given, for the log, and the project named among those the
// application leaves once it has taken out its own options (-display, -platform, -style...): the
// one taken, or the path named that is not taken (no file there, or not a ".tvp").
struct CommandLine {
    QStringList given;
    std::optional<QString> project;
    std::optional<QString> refused;
};

// Start-up routine: builds the application and the main window, runs the event loop
// and returns its exit code. Never lets an exception escape.
int run(int argc, char* argv[]);
// The same with `body` in place of what follows the application's construction.
int run(int argc, char* argv[], const std::function<int(QApplication&, const CommandLine&)>& body);

// Steps of the start-up routine, open to tests.

// Sets the C library's numeric locale to "C", so numbers keep their decimal point, Qt's default
// locale to the interface language's, and for Russian the dates' and collation's locale. Logs,
// and returns false, when the system lacks the locale.
bool set_locale(const QString& language);
// Installs the Russian translation and Qt's own from lang_dir, or for "en_US" the English plural
// forms alone; logs "Translation loading error" when the program's translation fails to load.
// Returns the installed translators (children of app).
std::vector<QTranslator*> install_translations(QCoreApplication& app, const QString& language,
                                               const QString& lang_dir);
// Applies a stored window state and geometry; a minimised state is applied as a normal one.
void restore_window_state(QWidget& window, const WindowState& state);

}  // namespace tervalis
