// The HDF5 layer against bare C calls on a project-sized file: 10 units of 100 points of 10
// capture specifications (10,000 groups of about 20 attributes), and one route per unit whose
// 100 connections reference capture specifications. Run by hand: build/bench/bench_h5.

#include "h5/file.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace h5 = tervalis::h5;
using h5::Type;

// The writer and the readers share these counts. Members are named 0 to count - 1, which lets
// spec_path() build a path without listing the groups.
constexpr int unit_count = 10;
constexpr int point_count = 100;
constexpr int spec_count = 10;
constexpr int connection_count = 100;

// Gives each capture specification 21 attributes of mixed kinds (text, flags, integers, floats,
// short arrays), so the attribute benchmarks go through every branch of their reading code. The
// group is taken by value: the caller gives it up and must take anything it needs from it, such as
// its reference, beforehand.
void write_spec(h5::Group spec, int id)
{
    spec.create_attribute("pellix_id", Type::UINT16, id);
    spec.create_attribute("name", Type::TEXT, QStringLiteral("Спектр %1").arg(id));
    spec.create_attribute("description", Type::TEXT, QStringLiteral("описание"));
    spec.create_attribute("locked", Type::BOOL, false);
    spec.create_attribute("last_change_datetime", Type::TEXT, "2025-03-07T14:05:09.123456");
    for (const char* name : {"capt_type", "capt_units_type", "capt_range_type", "capt_resolution_type",
                             "capt_temp_surface_type", "average_type", "alert_type", "alert_status"})
        spec.create_attribute(name, Type::UINT8, 1);
    // This and the two alert_levels attributes hold 3, 4 and 4 elements, so a reader has to size
    // its buffer from the attribute's extent.
    spec.create_attribute("capt_parameters", Type::FLOAT32, std::vector<double>{100.0, 10000.0, 0.0});
    spec.create_attribute("average_count", Type::UINT16, 0);
    spec.create_attribute("min_valid_value", Type::FLOAT32, 0.0);
    spec.create_attribute("min_valid_enabled", Type::BOOL, false);
    spec.create_attribute("max_valid_value", Type::FLOAT32, 0.0);
    spec.create_attribute("max_valid_enabled", Type::BOOL, false);
    spec.create_attribute("alert_levels", Type::FLOAT32, std::vector<double>(4, 0.0));
    spec.create_attribute("alert_levels_enabled", Type::BOOL, std::vector<bool>(4, false));
    spec.create_group("DATA");
}

// For example, spec_path(2, 37, 5) gives /DATABASES/0/UNITS/2/POINTS/37/SPECS/5.
std::string spec_path(int unit, int point, int spec)
{
    return "/DATABASES/0/UNITS/" + std::to_string(unit) + "/POINTS/" + std::to_string(point) + "/SPECS/" +
           std::to_string(spec);
}

// The project-sized file, written once per run.
const QString& project_file()
{
    // Static, so the folder and the file in it last until the program ends. It stands before
    // `path` because the lambda that fills `path` needs it.
    static QTemporaryDir dir;
    // The lambda runs on the first call only. Each benchmark calls project_file() before its loop,
    // which keeps the writing out of the measured time.
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("bench.tvp"));
        h5::File file = h5::File::create(p);
        h5::Group units = file.root().create_group("DATABASES").create_group("0").create_group("UNITS");
        for (int u = 0; u < unit_count; ++u) {
            h5::Group unit = units.create_group(std::to_string(u));
            h5::Group points = unit.create_group("POINTS");
            // Starts empty for each unit, so connections refer only to the 1,000 specifications of
            // their own unit.
            std::vector<h5::Reference> spec_refs;
            for (int p = 0; p < point_count; ++p) {
                h5::Group specs = points.create_group(std::to_string(p)).create_group("SPECS");
                for (int s = 0; s < spec_count; ++s) {
                    h5::Group spec = specs.create_group(std::to_string(s));
                    // Must come before write_spec(), which is handed the group by move.
                    spec_refs.push_back(spec.reference());
                    write_spec(std::move(spec), s);
                }
            }
            h5::Group connections =
                unit.create_group("ROUTES").create_group("0").create_group("CONNECTIONS");
            // The step of 97 spreads the references over the unit: connection 10 takes
            // specification 970, and connection 11 takes 1067 % 1000 = 67. As 97 and 1,000 share
            // no factor, the 100 connections get 100 different specifications.
            for (int c = 0; c < connection_count; ++c)
                connections.create_empty_dataset(std::to_string(c))
                    .write_attribute("spec_id", spec_refs[static_cast<std::size_t>(c * 97) % spec_refs.size()]);
        }
        file.close();
        return p;
    }();
    return path;
}

