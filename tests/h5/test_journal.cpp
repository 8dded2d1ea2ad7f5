// The rollback journal under the HDF5 layer: held writes, truncations, commits and rollbacks.

#include "h5/error.h"
#include "h5/journal.h"

#include "support/testing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace tervalis::testing {
namespace {

using h5::JournaledFile;

std::string contents(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

void put(const std::string& path, const std::string& bytes)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Empty when equal; else the sizes and the first differing offset.
std::string difference(const std::string& got, const std::string& wanted)
{
    if (got == wanted)
        return {};
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at])
        ++at;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(wanted.size()) + ", first difference at " +
           std::to_string(at);
}

std::string logical(const JournaledFile& file)
{
    std::string bytes(file.size(), '\0');
    file.read(0, bytes.size(), bytes.data());
    return bytes;
}

// Runs `body` in a child process that ends without closing the file `body` returns, as a
// killed program does.
template <class Body>
void in_killed_child(Body body)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::shared_ptr<JournaledFile> open = body();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("p.tvp")).toStdString();
        put(path, std::string(4096, 'a') + std::string(4096, 'b'));
    }
    void TearDown() override { JournaledFile::set_fault({}); }

    // From now on the file's calls of these kinds fail with `error`.
    void fail(std::initializer_list<JournaledFile::Io> kinds, int error)
    {
        const std::vector<JournaledFile::Io> failing(kinds);
        JournaledFile::set_fault([=, file = path](const std::string& at, JournaledFile::Io io) {
            return at == file && std::find(failing.begin(), failing.end(), io) != failing.end() ? error : 0;
        });
    }

    QTemporaryDir dir;
    std::string path;
};

TEST_F(JournalTest, OverwritesAreHeldUntilTheCommitAndExtensionsGoToTheFile)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
    file->write(10, 3, "XYZ");
    file->write(8190, 4, "1234");  // half over the old end, half past it
    std::string wanted = before;
    wanted.replace(10, 3, "XYZ");
    wanted.replace(8190, 2, "12");
    wanted += "34";
    EXPECT_EQ(difference(logical(*file), wanted), "");
    std::string on_disk = before + "34";
    EXPECT_EQ(difference(contents(path), on_disk), "");

    file->commit();
    EXPECT_EQ(difference(contents(path), wanted), "");
    file->close();
    EXPECT_EQ(difference(contents(path), wanted), "");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
}

// Fault: opening a project synced its new journal to disk at once, a wait of up to seconds on a
// busy disk before the window showed anything, though nothing is written until the first edit.
// The header is synced before the first write to the file, and after each commit as before.
TEST_F(JournalTest, OpeningSyncsNothingAndTheHeaderReachesTheDiskBeforeTheFirstWriteToTheFile)
{
    const std::string journal = JournaledFile::journal_path(path);
    std::vector<std::string> calls;
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        if (io == JournaledFile::Io::OPEN)
            return 0;
        const char* kinds[] = {"write", "resize", "sync"};
        calls.push_back((at == journal ? "journal " : at == path ? "file " : "other ") + std::string(kinds[int(io)]));
        return 0;
    });
    auto file = JournaledFile::open(path);
    EXPECT_EQ(calls, (std::vector<std::string>{"journal resize", "journal write"}));
    file->write(10, 3, "XYZ");  // held for the commit
    EXPECT_EQ(calls.size(), 2u);
    file->write(8192, 4, "1234");  // past the end: at once, after the header
    EXPECT_EQ(calls, (std::vector<std::string>{"journal resize", "journal write", "journal sync", "file write"}));
    calls.clear();
    file->write(9000, 1, "5");
    file->truncate(9500);
    EXPECT_EQ(calls, (std::vector<std::string>{"file write", "file resize"}));
    calls.clear();
    file->commit();
    // The records, the writes in place, and the next interval's header at once.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "journal write");
    EXPECT_EQ(calls[1], "journal sync");
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"journal write", "journal sync"}));
    calls.clear();
    file->close();
    JournaledFile::set_fault({});

    // A file only read syncs nothing at all, and its commit at the close finds nothing to write.
    auto read_only = JournaledFile::open(path);
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        calls.push_back(at + std::to_string(int(io)));
        return 0;
    });
    read_only->commit();
    read_only->close();
    EXPECT_TRUE(calls.empty());
}

