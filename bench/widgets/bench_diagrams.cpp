/*
 * Times two picture operations with Google Benchmark: redrawing a selected diagram through the
 * scroller, and cropping a generated 6000 by 4000 image. Each benchmark first obtains the
 * application object, since widgets and painting need one, and prepares its input ahead of the
 * timed loop so that set-up is not counted. The argument is reported as a counter beside the time,
 * and the crop also reports how far peak memory rose.
 */
#include "api/database/base/unit.h"
#include "fixtures/diagrams.h"
#include "fixtures/projects.h"
#include "utils/pictures.h"
#include "widgets/diagramscroller.h"
#include "widgets/diagramviewer.h"
#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>

#include <memory>

// Redrawing a diagram in the scroller should grow linearly with its fields; cutting the
// diagram picture out of a large photo should cost about the same at any scale.

namespace {

QApplication& application()
{
    return tervalis::bench::offscreen_application("bench_diagrams");
}

// The peak resident memory of the process so far, in megabytes.
double peak_megabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The value is in kB: a line "VmHWM: 204800 kB" loses its six-character key, is trimmed and
    // split at the space, and 204800 / 1024 gives 200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void BM_RedrawDiagram(benchmark::State& state)
{
    application();
    const int fields = int(state.range(0));
    tervalis::testing::TemporaryProject project({1, 1, fields, 0});
    auto unit = tervalis::testing::first_unit(project.project());
    auto diagram = tervalis::testing::add_diagram(project.project(), unit, QStringLiteral("g"),
                                                  tervalis::testing::machine_picture(), fields);
    tervalis::DiagramScroller scroller;
    scroller.resize(800, 700);
    scroller.set_diagrams({diagram});
    scroller.thumbnail_list()->setCurrentRow(0);
    QImage target(496, 377, QImage::Format_ARGB32);
    for (auto _ : state) {
        scroller.update_current_diagram();
        target.fill(Qt::transparent);
        QPainter painter(&target);
        // Source and target rectangles have the same size, so the scene is painted one to one and
        // no scaling enters the time.
        scroller.viewer()->scene()->render(&painter, QRectF(0, 0, 496, 377), QRectF(0, 0, 496, 377));
    }
    state.counters["fields"] = fields;
}
BENCHMARK(BM_RedrawDiagram)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_CropPhoto(benchmark::State& state)
{
    application();
    // Static, so the photo is painted once and shared by the runs at each scale.
    static const QImage photo = [] {
        QImage image(6000, 4000, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QLinearGradient(0, 0, 6000, 4000));
        for (int i = 0; i < 200; ++i)
            painter.fillRect((i * 397) % 6000, (i * 211) % 4000, 300, 200, QColor::fromHsv((i * 37) % 360, 200, 200));
        return image;
    }();
    tervalis::PicturePlacement placement;
    placement.scale = double(state.range(0));
    placement.position = QPoint(-1000, -800);
    // A peak never falls, so a run that needs no more memory than an earlier one reports a growth
    // of 0.
    const double before = peak_megabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(tervalis::crop_picture(photo, placement));
    state.counters["scale"] = placement.scale;
    state.counters["peak_growth_MB"] = peak_megabytes() - before;
}
BENCHMARK(BM_CropPhoto)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
