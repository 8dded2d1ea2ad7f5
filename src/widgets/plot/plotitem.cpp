/*
 * Ties the curves of one plot to their drawn items and keeps two cursors, three indicator sets,
 * stored markers, the region between the cursors and the properties table in step with them. A
 * cursor set by code goes through set_cursor, which refreshes the indicators, then the label
 * anchors, the region and the table. A dragged cursor reaches cursor_moved while it moves, and its
 * indicators follow in cursor_move_finished. The current mode decides what hovering and clicking
 * do, and clicks leave as signals for the owner to answer. Handlers connected to other objects'
 * signals run inside guarded.
 */
#include "widgets/plot/plotitem.h"

#include "api/database/pellixdescription/capturecodes.h"
#include "controls/project_data.h"
#include "plotkit/axis_item.h"
#include "plotkit/infinite_line.h"
#include "plotkit/linear_region_item.h"
#include "plotkit/target_item.h"
#include "plotkit/view_box.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tervalis {
namespace {

using HoverMode = CustomInfiniteLine::HoverMode;

// The log's name of the plot items' errors.
QString log_context() { return QCoreApplication::translate("Logging", "CustomPlotItem"); }

// Runs a handler of a toolkit or overlay notification: an error is logged, never thrown into Qt.
template <typename Handler>
void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        log::exception(e, log_context());
    }
}

// Each pair holds the label corner used on either side of the view's centre. The default pair
// switches corners there; the other two repeat one corner, so the label stays left of its line (x
// 1) or right of it (x 0).
const plotkit::AnchorPair default_anchors{QPointF(0, 0), QPointF(1, 0)};
const plotkit::AnchorPair left_anchors{QPointF(1, 0), QPointF(1, 0)};
const plotkit::AnchorPair right_anchors{QPointF(0, 0), QPointF(0, 0)};

bool same_anchors(const plotkit::AnchorPair& a, const plotkit::AnchorPair& b)
{
    // Exact comparison is enough, since the anchors given here are the constants 0 and 1.
    return a.first.x() == b.first.x() && a.first.y() == b.first.y() && a.second.x() == b.second.x() &&
           a.second.y() == b.second.y();
}

// Gives the label `anchors` unless it holds them; true when it changed.
bool set_anchors(Cursor* cursor, const plotkit::AnchorPair& anchors)
{
    // The result tells update_cursors_anchors which labels need a new position, so an unchanged
    // label is not laid out again on each cursor move.
    plotkit::InfLineLabel* label = cursor->line_data_item()->label();
    if (same_anchors(label->anchors(), anchors))
        return false;
    label->setAnchors(anchors);
    return true;
}

int range_type_of(const BaseDataObject& data)
{
    if (const auto* array = dynamic_cast<const ArrayDataObject*>(&data); array != nullptr && array->data_source)
        return array->data_source->range_type();
    // Stands for a curve without a range type: one that is no ArrayDataObject or has no data
    // source. Callers compare the result with int(RangeType) values.
    return -1;
}

// What the first scalar means depends on the curve's range type: update_additional_parameters
// shows it as modulation for an envelope, as power for a one-third octave range, and as the level
// otherwise. None when the curve has no data source or the source has no scalars.
std::optional<double> first_scalar_value(const BaseDataObject& data)
{
    const auto* array = dynamic_cast<const ArrayDataObject*>(&data);
    if (array == nullptr || !array->data_source)
        return std::nullopt;
    const std::optional<ScalarValues> values = array->data_source->scalar_data();
    if (!values)
        return std::nullopt;
    return (*values)[0];
}

bool is_spectrum(const BaseDataObject& data)
{
    return dynamic_cast<const SpectrumDataObject*>(&data) != nullptr;
}

bool is_waveform(const BaseDataObject& data)
{
    return dynamic_cast<const WaveFormDataObject*>(&data) != nullptr;
}

// A left click in Selection mode selects, a right click in Cursors or Selection mode asks for
// the context menu: the signal first, then the event is accepted. Other clicks stay unaccepted.
template <typename Select, typename Menu>
void route_click(Mode mode, plotkit::MouseClickEvent* event, Select&& select, Menu&& menu)
{
    if (event->button() == Qt::LeftButton) {
        // In Cursors mode, where clicks place cursors, a left click on an overlay item stays
        // unaccepted. If the handler throws, the event is not accepted either.
        if (mode == Mode::Selection) {
            select();
            event->accept();
        }
    } else if (event->button() == Qt::RightButton) {
        if (mode == Mode::Cursors || mode == Mode::Selection) {
            menu();
            event->accept();
        }
    }
}

bool reported_state(const BaseHorizontalDataIndicator& set)
{
    // The state carried by the indicator signals: a set that is switched on but has no curve
    // counts as off.
    return set.data() != nullptr && set.enabled();
}

}  // namespace

