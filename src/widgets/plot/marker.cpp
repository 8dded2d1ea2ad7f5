/*
 * Turns one stored marker into a line and a target on the plot. The constructor builds both items
 * for the DATA_INDEX type alone, and a position that cannot be resolved on the curve leaves both
 * pointers null, which the methods using the items check for. QPointer holds the items, so a plot
 * that deletes them first leaves null pointers and not dangling ones. Clicks on the line go out
 * again as marker_clicked_signal, with the marker added.
 */
#include "widgets/plot/marker.h"

#include "plotkit/plot_data_item.h"
#include "plotkit/plot_item.h"
#include "plotkit/target_item.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/overlay.h"

#include <QCoreApplication>

#include <cmath>

namespace tervalis {

QColor Marker::label_background_color()
{
    return overlay::label_background_color();
}

QBrush Marker::label_brush()
{
    return plotkit::mkBrush(label_background_color());
}

QPainterPath Marker::target_painter_path()
{
    return overlay::dash_path();
}

Marker::Marker(plotkit::PlotItem* plot_item, MarkerType marker_type, QString marker_index, double position,
               std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
               CustomInfiniteLine::HoverMode hover_mode)
    : plot_item_(plot_item), marker_type_(marker_type), marker_index_(std::move(marker_index)),
      position_(position), data_(std::move(data)), data_item_(data_item), hover_mode_(hover_mode)
{
    if (marker_type_ == MarkerType::DATA_INDEX)
        make_items();
}

Marker::~Marker()
{
    overlay::delete_unless_owned(line_);
    overlay::delete_unless_owned(target_);
}

void Marker::make_items()
{
    // A stored position is checked before it indexes the curve.
    std::pair<double, double> point;
    std::optional<double> phase;
    try {
        // A missing curve raises the same exception as a bad position, so both end in the one
        // warning below.
        if (!data_)
            throw CurveIndexError(QCoreApplication::translate("Program", "no curve"));
        point = get_data_in_between_values(*data_, position_);
        phase = overlay::harmonic_phase(*data_, position_);
    } catch (const CurveIndexError&) {
        log::warning(QCoreApplication::translate("Logging", "Marker %1 at position %2 lies outside its curve")
                         .arg(marker_index_)
                         .arg(position_));
        return;
    }
    const QPointF at(point.first, point.second);

    plotkit::TargetItemOptions target_options;
    target_options.pos = at;
    target_options.pen = plotkit::mkPen(color);
    target_options.symbol = target_painter_path();
    target_options.movable = false;
    // The target comes before the line, whose constructor takes it so that hovering can change the
    // pen of both.
    target_ = new plotkit::TargetItem(target_options);

    const QString text = overlay::coordinates_text(point.first, point.second, false, phase);
    plotkit::InfiniteLineOptions line_options = overlay::line_options(color, 1.8, text);
    line_options.pos = at;
    line_options.markers = {plotkit::LineMarker{QStringLiteral("|>"), 1, 10}};
    line_ = new CustomInfiniteLine(line_options, target_, false, default_z);
    line_->set_label_text(text);
    // Hidden from the start: the line was built with show_label_always false, so the label appears
    // through hovering.
    line_->label()->hide();
    line_->set_hover_mode(hover_mode_);
    connect(line_, &plotkit::InfiniteLine::sigClicked, this, &Marker::item_clicked);
    // Must equal the default_z given to the line, the value hovering returns to. The line rests at
    // 114 and the target at 115, both below hover_z of 120.
    line_->setZValue(default_z);
    target_->setZValue(default_z + 1);
}

void Marker::item_clicked(plotkit::InfiniteLine* item, plotkit::MouseClickEvent* event)
{
    emit marker_clicked_signal(this, item, event);
}

void Marker::set_hover_mode(CustomInfiniteLine::HoverMode hover_mode)
{
    if (line_)
        line_->set_hover_mode(hover_mode);
}

void Marker::set_visible(bool visible)
{
    for (QGraphicsObject* item : plot_data_items())
        item->setVisible(visible);
}

std::pair<double, double> Marker::get_coordinates() const
{
    if (!data_)
        throw CurveIndexError(QCoreApplication::translate("Program", "The marker %1 has no curve").arg(marker_index_));
    // Computed from the curve at each call; the point found in make_items is not kept.
    return get_data_in_between_values(*data_, position_);
}

QList<QGraphicsObject*> Marker::plot_data_items() const
{
    // Both items or none: once either is gone the list is empty, and set_visible then touches
    // nothing.
    if (!line_ || !target_)
        return {};
    return {line_.data(), target_.data()};
}

}  // namespace tervalis
