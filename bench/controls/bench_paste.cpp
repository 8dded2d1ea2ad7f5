// Pasting n copies of a capture specification onto an empty point through the clipboard and the
// controller (names made unique, the project tree told, the file saved and every creation
// announced), against the store creating the same n capture specifications directly and saving
// once. Both should grow linearly; the paste within 3 times the store's figure.
// Then a unit like the first of bench/large (100 points of 50 capture specifications, two
// diagrams with a field for each point, a route through every capture specification) pasted into
// its database, against the store making the same objects; and that paste stopped at 41 % of its
// steps, which takes it out again ("undo" counts the milliseconds from the stop to the end).

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/steps.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using namespace tervalis;

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_paste";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

CaptureSpecOptions copied_options()
{
    CaptureSpecOptions options;
    options.name = QStringLiteral("Spc1");
    options.description = QStringLiteral("Bearing, horizontal");
    options.alert_levels_enabled = {true, true, false, false};
    return options;
}

// The single instances a paste needs, for the length of one benchmark.
struct Instances {
    QGuiApplication& app = application();
    QTemporaryDir config_dir;
    ScopedInstance<Config> config{std::make_unique<Config>(config_dir.path())};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    ScopedInstance<ClipboardControl> clipboard{std::make_unique<ClipboardControl>()};
};

// Closes the project and deletes what the close left for later.
void close_project(ProjectControl& control)
{
    control.close_project();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A project with a point holding one capture specification and an empty point beside it.
struct Fixture {
    QTemporaryDir dir;
    ProjectControl* control = nullptr;
    std::shared_ptr<BasePoint> source;
    std::shared_ptr<BasePoint> target;

    explicit Fixture(ProjectControl& project_control) : control(&project_control)
    {
        control->create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
        const auto unit = control->create_unit(control->create_database());
        source = control->create_point(unit);
        target = control->create_point(unit);
        control->create_spec(source, copied_options());
    }
    ~Fixture() { close_project(*control); }
};

void BM_PasteSpecs(benchmark::State& state)
{
    const Instances instances;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(project_control());
        const auto spec = fixture->source->capture_specifications_list().first();
        clipboard_control().copy_structure_objects(QList<std::shared_ptr<BaseObject>>(count, spec));
        state.ResumeTiming();

        clipboard_control().paste_structure(fixture->target);

        state.PauseTiming();
        if (fixture->target->capture_specifications_list().size() != count)
            state.SkipWithError("the paste made a wrong number of capture specifications");
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

void BM_StoreCreateSpecs(benchmark::State& state)
{
    const Instances instances;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(project_control());
        BaseProject& project = *project_control().project();
        CaptureSpecOptions options = copied_options();
        state.ResumeTiming();

        for (int i = 1; i <= count; ++i) {
            options.name = QStringLiteral("Spc%1").arg(i);
            project.create_capture_spec(fixture->target, options);
        }
        project.save();

        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

// The first unit of bench/large, made through the store as the controller would name it.
std::shared_ptr<BaseUnit> make_large_unit(BaseProject& project, const std::shared_ptr<BaseDatabase>& database,
                                          const QString& name)
{
    const auto unit = project.create_unit(database, {.name = name});
    QList<std::shared_ptr<BaseCaptureSpecification>> steps;
    for (int p = 1; p <= 100; ++p) {
        const auto point = project.create_point(unit, {.name = QStringLiteral("Pt1 %1").arg(p)});
        for (int k = 1; k <= 50; ++k)
            steps.append(project.create_capture_spec(point, {.name = QStringLiteral("S%1").arg(k)}));
    }
    for (int n = 0; n < 2; ++n) {
        const auto diagram = project.create_diagram(unit, {.name = QStringLiteral("Dgm%1").arg(n + 1)});
        for (const auto& point : unit->points_list())
            project.create_field(diagram, point, {});
    }
    const auto route = project.create_route(unit, {.name = QStringLiteral("Long")});
    for (qsizetype i = 0; i < steps.size(); ++i)
        project.create_route_connection(route, steps[i], int(i));
    project.save();
    return unit;
}

// A new project in `dir` with one database whose first unit, like that of bench/large, is copied;
// the clipboard's document is read once, as when the user first opens a menu on it. The database
// is the paste's target.
std::shared_ptr<BaseDatabase> copy_large_unit(const QTemporaryDir& dir)
{
    project_control().create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
    const auto database = project_control().create_database();
    clipboard_control().copy_structure_objects(
        {make_large_unit(*project_control().project(), database, QStringLiteral("Unit 1"))});
    clipboard_control().can_paste_structure(database);
    return database;
}

void BM_PasteUnit(benchmark::State& state)
{
    const Instances instances;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const auto database = copy_large_unit(dir);
        state.ResumeTiming();

        clipboard_control().paste_structure(database);

        state.PauseTiming();
        if (database->units_list().size() != 2)
            state.SkipWithError("the unit was not pasted");
        close_project(project_control());
        state.ResumeTiming();
    }
}

// Runs the first `share` of the steps, then stops as the user's Cancel does; notes when it stopped.
class StoppedSteps final : public StepRunner {
public:
    explicit StoppedSteps(double share) : share_(share) {}
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                  const std::function<void()>& checkpoint, qsizetype) override
    {
        const auto last = qsizetype(double(count) * share_);
        for (qsizetype i = 0; i < last; ++i)
            step(i);
        checkpoint();
        stopped = std::chrono::steady_clock::now();
        return last;
    }
    std::chrono::steady_clock::time_point stopped;

private:
    double share_;
};

void BM_PasteUnitStopped(benchmark::State& state)
{
    const Instances instances;
    double undo_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const auto database = copy_large_unit(dir);
        StoppedSteps steps(0.41);
        state.ResumeTiming();

        const bool whole = clipboard_control().paste_structure(database, steps);

        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        undo_ms += std::chrono::duration<double, std::milli>(end - steps.stopped).count();
        if (whole || database->units_list().size() != 1)
            state.SkipWithError("the stopped paste left something");
        close_project(project_control());
        state.ResumeTiming();
    }
    state.counters["undo_ms"] = benchmark::Counter(undo_ms, benchmark::Counter::kAvgIterations);
}

void BM_StoreCreateUnit(benchmark::State& state)
{
    const Instances instances;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        project_control().create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
        BaseProject& project = *project_control().project();
        const auto database = project_control().create_database();
        state.ResumeTiming();

        make_large_unit(project, database, QStringLiteral("Unit 2"));

        state.PauseTiming();
        close_project(project_control());
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PasteSpecs)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity();
BENCHMARK(BM_StoreCreateSpecs)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity();
BENCHMARK(BM_PasteUnit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteUnitStopped)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreCreateUnit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
