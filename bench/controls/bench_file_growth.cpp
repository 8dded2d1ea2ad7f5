// The size of a project's file across rounds of pasting a unit and deleting it again, as the
// Database dock does: a unit of 18 points of 3 capture specifications, with two diagrams showing
// every point and a route through every capture specification, copied and pasted into its
// database, then the pasted unit deleted, 26 times. Each round leaves the project as it was, so
// the file should not grow with the rounds. The copied unit holds 4 MB of spectra of its own,
// which a paste does not copy. With TERVALIS_PLANT naming a project (bench/large's plant), a copy
// of it is the project the unit is made in. Per round the sizes go to stderr; the counters give
// the sizes in MB before the first round, after the first and after the last, the growth per
// round after the first in KB, and the size once the project is closed.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/steps.h"
#include "fixtures/controller.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace tervalis;

constexpr int rounds = 26;

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_file_growth";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

// The unit, made through the controller: 54 capture specifications with 3 spectra of 3,200
// lines each, two diagrams with a field for each point, a route through every capture
// specification.
std::shared_ptr<BaseUnit> make_unit(ProjectControl& control, const std::shared_ptr<BaseDatabase>& database)
{
    const auto unit = control.create_unit(database, {.name = QStringLiteral("Pumps")});
    QList<std::shared_ptr<BaseCaptureSpecification>> steps;
    const QStringList kinds{QStringLiteral("Velocity"), QStringLiteral("Accel"), QStringLiteral("Envelope")};
    for (int p = 1; p <= 18; ++p) {
        const auto point = control.create_point(unit, {.name = QStringLiteral("Pt %1").arg(p)});
        for (const QString& kind : kinds) {
            const auto spec = control.create_spec(point, {.name = kind});
            for (int id = 0; id < 3; ++id)
                tervalis::testing::add_spectrum(control, spec, tervalis::testing::harmonic_spectrum(id), id, 0, 1000);
            steps.append(spec);
        }
    }
    for (int n = 0; n < 2; ++n) {
        const auto diagram = control.create_diagram(unit);
        for (const auto& point : unit->points_list())
            control.create_field(diagram, point);
    }
    control.set_route_connections(control.create_route(unit, {.name = QStringLiteral("Round")}), steps);
    control.save_changes();
    return unit;
}

void BM_PasteAndDeleteAUnit(benchmark::State& state)
{
    QGuiApplication& app = application();
    Q_UNUSED(app);
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    ScopedInstance<ClipboardControl> clipboard(std::make_unique<ClipboardControl>());
    const QString plant = qEnvironmentVariable("TERVALIS_PLANT");
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.tvp"));
        std::shared_ptr<BaseDatabase> database;
        if (plant.isEmpty()) {
            project_control().create_project(path);
            database = project_control().create_database();
        } else {
            if (!QFile::copy(plant, path)) {
                state.SkipWithError("cannot copy the project named by TERVALIS_PLANT");
                break;
            }
            project_control().load_project(path);
            database = project_control().project()->databases_list().first();
        }
        const qint64 empty = QFileInfo(path).size();
        const auto unit = make_unit(project_control(), database);
        std::fprintf(stderr, "the unit's own: %.2f MB\n", megabytes(QFileInfo(path).size() - empty));
        clipboard_control().copy_structure_objects({unit});
        const qint64 before = QFileInfo(path).size();
        qint64 first = 0;
        qint64 last = 0;
        for (int round = 1; round <= rounds; ++round) {
            ImmediateSteps paste;
            clipboard_control().paste_structure(database, paste);
            const auto pasted = database->units_list().last();
            if (pasted == unit) {
                state.SkipWithError("the unit was not pasted");
                break;
            }
            ImmediateSteps deletion;
            project_control().delete_structure({pasted}, deletion);
            last = QFileInfo(path).size();
            if (round == 1)
                first = last;
            std::fprintf(stderr, "round %2d: %.2f MB\n", round, megabytes(last));
        }
        project_control().close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 closed = QFileInfo(path).size();
        std::fprintf(stderr, "closed: %.2f MB\n", megabytes(closed));
        state.counters["before_MB"] = megabytes(before);
        state.counters["first_MB"] = megabytes(first);
        state.counters["last_MB"] = megabytes(last);
        state.counters["per_round_KB"] = double(last - first) / (rounds - 1) / 1e3;
        state.counters["closed_MB"] = megabytes(closed);
    }
}

BENCHMARK(BM_PasteAndDeleteAUnit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