const std::array<QString, 2> CustomPlotItem::cursor_colors = {QStringLiteral("green"), QStringLiteral("red")};

CustomPlotItem::CustomPlotItem(const CustomPlotItemOptions& options)
    : plotkit::PlotItem(options.plot_item), current_mode_(options.mode), x_datetime_(options.x_datetime),
      markers_enabled_(options.markers_enabled), markers_visible_(options.markers_visible)
{
    setDefaultPadding(0);
    getAxis(QStringLiteral("left"))->enableAutoSIPrefix(false);
    getAxis(QStringLiteral("bottom"))->enableAutoSIPrefix(false);

    CustomLegendOptions legend_options;
    legend_options.offset = QPointF(-10, 10);
    legend_options.brush = plotkit::mkBrush(plotkit::ColorSpec(0, 0, 0, 20));
    legend_ = new CustomLegend(legend_options);
    legend_->setParentItem(this);
    legend_->hide();
    setLegend(legend_);

    PropertiesItemOptions properties_options;
    properties_options.offset = QPointF(50, 10);
    properties_options.brush = plotkit::mkBrush(plotkit::ColorSpec(0, 0, 0, 20));
    properties_options.x_datetime = x_datetime_;
    properties_item_ = new PropertiesItem(properties_options);
    properties_item_->setParentItem(this);
    properties_item_->hide();
    // place_properties_item compares the table's offset with this value to tell its own placement
    // from a move by the user.
    properties_placement_ = *properties_options.offset;
    connect(getViewBox(), &QGraphicsWidget::geometryChanged, this, [this] { guarded([&] { place_properties_item(); }); });

    // A set that is not wanted stays null, and so do the cursors and their region. The update
    // methods test for this instead of reading the options again.
    if (options.harmonic_indicators_enabled)
        harmonics_indicators_ = make_indicator_set<HarmonicsIndicators>();
    if (options.subharmonic_indicators_enabled)
        subharmonics_indicators_ = make_indicator_set<SubHarmonicsIndicators>();
    if (options.side_indicators_enabled)
        side_indicators_ = make_indicator_set<SideIndicators>();
    if (options.cursors_enabled)
        make_cursors();

    // Outside Pan and Zoom the view ignores the mouse, so that dragging a cursor or clicking an
    // item does not shift the picture. set_mode repeats this rule for later changes.
    const bool view_mouse = current_mode_ == Mode::Pan || current_mode_ == Mode::Zoom;
    setMouseEnabled(view_mouse, view_mouse);
    connect(this, &plotkit::PlotItem::sigXRangeChanged, this, [this](plotkit::ViewBox* view, plotkit::Range range) {
        guarded([&] { x_range_changed(view, range); });
    });
}

template <typename Set>
Set* CustomPlotItem::make_indicator_set()
{
    // The set is a child object of the plot, while its lines and targets are added to the plot one
    // by one as graphics items.
    auto* set = new Set(this, indicator_hover_mode(), x_datetime_, this);
    connect(set, &BaseHorizontalDataIndicator::line_clicked_signal, this,
            [this](BaseHorizontalDataIndicator* indicator, plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event,
                   int line_index) { guarded([&] { indicator_clicked(indicator, line, event, line_index); }); });
    for (CustomInfiniteLine* line : set->indicator_items())
        addItem(line, true);
    for (plotkit::TargetItem* target : set->target_items())
        addItem(target, true);
    return set;
}

void CustomPlotItem::make_cursors()
{
    // apply_hover_modes sets the same property again on each change of mode; the two conditions
    // have to agree.
    const bool movable = current_mode_ == Mode::Cursors;
    for (int j = 0; j < 2; ++j) {
        auto* cursor = new Cursor(this, cursor_colors[std::size_t(j)], movable, cursor_hover_mode(), x_datetime_);
        cursor->setParent(this);
        // This signal refreshes labels, region and table. The indicator sets are left until
        // position_change_finished below.
        connect(cursor, &Cursor::position_changed_internally, this,
                [this](Cursor* moved) { guarded([&] { cursor_moved(moved); }); });
        // The cursor is the context: the connection ends with it.
        connect(cursor->line_data_item(), &plotkit::InfiniteLine::sigClicked, cursor,
                [this, j](plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event) {
                    guarded([&] { cursor_clicked(j, line, event); });
                });
        connect(cursor, &Cursor::position_change_finished, this, [this](Cursor* moved, CustomInfiniteLine* line) {
            guarded([&] { cursor_move_finished(moved, line); });
        });
        addItem(cursor->line_data_item(), true);
        addItem(cursor->target(), true);
        cursors_[std::size_t(j)] = cursor;
    }

    QColor gray("gray");
    gray.setAlpha(80);
    plotkit::LinearRegionOptions region_options;
    region_options.brush = QBrush(gray);
    // The region follows the cursors and takes no dragging of its own; update_cursors_region sets
    // its edges and shows it once both cursors stand on one curve.
    region_options.movable = false;
    auto* region = new plotkit::LinearRegionItem(region_options);
    region->hide();
    addItem(region);
    cursors_region_ = region;
}

