// Reads a file written by h5py and writes one for h5py to check (see h5_compat.py).
//   h5_compat check <file>   exit 0 when every value matches
//   h5_compat write <file>

#include "h5/file.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

using tervalis::h5::Type;
using tervalis::h5::Value;
namespace h5 = tervalis::h5;

// `type` is how the attribute is stored, `value` how it reads back, in a wider form: a UINT8 is
// compared as a 64-bit unsigned integer, a FLOAT32 as a double.
struct Expected {
    const char* name;
    Type type;
    Value value;
};

// The same table is in h5_compat.py.
std::vector<Expected> attributes()
{
    // A value stored as FLOAT32 comes back rounded, so the expected one is rounded the same way
    // before the exact comparison. 0.0003 needs this, while 1.0 is the same in both widths.
    const auto f32 = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return {
        {"name", Type::TEXT, QStringLiteral("Насос №1 — подшипник")},
        {"keys", Type::TEXT, QStringList{QStringLiteral("ключ"), QString(), QStringLiteral("250307_140509_17")}},
        {"flag", Type::BOOL, true},
        {"flags", Type::BOOL, std::vector<bool>{false, true, true}},
        {"big", Type::INT64, std::int64_t{-9007199254740993}},
        {"id", Type::UINT16, std::uint64_t{65535}},
        {"code", Type::UINT8, std::uint64_t{200}},
        {"channels", Type::UINT8, std::vector<std::uint64_t>{1, 0, 2, 1, 1, 1, 1}},
        {"glid", Type::UINT64, (std::uint64_t{1} << 63) + 5},
        {"level", Type::FLOAT32, f32(0.0003)},
        {"levels", Type::FLOAT32, std::vector<double>{f32(0.0003), f32(5e-05), 1.0}},
        {"value", Type::FLOAT64, 0.1},
    };
}

// Must match the chain of groups write() creates, since check() compares it with the path a
// reference leads to.
const char* const unit_path = "/DATABASES/0/UNITS/0";

// Fills the 2 by 4 dataset. Halves are exact in binary, so plain equality works after a round
// trip.
std::vector<double> dataset_values()
{
    return {0.5, 1.5, 2.5, 3.5, -0.5, -1.5, -2.5, -3.5};
}

// 60 bytes for an image of 4 by 5 by 3. Steps of 7 make neighbours differ, so swapped dimensions
// would show; the values wrap at 256, index 36 giving 252 and index 37 giving 3.
std::vector<std::uint8_t> image_values()
{
    std::vector<std::uint8_t> values(4 * 5 * 3);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint8_t>(i * 7 % 256);
    return values;
}

int failures = 0;

// Counts and goes on, so one run reports several mismatches; an exception from the library still
// ends the run in main().
void expect(bool ok, const std::string& what)
{
    if (!ok) {
        ++failures;
        std::cerr << "mismatch: " << what << '\n';
    }
}

void check(const QString& path)
{
    h5::File file = h5::File::open(path);
    h5::Group root = file.root();
    for (const Expected& e : attributes()) {
        expect(root.attribute_info(e.name).type == e.type, std::string(e.name) + " type");
        expect(root.read_attribute(e.name) == e.value, std::string(e.name) + " value");
    }
    // Only check() knows this attribute: write() makes none, so the file checked has to come from
    // a writer that does. Its kind is text, but it has no Type, which is why it is not in the
    // shared table.
    const h5::AttributeInfo fixed = root.attribute_info("fixed");
    expect(fixed.kind == h5::ValueKind::TEXT && !fixed.type, "fixed-length text type");
    expect(root.read_attribute("fixed").to_text() == QStringLiteral("abc"), "fixed-length text value");

    const h5::Dataset field = root.open_dataset("FIELDS/0");
    expect(field.is_empty() && field.type() == Type::FLOAT32, "null-dataspace dataset");
    const h5::Reference ref = field.read_attribute("point_id").to_reference();
    expect(file.path_of(ref) == std::string(unit_path), "reference path");
    // Compares the object reached through the reference with the one opened by path, which are
    // separate handles to the same group.
    expect(file.dereference(ref).identity() == root.open_group(unit_path).identity(), "reference target");
    const std::vector<h5::Reference> refs = field.read_attribute("refs").to_references();
    // The size is tested first, so the elements are not touched when the array is shorter than
    // expected.
    expect(refs.size() == 2 && file.path_of(refs[0]) == std::string(unit_path) && file.path_of(refs[1]) == "/",
           "reference array");

    const h5::Dataset data = root.open_dataset("DATASET");
    expect(data.dims() == std::vector<std::size_t>{2, 4} && data.read<double>() == dataset_values(), "DATASET");
    const h5::Dataset image = root.open_dataset("image");
    expect(image.dims() == std::vector<std::size_t>{4, 5, 3} && image.read<std::uint8_t>() == image_values(),
           "image");
}

void write(const QString& path)
{
    h5::File file = h5::File::create(path, h5::File::Create::TRUNCATE);
    h5::Group root = file.root();
    for (const Expected& e : attributes())
        root.create_attribute(e.name, e.type, e.value);
    // Made before the field, whose attributes need a reference to this group.
    h5::Group unit = root.create_group("DATABASES").create_group("0").create_group("UNITS").create_group("0");
    h5::Dataset field = root.create_group("FIELDS").create_empty_dataset("0");
    field.write_attribute("point_id", unit.reference());
    field.write_attribute("refs", std::vector<h5::Reference>{unit.reference(), root.reference()});
    root.create_dataset("DATASET", Type::FLOAT64, {2, 4}).write(dataset_values());
    root.create_dataset("image", Type::UINT8, {4, 5, 3}).write(image_values());
    file.close();
}

}  // namespace

// Exits with 0 on success, 1 on a mismatch or an exception, 2 on wrong usage, an unknown command
// included.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: h5_compat check|write <file>\n";
        return 2;
    }
    const std::string command = argv[1];
    // The argument is in the encoding of the locale, which a QString does not assume by itself.
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        if (command == "check")
            check(path);
        else if (command == "write")
            write(path);
        else
            return 2;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
