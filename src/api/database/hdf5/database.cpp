#include "api/database/hdf5/database.h"

#include "api/database/hdf5/project.h"
#include "api/database/hdf5/unit.h"

namespace tervalis::hdf5 {

Database::Database(std::shared_ptr<Project> project, h5::Group h5_object)
    : H5Object(std::move(h5_object)), project_(std::move(project))
{
}

QString Database::name() const
{
    return text_value("name");
}

void Database::set_name(const QString& value)
{
    set_value("name", value);
}

std::shared_ptr<BaseProject> Database::parent() const
{
    return project_;
}

QList<std::shared_ptr<BaseUnit>> Database::units_list() const
{
    return QList<std::shared_ptr<BaseUnit>>(units_.begin(), units_.end());
}

quint64 Database::glid() const
{
    return required_value("glid").to_uint();
}

CollectorUnitsTypes Database::collector_units_types() const
{
    return array_value<int, units_type_count>("collector_units_types");
}

void Database::set_collector_units_types(const CollectorUnitsTypes& value)
{
    set_array_value("collector_units_types", value);
}

CollectorZeroDbLevels Database::collector_zero_db_levels() const
{
    return array_value<float, units_type_count>("collector_zero_db_levels");
}

void Database::set_collector_zero_db_levels(const CollectorZeroDbLevels& value)
{
    set_array_value("collector_zero_db_levels", value);
}

}  // namespace tervalis::hdf5
