/*
 * Checks that binary records have the sizes and field offsets their files call for, and that their
 * contents survive the trip to bytes and to a map and back. A Sized specialization pairs each
 * record type with its size, and the typed tests run once for each entry of AllLayouts. Filler
 * gives a record's fields repeatable values for the round trips. The last test works from a table
 * instead: it sets one field by name over a background of 0xFF bytes and compares the bytes at a
 * fixed offset. The expected numbers are literals, so a changed layout cannot move its own
 * expectation.
 */
#include "api/files/pellix/structs/structs.h"

#include <gtest/gtest.h>

#include "support/testing.h"

namespace tervalis::pellix {
namespace {

// Every layout, with the size the collector's files give it.
template <class R>
struct Sized;

// Sized has no general definition, so a type listed in AllLayouts without a LAYOUT line does not
// compile. The reverse is silent: a LAYOUT line whose type is absent from AllLayouts is never
// tested, so a new record needs both.
#define LAYOUT(R, SIZE)                              \
    template <>                                      \
    struct Sized<R> {                                \
        using record = R;                            \
        static constexpr const char* name = #R;      \
        static constexpr std::size_t expected = SIZE; \
    }
LAYOUT(date_struct, 4);
LAYOUT(datetime_struct, 8);
LAYOUT(header_struct, 52);
LAYOUT(data_capture_parameters_struct, 40);
LAYOUT(point_position_struct, 8);
LAYOUT(global_settings_struct, 84);
LAYOUT(user_settings_struct, 352);
LAYOUT(capture_spec_template_struct, 180);
LAYOUT(sensor_struct, 112);
LAYOUT(unit_struct, 4868);
LAYOUT(balancing_struct, 1884);
LAYOUT(diagram_struct, 374088);
LAYOUT(route_struct, 116);
LAYOUT(point_struct, 116);
LAYOUT(field_struct, 60);
LAYOUT(spec_route_link_struct, 68);
LAYOUT(capture_spec_struct, 236);
LAYOUT(data_info_struct, 240);
LAYOUT(scalar_data_struct, 96);
LAYOUT(array_data_struct, 564);
LAYOUT(note_struct, 296);
LAYOUT(audio_note_struct, 56);
LAYOUT(audio_sample_struct, 16052);
LAYOUT(spectral_mask_struct, 68);
LAYOUT(stations_struct, 102);
LAYOUT(ttypes_struct, 102);
LAYOUT(manufact_struct, 102);
LAYOUT(planes_struct, 108);
LAYOUT(bear_man_struct, 104);
LAYOUT(beartype_struct, 104);
LAYOUT(bear_ser_struct, 104);
LAYOUT(bearings_struct, 126);
LAYOUT(user_struct, 126);
#undef LAYOUT

using AllLayouts = ::testing::Types<
    Sized<date_struct>, Sized<datetime_struct>, Sized<header_struct>, Sized<data_capture_parameters_struct>,
    Sized<point_position_struct>, Sized<global_settings_struct>, Sized<user_settings_struct>,
    Sized<capture_spec_template_struct>, Sized<sensor_struct>, Sized<unit_struct>, Sized<balancing_struct>,
    Sized<diagram_struct>, Sized<route_struct>, Sized<point_struct>, Sized<field_struct>,
    Sized<spec_route_link_struct>, Sized<capture_spec_struct>, Sized<data_info_struct>, Sized<scalar_data_struct>,
    Sized<array_data_struct>, Sized<note_struct>, Sized<audio_note_struct>, Sized<audio_sample_struct>,
    Sized<spectral_mask_struct>, Sized<stations_struct>, Sized<ttypes_struct>, Sized<manufact_struct>,
    Sized<planes_struct>, Sized<bear_man_struct>, Sized<beartype_struct>, Sized<bear_ser_struct>,
    Sized<bearings_struct>, Sized<user_struct>>;

// Fills every field with values from a running counter, each of a form the field reads back
// as it was written.
class Filler {
public:
    // The value is cut to the width of T. next() gives at most 24 bits, so a 32-bit field keeps a
    // zero top byte and is never negative.
    template <class T>
    void operator()(T& v, const layout::Int<T>&)
    {
        v = T(next());
    }
    // Values of next() lie below 2^24 and are exact as floats; the quarters and the shift by 1000
    // allow fractions and negative numbers. The result is always finite, as a NaN would not equal
    // itself after the round trip.
    void operator()(float& v, const layout::F32&) { v = float(next()) / 4.0f - 1000.0f; }
    void operator()(bool& v, const layout::Bool&) { v = next() % 2 == 1; }
    template <class E, std::size_t N>
    void operator()(E& v, const layout::Enum<E, N>&)
    {
        v = E(next() % 256);
    }
    // One value in five is null; the others have n % 11 letters, cut to N. Null and empty must
    // stay apart: n = 10 gives null, n = 11 an empty text. n = 6 gives up to six letters from
    // index 6 on, so the text begins with a space and trimming would show.
    template <std::size_t N>
    void operator()(std::optional<QString>& v, const layout::Text<N>&)
    {
        const unsigned n = next();
        if (n % 5 == 0) {
            v.reset();
            return;
        }
        static const QString letters = QStringLiteral("AZaz09 .-Яяё№«»Ж");
        QString text;
        for (std::size_t i = 0; i < std::min<std::size_t>(N, n % 11); ++i)
            text += letters[qsizetype((n + i) % std::size_t(letters.size()))];
        v = text;
    }
    template <std::size_t N>
    void operator()(QByteArray& v, const layout::Bytes<N>&)
    {
        v.resize(N);
        for (char& b : v)
            b = char(next());
    }
    void operator()(Picture& v, const layout::PictureField&)
    {
        // A pixel is stored in 16 bits: five, six and five for its three values. The masks clear
        // the low bits that do not fit, 0xFC for the middle value and 0xF8 for the others, so that
        // what is written can be read back unchanged.
        v.assign(picture_values, 0);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint8_t(next()) & (i % 3 == 1 ? 0xFC : 0xF8);
    }
    template <class Elem, std::size_t N>
    void operator()(std::array<typename Elem::value_type, N>& v, const layout::Array<Elem, N>& type)
    {
        for (auto& x : v)
            (*this)(x, type.elem);
    }
    template <class R>
    void operator()(R& v, const layout::Sub<R>&)
    {
        // The same Filler goes on into the nested record, so the counter does not start again and
        // repeat the outer values.
        fill(v);
    }
    // n % 3 picks one of three states: nothing, a time without a date, or both. n = 25 gives
    // 01:25:03 without a date. The hour has the same remainder by 3 as n, so a bare time never
    // falls on 00:00:00.
    void operator()(std::optional<DateTime>& v, const layout::Adapted<datetime_struct, DateTimeAdapter>&)
    {
        const unsigned n = next();
        const QTime time(int(n % 24), int(n % 60), int((n / 7) % 60));
        if (n % 3 == 0)
            v.reset();
        else if (n % 3 == 1)
            v = DateTime::time_of_day(time);
        else
            v = DateTime{QDate(2001 + int(n % 254), 1 + int(n % 12), 1 + int(n % 28)), time};
    }
    void operator()(std::optional<QDate>& v, const layout::Adapted<date_struct, Date>&)
    {
        // Days stop at 28, which every month has, and the year less 2000 runs from 1 to 254, so it
        // fits its single byte and stays clear of 0x00 and 0xFF. n = 27 gives 28 April 2028.
        const unsigned n = next();
        if (n % 2 == 0)
            v.reset();
        else
            v = QDate(2001 + int(n % 254), 1 + int(n % 12), 1 + int(n % 28));
    }

