/*
 * Builds a tab area and turns clicks, menu choices, focus changes and drops into signals, changing
 * no tabs itself. A tab drag passes through the handlers in order: entering records the tab
 * boundaries, moving picks the nearest one and shows it in the bar, and leaving or dropping clears
 * the indicator. The drop reads the source from the payload and sends it on with this area's index
 * and the chosen boundary. Receivers may close or move tabs and remove the area, so code that runs
 * after such a signal or a menu goes through guarded pointers.
 */
#include "mainwindow/central/tabwidgetarea.h"

#include "mainwindow/central/draggabletabbar.h"
#include "tabs/base.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>

#include <cmath>

namespace tervalis {

TabWidgetArea::TabWidgetArea(QWidget* parent, bool main) : QTabWidget(parent)
{
    tab_bar_ = new DraggableTabBar(this);
    // The bar has to be replaced before the first page is added, since QTabWidget does not carry
    // existing tabs over to a new bar.
    setTabBar(tab_bar_);
    setObjectName(QStringLiteral("tabWidgetArea"));
    setFocusPolicy(Qt::StrongFocus);
    tab_bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumSize(0, 0);
    setTabsClosable(true);
    // The built-in reordering stays off, so that a pull on a tab is left to the bar's own drag,
    // which can also reach other areas.
    setMovable(false);
    setAcceptDrops(true);

    buttons_frame_ = new QFrame(this);
    buttons_frame_->setMinimumSize(0, 0);
    buttons_frame_->setObjectName(QStringLiteral("tabAreaButtonFrame"));
    auto* layout = new QHBoxLayout(buttons_frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    split_right_button_ = create_button(QStringLiteral("icon:splitscreen_right.svg"),
                                        QCoreApplication::translate("TabWidgetArea", "Split right"));
    layout->addWidget(split_right_button_);
    split_bottom_button_ = create_button(QStringLiteral("icon:splitscreen_bottom.svg"),
                                         QCoreApplication::translate("TabWidgetArea", "Split bottom"));
    layout->addWidget(split_bottom_button_);
    // The main area gets no close button, so close_button_ stays null there.
    if (!main) {
        close_button_ =
            create_button(QStringLiteral("icon:close.svg"), QCoreApplication::translate("TabWidgetArea", "Close"));
        layout->addWidget(close_button_);
        connect(close_button_, &QToolButton::clicked, this, [this] { emit close_signal(); });
    }
    setCornerWidget(buttons_frame_, Qt::TopRightCorner);

    connect(split_right_button_, &QToolButton::clicked, this, [this] { emit split_right_signal(); });
    connect(split_bottom_button_, &QToolButton::clicked, this, [this] { emit split_bottom_signal(); });
    connect(tab_bar_, &QTabBar::tabCloseRequested, this, &TabWidgetArea::close_tab);
    connect(tab_bar_, &QWidget::customContextMenuRequested, this, &TabWidgetArea::show_context_menu);
}

QToolButton* TabWidgetArea::create_button(const QString& icon_path, const QString& tooltip)
{
    auto* button = new QToolButton;
    button->setIcon(tab_icon(icon_path));
    button->setToolTip(tooltip);
    return button;
}

void TabWidgetArea::close_tab(int tab_index)
{
    emit close_tab_signal(index_, tab_index);
}

// Lets a splitter shrink the area below the size its pages and buttons would otherwise ask for.
QSize TabWidgetArea::minimumSizeHint() const
{
    return {0, 0};
}

// The focus usually lands on a widget deep inside a page, hence the ancestor test; isAncestorOf
// does not count the page itself, so that is compared separately. Nothing is emitted for null or
// for a widget outside the pages, such as a corner button, so the previously active tab keeps its
// mark.
void TabWidgetArea::focus_changed(QWidget* focus_widget)
{
    if (!focus_widget)
        return;
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        if (page == focus_widget || page->isAncestorOf(focus_widget)) {
            emit focused_changed_signal(this, page);
            return;
        }
    }
}

QMenu* TabWidgetArea::build_context_menu(int tab_index)
{
    auto* menu = new QMenu(this);
    // Copied here so that Close Tab reports the area index from when the menu was built, even if
    // the areas are renumbered while it is open. The other commands pass the area itself.
    const int area_index = index_;
    QAction* close = menu->addAction(QCoreApplication::translate("TabWidgetArea", "Close Tab"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(close, &QAction::triggered, this,
            [this, area_index, tab_index] { emit close_tab_signal(area_index, tab_index); });
    QAction* others = menu->addAction(QCoreApplication::translate("TabWidgetArea", "Close Other Tabs"));
    others->setEnabled(count() > 1);
    connect(others, &QAction::triggered, this, [this, tab_index] { emit close_other_tabs_signal(this, tab_index); });
    QAction* all = menu->addAction(QCoreApplication::translate("TabWidgetArea", "Close All Tabs"));
    connect(all, &QAction::triggered, this, [this, tab_index] { emit close_all_tabs_signal(this, tab_index); });
    QAction* left = menu->addAction(QCoreApplication::translate("TabWidgetArea", "Close Tabs to the Left"));
    // With three tabs, the menu of tab 0 has this disabled and the one for the right enabled (0 <
    // 2); for tab 2 it is the reverse.
    left->setEnabled(tab_index > 0);
    connect(left, &QAction::triggered, this, [this, tab_index] { emit close_left_tabs_signal(this, tab_index); });
    QAction* right = menu->addAction(QCoreApplication::translate("TabWidgetArea", "Close Tabs to the Right"));
    right->setEnabled(tab_index < count() - 1);
    connect(right, &QAction::triggered, this, [this, tab_index] { emit close_right_tabs_signal(this, tab_index); });
    return menu;
}

// The position arrives in the bar's coordinates, which both tabAt and mapToGlobal expect. A click
// beside the tabs opens no menu.
void TabWidgetArea::show_context_menu(const QPoint& pos)
{
    const int tab_index = tab_bar_->tabAt(pos);
    if (tab_index < 0)
        return;
    // exec runs a nested event loop in which the chosen command may remove the area and, with it,
    // the menu as its child; the guard then keeps deleteLater from touching a destroyed menu.
    QPointer<QMenu> menu = build_context_menu(tab_index);
    menu->exec(tab_bar_->mapToGlobal(pos));
    if (menu)
        menu->deleteLater();
}

// The format alone does not qualify, since another program could offer the same one. The source
// must be a tab bar of this process; when the event names no source, the bar whose drag is running
// stands in.
bool TabWidgetArea::is_tab_drag(const QDropEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasFormat(QString::fromLatin1(tab_mime_type)))
        return false;
    QObject* source = event->source() ? event->source() : DraggableTabBar::dragging_bar();
    return qobject_cast<DraggableTabBar*>(source) != nullptr;
}

int TabWidgetArea::nearest_boundary(const QPointF& position) const
{
    // floor keeps rounding in one direction left of zero too: -0.5 becomes -1, where a plain cast
    // would give 0.
    const QPoint whole(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
    const int x = tab_bar_->mapFromParent(whole).x();
    int best = 0;
    // Two tabs 100 pixels wide give the boundaries 0, 99 and 199. At x 150 the distances are 150,
    // 51 and 49, so boundary 2 wins; at x 149 the last two tie at 50, and the strict comparison
    // keeps boundary 1.
    for (int k = 1; k < tabs_x_.size(); ++k)
        if (std::abs(tabs_x_[k] - x) < std::abs(tabs_x_[best] - x))
            best = k;
    return best;
}

void TabWidgetArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (is_tab_drag(event)) {
        event->acceptProposedAction();
        // There is one boundary more than there are tabs, so an empty area still offers boundary
        // 0. The list being non-empty is also what the move and drop handlers test before they use
        // it.
        tabs_x_ = {0};
        for (int i = 0; i < count(); ++i)
            tabs_x_.append(tab_bar_->tabRect(i).right());
    }
    QTabWidget::dragEnterEvent(event);
}

void TabWidgetArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (!tabs_x_.isEmpty()) {
        const int boundary = nearest_boundary(event->position());
        // An unset indicator differs from every boundary, so the first move always draws it; after
        // that the bar repaints only when the boundary changes.
        if (tab_bar_->drag_indicator_index() != boundary) {
            tab_bar_->set_drag_indicator_index(boundary);
            tab_bar_->update();
        }
    }
    QTabWidget::dragMoveEvent(event);
}

void TabWidgetArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    tab_bar_->set_drag_indicator_index(std::nullopt);
    tab_bar_->update();
    QTabWidget::dragLeaveEvent(event);
}

void TabWidgetArea::dropEvent(QDropEvent* event)
{
    QPointer<TabWidgetArea> guard(this);
    if (is_tab_drag(event) && !tabs_x_.isEmpty()) {
        const auto source = parse_tab_drag_payload(event->mimeData()->data(QString::fromLatin1(tab_mime_type)));
        // The target is a boundary, not a tab index, and is counted with the dragged tab still in
        // its place. The payload "0;2" dropped on area 1 at boundary 2 emits 0, 2, 1, 2. A payload
        // that does not parse moves nothing.
        if (source)
            emit move_tab_signal(source->first, source->second, index_, nearest_boundary(event->position()));
    }
    // The receiver of the move may have removed this area, for example after its last tab left, so
    // no member is touched before this check.
    if (!guard)
        return;
    tab_bar_->set_drag_indicator_index(std::nullopt);
    QTabWidget::dropEvent(event);
    tab_bar_->update();
}

}  // namespace tervalis
