#pragma once

#include <QGraphicsView>
#include <QPointer>

#include "plotkit/graphics_scene.h"
#include "plotkit/plot_item.h"

class QGraphicsGridLayout;

namespace plotkit {

// A view on a GraphicsScene of its own that shows one central item filling it, one scene unit
// per pixel. Key presses are left to the parent widget. The scene sees a wheel turn as vertical:
// the vertical part of the turn, or with Shift and no vertical part the horizontal one.
class GraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit GraphicsView(QWidget* parent = nullptr);

    GraphicsScene* scene() const { return scene_; }
    void setCentralItem(QGraphicsWidget* item);
    QGraphicsWidget* centralItem() const { return central_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fit_central_item();

    GraphicsScene* scene_;
    QPointer<QGraphicsWidget> central_;
};

// A view holding plot items in a grid of rows and columns.
class GraphicsLayoutWidget : public GraphicsView {
    Q_OBJECT
public:
    explicit GraphicsLayoutWidget(QWidget* parent = nullptr);

    // The layout takes the item into its scene.
    void addItem(QGraphicsWidget* item, int row, int column, int rowSpan = 1, int columnSpan = 1);
    // Takes the item out of the layout and the scene; the caller owns it afterwards.
    void removeItem(QGraphicsWidget* item);
    // Takes every item out of the layout and the scene without destroying them.
    void clear();
    QList<QGraphicsWidget*> items() const;

private:
    QGraphicsWidget* container_;
    QGraphicsGridLayout* layout_;
};

struct PlotWidgetOptions {
    bool enableMouse = true;
    bool enableMenu = true;
    PlotItemOptions plotItem{};
};

// A view holding one plot item.
class PlotWidget : public GraphicsView {
    Q_OBJECT
public:
    explicit PlotWidget(QWidget* parent = nullptr, const PlotWidgetOptions& options = {});

    PlotItem* getPlotItem() const { return plot_item_; }
    ViewBox* getViewBox() const { return plot_item_->getViewBox(); }

    PlotDataItem* plot(PlotDataOptions options) { return plot_item_->plot(std::move(options)); }
    void addItem(QGraphicsItem* item, bool ignoreBounds = false) { plot_item_->addItem(item, ignoreBounds); }
    void removeItem(QGraphicsItem* item) { plot_item_->removeItem(item); }
    void showAxis(const QString& name, bool show = true) { plot_item_->showAxis(name, show); }
    void hideAxis(const QString& name) { plot_item_->hideAxis(name); }
    void setLabel(const QString& axis, const std::optional<QString>& text,
                  const std::optional<QString>& units = std::nullopt)
    {
        plot_item_->setLabel(axis, text, units);
    }
    void showGrid(bool x, bool y, double alpha = 0.3) { plot_item_->showGrid(x, y, alpha); }
    void setXRange(double min, double max, std::optional<double> padding = std::nullopt)
    {
        plot_item_->setXRange(min, max, padding);
    }
    void setYRange(double min, double max, std::optional<double> padding = std::nullopt)
    {
        plot_item_->setYRange(min, max, padding);
    }
    ViewRange viewRange() const { return plot_item_->viewRange(); }
    void setLimits(const Limits& limits) { plot_item_->setLimits(limits); }
    void setDefaultPadding(double padding) { plot_item_->setDefaultPadding(padding); }
    void setMouseEnabled(bool x, bool y) { plot_item_->setMouseEnabled(x, y); }
    void setMenuEnabled(bool enabled) { plot_item_->setMenuEnabled(enabled); }
    void hideButtons() { plot_item_->hideButtons(); }

private:
    PlotItem* plot_item_;
};

}  // namespace plotkit
