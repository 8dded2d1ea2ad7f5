#pragma once

// Files that cannot grow: a limit on the size of the files this process writes.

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

}  // namespace tervalis::testing
