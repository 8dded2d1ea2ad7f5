// What a save costs the journal: a 4 MiB file, an interval that writes N MiB past its end in
// 64 KiB pieces (as the library appends datasets) and 16 pieces of 4 KiB in place, then the
// commit; and the same save whose first commit fails at the file's first sync and is tried again.
// Counted through the journal's seam: the syncs and the bytes written to the file and its journal
// (by the save, or by the retry alone), and the time of the writes and of the commits. On disk
// (the system's temporary folder), so that the syncs are real. Run by hand:
// build/bench/bench_journal --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "h5/journal.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace h5 = tervalis::h5;
using h5::JournaledFile;

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t file_size = 4 * mib;
constexpr std::size_t piece = 64 * 1024;

struct Tally {
    std::uint64_t syncs = 0;
    std::uint64_t bytes = 0;
};

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void save(benchmark::State& state, bool retried)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-journal-XXXXXX"));
    const std::string path = dir.filePath(QStringLiteral("p.tvp")).toStdString();
    const std::uint64_t past_end = std::uint64_t(state.range(0)) * mib;
    std::vector<char> bytes(piece);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 1);
    Tally tally;
    int fail_at = 0;  // fails the file's nth sync from now, 0 for none
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        if (io != JournaledFile::Io::SYNC)
            return 0;
        ++tally.syncs;
        return at == path && fail_at > 0 && --fail_at == 0 ? EIO : 0;
    });
    JournaledFile::set_observer([&](const std::string&, JournaledFile::Io io, std::uint64_t, std::string_view written) {
        if (io == JournaledFile::Io::WRITE)
            tally.bytes += written.size();
    });
    double write_ms = 0;
    double commit_ms = 0;
    double retry_ms = 0;
    Tally save_tally;
    Tally retry_tally;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile f(QString::fromStdString(path));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            const std::string start(file_size, 'm');
            f.write(start.data(), qint64(start.size()));
            const std::string tail = h5::journal::new_tail(file_size);
            f.write(tail.data(), qint64(tail.size()));
        }
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        auto file = JournaledFile::open(path);
        state.ResumeTiming();

        tally = {};
        auto start = std::chrono::steady_clock::now();
        for (std::uint64_t at = 0; at < past_end; at += piece)
            file->write(file_size + at, piece, bytes.data());
        for (std::uint64_t k = 0; k < 16; ++k)
            file->write(k * (file_size / 16), 4096, bytes.data());
        write_ms += ms_since(start);
        start = std::chrono::steady_clock::now();
        if (retried) {
            fail_at = 1;
            try {
                file->commit();
            } catch (const std::exception&) {
            }
            fail_at = 0;
            const Tally first = tally;
            commit_ms += ms_since(start);
            start = std::chrono::steady_clock::now();
            file->commit();
            retry_ms += ms_since(start);
            retry_tally.syncs += tally.syncs - first.syncs;
            retry_tally.bytes += tally.bytes - first.bytes;
        } else {
            file->commit();
            commit_ms += ms_since(start);
        }
        save_tally.syncs += tally.syncs;
        save_tally.bytes += tally.bytes;

        state.PauseTiming();
        file->close();
        state.ResumeTiming();
    }
    JournaledFile::set_fault({});
    JournaledFile::set_observer({});
    const auto per = [&](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["syncs"] = per(double(save_tally.syncs));
    state.counters["MiB"] = per(double(save_tally.bytes) / mib);
    state.counters["write_ms"] = per(write_ms);
    state.counters["commit_ms"] = per(commit_ms);
    if (retried) {
        state.counters["retry_syncs"] = per(double(retry_tally.syncs));
        state.counters["retry_MiB"] = per(double(retry_tally.bytes) / mib);
        state.counters["retry_ms"] = per(retry_ms);
    }
}

void BM_Save(benchmark::State& state)
{
    save(state, false);
}
BENCHMARK(BM_Save)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RetriedSave(benchmark::State& state)
{
    save(state, true);
}
BENCHMARK(BM_RetriedSave)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
