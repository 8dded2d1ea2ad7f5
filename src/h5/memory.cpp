#include "h5/memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>

namespace tervalis::h5 {

namespace {

std::string read_text(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos)
            return parts;
        at = next + 1;
    }
}

// A number of bytes as a group's file holds it; none for "max" or anything else.
std::optional<std::uint64_t> number_in(const std::string& path)
{
    const std::string text = read_text(path);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// The value of `key` in a text of lines "KEY VALUE" or "KEY: VALUE [kB]" (the unit a kilobyte
// where it says so); none where it is not there.
std::optional<std::uint64_t> value_of(std::string_view text, std::string_view key)
{
    for (std::string_view line : split(text, '\n')) {
        if (!line.starts_with(key) || line.size() == key.size())
            continue;
        line.remove_prefix(key.size());
        if (line.front() == ':')
            line.remove_prefix(1);
        else if (line.front() != ' ' && line.front() != '\t')
            continue;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc() || end == line.data())
            return std::nullopt;
        const std::string_view unit(end, std::size_t(line.data() + line.size() - end));
        return unit.find("kB") != std::string_view::npos ? value * 1024 : value;
    }
    return std::nullopt;
}

// The names a group's memory.stat gives to its file pages: on the lists the system takes pages
// back from (inactive and active), mapped into a program, and not yet written or being written.
struct StatNames {
    std::string_view inactive;
    std::string_view active;
    std::string_view mapped;
    std::string_view dirty;
    std::string_view writeback;
};
constexpr StatNames version2_stat{"inactive_file", "active_file", "file_mapped", "file_dirty", "file_writeback"};
constexpr StatNames version1_stat{"total_inactive_file", "total_active_file", "total_mapped_file", "total_dirty",
                                  "total_writeback"};

// What a group's page cache gives back before the group fails, counted as the system counts the
// machine's available memory: its file pages on either list, less half of them at most for a
// reserve the reclaim keeps (a thirty-second of the limit here, where the machine keeps its low
// watermark). Pages mapped into a program (its code) are left out, which it takes again at once,
// and so are pages not yet written (a failing medium may never let them go).
std::uint64_t reclaimable_in(std::string_view stat, const StatNames& names, std::uint64_t limit)
{
    const auto value = [&](std::string_view key) { return value_of(stat, key).value_or(0); };
    std::uint64_t cache = value(names.inactive) + value(names.active);
    cache -= std::min(cache, value(names.mapped) + value(names.dirty) + value(names.writeback));
    return cache - std::min(cache / 2, limit / 32);
}

// What is left under a group's limit: the limit less what is in use, but for the page cache it
// gives back; none where the group has no limit.
std::optional<std::uint64_t> left_in(const std::string& folder, const char* limit_file, const char* usage_file,
                                     const StatNames& names)
{
    const std::optional<std::uint64_t> limit = number_in(folder + limit_file);
    if (!limit)
        return std::nullopt;
    std::uint64_t used = number_in(folder + usage_file).value_or(0);
    used -= std::min(used, reclaimable_in(read_text(folder + "/memory.stat"), names, *limit));
    return *limit > used ? *limit - used : 0;
}

// Where a group of the path `group` (as /proc/self/cgroup names it) is, in a mount of its hierarchy
// that shows `root` of it at `mount`; empty when the mount does not show it.
std::string folder_of(std::string_view group, std::string_view root, std::string_view mount)
{
    if (root != "/") {
        if (group.substr(0, root.size()) != root || (group.size() > root.size() && group[root.size()] != '/'))
            return {};
        group.remove_prefix(root.size());
    }
    std::string folder(mount.ends_with('/') ? mount.substr(0, mount.size() - 1) : mount);
    if (!group.empty() && group != "/")
        folder += group;
    return folder;
}

}  // namespace

