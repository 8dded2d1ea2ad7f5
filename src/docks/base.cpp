/*
 * Builds the common frame of the dock panels: a fixed tool bar on top of a vertical layout,
 * optionally starting with a tree combo box.
 */
#include "docks/base.h"

#include "tabs/nodes/base.h"
#include "widgets/treecombobox.h"

#include <QToolBar>
#include <QVBoxLayout>

namespace tervalis {

BaseDockWidget::BaseDockWidget(QWidget* parent) : QDockWidget(parent) {}

BaseTopButtonsWidget::BaseTopButtonsWidget(QWidget* parent)
    : BaseDockWidget(parent), main_widget_(new QWidget(this)), main_layout_(new QVBoxLayout),
      buttons_toolbar_(new QToolBar(this))
{
    // Hands the layout, created without a parent, to main_widget_, which owns it from here on.
    main_widget_->setLayout(main_layout_);
    buttons_toolbar_->setMovable(false);
    buttons_toolbar_->setFloatable(false);
    buttons_toolbar_->setObjectName(QStringLiteral("dockButtonsWidget"));
    main_layout_->addWidget(buttons_toolbar_);
    QMargins margins = main_layout_->contentsMargins();
    // Only the top margin goes, so the tool bar sits flush with the upper edge.
    margins.setTop(0);
    main_layout_->setContentsMargins(margins);
    main_layout_->setSpacing(0);
}

void BaseTopButtonsWidget::add_toolbar_spacer()
{
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttons_toolbar_->addWidget(spacer);
}

BaseTopComboboxWidget::BaseTopComboboxWidget(QWidget* parent)
    : BaseTopButtonsWidget(parent), top_combobox_(new TreeComboBox(this))
{
    // Overrides the combo box's own minimum, so long entries do not stop the dock from being
    // narrowed.
    top_combobox_->setMinimumWidth(1);
    top_combobox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Added during construction, hence ahead of the commands a derived dock appends.
    buttons_toolbar()->addWidget(top_combobox_);
}

}  // namespace tervalis
