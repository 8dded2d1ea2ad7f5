// What is left of the limits on the process's memory, read from the system's files and limits.

#include "h5/memory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tervalis::testing {
namespace {

constexpr std::uint64_t kib = 1024;

// Puts `text` at `path` below `root`, making its folders.
void put_below(const std::string& root, const std::string& path, const std::string& text)
{
    const QString whole = QString::fromStdString(root + path);
    ASSERT_TRUE(QDir().mkpath(whole.section(QLatin1Char('/'), 0, -2)));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
}

// A line of mountinfo for a control group file system of `type` mounted at `folder`, showing `shown`
// of its hierarchy.
std::string mount_line(const std::string& folder, const std::string& shown, const char* type, const char* options)
{
    return "30 25 0:26 " + shown + " " + folder + " rw,nosuid - " + type + " cgroup " + options + "\n";
}

// Each limit is what is left of it: the machine's available memory, a control group's limit less its
// use (the page cache it gives back left out), the address-space and data limits less the address space
// and data in use, each read from the files and limits given: a /proc and a group tree of their own
// (with decoys where another mount table would lead) and limits of their own.
TEST(MemoryLimits, WhatIsLeftOfEachLimitIsReadFromTheSystemsFilesAndTheProcesssLimits)
{
    const struct {
        const char* name;
        std::string meminfo;
        std::optional<std::uint64_t> address_space;  // RLIMIT_AS
        std::optional<std::uint64_t> data;           // RLIMIT_DATA
        h5::MemoryLimits left;
    } cases[] = {
        {"every limit set", "MemTotal:       16000000 kB\nMemFree:         2000000 kB\nMemAvailable:    8000000 kB\n",
         1000000 * kib, 800000 * kib, {8000000 * kib, 3100000000, 290000 * kib, 500000 * kib}},
        {"no limit of the process's own", "MemTotal:       16000000 kB\nMemAvailable:    6000000 kB\n", std::nullopt,
         std::nullopt, {6000000 * kib, 3100000000, std::nullopt, std::nullopt}},
        {"limits below what is in use already", "MemAvailable:    6000000 kB\n", 700000 * kib, 200000 * kib,
         {6000000 * kib, 3100000000, 0, 0}},
        {"a system that does not tell its available memory", "MemTotal:       16000000 kB\n", 2000000 * kib,
         std::nullopt, {std::nullopt, 3100000000, 1290000 * kib, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        put_below(root, "/proc/meminfo", c.meminfo);
        put_below(root, "/proc/self/status",
                  "Name:\ttervalis\nVmPeak:\t  800000 kB\nVmSize:\t  710000 kB\nVmLck:\t       0 kB\n"
                  "VmHWM:\t  200000 kB\nVmData:\t  300000 kB\nVmStk:\t     132 kB\n");
        put_below(root, "/proc/self/cgroup", "4:memory:/\n0::/app.slice/tervalis\n");
        put_below(root, "/proc/self/mountinfo",
                  "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n" + mount_line(root + "/groups", "/", "cgroup2", "rw"));
        put_below(root, "/groups/app.slice/tervalis/memory.max", "max\n");
        put_below(root, "/groups/app.slice/tervalis/memory.current", "900000000\n");
        put_below(root, "/groups/app.slice/memory.max", "4000000000\n");
        put_below(root, "/groups/app.slice/memory.current", "1000000000\n");
        put_below(root, "/groups/app.slice/memory.stat", "anon 600000000\nfile 400000000\ninactive_file 200000000\n");
        // Where the other mount tables, or another process's, lead: a tighter group.
        const std::string decoy = mount_line(root + "/decoy", "/", "cgroup2", "rw");
        put_below(root, "/proc/mounts", "cgroup2 " + root + "/decoy cgroup2 rw 0 0\n");
        put_below(root, "/proc/self/mounts", "cgroup2 " + root + "/decoy cgroup2 rw 0 0\n");
        put_below(root, "/proc/1/mountinfo", decoy);
        put_below(root, "/decoy/app.slice/memory.max", "1000\n");
        put_below(root, "/decoy/app.slice/tervalis/memory.max", "1000\n");
        std::map<int, std::optional<std::uint64_t>> limits{{RLIMIT_AS, c.address_space}, {RLIMIT_DATA, c.data}};
        h5::MemorySystem system;
        system.proc = root + "/proc";
        system.limit = [&](int resource) { return limits.count(resource) ? limits[resource] : std::nullopt; };
        const h5::MemoryLimits left = h5::memory_limits(system);
        EXPECT_EQ(left.machine, c.left.machine);
        EXPECT_EQ(left.group, c.left.group);
        EXPECT_EQ(left.address_space, c.left.address_space);
        EXPECT_EQ(left.data, c.left.data);
    }
}

TEST(MemoryLimits, TheLeastIsTheLeastLeftOfAnyLimit)
{
    const struct {
        const char* name;
        h5::MemoryLimits left;
        std::optional<std::uint64_t> least;
    } cases[] = {
        {"the machine's", {100, std::nullopt, 200, 300}, 100},
        {"the group's", {100, 50, 200, 300}, 50},
        {"the address space's", {100, 50, 20, 300}, 20},
        {"the data's", {100, 50, 20, 10}, 10},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(h5::least(c.left), c.least);
    }
}

// What is left under a control group is read from its own folder and each above it, in either
// version of the file system, wherever it is mounted and whatever part of the hierarchy the mount
// shows: the least of each limit less the use, not counting the page cache the system takes back
// before it fails the group.
TEST(MemoryLimits, WhatIsLeftUnderAGroupIsTheLeastOnTheWayUpFromItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    put_below(root, "/v2/user.slice/user-1000.slice/session.scope/memory.max", "max\n");
    put_below(root, "/v2/user.slice/user-1000.slice/session.scope/memory.current", "1000000000\n");
    put_below(root, "/v2/user.slice/user-1000.slice/memory.max", "3000000000\n");
    put_below(root, "/v2/user.slice/user-1000.slice/memory.current", "2500000000\n");
    put_below(root, "/v2/user.slice/user-1000.slice/memory.stat", "anon 2000000000\ninactive_file 100000000\n");
    put_below(root, "/v2/user.slice/memory.max", "max\n");
    put_below(root, "/v2/full.slice/memory.max", "1000000\n");
    put_below(root, "/v2/full.slice/memory.current", "2000000\n");
    put_below(root, "/v1/docker/abc/memory.limit_in_bytes", "536870912\n");
    put_below(root, "/v1/docker/abc/memory.usage_in_bytes", "436870912\n");
    put_below(root, "/v1/docker/abc/memory.stat", "inactive_file 1\ntotal_inactive_file 36870912\n");
    put_below(root, "/v1/docker/memory.limit_in_bytes", "9223372036854771712\n");
    put_below(root, "/v1/docker/memory.usage_in_bytes", "1000000000\n");
    put_below(root, "/v1/memory.limit_in_bytes", "9223372036854771712\n");
    put_below(root, "/free/memory.max", "max\n");
    const auto mount = [&](const std::string& folder, const std::string& shown, const char* type,
                           const char* options) { return mount_line(root + folder, shown, type, options); };
    const struct {
        const char* name;
        std::string self;
        std::string mounts;
        std::optional<std::uint64_t> left;
    } cases[] = {
        {"version 2, the limit above the group", "0::/user.slice/user-1000.slice/session.scope\n",
         mount("/v2", "/", "cgroup2", "rw"), 550000000},
        {"version 2, more in use than the limit", "0::/full.slice\n", mount("/v2", "/", "cgroup2", "rw"), 0},
        {"version 2 without a limit", "0::/\n", mount("/free", "/", "cgroup2", "rw"), std::nullopt},
        {"version 1, the memory controller among others", "5:cpu:/\n4:memory,hugetlb:/docker/abc\n0::/\n",
         mount("/v1", "/", "cgroup", "rw,memory,hugetlb") + mount("/free", "/", "cgroup2", "rw"), 120093696},
        {"version 1, the mount showing the group only", "4:memory:/docker/abc\n",
         mount("/v1/docker/abc", "/docker/abc", "cgroup", "rw,memory"), 120093696},
        {"version 1, a mount of another controller", "4:memory:/docker/abc\n",
         mount("/v1", "/", "cgroup", "rw,cpu"), std::nullopt},
        {"no group file system", "0::/\n", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(h5::group_memory_left(c.self, c.mounts), c.left);
    }
}

// Fault: only the inactive page cache counted as free, so a group whose cache had become active (a
// file read twice) stopped an edit at a third of what the system would give it. The file pages on
// either list count as free, as the machine's available memory counts them, less half of them at
// most for a reserve of a thirty-second of the limit, and less the pages programs have mapped and
// the pages not yet written, which the system cannot give back.
TEST(MemoryLimits, TheActivePageCacheAGroupGivesBackCountsAsLeft)
{
    constexpr std::uint64_t mib = std::uint64_t(1) << 20;
    const auto bytes = [](std::uint64_t value) { return std::to_string(value * mib); };
    const struct {
        const char* name;
        const char* version;
        std::string stat;
        std::uint64_t left;  // MiB
    } cases[] = {
        // 900 MiB in use of 1 GiB: 600 of cache, 30 of it mapped or unwritten; 32 kept for the reserve.
        {"mostly active cache", "2",
         "anon 300\nfile 600\nactive_file " + bytes(550) + "\ninactive_file " + bytes(50) + "\nfile_mapped " +
             bytes(20) + "\nfile_dirty " + bytes(8) + "\nfile_writeback " + bytes(2) + "\n",
         124 + 600 - 30 - 32},
        {"cache all mapped into programs", "2",
         "active_file " + bytes(550) + "\ninactive_file " + bytes(50) + "\nfile_mapped " + bytes(600) + "\n", 124},
        {"cache not yet written", "2", "active_file " + bytes(550) + "\nfile_dirty " + bytes(500) + "\n",
         124 + 50 - 25},
        {"a cache under twice the reserve: half of it", "2", "active_file " + bytes(40) + "\n", 124 + 20},
        {"no cache", "2", "anon " + bytes(900) + "\n", 124},
        {"version 1, from the counts of the whole hierarchy", "1",
         "active_file 1\ntotal_active_file " + bytes(550) + "\ntotal_inactive_file " + bytes(50) +
             "\ntotal_mapped_file " + bytes(20) + "\ntotal_dirty " + bytes(8) + "\ntotal_writeback " + bytes(2) + "\n",
         124 + 600 - 30 - 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        const bool version2 = std::string(c.version) == "2";
        put_below(root, version2 ? "/g/edit/memory.max" : "/g/edit/memory.limit_in_bytes", bytes(1024) + "\n");
        put_below(root, version2 ? "/g/edit/memory.current" : "/g/edit/memory.usage_in_bytes", bytes(900) + "\n");
        put_below(root, "/g/edit/memory.stat", c.stat);
        const std::string self = version2 ? "0::/edit\n" : "4:memory:/edit\n";
        const std::string mounts = mount_line(root + "/g", "/", version2 ? "cgroup2" : "cgroup",
                                              version2 ? "rw" : "rw,memory");
        EXPECT_EQ(h5::group_memory_left(self, mounts), c.left * mib);
    }
}

// The memory the process takes is its resident set, in pages of the system's size; none where the
// system's file is missing or says something else.
TEST(MemoryLimits, TheMemoryTheProcessTakesIsItsResidentSet)
{
    const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
    const struct {
        const char* name;
        std::optional<std::string> statm;
        std::optional<std::uint64_t> resident;
    } cases[] = {
        {"as the system writes it", "177700 25000 4100 6 0 90000 0\n", 25000 * page},
        {"no file", std::nullopt, std::nullopt},
        {"an empty file", "", std::nullopt},
        {"one field only", "177700\n", std::nullopt},
        {"not a number", "177700 many 4100\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        if (c.statm)
            put_below(root, "/proc/self/statm", *c.statm);
        h5::MemorySystem system;
        system.proc = root + "/proc";
        EXPECT_EQ(h5::resident_memory(system), c.resident);
    }
    const std::optional<std::uint64_t> own = h5::resident_memory();
    ASSERT_TRUE(own);
    EXPECT_GT(*own, 0u);
}

}  // namespace
}  // namespace tervalis::testing