CustomPlotItem::~CustomPlotItem()
{
    // The overlay objects go before the base takes their graphics items down, so that nothing
    // reaches this item's handlers while it is taken apart.
    disconnect(this, &plotkit::PlotItem::sigXRangeChanged, this, nullptr);
    // The pointers read null for an object that is already gone, and deleting null does nothing.
    for (QPointer<Cursor>& cursor : cursors_)
        delete cursor.data();
    delete harmonics_indicators_.data();
    delete subharmonics_indicators_.data();
    delete side_indicators_.data();
    // Markers taken out by remove_marker_item are no longer in this list nor children of the plot,
    // so they are not deleted twice.
    qDeleteAll(markers_);
    markers_.clear();
}

// --- curves -----------------------------------------------------------------------------------

plotkit::PlotDataItem* CustomPlotItem::data_item(const BaseDataObject* data) const
{
    // Curves are told apart by address, not by content; two objects with equal samples are two
    // curves.
    for (const auto& [object, item] : plot_data_items_)
        if (object.get() == data)
            return item;
    return nullptr;
}

plotkit::PlotDataItem* CustomPlotItem::required_item(const std::shared_ptr<BaseDataObject>& data) const
{
    // A null curve is treated like an unknown one, so callers that use the result get an item or
    // an exception.
    plotkit::PlotDataItem* item = data ? data_item(data.get()) : nullptr;
    if (item == nullptr)
        throw Error(QCoreApplication::translate("Program", "The plot does not show this curve"));
    return item;
}

void CustomPlotItem::add_data(const std::shared_ptr<BaseDataObject>& data, plotkit::PlotDataOptions plot_dict)
{
    if (!data)
        throw Error(QCoreApplication::translate("Program", "No curve to add"));
    plotkit::PlotDataItem* item = plot(std::move(plot_dict));
    // The pair has to be stored before the next call, because add_marker_item looks the curve's
    // item up through required_item. The labels and parameters below read the same list.
    plot_data_items_.emplace_back(data, item);
    initialize_markers(data);
    update_labels();
    update_additional_parameters();
}

void CustomPlotItem::remove_data(const std::shared_ptr<BaseDataObject>& data)
{
    remove_data(QList<std::shared_ptr<BaseDataObject>>{data});
}

void CustomPlotItem::remove_data(const QList<std::shared_ptr<BaseDataObject>>& curves)
{
    std::vector<plotkit::PlotDataItem*> items;
    // All items are looked up before anything is removed, so that one unknown curve in the list
    // throws while the plot is still unchanged.
    for (const std::shared_ptr<BaseDataObject>& data : curves)
        items.push_back(required_item(data));
    for (std::size_t c = 0; c < items.size(); ++c) {
        const std::shared_ptr<BaseDataObject>& data = curves[qsizetype(c)];
        // A copy, because remove_marker_item shortens markers_ during the loop.
        const QList<Marker*> markers = markers_;
        for (Marker* marker : markers)
            if (marker->data() == data)
                remove_marker_item(data, marker);
        removeItem(items[c]);
        // The curve item lives on, out of the plot, while the cursor signals reach their slots.
        const std::unique_ptr<plotkit::PlotDataItem> removed(items[c]);
        for (int i = 0; i < 2; ++i) {
            Cursor* cursor = cursors_[std::size_t(i)];
            if (cursor != nullptr && cursor->data() == data)
                guarded([&] { set_cursor(nullptr, i, 0); });
        }
        // Last, so that slots called for the cleared cursors still find the curve in the list.
        std::erase_if(plot_data_items_, [&](const auto& entry) { return entry.first == data; });
    }
    // Once for the whole list, after the last curve has gone.
    update_labels();
    update_additional_parameters();
}

void CustomPlotItem::update_labels()
{
    // The comparison below starts from the first curve, so an empty plot has to leave here, with
    // both axes cleared.
    if (plot_data_items_.empty()) {
        setLabel(QStringLiteral("bottom"), std::nullopt, std::nullopt);
        setLabel(QStringLiteral("left"), std::nullopt, std::nullopt);
        return;
    }
    // The value every curve agrees on, else none.
    const auto agreed = [this](auto read) {
        // Labels and units are compared separately. Two curves in "Hz" with y units "g" and "mm/s"
        // keep the x unit and lose the y unit; a curve without a unit differs from one that has
        // it.
        const std::optional<QString> first = read(*plot_data_items_.front().first);
        for (const auto& [data, item] : plot_data_items_)
            if (read(*data) != first)
                return std::optional<QString>();
        return first;
    };
    const std::optional<QString> x_label = agreed([](const BaseDataObject& d) { return std::optional(d.x_label()); });
    const std::optional<QString> y_label = agreed([](const BaseDataObject& d) { return std::optional(d.y_label()); });
    const std::optional<QString> x_units = agreed([](const BaseDataObject& d) { return d.x_units(); });
    const std::optional<QString> y_units = agreed([](const BaseDataObject& d) { return d.y_units(); });
    setLabel(QStringLiteral("bottom"), x_label, x_units);
    setLabel(QStringLiteral("left"), y_label, y_units);
}

