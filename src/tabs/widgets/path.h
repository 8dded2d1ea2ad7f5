#pragma once

// The path bar at the left of a tab's tool bar: one flat button per node from the topmost
// ancestor down to the tab's own node (disabled), with "/" between neighbours. A click on an
// ancestor passes that button's very node up.

#include "tabs/nodes/base.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QToolButton>

#include <memory>

namespace tervalis {

class BaseTabContent;

// The separator between two node buttons.
class PathArrow : public QLabel {
    Q_OBJECT

public:
    explicit PathArrow(QWidget* parent = nullptr);
};

class PathNodeButton : public QToolButton {
    Q_OBJECT

public:
    // `current`: the tab's own node, shown disabled. Text and icon come with update_content().
    explicit PathNodeButton(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr, bool current = false);

    const std::shared_ptr<BaseNode>& node() const { return node_; }
    // Reads the node's caption and icon again.
    void update_content();

signals:
    void clicked_signal(std::shared_ptr<tervalis::BaseNode> node);

private slots:
    void button_clicked();

private:
    const std::shared_ptr<BaseNode> node_;
};

class PathWidget : public QFrame {
    Q_OBJECT

public:
    explicit PathWidget(QWidget* parent = nullptr);

    BaseTabContent* tab_content() const { return tab_content_; }
    // From the tab's own node up to the topmost ancestor (right to left on screen).
    const QList<PathNodeButton*>& buttons() const { return buttons_; }

    // Builds the path of the content's node; called once per bar.
    void set_tab(BaseTabContent* tab_content);
    // Adds the buttons and arrows of the path; nothing without a content.
    void set_path();
    // Every button reads its node again.
    void update_path();
    // The buttons whose node the changed object concerns read their node again.
    void object_changed(const ChangedObject& node_object);

signals:
    void button_clicked(std::shared_ptr<tervalis::BaseNode> node);

private:
    QPointer<BaseTabContent> tab_content_;
    QList<PathNodeButton*> buttons_;
};

}  // namespace tervalis
