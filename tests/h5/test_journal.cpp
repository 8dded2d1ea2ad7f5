// The rollback journal under the HDF5 layer: held writes, truncations, commits and rollbacks.

#include "h5/error.h"
#include "h5/journal.h"

#include "crash_disk.h"
#include "support/filesystems.h"
#include "support/logcapture.h"
#include "support/testing.h"
#include "utils/systemtext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <random>
#include <string>
#include <tuple>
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

// A file's bytes as it reads, without the stamp its last commit ended it with.
std::string as_read(std::string bytes)
{
    bytes.resize(h5::journal::unstamped_size(bytes));
    return bytes;
}

std::string file_as_read(const std::string& path)
{
    return as_read(contents(path));
}

// `size` bytes unlike their neighbours and unlike zeros: 1 to 251, over and over.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(1 + i % 251);
    return bytes;
}

// Eight bytes that tell save `n` from the others.
std::string numbered(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08d", n);
    return text;
}

void put(const std::string& path, const std::string& bytes)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Empty when equal; else the sizes, the first differing offset and how many bytes differ.
std::string difference(const std::string& got, const std::string& wanted)
{
    if (got == wanted)
        return {};
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at])
        ++at;
    std::size_t differing = std::max(got.size(), wanted.size()) - std::min(got.size(), wanted.size());
    for (std::size_t i = at; i < std::min(got.size(), wanted.size()); ++i)
        differing += got[i] != wanted[i];
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(wanted.size()) + ", first difference at " +
           std::to_string(at) + ", " + std::to_string(differing) + " bytes differ";
}

// Puts `bytes` at `path` as a commit leaves them: with a stamp after them.
void put_stamped(const std::string& path, const std::string& bytes)
{
    put(path, bytes + h5::journal::new_tail(bytes.size()));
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
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
}

// Runs `saves` on the file at `path`, opened on a crash disk of its own, in a child that ends after it
// as a killed program does; `saves` tells whether they went as meant.
template <class Saves>
void killed_after(const std::string& path, Saves&& saves)
{
    in_killed_child([&] {
        CrashDisk disk(path, [](const CrashDisk::State&) {});
        auto file = JournaledFile::open(path);
        if (!saves(*file, disk))
            _exit(4);
        return file;
    });
}

// Commits what `writes` writes to the file at `path` in a child killed at the file's second sync of
// that commit: written in place, the last save's stamp written over.
template <class Writes>
void commit_killed_at_its_second_sync(const std::string& path, Writes writes)
{
    in_killed_child([&] {
        auto file = JournaledFile::open(path);
        writes(*file);
        int syncs = 0;
        JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
            if (at == path && io == JournaledFile::Io::SYNC && ++syncs == 2)
                _exit(0);
            return 0;
        });
        file->commit();
        _exit(3);
        return file;
    });
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("p.tvp")).toStdString();
        put(path, std::string(4096, 'a') + std::string(4096, 'b'));
    }
    void TearDown() override
    {
        // Every seam, so that no later test meets one whose captures a failed test left behind.
        JournaledFile::set_fault({});
        JournaledFile::set_read_fault({});
        JournaledFile::set_observer({});
        JournaledFile::set_written_before_failure({});
        JournaledFile::set_allocation_fault({});
        JournaledFile::set_memory_limits({});
        JournaledFile::set_held_limit(0);
        JournaledFile::set_unsynced_limit(0);
        JournaledFile::set_lock_refused(0);
    }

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
    file->write(8190, 4, "1234");  // half over the old end, half over the stamp the file gets
    file->write(9000, 4, "tail");  // past both: at once
    std::string wanted = before;
    wanted.replace(10, 3, "XYZ");
    wanted.replace(8190, 2, "12");
    wanted += "34" + std::string(9000 - 8194, '\0') + "tail";
    EXPECT_EQ(difference(logical(*file), wanted), "");
    const std::string on_disk = contents(path);
    EXPECT_EQ(difference(on_disk.substr(0, 8192), before), "");
    EXPECT_EQ(on_disk.substr(8192, h5::journal::stamp_size).substr(0, 8), "TVPSTMP1");
    EXPECT_EQ(on_disk.substr(9000), "tail");

    file->commit();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
    EXPECT_EQ(h5::journal::unstamped_size(contents(path)), wanted.size());
    file->close();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
    // Opened again, it reads as it was committed.
    EXPECT_EQ(difference(logical(*JournaledFile::open(path)), wanted), "");
}

// Fault: opening a project synced its new journal to disk at once, a wait of up to seconds on a
// busy disk before the window showed anything, though nothing is written until the first edit.
// The stamp and the header are on disk before the first write to the file, and a commit syncs its
// records, the file twice (its stamp first) and the next header.
TEST_F(JournalTest, OpeningSyncsNothingAndTheHeaderReachesTheDiskBeforeTheFirstWriteToTheFile)
{
    const std::string journal = JournaledFile::journal_path(path);
    std::vector<std::string> calls;
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        if (io == JournaledFile::Io::OPEN)
            return 0;
        const char* kinds[] = {"write", "resize", "sync", "open", "folder"};
        calls.push_back((at == journal ? "journal " : at == path ? "file " : "other ") + std::string(kinds[int(io)]));
        return 0;
    });
    auto file = JournaledFile::open(path);
    EXPECT_EQ(calls, (std::vector<std::string>{"journal resize", "journal write"}));
    calls.clear();
    file->write(10, 3, "XYZ");  // held for the commit
    EXPECT_EQ(calls, std::vector<std::string>{});
    file->write(9000, 4, "1234");  // past the end: at once, after the stamp and the header
    EXPECT_EQ(calls, (std::vector<std::string>{"file write", "file sync", "journal resize", "journal write",
                                               "journal sync", "journal folder", "file write"}));
    calls.clear();
    file->write(9100, 1, "5");
    file->truncate(9500);
    EXPECT_EQ(calls, (std::vector<std::string>{"file write", "file resize"}));
    calls.clear();
    file->commit();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"journal write", "journal sync"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "file sync"), 2);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"journal write", "journal sync", "journal resize"}));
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

// A size change past the end is a write to the file too: the stamp and the header go first.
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
    EXPECT_EQ(calls, (std::vector<std::string>{"file 0", "file 2", "journal 1", "journal 0", "journal 2", "journal 4",
                                               "file 1"}));  // the header again, naming the stamp
    file->close();
}

TEST_F(JournalTest, ATruncationIsHeldAndWhatItCutReadsAsZerosWhenWrittenPast)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->truncate(1000);
    EXPECT_EQ(file->size(), 1000u);
    EXPECT_EQ(difference(file_as_read(path), before), "");
    file->write(3000, 2, "zz");
    std::string wanted = before.substr(0, 1000) + std::string(2000, '\0') + "zz";
    EXPECT_EQ(difference(logical(*file), wanted), "");
    file->commit();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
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
    EXPECT_EQ(difference(file_as_read(path), committed), "");
}

// One random step of a file's writer, done to the file and to `model`, its contents: a write or a
// truncation (true), or nothing, for the caller to commit (false).
bool random_edit(std::mt19937& random, JournaledFile& file, std::string& model)
{
    const unsigned kind = random() % 10;
    if (kind < 6) {
        const std::size_t offset = random() % (model.size() + 3000);
        const std::string bytes(1 + random() % 700, char('A' + random() % 26));
        file.write(offset, bytes.size(), bytes.data());
        if (model.size() < offset + bytes.size())
            model.resize(offset + bytes.size(), '\0');
        model.replace(offset, bytes.size(), bytes);
        return true;
    }
    if (kind < 8) {
        const std::size_t size = random() % (model.size() + 2000);
        file.truncate(size);
        model.resize(size, '\0');
        return true;
    }
    return false;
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
                if (!random_edit(random, *file, model) && random() % 2 == 0) {
                    file->commit();
                    saved = model;
                    if (file_as_read(path) != model)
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
        EXPECT_EQ(difference(file_as_read(path), contents(path + ".saved")), "");
        reopened->close();
    }
}

// What opening a crash state finds: the file as it reads then, and what the open did.
struct Reopened {
    std::string found;
    h5::Recovery::Kind kind = h5::Recovery::Kind::NONE;
    bool unreadable = false;  // set aside for a header it could not read
};

// Opens the crash state at `crashed`, with its journal beside it where the disk kept one; a
// journal set aside is removed after.
Reopened reopen(const std::string& crashed, const CrashDisk::State& state)
{
    const std::string journal = JournaledFile::journal_path(crashed);
    put(crashed, state.file);
    QFile::remove(QString::fromStdString(journal));
    if (state.journal)
        put(journal, *state.journal);
    Reopened reopened;
    try {
        auto file = JournaledFile::open(crashed);
        reopened = {logical(*file), file->recovery().kind, file->recovery().unreadable};
        if (!file->recovery().set_aside.empty())
            QFile::remove(QString::fromStdString(file->recovery().set_aside));
        file->close();
    } catch (const std::exception& e) {
        reopened.found = std::string("the open failed: ") + e.what();
    }
    return reopened;
}

// The crash states a check found bad, and the first few of them.
struct Faults {
    std::size_t bad = 0;
    std::vector<std::string> first;
    void add(const std::string& what)
    {
        if (++bad <= 5)
            first.push_back(what);
    }
    std::string text() const
    {
        std::string all;
        for (const std::string& each : first)
            all += "\n  " + each;
        return all;
    }
};

// What a crash may leave of a file while it is saved: its last save, or the version tried since.
struct SavedOrTried {
    std::string last;
    std::string model;  // the file as written, and tried once `tried`
    bool tried = false;

    // The check of each crash state, opened at `crashed`: what it finds wrong goes to `faults`.
    CrashDisk::Check check(const std::string& crashed, const std::string& name, Faults& faults)
    {
        return [this, crashed, name, &faults](const CrashDisk::State& state) {
            const Reopened reopened = reopen(crashed, state);
            if (reopened.found != last && !(tried && reopened.found == model))
                faults.add(name + ": " + difference(reopened.found, last));
        };
    }
    // A save of the model was reported done.
    void done()
    {
        last = model;
        tried = false;
    }
};

// A directory for crash tests: in memory where the system allows, so that the syncs cost nothing.
QString scratch_template()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/journal-XXXXXX") : QString();
}

// A file and its journal in a scratch folder, and where its crash states are opened.
struct CrashScratch {
    QTemporaryDir dir{scratch_template()};
    std::string path = dir.filePath(QStringLiteral("p.tvp")).toStdString();
    std::string journal = JournaledFile::journal_path(path);
    std::string crashed = dir.filePath(QStringLiteral("crashed.tvp")).toStdString();
};

// Fault: a commit whose emptied journal could not be synced was reported done, and the disk, on
// a stick pulled then, kept the records that undid it at the next open. Fault: a commit failed at
// its sync, tried again and reported done did not hold what was written past the end before the
// failure, whose pages the failed sync had dropped. Random writes, truncations and commits on a
// disk that keeps any subset of what was not synced and drops a failed sync's pages, crashed at
// every call, with and without one failing sync in a commit (whose pages read as the disk holds
// them after it, or not): each crash leaves a file that opens (without setting its own journal
// aside) as the last version reported done or one tried since, and the file reads as written.
TEST_F(JournalTest, EveryCrashOnADiskThatLosesUnsyncedWritesLeavesAVersionNoLaterThanItsLastTries)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& journal = scratch.journal;
    const std::string& crashed = scratch.crashed;
    std::size_t checked = 0;
    Faults faults;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // 0: no sync fails; n: the nth sync of the third commit fails, and with `evicting` the
        // pages it was writing read as the disk holds them from then on.
        for (int failing = 0; failing <= 5; ++failing)
        for (const bool evicting : {false, true}) {
            if (evicting && failing == 0)
                continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", failing sync " + std::to_string(failing) +
                         (evicting ? ", its pages evicted" : ""));
            QFile::remove(QString::fromStdString(journal));
            put(path, std::string(20000, 'm'));
            std::vector<std::string> versions{contents(path)};
            std::string model = versions[0];
            std::size_t done = 0;
            std::set<std::size_t> tried;
            std::set<std::size_t> allowed{done};
            std::uint64_t epoch = 0;
            const auto step_name = [&] {
                return "seed " + std::to_string(seed) + ", failing " + std::to_string(failing) +
                       (evicting ? ", evicted" : "");
            };
            CrashDisk disk(path, [&](const CrashDisk::State& state) {
                const Reopened reopened = reopen(crashed, state);
                bool known = false;
                for (const std::size_t version : allowed)
                    known = known || reopened.found == versions[version];
                if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                    faults.add(step_name() + ": its own journal was set aside");
                else if (!known)
                    faults.add(step_name() + ": a version no commit held");
            });
            disk.evict_failed_pages(evicting);
            const auto allow = [&](std::set<std::size_t> versions_now) {
                allowed = std::move(versions_now);
                disk.set_context(++epoch);
            };
            std::mt19937 random(seed);
            auto file = JournaledFile::open(path);
            int commits = 0;
            for (int step = 0; step < 150; ++step) {
                if (!random_edit(random, *file, model)) {
                    versions.push_back(model);
                    tried.insert(versions.size() - 1);
                    std::set<std::size_t> now = tried;
                    now.insert(done);
                    allow(now);
                    if (++commits == 3)
                        disk.fail_sync(failing);
                    try {
                        file->commit();
                        done = versions.size() - 1;
                        tried.clear();
                        allow({done});
                    } catch (const h5::Error&) {
                        // Reported failed: the version stays among the tried ones.
                    }
                    disk.fail_sync(0);
                }
                if (const std::string differs = difference(logical(*file), model); !differs.empty()) {
                    faults.add(step_name() + ", step " + std::to_string(step) + ": it reads " + differs);
                    break;
                }
            }
            disk.crash_now();
            checked += disk.checked();
            h5::JournaledFile::set_fault({});
            file->close();
            EXPECT_EQ(difference(file_as_read(path), model), "") << "closed";
        }
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
    EXPECT_GT(checked, 1000u);
}

// Fault: a save tried again after its sync had failed was reported done without what the interval
// had written past the end before the failure: the failed sync had dropped those pages, and the
// next one went through without them. Fault: where the failed sync let those pages go too, what
// was read back of them to be written again was what the disk held. A 100,000-byte file, 8 KiB
// written past its end and 6 bytes in place; one of the first save's syncs fails (its pages kept
// or evicted), and the retry meets a second fault or none: when it fails, a third save follows.
// The file reads as saved throughout, what memory holds of it also while reading the file fails
// (pages a failed sync let go read so on some systems); a power cut leaves the last save or the
// new one, and only the new one once a save of it is reported done, whatever the disk keeps of
// what was not synced.
TEST_F(JournalTest, ASaveDoneAfterAFailedSyncHoldsWhatTheIntervalWrotePastTheEnd)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& crashed = scratch.crashed;
    std::string before(100000, '\0');
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = char('a' + i % 23);
    const std::string added = patterned(8192);
    std::string wanted = before;
    wanted.replace(100, 6, "edited");
    wanted += added;
    // The first save's syncs: its records, its writes, its stamps and size, the next header. Until
    // the file's writes are synced, memory holds what was written past the end.
    const struct {
        const char* name;
        int sync;
        bool kept;
    } cases[] = {{"the records", 1, true},
                 {"the file's writes", 2, true},
                 {"the file's stamps and size", 3, false},
                 {"the next header", 4, false}};
    bool reads_fail = false;
    JournaledFile::set_read_fault(
        [&](const std::string& at, JournaledFile::Io) { return reads_fail && at == path ? EIO : 0; });
    const struct {
        const char* name;
        std::function<void(CrashDisk& disk, bool on)> fault;
    } seconds[] = {
        {"no second fault", [](CrashDisk&, bool) {}},
        {"the retry's first write fails", [&](CrashDisk& disk, bool on) { disk.fail_write(on ? 1 : 0, path); }},
        {"the retry's first file sync fails", [&](CrashDisk& disk, bool on) { disk.fail_sync(on ? 1 : 0, path); }},
        {"the retry's reads of the file fail", [&](CrashDisk&, bool on) { reads_fail = on; }},
    };
    std::size_t checked = 0;
    Faults faults;
    for (const auto& c : cases)
    for (const bool evicting : {false, true})
    for (const auto& second : seconds) {
        const std::string name = std::string(c.name) + (evicting ? ", its pages evicted, " : ", ") + second.name;
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        bool tried = false;
        bool done = false;
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            const Reopened reopened = reopen(crashed, state);
            if (reopened.found != wanted && (done || reopened.found != before))
                faults.add(name + ": " + difference(reopened.found, done || !tried ? before : wanted));
        });
        disk.evict_failed_pages(evicting);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());
        file->write(100, 6, "edited");
        tried = true;
        disk.fail_sync(c.sync);
        EXPECT_THROW(file->commit(), h5::Error);
        disk.fail_sync(0);
        EXPECT_EQ(difference(logical(*file), wanted), "") << "after the failed save";
        // Where the medium fails to read, what memory holds still reads as written.
        if (c.kept) {
            reads_fail = true;
            std::string past_end(added.size(), '\0');
            EXPECT_NO_THROW(file->read(before.size(), past_end.size(), past_end.data()));
            EXPECT_EQ(difference(past_end, added), "") << "read while the medium fails";
            reads_fail = false;
        }
        second.fault(disk, true);
        try {
            file->commit();
        } catch (const h5::Error&) {
            second.fault(disk, false);
            EXPECT_EQ(difference(logical(*file), wanted), "") << "after the failed retry";
            file->commit();
        }
        second.fault(disk, false);
        done = true;
        disk.crash_now();
        EXPECT_EQ(difference(logical(*file), wanted), "");
        EXPECT_EQ(difference(as_read(disk.lasting_file()), wanted), "");
        checked += disk.checked();
        file->close();
    }
    JournaledFile::set_read_fault({});
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a cut made while the writes were held left what had been written at once past the new
// end to be written again after a failed sync: the file ended past its size, without its stamp at
// the end. So did a cut made at once, before the first sync failed.
TEST_F(JournalTest, ACutDropsWhatWasWrittenAtOncePastIt)
{
    const std::string before(9000, 'm');
    const std::string added(2000, 'a');
    const std::string wanted = before + added.substr(0, 500);
    for (const bool held : {true, false})
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(std::string(held ? "cut while the writes are held" : "cut at once") + ", the file's sync " +
                     std::to_string(failing) + " of the commit fails");
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // past the end: to the file at once
        if (held) {
            fail({JournaledFile::Io::WRITE}, EIO);
            EXPECT_THROW(file->commit(), h5::Error);  // the writes are held from now on
            JournaledFile::set_fault({});
        }
        file->truncate(wanted.size());
        int syncs = 0;
        JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
            return at == path && io == JournaledFile::Io::SYNC && ++syncs == failing ? EIO : 0;
        });
        EXPECT_THROW(file->commit(), h5::Error);
        JournaledFile::set_fault({});
        file->commit();
        EXPECT_EQ(difference(logical(*file), wanted), "");
        file->close();
        EXPECT_EQ(difference(file_as_read(path), wanted), "");
    }
}

