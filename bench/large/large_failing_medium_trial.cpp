// Measurements added one by one to a project whose medium fails from the first of them (every write
// of the file refused, as a stick going bad refuses it), through the controller, until the edit stops
// with the bound's words; then the rescue to another file, read back. Prints the bound on held
// changes, what was held when it tripped, the process's memory (VmHWM, VmSize, VmData) and whether
// the rescue holds every measurement. Run it under a limit to see the bound follow what is left:
//   build/bench/large_failing_medium_trial <copy of file.tvp> <rescue.tvp> [values per array] [MiB to take first]
// "--whole" as a fifth argument adds them as one edit kept only as a whole (as a download does),
// which is undone when it stops; the rescue then holds the last save. TRIAL_MEASUREMENTS=N stops
// after N measurements instead; TRIAL_TIMES prints the mean time of a measurement (each one a
// failed save) over each hundred, and the journal's size; TRIAL_HEALTHY leaves the medium whole, for
// the same edit's times on a medium that does not fail.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "h5/error.h"
#include "h5/journal.h"
#include "h5/memory.h"
#include "utils/instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/mman.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using namespace tervalis;

namespace {

// A line of /proc/self/status ("VmHWM", "VmSize", "VmData"), in MiB.
double status_mib(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::strlen(key) + 1)) / 1024.0;
    return 0;
}

double mib(std::uint64_t bytes)
{
    return double(bytes) / double(1 << 20);
}

// Where a capture specification is: the places of its database, unit, point and itself.
using Place = std::array<int, 4>;

std::shared_ptr<BaseCaptureSpecification> spec_at(BaseProject& project, const Place& place)
{
    return project.databases_list()[place[0]]->units_list()[place[1]]->points_list()[place[2]]
        ->capture_specifications_list()[place[3]];
}

// The first capture specification with a measurement at most: the controller reads every
// measurement of a capture specification again after each one it adds.
std::optional<Place> first_spec(BaseProject& project)
{
    const auto databases = project.databases_list();
    for (int d = 0; d < databases.size(); ++d) {
        const auto units = databases[d]->units_list();
        for (int u = 0; u < units.size(); ++u) {
            const auto points = units[u]->points_list();
            for (int p = 0; p < points.size(); ++p) {
                const auto specs = points[p]->capture_specifications_list();
                for (int c = 0; c < specs.size(); ++c)
                    if (project.get_data_index_list(specs[c]).size() <= 1)
                        return Place{d, u, p, c};
            }
        }
    }
    return std::nullopt;
}

