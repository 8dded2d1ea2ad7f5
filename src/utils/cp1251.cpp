#include "utils/cp1251.h"

#include <array>

namespace tervalis::cp1251 {
namespace {

constexpr char16_t undefined = 0xFFFF;

// Characters of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> upper_half = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    undefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// The code unit of a byte; `undefined` when the byte has no character.
inline char16_t table_char(std::uint8_t byte)
{
    return byte < 0x80 ? char16_t(byte) : upper_half[byte - 0x80];
}

}  // namespace

std::optional<QChar> decode_byte(std::uint8_t byte)
{
    const char16_t c = table_char(byte);
    if (c == undefined)
        return std::nullopt;
    return QChar(c);
}

std::optional<std::uint8_t> encode_char(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return static_cast<std::uint8_t>(u);
    // The Cyrillic alphabet lies in one run; everything else is looked up.
    if (u >= 0x0410 && u <= 0x044F)
        return static_cast<std::uint8_t>(0xC0 + (u - 0x0410));
    // The table marks its empty place with a code unit that is itself no character of it.
    if (u == undefined)
        return std::nullopt;
    for (std::size_t i = 0; i < 0x40; ++i) {
        if (upper_half[i] == u)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        const char16_t c = table_char(byte);
        if (c == undefined)
            throw Cp1251Error(QStringLiteral("byte 0x%1 at position %2 has no character in cp1251")
                                  .arg(byte, 2, 16, QLatin1Char('0'))
                                  .arg(i));
        out[i] = c;
    }
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<std::uint8_t> byte = encode_char(text[i]);
        if (!byte)
            throw Cp1251Error(QStringLiteral("character U+%1 at position %2 has no byte in cp1251")
                                  .arg(text[i].unicode(), 4, 16, QLatin1Char('0'))
                                  .arg(i));
        bytes[i] = static_cast<char>(*byte);
    }
    return bytes;
}

}  // namespace tervalis::cp1251