// Fault: a cut made at once over what an early sync had put on disk, then a write past a gap (or a
// size change) in the cut's page, then a commit whose first sync failed and let that page go: the
// retry was reported done with the gap holding what the disk had there before the cut. So it was
// with the zeros before the save's own stamp, in its page, after a size change past the cut. The system
// zeroes a cut page in memory only; the zeros go with what was written at once. Each layout, the
// retry meeting a second failed sync or none, and a second save after it: the file reads as
// written throughout, and a power cut leaves the last save or the one tried, then only the one done.
TEST_F(JournalTest, WhatACutZeroedInItsPageIsWrittenAgainAfterAFailedSyncLetsThePageGo)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& crashed = scratch.crashed;
    const std::string before(9000, 'm');
    const std::string added = patterned(8192);
    // After 8 KiB written past the end and synced early, the file is cut at once to 14,000 bytes,
    // inside the page from 12,288; then, in this model of the file:
    using Edit = std::function<void(JournaledFile& file, std::string& model)>;
    const auto write = [](std::uint64_t at, const std::string& bytes) {
        return [=](JournaledFile& file, std::string& model) {
            file.write(at, bytes.size(), bytes.data());
            model.resize(std::max<std::size_t>(model.size(), at + bytes.size()), '\0');
            model.replace(at, bytes.size(), bytes);
        };
    };
    const auto resize = [](std::uint64_t size) {
        return [=](JournaledFile& file, std::string& model) {
            file.truncate(size);
            model.resize(size, '\0');
        };
    };
    const struct {
        const char* name;
        std::vector<Edit> edits;
    } layouts[] = {
        {"a write past a gap in the cut's page", {write(14010, "ten bytes!")}},
        {"a size change in the cut's page, a write at the new end", {resize(15500), write(15500, "ten bytes!")}},
        {"a write past a gap in the next page", {write(16484, "ten bytes!")}},
        {"a size change past the cut's page, a write inside it", {resize(20000), write(16500, "ten bytes!")}},
        // The save's stamp goes at 20,000, in a page that held what was synced early.
        {"a size change past the cut's page, nothing written in the stamp's", {resize(20000)}},
    };
    std::size_t checked = 0;
    Faults faults;
    for (const auto& layout : layouts)
    for (const bool second_fault : {false, true}) {
        const std::string name = std::string(layout.name) + (second_fault ? ", the retry's sync fails too" : "");
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        SavedOrTried versions{before, before + added};
        std::string& model = versions.model;
        CrashDisk disk(path, versions.check(crashed, name, faults));
        disk.evict_failed_pages(true);
        JournaledFile::set_unsynced_limit(4096);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // synced early
        ASSERT_EQ(file->unsynced(), 0u);
        resize(14000)(*file, model);
        for (const Edit& edit : layout.edits)
            edit(*file, model);
        EXPECT_EQ(difference(logical(*file), model), "") << "before the save";
        versions.tried = true;
        disk.set_context(1);
        disk.fail_sync(1, path);
        EXPECT_THROW(file->commit(), h5::Error);
        EXPECT_EQ(difference(logical(*file), model), "") << "after the failed save";
        disk.fail_sync(second_fault ? 1 : 0, path);
        if (second_fault) {
            EXPECT_THROW(file->commit(), h5::Error);
        }
        disk.fail_sync(0);
        file->commit();
        versions.done();
        disk.set_context(2);
        EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "") << "on disk";
        // A second save, from there.
        write(model.size() - 5, "again, past the end")(*file, model);
        versions.tried = true;
        disk.set_context(3);
        file->commit();
        versions.done();
        disk.set_context(4);
        disk.crash_now();
        EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "") << "on disk after the second save";
        checked += disk.checked();
        file->close();
        EXPECT_EQ(difference(file_as_read(path), model), "");
        JournaledFile::set_unsynced_limit(0);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a cut made at once, a save that failed at its first sync or its first write (a failing or
// a full medium), the size then set past the end with nothing written there, and a second save whose
// second or third write failed: the zeros kept before that save's stamp, in its page, reached past
// the end the file had then, and the program took its own file for another program's (every later
// save and Save As refused). Each of the nine: the file is never taken for another's, a copy of it
// reads as written, the next save puts it on disk whole, and a power cut leaves the last save or the
// one tried.
TEST_F(JournalTest, ACutAtOnceAndTwoFailedSavesNeverTakeTheFileForAnotherProgramsCopy)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before(9000, 'm');
    const std::string added = patterned(8192);
    const struct {
        const char* name;
        bool sync;
        int error;
    } firsts[] = {{"its first sync failing", true, EIO},
                  {"its first write failing", false, EIO},
                  {"its first write finding the volume full", false, ENOSPC}};
    std::size_t checked = 0;
    Faults faults;
    for (const auto& first : firsts)
    for (const int second : {1, 2, 3}) {
        const std::string name =
            std::string("the first save ") + first.name + ", the second's write " + std::to_string(second) + " failing";
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        SavedOrTried versions{before, before + added};
        std::string& model = versions.model;
        CrashDisk disk(path, versions.check(scratch.crashed, name, faults));
        JournaledFile::set_unsynced_limit(4096);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // synced early
        file->truncate(11000);  // at once
        model.resize(11000);
        versions.tried = true;
        disk.set_context(1);
        if (first.sync)
            disk.fail_sync(1, path);
        else
            disk.fail_write(1, path, first.error);
        EXPECT_THROW(file->commit(), h5::Error);
        disk.fail_sync(0);
        disk.fail_write(0);
        file->truncate(20000);
        model.resize(20000, '\0');
        disk.fail_write(second, path);
        try {
            file->commit();
        } catch (const h5::Error&) {
        }
        disk.fail_write(0);
        EXPECT_FALSE(file->lost()) << "taken for another program's";
        const std::string copy = path + ".copy";
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_NO_THROW(file->write_current(fd, copy));
        ::close(fd);
        EXPECT_EQ(difference(file_as_read(copy), model), "") << "the copy";
        EXPECT_NO_THROW(file->commit());
        versions.done();
        disk.set_context(2);
        disk.crash_now();
        EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "") << "on disk";
        checked += disk.checked();
        file->close();
        EXPECT_EQ(difference(file_as_read(path), model), "");
        JournaledFile::set_unsynced_limit(0);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: bytes written past the end and synced early, then cut off at once, then a revert: it found
// the file at its last save's size and synced nothing, the next save had nothing to write, and the
// close removed the journal while the cut was not on disk; a power cut then left a file longer than
// its last save, and no journal. So did a close after such a cut without a revert. Fault: that save
// with nothing to write was reported done with the cut not on disk, which was longer than the save.
// The cut is on disk once a revert ends, before a save is reported done and before the journal goes;
// where its sync fails, the save fails, or the file is written no more and its journal stays for the
// next open.
TEST_F(JournalTest, ACutMadeAtOnceIsOnDiskBeforeASaveIsDoneAndBeforeTheJournalGoes)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before(30000, 'm');
    const std::string added(9000, 'a');
    const struct {
        const char* name;
        bool reverted;
        bool saved;  // a save with nothing to write before the close
    } ways[] = {{"a revert, a save", true, true},
                {"a save", false, true},
                {"a revert, the close", true, false},
                {"the close", false, false}};
    std::size_t checked = 0;
    Faults faults;
    for (const auto& way : ways)
    for (const bool sync_fails : {false, true}) {
        const std::string name = std::string(way.name) + (sync_fails ? ", the sync of the cut failing" : "");
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        const std::string saved = contents(path);
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            const Reopened reopened = reopen(scratch.crashed, state);
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                faults.add(name + ": its own journal was set aside");
            else if (reopened.found != before)
                faults.add(name + ": " + difference(reopened.found, before));
        });
        JournaledFile::set_unsynced_limit(4096);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // synced early
        ASSERT_EQ(file->unsynced(), 0u);
        file->truncate(before.size());  // cut at once
        if (sync_fails)
            disk.fail_sync(1, path);
        if (way.reverted) {
            file->discard();  // its sync failing, the file is written no more: its journal stays
            EXPECT_EQ(file->frozen().empty(), !sync_fails);
            if (!sync_fails) {
                EXPECT_EQ(difference(disk.lasting_file(), saved), "") << "the disk after the revert";
            }
            if (way.saved)
                file->resume();
        }
        if (way.saved) {
            try {
                file->commit();  // nothing to write
                EXPECT_FALSE(sync_fails) << "a save whose sync failed was reported done";
                EXPECT_EQ(difference(disk.lasting_file(), saved), "") << "the disk after the save reported done";
            } catch (const h5::Error&) {
                EXPECT_TRUE(sync_fails);
            }
            disk.fail_sync(0);
        }
        const bool close_fails = sync_fails && !way.reverted && !way.saved;
        try {
            file->close();
            EXPECT_FALSE(close_fails) << "a close whose sync failed";
        } catch (const h5::Error&) {
            EXPECT_TRUE(close_fails);
        }
        disk.fail_sync(0);
        disk.crash_now();
        checked += disk.checked();
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))),
                  sync_fails && (way.reverted || !way.saved));
        auto again = JournaledFile::open(path);
        EXPECT_EQ(difference(logical(*again), before), "");
        again->close();
        EXPECT_EQ(difference(contents(path).substr(0, before.size()), before), "");
        JournaledFile::set_unsynced_limit(0);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a file cut since it was opened and grown back, still within its last save's size and
// written nowhere, was taken for one only opened: the close committed nothing, and the file read
// again as its last save where it had read zeros. A file only cut at its end, as the library's own
// close cuts it, is left as it is.
TEST_F(JournalTest, AClosingAfterACutAndAGrowthSinceTheOpenSavesTheZerosBetweenCutThenGrowFault)
{
    const std::string before = patterned(9000);
    const struct {
        const char* name;
        std::vector<std::uint64_t> sizes;
        std::string closed;
    } cases[] = {
        {"cut, then grown back below the last save's size", {5000, 7000}, before.substr(0, 5000) + std::string(2000, '\0')},
        {"cut, then grown back to the last save's size", {5000, 9000}, before.substr(0, 5000) + std::string(4000, '\0')},
        {"cut twice, then grown back a little", {5000, 3000, 4000}, before.substr(0, 3000) + std::string(1000, '\0')},
        {"cut, then grown back by a byte", {5000, 5001}, before.substr(0, 5000) + std::string(1, '\0')},
        {"only cut, as the library's close cuts it", {5000}, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        auto file = JournaledFile::open(path);
        for (const std::uint64_t size : c.sizes)
            file->truncate(size);
        file->close();
        EXPECT_EQ(difference(file_as_read(path), c.closed), "");
    }
}

// Fault: a save whose journal failed to take the next interval's header, a revert, then a cut: the
// close took the file for one only opened (its header was not on disk), committed nothing and
// reported done, and the file opened again at its size before the cut. A file written since it was
// opened is committed at its close, however its journal fared.
TEST_F(JournalTest, AClosingAfterASaveWhoseJournalFailedCommitsACutMadeSince)
{
    const std::string before = patterned(9000);
    put_stamped(path, before);
    const std::string journal = JournaledFile::journal_path(path);
    auto file = JournaledFile::open(path);
    file->write(10, 3, "XYZ");
    // Its header, its records, then the next interval's header.
    int syncs = 0;
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        return at == journal && io == JournaledFile::Io::SYNC && ++syncs == 3 ? EIO : 0;
    });
    EXPECT_THROW(file->commit(), h5::Error);
    JournaledFile::set_fault({});
    EXPECT_EQ(syncs, 3);
    file->discard();
    file->resume();
    EXPECT_EQ(difference(logical(*file), before), "");
    file->truncate(5000);
    file->close();
    EXPECT_EQ(difference(file_as_read(path), before.substr(0, 5000)), "");
}
// Fault: 48 KiB written past the end and synced early, a sync that failed, the size set back into
// that part, and a save that failed at the sync after its cut, which let the pages go: the save's
// own cut was never noted as a cut's, so the zeros it put in the rest of its page were kept nowhere,
// and the next save, with a write past that page, was reported done with the disk holding there
// what had been synced early. The cut a save makes is noted as one made at once is.
TEST_F(JournalTest, TheCutASaveMakesKeepsItsZerosAsACutMadeAtOnceDoes)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before(9000, 'm');
    const std::string added = patterned(48 * 1024);
    std::size_t checked = 0;
    Faults faults;
    for (const std::uint64_t cut : {29000, 20481, 40000}) {
        const std::string name = "the size set back to " + std::to_string(cut);
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        SavedOrTried versions{before, before + added};
        std::string& model = versions.model;
        CrashDisk disk(path, versions.check(scratch.crashed, name, faults));
        disk.evict_failed_pages(true);
        JournaledFile::set_unsynced_limit(16 * 1024);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // synced early, the last of it waiting
        versions.tried = true;
        disk.set_context(1);
        disk.fail_sync(1, path);
        EXPECT_THROW(file->commit(), h5::Error);
        file->truncate(cut);
        model.resize(cut);
        disk.fail_sync(2, path);  // the one after the save's cut
        EXPECT_THROW(file->commit(), h5::Error);
        disk.fail_sync(0);
        const std::uint64_t past = (cut / 4096 + 2) * 4096 + 10;
        file->write(past, 10, "ten bytes!");
        model.resize(past, '\0');
        model += "ten bytes!";
        EXPECT_EQ(difference(logical(*file), model), "") << "before the save";
        file->commit();
        versions.done();
        disk.set_context(2);
        disk.crash_now();
        EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "") << "on disk";
        checked += disk.checked();
        file->close();
        EXPECT_EQ(difference(file_as_read(path), model), "");
        JournaledFile::set_unsynced_limit(0);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}


