/*
 * Checks how attributes are stored in an HDF5 file, how they read back and which values are
 * refused. The tests write through the root group that the fixture opens; several reopen the file
 * before checking, and some look at the stored form through the HDF5 C library. Tables of cases
 * run in loops, with a trace that names the failing row. The lean readers are held against the
 * full read of the same attribute, and the last two tests convert values in memory without a file.
 */
#include "h5_fixture.h"

#include "h5/detail.h"

#include <hdf5.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace tervalis::testing {
namespace {

using h5::Type;
using h5::Value;

using AttributeTest = H5FileTest;

// Raw look at an attribute through the C library, independent of the layer's readers.
struct RawAttribute {
    RawAttribute(const h5::Object& object, const char* name)
        : attribute(H5Aopen(object.id(), name, H5P_DEFAULT)), type(H5Aget_type(attribute.get()))
    {
    }
    // Has to stay ahead of `type`: members are initialised in the order of their declaration, and
    // the type is asked of the attribute already opened.
    h5::detail::AttributeId attribute;
    h5::detail::TypeId type;
};

// One write over an attribute that exists: it is created as `stored` holding `initial`, then
// `written` is put over it. In the refused rows `expected` repeats `initial`, because a refusal
// must leave the old value.
struct KeepCase {
    const char* what;
    Type stored;
    Value initial;
    Value written;
    bool accepted;
    Value expected;  // what reads back afterwards
};

TEST_F(AttributeTest, TypeKeepingWriteKeepsTypeAndShapeAndRefusesWhatDoesNotFit)
{
    // Integers read back from unsigned types are expected as unsigned values, so those rows build
    // them from 64-bit unsigned integers; rows of signed types use plain ones.
    const auto u = [](std::uint64_t v) { return Value(v); };
    const auto us = [](std::vector<std::uint64_t> v) { return Value(v); };
    // The limits are those of the stored type, not of the value's C++ type: 255 fits UINT8 and 256
    // does not, and 1e39 is past the largest 32-bit float (about 3.4e38) while infinity has a
    // float form of its own. A double that is in range may be rounded: 0.1 comes back as
    // 0.10000000149011612. One element and a scalar may stand in for each other, but the stored
    // shape wins, so 2.5 written over a one-element array reads back as an array.
    const KeepCase cases[] = {
        {"u8 takes an integer", Type::UINT8, 7, 5, true, u(5)},
        {"u8 takes its largest value", Type::UINT8, 7, 255, true, u(255)},
        {"u8 refuses 256", Type::UINT8, 7, 256, false, u(7)},
        {"u8 refuses -1", Type::UINT8, 7, -1, false, u(7)},
        {"u16 refuses 65536", Type::UINT16, 3, 65536, false, u(3)},
        {"i8 takes -128", Type::INT8, 0, -128, true, Value(-128)},
        {"i8 refuses 128", Type::INT8, 0, 128, false, Value(0)},
        {"i64 refuses 2^63", Type::INT64, 1, std::uint64_t{1} << 63, false, Value(1)},
        {"i64 takes an unsigned value in range", Type::INT64, 1, std::uint64_t{5}, true, Value(5)},
        {"u64 takes its largest value", Type::UINT64, 0, std::numeric_limits<std::uint64_t>::max(), true,
         u(std::numeric_limits<std::uint64_t>::max())},
        {"u64 refuses -1", Type::UINT64, 0, -1, false, u(0)},
        {"u8 refuses a float", Type::UINT8, 7, 2.0, false, u(7)},
        {"f32 takes an integer and stays f32", Type::FLOAT32, 1.5, 2, true, Value(2.0)},
        {"f32 rounds a double", Type::FLOAT32, 1.5, 0.1, true, Value(0.10000000149011612)},
        {"f32 refuses a double beyond its range", Type::FLOAT32, 1.5, 1e39, false, Value(1.5)},
        {"f32 takes infinity", Type::FLOAT32, 1.5, std::numeric_limits<double>::infinity(), true,
         Value(std::numeric_limits<double>::infinity())},
        {"f64 refuses a text", Type::FLOAT64, 1.5, "1.5", false, Value(1.5)},
        {"bool takes a truth value", Type::BOOL, false, true, true, Value(true)},
        {"bool refuses an integer", Type::BOOL, false, 1, false, Value(false)},
        {"text takes a text", Type::TEXT, "old", QStringLiteral("новое"), true, QStringLiteral("новое")},
        {"text refuses an integer", Type::TEXT, "old", 3, false, "old"},
        {"4 elements refuse 3", Type::UINT8, std::vector<int>{1, 2, 3, 4}, std::vector<int>{5, 6, 7}, false,
         us({1, 2, 3, 4})},
        {"4 elements take 4", Type::UINT8, std::vector<int>{1, 2, 3, 4}, std::vector<int>{5, 6, 7, 8}, true,
         us({5, 6, 7, 8})},
        {"one element takes a scalar", Type::FLOAT32, std::vector<double>{1.0}, 2.5, true,
         Value(std::vector<double>{2.5})},
        {"a scalar takes one element", Type::UINT16, 3, std::vector<int>{9}, true, u(9)},
        {"one out-of-range element refuses the whole array", Type::UINT8, std::vector<int>{1, 2},
         std::vector<int>{3, 300}, false, us({1, 2})},
        {"text array refuses another length", Type::TEXT, QStringList{"a", "b"}, QStringList{"c"}, false,
         QStringList{"a", "b"}},
        {"bool array takes truth values", Type::BOOL, std::vector<bool>{false, false},
         std::vector<bool>{true, false}, true, std::vector<bool>{true, false}},
    };
    // Every case uses the name "a": creating replaces the attribute the case before it left,
    // whatever its type and shape were.
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        root.create_attribute("a", c.stored, c.initial);
        // Taken from the file after the creation, so that the shape is compared with what was
        // really stored.
        const h5::AttributeInfo before = root.attribute_info("a");
        // Both outcomes go on to the same checks below. For {3, 300} into two UINT8 elements, 300
        // refuses the write and the 3 must not have been stored either.
        if (c.accepted)
            EXPECT_NO_THROW(root.write_attribute("a", c.written));
        else
            EXPECT_THROW(root.write_attribute("a", c.written), h5::ValueError);
        const h5::AttributeInfo after = root.attribute_info("a");
        EXPECT_EQ(after.type, c.stored);
        EXPECT_EQ(after.scalar, before.scalar);
        EXPECT_EQ(after.count, before.count);
        EXPECT_TRUE(root.read_attribute("a") == c.expected);
    }
}

