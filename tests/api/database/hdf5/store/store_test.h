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

inline hdf5::H5Object& storage(const std::shared_ptr<BaseObject>& object)
{
    return dynamic_cast<hdf5::H5Object&>(*object);
}

// The member name of the object's group or dataset in its container.
inline QString group_name(const hdf5::H5Object& object)
{
    const std::string path = object.h5_object().path();
    return QString::fromStdString(path.substr(path.rfind('/') + 1));
}

// Every group and dataset below `object` with its attributes, for comparing whole files.
using Snapshot = std::vector<std::pair<std::string, std::vector<std::pair<std::string, h5::Value>>>>;
inline void take_snapshot(const h5::Object& object, Snapshot& snapshot)
{
    snapshot.emplace_back(object.path(), object.read_attributes());
    if (!object.is_group())
        return;
    const h5::Group& group = static_cast<const h5::Group&>(object);
    for (const std::string& name : group.member_names())
        take_snapshot(group.open(name), snapshot);
}
inline Snapshot snapshot(hdf5::Project& project)
{
    Snapshot result;
    take_snapshot(project.h5_file().root(), result);
    return result;
}

inline QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store's clock, standing at one time.
class FixedClock final : public hdf5::StoreClock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }

private:
    QDateTime now_;
};

// Number of HDF5 files the process holds open.
inline ssize_t open_h5_files()
{
    return H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE);
}

}  // namespace tervalis::testing
