#include "h5/journal.h"

#include "h5/error.h"
#include "h5/spans.h"
#include "utils/log.h"
#include "utils/systemtext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace tervalis::h5 {

namespace {

// The journal's forms: the first names no file; the second names the file's device and inode;
// the third holds a fingerprint of the file's contents; the fourth the stamp the file ends with.
constexpr char magic[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '1'};
constexpr char magic_with_identity[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '2'};
constexpr char magic_with_fingerprint[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '3'};
constexpr char magic_with_stamp[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '4'};
constexpr std::size_t header_size = sizeof magic + 8 + 8 + 4;
constexpr std::size_t identity_header_size = header_size + 8 + 8;
constexpr std::size_t fingerprint_size = 32;
constexpr std::size_t fingerprint_header_size = header_size + fingerprint_size;
constexpr std::size_t stamp_header_size = header_size + journal::stamp_size;
// offset, length, then the bytes and a checksum
constexpr std::size_t record_overhead = 8 + 8 + 4;
// A note is a record at no offset: where a commit writes its stamp, and the stamp.
constexpr std::uint64_t note_offset = ~std::uint64_t(0);
// A stamp: its mark, the size the file reads with, a random identity and a checksum.
constexpr char stamp_magic[8] = {'T', 'V', 'P', 'S', 'T', 'M', 'P', '1'};
constexpr std::size_t identity_size = 16;
constexpr std::uint64_t stamp_bytes = journal::stamp_size;
static_assert(journal::stamp_size == sizeof stamp_magic + 8 + identity_size + 4);

// CRC-32 of the reflected polynomial 0xEDB88320, eight bytes a step: table k holds what a byte
// leaves after k further bytes.
std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t size)
{
    static const std::array<std::array<std::uint32_t, 256>, 8> tables = [] {
        std::array<std::array<std::uint32_t, 256>, 8> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (std::size_t k = 1; k < t.size(); ++k)
            for (std::uint32_t i = 0; i < 256; ++i)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        return t;
    }();
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto word = [](const unsigned char* p) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    };
    crc = ~crc;
    for (; size >= 8; bytes += 8, size -= 8) {
        const std::uint32_t low = crc ^ word(bytes);
        const std::uint32_t high = word(bytes + 4);
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^
              tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
    }
    for (; size > 0; ++bytes, --size)
        crc = tables[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t get64(const unsigned char* p)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

std::uint32_t get32(const unsigned char* p)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}


// Appends to `out` the record of `old_bytes` at `offset` in the interval `salt`, in place.
void append_record(std::string& out, std::uint64_t salt, std::uint64_t offset, std::string_view old_bytes)
{
    const std::size_t at = out.size();
    put64(out, offset);
    put64(out, old_bytes.size());
    out.append(old_bytes);
    std::string seed;
    put64(seed, salt);
    put32(out, crc32(crc32(0, seed.data(), seed.size()), out.data() + at, out.size() - at));
}

// The ranges of `pieces` (by offset, never overlapping) that reach into [from, to), whole.
template <class Pieces>
Spans spans_of(const Pieces& pieces, std::uint64_t from, std::uint64_t to)
{
    Spans spans;
    auto it = pieces.upper_bound(from);
    if (it != pieces.begin())
        --it;
    for (; it != pieces.end() && it->first < to; ++it)
        add_span(spans, it->first, it->first + it->second.size());
    return spans;
}

// Copies what `pieces` (by offset, never overlapping) hold of [offset, offset + count) over `out`.
template <class Pieces>
void overlay(const Pieces& pieces, std::uint64_t offset, std::size_t count, unsigned char* out)
{
    const std::uint64_t end = offset + count;
    auto it = pieces.upper_bound(offset);
    if (it != pieces.begin())
        --it;
    for (; it != pieces.end() && it->first < end; ++it) {
        const std::uint64_t from = std::max(offset, it->first);
        const std::uint64_t to = std::min(end, it->first + it->second.size());
        if (from < to)
            std::memcpy(out + (from - offset), it->second.data() + (from - it->first),
                        static_cast<std::size_t>(to - from));
    }
}

// Where `now` differs from `old`, of the same length: the runs [from, to) of offsets, each from its
// first differing byte to its last; runs less than a block of equal bytes apart are one.
std::vector<std::pair<std::size_t, std::size_t>> differing_runs(std::string_view old, const unsigned char* now)
{
    constexpr std::size_t block = 64;
    const auto* was = reinterpret_cast<const unsigned char*>(old.data());
    const std::size_t count = old.size();
    const auto equal_block = [&](std::size_t at) {
        return std::memcmp(was + at, now + at, std::min(block, count - at)) == 0;
    };
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t at = 0;
    while (at < count) {
        if (equal_block(at)) {
            at += block;
            continue;
        }
        std::size_t from = at;
        while (was[from] == now[from])
            ++from;
        std::size_t stop = std::min(count, at + block);
        while (stop < count && !equal_block(stop))
            stop = std::min(count, stop + block);
        std::size_t to = stop;
        while (was[to - 1] == now[to - 1])
            --to;
        runs.emplace_back(from, to);
        at = stop;
    }
    return runs;
}

// The unit in which the system caches a file, and lets go of it.
std::uint64_t page_size()
{
    static const std::uint64_t size = std::max<std::uint64_t>(4096, std::uint64_t(::sysconf(_SC_PAGESIZE)));
    return size;
}

// Zeros to write from, as many as a page or 64 KiB.
const unsigned char* zero_bytes()
{
    static const std::vector<unsigned char> none(std::max<std::uint64_t>(page_size(), 65536));
    return none.data();
}

// What a fingerprint reads of a file of `size` bytes: its first pages (the HDF5 superblock and
// the root group's first records), pages spread over the rest, and its last page.
std::vector<std::pair<std::uint64_t, std::uint64_t>> sampled(std::uint64_t size)
{
    constexpr std::uint64_t first_pages = 65536;
    constexpr std::uint64_t page = 4096;
    constexpr std::uint64_t spread = 16;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> parts;
    const std::uint64_t first = std::min(size, first_pages);
    if (first > 0)
        parts.emplace_back(0, first);
    const auto add = [&](std::uint64_t from, std::uint64_t to) {
        from = std::max(from, first);
        to = std::min(to, size);
        if (from < to)
            parts.emplace_back(from, to);
    };
    for (std::uint64_t k = 1; k <= spread; ++k) {
        const std::uint64_t at = size / (spread + 1) * k / page * page;
        add(at, at + page);
    }
    add(size - std::min(size, page), size);
    return parts;
}

// The fingerprint of a file of `size` bytes, whose sampled parts `read` gives.
template <class Read>
std::string fingerprint(std::uint64_t size, Read&& read)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    std::string head;
    put64(head, size);
    hash.addData(QByteArrayView(head.data(), qsizetype(head.size())));
    std::vector<unsigned char> bytes;
    for (const auto& [from, to] : sampled(size)) {
        bytes.resize(static_cast<std::size_t>(to - from));
        read(from, bytes.size(), bytes.data());
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    const QByteArray digest = hash.result();
    return std::string(digest.constData(), std::size_t(digest.size()));
}

std::string fingerprint_header(std::uint64_t salt, std::uint64_t size, const std::string& print)
{
    std::string out(magic_with_fingerprint, sizeof magic_with_fingerprint);
    put64(out, salt);
    put64(out, size);
    out += print;
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

// A refusal of the system: `text` (translated) with the path as %1 and the system's reason as %2.
[[noreturn]] void fail_errno(const char* text, const std::string& path, int error)
{
    throw SystemError(storage_text(text, path, system_error_text(error)), error);
}

JournaledFile::Fault& fault()
{
    static auto* installed = new JournaledFile::Fault;
    return *installed;
}

// The error the test seam injects into this call, 0 for none.
int injected(const std::string& path, JournaledFile::Io io)
{
    return fault() ? fault()(path, io) : 0;
}

JournaledFile::Fault& read_fault()
{
    static auto* installed = new JournaledFile::Fault;
    return *installed;
}

JournaledFile::AllocationFault& allocation_fault()
{
    static auto* installed = new JournaledFile::AllocationFault;
    return *installed;
}

JournaledFile::Observer& observer()
{
    static auto* installed = new JournaledFile::Observer;
    return *installed;
}

// Tells the test seam's observer what went through.
void observed(const std::string& path, JournaledFile::Io io, std::uint64_t at, std::string_view bytes = {})
{
    if (observer())
        observer()(path, io, at, bytes);
}

// ::open, unless the test seam fails it.
int open_path(const std::string& path, int flags, mode_t mode = 0)
{
    if (const int error = injected(path, JournaledFile::Io::OPEN)) {
        errno = error;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags, mode);
    if (fd >= 0)
        observed(path, JournaledFile::Io::OPEN, 0);
    return fd;
}

void sync_data(int fd, const std::string& path)
{
    if (const int error = injected(path, JournaledFile::Io::SYNC))
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\" to disk: %2"), path, error);
#ifdef __linux__
    const int status = ::fdatasync(fd);
#else
    const int status = ::fsync(fd);
#endif
    if (status != 0)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\" to disk: %2"), path, errno);
}

// Makes the folder entries of `path` lasting. Where `required`, a failure throws: a journal whose
// entry may be lost must not be relied on.
void sync_folder(const std::string& path, bool required = false)
{
    if (const int error = injected(path, JournaledFile::Io::FOLDER)) {
        if (required)
            fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot write the folder of \"%1\" to disk: %2"), path,
                       error);
        return;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (required)
            fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot open the folder of \"%1\": %2"), path, errno);
        return;
    }
    // Some file systems cannot sync a folder at all (EINVAL): their entries are written at once.
    const int status = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (status != 0 && required && error != EINVAL)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot write the folder of \"%1\" to disk: %2"), path,
                   error);
}

JournaledFile::WrittenPart& written_part()
{
    static auto* installed = new JournaledFile::WrittenPart;
    return *installed;
}

// Writes all `count` bytes, counting in `done` those that went through, also when it fails part way.
void write_all(int fd, const void* data, std::size_t count, std::uint64_t offset, const std::string& path,
               std::size_t* done = nullptr)
{
    int error = injected(path, JournaledFile::Io::WRITE);
    if (count == 0)
        error = 0;
    // A write the seam fails writes only what it lets through first.
    const std::size_t through = error == 0 ? count : std::min(count, written_part() ? written_part()(path, count) : 0);
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::uint64_t at = offset;
    std::size_t written = 0;
    while (written < through) {
        const ssize_t n = ::pwrite(fd, bytes + written, through - written, static_cast<off_t>(offset + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<std::size_t>(n);
        if (done)
            *done += static_cast<std::size_t>(n);
    }
    if (written > 0 || error == 0)
        observed(path, JournaledFile::Io::WRITE, at, std::string_view(static_cast<const char*>(data), written));
    if (error != 0)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\": %2"), path, error);
}

