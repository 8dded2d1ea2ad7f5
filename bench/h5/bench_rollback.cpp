// What an open costs that rolls back a large journal, and the save that left it: a file of N MiB
// with its stamp, written over in place from its start in 64 KiB pieces (as the library rewrites
// datasets), then a save killed at the file's first sync, once its journal holds the old contents
// of all of it; then the next open, in a process of its own, rolls that journal back. Prints for
// each N the journal's size, the peak memory (VmHWM) and the time of the writes with the save, and
// of the open. In /dev/shm where it can be written (else the system's temporary folder), so that
// the disk's speed does not hide the journal's own work. Run by hand:
//   build/bench/bench_rollback [MiB ...]   (16 64 256 by default)

#include "h5/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace h5 = tervalis::h5;
using h5::JournaledFile;

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::size_t piece = 64 * 1024;

// The process's peak resident memory in MiB, from /proc/self/status.
double peak_mib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return double(std::strtoull(line.c_str() + 6, nullptr, 10)) / 1024;
    return 0;
}

// From now on the peak counts from what the process holds now.
void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs `body` in a child process and waits for it; false where it did not end well.
template <class Body>
bool in_child(Body body)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        body();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::uint64_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes = {16, 64, 256};
    const QString folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    std::printf("%8s %12s %14s %12s %14s %12s\n", "MiB", "journal MiB", "save peak MiB", "save ms", "open peak MiB",
                "open ms");
    for (const std::uint64_t size : sizes) {
        QTemporaryDir dir(folder + QStringLiteral("/bench-rollback-XXXXXX"));
        const std::string path = dir.filePath(QStringLiteral("p.tvp")).toStdString();
        const std::uint64_t bytes = size * mib;
        {
            QFile f(QString::fromStdString(path));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 1;
            const std::string block(piece, 'm');
            for (std::uint64_t at = 0; at < bytes; at += piece)
                f.write(block.data(), qint64(block.size()));
            const std::string tail = h5::journal::new_tail(bytes);
            f.write(tail.data(), qint64(tail.size()));
        }
        // The save, killed once its journal is whole and it has begun to write in place.
        const bool saved = in_child([&] {
            reset_peak();
            const auto start = std::chrono::steady_clock::now();
            auto file = JournaledFile::open(path);
            std::vector<char> changed(piece);
            for (std::size_t i = 0; i < changed.size(); ++i)
                changed[i] = char(i * 7 + 1);
            for (std::uint64_t at = 0; at < bytes; at += piece)
                file->write(at, piece, changed.data());
            JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
                if (at == path && io == JournaledFile::Io::SYNC) {
                    std::printf("%8llu %12.1f %14.1f %12.1f", static_cast<unsigned long long>(size),
                                double(QFileInfo(QString::fromStdString(JournaledFile::journal_path(path))).size()) / mib,
                                peak_mib(), ms_since(start));
                    std::fflush(stdout);
                    _exit(0);
                }
                return 0;
            });
            file->commit();
            std::printf("the save was not stopped\n");
            std::fflush(stdout);
            _exit(2);
        });
        if (!saved)
            return 2;
        const bool opened = in_child([&] {
            reset_peak();
            const auto start = std::chrono::steady_clock::now();
            auto file = JournaledFile::open(path);
            const double took = ms_since(start);
            const bool rolled_back = file->recovery().kind == h5::Recovery::Kind::ROLLED_BACK;
            std::printf(" %14.1f %12.1f%s\n", peak_mib(), took, rolled_back ? "" : "  (nothing rolled back)");
            file->close();
        });
        if (!opened)
            return 3;
    }
    return 0;
}
