/*
 * Reads and changes HDF5 groups, datasets and attributes through handles, and turns the library's
 * failures into exceptions. An operation by name goes straight to the library and asks whether the
 * name exists when the call has failed, so the usual case costs one lookup while a missing name
 * still gets its own error. Attribute reads try a short path for the common stored types and fall
 * back to the general detail::read_value(). Writing checks count and range against the stored type
 * before it touches the file. Unlinking works through handles without a path and may keep the
 * unlinked objects open in a list the whole process shares, which forget_closed_members() prunes.
 */
#include "h5/object.h"

#include <limits>

#include "h5/codec.h"
#include "h5/compat.h"
#include "utils/log.h"

#include <array>
#include <atomic>

namespace tervalis::h5 {

using detail::check;
using detail::describe;
using detail::SpaceId;
using detail::TypeId;

namespace {
// Call right after a failed call by name: keeps the library's stack first, then tells a
// missing name apart from other failures. `failed` and `missing` are texts of the context
// "Storage" whose %1 is describe(location, name).
template <typename Exists>
[[noreturn]] void fail_by_name(const char* failed, const char* missing, hid_t location, const char* name, Exists exists)
{
    // Taken before `exists` runs: that check enters the library again, which resets its error
    // stack, and the cause of the first failure would be lost.
    std::string stack = detail::take_error_stack();
    // The check may throw an error of its own, which then leaves in place of both of these.
    if (!exists())
        throw NotFoundError(storage_text(missing, describe(location, name)));
    // Reached for a name that exists but could not be used, such as a dataset opened as a group;
    // the library's own account follows on a new line when there is one.
    throw Error(storage_text(failed, describe(location, name)) + (stack.empty() ? "" : "\n" + stack));
}

// Process-wide tallies that lookups() reports. Relaxed order is enough, as no other data is
// published through them; each has to be exact by itself, not in step with the others.
std::atomic<std::uint64_t> attribute_lookups{0};
// Raised once for a call of Group::contains(), however many components the path has.
std::atomic<std::uint64_t> member_lookups{0};
// Raised for each member handed to a visitor by Group::iterate(), including the one at which the
// visitor stops.
std::atomic<std::uint64_t> members_listed{0};

// The library answers with three states: negative for a failure, zero for absent, positive for
// present. A failure throws, so that it is not mistaken for an absent attribute.
bool attribute_exists(hid_t object, const char* name)
{
    attribute_lookups.fetch_add(1, std::memory_order_relaxed);
    const htri_t exists = H5Aexists(object, name);
    if (exists < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot look for attribute %1"), object, name);
    return exists > 0;
}

// What visit_attribute() gets through the library's untyped pointer. The caller sets one of the
// two lists: with `names` set the values are not read, otherwise `values` must point to a list.
// `error` carries an exception past the library's C code.
struct AttributeWalk {
    std::vector<std::pair<std::string, Value>>* values = nullptr;
    std::vector<std::string>* names = nullptr;
    std::exception_ptr error;
};

// Called by the library for each attribute. Zero goes on to the next one; a positive result stops
// the walk without counting as a failure of the library, which is how walk_attributes() tells an
// exception from here apart from a failed iteration.
herr_t visit_attribute(hid_t location, const char* name, const H5A_info_t*, void* data)
{
    auto* walk = static_cast<AttributeWalk*>(data);
    try {
        if (walk->names) {
            walk->names->emplace_back(name);
        } else {
            // Closed again at the end of this step, so a walk over many attributes holds one of
            // them open at a time.
            detail::LocalAttributeId attribute(
                check(H5Aopen(location, name, H5P_DEFAULT), QT_TRANSLATE_NOOP("Storage", "cannot open an attribute")));
            walk->values->emplace_back(name, detail::read_value(attribute.get()));
        }
        return 0;
    } catch (...) {
        // An exception must not unwind through the C frames of the library, so it is stored here
        // and thrown again once the library has returned.
        walk->error = std::current_exception();
        return 1;
    }
}

// Members unlinked while their file is open stay open, without a path, until the file closes.
// Their file space is then not handed to objects created later in the session, so a reference
// that was kept to an unlinked member designates an object without a path rather than
// whatever was created next at its address.
std::vector<detail::ObjectId>& unlinked_members()
{
    // Allocated once and not destroyed at exit, so no handle in it is closed during static
    // destruction, when the library may already have shut down.
    static auto* members = new std::vector<detail::ObjectId>;
    return *members;
}

// Runs visit_attribute() over the attributes in increasing order of name and returns with the
// lists in `walk` filled. On an exception the lists hold what came before it; the callers drop
// them as the exception passes.
void walk_attributes(hid_t object, AttributeWalk& walk)
{
    // Start position for the library, which moves it on as it goes; zero begins at the first
    // attribute.
    hsize_t index = 0;
    if (H5Aiterate2(object, H5_INDEX_NAME, H5_ITER_INC, &index, visit_attribute, &walk) < 0)
        detail::fail_at(QT_TRANSLATE_NOOP("Storage", "cannot list the attributes of \"%1\""), object);
    // A visit that stopped early returned a positive number, so the test above let it pass; its
    // exception surfaces here.
    if (walk.error)
        std::rethrow_exception(walk.error);
}
}  // namespace

// Attribute

AttributeInfo Attribute::info() const
{
    TypeId type(check(H5Aget_type(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    const detail::Stored stored = detail::classify(type.get());
    SpaceId space(check(H5Aget_space(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of an attribute")));
    const H5S_class_t shape = H5Sget_simple_extent_type(space.get());
    AttributeInfo info;
    info.kind = stored.kind;
    info.type = stored.type;
    // Scalar is a matter of the dataspace, not of the count: an array of one element gives scalar
    // false with count 1.
    info.scalar = shape == H5S_SCALAR;
    info.empty = shape == H5S_NULL;
    // A null dataspace holds no elements, so its count is set to 0 without asking the library.
    info.count = info.empty ? 0 : static_cast<std::size_t>(H5Sget_simple_extent_npoints(space.get()));
    return info;
}

Value Attribute::read() const
{
    return detail::read_value(id());
}

// Overwrites the value in place: the stored type and extent stay as they are, and the value has to
// suit them. All checks and the encoding come before H5Awrite, so a refused value leaves the
// attribute unchanged. To change type or extent use Object::replace_attribute().
void Attribute::write(const Value& value)
{
    // A function rather than a text, so that the description is put together when an error needs
    // it.
    const auto target = [this] { return detail::attribute_description(id()); };
    TypeId type(check(H5Aget_type(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    const detail::Stored stored = detail::classify(type.get());
    SpaceId space(check(H5Aget_space(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of an attribute")));
    if (H5Sget_simple_extent_type(space.get()) == H5S_NULL)
        throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write %1: it has no extent"), target()));
    const auto count = static_cast<std::size_t>(H5Sget_simple_extent_npoints(space.get()));
    // The count must match exactly, for the library reads as many elements from the buffer as the
    // attribute has: 2 values for an attribute of 3 would make it read past their end.
    if (value.size() != count)
        throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write %1 elements into %2 of %3 elements"),
                                      value.size(), target(), count));
    // Must outlive the write below, which reads from encoded.data.
    const detail::Encoded encoded = detail::encode(stored, type.get(), value, target);
    if (H5Awrite(id(), encoded.memory_type, encoded.data) < 0)
        detail::fail_with([&] { return storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write %1"), target()); });
}

// Object

bool Object::is_group() const
{
    // The library reports a handle it does not know as a bad identifier, so a closed object gives
    // false here and in is_dataset() rather than an error.
    return H5Iget_type(id()) == H5I_GROUP;
}

bool Object::is_dataset() const
{
    return H5Iget_type(id()) == H5I_DATASET;
}

std::string Object::path() const
{
    // Asked first, so that a closed object gets this plain message instead of a failure from the
    // library.
    if (!is_open())
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "the object is closed")));
    return detail::object_path(id());
}

Identity Object::identity() const
{
    return detail::object_identity(id());
}

Reference Object::reference() const
{
    return detail::create_reference(id());
}

Object Object::dereference(const Reference& ref) const
{
    // A new handle, which the returned Object takes; its kind is not checked here, so a caller
    // that needs a group or a dataset has to ask.
    const hid_t target = detail::dereference(id(), ref);
    if (target < 0)
        detail::fail(QT_TRANSLATE_NOOP("Storage", "cannot resolve an object reference"));
    return Object(target);
}

std::optional<std::string> Object::path_of(const Reference& ref) const
{
    return detail::reference_path(id(), ref);
}

bool Object::has_attribute(const Name& name) const
{
    return attribute_exists(id(), name.c_str());
}

Lookups lookups()
{
    // Three separate loads: with other threads at work the numbers may come from slightly
    // different moments.
    return {attribute_lookups.load(std::memory_order_relaxed), member_lookups.load(std::memory_order_relaxed),
            members_listed.load(std::memory_order_relaxed)};
}

// Returns a bare handle that the caller has to close; the callers here put it into an Attribute or
// a LocalAttributeId at once. Success costs one lookup. On failure has_attribute() looks again to
// tell a missing attribute from an unreadable one, which adds a second to the tally.
hid_t Object::open_attribute_id(const Name& name) const
{
    attribute_lookups.fetch_add(1, std::memory_order_relaxed);
    const hid_t attribute = H5Aopen(id(), name.c_str(), H5P_DEFAULT);
    if (attribute < 0)
        fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot open attribute %1"),
                     QT_TRANSLATE_NOOP("Storage", "no attribute %1"), id(), name.c_str(),
                     [&] { return has_attribute(name); });
    return attribute;
}

Attribute Object::open_attribute(const Name& name) const
{
    return Attribute(open_attribute_id(name));
}

AttributeInfo Object::attribute_info(const Name& name) const
{
    return open_attribute(name).info();
}

// Absence is an ordinary answer here, whereas read_attribute() throws NotFoundError for it. A
// present attribute costs two lookups, one to ask and one to open.
std::optional<Value> Object::attribute(const Name& name) const
{
    if (!has_attribute(name))
        return std::nullopt;
    return read_attribute(name);
}

Value Object::read_attribute(const Name& name) const
{
    const detail::LocalAttributeId attribute(open_attribute_id(name));
    return detail::read_value(attribute.get());
}

namespace {

// What a lean read finds of an attribute's type: its class and element size, and the number of
// elements of a type of fixed size, from the stored size rather than from a copy of the
// dataspace. NO_CLASS where that does not work out; the full read then decides.
struct LeanType {
    H5T_class_t type_class = H5T_NO_CLASS;
    // Bytes of one element as the file stores it, not as memory will hold it.
    std::size_t size = 0;
    // Meaningful only when `type_class` is set; a null dataspace stores nothing and gives 0.
    std::size_t count = 0;
};

// Does not throw when the library fails: the result then keeps NO_CLASS, which matches none of the
// short paths, and the caller goes on to the full read.
LeanType lean_type(hid_t attribute, hid_t type)
{
    LeanType lean;
    const H5T_class_t type_class = H5Tget_class(type);
    lean.size = H5Tget_size(type);
    H5A_info_t info;
    if (type_class < 0 || lean.size == 0 || H5Aget_info(attribute, &info) < 0) {
        // Takes the errors of the failed probe off the stack, so they do not turn up in the
        // message of a later, unrelated failure.
        detail::take_error_stack();
        return lean;
    }
    // With 24 stored bytes and elements of 8 the count is 3. With 10 bytes and elements of 4 the
    // division gives 2, but 2 * 4 is not 10, so the class stays unset. Size zero was turned away
    // above, which keeps the division valid.
    lean.count = std::size_t(info.data_size) / lean.size;
    if (lean.count * lean.size == std::size_t(info.data_size))
        lean.type_class = type_class;
    return lean;
}

// The attribute must hold exactly one element and `memory_type` must describe T: the library
// writes the whole attribute to `value`, and more elements or a wider type would run past it.
template <typename T>
T read_single(hid_t attribute, hid_t memory_type)
{
    T value{};
    check(H5Aread(attribute, memory_type, &value), QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
    return value;
}

}  // namespace

// A single integer of 1, 2, 4 or 8 bytes is read with a native type of the same width and sign, so
// no stored value is cut. Arrays, other classes and other widths go to detail::read_value(), whose
// to_int() decides whether they convert.
std::int64_t Object::read_int_attribute(const Name& name) const
{
    const detail::LocalAttributeId attribute(open_attribute_id(name));
    const TypeId type(
        check(H5Aget_type(attribute.get()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    const LeanType lean = lean_type(attribute.get(), type.get());
    if (lean.type_class == H5T_INTEGER && lean.count == 1) {
        const hid_t a = attribute.get();
        // The sign picks the native type: the stored byte 0xFF is -1 when signed and 255 when not.
        const bool is_signed = H5Tget_sign(type.get()) == H5T_SGN_2;
        // Each width widened on its own: a conditional of both would take their common type.
        switch (lean.size) {
        case 1:
            if (is_signed)
                return read_single<std::int8_t>(a, H5T_NATIVE_INT8);
            return read_single<std::uint8_t>(a, H5T_NATIVE_UINT8);
        case 2:
            if (is_signed)
                return read_single<std::int16_t>(a, H5T_NATIVE_INT16);
            return read_single<std::uint16_t>(a, H5T_NATIVE_UINT16);
        case 4:
            if (is_signed)
                return read_single<std::int32_t>(a, H5T_NATIVE_INT32);
            return read_single<std::uint32_t>(a, H5T_NATIVE_UINT32);
        case 8:
            if (is_signed)
                return read_single<std::int64_t>(a, H5T_NATIVE_INT64);
            // An unsigned value may exceed the result type. 9223372036854775807 is returned here;
            // 9223372036854775808 fails the test, leaves the switch and is left to to_int() below.
            if (const auto value = read_single<std::uint64_t>(a, H5T_NATIVE_UINT64);
                value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return std::int64_t(value);
            break;
        default: break;
        }
    }
    return detail::read_value(attribute.get()).to_int();
}

// Floats of 4 or 8 bytes are converted by the library straight into the result, and both widths
// fit a double exactly. Integers and floats of other widths go through the general read. A scalar
// comes back as a vector of one.
std::vector<double> Object::read_doubles_attribute(const Name& name) const
{
    const detail::LocalAttributeId attribute(open_attribute_id(name));
    const TypeId type(
        check(H5Aget_type(attribute.get()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    const LeanType lean = lean_type(attribute.get(), type.get());
    if (lean.type_class == H5T_FLOAT && (lean.size == 4 || lean.size == 8)) {
        std::vector<double> values(lean.count);
        // Without elements there is nothing to read, and data() of an empty vector may be null.
        if (!values.empty())
            check(H5Aread(attribute.get(), H5T_NATIVE_DOUBLE, values.data()),
                  QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
        return values;
    }
    return detail::read_value(attribute.get()).to_doubles();
}

// The short path is for one string of variable length. Strings of fixed length, arrays of strings
// and attributes without an extent, whose count is 0, take the general read.
QString Object::read_text_attribute(const Name& name) const
{
    const detail::LocalAttributeId attribute(open_attribute_id(name));
    const TypeId type(
        check(H5Aget_type(attribute.get()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    if (H5Tget_class(type.get()) == H5T_STRING && H5Tis_variable_str(type.get()) > 0) {
        const SpaceId space(check(H5Aget_space(attribute.get()),
                                  QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of an attribute")));
        if (H5Sget_simple_extent_npoints(space.get()) == 1) {
            // The memory type follows the stored character set, as the library does not convert
            // between ASCII and UTF-8.
            const hid_t memory =
                H5Tget_cset(type.get()) == H5T_CSET_UTF8 ? detail::types().text_utf8 : detail::types().text_ascii;
            // The library allocates the string and stores its address here. A string that was
            // never set may come back as null, from which fromUtf8() makes a null QString.
            char* text = nullptr;
            check(H5Aread(attribute.get(), memory, &text),
                  QT_TRANSLATE_NOOP("Storage", "cannot read a text attribute"));
            QString value = QString::fromUtf8(text);
            // Memory the library allocated goes back through its own function, since its allocator
            // need not be the program's. The text was copied into `value` above.
            H5free_memory(text);
            return value;
        }
    }
    // A probe above may have failed and left its errors; they are taken away so that a failure of
    // the general read reports its own cause.
    detail::take_error_stack();
    return detail::read_value(attribute.get()).to_text();
}

bool Object::read_bool_attribute(const Name& name) const
{
    const detail::LocalAttributeId attribute(open_attribute_id(name));
    const TypeId type(
        check(H5Aget_type(attribute.get()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    // H5Tequal answers negative on failure, so only a positive result counts as equal; a failed
    // comparison falls through to the general read.
    if (H5Tequal(type.get(), detail::types().bool_file) > 0) {
        const LeanType lean = lean_type(attribute.get(), type.get());
        if (lean.type_class == H5T_ENUM && lean.count == 1) {
            // One byte for one element: this holds as long as `bool_memory` is an enum type one
            // byte wide. Any stored value but zero reads as true.
            signed char value = 0;
            check(H5Aread(attribute.get(), detail::types().bool_memory, &value),
                  QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
            return value != 0;
        }
    }
    detail::take_error_stack();
    return detail::read_value(attribute.get()).to_bool();
}

// Gives the names in increasing order without opening an attribute, so it also lists those whose
// values cannot be read.
std::vector<std::string> Object::attribute_names() const
{
    std::vector<std::string> names;
    AttributeWalk walk;
    walk.names = &names;
    walk_attributes(id(), walk);
    return names;
}

// All or nothing: the first attribute that cannot be read ends the walk with its exception, and
// the values read before it are dropped.
std::vector<std::pair<std::string, Value>> Object::read_attributes() const
{
    std::vector<std::pair<std::string, Value>> values;
    AttributeWalk walk;
    walk.values = &values;
    walk_attributes(id(), walk);
    return values;
}

// Takes the place of an attribute of the same name, which costs a lookup before the creation;
// add_attribute() spares that lookup.
void Object::create_attribute(const Name& name, Type type, const Value& value)
{
    make_attribute(name, type, value, true);
}

// For a name known to be free: the library refuses to create a second attribute of one name, so an
// existing one leads to an error and is left as it was.
void Object::add_attribute(const Name& name, Type type, const Value& value)
{
    make_attribute(name, type, value, false);
}

// Encodes the value and makes the dataspace before it deletes anything, so a value that does not
// suit `type` throws while the old attribute is still there. The library does not change the type
// or extent of an existing attribute, hence the deletion and new creation.
void Object::make_attribute(const Name& name, Type type, const Value& value, bool replacing)
{
    const hid_t stored_type = detail::file_type(type);
    const detail::Encoded encoded = detail::encode(detail::file_stored(type), stored_type, value, [&] {
        return storage_text(QT_TRANSLATE_NOOP("Storage", "attribute %1"), describe(id(), name.c_str()));
    });
    const hsize_t count = value.size();
    // An array becomes one dimension of its length, even for a length of 1 or 0; any other value
    // becomes a scalar. `count` has to stay alive for the call, which reads the dimension through
    // its address.
    SpaceId space(check(value.is_array() ? H5Screate_simple(1, &count, nullptr) : H5Screate(H5S_SCALAR),
                        QT_TRANSLATE_NOOP("Storage", "cannot make a dataspace")));
    // The lookup comes first because deleting a missing attribute is an error for the library; the
    // && chain skips both calls when nothing is to be replaced.
    if (replacing && attribute_exists(id(), name.c_str()) && H5Adelete(id(), name.c_str()) < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot replace attribute %1"), id(), name.c_str());
    detail::LocalAttributeId attribute(H5Acreate2(id(), name.c_str(), stored_type, space.get(), H5P_DEFAULT, H5P_DEFAULT));
    if (attribute.get() < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot create attribute %1"), id(), name.c_str());
    // An array of no elements exists with its type and extent but has nothing to write.
    if (count > 0 && H5Awrite(attribute.get(), encoded.memory_type, encoded.data) < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot write attribute %1"), id(), name.c_str());
}

// An existing attribute keeps its type and count, so 3 values for one of 2 elements throw
// ValueError; a missing one is created with the type natural to the value.
void Object::write_attribute(const Name& name, const Value& value)
{
    if (!has_attribute(name))
        create_attribute(name, value.natural_type(), value);
    else
        open_attribute(name).write(value);
}

// Unlike write_attribute() this takes the type and extent from the value, so an attribute of 2
// elements can become one of 3.
void Object::replace_attribute(const Name& name, const Value& value)
{
    create_attribute(name, value.natural_type(), value);
}

void Object::delete_attribute(const Name& name)
{
    if (H5Adelete(id(), name.c_str()) < 0)
        fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot delete attribute %1"),
                     QT_TRANSLATE_NOOP("Storage", "no attribute %1"), id(), name.c_str(),
                     [&] { return has_attribute(name); });
}

// Group

Group::Group(Object&& object) : Object(std::move(object))
{
    // The handle has moved into the base by now; when the check throws, the base is destroyed as
    // usual and the handle goes with it.
    if (!is_group())
        throw ValueError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "\"%1\" is not a group"), detail::object_path(id())));
}

// H5Lexists fails rather than answering "no" when a group on the way is missing, so each prefix is
// asked first. For "a/b/c" the calls are "a", "a/b" and "a/b/c", ending at the first that is
// absent. It is links that are looked for: a soft link to nothing counts as contained, though
// opening it fails.
bool Group::contains(const Name& name) const
{
    member_lookups.fetch_add(1, std::memory_order_relaxed);
    const std::string path = name.c_str();
    // The search begins at 1 to step over a leading slash: "/a/b" gives the prefix "/a", not an
    // empty one.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const htri_t exists = H5Lexists(id(), path.substr(0, slash).c_str(), H5P_DEFAULT);
        if (exists < 0)
            detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot look for %1"), id(), name.c_str());
        if (exists == 0)
            return false;
    }
    // The root group has no link of its own to look for, so "/" is answered without the library.
    const htri_t exists = path == "/" ? 1 : H5Lexists(id(), path.c_str(), H5P_DEFAULT);
    if (exists < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot look for %1"), id(), name.c_str());
    return exists > 0;
}

// Counts links, so an object linked twice in the group counts twice. The library keeps the number,
// and no member is visited.
std::size_t Group::member_count() const
{
    H5G_info_t info;
    check(H5Gget_info(id(), &info), QT_TRANSLATE_NOOP("Storage", "cannot count the members of a group"));
    return static_cast<std::size_t>(info.nlinks);
}

std::vector<std::string> Group::member_names() const
{
    std::vector<std::string> names;
    for_each_member([&](const char* name) { names.emplace_back(name); });
    return names;
}

// Wraps the caller's visitor to count the members on the way. The lambda captures nothing, as it
// is passed as a plain function, so visitor and context travel in `counted`, which lives on this
// stack frame for the length of the call. `first` is the position at which the listing starts, and
// the visitor's result is handed on unchanged: true goes on.
void Group::iterate(Visitor visitor, void* context, std::size_t first) const
{
    struct Counted {
        Visitor visitor;
        void* context;
    } counted{visitor, context};
    detail::iterate_links(
        id(),
        [](void* raw, const char* name) {
            members_listed.fetch_add(1, std::memory_order_relaxed);
            const auto* c = static_cast<const Counted*>(raw);
            return c->visitor(c->context, name);
        },
        &counted, hsize_t(first));
}

// Opens a member of any kind. When that fails contains() looks for the link, so a soft link to
// nothing is told as "cannot open" and not as "no member".
Object Group::open(const Name& name) const
{
    const hid_t object = H5Oopen(id(), name.c_str(), H5P_DEFAULT);
    if (object < 0)
        fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot open member %1"),
                     QT_TRANSLATE_NOOP("Storage", "no member %1"), id(), name.c_str(), [&] { return contains(name); });
    return Object(object);
}

// A member of another kind fails as well; since contains() finds it, the error is "cannot open
// group" and not NotFoundError. open_dataset() works the same way.
Group Group::open_group(const Name& name) const
{
    const hid_t group = H5Gopen2(id(), name.c_str(), H5P_DEFAULT);
    if (group < 0)
        fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot open group %1"), QT_TRANSLATE_NOOP("Storage", "no group %1"),
                     id(), name.c_str(), [&] { return contains(name); });
    return Group(group);
}

Dataset Group::open_dataset(const Name& name) const
{
    const hid_t dataset = H5Dopen2(id(), name.c_str(), H5P_DEFAULT);
    if (dataset < 0)
        fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot open dataset %1"),
                     QT_TRANSLATE_NOOP("Storage", "no dataset %1"), id(), name.c_str(), [&] { return contains(name); });
    return Dataset(dataset);
}

// With the default properties the library creates no groups on the way: "a/b" needs "a" to exist,
// and a name already taken is an error.
Group Group::create_group(const Name& name)
{
    const hid_t group = H5Gcreate2(id(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (group < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot create group %1"), id(), name.c_str());
    return Group(group);
}

// The extent is fixed at creation, as no maximum is given apart from `dims`. Empty `dims` make a
// scalar dataset of one element.
Dataset Group::create_dataset(const Name& name, Type type, const std::vector<std::size_t>& dims)
{
    // Refused before anything is created, so the file is unchanged.
    if (type == Type::BOOL || type == Type::TEXT || type == Type::REFERENCE)
        throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "datasets of %1 are not supported"),
                                      storage_text(type_name(type))));
    std::vector<hsize_t> extent(dims.begin(), dims.end());
    SpaceId space(check(H5Screate_simple(static_cast<int>(extent.size()), extent.data(), nullptr),
                        QT_TRANSLATE_NOOP("Storage", "cannot make a dataspace")));
    // With the default properties the library puts off allocating the storage until data is
    // written, which is why check_declared_size() accepts a dataset that stores 0 bytes.
    const hid_t dataset = H5Dcreate2(id(), name.c_str(), detail::file_type(type), space.get(), H5P_DEFAULT,
                                     H5P_DEFAULT, H5P_DEFAULT);
    if (dataset < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot create dataset %1"), id(), name.c_str());
    return Dataset(dataset);
}

// Has a null dataspace: is_empty() is true and element_count() 0. The library demands some element
// type, but no value of it is stored.
Dataset Group::create_empty_dataset(const Name& name)
{
    SpaceId space(check(H5Screate(H5S_NULL), QT_TRANSLATE_NOOP("Storage", "cannot make a dataspace")));
    const hid_t dataset =
        H5Dcreate2(id(), name.c_str(), H5T_IEEE_F32LE, space.get(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (dataset < 0)
        detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot create dataset %1"), id(), name.c_str());
    return Dataset(dataset);
}

namespace {
// A member about to be unlinked, opened through a handle of its holder that carries no path, as
// the member's handle then does.
struct Unlinking {
    // The group that holds the link; H5Ldelete takes it together with `leaf`.
    detail::ObjectId holder;
    // Keeps the object alive after its link is gone, until this handle is closed or moved away.
    detail::ObjectId member;
    // The last component of the name, relative to `holder`.
    std::string leaf;
};


// Call right after the failed library call, for fail_by_name() takes the error stack that call
// left.
[[noreturn]] void fail_unlinking(const Group& group, const Name& name)
{
    fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot delete member %1"), QT_TRANSLATE_NOOP("Storage", "no member %1"),
                 group.id(), name.c_str(), [&] { return group.contains(name); });
}

// Opens the member `name` of `group` for unlinking; fails for a missing one.
Unlinking open_for_unlinking(const Group& group, const Name& name)
{
    // Splits the name at its last slash: "a/b/c" gives the holder "a/b" and the leaf "c", "/c"
    // gives "/" and "c", and "c" gives "." (the group itself) and "c". A name that ends in a slash
    // has no leaf after it and is used whole, from ".".
    const std::string full = name.c_str();
    const std::size_t slash = full.find_last_of('/');
    const bool nested = slash != std::string::npos && slash + 1 < full.size();
    const std::string holder_name = !nested ? std::string(".") : slash == 0 ? std::string("/") : full.substr(0, slash);
    Unlinking unlinking;
    unlinking.leaf = nested ? full.substr(slash + 1) : full;
    const detail::ObjectId named_holder(H5Oopen(group.id(), holder_name.c_str(), H5P_DEFAULT));
    if (named_holder.get() >= 0) {
        // The holder is first opened by name and then again without a path; the named handle
        // closes on return. The member is opened through the second one, so that its handle
        // carries no path either.
        unlinking.holder = detail::ObjectId(detail::open_without_path(named_holder.get()));
        unlinking.member = detail::ObjectId(H5Oopen(unlinking.holder.get(), unlinking.leaf.c_str(), H5P_DEFAULT));
    }
    // Covers both failures: when the holder did not open, the member was not assigned and its
    // handle must still test as negative.
    if (unlinking.member.get() < 0)
        fail_unlinking(group, name);
    return unlinking;
}
}  // namespace

// With OpenBelow::NONE the caller promises that no object below the member is open; such a handle
// would keep a path that no longer exists. Referenced::MAYBE is for a member that a stored
// reference may still point to.
void Group::unlink(const Name& name, Referenced referenced, OpenBelow open_below)
{
    // The library takes an unlinked path from the open handles below it by comparing it with the
    // path of every open object of its kind, which makes unlinking many datasets of a file with
    // many open ones quadratic. Nothing lies below a dataset, so a dataset is unlinked through a
    // handle of its group that carries no path, and the comparison is skipped; only handles of
    // the unlinked dataset keep its old path. So is a group the caller knows nothing below of to
    // be open; another group is unlinked by its path.
    Unlinking unlinking = open_for_unlinking(*this, name);
    // The kind is asked through the handle opened before, since the link is gone after the next
    // step.
    const bool pathless = open_below == OpenBelow::NONE || H5Iget_type(unlinking.member.get()) == H5I_DATASET;
    if ((pathless ? H5Ldelete(unlinking.holder.get(), unlinking.leaf.c_str(), H5P_DEFAULT)
                  : H5Ldelete(id(), name.c_str(), H5P_DEFAULT)) < 0)
        fail_unlinking(*this, name);
    // The handle moves to the shared list and so holds the object's space until the file closes.
    // Otherwise it closes on return, and the library can free the space once no other link or
    // handle is left.
    if (referenced == Referenced::MAYBE)
        unlinked_members().push_back(std::move(unlinking.member));
}

// Unlinks the member but keeps the groups in `named`, paths relative to it, open so that their
// addresses are not reused. All of them are opened before the deletion, so a wrong path throws
// with the file unchanged. Afterwards each is emptied, which lets the space of its contents go
// while the group itself stays.
void Group::unlink_keeping(const Name& name, const std::vector<std::string>& named)
{
    Unlinking unlinking = open_for_unlinking(*this, name);
    // Opened through the member's handle, the kept groups carry no path either.
    std::vector<detail::ObjectId> kept;
    kept.reserve(named.size());
    for (const std::string& path : named) {
        // "." stands for the member itself and gets a second handle, independent of the one
        // released below.
        kept.emplace_back(path == "." ? detail::open_without_path(unlinking.member.get())
                                      : H5Oopen(unlinking.member.get(), path.c_str(), H5P_DEFAULT));
        // The check passed on answers false each time, so a path that leads to something other
        // than a group is reported as missing too.
        if (kept.back().get() < 0 || H5Iget_type(kept.back().get()) != H5I_GROUP)
            fail_by_name(QT_TRANSLATE_NOOP("Storage", "cannot open group %1"), QT_TRANSLATE_NOOP("Storage", "no group %1"),
                         id(), (std::string(name.c_str()) + "/" + path).c_str(), [] { return false; });
    }
    if (H5Ldelete(unlinking.holder.get(), unlinking.leaf.c_str(), H5P_DEFAULT) < 0)
        fail_unlinking(*this, name);
    // Released before the emptying: an open handle would hold the member's own space. When "." was
    // named, its handle in `kept` still holds it, as intended.
    unlinking.member.reset();
    for (detail::ObjectId& group : kept) {
        try {
            // The names are gathered first and deleted afterwards, because deleting links during
            // the iteration would shift the positions it goes by.
            std::vector<std::string> members;
            detail::iterate_links(
                group.get(),
                [](void* names, const char* member_name) {
                    static_cast<std::vector<std::string>*>(names)->emplace_back(member_name);
                    return true;
                },
                &members);
            for (const std::string& member_name : members)
                if (H5Ldelete(group.get(), member_name.c_str(), H5P_DEFAULT) < 0)
                    detail::fail_named(QT_TRANSLATE_NOOP("Storage", "cannot delete member %1"), group.get(),
                                       member_name.c_str());
        } catch (const std::exception& e) {
            // The member is gone all the same; only the space of what the group holds waits for
            // the file's closing.
            log::exception(e);
        }
        // Outside the try block, so a group that could not be emptied is kept as well; losing its
        // handle would free its address for a later object.
        unlinked_members().push_back(std::move(group));
    }
}

namespace detail {
void forget_closed_members()
{
    // Drops the entries whose handle is no longer valid, as after the closing of their file;
    // members of files still open stay. Without this the list would grow with every file the
    // process opens and unlinks from.
    std::erase_if(unlinked_members(), [](const ObjectId& member) { return !member.valid(); });
}
}  // namespace detail

// Dataset

Dataset::Dataset(Object&& object) : Object(std::move(object))
{
    // As for a group: the base already owns the handle and releases it when this throws.
    if (!is_dataset())
        throw ValueError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "\"%1\" is not a dataset"), detail::object_path(id())));
}

// Tells a null dataspace, not a length of zero: a dataset with dims {0} has no elements either,
// but gives false here.
bool Dataset::is_empty() const
{
    SpaceId space(check(H5Dget_space(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of a dataset")));
    return H5Sget_simple_extent_type(space.get()) == H5S_NULL;
}

// A scalar dataset and one with a null dataspace both have rank 0 and give an empty vector;
// is_empty() tells them apart.
std::vector<std::size_t> Dataset::dims() const
{
    SpaceId space(check(H5Dget_space(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of a dataset")));
    const int rank = H5Sget_simple_extent_ndims(space.get());
    if (rank < 0)
        detail::fail(QT_TRANSLATE_NOOP("Storage", "cannot get the extent of a dataset"));
    std::vector<hsize_t> extent(static_cast<std::size_t>(rank));
    if (rank > 0)
        H5Sget_simple_extent_dims(space.get(), extent.data(), nullptr);
    return std::vector<std::size_t>(extent.begin(), extent.end());
}

// The product of the dimensions: {3, 4} gives 12, a scalar 1, and a null dataspace 0.
std::size_t Dataset::element_count() const
{
    SpaceId space(check(H5Dget_space(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of a dataset")));
    if (H5Sget_simple_extent_type(space.get()) == H5S_NULL)
        return 0;
    const hssize_t count = H5Sget_simple_extent_npoints(space.get());
    if (count < 0)
        detail::fail(QT_TRANSLATE_NOOP("Storage", "cannot get the size of a dataset"));
    return static_cast<std::size_t>(count);
}

// None where detail::classify() knows no Type for what is stored; the dataset may still be
// readable by its kind and size, which read() goes by.
std::optional<Type> Dataset::type() const
{
    TypeId type(check(H5Dget_type(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of a dataset")));
    return detail::classify(type.get()).type;
}

// What a dataset declares must fit the reader's limit and what the file stores, before anything
// is allocated for it.
void Dataset::check_declared_size(std::size_t count, std::size_t element_size, std::size_t max_count,
                                  const std::string& target) const
{
    // Nothing would be allocated, so neither the limit nor the storage matters.
    if (count == 0)
        return;
    if (count > max_count)
        throw ValueError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "%1 declares %2 values, more than the %3 it may hold"), target,
                         count, max_count));
    // Keeps the product below from wrapping: with elements of 8 bytes, more than
    // 2305843009213693951 of them are refused. Size zero is tested first, as the division needs it
    // to be nonzero.
    if (element_size == 0 || count > std::numeric_limits<std::uint64_t>::max() / element_size)
        throw ValueError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "%1 declares a size that no file can hold"), target));
    const std::uint64_t declared = std::uint64_t(count) * element_size;
    // Zero when no storage is allocated yet, and also when the library cannot tell.
    const std::uint64_t stored = H5Dget_storage_size(id());
    // Stays 0 when the file or its size cannot be had; the comparison with the file's size is then
    // skipped.
    hsize_t file_size = 0;
    const hid_t file = H5Iget_file_id(id());
    if (file >= 0) {
        H5Fget_filesize(file, &file_size);
        // H5Iget_file_id hands out a reference of its own, and until it is given back the file
        // would count as open.
        detail::close_file_id(file);
    }
    detail::PlistId properties(
        check(H5Dget_create_plist(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the properties of a dataset")));
    // A filter such as compression may store fewer bytes than declared, so the first comparison is
    // for unfiltered data: 1000 floats declare 4000 bytes, and 2000 stored bytes are refused. With
    // a filter, only storing more than the whole file holds is refused.
    const bool filtered = H5Pget_nfilters(properties.get()) > 0;
    // Storage not yet allocated reads as the fill value (a picture never painted).
    if ((!filtered && stored > 0 && stored < declared) || (file_size > 0 && stored > file_size))
        throw ValueError(storage_text(
            QT_TRANSLATE_NOOP("Storage", "%1 declares %2 values (%3 bytes) but the file stores %4 bytes of it"), target,
            count, declared, stored));
}

namespace {
// Whatever is neither double nor float is taken as a byte, so a further element type needs a
// branch of its own, or the library would fill its buffer with single bytes.
template <typename T>
hid_t native_type()
{
    if constexpr (std::is_same_v<T, double>)
        return H5T_NATIVE_DOUBLE;
    else if constexpr (std::is_same_v<T, float>)
        return H5T_NATIVE_FLOAT;
    else
        return H5T_NATIVE_UINT8;
}

// Whether every value of a stored integer type fits T.
template <typename T>
bool holds(const detail::Stored& stored)
{
    // A floating T takes any stored number, whatever its width, so a double read as float may be
    // rounded. For std::uint8_t an unsigned type of 1 byte passes, while a 2-byte one does not,
    // nor does a signed byte, which may be negative.
    if constexpr (std::is_floating_point_v<T>)
        return stored.kind == ValueKind::INTEGER || stored.kind == ValueKind::UNSIGNED ||
               stored.kind == ValueKind::FLOAT;
    else
        return (stored.kind == ValueKind::UNSIGNED && stored.size <= sizeof(T)) ||
               (std::is_signed_v<T> && stored.kind == ValueKind::INTEGER && stored.size <= sizeof(T));
}
}  // namespace

// The checks run from cheap to costly: kind and width of the type, then the declared size, and
// only then the allocation. `max_count` is the most elements the caller is ready to hold.
template <DatasetElement T>
std::vector<T> Dataset::read(std::size_t max_count) const
{
    TypeId type(check(H5Dget_type(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of a dataset")));
    const detail::Stored stored = detail::classify(type.get());
    const std::string target = storage_text(QT_TRANSLATE_NOOP("Storage", "dataset \"%1\""), detail::object_path(id()));
    if (!holds<T>(stored))
        throw ValueError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "%1 holds values that do not fit the reader"), target));
    const std::size_t count = element_count();
    // Measured with the size of the stored element, not of T, because the result is compared with
    // bytes in the file.
    check_declared_size(count, H5Tget_size(type.get()), max_count, target);
    std::vector<T> values(count);
    if (!values.empty() && H5Dread(id(), native_type<T>(), H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
        detail::fail_at(QT_TRANSLATE_NOOP("Storage", "cannot read dataset \"%1\""), id());
    return values;
}

// Replaces the whole content; type and extent stay. Every value is checked before H5Dwrite, so one
// out of range leaves the dataset as it was.
template <DatasetElement T>
void Dataset::write(std::span<const T> values)
{
    TypeId type(check(H5Dget_type(id()), QT_TRANSLATE_NOOP("Storage", "cannot get the type of a dataset")));
    const detail::Stored stored = detail::classify(type.get());
    // Named only in an error.
    const auto target = [&] {
        return storage_text(QT_TRANSLATE_NOOP("Storage", "dataset \"%1\""), detail::object_path(id()));
    };
    const std::size_t count = element_count();
    // The library takes its count from the dataset and not from the span, so a shorter span would
    // be read past its end.
    if (values.size() != count)
        throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write %1 values into %2 of %3 elements"),
                                      values.size(), target(), count));
    if constexpr (std::is_floating_point_v<T>) {
        // Floats are not rounded into integer storage; integers, in the other branch, may go into
        // floats.
        if (stored.kind != ValueKind::FLOAT)
            throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write floats into %1"), target()));
        // Every float fits a stored float as wide as a double.
        if (stored.size < sizeof(double))
            for (T v : values)
                if (!detail::fits(static_cast<double>(v), stored))
                    throw ValueError(
                        storage_text(QT_TRANSLATE_NOOP("Storage", "a value is out of the range of %1"), target()));
    } else {
        if (stored.kind != ValueKind::INTEGER && stored.kind != ValueKind::UNSIGNED && stored.kind != ValueKind::FLOAT)
            throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write integers into %1"), target()));
        // A byte of 200 is refused for a signed byte, which ends at 127. Stored floats skip the
        // test, as the range of a byte lies well within theirs.
        if (stored.kind != ValueKind::FLOAT)
            for (T v : values)
                if (!detail::fits(static_cast<std::uint64_t>(v), stored))
                    throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "%1 is out of the range of %2"),
                                                  std::to_string(v), target()));
    }
    if (count > 0 && H5Dwrite(id(), native_type<T>(), H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
        detail::fail_with([&] { return storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write %1"), target()); });
}

// The template bodies are in this source file, so other units can link to no more than the
// instantiations listed here. Another element type needs its lines here and a branch in
// native_type().
template std::vector<double> Dataset::read<double>(std::size_t) const;
template std::vector<float> Dataset::read<float>(std::size_t) const;
template std::vector<std::uint8_t> Dataset::read<std::uint8_t>(std::size_t) const;
template void Dataset::write<double>(std::span<const double>);
template void Dataset::write<float>(std::span<const float>);
template void Dataset::write<std::uint8_t>(std::span<const std::uint8_t>);

}  // namespace tervalis::h5
