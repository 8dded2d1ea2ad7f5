/*
 * Describes HDF5 element types and converts values to and from them. classify() sorts a type into
 * a Stored; read_value() picks a reader by its kind, while encode() checks a value against it and
 * lays it out for a write. Numbers pass through 64-bit native memory types, and HDF5 converts
 * between those and the stored width. A value that does not fit ends in ValueError while encoding,
 * and the public fits() turns that into a yes or no without writing anything.
 */
#include "h5/codec.h"

#include "h5/compat.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace tervalis::h5::detail {

namespace {
// The values behind the two names are not compared: HDF5 converts enumerations by member name, so
// the read into bool_memory still gives the right truth value. Enumerations wider than one byte
// are turned down.
bool is_bool_enum(hid_t type)
{
    if (H5Tequal(type, types().bool_file) > 0)
        return true;
    if (H5Tget_size(type) != 1 || H5Tget_nmembers(type) != 2)
        return false;
    // Any other enumeration with exactly the members FALSE and TRUE reads as a truth value.
    bool names_match = true;
    for (unsigned i = 0; i < 2; ++i) {
        char* name = H5Tget_member_name(type, i);
        if (!name)
            return false;
        names_match = names_match && (std::strcmp(name, "FALSE") == 0 || std::strcmp(name, "TRUE") == 0);
        // The library allocated the name, so it has to be freed by the library's own call.
        H5free_memory(name);
    }
    return names_match;
}

// An empty result does not make the integer unreadable: a 3-byte integer has no Type of its own,
// yet classify() still accepts it by its kind and size.
std::optional<Type> integer_type(std::size_t size, bool is_signed)
{
    switch (size) {
    case 1: return is_signed ? Type::INT8 : Type::UINT8;
    case 2: return is_signed ? Type::INT16 : Type::UINT16;
    case 4: return is_signed ? Type::INT32 : Type::UINT32;
    case 8: return is_signed ? Type::INT64 : Type::UINT64;
    default: return std::nullopt;
    }
}

// The stored type's name, as an error text takes it.
std::string stored_name(const Stored& stored)
{
    // What follows names types that have no Type. A 3-byte signed integer becomes "24-bit signed
    // integer", and variable-length text that gets here is ASCII, since classify() gives the UTF-8
    // form Type::TEXT.
    if (stored.type)
        return storage_text(type_name(*stored.type));
    switch (stored.kind) {
    case ValueKind::TEXT:
        return stored.variable ? storage_text(QT_TRANSLATE_NOOP("Storage", "ASCII text"))
                               : storage_text(QT_TRANSLATE_NOOP("Storage", "%1-byte text"), stored.size);
    case ValueKind::INTEGER:
        return storage_text(QT_TRANSLATE_NOOP("Storage", "%1-bit signed integer"), stored.size * 8);
    case ValueKind::UNSIGNED:
        return storage_text(QT_TRANSLATE_NOOP("Storage", "%1-bit unsigned integer"), stored.size * 8);
    case ValueKind::FLOAT: return storage_text(QT_TRANSLATE_NOOP("Storage", "%1-bit float"), stored.size * 8);
    default: return storage_text(QT_TRANSLATE_NOOP("Storage", "stored"));
    }
}

// `why`, said already, of the attribute or dataset `target`.
[[noreturn]] void refuse(const std::string& why, const Target& target)
{
    throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "%1 for %2"), why, target()));
}

[[noreturn]] void refuse_kind(ValueKind kind, const Stored& stored, const Target& target)
{
    refuse(storage_text(QT_TRANSLATE_NOOP("Storage", "a %1 value cannot be stored as %2"),
                        storage_text(kind_name(kind)), stored_name(stored)),
           target);
}

template <typename T>
std::string number_text(T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        // 17 significant digits tell any two doubles apart, so the error shows the very value
        // refused; sign, point and exponent still leave it well within 32 characters.
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    } else {
        return std::to_string(v);
    }
}

// Stops at the first value that does not fit. The check has to come before the write, because HDF5
// by default clips an integer out of range to the nearest limit instead of failing.
template <typename T>
void check_all(const std::vector<T>& values, const Stored& stored, const Target& target)
{
    for (T v : values)
        if (!fits(v, stored))
            refuse(storage_text(QT_TRANSLATE_NOOP("Storage", "%1 is out of the range of %2"), number_text(v),
                                stored_name(stored)),
                   target);
}

