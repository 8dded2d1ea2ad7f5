#pragma once

// Indicator sets: a fixed pool of max_indicators labelled vertical lines with targets on one
// curve, placed from the plot's cursors: harmonics (2, 3, 4, ... times the first cursor's
// index), sub-harmonics (1/2, 1/4, ... of it, as many as stay apart at the current zoom) and side
// bands (the comb spaced like the two cursors). Positions are sample indices of the curve. A
// placement only moves and relabels lines; the kind's update_visibility shows lines 0 to
// visible_until() - 1 while the set has a curve item and is enabled. The owner adds
// indicator_items() and target_items() to its plot once and keeps the set no longer than that
// plot.

#include "widgets/plot/dataobjects.h"
#include "widgets/plot/infiniteline.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace plotkit {
class MouseClickEvent;
class PlotItem;
class PlotDataItem;
class TargetItem;
}  // namespace plotkit

namespace tervalis {

class BaseHorizontalDataIndicator : public QObject {
    Q_OBJECT

public:
    static constexpr const char* color = "orange";
    static constexpr std::size_t max_indicators = 100;
    static constexpr int default_z = 116;  // the targets one above
    static QColor label_background_color();
    static QBrush label_brush();
    static QPainterPath target_painter_path();

    BaseHorizontalDataIndicator(plotkit::PlotItem* plot_item,
                                CustomInfiniteLine::HoverMode hover_mode = CustomInfiniteLine::HoverMode::DISABLED,
                                bool x_datetime = false, QObject* parent = nullptr);
    // Deletes the lines and targets that no plot holds.
    ~BaseHorizontalDataIndicator() override;

    // Moves and labels lines 0 to n - 1 (n the points, at most max_indicators): "x: ..., y: ...",
    // the phase on a harmonic-synchronous spectrum (at `indices`), numbered from 1 with
    // number_in_label. Without a curve item it hides every line and target.
    void set_indicators(std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
                        const QList<QPointF>& points, const std::vector<double>& indices,
                        bool number_in_label = false);
    void set_hover_mode(CustomInfiniteLine::HoverMode hover_mode);
    // A change calls update_visibility.
    void set_enabled(bool enabled);
    // The slot of line `line_index`'s click signal.
    void line_clicked(int line_index, plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event);
    // The curve's point at the stored index of a line; CurveIndexError for a line without one.
    std::pair<double, double> get_coordinates(int line_index) const;
    virtual void update_visibility() = 0;

    plotkit::PlotItem* plot_item() const { return plot_item_; }
    const std::shared_ptr<BaseDataObject>& data() const { return data_; }
    plotkit::PlotDataItem* data_item() const { return data_item_; }
    QList<CustomInfiniteLine*> indicator_items() const;
    QList<plotkit::TargetItem*> target_items() const;
    // Entry k: the curve position of line k.
    const std::vector<double>& data_indices() const { return data_indices_; }
    bool enabled() const { return enabled_; }
    bool x_datetime() const { return x_datetime_; }
    std::size_t visible_until() const { return visible_until_; }

signals:
    void line_clicked_signal(tervalis::BaseHorizontalDataIndicator* set, plotkit::InfiniteLine* line,
                             plotkit::MouseClickEvent* event, int line_index);

protected:
    // The curve's points at the positions; CurveIndexError for a position outside the curve.
    static QList<QPointF> points_at(const BaseDataObject& data, const std::vector<double>& positions);
    void set_data_indices(std::vector<double> indices) { data_indices_ = std::move(indices); }
    void set_visible_until(std::size_t count) { visible_until_ = count; }
    // Shows lines and targets 0 to visible_until() - 1 while placed and enabled, hides the rest.
    void show_visible_lines();

private:
    plotkit::PlotItem* plot_item_;
    bool x_datetime_;
    std::shared_ptr<BaseDataObject> data_;
    QPointer<plotkit::PlotDataItem> data_item_;
    std::vector<QPointer<CustomInfiniteLine>> lines_;
    std::vector<QPointer<plotkit::TargetItem>> targets_;
    std::vector<double> data_indices_;
    bool enabled_ = false;
    std::size_t visible_until_ = 0;
};

// The harmonics of the first cursor's position, while a position is at most the last sample.
class HarmonicsIndicators final : public BaseHorizontalDataIndicator {
    Q_OBJECT

public:
    using BaseHorizontalDataIndicator::BaseHorizontalDataIndicator;

    // Index 0 places no line; no curve clears the set.
    void set_harmonic_indicators(std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
                                 double data_index);
    void update_visibility() override { show_visible_lines(); }
};

// The successive halvings of the first cursor's position: max_indicators lines, of which the
// leading run whose gaps stay at least range_filter_modifier of the view's width is shown.
class SubHarmonicsIndicators final : public BaseHorizontalDataIndicator {
    Q_OBJECT

public:
    static constexpr double range_filter_modifier = 0.005;

    SubHarmonicsIndicators(plotkit::PlotItem* plot_item,
                           CustomInfiniteLine::HoverMode hover_mode = CustomInfiniteLine::HoverMode::DISABLED,
                           bool x_datetime = false, QObject* parent = nullptr);

    // Index 0 places no line; no curve clears the set. Leaves visible_until to filter_by_range.
    void set_subharmonic_indicators(std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
                                    double data_index);
    // visible_until becomes the first gap below the threshold; kept when none is.
    void filter_by_range(double range_size);
    void update_visibility() override { show_visible_lines(); }

    // Gap j: x of line j minus x of line j + 1.
    const std::vector<double>& indicator_distances() const { return indicator_distances_; }

private:
    std::vector<double> indicator_distances_{0.0};
};

// The side bands of the plot's two cursors, while both stand on one curve item at different
// indices: at most max_indicators / 2 on each side, never at sample 0 or past the last sample.
class SideIndicators final : public BaseHorizontalDataIndicator {
    Q_OBJECT

public:
    using BaseHorizontalDataIndicator::BaseHorizontalDataIndicator;

    // Records cursor `cursor_index` (0 or 1) and computes the whole set again.
    void set_cursor_data(int cursor_index, std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
                         double data_index);
    void update_visibility() override { show_visible_lines(); }

    const std::array<std::shared_ptr<BaseDataObject>, 2>& cursor_data() const { return cursor_data_; }
    std::array<plotkit::PlotDataItem*, 2> cursor_data_items() const;
    const std::array<double, 2>& cursor_data_indices() const { return cursor_data_indices_; }

private:
    std::array<std::shared_ptr<BaseDataObject>, 2> cursor_data_{};
    std::array<QPointer<plotkit::PlotDataItem>, 2> cursor_data_items_{};
    std::array<double, 2> cursor_data_indices_{0, 0};
};

}  // namespace tervalis