// Fault: a save cut the file and its sync after the cut failed, which may leave the rest of the page
// the cut ended in as the disk held it before (the system marks the page clean, zeros and all, and no
// later sync writes it); a save went through, and the file grew again over that page: the disk
// showed the bytes the cut took there, where the file reads zeros, and a save reported done was not
// on disk as saved. Fault: the file closed and opened again in between forgot that page. Fault: the
// write of those zeros failed once the size was set, and the next save wrote its zeros from the new
// end on. Fault: set into that page, then cut back a little, the file took the cut's zeros for the
// whole rest of the page, though they reach only as far as the file did. Grown by a size set at
// once, by a write past its end at once, or by a save after a failed one, in the same opening or
// after a reopen, the file is on disk as saved once the save is done, and every crash state opens as
// the last save or the one tried.
TEST_F(JournalTest, AFileGrownOverTheCutOfASyncThatFailedWritesTheCutsPageAgainUnzeroedPageFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before = patterned(20000);
    const std::string added = patterned(300);
    // The failed save cuts the file to 15,000 bytes, in the page from 12,288 to 16,384.
    const struct {
        const char* name;
        std::function<void(JournaledFile&, CrashDisk&, std::string&)> grow;
    } cases[] = {
        {"a size set at once",
         [](JournaledFile& file, CrashDisk&, std::string& model) {
             model.resize(19000, '\0');
             file.truncate(model.size());
         }},
        {"a write past the end at once",
         [&](JournaledFile& file, CrashDisk&, std::string& model) {
             model.resize(17000, '\0');
             model += added;
             file.write(17000, added.size(), added.data());
         }},
        {"a save after a failed one",
         [&](JournaledFile& file, CrashDisk& disk, std::string& model) {
             file.write(10, 4, "held");
             model.replace(10, 4, "held");
             disk.fail_write(1, path);
             EXPECT_THROW(file.commit(), h5::Error);
             disk.fail_write(0);
             model.resize(19000, '\0');
             file.truncate(model.size());
         }},
        {"a size set at once whose zeros fail to be written",
         [&](JournaledFile& file, CrashDisk& disk, std::string& model) {
             model.resize(19000, '\0');
             disk.fail_write(1, path);
             file.truncate(model.size());
             disk.fail_write(0);
         }},
        {"a size set into that page, cut back a little, then a write past the page",
         [&](JournaledFile& file, CrashDisk&, std::string& model) {
             file.truncate(15500);
             file.truncate(15300);
             model.resize(17000, '\0');
             model += added;
             file.write(17000, added.size(), added.data());
         }},
    };
    std::size_t checked = 0;
    Faults faults;
    for (const bool reopened : {false, true})
    for (const auto& c : cases) {
        const std::string name = std::string(c.name) + (reopened ? ", after a close and an open" : "");
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(scratch.journal));
        put_stamped(path, before);
        SavedOrTried versions{before, before};
        CrashDisk disk(path, versions.check(scratch.crashed, name, faults));
        auto file = JournaledFile::open(path);
        std::string& model = versions.model;
        versions.tried = true;
        model.resize(15000);
        file->truncate(model.size());
        disk.fail_sync(2, path);  // the one after the cut
        EXPECT_THROW(file->commit(), h5::Error);
        disk.fail_sync(0);
        file->commit();
        versions.done();
        disk.set_context(1);
        if (reopened) {
            file->close();
            file = JournaledFile::open(path);
        }
        versions.tried = true;
        c.grow(*file, disk, model);
        file->commit();
        versions.done();
        disk.set_context(2);
        EXPECT_EQ(difference(disk.lasting_file(), contents(path)), "") << "the disk is the save";
        EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "");
        disk.crash_now();
        checked += disk.checked();
        file->close();
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a save that failed once it had cut the file well below its last save's size, then a save of
// a size close to that one again: its stamp went to the first of the two places at the last save's
// end, and the file was left ending with it, a place short of the end the journal's next header
// named. Every later save then failed ("shorter than at its last save") until the file was opened
// again, and a revert grew the file over the cut's page, which the failed sync may have left as it
// was. The file ends where the save says; the saves after it go through and are on disk as saved.
TEST_F(JournalTest, ASaveAfterAFailedOneThatCutTheFileEndsItWhereItsHeaderSaysShortEndFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before = patterned(20000);
    QFile::remove(QString::fromStdString(scratch.journal));
    put_stamped(path, before);
    SavedOrTried versions{before, before, true};
    Faults faults;
    CrashDisk disk(path, versions.check(scratch.crashed, "a save after one that cut the file", faults));
    std::string& model = versions.model;
    auto file = JournaledFile::open(path);
    model.resize(10000);
    file->truncate(model.size());
    disk.fail_sync(2, path);  // the one after the cut
    EXPECT_THROW(file->commit(), h5::Error);
    disk.fail_sync(0);
    model.resize(before.size() - 50, '\0');
    file->truncate(model.size());
    file->commit();
    versions.done();
    disk.set_context(1);
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), qint64(before.size() + 2 * h5::journal::stamp_size));
    for (int n = 0; n < 3; ++n) {
        const std::string changed = numbered(n);
        file->write(100, changed.size(), changed.data());
        model.replace(100, changed.size(), changed);
        versions.tried = true;
        ASSERT_NO_THROW(file->commit()) << "save " << n;
        versions.done();
        disk.set_context(std::uint64_t(n) + 2);
        EXPECT_EQ(difference(disk.lasting_file(), contents(path)), "") << "the disk is the save";
        EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "");
    }
    disk.crash_now();
    file->close();
    EXPECT_EQ(difference(file_as_read(path), model), "");
    std::printf("[          ] %zu crash states checked, %zu bad\n", disk.checked(), faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Saves the file, which is reported done, then checks its crash states (in a context of their own):
// the disk is the save byte for byte, and the file closed reads as it. The crash states checked in all.
std::size_t the_disk_is_the_save(CrashDisk& disk, JournaledFile& file, const std::string& path,
                                 SavedOrTried& versions, std::uint64_t context)
{
    file.commit();
    versions.done();
    disk.set_context(context);
    disk.crash_now();
    EXPECT_EQ(difference(as_read(disk.lasting_file()), versions.last), "") << "on disk";
    EXPECT_EQ(difference(disk.lasting_file(), contents(path)), "") << "the disk is the save";
    const std::size_t checked = disk.checked();
    file.close();
    EXPECT_EQ(difference(file_as_read(path), versions.last), "");
    return checked;
}

// Fault: a save that failed, the size set back into the last save with a little written there, a
// second save whose sync right after its cut failed, then a revert: the revert wrote the records
// back over the cut and synced them, but kept the note of that cut, so a write just past the end
// took the last save's bytes in the end's page for the cut's zeros: they read as zeros, and the save
// reported done wrote them so. A revert ends every note of what it undid: the file reads as the
// last save with the write after it, on disk once that save is done, and a power cut leaves the
// last save or the one tried.
TEST_F(JournalTest, ARevertAfterACutWhoseSyncFailedEndsTheCutsNoteAndKeepsTheLastSaveWhole)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before = patterned(9000);
    const std::string added = patterned(3000);
    std::size_t checked = 0;
    Faults faults;
    for (const std::uint64_t cut : {5000, 8500})
    for (const bool evicting : {false, true}) {
        const std::string name =
            "the size set back to " + std::to_string(cut) + (evicting ? ", the failed syncs' pages evicted" : "");
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        SavedOrTried versions{before, before + added};
        std::string& model = versions.model;
        CrashDisk disk(path, versions.check(scratch.crashed, name, faults));
        disk.evict_failed_pages(evicting);
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // at once
        versions.tried = true;
        disk.set_context(1);
        disk.fail_sync(1, path);
        EXPECT_THROW(file->commit(), h5::Error);
        file->truncate(cut);
        file->write(cut - 10, 10, "a little..");
        model.resize(cut);
        model.replace(cut - 10, 10, "a little..");
        disk.set_context(2);
        disk.fail_sync(2, path);  // the one right after the save's cut
        EXPECT_THROW(file->commit(), h5::Error);
        disk.fail_sync(0);
        file->discard();
        file->resume();
        model = before;
        versions.tried = false;
        EXPECT_EQ(difference(logical(*file), before), "") << "after the revert";
        file->write(before.size(), 100, added.data());  // just past the end
        model += added.substr(0, 100);
        EXPECT_EQ(difference(logical(*file), model), "") << "after the write past the end";
        versions.tried = true;
        disk.set_context(3);
        checked += the_disk_is_the_save(disk, *file, path, versions, 4);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a revert after a save whose sync failed right after its cut kept the note of that cut, and
// a write past the end then read the last save's bytes as zeros, which a save reported done could
// write so. Fault: a save with nothing to write after a cut made at once was reported done with the
// disk longer than the save. Fault: after a save whose journal sync failed and a revert, the close
// of a file cut since committed nothing. Fault: a save reported done left on disk, past the file's
// size around its stamp, other bytes than the file read there. Fault: a revert after a cut made at
// once whose sync had failed left that cut off the disk, and a write past the end later read on
// disk what the cut had taken. Fault: a revert after failed saves found the file reading as the last
// save where a write had put its bytes back, and wrote nothing back over what the disk could hold of
// a failed save. Fault: two saves failed once their stamps were on disk, the second where the last
// save's stamp was, and the way back wrote that stamp back over the only one the journal knew, which a
// power cut tore at a sector. Fault: a close and an open forgot what a failed sync may have left past
// the end in the last page, and a zero write that failed once the size was set was never done again;
// a cut back into that page took its zeros for the rest of it. Fault: a file cut and grown back since
// it was opened was closed as if only opened. Random sessions of writes (in place, past the end, over
// page edges, some putting back what the last save holds), cuts, grows, saves and reverts on a disk
// that keeps any subset of what was not synced and tears a write at any sector, where syncs and
// writes of the file or its journal fail now and then (a failed sync drops its pages, and may let go
// of all or some of them; a failed write writes nothing, or a part of itself); in the longer kinds
// reads fail too, a medium that failed a save may fail the next one so, an edit whose save failed
// after others may be undone at once, and the file is closed and opened again now and then, under
// failures as well: every read is the model of the file as written, every crash reopens as the last
// save reported done or one tried since, with its own journal (but for a next header a write failing
// part way tore, which no open reads: the save tried stays whole), every open finds that too and the
// disk as the file, the disk after each save reported done is that save byte for byte, its length
// included, and the file closed and reopened reads as the model. TERVALIS_JOURNAL_SESSIONS sets how
// many sessions of each kind run, TERVALIS_JOURNAL_FIRST_SESSION the first seed and
// TERVALIS_JOURNAL_KIND the one kind to run (more by hand).
TEST_F(JournalTest, RandomSessionsWithFailingSyncsAndRevertsReadReopenAndSaveAsTheirModel)
{
    using Io = JournaledFile::Io;
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    unsigned sessions = 15;
    if (const QByteArray set = qgetenv("TERVALIS_JOURNAL_SESSIONS"); !set.isEmpty())
        sessions = set.toUInt();
    unsigned first = 1;
    if (const QByteArray set = qgetenv("TERVALIS_JOURNAL_FIRST_SESSION"); !set.isEmpty())
        first = set.toUInt();
    std::optional<std::size_t> only_kind;
    if (const QByteArray set = qgetenv("TERVALIS_JOURNAL_KIND"); !set.isEmpty())
        only_kind = set.toUInt();
    // Each kind runs its first sessions, and those that once went wrong: a revert that kept its cut's
    // note (28, 205), a save with nothing to write before a pending cut (166), a close that took the
    // file for one only opened (552), what cut writes left around a save's stamp (862, 1912) and what
    // a failed save's writes, which its failed sync may have put on disk, left before one (96, 299), a
    // file grown over the page of a cut whose sync failed (31, 47, 113), a journal of zeros alone
    // (154, 197), a save that left the file a place short of its end (961), a revert that only cut the
    // file (946), and a revert that left a cut whose sync failed off the disk (2107); of those that
    // reopen, a way back that wrote the last save's stamp over the only one the journal knew (2213, 2485,
    // 60, 2408, 2997), an open that forgot its last page (258, 284), a cut back into that page (537), a
    // zero write that failed once the size was set (260, 1578), and a revert after saves whose writes in
    // place failed part way (241, 2857).
    // The kinds that close and reopen the file now and then, on a medium whose reads fail too, run
    // longer sessions.
    enum class Pages { KEPT, LET_GO, SOME_LET_GO };  // of a failed sync
    const struct {
        const char* name;
        Pages pages;
        bool failing_writes;
        bool reopening;
        int steps;
        unsigned failing;  // of the steps but saves and reverts, in percent, where the kind reopens
        std::vector<unsigned> once_wrong;
    } kinds[] = {
        {"failing syncs", Pages::KEPT, false, false, 40, 0, {28, 31, 47, 96, 113, 154, 166, 197, 205, 299, 552, 862, 961, 1912}},
        {"failing syncs, their pages evicted", Pages::LET_GO, false, false, 40, 0, {2107}},
        {"failing syncs and writes, pages evicted", Pages::LET_GO, true, false, 40, 0, {946}},
        {"failing syncs and writes, some pages evicted", Pages::SOME_LET_GO, true, false, 40, 0, {}},
        {"failing syncs, writes and reads, closed and reopened", Pages::KEPT, true, true, 120, 15,
         {258, 284, 537, 2213, 2485}},
        {"failing syncs, writes and reads, some pages evicted, closed and reopened", Pages::SOME_LET_GO, true, true, 120,
         15, {60, 2408, 2997}},
        {"often failing syncs, writes and reads, closed and reopened", Pages::KEPT, true, true, 120, 40,
         {241, 260, 1578, 2857}}};
    constexpr std::uint64_t page = 4096;
    std::size_t run = 0;
    std::string wrong_ones;
    std::size_t checked = 0;
    Faults faults;
    std::vector<std::pair<std::size_t, unsigned>> seeded;  // kind, seed
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        if (only_kind && *only_kind != k)
            continue;
        for (const unsigned seed : kinds[k].once_wrong)
            seeded.emplace_back(k, seed);
        for (unsigned seed = first; seed < first + sessions; ++seed)
            seeded.emplace_back(k, seed);
    }
    for (const auto& [k, seed] : seeded) {
        const auto& kind = kinds[k];
        const std::string name = std::string(kind.name) + ", seed " + std::to_string(seed);
        const std::size_t bad_before = faults.bad;
        std::mt19937 random(seed * 31 + unsigned(k));
        const auto letters = [&](std::size_t length) {
            std::string bytes(length, char('A' + random() % 26));
            for (std::size_t i = 0; i < length; i += 1 + random() % 97)
                bytes[i] = char('a' + random() % 26);
            return bytes;
        };
        QFile::remove(QString::fromStdString(scratch.journal));
        std::string last = letters(6000 + random() % 14000);
        put_stamped(path, last);
        std::string model = last;
        std::set<std::string> tried;  // since the last save reported done
        // Now and then a write puts back what the last save holds where an earlier one went, as a
        // value changed and changed back does; of draws of its own, so that the sessions stay as they were.
        std::mt19937 put_back_random(seed * 41 + unsigned(k));
        std::vector<std::pair<std::uint64_t, std::uint64_t>> writes;  // since the last save
        // A failing write writes a part of itself first, now and then: of draws of its own too.
        std::mt19937 part_random(seed * 47 + unsigned(k));
        const auto written_first = [&]() -> std::size_t {
            return part_random() % 3 == 0 ? 1 + part_random() % 5000 : 0;
        };
        int step = 0;
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            if (faults.bad > bad_before)
                return;  // one fault a session
            const Reopened reopened = reopen(scratch.crashed, state);
            // But for a next header that a write failing part way tore, which no open can read: the
            // file is left as the save tried wrote it, whole.
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE && !(reopened.unreadable && tried.count(reopened.found)))
                faults.add(name + ", step " + std::to_string(step) + ": its own journal was set aside");
            else if (reopened.found != last && tried.count(reopened.found) == 0)
                faults.add(name + ", step " + std::to_string(step) + ": a crash leaves " +
                           difference(reopened.found, last));
        });
        std::mt19937 pages_random(seed * 43 + unsigned(k));
        if (kind.pages == Pages::SOME_LET_GO)
            disk.evict_failed_pages_where([&](std::uint64_t) { return pages_random() % 2 == 0; });
        else
            disk.evict_failed_pages(kind.pages == Pages::LET_GO);
        std::uint64_t context = 0;
        const auto versions_changed = [&] { disk.set_context(++context); };
        const auto disarm = [&] {
            disk.fail_sync(0);
            disk.fail_write(0);
            disk.fail_read(0);
        };
        const auto saved = [&](const char* what) {
            last = model;
            tried.clear();
            writes.clear();
            versions_changed();
            const std::string lasting = disk.lasting_file();
            if (const std::string differs = difference(lasting, contents(path)); !differs.empty())
                faults.add(name + ", step " + std::to_string(step) + ": the disk after " + what +
                           " reported done is not the file: " + differs);
            else if (const std::string differs = difference(as_read(lasting), model); !differs.empty())
                faults.add(name + ", step " + std::to_string(step) + ": the disk after " + what +
                           " reported done is not the save: " + differs);
        };
        // A close saves what was written, but for a file only cut since it was opened, and written to
        // nowhere (every write puts its journal's header on disk first): that cut the library's own close
        // makes, which leaves the file as it is.
        int journal_syncs_at_open = 0;
        const auto closed_done = [&](const char* what, int journal_syncs) {
            if (journal_syncs == journal_syncs_at_open && last.compare(0, model.size(), model) == 0 &&
                as_read(disk.lasting_file()) == last)
                model = last;
            saved(what);
        };
        JournaledFile::set_unsynced_limit(random() % 3 == 0 ? 0 : random() % 2 ? page : 4 * page);
        auto file = JournaledFile::open(path);
        journal_syncs_at_open = disk.journal_syncs();
        std::mt19937 revert_random(seed * 37 + unsigned(k));
        bool stopped = false;  // by a revert that failed
        // The closes and opens, and the faults of the kinds that reopen, of draws of their own too.
        std::mt19937 reopen_random(seed * 53 + unsigned(k));
        std::mt19937 fault_random(seed * 59 + unsigned(k));
        // Now and then the medium fails a read, a write or a sync of the file or its journal: one of
        // the first `calls` from then on.
        struct Failing {
            Io io = Io::SYNC;
            int nth = 0;  // none
            std::string only;
            std::size_t written = 0;
        };
        const auto arm = [&](const Failing& failing) {
            if (failing.io == Io::READ)
                disk.fail_read(failing.nth, failing.only);
            else if (failing.io == Io::WRITE)
                disk.fail_write(failing.nth, failing.only, EIO, failing.written);
            else
                disk.fail_sync(failing.nth, failing.only);
        };
        const auto fail_some = [&](std::mt19937& draws, unsigned percent, int calls) {
            Failing failing;
            if (draws() % 100 >= percent)
                return failing;
            failing.only = draws() % 4 == 0 ? std::string() : draws() % 4 == 0 ? scratch.journal : path;
            failing.nth = 1 + int(draws() % unsigned(calls));
            const unsigned io = draws() % 3;
            failing.io = io == 0 ? Io::READ : io == 1 ? Io::WRITE : Io::SYNC;
            failing.written = failing.io == Io::WRITE ? written_first() : 0;
            arm(failing);
            return failing;
        };
        // A medium that failed a save fails the next one so as well, now and then.
        Failing failed_save;
        // Where a save fails after others that failed, the edit it held may be undone at once, as the
        // program undoes an edit kept as a whole.
        bool undo_next = false;
        int failed_in_a_row = 0;
        // Closed and opened again, on a medium that may fail under both: the open finds the last save,
        // or one tried since whose end may be on disk, and where an open fails, the next one does.
        const auto close_and_reopen = [&] {
            if (!stopped) {
                tried.insert(model);
                versions_changed();
            }
            fail_some(reopen_random, 30, 6);
            bool closed = !stopped;
            const int journal_syncs = disk.journal_syncs();
            try {
                file->close();
            } catch (const h5::Error&) {
                closed = false;  // its journal stays
            }
            disarm();
            if (closed)
                closed_done("a close", journal_syncs);
            if (faults.bad > bad_before)
                return false;
            file.reset();
            for (int attempt = 0; !file; ++attempt) {
                if (attempt == 0)
                    fail_some(reopen_random, 30, 6);
                try {
                    file = JournaledFile::open(path);
                } catch (const h5::Error& e) {
                    if (attempt == 2) {
                        disarm();
                        faults.add(name + ", step " + std::to_string(step) + ": the open failed: " + e.what());
                        return false;
                    }
                }
                disarm();
            }
            const std::string found = logical(*file);
            if (file->recovery().kind == h5::Recovery::Kind::SET_ASIDE &&
                !(file->recovery().unreadable && tried.count(found)))
                faults.add(name + ", step " + std::to_string(step) + ": its own journal was set aside as it opened");
            else if (found != last && tried.count(found) == 0)
                faults.add(name + ", step " + std::to_string(step) + ": reopened, it reads " + difference(found, last));
            else if (const std::string differs = difference(disk.lasting_file(), contents(path)); !differs.empty())
                faults.add(name + ", step " + std::to_string(step) + ": the disk once opened is not the file: " +
                           differs);
            last = model = found;
            tried.clear();
            writes.clear();
            stopped = false;
            failed_in_a_row = 0;
            journal_syncs_at_open = disk.journal_syncs();
            versions_changed();
            return faults.bad == bad_before;
        };
        for (; step < kind.steps && faults.bad == bad_before; ++step) {
            unsigned op = random() % 100;
            if (std::exchange(undo_next, false))
                op = 85;
            const bool saving = op >= 60 && op < 85;
            if (kind.reopening) {
                if (!saving && op < 85)
                    fail_some(fault_random, kind.failing, kind.failing > 15 ? 3 : 6);
                else if (saving && failed_save.nth > 0 && fault_random() % 2 == 0)
                    arm(failed_save);
                else if (saving)
                    failed_save = fail_some(fault_random, 50, 6);
            } else if (op < 85 && random() % 100 < (saving ? 40u : 10u)) {
                const std::string only = random() % 4 != 0 ? path : std::string();
                const int nth = 1 + int(random() % 4);
                if (kind.failing_writes && random() % 2 == 0)
                    disk.fail_write(nth, only, EIO, written_first());
                else
                    disk.fail_sync(nth, only);
            }
            const std::uint64_t size = model.size();
            if (op < 40) {
                std::uint64_t at = 0;
                switch (random() % 4) {
                    case 0: at = random() % (size + 3000); break;
                    case 1: at = size + random() % 100; break;  // just past the end
                    case 2: at = (size / page + random() % 3) * page; at -= std::min<std::uint64_t>(at, random() % 50); break;
                    default: at = size > 0 ? random() % size : 0; break;
                }
                std::string bytes = letters(1 + random() % (random() % 4 != 0 ? 300 : 6000));
                if (!writes.empty() && put_back_random() % 4 == 0) {
                    // Over one of them, or over all since the last save.
                    auto [from, to] = writes[put_back_random() % writes.size()];
                    if (put_back_random() % 2 == 0)
                        for (const auto& [a, b] : writes) {
                            from = std::min(from, a);
                            to = std::max(to, b);
                        }
                    if (from < last.size()) {
                        at = from;
                        bytes = last.substr(from, to - from);
                    }
                }
                writes.emplace_back(at, at + bytes.size());
                file->write(at, bytes.size(), bytes.data());
                model.resize(std::max<std::size_t>(model.size(), at + bytes.size()), '\0');
                model.replace(at, bytes.size(), bytes);
            } else if (op < 52) {
                const std::uint64_t to = size > 0 ? random() % size : 0;
                file->truncate(to);
                model.resize(to);
            } else if (op < 60) {
                const std::uint64_t to = size + 1 + random() % 6000;
                file->truncate(to);
                model.resize(to, '\0');
            } else if (saving) {
                tried.insert(model);
                versions_changed();
                try {
                    file->commit();
                    disarm();
                    saved("a save");
                    failed_save = {};
                    failed_in_a_row = 0;
                } catch (const h5::Error&) {
                    // Reported failed: its version stays among the tried ones.
                    undo_next = kind.reopening && ++failed_in_a_row >= 2 && fault_random() % 2 == 0;
                }
            } else {
                // A revert meets a failing medium of its own draws, so that the sessions stay as they were.
                disarm();
                if (kind.reopening) {
                    fail_some(revert_random, 30, 6);
                } else if (revert_random() % 100 < 30) {
                    const std::string only = revert_random() % 4 != 0 ? path : std::string();
                    const int nth = 1 + int(revert_random() % 4);
                    if (kind.failing_writes && revert_random() % 2 == 0)
                        disk.fail_write(nth, only, EIO, written_first());
                    else
                        disk.fail_sync(nth, only);
                }
                file->discard();
                disarm();
                if (!file->frozen().empty()) {
                    // Stopped: the file keeps its journal, which takes it back to the last save, or
                    // leaves the save tried where the failed save's end may be on disk.
                    stopped = true;
                } else {
                    file->resume();
                    model = last;
                    tried.clear();
                    writes.clear();
                    failed_in_a_row = 0;
                    versions_changed();
                }
            }
            disarm();
            if (file->lost() || file->overwritten_by_another())
                faults.add(name + ", step " + std::to_string(step) + ": taken for another program's: " +
                           file->frozen());
            else if (!stopped && !file->frozen().empty())
                faults.add(name + ", step " + std::to_string(step) + ": frozen: " + file->frozen());
            else if (stopped && !kind.reopening)
                break;
            else if (stopped || (kind.reopening && reopen_random() % 100 < 8)) {
                if (!close_and_reopen())
                    break;
            } else if (const std::string differs = difference(logical(*file), model); !differs.empty())
                faults.add(name + ", step " + std::to_string(step) + ": it reads " + differs);
        }
        if (faults.bad == bad_before) {
            disk.crash_now();
        }
        if (faults.bad == bad_before && stopped) {
            file->close();
            disk.fail_sync(0);
            auto again = JournaledFile::open(path);
            if (const std::string found = logical(*again); found != last && tried.count(found) == 0)
                faults.add(name + ": reopened after a revert that failed, it reads " + difference(found, last));
            again->close();
        } else if (faults.bad == bad_before) {
            tried.insert(model);
            versions_changed();
            const int journal_syncs = disk.journal_syncs();
            try {
                file->close();
                closed_done("the close", journal_syncs);
            } catch (const h5::Error& e) {
                faults.add(name + ": the close failed: " + e.what());
            }
            auto again = JournaledFile::open(path);
            if (const std::string differs = difference(logical(*again), model);
                !differs.empty() && faults.bad == bad_before)
                faults.add(name + ": reopened, it reads " + differs);
            again->close();
        }
        checked += disk.checked();
        file.reset();
        JournaledFile::set_unsynced_limit(0);
        ++run;
        if (faults.bad > bad_before)
            wrong_ones += " " + std::to_string(k) + "/" + std::to_string(seed);
    }
    std::printf("[          ] %zu sessions, %zu crash states checked, wrong (kind/seed):%s\n", run, checked,
                wrong_ones.empty() ? " none" : wrong_ones.c_str());
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}
// What was written at once stays kept while a failed commit holds every later write: a later write
// over it reads as the later one, and when a sync then fails (its pages let go) the kept bytes go
// under it, wherever the later write starts: inside what was written at once, where it starts, or
// before it.
TEST_F(JournalTest, AWriteHeldOverWhatWasWrittenAtOnceIsTheLaterInReadsAndInTheFile)
{
    const std::string before(9000, 'm');
    // At once from the stamp on: 9,072 to 10,000.
    const std::string first(1000, 'a');
    const struct {
        const char* name;
        std::uint64_t at;
        std::size_t length;
    } laters[] = {
        {"inside it", 9100, 100},
        {"where it starts", 9072, 28},
        {"before it", 9060, 40},
    };
    for (const auto& later : laters) {
        SCOPED_TRACE(later.name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        CrashDisk disk(path, [](const CrashDisk::State&) {});
        disk.evict_failed_pages(true);
        auto file = JournaledFile::open(path);
        file->write(before.size(), first.size(), first.data());  // past the end: at once
        disk.fail_write(1, path);
        EXPECT_THROW(file->commit(), h5::Error);  // held from now on
        disk.fail_write(0);
        const std::string bytes(later.length, 'b');
        file->write(later.at, bytes.size(), bytes.data());
        std::string wanted = before + first;
        wanted.replace(later.at, bytes.size(), bytes);
        EXPECT_EQ(difference(logical(*file), wanted), "");
        disk.fail_sync(1, path);
        EXPECT_THROW(file->commit(), h5::Error);
        disk.fail_sync(0);
        EXPECT_EQ(difference(logical(*file), wanted), "");
        file->commit();
        EXPECT_EQ(difference(as_read(disk.lasting_file()), wanted), "");
        file->close();
        EXPECT_EQ(difference(file_as_read(path), wanted), "");
    }
}

// Fault: a rollback whose sync failed left the file reading as rolled back from pages its disk may
// never be given, and the next open of the same boot, finding nothing to undo, removed the journal:
// the disk kept the torn save. The records are written again and synced before the journal goes.
TEST_F(JournalTest, AnOpenAfterARollbackWhoseSyncFailedPutsTheRollbackOnDisk)
{
    const std::string before(20000, 'm');
    // The rollback's syncs: of the last save's stamp, written back first, and of the rest.
    for (const int failing : {1, 2}) {
        SCOPED_TRACE("the rollback's sync " + std::to_string(failing) + " fails");
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        // Torn in place, the size kept.
        commit_killed_at_its_second_sync(path,
                                         [](JournaledFile& file) { file.write(7000, 20, std::string(20, 'N').data()); });
        ASSERT_NE(as_read(contents(path)), before);
        CrashDisk disk(path, [](const CrashDisk::State&) {});
        disk.fail_sync(failing, path);
        EXPECT_THROW(JournaledFile::open(path), h5::Error);
        if (failing == 2) {
            EXPECT_EQ(difference(file_as_read(path), before), "") << "the file reads as rolled back";
        }
        auto file = JournaledFile::open(path);
        EXPECT_EQ(difference(logical(*file), before), "");
        file->close();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
        EXPECT_EQ(difference(as_read(disk.lasting_file()), before), "");
    }
}

// Fault: the open's rollback wrote the records back and cut the file under one sync; a disk that
// kept the cut and lost some of the writes left a file with neither stamp, part rolled back, whose
// journal the next open set aside. discard() did the same. A power cut during the rollback of a
// torn save that grew the file, and during a discard after a save that failed once it had written
// in place, keeping any subset of what waited for a sync: the next open finds the last save.
TEST_F(JournalTest, APowerCutDuringARollbackOrADiscardLeavesTheLastSaveOrAFileTheNextOpenRollsBack)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& journal = scratch.journal;
    const std::string& crashed = scratch.crashed;
    const std::string before(20000, 'm');
    // The save: 20 bytes at three places, the last across the end, and 5000 past it.
    const std::pair<std::uint64_t, std::string> save[] = {{0, std::string(20, 'N')},
                                                          {7000, std::string(20, 'N')},
                                                          {19990, std::string(20, 'N')},
                                                          {20000, std::string(5000, 'G')}};
    std::string grown = before;
    for (const auto& [at, bytes] : save) {
        grown.resize(std::max<std::size_t>(grown.size(), at + bytes.size()));
        grown.replace(at, bytes.size(), bytes);
    }
    const auto grow = [&](JournaledFile& file) {
        for (const auto& [at, bytes] : save)
            file.write(at, bytes.size(), bytes.data());
    };
    for (const bool discarding : {false, true}) {
        SCOPED_TRACE(discarding ? "discard" : "rollback");
        QFile::remove(QString::fromStdString(journal));
        put_stamped(path, before);
        if (!discarding) {
            commit_killed_at_its_second_sync(path, grow);
        }
        Faults faults;
        bool tried = discarding;  // while the save is tried, a crash may also leave it
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            const Reopened reopened = reopen(crashed, state);
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                faults.add("the journal was set aside");
            else if (reopened.found != before && !(tried && reopened.found == grown))
                faults.add(difference(reopened.found, before));
        });
        std::shared_ptr<JournaledFile> file;
        if (discarding) {
            file = JournaledFile::open(path);
            grow(*file);
            disk.fail_sync(4);  // the next header's: the file is written and synced, the save fails
            EXPECT_THROW(file->commit(), h5::Error);
            ASSERT_EQ(difference(file_as_read(path), grown), "");
            tried = false;
            file->discard();
        } else {
            file = JournaledFile::open(path);
            EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
        }
        file->close();
        disk.crash_now();
        std::printf("[          ] %s: %zu crash states checked, %zu bad\n", discarding ? "discard" : "rollback",
                    disk.checked(), faults.bad);
        EXPECT_EQ(faults.bad, 0u) << faults.text();
        EXPECT_EQ(difference(as_read(disk.lasting_file()), before), "");
    }
}

