/*
 * Models what a disk would hold after a power cut at any moment, by replaying recorded writes and
 * size changes over an image of the last known bytes. The fault seam runs before a journal call
 * and first checks the crash states of that moment; the observer then records what was issued as
 * pending. A sync moves pending ops to settled, where a successful one folds them into the lasting
 * image once nothing is in doubt, and a failed one marks its writes uncertain. Both paths share
 * the nodes, so the recorded order of ops must be kept throughout.
 */
#include "crash_disk.h"

#include "h5/spans.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string_view>
#include <utility>

namespace tervalis::testing {

namespace {

using Io = h5::JournaledFile::Io;
using h5::add_span;
using h5::outside;
using h5::Spans;

// The unit in which the system writes a file back and lets it go.
constexpr std::uint64_t page = 4096;

// Rounds up to a page boundary and leaves a boundary as it is: 1 gives 4096, 4096 gives 4096, 5000
// gives 8192, 0 gives 0.
std::uint64_t page_end(std::uint64_t at)
{
    return (at + page - 1) / page * page;
}

// A file that cannot be opened reads as empty, so callers that must tell a missing file from an
// empty one look at the node instead.
std::string read_whole(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // An interrupted read has taken nothing and is tried again; any other error ends the loop
        // with the bytes read so far.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// True where one span holds the whole range. upper_bound() finds the first span that starts after
// `from`, so the one before it is the last that can contain it. With a span 0 to 4096, the range
// 512 to 1024 is covered and 4000 to 5000 is not.
bool covers(const Spans& spans, std::uint64_t from, std::uint64_t to)
{
    auto it = spans.upper_bound(from);
    if (it == spans.begin())
        return false;
    --it;
    return it->first <= from && it->second >= to;
}

// The choices to check of options counted `counts`: every one while there are few, else none and
// all of them, each alone and all but each, another option of each with the rest at their
// second, and a sample.
std::vector<std::vector<std::size_t>> choices_of(const std::vector<std::size_t>& counts, std::size_t every_up_to,
                                                 std::mt19937_64& random)
{
    std::vector<std::vector<std::size_t>> all;
    std::size_t total = 1;
    // Multiplying stops once the limit is passed, so a long list of counts cannot overflow the
    // product. With no counts the total stays 1, which yields a single empty choice: the state
    // with nothing open.
    for (const std::size_t count : counts)
        total = total > every_up_to ? total : total * count;
    if (total <= every_up_to) {
        std::vector<std::size_t> choice(counts.size(), 0);
        for (std::size_t n = 0; n < total; ++n) {
            all.push_back(choice);
            // Counts up like an odometer whose first digit turns fastest: for counts 2 and 3 it
            // gives (0,0), (1,0), (0,1), (1,1), (0,2), (1,2). A digit that reaches its count
            // returns to 0 and carries into the next.
            for (std::size_t i = 0; i < choice.size() && ++choice[i] == counts[i]; ++i)
                choice[i] = 0;
        }
        return all;
    }
    // Relies on the order parts_of() gives: option 0 is nothing and option 1 is the whole op, so
    // each count must be at least 2. Nine ops of two options make 512 combinations, over a limit
    // of 256, and are cut down to 2 + 18 + 64 = 84 choices.
    const std::vector<std::size_t> none(counts.size(), 0);
    const std::vector<std::size_t> whole(counts.size(), 1);
    all.push_back(none);
    all.push_back(whole);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        all.push_back(none);
        all.back()[i] = 1;
        all.push_back(whole);
        all.back()[i] = 0;
        if (counts[i] > 2) {
            all.push_back(whole);
            // Options from 2 on are the cut writes; for a count of 8 this picks one from 2 to 7.
            all.back()[i] = 2 + static_cast<std::size_t>(random() % (counts[i] - 2));
        }
    }
    // Random picks may repeat earlier choices; crash_now() drops the repeats by the state they
    // lead to.
    for (int k = 0; k < 64; ++k) {
        std::vector<std::size_t> choice(counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i)
            choice[i] = static_cast<std::size_t>(random() % counts[i]);
        all.push_back(std::move(choice));
    }
    return all;
}

}  // namespace

CrashDisk::CrashDisk(const std::string& file, Check check) : check_(std::move(check))
{
    file_.path = file;
    journal_.path = h5::JournaledFile::journal_path(file);
    // Current and lasting entry share one node here, which tells crash_now() that the folder entry
    // is not in doubt. Done before the seams are set, so the first call already finds both names
    // known.
    for (Name* name : {&file_, &journal_}) {
        refresh(*name);
        name->lasting = name->current;
    }
    h5::JournaledFile::set_fault([this](const std::string& path, Io io) { return call(path, io); });
    h5::JournaledFile::set_observer([this](const std::string& path, Io io, std::uint64_t at, std::string_view bytes) {
        observe(path, io, at, bytes);
    });
    // The exchange makes the partial length count for one failure; a later failing write starts
    // from 0 again. A length beyond the write is limited to the write.
    h5::JournaledFile::set_written_before_failure([this](const std::string&, std::size_t count) {
        return std::min(count, std::exchange(written_part_, 0));
    });
}

// The hooks hold `this`, so they must be gone before the object is. The read hook is cleared only
// if this object set it, which leaves one that a test installed in place.
CrashDisk::~CrashDisk()
{
    h5::JournaledFile::set_fault({});
    h5::JournaledFile::set_observer({});
    h5::JournaledFile::set_written_before_failure({});
    if (reads_failing_)
        h5::JournaledFile::set_read_fault({});
}

void CrashDisk::fail_sync(int nth, const std::string& only)
{
    failing_ = nth;
    failing_path_ = only;
}

void CrashDisk::fail_write(int nth, const std::string& only, int error, std::size_t written)
{
    failing_write_ = nth;
    failing_write_path_ = only;
    failing_write_error_ = error;
    failing_write_part_ = written;
}

void CrashDisk::fail_read(int nth, const std::string& only)
{
    failing_read_ = nth;
    failing_read_path_ = only;
    // A seam of its own, taken only where asked: a test may fail the reads its own way.
    if (nth > 0 && !reads_failing_) {
        // Once set, the hook stays until destruction; a later fail_read(0) only stops the count,
        // and read_call() then lets reads through.
        h5::JournaledFile::set_read_fault([this](const std::string& path, Io) { return read_call(path); });
        reads_failing_ = true;
    }
}

void CrashDisk::journal_on_disk(const std::string& bytes)
{
    refresh(journal_);
    if (!journal_.current)
        return;
    Node& node = *journal_.current;
    const std::string now = read_whole(journal_.path);
    // The given bytes become the disk's image and the present content becomes unsynced work on
    // top: a size change, then a write of the whole. The next successful sync settles both, and
    // until then a crash may show the old bytes, the new ones or a mix.
    node.lasting = {bytes, bytes.size()};
    node.settled.clear();
    node.pending = {Op{true, now.size(), {}}, Op{false, 0, now}};
    node.size = now.size();
}

std::vector<CrashDisk::Part> CrashDisk::parts_of(const Op& op, std::uint64_t unit, std::mt19937_64& random)
{
    // For a size change the two parts are just a flag: equal ends mean it did not happen.
    if (op.resize)
        return {Part{0, 0}, Part{0, 1}};
    const std::uint64_t from = op.at;
    const std::uint64_t to = op.at + op.bytes.size();
    std::vector<Part> parts{Part{from, from}, Part{from, to}};
    // Cuts lie strictly inside the write. One of 1500 bytes at 100 ends at 1600, so with a unit of
    // 512 it is cut at 512, 1024 and 1536, which gives 2 + 6 = 8 parts.
    std::vector<std::uint64_t> cuts;
    for (std::uint64_t at = from / unit * unit + unit; at < to; at += unit)
        cuts.push_back(at);
    // Of many, the first, the last and one between.
    if (cuts.size() > 3)
        cuts = {cuts.front(), cuts[1 + random() % (cuts.size() - 2)], cuts.back()};
    for (const std::uint64_t at : cuts) {
        parts.push_back(Part{from, at});
        parts.push_back(Part{at, to});
    }
    return parts;
}

// Image bytes may run past its size: they are what the last page still holds. Cutting 10000 bytes
// to 5000 keeps 8192 of them, and growing the size back to 10000 shows the old bytes up to 8192
// and zeros after.
void CrashDisk::apply(Image& image, const Op& op, const Part& part)
{
    if (op.resize) {
        if (part.to == part.from)
            return;
        // Past the page it ends in a cut frees what the file held; the rest of that page stays as the
        // disk holds it, until the page is written.
        if (op.at < image.size)
            image.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(image.bytes.size(), page_end(op.at))));
        image.size = op.at;
        return;
    }
    if (part.from >= part.to)
        return;
    // A write beyond the held bytes leaves a hole, read as zeros.
    if (image.bytes.size() < part.to)
        image.bytes.resize(static_cast<std::size_t>(part.to), '\0');
    // The part is given in file offsets, so the op's own offset is taken off to find its bytes:
    // for a write at 100 and a part from 512, copying starts at byte 412 of the op.
    image.bytes.replace(static_cast<std::size_t>(part.from), static_cast<std::size_t>(part.to - part.from), op.bytes,
                        static_cast<std::size_t>(part.from - op.at), static_cast<std::size_t>(part.to - part.from));
    // A cut write extends the file only as far as the part that landed.
    image.size = std::max(image.size, part.to);
}

