// The Data dock showing the measurements of one capture specification (spec chosen, sorted by
// date newest first, a status filter applied and removed, the table grabbed) against the store's
// key list and get_data_standing of every key, which is what the table reads of each row. 500,
// 2,000 and 8,000 measurements; target: at most twice the store's figure at 8,000, growing
// linearly.

#include "api/database/base/base.h"
#include "api/database/hdf5/project.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "docks/data.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "models/datatable.h"
#include "models/datatableproxy.h"
#include "models/project.h"
#include "utils/instance.h"
#include "widgets/treecombobox.h"

#include "benchapp.h"
#include "specproject.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <memory>
#include <variant>

namespace {

using namespace tervalis;

QApplication& application()
{
    return bench::offscreen_application("bench_data_dock", tervalis::testing::bin_dir() + QStringLiteral("/images"));
}

// One database, unit, point and capture specification with `count` measurements of mixed status.
const QString& project_file(int count)
{
    return bench::spec_project(count, [](hdf5::Project& project, const auto& spec, int measurements) {
        const QStringList keys = tervalis::testing::add_measurements(project, spec, measurements);
        for (int i = 0; i < keys.size(); i += 3)
            project.set_data_alert_status(spec, keys[i], AlertStatus(i % 5));
    });
}

void BM_StoreKeysAndStanding(benchmark::State& state)
{
    application();
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    auto project = hdf5::Project::load_project(project_file(int(state.range(0))));
    const auto spec = tervalis::testing::first_spec(*project);
    for (auto _ : state) {
        qint64 seen = 0;
        for (const QString& key : project->get_data_index_list(spec)) {
            const DataStanding standing = project->get_data_standing(spec, key);
            seen += int(standing.alert_status) + std::get<QString>(standing.datetime).size();
        }
        benchmark::DoNotOptimize(seen);
    }
    project->close();
}

void BM_DockShowsTheSpec(benchmark::State& state)
{
    application();
    const QString path = project_file(int(state.range(0)));
    QTemporaryDir config_dir;
    ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
    ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    ScopedInstance<SelectionControl> selection(std::make_unique<SelectionControl>());
    ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
    project_control().load_project(path);
    const auto spec = tervalis::testing::first_spec(static_cast<const hdf5::Project&>(*project_control().project()));
    DataDock dock;
    dock.resize(400, 900);
    dock.show();
    DataFilterSettings alerts_only = DataFilterSettings::make_default();
    alerts_only.enabled_alert_types = {3, 4};
    for (auto _ : state) {
        dock.set_project(project_control().project(), project_control().project_model());
        dock.top_combobox()->set_current_item(std::static_pointer_cast<BaseObject>(spec));
        dock.table_view()->sortByColumn(DATETIME, Qt::DescendingOrder);
        dock.replace_filter_settings(alerts_only);
        dock.replace_filter_settings(DataFilterSettings::make_default());
        benchmark::DoNotOptimize(dock.table_view()->grab().width());
        state.PauseTiming();
        if (dock.table_view()->model()->rowCount() != state.range(0))
            state.SkipWithError("the table does not list every measurement");
        dock.set_project(nullptr, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    project_control().close_project();
}

BENCHMARK(BM_StoreKeysAndStanding)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DockShowsTheSpec)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
