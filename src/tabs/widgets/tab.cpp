/*
 * Joins a tool bar and one content into a tab. Requests from either go out again with this tab as
 * first argument, and project notifications are passed in to the content. Saving adds state of its
 * own: held_ records that the content's save finished but the project's save after it failed. That
 * mark affects the name, the save button and what the next save does.
 */
#include "tabs/widgets/tab.h"

#include "api/database/base/project.h"
#include "controls/project.h"
#include "tabs/widgets/path.h"
#include "tabs/widgets/toolbar.h"
#include "utils/error.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QVBoxLayout>

#include <utility>

namespace tervalis {

TabWidget::TabWidget(std::shared_ptr<BaseNode> node, const TabContentKind& tab_content_kind, QWidget* parent)
    : QWidget(parent)
{
    register_tab_metatypes();
    setObjectName(QStringLiteral("tabFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Checked before anything is built, so the error can name the kind.
    if (!tab_content_kind.create)
        throw Error(QCoreApplication::translate("Program", "The tab content kind %1 makes no content")
                        .arg(QLatin1String(tab_content_kind.id)));
    toolbar_ = new TabToolBar(tab_content_kind.editable, tab_content_kind.save_without_dirty, this);
    // The node is moved into the content; from here on it is reached through tab_content_.
    tab_content_ = tab_content_kind.create(std::move(node), this);
    tab_content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->setMenuBar(toolbar_);
    layout->addWidget(tab_content_);
    toolbar_->set_tab(tab_content_);

    // The content is already constructed here, so a signal emitted in its constructor is not
    // relayed. A content that fails to load therefore leaves close_error to be read afterwards, as
    // TabsControl does.
    connect(tab_content_, &BaseTabContent::open_tab_signal, this, &TabWidget::open_tab);
    connect(tab_content_, &BaseTabContent::change_tab_signal, this, &TabWidget::change_tab);
    connect(tab_content_, &BaseTabContent::close_tab_signal, this, &TabWidget::close_tab);
    connect(tab_content_, &BaseTabContent::previous_tab_signal, this, &TabWidget::previous_tab);
    connect(tab_content_, &BaseTabContent::dirty_changed_signal, this, &TabWidget::dirty_changed);
    connect(tab_content_, &BaseTabContent::open_data_signal, this, &TabWidget::open_data);
    connect(toolbar_, &TabToolBar::node_clicked_signal, this, &TabWidget::node_clicked);
    connect(toolbar_, &TabToolBar::save_clicked_signal, this, &TabWidget::save_changes);

    if (!tab_content_->toolbar_visible())
        toolbar_->hide();
}

QString TabWidget::name() const
{
    const QString name = tab_content_->name();
    // The star is added here only for a held tab whose content is not dirty; the name of a dirty
    // content is passed on unchanged.
    return held_ && !tab_content_->dirty() ? name + QLatin1Char('*') : name;
}

std::optional<QString> TabWidget::icon() const
{
    return tab_content_->icon();
}

bool TabWidget::dirty() const
{
    // Covers the content only: a held tab with an unchanged content answers false, although its
    // name has a star and its save button is enabled.
    return tab_content_->dirty();
}

bool TabWidget::save_changes()
{
    // Whether the content's own save ran to its end: an error after it is the project's save.
    bool ran = false;
    // Without a project control there is no project save to join, so the content's result is
    // returned directly; its exceptions still end in the warning below.
    try {
        if (!SingleInstance<ProjectControl>::exists())
            return tab_content_->save_changes();
        bool saved = false;
        ProjectControl& control = project_control();
        // `ran` is set right after the content's save, so the catch block can tell which half
        // failed. Say the content saves and the project's save then throws: held_ becomes true. On
        // the next attempt the lambda also calls control.save_changes(), so the project is saved
        // even if the content has nothing new to store.
        control.in_one_save([&] {
            saved = tab_content_->save_changes();
            ran = true;
            if (held_)
                control.save_changes();
        });
        // Reached only when nothing threw. If the tab was held, the project has just been saved,
        // so the mark goes even when the content itself returned false.
        set_held(false);
        return saved;
    } catch (const std::exception& e) {
        // An exception from the content's own save leaves held_ as it was. The mark is set before
        // the warning, so the name and button are already up to date when it appears.
        if (ran)
            set_held(true);
        const QString title = QCoreApplication::translate("TabWidget", "Saving error");
        log::exception(e, title);
        // What failed to save, and where to.
        QString about = QCoreApplication::translate("TabWidget", "Tab: %1").arg(tab_content_->caption());
        // The project control can exist with no project open, so both are checked before the file
        // path is read.
        if (SingleInstance<ProjectControl>::exists() && project_control().project())
            about += QLatin1Char('\n') + QCoreApplication::translate("TabWidget", "Project file: %1")
                                            .arg(QDir::toNativeSeparators(project_control().project()->file_path()));
        const QString details = failure_details(e);
        prompts().warning(this, title, failure_text(e),
                          details.isEmpty() ? about : about + QStringLiteral("\n\n") + details);
    }
    return false;
}

bool TabWidget::deletion_affected(const ChangedObject& deleted_object) const
{
    return tab_content_->deletion_affected(deleted_object);
}

bool TabWidget::project_affected() const
{
    return tab_content_->project_affected();
}

void TabWidget::object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object)
{
    tab_content_->object_created(project, db_object);
}

void TabWidget::object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object)
{
    // Only changes refresh the path bar; creations and deletions go to the content alone.
    toolbar_->path_widget()->object_changed(db_object);
    tab_content_->object_changed(project, db_object);
}

void TabWidget::object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object)
{
    tab_content_->object_deleted(project, db_object);
}

