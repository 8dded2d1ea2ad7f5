#pragma once

// The Sets dock: every saved comparison and trend set of the open project, newest first, with
// Open, Rename and Delete in the table's context menu.

#include <QDockWidget>
#include <QList>

class QMenu;
class QTableView;
class QVBoxLayout;

namespace tervalis {

class SetsTableModel;
class SetsTableProxyModel;

class SetsDock : public QDockWidget {
    Q_OBJECT

public:
    explicit SetsDock(QWidget* parent = nullptr);

    SetsTableProxyModel* proxy_model() const { return proxy_model_; }
    QWidget* main_widget() const { return main_widget_; }
    QTableView* table_view() const { return table_view_; }

    // The controller's sets model, or nullptr. The replaced proxy and selection model go with
    // deleteLater; the header's sort is applied to the new rows.
    void set_model(SetsTableModel* model);

    // The menu for a request at `point` (viewport coordinates), built but not run; nullptr while
    // the table has no model. The caller owns it.
    QMenu* build_menu(const QPoint& point);

    void open_set(int set_index);
    void rename_set(int set_index);
    void delete_sets(const QList<int>& set_indices);

public slots:
    void show_menu(const QPoint& point);
    void item_activated(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void size_columns();
    void size_name_column();

    SetsTableProxyModel* proxy_model_ = nullptr;
    QWidget* main_widget_;
    QVBoxLayout* main_layout_;
    QTableView* table_view_;
};

}  // namespace tervalis
