#include "crash_disk.h"

#include "h5/spans.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

namespace tervalis::testing {

namespace {

using Io = h5::JournaledFile::Io;
using h5::add_span;
using h5::Spans;

// The unit in which the system writes a file back and lets it go.
constexpr std::uint64_t page = 4096;

std::string read_whole(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

void remove_span(Spans& spans, std::uint64_t from, std::uint64_t to)
{
    Spans left;
    for (const auto& [a, b] : spans) {
        if (b <= from || a >= to) {
            left.emplace(a, b);
            continue;
        }
        if (a < from)
            left.emplace(a, from);
        if (b > to)
            left.emplace(to, b);
    }
    spans = std::move(left);
}

}  // namespace

CrashDisk::CrashDisk(const std::string& file, Check check) : check_(std::move(check))
{
    file_.path = file;
    journal_.path = h5::JournaledFile::journal_path(file);
    for (Name* name : {&file_, &journal_}) {
        refresh(*name);
        name->lasting = name->current;
    }
    h5::JournaledFile::set_fault([this](const std::string& path, Io io) { return call(path, io); });
    h5::JournaledFile::set_observer([this](const std::string& path, Io io, std::uint64_t at, std::string_view bytes) {
        observe(path, io, at, bytes);
    });
}

CrashDisk::~CrashDisk()
{
    h5::JournaledFile::set_fault({});
    h5::JournaledFile::set_observer({});
}

void CrashDisk::fail_sync(int nth, const std::string& only)
{
    failing_ = nth;
    failing_path_ = only;
}

void CrashDisk::fail_write(int nth, const std::string& only, int error)
{
    failing_write_ = nth;
    failing_write_path_ = only;
    failing_write_error_ = error;
}

std::string CrashDisk::lasting_file() const
{
    return file_.lasting ? file_.lasting->lasting : std::string();
}

CrashDisk::Name* CrashDisk::name_of(const std::string& path)
{
    return path == file_.path ? &file_ : path == journal_.path ? &journal_ : nullptr;
}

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
    name.current->lasting = read_whole(name.path);
    name.inode = info.st_ino;
}

int CrashDisk::call(const std::string& path, Io io)
{
    if (checking_)
        return 0;
    crash_now();
    Name* name = name_of(path);
    if (!name)
        return 0;
    switch (io) {
        case Io::SYNC: {
            Node* node = name->current.get();
            if (!node)
                return 0;
            if (failing_ > 0 && (failing_path_.empty() || failing_path_ == path) && --failing_ == 0) {
                // The system marks the pages it failed to write clean: what they held never reaches the
                // disk. The size stays what it was set to; the zeros a cut put in the rest of its page
                // (a write of that page) are dropped too.
                std::vector<Op> sizes;
                Spans failed;
                std::uint64_t size = node->lasting.size();
                for (Op& op : node->pending) {
                    if (op.resize) {
                        const std::uint64_t tail = std::min((op.at + page - 1) / page * page, size);
                        if (op.at < tail) {
                            add_span(node->dropped, op.at, tail);
                            add_span(failed, op.at, tail);
                        }
                        size = op.at;
                        sizes.push_back(std::move(op));
                    } else {
                        add_span(node->dropped, op.at, op.at + op.bytes.size());
                        add_span(failed, op.at, op.at + op.bytes.size());
                        size = std::max<std::uint64_t>(size, op.at + op.bytes.size());
                    }
                }
                node->pending = std::move(sizes);
                ++failed_syncs_;
                if (evict_)
                    evict(path, *node, failed);
                return EIO;
            }
            std::string now = read_whole(path);
            for (const auto& [from, to] : node->dropped)
                for (std::uint64_t at = from; at < std::min<std::uint64_t>(to, now.size()); ++at)
                    now[at] = at < node->lasting.size() ? node->lasting[at] : '\0';
            node->lasting = std::move(now);
            node->pending.clear();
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
            name->size_at_open = ::stat(path.c_str(), &info) == 0 ? std::uint64_t(info.st_size) : 0;
            return 0;
        }
        case Io::WRITE:
            return failing_write_ > 0 && (failing_write_path_.empty() || failing_write_path_ == path) &&
                           --failing_write_ == 0
                       ? failing_write_error_
                       : 0;
        case Io::RESIZE:
        case Io::READ:
            return 0;
    }
    return 0;
}

void CrashDisk::observe(const std::string& path, Io io, std::uint64_t at, std::string_view bytes)
{
    if (checking_)
        return;
    Name* name = name_of(path);
    if (!name)
        return;
    const std::shared_ptr<Node> before = name->current;
    refresh(*name);
    Node* node = name->current.get();
    if (!node)
        return;
    switch (io) {
        case Io::OPEN: {
            // Opened with O_TRUNC over what it held.
            struct stat info {};
            if (name->current == before && name->size_at_open > 0 && ::stat(path.c_str(), &info) == 0 &&
                info.st_size == 0)
                node->pending.push_back(Op{true, 0, {}});
            break;
        }
        case Io::WRITE:
            node->pending.push_back(Op{false, at, std::string(bytes)});
            remove_span(node->dropped, at, at + bytes.size());
            break;
        case Io::RESIZE:
            node->pending.push_back(Op{true, at, {}});
            remove_span(node->dropped, at, ~std::uint64_t(0));
            break;
        case Io::SYNC:
        case Io::FOLDER:
        case Io::READ:
            break;
    }
}

void CrashDisk::evict(const std::string& path, const Node& node, const Spans& spans)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    const std::uint64_t size = ::fstat(fd, &info) == 0 ? std::uint64_t(info.st_size) : 0;
    for (const auto& [from, to] : spans) {
        const std::uint64_t start = from / page * page;
        const std::uint64_t stop = std::min(size, (to + page - 1) / page * page);
        std::string disk(static_cast<std::size_t>(stop > start ? stop - start : 0), '\0');
        for (std::uint64_t at = start; at < stop && at < node.lasting.size(); ++at)
            disk[static_cast<std::size_t>(at - start)] = node.lasting[static_cast<std::size_t>(at)];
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
    // Each name may hold its lasting entry or its current one, and each of those any subset of
    // what waits for its sync: one bit for each choice.
    struct Candidate {
        const Node* node;   // null: no file
        std::size_t first;  // bit of its first waiting write
    };
    struct Choice {
        std::vector<Candidate> candidates;
        std::size_t entry_bit = 0;  // which candidate, where there are two
    };
    std::size_t bits = 0;
    Choice choices[2];
    const Name* names[2] = {&file_, &journal_};
    for (int i = 0; i < 2; ++i) {
        const Name& name = *names[i];
        std::vector<const Node*> nodes{name.lasting.get()};
        if (name.current != name.lasting)
            nodes.push_back(name.current.get());
        if (nodes.size() == 2)
            choices[i].entry_bit = bits++;
        for (const Node* node : nodes) {
            choices[i].candidates.push_back({node, bits});
            if (node)
                bits += node->pending.size();
        }
    }

    std::vector<std::vector<bool>> masks;
    if (bits <= every_subset_up_to) {
        for (std::uint64_t mask = 0; mask < (std::uint64_t(1) << bits); ++mask) {
            std::vector<bool> m(bits);
            for (std::size_t b = 0; b < bits; ++b)
                m[b] = (mask >> b) & 1;
            masks.push_back(std::move(m));
        }
    } else {
        // None, all, each one alone, all but each one, and a sample.
        masks.emplace_back(bits, false);
        masks.emplace_back(bits, true);
        for (std::size_t b = 0; b < bits; ++b) {
            masks.emplace_back(bits, false);
            masks.back()[b] = true;
            masks.emplace_back(bits, true);
            masks.back()[b] = false;
        }
        for (int k = 0; k < 64; ++k) {
            std::vector<bool> m(bits);
            for (std::size_t b = 0; b < bits; ++b)
                m[b] = (random_() & 1) != 0;
            masks.push_back(std::move(m));
        }
    }

    const auto state_of = [&](const Choice& choice, const std::vector<bool>& mask) -> std::optional<std::string> {
        const Candidate& c = choice.candidates[choice.candidates.size() == 2 && mask[choice.entry_bit] ? 1 : 0];
        if (!c.node)
            return std::nullopt;
        std::string bytes = c.node->lasting;
        for (std::size_t k = 0; k < c.node->pending.size(); ++k) {
            if (!mask[c.first + k])
                continue;
            const Op& op = c.node->pending[k];
            if (op.resize) {
                bytes.resize(static_cast<std::size_t>(op.at), '\0');
            } else {
                if (bytes.size() < op.at + op.bytes.size())
                    bytes.resize(static_cast<std::size_t>(op.at + op.bytes.size()), '\0');
                bytes.replace(static_cast<std::size_t>(op.at), op.bytes.size(), op.bytes);
            }
        }
        return bytes;
    };
    for (const std::vector<bool>& mask : masks) {
        State state{state_of(choices[0], mask).value_or(std::string()), state_of(choices[1], mask)};
        const std::uint64_t key = std::hash<std::string_view>{}(state.file) * 0x9E3779B97F4A7C15ull ^
                                  (state.journal ? std::hash<std::string_view>{}(*state.journal) : 0x5bd1e995ull) ^
                                  (context_ * 0xC2B2AE3D27D4EB4Full);
        if (!seen_.insert(key).second)
            continue;
        ++checked_;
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
