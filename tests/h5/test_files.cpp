#include "h5_fixture.h"

#include "crash_disk.h"
#include "h5/driver.h"
#include "h5/journal.h"
#include "support/filesystems.h"
#include "support/testing.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <hdf5.h>

#include <QFile>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tervalis::testing {
namespace {

using FileTest = H5FileTest;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(File, OpeningAMissingPathFailsAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.tvp"));
    EXPECT_THROW(h5::File::open(path), h5::NotFoundError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(File, OpeningAFileThatIsNotHdf5FailsAndLeavesItUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.tvp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text\n");
    }
    EXPECT_THROW(h5::File::open(path), h5::Error);
    EXPECT_EQ(contents(path), QByteArray("plain text\n"));
}

TEST_F(FileTest, LibraryErrorBecomesAnExceptionWithTheErrorStack)
{
    root.create_group("DATABASES");
    try {
        root.create_group("DATABASES");
        FAIL() << "creating an existing group succeeded";
    } catch (const h5::Error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("cannot create group \"DATABASES\" in \"/\""), std::string::npos) << text;
        EXPECT_NE(text.find("H5Gcreate2()"), std::string::npos) << text;
        EXPECT_NE(text.find("name already exists"), std::string::npos) << text;
        EXPECT_EQ(e.kind(), QStringLiteral("HDF5Error"));
    }
    // The stack was taken over by the exception, and nothing prints it.
    EXPECT_EQ(H5Eget_num(H5E_DEFAULT), 0);
    H5E_auto2_t print = nullptr;
    void* data = nullptr;
    H5Eget_auto2(H5E_DEFAULT, &print, &data);
    EXPECT_EQ(print, nullptr);
}

TEST_F(FileTest, AWriteTheSystemRefusesIsAWriteErrorWithTheSystemsReason)
{
    reopen();
    const std::vector<double> values(200000, 1.5);
    try {
        const FileSizeLimit limit(std::uint64_t(QFileInfo(path).size()) + 4096);
        root.create_dataset("big", h5::Type::FLOAT64, {values.size()}).write(values);
        file.flush();
        FAIL() << "the file grew past its limit";
    } catch (const h5::WriteError& e) {
        EXPECT_EQ(e.code(), EFBIG);
        EXPECT_EQ(e.reason(), std::strerror(EFBIG));
        EXPECT_FALSE(e.disk_full());
        EXPECT_NE(std::string(e.what()).find(std::strerror(EFBIG)), std::string::npos) << e.what();
    }
    // A later failure of another kind is no refused write.
    try {
        root.create_group("g");
        root.create_group("g");
        FAIL() << "creating an existing group succeeded";
    } catch (const h5::WriteError& e) {
        FAIL() << "a refused write: " << e.what();
    } catch (const h5::Error&) {
    }
}

// What Debian's h5py reads of the file at `path`: each object's name, a dataset's with the sum
// of its values; empty, with the reason in `error`, when it cannot open the file.
QString read_by_h5py(const QString& path, QString& error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, h5py\n"
                                                       "with h5py.File(sys.argv[1], 'r') as f:\n"
                                                       "    def seen(name, item):\n"
                                                       "        s = isinstance(item, h5py.Dataset) and ' %g' % item[()].sum() or ''\n"
                                                       "        print(name + s)\n"
                                                       "    f.visititems(seen)\n"),
                  path});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        error = QString::fromLocal8Bit(python.readAllStandardError());
        return QString();
    }
    return QString::fromLocal8Bit(python.readAllStandardOutput()).trimmed();
}

TEST(File, AWriteTheSystemRefusedBeforeAFlushNeverLeavesAFilePointingToBytesNeverWritten)
{
    const struct {
        const char* name;
        bool room_before_closing;  // else the close cannot write either
        const char* seen;          // by h5py once the file was opened again
    } cases[] = {
        {"the disk stays full", false, "saved"},
        {"room again for a second flush", true, "big 300000\nsaved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.h5"));
        h5::File::create(path).close();
        h5::File file = h5::File::open(path);
        file.root().create_group("saved");
        file.flush();
        {
            auto limit = std::make_unique<FileSizeLimit>(std::uint64_t(QFileInfo(path).size()) + 4096);
            file.root().create_dataset("big", h5::Type::FLOAT64, {200000}).write(std::vector<double>(200000, 1.5));
            EXPECT_THROW(file.flush(), h5::WriteError);
            if (c.room_before_closing) {
                limit.reset();
                EXPECT_NO_THROW(file.flush());
            }
            try {
                file.close();
                EXPECT_TRUE(c.room_before_closing) << "closed whole on a full disk";
            } catch (const h5::Error& e) {
                EXPECT_FALSE(c.room_before_closing) << e.what();
            }
        }
        file = h5::File::open(path);
        if (c.room_before_closing) {
            EXPECT_EQ(file.root().open_dataset("big").read<double>(), std::vector<double>(200000, 1.5));
        } else {
            EXPECT_EQ(file.root().member_names(), std::vector<std::string>{"saved"});
        }
        file.close();
        QString error;
        EXPECT_EQ(read_by_h5py(path, error), QString::fromLatin1(c.seen)) << error.toStdString();
    }
}

TEST_F(FileTest, ClosingTheFileClosesEveryHandleInIt)
{
    h5::Group group = root.create_group("g");
    h5::Dataset dataset = group.create_empty_dataset("d");
    file.close();
    EXPECT_FALSE(group.is_open());
    EXPECT_FALSE(dataset.is_open());
    EXPECT_THROW(group.create_group("x"), h5::Error);
    EXPECT_THROW(dataset.read_attribute("a"), h5::Error);
    EXPECT_THROW(file.flush(), h5::Error);
    EXPECT_NO_THROW(file.close());
}

// The metadata cache grew to the library's ceiling of 32 MB of entries, which it counts at their
// size in the file; decoded, the object headers it kept of every object read weighed over half a
// gigabyte in a report over a large project (a heap profile of that report; too slow to repeat here).
TEST_F(FileTest, TheMetadataCacheGrowsToFourMegabytesAtMost)
{
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened" : "created");
        if (reopened)
            reopen();
        H5AC_cache_config_t config{};
        config.version = H5AC__CURR_CACHE_CONFIG_VERSION;
        ASSERT_GE(H5Fget_mdc_config(file.id(), &config), 0);
        EXPECT_LE(config.max_size, 4u * 1024 * 1024);
        EXPECT_LE(config.min_size, config.max_size);
    }
}

TEST_F(FileTest, CreationModes)
{
    root.create_group("old");
    file.close();
    EXPECT_THROW(h5::File::create(path, h5::File::Create::EXCLUSIVE), h5::Error);
    file = h5::File::create(path, h5::File::Create::TRUNCATE);
    EXPECT_EQ(file.root().member_count(), 0u);
}

TEST(NewFile, CommitPutsTheCompleteFileInPlaceOfTheTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");

    h5::File committed;
    {
        h5::NewFile pending(target);
        EXPECT_TRUE(QFileInfo::exists(pending.temporary_path()));
        EXPECT_EQ(QFileInfo(pending.temporary_path()).absolutePath(), QFileInfo(target).absolutePath());
        pending.file().root().create_group("DATABASES");
        committed = pending.commit();
    }
    EXPECT_EQ(committed.path(), target);
    EXPECT_EQ(committed.root().member_names(), std::vector<std::string>{"DATABASES"});
    committed.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
}

// On a volume that takes no locks a new project is made and put in place all the same, as an
// existing one is opened there: the library's own lock is not asked of the new file, and the
// lock taken at its commit goes on unlocked where the volume refuses it. Fault: the library's lock
// on such a volume refused every new project (UnlockedVolumeFault).
TEST(NewFile, OnAVolumeThatTakesNoLocksANewFileIsMadeAndPutInPlaceUnlockedVolumeFault)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File made = h5::File::create(target);
    {
        const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the library locks a file that no other program knows yet";
        ::close(fd);
    }
    made.close();

    h5::JournaledFile::set_lock_refused(ENOLCK);
    const auto locks = qScopeGuard([] { h5::JournaledFile::set_lock_refused(0); });
    h5::NewFile pending(target);
    pending.file().root().create_group("DATABASES");
    h5::File committed = pending.commit();
    EXPECT_EQ(committed.root().member_names(), std::vector<std::string>{"DATABASES"});
    committed.close();

    // Another refusal of the lock than a volume's is still a failure of the commit.
    h5::JournaledFile::set_lock_refused(EIO);
    h5::NewFile refused(target);
    EXPECT_THROW(refused.commit(), h5::Error);
}

