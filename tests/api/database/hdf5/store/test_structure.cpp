// Creating and deleting databases, units, points and capture specifications.

#include "store_test.h"

#include "api/database/pellixdescription/pellixdescription.h"
#include "utils/instance.h"

#include <QFileInfo>

#include <functional>
#include <unordered_set>

namespace tervalis::testing {
namespace {

using h5::Type;
using hdf5::Project;

// One kind of child with a collector identifier from its parent's counter.
struct Kind {
    // Only labels the failure trace; no kind is chosen by it.
    const char* name;
    // Name of the attribute on the parent that holds the next identifier to hand out. The tests
    // overwrite it directly to stage cases and read it back afterwards.
    const char* counter;
    const char* container;
    // A new parent without children of the kind.
    std::function<std::shared_ptr<BaseObject>(Project&)> make_parent;
    // Takes the parent as the common base type, so one test body can run for each kind. The
    // lambdas cast it back to the type the project's call expects, so a parent must come from the
    // same entry's make_parent.
    std::function<std::shared_ptr<BaseObject>(Project&, const std::shared_ptr<BaseObject>&)> create;
    // Reads the parent's child list through the object rather than the file's groups, so a test
    // can check the list separately from a snapshot.
    std::function<qsizetype(const std::shared_ptr<BaseObject>&)> count;
};

// Builds the table that the identifier tests loop over. The unit entry makes a new database as its
// parent, while the others hang their parent under the project's first database or first unit. A
// fixture used with this table therefore needs at least one database and one unit, which is why
// those tests start from {1, 1, 0, 0}.
std::vector<Kind> kinds()
{
    return {
        {"unit", "unit_index_counter", "UNITS", [](Project& p) { return p.create_database(); },
         [](Project& p, const std::shared_ptr<BaseObject>& parent) {
             // The cast yields a null pointer if the parent is not a database, so entries must not
             // be mixed: a parent made by one kind is passed only to that same kind's create and
             // count.
             return p.create_unit(std::dynamic_pointer_cast<BaseDatabase>(parent));
         },
         [](const std::shared_ptr<BaseObject>& parent) {
             return std::dynamic_pointer_cast<BaseDatabase>(parent)->units_list().size();
         }},
        {"point", "point_index_counter", "POINTS",
         [](Project& p) { return p.create_unit(first_database(p)); },
         [](Project& p, const std::shared_ptr<BaseObject>& parent) {
             return p.create_point(std::dynamic_pointer_cast<BaseUnit>(parent));
         },
         [](const std::shared_ptr<BaseObject>& parent) {
             return std::dynamic_pointer_cast<BaseUnit>(parent)->points_list().size();
         }},
        {"capture specification", "spec_index_counter", "SPECS",
         [](Project& p) { return p.create_point(first_unit(p)); },
         [](Project& p, const std::shared_ptr<BaseObject>& parent) {
             return p.create_capture_spec(std::dynamic_pointer_cast<BasePoint>(parent));
         },
         [](const std::shared_ptr<BaseObject>& parent) {
             return std::dynamic_pointer_cast<BasePoint>(parent)->capture_specifications_list().size();
         }},
        {"diagram", "diagram_index_counter", "DIAGRAMS",
         [](Project& p) { return p.create_unit(first_database(p)); },
         [](Project& p, const std::shared_ptr<BaseObject>& parent) {
             return p.create_diagram(std::dynamic_pointer_cast<BaseUnit>(parent));
         },
         [](const std::shared_ptr<BaseObject>& parent) {
             return std::dynamic_pointer_cast<BaseUnit>(parent)->diagrams_list().size();
         }},
        {"route", "route_index_counter", "ROUTES",
         [](Project& p) { return p.create_unit(first_database(p)); },
         [](Project& p, const std::shared_ptr<BaseObject>& parent) {
             return p.create_route(std::dynamic_pointer_cast<BaseUnit>(parent));
         },
         [](const std::shared_ptr<BaseObject>& parent) {
             return std::dynamic_pointer_cast<BaseUnit>(parent)->routes_list().size();
         }},
    };
}

// The database, unit or point stored at `path`, or nullptr.
std::shared_ptr<BaseObject> object_at(const Project& project, const std::string& path)
{
    // A generic lambda, because databases, units and points arrive as pointers of different types.
    // The path is the only thing compared, as it survives reopening while the objects in memory do
    // not.
    const auto at = [&](const auto& object) { return storage(object).h5_object().path() == path; };
    for (const auto& database : project.databases_list()) {
        if (at(database))
            return database;
        // The search goes depth first and stops at points. Those three levels are enough, since no
        // kind in the table has a parent below a point; the path of a diagram or a capture
        // specification would give nullptr.
        for (const auto& unit : database->units_list()) {
            if (at(unit))
                return unit;
            for (const auto& point : unit->points_list())
                if (at(point))
                    return point;
        }
    }
    return nullptr;
}

// A parent of the kind with children of the given identifiers and its counter set as given, as
// a file written by another program: the project is opened again before the parent is returned.
std::shared_ptr<BaseObject> prepared_parent(TemporaryProject& fixture, const Kind& kind,
                                            const std::vector<int>& siblings, Type counter_type, std::int64_t counter)
{
    // This reference serves only until the reopening below. Nothing obtained from it may be used
    // after that, which is why only the path is carried over.
    Project& project = fixture.project();
    const auto parent = kind.make_parent(project);
    // Each sibling is created in the normal way and then has its identifier overwritten. With {4,
    // 7} the two children are first numbered 0 and 1 and then become 4 and 7, with the parent's
    // counter knowing nothing of it.
    for (int id : siblings)
        storage(kind.create(project, parent)).set_value("pellix_id", id);
    // Has to follow the loop, because each creation there moves the counter on. Set earlier, the
    // value and type the case asks for would be lost before the test began.
    storage(parent).h5_object().create_attribute(kind.counter, counter_type, counter);
    // Copied into a string of its own before the project is reopened, as the parent it is read
    // from belongs to the old session.
    const std::string path = storage(parent).h5_object().path();
    // Reopening makes the project read identifiers and counter from the file, so nothing
    // remembered from creating the siblings can hide what was overwritten. The result is nullptr
    // if the path is not found, and callers assert on that.
    return object_at(fixture.reopen(), path);
}

// The rule checked is that the new identifier is the larger of the counter and the highest sibling
// plus one, and that the counter then becomes that identifier plus one. With sibling 7 and counter
// 3 the child gets 8 and the counter becomes 9; with siblings 0 and 1 and counter 3 the child gets
// 3 and the counter becomes 4.
TEST(StoreStructure, IdentifiersComeFromTheCounterUnlessASiblingIsAhead)
{
    const struct {
        const char* name;
        std::vector<int> siblings;
        // The type the counter has before the creation. It matters because the creation may keep
        // it or replace it, depending on which side supplied the identifier.
        Type counter_type;
        std::int64_t counter;
        // Expected identifier of the new child.
        int id;
        // Expected counter after the creation, one above the identifier in each row.
        std::int64_t next;
        // The type stays as it was when the counter itself supplied the identifier, even UINT32 or
        // INT64. When a sibling was ahead, the counter is expected back as INT64: sibling 5 with
        // counter 5 gives identifier 6 and an INT64 counter of 7.
        Type next_type;
    } cases[] = {
        {"first child", {}, Type::UINT16, 0, 0, 1, Type::UINT16},
        {"counter ahead of the siblings", {0, 1}, Type::UINT16, 3, 3, 4, Type::UINT16},
        {"sibling above the counter", {7}, Type::UINT16, 3, 8, 9, Type::INT64},
        {"the largest of two siblings above the counter", {4, 7}, Type::UINT16, 2, 8, 9, Type::INT64},
        {"sibling equal to the counter", {5}, Type::UINT16, 5, 6, 7, Type::INT64},
        {"counter replaced before keeps its type", {8}, Type::INT64, 10, 10, 11, Type::INT64},
        {"counter of another writer's width", {}, Type::UINT32, 4, 4, 5, Type::UINT32},
        {"the last free identifier", {}, Type::UINT16, 65533, 65533, 65534, Type::UINT16},
    };
    // One fixture serves all the cases. The file keeps growing, but each case works on a parent of
    // its own, so children left by earlier cases do not affect the numbering.
    TemporaryProject fixture({1, 1, 0, 0});
    for (const Kind& kind : kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            const auto parent = prepared_parent(fixture, kind, c.siblings, c.counter_type, c.counter);
            ASSERT_TRUE(parent);
            // Fetched only now, because prepared_parent reopened the project and an earlier
            // reference would belong to the closed one.
            auto& project = fixture.project();
            const auto child = kind.create(project, parent);
            EXPECT_EQ(storage(child).get_value("pellix_id")->to_int(), c.id);
            // The child's identifier is stored as UINT16 whatever the width of the counter it came
            // from.
            EXPECT_EQ(stored_type(storage(child), "pellix_id"), Type::UINT16);
            EXPECT_EQ(storage(parent).get_value(kind.counter)->to_int(), c.next);
            EXPECT_EQ(stored_type(storage(parent), kind.counter), c.next_type);
        }
    }
}

// Separates two things a deletion treats differently: the member name of the group becomes free,
// while the identifier stays used up.
TEST(StoreStructure, IdentifiersAreNotHandedOutAgainAfterADeletion)
{
    TemporaryProject fixture({1, 1, 0, 0});
    auto& project = fixture.project();
    const auto unit = first_unit(project);
    // Gives points with identifiers 0, 1 and 2 in groups of the same names, and leaves the counter
    // at 3.
    for (int i = 0; i < 3; ++i)
        project.create_point(unit);
    // Removes the middle point, so there is a gap both in the names and in the identifiers. Only
    // the gap in the names may be filled.
    project.delete_point(unit->points_list().at(1));
    const auto point = project.create_point(unit);
    // The counter stood at 3, so the new point is number 3, although its group is the freed "1". A
    // group name therefore says nothing about the identifier.
    EXPECT_EQ(point->pellix_id(), 3);
    EXPECT_EQ(group_name(*std::dynamic_pointer_cast<hdf5::Point>(point)), QStringLiteral("1"));
    // Deleting the highest one does not lower the counter either.
    project.delete_point(point);
    // Identifier 3 was the highest and is gone again, yet 4 follows. Taking the highest remaining
    // sibling plus one would give 3 here.
    EXPECT_EQ(project.create_point(unit)->pellix_id(), 4);
}

// Fault: each creation read the identifier of every sibling and tried the member names from "0"
// on, so creating n children of one parent grew as n^2 (a paste of 1,000 took seconds in the
// store alone). The later children cost no more lookups than the first, and a deletion between
// creations still frees its member name without giving its identifier out again.
TEST(StoreStructure, CreatingManyChildrenOfOneParentReadsAsLittleForTheLastAsForTheFirst)
{
    TemporaryProject fixture({1, 1, 0, 0});
    auto& project = fixture.project();
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const auto parent = kind.make_parent(project);
        // Returns how many attribute and member lookups the library wrapper counted while `count`
        // children were made. The counters are running totals, so only the difference between two
        // readings means anything; counting lookups instead of time keeps the result independent
        // of the machine.
        const auto lookups_creating = [&](int count) {
            const h5::Lookups before = h5::lookups();
            for (int i = 0; i < count; ++i)
                kind.create(project, parent);
            const h5::Lookups after = h5::lookups();
            return (after.attributes - before.attributes) + (after.members - before.members);
        };
        // The base cost, including whatever has to be read once for a parent not used before.
        const std::uint64_t first = lookups_creating(20);
        // Brings the parent to 320 children. The count is not used; the call only makes the next
        // measurement run against many siblings.
        lookups_creating(300);
        // Twenty more creations with 320 to 339 siblings present. Reading each sibling's
        // identifier would take over 6,400 lookups here, so growth with the number of siblings
        // cannot pass for noise.
        EXPECT_LE(lookups_creating(20), first);

        // A second, empty parent gives known names and identifiers for the deletion part: three
        // children, then one more, end up as "0" to "3".
        const auto second = kind.make_parent(project);
        std::vector<std::shared_ptr<BaseObject>> children;
        for (int i = 0; i < 3; ++i)
            children.push_back(kind.create(project, second));
        // Kept apart from the others because its identifier is the highest one given out, and the
        // check below counts on from it.
        const std::shared_ptr<BaseObject> last = kind.create(project, second);
        // Read before the deletion and compared as last_id + 1, so the check does not depend on
        // the number at which a kind starts.
        const int last_id = storage(last).get_value("pellix_id")->to_int();
        // Deleted through the project's own operation of the kind.
        if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(children[1]))
            project.delete_unit(unit);
        else if (const auto point = std::dynamic_pointer_cast<BasePoint>(children[1]))
            project.delete_point(point);
        else if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(children[1]))
            project.delete_capture_spec(spec);
        else if (const auto diagram = std::dynamic_pointer_cast<BaseDiagram>(children[1]))
            project.delete_diagram(diagram);
        else if (const auto route = std::dynamic_pointer_cast<BaseRoute>(children[1]))
            project.delete_route(route);
        // Made straight after the deletion and without reopening, so whatever the project
        // remembers about free names and the next identifier must have been brought up to date by
        // the deletion.
        const auto next = kind.create(project, second);
        EXPECT_EQ(group_name(storage(next)), QStringLiteral("1"));
        // The name comes from the gap but the identifier from the counter: with children numbered
        // 0 to 3, this one sits in group "1" and has identifier 4.
        EXPECT_EQ(storage(next).get_value("pellix_id")->to_int(), last_id + 1);
        // With "1" filled again, "0" to "3" are all taken, so the search for a name has to move
        // past them to "4". A remembered gap that was not cleared would show here.
        EXPECT_EQ(group_name(storage(kind.create(project, second))), QStringLiteral("4"));
    }
}

