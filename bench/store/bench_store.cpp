// Opening a project of 1 database, 100 units, 20 points per unit and 5 capture specifications
// per point (10,000 capture specifications), against a bare HDF5 walk that opens the same groups,
// keeps them open as the store's tree does and closes everything again.

#include "fixtures/projects.h"

#include <benchmark/benchmark.h>

#include <hdf5.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

namespace {

using namespace tervalis;

const QString& project_path()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("bench.tvp"));
        auto project = hdf5::Project::create_project(file);
        testing::add_tree(*project, {1, 100, 20, 5});
        project->close();
        return file;
    }();
    return path;
}

void BM_StoreOpenAndLoad(benchmark::State& state)
{
    const QString path = project_path();
    for (auto _ : state) {
        auto project = hdf5::Project::load_project(path);
        benchmark::DoNotOptimize(project->databases_list().size());
        project->close();
    }
}
BENCHMARK(BM_StoreOpenAndLoad)->Unit(benchmark::kMillisecond);

// The walk the store makes, in plain HDF5 calls: the groups of the tree's objects stay open
// until the end, the groups that hold them are closed once walked.
struct Walk {
    std::vector<hid_t> open;

    hid_t group(hid_t location, const char* name)
    {
        const hid_t id = H5Gopen2(location, name, H5P_DEFAULT);
        open.push_back(id);
        return id;
    }

    // Opens the container `name` of `location`, opens and keeps each member, calls `visit` with it
    // and closes the container.
    template <class Visit>
    void members(hid_t location, const char* name, Visit visit)
    {
        const hid_t container = H5Gopen2(location, name, H5P_DEFAULT);
        struct Context {
            Walk* walk;
            hid_t container;
            Visit* visit;
        } context{this, container, &visit};
        hsize_t index = 0;
        H5Literate(
            container, H5_INDEX_NAME, H5_ITER_INC, &index,
            [](hid_t, const char* name, const H5L_info_t*, void* raw) -> herr_t {
                auto* c = static_cast<Context*>(raw);
                (*c->visit)(c->walk->group(c->container, name));
                return 0;
            },
            &context);
        H5Gclose(container);
    }

    void require(hid_t location, const char* name) { H5Gclose(H5Gopen2(location, name, H5P_DEFAULT)); }
};

void BM_BareWalk(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(project_path());
    for (auto _ : state) {
        const hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
        H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
        const hid_t file = H5Fopen(path.constData(), H5F_ACC_RDWR, fapl);
        H5Pclose(fapl);
        Walk walk;
        const hid_t root = H5Gopen2(file, "/", H5P_DEFAULT);
        benchmark::DoNotOptimize(H5Lexists(root, "DATABASES", H5P_DEFAULT));
        benchmark::DoNotOptimize(H5Lexists(root, "SETS", H5P_DEFAULT));
        walk.members(root, "DATABASES", [&](hid_t database) {
            walk.members(database, "UNITS", [&](hid_t unit) {
                std::vector<hid_t> points;
                walk.members(unit, "POINTS", [&](hid_t point) {
                    points.push_back(point);
                    walk.members(point, "SPECS", [](hid_t) {});
                });
                walk.require(unit, "DIAGRAMS");
                walk.require(unit, "ROUTES");
                for (hid_t point : points)
                    walk.members(point, "SPEC_LINKS", [](hid_t) {});
            });
        });
        H5Gclose(root);
        benchmark::DoNotOptimize(walk.open.size());
        for (hid_t id : walk.open)
            H5Gclose(id);
        H5Fclose(file);
    }
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

}  // namespace
