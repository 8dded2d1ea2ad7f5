// The controller's capture specification changes with the re-rating they start, the alert upkeep,
// and the measurement, marker and saved set edits, on a project in memory.

#include "config/config.h"
#include "controls/project.h"
#include "controls/project_data.h"
#include "fixtures/controller.h"
#include "memory_project.h"
#include "models/project.h"
#include "models/setstable.h"
#include "utils/instance.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <time.h>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cmath>
#include <functional>
#include <random>

namespace tervalis::testing {
namespace {

// A units type the database does not convert, so values are rated as recorded.
constexpr int plain_units_type = 3;

class DataControl : public ::testing::Test {
protected:
    DataControl()
    {
        database->project = project;
        database->set_name(QStringLiteral("d"));
        unit->database = database;
        unit->set_name(QStringLiteral("u"));
        point->unit = unit;
        point->set_name(QStringLiteral("p"));
        spec->point = point;
        spec->set_name(QStringLiteral("s"));
        spec->set_capt_units_type(plain_units_type);
        spec->set_alert_type(1);
        spec->set_alert_levels_enabled({true, true, true, false});
        spec->set_alert_levels({30.0f, 20.0f, 10.0f, 0.0f});
        project->databases = {database};
        database->units = {unit};
        unit->points = {point};
        point->specs = {spec};
        ProjectFiles files;
        files.create = [this](const QString&) -> std::shared_ptr<BaseProject> { return project; };
        control = std::make_unique<ProjectControl>(files);
        control->create_project(QStringLiteral("memory"));
        for (QAbstractItemModel* model : QList<QAbstractItemModel*>{control->project_model(), control->routes_model(),
                                                                    control->diagrams_model(), control->sets_model()})
            watch.watch(model);
    }
    ~DataControl() override
    {
        control.reset();
        ControllerTest::drop_deferred();
        EXPECT_TRUE(watch.clean());
    }

    // A measurement whose first scalar value is `value`, taken `second` seconds after a fixed time,
    // stored through the project (no controller upkeep); returns its key.
    QString add(double value, int second, int id)
    {
        DataOptions options;
        options.id = id;
        options.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, 0)).addSecs(second);
        return *project->create_data(spec, ScalarValues{value, 1.0, 1.0, 1.0, 1.0, 1.0}, std::nullopt, options);
    }

    QTemporaryDir dir;
    ScopedInstance<Config> config{std::make_unique<Config>(dir.filePath(QStringLiteral("config")))};
    ModelWatch watch;
    std::shared_ptr<MemoryProject> project = std::make_shared<MemoryProject>();
    std::shared_ptr<FakeDatabase> database = std::make_shared<FakeDatabase>();
    std::shared_ptr<FakeUnit> unit = std::make_shared<FakeUnit>();
    std::shared_ptr<FakePoint> point = std::make_shared<FakePoint>();
    std::shared_ptr<FakeCaptureSpec> spec = std::make_shared<FakeCaptureSpec>();
    std::unique_ptr<ProjectControl> control;
};

QStringList data_keys(const ChangedObject& object)
{
    const auto& link = std::get<DataLink>(object);
    if (const auto* keys = std::get_if<QStringList>(&link.data_index))
        return *keys;
    return {std::get<QString>(link.data_index)};
}

