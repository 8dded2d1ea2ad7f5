/*
 * Draws curves together in a main plot and, where multiple plots are enabled, each curve also in a
 * plot of its own, with optional strips that show and set the visible x and y range. Adding or
 * removing a curve recomputes common limits from the extents stored beside the curves and applies
 * them to plots and strips. One leading plot item, the main one or that of the first curve,
 * exchanges its range with the strips in both directions, and axis links carry it to the other
 * curves' plots. A cursor moved in one curve's plot is followed in the others.
 */
#include "widgets/plot/generalplotwidget.h"

#include "api/database/pellixdescription/capturecodes.h"
#include "plotkit/date_axis_item.h"
#include "plotkit/plot_data_item.h"
#include "plotkit/view_box.h"
#include "utils/error.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/plotitem.h"
#include "widgets/plot/selection.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tervalis {

namespace {

// Scalar trends and frequency dynamics share the DynamicDataObject base, so one cast recognises
// both.
bool is_trend(const BaseDataObject* data)
{
    return dynamic_cast<const DynamicDataObject*>(data) != nullptr;
}

// Linear search through a list of pairs of a curve and its item, by the curve's address; gives
// end() when the curve has no entry.
template <typename Map>
auto find_entry(Map& map, const BaseDataObject* data)
{
    return std::find_if(map.begin(), map.end(), [data](const auto& entry) { return entry.first.get() == data; });
}

}  // namespace

BaseRangePlot::BaseRangePlot(QWidget* parent)
    : plotkit::PlotWidget(parent, [] {
          plotkit::PlotWidgetOptions options;
          options.enableMouse = false;
          options.enableMenu = false;
          return options;
      }())
{
    hideAxis(QStringLiteral("left"));
    hideAxis(QStringLiteral("bottom"));
    getPlotItem()->setMouseEnabled(false, false);
    getPlotItem()->setMenuEnabled(false);
    getPlotItem()->hideButtons();
    // Without padding a strip spans just the range it is given, so its region lines up with the
    // limits set in update_all_plot_limits.
    getPlotItem()->setDefaultPadding(0);
}

plotkit::PlotDataItem* BaseRangePlot::item_of(const BaseDataObject* data) const
{
    auto it = find_entry(plot_data_items, data);
    return it == plot_data_items.end() ? nullptr : it->second;
}

XRangePlot::XRangePlot(QWidget* parent) : BaseRangePlot(parent)
{
    span_item = new plotkit::LinearRegionItem();
    addItem(span_item);
}

YRangePlot::YRangePlot(QWidget* parent) : BaseRangePlot(parent)
{
    // The y strip's region is turned to the other orientation, as it selects a range of y values.
    plotkit::LinearRegionOptions options;
    options.horizontal = true;
    span_item = new plotkit::LinearRegionItem(options);
    addItem(span_item);
}

// Measures a curve once, when it is added, so that later limit updates need not walk its samples
// again. Samples whose x or y is not finite are left out of the extents. With x = 0, 0.5, 1 and y
// = NaN, 3, -1 the result is two points, x from 0.5 to 1, y from -1 to 3, and step 0.5.
CurveExtents curve_extents(const BaseDataObject& data)
{
    const std::vector<double>& x = data.x_data();
    const std::vector<double>& y = data.y_data();
    CurveExtents extents;
    extents.x_min = extents.y_min = std::numeric_limits<double>::infinity();
    extents.x_max = extents.y_max = -std::numeric_limits<double>::infinity();
    std::optional<double> first_x;
    std::optional<double> step;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]))
            continue;
        // The step is the distance between the first two finite x values. It is taken before y is
        // tested, so a gap in y at the start does not widen it.
        if (!first_x)
            first_x = x[i];
        else if (!step)
            step = std::fabs(x[i] - *first_x);
        if (!std::isfinite(y[i]))
            continue;
        ++extents.points;
        extents.x_min = std::min(extents.x_min, x[i]);
        extents.x_max = std::max(extents.x_max, x[i]);
        extents.y_min = std::min(extents.y_min, y[i]);
        extents.y_max = std::max(extents.y_max, y[i]);
    }
    // Without a usable point the infinities set above must not get out; combined_limits skips
    // extents with no points.
    if (extents.points == 0)
        return CurveExtents{};
    if (step)
        extents.step = *step;
    else  // one point: a trend's x span, else the point's x / 100
        extents.step = is_trend(&data) ? 10.0 : std::fabs(*first_x) / 100.0;
    return extents;
}

