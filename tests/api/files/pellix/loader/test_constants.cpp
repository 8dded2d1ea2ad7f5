/*
 * Checks the lookup of required collector versions by enumerator or numeric code, then the
 * comparison built on it. The last test feeds that comparison with the device, version and
 * subversion read back from generated settings records, so it depends on the fixture, the loader
 * and the tables agreeing on device codes.
 */
#include "loader_testing.h"

namespace tervalis::pellix::testing {
namespace {

TEST(CollectorVersions, AreLookedUpByModelOrByItsCode)
{
    EXPECT_EQ(required_version().at(DeviceIndex::morva2), 1);
    EXPECT_EQ(required_version().at(1), 1);
    EXPECT_EQ(required_subversion().at(DeviceIndex::pellix2), 600);
    EXPECT_EQ(required_subversion().at(0), 600);
    EXPECT_EQ(required_version().size(), 2);
    EXPECT_THROW(required_version().at(2), description::UnknownCodeError);
    // Version 9.9 lies above both required pairs, so only the unknown device code can cause the
    // throw.
    EXPECT_THROW(needs_update(2, 9, 9), description::UnknownCodeError);
}

TEST(CollectorVersions, AnUpdateIsNeededBelowTheRequiredPair)
{
    // The version decides first and the subversion only on a tie: for device 0, 3.0 passes
    // although 0 is below 600, while 1.900 needs the update.
    const struct {
        int device, version, subversion;
        bool update;
    } cases[] = {
        {0, 2, 599, true}, {0, 2, 600, false}, {0, 3, 0, false}, {0, 1, 900, true},
        {1, 1, 66, true},  {1, 1, 67, false},  {1, 2, 0, false}, {1, 0, 99, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(needs_update(c.device, c.version, c.subversion), c.update)
            << c.device << " " << c.version << "." << c.subversion;
}

TEST(CollectorVersions, FixtureDevicesReadBackWithTheirVersions)
{
    const struct {
        fixture::Device device;
        int code;
        bool update;
    } cases[] = {
        {fixture::Device::pellix2_current, 0, false},
        {fixture::Device::pellix2_outdated, 0, true},
        {fixture::Device::morva2, 1, false},
    };
    for (const auto& c : cases) {
        Folder folder(fixture::Options{.device = c.device});
        const auto handler = loaded(folder.path());
        const global_settings_struct& first = handler->global_settings.entries().first()->container();
        EXPECT_EQ(first.device, c.code);
        EXPECT_EQ(needs_update(first.device, first.version, first.subversion), c.update);
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
