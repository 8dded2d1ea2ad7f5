#pragma once

#include "utils/error.h"

namespace tervalis::pellix {

// A collector measurement whose records cannot make a measurement of the project: the
// download skips it and goes on with the next one.
class ScalarDataError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ScalarDataError"); }
};

// A project object that the collector's records cannot hold as it is: a text too long for
// its field or with a character outside cp1251, a number outside its field, a time the
// collector cannot keep, a missing parent or link. The message names the object. Raised
// before anything is written into a record.
class ConversionError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ConversionError"); }
};

}  // namespace tervalis::pellix
