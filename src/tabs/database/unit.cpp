/*
 * Builds the unit form, saves its edits and keeps the diagram strip in step with the project. The
 * constructor lays out the widgets, connects the edit signals and then loads the unit's values
 * into both the EditedValue members and the input fields. save_changes goes the other way, running
 * each field's content through those members to find what has to be written. The three
 * announcement handlers share one path: strip_announcement decides whether the object concerns
 * this tab, schedule_strip_update records what is needed, and run_strip_update does the work later
 * from the event loop.
 */
#include "tabs/database/unit.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/template.h"
#include "utils/log.h"
#include "widgets/diagramscroller.h"
#include "widgets/numberentry.h"
#include "widgets/projectedit.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tervalis {

PointsWidget::PointsWidget(QWidget* parent) : QSplitter(parent)
{
    points_widget = new QWidget(this);
    auto* layout = new QVBoxLayout(points_widget);
    layout->addWidget(new QLabel(tr("Points"), points_widget));
    points_table = new QTableView(points_widget);
    points_table->verticalHeader()->hide();
    points_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(points_table);
    addWidget(points_widget);
    diagram_widget = new DiagramScroller(this);
    addWidget(diagram_widget);
}

const TabContentKind UnitTabContent::kind{.id = "UnitTabContent",
                                          .project_affected = true,
                                          .duplicate_allowed = false,
                                          .editable = true,
                                          .create = &create_content<UnitTabContent>};

namespace {

constexpr int stationary_time_minimum = 0;
constexpr int stationary_time_maximum = 100;

}  // namespace

// The base class is initialized before unit_ and is handed node by move, so the unit has to be
// read through content_node(*this) and not from the parameter.
UnitTabContent::UnitTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent), unit_(content_node<UnitNode>(*this).unit())
{
    EditorForm form = editor_form(*this);
    name_edit = form.add_name_row();
    description_edit = form.add_description_row();
    form.add_separator();
    stationary_time_edit = new WholeSpinBox(this);
    stationary_time_edit->set_limits(stationary_time_minimum, stationary_time_maximum);
    form.add_row(tr("Stationary Time (Hours)"), stationary_time_edit);
    form.keep_rows_visible();

    points_groupbox = new QGroupBox(tr("Points"), this);
    auto* points_layout = new QVBoxLayout(points_groupbox);
    points_widget = new PointsWidget(this);
    show_children(points_widget->points_table, *unit_);
    points_layout->addWidget(points_widget);
    main_splitter->addWidget(points_groupbox);

    track_edits(name_edit, &QLineEdit::textEdited, name_, this, &UnitTabContent::parameter_changed);
    track_edits(description_edit, &QLineEdit::textEdited, description_, this, &UnitTabContent::parameter_changed);
    track_edits(stationary_time_edit, &QSpinBox::valueChanged, stationary_time_,
                this, &UnitTabContent::parameter_changed);
    update_content();
}

void UnitTabContent::update_content()
{
    name_.load(unit_->name());
    description_.load(unit_->description());
    stationary_time_.load(unit_->stationary_time());
    name_edit->setText(name_.loaded);
    description_edit->setText(description_.loaded);
    // QSpinBox emits valueChanged for changes made by code as well, and the constructor has
    // connected it before this runs; unblocked, merely loading the unit could mark the tab dirty.
    // The line edits need no such block because setText does not emit textEdited. The previous
    // state is restored instead of plain false, so a block set further out survives.
    const bool blocked = stationary_time_edit->blockSignals(true);
    // A stored time outside the usual range is shown as it is until it is edited.
    stationary_time_edit->show_stored_value(stationary_time_.loaded);
    stationary_time_edit->blockSignals(blocked);
    update_diagrams_list();
}

void UnitTabContent::update_diagrams_list()
{
    points_widget->diagram_widget->set_diagrams(unit_->diagrams_list());
}

