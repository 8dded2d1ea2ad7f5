#pragma once

// Shared pieces of the store's tests.

#include "fixtures/projects.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <hdf5.h>

#include <QFile>

namespace tervalis::testing {

// The stored type of an attribute of a store object.
inline std::optional<h5::Type> stored_type(const hdf5::H5Object& object, const char* name)
{
    return object.h5_object().attribute_info(name).type;
}

inline QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Number of HDF5 files the process holds open.
inline ssize_t open_h5_files()
{
    return H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE);
}

}  // namespace tervalis::testing
