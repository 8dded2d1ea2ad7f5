/*
 * Checks the cp1251 functions in both directions, from bytes to text and back, over all 256 bytes
 * and all 65,536 UTF-16 code units. Byte 0x98 is the one without a character. Input that has no
 * counterpart must raise Cp1251Error and is not replaced.
 */
#include "utils/cp1251.h"

#include <gtest/gtest.h>

#include "support/testing.h"

namespace tervalis {
namespace {

TEST(Cp1251, EveryDefinedByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;
        const QByteArray byte(1, char(b));
        const QString text = cp1251::decode(byte);
        // Must stop the test here, as text[0] is read next.
        ASSERT_EQ(text.size(), 1) << "byte " << b;
        EXPECT_TRUE(cp1251::can_encode(text[0])) << "byte " << b;
        EXPECT_EQ(cp1251::encode(text), byte) << "byte " << b;
    }
}

TEST(Cp1251, UpperHalfCharacters)
{
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x80, u'Ђ'}, {0x88, u'€'}, {0x96, u'–'}, {0x99, u'™'}, {0xA0, 0x00A0}, {0xA8, u'Ё'},
        {0xAB, u'«'}, {0xB9, u'№'}, {0xBB, u'»'}, {0xC0, u'А'}, {0xDF, u'Я'}, {0xE0, u'а'},
        {0xFF, u'я'}, {0xB8, u'ё'}, {0xA5, u'Ґ'}, {0x9F, u'џ'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1251::decode(QByteArray(1, char(c.byte))), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(cp1251::encode(QString(QChar(c.character))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    EXPECT_EQ(cp1251::encode(QStringLiteral("НЕОПРЕД.")), QByteArray::fromHex("cdc5cecfd0c5c42e"));
}

TEST(Cp1251, ByteWithoutCharacterIsRefused)
{
    // Valid bytes surround 0x98, so one bad byte refuses the whole text.
    EXPECT_THROW(cp1251::decode(QByteArray::fromHex("41984142")), Cp1251Error);
}

TEST(Cp1251, EveryCodeUnitHasAByteExactlyWhenThatByteDecodesToIt)
{
    // An int counter, because a char16_t would wrap from 0xFFFF to 0 and never end the loop.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        const std::optional<std::uint8_t> byte = cp1251::encode_char(c);
        if (byte)
            ASSERT_EQ(cp1251::decode_byte(*byte), c) << "U+" << std::hex << u;
        else
            ASSERT_FALSE(u < 0x80) << "U+" << std::hex << u;
    }
    int encodable = 0;
    for (int u = 0; u <= 0xFFFF; ++u)
        encodable += cp1251::can_encode(QChar(char16_t(u))) ? 1 : 0;
    // 256 bytes less 0x98. As the loop above found that each encoded unit decodes back to itself,
    // no two units share a byte.
    EXPECT_EQ(encodable, 255);
}

TEST(Cp1251, CharacterWithoutByteIsRefused)
{
    // U+2212 resembles the en dash, which has byte 0x96, yet gets no substitute.
    for (const char16_t c : {u'Ω', u'À', u'ä', u'\u2212', u'\uFFFD', u'\uFFFF', u'\u0098'}) {
        EXPECT_FALSE(cp1251::can_encode(QChar(c))) << int(c);
        EXPECT_THROW(cp1251::encode(QStringLiteral("a") + QChar(c)), Cp1251Error) << int(c);
    }
}

}  // namespace
}  // namespace tervalis
