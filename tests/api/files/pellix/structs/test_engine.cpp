/*
 * Checks the engine behind the records: parse and build convert whole records, while set_field,
 * get_field, to_map and from_map reach fields by name through Value. Many tests build a default
 * record, overwrite bytes at an offset and parse the result, so those offsets must follow the
 * stored layout. Errors are checked for the field path they name, and a refused value must leave
 * the record as it was.
 */
#include "api/files/pellix/structs/structs.h"

#include <gtest/gtest.h>

#include "support/testing.h"

#include <cmath>
#include <limits>

namespace tervalis::pellix {
namespace {

QByteArray filled(std::size_t size, char byte)
{
    return QByteArray(qsizetype(size), byte);
}

Value list_of(std::size_t n, const Value& v)
{
    return Value(Value::List(n, v));
}

// A header is 52 bytes. In its time stamp 0xff bytes mean no value, but zeros mean midnight
// without a date, since 0 is unset in a date and valid in a time.
TEST(RecordEngine, ReadsAHeaderOfOnesAndOfZeros)
{
    const header_struct ones = parse<header_struct>(filled(52, '\xff'));
    EXPECT_TRUE(ones.recorded);
    EXPECT_EQ(ones.status, 255);
    EXPECT_EQ(ones.id, 65535);
    EXPECT_EQ(ones.glid, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ones.auxid, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ones.parentid, (std::array<std::uint16_t, 5>{65535, 65535, 65535, 65535, 65535}));
    EXPECT_EQ(ones.number, 4294967295u);
    EXPECT_EQ(ones.timestamp, std::nullopt);
    EXPECT_EQ(ones.nocm, 65535);

    const header_struct zeros = parse<header_struct>(filled(52, '\0'));
    EXPECT_FALSE(zeros.recorded);
    EXPECT_EQ(zeros.glid, 0u);
    EXPECT_EQ(zeros.parentid, (std::array<std::uint16_t, 5>{}));
    EXPECT_EQ(zeros.timestamp, DateTime::time_of_day(QTime(0, 0, 0)));
}

// In the date part 000000 becomes ffffff, as both mark it unset, while the time 0a0b0c stays. The
// bits of a NaN come back exactly, even those of a signalling one.
TEST(RecordEngine, RebuildsParsedBytesInTheirCanonicalForm)
{
    // Flags other than 0x01, padding other than its fill and bytes behind a text's end come
    // back canonical; everything else comes back as it was.
    const struct {
        const char* what;
        qsizetype offset;
        const char* stored;
        const char* rebuilt;
    } cases[] = {
        {"flag", 104, "02", "01"},
        {"padding", 113, "00", "ff"},
        {"padding", 161, "5a", "ff"},
        {"padding", 189, "000102", "ffffff"},
        {"text tail", 54, "41004242424242", "41000000000000"},
        {"no-value date part", 216, "000000ff0a0b0cff", "ffffffff0a0b0cff"},
        {"nan", 180, "ffffffff", "ffffffff"},
        {"signalling nan", 184, "0100807f", "0100807f"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = build(capture_spec_struct{});
        const QByteArray stored = QByteArray::fromHex(c.stored);
        bytes.replace(c.offset, stored.size(), stored);
        const QByteArray rebuilt = build(parse<capture_spec_struct>(bytes));
        EXPECT_EQ(rebuilt.mid(c.offset, stored.size()), QByteArray::fromHex(c.rebuilt)) << c.what;
        EXPECT_EQ(rebuilt.left(c.offset), bytes.left(c.offset)) << c.what;
    }
}

TEST(RecordEngine, WritesPaddingWithItsFill)
{
    EXPECT_EQ(build(date_struct{1, 2, 3}), QByteArray::fromHex("01020300"));
    EXPECT_EQ(build(datetime_struct{1, 2, 3, 4, 5, 6}), QByteArray::fromHex("010203ff040506ff"));
    EXPECT_EQ(build(spec_route_link_struct{}).right(2), QByteArray::fromHex("ffff"));
}

TEST(RecordEngine, ParsesFromTheStartOfLongerInput)
{
    QByteArray two = build(global_settings_struct{});
    global_settings_struct second;
    second.version = 2;
    second.subversion = 600;
    two += build(second);
    EXPECT_EQ(parse<global_settings_struct>(two).version, 0);
    // A record of this type is 84 bytes, so the second starts there. Parsing ignores what follows
    // a record but refuses 83 bytes.
    EXPECT_EQ(parse<global_settings_struct>(QByteArrayView(two).sliced(84)).subversion, 600);
    EXPECT_THROW(parse<global_settings_struct>(two.left(83)), DecodeError);
    EXPECT_THROW(parse<global_settings_struct>(QByteArray()), DecodeError);
}

// A path runs from the outer record inwards, and array elements count from 0. The header stands
// first in unit_struct, so month 13 at offset 40 is reported as header.timestamp.
TEST(RecordEngine, DecodeErrorsNameTheField)
{
    const struct {
        qsizetype offset;
        const char* bytes;
        const char* path;
    } cases[] = {
        {165, "98", "keyid[1]"},
        {40, "0f0d15ff000000ff", "header.timestamp"},
        {324, "0f0315ffff0000ff", "keytstamp[1]"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = build(unit_struct{});
        const QByteArray patch = QByteArray::fromHex(c.bytes);
        bytes.replace(c.offset, patch.size(), patch);
        try {
            parse<unit_struct>(bytes);
            ADD_FAILURE() << c.path << " was read";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.path(), QString::fromLatin1(c.path));
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.path) + QStringLiteral(": "))) << e.what();
        }
    }
}

