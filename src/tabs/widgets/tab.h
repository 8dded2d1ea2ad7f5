#pragma once

// The frame every tab of the central area wears: the tool bar (path bar, Save) on top and the
// content below. It forwards the central area's questions and the controller's announcements to
// the content, and re-emits every request of the content and every path-bar click with itself
// first, so one set of slots serves all tabs.

#include "tabs/base.h"

#include <QWidget>

#include <memory>

namespace tervalis {

class TabToolBar;

class TabWidget : public QWidget {
    Q_OBJECT

public:
    // Builds the tool bar from the kind's flags, then the content on `node`; an error of the
    // content's construction passes on and no frame is made.
    TabWidget(std::shared_ptr<BaseNode> node, const TabContentKind& tab_content_kind, QWidget* parent = nullptr);

    TabToolBar* toolbar() const { return toolbar_; }
    BaseTabContent* tab_content() const { return tab_content_; }

    // The content's name; "*" also while the project holds the tab's last save but its file does
    // not (held).
    QString name() const;
    std::optional<QString> icon() const;
    // Whether the content holds edits the project does not.
    bool dirty() const;
    // Whether the project holds the content's last save but its file does not: that save failed.
    bool held() const { return held_; }
    // The content's save, with the project's saves held to one at its end (ProjectControl::
    // in_one_save), so that a failing save leaves the whole edit in the project (held); a held
    // tab's save tries the project's save again. An error is logged and shown ("Saving error": why,
    // in words, with the tab's name and failure_details in the details) and answers false, so a
    // close that waited for the save keeps a tab that is still dirty.
    bool save_changes();
    // The project's file holds what the project holds again: the mark of a held save goes.
    void file_caught_up();
    bool deletion_affected(const ChangedObject& deleted_object) const;
    bool project_affected() const;

    void object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object);
    // The path bar first, then the content.
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object);
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object);
    void objects_deleted(const std::shared_ptr<BaseProject>& project, const QList<ChangedObject>& db_objects);
    void object_event(const std::shared_ptr<BaseProject>& project, const std::shared_ptr<BaseObject>& db_object,
                      const ObjectEventPtr& event);
    // Every path button reads its node again.
    void update_path();

signals:
    void previous_tab_signal(tervalis::TabWidget* frame);
    void open_tab_signal(tervalis::TabWidget* frame, std::shared_ptr<tervalis::BaseNode> node,
                         const tervalis::TabContentKind* kind);
    void change_tab_signal(tervalis::TabWidget* frame, std::shared_ptr<tervalis::BaseNode> node,
                           const tervalis::TabContentKind* kind);
    void close_tab_signal(tervalis::TabWidget* frame);
    void dirty_changed_signal(tervalis::TabWidget* frame);
    void node_clicked_signal(tervalis::TabWidget* frame, std::shared_ptr<tervalis::BaseNode> node);
    void open_data_signal(tervalis::TabWidget* frame, std::shared_ptr<tervalis::BaseCaptureSpecification> data_parent,
                          QString data_key);

private slots:
    void previous_tab();
    void open_tab(const std::shared_ptr<tervalis::BaseNode>& node, const tervalis::TabContentKind* kind);
    void change_tab(const std::shared_ptr<tervalis::BaseNode>& node, const tervalis::TabContentKind* kind);
    void close_tab();
    // Also sets the Save button from the content's flag, for an editable content.
    void dirty_changed();
    void node_clicked(const std::shared_ptr<tervalis::BaseNode>& node);
    void open_data(const std::shared_ptr<tervalis::BaseCaptureSpecification>& data_parent, const QString& data_key);

private:
    void set_held(bool held);

    TabToolBar* toolbar_;
    BaseTabContent* tab_content_;
    bool held_ = false;
};

}  // namespace tervalis

Q_DECLARE_METATYPE(tervalis::TabWidget*)
