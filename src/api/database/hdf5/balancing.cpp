#include "api/database/hdf5/balancing.h"

#include "api/database/hdf5/unit.h"

namespace tervalis::hdf5 {

Balancing::Balancing(std::shared_ptr<Unit> unit, h5::Group h5_object)
    : DescribedObject(std::move(h5_object)), unit_(std::move(unit))
{
}

int Balancing::pellix_id() const
{
    return int_value("pellix_id");
}

Project* Balancing::project() const
{
    return unit_->project();
}

}  // namespace tervalis::hdf5
