// Attribute access of store objects: type-keeping writes, missing attributes, date and time texts.

#include "store_test.h"

#include "utils/instance.h"

namespace tervalis::testing {
namespace {

using h5::Type;
using h5::Value;

// Checks how store objects keep attribute values in HDF5 and give them back: through the generic
// get_value and set_value, through the typed getters and setters, and as date and time texts. The
// attribute tests build a temporary project, change an object, then compare both the value and its
// stored type, since a write that keeps the number but changes the type would also alter the file.
// Refused writes must throw and leave the old value in place. The date tests check the text
// conversions alone first, then through objects created under a fixed clock. WriteCase is one row
// of the table that drives the first test.
struct WriteCase {
    const char* name;
    // Rows without a prepared attribute depend on what the spec already holds under this name, or
    // on the name being absent.
    const char* attribute;
    // An attribute created before the write, of this type and value.
    std::optional<std::pair<Type, Value>> prepared;
    Value written;
    // The stored type afterwards; none when the write is refused.
    std::optional<Type> stored;
};

// The rows run in order against one spec, so later rows see earlier writes: after the first row
// capt_type holds 5, and the refused writes of 256, "1" and 1.5 must leave that 5. A name meant to
// be missing can be used by one row only, because the write creates it.
std::vector<WriteCase> write_cases()
{
    return {
        {"an unsigned 8-bit attribute stays so", "capt_type", {}, 5, Type::UINT8},
        {"an unsigned 16-bit attribute stays so", "average_count", {}, 500, Type::UINT16},
        {"a float written into a 32-bit float list stays 32-bit", "alert_levels", {},
         std::vector<double>{0.5, 1.0, 2.0, 3.0}, Type::FLOAT32},
        {"a missing attribute takes the integer's natural type", "new_count", {}, 5, Type::INT64},
        {"a missing attribute takes the float's natural type", "new_level", {}, 0.5, Type::FLOAT64},
        {"a missing attribute takes the text's natural type", "new_text", {}, "Насос", Type::TEXT},
        {"a missing attribute takes the boolean's natural type", "new_flag", {}, true, Type::BOOL},
        {"a single value fits a one-element attribute", "single", std::pair{Type::FLOAT32, Value(std::vector{1.0})},
         2.5, Type::FLOAT32},
        {"256 does not fit an unsigned 8-bit attribute", "capt_type", {}, 256, std::nullopt},
        {"-1 does not fit an unsigned 16-bit attribute", "average_count", {}, -1, std::nullopt},
        {"three values do not fit a four-element attribute", "alert_levels", {}, std::vector{1.0, 2.0, 3.0},
         std::nullopt},
        {"a text does not fit an integer attribute", "capt_type", {}, "1", std::nullopt},
        {"a float does not fit an integer attribute", "capt_type", {}, 1.5, std::nullopt},
        {"an integer does not fit a boolean attribute", "locked", {}, 1, std::nullopt},
    };
}

TEST(StoreAttributes, WritesKeepTheStoredTypeOrAreRefusedUnchanged)
{
    TemporaryProject fixture({1, 1, 1, 1});
    const auto spec = first_spec(fixture.project());
    for (const WriteCase& c : write_cases()) {
        // Names the row in a failure message, as the rows share the same assertions.
        SCOPED_TRACE(c.name);
        if (c.prepared)
            spec->h5_object().create_attribute(c.attribute, c.prepared->first, c.prepared->second);
        // Read after any preparation and before the write, so a refused row is compared with its
        // own starting state, whatever earlier rows wrote.
        const std::optional<Value> before = spec->get_value(c.attribute);
        if (c.stored) {
            spec->set_value(c.attribute, c.written);
            EXPECT_EQ(stored_type(*spec, c.attribute), c.stored);
            const Value after = *spec->get_value(c.attribute);
            EXPECT_EQ(after.size(), c.written.size());
            // Floats are compared as doubles, so a value may come back from a 32-bit attribute and
            // still match. This works because the table's floats, such as 0.5 and 2.5, are exact
            // in 32 bits; 0.1 would return as 0.10000000149011612 and fail.
            if (c.written.kind() == h5::ValueKind::FLOAT || after.kind() == h5::ValueKind::FLOAT)
                EXPECT_EQ(after.to_doubles(), c.written.to_doubles());
            else if (c.written.kind() == h5::ValueKind::INTEGER)
                EXPECT_EQ(after.to_ints(), c.written.to_ints());
            else
                EXPECT_EQ(after, c.written);
        } else {
            // The exception alone is not enough: the next check catches a write that changed the
            // attribute before it threw.
            EXPECT_THROW(spec->set_value(c.attribute, c.written), h5::ValueError);
            EXPECT_EQ(spec->get_value(c.attribute), before);
        }
    }
}

// Sets values through the typed setters, saves and reopens, so that the checks read what reached
// the file and not what the first objects held.
TEST(StoreAttributes, TypedSettersKeepTheLayoutTypes)
{
    TemporaryProject fixture({1, 1, 1, 1});
    auto& project = fixture.project();
    first_unit(project)->set_stationary_time(100);
    first_point(project)->set_direction(3);
    first_spec(project)->set_alert_levels_enabled({true, false, true, false});
    first_database(project)->set_collector_zero_db_levels({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
    project.save();

    auto& reopened = fixture.reopen();
    EXPECT_EQ(stored_type(*first_unit(reopened), "stationary_time"), Type::UINT16);
    EXPECT_EQ(first_unit(reopened)->stationary_time(), 100);
    EXPECT_EQ(stored_type(*first_point(reopened), "direction"), Type::UINT8);
    EXPECT_EQ(first_point(reopened)->direction(), 3);
    EXPECT_EQ(stored_type(*first_spec(reopened), "alert_levels_enabled"), Type::BOOL);
    EXPECT_EQ(first_spec(reopened)->alert_levels_enabled(), (AlertLevelSwitches{true, false, true, false}));
    EXPECT_EQ(first_database(reopened)->collector_zero_db_levels()[2], 0.3f);
    // The literal is 0.3f widened to double. It shows that the value went through 32 bits, since a
    // double 0.3 would differ from it.
    EXPECT_EQ(double(first_database(reopened)->collector_zero_db_levels()[2]), 0.30000001192092896);

    // A setter given a value the stored type cannot hold writes nothing.
    EXPECT_THROW(first_point(reopened)->set_channel_id(256), h5::ValueError);
    // An unsigned 16-bit attribute starts at 0, so -1 is refused, just as 256 is above the 255
    // that channel_id can hold. The two reads below expect the earlier values, 0 and 100.
    EXPECT_THROW(first_unit(reopened)->set_stationary_time(-1), h5::ValueError);
    EXPECT_EQ(first_point(reopened)->channel_id(), 0);
    EXPECT_EQ(first_unit(reopened)->stationary_time(), 100);
}

// The generic getter reports a missing attribute as nullopt, while the typed getters either fall
// back to a default or throw NotFoundError, depending on the member.
TEST(StoreAttributes, MissingAttributes)
{
    TemporaryProject fixture({1, 1, 1, 1});
    const auto point = first_point(fixture.project());
    const auto spec = first_spec(fixture.project());
    EXPECT_EQ(point->get_value("no_such_attribute"), std::nullopt);
    for (const char* name : {"name", "description", "custom_units"})
        point->h5_object().delete_attribute(name);
    // Texts read as "None"; the switches and the lock read false.
    EXPECT_EQ(point->name(), QStringLiteral("None"));
    EXPECT_EQ(point->description(), QStringLiteral("None"));
    EXPECT_EQ(point->custom_units(), QStringLiteral("None"));
    // Deletes three attributes whose getters have a default and two whose getters do not, so both
    // outcomes are tested on the same spec.
    for (const char* name : {"locked", "min_valid_enabled", "max_valid_enabled", "alert_status", "capt_parameters"})
        spec->h5_object().delete_attribute(name);
    EXPECT_FALSE(spec->is_locked());
    EXPECT_FALSE(spec->min_valid_enabled());
    EXPECT_FALSE(spec->max_valid_enabled());
    // Every other member fails.
    EXPECT_THROW(spec->alert_status(), h5::NotFoundError);
    EXPECT_THROW(spec->capt_parameters(), h5::NotFoundError);
    point->h5_object().delete_attribute("pellix_id");
    EXPECT_THROW(point->pellix_id(), h5::NotFoundError);
    // Locking creates the flag.
    spec->lock();
    // The flag was deleted above, so lock() had to make a new attribute, and it must be a boolean
    // one.
    EXPECT_TRUE(spec->is_locked());
    EXPECT_EQ(stored_type(*spec, "locked"), Type::BOOL);
}

// The setter takes seven values, but the attribute is created directly with six. Reading throws
// StoreError and writing throws ValueError, and the six stored values must survive both.
TEST(StoreAttributes, AListStoredWithAnotherLengthIsRefusedBothWays)
{
    TemporaryProject fixture({1, 0, 0, 0});
    const auto database = first_database(fixture.project());
    const std::vector<std::int64_t> six{1, 0, 2, 1, 1, 1};
    database->h5_object().create_attribute("collector_units_types", Type::UINT8, six);
    EXPECT_THROW(database->collector_units_types(), hdf5::StoreError);
    EXPECT_THROW(database->set_collector_units_types({1, 0, 2, 1, 1, 1, 1}), h5::ValueError);
    EXPECT_EQ(database->get_value("collector_units_types")->to_ints(), six);
}

// An exception to the type-keeping rule: this setter turns an unsigned 8-bit attribute into a
// signed 64-bit one. HDF5 fixes an attribute's type when it is created, so a new type needs a new
// attribute.
TEST(StoreAttributes, AlertStatusIsReplacedAsSigned64Bit)
{
    TemporaryProject fixture({1, 1, 1, 1});
    const auto spec = first_spec(fixture.project());
    // Pins the starting type; without it the check after the write could pass with no change of
    // type.
    EXPECT_EQ(stored_type(*spec, "alert_status"), Type::UINT8);
    spec->set_alert_status(AlertStatus::WARNING);
    EXPECT_EQ(stored_type(*spec, "alert_status"), Type::INT64);
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);
}

TEST(StoreAttributes, StoredFloatsReadBackWidened)
{
    TemporaryProject fixture({1, 1, 1, 1});
    const auto spec = first_spec(fixture.project());
    spec->set_min_valid_value(0.1f);
    spec->set_alert_levels({0.3f, 100.0f, 10000.0f, 0.0f});
    // The generic getter shows the 32-bit value widened to double, so 0.1f reads as
    // 0.10000000149011612. The typed getter below returns a float, which equals 0.1f again.
    EXPECT_EQ(spec->get_value("min_valid_value")->to_double(), 0.10000000149011612);
    EXPECT_EQ(spec->get_value("alert_levels")->to_doubles(),
              (std::vector<double>{0.30000001192092896, 100.0, 10000.0, 0.0}));
    EXPECT_EQ(spec->min_valid_value(), 0.1f);
    EXPECT_EQ(spec->alert_levels(), (AlertLevels{0.3f, 100.0f, 10000.0f, 0.0f}));
}

// Creation texts carry milliseconds as six digits and drop the fraction when it is zero; setter
// texts drop it in every row. So 123 ms gives ".123000" in one and nothing in the other. Local
// times get no suffix, UTC gets "+00:00", and an offset of -19800 seconds gives "-05:30".
TEST(StoreDateTime, Texts)
{
    struct Case {
        QDateTime value;
        const char* created;
        const char* set;
    };
    const QDate date(2025, 3, 7);
    const Case cases[] = {
        {QDateTime(date, QTime(14, 5, 9, 123)), "2025-03-07T14:05:09.123000", "2025-03-07T14:05:09"},
        {QDateTime(date, QTime(14, 5, 9)), "2025-03-07T14:05:09", "2025-03-07T14:05:09"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 999)), "2024-03-05T14:07:09.999000", "2024-03-05T14:07:09"},
        {QDateTime(QDate(999, 1, 2), QTime(3, 4, 5)), "0999-01-02T03:04:05", "0999-01-02T03:04:05"},
        {QDateTime(date, QTime(14, 5, 9), Qt::UTC), "2025-03-07T14:05:09+00:00", "2025-03-07T14:05:09+00:00"},
        {QDateTime(date, QTime(14, 5, 9), Qt::OffsetFromUTC, -(5 * 3600 + 30 * 60)), "2025-03-07T14:05:09-05:30",
         "2025-03-07T14:05:09-05:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        EXPECT_EQ(hdf5::creation_datetime_text(c.value), QString::fromLatin1(c.created));
        EXPECT_EQ(hdf5::datetime_text(c.value), QString::fromLatin1(c.set));
    }
}

// A fraction is read from its first digit, so ".5" means 500 ms, and digits past the third are
// dropped. Offsets are accepted with or without a colon: "-0130" becomes -5400 seconds.
TEST(StoreDateTime, Parsing)
{
    const QDate date(2025, 3, 7);
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2025-03-07T14:05:09", QDateTime(date, QTime(14, 5, 9))},
        {"2025-03-07T14:05:09.123456", QDateTime(date, QTime(14, 5, 9, 123))},
        // Six-digit fractions are cut, never rounded up to the next second.
        {"2025-03-07T14:05:09.999999", QDateTime(date, QTime(14, 5, 9, 999))},
        {"2025-03-07T14:05:09.5", QDateTime(date, QTime(14, 5, 9, 500))},
        {"2025-03-07 14:05:09", QDateTime(date, QTime(14, 5, 9))},
        {"2025-03-07T14:05:09+03:00", QDateTime(date, QTime(14, 5, 9), Qt::OffsetFromUTC, 3 * 3600)},
        {"2025-03-07T14:05:09.250000-0130", QDateTime(date, QTime(14, 5, 9, 250), Qt::OffsetFromUTC, -5400)},
        {"2025-03-07T14:05:09Z", QDateTime(date, QTime(14, 5, 9), Qt::UTC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime parsed = hdf5::parse_datetime(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed, c.expected);
        // QDateTime equality compares moments in time, so a local time could equal a UTC one on a
        // machine set to UTC. The time spec is therefore checked separately.
        EXPECT_EQ(parsed.timeSpec(), c.expected.timeSpec());
        EXPECT_EQ(parsed.time().msec(), c.expected.time().msec());
    }
    // Among the refused texts are a month of 13, a time without seconds, a point with no digits
    // after it and a one-digit offset. Hour 24 is refused too, not carried over to the next
    // midnight.
    for (const char* text : {"", "2025-03-07", "2025-13-07T14:05:09", "2025-03-07T24:00:00", "2025-03-07T14:05",
                             "2025-03-07T14:05:09.", "yesterday", "2025-03-07T14:05:09+3"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(hdf5::parse_datetime(QString::fromLatin1(text)), hdf5::StoreError);
    }
}

TEST(StoreDateTime, CreationRecordsTheFractionAndSettersWholeSeconds)
{
    const QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9, 123));
    // Installed before the fixture, so the objects the fixture creates already get their times
    // from this clock.
    ScopedInstance<hdf5::StoreClock> clock(std::make_unique<FixedClock>(now));
    TemporaryProject fixture({1, 1, 1, 1});
    fixture.project().create_diagram(first_unit(fixture.project()));
    fixture.project().create_route(first_unit(fixture.project()));
    auto& project = fixture.reopen();
    const auto unit = first_unit(project);
    const auto point = first_point(project);
    const auto spec = first_spec(project);
    const auto diagram = unit->diagrams().first();
    const auto route = unit->routes().first();
    // The pointers are borrowed from the locals above, which must outlive both loops.
    const QList<hdf5::H5Object*> objects = {unit.get(), point.get(), spec.get(), diagram.get(), route.get()};
    for (hdf5::H5Object* object : objects)
        EXPECT_EQ(object->get_value("last_change_datetime")->to_text(), QStringLiteral("2025-03-07T14:05:09.123000"));

    EXPECT_EQ(unit->last_change_datetime(), now);
    EXPECT_EQ(point->last_change_datetime(), now);
    EXPECT_EQ(spec->last_change_datetime(), now);
    EXPECT_EQ(diagram->last_change_datetime(), now);
    EXPECT_EQ(route->last_change_datetime(), now);
    // Writing back the value just read still changes the stored text: the getter returns
    // 14:05:09.123, but the setter records 14:05:09.
    unit->set_last_change_datetime(unit->last_change_datetime());
    point->set_last_change_datetime(point->last_change_datetime());
    spec->set_last_change_datetime(spec->last_change_datetime());
    diagram->set_last_change_datetime(diagram->last_change_datetime());
    route->set_last_change_datetime(route->last_change_datetime());
    for (hdf5::H5Object* object : objects) {
        EXPECT_EQ(object->get_value("last_change_datetime")->to_text(), QStringLiteral("2025-03-07T14:05:09"));
        EXPECT_EQ(stored_type(*object, "last_change_datetime"), Type::TEXT);
    }
    // The getters now return zero milliseconds, so the fraction is gone from the objects as well
    // as from the stored text.
    EXPECT_EQ(spec->last_change_datetime(), QDateTime(now.date(), QTime(14, 5, 9)));
    EXPECT_EQ(diagram->last_change_datetime(), QDateTime(now.date(), QTime(14, 5, 9)));
    EXPECT_EQ(route->last_change_datetime(), QDateTime(now.date(), QTime(14, 5, 9)));
}

}  // namespace
}  // namespace tervalis::testing