TEST(SpecChangeKinds, OnlyValuesThatDifferAsStoredCountAsChanges)
{
    FakeCaptureSpec spec;
    spec.set_min_valid_value(0.1f);
    spec.set_max_valid_value(std::nanf(""));
    spec.set_alert_type(1);
    spec.set_alert_levels({1.5f, 1.0f, 0.5f, 0.0f});
    const auto change = [](auto fill) {
        CaptureSpecChange c;
        fill(c);
        return c;
    };
    const struct {
        const char* what;
        CaptureSpecChange change;
        SpecChangeKinds expected;
    } cases[] = {
        {"nothing", {}, {false, false}},
        {"name only", change([](auto& c) { c.name = QStringLiteral("S2"); }), {false, false}},
        {"a double equal as float",
         CaptureSpecChange::from_parameters({{QStringLiteral("min_valid_value"), ParameterValue(0.1)}}),
         {false, false}},
        {"an unchanged NaN limit", change([](auto& c) { c.max_valid_value = std::nanf(""); }), {false, false}},
        {"every rating member repeated",
         change([&](auto& c) {
             c.min_valid_enabled = spec.min_valid_enabled();
             c.max_valid_enabled = spec.max_valid_enabled();
             c.min_valid_value = spec.min_valid_value();
             c.alert_type = spec.alert_type();
             c.alert_levels = spec.alert_levels();
             c.alert_levels_enabled = spec.alert_levels_enabled();
             c.alert_relative_levels = spec.alert_relative_levels();
             c.alert_relative_levels_enabled = spec.alert_relative_levels_enabled();
         }),
         {false, false}},
        {"a limit switched on", change([](auto& c) { c.max_valid_enabled = true; }), {true, false}},
        {"a limit value", change([](auto& c) { c.min_valid_value = 0.2f; }), {true, false}},
        {"the alert type", change([](auto& c) { c.alert_type = 2; }), {false, true}},
        {"one alert level", change([](auto& c) { c.alert_levels = AlertLevels{1.5f, 1.0f, 0.25f, 0.0f}; }),
         {false, true}},
        {"a relative level switch", change([](auto& c) { c.alert_relative_levels_enabled = {true, false}; }),
         {false, true}},
        {"both", change([](auto& c) { c.min_valid_enabled = true; c.alert_type = 3; }), {true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_spec_change(spec, c.change), c.expected) << c.what;
}

TEST(NewestFirst, NewestComesFirstAndOfEqualTimesTheLaterInTheList)
{
    const ClockTime t(QDate(2024, 3, 5), QTime(14, 0));
    const auto at = [&](int seconds, int microseconds = 0) {
        const QDateTime moment = QDateTime(t.date, t.time).addSecs(seconds);
        return AcquisitionTime{ClockTime(moment.date(), moment.time()), microseconds};
    };
    const struct {
        QList<AcquisitionTime> times;
        QList<qsizetype> expected;
    } cases[] = {
        {{}, {}},
        {{at(0), at(2), at(1)}, {1, 2, 0}},
        {{at(0), at(0), at(-1)}, {1, 0, 2}},
        {{at(0, 1), at(0)}, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newest_first(c.times), c.expected);
}

// Measurements are placed in time by the clock reading their key is made of, to the microsecond:
// a zone a text names moves nothing, and an hour the local clock skips or repeats keeps its order.
TEST(AcquisitionTime, TheClockReadingAsWrittenToTheMicrosecond)
{
    const ClockTime second(QDate(2024, 3, 5), QTime(14, 7, 9));
    const struct {
        const char* stored;
        AcquisitionTime expected;
    } cases[] = {
        {"2024-03-05T14:07:09", {second, 0}},
        {"2024-03-05 14:07:09.123456", {second, 123456}},
        {"2024-03-05T14:07:09.5+03:00", {second, 500000}},
        {"2024-03-05T14:07:09Z", {second, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acquisition_time(QString::fromLatin1(c.stored)), c.expected) << c.stored;
    EXPECT_LT(acquisition_time(QStringLiteral("2024-03-05T12:30:00Z")),
              acquisition_time(QStringLiteral("2024-03-05T14:00:00+03:00")));
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const bool skipped_hour_in_order = acquisition_time(QStringLiteral("2024-03-31T02:30:00")) <
                                       acquisition_time(QStringLiteral("2024-03-31T03:10:00"));
    qputenv("TZ", saved);
    tzset();
    EXPECT_TRUE(skipped_hour_in_order);
    EXPECT_THROW(acquisition_time(QStringLiteral("yesterday")), Error);
}

TEST(DataTime, DisplayTextAndValue)
{
    const struct {
        const char* stored;
        const char* shown;
        QDateTime value;
    } cases[] = {
        {"2024-03-05T14:07:09", "2024-03-05 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"2024-03-05T14:07:09.123000", "2024-03-05 14:07:09.123000",
         QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123))},
        {"2024-03-05T14:07:09.000", "2024-03-05 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"2024-03-05T14:07:09+03:00", "2024-03-05 14:07:09+03:00",
         QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3 * 3600))},
        {"2024-03-05 14:07:09.5Z", "2024-03-05 14:07:09.500000+00:00",
         QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500), QTimeZone::utc())},
        {"2024-03-05T14:07:09.1239999-0130", "2024-03-05 14:07:09.123999-01:30",
         QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), QTimeZone(-5400))},
        {"2024-03-05T14:07:09-00:00", "2024-03-05 14:07:09-00:00",
         QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data_time_display(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(data_time_value(QString::fromLatin1(c.stored)), c.value) << c.stored;
    }
    EXPECT_THROW(data_time_display(QStringLiteral("yesterday")), Error);
}