// Bare C: list, open and identify every group of the tree, keep them open, resolve every
// route connection's reference by identity.
namespace bare {
// Identifies an object however it was opened. An address is unique only within its file, so the
// file number goes with it.
struct Key {
    unsigned long file;
    haddr_t address;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const { return std::hash<haddr_t>()(k.address * 31u + k.file); }
};

// Strong close degree makes H5Fclose() also close every object still open in the file; walk()
// relies on this to release the ids it collects. The access list can be closed at once, as the
// open file does not depend on it.
hid_t open_file()
{
    hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
    H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
    hid_t file = H5Fopen(QFile::encodeName(project_file()).constData(), H5F_ACC_RDWR, fapl);
    H5Pclose(fapl);
    return file;
}

// Lists the links in increasing name order, which is by character and not by number: 0, 1, 10, 11
// and so on, then 2.
std::vector<std::string> names(hid_t group)
{
    std::vector<std::string> out;
    H5Literate(
        group, H5_INDEX_NAME, H5_ITER_INC, nullptr,
        [](hid_t, const char* name, const H5L_info_t*, void* data) -> herr_t {
            // The name belongs to the library and is valid only during the callback, so it is
            // copied. Returning 0 continues the iteration.
            static_cast<std::vector<std::string>*>(data)->emplace_back(name);
            return 0;
        },
        &out);
    return out;
}

// H5O_INFO_BASIC asks for just the basic fields, which include the file number and address, and
// spares the library from gathering the rest.
Key key(hid_t object)
{
    H5O_info_t info;
    H5Oget_info2(object, &info, H5O_INFO_BASIC);
    return Key{info.fileno, info.addr};
}

// Returns how many references lead to a specification of their own unit: 10 units of 100
// connections, so 1,000 for this file. The ids added to `open` are no longer valid on return,
// because the file is closed here; the caller must not use or close them.
std::size_t walk(std::vector<hid_t>& open)
{
    hid_t file = open_file();
    std::size_t found = 0;
    hid_t units = H5Gopen2(file, "/DATABASES/0/UNITS", H5P_DEFAULT);
    for (const std::string& u : names(units)) {
        hid_t unit = H5Gopen2(units, u.c_str(), H5P_DEFAULT);
        open.push_back(unit);
        std::unordered_map<Key, hid_t, KeyHash> spec_refs;
        hid_t points = H5Gopen2(unit, "POINTS", H5P_DEFAULT);
        for (const std::string& p : names(points)) {
            hid_t point = H5Gopen2(points, p.c_str(), H5P_DEFAULT);
            open.push_back(point);
            // The result is dropped on purpose: BM_TreeWalkLayer also takes each point's identity,
            // so both walks pay for it.
            key(point);
            hid_t specs = H5Gopen2(point, "SPECS", H5P_DEFAULT);
            for (const std::string& s : names(specs)) {
                hid_t spec = H5Gopen2(specs, s.c_str(), H5P_DEFAULT);
                open.push_back(spec);
                spec_refs.emplace(key(spec), spec);
            }
            // Groups that only lead to others are closed as soon as they are listed; units,
            // points, specifications and connections stay open.
            H5Gclose(specs);
        }
        H5Gclose(points);
        hid_t connections = H5Gopen2(unit, "ROUTES/0/CONNECTIONS", H5P_DEFAULT);
        for (const std::string& c : names(connections)) {
            hid_t connection = H5Dopen2(connections, c.c_str(), H5P_DEFAULT);
            open.push_back(connection);
            hid_t attribute = H5Aopen(connection, "spec_id", H5P_DEFAULT);
            hobj_ref_t ref;
            H5Aread(attribute, H5T_STD_REF_OBJ, &ref);
            H5Aclose(attribute);
            // Dereferencing opens a new id for an object that is already open, so ids cannot be
            // compared; the lookup goes by key instead.
            hid_t target = H5Rdereference2(connection, H5P_DEFAULT, H5R_OBJECT, &ref);
            found += spec_refs.count(key(target));
            H5Oclose(target);
        }
        H5Gclose(connections);
    }
    H5Gclose(units);
    // Closes the thousands of objects in `open` too, so their closing is part of the measured
    // time.
    H5Fclose(file);
    return found;
}
}  // namespace bare

