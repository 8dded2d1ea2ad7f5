#pragma once

// The floating table of cursor properties over a plot: Δ, Min and Max of X and Y for the span of
// a curve between the two cursors, then the rows of the additional parameters (the spectrum
// level, the waveform level, the modulation and the power), each shown while the plotted curves
// have it. An additional parameter shows its static value unless the cursors give it one.

#include "plotkit/graphics_object.h"
#include "plotkit/graphics_widget_anchor.h"
#include "plotkit/plotkit.h"

#include <QBrush>
#include <QCoreApplication>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <span>
#include <utility>

class QGraphicsGridLayout;

namespace plotkit {
class LabelItem;
}

namespace tervalis {

class BaseDataObject;

struct PropertiesItemOptions {
    std::optional<QSizeF> size{};     // a fixed size; none fits the cells
    std::optional<QPointF> offset{};  // see PropertiesItem::setOffset; none leaves it unanchored
    double horSpacing = 25;
    double verSpacing = 0;
    QPen pen = QPen(Qt::NoPen);
    QBrush brush = QBrush(Qt::NoBrush);
    plotkit::ColorSpec labelTextColor{};  // none: the foreground colour
    bool frame = true;
    QString labelTextSize = QStringLiteral("9pt");
    bool x_datetime = false;  // X cells show dates and times of epoch seconds
};

// The samples between the cursors: views into the curve's own arrays, equally long.
struct PropertiesSpan {
    std::span<const double> x;
    std::span<const double> y;
};

class PropertiesItem : public plotkit::GraphicsWidget, public plotkit::GraphicsWidgetAnchor {
    Q_OBJECT

public:
    // The additional parameters, in the order of their rows.
    static inline const QString spectrum_level = QStringLiteral("spectrum_level");
    static inline const QString waveform_level = QStringLiteral("waveform_level");
    static inline const QString modulation = QStringLiteral("modulation");
    static inline const QString power = QStringLiteral("power");
    static QStringList additional_parameters_keys();
    static constexpr int property_rows = 3;  // "Δ", "Min", "Max"

    explicit PropertiesItem(const PropertiesItemOptions& options = {}, QGraphicsItem* parent = nullptr);

    // Shows the rows whose keys are listed and hides the others.
    void set_enabled_additional_parameters(const QStringList& parameters);
    // Stores the value rounded to 4 decimals; it reaches its cell at once unless the cells show
    // a cursor range.
    void set_static_additional_parameter_value(const QString& parameter, std::optional<double> value);
    // Writes the cells: without points every property cell reads "-"; without a data object no
    // level is computed. An empty span gives "-" for Min, Max and the level.
    void set_data(const std::optional<std::pair<QPointF, QPointF>>& points, const std::optional<PropertiesSpan>& data,
                  const BaseDataObject* data_object = nullptr);

    std::optional<QPointF> offset() const { return offset_; }
    // Anchors by the offset: a positive x from the parent's left edge, zero or negative from its
    // right edge; y likewise from the top or the bottom. Throws without a parent.
    void setOffset(const QPointF& offset);
    QPen pen() const { return pen_; }
    // Repaints also for an equal pen.
    void setPen(const QPen& pen);
    QBrush brush() const { return brush_; }
    void setBrush(const QBrush& brush);
    plotkit::ColorSpec labelTextColor() const { return label_text_color_; }
    // Stored as a colour; the cells keep the colour they were made with.
    void setLabelTextColor(const plotkit::ColorSpec& color);
    QString labelTextSize() const { return label_text_size_; }
    void setLabelTextSize(const QString& size);
    // Sets the parent, then anchors there by the offset when one is set.
    void setParentItem(QGraphicsItem* parent);
    // Fits the geometry to the cells (each cell's width plus 3 along a row, the tallest cell of
    // each row), unless the size is fixed.
    void updateSize();
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Takes the left button's drags; a drag moves the table and anchors it by its nearer edges.
    void hoverEvent(plotkit::HoverEvent* event) override;
    void mouseDragEvent(plotkit::MouseDragEvent* event) override;

    bool x_datetime() const { return x_datetime_; }
    bool frame() const { return frame_; }
    std::optional<QSizeF> fixed_size() const { return size_; }
    bool cursor_range_valid() const { return cursor_range_valid_; }
    QGraphicsGridLayout* grid() const { return layout_; }
    // Element 0 the "Δ" row, 1 "Min", 2 "Max".
    const QList<plotkit::LabelItem*>& x_properties_items() const { return x_properties_items_; }
    const QList<plotkit::LabelItem*>& y_properties_items() const { return y_properties_items_; }
    // By key: the translated row title, the title cell, the value cell, the static value.
    QString additional_parameter_name(const QString& key) const;
    plotkit::LabelItem* additional_parameter_label(const QString& key) const;
    plotkit::LabelItem* additional_parameter_value_label(const QString& key) const;
    std::optional<double> additional_parameter_static_value(const QString& key) const;

private:
    struct Parameter {
        QString name;
        plotkit::LabelItem* label = nullptr;
        plotkit::LabelItem* value_label = nullptr;
        std::optional<double> static_value{};
    };

    plotkit::LabelItem* make_cell(const QString& text);
    const Parameter& parameter(const QString& key) const;
    Parameter& parameter(const QString& key);
    void show_static_value(const Parameter& parameter);
    // Lets the widget take the size its shown cells need.
    void fit_to_cells();

    QGraphicsGridLayout* layout_;
    bool x_datetime_;
    bool cursor_range_valid_ = false;
    std::optional<QSizeF> size_;
    bool frame_;
    QPen pen_;
    QBrush brush_;
    plotkit::ColorSpec label_text_color_;
    QString label_text_size_;
    std::optional<QPointF> offset_;
    std::map<QString, Parameter> parameters_;
    QList<plotkit::LabelItem*> x_properties_items_;
    QList<plotkit::LabelItem*> y_properties_items_;
};

}  // namespace tervalis
