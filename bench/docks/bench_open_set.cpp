// Opening a saved comparison set of 3 spectra from the Sets dock of the main window, against
// opening the data tabs of the same 3 spectra one after another (each from the Data dock, as a
// double click does), each painted once. Target: the set within twice its plots.
//
// The project: TERVALIS_BENCH_PROJECT names a project file to use (bench/large writes one; its
// first comparison set is taken), or else one is written: 3 databases of 16 units, 1,600
// capture specifications of 6 measurements each, 30 spectra of 3,200 lines on the capture
// specification last in the file's order, and 300 sets.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/sets.h"
#include "fixtures/controller.h"
#include "mainwindow/central/centralwidget.h"
#include "mainwindow/mainwindow.h"
#include "support/scriptedprompts.h"
#include "tabs/database/data/data.h"
#include "tabs/nodes/database/data.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/tab.h"
#include "utils/instance.h"
#include "utils/thememanager.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_open_set", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// Writes the project the benchmark opens when none is named.
QString written_project(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("sets.tvp"));
    ProjectControl control;
    control.create_project(path);
    BaseProject& project = *control.project();
    const QDateTime start(QDate(2024, 3, 5), QTime(7, 0, 0));
    std::shared_ptr<BaseCaptureSpecification> spectra;
    for (int d = 0; d < 3; ++d) {
        const auto database = control.create_database({.name = QStringLiteral("Plant %1").arg(d)});
        for (int u = 0; u < 16; ++u) {
            const auto unit = control.create_unit(database, {.name = QStringLiteral("Unit %1").arg(u)});
            for (int p = 0; p < 11; ++p) {
                const auto point = control.create_point(unit, {.name = QStringLiteral("Pt %1").arg(p)});
                for (int s = 0; s < 3; ++s) {
                    const auto spec = control.create_spec(point, {.name = QStringLiteral("S%1").arg(s)});
                    for (int m = 0; m < 6; ++m) {
                        DataOptions options;
                        options.id = m + 1;
                        options.datetime = start.addDays(m).addSecs(p * 60 + s);
                        project.create_data(spec, ScalarValues{1.0, 1.1, 0.9, 1.4, 0.5, 2.0}, std::nullopt, options);
                    }
                }
                // Last in the file's order of names (database 2, unit 9, point 9), where a search
                // of the file for a referenced object ends.
                if (d == 2 && u == 9 && p == 9)
                    spectra = control.create_spec(point, {.name = QStringLiteral("Spectrum"),
                                                          .capt_type = code(CaptureType::SPECTRUM),
                                                          .capt_units_type = 1,
                                                          .capt_parameters = {0.0f, 1000.0f, 0.0f}});
            }
        }
    }
    control.save_changes();
    QStringList keys;
    for (int id = 0; id < 30; ++id)
        keys.append(tervalis::testing::add_spectrum(control, spectra, tervalis::testing::harmonic_spectrum(id), id, 0,
                                                    1000));
    for (int n = 1; n <= 300; ++n) {
        QList<CurveRecord> curves;
        for (int c = 0; c < 3; ++c)
            curves.append({.spec = spectra, .data_type = DataType::ARRAY, .data_index = keys.at((n + c) % keys.size()),
                           .pen_color = QStringLiteral("#c00000")});
        control.create_set(SetType::ARRAY, QStringLiteral("Set %1").arg(n), curves);
    }
    control.close_project();
    return path;
}

// The program's single instances and its main window with the project open, as at start-up.
struct Program {
    explicit Program(const QString& path)
    {
        window.show();
        project_control().load_project(path);
        QCoreApplication::sendPostedEvents();
        for (const int index : project_control().project()->get_set_indices_list())
            if (project_control().project()->get_set_type(index) == SetType::ARRAY) {
                set_index = index;
                break;
            }
        set = project_control().project()->get_set(set_index);
    }
    ~Program()
    {
        close_tabs();
        project_control().close_project();
    }

    // Paints the central area with its current tab.
    void paint_current() { benchmark::DoNotOptimize(window.central_widget()->grab().width()); }
    void close_tabs()
    {
        for (const QPointer<TabWidget>& tab : window.central_widget()->tab_area_connections().snapshot())
            if (tab)
                window.central_widget()->remove_tab(tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir config_dir;
    ScopedInstance<Config> config{std::make_unique<Config>(config_dir.path())};
    ScopedInstance<ThemeManager> theme{std::make_unique<ThemeManager>()};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    ScopedInstance<ClipboardControl> clipboard{std::make_unique<ClipboardControl>()};
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    tervalis::testing::ScopedPrompts prompts;
    ScopedInstance<DefaultTabs> tabs{make_default_tabs()};
    ScopedInstance<TabsControl> tabs_control_instance{std::make_unique<TabsControl>()};
    MainWindow window;
    int set_index = 0;
    SetRecord set;
};

const QString& project_path()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QByteArray named = qgetenv("TERVALIS_BENCH_PROJECT");
        if (!named.isEmpty())
            return QString::fromLocal8Bit(named);
        ScopedInstance<Config> config(std::make_unique<Config>(dir.path()));
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        return written_project(dir);
    }();
    return path;
}

void BM_OpenSetFromSetsDock(benchmark::State& state)
{
    application();
    const QString path = project_path();
    Program program(path);
    for (auto _ : state) {
        program.window.sets_dock()->open_set(program.set_index);
        program.paint_current();
        state.PauseTiming();
        program.close_tabs();
        state.ResumeTiming();
    }
}

void BM_OpenItsDataTabs(benchmark::State& state)
{
    application();
    const QString path = project_path();
    Program program(path);
    for (auto _ : state) {
        for (const CurveRecord& entry : program.set.data) {
            tabs_control().open_tab(std::make_shared<DataNode>(project_control().project(), entry.spec, entry.data_index),
                                    &DataTabContent::kind);
            program.paint_current();
        }
        state.PauseTiming();
        program.close_tabs();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenSetFromSetsDock)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenItsDataTabs)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
