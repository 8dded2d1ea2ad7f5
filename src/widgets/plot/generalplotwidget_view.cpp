// The general plot widget's clicks, its two views, curve styles and saved-set records, and the
// selection with the marker-creation state.

#include "widgets/plot/generalplotwidget.h"

#include "api/database/base/base.h"
#include "plotkit/events.h"
#include "plotkit/plot_data_item.h"
#include "plotkit/view_box.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/plotitem.h"
#include "widgets/plot/selection.h"

#include <QCoreApplication>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tervalis {

namespace {

// One visible sample competing for the click: its scene distance, and the two positions that
// settle a tie.
struct Candidate {
    double distance;
    std::size_t curve;  // position in the plot item's curve order
    std::size_t index;
};

// Keeps the result independent of the order in which samples are visited, which matters because
// nearest_point walks to the right first and then to the left. At equal distance the lower curve
// wins, then the lower index: with 4.0 on curve 0, index 7, and on curve 1, index 2, the sample on
// curve 0 wins.
bool better(const Candidate& candidate, const std::optional<Candidate>& best)
{
    if (!best || candidate.distance < best->distance)
        return true;
    if (candidate.distance > best->distance)
        return false;
    return candidate.curve < best->curve || (candidate.curve == best->curve && candidate.index < best->index);
}

}  // namespace

// Maps the visible data rectangle to a scene polygon and tests the point against that, so the
// answer also holds when the view is flipped or rotated. The plot item must have a view box.
bool over_view(const CustomPlotItem& plot_item, const QPointF& scene_pos)
{
    const plotkit::ViewBox* view = plot_item.getViewBox();
    return view->mapViewToScene(view->viewRect()).containsPoint(scene_pos, Qt::OddEvenFill);
}

// Finds the visible sample with the smallest Manhattan distance to the click over all curves of
// the plot, and returns nothing when no sample is in view. Distances are taken in scene units, so
// x and y count as they appear on screen, whatever the scales of the two axes.
std::optional<NearestPoint> nearest_point(const CustomPlotItem& plot_item, const QPointF& scene_pos)
{
    const plotkit::ViewBox* view = plot_item.getViewBox();
    const plotkit::ViewRange range = view->viewRange();
    // Both ends of the range count as visible. A NaN coordinate fails the comparison, so such a
    // sample never competes.
    const auto visible = [](const plotkit::Range& r, double value) { return r.min <= value && value <= r.max; };
    // Scene x grows with data x: a walk outward from the click may stop once x alone is too far.
    const QTransform to_scene = view->sceneTransform();
    // With m21 at zero a sample's y has no influence on its scene x, and the two positive factors
    // rule out a mirrored axis. If either fails, the curves are scanned in full.
    const bool monotone = to_scene.m21() == 0 && to_scene.m11() > 0 && view->viewTransform().sx > 0;
    const double click_x = view->mapSceneToView(scene_pos).x();

    std::optional<Candidate> best;
    const auto& curves = plot_item.plot_data_items();
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const BaseDataObject& data = *curves[c].first;
        const std::vector<double>& x = data.x_data();
        const std::vector<double>& y = data.y_data();
        const std::size_t n = std::min(x.size(), y.size());
        // The scene x distance of point i; the point competes when it is visible.
        const auto examine = [&](std::size_t i) {
            const QPointF point = view->mapViewToScene(QPointF(x[i], y[i]));
            if (visible(range.x, x[i]) && visible(range.y, y[i])) {
                const Candidate candidate{(scene_pos - point).manhattanLength(), c, i};
                if (better(candidate, best))
                    best = candidate;
            }
            // Returned for samples outside the y range too, so that a walk can end on them.
            return std::fabs(scene_pos.x() - point.x());
        };
        // The binary searches need ascending x. They also run over the whole of x, so y must not
        // be shorter, or an index found in x could lie past the end of y.
        if (monotone && n == x.size() && data.x_search().ascending()) {
            const auto begin = x.begin();
            // lo and hi bound the samples in the visible x range, hi exclusive. For x = 0, 1, 2,
            // 3, 4 and a range of 1 to 3, lo is 1 and hi is 4.
            const std::size_t lo = std::size_t(std::lower_bound(begin, x.end(), range.x.min) - begin);
            const std::size_t hi = std::size_t(std::upper_bound(begin, x.end(), range.x.max) - begin);
            // No sample lies in the x range. Going on would also let hi - 1 wrap around when hi is
            // 0.
            if (lo >= hi)
                continue;
            // The first visible sample at or right of the click: for a click at 2.4 in the example
            // above, start is 3. A click right of every visible sample gives hi, which the next
            // line pulls back to the last one.
            std::size_t start = std::size_t(std::lower_bound(begin + lo, begin + hi, click_x) - begin);
            start = std::min(start, hi - 1);
            // The Manhattan distance is never less than its x part, so once x alone exceeds the
            // best distance no later sample can win. Equality goes on, since a tie may still be
            // decided by index. Best is shared by all curves, so a near hit on an earlier curve
            // shortens the walks on later ones.
            for (std::size_t i = start; i < hi; ++i)
                if (examine(i) > (best ? best->distance : INFINITY))
                    break;
            // Covers start - 1 down to lo. The comparison comes before the decrement, so the
            // unsigned index ends the loop correctly even when lo is 0.
            for (std::size_t i = start; i-- > lo;)
                if (examine(i) > (best ? best->distance : INFINITY))
                    break;
        } else {
            // Without usable order each sample is tested. Checking visibility first spares the
            // scene mapping for samples out of view.
            for (std::size_t i = 0; i < n; ++i)
                if (visible(range.x, x[i]) && visible(range.y, y[i]))
                    examine(i);
        }
    }
    if (!best)
        return std::nullopt;
    return NearestPoint{curves[best->curve].first, best->index};
}

