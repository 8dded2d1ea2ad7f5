/*
 * Turns absent scalars into NaN for the rules and builds data keys from clock time and identifier.
 */
#include "api/database/base/values.h"

namespace tervalis {

ScalarNumbers scalar_numbers(const ScalarValues& values)
{
    ScalarNumbers numbers{};
    for (std::size_t i = 0; i < values.size(); ++i)
        numbers[i] = values[i].value_or(std::numeric_limits<double>::quiet_NaN());
    return numbers;
}

QString make_data_key(const ClockTime& datetime, qint64 id)
{
    const QDate& d = datetime.date;
    const QTime& t = datetime.time;
    // The id is appended separately because %d takes an int, not a qint64.
    return QString::asprintf("%02d%02d%02d_%02d%02d%02d_", d.year() % 100, d.month(), d.day(), t.hour(), t.minute(),
                             t.second()) +
           QString::number(id);
}

}  // namespace tervalis
