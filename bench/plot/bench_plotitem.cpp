// The plot item on large curves:
// - a drag step of cursor 0 (line moved, nearest sample, label, anchors, region) on 4,000 and
//   1,000,000 samples with the properties table hidden;
// - the same step with the table shown, over spans of 1,000, 100,000 and 1,000,000 samples;
// - making a plot item with both cursors and all three indicator sets.

#include "plotkit/infinite_line.h"
#include "widgets/plot/plotitem.h"

#include "../../tests/widgets/plot/curves.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_plotitem");
}

CustomPlotItemOptions full_options()
{
    CustomPlotItemOptions options{.mode = Mode::Cursors};
    options.harmonic_indicators_enabled = true;
    options.subharmonic_indicators_enabled = true;
    options.side_indicators_enabled = true;
    options.cursors_enabled = true;
    return options;
}

// A plot item with one waveform of `count` samples, cursor 1 on sample 0.
struct Dragged {
    explicit Dragged(std::size_t count) : curve(testing::ramp(count))
    {
        plot.add_data(curve, curve->plot_arguments_dict());
        plot.set_cursor(curve, 1, 0);
        plot.set_cursor(curve, 0, 1);
    }
    // One drag step to sample `sample` of cursor 0.
    void step(double sample)
    {
        Cursor* cursor = plot.cursors()[0];
        cursor->line_data_item()->setValue(sample + 0.3);
        cursor->dragged();
    }

    bool started = (application(), true);  // before any item is made
    std::shared_ptr<WaveFormDataObject> curve;
    CustomPlotItem plot{full_options()};
};

void BM_DragStepTableHidden(benchmark::State& state)
{
    Dragged dragged(std::size_t(state.range(0)));
    const double last = double(state.range(0) - 2);
    double sample = 1;
    for (auto _ : state) {
        dragged.step(sample);
        sample = sample >= last ? 1 : sample + 1;
    }
}
BENCHMARK(BM_DragStepTableHidden)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_DragStepTableShown(benchmark::State& state)
{
    Dragged dragged(1000001);
    dragged.plot.set_properties_visible(true);
    const auto span = double(state.range(0));
    bool toggle = false;
    for (auto _ : state) {
        dragged.step(toggle ? span : span - 1);
        toggle = !toggle;
    }
}
BENCHMARK(BM_DragStepTableShown)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_MakePlotItem(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        auto plot = std::make_unique<CustomPlotItem>(full_options());
        benchmark::DoNotOptimize(plot.get());
    }
}
BENCHMARK(BM_MakePlotItem)->Unit(benchmark::kMillisecond);

}  // namespace
