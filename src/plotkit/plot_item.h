#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>

#include "plotkit/graphics_object.h"
#include "plotkit/plot_data_item.h"
#include "plotkit/view_box.h"

class QGraphicsGridLayout;

namespace plotkit {

class AxisItem;
class LabelItem;
class LegendItem;

// Construction options of a plot item. The plot item takes ownership of the view box and the
// axis items it is given ("left", "bottom", "right", "top").
struct PlotItemOptions {
    QGraphicsItem* parent = nullptr;
    QString name{};
    std::map<QString, QString> labels{};
    std::optional<QString> title{};
    ViewBox* viewBox = nullptr;
    std::map<QString, AxisItem*> axisItems{};
    bool enableMenu = true;
};

// A plot: a view box with four axes around it (left and bottom shown) and a title. Curves and
// other items go into the view box; curves with a name are listed in the legend slot.
class PlotItem : public GraphicsWidget {
    Q_OBJECT
public:
    explicit PlotItem(const PlotItemOptions& options = {});
    ~PlotItem() override;

    QString name() const { return name_; }
    ViewBox* getViewBox() const { return view_; }
    AxisItem* getAxis(const QString& name) const;
    void showAxis(const QString& name, bool show = true);
    void hideAxis(const QString& name) { showAxis(name, false); }
    void setLabel(const QString& axis, const std::optional<QString>& text,
                  const std::optional<QString>& units = std::nullopt);
    void setTitle(const std::optional<QString>& title);
    void showGrid(bool x, bool y, double alpha = 0.3);

    // The view box's range, limits and mouse, at plot level.
    void setXRange(double min, double max, std::optional<double> padding = std::nullopt);
    void setYRange(double min, double max, std::optional<double> padding = std::nullopt);
    void setRange(const ViewRange& range, std::optional<double> padding = std::nullopt);
    ViewRange viewRange() const { return view_->viewRange(); }
    void setLimits(const Limits& limits) { view_->setLimits(limits); }
    void setDefaultPadding(double padding) { view_->setDefaultPadding(padding); }
    void enableAutoRange(bool enable = true) { view_->enableAutoRange(enable); }
    void disableAutoRange() { view_->disableAutoRange(); }
    void autoRange(std::optional<double> padding = std::nullopt) { view_->autoRange(padding); }
    void setMouseEnabled(bool x, bool y) { view_->setMouseEnabled(x, y); }
    void setXLink(PlotItem* plot) { view_->setXLink(plot != nullptr ? plot->getViewBox() : nullptr); }
    void setYLink(PlotItem* plot) { view_->setYLink(plot != nullptr ? plot->getViewBox() : nullptr); }
    void setXLink(ViewBox* view) { view_->setXLink(view); }
    void setYLink(ViewBox* view) { view_->setYLink(view); }
    void setXLink(std::nullptr_t) { view_->setXLink(nullptr); }
    void setYLink(std::nullptr_t) { view_->setYLink(nullptr); }

    // The plot has no context menu and no buttons of its own; these keep the switches.
    void setMenuEnabled(bool enabled);
    bool menuEnabled() const { return menu_enabled_; }
    void hideButtons() { buttons_hidden_ = true; }
    bool buttonsHidden() const { return buttons_hidden_; }

    // Makes a curve, adds it and returns it; the plot owns it.
    PlotDataItem* plot(PlotDataOptions options);
    // The plot takes the item (see ViewBox::addItem); a named curve joins the legend.
    void addItem(QGraphicsItem* item, bool ignoreBounds = false);
    // Takes the item out of the plot and the legend; the caller owns it afterwards.
    void removeItem(QGraphicsItem* item);
    QList<PlotDataItem*> listDataItems() const { return curves_; }

    // The legend slot: curves with a name are listed in it while they are in the plot.
    void setLegend(LegendItem* legend);
    LegendItem* legend() const;

signals:
    void sigRangeChanged(plotkit::ViewBox* view, plotkit::ViewRange range);
    void sigXRangeChanged(plotkit::ViewBox* view, plotkit::Range range);
    void sigYRangeChanged(plotkit::ViewBox* view, plotkit::Range range);

private:
    struct AxisSlot {
        AxisItem* item = nullptr;
        int row = 0;
        int column = 0;
        bool shown = false;
    };

    QString name_;
    QGraphicsGridLayout* layout_;
    ViewBox* view_;
    LabelItem* title_;
    std::map<QString, AxisSlot> axes_;
    QList<PlotDataItem*> curves_;
    QPointer<QObject> legend_;
    bool title_shown_ = false;
    bool menu_enabled_ = true;
    bool buttons_hidden_ = false;
};

}  // namespace plotkit