// Bytes of one fixed-length string element up to its padding.
QString fixed_text(const char* data, std::size_t size, H5T_str_t pad)
{
    // A NUL ends the text under every padding, but trailing spaces are dropped only where they are
    // the padding. Four space-padded bytes "ab" and two spaces give length 4, then 2; with null
    // padding the spaces stay part of the text.
    std::size_t length = 0;
    while (length < size && data[length] != '\0')
        ++length;
    if (pad == H5T_STR_SPACEPAD)
        while (length > 0 && data[length - 1] == ' ')
            --length;
    return QString::fromUtf8(data, static_cast<qsizetype>(length));
}

// `count` is in units of T, and the buffer must hold all that `memory_type` writes: the
// fixed-length text reader passes T = char and a count of bytes. With no elements the library is
// not called.
template <typename T>
std::vector<T> read_elements(hid_t attribute, hid_t memory_type, hssize_t count)
{
    std::vector<T> values(static_cast<std::size_t>(count));
    if (count > 0)
        check(H5Aread(attribute, memory_type, values.data()), QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
    return values;
}

// A scalar attribute gives a single value, while an array of one element stays a list of one.
template <typename T>
Value read_number(hid_t attribute, hid_t memory_type, bool scalar, hssize_t count)
{
    if (scalar) {
        T v{};
        check(H5Aread(attribute, memory_type, &v), QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
        return Value(v);
    }
    return Value(read_elements<T>(attribute, memory_type, count));
}

Value read_bools(hid_t attribute, bool scalar, hssize_t count)
{
    if (scalar) {
        signed char v = 0;
        check(H5Aread(attribute, types().bool_memory, &v), QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
        return Value(v != 0);
    }
    // std::vector<bool> packs its bits and has no buffer to read into, hence the detour through
    // signed char.
    const std::vector<signed char> raw = read_elements<signed char>(attribute, types().bool_memory, count);
    std::vector<bool> values(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        values[i] = raw[i] != 0;
    return Value(std::move(values));
}

Value read_variable_texts(hid_t attribute, hid_t space, const Stored& stored, bool scalar, hssize_t count)
{
    // HDF5 does not convert between ASCII and UTF-8 strings, so the memory type must have the
    // character set of the stored one. Decoding both as UTF-8 works, as ASCII is a subset of it.
    const hid_t memory = stored.cset == H5T_CSET_UTF8 ? types().text_utf8 : types().text_ascii;
    if (scalar) {
        char* text = nullptr;
        check(H5Aread(attribute, memory, &text), QT_TRANSLATE_NOOP("Storage", "cannot read a text attribute"));
        QString value = QString::fromUtf8(text);
        // Only after the copy above: this frees the characters that `text` points to.
        reclaim_strings(memory, space, &text);
        return Value(std::move(value));
    }
    std::vector<char*> raw(static_cast<std::size_t>(count), nullptr);
    QStringList texts;
    if (count > 0) {
        check(H5Aread(attribute, memory, raw.data()), QT_TRANSLATE_NOOP("Storage", "cannot read a text attribute"));
        texts.reserve(count);
        for (char* text : raw)
            texts.append(QString::fromUtf8(text));
        // Frees the strings one by one through the dataspace they were read with; the array of
        // pointers itself belongs to `raw`.
        reclaim_strings(memory, space, raw.data());
    }
    return Value(std::move(texts));
}

Value read_fixed_texts(hid_t attribute, hid_t type, const Stored& stored, bool scalar, hssize_t count)
{
    // The stored type serves as the memory type too, so the bytes arrive unconverted, one element
    // after another. Three elements of 8 bytes make 24 bytes, and the second text starts at byte
    // 8.
    const std::vector<char> raw = read_elements<char>(attribute, type, count * static_cast<hssize_t>(stored.size));
    QStringList texts;
    for (hssize_t i = 0; i < count; ++i)
        texts.append(fixed_text(raw.data() + i * stored.size, stored.size, stored.pad));
    if (scalar)
        return Value(texts.value(0));
    return Value(std::move(texts));
}

Value read_references(hid_t attribute, bool scalar, hssize_t count)
{
    // The list below is read straight into an array of Reference, so each one must take exactly
    // the space of an hobj_ref_t.
    static_assert(sizeof(Reference) == sizeof(hobj_ref_t));
    if (scalar) {
        Reference ref;
        check(H5Aread(attribute, H5T_STD_REF_OBJ, &ref.value),
              QT_TRANSLATE_NOOP("Storage", "cannot read an attribute"));
        return Value(ref);
    }
    return Value(read_elements<Reference>(attribute, H5T_STD_REF_OBJ, count));
}
}  // namespace

// Fills `type` only where the stored form matches one of the layer's own types; otherwise kind and
// size alone steer reading and writing. A `break` leads to the ValueError at the end, a `return`
// accepts the type.
Stored classify(hid_t type)
{
    Stored stored;
    stored.size = H5Tget_size(type);
    switch (H5Tget_class(type)) {
    case H5T_INTEGER: {
        const bool is_signed = H5Tget_sign(type) == H5T_SGN_2;
        stored.kind = is_signed ? ValueKind::INTEGER : ValueKind::UNSIGNED;
        stored.type = integer_type(stored.size, is_signed);
        // Wider integers could not be held by the 64-bit values that reading and writing go
        // through.
        if (stored.size > 8)
            break;
        return stored;
    }
    case H5T_FLOAT:
        stored.kind = ValueKind::FLOAT;
        // Floats of other sizes keep an empty `type` but are accepted, and are read as doubles
        // like the rest.
        if (stored.size == 4)
            stored.type = Type::FLOAT32;
        else if (stored.size == 8)
            stored.type = Type::FLOAT64;
        return stored;
    case H5T_ENUM:
        if (!is_bool_enum(type))
            break;
        stored.kind = ValueKind::BOOL;
        stored.type = Type::BOOL;
        return stored;
    case H5T_STRING:
        stored.kind = ValueKind::TEXT;
        stored.variable = H5Tis_variable_str(type) > 0;
        stored.cset = H5Tget_cset(type);
        if (!stored.variable)
            stored.pad = H5Tget_strpad(type);
        if (stored.variable && stored.cset == H5T_CSET_UTF8)
            stored.type = Type::TEXT;
        return stored;
    case H5T_REFERENCE:
        // Turns down other kinds of reference, such as region references, and also a comparison
        // that failed (negative).
        if (H5Tequal(type, H5T_STD_REF_OBJ) <= 0)
            break;
        stored.kind = ValueKind::REFERENCE;
        stored.type = Type::REFERENCE;
        return stored;
    default:
        break;
    }
    // ValueError carries only its own text, so whatever the queries above left on the HDF5 stack
    // is dropped here.
    take_error_stack();
    throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "a stored type the layer does not read")));
}