// A size change past the end is a write to the file too: the header goes first.
TEST_F(JournalTest, AFirstSizeChangeOfTheIntervalSyncsTheHeaderFirst)
{
    const std::string journal = JournaledFile::journal_path(path);
    std::vector<std::string> calls;
    auto file = JournaledFile::open(path);
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        calls.push_back((at == journal ? "journal " : "file ") + std::to_string(int(io)));
        return 0;
    });
    file->truncate(10000);
    EXPECT_EQ(calls, (std::vector<std::string>{"journal 2", "file 1"}));
    file->close();
}

TEST_F(JournalTest, ATruncationIsHeldAndWhatItCutReadsAsZerosWhenWrittenPast)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->truncate(1000);
    EXPECT_EQ(file->size(), 1000u);
    EXPECT_EQ(difference(contents(path), before), "");
    file->write(3000, 2, "zz");
    std::string wanted = before.substr(0, 1000) + std::string(2000, '\0') + "zz";
    EXPECT_EQ(difference(logical(*file), wanted), "");
    file->commit();
    EXPECT_EQ(difference(contents(path), wanted), "");
}

TEST_F(JournalTest, AKilledProgramLeavesTheStateOfItsLastCommit)
{
    const std::string before = contents(path);
    std::string committed = before;
    committed.replace(0, 2, "cc");
    in_killed_child([&] {
        auto file = JournaledFile::open(path);
        file->write(0, 2, "cc");
        file->commit();
        file->write(5000, 3, "ddd");
        file->truncate(6000);
        file->write(7000, 1, "e");
        file->write(9000, 1, "f");
        file->write(1, 1, "g");
        return file;
    });
    auto reopened = JournaledFile::open(path);
    EXPECT_EQ(difference(logical(*reopened), committed), "");
    EXPECT_EQ(difference(contents(path), committed), "");
}

// Random writes and truncations against a model of the contents, with commits and a kill at
// the end; every read and every commit must agree with the model.
TEST_F(JournalTest, RandomWritesAndTruncationsMatchAModel)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        put(path, std::string(20000, 'm'));
        std::string model = contents(path);
        std::string saved = model;
        in_killed_child([&] {
            std::mt19937 random(seed);
            auto file = JournaledFile::open(path);
            for (int step = 0; step < 300; ++step) {
                const unsigned kind = random() % 10;
                if (kind < 6) {
                    const std::size_t offset = random() % (model.size() + 3000);
                    const std::string bytes(1 + random() % 700, char('A' + random() % 26));
                    file->write(offset, bytes.size(), bytes.data());
                    if (model.size() < offset + bytes.size())
                        model.resize(offset + bytes.size(), '\0');
                    model.replace(offset, bytes.size(), bytes);
                } else if (kind < 8) {
                    const std::size_t size = random() % (model.size() + 2000);
                    file->truncate(size);
                    model.resize(size, '\0');
                } else if (kind == 8) {
                    file->commit();
                    saved = model;
                    if (contents(path) != model)
                        _exit(2);
                }
                if (logical(*file) != model)
                    _exit(1);
                const std::size_t at = random() % (model.size() + 10);
                std::string piece(100, '?');
                file->read(at, piece.size(), piece.data());
                std::string expected = at < model.size() ? model.substr(at, 100) : std::string();
                expected.resize(100, '\0');
                if (piece != expected)
                    _exit(3);
            }
            // The last commit's state goes to a side file for the parent.
            put(path + ".saved", saved);
            return file;
        });
        auto reopened = JournaledFile::open(path);
        EXPECT_EQ(difference(contents(path), contents(path + ".saved")), "");
        reopened->close();
    }
}

