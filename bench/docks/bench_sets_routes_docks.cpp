// The Sets dock with 250/500/1,000 sets (set_model with its sort, one rename, deleting every set in
// one command) and the Routes dock deleting a route of 1,250/2,500/5,000 connections, then listing
// its unit's routes. Each should grow linearly; the phases are reported as counters in ms.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/routes.h"
#include "docks/sets.h"
#include "fixtures/controller.h"
#include "models/setstable.h"
#include "support/scriptedprompts.h"
#include "utils/instance.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_sets_routes_docks");
}

// Members are built top to bottom, so the folder exists before Config takes its path, and the
// constructor body creates the project only once all four instances are in place. The destructor
// body runs before any member is destroyed, so the project closes while they still exist, and the
// folder goes last.
struct Controller {
    QTemporaryDir dir;
    ScopedInstance<Config> config{std::make_unique<Config>(dir.path())};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    Controller() { project_control().create_project(dir.filePath(QStringLiteral("bench.tvp"))); }
    ~Controller() { project_control().close_project(); }
};

// An object given to deleteLater() is freed only when its DeferredDelete event is delivered. No
// event loop runs in these benchmarks, so the events are sent by hand; the null receiver means
// those of all objects.
void drop_deferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Milliseconds `act` takes.
template <class Act>
double timed(Act&& act)
{
    QElapsedTimer timer;
    timer.start();
    act();
    // Divides as double, so parts of a millisecond survive: 2,500,000 ns gives 2.5.
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_SetsDock(benchmark::State& state)
{
    application();
    Controller controller;
    tervalis::testing::ScopedPrompts prompts;
    const int count = int(state.range(0));
    SetsDock dock;
    double set_model_ms = 0, rename_ms = 0, delete_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Creating the sets is left out of the benchmark's own time; their ids are kept for the
        // rename and the deletion.
        QList<int> made;
        for (int i = 0; i < count; ++i)
            made << project_control().create_set(SetType::ARRAY, QStringLiteral("Set %1").arg(i), {});
        state.ResumeTiming();
        // The sets exist before the model is attached, so this phase covers the filling and
        // sorting of all `count` rows.
        set_model_ms += timed([&] { dock.set_model(project_control().sets_model()); });
        // Answers are queued before the call that asks for them, as nobody is there to answer a
        // prompt.
        prompts->answer_text(QStringLiteral("Renamed"));
        rename_ms += timed([&] { dock.rename_set(made.first()); });
        prompts->answer_button(QMessageBox::Yes);
        delete_ms += timed([&] { dock.delete_sets(made); });
        // Counts in the benchmark's total time but in none of the three counters.
        drop_deferred();
    }
    const auto per_run = [&](double ms) { return benchmark::Counter(ms / double(state.iterations())); };
    state.counters["set_model_ms"] = per_run(set_model_ms);
    state.counters["rename_ms"] = per_run(rename_ms);
    state.counters["delete_all_ms"] = per_run(delete_ms);
    // Detaches the model while the project is still open, then frees what that left for later
    // deletion.
    dock.set_model(nullptr);
    drop_deferred();
    state.SetComplexityN(count);
}

void BM_RoutesDockDeleteRoute(benchmark::State& state)
{
    application();
    Controller controller;
    tervalis::testing::ScopedPrompts prompts;
    const int count = int(state.range(0));
    const auto database = project_control().create_database();
    const auto unit = project_control().create_unit(database);
    const auto point = project_control().create_point(unit);
    // One capture specification, made once, serves all the connections, so only the route's size
    // varies between runs.
    const auto spec = project_control().create_spec(point);
    RoutesDock dock;
    dock.set_model(project_control().routes_model());
    dock.unit_external_selection(unit);
    double delete_ms = 0, list_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The deletion below uses up the route, so each iteration builds its own, with timing
        // paused.
        const auto route = project_control().create_route(unit);
        for (int i = 0; i < count; ++i)
            project_control().create_route_connection(route, spec, std::nullopt);
        state.ResumeTiming();
        prompts->answer_button(QMessageBox::Yes);
        delete_ms += timed([&] { dock.delete_item(route); });
        list_ms += timed([&] {
            QSortFilterProxyModel* list = dock.list_model();
            // The root is fetched after the deletion, since an index taken earlier may no longer
            // be valid once the model has changed.
            const QModelIndex root = dock.list_view()->rootIndex();
            for (int row = 0; row < list->rowCount(root); ++row)
                benchmark::DoNotOptimize(list->index(row, 0, root).data());
        });
    }
    state.counters["delete_ms"] = benchmark::Counter(delete_ms / double(state.iterations()));
    state.counters["list_ms"] = benchmark::Counter(list_ms / double(state.iterations()));
    dock.set_model(nullptr);
    drop_deferred();
    state.SetComplexityN(count);
}

// One iteration per size, so each counter shows a single run rather than a mean.
BENCHMARK(BM_SetsDock)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RoutesDockDeleteRoute)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
