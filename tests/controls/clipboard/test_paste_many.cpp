// Pasting many objects: what a paste reads as it grows, the names and identifiers it gives, and
// a paste that is stopped or fails on its way.

#include "api/database/hdf5/h5object.h"
#include "controls/clipboard.h"
#include "fixtures/controller.h"
#include "h5/object.h"
#include "support/filesystems.h"

#include <QFile>
#include <QFileInfo>

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QSignalSpy>

namespace tervalis::testing {
namespace {

class PasteMany : public ControllerTest {
public:
    PasteMany() : clipboard_instance_(std::make_unique<ClipboardControl>()) {}

    ClipboardControl& clipboard() { return clipboard_instance_.get(); }

    // A unit with the points "from", "one" and "two".
    void SetUp() override
    {
        ControllerTest::SetUp();
        unit = control().create_unit(control().create_database());
        from = control().create_point(unit, {.name = QStringLiteral("from")});
        one = control().create_point(unit, {.name = QStringLiteral("one")});
        two = control().create_point(unit, {.name = QStringLiteral("two")});
    }

    // Capture specifications of `from` with these names (one for each name), copied to the
    // clipboard in the order of the names.
    void copy_specs(const QStringList& names)
    {
        QHash<QString, std::shared_ptr<BaseObject>> made;
        QList<std::shared_ptr<BaseObject>> copied;
        for (const QString& name : names) {
            if (!made.contains(name))
                made.insert(name, control().create_spec(from, {.name = name, .description = QStringLiteral("copy")}));
            copied.append(made.value(name));
        }
        clipboard().copy_structure_objects(copied);
    }

    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BasePoint> from, one, two;

private:
    ScopedInstance<ClipboardControl> clipboard_instance_;
};

// Stops after `stop_after` steps, as the user's Cancel does between two slices, when the file
// holds `at_stop` of what it saved; or fails there.
class StoppingSteps final : public StepRunner {
public:
    StoppingSteps(qsizetype stop_after, std::function<void()> at_stop = {}, bool fail = false)
        : stop_after_(stop_after), at_stop_(std::move(at_stop)), fail_(fail)
    {
    }

    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                  const std::function<void()>& checkpoint, qsizetype) override
    {
        const qsizetype last = std::min(count, stop_after_);
        for (qsizetype i = 0; i < last; ++i)
            step(i);
        if (fail_)
            throw Error(QStringLiteral("no room left on the device"));
        checkpoint();
        if (at_stop_)
            at_stop_();
        return last;
    }

private:
    qsizetype stop_after_;
    std::function<void()> at_stop_;
    bool fail_;
};

std::uint64_t lookups_total()
{
    const h5::Lookups lookups = h5::lookups();
    return lookups.attributes + lookups.members;
}

QStringList names(const std::shared_ptr<BasePoint>& point)
{
    QStringList result;
    for (const auto& spec : point->capture_specifications_list())
        result.append(spec->name());
    return result;
}

std::vector<int> ids(const std::shared_ptr<BasePoint>& point)
{
    std::vector<int> result;
    for (const auto& spec : point->capture_specifications_list())
        result.push_back(spec->pellix_id());
    return result;
}

QStringList groups(const std::shared_ptr<BasePoint>& point)
{
    QStringList result;
    for (const auto& spec : point->capture_specifications_list()) {
        const std::string path = dynamic_cast<const hdf5::H5Object&>(*spec).h5_object().path();
        result.append(QString::fromStdString(path.substr(path.rfind('/') + 1)));
    }
    return result;
}

// Fault: every pasted capture specification read the names of all its siblings in the controller
// and their identifiers and member names in the store, so a paste of n copies grew as n^2 (1,000
// copies took 13.8 s, the window frozen). Twice the copies now read twice as much, not four times.
TEST_F(PasteMany, PastingTwiceAsManyCopiesReadsTwiceAsMuchNotFourTimes)
{
    const auto spec = control().create_spec(from, {.name = QStringLiteral("Spc1")});
    const auto lookups_pasting = [&](int copies, const std::shared_ptr<BasePoint>& target) {
        clipboard().copy_structure_objects(QList<std::shared_ptr<BaseObject>>(copies, spec));
        const std::uint64_t before = lookups_total();
        clipboard().paste_structure(target);
        return lookups_total() - before;
    };
    const std::uint64_t fewer = lookups_pasting(100, one);
    const std::uint64_t more = lookups_pasting(200, two);
    ASSERT_EQ(two->capture_specifications_count(), 200);
    EXPECT_LE(double(more), 2.2 * double(fewer)) << fewer << " lookups for 100 copies, " << more << " for 200";
}

// Names read once and kept through the paste give what pasting the records one by one gives:
// the same names, identifiers, groups and order, beside siblings that hold some of the names.
TEST_F(PasteMany, PastingAtOnceNamesAndNumbersAsPastingOneByOne)
{
    const struct {
        const char* name;
        QStringList present;
        QStringList copied;
    } cases[] = {
        {"one name many times", {QStringLiteral("Spc2"), QStringLiteral("Spc5")}, QStringList(12, QStringLiteral("Spc1"))},
        {"a long name outgrowing its base", {QStringLiteral("Station")}, QStringList(12, QStringLiteral("Station"))},
        {"names of one base with and without numbers",
         {QStringLiteral("a"), QStringLiteral("a3")},
         {QStringLiteral("a1"), QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b"),
          QStringLiteral("a"), QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& spec : from->capture_specifications_list())
            control().delete_spec(spec);
        for (const auto& point : {one, two}) {
            for (const auto& spec : point->capture_specifications_list())
                control().delete_spec(spec);
            for (const QString& name : c.present)
                control().create_spec(point, {.name = name});
        }
        copy_specs(c.copied);
        clipboard().paste_structure(one);
        const StructureDocument document =
            read_structure_document(QGuiApplication::clipboard()->mimeData()->data(database_structure_mime_str));
        for (const SpecRecord& record : document.specs)
            clipboard().paste_spec(two, record);

        EXPECT_EQ(names(one), names(two));
        EXPECT_EQ(ids(one), ids(two));
        EXPECT_EQ(groups(one), groups(two));
        EXPECT_EQ(one->capture_specifications_count(), c.present.size() + c.copied.size());
    }
    EXPECT_EQ(names(one), (QStringList{QStringLiteral("a"), QStringLiteral("a3"), QStringLiteral("a1"),
                                       QStringLiteral("a2"), QStringLiteral("a4"), QStringLiteral("a5"),
                                       QStringLiteral("b"), QStringLiteral("a6"), QStringLiteral("12"),
                                       QStringLiteral("1"), QStringLiteral("b1")}));
}

// Fault: a paste stopped between two steps kept what it had made, saved, so that a unit stood
// there with some of its points and none of its routes and diagrams, and nothing said so. Now the
// file holds nothing of it while it runs, and a stop takes it all out again: the trees lose its
// rows and what it announced is announced deleted.
TEST_F(PasteMany, AStoppedPasteLeavesNothingOfIt)
{
    copy_specs(QStringList(10, QStringLiteral("Spc1")));
    const QStringList saved = saved_points(path());
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    QStringList at_stop;
    StoppingSteps steps(4, [&] { at_stop = saved_points(path()); });
    EXPECT_FALSE(clipboard().paste_structure(one, steps));
    EXPECT_EQ(at_stop, saved);
    EXPECT_TRUE(names(one).isEmpty());
    EXPECT_EQ(created.size(), 4);
    EXPECT_EQ(described(deleted), (QStringList{"Spc1", "Spc2", "Spc3", "Spc4"}));
    const auto index = control().project_model()->item_index(*one);
    ASSERT_TRUE(index);
    EXPECT_EQ(control().project_model()->rowCount(*index), 0);
    EXPECT_EQ(saved_points(path()), saved);
    EXPECT_TRUE(watch().clean());

    // Pasted again, it takes the names it would have taken the first time.
    clipboard().paste_structure(one);
    EXPECT_EQ(names(one).mid(0, 2), (QStringList{QStringLiteral("Spc1"), QStringLiteral("Spc2")}));
}

// Says to stop at its `stop_at`-th look while the document is read; counts its looks.
class StoppingInTheReading final : public StepRunner {
public:
    explicit StoppingInTheReading(qsizetype stop_at) : stop_at_(stop_at) {}

    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step, const std::function<void()>& checkpoint,
                  qsizetype) override
    {
        ran = true;
        for (qsizetype i = 0; i < count; ++i)
            step(i);
        checkpoint();
        return count;
    }
    bool go_on() override { return ++looks != stop_at_; }

    qsizetype looks = 0;
    bool ran = false;

private:
    qsizetype stop_at_;
};

// Fault: a paste read the whole clipboard text, 210 MB for a plant, before its first step,
// letting no event through for seconds under a window with a live Cancel. Now its runner has a
// say between two parts of the reading (records, a picture's rows), and a stop there leaves the
// project and its file untouched, with no step run.
TEST_F(PasteMany, APasteStoppedWhileItReadsTheClipboardRunsNoStep)
{
    control().create_spec(one, {.name = QStringLiteral("s")});
    control().create_diagram(unit);
    control().create_route(unit);
    clipboard().copy_structure_objects({unit});
    const auto file_bytes = [&] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    StoppingInTheReading counting(-1);
    EXPECT_TRUE(clipboard().paste_structure(unit->parent(), counting));
    // A look before each record and each row of the picture.
    EXPECT_GT(counting.looks, image_height);
    control().delete_unit(unit->parent()->units_list().at(1));
    control().save_changes();
    const QByteArray saved = file_bytes();
    for (const qsizetype stop_at : {qsizetype(1), counting.looks / 2, counting.looks}) {
        SCOPED_TRACE(stop_at);
        QSignalSpy created(&control(), &ProjectControl::object_created_signal);
        StoppingInTheReading stopping(stop_at);
        EXPECT_FALSE(clipboard().paste_structure(unit->parent(), stopping));
        EXPECT_FALSE(stopping.ran);
        EXPECT_EQ(created.size(), 0);
        EXPECT_EQ(unit->parent()->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
        EXPECT_EQ(file_bytes(), saved);
    }
    EXPECT_TRUE(watch().clean());
}

// A unit stopped on its way goes whole, with the points and capture specifications it had made.
TEST_F(PasteMany, AUnitStoppedOnItsWayLeavesNoPartOfIt)
{
    for (const auto& point : {one, two})
        control().create_spec(point, {.name = QStringLiteral("s")});
    control().create_diagram(unit);
    control().create_route(unit);
    clipboard().copy_structure_objects({unit});
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    // The unit, "from", "one" and its capture specification.
    StoppingSteps steps(4);
    EXPECT_FALSE(clipboard().paste_structure(unit->parent(), steps));
    EXPECT_EQ(unit->parent()->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
    EXPECT_EQ(described(deleted), (QStringList{"s", "from", "one", "Unt2"}));
    for (StructureTreeModel* model :
         QList<StructureTreeModel*>{control().project_model(), control().routes_model(), control().diagrams_model()})
        EXPECT_EQ(model->rowCount(*model->item_index(*unit->parent())), 1);
    EXPECT_TRUE(watch().clean());
}

// Fault as above, when the file could not take the paste: it stayed in the open project. Now it
// goes, and the save's error passes on as what was not saved.
TEST_F(PasteMany, APasteWhoseSaveFailsLeavesNothingOfIt)
{
    copy_specs(QStringList(300, QStringLiteral("Spc1")));
    const QStringList saved = saved_points(path());
    const FileSizeLimit limit(std::uint64_t(QFileInfo(path()).size()) + 4096);
    EXPECT_THROW(clipboard().paste_structure(one), NotSavedError);
    EXPECT_TRUE(names(one).isEmpty());
    EXPECT_EQ(saved_points(path()), saved);
    EXPECT_TRUE(watch().clean());
}

// Fault: a paste that failed on its way saved what it had made before the error, so a part of it
// stood in the file and the message said only that the paste failed. Now nothing of it stays.
TEST_F(PasteMany, APasteThatFailsOnItsWayLeavesNothingOfIt)
{
    copy_specs(QStringList(6, QStringLiteral("Spc1")));
    const QStringList saved = saved_points(path());
    StoppingSteps steps(3, {}, true);
    EXPECT_THROW(clipboard().paste_structure(one, steps), Error);
    EXPECT_TRUE(names(one).isEmpty());
    EXPECT_EQ(control().project_model()->rowCount(*control().project_model()->item_index(*one)), 0);
    EXPECT_TRUE(watch().clean());
    reopen();
    EXPECT_EQ(saved_points(path()), saved);
}

// The names kept while many objects are made follow the renames and deletions made meanwhile.
TEST_F(PasteMany, KeptNamesFollowRenamesAndDeletions)
{
    control().in_one_save_creating_many([&] {
        const auto first = control().create_spec(one, {.name = QStringLiteral("x")});
        const auto other = control().create_spec(one, {.name = QStringLiteral("y")});
        control().change_spec_parameters(other, {.name = QStringLiteral("x1")});
        EXPECT_EQ(control().create_spec(one, {.name = QStringLiteral("x")})->name(), QStringLiteral("x2"));
        control().delete_spec(first);
        EXPECT_EQ(control().create_spec(one, {.name = QStringLiteral("x")})->name(), QStringLiteral("x"));
    });
    EXPECT_EQ(names(one), (QStringList{QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x")}));
}

}  // namespace
}  // namespace tervalis::testing
