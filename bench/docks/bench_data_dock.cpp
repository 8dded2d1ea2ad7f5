// The Data dock showing the measurements of one capture specification (spec chosen, sorted by
// date newest first, a status filter applied and removed, the table grabbed), the store's batch
// read of the table's rows, and against both a bare HDF5 loop over the same file that lists the
// keys and reads of each measurement what the table shows (its date and time, scalar values,
// flags and alert status) and parses the time. 500, 2,000 and 8,000 measurements; target: the dock
// at most twice the bare loop at 8,000, growing linearly. On a shared machine run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true and take the least.

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/data.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "models/datatable.h"
#include "models/datatableproxy.h"
#include "models/project.h"
#include "utils/instance.h"
#include "widgets/treecombobox.h"

#include "barehdf5.h"
#include "benchapp.h"
#include "specproject.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <variant>
#include <vector>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_data_dock", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// One database, unit, point and capture specification with `count` measurements of mixed status.
const QString& project_file(int count)
{
    return bench::spec_project(count, [](hdf5::Project& project, const auto& spec, int measurements) {
        const QStringList keys = tervalis::testing::add_measurements(project, spec, measurements);
        for (int i = 0; i < keys.size(); i += 3)
            project.set_data_alert_status(spec, keys[i], AlertStatus(i % 5));
    });
}

// The bare loop: the keys, then per measurement one group open, the date and time, the scalar
// values, the two flags and the alert status, and the parsed time.
void BM_BareTableLoop(benchmark::State& state)
{
    const hid_t text = bench::utf8_text_type();
    bench::time_bare_loop(state, project_file(int(state.range(0))), H5F_ACC_RDONLY, [&](hid_t file) {
        qint64 seen = 0;
        bench::for_each_measurement(file, [&](hid_t group) {
            const QDateTime time = bench::read_datetime(group, text);
            float values[6];
            bench::read_attribute(group, "scalar_data", H5T_NATIVE_FLOAT, values);
            // The flags read as their stored enumeration, the status as a byte.
            const hid_t reliability = H5Aopen(group, "reliability_status", H5P_DEFAULT);
            const hid_t flag_type = H5Aget_type(reliability);
            signed char reliable = 0;
            H5Aread(reliability, flag_type, &reliable);
            H5Aclose(reliability);
            signed char valid = 0;
            bench::read_attribute(group, "parameters_validity_status", flag_type, &valid);
            H5Tclose(flag_type);
            unsigned char status = 0;
            bench::read_attribute(group, "alert_status", H5T_NATIVE_UCHAR, &status);
            seen += time.toSecsSinceEpoch() + reliable + valid + status + qint64(values[0]);
        });
        benchmark::DoNotOptimize(seen);
    });
    H5Tclose(text);
}

// The store's batch read of the rows, the project opened anew for each (untimed).
void BM_StoreStandings(benchmark::State& state)
{
    application();
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    const QString path = project_file(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = hdf5::Project::load_project(path);
        const auto spec = tervalis::testing::first_spec(*project);
        state.ResumeTiming();
        qint64 seen = 0;
        for (const DataStanding& standing : project->get_data_standings(spec, project->get_data_index_list(spec)))
            seen += int(standing.alert_status) + std::get<QString>(standing.datetime).size();
        benchmark::DoNotOptimize(seen);
        state.PauseTiming();
        project->close();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The dock from no project to the sorted, filtered and painted table; the project opened anew
// for each (untimed), as a user picks a capture specification after opening the project.
void BM_DockShowsTheSpec(benchmark::State& state)
{
    application();
    const QString path = project_file(int(state.range(0)));
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ScopedInstance<SelectionControl> selection(std::make_unique<SelectionControl>());
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    DataDock dock;
    dock.resize(400, 900);
    dock.show();
    DataFilterSettings alerts_only = DataFilterSettings::make_default();
    alerts_only.enabled_alert_types = {3, 4};
    for (auto _ : state) {
        state.PauseTiming();
        project_control().load_project(path);
        const auto spec = tervalis::testing::first_spec(static_cast<const hdf5::Project&>(*project_control().project()));
        state.ResumeTiming();
        dock.set_project(project_control().project(), project_control().project_model());
        dock.top_combobox()->set_current_item(std::static_pointer_cast<BaseObject>(spec));
        dock.table_view()->sortByColumn(DATETIME, Qt::DescendingOrder);
        dock.replace_filter_settings(alerts_only);
        dock.replace_filter_settings(DataFilterSettings::make_default());
        benchmark::DoNotOptimize(dock.table_view()->grab().width());
        state.PauseTiming();
        if (dock.table_view()->model()->rowCount() != state.range(0))
            state.SkipWithError("the table does not list every measurement");
        dock.set_project(nullptr, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        project_control().close_project();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark->Complexity(benchmark::oN);
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_BareTableLoop)->Apply(sizes);
BENCHMARK(BM_StoreStandings)->Apply(sizes);
BENCHMARK(BM_DockShowsTheSpec)->Apply(sizes);

}  // namespace
