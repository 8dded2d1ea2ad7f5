// Copies the large project's units to the clipboard and pastes them into a new project, with the
// time and the peak of resident memory of each, and what stays resident after each and after the
// project is closed (before and after glibc is asked to give back what it keeps free):
// build/bench/large_clipboard_session <file.tvp> <new file.tvp> [project|database|stopped].
// "project" (the default) copies every unit of every database, "database" those of the first one;
// "stopped" copies the first database's units, pastes them into the second database of the same
// project, stops the paste a third of the way as Cancel does, and tells whether the file's bytes
// and modification time are as they were.
// After the paste the paste check (whether the tree's menu offers Paste) is timed on a database, a
// unit and a point.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/steps.h"
#include "large/session.h"
#include "utils/instance.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace tervalis;
using tervalis::bench::reset_peak;
using tervalis::bench::status_mb;

namespace {

void resident(const char* when)
{
    const double before = status_mb("VmRSS");
    malloc_trim(0);
    std::printf("%-28s resident %7.0f MB, %7.0f MB once trimmed\n", when, before, status_mb("VmRSS"));
}

// Runs the steps up to a third of them, then stops as the user's Cancel does.
class StoppingAtAThird final : public StepRunner {
public:
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step, const std::function<void()>& checkpoint,
                  qsizetype) override
    {
        const qsizetype last = count / 3;
        for (qsizetype i = 0; i < last; ++i)
            step(i);
        checkpoint();
        return last;
    }
};

QString file_state(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QStringLiteral("%1 bytes, sha256 %2, modified %3")
        .arg(file.size())
        .arg(QString::fromLatin1(hash.result().toHex().left(16)))
        .arg(QFileInfo(path).lastModified().toString(Qt::ISODateWithMs));
}

QByteArray clipboard_text()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QString::fromLatin1(database_structure_mime_str)) : QByteArray();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const char* const mode = argc < 4 ? "project" : argv[3];
    if (argc < 3 || argc > 4 ||
        (std::strcmp(mode, "project") != 0 && std::strcmp(mode, "database") != 0 && std::strcmp(mode, "stopped") != 0)) {
        std::fprintf(stderr, "usage: large_clipboard_session <file.tvp> <new file.tvp> [project|database|stopped]\n");
        return 2;
    }
    const bool whole_project = std::strcmp(mode, "project") == 0;
    try {
        QTemporaryDir config_dir;
        ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        ScopedInstance<ProjectControl> control(std::make_unique<ProjectControl>());
        ScopedInstance<ClipboardControl> clipboard(std::make_unique<ClipboardControl>());
        QElapsedTimer clock;

        project_control().load_project(QString::fromLocal8Bit(argv[1]));
        QList<std::shared_ptr<BaseObject>> units;
        for (const auto& database : project_control().project()->databases_list()) {
            for (const auto& unit : database->units_list())
                units.append(unit);
            if (!whole_project)
                break;
        }
        resident("opened");
        if (std::strcmp(mode, "stopped") == 0) {
            const QString path = QString::fromLocal8Bit(argv[1]);
            clipboard_control().copy_structure_objects(units);
            const QString before = file_state(path);
            StoppingAtAThird stopping;
            clock.start();
            const bool whole =
                clipboard_control().paste_structure(project_control().project()->databases_list().at(1), stopping);
            std::printf("paste %s after %lld ms\nbefore: %s\nafter:  %s\n", whole ? "whole" : "stopped", clock.elapsed(),
                        qPrintable(before), qPrintable(file_state(path)));
            project_control().close_project();
            std::printf("closed: %s\n", qPrintable(file_state(path)));
            return 0;
        }

        reset_peak();
        clock.start();
        clipboard_control().copy_structure_objects(units);
        const qint64 copy_ms = clock.elapsed();
        std::printf("copy of %lld units: %lld ms, peak %.0f MB, text %.1f MB\n", qint64(units.size()), copy_ms,
                    status_mb("VmHWM"), clipboard_text().size() / 1e6);
        std::printf("text sha256 %s\n",
                    QCryptographicHash::hash(clipboard_text(), QCryptographicHash::Sha256).toHex().constData());
        resident("after the copy");
        project_control().close_project();
        resident("after closing the project");

        project_control().create_project(QString::fromLocal8Bit(argv[2]));
        const auto database = project_control().create_database({.name = QStringLiteral("Pasted")});
        const auto unit = project_control().create_unit(database, {.name = QStringLiteral("Empty")});
        const auto point = project_control().create_point(unit, {.name = QStringLiteral("Empty")});
        reset_peak();
        clock.start();
        clipboard_control().paste_structure(database);
        const qint64 paste_ms = clock.elapsed();
        std::printf("paste: %lld ms, peak %.0f MB, %lld units in the new database\n", paste_ms, status_mb("VmHWM"),
                    qint64(database->units_list().size()));
        resident("after the paste");
        for (const auto& [what, parent] : {std::pair<const char*, std::shared_ptr<BaseObject>>{"database", database},
                                           {"unit", unit},
                                           {"point", point}}) {
            reset_peak();
            clock.start();
            const bool can = clipboard_control().can_paste_structure(parent);
            std::printf("paste check on a %-8s %s in %lld ms, peak %.0f MB\n", what, can ? "yes" : "no ",
                        clock.elapsed(), status_mb("VmHWM"));
        }

        project_control().close_project();
        resident("after closing the new project");
        QGuiApplication::clipboard()->clear();
        resident("after clearing the clipboard");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