// Merges the curves' extents into one pair of axis ranges, with margins that depend on the kind of
// curve. Gives none when no curve contributes, for example for an empty list.
std::optional<PlotLimits> combined_limits(const std::vector<std::pair<const BaseDataObject*, CurveExtents>>& curves)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x_lo = inf, x_hi = -inf, y_lo = inf, y_hi = -inf, step = inf;
    bool spectrum_at_zero = false;
    for (const auto& [data, e] : curves) {
        if (e.points == 0)
            continue;
        step = std::min(step, e.step);
        const double y_span = std::fabs(e.y_max - e.y_min);
        double lx = e.x_min, ux = e.x_max, ly = 0, uy = 0;
        if (dynamic_cast<const SpectrumDataObject*>(data) != nullptr) {
            // A spectrum stands on zero unless it has negative values, and gets 5 % of its span as
            // headroom: values from 2 to 22 give an axis from 0 to 23.
            ly = e.y_min < 0 ? e.y_min - y_span / 20 : 0.0;
            uy = e.y_max + y_span / 20;
            spectrum_at_zero = spectrum_at_zero || ly == 0;
        } else if (dynamic_cast<const WaveFormDataObject*>(data) != nullptr) {
            // A waveform gets a margin on both sides: samples from -10 to 10 give -11 to 11.
            ly = e.y_min - y_span / 20;
            uy = e.y_max + y_span / 20;
        } else if (is_trend(data)) {
            // Trend points would sit on the frame, so x gets a margin as well. If all points share
            // one time, a span of 10 seconds is assumed, which leaves half a second on each side.
            double x_span = std::fabs(e.x_max - e.x_min);
            if (x_span == 0)
                x_span = 10;
            // A flat trend borrows the distance of its value from 10 as its span: a constant 4
            // gives 6, hence limits of 3.7 and 4.3. A constant 10 gives 0 and is left to the
            // widening further down.
            double trend_y_span = y_span == 0 ? std::fabs(e.y_min - 10) : y_span;
            lx = e.x_min - x_span / 20;
            ux = e.x_max + x_span / 20;
            ly = e.y_min - trend_y_span / 20;
            uy = e.y_max + trend_y_span / 20;
        } else {
            continue;
        }
        x_lo = std::min(x_lo, lx);
        x_hi = std::max(x_hi, ux);
        y_lo = std::min(y_lo, ly);
        y_hi = std::max(y_hi, uy);
    }
    // The bounds are still infinite if no curve got as far as the merge.
    if (!std::isfinite(x_lo) || !std::isfinite(y_lo))
        return std::nullopt;
    // An axis of zero height cannot be drawn, so it is widened by a twentieth of the value, or by
    // 1 at zero. A flat waveform at 5 gets 4.75 to 5.25 and one at 0 gets -1 to 1, while an
    // all-zero spectrum keeps its base and gets 0 to 1.
    if (y_hi == y_lo) {
        const double widen = y_lo == 0 ? 1.0 : std::fabs(y_lo) / 20;
        if (!(spectrum_at_zero && y_lo == 0))
            y_lo -= widen;
        y_hi += widen;
    }
    PlotLimits limits;
    limits.x = {x_lo, x_hi};
    limits.y = {y_lo, y_hi};
    // Zooming in stops at a tenth of the finest step among the curves, and for y at a thousandth
    // of the full height.
    limits.min_x_span = step / 10;
    limits.min_y_span = std::fabs(y_hi - y_lo) / 1000;
    return limits;
}