TEST_F(JournalTest, RollbackWritesCompleteRecordsBackAndIgnoresATornLastOne)
{
    // The file as a save left it half done: the first range overwritten in place, grown past
    // 8192; the second range's record is torn, so nothing was written over it.
    const std::string before = contents(path);
    std::string now = before;
    now.replace(0, 4, "NEW1");
    now += "tail";
    put(path, now);
    const std::uint64_t salt = 77;
    const std::string torn = h5::journal::record(salt, 5000, "XXXX");
    put(JournaledFile::journal_path(path), h5::journal::header(salt, before) + h5::journal::record(salt, 0, "aaaa") +
                                               torn.substr(0, torn.size() - 3));
    auto file = JournaledFile::open(path);
    EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
    EXPECT_EQ(difference(contents(path), before), "");

    // A record of another interval (another salt) is no record of this one.
    file->close();
    put(path, before + "tail");
    put(JournaledFile::journal_path(path), h5::journal::header(salt, before) + h5::journal::record(salt + 1, 0, "zzzz"));
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(contents(path), before), "");
}

TEST_F(JournalTest, AJournalWithoutAWholeHeaderIsRemovedAndTheFileKept)
{
    const std::string before = contents(path);
    const std::string header = h5::journal::header(5, 100);
    for (const std::string& journal : {std::string(), header.substr(0, header.size() - 1),
                                       header.substr(0, 10) + "x" + header.substr(11)}) {
        put(JournaledFile::journal_path(path), journal);
        JournaledFile::open(path)->close();
        EXPECT_EQ(difference(contents(path), before), "");
    }
}

// A journal is applied to the file it restores, whatever its inode, and to no other: the file as
// its records would leave it must be the one its interval began with.
TEST_F(JournalTest, AJournalIsAppliedToItsOwnFileOnlyWhateverItsInode)
{
    const std::string committed = contents(path);
    std::string torn = committed;  // a save half done: "NEW1" written over the start, grown
    torn.replace(0, 4, "NEW1");
    torn += "tail";
    std::string foreign(8192, 'f');
    const std::string journal = JournaledFile::journal_path(path);
    const std::uint64_t salt = 9;
    const std::string undo = h5::journal::record(salt, 0, committed.substr(0, 4));
    using Kind = h5::Recovery::Kind;
    struct Case {
        const char* name;
        std::string file;     // at the path when it opens
        bool new_inode;       // put there by a copy
        std::string journal;  // beside it; empty: the v2 header of the file's own device and inode
        Kind kind;
    };
    const Case cases[] = {
        {"its own file", torn, false, h5::journal::header(salt, committed) + undo, Kind::ROLLED_BACK},
        {"its own file copied to a new inode", torn, true, h5::journal::header(salt, committed) + undo,
         Kind::ROLLED_BACK},
        {"another file", foreign, true, h5::journal::header(salt, committed) + undo, Kind::SET_ASIDE},
        {"another file the records would cut", foreign + "tail", false, h5::journal::header(salt, committed) + undo,
         Kind::SET_ASIDE},
        // The records' bytes prove nothing: the file must supply some of the compared ones.
        {"another file the records cover whole", std::string(8192, 'f'), false,
         h5::journal::header(salt, committed) + h5::journal::record(salt, 0, committed), Kind::SET_ASIDE},
        // A commit records what it cuts before it cuts it.
        {"a file shorter than its records allow", torn.substr(0, 6000), false,
         h5::journal::header(salt, committed) + undo, Kind::SET_ASIDE},
        {"the earlier form naming its device and inode", torn, false, std::string(), Kind::ROLLED_BACK},
        {"the earlier form at another inode", torn, true,
         h5::journal::header(salt, committed.size(), 1, 1) + h5::journal::record(salt, 0, committed.substr(0, 4)),
         Kind::SET_ASIDE},
        {"the first form, which names no file", torn, false,
         h5::journal::header(salt, committed.size()) + h5::journal::record(salt, 0, committed.substr(0, 4)),
         Kind::SET_ASIDE},
        // Nothing to undo: a writer stopped between commits; whose journal it is does not matter.
        {"a journal that changes nothing", foreign, false,
         h5::journal::header(salt, committed.size(), 1, 1) + h5::journal::record(salt, 0, "ffff"), Kind::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(journal + ".stale"));
        put(path, c.file);
        if (c.new_inode) {
            put(path + ".copy", c.file);
            ASSERT_EQ(::rename((path + ".copy").c_str(), path.c_str()), 0);
        }
        std::string beside = c.journal;
        if (beside.empty()) {
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            beside = h5::journal::header(salt, committed.size(), info.st_dev, info.st_ino) + undo;
        }
        put(journal, beside);
        auto file = JournaledFile::open(path);
        EXPECT_EQ(file->recovery().kind, c.kind);
        file->close();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
        if (c.kind == Kind::ROLLED_BACK) {
            EXPECT_EQ(difference(contents(path), committed), "");
        } else {
            EXPECT_EQ(difference(contents(path), c.file), "");
        }
        if (c.kind == Kind::SET_ASIDE) {
            EXPECT_EQ(file->recovery().set_aside, journal + ".stale");
            EXPECT_EQ(contents(journal + ".stale"), beside);
        } else {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal + ".stale")));
        }
    }
}

