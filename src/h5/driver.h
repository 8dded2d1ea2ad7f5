#pragma once

// Internal: the file driver through which the layer opens files read-write.

#include <hdf5.h>

#include <functional>
#include <memory>
#include <string>

namespace tervalis::h5 {
class JournaledFile;
}

namespace tervalis::h5::detail {

// The journal driver's identifier, registered on first use.
hid_t journal_driver();
// Test seam: each write the library asks of the driver asks `refuse` first; true fails it, as the
// library's own failures inside a flush (memory it could not get) leave the file: it can flush it no
// more, and its close fails.
void set_write_refusal(std::function<bool()> refuse);
// Puts `to` in the place of `from` under the file the library has open through the driver: the
// library's handles stay valid and read and write `to` from then on. `to` must hold the same bytes.
void replace_driver_file(const JournaledFile& from, std::shared_ptr<JournaledFile> to);

// While one lives, on this thread, the library's closing of `file` leaves it open, and the
// library's next opening of `path` takes `file` instead of opening the path again: a file is
// closed and opened anew by the library and keeps its lock, its journal and its place, whatever
// the path names by then.
class JournalKeptOpen {
public:
    JournalKeptOpen(std::shared_ptr<JournaledFile> file, std::string path);
    ~JournalKeptOpen();
    JournalKeptOpen(const JournalKeptOpen&) = delete;
    JournalKeptOpen& operator=(const JournalKeptOpen&) = delete;

    const std::shared_ptr<JournaledFile>& file() const { return file_; }
    const std::string& path() const { return path_; }

private:
    std::shared_ptr<JournaledFile> file_;
    std::string path_;
    JournalKeptOpen* outer_;
};

}  // namespace tervalis::h5::detail
