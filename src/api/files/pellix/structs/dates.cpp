/*
 * Turns the day, month, year and time bytes of records into Qt dates and times and back. Decoding
 * first sorts out the bytes that mean "not set", then checks that the rest exists on the calendar
 * and the clock. Encoding starts from bytes of 255 and fills in what the value has. DateTimeField
 * adds a per-thread memory of the last decoded bytes, filled here.
 */
#include "api/files/pellix/structs/dates.h"

#include <QCoreApplication>

namespace tervalis::pellix {
namespace {

constexpr int first_year = 2000;
constexpr int last_year = 2255;

bool unset_date_byte(std::uint8_t b)
{
    return b == 0 || b == 255;
}

int days_in_month(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // 2000 is a leap year, 2100 is not. The month must be 1 to 12, since it indexes the table.
    return month == 2 && leap ? 29 : days[month - 1];
}

// Plain Gregorian arithmetic: every record of a file has a time stamp, and going through the
// calendar classes for each would cost more than the rest of decoding it.
QDate decoded_date(std::uint8_t year, std::uint8_t month, std::uint8_t day)
{
    const int y = first_year + year;
    // The month is tested before days_in_month is called, which would otherwise index outside its
    // table.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(y, month))
        throw DecodeError(
            QString(),
            QCoreApplication::translate("Records", "the date %1-%2-%3 does not exist").arg(y).arg(month).arg(day));
    // The Julian day number of the date.
    const int a = (14 - month) / 12;
    // Years are counted from March, so that a leap day comes last: January and February belong to
    // the year before. For 2001-01-01, a is 1, shifted_year 6800 and shifted_month 10, which gives
    // day 2451911.
    const qint64 shifted_year = y + 4800 - a;
    const int shifted_month = month + 12 * a - 3;
    const qint64 julian_day = day + (153 * shifted_month + 2) / 5 + 365 * shifted_year + shifted_year / 4 -
                              shifted_year / 100 + shifted_year / 400 - 32045;
    return QDate::fromJulianDay(julian_day);
}

// A time of day; null when the clock lacks it.
QTime decoded_time(std::uint8_t hour, std::uint8_t minute, std::uint8_t second)
{
    // The null time is not an error yet; DateTimeAdapter::decode tests for it and throws.
    if (hour > 23 || minute > 59 || second > 59)
        return QTime();
    // 01:02:03 gives 3723 seconds, so 3723000 ms.
    return QTime::fromMSecsSinceStartOfDay(((hour * 60 + minute) * 60 + second) * 1000);
}

std::uint8_t encoded_year(QDate date)
{
    // An invalid QDate reports the year 0, so it is refused here too.
    if (date.year() < first_year || date.year() > last_year)
        throw EncodeError(QString(), QCoreApplication::translate("Records", "the year %1 is outside %2 to %3")
                                         .arg(date.year())
                                         .arg(first_year)
                                         .arg(last_year));
    return std::uint8_t(date.year() - first_year);
}

}  // namespace

DateTimeAdapter::value_type DateTimeAdapter::decode(const datetime_struct& raw)
{
    const bool date_unset = unset_date_byte(raw.day) || unset_date_byte(raw.month) || unset_date_byte(raw.year);
    // Unlike in a date, 0 is a real value in a time. Eight zero bytes therefore read as the time
    // of day 00:00:00, not as no value.
    const bool time_unset = raw.hour == 255 || raw.minute == 255 || raw.second == 255;
    if (date_unset && time_unset)
        return std::nullopt;
    // A set date with an unset time gets this far, and its 255 fails the clock check.
    const QTime time = decoded_time(raw.hour, raw.minute, raw.second);
    if (!time.isValid())
        throw DecodeError(QString(), QCoreApplication::translate("Records", "the time %1:%2:%3 does not exist")
                                         .arg(raw.hour)
                                         .arg(raw.minute)
                                         .arg(raw.second));
    if (date_unset)
        return DateTime::time_of_day(time);
    return DateTime{decoded_date(raw.year, raw.month, raw.day), time};
}

datetime_struct DateTimeAdapter::encode(const value_type& value)
{
    // With all fields at 255 from the start, a time of day alone needs no further step to leave
    // its date unset.
    datetime_struct raw{255, 255, 255, 255, 255, 255};
    if (!value)
        return raw;
    if (!value->time.isValid())
        throw EncodeError(QString(), QCoreApplication::translate("Records", "the time of day is not valid"));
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
    return layout::detail::optional_from<DateTime>(value, QT_TRANSLATE_NOOP("Records", "a date-time or no value"));
}

namespace layout {

void DateTimeField::decode_into(detail::LastDateTime& kept, std::uint64_t bytes, const std::uint8_t* p)
{
    value_type value;
    Adapted::read(p, value);
    // Reached only when the read did not throw, so bytes that fail are never kept and fail again
    // at the next read.
    kept = {true, bytes, value};
}

}  // namespace layout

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
    // The braces follow the struct's order: day, month, year.
    return {std::uint8_t(value->day()), std::uint8_t(value->month()), encoded_year(*value)};
}

Date::value_type Date::from_value(const Value& value)
{
    // A date and time gives its date.
    if (const DateTime* date_time = value.get_if<DateTime>(); date_time && date_time->has_date())
        return date_time->date;
    // A time of day alone has no date to give and is refused here with EncodeError, like other
    // kinds.
    return layout::detail::optional_from<QDate>(value, QT_TRANSLATE_NOOP("Records", "a date or no value"));
}

}  // namespace tervalis::pellix
