/*
 * Lets the user edit one diagram in the tab and writes the result to the project on save. The
 * constructor builds the form, connects it and loads the stored values. A tick goes from the list
 * through the checkbox model to add_point or remove_point, which keep points_fields and the viewer
 * in step and mark the tab dirty. save_changes compares points_fields and the edits with what is
 * stored and sends the differences to the project controller. Announced deletions and changes of
 * points update the same state without marking the tab dirty.
 */
#include "tabs/database/diagram.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "models/pointscheckbox.h"
#include "models/project.h"
#include "tabs/nodes/database/diagram.h"
#include "tabs/template.h"
#include "widgets/diagramviewer.h"
#include "widgets/projectedit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tervalis {

// The map keeps iterators into the list. That works because a std::list iterator stays valid while
// other entries come and go. The raw pointer used as key stays valid because the entry itself
// shares ownership of the point.
void PointsFields::insert(const std::shared_ptr<BasePoint>& point, const std::shared_ptr<DiagramField>& field)
{
    // Without this check a second insert would still append to the list while the map kept its old
    // iterator, leaving an entry that find and take cannot reach.
    if (contains(point.get()))
        return;
    places_.emplace(point.get(), entries_.insert(entries_.end(), Entry{point, field}));
}

std::shared_ptr<DiagramField> PointsFields::find(const BasePoint* point) const
{
    const auto found = places_.find(point);
    return found == places_.end() ? nullptr : found->second->field;
}

std::shared_ptr<DiagramField> PointsFields::take(const BasePoint* point)
{
    const auto found = places_.find(point);
    if (found == places_.end())
        return nullptr;
    // The field is copied out first, since erasing the list entry destroys the entry's own pointer
    // to it.
    std::shared_ptr<DiagramField> field = found->second->field;
    // The list entry goes before the map entry, because its iterator is read from the map entry.
    entries_.erase(found->second);
    places_.erase(found);
    return field;
}

const TabContentKind DiagramTabContent::kind{.id = "DiagramTabContent",
                                             .project_affected = true,
                                             .duplicate_allowed = false,
                                             .editable = true,
                                             .create = &create_content<DiagramTabContent>};

namespace {

// Gives nullptr both for an announcement that carries no BaseObject and for an object that is not
// a point, so the handlers need a single test.
std::shared_ptr<BasePoint> as_point(const ChangedObject& object)
{
    const auto* announced = std::get_if<std::shared_ptr<BaseObject>>(&object);
    return announced ? std::dynamic_pointer_cast<BasePoint>(*announced) : nullptr;
}

}  // namespace

