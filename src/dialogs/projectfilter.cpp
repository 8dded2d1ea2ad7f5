#include "dialogs/projectfilter.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervalis {

ProjectFilterDialog::ProjectFilterDialog(ProjectFilterSettings filter_settings, QWidget* parent)
    : QDialog(parent), filter_settings_(std::move(filter_settings)), name_label_(new QLabel(tr("Name"), this)),
      name_line_edit_(new QLineEdit(this)),
      button_box_(new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel | QDialogButtonBox::Reset,
                                       this))
{
    setWindowTitle(tr("Filter"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(name_label_, 0, 0);
    grid->addWidget(name_line_edit_, 0, 1);
    name_line_edit_->setText(filter_settings_.name);
    layout->addStretch();
    layout->addWidget(button_box_);
    QPushButton* reset_button = button_box_->button(QDialogButtonBox::Reset);
    reset_button->setDefault(false);
    reset_button->setAutoDefault(false);
    QPushButton* apply_button = button_box_->button(QDialogButtonBox::Apply);
    apply_button->setAutoDefault(true);
    apply_button->setDefault(true);
    connect(button_box_, &QDialogButtonBox::clicked, this, &ProjectFilterDialog::button_clicked);
}

void ProjectFilterDialog::button_clicked(QAbstractButton* button)
{
    switch (button_box_->buttonRole(button)) {
    case QDialogButtonBox::ApplyRole:
        filter_settings_.name = name_line_edit_->text();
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
