/*
 * Edits a database's name and, for four quantities, the value expression and the 0 dB level,
 * beside a table of its units. Each field has a tracker that is loaded with the stored value and
 * later tells whether the shown one is a change. The constructor builds the fields, connects them
 * and then fills them through update_content; user edits mark the tab dirty. Saving gathers the
 * changes into one DatabaseChange, passes it to the project control and only then brings the
 * trackers up to date.
 */
#include "tabs/database/database.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "tabs/nodes/database/database.h"
#include "tabs/template.h"
#include "widgets/numberentry.h"
#include "widgets/projectedit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tervalis {

const TabContentKind DatabaseTabContent::kind{.id = "DatabaseTabContent",
                                              .project_affected = true,
                                              .duplicate_allowed = false,
                                              .editable = true,
                                              .create = &create_content<DatabaseTabContent>};

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    return label;
}

}  // namespace

// The database is taken from the node through *this, which works here because the base class,
// which holds the node, is initialised before the members.
DatabaseTabContent::DatabaseTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent), database_(content_node<DatabaseNode>(*this).database())
{
    const QStringList row_labels{tr("Vibration Acceleration (m/s²)"), tr("Vibration Velocity (mm/s)"),
                                 tr("Vibration Displacement (µm)"), tr("Temperature (°C)")};
    const QStringList expressions{tr("STD"), tr("Peak"), tr("Peak-to-Peak")};

    EditorForm form = editor_form(*this);
    name_edit = new DatabaseNameLineEdit(this);
    form.add_row(tr("Name"), name_edit);
    form.add_separator();
    form.add_wide(heading(tr("Value Expressions"), this));
    // Boxes are later matched to stored entries by index through row_positions, so the order of
    // the labels has to follow the order of the positions. The same holds for the level boxes
    // below.
    for (const QString& label : row_labels) {
        auto* box = new QComboBox(this);
        value_types_comboboxes.append(box);
        box->addItems(expressions);
        form.add_row(label, box);
    }
    form.add_separator();
    form.add_wide(heading(tr("0dB levels"), this));
    for (const QString& label : row_labels) {
        auto* box = new DecimalSpinBox(this);
        // Set before the limits, because QDoubleSpinBox rounds its range to the decimals in force.
        // Six decimals are also what the step of 0.000001 needs; with fewer, a step would be
        // rounded away.
        box->setDecimals(6);
        box->set_limits(0.0, std::numeric_limits<qint32>::max());
        box->setSingleStep(0.000001);
        zero_db_edits.append(box);
        form.add_row(label, box);
    }

    auto* units_groupbox = new QGroupBox(tr("Units"), this);
    units_groupbox->setObjectName(QStringLiteral("tabGroupBox"));
    auto* units_layout = new QVBoxLayout(units_groupbox);
    units_table = new QTableView(this);
    units_layout->addWidget(units_table);
    show_children(units_table, *database_);
    units_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    main_splitter->addWidget(units_groupbox);
    main_splitter->setStretchFactor(0, 2);

    // textEdited is emitted for the user's typing only, so the setText call in update_content does
    // not make the tab dirty.
    track_edits(name_edit, &QLineEdit::textEdited, name_, this, &DatabaseTabContent::parameters_changed);
    for (std::size_t row = 0; row < row_positions.size(); ++row) {
        track_edits(value_types_comboboxes[qsizetype(row)], &QComboBox::currentIndexChanged, codes_[row], this,
                    &DatabaseTabContent::parameters_changed);
        track_edits(zero_db_edits[qsizetype(row)], &QDoubleSpinBox::valueChanged, levels_[row], this,
                    &DatabaseTabContent::parameters_changed);
    }
    // Comes last, as it writes into the boxes and trackers set up above.
    update_content();
}

void DatabaseTabContent::update_content()
{
    name_.load(database_->name());
    name_edit->setText(name_.loaded);
    const CollectorUnitsTypes codes = database_->collector_units_types();
    const CollectorZeroDbLevels levels = database_->collector_zero_db_levels();
    for (std::size_t row = 0; row < row_positions.size(); ++row) {
        codes_[row].load(codes.at(row_positions[row]));
        show_stored_index(value_types_comboboxes[qsizetype(row)], codes_[row].loaded);
        levels_[row].load(levels.at(row_positions[row]));
        DecimalSpinBox* box = zero_db_edits[qsizetype(row)];
        // Unlike textEdited, valueChanged is also emitted when code sets the value, so without the
        // block loading would count as an edit.
        const bool blocked = box->blockSignals(true);
        // A stored level outside the box's limits is shown as it is until it is edited.
        if (std::isfinite(levels_[row].loaded))
            box->show_stored_value(levels_[row].loaded);
        else
            box->setValue(levels_[row].loaded);
        // Puts back the earlier state instead of plain false, so a block that was already in force
        // stays.
        box->blockSignals(blocked);
    }
}

void DatabaseTabContent::parameters_changed()
{
    set_dirty(true);
}

bool DatabaseTabContent::save_changes()
{
    DatabaseChange change;
    change.name = name_.change(name_edit->text());
    // Only the rows the user changed go into the lists as stored now.
    CollectorUnitsTypes codes = database_->collector_units_types();
    // Both lists start from what the database holds at this moment, not from what was loaded. If
    // only row 2 was edited, the other rows are written back with their current values, and a
    // change made elsewhere since loading is not undone.
    CollectorZeroDbLevels levels = database_->collector_zero_db_levels();
    // An empty optional means that the row was not changed; the same arrays serve the trackers
    // after the save.
    std::array<std::optional<int>, row_positions.size()> new_codes;
    std::array<std::optional<float>, row_positions.size()> new_levels;
    for (std::size_t row = 0; row < row_positions.size(); ++row) {
        new_codes[row] = codes_[row].change(shown_index(value_types_comboboxes[qsizetype(row)]));
        if (new_codes[row])
            codes[row_positions[row]] = *new_codes[row];
        // Narrowed to the float that levels are stored in: as doubles, 0.1 from the box and a
        // stored float 0.1 would differ.
        new_levels[row] = levels_[row].change(float(zero_db_edits[qsizetype(row)]->value()));
        if (new_levels[row])
            levels[row_positions[row]] = *new_levels[row];
    }
    // Compared by what was changed, so that a stored NaN level never counts as a change.
    if (std::any_of(new_codes.begin(), new_codes.end(), [](const auto& code) { return code.has_value(); }))
        change.collector_units_types = codes;
    // Tested apart from the codes, so an edited expression alone leaves the levels out of the
    // change.
    if (std::any_of(new_levels.begin(), new_levels.end(), [](const auto& level) { return level.has_value(); }))
        change.collector_zero_db_levels = levels;
    // With nothing changed the project control is not called, yet the dirty flag is still cleared
    // below.
    if (change.name || change.collector_units_types || change.collector_zero_db_levels)
        project_control().change_database_parameters(database_, change);
    // The trackers and the dirty flag follow the call on purpose: if it throws, they keep their
    // state and the edits still count as unsaved.
    name_.saved(change.name);
    for (std::size_t row = 0; row < row_positions.size(); ++row) {
        codes_[row].saved(new_codes[row]);
        levels_[row].saved(new_levels[row]);
    }
    set_dirty(false);
    return true;
}

bool DatabaseTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    // Only the deletion of this very database, compared by address, affects the tab; that of one
    // of its units does not.
    return is_announced_object(deleted_object, object_address(database_.get()));
}

}  // namespace tervalis
