#pragma once

#include "utils/error.h"

#include <string>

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

// Text of the calling thread's HDF5 error stack, outermost call first, one entry a line;
// empty when the stack is empty. Clears the stack.
std::string take_error_stack();

}  // namespace tervalis::h5
