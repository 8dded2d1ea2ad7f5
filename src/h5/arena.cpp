/*
 * Hands out memory from 1 MiB mapped blocks and recycles them through a list shared by all arenas
 * in the process. take() fills the last block and opens another when it is full; clear() ends the
 * use of every block at once, keeping some for reuse and unmapping the rest. The shared list is
 * guarded by a mutex, an arena's own fields are not. KeptAside separately holds one mapping as a
 * reserve.
 */
#include "h5/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace tervalis::h5::detail {

namespace {

// The blocks given back, for the next copies.
std::mutex spare_mutex;
// Callers hold spare_mutex. The vector is never deleted, so an arena destroyed late at exit still
// finds it.
std::vector<unsigned char*>& spare()
{
    static auto* blocks = new std::vector<unsigned char*>;
    return *blocks;
}

unsigned char* new_block()
{
    {
        // Locked only for the list, not during mmap(). A reused block may still hold old bytes.
        const std::lock_guard<std::mutex> guard(spare_mutex);
        if (!spare().empty()) {
            unsigned char* block = spare().back();
            spare().pop_back();
            return block;
        }
    }
    void* block = ::mmap(nullptr, CopyArena::block_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<unsigned char*>(block);
}

}  // namespace

CopyArena::~CopyArena()
{
    clear(0);
}

unsigned char* CopyArena::take(std::size_t count, std::size_t& got)
{
    // A full last block and no block at all look the same here, as used_ starts at block_size.
    if (used_ == block_size) {
        // Reserved first: if push_back() threw after new_block(), the block would be lost.
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(new_block());
        used_ = 0;
    }
    // With 576 bytes left, a request for 1000 gets 576; the caller asks again for the other 424,
    // which start a new block.
    got = std::min(count, block_size - used_);
    unsigned char* at = blocks_.back() + used_;
    used_ += got;
    taken_ += got;
    return at;
}

void CopyArena::clear(std::uint64_t kept)
{
    const std::lock_guard<std::mutex> guard(spare_mutex);
    for (unsigned char* block : blocks_) {
        bool waits = false;
        // Counts the blocks waiting from all arenas. With `kept` at 2.5 MiB a third block is
        // unmapped; with 0, as in the destructor, each of this arena's blocks is.
        if ((spare().size() + 1) * std::uint64_t(block_size) <= kept) {
            try {
                spare().push_back(block);
                waits = true;
            } catch (const std::bad_alloc&) {
                // Given back to the system instead.
            }
        }
        if (!waits) {
            ::munmap(block, block_size);
            continue;
        }
#ifdef MADV_FREE
        // Its pages are the system's to take back until written again.
        ::madvise(block, block_size, MADV_FREE);
#endif
    }
    blocks_.clear();
    // Marks the arena as full again, so the next take() opens a block instead of reading back() of
    // an empty vector.
    used_ = block_size;
    taken_ = 0;
}

bool KeptAside::take(std::size_t bytes)
{
    // Memory already held counts as success, whatever size is asked for now.
    if (block_)
        return true;
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    block_ = block;
    size_ = bytes;
    return true;
}

bool KeptAside::give_back()
{
    if (!block_)
        return false;
    ::munmap(block_, size_);
    block_ = nullptr;
    size_ = 0;
    return true;
}

}  // namespace tervalis::h5::detail
