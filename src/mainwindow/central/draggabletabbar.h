#pragma once

// The tab bar of every tab area: it marks the active tab of the central area with a blue line
// under it, shows where a dragged tab would land, keeps the height of one tab when empty, and
// starts the drag of a tab pressed with the left button.

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QTabBar>

#include <functional>
#include <optional>
#include <utility>

class QDrag;
class QMimeData;

namespace tervalis {

// The drag format of a tab: "<area index>;<tab index>" in decimal, UTF-8.
inline constexpr char tab_mime_type[] = "tervalis/tab";

// The payload of the tab `tab_index` of the area `area_index`.
QByteArray tab_drag_payload(int area_index, int tab_index);
// The two numbers of a payload; nullopt unless it is exactly two non-negative decimal integers
// joined by ";".
std::optional<std::pair<int, int>> parse_tab_drag_payload(const QByteArray& payload);

class DraggableTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit DraggableTabBar(QWidget* parent = nullptr);

    // Runs a tab drag to its end; QDrag::exec with the move action by default. Tests put in their
    // own (offscreen, exec returns at once).
    using DragRunner = std::function<void(QDrag& drag)>;
    static DragRunner& drag_runner();
    // The bar whose tab drag is running, else nullptr.
    static DraggableTabBar* dragging_bar();

    const std::optional<QPoint>& drag_start_position() const { return drag_start_position_; }
    const std::optional<int>& pressed_tab() const { return pressed_tab_; }
    int tab_height() const { return tab_height_; }

    // The boundary at which the drop indicator is drawn: 0 before the first tab, k after tab k - 1.
    const std::optional<int>& drag_indicator_index() const { return drag_indicator_index_; }
    void set_drag_indicator_index(std::optional<int> index);

    // The page (tab frame) that carries the active mark, or nullptr. The mark follows the page
    // when tabs before it close or move.
    QWidget* active_page() const { return active_page_; }
    void set_active_page(QWidget* page);
    // The index of the marked page; -1 when it is in no tab of this bar, nullopt without a mark.
    std::optional<int> active_tab() const;

    // The drag data of the tab `tab_index` of this bar.
    QMimeData* drag_data(int tab_index) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The index of the area this bar belongs to; -1 outside an area.
    int area_index() const;

    std::optional<QPoint> drag_start_position_;
    std::optional<int> pressed_tab_;
    std::optional<int> drag_indicator_index_;
    QPointer<QWidget> active_page_;
    int tab_height_ = 0;
};

}  // namespace tervalis
