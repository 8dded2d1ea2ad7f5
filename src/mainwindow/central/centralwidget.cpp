/*
 * Keeps the open tabs of the main window, the areas that show them and the nested splitters that
 * lay those areas out. A request for a tab first looks for an open duplicate, then builds a frame,
 * inserts it in an area and records the pair in tab_area_connections_, the register that the other
 * methods consult to learn whether a tab is still open. Closing on request goes through may_close
 * and then remove_tab, while deletions and project changes call remove_tab directly, with no
 * question. Project signals are passed on to a snapshot of the tabs, because handling them can
 * remove tabs. Questions to the user can let tabs and areas vanish meanwhile, hence the guarded
 * pointers and repeated checks.
 */
#include "mainwindow/central/centralwidget.h"

#include "config/config.h"
#include "controls/project.h"
#include "mainwindow/central/draggabletabbar.h"
#include "mainwindow/central/tabwidgetarea.h"
#include "tabs/nodes/database/data.h"
#include "tabs/registry.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSet>
#include <QSplitter>

#include <algorithm>

namespace tervalis {

namespace {

// Runs one tab's part of a walk; an error is logged and the walk goes on.
template <typename F>
void for_tab(F&& f)
{
    // Catches what derives from std::exception; anything else still propagates. The caller is not
    // told that f stopped early.
    try {
        f();
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

// Walks the tabs as they stood when the walk began: each step runs for every tab still alive, in
// turn, guarded.
template <typename... Steps>
void walk_tabs(const QList<QPointer<TabWidget>>& tabs, Steps&&... steps)
{
    // The fold runs all steps on one tab before it goes to the next: with tabs A and B and steps s
    // and t the order is s(A), t(A), s(B), t(B). The pointer is tested again before each step, and
    // each step has its own guard, so a failing s(A) does not keep t(A) from running. A tab that
    // was removed but awaits deferred deletion still counts as alive here.
    for (const QPointer<TabWidget>& tab : tabs)
        ((tab ? for_tab([&] { steps(tab.data()); }) : void()), ...);
}

}  // namespace

void TabAreaConnections::assign(TabWidget* tab, TabWidgetArea* area)
{
    // Tested before the insert, which would make it true for any tab. A tab that moves to another
    // area therefore keeps its place in order_ and is not listed twice.
    if (!areas_.contains(tab))
        order_.push_back(tab);
    areas_.insert(tab, area);
}

void TabAreaConnections::remove(const TabWidget* tab)
{
    // A tab is in order_ exactly when it is a key of areas_, so after a successful removal the
    // search always finds it; erasing at end() would be undefined behaviour. An unknown tab is
    // ignored.
    if (areas_.remove(tab))
        order_.erase(std::find(order_.begin(), order_.end(), tab));
}

QList<TabWidget*> TabAreaConnections::keys() const
{
    // The order is that of first assignment, not the order in the tab bars, and moving a tab does
    // not change it.
    return QList<TabWidget*>(order_.begin(), order_.end());
}

// Copies the list into guarded pointers, so a caller can close tabs while it iterates: the
// register may shrink and a destroyed tab reads as null.
QList<QPointer<TabWidget>> TabAreaConnections::snapshot() const
{
    QList<QPointer<TabWidget>> tabs;
    tabs.reserve(size());
    for (TabWidget* tab : order_)
        tabs.append(tab);
    return tabs;
}

CentralWidget::CentralWidget(QWidget* parent) : QWidget(parent)
{
    register_tab_metatypes();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    main_splitter_ = new QSplitter(Qt::Horizontal, this);
    main_splitter_->setChildrenCollapsible(false);
    layout->addWidget(main_splitter_);

    // This first area stays at the front of tab_widget_areas_. open_tab relies on it being there,
    // and close_tab_widget_area refuses to close it.
    create_tab_widget_area(Qt::Horizontal, nullptr, main_splitter_, true);

    ProjectControl& control = project_control();
    connect(&control, &ProjectControl::object_created_signal, this, &CentralWidget::object_created);
    connect(&control, &ProjectControl::object_changed_signal, this, &CentralWidget::object_changed);
    connect(&control, &ProjectControl::objects_deleted_signal, this, &CentralWidget::objects_deleted);
    connect(&control, &ProjectControl::object_event_signal, this, &CentralWidget::object_event);
    connect(&control, &ProjectControl::project_changed_signal, this, [this] { project_changed(); });
    connect(&control, &ProjectControl::project_moved_signal, this, [this] {
        walk_tabs(tab_area_connections_.snapshot(), [](TabWidget* tab) { tab->update_path(); });
    });
    connect(&control, &ProjectControl::save_failure_over_signal, this, [this] {
        walk_tabs(tab_area_connections_.snapshot(), [](TabWidget* tab) { tab->file_caught_up(); });
    });
    connect(qApp, &QApplication::focusChanged, this, &CentralWidget::focus_changed);
}

CentralWidget::~CentralWidget()
{
    // The child widgets are destroyed by the QWidget base destructor, after the members of this
    // class are gone. Cutting the connections here keeps late signals from areas, tabs or focus
    // changes from reaching slots that would use those members.
    disconnect(qApp, nullptr, this, nullptr);
    // The controller is asked for only while its instance exists, since it may have ended before
    // this widget.
    if (SingleInstance<ProjectControl>::exists())
        disconnect(&project_control(), nullptr, this, nullptr);
    for (TabWidgetArea* area : tab_widget_areas_)
        disconnect(area, nullptr, this, nullptr);
    for (TabWidget* tab : tab_area_connections_.keys())
        disconnect(tab, nullptr, this, nullptr);
}

int CentralWidget::tab_widget_area_index(const TabWidgetArea* tab_widget_area) const
{
    // Gives -1 for an area that is not listed.
    return static_cast<int>(tab_widget_areas_.indexOf(tab_widget_area));
}

// Opening and finding tabs.

std::tuple<TabWidget*, QString, std::optional<QString>> CentralWidget::create_tab_widget(
    std::shared_ptr<BaseNode> node, const TabContentKind& tab_content)
{
    // The frame belongs to this widget until insertTab reparents it, so a caller that does not
    // place it has to delete it, as change_tab_slot does.
    auto* frame = new TabWidget(std::move(node), tab_content, this);
    connect(frame, &TabWidget::open_tab_signal, this, &CentralWidget::open_tab_slot);
    connect(frame, &TabWidget::change_tab_signal, this, &CentralWidget::change_tab_slot);
    connect(frame, &TabWidget::close_tab_signal, this, &CentralWidget::close_tab_slot);
    connect(frame, &TabWidget::previous_tab_signal, this, &CentralWidget::previous_tab_slot);
    connect(frame, &TabWidget::dirty_changed_signal, this, &CentralWidget::tab_dirty_changed);
    connect(frame, &TabWidget::node_clicked_signal, this, &CentralWidget::node_clicked);
    connect(frame, &TabWidget::open_data_signal, this, &CentralWidget::open_data);
    return {frame, frame->name(), frame->icon()};
}

void CentralWidget::place_tab(TabWidget* frame, const QString& caption, const std::optional<QString>& icon,
                              TabWidgetArea* area, int index)
{
    // An index out of range, such as the -1 from add_tab, makes QTabWidget append the tab.
    area->insertTab(index, frame, tab_icon(icon), caption);
    tab_area_connections_.assign(frame, area);
}

TabWidget* CentralWidget::add_tab(std::shared_ptr<BaseNode> node, const TabContentKind& tab_content,
                                  TabWidgetArea* tab_widget_area)
{
    return insert_tab(std::move(node), tab_content, tab_widget_area, -1);
}

TabWidget* CentralWidget::insert_tab(std::shared_ptr<BaseNode> node, const TabContentKind& tab_content,
                                     TabWidgetArea* tab_widget_area, int index)
{
    const auto [frame, caption, icon] = create_tab_widget(std::move(node), tab_content);
    place_tab(frame, caption, icon, tab_widget_area, index);
    return frame;
}

TabWidget* CentralWidget::find_duplicate(const BaseNode& node, const TabContentKind& tab_content) const
{
    // A kind that allows duplicates never matches, so its requests always get a new tab.
    if (tab_content.duplicate_allowed)
        return nullptr;
    for (TabWidget* tab : tab_area_connections_.keys()) {
        // Kinds are compared by address: two kind objects with equal contents count as different.
        // Nodes are compared by compare_nodes, so a freshly made node can match one that is
        // already open. With several matches the earliest registered tab wins.
        const BaseTabContent* content = tab->tab_content();
        if (&content->content_kind() == &tab_content && content->node() &&
            node.compare_nodes(*content->node(), node))
            return tab;
    }
    return nullptr;
}

TabWidget* CentralWidget::open_tab(std::shared_ptr<BaseNode> node, const TabContentKind* tab_content)
{
    if (!node || !tab_content) {
        log::warning(QCoreApplication::translate("Logging", "A tab was asked for without a node or a content kind"));
        return nullptr;
    }
    // The search runs before node is moved from, and covers the tabs of all areas, not just the
    // first one where a new tab would go.
    if (TabWidget* open = find_duplicate(*node, *tab_content)) {
        set_current_tab(open);
        return open;
    }
    TabWidget* frame = add_tab(std::move(node), *tab_content, tab_widget_areas_.first());
    set_current_tab(frame);
    return frame;
}

// Opens the tab in the area of the tab that asked. A duplicate in another area is brought forward
// where it is and is not moved here. Exceptions pass to the calling slots, which report them.
void CentralWidget::open_in_area_of(TabWidget* tab_widget, std::shared_ptr<BaseNode> node,
                                    const TabContentKind* tab_content)
{
    if (!node || !tab_content)
        return;
    if (TabWidget* open = find_duplicate(*node, *tab_content)) {
        set_current_tab(open);
        return;
    }
    TabWidgetArea* area = index_by_tab(tab_widget).first;
    if (!area) {
        log::warning(QCoreApplication::translate("Logging", "A tab that no area holds asked for a tab"));
        return;
    }
    TabWidget* frame = add_tab(std::move(node), *tab_content, area);
    set_current_tab(frame);
}

void CentralWidget::open_tab_slot(TabWidget* tab_widget, std::shared_ptr<BaseNode> node,
                                  const TabContentKind* tab_content)
{
    // Qt does not support exceptions that leave a slot, so a content that fails to build ends in a
    // message here.
    try {
        open_in_area_of(tab_widget, std::move(node), tab_content);
    } catch (const std::exception& e) {
        report_opening_error(e);
    }
}

void CentralWidget::open_data(TabWidget* tab_widget, std::shared_ptr<BaseCaptureSpecification> data_parent,
                              const QString& index)
{
    try {
        const TabContentKind* kind = default_tabs().get(NodeKind::DATA);
        if (!kind)
            return;
        // The node is built inside the try block, so a failure to make it is reported in the same
        // way as a failure to open its tab.
        open_in_area_of(tab_widget,
                        std::make_shared<DataNode>(project_control().project(), std::move(data_parent), index), kind);
    } catch (const std::exception& e) {
        report_opening_error(e);
    }
}

void CentralWidget::previous_tab_slot(TabWidget*) {}

void CentralWidget::set_current_tab(TabWidget* tab_widget)
{
    // A tab that has no registered area is ignored, which makes this harmless for one that was
    // just removed.
    TabWidgetArea* area = tab_area_connections_.area(tab_widget);
    if (!area)
        return;
    // The page is made current before its content takes the focus, since a widget on a hidden page
    // cannot receive it yet.
    area->setCurrentWidget(tab_widget);
    tab_widget->tab_content()->setFocus();
}

// Searches the areas themselves rather than the register, because the position is needed too. Area
// and position are either both set or both absent, so testing the area is enough before
// dereferencing the position.
std::pair<TabWidgetArea*, std::optional<int>> CentralWidget::index_by_tab(const TabWidget* tab) const
{
    for (TabWidgetArea* area : tab_widget_areas_)
        for (int i = 0; i < area->count(); ++i)
            if (area->widget(i) == tab)
                return {area, i};
    return {nullptr, std::nullopt};
}

void CentralWidget::report_opening_error(const std::exception& e)
{
    const QString title = QCoreApplication::translate("CentralWidget", "Tab opening error");
    log::exception(e, title);
    prompts().critical(window(), title, title, QString::fromUtf8(e.what()));
}

// Replacing a tab's content.

void CentralWidget::change_tab_slot(TabWidget* tab_widget, std::shared_ptr<BaseNode> node,
                                    const TabContentKind* tab_content)
{
    try {
        if (!node || !tab_content)
            return;
        // The match can be tab_widget itself, when it already shows this node with this kind; it
        // is then focused and not rebuilt.
        if (TabWidget* open = find_duplicate(*node, *tab_content)) {
            set_current_tab(open);
            return;
        }
        // Taken before the close, as afterwards the old tab is in no area and its position is
        // lost.
        const auto [area, position] = index_by_tab(tab_widget);
        if (!area) {
            log::warning(QCoreApplication::translate("Logging", "A tab that no area holds asked to be replaced"));
            return;
        }
        // Made before the old tab goes, so a content that cannot be built costs nothing.
        const auto [frame, caption, icon] = create_tab_widget(std::move(node), *tab_content);
        // Closing may ask the user, and the area can be destroyed while the question is open.
        QPointer<TabWidgetArea> target(area);
        // When the close is refused or the area is gone, the new frame was never placed and
        // nothing else would remove it before this widget ends, so it is deleted here.
        if (!close_tab(tab_widget) || !target) {
            frame->deleteLater();
            return;
        }
        // Replacing tab 2 of tabs 0 to 2 leaves a count of 2, and min(2, 2) puts the new tab back
        // at the end. If other tabs went too and one is left, it goes to position 1 instead of
        // past the end.
        place_tab(frame, caption, icon, target, std::min(*position, target->count()));
        set_current_tab(frame);
    } catch (const std::exception& e) {
        report_opening_error(e);
    }
}

void CentralWidget::node_clicked(TabWidget* tab_widget, std::shared_ptr<BaseNode> node)
{
    if (!node || node->kind() == NodeKind::PROJECT || node->kind() == NodeKind::WELCOME)
        return;
    // Looked up before node is moved into the call. A node kind without a default content leaves
    // the tab as it is.
    const TabContentKind* kind = default_tabs().get(node->kind());
    if (kind)
        change_tab_slot(tab_widget, std::move(node), kind);
}

// Closing and saving tabs.

QMessageBox::StandardButton CentralWidget::dirty_tab_dialog(TabWidget* tab_widget)
{
    // Brings the tab forward, so the user sees what the question is about.
    set_current_tab(tab_widget);
    const QString name = tab_widget->name();
    const QString title = QCoreApplication::translate("CentralWidget", "Close tab") + QLatin1Char(' ') + name;
    const QString text =
        QCoreApplication::translate("CentralWidget", "Save changes in") + QLatin1Char(' ') + name + QLatin1Char('?');
    const std::optional<QString> icon = tab_widget->icon();
    return prompts().question(window(), title, text,
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save,
                              QMessageBox::NoIcon, icon && !icon->isEmpty() ? *icon : Config::icon_path());
}

// Decides whether the tab can go, without removing it. A clean tab passes with no question;
// answering Save also saves it here. False means that the user cancelled, or that the save failed
// and the tab is still dirty.
bool CentralWidget::may_close(TabWidget* tab_widget)
{
    if (!tab_widget->dirty())
        return true;
    QPointer<TabWidget> guard(tab_widget);
    const QMessageBox::StandardButton answer = dirty_tab_dialog(tab_widget);
    // The tab may have been closed or destroyed while the question was open. The answer then
    // concerns nothing that remains, and tab_widget must not be touched again.
    if (!guard || !tab_area_connections_.contains(tab_widget))
        return true;
    if (answer == QMessageBox::Cancel)
        return false;
    // A save whose edit the project took, though its file did not, loses nothing as the tab goes:
    // the project keeps it, and its close offers to save it elsewhere.
    if (answer == QMessageBox::Save && !tab_widget->save_changes() && guard && tab_widget->dirty())
        return false;
    return true;
}

bool CentralWidget::close_tab(TabWidget* tab_widget)
{
    // A tab that is already gone counts as closed, so the result is false only when may_close
    // refuses.
    if (!tab_widget || !tab_area_connections_.contains(tab_widget))
        return true;
    QPointer<TabWidget> guard(tab_widget);
    if (!may_close(tab_widget))
        return false;
    // The tab can be destroyed while may_close asks. If it was merely removed, remove_tab finds no
    // area for it and does nothing.
    if (guard)
        remove_tab(guard);
    return true;
}

bool CentralWidget::close_every_tab()
{
    // Works in two passes, so that a refusal leaves all tabs open: with three dirty tabs,
    // cancelling at the third keeps the first two, even if they were answered with Save or
    // Discard. What was saved by then stays saved.
    const QList<QPointer<TabWidget>> tabs = tab_area_connections_.snapshot();
    for (const QPointer<TabWidget>& tab : tabs)
        if (tab && tab_area_connections_.contains(tab) && !may_close(tab))
            return false;
    for (const QPointer<TabWidget>& tab : tabs)
        if (tab)
            remove_tab(tab);
    return true;
}

// Takes the tab out without asking about unsaved changes. A second call for the same tab finds no
// area and returns.
void CentralWidget::remove_tab(TabWidget* tab_widget)
{
    TabWidgetArea* area = tab_area_connections_.area(tab_widget);
    if (!area)
        return;
    // QTabWidget::removeTab does not delete the page, so the tab has to be hidden and deleted
    // separately.
    area->removeTab(area->indexOf(tab_widget));
    tab_area_connections_.remove(tab_widget);
    tab_widget->hide();
    // Deletion is deferred because the tab may be the sender of the signal being handled. Until
    // the event loop runs, pointers to it remain valid though it is no longer registered.
    tab_widget->deleteLater();
    // Keeps active_tab_widget_ from naming a removed tab; passing null twice also clears the mark
    // in the tab bars.
    if (active_tab_widget_ == tab_widget)
        set_active_tab_widget(nullptr, nullptr);
}

void CentralWidget::close_tab_slot(TabWidget* tab_widget)
{
    for_tab([&] { close_tab(tab_widget); });
}

void CentralWidget::close_tab_by_area_slot(int tab_widget_area_index, int tab_index)
{
    // The area index is a position in tab_widget_areas_, as given out by
    // update_tab_widget_areas_indices.
    if (tab_widget_area_index < 0 || tab_widget_area_index >= tab_widget_areas_.size())
        return;
    TabWidgetArea* area = tab_widget_areas_[tab_widget_area_index];
    if (auto* tab = qobject_cast<TabWidget*>(area->widget(tab_index)))
        for_tab([&] { close_tab(tab); });
}

// Turns positions into guarded pointers before anything closes, since each close shifts the
// positions after it. The order of indices is kept, and pages that are not tab frames are left
// out.
QList<QPointer<TabWidget>> CentralWidget::pages(const TabWidgetArea& area, const QList<int>& indices)
{
    QList<QPointer<TabWidget>> tabs;
    for (const int i : indices)
        if (auto* tab = qobject_cast<TabWidget*>(area.widget(i)))
            tabs.append(tab);
    return tabs;
}

// Closes in the given order and stops at the first refusal. Unlike close_every_tab, it leaves the
// tabs before that one closed.
void CentralWidget::close_tabs(const QList<QPointer<TabWidget>>& tabs)
{
    for_tab([&] {
        for (const QPointer<TabWidget>& tab : tabs)
            if (tab && !close_tab(tab))
                return;
    });
}

void CentralWidget::close_other_tabs(TabWidgetArea* tab_widget_area, int tab_index)
{
    QList<int> indices;
    for (int i = 0; i < tab_widget_area->count(); ++i)
        if (i != tab_index)
            indices.append(i);
    close_tabs(pages(*tab_widget_area, indices));
}

void CentralWidget::close_all_tabs(TabWidgetArea* tab_widget_area, int)
{
    QList<int> indices;
    for (int i = 0; i < tab_widget_area->count(); ++i)
        indices.append(i);
    close_tabs(pages(*tab_widget_area, indices));
}

void CentralWidget::close_left_tabs(TabWidgetArea* tab_widget_area, int tab_index)
{
    QList<int> indices;
    // Goes from the nearest tab outwards: tab_index 3 gives 2, 1, 0. The bound keeps an index
    // beyond the last tab from asking for positions that do not exist.
    for (int i = std::min(tab_index, tab_widget_area->count()) - 1; i >= 0; --i)
        indices.append(i);
    close_tabs(pages(*tab_widget_area, indices));
}

void CentralWidget::close_right_tabs(TabWidgetArea* tab_widget_area, int tab_index)
{
    QList<int> indices;
    // With four tabs and tab_index 1 this gives 2 and 3. The lower bound keeps a negative index
    // from starting below 0.
    for (int i = std::max(tab_index + 1, 0); i < tab_widget_area->count(); ++i)
        indices.append(i);
    close_tabs(pages(*tab_widget_area, indices));
}

void CentralWidget::tab_dirty_changed(TabWidget* tab)
{
    if (TabWidgetArea* area = tab_area_connections_.area(tab))
        area->setTabText(area->indexOf(tab), tab->name());
}

// An uneditable content is never saved. An editable one is if it is dirty, if its kind of content
// can be saved without changes, or if the tab reports itself held.
bool CentralWidget::save_offered(const TabWidget& tab)
{
    const BaseTabContent& content = *tab.tab_content();
    return content.editable() && (content.dirty() || content.save_without_dirty() || tab.held());
}

void CentralWidget::save_active_tab()
{
    if (active_tab_widget_ && save_offered(*active_tab_widget_))
        active_tab_widget_->save_changes();
}

void CentralWidget::save_all_tabs()
{
    // The register is checked as well as the pointer, because a tab removed during an earlier save
    // stays alive until its deferred deletion.
    for (const QPointer<TabWidget>& tab : tab_area_connections_.snapshot())
        if (tab && tab_area_connections_.contains(tab) && save_offered(*tab))
            tab->save_changes();
}

// Areas and splitters.

void CentralWidget::update_tab_widget_areas_indices()
{
    // Must run after any change to tab_widget_areas_: the close and move slots use these numbers
    // to find an area, and an outdated one would select the wrong area.
    for (int i = 0; i < tab_widget_areas_.size(); ++i)
        tab_widget_areas_[i]->set_index(i);
}

// Places the new area in splitter_parent if given, otherwise next to tab_widget in that one's
// splitter, and in the main splitter if neither is possible. A split along the splitter's own
// direction adds a neighbour; a split across it needs a nested splitter.
void CentralWidget::create_tab_widget_area(Qt::Orientation orientation, TabWidgetArea* tab_widget,
                                           QSplitter* splitter_parent, bool main)
{
    auto* area = new TabWidgetArea(this, main);
    tab_widget_areas_.append(area);
    if (splitter_parent) {
        splitter_parent->addWidget(area);
    } else if (auto* sp = tab_widget ? qobject_cast<QSplitter*>(tab_widget->parentWidget()) : nullptr) {
        const int tab_index = sp->indexOf(tab_widget);
        // The two areas share the old one's room equally; the splitter's own default would leave
        // the empty area no more than its tab row.
        const int extent = orientation == Qt::Horizontal ? tab_widget->width() : tab_widget->height();
        // Read before the insertion, which makes the splitter redistribute its room.
        QList<int> sizes = sp->sizes();
        if (orientation == sp->orientation()) {
            sp->insertWidget(tab_index + 1, area);
            if (extent > 0 && tab_index < sizes.size()) {
                // An area 401 wide becomes 200 and 201, so no pixel is lost to the division. Sizes
                // of 401 and 300 turn into 200, 201 and 300, and the other neighbours keep their
                // room.
                sizes[tab_index] = extent / 2;
                sizes.insert(tab_index + 1, extent - extent / 2);
                sp->setSizes(sizes);
            }
        } else {
            auto* new_sp = new QSplitter(orientation, this);
            new_sp->setChildrenCollapsible(false);
            // Only nested splitters are listed, so tidy_splitters never removes main_splitter_.
            splitters_.append(new_sp);
            // The nested splitter takes the position of tab_widget. Adding tab_widget to it then
            // takes that area out of sp, so sp has as many widgets as before and the saved sizes
            // fit again.
            sp->insertWidget(tab_index, new_sp);
            new_sp->addWidget(tab_widget);
            new_sp->addWidget(area);
            sp->setSizes(sizes);
            if (extent > 0)
                new_sp->setSizes({extent / 2, extent - extent / 2});
        }
    } else {
        // Neither a splitter nor an area in one: the area goes beside the others.
        log::warning(QCoreApplication::translate("Logging",
                                                 "A tab area was made without a place; it goes to the main splitter"));
        main_splitter_->addWidget(area);
    }

    connect(area, &TabWidgetArea::move_tab_signal, this, &CentralWidget::move_tab_by_area_slot);
    connect(area, &TabWidgetArea::close_tab_signal, this, &CentralWidget::close_tab_by_area_slot);
    connect(area, &TabWidgetArea::close_other_tabs_signal, this, &CentralWidget::close_other_tabs);
    connect(area, &TabWidgetArea::close_all_tabs_signal, this, &CentralWidget::close_all_tabs);
    connect(area, &TabWidgetArea::close_left_tabs_signal, this, &CentralWidget::close_left_tabs);
    connect(area, &TabWidgetArea::close_right_tabs_signal, this, &CentralWidget::close_right_tabs);
    connect(area, &TabWidgetArea::split_right_signal, this,
            [this, area] { for_tab([&] { create_tab_widget_area(Qt::Horizontal, area); }); });
    connect(area, &TabWidgetArea::split_bottom_signal, this,
            [this, area] { for_tab([&] { create_tab_widget_area(Qt::Vertical, area); }); });
    connect(area, &TabWidgetArea::focused_changed_signal, this, [this](TabWidgetArea* tab_area, QWidget* page) {
        if (auto* tab = qobject_cast<TabWidget*>(page))
            set_active_tab_widget(tab_area, tab);
    });
    connect(area, &QTabWidget::tabBarClicked, this, [this, area](int index) { tab_bar_clicked(area, index); });
    // The main area gets no close connection, in line with the refusal in close_tab_widget_area.
    if (!main)
        connect(area, &TabWidgetArea::close_signal, this,
                [this, area] { for_tab([&] { close_tab_widget_area(area); }); });
    update_tab_widget_areas_indices();
}

void CentralWidget::close_tab_widget_area(TabWidgetArea* tab_widget_area)
{
    if (!tab_widget_areas_.contains(tab_widget_area) || tab_widget_area == tab_widget_areas_.first())
        return;
    // Closing the tabs can ask the user, and the area may be closed or destroyed meanwhile, so it
    // is checked again afterwards.
    QPointer<TabWidgetArea> guard(tab_widget_area);
    QList<int> indices;
    for (int i = 0; i < tab_widget_area->count(); ++i)
        indices.append(i);
    // The first refusal keeps the area open, though the tabs closed before it stay closed.
    for (const QPointer<TabWidget>& tab : pages(*tab_widget_area, indices))
        if (tab && !close_tab(tab))
            return;
    if (!guard || !tab_widget_areas_.contains(tab_widget_area))
        return;
    // Deferred because the area is the sender of the close signal that leads here.
    tab_widget_area->deleteLater();
    // Must come before tidy_splitters. The area remains a child of its splitter until it is
    // deleted, and leaving this list is what stops it from being counted there.
    tab_widget_areas_.removeOne(tab_widget_area);
    tidy_splitters();
    update_tab_widget_areas_indices();
}

// Removes nested splitters that hold fewer than two areas or splitters. If areas A and B share a
// nested splitter and B closes, A moves up to the splitter's position in the parent and the
// splitter goes.
void CentralWidget::tidy_splitters()
{
    bool deleted = true;
    // Removing one splitter can leave its parent with too few children, so passes repeat until one
    // removes nothing.
    while (deleted) {
        deleted = false;
        // Holds what counts as a real child. A splitter's children also include its handles, as
        // well as widgets that await deletion. It is rebuilt on each pass, so splitters removed in
        // the last one no longer count.
        QSet<const QObject*> combined;
        for (TabWidgetArea* area : tab_widget_areas_)
            combined.insert(area);
        for (QSplitter* splitter : splitters_)
            combined.insert(splitter);
        // Iterates over a copy, since the loop removes entries from splitters_.
        for (QSplitter* splitter : QList<QSplitter*>(splitters_)) {
            QList<QWidget*> valid_children;
            for (QObject* child : splitter->children())
                if (combined.contains(child))
                    valid_children.append(static_cast<QWidget*>(child));
            if (valid_children.size() >= 2)
                continue;
            if (valid_children.size() == 1) {
                auto* parent = qobject_cast<QSplitter*>(splitter->parentWidget());
                if (!parent) {
                    log::error(QCoreApplication::translate(
                        "Logging", "A splitter of the central area lies outside the splitter tree"));
                    continue;
                }
                // Inserting the child in the parent also takes it out of the splitter, so it is
                // not destroyed along with it.
                parent->insertWidget(parent->indexOf(splitter), valid_children.first());
            }
            splitter->hide();
            splitter->deleteLater();
            splitters_.removeOne(splitter);
            deleted = true;
        }
    }
}

// Moving tabs.

void CentralWidget::move_tab_by_area_slot(int from_widget, int from_tab, int to_widget, int to_tab)
{
    // set_active_tab_widget returns at once for the tab that is already active. Clearing it first
    // lets the moved tab be marked again in the bar of its new area.
    set_active_tab_widget(nullptr, nullptr);
    // to_tab names a gap between tabs. For tab 2, gap 2 lies just before it and gap 3 just after
    // it, so neither moves it.
    if (from_widget == to_widget && (from_tab == to_tab || from_tab == to_tab - 1))
        return;
    const auto listed = [this](int i) { return i >= 0 && i < tab_widget_areas_.size(); };
    if (!listed(from_widget) || !listed(to_widget) || to_tab < 0) {
        log::warning(QCoreApplication::translate("Logging", "A tab move names no tab area"));
        return;
    }
    TabWidgetArea* source = tab_widget_areas_[from_widget];
    TabWidgetArea* target = tab_widget_areas_[to_widget];
    auto* frame = qobject_cast<TabWidget*>(source->widget(from_tab));
    if (!frame || !tab_area_connections_.contains(frame)) {
        log::warning(QCoreApplication::translate("Logging", "A tab move names no tab"));
        return;
    }
    // Taking the tab out shifts the later ones left by one: moving tab 1 to gap 4 in the same area
    // inserts it at 3. In another area nothing shifts.
    if (source == target && from_tab < to_tab)
        --to_tab;
    source->removeTab(from_tab);
    target->insertTab(std::min(to_tab, target->count()), frame, tab_icon(frame->icon()), frame->name());
    // The register has to follow the move, or later captions, focus and closing would go to the
    // old area.
    tab_area_connections_.assign(frame, target);
    set_current_tab(frame);
}

// Following the project controller.

void CentralWidget::object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& created_object)
{
    walk_tabs(tab_area_connections_.snapshot(), [&](TabWidget* tab) { tab->object_created(project, created_object); });
}

void CentralWidget::objects_deleted(const std::shared_ptr<BaseProject>& project,
                                    const QList<ChangedObject>& deleted_objects)
{
    walk_tabs(tab_area_connections_.snapshot(), [&](TabWidget* tab) {
        const bool affected = std::any_of(deleted_objects.begin(), deleted_objects.end(),
                                          [&](const ChangedObject& object) { return tab->deletion_affected(object); });
        // Removed without a question about unsaved changes, as the tab's object is gone.
        if (affected)
            remove_tab(tab);
        // Also reaches a tab that was just removed; its deletion is deferred, so the pointer is
        // still valid.
        tab->objects_deleted(project, deleted_objects);
    });
}

void CentralWidget::object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& changed_object)
{
    // Two separate steps, so an error while refreshing the caption and icon is logged and the tab
    // still learns of the change.
    walk_tabs(
        tab_area_connections_.snapshot(),
        [&](TabWidget* tab) {
            TabWidgetArea* area = tab_area_connections_.area(tab);
            const std::shared_ptr<BaseNode>& node = tab->tab_content()->node();
            // The area is null for a tab that an earlier step of this walk removed, and a content
            // may have no node.
            if (area && node && node->object_affected(changed_object)) {
                const int i = area->indexOf(tab);
                area->setTabText(i, tab->name());
                area->setTabIcon(i, tab_icon(tab->icon()));
            }
        },
        [&](TabWidget* tab) { tab->object_changed(project, changed_object); });
}

void CentralWidget::object_event(const std::shared_ptr<BaseProject>& project,
                                 const std::shared_ptr<BaseObject>& db_object, const ObjectEventPtr& event)
{
    walk_tabs(tab_area_connections_.snapshot(), [&](TabWidget* tab) { tab->object_event(project, db_object, event); });
}

void CentralWidget::project_changed()
{
    walk_tabs(tab_area_connections_.snapshot(), [&](TabWidget* tab) {
        if (tab->project_affected())
            remove_tab(tab);
    });
}

// Focus and the active tab.

void CentralWidget::focus_changed(QWidget*, QWidget* new_widget)
{
    // Iterates over a copy, so the list may change while an area reacts to the focus.
    for (TabWidgetArea* area : QList<TabWidgetArea*>(tab_widget_areas_))
        area->focus_changed(new_widget);
}

// Keeps at most one tab bar marked: the bar of tab_area gets the page and other marked bars lose
// theirs. With null for both, no area matches and all marks are cleared.
void CentralWidget::set_active_tab_widget(TabWidgetArea* tab_area, TabWidget* tab_widget)
{
    if (tab_widget == active_tab_widget_)
        return;
    active_tab_widget_ = tab_widget;
    for (TabWidgetArea* area : tab_widget_areas_) {
        DraggableTabBar* bar = area->tab_bar();
        if (area == tab_area) {
            bar->set_active_page(tab_widget);
            bar->update();
        } else if (bar->active_page()) {
            bar->set_active_page(nullptr);
            bar->update();
        }
    }
}

void CentralWidget::tab_bar_clicked(TabWidgetArea* tab_area, int index)
{
    // QTabWidget reports -1 for a click that hits no tab.
    if (index <= -1)
        return;
    // A click on the tab that is already current changes no page, so the focus is given to its
    // content explicitly.
    if (auto* tab = qobject_cast<TabWidget*>(tab_area->widget(index)))
        tab->tab_content()->setFocus();
}

}  // namespace tervalis
