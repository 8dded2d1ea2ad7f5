#pragma once

#include <QDialog>
#include <QPixmap>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace tervalis {

// Shows the logo, the program's name and version, the organization and its web domain.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* logo() const { return logo_; }
    QLabel* name_label() const { return name_label_; }
    QLabel* organization_label() const { return organization_label_; }
    QLabel* domain_label() const { return domain_label_; }
    QDialogButtonBox* button_box() const { return button_box_; }

private:
    QVBoxLayout* main_layout_;
    QGridLayout* grid_layout_;
    QPixmap pixmap_;
    QLabel* logo_;
    QLabel* name_label_;
    QLabel* organization_label_;
    QLabel* domain_label_;
    QDialogButtonBox* button_box_;
};

}  // namespace tervalis
