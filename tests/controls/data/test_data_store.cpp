// The measurement, marker and saved set operations of the controller on a project file.

#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "h5/journal.h"
#include "h5/object.h"
#include "models/project.h"
#include "models/setstable.h"
#include "utils/instance.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <functional>

namespace tervalis::testing {
namespace {

class DataOnStore : public ControllerTest {
protected:
    // Two capture specifications of one point holding `few` and `many` measurements, their
    // statuses upkept, as the project opened again holds them, with their keys.
    struct FewAndMany {
        std::shared_ptr<BaseCaptureSpecification> few;
        std::shared_ptr<BaseCaptureSpecification> many;
        QStringList few_keys;
        QStringList many_keys;
    };
    FewAndMany few_and_many(int few, int many)
    {
        const auto first = add_branch();
        const auto second = control().create_spec(first->parent(), {.name = QStringLiteral("many")});
        FewAndMany made{nullptr, nullptr, add_measurements(project(), first, few), add_measurements(project(), second, many)};
        control().update_spec_alert(first);
        control().update_spec_alert(second);
        reopen();
        const auto specs = project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list();
        EXPECT_EQ(specs.size(), 2);
        made.few = specs.value(0);
        made.many = specs.value(1);
        return made;
    }
};

TEST_F(DataOnStore, MeasurementsMarkersAndSetsReachTheFile)
{
    const auto spec = add_branch();
    QList<NewMeasurement> batch(2);
    for (int i = 0; i < 2; ++i) {
        batch[i].scalar_data = ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        batch[i].arguments.id = i + 1;
        batch[i].arguments.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, i * 250));
    }
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    control().create_multiple_data(spec, batch);
    ASSERT_EQ(created.size(), 1);
    const QStringList keys = control().get_data_indices_list(spec);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(std::get<QStringList>(std::get<DataLink>(created[0][1].value<ChangedObject>()).data_index), keys);
    EXPECT_EQ(control().get_data_name(spec, keys[0]), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(control().get_data_name(spec, keys[1]), QStringLiteral("2024-03-05 14:07:09.250000"));
    EXPECT_EQ(control().get_data_datetime(spec, keys[1]), batch[1].arguments.datetime);

    control().create_marker(spec, keys[1], MarkerType::DATA_INDEX, 3.0);
    const int set = control().create_set(SetType::ARRAY, QStringLiteral("compare"), {});
    reopen();
    const auto reopened = project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[0];
    const std::optional<MarkerInfo> marker = control().get_marker_info(reopened, keys[1], QStringLiteral("0"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->name, QStringLiteral("M1"));
    EXPECT_EQ(marker->pos, MarkerPosition(3.0));
    EXPECT_EQ(control().sets_model()->rowCount(), 1);
    control().delete_set(set);
    control().delete_multiple_data(reopened, keys);
    EXPECT_TRUE(control().get_data_indices_list(reopened).isEmpty());
    EXPECT_EQ(control().sets_model()->rowCount(), 0);
}

// Fault: a change the file refused (a full or pulled volume) stayed in the open project, but
// the save's error came before the announcement: the Sets panel kept listing a deleted set, and
// failed to read it at every paint, and views never learnt of the change. It is announced all
// the same, and the next save that succeeds writes it.
TEST_F(DataOnStore, AChangeTheFileRefusedIsAnnouncedAndTheNextSaveThatSucceedsWritesIt)
{
    const auto spec = add_branch();
    const int kept = control().create_set(SetType::ARRAY, QStringLiteral("kept"), {});
    const int dropped = control().create_set(SetType::ARRAY, QStringLiteral("dropped"), {});
    const auto unit = spec->parent()->parent();
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    const std::string native = QFile::encodeName(path()).toStdString();
    h5::JournaledFile::set_fault(
        [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? ENOSPC : 0; });
    EXPECT_THROW(control().delete_set(dropped), Error);
    EXPECT_THROW(control().delete_unit(unit), Error);
    EXPECT_THROW(control().create_database({.name = QStringLiteral("later")}), Error);
    h5::JournaledFile::set_fault({});
    // The set, then the unit with its point and capture specification.
    EXPECT_EQ(deleted.size(), 4);
    EXPECT_EQ(created.size(), 1);
    ASSERT_EQ(control().sets_model()->rowCount(), 1);
    EXPECT_EQ(control().sets_model()->index(0, 1).data().toString(), QStringLiteral("kept"));

    control().create_set(SetType::ARRAY, QStringLiteral("after"), {});
    reopen();
    QStringList databases;
    for (const auto& database : project().databases_list())
        databases.append(database->name() + QStringLiteral(":") + QString::number(database->units_list().size()));
    EXPECT_EQ(databases, (QStringList{QStringLiteral("d:0"), QStringLiteral("later:0")}));
    EXPECT_EQ(control().sets_model()->rowCount(), 2);
    EXPECT_NE(kept, dropped);
}

// The same for a route's new steps: the route holds them, and what showed the old ones learns so.
TEST_F(DataOnStore, RouteStepsTheFileRefusedAreAnnounced)
{
    const auto spec = add_branch();
    const auto unit = spec->parent()->parent();
    const auto second = control().create_spec(spec->parent(), {.name = QStringLiteral("t")});
    const auto route = control().create_route(unit, {.name = QStringLiteral("r")});
    control().set_route_connections(route, {spec});
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    const std::string native = QFile::encodeName(path()).toStdString();
    h5::JournaledFile::set_fault(
        [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? ENOSPC : 0; });
    EXPECT_THROW(control().set_route_connections(route, {second, spec}), Error);
    h5::JournaledFile::set_fault({});
    EXPECT_TRUE(route_connections_are(*route, {second, spec}));
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(created.size(), 2);
    control().save_changes();
    reopen();
    const auto reopened = project().databases_list()[0]->units_list()[0]->routes_list()[0];
    EXPECT_EQ(reopened->route_connections_list().size(), 2);
}

// Fault: re-rating read the capture specification's settings and its database's again for every
// measurement, a dozen lookups each beside the measurement's own, so that 8,000 measurements took
// 2.2 s. The settings are read once; each further measurement costs only its own few lookups.
TEST_F(DataOnStore, ReRatingReadsTheSettingsOnceNotForEveryMeasurement)
{
    const auto fifty = add_branch();
    const auto hundred = control().create_spec(fifty->parent(), {.name = QStringLiteral("t")});
    add_measurements(project(), fifty, 50);
    add_measurements(project(), hundred, 100);
    const auto lookups_rating = [&](const std::shared_ptr<BaseCaptureSpecification>& spec) {
        const h5::Lookups before = h5::lookups();
        control().update_spec_data_reliability(spec);
        control().update_spec_data_alert(spec);
        const h5::Lookups after = h5::lookups();
        return double(after.attributes - before.attributes + after.members - before.members);
    };
    const double per_measurement = (lookups_rating(hundred) - lookups_rating(fifty)) / 50;
    // Its raw values and its stored flag for each of the two rules: 4 (32 before).
    EXPECT_LE(per_measurement, 6.0);
}

// Fault: a download's batch read the capture specification's settings and its database's again
// for every measurement it stored, a dozen lookups each. They are read once for the batch.
TEST_F(DataOnStore, ABatchOfMeasurementsReadsTheSettingsOnceNotForEveryMeasurement)
{
    const auto spec = add_branch();
    const auto lookups_storing = [&](int count, int first_id) {
        QList<NewMeasurement> batch(count);
        for (int i = 0; i < count; ++i) {
            batch[i].scalar_data = ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
            batch[i].arguments.id = first_id + i;
            batch[i].arguments.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).addSecs(first_id + i);
        }
        const h5::Lookups before = h5::lookups();
        control().create_multiple_data(spec, batch);
        const h5::Lookups after = h5::lookups();
        return double(after.attributes - before.attributes + after.members - before.members);
    };
    const double per_measurement = (lookups_storing(100, 1000) - lookups_storing(50, 1)) / 50;
    // Its key and the container's mark: 15 before.
    EXPECT_LE(per_measurement, 3.0);
    EXPECT_EQ(control().get_data_indices_list(spec).size(), 150);
}

// A download asks the project only for the keys of the collector's records, and its upkeep reads
// the new measurement: what the capture specification holds before, 50 or 400, reads nothing more,
// also after the project was opened again.
TEST_F(DataOnStore, ADownloadsBatchLooksUpAndReadsWhatComesInNotWhatIsHeld)
{
    const FewAndMany specs = few_and_many(50, 400);
    const auto lookups_downloading = [&](const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys) {
        QList<NewMeasurement> batch(1);
        batch[0].scalar_data = ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        batch[0].arguments.id = 9000;
        batch[0].arguments.datetime = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
        const h5::Lookups before = h5::lookups();
        const QStringList asked{keys.first(), keys.last(), QStringLiteral("240401_090000_9000")};
        EXPECT_EQ(project().held_data_keys(spec, asked), (QStringList{keys.first(), keys.last()}));
        control().create_multiple_data(spec, batch);
        const h5::Lookups after = h5::lookups();
        EXPECT_EQ(control().get_data_indices_list(spec).size(), keys.size() + 1);
        return after.attributes - before.attributes + after.members - before.members;
    };
    ASSERT_TRUE(specs.few && specs.many);
    EXPECT_EQ(lookups_downloading(specs.many, specs.many_keys), lookups_downloading(specs.few, specs.few_keys));
}

// Fault: deleting one measurement listed every key of its capture specification for the alert
// upkeep, 0.76 s at 20,020 (WholeListingFault). A deletion names only the newest keys, whatever
// the capture specification holds: of 100 or of 700, the oldest, one in the middle or the newest.
TEST_F(DataOnStore, DeletingOneMeasurementNamesTheNewestKeysAloneWhateverTheCaptureSpecHoldsWholeListingFault)
{
    const FewAndMany specs = few_and_many(100, 700);
    ASSERT_TRUE(specs.few && specs.many);
    for (const qsizetype at : {0, 1, 2}) {
        SCOPED_TRACE(at);
        const auto names_deleting = [&](const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys) {
            const QString doomed = at == 0 ? keys.first() : at == 1 ? keys[keys.size() / 2] : keys.last();
            const h5::Lookups before = h5::lookups();
            control().delete_multiple_data(spec, {doomed});
            const h5::Lookups after = h5::lookups();
            EXPECT_FALSE(control().get_data_indices_list(spec).contains(doomed));
            EXPECT_EQ(spec->alert_status(), AlertStatus::DISABLED);
            return after.listed - before.listed;
        };
        const std::uint64_t named = names_deleting(specs.many, specs.many_keys);
        EXPECT_EQ(named, names_deleting(specs.few, specs.few_keys));
        EXPECT_LE(named, 64u);
    }
}

// Only keys the capture specification holds are handed back, in the order asked; a text that can
// name no measurement is none.
TEST_F(DataOnStore, HeldDataKeysAreThoseAskedThatTheParentHolds)
{
    const auto spec = add_branch();
    const QStringList keys = add_measurements(project(), spec, 3);
    const QStringList asked{keys[2], QStringLiteral("240305_140000_99"), QString(), QStringLiteral("."),
                            QStringLiteral("DATA/") + keys[0], keys[0], keys[2]};
    EXPECT_EQ(project().held_data_keys(spec, asked), (QStringList{keys[2], keys[0], keys[2]}));
    EXPECT_EQ(project().BaseProject::held_data_keys(spec, asked), (QStringList{keys[2], keys[0], keys[2]}));
}

TEST_F(DataOnStore, SummariesShowWhatTheSingleQueriesShow)
{
    const auto spec = control().create_spec(add_branch()->parent(), {.name = QStringLiteral("velocity"),
                                                                     .capt_type = 5,
                                                                     .capt_units_type = 1});
    CollectorUnitsTypes representation{};
    representation.fill(0);  // root mean square: the overall level is shown divided by the root of 2
    project().databases_list()[0]->set_collector_units_types(representation);
    QList<NewMeasurement> batch(3);
    for (int i = 0; i < batch.size(); ++i) {
        batch[i].scalar_data = ScalarValues{1.5 + i, std::nullopt, 3.0, 4.0, 5.0, 6.0};
        batch[i].arguments.id = i + 1;
        batch[i].arguments.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, i * 250)).addDays(-i);
        batch[i].arguments.capt_type = 5;
        batch[i].arguments.capt_units_type = 1;
        batch[i].arguments.capt_range_type = i == 1 ? 3 : 0;
    }
    control().create_multiple_data(spec, batch);
    reopen();
    const auto reopened = project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[1];
    const QStringList keys = control().get_data_indices_list(reopened);
    const QList<ShownSummary> summaries = control().get_data_summaries(reopened, keys);
    ASSERT_EQ(summaries.size(), 3);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_EQ(summaries[i].date_time, control().get_data_datetime(reopened, keys[i]));
        EXPECT_EQ(summaries[i].scalar_data, control().get_scalar_data(reopened, keys[i]));
        const DataInfo info = control().get_data_info(reopened, keys[i]);
        EXPECT_EQ(summaries[i].capt_type, info.capt_type);
        EXPECT_EQ(summaries[i].capt_range_type, info.capt_range_type);
    }
    EXPECT_NE((*summaries[0].scalar_data)[0], project().get_raw_scalar_data(reopened, keys[0])[0]);
    EXPECT_EQ((*summaries[0].scalar_data)[1], std::nullopt);
    // The time alone.
    const QList<ShownSummary> times = control().get_data_summaries(reopened, keys, {.codes = false, .scalar_data = false});
    EXPECT_EQ(times[2].date_time, summaries[2].date_time);
    EXPECT_EQ(times[2].scalar_data, std::nullopt);
}

