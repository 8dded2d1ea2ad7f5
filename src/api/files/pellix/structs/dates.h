#pragma once

#include "api/files/pellix/structs/engine.h"

#include <QDate>

#include <cstdint>
#include <cstring>
#include <optional>

namespace tervalis::pellix {

// A calendar date; year is the year minus 2000. Read and written through Date.
struct date_struct {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;

    using self = date_struct;
    static constexpr auto layout = std::tuple{
        layout::field("day", &self::day, layout::u8),
        layout::field("month", &self::month, layout::u8),
        layout::field("year", &self::year, layout::u8),
        layout::pad(1, 0x00),
    };
};

// A date and a time of day; year is the year minus 2000. Read and written through
// DateTimeAdapter.
struct datetime_struct {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    using self = datetime_struct;
    static constexpr auto layout = std::tuple{
        layout::field("day", &self::day, layout::u8),
        layout::field("month", &self::month, layout::u8),
        layout::field("year", &self::year, layout::u8),
        layout::pad(1),
        layout::field("hour", &self::hour, layout::u8),
        layout::field("minute", &self::minute, layout::u8),
        layout::field("second", &self::second, layout::u8),
        layout::pad(1),
    };
};

// Date-time fields. A date part holding 0 or 255 in its day, month or year is no date: the
// field then reads as no value when its time part holds 255 anywhere, and as the time of day
// otherwise. No value is written as 255 in all six fields, a time of day alone with 255 in the
// date part; seconds' fractions are dropped. Years run from 2000 to 2255, so a date and time of
// either of those two years reads back as its time of day alone.
struct DateTimeAdapter {
    using value_type = std::optional<DateTime>;

    // Throws DecodeError for a date or time that does not exist, or a set date with a time
    // part of 255.
    static value_type decode(const datetime_struct& raw);
    // Throws EncodeError for a year outside 2000 to 2255 or a time of day that is not valid.
    static datetime_struct encode(const value_type& value);
    static value_type from_value(const Value& value);
};

// Date fields: no value when the day, month or year holds 0 or 255; no value is written as
// 255, 255, 255. Set by name, a date field also takes a date and time, whose date it keeps.
struct Date {
    using value_type = std::optional<QDate>;

    // Throws DecodeError for a date that does not exist.
    static value_type decode(const date_struct& raw);
    // Throws EncodeError for a year outside 2000 to 2255.
    static date_struct encode(const value_type& value);
    static value_type from_value(const Value& value);
};

namespace layout {

// Date-time fields, decoded through DateTimeAdapter. The records of a file mostly share their
// time stamps, so each thread keeps the last bytes it decoded and their value.
namespace detail {
struct LastDateTime {
    bool known = false;
    std::uint64_t bytes = 0;
    DateTimeAdapter::value_type value;
};
}  // namespace detail

struct DateTimeField : Adapted<datetime_struct, DateTimeAdapter> {
    static void read(const std::uint8_t* p, value_type& out)
    {
        std::uint64_t bytes;
        static_assert(sizeof bytes == size);
        std::memcpy(&bytes, p, size);
        detail::LastDateTime& kept = last;
        if (!kept.known || kept.bytes != bytes)
            decode_into(kept, bytes, p);
        out = kept.value;
    }

private:
    static inline thread_local detail::LastDateTime last;

    static void decode_into(detail::LastDateTime& kept, std::uint64_t bytes, const std::uint8_t* p);
};

inline constexpr DateTimeField datetime{};
inline constexpr Adapted<date_struct, Date> date{};
}  // namespace layout

}  // namespace tervalis::pellix
