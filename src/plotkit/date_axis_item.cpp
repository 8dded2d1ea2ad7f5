/*
 * Picks the finest step whose labels fit from an ascending table, then makes the ticks by
 * arithmetic on seconds or by walking the local calendar. Steps up to 30 minutes have a fixed
 * length; longer ones count hours, days, months or years, so that they follow clock changes and
 * uneven months. The nominal step ties the two overrides together: tickValues measures a label in
 * that step's format and returns the step as the spacing, from which tickStrings picks its format.
 */
#include "plotkit/date_axis_item.h"

#include "utils/datetext.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace plotkit {
namespace {

constexpr double minute = 60;
constexpr double hour = 3600;
constexpr double day = 86400;

enum class Unit { Fixed, Hour, Day, Month, Year };

struct Level {
    double seconds;  // nominal step; months and years count their shortest length
    Unit unit;
    int count;
};

// The order matters: tickValues takes the first entry that fits, so the seconds must ascend. The
// 28-day month and 365-day year are also the bounds at which format_for changes format.
const std::vector<Level>& levels()
{
    static const std::vector<Level> all = [] {
        std::vector<Level> list;
        for (double step : {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0,
                            10.0, 15.0, 30.0})
            list.push_back({step, Unit::Fixed, 0});
        for (int count : {1, 2, 5, 10, 15, 30})
            list.push_back({count * minute, Unit::Fixed, 0});
        for (int count : {1, 2, 3, 6, 12})
            list.push_back({count * hour, Unit::Hour, count});
        for (int count : {1, 2, 7, 14})
            list.push_back({count * day, Unit::Day, count});
        for (int count : {1, 3, 6})
            list.push_back({count * 28 * day, Unit::Month, count});
        for (int count : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
            list.push_back({count * 365 * day, Unit::Year, count});
        return list;
    }();
    return all;
}

QString format_for(double spacing)
{
    if (spacing < 1)
        return QStringLiteral("HH:mm:ss.zzz");
    if (spacing < minute)
        return QStringLiteral("HH:mm:ss");
    if (spacing < hour)
        return QStringLiteral("HH:mm");
    if (spacing < day)
        return tervalis::date_format(tervalis::DateFields::DAY_MONTH) + QStringLiteral(" HH:mm");
    if (spacing < 28 * day)
        return tervalis::date_format();
    if (spacing < 365 * day)
        return tervalis::date_format(tervalis::DateFields::MONTH_YEAR);
    return QStringLiteral("yyyy");
}

QDateTime local_time(double seconds)
{
    // Rounding instead of truncating puts a product such as 1000.9999 on millisecond 1001.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000), Qt::LocalTime);
}

double seconds_of(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

// Steps of a fixed length, aligned to the local clock.
std::vector<double> fixed_ticks(double min, double max, double step)
{
    // Shifting by the offset puts ticks on round local times. At 5:45 hours ahead of UTC (20700
    // s), min 0 and step 1800 give 11.5, so k starts at 12 and the first tick is 900, which is
    // 06:00 local.
    const double offset = local_time(min).offsetFromUtc();
    std::vector<double> values;
    const double first = std::ceil((min + offset) / step - 1e-9);
    const double last = std::floor((max + offset) / step + 1e-9);
    for (double k = first; k <= last; ++k)
        values.push_back(k * step - offset);
    return values;
}

std::vector<double> calendar_ticks(double min, double max, const Level& level)
{
    std::vector<QDateTime> times;
    // A day of margin at both ends; the range test after the switch cuts off the surplus.
    const QDate first = local_time(min).date().addDays(-1);
    const QDate last = local_time(max).date().addDays(1);
    switch (level.unit) {
    case Unit::Hour:
        for (QDate date = first; date <= last; date = date.addDays(1)) {
            for (int h = 0; h < 24; h += level.count) {
                const QDateTime time(date, QTime(h, 0), Qt::LocalTime);
                // Drops hours that the local clock skips when it is put forward.
                if (time.isValid() && time.time() == QTime(h, 0))
                    times.push_back(time);
            }
        }
        break;
    case Unit::Day:
        for (qint64 jd = first.toJulianDay(); jd <= last.toJulianDay(); ++jd) {
            // Counting from a fixed day keeps the ticks in place while the range moves; for a
            // count of 7 they fall on Mondays.
            if (jd % level.count == 0)
                times.push_back(QDate::fromJulianDay(jd).startOfDay(Qt::LocalTime));
        }
        break;
    case Unit::Month:
        // Months are numbered on through the years: April 2024 is 2024 * 12 + 3 = 24291, divisible
        // by 3, and turns back into year 2024, month 4.
        for (int m = first.year() * 12 + first.month() - 1; m <= last.year() * 12 + last.month() - 1;
             ++m) {
            if (m % level.count == 0)
                times.push_back(QDate(m / 12, m % 12 + 1, 1).startOfDay(Qt::LocalTime));
        }
        break;
    case Unit::Year:
        for (int y = first.year() - first.year() % level.count; y <= last.year(); y += level.count)
            times.push_back(QDate(y, 1, 1).startOfDay(Qt::LocalTime));
        break;
    case Unit::Fixed:
        break;
    }
    std::vector<double> values;
    for (const QDateTime& time : times) {
        const double t = seconds_of(time);
        if (t >= min && t <= max && (values.empty() || t > values.back()))
            values.push_back(t);
    }
    return values;
}

}  // namespace

DateAxisItem::DateAxisItem(const QString& orientation, QGraphicsItem* parent)
    : AxisItem(orientation, parent)
{
}

Ticks DateAxisItem::tickValues(double min, double max, double size) const
{
    // The negated comparisons also turn away NaN, which a plain max <= min would let through.
    if (!(max > min) || !(size > 0) || !std::isfinite(min) || !std::isfinite(max))
        return {};
    const double per_pixel = (max - min) / size;
    const QDateTime sample = local_time(min);
    for (const Level& level : levels()) {
        // With a day over 800 pixels, one pixel is 108 s; if a label needs 80 pixels, 2 hours (67)
        // fails and 3 hours (100) is taken.
        const double spacing = level.seconds / per_pixel;
        if (spacing < minimumSpacing())
            continue;
        const QString text = sample.toString(format_for(level.seconds));
        if (spacing < requiredSpacing({text}))
            continue;
        std::vector<double> values = level.unit == Unit::Fixed
                                         ? fixed_ticks(min, max, level.seconds)
                                         : calendar_ticks(min, max, level);
        return {level.seconds, std::move(values)};
    }
    return {};
}

QStringList DateAxisItem::tickStrings(const std::vector<double>& values, double spacing) const
{
    const QString format = format_for(spacing);
    QStringList strings;
    for (double value : values)
        strings << local_time(value).toString(format);
    return strings;
}

}  // namespace plotkit
