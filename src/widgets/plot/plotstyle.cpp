/*
 * Builds the curve style form, fills it from a private copy of the caller's style and writes the
 * choices back on OK. The combo boxes carry the pen style or symbol code as item data behind each
 * translated name, so reading a choice back doesn't depend on the language. Line style, width,
 * symbol and symbol size stay in their widgets until accept() collects them. The colour has no
 * such widget: a chosen colour goes straight into the copy, and color_changed() redraws the button
 * from it.
 */
#include "widgets/plot/plotstyle.h"

#include "utils/log.h"
#include "widgets/numberentry.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervalis {

PlotStyleDialog::PlotStyleDialog(const CurveStyle& style_settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Plot Style"));
    line_styles_ = {{Qt::SolidLine, tr("Solid")},
                    {Qt::DashLine, tr("Dash")},
                    {Qt::DotLine, tr("Dot")},
                    {Qt::DashDotLine, tr("Dash Dot")},
                    {Qt::DashDotDotLine, tr("Dash Dot Dot")}};
    symbol_types_ = {{QString(), tr("None")},
                     {QStringLiteral("o"), tr("Circle")},
                     {QStringLiteral("t"), tr("Triangle Downwards")},
                     {QStringLiteral("t1"), tr("Triangle Upwards")},
                     {QStringLiteral("t2"), tr("Triangle Right")},
                     {QStringLiteral("t3"), tr("Triangle Left")},
                     {QStringLiteral("s"), tr("Square")},
                     {QStringLiteral("p"), tr("Pentagon")},
                     {QStringLiteral("h"), tr("Hexagon")},
                     {QStringLiteral("star"), tr("Star")},
                     {QStringLiteral("+"), tr("Plus")},
                     {QStringLiteral("d"), tr("Prism")},
                     {QStringLiteral("x"), tr("Cross")}};
    // The copy must be in place before the widgets are built, because the loops and setValue()
    // calls below take their starting values from it.
    style_settings_ = style_settings;

    auto* layout = new QVBoxLayout(this);
    setLayout(layout);
    grid_layout_ = new QGridLayout();
    layout->addLayout(grid_layout_);

    style_label_ = new QLabel(tr("Line Style"), this);
    grid_layout_->addWidget(style_label_, 0, 0);
    style_combobox_ = new QComboBox(this);
    // The enum is stored as an int, which accept() casts back. A style that isn't in the list
    // matches no entry, so the box stays on the first one, Solid, and OK then writes Solid.
    for (int i = 0; i < line_styles_.size(); ++i) {
        style_combobox_->addItem(line_styles_[i].second, int(line_styles_[i].first));
        if (line_styles_[i].first == style_settings_.style)
            style_combobox_->setCurrentIndex(i);
    }
    grid_layout_->addWidget(style_combobox_, 0, 1);

    width_label_ = new QLabel(tr("Line Width"), this);
    grid_layout_->addWidget(width_label_, 1, 0);
    width_spinbox_ = new WholeSpinBox(this);
    // QSpinBox clamps a value outside its range, so accept() would return the clamped number and
    // not the one passed in.
    width_spinbox_->setValue(style_settings_.width);
    grid_layout_->addWidget(width_spinbox_, 1, 1);

    color_label_ = new QLabel(tr("Color"), this);
    grid_layout_->addWidget(color_label_, 2, 0);
    color_button_ = new QPushButton(this);
    grid_layout_->addWidget(color_button_, 2, 1);

    symbol_label_ = new QLabel(tr("Symbol Type"), this);
    grid_layout_->addWidget(symbol_label_, 3, 0);
    symbol_combobox_ = new QComboBox(this);
    for (int i = 0; i < symbol_types_.size(); ++i) {
        symbol_combobox_->addItem(symbol_types_[i].second, symbol_types_[i].first);
        if (symbol_types_[i].first == style_settings_.symbol)
            symbol_combobox_->setCurrentIndex(i);
    }
    grid_layout_->addWidget(symbol_combobox_, 3, 1);

    symbol_size_label_ = new QLabel(tr("Symbol Size"), this);
    grid_layout_->addWidget(symbol_size_label_, 4, 0);
    symbol_size_spinbox_ = new WholeSpinBox(this);
    symbol_size_spinbox_->setValue(style_settings_.symbol_size);
    grid_layout_->addWidget(symbol_size_spinbox_, 4, 1);

    // The stretch takes up spare height, keeping the rows at the top and the buttons at the bottom
    // when the dialog grows.
    layout->addStretch();
    button_box_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(button_box_);

    connect(color_button_, &QPushButton::pressed, this, &PlotStyleDialog::open_color_dialog);
    connect(button_box_, &QDialogButtonBox::accepted, this, &PlotStyleDialog::accept);
    connect(button_box_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button has no text or background until this call, which needs both the button and the
    // style copy.
    color_changed();
}

// Derives both caption and background from the stored colour. For "#ff8000" the caption is
// "#ff8000" and the background rgb(255,128,0); transparency appears in neither.
void PlotStyleDialog::color_changed()
{
    const QColor color(style_settings_.color);
    color_button_->setText(color.name(QColor::HexRgb));
    color_button_->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                                     .arg(color.red())
                                     .arg(color.green())
                                     .arg(color.blue()));
}

void PlotStyleDialog::open_color_dialog()
{
    // This runs as a slot, so an exception is logged here and doesn't travel into Qt's event
    // handling.
    try {
        const std::optional<QColor> color = prompts().color(this, QColor(style_settings_.color), QString());
        // An empty optional or an invalid colour leaves both the style and the button as they
        // were.
        if (!color || !color->isValid())
            return;
        // The colour is kept as "#rrggbb" text, which drops any alpha. The button reads this
        // field, so it has to be set before color_changed().
        style_settings_.color = color->name(QColor::HexRgb);
        color_changed();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "PlotStyleDialog"));
    }
}

void PlotStyleDialog::accept()
{
    // The widgets are read before QDialog::accept(), since that call ends the run and emits
    // accepted(); whoever reacts to it must already find the new values in the copy.
    style_settings_.width = width_spinbox_->value();
    style_settings_.style = static_cast<Qt::PenStyle>(style_combobox_->currentData().toInt());
    style_settings_.symbol = symbol_combobox_->currentData().toString();
    style_settings_.symbol_size = symbol_size_spinbox_->value();
    QDialog::accept();
}

}  // namespace tervalis
