#pragma once

// One tab area of the central area: a tab widget whose pages are tab frames, with a draggable tab
// bar, the corner buttons Split right, Split bottom and (all but the main area) Close, a close
// button on every tab and a context menu of closing commands. The area carries out none of its
// commands: each becomes a signal that the central area acts on.

#include <QList>
#include <QTabWidget>

class QFrame;
class QMenu;
class QToolButton;

namespace tervalis {

class DraggableTabBar;

class TabWidgetArea : public QTabWidget {
    Q_OBJECT

public:
    explicit TabWidgetArea(QWidget* parent = nullptr, bool main = false);

    // The position in the central area's list of areas; -1 until numbered.
    int index() const { return index_; }
    void set_index(int index) { index_ = index; }

    DraggableTabBar* tab_bar() const { return tab_bar_; }
    QFrame* buttons_frame() const { return buttons_frame_; }
    QToolButton* split_right_button() const { return split_right_button_; }
    QToolButton* split_bottom_button() const { return split_bottom_button_; }
    // nullptr in the main area.
    QToolButton* close_button() const { return close_button_; }
    // The x of each tab boundary in the bar, boundary 0 first; taken when a tab drag enters.
    const QList<int>& tabs_x() const { return tabs_x_; }

    // A tool button with the icon of `icon_path` and the tool tip.
    static QToolButton* create_button(const QString& icon_path, const QString& tooltip);

    // Emits focused_changed_signal when one of the pages is or holds `focus_widget`.
    void focus_changed(QWidget* focus_widget);
    // The tab menu for the tab `tab_index`, parented to the area; its actions emit the closing
    // signals with the indices taken now.
    QMenu* build_context_menu(int tab_index);

    QSize minimumSizeHint() const override;

public slots:
    // The tab bar's close request: emits close_tab_signal.
    void close_tab(int tab_index);

signals:
    void split_right_signal();
    void split_bottom_signal();
    void close_signal();
    void focused_changed_signal(tervalis::TabWidgetArea* area, QWidget* page);
    // Source area, source tab, this area, target boundary.
    void move_tab_signal(int from_area, int from_tab, int to_area, int to_tab);
    void close_tab_signal(int area_index, int tab_index);
    void close_other_tabs_signal(tervalis::TabWidgetArea* area, int tab_index);
    void close_all_tabs_signal(tervalis::TabWidgetArea* area, int tab_index);
    void close_left_tabs_signal(tervalis::TabWidgetArea* area, int tab_index);
    void close_right_tabs_signal(tervalis::TabWidgetArea* area, int tab_index);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void show_context_menu(const QPoint& pos);
    // The boundary nearest to the whole-pixel x of an area position; the lower one on a tie.
    int nearest_boundary(const QPointF& position) const;
    // Whether the drag carries a tab of this program's bars.
    static bool is_tab_drag(const QDropEvent* event);

    int index_ = -1;
    DraggableTabBar* tab_bar_;
    QList<int> tabs_x_;
    QFrame* buttons_frame_;
    QToolButton* split_right_button_;
    QToolButton* split_bottom_button_;
    QToolButton* close_button_ = nullptr;
};

}  // namespace tervalis
