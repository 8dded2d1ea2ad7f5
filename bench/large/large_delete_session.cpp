// Deleting the first unit of the large project with tabs open over it, for measuring by hand: the
// main window opens the project (offscreen), opens the tabs, then deletes the unit as the
// Database dock's deletion does and prints how long its last step took (every object out of the
// trees, the file and the tabs), how long the whole deletion took, what the user was told and
// which tabs are left. The project file is changed: run it on a copy.
//   build/bench/large_delete_session <large.tvp> [tabs] [points]
// `tabs`: none, or any of route,route2,trend,comparison,data,diagram,editor joined by commas
// (all of them by default; route2 is a second route of the unit's 5,000 stops). With `points`,
// the unit's points are deleted in place of the unit, and its routes and diagrams stay.
// With TERVALIS_BENCH_SCREEN set, the window shows on the display (in the language its value
// names, en_US or ru_RU) with the unit selected in the Database dock, for deleting it by hand;
// what the deletion does is printed with its time.

#include "api/database/base/base.h"
#include "benchapp.h"
#include "large/session.h"
#include "controls/project.h"
#include "controls/steps.h"
#include "mainwindow/central/centralwidget.h"
#include "docks/database.h"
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
#include <QLibraryInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>

#include <QMessageBox>

#include <cstdio>
#include <functional>
#include <utility>

using namespace tervalis;

namespace {

// Runs every step at once, timing the last.
class TimedSteps final : public StepRunner {
public:
    // With a count of 4, steps 0 to 2 run in the loop and step 3 runs under the clock. Returning
    // the full count reports that nothing was left undone.
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step, const std::function<void()>& checkpoint,
                  qsizetype) override
    {
        for (qsizetype i = 0; i + 1 < count; ++i)
            step(i);
        QElapsedTimer clock;
        clock.start();
        // A count of zero runs no step, so step(-1) is never called and last_ms comes out near
        // zero.
        if (count > 0)
            step(count - 1);
        // Read before the checkpoint, so the checkpoint's own time stays out of the figure.
        last_ms = clock.elapsed();
        checkpoint();
        return count;
    }
    // Stays 0 when a step throws, because the assignment in run() is then never reached.
    qint64 last_ms = 0;
};

}  // namespace

