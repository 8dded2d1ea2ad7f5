#pragma once

#include "api/files/pellix/structs/value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tervalis::pellix {

// Text fields: n bytes of cp1251 text ending at the first zero byte or at the end of the
// field; n bytes 0xFF hold no text.
struct CP1251 {
    // Throws DecodeError at a byte without a character (0x98) before the first zero byte.
    static std::optional<QString> decode(const std::uint8_t* data, std::size_t size);
    // Pads the text with zero bytes; no text is written as 0xFF bytes. Throws EncodeError for a
    // text longer than the field or with a character that cp1251 lacks.
    static void encode(const std::optional<QString>& text, std::uint8_t* out, std::size_t size);
};

// The diagram picture field: 16-bit little-endian pixels, red in bits 0-4, green in bits 5-10,
// blue in bits 11-15, 377 rows of 496 pixels.
struct PellixImage {
    static constexpr std::size_t size = picture_values / 3 * 2;

    static Picture decode(const std::uint8_t* data);
    // Keeps the top bits of each value. Throws EncodeError unless the picture holds
    // exactly picture_values values.
    static void encode(const Picture& picture, std::uint8_t* out);
};

}  // namespace tervalis::pellix
