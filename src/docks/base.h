#pragma once

// The frames of the dock panels: the tab request, the command tool bar over the panel's views, and
// a tree combo box at the start of that tool bar.

#include "tabs/base.h"

#include <QDockWidget>

#include <memory>

class QToolBar;
class QVBoxLayout;

namespace tervalis {

class BaseNode;
class TreeComboBox;

class BaseDockWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit BaseDockWidget(QWidget* parent = nullptr);

signals:
    // Asks for the node in a tab of the content kind.
    void open_tab_signal(std::shared_ptr<tervalis::BaseNode> node, const tervalis::TabContentKind* tab_content);
};

// The derived dock appends its commands and views, then installs main_widget() as its widget.
class BaseTopButtonsWidget : public BaseDockWidget {
    Q_OBJECT

public:
    explicit BaseTopButtonsWidget(QWidget* parent = nullptr);

    QWidget* main_widget() const { return main_widget_; }
    QVBoxLayout* main_layout() const { return main_layout_; }
    QToolBar* buttons_toolbar() const { return buttons_toolbar_; }

    // One more widget taking the tool bar's free width.
    void add_toolbar_spacer();

private:
    QWidget* main_widget_;
    QVBoxLayout* main_layout_;
    QToolBar* buttons_toolbar_;
};

class BaseTopComboboxWidget : public BaseTopButtonsWidget {
    Q_OBJECT

public:
    explicit BaseTopComboboxWidget(QWidget* parent = nullptr);

    TreeComboBox* top_combobox() const { return top_combobox_; }

private:
    TreeComboBox* top_combobox_;
};

}  // namespace tervalis
