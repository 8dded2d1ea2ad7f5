// Re-rating a capture specification of n measurements through the controller: a change of its
// reliable range that flips every reliability flag (then the alert upkeep), and the alert upkeep
// alone, each on the project opened anew (untimed), as a user saves an editor after opening the
// project. Against a bare HDF5 loop over the same file that reads each measurement's scalar values
// and reliability flag, stores the flag flipped as the store does (the attribute made anew) and
// flushes the file to disk. 500, 2,000 and 8,000 measurements; target: the change at most twice
// the bare loop, growing linearly. On a shared machine run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true and take the least.

#include "api/database/pellixdescription/pellixdescription.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "utils/instance.h"

#include "barehdf5.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace tervalis;

// A project with one capture specification holding `count` measurements (first value 1.0),
// written once for the run and closed.
struct Fixture {
    explicit Fixture(int count)
    {
        path = QDir(dir.path()).filePath(QStringLiteral("bench.tvp"));
        ProjectControl control;
        control.create_project(path);
        const auto spec = control.create_spec(control.create_point(control.create_unit(control.create_database())));
        tervalis::testing::add_measurements(*control.project(), spec, count);
        control.save_changes();
        control.close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    QString path;
};

const QString& project_file(int count)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& fixture = fixtures[count];
    if (!fixture) {
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        fixture = std::make_unique<Fixture>(count);
    }
    return fixture->path;
}

// The controller with the project open (untimed) and its capture specification.
struct Open {
    explicit Open(const QString& path)
    {
        control.load_project(path);
        spec = control.project()->databases_list().front()->units_list().front()->points_list().front()
                   ->capture_specifications_list().front();
    }
    ~Open()
    {
        control.close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ProjectControl control;
    std::shared_ptr<BaseCaptureSpecification> spec;
};

void BM_BareReRateLoop(benchmark::State& state)
{
    bench::time_bare_loop(state, project_file(int(state.range(0))), H5F_ACC_RDWR, [](hid_t file) {
        bench::for_each_measurement(file, [](hid_t group) {
            double values[6];
            bench::read_attribute(group, "scalar_data", H5T_NATIVE_DOUBLE, values);
            const hid_t flag = H5Aopen(group, "reliability_status", H5P_DEFAULT);
            const hid_t flag_type = H5Aget_type(flag);
            signed char reliable = 0;
            H5Aread(flag, flag_type, &reliable);
            H5Aclose(flag);
            benchmark::DoNotOptimize(values[0]);
            reliable = reliable ? 0 : 1;
            H5Adelete(group, "reliability_status");
            const hid_t scalar_space = H5Screate(H5S_SCALAR);
            const hid_t made = H5Acreate2(group, "reliability_status", flag_type, scalar_space, H5P_DEFAULT, H5P_DEFAULT);
            H5Awrite(made, flag_type, &reliable);
            H5Aclose(made);
            H5Sclose(scalar_space);
            H5Tclose(flag_type);
        });
        H5Fflush(file, H5F_SCOPE_LOCAL);
        int* handle = nullptr;
        H5Fget_vfd_handle(file, H5P_DEFAULT, reinterpret_cast<void**>(&handle));
        if (handle)
            ::fdatasync(*handle);
    });
}

void BM_ChangeSpecParameters(benchmark::State& state)
{
    const int count = int(state.range(0));
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    const QString path = project_file(count);
    bool enabled = false;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            auto open = std::make_unique<Open>(path);
            state.ResumeTiming();
            enabled = !enabled;
            CaptureSpecChange change;
            change.min_valid_enabled = enabled;
            change.min_valid_value = 2.0f;
            open->control.change_spec_parameters(open->spec, change);
            state.PauseTiming();
            open.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetComplexityN(count);
}

void BM_UpdateSpecAlert(benchmark::State& state)
{
    const int count = int(state.range(0));
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    const QString path = project_file(count);
    try {
        for (auto _ : state) {
            state.PauseTiming();
            auto open = std::make_unique<Open>(path);
            state.ResumeTiming();
            open->control.update_spec_alert(open->spec);
            state.PauseTiming();
            open.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetComplexityN(count);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(4);
    benchmark->Complexity(benchmark::oN);
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_BareReRateLoop)->Apply(sizes);
BENCHMARK(BM_ChangeSpecParameters)->Apply(sizes);
BENCHMARK(BM_UpdateSpecAlert)->Apply(sizes);

}  // namespace
