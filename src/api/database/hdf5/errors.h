#pragma once

// Errors raised by the project store itself; the HDF5 layer raises its own (h5/error.h).

#include "utils/error.h"

namespace tervalis::hdf5 {

// A store operation that cannot be done: an object of another project or one already deleted,
// a closed project, a value the stored layout cannot hold, no identifier left.
class StoreError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("StoreError"); }
};

// An HDF5 file that is not a project file (it has no "DATABASES" group).
class NotAProjectError : public StoreError {
public:
    using StoreError::StoreError;
    QString kind() const override { return QStringLiteral("NotAProjectError"); }
};

}  // namespace tervalis::hdf5
