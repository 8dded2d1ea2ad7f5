// Downloads of a scene download_scene_writer made, for timing or profiling them alone:
//   build/bench/download_scene_run <project.tvp> <collector folder> [runs, 1 by default]
// each run opens a copy of the project beside it (untimed), reads the folder, downloads, and
// prints the counts, the time of the download and of the reading before it, and the pages of
// memory it was given anew; then the median of the downloads' times, and the process's peak memory.

#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "transfer/download_scene.h"
#include "utils/instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace tervalis;

namespace {

// The processor time of this thread so far, in milliseconds.
double cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The minor page faults of the process so far: each a page of memory first touched.
long page_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <project.tvp> <collector folder> [runs]\n", argv[0]);
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const QString copy = project + QStringLiteral(".run.tvp");
    const int runs = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 1;
    try {
        const QTemporaryDir config_dir;
        const ScopedInstance<Config> config(std::make_unique<Config>(config_dir.filePath(QStringLiteral("config"))));
        const ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        const ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
        std::vector<double> times;
        std::vector<double> cpus;
        bool completed = true;
        for (int run = 0; run < runs; ++run) {
            QFile::remove(copy);
            if (!QFile::copy(project, copy))
                throw Error(QStringLiteral("Cannot copy the project"));
            project_control().load_project(copy);
            using clock = std::chrono::steady_clock;
            const double cpu_start = cpu_ms();
            const long faults_start = page_faults();
            const auto start = clock::now();
            pellix::PellixHandler handler(QString::fromLocal8Bit(argv[2]));
            handler.load_database();
            const auto read = clock::now();
            bench::QuietProgress progress;
            const DownloadResult result =
                PellixTransfer(project_control(), [](const QString&, bool) {}, progress).download(handler);
            const auto end = clock::now();
            const double cpu = cpu_ms() - cpu_start;
            const long faults = page_faults() - faults_start;
            project_control().close_project();
            times.push_back(std::chrono::duration<double, std::milli>(end - read).count());
            cpus.push_back(cpu);
            completed = completed && result.outcome == DownloadOutcome::COMPLETED;
            std::printf("stored %d, present %d: reading %.1f ms, download %.1f ms (%.1f ms of processor time with the "
                        "reading, %ld page faults)\n",
                        result.stored, result.present, std::chrono::duration<double, std::milli>(read - start).count(),
                        times.back(), cpu, faults);
        }
        QFile::remove(copy);
        std::sort(times.begin(), times.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("median of %d: %.1f ms, processor time %.1f ms\n", runs, times[times.size() / 2],
                    cpus[cpus.size() / 2]);
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM"))
                    std::printf("%s\n", line.simplified().constData());
        return completed ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
