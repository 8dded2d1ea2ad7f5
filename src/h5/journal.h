#pragma once

// A file opened for writing through a rollback journal, so that it always holds the state of
// its last commit or one that the journal beside it ("NAME-journal") repairs.
//
// Bytes past the size the file had at the last commit are written at once (a rollback cuts
// them off); writes over older bytes, and a truncation below that size, are held in memory
// until commit(). A commit appends the old contents of everything it is about to overwrite to
// the journal, syncs it, writes in place, syncs the file and starts the next interval with an
// empty journal. Opening a file that has a journal first writes the journal's complete records
// back and cuts the file to the recorded size; a torn last record was never acted upon.
//
// Once the system refused a write to the file or its journal, or a commit failed, no commit
// is made any more (the library goes on flushing after a failed write, and cannot flush whole
// again): the file keeps its last commit, and the next open rolls it back to it.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tervalis::h5 {

class JournaledFile {
public:
    // Opens `path` read-write, takes its lock (another holder makes it fail), rolls a journal
    // beside it back and starts an interval. A file this process already holds open is shared.
    static std::shared_ptr<JournaledFile> open(const std::string& path);
    // The file this process holds open at `path` through a journal, if any.
    static std::shared_ptr<JournaledFile> find(const std::string& path);
    // Rolls a journal beside `path` back under the file's lock; true when anything was undone.
    // Does nothing to a file this process holds open.
    static bool recover(const std::string& path);
    static std::string journal_path(const std::string& path) { return path + "-journal"; }

    ~JournaledFile();
    JournaledFile(const JournaledFile&) = delete;
    JournaledFile& operator=(const JournaledFile&) = delete;

    int handle() const { return fd_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    std::uint64_t size() const { return size_; }

    // Past the end the file reads as zeros.
    void read(std::uint64_t offset, std::size_t count, void* buffer) const;
    void write(std::uint64_t offset, std::size_t count, const void* buffer);
    void truncate(std::uint64_t size);
    void commit();
    // While deferred, commit() holds everything back (the library flushes while it opens a file).
    void defer_commits(bool defer) { deferred_ = defer; }
    // Undoes everything since the last commit; later writes are dropped until close().
    void discard();
    // Commits (unless discarded), removes the journal and releases the file. Closing twice
    // does nothing.
    void close();

    // What one commit held at most, over the life of the process.
    struct Figures {
        std::uint64_t largest_commit = 0;  // bytes held by one commit
        std::uint64_t largest_range = 0;   // the largest single held range
    };
    static Figures figures();

private:
    explicit JournaledFile(std::string path);
    void begin_interval();
    void roll_back();
    void zero_cut(std::uint64_t offset, std::size_t count, unsigned char* buffer) const;

    std::string path_;
    std::string journal_;
    int fd_ = -1;
    int journal_fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool discarded_ = false;
    bool deferred_ = false;
    std::uint64_t salt_ = 0;
    std::uint64_t base_ = 0;      // size at the last commit
    std::uint64_t size_ = 0;      // size as written since
    std::uint64_t cut_ = 0;       // lowest held truncation; base_ when none
    std::uint64_t physical_ = 0;  // size on disk: the larger of size_ and base_
    std::uint64_t journal_size_ = 0;
    // Held writes below base_, by offset, never overlapping.
    std::map<std::uint64_t, std::vector<unsigned char>> held_;
    // Why no commit is made any more, and the system's error number; empty while commits may be
    // made.
    std::string broken_;
    int broken_error_ = 0;

    // Runs act; a failure makes it the reason no commit is made any more.
    template <class Act>
    void breaking_on_failure(Act&& act);
    void write_commit();
};

// The journal's on-disk form, for tests that build journals by hand.
namespace journal {
std::string header(std::uint64_t salt, std::uint64_t size);
// The header naming the file the journal belongs to.
std::string header(std::uint64_t salt, std::uint64_t size, std::uint64_t device, std::uint64_t inode);
std::string record(std::uint64_t salt, std::uint64_t offset, std::string_view old_bytes);
}  // namespace journal

}  // namespace tervalis::h5
