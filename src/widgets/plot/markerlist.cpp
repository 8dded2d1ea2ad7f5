/*
 * Lists the markers of one measurement at a time and lets the user edit, delete or pick one. The
 * chooser's index selects an entry of data_list_, and data_selected() empties the table and has
 * fill() read that entry's markers. Table rows and marker_indices_list_ run in parallel, so a row
 * number is enough to find a marker's key. Edits and deletions go to the project controller and do
 * not touch the table; its change signals come back through refill_for(), which reads the
 * measurement again. A pick is stored and closes the dialog.
 */
#include "widgets/plot/markerlist.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "utils/error.h"
#include "utils/log.h"
#include "utils/pyfloat.h"
#include "widgets/icons.h"
#include "widgets/plot/markeredit.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tervalis {
namespace {

// Wide enough for every column at its default size beside a vertical scroll bar, so that no
// column hides behind a horizontal one.
void fit_columns(QTableWidget& table)
{
    const QHeaderView& header = *table.horizontalHeader();
    // With a frame of 1, a scroll bar of 15 and three columns of 100 the minimum is 2 + 15 + 300 =
    // 317. A header text wider than the default section counts with its own width.
    int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table.columnCount(); ++column)
        width += std::max(header.defaultSectionSize(), header.sectionSizeHint(column));
    table.setMinimumWidth(width);
}

QAction* add_action(QToolBar* toolbar, const char* icon, const QString& text)
{
    QAction* action = toolbar->addAction(tab_icon(QString::fromLatin1(icon)), text);
    // Disabled until a row is selected, since each of these actions needs a marker to work on.
    action->setEnabled(false);
    return action;
}

}  // namespace

QString marker_coordinate_text(double value)
{
    // nearbyint follows the current rounding mode, by default half to even: 1.23456 gives 12345.6,
    // then 12346 and 1.2346, while the tie 0.03125 gives 312.5, then 312 and 0.0312.
    return float_repr(std::nearbyint(value * 10000.0) / 10000.0);
}

std::optional<std::pair<double, double>> marker_coordinates(const std::vector<double>& x,
                                                            const std::vector<double>& y, double position)
{
    // Arrays of unequal length count up to the shorter one, so one index is valid in both.
    const std::size_t count = std::min(x.size(), y.size());
    // The finite test is needed because NaN compares false with both limits and would pass them.
    // The empty test must precede count - 1, which would wrap around to a huge unsigned number.
    // Five samples accept positions 0 to 4 inclusive.
    if (!std::isfinite(position) || count == 0 || position < 0.0 || position > double(count - 1))
        return std::nullopt;
    const double lower = std::floor(position);
    const auto lo = static_cast<std::size_t>(lower);
    // A whole position returns its sample unchanged. The last sample has to leave here, as it has
    // no right neighbour; a fractional position lies below count - 1, so lo + 1 is still in range.
    if (lower == position)
        return std::pair(x[lo], y[lo]);
    const std::size_t hi = lo + 1;
    // At position 2.25 with x[2] = 10 and x[3] = 14, f is 0.25 and x becomes 10 + 0.25 * 4 = 11.
    const double f = position - lower;
    return std::pair(x[lo] + f * (x[hi] - x[lo]), y[lo] + f * (y[hi] - y[lo]));
}

