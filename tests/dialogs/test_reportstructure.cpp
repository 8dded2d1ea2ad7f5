// The report's check tree: its rows, ticks and measurement counts.

#include "api/database/base/base.h"
#include "api/database/base/fakes.h"
#include "dialogs/reports/reportstructure.h"
#include "fixtures/controller.h"
#include "h5/error.h"
#include "support/logcapture.h"

#include <cerrno>

#include <QSignalSpy>

namespace tervalis::testing {
namespace {

// Database "d": unit u0 with points p0 (s0, s1) and p1 (s2); unit u1 without points; unit u2
// with point p2 without capture specifications.
class ReportStructure : public ControllerTest {
protected:
    // The order of creation matters, because the tests address rows by number: u0, u1 and u2
    // become rows 0 to 2, p0 and p1 rows 0 and 1 of u0, and s1 row 1 of p0. Inserting an object
    // before these shifts the indexes the tests spell out.
    void SetUp() override
    {
        ControllerTest::SetUp();
        d = control().create_database({.name = QStringLiteral("d")});
        u0 = control().create_unit(d, {.name = QStringLiteral("u0")});
        u1 = control().create_unit(d, {.name = QStringLiteral("u1")});
        u2 = control().create_unit(d, {.name = QStringLiteral("u2")});
        p0 = control().create_point(u0, {.name = QStringLiteral("p0")});
        p1 = control().create_point(u0, {.name = QStringLiteral("p1")});
        p2 = control().create_point(u2, {.name = QStringLiteral("p2")});
        s0 = control().create_spec(p0, {.name = QStringLiteral("s0")});
        s1 = control().create_spec(p0, {.name = QStringLiteral("s1")});
        s2 = control().create_spec(p1, {.name = QStringLiteral("s2")});
    }

    // A model reading its stored times from `stored` (texts by capture specification name),
    // counting the reads.
    std::unique_ptr<ReportStructureSelectionModel> make()
    {
        // The reader given here takes the place of the project's store, so a test can feed any
        // text as a time. It captures the fixture, whose members the model then reaches for as
        // long as it may call the reader.
        auto model = std::make_unique<ReportStructureSelectionModel>(
            d, nullptr, [this](const std::shared_ptr<BaseCaptureSpecification>& spec) {
                // Counted per capture specification and not per stored time, so one full pass over
                // s0, s1 and s2 adds 3.
                ++reads;
                QList<StoredTime> times;
                // A name without an entry yields an empty list, so that capture specification
                // counts 0 measurements although its read is still counted in reads.
                const QStringList texts = stored.value(spec->name());
                // Keys follow the position in the list: the second text of a capture specification
                // is "key1", which the test of the log line looks for.
                for (int i = 0; i < texts.size(); ++i)
                    times.append({QStringLiteral("key%1").arg(i), texts[i]});
                return times;
            });
        watch().watch(model.get());
        return model;
    }

