/*
 * Turns stored measurement data into the times, values and status words that reports print. Both
 * alarm words come from alert_word; they differ in the checks made before it and in the text for a
 * status without a word of its own.
 */
#include "reports/measurementtexts.h"

#include "reports/base.h"

#include <QCoreApplication>

#include <algorithm>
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

ClockTime measurement_time(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                           const QString& data_key)
{
    const ParameterValue value = project.get_data_parameter(spec, data_key, QStringLiteral("datetime"));
    const QString* text = std::get_if<QString>(&value);
    // `text` points into `value`, which therefore has to stay a named local. A parameter that
    // holds no text gives a default ClockTime and goes through the same validity check.
    if (const ClockTime time = text ? stored_clock_time(*text) : ClockTime(); time.is_valid())
        return time;
    throw ReportError(QCoreApplication::translate("ReportGenerator",
                                                  "Measurement %1 of \"%2\" has no valid date and time")
                          .arg(data_key, spec_path(*spec)));
}

QString measurement_time_text(const ClockTime& time)
{
    return time.date.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') +
           time.time.toString(QStringLiteral("HH:mm:ss"));
}

ScalarValues named_scalar_values(const RangeEntry& range, ScalarValues values)
{
    if (range.values_names[0])
        return values;
    const auto named = std::find_if(range.values_names.begin(), range.values_names.end(),
                                    [](const std::optional<ScalarData>& name) { return name.has_value(); });
    if (named != range.values_names.end()) {
        // Position 0 is known to be unnamed here, so the target is another position and the reset
        // cannot erase the moved value. With values 7.5, 1, 40 and only position 2 named, position
        // 0 ends empty, 1 keeps its 1 and 2 holds 7.5.
        values[std::size_t(named - range.values_names.begin())] = values[0];
        values[0].reset();
    }
    return values;
}

QString result_alarm_word(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                          const QString& data_key)
{
    // The first failed check decides the word, so the alert status is reported only for a
    // measurement with matching parameters and reliable data.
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
