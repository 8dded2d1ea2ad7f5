/*
 * Turns a press and pull on a tab into a drag that carries two numbers, and paints the marks of
 * the bar. The press stores its position and tab, and the move handler checks both before it
 * starts a drag. While a drag runs, a marker shared by all bars names its source, so no second
 * drag starts and a receiving area can recognise it. The payload is written and parsed here, so
 * both ends agree on its form. Painting shows either the drop indicator or the active mark, never
 * both.
 */
#include "mainwindow/central/draggabletabbar.h"

#include "mainwindow/central/tabwidgetarea.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "utils/thememanager.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

namespace tervalis {

namespace {

// A decimal integer of digits only, within int.
std::optional<int> decimal(const QByteArray& text)
{
    // Ten digits are enough for the largest int, 2147483647; a ten-digit number above it, such as
    // 9999999999, passes here and is refused by toInt.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    // toInt alone would also take a sign or surrounding spaces, so anything but digits is refused
    // first.
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The guarded pointer turns null by itself when the bar is destroyed during its drag.
QPointer<DraggableTabBar>& running_drag()
{
    static QPointer<DraggableTabBar> bar;
    return bar;
}

}  // namespace

QByteArray tab_drag_payload(int area_index, int tab_index)
{
    return QByteArray::number(area_index) + ';' + QByteArray::number(tab_index);
}

std::optional<std::pair<int, int>> parse_tab_drag_payload(const QByteArray& payload)
{
    const QList<QByteArray> parts = payload.split(';');
    // "2;5" gives the pair 2 and 5. "2;" also splits into two parts, but the empty second one
    // fails in decimal, as does the "-1" that a bar outside an area writes.
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> area = decimal(parts[0]);
    const std::optional<int> tab = decimal(parts[1]);
    if (!area || !tab)
        return std::nullopt;
    return std::pair{*area, *tab};
}

// An empty bar has no tab to measure, so a temporary one is added for its height and removed
// again; sizeHint uses that height as its lower limit.
DraggableTabBar::DraggableTabBar(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
    addTab(QStringLiteral("NONE"));
    tab_height_ = tabSizeHint(0).height();
    removeTab(0);
}

DraggableTabBar::DragRunner& DraggableTabBar::drag_runner()
{
    static DragRunner runner = [](QDrag& drag) { drag.exec(Qt::MoveAction); };
    return runner;
}

DraggableTabBar* DraggableTabBar::dragging_bar()
{
    return running_drag();
}

// Only stores the boundary; the area calls update() on the bar to make it visible.
void DraggableTabBar::set_drag_indicator_index(std::optional<int> index)
{
    drag_indicator_index_ = index;
}

void DraggableTabBar::set_active_page(QWidget* page)
{
    active_page_ = page;
}

std::optional<int> DraggableTabBar::active_tab() const
{
    if (!active_page_)
        return std::nullopt;
    const auto* area = qobject_cast<const QTabWidget*>(parentWidget());
    return area ? area->indexOf(active_page_) : -1;
}

QMimeData* DraggableTabBar::drag_data(int tab_index) const
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(tab_mime_type), tab_drag_payload(area_index(), tab_index));
    return data;
}

QSize DraggableTabBar::sizeHint() const
{
    const QSize hint = QTabBar::sizeHint();
    return {hint.width(), std::max(hint.height(), tab_height_)};
}

void DraggableTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        drag_start_position_ = event->position().toPoint();
        const int tab = tabAt(*drag_start_position_);
        // A press beside the tabs clears the earlier tab, so a later move cannot drag a stale one.
        pressed_tab_ = tab >= 0 ? std::optional<int>(tab) : std::nullopt;
    }
    QTabBar::mousePressEvent(event);
}

void DraggableTabBar::mouseMoveEvent(QMouseEvent* event)
{
    // The left button must be the only one held, and the pressed tab must still exist, as tabs can
    // close after the press. With a drag distance of 10, a move of 6 right and 4 down is just
    // enough.
    const bool starts = event->buttons() == Qt::LeftButton && pressed_tab_ && drag_start_position_ &&
                        *pressed_tab_ < count() && !running_drag() &&
                        (event->position().toPoint() - *drag_start_position_).manhattanLength() >=
                            QApplication::startDragDistance();
    if (starts) {
        const QRect tab_rect = tabRect(*pressed_tab_);
        QPixmap image(tab_rect.size());
        image.fill(Qt::transparent);
        render(&image, QPoint(0, 0), QRegion(tab_rect));
        auto* drag = new QDrag(this);
        drag->setMimeData(drag_data(*pressed_tab_));
        drag->setPixmap(image);
        running_drag() = this;
        // The drop may move tabs and close this bar's area; the bar is not touched afterwards
        // but through the guard.
        QPointer<DraggableTabBar> guard(this);
        // An exception is logged and goes no further, so the marker below is reset on this path
        // too; left set, it would block every later drag.
        try {
            drag_runner()(*drag);
        } catch (const std::exception& e) {
            log::exception(e);
        }
        running_drag() = nullptr;
        drag->deleteLater();
        if (!guard)
            return;
    }
    QTabBar::mouseMoveEvent(event);
}

void DraggableTabBar::paintEvent(QPaintEvent* event)
{
    QTabBar::paintEvent(event);
    const QColor primary = SingleInstance<ThemeManager>::exists() ? theme_manager().primaryColor
                                                                  : QColor(QStringLiteral("#2979ff"));
    if (drag_indicator_index_) {
        QPainter painter(this);
        painter.setPen(QPen(primary, 3, Qt::SolidLine));
        const QRect bar = rect();
        // Boundary 0 is the left edge of the bar; boundary 2 lies at the right edge of tab 1.
        const int x = *drag_indicator_index_ > 0 ? tabRect(*drag_indicator_index_ - 1).right() : bar.left();
        painter.drawLine(x, bar.top(), x, bar.bottom());
        return;
    }
    if (const std::optional<int> active = active_tab(); active && *active >= 0) {
        QPainter painter(this);
        painter.setPen(QPen(Qt::blue, 3));
        const QRect tab = tabRect(*active);
        painter.drawLine(tab.bottomLeft(), tab.bottomRight());
    }
}

int DraggableTabBar::area_index() const
{
    const auto* area = qobject_cast<const TabWidgetArea*>(parentWidget());
    return area ? area->index() : -1;
}

}  // namespace tervalis
