#include "widgets/treecombobox.h"

#include "models/treeproxy.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace tervalis {

TreeComboBox::TreeComboBox(QWidget* parent) : QComboBox(parent), tree_view_(new QTreeView(this))
{
    tree_view_->setObjectName(QStringLiteral("comboboxTreeView"));
    setView(tree_view_);
    tree_view_->setHeaderHidden(true);
    tree_view_->viewport()->installEventFilter(this);
    tree_view_->setItemsExpandable(false);
    // A plant's tree holds thousands of rows, all expanded: the popup neither asks each row for
    // its height nor measures names it does not show, which would read every name and icon.
    tree_view_->setUniformRowHeights(true);
    tree_view_->header()->setResizeContentsPrecision(0);
    connect(this, &QComboBox::currentIndexChanged, this, &TreeComboBox::current_changed);
}

void TreeComboBox::set_model(QAbstractItemModel* model)
{
    if (model && model == model_)
        return;  // deleting it would leave the box on a freed model
    QItemSelectionModel* old_selection = tree_view_->selectionModel();
    if (model_)
        model_->deleteLater();
    removing_ = 0;
    if (model) {
        setModel(model);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, model] {
            if (model == model_)
                ++removing_;
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this, model] {
            if (model == model_)
                rows_removed();
        });
    } else {
        remove_model();
    }
    // Views delete no selection model they replace.
    if (old_selection && old_selection != tree_view_->selectionModel())
        old_selection->deleteLater();
    model_ = model;
    // Without a model the popup has nothing to offer.
    setEnabled(model != nullptr);
}

void TreeComboBox::remove_model()
{
    setCurrentIndex(-1);
    tree_view_->setModel(nullptr);
    root_index_ = QPersistentModelIndex();
}

QModelIndex TreeComboBox::get_index_recursive(const void* item, const QModelIndex& index) const
{
    if (!index.isValid() || !model_)
        return {};
    const TreeSource source = tree_source(model_, index);
    if (source.tree && tree_item(source.tree, source.index).identity(*source.tree) == item)
        return index;
    const int rows = model_->rowCount(index);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex found = get_index_recursive(item, model_->index(row, 0, index));
        if (found.isValid())
            return found;
    }
    return {};
}

void TreeComboBox::set_current_item(const std::shared_ptr<BaseObject>& item)
{
    set_current_identity(item.get());
}

void TreeComboBox::set_current_item(const std::shared_ptr<BaseProject>& project)
{
    set_current_identity(project.get());
}

void TreeComboBox::set_current_identity(const void* item)
{
    if (!model_ || !item)
        return;
    const int rows = model_->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex found = get_index_recursive(item, model_->index(row, 0));
        if (!found.isValid())
            continue;
        setRootModelIndex(found.parent());
        tree_view_->setCurrentIndex(found);
        setCurrentIndex(found.row());
        return;
    }
}

void TreeComboBox::current_changed(int)
{
    // The combo box moves to another row of its root when its current row goes: what went is
    // told once the rows are gone.
    if (removing_)
        return;
    announced_ = tree_view_->currentIndex();
    shown_ = announced_.isValid();
    emit current_changed_signal(tree_view_->currentIndex());
}

void TreeComboBox::rows_removed()
{
    removing_ = std::max(removing_ - 1, 0);
    // The combo box follows only the rows of its root, and the tree view's current row moves to a
    // neighbour: a row that went, itself or with its parent, leaves the box showing and announcing
    // nothing.
    if (removing_ || !shown_ || announced_.isValid())
        return;
    shown_ = false;
    ++removing_;
    tree_view_->selectionModel()->clearCurrentIndex();
    setCurrentIndex(-1);
    --removing_;
    update();
    emit current_changed_signal(QModelIndex());
}

void TreeComboBox::showPopup()
{
    if (model_) {
        setRootModelIndex(root_index_);
        tree_view_->expandAll();
    }
    QComboBox::showPopup();
    widen_popup();
}

void TreeComboBox::widen_popup()
{
    // The popup opens as wide as the box; deep or long names it shows would be cut short.
    QWidget* popup = tree_view_->window();
    if (!model_ || popup == window())
        return;
    const QScrollBar* bar = tree_view_->verticalScrollBar();
    const int wanted = static_cast<const QAbstractItemView*>(tree_view_)->sizeHintForColumn(0) + 2 * tree_view_->frameWidth() +
                       (bar->isVisible() ? bar->width() : 0) + (popup->width() - tree_view_->width());
    if (wanted <= popup->width())
        return;
    QRect geometry = popup->geometry();
    const QRect screen = popup->screen() ? popup->screen()->availableGeometry() : geometry;
    geometry.setWidth(std::min(wanted, screen.width()));
    if (geometry.right() > screen.right())
        geometry.moveRight(screen.right());
    popup->setGeometry(geometry);
}

}  // namespace tervalis
