// Edits kept only as a whole: undone when they are not kept or their save fails.

#include "fixtures/controller.h"
#include "h5/error.h"
#include "h5/journal.h"
#include "support/filesystems.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace tervalis::testing {
namespace {

// Every row below `parent`, one a line, indented by depth.
QStringList rows(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines.append(QString(depth * 2, QLatin1Char(' ')) + index.data().toString());
        lines.append(rows(model, index, depth + 1));
    }
    return lines;
}

QByteArray bytes_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

NewMeasurement measurement(int id)
{
    NewMeasurement made;
    made.scalar_data = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    made.arguments.id = id;
    made.arguments.datetime = QDateTime(QDate(2024, 3, 5), QTime(9, 0)).addSecs(id);
    return made;
}

class AllOrNothing : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch();
        point = spec->parent();
        unit = point->parent();
        database = unit->parent();
        diagram = control().create_diagram(unit, {.name = QStringLiteral("g")});
        control().create_field(diagram, point, {});
        route = control().create_route(unit, {.name = QStringLiteral("r")});
        control().create_route_connection(route, spec, 0);
        control().create_multiple_data(spec, {measurement(1)});
        before = trees();
        saved = bytes_of(path());
    }

    void TearDown() override
    {
        h5::JournaledFile::set_fault({});
        h5::JournaledFile::set_allocation_fault({});
        h5::JournaledFile::set_held_limit(0);
        ControllerTest::TearDown();
    }

    QStringList trees() const
    {
        QStringList all;
        for (const QAbstractItemModel* model : QList<const QAbstractItemModel*>{
                 control_const().project_model(), control_const().routes_model(), control_const().diagrams_model()})
            all.append(rows(*model));
        return all;
    }
    const ProjectControl& control_const() const { return const_cast<AllOrNothing*>(this)->control(); }

    // A unit with a point, a diagram with its field and a route with its step; a point and a
    // capture specification in the saved tree, a field and a step there, a measurement; a name changed.
    void edit()
    {
        const auto new_unit = control().create_unit(database, {.name = QStringLiteral("nu")});
        const auto new_point = control().create_point(new_unit, {.name = QStringLiteral("np")});
        const auto new_spec = control().create_spec(new_point, {.name = QStringLiteral("ns")});
        control().create_field(control().create_diagram(new_unit, {.name = QStringLiteral("ng")}), new_point, {});
        control().create_route_connection(control().create_route(new_unit, {.name = QStringLiteral("nr")}), new_spec, 0);
        const auto other = control().create_point(unit, {.name = QStringLiteral("p2")});
        control().create_spec(point, {.name = QStringLiteral("s2")});
        control().create_field(diagram, other, {});
        control().create_multiple_data(spec, {measurement(2), measurement(3)});
        control().change_point_parameters(point, {.name = QStringLiteral("renamed")});
    }

    void expect_as_saved()
    {
        EXPECT_EQ(trees(), before);
        EXPECT_EQ(bytes_of(path()), saved);
        EXPECT_EQ(project().databases_list(), QList<std::shared_ptr<BaseDatabase>>{database});
        EXPECT_EQ(database->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
        EXPECT_EQ(unit->points_list(), QList<std::shared_ptr<BasePoint>>{point});
        EXPECT_EQ(point->capture_specifications_list(), QList<std::shared_ptr<BaseCaptureSpecification>>{spec});
        EXPECT_EQ(point->name(), QStringLiteral("p"));
        EXPECT_EQ(diagram->fields_list().size(), 1);
        EXPECT_EQ(route->route_connections_list().size(), 1);
        EXPECT_EQ(project().get_data_index_list(spec), QStringList{"240305_090001_1"});
        EXPECT_TRUE(watch().clean());
    }

    std::shared_ptr<BaseDatabase> database;
    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BasePoint> point;
    std::shared_ptr<BaseCaptureSpecification> spec;
    std::shared_ptr<BaseDiagram> diagram;
    std::shared_ptr<BaseRoute> route;
    QStringList before;
    QByteArray saved;
};

TEST_F(AllOrNothing, AnEditNotKeptLeavesProjectFileAndTreesAsSavedAndTakesBackWhatItAnnounced)
{
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    EXPECT_FALSE(control().in_one_save_or_none([&] {
        edit();
        return false;
    }));
    expect_as_saved();
    // Innermost first; then the edit's own announcements taken back, from the last.
    EXPECT_EQ(described(deleted), (QStringList{"field:np", "connection:ns", "field:p2", "ns", "s2", "np", "p2", "ng",
                                               "nr", "nu", "data:240305_090002_2,240305_090003_3"}));
    EXPECT_EQ(described(changed).last(), QStringLiteral("p"));

    // What comes next is saved as usual, on top of the save before.
    control().create_point(unit, {.name = QStringLiteral("later")});
    EXPECT_EQ(saved_points(path()), (QStringList{"p:s", "later:"}));
    reopen();
    EXPECT_EQ(project().databases_list()[0]->units_list().size(), 1);
}