std::optional<std::uint64_t> group_memory_left(std::string_view self, std::string_view mounts)
{
    // Of version 2 ("0::PATH") or of the version 1 hierarchy with the memory controller.
    std::optional<std::string_view> unified;
    std::optional<std::string_view> memory;
    for (const std::string_view line : split(self, '\n')) {
        const std::vector<std::string_view> fields = split(line, ':');
        if (fields.size() < 3)
            continue;
        const std::string_view path = line.substr(fields[0].size() + fields[1].size() + 2);
        if (fields[0] == "0" && fields[1].empty())
            unified = path;
        for (const std::string_view controller : split(fields[1], ','))
            if (controller == "memory")
                memory = path;
    }
    std::optional<std::uint64_t> least;
    for (const std::string_view line : split(mounts, '\n')) {
        // ID PARENT MAJOR:MINOR ROOT MOUNT OPTIONS [TAGS...] - TYPE SOURCE SUPER_OPTIONS
        const std::vector<std::string_view> fields = split(line, ' ');
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || fields.end() - dash < 4)
            continue;
        const std::string_view type = *(dash + 1);
        std::string folder;
        bool version2 = false;
        if (type == "cgroup2" && unified) {
            folder = folder_of(*unified, fields[3], fields[4]);
            version2 = true;
        } else if (type == "cgroup" && memory) {
            const std::vector<std::string_view> options = split(*(dash + 3), ',');
            if (std::find(options.begin(), options.end(), "memory") == options.end())
                continue;
            folder = folder_of(*memory, fields[3], fields[4]);
        } else {
            continue;
        }
        if (folder.empty())
            continue;
        // Each group up to the mount's root limits it.
        std::string top(fields[4]);
        if (top.ends_with('/'))
            top.pop_back();
        for (;;) {
            const std::optional<std::uint64_t> left =
                version2 ? left_in(folder, "/memory.max", "/memory.current", version2_stat)
                         : left_in(folder, "/memory.limit_in_bytes", "/memory.usage_in_bytes", version1_stat);
            if (left)
                least = std::min(least.value_or(*left), *left);
            if (folder.size() <= top.size())
                break;
            folder.resize(folder.rfind('/'));
        }
    }
    return least;
}

std::optional<std::uint64_t> resident_memory(const MemorySystem& system) noexcept
{
    // Read on the way of every held write, while memory may be short: without taking any, in one read.
    static constexpr std::string_view name = "/self/statm";
    char path[512];
    if (system.proc.size() + name.size() >= sizeof path)
        return std::nullopt;
    *std::copy(name.begin(), name.end(), std::copy(system.proc.begin(), system.proc.end(), path)) = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[256];
    ssize_t got = 0;
    do
        got = ::read(fd, text, sizeof text - 1);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return std::nullopt;
    const char* const end = text + got;
    // SIZE RESIDENT SHARED TEXT LIB DATA DIRTY
    const char* at = std::find(static_cast<const char*>(text), end, ' ');
    std::uint64_t pages = 0;
    if (at == end || std::from_chars(at + 1, end, pages).ec != std::errc())
        return std::nullopt;
    const long page = ::sysconf(_SC_PAGESIZE);
    return pages * std::uint64_t(page > 0 ? page : 4096);
}

MemoryLimits memory_limits(const MemorySystem& system)
{
    const auto limit_of = [&](int resource) -> std::optional<std::uint64_t> {
        if (system.limit)
            return system.limit(resource);
        struct rlimit set {};
        if (::getrlimit(resource, &set) != 0 || set.rlim_cur == RLIM_INFINITY)
            return std::nullopt;
        return std::uint64_t(set.rlim_cur);
    };
    // A limit less what its account holds: nothing left where that is unknown.
    const auto left = [](std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used) {
        return limit ? std::optional(*limit > used.value_or(*limit) ? *limit - *used : 0) : std::nullopt;
    };
    MemoryLimits limits;
    limits.machine = value_of(read_text(system.proc + "/meminfo"), "MemAvailable");
    limits.group = group_memory_left(read_text(system.proc + "/self/cgroup"), read_text(system.proc + "/self/mountinfo"));
    const std::string status = read_text(system.proc + "/self/status");
    limits.address_space = left(limit_of(RLIMIT_AS), value_of(status, "VmSize"));
    limits.data = left(limit_of(RLIMIT_DATA), value_of(status, "VmData"));
    return limits;
}

std::optional<std::uint64_t> least(const MemoryLimits& limits)
{
    std::optional<std::uint64_t> found;
    for (const std::optional<std::uint64_t>& limit : {limits.machine, limits.group, limits.address_space, limits.data})
        if (limit)
            found = std::min(found.value_or(*limit), *limit);
    return found;
}

}  // namespace tervalis::h5