// Capture specifications and the point's links share one numbering: a capture specification
// made after a link is numbered above it.
TEST(StoreStructure, ACaptureSpecificationMadeAfterALinkIsNumberedAboveIt)
{
    // Each point starts with two capture specifications numbered 0 and 1, so the one created next
    // on the first point is number 2.
    TemporaryProject fixture({1, 1, 2, 2});
    auto& project = fixture.project();
    const auto points = first_unit(project)->points();
    project.create_capture_spec(points[0]);
    // The link is stored on the first point and names a capture specification of the second, so it
    // takes its number from the first point's sequence: 3, right after the 2 just used.
    const auto link = project.create_spec_link(points[0], points[1]->capture_specifications().first());
    EXPECT_EQ(link->pellix_id(), 3);
    // A count of capture specifications alone would give 3 again and collide with the link.
    EXPECT_EQ(project.create_capture_spec(points[0])->pellix_id(), 4);
}

// The highest identifier that may be given out is 65533, the value the previous table still
// accepts. Here each parent would have to give 65534 or more, and the creation must fail instead
// of wrapping round or looking for a gap.
TEST(StoreStructure, ReservedIdentifiersAreNeverHandedOut)
{
    const struct {
        const char* name;
        // With sibling 65533 the counter of 0 is no help: the next identifier would be 65533 + 1 =
        // 65534, which is refused just as when the counter itself says so.
        std::vector<int> siblings;
        Type counter_type;
        std::int64_t counter;
    } cases[] = {
        {"counter at 65534", {}, Type::UINT16, 65534},
        {"counter at 65535", {}, Type::UINT16, 65535},
        {"sibling at the last free identifier", {65533}, Type::UINT16, 0},
        {"counter beyond 16 bits", {}, Type::INT64, 70000},
    };
    TemporaryProject fixture({1, 1, 0, 0});
    for (const Kind& kind : kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            const auto parent = prepared_parent(fixture, kind, c.siblings, c.counter_type, c.counter);
            ASSERT_TRUE(parent);
            auto& project = fixture.project();
            // Taken after prepared_parent, so the staged siblings and counter are part of the
            // state that the failed creation must leave as it was.
            const Snapshot before = snapshot(project);
            // The list in memory is compared as well, since a child could be added there even when
            // the file is left alone.
            const qsizetype count = kind.count(parent);
            EXPECT_THROW(kind.create(project, parent), hdf5::StoreError);
            EXPECT_EQ(snapshot(project), before);
            EXPECT_EQ(kind.count(parent), count);
        }
    }
}