TEST_F(AttributeTest, MissingAttributeIsCreatedWithItsNaturalType)
{
    struct Case {
        const char* name;
        Value value;
        Type type;
        bool scalar;
    };
    // Signed 64-bit is preferred for integers: an unsigned 5 fits and becomes INT64, while 2^63 is
    // one more than INT64 can hold and becomes UINT64. A C++ float is stored as FLOAT64; 1.5 is
    // exact in both widths, so it compares equal afterwards.
    const Case cases[] = {
        {"int", 5, Type::INT64, true},
        {"small unsigned", std::uint64_t{5}, Type::INT64, true},
        {"large unsigned", std::uint64_t{1} << 63, Type::UINT64, true},
        {"double", 2.5, Type::FLOAT64, true},
        {"float", 1.5f, Type::FLOAT64, true},
        {"bool", true, Type::BOOL, true},
        {"text", QStringLiteral("текст"), Type::TEXT, true},
        {"texts", QStringList{"a", "b"}, Type::TEXT, false},
        {"ints", std::vector<int>{1, 2, 3}, Type::INT64, false},
        {"reference", root.reference(), Type::REFERENCE, true},
    };
    // Absence is checked first because a write over an existing attribute would keep that one's
    // type, and the natural type would not be tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(root.attribute(c.name).has_value());
        root.write_attribute(c.name, c.value);
    }
    // The reference in the last case was made before this point, so it also has to match what is
    // read after the file was closed and opened again.
    reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const h5::AttributeInfo info = root.attribute_info(c.name);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.scalar, c.scalar);
        EXPECT_EQ(info.count, c.value.size());
        const Value read = root.read_attribute(c.name);
        // An unsigned 5 was stored as INT64 and comes back as a signed integer, so the two are
        // compared by number and not as values of the same kind. 2^63 kept its unsigned type and
        // takes the other branch.
        if (c.value.kind() == h5::ValueKind::UNSIGNED && c.type == Type::INT64)
            EXPECT_EQ(read.to_uint(), c.value.to_uint());
        else
            EXPECT_TRUE(read == c.value);
    }
}