// A new file the system refused to make came without the system's error number.
TEST(NewFile, WhereNoFileCanBeMadeTheSystemsReasonIsGiven)
{
    QTemporaryDir dir;
    try {
        h5::NewFile pending(dir.filePath(QStringLiteral("no folder/project.tvp")));
        ADD_FAILURE() << "made";
    } catch (const h5::SystemError& e) {
        EXPECT_EQ(e.code(), ENOENT) << e.what();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A new file the system refused to write (a full disk) failed without the system's error number,
// so that its creation could not say why.
TEST(NewFile, AWriteTheSystemRefusesGivesTheSystemsReason)
{
    QTemporaryDir dir;
    try {
        h5::NewFile pending(dir.filePath(QStringLiteral("project.tvp")));
        const FileSizeLimit limit(64 * 1024);
        h5::Dataset values = pending.file().root().create_dataset("values", h5::Type::FLOAT64, {65536});
        values.write(std::vector<double>(65536, 1.0));
        pending.commit();
        ADD_FAILURE() << "made";
    } catch (const h5::WriteError& e) {
        EXPECT_EQ(e.code(), EFBIG) << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(NewFile, TheReplacedFilesJournalGoesWithIt)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");
    // As a killed program left it: its journal would cut any file here to 16 bytes.
    const std::string journal = h5::JournaledFile::journal_path(QFile::encodeName(target).toStdString());
    {
        QFile f(QString::fromStdString(journal));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(h5::journal::header(3, 16)));
    }
    {
        h5::NewFile pending(target);
        pending.file().root().create_group("DATABASES");
        pending.commit().close();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
    EXPECT_EQ(h5::File::open(target).root().member_names(), std::vector<std::string>{"DATABASES"});
}

TEST(NewFile, AFileAnotherProgramHoldsIsNotReplaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");
    const QByteArray before = contents(target);
    {
        OtherProcess other([&] {
            return std::shared_ptr<void>(h5::JournaledFile::open(QFile::encodeName(target).toStdString()));
        });
        ASSERT_TRUE(other.holding());
        h5::NewFile pending(target);
        pending.file().root().create_group("DATABASES");
        try {
            pending.commit();
            ADD_FAILURE() << "a held file was replaced";
        } catch (const h5::Error& e) {
            EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(contents(target), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
}

TEST(NewFile, DroppedWithoutCommitLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");
    {
        h5::NewFile pending(target);
        pending.file().root().create_group("half");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
    EXPECT_EQ(h5::File::open(target).root().member_names(), std::vector<std::string>{"old"});
}

// A project file in a temporary folder holding the group "saved", open read-write.
struct OpenFile {
    OpenFile()
    {
        h5::File::create(path).close();
        file = h5::File::open(path);
        file.root().create_group("saved");
        file.flush();
    }
    std::string journal() const { return h5::JournaledFile::journal_path(QFile::encodeName(path).toStdString()); }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("project.tvp"));
    h5::File file;
};

TEST(File, AFileRemovedOrReplacedWhileOpenIsWrittenNoMore)
{
    const struct {
        const char* name;
        std::function<void(const QString& path)> lose;
        const char* left;  // where the file is afterwards, beside the path
    } cases[] = {
        {"removed", [](const QString& path) { QFile::remove(path); }, nullptr},
        {"renamed", [](const QString& path) { QFile::rename(path, path + QStringLiteral(".moved")); }, ".moved"},
        {"replaced",
         [](const QString& path) {
             QFile other(path + QStringLiteral(".other"));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write("another file");
             other.close();
             ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData()), 0);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile open;
        const QByteArray saved = contents(open.path);
        const QByteArray journal = contents(QString::fromStdString(open.journal()));
        EXPECT_FALSE(open.file.lost());
        c.lose(open.path);
        const QByteArray at_path = contents(open.path);
        open.file.root().create_group("unsaved");
        EXPECT_THROW(open.file.flush(), h5::FileGoneError);
        EXPECT_TRUE(open.file.lost());

        EXPECT_THROW(open.file.close(), h5::FileGoneError);
        // Nothing was written; the journal was set aside, so that no later open meets it.
        EXPECT_EQ(contents(open.path), at_path);
        if (c.left) {
            EXPECT_EQ(contents(open.path + QString::fromLatin1(c.left)), saved);
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString(open.journal())));
        EXPECT_EQ(contents(QString::fromStdString(open.journal()) + QStringLiteral(".stale")), journal);
    }
}

// Fault: an older copy of the file put back over it while open (cp writes the same inode) was
// written over by the next save, reported done: the file then opened as neither version. Fault: a
// copy of the last save put back so (its own stamp) was saved over as done, and the dataset written
// past its end since read zeros. The save fails as for a file replaced, and the copy stays as put
// back, and opens as it was saved.
TEST(File, ACopyPutBackOverTheFileWhileOpenIsWrittenNoMore)
{
    for (const bool last_save : {false, true}) {
        SCOPED_TRACE(last_save ? "a copy of the last save" : "an older copy");
        OpenFile open;
        open.file.root().create_dataset("first", h5::Type::FLOAT64, {2000}).write(std::vector<double>(2000, 1.5));
        open.file.flush();
        const QByteArray older = contents(open.path);
        // Past the end: to the file at once.
        open.file.root().create_dataset("second", h5::Type::FLOAT64, {250000}).write(std::vector<double>(250000, 2.5));
        if (!last_save)
            open.file.flush();
        QFile copy(open.path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(older);
        copy.close();
        open.file.root().create_group("unsaved");
        open.file.root().create_dataset("third", h5::Type::FLOAT64, {5000}).write(std::vector<double>(5000, 3.5));
        EXPECT_THROW(open.file.flush(), h5::FileGoneError);
        EXPECT_TRUE(open.file.overwritten());
        EXPECT_THROW(open.file.close(), h5::FileGoneError);
        EXPECT_EQ(contents(open.path), older);
        h5::File reopened = h5::File::open(open.path);
        EXPECT_EQ(reopened.recovery().kind, h5::Recovery::Kind::NONE);
        EXPECT_EQ(reopened.root().member_names(), (std::vector<std::string>{"first", "saved"}));
        reopened.close();
    }
}

// Fault: a file only opened and read, whose medium failed to read as the library closed it (a
// stick pulled), failed the library's close, which kept it open and locked. It is closed all the
// same, and opens again once the medium reads, as it was saved.
TEST(File, AFileOnlyReadWhoseMediumFailsToReadAsItClosesIsClosedAllTheSame)
{
    OpenFile open;
    open.file.close();
    const std::string native = QFile::encodeName(open.path).toStdString();
    const QByteArray saved = contents(open.path);
    h5::File read = h5::File::open(open.path);
    EXPECT_EQ(read.root().member_names(), std::vector<std::string>{"saved"});
    h5::JournaledFile::set_read_fault(
        [&](const std::string& at, h5::JournaledFile::Io) { return at == native ? EIO : 0; });
    try {
        read.close();
    } catch (const h5::Error&) {
        // Said so.
    }
    h5::JournaledFile::set_read_fault({});
    EXPECT_EQ(h5::JournaledFile::find(native), nullptr);
    EXPECT_EQ(contents(open.path), saved);
    h5::File reopened = h5::File::open(open.path);
    EXPECT_EQ(reopened.root().member_names(), std::vector<std::string>{"saved"});
    reopened.close();
}

// A save that failed (a full or read-only volume, a file removed while open) once left no way to
// keep what the open file held since: the file goes on in another one, with every change the
// library and the journal hold, its cache's unflushed metadata too.
TEST(File, MovedAfterAFailedFlushTheFileGoesOnInTheNewOneWithEveryChangeAndLeavesTheOldOneUnwritten)
{
    const struct {
        const char* name;
        int refused;  // the error of every write to the old file, 0 for none
        bool removed;
        std::vector<std::string> left;  // what the old file then holds, opened again
    } cases[] = {
        {"full disk", ENOSPC, false, {"saved"}},
        {"read-only volume", EROFS, false, {"saved"}},
        {"removed", 0, true, {}},
        {"nothing failed", 0, false, {"saved"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile open;
        const std::string native = QFile::encodeName(open.path).toStdString();
        if (c.refused)
            h5::JournaledFile::set_fault(
                [&](const std::string& at, h5::JournaledFile::Io) { return at == native ? c.refused : 0; });
        if (c.removed)
            QFile::remove(open.path);
        open.file.root().create_group("failed").write_attribute("a", h5::Value(std::int64_t(7)));
        open.file.root().create_dataset("big", h5::Type::FLOAT64, {100000}).write(std::vector<double>(100000, 2.5));
        if (c.refused || c.removed) {
            EXPECT_THROW(open.file.flush(), h5::Error);
        }
        // Never handed to the driver: in the library's cache only.
        open.file.root().create_group("cached");
        const QByteArray at_path = contents(open.path);

        const QString moved = open.dir.filePath(QStringLiteral("moved.tvp"));
        open.file.move_to(moved);
        EXPECT_EQ(open.file.path(), moved);
        EXPECT_FALSE(open.file.lost());
        // The copy as it was written, read by another reader.
        const QString probe = open.dir.filePath(QStringLiteral("probe.tvp"));
        ASSERT_TRUE(QFile::copy(moved, probe));
        QString error;
        EXPECT_EQ(read_by_h5py(probe, error).toStdString(), "big 250000\ncached\nfailed\nsaved") << error.toStdString();

        // Later writes go to the new file; a failed old one keeps its bytes (a sound one only
        // took what its journal cuts off).
        open.file.root().create_group("after");
        open.file.flush();
        open.file.close();
        if (c.refused || c.removed) {
            EXPECT_EQ(contents(open.path), at_path);
        }
        EXPECT_FALSE(QFileInfo::exists(moved + QStringLiteral("-journal")));
        h5::File reopened = h5::File::open(moved);
        EXPECT_EQ(reopened.root().member_names(), (std::vector<std::string>{"after", "big", "cached", "failed", "saved"}));
        EXPECT_EQ(reopened.root().open_group("failed").read_attribute("a").to_int(), 7);
        reopened.close();
        h5::JournaledFile::set_fault({});
        if (!c.removed) {
            EXPECT_EQ(h5::File::open(open.path).root().member_names(), c.left);
        }
    }
}

// What the disk holds of the file `disk` follows, opened at `probe`: its members' names.
std::vector<std::string> members_on_disk(const CrashDisk& disk, const QString& probe)
{
    QFile::remove(probe);
    QFile out(probe);
    if (!out.open(QIODevice::WriteOnly))
        return {"cannot write the probe"};
    const std::string bytes = disk.lasting_file();
    out.write(bytes.data(), qint64(bytes.size()));
    out.close();
    try {
        h5::File file = h5::File::open(probe);
        std::vector<std::string> names = file.root().member_names();
        file.close();
        return names;
    } catch (const std::exception& e) {
        return {std::string("the open failed: ") + e.what()};
    }
}

// Fault: a save whose file sync failed, on a medium whose reads failed from then on, froze the
// file, and every later save was reported done while writing nothing: a power cut then lost them
// all. Each save either fails, saying why, or is on the disk whole, also where the failed sync let
// its pages go (they read as the disk holds them); once the medium reads again a save goes through.
TEST(File, ASaveAfterAFailedSyncOnAMediumThatFailsToReadFailsOrIsOnTheDiskWhole)
{
    for (const bool evicting : {false, true}) {
        SCOPED_TRACE(evicting ? "the failed sync's pages evicted" : "its pages kept");
        OpenFile open;
        const std::string native = QFile::encodeName(open.path).toStdString();
        const QString probe = open.dir.filePath(QStringLiteral("probe.tvp"));
        CrashDisk disk(native, [](const CrashDisk::State&) {});
        disk.evict_failed_pages(evicting);
        open.file.root().create_dataset("first", h5::Type::FLOAT64, {50000}).write(std::vector<double>(50000, 1.5));
        disk.fail_sync(1, native);
        // From the failed sync on.
        bool reads_fail = true;
        h5::JournaledFile::set_read_fault([&](const std::string& at, h5::JournaledFile::Io) {
            return reads_fail && disk.failed_syncs() > 0 && at == native ? EIO : 0;
        });
        EXPECT_THROW(open.file.flush(), h5::Error);
        std::vector<std::string> wanted{"first", "saved"};
        for (const char* name : {"second", "third"}) {
            open.file.root().create_dataset(name, h5::Type::FLOAT64, {30000}).write(std::vector<double>(30000, 2.5));
            wanted.insert(std::upper_bound(wanted.begin(), wanted.end(), std::string(name)), name);
            try {
                open.file.flush();
            } catch (const h5::Error&) {
                continue;  // said so
            }
            EXPECT_EQ(members_on_disk(disk, probe), wanted) << "a save reported done after " << name;
        }
        reads_fail = false;
        open.file.flush();
        EXPECT_EQ(members_on_disk(disk, probe), wanted);
        h5::JournaledFile::set_read_fault({});
    }
}

// Fault: every save of a file frozen while open was reported done, writing nothing. Each fails, with
// the system's reason it was frozen for, and leaves the file as it was; the file goes on in another
// one with every change.
TEST(File, EveryFlushOfAFrozenFileFailsWithTheReasonUntilItGoesOnInAnotherFile)
{
    OpenFile open;
    const std::string native = QFile::encodeName(open.path).toStdString();
    open.file.root().create_group("first");
    h5::JournaledFile::find(native)->freeze("cannot read the medium", EIO);
    const QByteArray saved = contents(open.path);
    for (const char* name : {"second", "third"}) {
        open.file.root().create_group(name);
        try {
            open.file.flush();
            ADD_FAILURE() << "the flush after " << name << " was reported done";
        } catch (const h5::WriteError& e) {
            EXPECT_EQ(e.code(), EIO);
            EXPECT_NE(std::string(e.what()).find("cannot read the medium"), std::string::npos) << e.what();
        }
        EXPECT_EQ(contents(open.path), saved);
    }
    const QString moved = open.dir.filePath(QStringLiteral("moved.tvp"));
    open.file.move_to(moved);
    open.file.root().create_group("after");
    open.file.flush();
    open.file.close();
    EXPECT_EQ(h5::File::open(moved).root().member_names(),
              (std::vector<std::string>{"after", "first", "saved", "second", "third"}));
    EXPECT_EQ(h5::File::open(open.path).root().member_names(), std::vector<std::string>{"saved"});
}

// Fault: a file a save had written past its end, beside a journal of its header alone that the open
// could not read, was said to be left as it is, and closing it with no edit cut it back (the
// library cuts off what lies past the end it names). With no edit the file keeps every byte, over
// as many opens as it takes; the first save is the one to cut it.
TEST(File, AFileLeftAsItIsBesideAJournalSetAsideKeepsEveryByteUntilItIsSaved)
{
    OpenFile open;
    open.file.close();
    const std::string native = QFile::encodeName(open.path).toStdString();
    const QByteArray saved = contents(open.path);
    const std::string stamp = saved.right(2 * h5::journal::stamp_size).left(h5::journal::stamp_size).toStdString();
    std::string header = h5::journal::header(5, std::uint64_t(saved.size()), stamp);
    const struct {
        const char* name;
        std::string journal;
    } cases[] = {
        {"a bit flipped", std::string(header).replace(9, 1, 1, char(header[9] ^ 0x04))},
        {"a later form", std::string(header).replace(7, 1, "5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(open.journal() + ".stale"));
        QFile file(open.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray grown = saved + QByteArray(1 << 20, 'g');
        file.write(grown);
        file.close();
        QFile journal(QString::fromStdString(open.journal()));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
        journal.write(c.journal.data(), qint64(c.journal.size()));
        journal.close();
        for (int opening = 0; opening < 2; ++opening) {
            h5::File reopened = h5::File::open(open.path);
            EXPECT_EQ(reopened.recovery().kind, opening == 0 ? h5::Recovery::Kind::SET_ASIDE : h5::Recovery::Kind::NONE);
            EXPECT_EQ(reopened.root().member_names(), std::vector<std::string>{"saved"});
            reopened.close();
            EXPECT_EQ(contents(open.path), grown) << "opened " << opening + 1 << " time(s)";
        }
        EXPECT_EQ(contents(QString::fromStdString(open.journal() + ".stale")).toStdString(), c.journal);
        h5::File edited = h5::File::open(open.path);
        edited.root().create_group("edited");
        edited.flush();
        edited.close();
        EXPECT_LT(contents(open.path).size(), grown.size());
        EXPECT_EQ(h5::File::open(open.path).root().member_names(), (std::vector<std::string>{"edited", "saved"}));
    }
}

// A close the system refused (an immutable file) failed with no reason a message could name: only
// the text of the journal's own error. And a file only opened, which the library marks as open for
// writing and then as closed again, failed to close and kept a journal though nothing changed.
TEST(File, AClosingTheSystemRefusesFailsWithTheSystemsReasonUnlessNothingChanged)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "only opened");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("project.tvp"));
        h5::File::create(path).close();
        {
            h5::File saved = h5::File::open(path);
            saved.root().create_group("saved");
            saved.close();
        }
        const QByteArray before = contents(path);
        h5::File file = h5::File::open(path);
        if (changed)
            file.root().create_group("unsaved");
        const std::string native = QFile::encodeName(path).toStdString();
        h5::JournaledFile::set_fault(
            [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? EPERM : 0; });
        if (changed) {
            try {
                file.close();
                ADD_FAILURE() << "closed";
            } catch (const h5::WriteError& e) {
                EXPECT_EQ(e.code(), EPERM) << e.what();
            }
        } else {
            EXPECT_NO_THROW(file.close());
            EXPECT_EQ(contents(path), before);
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(h5::JournaledFile::journal_path(native))));
        }
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(h5::File::open(path).root().member_names(), std::vector<std::string>{"saved"});
    }
}

// A write refused while closing, after the flush before it went through, came without the
// system's error number, so that the message could not say why.
TEST(File, AWriteRefusedWhileClosingAfterTheFlushGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(path).close();
    h5::File file = h5::File::open(path);
    file.root().create_group("saved");
    file.flush();
    file.root().create_group("unsaved");
    const std::string native = QFile::encodeName(path).toStdString();
    // The flush's commit ends with the file's sync; what the close writes after it is refused.
    h5::JournaledFile::set_fault([native, synced = false](const std::string& at, h5::JournaledFile::Io io) mutable {
        if (at != native)
            return 0;
        if (io == h5::JournaledFile::Io::SYNC) {
            synced = true;
            return 0;
        }
        return synced ? EPERM : 0;
    });
    try {
        file.close();
        ADD_FAILURE() << "closed";
    } catch (const h5::WriteError& e) {
        EXPECT_EQ(e.code(), EPERM) << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    h5::JournaledFile::set_fault({});
}

// The close of a file whose changes memory failed to hold, on a failing medium: it says that the
// changes are lost (not only that a write failed), and the file opens again as its last flush.
TEST(File, AClosingAfterMemoryFailedToHoldAChangeSaysTheChangesAreLost)
{
    OpenFile open;
    const std::string native = QFile::encodeName(open.path).toStdString();
    struct Seams {
        ~Seams()
        {
            h5::JournaledFile::set_fault({});
            h5::JournaledFile::set_allocation_fault({});
        }
    } seams;
    h5::JournaledFile::set_fault([native](const std::string& at, h5::JournaledFile::Io io) {
        return at == native && io != h5::JournaledFile::Io::OPEN && io != h5::JournaledFile::Io::READ ? EIO : 0;
    });
    open.file.root().create_dataset("held", h5::Type::FLOAT64, {4096}).write(std::vector<double>(4096, 1.5));
    EXPECT_THROW(open.file.flush(), h5::Error);  // held from now on
    h5::JournaledFile::set_allocation_fault([](std::size_t) { return true; });
    open.file.root().create_dataset("lost", h5::Type::FLOAT64, {4096}).write(std::vector<double>(4096, 2.5));
    EXPECT_TRUE(open.file.changes_lost());
    try {
        open.file.close();
        ADD_FAILURE() << "closed";
    } catch (const h5::ChangesLostError& e) {
        EXPECT_EQ(e.code(), ENOMEM);
        const std::string text = e.what();
        EXPECT_NE(text.find("its last changes were not saved"), std::string::npos) << text;
        EXPECT_NE(text.find("memory failed to hold one of them"), std::string::npos) << text;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not said as lost changes: " << e.what();
    }
    EXPECT_FALSE(open.file.is_open());
    h5::JournaledFile::set_fault({});
    h5::JournaledFile::set_allocation_fault({});
    EXPECT_EQ(h5::File::open(open.path).root().member_names(), std::vector<std::string>{"saved"});
}

TEST(File, AMoveToTheFileItselfOrWhereNoFileCanBeMadeFailsAndTheFileGoesOnWhereItIs)
{
    OpenFile open;
    for (const QString& target : {open.path, open.dir.filePath(QStringLiteral("no folder/moved.tvp"))}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_THROW(open.file.move_to(target), h5::Error);
        EXPECT_EQ(open.file.path(), open.path);
        open.file.root().create_group(QFileInfo(target).fileName().toStdString());
        EXPECT_NO_THROW(open.file.flush());
    }
    open.file.close();
    EXPECT_EQ(h5::File::open(open.path).root().member_names(),
              (std::vector<std::string>{"moved.tvp", "project.tvp", "saved"}));
}

// Fault: Save As flushed the library's caches into a file another program had put a copy over
// without asking first whether it had: a size change of the flush went to the copy. It asks first;
// the move fails, saying why, and the copy stays as written.
TEST(File, AMoveOfAFileAnotherProgramWroteOverLeavesItsCopyAsWritten)
{
    OpenFile open;
    open.file.root().create_dataset("big", h5::Type::FLOAT64, {20000}).write(std::vector<double>(20000, 1.5));
    open.file.flush();
    const QByteArray copy = contents(open.path);
    // Past the end at once, then let go: the flush cuts the file.
    open.file.root().create_dataset("more", h5::Type::FLOAT64, {20000}).write(std::vector<double>(20000, 2.5));
    open.file.root().unlink("more", h5::Group::Referenced::NEVER);
    {
        QFile f(open.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(copy);
    }
    const QString target = open.dir.filePath(QStringLiteral("moved.tvp"));
    try {
        open.file.move_to(target);
        ADD_FAILURE() << "moved";
    } catch (const h5::Error& e) {
        EXPECT_NE(std::string(e.what()).find("another program overwrote it while open"), std::string::npos) << e.what();
    }
    EXPECT_THROW(open.file.close(), h5::FileGoneError);
    EXPECT_EQ(contents(open.path), copy);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Where the new file could not be made, the error had no number to tell the reason by.
TEST(File, AMoveWhereNoFileCanBeMadeGivesTheSystemsReason)
{
    OpenFile open;
    try {
        open.file.move_to(open.dir.filePath(QStringLiteral("no folder/moved.tvp")));
        ADD_FAILURE() << "moved";
    } catch (const h5::SystemError& e) {
        EXPECT_EQ(e.code(), ENOENT) << e.what();
    }
    EXPECT_EQ(open.file.path(), open.path);
}

// Whether another holder could take the file's lock now.
bool lock_free(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST(File, RevertGoesBackToTheLastFlushAndOnFromThereKeepingTheLock)
{
    const struct {
        const char* name;
        bool flushed;  // a flush failed before the revert
    } cases[] = {
        {"changes never flushed", false},
        {"a flush that failed part way", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile open;
        open.file.root().open_group("saved").create_attribute("a", h5::Type::INT64, 1);
        open.file.flush();
        const QByteArray saved = contents(open.path);
        {
            // The file cannot grow much: the changes go past what it may take.
            const FileSizeLimit limit(std::uint64_t(saved.size()) + 4096);
            h5::Group group = open.file.root().open_group("saved");
            group.write_attribute("a", 2);
            open.file.root().create_dataset("big", h5::Type::FLOAT64, {200000}).write(std::vector<double>(200000, 1.5));
            if (c.flushed) {
                EXPECT_THROW(open.file.flush(), h5::WriteError);
            }
            ASSERT_NO_THROW(open.file.revert());
            EXPECT_FALSE(group.is_open());
            EXPECT_EQ(contents(open.path), saved) << "back at its saved size and bytes";
            EXPECT_FALSE(lock_free(open.path));
            EXPECT_EQ(open.file.root().member_names(), std::vector<std::string>{"saved"});
            EXPECT_EQ(open.file.root().open_group("saved").read_attribute("a").to_int(), 1);
            // Nothing is left over that the file cannot take.
            EXPECT_NO_THROW(open.file.flush());
            open.file.root().create_group("after");
            EXPECT_NO_THROW(open.file.flush());
        }
        open.file.close();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(open.journal())));
        h5::File again = h5::File::open(open.path);
        EXPECT_EQ(again.root().member_names(), (std::vector<std::string>{"after", "saved"}));
        EXPECT_EQ(again.root().open_group("saved").read_attribute("a").to_int(), 1);
    }
}

TEST(File, RevertOfAFileRemovedWhileOpenReadsItsLastFlushAndWritesNothing)
{
    OpenFile open;
    const QByteArray saved = contents(open.path);
    const QString moved = open.path + QStringLiteral(".moved");
    ASSERT_TRUE(QFile::rename(open.path, moved));
    open.file.root().create_group("unsaved");
    EXPECT_THROW(open.file.flush(), h5::FileGoneError);

    open.file.revert();
    EXPECT_EQ(open.file.root().member_names(), std::vector<std::string>{"saved"});
    EXPECT_TRUE(open.file.lost());
    EXPECT_FALSE(QFileInfo::exists(open.path)) << "nothing made a file where it was";
    EXPECT_THROW(open.file.close(), h5::FileGoneError);
    EXPECT_EQ(contents(moved), saved);
}

// Fault: going back to the last save took a found-lost file for a writable one again, so that
// what was written after it grew the file where it had been renamed to.
TEST(File, AFileLostWhileOpenTakesNoWriteAfterARevert)
{
    OpenFile open;
    const QString moved = open.path + QStringLiteral(".moved");
    ASSERT_TRUE(QFile::rename(open.path, moved));
    const QByteArray saved = contents(moved);
    open.file.root().create_group("unsaved");
    EXPECT_THROW(open.file.flush(), h5::FileGoneError);
    open.file.revert();
    open.file.root().create_dataset("big", h5::Type::FLOAT64, {200000}).write(std::vector<double>(200000, 1.5));
    EXPECT_THROW(open.file.flush(), h5::FileGoneError);
    EXPECT_EQ(open.file.root().member_names(), (std::vector<std::string>{"big", "saved"})) << "held in memory";
    EXPECT_THROW(open.file.close(), h5::FileGoneError);
    EXPECT_EQ(contents(moved), saved);
}

// Fault: a flush whose journal failed once the file was written was said to fail, yet going back
// to the last save kept what it wrote: an edit undone for a failed save stayed in the file. And a
// flush whose emptied journal could not be made lasting was said to succeed, though the disk could
// still hold the records that undo it at the next open.
TEST(File, AFlushWhoseJournalCannotBeEmptiedFailsAndIsUndoneByARevert)
{
    const struct {
        const char* name;
        std::vector<h5::JournaledFile::Io> failing;  // of the journal, once the file is synced
    } cases[] = {
        {"the journal cannot be emptied",
         {h5::JournaledFile::Io::RESIZE, h5::JournaledFile::Io::WRITE, h5::JournaledFile::Io::SYNC}},
        {"the next header cannot be written", {h5::JournaledFile::Io::WRITE, h5::JournaledFile::Io::SYNC}},
        {"the next header cannot be synced", {h5::JournaledFile::Io::SYNC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile open;
        const std::string native = QFile::encodeName(open.path).toStdString();
        open.file.root().create_group("unsaved");
        int file_syncs = 0;
        h5::JournaledFile::set_fault([&](const std::string& at, h5::JournaledFile::Io io) {
            file_syncs += at == native && io == h5::JournaledFile::Io::SYNC;
            // Once the file is written in place and synced, both times.
            return file_syncs >= 2 && at != native && std::find(c.failing.begin(), c.failing.end(), io) != c.failing.end()
                       ? EIO
                       : 0;
        });
        EXPECT_THROW(open.file.flush(), h5::Error);
        h5::JournaledFile::set_fault({});
        open.file.revert();
        EXPECT_EQ(open.file.root().member_names(), std::vector<std::string>{"saved"});
        open.file.close();
        EXPECT_EQ(h5::File::open(open.path).root().member_names(), std::vector<std::string>{"saved"});
    }
}

TEST(File, ARevertThatCannotCutTheFileClosesItAndItsNextOpenRollsItBack)
{
    OpenFile open;
    open.file.root().create_dataset("big", h5::Type::FLOAT64, {200000}).write(std::vector<double>(200000, 1.5));
    // The volume now refuses every change of the file.
    h5::JournaledFile::set_fault([file = QFile::encodeName(open.path).toStdString()](const std::string& at,
                                                                                    h5::JournaledFile::Io) {
        return at == file ? EIO : 0;
    });
    EXPECT_THROW(open.file.revert(), h5::Error);
    h5::JournaledFile::set_fault({});
    EXPECT_FALSE(open.file.is_open());
    EXPECT_TRUE(lock_free(open.path));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(open.journal())));
    EXPECT_EQ(h5::File::open(open.path).root().member_names(), std::vector<std::string>{"saved"});
}

// What a crash state of a project holds, opened at `crashed`: its members, and the sum of each of its
// datasets named in `datasets`.
std::string contents_at_crash(const QString& crashed, const CrashDisk::State& state,
                              const std::vector<std::string>& datasets)
{
    const auto put = [](const QString& at, const std::string& bytes) {
        QFile out(at);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    };
    const QString journal = QString::fromStdString(h5::JournaledFile::journal_path(QFile::encodeName(crashed).toStdString()));
    QFile::remove(journal);
    if (!put(crashed, state.file) || (state.journal && !put(journal, *state.journal)))
        return "cannot write the crash state";
    try {
        h5::File file = h5::File::open(crashed);
        std::string found;
        for (const std::string& name : file.root().member_names()) {
            found += name;
            if (std::find(datasets.begin(), datasets.end(), name) != datasets.end()) {
                double sum = 0;
                for (const double value : file.root().open_dataset(name).read<double>())
                    sum += value;
                found += "=" + std::to_string(sum);
            }
            found += " ";
        }
        file.close();
        return found;
    } catch (const std::exception& e) {
        return std::string("the open failed: ") + e.what();
    }
}

// Fault: a flush whose journal's next header failed to sync (a failed sync may have written it), then a
// revert: the revert wrote the file back under the old journal written back but not synced, and a
// power cut inside it left a file the next open took as one with nothing to undo, a dataset as tried
// beside one as saved. A flush that fails at each of the journal's syncs in turn, then a revert: every
// crash state opens as the last flush or the one tried, and only as the last flush once the revert is
// done.
TEST(File, ARevertAfterAFlushWhoseJournalFailedToSyncLeavesTheLastFlushOrTheOneTriedRevertFault)
{
    const QTemporaryDir scratch(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/revert-XXXXXX")
                                                                                   : QString());
    const QString crashed = QDir(scratch.path()).filePath(QStringLiteral("crashed.tvp"));
    const std::vector<std::string> datasets{"a", "b"};
    std::size_t checked = 0;
    std::size_t bad = 0;
    std::vector<std::string> first_bad;
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE("the flush's journal sync " + std::to_string(failing) + " fails");
        OpenFile open;
        const std::string native = QFile::encodeName(open.path).toStdString();
        open.file.root().create_dataset("a", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 1.5));
        open.file.flush();
        const std::string saved = "a=60000.000000 saved ";
        const std::string tried = "a=100000.000000 b=140000.000000 saved ";
        bool trying = true;
        CrashDisk disk(native, [&](const CrashDisk::State& state) {
            const std::string found = contents_at_crash(crashed, state, datasets);
            if (found != saved && !(trying && found == tried) && ++bad <= 5)
                first_bad.push_back("journal sync " + std::to_string(failing) + ": " + found.substr(0, 200));
        });
        open.file.root().open_dataset("a").write(std::vector<double>(40000, 2.5));
        open.file.root().create_dataset("b", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 3.5));
        disk.fail_sync(failing, open.journal());
        bool flushed = true;
        try {
            open.file.flush();
        } catch (const h5::Error&) {
            flushed = false;
        }
        disk.fail_sync(0);
        if (!flushed) {
            open.file.revert();
            EXPECT_EQ(open.file.root().member_names(), (std::vector<std::string>{"a", "saved"}));
            trying = false;
            disk.set_context(1);
            disk.crash_now();
        }
        checked += disk.checked();
        open.file.close();
        if (flushed)
            break;
        ASSERT_LT(failing, 10);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, bad);
    EXPECT_EQ(bad, 0u) << ::testing::PrintToString(first_bad);
}

// Fault: on a failing medium, two saves failed (the second once it had cut the file) and the way
// back wrote the later save's records first: over the only stamp left on disk before the last
// save's own was back. Stopped at its second write, the revert left a file with no stamp its
// journal knew; the program said another program had written over it, and the next open set the
// journal aside and opened a state no save completed, without either dataset. Stopped at each of
// its writes in turn, the revert closes the file as last saved and the next open rolls it back.
TEST(File, ARevertStoppedAtAnyWriteAfterTwoFailedSavesLeavesTheLastSaveForTheNextOpen)
{
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE("the revert's write " + std::to_string(failing) + " fails");
        OpenFile open;
        const std::string native = QFile::encodeName(open.path).toStdString();
        open.file.root().create_dataset("a", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 1.5));
        open.file.root().create_dataset("b", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 2.5));
        open.file.flush();
        const std::vector<std::string> saved{"a", "b", "saved"};
        CrashDisk disk(native, [](const CrashDisk::State&) {});
        open.file.root().unlink("b", h5::Group::Referenced::NEVER);
        disk.fail_sync(1, native);
        EXPECT_THROW(open.file.flush(), h5::Error);
        open.file.root().unlink("a", h5::Group::Referenced::NEVER);
        disk.fail_sync(2, native);  // the one after the cut
        EXPECT_THROW(open.file.flush(), h5::Error);
        disk.fail_sync(0);
        disk.fail_write(failing, native);
        bool stopped = false;
        try {
            open.file.revert();
        } catch (const h5::Error& e) {
            stopped = true;
            EXPECT_NE(std::string(e.what()).find("it was closed as it was last saved"), std::string::npos) << e.what();
        }
        disk.fail_write(0);
        if (!stopped) {
            EXPECT_EQ(open.file.root().member_names(), saved);
            open.file.close();
        }
        h5::File again = h5::File::open(open.path);
        EXPECT_EQ(again.root().member_names(), saved);
        EXPECT_NE(again.recovery().kind, h5::Recovery::Kind::SET_ASIDE);
        again.close();
        if (!stopped)
            break;
        ASSERT_LT(failing, 100) << "the revert never ends";
    }
}

// How many writes or syncs (`io`) of the journal a flush of what `change` writes makes, on a file as
// OpenFile has it: the last is of the next header.
int journal_ios_of_a_flush(const std::function<void(h5::File&)>& change, h5::JournaledFile::Io io)
{
    OpenFile open;
    const std::string journal = open.journal();
    change(open.file);
    int count = 0;
    h5::JournaledFile::set_fault([&](const std::string& at, h5::JournaledFile::Io made) {
        count += at == journal && made == io;
        return 0;
    });
    open.file.flush();
    h5::JournaledFile::set_fault({});
    open.file.close();
    return count;
}

// Fault: a revert stopped before it had put its journal on disk said the file was closed "as it was
// last saved", after a flush that failed at the sync of its journal's next header: that sync may
// have written the header, over a file as the flush wrote it, and the next open found the flush
// tried. So did a close whose commit stopped so ("the next open rolls it back to its last save").
// Fault: a flush whose next header's write failed part way said the same, though the part written
// tore the header, which the open sets aside, leaving the file as the flush wrote it. Where a revert
// or a close stops before the journal that undoes the flush is on disk, it says either may open;
// where it stops after, the last save. Every crash state of the disk then opens
// as the words say, and so does the next open; where they say either, some crash state opens as
// the flush tried.
TEST(File, ARevertOrACloseThatStopsSaysWhatEveryCrashStateOpensAsRevertWordsFault)
{
    // HEADER_WRITE writes none of the header; HEADER_MARK and HEADER_PART write its mark alone (as the
    // journal holds it), or a part of it past the mark, before they fail.
    enum class Save { NONE, NEXT_HEADER, HEADER_WRITE, HEADER_MARK, HEADER_PART, FILE_SYNC, THEN_JOURNAL_WRITE, THEN_FILE_SYNC };
    enum class Fault { JOURNAL_WRITE, JOURNAL_SYNC, NEXT_HEADER, FILE_WRITE, FILE_SYNC };
    const struct {
        const char* name;
        Save save;
        bool closing;  // else a revert
        Fault fault;   // of the revert or the close
        bool either;
    } cases[] = {
        {"the next header's sync fails, then the revert's journal write", Save::NEXT_HEADER, false,
         Fault::JOURNAL_WRITE, true},
        {"the next header's sync fails, then the revert's journal sync", Save::NEXT_HEADER, false, Fault::JOURNAL_SYNC,
         true},
        {"the next header's sync fails, then the revert's first write back", Save::NEXT_HEADER, false,
         Fault::FILE_WRITE, false},
        {"the next header's sync fails, then the revert's sync of the file", Save::NEXT_HEADER, false,
         Fault::FILE_SYNC, false},
        {"the file's second sync fails, then the revert's first write back", Save::FILE_SYNC, false, Fault::FILE_WRITE,
         false},
        {"the next header's write fails, then the revert's journal write", Save::HEADER_WRITE, false,
         Fault::JOURNAL_WRITE, false},
        {"the next header's write fails after its mark, then the revert's journal write", Save::HEADER_MARK, false,
         Fault::JOURNAL_WRITE, false},
        {"the next header's write fails part way, then the revert's journal write", Save::HEADER_PART, false,
         Fault::JOURNAL_WRITE, true},
        {"the next header's write fails part way, then the revert's first write back", Save::HEADER_PART, false,
         Fault::FILE_WRITE, false},
        {"the next header's write fails part way, then the close's journal write", Save::HEADER_PART, true,
         Fault::JOURNAL_WRITE, true},
        {"the next header's sync fails, a second flush's journal write, then the revert's journal sync",
         Save::THEN_JOURNAL_WRITE, false, Fault::JOURNAL_SYNC, true},
        {"the next header's sync fails, a second flush's sync of the file, then the revert's first write back",
         Save::THEN_FILE_SYNC, false, Fault::FILE_WRITE, false},
        {"the next header's sync fails, then the close's journal write", Save::NEXT_HEADER, true, Fault::JOURNAL_WRITE,
         true},
        {"the next header's sync fails, then the close's first sync of the file", Save::NEXT_HEADER, true,
         Fault::FILE_SYNC, false},
        {"the close's next header's sync fails", Save::NONE, true, Fault::NEXT_HEADER, true},
    };
    const QTemporaryDir scratch(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/words-XXXXXX")
                                                                                   : QString());
    const QString crashed = QDir(scratch.path()).filePath(QStringLiteral("crashed.tvp"));
    const std::vector<std::string> datasets{"a", "b", "c"};
    const auto change = [](h5::File& file) {
        file.root().open_dataset("a").write(std::vector<double>(40000, 2.5));
        file.root().create_dataset("b", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 3.5));
    };
    const auto saved_state = [](h5::File& file) {
        file.root().create_dataset("a", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 1.5));
        file.flush();
    };
    const auto saved_and_changed = [&](h5::File& file) {
        saved_state(file);
        change(file);
    };
    const int header_write = journal_ios_of_a_flush(saved_and_changed, h5::JournaledFile::Io::WRITE);
    const int header_sync = journal_ios_of_a_flush(saved_and_changed, h5::JournaledFile::Io::SYNC);
    const std::string saved = "a=60000.000000 saved ";
    const std::string tried = "a=100000.000000 b=140000.000000 saved ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile open;
        const std::string native = QFile::encodeName(open.path).toStdString();
        saved_state(open.file);
        bool armed = false;
        std::set<std::string> found;
        std::optional<CrashDisk> crash_disk;
        CrashDisk& disk = crash_disk.emplace(native, [&](const CrashDisk::State& state) {
            if (armed)
                found.insert(contents_at_crash(crashed, state, datasets));
        });
        change(open.file);
        if (c.save != Save::NONE) {
            if (c.save == Save::FILE_SYNC)
                disk.fail_sync(2, native);
            else if (c.save == Save::HEADER_WRITE || c.save == Save::HEADER_MARK || c.save == Save::HEADER_PART)
                disk.fail_write(header_write, open.journal(), EIO,
                                c.save == Save::HEADER_PART ? 30 : c.save == Save::HEADER_MARK ? 8 : 0);
            else
                disk.fail_sync(header_sync, open.journal());
            EXPECT_THROW(open.file.flush(), h5::Error);
            disk.fail_write(0);
            disk.fail_sync(0);
            EXPECT_EQ(open.file.failed_save_may_stand(),
                      c.save != Save::FILE_SYNC && c.save != Save::HEADER_WRITE && c.save != Save::HEADER_MARK);
        }
        if (c.save == Save::THEN_JOURNAL_WRITE || c.save == Save::THEN_FILE_SYNC) {
            open.file.root().create_dataset("c", h5::Type::FLOAT64, {40000}).write(std::vector<double>(40000, 4.5));
            if (c.save == Save::THEN_JOURNAL_WRITE)
                disk.fail_write(1, open.journal());
            else
                disk.fail_sync(1, native);
            EXPECT_THROW(open.file.flush(), h5::Error);
            disk.fail_write(0);
            disk.fail_sync(0);
        }
        switch (c.fault) {
        case Fault::JOURNAL_WRITE:
            disk.fail_write(1, open.journal());
            break;
        case Fault::JOURNAL_SYNC:
            disk.fail_sync(1, open.journal());
            break;
        case Fault::NEXT_HEADER:
            disk.fail_sync(header_sync, open.journal());
            break;
        case Fault::FILE_WRITE:
            disk.fail_write(1, native);
            break;
        case Fault::FILE_SYNC:
            disk.fail_sync(1, native);
            break;
        }
        std::string words;
        try {
            if (c.closing)
                open.file.close();
            else
                open.file.revert();
        } catch (const h5::Error& e) {
            words = e.what();
        }
        disk.fail_write(0);
        disk.fail_sync(0);
        ASSERT_FALSE(words.empty()) << "it did not stop";
        EXPECT_FALSE(open.file.is_open());
        const std::string either = "its next open finds either its last save or the whole of a later save that failed";
        const std::string as_saved =
            c.closing ? "the next open rolls it back to its last save" : "it was closed as it was last saved";
        EXPECT_NE(words.find(c.either ? either : as_saved), std::string::npos) << words;
        EXPECT_EQ(open.file.failed_save_may_stand(), c.either);
        armed = true;
        disk.set_context(1);
        disk.crash_now();
        const std::set<std::string> allowed = c.either ? std::set{saved, tried} : std::set{saved};
        for (const std::string& state : found)
            EXPECT_TRUE(allowed.count(state) != 0) << state;
        EXPECT_TRUE(found.count(saved) != 0);
        if (c.either) {
            EXPECT_TRUE(found.count(tried) != 0) << "the words say the flush tried may open where none does";
        }
        crash_disk.reset();
        h5::File again = h5::File::open(open.path);
        std::string reopened;
        for (const std::string& name : again.root().member_names())
            reopened += name + " ";
        again.close();
        EXPECT_TRUE(reopened == "a saved " || (c.either && reopened == "a b saved ")) << reopened;
    }
}

