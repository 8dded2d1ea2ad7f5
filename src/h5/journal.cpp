#include "h5/journal.h"

#include "h5/error.h"
#include "utils/log.h"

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
#include <utility>

namespace tervalis::h5 {

namespace {

// The first form has no file identity; the second names the file's device and inode; the third
// holds a fingerprint of the file's contents.
constexpr char magic[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '1'};
constexpr char magic_with_identity[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '2'};
constexpr char magic_with_fingerprint[8] = {'T', 'V', 'P', 'J', 'R', 'N', 'L', '3'};
constexpr std::size_t header_size = sizeof magic + 8 + 8 + 4;
constexpr std::size_t identity_header_size = header_size + 8 + 8;
constexpr std::size_t fingerprint_size = 32;
constexpr std::size_t fingerprint_header_size = header_size + fingerprint_size;
// offset, length, then the bytes and a checksum
constexpr std::size_t record_overhead = 8 + 8 + 4;

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* bytes = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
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

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Byte ranges, from -> to, merged.
using Spans = std::map<std::uint64_t, std::uint64_t>;

void add_span(Spans& spans, std::uint64_t from, std::uint64_t to)
{
    if (from >= to)
        return;
    auto it = spans.upper_bound(from);
    if (it != spans.begin() && std::prev(it)->second >= from)
        --it;
    while (it != spans.end() && it->first <= to) {
        from = std::min(from, it->first);
        to = std::max(to, it->second);
        it = spans.erase(it);
    }
    spans.emplace(from, to);
}

// The parts of [from, to) outside every span.
std::vector<std::pair<std::uint64_t, std::uint64_t>> outside(const Spans& spans, std::uint64_t from, std::uint64_t to)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> parts;
    auto it = spans.upper_bound(from);
    if (it != spans.begin() && std::prev(it)->second > from)
        --it;
    for (; from < to && it != spans.end() && it->first < to; ++it) {
        if (it->first > from)
            parts.emplace_back(from, it->first);
        from = std::max(from, it->second);
    }
    if (from < to)
        parts.emplace_back(from, to);
    return parts;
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

[[noreturn]] void fail_errno(const std::string& what, int error)
{
    throw SystemError(what + ": " + std::strerror(error), error);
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

// ::open, unless the test seam fails it.
int open_path(const std::string& path, int flags, mode_t mode = 0)
{
    if (const int error = injected(path, JournaledFile::Io::OPEN)) {
        errno = error;
        return -1;
    }
    return ::open(path.c_str(), flags, mode);
}

void sync_data(int fd, const std::string& path)
{
    if (const int error = injected(path, JournaledFile::Io::SYNC))
        fail_errno("cannot write " + quoted(path) + " to disk", error);
#ifdef __linux__
    const int status = ::fdatasync(fd);
#else
    const int status = ::fsync(fd);
#endif
    if (status != 0)
        fail_errno("cannot write " + quoted(path) + " to disk", errno);
}

void sync_folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void write_all(int fd, const void* data, std::size_t count, std::uint64_t offset, const std::string& path)
{
    if (const int error = injected(path, JournaledFile::Io::WRITE); error && count > 0)
        fail_errno("cannot write " + quoted(path), error);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const ssize_t done = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            fail_errno("cannot write " + quoted(path), done < 0 ? errno : EIO);
        bytes += done;
        count -= static_cast<std::size_t>(done);
        offset += static_cast<std::uint64_t>(done);
    }
}

// Reads up to `count` bytes; returns how many there were before the end of the file.
std::size_t read_some(int fd, void* data, std::size_t count, std::uint64_t offset, const std::string& path)
{
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t done = ::pread(fd, bytes + total, count - total, static_cast<off_t>(offset + total));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            fail_errno("cannot read " + quoted(path), errno);
        if (done == 0)
            break;
        total += static_cast<std::size_t>(done);
    }
    return total;
}

void resize(int fd, std::uint64_t size, const std::string& path)
{
    if (const int error = injected(path, JournaledFile::Io::RESIZE))
        fail_errno("cannot change the size of " + quoted(path), error);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        fail_errno("cannot change the size of " + quoted(path), errno);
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

// The complete records of one interval (`salt`) in a journal's bytes from `at`, up to the first
// torn one or one of another interval.
std::vector<Record> complete_records(const std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t salt)
{
    std::string seed;
    put64(seed, salt);
    const std::uint32_t seeded = crc32(0, seed.data(), seed.size());
    std::vector<Record> records;
    while (at <= bytes.size() && bytes.size() - at >= record_overhead) {
        const unsigned char* p = bytes.data() + at;
        const std::uint64_t offset = get64(p);
        const std::uint64_t length = get64(p + 8);
        if (length > bytes.size() - at - record_overhead)
            break;
        const std::size_t body = 16 + static_cast<std::size_t>(length);
        if (get32(p + body) != crc32(seeded, p, body))
            break;
        records.push_back({offset, p + 16, static_cast<std::size_t>(length)});
        at += body + 4;
    }
    return records;
}

// Writes the records back over `fd`. A commit that failed and was tried again recorded, the
// second time, what the first one had written: the first record of a range holds what the last
// commit left, so it goes last.
void write_back(int fd, const std::vector<Record>& records, const std::string& path)
{
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        write_all(fd, it->bytes, it->length, it->offset, path);
}

}  // namespace

void JournaledFile::set_fault(Fault hook)
{
    fault() = std::move(hook);
}

namespace journal {

namespace {
std::string fingerprint_header(std::uint64_t salt, std::uint64_t size, const std::string& print)
{
    std::string out(magic_with_fingerprint, sizeof magic_with_fingerprint);
    put64(out, salt);
    put64(out, size);
    out += print;
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}
}  // namespace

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
    put64(out, offset);
    put64(out, old_bytes.size());
    out.append(old_bytes);
    std::string seed;
    put64(seed, salt);
    put32(out, crc32(crc32(0, seed.data(), seed.size()), out.data(), out.size()));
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
            throw NotFoundError("no file " + quoted(path));
        if (error == EACCES || error == EPERM)
            throw SystemError("cannot open " + quoted(path) + " for writing: permission denied (" +
                                  std::strerror(error) + ")",
                              error);
        fail_errno("cannot open " + quoted(path) + " for reading and writing", error);
    }
    if (::flock(file->fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            throw LockedError("cannot open " + quoted(path) + ": it is locked: another program has it open");
        // File systems without locks take the file unlocked.
        if (error != ENOSYS && error != ENOLCK && error != EOPNOTSUPP)
            fail_errno("cannot lock " + quoted(path), error);
    }
    struct stat info {};
    if (::fstat(file->fd_, &info) != 0)
        fail_errno("cannot read the size of " + quoted(path), errno);
    if (!S_ISREG(info.st_mode))
        throw Error("cannot open " + quoted(path) + ": it is not a regular file");
    file->device_ = info.st_dev;
    file->inode_ = info.st_ino;
    file->roll_back();
    // Nothing is written to the file yet: the new journal's header goes to disk before the first write.
    file->begin_interval(false);
    const std::lock_guard<std::mutex> guard(registry_mutex);
    registry()[{file->device_, file->inode_}] = file;
    return file;
}

void JournaledFile::roll_back()
{
    const int journal = ::open(journal_.c_str(), O_RDONLY | O_CLOEXEC);
    if (journal < 0) {
        if (errno == ENOENT)
            return;
        fail_errno("cannot read the journal " + quoted(journal_), errno);
    }
    std::vector<unsigned char> bytes;
    try {
        unsigned char chunk[65536];
        for (;;) {
            const std::size_t got = read_some(journal, chunk, sizeof chunk, bytes.size(), journal_);
            bytes.insert(bytes.end(), chunk, chunk + got);
            if (got < sizeof chunk)
                break;
        }
    } catch (...) {
        ::close(journal);
        throw;
    }
    ::close(journal);

    // A journal without a whole header was never followed by a write to the file.
    const auto whole = [&](const char* form, std::size_t size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), form, sizeof magic) == 0 &&
               get32(bytes.data() + size - 4) == crc32(0, bytes.data(), size - 4);
    };
    std::size_t header_end = 0;
    for (const auto& [form, size] : {std::pair{magic_with_fingerprint, fingerprint_header_size},
                                     std::pair{magic_with_identity, identity_header_size}, std::pair{magic, header_size}})
        if (header_end == 0 && whole(form, size))
            header_end = size;
    if (header_end == 0) {
        ::unlink(journal_.c_str());
        return;
    }
    const std::uint64_t salt = get64(bytes.data() + sizeof magic);
    const std::uint64_t saved_size = get64(bytes.data() + sizeof magic + 8);
    const std::vector<Record> records = complete_records(bytes, header_end, salt);
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        fail_errno("cannot read the size of " + quoted(path_), errno);
    const auto size = static_cast<std::uint64_t>(info.st_size);

    // A writer stopped between commits, or before its commit wrote anything: nothing to undo.
    bool changes = size != saved_size;
    std::vector<unsigned char> now;
    for (const Record& record : records) {
        if (changes)
            break;
        now.resize(record.length);
        changes = read_some(fd_, now.data(), now.size(), record.offset, path_) != now.size() ||
                  std::memcmp(now.data(), record.bytes, now.size()) != 0;
    }
    if (!changes) {
        ::unlink(journal_.c_str());
        sync_folder(journal_);
        return;
    }

    // A commit cuts the file only where it recorded what it cuts.
    Spans supplied;
    for (const Record& record : records)
        add_span(supplied, record.offset, record.offset + record.length);
    bool own = outside(supplied, size, saved_size).empty();
    if (header_end == fingerprint_header_size) {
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
              std::memcmp(restored.data(), bytes.data() + sizeof magic + 16, fingerprint_size) == 0;
    } else if (header_end == identity_header_size) {
        own = own && get64(bytes.data() + header_size - 4) == static_cast<std::uint64_t>(device_) &&
              get64(bytes.data() + header_size + 4) == static_cast<std::uint64_t>(inode_);
    } else {
        // The first form names no file: nothing shows that it is this one's.
        own = false;
    }
    if (!own) {
        set_aside();
        return;
    }
    write_back(fd_, records, path_);
    resize(fd_, saved_size, path_);
    sync_data(fd_, path_);
    ::unlink(journal_.c_str());
    sync_folder(journal_);
    recovery_.kind = Recovery::Kind::ROLLED_BACK;
    log::warning(QCoreApplication::translate("Logging",
                                             "The project \"%1\" was not closed by the program that "
                                             "last wrote it: it was rolled back to its last save")
                     .arg(QString::fromStdString(path_)));
}

