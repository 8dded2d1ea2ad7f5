#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class QWidget;

namespace tervalis {

// Every modal question, message, input box, file and colour chooser of the program goes
// through this one interface: the Qt one at run time, a scripted one in tests.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A question with the given buttons; answers the button pressed (Cancel or Escape's
    // button when the box is closed). `window_icon` names the box's window icon file (a path or
    // a search-path reference); empty: the parent's.
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton default_button,
                                                 QMessageBox::Icon icon = QMessageBox::Question,
                                                 const QString& window_icon = QString()) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text,
                         const QString& detail = QString()) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text,
                             const QString& detail = QString()) = 0;
    virtual void critical(QWidget* parent, const QString& title, const QString& text,
                          const QString& detail = QString()) = 0;

    // One line of text; nullopt when cancelled.
    virtual std::optional<QString> text_input(QWidget* parent, const QString& title, const QString& label,
                                              const QString& initial = QString()) = 0;

    // File choosers on Qt's own dialog; an empty answer means cancelled. `filters` are
    // translated filters, each "Name (*.a *.b)" (see file_filters). Saving asks before
    // overwriting. A saving chooser's `directory` may end in a file name (one that is no folder):
    // it starts in that folder with the name filled in.
    virtual QString open_file(QWidget* parent, const QString& caption, const QString& directory,
                              const QStringList& filters, QString* selected_filter = nullptr) = 0;
    virtual QStringList open_files(QWidget* parent, const QString& caption, const QString& directory,
                                   const QStringList& filters) = 0;
    virtual QString save_file(QWidget* parent, const QString& caption, const QString& directory,
                              const QStringList& filters, QString* selected_filter = nullptr) = 0;
    virtual QString folder(QWidget* parent, const QString& caption, const QString& directory) = 0;

    // nullopt when cancelled.
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title,
                                        bool alpha = false) = 0;
};

// The prompts on Qt's standard dialogs.
class QtPrompts : public Prompts {
public:
    QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton default_button, QMessageBox::Icon icon,
                                         const QString& window_icon) override;
    void warning(QWidget* parent, const QString& title, const QString& text, const QString& detail) override;
    void information(QWidget* parent, const QString& title, const QString& text, const QString& detail) override;
    void critical(QWidget* parent, const QString& title, const QString& text, const QString& detail) override;
    std::optional<QString> text_input(QWidget* parent, const QString& title, const QString& label,
                                      const QString& initial) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& directory, const QStringList& filters,
                      QString* selected_filter) override;
    QStringList open_files(QWidget* parent, const QString& caption, const QString& directory,
                           const QStringList& filters) override;
    QString save_file(QWidget* parent, const QString& caption, const QString& directory, const QStringList& filters,
                      QString* selected_filter) override;
    QString folder(QWidget* parent, const QString& caption, const QString& directory) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title, bool alpha) override;
};

// The installed prompts (start-up installs QtPrompts; tests install a scripted one).
Prompts& prompts();

// What a message says of the failure `e`: its first line, said in words where the open project's
// file cannot be written (ProjectControl::write_failure_text).
QString failure_text(const std::exception& e);
// What the details of such a message hold: of an error of the file layer, the library's own lines
// (the program's first line is what failure_text says, in the interface's language); the whole
// text of any other error, unless failure_text says it all.
QString failure_details(const std::exception& e);
// The warning of a command that failed with `e`: failure_text, with failure_details.
void warn_failure(QWidget* parent, const QString& title, const std::exception& e);

// A file's path as a message shows it on a line of its own: in native separators, with a break
// allowed after each separator and nowhere else (not at a blank or a hyphen of a name), so a
// word-wrapped label keeps it on one line where it fits and breaks it only at its separators.
// The marks added are zero-width, and a blank becomes a no-break space.
QString path_line(const QString& path);

// Turns translated filters into Qt's filter string. A filter may list its patterns split by
// ";" or by blanks ("Pictures (*.png;*.jpg)"); Qt's form is "Pictures (*.png *.jpg)", and
// filters are joined by ";;". An entry that holds ";;" already is split first.
QString file_filters(const QStringList& filters);

// The extension of a filter's first pattern ("Project (*.tvp *.bak)" -> "tvp"); empty when that
// pattern names no single extension ("All files (*)"). A saved name without a suffix gets it.
QString filter_suffix(const QString& filter);

// The user's documents folder, where file choosers start unless told otherwise; the home folder
// while there is no documents folder.
QString documents_folder();

}  // namespace tervalis
