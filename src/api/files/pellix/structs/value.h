#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tervalis::pellix {

// A float widened to a double bit for bit: a NaN keeps its sign and payload, a signalling NaN
// stays signalling (the hardware conversion would make it quiet). narrowed_float undoes it.
inline double widened_float(float f)
{
    if (!std::isnan(f))
        return double(f);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    return std::bit_cast<double>(std::uint64_t(bits >> 31) << 63 | std::uint64_t(0x7FF) << 52 |
                                 std::uint64_t(bits & 0x7FFFFF) << 29);
}

// A double narrowed to a float; a NaN keeps its sign and the top 23 bits of its payload (quiet
// when those are all zero, so that it stays a NaN).
inline float narrowed_float(double d)
{
    if (!std::isnan(d))
        return float(d);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    std::uint32_t payload = std::uint32_t(bits >> 29) & 0x7FFFFF;
    if (payload == 0)
        payload = 0x400000;
    return std::bit_cast<float>(std::uint32_t(bits >> 63) << 31 | std::uint32_t(0xFF) << 23 | payload);
}

// The value of a date-time field that holds one: a time of day, with a date or without.
// Date and time are the collector's own clock reading, with no time zone.
struct DateTime {
    QDate date;  // null for a time of day alone
    QTime time;

    static DateTime time_of_day(QTime time) { return {QDate(), time}; }
    static DateTime from(const QDateTime& date_time) { return {date_time.date(), date_time.time()}; }

    bool has_date() const { return date.isValid(); }

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A diagram picture: 377 rows of 496 pixels, each red, green and blue, row after row.
using Picture = std::vector<std::uint8_t>;
inline constexpr int picture_width = 496;
inline constexpr int picture_height = 377;
inline constexpr std::size_t picture_values = std::size_t(picture_width) * picture_height * 3;

// A field value seen by name: what get_field gives and set_field takes. No value (an unset
// text or date), a truth value, an integer, a real number, a text, a date-time, a date, raw
// bytes, a picture, an array as a list, or a sub-record as (name, value) pairs in layout order.
class Value {
public:
    using List = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;
    using Variant = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, QString,
                                 DateTime, QDate, QByteArray, Picture, List, Map>;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(bool b) : m_value(b) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Value(I i)
    {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) == sizeof(std::uint64_t))
            m_value = std::uint64_t(i);
        else
            m_value = std::int64_t(i);
    }
    Value(double d) : m_value(d) {}
    Value(float f) : m_value(widened_float(f)) {}
    Value(const QString& s) : m_value(s) {}
    Value(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Value(const DateTime& dt) : m_value(dt) {}
    Value(QDate d) : m_value(d) {}
    Value(const QByteArray& b) : m_value(b) {}
    Value(Picture p) : m_value(std::move(p)) {}
    Value(List l) : m_value(std::move(l)) {}
    Value(Map m) : m_value(std::move(m)) {}
    template <class T>
    Value(const std::optional<T>& o)
    {
        if (o)
            *this = Value(*o);
    }

    const Variant& variant() const { return m_value; }
    bool is_none() const { return std::holds_alternative<std::monostate>(m_value); }
    template <class T>
    bool is() const
    {
        return std::holds_alternative<T>(m_value);
    }
    // The held alternative, or nullptr when it holds another one.
    template <class T>
    const T* get_if() const
    {
        return std::get_if<T>(&m_value);
    }

    friend bool operator==(const Value&, const Value&) = default;

private:
    Variant m_value;
};

}  // namespace tervalis::pellix
