#pragma once

// A balancing record of a unit. The project file keeps none: nothing makes, loads or deletes
// one, and every unit's balancing list is empty.

#include "api/database/base/unit.h"
#include "api/database/hdf5/h5object.h"

#include <memory>

namespace tervalis::hdf5 {

class Balancing final : public DescribedObject<BaseBalancing> {
public:
    // Keeps the unit and the group; reads nothing.
    Balancing(std::shared_ptr<Unit> unit, h5::Group h5_object);

    int pellix_id() const override;

    Project* project() const override;
    const std::shared_ptr<Unit>& unit() const { return unit_; }

private:
    std::shared_ptr<Unit> unit_;
};

}  // namespace tervalis::hdf5