// What the system tells of the file open at `fd`.
struct stat status_of(int fd, const std::string& path)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot read the size of \"%1\": %2"), path, errno);
    return info;
}

std::uint64_t size_of(int fd, const std::string& path)
{
    return static_cast<std::uint64_t>(status_of(fd, path).st_size);
}

// Reads up to `count` bytes; returns how many there were before the end of the file.
std::size_t read_some(int fd, void* data, std::size_t count, std::uint64_t offset, const std::string& path)
{
    if (const int error = read_fault() ? read_fault()(path, JournaledFile::Io::READ) : 0; error && count > 0)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot read \"%1\": %2"), path, error);
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t done = ::pread(fd, bytes + total, count - total, static_cast<off_t>(offset + total));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot read \"%1\": %2"), path, errno);
        if (done == 0)
            break;
        total += static_cast<std::size_t>(done);
    }
    return total;
}

void resize(int fd, std::uint64_t size, const std::string& path)
{
    if (const int error = injected(path, JournaledFile::Io::RESIZE))
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot change the size of \"%1\": %2"), path, error);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot change the size of \"%1\": %2"), path, errno);
    observed(path, JournaledFile::Io::RESIZE, size);
}

std::mutex registry_mutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<JournaledFile>>& registry()
{
    static auto* files = new std::map<std::pair<dev_t, ino_t>, std::weak_ptr<JournaledFile>>;
    return *files;
}

JournaledFile::Figures figures_seen;

struct Record {
    std::uint64_t offset;
    const unsigned char* bytes;
    std::size_t length;
};

// A journal's records, and its notes of where a commit wrote its stamp.
struct Records {
    std::vector<Record> undo;
    std::vector<std::pair<std::uint64_t, std::string_view>> stamps;
};

// The complete records of one interval (`salt`) in a journal's bytes from `at`, up to the first
// torn one or one of another interval.
Records complete_records(std::string_view bytes, std::size_t at, std::uint64_t salt)
{
    std::string seed;
    put64(seed, salt);
    const std::uint32_t seeded = crc32(0, seed.data(), seed.size());
    Records records;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    while (at <= bytes.size() && bytes.size() - at >= record_overhead) {
        const unsigned char* p = data + at;
        const std::uint64_t offset = get64(p);
        const std::uint64_t length = get64(p + 8);
        if (length > bytes.size() - at - record_overhead)
            break;
        const std::size_t body = 16 + static_cast<std::size_t>(length);
        if (get32(p + body) != crc32(seeded, p, body)) {
            // A note is only ever written over a note, which has its head: one torn at a sector hides
            // none of the notes after it.
            if (offset == note_offset && length == 8 + stamp_bytes) {
                at += body + 4;
                continue;
            }
            break;
        }
        if (offset != note_offset)
            records.undo.push_back({offset, p + 16, static_cast<std::size_t>(length)});
        else if (length == 8 + stamp_bytes)
            records.stamps.emplace_back(get64(p + 16), std::string_view(reinterpret_cast<const char*>(p + 24), stamp_bytes));
        at += body + 4;
    }
    return records;
}

// What writing the records back puts in the file: each byte as the first record of it holds it. A
// commit that failed and was tried again recorded, the second time, what the first one had written:
// the first record of a range holds what the last commit left.
std::vector<Record> restoring(const std::vector<Record>& records)
{
    std::vector<Record> pieces;
    Spans covered;
    for (const Record& record : records) {
        for (const auto& [from, to] : outside(covered, record.offset, record.offset + record.length))
            pieces.push_back({from, record.bytes + (from - record.offset), static_cast<std::size_t>(to - from)});
        add_span(covered, record.offset, record.offset + record.length);
    }
    return pieces;
}

// What the file reads at [at, at + count) once `pieces` (of restoring()) are written back.
std::string restored(int fd, const std::vector<Record>& pieces, std::uint64_t at, std::size_t count,
                     const std::string& path)
{
    std::string bytes(count, '\0');
    read_some(fd, bytes.data(), count, at, path);
    for (const Record& piece : pieces) {
        const std::uint64_t from = std::max(at, piece.offset);
        const std::uint64_t to = std::min<std::uint64_t>(at + count, piece.offset + piece.length);
        if (from < to)
            std::memcpy(bytes.data() + (from - at), piece.bytes + (from - piece.offset),
                        static_cast<std::size_t>(to - from));
    }
    return bytes;
}

// Writes the records back over `fd`, each byte once, as the first record of it holds it. What they
// hold of the last commit's stamp at `stamp_at` goes first, synced: the rest may go over the stamp
// of a later commit that failed, the only one left on disk, and a file stopped in between must still
// hold a stamp its journal rolls back from. The caller syncs the rest.
void write_back(int fd, const std::vector<Record>& records, std::optional<std::uint64_t> stamp_at,
                const std::string& path)
{
    const std::vector<Record> pieces = restoring(records);
    const auto put = [&](const Record& piece, std::uint64_t from, std::uint64_t to) {
        write_all(fd, piece.bytes + (from - piece.offset), static_cast<std::size_t>(to - from), from, path);
    };
    Spans stamp;
    if (stamp_at) {
        add_span(stamp, *stamp_at, *stamp_at + stamp_bytes);
        bool wrote = false;
        for (const Record& piece : pieces) {
            const std::uint64_t from = std::max(piece.offset, *stamp_at);
            const std::uint64_t to = std::min(piece.offset + piece.length, *stamp_at + stamp_bytes);
            if (from < to) {
                put(piece, from, to);
                wrote = true;
            }
        }
        if (wrote)
            sync_data(fd, path);
    }
    for (const Record& piece : pieces)
        for (const auto& [from, to] : outside(stamp, piece.offset, piece.offset + piece.length))
            put(piece, from, to);
}

// Whether the file holds what writing the records back would leave, already. Read a block at a
// time: a record may be as large as the journal.
bool restores_nothing(int fd, const std::vector<Record>& records, const std::string& path)
{
    std::vector<unsigned char> found(65536);
    for (const Record& piece : restoring(records))
        for (std::size_t at = 0; at < piece.length; at += found.size()) {
            const std::size_t count = std::min(found.size(), piece.length - at);
            if (read_some(fd, found.data(), count, piece.offset + at, path) != count ||
                std::memcmp(found.data(), piece.bytes + at, count) != 0)
                return false;
        }
    return true;
}

// The size a whole stamp at `at` names; none when the bytes are no stamp, or one of a file larger.
std::optional<std::uint64_t> stamped_size(const unsigned char* bytes, std::uint64_t at)
{
    if (std::memcmp(bytes, stamp_magic, sizeof stamp_magic) != 0 ||
        get32(bytes + stamp_bytes - 4) != crc32(0, bytes, stamp_bytes - 4))
        return std::nullopt;
    const std::uint64_t size = get64(bytes + sizeof stamp_magic);
    if (size > at)
        return std::nullopt;
    return size;
}

std::string new_identity()
{
    std::array<quint32, identity_size / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::string identity;
    for (const quint32 word : words)
        put32(identity, word);
    return identity;
}

// Where a file of `size` bytes whose last bytes are `tail` (up to two stamps' worth) holds its
// stamp: in its last place, or in the one before with zeros after it. None when it has no stamp.
std::optional<std::uint64_t> stamp_place_in(std::string_view tail, std::uint64_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.data());
    if (tail.size() >= stamp_bytes && stamped_size(bytes + tail.size() - stamp_bytes, size - stamp_bytes))
        return size - stamp_bytes;
    if (tail.size() >= 2 * stamp_bytes &&
        std::all_of(tail.end() - stamp_bytes, tail.end(), [](char c) { return c == 0; }) &&
        stamped_size(bytes + tail.size() - 2 * stamp_bytes, size - 2 * stamp_bytes))
        return size - 2 * stamp_bytes;
    return std::nullopt;
}

// The stamp a file of `size` bytes ends with, read from `fd`, and where it is; none when it has none.
std::optional<std::pair<std::uint64_t, std::string>> stamp_of(int fd, std::uint64_t size, const std::string& path)
{
    std::string tail(static_cast<std::size_t>(std::min<std::uint64_t>(size, 2 * stamp_bytes)), '\0');
    if (read_some(fd, tail.data(), tail.size(), size - tail.size(), path) != tail.size())
        return std::nullopt;
    const std::optional<std::uint64_t> at = stamp_place_in(tail, size);
    if (!at)
        return std::nullopt;
    return std::pair{*at, tail.substr(static_cast<std::size_t>(*at - (size - tail.size())), stamp_bytes)};
}

// Whether the file holds `stamp` at `at`.
bool holds(int fd, std::uint64_t size, std::uint64_t at, std::string_view stamp, const std::string& path)
{
    if (at > size || size - at < stamp.size())
        return false;
    std::string bytes(stamp.size(), '\0');
    return read_some(fd, bytes.data(), bytes.size(), at, path) == bytes.size() && bytes == stamp;
}

}  // namespace

void JournaledFile::set_fault(Fault hook)
{
    fault() = std::move(hook);
}

namespace {
std::uint64_t unsynced_limit_set = 0;
std::uint64_t held_limit_set = 0;
}  // namespace

void JournaledFile::set_unsynced_limit(std::uint64_t bytes)
{
    unsynced_limit_set = bytes;
}

std::uint64_t JournaledFile::unsynced_limit()
{
    return unsynced_limit_set > 0 ? unsynced_limit_set : usual_unsynced_limit;
}

void JournaledFile::set_read_fault(Fault hook)
{
    read_fault() = std::move(hook);
}

void JournaledFile::set_allocation_fault(AllocationFault hook)
{
    allocation_fault() = std::move(hook);
}

void JournaledFile::set_observer(Observer hook)
{
    observer() = std::move(hook);
}

void JournaledFile::set_written_before_failure(WrittenPart hook)
{
    written_part() = std::move(hook);
}

namespace {
int lock_refused = 0;
}  // namespace

void JournaledFile::set_lock_refused(int error)
{
    lock_refused = error;
}