// Fault: under a limit on the process's memory, most of it taken, memory failed to hold the changes
// of a failing medium before the bound on them tripped (it was a quarter of the limit itself), and
// the rescue that followed found no memory for what the library writes out before the copy. In a
// model of memory with little more than the rescue's room left, where an allocation fails once
// memory is full: the edit stops with the bound's words, nothing lost, and the rescue moves the
// file, which reads back with every change made before the stop.
TEST(File, OnAFailingMediumTheBoundTripsWithRoomLeftForTheRescueWhichReadsBackWhole)
{
    constexpr std::uint64_t mib = std::uint64_t(1) << 20;
    OpenFile open;
    const std::string native = QFile::encodeName(open.path).toStdString();
    const std::shared_ptr<h5::JournaledFile> journal = h5::JournaledFile::find(native);
    ASSERT_TRUE(journal);
    const std::uint64_t memory = h5::JournaledFile::rescue_room + 3 * mib;
    // Whatever fails below, no later test meets these seams.
    struct Seams {
        static void reset()
        {
            h5::JournaledFile::set_fault({});
            h5::JournaledFile::set_allocation_fault({});
            h5::JournaledFile::set_memory_limits({});
        }
        ~Seams() { reset(); }
    } seams;
    h5::JournaledFile::set_memory_limits([&] {
        h5::MemoryLimits left;
        left.address_space = memory > journal->held() ? memory - journal->held() : 0;
        return left;
    });
    h5::JournaledFile::set_allocation_fault([&](std::size_t bytes) { return journal->held() + bytes > memory; });
    h5::JournaledFile::set_fault([native](const std::string& at, h5::JournaledFile::Io io) {
        return at == native && io != h5::JournaledFile::Io::OPEN && io != h5::JournaledFile::Io::READ ? EIO : 0;
    });
    std::vector<std::string> stored;
    bool stopped = false;
    for (int i = 0; i < 200 && !stopped; ++i) {
        const std::string name = "d" + std::to_string(i);
        open.file.root().create_dataset(name, h5::Type::FLOAT64, {32768}).write(std::vector<double>(32768, i + 0.5));
        try {
            open.file.flush();
            ADD_FAILURE() << "a flush went through on a failing medium";
        } catch (const h5::Error&) {
        }
        try {
            open.file.check_held_memory();
            stored.push_back(name);
        } catch (const h5::ChangesLostError& e) {
            FAIL() << "memory failed before the bound tripped: " << e.what();
        } catch (const h5::WriteError& e) {
            EXPECT_EQ(e.code(), ENOMEM);
            stored.push_back(name);
            stopped = true;
        }
    }
    ASSERT_TRUE(stopped);
    EXPECT_GT(stored.size(), 3u);
    const QString rescued = open.dir.filePath(QStringLiteral("rescued.tvp"));
    EXPECT_NO_THROW(open.file.move_to(rescued));
    EXPECT_FALSE(journal->changes_lost());
    Seams::reset();
    open.file.close();
    h5::File again = h5::File::open(rescued);
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(again.root().open_dataset(stored[i]).read<double>(), std::vector<double>(32768, double(i) + 0.5))
            << stored[i];
}