// Builds the nested splitters: the vertical one holds the plots above the x strip, the horizontal
// one holds that column beside the y strip. The main item must exist before the range connection
// is made at the end.
GeneralPlotWidget::GeneralPlotWidget(const GeneralPlotOptions& options, QWidget* parent)
    : QWidget(parent), options_(options)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // selection_ stays null without cursors, so its users test it first.
    if (options_.cursors_enabled)
        selection_ = std::make_unique<Selection>();

    horizontal_splitter_ = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(horizontal_splitter_);
    vertical_splitter_ = new QSplitter(Qt::Vertical, this);
    horizontal_splitter_->addWidget(vertical_splitter_);
    graphics_layout_widget_ = new BaseGraphicsLayoutWidget(this);
    vertical_splitter_->addWidget(graphics_layout_widget_);
    main_plot_item_ = create_plot(options_.datetime_axis);
    graphics_layout_widget_->addItem(main_plot_item_, 0, 0);

    if (options_.horizontal_scale_enabled) {
        x_range_plot_ = new XRangePlot(this);
        vertical_splitter_->addWidget(x_range_plot_);
        connect(x_range_plot_->span_item, &plotkit::LinearRegionItem::sigRegionChanged, this,
                &GeneralPlotWidget::x_range_span_changed);
    }
    if (options_.vertical_scale_enabled) {
        y_range_plot_ = new YRangePlot(this);
        horizontal_splitter_->addWidget(y_range_plot_);
        connect(y_range_plot_->span_item, &plotkit::LinearRegionItem::sigRegionChanged, this,
                &GeneralPlotWidget::y_range_span_changed);
    }
    // Index 0 is the plot side in both splitters; it takes the extra space when the widget grows.
    horizontal_splitter_->setStretchFactor(0, 10);
    vertical_splitter_->setStretchFactor(0, 10);
    connect(graphics_layout_widget_->scene(), &plotkit::GraphicsScene::sigMouseClicked, this,
            &GeneralPlotWidget::mouse_clicked);
    update_range_plots_connections();
}

// The range connection is cut first, so that taking the items apart cannot call back into this
// widget, and the selection is dropped while the object it refers to still exists.
GeneralPlotWidget::~GeneralPlotWidget()
{
    disconnect(range_changed_connection_);
    if (selection_)
        selection_->remove_selection();
    // The scene would delete the shown plot items; take them out and delete every one here.
    graphics_layout_widget_->clear();
    for (auto& [data, item] : additional_plot_items_)
        delete item;
    delete main_plot_item_;
}

// The main item comes first, then the curves' own items, whichever view is shown. Settings applied
// through this list therefore also reach items that are not visible at the moment.
std::vector<CustomPlotItem*> GeneralPlotWidget::plots() const
{
    std::vector<CustomPlotItem*> items{main_plot_item_};
    for (const auto& [data, item] : additional_plot_items_)
        items.push_back(item);
    return items;
}

CustomPlotItem* GeneralPlotWidget::additional_plot_item(const BaseDataObject* data) const
{
    auto it = find_entry(additional_plot_items_, data);
    return it == additional_plot_items_.end() ? nullptr : it->second;
}

// Makes an item in the current mode and connects its signals. The item has no parent here: the
// destructor deletes the main item and the remaining curve items, remove_data those of removed
// curves.
CustomPlotItem* GeneralPlotWidget::create_plot(bool datetime_axis)
{
    CustomPlotItemOptions plot_options{current_mode_};
    plot_options.harmonic_indicators_enabled = options_.harmonic_indicators_enabled;
    plot_options.subharmonic_indicators_enabled = options_.subharmonic_indicators_enabled;
    plot_options.side_indicators_enabled = options_.side_indicators_enabled;
    plot_options.cursors_enabled = options_.cursors_enabled;
    plot_options.x_datetime = options_.datetime_axis;
    plot_options.markers_enabled = options_.marker_mode != MarkersMode::NONE;
    if (datetime_axis)
        plot_options.plot_item.axisItems[QStringLiteral("bottom")] = new plotkit::DateAxisItem(QStringLiteral("bottom"));
    auto* plot_item = new CustomPlotItem(plot_options);
    plot_item->setMenuEnabled(false);
    plot_item->hideButtons();
    plot_item->showGrid(true, true, 0.1);
    connect(plot_item, &CustomPlotItem::set_primary_cursor_signal, this, &GeneralPlotWidget::set_primary_cursor);
    connect(plot_item, &CustomPlotItem::cursor_selected_signal, this, &GeneralPlotWidget::cursor_selected);
    connect(plot_item, &CustomPlotItem::indicator_selected_signal, this, &GeneralPlotWidget::indicator_selected);
    connect(plot_item, &CustomPlotItem::marker_selected_signal, this, &GeneralPlotWidget::marker_selected);
    // The signal carries only the cursor index and the visibility, so the lambda adds the item
    // that sent it.
    connect(plot_item, &CustomPlotItem::cursor_changed_signal, this,
            [this, plot_item](int cursor_index, bool visible) { cursor_changed(plot_item, cursor_index, visible); });
    connect(plot_item, &CustomPlotItem::cursor_position_changed, this, &GeneralPlotWidget::cursor_position_changed);
    connect_menus_and_indicators(plot_item);
    return plot_item;
}