JournaledFile::Lock JournaledFile::take_lock(int fd)
{
    if (lock_refused == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::HELD;
    if (lock_refused != 0)
        errno = lock_refused;
    // File systems without locks take the file unlocked.
    return errno == ENOSYS || errno == ENOLCK || errno == EOPNOTSUPP ? Lock::VOLUME_REFUSES : Lock::FAILED;
}

namespace journal {

std::string stamp(std::uint64_t size, std::string_view identity)
{
    std::string out(stamp_magic, sizeof stamp_magic);
    put64(out, size);
    std::string id(identity.substr(0, identity_size));
    id.resize(identity_size, '\0');
    out += id;
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

std::string new_tail(std::uint64_t size)
{
    // The place after the stamp is the next commit's, so that a commit that keeps the size the
    // file reads with keeps the file's.
    return stamp(size, new_identity()) + std::string(stamp_bytes, '\0');
}

std::uint64_t unstamped_size(std::string_view file)
{
    const std::optional<std::uint64_t> at =
        stamp_place_in(file.substr(file.size() - std::min<std::size_t>(file.size(), 2 * stamp_bytes)), file.size());
    return at ? *stamped_size(reinterpret_cast<const unsigned char*>(file.data()) + *at, *at) : file.size();
}

std::string header(std::uint64_t salt, std::uint64_t end, std::string_view stamp)
{
    std::string out(magic_with_stamp, sizeof magic_with_stamp);
    put64(out, salt);
    put64(out, end);
    std::string whole(stamp.substr(0, stamp_bytes));
    whole.resize(stamp_bytes, '\0');
    out += whole;
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

std::string note(std::uint64_t salt, std::uint64_t offset, std::string_view stamp)
{
    std::string body;
    put64(body, offset);
    body.append(stamp);
    return record(salt, note_offset, body);
}

std::string header(std::uint64_t salt, std::string_view committed)
{
    const std::string print = fingerprint(committed.size(), [&](std::uint64_t at, std::size_t count, unsigned char* out) {
        std::memcpy(out, committed.data() + at, count);
    });
    return fingerprint_header(salt, committed.size(), print);
}

std::string header(std::uint64_t salt, std::uint64_t size)
{
    std::string out(magic, sizeof magic);
    put64(out, salt);
    put64(out, size);
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

std::string header(std::uint64_t salt, std::uint64_t size, std::uint64_t device, std::uint64_t inode)
{
    std::string out(magic_with_identity, sizeof magic_with_identity);
    put64(out, salt);
    put64(out, size);
    put64(out, device);
    put64(out, inode);
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

std::string record(std::uint64_t salt, std::uint64_t offset, std::string_view old_bytes)
{
    std::string out;
    out.reserve(record_overhead + old_bytes.size());
    append_record(out, salt, offset, old_bytes);
    return out;
}

}  // namespace journal

JournaledFile::JournaledFile(std::string path) : path_(std::move(path)), journal_(journal_path(path_)) {}

JournaledFile::~JournaledFile()
{
    try {
        close();
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

std::string JournaledFile::set_aside_path(const std::string& path)
{
    const std::string first = journal_path(path) + ".stale";
    for (int number = 1; number < 100000; ++number) {
        const std::string name = number == 1 ? first : first + "-" + std::to_string(number);
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0)
            continue;
        if (errno == ENOENT)
            return name;
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot look for a free name beside \"%1\": %2"), path,
                   errno);
    }
    throw Error(storage_text(
        QT_TRANSLATE_NOOP("Storage", "cannot set aside the journal of \"%1\": too many are kept beside it"),
        path));
}

std::shared_ptr<JournaledFile> JournaledFile::find(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return nullptr;
    const std::lock_guard<std::mutex> guard(registry_mutex);
    const auto found = registry().find({info.st_dev, info.st_ino});
    return found == registry().end() ? nullptr : found->second.lock();
}

std::shared_ptr<JournaledFile> JournaledFile::open(const std::string& path)
{
    if (std::shared_ptr<JournaledFile> open = find(path); open && open->fd_ >= 0)
        return open;
    std::shared_ptr<JournaledFile> file(new JournaledFile(path));
    file->fd_ = open_path(path, O_RDWR | O_CLOEXEC);
    if (file->fd_ < 0) {
        const int error = errno;
        if (error == ENOENT)
            throw NotFoundError(storage_text(QT_TRANSLATE_NOOP("Storage", "no file \"%1\""), path));
        if (error == EACCES || error == EPERM) {
            // Where it can be read, only writing is refused.
            const int probe = open_path(path, O_RDONLY | O_CLOEXEC);
            const bool readable = probe >= 0 || (errno != EACCES && errno != EPERM);
            if (probe >= 0)
                ::close(probe);
            fail_errno(
                readable
                    ? QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\" for writing: permission denied (%2)")
                    : QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\" for reading: permission denied (%2)"),
                path, error);
        }
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\" for reading and writing: %2"), path,
                   error);
    }
    if (const Lock lock = take_lock(file->fd_); lock != Lock::HELD) {
        const int error = errno;
        if (lock == Lock::FAILED && error == EWOULDBLOCK)
            throw LockedError(storage_text(
                QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\": it is locked: another program has it open"),
                path));
        if (lock == Lock::FAILED)
            fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot lock \"%1\": %2"), path, error);
        file->unlocked_ = true;
    }
    const struct stat info = status_of(file->fd_, path);
    if (!S_ISREG(info.st_mode))
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\": it is not a regular file"), path));
    file->device_ = info.st_dev;
    file->inode_ = info.st_ino;
    file->roll_back();
    file->begin_interval(false);
    const std::lock_guard<std::mutex> guard(registry_mutex);
    registry()[{file->device_, file->inode_}] = file;
    return file;
}

void JournaledFile::roll_back()
{
    // Read only: a journal the program may not write (read-only, or another user's) is removed or set
    // aside all the same, as its folder allows; only a way back writes it, opened for that.
    const int journal = ::open(journal_.c_str(), O_RDONLY | O_CLOEXEC);
    if (journal < 0) {
        if (errno == ENOENT)
            return;
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot read the journal \"%1\": %2"), journal_, errno);
    }
    const struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{journal};
    // Into room of its own size, at once: a journal may be as large as a save's changes.
    std::string bytes(static_cast<std::size_t>(size_of(journal, journal_)), '\0');
    bytes.resize(read_some(journal, bytes.data(), bytes.size(), 0, journal_));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The journal as read is in the system's memory, not known to be on disk: a sync of the program
    // that wrote it may have failed, and written a later header there. On disk before the first
    // write back, so that a way back stopped anywhere is one the next open finds again.
    const auto journal_to_disk = [&] {
        const int writable = open_path(journal_, O_RDWR | O_CLOEXEC);
        if (writable < 0)
            fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\" for reading and writing: %2"), journal_,
                       errno);
        const Closing closing_writable{writable};
        write_all(writable, bytes.data(), bytes.size(), 0, journal_);
        sync_data(writable, journal_);
    };

    const auto whole = [&](const char* form, std::size_t size) {
        return bytes.size() >= size && std::memcmp(data, form, sizeof magic) == 0 &&
               get32(data + size - 4) == crc32(0, data, size - 4);
    };
    std::size_t header_end = 0;
    std::size_t marked = header_size;  // the header its mark names; the shortest one without a known mark
    for (const auto& [form, size] :
         {std::pair{magic_with_stamp, stamp_header_size}, std::pair{magic_with_fingerprint, fingerprint_header_size},
          std::pair{magic_with_identity, identity_header_size}, std::pair{magic, header_size}}) {
        if (bytes.size() >= sizeof magic && std::memcmp(data, form, sizeof magic) == 0)
            marked = size;
        if (header_end == 0 && whole(form, size))
            header_end = size;
    }
    if (header_end == 0) {
        // A journal cut short inside its header never reached the disk whole, nor then any write
        // to the file; nor did one of zeros alone (its size reached the disk, none of its bytes);
        // one with no room for a record past its header, no write in place. Any
        // other may hold the only copy of what a torn save wrote over (one of a later form, or
        // whose header was damaged): it is kept, and so is one whose file a save was writing past
        // its end (it does not end with a stamp), so that the notice that the file was left as it
        // is tells the truth.
        const auto ends_stamped = [&] {
            struct stat info {};
            return ::fstat(fd_, &info) == 0 && stamp_of(fd_, static_cast<std::uint64_t>(info.st_size), path_);
        };
        if (bytes.size() < marked || std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; }) ||
            (bytes.size() < marked + record_overhead + 1 && ends_stamped())) {
            ::unlink(journal_.c_str());
            return;
        }
        set_aside(true);
        return;
    }
    const std::uint64_t salt = get64(data + sizeof magic);
    const std::uint64_t saved_size = get64(data + sizeof magic + 8);
    const Records found = complete_records(bytes, header_end, salt);
    const std::vector<Record>& records = found.undo;
    // Unlocked, a journal that records no save may be that of an opening at work between its saves:
    // kept, and nothing written, for that one to find it gone before its next save.
    if (unlocked_ && records.empty() && found.stamps.empty()) {
        set_aside(false, true);
        return;
    }
    const std::uint64_t size = size_of(fd_, path_);

    // Where the interval's version holds its stamp, of the two places at its end.
    std::optional<std::uint64_t> stamp_at;
    if (header_end == stamp_header_size) {
        const std::string_view committed(bytes.data() + sizeof magic + 16, stamp_bytes);
        const std::vector<Record> pieces = restoring(records);
        for (const std::uint64_t back : {stamp_bytes, 2 * stamp_bytes})
            if (!stamp_at && saved_size >= back &&
                restored(fd_, pieces, saved_size - back, stamp_bytes, path_) == committed)
                stamp_at = saved_size - back;
    }

    // A writer stopped between commits, or before its commit wrote anything: nothing to undo.
    if (size == saved_size && restores_nothing(fd_, records, path_)) {
        // Or a rollback whose sync failed: the file reads as rolled back from pages the disk may
        // not hold. Written again, they are synced before the journal goes; so is a cut whose sync
        // failed, which left the file at its size only as the system shows it.
        if (!records.empty()) {
            journal_to_disk();
            write_back(fd_, records, stamp_at, path_);
        }
        sync_data(fd_, path_);
        ::unlink(journal_.c_str());
        sync_folder(journal_);
        return;
    }

    // A commit cuts the file only where it recorded what it cuts.
    Spans supplied;
    for (const Record& record : records)
        add_span(supplied, record.offset, record.offset + record.length);
    bool own = outside(supplied, size, saved_size).empty();
    if (header_end == stamp_header_size) {
        // The file's own bytes must hold the stamp of the interval's version, which no commit
        // writes over before its own stamp is on disk, or the stamp of one of its commits.
        const std::string_view committed(bytes.data() + sizeof magic + 16, stamp_bytes);
        bool known = false;
        for (const std::uint64_t back : {stamp_bytes, 2 * stamp_bytes})
            known = known || (saved_size >= back && holds(fd_, size, saved_size - back, committed, path_));
        for (const auto& [at, written] : found.stamps)
            known = known || holds(fd_, size, at, written, path_);
        own = own && known;
    } else if (header_end == fingerprint_header_size) {
        // The file as the records would leave it must be the one the interval began with. The
        // bytes the records supply prove nothing: the file must supply enough of the compared ones
        // that a match is no chance (all of them in a file too small for that).
        std::uint64_t compared = 0;
        const std::string restored =
            fingerprint(saved_size, [&](std::uint64_t at, std::size_t count, unsigned char* out) {
                const std::size_t got =
                    at < size ? read_some(fd_, out, static_cast<std::size_t>(std::min<std::uint64_t>(count, size - at)),
                                          at, path_)
                              : 0;
                std::memset(out + got, 0, count - got);
                for (const auto& [from, to] : outside(supplied, at, at + count))
                    compared += from < size ? std::min(to, size) - from : 0;
                for (auto it = records.rbegin(); it != records.rend(); ++it) {
                    const std::uint64_t from = std::max(at, it->offset);
                    const std::uint64_t to = std::min<std::uint64_t>(at + count, it->offset + it->length);
                    if (from < to)
                        std::memcpy(out + (from - at), it->bytes + (from - it->offset), static_cast<std::size_t>(to - from));
                }
            });
        own = own && compared >= std::min<std::uint64_t>(512, saved_size) &&
              std::memcmp(restored.data(), data + sizeof magic + 16, fingerprint_size) == 0;
    } else if (header_end == identity_header_size) {
        own = own && get64(data + header_size - 4) == static_cast<std::uint64_t>(device_) &&
              get64(data + header_size + 4) == static_cast<std::uint64_t>(inode_);
    } else {
        // The first form names no file: nothing shows that it is this one's.
        own = false;
    }
    if (!own) {
        // A commit records what it writes over before it writes in place: an interval without a
        // record wrote nothing but past its file's end. The file is not this one's as it was then
        // (another program wrote it since): the journal undoes nothing of it.
        if (records.empty() && found.stamps.empty()) {
            ::unlink(journal_.c_str());
            sync_folder(journal_);
            return;
        }
        set_aside(false);
        return;
    }
    // The records on disk before the cut: a disk may keep the cut and lose the writes, which would
    // leave the file part rolled back and without either stamp.
    if (!records.empty()) {
        journal_to_disk();
        write_back(fd_, records, stamp_at, path_);
        sync_data(fd_, path_);
    }
    if (size != saved_size) {
        resize(fd_, saved_size, path_);
        sync_data(fd_, path_);
    }
    ::unlink(journal_.c_str());
    sync_folder(journal_);
    recovery_.kind = Recovery::Kind::ROLLED_BACK;
    log::warning(QCoreApplication::translate("Logging",
                                             "The project \"%1\" was not closed by the program that "
                                             "last wrote it: it was rolled back to its last save")
                     .arg(QString::fromStdString(path_)));
}

