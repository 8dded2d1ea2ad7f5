#pragma once

// Conversions between values and stored HDF5 types; internal to src/h5.

#include "h5/detail.h"
#include "h5/value.h"

#include <hdf5.h>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tervalis::h5::detail {

// What a stored element type is, as far as reading and writing care.
struct Stored {
    ValueKind kind = ValueKind::INTEGER;
    std::optional<Type> type;
    std::size_t size = 0;
    bool variable = false;  // variable-length string
    H5T_cset_t cset = H5T_CSET_ASCII;
    H5T_str_t pad = H5T_STR_NULLTERM;
};

// Throws ValueError for types the layer does not read.
Stored classify(hid_t file_type);

// The file type of `type`; shared, never to be closed.
hid_t file_type(Type type);
// classify(file_type(type)), worked out once for each type.
const Stored& file_stored(Type type);

// Values converted for a write to a stored type.
struct Encoded {
    hid_t memory_type = H5I_INVALID_HID;
    const void* data = nullptr;
    TypeId owned_type;
    std::vector<std::int64_t> ints;
    std::vector<std::uint64_t> uints;
    std::vector<double> doubles;
    std::vector<signed char> bools;
    std::vector<QByteArray> texts;
    std::vector<const char*> text_pointers;
    std::vector<char> fixed_texts;
    std::vector<hobj_ref_t> references;
};

// The attribute or dataset a value goes to, as an error text names it; made only for an error.
using Target = std::function<std::string()>;

// Checks and converts `value` for the stored type; throws ValueError naming `target` when a
// value does not fit (an integer out of range, a text too long, a value of another kind).
Encoded encode(const Stored& stored, hid_t file_type, const Value& value, const Target& target);

// Whether an integer fits a stored integer type.
bool fits(std::int64_t value, const Stored& stored);
bool fits(std::uint64_t value, const Stored& stored);
// Whether a double fits a stored float type (a 32-bit float has a smaller range; NaN and
// infinities fit).
bool fits(double value, const Stored& stored);

// The whole value of an open attribute.
Value read_value(hid_t attribute);

// Text naming an attribute for error messages.
std::string attribute_description(hid_t attribute);

}  // namespace tervalis::h5::detail
