/*
 * Turns cursor positions into labelled lines on a curve. Each kind computes its curve positions,
 * looks up their points and passes both to the shared base, which moves and labels a pool of lines
 * built once. Placing lines does not show them: update_visibility must follow, and it reads the
 * enabled flag, the curve item and the visible count. Sub-harmonics need filter_by_range in
 * between, since their count depends on the zoom.
 */
#include "widgets/plot/indicators.h"

#include "plotkit/plot_data_item.h"
#include "plotkit/plot_item.h"
#include "plotkit/target_item.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/overlay.h"

#include <QCoreApplication>

namespace tervalis {

QColor BaseHorizontalDataIndicator::label_background_color()
{
    return overlay::label_background_color();
}

QBrush BaseHorizontalDataIndicator::label_brush()
{
    return plotkit::mkBrush(label_background_color());
}

QPainterPath BaseHorizontalDataIndicator::target_painter_path()
{
    return overlay::dash_path();
}

// Creates the whole pool up front, hidden because enabled_ starts as false. The plot item is only
// remembered; adding the lines to it is left to the owner.
BaseHorizontalDataIndicator::BaseHorizontalDataIndicator(plotkit::PlotItem* plot_item,
                                                         CustomInfiniteLine::HoverMode hover_mode, bool x_datetime,
                                                         QObject* parent)
    : QObject(parent), plot_item_(plot_item), x_datetime_(x_datetime)
{
    plotkit::TargetItemOptions target_options;
    target_options.pen = plotkit::mkPen(color);
    target_options.movable = false;
    target_options.symbol = target_painter_path();

    plotkit::InfiniteLineOptions line_options = overlay::line_options(color, 1.8);
    line_options.markers = {plotkit::LineMarker{QStringLiteral("<|"), 1, 10}};

    lines_.reserve(max_indicators);
    targets_.reserve(max_indicators);
    for (std::size_t i = 0; i < max_indicators; ++i) {
        // The target comes first because the line takes a pointer to it, through which it can
        // recolour the target on hover.
        auto* target = new plotkit::TargetItem(target_options);
        auto* line = new CustomInfiniteLine(line_options, target, false, default_z);
        target->setVisible(enabled_);
        line->setVisible(enabled_);
        line->label()->hide();
        line->set_hover_mode(hover_mode);
        line->setZValue(default_z);
        target->setZValue(default_z + 1);
        // Captured by value, so each connection keeps reporting its own line.
        const int line_index = int(i);
        connect(line, &plotkit::InfiniteLine::sigClicked, this,
                [this, line_index](plotkit::InfiniteLine* clicked, plotkit::MouseClickEvent* event) {
                    line_clicked(line_index, clicked, event);
                });
        lines_.emplace_back(line);
        targets_.emplace_back(target);
    }
}

// The lists hold QPointers, so an item that was already deleted elsewhere reads as null here and
// not as a dangling address.
BaseHorizontalDataIndicator::~BaseHorizontalDataIndicator()
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        overlay::delete_unless_owned(lines_[i]);
        overlay::delete_unless_owned(targets_[i]);
    }
}

void BaseHorizontalDataIndicator::set_indicators(std::shared_ptr<BaseDataObject> data,
                                                 plotkit::PlotDataItem* data_item, const QList<QPointF>& points,
                                                 const std::vector<double>& indices, bool number_in_label)
{
    data_ = std::move(data);
    data_item_ = data_item;
    // Hiding happens at once here, without waiting for update_visibility. The stored indices and
    // the visible count are left as they were.
    if (data_item == nullptr) {
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            lines_[k]->hide();
            targets_[k]->hide();
        }
        return;
    }
    // Surplus points are dropped: 130 points fill 100 lines. With fewer points the remaining lines
    // keep their old position and text, so the visible count must not reach beyond the lines just
    // placed.
    const std::size_t count = std::min<std::size_t>(std::size_t(points.size()), max_indicators);
    for (std::size_t k = 0; k < count; ++k) {
        const QPointF p = points[qsizetype(k)];
        // indices may be shorter than points; a line without an index simply gets no phase.
        const std::optional<double> phase =
            data_ && k < indices.size() ? overlay::harmonic_phase(*data_, indices[k]) : std::nullopt;
        QString text = overlay::coordinates_text(p.x(), p.y(), x_datetime_, phase);
        if (number_in_label)
            text = QString::number(k + 1) + QStringLiteral(": ") + text;
        lines_[k]->setPos(p);
        lines_[k]->label()->setText(text);
        // The line keeps its own copy, which it writes into the label again each time hovering
        // shows it.
        lines_[k]->set_label_text(text);
        targets_[k]->setPos(p);
    }
}