// Runs `body` in a child process that ends as the program does, through exit(), so that what the
// library does at exit runs too; `body` tells what it found wrong, nothing when all was right.
void in_child_ending_as_the_program_does(const std::function<std::string()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string wrong = body();
        if (!wrong.empty()) {
            std::fprintf(stderr, "in the child: %s\n", wrong.c_str());
            _exit(3);
        }
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "what the child found wrong is above";
}

// Fault: after a flush the library failed inside itself (for memory it could not get), its first
// close of the file failed and left the identifier valid; the revert's way out closed it a second
// time and the library crashed, and so did a close at exit. A close that failed is never tried
// again, on any path: the file is let go of with its journal, written no more, and nothing the
// library wrote of it since its last flush is committed; the next open, in the same process, finds
// that flush, never the file the library still holds of a close it failed early (at a dataset left
// open), and goes on as usual (saved, undone, moved); and the process ends without a crash.
TEST(File, AFileTheLibraryFailedToCloseIsNeverClosedAgainAndItsNextOpenGoesOnFromItsLastFlush)
{
    // What the library holds unwritten: a group after a flush it failed, or the data of a chunked
    // dataset left open (whose close, done by the file's, then fails before the file's own).
    const auto failed_flush = [](h5::File& file) {
        file.root().create_group("unsaved");
        h5::detail::set_write_refusal([] { return true; });
        try {
            file.flush();
            return false;
        } catch (const h5::Error&) {
            return true;
        }
    };
    const auto open_chunks = [](h5::File& file) {
        const hsize_t size[1] = {1000};
        const hsize_t chunk[1] = {100};
        const hid_t space = H5Screate_simple(1, size, nullptr);
        const hid_t properties = H5Pcreate(H5P_DATASET_CREATE);
        H5Pset_chunk(properties, 1, chunk);
        const hid_t data = H5Dcreate2(file.id(), "chunks", H5T_NATIVE_DOUBLE, space, H5P_DEFAULT, properties, H5P_DEFAULT);
        const std::vector<double> values(1000, 1.5);
        const bool written = data >= 0 && H5Dwrite(data, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) >= 0;
        H5Pclose(properties);
        H5Sclose(space);
        return written;  // the dataset stays open
    };
    const struct {
        const char* name;
        std::function<bool(h5::File& file)> unwritten;
        std::function<void(h5::File& file)> act;
        const char* said;
    } cases[] = {
        {"a close after a failed flush", failed_flush, [](h5::File& file) { file.close(); }, "cannot close"},
        {"a revert after a failed flush", failed_flush, [](h5::File& file) { file.revert(); },
         "it was closed as it was last saved"},
        {"a close undoing the changes after a failed flush", failed_flush, [](h5::File& file) { file.abandon(); },
         "cannot close"},
        {"a close with a chunked dataset open", open_chunks, [](h5::File& file) { file.close(); }, "cannot close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in_child_ending_as_the_program_does([&]() -> std::string {
            OpenFile open;
            if (!c.unwritten(open.file))
                return "nothing was left unwritten";
            // The library's writes go through for a while, then fail.
            int writes = 0;
            h5::detail::set_write_refusal([&] { return ++writes > 2; });
            try {
                c.act(open.file);
                return "it went through";
            } catch (const h5::Error& e) {
                if (std::string(e.what()).find(c.said) == std::string::npos)
                    return std::string("it said: ") + e.what();
            }
            h5::detail::set_write_refusal({});
            if (open.file.is_open())
                return "the file is still open";
            open.file.close();  // nothing: it was closed once
            if (!QFileInfo::exists(QString::fromStdString(open.journal())))
                return "its journal is gone";
            if (!lock_free(open.path))
                return "the file is still locked";
            h5::File again = h5::File::open(open.path);
            if (again.recovery().kind == h5::Recovery::Kind::SET_ASIDE)
                return "its journal was set aside";
            if (again.root().member_names() != std::vector<std::string>{"saved"})
                return "the next open does not hold the last flush";
            again.root().create_group("later");
            again.flush();
            again.root().create_group("undone");
            again.revert();
            const QString moved = open.dir.filePath(QStringLiteral("moved.tvp"));
            again.move_to(moved);
            again.close();
            if (h5::File::open(moved).root().member_names() != std::vector<std::string>{"later", "saved"})
                return "the file did not go on from its last flush";
            return {};
        });
    }
}

