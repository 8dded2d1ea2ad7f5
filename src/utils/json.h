#pragma once

#include "utils/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstddef>
#include <functional>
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

// Checks that `bytes` are UTF-8, as Reader does, `part` bytes at a time, asking `between` after
// each part whether to go on. ParseError as Reader gives it; false when `between` said to stop.
bool check_utf8(QByteArrayView bytes, qsizetype part, const std::function<bool()>& between);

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

// Reads one JSON document in strict UTF-8, surrounded by nothing but blanks, tabs and line breaks;
// throws ParseError. Beyond RFC 8259 it accepts NaN, Infinity and -Infinity. A number without a
// fraction or an exponent is an Integer (ParseError beyond 64 bits), any other a Double; a Double
// too large for a double is infinite, one too small is zero. A \uXXXX escape of a lone surrogate
// is kept as that code unit, so the writer gives it back unchanged. A byte-order mark stays a
// character, which no document starts with.
Value parse_utf8(QByteArrayView bytes);

// Walks one document a value at a time as parse_utf8 reads it, with its checks and errors, without
// holding more of it than the value asked for. The bytes must outlive the reader.
class Reader {
public:
    enum class Utf8 {
        CHECK,   // the bytes are checked first, as parse_utf8 does
        ASSUME,  // they are not: only a look at the document's outline
    };
    explicit Reader(QByteArrayView bytes, Utf8 utf8 = Utf8::CHECK);

    // The type of the value that comes next; ParseError when none starts there.
    Type peek();
    // The value that comes next, whole.
    Value value();
    // Passes over the value that comes next, checking it as value() does.
    void skip();
    // Steps into the array or object that comes next; ParseError when another value comes.
    void enter_array();
    void enter_object();
    // Before each item of the array the reader is in: true when one follows, which is read next;
    // false at its end, which is passed.
    bool next_item();
    // Before each member of the object the reader is in: true with its name, its value next; false
    // at its end, which is passed.
    bool next_member(QString& name);
    // Passes over the value that comes next, or what is left of the array or object the reader is
    // in, by its brackets and the quotes of its texts alone: what lies between them is not checked.
    void pass_over();
    void leave();
    // After the document: ParseError unless nothing but blanks follows.
    void finish();

private:
    [[noreturn]] void fail(const char* detail) const;
    [[noreturn]] void fail_at(const char* at, const char* detail) const;
    void skip_blanks();
    Value scalar();
    Value number();
    QString string();
    void pass_string();
    // The end of the number that starts at p_, and whether it is an integer.
    const char* number_end(bool& integer) const;
    double beyond_double(const char* start, const char* whole_end, const char* fraction_end) const;
    void enter(char open, const char* expected);
    // Passes by brackets and quotes until the reader is in `depth` containers.
    void pass_to(std::size_t depth);

    struct Open {
        char close;
        bool any;  // an item or member was read
    };
    const char* const begin_;
    const char* p_;
    const char* const end_;
    std::vector<Open> open_;
};

// Writes a document in the compact text form of write() straight into `out`, a value at a time:
// members and items are separated as they come.
class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // Inside an object: the member's name, its value next.
    void key(QStringView name);
    void value(const Value& value);
    // The same for an integer, without making a Value of it.
    void integer(qint64 value);
    template <class T>
    void member(QStringView name, const T& v)
    {
        key(name);
        value(v);
    }

private:
    void item();

    QByteArray& out_;
    std::vector<bool> first_;  // of each open array or object: nothing is in it yet
    bool after_key_ = false;
};

}  // namespace tervalis::json