// Dereferences each line unchecked, so the lines must still exist.
void BaseHorizontalDataIndicator::set_hover_mode(CustomInfiniteLine::HoverMode hover_mode)
{
    for (const QPointer<CustomInfiniteLine>& line : lines_)
        line->set_hover_mode(hover_mode);
}

void BaseHorizontalDataIndicator::set_enabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // Set before the call, because show_visible_lines reads the flag.
    enabled_ = enabled;
    update_visibility();
}

// Adds the set itself and the line's index to the click, so one receiver can serve several sets.
void BaseHorizontalDataIndicator::line_clicked(int line_index, plotkit::InfiniteLine* line,
                                               plotkit::MouseClickEvent* event)
{
    emit line_clicked_signal(this, line, event, line_index);
}

std::pair<double, double> BaseHorizontalDataIndicator::get_coordinates(int line_index) const
{
    // A cleared set loses its data but keeps its old indices, so the index check alone would not
    // be enough. Hidden lines with a stored index still answer.
    if (!data_ || line_index < 0 || std::size_t(line_index) >= data_indices_.size())
        throw CurveIndexError(
            QCoreApplication::translate("Program", "Indicator line %1 has no position").arg(line_index));
    return get_data_in_between_values(*data_, data_indices_[std::size_t(line_index)]);
}

// Entry k is line k, matching target_items(). An entry is null if that item has been deleted.
QList<CustomInfiniteLine*> BaseHorizontalDataIndicator::indicator_items() const
{
    QList<CustomInfiniteLine*> items;
    items.reserve(qsizetype(lines_.size()));
    for (const QPointer<CustomInfiniteLine>& line : lines_)
        items.append(line.data());
    return items;
}

QList<plotkit::TargetItem*> BaseHorizontalDataIndicator::target_items() const
{
    QList<plotkit::TargetItem*> items;
    items.reserve(qsizetype(targets_.size()));
    for (const QPointer<plotkit::TargetItem>& target : targets_)
        items.append(target.data());
    return items;
}

// Keeps the order, so point k belongs to position k. Positions need not be whole numbers, as
// repeated halving soon lands between samples.
QList<QPointF> BaseHorizontalDataIndicator::points_at(const BaseDataObject& data, const std::vector<double>& positions)
{
    QList<QPointF> points;
    points.reserve(qsizetype(positions.size()));
    for (double position : positions) {
        const auto [x, y] = get_data_in_between_values(data, position);
        points.append(QPointF(x, y));
    }
    return points;
}

void BaseHorizontalDataIndicator::show_visible_lines()
{
    // data_item_ turns null when the curve item is deleted, so the next update hides the set
    // without being told.
    const bool shown = data_item_ && enabled_;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        const bool visible = shown && k < visible_until_;
        lines_[k]->setVisible(visible);
        targets_[k]->setVisible(visible);
    }
}

void HarmonicsIndicators::set_harmonic_indicators(std::shared_ptr<BaseDataObject> data,
                                                  plotkit::PlotDataItem* data_item, double data_index)
{
    if (!data) {
        set_indicators(nullptr, nullptr, {}, {});
        set_visible_until(0);
        return;
    }
    // Every multiple of 0 is 0, so there is nothing to spread out. The curve is still recorded.
    if (data_index == 0) {
        set_indicators(std::move(data), data_item, {}, {});
        set_visible_until(0);
        return;
    }
    // With 1000 samples and index 300 the positions are 600 and 900, since 1200 lies past the last
    // sample, and two lines become visible.
    std::vector<double> positions = indicator_positions::harmonics(data->y_data().size(), data_index, max_indicators);
    const QList<QPointF> points = points_at(*data, positions);
    set_visible_until(positions.size());
    // Must precede set_indicators, which is given data_indices() for the phases.
    set_data_indices(positions);
    set_indicators(std::move(data), data_item, points, data_indices(), true);
}

