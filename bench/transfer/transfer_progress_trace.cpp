// How the collector manager's bar follows the work: runs the real dialog (offscreen) on a copy of
// a project, uploads one of its databases into a new collector folder, lets the collector take
// measurements under its capture specifications, and downloads them twice (all new, then all
// present). Prints for each run the (time, percent) pairs and how far the bar stood from the
// elapsed fraction of the run; with a cancel percentage the first download is cancelled there and
// the share of measurements stored is printed.
//   build/bench/transfer_progress_trace <project.tvp> <database name> <measurements> [cancel %]
// The project of build/bench/large_project_writer is the large case ("North plant").

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "benchapp.h"
#include "config/config.h"
#include "controls/project.h"
#include "dialogs/pellixmanager.h"
#include "fixtures/pellix/collector.h"
#include "utils/instance.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace tervalis;

namespace {

// One change of the bar: when it came, in milliseconds on the trace's clock, the new value, and
// the label in force at that moment.
struct Mark {
    qint64 ms;
    int value;
    QString label;
};

// What one run told its progress, with the times.
struct Trace {
    // Has to be started before the dialog opens its progress, since the marks and `bar_end` are
    // read from it.
    QElapsedTimer clock;
    std::vector<Mark> marks;
    QString label;
    // Set when the progress object is destroyed, so it leaves out what the dialog still does after
    // closing the bar.
    qint64 bar_end = 0;
    // The bar value from which a cancel is asked for; a negative one never asks.
    int cancel_at = -1;
};

// Stands in for the dialog's bar and writes what it is told into a Trace it only refers to. The
// dialog owns and destroys this object, so the results live in the Trace, which must outlast it.
class TracingProgress final : public TransferProgress {
public:
    explicit TracingProgress(Trace& trace) : m_trace(trace) {}
    ~TracingProgress() override { m_trace.bar_end = m_trace.clock.elapsed(); }

