/*
 * Creates the shared button row and turns a click into a flag plus a closed dialog. A subclass
 * calls add_buttons() once its fields are laid out, since button_clicked() relies on the box made
 * there.
 */
#include "dialogs/filterdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervalis {

void FilterDialogBase::add_buttons(QVBoxLayout* layout)
{
    button_box_ =
        new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
    layout->addStretch();
    layout->addWidget(button_box_);
    QPushButton* reset_button = button_box_->button(QDialogButtonBox::Reset);
    // Without this, Enter would press Reset while it has the focus; now it goes to Apply.
    reset_button->setDefault(false);
    reset_button->setAutoDefault(false);
    QPushButton* apply_button = button_box_->button(QDialogButtonBox::Apply);
    apply_button->setAutoDefault(true);
    apply_button->setDefault(true);
    connect(button_box_, &QDialogButtonBox::clicked, this, &FilterDialogBase::button_clicked);
}

void FilterDialogBase::button_clicked(QAbstractButton* button)
{
    switch (button_box_->buttonRole(button)) {
    case QDialogButtonBox::ApplyRole:
        // The settings are written before the flag is set, so apply() is true only once they are
        // complete.
        write_settings();
        apply_ = true;
        close();
        break;
    case QDialogButtonBox::RejectRole:
        close();
        break;
    case QDialogButtonBox::ResetRole:
        reset_ = true;
        close();
        break;
    default:
        break;
    }
}

}  // namespace tervalis
