// Re-rating a capture specification of n measurements through the controller: a change of its
// reliable range that flips every reliability flag (then the alert upkeep), and the alert upkeep
// alone, each on the project opened anew (untimed), as a user saves an editor after opening the
// project. Against a bare HDF5 loop over the same file that reads each measurement's scalar values
// and reliability flag, stores the flag flipped as the store does (the attribute made anew) and
// flushes the file to disk. 500, 2,000 and 8,000 measurements; target: the change at most twice
// the bare loop, growing linearly. The same at 2,000 and 8,000 for measurements of mixed alert
// statuses, whose upkeep places some of them in time. And the deletion of one measurement, the
// middle one by time, as the Data dock deletes it, at 2,000, 8,001 and 20,020: it should not grow
// with the measurements held. On a shared machine run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true and take the least.

#include "api/database/pellixdescription/pellixdescription.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "utils/error.h"
#include "utils/instance.h"

#include "barehdf5.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace tervalis;

// Of one alert status (the first value 1.0 of every measurement, no alert levels), or of mixed
// ones (alert levels, first values that go through every status).
enum class Statuses { ONE, MIXED };

// A project with one capture specification holding `count` measurements, written once for the
// run and closed.
struct Fixture {
    Fixture(int count, Statuses statuses)
    {
        path = QDir(dir.path()).filePath(QStringLiteral("bench.tvp"));
        ProjectControl control;
        control.create_project(path);
        const auto point = control.create_point(control.create_unit(control.create_database()));
        if (statuses == Statuses::ONE) {
            const auto spec = control.create_spec(point);
            tervalis::testing::add_measurements(*control.project(), spec, count);
        } else {
            const auto spec = control.create_spec(point, {.alert_type = 1,
                                                          .alert_levels = {3.0f, 2.5f, 1.5f, 0.0f},
                                                          .alert_levels_enabled = {true, true, true, true}});
            const double firsts[] = {0.5, 1.7, 2.2, 2.7, 3.5, 1.0, 2.4};
            for (int i = 0; i < count; ++i) {
                DataOptions options;
                options.id = i + 1;
                options.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, 0)).addSecs(i);
                control.project()->create_data(spec, ScalarValues{firsts[i % std::size(firsts)], 2, 3, 4, 5, 6},
                                               std::nullopt, options);
            }
        }
        control.save_changes();
        control.close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    QString path;
};

const QString& project_file(int count, Statuses statuses = Statuses::ONE)
{
    static std::map<std::pair<int, Statuses>, std::unique_ptr<Fixture>> fixtures;
    auto& fixture = fixtures[{count, statuses}];
    if (!fixture) {
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        fixture = std::make_unique<Fixture>(count, statuses);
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

void bare_re_rate_loop(benchmark::State& state, Statuses statuses)
{
    bench::time_bare_loop(state, project_file(int(state.range(0)), statuses), H5F_ACC_RDWR, [](hid_t file) {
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

void BM_BareReRateLoop(benchmark::State& state)
{
    bare_re_rate_loop(state, Statuses::ONE);
}

void BM_BareReRateLoopMixedStatuses(benchmark::State& state)
{
    bare_re_rate_loop(state, Statuses::MIXED);
}

// Times `act` on the project that `open` opens anew for each run (untimed), closed after it
// (untimed).
template <class OpenProject, class Act>
void time_on_open(benchmark::State& state, const OpenProject& open, const Act& act)
{
    try {
        for (auto _ : state) {
            state.PauseTiming();
            std::unique_ptr<Open> opened = open();
            state.ResumeTiming();
            act(*opened);
            state.PauseTiming();
            opened.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetComplexityN(state.range(0));
}

void change_spec_parameters(benchmark::State& state, Statuses statuses)
{
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    const QString path = project_file(int(state.range(0)), statuses);
    bool enabled = false;
    time_on_open(state, [&] { return std::make_unique<Open>(path); }, [&](Open& open) {
        enabled = !enabled;
        CaptureSpecChange change;
        change.min_valid_enabled = enabled;
        change.min_valid_value = 2.0f;
        open.control.change_spec_parameters(open.spec, change);
    });
}

void BM_ChangeSpecParameters(benchmark::State& state)
{
    change_spec_parameters(state, Statuses::ONE);
}

void BM_ChangeSpecParametersMixedStatuses(benchmark::State& state)
{
    change_spec_parameters(state, Statuses::MIXED);
}

void BM_UpdateSpecAlert(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    const QString path = project_file(int(state.range(0)));
    time_on_open(state, [&] { return std::make_unique<Open>(path); },
                 [](Open& open) { open.control.update_spec_alert(open.spec); });
}

// Deletes the middle measurement of a copy of the file opened anew (both untimed).
void BM_DeleteOneMeasurement(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    const QString path = project_file(int(state.range(0)));
    QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy.tvp"));
    QString middle;
    const auto open_copy = [&] {
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            throw Error(QStringLiteral("The project cannot be copied"));
        auto open = std::make_unique<Open>(copy);
        const QStringList keys = open->control.get_data_indices_list(open->spec);
        middle = keys.at(keys.size() / 2);
        return open;
    };
    time_on_open(state, open_copy, [&](Open& open) { open.control.delete_multiple_data(open.spec, {middle}); });
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(4);
    benchmark->Complexity(benchmark::oN);
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void mixed_sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(4);
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_BareReRateLoop)->Apply(sizes);
BENCHMARK(BM_ChangeSpecParameters)->Apply(sizes);
BENCHMARK(BM_UpdateSpecAlert)->Apply(sizes);
BENCHMARK(BM_BareReRateLoopMixedStatuses)->Apply(mixed_sizes);
BENCHMARK(BM_ChangeSpecParametersMixedStatuses)->Apply(mixed_sizes);
BENCHMARK(BM_DeleteOneMeasurement)
    ->Arg(2000)
    ->Arg(8001)
    ->Arg(20020)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
