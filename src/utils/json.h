#pragma once

#include "utils/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// JSON documents in the compact text form the clipboard formats use: ", " and ": "
// separators, members in the order given, every character outside printable ASCII as a
// lower-case \uXXXX escape, numbers as float_repr writes them, and the words NaN,
// Infinity and -Infinity for values that are not finite.
namespace tervalis::json {

// Text that is not a JSON document. position() is the index of the offending character
// in the text, or of the offending byte when the bytes are not UTF-8.
class ParseError : public Error {
public:
    ParseError(const QString& detail, qsizetype position);
    qsizetype position() const { return position_; }
    QString kind() const override { return QStringLiteral("json::ParseError"); }

private:
    qsizetype position_;
};

// A value asked for as a type it does not have, a missing member or an index out of range.
class AccessError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("json::AccessError"); }
};

class Value;
using Array = std::vector<Value>;

// Members in the order they were set or read. Lookup is linear: objects are small. A read
// object keeps repeated names; lookup finds the last of them, the one that counts.
class Object {
public:
    using Member = std::pair<QString, Value>;

    Object() = default;
    Object(std::initializer_list<Member> members);

    const Value* find(QStringView key) const;
    Value* find(QStringView key);
    bool contains(QStringView key) const { return find(key) != nullptr; }
    const Value& at(QStringView key) const;  // AccessError when missing
    Value& at(QStringView key);
    // Replaces the value in place, keeping the member's position, or appends the member.
    void set(const QString& key, Value value);
    // Appends without looking for the name.
    void append(QString key, Value value);

    // Defined below Value: a pair of an incomplete type cannot be made.
    std::size_t size() const;
    bool empty() const;
    std::vector<Member>::const_iterator begin() const;
    std::vector<Member>::const_iterator end() const;

private:
    std::vector<Member> members_;
};

enum class Type { Null, Bool, Integer, Double, String, Array, Object };

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : data_(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(qint64)))
    Value(T value) : data_(qint64(value))
    {
    }
    Value(double value) : data_(value) {}
    Value(QString value) : data_(std::move(value)) {}
    Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}
    Value(Array value) : data_(std::move(value)) {}
    Value(Object value) : data_(std::move(value)) {}

    Type type() const { return Type(data_.index()); }
    bool is_null() const { return type() == Type::Null; }
    bool is_number() const { return type() == Type::Integer || type() == Type::Double; }

    // Each throws AccessError when the value has another type.
    bool to_bool() const;
    qint64 to_integer() const;
    double to_double() const;  // an integer or a double
    const QString& to_string() const;
    const Array& to_array() const;
    Array& to_array();
    const Object& to_object() const;
    Object& to_object();

private:
    std::variant<std::monostate, bool, qint64, double, QString, Array, Object> data_;
};

inline std::size_t Object::size() const
{
    return members_.size();
}
inline bool Object::empty() const
{
    return members_.empty();
}
inline std::vector<Object::Member>::const_iterator Object::begin() const
{
    return members_.begin();
}
inline std::vector<Object::Member>::const_iterator Object::end() const
{
    return members_.end();
}

// The compact text of the value, pure ASCII (and so its own UTF-8 encoding).
QByteArray write(const Value& value);

// Arrays and objects nested deeper than this are refused by the reader.
constexpr int max_depth = 256;

// Reads one JSON document, surrounded by nothing but blanks, tabs and line breaks; throws
// ParseError. Beyond RFC 8259 it accepts NaN, Infinity and -Infinity. A number without a
// fraction or an exponent is an Integer (ParseError beyond 64 bits), any other a Double;
// a Double too large for a double is infinite, one too small is zero. A \uXXXX escape of a
// lone surrogate is kept as that code unit, so the writer gives it back unchanged.
Value parse(QStringView text);
// Decodes strict UTF-8 first.
Value parse_utf8(QByteArrayView bytes);

}  // namespace tervalis::json