void JournaledFile::set_aside()
{
    const std::string aside = set_aside_path(path_);
    if (::rename(journal_.c_str(), aside.c_str()) != 0)
        fail_errno("cannot set aside the journal " + quoted(journal_) + " of another file", errno);
    sync_folder(journal_);
    recovery_ = {Recovery::Kind::SET_ASIDE, aside};
    log::warning(QCoreApplication::translate("Logging",
                                             "The journal beside the project \"%1\" is not this file's own: it "
                                             "was not applied and was kept as \"%2\"")
                     .arg(QString::fromStdString(path_), QString::fromStdString(aside)));
}

void JournaledFile::begin_interval(bool to_disk)
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        fail_errno("cannot read the size of " + quoted(path_), errno);
    base_ = size_ = cut_ = physical_ = static_cast<std::uint64_t>(info.st_size);
    salt_ = QRandomGenerator::global()->generate64();
    recorded_.clear();
    journal_size_ = header_bytes_ = 0;
    const bool created = journal_fd_ < 0;
    if (created) {
        journal_fd_ = open_path(journal_, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (journal_fd_ < 0)
            fail_errno("cannot create the journal " + quoted(journal_) + " beside the project", errno);
    }
    journal_created_ = journal_created_ || created;
    write_header();
    if (to_disk)
        header_to_disk();
}

