#pragma once

// Errors raised by the project model itself.

#include "utils/error.h"

namespace tervalis {

// A value of the right type that a static check of the model refuses ("Value is too big",
// "Wrong image coordinate", ...). The messages are fixed English texts.
class ValueCheckError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ValueCheckError"); }
};

// A value given by member name whose type or list length does not fit the member.
class ParameterTypeError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ParameterTypeError"); }
};

}  // namespace tervalis
