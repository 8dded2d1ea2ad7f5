// Saving a collector folder's files all or nothing: staged, checked, moved; and what the next
// reading does with a save that was stopped.

#include "staging_testing.h"

#include "api/files/pellix/loader/readingplan.h"

#include "support/logcapture.h"
#include "support/testing.h"

#include <QRegularExpression>

#include <cerrno>
#include <set>

namespace tervalis::pellix::testing {
namespace {

using Left = CollectorWriteError::Left;

// Opens staged files as the system does, and calls at(n, path) before the n-th one (from 1).
WriteSeams opening(std::function<std::unique_ptr<QFile>(int n, const QString& path)> at)
{
    auto opened = std::make_shared<int>(0);
    WriteSeams seams;
    seams.open = [=](const QString& path) { return at(++*opened, path); };
    return seams;
}

// The names but those of lists set aside: a list that came back beside files already whole is
// set aside, as any such list is.
QStringList not_set_aside(QStringList names)
{
    static const QRegularExpression aside(QStringLiteral("^TVUPL[0-9]{3}\\.TVM$"));
    names.removeIf([](const QString& name) { return aside.match(name).hasMatch(); });
    return names;
}

// How saving the upload's files failed; a save that went through fails the test.
struct SaveFailure {
    Left left = Left::AS_IT_WAS;
    bool folder_gone = false;
    QString message;
};

SaveFailure save_failure(PellixHandler& handler, const std::function<void(qsizetype)>& staged = {})
{
    try {
        handler.save_files(upload_files(handler), staged);
    } catch (const CollectorWriteError& e) {
        return {e.left(), e.folder_gone(), e.message()};
    }
    ADD_FAILURE() << "saved";
    return {};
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
        staged.append({staged_name(name), replaced_name(name)});
    EXPECT_EQ(staged_name(QStringLiteral("trains.dat")), QStringLiteral("TRAINS.TVS"));
    EXPECT_EQ(replaced_name(QStringLiteral("trains.dat")), QStringLiteral("TRAINS.TVR"));
    for (const QString& name : staged) {
        EXPECT_EQ(staged.count(name), 1) << name.toStdString();
        EXPECT_FALSE(records.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_LE(name.size(), 12) << "an 8.3 name: " << name.toStdString();
    }
}

TEST(Staging, AWriteFailingAtAnyFileLeavesTheCollectorAsItWasNotHalfWritten)
{
    // Each of the eight files and its copy of the one it replaces, then the manifest.
    for (int fail_at = 1; fail_at <= 17; ++fail_at) {
        SCOPED_TRACE(fail_at);
        Folder folder;
        const Contents before = folder.contents();
        const auto handler = loaded(folder.path(), opening([&](int n, const QString& path) -> std::unique_ptr<QFile> {
            if (n == fail_at)
                return std::make_unique<FailingFile>(path);
            return std::make_unique<QFile>(path);
        }));
        change(*handler);
        const int file = (fail_at + 1) / 2;
        QString failing = manifest_name() + " cannot be written to the collector: injected failure";
        if (fail_at <= 16)
            failing = fail_at % 2 == 1
                          ? upload_names(*handler)[file - 1] + " cannot be written to the collector: injected failure"
                          : "The copy of " + upload_names(*handler)[file - 1] +
                                " cannot be kept on the collector: injected failure";
        int staged = 0;
        const SaveFailure failure = save_failure(*handler, [&](qsizetype n) { staged = int(n); });
        EXPECT_EQ(failure.left, Left::AS_IT_WAS);
        EXPECT_FALSE(failure.folder_gone);
        EXPECT_EQ(failure.message, failing);
        EXPECT_EQ(staged, std::min(file - 1, 8));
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
    EXPECT_EQ(opened, (QStringList{"POINTS.TVS", "POINTS.TVR", manifest_name()}));
    EXPECT_EQ(staged, 8);
    EXPECT_EQ(differing(folder.contents(), saved(before, *handler)), QStringList());

    // Nothing changed: nothing is written, but the folder must still be the one read.
    opened.clear();
    handler->save_files(upload_files(*handler));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
}

// What a stopped upload left beside the files read stands for records the reading may have missed:
// nothing is written onto it until a reading has finished or undone it.
TEST(Staging, ASaveOntoTheFilesOfAStoppedUploadWritesNothing)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    change(*handler);
    fixture::write_file(folder.path(), QStringLiteral("TRAINS.TVR"), QByteArray("kept"));
    const Contents before = folder.contents();
    const SaveFailure failure = save_failure(*handler);
    EXPECT_EQ(failure.left, Left::AS_IT_WAS);
    EXPECT_EQ(failure.message, folder.path() + " holds the files of an upload that stopped: read the collector again, "
                                               "which finishes or undoes that upload, before writing to it");
    EXPECT_EQ(differing(folder.contents(), before), QStringList());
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
            const SaveFailure failure = save_failure(*handler);
            EXPECT_TRUE(failure.folder_gone);
            EXPECT_EQ(failure.left, Left::AS_IT_WAS);
            EXPECT_EQ(failure.message, "The collector was removed during the upload (" + mount + ")");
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
                EXPECT_FALSE(again->stopped_write_note()->failed());
                EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:Files left")).size(), 1);
            } else {
                EXPECT_FALSE(again->stopped_write_note());
            }
        }
    }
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
    const SaveFailure failure = save_failure(*handler);
    EXPECT_TRUE(failure.folder_gone);
    EXPECT_EQ(failure.left, Left::UNFINISHED);
    const auto again = loaded(c.away);
    EXPECT_EQ(differing(Folder::contents_of(c.away), done), QStringList());
    ASSERT_TRUE(again->stopped_write_note());
    EXPECT_FALSE(again->stopped_write_note()->failed());
}

// Fault: a folder that could not be synced after a move went through was said as the file moved
// that cannot be replaced, by the upload and by the reading that finishes it.
TEST(Staging, AFolderThatCannotBeSyncedAfterAMoveIsSaidSoNotAsAFileThatCannotBeReplacedSyncFault)
{
    const RemovableFolder c;
    auto moved = std::make_shared<int>(0);
    WriteSeams seams;
    seams.move = [=](const QString& from, const QString& to) {
        ++*moved;
        return default_move_file()(from, to);
    };
    seams.sync = [=](const QString& folder) -> std::optional<SystemRefusal> {
        if (*moved > 0)
            return SystemRefusal(EIO);
        return sync_folder(folder);
    };
    const auto handler = loaded(c.mount, seams);
    change(*handler);
    const Contents done = saved(c.before, *handler);
    const SaveFailure failure = save_failure(*handler);
    EXPECT_EQ(failure.left, Left::UNFINISHED);
    EXPECT_FALSE(failure.folder_gone);
    EXPECT_EQ(failure.message, "The collector's folder " + c.mount + " cannot be synced: Input/output error");
    EXPECT_EQ(*moved, 1);

    // The reading that takes it on cannot sync either.
    *moved = 0;
    PellixHandler again(c.mount, seams);
    again.load_database();
    ASSERT_TRUE(again.stopped_write_note());
    EXPECT_EQ(again.stopped_write_note()->end, StoppedWriteEnd::INTERRUPTED);
    EXPECT_EQ(again.stopped_write_note()->line,
              "The upload stopped on " + c.mount +
                  " could not be ended now, and is left for the next reading of the collector: its folder cannot "
                  "be synced: Input/output error");

    EXPECT_FALSE(loaded(c.mount)->stopped_write_note()->failed());
    EXPECT_EQ(differing(Folder::contents_of(c.mount), done), QStringList());
}

// Fault: a file of a stopped set that could not be read counted as missing, so the set was taken
// as incomplete and removed after some of its files were in place: a half-new collector. Now
// the reading leaves everything as it is and says why; a later reading finishes the set.
TEST(Staging, AFileOfAStoppedSetThatCannotBeReadLeavesTheSetForALaterReading)
{
    const RemovableFolder c;
    const StoppedUpload upload(c);
    const QString moved = QDir(c.away).filePath(upload_names(*upload.handler).last());
    const QStringList staged = leftovers(c.away);
    {
        tervalis::testing::LogCapture log;
        PellixHandler again(c.away, reading_fails([&](const QString& path) { return path == moved; }));
        // The reading of the records then fails on that file as well.
        EXPECT_THROW(again.load_database(), FileError);
        ASSERT_TRUE(again.stopped_write_note());
        EXPECT_TRUE(again.stopped_write_note()->failed());
        EXPECT_EQ(again.stopped_write_note()->line, "The upload stopped on " + c.away +
                                                        " could not be ended now, and is left for the next reading of "
                                                        "the collector: " +
                                                        moved + " cannot be read: Permission denied");
    }
    EXPECT_EQ(leftovers(c.away), staged);
    const auto later = loaded(c.away);
    EXPECT_EQ(differing(Folder::contents_of(c.away), upload.done), QStringList());
}

// Fault: GLOBALS.DAT was moved aside before its staged file took its place, so that a stop between
// the two left a folder without it, which is not listed as a collector; and a target moved aside
// whose staged file was then lost made the reading refuse both ways, after which an upload made
// the file again from nothing. Now every target holds a whole version at every moment, and a
// missing target comes back from its copy.
TEST(Staging, MovesStoppedAfterAnyCountOfFilesAreFinishedOrUndoneAndNeverLeaveAFileMissing)
{
    enum class Lost { NOTHING, STAGED, TARGET, BOTH };
    const char* const lost_names[] = {"nothing lost", "the next staged file lost",
                                      "the next target moved aside (as before)", "the next target moved aside and "
                                                                                 "its staged file lost"};
    for (int moved = 0; moved <= 8; ++moved) {
        for (const Lost lost : {Lost::NOTHING, Lost::STAGED, Lost::TARGET, Lost::BOTH}) {
            if (moved == 8 && lost != Lost::NOTHING)
                continue;
            SCOPED_TRACE(::testing::Message() << moved << " moved, " << lost_names[int(lost)]);
            const RemovableFolder folder({.lower_case_names = true});
            const QString& away = folder.away;
            const Contents& before = folder.before;
            QStringList names;
            for (const auto& [name, bytes] : before)
                names.append(name);
            const auto handler = loaded(folder.mount, moves_stopped_after(moved, folder, names));
            change(*handler);
            const Contents done = saved(before, *handler);
            const QStringList upload = upload_names(*handler);
            const SaveFailure failure = save_failure(*handler);
            EXPECT_TRUE(failure.folder_gone);
            EXPECT_EQ(failure.left, Left::UNFINISHED);
            // Moved from the last file to the first: the files of the records below come first.
            // Each file holds its old or its new contents, and a copy of the old is beside it.
            const Contents now = Folder::contents_of(away);
            for (int i = 0; i < 8; ++i) {
                const QString& name = upload[i];
                ASSERT_TRUE(now.count(name)) << name.toStdString();
                EXPECT_EQ(now.at(name), i >= 8 - moved ? done.at(name) : before.at(name)) << name.toStdString();
                EXPECT_EQ(now.at(replaced_name(name)), before.at(name)) << name.toStdString();
            }
            EXPECT_TRUE(leftovers(away).contains(manifest_name()));
            const int next = 7 - moved;
            if (lost == Lost::STAGED || lost == Lost::BOTH) {
                ASSERT_TRUE(QFile::remove(QDir(away).filePath(staged_name(upload[next]))));
            }
            if (lost == Lost::TARGET || lost == Lost::BOTH) {
                ASSERT_TRUE(QFile::remove(QDir(away).filePath(upload[next])));
            }
            // Listed as a collector, whatever its settings file became.
            EXPECT_TRUE(settings_file_of(away));

            tervalis::testing::LogCapture log;
            const auto again = loaded(away);
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            if (lost == Lost::NOTHING || lost == Lost::TARGET) {
                EXPECT_EQ(differing(Folder::contents_of(away), done), QStringList());
                EXPECT_EQ(note.line, "The upload stopped on " + away + " was finished: its 8 files are in place");
                EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED);
                // What was read is what the moves made.
                EXPECT_EQ(again->global_settings.entries()[0]->container().no_tl, 7);
            } else {
                EXPECT_EQ(differing(Folder::contents_of(away), before), QStringList());
                EXPECT_EQ(note.line, "The upload stopped on " + away + " could not be finished (the staged " +
                                         staged_name(upload[next]) +
                                         " is missing): it was undone: the files it had replaced are as they were "
                                         "before it");
                EXPECT_EQ(note.end, StoppedWriteEnd::UNDONE);
                EXPECT_TRUE(note.is_failure());
            }
            EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:The upload stopped")).size(), 1);
            EXPECT_FALSE(loaded(away)->stopped_write_note());
        }
    }
}

using fixture::measure;
using fixture::Measured;

// What any stopped upload must leave, whatever became of it: each file the collector wrote since
// as it wrote it, each other record file whole, as it was before the upload or as the upload made
// it; a collector listed by its settings file; a second reading that changes nothing; and an
// upload written over what is left, which keeps what the collector wrote.
void expect_usable(const QString& folder, const Contents& before, const Contents& done, const Measured& measured = {})
{
    const Contents now = Folder::contents_of(folder);
    for (const auto& [name, bytes] : done) {
        SCOPED_TRACE(name.toStdString());
        if (!now.count(name)) {
            EXPECT_FALSE(before.count(name)) << "missing";
            continue;
        }
        if (measured.files.count(name)) {
            EXPECT_EQ(now.at(name), measured.files.at(name)) << "the collector's change is lost";
        } else {
            EXPECT_TRUE(now.at(name) == bytes || (before.count(name) && now.at(name) == before.at(name)))
                << "neither as before the upload nor as it made it";
        }
    }
    const std::optional<QString> settings = settings_file_of(folder);
    ASSERT_TRUE(settings);
    EXPECT_EQ(QFileInfo(*settings).fileName(), QStringLiteral("GLOBALS.DAT"));

    // The upload below changes records the files hold whole.
    if (::testing::Test::HasFailure())
        return;
    loaded(folder);
    EXPECT_EQ(differing(Folder::contents_of(folder), now), QStringList()) << "a second reading changes nothing";

    const auto handler = loaded(folder);
    change(*handler, 5, false);
    EXPECT_NO_THROW(handler->save_files(upload_files(*handler), {}, {}, true));
    const auto after = loaded(folder);
    EXPECT_FALSE(after->stopped_write_note());
    EXPECT_FALSE(after->holds_stopped_write());
    if (measured.nodth) {
        EXPECT_EQ(after->capture_specs.entries().last()->container().nodth, *measured.nodth);
    }
    if (measured.no_tr) {
        EXPECT_EQ(after->global_settings.entries()[0]->container().no_tr, *measured.no_tr);
    }
}

// Without the list of the set, a copy whose target is missing is put back, not removed; the set,
// part new, keeps everything else for the upload that writes a whole set.
TEST(Staging, AMissingFileWhoseCopyIsBesideItComesBackFromItWithoutAManifest)
{
    const RemovableFolder folder;
    const StoppedUpload upload(folder);
    const QString measures = QDir(folder.away).filePath(QStringLiteral("MEASURES.DAT"));
    ASSERT_TRUE(QFile::remove(QDir(folder.away).filePath(manifest_name())));
    ASSERT_TRUE(QFile::remove(measures));
    // The copy put back stays beside it, as everything else the set left.
    const QStringList left = leftovers(folder.away);
    const auto again = loaded(folder.away);
    ASSERT_TRUE(again->stopped_write_note());
    EXPECT_EQ(again->stopped_write_note()->end, StoppedWriteEnd::LEFT);
    EXPECT_EQ(again->stopped_write_note()->line,
              "The upload stopped on " + folder.away +
                  " can be neither finished (the staged GLOBALS.TVS cannot be checked) nor undone (ROUTES.DAT had "
                  "been put in place and cannot be checked) without its list of files: its files and the copies "
                  "kept beside them are left as they are; MEASURES.DAT was missing and is put back from the copy kept "
                  "beside it. Download the collector's measurements into the project first, in case it measured "
                  "since, then upload the database with the id " + QString::number(fixture::project_glid) + " again from the project that made it before using "
                  "the collector: that upload writes a whole set");
    EXPECT_EQ(read_file(measures), folder.before.at(QStringLiteral("MEASURES.DAT")));
    EXPECT_EQ(leftovers(folder.away), left);
    expect_usable(folder.away, folder.before, upload.done);
}

