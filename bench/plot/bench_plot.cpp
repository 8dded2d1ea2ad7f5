// The plot data layer on large data:
// - a spectrum curve of 409,601 lines against get_data alone (the curve adds one pass, no copy);
// - scalar trends and frequency dynamics over 500, 2,000 and 8,000 spectra of 3,200 lines, and
//   the store reads they make, alone;
// - a cursor's drag step on 4,000 and 1,000,000 samples, ascending and unsorted x.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "plotkit/plot_item.h"
#include "utils/instance.h"
#include "widgets/plot/cursor.h"
#include "widgets/plot/dataobjects.h"

#include "benchapp.h"
#include "spectraproject.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

namespace {

using namespace tervalis;

// The cursor benchmark calls this itself because it makes plot items without a project. The
// benchmarks built on Project get the application from the SpectraProject constructor, which asks
// for it under the same name.
QApplication& application()
{
    return bench::offscreen_application("bench_plot");
}

// A project with one capture specification holding `count` spectra of `lines` lines, and a source
// of each.
struct Project : bench::SpectraProject {
    Project(int count, std::size_t lines) : bench::SpectraProject("bench_plot", count, lines)
    {
        // The base constructor has already stored the spectra, so the index list is complete here.
        // The sources are members of the derived struct, so the list is destroyed before the base
        // destructor closes the project.
        for (const QString& key : control->get_data_indices_list(spec))
            sources.append(std::make_shared<DataSource>(spec, key));
    }

