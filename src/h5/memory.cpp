#include "h5/memory.h"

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

// A group's limit as its file holds it: a number of bytes; none for "max" or anything else.
std::optional<std::uint64_t> limit_in(const std::string& path)
{
    const std::string text = read_text(path);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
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

std::optional<std::uint64_t> group_memory_limit(std::string_view self, std::string_view mounts)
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
        const char* file = nullptr;
        if (type == "cgroup2" && unified) {
            folder = folder_of(*unified, fields[3], fields[4]);
            file = "/memory.max";
        } else if (type == "cgroup" && memory) {
            const std::vector<std::string_view> options = split(*(dash + 3), ',');
            if (std::find(options.begin(), options.end(), "memory") == options.end())
                continue;
            folder = folder_of(*memory, fields[3], fields[4]);
            file = "/memory.limit_in_bytes";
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
            if (const std::optional<std::uint64_t> limit = limit_in(folder + file))
                least = std::min(least.value_or(*limit), *limit);
            if (folder.size() <= top.size())
                break;
            folder.resize(folder.rfind('/'));
        }
    }
    return least;
}

MemoryLimits memory_limits()
{
    MemoryLimits limits;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
        limits.machine = std::uint64_t(pages) * std::uint64_t(page);
    limits.group = group_memory_limit(read_text("/proc/self/cgroup"), read_text("/proc/self/mountinfo"));
    if (struct rlimit space {}; ::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        limits.address_space = std::uint64_t(space.rlim_cur);
    return limits;
}

std::optional<std::uint64_t> least(const MemoryLimits& limits)
{
    std::optional<std::uint64_t> found;
    for (const std::optional<std::uint64_t>& limit : {limits.machine, limits.group, limits.address_space})
        if (limit)
            found = std::min(found.value_or(*limit), *limit);
    return found;
}

}  // namespace tervalis::h5