MarkerListDialog::MarkerListDialog(QList<MarkerDataEntry> data_list, QWidget* parent)
    : QDialog(parent), data_list_(std::move(data_list))
{
    setWindowTitle(tr("Markers"));
    main_layout_ = new QVBoxLayout(this);
    setLayout(main_layout_);

    data_layout_ = new QHBoxLayout();
    main_layout_->addLayout(data_layout_);
    data_label_ = new QLabel(tr("Data"), this);
    data_layout_->addWidget(data_label_);
    data_combobox_ = new QComboBox(this);
    data_combobox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (const auto& [spec, data_index] : data_list_) {
        // The data key stands in when the name cannot be read. Every entry must add exactly one
        // item, because the chooser's index is used directly as the index into data_list_.
        QString name = data_index;
        try {
            name = project_control().get_data_name(spec, data_index);
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "MarkerListDialog"));
        }
        data_combobox_->addItem(name);
    }
    data_layout_->addWidget(data_combobox_);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    main_layout_->addWidget(separator);
    markers_label_ = new QLabel(tr("Markers"), this);
    main_layout_->addWidget(markers_label_);

    central_layout_ = new QHBoxLayout();
    main_layout_->addLayout(central_layout_);
    markers_table_ = new QTableWidget(this);
    markers_table_->setColumnCount(3);
    markers_table_->setHorizontalHeaderLabels({tr("Name"), tr("X"), tr("Y")});
    markers_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    markers_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    markers_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    markers_table_->horizontalHeader()->setStretchLastSection(true);
    markers_table_->verticalHeader()->hide();
    fit_columns(*markers_table_);
    central_layout_->addWidget(markers_table_);

    marker_toolbar_ = new QToolBar(this);
    marker_toolbar_->setOrientation(Qt::Vertical);
    central_layout_->addWidget(marker_toolbar_);
    edit_action_ = add_action(marker_toolbar_, "icon:edit.svg", tr("Edit Marker"));
    delete_action_ = add_action(marker_toolbar_, "icon:delete.svg", tr("Delete Marker"));
    select_action_ = add_action(marker_toolbar_, "icon:arrow_selector_tool.svg", tr("Select Marker"));

    button_box_ = new QDialogButtonBox(QDialogButtonBox::Close, this);
    main_layout_->addWidget(button_box_);

    connect(button_box_, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(markers_table_, &QTableWidget::itemSelectionChanged, this, &MarkerListDialog::marker_selection_changed);
    connect(markers_table_, &QTableWidget::cellActivated, this, &MarkerListDialog::cell_activated);
    connect(data_combobox_, &QComboBox::currentIndexChanged, this, &MarkerListDialog::data_selected);
    // The chooser was filled before its signal was connected, so the first table is loaded by
    // hand. This has to follow the creation of the three actions, which data_selected() disables.
    // An empty list gives index -1 and an empty table.
    data_selected(data_combobox_->currentIndex());
    connect(edit_action_, &QAction::triggered, this, &MarkerListDialog::edit_pressed);
    connect(delete_action_, &QAction::triggered, this, &MarkerListDialog::delete_pressed);
    connect(select_action_, &QAction::triggered, this, &MarkerListDialog::select_pressed);
    connect(&project_control(), &ProjectControl::object_changed_signal, this, &MarkerListDialog::object_changed);
    connect(&project_control(), &ProjectControl::object_deleted_signal, this, &MarkerListDialog::object_deleted);
}

void MarkerListDialog::data_selected(int index)
{
    // Rows and keys are cleared together, so that no row can point to a key of the previous
    // measurement.
    markers_table_->setRowCount(0);
    marker_indices_list_.clear();
    if (index >= 0 && index < data_list_.size()) {
        try {
            fill(data_list_[index]);
        } catch (const std::exception& e) {
            // Emptied again in case the exception came after fill() had set the keys and rows.
            markers_table_->setRowCount(0);
            marker_indices_list_.clear();
            log::exception(e, QCoreApplication::translate("Logging", "MarkerListDialog"));
            prompts().warning(this, windowTitle(), tr("The markers cannot be read"), QString::fromUtf8(e.what()));
        }
    }
    // Reached on success and failure alike: filling anew leaves no selected row for the actions to
    // work on.
    set_actions_enabled(false);
}

void MarkerListDialog::fill(const MarkerDataEntry& entry)
{
    const auto& [spec, data_index] = entry;
    const QStringList keys = project_control().get_marker_indices(spec, data_index);
    // One read of the arrays serves every row.
    const std::optional<DisplayData> data = keys.isEmpty() ? std::nullopt : project_control().get_data(spec, data_index);
    QList<MarkerInfo> infos;
    infos.reserve(keys.size());
    // All records are read before the table is touched. One missing record fails the whole fill,
    // as skipping it would shift the later rows against their keys.
    for (const QString& key : keys) {
        std::optional<MarkerInfo> info = project_control().get_marker_info(spec, data_index, key);
        if (!info)
            throw Error(
                QCoreApplication::translate("Program", "No marker %1 of the measurement %2").arg(key, data_index));
        infos.append(std::move(*info));
    }

    marker_indices_list_ = keys;
    // The rows must exist before setItem(), which ignores cells outside the table.
    markers_table_->setRowCount(int(keys.size()));
    // Empty arrays stand in when there is no data; marker_coordinates() then returns none and X
    // and Y show a dash.
    static const std::vector<double> none;
    for (int row = 0; row < int(infos.size()); ++row) {
        const MarkerInfo& info = infos[row];
        const auto coordinates =
            marker_coordinates(data ? data->x : none, data ? data->y : none, marker_index(info.pos));
        const QString dash = QStringLiteral("-");
        QList<QTableWidgetItem*> items{
            new QTableWidgetItem(info.name),
            new QTableWidgetItem(coordinates ? marker_coordinate_text(coordinates->first) : dash),
            new QTableWidgetItem(coordinates ? marker_coordinate_text(coordinates->second) : dash)};
        for (int column = 0; column < items.size(); ++column) {
            if (!info.description.isEmpty())
                items[column]->setToolTip(info.description);
            // The table takes ownership of the item.
            markers_table_->setItem(row, column, items[column]);
        }
    }
}