TEST_F(AllOrNothing, AKeptEditIsSavedOnce)
{
    int saves_seen = 0;
    const auto count = [&](const std::string&, h5::JournaledFile::Io io) {
        saves_seen += io == h5::JournaledFile::Io::SYNC;
        return 0;
    };
    h5::JournaledFile::set_fault(count);
    EXPECT_TRUE(control().in_one_save_or_none([&] {
        edit();
        EXPECT_EQ(saves_seen, 0) << "a save before the end";
        return true;
    }));
    EXPECT_GT(saves_seen, 0);
    EXPECT_EQ(saved_points(path()), (QStringList{"renamed:s,s2", "p2:", "np:ns"}));
}

TEST_F(AllOrNothing, ASaveThatFailsAtTheEndUndoesTheEditAndPassesOnItsReason)
{
    const FileSizeLimit limit(std::uint64_t(saved.size()) + 4096);
    try {
        control().in_one_save_or_none([&] {
            edit();
            for (int i = 0; i < 200; ++i)
                control().create_spec(point);
            return true;
        });
        FAIL() << "the save did not fail";
    } catch (const NotSavedError& e) {
        EXPECT_EQ(control().write_failure_text(e),
                  "The project file " + QDir::toNativeSeparators(path()) + " could not be written: File too large");
    }
    expect_as_saved();
    // Nothing is left that the file does not take.
    EXPECT_FALSE(control().save_failed());
    EXPECT_NO_THROW(control().close_project());
}

// Fault: an edit kept only whole that failed on its way saved what it had done before the
// failure, so a paste stopped by an error left part of itself in the file. Now it is undone like
// one not kept, and its own error passes on.
TEST_F(AllOrNothing, AnEditThatFailsOnItsWayIsUndoneWholeAndItsErrorPassesOn)
{
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    try {
        control().in_one_save_or_none([&]() -> bool {
            edit();
            throw Error(QStringLiteral("stopped"));
        });
        FAIL() << "the error did not pass on";
    } catch (const NotSavedError&) {
        FAIL() << "the act's own error did not pass on";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("stopped"));
    }
    expect_as_saved();
    EXPECT_FALSE(control().save_failed());
    EXPECT_EQ(deleted.size(), 11);
}

// Fault: once the medium failed, every change waited in memory for a save that succeeds, without a
// bound: an edit kept only as a whole (a paste, a download) took as much memory as it wrote, on and
// on. Once what waits for the file fills the memory held for it, the edit stops as at a failed
// save, in a batch of measurements after the one that filled it: it is undone, the project is as
// saved, and the reason says so; the memory is let go, and an edit after it is saved once the
// medium is back. Fault: where memory ran out first (a limit of the process's), the edit ended with
// a general error of the library's write and without the rescue; it stops so too, with the bound's
// words where the memory kept aside took the write, and where memory failed even so, with words
// that say the changes since the medium failed cannot be kept.
TEST_F(AllOrNothing, OnAFailingMediumAnEditStopsOnceWhatWaitsForTheFileFillsItsMemory)
{
    const std::string file = QFile::encodeName(path()).toStdString();
    constexpr std::uint64_t limit = 256 * 1024;
    QSignalSpy failed(&control(), &ProjectControl::project_save_failed_signal);
    const std::shared_ptr<h5::JournaledFile> journal = h5::JournaledFile::find(file);
    ASSERT_TRUE(journal);
    const QString bound = "The project file " + QDir::toNativeSeparators(path()) +
                          " could not be written, and the changes waiting for it fill the memory held for them";
    const QString lost = "The project file " + QDir::toNativeSeparators(path()) +
                         " could not be written, and memory failed to hold the changes waiting for it: the changes "
                         "since its medium failed cannot be kept, and the file holds its last save";
    enum class Memory { BOUND, FAILS_ONCE, KEEPS_FAILING };
    for (const Memory memory : {Memory::BOUND, Memory::FAILS_ONCE, Memory::KEEPS_FAILING})
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(std::string(batch ? "one batch of measurements" : "a measurement a step") +
                     (memory == Memory::FAILS_ONCE      ? ", memory failing once first"
                      : memory == Memory::KEEPS_FAILING ? ", memory failing first for good"
                                                        : ""));
        int failures = 0;
        if (memory == Memory::BOUND) {
            h5::JournaledFile::set_held_limit(limit);
        } else {
            h5::JournaledFile::set_held_limit(0);
            h5::JournaledFile::set_allocation_fault([&, memory](std::size_t) {
                return journal->held_past_end() > limit && (memory == Memory::KEEPS_FAILING || failures++ == 0);
            });
        }
        failed.clear();
        int stored = 0;
        std::uint64_t most = 0;
        try {
            control().in_one_save_or_none([&] {
                // The medium fails from now on.
                h5::JournaledFile::set_fault([file](const std::string& at, h5::JournaledFile::Io io) {
                    return at == file && io != h5::JournaledFile::Io::OPEN ? EIO : 0;
                });
                QList<NewMeasurement> all;
                for (int i = 0; i < 1000; ++i) {
                    NewMeasurement big = measurement(10 + i);
                    big.data = DataArray{std::vector<double>(2048, 1.5), {}};  // 16 KiB
                    all.append(big);
                }
                if (batch) {
                    control().create_multiple_data(spec, all, [&] {
                        ++stored;
                        most = std::max(most, journal->held_past_end());
                    });
                } else {
                    for (const NewMeasurement& one : all) {
                        control().create_data(spec, one);
                        ++stored;
                        most = std::max(most, journal->held_past_end());
                    }
                }
                return true;
            });
            ADD_FAILURE() << "the edit was not stopped";
        } catch (const h5::WriteError& e) {
            EXPECT_EQ(e.code(), ENOMEM);
            EXPECT_EQ(control().write_failure_text(e), memory == Memory::KEEPS_FAILING ? lost : bound);
        }
        EXPECT_LT(stored, 100);
        EXPECT_LT(most, limit + 64 * 1024);
        EXPECT_EQ(journal->held_past_end(), 0u);
        EXPECT_FALSE(failed.isEmpty()) << "the save is not told as failed";
        h5::JournaledFile::set_fault({});
        h5::JournaledFile::set_allocation_fault({});
        expect_as_saved();
    }
    h5::JournaledFile::set_held_limit(0);
    control().create_point(unit, {.name = QStringLiteral("later")});
    EXPECT_EQ(saved_points(path()), (QStringList{"p:s", "later:"}));
}

