#pragma once

#include "utils/error.h"

#include <string>
#include <utility>

namespace tervalis::h5 {

// Any failure of the HDF5 layer; the text ends with the HDF5 error stack where the
// library reported one.
class Error : public tervalis::Error {
public:
    using tervalis::Error::Error;
    explicit Error(const char* message) : tervalis::Error(std::string(message)) {}
    QString kind() const override { return QStringLiteral("HDF5Error"); }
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

// A write to a file that the system refused (a full disk, a volume gone, a size limit): code()
// is the system's error number and reason() its text, without the library's error stack.
class WriteError : public Error {
public:
    WriteError(const std::string& message, int code, std::string reason)
        : Error(message), code_(code), reason_(std::move(reason))
    {
    }
    QString kind() const override { return QStringLiteral("WriteError"); }

    int code() const { return code_; }
    const std::string& reason() const { return reason_; }
    // No room left on the file's volume, or none left to its owner.
    bool disk_full() const;

private:
    int code_;
    std::string reason_;
};

}  // namespace tervalis::h5
