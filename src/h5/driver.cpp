// The HDF5 file driver that writes files read-write through a JournaledFile.

#include "h5/driver.h"

#include "h5/detail.h"
#include "h5/journal.h"

#include <H5FDpublic.h>

#if H5_VERSION_GE(1, 13, 0)
#error "the journal driver's class table has the form of HDF5 1.10 and 1.12"
#endif

#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace tervalis::h5::detail {

namespace {

// Gives the HDF5 library a table of C callbacks that carry its reads, writes, flushes and
// truncations to a JournaledFile. open_file() makes a DriverFile and hands out the address of its
// first member; callbacks that need the rest cast that pointer back, and close_file() deletes it.
// guarded() turns exceptions into entries of the library's error stack, since none may pass
// through its C code. The map of attached files lets replace_driver_file() change the journal
// under an open file, and the thread's JournalKeptOpen lets a close and the open after it keep the
// same one.
struct DriverFile {
    H5FD_t pub;  // first: the library sees only this part
    std::shared_ptr<JournaledFile> file;
    int handle = -1;
    haddr_t eoa = 0;
    // A second open of a file already open here; the library closes it at once.
    bool alias = false;
};

// The driver file of each journaled file the library has open.
std::mutex attached_mutex;
// Callers hold attached_mutex. The map is never destroyed, so a file closed while the process
// exits still finds it.
std::map<const JournaledFile*, DriverFile*>& attached()
{
    static auto* files = new std::map<const JournaledFile*, DriverFile*>;
    return *files;
}

// The innermost JournalKeptOpen alive on this thread, null when there is none.
thread_local JournalKeptOpen* kept_open = nullptr;

std::function<bool()>& write_refusal()
{
    static auto* refuse = new std::function<bool()>;
    return *refuse;
}

void push(const char* function, hid_t minor, const char* message)
{
    // The message goes through "%s" because it may hold a file name with a percent sign, which
    // must not be read as a format.
    H5Epush2(H5E_DEFAULT, __FILE__, function, __LINE__, H5E_ERR_CLS, H5E_VFL, minor, "%s", message);
}

// `source`: a text of the context "Storage".
void push_ours(const char* function, hid_t minor, const char* source)
{
    push(function, minor, storage_text(source).c_str());
}

// A refusal of the system is noted for the writing calls (write, flush, truncate).
template <typename F>
herr_t guarded(const char* function, hid_t minor, F&& body, bool writing = false)
{
    try {
        body();
        return 0;
    } catch (const SystemError& e) {
        if (writing)
            note_refused_write(e);
        // The text pushed must stay exactly e.what(): take_error_stack() compares it with the
        // noted error's text to tell that this entry is the refused write.
        push(function, minor, e.what());
    } catch (const std::exception& e) {
        push(function, minor, e.what());
    } catch (...) {
        push_ours(function, minor, QT_TRANSLATE_NOOP("Storage", "unknown failure"));
    }
    return -1;
}

// The largest value off_t can hold, computed in the unsigned haddr_t so that the shift cannot
// overflow: with an off_t of 8 bytes, (1 << 63) - 1.
constexpr haddr_t max_address = (haddr_t(1) << (8 * sizeof(off_t) - 1)) - 1;

H5FD_t* open_file(const char* name, unsigned flags, hid_t, haddr_t maxaddr)
{
    if ((flags & H5F_ACC_RDWR) == 0 || (flags & (H5F_ACC_CREAT | H5F_ACC_TRUNC | H5F_ACC_EXCL)) != 0) {
        push_ours(__func__, H5E_CANTOPENFILE,
                  QT_TRANSLATE_NOOP("Storage", "the journal driver only opens existing files for writing"));
        return nullptr;
    }
    if (maxaddr == 0 || maxaddr > max_address) {
        push_ours(__func__, H5E_BADVALUE, QT_TRANSLATE_NOOP("Storage", "bad largest address"));
        return nullptr;
    }
    try {
        auto* driver = new DriverFile{};
        try {
            // The paths are compared as plain text, so the library must be given the very string
            // the JournalKeptOpen was made with; another spelling of the same path opens the file
            // anew.
            if (kept_open && kept_open->path() == name)
                driver->file = kept_open->file();
            else
                driver->file = JournaledFile::open(name);
        } catch (...) {
            delete driver;
            throw;
        }
        driver->handle = driver->file->handle();
        driver->eoa = 0;
        const std::lock_guard<std::mutex> guard(attached_mutex);
        // The first driver file keeps its entry when the journal is already in the map; this one
        // is then the alias, and close_file() neither removes that entry nor closes the journal
        // for it.
        driver->alias = !attached().emplace(driver->file.get(), driver).second;
        return &driver->pub;
    } catch (const std::exception& e) {
        push(__func__, H5E_CANTOPENFILE, e.what());
    }
    return nullptr;
}

herr_t close_file(H5FD_t* raw)
{
    auto* driver = reinterpret_cast<DriverFile*>(raw);
    const herr_t status = guarded(__func__, H5E_CANTCLOSEFILE, [&] {
        if (!driver->alias) {
            {
                // The entry goes before the journal is closed, and also when the journal is kept
                // open, or the next open of it would be taken for an alias. The mutex is released
                // before close(), which may take long.
                const std::lock_guard<std::mutex> guard(attached_mutex);
                attached().erase(driver->file.get());
            }
            if (!kept_open || kept_open->file() != driver->file)
                driver->file->close();
        }
    });
    // Reached even when closing threw, as guarded() has caught it: the driver file is gone
    // whatever the status.
    delete driver;
    return status;
}

// Zero tells the library that both are one file, so that it shares the file it has open and closes
// the second driver file.
int compare(const H5FD_t* a, const H5FD_t* b)
{
    const JournaledFile& x = *reinterpret_cast<const DriverFile*>(a)->file;
    const JournaledFile& y = *reinterpret_cast<const DriverFile*>(b)->file;
    // One let go of after the library failed to close it is no other open file.
    if (x.handle() < 0 || y.handle() < 0)
        return std::less<const JournaledFile*>()(&x, &y) ? -1 : &x == &y ? 0 : 1;
    if (x.device() != y.device())
        return x.device() < y.device() ? -1 : 1;
    if (x.inode() != y.inode())
        return x.inode() < y.inode() ? -1 : 1;
    return 0;
}

herr_t query(const H5FD_t*, unsigned long* flags)
{
    if (flags)
        *flags = H5FD_FEAT_AGGREGATE_METADATA | H5FD_FEAT_ACCUMULATE_METADATA | H5FD_FEAT_DATA_SIEVE |
                 H5FD_FEAT_AGGREGATE_SMALLDATA;
    return 0;
}

haddr_t get_eoa(const H5FD_t* raw, H5FD_mem_t)
{
    // How far the library has allocated the file, as it last set it, and not the journal's size,
    // which get_eof() gives. Both are the same for every kind of memory.
    return reinterpret_cast<const DriverFile*>(raw)->eoa;
}

herr_t set_eoa(H5FD_t* raw, H5FD_mem_t, haddr_t address)
{
    reinterpret_cast<DriverFile*>(raw)->eoa = address;
    return 0;
}

haddr_t get_eof(const H5FD_t* raw, H5FD_mem_t)
{
    return reinterpret_cast<const DriverFile*>(raw)->file->size();
}

herr_t get_handle(H5FD_t* raw, hid_t, void** handle)
{
    // The pointer leads into the driver file itself: after replace_driver_file() it shows the new
    // descriptor, and it is valid until close_file().
    if (!handle)
        return -1;
    *handle = &reinterpret_cast<DriverFile*>(raw)->handle;
    return 0;
}

bool in_bounds(const DriverFile& driver, haddr_t address, size_t size)
{
    // The size is compared with the room left before the sum is formed, so address + size cannot
    // wrap. With eoa at 4096, 96 bytes at 4000 pass (4096 <= 4096) and 97 do not.
    return address != HADDR_UNDEF && address <= max_address && size <= max_address - address &&
           address + size <= driver.eoa;
}

herr_t read(H5FD_t* raw, H5FD_mem_t, hid_t, haddr_t address, size_t size, void* buffer)
{
    auto* driver = reinterpret_cast<DriverFile*>(raw);
    if (!in_bounds(*driver, address, size)) {
        push_ours(__func__, H5E_OVERFLOW, QT_TRANSLATE_NOOP("Storage", "read past the end of the allocated space"));
        return -1;
    }
    return guarded(__func__, H5E_READERROR, [&] { driver->file->read(address, size, buffer); });
}

herr_t write(H5FD_t* raw, H5FD_mem_t, hid_t, haddr_t address, size_t size, const void* buffer)
{
    auto* driver = reinterpret_cast<DriverFile*>(raw);
    // An empty function refuses nothing. A refusal here is not noted as a system error, so it
    // reaches the caller as a plain failure of the library.
    if (write_refusal() && write_refusal()()) {
        push_ours(__func__, H5E_WRITEERROR, QT_TRANSLATE_NOOP("Storage", "the write was refused"));
        return -1;
    }
    if (!in_bounds(*driver, address, size)) {
        push_ours(__func__, H5E_OVERFLOW, QT_TRANSLATE_NOOP("Storage", "write past the end of the allocated space"));
        return -1;
    }
    return guarded(__func__, H5E_WRITEERROR, [&] { driver->file->write(address, size, buffer); }, true);
}

herr_t flush(H5FD_t* raw, hid_t, hbool_t)
{
    auto* driver = reinterpret_cast<DriverFile*>(raw);
    return guarded(__func__, H5E_WRITEERROR, [&] { driver->file->commit(); }, true);
}

herr_t truncate(H5FD_t* raw, hid_t, hbool_t)
{
    auto* driver = reinterpret_cast<DriverFile*>(raw);
    return guarded(
        __func__, H5E_SEEKERROR,
        [&] {
            // A file already of the allocated size is not touched.
            if (driver->eoa != driver->file->size())
                driver->file->truncate(driver->eoa);
        },
        true);
}

// The journaled file holds its lock from open to close.
herr_t lock(H5FD_t*, hbool_t)
{
    return 0;
}

herr_t unlock(H5FD_t*)
{
    return 0;
}

// The entries are matched by position alone. Without alloc and free callbacks the library
// allocates by moving the end through set_eoa(), and the fapl size of 0 goes with the null driver
// info given to H5Pset_driver().
const H5FD_class_t journal_class = {
    "tervalis_journal",  // name
    max_address,         // maxaddr
    H5F_CLOSE_WEAK,      // fc_degree
    nullptr,             // terminate
    nullptr,             // sb_size
    nullptr,             // sb_encode
    nullptr,             // sb_decode
    0,                   // fapl_size
    nullptr,             // fapl_get
    nullptr,             // fapl_copy
    nullptr,             // fapl_free
    0,                   // dxpl_size
    nullptr,             // dxpl_copy
    nullptr,             // dxpl_free
    open_file,           // open
    close_file,          // close
    compare,             // cmp
    query,               // query
    nullptr,             // get_type_map
    nullptr,             // alloc
    nullptr,             // free
    get_eoa,             // get_eoa
    set_eoa,             // set_eoa
    get_eof,             // get_eof
    get_handle,          // get_handle
    read,                // read
    write,               // write
    flush,               // flush
    truncate,            // truncate
    lock,                // lock
    unlock,              // unlock
    H5FD_FLMAP_DICHOTOMY,
};

}  // namespace

