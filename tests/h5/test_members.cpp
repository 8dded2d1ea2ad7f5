#include "h5_fixture.h"

#include <QFileInfo>

#include <string>
#include <unordered_set>
#include <vector>

namespace tervalis::testing {
namespace {

using MemberTest = H5FileTest;

TEST_F(MemberTest, MembersAreListedInAscendingByteOrder)
{
    h5::Group group = root.create_group("POINTS");
    for (int i = 10; i >= 0; --i) {
        if (i % 2)
            group.create_group(std::to_string(i));
        else
            group.create_empty_dataset(std::to_string(i));
    }
    reopen();
    const std::vector<std::string> expected{"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"};
    EXPECT_EQ(root.open_group("POINTS").member_names(), expected);
    EXPECT_EQ(root.open_group("POINTS").member_count(), expected.size());

    std::vector<std::string> visited;
    root.open_group("POINTS").for_each_member([&](const char* name) { visited.emplace_back(name); });
    EXPECT_EQ(visited, expected);
}

TEST_F(MemberTest, ExceptionInsideTheWalkEndsItAndPassesOn)
{
    h5::Group group = root.create_group("g");
    for (const char* name : {"a", "b", "c"})
        group.create_group(name);
    int visited = 0;
    EXPECT_THROW(group.for_each_member([&](const char* name) {
        ++visited;
        group.open_group(std::string(name) + "-missing");
    }),
                 h5::NotFoundError);
    EXPECT_EQ(visited, 1);
}

TEST_F(MemberTest, ExistenceOpeningAndUnlinking)
{
    h5::Group db = root.create_group("DATABASES").create_group("0");
    db.create_group("UNITS");
    EXPECT_TRUE(root.contains("DATABASES"));
    EXPECT_TRUE(root.contains("DATABASES/0/UNITS"));
    EXPECT_FALSE(root.contains("DATABASES/1/UNITS"));
    EXPECT_FALSE(root.contains("SETS"));

    EXPECT_THROW(root.open_group("SETS"), h5::NotFoundError);
    EXPECT_THROW(root.open_dataset("DATABASES/1"), h5::NotFoundError);
    EXPECT_THROW(root.open("nothing"), h5::NotFoundError);
    // A member of the wrong kind is there, so it is no missing-member error.
    EXPECT_THROW(root.open_dataset("DATABASES/0"), h5::Error);
    EXPECT_TRUE(root.open("DATABASES/0").is_group());

    root.open_group("DATABASES").unlink("0");
    EXPECT_FALSE(root.contains("DATABASES/0"));
    EXPECT_THROW(root.open_group("DATABASES").unlink("0"), h5::NotFoundError);
}

TEST_F(MemberTest, ReferencesResolveAndNameTheirTarget)
{
    h5::Group spec = root.create_group("UNITS").create_group("0").create_group("SPECS").create_group("3");
    h5::Dataset field = root.create_group("FIELDS").create_empty_dataset("0");
    field.write_attribute("spec", spec.reference());
    root.create_attribute("specs", h5::Type::REFERENCE, std::vector<h5::Reference>{spec.reference(), root.reference()});
    reopen();

    const h5::Reference ref = root.open_dataset("FIELDS/0").read_attribute("spec").to_reference();
    EXPECT_EQ(file.path_of(ref), "/UNITS/0/SPECS/3");
    const h5::Object target = file.dereference(ref);
    EXPECT_TRUE(target.is_group());
    EXPECT_EQ(target.identity(), root.open_group("UNITS/0/SPECS/3").identity());

    const std::vector<h5::Reference> refs = root.read_attribute("specs").to_references();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(root.path_of(refs[0]), "/UNITS/0/SPECS/3");
    EXPECT_EQ(root.path_of(refs[1]), "/");
    EXPECT_THROW(file.dereference(h5::Reference{}), h5::Error);
}

TEST_F(MemberTest, IdentityIsTheSameForTwoHandlesOfOneObject)
{
    h5::Group unit = root.create_group("UNITS").create_group("0");
    h5::Group point = unit.create_group("POINTS").create_group("0");
    root.open_group("UNITS/0/POINTS").create_group("1");

    const h5::Group by_path = root.open_group("UNITS/0/POINTS/0");
    const h5::Group by_parent = unit.open_group("POINTS").open_group("0");
    const h5::Object by_reference = file.dereference(point.reference());
    EXPECT_EQ(by_path.identity(), point.identity());
    EXPECT_EQ(by_parent.identity(), point.identity());
    EXPECT_EQ(by_reference.identity(), point.identity());
    EXPECT_FALSE(root.open_group("UNITS/0/POINTS/1").identity() == point.identity());

    const std::unordered_set<h5::Identity, h5::IdentityHash> seen{point.identity(), unit.identity()};
    EXPECT_TRUE(seen.contains(by_parent.identity()));
    EXPECT_FALSE(seen.contains(root.identity()));
}

// A reference kept to a deleted group must not come to name a group created after it: the
// library would otherwise give the freed space to the next new object.
TEST_F(MemberTest, ReferenceToAnUnlinkedGroupNamesNothingAfterNewGroupsAreCreated)
{
    h5::Group specs = root.create_group("SPECS");
    const h5::Reference ref = specs.create_group("0").reference();
    specs.unlink("0");
    for (int i = 1; i <= 5; ++i)
        specs.create_group(std::to_string(i)).write_attribute("name", "new");
    EXPECT_EQ(file.path_of(ref), std::nullopt);
    reopen();
    specs = root.open_group("SPECS");
    for (int i = 6; i <= 10; ++i)
        specs.create_group(std::to_string(i));
    EXPECT_EQ(file.path_of(ref), std::nullopt);
}

// A dataset is unlinked whatever the form of its name; the other open objects keep their paths,
// a member created later at the freed name has its own, and a reference kept to the unlinked one
// names nothing.
TEST_F(MemberTest, UnlinkingADatasetLeavesTheOtherOpenObjectsTheirPaths)
{
    for (const std::string name : {"3", "FIELDS/3", "/DIAGRAM/FIELDS/3"}) {
        SCOPED_TRACE(name);
        h5::Group diagram = root.create_group("DIAGRAM");
        h5::Group fields = diagram.create_group("FIELDS");
        std::vector<h5::Dataset> open;
        for (int i = 0; i < 6; ++i)
            open.push_back(fields.create_empty_dataset(std::to_string(i)));
        const h5::Reference unlinked = open[3].reference();

        h5::Group& holder = name == "3" ? fields : name == "FIELDS/3" ? diagram : root;
        holder.unlink(name);
        EXPECT_FALSE(fields.contains("3"));
        EXPECT_THROW(holder.unlink(name), h5::NotFoundError);
        for (int i : {0, 1, 2, 4, 5}) {
            EXPECT_EQ(open[i].path(), "/DIAGRAM/FIELDS/" + std::to_string(i));
            EXPECT_EQ(open[i].identity(), fields.open_dataset(std::to_string(i)).identity());
        }
        const h5::Dataset created = fields.create_empty_dataset("3");
        EXPECT_EQ(created.path(), "/DIAGRAM/FIELDS/3");
        EXPECT_EQ(file.path_of(unlinked), std::nullopt);
        fields.unlink("4");
        EXPECT_EQ(created.path(), "/DIAGRAM/FIELDS/3");
        EXPECT_EQ(root.member_names(), std::vector<std::string>{"DIAGRAM"});
        root.unlink("DIAGRAM");
    }
}

// A group with nothing open below it goes the way a dataset does, whatever the form of its
// name: the other open objects keep their paths and a group created later at the freed name
// has its own.
TEST_F(MemberTest, UnlinkingAGroupWithNothingOpenBelowLeavesTheOtherOpenObjectsTheirPaths)
{
    constexpr auto never = h5::Group::Referenced::NEVER;
    constexpr auto none = h5::Group::OpenBelow::NONE;
    for (const std::string name : {"3", "DATA/3"}) {
        SCOPED_TRACE(name);
        h5::Group spec = root.create_group("SPEC");
        h5::Group data = spec.create_group("DATA");
        std::vector<h5::Group> open;
        for (int i = 0; i < 6; ++i) {
            h5::Group measurement = data.create_group(std::to_string(i));
            measurement.create_empty_dataset("dataset");
            if (i != 3)
                open.push_back(std::move(measurement));
        }

        h5::Group& holder = name == "3" ? data : spec;
        holder.unlink(name, never, none);
        EXPECT_FALSE(data.contains("3"));
        EXPECT_THROW(holder.unlink(name, never, none), h5::NotFoundError);
        for (std::size_t k = 0; k < open.size(); ++k) {
            const std::string member = std::to_string(k < 3 ? k : k + 1);
            EXPECT_EQ(open[k].path(), "/SPEC/DATA/" + member);
            EXPECT_EQ(open[k].identity(), data.open_group(member).identity());
        }
        const h5::Group created = data.create_group("3");
        EXPECT_EQ(created.path(), "/SPEC/DATA/3");
        EXPECT_FALSE(created.contains("dataset"));
        EXPECT_EQ(data.member_names(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
        root.unlink("SPEC");
    }
}

// A unit of two capture specifications with a large measurement each, beside a large picture.
void make_unit(h5::Group& parent)
{
    h5::Group unit = parent.create_group("UNIT");
    unit.create_dataset("IMAGE", h5::Type::UINT8, {400, 500, 3}).write(std::vector<std::uint8_t>(400 * 500 * 3, 7));
    h5::Group specs = unit.create_group("POINT").create_group("SPECS");
    for (const char* name : {"0", "1"}) {
        h5::Group spec = specs.create_group(name);
        spec.write_attribute("name", "spec");
        spec.create_group("DATA").create_group("m").create_dataset("DATASET", h5::Type::FLOAT32, {100000}).write(
            std::vector<float>(100000, 0.5f));
    }
}

// Fault: a member unlinked while its file was open kept everything below it until the file
// closed, so that every deletion grew the file by what it deleted. Only the groups a reference
// may name stay, emptied; the space of all else goes to objects made later, also through the
// journal, and a reference to a kept group names no group made after it.
TEST_F(MemberTest, UnlinkingKeepingOnlyTheNamedGroupsGivesTheRestOfTheSpaceToLaterObjectsHeldSpaceFault)
{
    reopen();
    make_unit(root);
    file.flush();
    const qint64 one = QFileInfo(path).size();
    std::vector<h5::Reference> kept_refs;
    std::unordered_set<std::uint64_t> kept_addresses;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const h5::Group kept = root.open_group("UNIT/POINT/SPECS/1");
        kept_refs.push_back(kept.reference());
        kept_addresses.insert(kept.identity().address);
        root.unlink_keeping("UNIT", {"POINT/SPECS/1"});
        EXPECT_FALSE(root.contains("UNIT"));
        make_unit(root);
        file.flush();
        // The kept group's header and little else stay taken.
        EXPECT_LT(QFileInfo(path).size(), one + 64 * 1024);
        for (const h5::Reference& ref : kept_refs)
            EXPECT_EQ(file.path_of(ref), std::nullopt);
        for (const char* name : {"0", "1"})
            EXPECT_FALSE(kept_addresses.contains(root.open_group(std::string("UNIT/POINT/SPECS/") + name).identity().address));
    }
}

TEST_F(MemberTest, UnlinkingKeepingAGroupThatIsNotThereChangesNothing)
{
    make_unit(root);
    for (const char* named : {"POINT/SPECS/7", "IMAGE"}) {
        SCOPED_TRACE(named);
        EXPECT_THROW(root.unlink_keeping("UNIT", {"POINT/SPECS/0", named}), h5::NotFoundError);
        EXPECT_TRUE(root.contains("UNIT/POINT/SPECS/0/DATA/m"));
    }
    EXPECT_THROW(root.unlink_keeping("NONE", {}), h5::NotFoundError);
}

}  // namespace
}  // namespace tervalis::testing
