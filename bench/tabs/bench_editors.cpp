/*
 * Times the route and diagram editors through the tab frame that hosts them, on a project written
 * to a temporary file and loaded again by a controller. Each benchmark first makes sure of the
 * application, then builds a Plant, wraps a node of its route or diagram in a TabWidget and drives
 * the editor inside it. Edits go through the editor's models, tree or scene objects, and
 * save_changes on the frame stores them. Because the Plant reaches its controller through the
 * single instance, it has to outlive the frames opened on it.
 */
#include <benchmark/benchmark.h>

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "models/project.h"
#include "models/routeorder.h"
#include "models/specscheckbox.h"
#include "tabs/database/diagram.h"
#include "tabs/database/route.h"
#include "tabs/nodes/database/diagram.h"
#include "tabs/nodes/database/route.h"
#include "tabs/widgets/tab.h"
#include "utils/instance.h"
#include "widgets/diagramviewer.h"

#include "benchapp.h"
#include "support/testing.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

// The route editor on long routes over 500 points of 10 capture specifications: opening it,
// ticking a point, moving a step and saving should grow linearly with the route; a save with
// nothing changed writes nothing. The diagram editor saving 500 fields with one moved.

namespace {

using namespace tervalis;

// Every benchmark calls this before it makes anything else, since Qt widgets cannot exist without
// a QApplication.
QApplication& application()
{
    return bench::offscreen_application("bench_editors", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// One point more than the routes visit, for the tick.
constexpr int point_count = 501;
// 501 points of 10 make 5,010 specifications, the upper limit for the steps of a Plant, which
// takes one specification per step.
constexpr int specs_per_point = 10;

// A unit of 501 points with 10 capture specifications each, a route of `steps` steps over the
// first points in order, and a diagram with a field of every point; written through the store,
// then opened by a controller.
class Plant {
public:
    explicit Plant(int steps)
        : config_(std::make_unique<Config>(dir_.filePath(QStringLiteral("config")))),
          description_(std::make_unique<PellixDescription>()),
          control_(std::make_unique<ProjectControl>())
    {
        const QString path = dir_.filePath(QStringLiteral("plant.tvp"));
        {
            // The block ends the store's own use of the file: the project is saved, closed and
            // released before the controller loads the same path.
            const auto project = hdf5::Project::create_project(path);
            const auto database = project->create_database({.name = QStringLiteral("Plant")});
            const auto unit = project->create_unit(database, {.name = QStringLiteral("Pump")});
            // Filled point by point, so index i is specification i % 10 of point i / 10: step 25
            // visits S5 of P2.
            QList<std::shared_ptr<BaseCaptureSpecification>> specs;
            QList<std::shared_ptr<BasePoint>> points;
            for (int p = 0; p < point_count; ++p) {
                const auto point = project->create_point(unit, {.name = QStringLiteral("P%1").arg(p)});
                points.append(point);
                for (int s = 0; s < specs_per_point; ++s)
                    specs.append(project->create_capture_spec(point, {.name = QStringLiteral("S%1").arg(s)}));
            }
            const auto route = project->create_route(unit, {.name = QStringLiteral("Walk")});
            for (int i = 0; i < steps; ++i)
                project->create_route_connection(route, specs[i], i);
            const auto diagram = project->create_diagram(unit, {.name = QStringLiteral("Front")});
            // The remainders keep the positions within 490 by 370: point 495 lies at x 5, y 125.
            for (int p = 0; p < point_count; ++p)
                project->create_field(diagram, points[p], {.point_x = p % 490, .point_y = p % 370,
                                                           .field_x = p % 490, .field_y = p % 370});
            project->save();
            project->close();
        }
        // control() finds the controller through the single instance, so it works only from here
        // on. control_ is empty after the move.
        control_instance_ = std::make_unique<ScopedInstance<ProjectControl>>(std::move(control_));
        control().load_project(path);
    }
    // Closes the project while the controller still exists. The members then go in reverse order,
    // the controller first and the directory with its files last.
    ~Plant() { control().close_project(); }

    ProjectControl& control() { return SingleInstance<ProjectControl>::get(); }
    std::shared_ptr<BaseUnit> unit() { return control().project()->databases_list()[0]->units_list()[0]; }
    std::shared_ptr<BaseRoute> route() { return unit()->routes_list()[0]; }
    std::shared_ptr<BaseDiagram> diagram() { return unit()->diagrams_list()[0]; }

private:
    // Has to stay the first member, because the initializer of config_ already takes a path inside
    // it.
    QTemporaryDir dir_;
    ScopedInstance<Config> config_;
    ScopedInstance<PellixDescription> description_;
    std::unique_ptr<ProjectControl> control_;
    std::unique_ptr<ScopedInstance<ProjectControl>> control_instance_;
};

RouteTabContent& route_editor(TabWidget& frame)
{
    // The cast to a reference throws std::bad_cast if the frame holds another kind of tab. The
    // result is valid only as long as the frame.
    return dynamic_cast<RouteTabContent&>(*frame.tab_content());
}

void BM_RouteOpen(benchmark::State& state)
{
    application();
    Plant plant(int(state.range(0)));
    for (auto _ : state) {
        // The frame is made and destroyed within the iteration, so the figure covers closing the
        // tab as well as opening it.
        TabWidget frame(std::make_shared<RouteNode>(plant.route()), RouteTabContent::kind);
        benchmark::DoNotOptimize(route_editor(frame).order_model->rowCount());
    }
    state.counters["steps"] = double(state.range(0));
}

void BM_RouteTickMoveSave(benchmark::State& state)
{
    application();
    Plant plant(int(state.range(0)));
    // The route's specifications in their order before the first edit, kept to put the route back
    // after each iteration.
    const QList<std::shared_ptr<BaseCaptureSpecification>> stored = [&] {
        QList<std::shared_ptr<BaseCaptureSpecification>> specs;
        for (const auto& connection : plant.route()->route_connections_list())
            specs.append(connection->capture_specification());
        return specs;
    }();
    // This is P500. The longest route, 5,000 steps, ends with the last specification of P499, so
    // no step visits this point and ticking it is a real change.
    const auto last_point = plant.unit()->points_list().last();
    for (auto _ : state) {
        TabWidget frame(std::make_shared<RouteNode>(plant.route()), RouteTabContent::kind);
        RouteTabContent& editor = route_editor(frame);
        const auto index = plant.control().project_model()->item_index(*last_point);
        // The index comes from the project model, while the editor's model is a proxy over it, so
        // it has to be mapped before it can be ticked.
        editor.specs_model->setData(editor.specs_model->mapFromSource(*index), Qt::Checked, Qt::CheckStateRole);
        editor.order_tree->setCurrentIndex(editor.order_model->index(0, 0));
        editor.move_down();
        frame.save_changes();
        state.PauseTiming();
        // Restores the stored route off the clock. Without this the next iteration would find the
        // point ticked already and the first steps swapped.
        plant.control().set_route_connections(plant.route(), stored);
        state.ResumeTiming();
    }
    state.counters["steps"] = double(state.range(0));
}

void BM_RouteSaveUnchanged(benchmark::State& state)
{
    application();
    Plant plant(int(state.range(0)));
    TabWidget frame(std::make_shared<RouteNode>(plant.route()), RouteTabContent::kind);
    // The spies start after the tab is open, so only signals sent during the saves are counted.
    QSignalSpy created(&plant.control(), &ProjectControl::object_created_signal);
    QSignalSpy changed(&plant.control(), &ProjectControl::object_changed_signal);
    QSignalSpy deleted(&plant.control(), &ProjectControl::object_deleted_signal);
    for (auto _ : state)
        frame.save_changes();
    // The sum over all iterations, not per save, so a single write in any of them makes it differ
    // from 0.
    state.counters["writes"] = double(created.size() + changed.size() + deleted.size());
}

void BM_DiagramSaveOneMoved(benchmark::State& state)
{
    application();
    Plant plant(0);
    TabWidget frame(std::make_shared<DiagramNode>(plant.diagram()), DiagramTabContent::kind);
    auto& editor = dynamic_cast<DiagramTabContent&>(*frame.tab_content());
    const auto point = plant.unit()->points_list()[7];
    int step = 0;
    for (auto _ : state) {
        // x runs from 100 to 149 and starts over at step 50, so two saves in a row never see the
        // same position and each has one moved field to store.
        editor.points_fields.find(point.get())->point_object()->setPos(100 + (step++ % 50), 100);
        frame.save_changes();
    }
    state.counters["fields"] = double(editor.points_fields.size());
}

}  // namespace

// Each size doubles the one before, so linear growth shows as a doubled time. 5,000 steps still
// fit the 5,010 specifications of a Plant.
BENCHMARK(BM_RouteOpen)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteTickMoveSave)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteSaveUnchanged)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramSaveOneMoved)->Unit(benchmark::kMillisecond);
