// Pasting n copies of a capture specification onto an empty point through the clipboard and the
// controller (names made unique, the project tree told, the file saved and every creation
// announced), against the store creating the same n capture specifications directly and saving
// once. Both should grow linearly; the paste within 3 times the store's figure.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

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
    ~Fixture()
    {
        control->close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_PasteSpecs(benchmark::State& state)
{
    application();
    const int count = int(state.range(0));
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    ScopedInstance<ClipboardControl> clipboard(std::make_unique<ClipboardControl>());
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
    application();
    const int count = int(state.range(0));
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ProjectControl control;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(control);
        BaseProject& project = *control.project();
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

}  // namespace