void MarkerListDialog::set_actions_enabled(bool enabled)
{
    edit_action_->setEnabled(enabled);
    delete_action_->setEnabled(enabled);
    select_action_->setEnabled(enabled);
}

void MarkerListDialog::marker_selection_changed()
{
    set_actions_enabled(!markers_table_->selectedItems().isEmpty());
}

std::optional<MarkerDataEntry> MarkerListDialog::current_entry() const
{
    // The index is -1 when the chooser has no entries.
    const int index = data_combobox_->currentIndex();
    if (index < 0 || index >= data_list_.size())
        return std::nullopt;
    return data_list_[index];
}

std::optional<QString> MarkerListDialog::selected_marker() const
{
    const QList<QTableWidgetItem*> selected = markers_table_->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Whole rows are selected, one at a time, so every selected cell has the same row and the
    // first will do. The key is looked up by row and not by the displayed name, which need not be
    // unique.
    const int row = selected.first()->row();
    if (row < 0 || row >= marker_indices_list_.size())
        return std::nullopt;
    return marker_indices_list_[row];
}

void MarkerListDialog::cell_activated(int row, int /*column*/)
{
    const std::optional<MarkerDataEntry> entry = current_entry();
    // Works from the activated row, not from the selection.
    if (!entry || row < 0 || row >= marker_indices_list_.size())
        return;
    // Stored before close(), which ends exec() and lets the opener read the pick.
    marker_for_selection_ = MarkerReference{entry->first, entry->second, marker_indices_list_[row]};
    close();
}

void MarkerListDialog::edit_pressed()
{
    const std::optional<MarkerDataEntry> entry = current_entry();
    const std::optional<QString> marker = entry ? selected_marker() : std::nullopt;
    if (!marker)
        return;
    // The entry and key are local copies, so they stay valid if a change signal refills the lists
    // while the edit dialog is open.
    MarkerEditDialog::edit(entry->first, entry->second, *marker);
}

void MarkerListDialog::delete_pressed()
{
    const std::optional<MarkerDataEntry> entry = current_entry();
    const std::optional<QString> marker = entry ? selected_marker() : std::nullopt;
    if (!marker)
        return;
    try {
        // No row is removed here; the table changes when the controller announces the deletion.
        // The key is a copy and survives a refill during this call.
        project_control().delete_marker(entry->first, entry->second, *marker);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "MarkerListDialog"));
        prompts().critical(this, windowTitle(), tr("The marker cannot be deleted"), QString::fromUtf8(e.what()));
    }
}

void MarkerListDialog::select_pressed()
{
    const std::optional<MarkerDataEntry> entry = current_entry();
    const std::optional<QString> marker = entry ? selected_marker() : std::nullopt;
    if (!marker)
        return;
    marker_for_selection_ = MarkerReference{entry->first, entry->second, *marker};
    close();
}

void MarkerListDialog::object_changed(std::shared_ptr<BaseProject> /*project*/, ChangedObject db_object)
{
    refill_for(db_object);
}

void MarkerListDialog::object_deleted(std::shared_ptr<BaseProject> /*project*/, ChangedObject db_object)
{
    refill_for(db_object);
}

void MarkerListDialog::refill_for(const ChangedObject& db_object)
{
    // Null for a change to any other kind of object, which leaves the table alone.
    const auto* link = std::get_if<MarkerLink>(&db_object);
    const std::optional<MarkerDataEntry> entry = current_entry();
    if (!link || !entry)
        return;
    // The specification is compared by identity and the data key by value. Changes to other
    // measurements need no action, since choosing one reads it afresh. A refill also drops the
    // current selection.
    if (link->parent_object.get() == entry->first.get() && link->data_index == entry->second)
        data_selected(data_combobox_->currentIndex());
}

}  // namespace tervalis
