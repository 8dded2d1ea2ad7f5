#pragma once

// The plot widget of the plot tabs: every curve on one main plot, or one plot per curve stacked
// in a column, with optional strips that show the curves in full and mark the visible span.
// The widget owns every plot item, shown or not, and keeps the view limits of all of them
// fitted to all curves.

#include "api/database/base/sets.h"
#include "config/config.h"
#include "plotkit/export_dialog.h"
#include "plotkit/graphics_view.h"
#include "plotkit/linear_region_item.h"
#include "plotkit/ranges.h"
#include "widgets/plot/dataobjects.h"
#include "widgets/plot/markerlist.h"
#include "widgets/plot/modes.h"
#include "widgets/plot/plottoolbar.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QDialog;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QSplitter;

namespace plotkit {
class MouseClickEvent;
class MouseDragEvent;
class PlotDataItem;
}  // namespace plotkit

namespace tervalis {

class BaseHorizontalDataIndicator;
class Cursor;
class CustomPlotItem;
class DataSource;
class Marker;
class MarkerEditDialog;
class Selection;

// The view of a plot tab: a graphics layout holding the shown plot items.
class BaseGraphicsLayoutWidget : public plotkit::GraphicsLayoutWidget {
    Q_OBJECT

public:
    explicit BaseGraphicsLayoutWidget(QWidget* parent = nullptr) : plotkit::GraphicsLayoutWidget(parent) {}

protected:
    // A press is handled as on any plot view.
    void mousePressEvent(QMouseEvent* ev) override { plotkit::GraphicsView::mousePressEvent(ev); }
};

// A small plot without axes or mouse interaction that shows every curve once more.
class BaseRangePlot : public plotkit::PlotWidget {
    Q_OBJECT

public:
    explicit BaseRangePlot(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The strip's curve items, by data object.
    std::vector<std::pair<std::shared_ptr<BaseDataObject>, plotkit::PlotDataItem*>> plot_data_items;
    plotkit::PlotDataItem* item_of(const BaseDataObject* data) const;
    plotkit::LinearRegionItem* span_item = nullptr;
};

// The region is an interval of x.
class XRangePlot : public BaseRangePlot {
    Q_OBJECT

public:
    explicit XRangePlot(QWidget* parent = nullptr);
};

// The region is an interval of y.
class YRangePlot : public BaseRangePlot {
    Q_OBJECT

public:
    explicit YRangePlot(QWidget* parent = nullptr);
};

struct GeneralPlotOptions {
    bool horizontal_scale_enabled = false;  // the x strip
    bool vertical_scale_enabled = false;    // the y strip
    bool harmonic_indicators_enabled = false;
    bool subharmonic_indicators_enabled = false;
    bool side_indicators_enabled = false;
    bool cursors_enabled = true;   // two cursors per plot item and the selection
    bool markers_enabled = false;  // the tool bar's marker actions
    bool multiple_enabled = false;  // one plot item per curve, the multiple view
    bool datetime_axis = false;     // x values are epoch seconds
    bool cursor_correction_enabled = false;
    MarkersMode marker_mode = MarkersMode::NONE;
};

// The smallest and largest finite x and y of a curve and its step, read once when it is added.
struct CurveExtents {
    double x_min = 0;
    double x_max = 0;
    double y_min = 0;
    double y_max = 0;
    double step = 0;
    std::size_t points = 0;  // finite points
};
CurveExtents curve_extents(const BaseDataObject& data);

// The rectangle all curves fit in, and the smallest spans the view may be zoomed to.
struct PlotLimits {
    plotkit::Range x{0, 0};
    plotkit::Range y{0, 0};
    double min_x_span = 0;
    double min_y_span = 0;
};
// None when no curve has a finite point.
std::optional<PlotLimits> combined_limits(
    const std::vector<std::pair<const BaseDataObject*, CurveExtents>>& curves);

// The curve point of a plot item nearest to a scene position: the smallest Manhattan distance
// in scene units among the points inside the visible rectangle (edges included); among equal
// distances the earliest curve, then the lowest index. None when no point is visible.
struct NearestPoint {
    std::shared_ptr<BaseDataObject> data;
    std::size_t index = 0;
};
std::optional<NearestPoint> nearest_point(const CustomPlotItem& plot_item, const QPointF& scene_pos);
// Whether a scene position lies over the plot item's visible data rectangle.
bool over_view(const CustomPlotItem& plot_item, const QPointF& scene_pos);

class GeneralPlotWidget : public QWidget, public PlotToolbarTarget {
    Q_OBJECT

public:
    explicit GeneralPlotWidget(const GeneralPlotOptions& options = {}, QWidget* parent = nullptr);
    ~GeneralPlotWidget() override;