TEST(DataTime, EveryFormOfTheStoredTextReadsToTheSameValue)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    const struct {
        const char* stored;
        std::optional<QDateTime> value;  // none: refused
    } cases[] = {
        {"2024-03-05 14:07:09", t},
        {"2024-03-05T14:07:09.5", t.addMSecs(500)},
        {"2024-03-05T14:07:09.1239999", t.addMSecs(123)},
        {"2024-03-05T14:07:09.000999", t},
        {"2024-03-05T14:07:09Z", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc())},
        {"2024-03-05T14:07:09.250-0130", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250), QTimeZone(-5400))},
        {"2024-02-29T23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"2024-03-05T14:07:09.", std::nullopt},
        {"2024-03-05T14:07:9", std::nullopt},
        {"2024-03-05X14:07:09", std::nullopt},
        {"+024-03-05T14:07:09", std::nullopt},
        {"2023-02-29T14:07:09", std::nullopt},
        {"2024-03-05T24:00:00", std::nullopt},  // no hour of the clock, as every reader of stored times has it
        {"2024-03-05T14:07:09.12a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        if (c.value)
            EXPECT_EQ(data_time_value(stored), *c.value);
        else
            EXPECT_THROW(data_time_value(stored), Error);
    }
    // Digits of another script are no digits of the stored form.
    EXPECT_THROW(data_time_value(QStringLiteral("٢٠٢٤-03-05T14:07:09")), Error);
}

TEST(DataTime, AClockReadingInASkippedHourIsTheMomentThatFarIntoTheDay)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Compared in UTC: a local time is resolved by the zone in force.
    const QDateTime before = data_time_value(QStringLiteral("2024-03-31T01:59:59")).toUTC();
    const QDateTime skipped = data_time_value(QStringLiteral("2024-03-31T02:30:00.250")).toUTC();
    const QDateTime repeated = data_time_value(QStringLiteral("2024-10-27T02:30:00")).toUTC();
    const bool impossible_refused = [] {
        try {
            data_time_value(QStringLiteral("2024-02-30T02:30:00"));
            return false;
        } catch (const Error&) {
            return true;
        }
    }();
    qputenv("TZ", saved);
    tzset();
    ASSERT_TRUE(skipped.isValid());
    EXPECT_EQ(before.msecsTo(skipped), 1801250);
    EXPECT_TRUE(repeated.isValid());
    EXPECT_TRUE(impossible_refused);
}

TEST_F(DataControl, SpecAlertComesFromTheNewestValidAndReliableMeasurement)
{
    // Statuses by the levels 30/20/10: 25 WARNING, 35 ALERT, 15 ATTENTION, 5 NORMAL.
    const QString oldest = add(35.0, 0, 1);
    const QString reliable = add(25.0, 1, 2);
    const QString unreliable = add(15.0, 2, 3);
    const QString invalid = add(5.0, 3, 4);
    project->extra[unreliable].reliable = false;
    project->extra[invalid].valid = false;
    QSignalSpy icons(control->project_model(), &QAbstractItemModel::dataChanged);

    project->saves = 0;
    control->update_spec_alert(spec);
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);
    EXPECT_EQ(project->saves, 2);
    ASSERT_EQ(icons.size(), 3);
    const QList<const BaseObject*> refreshed = {spec.get(), point.get(), unit.get()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icons[i][0].toModelIndex(), control->project_model()->item_index(*refreshed[i]));
        EXPECT_EQ(icons[i][2].value<QList<int>>(), QList<int>{Qt::DecorationRole});
    }

    // Unchanged: one save, no refresh.
    icons.clear();
    project->saves = 0;
    control->update_spec_alert(spec);
    EXPECT_EQ(project->saves, 1);
    EXPECT_TRUE(icons.isEmpty());

    // Of two at the same time, the later key decides.
    const QString same_time = add(35.0, 1, 9);
    ASSERT_GT(same_time, reliable);
    control->update_spec_alert(spec);
    EXPECT_EQ(spec->alert_status(), AlertStatus::ALERT);

    for (const QString& key : {oldest, reliable, same_time})
        project->extra[key].reliable = false;
    control->update_spec_alert(spec);
    EXPECT_EQ(spec->alert_status(), AlertStatus::DISABLED);
}

