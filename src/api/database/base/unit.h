#pragma once

// Units (machines) of a database and their balancing records.

#include "api/database/base/changes.h"
#include "api/database/base/object.h"

#include <QDateTime>
#include <QList>

#include <memory>

namespace tervalis {

// A rotor-balancing record of a unit; the project keeps none, so every unit's list is empty.
class BaseBalancing : public BaseDescribedObject {
public:
    virtual int pellix_id() const = 0;

    void apply(const BalancingChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

class BaseUnit : public BaseDescribedObject {
public:
    // Collector identifier, unique among the units of the database.
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BaseDatabase> parent() const = 0;
    virtual QList<std::shared_ptr<BasePoint>> points_list() const = 0;
    int points_count() const;
    virtual QList<std::shared_ptr<BaseDiagram>> diagrams_list() const = 0;
    int diagrams_count() const;
    virtual QList<std::shared_ptr<BaseRoute>> routes_list() const = 0;
    int routes_count() const;
    virtual QList<std::shared_ptr<BaseBalancing>> balancing_list() const = 0;
    int balancing_count() const;

    // Kept to whole seconds.
    virtual QDateTime last_change_datetime() const = 0;
    virtual void set_last_change_datetime(const QDateTime& value) = 0;
    // Stationarity time in hours, sent to the collector.
    virtual int stationary_time() const = 0;
    virtual void set_stationary_time(int value) = 0;

    // The first point, in list order, with that collector identifier, or nullptr.
    std::shared_ptr<BasePoint> point_by_pellix_id(int point_id) const;

    void apply(const UnitChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

}  // namespace tervalis