// The library's close stopped at each of its writes in turn, after a flush that went through:
// where the close fails, nothing the library wrote of the file since its last flush is committed
// (the library may have written all but its last bytes), its journal stays and the next open finds
// that flush; once it goes through, the next open finds every change. All in one process, which
// ends without a crash.
TEST(File, AClosingStoppedAtAnyOfTheLibrarysWritesCommitsNothingOfIt)
{
    in_child_ending_as_the_program_does([&]() -> std::string {
        for (int through = 0; through < 100; ++through) {
            const std::string at = "stopped after " + std::to_string(through) + " writes: ";
            OpenFile open;
            std::vector<std::string> all{"saved"};
            for (int i = 0; i < 20; ++i) {
                all.push_back("g" + std::to_string(i));
                open.file.root().create_group(all.back());
            }
            std::sort(all.begin(), all.end());
            int writes = 0;
            h5::detail::set_write_refusal([&] { return ++writes > through; });
            bool closed = true;
            try {
                open.file.close();
            } catch (const h5::Error&) {
                closed = false;
            }
            h5::detail::set_write_refusal({});
            if (!closed && !QFileInfo::exists(QString::fromStdString(open.journal())))
                return at + "its journal is gone";
            h5::File again = h5::File::open(open.path);
            if (again.root().member_names() != (closed ? all : std::vector<std::string>{"saved"}))
                return at + (closed ? "a close that went through lost changes" : "a close that failed committed some");
            again.close();
            if (closed)
                return {};
        }
        return "the close never went through";
    });
}

