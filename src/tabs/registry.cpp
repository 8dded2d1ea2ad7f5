/*
 * Keeps one content kind per node kind as the default way to show that node. The program's list at
 * the end becomes a table whose constructor rejects bad entries, and lookups go to whichever table
 * is installed as the shared instance. The two lookups differ only when a kind has no entry.
 */
#include "tabs/registry.h"

#include "tabs/comparison/comparison.h"
#include "tabs/database/data/data.h"
#include "tabs/database/database.h"
#include "tabs/database/diagram.h"
#include "tabs/database/point.h"
#include "tabs/database/route.h"
#include "tabs/database/spec/speceditor.h"
#include "tabs/database/unit.h"
#include "tabs/dynamic/dynamic.h"
#include "tabs/frequencydynamic/frequencydynamic.h"
#include "utils/error.h"
#include "utils/instance.h"
#include "utils/log.h"

#include <QCoreApplication>

namespace tervalis {

DefaultTabs::DefaultTabs(std::initializer_list<Entry> entries)
{
    // The null check runs first, so a null entry throws before it reaches the table. emplace keeps
    // an existing key and returns false, so a second UNIT entry throws instead of replacing the
    // first.
    for (const Entry& entry : entries)
        if (!entry.second || !table_.emplace(entry).second)
            throw Error(
                QCoreApplication::translate("Program", "The default tab content of %1 is missing or given twice")
                    .arg(node_kind_name(entry.first)));
}

const TabContentKind* DefaultTabs::find(NodeKind kind) const
{
    const auto found = table_.find(kind);
    return found == table_.end() ? nullptr : found->second;
}

const TabContentKind* DefaultTabs::get(NodeKind kind) const
{
    const TabContentKind* content = find(kind);
    // The log entry does not stop the caller, who still receives nullptr and has to handle it.
    if (!content)
        log::warning(QCoreApplication::translate("Logging", "No tab content shows %1 yet").arg(node_kind_name(kind)));
    return content;
}

const DefaultTabs& default_tabs()
{
    return SingleInstance<DefaultTabs>::get();
}

// One line per content kind: {NodeKind::UNIT, &UnitTabContent::kind},
std::unique_ptr<DefaultTabs> make_default_tabs()
{
    // The table stores addresses, not copies. TabsControl::tabs_of compares them with the content
    // kind of each open tab, so an entry must point at the very object the content reports.
    return std::make_unique<DefaultTabs>(std::initializer_list<DefaultTabs::Entry>{
        {NodeKind::DATABASE, &DatabaseTabContent::kind},
        {NodeKind::UNIT, &UnitTabContent::kind},
        {NodeKind::POINT, &PointTabContent::kind},
        {NodeKind::DIAGRAM, &DiagramTabContent::kind},
        {NodeKind::ROUTE, &RouteTabContent::kind},
        {NodeKind::SPEC, &SpecTabContent::kind},
        {NodeKind::DATA, &DataTabContent::kind},
        {NodeKind::FREQUENCY_DYNAMIC, &FrequencyDynamicTabContent::kind},
        {NodeKind::COMPARISON, &ComparisonTabContent::kind},
        {NodeKind::DYNAMIC, &DynamicTabContent::kind},
    });
}

}  // namespace tervalis