// Fault: an edit kept only as a whole that memory failed to hold on its way, and that then failed
// with an error of its own (as the library does, short of memory itself), ended with that error: its
// words did not say that the changes could not be kept, and the save was not told as failed. The
// memory's reason passes on.
TEST_F(AllOrNothing, AnEditThatFailsAfterMemoryFailedToHoldAChangePassesOnThatReason)
{
    const std::string file = QFile::encodeName(path()).toStdString();
    QSignalSpy failed(&control(), &ProjectControl::project_save_failed_signal);
    try {
        control().in_one_save_or_none([&]() -> bool {
            h5::JournaledFile::set_fault([file](const std::string& at, h5::JournaledFile::Io io) {
                return at == file && io != h5::JournaledFile::Io::OPEN ? EIO : 0;
            });
            h5::JournaledFile::set_allocation_fault([](std::size_t) { return true; });
            NewMeasurement big = measurement(7);
            big.data = DataArray{std::vector<double>(2048, 1.5), {}};
            project().create_data(spec, big.scalar_data, big.data, big.arguments);
            h5::JournaledFile::set_allocation_fault({});
            throw Error(QStringLiteral("the library's own failure"));
        });
        FAIL() << "the edit went through";
    } catch (const h5::ChangesLostError& e) {
        EXPECT_EQ(control().write_failure_text(e),
                  "The project file " + QDir::toNativeSeparators(path()) +
                      " could not be written, and memory failed to hold the changes waiting for it: the changes "
                      "since its medium failed cannot be kept, and the file holds its last save");
    }
    EXPECT_FALSE(failed.isEmpty()) << "the save is not told as failed";
    h5::JournaledFile::set_fault({});
    expect_as_saved();
}

TEST_F(AllOrNothing, WhenTheProjectCannotBeSavedFirstNothingRuns)
{
    const std::string file = QFile::encodeName(path()).toStdString();
    h5::JournaledFile::set_fault([file](const std::string& at, h5::JournaledFile::Io) { return at == file ? EROFS : 0; });
    EXPECT_THROW(control().create_point(unit, {.name = QStringLiteral("held")}), h5::WriteError);
    bool ran = false;
    EXPECT_THROW(control().in_one_save_or_none([&] { return ran = true; }), NotSavedError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(unit->points_list().size(), 2) << "the held change stays";
}

TEST_F(AllOrNothing, AProjectThatCannotGoBackIsClosedAndOpensAsSaved)
{
    QSignalSpy projects(&control(), &ProjectControl::project_changed_signal);
    EXPECT_THROW(control().in_one_save_or_none([&] {
        edit();
        // An array the library writes at once: the file grows past its saved size on disk.
        NewMeasurement big = measurement(4);
        big.data = DataArray{std::vector<double>(1 << 20, 1.5), {}};
        control().create_multiple_data(spec, {big});
        EXPECT_GT(QFileInfo(path()).size(), saved.size());
        // The volume refuses every change of the file from now on, also cutting it back.
        const std::string file = QFile::encodeName(path()).toStdString();
        h5::JournaledFile::set_fault([file](const std::string& at, h5::JournaledFile::Io) { return at == file ? EIO : 0; });
        return false;
    }),
                 Error);
    EXPECT_EQ(control().project(), nullptr);
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0][0].value<std::shared_ptr<BaseProject>>(), nullptr);
    h5::JournaledFile::set_fault({});
    EXPECT_EQ(saved_points(path()), QStringList{"p:s"});
}

