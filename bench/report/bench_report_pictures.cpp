// Basic reports of 50, 100, 200 and 500 capture specifications with one 3,200-line spectrum
// each, every plot and diagram drawn for real. Time should grow linearly; "report_rss_mb" (what
// the report adds to the process's high-water mark, sizes run in ascending order) should stay
// flat, since each picture's widgets go before the next is drawn.

#include "fixtures/reportproject.h"

#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "plotkit/plotkit.h"
#include "reports/basicword.h"
#include "reports/picturerenderer.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace tervalis;

// Both the number of points built and the last benchmark size, so raising it here enlarges the
// project and the largest run together.
constexpr int largest = 500;

// Members are destroyed in reverse order: the specifications and database go before the
// controller, and the temporary folder, declared first, is removed last.
struct Plant {
    QTemporaryDir dir;
    ScopedInstance<Config> config{std::make_unique<Config>()};
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    ScopedInstance<ProjectControl> control{std::make_unique<ProjectControl>()};
    std::shared_ptr<BaseDatabase> database;
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;

    Plant()
    {
        plotkit::set_config_options({Qt::white, Qt::black, true});
        control.get().create_project(dir.filePath(QStringLiteral("plant.tvp")));
        testing::PlantShape shape;
        shape.units = 1;
        shape.points = largest;
        shape.measurements = 1;
        shape.lines = 3200;
        shape.waveforms = false;
        // The cast is to a reference, so a project of another type throws std::bad_cast here
        // instead of giving a null pointer.
        database = testing::add_plant(dynamic_cast<hdf5::Project&>(*control.get().project()), shape);
        for (const auto& point : database->units_list()[0]->points_list())
            specs.append(point->capture_specifications_list());
    }
};

// The application is declared before the plant, so it is constructed first and outlives it. Both
// are made once and serve every size.
Plant& plant()
{
    static int argc = 1;
    static char name[] = "bench_report_pictures";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static Plant plant;
    return plant;
}

void BM_RenderedBasicReport(benchmark::State& state)
{
    Plant& p = plant();
    RenderedReportPictures pictures;
    ReportRequest request;
    request.file_path = p.dir.filePath(QStringLiteral("report.docx"));
    request.project = p.control.get().project();
    request.database = p.database;
    request.pellix_description = &p.description.get();
    // Every size works on the same stored project and takes a prefix of the list: 50 selects the
    // first 50 specifications. The project's own memory is thus the same for all sizes.
    request.enabled_specs = p.specs.mid(0, qsizetype(state.range(0)));
    request.pictures = &pictures;
    // Taken once the plant is built, so the difference below leaves out the cost of creating it.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state)
        BasicWordReportGenerator::generate_report(request);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The renderer counts over all passes, so dividing by the iterations gives the pictures of one
    // report. With the single iteration registered below, the two are equal.
    state.counters["pictures"] = double(pictures.drawn()) / double(state.iterations());
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["report_rss_mb"] = double(usage.ru_maxrss - before.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RenderedBasicReport)->Arg(50)->Arg(100)->Arg(200)->Arg(largest)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
