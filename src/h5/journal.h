#pragma once

// A file opened for writing through a rollback journal, so that it always holds the state of its
// last commit or one that the journal beside it ("NAME-journal") repairs.
//
// Bytes past the size the file had at the last commit are written at once (a rollback cuts them
// off); writes over older bytes, and a truncation below that size, are held in memory until
// commit(). Once writing at once fails, every write and size change waits in memory for the commit,
// which then tells whether the file can be written (and tries again next time). What is written at
// once is kept in memory too, until a sync of the file succeeds, and read from there: a sync that
// fails may have dropped those pages for good (the system marks them clean), and may let them go,
// so that they read as the disk holds them. They are then held, so that the commit that is next
// reported done has written them again; so are the zeros a cut made at once put in the rest of its
// page, once written past (the disk may hold there what the cut took), and where a sync failed
// after the cut, the file grown over that page later writes them itself (no later sync writes a
// page the failed one left clean); an opening takes what lies past the file's end in its last page so
// (an earlier one's failed sync may have left it), and a zero write that fails leaves what it did not
// write so. When more than unsynced_limit() bytes are kept so, the file is
// synced early, which lets them go. An open that finds nothing to undo writes the records again
// before it removes the journal: a rollback whose sync failed reads as rolled back from pages the
// disk may not hold.
// A commit appends the old contents of everything it is about to overwrite to the journal (what a
// failed commit of the interval recorded is not recorded again), syncs it, writes in place, syncs
// the file and empties the journal, synced too: the commit stands from then on, and fails, to be
// undone by the records, when anything before fails. One whose last sync fails may stand all the
// same (that sync may have written the header), and so may one whose header's write wrote a part of
// it before it failed (a torn header is none the open reads: it leaves the file as it is): until
// the records are on disk again, which the next commit and a way back see to first, the next open
// finds either. The next interval's header
// is on disk before anything is written to the file in that interval; the first interval's is
// written only then, so that opening a file and reading it writes nothing.
//
// Every commit ends the file with a stamp of its own: a random identity and the size the file reads
// with, in the bytes after it (HDF5 reads a file only up to the end its superblock names, so other
// readers ignore them; a writer of theirs cuts them off). The stamp of the last commit is never
// overwritten before the next one is on disk, so that a file torn by a commit holds one of the two,
// and no other version of it holds either; a commit that failed once its stamp was on disk leaves
// that one to the next commit instead (the journal notes it; a failed commit's note that no stamp
// kept needs, the next one's goes over, and a note only ever goes over a note, whose head it has:
// one torn at a sector hides none of the notes after it). No commit's stamp goes where the last
// commit's is: a way back writes that one back first, and a write torn at a sector there must leave
// the stamp on disk its journal knows whole. A way back that stops keeps every stamp it may have
// left on disk. A file without a stamp gets one, on disk, before its first write.
// Opening a file that has a journal first writes back what the journal's complete records restore,
// each byte as the first record of it holds it: the journal itself first, written again and synced
// (as read it is in the system's memory, where a failed sync may have left it, a later header on
// disk; discard() does the same with its own), then the last commit's stamp, synced, so that a file
// stopped at any later write still holds a stamp its journal rolls back from, then the rest, synced
// before it cuts the file to the recorded size (discard() too); a torn last record was never acted
// upon. A journal is applied only to a file that holds its interval's stamp or the one a commit of
// the interval was writing (a copy at a new inode included); another one's journal, and one the
// open cannot read (of a later form, or with a damaged header), is set aside beside it
// ("NAME-journal.stale", then numbered), never applied nor deleted. Only a journal that provably
// holds nothing to undo is removed: one cut short inside its header, or of zeros alone; one with no
// room for a record past it, beside a file that ends with a stamp (a save that wrote past the end
// leaves other bytes there); and one without a record beside a file another program wrote since,
// which is left as it is. Where the volume refuses the lock, a whole journal that records nothing
// may be the one of an opening still at work between its saves: it is set aside, and the file left
// as it is. A file only opened is left as it is too: closing it cuts off nothing the library does
// not name.
//
// A frozen file is written no more: what is written to it then is kept in memory, where reads find
// it, every commit fails with the reason, and closing it keeps its journal. It is frozen when its
// path no longer names it (it was removed or replaced while open; what a failed commit wrote in
// place is then undone and its journal set aside at once), when another program wrote a file over
// it (a copy put back: it is left as written, its journal to the next open; also a copy of the last
// save, shorter than the program left the file, less what memory holds to write again; also when its
// journal's path names no more the journal this opening writes: another opening took it), when what a
// failed sync may have dropped cannot be held, or when a write fails while it closes.

