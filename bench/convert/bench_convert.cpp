// Downloading the 2,000 measurements of a collector folder (800-line spectra, four array
// records each): loading the folder against turning every loaded measurement into the
// arguments of the project's create_data.

#include "api/converters/dbpellix/download.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "api/files/pellix/loader/loader.h"
#include "fixtures/pellix/collector.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace tervalis;

constexpr int measurements = 2000;
constexpr int lines = 800;

// The measurements are written on the first call, by whichever benchmark runs first, and both ask
// for the folder before their timed loop. dir is declared ahead of path because the lambda writes
// into it; being static, it keeps the files until the program exits.
QString folder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        testing::collector::write_measurements(dir.path(), measurements, lines);
        return dir.path();
    }();
    return path;
}

// Walks normal_units alone: a measurement held anywhere else would be missing here and fail the
// count check in BM_ConvertMeasurements.
QList<std::shared_ptr<pellix::DataInfoEntry>> data_info(const pellix::PellixHandler& handler)
{
    QList<std::shared_ptr<pellix::DataInfoEntry>> found;
    for (const auto& database : handler.databases)
        for (const auto& unit : database->normal_units)
            for (const auto& point : unit->points)
                for (const auto& spec : point->capture_specs)
                    found.append(spec->data_info);
    return found;
}

void BM_LoadFolder(benchmark::State& state)
{
    const QString path = folder();
    for (auto _ : state) {
        // A new handler in each pass makes it load from nothing; its destruction at the end of the
        // pass is timed too.
        pellix::PellixHandler handler(path);
        handler.load_database();
        benchmark::DoNotOptimize(handler.databases.size());
    }
}
BENCHMARK(BM_LoadFolder)->Unit(benchmark::kMillisecond);

void BM_ConvertMeasurements(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    pellix::PellixHandler handler(folder());
    handler.load_database();
    const auto entries = data_info(handler);
    // After SkipWithError the loop below runs no pass, so a wrong count reports an error instead
    // of a misleading time.
    if (entries.size() != measurements)
        state.SkipWithError("the folder does not hold the measurements");
    for (auto _ : state) {
        std::size_t values = 0;
        for (const auto& entry : entries)
            values += pellix::get_data_arguments(*entry).data->real.size();
        benchmark::DoNotOptimize(values);
    }
    // Gives conversions per second: 10 passes over 2,000 entries count as 20,000 items.
    state.SetItemsProcessed(state.iterations() * entries.size());
}
BENCHMARK(BM_ConvertMeasurements)->Unit(benchmark::kMillisecond);

}  // namespace
