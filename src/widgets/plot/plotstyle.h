#pragma once

// The dialog that edits a curve's line style, width, colour, symbol and symbol size. It works on
// its own copy of the style; the caller reads style_settings() after exec() returned Accepted.

#include "widgets/plot/dataobjects.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tervalis {

class PlotStyleDialog : public QDialog {
    Q_OBJECT

public:
    explicit PlotStyleDialog(const CurveStyle& style_settings, QWidget* parent = nullptr);

    // The edited copy; a result only after an accepted run.
    const CurveStyle& style_settings() const { return style_settings_; }
    // Pen styles and symbol codes offered, in box order, with their translated names.
    const QList<std::pair<Qt::PenStyle, QString>>& line_styles() const { return line_styles_; }
    const QList<std::pair<QString, QString>>& symbol_types() const { return symbol_types_; }

    QComboBox* style_combobox() const { return style_combobox_; }
    QSpinBox* width_spinbox() const { return width_spinbox_; }
    QPushButton* color_button() const { return color_button_; }
    QComboBox* symbol_combobox() const { return symbol_combobox_; }
    QSpinBox* symbol_size_spinbox() const { return symbol_size_spinbox_; }
    QDialogButtonBox* button_box() const { return button_box_; }

    void accept() override;
    // Shows the style's colour on the colour button.
    void color_changed();

public slots:
    // Asks for a colour; a cancelled chooser changes nothing.
    void open_color_dialog();

private:
    QList<std::pair<Qt::PenStyle, QString>> line_styles_;
    QList<std::pair<QString, QString>> symbol_types_;
    CurveStyle style_settings_;
    QGridLayout* grid_layout_ = nullptr;
    QLabel* style_label_ = nullptr;
    QComboBox* style_combobox_ = nullptr;
    QLabel* width_label_ = nullptr;
    QSpinBox* width_spinbox_ = nullptr;
    QLabel* color_label_ = nullptr;
    QPushButton* color_button_ = nullptr;
    QLabel* symbol_label_ = nullptr;
    QComboBox* symbol_combobox_ = nullptr;
    QLabel* symbol_size_label_ = nullptr;
    QSpinBox* symbol_size_spinbox_ = nullptr;
    QDialogButtonBox* button_box_ = nullptr;
};

}  // namespace tervalis
