// The clicks on the large project that wait longest, for measuring by hand: the main window opens
// the project (offscreen), then, for the capture specification of most measurements, each of
// these is timed until the events it posted are handled, a number of rounds over:
// - selecting it until the Data dock lists its measurements (from a capture specification of one);
// - a new trend tab drawing its trend;
// - the report dialog opened and shown;
// - a change of its reliable range saved (every measurement rated again).
// Prints the process's peak resident memory at the end.
//   build/bench/large_click_session <large.tvp> [rounds]

#include "api/database/base/base.h"
#include "benchapp.h"
#include "large/session.h"
#include "controls/project.h"
#include "dialogs/reports/reportsdialog.h"
#include "mainwindow/central/centralwidget.h"
#include "mainwindow/mainwindow.h"
#include "plotkit/plotkit.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/tab.h"
#include "widgets/prompts.h"

#include <cstdio>

using namespace tervalis;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_click_session <project.tvp> [rounds]\n");
        return 2;
    }
    QApplication& app = bench::offscreen_application(
        "large_click_session", QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    plotkit::set_config_options({Qt::white, Qt::black, true});
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const bench::ProgramInstances instances(std::make_unique<QtPrompts>());
    MainWindow window;
    const auto project = bench::open_project(app, window, argv[1]);
    if (!project)
        return 1;
    std::shared_ptr<BaseCaptureSpecification> big, small;
    for (const auto& database : project->databases_list())
        for (const auto& unit : database->units_list())
            for (const auto& point : unit->points_list())
                for (const auto& spec : point->capture_specifications_list()) {
                    if (!big || spec->data_count() > big->data_count())
                        big = spec;
                    if (!small && spec->data_count() == 1)
                        small = spec;
                }
    if (!big || !small) {
        std::fprintf(stderr, "no capture specification of many measurements and one of one\n");
        return 1;
    }
    std::printf("%s: %d measurements; peak %.1f MB with the project open\n", qPrintable(big->name()),
                big->data_count(), bench::peak_mb());
    bool enabled = false;
    for (int round = 1; round <= rounds; ++round) {
        selection_control().project_object_current_changed(small);
        app.processEvents();
        const qint64 select = bench::timed(app, [&] { selection_control().project_object_current_changed(big); });
        TabWidget* tab = nullptr;
        const qint64 trend = bench::timed(app, [&] {
            tab = tabs_control().open_dynamic_tab(project);
            tabs_control().add_dynamic_data(tab, big);
        });
        if (auto* central = qobject_cast<CentralWidget*>(tabs_control().central_widget()); central && tab)
            central->remove_tab(tab);
        app.processEvents();
        const qint64 report = bench::timed(app, [&] {
            ReportsDialog dialog(pellix_description(), &window);
            dialog.show();
            app.processEvents();
        });
        enabled = !enabled;
        const qint64 range = bench::timed(app, [&] {
            project_control().change_spec_parameters(big, {.min_valid_value = 1.0f, .min_valid_enabled = enabled});
        });
        std::printf("round %d: Data dock %lld ms, trend tab %lld ms, report dialog %lld ms, reliable range %lld ms\n",
                    round, select, trend, report, range);
        std::fflush(stdout);
    }
    std::printf("peak %.1f MB\n", bench::peak_mb());
    project_control().close_project();
    app.processEvents();
    return 0;
}