TEST_F(DataControl, ChangingTheValidRangeRatesAgainAndAnnouncesWhatItRewrote)
{
    const QString low = add(5.0, 0, 1);
    const QString high = add(12.0, 1, 2);
    control->update_spec_alert(spec);
    ASSERT_EQ(spec->alert_status(), AlertStatus::ATTENTION);
    QSignalSpy changed(control.get(), &ProjectControl::object_changed_signal);
    QSignalSpy events(control.get(), &ProjectControl::object_event_signal);

    CaptureSpecChange change;
    change.max_valid_enabled = true;
    change.max_valid_value = 10.0f;
    project->saves = 0;
    control->change_spec_parameters(spec, change);
    // Fault: the settings, the ratings and the capture specification's status were saved apart.
    EXPECT_EQ(project->saves, 1);
    EXPECT_TRUE(project->extra[low].reliable);
    EXPECT_FALSE(project->extra[high].reliable);
    EXPECT_EQ(project->flag_writes, 1);
    ASSERT_EQ(changed.size(), 1);
    ASSERT_EQ(events.size(), 1);
    const auto event = std::dynamic_pointer_cast<const AlertSettingsChangedEvent>(events[0][2].value<ObjectEventPtr>());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->db_object, spec);
    EXPECT_TRUE(event->reliability_settings_changed);
    EXPECT_FALSE(event->alert_changed);
    EXPECT_EQ(spec->alert_status(), AlertStatus::NORMAL);

    // Saving the editor unchanged rates nothing again.
    events.clear();
    project->flag_writes = 0;
    CaptureSpecChange same;
    same.max_valid_enabled = true;
    same.max_valid_value = 10.0f;
    same.alert_type = spec->alert_type();
    same.alert_levels = spec->alert_levels();
    control->change_spec_parameters(spec, same);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(project->flag_writes + project->status_writes, 0);

    // New levels rewrite statuses; a measurement without a first value rates as NaN.
    project->measurements[low].scalars[0].reset();
    CaptureSpecChange levels;
    levels.alert_levels = AlertLevels{3.0f, 2.0f, 1.0f, 0.0f};
    control->change_spec_parameters(spec, levels);
    ASSERT_EQ(events.size(), 1);
    const auto rewritten = std::dynamic_pointer_cast<const AlertSettingsChangedEvent>(events[0][2].value<ObjectEventPtr>());
    EXPECT_FALSE(rewritten->reliability_settings_changed);
    EXPECT_TRUE(rewritten->alert_changed);
    EXPECT_EQ(project->extra[high].alert, AlertStatus::ALERT);
    EXPECT_EQ(project->extra[low].alert, AlertStatus::NORMAL);
}

TEST_F(DataControl, TheAlertUpkeepAfterARerateFindsWhatReadingTheMeasurementsAgainFinds)
{
    // Statuses by the levels 30/20/10; the new upper limit 30 makes the 35 unreliable.
    const struct {
        const char* name;
        std::vector<std::pair<double, int>> taken;  // first value, second of the time
        std::vector<int> invalid;
    } cases[] = {
        {"the newest decides", {{5.0, 0}, {25.0, 1}}, {}},
        {"the newest is not reliable", {{15.0, 0}, {35.0, 2}}, {}},
        {"the newest has wrong parameters", {{25.0, 0}, {15.0, 1}}, {1}},
        {"the later key of equal times", {{15.0, 3}, {25.0, 3}}, {}},
        {"listed out of time order", {{25.0, 5}, {5.0, 1}, {15.0, 4}}, {}},
        {"none reliable", {{35.0, 0}, {40.0, 1}}, {}},
        {"none valid", {{5.0, 0}}, {0}},
        // The capture specification's status is the newest's before the change.
        {"all of the capture specification's status", {{25.0, 0}, {30.0, 1}, {25.0, 2}}, {}},
        {"the capture specification's status the newest of others", {{15.0, 0}, {25.0, 1}, {5.0, 2}, {5.0, 3}}, {}},
        {"of the capture specification's status on both sides of another", {{5.0, 0}, {15.0, 1}, {5.0, 2}}, {}},
        {"the capture specification's status gone with the newest", {{15.0, 0}, {35.0, 1}, {25.0, 2}, {35.0, 3}}, {}},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& key : project->get_data_index_list(spec))
            project->delete_data(spec, key);
        spec->set_max_valid_enabled(false);
        QStringList keys;
        for (const auto& [value, second] : c.taken)
            keys.append(add(value, second, ++id));
        for (int i : c.invalid)
            project->extra[keys[i]].valid = false;
        control->update_spec_alert(spec);
        CaptureSpecChange change;
        change.max_valid_enabled = true;
        change.max_valid_value = 30.0f;
        control->change_spec_parameters(spec, change);
        const AlertStatus upkept = spec->alert_status();
        // Read from the measurements again: the same status, nothing to refresh.
        QSignalSpy icons(control->project_model(), &QAbstractItemModel::dataChanged);
        control->update_spec_alert(spec);
        EXPECT_EQ(spec->alert_status(), upkept);
        EXPECT_TRUE(icons.isEmpty());
    }
}

// Every measurement's date and time was read for the alert upkeep of a re-rating. Those of the
// status the capture specification holds are placed in time only where another status competes,
// the newest first.
TEST_F(DataControl, TheAlertUpkeepAfterARerateReadsDatesOnlyWhereStatusesCompete)
{
    // Warnings, and an older alert that only the wider upper limit takes.
    add(35.0, -20, 1);
    for (int i = 0; i < 20; ++i)
        add(25.0, i, i + 2);
    control->update_spec_alert(spec);
    ASSERT_EQ(spec->alert_status(), AlertStatus::WARNING);
    CaptureSpecChange narrower;
    narrower.max_valid_enabled = true;
    narrower.max_valid_value = 30.0f;
    CaptureSpecChange wider = narrower;
    wider.max_valid_value = 40.0f;

    project->time_reads = 0;
    control->change_spec_parameters(spec, narrower);
    EXPECT_EQ(project->time_reads, 0) << "all of one status";
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);

    project->time_reads = 0;
    control->change_spec_parameters(spec, wider);
    // The alert's own, then the newest warning's, which is newer.
    EXPECT_EQ(project->time_reads, 2);
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);
}