// A save cut off half way, then the file copied to a new inode (as a copy, a backup or a volume
// mounted again gives it): it used to keep the torn file and set the journal aside.
TEST_F(JournalTest, ATornSaveRollsBackAfterTheFileIsCopiedToANewInode)
{
    const std::string before = contents(path);
    in_killed_child([&] {
        auto file = JournaledFile::open(path);
        file->write(0, 3, "XYZ");
        file->write(5000, 3, "XYZ");
        file->write(9000, 3, "XYZ");
        fail({JournaledFile::Io::SYNC}, EIO);  // the in-place writes are done, not synced
        try {
            file->commit();
            _exit(4);
        } catch (const h5::Error&) {
        }
        return file;
    });
    ASSERT_NE(contents(path), before);
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copied" : "replaced by another file");
        const std::string torn = contents(path);
        const std::string journal = contents(JournaledFile::journal_path(path));
        const std::string at_path = copy ? torn : std::string(9003, 'o');
        put(path + ".copy", at_path);
        ASSERT_EQ(::rename((path + ".copy").c_str(), path.c_str()), 0);
        auto file = JournaledFile::open(path);
        file->close();
        if (copy) {
            EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
            EXPECT_EQ(difference(contents(path), before), "");
            // Once more for the other file: torn again, with its journal.
            put(path, torn);
            put(JournaledFile::journal_path(path), journal);
        } else {
            EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
            EXPECT_EQ(difference(contents(path), at_path), "");
            EXPECT_EQ(contents(JournaledFile::journal_path(path) + ".stale"), journal);
        }
    }
}

TEST_F(JournalTest, AFileRemovedOrReplacedWhileOpenSetsItsJournalAsideAtOnce)
{
    const std::string journal = JournaledFile::journal_path(path);
    const std::string moved = path + ".moved";
    for (const char* lose : {"removed", "replaced", "renamed"}) {
        SCOPED_TRACE(lose);
        QFile::remove(QString::fromStdString(journal + ".stale"));
        put(path, std::string(8192, 'a'));
        auto file = JournaledFile::open(path);
        file->write(0, 2, "cc");
        fail({JournaledFile::Io::SYNC}, EIO);
        EXPECT_THROW(file->commit(), h5::Error);  // a torn save: its journal holds the old bytes
        JournaledFile::set_fault({});
        const std::string held = contents(journal);
        const bool replaced = std::string(lose) == "replaced";
        ASSERT_EQ(std::string(lose) == "renamed" ? ::rename(path.c_str(), moved.c_str()) : ::unlink(path.c_str()), 0);
        if (replaced)
            put(path, std::string(8192, 'o'));
        EXPECT_TRUE(file->lost());
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
        EXPECT_EQ(contents(journal + ".stale"), held);
        // What the torn save wrote was undone: under its new name the file is whole.
        if (std::string(lose) == "renamed") {
            EXPECT_EQ(contents(moved), std::string(8192, 'a'));
        }
        file->close();
        if (replaced) {
            // The next open of the other file meets no journal.
            auto other = JournaledFile::open(path);
            EXPECT_EQ(other->recovery().kind, h5::Recovery::Kind::NONE);
            other->close();
            EXPECT_EQ(contents(path), std::string(8192, 'o'));
        }
    }
}

