// The editor and report selection models over big projects: filling and expanding them in a tree
// view, and counting measurements by period. Each should grow linearly with the size; the second
// count of a period reads nothing from the file.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "dialogs/reports/reportstructure.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "models/project.h"
#include "models/routeorder.h"
#include "models/specscheckbox.h"
#include "utils/instance.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTreeView>

#include <memory>

namespace {

using namespace tervalis;
using tervalis::testing::TemporaryProject;
using tervalis::testing::TreeShape;

// Each benchmark calls this before anything else, since a QTreeView can't be created without a
// QApplication.
QApplication& application()
{
    return bench::offscreen_application("bench_models", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// One database with one unit of 500 points holding `specs` capture specifications in all.
std::unique_ptr<TemporaryProject> project_with(int specs)
{
    return std::make_unique<TemporaryProject>(TreeShape{1, 1, 500, specs / 500});
}

// Flattens the unit into one list, point by point in the order of points_list(); a point without
// capture specifications adds nothing. The benchmarks call it ahead of their loops, so the walk
// isn't timed.
QList<std::shared_ptr<BaseCaptureSpecification>> all_specs(const BaseUnit& unit)
{
    QList<std::shared_ptr<BaseCaptureSpecification>> result;
    for (const auto& point : unit.points_list())
        result.append(point->capture_specifications_list());
    return result;
}

// Shows the view, expands every row and paints what is visible.
void expand_and_paint(QTreeView& view)
{
    // A fixed size keeps the number of visible rows, and with it the painting, the same for every
    // project size; what grows is the expanding.
    view.resize(400, 800);
    view.show();
    view.expandAll();
    // repaint() paints at once, whereas update() would only post an event that no loop here
    // handles in the measured time.
    view.viewport()->repaint();
    benchmark::DoNotOptimize(view.verticalScrollBar()->maximum());
}

void BM_RouteOrderFillAndExpand(benchmark::State& state)
{
    application();
    auto fixture = project_with(int(state.range(0)));
    const auto unit = tervalis::testing::first_unit(fixture->project());
    const auto specs = all_specs(*unit);
    for (auto _ : state) {
        RouteOrderModel order;
        QTreeView view;
        // The view is attached before the first add_spec(), so its reaction to each added row is
        // part of the measurement, not just one layout of a finished model.
        view.setModel(&order);
        for (const auto& spec : specs)
            order.add_spec(spec);
        expand_and_paint(view);
    }
    state.SetComplexityN(state.range(0));
}
// Complexity(oN) fits the times of the three sizes to a multiple of N; a large RMS in the report
// means the growth isn't linear.
BENCHMARK(BM_RouteOrderFillAndExpand)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SpecsCheckboxExpand(benchmark::State& state)
{
    application();
    auto fixture = project_with(int(state.range(0)));
    ScopedInstance<Config> config(std::make_unique<Config>(fixture->folder() + QStringLiteral("/config")));
    const auto unit = tervalis::testing::first_unit(fixture->project());
    const auto specs = all_specs(*unit);
    // Built once and shared by all iterations, so only the proxy and the view over it are timed.
    ProjectTreeModel tree(fixture->shared());
    for (auto _ : state) {
        auto list = std::make_shared<SpecsCheckboxProxyModel::List>();
        // Takes specs 0, 2, 4 and so on, so the proxy meets rows that are in its list and rows
        // that aren't: 10 specs put 5 in the list.
        for (int i = 0; i < specs.size(); i += 2)
            list->append(specs[i]);
        SpecsCheckboxProxyModel model(list, nullptr);
        model.setSourceModel(&tree);
        QTreeView view;
        view.setModel(&model);
        // The view accepts only indexes of its own model, so the tree's index is mapped through
        // the proxy, which needs its source model set by then. Only what lies beneath the unit is
        // shown.
        view.setRootIndex(model.mapFromSource(*tree.item_index(*unit)));
        expand_and_paint(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SpecsCheckboxExpand)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReportStructureBuildAndExpand(benchmark::State& state)
{
    application();
    auto fixture = project_with(int(state.range(0)));
    const auto database = tervalis::testing::first_database(fixture->project());
    for (auto _ : state) {
        // Building the model is timed together with expanding it, unlike the project tree in
        // BM_SpecsCheckboxExpand.
        ReportStructureSelectionModel model(database);
        QTreeView view;
        view.setModel(&model);
        expand_and_paint(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportStructureBuildAndExpand)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// set_datetime on 500 capture specifications holding `measurements` in all: the first call reads
// the stored times (range(1) == 0), or the second call counts from what the first kept.
void BM_ReportCounts(benchmark::State& state)
{
    application();
    const int measurements = int(state.range(0));
    const bool second = state.range(1) != 0;
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    auto fixture = std::make_unique<TemporaryProject>(TreeShape{1, 1, 100, 5});
    const auto unit = tervalis::testing::first_unit(fixture->project());
    const auto specs = all_specs(*unit);
    // Spreads the total evenly over the 500 specs: 2000 measurements give 4 each, 8000 give 16.
    for (int i = 0; i < specs.size(); ++i)
        tervalis::testing::add_measurements(fixture->project(), specs[i], measurements / int(specs.size()));
    // The fixture lets go of the project before the control loads it by path, so the models below
    // work on objects loaded from the file, not on those that created it.
    fixture->close();
    ScopedInstance<Config> config(std::make_unique<Config>(fixture->folder() + QStringLiteral("/config")));
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    control.get().load_project(fixture->path());
    const auto database = control.get().project()->databases_list().first();
    const QDateTime from(QDate(2024, 3, 5), QTime(0, 0));
    const QDateTime to(QDate(2024, 3, 5), QTime(23, 59));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a new model, built with the clock stopped. For range(1) == 1 an
        // untimed call with the same period goes first, which makes the timed one the second. The
        // model is destroyed after timing has resumed, so that is counted.
        ReportStructureSelectionModel model(database);
        if (second)
            model.set_datetime(from, to);
        state.ResumeTiming();
        model.set_datetime(from, to);
    }
    control.get().close_project();
    // No event loop runs here, so objects marked with deleteLater() would stay; this deletes them
    // while the control and the configuration still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.SetComplexityN(measurements);
}
// Six runs, each size with a first and a second call. The count of iterations is fixed because the
// library would otherwise choose it from the timed part alone, and the untimed setup would be
// repeated as often.
BENCHMARK(BM_ReportCounts)
    ->ArgsProduct({{2000, 4000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
