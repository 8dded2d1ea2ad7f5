// Re-rating a capture specification of n measurements through the controller: a change of its
// reliable range that flips every reliability flag (then the alert upkeep), and the alert upkeep
// alone. Both read each measurement a fixed number of times, so the time grows with n.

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

// A project with one capture specification holding `count` measurements (first value 1.0).
struct Bench {
    explicit Bench(int count)
    {
        control.create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
        const auto database = control.create_database();
        spec = control.create_spec(control.create_point(control.create_unit(database)));
        tervalis::testing::add_measurements(*control.project(), spec, count);
        control.save_changes();
    }
    ~Bench()
    {
        control.close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    QTemporaryDir dir;
    ProjectControl control;
    std::shared_ptr<BaseCaptureSpecification> spec;
};

void BM_ChangeSpecParameters(benchmark::State& state)
{
    const int count = int(state.range(0));
    try {
        Bench bench(count);
        bool enabled = false;
        for (auto _ : state) {
            enabled = !enabled;
            CaptureSpecChange change;
            change.min_valid_enabled = enabled;
            change.min_valid_value = 2.0f;
            bench.control.change_spec_parameters(bench.spec, change);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ChangeSpecParameters)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Complexity(benchmark::oN);

void BM_UpdateSpecAlert(benchmark::State& state)
{
    const int count = int(state.range(0));
    try {
        Bench bench(count);
        for (auto _ : state)
            bench.control.update_spec_alert(bench.spec);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_UpdateSpecAlert)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Complexity(benchmark::oN);

}  // namespace
