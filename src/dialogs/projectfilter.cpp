/*
 * Builds a one-field filter form around its own copy of the settings: the constructor shows the
 * stored name in the line edit, and write_settings() copies the edited text back into that copy.
 */
#include "dialogs/projectfilter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tervalis {

ProjectFilterDialog::ProjectFilterDialog(ProjectFilterSettings filter_settings, QWidget* parent)
    : FilterDialogBase(parent), filter_settings_(std::move(filter_settings)), name_label_(new QLabel(tr("Name"), this)),
      name_line_edit_(new QLineEdit(this))
{
    setWindowTitle(tr("Filter"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(name_label_, 0, 0);
    grid->addWidget(name_line_edit_, 0, 1);
    name_line_edit_->setText(filter_settings_.name);
    add_buttons(layout);
}

void ProjectFilterDialog::write_settings()
{
    // The text is taken as typed, with surrounding spaces kept.
    filter_settings_.name = name_line_edit_->text();
}

}  // namespace tervalis