#include "h5/arena.h"
#include "h5/memory.h"
#include "h5/spans.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tervalis::h5 {

// What opening a file did about a journal left beside it by a writer that did not finish.
struct Recovery {
    enum class Kind {
        NONE,
        ROLLED_BACK,  // the file was turned back to its last commit
        SET_ASIDE,    // the journal was not the file's own: it was kept aside, the file left as it is
    };
    Kind kind = Kind::NONE;
    std::string set_aside;  // where the journal went
    bool unreadable = false;  // set aside because its header was of a later form or damaged
    bool maybe_in_use = false;  // set aside, the file unlocked, as another opening may still write it
};

class JournaledFile {
public:
    // Opens `path` read-write, takes its lock (another holder makes it fail), rolls a journal
    // beside it back and starts an interval. A file this process already holds open is shared.
    static std::shared_ptr<JournaledFile> open(const std::string& path);
    // The file this process holds open at `path` through a journal, if any.
    static std::shared_ptr<JournaledFile> find(const std::string& path);
    static std::string journal_path(const std::string& path) { return path + "-journal"; }
    // Where a journal that is not the file's own is kept: the first free of "NAME-journal.stale",
    // "NAME-journal.stale-2", "NAME-journal.stale-3" ...
    static std::string set_aside_path(const std::string& path);

    // Test seam: each opening, write, size change and sync of a file or journal, and each sync of
    // the folder it is in (FOLDER, with the path of the file whose entry it makes lasting), asks
    // `fault` first; an error number other than 0 fails it with that error, as a full, read-only
    // or pulled volume or a refused permission does.
    enum class Io { WRITE, RESIZE, SYNC, OPEN, FOLDER, READ };
    using Fault = std::function<int(const std::string& path, Io io)>;
    static void set_fault(Fault fault);
    // Test seam: each read of a file or journal asks `fault` (with READ) first, as a failing medium
    // fails it. A fault of its own, so that one for the writes leaves the reads alone.
    static void set_read_fault(Fault fault);
    // Test seam: each allocation of memory to hold a write asks `fault` first, with its size; true
    // fails it as memory that runs out does (std::bad_alloc).
    using AllocationFault = std::function<bool(std::size_t bytes)>;
    static void set_allocation_fault(AllocationFault fault);
    // Test seam: each opening, write and size change that went through is told to `observer`: the
    // bytes written at `at`, or for RESIZE the size set (`at`, no bytes).
    using Observer = std::function<void(const std::string& path, Io io, std::uint64_t at, std::string_view bytes)>;
    static void set_observer(Observer observer);
    // Test seam: a write the fault seam fails writes, before it fails, as many of its first bytes as
    // `part` gives of its `count` (none where unset), as a medium that fails inside a write does.
    using WrittenPart = std::function<std::size_t(const std::string& path, std::size_t count)>;
    static void set_written_before_failure(WrittenPart part);
    // Test seam: each opening's lock is refused with `error` (0 for none: the lock is taken), as a
    // file system without locks refuses it.
    static void set_lock_refused(int error);
    // Takes the program's lock on `fd`. VOLUME_REFUSES: the volume takes no locks, so the file goes
    // on unlocked; FAILED: errno says why (EWOULDBLOCK: another program holds it).
    enum class Lock { HELD, VOLUME_REFUSES, FAILED };
    static Lock take_lock(int fd);
    // How many bytes written at once are kept, unsynced, before the file is synced early; tests
    // set a smaller limit, 0 for the usual one.
    static constexpr std::uint64_t usual_unsynced_limit = std::uint64_t(64) << 20;
    static void set_unsynced_limit(std::uint64_t bytes);
    static std::uint64_t unsynced_limit();
    // The bound on what memory holds for the next commit once writing at once fails (held()): what
    // is left of each limit on the process's memory (memory_limits()), read when the holding begins
    // and again each time what is held, or the memory the process takes (resident_memory()), grows
    // by an eighth of what was left then (a megabyte at least), less the room kept for a rescue: a
    // copy of the project as it reads to another file (write_current()), with what the library
    // writes out before it. Tests set a fixed bound instead, 0 for the usual one.
    static constexpr std::uint64_t rescue_room = std::uint64_t(64) << 20;
    static void set_held_limit(std::uint64_t bytes);
    // Test seam: where the usual bound reads what is left of memory and what the process takes;
    // empty for memory_limits() and resident_memory(). With `read` alone, the process's growth is
    // not read.
    static void set_memory_limits(std::function<MemoryLimits()> read,
                                  std::function<std::optional<std::uint64_t>()> resident = {});
    // Memory taken from the start of the holding and left unused, given back when memory fails to
    // hold a write (which it then takes) or the bound trips: for the rescue.
    static constexpr std::uint64_t kept_aside_size = std::uint64_t(64) << 20;
    // Fails with WriteError (ENOMEM), changing nothing, once what is held is over the bound, or
    // memory failed to hold a write and what was kept aside took it; so it fails until a commit
    // succeeds or the changes are discarded. Fails with ChangesLostError once memory failed to hold a
    // write even so: that write is dropped, and every commit and copy fails so until a discard.
    void check_held_memory();
    // How many bytes the bound lets memory hold now (the most there is before it is read).
    std::uint64_t held_bound() const;
    // What memory holds for the next commit: the held writes, with what keeping each one costs.
    std::uint64_t held() const;
    // Whether memory failed to hold a write since the last discard: the changes since the last
    // commit are not whole anywhere.
    bool changes_lost() const { return memory_full_; }
    // For a rescue about to run: what was kept aside for it goes back to the system.
    void give_back_kept_aside() { kept_aside_.give_back(); }

