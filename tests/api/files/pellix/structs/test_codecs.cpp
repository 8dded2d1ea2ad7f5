/*
 * Checks how texts, dates, date-times and pictures turn into fixed-width record bytes and back.
 * Tables pair values with hex strings, and small helpers run a codec in one direction so that both
 * can be compared. Where a value does not survive the trip, the table has a separate read-back
 * value. Bytes with no valid meaning must raise DecodeError, and values with no stored form must
 * raise EncodeError.
 */
#include "api/files/pellix/structs/structs.h"

#include <gtest/gtest.h>

#include "support/testing.h"

namespace tervalis::pellix {
namespace {

const auto* bytes_of(const QByteArray& b)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

QByteArray encoded_text(const std::optional<QString>& text, std::size_t size)
{
    // The 0x55 fill is neither the zero padding of a text nor the 0xff of a missing one, so a byte
    // that encode leaves unwritten shows up in the comparison.
    QByteArray out(qsizetype(size), '\x55');
    CP1251::encode(text, reinterpret_cast<std::uint8_t*>(out.data()), size);
    return out;
}

TEST(TextCodec, EncodesAndReadsBack)
{
    const struct {
        std::size_t size;
        std::optional<QString> text;
        const char* hex;
    } cases[] = {
        {9, QStringLiteral("НЕОПРЕД."), "cdc5cecfd0c5c42e00"},
        {9, QStringLiteral("ABCDEFGHI"), "414243444546474849"},  // exactly the width: no zero byte
        {7, QStringLiteral("ABC"), "41424300000000"},
        {5, QString(), "0000000000"},  // the empty text is a text, not no value
        {7, std::nullopt, "ffffffffffffff"},
        {5, QStringLiteral("№«»"), "b9abbb0000"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        EXPECT_EQ(encoded_text(c.text, c.size), bytes) << c.hex;
        EXPECT_EQ(CP1251::decode(bytes_of(bytes), c.size), c.text) << c.hex;
    }
}

// 0xff is the letter я in this code page and also the fill of a missing text. A field is missing
// only when its whole width is 0xff: ffff00ffff ends at the zero byte and gives "яя", and
// ffffffff41 is four я and an A.
TEST(TextCodec, ReadsUpToTheFirstZeroByte)
{
    const struct {
        const char* hex;
        QString text;
    } cases[] = {
        {"ffff00ffff", QStringLiteral("яя")},
        {"0041424344", QString()},
        {"4100984142", QStringLiteral("A")},  // an undefined byte after the end is not read
        {"ffffffff41", QStringLiteral("яяяяA")},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        EXPECT_EQ(CP1251::decode(bytes_of(bytes), 5), std::optional<QString>(c.text)) << c.hex;
    }
}

// Texts are read again and again, more of them than are kept, alternating with texts of
// which they are the start; a text changed after reading leaves the next read alone.
TEST(TextCodec, ReadsTheSameTextsAgain)
{
    QStringList texts{QStringLiteral("З"), QStringLiteral("ЗАМ-")};
    for (int i = 0; i < 20; ++i)
        texts << QStringLiteral("ЗАМ-%1").arg(i);  // "ЗАМ-1" starts "ЗАМ-10" to "ЗАМ-19"
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : texts) {
            const QByteArray bytes = encoded_text(text, 9);
            std::optional<QString> read = CP1251::decode(bytes_of(bytes), 9);
            ASSERT_EQ(read, std::optional<QString>(text)) << round;
            read->append(QLatin1Char('!'));
            EXPECT_EQ(CP1251::decode(bytes_of(bytes), 9), std::optional<QString>(text)) << round;
        }
    }
    // Byte 0x98 has no character in this code page and stands before the zero byte, so it is read.
    // The second round shows that a refused text is refused again.
    const QByteArray undefined = QByteArray::fromHex("4198000000");
    for (int round = 0; round < 2; ++round)
        EXPECT_THROW(CP1251::decode(bytes_of(undefined), 5), DecodeError);
}

TEST(TextCodec, RefusesWhatDoesNotFit)
{
    const QByteArray undefined = QByteArray::fromHex("4198000000");
    EXPECT_THROW(CP1251::decode(bytes_of(undefined), 5), DecodeError);
    EXPECT_THROW(encoded_text(QStringLiteral("ABCDEFGHIJ"), 9), EncodeError);
    EXPECT_THROW(encoded_text(QStringLiteral("Ωmega"), 9), EncodeError);
}

QByteArray raw_datetime(const std::optional<DateTime>& value)
{
    return build(DateTimeAdapter::encode(value));
}

std::optional<DateTime> read_datetime(const char* hex)
{
    return DateTimeAdapter::decode(parse<datetime_struct>(QByteArray::fromHex(hex)));
}

// Nothing is checked here, so a test can hand years such as 1999 and 2256 on to the encoder.
DateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return DateTime{QDate(y, mo, d), QTime(h, mi, s)};
}