// The plots on which a click can land in the current view. The main plot is not among them in the
// multiple view, and the handlers below try them in this order.
std::vector<CustomPlotItem*> GeneralPlotWidget::click_plots() const
{
    if (plot_view_ == PlotView::SINGLE)
        return {main_plot_item_};
    std::vector<CustomPlotItem*> items;
    for (const auto& [data, item] : additional_plot_items_)
        items.push_back(item);
    return items;
}

// Handles clicks that no item on the plot has accepted: a left double click opens the data behind
// the nearest trend point, a single left click places a cursor. A std::exception ends the handling
// and is logged, while changes made before it remain.
void GeneralPlotWidget::mouse_clicked(plotkit::MouseClickEvent* event)
{
    try {
        if (event->isAccepted())  // a cursor, indicator or marker line took it
            return;
        // Comes before the mode and button checks, so any unaccepted click drops the selection, a
        // right click included.
        if (selection_ && selection_->selected_object() != nullptr)
            remove_selection();
        const QPointF position = event->scenePos();
        if (event->isDouble()) {
            if (event->button() != Qt::LeftButton) {
                event->ignore();
                return;
            }
            // Outside the cursor mode no plot passes the test, so the loop ends without effect and
            // the double click is still accepted below.
            for (CustomPlotItem* plot_item : click_plots()) {
                if (!over_view(*plot_item, position) || current_mode_ != Mode::Cursors)
                    continue;
                const std::optional<NearestPoint> nearest = nearest_point(*plot_item, position);
                if (!nearest)
                    continue;
                if (auto* trend = dynamic_cast<const DynamicDataObject*>(nearest->data.get())) {
                    // Point i belongs to source i: sources that gave no point are not in the list.
                    const QList<std::shared_ptr<DataSource>> sources = trend->data_source_list();
                    // The index comes from the drawn points and the list from the sources, so it
                    // is checked before the lookup. The double click is accepted whether or not
                    // anything opens.
                    if (nearest->index < std::size_t(sources.size())) {
                        const std::shared_ptr<DataSource>& source = sources.at(qsizetype(nearest->index));
                        emit open_data_signal(source->spec, source->data_index());
                    }
                }
                event->accept();
                return;
            }
            event->accept();
            return;
        }
        if (current_mode_ != Mode::Cursors && current_mode_ != Mode::Selection) {
            event->ignore();
            return;
        }
        for (CustomPlotItem* plot_item : click_plots()) {
            if (!over_view(*plot_item, position))
                continue;
            // In the selection mode the click has done its work by dropping the selection. The
            // event returns neither accepted nor ignored by this handler.
            if (current_mode_ != Mode::Cursors || event->button() != Qt::LeftButton)
                return;
            const std::optional<NearestPoint> nearest = nearest_point(*plot_item, position);
            if (!nearest)
                continue;
            // A plain click places cursor 0, a click with Shift held places cursor 1.
            const int cursor_index = event->modifiers().testFlag(Qt::ShiftModifier) ? 1 : 0;
            if (plot_item->cursors().at(cursor_index) == nullptr)  // a widget made without cursors
                return;
            plot_item->set_cursor(nearest->data, cursor_index, double(nearest->index));
            set_primary_cursor(plot_item, cursor_index);
            cursor_state_changed(cursor_index, true);
            event->accept();
            return;
        }
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The click on the plot could not be handled"));
    }
}