// Takes a copy, because fitting the bytes to the size drops the leftovers past it, which the model
// still needs. Where the size is larger, the gap reads as zeros.
std::string CrashDisk::bytes_of(Image image)
{
    image.bytes.resize(static_cast<std::size_t>(image.size), '\0');
    return std::move(image.bytes);
}

namespace {
// All of an op that reaches the disk.
template <class Op, class Part>
Part whole(const Op& op)
{
    return op.resize ? Part{0, 1} : Part{op.at, op.at + op.bytes.size()};
}
}  // namespace

// `k` moves on only at an op open to choice, so `parts` must have been filled in this same order:
// uncertain settled ops first, then the pending ones. Settled ops that are certain have no entry
// and are applied whole, in their place between the others.
std::string CrashDisk::state_of(const Node& node, const std::vector<std::vector<Part>>& parts, std::size_t first,
                                const std::vector<std::size_t>& chosen, bool pending)
{
    Image image = node.lasting;
    std::size_t k = first;
    for (const Op& op : node.settled) {
        if (op.uncertain) {
            apply(image, op, parts[k][chosen[k]]);
            ++k;
        } else {
            apply(image, op, whole<Op, Part>(op));
        }
    }
    if (pending)
        for (const Op& op : node.pending) {
            apply(image, op, parts[k][chosen[k]]);
            ++k;
        }
    return bytes_of(std::move(image));
}

