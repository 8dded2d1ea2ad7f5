#pragma once

// Internals of the HDF5 layer; not for use outside src/h5.

#include "h5/error.h"

#include <hdf5.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>
#include <string>
#include <utility>

namespace tervalis::h5::detail {

// Owner of one HDF5 identifier. Object handles check that the identifier is still valid
// before closing it, since closing their file closes them too.
template <herr_t (*Close)(hid_t), bool CheckValid>
class Id {
public:
    Id() = default;
    explicit Id(hid_t id) : id_(id) {}
    ~Id() { reset(); }
    Id(Id&& other) noexcept : id_(std::exchange(other.id_, H5I_INVALID_HID)) {}
    Id& operator=(Id&& other) noexcept
    {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, H5I_INVALID_HID);
        }
        return *this;
    }
    Id(const Id&) = delete;
    Id& operator=(const Id&) = delete;

    hid_t get() const { return id_; }
    // Gives up ownership without closing.
    void release() { id_ = H5I_INVALID_HID; }
    bool valid() const { return id_ >= 0 && (!CheckValid || H5Iis_valid(id_) > 0); }
    void reset()
    {
        if (id_ >= 0) {
            if (!CheckValid || H5Iis_valid(id_) > 0)
                Close(id_);
            id_ = H5I_INVALID_HID;
        }
    }

private:
    hid_t id_ = H5I_INVALID_HID;
};

using TypeId = Id<H5Tclose, false>;
using SpaceId = Id<H5Sclose, false>;
using PlistId = Id<H5Pclose, false>;
using ObjectId = Id<H5Oclose, true>;
using AttributeId = Id<H5Aclose, true>;
// An attribute opened and closed within one call of the layer.
using LocalAttributeId = Id<H5Aclose, false>;
// Closes a file identifier. Where the library fails to (it may have let go of the file in part and
// keep the identifier), the identifier is left: nothing closes it again, not even the library's
// shutting down at exit, which is then left out.
herr_t close_file_id(hid_t id);
using FileId = Id<close_file_id, true>;

// Text of the calling thread's HDF5 error stack, outermost call first, one entry a line;
// empty when the stack is empty. Clears the stack. When the file driver reported a write the
// system refused into this stack, `refused` (when given) receives it.
std::string take_error_stack(std::optional<SystemError>* refused = nullptr);

// Called by the file driver as it reports into the stack a write that the system refused.
void note_refused_write(const SystemError& error);

// Turns off the library's automatic error printing; called before the first use.
void init_library();

// Drops the kept handles of unlinked members whose file was closed.
void forget_closed_members();

// Path of an open object for error texts; empty when it has none.
std::string object_path(hid_t id);

// Throws the layer's error for a failed HDF5 call: the text `what()` gives, followed by the
// library's error stack. The stack is taken before `what` runs, since every HDF5 call resets it.
template <typename Describe>
[[noreturn]] void fail_with(Describe what)
{
    std::optional<SystemError> refused;
    const std::string stack = take_error_stack(&refused);
    const std::string text = what();
    const std::string message = stack.empty() ? text : text + "\n" + stack;
    if (refused)
        throw WriteError(message, refused->code());
    throw Error(message);
}

// The same with a fixed text, in the interface's language already.
[[noreturn]] inline void fail(const std::string& what)
{
    fail_with([&] { return what; });
}
// The same with a text of the context "Storage", to be translated (see storage_text).
[[noreturn]] inline void fail(const char* source) { fail(storage_text(source)); }

// `source` with describe(location, name) for its %1, for a call on a member or attribute of
// `location` ("cannot create the group %1").
[[noreturn]] void fail_named(const char* source, hid_t location, const char* name);
// `source` with the object's path for its %1, for a call on an object.
[[noreturn]] void fail_at(const char* source, hid_t object);

// `what`: a text of the context "Storage", said when the call failed.
inline hid_t check(hid_t id, const char* what)
{
    if (id < 0)
        fail(what);
    return id;
}

inline void check(herr_t status, const char* what)
{
    if (status < 0)
        fail(what);
}

// Quoted name for error texts, with the path of the group it was looked up in ("\"name\" in
// \"/path\"").
std::string describe(hid_t location, const char* name);

// Shared memory and file types, created once and kept for the life of the process.
struct Types {
    hid_t bool_file;     // enumeration FALSE=0/TRUE=1 on little-endian signed 8-bit
    hid_t bool_memory;   // the same on the native signed char
    hid_t text_utf8;     // variable-length string, UTF-8
    hid_t text_ascii;    // variable-length string, ASCII
};
const Types& types();

}  // namespace tervalis::h5::detail
