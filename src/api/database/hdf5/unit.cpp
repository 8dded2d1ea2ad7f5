/*
 * Presents a unit of the HDF5 store: simple properties are read from and written to attributes of
 * its group, while the child lists come from members that Project fills and empties. A shared
 * pointer keeps the database alive and leads to the project.
 */
#include "api/database/hdf5/unit.h"

#include "api/database/hdf5/database.h"
#include "api/database/hdf5/diagram.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/route.h"

namespace tervalis::hdf5 {

Unit::Unit(std::shared_ptr<Database> database, h5::Group h5_object)
    : DescribedObject(std::move(h5_object)), database_(std::move(database))
{
}

int Unit::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BaseDatabase> Unit::parent() const
{
    return database_;
}

QList<std::shared_ptr<BasePoint>> Unit::points_list() const
{
    // A list of Point pointers does not convert to one of base pointers, so a new list is built.
    // Project can therefore delete children while walking such a list.
    return QList<std::shared_ptr<BasePoint>>(points_.begin(), points_.end());
}

QList<std::shared_ptr<BaseDiagram>> Unit::diagrams_list() const
{
    return QList<std::shared_ptr<BaseDiagram>>(diagrams_.begin(), diagrams_.end());
}

QList<std::shared_ptr<BaseRoute>> Unit::routes_list() const
{
    return QList<std::shared_ptr<BaseRoute>>(routes_.begin(), routes_.end());
}

QList<std::shared_ptr<BaseBalancing>> Unit::balancing_list() const
{
    // Always empty in this store.
    return {};
}

QDateTime Unit::last_change_datetime() const
{
    return datetime_value("last_change_datetime");
}

void Unit::set_last_change_datetime(const QDateTime& value)
{
    set_datetime_value("last_change_datetime", value);
}

int Unit::stationary_time() const
{
    return int_value("stationary_time");
}

void Unit::set_stationary_time(int value)
{
    set_value("stationary_time", value);
}

Project* Unit::project() const
{
    return database_->project();
}

}  // namespace tervalis::hdf5