void JournaledFile::set_aside(bool unreadable, bool maybe_in_use)
{
    const std::string aside = set_aside_path(path_);
    if (::rename(journal_.c_str(), aside.c_str()) != 0)
        fail_errno(QT_TRANSLATE_NOOP("Storage", "cannot set aside the journal \"%1\": %2"), journal_, errno);
    sync_folder(journal_);
    recovery_ = {Recovery::Kind::SET_ASIDE, aside, unreadable, maybe_in_use};
    log::warning((maybe_in_use ? QCoreApplication::translate("Logging",
                                                             "The project \"%1\" is on a volume that does not lock "
                                                             "files, and a journal was beside it: another program may "
                                                             "have it open. The journal was kept as \"%2\"")
                  : unreadable ? QCoreApplication::translate("Logging",
                                                             "The journal beside the project \"%1\" cannot be read "
                                                             "(it is of a later form or damaged): it was not applied "
                                                             "and was kept as \"%2\"")
                               : QCoreApplication::translate("Logging",
                                                             "The journal beside the project \"%1\" is not this "
                                                             "file's own: it was not applied and was kept as \"%2\""))
                     .arg(QString::fromStdString(path_), QString::fromStdString(aside)));
}

void JournaledFile::begin_interval(bool to_disk)
{
    end_ = physical_ = extent_ = size_of(fd_, path_);
    zeroed_from_ = no_cut;
    // Past the end, the last page may hold what an earlier opening's failed sync left there.
    unzeroed_from_ = end_ % page_size() != 0 ? end_ : no_cut;
    const auto stamped = stamp_of(fd_, end_, path_);
    stamp_ = stamped ? stamped->second : std::string();
    stamp_at_ = stamped ? stamped->first : end_;
    base_ = stamped ? *stamped_size(reinterpret_cast<const unsigned char*>(stamp_.data()), stamp_at_) : end_;
    size_ = cut_ = base_;
    stamps_.clear();
    if (stamped)
        stamps_.emplace_back(stamp_at_, stamp_);
    salt_ = QRandomGenerator::global()->generate64();
    recorded_.clear();
    wrote_in_place_ = false;
    journal_copy_.clear();
    journal_size_ = header_bytes_ = 0;
    header_on_disk_ = false;
    if (journal_fd_ < 0) {
        journal_fd_ = open_path(journal_, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (journal_fd_ < 0)
            fail_errno(
                QT_TRANSLATE_NOOP("Storage", "cannot create the journal \"%1\" beside the project: %2"),
                journal_, errno);
        journal_created_ = true;
    }
    // Written at once, unsynced, so that a volume that fills up after the open still has the
    // journal's first block; on disk before the first write to the file.
    write_header();
    if (to_disk)
        header_to_disk();
}

void JournaledFile::header_to_disk()
{
    written_ = true;
    if (header_on_disk_)
        return;
    // Only while nothing was written past the file's end in this interval: the stamp goes there.
    if (stamp_.empty() && journal_size_ == header_bytes_ && physical_ <= end_) {
        try {
            stamp_file();
            journal_copy_.clear();  // the header names the stamp
        } catch (const SystemError& e) {
            // A full volume, or a file that may not grow: the interval goes on without a stamp,
            // so that what fits in place can still be saved.
            if (e.code() != ENOSPC && e.code() != EFBIG && e.code() != EDQUOT)
                throw;
            log::exception(e);
        }
    }
    if (journal_copy_.empty())
        write_header();
    else  // the journal as this interval wrote it, after a failure that may have lost some of it
        write_all(journal_fd_, journal_copy_.data(), journal_copy_.size(), 0, journal_);
    sync_journal();
}

void JournaledFile::sync_journal()
{
    sync_data(journal_fd_, journal_);
    if (journal_created_)
        sync_folder(journal_, true);
    header_on_disk_ = true;
    journal_created_ = false;
    // Over a later header a failed commit's sync may have put there.
    failed_save_may_stand_ = false;
}

std::string JournaledFile::interval_header(std::uint64_t salt, std::uint64_t end, const std::string& stamp) const
{
    if (!stamp.empty())
        return journal::header(salt, end, stamp);
    // A file that has no room for a stamp: the earlier form, with a fingerprint of its contents.
    return fingerprint_header(salt, end, fingerprint(end, [&](std::uint64_t at, std::size_t count, unsigned char* out) {
                                  const std::size_t got = read_some(fd_, out, count, at, path_);
                                  std::memset(out + got, 0, count - got);
                              }));
}

void JournaledFile::write_header()
{
    header_on_disk_ = false;
    const std::string head = interval_header(salt_, end_, stamp_);
    resize(journal_fd_, 0, journal_);
    write_all(journal_fd_, head.data(), head.size(), 0, journal_);
    journal_copy_ = head;
    tail_notes_.clear();
    journal_size_ = header_bytes_ = head.size();
}

void JournaledFile::stamp_file()
{
    // Nothing was written to the file in this interval yet: past its end is new space.
    const std::string tail = journal::new_tail(base_);
    const std::string stamp = tail.substr(0, stamp_bytes);
    write_all(fd_, tail.data(), tail.size(), end_, path_);
    sync_file();
    stamps_ = {{end_, stamp}};
    stamp_at_ = end_;
    end_ += tail.size();
    extent_ = std::max(extent_, end_);
    count_held();
    stamp_ = stamp;
    physical_ = std::max(physical_, end_);
}

void JournaledFile::sync_file()
{
    try {
        sync_data(fd_, path_);
    } catch (...) {
        hold_unsynced();
        if (zeroed_from_ != no_cut && zeroed_from_ % page_size() != 0)
            unzeroed_from_ = std::min(unzeroed_from_, zeroed_from_);
        throw;
    }
    // On disk now, and in memory no more.
    extent_ = std::max(extent_, unsynced_end());
    drop_unsynced(0);
    zeroed_from_ = no_cut;
}

void JournaledFile::resize_file(std::uint64_t size)
{
    // Whether or not the change goes through.
    extent_ = std::min(extent_, size);
    resize(fd_, size, path_);
}

void JournaledFile::zero_cut_page(std::uint64_t eof, std::uint64_t to)
{
    if (unzeroed_from_ == no_cut || to <= eof)
        return;
    const std::uint64_t page = page_size();
    const std::uint64_t page_end = (unzeroed_from_ + page - 1) / page * page;
    const std::uint64_t from = std::max(eof, unzeroed_from_);
    const std::uint64_t stop = std::min(to, page_end);
    if (from < stop) {
        write_all(fd_, zero_bytes(), static_cast<std::size_t>(stop - from), from, path_);
        keep_unsynced(from, stop, zero_bytes());
    }
    unzeroed_from_ = to >= page_end ? no_cut : std::max(unzeroed_from_, to);
}

void JournaledFile::note_cut(std::uint64_t size)
{
    zeroed_from_ = std::min(zeroed_from_, size);
    // Past the page it ends in the file is free. Its own zeros in that page reach only as far as the
    // file did: what lay past that, a failed sync may still have left as it was.
    const std::uint64_t page = page_size();
    if (unzeroed_from_ != no_cut && (size + page - 1) / page * page <= unzeroed_from_ / page * page)
        unzeroed_from_ = no_cut;
}

void JournaledFile::hold_unsynced()
{
    // A failed sync leaves the pages it could not write clean: a later sync succeeds without them,
    // and a page the system lets go reads as the disk holds it (at once on some file systems). What
    // was written is written again from the kept copy by the next commit.
    holding_ = true;
    try {
        keep_bound();
        while (!unsynced_.empty()) {
            const auto first = unsynced_.begin();
            const std::uint64_t from = first->first;
            const std::uint64_t to = from + first->second.size();
            // What was held since is later.
            const auto parts = outside(spans_of(held_, from, to), from, to);
            if (parts.size() == 1 && parts.front() == std::pair{from, to}) {
                const Run& run = first->second;
                with_kept_aside([&] {
                    if (allocation_fault() && allocation_fault()(run.length))
                        throw std::bad_alloc();
                    held_.emplace(from, std::vector<unsigned char>(run.bytes, run.bytes + run.length));
                });
                held_past_end_ += past_end(from, to);
                held_bytes_ += to - from;
                figures_seen.largest_range = std::max(figures_seen.largest_range, to - from);
            } else {
                for (const auto& [a, b] : parts)
                    hold(a, b, first->second.data() + (a - from));
            }
            unsynced_.erase(first);
            unsynced_bytes_ -= to - from;
        }
        copies_.clear(copies_kept());
        keep_bound();
    } catch (const std::exception& e) {
        // What is not held may not be on disk, nor be written again: the file is written no more
        // (what is still kept reads as written).
        freeze(e.what());
        log::exception(e);
    }
}

void JournaledFile::keep_unsynced(std::uint64_t from, std::uint64_t to, const unsigned char* in)
{
    auto it = unsynced_.upper_bound(from);
    if (it != unsynced_.begin() && std::prev(it)->first + std::prev(it)->second.length > from)
        --it;
    // Within one run: over it.
    if (it != unsynced_.end() && it->first <= from && it->first + it->second.length >= to) {
        std::memcpy(it->second.bytes + (from - it->first), in, static_cast<std::size_t>(to - from));
        return;
    }
    // Out of the runs it goes over.
    while (it != unsynced_.end() && it->first < to) {
        const std::uint64_t start = it->first;
        const Run run = it->second;
        unsynced_bytes_ -= run.length;
        it = unsynced_.erase(it);
        if (start + run.length > to) {
            const auto skipped = static_cast<std::size_t>(to - start);
            it = unsynced_.emplace_hint(it, to, Run{run.bytes + skipped, run.length - skipped});
            unsynced_bytes_ += run.length - skipped;
        }
        if (start < from) {
            unsynced_.emplace_hint(it, start, Run{run.bytes, static_cast<std::size_t>(from - start)});
            unsynced_bytes_ += from - start;
        }
    }
    // Into the arena, block by block: a copy that goes on from the run before it in both the file
    // and the arena lengthens that run.
    while (from < to) {
        std::size_t got = 0;
        unsigned char* at = copies_.take(static_cast<std::size_t>(to - from), got);
        std::memcpy(at, in, got);
        unsynced_bytes_ += got;
        const auto next = unsynced_.lower_bound(from);
        const auto before = next == unsynced_.begin() ? unsynced_.end() : std::prev(next);
        if (before != unsynced_.end() && before->first + before->second.length == from &&
            before->second.bytes + before->second.length == at)
            before->second.length += got;
        else
            unsynced_.emplace_hint(next, from, Run{at, got});
        from += got;
        in += got;
    }
}

void JournaledFile::keep_zeros(std::uint64_t from, std::uint64_t to)
{
    from = std::max(from, zeroed_from_);
    if (from >= to)
        return;
    // What was written at once since reads as written; the rest there reads as zeros.
    for (const auto& [a, b] : outside(spans_of(unsynced_, from, to), from, to))
        keep_unsynced(a, b, zero_bytes());
}

void JournaledFile::drop_unsynced(std::uint64_t from)
{
    auto it = unsynced_.lower_bound(from);
    if (it != unsynced_.begin() && std::prev(it)->first + std::prev(it)->second.length > from) {
        Run& run = std::prev(it)->second;
        const auto left = static_cast<std::size_t>(from - std::prev(it)->first);
        unsynced_bytes_ -= run.length - left;
        run.length = left;
    }
    while (it != unsynced_.end()) {
        unsynced_bytes_ -= it->second.length;
        it = unsynced_.erase(it);
    }
    if (unsynced_.empty())
        copies_.clear(copies_kept());
}

std::uint64_t JournaledFile::copies_kept()
{
    // As many as a file keeps before it is synced early.
    return unsynced_limit() + detail::CopyArena::block_size;
}

void JournaledFile::journal_append(std::string&& bytes)
{
    // Over what a failed attempt left unsynced: a sync that failed may have dropped it.
    write_all(journal_fd_, bytes.data(), bytes.size(), journal_size_, journal_);
    sync_data(journal_fd_, journal_);
    const std::size_t count = bytes.size();
    // The copy takes the bytes where they have room for what it holds before them (a header and a
    // few notes): records as large as a save's changes are not held twice.
    if (bytes.capacity() - count >= journal_copy_.size()) {
        bytes.insert(0, journal_copy_);
        journal_copy_ = std::move(bytes);
    } else {
        journal_copy_ += bytes;
    }
    journal_size_ += count;
}

void JournaledFile::journal_to_disk()
{
    if (header_on_disk_ || journal_fd_ < 0 || journal_copy_.empty())
        return;
    write_all(journal_fd_, journal_copy_.data(), journal_copy_.size(), 0, journal_);
    sync_journal();
}

void JournaledFile::keep_stamp(std::uint64_t at, const std::string& stamp)
{
    if (std::none_of(stamps_.begin(), stamps_.end(),
                     [&](const auto& kept) { return kept.first == at && kept.second == stamp; }))
        stamps_.emplace_back(at, stamp);
}

void JournaledFile::drop_unneeded_notes()
{
    const auto needed = [&](std::uint64_t at) {
        const auto* note = reinterpret_cast<const unsigned char*>(journal_copy_.data()) + at;
        const std::uint64_t place = get64(note + 16);
        const std::string_view stamp(journal_copy_.data() + at + 24, stamp_bytes);
        return std::any_of(stamps_.begin(), stamps_.end(),
                           [&](const auto& kept) { return kept.first == place && kept.second == stamp; });
    };
    // One at the end whose stamp is kept no more: the stamps kept are whole on disk without it (its
    // own never was synced, or a later one was), and the rollback knows the file by them. The next
    // append goes over it (it is as long as one at least).
    while (!tail_notes_.empty() && !needed(tail_notes_.back())) {
        journal_size_ = tail_notes_.back();
        journal_copy_.resize(static_cast<std::size_t>(journal_size_));
        tail_notes_.pop_back();
    }
    // One still needed, after some that are not: on disk over the first of those before the append
    // goes over it where it was, so that a torn append leaves it whole.
    if (tail_notes_.size() >= 2 && std::none_of(tail_notes_.begin(), std::prev(tail_notes_.end()), needed)) {
        const std::uint64_t first = tail_notes_.front();
        const std::string note = journal_copy_.substr(static_cast<std::size_t>(tail_notes_.back()));
        write_all(journal_fd_, note.data(), note.size(), first, journal_);
        sync_data(journal_fd_, journal_);
        journal_copy_.resize(static_cast<std::size_t>(first));
        journal_copy_ += note;
        journal_size_ = journal_copy_.size();
        tail_notes_ = {first};
    }
}

void JournaledFile::read(std::uint64_t offset, std::size_t count, void* buffer) const
{
    auto* out = static_cast<unsigned char*>(buffer);
    const std::uint64_t end = offset + count;
    // The file's own bytes only where nothing in memory stands for them, so that a medium that
    // fails to read (or reads what its disk holds of pages a failed sync let go) still reads all
    // that is kept. What a truncation cut, and the stamp with what lies before it, read as zeros
    // until written again.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> kept;
    const auto keep = [&](std::uint64_t from, std::uint64_t to) {
        from = std::max(from, offset);
        to = std::min(to, end);
        if (from < to)
            kept.emplace_back(from, to);
    };
    keep(cut_, end_);
    const auto keep_pieces = [&](const auto& pieces) {
        auto it = pieces.upper_bound(offset);
        if (it != pieces.begin())
            --it;
        for (; it != pieces.end() && it->first < end; ++it)
            keep(it->first, it->first + it->second.size());
    };
    keep_pieces(unsynced_);
    keep_pieces(held_);
    std::sort(kept.begin(), kept.end());
    const std::uint64_t stop = std::min(end, physical_);
    // Zeros wherever neither the file nor memory gives a byte: past the file's end, and what
    // stands kept but no piece holds.
    const auto zeros = [&](std::uint64_t from, std::uint64_t to) {
        if (from < to)
            std::memset(out + (from - offset), 0, static_cast<std::size_t>(to - from));
    };
    const auto from_file = [&](std::uint64_t from, std::uint64_t to) {
        if (from < to)
            zeros(from + read_some(fd_, out + (from - offset), static_cast<std::size_t>(to - from), from, path_), to);
    };
    std::uint64_t at = offset;
    for (const auto& [from, to] : kept) {
        from_file(at, std::min(from, stop));
        zeros(from, to);
        at = std::max(at, to);
    }
    from_file(at, stop);
    zeros(std::max(offset, stop), end);
    // What was written at once reads as written; what is held is later.
    overlay(unsynced_, offset, count, out);
    overlay(held_, offset, count, out);
}

void JournaledFile::write(std::uint64_t offset, std::size_t count, const void* buffer)
{
    if (discarded_ || count == 0)
        return;
    const auto* in = static_cast<const unsigned char*>(buffer);
    const std::uint64_t end = offset + count;
    if (!holding_ && end > end_ && !written_over()) {
        try {
            header_to_disk();  // may stamp the file, which moves end_
            if (end > end_) {
                const std::uint64_t from = std::max(offset, end_);
                const std::uint64_t was = physical_;
                zero_cut_page(was, end);
                write_all(fd_, in + (from - offset), static_cast<std::size_t>(end - from), from, path_);
                physical_ = std::max(physical_, end);
                keep_unsynced(from, end, in + (from - offset));
                if (zeroed_from_ < physical_) {
                    // The rest of the pages it went to, and the page a cut ended in, written past.
                    const std::uint64_t page = page_size();
                    keep_zeros(from / page * page, from);
                    keep_zeros(end, std::min(physical_, (end + page - 1) / page * page));
                    keep_zeros(was, std::min(from, (was + page - 1) / page * page));
                }
                if (copies_.taken() > unsynced_limit())
                    sync_file();
            }
        } catch (const std::exception&) {
            // The commit tells whether the file can be written; the library must not fail its
            // flush halfway (the 1.10 cache can flush no more after that).
            holding_ = true;
        }
    }
    const std::uint64_t held_end = holding_ ? end : std::min(end, end_);
    if (offset < held_end) {
        try {
            hold(offset, held_end, in);
        } catch (const std::bad_alloc&) {
            // Not even with what was kept aside: the next check stops the edit, and no commit or copy
            // takes the file without this write. The library's write goes through: it cannot close a
            // file whose writes failed halfway through its work.
            memory_full_ = true;
        }
    }
    size_ = std::max(size_, end);
}

void JournaledFile::hold(std::uint64_t offset, std::uint64_t held_end, const unsigned char* in)
{
    const std::size_t length = static_cast<std::size_t>(held_end - offset);
    auto first = held_.upper_bound(offset);
    if (first != held_.begin() && std::prev(first)->first + std::prev(first)->second.size() > offset)
        --first;
    auto last = first;
    while (last != held_.end() && last->first < held_end)
        ++last;
    if (first != last && std::next(first) == last && first->first <= offset &&
        first->first + first->second.size() >= held_end) {
        // Within one held range: in place.
        std::memcpy(first->second.data() + (offset - first->first), in, length);
        return;
    }
    std::uint64_t start = offset;
    std::uint64_t stop = held_end;
    if (first != last) {
        start = std::min(start, first->first);
        const auto back = std::prev(last);
        stop = std::max(stop, back->first + back->second.size());
    }
    // All of it taken before anything held changes: memory may fail to hold it.
    keep_bound();
    const auto size = static_cast<std::size_t>(stop - start);
    Pieces one;
    with_kept_aside([&] {
        if (allocation_fault() && allocation_fault()(size))
            throw std::bad_alloc();
        // Over nothing held: the write alone, copied once.
        one.emplace(start, first == last ? std::vector<unsigned char>(in, in + length) : std::vector<unsigned char>(size));
    });
    if (first != last) {
        std::vector<unsigned char>& merged = one.begin()->second;
        for (auto it = first; it != last; ++it) {
            std::memcpy(merged.data() + (it->first - start), it->second.data(), it->second.size());
            held_past_end_ -= past_end(it->first, it->first + it->second.size());
            held_bytes_ -= it->second.size();
        }
        std::memcpy(merged.data() + (offset - start), in, length);
    }
    held_.erase(first, last);
    held_.insert(one.extract(one.begin()));
    held_past_end_ += past_end(start, stop);
    held_bytes_ += size;
    figures_seen.largest_range = std::max<std::uint64_t>(figures_seen.largest_range, size);
    keep_bound();
}

std::uint64_t JournaledFile::past_end(std::uint64_t from, std::uint64_t to) const
{
    return to > end_ ? to - std::max(from, end_) : 0;
}

void JournaledFile::count_held()
{
    held_past_end_ = held_bytes_ = 0;
    for (const auto& [offset, bytes] : held_) {
        held_past_end_ += past_end(offset, offset + bytes.size());
        held_bytes_ += bytes.size();
    }
}

template <class Allocate>
void JournaledFile::with_kept_aside(Allocate&& allocate)
{
    try {
        allocate();
    } catch (const std::bad_alloc&) {
        if (!kept_aside_.give_back())
            throw;
        kept_aside_taken_ = true;
        allocate();
    }
}

void JournaledFile::set_held_limit(std::uint64_t bytes)
{
    held_limit_set = bytes;
}

namespace {
std::function<MemoryLimits()>& limits_read()
{
    static auto* read = new std::function<MemoryLimits()>;
    return *read;
}

std::function<std::optional<std::uint64_t>()>& resident_read()
{
    static auto* read = new std::function<std::optional<std::uint64_t>()>;
    return *read;
}

std::optional<std::uint64_t> resident_now()
{
    return resident_read() ? resident_read()() : resident_memory();
}

// What keeping a held range costs beyond its bytes: its node in the map and the allocator's share.
constexpr std::uint64_t range_cost = 128;
// The least growth of what is held between two readings of what is left of memory.
constexpr std::uint64_t least_step = std::uint64_t(1) << 20;
constexpr std::uint64_t no_bound = ~std::uint64_t(0);
}  // namespace

void JournaledFile::set_memory_limits(std::function<MemoryLimits()> read,
                                      std::function<std::optional<std::uint64_t>()> resident)
{
    if (read && !resident)
        resident = [] { return std::optional<std::uint64_t>(); };
    limits_read() = std::move(read);
    resident_read() = std::move(resident);
}

std::uint64_t JournaledFile::held() const
{
    return held_bytes_ + held_.size() * range_cost;
}

std::uint64_t JournaledFile::held_bound() const
{
    if (held_limit_set > 0)
        return held_limit_set;
    return bound_read_ ? bound_ : no_bound;
}

void JournaledFile::keep_bound()
{
    if (!holding_ || held_limit_set > 0)
        return;
    const std::uint64_t now = held();
    // The process's own growth counts as well: what it takes beside each held byte is not known.
    if (bound_read_ && now < bound_next_) {
        const std::optional<std::uint64_t> resident = resident_now();
        if (!resident || *resident < resident_next_)
            return;
    }
    std::uint64_t left = 0;
    try {
        // Kept aside from the first reading on; where the system refuses it, memory is short already.
        if (!bound_read_)
            kept_aside_.take(kept_aside_size);
        left = least(limits_read() ? limits_read()() : memory_limits()).value_or(no_bound);
    } catch (const std::exception&) {
        // Memory too short to tell: none is left.
    }
    if (left == no_bound) {
        bound_ = bound_next_ = resident_next_ = no_bound;
    } else {
        // Below what is held already where less than the room is left.
        bound_ = left >= rescue_room ? now + std::min(left - rescue_room, no_bound - now)
                                     : now - std::min(now, rescue_room - left);
        const std::uint64_t step = std::max(least_step, (bound_ > now ? bound_ - now : 0) / 8);
        bound_next_ = now + step;
        const std::optional<std::uint64_t> resident = resident_now();
        resident_next_ = resident ? *resident + step : no_bound;
    }
    bound_read_ = true;
}

void JournaledFile::end_holding()
{
    bound_read_ = false;
    over_bound_ = false;
    kept_aside_taken_ = false;
    kept_aside_.give_back();
}

void JournaledFile::refuse_lost_changes() const
{
    if (!memory_full_)
        return;
    throw ChangesLostError(
        failed_save_may_stand_
            ? storage_text(QT_TRANSLATE_NOOP("Storage", "cannot keep the changes of \"%1\" since its last save: memory "
                                                        "failed to hold one of them while the file could not take "
                                                        "them; its next open finds either its last save or the whole "
                                                        "of a later save that failed"),
                           path_)
            : storage_text(QT_TRANSLATE_NOOP("Storage", "cannot keep the changes of \"%1\" since its last save: memory "
                                                        "failed to hold one of them while the file could not take "
                                                        "them; the file holds its last save"),
                           path_),
        ENOMEM);
}

void JournaledFile::check_held_memory()
{
    refuse_lost_changes();
    if (!over_bound_) {
        keep_bound();
        over_bound_ = kept_aside_taken_ || (holding_ && held() > held_bound());
        // What was kept aside goes to the rescue that follows.
        if (over_bound_)
            kept_aside_.give_back();
    }
    if (over_bound_)
        throw WriteError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\": the changes it has not taken "
                                                                  "fill the memory held for them"),
                                      path_),
                         ENOMEM);
}