// Fault: under the leak check, the memory the library keeps of a file whose close failed (never
// closed again, on purpose) was reported as leaked, and the report failed the process's exit. It is
// known as meant from the failed close on, and nothing else is: a block lost after it is reported,
// and once freed the check is clean again, as is the exit.
TEST(File, UnderTheLeakCheckWhatAFailedCloseLeavesIsMeantAndALeakBesideItIsReported)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only a build with the leak check (scripts/sanitize) tells";
#else
    in_child_ending_as_the_program_does([]() -> std::string {
        OpenFile open;
        open.file.root().create_group("unsaved");
        h5::detail::set_write_refusal([] { return true; });
        try {
            open.file.flush();
            return "the flush went through";
        } catch (const h5::Error&) {
        }
        int writes = 0;
        h5::detail::set_write_refusal([&] { return ++writes > 2; });
        try {
            open.file.close();
            return "the close went through";
        } catch (const h5::Error&) {
        }
        h5::detail::set_write_refusal({});
        if (__lsan_do_recoverable_leak_check() != 0)
            return "what the failed close left was reported";
        // Lost in a thread gone since, so that no stack holds it; kept here where the check cannot see it.
        constexpr std::uintptr_t mask = 0x5a5a5a5a5a5a5a5a;
        std::uintptr_t hidden = 0;
        std::thread([&] {
            void* const lost = std::malloc(4096);
            std::memset(lost, 1, 4096);
            hidden = reinterpret_cast<std::uintptr_t>(lost) ^ mask;
        }).join();
        if (__lsan_do_recoverable_leak_check() == 0)
            return "a block lost after the failed close was not reported";
        std::free(reinterpret_cast<void*>(hidden ^ mask));
        if (__lsan_do_recoverable_leak_check() != 0)
            return "reported after the lost block was freed";
        return {};
    });
