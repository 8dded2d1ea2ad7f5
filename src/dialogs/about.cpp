/*
 * Builds the About window once, in its constructor: a logo beside three lines of text, with a
 * Close button below.
 */
#include "dialogs/about.h"

#include "utils/identity.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tervalis {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Tervalis"));
    main_layout_ = new QVBoxLayout(this);
    grid_layout_ = new QGridLayout();
    // The "image:" prefix is looked up in Qt's search paths, which must be set before the dialog
    // is made, or the logo stays empty.
    pixmap_ = QPixmap(QStringLiteral("image:halvorn-logo.svg"));
    logo_ = new QLabel(this);
    logo_->setPixmap(pixmap_);
    name_label_ = new QLabel(application_name + QLatin1Char(' ') + application_version, this);
    organization_label_ = new QLabel(organization_name, this);
    domain_label_ = new QLabel(organization_domain, this);
    // Plain text keeps Qt from reading markup into the strings.
    for (QLabel* label : {name_label_, organization_label_, domain_label_})
        label->setTextFormat(Qt::PlainText);
    main_layout_->addLayout(grid_layout_);
    // The logo spans the three rows that the labels fill one by one.
    grid_layout_->addWidget(logo_, 0, 0, 3, 1);
    grid_layout_->addWidget(name_label_, 0, 1);
    grid_layout_->addWidget(organization_label_, 1, 1);
    grid_layout_->addWidget(domain_label_, 2, 1);
    button_box_ = new QDialogButtonBox(QDialogButtonBox::Close, this);
    main_layout_->addWidget(button_box_);
    // Close has the reject role, so the box reports it as rejected.
    connect(button_box_, &QDialogButtonBox::rejected, this, &QDialog::close);
}

}  // namespace tervalis
