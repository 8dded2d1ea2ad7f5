#include "api/database/hdf5/datetime.h"

#include <QCoreApplication>

#include "api/database/hdf5/errors.h"
#include "utils/instance.h"

#include <cstdlib>

namespace tervalis::hdf5 {

namespace {

QString whole_seconds_text(QDate date, QTime time)
{
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second());
}

// "+03:00" for a value that carries a zone; nothing for local time.
QString zone_text(const QDateTime& value)
{
    if (value.timeSpec() == Qt::LocalTime)
        return QString();
    const int offset = value.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

// The time to the microsecond, the fraction left out when it is zero.
QString creation_text(QDate date, QTime time)
{
    const int msec = time.msec();
    const QString fraction = msec == 0 ? QString() : QString::asprintf(".%03d000", msec);
    return whole_seconds_text(date, time) + fraction;
}

[[noreturn]] void not_a_datetime(const QString& text)
{
    throw StoreError(QCoreApplication::translate("Storage", "\"%1\" is not an ISO 8601 date and time").arg(text));
}

}  // namespace

QDateTime store_now()
{
    return SingleInstance<StoreClock>::exists() ? SingleInstance<StoreClock>::get().now()
                                                : QDateTime::currentDateTime();
}

QString creation_datetime_text(const QDateTime& value)
{
    return creation_text(value.date(), value.time()) + zone_text(value);
}

QString creation_datetime_text(const ClockTime& value)
{
    return creation_text(value.date, value.time);
}

QString datetime_text(const QDateTime& value)
{
    return whole_seconds_text(value.date(), value.time()) + zone_text(value);
}

QDateTime parse_datetime(const QString& text)
{
    const std::optional<QDateTime> value = stored_date_time(text);
    if (!value)
        not_a_datetime(text);
    return *value;
}

}  // namespace tervalis::hdf5
