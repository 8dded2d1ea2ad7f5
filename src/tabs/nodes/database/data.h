#pragma once

#include "tabs/nodes/base.h"

namespace tervalis {

class BaseProject;
class BaseCaptureSpecification;

// One stored measurement: the project, the capture specification that owns it and its data key.
class DataNode final : public BaseNode {
public:
    DataNode(std::shared_ptr<BaseProject> project, std::shared_ptr<BaseCaptureSpecification> spec,
             QString data_index);

    const std::shared_ptr<BaseProject>& project() const { return project_; }
    const std::shared_ptr<BaseCaptureSpecification>& spec() const { return spec_; }
    const QString& data_index() const { return data_index_; }

    NodeKind kind() const override { return NodeKind::DATA; }
    // A new SpecNode on the capture specification.
    std::shared_ptr<BaseNode> parent() const override;
    // "<capture specification>: dd.MM.yy HH:mm:ss" from the stored time, read at every call. A
    // time that cannot be read is logged and gives "<capture specification>: <data key>".
    std::optional<QString> name() const override;
    // The same capture specification object and equal data keys; the projects do not count.
    bool compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const override;

protected:
    std::optional<QString> universal_icon() const override { return QStringLiteral("icon:monitoring.svg"); }

private:
    // The stored time as "dd.MM.yy HH:mm:ss"; nullopt (logged) when it cannot be read.
    std::optional<QString> stored_time() const;

    const std::shared_ptr<BaseProject> project_;
    const std::shared_ptr<BaseCaptureSpecification> spec_;
    const QString data_index_;
};

}  // namespace tervalis
