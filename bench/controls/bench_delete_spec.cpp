// Deleting a capture specification that holds n measurements through the controller: the
// measurements go in one batch with one save and one announcement, so the controller's own work
// grows with n; the store's deletion of each measurement is measured with it.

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

void BM_DeleteSpecWithMeasurements(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ProjectControl control;
        std::shared_ptr<BaseCaptureSpecification> spec;
        try {
            control.create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
            const auto database = control.create_database();
            const auto point = control.create_point(control.create_unit(database));
            spec = control.create_spec(point);
            tervalis::testing::add_measurements(*control.project(), spec, count);
            control.save_changes();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.ResumeTiming();

        control.delete_spec(spec);

        state.PauseTiming();
        control.close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
