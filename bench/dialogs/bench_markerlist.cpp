// Filling the marker list of one spectrum of 409,601 lines with 10, 100 and 1,000 markers, against
// one read of the spectrum's arrays alone: a filling reads the arrays once, then each marker.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "utils/instance.h"
#include "widgets/plot/markerlist.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_markerlist");
}

constexpr std::size_t lines = 409601;

// A project with one spectrum holding `markers` markers.
struct Project {
    explicit Project(int markers)
    {
        application();
        control->create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
        spec = control->create_spec(control->create_point(control->create_unit(control->create_database())));
        std::vector<double> values(lines);
        for (std::size_t i = 0; i < lines; ++i)
            values[i] = double((i * 7919) % 1000) * 0.001;
        DataOptions options;
        options.id = 1;
        options.datetime = QDateTime(QDate(2024, 3, 5), QTime(7, 0, 0));
        options.capt_type = code(CaptureType::SPECTRUM);
        options.capt_units_type = 1;
        options.capt_parameters = {0.0f, 1000.0f, 0.0f};
        control->project()->create_data(spec, ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, DataArray{values, {}},
                                        options);
        key = control->get_data_indices_list(spec).first();
        // The step keeps the markers inside the spectrum: the last of 1,000 lies at 999 * 400.25 =
        // 399,849.75. Beyond 1,024 markers the positions would pass the last line.
        for (int i = 0; i < markers; ++i)
            control->project()->create_marker(spec, key, MarkerType::DATA_INDEX, double(i) * 400.25, {});
        control->save_changes();
    }
    // Runs before the members are destroyed, so the project is closed while its controller and
    // temporary folder still exist.
    ~Project() { control->close_project(); }

    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    QTemporaryDir dir;
    // Must stay ahead of installed, which wraps this pointer in a unique_ptr: members are
    // initialised in order of declaration, so swapped lines would hand over an indeterminate
    // pointer.
    ProjectControl* control = new ProjectControl;
    ScopedInstance<ProjectControl> installed{std::unique_ptr<ProjectControl>(control)};
    std::shared_ptr<BaseCaptureSpecification> spec;
    QString key;
};

void fill_marker_list(benchmark::State& state)
{
    Project project(int(state.range(0)));
    // Built outside the loop, so its construction is not timed, and after project, so it is
    // destroyed before the project closes.
    MarkerListDialog dialog({{project.spec, project.key}});
    for (auto _ : state)
        dialog.data_selected(0);
    state.counters["rows"] = double(dialog.marker_indices_list().size());
}
BENCHMARK(fill_marker_list)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void read_arrays_once(benchmark::State& state)
{
    // With 0 the marker loop adds nothing, leaving the same spectrum as the baseline.
    Project project(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(project.control->get_data(project.spec, project.key));
}
BENCHMARK(read_arrays_once)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
