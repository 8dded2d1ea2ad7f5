#pragma once

// The Database dock's name filter dialog. It works on its own copy of the settings; after it
// closes, the caller reads apply(), reset() and filter_settings().

#include "models/projectfilter.h"

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace tervalis {

class ProjectFilterDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProjectFilterDialog(ProjectFilterSettings filter_settings, QWidget* parent = nullptr);

    const ProjectFilterSettings& filter_settings() const { return filter_settings_; }
    bool reset() const { return reset_; }
    bool apply() const { return apply_; }
    QLineEdit* name_line_edit() const { return name_line_edit_; }
    QDialogButtonBox* button_box() const { return button_box_; }

public slots:
    void button_clicked(QAbstractButton* button);

private:
    ProjectFilterSettings filter_settings_;
    bool reset_ = false;
    bool apply_ = false;
    QLabel* name_label_;
    QLineEdit* name_line_edit_;
    QDialogButtonBox* button_box_;
};

}  // namespace tervalis