std::string CrashDisk::lasting_file() const
{
    const Node* node = file_.lasting.get();
    if (!node)
        return {};
    // What a failed sync may have written or not, a page at a time.
    std::mt19937_64 random(1);
    // A generator of its own with a fixed seed gives the same answer on each call and leaves the
    // sequence crash_now() draws from untouched.
    std::vector<std::vector<Part>> parts;
    std::vector<std::size_t> counts;
    for (const Op& op : node->settled)
        if (op.uncertain) {
            parts.push_back(parts_of(op, page, random));
            counts.push_back(parts.back().size());
        }
    const std::string now = read_whole(file_.path);
    std::string first;
    for (const std::vector<std::size_t>& choice : choices_of(counts, every_state_up_to, random)) {
        std::string bytes = state_of(*node, parts, 0, choice, false);
        // Stops at the first version that differs from the present content, since that shows best
        // what is not safely on disk. If none differs, the first one found is returned.
        if (bytes != now)
            return bytes;
        if (first.empty())
            first = std::move(bytes);
    }
    return first;
}

// Null for a path that is neither the file nor its journal; callers leave such a path alone.
CrashDisk::Name* CrashDisk::name_of(const std::string& path)
{
    return path == file_.path ? &file_ : path == journal_.path ? &journal_ : nullptr;
}

// Brings the current node in line with what the path names now, told by inode. The lasting entry
// is not touched: a removed or replaced file lives on through it as a possible crash state until
// the folder is synced.
void CrashDisk::refresh(Name& name)
{
    struct stat info {};
    if (::stat(name.path.c_str(), &info) != 0) {
        name.current = nullptr;
        return;
    }
    if (name.current && info.st_ino == name.inode)
        return;
    // A file that appeared holds on disk what it holds now: empty, where it was just made.
    name.current = std::make_shared<Node>();
    std::string bytes = read_whole(name.path);
    // The size is taken before the bytes are moved away, as the next line needs both.
    name.current->size = bytes.size();
    name.current->lasting = {std::move(bytes), name.current->size};
    name.inode = info.st_ino;
}

