#pragma once

// The on-plot item of one stored marker: a vertical line and a dash on the curve at the marker's
// position, with a coordinate label shown while the line is hovered. A position that is not a
// sample index of the curve gives a marker without items. The owner adds plot_data_items() to
// its plot and keeps the marker no longer than that plot.

#include "api/database/base/enums.h"
#include "widgets/plot/dataobjects.h"
#include "widgets/plot/infiniteline.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointer>

#include <memory>
#include <utility>

class QGraphicsObject;

namespace plotkit {
class MouseClickEvent;
class PlotItem;
class PlotDataItem;
class TargetItem;
}  // namespace plotkit

namespace tervalis {

class Marker : public QObject {
    Q_OBJECT

public:
    static constexpr const char* color = "darkCyan";
    static constexpr int default_z = 114;  // the target one above
    static QColor label_background_color();
    static QBrush label_brush();
    static QPainterPath target_painter_path();

    Marker(plotkit::PlotItem* plot_item, MarkerType marker_type, QString marker_index, double position,
           std::shared_ptr<BaseDataObject> data, plotkit::PlotDataItem* data_item,
           CustomInfiniteLine::HoverMode hover_mode = CustomInfiniteLine::HoverMode::LABEL_AND_PEN);
    // Deletes the items unless a plot holds them.
    ~Marker() override;

    // The slot of the line's click signal.
    void item_clicked(plotkit::InfiniteLine* item, plotkit::MouseClickEvent* event);
    void set_hover_mode(CustomInfiniteLine::HoverMode hover_mode);
    // Shows or hides the line and the target together.
    void set_visible(bool visible);
    // The curve's point at the position; CurveIndexError for a marker without items.
    std::pair<double, double> get_coordinates() const;

    plotkit::PlotItem* plot_item() const { return plot_item_; }
    MarkerType marker_type() const { return marker_type_; }
    QString marker_index() const { return marker_index_; }
    double position() const { return position_; }
    const std::shared_ptr<BaseDataObject>& data() const { return data_; }
    plotkit::PlotDataItem* data_item() const { return data_item_; }
    CustomInfiniteLine::HoverMode hover_mode() const { return hover_mode_; }
    // The line, then the target; empty for a marker without items.
    QList<QGraphicsObject*> plot_data_items() const;
    CustomInfiniteLine* line_item() const { return line_; }

signals:
    void marker_clicked_signal(tervalis::Marker* marker, plotkit::InfiniteLine* item, plotkit::MouseClickEvent* event);

private:
    void make_items();

    plotkit::PlotItem* plot_item_;
    MarkerType marker_type_;
    QString marker_index_;
    double position_;
    std::shared_ptr<BaseDataObject> data_;
    QPointer<plotkit::PlotDataItem> data_item_;
    CustomInfiniteLine::HoverMode hover_mode_;
    QPointer<CustomInfiniteLine> line_;
    QPointer<plotkit::TargetItem> target_;
};

}  // namespace tervalis
