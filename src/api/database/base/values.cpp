#include "api/database/base/values.h"

namespace tervalis {

ScalarNumbers scalar_numbers(const ScalarValues& values)
{
    ScalarNumbers numbers{};
    for (std::size_t i = 0; i < values.size(); ++i)
        numbers[i] = values[i].value_or(std::numeric_limits<double>::quiet_NaN());
    return numbers;
}

QString make_data_key(const QDateTime& datetime, qint64 id)
{
    return datetime.toString(QStringLiteral("yyMMdd_HHmmss_")) + QString::number(id);
}

}  // namespace tervalis
