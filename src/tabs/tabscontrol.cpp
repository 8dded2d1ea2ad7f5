/*
 * Opens tabs through the central area and passes measurements and trends to tabs already open. A
 * numbered tab is made in a fixed order: look up the content kind, find a free number among the
 * open tabs, build the node, open it, then ask for its closing if the content reports an error.
 * For additions, the tab's content is cast to the target interface it has to implement, and a wait
 * cursor covers the reading and drawing.
 */
#include "tabs/tabscontrol.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/dynamic.h"
#include "tabs/nodes/frequencydynamic.h"
#include "tabs/nodes/savedset.h"
#include "tabs/registry.h"
#include "utils/error.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "widgets/waitcursor.h"

#include <QCoreApplication>
#include <QSet>

namespace tervalis {

TabsControl& tabs_control()
{
    return SingleInstance<TabsControl>::get();
}

TabHost& TabsControl::central() const
{
    // The QPointer becomes null when the widget is destroyed, so no widget, a destroyed one and
    // one that is no TabHost all end in the same error.
    auto* host = dynamic_cast<TabHost*>(central_widget_.data());
    if (!host)
        throw Error(QCoreApplication::translate("Program", "The tabs control has no central area"));
    return *host;
}

QList<TabWidget*> TabsControl::tabs_of(NodeKind kind) const
{
    QList<TabWidget*> tabs;
    // find, not get: asking for the tabs of a kind without content gives an empty list and logs
    // nothing.
    const TabContentKind* content_kind = default_tabs().find(kind);
    if (!content_kind)
        return tabs;
    for (TabWidget* tab : central().open_tabs())
        if (&tab->tab_content()->content_kind() == content_kind)
            tabs.append(tab);
    return tabs;
}

QList<TabWidget*> TabsControl::dynamic_tabs() const
{
    return tabs_of(NodeKind::DYNAMIC);
}

QList<TabWidget*> TabsControl::comparison_tabs() const
{
    return tabs_of(NodeKind::COMPARISON);
}

TabWidget* TabsControl::open_tab(std::shared_ptr<BaseNode> node, const TabContentKind* tab_content)
{
    return central().open_tab(std::move(node), tab_content);
}

template <typename Node>
TabWidget* TabsControl::open_numbered_tab(NodeKind kind, const std::shared_ptr<BaseProject>& project,
                                          std::optional<int> set_index)
{
    // get logs a missing content kind, since here the user asked for a tab that cannot be made.
    const TabContentKind* content_kind = default_tabs().get(kind);
    if (!content_kind)
        return nullptr;
    // A plot, and a saved set's curves read from the file.
    const WaitCursor wait;
    int number = 0;
    if (!set_index) {
        // The search starts at 1, so a 0 among the taken numbers blocks nothing. With 1, 2 and 4
        // open the new tab becomes 3; once 1 is closed, the next becomes 1 again.
        QSet<int> taken;
        for (TabWidget* tab : tabs_of(kind))
            if (const auto* node = dynamic_cast<const SavedSetNode*>(tab->tab_content()->node().get()))
                taken.insert(node->name_number());
        number = 1;
        while (taken.contains(number))
            ++number;
    }
    TabWidget* tab = open_tab(std::make_shared<Node>(project, number, set_index), content_kind);
    // This is the same signal the tab emits when its content asks to be closed, so both cases
    // reach the same listeners.
    if (tab && tab->tab_content()->close_error())
        emit tab->close_tab_signal(tab);
    return tab;
}

TabWidget* TabsControl::open_dynamic_tab(const std::shared_ptr<BaseProject>& project, std::optional<int> set_index)
{
    return open_numbered_tab<DynamicNode>(NodeKind::DYNAMIC, project, set_index);
}

TabWidget* TabsControl::open_comparison_tab(const std::shared_ptr<BaseProject>& project, std::optional<int> set_index)
{
    return open_numbered_tab<ComparisonNode>(NodeKind::COMPARISON, project, set_index);
}

void TabsControl::add_dynamic_data(TabWidget* tab_widget, const std::shared_ptr<BaseCaptureSpecification>& spec,
                                   int scalar_index)
{
    // A null tab and a tab with other content both give a null target, and the call fails before
    // any data is read.
    auto* target = tab_widget ? dynamic_cast<TrendTarget*>(tab_widget->tab_content()) : nullptr;
    if (!target)
        throw Error(QCoreApplication::translate("Program", "Scalar trends go to trend tabs only"));
    const WaitCursor wait;
    const QStringList keys = project_control().get_data_indices_list(spec);
    // The duplicate check belongs here because add_scalar_trend does not promise one, whereas
    // ComparisonTarget::add_data checks for itself. A specification without measurements adds
    // nothing.
    if (target->shows_scalar_trend(spec, scalar_index) || keys.isEmpty())
        return;
    target->add_scalar_trend(spec, keys, scalar_index);
}

void TabsControl::add_comparison_data(TabWidget* tab_widget, const std::shared_ptr<BaseCaptureSpecification>& spec,
                                      const QString& data_index)
{
    auto* target = tab_widget ? dynamic_cast<ComparisonTarget*>(tab_widget->tab_content()) : nullptr;
    if (!target)
        throw Error(QCoreApplication::translate("Program", "Measurements are compared in comparison tabs only"));
    // A spectrum read from the file and drawn.
    const WaitCursor wait;
    target->add_data(spec, data_index);
}

TabWidget* TabsControl::open_frequency_dynamic_tab(const std::shared_ptr<BaseProject>& project,
                                                   const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                   std::pair<double, double> freq_range)
{
    // Every measurement of the capture specification is read.
    const WaitCursor wait;
    // No number is sought, unlike for comparison and trend tabs: the host's search for an equal
    // node decides whether a tab is reused.
    return open_tab(std::make_shared<FrequencyDynamicNode>(project, spec, freq_range),
                    default_tabs().get(NodeKind::FREQUENCY_DYNAMIC));
}

}  // namespace tervalis
