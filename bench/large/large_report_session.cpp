// A session with a large project and its reports, for measuring by hand: the main window opens
// the project (offscreen), then the report dialog writes every report kind of every database over
// a period that holds every measurement. Prints after each step the process's resident memory and
// its high-water mark, and for each report how long it took and when its progress bar first moved.
// With a cancel time, each report's Cancel is pressed that long after its start, and the session
// prints how long the report took to stop and whether a file was left.
// Run it under heaptrack to see what holds the memory:
//   build/bench/large_report_session <large.tvp> <output folder> [kind number [cancel ms]]

#include "api/database/base/base.h"
#include "benchapp.h"
#include "large/session.h"
#include "controls/project.h"
#include "dialogs/reports/outputgroupbox.h"
#include "dialogs/reports/reportsdialog.h"
#include "dialogs/reports/reporttypegroupbox.h"
#include "dialogs/reports/sourcegroupbox.h"
#include "mainwindow/mainwindow.h"
#include "plotkit/plotkit.h"
#include "tabs/tabscontrol.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

using namespace tervalis;

namespace {

// The second field of statm is the resident size in pages, so it is multiplied by the page size:
// 25600 pages of 4096 bytes print as 100 MB. The result is 0 when the file can't be opened or has
// no second field.
double resident_mb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void print_memory(const char* step)
{
    // The peak never falls during the run, so a step that needs less than an earlier one repeats
    // the earlier figure; only the resident column can go down.
    std::printf("%-40s resident %7.1f MB  peak %7.1f MB\n", step, resident_mb(), bench::peak_mb());
    // Output to a file or pipe is buffered in blocks; flushing lets each step show up at once,
    // also when a later one ends the process.
    std::fflush(stdout);
}

// Answers nothing and prints what a box would have said.
class PrintedPrompts : public Prompts {
public:
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton default_button, QMessageBox::Icon,
                                         const QString&) override
    {
        say("question", text);
        // The button the caller named as its default is returned, so the session goes on with
        // nobody there to press one.
        return default_button;
    }
    void warning(QWidget*, const QString&, const QString& text, const QString& detail) override
    {
        say("warning", text + QLatin1Char(' ') + detail);
    }
    void information(QWidget*, const QString&, const QString& text, const QString&) override
    {
        say("information", text);
    }
    void critical(QWidget*, const QString&, const QString& text, const QString& detail) override
    {
        say("critical", text + QLatin1Char(' ') + detail);
    }
    std::optional<QString> text_input(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString open_file(QWidget*, const QString&, const QString&, const QStringList&, QString*) override { return {}; }
    QStringList open_files(QWidget*, const QString&, const QString&, const QStringList&) override { return {}; }
    QString save_file(QWidget*, const QString&, const QString&, const QStringList&, QString*) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, const QString&, bool) override { return std::nullopt; }

private:
    static void say(const char* kind, const QString& text)
    {
        std::printf("  [%s] %s\n", kind, qPrintable(text));
    }
};

// Notes when a progress bar first paints a value above its minimum.
class ProgressWatch : public QObject {
public:
    // main() restarts this clock just before each report; first_move_ms and the time of the Cancel
    // press are both read from it, so they share one zero.
    QElapsedTimer clock;
    // -1 stands for "not moved yet". main() sets it back before each report, and it is printed as
    // -1 when no bar got past its minimum.
    qint64 first_move_ms = -1;
    int last_value = 0;
    int maximum = 0;

protected:
    // Installed on the application, this sees the events of all its widgets, so the progress bar
    // needn't be known beforehand. Values are taken at paint events, which means a value set but
    // never painted doesn't count. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
                last_value = bar->value();
                maximum = bar->maximum();
                // For a bar from 0 to 100, painting 0 leaves -1 in place, the first paint at 3
                // stores the time, and later paints no longer change it.
                if (first_move_ms < 0 && bar->value() > bar->minimum())
                    first_move_ms = clock.elapsed();
            }
        return false;
    }
};

}  // namespace