void UnitTabContent::update_current_diagram()
{
    points_widget->diagram_widget->update_current_diagram();
}

void UnitTabContent::parameter_changed()
{
    set_dirty(true);
}

bool UnitTabContent::save_changes()
{
    // Each member of the change is set only for a value that has to be written. If only the
    // stationary time was edited, name and description stay unset and the change carries the time
    // and the stamp. With none set, the project is not called, yet the tab still ends up marked as
    // not dirty.
    UnitChange change;
    change.name = name_.change(name_edit->text());
    change.description = description_.change(description_edit->text());
    change.stationary_time = stationary_time_.change(stationary_time_edit->value());
    if (change.name || change.description || change.stationary_time) {
        change.last_change_datetime = editor_now();
        project_control().change_unit_parameters(unit_, change);
    }
    // These lines must follow the project call: if it throws, they are skipped, the edits still
    // count as unsaved and a second attempt can write them.
    name_.saved(change.name);
    description_.saved(change.description);
    stationary_time_.saved(change.stationary_time);
    set_dirty(false);
    return true;
}

bool UnitTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    // The test is by identity, so another unit with the same name does not match.
    return is_announced_object(deleted_object, object_address(unit_.get()));
}

void UnitTabContent::object_created(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    strip_announcement(db_object);
}

void UnitTabContent::object_deleted(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    strip_announcement(db_object);
}

void UnitTabContent::object_changed(const std::shared_ptr<BaseProject>&, const ChangedObject& changed_object)
{
    strip_announcement(changed_object);
}

void UnitTabContent::strip_announcement(const ChangedObject& object)
{
    const auto* announced = std::get_if<std::shared_ptr<BaseObject>>(&object);
    // An announcement may hold another kind of value or a null object pointer; both are ignored
    // here, before the dynamic_casts dereference it.
    if (!announced || !*announced)
        return;
    if (const auto* diagram = dynamic_cast<const BaseDiagram*>(announced->get())) {
        // Diagrams of other units are dropped. The return below applies either way, so a diagram
        // never reaches the field test.
        if (diagram->parent().get() == unit_.get())
            schedule_strip_update(true);
        return;
    }
    if (const auto* field = dynamic_cast<const BaseField*>(announced->get())) {
        // A field belongs to its parent's list while it exists, and still answers parent() once
        // deleted: one test serves all three announcements.
        const std::shared_ptr<BaseDiagram>& shown = points_widget->diagram_widget->current_diagram();
        // With no diagram shown there is nothing to redraw, so field announcements are ignored
        // until one is selected.
        if (shown && field->parent().get() == shown.get())
            schedule_strip_update(false);
    }
}

// Collects requests so that only one timer is pending at a time. If three diagrams and one field
// are announced in a row, the first call starts the timer, the others only set flags, and a single
// refill follows. Because this is the timer's context object, the call is dropped if the tab is
// destroyed first.
void UnitTabContent::schedule_strip_update(bool refill)
{
    (refill ? refill_pending_ : redraw_pending_) = true;
    if (update_scheduled_)
        return;
    update_scheduled_ = true;
    QTimer::singleShot(0, this, &UnitTabContent::run_strip_update);
}

void UnitTabContent::run_strip_update()
{
    const bool refill = refill_pending_;
    const bool redraw = redraw_pending_;
    // The flags are copied and cleared before the work starts, so an announcement arriving during
    // the update can schedule another run, and an exception cannot leave update_scheduled_ set,
    // which would block all later updates.
    refill_pending_ = redraw_pending_ = update_scheduled_ = false;
    // The event loop calls this function, and Qt does not support exceptions passing through it,
    // so they end here in the log.
    try {
        // A refill leaves no diagram shown, so there is nothing left to redraw.
        if (refill)
            update_diagrams_list();
        else if (redraw)
            update_current_diagram();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "UnitTabContent"));
    }
}

}  // namespace tervalis