    // The main plot item, then every curve's own plot item, shown or not.
    std::vector<CustomPlotItem*> plots() const;
    void set_mode(Mode mode);
    // A new plot item connected to the widget, placed nowhere.
    CustomPlotItem* create_plot(bool datetime_axis = false);

    // Curves. add_data returns the object given; the making operations return none (having
    // used up a colour all the same) for a measurement that is no spectrum or waveform, or a
    // trend without points. remove_data throws Error for a curve the widget does not hold.
    std::shared_ptr<BaseDataObject> add_data(const std::shared_ptr<BaseDataObject>& data);
    std::shared_ptr<BaseDataObject> add_array_data(const std::shared_ptr<BaseDataSource>& data_source,
                                                   std::optional<QString> color = std::nullopt);
    // Trends take sources read by read_trend_sources, or bare sources, which they read so.
    std::shared_ptr<BaseDataObject> add_scalar_data(const QList<TrendSource>& sources, int scalar_index,
                                                    std::optional<QString> color = std::nullopt);
    std::shared_ptr<BaseDataObject> add_scalar_data(const QList<std::shared_ptr<DataSource>>& data_sources,
                                                    int scalar_index, std::optional<QString> color = std::nullopt);
    std::shared_ptr<BaseDataObject> add_frequency_dynamic_data(const QList<TrendSource>& sources,
                                                               std::pair<double, double> frequency_range,
                                                               std::optional<QString> color = std::nullopt);
    std::shared_ptr<BaseDataObject> add_frequency_dynamic_data(const QList<std::shared_ptr<DataSource>>& data_sources,
                                                               std::pair<double, double> frequency_range,
                                                               std::optional<QString> color = std::nullopt);
    void remove_data(const std::shared_ptr<BaseDataObject>& data);
    // All of them at once: the plot is worked out again once, from the curves left, and reads
    // nothing of those that go. Throws Error, changing nothing, when it does not hold one of them.
    void remove_data(const QList<std::shared_ptr<BaseDataObject>>& curves);

    // Fits the limits and ranges of every plot item and strip to all curves.
    void update_all_plot_limits();
    // Every plot item back to the last fitted rectangle.
    void auto_scale();

    // Strips and the leading plot item.
    void main_range_changed();
    void update_x_range_span();
    void update_y_range_span();
    void x_range_span_changed();
    void y_range_span_changed();
    void update_range_plots_connections();
    // The plot item the strips follow and drive, or none.
    CustomPlotItem* leading_plot_item() const;

    // Cursors. The state is what the tool bar shows; the plot item that last reported cursor i
    // is where the keys and the correction act; in the multiple view a reported position is
    // copied by x to the other plot items without echo.
    void cursor_state_changed(int cursor_index, bool enabled);
    void disable_cursor(int cursor_index);
    void cursor_changed(CustomPlotItem* plot_item, int cursor_index, bool visible);
    void set_primary_cursor(CustomPlotItem* plot_item, int cursor_index);
    void cursor_position_changed(CustomPlotItem* plot_item, const std::shared_ptr<BaseDataObject>& data,
                                 int cursor_index, double data_index);
    // One whole sample along the curve; from a fractional index to its neighbour; never past an end.
    void move_cursor_left(int cursor_index);
    void move_cursor_right(int cursor_index);
    void correct_cursor_position();
    std::array<bool, 2> cursors_state() const { return cursors_state_; }
    CustomPlotItem* primary_cursors_plot_item(int cursor_index) const { return primary_cursors_plot_items_.at(cursor_index); }

    // The multiple view: axes of every curve's plot item tied to the first curve's.
    void update_additional_plot_links();

    const std::vector<std::shared_ptr<BaseDataObject>>& data() const { return data_; }
    CustomPlotItem* main_plot_item() const { return main_plot_item_; }
    CustomPlotItem* additional_plot_item(const BaseDataObject* data) const;
    XRangePlot* x_range_plot() const { return x_range_plot_; }
    YRangePlot* y_range_plot() const { return y_range_plot_; }
    BaseGraphicsLayoutWidget* graphics_layout_widget() const { return graphics_layout_widget_; }
    QSplitter* horizontal_splitter() const { return horizontal_splitter_; }
    QSplitter* vertical_splitter() const { return vertical_splitter_; }
    Selection* selection() const { return selection_.get(); }
    Mode current_mode() const { return current_mode_; }
    PlotView plot_view() const { return plot_view_; }
    MarkersMode marker_mode() const { return options_.marker_mode; }
    const GeneralPlotOptions& options() const { return options_; }
    std::pair<plotkit::Range, plotkit::Range> auto_scale_range() const { return auto_scale_range_; }
    bool ignore_x_range_change() const { return ignore_x_range_change_; }
    bool ignore_y_range_change() const { return ignore_y_range_change_; }
    bool range_connected() const { return static_cast<bool>(range_changed_connection_); }