void GeneralPlotWidget::set_mode(Mode mode)
{
    if (mode == current_mode_)
        return;
    // The new mode is stored before the signal goes out, so listeners that ask for it get the new
    // value, although the plot items are switched only afterwards.
    current_mode_ = mode;
    emit mode_changed_signal(mode);
    for (CustomPlotItem* plot_item : plots())
        plot_item->set_mode(mode);
    if (selection_)
        remove_selection();
    update_marker_creation_button();
}

QString GeneralPlotWidget::next_color()
{
    // The palette is used in a circle: with 8 colours, the ninth call gives the first one again.
    // The counter moves on at each call and does not go back when a curve is removed.
    const QString color = QString::fromLatin1(colors[color_index_ % colors.size()]);
    ++color_index_;
    return color;
}

std::shared_ptr<BaseDataObject> GeneralPlotWidget::add_data(const std::shared_ptr<BaseDataObject>& data)
{
    // data_ and extents_ run in parallel: entry i of one belongs to entry i of the other. They
    // must grow and shrink together, since update_all_plot_limits pairs them by index.
    data_.push_back(data);
    extents_.push_back(curve_extents(*data));
    plotkit::PlotDataOptions arguments = data->plot_arguments_dict();
    arguments.pen = plotkit::mkPen(data->color);
    main_plot_item_->add_data(data, arguments);
    // The curve's own plot is made at once even in the single view, so it is ready when the view
    // changes; the links must then be renewed to include it.
    if (options_.multiple_enabled) {
        CustomPlotItem* plot_item = create_plot(options_.datetime_axis);
        plot_item->add_data(data, arguments);
        additional_plot_items_.emplace_back(data, plot_item);
        update_additional_plot_links();
    }
    // The strips share the curve's buffers; nothing changes them.
    plotkit::PlotDataOptions strip_arguments = arguments;
    // The strips draw the bare line, without symbols.
    strip_arguments.symbol = std::nullopt;
    for (BaseRangePlot* strip : {static_cast<BaseRangePlot*>(x_range_plot_), static_cast<BaseRangePlot*>(y_range_plot_)})
        if (strip != nullptr)
            strip->plot_data_items.emplace_back(data, strip->plot(strip_arguments));
    update_all_plot_limits();
    if (plot_view_ == PlotView::MULTIPLE) {
        rebuild_multiple_layout();
        // In the multiple view there is no leading item until the first curve arrives, so the
        // strips can be connected to it only now.
        if (data_.size() == 1)
            update_range_plots_connections();
    }
    return data;
}

std::shared_ptr<BaseDataObject> GeneralPlotWidget::add_array_data(const std::shared_ptr<BaseDataSource>& data_source,
                                                                  std::optional<QString> color)
{
    const QString chosen = color ? *color : next_color();
    StyleOptions style;
    style.color = chosen;
    const int capture = data_source->capt_type();
    // Both constructors throw when the measurement has no stored array. That happens before
    // add_data runs, so the plot stays as it was.
    if (capture == int(CaptureType::SPECTRUM))
        return add_data(std::make_shared<SpectrumDataObject>(data_source, style));
    if (capture == int(CaptureType::WAVEFORM))
        return add_data(std::make_shared<WaveFormDataObject>(data_source, style));
    // Other capture types have no array curve; the caller gets null and nothing is added.
    return nullptr;
}

std::shared_ptr<BaseDataObject> GeneralPlotWidget::add_scalar_data(
    const QList<std::shared_ptr<DataSource>>& data_sources, int scalar_index, std::optional<QString> color)
{
    // The scalar values are read along, as the trend takes its points from them.
    return add_scalar_data(read_trend_sources(data_sources, true), scalar_index, std::move(color));
}

