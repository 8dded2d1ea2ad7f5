// Writes what the collector manager's download is tried on by hand:
//   build/bench/download_scene_writer <folder> [spectra per capture specification, 5 by default]
// makes <folder>/project.tvp, a database of 400 spectrum capture specifications, and
// <folder>/collector, the collector folder it was uploaded into, which then took the spectra.
// Copy the collector folder onto a mounted volume for the manager to find it.

#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "transfer/download_scene.h"
#include "utils/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace tervalis;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [spectra per capture specification]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int per_spec = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    const QString collector = folder.filePath(QStringLiteral("collector"));
    if (!QDir().mkpath(collector) || per_spec < 1) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(collector));
        return 1;
    }
    try {
        const QTemporaryDir config_dir;
        const ScopedInstance<Config> config(std::make_unique<Config>(config_dir.filePath(QStringLiteral("config"))));
        const ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        const ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
        project_control().create_project(folder.filePath(QStringLiteral("project.tvp")));
        const auto database = bench::make_database(40, 1);
        testing::collector::write_settings(collector);
        if (bench::upload(collector, database) != UploadOutcome::COMPLETED)
            throw Error(QStringLiteral("The upload failed"));
        bench::take_measurements(collector, *database, per_spec);
        project_control().close_project();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
