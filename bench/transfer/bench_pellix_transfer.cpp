// The collector manager's walks: (a) a download of 2,000 measurements of 3,200 lines against
// its limit, reading the folder and storing the same measurements by the store's own calls with
// one save; (b) first and repeated uploads of 2,500, 5,000 and 10,000 capture specifications,
// writing and reading back included; (c) a download of one new overall level under each of 100
// capture specifications that hold 1,000 measurements, against the same into capture
// specifications that hold none (target: within twice that), and again with nothing new.
//
// --held-folder=DIR keeps (c)'s projects and collector folders in DIR, made there by the first run
// that needs them and taken up as they are by later ones (each case's setup of 100,000 held
// measurements takes a minute); the runs still download into copies under TMPDIR.

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "api/files/pellix/loader/loader.h"
#include "config/config.h"
#include "controls/pellixtransfer.h"
#include "controls/project.h"
#include "fixtures/pellix/collector.h"
#include "transfer/download_scene.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace tervalis {
namespace {

using namespace bench;
namespace collector = testing::collector;

// Where --held-folder keeps the download's scenes; empty without it.
QString& held_folder()
{
    static QString folder;
    return folder;
}

// A controller and its project in a temporary folder, or with `kept` a folder of held_folder()
// that the project is kept in, made by the setup unless an earlier run kept it there.
struct Setting {
    explicit Setting(const QString& kept = QString())
        : config(std::make_unique<Config>(dir.filePath("config"))),
          description(std::make_unique<PellixDescription>()),
          control(std::make_unique<ProjectControl>()),
          home(kept.isEmpty() || held_folder().isEmpty() ? dir.path() : QDir(held_folder()).filePath(kept))
    {
        QDir().mkpath(home.path());
        if (!kept_before())
            project_control().create_project(home.filePath("project.tvp"));
    }
    // Whether an earlier run kept the project and its collector folder.
    bool kept_before() const { return home.exists("kept"); }
    // The collector folder beside the project.
    QString collector() const
    {
        const QString path = home.filePath("collector");
        QDir().mkpath(path);
        return path;
    }
    // Closes the project and keeps its file for the runs.
    void keep_project()
    {
        if (kept_before())
            return;
        project_control().close_project();
        QFile::remove(home.filePath("saved.tvp"));
        QFile::copy(home.filePath("project.tvp"), home.filePath("saved.tvp"));
        if (home.path() != dir.path())
            QFile(home.filePath("kept")).open(QIODevice::WriteOnly);
    }
    // Opens a copy of the kept file (untimed).
    void open_copy()
    {
        QFile::remove(dir.filePath("run.tvp"));
        QFile::copy(home.filePath("saved.tvp"), dir.filePath("run.tvp"));
        project_control().load_project(dir.filePath("run.tvp"));
    }
    QTemporaryDir dir;
    ScopedInstance<Config> config;
    ScopedInstance<PellixDescription> description;
    ScopedInstance<ProjectControl> control;
    QDir home;
};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 2,000 measurements: 40 units of 10 points with one capture specification, 5 each.
void BM_Download(benchmark::State& state)
{
    const bool direct = state.range(0) == 1;
    Setting setting;
    const auto database = make_database(40, 1);
    QTemporaryDir folder;
    collector::write_settings(folder.path());
    upload(folder.path(), database);
    take_measurements(folder.path(), *database, 5);
    setting.keep_project();

    for (auto _ : state) {
        setting.open_copy();
        const auto start = std::chrono::steady_clock::now();
        pellix::PellixHandler handler(folder.path());
        handler.load_database();
        int stored = 0;
        if (direct) {
            BaseProject& project = *project_control().project();
            const auto run_database = project.databases_list()[0];
            const auto db = handler.database_by_glid(run_database->glid());
            for (const auto& unit_entry : db->normal_units)
                for (const auto& point_entry : unit_entry->points)
                    for (const auto& spec_entry : point_entry->capture_specs) {
                        const auto spec = run_database->unit_by_pellix_id(unit_entry->id())
                                              ->point_by_pellix_id(point_entry->id())
                                              ->spec_by_pellix_id(spec_entry->id());
                        for (const auto& info : spec_entry->data_info) {
                            const pellix::DataArguments a = pellix::get_data_arguments(*info);
                            if (project.create_data(spec, a.scalar_data, a.data, a.options))
                                ++stored;
                        }
                    }
            project.save();
        } else {
            QuietProgress progress;
            PellixTransfer transfer(project_control(), [](const QString&, bool) {}, progress);
            stored = transfer.download(handler).stored;
        }
        state.SetIterationTime(seconds_since(start));
        project_control().close_project();
        if (stored != 2000)
            state.SkipWithError("not every measurement was stored");
    }
    state.SetLabel(direct ? "reading the folder, the store's create_data and one save" : "download");
}
BENCHMARK(BM_Download)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A project of 100 overall level capture specifications holding range(0) measurements each, and
// the collector folder it was uploaded into, which then took one more under each; with range(1)
// 0 the project holds that one too (downloaded before), so that nothing is new.
void BM_DownloadOneNewEach(benchmark::State& state)
{
    const int held = int(state.range(0));
    const bool fresh = state.range(1) == 1;
    Setting setting(QStringLiteral("one_new_each_%1_%2").arg(held).arg(int(fresh)));
    const QString folder = setting.collector();
    if (!setting.kept_before()) {
        const auto database = make_database(10, 1, false);
        collector::write_settings(folder);
        upload(folder, database);
        take_measurements(folder, *database, 1, false);
        hold_measurements(*database, held);
        if (!fresh) {
            pellix::PellixHandler handler(folder);
            handler.load_database();
            QuietProgress progress;
            PellixTransfer(project_control(), [](const QString&, bool) {}, progress).download(handler);
        }
    }
    setting.keep_project();

    for (auto _ : state) {
        setting.open_copy();
        const auto start = std::chrono::steady_clock::now();
        pellix::PellixHandler handler(folder);
        handler.load_database();
        QuietProgress progress;
        PellixTransfer transfer(project_control(), [](const QString&, bool) {}, progress);
        const DownloadResult result = transfer.download(handler);
        state.SetIterationTime(seconds_since(start));
        project_control().close_project();
        if (result.stored != (fresh ? 100 : 0) || result.present != (fresh ? 0 : 100))
            state.SkipWithError("the download did not store what was new");
    }
    state.SetLabel(QStringLiteral("%1 held each, %2").arg(held).arg(fresh ? "one new" : "nothing new").toStdString());
}
BENCHMARK(BM_DownloadOneNewEach)
    ->Args({0, 1})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// range(0) capture specifications, 25 a point; range(1) 1 for the repeated upload.
void BM_Upload(benchmark::State& state)
{
    const int specs = int(state.range(0));
    const bool repeated = state.range(1) == 1;
    for (auto _ : state) {
        Setting setting;
        const auto database = make_database(specs / 250, 25);
        QTemporaryDir folder;
        collector::write_settings(folder.path());
        if (repeated)
            upload(folder.path(), database);
        const auto start = std::chrono::steady_clock::now();
        if (upload(folder.path(), database) != UploadOutcome::COMPLETED)
            state.SkipWithError("the upload failed");
        state.SetIterationTime(seconds_since(start));
    }
    state.SetLabel(repeated ? "repeated" : "first");
}
BENCHMARK(BM_Upload)
    ->ArgsProduct({{2500, 5000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace tervalis

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QByteArray held_option("--held-folder=");
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith(held_option)) {
            tervalis::held_folder() = QString::fromLocal8Bit(argv[i] + held_option.size());
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
