#include "api/files/pellix/structs/dates.h"

namespace tervalis::pellix {
namespace {

constexpr int first_year = 2000;
constexpr int last_year = 2255;

bool unset_date_byte(std::uint8_t b)
{
    return b == 0 || b == 255;
}

QDate decoded_date(std::uint8_t year, std::uint8_t month, std::uint8_t day)
{
    const int y = first_year + year;
    const QDate date(y, month, day);  // null when the calendar lacks it
    if (!date.isValid())
        throw DecodeError(QString(), QStringLiteral("the date %1-%2-%3 does not exist").arg(y).arg(month).arg(day));
    return date;
}

std::uint8_t encoded_year(QDate date)
{
    if (date.year() < first_year || date.year() > last_year)
        throw EncodeError(QString(),
                          QStringLiteral("the year %1 is outside %2 to %3").arg(date.year()).arg(first_year).arg(last_year));
    return std::uint8_t(date.year() - first_year);
}

}  // namespace

DateTimeAdapter::value_type DateTimeAdapter::decode(const datetime_struct& raw)
{
    const bool date_unset = unset_date_byte(raw.day) || unset_date_byte(raw.month) || unset_date_byte(raw.year);
    const bool time_unset = raw.hour == 255 || raw.minute == 255 || raw.second == 255;
    if (date_unset && time_unset)
        return std::nullopt;
    const QTime time(raw.hour, raw.minute, raw.second);  // null when the clock lacks it
    if (!time.isValid())
        throw DecodeError(QString(), QStringLiteral("the time %1:%2:%3 does not exist")
                                         .arg(raw.hour)
                                         .arg(raw.minute)
                                         .arg(raw.second));
    if (date_unset)
        return DateTime::time_of_day(time);
    return DateTime{decoded_date(raw.year, raw.month, raw.day), time};
}

datetime_struct DateTimeAdapter::encode(const value_type& value)
{
    datetime_struct raw{255, 255, 255, 255, 255, 255};
    if (!value)
        return raw;
    if (!value->time.isValid())
        throw EncodeError(QString(), QStringLiteral("the time of day is not valid"));
    raw.hour = std::uint8_t(value->time.hour());
    raw.minute = std::uint8_t(value->time.minute());
    raw.second = std::uint8_t(value->time.second());
    if (value->has_date()) {
        raw.year = encoded_year(value->date);
        raw.month = std::uint8_t(value->date.month());
        raw.day = std::uint8_t(value->date.day());
    }
    return raw;
}

DateTimeAdapter::value_type DateTimeAdapter::from_value(const Value& value)
{
    return layout::detail::optional_from<DateTime>(value, "a date-time or no value");
}

Date::value_type Date::decode(const date_struct& raw)
{
    if (unset_date_byte(raw.day) || unset_date_byte(raw.month) || unset_date_byte(raw.year))
        return std::nullopt;
    return decoded_date(raw.year, raw.month, raw.day);
}

date_struct Date::encode(const value_type& value)
{
    if (!value)
        return {255, 255, 255};
    return {std::uint8_t(value->day()), std::uint8_t(value->month()), encoded_year(*value)};
}

Date::value_type Date::from_value(const Value& value)
{
    // A date and time gives its date.
    if (const DateTime* date_time = value.get_if<DateTime>(); date_time && date_time->has_date())
        return date_time->date;
    return layout::detail::optional_from<QDate>(value, "a date or no value");
}

}  // namespace tervalis::pellix