// --- modes and cursors ------------------------------------------------------------------------

HoverMode CustomPlotItem::indicator_hover_mode() const
{
    // The line itself is highlighted in Selection mode, where a left click selects it; in Cursors
    // mode hovering affects just the label. Markers use this rule as well.
    if (current_mode_ == Mode::Cursors)
        return HoverMode::LABEL;
    if (current_mode_ == Mode::Selection)
        return HoverMode::LABEL_AND_PEN;
    return HoverMode::DISABLED;
}

HoverMode CustomPlotItem::cursor_hover_mode() const
{
    // Unlike the indicators, cursors highlight their line in Cursors mode too, because there it
    // can be dragged.
    return current_mode_ == Mode::Cursors || current_mode_ == Mode::Selection ? HoverMode::LABEL_AND_PEN
                                                                              : HoverMode::DISABLED;
}

void CustomPlotItem::set_mode(Mode mode)
{
    // Stored first: the hover mode functions called at the end read it.
    current_mode_ = mode;
    // Selection, Cursors and Markers also get PanMode, but the mouse is switched off for them just
    // below, so it has no effect there.
    getViewBox()->setMouseMode(mode == Mode::Zoom ? plotkit::ViewBox::RectMode : plotkit::ViewBox::PanMode);
    const bool view_mouse = mode == Mode::Pan || mode == Mode::Zoom;
    setMouseEnabled(view_mouse, view_mouse);
    apply_hover_modes();
}

void CustomPlotItem::apply_hover_modes()
{
    const HoverMode indicators = indicator_hover_mode();
    // The element type is written out because the three sets have different classes and no common
    // type would be deduced.
    for (BaseHorizontalDataIndicator* set : std::initializer_list<BaseHorizontalDataIndicator*>{
             harmonics_indicators_, subharmonics_indicators_, side_indicators_})
        if (set != nullptr)
            set->set_hover_mode(indicators);
    for (Cursor* cursor : cursors()) {
        if (cursor == nullptr)
            continue;
        // Together with the hover mode this makes a mode change take full effect on existing
        // cursors, not just on ones made later.
        cursor->line_data_item()->setMovable(current_mode_ == Mode::Cursors);
        cursor->line_data_item()->set_hover_mode(cursor_hover_mode());
    }
    for (Marker* marker : markers_)
        marker->set_hover_mode(indicators);
}

Cursor* CustomPlotItem::cursor_at(int cursor_index) const
{
    // A wrong number throws, while a plot built without cursors returns null; callers have to
    // handle the null.
    if (cursor_index < 0 || cursor_index > 1)
        throw Error(QCoreApplication::translate("Program", "No cursor %1").arg(cursor_index));
    return cursors_[std::size_t(cursor_index)];
}

void CustomPlotItem::set_cursor(const std::shared_ptr<BaseDataObject>& data, int cursor_index, double position_index,
                                bool block_signal)
{
    Cursor* cursor = cursor_at(cursor_index);
    if (cursor == nullptr)
        return;
    // Null data takes the cursor off its curve. A curve the plot does not show throws here, before
    // the cursor or an indicator has changed.
    plotkit::PlotDataItem* item = data ? required_item(data) : nullptr;
    cursor->set_cursor_position(data, item, position_index);
    // Harmonics and subharmonics hang on cursor 0 alone. The side bands need the distance between
    // both cursors, so they are refreshed for either one.
    if (cursor_index == 0) {
        if (harmonics_indicators_)
            update_harmonic_indicators();
        if (subharmonics_indicators_)
            update_subharmonic_indicators();
    }
    if (side_indicators_)
        update_side_indicators(cursor_index);
    // Called after the cursor has its new place, since anchors, region and table read it from the
    // cursors.
    cursor_moved(cursor);
    emit cursor_changed_signal(cursor_index, data != nullptr);
    // block_signal holds back this signal alone; cursor_changed_signal above still goes out. A
    // slot that answers this signal by setting a cursor can use it to avoid being called again.
    if (!block_signal)
        emit cursor_position_changed(this, data, cursor_index, position_index);
}

