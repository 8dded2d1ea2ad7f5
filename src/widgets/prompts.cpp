/*
 * Shows modal message boxes, questions, inputs and file choosers on Qt's dialogs, and prepares the
 * texts they display. Each call blocks until the user answers, and a cancelled input or chooser
 * comes back as an empty or null result. Filters pass through file_filters on their way into a
 * file dialog, and the save chooser derives its default suffix from the selected one. For a failed
 * command, warn_failure joins a short message from failure_text with the longer failure_details
 * and hands both to the installed prompts.
 */
#include "widgets/prompts.h"

#include "controls/project.h"
#include "h5/error.h"
#include "utils/error.h"
#include "utils/instance.h"
#include "widgets/dialogfit.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tervalis {
namespace {

void message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                 const QString& detail)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    fit_message_box(box);
    box.exec();
}

// "Name (*.a;*.b)" -> "Name (*.a *.b)".
QString qt_filter(const QString& filter)
{
    // Anchored at the end and free of inner parentheses, so only the last group counts as
    // patterns: "Data (old) (*.a;*.b)" captures "*.a;*.b" and keeps "Data (old)" as the name.
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = patterns.match(filter);
    if (!match.hasMatch())
        return filter.trimmed();
    // Runs of semicolons and blanks count as one break, so "*.a; *.b;" yields two patterns and no
    // empty one.
    QStringList parts = match.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    // The outer trim matters for a filter with no name, which would otherwise start with the blank
    // before its parenthesis.
    return (filter.left(match.capturedStart(0)).trimmed() + QStringLiteral(" (") + parts.join(QLatin1Char(' ')) +
            QLatin1Char(')'))
        .trimmed();
}

}  // namespace

QString file_filters(const QStringList& filters)
{
    QStringList out;
    for (const QString& entry : filters)
        for (const QString& filter : entry.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
            out << qt_filter(filter);
    return out.join(QStringLiteral(";;"));
}

QString filter_suffix(const QString& filter)
{
    // The suffix must run straight up to a semicolon, blank or closing parenthesis, with no dot or
    // wildcard in it: "(*.tar.gz)" and "(*.*)" both give an empty result.
    static const QRegularExpression first(QStringLiteral("\\(\\s*\\*\\.([^*?.;\\s()\\[\\]]+)[;\\s)]"));
    const QRegularExpressionMatch match = first.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString documents_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

Prompts& prompts()
{
    return SingleInstance<Prompts>::get();
}

QString failure_text(const std::exception& e)
{
    // Stays empty when no ProjectControl exists or when it has no wording for this error; the
    // error's own first line is used then.
    std::optional<QString> written;
    if (SingleInstance<ProjectControl>::exists())
        written = project_control().write_failure_text(e);
    return written.value_or(first_line(e));
}

QString failure_details(const std::exception& e)
{
    // The details wanted are those of the underlying cause. Rethrowing is the way to reach the
    // exception's real type, so cause() must hold an exception. A cause not derived from
    // std::exception falls through to the text of the NotSavedError itself.
    if (const auto* not_saved = dynamic_cast<const NotSavedError*>(&e)) {
        try {
            std::rethrow_exception(not_saved->cause());
        } catch (const std::exception& cause) {
            return failure_details(cause);
        } catch (...) {
        }
    }
    const QString full = QString::fromUtf8(e.what());
    if (dynamic_cast<const h5::Error*>(&e)) {
        // The library's error stack follows the layer's first line, one entry a line; the entries
        // our file driver put there give the system's refusal, which the message says in words.
        QStringList lines = full.split(QLatin1Char('\n'));
        // Splitting yields at least one entry even for an empty text, so there is a first line to
        // remove; an error of one line ends up with no details.
        lines.removeFirst();
        lines.removeIf([](const QString& line) { return line.contains(QLatin1String("h5/driver.cpp:")); });
        return lines.join(QLatin1Char('\n'));
    }
    // Where failure_text replaced the first line with other words, the two differ and the original
    // text is kept as details.
    return full == failure_text(e) ? QString() : full;
}

void warn_failure(QWidget* parent, const QString& title, const std::exception& e)
{
    prompts().warning(parent, title, failure_text(e), failure_details(e));
}

// The result is for display only: its marks and no-break spaces make it a different string from
// the path. "/a b" becomes slash, break mark, a, joiner, no-break space, joiner, b.
QString path_line(const QString& path)
{
    // Zero width space: a break may follow; word joiner: none may.
    static const QChar may_break(0x200B);
    static const QChar no_break(0x2060);
    const QString shown = QDir::toNativeSeparators(path);
    QString out;
    // Each UTF-16 unit gains at most one mark, so twice the length is enough.
    out.reserve(shown.size() * 2);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        // A text layout breaks at any blank, whatever joins it.
        out.append(c == QLatin1Char(' ') ? QChar(QChar::Nbsp) : c);
        // A pair of UTF-16 halves stays whole.
        if (i + 1 == shown.size() || c.isHighSurrogate())
            continue;
        out.append(c == QLatin1Char('/') || c == QDir::separator() ? may_break : no_break);
    }
    return out;
}

QMessageBox::StandardButton QtPrompts::question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton default_button, QMessageBox::Icon icon,
                                                const QString& window_icon)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(default_button);
    if (!window_icon.isEmpty())
        box.setWindowIcon(QIcon(window_icon));
    fit_message_box(box);
    // The box holds standard buttons only, so the number exec() returns is one of them.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtPrompts::warning(QWidget* parent, const QString& title, const QString& text, const QString& detail)
{
    message_box(parent, QMessageBox::Warning, title, text, detail);
}