// A unit of five points of eight capture specifications, rated on levels 30/20/10 of values
// taken as recorded, in the project tree with every row painted.
class TreeStatusOnStore : public DataOnStore {
protected:
    void SetUp() override
    {
        DataOnStore::SetUp();
        const auto first = add_branch();
        unit = first->parent()->parent();
        control().delete_point(first->parent());
        for (int p = 0; p < 5; ++p) {
            const auto point = control().create_point(unit, {.name = QStringLiteral("p%1").arg(p)});
            for (int s = 0; s < 8; ++s)
                control().create_spec(point, {.name = QStringLiteral("s%1").arg(s),
                                              .capt_units_type = 3,
                                              .alert_type = 1,
                                              .alert_levels = {30.0f, 20.0f, 10.0f, 0.0f},
                                              .alert_levels_enabled = {true, true, true, false}});
        }
        rated = unit->points_list()[0]->capture_specifications_list()[0];
        worse = unit->points_list()[3]->capture_specifications_list()[5];
        paint();
    }

    static NewMeasurement measurement(double value, int minute)
    {
        NewMeasurement item;
        item.scalar_data = ScalarValues{value, 1.0, 1.0, 1.0, 1.0, 1.0};
        item.arguments.id = minute + 1;
        item.arguments.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, minute));
        item.arguments.capt_units_type = 3;
        return item;
    }

    // The rows of the unit and of everything below it.
    QList<std::shared_ptr<BaseObject>> rows() const
    {
        QList<std::shared_ptr<BaseObject>> objects{unit};
        for (const auto& point : unit->points_list()) {
            objects.append(point);
            for (const auto& spec : point->capture_specifications_list())
                objects.append(spec);
        }
        return objects;
    }

    // Paints every row's icon; returns the attributes this read from the file.
    std::uint64_t paint()
    {
        const std::uint64_t before = h5::lookups().attributes;
        for (const auto& object : rows())
            control().project_model()->data(*control().project_model()->item_index(*object), Qt::DecorationRole);
        return h5::lookups().attributes - before;
    }

    // Every row's icon is the one a tree reading the project anew shows.
    void expect_as_read_anew(QColor unit_square)
    {
        ProjectTreeModel anew(control().project());
        ProjectTreeModel& tree = *control().project_model();
        for (const auto& object : rows())
            EXPECT_EQ(icon_square(tree.data(*tree.item_index(*object), Qt::DecorationRole)),
                      icon_square(anew.data(*anew.item_index(*object), Qt::DecorationRole)))
                << tree.data(*tree.item_index(*object)).toString().toStdString();
        EXPECT_EQ(icon_square(tree.data(*tree.item_index(*unit), Qt::DecorationRole)), unit_square);
    }

    ScopedInstance<ClipboardControl> clipboard{std::make_unique<ClipboardControl>()};
    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BaseCaptureSpecification> rated;
    std::shared_ptr<BaseCaptureSpecification> worse;
};