TEST_F(AttributeTest, CreatedTakesTheGivenTypeAndReplacedTheNaturalOne)
{
    // Leaves a text under the name, which the creation below must replace by a number; a
    // type-keeping write of 7 would be refused here.
    root.write_attribute("a", "text");
    root.create_attribute("a", Type::UINT16, 7);
    EXPECT_EQ(root.attribute_info("a").type, Type::UINT16);
    EXPECT_EQ(root.read_attribute("a").to_int(), 7);

    root.create_attribute("levels", Type::UINT8, std::vector<int>{1, 0, 2, 1, 1, 1, 1});
    const h5::AttributeInfo levels = root.attribute_info("levels");
    EXPECT_EQ(levels.type, Type::UINT8);
    EXPECT_FALSE(levels.scalar);
    EXPECT_EQ(levels.count, 7u);

    // A value that does not fit is refused before the old attribute is removed.
    EXPECT_THROW(root.create_attribute("a", Type::UINT8, 256), h5::ValueError);
    // 256 does not fit UINT8, and the attribute is still the UINT16 one: had it been removed
    // before the check, the refusal would have lost it.
    EXPECT_EQ(root.attribute_info("a").type, Type::UINT16);

    root.create_attribute("counter", Type::UINT16, 3);
    // Drops the stored UINT16 and takes the type of the value itself, INT64 for a plain integer.
    // write_attribute would have kept UINT16.
    root.replace_attribute("counter", 9);
    EXPECT_EQ(root.attribute_info("counter").type, Type::INT64);
    EXPECT_EQ(root.read_attribute("counter").to_int(), 9);
}

TEST_F(AttributeTest, MissingAttributeReadsAsNoneOrFailsAsNotFound)
{
    // The optional form reports absence as an empty result, while reading or deleting by name
    // treats it as an error.
    EXPECT_FALSE(root.has_attribute("missing"));
    EXPECT_FALSE(root.attribute("missing").has_value());
    EXPECT_THROW(root.read_attribute("missing"), h5::NotFoundError);
    EXPECT_THROW(root.delete_attribute("missing"), h5::NotFoundError);
    root.write_attribute("present", 1);
    root.delete_attribute("present");
    EXPECT_FALSE(root.has_attribute("present"));
}

TEST_F(AttributeTest, EveryIntegerWidthReadsBackWithItsExtremes)
{
    struct Case {
        Type type;
        Value extremes;
    };
    const auto s = [](std::int64_t lo, std::int64_t hi) { return Value(std::vector<std::int64_t>{lo, hi}); };
    const auto u = [](std::uint64_t hi) { return Value(std::vector<std::uint64_t>{0, hi}); };
    // Each row holds both ends of its range in one array, so a wrong width or sign shows at one of
    // them. The top of UINT64, 2^64 - 1, has no signed 64-bit form and would be damaged by a read
    // through signed integers.
    const Case cases[] = {
        {Type::INT8, s(-128, 127)},
        {Type::INT16, s(-32768, 32767)},
        {Type::INT32, s(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())},
        {Type::INT64, s(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())},
        {Type::UINT8, u(255)},
        {Type::UINT16, u(65535)},
        {Type::UINT32, u(std::numeric_limits<std::uint32_t>::max())},
        {Type::UINT64, u(std::numeric_limits<std::uint64_t>::max())},
    };
    // The type's name serves as the attribute's name, so the eight attributes stand side by side
    // and survive one reopening together.
    for (const Case& c : cases)
        root.create_attribute(h5::type_name(c.type), c.type, c.extremes);
    reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(h5::type_name(c.type));
        EXPECT_EQ(root.attribute_info(h5::type_name(c.type)).type, c.type);
        EXPECT_TRUE(root.read_attribute(h5::type_name(c.type)) == c.extremes);
    }
}

TEST_F(AttributeTest, FloatsReadBackAsDoubles)
{
    // These decimals have no exact binary form. Stored as 32-bit floats they come back as the
    // nearest float widened to double, 0.0003 as 0.0003000000142492354, while the 64-bit one below
    // returns the very double written.
    root.create_attribute("f32", Type::FLOAT32, std::vector<double>{0.0003, 5e-05});
    root.create_attribute("f64", Type::FLOAT64, 0.0003);
    root.create_attribute("nan", Type::FLOAT32, std::numeric_limits<double>::quiet_NaN());
    reopen();
    EXPECT_EQ(root.read_attribute("f32").to_doubles(), (std::vector<double>{0.0003000000142492354, 4.999999873689376e-05}));
    EXPECT_EQ(root.read_attribute("f64").to_double(), 0.0003);
    // NaN is unequal to itself, so an equality check would fail even on a correct read.
    EXPECT_TRUE(std::isnan(root.read_attribute("nan").to_double()));
}

