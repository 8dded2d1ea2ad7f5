#pragma once

// The sub-records that other layouts embed.

#include "api/files/pellix/structs/dates.h"
#include "api/files/pellix/structs/engine.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tervalis::pellix {

// The header every record kind begins with. A record is addressed within its database (glid)
// by parentid, the ids of its ancestors from the top of its tree, and its own id; 65535 marks
// an unused position or no id.
struct header_struct {
    bool recorded = false;
    std::uint8_t status = 0;
    std::uint8_t channel = 0;
    std::uint8_t aux = 0;
    std::uint16_t id = 0;
    std::uint64_t glid = 0;
    std::uint64_t auxid = 0;
    std::array<std::uint16_t, 5> parentid{};
    std::uint32_t number = 0;
    std::optional<DateTime> timestamp;
    std::uint16_t nont = 0;
    std::uint16_t nocm = 0;

    using self = header_struct;
    static constexpr auto layout = std::tuple{
        layout::field("recorded", &self::recorded, layout::boolean),
        layout::field("status", &self::status, layout::u8),
        layout::field("channel", &self::channel, layout::u8),
        layout::field("aux", &self::aux, layout::u8),
        layout::field("id", &self::id, layout::u16),
        layout::pad(2),
        layout::field("glid", &self::glid, layout::u64),
        layout::field("auxid", &self::auxid, layout::u64),
        layout::field("parentid", &self::parentid, layout::array<5>(layout::u16)),
        layout::pad(2),
        layout::field("number", &self::number, layout::u32),
        layout::field("timestamp", &self::timestamp, layout::datetime),
        layout::field("nont", &self::nont, layout::u16),
        layout::field("nocm", &self::nocm, layout::u16),
    };
};

// The capture parameters of a template, a capture specification or a measurement.
struct data_capture_parameters_struct {
    std::uint8_t mode = 0;
    std::uint8_t cal = 0;
    std::uint8_t surface = 0;
    float origin = 0.0f;
    float end = 0.0f;
    std::uint32_t points = 0;
    std::uint8_t type = 0;
    std::uint8_t integ = 0;
    std::uint8_t range = 0;
    std::uint8_t res = 0;
    std::uint8_t wind = 0;
    std::uint8_t pktype = 0;
    float par1 = 0.0f;
    float par2 = 0.0f;
    float par3 = 0.0f;
    std::uint8_t key = 0;

    using self = data_capture_parameters_struct;
    static constexpr auto layout = std::tuple{
        layout::field("mode", &self::mode, layout::u8),
        layout::field("cal", &self::cal, layout::u8),
        layout::field("surface", &self::surface, layout::u8),
        layout::pad(1),
        layout::field("origin", &self::origin, layout::f32),
        layout::field("end", &self::end, layout::f32),
        layout::field("points", &self::points, layout::u32),
        layout::field("type", &self::type, layout::u8),
        layout::field("integ", &self::integ, layout::u8),
        layout::field("range", &self::range, layout::u8),
        layout::field("res", &self::res, layout::u8),
        layout::field("wind", &self::wind, layout::u8),
        layout::field("pktype", &self::pktype, layout::u8),
        layout::pad(2),
        layout::field("par1", &self::par1, layout::f32),
        layout::field("par2", &self::par2, layout::f32),
        layout::field("par3", &self::par3, layout::f32),
        layout::field("key", &self::key, layout::u8),
        layout::pad(3),
    };
};

// A point's place on a diagram picture, in pixels from its top left corner: the centre of the
// point's label field and the centre of its mark (the focus).
struct point_position_struct {
    std::uint16_t xfield = 0;
    std::uint16_t yfield = 0;
    std::uint16_t xfocus = 0;
    std::uint16_t yfocus = 0;

    using self = point_position_struct;
    static constexpr auto layout = std::tuple{
        layout::field("xfield", &self::xfield, layout::u16),
        layout::field("yfield", &self::yfield, layout::u16),
        layout::field("xfocus", &self::xfocus, layout::u16),
        layout::field("yfocus", &self::yfocus, layout::u16),
    };
};

static_assert(record_size<date_struct>() == 4);
static_assert(record_size<datetime_struct>() == 8);
static_assert(record_size<header_struct>() == 52);
static_assert(record_size<data_capture_parameters_struct>() == 40);
static_assert(record_size<point_position_struct>() == 8);

}  // namespace tervalis::pellix