// content_node throws for a node of another kind in the initializer list, before any widget of the
// form is built.
DiagramTabContent::DiagramTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent), diagram_(content_node<DiagramNode>(*this).diagram())
{
    EditorForm form = editor_form(*this);

    image = diagram_->get_image();
    enabled_points = std::make_shared<ObjectList<BaseObject>>();
    // The list of ticked points is filled before the proxy model is built on it. Two fields of one
    // point add the point once, and a field without a point adds nothing.
    for (const std::shared_ptr<BaseField>& field : diagram_->fields_list()) {
        const std::shared_ptr<BasePoint> point = field->point();
        if (point && !enabled_points->contains(point.get()))
            enabled_points->append(point);
    }
    // This is an index of the project model, not of the proxy, so it has to go through
    // mapFromSource before the list can use it. It throws when no project is open or the tree does
    // not show the diagram's parent.
    const QModelIndex unit_index = project_tree_index(*diagram_->parent());
    model = new PointsCheckboxProxyModel(enabled_points, this);
    model->setSourceModel(project_control().project_model());

    name_edit = form.add_name_row();
    description_edit = form.add_description_row();

    points_groupbox = new QGroupBox(tr("Points"), this);
    points_groupbox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* points_layout = new QVBoxLayout(points_groupbox);
    diagram_splitter = new QSplitter(this);
    points_layout->addWidget(diagram_splitter);

    points_widget = new QWidget(this);
    auto* list_layout = new QVBoxLayout(points_widget);
    list_layout->addWidget(new QLabel(tr("Points")));
    points_list = new QListView(this);
    // Every row is one line: a plant's unit of a hundred points asks only the rows shown for their
    // status, which each costs a read of the file.
    points_list->setUniformItemSizes(true);
    points_list->setModel(model);
    // The root is set after the model, because setModel resets the root index of a view.
    points_list->setRootIndex(model->mapFromSource(unit_index));
    list_layout->addWidget(points_list);
    diagram_splitter->addWidget(points_widget);

    viewer_widget = new QWidget(this);
    auto* viewer_layout = new QVBoxLayout(viewer_widget);
    scale_toolbar = new QToolBar(this);
    scale_toolbar->setObjectName(QStringLiteral("mediumToolbar"));
    viewer_layout->addWidget(scale_toolbar);
    change_image_action = scale_toolbar->addAction(tab_icon(QStringLiteral("icon:image.svg")), tr("Change Image"));
    connect(change_image_action, &QAction::triggered, this, &DiagramTabContent::open_cropping_dialog);
    scale_toolbar->addSeparator();
    zoom_in_action = scale_toolbar->addAction(tab_icon(QStringLiteral("icon:zoom_in.svg")), tr("Zoom In"));
    zoom_in_action->setToolTip(zoom_in_action->text() + QStringLiteral("\nCtrl+") + tr("Mouse Wheel Up"));
    zoom_label = new QLabel(QStringLiteral("100%"), this);
    scale_toolbar->addWidget(zoom_label);
    zoom_out_action = scale_toolbar->addAction(tab_icon(QStringLiteral("icon:zoom_out.svg")), tr("Zoom Out"));
    zoom_out_action->setToolTip(zoom_out_action->text() + QStringLiteral("\nCtrl+") + tr("Mouse Wheel Down"));
    viewer = new DiagramViewer(true, this);
    viewer_layout->addWidget(viewer);
    diagram_splitter->addWidget(viewer_widget);

    main_splitter->addWidget(points_groupbox);

    connect(model, &PointsCheckboxProxyModel::enable_point_signal, this, &DiagramTabContent::add_point);
    connect(model, &PointsCheckboxProxyModel::disable_point_signal, this, &DiagramTabContent::remove_point);
    connect(points_list, &QListView::activated, this, &DiagramTabContent::list_activated);
    connect(viewer, &DiagramViewer::item_moved_signal, this, &DiagramTabContent::parameters_changed);
    connect(viewer, &DiagramViewer::scale_changed_signal, this, &DiagramTabContent::update_scale_label);
    connect(zoom_in_action, &QAction::triggered, this, &DiagramTabContent::zoom_in);
    connect(zoom_out_action, &QAction::triggered, this, &DiagramTabContent::zoom_out);
    // textEdited is emitted for the user's typing but not for setText, so filling the edits in
    // update_content leaves both values unedited.
    track_edits(name_edit, &QLineEdit::textEdited, name_, this, &DiagramTabContent::parameters_changed);
    track_edits(description_edit, &QLineEdit::textEdited, description_, this, &DiagramTabContent::parameters_changed);
    // Comes last because it fills the edits and the viewer created above.
    update_content();
}

void DiagramTabContent::update_content()
{
    name_.load(diagram_->name());
    description_.load(diagram_->description());
    name_edit->setText(name_.loaded);
    description_edit->setText(description_.loaded);
    if (image)
        viewer->set_image(*image);
    // Of two fields of one point (the model allows one) the first is shown; the others stay stored.
    for (const std::shared_ptr<BaseField>& field : diagram_->fields_list()) {
        const std::shared_ptr<BasePoint> point = field->point();
        if (!point || points_fields.contains(point.get()))
            continue;
        points_fields.insert(point, show_field(*point, QPoint(field->point_x(), field->point_y()),
                                               QPoint(field->field_x(), field->field_y())));
    }
}

