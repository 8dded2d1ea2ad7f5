/*
 * Builds the name and description rows and the scrolling parameter grid that editor forms are put
 * together from.
 */
#include "tabs/template.h"

#include "widgets/projectedit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace tervalis {

NameFrame::NameFrame(QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* grid = new QGridLayout();
    setLayout(grid);
    grid->addWidget(new QLabel(QCoreApplication::translate("NameFrame", "Name"), this), 0, 0);
    name_edit_ = new NameLineEdit(this);
    grid->addWidget(name_edit_, 0, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("NameFrame", "Description"), this), 1, 0);
    description_edit_ = new DescriptionTextEdit(this);
    grid->addWidget(description_edit_, 1, 1);
}

ParametersArea::ParametersArea(QWidget* parent) : QScrollArea(parent)
{
    // Lets the inner widget follow the size of the viewport instead of keeping its own.
    setWidgetResizable(true);
    auto* inner = new QWidget(this);
    auto* column = new QVBoxLayout();
    inner->setLayout(column);
    parameters_layout_ = new QGridLayout();
    column->addLayout(parameters_layout_);
    // Takes up the spare height, so a few rows stay together at the top.
    column->addStretch(0);
    // Comes last because QScrollArea needs the widget's layout in place before it is set.
    setWidget(inner);
}

}  // namespace tervalis