// Each case passes an option outside the range of its field, most of them just past an end: 256
// for a channel, 65536 for the averages, -1 for a measure type. The creation must throw and leave
// neither a group nor a changed counter.
TEST(StoreStructure, AFailedCreationLeavesNothingBehind)
{
    const struct {
        const char* name;
        std::function<void(Project&)> create;
    } cases[] = {
        {"database with a units type above 255",
         [](Project& p) { p.create_database({.collector_units_types = {300, 0, 2, 1, 1, 1, 1}}); }},
        {"unit with a stationary time above 65535",
         [](Project& p) { p.create_unit(first_database(p), {.stationary_time = 70000}); }},
        {"unit with a negative stationary time",
         [](Project& p) { p.create_unit(first_database(p), {.stationary_time = -1}); }},
        {"point on channel 256", [](Project& p) { p.create_point(first_unit(p), {.channel_id = 256}); }},
        {"point of measure type -1", [](Project& p) { p.create_point(first_unit(p), {.measure_type = -1}); }},
        {"specification of capture type 256",
         [](Project& p) { p.create_capture_spec(first_point(p), {.capt_type = 256}); }},
        {"specification of 65536 averages",
         [](Project& p) { p.create_capture_spec(first_point(p), {.average_count = 65536}); }},
    };
    TemporaryProject fixture({1, 1, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched in each pass, because the end of the previous pass reopened the project.
        auto& project = fixture.project();
        const Snapshot before = snapshot(project);
        EXPECT_THROW(c.create(project), hdf5::StoreError);
        EXPECT_EQ(snapshot(project), before);
        // Reopening shows that the file can still be loaded and holds the same single database and
        // capture specification. It also gives the next case a fresh session to start from.
        auto& reopened = fixture.reopen();
        EXPECT_EQ(reopened.databases_list().size(), 1);
        EXPECT_EQ(first_point(reopened)->capture_specifications_list().size(), 1);
    }
}

// Covers the failure that checking the options first cannot catch, where the group already exists
// when the last write is refused.
TEST(StoreStructure, ACreationThatFailsAfterItsGroupWasMadeTakesTheGroupBack)
{
    TemporaryProject fixture({1, 1, 1, 0});
    auto& project = fixture.project();
    const auto unit = first_unit(project);
    // The counter cannot take the next identifier, so the last step of the creation fails.
    unit->h5_object().create_attribute("point_index_counter", Type::UINT8, 255);
    // Taken after the counter has been replaced, so the comparison includes the staged UINT8
    // counter itself.
    const Snapshot before = snapshot(project);
    // The existing point is number 0, so the counter supplies 255, a valid identifier. The new
    // counter value would be 256, which does not fit in UINT8, so the error is the wrapper's
    // ValueError and not the StoreError of a refused option.
    EXPECT_THROW(project.create_point(unit), h5::ValueError);
    EXPECT_EQ(snapshot(project), before);
    // Only the point from the fixture remains in the unit's list, so the object in memory was
    // withdrawn along with its group.
    EXPECT_EQ(unit->points_list().size(), 1);
    EXPECT_EQ(fixture.reopen().databases_list().size(), 1);
}

TEST(StoreStructure, CreationWithoutOptionsWritesTheDefaults)
{
    // No shape is given; the single database, unit, point and capture specification all come from
    // the chained call below, so the first_ helpers can find nothing else.
    TemporaryProject fixture;
    {
        // The inner block ends this reference before the project is reopened, and lets the outer
        // one use the same name.
        auto& project = fixture.project();
        project.create_capture_spec(project.create_point(project.create_unit(project.create_database())));
    }
    // From here the values come from the file, so a default that existed only in the created
    // object would not pass.
    auto& project = fixture.reopen();
    const auto database = first_database(project);
    EXPECT_EQ(database->name(), QString());
    // The identifier is compared with a bound and not a value, since it differs between databases:
    // it must fit in the low 56 bits.
    EXPECT_LT(database->glid(), quint64{1} << 56);
    EXPECT_EQ(database->get_value("device_type")->to_int(), 0);
    EXPECT_EQ(database->collector_units_types(), (CollectorUnitsTypes{1, 0, 2, 1, 1, 1, 1}));
    EXPECT_EQ(database->collector_zero_db_levels(),
              (CollectorZeroDbLevels{0.0003f, 0.00005f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f}));
    // The same levels read as doubles show what is stored: 0.0003 comes back as
    // 0.0003000000142492354, the nearest single precision value widened to double.
    EXPECT_EQ(database->get_value("collector_zero_db_levels")->to_doubles(),
              (std::vector<double>{0.0003000000142492354, 4.999999873689376e-05, 1.0, 0.0, 1.0, 1.0, 1.0}));

    const auto unit = first_unit(project);
    EXPECT_EQ(unit->pellix_id(), 0);
    EXPECT_EQ(unit->name(), QString());
    EXPECT_EQ(unit->description(), QString());
    EXPECT_EQ(unit->stationary_time(), 3);
    EXPECT_TRUE(unit->balancing_list().isEmpty());
    EXPECT_EQ(unit->balancing_count(), 0);
    // Only a point was created in this unit, so that counter has moved on to 1 while those of
    // diagrams and routes are still 0.
    for (const char* counter : {"point_index_counter", "diagram_index_counter", "route_index_counter"})
        EXPECT_EQ(unit->get_value(counter)->to_int(), counter == std::string("point_index_counter") ? 1 : 0);
    EXPECT_EQ(database->get_value("unit_index_counter")->to_int(), 1);

    const auto point = first_point(project);
    EXPECT_EQ(point->pellix_id(), 0);
    EXPECT_EQ(point->channel_id(), 0);
    EXPECT_EQ(point->measure_type(), int(PointMeasureType::VIBRATION));
    EXPECT_EQ(point->direction(), int(PointDirection::RANDOM));
    EXPECT_EQ(point->custom_units(), QString());
    EXPECT_EQ(point->name(), QString());
    EXPECT_EQ(point->description(), QString());
    EXPECT_EQ(point->sync_point(), nullptr);
    // A point without a sync point still has the attribute, and the reference in it leads to the
    // root group. The reading side has to treat "/" as none, as the nullptr above shows.
    EXPECT_EQ(project.h5_file().path_of(point->get_value("sync_point_id")->to_reference()), std::string("/"));

    const auto spec = first_spec(project);
    // Supplies the expected alert arrays, so those checks follow the defaults of the options type
    // instead of repeating them. The other fields are compared with literals, and a changed
    // default there has to be changed here too.
    const CaptureSpecOptions defaults;
    EXPECT_EQ(spec->pellix_id(), 0);
    EXPECT_EQ(spec->name(), QString());
    EXPECT_EQ(spec->description(), QString());
    EXPECT_FALSE(spec->is_locked());
    EXPECT_EQ(spec->data_count(), 0);
    EXPECT_EQ(spec->spec_link(), nullptr);
    EXPECT_EQ(spec->capt_type(), 1);
    EXPECT_EQ(spec->capt_units_type(), 0);
    EXPECT_EQ(spec->capt_range_type(), 0);
    EXPECT_EQ(spec->capt_resolution_type(), 0);
    EXPECT_EQ(spec->capt_parameters(), (CaptureParameters{100.0f, 10000.0f, 0.0f}));
    EXPECT_EQ(spec->capt_temp_surface_type(), 0);
    EXPECT_EQ(spec->average_type(), 0);
    EXPECT_EQ(spec->average_count(), 0);
    EXPECT_EQ(spec->min_valid_value(), 0.0f);
    EXPECT_FALSE(spec->min_valid_enabled());
    EXPECT_EQ(spec->max_valid_value(), 0.0f);
    EXPECT_FALSE(spec->max_valid_enabled());
    EXPECT_EQ(spec->alert_type(), 0);
    EXPECT_EQ(spec->alert_levels(), defaults.alert_levels);
    EXPECT_EQ(spec->alert_levels_enabled(), defaults.alert_levels_enabled);
    EXPECT_EQ(spec->alert_relative_levels(), defaults.alert_relative_levels);
    EXPECT_EQ(spec->alert_relative_levels_enabled(), defaults.alert_relative_levels_enabled);
    EXPECT_EQ(spec->alert_status(), AlertStatus::DISABLED);
}

// Gives most fields a value that differs from the default, so an option that was dropped on the
// way shows up as its default. Fields of the same type mostly get different numbers, so swapped
// ones would show as well.
TEST(StoreStructure, OptionsAreStoredAsGiven)
{
    TemporaryProject fixture;
    auto& project = fixture.project();
    // Longer than the collector keeps, and partly outside cp1251: stored as given all the same.
    const QString long_text =
        QStringLiteral("Насос №1 — подшипник со стороны привода, вертикально, 漢字");
    const auto database = project.create_database({.name = long_text,
                                                   .device_type = DeviceType::MORVA,
                                                   .collector_units_types = {2, 2, 2, 0, 0, 0, 1},
                                                   .collector_zero_db_levels = {1, 2, 3, 4, 5, 6, 7}});
    const auto unit = project.create_unit(database, {.name = QStringLiteral("U"),
                                                     .description = long_text,
                                                     .stationary_time = 100});
    const auto point = project.create_point(unit, {.name = QStringLiteral("P"),
                                                   .description = QStringLiteral("d"),
                                                   .channel_id = 2,
                                                   .measure_type = 4,
                                                   .direction = 3,
                                                   .custom_units = QStringLiteral("°C")});
    // Kept in a named object because the arrays are compared with it again after reopening.
    const CaptureSpecOptions options{.name = QStringLiteral("S"),
                                     .description = QStringLiteral("spec"),
                                     .capt_type = 5,
                                     .capt_units_type = 1,
                                     .capt_range_type = 3,
                                     .capt_resolution_type = 2,
                                     .capt_parameters = {10.0f, 2000.0f, 0.5f},
                                     .capt_temp_surface_type = 1,
                                     .average_type = 2,
                                     .average_count = 8,
                                     .min_valid_value = 0.1f,
                                     .min_valid_enabled = true,
                                     .max_valid_value = 20.0f,
                                     .max_valid_enabled = true,
                                     .alert_type = 9,
                                     .alert_levels = {1.0f, 2.0f, 3.0f, 4.0f},
                                     .alert_levels_enabled = {true, false, true, false},
                                     .alert_relative_levels = {0.25f, 0.5f},
                                     .alert_relative_levels_enabled = {false, true}};
    project.create_capture_spec(point, options);

    // The checks run on a reopened project, so they test what was written and read back and not
    // what the created objects still remember.
    auto& reopened = fixture.reopen();
    const auto d = first_database(reopened);
    EXPECT_EQ(d->name(), long_text);
    // The enumerator is stored as a plain number, here 1, so the stored value is checked without
    // going through the enumeration.
    EXPECT_EQ(d->get_value("device_type")->to_int(), 1);
    EXPECT_EQ(d->collector_units_types(), (CollectorUnitsTypes{2, 2, 2, 0, 0, 0, 1}));
    EXPECT_EQ(d->collector_zero_db_levels(), (CollectorZeroDbLevels{1, 2, 3, 4, 5, 6, 7}));
    const auto u = first_unit(reopened);
    EXPECT_EQ(u->name(), QStringLiteral("U"));
    EXPECT_EQ(u->description(), long_text);
    EXPECT_EQ(u->stationary_time(), 100);
    const auto p = first_point(reopened);
    EXPECT_EQ(p->name(), QStringLiteral("P"));
    EXPECT_EQ(p->description(), QStringLiteral("d"));
    EXPECT_EQ(p->channel_id(), 2);
    EXPECT_EQ(p->measure_type(), 4);
    EXPECT_EQ(p->direction(), 3);
    EXPECT_EQ(p->custom_units(), QStringLiteral("°C"));
    const auto s = first_spec(reopened);
    EXPECT_EQ(s->name(), QStringLiteral("S"));
    EXPECT_EQ(s->description(), QStringLiteral("spec"));
    EXPECT_EQ(s->capt_type(), 5);
    EXPECT_EQ(s->capt_units_type(), 1);
    EXPECT_EQ(s->capt_range_type(), 3);
    EXPECT_EQ(s->capt_resolution_type(), 2);
    EXPECT_EQ(s->capt_parameters(), options.capt_parameters);
    EXPECT_EQ(s->capt_temp_surface_type(), 1);
    EXPECT_EQ(s->average_type(), 2);
    EXPECT_EQ(s->average_count(), 8);
    // An exact comparison of floats works here because the value is written and read without any
    // arithmetic. A detour through text or a scaled integer could break it.
    EXPECT_EQ(s->min_valid_value(), 0.1f);
    EXPECT_TRUE(s->min_valid_enabled());
    EXPECT_EQ(s->max_valid_value(), 20.0f);
    EXPECT_TRUE(s->max_valid_enabled());
    EXPECT_EQ(s->alert_type(), 9);
    EXPECT_EQ(s->alert_levels(), options.alert_levels);
    EXPECT_EQ(s->alert_levels_enabled(), options.alert_levels_enabled);
    EXPECT_EQ(s->alert_relative_levels(), options.alert_relative_levels);
    EXPECT_EQ(s->alert_relative_levels_enabled(), options.alert_relative_levels_enabled);
    // A new capture specification is unlocked and DISABLED whatever the options.
    EXPECT_FALSE(s->is_locked());
    EXPECT_EQ(s->alert_status(), AlertStatus::DISABLED);
}

TEST(StoreStructure, EveryDatabaseGetsItsOwnIdentifier)
{
    TemporaryProject fixture({3, 0, 0, 0});
    // A set drops duplicates, so three entries mean three different identifiers.
    QSet<quint64> glids;
    for (const auto& database : fixture.project().databases_list())
        glids.insert(database->glid());
    EXPECT_EQ(glids.size(), 3);
}

TEST(StoreStructure, ChildrenAreListedInByteOrderOfTheirGroupNames)
{
    // Each shape has eleven children at one level and one at the others. Eleven is the smallest
    // number that produces the name "10", the first one for which byte order and numeric order
    // disagree.
    const TreeShape shapes[] = {{11, 1, 1, 1}, {1, 11, 1, 1}, {1, 1, 11, 1}, {1, 1, 1, 11}};
    // Names compare byte by byte, so "10" comes directly after "1" and before "2".
    const QStringList order = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    for (const TreeShape& shape : shapes) {
        TemporaryProject fixture(shape);
        // Reopened so that the list has the order of loading. In the session that created the
        // children it could just as well be the order of creation.
        auto& project = fixture.reopen();
        QList<std::shared_ptr<BaseObject>> children;
        QStringList names;
        // Collects children of any level in one list of the base type together with their names,
        // as the name is read through the specific type.
        const auto note = [&](const std::shared_ptr<BaseObject>& child, const QString& name) {
            children.append(child);
            names.append(name);
        };
        // Picks the level that has eleven children. The last branch needs no test, because it is
        // the only shape left.
        if (shape.databases > 1)
            for (const auto& d : project.databases_list())
                note(d, d->name());
        else if (shape.units > 1)
            for (const auto& u : first_database(project)->units_list())
                note(u, u->name());
        else if (shape.points > 1)
            for (const auto& p : first_unit(project)->points_list())
                note(p, p->name());
        else
            for (const auto& s : first_point(project)->capture_specifications_list())
                note(s, s->name());
        QStringList groups;
        // The group names are read from storage and not from the child's own name, so the order
        // and the match between the two can be checked separately.
        for (const auto& child : children)
            groups.append(group_name(storage(child)));
        EXPECT_EQ(groups, order);
        // Each group holds the child created in that position.
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i].mid(1), groups[i]);
    }
}

