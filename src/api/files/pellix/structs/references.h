#pragma once

// The collector's reference tables (catalogues): record kinds no file of the program holds.

#include "api/files/pellix/structs/common.h"

namespace tervalis::pellix {

// A catalogue entry of identifier and description. Tag tells the catalogues apart.
template <class Tag>
struct catalogue_struct {
    header_struct header;
    std::optional<QString> ident;
    std::optional<QString> description;

    using self = catalogue_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
    };
};

using stations_struct = catalogue_struct<struct stations_tag>;
using ttypes_struct = catalogue_struct<struct ttypes_tag>;
using manufact_struct = catalogue_struct<struct manufact_tag>;

struct planes_struct {
    header_struct header;
    std::optional<QString> ident;
    std::optional<QString> description;
    std::uint16_t sectors = 0;
    float offset = 0.0f;

    using self = planes_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("sectors", &self::sectors, layout::u16),
        layout::field("offset", &self::offset, layout::f32),
    };
};

// Bearing catalogue levels, each counting the entries of the next level before its texts.
struct bear_man_struct {
    header_struct header;
    std::uint16_t no_bt = 0;
    std::optional<QString> ident;
    std::optional<QString> description;

    using self = bear_man_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("no_bt", &self::no_bt, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
    };
};

struct beartype_struct {
    header_struct header;
    std::uint16_t no_bs = 0;
    std::optional<QString> ident;
    std::optional<QString> description;

    using self = beartype_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("no_bs", &self::no_bs, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
    };
};

struct bear_ser_struct {
    header_struct header;
    std::uint16_t no_br = 0;
    std::optional<QString> ident;
    std::optional<QString> description;

    using self = bear_ser_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("no_br", &self::no_br, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
    };
};

// A bearing with its six values; the user table has entries of the same shape.
template <class Tag>
struct bearing_shape_struct {
    header_struct header;
    std::optional<QString> ident;
    std::optional<QString> description;
    float db = 0.0f;
    float da = 0.0f;
    float z = 0.0f;
    float gamma = 0.0f;
    float k1 = 0.0f;
    float k2 = 0.0f;

    using self = bearing_shape_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("db", &self::db, layout::f32),
        layout::field("da", &self::da, layout::f32),
        layout::field("z", &self::z, layout::f32),
        layout::field("gamma", &self::gamma, layout::f32),
        layout::field("k1", &self::k1, layout::f32),
        layout::field("k2", &self::k2, layout::f32),
    };
};

using bearings_struct = bearing_shape_struct<struct bearings_tag>;
using user_struct = bearing_shape_struct<struct user_tag>;

static_assert(record_size<stations_struct>() == 102);
static_assert(record_size<ttypes_struct>() == 102);
static_assert(record_size<manufact_struct>() == 102);
static_assert(record_size<planes_struct>() == 108);
static_assert(record_size<bear_man_struct>() == 104);
static_assert(record_size<beartype_struct>() == 104);
static_assert(record_size<bear_ser_struct>() == 104);
static_assert(record_size<bearings_struct>() == 126);
static_assert(record_size<user_struct>() == 126);

}  // namespace tervalis::pellix
