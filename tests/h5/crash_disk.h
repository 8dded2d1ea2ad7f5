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
//
// What it takes a disk to do:
// - A power cut keeps any subset of what was issued since the last sync of each file, in order, and
//   either folder entry; a write it keeps may be cut at any 512-byte sector inside it, the part
//   before the cut or the part after it on disk, the other not.
// - A sync that fails may have written any subset of the pages of the writes it was given, or none:
//   each stays on disk or not from then on, though later syncs succeed (the system marks those
//   pages clean), until written over. The sizes it was given stay set. The system may let go of some
//   of those pages and keep others: one let go reads as the disk holds it, one kept as written.
// - A cut frees what lies past the page it ends in, whatever a failed sync wrote there: grown again,
//   the file holds a hole there. The rest of that page the system zeroes, a write of that page; where
//   it never reached the disk, what the page held before shows once the file grows over it.
// - A sync that succeeds puts on disk the size the file has.
// - A write that fails may have written its first bytes (as fail_write() says), issued as any write.
// - A read may fail (as fail_read() says).
//
// Before each call of the seam (and at crash_now()) every crash state not seen before is handed to
// the check: all of them while a few choices are open, a fixed-seed sample beyond that.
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
    // The `nth` write from now on (of `only`, where given) fails with `error`, having written its first
    // `written` bytes (none by default); 0 for none.
    void fail_write(int nth, const std::string& only = {}, int error = EIO, std::size_t written = 0);
    // The journal's first write (or, `at_sync`, its first sync) from now on that comes after a sync of
    // the file fails with EIO: in a save, that of its next interval's header. Once; false disarms.
    void fail_next_header(bool armed, bool at_sync = false)
    {
        header_failing_ = armed ? (at_sync ? Io::SYNC : Io::WRITE) : std::optional<Io>();
        file_synced_ = false;
    }
    // The `nth` read from now on (of `only`, where given) fails with EIO; 0 for none. From the first
    // call on it is the journal's read fault seam too, for its life.
    void fail_read(int nth, const std::string& only = {});
    // From now on a sync that fails also lets go of the pages it was writing, as a system may at
    // once or under memory pressure: reading them returns what the disk holds, which is then
    // decided: the failed syncs wrote none of them.
    void evict_failed_pages(bool evict)
    {
        lets_go_ = evict ? [](std::uint64_t) { return true; } : std::function<bool(std::uint64_t)>();
    }
    // As evict_failed_pages(true), but only of the pages (by their offset) `lets_go` picks, each
    // time a sync fails: the others a failed sync may have written read on as the program wrote them.
    void evict_failed_pages_where(std::function<bool(std::uint64_t page)> lets_go) { lets_go_ = std::move(lets_go); }
    // States already checked are checked again once the context changes (as the versions a crash
    // may leave do).
    void set_context(std::uint64_t context) { context_ = context; }
    // Takes `bytes` as what the disk holds of the journal, as a failed sync of another process may
    // have left it: the journal as it reads now is not on disk until a sync puts it there.
    void journal_on_disk(const std::string& bytes);
    // Checks the crash states of now.
    void crash_now();
    // The file as its syncs left it on disk. Where a failed sync may or may not have written, a
    // version of it that is not the file as it reads now, where there is one.
    std::string lasting_file() const;
    // How many states were checked.
    std::size_t checked() const { return checked_; }
    // How many syncs it failed.
    int failed_syncs() const { return failed_syncs_; }
    // How many syncs of the journal were asked for, failed ones included.
    int journal_syncs() const { return journal_syncs_; }
    // Up to how many crash states every one is checked.
    static constexpr std::size_t every_state_up_to = 256;
    // A write cut at a sector keeps the part before or after one of these sectors.
    static constexpr std::uint64_t sector = 512;

private:
    struct Op {
        bool resize = false;
        std::uint64_t at = 0;  // where written; the size set
        std::string bytes;
        bool uncertain = false;  // given to a sync that failed: each of its pages on disk or not
    };
    // What a disk holds of a file: its bytes, and past its size what the last page holds still.
    struct Image {
        std::string bytes;
        std::uint64_t size = 0;
    };
    struct Node {
        Image lasting;             // on disk
        std::vector<Op> settled;   // given to syncs since, in order
        std::vector<Op> pending;   // issued since its last sync
        std::uint64_t size = 0;    // as the system shows it
    };
    struct Name {
        std::string path;
        std::shared_ptr<Node> current;  // what the path names now
        ino_t inode = 0;
        std::shared_ptr<Node> lasting;  // what the folder entry names on disk
        std::uint64_t size_at_open = 0;
    };
    // What of an op reaches the disk: [from, to) of a write (nothing where equal); a size change, or not.
    struct Part {
        std::uint64_t from = 0;
        std::uint64_t to = 0;
    };

    int call(const std::string& path, h5::JournaledFile::Io io);
    int read_call(const std::string& path);
    void observe(const std::string& path, h5::JournaledFile::Io io, std::uint64_t at, std::string_view bytes);
    Name* name_of(const std::string& path);
    void refresh(Name& name);
    void synced(Node& node, const std::string& path);
    void sync_failed(Node& node, const std::string& path);
    // The ways `op` may reach the disk: not at all and whole first, then cut at some of the `unit`
    // boundaries inside it.
    static std::vector<Part> parts_of(const Op& op, std::uint64_t unit, std::mt19937_64& random);
    static void apply(Image& image, const Op& op, const Part& part);
    // What `node` holds on disk where each of its ops open to choice (the first of them `first` in
    // `parts` and `chosen`) reaches it as chosen; with `pending`, those issued since its last sync too.
    static std::string state_of(const Node& node, const std::vector<std::vector<Part>>& parts, std::size_t first,
                                const std::vector<std::size_t>& chosen, bool pending);
    static std::string bytes_of(Image image);
    // Makes `path` read as `image` holds it in every page a span of `spans` touches.
    static void evict(const std::string& path, const Image& image, const h5::Spans& spans);

    Name file_;
    Name journal_;
    Check check_;

    int failing_ = 0;
    std::string failing_path_;
    int failing_write_ = 0;
    std::string failing_write_path_;
    int failing_write_error_ = 0;
    std::size_t failing_write_part_ = 0;
    std::size_t written_part_ = 0;  // of the write failing now
    using Io = h5::JournaledFile::Io;
    std::optional<Io> header_failing_;
    bool file_synced_ = false;  // since fail_next_header()
    int failing_read_ = 0;
    std::string failing_read_path_;
    bool reads_failing_ = false;  // the read fault seam is its own
    int failed_syncs_ = 0;
    int journal_syncs_ = 0;
    std::function<bool(std::uint64_t page)> lets_go_;
    std::uint64_t context_ = 0;
    bool checking_ = false;
    std::size_t checked_ = 0;
    std::unordered_set<std::uint64_t> seen_;
    std::mt19937_64 random_{20240611};
};

}  // namespace tervalis::testing
