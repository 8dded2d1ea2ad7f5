// An upload over a kept stop that completes: the stop's copies and marks of the set's files go
// with it, whatever the files are now, and the next reading finds nothing left of either upload.

#include "staging_testing.h"

namespace tervalis::pellix::testing {
namespace {

const QStringList upload_leftovers{QStringLiteral("*.TVR"), QStringLiteral("*.TVA"), QStringLiteral("*.TVS"),
                                   QStringLiteral("*.TVN"), QStringLiteral("TVUPLOAD.TVM")};

// A stop kept by its reading that made MEASURES.DAT new: a collector without MEASURES.DAT, its
// upload pulled after its first two moves (MEASURES.DAT, with its mark MEASURES.TVA, and
// ROUTEMES.DAT new), its list lost: its reading can neither finish nor undo it.
struct MadeNewStop {
    MadeNewStop()
    {
        EXPECT_TRUE(QDir().mkpath(mount));
        fixture::write_folder(mount, {});
        EXPECT_TRUE(QFile::remove(QDir(mount).filePath(QStringLiteral("MEASURES.DAT"))));
        {
            auto moved = std::make_shared<int>(0);
            WriteSeams seams;
            seams.move = [this, moved](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
                if (from.endsWith(QLatin1String(".TVS")) && (*moved)++ == 2) {
                    EXPECT_TRUE(QDir().rename(mount, away));
                    return SystemRefusal(ENOENT);
                }
                return default_move_file()(from, to);
            };
            const auto handler = loaded(mount, seams);
            change(*handler, 0, false);
            EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
        }
        EXPECT_TRUE(QFile::remove(QDir(away).filePath(manifest_name())));
        EXPECT_TRUE(QDir().rename(away, mount));
        left = Folder::contents_of(mount);
    }

    QTemporaryDir base;
    QString mount = QDir(base.path()).filePath(QStringLiteral("c"));
    QString away = QDir(base.path()).filePath(QStringLiteral("away"));
    Contents left;
};

// Fault: skipping the removal of the stop's own copies and marks once the set is whole failed no
// test, the copies and marks an upload makes of its files having the same names where every file
// is as the stop left it. Here the stop's mark MEASURES.TVA stands beside the MEASURES.DAT it made,
// where the upload keeps a copy, and the stop's copy ROUTEMES.TVR beside no ROUTEMES.DAT, which
// the collector took away after the reading, where the upload marks it made new: the completed
// upload leaves neither, nor anything else of either upload, and the next reading says nothing.
TEST(Staging, ACompletedUploadOverAKeptStopRemovesTheStopsCopiesAndMarksOfItsFiles)
{
    const MadeNewStop stop;
    ASSERT_TRUE(stop.left.count(QStringLiteral("MEASURES.TVA")) && stop.left.count(QStringLiteral("MEASURES.DAT")));
    ASSERT_TRUE(stop.left.count(QStringLiteral("ROUTEMES.TVR")));
    const auto handler = loaded(stop.mount);
    ASSERT_TRUE(handler->stopped_write_note());
    ASSERT_EQ(handler->stopped_write_note()->end, StoppedWriteEnd::LEFT);
    ASSERT_TRUE(handler->stopped_write_note()->kept);
    EXPECT_EQ(Folder::contents_of(stop.mount), stop.left) << "the reading keeps what the stop left";
    EXPECT_TRUE(QFile::remove(QDir(stop.mount).filePath(QStringLiteral("ROUTEMES.DAT"))));

    change(*handler, 1, false);
    EXPECT_FALSE(handler->save_files(upload_files(*handler), {}, {}, true));
    for (RecordFile* file : upload_files(*handler)) {
        SCOPED_TRACE(file->name_in_folder().toStdString());
        EXPECT_EQ(read_file(QDir(stop.mount).filePath(file->name_in_folder())), file->encode());
    }
    EXPECT_EQ(QDir(stop.mount).entryList(upload_leftovers, QDir::Files), QStringList());

    const auto again = loaded(stop.mount);
    EXPECT_FALSE(again->stopped_write_note()) << again->stopped_write_note()->line.toStdString();
    EXPECT_FALSE(again->lost_records_note());
    EXPECT_FALSE(again->holds_stopped_write());
}

}  // namespace
}  // namespace tervalis::pellix::testing