TEST(StoreStructure, FreedGroupNamesAreTakenAgain)
{
    TemporaryProject fixture({3, 0, 0, 0});
    auto& project = fixture.project();
    // Leaves "0" and "2", so there is a gap below the highest name in use.
    project.delete_database(project.databases_list().at(1));
    const auto second = project.create_database();
    // The gap is filled by the previous creation, so this one gets the first name above: "0", "1"
    // and "2" are taken, which leaves "3".
    const auto third = project.create_database();
    EXPECT_EQ(group_name(storage(second)), QStringLiteral("1"));
    EXPECT_EQ(group_name(storage(third)), QStringLiteral("3"));
    // Identifiers stay unique among the databases the project holds.
    QSet<quint64> glids;
    // Two databases remained and two were added, so four different identifiers are expected. A new
    // one equal to that of a remaining database would make the set smaller.
    for (const auto& database : project.databases_list())
        glids.insert(database->glid());
    EXPECT_EQ(glids.size(), 4);
    // The list keeps the order of loading, then of creation.
    EXPECT_EQ(project.databases_list().at(2).get(), second.get());
}

// Callers may reorder or shorten a list they were given without touching the tree, while the
// objects in it are the very ones the project holds.
TEST(StoreStructure, ChildListsAreCopiesOfTheSameObjects)
{
    TemporaryProject fixture({1, 1, 2, 1});
    auto& project = fixture.project();
    const auto unit = first_unit(project);
    QList<std::shared_ptr<BasePoint>> points = unit->points_list();
    // Moves the first point to the end of the local copy. If the list were shared with the unit,
    // the first point checked below would be a different one.
    points.append(points.first());
    points.removeFirst();
    EXPECT_EQ(unit->points_count(), 2);
    EXPECT_EQ(unit->points_list().first().get(), first_point(project).get());
    // Pointers are compared, not names or paths: going down and back up must lead to the same
    // object and not to a second one for the same group.
    EXPECT_EQ(unit->points_list().first()->parent().get(), unit.get());
    EXPECT_EQ(first_spec(project)->parent().get(), first_point(project).get());
    EXPECT_EQ(unit->parent().get(), first_database(project).get());
    EXPECT_EQ(first_database(project)->parent().get(), &project);
}

