#pragma once

#include "h5/detail.h"
#include "h5/value.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tervalis::h5 {

// A member or attribute name as passed to the layer: a C string, a std::string or a
// QString (UTF-8). Lives only for the call it is passed to.
class Name {
public:
    Name(const char* name) : text_(name) {}
    Name(const std::string& name) : text_(name.c_str()) {}
    Name(const QByteArray& name) : text_(name.constData()) {}
    Name(const QString& name) : owned_(name.toUtf8()), text_(owned_.constData()) {}
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    const char* c_str() const { return text_; }

private:
    QByteArray owned_;
    const char* text_;
};

// Identity of a stored object: its file and its address in that file. Two handles of one
// object compare equal however they were opened.
struct Identity {
    unsigned long file = 0;
    std::uint64_t address = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

// The address a classic object reference designates, which is what it holds: the same as the
// Identity::address of that object.
inline std::uint64_t referenced_address(const Reference& ref)
{
    return ref.value;
}

struct IdentityHash {
    std::size_t operator()(const Identity& id) const noexcept
    {
        return std::hash<std::uint64_t>()(id.address * 31u + id.file);
    }
};

// One open attribute.
class Attribute {
public:
    Attribute() = default;
    explicit Attribute(hid_t id) : id_(id) {}

    hid_t id() const { return id_.get(); }
    AttributeInfo info() const;
    // The whole value, sized from the stored dataspace and type.
    Value read() const;
    // Type-keeping write in place: the value is converted to the stored type and must have
    // the stored number of elements (a single value fits a one-element attribute). A value
    // that does not fit throws ValueError and leaves the stored value unchanged.
    void write(const Value& value);

private:
    detail::AttributeId id_;
};

class Group;
class Dataset;

// How many attributes and group members were looked up by name, and how many members listings
// of groups went past, over the life of the process, for tests and benchmarks that check how much
// an operation reads.
struct Lookups {
    std::uint64_t attributes = 0;
    std::uint64_t members = 0;
    std::uint64_t listed = 0;
};
Lookups lookups();

// Element types of whole-dataset reads and writes.
template <typename T>
concept DatasetElement = std::same_as<T, double> || std::same_as<T, float> || std::same_as<T, std::uint8_t>;

// An open group or dataset: what both have, their attributes above all. Move-only; closing
// the file closes it too, after which every call on it fails.
class Object {
public:
    Object() = default;
    explicit Object(hid_t id) : id_(id) {}

    hid_t id() const { return id_.get(); }
    bool is_open() const { return id_.valid(); }
    void close() { id_.reset(); }
    bool is_group() const;
    bool is_dataset() const;

    // Path by which the object was opened or found, such as "/DATABASES/0".
    std::string path() const;
    Identity identity() const;
    // A reference to this object, to be stored in a REFERENCE attribute.
    Reference reference() const;
    // The object a reference designates, opened through this object's file. A reference
    // that designates nothing throws Error.
    Object dereference(const Reference& ref) const;
    // Path of the object a reference designates; none when it has no path any more.
    std::optional<std::string> path_of(const Reference& ref) const;

    bool has_attribute(const Name& name) const;
    Attribute open_attribute(const Name& name) const;  // NotFoundError when missing
    AttributeInfo attribute_info(const Name& name) const;
    // The value of an attribute; none when the object has no such attribute.
    std::optional<Value> attribute(const Name& name) const;
    // The value of an attribute that must exist (NotFoundError otherwise).
    Value read_attribute(const Name& name) const;
    // Reads of one attribute in the form the caller expects, with fewer library calls than
    // read_attribute and no Value. Each gives and refuses exactly what read_attribute(name)
    // followed by the conversion named gives and refuses (the same errors).
    std::int64_t read_int_attribute(const Name& name) const;          // .to_int()
    std::vector<double> read_doubles_attribute(const Name& name) const;  // .to_doubles()
    QString read_text_attribute(const Name& name) const;              // .to_text()
    bool read_bool_attribute(const Name& name) const;                 // .to_bool()
    // Names of all attributes in ascending byte order.
    std::vector<std::string> attribute_names() const;
    // Every attribute with its value, in ascending byte order of the names.
    std::vector<std::pair<std::string, Value>> read_attributes() const;

    // The three ways of writing an attribute.
    // Created: a new attribute of `type` and the value's shape, replacing any of that name.
    void create_attribute(const Name& name, Type type, const Value& value);
    // The same for an object that holds no attribute of that name (one just made): nothing is
    // looked up first, and the library refuses a name that is taken.
    void add_attribute(const Name& name, Type type, const Value& value);
    // Type-keeping: an existing attribute keeps its type and shape (see Attribute::write);
    // a missing one is created with the value's natural type.
    void write_attribute(const Name& name, const Value& value);
    // Replaced: a new attribute of the value's natural type, whatever was there before.
    void replace_attribute(const Name& name, const Value& value);
    void delete_attribute(const Name& name);  // NotFoundError when missing

private:
    hid_t open_attribute_id(const Name& name) const;
    void make_attribute(const Name& name, Type type, const Value& value, bool replacing);