// Numbers are little-endian in the file whatever the machine; HDF5 swaps bytes where the native
// order differs.
hid_t file_type(Type type)
{
    switch (type) {
    case Type::INT8: return H5T_STD_I8LE;
    case Type::INT16: return H5T_STD_I16LE;
    case Type::INT32: return H5T_STD_I32LE;
    case Type::INT64: return H5T_STD_I64LE;
    case Type::UINT8: return H5T_STD_U8LE;
    case Type::UINT16: return H5T_STD_U16LE;
    case Type::UINT32: return H5T_STD_U32LE;
    case Type::UINT64: return H5T_STD_U64LE;
    case Type::FLOAT32: return H5T_IEEE_F32LE;
    case Type::FLOAT64: return H5T_IEEE_F64LE;
    case Type::BOOL: return types().bool_file;
    case Type::TEXT: return types().text_utf8;
    case Type::REFERENCE: return H5T_STD_REF_OBJ;
    }
    throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "unknown element type")));
}

const Stored& file_stored(Type type)
{
    // The table is indexed by the enumerator's value, so REFERENCE has to stay the last one of
    // Type. An enumerator added after it would fall outside the table, and at() would throw.
    constexpr std::size_t count = std::size_t(Type::REFERENCE) + 1;
    static const std::array<Stored, count> table = [] {
        std::array<Stored, count> stored;
        for (std::size_t i = 0; i < count; ++i)
            stored[i] = classify(file_type(Type(i)));
        return stored;
    }();
    return table.at(std::size_t(type));
}

bool fits(std::int64_t value, const Stored& stored)
{
    // For an unsigned target the sign is settled first, so the cast cannot turn -1 into a huge
    // number that passes.
    if (stored.kind == ValueKind::UNSIGNED)
        return value >= 0 && fits(static_cast<std::uint64_t>(value), stored);
    if (stored.size >= 8)
        return true;
    // One byte gives 1 << 7 = 128, hence -128 to 127. Eight bytes have returned already, as
    // shifting into the sign bit would not give a usable limit.
    const std::int64_t limit = std::int64_t{1} << (stored.size * 8 - 1);
    return value >= -limit && value < limit;
}

