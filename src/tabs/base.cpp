/*
 * Gives tab contents their default behaviour. Caption and icon are worked out at each call, from
 * the content's own hook first and the node second, so nothing has to be refreshed when the node's
 * name changes. The announcement handlers ignore what they get, except the one for a batch of
 * deletions, which passes it on object by object.
 */
#include "tabs/base.h"

namespace tervalis {

const TabContentKind BaseTabContent::kind{.id = "BaseTabContent", .create = &create_content<BaseTabContent>};

void register_tab_metatypes()
{
    // A local static is initialised once, on the first call, so every constructor can call this
    // function without registering again.
    static const bool registered = [] {
        qRegisterMetaType<std::shared_ptr<BaseNode>>();
        qRegisterMetaType<const TabContentKind*>();
        qRegisterMetaType<std::shared_ptr<BaseCaptureSpecification>>();
        qRegisterMetaType<std::shared_ptr<BaseProject>>();
        qRegisterMetaType<std::shared_ptr<BaseObject>>();
        qRegisterMetaType<ChangedObject>();
        qRegisterMetaType<ObjectEventPtr>();
        return true;
    }();
    (void)registered;
}

BaseTabContent::BaseTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent)
{
}

// The parameter hides the static member of the same name. Only a reference to it is kept, so the
// kind has to outlive the content, as a static constant does.
BaseTabContent::BaseTabContent(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent)
    : QWidget(parent), kind_(kind), node_(std::move(node))
{
    register_tab_metatypes();
    setFocusPolicy(Qt::StrongFocus);
}

QString BaseTabContent::name() const
{
    return dirty_ ? caption() + QLatin1Char('*') : caption();
}

QString BaseTabContent::caption() const
{
    // Only nullopt falls through to the node; an own caption that is empty is still used.
    if (std::optional<QString> own = tab_content_name())
        return *own;
    return node_ ? node_->name().value_or(QString()) : QString();
}

std::optional<QString> BaseTabContent::icon() const
{
    if (std::optional<QString> own = tab_content_icon())
        return own;
    return node_ ? node_->icon() : std::nullopt;
}

void BaseTabContent::set_dirty(bool dirty)
{
    if (dirty_ == dirty)
        return;
    // Set before the signal, so that a slot which reads name() already gets the new caption.
    dirty_ = dirty;
    emit dirty_changed_signal();
}

bool BaseTabContent::save_changes()
{
    return true;
}

bool BaseTabContent::toolbar_visible() const
{
    return true;
}

bool BaseTabContent::deletion_affected(const ChangedObject&) const
{
    return false;
}

void BaseTabContent::object_created(const std::shared_ptr<BaseProject>&, const ChangedObject&) {}
void BaseTabContent::object_changed(const std::shared_ptr<BaseProject>&, const ChangedObject&) {}
void BaseTabContent::object_deleted(const std::shared_ptr<BaseProject>&, const ChangedObject&) {}

void BaseTabContent::objects_deleted(const std::shared_ptr<BaseProject>& project,
                                     const QList<ChangedObject>& db_objects)
{
    for (const ChangedObject& object : db_objects)
        object_deleted(project, object);
}
void BaseTabContent::object_event(const std::shared_ptr<BaseProject>&, const std::shared_ptr<BaseObject>&,
                                  const ObjectEventPtr&)
{
}

std::optional<QString> BaseTabContent::tab_content_name() const
{
    return std::nullopt;
}

std::optional<QString> BaseTabContent::tab_content_icon() const
{
    return std::nullopt;
}

}  // namespace tervalis
