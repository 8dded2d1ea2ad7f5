/*
 * Times the export of a finished plot to an image at three curve lengths, where 0 samples gives
 * the cost of the plot without curve data. Samples, widget and exporter are prepared before the
 * loop, so the loop measures toImage alone. The application has to exist before the widget, and
 * the plot colours are set just before it is made.
 */
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "plotkit/exporters.h"
#include "plotkit/graphics_view.h"

// Renders a plot of a noisy sine into a 1280 × 960 image. The time should hardly grow with
// the number of samples, since a curve is drawn reduced per pixel column.

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_plotkit";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        // Qt picks its platform plugin while the application is constructed, so the variable has
        // to be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        plotkit::set_config_options({Qt::white, Qt::black, true});
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

void BM_RenderCurve(benchmark::State& state)
{
    application();
    const auto samples = static_cast<std::size_t>(state.range(0));
    plotkit::PlotDataOptions options;
    std::vector<double> x(samples);
    std::vector<double> y(samples);
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.2);
    for (std::size_t i = 0; i < samples; ++i) {
        // Dividing by the count keeps x in 0 to just under 1000 at every size, so the sine has the
        // same shape and only its density changes. With 0 samples the loop is skipped and nothing
        // is divided.
        x[i] = static_cast<double>(i) / static_cast<double>(samples) * 1000;
        y[i] = std::sin(x[i] / 50) + noise(random);
    }
    options.x = std::move(x);
    options.y = std::move(y);
    options.pen = plotkit::mkPen("blue");
    plotkit::PlotWidget widget;
    widget.resize(1280, 960);
    widget.showGrid(true, true, 0.1);
    widget.plot(std::move(options));
    plotkit::ImageExporter exporter(widget.getPlotItem());
    exporter.setWidth(1280);
    exporter.setHeight(960);
    for (auto _ : state)
        benchmark::DoNotOptimize(exporter.toImage());
}
BENCHMARK(BM_RenderCurve)->Arg(0)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
