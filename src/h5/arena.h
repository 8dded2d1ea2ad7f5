#pragma once

// Internal: the memory in which the journal keeps copies of what it wrote at once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tervalis::h5::detail {

// Blocks of memory handed out in order and given back all together, once a sync makes the copies
// in them needless. Blocks given back wait for the next copies, of this file or another, so that a
// save copies into memory in use already rather than into fresh pages; the system may take their
// pages back meanwhile. At most `kept` bytes of them wait so (clear()).
class CopyArena {
public:
    // The size of every block.
    static constexpr std::size_t block_size = std::size_t(1) << 20;

    CopyArena() = default;
    ~CopyArena();
    CopyArena(const CopyArena&) = delete;
    CopyArena& operator=(const CopyArena&) = delete;

    // Up to `count` bytes (block_size at most), the rest of the last block or a new one: where
    // they start, and how many there are in `got`. Valid until clear().
    unsigned char* take(std::size_t count, std::size_t& got);
    // Gives every block back.
    void clear(std::uint64_t kept);
    // Bytes handed out since the last clear().
    std::uint64_t taken() const { return taken_; }

private:
    std::vector<unsigned char*> blocks_;
    std::size_t used_ = block_size;  // of the last block
    std::uint64_t taken_ = 0;
};

// Memory taken from the system and left untouched, to give back when memory runs out: its address
// space and data count against the process's limits from the start.
class KeptAside {
public:
    KeptAside() = default;
    ~KeptAside() { give_back(); }
    KeptAside(const KeptAside&) = delete;
    KeptAside& operator=(const KeptAside&) = delete;

    // Takes `bytes`, unless it holds some already; false where the system refuses them.
    bool take(std::size_t bytes);
    // Gives them back; false where it held none.
    bool give_back();
    bool held() const { return block_ != nullptr; }

private:
    void* block_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace tervalis::h5::detail