// Changes the byte at `at` of a file.
void flip(const QString& path, qsizetype at)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 100);
    bytes[at] = char(bytes[at] ^ 1);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The status of a file's first record changed, as the collector writes it.
void status_changed(const QString& path)
{
    flip(path, 1);
}

// Changes one byte of a file: in a record file of points or capture specifications, in the
// description of its first record, which the collector never writes.
void spoil(const QString& path)
{
    flip(path, 100);
}

// Fault: a set partly moved whose other files no longer checked out was left half new (the
// moved files new, the rest old) with its staged files removed. Now it goes back to the old
// whole set, or, where that would lose a change the collector made since, on to the new one;
// where both would, everything is left as it is. Fault too: a file changed in a field the
// collector never writes was taken as its change, the set undone or finished over it and its
// copy removed; now everything is left as it is (FirstReadingFault).
TEST(Staging, AStoppedSetThatCannotBeFinishedGoesBackToTheOldWholeSet)
{
    enum class Way { BACK, ON, LEFT };
    struct Case {
        const char* name;
        int moved;
        std::function<void(const QString& folder)> spoil;
        Way way;
        QString why;
        QStringList changed;  // the files of the folder as it was before that the collector changed
    };
    const auto at = [](const QString& folder, const char* name) { return QDir(folder).filePath(name); };
    const auto unmoved_changed = [&](const QString& f) { status_changed(at(f, "points.dat")); };
    const auto staged_damaged = [&](const QString& f) { spoil(at(f, "POINTS.TVS")); };
    const auto staged_missing = [&](const QString& f) { ASSERT_TRUE(QFile::remove(at(f, "TRAINS.TVS"))); };
    const auto moved_changed = [&](const QString& f) { status_changed(at(f, "measures.dat")); };
    const auto unmoved_spoiled = [&](const QString& f) { spoil(at(f, "points.dat")); };
    const auto moved_spoiled = [&](const QString& f) { spoil(at(f, "measures.dat")); };
    const QString points_changed = QStringLiteral("points.dat does not match what the upload read");
    const QString points_written = QStringLiteral("the collector wrote into points.dat since the upload read it");
    const QString points_spoiled = QStringLiteral("points.dat changed in fields the collector does not write");
    const QString damaged = QStringLiteral("the staged POINTS.TVS does not match the upload list");
    const QString missing = QStringLiteral("the staged TRAINS.TVS is missing");
    const Case cases[] = {
        {"nothing moved, a target changed", 0, unmoved_changed, Way::BACK, points_written, {"points.dat"}},
        {"nothing moved, a staged file damaged", 0, staged_damaged, Way::BACK, damaged, {}},
        {"nothing moved, a staged file missing", 0, staged_missing, Way::BACK, missing, {}},
        {"3 moved, an unmoved target changed", 3, unmoved_changed, Way::BACK, points_written, {"points.dat"}},
        {"3 moved, a staged file damaged", 3, staged_damaged, Way::BACK, damaged, {}},
        {"3 moved, a staged file missing", 3, staged_missing, Way::BACK, missing, {}},
        // The collector used: undoing would lose what it wrote into a file already in place.
        {"3 moved, a moved file changed", 3, moved_changed, Way::ON, {}, {"measures.dat"}},
        {"3 moved, a moved and an unmoved file changed", 3,
         [&](const QString& f) {
             moved_changed(f);
             unmoved_changed(f);
         },
         Way::LEFT, points_written + ") nor undone (the collector wrote into measures.dat since it was put in place",
         {}},
        // A person's change: neither way keeps it, and nothing of the stop goes.
        {"nothing moved, a field the collector does not write changed", 0, unmoved_spoiled, Way::LEFT,
         points_changed + ") nor undone (" + points_spoiled, {}},
        {"3 moved, an unmoved file's field the collector does not write changed", 3, unmoved_spoiled, Way::LEFT,
         points_changed + ") nor undone (" + points_spoiled, {}},
        {"3 moved, a moved file's field the collector does not write changed", 3, moved_spoiled, Way::LEFT,
         "measures.dat changed in fields the collector does not write, or the upload list's line of what the "
         "collector keeps of it is damaged: nothing else left tells which) nor undone (measures.dat does not match "
         "what the upload put in place",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemovableFolder folder({.lower_case_names = true});
        const QString& away = folder.away;
        const auto handler = loaded(folder.mount, moves_stopped_after(c.moved, folder));
        change(*handler);
        const Contents done = saved(folder.before, *handler);
        EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
        c.spoil(away);
        const Contents spoiled = Folder::contents_of(away);

        // The records are read as the files are, whichever way it went.
        const auto again = loaded(away);
        ASSERT_TRUE(again->stopped_write_note());
        const QString& line = again->stopped_write_note()->line;
        const Contents now = Folder::contents_of(away);
        switch (c.way) {
        case Way::BACK:
            // What the collector wrote since is said kept.
            EXPECT_EQ(line, "The upload stopped on " + away + " could not be finished (" + c.why +
                                "): it was undone: the files it had replaced are as they were before it" +
                                (c.changed.isEmpty() ? QString()
                                                     : " but for what the collector wrote since into " +
                                                           c.changed.join(", ") + ", which is kept as it wrote it"));
            EXPECT_FALSE(again->stopped_write_note()->failed());
            EXPECT_EQ(differing(now, folder.before), c.changed);
            break;
        case Way::ON:
            EXPECT_EQ(line, "The upload stopped on " + away + " was finished: its 8 files are in place. What the "
                            "collector wrote since into " + c.changed.join(", ") + " is kept as it wrote it");
            EXPECT_EQ(differing(now, done), c.changed);
            break;
        case Way::LEFT:
            EXPECT_EQ(line, "The upload stopped on " + away + " can be neither finished (" + c.why +
                                "): its files and the copies kept beside them are left as they are. Download the "
                                "collector's measurements into the project first, in case it measured since, then "
                                "upload the database with the id " + QString::number(fixture::project_glid) + " again from the project that made it before using the "
                                "collector: that upload writes a whole set");
            EXPECT_TRUE(again->stopped_write_note()->failed());
            EXPECT_EQ(Folder::contents_of(away), spoiled);
            break;
        }
        if (c.way != Way::LEFT) {
            EXPECT_EQ(leftovers(away), QStringList());
        }
    }
}

// Fault: a manifest damaged by a stop while it was written, before any move, made the reading put
// every kept copy back over its target: the measurements the collector took in the field since
// were overwritten by the copy taken before the upload. Now only a target that was moved in or
// aside gets its copy back; the others stay as the collector left them.
TEST(Staging, AManifestCutWhileWrittenLeavesTheTargetsAndWhatTheCollectorWroteSinceDamagedManifestFault)
{
    for (const bool moved_aside : {false, true}) {
        SCOPED_TRACE(moved_aside ? "POINTS.DAT moved aside, as uploads before did" : "no target moved");
        const RemovableFolder c;
        const auto handler = loaded(c.mount, opening([&](int, const QString& path) -> std::unique_ptr<QFile> {
            if (QFileInfo(path).fileName() == manifest_name())
                return std::make_unique<CutByRemoval>(path, c);
            return std::make_unique<QFile>(path);
        }));
        change(*handler);
        const SaveFailure failure = save_failure(*handler);
        EXPECT_TRUE(failure.folder_gone);
        EXPECT_EQ(failure.left, Left::AS_IT_WAS);
        ASSERT_TRUE(QFileInfo::exists(QDir(c.away).filePath(manifest_name())));
        ASSERT_TRUE(leftovers(c.away).contains(QStringLiteral("MEASURES.TVR")));
        // The collector used in the field: it rewrote its measurements.
        const QString measures = QDir(c.away).filePath(QStringLiteral("MEASURES.DAT"));
        measure(c.away, {QStringLiteral("MEASURES.DAT")});
        const QByteArray measured = read_file(measures);
        ASSERT_NE(measured, c.before.at(QStringLiteral("MEASURES.DAT")));
        if (moved_aside) {
            ASSERT_TRUE(QFile::remove(QDir(c.away).filePath(QStringLiteral("POINTS.DAT"))));
        }

        tervalis::testing::LogCapture log;
        const auto again = loaded(c.away);
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(read_file(measures), measured);
        Contents expected = c.before;
        expected[QStringLiteral("MEASURES.DAT")] = measured;
        EXPECT_EQ(differing(Folder::contents_of(c.away), expected), QStringList());
        EXPECT_EQ(leftovers(c.away), QStringList());
        if (moved_aside) {
            // Not "as they were before it": MEASURES.DAT is as the collector wrote it.
            EXPECT_EQ(note.line, "Files left on " + c.away +
                                     " by a failed upload are removed: its list of files is damaged, and none of the "
                                     "files it was replacing had been put in place; POINTS.DAT was missing and is put back from the "
                                     "copy kept beside it. What the collector wrote since into MEASURES.DAT is "
                                     "kept as it wrote it");
            EXPECT_EQ(note.end, StoppedWriteEnd::UNDONE);
        } else {
            EXPECT_EQ(note.line, "Files left on " + c.away +
                                     " by a failed upload are removed: its list of files is damaged, and none of the "
                                     "files it was replacing had been put in place. What the collector wrote since "
                                     "into MEASURES.DAT is kept as it wrote it");
            EXPECT_EQ(note.end, StoppedWriteEnd::REMOVED);
        }
        EXPECT_FALSE(note.failed());
        EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:")).size(), 1);
        EXPECT_FALSE(loaded(c.away)->stopped_write_note());
    }
}

// The manifest with the first digit of a checksum changed: the new contents' (field 3) or the old
// (field 5) of the target's line.
QByteArray with_sum_changed(const QByteArray& manifest, const QByteArray& target, int field)
{
    QList<QByteArray> lines = manifest.split('\n');
    for (QByteArray& line : lines) {
        QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 6 && fields[1] == target) {
            fields[field][0] = fields[field][0] == '0' ? '1' : '0';
            line = fields.join('\t');
        }
    }
    return lines.join('\n');
}

// A stopped upload's folder, as the stop left it: the files before it, once done, and now. Of
// seven files unless told otherwise: the tables of many cases spare the diagram's picture.
struct Stopped {
    explicit Stopped(int moved, bool diagram = false)
    {
        const RemovableFolder folder;
        const StoppedUpload upload(folder, moved, diagram);
        before = folder.before;
        done = upload.done;
        for (const QString& name : upload_names(*upload.handler))
            if (done.at(name) != before.at(name))
                names.append(name);
        now = Folder::contents_of(folder.away);
        list = now.at(manifest_name());
    }

    Contents before;
    Contents done;
    Contents now;
    QStringList names;  // the upload's files, in its order: moved from the last to the first
    QByteArray list;
};

// The lengths at which a list is cut: every line's end and either side of it.
std::set<qsizetype> cuts_of(const QByteArray& list)
{
    std::set<qsizetype> lengths{0};
    for (qsizetype at = 0; at < list.size(); ++at)
        if (list[at] == '\n')
            lengths.insert({at, at + 1, at + 2});
    lengths.erase(lengths.lower_bound(list.size()), lengths.end());
    return lengths;
}

// The list's lines of files, by their targets.
QList<QByteArray> targets_of(const QByteArray& list)
{
    QList<QByteArray> targets;
    for (const QByteArray& line : list.split('\n'))
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 6)
            targets.append(fields[1]);
    return targets;
}

// Fault: an upload stopped part way, then the collector measured on both sides of the stop (a count
// raised in MEASURES.DAT, moved in, and in GLOBALS.DAT or TRAINS.DAT, not yet moved): the reading
// ended "neither finished nor undone" and every later upload was refused, with no way out short of
// deleting files by hand. Now the reading keeps everything and says to download the measurements
// and upload again; the upload written over what is left keeps every measurement.
TEST(Staging, ACollectorUsedOnBothSidesOfAStopKeepsEveryMeasurementAndTakesTheNextUploadBothSidesFault)
{
    struct Case {
        int moved;
        QStringList measured;
        const char* list;  // "whole", or the target whose new checksum is changed
        StoppedWriteEnd end;
    };
    const QStringList globals{"MEASURES.DAT", "GLOBALS.DAT"};
    const QStringList trains{"MEASURES.DAT", "TRAINS.DAT"};
    const Case cases[] = {
        {1, globals, "whole", StoppedWriteEnd::LEFT},      {1, trains, "whole", StoppedWriteEnd::LEFT},
        {7, globals, "whole", StoppedWriteEnd::LEFT},      {1, globals, "GLOBALS.DAT", StoppedWriteEnd::LEFT},
        {1, globals, "MEASURES.DAT", StoppedWriteEnd::LEFT}, {7, globals, "TRAINS.DAT", StoppedWriteEnd::LEFT},
        // Every file moved in: the collector's changes are all in files put in place.
        {8, globals, "whole", StoppedWriteEnd::FINISHED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.moved << " moved, " << c.measured.join(' ').toStdString() << ", list "
                                          << c.list);
        const Stopped stopped(c.moved, true);
        Contents files = stopped.now;
        if (QByteArray(c.list) != "whole")
            files[manifest_name()] = with_sum_changed(stopped.list, c.list, 3);
        const auto folder = folder_of(files);
        const Measured measured = measure(folder->path(), c.measured);
        const Contents left = folder->contents();

        const auto again = loaded(folder->path());
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(note.end, c.end) << note.line.toStdString();
        if (c.end == StoppedWriteEnd::LEFT) {
            EXPECT_EQ(folder->contents(), left) << "nothing is touched";
            EXPECT_TRUE(note.kept);
            EXPECT_TRUE(note.line.endsWith(QStringLiteral(". Download the collector's measurements into the project "
                                                          "first, in case it measured since, then upload the database "
                                                          "with the id ") + QString::number(fixture::project_glid) +
                                           QStringLiteral(" again from the project that made it before using the "
                                                          "collector: that upload writes a "
                                                          "whole set")))
                << note.line.toStdString();
            for (const QString& name : c.measured)
                EXPECT_TRUE(note.changed_since.contains(name)) << name.toStdString();
        }
        expect_usable(folder->path(), stopped.before, stopped.done, measured);
    }
}

// Writes the damaged bytes of a staged file: cut to half, emptied, or one byte changed.
QByteArray damaged(const QByteArray& bytes, int how)
{
    switch (how) {
    case 0: return bytes.left(bytes.size() / 2);
    case 1: return {};
    default: {
        QByteArray changed = bytes;
        changed[changed.size() / 3] = char(changed[changed.size() / 3] ^ 0x10);
        return changed;
    }
    }
}

// Fault: with the upload list damaged (cut, or a checksum changed) and a move done, a staged file
// that was cut, emptied or had a byte changed was moved in and its copy, the only good old
// version, removed, and the line said the upload was finished (an emptied GLOBALS.TVS left an
// empty GLOBALS.DAT and a collector no longer listed). Now a staged file is moved in only where a
// whole line of the list checks it; where nothing does, it stays, and so does the copy.
TEST(Staging, ADamagedListMovesInOnlyTheStagedFilesItsWholeLinesCheckDamagedStagedFault)
{
    for (const int moved : {1, 4, 6}) {
        const Stopped stopped(moved);
        // The file moved next, and the last.
        QStringList spoiled_files{stopped.names[stopped.names.size() - 1 - moved]};
        if (spoiled_files[0] != stopped.names[0])
            spoiled_files.append(stopped.names[0]);
        for (const QString& spoiled : spoiled_files) {
            for (int how = 0; how < 3; ++how) {
                QList<std::pair<std::string, QByteArray>> lists;
                for (const qsizetype cut : cuts_of(stopped.list))
                    lists.append({"cut to " + std::to_string(cut), stopped.list.left(cut)});
                for (const QByteArray& target : targets_of(stopped.list))
                    for (const int field : {3, 5})
                        lists.append({"checksum " + std::to_string(field) + " of " + target.toStdString(),
                                      with_sum_changed(stopped.list, target, field)});
                for (const auto& [name, list] : lists) {
                    SCOPED_TRACE(::testing::Message() << moved << " moved, " << staged_name(spoiled).toStdString()
                                                      << " damaged " << how << ", list " << name);
                    Contents files = stopped.now;
                    files[manifest_name()] = list;
                    files[staged_name(spoiled)] = damaged(files.at(staged_name(spoiled)), how);
                    const auto folder = folder_of(files);
                    const auto again = loaded(folder->path());
                    ASSERT_TRUE(again->stopped_write_note());
                    EXPECT_NE(again->stopped_write_note()->end, StoppedWriteEnd::FINISHED)
                        << again->stopped_write_note()->line.toStdString();
                    EXPECT_EQ(read_file(folder->file(spoiled)), stopped.before.at(spoiled));
                    expect_usable(folder->path(), stopped.before, stopped.done);
                }
            }
        }
    }
}