DateTime time_only(int h, int mi, int s)
{
    return DateTime::time_of_day(QTime(h, mi, s));
}

// The bytes are day, month, year less 2000, 0xff, hour, minute, second, 0xff. In 0f0315ff081e05ff
// the 0x15 is 21, hence 2021, and 0x1e is minute 30.
TEST(DateTimeCodec, EncodesAndReadsBack)
{
    const struct {
        std::optional<DateTime> value;
        const char* hex;
        std::optional<DateTime> read_back;
    } cases[] = {
        {at(2021, 3, 15, 8, 30, 5), "0f0315ff081e05ff", at(2021, 3, 15, 8, 30, 5)},
        {at(2001, 1, 1, 0, 0, 0), "010101ff000000ff", at(2001, 1, 1, 0, 0, 0)},
        {at(2254, 12, 31, 23, 59, 59), "1f0cfeff173b3bff", at(2254, 12, 31, 23, 59, 59)},
        // The years 2000 and 2255 are stored as 0 and 255, which mark the date unset.
        {at(2000, 1, 1, 0, 0, 0), "010100ff000000ff", time_only(0, 0, 0)},
        {at(2255, 6, 1, 12, 0, 0), "0106ffff0c0000ff", time_only(12, 0, 0)},
        {time_only(13, 14, 15), "ffffffff0d0e0fff", time_only(13, 14, 15)},
        {std::nullopt, "ffffffffffffffff", std::nullopt},
        {DateTime{QDate(2022, 2, 2), QTime(10, 0, 0, 750)}, "020216ff0a0000ff", at(2022, 2, 2, 10, 0, 0)},
    };
    // One hex string serves both directions, but the value read may differ from the one written:
    // the 750 milliseconds have no byte and are lost, and a date in 2000 comes back as a time
    // alone.
    for (const auto& c : cases) {
        EXPECT_EQ(raw_datetime(c.value), QByteArray::fromHex(c.hex)) << c.hex;
        EXPECT_EQ(read_datetime(c.hex), c.read_back) << c.hex;
    }
}

