#include "api/database/base/values.h"

#include <QRegularExpression>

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

std::optional<StoredDateTime> read_stored_datetime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|([+-])(\d{2}):?(\d{2}))?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QString fraction = match.captured(7);
    const int msec = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    StoredDateTime result{{date, time}, std::nullopt};
    const QStringView zone = match.capturedView(8);
    if (zone == QLatin1String("Z"))
        result.utc_offset = 0;
    else if (!zone.isEmpty()) {
        const int offset = (number(10) * 60 + number(11)) * 60;
        result.utc_offset = match.capturedView(9) == QLatin1String("-") ? -offset : offset;
    }
    return result;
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