TEST_F(JournalTest, AFileHeldByAnotherProcessIsRefusedAsLockedInTheFirstLine)
{
    const std::string before = contents(path);
    {
        OtherProcess other([&] { return std::shared_ptr<void>(JournaledFile::open(path)); });
        ASSERT_TRUE(other.holding());
        try {
            JournaledFile::open(path);
            ADD_FAILURE() << "a locked file opened";
        } catch (const h5::Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.substr(0, text.find('\n')).find("locked"), std::string::npos) << text;
        }
    }
    // The killed holder's journal is rolled back by the next open, and nothing had changed.
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(contents(path), before), "");
}

TEST_F(JournalTest, DiscardUndoesEverythingSinceTheLastCommit)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->write(0, 3, "abc");
    file->write(9000, 3, "abc");
    file->discard();
    file->write(0, 3, "xyz");
    file->close();
    EXPECT_EQ(difference(contents(path), before), "");
}

// After a commit that failed part way, discard() used to remove the journal and leave the file
// with what the commit had written in place.
TEST_F(JournalTest, DiscardAfterACommitThatFailedPartWayUndoesWhatItWrote)
{
    const std::string journal = JournaledFile::journal_path(path);
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "the file can be written again" : "the file still cannot be written");
        put(path, std::string(4096, 'a') + std::string(4096, 'b'));
        const std::string before = contents(path);
        auto file = JournaledFile::open(path);
        file->write(0, 3, "XYZ");
        file->write(5000, 3, "XYZ");
        file->truncate(6000);
        fail({JournaledFile::Io::SYNC}, EIO);
        EXPECT_THROW(file->commit(), h5::Error);
        ASSERT_NE(contents(path), before);  // written in place
        if (writable)
            JournaledFile::set_fault({});
        else
            fail({JournaledFile::Io::WRITE, JournaledFile::Io::RESIZE, JournaledFile::Io::SYNC}, EIO);
        file->discard();
        file->close();
        JournaledFile::set_fault({});
        if (writable) {
            EXPECT_EQ(difference(contents(path), before), "");
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
        } else {
            // Frozen with its journal, which the next open applies.
            EXPECT_FALSE(file->frozen().empty());
            ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(journal)));
            auto reopened = JournaledFile::open(path);
            EXPECT_EQ(reopened->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
            reopened->close();
            EXPECT_EQ(difference(contents(path), before), "");
        }
    }
}

