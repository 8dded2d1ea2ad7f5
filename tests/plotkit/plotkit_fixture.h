#pragma once

// Shared helpers of the plotting toolkit's tests: a plot shown offscreen at a fixed size.

#include <QApplication>
#include <QTest>

#include <memory>

#include "plotkit/graphics_view.h"

namespace plotkit::testing {

// Lays a widget out at `size` and shows it, so its scene has its final geometry.
template <typename Widget>
std::unique_ptr<Widget> shown(std::unique_ptr<Widget> widget, QSize size = {640, 480})
{
    widget->resize(size);
    widget->show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(widget.get());
    QCoreApplication::processEvents();
    return widget;
}

inline std::unique_ptr<PlotWidget> shown_plot(QSize size = {640, 480})
{
    auto widget = shown(std::make_unique<PlotWidget>(), size);
    widget->setDefaultPadding(0);
    return widget;
}

}  // namespace plotkit::testing

namespace plotkit::testing {

// Mouse gestures on a view, at points given in data coordinates of `view`.
class Mouse {
public:
    Mouse(GraphicsView* widget, ViewBox* view) : widget_(widget), view_(view) {}

    QPoint at(const QPointF& data) const
    {
        return widget_->mapFromScene(view_->mapViewToScene(data));
    }
    void move(const QPoint& pixel) { QTest::mouseMove(widget_->viewport(), pixel); }
    void click(const QPoint& pixel, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(widget_->viewport(), button, {}, pixel);
    }
    // A press and a release, then the second press as a double click and its release.
    void double_click(const QPoint& pixel)
    {
        click(pixel);
        QTest::mouseDClick(widget_->viewport(), Qt::LeftButton, {}, pixel);
        QTest::mouseRelease(widget_->viewport(), Qt::LeftButton, {}, pixel);
    }
    // Hovers at `from`, presses, moves in `steps` equal steps to `to` and releases there.
    void drag(const QPoint& from, const QPoint& to, int steps = 5)
    {
        move(from);
        QTest::mousePress(widget_->viewport(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        QTest::mouseRelease(widget_->viewport(), Qt::LeftButton, {}, to);
    }

private:
    GraphicsView* widget_;
    ViewBox* view_;
};

// A shown plot over x 0 to 10 and y 0 to 10, without padding, and a mouse on it.
struct ShownPlot {
    std::unique_ptr<PlotWidget> widget = shown_plot();
    PlotItem* plot = widget->getPlotItem();
    ViewBox* view = plot->getViewBox();
    Mouse mouse{widget.get(), view};

    ShownPlot() { plot->setRange(ViewRange{{0, 10}, {0, 10}}); }
};

}  // namespace plotkit::testing
