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
