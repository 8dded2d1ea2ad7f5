// The Database dock on the large project of bench/large (3 databases, 50 units, about 1,000 points,
// 7,600 capture specifications), and re-rating its capture specification of 8,001 measurements:
// - the name filter applied on the fully expanded tree and on the collapsed one, until the view
//   is laid out and painted (target: under 0.3 s expanded);
// - a change of that capture specification's reliable range through the controller, with the Data
//   dock showing it, until the table is painted again;
// - opening the project with the two docks showing it, until the Database dock is painted: the
//   time beside the processor time tells how long the opening waited (on the disk, a sync, a timer).
// - copying one unit from the dock, the project just opened: the first unit (100 points, 5,000
//   capture specifications on one route) and a plain one (18 points of 3).
// - deleting one of those two units from the dock (its question answered Yes), until the dock is
//   painted again, against the store's own deletion of the same unit with everything under it and
//   one save (BM_StoreDeleteUnit), each on a fresh copy of the project; the closing of the project
//   after it, where the library frees what was deleted, is given apart (close_ms).
// The project is the file TERVALIS_LARGE_PROJECT names, or one large_project_writer (beside this
// program) writes into a temporary folder first. Each run works on a copy of it: set TMPDIR to a
// folder with 100 MB to spare.

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/data.h"
#include "docks/database.h"
#include "fixtures/controller.h"
#include "models/project.h"
#include "models/projectfilter.h"
#include "support/scriptedprompts.h"
#include "utils/instance.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_large_project",
                                        tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// A copy of the large project, made once.
const QString& project_file()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("large.tvp"));
        QString source = qEnvironmentVariable("TERVALIS_LARGE_PROJECT");
        if (source.isEmpty()) {
            source = QDir(dir.path()).filePath(QStringLiteral("written.tvp"));
            const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/large_project_writer");
            if (QProcess::execute(writer, {source}) != 0)
                return QString();
        }
        return QFile::copy(source, copy) ? copy : QString();
    }();
    return path;
}

// A copy of the large project of its own, for an edit that changes it.
struct FreshCopy {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("fresh.tvp"));
    bool made = QFile::copy(project_file(), path);
};

// A fresh copy for one iteration; none where it could not be made (the run is then skipped).
std::unique_ptr<FreshCopy> fresh_copy(benchmark::State& state)
{
    auto copy = std::make_unique<FreshCopy>();
    if (copy->made)
        return copy;
    state.SkipWithError("no copy of the large project");
    return nullptr;
}

// The controller with the large project open and the two docks showing it.
struct Session {
    QTemporaryDir config_dir;
    ScopedInstance<Config> config{std::make_unique<Config>(config_dir.path())};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    ScopedInstance<ClipboardControl> clipboard{std::make_unique<ClipboardControl>()};
    DatabaseDock database_dock;
    DataDock data_dock;

