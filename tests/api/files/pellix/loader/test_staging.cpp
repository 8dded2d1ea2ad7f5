// Saving a collector folder's files all or nothing: staged, checked, moved; and what the next
// reading does with a save that was stopped.

#include "loader_testing.h"

#include "support/logcapture.h"
#include "support/testing.h"

namespace tervalis::pellix::testing {
namespace {

using Left = CollectorWriteError::Left;
using Contents = std::map<QString, QByteArray>;

// Writes half of what it is given and then fails, like a volume that is pulled out or full.
class FailingFile : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        QFile::writeData(data, len / 2);
        setErrorString(QStringLiteral("injected failure"));
        return -1;
    }
};

// Opens staged files as the system does, and calls at(n, path) before the n-th one (from 1).
WriteSeams opening(std::function<std::unique_ptr<QFile>(int n, const QString& path)> at)
{
    auto opened = std::make_shared<int>(0);
    WriteSeams seams;
    seams.open = [=](const QString& path) { return at(++*opened, path); };
    return seams;
}

// The files a stopped save leaves.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.TVS"), QStringLiteral("*.TVM")}, QDir::Files);
}

// The names of the files that two folders do not hold alike.
QStringList differing(const Contents& a, const Contents& b)
{
    QStringList names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names.append(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names.append(name);
    return names;
}

// Changes a record in each of the files an upload saves.
void change(PellixHandler& handler)
{
    handler.global_settings.entries()[0]->container().no_tl = 7;
    handler.units.entries()[0]->container().nopt = 9;
    handler.points.entries()[0]->container().ident = QStringLiteral("ИЗМ");
    handler.diagrams.entries()[0]->set_value("ident", Value("СХЕМА-9"));
    handler.fields.entries()[0]->set_value("header.number", Value(77));
    handler.routes.entries()[0]->container().noms = 3;
    handler.spec_route_links.entries()[0]->set_value("header.number", Value(77));
    handler.capture_specs.entries()[0]->container().level1 = 1.0f;
}

// The folder as a complete save of the upload's files leaves it.
Contents saved(const Contents& before, PellixHandler& handler)
{
    Contents after = before;
    for (RecordFile* file : upload_files(handler))
        after[file->name_in_folder()] = file->encode();
    return after;
}

QStringList upload_names(PellixHandler& handler)
{
    QStringList names;
    for (RecordFile* file : upload_files(handler))
        names.append(file->name_in_folder());
    return names;
}

TEST(Staging, StagedFilesAndTheManifestHaveNamesTheCollectorDoesNotRead)
{
    PellixHandler handler(QStringLiteral("/nowhere"));
    QStringList records;
    for (const RecordFile* file : handler.files())
        records.append(file->file_name());
    records.append(QString::fromLatin1(Sensors::default_name));
    QStringList staged{manifest_name()};
    for (const QString& name : records)
        staged.append(staged_name(name));
    EXPECT_EQ(staged_name(QStringLiteral("trains.dat")), QStringLiteral("TRAINS.TVS"));
    for (const QString& name : staged) {
        EXPECT_EQ(staged.count(name), 1) << name.toStdString();
        EXPECT_FALSE(records.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_LE(name.size(), 12) << "an 8.3 name: " << name.toStdString();
    }
}

TEST(Staging, AWriteFailingAtAnyFileLeavesTheCollectorAsItWasNotHalfWritten)
{
    // Each of the eight files, then the manifest.
    for (int fail_at = 1; fail_at <= 9; ++fail_at) {
        SCOPED_TRACE(fail_at);
        Folder folder;
        const Contents before = folder.contents();
        const auto handler = loaded(folder.path(), opening([&](int n, const QString& path) -> std::unique_ptr<QFile> {
            if (n == fail_at)
                return std::make_unique<FailingFile>(path);
            return std::make_unique<QFile>(path);
        }));
        change(*handler);
        const QString failing = fail_at <= 8 ? upload_names(*handler)[fail_at - 1] : manifest_name();
        int staged = 0;
        try {
            handler->save_files(upload_files(*handler), [&](qsizetype n) { staged = int(n); });
            ADD_FAILURE() << "saved";
        } catch (const CollectorWriteError& e) {
            EXPECT_EQ(e.left(), Left::AS_IT_WAS);
            EXPECT_FALSE(e.folder_gone());
            EXPECT_EQ(e.message(), failing + " cannot be written to the collector: injected failure");
        }
        EXPECT_EQ(staged, fail_at - 1);
        EXPECT_EQ(differing(folder.contents(), before), QStringList());
        EXPECT_TRUE(handler->is_folder_as_read());
    }
}

TEST(Staging, FilesThatAlreadyHoldTheirContentsAreNotWrittenAgain)
{
    Folder folder;
    const Contents before = folder.contents();
    QStringList opened;
    const auto handler = loaded(folder.path(), opening([&](int, const QString& path) {
        opened.append(QFileInfo(path).fileName());
        return std::make_unique<QFile>(path);
    }));
    handler->points.entries()[0]->container().ident = QStringLiteral("ИЗМ");
    int staged = 0;
    handler->save_files(upload_files(*handler), [&](qsizetype n) { staged = int(n); });
    EXPECT_EQ(opened, (QStringList{"POINTS.TVS", manifest_name()}));
    EXPECT_EQ(staged, 8);
    EXPECT_EQ(differing(folder.contents(), saved(before, *handler)), QStringList());

    // Nothing changed: nothing is written, but the folder must still be the one read.
    opened.clear();
    handler->save_files(upload_files(*handler));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
}

TEST(Staging, SavingNeverMakesAMissingFolder)
{
    QTemporaryDir base;
    const QString missing = QDir(base.path()).filePath(QStringLiteral("volume/collector"));
    Points points(missing);
    points.add_container(point_struct{});
    try {
        points.save_file();
        ADD_FAILURE() << "saved";
    } catch (const CollectorWriteError& e) {
        EXPECT_TRUE(e.folder_gone());
    }
    // A folder that was read and then went away is not made again either.
    Folder folder;
    const auto handler = loaded(folder.path());
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
    EXPECT_FALSE(handler->is_folder_as_read());
    EXPECT_TRUE(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.path()));
}

// A collector folder that can be taken away, as its volume is: mount holds the collector's
// files, and away is where they are once it was removed.
struct RemovableFolder {
    explicit RemovableFolder(const fixture::Options& options = {})
    {
        EXPECT_TRUE(QDir().mkpath(mount));
        fixture::write_folder(mount, options);
        before = Folder::contents_of(mount);
    }
    void remove() const { EXPECT_TRUE(QDir().rename(mount, away)); }

    QTemporaryDir base;
    QString mount = QDir(base.path()).filePath(QStringLiteral("c"));
    QString away = QDir(base.path()).filePath(QStringLiteral("away"));
    Contents before;
};

// The volume pulled out at the n-th staged file: its mount point left, empty, in its place, or
// gone. Nothing is written there, and the collector keeps its files as they were.
TEST(Staging, ACollectorRemovedWhileStagingGetsNothingMoreAndNothingLandsInItsPlace)
{
    for (const bool bare_mount_point : {false, true}) {
        for (const int removed_at : {1, 4, 9}) {
            SCOPED_TRACE(::testing::Message() << "bare " << bare_mount_point << " at " << removed_at);
            const RemovableFolder c;
            const QString& mount = c.mount;
            const QString& away = c.away;
            const auto handler = loaded(mount, opening([&](int n, const QString& path) {
                if (n == removed_at) {
                    c.remove();
                    EXPECT_TRUE(!bare_mount_point || QDir().mkpath(mount));
                }
                return std::make_unique<QFile>(path);
            }));
            change(*handler);
            try {
                handler->save_files(upload_files(*handler));
                ADD_FAILURE() << "saved";
            } catch (const CollectorWriteError& e) {
                EXPECT_TRUE(e.folder_gone());
                EXPECT_EQ(e.left(), Left::AS_IT_WAS);
                EXPECT_EQ(e.message(), "The collector was removed during the upload (" + mount + ")");
            }
            EXPECT_FALSE(handler->is_folder_as_read());
            if (bare_mount_point) {
                EXPECT_TRUE(QDir(mount).isEmpty());
            } else {
                EXPECT_FALSE(QFileInfo::exists(mount));
            }

            // The collector, read again, holds what it held: the staged files are removed.
            Contents left = Folder::contents_of(away);
            EXPECT_EQ(leftovers(away).size(), removed_at - 1);
            tervalis::testing::LogCapture log;
            const auto again = loaded(away);
            EXPECT_EQ(differing(Folder::contents_of(away), c.before), QStringList());
            if (removed_at > 1) {
                ASSERT_TRUE(again->stopped_write_note());
                EXPECT_EQ(again->stopped_write_note()->line, "Files left on " + away + " by a failed upload are removed");
                EXPECT_FALSE(again->stopped_write_note()->failed);
                EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:Files left")).size(), 1);
            } else {
                EXPECT_FALSE(again->stopped_write_note());
            }
        }
    }
}

// Stops the moves when moved files are in place: the folder goes away with the rest staged.
WriteSeams moves_stopped_after(int moved, const RemovableFolder& folder)
{
    auto calls = std::make_shared<int>(0);
    WriteSeams seams;
    seams.move = [=, &folder](const QString& from, const QString& to) -> std::optional<QString> {
        if ((*calls)++ == moved) {
            folder.remove();
            return QStringLiteral("No such file or directory");
        }
        return default_move_file()(from, to);
    };
    return seams;
}

// Closes as a file does, then takes the collector's folder away: the volume pulled just after
// the file was synced.
class RemovedOnClose : public QFile {
public:
    RemovedOnClose(const QString& path, const RemovableFolder& folder) : QFile(path), folder_(folder) {}
    void close() override
    {
        const bool was_open = isOpen();
        QFile::close();
        if (was_open)
            folder_.remove();
    }

private:
    const RemovableFolder& folder_;
};

// Fault: the volume pulled once the manifest was synced, before the first move, was told as
// leaving the collector as it was, though its next reading finishes the upload from the manifest.
TEST(Staging, ACollectorRemovedOnceItsManifestIsSyncedIsToldItsNextReadingFinishesTheUpload)
{
    const RemovableFolder c;
    const auto handler = loaded(c.mount, opening([&](int, const QString& path) -> std::unique_ptr<QFile> {
        if (QFileInfo(path).fileName() == manifest_name())
            return std::make_unique<RemovedOnClose>(path, c);
        return std::make_unique<QFile>(path);
    }));
    change(*handler);
    const Contents done = saved(c.before, *handler);
    try {
        handler->save_files(upload_files(*handler));
        ADD_FAILURE() << "saved";
    } catch (const CollectorWriteError& e) {
        EXPECT_TRUE(e.folder_gone());
        EXPECT_EQ(e.left(), Left::UNFINISHED);
    }
    const auto again = loaded(c.away);
    EXPECT_EQ(differing(Folder::contents_of(c.away), done), QStringList());
    ASSERT_TRUE(again->stopped_write_note());
    EXPECT_FALSE(again->stopped_write_note()->failed);
}

// Fault: a file of a stopped set that could not be read counted as missing, so the set was taken
// as incomplete and removed after some of its files were in place: a half-new collector. Now
// the reading leaves everything as it is and says why; a later reading finishes the set.
TEST(Staging, AFileOfAStoppedSetThatCannotBeReadLeavesTheSetForALaterReading)
{
    const RemovableFolder c;
    const auto handler = loaded(c.mount, moves_stopped_after(3, c));
    change(*handler);
    const Contents done = saved(c.before, *handler);
    EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
    const QString moved = QDir(c.away).filePath(upload_names(*handler).last());
    const QStringList staged = leftovers(c.away);
    {
        tervalis::testing::LogCapture log;
        PellixHandler again(c.away, reading_fails([&](const QString& path) { return path == moved; }));
        // The reading of the records then fails on that file as well.
        EXPECT_THROW(again.load_database(), FileError);
        ASSERT_TRUE(again.stopped_write_note());
        EXPECT_TRUE(again.stopped_write_note()->failed);
        EXPECT_EQ(again.stopped_write_note()->line, moved + " cannot be read: Permission denied");
    }
    EXPECT_EQ(leftovers(c.away), staged);
    const auto later = loaded(c.away);
    EXPECT_EQ(differing(Folder::contents_of(c.away), done), QStringList());
}

TEST(Staging, MovesStoppedPartWayAreFinishedByTheNextReading)
{
    for (int moved = 0; moved < 8; ++moved) {
        SCOPED_TRACE(moved);
        const RemovableFolder c;
        const QString& away = c.away;
        const Contents& before = c.before;
        const auto handler = loaded(c.mount, moves_stopped_after(moved, c));
        change(*handler);
        const Contents done = saved(before, *handler);
        const QStringList names = upload_names(*handler);
        try {
            handler->save_files(upload_files(*handler));
            ADD_FAILURE() << "saved";
        } catch (const CollectorWriteError& e) {
            EXPECT_TRUE(e.folder_gone());
            EXPECT_EQ(e.left(), Left::UNFINISHED);
        }
        // Moved from the last file to the first: the files of the records below come first.
        Contents now = Folder::contents_of(away);
        for (int i = 0; i < 8; ++i) {
            const bool is_moved = i >= 8 - moved;
            EXPECT_EQ(now[names[i]], (is_moved ? done : before).at(names[i])) << names[i].toStdString();
        }
        EXPECT_TRUE(leftovers(away).contains(manifest_name()));

        tervalis::testing::LogCapture log;
        const auto again = loaded(away);
        EXPECT_EQ(differing(Folder::contents_of(away), done), QStringList());
        ASSERT_TRUE(again->stopped_write_note());
        EXPECT_EQ(again->stopped_write_note()->line,
                  "The upload stopped on " + away + " was finished: its 8 file(s) are in place");
        EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:The upload stopped")).size(), 1);
        // What was read is what the moves made.
        EXPECT_EQ(again->global_settings.entries()[0]->container().no_tl, 7);
        EXPECT_FALSE(loaded(away)->stopped_write_note());
    }
}

TEST(Staging, AStoppedSetThatDoesNotCheckOutIsRemovedAndNothingOutsideTheFolderIsTouched)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> spoil;
    };
    const auto edit = [](const QString& path, const std::function<void(QByteArray&)>& how) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        how(bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const Case cases[] = {
        {"a staged file changed",
         [&](const QString& f) { edit(QDir(f).filePath("POINTS.TVS"), [](QByteArray& b) { b[5] = char(b[5] ^ 1); }); }},
        {"a staged file missing", [](const QString& f) { ASSERT_TRUE(QFile::remove(QDir(f).filePath("TRAINS.TVS"))); }},
        {"the manifest cut short", [&](const QString& f) { edit(QDir(f).filePath(manifest_name()), [](QByteArray& b) { b.chop(9); }); }},
        // The collector used before it was read again: the files it changed are not replaced.
        {"a file to replace changed since",
         [&](const QString& f) { edit(QDir(f).filePath("points.dat"), [](QByteArray& b) { b[100] = char(b[100] ^ 1); }); }},
        {"the manifest naming a file outside the folder",
         [&](const QString& f) {
             edit(QDir(f).filePath(manifest_name()), [](QByteArray& b) {
                 b.replace("POINTS.TVS\tpoints.dat", "OUTSIDE.TVS\t../OUTSIDE.DAT");
             });
             ASSERT_TRUE(QFile::rename(QDir(f).filePath("POINTS.TVS"), QDir(f).filePath("OUTSIDE.TVS")));
         }},
    };
    for (const Case& spoiled : cases) {
        SCOPED_TRACE(spoiled.name);
        const RemovableFolder c({.lower_case_names = true});
        const QString& away = c.away;
        const QString outside = QDir(c.base.path()).filePath(QStringLiteral("OUTSIDE.DAT"));
        fixture::write_file(c.base.path(), QStringLiteral("OUTSIDE.DAT"), QByteArray("outside"));
        const Contents& before = c.before;
        const auto handler = loaded(c.mount, moves_stopped_after(0, c));
        change(*handler);
        EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
        spoiled.spoil(away);
        // Only what the stopped save left goes: no record file is touched.
        Contents expected = Folder::contents_of(away);
        for (const QString& name : leftovers(away))
            expected.erase(name);

        const auto again = loaded(away);
        ASSERT_TRUE(again->stopped_write_note());
        EXPECT_EQ(again->stopped_write_note()->line,
                  "The upload stopped on " + away +
                      " could not be finished: its staged files were incomplete and are removed");
        Contents now = Folder::contents_of(away);
        now.erase(QStringLiteral("OUTSIDE.TVS"));
        expected.erase(QStringLiteral("OUTSIDE.TVS"));
        EXPECT_EQ(differing(now, expected), QStringList());
        EXPECT_EQ(differing(now, before).size(), QString(spoiled.name).startsWith("a file to replace") ? 1 : 0);
        EXPECT_EQ(read_file(outside), QByteArray("outside"));
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