// Expects to run before anything new is issued: the settled ops, applied in full, must give the
// file as it reads now, or the model is reset to that content.
void CrashDisk::synced(Node& node, const std::string& path)
{
    for (Op& op : node.pending)
        node.settled.push_back(std::move(op));
    node.pending.clear();
    const std::string now = read_whole(path);
    Image shown = node.lasting;
    for (const Op& op : node.settled)
        apply(shown, op, whole<Op, Part>(op));
    if (bytes_of(shown) != now) {
        // Written by another hand than the program's, which the disk cannot follow: taken as on disk.
        node.lasting = {now, now.size()};
        node.settled.clear();
        return;
    }
    // What a failed sync may have written, and no later write or cut that is on disk left a trace of.
    Spans covered;
    std::vector<Op> kept;
    for (auto it = node.settled.rbegin(); it != node.settled.rend(); ++it) {
        if (it->uncertain) {
            if (!covers(covered, it->at, it->at + it->bytes.size()))
                kept.push_back(std::move(*it));
        } else {
            if (it->resize)
                add_span(covered, page_end(it->at), std::numeric_limits<std::uint64_t>::max());
            else
                add_span(covered, it->at, it->at + it->bytes.size());
            kept.push_back(std::move(*it));
        }
    }
    // `kept` was gathered newest first and is turned round to restore the order of replay.
    node.settled.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
    if (std::none_of(node.settled.begin(), node.settled.end(), [](const Op& op) { return op.uncertain; })) {
        // Keeps `shown` rather than the bytes read from the file, because it also carries what the
        // last page holds past the size.
        node.lasting = std::move(shown);
        node.settled.clear();
    }
}

void CrashDisk::sync_failed(Node& node, const std::string& path)
{
    // Each page of its writes on disk or not; the sizes stay as set.
    for (Op& op : node.pending) {
        // Only writes become uncertain. The size set last is appended as a certain op, so a file
        // grown by a lost write still has its new length, with zeros where nothing landed.
        op.uncertain = !op.resize;
        node.settled.push_back(std::move(op));
    }
    node.pending.clear();
    node.settled.push_back(Op{true, node.size, {}});
    if (!lets_go_)
        return;
    // Of the pages that hold what a failed sync may have written, those let go read back as the disk
    // holds them, which is then known: the failed syncs wrote none of them, which reads back furthest
    // from what the program wrote.
    Spans gone;
    // Looks at uncertain ops of earlier failed syncs too. One of 5000 bytes at 5000 touches the
    // pages at 4096 and 8192, and `lets_go_` is asked about both.
    for (const Op& op : node.settled)
        if (op.uncertain)
            for (std::uint64_t at = op.at / page * page; at < op.at + op.bytes.size(); at += page)
                if (lets_go_(at))
                    add_span(gone, at, at + page);
    if (gone.empty())
        return;
    std::vector<Op> settled;
    // Becomes the disk with none of the uncertain writes applied, which is what an evicted page
    // must read as. Certain ops are applied before they are moved away.
    Image image = node.lasting;
    for (Op& op : node.settled) {
        if (!op.uncertain) {
            apply(image, op, whole<Op, Part>(op));
            settled.push_back(std::move(op));
            continue;
        }
        // What is left of the write outside the evicted pages stays uncertain, in pieces cut from
        // its bytes; a write wholly inside them vanishes.
        for (const auto& [from, to] : outside(gone, op.at, op.at + op.bytes.size()))
            settled.push_back(Op{false, from,
                                 op.bytes.substr(static_cast<std::size_t>(from - op.at), static_cast<std::size_t>(to - from)),
                                 true});
    }
    node.settled = std::move(settled);
    if (std::none_of(node.settled.begin(), node.settled.end(), [](const Op& op) { return op.uncertain; })) {
        node.lasting = image;
        node.settled.clear();
    }
    // The image is copied above, not moved, because the real file is now rewritten from it.
    evict(path, image, gone);
}

