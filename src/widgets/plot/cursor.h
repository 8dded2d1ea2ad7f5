#pragma once

// One measuring cursor of a plot: a vertical line and a target on one point of a curve, at a
// (possibly fractional) sample index, with a label reading out the point. Dragged, it snaps to
// the nearest sample at every step; position correction moves it to the energy-weighted
// frequency around its sample. The owner adds line_data_item() and target() to its plot and
// keeps the cursor no longer than that plot.

#include "widgets/plot/dataobjects.h"
#include "widgets/plot/infiniteline.h"

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace plotkit {
class PlotItem;
class PlotDataItem;
class TargetItem;
}  // namespace plotkit

namespace tervalis {

class Cursor : public QObject {
    Q_OBJECT

public:
    static constexpr int default_z = 118;  // the target one above
    static QColor label_background_color();
    static QBrush label_brush();

    Cursor(plotkit::PlotItem* plot_item, const QString& color, bool movable = false,
           CustomInfiniteLine::HoverMode hover_mode = CustomInfiniteLine::HoverMode::DISABLED, bool x_datetime = false);
    // Deletes the line and the target unless a plot holds them.
    ~Cursor() override;

    // Places the cursor on `data` drawn by `data_item`, or hides it without a curve item; clears
    // any position correction. CurveIndexError (and nothing changed) for an index outside the curve.
    void set_cursor_position(std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
                             double position_index);
    // Moves the line and the target to the cursor's point.
    void update_position();
    // Rewrites the label: "x: ..., y: ..." and, on a harmonic-synchronous spectrum, the phase.
    void update_label();
    // The drag step of the line: snaps to the nearest sample, the lowest index on a tie.
    void dragged();
    // A primary cursor carries a circle at the top of its line.
    void set_primary(bool is_primary);
    // Moves the cursor to the corrected frequency around its sample (the nearest sample of a
    // fractional index, the lower on a tie) when that frequency lies within the curve's x.
    void enable_position_correction();
    // Stores a correction without moving anything.
    void set_position_correction(std::optional<QPointF> position_correction);
    // The cursor's point: the correction when set, else the curve at the index. CurveIndexError
    // while the cursor has no curve.
    std::pair<double, double> get_coordinates() const;
    // The phase at the uncorrected index.
    double get_phase() const;
    // The index the indicator sets start from: that of the corrected frequency when corrected.
    double index_for_indicators() const;

    plotkit::PlotItem* plot_item() const { return plot_item_; }
    const std::shared_ptr<BaseDataObject>& data() const { return data_; }
    plotkit::PlotDataItem* data_item() const { return data_item_; }
    double position_index() const { return position_index_; }
    QString color() const { return color_; }
    bool primary() const { return primary_; }
    bool x_datetime() const { return x_datetime_; }
    std::optional<QPointF> position_correction_coordinates() const { return position_correction_coordinates_; }
    std::optional<double> corrected_phase() const { return corrected_phase_; }
    plotkit::TargetItem* target() const { return target_; }
    CustomInfiniteLine* line_data_item() const { return line_; }

signals:
    // After a drag step snapped the cursor and after a correction was applied.
    void position_changed_internally(tervalis::Cursor* cursor);
    // At the end of a drag.
    void position_change_finished(tervalis::Cursor* cursor, tervalis::CustomInfiniteLine* line);

private:
    void place(const std::pair<double, double>& point);
    void write_label(const std::pair<double, double>& point, std::optional<double> phase);

    plotkit::PlotItem* plot_item_;
    std::shared_ptr<BaseDataObject> data_;
    QPointer<plotkit::PlotDataItem> data_item_;
    double position_index_ = 0;
    QString color_;
    bool primary_ = false;
    bool x_datetime_;
    std::optional<QPointF> position_correction_coordinates_;
    std::optional<double> corrected_phase_;
    QPointer<plotkit::TargetItem> target_;
    QPointer<CustomInfiniteLine> line_;
};

}  // namespace tervalis