void JournaledFile::header_to_disk()
{
    if (header_on_disk_)
        return;
    // The header of this interval failed after the last commit.
    if (header_bytes_ == 0)
        write_header();
    try {
        sync_data(journal_fd_, journal_);
        if (journal_created_)
            sync_folder(journal_);
    } catch (...) {
        // A sync that failed may have lost the header: it is written again before the next write.
        journal_size_ = header_bytes_ = 0;
        recorded_.clear();
        throw;
    }
    header_on_disk_ = true;
    journal_created_ = false;
}

void JournaledFile::write_header()
{
    header_on_disk_ = false;
    const std::string print = fingerprint(base_, [&](std::uint64_t at, std::size_t count, unsigned char* out) {
        const std::size_t got = read_some(fd_, out, count, at, path_);
        std::memset(out + got, 0, count - got);
    });
    const std::string head = journal::fingerprint_header(salt_, base_, print);
    resize(journal_fd_, 0, journal_);
    write_all(journal_fd_, head.data(), head.size(), 0, journal_);
    journal_size_ = header_bytes_ = head.size();
}

void JournaledFile::zero_cut(std::uint64_t offset, std::size_t count, unsigned char* buffer) const
{
    const std::uint64_t from = std::max(offset, cut_);
    const std::uint64_t to = std::min(offset + count, base_);
    if (from < to)
        std::memset(buffer + (from - offset), 0, static_cast<std::size_t>(to - from));
}