void CustomPlotItem::enable_cursor_correction(std::optional<int> cursor_index)
{
    std::vector<int> corrected;
    // Without a number, cursors that stand on no curve are passed over silently. With a number, a
    // plot without cursors is an error.
    if (!cursor_index) {
        for (int i = 0; i < 2; ++i) {
            Cursor* cursor = cursors_[std::size_t(i)];
            if (cursor != nullptr && cursor->data()) {
                cursor->enable_position_correction();
                corrected.push_back(i);
            }
        }
    } else {
        Cursor* cursor = cursor_at(*cursor_index);
        if (cursor == nullptr)
            throw Error(QCoreApplication::translate("Program", "The plot has no cursors"));
        cursor->enable_position_correction();
        corrected.push_back(*cursor_index);
    }
    // The indicator sets take their position from index_for_indicators, so they are computed again
    // after the correction, and just for the cursors it reached: correcting cursor 1 leaves
    // harmonics and subharmonics alone.
    if (std::find(corrected.begin(), corrected.end(), 0) != corrected.end()) {
        if (harmonics_indicators_)
            update_harmonic_indicators();
        if (subharmonics_indicators_)
            update_subharmonic_indicators();
    }
    for (int index : corrected)
        if (side_indicators_)
            update_side_indicators(index);
}

void CustomPlotItem::cursor_clicked(int cursor_index, plotkit::InfiniteLine*, plotkit::MouseClickEvent* event)
{
    Cursor* cursor = cursor_at(cursor_index);
    route_click(
        current_mode_, event, [&] { emit cursor_selected_signal(this, cursor, cursor_index); },
        [&] { emit cursor_context_menu_signal(this, cursor, cursor_index, event); });
}

void CustomPlotItem::cursor_moved(Cursor*)
{
    // The moved cursor is not needed, since all three steps depend on both cursors together.
    update_cursors_anchors();
    if (cursors_region_)
        update_cursors_region();
    update_properties();
}

void CustomPlotItem::cursor_move_finished(Cursor* cursor, CustomInfiniteLine*)
{
    const auto found = std::find(cursors_.begin(), cursors_.end(), cursor);
    const int index = found != cursors_.end() ? int(found - cursors_.begin()) : 0;
    // Sent before the updates, whereas cursor_position_changed goes out after them, so that its
    // receivers find the indicators at the new position.
    emit set_primary_cursor_signal(this, index);
    // These two read cursor 0 whichever cursor was dragged.
    if (harmonics_indicators_)
        update_harmonic_indicators();
    if (subharmonics_indicators_)
        update_subharmonic_indicators();
    if (side_indicators_)
        update_side_indicators(index);
    // Carries the position the cursor itself holds at the end of the drag.
    emit cursor_position_changed(this, cursor->data(), index, cursor->position_index());
}

// --- label anchors and region -----------------------------------------------------------------

void CustomPlotItem::update_cursors_anchors()
{
    Cursor* first = cursors_[0];
    Cursor* second = cursors_[1];
    if (first == nullptr || second == nullptr)
        return;
    if (first->data_item() == nullptr && second->data_item() == nullptr)
        return;
    std::array<bool, 2> update_required{false, false};
    // With one cursor on a curve there is no second label to avoid, so it returns to the default
    // pair and may change sides with the view.
    if (first->data_item() == nullptr) {
        update_required[1] = set_anchors(second, default_anchors);
    } else if (second->data_item() == nullptr) {
        update_required[0] = set_anchors(first, default_anchors);
    } else {
        // With cursor 0 at 30 and cursor 1 at 10, left is 1: the label of cursor 1 hangs to the
        // left and that of cursor 0 to the right, away from each other. At equal values cursor 0
        // counts as the left one.
        const int left = second->line_data_item()->value() < first->line_data_item()->value() ? 1 : 0;
        const int right = left == 0 ? 1 : 0;
        update_required[std::size_t(left)] = set_anchors(cursors_[std::size_t(left)], left_anchors);
        update_required[std::size_t(right)] = set_anchors(cursors_[std::size_t(right)], right_anchors);
    }
    // Labels are laid out after both anchor pairs are final.
    for (std::size_t i = 0; i < 2; ++i)
        if (update_required[i])
            cursors_[i]->line_data_item()->label()->updatePosition();
}

void CustomPlotItem::update_cursors_region()
{
    Cursor* first = cursors_[0];
    Cursor* second = cursors_[1];
    if (!cursors_region_ || first == nullptr || second == nullptr)
        return;
    // The null test comes first because two cursors without a curve would compare equal and show a
    // region between them.
    if (first->data_item() != nullptr && first->data_item() == second->data_item()) {
        cursors_region_->show();
        cursors_region_->setRegion(first->line_data_item()->value(), second->line_data_item()->value());
    } else {
        cursors_region_->hide();
    }
}

// --- indicator sets ---------------------------------------------------------------------------

