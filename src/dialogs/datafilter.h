#pragma once

// The Data dock's filter dialog: date bounds and the status codes shown. It works on its own copy
// of the settings; after it closes, the caller reads apply(), reset() and filter_settings().

#include "dialogs/filterdialog.h"
#include "models/datatableproxy.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;

namespace tervalis {

class DataFilterDialog : public FilterDialogBase {
    Q_OBJECT

public:
    // The status code of each row of the status list.
    static const QList<int> alert_indices;

    explicit DataFilterDialog(DataFilterSettings filter_settings, QWidget* parent = nullptr);

    // A line above the bounds that says what the filter applies to; hidden while empty.
    void set_note(const QString& text);
    QLabel* note() const { return note_; }

    const DataFilterSettings& filter_settings() const { return filter_settings_; }
    QCheckBox* from_checkbox() const { return from_checkbox_; }
    QDateTimeEdit* from_datetime() const { return from_datetime_; }
    QCheckBox* to_checkbox() const { return to_checkbox_; }
    QDateTimeEdit* to_datetime() const { return to_datetime_; }
    QListWidget* alert_list() const { return alert_list_; }

protected:
    void write_settings() override;

private:
    DataFilterSettings filter_settings_;
    QLabel* note_;
    QCheckBox* from_checkbox_;
    QDateTimeEdit* from_datetime_;
    QCheckBox* to_checkbox_;
    QDateTimeEdit* to_datetime_;
    QListWidget* alert_list_;
};

}  // namespace tervalis