// Returns the errno the journal should see, or 0 to let the call go on. Crash states are checked
// before any bookkeeping, so they are those from before this call takes effect.
int CrashDisk::call(const std::string& path, Io io)
{
    // The check may use the journal code itself; its calls must neither be recorded nor start
    // another round of checks.
    if (checking_)
        return 0;
    crash_now();
    Name* name = name_of(path);
    if (!name)
        return 0;
    switch (io) {
        case Io::SYNC: {
            journal_syncs_ += name == &journal_;
            Node* node = name->current.get();
            if (!node)
                return 0;
            // An empty option never equals an Io, so this holds only while armed for a sync. A
            // header failure also skips the countdown of fail_sync(), as the test below stops at
            // its first term.
            const bool header = header_failing_ == Io::SYNC && name == &journal_ && file_synced_;
            file_synced_ = file_synced_ || name == &file_;
            if (header)
                header_failing_.reset();
            if (header ||
                (failing_ > 0 && (failing_path_.empty() || failing_path_ == path) && --failing_ == 0)) {
                ++failed_syncs_;
                sync_failed(*node, path);
                return EIO;
            }
            synced(*node, path);
            return 0;
        }
        case Io::FOLDER:
            // The file and its journal share the folder.
            for (Name* each : {&file_, &journal_}) {
                refresh(*each);
                each->lasting = each->current;
            }
            return 0;
        case Io::OPEN: {
            refresh(*name);
            struct stat info {};
            // Noted before the open, because observe() can recognise a truncation only by
            // comparing with the size from before it.
            name->size_at_open = ::stat(path.c_str(), &info) == 0 ? std::uint64_t(info.st_size) : 0;
            return 0;
        }
        case Io::WRITE:
            if (header_failing_ == Io::WRITE && name == &journal_ && file_synced_) {
                header_failing_.reset();
                return EIO;
            }
            if (failing_write_ > 0 && (failing_write_path_.empty() || failing_write_path_ == path) &&
                --failing_write_ == 0) {
                // Left for the hook set in the constructor, which says how much of the failing
                // write still goes out.
                written_part_ = failing_write_part_;
                return failing_write_error_;
            }
            return 0;
        case Io::RESIZE:
        case Io::READ:
            return 0;
    }
    return 0;
}

// Unlike call(), checks no crash states: a read changes nothing on disk.
int CrashDisk::read_call(const std::string& path)
{
    if (checking_ || !name_of(path))
        return 0;
    return failing_read_ > 0 && (failing_read_path_.empty() || failing_read_path_ == path) && --failing_read_ == 0
               ? EIO
               : 0;
}

void CrashDisk::observe(const std::string& path, Io io, std::uint64_t at, std::string_view bytes)
{
    if (checking_)
        return;
    Name* name = name_of(path);
    if (!name)
        return;
    // Holding the old node keeps its address from being used for a new one, so the comparison
    // below can tell the same file from a replaced one.
    const std::shared_ptr<Node> before = name->current;
    refresh(*name);
    Node* node = name->current.get();
    if (!node)
        return;
    const auto cut = [&](std::uint64_t size) {
        const std::uint64_t was = node->size;
        node->pending.push_back(Op{true, size, {}});
        // The rest of the page it ends in, zeroed: a write of that page.
        if (size < was && size % page != 0)
            node->pending.push_back(
                Op{false, size, std::string(static_cast<std::size_t>(std::min(page_end(size), was) - size), '\0')});
        node->size = size;
    };
    switch (io) {
        case Io::OPEN: {
            // Opened with O_TRUNC over what it held.
            struct stat info {};
            if (name->current == before && name->size_at_open > 0 && ::stat(path.c_str(), &info) == 0 &&
                info.st_size == 0)
                cut(0);
            break;
        }
        case Io::WRITE:
            // The op keeps its own copy of the bytes, as a string_view owns none and the op is
            // replayed much later.
            node->pending.push_back(Op{false, at, std::string(bytes)});
            node->size = std::max<std::uint64_t>(node->size, at + bytes.size());
            break;
        case Io::RESIZE:
            cut(at);
            break;
        case Io::SYNC:
        case Io::FOLDER:
        case Io::READ:
            break;
    }
}