void JournaledFile::truncate(std::uint64_t size)
{
    if (discarded_ || size == size_)
        return;
    if (size < size_) {
        for (auto it = held_.lower_bound(size); it != held_.end();)
            it = held_.erase(it);
        if (!held_.empty()) {
            auto& last = *std::prev(held_.end());
            if (last.first + last.second.size() > size)
                last.second.resize(static_cast<std::size_t>(size - last.first));
        }
        count_held();
        cut_ = std::min(cut_, size);
    }
    // The file never gets shorter than at the last commit before the next one: its stamp stays.
    if (std::max(size, end_) != physical_) {
        if (!holding_ && !written_over()) {
            try {
                header_to_disk();
                const std::uint64_t physical = std::max(size, end_);
                const std::uint64_t was = physical_;
                resize_file(physical);
                if (physical < was) {
                    physical_ = physical;
                    note_cut(physical);
                } else {
                    // Its own bytes past what was only once the zeros are written: where their write
                    // fails, what it did not write is the commit's to write.
                    zero_cut_page(was, physical);
                    physical_ = physical;
                    // The zeros from the cut to the end of its page.
                    const std::uint64_t page = page_size();
                    keep_zeros(was, std::min(physical, (was + page - 1) / page * page));
                }
            } catch (const std::exception&) {
                holding_ = true;
            }
        }
        if (holding_)  // past it the file reads as zeros
            physical_ = std::min(physical_, std::max(size, end_));
        // What was written at once past the new end is no more to be written again.
        drop_unsynced(physical_);
    }
    size_ = size;
}

