#pragma once

// The Data dock: the measurements of one capture specification, chosen in the tool bar's picker or
// followed from the Database dock, as a table of status and time behind a date and status filter.
// Rows open data tabs, join comparisons, drag out as a data list and are deleted after a question.

#include "controls/records.h"
#include "docks/base.h"
#include "models/datatable.h"
#include "models/datatableproxy.h"
#include "models/specsproxy.h"

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include <chrono>

class QAction;
class QItemSelection;
class QMenu;
class QTableView;

namespace tervalis {

class ProjectTreeModel;
class TabWidget;

// Paints a status code as a 12-pixel circle of its alert colour with a black outline.
class AlertStatusDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor status_color(const QVariant& status);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class DataDock : public BaseTopComboboxWidget {
    Q_OBJECT

public:
    explicit DataDock(QWidget* parent = nullptr);

    const DataFilterSettings& filter_settings() const { return filter_settings_; }
    const std::shared_ptr<BaseProject>& project() const { return project_; }
    SpecsProxyModel* spec_tree_model() const { return spec_tree_model_; }
    DataTableModel* data_table_model() const { return data_table_model_; }
    DataTableSortFilterProxy* sort_data_table_model() const { return sort_data_table_model_; }
    QTableView* table_view() const { return table_view_; }
    QAction* filter_action() const { return filter_action_; }
    QAction* view_action() const { return view_action_; }
    QAction* delete_action() const { return delete_action_; }
    AlertStatusDelegate* alert_delegate() const { return alert_delegate_; }

    // The project (or nullptr) and the controller's project tree (or nullptr). The filter stays.
    void set_project(std::shared_ptr<BaseProject> project, ProjectTreeModel* model);

    // The menu for a request at `point` (view coordinates), built but not run; the caller owns it.
    QMenu* build_menu(const QPoint& point);
    // The distinct keys of the selected rows, top to bottom as the view shows them.
    QStringList selected_keys() const;
    // Replaces the filter settings: the proxy (while there is one) and the Filter icon follow.
    void replace_filter_settings(DataFilterSettings settings);

    void view_index(const QString& data_index);
    void open_comparison(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& data_indices);
    void add_comparison(TabWidget* tab, const std::shared_ptr<BaseCaptureSpecification>& spec,
                        const QStringList& data_indices);
    // Asks, then deletes under the wait cursor, past `progress_after` in a progress window, which
    // shows at once for so many measurements.
    void delete_indices(const QStringList& indices);
    std::chrono::milliseconds progress_after{500};
    qsizetype window_at_once_measurements = 2000;

public slots:
    void spec_external_selection(std::shared_ptr<tervalis::BaseCaptureSpecification> spec);
    void tree_current_changed(const QModelIndex& index);
    void filter_pressed();
    void view_pressed();
    void delete_pressed();
    void item_activated(const QModelIndex& index);
    void show_menu(const QPoint& point);
    void data_created(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject changed_object);
    void data_deleted(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject changed_object);
    void object_event(std::shared_ptr<tervalis::BaseProject> project, std::shared_ptr<tervalis::BaseObject> db_object,
                      tervalis::ObjectEventPtr event);

private:
    void set_table_model(DataTableSortFilterProxy* model);
    // The table lists the measurements of `spec` (none for none), under the wait cursor when they
    // are many: a plant's capture specification holds thousands.
    void show_spec(std::shared_ptr<BaseCaptureSpecification> spec);
    void data_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& changed_object, bool created);
    // View and Delete by the view's current row and selection.
    void update_actions();
    QString key_of(const QModelIndex& view_index) const;

    DataFilterSettings filter_settings_;
    std::shared_ptr<BaseProject> project_;
    QPointer<SpecsProxyModel> spec_tree_model_;
    QPointer<DataTableModel> data_table_model_;
    QPointer<DataTableSortFilterProxy> sort_data_table_model_;
    QAction* filter_action_;
    QAction* view_action_;
    QAction* delete_action_;
    AlertStatusDelegate* alert_delegate_;
    QTableView* table_view_;
};

}  // namespace tervalis