void TabWidget::objects_deleted(const std::shared_ptr<BaseProject>& project, const QList<ChangedObject>& db_objects)
{
    tab_content_->objects_deleted(project, db_objects);
}

void TabWidget::object_event(const std::shared_ptr<BaseProject>& project, const std::shared_ptr<BaseObject>& db_object,
                             const ObjectEventPtr& event)
{
    tab_content_->object_event(project, db_object, event);
}

void TabWidget::update_path()
{
    toolbar_->path_widget()->update_path();
}

void TabWidget::previous_tab()
{
    emit previous_tab_signal(this);
}

void TabWidget::open_tab(const std::shared_ptr<BaseNode>& node, const TabContentKind* kind)
{
    emit open_tab_signal(this, node, kind);
}

void TabWidget::change_tab(const std::shared_ptr<BaseNode>& node, const TabContentKind* kind)
{
    emit change_tab_signal(this, node, kind);
}

void TabWidget::close_tab()
{
    emit close_tab_signal(this);
}

void TabWidget::file_caught_up()
{
    // Drops the mark without saving anything through this tab.
    set_held(false);
}

void TabWidget::set_held(bool held)
{
    // Listeners hear only of a real change, so clearing an unset mark after an ordinary save emits
    // nothing. dirty_changed() is called because held_ counts towards the save button as well.
    if (std::exchange(held_, held) != held)
        dirty_changed();
}

void TabWidget::dirty_changed()
{
    emit dirty_changed_signal(this);
    // The tool bar may have no save button. Counting held_ keeps the button enabled while the
    // content is clean, since otherwise a failed project save could not be repeated from here.
    if (tab_content_->editable() && toolbar_->save_button())
        toolbar_->save_button()->setEnabled(tab_content_->dirty() || held_);
}

void TabWidget::node_clicked(const std::shared_ptr<BaseNode>& node)
{
    emit node_clicked_signal(this, node);
}

void TabWidget::open_data(const std::shared_ptr<BaseCaptureSpecification>& data_parent, const QString& data_key)
{
    emit open_data_signal(this, data_parent, data_key);
}

}  // namespace tervalis