void JournaledFile::commit()
{
    if (discarded_ || deferred_ || fd_ < 0 || journal_fd_ < 0)
        return;
    // Each save of a frozen file fails as the first one did, until it goes on in another file.
    if (written_over() || !frozen_.empty()) {
        const std::string text =
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\": %2"), path_, frozen_);
        if (frozen_code_ != 0)
            throw SystemError(text, frozen_code_);
        throw Error(text);
    }
    refuse_lost_changes();
    // The held writes before the first one that changes the file are read once, here.
    const std::uint64_t changed = !holding_ && cut_ == base_ && size_ == base_ ? first_changed() : 0;
    if (changed == no_change) {
        // The library writes again what the file holds (its superblock at each open and close):
        // no commit. A cut made at once and not synced since (the file back at its last commit's
        // size) is on disk before the save is reported done: the disk is that save, its length too.
        held_.clear();
        held_past_end_ = held_bytes_ = 0;
        if (zeroed_from_ != no_cut)
            or_freeze([&] { sync_file(); });
        return;
    }
    or_freeze([&] { commit_held(changed); });
}

bool JournaledFile::only_opened() const
{
    // Each write to the file puts the interval's header on disk first, but a failed sync of the
    // journal takes it off again: whether the file was written is kept apart.
    // A cut below the size it ends at leaves zeros between: a change.
    return !written_ && !holding_ && size_ <= base_ && size_ <= cut_ && unchanged();
}

std::uint64_t JournaledFile::first_changed() const
{
    std::vector<unsigned char> on_disk;
    for (const auto& [offset, bytes] : held_) {
        on_disk.resize(bytes.size());
        if (offset + bytes.size() > base_ ||
            read_some(fd_, on_disk.data(), on_disk.size(), offset, path_) != on_disk.size() || on_disk != bytes)
            return offset;
    }
    return no_change;
}

std::uint64_t JournaledFile::stamp_place() const
{
    // Clear of the stamps that may be on disk, and of the last commit's place even where a failed
    // commit's stamp stands for it: a way back writes that stamp there first, over what is there, and
    // a write torn there must leave whole a stamp the journal knows.
    std::vector<std::uint64_t> taken;
    for (const auto& [at, stamp] : stamps_)
        taken.push_back(at);
    if (!stamp_.empty())
        taken.push_back(stamp_at_);
    const auto free = [&](std::uint64_t place) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](std::uint64_t at) { return place < at + stamp_bytes && at < place + stamp_bytes; });
    };
    // The file keeps its size where the commit keeps the size it reads with (or changes it little):
    // the new stamp takes the other of the two places at its end.
    if (end_ >= 2 * stamp_bytes && size_ + 4 * stamp_bytes >= end_)
        for (const std::uint64_t place : {end_ - 2 * stamp_bytes, end_ - stamp_bytes})
            if (place >= size_ && free(place))
                return place;
    std::uint64_t place = size_;
    for (bool moved = true; moved;) {
        moved = false;
        for (const std::uint64_t at : taken)
            if (place < at + stamp_bytes && at < place + stamp_bytes) {
                place = at + stamp_bytes;
                moved = true;
            }
    }
    return place;
}