// Both ways of running share the opening of the project and its tabs, then part: on the display
// the event loop runs until the user quits, offscreen the deletion is made here and timed. It
// returns 2 for missing arguments and 1 when the project does not open. A deletion that throws is
// printed and still ends in 0.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_delete_session <project.tvp> [tabs]\n");
        return 2;
    }
    const QString screen = qEnvironmentVariable("TERVALIS_BENCH_SCREEN");
    // Declared before the window, so that the application is destroyed after it: widgets must not
    // outlive their QApplication.
    std::unique_ptr<QApplication> shown;
    if (!screen.isEmpty()) {
        const QDir images(QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
        QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("theme")));
        QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("icons")));
        shown = std::make_unique<QApplication>(argc, argv);
        // For en_US this loads qtbase_en from Qt's own translations folder and en_US from the
        // program's lang folder. A file that fails to load is passed over and its texts stay
        // untranslated.
        for (const auto& [file, folder] :
             {std::pair(QStringLiteral("qtbase_") + screen.left(2), QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
              std::pair(screen, QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/lang"))}) {
            auto* translator = new QTranslator(shown.get());
            if (translator->load(file, folder))
                QCoreApplication::installTranslator(translator);
        }
    }
    QApplication& app = shown ? *shown
                              : bench::offscreen_application("large_delete_session",
                                                             QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    plotkit::set_config_options({Qt::white, Qt::black, true});
    // Names are matched whole, so "route2" alone does not open "route" as well. "none" works
    // because no branch below looks for it, and an empty argument gives an empty list.
    const QStringList tabs = (argc > 2 ? QString::fromLocal8Bit(argv[2])
                                       : QStringLiteral("route,route2,trend,comparison,data,diagram,editor"))
                                 .split(u',', Qt::SkipEmptyParts);
    // Ownership passes to the instances below; this plain pointer is kept to read the recorded
    // prompts after the deletion. It is null when the window shows on the display.
    auto* scripted = shown ? nullptr : new testing::ScriptedPrompts;
    const bench::ProgramInstances instances{shown ? std::unique_ptr<Prompts>(std::make_unique<QtPrompts>())
                                                  : std::unique_ptr<Prompts>(scripted)};
    MainWindow window;
    const auto project = bench::open_project(app, window, argv[1]);
    if (!project)
        return 1;
    const std::shared_ptr<BaseUnit> unit = project->databases_list().first()->units_list().first();
    std::shared_ptr<BaseCaptureSpecification> big, spectra;
    for (const auto& point : unit->points_list())
        for (const auto& spec : point->capture_specifications_list()) {
            // The strict comparison keeps the earlier one of equals: counts of 3, 9 and 9 choose
            // the second.
            if (!big || spec->data_count() > big->data_count())
                big = spec;
            // Stays null when no point of the unit has one of this name, which is why the data and
            // comparison tabs test it first. Of several, the last is kept.
            if (spec->name() == QStringLiteral("Spectrum"))
                spectra = spec;
        }
    const auto open = [&](std::shared_ptr<BaseNode> node, NodeKind kind) {
        tabs_control().open_tab(std::move(node), default_tabs().get(kind));
        // Handles what the opening posted before the next tab opens, so that work falls within the
        // time printed for the tabs.
        app.processEvents();
    };
    QElapsedTimer clock;
    clock.start();
    if (tabs.contains(QStringLiteral("route2"))) {
        // The second route repeats the first one's stops in the same order. Creating and filling
        // it counts in the tabs' opening time and changes the project before the deletion starts.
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
        // Adds at most three keys: a list of two gives two, a list of ten gives the first three.
        for (int i = 0; i < 3 && i < keys.size(); ++i)
            tabs_control().add_comparison_data(tab, spectra, keys.at(i));
        app.processEvents();
    }
    // The number is of the tabs really open, while the names are those asked for. They can differ,
    // as when "data" is asked for and there is no spectrum.
    std::printf("%lld tabs open in %lld ms: %s\n", qlonglong(dynamic_cast<TabHost&>(*tabs_control().central_widget()).open_tabs().size()), clock.elapsed(),
                qPrintable(tabs.join(u',')));
    // This branch has to return before the code after it, which reads the scripted prompts that
    // are null here.
    if (shown) {
        QElapsedTimer since;
        const auto note = [&](const char* what) {
            std::printf("%7.3f s %s\n", double(since.nsecsElapsed()) / 1e9, what);
            std::fflush(stdout);
        };
        // The flag lives in the lambda and is cleared by the first signal, so a deletion of
        // thousands of objects still prints one line.
        QObject::connect(&project_control(), &ProjectControl::object_deleted_signal, [&, first = true]() mutable {
            if (std::exchange(first, false))
                note("the last step announces its first deletion");
        });
        QObject::connect(&project_control(), &ProjectControl::objects_deleted_signal, [&] { note("all announced"); });
        // The window's changes, as the user sees them.
        struct Watch : QObject {
            // A local class cannot use the function's local variables, so the printing lambda is
            // handed in through this member.
            std::function<void(const char*)> note;
            QString label;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                // The filter sits on the application and sees the events of all its objects; the
                // cast picks out the progress windows.
                auto* dialog = qobject_cast<QProgressDialog*>(watched);
                if (dialog && event->type() == QEvent::Show) {
                    const auto* cancel = dialog->findChild<QPushButton*>();
                    const QPoint at = cancel ? cancel->mapToGlobal(cancel->rect().center()) : QPoint();
                    note(qPrintable(QStringLiteral("progress window shown, Cancel at %1 %2").arg(at.x()).arg(at.y())));
                }
                // Repaints with an unchanged text print nothing; a line appears only when the
                // painted text differs from the last one noted.
                if (dialog && event->type() == QEvent::Paint && dialog->labelText() != label) {
                    label = dialog->labelText();
                    const auto* cancel = dialog->findChild<QPushButton*>();
                    const QPoint at = cancel ? cancel->mapToGlobal(cancel->rect().center()) : QPoint();
                    note(qPrintable(QStringLiteral("painted: %1 (Cancel at %2 %3%4)")
                                        .arg(label)
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(cancel && !cancel->isEnabled() ? QStringLiteral(", disabled")
                                                                            : QString())));
                }
                // One click can print several lines, since the window and each widget the press is
                // passed on to receive it in turn.
                if (event->type() == QEvent::MouseButtonPress)
                    note(qPrintable(QStringLiteral("mouse press on ") + watched->metaObject()->className()));
                if (qobject_cast<QMessageBox*>(watched) && event->type() == QEvent::Show)
                    note("message box shown");
                // False lets every event go on to its receiver, so watching does not change what
                // the program does.
                return false;
            }
        } watch;
        watch.note = note;
        // The printed seconds count from here, so they include the time the user takes before
        // starting the deletion.
        since.start();
        app.installEventFilter(&watch);
        QTreeView* tree = window.database_dock()->structure_view();
        tree->expand(tree->model()->index(0, 0));
        // The inner index is the first top row and the outer one its first child, which the
        // expansion above has made visible.
        tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
        tree->setFocus();
        app.exec();
        return 0;
    }

    // Drops what was asked while the project and tabs opened, leaving only the deletion's prompts
    // to be printed.
    scripted->asked.clear();
    TimedSteps steps;
    clock.restart();
    // Stays false when the deletion throws, so the summary then says "stopped" too.
    bool whole = false;
    try {
        QList<std::shared_ptr<BaseObject>> objects{unit};
        // The word is read only as the third argument, so the tabs have to be given before it.
        if (argc > 3 && QByteArray(argv[3]) == "points") {
            objects.clear();
            for (const auto& point : unit->points_list())
                objects.append(point);
        }
        whole = project_control().delete_structure(objects, steps);
    } catch (const std::exception& e) {
        std::printf("the deletion failed: %s\n", e.what());
    }
    // Taken before the posted events are handled, to keep the two apart: 900 ms here and 1250 ms
    // on the clock afterwards print as 900 whole and 350 after it. The last step's time is part of
    // the whole.
    const qint64 deletion = clock.elapsed();
    app.processEvents();
    std::printf("deletion %s: last step %lld ms, whole %lld ms, events after it %lld ms\n", whole ? "whole" : "stopped",
                steps.last_ms, deletion, clock.elapsed() - deletion);
    for (const auto& asked : scripted->asked)
        std::printf("told: [%s] %s\n", qPrintable(asked.title), qPrintable(asked.text));
    // The list is fetched again after the events were handled, and before closing the project can
    // change it.
    for (TabWidget* tab : dynamic_cast<TabHost&>(*tabs_control().central_widget()).open_tabs())
        std::printf("left open: %s\n", qPrintable(tab->name()));
    project_control().close_project();
    app.processEvents();
    return 0;
}
