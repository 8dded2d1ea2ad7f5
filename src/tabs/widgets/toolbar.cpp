/*
 * Puts the path bar and, for an editable tab, a Save button in one row, and passes their clicks on
 * as the tool bar's own signals. The constructor gives the path bar no content; set_tab does that
 * afterwards.
 */
#include "tabs/widgets/toolbar.h"

#include "tabs/base.h"
#include "tabs/widgets/path.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace tervalis {

TabToolBar::TabToolBar(bool editable, bool save_without_dirty, QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setObjectName(QStringLiteral("tabToolBar"));
    // The selector names this object, so the border stays off the child widgets; it matches only
    // while the object name above is the same.
    setStyleSheet(QStringLiteral("QFrame#tabToolBar { border: 1px solid lightGray; }"));

    path_widget_ = new PathWidget(this);
    layout->addWidget(path_widget_);
    if (editable) {
        save_button_ = new QToolButton(this);
        save_button_->setIcon(tab_icon(QStringLiteral("icon:save.svg")));
        save_button_->setText(QCoreApplication::translate("TabToolBar", "Save"));
        // The button shows its icon only; the text comes up as its tool tip.
        save_button_->setToolTip(save_button_->text());
        // Nothing in this class changes the state later; that is done through save_button().
        save_button_->setEnabled(save_without_dirty);
        save_button_->setObjectName(QStringLiteral("tabToolBarButton"));
        layout->addWidget(save_button_);
        connect(save_button_, &QToolButton::clicked, this, &TabToolBar::save_clicked_signal);
    }
    connect(path_widget_, &PathWidget::button_clicked, this, &TabToolBar::node_clicked_signal);
}

void TabToolBar::set_tab(BaseTabContent* tab_content)
{
    path_widget_->set_tab(tab_content);
}

}  // namespace tervalis
