#pragma once

// The "File" box of the report dialog: the file the next report is written to.

#include <QGroupBox>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tervalis {

class OutputGroupbox : public QGroupBox {
    Q_OBJECT

public:
    explicit OutputGroupbox(QWidget* parent = nullptr);

    // Shows `path` (native separators) and keeps the kind's extension (without the point).
    void set_path(const QString& path, const QString& file_extension);
    // The file the line edit names: a relative path is taken in the documents folder, and the
    // extension is appended when the name lacks it. Empty while the line edit is empty.
    QString path() const;
    const QString& file_extension() const { return file_extension_; }

    // Asks for a file with the save chooser, starting in the documents folder with the name of the
    // path shown suggested; a cancel changes nothing.
    void change_path_pressed();

    QLineEdit* path_edit;
    QPushButton* path_button;

private:
    // `path` with ".<extension>" appended unless it ends so already (in any case).
    QString with_extension(const QString& path) const;

    QString file_extension_;
};

}  // namespace tervalis
