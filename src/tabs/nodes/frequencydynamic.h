#pragma once

#include "tabs/nodes/base.h"

#include <utility>

namespace tervalis {

class BaseProject;
class BaseCaptureSpecification;

// The measurements of one capture specification within one frequency band, over time.
class FrequencyDynamicNode final : public BaseNode {
public:
    // `freq_range`: lower bound first, upper bound second.
    FrequencyDynamicNode(std::shared_ptr<BaseProject> project, std::shared_ptr<BaseCaptureSpecification> spec,
                         std::pair<double, double> freq_range);

    const std::shared_ptr<BaseProject>& project() const { return project_; }
    const std::shared_ptr<BaseCaptureSpecification>& spec() const { return spec_; }
    const std::pair<double, double>& freq_range() const { return freq_range_; }

    NodeKind kind() const override { return NodeKind::FREQUENCY_DYNAMIC; }
    // "Dynamic " and the capture specification's name; the band is not shown.
    std::optional<QString> name() const override;
    // The node's own capture specification (the project is never announced as changed).
    bool object_affected(const ChangedObject& node_object) const override;
    // The same project and capture specification objects and exactly equal bands, in order.
    bool compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:monitoring.svg"); }

private:
    const std::shared_ptr<BaseProject> project_;
    const std::shared_ptr<BaseCaptureSpecification> spec_;
    const std::pair<double, double> freq_range_;
};

}  // namespace tervalis
