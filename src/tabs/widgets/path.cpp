/*
 * Builds the path bar by walking from the tab's node up through its parents, inserting each button
 * at the left end, so the topmost ancestor ends up leftmost. Buttons start blank and read caption
 * and icon in a second pass, which later refreshes repeat. A click leaves the bar as a signal
 * carrying the button's node.
 */
#include "tabs/widgets/path.h"

#include "tabs/base.h"

#include <QHBoxLayout>

namespace tervalis {

PathArrow::PathArrow(QWidget* parent) : QLabel(parent)
{
    setText(QStringLiteral("/"));
}

PathNodeButton::PathNodeButton(std::shared_ptr<BaseNode> node, QWidget* parent, bool current)
    : QToolButton(parent), node_(std::move(node))
{
    setStyleSheet(QStringLiteral("QToolButton {border: none; background: none;}"
                                 "QToolButton::hover {border: 1px solid gray; background: white;}"));
    // A disabled button emits no clicked signal, so the tab's own node cannot be requested from
    // its own bar.
    if (current)
        setEnabled(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, &PathNodeButton::button_clicked);
}

void PathNodeButton::update_content()
{
    setText(node_->name().value_or(QString()));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(tab_icon(node_->icon()));
}

void PathNodeButton::button_clicked()
{
    emit clicked_signal(node_);
}

PathWidget::PathWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("tabPath"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An explicit minimum keeps the layout from imposing the buttons' total width, so a long path
    // does not force the tab to stay wide.
    setMinimumSize(1, 1);
}

void PathWidget::set_tab(BaseTabContent* tab_content)
{
    tab_content_ = tab_content;
    set_path();
    update_path();
}

void PathWidget::set_path()
{
    if (!tab_content_)
        return;
    // The constructor installed this QHBoxLayout, which is what makes the static cast valid.
    auto* box = static_cast<QHBoxLayout*>(layout());
    bool first_node = true;
    for (std::shared_ptr<BaseNode> current_node = tab_content_->node(); current_node;
         current_node = current_node->parent()) {
        // The arrow goes in before the ancestor's button and so lands between the two. For C with
        // parent B and grandparent A the bar grows from C to B / C to A / B / C, while buttons_
        // holds C, B, A.
        if (!first_node)
            box->insertWidget(0, new PathArrow(this));
        auto* button = new PathNodeButton(current_node, this, first_node);
        buttons_.append(button);
        box->insertWidget(0, button);
        connect(button, &PathNodeButton::clicked_signal, this, &PathWidget::button_clicked);
        first_node = false;
    }
    box->addStretch();
}

void PathWidget::update_path()
{
    for (PathNodeButton* button : std::as_const(buttons_))
        button->update_content();
}

void PathWidget::object_changed(const ChangedObject& node_object)
{
    for (PathNodeButton* button : std::as_const(buttons_))
        if (button->node()->object_affected(node_object))
            button->update_content();
}

}  // namespace tervalis