#endif
}

TEST(File, RevertOfAFileOpenTwiceIsRefusedAndChangesNothing)
{
    OpenFile open;
    h5::File second = h5::File::open(open.path);
    open.file.root().create_group("unsaved");
    EXPECT_THROW(open.file.revert(), h5::Error);
    EXPECT_EQ(second.root().member_names(), (std::vector<std::string>{"saved", "unsaved"}));
    second.close();
    open.file.flush();
    open.file.close();
    EXPECT_EQ(h5::File::open(open.path).root().member_names(), (std::vector<std::string>{"saved", "unsaved"}));
}

// A move left the old file with the tail its last writes had appended and a journal beside it, so
// that its next open said it had been left unfinished in the middle of a change and rolled it back.
TEST(File, AFileLeftByAMoveNoLongerKeepsItsTailAndAJournalThatSaysItWasLeftUnfinished)
{
    OpenFile open;
    const QByteArray saved = contents(open.path);
    open.file.root().create_group("unsaved");
    open.file.root().create_dataset("big", h5::Type::FLOAT64, {100000}).write(std::vector<double>(100000, 2.5));
    open.file.move_to(open.dir.filePath(QStringLiteral("moved.tvp")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(open.journal())));
    EXPECT_EQ(contents(open.path), saved);
    open.file.close();
    h5::File old = h5::File::open(open.path);
    EXPECT_EQ(old.recovery().kind, h5::Recovery::Kind::NONE);
    EXPECT_EQ(old.root().member_names(), std::vector<std::string>{"saved"});
}

}  // namespace
}  // namespace tervalis::testing
