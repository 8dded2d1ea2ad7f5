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
        const char* kinds[] = {"write", "resize", "sync"};
        calls.push_back((at == journal ? "journal " : at == path ? "file " : "other ") + std::string(kinds[int(io)]));
        return 0;
    });
    auto file = JournaledFile::open(path);
    EXPECT_EQ(calls, (std::vector<std::string>{"journal write"}));
    file->write(10, 3, "XYZ");  // held for the commit
    EXPECT_EQ(calls.size(), 1u);
    file->write(8192, 4, "1234");  // past the end: at once, after the header
    EXPECT_EQ(calls, (std::vector<std::string>{"journal write", "journal sync", "file write"}));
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
    // The file as a save left it half done: both ranges overwritten in place, grown past 8192.
    std::string now = contents(path);
    now.replace(0, 4, "NEW1");
    now.replace(5000, 4, "NEW2");
    now += "tail";
    put(path, now);
    const std::uint64_t salt = 77;
    const std::string torn = h5::journal::record(salt, 5000, "bbbb");
    put(JournaledFile::journal_path(path), h5::journal::header(salt, 8192) + h5::journal::record(salt, 0, "aaaa") +
                                               torn.substr(0, torn.size() - 3));
    auto file = JournaledFile::open(path);
    std::string wanted = now.substr(0, 8192);
    wanted.replace(0, 4, "aaaa");
    EXPECT_EQ(difference(contents(path), wanted), "");

    // A record of another interval (another salt) is no record of this one.
    file->close();
    put(JournaledFile::journal_path(path), h5::journal::header(salt, 8192) + h5::journal::record(salt + 1, 0, "zzzz"));
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(contents(path), wanted), "");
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

TEST_F(JournalTest, AJournalOfAReplacedFileIsKeptAsideAndNeverApplied)
{
    const std::string before = contents(path);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const auto device = static_cast<std::uint64_t>(info.st_dev);
    const auto inode = static_cast<std::uint64_t>(info.st_ino);
    const std::uint64_t salt = 9;
    const std::string journal = JournaledFile::journal_path(path);
    // Another file's journal would cut this one to 100 bytes and write "aaaa" over its start.
    for (const auto& [other_device, other_inode] : {std::pair{device, inode + 1}, std::pair{device + 1, inode}}) {
        const std::string stale = h5::journal::header(salt, 100, other_device, other_inode) +
                                  h5::journal::record(salt, 0, "aaaa");
        put(journal, stale);
        JournaledFile::open(path)->close();
        EXPECT_EQ(difference(contents(path), before), "");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
        EXPECT_EQ(contents(journal + ".stale"), stale);
    }
    // This file's own journal is applied.
    put(journal, h5::journal::header(salt, 100, device, inode) + h5::journal::record(salt, 0, "aaaa"));
    JournaledFile::open(path)->close();
    EXPECT_EQ(contents(path), "aaaa" + before.substr(4, 96));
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
        // A copy of the last commit undoes what the attempts wrote in place.
        JournaledFile::set_fault({});
        const int copy = ::open((path + ".copy").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        file->write_committed(copy, path + ".copy");
        ::close(copy);
        return file;
    });
    EXPECT_EQ(difference(contents(path + ".copy"), before), "");
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(contents(path), before), "");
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