std::shared_ptr<BaseDataObject> GeneralPlotWidget::add_frequency_dynamic_data(
    const QList<std::shared_ptr<DataSource>>& data_sources, std::pair<double, double> frequency_range,
    std::optional<QString> color)
{
    // No scalar values are needed here: the points come from the spectra.
    return add_frequency_dynamic_data(read_trend_sources(data_sources, false), frequency_range, std::move(color));
}

std::shared_ptr<BaseDataObject> GeneralPlotWidget::add_scalar_data(const QList<TrendSource>& data_sources,
                                                                   int scalar_index, std::optional<QString> color)
{
    StyleOptions style;
    style.color = color ? *color : next_color();
    style.symbol = QStringLiteral("o");
    auto data = std::make_shared<ScalarDynamicObject>(data_sources, scalar_index, style);
    // A trend that kept none of its sources is not added; null tells the caller so.
    if (data->data_source_list().isEmpty())
        return nullptr;
    return add_data(data);
}

std::shared_ptr<BaseDataObject> GeneralPlotWidget::add_frequency_dynamic_data(
    const QList<TrendSource>& data_sources, std::pair<double, double> frequency_range, std::optional<QString> color)
{
    StyleOptions style;
    style.color = color ? *color : next_color();
    style.symbol = QStringLiteral("o");
    auto data = std::make_shared<FrequencyDynamicObject>(data_sources, frequency_range, style);
    if (data->data_source_list().isEmpty())
        return nullptr;
    return add_data(data);
}

void GeneralPlotWidget::remove_data(const std::shared_ptr<BaseDataObject>& data)
{
    // The temporary list holds its own reference, so the curve outlives its removal even if the
    // argument refers to an element of data_.
    remove_data(QList<std::shared_ptr<BaseDataObject>>{data});
}

void GeneralPlotWidget::remove_data(const QList<std::shared_ptr<BaseDataObject>>& curves)
{
    // The whole list is checked before anything is touched, so an unknown curve throws and leaves
    // the plot unchanged.
    for (const std::shared_ptr<BaseDataObject>& data : curves)
        if (std::find(data_.begin(), data_.end(), data) == data_.end())
            throw Error(QCoreApplication::translate("Program", "The curve is not on this plot."));
    if (curves.isEmpty())
        return;
    // This must be asked before the removal, while data_.front() is still the old first curve,
    // whose plot leads the strips and the links in the multiple view.
    const bool reset_signals = curves.contains(data_.front());

    // The selection goes first, while the item it refers to still exists.
    if (selection_ && selection_->selected_object() != nullptr && curves.contains(selection_->selected_object()->data()))
        remove_selection();
    main_plot_item_->remove_data(curves);
    for (const std::shared_ptr<BaseDataObject>& data : curves) {
        auto own = find_entry(additional_plot_items_, data.get());
        if (own != additional_plot_items_.end()) {
            own->second->remove_data(data);
            // The curve's own item is in a scene only while the layout shows it; otherwise there
            // is nothing to take out.
            if (own->second->scene() != nullptr)
                graphics_layout_widget_->removeItem(own->second);
            // Deletion waits for the event loop, so a signal this item is just sending can finish,
            // and the other plots can be linked to a new first item before this one disappears.
            own->second->deleteLater();
            additional_plot_items_.erase(own);
        }
        for (BaseRangePlot* strip :
             {static_cast<BaseRangePlot*>(x_range_plot_), static_cast<BaseRangePlot*>(y_range_plot_)}) {
            if (strip == nullptr)
                continue;
            auto entry = find_entry(strip->plot_data_items, data.get());
            if (entry != strip->plot_data_items.end()) {
                strip->removeItem(entry->second);
                delete entry->second;
                strip->plot_data_items.erase(entry);
            }
        }
        const auto position = std::find(data_.begin(), data_.end(), data);
        // The extents go first because their index is computed from position, which erasing from
        // data_ would invalidate.
        extents_.erase(extents_.begin() + (position - data_.begin()));
        data_.erase(position);
    }
    update_all_plot_limits();
    // The first curve has changed, so the strips must listen to the new leading item and the
    // remaining plots must link to it.
    if (reset_signals) {
        update_range_plots_connections();
        update_additional_plot_links();
    }
    if (plot_view_ == PlotView::MULTIPLE)
        rebuild_multiple_layout();
}

