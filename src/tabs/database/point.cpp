/*
 * Shows one point in a form and writes back the fields that were altered. The constructor builds
 * the widgets, connects them and then calls update_content(), which loads each stored value into
 * an EditedValue and from there into its widget. An edit runs parameters_changed() and marks the
 * tab dirty. save_changes() asks the same EditedValue members what differs and sends it all in one
 * PointChange.
 */
#include "tabs/database/point.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "tabs/nodes/database/point.h"
#include "tabs/template.h"
#include "widgets/projectedit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tervalis {

const TabContentKind PointTabContent::kind{.id = "PointTabContent",
                                           .project_affected = true,
                                           .duplicate_allowed = false,
                                           .editable = true,
                                           .create = &create_content<PointTabContent>};

PointTabContent::PointTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent), point_(content_node<PointNode>(*this).point())
{
    // The position in this list is what is stored as the direction: Random is 0, Vertical 1,
    // Transverse 2 and Axial 3. Reordering the names would give stored points another direction;
    // the same holds for A and B of the channel.
    const QStringList direction_names{tr("Random"), tr("Vertical"), tr("Transverse"), tr("Axial")};

    EditorForm form = editor_form(*this);
    name_edit = form.add_name_row();
    description_edit = form.add_description_row();
    form.add_separator();
    sync_point_combobox = new QComboBox(this);
    form.add_row(tr("Synchronous Point"), sync_point_combobox);
    sync_point_combobox->setEnabled(false);
    channel_combobox = new QComboBox(this);
    channel_combobox->addItems({QStringLiteral("A"), QStringLiteral("B")});
    form.add_row(tr("Channel"), channel_combobox);
    direction_combobox = new QComboBox(this);
    direction_combobox->addItems(direction_names);
    form.add_row(tr("Direction"), direction_combobox);

    auto* specs_groupbox = new QGroupBox(tr("Data Collection Specifications"), this);
    auto* specs_layout = new QVBoxLayout(specs_groupbox);
    specs_table = new QTableView(this);
    specs_layout->addWidget(specs_table);
    show_children(specs_table, *point_);
    main_splitter->addWidget(specs_groupbox);
    main_splitter->setStretchFactor(0, 2);

    // textEdited comes from typing only and not from setText(), so the fill at the end does not
    // report these two fields as edits.
    track_edits(name_edit, &QLineEdit::textEdited, name_, this, &PointTabContent::parameters_changed);
    track_edits(description_edit, &QLineEdit::textEdited, description_, this, &PointTabContent::parameters_changed);
    track_edits(channel_combobox, &QComboBox::currentIndexChanged, channel_,
                this, &PointTabContent::parameters_changed);
    track_edits(direction_combobox, &QComboBox::currentIndexChanged, direction_,
                this, &PointTabContent::parameters_changed);
    // The fill uses the edits and both combo boxes, so it has to follow their creation.
    update_content();
}

void PointTabContent::update_content()
{
    name_.load(point_->name());
    description_.load(point_->description());
    channel_.load(point_->channel_id());
    direction_.load(point_->direction());
    name_edit->setText(name_.loaded);
    description_edit->setText(description_.loaded);
    show_stored_index(channel_combobox, channel_.loaded);
    show_stored_index(direction_combobox, direction_.loaded);
}

void PointTabContent::parameters_changed()
{
    set_dirty(true);
}

bool PointTabContent::save_changes()
{
    PointChange change;
    change.name = name_.change(name_edit->text());
    change.description = description_.change(description_edit->text());
    change.channel_id = channel_.change(shown_index(channel_combobox));
    change.direction = direction_.change(shown_index(direction_combobox));
    if (change.name || change.description || change.channel_id || change.direction) {
        change.last_change_datetime = editor_now();
        project_control().change_point_parameters(point_, change);
    }
    // These calls follow the write: when change_point_parameters() throws, they are not reached,
    // and the next save finds the same edits still unsaved.
    name_.saved(change.name);
    description_.saved(change.description);
    channel_.saved(change.channel_id);
    direction_.saved(change.direction);
    set_dirty(false);
    return true;
}

bool PointTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    // The deleted object is matched by its address, not by its name.
    return is_announced_object(deleted_object, object_address(point_.get()));
}

}  // namespace tervalis