TEST_F(AttributeTest, BooleanIsStoredAsSigned8BitEnumerationFalseZeroTrueOne)
{
    // The scalar takes its type from the value and the array is given BOOL outright; both ways
    // must give the same stored type.
    root.write_attribute("flag", true);
    root.create_attribute("flags", Type::BOOL, std::vector<bool>{false, true, true});
    reopen();
    for (const char* name : {"flag", "flags"}) {
        SCOPED_TRACE(name);
        const RawAttribute raw(root, name);
        // Stops the test here if it fails, as the member queries below make sense only for an
        // enumeration.
        ASSERT_EQ(H5Tget_class(raw.type.get()), H5T_ENUM);
        const h5::detail::TypeId base(H5Tget_super(raw.type.get()));
        // H5Tequal gives a positive number for equal types, 0 for different ones and a negative
        // one on failure, so only a result above 0 passes.
        EXPECT_GT(H5Tequal(base.get(), H5T_STD_I8LE), 0);
        EXPECT_EQ(H5Tget_nmembers(raw.type.get()), 2);
        // Starts at a value neither member has, so one that was not filled in cannot pass. The
        // library writes a member in the size of the enumeration's base type, here one byte.
        signed char no = -1;
        signed char yes = -1;
        ASSERT_GE(H5Tenum_valueof(raw.type.get(), "FALSE", &no), 0);
        ASSERT_GE(H5Tenum_valueof(raw.type.get(), "TRUE", &yes), 0);
        EXPECT_EQ(no, 0);
        EXPECT_EQ(yes, 1);
    }
    signed char stored = -1;
    const RawAttribute flag(root, "flag");
    // Reads with the attribute's own type as the memory type, so the byte arrives as stored,
    // without conversion.
    ASSERT_GE(H5Aread(flag.attribute.get(), flag.type.get(), &stored), 0);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(root.read_attribute("flag").to_bool());
    EXPECT_EQ(root.read_attribute("flags").to_bools(), (std::vector<bool>{false, true, true}));
}

TEST_F(AttributeTest, TextIsVariableLengthUtf8AndKeepsCyrillic)
{
    const QString name = QStringLiteral("Насос №1 — подшипник");
    const QStringList keys{QStringLiteral("ключ"), QString(), QStringLiteral("250307_140509_17")};
    root.write_attribute("name", name);
    root.write_attribute("keys", keys);
    reopen();
    const RawAttribute raw(root, "name");
    EXPECT_EQ(H5Tget_class(raw.type.get()), H5T_STRING);
    EXPECT_GT(H5Tis_variable_str(raw.type.get()), 0);
    EXPECT_EQ(H5Tget_cset(raw.type.get()), H5T_CSET_UTF8);
    // For variable-length text the library allocates the characters and stores only a pointer
    // here. They must go back through H5free_memory, which matches the library's allocator; the
    // check in between is not a fatal one, so the release is always reached.
    char* bytes = nullptr;
    ASSERT_GE(H5Aread(raw.attribute.get(), raw.type.get(), &bytes), 0);
    EXPECT_EQ(std::string(bytes), name.toStdString());
    H5free_memory(bytes);

    EXPECT_EQ(root.read_attribute("name").to_text(), name);
    EXPECT_EQ(root.read_attribute("keys").to_texts(), keys);
}

TEST_F(AttributeTest, AttributeWithoutExtentReadsEmptyAndRefusesWrites)
{
    // A null dataspace gives an attribute a type but no elements. It is made with the C library
    // directly, and the layer then has to cope with it.
    const h5::detail::SpaceId space(H5Screate(H5S_NULL));
    const h5::detail::AttributeId created(
        H5Acreate2(root.id(), "null", H5T_STD_I64LE, space.get(), H5P_DEFAULT, H5P_DEFAULT));
    const h5::AttributeInfo info = root.attribute_info("null");
    EXPECT_TRUE(info.empty);
    EXPECT_EQ(info.count, 0u);
    EXPECT_TRUE(root.read_attribute("null").to_ints().empty());
    // There is no element to take the value, so even a single integer does not fit.
    EXPECT_THROW(root.write_attribute("null", 1), h5::ValueError);
}

