#pragma once

// The dialog that edits the name and description of one stored marker. Save stores both texts as
// they stand through the project controller and closes; Cancel closes without storing. The marker
// is read once, when the dialog is built.

#include "api/database/base/forward.h"

#include <QDialog>
#include <QString>

#include <memory>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTextEdit;
class QVBoxLayout;

namespace tervalis {

class MarkerEditDialog : public QDialog {
    Q_OBJECT

public:
    // Throws Error when the marker cannot be read (no such marker, a parent that is not a capture
    // specification).
    MarkerEditDialog(std::shared_ptr<BaseObject> data_parent, QString data_index, QString marker_index,
                     QWidget* parent = nullptr);

    // Runs the dialog for the marker modally and deletes it afterwards; a marker that cannot be
    // read opens no dialog and shows the error.
    static void edit(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                     const QString& marker_index, QWidget* parent = nullptr);

    const std::shared_ptr<BaseObject>& data_parent() const { return data_parent_; }
    const QString& data_index() const { return data_index_; }
    const QString& marker_index() const { return marker_index_; }
    QLineEdit* name_edit() const { return name_edit_; }
    QTextEdit* description_edit() const { return description_edit_; }
    QDialogButtonBox* button_box() const { return button_box_; }

public slots:
    // Stores both texts and closes; a failed store keeps the dialog open and shows the error.
    void save_pressed();

private:
    const std::shared_ptr<BaseObject> data_parent_;
    const QString data_index_;
    const QString marker_index_;
    QVBoxLayout* main_layout_ = nullptr;
    QGridLayout* central_layout_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLineEdit* name_edit_ = nullptr;
    QLabel* description_label_ = nullptr;
    QTextEdit* description_edit_ = nullptr;
    QDialogButtonBox* button_box_ = nullptr;
};

}  // namespace tervalis
