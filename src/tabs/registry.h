#pragma once

// The default tab content of each node kind: what a path-bar click shows a node with, and the
// content kind that code which does not build a content takes by node kind. The program's table
// is made by make_default_tabs() (registry.cpp, one line per content kind) and installed at
// start-up; tests install tables of their own.

#include "tabs/base.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace tervalis {

class DefaultTabs {
public:
    using Entry = std::pair<NodeKind, const TabContentKind*>;

    // A node kind listed twice throws Error.
    DefaultTabs(std::initializer_list<Entry> entries = {});

    // The content kind of exactly `kind`; nullptr when there is none.
    const TabContentKind* find(NodeKind kind) const;
    const TabContentKind* find(const BaseNode& node) const { return find(node.kind()); }
    // The same, for a request that needs a content kind: a missing one is logged (not built yet).
    const TabContentKind* get(NodeKind kind) const;

private:
    std::map<NodeKind, const TabContentKind*> table_;
};

// The installed table.
const DefaultTabs& default_tabs();

// The program's table.
std::unique_ptr<DefaultTabs> make_default_tabs();

}  // namespace tervalis