// Fault: a volume that kept a move in but lost the moved file's data (zeros, or an empty file) had
// its reading say the upload was finished and remove the file's copy, the only good version. Now
// the copy goes back over it: the set is undone, or, where the collector wrote a file put in
// place since, the copy goes back and everything else stays.
TEST(Staging, AMovedFileThatLostItsDataGetsItsCopyBackLostDataFault)
{
    for (int moved = 1; moved <= 7; ++moved) {
        const Stopped stopped(moved);
        for (int lost = 7 - moved; lost < 7; ++lost) {
            const QString& name = stopped.names[lost];
            for (const bool zeros : {true, false}) {
                for (const bool measured_since : {false, true}) {
                    // The collector wrote the first file moved in, another than the one that lost its data.
                    if (measured_since && name == QLatin1String("MEASURES.DAT"))
                        continue;
                    SCOPED_TRACE(::testing::Message() << moved << " moved, " << name.toStdString()
                                                      << (zeros ? " zeros" : " empty")
                                                      << (measured_since ? ", MEASURES.DAT measured" : ""));
                    Contents files = stopped.now;
                    files[name] = zeros ? QByteArray(stopped.done.at(name).size(), 0) : QByteArray();
                    const auto folder = folder_of(files);
                    const Measured measured =
                        measured_since ? measure(folder->path(), {"MEASURES.DAT"}) : Measured{};
                    EXPECT_TRUE(settings_file_of(folder->path())) << "listed, whatever GLOBALS.DAT became";
                    const auto again = loaded(folder->path());
                    ASSERT_TRUE(again->stopped_write_note());
                    const StoppedWriteOutcome& note = *again->stopped_write_note();
                    EXPECT_EQ(read_file(folder->file(name)), stopped.before.at(name)) << note.line.toStdString();
                    if (measured_since) {
                        EXPECT_EQ(note.end, StoppedWriteEnd::LEFT);
                        EXPECT_TRUE(note.line.contains(name + " had lost its data and is put back from the copy kept "
                                                              "beside it"))
                            << note.line.toStdString();
                    } else {
                        EXPECT_EQ(note.end, StoppedWriteEnd::UNDONE);
                        EXPECT_EQ(differing(folder->contents(), stopped.before), QStringList());
                        if (lost == 7 - moved) {
                            EXPECT_EQ(note.line, "The upload stopped on " + folder->path() + " could not be finished (" +
                                                     name + " lost its data after it was put in place): it was undone: "
                                                            "the files it had replaced are as they were before it");
                        }
                    }
                    expect_usable(folder->path(), stopped.before, stopped.done, measured);
                }
            }
        }
    }
}

// The bytes of a file whose data the volume lost: zeros where they were.
QByteArray zeroed(const QByteArray& bytes)
{
    return QByteArray(bytes.size(), 0);
}

// A line of sentences: each begins with a capital letter, and none follows a semicolon.
void expect_sentences(const QString& line)
{
    ASSERT_FALSE(line.isEmpty());
    EXPECT_TRUE(line[0].isUpper()) << line.toStdString();
    static const QRegularExpression capital_after_semicolon(QStringLiteral("; \\p{Lu}\\p{Ll}"));
    EXPECT_FALSE(line.contains(capital_after_semicolon)) << line.toStdString();
}

// The copies and marks a stop leaves.
QStringList copies_in(const Contents& files)
{
    QStringList names;
    for (const auto& [name, bytes] : files)
        if (is_replaced_name(name) || is_mark_name(name))
            names.append(name);
    return names;
}

