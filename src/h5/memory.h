#pragma once

// What memory the process may take, as the system limits it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tervalis::h5 {

struct MemoryLimits {
    std::optional<std::uint64_t> machine;        // the memory the machine has
    std::optional<std::uint64_t> group;          // the limit of the process's control group (cgroup)
    std::optional<std::uint64_t> address_space;  // the process's limit of address space (RLIMIT_AS)
};

// The limits of this process, as the system sets them now.
MemoryLimits memory_limits();

// The least limit on the memory of the control group `self` names (the text of /proc/self/cgroup),
// found in the file systems `mounts` lists (the text of /proc/self/mountinfo): of its group and of
// each group above it up to the root of the mount, "memory.max" of version 2 or
// "memory.limit_in_bytes" of version 1. None where no group limits it ("max") or none is mounted.
std::optional<std::uint64_t> group_memory_limit(std::string_view self, std::string_view mounts);

// The least of the limits; none where there is none.
std::optional<std::uint64_t> least(const MemoryLimits& limits);

}  // namespace tervalis::h5
