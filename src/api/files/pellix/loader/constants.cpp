/*
 * Holds the lowest software version and modification accepted for each collector model, and
 * compares a collector's own with them.
 */
#include "api/files/pellix/loader/constants.h"

namespace tervalis::pellix {

const description::CodeTable<DeviceIndex, std::uint16_t>& required_version()
{
    static const description::CodeTable<DeviceIndex, std::uint16_t> table{
        {DeviceIndex::pellix2, 2},
        {DeviceIndex::morva2, 1},
    };
    return table;
}

const description::CodeTable<DeviceIndex, std::uint16_t>& required_subversion()
{
    static const description::CodeTable<DeviceIndex, std::uint16_t> table{
        {DeviceIndex::pellix2, 600},
        {DeviceIndex::morva2, 67},
    };
    return table;
}

bool needs_update(int device, int version, int subversion)
{
    const int required = required_version().at(device);
    // The modification counts just at the required version itself: for pellix2, 1.900 and 2.599
    // need an update, 2.600 and 3.0 do not.
    return version < required || (version == required && subversion < required_subversion().at(device));
}

}  // namespace tervalis::pellix