void JournaledFile::commit_held(std::uint64_t same_below)
{
    header_to_disk();
    figures_seen.largest_commit = std::max(figures_seen.largest_commit, held_bytes_ + (base_ - cut_));

    // The old contents of everything the commit changes below the last commit's end: the held
    // writes, and all from the lowest truncation on (what it cut, the stamp and what lies before it).
    // (Only those that begin below the cut: what is held past the end, however much, costs nothing here.)
    // Each range once an interval: where no attempt recorded it, nothing was written over it yet.
    std::string records;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces;
    std::string old;
    const auto read_old = [&](std::uint64_t from, std::uint64_t to) {
        old.resize(static_cast<std::size_t>(to - from));
        if (read_some(fd_, old.data(), old.size(), from, path_) != old.size())
            throw Error(storage_text(
                QT_TRANSLATE_NOOP("Storage", "cannot read \"%1\": it is shorter than at its last save"), path_));
    };
    const auto record = [&](std::uint64_t from, std::uint64_t to, std::string_view bytes) {
        append_record(records, salt_, from, bytes);
        pieces.emplace_back(from, to);
    };
    // Room for them all, once (its pages are taken only as written): records as large as the
    // changes are not copied as they grow, and leave room for the journal's copy to take them.
    std::uint64_t room = 2 * record_overhead + 8 + stamp_bytes + (cut_ < end_ ? end_ - cut_ : 0);
    for (auto it = held_.begin(); it != held_.end() && it->first < cut_; ++it)
        room += record_overhead + std::min<std::uint64_t>(it->first + it->second.size(), cut_) - it->first;
    records.reserve(static_cast<std::size_t>(room + room / 8) + journal_copy_.size());
    // Of a held write, only the runs that differ from the file are recorded and written in place
    // where the disk holds what the file reads; the rest (`same`) it holds already. Below the last
    // commit's end only a commit writes, and that one synced what it wrote. A failed attempt may have
    // left its writes off the disk while the file reads them (a failed sync marks its pages clean),
    // or on it in part: what it wrote is recorded, and written again whole; and once anything failed
    // (holding_), every held byte is recorded and written.
    const bool reads_as_on_disk = !holding_;
    Spans same;
    for (auto it = held_.begin(); it != held_.end() && it->first < cut_; ++it) {
        const std::uint64_t offset = it->first;
        const std::uint64_t end = std::min<std::uint64_t>(offset + it->second.size(), cut_);
        for (const auto& [from, to] : outside(recorded_, offset, end)) {
            if (reads_as_on_disk && offset < same_below) {
                add_span(same, from, to);
                continue;
            }
            read_old(from, to);
            if (!reads_as_on_disk) {
                record(from, to, old);
                continue;
            }
            std::uint64_t at = from;
            for (const auto& [a, b] : differing_runs(old, it->second.data() + (from - offset))) {
                add_span(same, at, from + a);
                record(from + a, from + b, std::string_view(old).substr(a, b - a));
                at = from + b;
            }
            add_span(same, at, to);
        }
    }
    if (cut_ < end_) {
        for (const auto& [from, to] : outside(recorded_, cut_, end_)) {
            read_old(from, to);
            record(from, to, old);
        }
    }
    // And where this attempt's stamp goes, before anything is written in place.
    const std::uint64_t place = stamp_place();
    const std::string stamp = stamp_.empty() ? std::string() : journal::stamp(size_, new_identity());
    const std::size_t note_at = records.size();
    if (!stamp.empty())
        records += journal::note(salt_, place, stamp);
    if (!records.empty()) {
        // What failed attempts noted and no kept stamp needs takes no room: the journal stays as
        // long however many fail.
        drop_unneeded_notes();
        const std::uint64_t at = journal_size_;
        journal_append(std::move(records));
        if (note_at > 0)
            tail_notes_.clear();
        if (!stamp.empty())
            tail_notes_.push_back(at + note_at);
    }
    for (const auto& [from, to] : pieces)
        add_span(recorded_, from, to);

    bool stamped = false;
    try {
        write_in_place(place, stamp, same, stamped);
    } catch (...) {
        // Written in place in part, maybe: nothing is written to the file until the next commit.
        // Until its stamp is on disk this attempt wrote over none of the stamps kept, and keeps
        // them; from then on its own is the one the next commit leaves whole until its own is.
        if (stamped)
            stamps_ = {{place, stamp}};
        holding_ = true;
        physical_ = std::min(physical_, size_);
        throw;
    }
}

void JournaledFile::write_in_place(std::uint64_t place, const std::string& stamp, const Spans& same,
                                   bool& stamped)
{
    Spans kept;  // the stamps that may be on disk
    for (const auto& [at, bytes] : stamps_)
        add_span(kept, at, at + stamp_bytes);
    const std::uint64_t on_disk = size_of(fd_, path_);

    // Every write here, as one made at once: past a cut since the last sync that succeeded, the
    // zeros of the pages it goes to are kept until one does (a failed sync may drop them), and a
    // cut's page it grows the file over is written again, zeros from the cut on: an earlier failed
    // sync may have dropped those. Only what lies within the file is kept: a write that fails leaves
    // it no longer.
    std::uint64_t eof = on_disk;
    const auto grow_over_cut = [&](std::uint64_t to) {
        const std::uint64_t page = page_size();
        const std::uint64_t from = std::max(eof, zeroed_from_);
        const std::uint64_t stop = std::min(to, (eof + page - 1) / page * page);
        if (from < stop) {
            write_all(fd_, zero_bytes(), static_cast<std::size_t>(stop - from), from, path_);
            eof = stop;
            keep_zeros(from, stop);
        }
    };
    const auto put = [&](const unsigned char* data, std::uint64_t from, std::uint64_t to) {
        zero_cut_page(eof, to);
        if (from > eof)
            grow_over_cut(from);
        // A write that fails may have written a part of itself first.
        std::size_t done = 0;
        try {
            write_all(fd_, data, static_cast<std::size_t>(to - from), from, path_, &done);
        } catch (...) {
            wrote_in_place_ = wrote_in_place_ || done > 0;
            throw;
        }
        wrote_in_place_ = true;
        eof = std::max(eof, to);
        if (zeroed_from_ < eof) {
            const std::uint64_t page = page_size();
            keep_zeros(from / page * page, from);
            keep_zeros(to, std::min(eof, (to + page - 1) / page * page));
        }
    };

    // First everything but those stamps, and the new stamp; on disk before any of them is touched.
    // What is held past the size (a failed save's stamp and zeros) is no part of the file: the zeros
    // and the new stamp go there.
    Spans written;
    for (const auto& [offset, bytes] : held_) {
        const std::uint64_t stop = std::min<std::uint64_t>(offset + bytes.size(), size_);
        if (offset >= stop)
            continue;
        add_span(written, offset, stop);
        for (const auto& [from, to] : outside(kept, offset, stop))
            for (const auto& [a, b] : outside(same, from, to))
                put(bytes.data() + (a - offset), a, b);
    }
    // What reads as zeros there: what a truncation cut and nothing wrote again, and the file's own
    // bytes past what it reads them to.
    Spans zeros;
    add_span(zeros, cut_, std::min(end_, size_));
    add_span(zeros, physical_, std::min(on_disk, size_));
    // And the file's own bytes past its size, around the new stamp: what cut writes left there the
    // disk may hold otherwise than the file reads them. The file ends with the new stamp, or with
    // the place after it where that was the last one.
    const std::uint64_t end = stamp.empty()                                ? size_
                              : place + stamp_bytes == end_ - stamp_bytes ? end_
                                                                          : place + stamp_bytes;
    if (!stamp.empty()) {
        add_span(zeros, size_, std::min(on_disk, place));
        add_span(zeros, place + stamp_bytes, std::min(on_disk, end));
    }
    const auto zero = [&](std::uint64_t from, std::uint64_t to) {
        while (from < to) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, 65536));
            put(zero_bytes(), from, from + n);
            from += n;
        }
    };
    for (const auto& [from, to] : zeros)
        for (const auto& [a, b] : outside(written, from, to))
            for (const auto& [c, d] : outside(kept, a, b))
                zero(c, d);
    if (!stamp.empty())
        put(reinterpret_cast<const unsigned char*>(stamp.data()), place, place + stamp.size());
    sync_file();
    stamped = !stamp.empty();

    // Then the stamps it keeps: what reads there, zeros past it; the size.
    std::vector<unsigned char> bytes;
    for (const auto& [from, to] : kept) {
        const std::uint64_t stop = std::min(to, end);
        if (from >= stop)
            continue;
        bytes.resize(static_cast<std::size_t>(stop - from));
        read(from, bytes.size(), bytes.data());
        put(bytes.data(), from, stop);
    }
    // To the end the next header names, also where the stamp goes in the first of the two places
    // there over a file a failed save cut short.
    // Its length is how far it wrote, not the size it found.
    const bool resized = eof != end;
    if (resized) {
        zero_cut_page(eof, end);
        if (end > eof)
            grow_over_cut(end);
        resize_file(end);
        if (end < eof) {
            // A cut, noted as one made at once is: the zeros it puts in the rest of its page.
            note_cut(end);
            drop_unsynced(end);
        }
        eof = end;
    }
    if (!kept.empty() || on_disk != end)
        sync_file();

    // The commit stands once the journal holds none of its records, on disk: the next interval's
    // header goes over this one's.
    const std::uint64_t salt = QRandomGenerator::global()->generate64();
    const std::string head = interval_header(salt, end, stamp);
    std::size_t header_written = 0;
    try {
        write_all(journal_fd_, head.data(), head.size(), 0, journal_, &header_written);
        sync_data(journal_fd_, journal_);
    } catch (...) {
        // The records still undo the commit: they are put back, to reach the disk before the next write.
        // A failed sync may have written the header over them, on a file as this commit wrote it, and so
        // may the part of it a write that failed wrote: a torn header is no header the open can read,
        // which sets the journal aside and leaves the file as this commit wrote it. Where that part is
        // what the journal holds there (the mark), the disk holds the old header still.
        header_on_disk_ = false;
        failed_save_may_stand_ = head.compare(0, header_written, journal_copy_, 0, header_written) != 0;
        try {
            write_all(journal_fd_, journal_copy_.data(), journal_copy_.size(), 0, journal_);
        } catch (const std::exception& e) {
            log::exception(e);
        }
        throw;
    }
    try {
        resize(journal_fd_, head.size(), journal_);
    } catch (const std::exception& e) {
        // What lies past the header is no record of its interval.
        log::exception(e);
    }
    held_.clear();
    held_past_end_ = held_bytes_ = 0;
    holding_ = false;
    end_holding();
    // What it wrote is on disk only now.
    extent_ = resized ? end : std::max(on_disk, eof);
    base_ = cut_ = size_;
    end_ = physical_ = end;
    stamp_ = stamp;
    stamp_at_ = stamp.empty() ? end : place;
    stamps_.clear();
    if (!stamp.empty())
        stamps_.emplace_back(place, stamp);
    salt_ = salt;
    recorded_.clear();
    wrote_in_place_ = false;
    journal_copy_ = head;
    tail_notes_.clear();
    journal_size_ = header_bytes_ = head.size();
    header_on_disk_ = true;
}