    // The types of the member and of its layout together choose the overload above. A field whose
    // layout none of them accepts does not compile.
    template <class R>
    void fill(R& record)
    {
        for_each_field(record, [this](std::string_view, auto& member, const auto& type) { (*this)(member, type); });
    }

private:
    // A linear congruential step, where unsigned overflow simply wraps. The low bits of such a
    // generator repeat after short periods, which the remainders taken above would show, so eight
    // are dropped. From state 1 the first result is 1103527590 >> 8 = 4310654.
    unsigned next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return m_state >> 8;
    }
    unsigned m_state = 1;
};

template <class L>
class EveryLayout : public ::testing::Test {};

struct LayoutName {
    template <class L>
    static std::string GetName(int)
    {
        return L::name;
    }
};
TYPED_TEST_SUITE(EveryLayout, AllLayouts, LayoutName);

TYPED_TEST(EveryLayout, HasItsSize)
{
    using R = typename TypeParam::record;
    EXPECT_EQ(record_size<R>(), TypeParam::expected) << TypeParam::name;
}

TYPED_TEST(EveryLayout, BuildsWhatItParses)
{
    using R = typename TypeParam::record;
    R record{};
    Filler().fill(record);
    const QByteArray bytes = build(record);
    ASSERT_EQ(std::size_t(bytes.size()), TypeParam::expected);
    const R back = parse<R>(bytes);
    EXPECT_TRUE(same_record(back, record)) << TypeParam::name;
    // Comparing the bytes as well means the check does not rest on same_record alone. The map
    // check after it is a separate path that does not go through the bytes.
    EXPECT_EQ(build(back), bytes) << TypeParam::name;
    EXPECT_TRUE(same_record(from_map<R>(to_map(record)), record)) << TypeParam::name;
}

// Such bytes need not form valid values: a date of 0xFF bytes is no date. Parsing must still
// return a record, and only the size of the rebuilt bytes is compared, not their content.
TYPED_TEST(EveryLayout, ReadsAnyBytesOfOnesOrZeros)
{
    using R = typename TypeParam::record;
    for (const char byte : {'\0', '\xff'}) {
        const QByteArray bytes(qsizetype(TypeParam::expected), byte);
        const R record = parse<R>(bytes);
        EXPECT_EQ(std::size_t(build(record).size()), TypeParam::expected) << TypeParam::name;
    }
}

// Builds a record from bytes 0xFF with one field set by name.
template <class R>
QByteArray built_with(std::string_view path, const Value& value)
{
    // The 0xFF background shows which bytes the field leaves alone: "5affffff" for key at offset
    // 36 means one byte written and three untouched.
    R record = parse<R>(QByteArray(qsizetype(record_size<R>()), '\xff'));
    set_field(record, path, value);
    return build(record);
}

// The index must be below n. The other entries stay default values, so only one entry carries the
// text looked for.
Value texts(std::size_t n, std::size_t at, const QString& text)
{
    Value::List list(n);
    list[at] = Value(text);
    return Value(std::move(list));
}

// n must be at least 1, as back() needs an element. Marking the last entry tests the element width
// as well as the start: 256 two-byte entries from offset 52 put the last at 52 + 255 * 2 = 562.
Value numbers(std::size_t n, const Value& last)
{
    Value::List list(n, Value(0));
    list.back() = last;
    return Value(std::move(list));
}

// Sets the first value of the first pixel and the last value of the last one. The first fills the
// low five bits, 0x001F, stored as 1f00; the last fills the high five, 0xF800, stored as 00f8.
// Together they fix the order of the values and both ends of the picture.
Value pixel_picture()
{
    Picture p(picture_values, 0);
    p[0] = 255;
    p[picture_values - 1] = 255;
    return Value(std::move(p));
}

// Sizes and round trips would still pass if two fields of equal width changed places; fixed
// offsets catch that.
TEST(Layouts, FieldsLieAtTheirOffsets)
{
    const DateTime stamp{QDate(2023, 5, 17), QTime(10, 20, 30)};
    // Day, month, year less 2000 and an unused byte, then hour, minute, second and another: 17 is
    // 0x11, 2023 gives 0x17, and 10:20:30 is 0a141e.
    const char* stamp_bytes = "110517ff0a141eff";
    const struct {
        const char* layout;
        QByteArray (*build)(std::string_view, const Value&);
        const char* path;
        Value value;
        // Counted from the start of the record, and it may lie before the field: the route row
        // begins at 104 with two untouched bytes, and its timestamp follows at 106.
        qsizetype offset;
        // Hex digits in stored order, lowest byte first: 0xbeef is efbe, and 1.5, the float
        // 0x3FC00000, is 0000c03f.
        const char* bytes;
    } cases[] = {
        {"date", &built_with<date_struct>, "year", Value(0x17), 2, "1700"},
        {"datetime", &built_with<datetime_struct>, "second", Value(0x1e), 6, "1eff"},
        {"header", &built_with<header_struct>, "nocm", Value(0xbeef), 50, "efbe"},
        {"header", &built_with<header_struct>, "timestamp", Value(stamp), 40, stamp_bytes},
        {"header", &built_with<header_struct>, "parentid", numbers(5, Value(0x1234)), 32, "3412ffff"},
        {"capture parameters", &built_with<data_capture_parameters_struct>, "key", Value(0x5a), 36, "5affffff"},
        {"capture parameters", &built_with<data_capture_parameters_struct>, "par1", Value(1.5), 24, "0000c03f"},
        {"point position", &built_with<point_position_struct>, "yfocus", Value(0xbeef), 6, "efbe"},
        {"global settings", &built_with<global_settings_struct>, "device", Value(7), 81, "07ffff"},
        {"global settings", &built_with<global_settings_struct>, "vdate", Value(stamp), 72, stamp_bytes},
        {"user settings", &built_with<user_settings_struct>, "val", Value(false), 178, "00ffffffffff"},
        {"user settings", &built_with<user_settings_struct>, "inrange", numbers(2, Value(1.5)), 184, "000000000000c03f"},
        {"user settings", &built_with<user_settings_struct>, "units0db", numbers(7, Value(1.5)), 236, "0000c03f"},
        {"user settings", &built_with<user_settings_struct>, "timerangeend", Value(stamp), 268, stamp_bytes},
        {"user settings", &built_with<user_settings_struct>, "bident", Value("Zq"), 296, "5a7100"},
        {"user settings", &built_with<user_settings_struct>, "alevel", Value(0x5a), 351, "5a"},
        {"template", &built_with<capture_spec_template_struct>, "capt.key", Value(0x5a), 156, "5affffff"},
        {"template", &built_with<capture_spec_template_struct>, "trdelay", Value(0x01020304), 176, "04030201"},
        {"sensor", &built_with<sensor_struct>, "sensetivity", Value(1.5), 104, "0000c03f"},
        {"sensor", &built_with<sensor_struct>, "checked", Value(QDate(2023, 5, 17)), 108, "11051700"},
        {"unit", &built_with<unit_struct>, "keydescr", texts(3, 1, QStringLiteral("Zq")), 216, "5a7100"},
        {"unit", &built_with<unit_struct>, "nodad", Value(0xbeef), 302, "efbe"},
        {"unit", &built_with<unit_struct>, "keytstamp", Value(Value::List{Value(), Value(), Value(stamp)}), 332,
         stamp_bytes},
        {"unit", &built_with<unit_struct>, "units", texts(12, 11, QStringLiteral("Zq")), 1764, "5a7100"},
        {"unit", &built_with<unit_struct>, "prnom", numbers(12, Value(1.5)), 1924, "0000c03f"},
        {"unit", &built_with<unit_struct>, "prnotes", texts(12, 11, QStringLiteral("Zq")), 4627, "5a7100"},
        {"balancing", &built_with<balancing_struct>, "new", Value(0x5a), 112, "5a"},
        {"balancing", &built_with<balancing_struct>, "pldescript", texts(4, 3, QStringLiteral("Zq")), 455, "5a7100"},
        {"balancing", &built_with<balancing_struct>, "inst", numbers(8, Value(1.5)), 1880, "0000c03f"},
        {"diagram", &built_with<diagram_struct>, "description", Value("Zq"), 63, "5a7100"},
        {"diagram", &built_with<diagram_struct>, "array", pixel_picture(), 104, "1f00"},
        {"diagram", &built_with<diagram_struct>, "array", pixel_picture(), 374086, "00f8"},
        {"route", &built_with<route_struct>, "date", Value(stamp), 104, "ffff110517ff0a141effffff"},
        {"point", &built_with<point_struct>, "syncpointid", Value(0xbeef), 114, "efbe"},
        {"field", &built_with<field_struct>, "field.yfocus", Value(0xbeef), 58, "efbe"},
        {"route link", &built_with<spec_route_link_struct>, "measureid", Value(Value::List{3, 7, 2}), 60,
         "030007000200ffff"},
        {"capture spec", &built_with<capture_spec_struct>, "capt.par1", Value(1.5), 144, "0000c03f"},
        {"capture spec", &built_with<capture_spec_struct>, "altype", Value(0x5a), 188, "5affffff"},
        {"capture spec", &built_with<capture_spec_struct>, "prevts", Value(stamp), 216, stamp_bytes},
        {"capture spec", &built_with<capture_spec_struct>, "nomb", Value(0xbeef), 234, "efbe"},
        {"data info", &built_with<data_info_struct>, "capt.key", Value(0x5a), 156, "5affffff"},
        {"data info", &built_with<data_info_struct>, "inrange", numbers(2, Value(1.5)), 236, "0000c03f"},
        {"scalar data", &built_with<scalar_data_struct>, "fact", numbers(2, Value(1.5)), 92, "0000c03f"},
        {"array data", &built_with<array_data_struct>, "data", numbers(256, Value(-32768)), 562, "0080"},
        {"note", &built_with<note_struct>, "notes", Value("Zq"), 52, "5a7100"},
        {"audio note", &built_with<audio_note_struct>, "no_fr", Value(0xbeef), 52, "efbeffff"},
        {"audio sample", &built_with<audio_sample_struct>, "audiotag", Value(QByteArray(16000, '\x5a')), 16051, "5a"},
        {"spectral mask", &built_with<spectral_mask_struct>, "alarm", Value(1.5), 64, "0000c03f"},
        {"stations", &built_with<stations_struct>, "description", Value("Zq"), 61, "5a7100"},
        {"ttypes", &built_with<ttypes_struct>, "description", Value("Zq"), 61, "5a7100"},
        {"manufact", &built_with<manufact_struct>, "description", Value("Zq"), 61, "5a7100"},
        {"planes", &built_with<planes_struct>, "offset", Value(1.5), 104, "0000c03f"},
        {"bear_man", &built_with<bear_man_struct>, "description", Value("Zq"), 63, "5a7100"},
        {"beartype", &built_with<beartype_struct>, "description", Value("Zq"), 63, "5a7100"},
        {"bear_ser", &built_with<bear_ser_struct>, "description", Value("Zq"), 63, "5a7100"},
        {"bearings", &built_with<bearings_struct>, "z", Value(9), 110, "00001041"},
        {"bearings", &built_with<bearings_struct>, "k2", Value(1.5), 122, "0000c03f"},
        {"user", &built_with<user_struct>, "k2", Value(1.5), 122, "0000c03f"},
    };
    for (const auto& c : cases) {
        const QByteArray expected = QByteArray::fromHex(c.bytes);
        const QByteArray bytes = c.build(c.path, c.value);
        // The expected bytes set how much is compared. mid() returns fewer bytes when the range
        // runs past the record's end, which then counts as a mismatch.
        EXPECT_EQ(bytes.mid(c.offset, expected.size()), expected) << c.layout << " " << c.path;
    }
}

}  // namespace
}  // namespace tervalis::pellix
