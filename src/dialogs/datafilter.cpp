/*
 * Shows a copy of the filter settings in widgets and writes them back when Apply is pressed. The
 * constructor fills the fields from the copy, and FilterDialogBase calls write_settings() before
 * it closes the dialog on Apply. After Cancel or Reset the copy is still as it was passed in. The
 * rows of the status list, their texts and alert_indices are matched by position alone.
 */
#include "dialogs/datafilter.h"

#include "api/database/base/values.h"
#include "utils/datetext.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tervalis {

// The order is that of the texts in the constructor: row 0 is code -2 and row 3, "Normal", is code
// 1. A new code needs its text at the same position.
const QList<int> DataFilterDialog::alert_indices = {-2, -1, 0, 1, 2, 3, 4};

DataFilterDialog::DataFilterDialog(DataFilterSettings filter_settings, QWidget* parent)
    : FilterDialogBase(parent), filter_settings_(std::move(filter_settings)), note_(new QLabel(this)),
      from_checkbox_(new QCheckBox(tr("From"), this)),
      from_datetime_(new QDateTimeEdit(this)), to_checkbox_(new QCheckBox(tr("To"), this)),
      to_datetime_(new QDateTimeEdit(this)), alert_list_(new QListWidget(this))
{
    setWindowTitle(tr("Data Filter"));
    auto* layout = new QVBoxLayout(this);
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(note_);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(from_checkbox_, 0, 0);
    grid->addWidget(from_datetime_, 0, 1);
    grid->addWidget(to_checkbox_, 1, 0);
    grid->addWidget(to_datetime_, 1, 1);
    grid->addWidget(new QLabel(tr("Alert"), this), 2, 0, 1, 2);
    grid->addWidget(alert_list_, 3, 0, 1, 2);

    const QStringList texts = {tr("Wrong parameters"), tr("Not reliable"), tr("Disabled"), tr("Normal"),
                               tr("Attention"),        tr("Warning"),      tr("Alert")};
    for (int row = 0; row < alert_indices.size(); ++row) {
        auto* item = new QListWidgetItem(texts.at(row), alert_list_);
        // Giving an item a check state is also what makes its check box appear.
        item->setCheckState(filter_settings_.enabled_alert_types.contains(alert_indices.at(row)) ? Qt::Checked
                                                                                                 : Qt::Unchecked);
    }
    from_checkbox_->setChecked(filter_settings_.from_enabled);
    // The bounds count to the second, so the edits show the seconds in every language.
    for (QDateTimeEdit* edit : {from_datetime_, to_datetime_})
        edit->setDisplayFormat(date_time_entry_format(edit->locale()));
    // Bounds are brought to whole seconds here and again in write_settings(), so the stored value
    // matches what the edit shows.
    from_datetime_->setDateTime(to_whole_second(filter_settings_.from_dt));
    to_checkbox_->setChecked(filter_settings_.to_enabled);
    to_datetime_->setDateTime(to_whole_second(filter_settings_.to_dt));

    // Comes last because the stretch and the buttons belong below the fields.
    add_buttons(layout);
}

void DataFilterDialog::set_note(const QString& text)
{
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void DataFilterDialog::write_settings()
{
    // The dates are written even when their boxes are unchecked, so a bound that is switched off
    // keeps its date.
    filter_settings_.from_enabled = from_checkbox_->isChecked();
    filter_settings_.from_dt = to_whole_second(from_datetime_->dateTime());
    filter_settings_.to_enabled = to_checkbox_->isChecked();
    filter_settings_.to_dt = to_whole_second(to_datetime_->dateTime());
    // Rebuilt in row order: with only "Normal" and "Alert" checked the list becomes 1, 4, and with
    // nothing checked it is empty.
    filter_settings_.enabled_alert_types.clear();
    for (int row = 0; row < alert_list_->count(); ++row)
        if (alert_list_->item(row)->checkState() == Qt::Checked)
            filter_settings_.enabled_alert_types.append(alert_indices.at(row));
}

}  // namespace tervalis