// Fault: a unit's icon read the status of each of its capture specifications from the file
// whenever it was worked out again, 5,000 reads for a plant's unit at each change below it. After
// each kind of change the tree reads the status of what the change touched alone, its next paint
// reads nothing, and every icon is what a tree reading the project anew shows.
TEST_F(TreeStatusOnStore, AChangeBelowAUnitReadsTheStatusOfWhatItTouchedAloneUnitStatusReadsFault)
{
    const AlertColors colors = config().alert_colors();
    QString worse_key;
    const struct {
        const char* what;
        std::function<void()> change;
        std::uint64_t reads;  // at most, by the first paint after it
        QColor unit_square;
    } cases[] = {
        {"a download", [&] { control().create_multiple_data(rated, {measurement(25.0, 0)}); }, 1, colors.warning},
        {"a worse one downloaded",
         [&] {
             control().create_multiple_data(worse, {measurement(35.0, 1)});
             worse_key = control().get_data_indices_list(worse).value(0);
         },
         1, colors.alert},
        {"its measurement deleted", [&] { control().delete_multiple_data(worse, {worse_key}); }, 1, colors.warning},
        {"a re-rating",
         [&] {
             CaptureSpecChange change;
             change.alert_levels = AlertLevels{24.0f, 20.0f, 10.0f, 0.0f};
             control().change_spec_parameters(rated, change);
         },
         1, colors.alert},
        {"a paste of its point", [&] {
             clipboard.get().copy_structure_objects({rated->parent()});
             clipboard.get().paste_structure(unit);
         },
         8, colors.alert},
        {"the capture specification deleted", [&] { control().delete_spec(rated); }, 0, QColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_LE(paint(), c.reads);
        EXPECT_EQ(paint(), 0u);
        expect_as_read_anew(c.unit_square);
    }
}

}  // namespace
}  // namespace tervalis::testing
