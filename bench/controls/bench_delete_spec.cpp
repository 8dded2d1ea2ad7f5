// Deletions through the controller. A capture specification that holds n measurements: the
// measurements go in one batch with one save and one announcement, so the controller's own work
// grows with n; the store's deletion of each measurement is measured with it. A point of n capture
// specifications: one save for all it deletes.

#include "api/database/pellixdescription/pellixdescription.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace tervalis;

// Times remove(control, object) on a new project that build(control) fills, returning the object.
template <class Build, class Remove>
void time_deletion(benchmark::State& state, Build build, Remove remove)
{
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ProjectControl control;
        decltype(build(control)) object;
        try {
            control.create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
            object = build(control);
            control.save_changes();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.ResumeTiming();

        remove(control, object);

        state.PauseTiming();
        control.close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_DeleteSpecWithMeasurements(benchmark::State& state)
{
    const int count = int(state.range(0));
    time_deletion(
        state,
        [&](ProjectControl& control) {
            const auto database = control.create_database();
            const auto point = control.create_point(control.create_unit(database));
            const auto spec = control.create_spec(point);
            tervalis::testing::add_measurements(*control.project(), spec, count);
            return spec;
        },
        [](ProjectControl& control, const auto& spec) { control.delete_spec(spec); });
    state.SetComplexityN(count);
    state.counters["measurements_per_s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DeleteSpecWithMeasurements)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

// Each capture specification with two measurements and a step of a route.
void BM_DeletePointWithSpecs(benchmark::State& state)
{
    const int count = int(state.range(0));
    time_deletion(
        state,
        [&](ProjectControl& control) {
            const auto unit = control.create_unit(control.create_database());
            const auto point = control.create_point(unit);
            const auto route = control.create_route(unit);
            for (int i = 0; i < count; ++i) {
                const auto spec = control.create_spec(point);
                tervalis::testing::add_measurements(*control.project(), spec, 2);
                control.create_route_connection(route, spec, i);
            }
            return point;
        },
        [](ProjectControl& control, const auto& point) { control.delete_point(point); });
}
BENCHMARK(BM_DeletePointWithSpecs)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