// Fault: a save whose next header's sync failed was undone by writing its records back at once, over
// a journal whose old header was written back but not synced; a failed sync may have written what it
// was given, and a power cut inside the revert left the new header (whose salt no record has) over a
// file undone in part, which the next open took as one with nothing to undo. Fault: a revert whose
// own sync failed after it had written the last save's stamp back over the failed save's (at the same
// place, or not) kept the failed save's alone, found none of them in the file, and took the file for
// another program's copy. A save of writes in place (and past the end, or not) failing at each of its
// syncs in turn, once or twice, then a revert failing at each of its own syncs or writes in turn, on
// a disk where a failed sync wrote any part of what it was given: every crash state opens as the
// last save or a save tried, those only until the revert is done, and the file is never taken for
// another program's. Fault: a revert stopped before its journal was on disk said the file was left
// as last saved, while the disk could hold the save tried. After the failed save and after a revert
// that stopped, the file says a failed save may stand exactly where some crash state opens as one.
TEST_F(JournalTest, ARevertAfterASaveThatFailedAtAnySyncPutsItsJournalOnDiskFirstAndKeepsEveryStampRevertFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before(20000, 'm');
    std::size_t checked = 0;
    std::size_t reverts = 0;
    std::size_t stopped_reverts = 0;
    Faults faults;
    // A save that keeps the size puts its stamp in the other of the two places at the end, and the
    // next one in the last save's own.
    for (const bool growing : {true, false})
    for (const int saves : {1, 2})
    for (int failing = 1;; ++failing) {
        std::vector<std::pair<std::uint64_t, std::string>> save{{0, std::string(20, 'N')},
                                                               {7000, std::string(20, 'N')}};
        if (growing)
            save.insert(save.end(), {{19990, std::string(20, 'N')}, {20000, std::string(5000, 'G')}});
        bool saved = false;
        for (const bool writes : {false, true})
        for (int reverting = writes ? 1 : 0;; ++reverting) {
            const std::string name = std::string(growing ? "growing, " : "") + std::to_string(saves) +
                                     " save(s) failing at sync " + std::to_string(failing) +
                                     (reverting == 0 ? ", the revert"
                                                     : ", the revert's " + std::string(writes ? "write " : "sync ") +
                                                           std::to_string(reverting) + " failing");
            SCOPED_TRACE(name);
            QFile::remove(QString::fromStdString(scratch.journal));
            put_stamped(path, before);
            std::set<std::string> tried;  // while any may stand
            bool tried_found = false;
            CrashDisk disk(path, [&](const CrashDisk::State& state) {
                const Reopened reopened = reopen(scratch.crashed, state);
                if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                    faults.add(name + ": its own journal was set aside");
                else if (reopened.found != before && tried.count(reopened.found) == 0)
                    faults.add(name + ": " + difference(reopened.found, before));
                tried_found = tried_found || (reopened.found != before && tried.count(reopened.found) != 0);
            });
            // Whether a crash now may leave a failed save standing is what the file says of it.
            std::uint64_t context = 1000;
            const auto expect_may_stand_as_found = [&](const JournaledFile& open, const char* when) {
                tried_found = false;
                disk.set_context(++context);
                disk.crash_now();
                EXPECT_EQ(open.failed_save_may_stand(), tried_found) << when;
            };
            auto file = JournaledFile::open(path);
            std::string model;
            for (int n = 0; n < saves; ++n) {
                for (const auto& [at, bytes] : save)
                    file->write(at, bytes.size(), bytes.data());
                const std::string changed = numbered(n);
                file->write(100, changed.size(), changed.data());
                model = before;
                for (const auto& [at, bytes] : save) {
                    model.resize(std::max<std::size_t>(model.size(), at + bytes.size()));
                    model.replace(at, bytes.size(), bytes);
                }
                model.replace(100, changed.size(), changed);
                tried.insert(model);
                disk.set_context(std::uint64_t(n) + 1);
                disk.fail_sync(failing);
                try {
                    file->commit();
                    saved = true;
                } catch (const h5::Error&) {
                }
                disk.fail_sync(0);
                if (saved)
                    break;
            }
            if (saved)
                break;
            expect_may_stand_as_found(*file, "after the failed save");
            if (writes)
                disk.fail_write(reverting);
            else
                disk.fail_sync(reverting);
            file->discard();
            disk.fail_sync(0);
            disk.fail_write(0);
            const bool stopped = !file->frozen().empty();
            ++reverts;
            stopped_reverts += stopped;
            EXPECT_FALSE(file->lost()) << "taken for another program's";
            EXPECT_FALSE(file->overwritten_by_another());
            if (!stopped) {
                EXPECT_EQ(difference(logical(*file), before), "");
                EXPECT_FALSE(file->failed_save_may_stand());
                tried.clear();
                disk.set_context(100);
                disk.crash_now();
            } else {
                // Stopped, it leaves the last save alone unless a failed one may stand.
                if (!file->failed_save_may_stand())
                    tried.clear();
                expect_may_stand_as_found(*file, "after the revert stopped");
            }
            checked += disk.checked();
            file->close();
            file.reset();
            JournaledFile::set_fault({});
            auto again = JournaledFile::open(path);
            const std::string found = logical(*again);
            EXPECT_TRUE(found == before || tried.count(found) != 0) << difference(found, before);
            EXPECT_NE(again->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
            again->close();
            if (reverting > 0 && !stopped)
                break;
            ASSERT_LT(reverting, 20) << "the revert never ends";
        }
        if (saved)
            break;
        ASSERT_LT(failing, 20) << "the save never ends";
    }
    std::printf("[          ] %zu reverts, %zu of them stopped; %zu crash states checked, %zu bad\n", reverts,
                stopped_reverts, checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a save failed after it had written in place, the bytes it changed were written again as the
// last save holds them and a second save failed after it had written them too; the revert found the
// file reading as its records, wrote nothing back and let the journal go, while the disk could hold
// the first save's bytes. The file reads as its records where neither save's stamp reads any more:
// each save stopped at the write of its stamp, or its sync failed and the system let go of the page
// of its stamp (which reads as the disk holds it) and kept the one written in place (which reads as
// written, though the disk may hold the first save's bytes there). Fault: where each save's write in
// place failed having written all of itself, or a part, the revert took it for one that wrote
// nothing in place, and did the same. Every crash state from the revert on opens as the last save,
// and so does the file after it.
TEST_F(JournalTest, ARevertAfterTwoFailedSavesWritesBackWhatTheyWroteInPlaceThoughItReadsAsBeforePutBackFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before = patterned(20000);
    constexpr std::uint64_t at = 6000;
    constexpr std::uint64_t page = 4096;
    const std::string changed(300, 'X');
    // How a save fails: at the write of its stamp, the one after its write in place; at its sync,
    // which lets go of the last page, where the stamps are; or inside its write in place, having
    // written all of it or a part.
    enum class Fails { STAMP_WRITE, SYNC, IN_PLACE_WHOLE, IN_PLACE_PART };
    const struct {
        const char* name;
        Fails first;
        Fails second;
    } cases[] = {
        {"both saves stop at their stamps' writes", Fails::STAMP_WRITE, Fails::STAMP_WRITE},
        {"the first save's sync fails, the second stops at its stamp's write", Fails::SYNC, Fails::STAMP_WRITE},
        {"both saves' syncs fail", Fails::SYNC, Fails::SYNC},
        {"both saves' writes in place fail, having written all of themselves", Fails::IN_PLACE_WHOLE,
         Fails::IN_PLACE_WHOLE},
        {"both saves' writes in place fail, having written a part", Fails::IN_PLACE_PART, Fails::IN_PLACE_PART},
    };
    std::size_t checked = 0;
    Faults faults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(scratch.journal));
        put_stamped(path, before);
        const std::string last = contents(path);
        bool way_back = false;
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            if (!way_back)
                return;
            const Reopened reopened = reopen(scratch.crashed, state);
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                faults.add(std::string(c.name) + ": its own journal was set aside");
            else if (reopened.found != before)
                faults.add(std::string(c.name) + ": " + difference(reopened.found, before));
        });
        disk.evict_failed_pages_where([&](std::uint64_t offset) { return offset >= before.size() / page * page; });
        const auto failing_save = [&](JournaledFile& file, Fails fails, const char* bytes) {
            file.write(at, changed.size(), bytes);
            if (fails == Fails::SYNC)
                disk.fail_sync(1, path);
            else if (fails == Fails::STAMP_WRITE)
                disk.fail_write(2, path);
            else
                disk.fail_write(1, path, EIO, fails == Fails::IN_PLACE_WHOLE ? changed.size() : 100);
            EXPECT_THROW(file.commit(), h5::Error);
            disk.fail_sync(0);
            disk.fail_write(0);
        };
        auto file = JournaledFile::open(path);
        failing_save(*file, c.first, changed.data());
        failing_save(*file, c.second, before.data() + at);
        EXPECT_EQ(difference(contents(path), last), "") << "the file reads as its records";
        way_back = true;
        disk.set_context(1);
        file->discard();
        EXPECT_EQ(file->frozen(), "");
        EXPECT_EQ(difference(logical(*file), before), "");
        file->close();
        disk.crash_now();
        checked += disk.checked();
        EXPECT_EQ(difference(file_as_read(path), before), "") << "closed";
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: a save whose write in place failed having written nothing counted as one that wrote in
// place, and its revert, on a disk still full, tried to write the last save back, failed, and froze
// the file. It reads as its last save after the revert, and on disk too.
TEST_F(JournalTest, ARevertAfterASaveWhoseWriteInPlaceWroteNothingWritesNothingBackNothingWrittenFault)
{
    using Io = JournaledFile::Io;
    const std::string before = patterned(9000);
    put_stamped(path, before);
    auto file = JournaledFile::open(path);
    file->write(100, 6, "edited");
    // The disk is full from the save on.
    fail({Io::WRITE, Io::RESIZE, Io::SYNC}, ENOSPC);
    EXPECT_THROW(file->commit(), h5::Error);
    file->discard();
    EXPECT_EQ(file->frozen(), "");
    JournaledFile::set_fault({});
    file->resume();
    EXPECT_EQ(difference(logical(*file), before), "");
    file->close();
    EXPECT_EQ(difference(file_as_read(path), before), "");
}

// Fault: a save that wrote past the end only and failed once its stamp was on disk, before its
// writes over the last save's stamp: a revert found nothing to write back, cut the file, which took
// the failed save's stamp with it, and the cut's sync failed: the revert kept that stamp alone, found
// it in the file no more and took the file for another program's copy. A save past the end failing
// at each of its writes in turn, then a revert whose cut's sync fails: the file is never taken for
// another program's, and the next open finds the last save.
TEST_F(JournalTest, ARevertThatOnlyCutsTheFileKeepsTheLastSavesStampCutRevertFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before(20000, 'm');
    int stopped = 0;
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE("the save's write " + std::to_string(failing) + " fails");
        QFile::remove(QString::fromStdString(scratch.journal));
        put_stamped(path, before);
        CrashDisk disk(path, [](const CrashDisk::State&) {});
        auto file = JournaledFile::open(path);
        file->write(before.size() + 100, 5000, std::string(5000, 'G').data());  // past its stamp
        disk.fail_write(failing, path);
        bool saved = true;
        try {
            file->commit();
        } catch (const h5::Error&) {
            saved = false;
        }
        disk.fail_write(0);
        if (saved)
            break;
        disk.fail_sync(1, path);
        file->discard();
        disk.fail_sync(0);
        stopped += !file->frozen().empty();
        EXPECT_FALSE(file->lost()) << "taken for another program's";
        EXPECT_FALSE(file->overwritten_by_another());
        file->close();
        file.reset();
        JournaledFile::set_fault({});
        auto again = JournaledFile::open(path);
        EXPECT_EQ(difference(logical(*again), before), "");
        again->close();
        ASSERT_LT(failing, 20);
    }
    EXPECT_GT(stopped, 0);
}

// Fault: a program killed after a save whose next header's sync failed left the old journal in the
// system's memory only: the disk may hold the new header. The next open rolled the file back at
// once, and a power cut inside the rollback left the new header over a file rolled back in part,
// which the open after took as one with nothing to undo. The open puts the journal it applies on
// disk before its first write back: every crash state of it opens as the last save or the save tried.
TEST_F(JournalTest, AnOpenPutsTheJournalItAppliesOnDiskBeforeItsFirstWriteBackRollbackFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& journal = scratch.journal;
    const std::string before(20000, 'm');
    std::string tried = before;
    tried.replace(7000, 20, std::string(20, 'N'));
    tried += std::string(5000, 'G');
    QFile::remove(QString::fromStdString(journal));
    put_stamped(path, before);
    const std::string on_disk = scratch.dir.filePath(QStringLiteral("on-disk")).toStdString();
    in_killed_child([&] {
        auto file = JournaledFile::open(path);
        file->write(7000, 20, std::string(20, 'N').data());
        file->write(before.size(), 5000, std::string(5000, 'G').data());
        // The journal's syncs: its header, the records, the next header: the disk took that one.
        int syncs = 0;
        JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
            if (at != journal || io != JournaledFile::Io::SYNC || ++syncs != 2)
                return 0;
            put(on_disk, contents(journal));
            return EIO;
        });
        try {
            file->commit();
            _exit(4);
        } catch (const h5::Error&) {
        }
        if (file_as_read(path) != tried)
            _exit(5);
        return file;
    });
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(on_disk)));
    SavedOrTried versions{before, tried, true};
    Faults faults;
    CrashDisk disk(path, versions.check(scratch.crashed, "the open's rollback", faults));
    disk.journal_on_disk(contents(on_disk));
    auto file = JournaledFile::open(path);
    EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
    EXPECT_EQ(difference(logical(*file), before), "");
    file->close();
    disk.crash_now();
    std::printf("[          ] %zu crash states checked, %zu bad\n", disk.checked(), faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: on a failing medium two saves failed, the second after it had cut the file, and the way
// back (a discard, or the next open's rollback after a kill) wrote the later save's records first:
// over its stamp, the only one left on disk, before the last save's own was back. Stopped at its
// second write, or by a power cut then, it left a file with no stamp its journal knew: the program
// took it for another program's, and the next open set the journal aside and opened a state no
// save completed. The way back stopped at each of its writes in turn, and by a power cut at every
// state of a disk that keeps any subset of what was not synced: the next open finds the last save.
TEST_F(JournalTest, AWayBackStoppedAtAnyWriteOrByAPowerCutAfterTwoFailedSavesLeavesTheLastSave)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& journal = scratch.journal;
    const std::string& crashed = scratch.crashed;
    const std::string before(20000, 'm');
    // Each save writes in place and cuts the file; the first fails at its first sync, the second at
    // the one after its cut.
    const auto two_failed_saves = [&](JournaledFile& file, CrashDisk& disk) {
        int failed = 0;
        for (const auto& [at, size, failing] : {std::tuple{100, 15000, 1}, std::tuple{200, 9000, 2}}) {
            file.write(at, 20, std::string(20, 'x').data());
            file.truncate(size);
            disk.fail_sync(failing, path);
            try {
                file.commit();
            } catch (const h5::Error&) {
                ++failed;
            }
        }
        disk.fail_sync(0);
        return failed == 2;
    };
    const auto next_open = [&] {
        JournaledFile::set_fault({});
        auto file = JournaledFile::open(path);
        EXPECT_NE(file->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
        EXPECT_EQ(difference(logical(*file), before), "");
        file->close();
    };
    std::size_t checked = 0;
    Faults faults;
    const auto crash_check = [&](const std::string& name) {
        return [&, name](const CrashDisk::State& state) {
            const Reopened reopened = reopen(crashed, state);
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                faults.add(name + ": its own journal was set aside");
            else if (reopened.found != before)
                faults.add(name + ": " + difference(reopened.found, before));
        };
    };
    for (const bool discarding : {true, false}) {
        // Its first write failing, then its second, ... until it has fewer; a discard also meets a
        // power cut at every state.
        for (int failing = 1; failing <= 20; ++failing) {
            const std::string name = std::string(discarding ? "a discard" : "the open's rollback") + ", its write " +
                                     std::to_string(failing) + " failing";
            SCOPED_TRACE(name);
            QFile::remove(QString::fromStdString(journal));
            put_stamped(path, before);
            bool stopped = false;
            if (discarding) {
                bool way_back = false;
                const auto check = crash_check(name);
                CrashDisk disk(path, [&](const CrashDisk::State& state) {
                    if (way_back)
                        check(state);
                });
                auto file = JournaledFile::open(path);
                ASSERT_TRUE(two_failed_saves(*file, disk));
                way_back = true;
                disk.set_context(1);
                disk.fail_write(failing, path);
                file->discard();
                disk.fail_write(0);
                stopped = !file->frozen().empty();
                EXPECT_FALSE(file->lost()) << "taken for another program's";
                file->close();
                disk.crash_now();
                checked += disk.checked();
            } else {
                killed_after(path, two_failed_saves);
                int writes = 0;
                JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
                    return at == path && io == JournaledFile::Io::WRITE && ++writes == failing ? EIO : 0;
                });
                try {
                    JournaledFile::open(path)->close();
                } catch (const h5::Error&) {
                    stopped = true;
                }
                JournaledFile::set_fault({});
            }
            next_open();
            if (!stopped)
                break;
        }
        // And a power cut at every state of the open's rollback.
        if (!discarding) {
            QFile::remove(QString::fromStdString(journal));
            put_stamped(path, before);
            killed_after(path, two_failed_saves);
            CrashDisk disk(path, crash_check("a power cut during the open's rollback"));
            JournaledFile::open(path)->close();
            disk.crash_now();
            checked += disk.checked();
            next_open();
        }
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
    EXPECT_GT(checked, 5u);
}

// Fault: a save failed once its stamp was on disk, and a second one put its own stamp where the last
// save's was, synced it and failed at its next header; the way back (a revert, or the next open's
// rollback after a kill) then wrote the last save's stamp back there first, over the only stamp on
// disk that its journal knew. Those 36 bytes cross a sector: a power cut inside that write left the
// first part of one stamp and the rest of the other, no stamp the journal knew, and the next open
// set the journal aside and opened the file, as the save that failed, for another program's. The
// last save ends with the place after its stamp, or with its stamp alone; every crash state of the
// saves and of the way back opens as the last save or a save tried, with its own journal, and the
// file is the last save once the way back is done.
TEST_F(JournalTest, AWayBackAfterTwoFailedSavesWritesTheLastStampBackOverNoStampTheJournalKnowsTornStampFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    // The last save's stamp from 20 bytes before a sector's end to 16 bytes past it.
    const std::string before = patterned(13 * CrashDisk::sector - 20);
    std::string tried_first = before;
    tried_first.replace(100, 6, "first.");
    std::string tried_second = tried_first;
    tried_second.replace(200, 7, "second.");
    // Each fails at the sync of its next header (its fifth): after its stamp was synced.
    const auto two_failed_saves = [&](JournaledFile& file, CrashDisk& disk) {
        bool failed = true;
        for (const auto& [at, bytes] : {std::pair{100, "first."}, std::pair{200, "second."}}) {
            file.write(at, std::strlen(bytes), bytes);
            disk.fail_sync(5);
            try {
                file.commit();
                failed = false;
            } catch (const h5::Error&) {
            }
            failed = failed && file.failed_save_may_stand() && file.stamps_kept() == 1;
        }
        disk.fail_sync(0);
        return failed && disk.failed_syncs() == 2;
    };
    std::size_t checked = 0;
    Faults faults;
    const auto crash_check = [&](const std::string& name) {
        return [&, name](const CrashDisk::State& state) {
            const Reopened reopened = reopen(scratch.crashed, state);
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                faults.add(name + ": its own journal was set aside");
            else if (reopened.found != before && reopened.found != tried_first && reopened.found != tried_second)
                faults.add(name + ": " + difference(reopened.found, before));
        };
    };
    for (const bool alone : {false, true})
    for (const bool reverting : {true, false}) {
        const std::string name = std::string(reverting ? "a revert" : "the next open's rollback") +
                                 (alone ? ", the last save ending with its stamp alone"
                                        : ", the last save ending with the place after its stamp");
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(scratch.journal));
        if (alone)
            put(path, before + h5::journal::stamp(before.size(), "the last save"));
        else
            put_stamped(path, before);
        if (reverting) {
            CrashDisk disk(path, crash_check(name));
            auto file = JournaledFile::open(path);
            ASSERT_TRUE(two_failed_saves(*file, disk));
            disk.set_context(1);
            file->discard();
            EXPECT_EQ(file->frozen(), "");
            EXPECT_FALSE(file->lost()) << "taken for another program's";
            file->resume();
            EXPECT_EQ(difference(logical(*file), before), "");
            file->close();
            disk.crash_now();
            checked += disk.checked();
        } else {
            killed_after(path, two_failed_saves);
            CrashDisk disk(path, crash_check(name));
            auto file = JournaledFile::open(path);
            EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
            file->close();
            disk.crash_now();
            checked += disk.checked();
        }
        auto again = JournaledFile::open(path);
        EXPECT_EQ(again->recovery().kind, h5::Recovery::Kind::NONE);
        EXPECT_EQ(difference(logical(*again), before), "");
        again->close();
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
    EXPECT_GT(checked, 20u);
}