// Lays the curves' plots out again from nothing, one row each in the order of data_. Clearing the
// layout does not delete the items, which additional_plot_items_ still holds.
void GeneralPlotWidget::rebuild_multiple_layout()
{
    graphics_layout_widget_->clear();
    int row = 0;
    for (const auto& curve : data_)
        if (CustomPlotItem* plot_item = additional_plot_item(curve.get()))
            graphics_layout_widget_->addItem(plot_item, row++, 0);
}

void GeneralPlotWidget::update_all_plot_limits()
{
    std::vector<std::pair<const BaseDataObject*, CurveExtents>> curves;
    for (std::size_t i = 0; i < data_.size(); ++i)
        curves.emplace_back(data_[i].get(), extents_[i]);
    const std::optional<PlotLimits> limits = combined_limits(curves);
    // With no curve left to measure, the previous limits and ranges stay in force.
    if (!limits)
        return;
    // Kept for auto_scale, which returns to this range without measuring the curves again.
    auto_scale_range_ = {limits->x, limits->y};
    plotkit::Limits view_limits;
    view_limits.xMin = limits->x.min;
    view_limits.xMax = limits->x.max;
    view_limits.yMin = limits->y.min;
    view_limits.yMax = limits->y.max;
    view_limits.minXRange = limits->min_x_span;
    view_limits.minYRange = limits->min_y_span;
    // Each plot is also set to the full range, so adding or removing a curve ends any zoom.
    for (CustomPlotItem* plot_item : plots()) {
        plot_item->setLimits(view_limits);
        plot_item->setXRange(limits->x.min, limits->x.max);
        plot_item->setYRange(limits->y.min, limits->y.max);
    }
    if (x_range_plot_ != nullptr)
        x_range_plot_->span_item->setBounds(limits->x);
    if (y_range_plot_ != nullptr)
        y_range_plot_->span_item->setBounds(limits->y);
    for (BaseRangePlot* strip : {static_cast<BaseRangePlot*>(x_range_plot_), static_cast<BaseRangePlot*>(y_range_plot_)}) {
        if (strip == nullptr)
            continue;
        strip->setXRange(limits->x.min, limits->x.max);
        strip->setYRange(limits->y.min, limits->y.max);
    }
}

void GeneralPlotWidget::auto_scale()
{
    for (CustomPlotItem* plot_item : plots()) {
        plot_item->setXRange(auto_scale_range_.first.min, auto_scale_range_.first.max);
        plot_item->setYRange(auto_scale_range_.second.min, auto_scale_range_.second.max);
    }
}

// The item whose range the strips show and set. In the multiple view this is the first curve's
// plot, since the others follow it through their links; it is null there while no curve is
// present.
CustomPlotItem* GeneralPlotWidget::leading_plot_item() const
{
    if (plot_view_ == PlotView::SINGLE)
        return main_plot_item_;
    if (additional_plot_items_.empty() || data_.empty())
        return nullptr;
    return additional_plot_item(data_.front().get());
}

// Carries a range change of the leading plot to the strips. An axis whose strip is itself causing
// the change is skipped, so its region is not rewritten while the user drags it; the other axis is
// still updated.
void GeneralPlotWidget::main_range_changed()
{
    if (!ignore_x_range_change_)
        update_x_range_span();
    if (!ignore_y_range_change_)
        update_y_range_span();
}

void GeneralPlotWidget::update_x_range_span()
{
    update_range_span(x_range_plot_, 0);
}

void GeneralPlotWidget::update_y_range_span()
{
    update_range_span(y_range_plot_, 1);
}

void GeneralPlotWidget::update_range_span(BaseRangePlot* strip, int axis)
{
    if (strip == nullptr)
        return;
    // Without the blocker, setting the region would send sigRegionChanged and range_span_changed
    // would write the range back to the plot.
    const QSignalBlocker blocker(strip->span_item);
    if (CustomPlotItem* leading = leading_plot_item()) {
        const plotkit::ViewRange view = leading->viewRange();
        const plotkit::Range range = axis == 0 ? view.x : view.y;
        strip->span_item->setRegion(range.min, range.max);
    }
}

