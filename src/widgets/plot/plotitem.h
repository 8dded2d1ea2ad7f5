#pragma once

// One plot of the plot widget: the curves of its data objects, a legend, two measuring cursors
// with the shaded span between them, the harmonic, sub-harmonic and side-band indicator sets,
// the stored markers of its curves and the properties table. Clicks, drags and cursor changes
// come out as signals, connected directly: their slots run inside the call that emits them.
//
// Which cursors and indicator sets exist is fixed at construction. The plot item owns its
// cursors, indicator sets and marker items (QObject children) and every graphics item they hand
// it; curves are matched by the identity of their data objects.

#include "plotkit/legend_item.h"
#include "plotkit/linear_region_item.h"
#include "plotkit/plot_data_item.h"
#include "plotkit/plot_item.h"
#include "widgets/plot/cursor.h"
#include "widgets/plot/indicators.h"
#include "widgets/plot/marker.h"
#include "widgets/plot/modes.h"
#include "widgets/plot/propertiesitem.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plotkit {
class InfiniteLine;
class MouseClickEvent;
class ViewBox;
}  // namespace plotkit

namespace tervalis {

struct MarkerInfo;

// The toolkit's legend with a wider default spacing between a sample and its name.
struct CustomLegendOptions : plotkit::LegendOptions {
    CustomLegendOptions() { horSpacing = 25; }
};

class CustomLegend : public plotkit::LegendItem {
    Q_OBJECT

public:
    explicit CustomLegend(const CustomLegendOptions& options = {}, QGraphicsItem* parent = nullptr)
        : plotkit::LegendItem(options, parent)
    {
    }
};

struct CustomPlotItemOptions {
    Mode mode;  // the mouse mode until set_mode
    plotkit::PlotItemOptions plot_item{};
    bool harmonic_indicators_enabled = false;
    bool subharmonic_indicators_enabled = false;
    bool side_indicators_enabled = false;
    bool cursors_enabled = false;  // the two cursors and the shaded region
    bool markers_visible = true;   // the visibility of new marker items
    bool x_datetime = false;       // x values are epoch seconds
    bool markers_enabled = false;  // stored markers become marker items
};

class CustomPlotItem : public plotkit::PlotItem {
    Q_OBJECT

public:
    // The line colour of cursor 0 and cursor 1.
    static const std::array<QString, 2> cursor_colors;

    explicit CustomPlotItem(const CustomPlotItemOptions& options);
    ~CustomPlotItem() override;

    // Curves. add_data draws the curve from the options (the data object's shared arrays), lists
    // it in the legend and makes its marker items; remove_data takes it away with its marker
    // items and the cursors on it. Both refresh the axis labels and the additional parameters.
    // remove_data of a data object the plot does not hold throws Error and changes nothing.
    void add_data(const std::shared_ptr<BaseDataObject>& data, plotkit::PlotDataOptions plot_dict);
    void remove_data(const std::shared_ptr<BaseDataObject>& data);
    // All of them, the labels and parameters worked out once, from the curves left.
    void remove_data(const QList<std::shared_ptr<BaseDataObject>>& curves);
    // Each axis label and its units are those the curves agree on.
    void update_labels();

    // The mouse mode: the view box's mouse, the hover modes, whether cursors can be dragged.
    void set_mode(Mode mode);
    // Places cursor `cursor_index` on sample `position_index` of `data`, or hides it without
    // data; refreshes the indicator sets, the label anchors, the region and the table, then
    // emits cursor_changed_signal and, unless blocked, cursor_position_changed. Nothing happens
    // on a plot without cursors. A data object the plot does not hold (Error) or an index
    // outside its curve (CurveIndexError) changes nothing and emits nothing.
    void set_cursor(const std::shared_ptr<BaseDataObject>& data, int cursor_index, double position_index,
                    bool block_signal = false);
    // Corrects the placed cursors (or the one given) and refreshes the indicator sets.
    void enable_cursor_correction(std::optional<int> cursor_index = std::nullopt);

    // Indicator sets. The updates recompute a set from the cursors and report its state (true
    // while it lies on a curve and is enabled); the switches do nothing without the set.
    void update_harmonic_indicators();
    void update_subharmonic_indicators();
    void update_side_indicators(int cursor_index);
    void set_side_indicators_enabled(bool enabled);
    void set_subharmonic_indicators_enabled(bool enabled);
    void set_harmonic_indicators_enabled(bool enabled);

    // Click handlers: a left click in Selection mode selects, a right click in Cursors or
    // Selection mode asks for the context menu; the signal comes first, then the event is
    // accepted. Any other click is left to the scene.
    void cursor_clicked(int cursor_index, plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event);
    void indicator_clicked(BaseHorizontalDataIndicator* indicator, plotkit::InfiniteLine* line,
                           plotkit::MouseClickEvent* event, int line_index);
    void marker_clicked(Marker* marker, plotkit::InfiniteLine* item, plotkit::MouseClickEvent* event);
    // A cursor moved (a placement, a drag step, a correction): anchors, region, table.
    void cursor_moved(Cursor* cursor);
    // A drag ended: the cursor becomes primary, the indicator sets follow, the position is told.
    void cursor_move_finished(Cursor* cursor, CustomInfiniteLine* cursor_item = nullptr);
    // The labels of two placed cursors face away from each other; one placed cursor gets its
    // default anchors back.
    void update_cursors_anchors();
    // The region shades the span while both cursors stand on one curve.
    void update_cursors_region();
    // Thins the sub-harmonic lines to the visible x range.
    void x_range_changed(plotkit::ViewBox* view_box, plotkit::Range view_box_range);