// The CRC-32 the journal's headers end with, for journals of other forms built by hand.
std::uint32_t crc32_of(std::string_view bytes)
{
    std::uint32_t crc = ~0u;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Fault: the open deleted every journal whose header it did not know (one of a later form, one whose
// header had a bit flipped while its records followed), which may hold the only copy of what a
// torn save wrote over, and opened the torn file as if whole. Such a journal is set aside with the
// notice; so is one of a header alone that cannot be read beside a file that a save wrote past its
// stamp (it had removed it without a word). One that provably holds nothing to undo is removed
// without a word, and the file is not touched for it: one cut short inside its header, one with no
// room for a record past it beside a file that ends as a save left it, one of zeros alone (its size
// reached the disk, none of its bytes), and one with a whole header and no record beside a file
// another program wrote since (the program was killed while idle).
TEST_F(JournalTest, AJournalTheOpenCannotUseIsSetAsideAndOneWithNothingToUndoIsRemovedUntouched)
{
    put_stamped(path, contents(path));
    const std::string committed = contents(path);
    std::string torn = committed;  // a save half done over the start
    torn.replace(0, 4, "NEW1");
    const std::string edited(9000, 'e');  // written by another program: its stamp is gone
    const std::string grown = committed + std::string(3000, 'g');  // written past its end by a killed save
    const std::uint64_t salt = 41;
    const std::string stamp = committed.substr(8192, h5::journal::stamp_size);
    const std::string header = h5::journal::header(salt, committed.size(), stamp);
    const std::string records = h5::journal::record(salt, 0, committed.substr(0, 4)) +
                                h5::journal::note(salt, committed.size(), h5::journal::stamp(8192, "next"));
    const auto flipped = [](std::string bytes, std::size_t at) {
        bytes[at] = char(bytes[at] ^ 0x10);
        return bytes;
    };
    // The same header in the form of a later version, its check valid.
    std::string later = header.substr(0, header.size() - 4);
    later[7] = '5';
    const std::uint32_t check = crc32_of(later);
    for (int i = 0; i < 4; ++i)
        later.push_back(char((check >> (8 * i)) & 0xFF));
    using Kind = h5::Recovery::Kind;
    const struct {
        const char* name;
        std::string file;
        std::string journal;
        Kind kind;
    } cases[] = {
        {"a later form", torn, later + records, Kind::SET_ASIDE},
        {"a bit flipped in the salt", torn, flipped(header, 9) + records, Kind::SET_ASIDE},
        {"a bit flipped in the mark", torn, flipped(header, 3) + records, Kind::SET_ASIDE},
        {"a bit flipped in the stamp, records torn", torn, flipped(header, 30) + records.substr(0, 30),
         Kind::SET_ASIDE},
        {"a bit flipped, nothing after", torn, flipped(header, 9), Kind::NONE},
        {"a bit flipped, nothing after, the file grown past its stamp", grown, flipped(header, 9), Kind::SET_ASIDE},
        {"a bit flipped, no room for a record, the file grown", grown, flipped(header, 9) + records.substr(0, 20),
         Kind::SET_ASIDE},
        {"a later form, nothing after, the file grown", grown, later, Kind::SET_ASIDE},
        {"a header cut short", torn, header.substr(0, 40), Kind::NONE},
        {"a header cut short, the file grown", grown, header.substr(0, 40), Kind::NONE},
        {"a bit flipped, nothing after, a file without a stamp", edited, flipped(header, 9), Kind::SET_ASIDE},
        {"a bit flipped, no room for a record", torn, flipped(header, 9) + records.substr(0, 20), Kind::NONE},
        {"empty", torn, std::string(), Kind::NONE},
        // Its size on disk, none of its bytes: a header and a record long, the file grown.
        {"zeros alone", grown, std::string(header.size() + 100, '\0'), Kind::NONE},
        {"no record, the file written by another program", edited, header, Kind::NONE},
        {"a torn record, the file written by another program", edited, header + records.substr(0, 20), Kind::NONE},
    };
    const std::string journal = JournaledFile::journal_path(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(journal + ".stale"));
        put(path, c.file);
        put(journal, c.journal);
        std::vector<JournaledFile::Io> to_file;
        JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
            if (at == path && (io == JournaledFile::Io::WRITE || io == JournaledFile::Io::RESIZE))
                to_file.push_back(io);
            return 0;
        });
        const LogCapture log;
        auto file = JournaledFile::open(path);
        JournaledFile::set_fault({});
        EXPECT_EQ(file->recovery().kind, c.kind);
        EXPECT_TRUE(to_file.empty()) << "the file was written " << to_file.size() << " time(s)";
        file->close();
        EXPECT_EQ(difference(contents(path), c.file), "");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
        const QStringList warned = log.lines_starting_with(QStringLiteral("WARNING"));
        if (c.kind == Kind::SET_ASIDE) {
            EXPECT_EQ(contents(journal + ".stale"), c.journal);
            EXPECT_EQ(warned.size(), 1) << warned.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(file->recovery().unreadable);
            EXPECT_TRUE(warned.join(QString()).contains(QStringLiteral("cannot be read (it is of a later form or damaged)")))
                << warned.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal + ".stale")));
            EXPECT_TRUE(warned.isEmpty()) << warned.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A torn save is rolled back wherever its file holds the stamp of the last save: in the last place
// of the file, or in the one before it with zeros after it, as a new file's tail has it; or where
// the save noted its own stamp goes. A file that holds none of them is another one.
TEST_F(JournalTest, ATornSaveRollsBackWhicheverPlaceHoldsTheLastSavesStampOrItsOwn)
{
    const std::string data(8192, 'a');
    const std::string stamp = h5::journal::stamp(data.size(), "last save");
    const std::string own = h5::journal::stamp(data.size(), "torn save");
    const std::string zeros(h5::journal::stamp_size, '\0');
    using Kind = h5::Recovery::Kind;
    const struct {
        const char* name;
        std::string committed;  // the file as the last save left it
        std::string tail;       // what the torn save left past the data
        Kind kind;
    } cases[] = {
        {"the last save's stamp before the last place", data + stamp + zeros, stamp + zeros, Kind::ROLLED_BACK},
        {"the last save's stamp in the last place", data + zeros + stamp, zeros + stamp, Kind::ROLLED_BACK},
        {"the torn save's own stamp", data + stamp + zeros, zeros + own, Kind::ROLLED_BACK},
        {"neither stamp", data + stamp + zeros, zeros + zeros, Kind::SET_ASIDE},
    };
    const std::uint64_t salt = 3;
    const std::string journal = JournaledFile::journal_path(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(journal + ".stale"));
        std::string torn = data + c.tail;
        torn.replace(0, 4, "NEW1");
        put(path, torn);
        put(journal, h5::journal::header(salt, c.committed.size(), stamp) + h5::journal::record(salt, 0, "aaaa") +
                         h5::journal::note(salt, data.size() + h5::journal::stamp_size, own));
        auto file = JournaledFile::open(path);
        EXPECT_EQ(file->recovery().kind, c.kind);
        file->close();
        if (c.kind == Kind::ROLLED_BACK) {
            EXPECT_EQ(difference(file_as_read(path), data), "");
        } else {
            EXPECT_EQ(difference(contents(path), torn), "");
        }
    }
}

// A file's stamp counts only whole: its checksum holds, it names a size no larger than where it
// lies, and in the place before the last one only zeros follow it. Anything else is the file's
// own bytes, which it reads with.
TEST_F(JournalTest, AStampCountsOnlyWhole)
{
    const std::string data(8192, 'a');
    const std::string stamp = h5::journal::stamp(data.size(), "whole");
    const std::string zeros(h5::journal::stamp_size, '\0');
    const auto damaged = [&](std::size_t at) {
        std::string bytes = stamp;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    const struct {
        const char* name;
        std::string tail;
        bool stamped;
    } cases[] = {
        {"none", std::string(), false},
        {"a stamp and the empty place after it", stamp + zeros, true},
        {"a stamp in the last place", zeros + stamp, true},
        {"a stamp and other bytes after it", stamp + std::string(h5::journal::stamp_size, 'x'), false},
        {"a stamp with a byte of its size changed", damaged(9) + zeros, false},
        {"a stamp with a byte of its check changed, in the last place", zeros + damaged(35), false},
        {"a stamp of a larger file", h5::journal::stamp(data.size() + 100, "larger") + zeros, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = data + c.tail;
        const std::uint64_t size = c.stamped ? data.size() : file.size();
        EXPECT_EQ(h5::journal::unstamped_size(file), size);
        put(path, file);
        auto opened = JournaledFile::open(path);
        EXPECT_EQ(opened->size(), size);
        EXPECT_EQ(difference(logical(*opened), file.substr(0, size)), "");
        opened->close();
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
    EXPECT_EQ(difference(file_as_read(path), before), "");

    // A record of another interval (another salt) is no record of this one.
    file->close();
    put(path, before + "tail");
    put(JournaledFile::journal_path(path), h5::journal::header(salt, before) + h5::journal::record(salt + 1, 0, "zzzz"));
    JournaledFile::open(path)->close();
    EXPECT_EQ(difference(file_as_read(path), before), "");
}

// A figure of the process's memory in KiB, as /proc/self/status gives it (VmRSS:, VmHWM:).
std::uint64_t status_kib(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').front().toULongLong();
    return 0;
}

// The peak memory of a child process, from where it is reset.
struct Peak {
    std::uint64_t start = 0;
    // From what the process holds now (a forked child holds its parent's pages too); false where
    // the system cannot.
    bool reset()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return false;
        clear.close();
        start = status_kib("VmRSS:");
        return true;
    }
    // How many MiB it grew by since, as an exit status.
    int grown() const { return int(std::min<std::uint64_t>((status_kib("VmHWM:") - start) >> 10, 200)); }
};

// Runs `body` in a child process that exits with what it returns (`Peak::grown()`, or 254 where it
// went otherwise than meant): how many MiB its peak grew by, asserted to be at most `bound`.
template <class Body>
void grows_by_at_most(int bound, const std::string& what, Body body)
{
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Peak peak;
        _exit(peak.reset() ? body(peak) : 255);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int grown = WEXITSTATUS(status);
    ASSERT_LT(grown, 254) << (grown == 255 ? "the peak could not be reset" : "it went otherwise than meant");
    std::printf("[          ] %s took %d MiB more at its peak\n", what.c_str(), grown);
    EXPECT_LE(grown, bound) << what;
}

// Fault: the open read a journal into one string grown 64 KiB at a time, copied as it grew, and
// compared each record with the file through a copy of the record's own size: rolling back a
// 32 MiB journal took twice its size. Fault: the save that wrote such a journal built its records
// in a string copied as it grew past its room, and copied them again into what it keeps of the
// journal: it took three times the size of its changes over the changes held. Each takes the
// journal's size, once, and little more.
TEST_F(JournalTest, ASaveAndTheOpenRollingItBackTakeTheJournalsSizeInMemoryOnceJournalRoomFault)
{
    const CrashScratch scratch;  // in memory: the files' pages are no part of the process
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    constexpr std::size_t size = std::size_t(32) << 20;
    constexpr int mib = 32;
    put_stamped(path, std::string(size, 'm'));
    // The save, changing all of it in place as the library does, 64 KiB at a time, killed once its
    // journal is on disk and it has written in place.
    grows_by_at_most(mib + 8, "a save of 32 MiB of changes", [&](Peak& peak) {
        auto file = JournaledFile::open(path);
        const std::string changed(65536, 'n');
        for (std::size_t at = 0; at < size; at += changed.size())
            file->write(at, changed.size(), changed.data());
        if (!peak.reset())
            return 255;
        JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
            if (at == path && io == JournaledFile::Io::SYNC)
                _exit(peak.grown());
            return 0;
        });
        file->commit();
        return 254;
    });
    ASSERT_EQ(QFileInfo(QString::fromStdString(scratch.journal)).size() >> 20, mib) << "the journal holds it all";
    grows_by_at_most(mib + 8, "the open rolling back a 32 MiB journal", [&](Peak& peak) {
        auto file = JournaledFile::open(path);
        const int grown = peak.grown();
        return file->recovery().kind == h5::Recovery::Kind::ROLLED_BACK && logical(*file) == std::string(size, 'm')
                   ? grown
                   : 254;
    });
}

TEST_F(JournalTest, AJournalWithoutAWholeHeaderIsRemovedAndTheFileKept)
{
    put_stamped(path, contents(path));
    const std::string before = contents(path);
    const std::string header = h5::journal::header(5, 100);
    for (const std::string& journal : {std::string(), header.substr(0, header.size() - 1),
                                       header.substr(0, 10) + "x" + header.substr(11)}) {
        put(JournaledFile::journal_path(path), journal);
        auto file = JournaledFile::open(path);
        EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::NONE);
        file->close();
        EXPECT_EQ(difference(contents(path), before), "");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
    }
}

// Fault: what was written past the end was read back from the page cache after a failed sync; it
// is kept in memory instead, until a sync succeeds, and so bounded: past the limit the file is
// synced early, which lets it go. An early sync that fails (its pages evicted) leaves it held, and
// the save is whole all the same; a power cut at any point leaves the last save or the new one.
TEST_F(JournalTest, WhatIsWrittenPastTheEndIsKeptUntilASyncUpToALimitPastWhichTheFileIsSyncedEarly)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& crashed = scratch.crashed;
    constexpr std::uint64_t limit = 16384;
    constexpr std::size_t piece = 4096;
    JournaledFile::set_unsynced_limit(limit);
    const std::string before(10000, 'm');
    std::string wanted = before;
    wanted.replace(50, 4, "edit");
    for (int k = 0; k < 40; ++k)
        wanted += std::string(piece, char('A' + k % 26));
    for (const int failing : {0, 2}) {
        SCOPED_TRACE(failing ? "the second early sync fails, its pages evicted" : "no sync fails");
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        bool committing = false;
        Faults faults;
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            const Reopened reopened = reopen(crashed, state);
            if (reopened.found != before && !(committing && reopened.found == wanted))
                faults.add(difference(reopened.found, before));
        });
        disk.evict_failed_pages(true);
        disk.fail_sync(failing, path);
        auto file = JournaledFile::open(path);
        file->write(50, 4, "edit");
        std::uint64_t most = 0;
        for (std::size_t at = before.size(); at < wanted.size(); at += piece) {
            file->write(at, piece, wanted.data() + at);
            most = std::max(most, file->unsynced());
        }
        EXPECT_LE(most, limit + piece);
        EXPECT_EQ(difference(logical(*file), wanted), "");
        committing = true;
        file->commit();
        EXPECT_EQ(file->unsynced(), 0u);
        EXPECT_EQ(difference(logical(*file), wanted), "");
        EXPECT_EQ(difference(as_read(disk.lasting_file()), wanted), "");
        EXPECT_EQ(faults.bad, 0u) << faults.text();
        file->close();
    }
    JournaledFile::set_unsynced_limit(0);
}

// Megabytes written at once, some of it written over again (across the megabyte the copy of it
// is kept in, within one run of it), then a save whose sync fails: memory holds all of it as last
// written, also while reading the file fails, and the save tried again writes it whole.
TEST_F(JournalTest, MegabytesWrittenAtOnceAreHeldAsLastWrittenAfterAFailedSync)
{
    const std::string before(9000, 'm');
    put_stamped(path, before);
    std::string wanted = before;
    for (std::size_t i = 0; wanted.size() < before.size() + (3 << 20); ++i)
        wanted += char(1 + i % 251);
    auto file = JournaledFile::open(path);
    for (std::size_t at = before.size(); at < wanted.size(); at += 100003)
        file->write(at, std::min<std::size_t>(100003, wanted.size() - at), wanted.data() + at);
    const auto over = [&](std::size_t at, std::size_t length, char c) {
        wanted.replace(at, length, std::string(length, c));
        file->write(at, length, wanted.data() + at);
    };
    over(before.size() + (1 << 20) - 1000, 2000, 'X');
    over(before.size() + 5000, 300, 'Y');
    over(before.size() + 5100, 10, 'Z');
    EXPECT_EQ(difference(logical(*file), wanted), "");
    fail({JournaledFile::Io::SYNC}, EIO);
    EXPECT_THROW(file->commit(), h5::Error);
    JournaledFile::set_fault({});
    JournaledFile::set_read_fault([&](const std::string& at, JournaledFile::Io) { return at == path ? EIO : 0; });
    std::string past_end(wanted.size() - before.size(), '\0');
    EXPECT_NO_THROW(file->read(before.size(), past_end.size(), past_end.data()));
    JournaledFile::set_read_fault({});
    EXPECT_EQ(difference(past_end, wanted.substr(before.size())), "") << "read while the medium fails";
    file->commit();
    file->close();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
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
            EXPECT_EQ(difference(file_as_read(path), committed), "");
        } else {
            EXPECT_EQ(difference(file_as_read(path), c.file), "");
        }
        if (c.kind == Kind::SET_ASIDE) {
            EXPECT_EQ(file->recovery().set_aside, journal + ".stale");
            EXPECT_EQ(contents(journal + ".stale"), beside);
        } else {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal + ".stale")));
        }
    }
}

// Fault: a journal was laid over another version of its file of the same size (a backup put
// back, a sync client's older copy) whenever the two differed only outside the pages its
// fingerprint read, which left a state no save held. Versions of a multi-megabyte file differing
// far from its start and end; a save of it killed before each of its syncs in turn.
TEST_F(JournalTest, AJournalIsAppliedOnlyToTheVersionItWasWrittenAgainst)
{
    std::string data(6 * 1024 * 1024, '\0');
    std::mt19937 random(5);
    for (char& c : data)
        c = char(random());
    put(path, data);
    const std::string journal = JournaledFile::journal_path(path);
    const std::uint64_t a = 1000003;
    const std::uint64_t b = 4500017;
    const auto save = [&](const std::string& value, std::initializer_list<std::uint64_t> offsets) {
        auto file = JournaledFile::open(path);
        for (const std::uint64_t offset : offsets)
            file->write(offset, value.size(), value.data());
        file->close();
    };
    save("A=1,B=1", {a, b});
    const std::string backup = contents(path);
    save("A=2,B=2", {a});
    save("A=2,B=2", {b});
    const std::string last = contents(path);
    ASSERT_EQ(backup.size(), last.size()) << "the versions have the same size";
    std::string next = file_as_read(path);
    next.replace(a, 7, "A=3,B=2");

    for (int stop = 1;; ++stop) {
        SCOPED_TRACE("killed before sync " + std::to_string(stop));
        put(path, last);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto file = JournaledFile::open(path);
            file->write(a, 7, "A=3,B=2");
            int syncs = 0;
            JournaledFile::set_fault([&](const std::string&, JournaledFile::Io io) {
                if (io == JournaledFile::Io::SYNC && ++syncs == stop)
                    _exit(0);
                return 0;
            });
            file->commit();
            _exit(3);  // done before that sync
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3)
            break;
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const std::string torn = contents(path);
        const std::string left = contents(journal);

        // The older version put back beside the journal keeps every byte.
        put(path, backup);
        auto other = JournaledFile::open(path);
        EXPECT_NE(other->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
        other->close();
        EXPECT_EQ(difference(contents(path), backup), "");
        for (const std::string& aside : {journal + ".stale", journal + ".stale-2"})
            QFile::remove(QString::fromStdString(aside));

        // The torn file itself, also copied to a new inode, is the last save or the next one.
        put(path, torn);
        put(journal, left);
        auto own = JournaledFile::open(path);
        EXPECT_NE(own->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
        const std::string found = logical(*own);
        own->close();
        EXPECT_TRUE(found == last.substr(0, h5::journal::unstamped_size(last)) || found == next)
            << difference(found, next);
    }
}

// Fault: a second journal set aside took the place of the first, which may be the only copy that
// can undo a torn save that was refused.
TEST_F(JournalTest, EveryJournalSetAsideIsKeptUnderANameOfItsOwn)
{
    const std::string journal = JournaledFile::journal_path(path);
    const std::string before = contents(path);
    std::vector<std::string> kept;
    std::vector<std::string> journals;
    for (std::uint64_t salt = 1; salt <= 3; ++salt) {
        // Another file's: it names a stamp this file does not hold.
        journals.push_back(h5::journal::header(salt, before.size(), h5::journal::stamp(0, "another file")) +
                           h5::journal::record(salt, 0, "xxxx"));
        put(journal, journals.back());
        auto file = JournaledFile::open(path);
        EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
        kept.push_back(file->recovery().set_aside);
        file->close();
        EXPECT_EQ(difference(contents(path), before), "");
    }
    EXPECT_EQ(kept, (std::vector<std::string>{journal + ".stale", journal + ".stale-2", journal + ".stale-3"}));
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(contents(kept[i]), journals[i]);
}

// A project on a full volume, or one that may not grow, can still be saved where the save writes
// in place: a file without a stamp, which has no room for one, is journaled in the earlier form,
// and one with a stamp keeps its size through commits that keep the size it reads with.
TEST_F(JournalTest, ACommitThatKeepsTheSizeNeedsNoRoom)
{
    for (const bool stamped : {false, true}) {
        SCOPED_TRACE(stamped ? "stamped" : "without a stamp");
        std::string wanted(8192, 'd');
        if (stamped)
            put_stamped(path, wanted);
        else
            put(path, wanted);
        const std::uint64_t size = contents(path).size();
        const FileSizeLimit limit(size);
        for (int round = 0; round < 3; ++round) {
            auto file = JournaledFile::open(path);
            file->write(std::uint64_t(round) * 1000, 5, "saved");
            wanted.replace(std::size_t(round) * 1000, 5, "saved");
            EXPECT_NO_THROW(file->commit());
            file->close();
            EXPECT_EQ(difference(file_as_read(path), wanted), "");
            EXPECT_EQ(contents(path).size(), size);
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
            EXPECT_EQ(difference(file_as_read(path), before), "");
            // Once more for the other file: torn again, with its journal.
            put(path, torn);
            put(JournaledFile::journal_path(path), journal);
        } else {
            EXPECT_EQ(file->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
            EXPECT_EQ(difference(file_as_read(path), at_path), "");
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
            EXPECT_EQ(file_as_read(moved), std::string(8192, 'a'));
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

// An opening of the file at `path` in a program of its own, there in `held`: its first step opens
// it, its second runs `then`.
OtherProgram opening_elsewhere(const std::string& path, std::shared_ptr<JournaledFile>& held, OtherProgram::Step then)
{
    return OtherProgram({[&path, &held] {
                             held = JournaledFile::open(path);
                             return std::string();
                         },
                         std::move(then)});
}

// Fault: where the volume refuses locks, a second opening found the first one's journal beside a
// file that read as clean and removed it, and the first one's next save wrote its records to a
// journal no open looks for; its close then removed the second one's journal. Now the second keeps
// the first one's journal aside and says why; the first finds its journal taken before its save
// writes anything: frozen as overwritten by another program, it fails the save, leaves the file and
// the second one's journal as they are, and keeps what it held.
TEST_F(JournalTest, ASecondOpeningWithoutALockKeepsTheFirstsJournalAndTheFirstSavesNoMoreTakenJournalFault)
{
    JournaledFile::set_lock_refused(ENOLCK);
    const std::string journal = JournaledFile::journal_path(path);
    const std::string last(8000, 's');
    put_stamped(path, last);
    std::shared_ptr<JournaledFile> held;
    OtherProgram first = opening_elsewhere(path, held, [&] {
        held->write(1000, 3000, std::string(3000, 'N').data());
        held->write(last.size(), 3000, std::string(3000, 'G').data());
        std::string said;
        try {
            held->commit();
            said += "a save went on in a journal another opening took; ";
        } catch (const h5::Error& e) {
            if (std::string(e.what()).find("another program opened the file") == std::string::npos)
                said += std::string("the save failed saying ") + e.what() + "; ";
        }
        if (!held->overwritten_by_another())
            said += "not taken for overwritten; ";
        std::string read(3000, '\0');
        held->read(1000, read.size(), read.data());
        if (read != std::string(3000, 'N'))
            said += "what it held is gone; ";
        held->close();
        return said;
    });
    ASSERT_EQ(first.step(), "");
    const std::string firsts = contents(journal);
    ASSERT_FALSE(firsts.empty());
    auto second = JournaledFile::open(path);
    EXPECT_EQ(second->recovery().kind, h5::Recovery::Kind::SET_ASIDE);
    EXPECT_TRUE(second->recovery().maybe_in_use);
    EXPECT_EQ(second->recovery().set_aside, journal + ".stale");
    EXPECT_EQ(contents(journal + ".stale"), firsts);
    const std::string seconds = contents(journal);
    ASSERT_NE(seconds, firsts);
    EXPECT_EQ(first.step(), "");
    EXPECT_EQ(contents(journal), seconds);
    EXPECT_EQ(contents(journal + ".stale"), firsts);
    EXPECT_EQ(file_as_read(path), last);
    second->close();
}

// Without a lock, an open still rolls back what a killed save left unfinished, and keeps a journal
// that records no save as one an opening at work may have, the file as it is.
TEST_F(JournalTest, WithoutALockAnOpenRollsBackAnUnfinishedSaveAndKeepsAJournalOfNoSave)
{
    JournaledFile::set_lock_refused(ENOLCK);
    const std::string journal = JournaledFile::journal_path(path);
    const std::string last(8000, 's');
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "killed inside a save" : "killed between saves");
        QFile::remove(QString::fromStdString(journal + ".stale"));
        put_stamped(path, last);
        if (saving)
            commit_killed_at_its_second_sync(path, [](JournaledFile& file) { file.write(100, 5, "NNNNN"); });
        else
            in_killed_child([&] { return JournaledFile::open(path); });
        const std::string left = contents(path);
        auto file = JournaledFile::open(path);
        EXPECT_EQ(file->recovery().kind, saving ? h5::Recovery::Kind::ROLLED_BACK : h5::Recovery::Kind::SET_ASIDE);
        EXPECT_EQ(file->recovery().maybe_in_use, !saving);
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(journal + ".stale")), !saving);
        EXPECT_EQ(difference(logical(*file), last), "");
        file->close();
        if (!saving) {
            EXPECT_EQ(contents(path), left);
        }
    }
}

// Fault (the case as found): two openings of one file on a volume without locks, the second finding
// the first one's journal, then the first one's save torn by a power cut at every call: its records
// went to a journal no open looks for, and the file opened as neither the last save nor the one
// tried. Every crash state now opens as the last save.
TEST_F(JournalTest, AFirstOpeningsSaveAfterASecondOpeningWithoutALockLeavesTheLastSaveAtEveryCrashTakenJournalFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    JournaledFile::set_lock_refused(ENOLCK);
    const std::string last(20000, 'm');
    std::string tried = last;
    tried.replace(7000, 3000, std::string(3000, 'N'));
    tried += std::string(3000, 'G');
    put_stamped(path, last);
    std::shared_ptr<JournaledFile> held;
    OtherProgram first = opening_elsewhere(path, held, [&] {
        SavedOrTried versions{last, tried, true};
        Faults faults;
        CrashDisk disk(path, versions.check(scratch.crashed, "the first one's save", faults));
        held->write(7000, 3000, std::string(3000, 'N').data());
        held->write(last.size(), 3000, std::string(3000, 'G').data());
        try {
            held->commit();
        } catch (const h5::Error&) {
        }
        disk.crash_now();
        std::printf("[          ] %zu crash states checked, %zu bad\n", disk.checked(), faults.bad);
        held->close();
        return faults.bad == 0 ? std::string() : std::to_string(faults.bad) + " bad:" + faults.text();
    });
    ASSERT_EQ(first.step(), "");
    JournaledFile::open(path)->close();
    EXPECT_EQ(first.step(), "");
    EXPECT_EQ(file_as_read(path), last);
}

// Fault: a copy of the file put back over it while open (the same inode: cp, a backup tool) was
// written over by the next save, which left a file neither version was and that did not open,
// reported saved. The copy a save left earlier, one shorter and one longer, put back after a save
// or after a failed one, then the program's first write past the end, size change, cut of what it
// wrote past the end or revert: every later save fails saying why, the copy stays byte for byte, no copy
// of the project as it reads is made from its bytes, and the next open does not roll it back.
TEST_F(JournalTest, ACopyPutBackOverTheFileWhileOpenIsNeverWrittenOver)
{
    const std::string journal = JournaledFile::journal_path(path);
    const struct {
        const char* name;
        std::string older;  // the file's bytes before the copy is made of them
        bool failed_save;   // the last save before the copy is put back failed at a write in place
    } cases[] = {
        {"the same size", std::string(8192, 'a'), false},
        {"shorter", std::string(3000, 'a'), false},
        {"longer", std::string(20000, 'a'), false},
        {"after a failed save", std::string(8192, 'a'), true},
    };
    const struct {
        const char* name;
        bool written_past_end;  // before the copy is put back
        std::function<void(JournaledFile& file)> act;
    } firsts[] = {
        {"a write past the end", false, [](JournaledFile& file) { file.write(30000, 4, "past"); }},
        {"a size change", false, [](JournaledFile& file) { file.truncate(file.size() + 5000); }},
        {"a cut of what was written past the end", true,
         [](JournaledFile& file) { file.truncate(file.size() - 3000); }},
        {"a revert", false,
         [](JournaledFile& file) {
             file.discard();
             file.resume();
         }},
    };
    for (const auto& c : cases)
    for (const auto& first : firsts) {
        SCOPED_TRACE(std::string(c.name) + ", then " + first.name);
        QFile::remove(QString::fromStdString(journal));
        put_stamped(path, c.older);
        std::string older;
        {
            auto file = JournaledFile::open(path);
            file->write(0, 5, "first");
            file->commit();
            older = contents(path);
            file->close();
        }
        auto file = JournaledFile::open(path);
        file->write(0, 6, "second");
        file->write(c.older.size(), 4, "more");
        file->commit();
        if (c.failed_save) {
            file->write(10, 2, "zz");
            fail({JournaledFile::Io::SYNC}, EIO);
            EXPECT_THROW(file->commit(), h5::Error);
            JournaledFile::set_fault({});
        }
        if (first.written_past_end)
            file->write(file->size(), 8000, std::string(8000, 'w').data());
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);  // as cp writes it: the same inode
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, older.data(), older.size()), ssize_t(older.size()));
        ::close(fd);
        first.act(*file);
        EXPECT_EQ(difference(contents(path), older), "") << "after " << first.name;
        file->write(2, 5, "third");
        EXPECT_TRUE(file->lost());
        for (int save = 0; save < 2; ++save) {
            try {
                file->commit();
                ADD_FAILURE() << "save " << save << " reported done";
            } catch (const h5::Error& e) {
                EXPECT_NE(std::string(e.what()).find("overwritten by another program while open"), std::string::npos)
                    << e.what();
            }
        }
        const std::string copy = path + ".copy";
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(out, 0);
        EXPECT_THROW(file->write_current(out, copy), h5::Error);
        ::close(out);
        file->close();
        EXPECT_EQ(difference(contents(path), older), "");
        auto again = JournaledFile::open(path);
        EXPECT_NE(again->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
        EXPECT_EQ(difference(logical(*again), as_read(older)), "");
        if (!again->recovery().set_aside.empty())
            QFile::remove(QString::fromStdString(again->recovery().set_aside));
        again->close();
    }
}