// Fault: a project that could not go back after its edit's save failed at the sync of its journal's
// next header said it opens as last saved, while that sync may have written the header over the
// journal that undoes the save, on a file as the save wrote it: the next open found the edit. Where
// going back stops before that journal is on disk, the words say either may open, and the file
// opens as one of them, never a mix; where it stops after, as last saved.
TEST_F(AllOrNothing, AProjectThatCannotGoBackSaysWhetherItsFileMayOpenWithTheEditRevertWordsFault)
{
    const QString as_saved =
        QStringLiteral("The project could not go back to its last save and was closed; it opens as it was last saved");
    const QString either = QStringLiteral("The project could not go back to its last save and was closed; it opens "
                                          "either as it was last saved or with the whole of the edit whose save "
                                          "failed");
    const struct {
        const char* name;
        bool at_file_sync;  // else at the journal's next header
        RevertFault then;
        bool may_be_saved;
        bool opens_with_edit;  // without a crash: the journal's header as the failed sync left it
    } cases[] = {
        {"the next header's sync, then the revert's journal write", false, RevertFault::JOURNAL_WRITE, true, true},
        {"the next header's sync, then the revert's journal sync", false, RevertFault::JOURNAL_SYNC, true, false},
        {"the next header's sync, then the revert's write back", false, RevertFault::FILE_WRITE, false, false},
        {"the file's sync, then the revert's write back", true, RevertFault::FILE_WRITE, false, false},
    };
    const auto points = [&] {
        QStringList names;
        for (const auto& each : control().project()->databases_list()[0]->units_list()[0]->points_list())
            names.append(each->name());
        return names;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!control().project())
            control().load_project(path());
        const QStringList before_edit = points();
        const auto at = control().project()->databases_list()[0]->units_list()[0];
        const QString made = QStringLiteral("edit %1").arg(&c - cases);
        try {
            control().in_one_save_or_none([&] {
                control().create_point(at, {.name = made});
                h5::JournaledFile::set_fault(failing_save_then_revert(path(), c.at_file_sync, c.then));
                return true;
            });
            ADD_FAILURE() << "the edit went through";
        } catch (const NotUndoneError& e) {
            EXPECT_EQ(e.edit_may_be_saved(), c.may_be_saved);
            EXPECT_EQ(e.message().section(QLatin1Char('\n'), 0, 0), c.may_be_saved ? either : as_saved)
                << e.message().toStdString();
        }
        h5::JournaledFile::set_fault({});
        ASSERT_EQ(control().project(), nullptr);
        control().load_project(path());
        EXPECT_EQ(points(), c.opens_with_edit ? before_edit + QStringList{made} : before_edit);
    }
}

// Fault: a re-rating taken back was announced again with the standings the undone edit had read,
// so a view that takes them showed the statuses of an edit that is no longer there.
TEST_F(AllOrNothing, AReratingTakenBackAnnouncesNoStandingsOfTheUndoneEdit)
{
    QSignalSpy events(&control(), &ProjectControl::object_event_signal);
    EXPECT_FALSE(control().in_one_save_or_none([&] {
        control().change_spec_parameters(spec, {.min_valid_value = 5.0f, .min_valid_enabled = true});
        EXPECT_FALSE(project().get_data_reliability_status(spec, "240305_090001_1"));
        return false;
    }));
    EXPECT_TRUE(project().get_data_reliability_status(spec, "240305_090001_1"));
    ASSERT_FALSE(events.isEmpty());
    const auto taken_back =
        std::dynamic_pointer_cast<const AlertSettingsChangedEvent>(events.last()[2].value<ObjectEventPtr>());
    ASSERT_NE(taken_back, nullptr);
    EXPECT_TRUE(taken_back->reliability_settings_changed);
    for (const RatedStanding& standing : taken_back->rated)
        EXPECT_EQ(standing.reliable, project().get_data_reliability_status(spec, standing.key)) << standing.key.toStdString();
}

}  // namespace
}  // namespace tervalis::testing
