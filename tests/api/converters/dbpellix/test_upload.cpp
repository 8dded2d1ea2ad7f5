// Updates of existing collector records from project objects, and the objects the
// collector's records cannot hold.

#include "dbpellix_testing.h"

#include "api/database/base/fakes.h"

#include <cmath>
#include <functional>
#include <limits>

namespace tervalis::pellix::testing {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// With a plain == two NaNs differ, so a record with switched off levels would look changed at each
// comparison. Zeros of either sign still count as equal, and a NaN differs from any number.
TEST(EqualNan, TwoNansAreEqual)
{
    const struct {
        double a, b;
        bool equal;
    } cases[] = {{1.5, 1.5, true},  {nan, nan, true},  {0.0, -0.0, true},
                 {nan, 1.0, false}, {1.0, nan, false}, {1.0, 2.0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(equal_nan(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// A case runs in a fixed order: before, conversion to a record, change, update, check. Functions
// left empty are skipped.
struct SpecCase {
    const char* name;
    std::function<void(UploadProject&)> before;  // before the record is made
    // Gets both sides, so a case can alter the object, as the user of a project would, or the
    // record, as if the collector held something else.
    std::function<void(BaseCaptureSpecification&, capture_spec_struct&)> change;
    // The first flag says that the record was rewritten, the second that the change was a
    // fundamental one. A new description gives {true, false}, a new number of averages {true,
    // true}.
    SpecUpdate expected;
    std::function<void(const capture_spec_struct&)> check;
};

TEST(UpdateSpec, FlagsTellChangesFromFundamentalOnes)
{
    const SpecCase cases[] = {
        {"nothing differs but the change time", {}, {}, {false, false}, {}},
        {"the description only",
         {},
         [](BaseCaptureSpecification& s, capture_spec_struct&) { s.set_description(QStringLiteral("Новое")); },
         {true, false},
         [](const capture_spec_struct& r) { EXPECT_EQ(r.descript, QStringLiteral("Новое")); }},
        {"the number of averages",
         {},
         [](BaseCaptureSpecification& s, capture_spec_struct&) { s.set_average_count(16); },
         {true, true},
         [](const capture_spec_struct& r) { EXPECT_EQ(r.avno, 16); }},
        {"a record level of 0.0 for a disabled level",
         {},
         [](BaseCaptureSpecification&, capture_spec_struct& r) { r.level2 = 0.0f; },
         {true, false},
         [](const capture_spec_struct& r) { EXPECT_TRUE(std::isnan(r.level2)); }},
        {"a record capture mode of 3",
         {},
         [](BaseCaptureSpecification&, capture_spec_struct& r) { r.capt.mode = 3; },
         {true, true},
         [](const capture_spec_struct& r) { EXPECT_EQ(r.capt.mode, 0); }},
        {"a switched off alert",
         {},
         [](BaseCaptureSpecification& s, capture_spec_struct&) { s.set_alert_type(0); },
         {true, false},
         [](const capture_spec_struct& r) {
             // Alert type 0 of the object is 255 in the record.
             EXPECT_EQ(r.altype, 255);
             // These are the levels that the project's harmonic has switched on, so they held
             // numbers before the update and must now be NaN.
             EXPECT_TRUE(std::isnan(r.level1) && std::isnan(r.level3) && std::isnan(r.rellevel2));
         }},
        {"a temperature capture is stable",
         [](UploadProject& p) {
             // Set before the record is made, so the conversion has already put its own values for
             // a temperature capture into the record. The update must arrive at the same ones and
             // find no difference.
             p.harmonic->set_capt_type(7);
             p.harmonic->set_capt_range_type(0);
         },
         {},
         {false, false},
         {}},
        {"0.0 where a temperature capture keeps NaN parameters",
         [](UploadProject& p) { p.harmonic->set_capt_type(7); },
         [](BaseCaptureSpecification&, capture_spec_struct& r) { r.capt.par2 = 0.0f; },
         {true, true},
         [](const capture_spec_struct& r) { EXPECT_TRUE(std::isnan(r.capt.par2)); }},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case keeps the changes of one case out of the next.
        UploadProject p;
        // Calling an empty std::function throws std::bad_function_call, hence the test before each
        // call.
        if (c.before)
            c.before(p);
        // The record is made before the change time moves, so its stamp is at(5) and a later stamp
        // can come only from the update.
        CaptureSpecEntry entry(convert_spec(*p.harmonic));
        p.harmonic->set_last_change_datetime(at(9));
        if (c.change)
            c.change(*p.harmonic, entry.container());

        EXPECT_EQ(update_spec(entry, *p.harmonic), c.expected);
        // A newer change time alone is not copied. The stamp moves to at(9) only together with
        // another difference.
        EXPECT_EQ(entry.datetime(), collector_time(c.expected.changed ? at(9) : at(5)));
        if (c.check)
            c.check(entry.container());
        // A second update finds nothing, which proves that the first one brought the whole record
        // into line, not just the field under test.
        EXPECT_EQ(update_spec(entry, *p.harmonic), SpecUpdate{});
    }
}

// Unit and point are both updated in every case, so a change to one that wrongly marks the other
// is caught too.
TEST(UpdateUnitAndPoint, OnlyComparedFieldsCount)
{
    const struct {
        const char* name;
        std::function<void(UploadProject&)> change;
        bool unit_changed;
        bool point_changed;
    } cases[] = {
        {"nothing but the change times", {}, false, false},
        {"one zero dB level",
         [](UploadProject& p) {
             // The setter takes the whole array, so one level is changed in a copy and the copy
             // set. The levels belong to the database but are stored in the unit's record, so the
             // unit is what counts as changed.
             auto levels = p.database->collector_zero_db_levels();
             levels[3] = 2.5f;
             p.database->set_collector_zero_db_levels(levels);
         },
         true, false},
        {"the stationary time", [](UploadProject& p) { p.unit->set_stationary_time(7); }, true, false},
        {"the channel", [](UploadProject& p) { p.points[0]->set_channel_id(0); }, false, true},
        {"the custom units", [](UploadProject& p) { p.points[0]->set_custom_units(QStringLiteral("g")); }, false, true},
        {"the number of specifications", [](UploadProject& p) { p.project().create_capture_spec(p.points[0]); }, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UploadProject p;
        // Both records are made before the change times move, so that they start with the stamp
        // at(5).
        NormalUnitEntry unit(convert_unit(*p.unit));
        PointEntry point(convert_point(*p.points[0]));
        p.unit->set_last_change_datetime(at(9));
        p.points[0]->set_last_change_datetime(at(9));
        if (c.change)
            c.change(p);

        EXPECT_EQ(update_unit(unit, *p.unit), c.unit_changed);
        EXPECT_EQ(update_point(point, *p.points[0]), c.point_changed);
        EXPECT_EQ(unit.datetime(), collector_time(c.unit_changed ? at(9) : at(5)));
        EXPECT_EQ(point.datetime(), collector_time(c.point_changed ? at(9) : at(5)));
        // The expected values are read from the project after the change, so these lines hold for
        // changed and unchanged cases alike.
        EXPECT_EQ(unit.container().units0db, p.database->collector_zero_db_levels());
        EXPECT_EQ(unit.container().stattime, p.unit->stationary_time());
        EXPECT_EQ(point.container().header.channel, p.points[0]->channel_id());
        EXPECT_EQ(point.container().units, p.points[0]->custom_units());
        // Stays 1 even in the case that adds a second specification: the update neither compares
        // this count nor rewrites it.
        EXPECT_EQ(point.container().noms, 1);
    }
}

// Fault: units of 7 characters were refused as longer than 6, though the field holds 7 bytes
// and a text that fills it needs no closing zero.
TEST(ConvertPoint, CustomUnitsOfSevenCharactersFillTheirFieldAndReadBackWhole)
{
    // The characters take one byte each in cp1251, so the first text fills the field exactly and
    // the second leaves three zeros. Its explicit length of 7 is needed because a QByteArray made
    // from a plain literal ends at the first zero.
    const struct {
        const char* units;
        QByteArray field;
    } cases[] = {
        {"мм/с·ед", QByteArray("\xEC\xEC/\xF1\xB7\xE5\xE4")},
        {"мм/с", QByteArray("\xEC\xEC/\xF1\0\0\0", 7)},
        {"", QByteArray(7, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        UploadProject p;
        p.points[0]->set_custom_units(QString::fromUtf8(c.units));
        const point_struct record = convert_point(*p.points[0]);
        // The last ten bytes are seven of units, one fill byte and two of the id. Taking eight
        // from size - 10 therefore covers the units and the fill byte.
        const QByteArray bytes = build(record);
        // The units end the record but for a fill byte and the synchronous point's id.
        EXPECT_EQ(bytes.sliced(bytes.size() - 10, 8), c.field + '\xFF');
        // Closing zeros must not come back as part of the text, and a field of seven zeros must
        // read as an empty one.
        EXPECT_EQ(parse<point_struct>(bytes).units, QString::fromUtf8(c.units));
    }
}

TEST(UpdatePoint, SyncPointIdFollowsThePoint)
{
    // The fakes hold their parents weakly, so these local pointers are what keeps the database and
    // the unit alive during the test.
    auto database = std::make_shared<tervalis::testing::FakeDatabase>();
    auto unit = std::make_shared<tervalis::testing::FakeUnit>(1);
    unit->database = database;
    auto point = std::make_shared<tervalis::testing::FakePoint>(2);
    point->unit = unit;
    point->set_last_change_datetime(at(5));
    point->sync = std::make_shared<tervalis::testing::FakePoint>(12);

    PointEntry entry(convert_point(*point));
    EXPECT_EQ(entry.container().syncpointid, 12);
    EXPECT_EQ(entry.parent_ids(), (std::array<std::uint16_t, 5>{1, 65535, 65535, 65535, 65535}));
    // The point has no glid of its own; its record carries that of the database two levels up.
    EXPECT_EQ(entry.glid(), database->glid());
    EXPECT_FALSE(update_point(entry, *point));

    // The change time stays the same, yet the update must report a change: the id itself is
    // compared. Without a synchronous point it returns to 65535.
    point->sync.reset();
    EXPECT_TRUE(update_point(entry, *point));
    EXPECT_EQ(entry.container().syncpointid, 65535);
    EXPECT_FALSE(update_point(entry, *point));
}

TEST(UpdateDiagramAndRoute, PictureFollowsTheChangeTime)
{
    // Each case gives the diagram a second picture, and picture_seed tells which of the two the
    // record must hold after the update.
    const struct {
        const char* name;
        std::function<void(UploadProject&)> change;
        bool changed;
        const char* ident;
        int picture_seed;
        QDateTime stamp;
    } cases[] = {
        // A new picture alone is no change while the change time stays.
        {"everything equal", [](UploadProject& p) { p.diagram->set_image_array(picture(2)); }, false, "Схема", 1,
         at(5)},
        {"only the change time",
         [](UploadProject& p) {
             // With a new change time the picture is taken over, although name and description are
             // the same.
             p.diagram->set_image_array(picture(2));
             p.diagram->set_last_change_datetime(at(9));
         },
         true, "Схема", 2, at(9)},
        {"only the name",
         [](UploadProject& p) {
             // The new name is written, but the picture stays the first one because the change
             // time has not moved.
             p.diagram->set_image_array(picture(2));
             p.diagram->set_name(QStringLiteral("Схема2"));
         },
         true, "Схема2", 1, at(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UploadProject p;
        DiagramEntry entry(convert_diagram(*p.diagram));
        // A count that does not match the diagram, set so that the last check can show that an
        // update leaves this field alone.
        entry.container().norfl = 7;
        c.change(p);
        EXPECT_EQ(update_diagram(entry, *p.diagram), c.changed);
        EXPECT_EQ(entry.container().ident, QString::fromUtf8(c.ident));
        EXPECT_EQ(entry.container().array, as_picture(picture(c.picture_seed)));
        EXPECT_EQ(entry.datetime(), collector_time(c.stamp));
        EXPECT_EQ(entry.container().norfl, 7);
    }

    UploadProject p;
    RouteEntry route(convert_route(*p.route));
    // Unlike for a diagram, a new change time alone does not count as a change for a route.
    p.route->set_last_change_datetime(at(9));
    EXPECT_FALSE(update_route(route, *p.route));
    EXPECT_EQ(route.datetime(), collector_time(at(5)));
    p.route->set_description(QStringLiteral("Вечер"));
    EXPECT_TRUE(update_route(route, *p.route));
    EXPECT_EQ(route.container().description, QStringLiteral("Вечер"));
    // The time set earlier arrives now, together with the first real difference.
    EXPECT_EQ(route.datetime(), collector_time(at(9)));
}

// Converts the same field and step at two clock times. Since their stamp comes from the clock, it
// is the one part that may differ.
TEST(ConvertFieldAndStep, RecordsOfTwoMomentsDifferInTheirTimeStampAlone)
{
    ClockInstance clock;
    UploadProject p;
    clock.clock().time = at(6, 9);
    const field_struct field_before = convert_field(*p.fields[0]);
    const spec_route_link_struct step_before = convert_route_connection(*p.steps[1]);
    clock.clock().time = at(6, 11, 15, 30);
    field_struct field_after = convert_field(*p.fields[0]);
    spec_route_link_struct step_after = convert_route_connection(*p.steps[1]);

    EXPECT_EQ(field_after.header.timestamp, collector_time(at(6, 11, 15, 30)));
    EXPECT_EQ(step_after.header.timestamp, collector_time(at(6, 11, 15, 30)));
    // The stamps are made equal so that the comparison of whole records covers everything else.
    // This is why the later records are not const.
    field_after.header.timestamp = field_before.header.timestamp;
    step_after.header.timestamp = step_before.header.timestamp;
    EXPECT_TRUE(same_record(field_after, field_before));
    EXPECT_TRUE(same_record(step_after, step_before));
    // A step names its specification by the full path of ids: unit, point, specification.
    EXPECT_EQ(step_after.measureid,
              (std::array{std::uint16_t(p.unit->pellix_id()), std::uint16_t(p.points[1]->pellix_id()),
                          std::uint16_t(p.temperature->pellix_id())}));
}

TEST(ConvertSpec, NoAlertMeansEveryLevelNan)
{
    UploadProject p;
    // The alert type outranks the switches: although all six levels are switched on below, type 0
    // must leave NaN in each of them.
    p.harmonic->set_alert_type(0);
    p.harmonic->set_alert_levels_enabled({true, true, true, true});
    p.harmonic->set_alert_relative_levels_enabled({true, true});
    p.harmonic->set_capt_range_type(3);
    const capture_spec_struct record = convert_spec(*p.harmonic);
    EXPECT_EQ(record.altype, 255);
    for (const float level :
         {record.level1, record.level2, record.level3, record.level4, record.rellevel1, record.rellevel2})
        EXPECT_TRUE(std::isnan(level));
    // Apart from the alert settings, the range type is what differs from the round trip, where
    // these fields hold 2, 0, 0 and 0.
    EXPECT_EQ((std::array{record.trtype, record.trmode, record.trslope, record.capt.wind}),
              (std::array<std::uint8_t, 4>{0, 255, 255, 1}));
}

// The run function prepares the objects and makes the failing call. The expected message is the
// object, a colon with a space, and the reason.
struct FailureCase {
    const char* name;
    std::function<void(UploadProject&)> run;
    const char* object;
    const char* reason;
};

TEST(Conversion, ValuesTheCollectorCannotHoldAreNamedErrorsThatNameThePropertyInWordsNotByItsKey)
{
    const FailureCase cases[] = {
        {"a name longer than its field",
         [](UploadProject& p) {
             // Nine characters, one more than the field holds.
             p.unit->set_name(QStringLiteral("Насос-123"));
             convert_unit(*p.unit);
         },
         "Unit \"Насос-123\"", "the name \"Насос-123\" is longer than the collector's 8 characters"},
        {"a character outside cp1251",
         [](UploadProject& p) {
             p.diagram->set_description(QStringLiteral("泵"));
             convert_diagram(*p.diagram);
         },
         "Diagram \"Насос-1/Схема\"", "the description \"泵\" holds a character the collector cannot store"},
        {"units longer than their field, after a valid change",
         [](UploadProject& p) {
             // The record and a copy of it are taken before the changes, to show that a failed
             // update leaves no part of them behind.
             PointEntry entry(convert_point(*p.points[0]));
             const point_struct before = entry.container();
             // This change alone would succeed. Paired with the units below it would expose an
             // update that writes field by field and stops halfway.
             p.points[0]->set_description(QStringLiteral("Другой"));
             // Eight characters, one above the limit of seven.
             p.points[0]->set_custom_units(QStringLiteral("м/с^2/Гц"));
             try {
                 update_point(entry, *p.points[0]);
             } catch (const ConversionError&) {
                 EXPECT_TRUE(same_record(entry.container(), before));
                 // Thrown again so that the loop below can compare the message; swallowed here,
                 // the case would end as "no error".
                 throw;
             }
         },
         "Point \"Насос-1/Подш.1\"", "the custom units \"м/с^2/Гц\" is longer than the collector's 7 characters"},
        {"units that fill their field with the bytes of no text",
         [](UploadProject& p) {
             // In cp1251 this letter is the byte 0xFF, so the text fits its seven bytes but would
             // fill them with the pattern that reads as no text.
             p.points[0]->set_custom_units(QStringLiteral("яяяяяяя"));
             convert_point(*p.points[0]);
         },
         "Point \"Насос-1/Подш.1\"", "the custom units \"яяяяяяя\" would read back from the collector as no text"},
        {"a time the collector cannot keep, after a valid change",
         [](UploadProject& p) {
             CaptureSpecEntry entry(convert_spec(*p.harmonic));
             const capture_spec_struct before = entry.container();
             p.harmonic->set_average_count(2);
             // The year lies before 2001, the first that the collector can keep. The new number of
             // averages is valid and must still not reach the record.
             p.harmonic->set_last_change_datetime(QDateTime(QDate(1999, 12, 31), QTime(23, 0)));
             try {
                 update_spec(entry, *p.harmonic);
             } catch (const ConversionError&) {
                 EXPECT_TRUE(same_record(entry.container(), before));
                 throw;
             }
         },
         "Capture specification \"Насос-1/Подш.1/Гарм\"",
         "the time of the last change 1999-12-31 23:00:00 is outside the collector's years 2001 to 2254"},
        {"a number outside its field",
         [](UploadProject& p) {
             tervalis::testing::FakeUnit unit(3);
             unit.set_name(QStringLiteral("Ф"));
             unit.database = p.database;
             unit.set_last_change_datetime(at(5));
             // Cut down to 16 bits without a check, 70000 would silently become 4464.
             unit.set_stationary_time(70000);
             convert_unit(unit);
         },
         "Unit \"Ф\"", "the stationary time 70000 is outside the collector's range 0 to 65535"},
        {"a unit of no database",
         [](UploadProject&) {
             // The unit's database is never set, so its parent is null and there is no glid to put
             // in the header.
             tervalis::testing::FakeUnit unit(3);
             unit.set_name(QStringLiteral("Ф"));
             convert_unit(unit);
         },
         "Unit \"Ф\"", "it belongs to no database"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        UploadProject p;
        try {
            c.run(p);
            // Reached only if the case threw nothing, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.object) + QStringLiteral(": ") + QString::fromUtf8(c.reason));
        }
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
