#pragma once

// The strip on top of a tab: the path bar and, for an editable content, a Save button. It acts on
// neither click itself.

#include "tabs/nodes/base.h"

#include <QFrame>
#include <QToolButton>

#include <memory>

namespace tervalis {

class BaseTabContent;
class PathWidget;

class TabToolBar : public QFrame {
    Q_OBJECT

public:
    // `editable` makes the Save button, enabled at first exactly when `save_without_dirty`.
    explicit TabToolBar(bool editable = false, bool save_without_dirty = false, QWidget* parent = nullptr);

    PathWidget* path_widget() const { return path_widget_; }
    // nullptr unless editable.
    QToolButton* save_button() const { return save_button_; }

    // Builds the path bar from the content's node.
    void set_tab(BaseTabContent* tab_content);

signals:
    void node_clicked_signal(std::shared_ptr<tervalis::BaseNode> node);
    void save_clicked_signal();

private:
    PathWidget* path_widget_;
    QToolButton* save_button_ = nullptr;
};

}  // namespace tervalis
