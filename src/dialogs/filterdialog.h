#pragma once

// The frame of the docks' filter dialogs: Apply, Cancel and Reset below the fields. Each button
// closes the dialog; afterwards apply() or reset() tells which one did (neither after Cancel,
// Escape or the window's close button).

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QVBoxLayout;

namespace tervalis {

class FilterDialogBase : public QDialog {
    Q_OBJECT

public:
    bool apply() const { return apply_; }
    bool reset() const { return reset_; }
    QDialogButtonBox* button_box() const { return button_box_; }

public slots:
    void button_clicked(QAbstractButton* button);

protected:
    using QDialog::QDialog;

    // Adds a stretch and the buttons to `layout`, below the fields; Apply is the default button.
    void add_buttons(QVBoxLayout* layout);
    // Apply: writes the fields into the dialog's copy of the settings.
    virtual void write_settings() = 0;

private:
    bool apply_ = false;
    bool reset_ = false;
    QDialogButtonBox* button_box_ = nullptr;
};

}  // namespace tervalis
