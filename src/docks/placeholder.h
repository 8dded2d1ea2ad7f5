#pragma once

// The form of the docks that hold one empty tree and nothing else.

#include "docks/base.h"

class QTreeView;

namespace tervalis {

class PlaceholderDock : public BaseDockWidget {
    Q_OBJECT

public:
    PlaceholderDock(const QString& title, QWidget* parent);

    QWidget* main_widget() const { return main_widget_; }
    QTreeView* tree() const { return tree_; }

private:
    QWidget* main_widget_;
    QTreeView* tree_;
};

}  // namespace tervalis
