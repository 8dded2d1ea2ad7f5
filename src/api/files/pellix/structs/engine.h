#pragma once

// The record engine: a record layout is a typed struct with a constexpr table `layout` of its
// items, named fields and padding, in byte order. One generic walker parses, builds, sizes and
// visits every layout; all multi-byte numbers are little-endian and nothing is aligned.

#include "api/files/pellix/structs/codecs.h"
#include "api/files/pellix/structs/errors.h"
#include "api/files/pellix/structs/value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace tervalis::pellix {

template <class T>
concept Record = requires { T::layout; };

template <Record T>
constexpr std::size_t record_size();

namespace layout {

// ---------------------------------------------------------------------------------------------
// Items of a layout table.

template <class S, class Type>
struct Field {
    std::string_view name;
    typename Type::value_type S::*member;
    Type type;
};

struct Pad {
    std::size_t size;
    std::uint8_t fill;
};

template <class S, class M, class Type>
constexpr Field<S, Type> field(std::string_view name, M S::*member, Type type)
{
    static_assert(std::is_same_v<M, typename Type::value_type>, "the member does not hold the field's type");
    return {name, member, type};
}

constexpr Pad pad(std::size_t size, std::uint8_t fill = 0xFF)
{
    return {size, fill};
}

namespace detail {

template <class U>
U load_unsigned(const std::uint8_t* p)
{
    U v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        v = 0;
        for (std::size_t i = 0; i < sizeof v; ++i)
            v |= U(p[i]) << (8 * i);
    }
    return v;
}

template <class U>
void store_unsigned(U v, std::uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i)
            p[i] = std::uint8_t(v >> (8 * i));
    }
}

