#include "api/database/base/datetime.h"

namespace tervalis {

namespace {

constexpr qint64 msecs_per_day = 86'400'000;
constexpr qint64 epoch_julian_day = 2'440'588;  // 1970-01-01

// Milliseconds of a date and time read as UTC.
qint64 msecs_of_fields(QDate date, QTime time)
{
    return (date.toJulianDay() - epoch_julian_day) * msecs_per_day + time.msecsSinceStartOfDay();
}

// Milliseconds east of UTC of local time at a moment (milliseconds since the epoch), from the
// fields Qt gives the moment: offsetFromUtc() of a local time guesses again in a repeated hour.
qint64 system_offset_at(qint64 moment)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(moment);
    return msecs_of_fields(local.date(), local.time()) - moment;
}

thread_local DayOffsets* day_offsets = nullptr;

qint64 local_offset_at(qint64 moment)
{
    return day_offsets ? day_offsets->offset_at(moment) : system_offset_at(moment);
}

}  // namespace

DayOffsets::DayOffsets() : outer_(day_offsets)
{
    day_offsets = this;
}

DayOffsets::~DayOffsets()
{
    day_offsets = outer_;
}

qint64 DayOffsets::offset_at(qint64 moment)
{
    // Rounded down, also before the epoch.
    const qint64 day = moment / msecs_per_day - (moment % msecs_per_day < 0 ? 1 : 0);
    auto found = days_.find(day);
    if (found == days_.end()) {
        const qint64 start = system_offset_at(day * msecs_per_day);
        const qint64 end = system_offset_at((day + 1) * msecs_per_day);
        found = days_.emplace(day, start == end ? std::optional<qint64>(start) : std::nullopt).first;
    }
    return found->second ? *found->second : system_offset_at(moment);
}

ClockTime::ClockTime(const QDateTime& value)
{
    if (!value.isValid())
        return;
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    date = local.date();
    time = local.time();
}

ClockTime ClockTime::whole_second() const
{
    return {date, time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : time};
}

QDateTime ClockTime::local_time() const
{
    if (!is_valid())
        return {};
    // The fields read as UTC; the moment is that less the offset in force then. The offsets a day
    // either side bound every offset the reading can have (no zone is more than 14 hours off).
    // Moments are turned into local time, never the reverse: Qt resolves a local time in a
    // repeated hour by the local times converted before it.
    const qint64 reading = msecs_of_fields(date, time);
    const qint64 before = local_offset_at(reading - msecs_per_day);
    const qint64 after = local_offset_at(reading + msecs_per_day);
    if (before == after)
        return QDateTime::fromMSecsSinceEpoch(reading - before);
    const bool first = local_offset_at(reading - before) == before;
    const bool second = local_offset_at(reading - after) == after;
    if (first != second)
        return QDateTime::fromMSecsSinceEpoch(first ? reading - before : reading - after);
    // Repeated (both) or skipped (neither): a fixed offset, so that the moment stays put.
    return QDateTime(date, time, Qt::OffsetFromUTC, int(before / 1000));
}

QDateTime to_whole_second(const QDateTime& value)
{
    QDateTime whole = value;
    whole.setTime(QTime(value.time().hour(), value.time().minute(), value.time().second()));
    return whole;
}

std::optional<StoredDateTime> read_stored_datetime(const QString& text)
{
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* at = begin;
    const auto digit = [&]() -> int {
        if (at == end)
            return -1;
        const char16_t c = at->unicode();
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const auto skip = [&](char16_t c) {
        if (at == end || at->unicode() != c)
            return false;
        ++at;
        return true;
    };
    // `count` digits as a number; -1 when they are not there.
    const auto number = [&](int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++at) {
            const int d = digit();
            if (d < 0)
                return -1;
            value = value * 10 + d;
        }
        return value;
    };

    const int year = number(4);
    if (year < 0 || !skip(u'-'))
        return std::nullopt;
    const int month = number(2);
    if (month < 0 || !skip(u'-'))
        return std::nullopt;
    const int day = number(2);
    if (day < 0 || !(skip(u'T') || skip(u' ')))
        return std::nullopt;
    const int hour = number(2);
    if (hour < 0 || !skip(u':'))
        return std::nullopt;
    const int minute = number(2);
    if (minute < 0 || !skip(u':'))
        return std::nullopt;
    const int second = number(2);
    if (second < 0)
        return std::nullopt;
    int microseconds = 0;
    if (skip(u'.')) {
        if (digit() < 0)
            return std::nullopt;
        for (int place = 100'000; digit() >= 0; ++at, place /= 10)
            microseconds += digit() * place;
    }
    std::optional<int> utc_offset;
    if (skip(u'Z')) {
        utc_offset = 0;
    } else if (at != end && (at->unicode() == u'+' || at->unicode() == u'-')) {
        const bool west = at->unicode() == u'-';
        ++at;
        const int hours = number(2);
        if (hours < 0)
            return std::nullopt;
        skip(u':');
        const int minutes = number(2);
        if (minutes < 0 || hours > 23 || minutes > 59)
            return std::nullopt;
        const int offset = (hours * 60 + minutes) * 60;
        utc_offset = west ? -offset : offset;
    }
    // A final line break is let through, as the stored texts have always been read.
    skip(u'\n');
    if (at != end)
        return std::nullopt;

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, microseconds / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return StoredDateTime{{date, time}, microseconds, utc_offset};
}

ClockTime stored_clock_time(const QString& text)
{
    const std::optional<StoredDateTime> stored = read_stored_datetime(text);
    return stored ? stored->clock : ClockTime();
}

std::optional<QDateTime> stored_date_time(const QString& text)
{
    const std::optional<StoredDateTime> stored = read_stored_datetime(text);
    if (!stored)
        return std::nullopt;
    const auto& [date, time] = stored->clock;
    const QDateTime value = stored->utc_offset ? QDateTime(date, time, Qt::OffsetFromUTC, *stored->utc_offset)
                                               : stored->clock.local_time();
    if (!value.isValid())
        return std::nullopt;
    return value;
}

}  // namespace tervalis