std::shared_ptr<DiagramField> DiagramTabContent::show_field(const BasePoint& point, QPoint point_pos,
                                                            QPoint field_pos)
{
    return viewer->add_field(point_pos, field_pos, point.name(), point.measure_type(), point.direction());
}

void DiagramTabContent::open_cropping_dialog()
{
    std::optional<QImage> result = run_image_cropper(this);
    // Leaving the dialog without a picture keeps the current one and does not mark the tab dirty.
    if (!result)
        return;
    image = std::move(result);
    viewer->set_image(*image);
    // Pictures are not compared on save, so this flag alone tells save_changes that there is one
    // to write.
    image_changed = true;
    set_dirty(true);
}

bool DiagramTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    return is_announced_object(deleted_object, object_address(diagram_.get()));
}

// Clamps each coordinate on its own to the last pixel of the picture: an item dragged to (496,
// 377) is stored at (495, 376), and a negative coordinate becomes 0.
QPoint DiagramTabContent::stored_position(QPoint position)
{
    return QPoint(std::clamp(position.x(), 0, image_width - 1), std::clamp(position.y(), 0, image_height - 1));
}

// Works from the difference between the shown and the stored fields: deletions first, then new and
// moved fields, then the diagram itself. The edited flags and image_changed are cleared after the
// last controller call, so if one throws they still hold what the user changed.
bool DiagramTabContent::save_changes()
{
    ProjectControl& control = project_control();
    // The controller's announcements come back here while this runs; they concern fields and the
    // diagram, which the handlers leave alone.
    const QList<std::shared_ptr<BaseField>> stored = diagram_->fields_list();
    // emplace keeps the first field of a point, the same one update_content shows, so a moved
    // marker is compared with the field it came from.
    std::unordered_map<const BasePoint*, std::shared_ptr<BaseField>> stored_fields;
    for (const std::shared_ptr<BaseField>& field : stored)
        stored_fields.emplace(field->point().get(), field);
    // Remembers that a field was written, so that the diagram gets a new change stamp even when
    // its name, description and picture are unchanged.
    bool fields_written = false;

    for (const std::shared_ptr<BaseField>& field : stored) {
        // The test goes by point, so unticking a point deletes every stored field of it, including
        // a second one that was not shown.
        if (!points_fields.contains(field->point().get())) {
            control.delete_field(field);
            fields_written = true;
        }
    }
    for (const PointsFields::Entry& entry : points_fields) {
        // Positions are clamped before they are compared. A marker standing at x = 496 whose field
        // is stored with 495 therefore counts as unmoved and is not written again at each save.
        const QPoint point_pos = stored_position(entry.field->point_pos());
        const QPoint field_pos = stored_position(entry.field->field_pos());
        const auto found = stored_fields.find(entry.point.get());
        // No stored field for the point means it was ticked since the fields were last written.
        if (found == stored_fields.end()) {
            control.create_field(diagram_, entry.point,
                                 FieldOptions{.point_x = point_pos.x(),
                                              .point_y = point_pos.y(),
                                              .field_x = field_pos.x(),
                                              .field_y = field_pos.y()});
            fields_written = true;
            continue;
        }
        const BaseField& field = *found->second;
        // Carries just the coordinates that differ: a marker moved from (150, 200) to (150, 210)
        // sets point_y and leaves the other three empty.
        FieldChange change;
        if (field.point_x() != point_pos.x())
            change.point_x = point_pos.x();
        if (field.point_y() != point_pos.y())
            change.point_y = point_pos.y();
        if (field.field_x() != field_pos.x())
            change.field_x = field_pos.x();
        if (field.field_y() != field_pos.y())
            change.field_y = field_pos.y();
        // An unmoved field must not reach the controller, or each save would rewrite it and stamp
        // the diagram.
        if (change.point_x || change.point_y || change.field_x || change.field_y) {
            control.change_field_parameters(found->second, change);
            fields_written = true;
        }
    }

    DiagramChange change;
    change.name = name_.change(name_edit->text());
    change.description = description_.change(description_edit->text());
    if (change.name || change.description || image_changed || fields_written) {
        change.last_change_datetime = editor_now();
        // The picture is passed along when the user replaced it; otherwise nullopt stands for no
        // new picture.
        control.change_diagram_parameters(diagram_, change, image_changed ? image : std::nullopt);
    }
    // Makes the written texts the new base of comparison, so the next save does not write them
    // again.
    name_.saved(change.name);
    description_.saved(change.description);
    image_changed = false;
    set_dirty(false);
    return true;
}

