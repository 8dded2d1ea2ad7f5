/*
 * Checks and converts a Value on its way into a numeric field that is set by name. The field types
 * in the header call these functions from their from_value, and each either returns a number that
 * fits or throws EncodeError.
 */
#include "api/files/pellix/structs/engine.h"

#include <QCoreApplication>

#include <cmath>

namespace tervalis::pellix::layout::detail {

void wrong_kind(const char* expected)
{
    // Callers pass the phrase untranslated, marked with QT_TRANSLATE_NOOP; it is looked up here,
    // when the message is built.
    throw EncodeError(
        QString(),
        QCoreApplication::translate("Records", "needs %1").arg(QCoreApplication::translate("Records", expected)));
}

std::int64_t integer_in_range(const Value& value, std::int64_t low, std::int64_t high)
{
    const auto refuse = [&](const QString& shown) {
        throw EncodeError(
            QString(), QCoreApplication::translate("Records", "%1 is outside %2 to %3").arg(shown).arg(low).arg(high));
    };
    if (const auto* i = value.get_if<std::int64_t>()) {
        if (*i < low || *i > high)
            refuse(QString::number(*i));
        return *i;
    }
    if (const auto* u = value.get_if<std::uint64_t>()) {
        // Only the upper bound is tested: low is zero or negative for the integer fields, and high
        // is never negative, so the cast keeps its value.
        if (*u > std::uint64_t(high))
            refuse(QString::number(*u));
        return std::int64_t(*u);
    }
    wrong_kind(QT_TRANSLATE_NOOP("Records", "an integer"));
}

std::uint64_t unsigned_integer(const Value& value)
{
    if (const auto* u = value.get_if<std::uint64_t>())
        return *u;
    if (const auto* i = value.get_if<std::int64_t>()) {
        // Tested before the cast, which would turn -1 into 18446744073709551615.
        if (*i < 0)
            throw EncodeError(QString(), QCoreApplication::translate("Records", "%1 is outside 0 to %2")
                                             .arg(*i)
                                             .arg(std::numeric_limits<std::uint64_t>::max()));
        return std::uint64_t(*i);
    }
    wrong_kind(QT_TRANSLATE_NOOP("Records", "an integer"));
}

float single_precision(const Value& value)
{
    double d = 0.0;
    if (const auto* x = value.get_if<double>())
        d = *x;
    else if (const auto* i = value.get_if<std::int64_t>())
        d = double(*i);
    else if (const auto* u = value.get_if<std::uint64_t>())
        d = double(*u);
    else
        wrong_kind(QT_TRANSLATE_NOOP("Records", "a number"));
    // Halfway between the largest float and 2^128: from here on a value rounds to infinity.
    constexpr double overflow = 0x1.ffffffp127;
    // Infinity and NaN go through as they are; only a finite number that would turn into infinity
    // is refused.
    if (std::isfinite(d) && std::fabs(d) >= overflow)
        throw EncodeError(QString(), QCoreApplication::translate("Records", "%1 is beyond single precision").arg(d));
    return narrowed_float(d);
}

}  // namespace tervalis::pellix::layout::detail