bool fits(std::uint64_t value, const Stored& stored)
{
    // The first test keeps the cast from wrapping: 2^63 is refused here, even for a signed 8-byte
    // target.
    if (stored.kind == ValueKind::INTEGER)
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
               fits(static_cast<std::int64_t>(value), stored);
    if (stored.size >= 8)
        return true;
    // Two bytes give 1 << 16, so 65535 passes and 65536 does not. A shift by 64 would be
    // undefined, which is why eight bytes return above.
    return value < (std::uint64_t{1} << (stored.size * 8));
}

bool fits(double value, const Stored& stored)
{
    // Only the range counts, not precision: for a 4-byte float 0.1 passes though it is rounded,
    // while 1e39 lies beyond FLT_MAX (about 3.4e38) and is refused.
    if (stored.size >= 8 || !std::isfinite(value))
        return true;
    return std::fabs(value) <= FLT_MAX;
}

// `data` of the result points into the result's own vectors, and `memory_type` may be the handle
// it owns, so the Encoded must outlive the write. Moving it is fine, since moved vectors keep
// their buffers; the owned handle rules out copies.
Encoded encode(const Stored& stored, hid_t type, const Value& value, const Target& target)
{
    Encoded e;
    const ValueKind kind = value.kind();
    switch (stored.kind) {
    case ValueKind::INTEGER:
    case ValueKind::UNSIGNED:
        // The value's own sign picks the memory type, not the stored one: a signed 200 goes to an
        // unsigned byte as INT64 and passes, while 300 fails the test against 256.
        if (kind == ValueKind::INTEGER) {
            e.ints = value.to_ints();
            check_all(e.ints, stored, target);
            e.memory_type = H5T_NATIVE_INT64;
            e.data = e.ints.data();
        } else if (kind == ValueKind::UNSIGNED) {
            e.uints = value.to_uints();
            check_all(e.uints, stored, target);
            e.memory_type = H5T_NATIVE_UINT64;
            e.data = e.uints.data();
        } else {
            refuse_kind(kind, stored, target);
        }
        break;
    case ValueKind::FLOAT:
        // Integers may go into a float type, but floats never into an integer type, and truth
        // values into neither.
        if (kind != ValueKind::INTEGER && kind != ValueKind::UNSIGNED && kind != ValueKind::FLOAT)
            refuse_kind(kind, stored, target);
        e.doubles = value.to_doubles();
        check_all(e.doubles, stored, target);
        e.memory_type = H5T_NATIVE_DOUBLE;
        e.data = e.doubles.data();
        break;
    case ValueKind::BOOL:
        if (kind != ValueKind::BOOL)
            refuse_kind(kind, stored, target);
        for (bool b : value.to_bools())
            e.bools.push_back(b ? 1 : 0);
        e.memory_type = types().bool_memory;
        e.data = e.bools.data();
        break;
    case ValueKind::TEXT: {
        if (kind != ValueKind::TEXT)
            refuse_kind(kind, stored, target);
        for (const QString& text : value.to_texts()) {
            QByteArray bytes = text.toUtf8();
            // UTF-8 writes ASCII characters as single bytes below 0x80, so one byte at or above it
            // proves another character.
            if (stored.cset == H5T_CSET_ASCII)
                for (char c : bytes)
                    if (static_cast<unsigned char>(c) >= 0x80)
                        refuse(storage_text(QT_TRANSLATE_NOOP(
                                   "Storage", "a text with non-ASCII characters cannot be stored as ASCII text")),
                               target);
            e.texts.push_back(std::move(bytes));
        }
        if (stored.variable) {
            for (const QByteArray& bytes : e.texts)
                e.text_pointers.push_back(bytes.constData());
            e.memory_type = stored.cset == H5T_CSET_UTF8 ? types().text_utf8 : types().text_ascii;
            e.data = e.text_pointers.data();
        } else {
            // Room is counted in UTF-8 bytes, not characters. An 8-byte null-terminated type takes
            // 7 bytes of text, the other paddings all 8.
            const std::size_t room = stored.size - (stored.pad == H5T_STR_NULLTERM ? 1 : 0);
            // The whole block is filled with the padding first, so copying a shorter text leaves
            // the rest of its element padded as the type asks.
            e.fixed_texts.assign(e.texts.size() * stored.size, stored.pad == H5T_STR_SPACEPAD ? ' ' : '\0');
            for (std::size_t i = 0; i < e.texts.size(); ++i) {
                const QByteArray& bytes = e.texts[i];
                if (static_cast<std::size_t>(bytes.size()) > room)
                    refuse(storage_text(QT_TRANSLATE_NOOP("Storage", "a text of %1 bytes is too long for %2"),
                                        bytes.size(), stored_name(stored)),
                           target);
                std::memcpy(e.fixed_texts.data() + i * stored.size, bytes.constData(), bytes.size());
                if (stored.pad == H5T_STR_NULLTERM)
                    e.fixed_texts[i * stored.size + bytes.size()] = '\0';
            }
            // A copy, so that the result does not depend on the caller keeping `type` open.
            e.owned_type = TypeId(check(H5Tcopy(type), QT_TRANSLATE_NOOP("Storage", "cannot copy a text type")));
            e.memory_type = e.owned_type.get();
            e.data = e.fixed_texts.data();
        }
        break;
    }
    case ValueKind::REFERENCE:
        if (kind != ValueKind::REFERENCE)
            refuse_kind(kind, stored, target);
        for (const Reference& ref : value.to_references()) {
            hobj_ref_t raw;
            std::memcpy(&raw, &ref.value, sizeof raw);
            e.references.push_back(raw);
        }
        e.memory_type = H5T_STD_REF_OBJ;
        e.data = e.references.data();
        break;
    }
    return e;
}