void GeneralPlotWidget::x_range_span_changed()
{
    range_span_changed(x_range_plot_, ignore_x_range_change_, 0);
}

void GeneralPlotWidget::y_range_span_changed()
{
    range_span_changed(y_range_plot_, ignore_y_range_change_, 1);
}

// The opposite direction, from strip to plot. The flag of this axis is passed by reference and is
// set only around the range call, during which the leading item reports its new range to
// main_range_changed.
void GeneralPlotWidget::range_span_changed(BaseRangePlot* strip, bool& ignore, int axis)
{
    if (strip == nullptr)
        return;
    ignore = true;
    const plotkit::Range region = strip->span_item->getRegion();
    if (CustomPlotItem* leading = leading_plot_item()) {
        if (axis == 0)
            leading->setXRange(region.min, region.max);
        else
            leading->setYRange(region.min, region.max);
    }
    ignore = false;
}

// Moves the one range connection to the present leading item. The old one is cut first, otherwise
// a former leading plot would go on moving the strips.
void GeneralPlotWidget::update_range_plots_connections()
{
    if (range_changed_connection_) {
        disconnect(range_changed_connection_);
        range_changed_connection_ = {};
    }
    if (CustomPlotItem* leading = leading_plot_item())
        range_changed_connection_ =
            connect(leading, &plotkit::PlotItem::sigRangeChanged, this, &GeneralPlotWidget::main_range_changed);
}

void GeneralPlotWidget::cursor_state_changed(int cursor_index, bool enabled)
{
    // at() throws for an index out of range. An unchanged state ends here, so the signal is sent
    // only on real changes.
    if (cursors_state_.at(cursor_index) == enabled)
        return;
    cursors_state_[cursor_index] = enabled;
    emit cursor_state_changed_signal(cursor_index, enabled);
    // Of the cursors, only cursor 0 affects the marker button, and only in cursor mode.
    if (cursor_index == 0 && current_mode_ == Mode::Cursors)
        update_marker_creation_button();
}

void GeneralPlotWidget::disable_cursor(int cursor_index)
{
    for (CustomPlotItem* plot_item : plots())
        if (plot_item->cursors().at(cursor_index) != nullptr)
            plot_item->set_cursor(nullptr, cursor_index, 0);
    cursor_state_changed(cursor_index, false);
}

void GeneralPlotWidget::cursor_changed(CustomPlotItem*, int cursor_index, bool visible)
{
    if (!selection_ || visible)
        return;
    // A hidden cursor cannot stay selected. Only the index is compared, so hiding it in one plot
    // also ends a selection of the same cursor made in another.
    auto* selected = dynamic_cast<Selection::SelectedCursor*>(selection_->selected_object());
    if (selected != nullptr && selected->cursor_index() == cursor_index)
        remove_selection();
}

// Keeps at most one primary cursor for each index over all plots: the given one is raised first,
// then the same cursor of the other items is lowered.
void GeneralPlotWidget::set_primary_cursor(CustomPlotItem* plot_item, int cursor_index)
{
    Cursor* cursor = plot_item != nullptr ? plot_item->cursors().at(cursor_index) : nullptr;
    if (cursor == nullptr || cursor->primary())
        return;
    cursor->set_primary(true);
    for (CustomPlotItem* other : plots())
        if (other != plot_item && other->cursors().at(cursor_index) != nullptr)
            other->cursors().at(cursor_index)->set_primary(false);
}

void GeneralPlotWidget::cursor_position_changed(CustomPlotItem* plot_item, const std::shared_ptr<BaseDataObject>& data,
                                                int cursor_index, double)
{
    try {
        // Remembered for the arrow keys, which move the cursor in the item that reported last.
        primary_cursors_plot_items_.at(cursor_index) = plot_item;
        auto reporting = std::find_if(additional_plot_items_.begin(), additional_plot_items_.end(),
                                      [plot_item](const auto& entry) { return entry.second == plot_item; });
        // A report from the main plot ends here; only the curves' own plots lead one another.
        if (reporting == additional_plot_items_.end())
            return;
        for (const auto& [curve, other] : additional_plot_items_) {
            if (other == plot_item || other->plot_data_items().empty())
                continue;
            // No curve means the cursor was taken away, so it is taken from the other plots as
            // well.
            if (!data) {
                other->set_cursor(nullptr, cursor_index, 0, true);
                continue;
            }
            const std::shared_ptr<BaseDataObject>& target = other->plot_data_items().front().first;
            // The plots are matched by x and not by index, since their curves may be sampled
            // differently: x = 5 is sample 10 at a step of 0.5 from zero, but sample 20 at a step
            // of 0.25.
            const double x = plot_item->cursors().at(cursor_index)->get_coordinates().first;
            // Clamped to the target curve's ends.
            other->set_cursor(target, cursor_index, x_to_index(target->x_data(), x), true);
        }
    } catch (const std::exception& error) {
        // The error is logged and ends here, as Qt does not support exceptions that leave a slot.
        log::exception(error, QCoreApplication::translate("Logging", "The cursor could not follow to the other plots"));
    }
}

