// What a failed save costs after many failed before it: a 4 MiB file with 1 MiB written past its end
// and 16 pieces of 4 KiB in place, whose medium then fails while its journal can still be written
// (every write, size change and sync of the file refused, only its syncs, or only each save's second
// sync, the one after its stamp is on disk), saved over and over
// with a few bytes changed in place each time, as the library rewrites its superblock. Prints the
// mean time of a failed save around the 1,000th, 5,000th and 10,000th, and the journal's size then.
// On disk (the system's temporary folder), so that the journal's syncs are real. Run by hand:
//   build/bench/bench_failed_saves [writes|syncs|late] [saves]
// (TMPDIR=/dev/shm for the cost of the journal's own work, without the disk's.)

#include "h5/error.h"
#include "h5/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace h5 = tervalis::h5;
using h5::JournaledFile;

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t file_size = 4 * mib;
constexpr std::size_t piece = 64 * 1024;

}  // namespace

int main(int argc, char** argv)
{
    const bool syncs_only = argc > 1 && std::strcmp(argv[1], "syncs") == 0;
    const bool late = argc > 1 && std::strcmp(argv[1], "late") == 0;
    const int saves = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-failed-saves-XXXXXX"));
    const std::string path = dir.filePath(QStringLiteral("p.tvp")).toStdString();
    const std::string journal = JournaledFile::journal_path(path);
    {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const std::string start(file_size, 'm');
        f.write(start.data(), qint64(start.size()));
        const std::string tail = h5::journal::new_tail(file_size);
        f.write(tail.data(), qint64(tail.size()));
    }
    std::vector<char> bytes(piece);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 1);
    auto file = JournaledFile::open(path);
    for (std::uint64_t at = 0; at < mib; at += piece)
        file->write(file_size + at, piece, bytes.data());
    for (std::uint64_t k = 0; k < 16; ++k)
        file->write(k * (file_size / 16), 4096, bytes.data());

    int syncs = 0;  // of the file in this save
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        if (at != path)
            return 0;
        if (late)
            return io == JournaledFile::Io::SYNC && ++syncs == 2 ? EIO : 0;
        const bool refused = io == JournaledFile::Io::WRITE || io == JournaledFile::Io::RESIZE;
        return io == JournaledFile::Io::SYNC || (!syncs_only && refused) ? EIO : 0;
    });
    std::printf("the file's %s fail; %d saves\n",
                late ? "second syncs of each save" : syncs_only ? "syncs" : "writes, size changes and syncs", saves);
    double window_ms = 0;
    int failed = 0;
    for (int n = 1; n <= saves; ++n) {
        const std::string changed = std::to_string(n);
        file->write(64, changed.size(), changed.data());
        syncs = 0;
        const auto start = std::chrono::steady_clock::now();
        try {
            file->commit();
        } catch (const h5::Error&) {
            ++failed;
        }
        window_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The mean of the 100 saves up to each marked one.
        if (n % 100 == 0) {
            if (n == 100 || n == 1000 || n == 2500 || n == 5000 || n == 10000 || n == saves)
                std::printf("save %6d: %.3f ms a failed save (mean of the last 100), journal %lld bytes\n", n,
                            window_ms / 100, static_cast<long long>(QFileInfo(QString::fromStdString(journal)).size()));
            window_ms = 0;
        }
    }
    std::printf("%d of %d saves failed\n", failed, saves);
    JournaledFile::set_fault({});
    file->discard();
    file->close();
    return 0;
}
