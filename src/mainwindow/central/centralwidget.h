#pragma once

// The central area of the main window: tab areas in a tree of splitters, the open tabs and the
// area of each, the active tab (the one whose content last took the keyboard focus). It opens a
// tab for a node or finds an equal open one, replaces, moves, saves and closes tabs (asking before
// unsaved edits are lost), and follows the project controller's announcements: a deletion or a
// project change removes the tabs it affects unasked, a change re-reads captions and icons, a
// move of the project to another file re-reads every path bar, and every announcement but the
// project change reaches every open tab.
//
// Areas, splitters and tab frames go with deleteLater: the request that removes them may come
// from inside them. The unsaved-edits question runs a nested event loop, so the group closes work
// on snapshots of guarded pointers and keep no index across a close.

#include "controls/records.h"
#include "tabs/base.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/tab.h"

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QSplitter;

namespace tervalis {

class TabWidgetArea;

// Every open tab and the area that holds it, in the order the tabs were first recorded: giving a
// tab another area keeps its place.
class TabAreaConnections {
public:
    bool contains(const TabWidget* tab) const { return areas_.contains(tab); }
    // nullptr for a tab not recorded.
    TabWidgetArea* area(const TabWidget* tab) const { return areas_.value(tab, nullptr); }
    // Records the tab last, or gives a recorded tab its new area in place.
    void assign(TabWidget* tab, TabWidgetArea* area);
    void remove(const TabWidget* tab);
    qsizetype size() const { return static_cast<qsizetype>(order_.size()); }
    bool empty() const { return order_.empty(); }
    // The tabs in order.
    QList<TabWidget*> keys() const;
    // The same, guarded, for walks that may close tabs.
    QList<QPointer<TabWidget>> snapshot() const;

private:
    std::vector<TabWidget*> order_;
    QHash<const TabWidget*, TabWidgetArea*> areas_;
};

class CentralWidget : public QWidget, public TabHost {
    Q_OBJECT

public:
    explicit CentralWidget(QWidget* parent = nullptr);
    // Stops listening first: destroying the widgets below moves the focus.
    ~CentralWidget() override;

    QSplitter* main_splitter() const { return main_splitter_; }
    // In order of creation; the first is the main area, which never closes.
    const QList<TabWidgetArea*>& tab_widget_areas() const { return tab_widget_areas_; }
    // Every splitter but the main one, in order of creation.
    const QList<QSplitter*>& splitters() const { return splitters_; }
    TabWidget* active_tab_widget() const { return active_tab_widget_; }
    const TabAreaConnections& tab_area_connections() const { return tab_area_connections_; }

    // The area's position in tab_widget_areas; -1 for an area not listed.
    int tab_widget_area_index(const TabWidgetArea* tab_widget_area) const;

    // A new frame for the node, connected, in no area yet; with its caption and icon reference.
    // An error of the content's construction passes on.
    std::tuple<TabWidget*, QString, std::optional<QString>> create_tab_widget(std::shared_ptr<BaseNode> node,
                                                                             const TabContentKind& tab_content);
    // A new tab at the end of the area, or at `index`; recorded, not made current.
    TabWidget* add_tab(std::shared_ptr<BaseNode> node, const TabContentKind& tab_content,
                       TabWidgetArea* tab_widget_area);
    TabWidget* insert_tab(std::shared_ptr<BaseNode> node, const TabContentKind& tab_content,
                          TabWidgetArea* tab_widget_area, int index);
    // The open tab of exactly this kind with an equal node (unless the kind allows duplicates),
    // made current; else a new tab at the end of the main area, made current. nullptr without a
    // node or a kind (logged). An error of the content's construction passes on; no tab is made.
    TabWidget* open_tab(std::shared_ptr<BaseNode> node, const TabContentKind* tab_content) override;
    QList<TabWidget*> open_tabs() const override { return tab_area_connections_.keys(); }

    // Makes the tab its area's current page and gives its content the keyboard focus.
    void set_current_tab(TabWidget* tab_widget);
    // The area holding the frame and the frame's position there; (nullptr, nullopt) when none.
    std::pair<TabWidgetArea*, std::optional<int>> index_by_tab(const TabWidget* tab) const;

    // The unsaved-edits question for the tab, made current first: Save, Discard or Cancel. Its
    // window icon is the tab's, or the program's when the tab has none.
    QMessageBox::StandardButton dirty_tab_dialog(TabWidget* tab_widget);
    // True once the tab left its area and tab_area_connections; false when it stays (Cancel, or
    // a failed save). A dirty tab is asked about first.
    bool close_tab(TabWidget* tab_widget);
    // Asks about every dirty tab in opening order first, then closes every tab; closes none when
    // a question is cancelled or a save fails. The main window's close and Close Project.
    bool close_every_tab();
    // Takes the tab out unasked and deletes it later; clears the active tab when it was that one.
    void remove_tab(TabWidget* tab_widget);

