// The clicks around a deletion of the large project's first unit, timed until the events they
// posted are handled: the Data dock's picker opened twice, the first unit's route saved in its
// editor with its last point moved three places up, the unit deleted, and the project closed.
//   build/bench/large_after_deletion_session <copy of large.tvp> [picker,route,deletion]
// The last argument names the steps timed before the close (all by default). The file is changed:
// give it a copy.

#include "api/database/base/base.h"
#include "benchapp.h"
#include "controls/steps.h"
#include "docks/data.h"
#include "large/session.h"
#include "models/routeorder.h"
#include "tabs/database/route.h"
#include "tabs/nodes/database/route.h"
#include "tabs/widgets/tab.h"
#include "widgets/treecombobox.h"

#include <QTreeView>

#include <cstdio>

using namespace tervalis;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_after_deletion_session <copy of large.tvp> [picker,route,deletion]\n");
        return 2;
    }
    QApplication& app = bench::offscreen_application(
        "large_after_deletion_session", QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    const bench::ProgramInstances instances(std::make_unique<QtPrompts>());
    MainWindow window;
    const auto project = bench::open_project(app, window, argv[1]);
    if (!project)
        return 1;
    if (project->databases_list().isEmpty() || project->databases_list().first()->units_list().isEmpty()) {
        std::fprintf(stderr, "the project holds no unit\n");
        return 1;
    }
    const QStringList steps = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','))
                                       : QStringList{QStringLiteral("picker"), QStringLiteral("route"),
                                                     QStringLiteral("deletion")};
    TreeComboBox* picker = window.data_dock()->top_combobox();
    for (int round = 1; round <= 2 && steps.contains(QStringLiteral("picker")); ++round) {
        const qint64 opened = bench::timed(app, [&] { picker->showPopup(); });
        picker->hidePopup();
        app.processEvents();
        std::printf("Data picker opened (%d): %lld ms\n", round, opened);
    }
    const std::shared_ptr<BaseUnit> unit = project->databases_list().first()->units_list().first();
    if (steps.contains(QStringLiteral("route")) && !unit->routes_list().isEmpty()) {
        TabWidget* tab = nullptr;
        const qint64 opened = bench::timed(app, [&] {
            tab = tabs_control().open_tab(std::make_shared<RouteNode>(unit->routes_list().first()),
                                          &RouteTabContent::kind);
        });
        auto* editor = tab ? qobject_cast<RouteTabContent*>(tab->tab_content()) : nullptr;
        if (editor) {
            const auto points = editor->order_model->points();
            editor->order_tree->setCurrentIndex(editor->order_model->index(int(points.size()) - 1, 0));
            for (int i = 0; i < 3; ++i)
                editor->move_up();
            const qint64 saved = bench::timed(app, [&] { tab->save_changes(); });
            std::printf("route editor opened: %lld ms; saved: %lld ms\n", opened, saved);
        }
    }
    if (steps.contains(QStringLiteral("deletion"))) {
        const qint64 deleted = bench::timed(app, [&] {
            ImmediateSteps immediate;
            project_control().delete_structure({unit}, immediate);
        });
        std::printf("first unit deleted: %lld ms\n", deleted);
    }
    const qint64 closed = bench::timed(app, [&] { project_control().close_project(); });
    std::printf("project closed: %lld ms\n", closed);
    return 0;
}