    // Markers. initialize_markers makes the items of a curve's stored markers (markers_enabled
    // only); add_marker of one stored marker (markers_enabled only; a marker that cannot be read
    // or placed is logged and makes nothing, never an exception); delete_marker removes the
    // oldest item of that marker on that very data object.
    void initialize_markers(const std::shared_ptr<BaseDataObject>& data);
    void add_marker(const std::shared_ptr<BaseDataObject>& data, const QString& marker_index);
    void delete_marker(const std::shared_ptr<BaseDataObject>& data, const QString& marker_index);
    // Makes, adds and registers one marker item; Error for a data object the plot does not hold.
    // A marker whose position lies outside its curve makes no item.
    void add_marker_item(const std::shared_ptr<BaseDataObject>& data, const MarkerInfo& marker_info);
    // Takes the marker's items off the plot at once; the marker and its items are released once
    // control returns to the event loop, so a marker removed from its own click stays valid.
    void remove_marker_item(const std::shared_ptr<BaseDataObject>& data, Marker* marker);

    // The table of the span between the cursors, refreshed while it is shown.
    void update_properties();
    void set_properties_visible(bool visible);
    // The table's rows and static values of the additional parameters, from the curves.
    void update_additional_parameters();

    Mode current_mode() const { return current_mode_; }
    // The curves in the order they were added.
    const std::vector<std::pair<std::shared_ptr<BaseDataObject>, plotkit::PlotDataItem*>>& plot_data_items() const
    {
        return plot_data_items_;
    }
    // The curve item of `data`, or none.
    plotkit::PlotDataItem* data_item(const BaseDataObject* data) const;
    bool x_datetime() const { return x_datetime_; }
    bool markers_enabled() const { return markers_enabled_; }
    // Two empty entries on a plot without cursors.
    std::array<Cursor*, 2> cursors() const { return {cursors_[0].data(), cursors_[1].data()}; }
    HarmonicsIndicators* harmonics_indicators() const { return harmonics_indicators_; }
    SubHarmonicsIndicators* subharmonics_indicators() const { return subharmonics_indicators_; }
    SideIndicators* side_indicators() const { return side_indicators_; }
    plotkit::LinearRegionItem* cursors_region() const { return cursors_region_; }
    const QList<Marker*>& markers() const { return markers_; }
    bool markers_visible() const { return markers_visible_; }
    // Stores the flag and shows or hides every marker item.
    void set_markers_visible(bool visible);
    CustomLegend* legend() const { return legend_; }
    PropertiesItem* properties_item() const { return properties_item_; }

signals:
    void set_primary_cursor_signal(tervalis::CustomPlotItem* plot_item, int cursor_index);
    void cursor_selected_signal(tervalis::CustomPlotItem* plot_item, tervalis::Cursor* cursor, int cursor_index);
    void indicator_selected_signal(tervalis::CustomPlotItem* plot_item, tervalis::BaseHorizontalDataIndicator* indicator,
                                   int line_index);
    void marker_selected_signal(tervalis::CustomPlotItem* plot_item, tervalis::Marker* marker);
    void cursor_context_menu_signal(tervalis::CustomPlotItem* plot_item, tervalis::Cursor* cursor, int cursor_index,
                                    plotkit::MouseClickEvent* event);
    void indicator_context_menu_signal(tervalis::CustomPlotItem* plot_item,
                                       tervalis::BaseHorizontalDataIndicator* indicator, int line_index,
                                       plotkit::MouseClickEvent* event);
    void marker_context_menu_signal(tervalis::CustomPlotItem* plot_item, tervalis::Marker* marker,
                                    plotkit::MouseClickEvent* event);
    // Whether the cursor now stands on a curve.
    void cursor_changed_signal(int cursor_index, bool placed);
    void side_indicators_changed_signal(bool active);
    void subharmonic_indicators_changed_signal(bool active);
    void harmonic_indicators_changed_signal(bool active);
    // The cursor's data object (none when removed) and its (possibly fractional) index.
    void cursor_position_changed(tervalis::CustomPlotItem* plot_item, std::shared_ptr<tervalis::BaseDataObject> data,
                                 int cursor_index, double position_index);

private:
    // The curve item of `data`; Error when the plot does not hold it.
    plotkit::PlotDataItem* required_item(const std::shared_ptr<BaseDataObject>& data) const;
    Cursor* cursor_at(int cursor_index) const;
    void apply_hover_modes();
    // Indicator lines and marker items; cursor lines.
    CustomInfiniteLine::HoverMode indicator_hover_mode() const;
    CustomInfiniteLine::HoverMode cursor_hover_mode() const;
    template <typename Set>
    Set* make_indicator_set();
    void make_cursors();
    // Keeps the table right of the left axis and below the line labels until it is moved.
    void place_properties_item();

    Mode current_mode_;
    std::vector<std::pair<std::shared_ptr<BaseDataObject>, plotkit::PlotDataItem*>> plot_data_items_;
    bool x_datetime_;
    bool markers_enabled_;
    std::array<QPointer<Cursor>, 2> cursors_{};
    QPointer<HarmonicsIndicators> harmonics_indicators_;
    QPointer<SubHarmonicsIndicators> subharmonics_indicators_;
    QPointer<SideIndicators> side_indicators_;
    QPointer<plotkit::LinearRegionItem> cursors_region_;
    QList<Marker*> markers_;
    bool markers_visible_;
    CustomLegend* legend_ = nullptr;
    PropertiesItem* properties_item_ = nullptr;
    QPointF properties_placement_;  // where the table was put here, in this item's pixels
};

}  // namespace tervalis