// Fault: the reading decided from what a fault left and took away the last way back: a moved file
// whose data the volume lost was put back from its copy and every other copy removed, where the
// upload's list had gone (or was cut short of any whole line), leaving one old file beside the
// new ones and nothing to tell the engineer; a staged file lost with the list left the set part
// old and its copies removed as of an upload that had completed; a copy put back, once its line
// was gone, no longer told its file as one of the set, and the next reading finished the set
// around the old file. A moved file whose data and copy are both gone was said as completed, and
// one beside its copy whose old checksum was damaged left as zeros. Now no copy goes while the
// set is part new, the copy put back stays beside its file, what is lost is said, and a second
// reading ends the same way and changes nothing.
TEST(Staging, NoReadingTakesAwayTheLastWayBackAndItsEndLastsFaultsAfterTheStopFault)
{
    const Stopped all(7);
    const Stopped six(6);
    const Stopped three(3);
    struct Case {
        std::string name;
        const Stopped& stopped;
        std::function<void(Contents& files)> fault;
        StoppedWriteEnd end;
        std::function<void(const StoppedWriteOutcome& note, const Contents& now)> expect;
    };
    std::vector<Case> cases;
    for (const QString& lost : all.names) {
        const auto put_back_and_kept = [=, &all](const StoppedWriteOutcome& note, const Contents& now) {
            EXPECT_EQ(now.at(lost), all.before.at(lost)) << "back from its copy";
            EXPECT_EQ(copies_in(now), copies_in(all.now)) << "every copy kept";
            EXPECT_TRUE(note.line.contains(lost + " had lost its data and is put back from the copy kept beside it"))
                << note.line.toStdString();
            EXPECT_TRUE(note.line.endsWith("before using the collector: that upload writes a whole set"))
                << note.line.toStdString();
            // Told by the records the upload wrote, whatever zeros the lost file holds.
            EXPECT_EQ(note.database, std::optional(fixture::project_glid));
        };
        // As uploads before left it: the list removed before the copies.
        cases.push_back({"the list gone, " + lost.toStdString() + " lost its data", all,
                         [=](Contents& files) {
                             files.erase(manifest_name());
                             files[lost] = zeroed(files.at(lost));
                         },
                         StoppedWriteEnd::LEFT, put_back_and_kept});
        cases.push_back({"the list cut short of a whole line, " + lost.toStdString() + " lost its data", all,
                         [=](Contents& files) {
                             files[manifest_name()] = files.at(manifest_name()).left(30);
                             files[lost] = zeroed(files.at(lost));
                         },
                         StoppedWriteEnd::LEFT, put_back_and_kept});
    }
    cases.push_back({"six moved, the staged GLOBALS.TVS lost and the list cut to nothing", six,
                     [](Contents& files) {
                         files.erase(staged_name(QStringLiteral("GLOBALS.DAT")));
                         files[manifest_name()] = {};
                     },
                     StoppedWriteEnd::LEFT,
                     [&](const StoppedWriteOutcome& note, const Contents& now) {
                         EXPECT_EQ(now.at(QStringLiteral("GLOBALS.DAT")), six.before.at(QStringLiteral("GLOBALS.DAT")));
                         EXPECT_EQ(copies_in(now), copies_in(six.now)) << "every copy kept";
                         EXPECT_TRUE(note.kept);
                     }});
    // The moved ROUTES.DAT lost its data, the list cut inside its line, MEASURES.DAT measured since.
    cases.push_back({"a copy put back where its line is cut, another measured since", three,
                     [&](Contents& files) {
                         const QByteArray& list = files.at(manifest_name());
                         files[manifest_name()] = list.left(list.indexOf("ROUTES.TVS") + 20);
                         files[QStringLiteral("ROUTES.DAT")] = zeroed(files.at(QStringLiteral("ROUTES.DAT")));
                     },
                     StoppedWriteEnd::LEFT,
                     [&](const StoppedWriteOutcome& note, const Contents& now) {
                         EXPECT_EQ(now.at(QStringLiteral("ROUTES.DAT")), three.before.at(QStringLiteral("ROUTES.DAT")));
                         EXPECT_TRUE(now.count(QStringLiteral("ROUTES.TVR"))) << "its copy stays beside it";
                         EXPECT_TRUE(note.unchecked.contains(QStringLiteral("MEASURES.DAT"))) << note.line.toStdString();
                     }});
    for (const bool listed : {false, true}) {
        cases.push_back({std::string("a moved file blank, its copy gone, ") + (listed ? "the list whole" : "the list gone"),
                         all,
                         [=](Contents& files) {
                             if (!listed)
                                 files.erase(manifest_name());
                             files.erase(QStringLiteral("TRAINS.TVR"));
                             files[QStringLiteral("TRAINS.DAT")] = zeroed(files.at(QStringLiteral("TRAINS.DAT")));
                         },
                         StoppedWriteEnd::LEFT,
                         [listed, &all](const StoppedWriteOutcome& note, const Contents& now) {
                             EXPECT_EQ(note.lost, QStringList{"TRAINS.DAT"});
                             EXPECT_EQ(note.database, std::optional(fixture::project_glid));
                             EXPECT_EQ(now.at(QStringLiteral("TRAINS.DAT")), zeroed(all.done.at(QStringLiteral("TRAINS.DAT"))));
                             EXPECT_TRUE(note.is_failure()) << "said in red";
                             EXPECT_TRUE(note.line.contains("TRAINS.DAT lost its data, and neither its new contents "
                                                            "nor a copy of it as it was are left"))
                                 << note.line.toStdString();
                             // Without the list, nothing rules out that the collector measured since. No
                             // other database made in a project is there to upload again.
                             EXPECT_TRUE(note.line.endsWith(
                                 (listed ? QStringLiteral(". Upload") : QStringLiteral(" measured since, then upload")) +
                                 " the database with the id " + QString::number(fixture::project_glid) +
                                 " again from the project that made it before using the collector: that upload writes "
                                 "a whole set"))
                                 << note.line.toStdString();
                             EXPECT_EQ(copies_in(now).size(), 6) << "every other copy kept";
                         }});
    }
    // Fault: the line told to upload again each other database whose records the lost file held,
    // the collector's own among them, which no project uploads. Now it names the others made in a
    // project, and only where the collector holds one.
    cases.push_back({"a moved file blank, its copy gone, another project's database beside", all,
                     [](Contents& files) {
                         files.erase(QStringLiteral("TRAINS.TVR"));
                         files[QStringLiteral("TRAINS.DAT")] = zeroed(files.at(QStringLiteral("TRAINS.DAT")));
                         user_settings_struct other;
                         other.header = fixture::header(0x777, 1, {1});
                         files[QStringLiteral("USER.DAT")] += fixture::file_of(std::vector{other});
                     },
                     StoppedWriteEnd::LEFT,
                     [](const StoppedWriteOutcome& note, const Contents&) {
                         EXPECT_TRUE(note.line.endsWith(" again from the project that made it before using the "
                                                        "collector: that upload writes a whole set. What TRAINS.DAT "
                                                        "held of the other databases made in a project that the "
                                                        "collector holds is gone too: upload the database with the "
                                                        "id 1911 to it again as well, from the project that made it"))
                             << note.line.toStdString();
                     }});
    // Fault: the line told to download, then upload again, of a collector that is then read no more.
    cases.push_back({"the moved GLOBALS.DAT blank, its copy gone", all,
                     [](Contents& files) {
                         files.erase(QStringLiteral("GLOBALS.TVR"));
                         files[QStringLiteral("GLOBALS.DAT")] = zeroed(files.at(QStringLiteral("GLOBALS.DAT")));
                     },
                     StoppedWriteEnd::LEFT,
                     [](const StoppedWriteOutcome& note, const Contents&) {
                         EXPECT_EQ(note.lost, QStringList{"GLOBALS.DAT"});
                         EXPECT_TRUE(note.line.endsWith(". " + settings_lost_text("GLOBALS.DAT")))
                             << note.line.toStdString();
                         EXPECT_FALSE(note.line.contains("Download")) << note.line.toStdString();
                     }});
    // Put back over nothing, a copy its line does not bear out shows no old contents: the set is
    // not said to be undone.
    cases.push_back({"a moved file blank beside its copy, its old checksum damaged", three,
                     [](Contents& files) {
                         files[manifest_name()] = with_sum_changed(files.at(manifest_name()), "MEASURES.DAT", 5);
                         files[QStringLiteral("MEASURES.DAT")] = zeroed(files.at(QStringLiteral("MEASURES.DAT")));
                     },
                     StoppedWriteEnd::LEFT,
                     [&](const StoppedWriteOutcome& note, const Contents& now) {
                         EXPECT_EQ(now.at(QStringLiteral("MEASURES.DAT")), three.before.at(QStringLiteral("MEASURES.DAT")));
                         EXPECT_EQ(copies_in(now), copies_in(three.now)) << "every copy kept";
                         EXPECT_TRUE(note.line.contains("neither its new contents nor old ones that a copy or the "
                                                        "list bears out are in MEASURES.DAT"))
                             << note.line.toStdString();
                     }});
    // A file that holds neither version is named, whatever the rest of the set shows.
    const auto lost_alone = [](const QString& name, const Stopped& stopped) {
        return [name, &stopped](const StoppedWriteOutcome& note, const Contents& now) {
            EXPECT_EQ(note.lost, QStringList{name});
            EXPECT_TRUE(note.is_failure()) << "said in red";
            EXPECT_TRUE(note.line.contains(name + " lost its data")) << note.line.toStdString();
            EXPECT_TRUE(note.line.contains("before using the collector")) << note.line.toStdString();
            EXPECT_EQ(now.at(name), zeroed(stopped.done.at(name)));
        };
    };
    const Stopped four(4);
    cases.push_back({"four moved, the list cut inside a later line, MEASURES.DAT zeroed and its copy gone", four,
                     [](Contents& files) {
                         const QByteArray& list = files.at(manifest_name());
                         files[manifest_name()] = list.left(list.indexOf("MEASURES.TVS") + 20);
                         files.erase(QStringLiteral("MEASURES.TVR"));
                         files[QStringLiteral("MEASURES.DAT")] = zeroed(files.at(QStringLiteral("MEASURES.DAT")));
                     },
                     StoppedWriteEnd::LEFT, lost_alone(QStringLiteral("MEASURES.DAT"), four)});
    cases.push_back({"four moved, the list gone, ROUTES.DAT zeroed and its copy gone", four,
                     [](Contents& files) {
                         files.erase(manifest_name());
                         files.erase(QStringLiteral("ROUTES.TVR"));
                         files[QStringLiteral("ROUTES.DAT")] = zeroed(files.at(QStringLiteral("ROUTES.DAT")));
                     },
                     StoppedWriteEnd::LEFT, lost_alone(QStringLiteral("ROUTES.DAT"), four)});
    // Half a copy is no way back: it is not put over the zeros.
    cases.push_back({"the list whole, a moved file zeroed, its copy cut in half", all,
                     [](Contents& files) {
                         const QByteArray& copy = files.at(QStringLiteral("MEASURES.TVR"));
                         files[QStringLiteral("MEASURES.TVR")] = copy.left(copy.size() / 2);
                         files[QStringLiteral("MEASURES.DAT")] = zeroed(files.at(QStringLiteral("MEASURES.DAT")));
                     },
                     StoppedWriteEnd::LEFT, lost_alone(QStringLiteral("MEASURES.DAT"), all)});
    // A list set aside over a lost file names it.
    cases.push_back({"every copy gone, the list cut to its first line, ROUTES.DAT zeroed", all,
                     [](Contents& files) {
                         for (const QString& name : copies_in(files))
                             files.erase(name);
                         const QByteArray& list = files.at(manifest_name());
                         files[manifest_name()] = list.left(list.indexOf('\n') + 1);
                         files[QStringLiteral("ROUTES.DAT")] = zeroed(files.at(QStringLiteral("ROUTES.DAT")));
                     },
                     StoppedWriteEnd::LEFT,
                     [lost = lost_alone(QStringLiteral("ROUTES.DAT"), all)](const StoppedWriteOutcome& note,
                                                                           const Contents& now) {
                         lost(note, now);
                         EXPECT_TRUE(note.line.contains("set aside as TVUPL001.TVM")) << note.line.toStdString();
                     }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contents files = c.stopped.now;
        c.fault(files);
        const auto folder = folder_of(files);
        const auto again = loaded(folder->path());
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(note.end, c.end) << note.line.toStdString();
        expect_sentences(note.line);
        const Contents now = folder->contents();
        c.expect(note, now);
        // Its zeros are no records: an upload over it writes none of them back.
        for (const RecordFile* file : std::as_const(*again).files())
            if (note.lost.contains(file->file_name(), Qt::CaseInsensitive)) {
                EXPECT_EQ(file->record_count(), 0) << file->file_name().toStdString();
                EXPECT_TRUE(file->kept().isEmpty()) << file->file_name().toStdString();
            }
        // The second reading: the same end, nothing more changed; where only a list set aside is
        // left, nothing more is said.
        const bool anything_left = !not_set_aside(leftovers(folder->path())).isEmpty();
        const auto second = loaded(folder->path());
        if (c.end == StoppedWriteEnd::LEFT && anything_left) {
            ASSERT_TRUE(second->stopped_write_note());
            EXPECT_EQ(second->stopped_write_note()->end, StoppedWriteEnd::LEFT) << second->stopped_write_note()->line.toStdString();
            EXPECT_EQ(second->stopped_write_note()->lost, note.lost);
        } else {
            EXPECT_FALSE(second->stopped_write_note());
        }
        EXPECT_EQ(differing(folder->contents(), now), QStringList());
        if (note.lost.isEmpty())
            expect_usable(folder->path(), c.stopped.before, c.stopped.done);
    }
}

// Fault: an upload whose files were all in place, its list then damaged past any whole line or
// replaced by another folder's, left the capture specifications it wrote unlocked, and the line
// said only that the list was set aside. The collector's records tell whose they are: the copies
// and the files in place differ in the records of one database made in a project.
TEST(Staging, AFinishedUploadWhoseListCannotTellIsLockedByTheDatabaseItsRecordsName)
{
    const Stopped all(7);
    const RemovableFolder other({.glid = 0x0000'5e1f'0000'0777});
    const StoppedUpload elsewhere(other);
    const QByteArray foreign = read_file(QDir(other.away).filePath(manifest_name()));
    // Another collector's upload of the same records: the files it lists as here, what it
    // replaced not.
    QByteArray same_records = all.list;
    for (const QByteArray& target : targets_of(all.list))
        same_records = with_sum_changed(same_records, target, 5);
    for (const QByteArray& list : {all.list.left(20), foreign, same_records, QByteArray()}) {
        SCOPED_TRACE(list.left(30).toStdString());
        Contents files = all.now;
        if (list.isEmpty())
            files.erase(manifest_name());
        else
            files[manifest_name()] = list;
        const auto folder = folder_of(files);
        const auto again = loaded(folder->path());
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
        ASSERT_TRUE(note.finished) << note.line.toStdString();
        EXPECT_EQ(note.finished->glid, fixture::project_glid);
        EXPECT_TRUE(note.finished->every_spec);
        EXPECT_FALSE(note.line.contains("only by uploading")) << note.line.toStdString();
        ASSERT_EQ(again->pending_locks().size(), 1);
        EXPECT_EQ(again->pending_locks()[0].glid, fixture::project_glid);
        EXPECT_EQ(not_set_aside(differing(folder->contents(), all.done)), QStringList{locks_name()});
        EXPECT_EQ(copies_in(folder->contents()), QStringList());
    }
}

// The check that a target reads as whole records guards its copy: a moved file cut short of a
// whole record is no file the collector wrote, and its copy stays beside it.
TEST(Staging, AMovedFileCutShortOfAWholeRecordKeepsItsCopy)
{
    const Stopped all(7);
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "the list whole" : "the list gone");
        Contents files = all.now;
        if (!listed)
            files.erase(manifest_name());
        const QString cut = QStringLiteral("POINTS.DAT");
        files[cut] = files.at(cut).left(files.at(cut).size() - 7);
        const auto folder = folder_of(files);
        const auto again = loaded(folder->path());
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(read_file(folder->file(replaced_name(cut))), all.before.at(cut)) << note.line.toStdString();
        // Holding neither version, it is named, and the upload is not said to be finished.
        EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
        EXPECT_TRUE(note.line.contains("neither its new contents nor old ones that a copy or the list bears out are in "
                                       "POINTS.DAT"))
            << note.line.toStdString();
    }
}

// Fault: with the list cut or damaged, a set part in place whose other files could not follow had
// every copy removed, and the next upload then wrote every capture specification of the database
// again beside itself. Now a set left part new keeps its copies, and what is left stays for the
// upload that writes a whole set. Cut at every line's end and either side, after any number of
// moves, with and without the collector measuring since.
TEST(Staging, ACutListLeavesNoSetWorseThanItFoundItCutListFault)
{
    for (int moved = 0; moved <= 7; ++moved) {
        const Stopped stopped(moved);
        for (const bool measured_since : {false, true}) {
            if (measured_since && moved == 0)
                continue;
            for (const qsizetype cut : cuts_of(stopped.list)) {
                SCOPED_TRACE(::testing::Message() << moved << " moved, cut to " << cut
                                                  << (measured_since ? ", MEASURES.DAT measured" : ""));
                Contents files = stopped.now;
                files[manifest_name()] = stopped.list.left(cut);
                const auto folder = folder_of(files);
                const Measured measured = measured_since ? measure(folder->path(), {"MEASURES.DAT"}) : Measured{};
                const Contents left = folder->contents();
                const auto again = loaded(folder->path());
                ASSERT_TRUE(again->stopped_write_note());
                const StoppedWriteOutcome& note = *again->stopped_write_note();
                const Contents now = folder->contents();
                // A set part new: each file old or new, and the copy of each one new beside it.
                const bool part_new = std::any_of(stopped.names.begin(), stopped.names.end(), [&](const QString& n) {
                    return now.at(n) != stopped.before.at(n);
                }) && std::any_of(stopped.names.begin(), stopped.names.end(), [&](const QString& n) {
                    return now.at(n) == stopped.before.at(n);
                });
                if (part_new) {
                    EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
                    // Everything is kept; a list that tells nothing is set aside.
                    Contents kept = left;
                    if (!now.count(manifest_name()))
                        kept[QStringLiteral("TVUPL001.TVM")] = kept.extract(manifest_name()).mapped();
                    EXPECT_EQ(differing(now, kept), QStringList());
                }
                expect_usable(folder->path(), stopped.before, stopped.done, measured);
            }
        }
    }
}

// Fault: a file the upload made new (the collector had no MEASURES.DAT) moved in first, then the
// list cut: the reading said none of the files had been put in place and left MEASURES.DAT new
// beside the old files. The list names the files made new first, so that a cut list still tells
// them, and a mark beside such a file tells it without the list: it counts as moved in, and the
// set ends one way, or, where nothing checks it, is left whole for the next upload.
TEST(Staging, AFileTheUploadMadeNewCountsAsMovedInMadeNewFault)
{
    const RemovableFolder folder;
    ASSERT_TRUE(QFile::remove(QDir(folder.mount).filePath(QStringLiteral("MEASURES.DAT"))));
    const StoppedUpload upload(folder, 1);
    const Contents now = Folder::contents_of(folder.away);
    Contents before = folder.before;
    before.erase(QStringLiteral("MEASURES.DAT"));
    ASSERT_FALSE(now.count(QStringLiteral("MEASURES.TVR")));
    ASSERT_TRUE(now.count(mark_name(QStringLiteral("MEASURES.DAT"))));
    ASSERT_EQ(now.at(QStringLiteral("MEASURES.DAT")), upload.done.at(QStringLiteral("MEASURES.DAT")));
    const QByteArray list = now.at(manifest_name());
    ASSERT_TRUE(list.split('\n').value(2).startsWith("MEASURES.TVS\tMEASURES.DAT\t")) << "listed first";
    ASSERT_TRUE(list.mid(list.indexOf("\nKEEPS\t")).startsWith("\nKEEPS\tMEASURES.DAT\t")) << "kept first";
    std::set<qsizetype> cuts = cuts_of(list);
    // -1: the list lost.
    cuts.insert(-1);
    for (const bool measured_since : {false, true}) {
        for (const qsizetype cut : cuts) {
            SCOPED_TRACE(::testing::Message() << "cut to " << cut << (measured_since ? ", measured" : ""));
            Contents files = now;
            if (cut < 0)
                files.erase(manifest_name());
            else
                files[manifest_name()] = list.left(cut);
            const auto away = folder_of(files);
            const Measured measured = measured_since ? measure(away->path(), {"MEASURES.DAT"}) : Measured{};
            const auto again = loaded(away->path());
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            const Contents after = away->contents();
            // Its line follows the head and the line of the set's names; the lines of what the
            // collector keeps of each file follow the files' lines, its own first.
            const bool line_whole = cut > list.indexOf('\n', list.indexOf('\n', list.indexOf('\n') + 1) + 1);
            const qsizetype keeps = list.indexOf("\nKEEPS\t");
            const bool all_lines = cut > keeps;
            const bool kept_whole = cut > list.indexOf('\n', keeps + 1);
            if (!line_whole) {
                // Its mark tells it as moved in; nothing checks it: everything stays for the next upload.
                EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
                QStringList left = leftovers(folder.away);
                left.removeAll(manifest_name());
                EXPECT_EQ(not_set_aside(leftovers(away->path())), left);
                EXPECT_TRUE(after.count(QStringLiteral("MEASURES.DAT")));
            } else if (all_lines && (!measured_since || kept_whole)) {
                EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
            } else if (measured_since) {
                // Without what the collector keeps of it, nothing tells a change of it as its own.
                EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
                EXPECT_TRUE(again->holds_stopped_write());
            } else {
                // Taken back with the others: the upload had made it.
                EXPECT_EQ(note.end, StoppedWriteEnd::UNDONE) << note.line.toStdString();
                EXPECT_FALSE(after.count(QStringLiteral("MEASURES.DAT")));
            }
            expect_usable(away->path(), before, upload.done, measured);
        }
    }
}

// Fault: an upload list the reading could not tie to the folder was acted upon: one of another
// folder naming files not moved here undid the set in red and removed every staged file and
// copy, also those of files it does not name; one naming files moved here finished it with the
// others still old; an earlier upload's list beside the files it wrote was said to be undone.
// Now a list none of whose lines a staged file or copy bears out is set aside, and what else is
// left is ended as without a list.
TEST(Staging, AListTheReadingCannotTieToTheFolderIsSetAsideForeignListFault)
{
    const RemovableFolder other({.glid = 0x0000'5e1f'0000'0777});
    const StoppedUpload elsewhere(other);
    const QByteArray foreign = read_file(QDir(other.away).filePath(manifest_name()));
    ASSERT_FALSE(foreign.isEmpty());
    // The foreign list with the lines of the named files only, whole.
    const auto naming = [&](const QStringList& names) {
        QList<QByteArray> lines;
        for (const QByteArray& line : foreign.split('\n'))
            if (line.split('\t').size() == 6 && names.contains(QString::fromUtf8(line.split('\t')[1])))
                lines.append(line);
        return "TERVALIS STAGED FILES 4\n" + lines.join('\n') + "\nEND " + QByteArray::number(lines.size()) + '\n';
    };
    const QString named = QStringLiteral("GLOBALS.DAT, TRAINS.DAT, POINTS.DAT, DIAGRAMM.DAT, FIELDS.DAT, ROUTES.DAT, "
                                         "ROUTEMES.DAT, MEASURES.DAT");
    const QString none_as = QStringLiteral(", but none of the staged files and copies there is as it lists them: it "
                                           "cannot be acted upon and is set aside as ");
    const QString nothing_as = QStringLiteral(", but nothing else of an upload is there and none of the files it names "
                                              "is as it lists them: it cannot be acted upon and is set aside as ");
    struct Case {
        const char* name;
        int moved;  // by this folder's own stopped upload, -1 for none
        QByteArray list;
        QStringList taken;  // names set aside before
        QString as;
        QString line;   // after the folder
        StoppedWriteEnd end;
    };
    const Case cases[] = {
        {"another collector's list alone", -1, foreign, {}, "TVUPL001.TVM",
         " names " + named + nothing_as + "TVUPL001.TVM", StoppedWriteEnd::SET_ASIDE},
        {"one more", -1, foreign, {"TVUPL001.TVM"}, "TVUPL002.TVM", " names " + named + nothing_as + "TVUPL002.TVM",
         StoppedWriteEnd::SET_ASIDE},
        {"a damaged list alone", -1, foreign.left(20), {}, "TVUPL001.TVM",
         " is damaged and names no file whole: it cannot be acted upon and is set aside as TVUPL001.TVM",
         StoppedWriteEnd::SET_ASIDE},
        {"another folder's list naming files not moved here", 3,
         naming({"GLOBALS.DAT", "TRAINS.DAT", "POINTS.DAT", "DIAGRAMM.DAT", "FIELDS.DAT"}), {}, "TVUPL001.TVM",
         " names GLOBALS.DAT, TRAINS.DAT, POINTS.DAT, DIAGRAMM.DAT, FIELDS.DAT" + none_as + "TVUPL001.TVM",
         StoppedWriteEnd::LEFT},
        {"another folder's list naming files moved here", 4,
         naming({"FIELDS.DAT", "ROUTES.DAT", "ROUTEMES.DAT", "MEASURES.DAT"}), {}, "TVUPL001.TVM",
         " names FIELDS.DAT, ROUTES.DAT, ROUTEMES.DAT, MEASURES.DAT" + none_as + "TVUPL001.TVM",
         StoppedWriteEnd::LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contents files;
        Contents before;
        Contents done;
        QByteArray list = c.list;
        if (c.moved < 0) {
            const Folder plain;
            files = before = done = plain.contents();
        } else {
            const Stopped stopped(c.moved, true);
            before = stopped.before;
            done = stopped.done;
            files = stopped.now;
        }
        files[manifest_name()] = list;
        for (const QString& name : c.taken)
            files[name] = QByteArray("set aside before");
        const auto folder = folder_of(files);
        Contents expected = files;
        expected.erase(manifest_name());
        expected[c.as] = list;

        const auto again = loaded(folder->path());
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(note.end, c.end);
        const QString line = "The upload list on " + folder->path() + c.line;
        if (c.end == StoppedWriteEnd::SET_ASIDE) {
            EXPECT_EQ(note.line, line);
            EXPECT_FALSE(note.is_failure());
        } else {
            // This folder's own stop, as without a list: its files and copies all kept. Said in a
            // sentence of its own: once it followed a semicolon with its capital letter.
            EXPECT_TRUE(note.line.startsWith(line + ". The upload stopped on " + folder->path() +
                                             " can be neither finished"))
                << note.line.toStdString();
            expect_sentences(note.line);
            EXPECT_TRUE(note.line.contains(" without its list of files")) << note.line.toStdString();
        }
        EXPECT_EQ(differing(folder->contents(), expected), QStringList());
        EXPECT_FALSE(note.finished) << "nothing is locked on its word";
        EXPECT_EQ(read_file(folder->file(c.as)), list) << "the list set aside is kept";
        expect_usable(folder->path(), before, done);
        // Once an upload put a whole set in place, no list set aside is left to tell of anything.
        EXPECT_EQ(not_set_aside(leftovers(folder->path())), leftovers(folder->path()));
    }
}

// Fault: an upload stopped after its list was removed and before its copies were, or a reading
// stopped while it wrote the list of locks, was said as files left by a failed upload, though
// the upload had reached the collector whole; an upload's list left beside the files it put in
// place, its copies gone, was set aside as another folder's. The list now goes after the copies.
TEST(Staging, WhatAnUploadThatHadCompletedLeftIsSaidSoCompletedUploadFault)
{
    const QByteArray locks("TERVALIS LOCKS 1\nLOCK\t" + QByteArray::number(fixture::project_glid) +
                           "\tPlant\t%2Fp.tvp\nSPEC\t1\t2\t3\nEND 2\n");
    const QString completed = QStringLiteral(" by an upload that had completed are removed");
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> leave;
        QString line;  // after the folder
        StoppedWriteEnd end = StoppedWriteEnd::FINISHED;
    };
    const auto remove = [](const QString& folder, const QStringList& names) {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath(name)));
    };
    // Without a line to check them, the files moved in beside their copies are said to be taken so.
    const auto unchecked = [&](const char* files) {
        return completed + QStringLiteral("; ") + QLatin1String(files) +
               QStringLiteral(" are taken as the upload put them in place, though no line of the list is left to "
                              "check them: their copies are removed");
    };
    const Case cases[] = {
        {"the list removed, the copies not", [&](const QString& f) { remove(f, {manifest_name()}); },
         unchecked("GLOBALS.DAT, TRAINS.DAT, POINTS.DAT, DIAGRAMM.DAT, FIELDS.DAT, ROUTES.DAT, ROUTEMES.DAT, "
                   "MEASURES.DAT")},
        {"the list and three copies removed",
         [&](const QString& f) { remove(f, {manifest_name(), "GLOBALS.TVR", "POINTS.TVR", "MEASURES.TVR"}); },
         unchecked("TRAINS.DAT, DIAGRAMM.DAT, FIELDS.DAT, ROUTES.DAT, ROUTEMES.DAT")},
        // Strays alone tell no upload that had completed.
        {"a list of locks being written by a later reading",
         [&](const QString& f) {
             remove(f, QDir(f).entryList({"*.TVR", manifest_name()}, QDir::Files));
             fixture::write_file(f, QStringLiteral("TVLOCK.TVN"), locks.left(30));
         },
         " are removed: nothing else of an upload is there", StoppedWriteEnd::REMOVED},
        // Fault: said "nothing else of an upload is there" beside the list a reading set aside.
        {"a list of locks being written, beside a list set aside",
         [&](const QString& f) {
             remove(f, QDir(f).entryList({"*.TVR"}, QDir::Files));
             ASSERT_TRUE(QFile::rename(QDir(f).filePath(manifest_name()), QDir(f).filePath("TVUPL001.TVM")));
             fixture::write_file(f, QStringLiteral("TVLOCK.TVN"), locks.left(30));
         },
         " are removed; beside the files is still the list of an upload set aside as TVUPL001.TVM, which cannot be "
         "acted upon and goes with the next upload",
         StoppedWriteEnd::REMOVED},
        {"the copies removed, the list not",
         [&](const QString& f) { remove(f, QDir(f).entryList({"*.TVR"}, QDir::Files)); },
         " had put its 8 files in place: its list of files, left on the collector, is removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemovableFolder folder;
        const StoppedUpload upload(folder, 8);
        fixture::write_file(folder.away, locks_name(), locks);
        Contents done = upload.done;
        done[locks_name()] = locks;
        c.leave(folder.away);

        const auto again = loaded(folder.away);
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        const QString head = c.end == StoppedWriteEnd::REMOVED       ? "Files an upload left on "
                             : c.line.startsWith(completed)           ? "Files left on "
                             : c.line.startsWith(QLatin1String(" had")) ? "The upload to "
                                                                      : "The upload stopped on ";
        EXPECT_EQ(note.line, head + folder.away + c.line);
        EXPECT_EQ(note.end, c.end);
        EXPECT_FALSE(note.is_failure());
        // A list set aside stays.
        if (const QString aside = QDir(folder.away).filePath("TVUPL001.TVM"); QFileInfo::exists(aside))
            done["TVUPL001.TVM"] = read_file(aside);
        EXPECT_EQ(differing(Folder::contents_of(folder.away), done), QStringList());
        EXPECT_EQ(again->pending_locks().size(), 1);
    }
}

// Fault: every file the reading could not read, move or remove was said as a set that can be
// neither finished nor undone. That verdict is now kept for the files as they are; a refusal of
// the system is an end of its own, and the next reading tries again.
TEST(Staging, AReadingThatCannotEndAStoppedSetIsToldApartFromNeitherFinishedNorUndoneFault)
{
    struct Case {
        const char* name;
        std::function<WriteSeams(const QString& folder)> seams;
        std::function<void(const QString& folder)> change;
        StoppedWriteEnd end;
        QString line;
    };
    const auto at = [](const QString& folder, const char* name) { return QDir(folder).filePath(name); };
    const Case cases[] = {
        {"a moved file unreadable",
         [&](const QString& f) { return reading_fails([=](const QString& path) { return path == at(f, "MEASURES.DAT"); }); },
         {}, StoppedWriteEnd::INTERRUPTED,
         "The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: "
         "%1/MEASURES.DAT cannot be read: Permission denied"},
        {"moves refused",
         [](const QString&) {
             WriteSeams seams;
             seams.move = [](const QString&, const QString&) { return std::optional(SystemRefusal(EIO)); };
             return seams;
         },
         {}, StoppedWriteEnd::INTERRUPTED,
         "The upload stopped on %1 could not be ended now, and is left for the next reading of the collector: "
         "what the reading does cannot be written to it first: Input/output error"},
        {"a moved and an unmoved file changed", [](const QString&) { return WriteSeams{}; },
         [&](const QString& f) {
             spoil(at(f, "MEASURES.DAT"));
             spoil(at(f, "POINTS.DAT"));
         },
         StoppedWriteEnd::LEFT, "The upload stopped on %1 can be neither finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemovableFolder folder;
        const StoppedUpload upload(folder);
        if (c.change)
            c.change(folder.away);
        const Contents left = Folder::contents_of(folder.away);
        PellixHandler again(folder.away, c.seams(folder.away));
        try {
            again.load_database();
        } catch (const FileError&) {
        }
        ASSERT_TRUE(again.stopped_write_note());
        const StoppedWriteOutcome& note = *again.stopped_write_note();
        EXPECT_EQ(note.end, c.end);
        EXPECT_TRUE(note.failed());
        EXPECT_TRUE(note.is_failure());
        EXPECT_TRUE(note.line.startsWith(QString(c.line).arg(folder.away))) << note.line.toStdString();
        EXPECT_EQ(differing(Folder::contents_of(folder.away), left), QStringList());
        EXPECT_TRUE(again.holds_stopped_write());
    }
}

// The old whole set comes back from any point of its undoing: a reading stopped while it put
// the replaced files back is taken on by the next one.
TEST(Staging, AnUndoingStoppedPartWayIsFinishedByTheNextReading)
{
    for (const int put_back : {0, 1, 2}) {
        SCOPED_TRACE(put_back);
        const RemovableFolder folder({.lower_case_names = true});
        const StoppedUpload upload(folder);
        ASSERT_TRUE(QFile::remove(QDir(folder.away).filePath(QStringLiteral("TRAINS.TVS"))));

        auto moves = std::make_shared<int>(0);
        WriteSeams stopping;
        stopping.move = [=](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            if ((*moves)++ == put_back)
                return SystemRefusal(EIO);
            return default_move_file()(from, to);
        };
        PellixHandler stopped(folder.away, stopping);
        stopped.load_database();
        ASSERT_TRUE(stopped.stopped_write_note());
        EXPECT_TRUE(stopped.stopped_write_note()->failed());
        EXPECT_TRUE(leftovers(folder.away).contains(manifest_name()));

        const auto again = loaded(folder.away);
        ASSERT_TRUE(again->stopped_write_note());
        EXPECT_FALSE(again->stopped_write_note()->failed()) << again->stopped_write_note()->line.toStdString();
        EXPECT_EQ(differing(Folder::contents_of(folder.away), folder.before), QStringList());
    }
}

// The folder's device as the syncs leave it: a sync that goes through brings the folder as it is
// there; the `failing`-th one (from 0) fails and drops every change since the last one that went
// through, as a device does that lost the pages it failed to write.
WriteSeams syncs_dropped_at(const QString& folder, int failing, const std::shared_ptr<int>& syncs)
{
    auto disk = std::make_shared<Contents>(Folder::contents_of(folder));
    WriteSeams seams;
    seams.sync = [=](const QString& synced) -> std::optional<SystemRefusal> {
        if ((*syncs)++ != failing) {
            *disk = Folder::contents_of(folder);
            return sync_folder(synced);
        }
        for (const auto& [name, bytes] : Folder::contents_of(folder)) {
            if (!disk->count(name)) {
                EXPECT_TRUE(QFile::remove(QDir(folder).filePath(name)));
            }
        }
        for (const auto& [name, bytes] : *disk) {
            QFile file(QDir(folder).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        }
        return SystemRefusal(EIO);
    };
    return seams;
}

// Whichever sync of an upload fails and loses what came before it, the next reading leaves the
// old set or the new one whole, and the new one where the upload said it was written.
TEST(Staging, AnUploadWhoseSyncLosesWhatCameBeforeLeavesTheOldOrTheNewSetSyncLostFault)
{
    for (int failing = 0;; ++failing) {
        SCOPED_TRACE(::testing::Message() << "sync " << failing << " lost");
        const RemovableFolder c;
        auto syncs = std::make_shared<int>(0);
        bool written = true;
        {
            tervalis::testing::LogCapture log;
            const auto handler = loaded(c.mount, syncs_dropped_at(c.mount, failing, syncs));
            change(*handler);
            const Contents done = saved(c.before, *handler);
            try {
                handler->save_files(upload_files(*handler));
            } catch (const CollectorWriteError&) {
                written = false;
            }
            loaded(c.mount);
            const QStringList from_old = not_set_aside(differing(Folder::contents_of(c.mount), c.before));
            const QStringList from_new = not_set_aside(differing(Folder::contents_of(c.mount), done));
            EXPECT_TRUE(from_new.isEmpty() || (!written && from_old.isEmpty()))
                << from_old.join(' ').toStdString() << " | " << from_new.join(' ').toStdString();
        }
        EXPECT_EQ(not_set_aside(leftovers(c.mount)), QStringList());
        if (*syncs <= failing)
            break;
    }
}

// Fault: a reading whose folder sync failed after it put the copies back went on to remove the
// list and the staged files, so that the copies' moves the device lost left the moved files new
// beside the old ones, which the next reading took as an upload that had completed. Whichever
// sync of the reading fails and loses what came before it, the next reading ends the set whole.
TEST(Staging, AReadingWhoseSyncLosesItsLastStepsLeavesTheSetWholeForTheNextReadingSyncLostFault)
{
    for (const bool undone : {true, false}) {
        for (int failing = 0;; ++failing) {
            SCOPED_TRACE(::testing::Message() << (undone ? "undone" : "finished") << ", sync " << failing << " lost");
            const RemovableFolder folder({.lower_case_names = true});
            const StoppedUpload upload(folder);
            if (undone) {
                ASSERT_TRUE(QFile::remove(QDir(folder.away).filePath(QStringLiteral("TRAINS.TVS"))));
            }
            auto syncs = std::make_shared<int>(0);
            {
                tervalis::testing::LogCapture log;
                PellixHandler stopped(folder.away, syncs_dropped_at(folder.away, failing, syncs));
                try {
                    stopped.load_database();
                } catch (const FileError&) {
                }
                ASSERT_TRUE(stopped.stopped_write_note());
            }
            const auto again = loaded(folder.away);
            EXPECT_EQ(not_set_aside(differing(Folder::contents_of(folder.away), undone ? folder.before : upload.done)),
                      QStringList());
            EXPECT_EQ(not_set_aside(leftovers(folder.away)), QStringList());
            if (*syncs <= failing)
                break;
        }
    }
}

UploadLocks locks_of(std::uint64_t glid, QList<std::array<std::uint16_t, 3>> specs)
{
    return {glid, QStringLiteral("Завод\t№1"), QStringLiteral("/home/u/North plant.tvp"), std::move(specs)};
}

// The locks a stopped upload names in its manifest are noted on the collector by the reading
// that finishes it, for the project that holds the database; the list keeps one entry per
// database until that project takes it.
TEST(Staging, TheLocksOfAFinishedUploadAreNotedUntilTheirProjectTakesThem)
{
    const RemovableFolder folder;
    const QString locks_path = QDir(folder.away).filePath(locks_name());
    int round = 0;
    const auto stop_and_read = [&](const UploadLocks& locks) {
        if (!QFileInfo::exists(folder.mount)) {
            EXPECT_TRUE(QDir().rename(folder.away, folder.mount));
        }
        const auto handler = loaded(folder.mount, moves_stopped_after(3, folder));
        change(*handler, round++);
        EXPECT_THROW(handler->save_files(upload_files(*handler), {}, locks), CollectorWriteError);
        if (round == 1) {
            EXPECT_FALSE(QFileInfo::exists(locks_path)) << "noted once the set is in place";
        }
        return loaded(folder.away);
    };

    const UploadLocks first = locks_of(17, {{1, 2, 3}, {1, 2, 4}});
    auto again = stop_and_read(first);
    ASSERT_TRUE(again->stopped_write_note());
    ASSERT_TRUE(again->stopped_write_note()->finished);
    EXPECT_EQ(*again->stopped_write_note()->finished, first);
    EXPECT_EQ(again->pending_locks(), QList<UploadLocks>{first});
    EXPECT_FALSE(loaded(folder.away)->stopped_write_note());
    EXPECT_EQ(loaded(folder.away)->pending_locks(), QList<UploadLocks>{first});

    // Another database's upload is noted beside it; the same database's again adds what it wrote.
    const UploadLocks other = locks_of(18, {{5, 0, 0}});
    again = stop_and_read(other);
    again = stop_and_read(locks_of(17, {{1, 2, 4}, {7, 1, 1}}));
    UploadLocks both = first;
    both.specs.append({7, 1, 1});
    EXPECT_EQ(again->pending_locks(), (QList<UploadLocks>{both, other}));

    again->drop_pending_locks(17);
    EXPECT_EQ(again->pending_locks(), QList<UploadLocks>{other});
    EXPECT_EQ(loaded(folder.away)->pending_locks(), QList<UploadLocks>{other});
    again->drop_pending_locks(18);
    EXPECT_FALSE(QFileInfo::exists(locks_path));
    EXPECT_EQ(leftovers(folder.away), QStringList());

    // A damaged list is passed over and said so; nothing is locked by it.
    fixture::write_file(folder.away, locks_name(), QByteArray("TERVALIS LOCKS 1\nLOCK\t17\n"));
    tervalis::testing::LogCapture log;
    EXPECT_TRUE(loaded(folder.away)->pending_locks().isEmpty());
    EXPECT_EQ(log.lines_starting_with("WARNING:root:" + locks_path + " is damaged").size(), 1);
}

// A manifest written before manifests named what to lock is finished as before.
TEST(Staging, AManifestOfTheFirstKindIsStillFinished)
{
    const RemovableFolder folder;
    const StoppedUpload upload(folder);
    QFile manifest(QDir(folder.away).filePath(manifest_name()));
    ASSERT_TRUE(manifest.open(QIODevice::ReadWrite));
    QByteArray text = manifest.readAll();
    ASSERT_TRUE(text.startsWith("TERVALIS STAGED FILES 10\nSET\t"));
    // The first kind has neither the line of the set's names nor its count, nor what the collector
    // keeps of each file.
    QList<QByteArray> lines = text.split('\n');
    lines[0] = "TERVALIS STAGED FILES 1";
    lines.removeAt(1);
    lines.removeIf([](const QByteArray& line) { return line.startsWith("KEEPS\t"); });
    lines[lines.size() - 2] = "END " + QByteArray::number(lines.size() - 3);
    text = lines.join('\n');
    ASSERT_TRUE(manifest.resize(0));
    manifest.write(text);
    manifest.close();

    const auto again = loaded(folder.away);
    ASSERT_TRUE(again->stopped_write_note());
    EXPECT_EQ(again->stopped_write_note()->line,
              "The upload stopped on " + folder.away + " was finished: its 8 files are in place");
    EXPECT_FALSE(again->stopped_write_note()->finished);
    EXPECT_TRUE(again->pending_locks().isEmpty());
    EXPECT_EQ(differing(Folder::contents_of(folder.away), upload.done), QStringList());
}

// What the next reading says of the folder is what its files show: finished where every record
// file is new, undone or removed where every one is as before; any other end is said in red and
// says to upload again; nothing said where the set is whole.
void expect_told_truly(const QString& folder, const Contents& before, const Contents& done, const QStringList& names,
                       const std::optional<StoppedWriteOutcome>& note)
{
    const Contents now = Folder::contents_of(folder);
    const QStringList from_new = records_differing(now, done, names);
    const QStringList from_old = records_differing(now, before, names);
    if (!note) {
        EXPECT_TRUE(from_new.isEmpty() || from_old.isEmpty()) << "nothing said of a set part new";
        QStringList left = not_set_aside(leftovers(folder));
        left.removeAll(locks_name());
        EXPECT_EQ(left, QStringList());
        return;
    }
    const std::string line = note->line.toStdString();
    switch (note->end) {
    case StoppedWriteEnd::FINISHED: EXPECT_EQ(from_new, QStringList()) << line; break;
    case StoppedWriteEnd::UNDONE:
    case StoppedWriteEnd::REMOVED: EXPECT_EQ(from_old, QStringList()) << line; break;
    case StoppedWriteEnd::LEFT:
        EXPECT_TRUE(note->is_failure()) << line;
        EXPECT_TRUE(note->line.contains("before using the collector")) << line;
        break;
    default: ADD_FAILURE() << line;
    }
}

// Fault: an upload noted its locks before it removed its copies, so that a stop there and a moved
// file's data lost since left a set the reading rightly undid and a project that locked what the
// collector does not hold; a list removed before the copies left a set the reading could then
// only leave part new. Stopped at each of its write steps, with and without TRAINS.DAT zeroed
// after the stop, the next reading says what the files show; a set whose copies are left beside
// it ends whole, and only a set that ends new locks anything, as its list names it.
TEST(Staging, AnUploadStoppedAtAnyWriteStepIsToldAsItsFilesShowAndOnlyANewSetLocksStoppedUploadFault)
{
    const UploadLocks locks = locks_of(fixture::project_glid, {{1, 2, 3}});
    const QString trains = QStringLiteral("TRAINS.DAT");
    for (const bool zeroed_since : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << "pulled at step " << n << (zeroed_since ? ", TRAINS.DAT zeroed" : ""));
            const RemovableFolder folder;
            auto steps = std::make_shared<int>(0);
            const auto handler = loaded(folder.mount, pulled_at_step(n, folder, steps));
            change(*handler, 0, false);
            const Contents done = saved(folder.before, *handler);
            const QStringList names = upload_names(*handler);
            try {
                handler->save_files(upload_files(*handler), {}, locks);
            } catch (const CollectorWriteError&) {
            }
            if (*steps < n)
                break;
            const bool copy_left = QFileInfo::exists(QDir(folder.away).filePath(replaced_name(trains)));
            if (zeroed_since) {
                const QString path = QDir(folder.away).filePath(trains);
                fixture::write_file(folder.away, trains, QByteArray(read_file(path).size(), 0));
            }
            const auto again = loaded(folder.away);
            const std::optional<StoppedWriteOutcome>& note = again->stopped_write_note();
            if (!zeroed_since)
                expect_told_truly(folder.away, folder.before, done, names, note);
            if (zeroed_since && copy_left) {
                ASSERT_TRUE(note);
                EXPECT_NE(note->end, StoppedWriteEnd::LEFT) << "the copies left end the set whole: "
                                                             << note->line.toStdString();
                expect_told_truly(folder.away, folder.before, done, names, note);
            }
            const bool undone = note && (note->end == StoppedWriteEnd::UNDONE || note->end == StoppedWriteEnd::REMOVED);
            if (undone || records_differing(Folder::contents_of(folder.away), folder.before, names).isEmpty()) {
                EXPECT_TRUE(again->pending_locks().isEmpty()) << "a set as it was locks nothing";
            } else if (!again->pending_locks().isEmpty()) {
                EXPECT_EQ(again->pending_locks(), QList<UploadLocks>{locks}) << "locked as its list names them";
            }
        }
    }
}

// Fault: an upload over a kept stop first removed the stop's list, copies and staged files and
// only then staged its own set and wrote its own list, so that a stop in between left files of
// two uploads with nothing to tell them, and the next reading said the files of a failed, or even
// of a completed, upload were removed. Now its list, naming every file as the stop left it, takes
// the stop's place first: pulled at any write step, or refused one, the next reading tells what
// the files show, and a failure said to leave the collector as it was left it byte for byte.
TEST(Staging, AnUploadOverAKeptStopStoppedOrRefusedAtAnyWriteStepLeavesWhatTheNextReadingTellsOverStopFault)
{
    const KeptStop kept;
    for (const bool pulled : {true, false}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << (pulled ? "pulled" : "refused") << " at step " << n);
            const RemovableFolder folder;
            auto steps = std::make_shared<int>(0);
            const auto [handler, done, names, left] = upload_over(kept, folder, n, pulled, steps);
            if (*steps < n) {
                EXPECT_FALSE(left);
                EXPECT_EQ(records_differing(Folder::contents_of(folder.mount), done, names), QStringList());
                break;
            }
            const QString at = pulled ? folder.away : folder.mount;
            // A list a volume pulled took with it is one the next reading removes.
            if (left == Left::AS_IT_WAS) {
                QStringList differ = differing(Folder::contents_of(at), kept.left);
                differ.removeAll(QStringLiteral("TVUPLOAD.TVN"));
                EXPECT_EQ(differ, QStringList()) << "as it was";
            }
            const auto again = loaded(at);
            expect_told_truly(at, kept.before, done, names, again->stopped_write_note());
            // The stop's set was part new: nothing ends back at it but in red.
            if (const auto& note = again->stopped_write_note()) {
                EXPECT_TRUE(note->end == StoppedWriteEnd::FINISHED || note->end == StoppedWriteEnd::LEFT)
                    << note->line.toStdString();
            } else {
                EXPECT_EQ(records_differing(Folder::contents_of(at), done, names), QStringList());
            }
        }
    }
}

