#pragma once

// The base of every tab content, and the content kinds.
//
// A content kind is a value: one constant TabContentKind per content class, with its flags and a
// factory. Requests for tabs carry a pointer to it; the exact-kind test is the identity of that
// pointer (a content of a kind derived from the requested one does not match).
//
//   class UnitTabContent : public BaseTabContent {
//   public:
//       static const TabContentKind kind;
//       UnitTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr)
//           : BaseTabContent(kind, std::move(node), parent) {}
//   };
//   const TabContentKind UnitTabContent::kind{.id = "UnitTabContent", .project_affected = true,
//       .duplicate_allowed = false, .editable = true, .create = &create_content<UnitTabContent>};
//
// A content never calls the central area: it emits its requests, which its tab frame re-emits
// with itself first.

#include "controls/records.h"
#include "controls/selection.h"
#include "tabs/nodes/base.h"
#include "widgets/icons.h"

#include <QIcon>
#include <QMetaType>
#include <QWidget>

#include <memory>
#include <optional>

namespace tervalis {

class BaseTabContent;

struct TabContentKind {
    // The class name, for the log.
    const char* id = "";
    // Tabs of the kind show the open project: a project change removes them unasked.
    bool project_affected = false;
    // Every request opens a new tab; otherwise an open tab of exactly this kind with an equal node
    // is made current.
    bool duplicate_allowed = true;
    // The frame offers Save, enabled while the content is dirty.
    bool editable = false;
    // Save starts enabled.
    bool save_without_dirty = false;
    // A new content on `node` under `parent` (the tab frame).
    BaseTabContent* (*create)(std::shared_ptr<BaseNode> node, QWidget* parent) = nullptr;
};

template <typename Content>
BaseTabContent* create_content(std::shared_ptr<BaseNode> node, QWidget* parent)
{
    return new Content(std::move(node), parent);
}

class BaseTabContent : public QWidget {
    Q_OBJECT

public:
    // The bare base kind: an empty widget captioned by its node.
    static const TabContentKind kind;

    explicit BaseTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    // The kind the content was built as.
    const TabContentKind& content_kind() const { return kind_; }
    bool project_affected() const { return kind_.project_affected; }
    bool duplicate_allowed() const { return kind_.duplicate_allowed; }
    bool editable() const { return kind_.editable; }
    bool save_without_dirty() const { return kind_.save_without_dirty; }

    // What the tab shows; the same node for the content's whole life.
    const std::shared_ptr<BaseNode>& node() const { return node_; }
    // Set during construction when the content cannot show what its node names; the opener
    // closes the tab at once.
    bool close_error() const { return close_error_; }

    // The content's own caption, else the node's; "*" appended while dirty. Read at every call.
    QString name() const;
    // The same without the "*".
    QString caption() const;
    // The content's own icon reference, else the node's.
    std::optional<QString> icon() const;

    bool dirty() const { return dirty_; }
    // Emits dirty_changed_signal when the flag changes, only then.
    void set_dirty(bool dirty);

    // True when the edits are saved or there is nothing to save; the base saves nothing.
    virtual bool save_changes();
    virtual bool toolbar_visible() const;
    // Whether the deleted object takes away what the content shows.
    virtual bool deletion_affected(const ChangedObject& deleted_object) const;

public slots:
    // The project controller's announcements, passed on by the central area through the frame.
    virtual void object_created(const std::shared_ptr<tervalis::BaseProject>& project,
                                const tervalis::ChangedObject& db_object);
    virtual void object_changed(const std::shared_ptr<tervalis::BaseProject>& project,
                                const tervalis::ChangedObject& db_object);
    virtual void object_deleted(const std::shared_ptr<tervalis::BaseProject>& project,
                                const tervalis::ChangedObject& db_object);
    // The objects one deletion took, in order (ProjectControl::objects_deleted_signal): the central
    // area hands them here, in place of object_deleted one by one, which is what this does unless
    // a content lets go of them all at once.
    virtual void objects_deleted(const std::shared_ptr<tervalis::BaseProject>& project,
                                 const QList<tervalis::ChangedObject>& db_objects);
    virtual void object_event(const std::shared_ptr<tervalis::BaseProject>& project,
                              const std::shared_ptr<tervalis::BaseObject>& db_object,
                              const tervalis::ObjectEventPtr& event);

signals:
    // Open a tab showing `node` with a content of `kind`.
    void open_tab_signal(std::shared_ptr<tervalis::BaseNode> node, const tervalis::TabContentKind* kind);
    // Show `node` with `kind` in place of this tab.
    void change_tab_signal(std::shared_ptr<tervalis::BaseNode> node, const tervalis::TabContentKind* kind);
    void close_tab_signal();
    // Open the data tab of the measurement `data_key` of `data_parent`.
    void open_data_signal(std::shared_ptr<tervalis::BaseCaptureSpecification> data_parent, QString data_key);
    void dirty_changed_signal();
    void previous_tab_signal();

protected:
    BaseTabContent(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent);

    // A caption or icon of the content's own in place of the node's; nullopt keeps the node's.
    // Free of side effects: asked at every name() and icon().
    virtual std::optional<QString> tab_content_name() const;
    virtual std::optional<QString> tab_content_icon() const;

    void set_close_error(bool close_error) { close_error_ = close_error; }

private:
    const TabContentKind& kind_;
    const std::shared_ptr<BaseNode> node_;
    bool dirty_ = false;
    bool close_error_ = false;
};

// Registers the metatypes the tab signals carry.
void register_tab_metatypes();

}  // namespace tervalis

Q_DECLARE_METATYPE(const tervalis::TabContentKind*)
