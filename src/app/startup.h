#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QCoreApplication;
class QTranslator;
class QWidget;

namespace tervalis {

struct WindowState;

// Start-up routine: builds the application and the main window, runs the event loop
// and returns its exit code. Never lets an exception escape.
int run(int argc, char* argv[]);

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