// The database a stop whose list is gone wrote is the one database whose records differ between
// the copies and the files: on a collector holding two project databases, neither the other one
// nor the first of two that differ.
TEST(Staging, AStopWithoutItsListIsOfTheOneDatabaseWhoseRecordsDifferOfTwoOnTheCollector)
{
    const std::uint64_t other = 0x0000'5e1f'0000'0777;
    for (const bool other_changed : {false, true}) {
        SCOPED_TRACE(other_changed ? "the other database's records changed too" : "one database changed");
        RemovableFolder folder;
        {
            // The other database's records beside the fixture's.
            const Folder second(fixture::Options{.glid = other});
            const auto records = loaded(second.path());
            for (const RecordFile* file : std::as_const(*records).files()) {
                const QByteArray bytes = read_file(second.file(file->file_name()));
                const qsizetype length = file->record_length();
                QByteArray own;
                for (qsizetype at = 0; length > 0 && bytes.size() - at >= length; at += length)
                    if (databases_changed(length, {}, bytes.mid(at, length)) == QSet<std::uint64_t>{other})
                        own += bytes.mid(at, length);
                if (own.isEmpty())
                    continue;
                const QString path = QDir(folder.mount).filePath(file->file_name());
                fixture::write_file(folder.mount, file->file_name(), read_file(path) + own);
            }
            folder.before = Folder::contents_of(folder.mount);
        }
        ASSERT_TRUE(loaded(folder.mount)->database_by_glid(other));
        const StoppedUpload upload(folder, 7, false);
        ASSERT_TRUE(QFile::remove(QDir(folder.away).filePath(manifest_name())));
        if (other_changed) {
            // The last record of MEASURES.DAT is the other database's.
            const QString measures = QDir(folder.away).filePath(QStringLiteral("MEASURES.DAT"));
            QByteArray bytes = read_file(measures);
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
            fixture::write_file(folder.away, QStringLiteral("MEASURES.DAT"), bytes);
        }
        const auto again = loaded(folder.away);
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
        if (other_changed) {
            EXPECT_FALSE(note.database);
            EXPECT_FALSE(note.finished);
            EXPECT_TRUE(note.line.contains("locked in the project only by uploading its database again"))
                << note.line.toStdString();
        } else {
            EXPECT_EQ(note.database, std::optional(fixture::project_glid));
            ASSERT_TRUE(note.finished);
            EXPECT_EQ(note.finished->glid, fixture::project_glid);
        }
    }
}

