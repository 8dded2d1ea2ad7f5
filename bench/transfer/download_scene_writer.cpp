// Writes what the collector manager's download is tried on by hand:
//   build/bench/download_scene_writer <folder> [spectra per capture specification, 5 by default]
//       [--specs N] [--overall] [--held N] [--held-lines N] [--downloaded]
// makes <folder>/project.tvp, a database of N capture specifications (400 by default, 10 a unit
// of 10 points), and <folder>/collector, the collector folder it was uploaded into, which then
// took the measurements under each: spectra of 3,200 lines, or with --overall overall levels (of
// overall level capture specifications). With --held the project's capture specifications hold
// that many measurements each from before, overall levels or spectra of --held-lines lines; with
// --downloaded the project holds what the collector took too, so that nothing is new.
// Copy the collector folder onto a mounted volume for the manager to find it.

#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "transfer/download_scene.h"
#include "utils/instance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace tervalis;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("where the scene is written"));
    parser.addPositionalArgument(QStringLiteral("taken"), QStringLiteral("measurements per capture specification"));
    const QCommandLineOption specs_option(QStringLiteral("specs"), QStringLiteral("capture specifications"),
                                          QStringLiteral("N"), QStringLiteral("400"));
    const QCommandLineOption overall_option(QStringLiteral("overall"), QStringLiteral("overall levels"));
    const QCommandLineOption held_option(QStringLiteral("held"), QStringLiteral("measurements held before"),
                                         QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption lines_option(QStringLiteral("held-lines"), QStringLiteral("lines of a held spectrum"),
                                          QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption downloaded_option(QStringLiteral("downloaded"),
                                               QStringLiteral("the project holds what the collector took"));
    parser.addOptions({specs_option, overall_option, held_option, lines_option, downloaded_option});
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    const QDir folder(positional[0]);
    const int per_spec = positional.size() > 1 ? positional[1].toInt() : 5;
    const int specs = parser.value(specs_option).toInt();
    const bool spectra = !parser.isSet(overall_option);
    const int held = parser.value(held_option).toInt();
    const int held_lines = parser.value(lines_option).toInt();
    const QString collector = folder.filePath(QStringLiteral("collector"));
    if (!QDir().mkpath(collector) || per_spec < 1 || specs < 10 || specs % 10 != 0 || held < 0 || held_lines < 0 ||
        (held_lines > 0 && !spectra)) {
        std::fprintf(stderr, "cannot make %s of these counts\n", qPrintable(collector));
        return 1;
    }
    try {
        const QTemporaryDir config_dir;
        const ScopedInstance<Config> config(std::make_unique<Config>(config_dir.filePath(QStringLiteral("config"))));
        const ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        const ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
        project_control().create_project(folder.filePath(QStringLiteral("project.tvp")));
        const auto database = bench::make_database(specs / 10, 1, spectra);
        testing::collector::write_settings(collector);
        if (bench::upload(collector, database) != UploadOutcome::COMPLETED)
            throw Error(QStringLiteral("The upload failed"));
        bench::take_measurements(collector, *database, per_spec, spectra);
        if (held > 0)
            bench::hold_measurements(*database, held, held_lines);
        if (parser.isSet(downloaded_option)) {
            pellix::PellixHandler handler(collector);
            handler.load_database();
            bench::QuietProgress progress;
            const DownloadResult result =
                PellixTransfer(project_control(), [](const QString&, bool) {}, progress).download(handler);
            if (result.outcome != DownloadOutcome::COMPLETED)
                throw Error(QStringLiteral("The download failed"));
        }
        project_control().close_project();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