void QtPrompts::information(QWidget* parent, const QString& title, const QString& text, const QString& detail)
{
    message_box(parent, QMessageBox::Information, title, text, detail);
}

void QtPrompts::critical(QWidget* parent, const QString& title, const QString& text, const QString& detail)
{
    message_box(parent, QMessageBox::Critical, title, text, detail);
}

std::optional<QString> QtPrompts::text_input(QWidget* parent, const QString& title, const QString& label,
                                             const QString& initial)
{
    // Tells an empty text that was accepted from a cancelled box, since both come back as an empty
    // string.
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::open_file(QWidget* parent, const QString& caption, const QString& directory,
                             const QStringList& filters, QString* selected_filter)
{
    QFileDialog dialog(parent, caption, directory, file_filters(filters));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (selected_filter && !selected_filter->isEmpty())
        dialog.selectNameFilter(*selected_filter);
    follow_interface_locale(dialog);
    fit_file_dialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Written on acceptance only, so a cancelled chooser leaves the caller's filter as it was. The
    // value is in the form file_filters produces, which lets it select the same filter next time.
    if (selected_filter)
        *selected_filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

QStringList QtPrompts::open_files(QWidget* parent, const QString& caption, const QString& directory,
                                  const QStringList& filters)
{
    QFileDialog dialog(parent, caption, directory, file_filters(filters));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    follow_interface_locale(dialog);
    fit_file_dialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompts::save_file(QWidget* parent, const QString& caption, const QString& directory,
                             const QStringList& filters, QString* selected_filter)
{
    // The dialog adds the chosen filter's suffix to a bare name before it asks about overwriting.
    QFileDialog dialog(parent, caption, directory, file_filters(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (selected_filter && !selected_filter->isEmpty())
        dialog.selectNameFilter(*selected_filter);
    // Read after the caller's filter was selected, because filterSelected reports the user's
    // choices and not this initial one.
    dialog.setDefaultSuffix(filter_suffix(dialog.selectedNameFilter()));
    // Keeps the suffix in step with the filter; one without a single extension, such as "All files
    // (*)", clears it, and a bare name then stays bare.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(filter_suffix(filter)); });
    follow_interface_locale(dialog);
    fit_file_dialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selected_filter)
        *selected_filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

QString QtPrompts::folder(QWidget* parent, const QString& caption, const QString& directory)
{
    QFileDialog dialog(parent, caption, directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    follow_interface_locale(dialog);
    fit_file_dialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

std::optional<QColor> QtPrompts::color(QWidget* parent, const QColor& initial, const QString& title, bool alpha)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, title,
                                                 alpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

}  // namespace tervalis
