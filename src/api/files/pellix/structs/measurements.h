#pragma once

// Measurement headers, their scalar values and their arrays.

#include "api/files/pellix/structs/common.h"

namespace tervalis::pellix {

// "DATA.DAT": the header of one measurement, below its capture specification (or, with 65534
// as the first parent id, below the database's holder of free measurements).
struct data_info_struct {
    header_struct header;
    std::uint16_t noscd = 0;
    std::optional<QString> ident;
    std::optional<QString> descript;
    std::array<std::uint16_t, 3> sdataid{};
    std::array<std::uint8_t, 2> channels{};
    std::optional<QString> units;
    data_capture_parameters_struct capt;
    std::array<float, 2> temp{};
    std::array<float, 3> keydata{};
    std::array<float, 12> pardata{};
    std::uint8_t uncalibr = 0;
    std::uint8_t uncode = 0;
    std::uint8_t trtype = 0;
    std::uint8_t trlevel = 0;
    std::array<float, 2> inrange{};

    using self = data_info_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("noscd", &self::noscd, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("descript", &self::descript, layout::text<41>),
        layout::field("sdataid", &self::sdataid, layout::array<3>(layout::u16)),
        layout::field("channels", &self::channels, layout::array<2>(layout::u8)),
        layout::field("units", &self::units, layout::text<7>),
        layout::pad(1),
        layout::field("capt", &self::capt, layout::sub<data_capture_parameters_struct>),
        layout::field("temp", &self::temp, layout::array<2>(layout::f32)),
        layout::field("keydata", &self::keydata, layout::array<3>(layout::f32)),
        layout::field("pardata", &self::pardata, layout::array<12>(layout::f32)),
        layout::field("uncalibr", &self::uncalibr, layout::u8),
        layout::field("uncode", &self::uncode, layout::u8),
        layout::field("trtype", &self::trtype, layout::u8),
        layout::field("trlevel", &self::trlevel, layout::u8),
        layout::field("inrange", &self::inrange, layout::array<2>(layout::f32)),
    };
};

// "SCALARS.DAT": the six values of a measurement with their arguments and the scale factors
// of its array samples.
struct scalar_data_struct {
    header_struct header;
    std::uint16_t norda = 0;
    std::array<float, 2> arg{};
    std::array<float, 6> val{};
    std::array<float, 2> fact{};

    using self = scalar_data_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("norda", &self::norda, layout::u16),
        layout::pad(2),
        layout::field("arg", &self::arg, layout::array<2>(layout::f32)),
        layout::field("val", &self::val, layout::array<6>(layout::f32)),
        layout::field("fact", &self::fact, layout::array<2>(layout::f32)),
    };
};

// "ARRAYS.DAT": 256 raw samples of a measurement's array.
struct array_data_struct {
    header_struct header;
    std::array<std::int16_t, 256> data{};

    using self = array_data_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("data", &self::data, layout::array<256>(layout::s16)),
    };
};

static_assert(record_size<data_info_struct>() == 240);
static_assert(record_size<scalar_data_struct>() == 96);
static_assert(record_size<array_data_struct>() == 564);

}  // namespace tervalis::pellix