void CustomPlotItem::update_harmonic_indicators()
{
    Cursor* cursor = cursors_[0];
    if (!harmonics_indicators_ || cursor == nullptr)
        return;
    // A cursor without a curve passes its null data on.
    harmonics_indicators_->set_harmonic_indicators(cursor->data(), cursor->data_item(), cursor->index_for_indicators());
    harmonics_indicators_->update_visibility();
    emit harmonic_indicators_changed_signal(reported_state(*harmonics_indicators_));
}

void CustomPlotItem::update_subharmonic_indicators()
{
    Cursor* cursor = cursors_[0];
    if (!subharmonics_indicators_ || cursor == nullptr)
        return;
    subharmonics_indicators_->set_subharmonic_indicators(cursor->data(), cursor->data_item(),
                                                         cursor->index_for_indicators());
    // The filter uses the width of the visible x range, not its place: 100 to 350 counts as 250.
    // New positions have to pass it before the visibility is refreshed, just as in
    // x_range_changed.
    const plotkit::Range range = viewRange().x;
    subharmonics_indicators_->filter_by_range(std::abs(range.max - range.min));
    subharmonics_indicators_->update_visibility();
    emit subharmonic_indicators_changed_signal(reported_state(*subharmonics_indicators_));
}

void CustomPlotItem::update_side_indicators(int cursor_index)
{
    Cursor* cursor = cursor_at(cursor_index);
    if (!side_indicators_ || cursor == nullptr)
        return;
    // Hands over the named cursor alone, so a caller that changed both has to call this once for
    // each.
    side_indicators_->set_cursor_data(cursor_index, cursor->data(), cursor->data_item(), cursor->index_for_indicators());
    side_indicators_->update_visibility();
    emit side_indicators_changed_signal(reported_state(*side_indicators_));
}

void CustomPlotItem::set_side_indicators_enabled(bool enabled)
{
    if (!side_indicators_)
        return;
    // Works without a cursor too; the signal then reports off until the set has a curve.
    side_indicators_->set_enabled(enabled);
    emit side_indicators_changed_signal(reported_state(*side_indicators_));
}

void CustomPlotItem::set_subharmonic_indicators_enabled(bool enabled)
{
    if (!subharmonics_indicators_)
        return;
    subharmonics_indicators_->set_enabled(enabled);
    emit subharmonic_indicators_changed_signal(reported_state(*subharmonics_indicators_));
}

void CustomPlotItem::set_harmonic_indicators_enabled(bool enabled)
{
    if (!harmonics_indicators_)
        return;
    harmonics_indicators_->set_enabled(enabled);
    emit harmonic_indicators_changed_signal(reported_state(*harmonics_indicators_));
}

void CustomPlotItem::indicator_clicked(BaseHorizontalDataIndicator* indicator, plotkit::InfiniteLine*,
                                       plotkit::MouseClickEvent* event, int line_index)
{
    route_click(
        current_mode_, event, [&] { emit indicator_selected_signal(this, indicator, line_index); },
        [&] { emit indicator_context_menu_signal(this, indicator, line_index, event); });
}

void CustomPlotItem::x_range_changed(plotkit::ViewBox*, plotkit::Range view_box_range)
{
    if (!subharmonics_indicators_)
        return;
    // Zooming changes which subharmonics fit, so they are filtered again. The other two sets do
    // not depend on the range, and no signal is sent because the enabled state stays the same.
    subharmonics_indicators_->filter_by_range(std::abs(view_box_range.max - view_box_range.min));
    subharmonics_indicators_->update_visibility();
}

// --- markers ----------------------------------------------------------------------------------

void CustomPlotItem::initialize_markers(const std::shared_ptr<BaseDataObject>& data)
{
    if (!markers_enabled_)
        return;
    // An error is logged and goes no further, so add_data still completes for a curve whose
    // markers cannot be read. Markers made before the error stay, the rest are skipped.
    try {
        const std::optional<QList<MarkerInfo>> infos = data->markers_info_list();
        if (!infos)
            return;
        for (const MarkerInfo& info : *infos)
            add_marker_item(data, info);
    } catch (const std::exception& e) {
        log::exception(e, log_context());
    }
}

void CustomPlotItem::add_marker(const std::shared_ptr<BaseDataObject>& data, const QString& marker_index)
{
    if (!markers_enabled_ || !data)
        return;
    try {
        const std::optional<MarkerInfo> info = data->marker_info(marker_index);
        // A missing entry is logged here because a certain marker was asked for; a curve with no
        // marker list at all is passed over silently in initialize_markers.
        if (!info) {
            log::warning(QCoreApplication::translate("Logging", "Marker %1 cannot be read").arg(marker_index));
            return;
        }
        add_marker_item(data, *info);
    } catch (const std::exception& e) {
        log::exception(e, log_context());
    }
}