// In the date part 0 and 255 both mark it unset, and one such byte is enough: 0f0300 has a day and
// a month but year 0. In the time part 255 does so, while 0 is a valid hour, minute or second.
// With both parts unset there is no value.
TEST(DateTimeCodec, ReadsUnsetPartsAsTheyMark)
{
    const struct {
        const char* hex;
        std::optional<DateTime> value;
    } cases[] = {
        {"000000ff0a0b0cff", time_only(10, 11, 12)},  // zeros in the date part
        {"0f0300ff0a0b0cff", time_only(10, 11, 12)},
        {"ff0315ffff0000ff", std::nullopt},  // unset date, time part with 255
        {"000000ff00ff00ff", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_datetime(c.hex), c.value) << c.hex;
}

// The loops run past the calendar, to month 14 and day 32, so refusals are checked beside valid
// dates. QDate decides which is which: year byte 100 is 2100, not a leap year, so 29 February must
// throw there.
TEST(DateTimeCodec, EveryStoredDateReadsAsTheCalendarHasIt)
{
    for (int year = 1; year < 255; ++year) {
        for (int month = 0; month < 15; ++month) {
            for (int day = 0; day < 33; ++day) {
                const datetime_struct raw{std::uint8_t(day), std::uint8_t(month), std::uint8_t(year), 23, 59, 59};
                if (day == 0 || month == 0)
                    continue;  // an unset date part
                const QDate calendar(2000 + year, month, day);
                if (!calendar.isValid()) {
                    EXPECT_THROW(DateTimeAdapter::decode(raw), DecodeError) << year << "-" << month << "-" << day;
                    continue;
                }
                const std::optional<DateTime> read = DateTimeAdapter::decode(raw);
                // Fatal on failure, because the next checks dereference the result.
                ASSERT_TRUE(read);
                ASSERT_EQ(read->date, calendar) << year << "-" << month << "-" << day;
                ASSERT_EQ(read->time, QTime(23, 59, 59));
            }
        }
    }
}

// A set date needs a real time: hour 255 beside an unset date means no value, but beside 15 March
// 2021 it is an error. Without a date the time is still checked, so hour 24 is refused.
TEST(DateTimeCodec, RefusesDatesAndTimesThatDoNotExist)
{
    for (const char* hex : {
             "0f0315ffff0000ff",  // a set date with hour 255
             "0f0315ff0aff00ff",  // a set date with minute 255
             "010d15ff000000ff",  // month 13
             "1e0215ff000000ff",  // 30 February
             "ffffffff180000ff",  // hour 24 without a date
             "ffffffff003c00ff",  // minute 60 without a date
         })
        EXPECT_THROW(read_datetime(hex), DecodeError) << hex;
    // Less 2000, the year 1999 would be -1 and 2256 would be 256, and neither fits the byte. The
    // last value has a valid date but an invalid QTime.
    for (const auto& value : {at(1999, 12, 31, 0, 0, 0), at(2256, 1, 1, 0, 0, 0), DateTime{QDate(2020, 1, 1), QTime()}})
        EXPECT_THROW(raw_datetime(value), EncodeError);
}

// Records read one after another, as a file's are: each time stamp reads as its own bytes say,
// whatever the records before it held.
TEST(DateTimeCodec, RecordsInARowReadTheirOwnTimeStamps)
{
    constexpr qsizetype timestamp_at = 40;
    // The order of the rows matters. A good and a refused stamp each come twice, then one differs
    // only in padding, one only in the second, and the last has an earlier row's time without its
    // date. Reusing a previous result after comparing too few bytes would fail here.
    const struct {
        const char* hex;
        std::optional<DateTime> read;
        bool refused;
    } records[] = {
        {"050318ff0e0709ff", at(2024, 3, 5, 14, 7, 9), false},
        {"050318ff0e0709ff", at(2024, 3, 5, 14, 7, 9), false},
        {"1e0218ff0e0709ff", std::nullopt, true},
        {"1e0218ff0e0709ff", std::nullopt, true},
        {"050318000e070900", at(2024, 3, 5, 14, 7, 9), false},
        {"050318ff0e070aff", at(2024, 3, 5, 14, 7, 10), false},
        {"ffffffffffffffff", std::nullopt, false},
        {"ffffffff0e0709ff", time_only(14, 7, 9), false},
    };
    for (const auto& record : records) {
        QByteArray bytes = build(header_struct{});
        bytes.replace(timestamp_at, 8, QByteArray::fromHex(record.hex));
        if (record.refused) {
            try {
                parse<header_struct>(bytes);
                ADD_FAILURE() << record.hex << " was read";
            } catch (const DecodeError& e) {
                EXPECT_EQ(e.path(), "timestamp") << record.hex;
            }
        } else {
            EXPECT_EQ(parse<header_struct>(bytes).timestamp, record.read) << record.hex;
        }
    }
}

// The day, month and year bytes are as in a date-time, but the padding is 0x00: in 11051700 the
// 0x11 is day 17 and 0x17 is year 23.
TEST(DateCodec, EncodesAndReadsBack)
{
    const struct {
        std::optional<QDate> value;
        const char* hex;
        std::optional<QDate> read_back;
    } cases[] = {
        {QDate(2023, 5, 17), "11051700", QDate(2023, 5, 17)},
        {QDate(2000, 7, 1), "01070000", std::nullopt},
        {QDate(2255, 7, 1), "0107ff00", std::nullopt},
        {std::nullopt, "ffffff00", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(Date::encode(c.value)), QByteArray::fromHex(c.hex)) << c.hex;
        EXPECT_EQ(Date::decode(parse<date_struct>(QByteArray::fromHex(c.hex))), c.read_back) << c.hex;
    }
    EXPECT_THROW(Date::decode(parse<date_struct>(QByteArray::fromHex("1f021700"))), DecodeError);
    EXPECT_THROW(Date::encode(QDate(1999, 1, 1)), EncodeError);

    sensor_struct sensor;
    // A date field takes a date-time and drops its time; a time alone has no date to store and is
    // refused.
    set_field(sensor, "checked", Value(at(2023, 5, 17, 10, 20, 30)));
    EXPECT_EQ(sensor.checked, QDate(2023, 5, 17));
    EXPECT_THROW(set_field(sensor, "checked", Value(time_only(10, 20, 30))), EncodeError);
}

Picture single_pixel_picture(std::size_t pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Picture picture(picture_values, 0);
    picture[3 * pixel] = r;
    picture[3 * pixel + 1] = g;
    picture[3 * pixel + 2] = b;
    return picture;
}

QByteArray encoded_picture(const Picture& picture)
{
    QByteArray out(qsizetype(PellixImage::size), '\0');
    PellixImage::encode(picture, reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

// A pixel is a 16-bit word, low byte first, with five bits of red at the bottom, then six of green
// and five of blue. Bytes 21 08 are 0x0821, so each colour is 1 and reads as 8, 4 and 8. Full red
// is 31 * 8 = 248, since the low bits stay zero.
TEST(PictureCodec, ReadsWordsWithRedInTheLowBits)
{
    const struct {
        const char* word;
        std::uint8_t r, g, b;
    } cases[] = {
        {"ffff", 248, 252, 248}, {"1f00", 248, 0, 0}, {"e007", 0, 252, 0},
        {"00f8", 0, 0, 248},     {"2108", 8, 4, 8},   {"0000", 0, 0, 0},
    };
    for (const auto& c : cases) {
        QByteArray raw(qsizetype(PellixImage::size), '\0');
        raw.replace(992, 2, QByteArray::fromHex(c.word));  // row 1, column 0
        const Picture picture = PellixImage::decode(bytes_of(raw));
        const std::size_t at = 3 * picture_width;
        EXPECT_EQ(picture[at], c.r) << c.word;
        EXPECT_EQ(picture[at + 1], c.g) << c.word;
        EXPECT_EQ(picture[at + 2], c.b) << c.word;
        EXPECT_EQ(encoded_picture(picture), raw) << c.word;
    }
}

// Encoding cuts the low three bits of red and blue and the low two of green without rounding, so
// 7, 3, 7 becomes 0 and 8, 4, 8 is the first step stored.
TEST(PictureCodec, KeepsTheTopBitsOfEachValue)
{
    const struct {
        std::uint8_t r, g, b;
        const char* word;
    } cases[] = {
        {255, 255, 255, "ffff"}, {255, 0, 0, "1f00"}, {0, 255, 0, "e007"},
        {0, 0, 255, "00f8"},     {7, 3, 7, "0000"},   {8, 4, 8, "2108"},
    };
    const std::size_t last = picture_values / 3 - 1;  // row 376, column 495
    for (const auto& c : cases) {
        const QByteArray raw = encoded_picture(single_pixel_picture(last, c.r, c.g, c.b));
        EXPECT_EQ(raw.right(2), QByteArray::fromHex(c.word)) << c.word;
        EXPECT_EQ(raw.left(raw.size() - 2).count('\0'), raw.size() - 2) << c.word;
    }
}

TEST(PictureCodec, WritesBackTheBytesItRead)
{
    QByteArray raw(qsizetype(PellixImage::size), Qt::Uninitialized);
    // The fixed start value gives the same bytes in each run. The product wraps at 32 bits, which
    // is defined for unsigned numbers, and the top byte is used because the low bits of such a
    // generator repeat quickly.
    std::uint32_t x = 12345;
    for (char& byte : raw) {
        x = x * 1103515245u + 12345u;
        byte = char(x >> 24);
    }
    // The three colours use all 16 bits of a word, so this direction loses nothing, unlike going
    // from a picture to bytes and back.
    EXPECT_EQ(encoded_picture(PellixImage::decode(bytes_of(raw))), raw);
}

TEST(PictureCodec, RefusesAPictureOfAnotherSize)
{
    EXPECT_THROW(encoded_picture(Picture(picture_values - 3, 0)), EncodeError);
    EXPECT_THROW(encoded_picture(Picture()), EncodeError);
}

}  // namespace
}  // namespace tervalis::pellix