// A tree of two units with two points of two capture specifications, each with two
// measurements (groups under "DATA"); each unit has a diagram with a field of every point and a
// route with a connection to every capture specification.
struct DeletionTree {
    // The fixture builds the two units with their points and capture specifications; the body adds
    // what refers to them. That gives each diagram two fields and each route four connections, the
    // numbers the deletion tests count down from.
    DeletionTree() : fixture({1, 2, 2, 2})
    {
        for (const auto& unit : first_database(project())->units()) {
            const auto diagram = project().create_diagram(unit);
            const auto route = project().create_route(unit);
            for (const auto& point : unit->points()) {
                // The field and the connections belong to the unit but name the point and its
                // capture specifications, so they show whether a deletion also follows references
                // from outside the deleted part.
                project().create_field(diagram, point);
                for (const auto& spec : point->capture_specifications()) {
                    project().create_route_connection(route, spec);
                    for (const char* key : {"250307_140509_17", "250308_101010_18"})
                        spec->h5_group().open_group("DATA").create_group(key);
                }
            }
        }
    }
    // Asks the fixture each time instead of keeping a reference, so it stays usable after the
    // fixture has reopened the project.
    Project& project() { return fixture.project(); }

    TemporaryProject fixture;
};

// Collects the objects below a unit as shared pointers, which keeps them alive after the deletion
// so they can still be asked whether they are deleted. For a unit of DeletionTree that is 14: two
// points, four capture specifications, a diagram with two fields and a route with four
// connections.
QList<std::shared_ptr<hdf5::H5Object>> subtree(const hdf5::Unit& unit)
{
    QList<std::shared_ptr<hdf5::H5Object>> objects;
    for (const auto& point : unit.points()) {
        objects.append(point);
        for (const auto& spec : point->capture_specifications())
            objects.append(spec);
    }
    for (const auto& diagram : unit.diagrams()) {
        objects.append(diagram);
        for (const auto& field : diagram->fields())
            objects.append(field);
    }
    for (const auto& route : unit.routes()) {
        objects.append(route);
        for (const auto& connection : route->route_connections())
            objects.append(connection);
    }
    return objects;
}