void CustomPlotItem::delete_marker(const std::shared_ptr<BaseDataObject>& data, const QString& marker_index)
{
    for (Marker* marker : markers_) {
        if (marker->data() == data && marker->marker_index() == marker_index) {
            remove_marker_item(data, marker);
            // Leaves at once, because the removal has changed the list this loop runs over.
            return;
        }
    }
}

void CustomPlotItem::add_marker_item(const std::shared_ptr<BaseDataObject>& data, const MarkerInfo& marker_info)
{
    plotkit::PlotDataItem* item = required_item(data);
    auto* marker = new Marker(this, marker_info.type, marker_info.index, marker_index(marker_info.pos), data, item,
                              indicator_hover_mode());
    const QList<QGraphicsObject*> items = marker->plot_data_items();
    // A marker that found no place on the curve has no items. It is deleted before it gets a
    // parent, a place in the list or a connection.
    if (items.isEmpty()) {
        delete marker;  // it logged why it has no place on the curve
        return;
    }
    marker->setParent(this);
    // A marker added while markers are switched off starts hidden, like the existing ones.
    marker->set_visible(markers_visible_);
    for (QGraphicsObject* graphics : items)
        addItem(graphics);
    markers_.append(marker);
    connect(marker, &Marker::marker_clicked_signal, this,
            [this](Marker* clicked, plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event) {
                guarded([&] { marker_clicked(clicked, line, event); });
            });
}

void CustomPlotItem::remove_marker_item(const std::shared_ptr<BaseDataObject>&, Marker* marker)
{
    // The list is the proof that the marker is still in the plot, so a second removal does
    // nothing.
    if (marker == nullptr || !markers_.contains(marker))
        return;
    // The graphics leave the plot before the marker goes, since it is the marker that lists them.
    for (QGraphicsObject* graphics : marker->plot_data_items())
        removeItem(graphics);
    markers_.removeAll(marker);
    disconnect(marker, nullptr, this, nullptr);
    // Its items, out of the plot now, go with it.
    marker->setParent(nullptr);
    // Deleted later and not at once, because the removal can run in a slot of the marker's own
    // click signal, while the marker is still on the call stack.
    marker->deleteLater();
}

void CustomPlotItem::marker_clicked(Marker* marker, plotkit::InfiniteLine*, plotkit::MouseClickEvent* event)
{
    route_click(
        current_mode_, event, [&] { emit marker_selected_signal(this, marker); },
        [&] { emit marker_context_menu_signal(this, marker, event); });
}

void CustomPlotItem::set_markers_visible(bool visible)
{
    // Remembered for markers that add_marker_item makes later.
    markers_visible_ = visible;
    for (Marker* marker : markers_)
        marker->set_visible(visible);
}

// --- properties table -------------------------------------------------------------------------

void CustomPlotItem::update_properties()
{
    // A hidden table is not kept up to date, which spares the work on each cursor move;
    // set_properties_visible catches up when it is shown.
    if (properties_item_ == nullptr || !properties_item_->isVisible())
        return;
    Cursor* first = cursors_[0];
    Cursor* second = cursors_[1];
    // Values between two cursors make sense on one common curve. In any other case the table is
    // emptied, so that it does not keep the figures of an earlier position.
    if (first == nullptr || second == nullptr || !first->data() || !second->data() ||
        first->data() != second->data()) {
        properties_item_->set_data(std::nullopt, std::nullopt, nullptr);
        return;
    }
    const std::pair<QPointF, QPointF> points(first->line_data_item()->pos(), second->line_data_item()->pos());
    // The cursors may stand in either order, while the range of samples needs the lower position
    // first.
    const double low = std::min(first->position_index(), second->position_index());
    const double high = std::max(first->position_index(), second->position_index());
    const BaseDataObject& data = *first->data();
    const std::size_t count = std::min(data.x_data().size(), data.y_data().size());
    // A cursor between two samples counts only the samples on the inner side of it.
    const double first_sample = std::max(std::ceil(low), 0.0);
    // One is taken off after the conversion to double, so an empty curve gives -1 and not a
    // wrapped number. Cursors at 2.3 and 5.7 enclose samples 3 to 5.
    const double last_sample = std::min(std::floor(high), double(count) - 1);
    PropertiesSpan span;
    // Two cursors between the same samples, such as 2.3 and 2.7, give 3 and 2: the span stays
    // empty, but the table still gets both points.
    if (first_sample <= last_sample) {
        const auto begin = std::size_t(first_sample);
        const auto length = std::size_t(last_sample) - begin + 1;
        // Views into the curve's own arrays, not copies; they hold as long as the curve keeps
        // those arrays unchanged.
        span.x = std::span<const double>(data.x_data()).subspan(begin, length);
        span.y = std::span<const double>(data.y_data()).subspan(begin, length);
    }
    properties_item_->set_data(points, span, &data);
}