void BM_TreeWalkBareC(benchmark::State& state)
{
    project_file();
    for (auto _ : state) {
        std::vector<hid_t> open;
        benchmark::DoNotOptimize(bare::walk(open));
    }
}
BENCHMARK(BM_TreeWalkBareC)->Unit(benchmark::kMillisecond);

// The same walk as bare::walk() through the layer's classes: units, points, specifications and
// connections stay open, and each reference is looked up by identity among its unit's
// specifications.
void BM_TreeWalkLayer(benchmark::State& state)
{
    project_file();
    for (auto _ : state) {
        h5::File file = h5::File::open(project_file());
        std::vector<h5::Object> open;
        std::size_t found = 0;
        const h5::Group units = file.root().open_group("DATABASES/0/UNITS");
        units.for_each_member([&](const char* u) {
            h5::Group unit = units.open_group(u);
            std::unordered_map<h5::Identity, std::size_t, h5::IdentityHash> spec_refs;
            const h5::Group points = unit.open_group("POINTS");
            points.for_each_member([&](const char* p) {
                h5::Group point = points.open_group(p);
                benchmark::DoNotOptimize(point.identity());
                const h5::Group specs = point.open_group("SPECS");
                specs.for_each_member([&](const char* s) {
                    h5::Group spec = specs.open_group(s);
                    // Stores the index the specification is about to get in `open`. This has to
                    // precede the push_back, which changes the size and moves the group away.
                    spec_refs.emplace(spec.identity(), open.size());
                    open.push_back(std::move(spec));
                });
                open.push_back(std::move(point));
            });
            const h5::Group connections = unit.open_group("ROUTES/0/CONNECTIONS");
            connections.for_each_member([&](const char* c) {
                h5::Dataset connection = connections.open_dataset(c);
                const h5::Reference ref = connection.read_attribute("spec_id").to_reference();
                found += spec_refs.count(connection.dereference(ref).identity());
                open.push_back(std::move(connection));
            });
            open.push_back(std::move(unit));
        });
        benchmark::DoNotOptimize(found);
        // Called while `open` still holds its objects, as in the bare walk.
        file.close();
    }
}
BENCHMARK(BM_TreeWalkLayer)->Unit(benchmark::kMillisecond);

