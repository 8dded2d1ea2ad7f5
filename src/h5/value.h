#pragma once

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace tervalis::h5 {

// Element types the layer writes. Integers and floats are little-endian; BOOL is the
// enumeration FALSE=0/TRUE=1 on a signed 8-bit base; TEXT is a variable-length UTF-8
// string; REFERENCE is the classic 8-byte object reference.
enum class Type { INT8, INT16, INT32, INT64, UINT8, UINT16, UINT32, UINT64, FLOAT32, FLOAT64, BOOL, TEXT, REFERENCE };

// Classic object reference to a group or dataset of the same file.
struct Reference {
    std::uint64_t value = 0;
    friend bool operator==(const Reference&, const Reference&) = default;
};

// How a stored element reads back.
enum class ValueKind { INTEGER, UNSIGNED, FLOAT, BOOL, TEXT, REFERENCE };

// A value read from or written to an attribute: a scalar or a one-dimensional array of one
// kind. Signed integers of any width read as INTEGER (int64), unsigned ones as UNSIGNED
// (uint64), floats of either width as FLOAT (double), fixed- and variable-length strings as TEXT.
class Value {
public:
    using Data = std::variant<std::int64_t, std::uint64_t, double, bool, QString, Reference,
                              std::vector<std::int64_t>, std::vector<std::uint64_t>, std::vector<double>,
                              std::vector<bool>, QStringList, std::vector<Reference>>;

    Value() : data_(std::int64_t{0}) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T v)
    {
        if constexpr (std::is_signed_v<T>)
            data_ = static_cast<std::int64_t>(v);
        else
            data_ = static_cast<std::uint64_t>(v);
    }
    template <std::floating_point T>
    Value(T v) : data_(static_cast<double>(v)) {}
    Value(bool v) : data_(v) {}
    Value(const QString& v) : data_(v) {}
    Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}
    Value(Reference v) : data_(v) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(const std::vector<T>& v)
    {
        if constexpr (std::is_signed_v<T>)
            data_ = std::vector<std::int64_t>(v.begin(), v.end());
        else
            data_ = std::vector<std::uint64_t>(v.begin(), v.end());
    }
    template <std::floating_point T>
    Value(const std::vector<T>& v) : data_(std::vector<double>(v.begin(), v.end())) {}
    Value(std::vector<bool> v) : data_(std::move(v)) {}
    Value(QStringList v) : data_(std::move(v)) {}
    Value(std::vector<Reference> v) : data_(std::move(v)) {}

    const Data& data() const { return data_; }
    ValueKind kind() const;
    bool is_array() const;
    // Number of elements: 1 for a scalar.
    std::size_t size() const;

    // Conversions for the readers. A scalar and a one-element array are interchangeable;
    // integers convert to floats, and between signed and unsigned when they fit; anything
    // else throws ValueError.
    std::int64_t to_int() const;
    std::uint64_t to_uint() const;
    double to_double() const;
    bool to_bool() const;
    QString to_text() const;
    Reference to_reference() const;
    std::vector<std::int64_t> to_ints() const;
    std::vector<std::uint64_t> to_uints() const;
    std::vector<double> to_doubles() const;
    std::vector<bool> to_bools() const;
    QStringList to_texts() const;
    std::vector<Reference> to_references() const;

    // The type a value is stored with when no stored type is given: integers as INT64
    // (UINT64 for unsigned values above its range), floats as FLOAT64, truth values as BOOL,
    // texts as TEXT, references as REFERENCE.
    Type natural_type() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    Data data_;
};

// What an attribute holds on disk.
struct AttributeInfo {
    ValueKind kind = ValueKind::INTEGER;
    // The element type when it is one the layer writes (any byte order); none for others,
    // such as fixed-length strings.
    std::optional<Type> type;
    bool scalar = true;      // scalar dataspace
    bool empty = false;      // null dataspace: no elements at all
    std::size_t count = 1;   // number of elements
};

const char* type_name(Type type);
const char* kind_name(ValueKind kind);

// Whether `value` can be stored as `type`: the same check of kind and range that a write
// makes, so that a caller can check several values before it writes the first.
bool fits(Type type, const Value& value);

}  // namespace tervalis::h5
