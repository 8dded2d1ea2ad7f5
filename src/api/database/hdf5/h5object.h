#pragma once

// The storage side of every object of the project tree: the HDF5 group or dataset that stores
// it, and access to its attributes. Stored values are never cached: every read goes to the file
// and every write changes it at once.
//
// H5Object is a helper beside the model class, not a second BaseObject: a store class derives
// from its model class and from H5Object (DescribedObject<Model> for the kinds with a name and a
// description). Code that holds a BaseObject reaches the storage with dynamic_cast<H5Object*>.

#include "api/database/hdf5/forward.h"
#include "h5/object.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace tervalis::hdf5 {

// A fixed-length list as the store writes it: integers as signed 64-bit, numbers as 64-bit
// floats, truth values as booleans, before the conversion to the stored type.
template <class T, std::size_t N>
h5::Value list_value(const std::array<T, N>& values)
{
    if constexpr (std::is_same_v<T, bool>)
        return h5::Value(std::vector<bool>(values.begin(), values.end()));
    else if constexpr (std::is_integral_v<T>)
        return h5::Value(std::vector<std::int64_t>(values.begin(), values.end()));
    else
        return h5::Value(std::vector<double>(values.begin(), values.end()));
}

class H5Object {
public:
    virtual ~H5Object() = default;
    H5Object(const H5Object&) = delete;
    H5Object& operator=(const H5Object&) = delete;

    // The group or dataset of the object. Throws StoreError once the object has been deleted from
    // the project or its project has been closed. Once the project went back to its last save,
    // the object's group is opened again at the first call.
    const h5::Object& h5_object() const;
    h5::Object& h5_object();
    // The same for an object stored as a group (StoreError for one stored as a dataset).
    const h5::Group& h5_group() const;
    h5::Group& h5_group();

    // The attribute as stored, or none when the object has no attribute of that name.
    std::optional<h5::Value> get_value(const h5::Name& key) const;
    // Type-keeping write: an existing attribute keeps its stored type and shape and the value is
    // converted to them (a value that does not fit, or one with another number of elements, is
    // refused with h5::ValueError and nothing is written; a single value fits a one-element
    // attribute); a missing attribute is created with the value's natural type.
    void set_value(const h5::Name& key, const h5::Value& value);

    // The project the object belongs to (also after it was deleted).
    virtual Project* project() const = 0;
    // Whether the object has been deleted from its project's file.
    bool is_deleted() const { return deleted_; }

protected:
    explicit H5Object(h5::Group group) : handle_(std::move(group)) {}
    explicit H5Object(h5::Dataset dataset) : handle_(std::move(dataset)) {}

    // Typed reads for the members of the store classes. A missing attribute fails (with the HDF5
    // layer's NotFoundError) unless said otherwise; so does a value of another kind.
    h5::Value required_value(const char* key) const;
    int int_value(const char* key) const;
    double double_value(const char* key) const;
    // False when the attribute is missing.
    bool flag_value(const char* key) const;
    // The text "None" when the attribute is missing.
    QString text_value(const char* key) const;
    QDateTime datetime_value(const char* key) const;
    // Writes the date and time to the whole second (type-keeping).
    void set_datetime_value(const char* key, const QDateTime& value);

    // A one-dimensional attribute of exactly N elements (int, float or bool).
    template <class T, std::size_t N>
    std::array<T, N> array_value(const char* key) const;
    template <class T, std::size_t N>
    void set_array_value(const char* key, const std::array<T, N>& value)
    {
        set_value(key, list_value(value));
    }

private:
    // StoreError unless the value is a list of `count` elements.
    static void check_count(const h5::Value& value, const char* key, std::size_t count);
    // StoreError for a stored integer outside the range of int.
    static int narrow_int(std::int64_t value, const char* key);

    // Marks the object deleted and closes its handle: its group has left the file.
    void mark_deleted();

    // Where the group is found again once the file was opened anew: the member `name` of the
    // container `container` of the parent's group (of the root for a database).
    struct Reopening {
        const H5Object* parent = nullptr;
        const char* container = nullptr;
        std::string name;
    };
    void reopen() const;

    mutable std::variant<h5::Group, h5::Dataset> handle_;
    mutable std::optional<Reopening> reopening_;
    bool deleted_ = false;

    friend class Project;
};

// An H5Object with a name and a description, the attributes "name" and "description"; they
// answer for the model's name() and description(). A missing attribute reads as "None".
template <class Model>
class DescribedObject : public Model, public H5Object {
public:
    QString name() const override { return text_value("name"); }
    void set_name(const QString& value) override { set_value("name", value); }
    QString description() const override { return text_value("description"); }
    void set_description(const QString& value) override { set_value("description", value); }

protected:
    using H5Object::H5Object;
};

template <class T, std::size_t N>
std::array<T, N> H5Object::array_value(const char* key) const
{
    const h5::Value value = required_value(key);
    check_count(value, key, N);
    std::array<T, N> result{};
    if constexpr (std::is_same_v<T, bool>) {
        const std::vector<bool> flags = value.to_bools();
        std::copy(flags.begin(), flags.end(), result.begin());
    } else if constexpr (std::is_integral_v<T>) {
        const std::vector<std::int64_t> numbers = value.to_ints();
        for (std::size_t i = 0; i < N; ++i)
            result[i] = narrow_int(numbers[i], key);
    } else {
        const std::vector<double> numbers = value.to_doubles();
        for (std::size_t i = 0; i < N; ++i)
            result[i] = static_cast<T>(numbers[i]);
    }
    return result;
}

}  // namespace tervalis::hdf5