// The full rule over what the project holds, read apart from the controller: the newest
// measurement with valid parameters that is reliable, by its clock reading, of equal readings the
// later key.
AlertStatus newest_valid_reliable_status(const MemoryProject& project)
{
    std::optional<std::pair<AcquisitionTime, QString>> newest;
    AlertStatus status = AlertStatus::DISABLED;
    for (auto it = project.extra.begin(); it != project.extra.end(); ++it) {
        if (!it->valid || !it->reliable)
            continue;
        const std::pair<AcquisitionTime, QString> taken{acquisition_time(it->datetime), it.key()};
        if (!newest || *newest < taken) {
            newest = taken;
            status = it->alert;
        }
    }
    return status;
}

// A measurement for the controller: first value `value` (levels 30/20/10, reliable up to 32 where
// the fixture sets that limit), taken `second` seconds and `msec` milliseconds after a fixed time.
NewMeasurement measurement_at(double value, int second, int msec, int id)
{
    NewMeasurement item;
    item.scalar_data = ScalarValues{value, 1.0, 1.0, 1.0, 1.0, 1.0};
    item.arguments.id = id;
    const QDateTime taken = QDateTime(QDate(2024, 3, 5), QTime(14, 0)).addSecs(second).addMSecs(msec);
    item.arguments.datetime = ClockTime(taken.date(), taken.time());
    return item;
}

// Random edits, each followed by the upkeep it runs, against the full rule read apart: batches
// stored older and newer than what is held, of equal seconds and within one second, some with
// wrong parameters or not reliable; deletions of the newest, of others, of all at once.
TEST_F(DataControl, TheAlertUpkeepAfterEveryEditGivesWhatTheFullRuleGives)
{
    spec->set_max_valid_enabled(true);
    spec->set_max_valid_value(32.0f);
    const double values[] = {5.0, 15.0, 25.0, 35.0, 40.0};
    int id = 0;
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        SCOPED_TRACE(seed);
        for (const QString& key : project->get_data_index_list(spec))
            project->delete_data(spec, key);
        control->update_spec_alert(spec);
        std::mt19937 random(seed);
        const auto below = [&](int n) { return int(random() % unsigned(n)); };
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(step);
            const QStringList held = project->get_data_index_list(spec);
            const int kind = held.isEmpty() ? 0 : below(4);
            if (kind <= 1) {
                QList<NewMeasurement> batch;
                for (int n = below(4); n > 0; --n) {
                    ++id;
                    if (below(5) == 0)
                        project->invalid_ids.insert(id);
                    batch.append(measurement_at(values[below(5)], step / 2 + below(20), 250 * below(3), id));
                }
                if (batch.size() == 1 && below(2) == 0)
                    control->create_data(spec, batch.first());
                else
                    control->create_multiple_data(spec, batch);
            } else if (kind == 2) {
                control->delete_data(spec, below(3) == 0 ? held.last() : held[below(int(held.size()))]);
            } else {
                QStringList doomed;
                if (below(6) == 0)
                    doomed = held;
                else
                    for (int n = 1 + below(3); n > 0; --n)
                        if (const QString key = held[below(int(held.size()))]; !doomed.contains(key))
                            doomed.append(key);
                control->delete_multiple_data(spec, doomed);
            }
            ASSERT_EQ(spec->alert_status(), newest_valid_reliable_status(*project));
        }
    }
}