// Returns 2 for missing arguments, 1 when the project doesn't open and 0 otherwise, also when
// reports were cancelled.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: large_report_session <project.tvp> <output folder> [kind number [cancel ms]]\n");
        return 2;
    }
    QApplication& app = bench::offscreen_application(
        "large_report_session", QStringLiteral(TERVALIS_BIN_DIR) + QStringLiteral("/images"));
    plotkit::set_config_options({Qt::white, Qt::black, true});
    const QString project_path = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // -1 means every kind, and likewise no cancelling below. atoi() gives 0 for text that is no
    // number, which selects kind 0 here and an immediate cancel there.
    const int only_kind = argc > 3 ? std::atoi(argv[3]) : -1;
    const int cancel_ms = argc > 4 ? std::atoi(argv[4]) : -1;
    // Declared outside the block below, so the controls outlive the window and the dialog that use
    // them.
    const bench::ProgramInstances instances(std::make_unique<PrintedPrompts>());
    print_memory("start");
    {
        MainWindow window;
        window.show();
        app.processEvents();
        QElapsedTimer opening;
        opening.start();
        window.open_project(project_path);
        // Work the opening has posted to the event queue belongs to its time, so it is handled
        // before the clock is read.
        app.processEvents();
        std::printf("opening the project: %lld ms\n", opening.elapsed());
        if (!project_control().project()) {
            std::fprintf(stderr, "the project did not open\n");
            return 1;
        }
        print_memory("project open");

        ProgressWatch watch;
        app.installEventFilter(&watch);
        // The dialog is on the stack although the window is its parent. That works because it is
        // declared after the window and so destroyed first, taking itself off the window's
        // children before the window deletes them.
        ReportsDialog dialog(pellix_description(), &window);
        dialog.show();
        app.processEvents();
        print_memory("report dialog");
        dialog.source_groupbox->from_edit->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        dialog.source_groupbox->to_edit->setDateTime(QDateTime(QDate(2099, 1, 1), QTime(0, 0)));
        const int databases = dialog.source_groupbox->database_combobox->count();
        const int kinds = dialog.report_type_groupbox->type_combobox->count();
        for (int kind = 0; kind < kinds; ++kind) {
            // A number past the last kind matches nothing: no report is written and the session
            // still ends normally.
            if (only_kind >= 0 && kind != only_kind)
                continue;
            dialog.report_type_groupbox->type_combobox->setCurrentIndex(kind);
            for (int database = 0; database < databases; ++database) {
                dialog.source_groupbox->database_combobox->setCurrentIndex(database);
                // Lets events posted by the new selection run before the clock starts, so they
                // aren't charged to the report.
                app.processEvents();
                const QString name = QStringLiteral("report_%1_%2.docx").arg(kind).arg(database);
                dialog.output_groupbox->set_path(output.filePath(name), QStringLiteral("docx"));
                watch.first_move_ms = -1;
                watch.clock.start();
                qint64 cancelled_at = -1;
                // This thread is inside generate_report_pressed() when the press is due, so a
                // timer makes it. It fires only when events are handled during the report: with
                // 500 ms asked and events next handled at 620 ms, the press comes at 620.
                if (cancel_ms >= 0)
                    QTimer::singleShot(cancel_ms, &dialog, [&] {
                        for (auto* progress : dialog.findChildren<QProgressDialog*>())
                            if (auto* cancel = progress->findChild<QPushButton*>()) {
                                // The time is noted first because click() runs the connected slots
                                // before it returns.
                                cancelled_at = watch.clock.elapsed();
                                cancel->click();
                            }
                    });
                dialog.generate_report_pressed();
                const qint64 took = watch.clock.elapsed();
                // Stays -1 when no progress dialog with a button was found, and then no cancel
                // line is printed. A press at 620 ms in a report that took 700 ms prints as
                // stopped 80 ms later.
                if (cancelled_at >= 0)
                    std::printf("kind %d database %d: cancel pressed at %lld ms, stopped %lld ms later, %s\n", kind,
                                database, cancelled_at, took - cancelled_at,
                                QFileInfo::exists(output.filePath(name)) ? "a file was left" : "no file");
                // A missing file has size 0, so a cancelled report that left nothing shows 0.0 MB.
                std::printf("kind %d database %d: %lld ms, progress first moved at %lld ms, ended at %d of %d, "
                            "%.1f MB file\n",
                            kind, database, took, watch.first_move_ms, watch.last_value, watch.maximum,
                            double(QFileInfo(output.filePath(name)).size()) / (1024.0 * 1024.0));
                print_memory(qPrintable(QStringLiteral("after %1").arg(name)));
                app.processEvents();
            }
        }
        app.removeEventFilter(&watch);
        // The window and the dialog are still alive here, so the last memory figure includes what
        // they hold on to after the project is gone.
        project_control().close_project();
        app.processEvents();
        print_memory("project closed");
    }
    return 0;
}