    std::shared_ptr<BaseDatabase> d;
    std::shared_ptr<BaseUnit> u0, u1, u2;
    std::shared_ptr<BasePoint> p0, p1, p2;
    std::shared_ptr<BaseCaptureSpecification> s0, s1, s2;
    // Looked up when the model calls its reader and not when make() runs, so it has to be filled
    // before the first set_datetime() of a model. A change after that count does not reach the
    // same model.
    QHash<QString, QStringList> stored;
    int reads = 0;
};

// Keeps the order of the list, so a comparison with the result checks the sequence of the enabled
// objects as well as which ones they are.
template <class T>
QStringList names(const ObjectList<T>& list)
{
    QStringList result;
    for (const auto& object : list)
        result.append(object->name());
    return result;
}

// The names of the rows announced by dataChanged, in order.
QStringList* record_changes(ReportStructureSelectionModel& model, QObject* context, int role)
{
    // The list belongs to the context object: it is freed when the context is destroyed, which
    // also ends the recording connection. The returned pointer must not be used after that, and
    // the context must not outlive the model captured by reference.
    auto* events = new QStringList;
    QObject::connect(context, &QObject::destroyed, [events] { delete events; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, context,
                     [events, &model, role](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                         // A change has to be announced cell by cell with exactly the one role. A
                         // signal that spans several rows would record the name of its first row
                         // alone, so it fails here.
                         EXPECT_EQ(first, last);
                         EXPECT_EQ(roles, QList<int>{role});
                         // A changed count is announced in the second column, whose text is a
                         // number. Moving to column 0 gives the object's name for either column.
                         events->append(model.data(first.siblingAtColumn(0)).toString());
                     });
    return events;
}

TEST_F(ReportStructure, NewModelHasEveryObjectTickedAndCountsZero)
{
    // No period has been set yet at this point, so the counts checked below are those of a model
    // that has not read any stored time.
    auto model = make();
    EXPECT_EQ(names(model->enabled_units()), (QStringList{"u0", "u1", "u2"}));
    EXPECT_EQ(names(model->enabled_points()), (QStringList{"p0", "p1", "p2"}));
    EXPECT_EQ(names(model->enabled_specs()), (QStringList{"s0", "s1", "s2"}));
    // A capture specification in the tree has the count 0 from the start, while one that the tree
    // does not hold gives an empty optional. The two must stay distinct.
    EXPECT_EQ(model->spec_data_number(*s2), 0);
    // The tree was read at construction.
    const auto later = control().create_spec(p2, {.name = QStringLiteral("later")});
    // p2 had no capture specifications when the model was built, so the new one has neither a
    // count nor a row under p2.
    EXPECT_EQ(model->spec_data_number(*later), std::nullopt);
    EXPECT_EQ(model->rowCount(*model->item_index(*p2)), 0);

    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex unit = model->index(0, 0);
    const QModelIndex point = model->index(0, 0, unit);
    // The second capture specification of the first point of the first unit, which is s1. Using
    // row 1 and not row 0 shows that the row number is honoured at the last level.
    const QModelIndex spec = model->index(1, 0, point);
    EXPECT_EQ(model->data(spec).toString(), "s1");
    EXPECT_EQ(model->item_index(*s1), spec);
    EXPECT_EQ(model->item_row(*p1), 1);
    // The units are the top rows. The database the model was built from has no row of its own and
    // therefore no index.
    EXPECT_EQ(model->item_index(*d), std::nullopt);
    // Asked from the count column, the parent is still the cell in column 0, because that is the
    // column that carries the children. A parent in column 1 would not equal the index the
    // children were reached through.
    EXPECT_EQ(model->parent(spec.siblingAtColumn(1)), point);
    EXPECT_EQ(model->parent(point.siblingAtColumn(1)), unit);
    EXPECT_FALSE(model->parent(unit).isValid());
    // u1 exists but has no points, so its row is a leaf.
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 0);
    // The same unit asked through its count column has no children, although it has two points in
    // column 0.
    EXPECT_EQ(model->rowCount(unit.siblingAtColumn(1)), 0);
    EXPECT_EQ(model->columnCount(spec), 2);
    // Three units and two columns make row 3 and column 2 the first positions out of range. Both
    // must give an invalid index and not a cell without data.
    EXPECT_FALSE(model->index(3, 0).isValid());
    EXPECT_FALSE(model->index(0, 2).isValid());
    // A deleted object keeps its row (its name, read from the file, is gone).
    control().delete_point(p1);
    EXPECT_EQ(model->rowCount(unit), 2);
    // internalPointer() returns a void pointer, so the object has to be converted to BaseObject
    // first: the comparison is then made with the address of that base. The fixture's p1 still
    // holds the object after its deletion from the database.
    EXPECT_EQ(model->index(1, 0, unit).internalPointer(), static_cast<BaseObject*>(p1.get()));
    EXPECT_EQ(model->data(model->index(1, 0, unit), Qt::CheckStateRole).toInt(), Qt::Checked);

    struct Case {
        const char* what;
        QModelIndex cell;
        int role;
        // An invalid QVariant means that the cell must offer nothing for the role, as with the
        // count column of units and points, which stays empty.
        QVariant value;
    };
    const std::vector<Case> cases = {
        {"unit check state", unit, Qt::CheckStateRole, Qt::Checked},
        {"unit count", unit.siblingAtColumn(1), Qt::DisplayRole, QVariant()},
        {"point count", point.siblingAtColumn(1), Qt::DisplayRole, QVariant()},
        {"capture specification count", spec.siblingAtColumn(1), Qt::DisplayRole, 0},
        {"no check box in the count column", spec.siblingAtColumn(1), Qt::CheckStateRole, QVariant()},
        {"edit role", spec, Qt::EditRole, QVariant()},
        {"tool tip", spec, Qt::ToolTipRole, QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant value = model->data(c.cell, c.role);
        // Validity is compared before the number, since an invalid QVariant also converts to 0 and
        // would pass for the count 0 of a capture specification.
        EXPECT_EQ(value.isValid(), c.value.isValid()) << c.what;
        if (c.value.isValid()) {
            EXPECT_EQ(value.toInt(), c.value.toInt()) << c.what;
        }
    }
    EXPECT_EQ(model->data(spec, Qt::DecorationRole).typeId(), QMetaType::QIcon);
    EXPECT_EQ(model->flags(spec), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    EXPECT_EQ(model->flags(spec.siblingAtColumn(1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Measurements");
    EXPECT_FALSE(model->headerData(2, Qt::Horizontal).isValid());
    EXPECT_FALSE(model->headerData(1, Qt::Vertical).isValid());
    EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

// The cases together give the rules of a toggle. Unticking clears what lies below but leaves the
// parent ticked, even when its last child goes. Ticking sets what lies below and also the parents
// above, without touching the siblings.
TEST_F(ReportStructure, TicksCarryDownAndUp)
{
    struct Case {
        const char* what;
        // These toggles bring the tree into the starting state. The recorder is connected after
        // them, so their signals do not appear in the expected changes.
        QStringList before;  // rows toggled first, without looking at their signals
        QString row;
        // The toggled row itself is not announced. Rows that already had the wanted state are left
        // out too: with p1 unticked, unticking u0 reports p0, s0 and s1 but neither p1 nor s2.
        QStringList changes;
        // The enabled lists keep the order in which objects were ticked. An object that is
        // unticked and ticked again moves to the end, so u0 comes back as u1, u2, u0.
        QStringList units, points, specs;
    };
    // An example for the way up: with u0 unticked, p0, p1 and s0 to s2 are off as well. Ticking s1
    // then brings p0 and after it u0, while s0 and p1 stay off, which leaves the points p2, p0 and
    // the one capture specification s1.
    const std::vector<Case> cases = {
        {"untick a unit", {}, "u0", {"p0", "s0", "s1", "p1", "s2"}, {"u1", "u2"}, {"p2"}, {}},
        {"untick a unit with an unticked point", {"p1"}, "u0", {"p0", "s0", "s1"}, {"u1", "u2"}, {"p2"}, {}},
        {"tick an unticked unit", {"u0"}, "u0", {"p0", "s0", "s1", "p1", "s2"},
         {"u1", "u2", "u0"}, {"p2", "p0", "p1"}, {"s0", "s1", "s2"}},
        {"untick a unit's last point", {"p1"}, "p0", {"s0", "s1"}, {"u0", "u1", "u2"}, {"p2"}, {}},
        {"untick a point's last capture specification", {"s0"}, "s1", {}, {"u0", "u1", "u2"},
         {"p0", "p1", "p2"}, {"s2"}},
        {"tick a point under an unticked unit", {"u0"}, "p1", {"s2", "u0"}, {"u1", "u2", "u0"}, {"p2", "p1"}, {"s2"}},
        {"tick a capture specification under an unticked unit", {"u0"}, "s1", {"p0", "u0"},
         {"u1", "u2", "u0"}, {"p2", "p0"}, {"s1"}},
        {"tick a capture specification of a ticked point", {"s1"}, "s1", {}, {"u0", "u1", "u2"},
         {"p0", "p1", "p2"}, {"s0", "s2", "s1"}},
        {"untick a unit without points", {}, "u1", {}, {"u0", "u2"}, {"p0", "p1", "p2"}, {"s0", "s1", "s2"}},
        {"untick a point without capture specifications", {}, "p2", {}, {"u0", "u1", "u2"},
         {"p0", "p1"}, {"s0", "s1", "s2"}},
    };
    // u2 has no entry because no case toggles it. value() returns a null pointer for an unknown
    // name and the loops dereference the result, so a case for another row needs its entry here
    // first.
    const QHash<QString, std::shared_ptr<BaseObject>> objects = {
        {"u0", u0}, {"u1", u1}, {"p0", p0}, {"p1", p1}, {"p2", p2}, {"s0", s0}, {"s1", s1}, {"s2", s2}};
    for (const Case& c : cases) {
        auto model = make();
        // Each entry flips its row once. The empty value does no harm, as setData() toggles
        // whatever value it is given.
        for (const QString& row : c.before)
            model->setData(*model->item_index(*objects.value(row)), {}, Qt::CheckStateRole);
        // Declared after the model, so it is destroyed first at the end of each round and takes
        // the recorded list and the connection with it.
        QObject context;
        QStringList* changes = record_changes(*model, &context, Qt::CheckStateRole);
        // The value is Checked even in the cases that untick a row. The outcome depends on the
        // state the row had before and not on this argument.
        EXPECT_TRUE(model->setData(*model->item_index(*objects.value(c.row)), Qt::Checked, Qt::CheckStateRole))
            << c.what;
        EXPECT_EQ(*changes, c.changes) << c.what;
        EXPECT_EQ(names(model->enabled_units()), c.units) << c.what;
        EXPECT_EQ(names(model->enabled_points()), c.points) << c.what;
        EXPECT_EQ(names(model->enabled_specs()), c.specs) << c.what;
    }
}

TEST_F(ReportStructure, SetDataTogglesWhateverTheValueAndRole)
{
    auto model = make();
    const QModelIndex spec = *model->item_index(*s0);
    // The row is ticked already, so Checked unticks it. The next call passes Unchecked with
    // another role and ticks it again.
    EXPECT_TRUE(model->setData(spec, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(spec, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->setData(spec, Qt::Unchecked, Qt::DisplayRole));
    EXPECT_EQ(model->data(spec, Qt::CheckStateRole).toInt(), Qt::Checked);
    // Without a row there is nothing to toggle, and the count column has no check box. Both calls
    // return false and leave the ticks alone, which the final size of 3 confirms.
    EXPECT_FALSE(model->setData(QModelIndex(), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model->setData(spec.siblingAtColumn(1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model->enabled_specs().size(), 3);
}

TEST_F(ReportStructure, CountsByPeriodBothBoundsIncluded)
{
    // s0 has times on the first and near the last second of the day, plus one that is a second
    // before its start. s1 has midnight of the following day, and s2 has no entry and must stay at
    // 0 throughout.
    stored = {
        {"s0", {"2025-03-07T00:00:00", "2025-03-07T23:59:00", "2025-03-07T23:59:30", "2025-03-06T23:59:59"}},
        {"s1", {"2025-03-08T00:00:00", "2025-03-07T12:00:00"}},
    };
    auto model = make();
    auto context = std::make_unique<QObject>();
    QStringList* changes = record_changes(*model, context.get(), Qt::DisplayRole);
    const QDate day(2025, 3, 7);
    struct Case {
        const char* what;
        QDateTime from, to;
        int s0, s1;
    };
    // For s0 and a day ending at 23:59:00, the times 00:00:00 and 23:59:00 count and 23:59:30
    // comes too late: 2. Ending at 23:59:59 lets it in: 3. Starting one second later drops
    // 00:00:00 again, while s1 gains the midnight that equals the upper bound: 2 and 2.
    const std::vector<Case> cases = {
        {"a day to 23:59:00", QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59)), 2, 1},
        {"a day to 23:59:59", QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)), 3, 1},
        {"one second later", QDateTime(day, QTime(0, 0, 1)), QDateTime(day.addDays(1), QTime(0, 0)), 2, 2},
        {"one instant", QDateTime(day, QTime(12, 0)), QDateTime(day, QTime(12, 0)), 0, 1},
        {"from after to", QDateTime(day, QTime(23, 0)), QDateTime(day, QTime(1, 0)), 0, 0},
    };
    for (const Case& c : cases) {
        // One model serves all cases, so the names recorded for the previous period have to go
        // first.
        changes->clear();
        model->set_datetime(c.from, c.to);
        EXPECT_EQ(model->spec_data_number(*s0), c.s0) << c.what;
        EXPECT_EQ(model->spec_data_number(*s1), c.s1) << c.what;
        EXPECT_EQ(model->data(model->item_index(*s0)->siblingAtColumn(1)).toInt(), c.s0) << c.what;
        // A capture specification without measurements is still part of every count and is
        // announced below together with the others, although its number does not change.
        EXPECT_EQ(model->spec_data_number(*s2), 0) << c.what;
        EXPECT_EQ(*changes, (QStringList{"s0", "s1", "s2"})) << c.what;
    }
    // The stored times were read once, at the first count; ticks play no part.
    EXPECT_EQ(reads, 3);
    // The recorder expects DisplayRole on each signal, and the toggle that follows announces
    // CheckStateRole. Dropping the context ends the recording; the changes pointer is dead from
    // here on.
    context.reset();
    // Unticks s0 together with its unit. Its count in the next period is still 2, so a count must
    // not be taken as a sign that the object is enabled.
    model->setData(*model->item_index(*u0), {}, Qt::CheckStateRole);
    model->set_datetime(QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59)));
    EXPECT_EQ(model->spec_data_number(*s0), 2);
    EXPECT_EQ(reads, 3);
}

// Fault: one time with a fraction of a second stopped every count of its database.
TEST_F(ReportStructure, FractionalSecondsAndZonesAreCountedLikeTheStoreReadsThem)
{
    struct Case {
        const char* text;
        // The comparison uses the time cut to its second. 12:00:00.999999 becomes 12:00:00 and
        // equals the upper bound, so it counts; 09:59:59.999 becomes 09:59:59 and stays out, where
        // rounding would have made it 10:00:00 and let it in.
        bool in_period;  // 2025-03-07 10:00:00 to 12:00:00, compared to the second
    };
    const std::vector<Case> cases = {
        {"2025-03-07T10:00:00.250000", true},  // as the store writes a fraction
        {"2025-03-07T12:00:00.999999", true},  // cut to its second, never rounded past the end
        {"2025-03-07T09:59:59.999", false},
        {"2025-03-07 11:00:00", true},
        {"2025-03-07T11:00:00+05:00", true},   // the fields as written, as the report prints them
        {"2025-03-07T11:00:00Z", true},
        {"2025-03-07T12:00:01", false},
    };
    const QDateTime from(QDate(2025, 3, 7), QTime(10, 0));
    const QDateTime to(QDate(2025, 3, 7), QTime(12, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Checked apart from the count, because a text that could not be read would also give 0
        // and look like a time outside the period.
        EXPECT_TRUE(stored_clock_time(QString::fromLatin1(c.text)).is_valid());
        stored = {{"s1", {QString::fromLatin1(c.text)}}};
        // A model keeps the times from its first count, so each text needs a model of its own.
        auto model = make();
        model->set_datetime(from, to);
        EXPECT_EQ(model->spec_data_number(*s1), c.in_period ? 1 : 0);
    }
}

// A time that truly cannot be read leaves that measurement out, says so once, and the count goes on.
TEST_F(ReportStructure, UnreadableTimeIsLeftOutWithOneLogLine)
{
    // No time at all, a time without seconds, a day that February does not have, a point without
    // digits after it, and an empty text. Each has to be refused as a whole and not read in part.
    const std::vector<const char*> unreadable = {"yesterday", "2025-03-07T10:00", "2025-02-30T10:00:00",
                                                 "2025-03-07T10:00:00.", ""};
    const QDateTime from(QDate(2025, 3, 1), QTime(0, 0));
    const QDateTime to(QDate(2025, 3, 31), QTime(0, 0));
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        // The unreadable text stands between two good ones, so s1 reaches 2 only if the count goes
        // on behind it. s0 and s2 show that the capture specifications before and after are not
        // affected.
        stored = {{"s0", {"2025-03-07T10:00:00"}},
                  {"s1", {"2025-03-07T10:00:00", QString::fromLatin1(text), "2025-03-08T10:00:00.5"}},
                  {"s2", {"2025-03-07T10:00:00"}}};
        auto model = make();
        LogCapture log;
        model->set_datetime(from, to);
        // The second period ends a day earlier and still holds the good times. It recounts without
        // a second log line, which is why a single line is expected for the two calls.
        model->set_datetime(from, to.addDays(-1));
        EXPECT_EQ(model->spec_data_number(*s0), 1);
        EXPECT_EQ(model->spec_data_number(*s1), 2);
        EXPECT_EQ(model->spec_data_number(*s2), 1);
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("WARNING:")));
        // The line has to name the measurement by its key and the capture specification by its
        // full path, so that a reader of the log can find the one with the bad time.
        EXPECT_TRUE(lines[0].contains(QStringLiteral("key1"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("u0 / p0 / s1"))) << lines[0].toStdString();
    }
}

// Fault: a read the system refused (an I/O error on the project's disk) left each measurement out
// as if its time were unreadable, and the report then said it was made without them.
TEST(ReportStoredTimes, AReadTheSystemRefusesFailsWhereAnUnreadableTimeIsLeftOut)
{
    // A project whose reading of a measurement's parameter is replaced by a function, so one
    // object can be made to fail in different ways. The object and the parameter name are ignored;
    // the measurement's key alone decides.
    struct Project : FakeProject {
        std::function<ParameterValue(const QString&)> read;
        ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>&, const QString& key,
                                          const QString&) const override
        {
            return read(key);
        }
    };
    Project project;
    project.measurements.insert(QStringLiteral("a"), {});
    project.measurements.insert(QStringLiteral("b"), {});
    const auto spec = std::make_shared<FakeCaptureSpec>();
    project.read = [](const QString& key) -> ParameterValue {
        // The failure hits "b" alone. With a plain h5::Error that measurement is left out and the
        // result still has "a".
        if (key == QStringLiteral("b"))
            throw h5::Error(std::string("cannot read the attribute \"datetime\""));
        return QStringLiteral("2025-03-07T10:00:00");
    };
    {
        LogCapture log;
        // Called without a model: the static function gets the project and the capture
        // specification as arguments and reads through the project given.
        const QList<StoredTime> times = ReportStructureSelectionModel::read_stored_times(project, spec);
        ASSERT_EQ(times.size(), 1);
        EXPECT_EQ(times[0].key, QStringLiteral("a"));
    }
    project.read = [](const QString& key) -> ParameterValue {
        // The same key fails again, this time with an error of the system. This one has to leave
        // the function, because returning the times read so far would pass a disk failure off as a
        // project with fewer measurements.
        if (key == QStringLiteral("b"))
            throw h5::SystemError("cannot read \"project.tvp\"", EIO);
        return QStringLiteral("2025-03-07T10:00:00");
    };
    EXPECT_THROW(ReportStructureSelectionModel::read_stored_times(project, spec), h5::SystemError);
}

TEST_F(ReportStructure, HandedInTimesAreNotRead)
{
    auto model = make();
    const QDate day(2025, 3, 7);
    // Each capture specification of the tree gets its times, since one left out would be read at
    // the first count and raise reads above 0. The times are given newest first, so the count must
    // not rely on ascending order.
    for (const auto& spec : {s0, s1, s2})
        model->set_stored_times(*spec, {QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(8, 0))});
    model->set_datetime(QDateTime(day, QTime(8, 30)), QDateTime(day, QTime(9, 0)));
    EXPECT_EQ(reads, 0);
    // 09:00 equals the upper bound and counts, 08:00 lies before 08:30 and does not.
    EXPECT_EQ(model->spec_data_number(*s1), 1);
}

TEST_F(ReportStructure, CountsStoredMeasurements)
{
    add_measurements(project(), s1, 3);  // 2024-03-05 14:00:00 to 14:00:02
    // Built without a reader, the model takes the times from the open project.
    ReportStructureSelectionModel model(d);
    const QDate day(2024, 3, 5);
    model.set_datetime(QDateTime(day, QTime(14, 0, 1)), QDateTime(day, QTime(23, 59)));
    // The period starts on the second of the three measurements, so 14:00:01 and 14:00:02 count
    // and 14:00:00 does not.
    EXPECT_EQ(model.spec_data_number(*s1), 2);
    // Puts a controller without an open project in place for the rest of the test. Building a
    // model still works then; the failure comes with set_datetime(), at the point where the stored
    // times are needed.
    ScopedInstance<ProjectControl> none(std::make_unique<ProjectControl>());
    ReportStructureSelectionModel closed(d);
    EXPECT_THROW(closed.set_datetime(QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59))), Error);
}

}  // namespace
}  // namespace tervalis::testing