// A download brings one new measurement under a capture specification of a thousand, or none;
// the user deletes one. Each reads a few measurements, whatever the capture specification holds,
// and lists no more than its newest keys (WholeListingFault: each deletion and each download of
// another status listed every key the capture specification holds).
TEST_F(DataControl, TheAlertUpkeepReadsWhatTheEditTouchesNotWhatTheCaptureSpecHolds)
{
    spec->set_max_valid_enabled(true);
    spec->set_max_valid_value(32.0f);
    for (int i = 0; i < 1000; ++i)
        add(i % 10 == 9 ? 35.0 : 15.0, i, i + 1);
    control->update_spec_alert(spec);
    ASSERT_EQ(spec->alert_status(), AlertStatus::ATTENTION);
    const QString newest_held = project->get_data_index_list(spec).last();
    const QString old = project->get_data_index_list(spec)[3];
    const struct {
        const char* what;
        std::function<void()> edit;
        int reads;      // at most
        int listings;   // of the last keys, at most; of them all, none
        AlertStatus status;
    } cases[] = {
        {"one newer of the status held", [&] { control->create_multiple_data(spec, {measurement_at(15.0, 2000, 0, 5001)}); },
         1, 0, AlertStatus::ATTENTION},
        {"nothing new", [&] { control->create_multiple_data(spec, {}); }, 0, 0, AlertStatus::ATTENTION},
        {"one newer of another status", [&] { control->create_multiple_data(spec, {measurement_at(25.0, 2001, 0, 5002)}); },
         2, 1, AlertStatus::WARNING},
        {"one older of another status", [&] { control->create_multiple_data(spec, {measurement_at(5.0, 10, 500, 5003)}); },
         2, 1, AlertStatus::WARNING},
        {"one not reliable, newest", [&] { control->create_multiple_data(spec, {measurement_at(35.0, 2002, 0, 5004)}); },
         1, 0, AlertStatus::WARNING},
        {"an old one deleted", [&] { control->delete_data(spec, old); }, 3, 1,
         AlertStatus::WARNING},
        {"the deciding one deleted", [&] { control->delete_data(spec, make_data_key(measurement_at(0, 2001, 0, 0).arguments.datetime, 5002)); },
         4, 1, AlertStatus::ATTENTION},
        {"the newest held deleted", [&] { control->delete_multiple_data(spec, {newest_held}); }, 4, 1,
         AlertStatus::ATTENTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project->time_reads = 0;
        project->listings = 0;
        project->last_keys_listings = 0;
        c.edit();
        EXPECT_LE(project->time_reads, c.reads);
        EXPECT_EQ(project->listings, 0);
        EXPECT_LE(project->last_keys_listings, c.listings);
        EXPECT_EQ(spec->alert_status(), c.status);
        EXPECT_EQ(spec->alert_status(), newest_valid_reliable_status(*project));
    }
}

// Where the newest keys hold no valid and reliable measurement but the one deleted, the walk goes
// on past them over every key, and finds what the full rule finds.
TEST_F(DataControl, ADeletionWhoseStatusLiesPastTheNewestKeysWalksThemAll)
{
    spec->set_max_valid_enabled(true);
    spec->set_max_valid_value(32.0f);
    // A warning, an attention that decides, then a hundred not reliable.
    add(25.0, 0, 1);
    const QString deciding = add(15.0, 1, 2);
    for (int i = 0; i < 100; ++i)
        add(35.0, 2 + i, 3 + i);
    control->update_spec_alert(spec);
    ASSERT_EQ(spec->alert_status(), AlertStatus::ATTENTION);
    project->listings = 0;
    control->delete_data(spec, deciding);
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);
    EXPECT_EQ(spec->alert_status(), newest_valid_reliable_status(*project));
    EXPECT_EQ(project->listings, 1);
}

// A file made otherwise may hold a measurement whose stored time is not the one its key names,
// and a time of another century is sorted elsewhere by the key's two-digit year: where the walk
// meets one, the full rule decides.
TEST_F(DataControl, AKeyThatDoesNotNameItsTimeLeavesTheStatusToTheFullRule)
{
    const ClockTime last_key(QDate(2024, 3, 5), QTime(14, 0, 50));
    const struct {
        const char* what;
        ClockTime key_time;  // of an alert, whose key sorts last
        const char* stored;  // its stored time, where not its key's
    } cases[] = {
        {"older than its key", last_key, "2024-03-05T13:00:00"},
        {"another day", last_key, "2024-03-04T14:00:50"},
        {"the century before", ClockTime(QDate(1999, 3, 5), QTime(14, 0, 50)), nullptr},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& key : project->get_data_index_list(spec))
            project->delete_data(spec, key);
        const QString warning = add(25.0, 40, ++id);
        DataOptions options;
        options.id = ++id;
        options.datetime = c.key_time;
        const QString alert = *project->create_data(spec, ScalarValues{35.0, 1.0, 1.0, 1.0, 1.0, 1.0}, std::nullopt, options);
        ASSERT_EQ(alert, project->get_data_index_list(spec).last());
        if (c.stored)
            project->extra[alert].datetime = QString::fromLatin1(c.stored);
        control->update_spec_alert(spec);
        ASSERT_EQ(spec->alert_status(), AlertStatus::WARNING);
        // One older than both by its key and its time, of a third status: the walk meets the
        // alert's key first.
        control->create_multiple_data(spec, {measurement_at(15.0, 30, 0, ++id)});
        EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);
        control->delete_data(spec, warning);
        EXPECT_EQ(spec->alert_status(), AlertStatus::ATTENTION);
        EXPECT_EQ(spec->alert_status(), newest_valid_reliable_status(*project));
    }
}