TEST_F(AttributeTest, AllAttributesReadAtOnceInByteOrder)
{
    // Written in an order unlike the expected one. Names compare byte by byte, so "10" comes
    // before "2" because '1' is less than '2', and digits come before letters.
    root.write_attribute("b", 2);
    root.write_attribute("a", "x");
    root.write_attribute("10", 1.5);
    root.write_attribute("2", true);
    const auto all = root.read_attributes();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].first, "10");
    EXPECT_EQ(all[1].first, "2");
    EXPECT_EQ(all[2].first, "a");
    EXPECT_EQ(all[3].first, "b");
    EXPECT_EQ(all[0].second.to_double(), 1.5);
    EXPECT_TRUE(all[1].second.to_bool());
    EXPECT_EQ(all[2].second.to_text(), QStringLiteral("x"));
    EXPECT_EQ(all[3].second.to_int(), 2);
    EXPECT_EQ(root.attribute_names(), (std::vector<std::string>{"10", "2", "a", "b"}));
}

// What a read gave: its value as text, or the kind and text of its error.
template <typename Read>
std::string outcome(Read read)
{
    // Handlers are tried from the top, so h5::Error stands last: placed first, it would also catch
    // errors of types derived from it and the kinds could not be told apart.
    try {
        return "value " + read();
    } catch (const h5::NotFoundError& e) {
        return std::string("not found: ") + e.what();
    } catch (const h5::ValueError& e) {
        return std::string("value error: ") + e.what();
    } catch (const h5::Error& e) {
        return std::string("error: ") + e.what();
    }
}

std::string text_of(double v)
{
    // NaN gets one fixed spelling, as the library's may carry a sign. Other numbers are printed
    // with six decimals, so 0.0003 becomes "0.000300".
    return std::isnan(v) ? "nan" : std::to_string(v);
}