    void set_value(int value) override
    {
        // A repeated value adds no mark, so `marks` holds changes only. A label set after a value
        // shows up first with the next change.
        if (m_trace.marks.empty() || m_trace.marks.back().value != value)
            m_trace.marks.push_back({m_trace.clock.elapsed(), value, m_trace.label});
    }
    void set_label(const QString& text) override { m_trace.label = text; }
    void set_cancel_allowed(bool allowed) override { m_allowed = allowed; }
    bool cancel_asked() override
    {
        // Compares with the last value told, which may jump past the limit: with `cancel_at` 40
        // and values 38, then 41, the answer turns true at 41. Without a mark there is no value to
        // compare, hence the check for empty.
        return m_allowed && m_trace.cancel_at >= 0 && !m_trace.marks.empty() &&
               m_trace.marks.back().value >= m_trace.cancel_at;
    }

private:
    Trace& m_trace;
    bool m_allowed = false;
};

// The bar against the elapsed fraction of the run, at each change and just before it.
void print(const char* title, const Trace& trace, qint64 total)
{
    std::printf("\n%s: %lld ms with the bar, %lld ms in all\n", title, qlonglong(trace.bar_end), qlonglong(total));
    std::printf("%8s %6s %7s  %s\n", "ms", "bar %", "time %", "label");
    // At least 1, so that a run shorter than a millisecond does not divide by zero.
    const double span = double(qMax<qint64>(trace.bar_end, 1));
    double worst = 0;
    int shown_before = 0;
    QString worst_label;
    qint64 last_printed = -1000000;
    for (std::size_t i = 0; i < trace.marks.size(); ++i) {
        const Mark& mark = trace.marks[i];
        const double time = 100.0 * double(mark.ms) / span;
        // The bar stands still between marks, so the gap can be widest just before a change. With
        // a span of 1000 ms and a step from 10 to 30 at 250 ms, time is at 25 %: the gaps are 5
        // after the step and 15 before it, and 15 counts.
        for (const double off : {std::abs(mark.value - time), std::abs(shown_before - time)})
            if (off > worst) {
                worst = off;
                worst_label = mark.label;
            }
        shown_before = mark.value;
        // Thins out the table but not the gap above, which takes in every mark. A span of 8000 ms
        // prints rows at least 100 ms apart; the first and last marks are printed regardless.
        if (mark.ms - last_printed >= qint64(span / 80) || i + 1 == trace.marks.size() || i == 0) {
            std::printf("%8lld %6d %7.1f  %s\n", qlonglong(mark.ms), mark.value, time, qPrintable(mark.label));
            last_printed = mark.ms;
        }
    }
    // At `bar_end` the time is 100 %, so a bar that stops early counts too: one left at 40 by a
    // cancel gives 60 points.
    const double end_off = std::abs(shown_before - 100.0);
    if (end_off > worst) {
        worst = end_off;
        worst_label = QStringLiteral("(end)");
    }
    std::printf("largest gap between bar and time: %.1f points (%s)\n", worst, qPrintable(worst_label));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication& app = bench::offscreen_application("transfer_progress_trace");
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <project.tvp> <database name> <measurements> [cancel %%]\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString database_name = QString::fromLocal8Bit(argv[2]);
    const int measurements = QString::fromLocal8Bit(argv[3]).toInt();
    const int cancel_at = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : -1;
    try {
        // Declared before the instances and so removed after them, as the config path, the project
        // copy and the collector folder lie in it.
        QTemporaryDir dir;
        const ScopedInstance<Config> config(std::make_unique<Config>(dir.filePath(QStringLiteral("config"))));
        const ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        const ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
        const QString copy = dir.filePath(QStringLiteral("project.tvp"));
        if (!QFile::copy(source, copy))
            throw Error(QStringLiteral("cannot copy ") + source);
        project_control().load_project(copy);
        const QString folder = dir.filePath(QStringLiteral("collector"));
        QDir().mkpath(folder);
        testing::collector::write_settings(folder);

        // The seam below reads this pointer when the dialog asks for a progress, so it must point
        // to the run's trace before each upload or download.
        Trace* current = nullptr;
        PellixManagerSeams seams = PellixManagerSeams::system();
        // Offers the temporary folder as the only volume.
        seams.volumes = [&] { return QStringList{folder}; };
        seams.progress = [&](PellixManagerDialog&, const QString&) { return std::make_unique<TracingProgress>(*current); };
        PellixManagerDialog dialog(nullptr, seams);
        dialog.show();
        app.processEvents();
        const QList<QListWidgetItem*> rows = dialog.project_widget->list->findItems(database_name, Qt::MatchExactly);
        if (rows.isEmpty())
            throw Error(QStringLiteral("no database ") + database_name);
        // The row of this item later serves as the index into `databases_list()`, so list and
        // project must keep the same order.
        dialog.project_widget->list->setCurrentItem(rows.first());

        Trace upload;
        current = &upload;
        upload.clock.start();
        dialog.upload_database();
        // The total is read before `print` runs, so printing is not timed.
        print("upload", upload, upload.clock.elapsed());
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            std::printf("  %s %lld bytes\n", qPrintable(file.fileName()), qlonglong(file.size()));

        // The measurements, round the capture specifications in the order of the walk.
        const std::shared_ptr<BaseDatabase> database = project_control().project()->databases_list().at(
            dialog.project_widget->list->row(rows.first()));
        std::vector<std::array<std::uint16_t, 3>> paths;
        for (const auto& unit : database->units_list())
            for (const auto& point : unit->points_list())
                for (const auto& spec : point->capture_specifications_list())
                    paths.push_back({std::uint16_t(unit->pellix_id()), std::uint16_t(point->pellix_id()),
                                     std::uint16_t(spec->pellix_id())});
        std::vector<testing::collector::MeasurementRecord> records;
        // Without capture specifications the loop is skipped, as the division and remainder by
        // `paths.size()` need at least one.
        for (int m = 0; m < measurements && !paths.empty(); ++m) {
            // With 3 paths and 5 measurements, m = 0 to 2 are round 0, numbered 1 at 8:00, and m =
            // 3 and 4 are round 1, numbered 2 at 9:00 on the first two paths.
            const int round = m / int(paths.size());
            records.push_back({database->glid(), paths[std::size_t(m) % paths.size()], std::uint16_t(round + 1),
                               QDateTime(QDate(2024, 4, 1), QTime(8, 0)).addSecs(round * 3600)});
        }
        testing::collector::add_measurements(folder, records);
        // The selected index is still the same, so the handler is called directly now that the
        // folder holds new records.
        dialog.device_changed(dialog.device_widget->device_combobox->currentIndex());

        for (const char* title : {"download", "download again"}) {
            Trace download;
            // Index 8 is the terminating zero of "download" but a space in "download again", so
            // only the first run gets the cancel percentage.
            download.cancel_at = title[8] == 0 ? cancel_at : -1;
            current = &download;
            download.clock.start();
            // The log keeps the lines of earlier runs; counting first lets the loop below print
            // only those this run appended.
            const int before = dialog.log_list->count();
            dialog.load_data();
            print(title, download, download.clock.elapsed());
            for (int i = before; i < dialog.log_list->count(); ++i)
                if (!dialog.log_list->item(i)->text().contains(QStringLiteral("missing")))
                    std::printf("  %s\n", qPrintable(dialog.log_list->item(i)->text()));
        }
        project_control().close_project();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
