#pragma once

// What memory the process may still take, as the system limits it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tervalis::h5 {

// What is left of each limit on the memory of the process; none where nothing limits it.
struct MemoryLimits {
    std::optional<std::uint64_t> machine;        // the machine's memory available to new work
    std::optional<std::uint64_t> group;          // the least left under its control group's limits (cgroup)
    std::optional<std::uint64_t> address_space;  // RLIMIT_AS less the address space in use
    std::optional<std::uint64_t> data;           // RLIMIT_DATA less the data in use
};

// Where the limits are read: the system's files under `proc` (meminfo, self/status, self/cgroup
// and self/mountinfo, whose mounts name the control groups' folders), and the process's soft limit
// of a resource (RLIMIT_AS, RLIMIT_DATA), none for none; getrlimit() where `limit` is empty.
struct MemorySystem {
    std::string proc = "/proc";
    std::function<std::optional<std::uint64_t>(int resource)> limit;
};

// What is left of the limits of this process now.
MemoryLimits memory_limits(const MemorySystem& system = {});

// The memory the process takes now: its resident set (the second field of self/statm under
// `proc`, in pages); none where the system does not tell it.
std::optional<std::uint64_t> resident_memory(const MemorySystem& system = {}) noexcept;

// What is left under the limits of the control group `self` names (the text of /proc/self/cgroup),
// found in the file systems `mounts` lists (the text of /proc/self/mountinfo): the least, over its
// group and each group above it up to the root of the mount, of the limit less the memory in use
// that the system cannot take back (the page cache it gives back, as memory.stat tells, is not
// counted: see reclaimable_in()), in version 2
// ("memory.max", "memory.current") or in the version 1 hierarchy of the memory controller
// ("memory.limit_in_bytes", "memory.usage_in_bytes"). None where no group limits it ("max") or none
// is mounted.
std::optional<std::uint64_t> group_memory_left(std::string_view self, std::string_view mounts);

// The least of them; none where there is none.
std::optional<std::uint64_t> least(const MemoryLimits& limits);

}  // namespace tervalis::h5