// Fault: a copy of the last save put back over the file while open (as cp writes it: the same inode
// and the last save's own stamp) was saved over as done, without what was written past the end
// since: neither the bytes memory kept of it nor what an early sync put on disk were written again.
// So was a file without a stamp that another program cut. The file is never shorter than the
// program left it, less what memory holds to write again (also once an early sync left nothing
// there), and a size change asks first: every later save of a shorter one fails saying why, and
// the copy stays as put back. Where the copy takes nothing the file needs, the save is done and
// whole.
TEST_F(JournalTest, AnExactCopyOfTheLastSavePutBackIsNeverSavedOverAsDone)
{
    const std::string before(9000, 'm');
    const std::string added = patterned(48 * 1024);
    const auto past_end = [&](std::size_t bytes) {
        return [&, bytes](JournaledFile& file) {
            for (std::size_t at = 0; at < bytes; at += 4096)
                file.write(before.size() + at, 4096, added.data() + at);
        };
    };
    const struct {
        const char* name;
        std::function<void(JournaledFile& file)> edit;  // after the save the copy is made of
        bool truncating = true;  // the copy is written as cp writes it; else over the file, its size kept
        bool stamped = true;     // the file has a stamp (else one that fails to go on it)
        bool lost = true;        // the copy takes what the file needs
        std::function<void(JournaledFile& file)> after = {};  // once the copy is put back
    } cases[] = {
        {"8 KiB written past the end", past_end(8192)},
        {"48 KiB written past the end, synced early", past_end(48 * 1024)},
        // The last early sync left nothing unsynced: only the extent tells the copy short.
        {"20 KiB written past the end, all of it synced early", past_end(20 * 1024)},
        // Grown past what was written at once, the copy would hold the last save's stamp and be long
        // enough: only the check before the size change finds it.
        {"8 KiB written past the end, the size changed after the copy", past_end(8192), true, true, true,
         [](JournaledFile& file) { file.truncate(20000); }},
        {"a cut inside what was written past the end",
         [&](JournaledFile& file) {
             past_end(8192)(file);
             file.truncate(before.size() + 4000);
         }},
        {"a file without a stamp, 8 KiB written past the end", past_end(8192), true, false},
        {"written in place only", [](JournaledFile& file) { file.write(10, 4, "edit"); }, true, true, false},
        {"after a failed save",
         [&](JournaledFile& file) {
             past_end(8192)(file);
             fail({JournaledFile::Io::SYNC}, EIO);
             EXPECT_THROW(file.commit(), h5::Error);  // everything is held from now on
             JournaledFile::set_fault({});
         },
         true, true, false},
        {"the copy written without a cut", past_end(8192), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        int writes = 0;  // of the fault below, alive as long as it is set
        if (c.stamped) {
            put_stamped(path, before);
        } else {
            put(path, before);
            // The volume is full as the stamp goes on.
            JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
                return at == path && io == JournaledFile::Io::WRITE && ++writes == 1 ? ENOSPC : 0;
            });
        }
        JournaledFile::set_unsynced_limit(16384);
        auto file = JournaledFile::open(path);
        file->write(0, 5, "saved");
        file->commit();
        const std::string copy = contents(path);
        c.edit(*file);
        JournaledFile::set_fault({});
        file->write(20, 3, "new");
        const std::string wanted = logical(*file);
        const int fd = ::open(path.c_str(), O_WRONLY | (c.truncating ? O_TRUNC : 0));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, copy.data(), copy.size()), ssize_t(copy.size()));
        ::close(fd);
        if (c.after)
            c.after(*file);
        if (c.lost) {
            for (int save = 0; save < 2; ++save) {
                try {
                    file->commit();
                    ADD_FAILURE() << "save " << save << " reported done";
                } catch (const h5::Error& e) {
                    EXPECT_NE(std::string(e.what()).find("overwritten by another program while open"),
                              std::string::npos)
                        << e.what();
                }
            }
            file->close();
            EXPECT_EQ(difference(contents(path), copy), "");
        } else {
            file->commit();
            EXPECT_EQ(difference(logical(*file), wanted), "");
            file->close();
            EXPECT_EQ(difference(file_as_read(path), wanted), "");
        }
        JournaledFile::set_unsynced_limit(0);
    }
}

// What the bound on memory counts, on a medium that fails later than the first write: what was
// written at once and moved into memory by a failed sync, what a cut leaves of it, and what is held
// after; nothing once a save succeeds.
TEST_F(JournalTest, TheBoundCountsWhatAFailedSyncMovedAndCountsAgainAfterACut)
{
    put_stamped(path, std::string(9000, 'm'));
    const std::uint64_t end = contents(path).size();
    auto file = JournaledFile::open(path);
    const std::string added(8192, 'a');
    file->write(end, added.size(), added.data());  // at once
    EXPECT_EQ(file->held_past_end(), 0u);
    fail({JournaledFile::Io::SYNC}, EIO);
    EXPECT_THROW(file->commit(), h5::Error);
    JournaledFile::set_fault({});
    EXPECT_EQ(file->held_past_end(), added.size()) << "moved by the failed sync";
    file->truncate(end + 3000);
    EXPECT_EQ(file->held_past_end(), 3000u) << "after the cut";
    file->write(end + 3000, 1000, added.data());
    EXPECT_EQ(file->held_past_end(), 4000u);
    file->commit();
    EXPECT_EQ(file->held_past_end(), 0u);
    file->close();
}

// Fault: the bound was a quarter of the least limit on the process's memory (the limit itself, not
// what is left of it), so under a limit mostly taken memory failed first. The bound is what is left
// of the least limit, less the room kept for a rescue: read when the holding begins (a file whose
// writes go through reads nothing), and again each time what is held has grown by an eighth of what
// was left, so that what is taken meanwhile, by the program or another, counts. In a model of memory
// that others take from as the edit goes on, under each limit in turn, the check trips before what
// is left falls below the rescue's room, and stays tripped until a save goes through.
TEST_F(JournalTest, TheBoundIsWhatIsLeftOfMemoryLessARescuesRoomReadAsTheHoldingBeginsAndGrows)
{
    constexpr std::uint64_t mib = std::uint64_t(1) << 20;
    constexpr std::uint64_t much = std::uint64_t(1) << 40;
    const std::string before(9000, 'm');
    const std::string chunk(mib, 'c');
    using Field = std::optional<std::uint64_t> h5::MemoryLimits::*;
    const struct {
        const char* name;
        Field least;
    } limits[] = {{"the machine's", &h5::MemoryLimits::machine},
                  {"the control group's", &h5::MemoryLimits::group},
                  {"the address space's", &h5::MemoryLimits::address_space},
                  {"the data's", &h5::MemoryLimits::data}};
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit.name);
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        std::shared_ptr<JournaledFile> file = JournaledFile::open(path);
        // What memory has for the edit, less what is held: others take from it as it goes.
        std::uint64_t memory = JournaledFile::rescue_room + 40 * mib;
        int readings = 0;
        JournaledFile::set_memory_limits([&] {
            ++readings;
            h5::MemoryLimits left{much, much, much, much};
            left.*limit.least = memory > file->held() ? memory - file->held() : 0;
            return left;
        });
        file->write(100, 10, "in place..");
        EXPECT_NO_THROW(file->check_held_memory());
        EXPECT_EQ(readings, 0) << "read while the file's writes go through";
        EXPECT_EQ(file->held_bound(), ~std::uint64_t(0));
        fail({JournaledFile::Io::WRITE}, EIO);
        EXPECT_THROW(file->commit(), h5::Error);  // held from now on
        std::uint64_t at = before.size();
        file->write(at, chunk.size(), chunk.data());
        at += chunk.size();
        EXPECT_EQ(readings, 1) << "read as the holding begins";
        EXPECT_EQ(file->held_bound(), memory - JournaledFile::rescue_room);
        memory -= 20 * mib;  // taken by others
        std::optional<std::uint64_t> tripped;
        while (!tripped && at < 100 * mib) {
            file->write(at, chunk.size(), chunk.data());
            at += chunk.size();
            try {
                file->check_held_memory();
            } catch (const h5::ChangesLostError& e) {
                FAIL() << e.what();
            } catch (const h5::WriteError& e) {
                EXPECT_EQ(e.code(), ENOMEM);
                tripped = file->held();
            }
            ASSERT_LE(file->held(), memory) << "memory ran out before the bound tripped";
        }
        ASSERT_TRUE(tripped);
        EXPECT_GT(readings, 2) << "not read again as the holding grew";
        EXPECT_GE(memory - *tripped + chunk.size(), JournaledFile::rescue_room) << "no room left for the rescue";
        EXPECT_THROW(file->check_held_memory(), h5::WriteError) << "until a save goes through";
        EXPECT_FALSE(file->changes_lost());
        JournaledFile::set_fault({});
        file->commit();
        EXPECT_NO_THROW(file->check_held_memory());
        const int read_before = readings;
        file->write(at, chunk.size(), chunk.data());
        EXPECT_EQ(readings, read_before) << "read though the writes go through again";
        file->close();
        JournaledFile::set_memory_limits({});
    }
}

// Fault: the bound was read again only as what is held grew, so memory the process took beside it
// (more than a byte for each held byte: the library's caches, the program's own) went uncounted
// until the next eighth of held bytes, and could run out first. It is read again as the process
// grows too: with nothing more held, the bound falls as the process takes what is left, and trips
// before what is left falls below the rescue's room.
TEST_F(JournalTest, TheBoundIsReadAgainAsTheProcessGrowsThoughWhatIsHeldDoesNot)
{
    constexpr std::uint64_t mib = std::uint64_t(1) << 20;
    constexpr std::uint64_t much = std::uint64_t(1) << 40;
    put_stamped(path, std::string(9000, 'm'));
    std::shared_ptr<JournaledFile> file = JournaledFile::open(path);
    const std::uint64_t at_start = 500 * mib;
    std::uint64_t resident = at_start;
    const std::uint64_t memory = JournaledFile::rescue_room + 40 * mib;  // left as the holding begins
    int readings = 0;
    JournaledFile::set_memory_limits(
        [&] {
            ++readings;
            const std::uint64_t taken = resident - at_start;
            return h5::MemoryLimits{memory > taken ? memory - taken : 0, much, much, much};
        },
        [&] { return std::optional<std::uint64_t>(resident); });
    file->write(100, 10, "in place..");
    fail({JournaledFile::Io::WRITE}, EIO);
    EXPECT_THROW(file->commit(), h5::Error);  // held from now on
    const std::string chunk(mib, 'c');
    file->write(9000, chunk.size(), chunk.data());
    ASSERT_EQ(readings, 1);
    const std::uint64_t held = file->held();
    std::optional<std::uint64_t> tripped;
    while (!tripped && resident - at_start < memory) {
        resident += 3 * mib;
        try {
            file->check_held_memory();
        } catch (const h5::WriteError& e) {
            EXPECT_EQ(e.code(), ENOMEM);
            tripped = resident - at_start;
        }
    }
    ASSERT_TRUE(tripped) << "the bound stayed where it was read";
    EXPECT_EQ(file->held(), held);
    EXPECT_GT(readings, 2);
    EXPECT_GE(memory - *tripped + 3 * mib, JournaledFile::rescue_room) << "no room left for the rescue";
    EXPECT_LT(memory - *tripped, JournaledFile::rescue_room) << "tripped early";
    JournaledFile::set_fault({});
    file->commit();
    EXPECT_NO_THROW(file->check_held_memory());
    file->close();
}

// Fault: memory that failed to hold a write before the bound tripped (another program took it)
// dropped the write and every held change with it, after the rescue had been offered. Memory kept
// aside from the start of the holding takes that write: nothing is lost, the bound trips with its
// words, and a copy of the file as it reads is whole. Where memory fails even so, the write is
// dropped, what was held before stays whole (in memory, not only in the pages of the file: the save
// failed at its first write, or at its sync), and the check says that the changes cannot be kept;
// every save and copy fails so until the changes are discarded, and from there the file is saved.
// Fault: where the save had failed at the sync of its journal's next header, which may stand, the
// changes memory failed to hold said the file held its last save.
TEST_F(JournalTest, AWriteMemoryFailsToHoldIsHeldInWhatWasKeptAsideOrTheChangesAreSaidLost)
{
    const std::string before(9000, 'm');
    enum class Failing { FILE_WRITE, FILE_SYNC, NEXT_HEADER };
    for (const bool keeps_failing : {false, true})
    for (const Failing failing : {Failing::FILE_WRITE, Failing::FILE_SYNC, Failing::NEXT_HEADER}) {
        SCOPED_TRACE(std::string(keeps_failing ? "memory keeps failing" : "memory fails once") + ", the save failed at " +
                     (failing == Failing::FILE_WRITE  ? "its first write"
                      : failing == Failing::FILE_SYNC ? "its sync"
                                                      : "its next header's sync"));
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        auto file = JournaledFile::open(path);
        file->write(100, 10, "held first");
        int file_syncs = 0;  // of the fault below, alive as long as it is set
        if (failing == Failing::NEXT_HEADER) {
            // The journal's sync once the file is written in place and synced, both times.
            JournaledFile::set_fault([&, file_path = path](const std::string& at, JournaledFile::Io io) {
                file_syncs += at == file_path && io == JournaledFile::Io::SYNC;
                return file_syncs >= 2 && at != file_path && io == JournaledFile::Io::SYNC ? EIO : 0;
            });
        } else {
            fail({failing == Failing::FILE_WRITE ? JournaledFile::Io::WRITE : JournaledFile::Io::SYNC}, EIO);
        }
        EXPECT_THROW(file->commit(), h5::Error);  // held from now on
        JournaledFile::set_fault({});
        EXPECT_EQ(file->failed_save_may_stand(), failing == Failing::NEXT_HEADER);
        std::string wanted = before;
        wanted.replace(100, 10, "held first");
        int failures = 0;
        JournaledFile::set_allocation_fault([&](std::size_t) { return keeps_failing || failures++ == 0; });
        EXPECT_NO_THROW(file->write(95, 20, std::string(20, 'z').data()));  // over what is held: merged anew
        JournaledFile::set_allocation_fault({});
        if (!keeps_failing)
            wanted.replace(95, 20, std::string(20, 'z'));
        EXPECT_EQ(difference(logical(*file), wanted), "") << "what was held is whole";
        EXPECT_EQ(file->changes_lost(), keeps_failing);
        try {
            file->check_held_memory();
            ADD_FAILURE() << "the bound holds";
        } catch (const h5::WriteError& e) {
            EXPECT_EQ(e.code(), ENOMEM);
            EXPECT_EQ(dynamic_cast<const h5::ChangesLostError*>(&e) != nullptr, keeps_failing);
            EXPECT_NE(std::string(e.what()).find(keeps_failing ? "memory failed to hold one of them"
                                                                : "the changes it has not taken fill the memory held for them"),
                      std::string::npos)
                << e.what();
            if (keeps_failing) {
                EXPECT_NE(std::string(e.what()).find(failing == Failing::NEXT_HEADER
                                                         ? "; its next open finds either its last save or the whole "
                                                           "of a later save that failed"
                                                         : "; the file holds its last save"),
                          std::string::npos)
                    << e.what();
            }
        }
        const std::string copy = path + ".copy";
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        if (keeps_failing) {
            EXPECT_THROW(file->commit(), h5::ChangesLostError);
            EXPECT_THROW(file->write_current(fd, copy), h5::ChangesLostError);
        } else {
            EXPECT_NO_THROW(file->write_current(fd, copy));
            EXPECT_EQ(difference(file_as_read(copy), wanted), "") << "the copy";
        }
        ::close(fd);
        file->discard();
        file->resume();
        EXPECT_NO_THROW(file->check_held_memory());
        EXPECT_FALSE(file->changes_lost());
        file->write(100, 5, "after");
        file->commit();
        file->close();
        wanted = before;
        wanted.replace(100, 5, "after");
        EXPECT_EQ(difference(file_as_read(path), wanted), "");
    }
}

