#pragma once

// A disk that loses what was not synced, as a power cut does, for the tests of the journal.

#include "h5/journal.h"
#include "h5/spans.h"

#include <sys/types.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace tervalis::testing {

// Installed as the journal's fault seam and observer for its life, it follows a file and its
// journal ("NAME-journal"): what each sync made lasting, the writes and size changes issued since,
// and which of the journal's files its folder entry names on disk (one removed, one made since).
// A crash keeps any subset of what was issued since the last sync of each file, in order, and
// either folder entry. A sync that fails drops what it was writing (also the zeros a cut put in the
// rest of its page): those bytes never reach the disk unless they are written again, though later
// syncs succeed.
//
// Before each call of the seam (and at crash_now()) every crash state not seen before is handed to
// the check: all of them while a few writes wait, a fixed-seed sample beyond that.
class CrashDisk {
public:
    struct State {
        std::string file;
        std::optional<std::string> journal;  // none where the disk has no journal
    };
    using Check = std::function<void(const State& state)>;

    // Takes the file and its journal, as they are now, as lasting.
    CrashDisk(const std::string& file, Check check);
    ~CrashDisk();
    CrashDisk(const CrashDisk&) = delete;
    CrashDisk& operator=(const CrashDisk&) = delete;

    // The `nth` sync from now on (of `only`, where given) fails with EIO; 0 for none.
    void fail_sync(int nth, const std::string& only = {});
    // The `nth` write from now on (of `only`, where given) fails with `error`, writing nothing; 0 for
    // none.
    void fail_write(int nth, const std::string& only = {}, int error = EIO);
    // From now on a sync that fails also lets go of the pages it was writing, as a system may at
    // once or under memory pressure: reading them returns what the disk holds.
    void evict_failed_pages(bool evict) { evict_ = evict; }
    // States already checked are checked again once the context changes (as the versions a crash
    // may leave do).
    void set_context(std::uint64_t context) { context_ = context; }
    // Checks the crash states of now.
    void crash_now();
    // The file as its syncs left it on disk.
    std::string lasting_file() const;
    // How many states were checked.
    std::size_t checked() const { return checked_; }
    // How many syncs it failed.
    int failed_syncs() const { return failed_syncs_; }
    // Up to how many writes waiting for a sync every subset is checked.
    static constexpr std::size_t every_subset_up_to = 10;

private:
    struct Op {
        bool resize = false;
        std::uint64_t at = 0;  // where written; the size set
        std::string bytes;
    };
    struct Node {
        std::string lasting;                             // on disk
        std::vector<Op> pending;                         // issued since its last sync
        std::map<std::uint64_t, std::uint64_t> dropped;  // by a failed sync, and not written since
    };
    struct Name {
        std::string path;
        std::shared_ptr<Node> current;  // what the path names now
        ino_t inode = 0;
        std::shared_ptr<Node> lasting;  // what the folder entry names on disk
        std::uint64_t size_at_open = 0;
    };

    int call(const std::string& path, h5::JournaledFile::Io io);
    void observe(const std::string& path, h5::JournaledFile::Io io, std::uint64_t at, std::string_view bytes);
    Name* name_of(const std::string& path);
    void refresh(Name& name);

    Name file_;
    Name journal_;
    Check check_;
    // Makes `path` read as `node`'s disk holds it in every page a span of `spans` touches.
    static void evict(const std::string& path, const Node& node, const h5::Spans& spans);

    int failing_ = 0;
    std::string failing_path_;
    int failing_write_ = 0;
    std::string failing_write_path_;
    int failing_write_error_ = 0;
    int failed_syncs_ = 0;
    bool evict_ = false;
    std::uint64_t context_ = 0;
    bool checking_ = false;
    std::size_t checked_ = 0;
    std::unordered_set<std::uint64_t> seen_;
    std::mt19937_64 random_{20240611};
};

}  // namespace tervalis::testing
