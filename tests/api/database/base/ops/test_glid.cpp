#include <gtest/gtest.h>

#include "api/database/base/fakes.h"
#include "utils/instance.h"

using namespace tervalis;
using tervalis::testing::FakeDatabase;
using tervalis::testing::FakeProject;

namespace {

constexpr quint64 node = 0x001A2B3C4D5E;

// Identifiers of `node` (MD5 known answers) at the seconds below.
constexpr quint64 at_140709 = 0xfc130d5693363;
constexpr quint64 at_140710 = 0xfc130a676ea09;
constexpr quint64 at_140711 = 0xfc130f76ac470;
constexpr quint64 at_140712 = 0xfc130684fc760;
constexpr quint64 at_new_year = 0xfc1303862f2b4;

class DatabaseGlid : public ::testing::Test {
protected:
    quint64 generate_at(const QDateTime& time)
    {
        ScopedInstance<GlidSources> sources{std::make_unique<GlidSources>(GlidSources{[=] { return time; }, [] { return node; }})};
        return project.generate_database_glid();
    }

    void use(quint64 glid)
    {
        auto database = std::make_shared<FakeDatabase>();
        database->glid_value = glid;
        project.databases.append(database);
    }

    FakeProject project;
};

const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9, 640));

}  // namespace

TEST_F(DatabaseGlid, IsTheNodeDigestAndTheTimeDigest)
{
    const quint64 glid = generate_at(moment);
    EXPECT_EQ(glid, at_140709);
    EXPECT_LT(glid, quint64(1) << 56);
}

TEST_F(DatabaseGlid, AnIdentifierInUseMovesOnToTheNextFreeSecond)
{
    use(at_140711);
    EXPECT_EQ(generate_at(moment), at_140709);
    use(at_140709);
    EXPECT_EQ(generate_at(moment), at_140710);
    use(at_140710);
    EXPECT_EQ(generate_at(moment), at_140712);

    use(0xfc1301cd8652b);  // 2024-12-31 23:59:59
    EXPECT_EQ(generate_at(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), at_new_year);
}

TEST(MachineNode, TakesTheFirstUniversalAddressOfAnInterfaceThatIsNoLoopback)
{
    using detail::InterfaceAddress;
    const struct {
        QList<InterfaceAddress> interfaces;
        std::optional<quint64> node;
    } cases[] = {
        {{}, std::nullopt},
        {{{true, "00:1A:2B:3C:4D:5E"}}, std::nullopt},
        {{{false, "02:1A:2B:3C:4D:5E"}}, std::nullopt},  // locally administered
        {{{false, "01:00:5E:00:00:01"}}, std::nullopt},  // multicast
        {{{false, "00:00:00:00:00:00"}}, std::nullopt},
        {{{false, ""}, {false, "00:1A:2B:3C:4D"}, {false, "00:1A:2B:3C:4D:5E:6F:70"}}, std::nullopt},
        {{{false, "0:1A:2B:3C:4D:5E"}, {false, "00:1A:2B:3C:4D:XY"}}, std::nullopt},
        {{{true, "00:11:22:33:44:55"}, {false, "02:00:00:00:00:01"}, {false, "00:1a:2b:3c:4d:5e"},
          {false, "00:66:77:88:99:AA"}},
         0x001A2B3C4D5E},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::first_universal_address(c.interfaces), c.node) << c.interfaces.size();

    // The machine's own: fixed for the run, 48 bits, and either a universal address or random
    // with the multicast bit.
    const quint64 machine = machine_node_id();
    EXPECT_EQ(machine_node_id(), machine);
    EXPECT_LT(machine, quint64(1) << 48);
    if ((machine & (quint64(1) << 40)) == 0) {
        EXPECT_EQ(machine & (quint64(1) << 41), 0u);
    }
}
