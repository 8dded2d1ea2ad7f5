// Opening a big project into the Database dock (controller open, models, set_model, the whole tree
// expanded and laid out) against the store's open of the same file with every name read. Neither
// figure includes the closing of the project.
// 1 database, 100 units, 2,000 points, 10,000 capture specifications; target: at most 1.5 times
// the store's figure.

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/database.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "models/project.h"
#include "utils/instance.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTreeView>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_database_dock", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// Built once and shared by both benchmarks. The shape multiplies out to 1 * 100 * 20 = 2,000
// points and 2,000 * 5 = 10,000 capture specifications. The fixture closes the project before
// anyone loads it by path, and is static so that the returned reference stays valid.
const QString& project_file()
{
    static std::unique_ptr<tervalis::testing::TemporaryProject> fixture = [] {
        auto made = std::make_unique<tervalis::testing::TemporaryProject>(tervalis::testing::TreeShape{1, 100, 20, 5});
        made->close();
        return made;
    }();
    return fixture->path();
}

void BM_StoreOpenAndLoad(benchmark::State& state)
{
    application();
    const QString path = project_file();
    for (auto _ : state) {
        auto project = hdf5::Project::load_project(path);
        // Summing the lengths makes the loop fetch 100 + 2,000 + 10,000 = 12,100 names, and gives
        // DoNotOptimize a result that depends on them.
        qsizetype names = 0;
        for (const auto& database : project->databases_list())
            for (const auto& unit : database->units_list()) {
                names += unit->name().size();
                for (const auto& point : unit->points_list()) {
                    names += point->name().size();
                    for (const auto& spec : point->capture_specifications_list())
                        names += spec->name().size();
                }
            }
        benchmark::DoNotOptimize(names);
        state.PauseTiming();
        project->close();
        // Released while the clock is stopped; left to the end of the pass, the destruction would
        // fall after ResumeTiming and be counted.
        project.reset();
        state.ResumeTiming();
    }
}

void BM_DockOpenAndExpand(benchmark::State& state)
{
    application();
    const QString path = project_file();
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ScopedInstance<SelectionControl> selection(std::make_unique<SelectionControl>());
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    // Declared after the instances, so it is destroyed before them.
    DatabaseDock dock;
    dock.resize(400, 900);
    dock.show();
    for (auto _ : state) {
        project_control().load_project(path);
        dock.set_model(project_control().project_model());
        dock.structure_view()->expandAll();
        // Grabbing renders the widget into a pixmap at once, which brings the painting into the
        // timed part without waiting for an event loop.
        benchmark::DoNotOptimize(dock.structure_view()->grab().width());
        state.PauseTiming();
        // The dock lets go of the model before the project behind it is closed.
        dock.set_model(nullptr);
        project_control().close_project();
        // No event loop runs here, so objects given to deleteLater are deleted by this call;
        // otherwise they could pile up from pass to pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// Both run a fixed 3 passes, so the two averages compared rest on the same number of openings.
BENCHMARK(BM_StoreOpenAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DockOpenAndExpand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