// Memory that fails while a failed sync moves what was written at once into memory: what was kept
// aside takes it (alone, or in parts under a write held over it), so nothing is lost and the file is
// not frozen; the bound trips with its words, and the next save puts all of it on disk.
TEST_F(JournalTest, WhatAFailedSyncMovesIntoMemoryIsHeldInWhatWasKeptAsideWhenMemoryFails)
{
    const std::string before(9000, 'm');
    const std::string added = patterned(8192);
    for (const bool held_over : {false, true}) {
        SCOPED_TRACE(held_over ? "a write held over part of it" : "nothing held over it");
        QFile::remove(QString::fromStdString(JournaledFile::journal_path(path)));
        put_stamped(path, before);
        const std::uint64_t end = contents(path).size();
        std::string wanted = before + std::string(end - before.size(), '\0') + added;
        auto file = JournaledFile::open(path);
        file->write(end, added.size(), added.data());  // at once
        if (held_over) {
            fail({JournaledFile::Io::WRITE}, EIO);
            EXPECT_THROW(file->commit(), h5::Error);  // held from now on
            JournaledFile::set_fault({});
            file->write(end + 100, 10, "held over.");
            wanted.replace(end + 100, 10, "held over.");
        }
        int asked = 0;
        JournaledFile::set_allocation_fault([&](std::size_t) { return asked++ == 0; });
        fail({JournaledFile::Io::SYNC}, EIO);
        EXPECT_THROW(file->commit(), h5::Error);
        JournaledFile::set_fault({});
        JournaledFile::set_allocation_fault({});
        EXPECT_GT(asked, 0) << "no memory was taken for it";
        EXPECT_EQ(file->frozen(), "");
        EXPECT_FALSE(file->changes_lost());
        EXPECT_EQ(difference(logical(*file), wanted), "");
        try {
            file->check_held_memory();
            ADD_FAILURE() << "the bound holds";
        } catch (const h5::ChangesLostError& e) {
            ADD_FAILURE() << e.what();
        } catch (const h5::WriteError& e) {
            EXPECT_EQ(e.code(), ENOMEM);
            EXPECT_NE(std::string(e.what()).find("the changes it has not taken fill the memory held for them"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_NO_THROW(file->commit());
        file->close();
        EXPECT_EQ(difference(file_as_read(path), wanted), "");
    }
}

// Fault: a file removed while open after a save that failed at a write in place was cut back to
// its last save at once, with what had been written past its end: the copy made to go on with the
// project read zeros there.
TEST_F(JournalTest, AFileLostAfterAFailedSaveKeepsWhatWasWrittenPastItsEndForACopy)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->write(9000, 5, "added");  // past the end: at once
    file->write(10, 2, "zz");
    fail({JournaledFile::Io::WRITE}, EIO);
    EXPECT_THROW(file->commit(), h5::Error);
    JournaledFile::set_fault({});
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_TRUE(file->lost());
    std::string wanted = before;
    wanted.replace(10, 2, "zz");
    wanted += std::string(9000 - before.size(), '\0') + "added";
    EXPECT_EQ(difference(logical(*file), wanted), "");
    const std::string copy = path + ".copy";
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    file->write_current(fd, copy);
    ::close(fd);
    EXPECT_EQ(difference(file_as_read(copy), wanted), "");
    file->close();
}

// Fault: a file that could not be read at all was said to be refused "for writing".
TEST_F(JournalTest, AFileThatCannotBeOpenedSaysWhetherReadingOrOnlyWritingIsRefused)
{
    const struct {
        const char* name;
        int refused;  // of the opens of the file: the one for writing, then the one for reading
        const char* said;
    } cases[] = {
        {"only writing refused", 1, "for writing: permission denied"},
        {"reading refused too", 2, "for reading: permission denied"},
    };
    for (const auto& c : cases) {
        for (const int code : {EACCES, EPERM}) {
            SCOPED_TRACE(std::string(c.name) + ", error " + std::to_string(code));
            int opens = 0;
            JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
                return at == path && io == JournaledFile::Io::OPEN && ++opens <= c.refused ? code : 0;
            });
            try {
                JournaledFile::open(path);
                ADD_FAILURE() << "opened";
            } catch (const h5::SystemError& e) {
                EXPECT_EQ(e.code(), code);
                EXPECT_EQ(std::string(e.what()), "cannot open \"" + path + "\" " + c.said + " (" +
                                                     system_error_text(code).toStdString() + ")");
            }
            JournaledFile::set_fault({});
        }
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
}

// Fault: the open took a journal it may not write (read-only, or another user's) for one it cannot
// read, and refused the file, where the journal held nothing to undo or was another file's. Such a
// journal is read, then removed or set aside as its folder allows, and a way back that only cuts
// the file needs no write to it either; a way back that writes records back puts the journal on
// disk first, and where it may not write it the open fails and says so, the file and the journal as
// they were, for an open that may to roll back. The journal is read-only and, where the tests run
// as root (whom the system refuses no write), another user's: the open runs as nobody then.
TEST_F(JournalTest, AJournalTheProgramMayNotWriteIsRefusedOnlyWhereTheWayBackMustWriteItReadOnlyJournalFault)
{
    put_stamped(path, contents(path));
    const std::string committed = contents(path);
    const std::string journal = JournaledFile::journal_path(path);
    const std::uint64_t salt = 43;
    const std::string header =
        h5::journal::header(salt, committed.size(), committed.substr(8192, h5::journal::stamp_size));
    std::string torn = committed;  // a save half done over the start
    torn.replace(0, 4, "NEW1");
    const std::string undo = h5::journal::record(salt, 0, committed.substr(0, 4));
    using Kind = h5::Recovery::Kind;
    const struct {
        const char* name;
        std::string file;
        std::string journal;
        std::optional<Kind> opened;  // none where the open is refused
    } cases[] = {
        {"nothing to undo", committed, header, Kind::NONE},
        {"a save that wrote past the end only", committed + std::string(3000, 'g'), header, Kind::ROLLED_BACK},
        {"another file's", committed,
         h5::journal::header(salt, 5000, h5::journal::stamp(4000, "other")) + h5::journal::record(salt, 0, "OLD1"),
         Kind::SET_ASIDE},
        {"a torn save", torn, header + undo, std::nullopt},
        // A way back whose sync failed: written again, its journal first.
        {"a torn save the file reads as undone", committed, header + undo, std::nullopt},
    };
    const bool as_nobody = ::geteuid() == 0;
    if (as_nobody) {
        ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
    }
    const std::string refusal =
        "cannot open \"" + journal + "\" for reading and writing: " + system_error_text(EACCES).toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(journal + ".stale"));
        put(path, c.file);
        put(journal, c.journal);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(journal.c_str(), 0444), 0);
        // The child says how the open went: 10 and the kind of recovery, or 20 for the refusal.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (as_nobody && ::setuid(65534) != 0)
                _exit(2);
            try {
                auto file = JournaledFile::open(path);
                const int kind = int(file->recovery().kind);
                file->close();
                _exit(10 + kind);
            } catch (const h5::SystemError& e) {
                _exit(e.code() == EACCES && e.what() == refusal ? 20 : 3);
            } catch (...) {
                _exit(4);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.opened ? 10 + int(*c.opened) : 20);
        if (c.opened) {
            EXPECT_EQ(difference(file_as_read(path), as_read(committed)), "");
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
            EXPECT_EQ(contents(journal + ".stale"), c.opened == Kind::SET_ASIDE ? c.journal : std::string());
        } else {
            EXPECT_EQ(difference(contents(path), c.file), "");
            EXPECT_EQ(contents(journal), c.journal);
            // Where it may be written, the next open rolls the file back.
            ASSERT_EQ(::chmod(journal.c_str(), 0644), 0);
            JournaledFile::open(path)->close();
            EXPECT_EQ(difference(file_as_read(path), as_read(committed)), "");
        }
    }
}

// Fault: the journal's refusals were English words of the program in the Russian interface.
TEST_F(JournalTest, TheJournalsRefusalsAreInTheInterfacesLanguage)
{
    const RussianTranslation russian;
    if (!russian.loaded())
        GTEST_SKIP() << "No Russian translation";
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"a file that cannot be read",
         [&] {
             fail({JournaledFile::Io::OPEN}, EACCES);
             JournaledFile::open(path);
         }},
        {"a sync that fails",
         [&] {
             auto file = JournaledFile::open(path);
             file->write(0, 2, "zz");
             fail({JournaledFile::Io::SYNC}, EIO);
             file->commit();
         }},
        {"a missing file", [&] { JournaledFile::open(path + ".missing"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.act();
            ADD_FAILURE() << "no refusal";
        } catch (const h5::Error& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains(QString::fromStdString(path))) << e.what();
            for (const char* english : {"cannot", "permission", "to disk", "no file"})
                EXPECT_FALSE(text.contains(QLatin1String(english))) << e.what();
        }
        JournaledFile::set_fault({});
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
    EXPECT_EQ(difference(file_as_read(path), before), "");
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
    EXPECT_EQ(difference(file_as_read(path), before), "");
}

// After a commit that failed part way, discard() used to remove the journal and leave the file
// with what the commit had written in place.
TEST_F(JournalTest, DiscardAfterACommitThatFailedPartWayUndoesWhatItWrote)
{
    const std::string journal = JournaledFile::journal_path(path);
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "the file can be written again" : "the file still cannot be written");
        put_stamped(path, std::string(4096, 'a') + std::string(4096, 'b'));
        const std::string before = file_as_read(path);
        auto file = JournaledFile::open(path);
        file->write(0, 3, "XYZ");
        file->write(5000, 3, "XYZ");
        file->truncate(6000);
        fail({JournaledFile::Io::SYNC}, EIO);
        EXPECT_THROW(file->commit(), h5::Error);
        ASSERT_NE(contents(path).substr(0, 3), before.substr(0, 3));  // written in place
        if (writable)
            JournaledFile::set_fault({});
        else
            fail({JournaledFile::Io::WRITE, JournaledFile::Io::RESIZE, JournaledFile::Io::SYNC}, EIO);
        file->discard();
        file->close();
        JournaledFile::set_fault({});
        if (writable) {
            EXPECT_EQ(difference(file_as_read(path), before), "");
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal)));
        } else {
            // Frozen with its journal, which the next open applies.
            EXPECT_FALSE(file->frozen().empty());
            ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(journal)));
            auto reopened = JournaledFile::open(path);
            EXPECT_EQ(reopened->recovery().kind, h5::Recovery::Kind::ROLLED_BACK);
            reopened->close();
            EXPECT_EQ(difference(file_as_read(path), before), "");
        }
    }
}

// Each failed attempt used to write every held range into the journal again: a flaky volume's
// journal grew with the attempts (1, 3, 6, 10 ... times what changed). So did the notes of stamps
// that never reached the disk, one an attempt.
TEST_F(JournalTest, FailingCommitsRecordEachRangeOnceAnInterval)
{
    const std::string before = std::string(64 * 1024, 'm');
    const std::string journal = JournaledFile::journal_path(path);
    const std::string stamp = h5::journal::stamp(0, "");
    const std::size_t header = h5::journal::header(0, 0, stamp).size();
    const std::size_t range = 4096;
    const std::size_t record = h5::journal::record(0, 0, std::string(range, 'x')).size();
    // The first attempt records the file's end too (the stamp and the place after it), and each
    // one notes where its own stamp goes, over the note of the one before (whose stamp's sync failed).
    const std::size_t stamp_record = h5::journal::record(0, 0, h5::journal::new_tail(0)).size();
    const std::size_t note = h5::journal::note(0, 0, stamp).size();
    struct Case {
        const char* name;
        bool journal_sync_fails;  // nothing of the journal counts as recorded then
    };
    for (const Case& c : {Case{"the file's sync fails", false}, Case{"every sync fails", true}}) {
        SCOPED_TRACE(c.name);
        put_stamped(path, before);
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
                const qint64 size = QFileInfo(QString::fromStdString(journal)).size();
                if (size > qint64(header + stamp_record + 6 * record + note) ||
                    (!c.journal_sync_fails && size != qint64(header + stamp_record + ranges * record + note)))
                    _exit(5);
            }
            return file;
        });
        // Killed after the attempts: the journal still undoes every one of them.
        JournaledFile::open(path)->close();
        EXPECT_EQ(difference(file_as_read(path), wanted), "");
    }
}

// A save records and writes in place only the bytes of its held writes that differ from the file
// where the disk holds what the file reads there; after a failed save, whose writes a failed sync
// may have left off the disk though the file reads them, the next one writes them all again. The
// held write changes three short runs of 12,000 bytes, over page and sector edges; the save fails
// at the file's first sync (its pages kept, or let go), at its first write, or not at all, and is
// then tried again: every crash leaves the last save or the one tried, and the disk after the save
// reported done is that save.
TEST_F(JournalTest, ASaveWritesOnlyWhatDiffersAndAfterAFailedOneAllItTriedAgain)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before = patterned(20000);
    constexpr std::uint64_t from = 2000;
    std::string held = before.substr(from, 12000);
    const std::vector<std::pair<std::size_t, std::size_t>> changed = {{0, 3}, {8192 - 2 - from, 5}, {11990, 10}};
    for (const auto& [at, length] : changed)
        for (std::size_t i = at; i < at + length; ++i)
            held[i] = char(held[i] ^ 0x5a);
    const struct {
        const char* name;
        JournaledFile::Io fails;  // SYNC or WRITE; READ for none
        bool evicting;
    } cases[] = {{"a save", JournaledFile::Io::READ, false},
                 {"a save after one whose sync failed", JournaledFile::Io::SYNC, false},
                 {"a save after one whose sync failed and let its pages go", JournaledFile::Io::SYNC, true},
                 {"a save after one whose write failed", JournaledFile::Io::WRITE, false}};
    std::size_t checked = 0;
    Faults faults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(scratch.journal));
        put_stamped(path, before);
        std::string model = before;
        model.replace(from, held.size(), held);
        SavedOrTried versions{before, model};
        // The bytes written in place below the file's end and to its journal, by the first save.
        std::uint64_t in_place = 0;
        std::uint64_t journaled = 0;
        {
            auto file = JournaledFile::open(path);
            JournaledFile::set_observer([&](const std::string& at, JournaledFile::Io io, std::uint64_t offset,
                                            std::string_view bytes) {
                if (io == JournaledFile::Io::WRITE && at == path && offset < before.size())
                    in_place += std::min<std::uint64_t>(bytes.size(), before.size() - offset);
                if (io == JournaledFile::Io::WRITE && at == scratch.journal)
                    journaled += bytes.size();
            });
            file->write(from, held.size(), held.data());
            file->commit();
            JournaledFile::set_observer({});
            file->close();
        }
        if (c.fails == JournaledFile::Io::READ) {
            EXPECT_LE(in_place, 64u * changed.size()) << "written in place";
            EXPECT_LT(journaled, 1000u) << "journaled";
        }
        put_stamped(path, before);
        CrashDisk disk(path, versions.check(scratch.crashed, c.name, faults));
        disk.evict_failed_pages(c.evicting);
        auto file = JournaledFile::open(path);
        file->write(from, held.size(), held.data());
        versions.tried = true;
        disk.set_context(1);
        if (c.fails == JournaledFile::Io::SYNC)
            disk.fail_sync(1, path);
        else if (c.fails == JournaledFile::Io::WRITE)
            disk.fail_write(1, path);
        if (c.fails != JournaledFile::Io::READ) {
            EXPECT_THROW(file->commit(), h5::Error);
            disk.fail_sync(0);
            disk.fail_write(0);
            EXPECT_EQ(difference(logical(*file), model), "") << "after the failed save";
            disk.set_context(2);
        }
        checked += the_disk_is_the_save(disk, *file, path, versions, 3);
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// How a medium fails each save while the journal beside the file can still be written: at the file's
// first write (a stick whose data area fails), at its first sync (the one after the save's stamp),
// or at the one after that (the stamp on disk by then).
struct FailingSave {
    const char* name;
    JournaledFile::Io io;
    int nth;
};
constexpr FailingSave failing_saves[] = {
    {"the file's first write fails", JournaledFile::Io::WRITE, 1},
    {"the file's first sync fails", JournaledFile::Io::SYNC, 1},
    {"the sync after the stamp's fails", JournaledFile::Io::SYNC, 2},
};

// Fault: each failed save kept its stamp from being written over and noted it in the journal,
// however early it failed (at its first write), so that each save went over every stamp kept before
// it and the journal grew by a note each time (2.75 MB after 2,500 failed saves). After the first
// failure the journal holds at most one note more, however many saves fail, and one stamp is kept.
TEST_F(JournalTest, TheJournalAndTheStampsKeptDoNotGrowWithTheFailedSaves)
{
    const CrashScratch scratch;  // in memory: thousands of syncs
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string& journal = scratch.journal;
    const std::string before = patterned(64 * 1024);
    const std::string added = patterned(5000);
    const qint64 note = qint64(h5::journal::note(0, 0, h5::journal::stamp(0, "")).size());
    const auto journal_size = [&] { return QFileInfo(QString::fromStdString(journal)).size(); };
    for (const FailingSave& failing : failing_saves)
    for (const int saves : {10, 1000, 5000}) {
        SCOPED_TRACE(std::string(failing.name) + ", " + std::to_string(saves) + " failed saves");
        QFile::remove(QString::fromStdString(journal));
        put_stamped(path, before);
        std::string model = before + added;
        auto file = JournaledFile::open(path);
        file->write(before.size(), added.size(), added.data());  // at once
        int calls = 0;
        JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
            return at == path && io == failing.io && ++calls == failing.nth ? EIO : 0;
        });
        qint64 first = 0;
        std::size_t most_stamps = 0;
        for (int n = 0; n < saves; ++n) {
            // As the library writes its superblock again at each flush.
            const std::string changed = numbered(n);
            file->write(100, changed.size(), changed.data());
            model.replace(100, changed.size(), changed);
            calls = 0;
            ASSERT_THROW(file->commit(), h5::Error) << "save " << n;
            if (n == 0)
                first = journal_size();
            most_stamps = std::max(most_stamps, file->stamps_kept());
        }
        EXPECT_LE(journal_size(), first + note);
        EXPECT_EQ(most_stamps, 1u);
        EXPECT_EQ(difference(logical(*file), model), "");
        JournaledFile::set_fault({});
        file->commit();
        file->close();
        EXPECT_EQ(difference(file_as_read(path), model), "");
    }
}

// Fault: a failed save's note that a kept stamp needs, lying after one no stamp needs any more, was
// copied over that one before the next save's note went over it where it was; a power cut tore the
// copy at a sector, the open stopped reading the journal at the torn note, never read the one after
// it, took the file (which held only the stamp that note names) for another program's and set its
// own journal aside, leaving the file as the save reported failed. Saves failing one after another
// once their stamp is on disk, each over the bytes the first one recorded, the notes where the copy
// goes over a sector's end: every crash state, any write torn at a sector, opens as the last save or
// one tried since, never with its journal set aside.
TEST_F(JournalTest, ANoteCopiedOverOneNoLongerNeededAndTornAtASectorHidesNoNoteAfterItTornNoteFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before(20000, 'm');
    const std::size_t note = h5::journal::note(0, 0, h5::journal::stamp(0, "")).size();
    std::size_t checked = 0;
    Faults faults;
    // The first save's records, of its bytes and of the last save's end, put its note at 176 + length:
    // at 480, across a sector's end, and at 500, its head across it.
    for (const std::size_t length : {304, 324}) {
        const std::string name = "notes at " + std::to_string(176 + length);
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(scratch.journal));
        put_stamped(path, before);
        std::string last = before;
        std::set<std::string> tried;
        CrashDisk disk(path, [&](const CrashDisk::State& state) {
            const Reopened reopened = reopen(scratch.crashed, state);
            if (reopened.kind == h5::Recovery::Kind::SET_ASIDE)
                faults.add(name + ": its own journal was set aside");
            else if (reopened.found != last && tried.count(reopened.found) == 0)
                faults.add(name + ": " + difference(reopened.found, last));
        });
        auto file = JournaledFile::open(path);
        std::string model = before;
        for (int n = 0; n < 6; ++n) {
            const std::string bytes(length, char('a' + n));
            file->write(1000, bytes.size(), bytes.data());
            model.replace(1000, bytes.size(), bytes);
            tried.insert(model);
            disk.set_context(std::uint64_t(n) + 1);
            disk.fail_sync(2, path);  // the one after the stamp's
            EXPECT_THROW(file->commit(), h5::Error) << "save " << n;
            disk.fail_sync(0);
            if (n == 0) {
                const std::size_t at = std::size_t(QFileInfo(QString::fromStdString(scratch.journal)).size()) - note;
                ASSERT_EQ(at, 176 + length);
                ASSERT_GT(at % CrashDisk::sector + note, CrashDisk::sector) << "the note ends in the next sector";
            }
        }
        EXPECT_EQ(file->stamps_kept(), 1u);
        file->commit();
        last = model;
        tried.clear();
        disk.set_context(100);
        disk.crash_now();
        checked += disk.checked();
        file->close();
        EXPECT_EQ(difference(file_as_read(path), model), "");
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Many failed saves, of writes in place, past the end and cuts, then a save, a power cut or a
// revert, on a disk that loses what was not synced and lets go of the pages a failed sync wrote:
// every crash state opens as the last save (or the save tried last), and the file reads as
// written, then as the save or the revert left it.
TEST_F(JournalTest, ManyFailedSavesThenASaveAPowerCutOrARevertLeaveTheFileAsWritten)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    const std::string before = patterned(20000);
    enum class Ending { SAVE, POWER_CUT, REVERT };
    const struct {
        const char* name;
        Ending ending;
    } endings[] = {
        {"then a save", Ending::SAVE}, {"then a power cut", Ending::POWER_CUT}, {"then a revert", Ending::REVERT}};
    std::size_t checked = 0;
    Faults faults;
    for (const FailingSave& failing : failing_saves)
    for (const auto& ending : endings) {
        const std::string name = std::string("16 failed saves, ") + failing.name + ", " + ending.name;
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(scratch.journal));
        put_stamped(path, before);
        SavedOrTried versions{before, before};
        std::string& model = versions.model;
        CrashDisk disk(path, versions.check(scratch.crashed, name, faults));
        disk.evict_failed_pages(true);  // a failed sync lets go of what it wrote: it reads as on disk
        auto file = JournaledFile::open(path);
        versions.tried = true;
        for (int n = 0; n < 16; ++n) {
            const std::string changed = numbered(n);
            const std::size_t at = std::size_t(n) * 997 % (model.size() - changed.size());
            file->write(at, changed.size(), changed.data());
            model.replace(at, changed.size(), changed);
            if (n % 5 == 0) {
                const std::string more = patterned(300 + std::size_t(n));
                file->write(model.size(), more.size(), more.data());
                model += more;
            }
            if (n % 13 == 12) {
                model.resize(model.size() - 150);
                file->truncate(model.size());
            }
            if (failing.io == JournaledFile::Io::WRITE)
                disk.fail_write(failing.nth, path);
            else
                disk.fail_sync(failing.nth, path);
            EXPECT_THROW(file->commit(), h5::Error) << "save " << n;
            disk.fail_write(0);
            disk.fail_sync(0);
            if (const std::string differs = difference(logical(*file), model); !differs.empty()) {
                faults.add(name + ", after save " + std::to_string(n) + ": it reads " + differs);
                break;
            }
        }
        switch (ending.ending) {
            case Ending::SAVE:
                EXPECT_NO_THROW(file->commit());
                versions.done();
                disk.set_context(1);
                disk.crash_now();
                EXPECT_EQ(difference(as_read(disk.lasting_file()), model), "") << "on disk";
                break;
            case Ending::POWER_CUT:
                disk.crash_now();
                break;
            case Ending::REVERT:
                versions.tried = false;
                file->discard();
                EXPECT_EQ(difference(logical(*file), before), "");
                disk.crash_now();
                EXPECT_EQ(difference(as_read(disk.lasting_file()), before), "") << "on disk";
                break;
        }
        checked += disk.checked();
        if (ending.ending == Ending::POWER_CUT)
            file->discard();
        file->close();
        EXPECT_EQ(difference(file_as_read(path), versions.last), "");
    }
    std::printf("[          ] %zu crash states checked, %zu bad\n", checked, faults.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
}