void JournaledFile::read(std::uint64_t offset, std::size_t count, void* buffer) const
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    if (offset < physical_)
        got = read_some(fd_, out, static_cast<std::size_t>(std::min<std::uint64_t>(count, physical_ - offset)),
                        offset, path_);
    std::memset(out + got, 0, count - got);
    zero_cut(offset, count, out);
    const std::uint64_t end = offset + count;
    auto it = held_.upper_bound(offset);
    if (it != held_.begin())
        --it;
    for (; it != held_.end() && it->first < end; ++it) {
        const std::uint64_t from = std::max(offset, it->first);
        const std::uint64_t to = std::min(end, it->first + it->second.size());
        if (from < to)
            std::memcpy(out + (from - offset), it->second.data() + (from - it->first),
                        static_cast<std::size_t>(to - from));
    }
}

void JournaledFile::write(std::uint64_t offset, std::size_t count, const void* buffer)
{
    if (discarded_ || count == 0)
        return;
    const auto* in = static_cast<const unsigned char*>(buffer);
    const std::uint64_t end = offset + count;
    if (!holding_ && end > base_) {
        const std::uint64_t from = std::max(offset, base_);
        try {
            header_to_disk();
            write_all(fd_, in + (from - offset), static_cast<std::size_t>(end - from), from, path_);
            physical_ = std::max(physical_, end);
        } catch (const std::exception&) {
            // The commit tells whether the file can be written; the library must not fail its
            // flush halfway (the 1.10 cache can flush no more after that).
            holding_ = true;
        }
    }
    const std::uint64_t held_end = holding_ ? end : std::min(end, base_);
    if (offset < held_end)
        hold(offset, held_end, in);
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
    std::vector<unsigned char> merged(static_cast<std::size_t>(stop - start));
    for (auto it = first; it != last; ++it)
        std::memcpy(merged.data() + (it->first - start), it->second.data(), it->second.size());
    std::memcpy(merged.data() + (offset - start), in, length);
    held_.erase(first, last);
    held_.emplace(start, std::move(merged));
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
        cut_ = std::min(cut_, size);
    }
    const std::uint64_t physical = std::max(size, base_);
    if (physical != physical_) {
        if (!holding_) {
            try {
                header_to_disk();
                resize(fd_, physical, path_);
                physical_ = physical;
            } catch (const std::exception&) {
                holding_ = true;
            }
        }
        if (holding_)  // past it the file reads as zeros
            physical_ = std::min(physical_, physical);
    }
    size_ = size;
}

void JournaledFile::commit()
{
    if (discarded_ || deferred_ || !frozen_.empty() || fd_ < 0 || journal_fd_ < 0)
        return;
    if (!holding_ && held_.empty() && cut_ == base_ && size_ == base_)
        return;
    or_freeze([&] { commit_held(); });
}

void JournaledFile::commit_held()
{
    header_to_disk();
    // Held since a write failed: what the file holds past the size it reads with goes first.
    if (holding_)
        resize(fd_, physical_, path_);
    // The old contents of everything the in-place writes and the truncation change.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    std::uint64_t held_bytes = 0;
    for (const auto& [offset, bytes] : held_) {
        held_bytes += bytes.size();
        figures_seen.largest_range = std::max<std::uint64_t>(figures_seen.largest_range, bytes.size());
        const std::uint64_t end = std::min<std::uint64_t>(offset + bytes.size(), cut_);
        if (offset < end)
            ranges.emplace_back(offset, end - offset);
    }
    if (cut_ < base_)
        ranges.emplace_back(cut_, base_ - cut_);
    figures_seen.largest_commit = std::max(figures_seen.largest_commit, held_bytes + (base_ - cut_));

    // Each range once an interval: where no attempt recorded it, nothing was written over it yet.
    std::string records;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces;
    std::string old;
    for (const auto& [offset, length] : ranges) {
        for (const auto& [from, to] : outside(recorded_, offset, offset + length)) {
            old.resize(static_cast<std::size_t>(to - from));
            if (read_some(fd_, old.data(), old.size(), from, path_) != old.size())
                throw Error("cannot read " + quoted(path_) + ": it is shorter than at its last save");
            records += journal::record(salt_, from, old);
            pieces.emplace_back(from, to);
        }
    }
    if (!records.empty()) {
        // Over what a failed attempt left unsynced: a sync that failed may have dropped it.
        write_all(journal_fd_, records.data(), records.size(), journal_size_, journal_);
        sync_data(journal_fd_, journal_);
        journal_size_ += records.size();
        for (const auto& [from, to] : pieces)
            add_span(recorded_, from, to);
    }

    for (const auto& [offset, bytes] : held_)
        write_all(fd_, bytes.data(), bytes.size(), offset, path_);
    // What the truncation cut off and nothing wrote again reads as zeros.
    static const std::vector<unsigned char> zeros(65536);
    const std::uint64_t zero_end = std::min(base_, size_);
    std::uint64_t at = cut_;
    auto zero_until = [&](std::uint64_t until) {
        while (at < until) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(until - at, zeros.size()));
            write_all(fd_, zeros.data(), n, at, path_);
            at += n;
        }
    };
    for (const auto& [offset, bytes] : held_) {
        if (at >= zero_end)
            break;
        const std::uint64_t end = offset + bytes.size();
        if (end <= at)
            continue;
        zero_until(std::min(offset, zero_end));
        at = std::max(at, end);
    }
    zero_until(zero_end);
    if (holding_ || physical_ != size_)
        resize(fd_, size_, path_);
    sync_data(fd_, path_);

    // The commit stands once its records are gone; a failure before leaves them to undo it.
    resize(journal_fd_, 0, journal_);
    held_.clear();
    holding_ = false;
    base_ = cut_ = physical_ = size_;
    recorded_.clear();
    journal_size_ = header_bytes_ = 0;
    header_on_disk_ = false;
    // On disk at once, else before the next write to the file.
    try {
        begin_interval(true);
    } catch (const std::exception& e) {
        log::exception(e);
    }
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

