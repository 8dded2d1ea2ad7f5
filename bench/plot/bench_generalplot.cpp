// The general plot widget shown offscreen at 1280x800 with an x strip and one curve of 4,000 or
// 1,000,000 samples:
// - a pan by a tenth of the range, and a zoom by 10 %, each followed by a repaint, every
//   iteration on a range not drawn before;
// - cursor 0 moved along the curve by drag steps and by Right key steps (without repaint);
// - the nearest-point search of a click, on the curve and far above it.

#include "plotkit/infinite_line.h"
#include "plotkit/view_box.h"
#include "widgets/plot/generalplotwidget.h"
#include "widgets/plot/plotitem.h"

#include "../../tests/widgets/plot/curves.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_generalplot");
}

// A waveform over x 0 to count - 1: a slow sine with a fast ripple, so every pixel column has
// a spread of values.
std::shared_ptr<BaseDataObject> signal_curve(std::size_t count)
{
    std::vector<double> x(count);
    std::vector<double> y(count);
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = double(i);
        y[i] = std::sin(double(i) * 6.0 / double(count)) + 0.2 * std::sin(double(i) * 0.7);
    }
    return testing::waveform(std::move(x), std::move(y));
}

struct Shown {
    explicit Shown(std::size_t count)
    {
        application();
        GeneralPlotOptions options;
        options.horizontal_scale_enabled = true;
        widget = std::make_unique<GeneralPlotWidget>(options);
        widget->resize(1280, 800);
        widget->show();
        while (widget->windowHandle() == nullptr || !widget->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        curve = widget->add_data(signal_curve(count));
        main = widget->main_plot_item();
        full = main->viewRange();
        widget->repaint();
    }

    // Paints the whole widget, plots and strip, as a repaint of the window does.
    void redraw() { benchmark::DoNotOptimize(widget->grab()); }

    std::unique_ptr<GeneralPlotWidget> widget;
    std::shared_ptr<BaseDataObject> curve;
    CustomPlotItem* main = nullptr;
    plotkit::ViewRange full;
};

void BM_PanAndRepaint(benchmark::State& state)
{
    Shown shown(std::size_t(state.range(0)));
    const double span = shown.full.x.span() / 4;
    // Steps of a tenth of the range along an irrational stride, so no range comes twice.
    double offset = 0;
    for (auto _ : state) {
        offset = std::fmod(offset + span / 10 * 1.0137, shown.full.x.span() - span);
        shown.main->setXRange(shown.full.x.min + offset, shown.full.x.min + offset + span);
        shown.redraw();
    }
}
BENCHMARK(BM_PanAndRepaint)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ZoomAndRepaint(benchmark::State& state)
{
    Shown shown(std::size_t(state.range(0)));
    plotkit::ViewBox* view = shown.main->getViewBox();
    int step = 0;
    for (auto _ : state) {
        if (shown.main->viewRange().x.span() < shown.full.x.span() / 100) {  // start over off centre
            const double shift = shown.full.x.span() * 0.001 * (++step % 50);
            shown.main->setXRange(shown.full.x.min + shift, shown.full.x.max);
        }
        const plotkit::Range x = shown.main->viewRange().x;
        view->scaleBy(0.9, 1, QPointF(x.min + x.span() * 0.37, 0));
        shown.redraw();
    }
}
BENCHMARK(BM_ZoomAndRepaint)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_CursorDragStep(benchmark::State& state)
{
    Shown shown(std::size_t(state.range(0)));
    shown.main->set_cursor(shown.curve, 0, 0);
    Cursor* cursor = shown.main->cursors()[0];
    const double last = double(state.range(0) - 2);
    const double stride = double(state.range(0)) / 997;  // across the whole curve
    double x = 0;
    for (auto _ : state) {
        x = x + stride > last ? std::fmod(x + stride, last) : x + stride;
        cursor->line_data_item()->setValue(x + 0.3);
        cursor->dragged();
    }
}
BENCHMARK(BM_CursorDragStep)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_CursorKeyStep(benchmark::State& state)
{
    Shown shown(std::size_t(state.range(0)));
    shown.main->set_cursor(shown.curve, 0, 0);
    const double last = double(state.range(0) - 1);
    for (auto _ : state) {
        if (shown.main->cursors()[0]->position_index() >= last) {
            state.PauseTiming();
            shown.main->set_cursor(shown.curve, 0, 0);
            state.ResumeTiming();
        }
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.widget.get(), &right);
    }
}
BENCHMARK(BM_CursorKeyStep)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// range(1): 0 a click next to the curve, 1 a click at the top of the view, far from it.
void BM_ClickNearestPoint(benchmark::State& state)
{
    Shown shown(std::size_t(state.range(0)));
    const plotkit::ViewBox* view = shown.main->getViewBox();
    const std::vector<double>& curve_y = shown.curve->y_data();
    int k = 0;
    for (auto _ : state) {
        const auto i = std::size_t(double(curve_y.size()) * (0.1 + 0.8 * double(k++ % 101) / 100));
        const double y = state.range(1) == 0 ? curve_y[i] : shown.full.y.max;
        const QPointF scene = view->mapViewToScene({double(i) + 0.5, y});
        benchmark::DoNotOptimize(nearest_point(*shown.main, scene));
    }
}
BENCHMARK(BM_ClickNearestPoint)
    ->Args({4000, 0})
    ->Args({1000000, 0})
    ->Args({4000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