TEST(StoreStructure, DeletingAUnitTakesEverythingBelowIt)
{
    // Both ways of deleting must end in the same state, so the checks are the same for both and
    // each pass builds its own tree.
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive ? "recursive" : "not recursive");
        DeletionTree tree;
        const auto database = first_database(tree.project());
        const auto unit = database->units().first();
        // Must be collected before the deletion, while the unit can still be asked for what lies
        // below it.
        const auto below = subtree(*unit);
        tree.project().delete_unit(unit, recursive);

        // The other unit keeps its group "1"; groups are not renumbered to close the gap.
        EXPECT_FALSE(database->h5_group().contains("UNITS/0"));
        EXPECT_TRUE(database->h5_group().contains("UNITS/1"));
        EXPECT_EQ(database->units_list().size(), 1);
        // Two units were created, so the counter stays at 2 although one of them is gone. The
        // identifier checked at the end depends on this.
        EXPECT_EQ(database->get_value("unit_index_counter")->to_int(), 2);
        EXPECT_TRUE(unit->is_deleted());
        for (const auto& object : below)
            EXPECT_TRUE(object->is_deleted());
        // The deleted unit answers what it holds in memory; anything that needs the file fails.
        EXPECT_EQ(unit->parent().get(), database.get());
        // The name has to be read from the file, unlike the parent pointer above. Deleting the
        // unit again or creating something in it is refused in the same way.
        EXPECT_THROW(unit->name(), hdf5::StoreError);
        EXPECT_THROW(tree.project().delete_unit(unit), hdf5::StoreError);
        EXPECT_THROW(tree.project().create_point(unit), hdf5::StoreError);

        // The freed group name is taken again, the identifier is not.
        const auto next = tree.project().create_unit(database);
        EXPECT_EQ(group_name(storage(next)), QStringLiteral("0"));
        EXPECT_EQ(next->pellix_id(), 2);
        // The remaining unit and the new one in the freed group are both found after loading.
        EXPECT_EQ(tree.fixture.reopen().databases_list().first()->units_list().size(), 2);
    }
}

TEST(StoreStructure, DeletingAPointOrASpecificationTakesItsChildrenAndMeasurements)
{
    DeletionTree tree;
    auto& project = tree.project();
    const auto unit = first_unit(project);
    const auto point = unit->points().first();
    // Holds on to both capture specifications, so their state can be checked after they have left
    // the point.
    const auto specs = point->capture_specifications();
    // The two measurements are bare groups made under "DATA", so the count and the key list depend
    // on the groups' names and not on their content.
    EXPECT_EQ(specs.first()->data_count(), 2);
    EXPECT_EQ(project.get_data_index_list(specs.first()),
              (QStringList{QStringLiteral("250307_140509_17"), QStringLiteral("250308_101010_18")}));

    project.delete_capture_spec(specs.first());
    EXPECT_TRUE(specs.first()->is_deleted());
    EXPECT_EQ(point->capture_specifications_list().size(), 1);
    EXPECT_FALSE(point->h5_group().contains("SPECS/0"));
    // The route had four connections, one for each capture specification of the unit. The one to
    // the deleted specification has gone, although it belongs to the route and not to the point.
    EXPECT_EQ(unit->routes().first()->route_connections_count(), 3);

    project.delete_point(point);
    EXPECT_TRUE(point->is_deleted());
    // This one was not deleted by a call of its own but with its point.
    EXPECT_TRUE(specs.last()->is_deleted());
    EXPECT_TRUE(point->capture_specifications_list().isEmpty());
    EXPECT_EQ(unit->points_list().size(), 1);
    EXPECT_FALSE(unit->h5_group().contains("POINTS/0"));
    // The counter still counts both points ever created in the unit.
    EXPECT_EQ(unit->get_value("point_index_counter")->to_int(), 2);
    // The point's fields and its capture specifications' connections went with it.
    EXPECT_EQ(unit->diagrams().first()->fields_count(), 1);
    // Of the three connections left, one led to the second capture specification of the deleted
    // point. The two to the other point remain.
    EXPECT_EQ(unit->routes().first()->route_connections_count(), 2);
}

