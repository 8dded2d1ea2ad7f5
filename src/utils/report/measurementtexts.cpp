/*
 * Reads the stored time of a measurement and picks the Russian words for its alarm state. Time
 * text is matched against a strict pattern and becomes a UTC QDateTime, or a ReportError is
 * thrown. Both alarm functions share one switch and differ in the word they give for a status it
 * does not name.
 */
#include "utils/report/measurementtexts.h"

#include "utils/report/base.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <variant>

namespace tervalis {

namespace {

QString alert_word(AlertStatus status, const QString& otherwise)
{
    switch (status) {
    case AlertStatus::NORMAL:
        return QStringLiteral("норма");
    case AlertStatus::ATTENTION:
        return QStringLiteral("внимание");
    case AlertStatus::WARNING:
        return QStringLiteral("предупреждение");
    case AlertStatus::ALERT:
        return QStringLiteral("авария");
    default:
        return otherwise;
    }
}

}  // namespace

QDateTime measurement_time(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                           const QString& data_key)
{
    // A zone suffix is accepted but does not shift the clock reading: 10:20:30+03:00 stays
    // 10:20:30.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:Z|[+-]\d{2}:?\d{2})?$)"));
    const ParameterValue value = project.get_data_parameter(spec, data_key, QStringLiteral("datetime"));
    const QString* text = std::get_if<QString>(&value);
    // A value that is not text gets an empty match and so ends in the same error as badly formed
    // text.
    const QRegularExpressionMatch match = text ? form.match(*text) : QRegularExpressionMatch();
    if (match.hasMatch()) {
        const auto field = [&](int i) { return match.captured(i).toInt(); };
        // The fraction is padded or cut to three digits: "5" gives 500, "123456" gives 123, and
        // none gives 0.
        const int msec = match.captured(7).leftJustified(3, u'0', true).toInt();
        const QDate date(field(1), field(2), field(3));
        const QTime time(field(4), field(5), field(6), msec);
        // The pattern checks digit counts only, so a month 13 or an hour 25 is caught here.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    throw ReportError(QCoreApplication::translate("ReportGenerator",
                                                  "Measurement %1 of \"%2\" has no valid date and time")
                          .arg(data_key, spec_path(*spec)));
}

QString measurement_time_text(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd.MM.yy HH:mm:ss"));
}

QString result_alarm_word(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                          const QString& data_key)
{
    // The order sets the priority: the alert status counts only when the parameters match and the
    // data is reliable.
    if (!project.get_data_parameters_validity_status(spec, data_key))
        return QStringLiteral("несоответствие параметров замера");
    if (!project.get_data_reliability_status(spec, data_key))
        return QStringLiteral("недостоверность данных");
    return alert_word(project.get_data_alert_status(spec, data_key), QStringLiteral("нет информации"));
}

QString latest_alarm_word(AlertStatus status)
{
    return alert_word(status, QStringLiteral("-"));
}

}  // namespace tervalis
