#pragma once

// A combo box whose popup is a fully expanded tree. It is given a proxy over a structure tree
// (models/structuretree.h) and makes current the row of a given project object, found by identity.
// Every change of the current item is announced with the tree view's current index (an index of
// the installed model; invalid when nothing is chosen, also when setModel makes row 0 current).
// The current row's removal, itself or with a parent, leaves nothing chosen; no other row takes its
// place, and no row is announced again for being moved by a removal.

#include "api/database/base/forward.h"

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QPointer>

#include <memory>

class QTreeView;

namespace tervalis {

class TreeComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TreeComboBox(QWidget* parent = nullptr);

    // Installs `model` (nullptr: none, and the box is grey) and takes it over: the model installed
    // before is deleted when control returns to the event loop, with the tree view's old selection
    // model. Pass a new proxy made for this box, never a shared tree model.
    void set_model(QAbstractItemModel* model);
    QAbstractItemModel* installed_model() const { return model_; }

    // Where the popup opens; set by the caller after each set_model, cleared without a model.
    QModelIndex root_index() const { return root_index_; }
    void set_root_index(const QModelIndex& index) { root_index_ = index; }

    QTreeView* tree_view() const { return tree_view_; }

    // The first row, in pre-order from the top level, whose object is `item`; invalid when none.
    QModelIndex get_index_recursive(const void* item, const QModelIndex& index) const;

    void showPopup() override;

public slots:
    // Makes the row of the object current; nothing when no row shows it.
    void set_current_item(const std::shared_ptr<tervalis::BaseObject>& item);
    void set_current_item(const std::shared_ptr<tervalis::BaseProject>& project);

signals:
    void current_changed_signal(const QModelIndex& index);

private:
    void remove_model();
    void widen_popup();
    void set_current_identity(const void* item);
    void current_changed(int row);
    void rows_removed();

    QPointer<QAbstractItemModel> model_;
    QPersistentModelIndex root_index_;
    QTreeView* tree_view_;
    // The row last announced, and whether it was one.
    QPersistentModelIndex announced_;
    bool shown_ = false;
    // Row removals of the model under way.
    int removing_ = 0;
};

}  // namespace tervalis