void JournaledFile::discard()
{
    if (discarded_ || fd_ < 0)
        return;
    held_.clear();
    discarded_ = true;
    size_ = cut_ = physical_ = base_;
    // A frozen file goes on holding every write.
    if (!frozen_.empty())
        return;
    holding_ = false;
    try {
        // What a failed commit of this interval wrote in place, its records undo.
        if (recorded())
            write_back(fd_, complete_records(journal_bytes(), header_bytes_, salt_), path_);
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            fail_errno("cannot read the size of " + quoted(path_), errno);
        if (static_cast<std::uint64_t>(info.st_size) != base_)
            resize(fd_, base_, path_);
        if (recorded())
            sync_data(fd_, path_);
    } catch (const std::exception& e) {
        // The journal stays: the next open undoes it.
        freeze(e.what());
        log::exception(e);
    }
}

std::vector<unsigned char> JournaledFile::journal_bytes() const
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(journal_size_));
    bytes.resize(read_some(journal_fd_, bytes.data(), bytes.size(), 0, journal_));
    return bytes;
}

void JournaledFile::close()
{
    if (fd_ < 0)
        return;
    const auto release = [this] {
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
    if (journal_fd_ >= 0 && frozen_.empty() && !lost()) {
        try {
            or_freeze([&] {
                if (discarded_)
                    sync_data(fd_, path_);
                else
                    commit();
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
        freeze("the file " + quoted(path_) + " was removed or replaced while open");
        log::warning(QCoreApplication::translate("Logging",
                                                 "The project file \"%1\" was removed or replaced while open: the "
                                                 "program keeps it as it was last saved and writes it no more")
                         .arg(QString::fromStdString(path_)));
        set_aside_own_journal();
    }
    return lost_;
}

void JournaledFile::set_aside_own_journal()
{
    // What a failed commit wrote in place is undone first: the file may live on under another name.
    if (recorded()) {
        try {
            write_back(fd_, complete_records(journal_bytes(), header_bytes_, salt_), path_);
            resize(fd_, base_, path_);
            sync_data(fd_, path_);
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
    const std::string aside = set_aside_path(path_);
    if (::rename(journal_.c_str(), aside.c_str()) != 0) {
        log::warning(QCoreApplication::translate("Logging", "The journal \"%1\" could not be set aside: %2")
                         .arg(QString::fromStdString(journal_), QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    sync_folder(journal_);
}

void JournaledFile::freeze(const std::string& reason, int code)
{
    if (frozen_.empty()) {
        frozen_ = reason.empty() ? std::string("the file is written no more") : reason;
        frozen_code_ = code;
    }
    holding_ = true;
}

void JournaledFile::write_current(int out, const std::string& name) const
{
    if (fd_ < 0)
        throw Error("cannot copy " + quoted(path_) + ": it is closed");
    std::vector<unsigned char> chunk(std::size_t(1) << 20);
    for (std::uint64_t at = 0; at < size_;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size_ - at));
        read(at, count, chunk.data());
        write_all(out, chunk.data(), count, at, name);
        at += count;
    }
    sync_data(out, name);
}

JournaledFile::Figures JournaledFile::figures()
{
    return figures_seen;
}

}  // namespace tervalis::h5
