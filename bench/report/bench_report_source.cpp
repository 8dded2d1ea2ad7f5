// The report dialog's "Data" box on a database of 100 points of 50 capture specifications, one
// measurement each: the box built and shown (the stored times read and counted), and one change
// of the period once the times are read. A change of the period should take well under a second.

#include "fixtures/projects.h"
#include "support/testing.h"

#include "api/database/pellixdescription/pellixdescription.h"
#include "dialogs/reports/sourcegroupbox.h"
#include "utils/instance.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QDateTimeEdit>
#include <QTreeView>

namespace {

using namespace tervalis;

tervalis::testing::TemporaryProject& project()
{
    static auto* made = [] {
        auto* temporary = new tervalis::testing::TemporaryProject(tervalis::testing::TreeShape{1, 1, 100, 50});
        hdf5::Project& project = temporary->project();
        int id = 0;
        for (const auto& point : project.databases_list().first()->units_list().first()->points_list())
            for (const auto& spec : point->capture_specifications_list()) {
                DataOptions options;
                options.id = ++id;
                options.datetime = QDateTime(QDate(2025, 3, 7), QTime(9, 0)).addSecs(id);
                project.create_data(spec, {1.0}, std::nullopt, options);
            }
        project.save();
        return temporary;
    }();
    return *made;
}

void BM_SourceBoxShown(benchmark::State& state)
{
    bench::offscreen_application("bench_report_source", tervalis::testing::bin_dir() + QStringLiteral("/images"));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    auto shared = std::static_pointer_cast<BaseProject>(project().shared());
    for (auto _ : state) {
        SourceGroupbox box(shared);
        box.resize(600, 800);
        box.show();
        benchmark::DoNotOptimize(box.structure_view->grab().width());
    }
}

void BM_SourcePeriodChanged(benchmark::State& state)
{
    bench::offscreen_application("bench_report_source", tervalis::testing::bin_dir() + QStringLiteral("/images"));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    SourceGroupbox box(std::static_pointer_cast<BaseProject>(project().shared()));
    box.resize(600, 800);
    box.show();
    QDateTime from(QDate(2025, 3, 7), QTime(0, 0));
    for (auto _ : state) {
        from = from.addSecs(1);
        box.from_edit->setDateTime(from);
        benchmark::DoNotOptimize(box.structure_view->grab().width());
    }
}

BENCHMARK(BM_SourceBoxShown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SourcePeriodChanged)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
