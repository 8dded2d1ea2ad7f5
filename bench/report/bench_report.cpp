// Basic reports of 250, 500 and 1,000 capture specifications, one measurement each, every plot a
// 100 KB picture. Time should grow linearly. "report_rss_mb" is what the report adds to the
// process's high-water mark over the project already built ("peak_rss_mb", sizes in ascending
// order); it should stay flat, since the pictures go into the file as they come.

#include "fixtures/projects.h"

#include "api/database/pellixdescription/pellixdescription.h"
#include "reports/basicword.h"
#include "utils/instance.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <map>

namespace {

using namespace tervalis;

// Stands in for real drawing: the images are made once in the constructor and handed out for every
// request, so the benchmark measures the report writer and not the rendering.
class HeavyPictures : public ReportPictures {
public:
    HeavyPictures()
    {
        QImage image(200, 150, QImage::Format_ARGB32);
        // Random pixels barely compress, so the PNG stays near the 120,000 bytes of raw data (200
        // × 150 × 4). A plain image would shrink to almost nothing and put no load on the report.
        // The seed keeps the size equal between runs.
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate());
        // The buffer writes straight into plot_, so the member holds the encoded file once save
        // returns.
        QBuffer buffer(&plot_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        diagram_ = BlankReportPictures().diagram_image(nullptr);
    }
    QByteArray diagram_image(const std::shared_ptr<BaseDiagram>&) override { return diagram_; }
    QByteArray plot_image(const std::shared_ptr<BaseCaptureSpecification>&, const QString&, PlotKind) override
    {
        // QByteArray shares its data on copy, so handing out the picture does not itself duplicate
        // its bytes.
        return plot_;
    }
    qsizetype plot_size() const { return plot_.size(); }

private:
    QByteArray plot_;
    QByteArray diagram_;
};

struct Project {
    testing::TemporaryProject temporary;
    std::shared_ptr<BaseDatabase> database;
};

// Builds the project of a size at the first request and keeps it for the whole run. Smaller
// projects therefore stay in memory while larger ones are measured.
Project& project_of(int specs)
{
    static std::map<int, std::unique_ptr<Project>> projects;
    // The index operator inserts a null pointer for a new size, which the test below takes as "not
    // built yet".
    auto& slot = projects[specs];
    if (!slot) {
        slot = std::make_unique<Project>();
        auto& project = slot->temporary.project();
        slot->database = project.create_database();
        const auto unit = project.create_unit(slot->database);
        const auto point = project.create_point(unit);
        for (int i = 0; i < specs; ++i) {
            const auto spec = project.create_capture_spec(point, {});
            DataOptions options;
            options.id = i;
            options.datetime = QDateTime(QDate(2025, 3, 7), QTime(9, 0));
            options.capt_type = spec->capt_type();
            project.create_data(spec, {1.0}, DataArray{{1.0, 2.0}, {}}, options);
        }
    }
    return *slot;
}

void BM_BasicReport(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_report";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());

    Project& project = project_of(int(state.range(0)));
    HeavyPictures pictures;
    rusage before{};
    // Read after the project and the pictures exist, so their memory is already in the mark. The
    // mark never falls, so if 1,000 specifications ran first, the smaller sizes would show a
    // growth near 0.
    getrusage(RUSAGE_SELF, &before);
    ReportRequest request;
    request.file_path = project.temporary.folder() + QStringLiteral("/report.docx");
    request.project = project.temporary.shared();
    request.database = project.database;
    request.pellix_description = &description.get();
    request.pictures = &pictures;
    for (auto _ : state)
        BasicWordReportGenerator::generate_report(request);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so one division yields megabytes: 204,800 becomes 200.
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["report_rss_mb"] = double(usage.ru_maxrss - before.ru_maxrss) / 1024.0;
    state.counters["picture_kb"] = double(pictures.plot_size()) / 1024.0;
}
BENCHMARK(BM_BasicReport)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