TEST(RecordEngine, EncodeErrorsNameTheField)
{
    unit_struct unit;
    unit.prid[3] = QStringLiteral("Ω");
    try {
        build(unit);
        ADD_FAILURE() << "built";
    } catch (const EncodeError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("prid[3]"));
    }
    point_struct point;
    point.ident = QStringLiteral("ABCDEFGHIJ");
    try {
        build(point);
        ADD_FAILURE() << "built";
    } catch (const EncodeError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("ident"));
    }
}

TEST(RecordEngine, FieldsByName)
{
    capture_spec_struct spec;
    set_field(spec, "header.id", Value(7));
    // This number is above the signed 64-bit range, so it comes back equal only if Value keeps it
    // as unsigned.
    set_field(spec, "header.glid", Value(std::numeric_limits<std::uint64_t>::max()));
    set_field(spec, "capt.mode", Value(3));
    set_field(spec, "ident", Value("НТЗ-1"));
    set_field(spec, "units", Value());
    set_field(spec, "prevts", Value(DateTime{QDate(2021, 3, 15), QTime(8, 30, 5)}));
    // A floating-point field takes an integer and gives it back as 3.0; an integer field refuses
    // 3.0.
    set_field(spec, "level1", Value(3));
    set_field(spec, "channels", Value(Value::List{true, false}));

    EXPECT_EQ(spec.header.id, 7);
    EXPECT_EQ(spec.capt.mode, 3);
    EXPECT_EQ(spec.level1, 3.0f);
    EXPECT_EQ(get_field(spec, "header.glid"), Value(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(get_field(spec, "ident"), Value("НТЗ-1"));
    EXPECT_TRUE(get_field(spec, "units").is_none());
    EXPECT_EQ(get_field(spec, "channels"), Value(Value::List{true, false}));
    EXPECT_EQ(get_field(spec, "prevts"), Value(DateTime{QDate(2021, 3, 15), QTime(8, 30, 5)}));
    EXPECT_EQ(get_field(spec, "level1"), Value(3.0));

    const Value header = get_field(spec, "header");
    ASSERT_TRUE(header.is<Value::Map>());
    EXPECT_EQ(header.get_if<Value::Map>()->front().first, "recorded");
    EXPECT_EQ(field_names<capture_spec_struct>().size(), 30u);
    EXPECT_EQ(field_names<header_struct>().back(), "nocm");
}

// An id has 16 bits, so 65536 and -1 are refused, and neither 3.0 nor true passes for an integer.
// In the list 1, 2, 3, 4, 65536 the last element fails, so storing elements one at a time would
// leave four changed. A float ends near 3.4e38, which rules out -3.5e38.
TEST(RecordEngine, RefusesValuesThatDoNotFitAndKeepsTheRecord)
{
    const struct {
        const char* path;
        Value value;
    } cases[] = {
        {"header.id", Value(65536)},
        {"header.id", Value(-1)},
        {"header.id", Value(3.0)},
        {"header.id", Value(true)},
        {"header.glid", Value(-1)},
        {"header.recorded", Value(1)},
        {"header.parentid", list_of(4, Value(1))},
        {"header.parentid", list_of(6, Value(1))},
        {"header.parentid", Value(Value::List{1, 2, 3, 4, 65536})},
        {"header.timestamp", Value(QDate(2020, 1, 1))},
        {"level1", Value(1e39)},
        {"level1", Value(-3.5e38)},
        {"level1", Value("1.0")},
        {"ident", Value(5)},
        {"capt", Value(Value::Map{{"mode", Value(1)}})},
    };
    for (const auto& c : cases) {
        capture_spec_struct spec;
        EXPECT_THROW(set_field(spec, c.path, c.value), EncodeError) << c.path;
        EXPECT_TRUE(same_record(spec, capture_spec_struct{})) << c.path;
    }
    capture_spec_struct spec;
    // An unknown name has its own error type, apart from a value that does not fit. A text has no
    // fields inside, so ident.x is unknown too.
    EXPECT_THROW(set_field(spec, "nosuch", Value(1)), UnknownFieldError);
    EXPECT_THROW(set_field(spec, "header.nosuch", Value(1)), UnknownFieldError);
    EXPECT_THROW(set_field(spec, "ident.x", Value(1)), UnknownFieldError);
    EXPECT_THROW(get_field(spec, "capt.nosuch"), UnknownFieldError);
}

// The last four bytes of the record are alarm, low byte first: 3 is 0x40400000, and 0.1 is rounded
// to 0x3dcccccd. Infinity is stored as it is, although a finite 1e39 is refused.
TEST(RecordEngine, SinglePrecisionFields)
{
    const struct {
        Value value;
        const char* bytes;
    } cases[] = {
        {Value(std::numeric_limits<double>::quiet_NaN()), "0000c07f"},
        {Value(std::numeric_limits<float>::quiet_NaN()), "0000c07f"},
        {Value(std::numeric_limits<double>::infinity()), "0000807f"},
        {Value(3), "00004040"},
        {Value(double(std::numeric_limits<float>::max())), "ffff7f7f"},
        {Value(0.1), "cdcccc3d"},
    };
    for (const auto& c : cases) {
        spectral_mask_struct band;
        set_field(band, "alarm", c.value);
        EXPECT_EQ(build(band).right(4), QByteArray::fromHex(c.bytes)) << c.bytes;
    }
}

// Converting a signalling NaN from float to double normally sets its quiet bit, so 0x7f800001
// would return as 0x7fc00001. The value read by name must therefore carry the stored bits through
// to set_field.
TEST(RecordEngine, NaNsKeepTheirBitsThroughAccessByName)
{
    // Signalling, negative, and quiet with a payload.
    for (const char* bits : {"0100807f", "010080ff", "ffffbf7f", "0100c07f", "0000c0ff"}) {
        QByteArray bytes = build(spectral_mask_struct{});
        bytes.replace(bytes.size() - 4, 4, QByteArray::fromHex(bits));
        const Value read = get_field(parse<spectral_mask_struct>(bytes), "alarm");
        spectral_mask_struct written;
        set_field(written, "alarm", read);
        // Bytes are compared because a NaN is unequal even to itself.
        EXPECT_EQ(build(written).right(4), QByteArray::fromHex(bits)) << bits;
    }
}

TEST(RecordEngine, EnumerationKeepsUnlabelledBytes)
{
    QByteArray bytes = build(user_settings_struct{});
    // Byte 136 holds lang. The number 7 has no label, so it reads as a plain number and is written
    // back unchanged instead of being refused.
    bytes[136] = 7;
    user_settings_struct settings = parse<user_settings_struct>(bytes);
    EXPECT_EQ(get_field(settings, "lang"), Value(7));
    EXPECT_EQ(build(settings)[136], 7);

    set_field(settings, "lang", Value("eng"));
    EXPECT_EQ(settings.lang, user_settings_struct::Lang::eng);
    EXPECT_EQ(get_field(settings, "lang"), Value("eng"));
    set_field(settings, "system", Value(1));
    EXPECT_EQ(get_field(settings, "system"), Value("imperial"));
    EXPECT_THROW(set_field(settings, "lang", Value("fra")), EncodeError);
    EXPECT_THROW(set_field(settings, "lang", Value(256)), EncodeError);
    // The refused "fra" and 256 left lang at eng, which is stored as 1.
    EXPECT_EQ(build(settings)[136], 1);
}

TEST(RecordEngine, RecordFromNamesAndValues)
{
    point_position_struct position{1, 2, 3, 4};
    Value::Map map = to_map(position);
    // A name the record does not have is ignored by from_map, whereas set_field throws for it.
    map.emplace_back("extra", Value(9));
    EXPECT_TRUE(same_record(from_map<point_position_struct>(map), position));
    EXPECT_EQ(build(from_map<point_position_struct>(map)), build(position));

    // The map follows the layout, so its second pair is yfield. A missing field is an error and is
    // not filled with a default.
    map.erase(map.begin() + 1);
    try {
        from_map<point_position_struct>(map);
        ADD_FAILURE() << "built without yfield";
    } catch (const EncodeError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("yfield"));
    }
}

TEST(RecordEngine, UnchangedRecordIsWrittenBackByteForByte)
{
    QByteArray bytes = build(point_struct{});
    bytes[0] = 2;                                 // a flag byte other than 0x01
    // The length is given because of the zero byte inside; without it the array would end after
    // the A.
    bytes.replace(54, 4, QByteArray("A\0BC", 4));  // bytes behind the text's end
    bytes[113] = 0;                               // padding other than its fill
    bytes += "trailing";

    Parsed<point_struct> parsed = parse_keeping<point_struct>(bytes);
    EXPECT_EQ(parsed.original, bytes.left(116));
    // A fresh build would differ in the flag, the text tail and the padding, so this match shows
    // that the kept bytes are returned.
    EXPECT_EQ(build(parsed), bytes.left(116));

    // One changed field makes the whole record build anew: the flag byte 2 becomes 1 although noms
    // alone was set.
    parsed.record.noms = 3;
    const QByteArray changed = build(parsed);
    EXPECT_EQ(changed, build(parsed.record));
    EXPECT_EQ(changed[0], 1);
    EXPECT_EQ(changed[52], 3);

    // With no kept bytes, the output is built from the record.
    EXPECT_EQ(build(Parsed<point_struct>{point_struct{}, QByteArray()}), build(point_struct{}));
}

TEST(RecordEngine, VisitsFieldsInLayoutOrder)
{
    field_struct record;
    std::vector<std::string_view> names;
    for_each_field(record, [&](std::string_view name, auto& member, const auto&) {
        names.push_back(name);
        // The lambda is compiled for each member type, and if constexpr drops the branch for a
        // type without xfocus. The reference must be stripped first, or the types would not match.
        // As member is a reference, the write reaches the record.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, point_position_struct>)
            member.xfocus = 17;
    });
    EXPECT_EQ(names, (std::vector<std::string_view>{"header", "field"}));
    EXPECT_EQ(record.field.xfocus, 17);
}

}  // namespace
}  // namespace tervalis::pellix