// Unticks the point and takes its field off the picture. Unlike remove_point it does not mark the
// tab dirty, as the deletion was not an edit made in this tab.
void DiagramTabContent::object_deleted(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    const std::shared_ptr<BasePoint> point = as_point(db_object);
    if (!point)
        return;
    enabled_points->remove_all(point.get());
    if (const std::shared_ptr<DiagramField> field = points_fields.take(point.get()))
        viewer->remove_field(field);
}

// Refreshes the name, measure type and direction on the label and leaves the positions alone, so a
// marker the user has dragged but not saved stays put. Points without a field on the picture are
// ignored.
void DiagramTabContent::object_changed(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    const std::shared_ptr<BasePoint> point = as_point(db_object);
    if (!point)
        return;
    if (const std::shared_ptr<DiagramField> field = points_fields.find(point.get()))
        field->frame_object()->update_frame(point->name(), point->measure_type(), point->direction());
}

// Activating a row toggles its tick through the model, whose signals lead to add_point and
// remove_point, so the fields are not touched here.
void DiagramTabContent::list_activated(const QModelIndex& index)
{
    if (index.isValid() && model)
        model->switch_check_state(index);
}

// A point that already has a field is ignored and keeps its place. With offsets 30 and 70 the
// marker goes to (180, 220) and the label to (130, 170). Markers start within 150 to 250 and
// labels within 100 to 200 on both axes, inside the stored range.
void DiagramTabContent::add_point(const std::shared_ptr<BaseObject>& object)
{
    const auto point = std::dynamic_pointer_cast<BasePoint>(object);
    if (!point || points_fields.contains(point.get()))
        return;
    const int offset_x = editor_random(0, placement_spread);
    const int offset_y = editor_random(0, placement_spread);
    const QPoint point_pos(placement_start + offset_x, placement_start + offset_y);
    points_fields.insert(point, show_field(*point, point_pos, point_pos - QPoint(label_offset, label_offset)));
    set_dirty(true);
}

void DiagramTabContent::remove_point(const std::shared_ptr<BaseObject>& object)
{
    // For a null object or one that is not a point the cast gives nullptr, which is never a key in
    // points_fields, so take finds nothing and the tab stays as it was.
    const auto* point = dynamic_cast<const BasePoint*>(object.get());
    const std::shared_ptr<DiagramField> field = points_fields.take(point);
    if (!field)
        return;
    // The local pointer keeps the field alive here, although take has already dropped the entry
    // that held it.
    viewer->remove_field(field);
    set_dirty(true);
}

// Steps multiply onto the current scale: from 100% one step in shows 104%, and one step out after
// it shows 98% (1.04 * 0.94 = 0.9776).
void DiagramTabContent::zoom_in()
{
    viewer->scale(1.04, 1.04);
    update_scale_label();
}

void DiagramTabContent::zoom_out()
{
    viewer->scale(0.94, 0.94);
    update_scale_label();
}

// Reads the scale back from the view's transform instead of counting steps, so it also fits
// zooming done in the viewer itself, which arrives through scale_changed_signal. Both axes are
// scaled alike by the zoom actions, so the horizontal factor is enough.
void DiagramTabContent::update_scale_label()
{
    zoom_label->setText(QStringLiteral("%1%").arg(std::nearbyint(viewer->transform().m11() * 100.0), 0, 'f', 0));
}

void DiagramTabContent::parameters_changed()
{
    set_dirty(true);
}

}  // namespace tervalis
