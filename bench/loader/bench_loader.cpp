// Loading a collector folder against reading its files into memory. Run by hand:
// build/bench/bench_pellix_loader

#include <benchmark/benchmark.h>

#include "api/files/pellix/loader/loader.h"
#include "fixtures/pellix/collector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <map>
#include <memory>

using namespace tervalis;

namespace {

constexpr int lines = 3200;

// One folder per size, written once.
const QString& folder_of(int measurements)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[measurements];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        testing::collector::write_measurements(dir->path(), measurements, lines);
    }
    static std::map<int, QString> paths;
    return paths[measurements] = dir->path();
}

void BM_ReadFiles(benchmark::State& state)
{
    const QDir dir(folder_of(int(state.range(0))));
    const QStringList names = dir.entryList(QDir::Files);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& name : names) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot read");
            const QByteArray all = file.readAll();
            bytes += all.size();
            benchmark::DoNotOptimize(all.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_LoadDatabase(benchmark::State& state)
{
    const QString& folder = folder_of(int(state.range(0)));
    qsizetype arrays = 0;
    for (auto _ : state) {
        auto handler = std::make_unique<pellix::PellixHandler>(folder);
        handler->load_database();
        arrays = handler->array_data.entries().size();
        benchmark::DoNotOptimize(handler->databases.data());
        // Letting go of the trees is no part of loading.
        state.PauseTiming();
        handler.reset();
        state.ResumeTiming();
    }
    state.counters["arrays"] = double(arrays);
}

// Freed memory is kept for reuse instead of going back to the system, so that neither side pays
// for faulting in fresh pages. Otherwise a file buffer above malloc's mapping threshold (the
// arrays at 8,000) is mapped and faulted anew on every read while smaller ones are reused.
[[maybe_unused]] const bool warm = [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

BENCHMARK(BM_ReadFiles)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDatabase)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
