/*
 * Turns a ParameterValue into the C++ type a member needs, or throws a ParameterTypeError that
 * names the parameter. The typed functions in detail fetch the held alternative through held or
 * held_list, which check the kind and the list length, and then narrow numbers through checked_int
 * or checked_float. Message texts come from one table of kind names that is indexed by the
 * variant's alternative, so the table and the variant must change together. Nothing is kept
 * between calls.
 */
#include "api/database/base/parameters.h"

#include "api/database/base/errors.h"
#include "api/database/base/propertytable.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace tervalis {

namespace {


// Kind names, in the order of ParameterValue's alternatives.
const char* const kind_names[] = {
    QT_TRANSLATE_NOOP("ParameterValue", "nothing"),
    QT_TRANSLATE_NOOP("ParameterValue", "a boolean"),
    QT_TRANSLATE_NOOP("ParameterValue", "an integer"),
    QT_TRANSLATE_NOOP("ParameterValue", "a number"),
    QT_TRANSLATE_NOOP("ParameterValue", "a text"),
    QT_TRANSLATE_NOOP("ParameterValue", "a date and time"),
    QT_TRANSLATE_NOOP("ParameterValue", "a list of booleans"),
    QT_TRANSLATE_NOOP("ParameterValue", "a list of integers"),
    QT_TRANSLATE_NOOP("ParameterValue", "a list of numbers"),
    QT_TRANSLATE_NOOP("ParameterValue", "a picture array"),
};
// This catches a missing or extra name but not a wrong order; the literal indexes into kind_names
// further down depend on the order as well.
static_assert(std::size(kind_names) == std::variant_size_v<ParameterValue>);

// Expectations that match no single alternative of the variant, kept outside the table so that its
// indexes stay aligned.
const char* const integer_or_nothing = QT_TRANSLATE_NOOP("ParameterValue", "an integer or nothing");
const char* const alert_status_kind = QT_TRANSLATE_NOOP("ParameterValue", "an alert status from 0 to 4");

// The context must equal the one in the QT_TRANSLATE_NOOP marks, otherwise the lookup finds no
// translation and returns the source text.
QString translated(const char* text)
{
    return QCoreApplication::translate("ParameterValue", text);
}

[[noreturn]] void wrong_kind(const QString& name, const char* expected, const ParameterValue& value)
{
    // The three texts go into one arg() call, which fills the places in a single pass, so a "%2"
    // inside a parameter name is not taken for a place marker.
    throw ParameterTypeError(QCoreApplication::translate("ParameterValue", "Parameter \"%1\" expects %2, not %3")
                                 .arg(name, translated(expected), parameter_kind_name(value)));
}

[[noreturn]] void wrong_length(const QString& name, qsizetype expected, qsizetype given)
{
    throw ParameterTypeError(QCoreApplication::translate("ParameterValue", "Parameter \"%1\" expects %2 values, not %3")
                                 .arg(name)
                                 .arg(expected)
                                 .arg(given));
}

[[noreturn]] void out_of_range(const QString& name, const QString& value)
{
    throw ParameterTypeError(
        QCoreApplication::translate("ParameterValue", "Parameter \"%1\": the value %2 is out of range").arg(name, value));
}

// The range is tested on the 64-bit value, before the cast could change it: 3000000000 is refused
// instead of turning into another number.
int checked_int(const QString& name, qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        out_of_range(name, QString::number(value));
    return int(value);
}

float checked_float(const QString& name, double value)
{
    // Only finite values are tested, so NaN and the infinities pass through as their float
    // counterparts. 1e39 is refused, while 0.1 is accepted and rounded to the nearest float.
    if (std::isfinite(value) && std::abs(value) > double(std::numeric_limits<float>::max()))
        out_of_range(name, QString::number(value));
    return float(value);
}

// Returns a reference into the given value, so it is valid only while that value lives. The
// alternative must match exactly, since std::get_if does no conversion; wrong_kind does not
// return, which is why no return follows it.
template <class T>
const T& held(const QString& name, const ParameterValue& value, const char* expected)
{
    if (const T* held_value = std::get_if<T>(&value))
        return *held_value;
    wrong_kind(name, expected, value);
}

template <class T>
const QList<T>& held_list(const QString& name, const ParameterValue& value, const char* expected, qsizetype length)
{
    const QList<T>& list = held<QList<T>>(name, value, expected);
    // The length must be equal, so a shorter list is refused just like a longer one and no element
    // is filled in or dropped.
    if (list.size() != length)
        wrong_length(name, length, list.size());
    return list;
}

// Compares the contents of the names and not their pointers; the match is case-sensitive.
bool names_contain(const auto& names, const QString& name)
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == QLatin1String(n); });
}

}  // namespace