TEST_F(AttributeTest, LeanReadsGiveAndRefuseWhatTheFullReadGives)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Type type;
        Value value;
    };
    // Covers scalars, single elements and longer arrays of each kind, since a lean reader must
    // convert or refuse each of them as the full read does. The value past INT64 and the
    // two-element arrays are there for the refusals.
    const Case cases[] = {
        {"u8", Type::UINT8, 7},
        {"i8", Type::INT8, -128},
        {"u16", Type::UINT16, 65535},
        {"i32", Type::INT32, std::numeric_limits<std::int32_t>::min()},
        {"u32", Type::UINT32, std::numeric_limits<std::uint32_t>::max()},
        {"i64", Type::INT64, std::numeric_limits<std::int64_t>::min()},
        {"u64 in range", Type::UINT64, std::uint64_t{5}},
        {"u64 beyond i64", Type::UINT64, std::numeric_limits<std::uint64_t>::max()},
        {"one u8", Type::UINT8, std::vector<int>{9}},
        {"two u8", Type::UINT8, std::vector<int>{1, 2}},
        {"f32 scalar", Type::FLOAT32, 2.0},
        {"six f32", Type::FLOAT32, std::vector<double>{1.5, nan, 0.1, 4.0, 5.0, 6.0}},
        {"f64", Type::FLOAT64, 0.0003},
        {"i16 array", Type::INT16, std::vector<int>{-3, 4}},
        {"bool", Type::BOOL, true},
        {"false", Type::BOOL, false},
        {"one bool", Type::BOOL, std::vector<bool>{true}},
        {"two bools", Type::BOOL, std::vector<bool>{false, true}},
        {"text", Type::TEXT, QStringLiteral("2024-03-05T07:08:09.750000")},
        {"cyrillic", Type::TEXT, QStringLiteral("Подшипник")},
        {"one text", Type::TEXT, QStringList{QStringLiteral("один")}},
        {"two texts", Type::TEXT, QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {"reference", Type::REFERENCE, root.reference()},
    };
    for (const Case& c : cases)
        root.create_attribute(c.name, c.type, c.value);
    // Forms the layer does not write but may find: no extent, ASCII text, a fixed-length text.
    const h5::detail::SpaceId null_space(H5Screate(H5S_NULL));
    H5Aclose(H5Acreate2(root.id(), "null", H5T_STD_I64LE, null_space.get(), H5P_DEFAULT, H5P_DEFAULT));
    const h5::detail::SpaceId scalar(H5Screate(H5S_SCALAR));
    // The type is a variable-length one, so the write below is given the address of this pointer
    // and not the characters.
    const char* ascii = "plain";
    const hid_t ascii_attribute =
        H5Acreate2(root.id(), "ascii", h5::detail::types().text_ascii, scalar.get(), H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(ascii_attribute, h5::detail::types().text_ascii, &ascii);
    H5Aclose(ascii_attribute);
    // A text of exactly 8 bytes filled up with spaces: "pad" and five spaces. The padding is not
    // part of the text, so it must read as "pad".
    const h5::detail::TypeId fixed(H5Tcopy(H5T_C_S1));
    H5Tset_size(fixed.get(), 8);
    H5Tset_strpad(fixed.get(), H5T_STR_SPACEPAD);
    const hid_t fixed_attribute = H5Acreate2(root.id(), "fixed", fixed.get(), scalar.get(), H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(fixed_attribute, fixed.get(), "pad     ");
    H5Aclose(fixed_attribute);
    reopen();

    // "missing" is never created, so both ways of reading must also fail alike on an absent name.
    std::vector<std::string> names{"null", "ascii", "fixed", "missing"};
    for (const Case& c : cases)
        names.emplace_back(c.name);
    // Every name goes through all four readers, also those that do not suit its type. Values and
    // error messages are both turned into text, so a refusal has to match in kind and wording.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const char* n = name.c_str();
        EXPECT_EQ(outcome([&] { return std::to_string(root.read_int_attribute(n)); }),
                  outcome([&] { return std::to_string(root.read_attribute(n).to_int()); }));
        const auto doubles = [](const std::vector<double>& values) {
            std::string text;
            for (double v : values)
                text += text_of(v) + " ";
            return text;
        };
        EXPECT_EQ(outcome([&] { return doubles(root.read_doubles_attribute(n)); }),
                  outcome([&] { return doubles(root.read_attribute(n).to_doubles()); }));
        EXPECT_EQ(outcome([&] { return root.read_text_attribute(n).toStdString(); }),
                  outcome([&] { return root.read_attribute(n).to_text().toStdString(); }));
        EXPECT_EQ(outcome([&] { return std::string(root.read_bool_attribute(n) ? "true" : "false"); }),
                  outcome([&] { return std::string(root.read_attribute(n).to_bool() ? "true" : "false"); }));
    }
    // The comparison above would also pass if both reads failed in the same way; these lines pin
    // down real results.
    EXPECT_EQ(root.read_int_attribute("u8"), 7);
    EXPECT_EQ(root.read_doubles_attribute("six f32").size(), 6u);
    EXPECT_EQ(root.read_text_attribute("cyrillic"), QStringLiteral("Подшипник"));
    EXPECT_EQ(root.read_text_attribute("fixed"), QStringLiteral("pad"));
    EXPECT_TRUE(root.read_bool_attribute("bool"));
    EXPECT_FALSE(root.read_bool_attribute("false"));
}

TEST(Value, ConversionsOfTheReaders)
{
    // 2^64 - 1 is past the signed range, so it converts to unsigned only; -1 is the opposite case.
    const Value big(std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(big.to_int(), h5::ValueError);
    EXPECT_EQ(big.to_uint(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(Value(-1).to_uint(), h5::ValueError);
    // An integer widens to a double, but a double is never taken as an integer, not even the whole
    // number 3.0, nor is a truth value.
    EXPECT_EQ(Value(3).to_double(), 3.0);
    EXPECT_THROW(Value(3.0).to_int(), h5::ValueError);
    EXPECT_THROW(Value(true).to_int(), h5::ValueError);
    EXPECT_THROW(Value(1).to_text(), h5::ValueError);
    // An array of one element passes for a scalar; with two there is no single value to give. A
    // lone text likewise passes for a list of one.
    EXPECT_EQ(Value(std::vector<int>{4}).to_int(), 4);
    EXPECT_THROW(Value(std::vector<int>{4, 5}).to_int(), h5::ValueError);
    EXPECT_EQ(Value(QStringLiteral("x")).to_texts(), QStringList{QStringLiteral("x")});
}

TEST(Value, RefusalNamesWhatWasReadWithItsArticle)
{
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[] { (void)Value(1).to_text(); }, "cannot read an integer as a text"},
        {[] { (void)Value(std::uint64_t{1}).to_text(); }, "cannot read an unsigned integer as a text"},
        {[] { (void)Value(1.5).to_text(); }, "cannot read a float as a text"},
        {[] { (void)Value(std::vector<double>{1, 2}).to_double(); }, "cannot read an array of float as a float"},
    };
    for (const auto& c : cases) {
        // Caught by hand because the wording is checked too. The failure after the read is reached
        // only if nothing was thrown.
        try {
            c.read();
            ADD_FAILURE() << c.message;
        } catch (const h5::ValueError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace tervalis::testing
