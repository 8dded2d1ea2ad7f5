#pragma once

// Files that cannot grow: a limit on the size of the files this process writes, and a small
// file system of its own that fills up.

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdint>

namespace tervalis::testing {

// Until it ends, a write of this process past `bytes` into any file fails with EFBIG ("File too
// large") instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*saved_handler_)(int) = nullptr;
};

// A file system of `bytes` mounted on a temporary folder (a tmpfs), where the system lets this
// process mount one; a write that does not fit fails with ENOSPC. Unmounted when it ends.
class SmallVolume {
public:
    explicit SmallVolume(std::uint64_t bytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    // Empty when no volume could be mounted; why_not() then tells why.
    QString path() const { return mounted_ ? folder_.path() : QString(); }
    const QString& why_not() const { return why_not_; }
    // Fills the volume with a file of its own until no more than `left` bytes are free.
    bool fill_until(std::uint64_t left) const;

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString why_not_;
};

}  // namespace tervalis::testing