TEST(StoreStructure, DeletingADatabaseTakesItsUnits)
{
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive ? "recursive" : "not recursive");
        DeletionTree tree;
        auto& project = tree.project();
        const auto database = first_database(project);
        // Taken before the deletion, so the units can still be checked once the project no longer
        // lists the database.
        const auto units = database->units();
        project.delete_database(database, recursive);
        EXPECT_TRUE(project.databases_list().isEmpty());
        // The list in memory and the file are checked separately: the container group must stay
        // but have no members.
        EXPECT_EQ(project.h5_file().root().open_group("DATABASES").member_count(), 0u);
        EXPECT_TRUE(database->is_deleted());
        for (const auto& unit : units)
            EXPECT_TRUE(unit->is_deleted());
    }
}

// A unit of `points` points of two capture specifications, each with a measurement of `values`
// values unless that is 0, a diagram showing every point and a route through every capture
// specification.
std::shared_ptr<hdf5::Unit> make_unit(Project& project, const std::shared_ptr<BaseDatabase>& database, int points,
                                      std::size_t values)
{
    // The project returns the base type, while the callers need the concrete unit for its typed
    // lists of points and capture specifications.
    const auto unit = std::dynamic_pointer_cast<hdf5::Unit>(project.create_unit(database));
    // The diagram and the route come before the points, because each field and each connection is
    // added as soon as its point or capture specification exists.
    const auto diagram = project.create_diagram(unit);
    const auto route = project.create_route(unit);
    for (int p = 0; p < points; ++p) {
        const auto point = project.create_point(unit);
        project.create_field(diagram, point);
        for (int s = 0; s < 2; ++s) {
            const auto spec = project.create_capture_spec(point);
            project.create_route_connection(route, spec);
            // Skips only the measurement. The capture specification and its connection are already
            // made, so a unit with 0 values has the same structure as a large one.
            if (values == 0)
                continue;
            DataOptions options;
            options.id = 1;
            options.datetime = QDateTime(QDate(2024, 3, 5), QTime(7, 0));
            // Identifier and time are the same for each capture specification. That causes no
            // clash, as each one receives only this single measurement.
            project.create_data(spec, ScalarValues{1, 2, 3, 4, 5, 6}, DataArray{std::vector<double>(values, 0.5), {}},
                                options);
        }
    }
    return unit;
}

// As a plant holds them: three points whose capture specifications hold 20,000 values each.
std::shared_ptr<hdf5::Unit> make_plant_unit(Project& project, const std::shared_ptr<BaseDatabase>& database)
{
    // Three points with two capture specifications of 20,000 values make 120,000 values, enough
    // for the unit to outweigh the file's own bookkeeping.
    return make_unit(project, database, 3, 20000);
}

// Fault: a deleted unit, point or capture specification kept all it held in the file until the
// project closed, so that rounds of making and deleting one grew the file by all of it each time.
// What no reference names is given to the objects made later: after the first rounds the file
// stays as large as it is.
TEST(StoreStructure, RoundsOfMakingAndDeletingAUnitDoNotGrowTheFileHeldSpaceFault)
{
    // The ways differ in how many separate deletions they make and in which object goes last, as
    // space could be given back on one path and kept on another.
    const struct {
        const char* name;
        std::function<void(Project&, const std::shared_ptr<hdf5::Unit>&)> remove;
    } ways[] = {
        {"the unit", [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) { p.delete_unit(unit, false); }},
        {"the unit, one object at a time",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) { p.delete_unit(unit, true); }},
        {"its points one by one, then the unit",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             for (const auto& point : unit->points())
                 p.delete_point(point);
             p.delete_unit(unit);
         }},
        {"its capture specifications one by one, then the unit",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             for (const auto& point : unit->points())
                 for (const auto& spec : point->capture_specifications())
                     p.delete_capture_spec(spec);
             p.delete_unit(unit);
         }},
        {"its database",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) { p.delete_database(unit->parent(), false); }},
    };
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // A new file for each way, so free space left by one cannot serve the next and hide
        // growth.
        TemporaryProject fixture({1, 0, 0, 0});
        Project& project = fixture.project();
        project.save();
        // Size with one empty database, measured after saving so that the file on disk is up to
        // date. It is the base from which the size of one unit is worked out.
        const qint64 empty = QFileInfo(fixture.path()).size();
        std::vector<qint64> sizes;
        qint64 unit_bytes = 0;
        for (int round = 0; round < 8; ++round) {
            // The last way deletes the database as well, so the next round has to create one; the
            // other ways keep using the first.
            const auto database = project.databases_list().isEmpty() ? project.create_database()
                                                                      : project.databases_list().first();
            const auto unit = make_plant_unit(project, database);
            project.save();
            // Measured once, in the first round, while the file has no freed space yet. In later
            // rounds a unit may fit into space already there and would seem to take less.
            if (round == 0)
                unit_bytes = QFileInfo(fixture.path()).size() - empty;
            // Saved again after the removal, so the size recorded is that of a file without the
            // unit. The sizes of different rounds are comparable only because each is taken at
            // this same point.
            way.remove(project, unit);
            project.save();
            sizes.push_back(QFileInfo(fixture.path()).size());
        }
        // Half of a unit is only a meaningful limit if a unit is large. Should the sample data
        // shrink, this stops the test from passing for the wrong reason.
        ASSERT_GT(unit_bytes, 1000000);
        // What the library's placing of the first rounds leaves over is no round's worth.
        EXPECT_LT(sizes.back() - sizes.front(), unit_bytes / 2) << sizes.front() << " " << sizes.back();
    }
}

// Two points of two capture specifications without measurements.
std::shared_ptr<hdf5::Unit> make_small_unit(Project& project, const std::shared_ptr<BaseDatabase>& database)
{
    return make_unit(project, database, 2, 0);
}

// New objects as pastes make them, which take a freed address where they may: capture
// specifications in every point, or (`units`) units like the deleted one first.
void fill(Project& project, const std::shared_ptr<BaseDatabase>& database, bool units)
{
    // The flag is part of the loop condition, so without it no units are made. The new units come
    // first to compete for the place of a deleted unit before smaller objects can take it.
    for (int u = 0; units && u < 3; ++u)
        make_small_unit(project, database);
    // Runs over the list after the new units were added, so their points are filled too. With one
    // unit left and three added, that is eight points and 80 new capture specifications; with two
    // units and none added it is 40.
    for (const auto& unit : database->units_list())
        for (const auto& point : unit->points_list())
            for (int s = 0; s < 10; ++s)
                project.create_capture_spec(point);
}

