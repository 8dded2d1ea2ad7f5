#pragma once

// The common part of the nodes that stand for one object of the project tree: the node holds the
// object, its caption is the object's current name, and it equals and is affected by that very
// object only.

#include "api/database/base/base.h"
#include "tabs/nodes/base.h"

#include <memory>

namespace tervalis {

// The caption of a project: its file's name with the extension, without the folder.
QString structure_caption(const BaseProject& project);
template <typename Object>
QString structure_caption(const Object& object)
{
    return object.name();
}

template <typename Object>
class StructureNode : public BaseNode {
public:
    std::optional<QString> name() const override { return structure_caption(*object_); }
    bool object_affected(const ChangedObject& node_object) const override
    {
        return is_announced_object(node_object, object_address(object_.get()));
    }

protected:
    explicit StructureNode(std::shared_ptr<Object> object) : object_(std::move(object)) {}

    CompareValue comparison_value() const override { return object_address(object_.get()); }
    const std::shared_ptr<Object>& held() const { return object_; }

private:
    const std::shared_ptr<Object> object_;
};

}  // namespace tervalis
