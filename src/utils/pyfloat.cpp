/*
 * Turns a double or a float into the shortest decimal text that reads back as the same value. Both
 * public functions go through one template, which takes the digits and the exponent from
 * std::to_chars and then lays them out itself in plain or exponent notation. The argument's own
 * type decides how many digits are needed, so a float must reach the template unwidened.
 */
#include "utils/pyfloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tervalis {

namespace {

template <typename Number>
QString repr_text(Number value, NonFiniteWords words)
{
    const bool json = words == NonFiniteWords::Json;
    if (std::isnan(value))
        return json ? QStringLiteral("NaN") : QStringLiteral("nan");
    if (std::isinf(value)) {
        if (value > 0)
            return json ? QStringLiteral("Infinity") : QStringLiteral("inf");
        return json ? QStringLiteral("-Infinity") : QStringLiteral("-inf");
    }

    // Shortest round-trip digits of the value's own type in the form [-]d[.ddd]e(+|-)dd.
    char sci[32];
    // The longest double takes 24 characters here (sign, 17 digits, point, e, sign, three exponent
    // digits), so sci and digits both have room.
    const char* const sci_end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* const e = std::find(p, sci_end, 'e');
    char digits[20];
    int count = 0;
    for (const char* d = p; d != e; ++d)
        if (*d != '.')
            digits[count++] = *d;
    int exponent = 0;
    const char* exponent_begin = e + 1;
    // std::from_chars reads a minus sign but refuses a plus, so the plus has to be skipped first.
    if (*exponent_begin == '+')
        ++exponent_begin;
    std::from_chars(exponent_begin, sci_end, exponent);

    char out[40];
    int n = 0;
    if (negative)
        out[n++] = '-';
    if (exponent < -4 || exponent >= 16) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            for (int i = 1; i < count; ++i)
                out[n++] = digits[i];
        }
        out[n++] = 'e';
        out[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            out[n++] = '0';
        n = int(std::to_chars(out + n, out + sizeof out, magnitude).ptr - out);
    } else if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        // With digits 15 and exponent -4 this writes three zeros after the point: 0.00015.
        for (int i = 0; i < -exponent - 1; ++i)
            out[n++] = '0';
        for (int i = 0; i < count; ++i)
            out[n++] = digits[i];
    } else {
        // Digits 125 with exponent 3 give "1250.0", padded with zeros; with exponent 1 they give
        // "12.5".
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i)
            out[n++] = i < count ? digits[i] : '0';
        out[n++] = '.';
        if (count <= whole)
            out[n++] = '0';
        for (int i = whole; i < count; ++i)
            out[n++] = digits[i];
    }
    return QString::fromLatin1(out, n);
}

}  // namespace

QString float_repr(double value, NonFiniteWords words)
{
    return repr_text(value, words);
}

QString float32_repr(float value, NonFiniteWords words)
{
    return repr_text(value, words);
}

}  // namespace tervalis
