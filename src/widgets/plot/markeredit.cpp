/*
 * Loads the name and description of one marker into two fields and writes them back through the
 * project controller. The static edit() runs the whole cycle: it builds the dialog, whose
 * constructor reads the marker, executes it modally and deletes it. A failed read is caught in
 * edit() and a failed store in save_pressed(); both are logged and shown to the user.
 */
#include "widgets/plot/markeredit.h"

#include "controls/project.h"
#include "utils/error.h"
#include "utils/log.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tervalis {

MarkerEditDialog::MarkerEditDialog(std::shared_ptr<BaseObject> data_parent, QString data_index,
                                   QString marker_index, QWidget* parent)
    : QDialog(parent), data_parent_(std::move(data_parent)), data_index_(std::move(data_index)),
      marker_index_(std::move(marker_index))
{
    setWindowTitle(tr("Edit Marker"));
    const std::optional<MarkerInfo> info = project_control().get_marker_info(data_parent_, data_index_, marker_index_);
    // Thrown before any child widget exists. As the constructor does not finish, the new
    // expression in edit() releases the memory and the dialog pointer there stays null.
    if (!info)
        throw Error(QCoreApplication::translate("Program", "No marker %1 of the measurement %2")
                        .arg(marker_index_, data_index_));

    main_layout_ = new QVBoxLayout(this);
    setLayout(main_layout_);
    central_layout_ = new QGridLayout();
    main_layout_->addLayout(central_layout_);

    name_label_ = new QLabel(tr("Name"), this);
    central_layout_->addWidget(name_label_, 0, 0);
    name_edit_ = new QLineEdit(info->name, this);
    central_layout_->addWidget(name_edit_, 0, 1);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    central_layout_->addWidget(separator, 1, 0, 1, 2);
    description_label_ = new QLabel(tr("Description"), this);
    central_layout_->addWidget(description_label_, 2, 0, 1, 2);
    description_edit_ = new QTextEdit(this);
    // Set as plain text so that markup characters in a description stay literal, matching
    // toPlainText() on saving.
    description_edit_->setPlainText(info->description);
    central_layout_->addWidget(description_edit_, 3, 0, 1, 2);

    button_box_ = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(button_box_, &QDialogButtonBox::accepted, this, &MarkerEditDialog::save_pressed);
    connect(button_box_, &QDialogButtonBox::rejected, this, &QDialog::close);
    main_layout_->addWidget(button_box_);
}

void MarkerEditDialog::edit(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                            const QString& marker_index, QWidget* parent)
{
    // exec() runs a nested event loop in which the parent, and this dialog with it, may be
    // destroyed. The QPointer is then null and the delete after exec() does nothing, where a raw
    // pointer would be deleted twice.
    QPointer<MarkerEditDialog> dialog;
    try {
        dialog = new MarkerEditDialog(data_parent, data_index, marker_index, parent);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "MarkerEditDialog"));
        prompts().critical(parent, tr("Edit Marker"), tr("The marker cannot be read"), QString::fromUtf8(e.what()));
        return;
    }
    dialog->exec();
    delete dialog;
}

void MarkerEditDialog::save_pressed()
{
    MarkerOptions options;
    options.name = name_edit_->text();
    options.description = description_edit_->toPlainText();
    try {
        project_control().edit_marker(data_parent_, data_index_, marker_index_, options);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "MarkerEditDialog"));
        prompts().critical(this, windowTitle(), tr("The marker cannot be saved"), QString::fromUtf8(e.what()));
        // Returning before close() keeps the typed texts in their fields for another try.
        return;
    }
    close();
}

}  // namespace tervalis
