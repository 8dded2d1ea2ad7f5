#pragma once

// The system's reasons for a failure in the interface's language, where the C library has its
// messages in that language (the translation names the locale); else as the system gave them.

#include <QString>

namespace tervalis {

// The C library's message for the error number.
QString system_error_text(int code);

// A message of the C library for an error (as it or Qt gave it, in English or in the process's
// locale) in the interface's language; any other text as it is.
QString system_reason(const QString& reason);

// The line with the system's reason that ends it, after the last ": ", in the interface's
// language.
QString with_system_reason(const QString& line);

}  // namespace tervalis