    explicit Session(const QString& path = project_file())
    {
        database_dock.resize(400, 900);
        database_dock.show();
        data_dock.resize(400, 900);
        data_dock.show();
        project_control().load_project(path);
        database_dock.set_model(project_control().project_model());
        data_dock.set_project(project_control().project(), project_control().project_model());
    }
    ~Session()
    {
        database_dock.set_model(nullptr);
        data_dock.set_project(nullptr, nullptr);
        project_control().close_project();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void filter(const QString& text) { database_dock.proxy_model()->set_filter_settings({text}); }
    void paint() { benchmark::DoNotOptimize(database_dock.structure_view()->grab().width()); }
};

const QStringList filter_texts{QStringLiteral("vel"), QStringLiteral("S1"), QStringLiteral("none of them")};

// The filter text filter_texts[range(0)] on the tree expanded (range(1) == 1) or collapsed, from
// no filter at all.
void BM_NameFilter(benchmark::State& state)
{
    application();
    if (project_file().isEmpty()) {
        state.SkipWithError("no large project");
        return;
    }
    Session session;
    const QString text = filter_texts.at(int(state.range(0)));
    const bool expanded = state.range(1) == 1;
    double filtering = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.filter(QString());
        if (expanded)
            session.database_dock.structure_view()->expandAll();
        else
            session.database_dock.structure_view()->collapseAll();
        session.paint();
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        session.filter(text);
        filtering += double(clock.nsecsElapsed()) / 1e6;
        session.paint();
    }
    state.counters["filter_ms"] = benchmark::Counter(filtering, benchmark::Counter::kAvgIterations);
    state.SetLabel((text + (expanded ? QStringLiteral(", expanded") : QStringLiteral(", collapsed"))).toStdString());
}
BENCHMARK(BM_NameFilter)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_OpenTheProject(benchmark::State& state)
{
    application();
    if (project_file().isEmpty()) {
        state.SkipWithError("no large project");
        return;
    }
    for (auto _ : state) {
        auto session = std::make_unique<Session>();
        session->paint();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheProject)->Unit(benchmark::kMillisecond)->Iterations(3);

// The capture specification of 8,001 measurements with a lower bound of its reliable range
// switched on and off again: every measurement is rated again, half of them change.
void BM_ReRateAfterAReliableRangeChange(benchmark::State& state)
{
    application();
    if (project_file().isEmpty()) {
        state.SkipWithError("no large project");
        return;
    }
    Session session;
    std::shared_ptr<BaseCaptureSpecification> big;
    for (const auto& database : project_control().project()->databases_list())
        for (const auto& unit : database->units_list())
            for (const auto& point : unit->points_list())
                for (const auto& spec : point->capture_specifications_list())
                    if (!big && spec->data_count() > 1000)
                        big = spec;
    if (!big) {
        state.SkipWithError("no capture specification of many measurements");
        return;
    }
    session.data_dock.spec_external_selection(big);
    QTableView* table = session.data_dock.table_view();
    bool enabled = false;
    for (auto _ : state) {
        enabled = !enabled;
        project_control().change_spec_parameters(big, {.min_valid_value = 1.0f, .min_valid_enabled = enabled});
        benchmark::DoNotOptimize(table->grab().width());
    }
}
BENCHMARK(BM_ReRateAfterAReliableRangeChange)->Unit(benchmark::kMillisecond)->Iterations(4);

// The unit range(0) of the first database copied by the dock, each time from a project just opened.
void BM_CopyUnit(benchmark::State& state)
{
    application();
    if (project_file().isEmpty()) {
        state.SkipWithError("no large project");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        const auto unit = project_control().project()->databases_list().at(0)->units_list().at(int(state.range(0)));
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();

        session->database_dock.copy_objects({unit});

        state.PauseTiming();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        if (!copied || !copied->hasFormat(QString::fromLatin1(database_structure_mime_str)))
            state.SkipWithError("nothing was copied");
        state.SetLabel(QStringLiteral("%1 points").arg(unit->points_list().size()).toStdString());
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a unit holds: its capture specifications and their measurements.
QString unit_label(const BaseUnit& unit)
{
    qsizetype specs = 0;
    qsizetype measurements = 0;
    for (const auto& point : unit.points_list())
        for (const auto& spec : point->capture_specifications_list()) {
            ++specs;
            measurements += spec->data_count();
        }
    return QStringLiteral("%1 points, %2 specs, %3 measurements")
        .arg(unit.points_list().size())
        .arg(specs)
        .arg(measurements);
}

// The unit range(0) of the first database deleted by the dock, on a fresh copy just opened.
void BM_DeleteUnit(benchmark::State& state)
{
    application();
    if (project_file().isEmpty()) {
        state.SkipWithError("no large project");
        return;
    }
    tervalis::testing::ScopedPrompts prompts;
    double closing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = fresh_copy(state);
        if (!copy)
            break;
        auto session = std::make_unique<Session>(copy->path);
        session->database_dock.structure_view()->expandAll();
        session->paint();
        const auto database = project_control().project()->databases_list().at(0);
        const auto unit = database->units_list().at(int(state.range(0)));
        state.SetLabel(unit_label(*unit).toStdString());
        prompts->answer_button(QMessageBox::Yes);
        state.ResumeTiming();

        session->database_dock.delete_objects({unit});
        session->paint();

        state.PauseTiming();
        if (database->units_list().contains(unit) || prompts->count(tervalis::testing::ScriptedPrompts::Kind::WARNING) > 0)
            state.SkipWithError("the unit was not deleted");
        QElapsedTimer clock;
        clock.start();
        session.reset();
        closing += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["close_ms"] = benchmark::Counter(closing, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeleteUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store alone: the same unit with everything under it, then one save; range(1) == 1: object by
// object and measurement by measurement (recursive), 0: the unit's group at once, as the dock does.
void BM_StoreDeleteUnit(benchmark::State& state)
{
    application();
    if (project_file().isEmpty()) {
        state.SkipWithError("no large project");
        return;
    }
    double closing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = fresh_copy(state);
        if (!copy)
            break;
        auto project = hdf5::Project::load_project(copy->path);
        const auto unit = project->databases_list().at(0)->units_list().at(int(state.range(0)));
        state.SetLabel(unit_label(*unit).toStdString());
        state.ResumeTiming();

        project->delete_unit(unit, state.range(1) == 1);
        project->save();

        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        project->close();
        closing += double(clock.nsecsElapsed()) / 1e6;
        project.reset();
        state.ResumeTiming();
    }
    state.counters["close_ms"] = benchmark::Counter(closing, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoreDeleteUnit)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
