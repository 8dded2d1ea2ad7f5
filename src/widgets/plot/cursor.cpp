/*
 * Keeps a vertical line, a target and a label on one point of a curve, addressed by a sample index
 * that may be fractional. set_cursor_position() takes the curve and the index, and place() and
 * write_label() draw the point. A drag of the line comes back through dragged(), which snaps it
 * with the same call. enable_position_correction() lays a corrected point over the sample while
 * the index stays as it was. get_coordinates() prefers that correction, so the update methods have
 * to run after it is stored.
 */
#include "widgets/plot/cursor.h"

#include <QCoreApplication>

#include "plotkit/plot_data_item.h"
#include "plotkit/plot_item.h"
#include "plotkit/target_item.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/overlay.h"

#include <cmath>

namespace tervalis {

QColor Cursor::label_background_color()
{
    return overlay::label_background_color();
}

QBrush Cursor::label_brush()
{
    return plotkit::mkBrush(label_background_color());
}

Cursor::Cursor(plotkit::PlotItem* plot_item, const QString& color, bool movable,
               CustomInfiniteLine::HoverMode hover_mode, bool x_datetime)
    : plot_item_(plot_item), color_(color), x_datetime_(x_datetime)
{
    plotkit::TargetItemOptions target_options;
    target_options.pen = plotkit::mkPen(color);
    target_options.brush = plotkit::mkBrush(std::nullopt);
    target_options.movable = false;
    target_ = new plotkit::TargetItem(target_options);

    plotkit::InfiniteLineOptions line_options = overlay::line_options(color, 2);
    line_options.movable = movable;
    line_ = new CustomInfiniteLine(line_options, target_, true, default_z);
    line_->set_hover_mode(hover_mode);
    line_->setZValue(default_z);
    target_->setZValue(default_z + 1);
    // Both stay hidden until set_cursor_position() gives them a curve.
    target_->hide();
    line_->hide();

    connect(line_, &plotkit::InfiniteLine::sigDragged, this, [this] { dragged(); });
    connect(line_, &plotkit::InfiniteLine::sigPositionChangeFinished, this,
            [this](plotkit::InfiniteLine*) { emit position_change_finished(this, line_); });
}

Cursor::~Cursor()
{
    overlay::delete_unless_owned(line_);
    overlay::delete_unless_owned(target_);
}

void Cursor::set_cursor_position(std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
                                 double position_index)
{
    // Kept in a flag because data is moved from below. The point and the phase are read before the
    // first member changes, so an exception from either leaves the cursor as it was.
    const bool placed = data != nullptr && data_item != nullptr;
    std::pair<double, double> point;
    std::optional<double> phase;
    if (placed) {
        point = get_data_in_between_values(*data, position_index);
        phase = overlay::harmonic_phase(*data, position_index);
    }
    position_correction_coordinates_.reset();
    corrected_phase_.reset();
    data_ = std::move(data);
    data_item_ = data_item;
    position_index_ = position_index;
    if (!placed) {
        target_->hide();
        line_->hide();
        return;
    }
    target_->show();
    line_->show();
    place(point);
    write_label(point, phase);
}

void Cursor::update_position()
{
    // get_coordinates() throws when there is neither a correction nor a curve, so an unplaced
    // cursor is left alone here.
    if (!position_correction_coordinates_ && !data_)
        return;
    place(get_coordinates());
}

void Cursor::update_label()
{
    if (!position_correction_coordinates_ && !data_)
        return;
    // The corrected phase wins; the phase at the plain index fills in when there is none.
    std::optional<double> phase = corrected_phase_;
    if (!phase && data_)
        phase = overlay::harmonic_phase(*data_, position_index_);
    write_label(get_coordinates(), phase);
}

void Cursor::place(const std::pair<double, double>& point)
{
    const QPointF at(point.first, point.second);
    line_->setPos(at);
    target_->setPos(at);
}

void Cursor::write_label(const std::pair<double, double>& point, std::optional<double> phase)
{
    line_->label()->setText(overlay::coordinates_text(point.first, point.second, x_datetime_, phase));
}

void Cursor::dragged()
{
    try {
        set_position_correction(std::nullopt);
        // data_item_ turns null when the curve item is deleted; going on would make
        // set_cursor_position() hide the cursor.
        if (!data_item_ || !data_)
            return;
        // With samples at x 0, 10 and 20 and the line dragged to 13, this gives index 1, and
        // set_cursor_position() puts the line back on 10.
        const std::optional<std::size_t> nearest = data_->x_search().nearest(line_->value());
        if (!nearest)
            return;
        set_cursor_position(data_, data_item_, double(*nearest));
        emit position_changed_internally(this);
    } catch (const std::exception& e) {
        // An exception must not travel back through Qt's signal delivery, so it ends in the log.
        log::exception(e, QCoreApplication::translate("Logging", "Cursor"));
    }
}

void Cursor::set_primary(bool is_primary)
{
    // Without this check a repeated call would add a second marker.
    if (primary_ == is_primary)
        return;
    primary_ = is_primary;
    if (primary_)
        line_->addMarker(QStringLiteral("o"), 1, 8);
    else
        line_->clearMarkers();
    line_->update();
}

void Cursor::enable_position_correction()
{
    if (!data_)
        return;
    const std::vector<double>& x = data_->x_data();
    const std::vector<double>& y = data_->y_data();
    if (x.empty())
        return;
    // A fractional index starts from its nearest sample, the lower on a tie.
    const double sample = std::ceil(position_index_ - 0.5);
    // The index 2.5 gave ceil(2.0) = 2 and 2.6 gives ceil(2.1) = 3. The negated form also turns
    // away a NaN, for which both comparisons are false.
    if (!(sample >= 0 && sample <= double(x.size() - 1)))
        return;
    const std::optional<std::pair<double, double>> corrected = freq_correction(x, y, std::ptrdiff_t(sample));
    if (!corrected)
        return;
    const auto [fx, fy] = *corrected;
    // Takes x as ascending, so its two ends are the bounds.
    if (fx < x.front() || fx > x.back())
        return;
    // Read before the correction is stored, so an exception here leaves the cursor as it was.
    const std::optional<double> phase = overlay::harmonic_phase(*data_, x_to_index(x, fx));
    position_correction_coordinates_ = QPointF(fx, fy);
    if (phase)
        corrected_phase_ = phase;
    update_position();
    update_label();
    emit position_changed_internally(this);
}

void Cursor::set_position_correction(std::optional<QPointF> position_correction)
{
    position_correction_coordinates_ = position_correction;
}

std::pair<double, double> Cursor::get_coordinates() const
{
    if (position_correction_coordinates_)
        return {position_correction_coordinates_->x(), position_correction_coordinates_->y()};
    if (!data_)
        throw CurveIndexError(QCoreApplication::translate("Program", "The cursor stands on no curve"));
    return get_data_in_between_values(*data_, position_index_);
}

double Cursor::get_phase() const
{
    // A null data_ casts to null too, so a cursor without a curve ends in the same error as one on
    // a waveform.
    const auto* spectrum = dynamic_cast<const SpectrumDataObject*>(data_.get());
    if (spectrum == nullptr)
        throw CurveIndexError(QCoreApplication::translate("Program", "The cursor stands on no spectrum"));
    return get_phase_in_between_values(*spectrum, position_index_);
}

double Cursor::index_for_indicators() const
{
    if (!position_correction_coordinates_ || !data_)
        return position_index_;
    return x_to_index(data_->x_data(), position_correction_coordinates_->x());
}

}  // namespace tervalis
