/*
 * Measures parsing and building fixed-size binary records against a plain copy of the same kind of
 * bytes. file_of() lays records of one type end to end in memory and parse_file() cuts them apart
 * by record_size(), so build() has to give exactly that many bytes. Copying and parsing report
 * bytes per second and can be compared directly.
 */
#include <benchmark/benchmark.h>

#include "api/files/pellix/structs/structs.h"

#include <QByteArray>

#include <vector>

using namespace tervalis::pellix;

namespace {

// A file's worth of records built from one filled record, each with its own id.
template <class R>
QByteArray file_of(const R& record, int count)
{
    QByteArray file;
    file.reserve(qsizetype(record_size<R>()) * count);
    R r = record;
    for (int i = 0; i < count; ++i) {
        // The id has 16 bits and would repeat from 65536 records on; the 26000 and 5000 used here
        // stay below that.
        r.header.id = std::uint16_t(i);
        file += build(r);
    }
    return file;
}

array_data_struct sample_array()
{
    array_data_struct r;
    r.header.recorded = true;
    r.header.timestamp = DateTime{QDate(2023, 5, 17), QTime(10, 20, 30)};
    // The value is narrowed to 16 bits: i = 885 gives 32745, while i = 886 would wrap from 32782
    // to -32754.
    for (std::size_t i = 0; i < r.data.size(); ++i)
        r.data[i] = std::int16_t(i * 37);
    return r;
}

capture_spec_struct sample_spec()
{
    capture_spec_struct r;
    r.header.timestamp = DateTime{QDate(2023, 5, 17), QTime(10, 20, 30)};
    r.ident = QStringLiteral("НТЗ-1");
    r.descript = QStringLiteral("Подшипник со стороны привода");
    r.units = QStringLiteral("мм/с");
    return r;
}

// The floor: copying the file's bytes once.
void BM_CopyBytes(benchmark::State& state)
{
    const QByteArray file = file_of(sample_array(), 26000);
    for (auto _ : state) {
        // Given a pointer and a size, QByteArray copies the bytes; copying the object itself would
        // only share them and measure nothing.
        QByteArray copy(file.constData(), file.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_CopyBytes);

template <class R, bool keep>
void parse_file(benchmark::State& state, const QByteArray& file)
{
    const std::size_t size = record_size<R>();
    for (auto _ : state) {
        // Allocated anew in each iteration, so the memory for the records is part of the time.
        std::vector<Parsed<R>> records(std::size_t(file.size()) / size);
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The view runs from record i to the end of the file: with records of 100 bytes,
            // record 2 starts at byte 200. Hence the cut to one record before its bytes are kept.
            const QByteArrayView bytes = QByteArrayView(file).sliced(qsizetype(i * size));
            parse_into(bytes, records[i].record);
            if constexpr (keep)
                records[i].original = bytes.first(qsizetype(size)).toByteArray();
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_ParseArrays(benchmark::State& state)
{
    parse_file<array_data_struct, false>(state, file_of(sample_array(), 26000));
}
BENCHMARK(BM_ParseArrays);

void BM_ParseArraysKeepingBytes(benchmark::State& state)
{
    // Compared with BM_ParseArrays, this adds one byte array per record, 26000 in each pass.
    parse_file<array_data_struct, true>(state, file_of(sample_array(), 26000));
}
BENCHMARK(BM_ParseArraysKeepingBytes);

void BM_ParseCaptureSpecsKeepingBytes(benchmark::State& state)
{
    parse_file<capture_spec_struct, true>(state, file_of(sample_spec(), 5000));
}
BENCHMARK(BM_ParseCaptureSpecsKeepingBytes);

void BM_BuildCaptureSpecs(benchmark::State& state)
{
    const capture_spec_struct spec = sample_spec();
    for (auto _ : state)
        benchmark::DoNotOptimize(build(spec));
}
BENCHMARK(BM_BuildCaptureSpecs);

}  // namespace
