#pragma once

// A collector database of the project: a group under "DATABASES".

#include "api/database/base/database.h"
#include "api/database/hdf5/childnumbers.h"
#include "api/database/hdf5/h5object.h"

#include <QList>

#include <memory>

namespace tervalis::hdf5 {

class Database final : public BaseDatabase, public H5Object {
public:
    // Keeps the project and the group; reads nothing. Only the project makes databases.
    Database(std::shared_ptr<Project> project, h5::Group h5_object);

    QString name() const override;
    void set_name(const QString& value) override;
    std::shared_ptr<BaseProject> parent() const override;
    QList<std::shared_ptr<BaseUnit>> units_list() const override;
    quint64 glid() const override;
    CollectorUnitsTypes collector_units_types() const override;
    void set_collector_units_types(const CollectorUnitsTypes& value) override;
    // The stored 32-bit floats: 0.0003 reads back as 0.0003000000142492354 once widened.
    CollectorZeroDbLevels collector_zero_db_levels() const override;
    void set_collector_zero_db_levels(const CollectorZeroDbLevels& value) override;

    Project* project() const override { return project_.get(); }
    // The units as store objects, a new list.
    QList<std::shared_ptr<Unit>> units() const { return units_; }

private:
    std::shared_ptr<Project> project_;
    QList<std::shared_ptr<Unit>> units_;
    detail::ChildNumbers unit_numbers_;

    friend class Project;
};

}  // namespace tervalis::hdf5