void print_memory(const char* when)
{
    std::printf("%s: VmHWM %.1f MiB, VmSize %.1f MiB, VmData %.1f MiB\n", when, status_mib("VmHWM:"),
                status_mib("VmSize:"), status_mib("VmData:"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <copy of file.tvp> <rescue.tvp> [values per array] [MiB to take first] [--whole]\n",
                     argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString rescue = QString::fromLocal8Bit(argv[2]);
    const int values = argc > 3 ? std::atoi(argv[3]) : 2048;
    const long take = argc > 4 ? std::atol(argv[4]) : 0;
    const bool whole = argc > 5 && std::strcmp(argv[5], "--whole") == 0;

    QTemporaryDir config_dir;
    ScopedInstance<Config> config{std::make_unique<Config>(config_dir.path())};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    project_control().load_project(path);
    BaseProject& project = *project_control().project();
    const std::optional<Place> place = first_spec(project);
    if (!place) {
        std::fprintf(stderr, "the project holds no capture specification\n");
        return 2;
    }
    const std::shared_ptr<BaseCaptureSpecification> spec = spec_at(project, *place);
    const int before = project.get_data_index_list(spec).size();
    print_memory("opened");

    // What others take first: touched, so that it counts everywhere.
    if (take > 0) {
        const std::size_t bytes = std::size_t(take) << 20;
        void* taken = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (taken == MAP_FAILED) {
            std::fprintf(stderr, "could not take %ld MiB first\n", take);
            return 2;
        }
        std::memset(taken, 1, bytes);
        print_memory("taken first");
    }

    const std::string native = QFile::encodeName(path).toStdString();
    const std::shared_ptr<h5::JournaledFile> journal = h5::JournaledFile::find(native);
    const auto measurement = [&](int i) {
        NewMeasurement made;
        made.scalar_data = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        made.data = DataArray{std::vector<double>(std::size_t(values), 0.5 + i % 7), {}};
        made.arguments.id = 1000000 + i;
        made.arguments.datetime = QDateTime(QDate(2030, 1, 1), QTime(0, 0)).addSecs(i);
        return made;
    };
    // The medium fails from now on.
    if (!qEnvironmentVariableIsSet("TRIAL_HEALTHY"))
        h5::JournaledFile::set_fault([native](const std::string& at, h5::JournaledFile::Io io) {
            return at == native && io != h5::JournaledFile::Io::OPEN && io != h5::JournaledFile::Io::READ ? EIO : 0;
        });
    int stored = 0;
    QString words;
    bool lost = false;
    std::uint64_t bound = 0;
    std::uint64_t held = 0;
    QElapsedTimer clock;
    clock.start();
    const auto stopped = [&](const std::exception& e) {
        const auto* refused = dynamic_cast<const h5::WriteError*>(&e);
        if (!refused || refused->code() != ENOMEM)
            return false;
        lost = dynamic_cast<const h5::ChangesLostError*>(&e) != nullptr;
        words = project_control().write_failure_text(e).value_or(QString::fromUtf8(e.what()));
        bound = journal->held_bound();
        held = journal->held();
        return true;
    };
    if (whole) {
        try {
            project_control().in_one_save_or_none([&] {
                for (int i = 0;; ++i) {
                    project_control().create_data(spec, measurement(i));
                    ++stored;
                }
                return true;
            });
        } catch (const std::exception& e) {
            if (!stopped(e))
                std::printf("the edit ended otherwise: %s\n", e.what());
        }
    } else {
        const bool verbose = qEnvironmentVariableIsSet("TRIAL_VERBOSE");
        const bool times = qEnvironmentVariableIsSet("TRIAL_TIMES");
        const int most = qEnvironmentVariableIntValue("TRIAL_MEASUREMENTS");
        QElapsedTimer hundred;
        hundred.start();
        for (int i = 0; most <= 0 || i < most; ++i) {
            if (times && i > 0 && i % 100 == 0) {
                std::printf("measurements %d to %d: %.1f ms a measurement, held %.1f MiB, journal %lld bytes\n",
                            i - 100, i, double(hundred.nsecsElapsed()) / 1e8, mib(journal->held()),
                            static_cast<long long>(QFileInfo(QString::fromStdString(
                                                                 h5::JournaledFile::journal_path(native)))
                                                       .size()));
                std::fflush(stdout);
                hundred.restart();
            }
            if (verbose) {
                const h5::MemoryLimits left = h5::memory_limits();
                std::printf("%d: held %.2f MiB, bound %.2f MiB, VmSize %.1f MiB, left of the address space %.1f MiB\n",
                            i, mib(journal->held()), mib(journal->held_bound()), status_mib("VmSize:"),
                            left.address_space ? mib(*left.address_space) : -1.0);
            }
            try {
                project_control().create_data(spec, measurement(i));
                ++stored;
            } catch (const std::exception& e) {
                ++stored;  // held all the same, as its save failed
                if (stopped(e))
                    break;
                if (!dynamic_cast<const h5::WriteError*>(&e)) {
                    std::printf("the edit ended otherwise: %s\n", e.what());
                    break;
                }
            }
        }
    }
    std::printf("stopped after %d measurements of %d values (%.1f s): %s\n", stored, values,
                double(clock.elapsed()) / 1000.0, qPrintable(words));
    std::printf("the bound %.1f MiB, held when it tripped %.1f MiB, past the end %.1f MiB, changes lost: %s\n",
                mib(bound), mib(held), mib(journal->held_past_end()), lost ? "yes" : "no");
    print_memory("stopped");

    int rescued = -1;
    try {
        clock.restart();
        project_control().move_project(rescue);
        std::printf("rescued in %.1f s\n", double(clock.elapsed()) / 1000.0);
        h5::JournaledFile::set_fault({});
        project_control().close_project();
        project_control().load_project(rescue);
        BaseProject& moved = *project_control().project();
        rescued = moved.get_data_index_list(spec_at(moved, *place)).size();
        project_control().close_project();
    } catch (const std::exception& e) {
        std::printf("the rescue failed: %s\n", e.what());
        h5::JournaledFile::set_fault({});
    }
    const int expected = before + (whole ? 0 : stored);
    std::printf("the rescue holds %d measurements of the capture specification, %d expected: %s\n", rescued, expected,
                rescued == expected ? "whole" : "NOT WHOLE");
    print_memory("at the end");
    return rescued == expected ? 0 : 1;
}