// Writes with plain system calls, past the journal's seams, so nothing here is recorded as an op
// of the program.
void CrashDisk::evict(const std::string& path, const Image& image, const Spans& spans)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    const std::uint64_t size = ::fstat(fd, &info) == 0 ? std::uint64_t(info.st_size) : 0;
    for (const auto& [from, to] : spans) {
        const std::uint64_t start = from / page * page;
        // Stops at the file's size so that the write does not grow it: for a span 4096 to 8192 in
        // a file of 6000 bytes, 1904 bytes are written. Where the image is shorter, zeros go out.
        const std::uint64_t stop = std::min(size, page_end(to));
        std::string disk(static_cast<std::size_t>(stop > start ? stop - start : 0), '\0');
        for (std::uint64_t at = start; at < stop && at < image.bytes.size(); ++at)
            disk[static_cast<std::size_t>(at - start)] = image.bytes[static_cast<std::size_t>(at)];
        if (!disk.empty() && ::pwrite(fd, disk.data(), disk.size(), static_cast<off_t>(start)) < 0)
            break;
    }
    ::close(fd);
}

void CrashDisk::crash_now()
{
    if (checking_)
        return;
    refresh(file_);
    refresh(journal_);
    // Each name may hold its lasting entry or its current one; of each, every write a failed sync
    // was given may be on disk or not, a page at a time, and every op since the last sync may be,
    // cut at a sector: one choice each.
    struct Source {
        const Node* node;   // null: no file
        std::size_t first;  // its first choice
    };
    struct Choice {
        std::vector<Source> sources;
        std::size_t entry = 0;  // which source, where there are two
    };
    std::vector<std::vector<Part>> parts;
    Choice choices[2];
    const Name* names[2] = {&file_, &journal_};
    for (int i = 0; i < 2; ++i) {
        const Name& name = *names[i];
        // The lasting entry comes first, so option 0 of the entry choice is the old entry and
        // option 1 the current one. Either may be null, which stands for no file.
        std::vector<const Node*> nodes{name.lasting.get()};
        if (name.current != name.lasting)
            nodes.push_back(name.current.get());
        if (nodes.size() == 2) {
            choices[i].entry = parts.size();
            // Only the index chosen matters here; the parts fill a slot so that the entry is
            // chosen along with the ops.
            parts.push_back({Part{0, 0}, Part{0, 1}});
        }
        for (const Node* node : nodes) {
            choices[i].sources.push_back({node, parts.size()});
            if (!node)
                continue;
            // Must add parts in the order in which state_of() uses them up.
            for (const Op& op : node->settled)
                if (op.uncertain)
                    parts.push_back(parts_of(op, page, random_));
            for (const Op& op : node->pending)
                parts.push_back(parts_of(op, sector, random_));
        }
    }
    std::vector<std::size_t> counts;
    for (const auto& each : parts)
        counts.push_back(each.size());

    const auto chosen_state = [&](const Choice& choice,
                              const std::vector<std::size_t>& chosen) -> std::optional<std::string> {
        const Source& source = choice.sources[choice.sources.size() == 2 && chosen[choice.entry] == 1 ? 1 : 0];
        if (!source.node)
            return std::nullopt;
        return state_of(*source.node, parts, source.first, chosen, true);
    };
    for (const std::vector<std::size_t>& chosen : choices_of(counts, every_state_up_to, random_)) {
        State state{chosen_state(choices[0], chosen).value_or(std::string()), chosen_state(choices[1], chosen)};
        // One hash per state is remembered instead of its bytes. The file's hash is multiplied so
        // that a file and journal with equal content do not cancel out, and an absent journal gets
        // a value of its own, apart from an empty one.
        const std::uint64_t key = std::hash<std::string_view>{}(state.file) * 0x9E3779B97F4A7C15ull ^
                                  (state.journal ? std::hash<std::string_view>{}(*state.journal) : 0x5bd1e995ull) ^
                                  (context_ * 0xC2B2AE3D27D4EB4Full);
        if (!seen_.insert(key).second)
            continue;
        ++checked_;
        // Set while the check runs, so that its calls through the seams leave the nodes this loop
        // points into alone. It is reset on an exception too, or later calls would go unfollowed.
        checking_ = true;
        try {
            check_(state);
        } catch (...) {
            checking_ = false;
            throw;
        }
        checking_ = false;
    }
}

}  // namespace tervalis::testing
