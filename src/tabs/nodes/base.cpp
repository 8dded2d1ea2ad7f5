/*
 * Supplies the log names of node kinds and the default answers nodes fall back on: no object
 * affects them, and two are the same subject when their compare values are equal.
 * is_announced_object is the shared identity test for announced project objects.
 */
#include "tabs/nodes/base.h"

#include "api/database/base/object.h"

namespace tervalis {

QString node_kind_name(NodeKind kind)
{
    switch (kind) {
    case NodeKind::BASE:
        return QStringLiteral("BaseNode");
    case NodeKind::WELCOME:
        return QStringLiteral("WelcomeNode");
    case NodeKind::PROJECT:
        return QStringLiteral("ProjectNode");
    case NodeKind::DATABASE:
        return QStringLiteral("DatabaseNode");
    case NodeKind::UNIT:
        return QStringLiteral("UnitNode");
    case NodeKind::POINT:
        return QStringLiteral("PointNode");
    case NodeKind::SPEC:
        return QStringLiteral("SpecNode");
    case NodeKind::DIAGRAM:
        return QStringLiteral("DiagramNode");
    case NodeKind::ROUTE:
        return QStringLiteral("RouteNode");
    case NodeKind::DATA:
        return QStringLiteral("DataNode");
    case NodeKind::FREQUENCY_DYNAMIC:
        return QStringLiteral("FrequencyDynamicNode");
    case NodeKind::COMPARISON:
        return QStringLiteral("ComparisonNode");
    case NodeKind::DYNAMIC:
        return QStringLiteral("DynamicNode");
    }
    // Reached only by a value outside the enumerators; 42, for instance, gives "NodeKind(42)".
    return QStringLiteral("NodeKind(%1)").arg(static_cast<int>(kind));
}

bool BaseNode::object_affected(const ChangedObject&) const
{
    return false;
}

bool BaseNode::compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const
{
    // Variants holding different alternatives are unequal, but two std::monostate values are
    // equal, so nodes without a compare value match each other.
    return first_node.compare_value() == second_node.compare_value();
}

bool is_announced_object(const ChangedObject& node_object, const void* object)
{
    const auto* announced = std::get_if<std::shared_ptr<BaseObject>>(&node_object);
    // The null test on object matters: an announced null pointer also yields a null address and
    // would otherwise match.
    return object && announced && object_address(announced->get()) == object;
}

}  // namespace tervalis