// Each failed attempt used to write every held range into the journal again: a flaky volume's
// journal grew with the attempts (1, 3, 6, 10 ... times what changed).
TEST_F(JournalTest, FailingCommitsRecordEachRangeOnceAnInterval)
{
    const std::string before = std::string(64 * 1024, 'm');
    put(path, before);
    const std::string journal = JournaledFile::journal_path(path);
    const std::size_t header = h5::journal::header(0, before).size();
    const std::size_t range = 4096;
    const std::size_t record = h5::journal::record(0, 0, std::string(range, 'x')).size();
    struct Case {
        const char* name;
        bool journal_sync_fails;  // nothing of the journal counts as recorded then
    };
    for (const Case& c : {Case{"the file's sync fails", false}, Case{"every sync fails", true}}) {
        SCOPED_TRACE(c.name);
        put(path, before);
        std::string wanted = before;
        in_killed_child([&] {
            auto file = JournaledFile::open(path);
            JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
                return io == JournaledFile::Io::SYNC && (at == path || c.journal_sync_fails) ? EIO : 0;
            });
            for (int attempt = 0; attempt < 6; ++attempt) {
                file->write(std::uint64_t(attempt) * 2 * range, range, std::string(range, char('A' + attempt)).data());
                try {
                    file->commit();
                    _exit(4);
                } catch (const h5::Error&) {
                }
                const std::size_t ranges = c.journal_sync_fails ? 0 : std::size_t(attempt) + 1;
                if (QFileInfo(QString::fromStdString(journal)).size() > qint64(header + 6 * record) ||
                    (!c.journal_sync_fails &&
                     QFileInfo(QString::fromStdString(journal)).size() != qint64(header + ranges * record)))
                    _exit(5);
            }
            return file;
        });
        // Killed after the attempts: the journal still undoes every one of them.
        JournaledFile::open(path)->close();
        EXPECT_EQ(difference(contents(path), wanted), "");
    }
}

// A journal whose header failed after a commit (the commit itself on disk) used to stay without
// one, so that the next commit wrote in place under a journal that the next open threw away. And
// such a commit was said to fail though it stood, so that going back to the last save kept it: a
// commit fails only while its records are there to undo it.
TEST_F(JournalTest, ACommitFailsOnlyWhileItsRecordsUndoItAndTheNextHeaderPrecedesTheNextWriteInPlace)
{
    const std::string before = contents(path);
    std::string committed = before;
    committed.replace(0, 3, "one");
    const struct {
        const char* name;
        std::vector<JournaledFile::Io> failing;  // of the journal, once the file is synced
        bool stands;
    } cases[] = {
        {"the journal cannot be emptied", {JournaledFile::Io::RESIZE, JournaledFile::Io::WRITE, JournaledFile::Io::SYNC},
         false},
        {"the next header cannot be written", {JournaledFile::Io::WRITE, JournaledFile::Io::SYNC}, true},
        {"the next header cannot be synced", {JournaledFile::Io::SYNC}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(path, before);
        in_killed_child([&] {
            auto file = JournaledFile::open(path);
            file->write(0, 3, "one");
            bool synced = false;
            JournaledFile::set_fault([&, file_path = path](const std::string& at, JournaledFile::Io io) {
                if (at == file_path && io == JournaledFile::Io::SYNC)
                    synced = true;
                return synced && at != file_path &&
                               std::find(c.failing.begin(), c.failing.end(), io) != c.failing.end()
                           ? ENOSPC
                           : 0;
            });
            try {
                file->commit();
                if (!c.stands)
                    _exit(4);
            } catch (const h5::Error&) {
                if (c.stands)
                    _exit(4);
            }
            JournaledFile::set_fault({});
            if (contents(path) != committed)
                _exit(5);
            // The next commit writes in place and fails before the file is synced.
            file->write(0, 3, "two");
            fail({JournaledFile::Io::SYNC}, EIO);
            try {
                file->commit();
                _exit(6);
            } catch (const h5::Error&) {
            }
            if (contents(path).substr(0, 3) != "two")
                _exit(7);
            return file;
        });
        JournaledFile::open(path)->close();
        EXPECT_EQ(difference(contents(path), c.stands ? committed : before), "");
    }
}

// The header of an opened file reaches the disk only before the first write; a sync of it that
// failed then must not leave the interval's records under a header that may not be there.
TEST_F(JournalTest, AHeaderWhoseFirstSyncFailedIsWrittenAgainBeforeTheCommitWritesInPlace)
{
    const std::string before = contents(path);
    in_killed_child([&] {
        auto file = JournaledFile::open(path);
        const std::string journal = JournaledFile::journal_path(path);
        JournaledFile::set_fault([journal](const std::string& at, JournaledFile::Io io) {
            return at == journal && io == JournaledFile::Io::SYNC ? EIO : 0;
        });
        file->write(8192, 4, "more");  // past the end: the header's sync fails, the write is held
        JournaledFile::set_fault({});
        file->write(0, 3, "one");
        // The file's own sync fails once everything is written in place: killed then, it is torn.
        fail({JournaledFile::Io::SYNC}, EIO);
        try {
            file->commit();
            _exit(6);
        } catch (const h5::Error&) {
        }
        return file;
    });
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(contents(path), before), "");
}