// Reading every attribute of every capture specification.
void BM_SpecAttributesBareC(benchmark::State& state)
{
    project_file();
    // What the attribute callback needs. It captures nothing, so that it can be passed as a C
    // function, and gets this through its data pointer.
    struct Reading {
        hid_t text;
        double sum;
    };
    for (auto _ : state) {
        hid_t file = bare::open_file();
        Reading reading{H5Tcopy(H5T_C_S1), 0.0};
        // With a variable-length memory type, H5Aread() hands back pointers to strings it
        // allocates, which is why the callback reads text into a vector of char*.
        H5Tset_size(reading.text, H5T_VARIABLE);
        H5Tset_cset(reading.text, H5T_CSET_UTF8);
        for (int u = 0; u < unit_count; ++u)
            for (int p = 0; p < point_count; ++p)
                for (int s = 0; s < spec_count; ++s) {
                    hid_t spec = H5Gopen2(file, spec_path(u, p, s).c_str(), H5P_DEFAULT);
                    H5Aiterate2(
                        spec, H5_INDEX_NAME, H5_ITER_INC, nullptr,
                        [](hid_t location, const char* name, const H5A_info_t*, void* data) -> herr_t {
                            auto* r = static_cast<Reading*>(data);
                            hid_t attribute = H5Aopen(location, name, H5P_DEFAULT);
                            hid_t type = H5Aget_type(attribute);
                            hid_t space = H5Aget_space(attribute);
                            // The number of elements: 1 for a scalar, 3 for capt_parameters, 4 for
                            // alert_levels.
                            const hssize_t n = H5Sget_simple_extent_npoints(space);
                            if (H5Tget_class(type) == H5T_STRING) {
                                std::vector<char*> texts(static_cast<std::size_t>(n));
                                H5Aread(attribute, r->text, texts.data());
                                r->sum += QString::fromUtf8(texts[0]).size();
                                // Frees the strings the library allocated for the read. It needs
                                // the dataspace, so it comes before H5Sclose(), and after the text
                                // has been used.
                                H5Dvlen_reclaim(r->text, space, H5P_DEFAULT, texts.data());
                            } else if (H5Tget_class(type) == H5T_ENUM) {
                                // Read in the attribute's own type, so nothing is converted. The
                                // buffer fits only enums stored in one byte.
                                std::vector<signed char> values(static_cast<std::size_t>(n));
                                H5Aread(attribute, type, values.data());
                                r->sum += values[0];
                            } else {
                                // The library converts every other number to double, so one buffer
                                // type serves integers and floats.
                                std::vector<double> values(static_cast<std::size_t>(n));
                                H5Aread(attribute, H5T_NATIVE_DOUBLE, values.data());
                                r->sum += values[0];
                            }
                            H5Sclose(space);
                            H5Tclose(type);
                            H5Aclose(attribute);
                            return 0;
                        },
                        &reading);
                    H5Gclose(spec);
                }
        // A copied type belongs to no file, so closing the file would not release it.
        H5Tclose(reading.text);
        H5Fclose(file);
        benchmark::DoNotOptimize(reading.sum);
    }
}
BENCHMARK(BM_SpecAttributesBareC)->Unit(benchmark::kMillisecond);

// Opens the same 10,000 groups by full path as the bare version, but has the layer return all the
// attributes of a group in one call. Adding up their number keeps the reads from being optimised
// away.
void BM_SpecAttributesLayer(benchmark::State& state)
{
    project_file();
    for (auto _ : state) {
        h5::File file = h5::File::open(project_file());
        const h5::Group root = file.root();
        std::size_t count = 0;
        for (int u = 0; u < unit_count; ++u)
            for (int p = 0; p < point_count; ++p)
                for (int s = 0; s < spec_count; ++s)
                    count += root.open_group(spec_path(u, p, s)).read_attributes().size();
        benchmark::DoNotOptimize(count);
        file.close();
    }
}
BENCHMARK(BM_SpecAttributesLayer)->Unit(benchmark::kMillisecond);

// One attribute read by name, as the store's getters do.
void BM_SpecAttributeByNameLayer(benchmark::State& state)
{
    project_file();
    for (auto _ : state) {
        h5::File file = h5::File::open(project_file());
        const h5::Group specs = file.root().open_group("/DATABASES/0/UNITS/0/POINTS/0/SPECS");
        std::int64_t sum = 0;
        // Goes round the point's 10 specifications, opening each 100 times, and reads one number
        // and one text each time: 2,000 reads by name per iteration.
        for (int i = 0; i < 1000; ++i) {
            const h5::Group spec = specs.open_group(std::to_string(i % spec_count));
            sum += spec.read_attribute("capt_type").to_int();
            sum += spec.read_attribute("name").to_text().size();
        }
        benchmark::DoNotOptimize(sum);
        file.close();
    }
}
BENCHMARK(BM_SpecAttributeByNameLayer)->Unit(benchmark::kMillisecond);

}  // namespace
