#include "reports/numbertext.h"

#include "utils/pyfloat.h"

#include <charconv>
#include <cmath>

namespace tervalis {

namespace {

// std::to_chars with a precision rounds the exact binary value, ties to even, in no locale.
QString fixed_text(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

QString result_value_text(double value)
{
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return fixed_text(value, 2);
}

QString latest_value_text(double value)
{
    if (!std::isfinite(value))
        return float_repr(value);
    const QByteArray rounded = fixed_text(value, 3).toLatin1();
    double back = 0.0;
    std::from_chars(rounded.constData(), rounded.constData() + rounded.size(), back);
    return float_repr(back);
}

}  // namespace tervalis