void CustomPlotItem::place_properties_item()
{
    // Only while the table stands where it was put here, not moved by the user.
    const std::optional<plotkit::GraphicsWidgetAnchor::Anchor> anchor = properties_item_->currentAnchor();
    // An unset anchor, another anchor point or another offset than the last one given here means
    // the table was moved; from then on it is left where it stands.
    if (!anchor || anchor->itemPos != QPointF() || anchor->parentPos != QPointF() ||
        anchor->offset != properties_placement_)
        return;
    // Right of the left axis, below the labels at the top of the cursor and indicator lines.
    const QRectF area = getViewBox()->geometry();
    const double labels = plotkit::InfLineLabel::boxSize(QStringLiteral("x")).height();
    // An area starting at 62.4 from the left and 5 from the top, with labels 20 high, gives 63 +
    // 10 = 73 and 25 + 4 = 29. The lower bounds 50 and 10 are the starting offset.
    const QPointF placement(std::max(50.0, std::ceil(area.left()) + 10), std::max(10.0, std::ceil(area.top() + labels) + 4));
    if (placement == properties_placement_)
        return;
    // Has to match the offset set next, or the following call would take the table for one moved
    // by the user.
    properties_placement_ = placement;
    properties_item_->setOffset(placement);
}

void CustomPlotItem::set_properties_visible(bool visible)
{
    if (properties_item_ == nullptr)
        return;
    // Shown first, because update_properties returns at once while the table is hidden.
    properties_item_->setVisible(visible);
    if (visible)
        update_properties();
}

void CustomPlotItem::update_additional_parameters()
{
    if (properties_item_ == nullptr)
        return;
    QStringList enabled;
    const auto enable = [&enabled](const QString& key) {
        // Two waveforms ask for the same row, which should appear once.
        if (!enabled.contains(key))
            enabled.append(key);
    };
    // First the rows are chosen from all curves together, then their fixed values are filled in
    // below.
    for (const auto& [data, item] : plot_data_items_) {
        const bool waveform = is_waveform(*data);
        const bool spectrum = is_spectrum(*data);
        if (waveform)
            enable(PropertiesItem::waveform_level);
        else if (spectrum)
            enable(PropertiesItem::spectrum_level);
        if (waveform || spectrum) {
            const int range = range_type_of(*data);
            if (range == int(RangeType::ENVELOPE))
                enable(PropertiesItem::modulation);
            else if (range == int(RangeType::ONE_THIRD_OCTAVE))
                enable(PropertiesItem::power);
        }
    }
    properties_item_->set_enabled_additional_parameters(enabled);

    // A level belongs to one curve, so it is shown just when the plot has exactly one.
    if (plot_data_items_.size() == 1) {
        const BaseDataObject& data = *plot_data_items_.front().first;
        const int range = range_type_of(data);
        const std::vector<double>& x = data.x_data();
        const std::vector<double>& y = data.y_data();
        if (is_waveform(data)) {
            // An envelope's first scalar is its modulation, so its level is computed from the
            // samples. It stays none for an empty curve or arrays of different length, which
            // clears the row.
            std::optional<double> level;
            if (range != int(RangeType::ENVELOPE))
                level = first_scalar_value(data);
            else if (!x.empty() && x.size() == y.size())
                level = level_waveform(x, y);  // NaN for a single sample
            properties_item_->set_static_additional_parameter_value(PropertiesItem::waveform_level, level);
        } else if (is_spectrum(data)) {
            // As above, the first scalar of an envelope or one-third octave spectrum is not its
            // level. The band runs from the first to the last x with both ends excluded, and the
            // empty test has to precede front and back.
            std::optional<double> level;
            if (range != int(RangeType::ENVELOPE) && range != int(RangeType::ONE_THIRD_OCTAVE))
                level = first_scalar_value(data);
            else if (!x.empty())
                level = round_decimal(calculate_overall_level_spectrum(x, y, {x.front(), x.back()}, false), 3);
            properties_item_->set_static_additional_parameter_value(PropertiesItem::spectrum_level, level);
        }
    } else {
        // Clears the values left from a time with one curve. This has to come before the loop
        // below, which fills modulation and power again.
        for (const QString& key : PropertiesItem::additional_parameters_keys())
            properties_item_->set_static_additional_parameter_value(key, std::nullopt);
    }

    // These two are filled for any number of curves; when several have the same range type, the
    // last one added supplies the value.
    for (const auto& [data, item] : plot_data_items_) {
        if (!is_waveform(*data) && !is_spectrum(*data))
            continue;
        const int range = range_type_of(*data);
        if (range == int(RangeType::ENVELOPE))
            properties_item_->set_static_additional_parameter_value(PropertiesItem::modulation,
                                                                    first_scalar_value(*data));
        else if (range == int(RangeType::ONE_THIRD_OCTAVE))
            properties_item_->set_static_additional_parameter_value(PropertiesItem::power, first_scalar_value(*data));
    }
}

}  // namespace tervalis
