#pragma once

// The system's reasons for a failure in the interface's language, where the C library has its
// messages in that language (the translation names the locale); else as the system gave them.

#include <QFileDevice>
#include <QString>

#include <cerrno>
#include <optional>
#include <utility>

namespace tervalis {

// The C library's message for the error number.
QString system_error_text(int code);

// Why the system refused a file operation: its error number; a refusal that comes with no
// number (a device of our own, a refusal the program makes) has its text instead.
class SystemRefusal {
public:
    explicit SystemRefusal(int code, QString given = {}) : code_(code), given_(std::move(given)) {}
    explicit SystemRefusal(QString given) : code_(0), given_(std::move(given)) {}

    // 0 where there is none.
    int code() const { return code_; }
    // The system's message for the number in the interface's language; else the given text.
    QString text() const { return code_ > 0 ? system_error_text(code_) : given_; }

private:
    int code_;
    QString given_;
};

// Runs `call`, an operation on `file` that tells whether it succeeded; a failure gives the error
// number the system left behind it, or where it left none the file's own text.
template <class Call>
std::optional<SystemRefusal> refusal_of(const QFileDevice& file, Call&& call)
{
    errno = 0;
    if (call())
        return std::nullopt;
    return SystemRefusal(errno, file.errorString());
}

}  // namespace tervalis