inline QString name_text(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Runs fn, placing an error it throws inside the named field.
template <class F>
decltype(auto) in_field(std::string_view name, F&& fn)
{
    try {
        return fn();
    } catch (RecordError& e) {
        e.within(name_text(name));
        throw;
    }
}

// Runs fn, placing an error it throws inside an array element.
template <class F>
decltype(auto) in_element(std::size_t index, F&& fn)
{
    try {
        return fn();
    } catch (RecordError& e) {
        e.within_element(index);
        throw;
    }
}

[[noreturn]] void wrong_kind(const char* expected);
std::int64_t integer_in_range(const Value& value, std::int64_t low, std::int64_t high);
std::uint64_t unsigned_integer(const Value& value);
float single_precision(const Value& value);

template <class T>
const T& alternative(const Value& value, const char* expected)
{
    const T* held = value.get_if<T>();
    if (!held)
        wrong_kind(expected);
    return *held;
}

template <class T>
std::optional<T> optional_from(const Value& value, const char* expected)
{
    if (value.is_none())
        return std::nullopt;
    return alternative<T>(value, expected);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Field types. Each gives its value_type and byte size, reads and writes its bytes, and converts
// between its value and a Value for access by name.

template <class T>
struct Int {
    using value_type = T;
    static constexpr std::size_t size = sizeof(T);

    static void read(const std::uint8_t* p, T& out)
    {
        out = static_cast<T>(detail::load_unsigned<std::make_unsigned_t<T>>(p));
    }
    static void write(T v, std::uint8_t* p) { detail::store_unsigned(static_cast<std::make_unsigned_t<T>>(v), p); }
    static Value to_value(T v) { return Value(v); }
    static T from_value(const Value& v)
    {
        if constexpr (std::is_same_v<T, std::uint64_t>)
            return detail::unsigned_integer(v);
        else
            return static_cast<T>(
                detail::integer_in_range(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    static bool same(T a, T b) { return a == b; }
};

// IEEE single precision, kept bit for bit: a NaN is written with the bits it holds, so the
// program's own quiet NaN as 00 00 C0 7F and a NaN read from a file as it was read.
struct F32 {
    using value_type = float;
    static constexpr std::size_t size = 4;

    static void read(const std::uint8_t* p, float& out)
    {
        out = std::bit_cast<float>(detail::load_unsigned<std::uint32_t>(p));
    }
    static void write(float v, std::uint8_t* p) { detail::store_unsigned(std::bit_cast<std::uint32_t>(v), p); }
    static Value to_value(float v) { return Value(v); }
    static float from_value(const Value& v) { return detail::single_precision(v); }
    static bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
};

// One byte: any byte but 0x00 reads as true; true is written as 0x01.
struct Bool {
    using value_type = bool;
    static constexpr std::size_t size = 1;

    static void read(const std::uint8_t* p, bool& out) { out = *p != 0; }
    static void write(bool v, std::uint8_t* p) { *p = v ? 1 : 0; }
    static Value to_value(bool v) { return Value(v); }
    static bool from_value(const Value& v)
    {
        return detail::alternative<bool>(v, QT_TRANSLATE_NOOP("Records", "a truth value"));
    }
    static bool same(bool a, bool b) { return a == b; }
};

struct Label {
    std::string_view name;
    std::uint8_t value;
};

// A byte with labelled values. A byte without a label is kept as its number, so it reads back
// as the number and is written back unchanged.
template <class E, std::size_t N>
struct Enum {
    static_assert(std::is_enum_v<E> && sizeof(E) == 1);
    using value_type = E;
    static constexpr std::size_t size = 1;

    std::array<Label, N> labels;

    static void read(const std::uint8_t* p, E& out) { out = static_cast<E>(*p); }
    static void write(E v, std::uint8_t* p) { *p = static_cast<std::uint8_t>(v); }
    Value to_value(E v) const
    {
        for (const Label& label : labels) {
            if (label.value == static_cast<std::uint8_t>(v))
                return Value(QString::fromLatin1(label.name.data(), qsizetype(label.name.size())));
        }
        return Value(static_cast<std::uint8_t>(v));
    }
    E from_value(const Value& v) const
    {
        if (const QString* name = v.get_if<QString>()) {
            for (const Label& label : labels) {
                if (*name == QLatin1String(label.name.data(), qsizetype(label.name.size())))
                    return static_cast<E>(label.value);
            }
            throw EncodeError(QString(), QCoreApplication::translate("Records", "no label \"%1\"").arg(*name));
        }
        return static_cast<E>(Int<std::uint8_t>::from_value(v));
    }
    static bool same(E a, E b) { return a == b; }
};

// cp1251 text of N bytes; no value stands for N bytes 0xFF.
template <std::size_t N>
struct Text {
    using value_type = std::optional<QString>;
    static constexpr std::size_t size = N;

    static void read(const std::uint8_t* p, value_type& out) { out = CP1251::decode(p, N); }
    static void write(const value_type& v, std::uint8_t* p) { CP1251::encode(v, p, N); }
    static Value to_value(const value_type& v) { return Value(v); }
    static value_type from_value(const Value& v)
    {
        return detail::optional_from<QString>(v, QT_TRANSLATE_NOOP("Records", "a text or no value"));
    }
    static bool same(const value_type& a, const value_type& b) { return a == b; }
};

// N raw bytes, passed through unchanged.
template <std::size_t N>
struct Bytes {
    using value_type = QByteArray;
    static constexpr std::size_t size = N;

    static void read(const std::uint8_t* p, QByteArray& out) { out = QByteArray(reinterpret_cast<const char*>(p), N); }
    static void write(const QByteArray& v, std::uint8_t* p)
    {
        if (std::size_t(v.size()) != N)
            throw EncodeError(
                QString(),
                QCoreApplication::translate("Records", "needs exactly %1 bytes, not %2").arg(N).arg(v.size()));
        std::memcpy(p, v.constData(), N);
    }
    static Value to_value(const QByteArray& v) { return Value(v); }
    static QByteArray from_value(const Value& v)
    {
        return detail::alternative<QByteArray>(v, QT_TRANSLATE_NOOP("Records", "bytes"));
    }
    static bool same(const QByteArray& a, const QByteArray& b) { return a == b; }
};

// The diagram picture through PellixImage.
struct PictureField {
    using value_type = Picture;
    static constexpr std::size_t size = PellixImage::size;

    static void read(const std::uint8_t* p, Picture& out) { out = PellixImage::decode(p); }
    static void write(const Picture& v, std::uint8_t* p) { PellixImage::encode(v, p); }
    static Value to_value(const Picture& v) { return Value(v); }
    static Picture from_value(const Value& v)
    {
        return detail::alternative<Picture>(v, QT_TRANSLATE_NOOP("Records", "a picture"));
    }
    static bool same(const Picture& a, const Picture& b) { return a == b; }
};

template <class Type>
inline constexpr bool is_plain_number = false;
template <class T>
inline constexpr bool is_plain_number<Int<T>> = true;
template <>
inline constexpr bool is_plain_number<F32> = true;

// N elements of one type back to back.
template <class Elem, std::size_t N>
struct Array {
    using value_type = std::array<typename Elem::value_type, N>;
    static constexpr std::size_t size = Elem::size * N;

    Elem elem;

    void read(const std::uint8_t* p, value_type& out) const
    {
        if constexpr (is_plain_number<Elem> && std::endian::native == std::endian::little) {
            std::memcpy(out.data(), p, size);
        } else {
            for (std::size_t i = 0; i < N; ++i)
                detail::in_element(i, [&] { elem.read(p + i * Elem::size, out[i]); });
        }
    }
    void write(const value_type& v, std::uint8_t* p) const
    {
        if constexpr (is_plain_number<Elem> && std::endian::native == std::endian::little) {
            std::memcpy(p, v.data(), size);
        } else {
            for (std::size_t i = 0; i < N; ++i)
                detail::in_element(i, [&] { elem.write(v[i], p + i * Elem::size); });
        }
    }
    Value to_value(const value_type& v) const
    {
        Value::List list;
        list.reserve(N);
        for (const auto& x : v)
            list.push_back(elem.to_value(x));
        return Value(std::move(list));
    }
    value_type from_value(const Value& v) const
    {
        const auto& list = detail::alternative<Value::List>(v, QT_TRANSLATE_NOOP("Records", "a list"));
        if (list.size() != N)
            throw EncodeError(
                QString(), QCoreApplication::translate("Records", "needs %1 elements, not %2").arg(N).arg(list.size()));
        value_type out{};
        for (std::size_t i = 0; i < N; ++i)
            out[i] = detail::in_element(i, [&] { return elem.from_value(list[i]); });
        return out;
    }
    bool same(const value_type& a, const value_type& b) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (!elem.same(a[i], b[i]))
                return false;
        }
        return true;
    }
};

// Another layout embedded in place.
template <class R>
struct Sub {
    using value_type = R;
    static constexpr std::size_t size = record_size<R>();

    static void read(const std::uint8_t* p, R& out);
    static void write(const R& v, std::uint8_t* p);
    static Value to_value(const R& v);
    static R from_value(const Value& v);
    static bool same(const R& a, const R& b);
};

// A sub-record read and written through a field adapter: Codec turns the raw sub-record R into
// the program's value (decode) and back (encode).
template <class R, class Codec>
struct Adapted {
    using value_type = typename Codec::value_type;
    static constexpr std::size_t size = record_size<R>();

    static void read(const std::uint8_t* p, value_type& out)
    {
        R raw{};
        Sub<R>::read(p, raw);
        out = Codec::decode(raw);
    }
    static void write(const value_type& v, std::uint8_t* p) { Sub<R>::write(Codec::encode(v), p); }
    static Value to_value(const value_type& v) { return Value(v); }
    static value_type from_value(const Value& v) { return Codec::from_value(v); }
    static bool same(const value_type& a, const value_type& b) { return a == b; }
};

// Field types as they are written in the layout tables.
inline constexpr Int<std::uint8_t> u8{};
inline constexpr Int<std::uint16_t> u16{};
inline constexpr Int<std::uint32_t> u32{};
inline constexpr Int<std::uint64_t> u64{};
inline constexpr Int<std::int16_t> s16{};
inline constexpr F32 f32{};
inline constexpr Bool boolean{};
inline constexpr PictureField picture{};
template <std::size_t N>
inline constexpr Text<N> text{};
template <std::size_t N>
inline constexpr Bytes<N> bytes{};
template <class R>
inline constexpr Sub<R> sub{};

template <std::size_t N, class Elem>
constexpr Array<Elem, N> array(Elem elem)
{
    return {elem};
}

template <class E, class... L>
constexpr Enum<E, sizeof...(L)> enumeration(L... labels)
{
    return {{labels...}};
}

// ---------------------------------------------------------------------------------------------
// The walker.

namespace detail {

template <class Item>
inline constexpr bool is_pad = std::is_same_v<Item, Pad>;

// Calls f(item) for every item of a layout table, in byte order.
template <class Table, class F>
constexpr void for_each_item(const Table& table, F&& f)
{
    std::apply([&](const auto&... item) { (f(item), ...); }, table);
}

template <class Item>
constexpr std::size_t item_size(const Item& item)
{
    if constexpr (is_pad<Item>)
        return item.size;
    else
        return std::remove_cvref_t<decltype(item.type)>::size;
}

// Every field read in place: reading is the hot path of loading a folder.
template <class T>
[[gnu::flatten]] void read_fields(const std::uint8_t* p, T& out)
{
    for_each_item(T::layout, [&](const auto& item) {
        if constexpr (!is_pad<std::remove_cvref_t<decltype(item)>>)
            in_field(item.name, [&] { item.type.read(p, out.*item.member); });
        p += item_size(item);
    });
}

template <class T>
void write_fields(const T& in, std::uint8_t* p)
{
    for_each_item(T::layout, [&](const auto& item) {
        if constexpr (is_pad<std::remove_cvref_t<decltype(item)>>)
            std::memset(p, item.fill, item.size);
        else
            in_field(item.name, [&] { item.type.write(in.*item.member, p); });
        p += item_size(item);
    });
}

// Calls f(name, member, type) for every named field of the record, in layout order.
template <class T, class F>
void visit(T& record, F&& f)
{
    for_each_item(std::remove_const_t<T>::layout, [&](const auto& item) {
        if constexpr (!is_pad<std::remove_cvref_t<decltype(item)>>)
            f(item.name, record.*item.member, item.type);
    });
}

template <class Type>
inline constexpr bool is_sub = false;
template <class R>
inline constexpr bool is_sub<Sub<R>> = true;

// Whether reading a field of the type can throw DecodeError: a number, a truth value, a labelled
// byte and raw bytes always read.
template <class Type>
inline constexpr bool may_fail = true;
template <class T>
inline constexpr bool may_fail<Int<T>> = false;
template <>
inline constexpr bool may_fail<F32> = false;
template <>
inline constexpr bool may_fail<Bool> = false;
template <class E, std::size_t N>
inline constexpr bool may_fail<Enum<E, N>> = false;
template <std::size_t N>
inline constexpr bool may_fail<Bytes<N>> = false;
template <class Elem, std::size_t N>
inline constexpr bool may_fail<Array<Elem, N>> = may_fail<Elem>;

template <class T>
constexpr bool any_may_fail()
{
    bool any = false;
    for_each_item(T::layout, [&](const auto& item) {
        if constexpr (!is_pad<std::remove_cvref_t<decltype(item)>>)
            any = any || may_fail<std::remove_cvref_t<decltype(item.type)>>;
    });
    return any;
}
template <class R>
inline constexpr bool may_fail<Sub<R>> = any_may_fail<R>();

// Reads, in layout order, only the fields whose reading can fail, and keeps nothing: throws what
// read_fields throws, where it throws it.
template <class T>
void check_fields(const std::uint8_t* p)
{
    for_each_item(T::layout, [&](const auto& item) {
        using Item = std::remove_cvref_t<decltype(item)>;
        if constexpr (!is_pad<Item>) {
            using Type = std::remove_cvref_t<decltype(item.type)>;
            if constexpr (is_sub<Type>) {
                if constexpr (may_fail<Type>)
                    in_field(item.name, [&] { check_fields<typename Type::value_type>(p); });
            } else if constexpr (may_fail<Type>) {
                typename Type::value_type value{};
                in_field(item.name, [&] { item.type.read(p, value); });
            }
        }
        p += item_size(item);
    });
}

inline std::pair<std::string_view, std::string_view> split_path(std::string_view path)
{
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return {path, {}};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

}  // namespace detail
}  // namespace layout

// ---------------------------------------------------------------------------------------------
// Operations on records.

// The layout's constant size in bytes.
template <Record T>
constexpr std::size_t record_size()
{
    std::size_t size = 0;
    layout::detail::for_each_item(T::layout, [&](const auto& item) { size += layout::detail::item_size(item); });
    return size;
}

// Where a field lies in a record's bytes.
struct FieldPlace {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The place of the field that path names: a field of the layout ("nodth"), or of a layout
// embedded in it ("header.status"). None where the layout has no such field.
template <Record T>
std::optional<FieldPlace> field_place(std::string_view path)
{
    const auto [name, rest] = layout::detail::split_path(path);
    std::optional<FieldPlace> place;
    std::size_t offset = 0;
    layout::detail::for_each_item(T::layout, [&](const auto& item) {
        using Item = std::remove_cvref_t<decltype(item)>;
        if constexpr (!layout::detail::is_pad<Item>) {
            using Type = std::remove_cvref_t<decltype(item.type)>;
            if (!place && item.name == name) {
                if (rest.empty()) {
                    place = FieldPlace{offset, Type::size};
                } else if constexpr (layout::detail::is_sub<Type>) {
                    if (const std::optional<FieldPlace> inner = field_place<typename Type::value_type>(rest))
                        place = FieldPlace{offset + inner->offset, inner->size};
                }
            }
        }
        offset += layout::detail::item_size(item);
    });
    return place;
}

namespace layout::detail {

// Throws DecodeError when bytes hold fewer than record_size<T>() bytes.
template <Record T>
void need_record(QByteArrayView bytes)
{
    constexpr std::size_t size = record_size<T>();
    if (std::size_t(bytes.size()) < size)
        throw DecodeError(QString(), QCoreApplication::translate("Records", "a record needs %1 bytes, only %2 are left")
                                         .arg(size)
                                         .arg(bytes.size()));
}

}  // namespace layout::detail

// Parses a record from the start of bytes; whatever follows the record is ignored. Throws
// DecodeError when bytes hold fewer than record_size<T>() bytes or a field cannot be decoded.
// parse_into overwrites every field of out, so a record can be parsed where it is kept; out
// is left part written when parsing fails.
template <Record T>
void parse_into(QByteArrayView bytes, T& out)
{
    layout::detail::need_record<T>(bytes);
    layout::detail::read_fields(reinterpret_cast<const std::uint8_t*>(bytes.data()), out);
}

// Whether a record parses from the start of bytes, without keeping what it holds: throws the
// DecodeError that parse_into throws, and nothing where it throws nothing.
template <Record T>
void check_record(QByteArrayView bytes)
{
    layout::detail::need_record<T>(bytes);
    layout::detail::check_fields<T>(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

template <Record T>
T parse(QByteArrayView bytes)
{
    T out{};
    parse_into(bytes, out);
    return out;
}

// Builds the record into out, which must hold at least record_size<T>() bytes. Throws
// EncodeError, naming the field, for a value that does not fit; out is then left part written.
template <Record T>
void build_into(const T& record, std::span<std::uint8_t> out)
{
    if (out.size() < record_size<T>())
        throw EncodeError(
            QString(), QCoreApplication::translate("Records", "a record needs %1 bytes of room").arg(record_size<T>()));
    layout::detail::write_fields(record, out.data());
}

// Builds the record's bytes, exactly record_size<T>() of them. Throws EncodeError, naming the
// field, for a value that does not fit.
template <Record T>
QByteArray build(const T& record)
{
    QByteArray out(qsizetype(record_size<T>()), Qt::Uninitialized);
    layout::detail::write_fields(record, reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

// Field by field equality; floats compare bit for bit, so equal NaNs are the same.
template <Record T>
bool same_record(const T& a, const T& b)
{
    bool same = true;
    layout::detail::for_each_item(T::layout, [&](const auto& item) {
        if constexpr (!layout::detail::is_pad<std::remove_cvref_t<decltype(item)>>)
            same = same && item.type.same(a.*item.member, b.*item.member);
    });
    return same;
}

// A parsed record together with the bytes it was parsed from.
template <Record T>
struct Parsed {
    T record;
    QByteArray original;
};

template <Record T>
Parsed<T> parse_keeping(QByteArrayView bytes)
{
    Parsed<T> parsed{parse<T>(bytes), QByteArray()};
    parsed.original = bytes.first(qsizetype(record_size<T>())).toByteArray();
    return parsed;
}

// The original bytes while the record still holds what was parsed from them, so an unchanged
// record is written back byte for byte; otherwise the record built afresh.
template <Record T>
QByteArray build(const Parsed<T>& parsed)
{
    const bool kept = std::size_t(parsed.original.size()) == record_size<T>();
    if (kept && same_record(parsed.record, parse<T>(parsed.original)))
        return parsed.original;
    return build(parsed.record);
}

// Names of the record's fields in layout order (padding has none).
template <Record T>
std::vector<std::string_view> field_names()
{
    std::vector<std::string_view> names;
    layout::detail::for_each_item(T::layout, [&](const auto& item) {
        if constexpr (!layout::detail::is_pad<std::remove_cvref_t<decltype(item)>>)
            names.push_back(item.name);
    });
    return names;
}

// Calls f(name, member, type) for every named field of the record in layout order; member is
// a reference to the record's own member (const for a const record).
template <class T, class F>
    requires Record<std::remove_const_t<T>>
void for_each_field(T& record, F&& f)
{
    layout::detail::visit(record, f);
}

// The record as (name, value) pairs in layout order, sub-records nested.
template <Record T>
Value::Map to_map(const T& record)
{
    Value::Map map;
    layout::detail::visit(record, [&](std::string_view name, const auto& member, const auto& type) {
        map.emplace_back(std::string(name), type.to_value(member));
    });
    return map;
}

// A record from (name, value) pairs: every field needs its entry, at every level; entries
// that name no field are ignored. Throws EncodeError naming the first field that fails.
template <Record T>
T from_map(const Value::Map& map)
{
    T out{};
    layout::detail::visit(out, [&](std::string_view name, auto& member, const auto& type) {
        const auto entry = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == name; });
        if (entry == map.end())
            throw EncodeError(layout::detail::name_text(name),
                              QCoreApplication::translate("Records", "the field has no value"));
        member = layout::detail::in_field(name, [&] { return type.from_value(entry->second); });
    });
    return out;
}

// The value of a field named by its path ("id", "header.id", "capt.mode"). Throws
// UnknownFieldError for a name the layout does not have.
template <Record T>
Value get_field(const T& record, std::string_view path)
{
    const auto [head, rest] = layout::detail::split_path(path);
    std::optional<Value> result;
    layout::detail::visit(record, [&](std::string_view name, const auto& member, const auto& type) {
        using Type = std::remove_cvref_t<decltype(type)>;
        if (result || name != head)
            return;
        if (rest.empty()) {
            result = type.to_value(member);
        } else if constexpr (layout::detail::is_sub<Type>) {
            result = layout::detail::in_field(name, [&] { return get_field(member, rest); });
        }
    });
    if (!result)
        throw UnknownFieldError(layout::detail::name_text(path),
                                QCoreApplication::translate("Records", "no such field"));
    return *result;
}

// Sets a field named by its path. The value must be of the field's kind (an integer for an
// integer field, a text or no value for a text field, a list of the array's length for an
// array, name/value pairs of every field for a sub-record) and in its range; a real number
// field also takes an integer. Throws EncodeError, leaving the record unchanged, when the value
// does not fit, and UnknownFieldError for a name the layout does not have.
template <Record T>
void set_field(T& record, std::string_view path, const Value& value)
{
    const auto [head, rest] = layout::detail::split_path(path);
    bool found = false;
    layout::detail::visit(record, [&](std::string_view name, auto& member, const auto& type) {
        using Type = std::remove_cvref_t<decltype(type)>;
        if (found || name != head)
            return;
        if (rest.empty()) {
            member = layout::detail::in_field(name, [&] { return type.from_value(value); });
            found = true;
        } else if constexpr (layout::detail::is_sub<Type>) {
            layout::detail::in_field(name, [&] { set_field(member, rest, value); });
            found = true;
        }
    });
    if (!found)
        throw UnknownFieldError(layout::detail::name_text(path),
                                QCoreApplication::translate("Records", "no such field"));
}

// ---------------------------------------------------------------------------------------------

namespace layout {

template <class R>
void Sub<R>::read(const std::uint8_t* p, R& out)
{
    detail::read_fields(p, out);
}

template <class R>
void Sub<R>::write(const R& v, std::uint8_t* p)
{
    detail::write_fields(v, p);
}

template <class R>
Value Sub<R>::to_value(const R& v)
{
    return Value(to_map(v));
}

template <class R>
R Sub<R>::from_value(const Value& v)
{
    return from_map<R>(detail::alternative<Value::Map>(v, QT_TRANSLATE_NOOP("Records", "name/value pairs")));
}

template <class R>
bool Sub<R>::same(const R& a, const R& b)
{
    return same_record(a, b);
}

}  // namespace layout
}  // namespace tervalis::pellix