// Fault: a reading that undid a set removed its list before the strays beside it (a list of locks
// being written, a copy on its way back, a mark), so that a stop in between left the next reading
// to say the files of an upload that had completed were removed, of a set whole old. Now the list
// goes last for every end: a reading pulled at any of its write steps leaves what the next one
// tells truly, and ends the same way.
TEST(Staging, AReadingStoppedAtAnyOfItsWriteStepsLeavesWhatTheNextOneTellsTrulyReadingStopFault)
{
    for (const bool mark : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << "pulled at step " << n << (mark ? ", a stray mark beside" : ""));
            const RemovableFolder folder;
            const StoppedUpload upload(folder);
            const QStringList names = upload_names(*upload.handler);
            ASSERT_TRUE(QFile::remove(QDir(folder.away).filePath(QStringLiteral("TRAINS.TVS"))));
            fixture::write_file(folder.away, QStringLiteral("TVLOCK.TVN"), QByteArray("TERVALIS LOCKS 1\nLOCK"));
            fixture::write_file(folder.away, QStringLiteral("GLOBALS.TVB"), QByteArray(10, 'x'));
            if (mark) {
                // The mark of a record file no upload writes.
                for (const RecordFile* file : std::as_const(*upload.handler).files())
                    if (!names.contains(file->name_in_folder()) && QFileInfo::exists(QDir(folder.away).filePath(file->name_in_folder()))) {
                        fixture::write_file(folder.away, mark_name(file->name_in_folder()), {});
                        break;
                    }
            }
            ASSERT_TRUE(QDir().rename(folder.away, folder.mount));
            auto steps = std::make_shared<int>(0);
            {
                tervalis::testing::LogCapture log;
                PellixHandler stopped(folder.mount, pulled_at_step(n, folder, steps));
                try {
                    stopped.load_database();
                } catch (const Error&) {
                }
            }
            if (*steps < n) {
                EXPECT_EQ(differing(Folder::contents_of(folder.mount), folder.before), QStringList());
                break;
            }
            const auto again = loaded(folder.away);
            expect_told_truly(folder.away, folder.before, upload.done, names, again->stopped_write_note());
            // The list, going last, tells the set undone until nothing else is left.
            if (const auto& note = again->stopped_write_note()) {
                EXPECT_EQ(note->end, StoppedWriteEnd::UNDONE) << note->line.toStdString();
            }
        }
    }
}

// A stop that a reading ends, made in a folder: the upload stopped, then what the collector wrote
// since.
struct StopCase {
    const char* name;
    std::function<void(const RemovableFolder& folder)> make;
};

// The settings file as the collector's own use changes it: whole records, other than both the
// upload's and the old ones.
QByteArray collectors_settings()
{
    Folder other;
    return fixture::measure(other.path(), {QStringLiteral("GLOBALS.DAT")}).files.at(QStringLiteral("GLOBALS.DAT"));
}

// The mark of a record file no upload writes, beside the collector's files.
void stray_mark(const QString& folder)
{
    const auto handler = std::make_unique<PellixHandler>(folder);
    QStringList names = upload_names(*handler);
    for (const RecordFile* file : std::as_const(*handler).files())
        if (!names.contains(file->file_name()) && QFileInfo::exists(QDir(folder).filePath(file->file_name()))) {
            fixture::write_file(folder, mark_name(file->file_name()), {});
            return;
        }
    ADD_FAILURE() << "no record file beside the upload's";
}

const QList<StopCase>& stop_cases()
{
    static const QList<StopCase> cases{
        {"list written and nothing moved, then GLOBALS.DAT changed",
         [](const RemovableFolder& folder) {
             const StoppedUpload upload(folder, 0);
             fixture::write_file(folder.away, QStringLiteral("GLOBALS.DAT"), collectors_settings());
         }},
        {"list written and nothing moved, GLOBALS.DAT changed, a stray mark beside",
         [](const RemovableFolder& folder) {
             const StoppedUpload upload(folder, 0);
             fixture::write_file(folder.away, QStringLiteral("GLOBALS.DAT"), collectors_settings());
             stray_mark(folder.away);
         }},
        {"three files moved", [](const RemovableFolder& folder) { const StoppedUpload upload(folder); }},
        {"three files moved, a staged file lost",
         [](const RemovableFolder& folder) {
             const StoppedUpload upload(folder);
             EXPECT_TRUE(QFile::remove(QDir(folder.away).filePath(QStringLiteral("TRAINS.TVS"))));
         }},
        {"three files moved, a staged file lost, a stray mark beside",
         [](const RemovableFolder& folder) {
             const StoppedUpload upload(folder);
             EXPECT_TRUE(QFile::remove(QDir(folder.away).filePath(QStringLiteral("TRAINS.TVS"))));
             stray_mark(folder.away);
         }},
        {"three files moved, the list lost",
         [](const RemovableFolder& folder) {
             const StoppedUpload upload(folder);
             EXPECT_TRUE(QFile::remove(QDir(folder.away).filePath(manifest_name())));
         }},
    };
    return cases;
}

// What a reading ended with: what it said, and the folder it left.
struct Ended {
    std::optional<StoppedWriteOutcome> note;
    Contents files;
};

// The case made at folder and read once, through.
Ended read_through(const StopCase& c, const RemovableFolder& folder)
{
    c.make(folder);
    tervalis::testing::LogCapture log;
    const auto handler = loaded(folder.away);
    return {handler->stopped_write_note(), Folder::contents_of(folder.away)};
}

// A reading of the same folder says the end of one that went through, in its words, and leaves
// its files; what a reading left of its plan is gone.
void expect_same_end(const Ended& whole, const QString& whole_at, const Ended& again, const QString& again_at)
{
    EXPECT_EQ(differing(again.files, whole.files), QStringList());
    ASSERT_TRUE(whole.note);
    // Nothing said where the reading pulled had ended the stop before it was pulled.
    if (!again.note) {
        EXPECT_NE(whole.note->end, StoppedWriteEnd::LEFT);
        return;
    }
    EXPECT_EQ(again.note->end, whole.note->end) << again.note->line.toStdString();
    QString said = whole.note->line;
    said.replace(whole_at, again_at);
    // A reading that finds nothing left but the plan says it removes that too.
    const QString plan_removed = said + ". The plan TVPLAN.TVM that an earlier reading left on the collector is removed";
    if (again.note->line != plan_removed) {
        EXPECT_EQ(again.note->line, said);
    }
    EXPECT_EQ(again.note->finished, whole.note->finished);
    EXPECT_EQ(again.note->lost, whole.note->lost);
}

// Fault: a reading carried out its plan step by step and a stop in the middle left a folder that
// the next reading decided again from scratch: beside a file the collector changed, an undo
// stopped after its first removal was then "finished" over the old settings, and an undo stopped
// after its copies went was said of nobody. The reading puts its plan on the device first; stopped
// at any of its write steps, and its carrying on stopped again, the next reading ends the folder
// as the first one planned and says so in its words.
TEST(StoppedReading, AReadingStoppedBeforeAnyOfItsWriteStepsIsCarriedOnToTheEndItPlannedReadingStopFault)
{
    for (const StopCase& c : stop_cases()) {
        const RemovableFolder reference;
        const Ended whole = read_through(c, reference);
        ASSERT_TRUE(whole.note) << c.name;
        bool through = false;
        for (int n = 1; !through; ++n) {
            for (int m = 0;; ++m) {
                SCOPED_TRACE(::testing::Message() << c.name << ": pulled at step " << n << ", then at " << m);
                const RemovableFolder folder;
                c.make(folder);
                const PulledReading first = read_pulled_at(n, folder);
                // A reading not pulled went through at the mount.
                if (!first.pulled) {
                    expect_same_end(whole, reference.away, {first.note, Folder::contents_of(folder.away)},
                                    folder.mount);
                    through = true;
                    break;
                }
                if (m > 0) {
                    const PulledReading second = read_pulled_at(m, folder);
                    if (!second.pulled) {
                        expect_same_end(whole, reference.away, {second.note, Folder::contents_of(folder.away)},
                                        folder.mount);
                        break;
                    }
                }
                tervalis::testing::LogCapture log;
                const auto again = loaded(folder.away);
                expect_same_end(whole, reference.away, {again->stopped_write_note(), Folder::contents_of(folder.away)},
                                folder.away);
                // Ended, nothing of the stop is left to say again but a red end.
                const auto after = loaded(folder.away);
                EXPECT_EQ(after->stopped_write_note().has_value(), whole.note->end == StoppedWriteEnd::LEFT);
            }
        }
    }
}