// A volume that is full or gone: the writes fail, and the library must not see its flush fail
// halfway (HDF5 1.10 can flush that file no more).
TEST_F(JournalTest, WritesThatFailWaitForTheCommitWhichTellsWhetherTheFileCanBeWritten)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    fail({JournaledFile::Io::WRITE, JournaledFile::Io::RESIZE}, ENOSPC);
    file->write(8192, 4, "more");  // past the end: would go to the file at once
    file->truncate(9000);
    file->write(10, 2, "zz");
    std::string wanted = before;
    wanted.replace(10, 2, "zz");
    wanted += "more" + std::string(9000 - 8196, '\0');
    EXPECT_EQ(difference(logical(*file), wanted), "");
    EXPECT_THROW(file->commit(), h5::Error);
    EXPECT_EQ(difference(logical(*file), wanted), "");
    EXPECT_EQ(difference(contents(path), before), "");

    JournaledFile::set_fault({});
    file->commit();
    EXPECT_EQ(difference(contents(path), wanted), "");
    file->close();
    EXPECT_EQ(difference(contents(path), wanted), "");
}

// A commit whose in-place writes were done but not synced, tried again: the second journal
// record of a range holds what the first attempt wrote.
TEST_F(JournalTest, ACommitTriedAgainAfterAFailureRollsBackToTheLastCommit)
{
    const std::string before = contents(path);
    in_killed_child([&] {
        auto file = JournaledFile::open(path);
        file->write(0, 3, "XYZ");
        file->truncate(5000);
        fail({JournaledFile::Io::SYNC}, EIO);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                file->commit();
                _exit(4);
            } catch (const h5::Error&) {
            }
        }
        JournaledFile::set_fault({});
        return file;
    });
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(contents(path), before), "");
}

// After a failed commit, and with writes still failing, the file can be copied out as it reads.
TEST_F(JournalTest, ACopyOfTheFileAsItReadsNowHoldsEveryHeldWriteAndTruncation)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    fail({JournaledFile::Io::WRITE, JournaledFile::Io::RESIZE, JournaledFile::Io::SYNC}, ENOSPC);
    file->write(8192, 4, "more");
    file->write(10, 2, "zz");
    EXPECT_THROW(file->commit(), h5::Error);
    file->truncate(5000);
    file->write(6000, 3, "end");
    std::string wanted = before.substr(0, 5000);
    wanted.replace(10, 2, "zz");
    wanted += std::string(1000, '\0') + "end";
    const std::string copy = path + ".copy";
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    file->write_current(fd, copy);
    ::close(fd);
    EXPECT_EQ(difference(contents(copy), wanted), "");
    EXPECT_EQ(difference(contents(path), before), "");
    JournaledFile::set_fault({});
}

TEST_F(JournalTest, AFrozenFileHoldsEveryWriteAndClosingKeepsItAndItsJournal)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->write(0, 2, "cc");
    file->freeze("test");
    file->write(8000, 400, std::string(400, 'x').data());
    file->truncate(8300);
    std::string wanted = before;
    wanted.replace(0, 2, "cc");
    wanted.replace(8000, 192, std::string(192, 'x'));
    wanted += std::string(108, 'x');
    EXPECT_EQ(difference(logical(*file), wanted), "");
    file->commit();
    file->close();
    EXPECT_EQ(difference(contents(path), before), "");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
    EXPECT_EQ(file->frozen(), "test");
}

}  // namespace
}  // namespace tervalis::testing
