/*
 * Shows a small table over a plot: the distance between two cursors, the minimum and maximum of
 * the samples passed in, and extra rows such as level or power. The constructor creates all the
 * cells once; later calls only change their text or visibility. set_data() refreshes the table and
 * computes a level for a spectrum or waveform, while the other extra rows show their stored static
 * value. Unless a fixed size was given, the item is resized to its cells after such changes. It
 * can be moved by dragging with the left button.
 */
#include "widgets/plot/propertiesitem.h"

#include "api/database/pellixdescription/capturecodes.h"
#include "plotkit/label_item.h"
#include "utils/log.h"
#include "utils/pyfloat.h"
#include "widgets/plot/dataobjects.h"
#include "widgets/plot/numerics.h"

#include <QCoreApplication>
#include <QGraphicsGridLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tervalis {
namespace {

// Stands in any cell that has no value to show.
const QString no_value = QStringLiteral("-");

QString number_text(double value)
{
    return float_repr(value);
}

}  // namespace

// The order matters: the constructor pairs these keys with its list of names by index and lays the
// rows out in the same order.
QStringList PropertiesItem::additional_parameters_keys()
{
    return {spectrum_level, waveform_level, modulation, power};
}

PropertiesItem::PropertiesItem(const PropertiesItemOptions& options, QGraphicsItem* parent)
    : plotkit::GraphicsWidget(parent), plotkit::GraphicsWidgetAnchor(this), layout_(new QGraphicsGridLayout),
      x_datetime_(options.x_datetime), size_(options.size), frame_(options.frame), pen_(options.pen),
      brush_(options.brush), label_text_color_(options.labelTextColor), label_text_size_(options.labelTextSize),
      offset_(options.offset)
{
    // Keeps the table at the same size on screen when the view is zoomed or scaled.
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    layout_->setVerticalSpacing(options.verSpacing);
    layout_->setHorizontalSpacing(options.horSpacing);
    layout_->setContentsMargins(0, 0, 0, 0);
    setLayout(layout_);
    // With a fixed size the geometry is set once here, and both fit_to_cells() and updateSize()
    // then return early.
    if (size_)
        setGeometry(QRectF(QPointF(0, 0), *size_));

    // Row 0 holds the column headings and column 0 the row titles, which leaves the corner cell
    // empty.
    layout_->addItem(make_cell(tr("X")), 0, 1);
    layout_->addItem(make_cell(tr("Y")), 0, 2);
    const QStringList titles = {tr("Δ"), tr("Min"), tr("Max")};
    for (int i = 0; i < property_rows; ++i)
        layout_->addItem(make_cell(titles[i]), i + 1, 0);
    // Index 0 of these lists is the Δ row, 1 is Min and 2 is Max; set_data() relies on this order.
    for (int i = 0; i < property_rows; ++i) {
        plotkit::LabelItem* x_cell = make_cell(no_value);
        plotkit::LabelItem* y_cell = make_cell(no_value);
        x_properties_items_.append(x_cell);
        y_properties_items_.append(y_cell);
        layout_->addItem(x_cell, i + 1, 1);
        layout_->addItem(y_cell, i + 1, 2);
    }

    // One row stays empty between the properties and the additional parameters.
    const QStringList names = {tr("Level"), tr("Level"), tr("Modulation"), tr("Power")};
    const QStringList keys = additional_parameters_keys();
    // With three property rows, these take grid rows 1 to 3, row 4 stays empty and the first
    // parameter goes into row 5.
    const int first_row = property_rows + 2;
    for (int i = 0; i < keys.size(); ++i) {
        Parameter& row = parameters_[keys[i]];
        row.name = names[i];
        row.label = make_cell(row.name);
        layout_->addItem(row.label, first_row + i, 0);
        // Parameter rows start hidden, and set_enabled_additional_parameters() reveals them. The
        // value cell spans the X and Y columns, as a parameter has a single value.
        row.label->hide();
        row.value_label = make_cell(no_value);
        layout_->addItem(row.value_label, first_row + i, 1, 1, 2);
        row.value_label->hide();
    }
    fit_to_cells();
}

plotkit::LabelItem* PropertiesItem::make_cell(const QString& text)
{
    plotkit::LabelOptions options;
    options.color = label_text_color_;
    options.justify = QStringLiteral("left");
    options.size = label_text_size_;
    return new plotkit::LabelItem(text, options);
}

// Throws on an unknown key, so callers get a valid row or an exception and don't need to test for
// null.
const PropertiesItem::Parameter& PropertiesItem::parameter(const QString& key) const
{
    const auto found = parameters_.find(key);
    if (found == parameters_.end())
        throw Error(QCoreApplication::translate("Program", "No additional parameter \"%1\"").arg(key));
    return found->second;
}

