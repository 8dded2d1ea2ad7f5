/*
 * Answers questions about a Value by visiting the variant it holds: its kind, whether it is an
 * array, how many elements it has, and what it is when read as another type. The list conversions
 * go through elements() and the scalar ones through single(), which adds a size check and then
 * calls elements(). A small functor per target type decides which stored types are accepted, and
 * refusals end in a ValueError with a translatable text. natural_type() goes the other way and
 * picks the Type to store a value as.
 */
#include "h5/value.h"

#include "h5/error.h"

#include <QCoreApplication>

#include <cstring>
#include <limits>
#include <string>

namespace tervalis::h5 {

// Returns the marked source text, not a translation: QT_TRANSLATE_NOOP leaves the literal as it
// is, and wrong_kind() passes it through word() before putting it into a message.
const char* kind_name(ValueKind kind)
{
    switch (kind) {
    case ValueKind::INTEGER: return QT_TRANSLATE_NOOP("Storage", "integer");
    case ValueKind::UNSIGNED: return QT_TRANSLATE_NOOP("Storage", "unsigned integer");
    case ValueKind::FLOAT: return QT_TRANSLATE_NOOP("Storage", "float");
    case ValueKind::BOOL: return QT_TRANSLATE_NOOP("Storage", "boolean");
    case ValueKind::TEXT: return QT_TRANSLATE_NOOP("Storage", "text");
    case ValueKind::REFERENCE: return QT_TRANSLATE_NOOP("Storage", "reference");
    }
    // Reached only for a number that matches no enumerator. With no default label in the switch,
    // compilers can still warn when a new kind lacks a case.
    return QT_TRANSLATE_NOOP("Storage", "value");
}

namespace {
// A word of the layer, as an error text takes it.
std::string word(const char* source) { return storage_text(source); }

// "a" or "an" and the kind's name.
const char* kind_with_article(ValueKind kind)
{
    switch (kind) {
    case ValueKind::INTEGER: return QT_TRANSLATE_NOOP("Storage", "an integer");
    case ValueKind::UNSIGNED: return QT_TRANSLATE_NOOP("Storage", "an unsigned integer");
    case ValueKind::FLOAT: return QT_TRANSLATE_NOOP("Storage", "a float");
    case ValueKind::BOOL: return QT_TRANSLATE_NOOP("Storage", "a boolean");
    case ValueKind::TEXT: return QT_TRANSLATE_NOOP("Storage", "a text");
    case ValueKind::REFERENCE: return QT_TRANSLATE_NOOP("Storage", "a reference");
    }
    return QT_TRANSLATE_NOOP("Storage", "a value");
}

// `wanted`: a text of the context "Storage".
[[noreturn]] void wrong_kind(const Value& value, const char* wanted)
{
    // An array message takes the bare kind name, a scalar message the name with its article. In
    // source wording, to_int() on 2.5 gives "cannot read a float as an integer", and on the two
    // floats {1.5, 2.5} "cannot read an array of float as an integer".
    if (value.is_array())
        throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot read an array of %1 as %2"),
                                      word(kind_name(value.kind())), word(wanted)));
    throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot read %1 as %2"),
                                  word(kind_with_article(value.kind())), word(wanted)));
}

[[noreturn]] void out_of_range(const char* wanted)
{
    throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "integer out of the range of %1"), word(wanted)));
}

// Throws rather than returning an empty optional, so a number that is too large is reported as a
// range error and not as a wrong kind. 9223372036854775807 passes, 9223372036854775808 throws.
std::int64_t as_int(std::uint64_t v)
{
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        out_of_range(QT_TRANSLATE_NOOP("Storage", "a signed 64-bit integer"));
    return static_cast<std::int64_t>(v);
}

std::uint64_t as_uint(std::int64_t v)
{
    // Tested before the cast, which would otherwise wrap: -1 would become 18446744073709551615.
    if (v < 0)
        out_of_range(QT_TRANSLATE_NOOP("Storage", "an unsigned 64-bit integer"));
    return static_cast<std::uint64_t>(v);
}

// Defined by exclusion, so a new scalar alternative must be added here or it is iterated like a
// list. QString needs its entry because it has size() and iterators too, and would be taken apart
// into characters.
template <typename D>
constexpr bool is_array_data =
    !(std::is_arithmetic_v<D> || std::is_same_v<D, QString> || std::is_same_v<D, Reference>);

