#include "tabs/template.h"

#include <QVBoxLayout>

namespace tervalis {

ParametersArea::ParametersArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    auto* inner = new QWidget(this);
    auto* column = new QVBoxLayout();
    inner->setLayout(column);
    parameters_layout_ = new QGridLayout();
    column->addLayout(parameters_layout_);
    column->addStretch(0);
    setWidget(inner);
}

}  // namespace tervalis