// Of measurements in an hour the local clock skips, and the hour after it, the later reading
// decides: measurements are placed by their clock readings, as their keys are.
TEST_F(DataControl, InAnHourTheLocalClockSkipsTheLaterReadingDecides)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto at = [](double value, QTime time, int id) {
        NewMeasurement item = measurement_at(value, 0, 0, id);
        item.arguments.datetime = ClockTime(QDate(2024, 3, 31), time);
        return item;
    };
    control->create_multiple_data(spec, {at(25.0, QTime(2, 30), 1), at(15.0, QTime(3, 10), 2)});
    const AlertStatus upkept = spec->alert_status();
    control->update_spec_alert(spec);
    const AlertStatus full = spec->alert_status();
    qputenv("TZ", saved);
    tzset();
    EXPECT_EQ(upkept, AlertStatus::ATTENTION);
    EXPECT_EQ(full, AlertStatus::ATTENTION);
}

// Fault: a deletion that failed part way left the capture specification the status of the
// measurements it had deleted.
TEST_F(DataControl, ADeletionThatFailsPartWayUpkeepsTheStatusOfWhatStaysFault)
{
    add(25.0, 0, 1);
    const QString newest = add(35.0, 1, 2);
    control->update_spec_alert(spec);
    ASSERT_EQ(spec->alert_status(), AlertStatus::ALERT);
    EXPECT_THROW(control->delete_multiple_data(spec, {newest, QStringLiteral("240305_140009_9")}), Error);
    EXPECT_FALSE(project->extra.contains(newest));
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);
}

TEST_F(DataControl, ABatchOfMeasurementsIsSavedAndAnnouncedOnce)
{
    for (const int count : {0, 3}) {
        QList<NewMeasurement> batch;
        for (int i = 0; i < count; ++i) {
            NewMeasurement item;
            item.scalar_data = ScalarValues{25.0, 1.0, 1.0, 1.0, 1.0, 1.0};
            item.arguments.id = 100 + i;
            item.arguments.datetime = ClockTime(QDate(2024, 4, 1), QTime(9, 0, i));
            batch.append(std::move(item));
        }
        QSignalSpy created(control.get(), &ProjectControl::object_created_signal);
        project->saves = 0;
        control->create_multiple_data(spec, batch);
        ASSERT_EQ(created.size(), 1) << count;
        const auto link = created[0][1].value<ChangedObject>();
        EXPECT_EQ(std::get<DataLink>(link).parent_object, spec);
        EXPECT_TRUE(std::holds_alternative<QStringList>(std::get<DataLink>(link).data_index));
        EXPECT_EQ(data_keys(link), project->get_data_index_list(spec)) << count;
        // The batch's save, then the alert upkeep's.
        EXPECT_EQ(project->saves, count == 0 ? 2 : 3) << count;
    }
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING);

    // Deleting announces the caller's list in the caller's order.
    const QStringList keys = project->get_data_index_list(spec);
    QSignalSpy deleted(control.get(), &ProjectControl::object_deleted_signal);
    control->delete_multiple_data(spec, {keys[2], keys[0]});
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(data_keys(deleted[0][1].value<ChangedObject>()), (QStringList{keys[2], keys[0]}));
    control->delete_data(spec, keys[1]);
    EXPECT_EQ(spec->alert_status(), AlertStatus::DISABLED);
    EXPECT_TRUE(control->get_data_indices_list(spec).isEmpty());
}