    // Clicks, views, styles and records, selection.

    // A click the scene reports after its items had it: clears the selection, then in Cursors
    // mode a left click places cursor 0 (cursor 1 with Shift held) on the nearest visible point
    // and a left double click on a trend point asks for its measurement.
    void mouse_clicked(plotkit::MouseClickEvent* event);
    // In Cursors and Selection mode accepts a drag that starts over a plot's data area.
    void mouse_dragged(plotkit::MouseDragEvent* event);
    // The plot the clicks search: the main one, or every curve's own in the multiple view.
    std::vector<CustomPlotItem*> click_plots() const;

    void cursor_selected(CustomPlotItem* plot_item, Cursor* cursor, int cursor_index);
    void indicator_selected(CustomPlotItem* plot_item, BaseHorizontalDataIndicator* indicator, int line_index);
    void marker_selected(CustomPlotItem* plot_item, Marker* marker);
    void remove_selection();
    // Announces whether a marker can be made from the primary first cursor (Cursors mode) or
    // from the selected cursor or indicator line (Selection mode).
    void update_marker_creation_button();

    // Shows the main plot item or every curve's own, carries the view range over and takes
    // every cursor off.
    void set_plot_view(PlotView plot_view);

    // The style of one curve on every plot item (and, 1 wide without symbols, on the strips).
    void set_plot_style(const std::shared_ptr<BaseDataObject>& data_object, const CurveStyle& style_dict);
    // The curves as a saved set keeps them, in curve order; a frequency dynamic has no record.
    QList<CurveRecord> set_data_list() const;

signals:
    void mode_changed_signal(tervalis::Mode mode);
    void cursor_state_changed_signal(int cursor_index, bool enabled);
    void marker_selected_signal(bool selected);
    void marker_creation_possible_signal(bool possible);
    void change_marker_visibility_signal(bool visible);
    void mode_changed_internally_signal(tervalis::Mode mode);
    // A key the widget does not use.
    void key_pressed_signal(QKeyEvent* event);
    // The measurement behind a double-clicked trend point.
    void open_data_signal(std::shared_ptr<tervalis::BaseCaptureSpecification> data_parent, QString data_index);

protected:
    // Left and Right step cursor 0, with Shift alone cursor 1; other keys go out and on.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString next_color();
    void rebuild_multiple_layout();
    // axis 0 is x, 1 is y.
    void update_range_span(BaseRangePlot* strip, int axis);
    void range_span_changed(BaseRangePlot* strip, bool& ignore, int axis);

    GeneralPlotOptions options_;
    std::size_t color_index_ = 0;
    std::pair<plotkit::Range, plotkit::Range> auto_scale_range_{{0, 0}, {0, 0}};
    Mode current_mode_ = Mode::Cursors;
    PlotView plot_view_ = PlotView::SINGLE;
    std::unique_ptr<Selection> selection_;
    std::array<CustomPlotItem*, 2> primary_cursors_plot_items_{nullptr, nullptr};
    std::array<bool, 2> cursors_state_{false, false};
    bool ignore_x_range_change_ = false;
    bool ignore_y_range_change_ = false;
    QSplitter* horizontal_splitter_ = nullptr;
    QSplitter* vertical_splitter_ = nullptr;
    BaseGraphicsLayoutWidget* graphics_layout_widget_ = nullptr;
    CustomPlotItem* main_plot_item_ = nullptr;
    QMetaObject::Connection range_changed_connection_;
    std::vector<std::pair<std::shared_ptr<BaseDataObject>, CustomPlotItem*>> additional_plot_items_;
    std::vector<std::shared_ptr<BaseDataObject>> data_;
    std::vector<CurveExtents> extents_;  // parallel to data_
    XRangePlot* x_range_plot_ = nullptr;
    YRangePlot* y_range_plot_ = nullptr;