PropertiesItem::Parameter& PropertiesItem::parameter(const QString& key)
{
    // The cast is sound because this overload runs only on a non-const object; it reuses the
    // lookup and its error.
    return const_cast<Parameter&>(std::as_const(*this).parameter(key));
}

QString PropertiesItem::additional_parameter_name(const QString& key) const
{
    return parameter(key).name;
}

plotkit::LabelItem* PropertiesItem::additional_parameter_label(const QString& key) const
{
    return parameter(key).label;
}

plotkit::LabelItem* PropertiesItem::additional_parameter_value_label(const QString& key) const
{
    return parameter(key).value_label;
}

std::optional<double> PropertiesItem::additional_parameter_static_value(const QString& key) const
{
    return parameter(key).static_value;
}

// Goes through the known keys and not the argument, so rows that aren't listed get hidden, unknown
// names are ignored and an empty list hides all the parameter rows.
void PropertiesItem::set_enabled_additional_parameters(const QStringList& parameters)
{
    for (const QString& key : additional_parameters_keys()) {
        const Parameter& row = parameter(key);
        const bool enabled = parameters.contains(key);
        row.label->setVisible(enabled);
        row.value_label->setVisible(enabled);
    }
    fit_to_cells();
}

// Stores the value rounded to 4 decimals, or clears it when the optional is empty. An unknown key
// throws.
void PropertiesItem::set_static_additional_parameter_value(const QString& parameter_key, std::optional<double> value)
{
    Parameter& row = parameter(parameter_key);
    if (value)
        value = round_decimal(*value, 4);
    row.static_value = value;
    // While there is a cursor range the cell may hold a level computed from it, so the new value
    // is only stored. The next set_data() shows it if that row isn't computed.
    if (!cursor_range_valid_) {
        show_static_value(row);
        fit_to_cells();
    }
}

void PropertiesItem::show_static_value(const Parameter& row)
{
    row.value_label->setText(row.static_value ? number_text(*row.static_value) : no_value);
}

// The inputs act separately: points fill the Δ row, data fills Min and Max, and the type of
// data_object decides which level is computed. Whatever is missing turns its cells back to a dash
// or to the static value.
void PropertiesItem::set_data(const std::optional<std::pair<QPointF, QPointF>>& points,
                              const std::optional<PropertiesSpan>& data, const BaseDataObject* data_object)
{
    // Depends on the points alone, even if no samples come with them;
    // set_static_additional_parameter_value() reads it.
    cursor_range_valid_ = points.has_value();

    if (points) {
        // The absolute difference makes the order of the cursors irrelevant: x values of 10.25 and
        // 12.5 give 2.25 either way.
        x_properties_items_[0]->setText(number_text(round_decimal(std::abs(points->first.x() - points->second.x()), 2)));
        y_properties_items_[0]->setText(number_text(round_decimal(std::abs(points->first.y() - points->second.y()), 2)));
    } else {
        x_properties_items_[0]->setText(no_value);
        y_properties_items_[0]->setText(no_value);
    }

    // Empty or unequal lists count as no samples. The check also protects the code below, since
    // minmax_element() returns the end iterator for an empty range and that must not be
    // dereferenced.
    const bool samples = data && !data->x.empty() && data->x.size() == data->y.size();
    double x_first = 0;  // the smallest and largest x, when there are samples
    double x_last = 0;
    if (samples) {
        const auto [x_low, x_high] = std::minmax_element(data->x.begin(), data->x.end());
        x_first = *x_low;
        x_last = *x_high;
        const auto [y_low, y_high] = std::minmax_element(data->y.begin(), data->y.end());
        // Rounding is for display only; the level calculation further down gets the unrounded
        // x_first and x_last. With x_datetime_ set, Min and Max are shown as dates while the Δ
        // stays a number.
        const double xmin = round_decimal(x_first, 2);
        const double xmax = round_decimal(x_last, 2);
        x_properties_items_[1]->setText(x_datetime_ ? datetime_string(xmin) : number_text(xmin));
        x_properties_items_[2]->setText(x_datetime_ ? datetime_string(xmax) : number_text(xmax));
        y_properties_items_[1]->setText(number_text(round_decimal(*y_low, 2)));
        y_properties_items_[2]->setText(number_text(round_decimal(*y_high, 2)));
    } else {
        for (int i = 1; i < property_rows; ++i) {
            x_properties_items_[i]->setText(no_value);
            y_properties_items_[i]->setText(no_value);
        }
    }

    // The level between the cursors, for a spectrum or a waveform.
    QString written;
    if (data) {
        // A null data_object fails both casts, so no level is computed and written stays empty.
        if (const auto* spectrum = dynamic_cast<const SpectrumDataObject*>(data_object)) {
            written = spectrum_level;
            QString text = no_value;
            if (samples) {
                const bool harmonic =
                    spectrum->data_source->range_type() == int(RangeType::HARMONIC_SYNCHRONOUS);
                // Spectra ascend in x: every sample strictly inside the range lies in the span.
                text = number_text(round_decimal(
                    calculate_overall_level_spectrum(data->x, data->y, {x_first, x_last}, harmonic), 3));
            }
            parameter(written).value_label->setText(text);
        } else if (dynamic_cast<const WaveFormDataObject*>(data_object) != nullptr) {
            written = waveform_level;
            const QString text = samples ? number_text(round_decimal(level_waveform(data->x, data->y), 4)) : no_value;
            parameter(written).value_label->setText(text);
        }
    }
    // Rows not computed in this call return to their static value. This removes an old result, for
    // example the spectrum level once a waveform is shown.
    for (const QString& key : additional_parameters_keys())
        if (key != written)
            show_static_value(parameter(key));
    // The new texts may be wider or narrower than the old ones, so the item is fitted again.
    fit_to_cells();
}

