#pragma once

// The Database dock's name filter dialog. It works on its own copy of the settings; after it
// closes, the caller reads apply(), reset() and filter_settings().

#include "dialogs/filterdialog.h"
#include "models/projectfilter.h"

class QLabel;
class QLineEdit;

namespace tervalis {

class ProjectFilterDialog : public FilterDialogBase {
    Q_OBJECT

public:
    explicit ProjectFilterDialog(ProjectFilterSettings filter_settings, QWidget* parent = nullptr);

    const ProjectFilterSettings& filter_settings() const { return filter_settings_; }
    QLineEdit* name_line_edit() const { return name_line_edit_; }

protected:
    void write_settings() override;

private:
    ProjectFilterSettings filter_settings_;
    QLabel* name_label_;
    QLineEdit* name_line_edit_;
};

}  // namespace tervalis
