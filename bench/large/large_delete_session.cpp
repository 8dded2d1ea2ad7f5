// Deleting the first unit of the large project with tabs open over it, for measuring by hand: the
// main window opens the project (offscreen), opens the tabs, then deletes the unit as the
// Database dock's deletion does and prints how long its last step took (every object out of the
// trees, the file and the tabs), how long the whole deletion took, what the user was told and
// which tabs are left. The project file is changed: run it on a copy.
//   build/bench/large_delete_session <large.tvp> [tabs]
// `tabs`: none, or any of route,route2,trend,comparison,data,diagram,editor joined by commas
// (all of them by default; route2 is a second route of the unit's 5,000 stops).

#include "api/database/base/base.h"
#include "benchapp.h"
#include "large/session.h"
#include "controls/project.h"
#include "controls/steps.h"
#include "mainwindow/central/centralwidget.h"
#include "mainwindow/mainwindow.h"
#include "plotkit/plotkit.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/database/diagram.h"
#include "tabs/nodes/database/route.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/tab.h"
#include "support/scriptedprompts.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace tervalis;

namespace {

// Runs every step at once, timing the last.
class TimedSteps final : public StepRunner {
public:
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step, const std::function<void()>& checkpoint,
                  qsizetype) override
    {
        for (qsizetype i = 0; i + 1 < count; ++i)
            step(i);
        QElapsedTimer clock;
        clock.start();
        if (count > 0)
            step(count - 1);
        last_ms = clock.elapsed();
        checkpoint();
        return count;
    }
    qint64 last_ms = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_delete_session <project.tvp> [tabs]\n");
        return 2;
    }
    QApplication& app = bench::offscreen_application(
        "large_delete_session", QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    plotkit::set_config_options({Qt::white, Qt::black, true});
    const QStringList tabs = (argc > 2 ? QString::fromLocal8Bit(argv[2])
                                       : QStringLiteral("route,route2,trend,comparison,data,diagram,editor"))
                                 .split(u',', Qt::SkipEmptyParts);
    auto* scripted = new testing::ScriptedPrompts;
    const bench::ProgramInstances instances{std::unique_ptr<Prompts>(scripted)};
    MainWindow window;
    window.resize(1600, 1000);
    window.show();
    app.processEvents();
    window.open_project(QString::fromLocal8Bit(argv[1]));
    app.processEvents();
    const auto project = project_control().project();
    if (!project) {
        std::fprintf(stderr, "the project did not open\n");
        return 1;
    }
    const std::shared_ptr<BaseUnit> unit = project->databases_list().first()->units_list().first();
    std::shared_ptr<BaseCaptureSpecification> big, spectra;
    for (const auto& point : unit->points_list())
        for (const auto& spec : point->capture_specifications_list()) {
            if (!big || spec->data_count() > big->data_count())
                big = spec;
            if (spec->name() == QStringLiteral("Spectrum"))
                spectra = spec;
        }
    const auto open = [&](std::shared_ptr<BaseNode> node, NodeKind kind) {
        tabs_control().open_tab(std::move(node), default_tabs().get(kind));
        app.processEvents();
    };
    QElapsedTimer clock;
    clock.start();
    if (tabs.contains(QStringLiteral("route2"))) {
        QList<std::shared_ptr<BaseCaptureSpecification>> stops;
        for (const auto& connection : unit->routes_list().first()->route_connections_list())
            stops.append(connection->capture_specification());
        const auto second = project_control().create_route(unit, {.name = QStringLiteral("Long 2")});
        project_control().set_route_connections(second, stops);
        open(std::make_shared<RouteNode>(second), NodeKind::ROUTE);
    }
    if (tabs.contains(QStringLiteral("route")))
        open(std::make_shared<RouteNode>(unit->routes_list().first()), NodeKind::ROUTE);
    if (tabs.contains(QStringLiteral("diagram")))
        open(std::make_shared<DiagramNode>(unit->diagrams_list().first()), NodeKind::DIAGRAM);
    if (tabs.contains(QStringLiteral("editor")))
        open(std::make_shared<UnitNode>(unit), NodeKind::UNIT);
    if (tabs.contains(QStringLiteral("data")) && spectra)
        open(std::make_shared<DataNode>(project, spectra, project->get_data_index_list(spectra).first()),
             NodeKind::DATA);
    if (tabs.contains(QStringLiteral("trend"))) {
        TabWidget* tab = tabs_control().open_dynamic_tab(project);
        tabs_control().add_dynamic_data(tab, big);
        app.processEvents();
    }
    if (tabs.contains(QStringLiteral("comparison")) && spectra) {
        TabWidget* tab = tabs_control().open_comparison_tab(project);
        const QStringList keys = project->get_data_index_list(spectra);
        for (int i = 0; i < 3 && i < keys.size(); ++i)
            tabs_control().add_comparison_data(tab, spectra, keys.at(i));
        app.processEvents();
    }
    std::printf("%lld tabs open in %lld ms: %s\n", qlonglong(dynamic_cast<TabHost&>(*tabs_control().central_widget()).open_tabs().size()), clock.elapsed(),
                qPrintable(tabs.join(u',')));
    scripted->asked.clear();

    TimedSteps steps;
    clock.restart();
    bool whole = false;
    try {
        whole = project_control().delete_structure({unit}, steps);
    } catch (const std::exception& e) {
        std::printf("the deletion failed: %s\n", e.what());
    }
    const qint64 deletion = clock.elapsed();
    app.processEvents();
    std::printf("deletion %s: last step %lld ms, whole %lld ms, events after it %lld ms\n", whole ? "whole" : "stopped",
                steps.last_ms, deletion, clock.elapsed() - deletion);
    for (const auto& asked : scripted->asked)
        std::printf("told: [%s] %s\n", qPrintable(asked.title), qPrintable(asked.text));
    for (TabWidget* tab : dynamic_cast<TabHost&>(*tabs_control().central_widget()).open_tabs())
        std::printf("left open: %s\n", qPrintable(tab->name()));
    project_control().close_project();
    app.processEvents();
    return 0;
}
