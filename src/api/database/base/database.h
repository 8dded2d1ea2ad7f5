#pragma once

// Collector databases of the project.

#include "api/database/base/changes.h"
#include "api/database/base/object.h"
#include "api/database/base/values.h"

#include <QList>
#include <QString>

#include <memory>

namespace tervalis {

// A collector database: the root of one tree of units. Its name has no length limit and no
// check; it has no description.
class BaseDatabase : public BaseObject {
public:
    virtual QString name() const = 0;
    virtual void set_name(const QString& value) = 0;
    virtual std::shared_ptr<BaseProject> parent() const = 0;
    virtual QList<std::shared_ptr<BaseUnit>> units_list() const = 0;
    // Identifier shared with the collector: bit 63 clear (below 2^56) for a database made in a
    // project, set for one made on the collector.
    virtual quint64 glid() const = 0;
    // Representation type per units type: 0 root mean square ("STD"), 1 peak, 2 peak-to-peak.
    virtual CollectorUnitsTypes collector_units_types() const = 0;
    virtual void set_collector_units_types(const CollectorUnitsTypes& value) = 0;
    // The value that stands for 0 dB, per units type.
    virtual CollectorZeroDbLevels collector_zero_db_levels() const = 0;
    virtual void set_collector_zero_db_levels(const CollectorZeroDbLevels& value) = 0;

    // The first unit, in list order, with that collector identifier, or nullptr.
    std::shared_ptr<BaseUnit> unit_by_pellix_id(int unit_id) const;

    void apply(const DatabaseChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

}  // namespace tervalis
