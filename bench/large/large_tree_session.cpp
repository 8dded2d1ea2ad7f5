// The project tree's icons over the large project's first unit, for measuring by hand: the main
// window opens the project (offscreen) with the unit expanded in the Database dock, then each of
// these is timed until the events it posted are handled, with the attributes it read from the
// file:
// - the unit's icon worked out anew (as after a change announced on its row) and painted;
// - a measurement downloaded into one of its capture specifications, then deleted;
// - that capture specification re-rated, then deleted;
// - the capture specification of most measurements deleted;
// - the unit deleted,
// the deletions as the Database dock makes them.
// Prints the process's peak resident memory and the file's size at the end. The project file is
// changed: run it on a copy.
//   build/bench/large_tree_session <copy of large.tvp>

#include "api/database/base/base.h"
#include "benchapp.h"
#include "controls/project_data.h"
#include "controls/steps.h"
#include "docks/database.h"
#include "h5/object.h"
#include "large/session.h"
#include "models/project.h"
#include "plotkit/plotkit.h"

#include <QAbstractProxyModel>
#include <QFileInfo>
#include <QTreeView>

#include <cstdio>

using namespace tervalis;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_tree_session <copy of large.tvp>\n");
        return 2;
    }
    QApplication& app = bench::offscreen_application(
        "large_tree_session", QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    plotkit::set_config_options({Qt::white, Qt::black, true});
    const bench::ProgramInstances instances(std::make_unique<QtPrompts>());
    MainWindow window;
    const auto project = bench::open_project(app, window, argv[1]);
    if (!project)
        return 1;
    ProjectTreeModel& tree = *project_control().project_model();
    QTreeView* view = window.findChild<DatabaseDock*>()->structure_view();
    const auto shown_index = [&](const BaseObject& object) {
        const QModelIndex index = *tree.item_index(object);
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
        return proxy ? proxy->mapFromSource(index) : index;
    };
    const std::shared_ptr<BaseUnit> unit = project->databases_list().first()->units_list().first();
    std::shared_ptr<BaseCaptureSpecification> big;
    for (const auto& point : unit->points_list())
        for (const auto& spec : point->capture_specifications_list())
            if (!big || spec->data_count() > big->data_count())
                big = spec;
    const std::shared_ptr<BaseCaptureSpecification> other = unit->points_list().last()->capture_specifications_list().first();
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
    const QModelIndex project_row = *tree.item_index(*project);
    view->expand(proxy ? proxy->mapFromSource(project_row) : project_row);
    view->expand(shown_index(*unit->parent()));
    view->expand(shown_index(*unit));
    view->expand(shown_index(*other->parent()));
    app.processEvents();
    if (!view->viewport()->rect().intersects(view->visualRect(shown_index(*unit))))
        std::fprintf(stderr, "the unit's row is not shown\n");

    const auto step = [&](const char* what, const std::function<void()>& act) {
        const std::uint64_t before = h5::lookups().attributes;
        const qint64 ms = bench::timed(app, [&] {
            act();
            view->viewport()->repaint();
        });
        std::printf("%-44s %6lld ms %8llu attributes read\n", what, static_cast<long long>(ms),
                    static_cast<unsigned long long>(h5::lookups().attributes - before));
        std::fflush(stdout);
    };
    step("unit's icon worked out anew and painted", [&] { tree.refresh(*tree.item_index(*unit), Qt::DecorationRole); });
    step("the same again", [&] { tree.refresh(*tree.item_index(*unit), Qt::DecorationRole); });
    step("tree painted", [] {});
    NewMeasurement measurement;
    measurement.scalar_data = ScalarValues{9.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    measurement.arguments.id = 1;
    measurement.arguments.datetime = QDateTime(QDate(2025, 1, 2), QTime(3, 4));
    measurement.arguments.capt_units_type = other->capt_units_type();
    step("a measurement downloaded", [&] { project_control().create_multiple_data(other, {measurement}); });
    step("it deleted", [&] {
        project_control().delete_multiple_data(other, {project_control().get_data_indices_list(other).last()});
    });
    step("its capture specification re-rated", [&] {
        CaptureSpecChange change;
        change.alert_levels = AlertLevels{0.5f, 0.4f, 0.3f, 0.0f};
        change.alert_levels_enabled = AlertLevelSwitches{true, true, true, false};
        project_control().change_spec_parameters(other, change);
    });
    ImmediateSteps steps;
    const auto deleted = [&](std::shared_ptr<BaseObject> object) {
        project_control().delete_structure({std::move(object)}, steps);
    };
    step("it deleted", [&] { deleted(other); });
    std::printf("%s: %lld measurements\n", qPrintable(big->name()), static_cast<long long>(big->data_count()));
    step("the capture specification of most deleted", [&] { deleted(big); });
    step("the unit deleted", [&] { deleted(unit); });
    std::printf("VmHWM %.0f MB, file %.1f MB\n", bench::status_mb("VmHWM"),
                double(QFileInfo(QString::fromLocal8Bit(argv[1])).size()) / 1e6);
    return 0;
}
