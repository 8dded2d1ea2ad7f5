// The Sets dock with 250/500/1,000 sets (set_model with its sort, one rename, deleting every set in
// one command) and the Routes dock deleting a route of 1,250/2,500/5,000 connections, then listing
// its unit's routes. Each should grow linearly.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/routes.h"
#include "docks/sets.h"
#include "fixtures/controller.h"
#include "models/setstable.h"
#include "utils/instance.h"
#include "support/scriptedprompts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_sets_routes_docks";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

struct Controller {
    QTemporaryDir dir;
    ScopedInstance<Config> config{std::make_unique<Config>(dir.path())};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    Controller() { project_control().create_project(dir.filePath(QStringLiteral("bench.tvp"))); }
    ~Controller() { project_control().close_project(); }
};

void drop_deferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_SetsDock(benchmark::State& state)
{
    application();
    Controller controller;
    testing::ScopedPrompts prompts;
    const int count = int(state.range(0));
    SetsDock dock;
    for (auto _ : state) {
        state.PauseTiming();
        QList<int> made;
        for (int i = 0; i < count; ++i)
            made << project_control().create_set(SetType::ARRAY, QStringLiteral("Set %1").arg(i), {});
        state.ResumeTiming();
        dock.set_model(project_control().sets_model());
        prompts->answer_text(QStringLiteral("Renamed"));
        dock.rename_set(made.first());
        prompts->answer_button(QMessageBox::Yes);
        dock.delete_sets(made);
        drop_deferred();
    }
    state.SetComplexityN(count);
}

void BM_RoutesDockDeleteRoute(benchmark::State& state)
{
    application();
    Controller controller;
    testing::ScopedPrompts prompts;
    const int count = int(state.range(0));
    const auto database = project_control().create_database();
    const auto unit = project_control().create_unit(database);
    const auto point = project_control().create_point(unit);
    const auto spec = project_control().create_spec(point);
    RoutesDock dock;
    dock.set_model(project_control().routes_model());
    dock.unit_external_selection(unit);
    for (auto _ : state) {
        state.PauseTiming();
        const auto route = project_control().create_route(unit);
        for (int i = 0; i < count; ++i)
            project_control().create_route_connection(route, spec, std::nullopt);
        state.ResumeTiming();
        prompts->answer_button(QMessageBox::Yes);
        dock.delete_item(route);
        benchmark::DoNotOptimize(dock.list_model()->rowCount(dock.list_view()->rootIndex()));
    }
    dock.set_model(nullptr);
    drop_deferred();
    state.SetComplexityN(count);
}

BENCHMARK(BM_SetsDock)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RoutesDockDeleteRoute)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