    // Context menus, stored markers, indicator and display switches, export.
public:
    // How the widget shows its context menus and marker dialogs; tests put in their own.
    struct Popups {
        // Runs the menu at a screen position until it closes; the chosen entry acts inside.
        std::function<void(QMenu& menu, const QPoint& position)> run_menu;
        // Runs the dialog modally until it closes.
        std::function<void(QDialog& dialog)> run_dialog;
        // Make the marker dialogs; either may throw Error for a marker it cannot read.
        std::function<MarkerEditDialog*(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                                        const QString& marker_index, QWidget* parent)>
            make_edit_dialog;
        std::function<MarkerListDialog*(const QList<MarkerDataEntry>& data_list, QWidget* parent)> make_list_dialog;
    };
    // Shared by every plot widget; the defaults exec the menu and the dialogs of src/dialogs.
    static Popups& popups();

    // What the plot tool bar offers for this widget.
    PlotToolbarFeatures toolbar_features() const override;

    // The menus of a cursor, an indicator line and a stored marker, parented to the widget and
    // owned by the caller. Every entry acts on the values of the moment the menu was built. A
    // cursor on no curve has no menu. On a trend curve, which has no single measurement,
    // "Create Marker" stays disabled.
    std::unique_ptr<QMenu> cursor_menu(Cursor* cursor, int cursor_index);
    std::unique_ptr<QMenu> indicator_menu(BaseHorizontalDataIndicator* indicator, int indicator_index);
    std::unique_ptr<QMenu> marker_menu(Marker* marker);
    // The plot items' menu requests: the menu at the click's screen position, deleted after.
    void cursor_context_menu(CustomPlotItem* plot_item, Cursor* cursor, int cursor_index,
                             plotkit::MouseClickEvent* event);
    void indicator_context_menu(CustomPlotItem* plot_item, BaseHorizontalDataIndicator* indicator,
                                int indicator_index, plotkit::MouseClickEvent* event);
    void marker_context_menu(CustomPlotItem* plot_item, Marker* marker, plotkit::MouseClickEvent* event);
    // The band of a frequency-dynamic view around x: a percentage of the curve's x extent, or
    // a fixed half width, on either side; not clipped.
    static std::pair<double, double> frequency_dynamic_range(const std::vector<double>& x_data, double x,
                                                             Config::FrequencyDynamicMode mode, double percentage,
                                                             double fixed_value);

    // Stored markers. Every change goes through the project controller, whose announcements
    // (marker_created, marker_changed, marker_deleted, handed on by the tab) update the plots. A
    // failed change is shown to the user. Trend curves carry no markers and are passed over.
    void create_marker_on_selected_line();
    void create_marker(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                       MarkerType marker_type, double position_index);
    void edit_selected_marker();
    void delete_selected_marker();
    void edit_marker(Marker* marker);
    void delete_marker(Marker* marker);
    // The marker list of the plotted measurements; a picked marker shown on a plot becomes the
    // selection, in Selection mode.
    void open_markers_dialog();
    // A measurement matches by the very capture specification object and an equal data key.
    void marker_created(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                        const QString& marker_index);
    void marker_changed(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                        const QString& marker_index);
    void marker_deleted(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                        const QString& marker_index);

    // Indicator kinds on every plot item that has them; a selected line of a kind that some
    // plot item reports as no longer shown is deselected.
    void set_subharmonic_indicators_enabled(bool enabled);
    void set_harmonic_indicators_enabled(bool enabled);
    void set_side_indicators_enabled(bool enabled);
    void side_indicators_changed(CustomPlotItem* plot_item, bool visible);
    void harmonic_indicator_changed(CustomPlotItem* plot_item, bool visible);
    void subharmonic_indicator_changed(CustomPlotItem* plot_item, bool visible);

    // Display switches on every plot item, shown or not; hiding markers deselects a marker.
    void toggle_legend(bool enabled);
    void toggle_properties(bool enabled);
    void toggle_markers_visibility(bool visible);
    // The export dialog on the shown plots, the leading plot item chosen (the whole scene
    // without one); it replaces and deletes the previous one.
    void export_plot() override;
    plotkit::ExportDialog* export_dialog() const { return export_dialog_; }

signals:
    // A frequency-dynamic view of the capture specification over (low, high) is asked for.
    void open_frequency_dynamic_signal(std::shared_ptr<tervalis::BaseCaptureSpecification> data_parent,
                                       std::pair<double, double> frequency_range);

private:
    void connect_menus_and_indicators(CustomPlotItem* plot_item);
    void run_menu(std::unique_ptr<QMenu> menu, plotkit::MouseClickEvent* event);
    // Deselects a selected indicator line of the set type when `visible` is false.
    template <typename Set>
    void indicator_hidden(bool visible);

    QPointer<plotkit::ExportDialog> export_dialog_;
};

}  // namespace tervalis
