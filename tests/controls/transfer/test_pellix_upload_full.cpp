// An upload whose collector volume fills while its files are staged: nothing it prepared reached
// the record files, and it says so.

#include "api/files/pellix/loader/loader.h"
#include "controls/pellixtransfer.h"
#include "fixtures/controller.h"
#include "fixtures/pellix/collector.h"
#include "fixtures/pellix/progress.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>

namespace tervalis::testing {
namespace {

using pellix::PellixHandler;

// Writes whose n-th staged file (counted from 1) finds the volume full.
pellix::WriteSeams full_at_staged(int n)
{
    auto staged = std::make_shared<int>(0);
    pellix::WriteSeams seams;
    seams.open = [=](const QString& path) -> std::unique_ptr<QFile> {
        if (path.endsWith(QLatin1String(".TVS")) && ++*staged == n)
            return std::make_unique<collector::FailingFile>(path, ENOSPC);
        return std::make_unique<QFile>(path);
    };
    return seams;
}

QHash<QString, QByteArray> snapshot(const QString& folder)
{
    QHash<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

class UploadFullTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        add_branch(QStringLiteral("Plant"));
        database = project().databases_list()[0];
        ASSERT_TRUE(QDir().mkpath(mount));
        collector::write_folder(mount);
    }

    // What an upload stopped after its first move left, with the collector measuring since on both
    // sides of it: its reading keeps it.
    void keep_a_stop()
    {
        auto moved = std::make_shared<int>(0);
        pellix::WriteSeams seams;
        seams.move = [=, this](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            if (from.endsWith(QLatin1String(".TVS")) && (*moved)++ == 1) {
                EXPECT_TRUE(QDir().rename(mount, away));
                return SystemRefusal(ENOENT);
            }
            return pellix::default_move_file()(from, to);
        };
        PellixHandler handler(mount, seams);
        handler.load_database();
        ASSERT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::FAILED);
        collector::measure(away, {"MEASURES.DAT", "GLOBALS.DAT"});
        ASSERT_TRUE(QDir().rename(away, mount));
        PellixHandler read(mount);
        read.load_database();
        ASSERT_TRUE(read.stopped_write_note());
        ASSERT_EQ(read.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
        ASSERT_TRUE(read.stopped_write_note()->kept);
    }

    QTemporaryDir base;
    QString mount = QDir(base.path()).filePath(QStringLiteral("c"));
    QString away = QDir(base.path()).filePath(QStringLiteral("away"));
    ScriptedProgress progress;
    QStringList lines;
    PellixTransfer transfer{control(), [this](const QString& line, bool error) {
                                lines.append((error ? QStringLiteral("E ") : QString()) + line);
                            },
                            progress};
    std::shared_ptr<BaseDatabase> database;
};

// The volume full at the fourth staged file, after three were staged with their copies or marks:
// on a plain collector (MEASURES.DAT, after GLOBALS.DAT, TRAINS.DAT and POINTS.DAT, the files the
// upload changes) the staging goes and the files are as they were; over a kept stop (DIAGRAMM.DAT,
// every file being of the set) the new list stands over the stop's and stays for the next reading,
// but no record file was replaced either. Neither says what it prepared as being for the
// collector.
TEST_F(UploadFullTest, AVolumeFullWhileStagingSaysWhatWasPreparedAsNotWritten)
{
    struct Case {
        const char* name;
        bool over_stop;
        QString full;  // the file whose staged write found the volume full
        UploadOutcome outcome;
    };
    const Case cases[] = {{"plain", false, "MEASURES.DAT", UploadOutcome::NOT_WRITTEN},
                          {"over a kept stop", true, "DIAGRAMM.DAT", UploadOutcome::UNFINISHED}};
    const QString not_written =
        QStringLiteral("Prepared and not written to the collector: 1 unit(s), 1 point(s), 1 capture specification(s)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.over_stop)
            keep_a_stop();
        const QHash<QString, QByteArray> before = snapshot(mount);
        PellixHandler handler(mount, full_at_staged(4));
        handler.load_database();
        lines.clear();
        int asked = 0;
        const OverStoppedUpload yes{false, [&](const QString&) { return ++asked > 0; }};
        EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"), yes), c.outcome);
        EXPECT_EQ(asked, c.over_stop ? 1 : 0);
        const std::string said = lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("Prepared for the collector")).isEmpty()) << said;
        EXPECT_TRUE(lines.filter(QStringLiteral("Database upload completed")).isEmpty()) << said;
        const QString cause = "E " + c.full + " cannot be written to the collector: No space left on device";
        QStringList end{cause, not_written};
        if (!c.over_stop)
            end.insert(1, QStringLiteral("E Database upload failed: the collector's files are as they were"));
        ASSERT_GE(lines.size(), end.size()) << said;
        EXPECT_EQ(lines.mid(lines.size() - end.size()), end) << said;
        EXPECT_FALSE(project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[0]->is_locked());
        const QHash<QString, QByteArray> after = snapshot(mount);
        if (!c.over_stop) {
            EXPECT_EQ(after, before) << "byte for byte, and no file left beside them";
            continue;
        }
        // The record files and the stop's copies as the stop left them.
        for (const QString& name : before.keys()) {
            if (name.endsWith(QLatin1String(".DAT")) || name.endsWith(QLatin1String(".TVR")) ||
                name.endsWith(QLatin1String(".TVA"))) {
                EXPECT_EQ(after.value(name), before.value(name)) << name.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace tervalis::testing