// Three measurements of ids from `first`, a second apart.
QList<NewMeasurement> three_measurements(int first)
{
    QList<NewMeasurement> batch;
    for (int i = 0; i < 3; ++i) {
        NewMeasurement item;
        item.scalar_data = ScalarValues{25.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        item.arguments.id = first + i;
        item.arguments.datetime = ClockTime(QDate(2024, 4, 2), QTime(9, 0, first % 60 + i));
        batch.append(std::move(item));
    }
    return batch;
}

TEST_F(DataControl, ABatchThatFailsPartWaySavesAndAnnouncesWhatItStored)
{
    // The fault: the measurements stored before the failing one were in the project but neither
    // announced nor saved.
    project->refused_id = 301;
    QSignalSpy created(control.get(), &ProjectControl::object_created_signal);
    project->saves = 0;
    EXPECT_THROW(control->create_multiple_data(spec, three_measurements(300)), Error);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(data_keys(created[0][1].value<ChangedObject>()), project->get_data_index_list(spec));
    EXPECT_EQ(project->get_data_index_list(spec).size(), 1);
    EXPECT_GE(project->saves, 1);
    EXPECT_EQ(spec->alert_status(), AlertStatus::WARNING) << "the alert upkeep ran";
}

TEST_F(DataControl, EditsInOneSaveAreSavedOnceAtItsEndAndAfterAFailure)
{
    project->saves = 0;
    control->in_one_save([&] {
        control->create_multiple_data(spec, three_measurements(400));
        control->create_multiple_data(spec, three_measurements(410));
        EXPECT_EQ(project->saves, 0);
    });
    EXPECT_EQ(project->saves, 1);
    EXPECT_EQ(project->get_data_index_list(spec).size(), 6);

    project->saves = 0;
    EXPECT_THROW(control->in_one_save([&] {
        control->create_multiple_data(spec, three_measurements(420));
        throw Error(QStringLiteral("stopped"));
    }),
                 Error);
    EXPECT_EQ(project->saves, 1);
    EXPECT_EQ(project->get_data_index_list(spec).size(), 9);
}

TEST_F(DataControl, MarkersAreWrittenAndAnnouncedThroughTheController)
{
    const QString key = add(1.0, 0, 1);
    QSignalSpy created(control.get(), &ProjectControl::object_created_signal);
    QSignalSpy changed(control.get(), &ProjectControl::object_changed_signal);
    QSignalSpy deleted(control.get(), &ProjectControl::object_deleted_signal);
    const auto marker_key = [](const QSignalSpy& spy, qsizetype i) {
        const auto link = std::get<MarkerLink>(spy[i][1].value<ChangedObject>());
        return link.data_index + QLatin1Char('/') + link.marker_index;
    };

    control->create_marker(spec, key, MarkerType::DATA_INDEX, 4.0);
    control->create_marker(spec, key, MarkerType::DATA_INDEX, 7.0, {QStringLiteral("peak"), QStringLiteral("x")});
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(marker_key(created, 1), key + QStringLiteral("/1"));

    control->delete_marker(spec, key, QStringLiteral("0"));
    control->create_marker(spec, key, MarkerType::DATA_INDEX, 9.0);
    EXPECT_EQ(marker_key(deleted, 0), key + QStringLiteral("/0"));
    EXPECT_EQ(marker_key(created, 2), key + QStringLiteral("/0"));

    control->edit_marker(spec, key, QStringLiteral("1"), {std::nullopt, QStringLiteral("new")});
    EXPECT_EQ(marker_key(changed, 0), key + QStringLiteral("/1"));
    const std::optional<MarkerInfo> info = control->get_marker_info(spec, key, QStringLiteral("1"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->index, QStringLiteral("1"));
    EXPECT_EQ(info->pos, MarkerPosition(7.0));
    EXPECT_EQ(info->name, QStringLiteral("peak"));
    EXPECT_EQ(info->description, QStringLiteral("new"));
    EXPECT_EQ(control->get_marker_info(spec, key, QStringLiteral("0"))->name, QStringLiteral("M1"));
    EXPECT_EQ(control->get_marker_indices(spec, key), (QStringList{"0", "1"}));
    EXPECT_FALSE(control->get_marker_info(point, key, QStringLiteral("0")));
    EXPECT_THROW(control->delete_marker(spec, key, QStringLiteral("5")), Error);
    EXPECT_EQ(deleted.size(), 1);
}

TEST_F(DataControl, SetsReloadTheTableBeforeTheyAreAnnounced)
{
    QList<int> rows_announced;
    QList<int> indices;
    const auto record = [&](const std::shared_ptr<BaseProject>& announced, const ChangedObject& object) {
        const auto* link = std::get_if<SetLink>(&object);
        EXPECT_EQ(announced, project);
        EXPECT_TRUE(link && link->project == project);
        indices.append(link ? link->index : -1);
        rows_announced.append(control->sets_model()->rowCount());
    };
    for (auto signal : {&ProjectControl::object_created_signal, &ProjectControl::object_changed_signal,
                        &ProjectControl::object_deleted_signal})
        QObject::connect(control.get(), signal, record);

    EXPECT_EQ(control->create_set(SetType::ARRAY, QStringLiteral("a"), {}), 0);
    EXPECT_EQ(control->create_set(SetType::DYNAMIC, QStringLiteral("b"), {}), 1);
    control->delete_set(0);
    EXPECT_EQ(control->create_set(SetType::ARRAY, QStringLiteral("c"), {}), 0);
    project->saves = 0;
    control->update_set(1, {});
    EXPECT_EQ(project->saves, 1);
    SetUpdate rename;
    rename.name = QStringLiteral("renamed");
    control->update_set(1, rename);
    EXPECT_EQ(project->sets[1].name, QStringLiteral("renamed"));
    EXPECT_EQ(indices, (QList<int>{0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(rows_announced, (QList<int>{1, 2, 1, 2, 2, 2}));
    EXPECT_THROW(control->delete_set(7), Error);
    EXPECT_EQ(indices.size(), 6);
}

}  // namespace
}  // namespace tervalis::testing