    QList<std::shared_ptr<DataSource>> sources;
};

constexpr std::size_t long_spectrum = 409601;

void BM_GetData(benchmark::State& state)
{
    // Building and storing the long spectrum happens before the loop, so the measured time holds
    // the get_data calls and not the writing of the file.
    Project project(1, long_spectrum);
    const QString key = project.sources.first()->data_index();
    for (auto _ : state)
        benchmark::DoNotOptimize(project_control().get_data(project.spec, key));
}
BENCHMARK(BM_GetData)->Unit(benchmark::kMillisecond);

void BM_SpectrumDataObject(benchmark::State& state)
{
    Project project(1, long_spectrum);
    const std::shared_ptr<DataSource> source = project.sources.first();
    // Each pass makes a new curve object from the same source and destroys it again, so the time
    // covers both. The figure is read against BM_GetData, which uses a spectrum of the same
    // length.
    for (auto _ : state)
        benchmark::DoNotOptimize(SpectrumDataObject(source, {.color = QStringLiteral("red")}));
}
BENCHMARK(BM_SpectrumDataObject)->Unit(benchmark::kMillisecond);

std::map<int, std::unique_ptr<Project>>& projects()
{
    static std::map<int, std::unique_ptr<Project>> made;
    return made;
}

// Returns the project of the asked size, building it when the map does not hold it. The library
// may enter a benchmark several times for one size, and those entries reuse the stored project.
// Asking for 500 and then 2000 destroys the first, so a reference from an earlier call is invalid
// once another size is asked for.
Project& trend_project(int count)
{
    std::map<int, std::unique_ptr<Project>>& made = projects();
    auto found = made.find(count);
    if (found == made.end()) {
        made.clear();  // one file at a time
        // The map was emptied just above, before make_unique runs, so the old project is gone when
        // the new one is created and the map never holds more than one entry.
        found = made.emplace(count, std::make_unique<Project>(count, 3200)).first;
    }
    return *found->second;
}

void BM_ScalarDynamicObject(benchmark::State& state)
{
    const int count = int(state.range(0));
    Project& project = trend_project(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScalarDynamicObject(project.sources, 0));
    // Gives the linear fit its N. Without it the Complexity call on the registration has no size
    // to set the times against.
    state.SetComplexityN(count);
}
BENCHMARK(BM_ScalarDynamicObject)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FrequencyDynamicObject(benchmark::State& state)
{
    const int count = int(state.range(0));
    Project& project = trend_project(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(FrequencyDynamicObject(project.sources, {200.0, 300.0}));
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrequencyDynamicObject)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The store reads the two curves make, alone: what their growth is measured against.
void BM_ScalarReads(benchmark::State& state)
{
    const int count = int(state.range(0));
    Project& project = trend_project(count);
    for (auto _ : state)
        for (const std::shared_ptr<DataSource>& source : project.sources) {
            // One pass of the outer loop reads both values of every source, so its time compares
            // directly with one ScalarDynamicObject at the same count.
            benchmark::DoNotOptimize(source->scalar_data());
            benchmark::DoNotOptimize(source->date_time());
        }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ScalarReads)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SpectrumReads(benchmark::State& state)
{
    const int count = int(state.range(0));
    Project& project = trend_project(count);
    for (auto _ : state)
        for (const std::shared_ptr<DataSource>& source : project.sources) {
            // Fetches the whole arrays of every spectrum, 3,200 lines each, where BM_ScalarReads
            // asks for the scalars. This is the baseline for BM_FrequencyDynamicObject.
            benchmark::DoNotOptimize(source->data());
            benchmark::DoNotOptimize(source->date_time());
        }
    state.SetComplexityN(count);
}
BENCHMARK(BM_SpectrumReads)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A curve of given samples, from an in-memory source.
class ArraySource final : public BaseDataSource {
public:
    ArraySource(std::vector<double> x, std::vector<double> y) : arrays_{std::move(x), std::move(y), std::nullopt} {}
    // Returned by value, so each call copies both vectors, 1,000,000 doubles apiece in the largest
    // case.
    std::optional<DisplayData> data() const override { return arrays_; }
    std::shared_ptr<BaseObject> data_parent() const override { return nullptr; }
    QString data_index() const override { return {}; }
    QString name() const override { return QStringLiteral("bench"); }
    std::optional<MarkerInfo> marker_info(const QString&) const override { return std::nullopt; }
    QList<MarkerInfo> markers_info_list() const override { return {}; }
    int capt_type() const override { return code(CaptureType::WAVEFORM); }
    int units_type() const override { return 0; }
    int range_type() const override { return 0; }

private:
    DisplayData arrays_;
};

// Drag steps of a cursor to random places; state.range(1) 1 for unsorted x. The first step,
// which builds the search, is timed apart as "first_step_ms".
void BM_CursorDragStep(benchmark::State& state)
{
    // Must come before the plot and cursor below, since Qt graphics items need a running
    // application.
    application();
    const auto count = std::size_t(state.range(0));
    std::vector<double> x(count);
    std::vector<double> y(count);
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = double(i) * 0.01;
        y[i] = std::sin(double(i) * 0.001);
    }
    // The fixed seed repeats the same shuffle and the same drag positions at every entry, so runs
    // of one build stay comparable.
    std::mt19937 random(3);
    if (state.range(1) == 1)
        std::shuffle(x.begin(), x.end(), random);
    // Only x was shuffled, so in the unsorted case the y values keep their order and pair with
    // other x values. The source gets copies of both vectors.
    const auto curve = std::make_shared<WaveFormDataObject>(std::make_shared<ArraySource>(x, y));
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    // Declared after the plot it points to, so it is destroyed first.
    Cursor cursor(&plot, QStringLiteral("green"), true);
    plot.addItem(cursor.line_data_item());
    plot.addItem(cursor.target());
    cursor.set_cursor_position(curve, item, 0);
    // Reaches one unit past both ends. With 4,000 samples x runs from 0 to 39.99 and the line
    // lands between -1 and 41, so some steps fall outside the curve.
    std::uniform_real_distribution<double> place(-1.0, double(count) * 0.01 + 1.0);

    // Curve and cursor are new at each entry, so this step meets the data for the first time every
    // time. Moving it into the loop would mix its cost into the average of the later steps.
    const auto started = std::chrono::steady_clock::now();
    cursor.line_data_item()->setValue(place(random));
    cursor.dragged();
    state.counters["first_step_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    for (auto _ : state) {
        // The line is moved first and dragged() called after it, as in the first step. Drawing the
        // random position is part of the measured time.
        cursor.line_data_item()->setValue(place(random));
        cursor.dragged();
    }
}
BENCHMARK(BM_CursorDragStep)
    ->Args({4000, 0})
    ->Args({1000000, 0})
    ->Args({4000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
