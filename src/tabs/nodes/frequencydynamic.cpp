/*
 * Describes a trend of one frequency band by a project, a capture specification and the band.
 * Caption and change matching rest on the specification alone, so two bands of one specification
 * read the same but compare as different nodes.
 */
#include "tabs/nodes/frequencydynamic.h"

#include "api/database/base/base.h"

#include <QCoreApplication>

namespace tervalis {

FrequencyDynamicNode::FrequencyDynamicNode(std::shared_ptr<BaseProject> project,
                                           std::shared_ptr<BaseCaptureSpecification> spec,
                                           std::pair<double, double> freq_range)
    : project_(std::move(project)), spec_(std::move(spec)), freq_range_(freq_range)
{
}

std::optional<QString> FrequencyDynamicNode::name() const
{
    // The specification must not be null: its name is read anew on each call.
    return QCoreApplication::translate("FrequencyDynamicNode", "Dynamic ") + spec_->name();
}

bool FrequencyDynamicNode::object_affected(const ChangedObject& node_object) const
{
    return is_announced_object(node_object, object_address(spec_.get()));
}

bool FrequencyDynamicNode::compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const
{
    if (first_node.kind() != NodeKind::FREQUENCY_DYNAMIC || second_node.kind() != NodeKind::FREQUENCY_DYNAMIC)
        return false;
    // The casts rely on the kind checks above.
    const auto& first = static_cast<const FrequencyDynamicNode&>(first_node);
    const auto& second = static_cast<const FrequencyDynamicNode&>(second_node);
    // No tolerance is applied: 10 to 20 and 10 to 20.001 are two bands.
    return first.project_ == second.project_ && first.spec_ == second.spec_ &&
           first.freq_range_.first == second.freq_range_.first &&
           first.freq_range_.second == second.freq_range_.second;
}

}  // namespace tervalis
