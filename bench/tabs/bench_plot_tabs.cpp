// Opening plot tabs on large data:
// (a) a comparison set of 5, 10 and 20 spectra of 409,601 lines, in the single and the multiple
//     view, with the distinct sample arrays the curves hold;
// (b) a frequency-dynamic tab over 500, 2,000 and 8,000 spectra of 3,200 lines.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "controls/project.h"
#include "tabs/comparison/comparison.h"
#include "tabs/frequencydynamic/frequencydynamic.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/frequencydynamic.h"
#include "utils/instance.h"

#include "benchapp.h"
#include "spectraproject.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <set>

namespace {

using namespace tervalis;

// A project with one capture specification holding `count` spectra of `lines` lines, and a
// comparison set of all of them.
struct Project : bench::SpectraProject {
    Project(int count, std::size_t lines)
        : bench::SpectraProject("bench_plot_tabs", count, lines)
    {
        QList<CurveRecord> entries;
        // One curve for every stored spectrum, so the number of curves in the set follows the
        // `count` the project was made with.
        for (const QString& key : control->get_data_indices_list(spec)) {
            CurveRecord entry;
            entry.spec = spec;
            entry.data_index = key;
            entry.pen_color = QStringLiteral("#1F77B4");
            entry.symbol_size = 5;
            entries.append(entry);
        }
        set_index = control->create_set(SetType::ARRAY, QStringLiteral("bench"), entries);
    }

    // What create_set returned for the set, handed to the ComparisonNode to open it.
    int set_index = 0;
};

void BM_OpenComparisonSet(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool multiple = state.range(1) != 0;
    Project project(count, 409601);
    std::size_t distinct = 0;
    double held = 0;
    for (auto _ : state) {
        ComparisonTabContent tab(std::make_shared<ComparisonNode>(project.control->project(), 0, project.set_index));
        // The multiple view is reached by switching a tab that is already open, so its time
        // includes both the opening and the switch.
        if (multiple)
            tab.plot()->set_plot_view(PlotView::MULTIPLE);
        benchmark::DoNotOptimize(tab.plot()->data().size());
        // Keyed by the address of the buffer, so an array shared by several curves counts once. If
        // 5 curves shared one x array, there would be 6 arrays of 409,601 doubles, about 19.7 MB
        // in all.
        std::set<const void*> buffers;
        held = 0;
        for (const auto& curve : tab.plot()->data())
            for (const plotkit::Samples* samples : {&curve->x_samples(), &curve->y_samples()})
                if (buffers.insert(samples->buffer().get()).second)
                    held += double(samples->size()) * sizeof(double);
        // Counted anew in each iteration, so the counters show the last one, not a sum.
        distinct = buffers.size();
    }
    state.counters["curves"] = count;
    state.counters["arrays"] = double(distinct);
    state.counters["held_MB"] = held / 1e6;
    state.SetComplexityN(count);
}
// Three sizes in two views make six runs. The iteration count is fixed, so the library does not
// search for one by repeating these long openings.
BENCHMARK(BM_OpenComparisonSet)
    ->ArgsProduct({{5, 10, 20}, {0, 1}})
    ->ArgNames({"spectra", "multiple"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_OpenFrequencyDynamic(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Built once before the loop, so writing the spectra is not timed, only making and destroying
    // the tab.
    Project project(count, 3200);
    for (auto _ : state) {
        FrequencyDynamicTabContent tab(std::make_shared<FrequencyDynamicNode>(project.control->project(), project.spec,
                                                                              std::pair(400.0, 600.0)));
        benchmark::DoNotOptimize(tab.plot()->data().size());
    }
    // Gives the size of this run to the linear fit that Complexity asks for below. From size to
    // size it grows fourfold, and so should the time if growth is linear.
    state.SetComplexityN(count);
}
BENCHMARK(BM_OpenFrequencyDynamic)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

// Defines main, which runs the benchmarks registered anywhere in the program, so only one source
// of a program can contain it.
BENCHMARK_MAIN();
