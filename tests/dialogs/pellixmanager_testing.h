#pragma once

// Helpers of the collector window's tests: the window shown over one listed folder, its log and
// the folder's files.

#include "dialogs/pellixmanager.h"
#include "fixtures/pellix/progress.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTime>

#include <cerrno>
#include <map>
#include <memory>

namespace tervalis::testing {

// The system's seams but for the one folder listed as a volume, a clock at 09:05:03, and a
// progress passed on to the test's.
inline PellixManagerSeams listing_one(const QString& root, ScriptedProgress& progress)
{
    PellixManagerSeams s = PellixManagerSeams::system();
    s.volumes = [root] { return QStringList{root}; };
    s.clock = [] { return QTime(9, 5, 3); };
    s.progress = [&progress](PellixManagerDialog&, const QString&) {
        return std::make_unique<ForwardedProgress>(progress);
    };
    return s;
}

inline std::unique_ptr<PellixManagerDialog> shown_dialog(PellixManagerSeams s)
{
    auto d = std::make_unique<PellixManagerDialog>(nullptr, std::move(s));
    d->show();
    return d;
}

// The lines of the window's log, with their times.
inline QStringList log_lines(const PellixManagerDialog& d)
{
    QStringList lines;
    for (int i = 0; i < d.log_list->count(); ++i)
        lines.append(d.log_list->item(i)->text());
    return lines;
}

// The seams with the volume pulled at an upload's second move: the folder is moved to away and
// the move refused as on a pulled volume.
inline PellixManagerSeams pulled_at_second_move(PellixManagerSeams s, const QString& root, const QString& away)
{
    auto moved = std::make_shared<int>(0);
    s.writes.move = [root, away, moved](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (++*moved == 2) {
            EXPECT_TRUE(QDir().rename(root, away));
            return SystemRefusal(ENOENT);
        }
        return pellix::default_move_file()(from, to);
    };
    return s;
}

// Every file of a folder with its bytes.
inline std::map<QString, QByteArray> files_in(const QString& root)
{
    std::map<QString, QByteArray> all;
    for (const QString& name : QDir(root).entryList(QDir::Files)) {
        QFile file(QDir(root).filePath(name));
        all[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return all;
}

}  // namespace tervalis::testing
