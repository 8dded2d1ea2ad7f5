#pragma once

// What a Database dock reaches in a test: prompts that answer from a script, the single instances
// it uses, and the dock itself; and its context menu's Paste. Header-only: GUI tests include it
// and link tervalis_gui.

#include "controls/clipboard.h"
#include "controls/selection.h"
#include "docks/database.h"
#include "support/scriptedprompts.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "utils/instance.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace tervalis::testing {

struct DatabaseDockInstances {
    ScopedPrompts prompts;
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    ScopedInstance<ClipboardControl> clipboard{std::make_unique<ClipboardControl>()};
    ScopedInstance<DefaultTabs> registry{std::make_unique<DefaultTabs>()};
    ScopedInstance<TabsControl> tabs{std::make_unique<TabsControl>()};
    DatabaseDock dock;
};

// The menu's Paste; null where it has none.
inline QAction* paste_entry(const QMenu& menu)
{
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Paste"))
            return action;
    return nullptr;
}

}  // namespace tervalis::testing