void GeneralPlotWidget::move_cursor_left(int cursor_index)
{
    CustomPlotItem* plot_item = primary_cursors_plot_items_.at(cursor_index);
    Cursor* cursor = plot_item != nullptr ? plot_item->cursors().at(cursor_index) : nullptr;
    if (cursor == nullptr || !cursor->data())
        return;
    const double index = cursor->position_index();
    if (index <= 0)
        return;
    // A position between samples goes to the sample on its left, one on a sample goes to the
    // previous: 4.3 gives 4, 4 gives 3, and 0.4 gives 0.
    const double target = std::ceil(index) - 1;
    plot_item->set_cursor(cursor->data(), cursor_index, std::max(target, 0.0));
}

void GeneralPlotWidget::move_cursor_right(int cursor_index)
{
    CustomPlotItem* plot_item = primary_cursors_plot_items_.at(cursor_index);
    Cursor* cursor = plot_item != nullptr ? plot_item->cursors().at(cursor_index) : nullptr;
    if (cursor == nullptr || !cursor->data())
        return;
    // The size becomes a double before 1 is taken off, so an empty curve gives -1 instead of
    // wrapping round, and the test below returns.
    const double last = double(cursor->data()->x_data().size()) - 1;
    const double index = cursor->position_index();
    if (index >= last)
        return;
    // The mirror of the left move: 4.3 and 4 both give 5, and with 10 samples 8.5 gives 9, the
    // last one.
    plot_item->set_cursor(cursor->data(), cursor_index, std::min(std::floor(index) + 1, last));
}

void GeneralPlotWidget::correct_cursor_position()
{
    if (CustomPlotItem* plot_item = primary_cursors_plot_items_[0])
        plot_item->enable_cursor_correction();
}

void GeneralPlotWidget::keyPressEvent(QKeyEvent* event)
{
    const bool left = event->key() == Qt::Key_Left;
    if (left || event->key() == Qt::Key_Right) {
        // Arrow keys can arrive with the keypad modifier set, on the number pad for instance; it
        // is masked out so that Shift still compares equal. Shift alone moves cursor 1, while any
        // other combination moves cursor 0.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int cursor_index = modifiers == Qt::ShiftModifier ? 1 : 0;
        try {
            if (left)
                move_cursor_left(cursor_index);
            else
                move_cursor_right(cursor_index);
        } catch (const std::exception& error) {
            log::exception(error, QCoreApplication::translate("Logging", "The cursor could not be moved"));
        }
        // Arrow keys are consumed even when no cursor could move, so they do not reach the parent
        // widget.
        event->accept();
        return;
    }
    emit key_pressed_signal(event);
    // Other keys are offered through the signal and then ignored, so Qt passes them on to the
    // parent widget.
    event->ignore();
}

void GeneralPlotWidget::update_additional_plot_links()
{
    if (additional_plot_items_.empty() || data_.empty())
        return;
    CustomPlotItem* first = additional_plot_item(data_.front().get());
    for (const auto& [data, plot_item] : additional_plot_items_) {
        // The first plot gets no link, which also clears one it had as a follower before the
        // former first curve was removed. The others take both axes from it, so zooming one zooms
        // all.
        if (plot_item == first) {
            plot_item->setXLink(nullptr);
            plot_item->setYLink(nullptr);
        } else {
            plot_item->setXLink(first);
            plot_item->setYLink(first);
        }
    }
}

}  // namespace tervalis
