#include "api/database/base/values.h"

namespace tervalis {

ScalarNumbers scalar_numbers(const ScalarValues& values)
{
    ScalarNumbers numbers{};
    for (std::size_t i = 0; i < values.size(); ++i)
        numbers[i] = values[i].value_or(std::numeric_limits<double>::quiet_NaN());
    return numbers;
}

ClockTime::ClockTime(const QDateTime& value)
{
    if (!value.isValid())
        return;
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    date = local.date();
    time = local.time();
}

QDateTime to_whole_second(const QDateTime& value)
{
    QDateTime whole = value;
    whole.setTime(QTime(value.time().hour(), value.time().minute(), value.time().second()));
    return whole;
}

ClockTime leading_clock_time(const QString& text)
{
    if (text.size() < 19 || text.at(10) != QLatin1Char('T'))
        return {};
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return {date, time};
}

QString make_data_key(const ClockTime& datetime, qint64 id)
{
    const QDate& d = datetime.date;
    const QTime& t = datetime.time;
    return QString::asprintf("%02d%02d%02d_%02d%02d%02d_", d.year() % 100, d.month(), d.day(), t.hour(), t.minute(),
                             t.second()) +
           QString::number(id);
}

}  // namespace tervalis