void set_write_refusal(std::function<bool()> refuse)
{
    // No lock guards the function here or in write(), so set it while no write can run.
    write_refusal() = std::move(refuse);
}

void replace_driver_file(const JournaledFile& from, std::shared_ptr<JournaledFile> to)
{
    const std::lock_guard<std::mutex> guard(attached_mutex);
    const auto found = attached().find(&from);
    if (found == attached().end())
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "the file is not open through the journal driver")));
    DriverFile* driver = found->second;
    // The new entry is added before the old one is erased: if `to` is already attached, the throw
    // leaves the map and the driver file as they were.
    if (!attached().emplace(to.get(), driver).second)
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "the file to go on in is open already")));
    attached().erase(found);
    // Read before `to` is moved from. The assignment after it drops the driver's share of `from`,
    // so a caller that still has to close `from`, as File::move_to() does, must hold a share of
    // its own.
    driver->handle = to->handle();
    driver->file = std::move(to);
}

JournalKeptOpen::JournalKeptOpen(std::shared_ptr<JournaledFile> file, std::string path)
    : file_(std::move(file)), path_(std::move(path)), outer_(kept_open)
{
    kept_open = this;
}

JournalKeptOpen::~JournalKeptOpen()
{
    // Restores the one that was current before, so nested ones must end in reverse order, on the
    // thread that made them.
    kept_open = outer_;
}

hid_t journal_driver()
{
    // Registered once per process; a failed registration is remembered too, and each later call
    // throws again.
    static const hid_t id = H5FDregister(&journal_class);
    if (id < 0)
        fail(QT_TRANSLATE_NOOP("Storage", "cannot register the journal file driver"));
    return id;
}

}  // namespace tervalis::h5::detail
