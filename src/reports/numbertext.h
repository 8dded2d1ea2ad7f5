#pragma once

// Number texts of the reports. Settings values, kept as 32-bit floats, are written by
// float32_repr (utils/pyfloat.h).

#include <QString>

namespace tervalis {

// A measurement result: fixed point with two decimals, correctly rounded from the exact value
// of the double (ties to even), "-" kept on a negative value that rounds to zero, "inf"/"-inf".
QString result_value_text(double value);

// A latest value: rounded to three decimals on the exact value (ties to even), then written as
// the shortest text that reads back as the rounded double (float_repr).
QString latest_value_text(double value);

}  // namespace tervalis
