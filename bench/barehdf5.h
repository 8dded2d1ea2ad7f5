#pragma once

// The pieces of the bare HDF5 loops the benchmarks measure the program against.

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace tervalis::bench {

// The measurements of the first capture specification in a project of one database, unit and point.
inline constexpr const char* first_spec_data_path = "/DATABASES/0/UNITS/0/POINTS/0/SPECS/0/DATA";

// A file access list whose files close every object left open with them.
inline hid_t strong_close_access()
{
    const hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
    H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
    return fapl;
}

// The type a variable-length UTF-8 text attribute is read as.
inline hid_t utf8_text_type()
{
    const hid_t text = H5Tcopy(H5T_C_S1);
    H5Tset_size(text, H5T_VARIABLE);
    H5Tset_cset(text, H5T_CSET_UTF8);
    return text;
}

// The names of the links in `group`, in name order.
inline std::vector<std::string> link_names(hid_t group)
{
    std::vector<std::string> names;
    H5Literate(
        group, H5_INDEX_NAME, H5_ITER_INC, nullptr,
        [](hid_t, const char* name, const H5L_info_t*, void* found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return herr_t(0);
        },
        &names);
    return names;
}

// Reads the attribute `name` of `object` as `type` into `into`.
inline void read_attribute(hid_t object, const char* name, hid_t type, void* into)
{
    const hid_t attribute = H5Aopen(object, name, H5P_DEFAULT);
    H5Aread(attribute, type, into);
    H5Aclose(attribute);
}

// The measurement's date and time, read and parsed as the program parses it.
inline QDateTime read_datetime(hid_t measurement, hid_t text_type)
{
    char* stored = nullptr;
    read_attribute(measurement, "datetime", text_type, &stored);
    const QDateTime time = QDateTime::fromString(QString::fromUtf8(stored), Qt::ISODateWithMs);
    H5free_memory(stored);
    return time;
}

// `visit(group)` on the group of each measurement of the first capture specification in `file`,
// in key order: the keys listed first, then each group opened, visited and closed.
template <typename Visit>
void for_each_measurement(hid_t file, Visit visit)
{
    const hid_t measurements = H5Gopen2(file, first_spec_data_path, H5P_DEFAULT);
    for (const std::string& key : link_names(measurements)) {
        const hid_t group = H5Gopen2(measurements, key.c_str(), H5P_DEFAULT);
        visit(group);
        H5Gclose(group);
    }
    H5Gclose(measurements);
}

// A bare loop's benchmark: each iteration times `pass(file)` on the file at `path`, opened with
// `flags` (H5F_ACC_RDONLY or H5F_ACC_RDWR) and closed again untimed, as the program's project is.
template <typename Pass>
void time_bare_loop(benchmark::State& state, const QString& path, unsigned flags, Pass pass)
{
    const QByteArray native = QFile::encodeName(path);
    const hid_t fapl = strong_close_access();
    for (auto _ : state) {
        state.PauseTiming();
        const hid_t file = H5Fopen(native.constData(), flags, fapl);
        state.ResumeTiming();
        pass(file);
        state.PauseTiming();
        H5Fclose(file);
        state.ResumeTiming();
    }
    H5Pclose(fapl);
    state.SetComplexityN(state.range(0));
}

}  // namespace tervalis::bench