// Moves nothing itself: it only accepts a drag that happens over a visible plot in the cursor and
// selection modes. With any other mode or position the event stays as it came.
void GeneralPlotWidget::mouse_dragged(plotkit::MouseDragEvent* event)
{
    if (current_mode_ != Mode::Cursors && current_mode_ != Mode::Selection)
        return;
    for (CustomPlotItem* plot_item : click_plots()) {
        if (over_view(*plot_item, event->scenePos())) {
            event->accept();
            return;
        }
    }
}

namespace {

// Runs one select operation of the selection; a failure is logged and the slot carries on.
void select_logged(const std::function<void()>& select, const QString& context)
{
    // The callable runs before this function returns, so the callers' lambdas may capture their
    // arguments by reference.
    try {
        select();
    } catch (const std::exception& error) {
        log::exception(error, context);
    }
}

}  // namespace

void GeneralPlotWidget::cursor_selected(CustomPlotItem* plot_item, Cursor* cursor, int cursor_index)
{
    if (!selection_)
        return;
    select_logged([&] { selection_->select_cursor(plot_item, cursor, cursor_index); },
                  QStringLiteral("The cursor could not be selected"));
    // Also runs after a failed select, so the button follows whatever the selection holds now.
    update_marker_creation_button();
    emit marker_selected_signal(false);
}

void GeneralPlotWidget::indicator_selected(CustomPlotItem* plot_item, BaseHorizontalDataIndicator* indicator,
                                           int line_index)
{
    if (!selection_)
        return;
    select_logged([&] { selection_->select_indicator(plot_item, indicator, line_index); },
                  QStringLiteral("The indicator line could not be selected"));
    update_marker_creation_button();
    emit marker_selected_signal(false);
}

void GeneralPlotWidget::marker_selected(CustomPlotItem* plot_item, Marker* marker)
{
    if (!selection_)
        return;
    select_logged([&] { selection_->select_marker(plot_item, marker); },
                  QStringLiteral("The marker could not be selected"));
    update_marker_creation_button();
    // Asks the selection what it really holds instead of assuming success, because a failed
    // select_marker is only logged and may leave no marker selected.
    emit marker_selected_signal(dynamic_cast<Selection::SelectedMarker*>(selection_->selected_object()) != nullptr);
}

void GeneralPlotWidget::remove_selection()
{
    if (!selection_)
        return;
    selection_->remove_selection();
    update_marker_creation_button();
    emit marker_selected_signal(false);
}

// Works out afresh whether a marker could be created and reports it. In the cursor mode this
// depends on cursor 0 alone, in the selection mode on the selected object; any other mode gives
// false.
void GeneralPlotWidget::update_marker_creation_button()
{
    bool possible = false;
    if (current_mode_ == Mode::Cursors) {
        if (cursors_state_[0]) {
            for (CustomPlotItem* plot_item : plots()) {
                const Cursor* cursor = plot_item->cursors()[0];
                if (cursor == nullptr || !cursor->primary())
                    continue;
                // The first plot whose cursor 0 is primary decides, even when that cursor has no
                // curve and the answer is false.
                possible = cursor->data() != nullptr;
                break;
            }
        }
    } else if (current_mode_ == Mode::Selection && selection_) {
        const Selection::BaseSelectedObject* selected = selection_->selected_object();
        // A selected marker does not count. With nothing selected the pointer is null, both casts
        // give null and the result is false.
        possible = dynamic_cast<const Selection::SelectedCursor*>(selected) != nullptr ||
                   dynamic_cast<const Selection::SelectedIndicator*>(selected) != nullptr;
    }
    emit marker_creation_possible_signal(possible);
}