// A capture specification or point that a stored reference from outside what is deleted still
// names keeps its place in the file: no object made after it takes its address, in this session
// or after reopening, so that the reference goes on naming nothing.
TEST(StoreStructure, WhatAReferenceStillNamesKeepsItsAddressFromLaterObjects)
{
    // In each case `named` sets up the reference if one is needed and returns the object whose
    // address is watched, and `remove` then deletes that object or the unit around it. Both find
    // it as the first in its list, so they have to agree on the same one.
    const struct {
        const char* name;
        std::function<std::shared_ptr<hdf5::H5Object>(Project&, const std::shared_ptr<hdf5::Unit>&)> named;
        std::function<void(Project&, const std::shared_ptr<hdf5::Unit>&)> remove;
        // Set only where a whole unit is deleted, so that objects of that size are also made
        // afterwards.
        bool units_after = false;
    } cases[] = {
        {"a set names a capture specification of a deleted unit",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             const auto spec = unit->points().first()->capture_specifications().first();
             // The set lies outside the unit, so deleting the unit does not remove the record
             // naming the capture specification.
             p.create_set(SetType::DYNAMIC, QStringLiteral("Trend"), {CurveRecord{.spec = spec, .data_type = DataType::DYNAMIC}});
             return spec;
         },
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) { p.delete_unit(unit, false); }, true},
        {"a set names a deleted capture specification",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             const auto spec = unit->points().first()->capture_specifications().first();
             p.create_set(SetType::ARRAY, QStringLiteral("Spectra"), {CurveRecord{.spec = spec}});
             return spec;
         },
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             p.delete_capture_spec(unit->points().first()->capture_specifications().first());
         }},
        {"a set that cannot be read may name a deleted capture specification",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             // Written straight to the file, because the project's own call would make a readable
             // set. The empty dataset gives no list of what the set names, so the address must be
             // kept just as if the specification were in it.
             h5::Group set = p.h5_file().root().open_group("SETS").create_group("0");
             set.create_empty_dataset("DATA");
             return unit->points().first()->capture_specifications().first();
         },
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             p.delete_capture_spec(unit->points().first()->capture_specifications().first());
         }},
        {"a link of another point names a deleted capture specification",
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             const auto spec = unit->points().first()->capture_specifications().first();
             p.create_spec_link(unit->points().last(), spec);
             return spec;
         },
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             // Passing false deletes the specification without the objects that refer to it, so
             // the link on the other point stays and goes on naming it.
             p.delete_capture_spec(unit->points().first()->capture_specifications().first(), false);
         }},
        {"a route connection names a capture specification deleted without it",
         [](Project&, const std::shared_ptr<hdf5::Unit>& unit) {
             // Nothing has to be created here: the small unit already has a route with a
             // connection to each of its capture specifications.
             return std::static_pointer_cast<hdf5::H5Object>(unit->points().first()->capture_specifications().first());
         },
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) {
             p.delete_capture_spec(unit->points().first()->capture_specifications().first(), false);
         }},
        {"a field names a point deleted without it",
         [](Project&, const std::shared_ptr<hdf5::Unit>& unit) {
             // The diagram's field for this point already exists, so it serves as the reference
             // that stays behind.
             return std::static_pointer_cast<hdf5::H5Object>(unit->points().first());
         },
         [](Project& p, const std::shared_ptr<hdf5::Unit>& unit) { p.delete_point(unit->points().first(), false); }},
    };
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryProject fixture({1, 0, 0, 0});
        Project& project = fixture.project();
        const auto database = project.databases_list().first();
        // This first unit is never deleted, so points remain in which new capture specifications
        // can be made even when the second unit is gone.
        make_small_unit(project, database);
        const auto unit = make_small_unit(project, database);
        // Read while the object still exists, since a deleted one no longer answers for the file.
        // Only the number is kept.
        const std::uint64_t address = c.named(project, unit)->h5_object().identity().address;
        // Saved before and after the deletion, so the object has its place in the file first and
        // its removal is written out before anything new is made.
        project.save();
        c.remove(project, unit);
        project.save();
        // Gathers the addresses of the points and capture specifications now in the project, the
        // two kinds that the cases refer to. It takes the project as a parameter because it is
        // used on both sides of the reopening.
        const auto addresses = [&](Project& p) {
            std::unordered_set<std::uint64_t> taken;
            for (const auto& d : p.databases())
                for (const auto& u : d->units())
                    for (const auto& point : u->points()) {
                        taken.insert(point->h5_object().identity().address);
                        for (const auto& spec : point->capture_specifications())
                            taken.insert(spec->h5_object().identity().address);
                    }
            return taken;
        };
        // Makes many objects in the same session, as a single one could miss a freed address by
        // chance.
        fill(project, database, c.units_after);
        EXPECT_FALSE(addresses(project).contains(address));
        // What the first session remembered about kept addresses is gone now, so the project has
        // to arrive at them again from the file. The second fill tests just that.
        Project& reopened = fixture.reopen();
        fill(reopened, reopened.databases().first(), c.units_after);
        EXPECT_FALSE(addresses(reopened).contains(address));
    }
}

TEST(StoreStructure, MeasurementsAreListedAndDeletedByKey)
{
    DeletionTree tree;
    auto& project = tree.project();
    const auto spec = first_spec(project);
    // Removes one of the two measurements that the tree gave this capture specification, which
    // leaves a count of 1.
    project.delete_data(spec, QStringLiteral("250307_140509_17"));
    EXPECT_EQ(spec->data_count(), 1);
    // The key is looked up in the file, so a missing one is reported by the wrapper as
    // NotFoundError and not as a StoreError.
    EXPECT_THROW(project.delete_data(spec, QStringLiteral("250307_140509_17")), h5::NotFoundError);
    // A database holds measurements of its own.
    const auto database = first_database(project);
    // The group is made directly under the database's own "DATA". The same call that lists keys
    // for a capture specification must find it there.
    database->h5_group().open_group("DATA").create_group("250101_000000_1");
    EXPECT_EQ(project.get_data_index_list(database), QStringList{QStringLiteral("250101_000000_1")});
}

// An object carries its own project with it, and a call with an object from elsewhere must be
// refused before anything is changed.
TEST(StoreStructure, ObjectsOfAnotherProjectAreRefused)
{
    TemporaryProject one({1, 1, 1, 1});
    // Needs a file name of its own. Both projects have the same shape, so their objects have equal
    // paths and identifiers, and only the project they belong to tells them apart.
    TemporaryProject other({1, 1, 1, 1}, QStringLiteral("other.tvp"));
    const Snapshot before = snapshot(one.project());
    EXPECT_THROW(one.project().create_unit(first_database(other.project())), hdf5::StoreError);
    EXPECT_THROW(one.project().delete_point(first_point(other.project())), hdf5::StoreError);
    EXPECT_THROW(one.project().get_data_index_list(first_spec(other.project())), hdf5::StoreError);
    // This point does belong to the project, but it is neither a capture specification nor a
    // database, the two kinds whose measurement keys are listed in these tests.
    EXPECT_THROW(one.project().get_data_index_list(first_point(one.project())), hdf5::StoreError);
    // One comparison at the end covers the four refused calls, as none of them may have changed
    // the first project.
    EXPECT_EQ(snapshot(one.project()), before);
}

}  // namespace
}  // namespace tervalis::testing
