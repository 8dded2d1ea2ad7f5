// A paste in the main window over the large project, with its Cancel pressed through the X server
// at a chosen moment after the paste's window shows, timed:
//   build/bench/large_paste_session <copy of file.tvp> <what> <seconds> [[late-]click|[late-]space|none|menu]
//   [folder]
// on a real X display (Xvfb) with xdotool on the path; TERVALIS_BENCH_SCREEN names the language
// (en_US by default, or ru_RU). <what>: south5 (five units of South plant pasted onto South
// plant), north (North plant's units onto North plant), project (every unit onto North plant).
// "serve:" before it copies and then only serves the clipboard until it is killed; "other:"
// before it pastes what such another program copied, onto the same database. "late-" before the
// way presses <seconds> after the window said that the paste can no longer be stopped. The way
// "menu" builds the tree's menu on the target's row three times, timed, and pastes nothing.
// The press is held 0.15 s, as a person's. It prints when the window showed, when the press was
// sent and when the program took it, when the window said it stops or can no longer be stopped,
// when the first object was made (the reading of the text is over then), when the paste ended,
// the stretches it let no event through, what the user was told, the counts of units, points and
// capture specifications before and after, and the peak of resident memory. With a folder,
// screenshots of the screen 0.1 s and 0.4 s after the press go there. The project file is changed
// when the paste goes in: run it on a copy.

#include "api/database/base/base.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "docks/database.h"
#include "large/session.h"
#include "mainwindow/mainwindow.h"
#include "plotkit/plotkit.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>

using namespace tervalis;

namespace {

using Clock = std::chrono::steady_clock;

struct Counts {
    qsizetype units = 0;
    qsizetype points = 0;
    qsizetype specs = 0;
};

Counts counts(const BaseProject& project)
{
    Counts c;
    for (const auto& database : project.databases_list())
        for (const auto& unit : database->units_list()) {
            ++c.units;
            for (const auto& point : unit->points_list()) {
                ++c.points;
                c.specs += point->capture_specifications_list().size();
            }
        }
    return c;
}

// What the user saw of the paste's window, and when.
class Watch : public QObject {
public:
    explicit Watch(std::promise<QPoint> shown) : shown_(std::move(shown)) {}

