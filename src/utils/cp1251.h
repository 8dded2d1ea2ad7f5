#pragma once

#include "utils/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tervalis {

// A byte without a character, or a character without a byte, in the cp1251 code page.
class Cp1251Error : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("Cp1251Error"); }
};

// The Windows Cyrillic code page: bytes below 0x80 are ASCII, the upper half comes from
// our own table. 0x98 is the one byte without a character.
namespace cp1251 {

// The character of a byte; nullopt for 0x98.
std::optional<QChar> decode_byte(std::uint8_t byte);

// The byte of a character; nullopt when the code page lacks it.
std::optional<std::uint8_t> encode_char(QChar c);

inline bool can_encode(QChar c)
{
    return encode_char(c).has_value();
}

// Every byte as its character; throws Cp1251Error at a byte 0x98.
QString decode(QByteArrayView bytes);

// Every character as its byte; throws Cp1251Error at a character the code page lacks.
QByteArray encode(QStringView text);

}  // namespace cp1251
}  // namespace tervalis