// Fault: after a save that failed at its first sync, the zeros an open writes past the file's end
// in its last page (an earlier opening's failed sync may have left other bytes there) were held as
// written and written again by each later save, past that save's own end; the save done after
// four failed ones set the size from the size it found, not from how far it wrote, and left 26
// zero bytes after its stamp, so that the next open found no stamp at the end. Chains of failing
// saves, each failing at one of the points of a save and each after an edit (a write over the
// stamp's region, a cut, a write in place, another cut), on a file whose stamp stands alone at its
// end or with the place after it across a sector, then ended by a save done, a revert, a revert
// after a revert, a close or a kill: the file ends exactly where that save ends, opens as it with
// no journal to apply, and every crash state opens as the last save or the one tried.
// By default chains of four end in a save done only; TERVALIS_JOURNAL_CHAINS sets the longest
// chain that meets every ending, and with "every" before it (as in "every 4") checks the crash
// state of every call too (by hand: many minutes), else those of the ending.
TEST_F(JournalTest, AChainOfFailedSavesThenASaveDoneEndsTheFileWhereThatSaveEndsLengthFault)
{
    const CrashScratch scratch;
    ASSERT_TRUE(scratch.dir.isValid());
    const std::string& path = scratch.path;
    int longest = 4;
    std::size_t every_ending_up_to = 3;  // chains longer end in a save done only
    bool every = false;
    if (QByteArray set = qgetenv("TERVALIS_JOURNAL_CHAINS"); !set.isEmpty()) {
        every = set.startsWith("every");
        if (every)
            set = set.mid(5).trimmed();
        longest = std::max(1, set.toInt());
        every_ending_up_to = std::size_t(longest);
    }
    enum class Point { NOTHING_WRITTEN, PART_WRITTEN, FIRST_SYNC, SECOND_SYNC, HEADER_WRITE, HEADER_SYNC };
    const std::vector<std::pair<Point, const char*>> points = {
        {Point::NOTHING_WRITTEN, "its first write fails writing nothing"},
        {Point::PART_WRITTEN, "its first write fails after 5 bytes"},
        {Point::FIRST_SYNC, "its first sync fails"},
        {Point::SECOND_SYNC, "its second sync fails"},
        {Point::HEADER_WRITE, "its next header's write fails"},
        {Point::HEADER_SYNC, "its next header's sync fails"},
    };
    enum class Ending { SAVE, REVERT, REVERT_TWICE, CLOSE, KILL };
    const std::vector<std::pair<Ending, const char*>> endings = {
        {Ending::SAVE, "a save done"},   {Ending::REVERT, "a revert"}, {Ending::REVERT_TWICE, "a revert after a revert"},
        {Ending::CLOSE, "a close"},      {Ending::KILL, "a kill and an open"},
    };
    // The edit before a save: `length` bytes written from `back` before the end, a cut of `length`
    // bytes, 8 written in place, or none.
    struct Edit {
        enum Kind { OVER, CUT, IN_PLACE, NONE } kind;
        std::size_t back = 0;
        std::size_t length = 0;
    };
    // To the model and, where given, the file.
    const auto edit = [](JournaledFile* file, std::string& model, const Edit& change, int n) {
        switch (change.kind) {
            case Edit::OVER: {
                const std::string over = patterned(change.length);
                const std::size_t at = model.size() - change.back;
                if (file)
                    file->write(at, over.size(), over.data());
                model.resize(std::max(model.size(), at + over.size()), '\0');
                model.replace(at, over.size(), over);
                break;
            }
            case Edit::CUT:
                model.resize(model.size() - change.length);
                if (file)
                    file->truncate(model.size());
                break;
            case Edit::IN_PLACE: {
                const std::string changed = numbered(n);
                if (file)
                    file->write(100, changed.size(), changed.data());
                model.replace(100, changed.size(), changed);
                break;
            }
            case Edit::NONE:
                break;
        }
    };
    struct Run {
        std::string name;
        std::string before;
        bool alone;  // the stamp alone at the end, else with the place after it
        std::vector<std::pair<Edit, std::size_t>> saves;  // each edit, and the point its save fails at
        bool evicting = false;  // a failed sync lets go of the pages it was writing
    };
    std::vector<Run> runs;
    // Every chain of a stamp alone at the end, and of one with the place after it across a sector's
    // end, the edits a write over the stamp's region, a cut, a write in place, a cut, and again.
    const Edit cycle[] = {{Edit::OVER, 0, 36}, {Edit::CUT, 0, 26}, {Edit::IN_PLACE}, {Edit::CUT, 0, 26}};
    std::vector<std::size_t> chain;
    for (std::size_t length = 1; length <= std::size_t(longest); ++length)
    for (chain.assign(length, 0); !chain.empty();) {
        for (const bool evicting : {false, true})
        for (const bool alone : {true, false}) {
            // By hand, also where a failed sync lets go of its pages.
            if (evicting && qgetenv("TERVALIS_JOURNAL_CHAINS").isEmpty())
                continue;
            Run run{std::string(alone ? "the stamp alone at the end" : "the stamp across a sector") +
                        (evicting ? ", a failed sync's pages let go" : ""),
                    alone ? patterned(9294) : patterned(18 * CrashDisk::sector - 20), alone, {}, evicting};
            for (std::size_t n = 0; n < chain.size(); ++n)
                run.saves.emplace_back(cycle[n % 4], chain[n]);
            runs.push_back(run);
        }
        std::size_t i = 0;
        while (i < chain.size() && ++chain[i] == points.size())
            chain[i++] = 0;
        if (i == chain.size())
            chain.clear();
    }
    // Chains that random ones found, ending in a save done with bytes after its stamp.
    runs.push_back({"found, 9,055 bytes", patterned(9055), false,
                    {{{Edit::OVER, 11, 41}, 0}, {{Edit::NONE}, 1}, {{Edit::OVER, 15, 72}, 3},
                     {{Edit::CUT, 0, 8}, 2}, {{Edit::IN_PLACE}, 4}, {{Edit::NONE}, 3}}});
    runs.push_back({"found, 9,190 bytes", patterned(9190), true,
                    {{{Edit::OVER, 28, 77}, 4}, {{Edit::CUT, 0, 74}, 2}, {{Edit::OVER, 35, 77}, 1},
                     {{Edit::IN_PLACE}, 3}, {{Edit::OVER, 32, 14}, 4}}});
    runs.push_back({"found, 9,394 bytes", patterned(9394), false,
                    {{{Edit::OVER, 15, 72}, 5}, {{Edit::IN_PLACE}, 1}, {{Edit::CUT, 0, 30}, 2},
                     {{Edit::IN_PLACE}, 2}, {{Edit::IN_PLACE}, 3}, {{Edit::NONE}, 4}}});
    const auto arm = [&](CrashDisk& disk, Point point) {
        switch (point) {
            case Point::NOTHING_WRITTEN: disk.fail_write(1, path); break;
            case Point::PART_WRITTEN: disk.fail_write(1, path, EIO, 5); break;
            case Point::FIRST_SYNC: disk.fail_sync(1, path); break;
            case Point::SECOND_SYNC: disk.fail_sync(2, path); break;
            case Point::HEADER_WRITE: disk.fail_next_header(true); break;
            case Point::HEADER_SYNC: disk.fail_next_header(true, true); break;
        }
    };
    const auto disarm = [](CrashDisk& disk) {
        disk.fail_write(0);
        disk.fail_sync(0);
        disk.fail_next_header(false);
    };
    std::size_t ran = 0;
    std::size_t checked = 0;
    Faults faults;  // crash states that open as neither save
    Faults wrong;   // endings that leave the file otherwise than they say
    for (const Run& run : runs) {
        for (const auto& [ending, ending_name] : endings) {
            if (ending != Ending::SAVE && run.saves.size() > every_ending_up_to && run.name.rfind("found", 0) != 0)
                continue;
            std::string name = run.name;
            for (const auto& [change, point] : run.saves)
                name += std::string(", a save: ") + points[point].second;
            name += std::string(", then ") + ending_name;
            SCOPED_TRACE(name);
            ++ran;
            QFile::remove(QString::fromStdString(scratch.journal));
            if (run.alone)
                put(path, run.before + h5::journal::stamp(run.before.size(), "the last save"));
            else
                put_stamped(path, run.before);
            SavedOrTried versions{run.before, run.before};
            std::string& model = versions.model;
            // What a crash may leave: the last save done, or one tried since (a failed save may stand
            // until its journal is on disk again).
            std::vector<std::string> known{model};
            const auto check = [&](const CrashDisk::State& state) {
                ++checked;
                const Reopened reopened = reopen(scratch.crashed, state);
                if (std::find(known.begin(), known.end(), reopened.found) == known.end())
                    faults.add(name + ": " + difference(reopened.found, known.front()));
            };
            const auto done = [&] {
                versions.done();
                known = {model};
            };
            bool ended = false;
            const auto saves = [&](JournaledFile& file, CrashDisk& disk) {
                disk.evict_failed_pages(run.evicting);
                for (std::size_t n = 0; n < run.saves.size(); ++n) {
                    edit(&file, model, run.saves[n].first, int(n));
                    known.push_back(model);
                    disk.set_context(n + 1);
                    arm(disk, points[run.saves[n].second].first);
                    try {
                        file.commit();
                        done();  // where the save has no such point
                    } catch (const h5::Error&) {
                    }
                    disarm(disk);
                    if (const std::string differs = difference(logical(file), model); !differs.empty()) {
                        wrong.add(name + ", after save " + std::to_string(n) + ": it reads " + differs);
                        return false;
                    }
                }
                return true;
            };
            if (ending == Ending::KILL) {
                killed_after(path, saves);
                // Any save of the chain may be the last one done where it has no such point.
                for (std::size_t n = 0; n < run.saves.size(); ++n) {
                    edit(nullptr, model, run.saves[n].first, int(n));
                    known.push_back(model);
                }
                CrashDisk disk(path, check);
                auto file = JournaledFile::open(path);
                const std::string found = logical(*file);
                if (std::find(known.begin(), known.end(), found) == known.end())
                    wrong.add(name + ": it opens as " + difference(found, known.front()));
                file->close();
                disk.crash_now();
                versions.last = found;
            } else {
                CrashDisk disk(path, [&](const CrashDisk::State& state) {
                    if (every || ended)
                        check(state);
                });
                auto file = JournaledFile::open(path);
                if (!saves(*file, disk))
                    continue;
                ended = true;
                disk.set_context(100);
                switch (ending) {
                    case Ending::SAVE: {
                        const std::string changed = numbered(99);
                        file->write(300, changed.size(), changed.data());
                        model.replace(300, changed.size(), changed);
                        known.push_back(model);
                        file->commit();
                        done();
                        if (const std::string differs = difference(contents(path), disk.lasting_file()); !differs.empty())
                            wrong.add(name + ": the disk is not the save: " + differs);
                        break;
                    }
                    case Ending::REVERT_TWICE:
                        file->discard();
                        file->resume();
                        model = versions.last;
                        known = {model};
                        edit(file.get(), model, {Edit::IN_PLACE}, 99);
                        [[fallthrough]];
                    case Ending::REVERT:
                        file->discard();
                        model = versions.last;
                        known = {model};
                        if (const std::string differs = difference(logical(*file), versions.last); !differs.empty())
                            wrong.add(name + ": it reads " + differs);
                        break;
                    case Ending::CLOSE:
                    case Ending::KILL:
                        break;
                }
                disk.set_context(101);
                disk.crash_now();
                if (ending == Ending::CLOSE)
                    known.push_back(model);
                file->close();
                if (ending == Ending::CLOSE)
                    done();
                disk.set_context(102);
                disk.crash_now();
            }
            // Closed, the file is that version exactly: it ends with its own stamp, where its save ended.
            const std::string bytes = contents(path);
            const std::size_t read_to = h5::journal::unstamped_size(bytes);
            if (as_read(bytes) != versions.last || read_to == bytes.size())
                wrong.add(name + ": the file is " + std::to_string(bytes.size()) + " bytes, reading " +
                          std::to_string(read_to) + ": " + difference(as_read(bytes), versions.last));
            auto again = JournaledFile::open(path);
            if (again->recovery().kind != h5::Recovery::Kind::NONE || logical(*again) != versions.last)
                wrong.add(name + ": the next open does not find it as it was left");
            again->close();
        }
    }
    std::printf("[          ] %zu runs, %zu crash states checked, %zu bad, %zu wrong\n", ran, checked, faults.bad,
                wrong.bad);
    EXPECT_EQ(faults.bad, 0u) << faults.text();
    EXPECT_EQ(wrong.bad, 0u) << wrong.text();
}

// A journal whose header failed after a commit (the commit itself on disk) used to stay without
// one, so that the next commit wrote in place under a journal that the next open threw away. And
// such a commit was said to fail though it stood, so that going back to the last save kept it: a
// commit fails only while its records are there to undo it. Fault: a commit whose emptied journal
// could not be synced was reported done, though the disk could still hold its records.
TEST_F(JournalTest, ACommitFailsOnlyWhileItsRecordsUndoItAndTheNextHeaderPrecedesTheNextWriteInPlace)
{
    put_stamped(path, contents(path));
    const std::string before = file_as_read(path);
    std::string committed = before;
    committed.replace(0, 3, "one");
    const struct {
        const char* name;
        std::vector<JournaledFile::Io> failing;  // of the journal, once the file is synced
        bool stands;
    } cases[] = {
        {"the journal cannot be emptied", {JournaledFile::Io::RESIZE, JournaledFile::Io::WRITE, JournaledFile::Io::SYNC},
         false},
        {"the next header cannot be written", {JournaledFile::Io::WRITE, JournaledFile::Io::SYNC}, false},
        {"the next header cannot be synced", {JournaledFile::Io::SYNC}, false},
        // Past the header on disk lie records of the last interval only, which no open applies.
        {"what follows the next header cannot be cut", {JournaledFile::Io::RESIZE}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put_stamped(path, before);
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
            if (file_as_read(path) != committed)
                _exit(5);
            // The next commit writes in place and fails before the file is synced.
            file->write(0, 3, "two");
            fail({JournaledFile::Io::SYNC}, EIO);
            try {
                file->commit();
                _exit(6);
            } catch (const h5::Error&) {
            }
            if (file_as_read(path).substr(0, 3) != "two")
                _exit(7);
            return file;
        });
        JournaledFile::open(path)->close();
        EXPECT_EQ(difference(file_as_read(path), c.stands ? committed : before), "");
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
    EXPECT_EQ(difference(file_as_read(path), before), "");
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
    EXPECT_EQ(difference(file_as_read(path), before), "");

    JournaledFile::set_fault({});
    file->commit();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
    file->close();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
}

// Fault: a file saved before stamps, whose commit failed on a full disk, took the place its
// stamp would have gone for a stamp kept on disk: a later write there was never written, though
// its commit said it was.
TEST_F(JournalTest, AFailedCommitOfAnUnstampedFileKeepsEveryLaterWriteWhereItsStampWouldHaveGone)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    fail({JournaledFile::Io::WRITE, JournaledFile::Io::RESIZE}, ENOSPC);
    file->write(8192, 808, std::string(808, 'a').data());
    EXPECT_THROW(file->commit(), h5::Error);
    file->write(9000, 36, std::string(36, 'X').data());
    JournaledFile::set_fault({});
    file->commit();
    const std::string wanted = before + std::string(808, 'a') + std::string(36, 'X');
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
    file->close();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
}

// Fault: a file saved before stamps whose stamp found no room wrote past its end at once; when the
// commit then failed at its journal and was tried again, the stamp went over what was written there.
TEST_F(JournalTest, AStampTriedAgainNeverGoesOverWhatTheIntervalWrotePastTheEnd)
{
    const std::string before = contents(path);
    const std::string journal = path + "-journal";
    int file_writes = 0;
    bool committing = false;
    int journal_writes = 0;
    JournaledFile::set_fault([&](const std::string& at, JournaledFile::Io io) {
        if (io != JournaledFile::Io::WRITE)
            return 0;
        if (at == path && ++file_writes == 1)
            return ENOSPC;  // the stamp
        if (at == journal && committing && ++journal_writes == 1)
            return EIO;
        return 0;
    });
    auto file = JournaledFile::open(path);
    file->write(8192, 100, std::string(100, 'b').data());
    committing = true;
    EXPECT_THROW(file->commit(), h5::Error);
    file->commit();
    const std::string wanted = before + std::string(100, 'b');
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
    file->close();
    EXPECT_EQ(difference(file_as_read(path), wanted), "");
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
    EXPECT_EQ(difference(file_as_read(path), before), "");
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
    EXPECT_EQ(difference(file_as_read(copy), wanted), "");
    EXPECT_EQ(difference(file_as_read(path), before), "");
    JournaledFile::set_fault({});
}

// Fault: a commit of a frozen file returned without a word, and the save was reported done. Every
// commit of it fails, with the reason and the system's error number it was frozen with.
TEST_F(JournalTest, AFrozenFileHoldsEveryWriteFailsEveryCommitAndClosingKeepsItAndItsJournal)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->write(0, 2, "cc");
    file->freeze("the medium failed", EIO);
    file->write(8000, 400, std::string(400, 'x').data());
    file->truncate(8300);
    std::string wanted = before;
    wanted.replace(0, 2, "cc");
    wanted.replace(8000, 192, std::string(192, 'x'));
    wanted += std::string(108, 'x');
    EXPECT_EQ(difference(logical(*file), wanted), "");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            file->commit();
            ADD_FAILURE() << "a commit of a frozen file was reported done";
        } catch (const h5::SystemError& e) {
            EXPECT_EQ(e.code(), EIO);
            EXPECT_NE(std::string(e.what()).find("the medium failed"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(difference(contents(path), before), "");
    file->close();
    EXPECT_EQ(difference(file_as_read(path), before), "");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(JournaledFile::journal_path(path))));
    EXPECT_EQ(file->frozen(), "the medium failed");
}

// Fault: a file only opened, whose medium failed to read as it was closed (a stick pulled), was
// never let go: the close failed before it closed the file, which stayed locked and shared with
// the next open of its path, reading from the medium that was gone.
TEST_F(JournalTest, AFileOnlyOpenedIsLetGoWhenItsMediumFailsToReadAsItCloses)
{
    const std::string before = contents(path);
    auto file = JournaledFile::open(path);
    file->write(0, 4, before.data());  // as the library writes its superblock again
    JournaledFile::set_read_fault([&](const std::string& at, JournaledFile::Io) { return at == path ? EIO : 0; });
    try {
        file->close();
    } catch (const h5::Error&) {
        // Said so; the file is let go all the same.
    }
    JournaledFile::set_read_fault({});
    EXPECT_EQ(JournaledFile::find(path), nullptr);
    auto again = JournaledFile::open(path);
    EXPECT_NE(again, file);
    EXPECT_EQ(difference(logical(*again), before), "");
    again->close();
    EXPECT_EQ(difference(contents(path), before), "");
}

// A journal left by an earlier build is read by this one: a record's checksum is the CRC-32 of
// the reflected polynomial 0xEDB88320 over the salt and the record, at every length and alignment.
TEST(JournalRecord, ChecksumIsTheStandardCrc32OverSaltAndRecord)
{
    const auto reference = [](const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= static_cast<unsigned char>(byte);
            for (int k = 0; k < 8; ++k)
                crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return ~crc;
    };
    ASSERT_EQ(reference("123456789"), 0xCBF43926u);
    const auto le64 = [](std::uint64_t value) {
        std::string out;
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return out;
    };
    std::mt19937 random(77);
    std::string pool(5000, '\0');
    for (char& byte : pool)
        byte = static_cast<char>(random());
    for (const std::size_t length : {0, 1, 3, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1208, 4099}) {
        for (const std::size_t start : {0, 1, 5}) {
            const std::string old_bytes = pool.substr(start, length);
            const std::uint64_t salt = random();
            const std::string made = h5::journal::record(salt, 4096 + start, old_bytes);
            const std::string body = le64(4096 + start) + le64(length) + old_bytes;
            ASSERT_EQ(made.size(), body.size() + 4);
            EXPECT_EQ(made.substr(0, body.size()), body);
            const std::uint32_t sum = reference(le64(salt) + body);
            std::string expected;
            for (int i = 0; i < 4; ++i)
                expected.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
            EXPECT_EQ(made.substr(body.size()), expected) << "length " << length << " from " << start;
        }
    }
}

}  // namespace
}  // namespace tervalis::testing