// Elements of any array alternative, or the scalar as a one-element list, converted by `convert`.
template <typename Out, typename Convert>
std::vector<Out> elements(const Value& value, const char* wanted, Convert convert)
{
    // Filled completely or thrown away: one element that is refused throws, and no partial list
    // gets out. An empty array never reaches `convert`, so it gives an empty list whatever its
    // kind; an empty list of texts read as integers is not an error.
    std::vector<Out> out;
    std::visit(
        [&](const auto& data) {
            using D = std::decay_t<decltype(data)>;
            if constexpr (is_array_data<D>) {
                out.reserve(static_cast<std::size_t>(data.size()));
                for (const auto& element : data) {
                    // Tests whether the optional holds something, not the converted value, so 0
                    // and false are kept.
                    if (auto converted = convert(element))
                        out.push_back(*converted);
                    else
                        wrong_kind(value, wanted);
                }
            } else {
                if (auto converted = convert(data))
                    out.push_back(*converted);
                else
                    wrong_kind(value, wanted);
            }
        },
        value.data());
    return out;
}

// One value from a scalar or a one-element array: {7} reads as 7, while {} and {7, 8} are refused
// as the wrong kind. The size check guarantees that front() has an element. Returning Out by value
// matters for bool, where front() yields a proxy into a temporary vector that is gone after the
// return.
template <typename Out, typename Convert>
Out single(const Value& value, const char* wanted, Convert convert)
{
    if (value.size() != 1)
        wrong_kind(value, wanted);
    return elements<Out>(value, wanted, convert).front();
}

// The catch-all template is an exact match for other types, so it wins over the implicit
// conversions that would let a bool or a double in as an integer. For the two integer types the
// plain overloads win the tie.
struct ToInt {
    std::optional<std::int64_t> operator()(std::int64_t v) const { return v; }
    std::optional<std::int64_t> operator()(std::uint64_t v) const { return as_int(v); }
    template <typename T>
    std::optional<std::int64_t> operator()(const T&) const { return std::nullopt; }
};
struct ToUint {
    std::optional<std::uint64_t> operator()(std::int64_t v) const { return as_uint(v); }
    std::optional<std::uint64_t> operator()(std::uint64_t v) const { return v; }
    template <typename T>
    std::optional<std::uint64_t> operator()(const T&) const { return std::nullopt; }
};
struct ToDouble {
    std::optional<double> operator()(std::int64_t v) const { return static_cast<double>(v); }
    // Integers are accepted without a range check, but beyond 2^53 they may be rounded:
    // 9007199254740993 becomes 9007199254740992.
    std::optional<double> operator()(std::uint64_t v) const { return static_cast<double>(v); }
    std::optional<double> operator()(double v) const { return v; }
    template <typename T>
    std::optional<double> operator()(const T&) const { return std::nullopt; }
};
// Accepts the stored type alone, with no conversion: the integer 1 is not a boolean, and a number
// is not a text.
template <typename Out>
struct Exactly {
    std::optional<Out> operator()(const Out& v) const { return v; }
    template <typename T>
    std::optional<Out> operator()(const T&) const { return std::nullopt; }
};
}  // namespace

ValueKind Value::kind() const
{
    return std::visit(
        [](const auto& data) {
            using D = std::decay_t<decltype(data)>;
            // Scalar and array of one element type share a kind, so an empty array still has one.
            // The last branch takes whatever is left, so a new alternative needs its own branch or
            // it is reported as a reference.
            if constexpr (std::is_same_v<D, std::int64_t> || std::is_same_v<D, std::vector<std::int64_t>>)
                return ValueKind::INTEGER;
            else if constexpr (std::is_same_v<D, std::uint64_t> || std::is_same_v<D, std::vector<std::uint64_t>>)
                return ValueKind::UNSIGNED;
            else if constexpr (std::is_same_v<D, double> || std::is_same_v<D, std::vector<double>>)
                return ValueKind::FLOAT;
            else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, std::vector<bool>>)
                return ValueKind::BOOL;
            else if constexpr (std::is_same_v<D, QString> || std::is_same_v<D, QStringList>)
                return ValueKind::TEXT;
            else
                return ValueKind::REFERENCE;
        },
        data_);
}

bool Value::is_array() const
{
    return std::visit(
        [](const auto& data) {
            using D = std::decay_t<decltype(data)>;
            return is_array_data<D>;
        },
        data_);
}

std::size_t Value::size() const
{
    return std::visit(
        [](const auto& data) -> std::size_t {
            using D = std::decay_t<decltype(data)>;
            // An array may have zero elements; a text counts as one, whatever its length.
            if constexpr (is_array_data<D>)
                return static_cast<std::size_t>(data.size());
            else
                return 1;
        },
        data_);
}