// The folder's device as its syncs leave it: a sync that goes through brings the folder as it is
// there; the `failing`-th one (from 0) fails, and of the changes since the last one that went
// through (a move, taking both its names, or any other file's change) the device keeps those that
// `kept` marks by their order (bit 0 the first), and drops the others, as a device does that lost
// some of the pages it failed to write.
WriteSeams syncs_keeping_some_at(const QString& folder, int failing, unsigned kept, const std::shared_ptr<int>& syncs)
{
    auto disk = std::make_shared<Contents>(Folder::contents_of(folder));
    auto moves = std::make_shared<QList<std::pair<QString, QString>>>();
    WriteSeams seams;
    seams.move = [=](const QString& from, const QString& to) {
        const std::optional<SystemRefusal> refused = default_move_file()(from, to);
        if (!refused)
            moves->append({QFileInfo(from).fileName(), QFileInfo(to).fileName()});
        return refused;
    };
    seams.sync = [=](const QString& synced) -> std::optional<SystemRefusal> {
        const Contents now = Folder::contents_of(folder);
        if ((*syncs)++ != failing) {
            *disk = now;
            moves->clear();
            return sync_folder(synced);
        }
        const auto differs = [&](const QString& name) {
            const auto was = disk->find(name);
            const auto is = now.find(name);
            return (was == disk->end()) != (is == now.end()) || (was != disk->end() && was->second != is->second);
        };
        // The changes, each of the names it takes.
        QList<QStringList> changes;
        std::set<QString> taken;
        for (const auto& [from, to] : std::as_const(*moves))
            if (!taken.count(from) && !taken.count(to)) {
                changes.append({from, to});
                taken.insert(from);
                taken.insert(to);
            }
        std::set<QString> names;
        for (const auto& [name, bytes] : now)
            names.insert(name);
        for (const auto& [name, bytes] : *disk)
            names.insert(name);
        for (const QString& name : names)
            if (!taken.count(name) && differs(name))
                changes.append({name});
        for (qsizetype i = 0; i < changes.size(); ++i) {
            if (kept >> std::min(int(i), 31) & 1U)
                continue;
            for (const QString& name : std::as_const(changes[i])) {
                if (const auto was = disk->find(name); was != disk->end()) {
                    fixture::write_file(folder, name, was->second);
                } else if (QFileInfo::exists(QDir(folder).filePath(name))) {
                    EXPECT_TRUE(QFile::remove(QDir(folder).filePath(name)));
                }
            }
        }
        *disk = Folder::contents_of(folder);
        moves->clear();
        return SystemRefusal(EIO);
    };
    return seams;
}

// Whichever sync of a reading fails, with any of the changes since the last one lost, the next
// reading ends the folder as the first one planned, or as it would have without it.
TEST(StoppedReading, AReadingWhoseSyncLosesSomeOfItsStepsIsCarriedOnToTheEndItPlannedSyncLostFault)
{
    for (const StopCase& c : stop_cases()) {
        const RemovableFolder reference;
        const Ended whole = read_through(c, reference);
        ASSERT_TRUE(whole.note) << c.name;
        for (int failing = 0;; ++failing) {
            auto syncs = std::make_shared<int>(0);
            for (const unsigned kept : {0U, 1U, 2U, 3U, ~0U}) {
                SCOPED_TRACE(::testing::Message() << c.name << ": sync " << failing << " failed, kept " << kept);
                const RemovableFolder folder;
                c.make(folder);
                *syncs = 0;
                {
                    tervalis::testing::LogCapture log;
                    PellixHandler reading(folder.away, syncs_keeping_some_at(folder.away, failing, kept, syncs));
                    try {
                        reading.load_database();
                    } catch (const Error&) {
                    }
                }
                if (*syncs <= failing)
                    break;
                tervalis::testing::LogCapture log;
                const auto again = loaded(folder.away);
                expect_same_end(whole, reference.away, {again->stopped_write_note(), Folder::contents_of(folder.away)},
                                folder.away);
            }
            if (*syncs <= failing)
                break;
        }
    }
}

// The last of a reading's write steps (as pulled_at_step counts them, from 1) that moves a file
// other than its plan: a move in, a put-back, a copy back or a list set aside; 0 where there is
// none. The case is made at folder and read through.
int last_move_step(const StopCase& c, const RemovableFolder& folder)
{
    c.make(folder);
    auto steps = std::make_shared<int>(0);
    auto last = std::make_shared<int>(0);
    WriteSeams seams = pulled_at_step(-1, folder, steps);
    seams.move = [steps, last, move = seams.move](const QString& from, const QString& to) {
        const std::optional<SystemRefusal> refused = move(from, to);
        if (!from.endsWith(QLatin1String("TVPLAN.TVN")))
            *last = *steps;
        return refused;
    };
    tervalis::testing::LogCapture log;
    loaded(folder.away, seams);
    return *last;
}

// A stop case read through once, and the last of its reading's write steps that moves a file.
struct ReadThrough {
    explicit ReadThrough(const StopCase& c) : whole(read_through(c, reference)), last_move(last_move_step(c, counted))
    {
    }

    RemovableFolder reference;
    RemovableFolder counted;
    Ended whole;
    int last_move;
};

// Fault: a reading stopped anywhere after its last move or put-back (while it removed the copies,
// noted the locks, removed the list or its plan) left its plan, and once the collector was used
// (GLOBALS.DAT and MEASURES.DAT written, as after a measurement) every reading said in red that its
// files changed other than by that reading, over a set that was whole, until a full upload. Past
// its moves and put-backs a plan is carried on to its end, and what the collector wrote is kept;
// stopped before them, the collector's write is still never lost.
TEST(StoppedReading, AReadingStoppedAfterItsLastMoveEndsWhateverTheCollectorWroteSinceCollectorWroteFault)
{
    const QStringList used{QStringLiteral("GLOBALS.DAT"), QStringLiteral("MEASURES.DAT")};
    for (const StopCase& c : stop_cases()) {
        const ReadThrough through(c);
        const Ended& whole = through.whole;
        const RemovableFolder& reference = through.reference;
        ASSERT_TRUE(whole.note) << c.name;
        const int last = through.last_move;
        bool carried_on = false;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << c.name << ": pulled at step " << n << ", the last move at " << last);
            const RemovableFolder folder;
            c.make(folder);
            if (!read_pulled_at(n, folder).pulled)
                break;
            const bool planned = QFileInfo::exists(QDir(folder.away).filePath(QStringLiteral("TVPLAN.TVM")));
            const fixture::Measured measured = fixture::measure(folder.away, used);
            tervalis::testing::LogCapture log;
            const auto again = loaded(folder.away);
            const Contents now = Folder::contents_of(folder.away);
            for (const auto& [name, bytes] : measured.files)
                EXPECT_EQ(now.at(name), bytes) << name.toStdString() << " as the collector wrote it";
            const auto& note = again->stopped_write_note();
            if (n <= last) {
                // Before its last move the set may be torn: what the plan finds changed leaves it.
                if (planned && note) {
                    EXPECT_EQ(note->end, StoppedWriteEnd::LEFT) << note->line.toStdString();
                }
                continue;
            }
            Contents expected = whole.files;
            for (const auto& [name, bytes] : measured.files)
                expected[name] = bytes;
            EXPECT_EQ(differing(now, expected), QStringList());
            EXPECT_EQ(leftovers(folder.away), leftovers(reference.away));
            if (!planned)
                continue;
            ASSERT_TRUE(note);
            EXPECT_EQ(note->end, whole.note->end) << note->line.toStdString();
            EXPECT_FALSE(note->plan_left);
            EXPECT_EQ(note->finished, whole.note->finished);
            QString said = whole.note->line;
            said.replace(reference.away, folder.away);
            // What the collector wrote is said once, of what it wrote before the reading and since.
            const QString written = QStringLiteral("what the collector wrote since into ");
            EXPECT_TRUE(note->line.startsWith(said.left(said.indexOf(written, 0, Qt::CaseInsensitive))))
                << note->line.toStdString();
            EXPECT_EQ(note->line.count(written, Qt::CaseInsensitive), 1) << note->line.toStdString();
            EXPECT_TRUE(note->line.contains(QRegularExpression(
                QStringLiteral("what the collector wrote since into [A-Z, .]*GLOBALS.DAT[A-Z, .]*(, which)? is kept as "
                               "it wrote it"),
                QRegularExpression::CaseInsensitiveOption)))
                << note->line.toStdString();
            carried_on = true;
        }
        // A set left as it is may need no step, and no plan.
        if (whole.note->end != StoppedWriteEnd::LEFT) {
            EXPECT_TRUE(carried_on) << c.name << ": no reading was stopped past its moves with its plan left";
        }
    }
}

// Fault: a reading stopped past its last move (at its removal of GLOBALS.TVR, or of its plan) was
// carried on over any record file that read as whole records as if the collector had written it:
// a backup put back, another collector's file, a file cut to whole records, another database's
// set were kept under a blue "finished" or "undone", the copies and the list removed, nothing left
// to go back to. Only what the collector could have written over what the plan leaves is its
// write; anything else a person or another program did ends red, every file and copy kept, and the
// line names each file changed.
TEST(StoppedReading, WhatOnlyAPersonOrAnotherProgramCouldHaveWrittenEndsRedWithEveryCopyKeptPersonsChangeFault)
{
    for (const StopCase& c : stop_cases()) {
        const ReadThrough through(c);
        const Ended& whole = through.whole;
        ASSERT_TRUE(whole.note) << c.name;
        const int last = through.last_move;
        int tried = 0;
        for (int n = last + 1;; ++n) {
            const RemovableFolder folder;
            c.make(folder);
            if (!read_pulled_at(n, folder).pulled)
                break;
            if (!QFileInfo::exists(QDir(folder.away).filePath(QStringLiteral("TVPLAN.TVM"))))
                continue;
            const Contents stopped = Folder::contents_of(folder.away);
            for (const PersonsChange& change : persons_changes()) {
                SCOPED_TRACE(::testing::Message() << c.name << ": pulled at step " << n << ", then " << change.name);
                const auto changed = folder_of(stopped);
                change.make(changed->path(), folder.before);
                const Contents made = changed->contents();
                const QStringList differ = records_differing(made, stopped, change.records);
                if (differ.isEmpty())
                    continue;
                tervalis::testing::LogCapture log;
                const auto again = loaded(changed->path());
                const auto& note = again->stopped_write_note();
                ASSERT_TRUE(note);
                EXPECT_EQ(note->end, StoppedWriteEnd::LEFT) << note->line.toStdString();
                EXPECT_TRUE(note->kept);
                EXPECT_EQ(differing(changed->contents(), made), QStringList());
                for (const QString& name : differ)
                    EXPECT_TRUE(note->line.contains(name)) << name.toStdString() << ": " << note->line.toStdString();
                QStringList beside = leftovers(changed->path());
                beside.removeAll(locks_name());
                const bool only_plan = beside == QStringList{QStringLiteral("TVPLAN.TVM")};
                // Only with nothing of the stop left but the plan, a folder none of whose record files
                // the plan knows is said not to be its folder.
                if (note->line.contains(QStringLiteral(" is not of this folder: "))) {
                    EXPECT_TRUE(only_plan);
                    EXPECT_EQ(differ.size(), 8);
                    ++tried;
                    continue;
                }
                // With nothing but the plan beside them, the files say no more than a stray plan
                // beside a set changed since would: both are said.
                const QString said = only_plan
                                         ? QStringLiteral("is not of this folder, or its files were changed since by "
                                                          "someone other than the collector")
                                         : QStringLiteral("as neither that reading nor the collector changes them");
                EXPECT_TRUE(note->line.contains(said)) << note->line.toStdString();
                if (whole.note->end == StoppedWriteEnd::FINISHED) {
                    EXPECT_TRUE(note->line.contains(QLatin1String(change.why))) << note->line.toStdString();
                }
                ++tried;
            }
        }
        // A set left as it is may need no step, and no plan.
        if (whole.note->end != StoppedWriteEnd::LEFT) {
            EXPECT_GT(tried, 0) << c.name;
        }
    }
}

