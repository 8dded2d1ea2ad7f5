#pragma once

#include "utils/error.h"

#include <QString>

#include <concepts>
#include <string>

namespace tervalis::h5 {

namespace detail {
QString storage_translated(const char* source);
inline QString storage_argument(const std::string& text) { return QString::fromStdString(text); }
inline QString storage_argument(const char* text) { return QString::fromUtf8(text); }
inline QString storage_argument(const QString& text) { return text; }
template <std::integral Number>
QString storage_argument(Number number)
{
    return QString::number(number);
}
}  // namespace detail

// The layer's own words for an error text: `source`, a text of the context "Storage" (marked
// where it is written with QT_TRANSLATE_NOOP), in the interface's language, its %1, %2 ... filled
// in one pass with `arguments` (texts or whole numbers).
template <typename... Arguments>
std::string storage_text(const char* source, const Arguments&... arguments)
{
    if constexpr (sizeof...(arguments) == 0)
        return detail::storage_translated(source).toStdString();
    else
        return detail::storage_translated(source).arg(detail::storage_argument(arguments)...).toStdString();
}

// Any failure of the HDF5 layer; the text ends with the HDF5 error stack where the
// library reported one.
class Error : public tervalis::Error {
public:
    using tervalis::Error::Error;
    explicit Error(const char* message) : tervalis::Error(std::string(message)) {}
    QString kind() const override { return QStringLiteral("HDF5Error"); }
};

// A file operation that the system refused: code() is its error number and reason() the C
// library's text of it, as the error's own text holds it (system_error_text gives the number's
// text in the interface's language).
class SystemError : public Error {
public:
    SystemError(const std::string& message, int code);
    QString kind() const override { return QStringLiteral("SystemError"); }

    int code() const { return code_; }
    std::string reason() const;
    // No room left on the file's volume, or none left to its owner.
    bool disk_full() const;

private:
    int code_;
};

// A failed call of the library in which the system refused to write the file or its journal (a
// full disk, a volume gone, a size limit).
class WriteError : public SystemError {
public:
    using SystemError::SystemError;
    QString kind() const override { return QStringLiteral("WriteError"); }
};

// Memory failed to hold a change that the file could not take yet: the changes since its last save
// are whole nowhere, so they can be written to no file (code() is ENOMEM).
class ChangesLostError : public WriteError {
public:
    using WriteError::WriteError;
    QString kind() const override { return QStringLiteral("ChangesLostError"); }
};

// A member, attribute or file that is not there.
class NotFoundError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("NotFoundError"); }
};

// A value that the stored type or shape cannot take (out of range, wrong count, wrong kind),
// or a stored type the layer cannot read.
class ValueError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ValueError"); }
};

// A file that is no HDF5 file: it has the signature nowhere the library looks for it.
class NotHdf5Error : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("NotHdf5Error"); }
};

// A file that another program holds open.
class LockedError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("LockedError"); }
};

// An open file that its path no longer names: it was removed, renamed or replaced by another
// file while open.
class FileGoneError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("FileGoneError"); }
};

}  // namespace tervalis::h5
