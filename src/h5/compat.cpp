/*
 * Wraps the HDF5 calls for object identity, references, link iteration and string reclaiming
 * behind one interface, choosing the 1.12 or the older form at compile time. Object references
 * travel as the layer's Reference and are copied byte for byte into an hobj_ref_t around each
 * library call. Most failures are thrown through check() or fail(), but dereference() hands its
 * result back unchecked.
 */
#include "h5/compat.h"

#include "h5/detail.h"

#include <cstring>
#include <vector>

namespace tervalis::h5::detail {

// Every copy between the two types below moves sizeof(hobj_ref_t) bytes and relies on this.
static_assert(sizeof(hobj_ref_t) == sizeof(Reference), "classic object references are 8 bytes");

Identity object_identity(hid_t object)
{
#if H5_VERSION_GE(1, 12, 0)
    H5O_info2_t info;
    check(H5Oget_info3(object, &info, H5O_INFO_BASIC),
          QT_TRANSLATE_NOOP("Storage", "cannot get the object's identity"));
    haddr_t address = 0;
    // From 1.12 on objects are known by opaque tokens; turning one back into an address gives the
    // same form of identity as the older branch.
    check(H5VLnative_token_to_addr(object, info.token, &address),
          QT_TRANSLATE_NOOP("Storage", "cannot get the object's address"));
    return Identity{info.fileno, static_cast<std::uint64_t>(address)};
#else
    H5O_info_t info;
    check(H5Oget_info2(object, &info, H5O_INFO_BASIC),
          QT_TRANSLATE_NOOP("Storage", "cannot get the object's identity"));
    return Identity{info.fileno, static_cast<std::uint64_t>(info.addr)};
#endif
}

// The caller owns the handle returned and has to close it.
hid_t open_without_path(hid_t object)
{
#if H5_VERSION_GE(1, 12, 0)
    H5O_info2_t info;
    check(H5Oget_info3(object, &info, H5O_INFO_BASIC), QT_TRANSLATE_NOOP("Storage", "cannot get the object's address"));
    return check(H5Oopen_by_token(object, info.token),
                 QT_TRANSLATE_NOOP("Storage", "cannot open the object by its address"));
#else
    H5O_info_t info;
    check(H5Oget_info2(object, &info, H5O_INFO_BASIC), QT_TRANSLATE_NOOP("Storage", "cannot get the object's address"));
    return check(H5Oopen_by_addr(object, info.addr),
                 QT_TRANSLATE_NOOP("Storage", "cannot open the object by its address"));
#endif
}

Reference create_reference(hid_t object)
{
    // "." names the object itself, and -1 stands for no dataspace, which only region references
    // need.
    hobj_ref_t ref = 0;
    // The classic call, kept (deprecated) by later versions for hobj_ref_t.
    check(H5Rcreate(&ref, object, ".", H5R_OBJECT, -1),
          QT_TRANSLATE_NOOP("Storage", "cannot make a reference to the object"));
    Reference result;
    std::memcpy(&result.value, &ref, sizeof ref);
    return result;
}

// A negative identifier means failure, which is left to the caller to test; a valid one is the
// caller's to close.
hid_t dereference(hid_t location, const Reference& ref)
{
    hobj_ref_t raw;
    std::memcpy(&raw, &ref.value, sizeof raw);
    // H5R_OBJECT references keep this form in every version since 1.10.
    return H5Rdereference2(location, H5P_DEFAULT, H5R_OBJECT, &raw);
}

std::optional<std::string> reference_path(hid_t location, const Reference& ref)
{
    hobj_ref_t raw;
    std::memcpy(&raw, &ref.value, sizeof raw);
    // Without a buffer the call only gives the length, not counting the terminator. For "/a/b"
    // that is 4, and the second call is told 5, the last byte being the string's own terminator.
    const ssize_t size = H5Rget_name(location, H5R_OBJECT, &raw, nullptr, 0);
    if (size < 0)
        fail(QT_TRANSLATE_NOOP("Storage", "cannot get the path of a referenced object"));
    // Zero means that the library found no path for the object, which is not a failure.
    if (size == 0)
        return std::nullopt;
    std::string path(static_cast<std::size_t>(size), '\0');
    if (H5Rget_name(location, H5R_OBJECT, &raw, path.data(), path.size() + 1) < 0)
        fail(QT_TRANSLATE_NOOP("Storage", "cannot get the path of a referenced object"));
    return path;
}

namespace {
// Carries the visitor and its context through the single data pointer of the HDF5 callback.
struct LinkWalk {
    LinkVisitor visitor;
    void* context;
};

#if H5_VERSION_GE(1, 12, 0)
herr_t visit_link(hid_t, const char* name, const H5L_info2_t*, void* data)
#else
herr_t visit_link(hid_t, const char* name, const H5L_info_t*, void* data)
#endif
{
    auto* walk = static_cast<LinkWalk*>(data);
    // Zero goes on to the next link; a positive value stops the walk early without counting as an
    // error, so iterate_links() then returns normally.
    return walk->visitor(walk->context, name) ? 0 : 1;
}
}  // namespace

void iterate_links(hid_t group, LinkVisitor visitor, void* context, hsize_t first)
{
    LinkWalk walk{visitor, context};
    // The library moves this index forward as it goes, so it works on a copy.
    hsize_t index = first;
#if H5_VERSION_GE(1, 12, 0)
    const herr_t status = H5Literate2(group, H5_INDEX_NAME, H5_ITER_INC, &index, visit_link, &walk);
#else
    const herr_t status = H5Literate(group, H5_INDEX_NAME, H5_ITER_INC, &index, visit_link, &walk);
#endif
    if (status < 0)
        fail_at(QT_TRANSLATE_NOOP("Storage", "cannot list the members of \"%1\""), group);
}

// The type and dataspace must be those of the read, as they tell the library where the string
// pointers lie in the buffer. The buffer itself stays with the caller, and the status is not
// looked at.
void reclaim_strings(hid_t memory_type, hid_t space, void* buffer)
{
#if H5_VERSION_GE(1, 12, 0)
    H5Treclaim(memory_type, space, H5P_DEFAULT, buffer);
#else
    H5Dvlen_reclaim(memory_type, space, H5P_DEFAULT, buffer);
#endif
}

}  // namespace tervalis::h5::detail