    void update_tab_widget_areas_indices();
    // A new empty area: appended to `splitter_parent`, or placed after the area `tab_widget` in
    // its splitter (a new splitter of `orientation` takes the old area's place when the orientations
    // differ).
    void create_tab_widget_area(Qt::Orientation orientation, TabWidgetArea* tab_widget = nullptr,
                                QSplitter* splitter_parent = nullptr, bool main = false);
    // Closes the area's tabs (stopping at the first refusal), then the area, and tidies the
    // splitters.
    void close_tab_widget_area(TabWidgetArea* tab_widget_area);

    // "Save" and "Save All": a tab is saved only when its Save would be offered (an editable
    // content that is dirty, saves without edits, or whose last save the file did not take). Save
    // All keeps the opening order and goes on past a failure.
    void save_active_tab();
    void save_all_tabs();

    // Whether the tab's Save would be offered.
    static bool save_offered(const TabWidget& tab);

public slots:
    void open_tab_slot(tervalis::TabWidget* tab_widget, std::shared_ptr<tervalis::BaseNode> node,
                       const tervalis::TabContentKind* tab_content);
    void change_tab_slot(tervalis::TabWidget* tab_widget, std::shared_ptr<tervalis::BaseNode> node,
                         const tervalis::TabContentKind* tab_content);
    void close_tab_slot(tervalis::TabWidget* tab_widget);
    void previous_tab_slot(tervalis::TabWidget* tab_widget);
    void close_tab_by_area_slot(int tab_widget_area_index, int tab_index);
    void close_other_tabs(tervalis::TabWidgetArea* tab_widget_area, int tab_index);
    void close_all_tabs(tervalis::TabWidgetArea* tab_widget_area, int tab_index);
    void close_left_tabs(tervalis::TabWidgetArea* tab_widget_area, int tab_index);
    void close_right_tabs(tervalis::TabWidgetArea* tab_widget_area, int tab_index);
    void move_tab_by_area_slot(int from_widget, int from_tab, int to_widget, int to_tab);
    void object_created(const std::shared_ptr<tervalis::BaseProject>& project,
                        const tervalis::ChangedObject& created_object);
    // A tab that any of them affects closes; then every tab hears of all of them at once.
    void objects_deleted(const std::shared_ptr<tervalis::BaseProject>& project,
                         const QList<tervalis::ChangedObject>& deleted_objects);
    void object_changed(const std::shared_ptr<tervalis::BaseProject>& project,
                        const tervalis::ChangedObject& changed_object);
    void object_event(const std::shared_ptr<tervalis::BaseProject>& project,
                      const std::shared_ptr<tervalis::BaseObject>& db_object, const tervalis::ObjectEventPtr& event);
    void project_changed();
    void tab_dirty_changed(tervalis::TabWidget* tab);
    // Marks the tab active in its area and clears every other mark; (nullptr, nullptr) clears all.
    void set_active_tab_widget(tervalis::TabWidgetArea* tab_area, tervalis::TabWidget* tab_widget);
    void node_clicked(tervalis::TabWidget* tab_widget, std::shared_ptr<tervalis::BaseNode> node);
    void open_data(tervalis::TabWidget* tab_widget, std::shared_ptr<tervalis::BaseCaptureSpecification> data_parent,
                   const QString& index);

    void focus_changed(QWidget* old_widget, QWidget* new_widget);
    void tab_bar_clicked(tervalis::TabWidgetArea* tab_area, int index);

private:
    // The open tab of exactly the kind with a node equal to `node`, unless the kind allows
    // duplicates; nullptr when there is none.
    TabWidget* find_duplicate(const BaseNode& node, const TabContentKind& tab_content) const;
    // Puts a made frame into the area at `index` (-1: at the end) and records it.
    void place_tab(TabWidget* frame, const QString& caption, const std::optional<QString>& icon,
                   TabWidgetArea* area, int index);
    // A tab asked from inside: at the end of the asking tab's area, unless a duplicate is open.
    void open_in_area_of(TabWidget* tab_widget, std::shared_ptr<BaseNode> node, const TabContentKind* tab_content);
    // Whether the tab may go: clean, its edits discarded or saved (also where the project took
    // them and its file did not), or gone meanwhile; false on Cancel or a save that left the tab
    // dirty. A dirty tab is asked about, made current first.
    bool may_close(TabWidget* tab_widget);
    // Closes the tabs in order, stopping at the first refusal.
    void close_tabs(const QList<QPointer<TabWidget>>& tabs);
    // The area's pages at these indices, guarded.
    static QList<QPointer<TabWidget>> pages(const TabWidgetArea& area, const QList<int>& indices);
    // Logs the failed opening and tells the user.
    void report_opening_error(const std::exception& e);
    // Removes splitters left with fewer than two listed children.
    void tidy_splitters();

    QSplitter* main_splitter_;
    QList<TabWidgetArea*> tab_widget_areas_;
    QList<QSplitter*> splitters_;
    QPointer<TabWidget> active_tab_widget_;
    TabAreaConnections tab_area_connections_;
};

}  // namespace tervalis
