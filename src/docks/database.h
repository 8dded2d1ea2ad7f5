#pragma once

// The Database dock: the open project's structure tree (project, databases, units, points, capture
// specifications) behind the name filter, with its commands, context menu and keys.

#include "docks/base.h"
#include "models/projectfilter.h"
#include "widgets/workprogress.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>

#include <chrono>
#include <memory>

class QAction;
class QItemSelectionModel;
class QMenu;
class QTreeView;

namespace tervalis {

class BaseObject;
class BaseCaptureSpecification;
class BaseDatabase;
class BasePoint;
class BaseUnit;
class ProjectTreeModel;
class TabWidget;

class DatabaseDock : public BaseTopButtonsWidget {
    Q_OBJECT

public:
    explicit DatabaseDock(QWidget* parent = nullptr);
    ~DatabaseDock() override;

    ProjectTreeModel* model() const { return model_; }
    ProjectTreeSortFilterProxy* proxy_model() const { return proxy_model_; }
    const ProjectFilterSettings& filter_settings() const { return filter_settings_; }
    QTreeView* structure_view() const { return structure_view_; }
    QAction* link_selection_action() const { return link_selection_action_; }
    QAction* filter_action() const { return filter_action_; }
    QAction* expand_recursively_action() const { return expand_recursively_action_; }
    QAction* expand_all_action() const { return expand_all_action_; }
    QAction* collapse_all_action() const { return collapse_all_action_; }
    QAction* edit_action() const { return edit_action_; }
    QAction* delete_action() const { return delete_action_; }
    QAction* create_action() const { return create_action_; }

    // The controller's project tree, or nullptr (no project open: the commands on an object of the
    // tree are grey). The previous proxy and its selection model go with deleteLater.
    void set_model(ProjectTreeModel* model);

    // The menu for a request at `point` (viewport coordinates), built but not run; the caller owns it.
    QMenu* build_menu(const QPoint& point);

    // The object of a view index: the row's object, the project row as is_project; none for an
    // invalid index.
    struct RowObject {
        bool is_project = false;
        std::shared_ptr<BaseObject> object;
        bool valid() const { return is_project || object != nullptr; }
    };
    RowObject row_object(const QModelIndex& view_index) const;
    QList<RowObject> selected_objects() const;

    void open_dynamic(const std::shared_ptr<BaseCaptureSpecification>& spec);
    void add_dynamic(TabWidget* tab_widget, const std::shared_ptr<BaseCaptureSpecification>& spec);

    std::shared_ptr<BaseDatabase> create_database();
    std::shared_ptr<BaseUnit> create_unit(const std::shared_ptr<BaseDatabase>& database);
    std::shared_ptr<BasePoint> create_point(const std::shared_ptr<BaseUnit>& unit);
    std::shared_ptr<BaseCaptureSpecification> create_spec(const std::shared_ptr<BasePoint>& point);
    void edit_database(const std::shared_ptr<BaseDatabase>& database);
    void edit_unit(const std::shared_ptr<BaseUnit>& unit);
    void edit_point(const std::shared_ptr<BasePoint>& point);
    void edit_spec(const std::shared_ptr<BaseCaptureSpecification>& spec);

    // How long a copy, a paste or a deletion runs under the wait cursor alone before its progress
    // window shows; a deletion of so many capture specifications shows it at once.
    std::chrono::milliseconds progress_after{500};
    // How long a paste's slices run between two looks at the events, once its window shows.
    std::chrono::milliseconds paste_slice = WorkProgressDialog::events_every;
    qsizetype window_at_once_specs = 1000;
    // A paste of a clipboard document of so many bytes shows its progress window at once: reading
    // it takes a while before its first step. So does one that fetches another program's document
    // of that size or of a size not known yet, before it fetches it.
    qsizetype window_at_once_bytes = qsizetype(16) << 20;
    // How long the context menu waits for another program's clipboard document before it shows.
    std::chrono::milliseconds menu_waits_for_clipboard{200};

    void copy_objects(const QList<std::shared_ptr<BaseObject>>& objects_list);
    // With `where_it_fits`, nothing happens where the menu would grey Paste for the parent (a
    // document that cannot be read is pasted all the same, and the paste says why).
    void paste_objects(const std::shared_ptr<BaseObject>& parent, bool where_it_fits = false);
    void delete_objects(const QList<std::shared_ptr<BaseObject>>& objects_list);
    bool deletion_dialog(const QString& title, const QString& text);

public slots:
    void show_menu(const QPoint& point);
    void current_changed(const QModelIndex& new_index, const QModelIndex& previous_index);
    void link_selection_toggled(bool enabled);
    void filter_pressed();
    void expand_recursively_pressed();
    void expand_all_pressed();
    void collapse_all_pressed();
    void edit_pressed();
    void create_pressed();
    void item_activated(const QModelIndex& index);
    void copy_selected();
    void paste_current();
    void delete_selected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The tree's own keys: Ctrl+C and Ctrl+V are the dock's alone, so that the tree puts no text of
    // its own on the clipboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Applies new settings: the proxy (while there is one) and the Filter icon.
    void replace_filter_settings(ProjectFilterSettings settings);
    void create_for(const RowObject& row);
    void edit_for(const RowObject& row);
    // Copy, paste or delete for a key; whether it was one of theirs.
    bool take_key(const QKeyEvent& event);
    // Says, under the command's name, that there is no tree while no project is open.
    void tell_no_project(const QString& command);

    ProjectFilterSettings filter_settings_;
    ProjectTreeModel* model_ = nullptr;
    ProjectTreeSortFilterProxy* proxy_model_ = nullptr;
    QAction* link_selection_action_;
    QAction* filter_action_;
    QAction* expand_recursively_action_;
    QAction* expand_all_action_;
    QAction* collapse_all_action_;
    QAction* edit_action_;
    QAction* delete_action_;
    QAction* create_action_;
    QTreeView* structure_view_;
};

}  // namespace tervalis
