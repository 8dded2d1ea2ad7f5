/*
 * Converts text and picture fields between their bytes in a record and the values the program
 * works with. Decoding a text finds its end, tries a small cache kept per thread, and only then
 * converts from cp1251; encoding does not use the cache. Pictures are repacked pixel by pixel
 * between 16-bit words and three separate bytes. Errors leave here with an empty field name, which
 * the engine's in_field fills in as they pass outwards.
 */
#include "api/files/pellix/structs/codecs.h"

#include <QCoreApplication>

#include "api/files/pellix/structs/errors.h"
#include "utils/cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tervalis::pellix {

std::optional<QString> CP1251::decode(const std::uint8_t* data, std::size_t size)
{
    // 0xFF is also a letter in cp1251, so the whole field must hold it to mean no text: FF FF is
    // no value, while FF 00 is a text of one letter.
    if (std::all_of(data, data + size, [](std::uint8_t b) { return b == 0xFF; }))
        return std::nullopt;
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const auto length = static_cast<qsizetype>(end ? end - data : qsizetype(size));
    // An empty text is a value of its own, distinct from no value. Returning here also keeps
    // length 0 out of the cache, where it marks an unused entry.
    if (length == 0)
        return QString();
    // Records of a file repeat the same few texts (a unit of measure, a name): each thread keeps
    // the last ones decoded, and a text met again shares the string made for it.
    struct Known {
        qsizetype length = 0;
        std::uint8_t bytes[256];
        QString text;
    };
    // Being per thread, the cache needs no lock.
    thread_local std::array<Known, 8> known;
    thread_local std::size_t next_known = 0;
    const bool keepable = std::size_t(length) <= sizeof known[0].bytes;
    if (keepable) {
        for (const Known& k : known) {
            if (k.length == length && std::memcmp(k.bytes, data, std::size_t(length)) == 0)
                return k.text;
        }
    }
    QString text;
    try {
        text = cp1251::decode(QByteArrayView(data, length));
    } catch (const Cp1251Error& e) {
        // Rethrown as DecodeError so that in_field can add the field's name. The cache is still
        // untouched at this point, so it holds only texts that decoded.
        throw DecodeError(QString(), e.message());
    }
    if (keepable) {
        Known& k = known[next_known];
        // Entries are replaced in turn, 0 to 7 and then 0 again, whether or not they were used
        // lately.
        next_known = (next_known + 1) % known.size();
        k.length = length;
        std::memcpy(k.bytes, data, std::size_t(length));
        k.text = text;
    }
    return text;
}

void CP1251::encode(const std::optional<QString>& text, std::uint8_t* out, std::size_t size)
{
    if (!text) {
        std::memset(out, 0xFF, size);
        return;
    }
    // Each QChar becomes exactly one byte, so the lengths compare directly. A text that fills the
    // field is accepted and gets no closing zero byte.
    if (std::size_t(text->size()) > size)
        throw EncodeError(QString(),
                          QCoreApplication::translate("Records", "a text of %1 characters does not fit %2 bytes")
                              .arg(text->size())
                              .arg(size));
    std::size_t i = 0;
    for (const QChar c : *text) {
        const std::optional<std::uint8_t> byte = cp1251::encode_char(c);
        if (!byte)
            throw EncodeError(QString(), QCoreApplication::translate("Records", "character U+%1 is not in cp1251")
                                             .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        out[i++] = *byte;
    }
    std::memset(out + i, 0, size - i);
}

Picture PellixImage::decode(const std::uint8_t* data)
{
    Picture picture(picture_values);
    std::uint8_t* rgb = picture.data();
    for (std::size_t p = 0; p < size / 2; ++p) {
        // The bytes 1F 00 give the word 0x001F: red is 31 << 3 = 248, green and blue are 0.
        const unsigned word = data[2 * p] | (unsigned(data[2 * p + 1]) << 8);
        rgb[3 * p] = std::uint8_t((word & 0x1F) << 3);
        rgb[3 * p + 1] = std::uint8_t(((word >> 5) & 0x3F) << 2);
        rgb[3 * p + 2] = std::uint8_t((word >> 11) << 3);
    }
    return picture;
}

void PellixImage::encode(const Picture& picture, std::uint8_t* out)
{
    if (picture.size() != picture_values)
        throw EncodeError(QString(), QCoreApplication::translate("Records", "a picture needs %1 values, not %2")
                                         .arg(picture_values)
                                         .arg(picture.size()));
    const std::uint8_t* rgb = picture.data();
    for (std::size_t p = 0; p < size / 2; ++p) {
        // Decoding leaves the dropped low bits at zero, so a decoded picture encodes to the same
        // words. Other values are cut down: a red of 255 is stored as 31 and reads back as 248.
        const unsigned word = (rgb[3 * p] >> 3) | ((rgb[3 * p + 1] >> 2) << 5) | ((rgb[3 * p + 2] >> 3) << 11);
        out[2 * p] = std::uint8_t(word & 0xFF);
        out[2 * p + 1] = std::uint8_t(word >> 8);
    }
}

}  // namespace tervalis::pellix