// Object::read_int_attribute and its siblings promise the same results and errors as these
// conversions, so a change to what is accepted here has to be matched there.
std::int64_t Value::to_int() const
{
    return single<std::int64_t>(*this, QT_TRANSLATE_NOOP("Storage", "an integer"), ToInt{});
}
std::uint64_t Value::to_uint() const
{
    return single<std::uint64_t>(*this, QT_TRANSLATE_NOOP("Storage", "an unsigned integer"), ToUint{});
}
double Value::to_double() const { return single<double>(*this, QT_TRANSLATE_NOOP("Storage", "a float"), ToDouble{}); }
bool Value::to_bool() const { return single<bool>(*this, QT_TRANSLATE_NOOP("Storage", "a boolean"), Exactly<bool>{}); }
QString Value::to_text() const
{
    return single<QString>(*this, QT_TRANSLATE_NOOP("Storage", "a text"), Exactly<QString>{});
}
Reference Value::to_reference() const
{
    return single<Reference>(*this, QT_TRANSLATE_NOOP("Storage", "a reference"), Exactly<Reference>{});
}

std::vector<std::int64_t> Value::to_ints() const
{
    return elements<std::int64_t>(*this, QT_TRANSLATE_NOOP("Storage", "integers"), ToInt{});
}
std::vector<std::uint64_t> Value::to_uints() const
{
    return elements<std::uint64_t>(*this, QT_TRANSLATE_NOOP("Storage", "unsigned integers"), ToUint{});
}
std::vector<double> Value::to_doubles() const
{
    return elements<double>(*this, QT_TRANSLATE_NOOP("Storage", "floats"), ToDouble{});
}
std::vector<bool> Value::to_bools() const
{
    return elements<bool>(*this, QT_TRANSLATE_NOOP("Storage", "booleans"), Exactly<bool>{});
}
QStringList Value::to_texts() const
{
    const std::vector<QString> texts =
        elements<QString>(*this, QT_TRANSLATE_NOOP("Storage", "texts"), Exactly<QString>{});
    // elements() collects into a std::vector, so the texts are copied over into the Qt list.
    return QStringList(texts.begin(), texts.end());
}
std::vector<Reference> Value::to_references() const
{
    return elements<Reference>(*this, QT_TRANSLATE_NOOP("Storage", "references"), Exactly<Reference>{});
}

Type Value::natural_type() const
{
    switch (kind()) {
    case ValueKind::INTEGER: return Type::INT64;
    case ValueKind::UNSIGNED: {
        // Unsigned values are stored as signed when all of them fit, and one that does not makes
        // the whole array UINT64: {1, 2} gives INT64, {1, 9223372036854775808} gives UINT64. An
        // empty unsigned array gives INT64.
        const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        for (std::uint64_t v : to_uints())
            if (v > limit)
                return Type::UINT64;
        return Type::INT64;
    }
    case ValueKind::FLOAT: return Type::FLOAT64;
    case ValueKind::BOOL: return Type::BOOL;
    case ValueKind::TEXT: return Type::TEXT;
    case ValueKind::REFERENCE: return Type::REFERENCE;
    }
    return Type::INT64;
}

// Source text for translation, as with kind_name(), but naming the stored width, which a ValueKind
// does not carry.
const char* type_name(Type type)
{
    switch (type) {
    case Type::INT8: return QT_TRANSLATE_NOOP("Storage", "signed 8-bit integer");
    case Type::INT16: return QT_TRANSLATE_NOOP("Storage", "signed 16-bit integer");
    case Type::INT32: return QT_TRANSLATE_NOOP("Storage", "signed 32-bit integer");
    case Type::INT64: return QT_TRANSLATE_NOOP("Storage", "signed 64-bit integer");
    case Type::UINT8: return QT_TRANSLATE_NOOP("Storage", "unsigned 8-bit integer");
    case Type::UINT16: return QT_TRANSLATE_NOOP("Storage", "unsigned 16-bit integer");
    case Type::UINT32: return QT_TRANSLATE_NOOP("Storage", "unsigned 32-bit integer");
    case Type::UINT64: return QT_TRANSLATE_NOOP("Storage", "unsigned 64-bit integer");
    case Type::FLOAT32: return QT_TRANSLATE_NOOP("Storage", "32-bit float");
    case Type::FLOAT64: return QT_TRANSLATE_NOOP("Storage", "64-bit float");
    case Type::BOOL: return QT_TRANSLATE_NOOP("Storage", "boolean");
    case Type::TEXT: return QT_TRANSLATE_NOOP("Storage", "text");
    case Type::REFERENCE: return QT_TRANSLATE_NOOP("Storage", "object reference");
    }
    return QT_TRANSLATE_NOOP("Storage", "type");
}

}  // namespace tervalis::h5
