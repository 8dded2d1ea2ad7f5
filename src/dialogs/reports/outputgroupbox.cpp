/*
 * Holds the output path as plain text in a line edit, with the extension kept beside it; path()
 * works the absolute file name out anew on each call, so typed edits count at once.
 */
#include "dialogs/reports/outputgroupbox.h"

#include "widgets/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tervalis {

OutputGroupbox::OutputGroupbox(QWidget* parent) : QGroupBox(parent)
{
    setTitle(tr("File"));
    auto* layout = new QHBoxLayout(this);
    path_edit = new QLineEdit(this);
    path_button = new QPushButton(tr("Change"), this);
    layout->addWidget(path_edit);
    layout->addWidget(path_button);
    connect(path_button, &QPushButton::clicked, this, &OutputGroupbox::change_path_pressed);
}

void OutputGroupbox::set_path(const QString& path, const QString& file_extension)
{
    path_edit->setText(QDir::toNativeSeparators(path));
    file_extension_ = file_extension;
}

QString OutputGroupbox::with_extension(const QString& path) const
{
    // With the extension "pdf", "a.PDF" stays as it is and "a.txt" becomes "a.txt.pdf".
    if (file_extension_.isEmpty() || path.endsWith(u'.' + file_extension_, Qt::CaseInsensitive))
        return path;
    return path + u'.' + file_extension_;
}

QString OutputGroupbox::path() const
{
    const QString text = QDir::fromNativeSeparators(path_edit->text().trimmed());
    if (text.isEmpty())
        return {};
    // absoluteFilePath() leaves a path that is already absolute alone; cleanPath() then resolves
    // ".." and doubled separators.
    return QDir::cleanPath(QDir(documents_folder()).absoluteFilePath(with_extension(text)));
}

void OutputGroupbox::change_path_pressed()
{
    const QString filter = tr("Report") + QStringLiteral(" (*.") + file_extension_ + u')';
    // In the documents folder, the name shown suggested.
    const QString name = QFileInfo(path()).fileName();
    // An empty line edit gives an empty name, and the chooser then starts at the bare folder.
    const QString start = name.isEmpty() ? documents_folder() : QDir(documents_folder()).filePath(name);
    const QString chosen = prompts().save_file(this, tr("Report file"), start, {filter});
    if (!chosen.isEmpty())
        set_path(with_extension(chosen), file_extension_);
}

}  // namespace tervalis