// The offset is also remembered, so that setParentItem() can apply it again.
void PropertiesItem::setOffset(const QPointF& offset)
{
    offset_ = offset;
    anchorByOffset(offset);
}

void PropertiesItem::setPen(const QPen& pen)
{
    pen_ = pen;
    update();
}

void PropertiesItem::setBrush(const QBrush& brush)
{
    if (brush == brush_)
        return;
    brush_ = brush;
    update();
}

void PropertiesItem::setLabelTextColor(const plotkit::ColorSpec& color)
{
    label_text_color_ = plotkit::mkColor(color);
    update();
}

void PropertiesItem::setLabelTextSize(const QString& size)
{
    label_text_size_ = size;
    update();
}

void PropertiesItem::setParentItem(QGraphicsItem* parent)
{
    // The base class takes the new parent first, so that the anchoring after it works with that
    // parent. Without a stored offset no anchoring is done here.
    plotkit::GraphicsWidget::setParentItem(parent);
    if (offset_)
        anchorByOffset(*offset_);
}

// Measures the cells' current geometry: the widest row sets the width and the tallest cells of the
// rows add up to the height. Each cell gets 3 extra units of width, so cells of 20, 40 and 40 make
// a row of 109. Grid positions without an item are skipped.
void PropertiesItem::updateSize()
{
    if (size_)
        return;
    double width = 0;
    double height = 0;
    for (int r = 0; r < layout_->rowCount(); ++r) {
        double row_width = 0;
        double row_height = 0;
        for (int c = 0; c < layout_->columnCount(); ++c) {
            if (QGraphicsLayoutItem* item = layout_->itemAt(r, c)) {
                const QRectF cell = item->geometry();
                row_width += cell.width() + 3;
                row_height = std::max(row_height, cell.height());
            }
        }
        width = std::max(width, row_width);
        height += row_height;
    }
    setGeometry(QRectF(0, 0, width, height));
}

void PropertiesItem::fit_to_cells()
{
    if (size_)
        return;
    // Invalidating drops the layout's cached size hints so that the preferred size reflects the
    // new texts. activate() then places the cells at once and doesn't wait for the next event.
    layout_->invalidate();
    resize(layout_->effectiveSizeHint(Qt::PreferredSize));
    layout_->activate();
}

QRectF PropertiesItem::boundingRect() const
{
    return QRectF(0, 0, size().width(), size().height());
}

void PropertiesItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Without a frame neither border nor background is drawn; the text cells are separate items
    // and paint themselves.
    if (!frame_)
        return;
    painter->setPen(pen_);
    painter->setBrush(brush_);
    painter->drawRect(boundingRect());
}

void PropertiesItem::hoverEvent(plotkit::HoverEvent* event)
{
    // Claims left-button drags while the pointer is over the table, which are then handled in
    // mouseDragEvent(). An exit event claims nothing.
    if (!event->isExit())
        event->acceptDrags(Qt::LeftButton);
}

void PropertiesItem::mouseDragEvent(plotkit::MouseDragEvent* event)
{
    // Other buttons return before accept(), leaving the event unaccepted.
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    try {
        // Moves by the step since the last event: at (10, 10), a drag from (3, 3) to (8, 5) asks
        // for (15, 12).
        autoAnchor(pos() + (event->pos() - event->lastPos()));
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "PropertiesItem"));
    }
}

}  // namespace tervalis
