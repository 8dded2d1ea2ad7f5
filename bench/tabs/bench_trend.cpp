// A trend tab over one capture specification of 500, 2,000 and 8,000 measurements (scalar values
// only, keys in a shuffled time order), as the Database dock's Dynamic menu makes it: the tab,
// the key list, the trend of scalar value 0 and the first paint; also the trend added to a tab
// already open, and the store's batch read alone. Against a bare HDF5 loop over the same file
// that lists the keys, reads each measurement's scalar values and its date and time and parses
// the time. Each iteration opens the project anew, untimed. Target: at most twice the bare loop,
// growing linearly.

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "tabs/dynamic/dynamic.h"
#include "tabs/nodes/dynamic.h"
#include "utils/instance.h"

#include "barehdf5.h"
#include "benchapp.h"
#include "specproject.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_trend", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// One database, unit, point and capture specification with `count` measurements a few hours
// apart, stored in a shuffled order of their times.
const QString& project_file(int count)
{
    return bench::spec_project(count, [](hdf5::Project& project, const auto& spec, int measurements) {
        const QDateTime start(QDate(2024, 3, 5), QTime(7, 0, 0));
        for (int i = 0; i < measurements; ++i) {
            const int slot = int((qint64(i) * 4999) % measurements);
            const double level = 1.0 + 0.001 * (i % 50);
            DataOptions options;
            options.id = i + 1;
            options.datetime = start.addSecs(qint64(slot) * 3 * 3600);
            project.create_data(spec, ScalarValues{level, level * 1.1, level * 0.9, level * 1.4, level * 0.5, level * 2},
                                std::nullopt, options);
        }
    });
}

// The bare loop: the keys, then per measurement one group open, the scalar values, the date and
// time, and the parsed time.
void BM_BareTrendLoop(benchmark::State& state)
{
    const hid_t text = bench::utf8_text_type();
    bench::time_bare_loop(state, project_file(int(state.range(0))), H5F_ACC_RDONLY, [&](hid_t file) {
        std::vector<double> x;
        std::vector<double> y;
        x.reserve(std::size_t(state.range(0)));
        y.reserve(std::size_t(state.range(0)));
        bench::for_each_measurement(file, [&](hid_t group) {
            float values[6];
            bench::read_attribute(group, "scalar_data", H5T_NATIVE_FLOAT, values);
            const QDateTime time = bench::read_datetime(group, text);
            x.push_back(double(time.toSecsSinceEpoch()));
            y.push_back(values[0]);
        });
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
    });
    H5Tclose(text);
}

// The store's batch read the trend stands on: keys, dates and times, codes and scalar values.
void BM_StoreSummaries(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    const QString path = project_file(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = hdf5::Project::load_project(path);
        const auto spec = tervalis::testing::first_spec(*project);
        state.ResumeTiming();
        benchmark::DoNotOptimize(project->get_data_summaries(spec, project->get_data_index_list(spec)).size());
        state.PauseTiming();
        project->close();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The project opened anew (untimed), as a user opens a trend after opening the project.
struct OpenProject {
    explicit OpenProject(const QString& path)
    {
        project_control().load_project(path);
        spec = project_control().project()->databases_list().front()->units_list().front()->points_list().front()
                   ->capture_specifications_list().front();
    }
    ~OpenProject() { project_control().close_project(); }

    std::shared_ptr<BaseCaptureSpecification> spec;
};

// The trend tab as the Dynamic menu fills it: the tab, the key list, the trend, the first paint.
// With `open_tab` the tab is open and painted before the clock starts: the part that grows with
// the measurements. The counters: the trend's reading and curve, and the paint, in ms.
void trend_tab(benchmark::State& state, bool open_tab)
{
    application();
    const int count = int(state.range(0));
    const QString path = project_file(count);
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    const auto make_tab = [] {
        auto tab = std::make_unique<DynamicTabContent>(std::make_shared<DynamicNode>(project_control().project()));
        tab->resize(1300, 800);
        return tab;
    };
    double add_ms = 0, paint_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<OpenProject> open(path);
        std::unique_ptr<DynamicTabContent> tab;
        if (open_tab) {
            tab = make_tab();
            benchmark::DoNotOptimize(tab->grab().width());
        }
        state.ResumeTiming();
        if (!tab)
            tab = make_tab();
        QElapsedTimer clock;
        clock.start();
        tab->add_scalar_trend(open->spec, project_control().get_data_indices_list(open->spec), 0);
        add_ms += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(tab->grab().width());
        paint_ms += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (tab->plot()->data().size() != 1 || tab->plot()->data().front()->x_data().size() != std::size_t(count))
            state.SkipWithError("the trend does not show every measurement");
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open.reset();
        state.ResumeTiming();
    }
    state.counters["add_ms"] = add_ms / double(state.iterations());
    state.counters["paint_ms"] = paint_ms / double(state.iterations());
    state.SetComplexityN(count);
}

void BM_TrendTab(benchmark::State& state)
{
    trend_tab(state, false);
}

void BM_TrendInOpenTab(benchmark::State& state)
{
    trend_tab(state, true);
}

// 10 measurements show what does not grow with them. On a shared machine the least of the
// repetitions is the figure least disturbed by others: run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true.
void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark->Complexity(benchmark::oN);
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_BareTrendLoop)->Apply(sizes);
BENCHMARK(BM_StoreSummaries)->Apply(sizes);
BENCHMARK(BM_TrendInOpenTab)->Apply(sizes);
BENCHMARK(BM_TrendTab)->Apply(sizes);

}  // namespace
