// The collector window's upload over what a stopped upload left, which its reading kept, on a
// volume without room for it.

#include "dialogs/pellixmanager.h"
#include "pellixmanager_testing.h"

#include "api/files/pellix/loader/loader.h"
#include "fixtures/controller.h"
#include "fixtures/pellix/collector.h"
#include "fixtures/pellix/progress.h"
#include "fixtures/pellix/volume.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QRegularExpression>

#include <cerrno>
#include <map>

namespace tervalis::testing {
namespace {

using namespace pellix;

class OverStopRoomTest : public ControllerTest {
protected:
    PellixManagerSeams seams() { return listing_one(root, progress); }

    std::unique_ptr<PellixManagerDialog> dialog(PellixManagerSeams s) { return shown_dialog(std::move(s)); }

    static QStringList log_of(const PellixManagerDialog& d) { return log_lines(d); }

    std::map<QString, QByteArray> files() const { return files_in(root); }

    collector::ScratchVolume disk{4 * 1024 * 1024, collector::ScratchVolume::Kind::ANY};
    // The collector's folder on the volume.
    QString root = QDir(disk.path()).filePath(QStringLiteral("c"));
    ScriptedProgress progress;
};

// Fault: over a kept stop on a volume too full for the upload, the engineer was asked whether to
// write it over what the stop left, and Yes only led to a refusal for want of room. Now the room
// is counted first: without it nothing is asked, the refusal says how much is needed and how
// much is free, and that the collector's files are as they were; nothing on the collector changes.
TEST_F(OverStopRoomTest, OverAKeptStopOnATooFullVolumeNoQuestionIsAskedAndTheRoomIsSaidOverStopRoomFault)
{
    if (!disk.skip_reason().isEmpty())
        GTEST_SKIP() << disk.skip_reason().toStdString();
    add_branch(QStringLiteral("Plant"));
    ASSERT_TRUE(QDir().mkpath(root));
    collector::write_settings(root);
    // Stopped after its first move, the volume pulled; the collector then measured on both sides.
    const QString away = QDir(disk.path()).filePath(QStringLiteral("away"));
    {
        PellixManagerSeams s = pulled_at_second_move(seams(), root, away);
        const auto d = dialog(s);
        d->upload_database();
    }
    ASSERT_TRUE(QDir().rename(away, root));
    collector::measure(root, {"MEASURES.DAT", "GLOBALS.DAT"});
    ASSERT_TRUE(disk.fill_until(0));
    const auto left = files();

    ScopedPrompts prompts;
    prompts->answer_button(QMessageBox::Yes);
    const auto d = dialog(seams());
    ASSERT_TRUE(d->device_handler);
    ASSERT_TRUE(d->device_handler->stopped_write_note());
    ASSERT_TRUE(d->device_handler->stopped_write_note()->kept) << d->device_handler->stopped_write_note()->line.toStdString();
    const int before = d->log_list->count();
    d->upload_database();
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 0);
    const QStringList said = log_of(*d).mid(before);
    const QString refusal = said.filter(QStringLiteral("Not enough free space")).value(0);
    EXPECT_TRUE(refusal.contains(QRegularExpression("^09:05:03: Not enough free space on " +
                                                    QRegularExpression::escape(root) +
                                                    ": \\d+([.,]\\d+)? [kMG]?B needed, \\d+([.,]\\d+)? [kMG]?B free$")))
        << said.join('\n').toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("09:05:03: Database upload failed: the collector's files are as they were")))
        << said.join('\n').toStdString();
    EXPECT_EQ(files(), left);
}

}  // namespace
}  // namespace tervalis::testing
