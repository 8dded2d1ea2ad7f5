// Measurements through the store against bare HDF5 calls that do the same work:
// - storing 2,000 spectra of 3,200 lines into one capture specification as a download stores
//   them (the capture specification's rating rules read once), then one save;
// - reading a spectrum of 409,601 lines through get_data (scaled, with its axis).
// The counter "bytes" is what the code under test allocates per iteration.

#include "api/database/pellixdescription/pellixdescription.h"
#include "fixtures/projects.h"
#include "h5/journal.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// The running total of bytes requested through operator new. Deletes never lower it, so it tells
// how much was allocated in a stretch, not how much is live. It is atomic because any thread may
// allocate. Direct malloc calls bypass it, and that includes the memory HDF5 takes as a C library.
std::atomic<std::size_t> allocated{0};
}  // namespace

void* operator new(std::size_t size)
{
    allocated += size;
    // A request for 0 bytes becomes 1, because malloc(0) may return null, which would end here as
    // bad_alloc although memory is left.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
// The compiler may call the sized form instead of the plain one, so both are replaced and both
// release with free what operator new took from malloc.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using namespace tervalis;

constexpr int measurement_count = 2000;
constexpr std::size_t spectrum_lines = 3200;
constexpr std::size_t long_spectrum_lines = 409601;

// The groups are numbered from 0, so this is the only specification of the {1, 1, 1, 1} tree that
// new_project makes. Both bare benchmarks open it by this path.
const char* const spec_data_path = "/DATABASES/0/UNITS/0/POINTS/0/SPECS/0/DATA";

std::vector<double> spectrum(std::size_t lines)
{
    std::vector<double> values(lines);
    for (std::size_t i = 0; i < lines; ++i)
        values[i] = double((i * 7919) % 1000) * 0.001;
    return values;
}

// One second per index keeps the times distinct and on one day: index 3999, the highest used, is
// 09:06:39.
QDateTime taken(int index)
{
    return QDateTime(QDate(2024, 5, 1), QTime(8, 0)).addSecs(index);
}

DataOptions spectrum_options(int index)
{
    DataOptions options;
    options.id = index;
    options.datetime = taken(index);
    options.name = QStringLiteral("m");
    options.capt_type = 5;
    options.capt_units_type = 1;
    // BM_BareCreateData writes the same three numbers, and BM_BareGetData ends its axis at the
    // same 2000.
    options.capt_parameters = {10.0f, 2000.0f, 0.0f};
    options.rpm = 1480.0f;
    return options;
}

// A new project of one database, unit, point and capture specification in `dir`, closed.
QString new_project(const QTemporaryDir& dir, const QString& name)
{
    const QString path = QDir(dir.path()).filePath(name);
    // The callers reuse one name in every iteration, so the file of the previous iteration has to
    // go first. On the first call there is none, and the failed removal is ignored.
    QFile::remove(path);
    auto project = hdf5::Project::create_project(path);
    testing::add_tree(*project, {1, 1, 1, 1});
    project->close();
    return path;
}

// The least of repeated runs, the figure to take on a shared machine
// (--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true).
void least_of_repetitions(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond);
    // The library computes statistics over repetitions only, so a run without
    // --benchmark_repetitions shows no "min" row.
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Argument 1: into a capture specification that already holds a saved download of as many.
void BM_StoreCreateData(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    QTemporaryDir dir;
    const std::optional<DataArray> data = DataArray{spectrum(spectrum_lines), {}};
    const ScalarValues values = {1.5, 2.5, 0.5, 3.0, 0.25, 40.0};
    // Argument 0 gives 0 measurements and argument 1 gives 2,000 of them, stored before the clock
    // starts.
    const int before = int(state.range(0)) * measurement_count;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = hdf5::Project::load_project(new_project(dir, QStringLiteral("store.tvp")));
        const auto spec = testing::first_spec(*project);
        // These take the ids 2000 to 3999 and the later times that go with them, so they do not
        // collide with the timed ones, 0 to 1999. The save that follows keeps them out of the
        // timed save.
        for (int i = 0; i < before; ++i)
            project->create_data(spec, values, data, spectrum_options(measurement_count + i));
        project->save();
        // Reset as the last step before the clock resumes, so that creating, loading and filling
        // the project is not counted.
        allocated = 0;
        state.ResumeTiming();
        {
            // As a download stores a capture specification's measurements.
            const std::unique_ptr<RatingRulesHold> rules = project->hold_rating_rules(spec);
            for (int i = 0; i < measurement_count; ++i)
                benchmark::DoNotOptimize(project->create_data(spec, values, data, spectrum_options(i)));
        }
        // The hold on the rating rules has ended with the block above, so the save runs without
        // it, while taking and releasing the hold are both timed.
        project->save();
        state.PauseTiming();
        // Read before close() so that closing is not counted. Each iteration overwrites the
        // figure, and the counter shows that of the last one.
        bytes = allocated;
        project->close();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    // What a save held back for the journal at most: all of it, and its largest single range.
    state.counters["held"] = double(h5::JournaledFile::figures().largest_commit);
    state.counters["held_range"] = double(h5::JournaledFile::figures().largest_range);
}
BENCHMARK(BM_StoreCreateData)->Arg(0)->Arg(1)->Apply(least_of_repetitions);

// The stored types of the layout.
struct BareTypes {
    BareTypes()
    {
        const signed char no = 0, yes = 1;
        // An enumeration over one signed byte, so a value handed to H5Awrite with this type must
        // be a signed char, as flag() makes it.
        boolean = H5Tenum_create(H5T_NATIVE_SCHAR);
        H5Tenum_insert(boolean, "FALSE", &no);
        H5Tenum_insert(boolean, "TRUE", &yes);
        text = H5Tcopy(H5T_C_S1);
        // With a variable length, the value in memory is a pointer to the characters, not the
        // characters themselves.
        H5Tset_size(text, H5T_VARIABLE);
        H5Tset_cset(text, H5T_CSET_UTF8);
        scalar = H5Screate(H5S_SCALAR);
    }
    // The object owns its three ids, so it has to outlive every attribute call made with them.
    ~BareTypes()
    {
        H5Tclose(boolean);
        H5Tclose(text);
        H5Sclose(scalar);
    }

    void attribute(hid_t object, const char* name, hid_t type, hid_t memory_type, const void* value,
                   hsize_t count = 0) const
    {
        // A count of 0 means a single value, and any other count a one-dimensional array, such as
        // 6 for "scalar_data". The shared scalar space is copied so that the H5Sclose below can
        // close either kind without ending the one the next calls need.
        const hid_t space = count ? H5Screate_simple(1, &count, nullptr) : H5Scopy(scalar);
        const hid_t attribute = H5Acreate2(object, name, type, space, H5P_DEFAULT, H5P_DEFAULT);
        H5Awrite(attribute, memory_type, value);
        H5Aclose(attribute);
        H5Sclose(space);
    }
    void text_attribute(hid_t object, const char* name, const char* value) const
    {
        // Passes the address of the pointer, since HDF5 reads a variable-length string through a
        // char*.
        attribute(object, name, text, text, &value);
    }
    void flag(hid_t object, const char* name, bool value) const
    {
        // The copy gives HDF5 exactly the one signed byte the enumeration is based on, whatever
        // the size of bool.
        const signed char stored = value ? 1 : 0;
        attribute(object, name, boolean, boolean, &stored);
    }
    void byte(hid_t object, const char* name, unsigned char value) const
    {
        attribute(object, name, H5T_STD_U8LE, H5T_NATIVE_UCHAR, &value);
    }

    hid_t boolean;
    hid_t text;
    hid_t scalar;
};

void BM_BareCreateData(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::vector<double> data = spectrum(spectrum_lines);
    const float values[6] = {1.5f, 2.5f, 0.5f, 3.0f, 0.25f, 40.0f};
    const float parameters[3] = {10.0f, 2000.0f, 0.0f};
    const float rpm = 1480.0f;
    const BareTypes types;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The store lays out the empty tree, so both benchmarks start from the same groups. The
        // name is encoded because the HDF5 call takes a plain char path.
        const QByteArray path = QFile::encodeName(new_project(dir, QStringLiteral("bare.tvp")));
        const hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
        // With the strong degree, H5Fclose also closes objects of the file that are still open, so
        // the file is really closed before the next iteration replaces it.
        H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
        const hid_t file = H5Fopen(path.constData(), H5F_ACC_RDWR, fapl);
        H5Pclose(fapl);
        const hid_t measurements = H5Gopen2(file, spec_data_path, H5P_DEFAULT);
        allocated = 0;
        state.ResumeTiming();
        const hsize_t lines = data.size();
        for (int i = 0; i < measurement_count; ++i) {
            char key[32];
            const QDateTime when = taken(i);
            // Builds the key from the date, the time and the index: 0 gives "240501_080000_0" and
            // 61 gives "240501_080101_61". BM_BareGetData spells out the first of these.
            std::snprintf(key, sizeof key, "%02d%02d%02d_%02d%02d%02d_%d", when.date().year() % 100,
                          when.date().month(), when.date().day(), when.time().hour(), when.time().minute(),
                          when.time().second(), i);
            char datetime[32];
            std::snprintf(datetime, sizeof datetime, "%04d-%02d-%02dT%02d:%02d:%02d", when.date().year(),
                          when.date().month(), when.date().day(), when.time().hour(), when.time().minute(),
                          when.time().second());
            const hid_t group = H5Gcreate2(measurements, key, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
            const hid_t space = H5Screate_simple(1, &lines, nullptr);
            const hid_t dataset =
                H5Dcreate2(group, "DATASET", H5T_IEEE_F64LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
            H5Dwrite(dataset, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, data.data());
            H5Dclose(dataset);
            H5Sclose(space);
            // Creates the empty group and closes the id it returns at once, as nothing is put into
            // it.
            H5Gclose(H5Gcreate2(group, "MARKERS", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
            types.text_attribute(group, "name", "m");
            types.text_attribute(group, "description", "");
            types.text_attribute(group, "datetime", datetime);
            types.attribute(group, "scalar_data", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, values, 6);
            for (const char* code : {"capt_temp_surface_type", "capt_type", "capt_units_type", "capt_range_type",
                                     "capt_resolution_type"})
                types.byte(group, code, 1);
            types.attribute(group, "capt_parameters", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, parameters, 3);
            types.flag(group, "complex_array", false);
            types.attribute(group, "rpm", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, &rpm);
            types.flag(group, "reliability_status", true);
            types.flag(group, "parameters_validity_status", true);
            types.byte(group, "alert_status", 0);
            // H5Acreate2 fails on a name that exists, so the attribute is deleted first. From the
            // second measurement on it is there each time, so the loop pays for a delete and a
            // create per measurement.
            if (H5Aexists(measurements, "separate") > 0)
                H5Adelete(measurements, "separate");
            types.flag(measurements, "separate", false);
            H5Gclose(group);
        }
        // The counterpart of the store's save, and therefore inside the timing. The closing calls
        // come after the clock has stopped.
        H5Fflush(file, H5F_SCOPE_LOCAL);
        state.PauseTiming();
        bytes = allocated;
        H5Gclose(measurements);
        H5Fclose(file);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_BareCreateData)->Apply(least_of_repetitions);

// A project holding one velocity spectrum of 409,601 lines, shown as RMS (scaled by 1/sqrt 2).
const QString& long_spectrum_project()
{
    // Static, so the directory and its file last until the program ends and both reading
    // benchmarks share them. It is declared before the path because the lambda writes into it.
    static QTemporaryDir dir;
    static const QString path = [] {
        // Either reading benchmark can be the first to call, and BM_BareGetData sets up no
        // description of its own.
        ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
        const QString file = new_project(dir, QStringLiteral("long.tvp"));
        auto project = hdf5::Project::load_project(file);
        // Index 0 gives the measurement the key "240501_080000_0", which BM_BareGetData opens by
        // name.
        project->create_data(testing::first_spec(*project), {}, DataArray{spectrum(long_spectrum_lines), {}},
                             spectrum_options(0));
        project->close();
        return file;
    }();
    return path;
}

void BM_StoreGetData(benchmark::State& state)
{
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    auto project = hdf5::Project::load_project(long_spectrum_project());
    const auto spec = testing::first_spec(*project);
    // The file holds one measurement, so the first key is the long spectrum.
    const QString key = project->get_data_index_list(spec).first();
    std::size_t bytes = 0;
    for (auto _ : state) {
        allocated = 0;
        const std::optional<DisplayData> shown = project->get_data(spec, key);
        // Taken while the result is still alive, though its release would not lower the total
        // anyway. The project stays open between iterations, so loading it is not part of the
        // figure.
        bytes = allocated;
        benchmark::DoNotOptimize(shown->y.data());
        benchmark::DoNotOptimize(shown->x.data());
    }
    state.counters["bytes"] = double(bytes);
    project->close();
}
BENCHMARK(BM_StoreGetData)->Unit(benchmark::kMicrosecond);

void BM_BareGetData(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(long_spectrum_project());
    const hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
    H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
    const hid_t file = H5Fopen(path.constData(), H5F_ACC_RDWR, fapl);
    H5Pclose(fapl);
    const hid_t measurements = H5Gopen2(file, spec_data_path, H5P_DEFAULT);
    char key[32];
    std::snprintf(key, sizeof key, "240501_080000_0/DATASET");
    std::size_t bytes = 0;
    for (auto _ : state) {
        allocated = 0;
        // The dataset is opened and closed in every iteration, while the file and the group above
        // it stay open.
        const hid_t dataset = H5Dopen2(measurements, key, H5P_DEFAULT);
        const hid_t space = H5Dget_space(dataset);
        // The length comes from the file, so y has room for all 409,601 values that H5Dread writes
        // with H5S_ALL.
        std::vector<double> y(std::size_t(H5Sget_simple_extent_npoints(space)));
        H5Dread(dataset, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, y.data());
        H5Sclose(space);
        H5Dclose(dataset);
        // Builds an axis as long as the data. The values in y stay as stored, so the scaling
        // get_data does is part of the difference between the two benchmarks.
        const std::vector<double> x = linspace(0.0, 2000.0, y.size());
        bytes = allocated;
        benchmark::DoNotOptimize(y.data());
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["bytes"] = double(bytes);
    H5Gclose(measurements);
    H5Fclose(file);
}
BENCHMARK(BM_BareGetData)->Unit(benchmark::kMicrosecond);

}  // namespace
