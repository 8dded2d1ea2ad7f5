#pragma once

// Navigation nodes: what a tab shows. A node gives the tab its caption and icon, its parent for
// the path bar, the test by which two requests name the same subject, and whether an object the
// project controller announced as changed is its own. Nodes are shared (std::shared_ptr) by the
// tab content, its frame and the path-bar buttons; they never change once made, except the set
// index of a comparison or trend node.

#include "controls/records.h"

#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace tervalis {

// The exact kind of a node; the registry of default tab contents is keyed by it.
enum class NodeKind {
    BASE,
    WELCOME,
    PROJECT,
    DATABASE,
    UNIT,
    POINT,
    SPEC,
    DIAGRAM,
    ROUTE,
    DATA,
    FREQUENCY_DYNAMIC,
    COMPARISON,
    DYNAMIC,
};

// The class name of a node kind, for the log.
QString node_kind_name(NodeKind kind);

// What the base equality test compares: nothing, a project object (by its address, so it equals
// only itself) or a text.
using CompareValue = std::variant<std::monostate, const void*, QString>;

class BaseNode {
public:
    BaseNode() = default;
    virtual ~BaseNode() = default;
    BaseNode(const BaseNode&) = delete;
    BaseNode& operator=(const BaseNode&) = delete;

    virtual NodeKind kind() const { return NodeKind::BASE; }

    // The navigation parent, made anew at each call; nullptr at the top of a chain.
    virtual std::shared_ptr<BaseNode> parent() const { return nullptr; }
    // Caption and icon reference ("icon:name.svg"); nullopt when the kind has none.
    virtual std::optional<QString> name() const { return universal_name(); }
    virtual std::optional<QString> icon() const { return universal_icon(); }
    virtual CompareValue compare_value() const { return comparison_value(); }
    // Whether an object announced as changed is the node's own.
    virtual bool object_affected(const ChangedObject& node_object) const;

    // Whether the two nodes name the same subject. Asked through the requested node, whose kind
    // chooses the test, with the open tab's node first and the requested node second. The base
    // test compares the two compare_value()s.
    virtual bool compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const;

protected:
    // Fixed answers of a kind; none in the base.
    virtual std::optional<QString> universal_name() const { return std::nullopt; }
    virtual std::optional<QString> universal_icon() const { return std::nullopt; }
    virtual CompareValue comparison_value() const { return std::monostate{}; }
};

// The address of the most derived object, so that one object always gives one address.
template <typename T>
const void* object_address(const T* object)
{
    return object ? dynamic_cast<const void*>(object) : nullptr;
}

// Whether the announced object is the project object `object` (identity).
bool is_announced_object(const ChangedObject& node_object, const void* object);

}  // namespace tervalis

Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseNode>)