    ~JournaledFile();
    JournaledFile(const JournaledFile&) = delete;
    JournaledFile& operator=(const JournaledFile&) = delete;

    int handle() const { return fd_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    // The size the file reads with (its stamp not included).
    std::uint64_t size() const { return size_; }
    // What the open did about a journal it found.
    const Recovery& recovery() const { return recovery_; }
    // How many bytes written at once are kept until the file's next sync that succeeds.
    std::uint64_t unsynced() const { return unsynced_bytes_; }
    // How many bytes held for the next commit lie past the file's end at the last one: what memory
    // holds of every write once writing at once failed or the file was frozen, until a commit
    // succeeds.
    std::uint64_t held_past_end() const { return held_past_end_; }
    // How many stamps that may be on disk it keeps from being written over: the last commit's, or the
    // one a failed commit put on disk after it; after a way back that failed, both.
    std::size_t stamps_kept() const { return stamps_.size(); }
    // Whether the disk may hold a commit that failed, whole, for the next open to find in place of
    // the last one: it failed only at the next interval's header, at its sync, which may have written
    // that header over the records that undo it, or at its write, having written a part of it that
    // the open cannot read, and nothing has put this interval's journal on disk since (the next
    // commit and a way back do so first). A way back that stops before then leaves
    // the file to the next open as the last commit or that one, never a mix of them.
    bool failed_save_may_stand() const { return failed_save_may_stand_; }

    // Past the end the file reads as zeros. What memory holds (held writes, what was written at
    // once and not synced since) is read from there, never from the file.
    void read(std::uint64_t offset, std::size_t count, void* buffer) const;
    void write(std::uint64_t offset, std::size_t count, const void* buffer);
    void truncate(std::uint64_t size);
    void commit();
    // While deferred, commit() holds everything back (the library flushes while it opens a file, and
    // more than once while it closes one); close() commits all the same.
    void defer_commits(bool defer) { deferred_ = defer; }
    // Undoes everything since the last commit, also what a commit that failed part way wrote, and
    // puts the file on disk as that commit left it, its size included (a cut made at once too);
    // later writes are dropped until close(). When the file cannot be written back, it is frozen
    // and keeps its journal, which the next open applies.
    void discard();
    // After discard(): writes are taken again, on top of the last commit.
    void resume() { discarded_ = false; }
    // Commits (unless discarded), syncs a cut made at once since the last sync that succeeded,
    // removes the journal and releases the file. A frozen file, or one that its path no longer
    // names, is released as it is, with its journal. Closing twice does nothing.
    void close();

    // Whether the path no longer names this file (removed, renamed or replaced by another one), or
    // another program wrote a file over it (it holds none of the stamps that may be on disk, or is
    // shorter than the program left it). Once it is found so, the file is frozen and stays lost.
    bool lost();
    // Whether another program was found to have written over the file, or to have taken its journal
    // (an opening of its own): what memory does not hold of the project then reads as that program
    // wrote it, so it can be written nowhere else.
    bool overwritten_by_another() const { return overwritten_; }
    // Freezes the file; `reason` tells why, `code` is the system's error number of a refused write
    // (0 for none). A second freeze keeps the first reason.
    void freeze(const std::string& reason, int code = 0);
    // Why the file is frozen; empty while it is not.
    const std::string& frozen() const { return frozen_; }
    // The system's error number of the write that froze the file; 0 for none.
    int frozen_code() const { return frozen_code_; }
    // While closing, a failure to write freezes the file instead of failing: the library cannot
    // close a file whose last writes fail.
    void set_closing(bool closing) { closing_ = closing; }
    // Writes the file as it reads now, every held write included, to `fd`, from its start, with a
    // stamp of its own, and syncs it. Refused once another program wrote over the file.
    void write_current(int fd, const std::string& name) const;

    // What one commit held at most, over the life of the process.
    struct Figures {
        std::uint64_t largest_commit = 0;  // bytes held by one commit
        std::uint64_t largest_range = 0;   // the largest single held range
    };
    static Figures figures();

private:
    explicit JournaledFile(std::string path);
    // Starts the interval of the file as it is on disk. With `to_disk` its header goes to disk
    // over the last interval's journal at once; a failure leaves that journal as it was.
    void begin_interval(bool to_disk);
    void write_header();
    // The header of an interval that begins with the file `end` bytes long and ending with `stamp`.
    std::string interval_header(std::uint64_t salt, std::uint64_t end, const std::string& stamp) const;
    // Before the first write of an interval: the stamp, when the file has none, and the header.
    void header_to_disk();
    // Syncs what was written to the journal, and its folder entry where it is new: its header is on disk.
    void sync_journal();
    void stamp_file();
    // Syncs the file, which lets go of what was written at once. A failed sync may have dropped
    // what it was writing, for good: what was written at once since the last one that succeeded
    // is held, to be written again by the next commit.
    void sync_file();
    // Holds what was written at once and not synced since, under what is held already, and every
    // later write.
    void hold_unsynced();
    // Keeps [from, to) as written at once, `in` its bytes, until the next sync that succeeds.
    void keep_unsynced(std::uint64_t from, std::uint64_t to, const unsigned char* in);
    // Keeps as written at once what of [from, to) reads as zeros past a cut made at once since the
    // last sync that succeeded: the system zeroes the cut page in memory, and a failed sync that
    // lets that page go leaves what the disk held there before the cut.
    void keep_zeros(std::uint64_t from, std::uint64_t to);
    // Sets the file's size, which may lower its extent.
    void resize_file(std::uint64_t size);
    // Before the file grows from `eof` to `to`: what of the page of a cut a failed sync may have left
    // as it was it grows over is written as zeros, kept as written at once.
    void zero_cut_page(std::uint64_t eof, std::uint64_t to);
    // A cut at `size` made at once, whose zeros reach the disk with its next sync.
    void note_cut(std::uint64_t size);
    // The end of what is kept as written at once; 0 for nothing.
    std::uint64_t unsynced_end() const
    {
        return unsynced_.empty() ? 0 : std::prev(unsynced_.end())->first + std::prev(unsynced_.end())->second.size();
    }
    // Lets go of what was written at once from `from` on (cut off).
    void drop_unsynced(std::uint64_t from);
    // How many bytes of the arena's blocks wait for the next copies once a file lets go of them.
    static std::uint64_t copies_kept();
    // Whether the file is shorter than its extent or holds none of the stamps that may be on disk:
    // another program wrote over it.
    bool overwritten() const;
    // Whether another program wrote over the file, asked before anything is written to it at once;
    // once found so, it is frozen.
    bool written_over();
    // Whether nothing was written to the file since it was opened, and the held changes leave every
    // byte as it is or only cut the file at its end (the library's close cuts off what it does not
    // name).
    bool only_opened() const;
    void roll_back();
    void set_aside(bool unreadable, bool maybe_in_use = false);
    // Whether the journal's path names no more this opening's journal (removed, or another file).
    bool journal_taken() const;
    void set_aside_own_journal();
    // Undoes in place what a failed commit of this interval wrote: writes its records back, cuts
    // the file to its last commit and syncs it, which ends the note of every cut made since.
    void undo_in_place();
    void hold(std::uint64_t offset, std::uint64_t end, const unsigned char* in);
    // How much of [from, to) lies past end_.
    std::uint64_t past_end(std::uint64_t from, std::uint64_t to) const;
    // Counts held_past_end_ and held_bytes_ again, from the held writes.
    void count_held();
    // Runs `allocate`; when memory fails it, gives what was kept aside back and runs it again.
    template <class Allocate>
    void with_kept_aside(Allocate&& allocate);
    // While holding, what is left of memory is read when the holding begins and once what is held
    // has grown by the step since; what was kept aside is taken at the first reading.
    void keep_bound();
    // The holding is over (a commit went through, or the changes were discarded).
    void end_holding();
    // Fails with ChangesLostError once memory failed to hold a write.
    void refuse_lost_changes() const;
    // Appends to this interval's journal, synced; what `bytes` held is taken.
    void journal_append(std::string&& bytes);
    // Puts this interval's journal, as it wrote it, on disk where it may not be (a failed sync of it
    // may have written a later header over it): before a way back writes anything to the file.
    void journal_to_disk();
    // Keeps `stamp` at `at` among the stamps that may be on disk.
    void keep_stamp(std::uint64_t at, const std::string& stamp);
    // Before an append: the notes the journal ends with whose stamps are kept no more are gone over
    // by it; a note still needed after such ones is copied over the first of them first, synced.
    void drop_unneeded_notes();
    // Whether a commit of this interval recorded old contents (and so may have written in place).
    bool recorded() const { return journal_fd_ >= 0 && !recorded_.empty(); }
    // Commits the held writes, those that begin below `same_below` known to read as the file holds
    // them.
    void commit_held(std::uint64_t same_below);
    // Where the first held write begins that does not leave the file as it is; no_change for none.
    static constexpr std::uint64_t no_change = ~std::uint64_t(0);
    std::uint64_t first_changed() const;
    // Whether the held writes leave the file as it is.
    bool unchanged() const { return first_changed() == no_change; }
    // Writes the held changes (but for `same`, which the file holds already) and the stamp at
    // `place` in place, then makes the commit stand. Where it fails, `stamped` tells whether the
    // stamp was synced by then.
    void write_in_place(std::uint64_t place, const std::string& stamp, const Spans& same, bool& stamped);
    // Where a new stamp goes: the first place from the size the file reads with that leaves every
    // stamp that may be on disk whole, and the last commit's place.
    std::uint64_t stamp_place() const;
    // Runs `act`; while closing, its failure freezes the file instead. False when it failed.
    template <class Act>
    bool or_freeze(Act&& act);

    std::string path_;
    std::string journal_;
    int fd_ = -1;
    int journal_fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool discarded_ = false;
    bool deferred_ = false;
    bool unlocked_ = false;  // the volume refused the lock: another opening may be at work
    bool closing_ = false;
    bool holding_ = false;  // every write is held, past end_ too
    bool lost_ = false;
    bool overwritten_ = false;  // by another program, in place
    bool memory_full_ = false;  // memory failed to hold a write
    bool kept_aside_taken_ = false;  // what was kept aside held a write memory failed to hold
    bool over_bound_ = false;        // the bound tripped: until the holding ends
    std::string frozen_;
    int frozen_code_ = 0;
    std::uint64_t salt_ = 0;
    std::uint64_t base_ = 0;      // size the file read with at the last commit
    std::uint64_t end_ = 0;       // size on disk at the last commit: past base_ lies its stamp
    std::string stamp_;           // the last commit's; empty for a file without one
    std::uint64_t stamp_at_ = 0;  // where it is: the last place before end_, or the one before it
    std::uint64_t size_ = 0;      // size as written since
    std::uint64_t cut_ = 0;       // lowest held truncation; base_ when none
    std::uint64_t physical_ = 0;  // the file's own bytes are read below it: the larger of size_ and end_
    // The size the file has at least, by what the program did, less what memory holds to write
    // again: the size it opened with, lowered by each size set, raised by what a sync or a commit
    // put on disk. What was written at once and not synced since ends the file too. A file shorter
    // than that another program wrote over.
    std::uint64_t extent_ = 0;
    // The lowest size a cut made at once set since the file's last sync that succeeded; no_cut for none.
    static constexpr std::uint64_t no_cut = ~std::uint64_t(0);
    std::uint64_t zeroed_from_ = no_cut;
    // The lowest size a cut set whose page a sync that failed may have left on disk as it was past
    // the cut, for good (the system marks the page clean, with its zeros, so that no later sync
    // writes it): once the file grows over it, the disk shows there what the cut took; so is the end
    // the file opened with, and where a zero write over that part failed. No_cut for none. It ends
    // where the file grows over that part of the page, or a cut frees that page.
    std::uint64_t unzeroed_from_ = no_cut;
    std::uint64_t journal_size_ = 0;  // of this interval's journal, as last synced
    std::uint64_t header_bytes_ = 0;  // of this interval's journal; 0 until its header is written
    bool header_on_disk_ = false;     // this interval's header synced
    bool failed_save_may_stand_ = false;  // a failed commit's next header may be on disk instead
    bool written_ = false;            // something was to be written to the file since it was opened
    bool journal_created_ = false;    // and its folder entry still to be synced
    // This interval's journal as written (header, records, notes), for undoing without reading it.
    std::string journal_copy_;
    // Where each of the notes after its last record begins, in order.
    std::vector<std::uint64_t> tail_notes_;
    // The ranges below end_ whose old contents this interval's journal holds, synced: each is
    // recorded once, however many commits fail.
    Spans recorded_;
    // Whether an attempt of this interval wrote in place: what the file reads there then
    // need not be what its disk holds (a failed sync leaves its pages clean), so a way back writes
    // the records again whatever the file reads.
    bool wrote_in_place_ = false;
    // Stamps that may be on disk, with their offsets: the last commit's, or the stamp of this
    // interval's latest commit that failed after its stamp was synced (which may have gone over the
    // others), and the last commit's again while a way back writes it back (over that one, maybe at
    // its place). None is written over before the next one is on disk; one whose sync failed is not
    // kept: the ones before it are whole on disk still.
    std::vector<std::pair<std::uint64_t, std::string>> stamps_;
    Recovery recovery_;
    // Bytes by offset, never overlapping.
    using Pieces = std::map<std::uint64_t, std::vector<unsigned char>>;
    // Held writes below end_ (anywhere while holding_).
    Pieces held_;
    std::uint64_t held_past_end_ = 0;
    std::uint64_t held_bytes_ = 0;
    // The bound while holding: what was held when what is left of memory was last read, with what
    // was left then beyond the rescue's room (less, where less than the room was left); whether it
    // was read since the holding began, and how much held, or how much memory the process takes,
    // brings the next reading.
    bool bound_read_ = false;
    std::uint64_t bound_ = 0;
    std::uint64_t bound_next_ = 0;
    std::uint64_t resident_next_ = 0;
    detail::KeptAside kept_aside_;
    // A copy of bytes written at once, in copies_.
    struct Run {
        unsigned char* bytes;
        std::size_t length;
        const unsigned char* data() const { return bytes; }
        std::size_t size() const { return length; }
    };
    // What was written past end_ at once since the file's last sync that succeeded, as written: by
    // offset, never overlapping, each run of its own bytes.
    std::map<std::uint64_t, Run> unsynced_;
    detail::CopyArena copies_;
    std::uint64_t unsynced_bytes_ = 0;
};

// The journal's on-disk form, for tests that build journals by hand.
namespace journal {
constexpr std::size_t stamp_size = 36;
// The stamp of a commit whose file reads with `size` bytes.
std::string stamp(std::uint64_t size, std::string_view identity);
// What a new file of `size` bytes is ended with: a fresh stamp and the place of the next one.
std::string new_tail(std::uint64_t size);
// The size a file read with when it was stamped: its bytes less the stamp and what lies before it
// past that size; all of them when it holds no stamp.
std::uint64_t unstamped_size(std::string_view file);
// The header of a file whose last commit left `end` bytes, the last of them `stamp`.
std::string header(std::uint64_t salt, std::uint64_t end, std::string_view stamp);
// What a commit notes before it writes in place: where its stamp goes.
std::string note(std::uint64_t salt, std::uint64_t offset, std::string_view stamp);
// The earlier forms: with a fingerprint of the file `committed`, without the file's identity, and
// naming its device and inode.
std::string header(std::uint64_t salt, std::string_view committed);
std::string header(std::uint64_t salt, std::uint64_t size);
std::string header(std::uint64_t salt, std::uint64_t size, std::uint64_t device, std::uint64_t inode);
std::string record(std::uint64_t salt, std::uint64_t offset, std::string_view old_bytes);
}  // namespace journal

}  // namespace tervalis::h5