SubHarmonicsIndicators::SubHarmonicsIndicators(plotkit::PlotItem* plot_item, CustomInfiniteLine::HoverMode hover_mode,
                                               bool x_datetime, QObject* parent)
    : BaseHorizontalDataIndicator(plot_item, hover_mode, x_datetime, parent)
{
}

void SubHarmonicsIndicators::set_subharmonic_indicators(std::shared_ptr<BaseDataObject> data,
                                                        plotkit::PlotDataItem* data_item, double data_index)
{
    if (!data || data_index == 0) {
        if (data)
            set_indicators(std::move(data), data_item, {}, {});
        else
            set_indicators(nullptr, nullptr, {}, {});
        set_visible_until(0);
        // A single zero gap lies below any positive threshold, so filter_by_range keeps the count
        // at 0.
        indicator_distances_ = {0.0};
        return;
    }
    std::vector<double> positions = indicator_positions::subharmonics(data_index, max_indicators);
    const QList<QPointF> points = points_at(*data, positions);
    std::vector<double> gaps;
    // There is one gap fewer than points. Points at x = 32, 16 and 8 give the gaps 16 and 8.
    gaps.reserve(positions.size());
    for (qsizetype k = 1; k < points.size(); ++k)
        gaps.push_back(points[k - 1].x() - points[k].x());
    set_data_indices(std::move(positions));
    indicator_distances_ = std::move(gaps);
    set_indicators(std::move(data), data_item, points, data_indices(), true);
}

void SubHarmonicsIndicators::filter_by_range(double range_size)
{
    if (data_item() == nullptr) {
        set_visible_until(0);
        return;
    }
    if (const std::optional<std::size_t> gap =
            indicator_positions::first_gap_below(indicator_distances_, range_size * range_filter_modifier))
        set_visible_until(*gap);
}

void SideIndicators::set_cursor_data(int cursor_index, std::shared_ptr<BaseDataObject> data,
                                     plotkit::PlotDataItem* data_item, double data_index)
{
    if (cursor_index != 0 && cursor_index != 1) {
        log::warning(QCoreApplication::translate("Logging", "The side indicators have no cursor %1").arg(cursor_index));
        return;
    }
    const auto slot = std::size_t(cursor_index);
    // Recorded before the checks below, so a call that cannot place the set yet still leaves its
    // half for the other cursor's call.
    cursor_data_[slot] = data;
    cursor_data_items_[slot] = data_item;
    cursor_data_indices_[slot] = data_index;
    // Side bands need both cursors on the same existing curve item and a spacing other than zero.
    // Otherwise the set is cleared, and without a curve item no line shows, whatever the visible
    // count.
    if (!cursor_data_items_[0] || cursor_data_items_[0] != cursor_data_items_[1] || !data ||
        cursor_data_indices_[0] == cursor_data_indices_[1]) {
        set_indicators(nullptr, nullptr, {}, {});
        return;
    }
    // Half the pool for each side, 50 lines, so both sides together always fit.
    std::vector<double> positions = indicator_positions::side_bands(
        data->y_data().size(), cursor_data_indices_[0], cursor_data_indices_[1], max_indicators / 2);
    const QList<QPointF> points = points_at(*data, positions);
    set_visible_until(positions.size());
    // The positions are moved away here, so the points and the count have to be taken first.
    set_data_indices(std::move(positions));
    set_indicators(std::move(data), data_item, points, data_indices());
}

std::array<plotkit::PlotDataItem*, 2> SideIndicators::cursor_data_items() const
{
    return {cursor_data_items_[0].data(), cursor_data_items_[1].data()};
}

}  // namespace tervalis
