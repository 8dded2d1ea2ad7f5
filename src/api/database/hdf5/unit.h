#pragma once

// A unit (machine) of a database: a group under the database's "UNITS".

#include "api/database/base/diagram.h"
#include "api/database/base/route.h"
#include "api/database/base/unit.h"
#include "api/database/hdf5/childnumbers.h"
#include "api/database/hdf5/h5object.h"

#include <QList>

#include <memory>

namespace tervalis::hdf5 {

class Unit final : public DescribedObject<BaseUnit> {
public:
    // Keeps the database and the group; reads nothing. Only the project makes units.
    Unit(std::shared_ptr<Database> database, h5::Group h5_object);

    int pellix_id() const override;
    std::shared_ptr<BaseDatabase> parent() const override;
    QList<std::shared_ptr<BasePoint>> points_list() const override;
    QList<std::shared_ptr<BaseDiagram>> diagrams_list() const override;
    QList<std::shared_ptr<BaseRoute>> routes_list() const override;
    // Always a new empty list: the project file keeps no balancing records.
    QList<std::shared_ptr<BaseBalancing>> balancing_list() const override;
    QDateTime last_change_datetime() const override;
    void set_last_change_datetime(const QDateTime& value) override;
    int stationary_time() const override;
    void set_stationary_time(int value) override;

    Project* project() const override;
    const std::shared_ptr<Database>& database() const { return database_; }
    // The points, diagrams and routes as store objects, new lists.
    QList<std::shared_ptr<Point>> points() const { return points_; }
    QList<std::shared_ptr<Diagram>> diagrams() const { return diagrams_; }
    QList<std::shared_ptr<Route>> routes() const { return routes_; }

private:
    std::shared_ptr<Database> database_;
    QList<std::shared_ptr<Point>> points_;
    QList<std::shared_ptr<Diagram>> diagrams_;
    QList<std::shared_ptr<Route>> routes_;
    detail::ChildNumbers point_numbers_;
    detail::ChildNumbers diagram_numbers_;
    detail::ChildNumbers route_numbers_;

    friend class Project;
};

}  // namespace tervalis::hdf5
