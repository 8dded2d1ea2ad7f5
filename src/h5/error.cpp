#include "h5/error.h"

#include "h5/detail.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <unordered_set>

extern "C" {
// The sanitizer's allocator: whether `p` starts a block it gave out, and the block's size.
int __sanitizer_get_ownership(const volatile void* p);
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
// The library's own object of an identifier (the public call refuses the library's types).
void* H5I_object_verify(hid_t id, H5I_type_t type);
}
#endif

namespace tervalis::h5 {

namespace {
struct Entry {
    std::string function;
    std::string file;
    unsigned line;
    std::string description;
    hid_t major;
    hid_t minor;
};

herr_t collect(unsigned, const H5E_error2_t* error, void* data)
{
    auto* entries = static_cast<std::vector<Entry>*>(data);
    entries->push_back(Entry{error->func_name ? error->func_name : "", error->file_name ? error->file_name : "",
                             error->line, error->desc ? error->desc : "", error->maj_num, error->min_num});
    return 0;
}

// The refused write the driver last reported, until the next stack is taken.
thread_local std::optional<SystemError> reported_write;

// The error number a write of the library's own file driver failed with, as its text gives it
// ("file write failed: ..., errno = 28, error message = ...").
std::optional<int> library_write_errno(const Entry& e)
{
    static const std::string marker = ", errno = ";
    if (e.minor != H5E_WRITEERROR || e.description.rfind("file write failed", 0) != 0)
        return std::nullopt;
    const std::size_t at = e.description.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    const int code = std::atoi(e.description.c_str() + at + marker.size());
    return code > 0 ? std::optional<int>(code) : std::nullopt;
}

std::string message_text(hid_t id)
{
    char text[256] = {};
    if (H5Eget_msg(id, nullptr, text, sizeof text) < 0)
        return {};
    return text;
}

// The file identifiers whose close the library failed: they may name a file it let go of in part,
// and are never used again.
std::mutex left_mutex;
std::set<hid_t>& left_files()
{
    static auto* ids = new std::set<hid_t>;
    return *ids;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the leak check: the blocks of memory the library holds for the file `id` names as its last
// close begins, as far as pointers lead from the file's object (each word of a block read as a
// pointer to a block's start, or a little past it, where the library's free lists keep a header;
// blocks of data over 64 KiB not read through). A close that fails leaves some of them behind on
// purpose, since the file is never closed again, without anything pointing to them.
std::vector<const void*> blocks_of_file(hid_t id)
{
    std::vector<const void*> blocks;
    if (H5Iget_type(id) != H5I_FILE || H5Iget_ref(id) != 1)
        return blocks;
    std::vector<const void*> next{H5I_object_verify(id, H5I_FILE)};
    std::unordered_set<const void*> seen;
    const auto block_at = [](const void* pointer) -> const void* {
        const auto address = reinterpret_cast<std::uintptr_t>(pointer);
        for (std::uintptr_t header = 0; header <= 32 && header <= address; header += 8)
            if (__sanitizer_get_ownership(reinterpret_cast<const void*>(address - header)))
                return reinterpret_cast<const void*>(address - header);
        return nullptr;
    };
    while (!next.empty()) {
        const void* const block = next.back() ? block_at(next.back()) : nullptr;
        next.pop_back();
        if (!block || !seen.insert(block).second)
            continue;
        blocks.push_back(block);
        const std::size_t size = __sanitizer_get_allocated_size(block);
        if (size > (std::size_t(64) << 10))
            continue;
        for (std::size_t at = 0; at + sizeof(void*) <= size; at += sizeof(void*)) {
            const void* word = nullptr;
            std::memcpy(&word, static_cast<const char*>(block) + at, sizeof word);
            next.push_back(word);
        }
    }
    return blocks;
}

// What is left of them after a close that failed is meant to stay: the leak check does not report
// it, nor what it points to. What the close freed is not among them.
void keep_left_blocks(const std::vector<const void*>& blocks)
{
    for (const void* block : blocks)
        if (__sanitizer_get_ownership(block))
            __lsan_ignore_object(block);
}
#endif

// The library shuts itself down at exit only where no file was left so: that would close them again.
void close_library()
{
    const std::lock_guard<std::mutex> guard(left_mutex);
    if (left_files().empty())
        H5close();
}

// Before any call of the library, so that it leaves its shutting down to close_library().
const bool library_shut_down_here = H5dont_atexit() >= 0;
}  // namespace

namespace detail {

QString storage_translated(const char* source) { return QCoreApplication::translate("Storage", source); }

std::string take_error_stack(std::optional<SystemError>* refused)
{
    // The entries are copied first: the calls that name the messages may reset the stack.
    std::vector<Entry> entries;
    H5Ewalk2(H5E_DEFAULT, H5E_WALK_DOWNWARD, collect, &entries);
    H5Eclear2(H5E_DEFAULT);
    // A report the library dropped (its stack since cleared) belongs to no later failure.
    std::optional<SystemError> reported = std::exchange(reported_write, std::nullopt);
    std::string text;
    for (const Entry& e : entries) {
        if (refused && reported && e.description == reported->what())
            *refused = reported;
        if (refused && !*refused)
            if (const std::optional<int> code = library_write_errno(e))
                refused->emplace(e.description, *code);
        if (!text.empty())
            text += '\n';
        text += "  " + e.function + "(): " + e.description + " [" + message_text(e.major) + ": " +
                message_text(e.minor) + "] (" + e.file + ":" + std::to_string(e.line) + ")";
    }
    return text;
}

void note_refused_write(const SystemError& error)
{
    reported_write = error;
}

herr_t close_file_id(hid_t id)
{
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<const void*> blocks = blocks_of_file(id);
#endif
    const herr_t status = H5Fclose(id);
    if (status < 0) {
#if defined(__SANITIZE_ADDRESS__)
        keep_left_blocks(blocks);
#endif
        // What the close said stays for the caller: asking about the identifier clears it.
        const hid_t said = H5Eget_current_stack();
        if (H5Iis_valid(id) > 0) {
            const std::lock_guard<std::mutex> guard(left_mutex);
            left_files().insert(id);
        }
        if (said >= 0)
            H5Eset_current_stack(said);
    }
    return status;
}

void init_library()
{
    static const bool done = [] {
        H5open();
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        if (library_shut_down_here)
            std::atexit(close_library);
        return true;
    }();
    (void)done;
}

std::string object_path(hid_t id)
{
    const ssize_t size = H5Iget_name(id, nullptr, 0);
    if (size <= 0)
        return {};
    std::string path(static_cast<std::size_t>(size), '\0');
    H5Iget_name(id, path.data(), path.size() + 1);
    return path;
}

std::string describe(hid_t location, const char* name)
{
    const std::string where = object_path(location);
    if (where.empty())
        return storage_text(QT_TRANSLATE_NOOP("Storage", "\"%1\""), name);
    return storage_text(QT_TRANSLATE_NOOP("Storage", "\"%1\" in \"%2\""), name, where);
}

void fail_named(const char* source, hid_t location, const char* name)
{
    fail_with([&] { return storage_text(source, describe(location, name)); });
}

void fail_at(const char* source, hid_t object)
{
    fail_with([&] { return storage_text(source, object_path(object)); });
}

const Types& types()
{
    static const Types shared = [] {
        init_library();
        Types t{};
        t.bool_file = H5Tenum_create(H5T_STD_I8LE);
        t.bool_memory = H5Tenum_create(H5T_NATIVE_SCHAR);
        for (hid_t type : {t.bool_file, t.bool_memory}) {
            const signed char no = 0;
            const signed char yes = 1;
            H5Tenum_insert(type, "FALSE", &no);
            H5Tenum_insert(type, "TRUE", &yes);
        }
        t.text_utf8 = H5Tcopy(H5T_C_S1);
        H5Tset_size(t.text_utf8, H5T_VARIABLE);
        H5Tset_cset(t.text_utf8, H5T_CSET_UTF8);
        t.text_ascii = H5Tcopy(H5T_C_S1);
        H5Tset_size(t.text_ascii, H5T_VARIABLE);
        H5Tset_cset(t.text_ascii, H5T_CSET_ASCII);
        return t;
    }();
    return shared;
}

}  // namespace detail

SystemError::SystemError(const std::string& message, int code) : Error(message), code_(code) {}

std::string SystemError::reason() const
{
    return std::strerror(code_);
}

bool SystemError::disk_full() const
{
#ifdef EDQUOT
    if (code_ == EDQUOT)
        return true;
#endif
    return code_ == ENOSPC;
}
}  // namespace tervalis::h5