Value read_value(hid_t attribute)
{
    TypeId type(check(H5Aget_type(attribute), QT_TRANSLATE_NOOP("Storage", "cannot get the type of an attribute")));
    Stored stored;
    try {
        // classify() knows only the type, so its error is thrown again here with the attribute's
        // name in front.
        stored = classify(type.get());
    } catch (const ValueError& e) {
        throw ValueError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot read %1: %2"),
                                      attribute_description(attribute), e.what()));
    }
    SpaceId space(
        check(H5Aget_space(attribute), QT_TRANSLATE_NOOP("Storage", "cannot get the dataspace of an attribute")));
    const H5S_class_t shape = H5Sget_simple_extent_type(space.get());
    const bool scalar = shape == H5S_SCALAR;
    // A null dataspace is neither scalar nor filled: it reads as an empty list of the attribute's
    // kind.
    const hssize_t count = shape == H5S_NULL ? 0 : H5Sget_simple_extent_npoints(space.get());
    if (count < 0)
        fail(QT_TRANSLATE_NOOP("Storage", "cannot get the size of an attribute"));
    switch (stored.kind) {
    case ValueKind::INTEGER: return read_number<std::int64_t>(attribute, H5T_NATIVE_INT64, scalar, count);
    case ValueKind::UNSIGNED: return read_number<std::uint64_t>(attribute, H5T_NATIVE_UINT64, scalar, count);
    case ValueKind::FLOAT: return read_number<double>(attribute, H5T_NATIVE_DOUBLE, scalar, count);
    case ValueKind::BOOL: return read_bools(attribute, scalar, count);
    case ValueKind::TEXT:
        return stored.variable ? read_variable_texts(attribute, space.get(), stored, scalar, count)
                               : read_fixed_texts(attribute, type.get(), stored, scalar, count);
    case ValueKind::REFERENCE: return read_references(attribute, scalar, count);
    }
    return {};
}

std::string attribute_description(hid_t attribute)
{
    std::string name(256, '\0');
    const ssize_t size = H5Aget_name(attribute, name.size(), name.data());
    // The library returns the full length of the name but writes at most 255 bytes and a
    // terminator. A name of 300 bytes is thus cut to 255, and a failed call gives an empty name.
    name.resize(size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), name.size() - 1) : 0);
    return storage_text(QT_TRANSLATE_NOOP("Storage", "attribute %1"), describe(attribute, name.c_str()));
}

}  // namespace tervalis::h5::detail

namespace tervalis::h5 {

bool fits(Type type, const Value& value)
{
    const hid_t stored_type = detail::file_type(type);
    try {
        // A trial run whose result is thrown away. The target text can be empty because the error
        // is caught below and never shown; exceptions other than ValueError pass through.
        detail::encode(detail::file_stored(type), stored_type, value, [] { return std::string(); });
        return true;
    } catch (const ValueError&) {
        return false;
    }
}

}  // namespace tervalis::h5