// A reading stopped before or past its moves, then the measurement files changed: the measurements
// the collector appended since are its write, kept, and those under nothing are said; a measurement
// file cut, or with a record changed, is not, and ends red. Fault: no upload leaves anything beside a
// measurement file, so a reading's plan did not hold them, and every such change ended blue, "its 8
// files are in place", with nothing said (MeasurementFilesFault).
TEST(StoppedReading, AMeasurementFileIsTheCollectorsWriteOnlyWithRecordsAppendedMeasurementFilesFault)
{
    const StopCase& stop = stop_cases()[2];
    const RemovableFolder counted;
    const int last = last_move_step(stop, counted);
    ASSERT_GT(last, 4);
    struct Case {
        const char* name;
        QString file;
        std::function<void(const QString& folder)> change;
        bool collectors;
        const char* said = "";
        // Whether it is made before the reading's moves too: the collector's write of a file a move
        // takes is kept only past them.
        bool before_moves = true;
    };
    const auto appended_under = [](std::uint64_t glid, std::array<std::uint16_t, 3> path) {
        return [glid, path](const QString& at) {
            fixture::MeasurementRecord measured;
            measured.glid = glid;
            measured.spec_path = path;
            measured.id = 9;
            fixture::add_measurements(at, {measured, measured});
        };
    };
    const auto rewritten = [](const QString& name, const std::function<void(QByteArray&)>& how) {
        return [=](const QString& at) {
            QByteArray bytes = read_file(QDir(at).filePath(name));
            how(bytes);
            fixture::write_file(at, name, bytes);
        };
    };
    const QString data = QStringLiteral("DATA.DAT");
    const QString scalars = QStringLiteral("SCALARS.DAT");
    const QString arrays = QStringLiteral("ARRAYS.DAT");
    const Case cases[] = {
        {"a measurement appended", data,
         [](const QString& at) {
             fixture::MeasurementRecord measured;
             measured.spec_path = {1, 1, 1};
             measured.id = 9;
             fixture::add_measurements(at, {measured});
         },
         true},
        {"the collector measured", data, [](const QString& at) { fixture::use_collector(at, fixture::Use::MEASURE); },
         true, "", false},
        {"DATA.DAT cut by a record", data, rewritten(data, [](QByteArray& b) { b.chop(DataInfo::record_bytes); }),
         false},
        {"a record of DATA.DAT changed", data, rewritten(data, [](QByteArray& b) { b[60] = char(b[60] ^ 1); }), false},
        {"SCALARS.DAT cut by a record", scalars,
         rewritten(scalars, [](QByteArray& b) { b.chop(ScalarData::record_bytes); }), false},
        {"a record of ARRAYS.DAT changed", arrays, rewritten(arrays, [](QByteArray& b) { b[40] = char(b[40] ^ 1); }),
         false},
        {"measurements appended under a capture specification the collector does not hold", data,
         appended_under(fixture::project_glid, {1, 1, 9}), true,
         "2 measurements that the collector wrote since into DATA.DAT stand under a unit, point or capture "
         "specification that it does not hold: they are kept as it wrote them, and no download takes them"},
        {"another collector's measurements appended", data, appended_under(0x0000'5e1f'0000'0999, {1, 1, 1}), true,
         "2 measurements that the collector wrote since into DATA.DAT stand under a unit"},
    };
    for (const int pulled : {4, last + 1}) {
        const RemovableFolder folder;
        stop.make(folder);
        ASSERT_TRUE(read_pulled_at(pulled, folder).pulled);
        const Contents stopped = Folder::contents_of(folder.away);
        ASSERT_TRUE(stopped.count(QStringLiteral("TVPLAN.TVM")));
        QStringList beside = leftovers(folder.away);
        beside.removeAll(QStringLiteral("TVPLAN.TVM"));
        // Nothing of the stop beside the measurement files.
        for (const QString& name : std::as_const(beside))
            ASSERT_FALSE(name.startsWith(QStringLiteral("DATA.")) || name.startsWith(QStringLiteral("SCALARS.")) ||
                         name.startsWith(QStringLiteral("ARRAYS.")))
                << name.toStdString();
        for (const Case& c : cases) {
            if (pulled == 4 && !c.before_moves)
                continue;
            SCOPED_TRACE(::testing::Message() << c.name << (pulled == 4 ? ", before its moves" : ", past its moves"));
            const auto changed = folder_of(stopped);
            c.change(changed->path());
            const Contents made = changed->contents();
            tervalis::testing::LogCapture log;
            const auto again = loaded(changed->path());
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            const Contents after = changed->contents();
            for (const QString& name : {data, scalars, arrays})
                EXPECT_EQ(after.at(name), made.at(name)) << name.toStdString();
            if (c.collectors) {
                EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
                EXPECT_TRUE(note.line.contains(QStringLiteral("What the collector wrote since into ")) &&
                            note.line.contains(c.file))
                    << note.line.toStdString();
                EXPECT_TRUE(note.line.contains(QLatin1String(c.said))) << note.line.toStdString();
                EXPECT_EQ(note.line.contains(QStringLiteral("no download takes them")), std::strlen(c.said) > 0)
                    << note.line.toStdString();
                EXPECT_TRUE(note.line.contains(QStringLiteral("was finished: its 8 files are in place")))
                    << note.line.toStdString();
                EXPECT_TRUE(leftovers(changed->path()).isEmpty()) << leftovers(changed->path()).join(' ').toStdString();
            } else {
                EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
                EXPECT_EQ(differing(after, made), QStringList());
                EXPECT_TRUE(
                    note.line.contains(c.file + QStringLiteral(" does not begin with what the reading left in it")))
                    << note.line.toStdString();
            }
        }
    }
}

// Fault: a reading that ended a stopped upload but could not remove its plan (one I/O error), or
// whose last sync was refused, said only "finished: its 8 files are in place", log.txt alone
// telling that the plan stayed. Its line now says so, and the next reading removes the plan and
// says that too, the collector's writes between kept.
TEST(StoppedReading, APlanThatCannotBeRemovedIsSaidAndTheNextReadingRemovesItPlanLeftFault)
{
    for (const bool sync_refused : {false, true})
        for (const bool used_between : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (sync_refused ? "the last sync refused" : "the removal refused")
                                              << (used_between ? ", the collector used between"
                                                               : ", nothing written between"));
            const RemovableFolder folder;
            stop_cases()[2].make(folder);
            const QDir dir(folder.away);
            const QString plan = dir.filePath(QStringLiteral("TVPLAN.TVM"));
            QByteArray held;
            bool refused = false;
            WriteSeams seams;
            // Once the list is gone, the sync after it is refused, or something the system cannot
            // remove as a file takes the plan's name.
            seams.sync = [&](const QString& path) -> std::optional<SystemRefusal> {
                if (!refused && QFileInfo(plan).isFile() && !QFileInfo::exists(dir.filePath(manifest_name()))) {
                    refused = true;
                    if (sync_refused)
                        return SystemRefusal(EIO);
                    held = read_file(plan);
                    EXPECT_TRUE(QFile::remove(plan));
                    EXPECT_TRUE(QDir().mkpath(QDir(plan).filePath(QStringLiteral("held"))));
                }
                return sync_folder(path);
            };
            std::optional<StoppedWriteOutcome> first;
            {
                tervalis::testing::LogCapture log;
                first = loaded(folder.away, seams)->stopped_write_note();
            }
            ASSERT_TRUE(first);
            ASSERT_TRUE(refused);
            EXPECT_EQ(first->end, StoppedWriteEnd::FINISHED);
            EXPECT_TRUE(first->plan_left);
            const QString finished = "The upload stopped on " + folder.away + " was finished: its 8 files are in place";
            if (sync_refused) {
                EXPECT_EQ(first->line, finished + ". The collector's folder cannot be synced: " +
                                           SystemRefusal(EIO).text() +
                                           "; the reading's plan TVPLAN.TVM stays on it, and reading the collector "
                                           "again ends it");
                EXPECT_TRUE(QFileInfo(plan).isFile());
            } else {
                EXPECT_TRUE(first->line.startsWith(finished + ". The reading's plan TVPLAN.TVM cannot be removed from "
                                                              "the collector: "))
                    << first->line.toStdString();
                EXPECT_TRUE(first->line.endsWith("; reading the collector again removes it")) << first->line.toStdString();
                // The refusal was once: the plan is back as it was.
                ASSERT_FALSE(held.isEmpty());
                ASSERT_TRUE(QDir(plan).removeRecursively());
                fixture::write_file(folder.away, QStringLiteral("TVPLAN.TVM"), held);
            }
            const Contents ended = Folder::contents_of(folder.away);
            const fixture::Measured measured =
                used_between
                    ? fixture::measure(folder.away, {QStringLiteral("GLOBALS.DAT"), QStringLiteral("MEASURES.DAT")})
                    : fixture::Measured{};
            tervalis::testing::LogCapture log;
            const auto again = loaded(folder.away);
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED);
            EXPECT_FALSE(note.plan_left);
            const QString written = used_between ? QStringLiteral(". What the collector wrote since into GLOBALS.DAT, "
                                                                  "MEASURES.DAT is kept as it wrote it")
                                                 : QString();
            EXPECT_EQ(note.line, finished + written +
                                     ". The plan TVPLAN.TVM that an earlier reading left on the collector is removed");
            Contents expected = ended;
            expected.erase(QStringLiteral("TVPLAN.TVM"));
            for (const auto& [name, bytes] : measured.files)
                expected[name] = bytes;
            EXPECT_EQ(differing(Folder::contents_of(folder.away), expected), QStringList());
            EXPECT_FALSE(loaded(folder.away)->stopped_write_note());
        }
}

// What a reading plans reads back as it was written; cut anywhere, or with a field it does not
// know, it reads as no plan.
TEST(StoppedReading, APlanReadsBackWholeAndADamagedOrStrangeOneIsNotCarriedOn)
{
    using detail::PlanStep;
    detail::ReadingPlan plan;
    const detail::Listed some{12, QByteArray(64, 'a')};
    plan.files = {{QStringLiteral("POINTS.DAT"), some, {}, false}, {QStringLiteral("POINTS.TVB"), {}, {}, true}};
    plan.steps = {{PlanStep::Kind::MOVE_IN, QStringLiteral("POINTS.TVS"), QStringLiteral("POINTS.DAT"), {}, some,
                   false},
                  {PlanStep::Kind::SYNC_MOVED, {}, {}, {}, {}, false},
                  {PlanStep::Kind::REMOVE, QStringLiteral("ИЗМ\t%.TVR"), {}, {}, {}, true}};
    plan.outcome.line = QStringLiteral("The upload stopped on /media/Прибор 1 was finished; 50%\tdone");
    plan.outcome.end = StoppedWriteEnd::UNDONE;
    plan.outcome.lost = {QStringLiteral("ROUTES.DAT"), QStringLiteral("A,B.DAT")};
    plan.outcome.unchecked = {QStringLiteral("FIELDS.DAT")};
    plan.outcome.database = 103487236997186;
    plan.outcome.finished = locks_of(7, {{1, 2, 3}, {4, 5, 6}});
    plan.keep = true;
    const QByteArray text = detail::plan_text(plan);
    const std::optional<detail::ReadingPlan> back = detail::plan_in(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->files, plan.files);
    EXPECT_EQ(back->steps, plan.steps);
    EXPECT_EQ(back->outcome.line, plan.outcome.line);
    EXPECT_EQ(back->outcome.end, plan.outcome.end);
    EXPECT_EQ(back->outcome.lost, plan.outcome.lost);
    EXPECT_EQ(back->outcome.unchecked, plan.outcome.unchecked);
    EXPECT_EQ(back->outcome.changed_since, QStringList());
    EXPECT_EQ(back->outcome.database, plan.outcome.database);
    // Of the locks finished, the database: their capture specifications are the list's.
    UploadLocks database = *plan.outcome.finished;
    database.specs.clear();
    EXPECT_EQ(back->outcome.finished, database);
    EXPECT_TRUE(back->keep);
    for (qsizetype size = 0; size < text.size(); ++size)
        EXPECT_FALSE(detail::plan_in(text.left(size))) << size;
    for (const auto& [from, to] : std::initializer_list<std::pair<const char*, const char*>>{
             {"STEP\t0", "STEP\t99"}, {"SAY\tEND\t1", "SAY\tEND\t9"}, {"SAY\tKEPT\t0", "SAY\tKEPT\tx"},
             {"SAY\tDATABASE\t", "SAY\tDATABASES\t"}, {"READING PLAN 4", "READING PLAN 5"}}) {
        QByteArray changed = text;
        ASSERT_TRUE(changed.contains(from)) << from;
        changed.replace(from, to);
        EXPECT_FALSE(detail::plan_in(changed)) << from;
    }
}

// Fault: an upload stopped after five moves, ROUTEMES.DAT's data lost since, MEASURES.DAT's copy
// gone and the list cut before MEASURES.DAT's line: the reading undid the set and said the files
// it had replaced were as before it, while MEASURES.DAT held the new contents. The list names its
// set after its head: undone is said only of the files its lines name, the others are said
// unchecked with the advice to upload again, and every later reading says so until then. Fault
// too: the same with a byte of the staged TRAINS.TVS changed in place of ROUTEMES.DAT's data lost
// ended blue as an undo, MEASURES.DAT new, and the reading's plan was left beside that end. A set
// that may be left part new ends red however far it was undone, its line saying so as its bar does
// rather than that it was undone as far as the list tells, and the upload its words tell leaves
// nothing of it (PartNewFault).
TEST(StoppedReading, UnderADamagedListASetThatMayBeLeftPartNewEndsRedHoweverFarItWasUndonePartNewFault)
{
    const Stopped stopped(5);
    const qsizetype measures = stopped.list.indexOf("MEASURES.TVS\t");
    ASSERT_GT(measures, 0);
    struct Case {
        const char* name;
        QString file;
        std::function<QByteArray(const QByteArray&)> change;
        const char* not_finished;
    };
    const Case cases[] = {
        {"ROUTEMES.DAT lost its data", QStringLiteral("ROUTEMES.DAT"),
         [](const QByteArray& bytes) { return QByteArray(bytes.size(), 0); },
         "ROUTEMES.DAT lost its data after it was put in place"},
        {"a byte of the staged TRAINS.TVS changed", QStringLiteral("TRAINS.TVS"),
         [](const QByteArray& bytes) {
             QByteArray changed = bytes;
             changed[100] = char(changed[100] ^ 1);
             return changed;
         },
         "the staged TRAINS.TVS does not match the upload list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contents files = stopped.now;
        files[manifest_name()] = stopped.list.left(measures);
        files.erase(QStringLiteral("MEASURES.TVR"));
        files[c.file] = c.change(files.at(c.file));
        const auto folder = folder_of(files);
        for (int reading = 0; reading < 3; ++reading) {
            SCOPED_TRACE(::testing::Message() << "reading " << reading);
            tervalis::testing::LogCapture log;
            const auto again = loaded(folder->path());
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
            EXPECT_TRUE(note.kept);
            // As the bar says: neither finished nor undone.
            EXPECT_TRUE(note.line.contains(QStringLiteral("can be neither finished (") + c.not_finished +
                                           ") nor wholly undone, its list of files being damaged: GLOBALS.DAT, "
                                           "TRAINS.DAT, POINTS.DAT, FIELDS.DAT, ROUTES.DAT, ROUTEMES.DAT are as they "
                                           "were before it, but MEASURES.DAT cannot be checked: its line of the list "
                                           "is lost, and nothing else of it is left, so the set may be left part new. "
                                           "Upload the database with the id 103487236997186 again from the project "
                                           "that made it before using the collector"))
                << note.line.toStdString();
            EXPECT_FALSE(note.line.contains("the files it had replaced are as they were before it"));
            EXPECT_FALSE(note.line.contains("undone as far as")) << note.line.toStdString();
            const Contents now = folder->contents();
            for (const QString& name : stopped.names)
                if (name != QLatin1String("MEASURES.DAT")) {
                    EXPECT_EQ(now.at(name), stopped.before.at(name)) << name.toStdString();
                }
            EXPECT_EQ(now.at(QStringLiteral("MEASURES.DAT")), stopped.done.at(QStringLiteral("MEASURES.DAT")));
            // The plan stays beside the red end it tells.
            EXPECT_TRUE(now.count(QStringLiteral("TVPLAN.TVM")));
        }
        // The way out its words tell: an upload writes a whole set over it, and nothing is left of it.
        const auto handler = loaded(folder->path());
        change(*handler, 1);
        const Contents done = saved(folder->contents(), *handler);
        handler->save_files(upload_files(*handler), {}, {}, true);
        tervalis::testing::LogCapture log;
        const auto after = loaded(folder->path());
        if (const auto& note = after->stopped_write_note()) {
            EXPECT_FALSE(note->failed()) << note->line.toStdString();
        }
        QStringList left = leftovers(folder->path());
        left.removeAll(locks_name());
        EXPECT_EQ(left, QStringList());
        const Contents now = folder->contents();
        for (const QString& name : stopped.names)
            EXPECT_EQ(now.at(name), done.at(name)) << name.toStdString();
    }
}

// Fault: a reading that left a set as it is removed the lock list an upload was writing, the last
// file of its stop, so that every reading after it said only that the collector was loaded over a
// file of zeros. A set left as it is loses nothing that tells it, and is said again.
TEST(StoppedReading, ARedEndIsSaidAgainByEveryReadingRedEndFault)
{
    const Folder folder;
    fixture::write_file(folder.path(), QStringLiteral("TVLOCK.TVN"), QByteArray("TERVALIS LOCKS 1\nLOCK"));
    const QString routes = folder.file(QStringLiteral("ROUTES.DAT"));
    fixture::write_file(folder.path(), QStringLiteral("ROUTES.DAT"), QByteArray(read_file(routes).size(), 0));
    const Contents left = folder.contents();
    for (int reading = 0; reading < 3; ++reading) {
        SCOPED_TRACE(::testing::Message() << "reading " << reading);
        tervalis::testing::LogCapture log;
        const auto again = loaded(folder.path());
        ASSERT_TRUE(again->stopped_write_note());
        EXPECT_EQ(again->stopped_write_note()->end, StoppedWriteEnd::LEFT);
        EXPECT_EQ(again->stopped_write_note()->lost, QStringList{QStringLiteral("ROUTES.DAT")});
        EXPECT_EQ(differing(folder.contents(), left), QStringList());
    }
}

// Fault: a reading carried on said the line its plan held, in the language of the reading that
// planned it, so that a Russian window showed English words. The words are made again from what
// the first reading found: a plan whose line is changed still says the end in this reading's words.
TEST(StoppedReading, ACarriedOnReadingSaysItsEndInItsOwnWordsLanguageFault)
{
    const StopCase& c = stop_cases()[3];
    const RemovableFolder reference;
    const Ended whole = read_through(c, reference);
    ASSERT_TRUE(whole.note);
    const RemovableFolder folder;
    c.make(folder);
    // Pulled once the plan is on the device: written, moved to its name, synced.
    ASSERT_TRUE(read_pulled_at(4, folder).pulled);
    const QString plan = QDir(folder.away).filePath(QStringLiteral("TVPLAN.TVM"));
    std::optional<detail::ReadingPlan> written = detail::plan_in(read_file(plan));
    ASSERT_TRUE(written);
    written->outcome.line = QStringLiteral("Words of another language");
    fixture::write_file(folder.away, QStringLiteral("TVPLAN.TVM"), detail::plan_text(*written));
    tervalis::testing::LogCapture log;
    const auto again = loaded(folder.away);
    expect_same_end(whole, reference.away, {again->stopped_write_note(), Folder::contents_of(folder.away)},
                    folder.away);
}

}  // namespace
}  // namespace tervalis::pellix::testing