QString parameter_kind_name(const ParameterValue& value)
{
    return translated(kind_names[value.index()]);
}

bool is_data_parameter(const QString& name)
{
    return names_contain(data_parameter_names, name);
}

bool is_marker_parameter(const QString& name)
{
    return names_contain(marker_parameter_names, name);
}

namespace detail {

bool bool_parameter(const QString& name, const ParameterValue& value)
{
    return held<bool>(name, value, kind_names[1]);
}

int int_parameter(const QString& name, const ParameterValue& value)
{
    return checked_int(name, held<qint64>(name, value, kind_names[2]));
}

float float_parameter(const QString& name, const ParameterValue& value)
{
    // Integers are accepted here and need no range test, since the whole qint64 range lies within
    // that of float. Large ones may be rounded: 16777217 becomes 16777216.
    if (const qint64* integer = std::get_if<qint64>(&value))
        return float(*integer);
    return checked_float(name, held<double>(name, value, kind_names[3]));
}

QString text_parameter(const QString& name, const ParameterValue& value)
{
    return held<QString>(name, value, kind_names[4]);
}

QDateTime datetime_parameter(const QString& name, const ParameterValue& value)
{
    return held<QDateTime>(name, value, kind_names[5]);
}

std::optional<int> optional_int_parameter(const QString& name, const ParameterValue& value)
{
    // Nothing is a valid value here and becomes nullopt, so it has to be handled before held,
    // which would refuse it.
    if (std::holds_alternative<std::monostate>(value))
        return std::nullopt;
    return checked_int(name, held<qint64>(name, value, integer_or_nothing));
}

AlertStatus alert_status_parameter(const QString& name, const ParameterValue& value)
{
    const qint64 status = held<qint64>(name, value, alert_status_kind);
    // Tested as a 64-bit integer before the cast to the enumeration: 4 becomes ALERT, while 5 and
    // -1 throw.
    if (status < qint64(AlertStatus::DISABLED) || status > qint64(AlertStatus::ALERT))
        out_of_range(name, QString::number(status));
    return AlertStatus(status);
}

ImageArray image_parameter(const QString& name, const ParameterValue& value)
{
    return held<ImageArray>(name, value, kind_names[9]);
}

QList<bool> bool_list_parameter(const QString& name, const ParameterValue& value, qsizetype length)
{
    return held_list<bool>(name, value, kind_names[6], length);
}

QList<int> int_list_parameter(const QString& name, const ParameterValue& value, qsizetype length)
{
    QList<int> result;
    // The kind and length are checked once, before the first element is converted. An element out
    // of range throws with the name of the whole list and its own value, and the partial result is
    // discarded.
    for (qint64 element : held_list<qint64>(name, value, kind_names[7], length))
        result.append(checked_int(name, element));
    return result;
}

QList<float> float_list_parameter(const QString& name, const ParameterValue& value, qsizetype length)
{
    QList<float> result;
    // A list is either all integers or all doubles, so the held alternative decides once for the
    // whole list. Any other kind goes on to the double branch, whose held_list throws the kind
    // error.
    if (std::holds_alternative<QList<qint64>>(value)) {
        for (qint64 element : held_list<qint64>(name, value, kind_names[8], length))
            result.append(float(element));
        return result;
    }
    for (double element : held_list<double>(name, value, kind_names[8], length))
        result.append(checked_float(name, element));
    return result;
}

}  // namespace detail

}  // namespace tervalis