    // When the window was first painted, when it said that the paste can no longer be stopped,
    // and when it took a press.
    std::optional<Clock::time_point> shown_at, past_stopping_at, taken_at;
    std::future<void> past_stopping() { return past_stopping_.get_future(); }
    QStringList labels;
    QList<Clock::time_point> label_at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        // First painted, the window is where the user sees it.
        if (dialog && event->type() == QEvent::Paint && !shown_at) {
            shown_at = Clock::now();
            const auto* cancel = dialog->findChild<QPushButton*>();
            shown_.set_value(cancel ? cancel->mapToGlobal(cancel->rect().center()) : QPoint());
        }
        if (dialog && event->type() == QEvent::Paint && (labels.isEmpty() || labels.last() != dialog->labelText())) {
            labels.append(dialog->labelText());
            label_at.append(Clock::now());
            const auto* cancel = dialog->findChild<QPushButton*>();
            if (cancel && !cancel->isEnabled() && !past_stopping_at) {
                past_stopping_at = label_at.last();
                past_stopping_.set_value();
            }
        }
        const bool in_window = watched->isWidgetType() && qobject_cast<QProgressDialog*>(
                                                              static_cast<QWidget*>(watched)->window());
        if (in_window && !taken_at &&
            (event->type() == QEvent::MouseButtonPress ||
             (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)))
            taken_at = Clock::now();
        return false;
    }

private:
    std::promise<QPoint> shown_;
    std::promise<void> past_stopping_;
};

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: large_paste_session <copy of file.tvp> south5|north|project <seconds> "
                             "[click|space|none] [screenshot folder]\n");
        return 2;
    }
    QByteArray what = argv[2];
    const bool serve = what.startsWith("serve:");
    const bool from_other = what.startsWith("other:");
    if (serve || from_other)
        what = what.mid(what.indexOf(':') + 1);
    const double delay = std::atof(argv[3]);
    QByteArray way = argc > 4 ? QByteArray(argv[4]) : QByteArray("click");
    const bool late = way.startsWith("late-");
    if (late)
        way = way.mid(5);
    const QString shots = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    QString language = qEnvironmentVariable("TERVALIS_BENCH_SCREEN");
    if (language.isEmpty())
        language = QStringLiteral("en_US");

    const QDir images(QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("theme")));
    QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("icons")));
    QApplication app(argc, argv);
    for (const auto& [file, folder] :
         {std::pair(QStringLiteral("qtbase_") + language.left(2), QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
          std::pair(language, QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/lang"))}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(file, folder))
            QCoreApplication::installTranslator(translator);
    }
    plotkit::set_config_options({Qt::white, Qt::black, true});
    auto* scripted = new testing::ScriptedPrompts;
    const bench::ProgramInstances instances{std::unique_ptr<Prompts>(scripted)};
    MainWindow window;
    const auto project = bench::open_project(app, window, argv[1]);
    if (!project)
        return 1;

    const QList<std::shared_ptr<BaseDatabase>> databases = project->databases_list();
    std::shared_ptr<BaseDatabase> target = databases.at(0);
    QList<std::shared_ptr<BaseObject>> copied;
    if (what == "south5") {
        target = databases.at(1);
        for (const auto& unit : target->units_list().mid(0, 5))
            copied.append(unit);
    } else {
        for (const auto& database : databases) {
            for (const auto& unit : database->units_list())
                copied.append(unit);
            if (what == "north")
                break;
        }
    }
    if (!from_other) {
        clipboard_control().copy_structure_objects(copied);
        std::printf("%lld units copied, %lld bytes of text\n", qlonglong(copied.size()),
                    qlonglong(clipboard_control().structure_bytes().value_or(QByteArray()).size()));
        std::fflush(stdout);
    }
    if (serve)
        return app.exec();
    const Counts before = counts(*project);
    std::printf("before: %lld units, %lld points, %lld capture specifications, resident %.0f MB\n",
                qlonglong(before.units), qlonglong(before.points), qlonglong(before.specs), bench::status_mb("VmRSS"));
    if (way == "menu") {
        DatabaseDock& dock = *window.database_dock();
        QTreeView& tree = *dock.structure_view();
        tree.expand(tree.model()->index(0, 0));
        const QModelIndex row = tree.model()->index(int(databases.indexOf(target)), 0, tree.model()->index(0, 0));
        for (int i = 0; i < 3; ++i) {
            const Clock::time_point asked = Clock::now();
            std::unique_ptr<QMenu> menu(dock.build_menu(tree.visualRect(row).center()));
            bool offered = false;
            for (QAction* action : menu->actions())
                offered = offered || (action->isEnabled() && action->text() == DatabaseDock::tr("Paste"));
            std::printf("menu %d built in %.3f s, Paste %s, resident %.0f MB\n", i + 1, seconds(asked, Clock::now()),
                        offered ? "offered" : "greyed", bench::status_mb("VmRSS"));
        }
        project_control().close_project();
        return 0;
    }

    std::promise<QPoint> shown;
    std::future<QPoint> cancel_at = shown.get_future();
    Watch watch(std::move(shown));
    std::future<void> past_stopping = watch.past_stopping();
    app.installEventFilter(&watch);
    std::optional<Clock::time_point> pressed_at;
    // Presses through the X server, as a person would, from outside the event loop.
    std::thread presser([&] {
        if (way == "none")
            return;
        if (cancel_at.wait_for(std::chrono::minutes(5)) != std::future_status::ready)
            return;
        const QPoint at = cancel_at.get();
        Clock::time_point from = *watch.shown_at;
        if (late) {
            if (past_stopping.wait_for(std::chrono::minutes(5)) != std::future_status::ready)
                return;
            from = *watch.past_stopping_at;
        }
        std::this_thread::sleep_until(from + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(delay)));
        const QByteArray command =
            way == "space" ? QByteArray("xdotool keydown space sleep 0.15 keyup space")
                           : QByteArray("xdotool mousemove %1 %2 mousedown 1 sleep 0.15 mouseup 1")
                                 .replace("%1", QByteArray::number(at.x()))
                                 .replace("%2", QByteArray::number(at.y()));
        pressed_at = Clock::now();
        std::printf("pressing at %d %d\n", at.x(), at.y());
        if (std::system(command.constData()) != 0)
            std::fprintf(stderr, "xdotool failed\n");
        if (shots.isEmpty())
            return;
        for (const double after : {0.1, 0.4}) {
            std::this_thread::sleep_until(*pressed_at + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(after)));
            const QByteArray shot = QStringLiteral("import -window root %1/%2_%3_%4_%5.png")
                                        .arg(shots, QString::fromLatin1(what), QString::number(delay),
                                             QString::fromLatin1(way), QString::number(after))
                                        .toLocal8Bit();
            if (std::system(shot.constData()) != 0)
                std::fprintf(stderr, "import failed\n");
        }
    });

    // The stretches of more than a fifth of a second that the paste let no event through, as a
    // timer sees them: their ends and lengths.
    QTimer ticks;
    Clock::time_point last_tick = Clock::now();
    QList<std::pair<Clock::time_point, Clock::duration>> stretches;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        if (now - last_tick > std::chrono::milliseconds(200))
            stretches.append({now, now - last_tick});
        last_tick = now;
    });
    ticks.start(10);
    // The reading of the clipboard's text is over when the first object is made.
    std::optional<Clock::time_point> first_made;
    QObject::connect(&project_control(), &ProjectControl::object_created_signal, [&] {
        if (!first_made)
            first_made = Clock::now();
    });
    bench::reset_peak();
    const Clock::time_point start = Clock::now();
    last_tick = start;
    window.database_dock()->paste_objects(target);
    const Clock::time_point end = Clock::now();
    ticks.stop();
    presser.join();
    const Counts after = counts(*project);

    if (watch.shown_at)
        std::printf("window painted %.3f s after the paste began\n", seconds(start, *watch.shown_at));
    const Clock::time_point zero = watch.shown_at.value_or(start);
    for (qsizetype i = 0; i < watch.labels.size(); ++i)
        std::printf("%7.3f s painted: %s\n", seconds(zero, watch.label_at[i]), qPrintable(watch.labels[i]));
    if (first_made)
        std::printf("%7.3f s first object made\n", seconds(zero, *first_made));
    if (pressed_at)
        std::printf("%7.3f s %s sent\n", seconds(zero, *pressed_at), way.constData());
    if (watch.taken_at)
        std::printf("%7.3f s press taken by the window%s\n", seconds(zero, *watch.taken_at),
                    pressed_at ? qPrintable(QStringLiteral(", %1 s after it was sent")
                                                .arg(seconds(*pressed_at, *watch.taken_at), 0, 'f', 3))
                               : "");
    std::printf("%7.3f s paste over%s\n", seconds(zero, end),
                pressed_at ? qPrintable(QStringLiteral(", %1 s after the press").arg(seconds(*pressed_at, end), 0, 'f', 3))
                           : "");
    for (const auto& [stretch_end, length] : stretches)
        std::printf("%7.3f s no events for the %.3f s before\n", seconds(zero, stretch_end),
                    std::chrono::duration<double>(length).count());
    for (const auto& asked : scripted->asked)
        std::printf("told: [%s] %s\n", qPrintable(asked.title), qPrintable(asked.text));
    std::printf("after: %lld units, %lld points, %lld capture specifications; peak %.0f MB\n", qlonglong(after.units),
                qlonglong(after.points), qlonglong(after.specs), bench::status_mb("VmHWM"));
    project_control().close_project();
    return 0;
}