// Swaps the layout and carries the visible range over, so the user keeps looking at the same
// stretch of data. The cursors do not carry over.
void GeneralPlotWidget::set_plot_view(PlotView plot_view)
{
    graphics_layout_widget_->clear();
    plot_view_ = plot_view;
    // The plot of the first curve stands for the whole multiple view when ranges are carried. It
    // is null without curves, and then no range is carried.
    CustomPlotItem* first = data_.empty() ? nullptr : additional_plot_item(data_.front().get());
    // The range is copied before either axis is set, so both axes come from the same moment even
    // if setting x has effects on y.
    const auto carry = [](const CustomPlotItem* from, CustomPlotItem* to) {
        const plotkit::ViewRange range = from->viewRange();
        to->setXRange(range.x.min, range.x.max);
        to->setYRange(range.y.min, range.y.max);
    };
    if (plot_view == PlotView::SINGLE) {
        graphics_layout_widget_->addItem(main_plot_item_, 0, 0);
        if (first != nullptr)
            carry(first, main_plot_item_);
    } else {
        rebuild_multiple_layout();
        if (first != nullptr)
            carry(main_plot_item_, first);  // the others follow through their links
    }
    for (CustomPlotItem* plot_item : plots()) {
        plot_item->set_cursor(nullptr, 0, 0);
        plot_item->set_cursor(nullptr, 1, 0);
    }
    // Every cursor is off now; the tool bar is told so.
    cursor_state_changed(0, false);
    cursor_state_changed(1, false);
    update_range_plots_connections();
}

void GeneralPlotWidget::set_plot_style(const std::shared_ptr<BaseDataObject>& data_object, const CurveStyle& style_dict)
{
    // Curves are matched by object identity, so an equal copy of a curve is refused as well.
    if (std::find(data_.begin(), data_.end(), data_object) == data_.end()) {
        log::warning(QCoreApplication::translate("Logging", "A style was given for a curve that is not on the plot"));
        return;
    }
    // The data object must carry the style too, because set_data_list reads colour, width and
    // symbol from there and not from the plot items.
    data_object->set_style(style_dict);
    const plotkit::ColorSpec color(style_dict.color);
    // An empty symbol name is handed on as no value at all, not as the name of a symbol.
    const std::optional<QString> symbol =
        style_dict.symbol.isEmpty() ? std::nullopt : std::optional<QString>(style_dict.symbol);
    for (CustomPlotItem* plot_item : plots()) {
        plotkit::PlotDataItem* item = plot_item->data_item(data_object.get());
        if (item == nullptr)
            continue;
        item->setPen(plotkit::mkPen(color, style_dict.width, style_dict.style));
        item->setSymbol(symbol);
        item->setSymbolSize(style_dict.symbol_size);
        item->setSymbolBrush(plotkit::mkBrush(color));
    }
    // The range strips take only colour and line style: their width stays 1 and they get no
    // symbols. Either strip may be absent. The casts give the list one common element type.
    for (BaseRangePlot* strip : {static_cast<BaseRangePlot*>(x_range_plot_), static_cast<BaseRangePlot*>(y_range_plot_)})
        if (strip != nullptr)
            if (plotkit::PlotDataItem* item = strip->item_of(data_object.get()))
                item->setPen(plotkit::mkPen(color, 1, style_dict.style));
}

// Describes the curves in the order of data_, leaving out those that cannot be expressed as a
// record.
QList<CurveRecord> GeneralPlotWidget::set_data_list() const
{
    QList<CurveRecord> records;
    for (const std::shared_ptr<BaseDataObject>& data : data_) {
        CurveRecord record;
        record.pen_color = data->color;
        record.pen_width = data->width;
        record.pen_style = data->style;
        record.symbol = data->symbol;
        record.symbol_size = data->symbol_size;
        if (const auto* trend = dynamic_cast<const ScalarDynamicObject*>(data.get())) {
            const QList<std::shared_ptr<DataSource>> sources = trend->data_source_list();
            // The record takes its specification from the first source, so a trend without sources
            // has nothing to record.
            if (sources.isEmpty())
                continue;
            record.data_type = DataType::DYNAMIC;
            // One specification stands for the whole trend and the sources add only their indices:
            // sources 3, 4 and 7 give data_indices 3, 4, 7.
            record.spec = sources.front()->spec;
            for (const std::shared_ptr<DataSource>& source : sources)
                record.data_indices.append(source->data_index());
        } else if (const auto* array = dynamic_cast<const ArrayDataObject*>(data.get())) {
            record.data_type = DataType::ARRAY;
            // The cast gives null when the parent is of another kind.
            record.spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(array->data_source->data_parent());
            record.data_index = array->data_source->data_index();
        } else {
            continue;  // a frequency dynamic stands for no measurement of its own
        }
        records.append(record);
    }
    return records;
}

}  // namespace tervalis
