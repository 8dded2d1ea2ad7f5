#pragma once

#include <QString>

namespace tervalis {

// Words for the values that are not finite: "nan", "inf", "-inf" as a float's text
// reads, or "NaN", "Infinity", "-Infinity" as JSON documents carry them.
enum class NonFiniteWords { Repr, Json };

// The shortest decimal text that reads back as the same double: plain notation with at
// least one digit after the point while the decimal exponent lies from -4 to 15
// ("100.0", "0.0001", "-0.0"), otherwise exponent notation with a sign and at least two
// exponent digits ("1e-05", "1.5e+16"). A float is passed widened to double, so a stored
// 0.1f gives "0.10000000149011612".
QString float_repr(double value, NonFiniteWords words = NonFiniteWords::Repr);

// The same form from the shortest digits that read back as the same 32-bit float: a value kept
// as a float32 reads as it was typed (0.1f gives "0.1", 12.3f "12.3", 1e-05f "1e-05").
QString float32_repr(float value, NonFiniteWords words = NonFiniteWords::Repr);

}  // namespace tervalis