template <class Act>
bool JournaledFile::or_freeze(Act&& act)
{
    try {
        act();
        return true;
    } catch (const std::exception& e) {
        if (!closing_)
            throw;
        const auto* refused = dynamic_cast<const SystemError*>(&e);
        freeze(e.what(), refused ? refused->code() : 0);
    }
    return false;
}

void JournaledFile::undo_in_place()
{
    // What a commit that failed before it wrote anything recorded needs no writing back: on a full
    // volume, writing it would fail too.
    const std::vector<Record> records =
        recorded() ? complete_records(journal_copy_, header_bytes_, salt_).undo : std::vector<Record>();
    // What a failed sync may have dropped goes away with the cut.
    drop_unsynced(0);
    const auto size_now = [&] { return size_of(fd_, path_); };
    const bool restores = (wrote_in_place_ && !records.empty()) || !restores_nothing(fd_, records, path_);
    if (restores || size_now() != end_) {
        // The journal that undoes it on disk first: a failed sync of the next header may have put that
        // one there, whose salt no record has. And the last commit's stamp is kept, as it goes back
        // over the others (or the cut takes them): a way back that stops leaves either.
        journal_to_disk();
        if (!stamp_.empty())
            keep_stamp(stamp_at_, stamp_);
    }
    bool synced = false;
    if (restores) {
        // On disk before the cut, as in a rollback.
        write_back(fd_, records, stamp_.empty() ? std::nullopt : std::optional(stamp_at_), path_);
        sync_data(fd_, path_);
        synced = true;
        wrote_in_place_ = false;
    }
    if (const std::uint64_t size = size_now(); size != end_) {
        if (end_ < size)
            note_cut(end_);
        resize_file(end_);
        sync_data(fd_, path_);
        synced = true;
    }
    // A cut made at once since the last sync that succeeded: the size on disk too, so that what a
    // failed sync left past it never reads as the file once it grows again.
    if (!synced && zeroed_from_ != no_cut) {
        sync_data(fd_, path_);
        synced = true;
    }
    // The records cover everything from the lowest cut of the interval to the last commit's end:
    // once they and the size are on disk, no cut made since is left to note.
    if (synced)
        zeroed_from_ = no_cut;
    extent_ = end_;
}

void JournaledFile::discard()
{
    if (discarded_ || fd_ < 0)
        return;
    // A copy another program put back is left as written.
    written_over();
    held_.clear();
    held_past_end_ = held_bytes_ = 0;
    memory_full_ = false;
    end_holding();
    drop_unsynced(0);
    discarded_ = true;
    size_ = cut_ = base_;
    physical_ = end_;
    // A frozen file goes on holding every write.
    if (!frozen_.empty())
        return;
    holding_ = false;
    try {
        // What a failed commit of this interval wrote in place, its records undo.
        undo_in_place();
        stamps_.clear();
        if (!stamp_.empty())
            stamps_.emplace_back(stamp_at_, stamp_);
    } catch (const std::exception& e) {
        // The journal stays: the next open undoes it.
        freeze(e.what());
        log::exception(e);
    }
}

void JournaledFile::close()
{
    if (fd_ < 0)
        return;
    const auto release = [this] {
        kept_aside_.give_back();
        if (journal_fd_ >= 0)
            ::close(std::exchange(journal_fd_, -1));
        const std::lock_guard<std::mutex> guard(registry_mutex);
        const auto found = registry().find({device_, inode_});
        if (found != registry().end()) {
            const std::shared_ptr<JournaledFile> held = found->second.lock();
            if (!held || held.get() == this)
                registry().erase(found);
        }
        ::close(std::exchange(fd_, -1));
    };
    deferred_ = false;  // what was held back goes now
    // A discard has undone what it had to already; a file only opened stays as it is (telling so
    // reads the file, which may fail as a commit may). A cut made at once and not synced since (a
    // commit with nothing to write, or a discard, finds the file at its last commit's size) is on
    // disk before the journal goes.
    if (journal_fd_ >= 0 && frozen_.empty() && !lost()) {
        try {
            or_freeze([&] {
                if (!discarded_ && !only_opened())
                    commit();
                if (zeroed_from_ != no_cut)
                    sync_file();
            });
        } catch (...) {
            // The journal stays: the next open rolls the file back.
            release();
            throw;
        }
    }
    // A frozen file stays as its last commit left it, or its journal rolls it back there; and
    // the journal of a file its path no longer names may be another file's by now.
    if (journal_fd_ >= 0 && frozen_.empty())
        ::unlink(journal_.c_str());
    release();
}

bool JournaledFile::lost()
{
    if (lost_ || fd_ < 0)
        return lost_;
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0)
        lost_ = info.st_dev != device_ || info.st_ino != inode_;
    else
        lost_ = errno == ENOENT || errno == ENOTDIR;
    if (lost_) {
        freeze(
            storage_text(QT_TRANSLATE_NOOP("Storage", "the file \"%1\" was removed or replaced while open"), path_));
        log::warning(QCoreApplication::translate("Logging",
                                                 "The project file \"%1\" was removed or replaced while open: the "
                                                 "program keeps it as it was last saved and writes it no more")
                         .arg(QString::fromStdString(path_)));
        set_aside_own_journal();
    } else {
        lost_ = written_over();
    }
    return lost_;
}

bool JournaledFile::written_over()
{
    if (overwritten_ || fd_ < 0)
        return overwritten_;
    // Another opening that took the journal may write the file as it likes: no journal of this one
    // is written again where that one's is.
    const bool taken = journal_taken();
    if (taken || overwritten()) {
        // Its bytes are another version's now: nothing is written over them, nor undone in them. The
        // journal stays; the next open applies it only to the file it was written against.
        overwritten_ = true;
        freeze(taken ? storage_text(QT_TRANSLATE_NOOP("Storage", "another program opened the file \"%1\" while "
                                                                 "it was open and took its journal"),
                                    path_)
                     : storage_text(QT_TRANSLATE_NOOP("Storage",
                                                      "the file \"%1\" was overwritten by another program while open"),
                                    path_));
        log::warning(QCoreApplication::translate("Logging",
                                                 "The project file \"%1\" was overwritten by another program while "
                                                 "open: the program leaves it as that program wrote it and writes it "
                                                 "no more")
                         .arg(QString::fromStdString(path_)));
    }
    return overwritten_;
}

bool JournaledFile::journal_taken() const
{
    // Once its path named another file, this opening set its journal aside itself.
    if (journal_fd_ < 0 || lost_)
        return false;
    struct stat mine {};
    struct stat named {};
    if (::fstat(journal_fd_, &mine) != 0)
        return false;
    if (::stat(journal_.c_str(), &named) != 0)
        return errno == ENOENT;
    return named.st_dev != mine.st_dev || named.st_ino != mine.st_ino;
}

bool JournaledFile::overwritten() const
{
    // The program never leaves the file shorter than its extent: a copy of its last save put back
    // holds the last stamp, but not what was written past its end since.
    if (struct stat info {};
        ::fstat(fd_, &info) == 0 && static_cast<std::uint64_t>(info.st_size) < std::max(extent_, unsynced_end()))
        return true;
    // No commit writes over every stamp that may be on disk; another program's copy put over the
    // file holds none of them where they were. A file without a stamp tells nothing more.
    if (stamps_.empty())
        return false;
    try {
        return std::none_of(stamps_.begin(), stamps_.end(), [&](const auto& kept) {
            return holds(fd_, ~std::uint64_t(0), kept.first, kept.second, path_);
        });
    } catch (const std::exception&) {
        // A medium that fails to read tells nothing either; the next read or commit says so, once
        // (this is asked before every write past the end).
        return false;
    }
}

void JournaledFile::set_aside_own_journal()
{
    // What a failed commit wrote in place is undone first: the file may live on under another name.
    // The cut takes what was written past its end too: it is held, for a copy of the file as it reads.
    if (recorded()) {
        hold_unsynced();
        try {
            undo_in_place();
        } catch (const std::exception& e) {
            log::exception(e);
        }
    }
    // Only while the journal's path still names this file's journal.
    struct stat mine {};
    struct stat named {};
    if (journal_fd_ < 0 || ::fstat(journal_fd_, &mine) != 0 || ::stat(journal_.c_str(), &named) != 0 ||
        mine.st_dev != named.st_dev || mine.st_ino != named.st_ino)
        return;
    std::string aside;
    try {
        aside = set_aside_path(path_);
    } catch (const std::exception& e) {
        log::exception(e);
        return;
    }
    if (::rename(journal_.c_str(), aside.c_str()) != 0) {
        log::warning(QCoreApplication::translate("Logging", "The journal \"%1\" could not be set aside: %2")
                         .arg(QString::fromStdString(journal_), system_error_text(errno)));
        return;
    }
    sync_folder(journal_);
}

void JournaledFile::freeze(const std::string& reason, int code)
{
    if (frozen_.empty()) {
        frozen_ = reason.empty() ? QCoreApplication::translate("Storage", "the file is written no more").toStdString()
                                 : reason;
        frozen_code_ = code;
    }
    holding_ = true;
}

void JournaledFile::write_current(int out, const std::string& name) const
{
    if (fd_ < 0)
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot copy \"%1\": it is closed"), path_));
    // What memory does not hold of it reads as the other program wrote it.
    if (overwritten_)
        throw Error(storage_text(
            QT_TRANSLATE_NOOP("Storage", "cannot copy \"%1\": another program overwrote it while open"), path_));
    // Nor without a write memory failed to hold.
    refuse_lost_changes();
    std::vector<unsigned char> chunk(std::size_t(1) << 20);
    for (std::uint64_t at = 0; at < size_;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size_ - at));
        read(at, count, chunk.data());
        write_all(out, chunk.data(), count, at, name);
        at += count;
    }
    const std::string tail = journal::new_tail(size_);
    write_all(out, tail.data(), tail.size(), size_, name);
    sync_data(out, name);
}

JournaledFile::Figures JournaledFile::figures()
{
    return figures_seen;
}

}  // namespace tervalis::h5