    detail::ObjectId id_;
};

// An open group.
class Group : public Object {
public:
    Group() = default;
    explicit Group(hid_t id) : Object(id) {}
    // Takes over an object that must be a group (ValueError otherwise).
    explicit Group(Object&& object);

    // Whether the member exists; a path ("a/b") is tested part by part.
    bool contains(const Name& name) const;
    std::size_t member_count() const;
    // Member names in ascending byte order ("10" before "2").
    std::vector<std::string> member_names() const;
    // Calls `visit(const char* name)` for every member in ascending byte order, or for those from
    // the one at `first` in that order on: the ones before are counted by the library, not made
    // names of. The group must not change during the walk; an exception from `visit` ends it and
    // passes on.
    template <typename F>
    void for_each_member(F&& visit, std::size_t first = 0) const;

    // Opening a missing member throws NotFoundError.
    Object open(const Name& name) const;
    Group open_group(const Name& name) const;
    Dataset open_dataset(const Name& name) const;

    // Creating a member under a name that exists throws Error.
    Group create_group(const Name& name);
    // Contiguous dataset of `type` (a number type) and the given extent, zero-filled.
    Dataset create_dataset(const Name& name, Type type, const std::vector<std::size_t>& dims);
    // 32-bit float dataset with a null dataspace, a carrier of attributes.
    Dataset create_empty_dataset(const Name& name);

    // Whether stored references may name a member (and so what is below it).
    enum class Referenced { MAYBE, NEVER };
    // Whether an object below a member group may be open while it is unlinked.
    enum class OpenBelow { MAYBE, NONE };

    // Removes the member's link; everything below it goes with it. An unlinked member that
    // references may name stays open without a path until the file closes, so a reference kept
    // to it names nothing rather than an object created later at its freed address. A member
    // no reference names is let go at once, so that deleting many of them stays linear. The time
    // to unlink a dataset, or a group with nothing open below it (OpenBelow::NONE), does not grow
    // with the number of objects open in the file.
    void unlink(const Name& name, Referenced referenced = Referenced::MAYBE, OpenBelow open_below = OpenBelow::MAYBE);
    // Unlinks a member with nothing open below it and gives the space of all it holds to objects
    // created later, but for the groups at `named` (paths below the member, "." for itself), which
    // references may name: each stays open without a path until the file closes, emptied of its
    // members, so that its address is given to no object created later. A member or a named path
    // that is missing fails before anything changes; a named group that cannot be emptied keeps
    // what it holds until the file closes, which is logged.
    void unlink_keeping(const Name& name, const std::vector<std::string>& named);

private:
    // Returns false to stop the walk.
    using Visitor = bool (*)(void* context, const char* name);
    void iterate(Visitor visitor, void* context, std::size_t first) const;
};

// An open dataset.
class Dataset : public Object {
public:
    Dataset() = default;
    explicit Dataset(hid_t id) : Object(id) {}
    // Takes over an object that must be a dataset (ValueError otherwise).
    explicit Dataset(Object&& object);

    // True for a null dataspace (no extent, no elements).
    bool is_empty() const;
    // The extent; empty for a scalar or a null dataspace.
    std::vector<std::size_t> dims() const;
    std::size_t element_count() const;
    // Stored element type, when it is one the layer writes.
    std::optional<Type> type() const;

    // Reads the whole dataset; reading floats into an integer type, or integers that may not
    // fit T, throws ValueError. So does a dataset that declares more than `max_count` values, or
    // more than the file stores of it, before anything is allocated.
    template <DatasetElement T>
    std::vector<T> read(std::size_t max_count = std::numeric_limits<std::size_t>::max()) const;
    // Writes the whole dataset; the count must equal the stored element count. Values that
    // do not fit the stored type throw ValueError before anything is written.
    template <DatasetElement T>
    void write(std::span<const T> values);
    template <DatasetElement T>
    void write(const std::vector<T>& values)
    {
        write(std::span<const T>(values));
    }

private:
    void check_declared_size(std::size_t count, std::size_t element_size, std::size_t max_count,
                             const std::string& target) const;
};

template <typename F>
void Group::for_each_member(F&& visit, std::size_t first) const
{
    struct Context {
        F* visit;
        std::exception_ptr error;
    } context{&visit, nullptr};
    iterate(
        [](void* raw, const char* name) {
            auto* c = static_cast<Context*>(raw);
            try {
                (*c->visit)(name);
                return true;
            } catch (...) {
                c->error = std::current_exception();
                return false;
            }
        },
        &context, first);
    if (context.error)
        std::rethrow_exception(context.error);
}

}  // namespace tervalis::h5
