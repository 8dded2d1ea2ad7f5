// The report dialog on a project opened through the controller: default paths, the chooser and
// typed paths, the period and its counts, what a report kind is handed, and the messages.

#include "docxreader.h"
#include "fixtures/controller.h"
#include "fixtures/reportproject.h"
#include "reportgui.h"
#include "support/cursor.h"
#include "support/events.h"
#include "support/logcapture.h"
#include "support/scriptedprompts.h"

#include "dialogs/reports/outputgroupbox.h"
#include "dialogs/reports/reportsdialog.h"
#include "dialogs/reports/reportstructure.h"
#include "dialogs/reports/reporttypegroupbox.h"
#include "dialogs/reports/sourcegroupbox.h"
#include "h5/object.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTreeView>

#include <cstring>

namespace tervalis::testing {
namespace {

// Drives the report dialog by setting its widgets and clicking its buttons, then checks the
// scripted prompts, the log, the request a kind received or the file written. The fixture replaces
// the clock with a fixed one, so stamped file names and the period "today" are known in advance.
// Kinds come in two sorts: a recording one, which stores its request in a global and writes
// nothing, and the program's own, which write real documents. Application-wide event filters
// observe the progress bar while a click is still running, as the click returns only when the
// report has ended.
class SettableClock : public ReportClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2025, 3, 7), QTime(9, 5, 2)};
};

// What the recording kind was handed, and whether it should fail.
struct Recorded {
    // Raised before a possible throw, so a failing run counts as a call too.
    int calls = 0;
    ReportRequest request;
    bool fail = false;
};
// Shared by all tests, because the kind is a free function with no object to write to. SetUp and
// TearDown both reset it, so no request passes from one test to the next.
Recorded recorded;

// Stands in for a report writer: it keeps a copy of the request for the test to inspect and, on
// demand, fails in the way a kind reports its errors.
void record_report(const ReportRequest& request)
{
    ++recorded.calls;
    recorded.request = request;
    if (recorded.fail)
        throw ReportError(QStringLiteral("the kind failed"));
}

ReportKind recording_kind(const QString& name = QStringLiteral("Recording"), const QString& image = {})
{
    return {name, image, QStringLiteral("docx"), &record_report};
}

// The values the report's progress bar was painted with, and its maximum then.
class ProgressPaints : public QObject {
public:
    // Holds the paints of any progress bar in the application, in order of time. The tests pick
    // out the report's own by its maximum.
    std::vector<std::pair<int, int>> painted;

protected:
    // Runs before the bar handles the event, so it notes the value about to be painted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (const auto* bar = qobject_cast<QProgressBar*>(watched))
                painted.emplace_back(bar->value(), bar->maximum());
        // False lets the event go on to its receiver; true would swallow it and the bar would
        // never be painted.
        return false;
    }
};

class ReportsDialogTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the steps below work in the surroundings it prepares. The
        // documents folder must exist before a dialog is made: without it the proposed path falls
        // back to the home folder.
        ControllerTest::SetUp();
        recorded = {};
        use_program_resources();
        ASSERT_TRUE(QDir().mkpath(documents_location()));
    }

    void TearDown() override
    {
        recorded = {};  // lets go of the project
        ControllerTest::TearDown();
    }

    // For helpers that need the HDF5 class itself. The cast is to a reference, so a project of
    // another class throws std::bad_cast instead of giving null.
    hdf5::Project& store() { return dynamic_cast<hdf5::Project&>(project()); }

    // Builds the dialog without showing it. By default it offers the recording kind alone, so a
    // click on the generate button leaves a request and no file.
    std::unique_ptr<ReportsDialog> dialog(QList<ReportKind> kinds = {recording_kind()})
    {
        auto made = std::make_unique<ReportsDialog>(description, nullptr, std::move(kinds));
        // The model is null when the project holds no database, so there may be nothing to watch.
        if (made->source_groupbox->structure_model)
            watch().watch(made->source_groupbox->structure_model);
        return made;
    }

    // What the progress bar was painted with, as (value, maximum), while the basic report of a
    // capture specification with `measurements` measurements was written into the folder; and how
    // long the writing took.
    struct WrittenReport {
        std::vector<std::pair<int, int>> painted;
        qint64 ms = 0;
    };
    WrittenReport write_report_of(int measurements, const QString& folder)
    {
        const auto spec = add_branch();
        add_measurements(project(), spec, measurements);
        const auto d = dialog(report_kinds());
        // The dialog opens on the clock's day alone. Moving the start back to 5 March 2024 leaves
        // the end at 7 March 2025 23:59:59, so the period spans just over a year.
        d->source_groupbox->from_edit->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        // The folder has to be there already, as the dialog refuses a missing one and never makes
        // it.
        EXPECT_TRUE(QDir().mkpath(test_home() + u'/' + folder));
        d->output_groupbox->path_edit->setText(test_home() + u'/' + folder + QStringLiteral("/report.docx"));
        ProgressPaints paints;
        // Installed on the application object, the filter sees the events of a progress bar to
        // which the test holds no pointer. It goes in after the dialog is built and comes out
        // right after the click, so only the writing is recorded.
        qApp->installEventFilter(&paints);
        QElapsedTimer took;
        took.start();
        d->generate_report_button->click();
        // Read before anything else is done, so that the checks below do not lengthen the time
        // that callers compare event counts with.
        const qint64 ms = took.elapsed();
        qApp->removeEventFilter(&paints);
        EXPECT_EQ(prompts_->asked.back().text, QStringLiteral("Report successfully created"));
        return {paints.painted, ms};
    }

    static QString documents_location() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    static QString documents(const QString& name) { return QDir(documents_location()).filePath(name); }

    // The request carries the address of this object, so it has to outlive the dialogs. As a
    // fixture member it does.
    PellixDescription description;
    ScopedPrompts prompts_;
    // A plain pointer kept to move the time during a test; the instance below owns the clock. The
    // order of the two members matters, because members are initialised in the order of
    // declaration and the second takes over the pointer made by the first.
    SettableClock* clock = new SettableClock;
    ScopedInstance<ReportClock> clock_instance{std::unique_ptr<ReportClock>(clock)};
};

TEST_F(ReportsDialogTest, WithoutAnOpenProjectTheDialogIsRefusedAndTheCommandSaysSo)
{
    // The constructor throws and shows nothing itself, while the command catches the error and
    // warns. The single prompt expected after both calls proves the two halves together.
    control().close_project();
    EXPECT_THROW(ReportsDialog(description, nullptr), ReportError);
    open_reports_dialog(description, nullptr);
    ASSERT_EQ(prompts_->asked.size(), 1U);
    EXPECT_EQ(prompts_->asked[0].kind, ScriptedPrompts::Kind::WARNING);
}

TEST_F(ReportsDialogTest, DefaultPathIsStampedInTheDocumentsFolderAndRenewedByAKindChange)
{
    // Two kinds are needed because the path is renewed when the index changes, and a box with one
    // entry could not change.
    const auto d = dialog({recording_kind(QStringLiteral("A")), recording_kind(QStringLiteral("B"))});
    EXPECT_EQ(d->output_groupbox->path(), documents(QStringLiteral("report_250307_090502.docx")));
    // path() gives forward slashes, while the edit shows the separators of the platform.
    EXPECT_EQ(d->output_groupbox->path_edit->text(),
              QDir::toNativeSeparators(documents(QStringLiteral("report_250307_090502.docx"))));

    // The answer has no extension and its folder does not exist. Choosing a path only adds the
    // extension; the folder is checked when the report is made.
    prompts_->answer_text(QStringLiteral("/elsewhere/chosen"));
    d->output_groupbox->path_button->click();
    EXPECT_EQ(d->output_groupbox->path(), QStringLiteral("/elsewhere/chosen.docx"));

    // 61 seconds after 09:05:02 is 09:06:03, which changes both the minutes and the seconds of the
    // stamp. The new path also shows that a change of kind drops the path chosen by hand.
    clock->time = clock->time.addSecs(61);
    d->report_type_groupbox->type_combobox->setCurrentIndex(1);
    EXPECT_EQ(d->output_groupbox->path(), documents(QStringLiteral("report_250307_090603.docx")));
}

// Fault: on a home folder without "Documents" the proposed path lay in that missing folder, and
// the first report failed.
TEST_F(ReportsDialogTest, WithoutADocumentsFolderThePathProposedLiesInTheHomeFolderAndIsWritten)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 1, .lines = 20, .waveforms = false});
    // Undoes what SetUp made, and must come before the dialog, which proposes its path while it is
    // built.
    ASSERT_TRUE(QDir(documents_location()).removeRecursively());
    const auto d = dialog(report_kinds());
    const QString proposed = QDir(QDir::homePath()).filePath(QStringLiteral("report_250307_090502.docx"));
    EXPECT_EQ(d->output_groupbox->path(), proposed);
    d->generate_report_button->click();
    EXPECT_EQ(prompts_->asked.back().text, QStringLiteral("Report successfully created"))
        << prompts_->asked.back().detail.toStdString();
    EXPECT_TRUE(QFileInfo::exists(proposed));
    // The fallback must not bring the missing folder back as a side effect.
    EXPECT_FALSE(QFileInfo::exists(documents_location()));

    // Cancelling leaves the path alone, so this round serves only to record where the chooser
    // would have started.
    prompts_->answer_cancel();
    d->output_groupbox->path_button->click();
    EXPECT_EQ(prompts_->asked.back().directory, proposed);
    // This report lies in the home folder itself, so it is removed here lest a later test meet it.
    ASSERT_TRUE(QFile::remove(proposed));
}

// Fault: the chooser opened with an empty name, not the one the dialog suggested. It starts in the
// documents folder with the name of the path shown.
TEST_F(ReportsDialogTest, ChooserStartsInDocumentsAddsTheExtensionAndItsCancelChangesNothing)
{
    const auto d = dialog();
    const QString before = d->output_groupbox->path_edit->text();
    prompts_->answer_cancel();
    d->output_groupbox->path_button->click();
    EXPECT_EQ(d->output_groupbox->path_edit->text(), before);
    EXPECT_EQ(prompts_->asked.back().directory, documents(QStringLiteral("report_250307_090502.docx")));

    const QString folder = test_home() + QStringLiteral("/out");
    struct Case {
        QString answer;
        QString path;
    };
    // The extension is recognised in either case, so b.DOCX stays as it is. A foreign extension is
    // kept and the right one added after it: c.txt becomes c.txt.docx and not c.docx.
    for (const Case& c : {Case{folder + QStringLiteral("/a"), folder + QStringLiteral("/a.docx")},
                          Case{folder + QStringLiteral("/b.DOCX"), folder + QStringLiteral("/b.DOCX")},
                          Case{folder + QStringLiteral("/c.txt"), folder + QStringLiteral("/c.txt.docx")}}) {
        prompts_->answer_text(c.answer);
        d->output_groupbox->path_button->click();
        EXPECT_EQ(d->output_groupbox->path(), c.path);
    }
    // The name chosen last, wherever its folder, is suggested in the documents folder.
    const ScriptedPrompts::Asked& asked = prompts_->asked.back();
    EXPECT_EQ(asked.kind, ScriptedPrompts::Kind::SAVE_FILE);
    // The last chooser is the one of the third case. When it opened, the edit still showed the
    // answer of the second, hence b.DOCX and not c.txt.docx.
    EXPECT_EQ(asked.directory, documents(QStringLiteral("b.DOCX")));
    EXPECT_EQ(asked.detail, QStringLiteral("Report (*.docx)"));
    // A path emptied by hand suggests no name.
    d->output_groupbox->path_edit->clear();
    prompts_->answer_cancel();
    d->output_groupbox->path_button->click();
    // With no name to add, the start is the bare folder.
    EXPECT_EQ(prompts_->asked.back().directory, documents_location());
}

TEST_F(ReportsDialogTest, ATypedPathIsWrittenToAndARelativeOneLiesInDocuments)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 1, .lines = 50, .waveforms = false});
    const auto d = dialog(report_kinds());
    struct Case {
        QString typed;
        QString written;
    };
    const QString folder = test_home() + QStringLiteral("/typed/deeper");
    // Both target folders are made beforehand, since a missing one is an error. The cases then
    // test only how the typed text is completed.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(documents(QStringLiteral("sub"))));
    // The first text is absolute and lacks the extension; the second has it but is relative, so it
    // is completed with the documents folder and not with the working directory of the process.
    for (const Case& c : {Case{folder + QStringLiteral("/plant"), folder + QStringLiteral("/plant.docx")},
                          Case{QStringLiteral("sub/r.docx"), documents(QStringLiteral("sub/r.docx"))}}) {
        d->output_groupbox->path_edit->setText(c.typed);
        d->generate_report_button->click();
        EXPECT_TRUE(QFileInfo::exists(c.written)) << c.written.toStdString();
        EXPECT_EQ(prompts_->asked.back().text, QStringLiteral("Report successfully created"));
    }
}

// Fault: a typing slip in the folder quietly made a new folder tree.
TEST_F(ReportsDialogTest, AMissingTargetFolderIsAnErrorNamingItAndIsNeverMade)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 1, .lines = 20, .waveforms = false});
    const auto d = dialog(report_kinds());
    const QString missing = test_home() + QStringLiteral("/typo");
    // The message names the folder that would hold the file: "typo" for the first path,
    // "typo/deeper" for the second, though in the second case the parent is missing as well.
    for (const QString& typed : {missing + QStringLiteral("/report.docx"), missing + QStringLiteral("/deeper/r")}) {
        SCOPED_TRACE(typed.toStdString());
        // Cleared for each path, so that the count below means exactly one message per attempt.
        prompts_->asked.clear();
        d->output_groupbox->path_edit->setText(typed);
        d->generate_report_button->click();
        ASSERT_EQ(prompts_->asked.size(), 1U);
        EXPECT_EQ(prompts_->asked[0].kind, ScriptedPrompts::Kind::WARNING);
        EXPECT_EQ(prompts_->asked[0].text, QStringLiteral("Report creation error"));
        EXPECT_TRUE(prompts_->asked[0].detail.contains(QDir::toNativeSeparators(QFileInfo(typed).absolutePath())))
            << prompts_->asked[0].detail.toStdString();
        EXPECT_TRUE(prompts_->asked[0].detail.contains(QStringLiteral("does not exist")));
        // Checking the upper folder is enough for both paths, because "deeper" could not exist
        // without it.
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

// Fault: one measurement time with a fraction of a second counted nothing and failed every report
// kind; a time that cannot be read leaves that measurement out and the report is made.
TEST_F(ReportsDialogTest, FractionalSecondTimesAreCountedAndReportedByEveryKind)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 3, .lines = 20, .waveforms = false,
                        .first = QDateTime(QDate(2025, 3, 7), QTime(9, 0, 0, 250))});
    const auto spec = project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[0];
    const QStringList keys = project().get_data_index_list(spec);
    ASSERT_EQ(keys.size(), 3);
    // Makes sure the fixture really stored a fraction, here 250 ms as six digits. Without it the
    // test would pass over whole seconds and prove nothing.
    ASSERT_EQ(std::get<QString>(project().get_data_parameter(spec, keys[0], QStringLiteral("datetime"))),
              QStringLiteral("2025-03-07T09:00:00.250000"));
    auto stored = std::dynamic_pointer_cast<hdf5::CaptureSpec>(spec);
    // Spoils the third time directly in the store, beneath the project's interface. It has to
    // happen before the dialog is built, because building it counts the measurements.
    stored->h5_group().open_group("DATA").open(keys[2].toStdString()).write_attribute("datetime", h5::Value("soon"));

    // Begins before the dialog, as the warning about the unreadable time is written while the
    // dialog opens.
    LogCapture log;
    const auto d = dialog(report_kinds());
    SourceGroupbox& source = *d->source_groupbox;
    // Two of the three are left. The count in the tree and the selection handed to a kind must
    // agree on which ones.
    EXPECT_EQ(source.structure_model->spec_data_number(*spec), 2);
    const std::optional<DataSelection> listed = source.enabled_data();
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->value(spec.get()), keys.mid(0, 2));
    // A missing icon is logged too, and must not count here.
    const auto warnings = [&] {
        QStringList lines = log.lines_starting_with(QStringLiteral("WARNING"));
        lines.removeIf([](const QString& line) {
            return line.contains(QStringLiteral("Icon not found")) || line.contains(QStringLiteral("icon:"));
        });
        return lines;
    };
    const QStringList left_out = warnings();
    // One line, though the measurement was passed over both for the count and for the selection
    // just asked for.
    ASSERT_EQ(left_out.size(), 1) << left_out.join(u'\n').toStdString();
    EXPECT_TRUE(left_out[0].contains(keys[2])) << left_out[0].toStdString();

    const QString folder = test_home() + QStringLiteral("/fractions");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        d->report_type_groupbox->type_combobox->setCurrentIndex(kind);
        // Set after the kind, because a change of kind puts the default path back and would
        // overwrite it.
        d->output_groupbox->path_edit->setText(folder + QStringLiteral("/kind%1.docx").arg(kind));
        d->generate_report_button->click();
        EXPECT_EQ(prompts_->asked.back().text, QStringLiteral("Report successfully created"))
            << prompts_->asked.back().detail.toStdString();
    }
    const QStringList outline = read_docx(folder + QStringLiteral("/kind0.docx")).outline();
    // The time is shown in whole seconds, so 09:00:00.250 appears as 09:00:00. Exactly one entry
    // may begin so: the measurement is neither lost nor listed twice.
    EXPECT_EQ(outline.filter(QStringLiteral("07.03.25 09:00:00\n")).size(), 1) << outline.join(u'|').toStdString();
    // Still the one warning from the opening: the four reports add none for the same measurement.
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(ReportsDialogTest, ThePeriodIsTodayToTheLastSecondAndCountsMatchTheLists)
{
    // A step of 86400 / 2 = 43200 seconds is twelve hours. From one second before midnight the
    // stamps fall on both sides of each end of the day.
    add_plant(store(), {.units = 1, .points = 1, .measurements = 4, .lines = 20, .waveforms = false,
                        .first = QDateTime(QDate(2025, 3, 6), QTime(23, 59, 59)), .step_seconds = 86400 / 2});
    // Stamps: 06.03 23:59:59, 07.03 11:59:59, 07.03 23:59:59, 08.03 11:59:59.
    const auto d = dialog();
    SourceGroupbox& source = *d->source_groupbox;
    EXPECT_EQ(source.from_edit->dateTime(), QDateTime(QDate(2025, 3, 7), QTime(0, 0, 0)));
    EXPECT_EQ(source.to_edit->dateTime(), QDateTime(QDate(2025, 3, 7), QTime(23, 59, 59)));

    const auto spec = source.selected_database()->units_list()[0]->points_list()[0]->capture_specifications_list()[0];
    const QStringList keys = project().get_data_index_list(spec);
    const std::optional<DataSelection> today = source.enabled_data();
    ASSERT_TRUE(today);
    // The second and third stamps are those of 7 March. The third, at 23:59:59, equals the end of
    // the period and is included.
    EXPECT_EQ(today->value(spec.get()), keys.mid(1, 2));

    struct Period {
        QDateTime from;
        QDateTime to;
        int count;
    };
    const QDate day(2025, 3, 7);
    // Both ends belong to the period. The first row takes the stamp equal to its start but ends
    // one second short of the third, so two remain; the last row is a single second and holds one.
    // In the second row QTime() is invalid, which QDateTime turns into midnight. A start after the
    // end, as in the third, gives an empty selection and not an error.
    for (const Period& p : {Period{QDateTime(day.addDays(-1), QTime(23, 59, 59)), QDateTime(day, QTime(23, 59, 58)), 2},
                            Period{QDateTime(day.addDays(-5), QTime()), QDateTime(day.addDays(5), QTime()), 4},
                            Period{QDateTime(day, QTime(12, 0, 0)), QDateTime(day, QTime(11, 0, 0)), 0},
                            Period{QDateTime(day, QTime(23, 59, 59)), QDateTime(day, QTime(23, 59, 59)), 1}}) {
        source.from_edit->setDateTime(p.from);
        source.to_edit->setDateTime(p.to);
        const std::optional<DataSelection> listed = source.enabled_data();
        // An empty period still yields a selection, so the row with none passes here. No value at
        // all is the answer when there is no database.
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->value(spec.get()).size(), p.count) << p.from.toString().toStdString();
        EXPECT_EQ(source.structure_model->spec_data_number(*spec), p.count);
    }
}

TEST_F(ReportsDialogTest, UntickingLeavesTheMeasurementMappingAlone)
{
    add_plant(store(), {.units = 2, .points = 1, .measurements = 2, .lines = 20, .waveforms = true});
    const auto d = dialog();
    SourceGroupbox& source = *d->source_groupbox;
    const std::optional<DataSelection> before = source.enabled_data();
    ASSERT_TRUE(before);
    // Two units with one point each, and two capture specifications per point when waveforms are
    // on: 2 x 1 x 2 = 4 entries.
    EXPECT_EQ(before->size(), 4);
    ReportStructureSelectionModel& model = *source.structure_model;
    model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(model.enabled_units().size(), 1);
    // The mapping follows the period alone and keeps the entries of the unticked unit. Ticks act
    // through the lists of units, points and specifications, so a kind has to start from those
    // lists.
    EXPECT_EQ(source.enabled_data(), before);
}

TEST_F(ReportsDialogTest, TheKindGetsTheDatabaseListsAndMappingAndSuccessIsSaid)
{
    const auto database = add_plant(store(), {.units = 2, .points = 2, .measurements = 1, .lines = 20});
    const auto d = dialog();
    ReportStructureSelectionModel& model = *d->source_groupbox->structure_model;
    // Unticks the second unit, so the first must be the one left in the request.
    model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    d->generate_report_button->click();

    ASSERT_EQ(recorded.calls, 1);
    const ReportRequest& request = recorded.request;
    // Compares addresses: the kind must receive the very objects that are open, not copies of
    // them.
    EXPECT_EQ(request.database.get(), database.get());
    EXPECT_EQ(request.project.get(), &project());
    EXPECT_EQ(request.pellix_description, &description);
    EXPECT_EQ(request.file_path, documents(QStringLiteral("report_250307_090502.docx")));
    ASSERT_TRUE(request.enabled_units && request.enabled_points && request.enabled_specs && request.enabled_data);
    ASSERT_EQ(request.enabled_units->size(), 1);
    EXPECT_EQ(request.enabled_units->at(0).get(), database->units_list()[0].get());
    EXPECT_EQ(request.enabled_points->size(), 2);
    // The ticked unit has 2 points with 2 specifications each, which makes 4. The mapping below
    // counts both units and so has 8.
    EXPECT_EQ(request.enabled_specs->size(), 4);
    EXPECT_EQ(request.enabled_data->size(), 8);
    EXPECT_NE(request.pictures, nullptr);
    ASSERT_EQ(prompts_->asked.size(), 1U);
    EXPECT_EQ(prompts_->asked[0].kind, ScriptedPrompts::Kind::INFORMATION);
    EXPECT_EQ(prompts_->asked[0].title, QStringLiteral("Report"));
    EXPECT_EQ(prompts_->asked[0].text, QStringLiteral("Report successfully created"));
}

TEST_F(ReportsDialogTest, FailuresWarnAndAreLoggedWithTheirKind)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 1, .lines = 20});
    struct Case {
        const char* name;
        std::function<void(ReportsDialog&)> arrange;
        const char* logged;
    };
    // These paths rely on Linux: /proc/none does not exist, whereas /proc exists but takes no new
    // files. The third case therefore fails at the check of the folder and the fourth only at the
    // writing.
    const std::vector<Case> cases = {
        {"the kind throws", [](ReportsDialog&) { recorded.fail = true; }, "(ReportError) the kind failed"},
        {"no path", [](ReportsDialog& d) { d.output_groupbox->path_edit->clear(); }, "No report file is given"},
        {"no such folder",
         [](ReportsDialog& d) { d.output_groupbox->path_edit->setText(QStringLiteral("/proc/none/r.docx")); },
         "The folder /proc/none does not exist"},
        {"the file cannot be written",
         [](ReportsDialog& d) {
             recorded.fail = false;
             d.output_groupbox->path_edit->setText(QStringLiteral("/proc/r.docx"));
         },
         "Cannot write the document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before arrange runs, because the first case sets the failure flag there and it
        // must not carry over to the next.
        recorded = {};
        prompts_->asked.clear();
        // The recording kind writes nothing and so could not fail at writing; that case needs the
        // real kinds.
        const auto d = dialog(std::strcmp(c.name, "the file cannot be written") == 0 ? report_kinds()
                                                                                      : QList{recording_kind()});
        c.arrange(*d);
        // Starts after the dialog is built, so that only what the click logs is counted.
        LogCapture log;
        d->generate_report_button->click();
        ASSERT_EQ(prompts_->asked.size(), 1U);
        EXPECT_EQ(prompts_->asked[0].kind, ScriptedPrompts::Kind::WARNING);
        EXPECT_EQ(prompts_->asked[0].text, QStringLiteral("Report creation error"));
        // Fault: the reason was in the log only; the message's detail now holds its first line.
        EXPECT_TRUE(prompts_->asked[0].detail.contains(QString::fromLatin1(c.logged).remove(QStringLiteral("(ReportError) "))))
            << prompts_->asked[0].detail.toStdString();
        EXPECT_FALSE(prompts_->asked[0].detail.contains(u'\n'));
        const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR"));
        ASSERT_EQ(errors.size(), 1);
        // The log line carries the class of the error in brackets ahead of its reason. The
        // message's detail is compared without that prefix.
        EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.logged))) << errors[0].toStdString();
    }
}

TEST_F(ReportsDialogTest, WithoutADatabaseNoKindRuns)
{
    // A project is open but nothing was added to it, so the dialog is built, unlike with no
    // project at all.
    const auto d = dialog();
    EXPECT_EQ(d->source_groupbox->structure_model, nullptr);
    // No value differs from an empty selection: it says there is no database to select from.
    EXPECT_EQ(d->source_groupbox->enabled_data(), std::nullopt);
    d->generate_report_button->click();
    EXPECT_EQ(recorded.calls, 0);
    ASSERT_EQ(prompts_->asked.size(), 1U);
    // The button still works and answers with the error message, and the kind is never reached.
    EXPECT_EQ(prompts_->asked[0].text, QStringLiteral("Report creation error"));
}

TEST_F(ReportsDialogTest, AnotherDatabaseGetsATreeOfItsOwnAllTicked)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 1, .lines = 20, .waveforms = false});
    add_plant(store(), {.units = 2, .points = 1, .measurements = 1, .lines = 20, .waveforms = false});
    const auto d = dialog();
    SourceGroupbox& source = *d->source_groupbox;
    ASSERT_EQ(source.database_combobox->count(), 2);
    // Unticks the only unit of the first database, so that ticks carried over to another tree
    // would show.
    source.structure_model->setData(source.structure_model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    source.database_combobox->setCurrentIndex(1);
    // The helper watched just the model present at the opening; this one was made by the change of
    // database.
    watch().watch(source.structure_model);
    EXPECT_EQ(source.structure_model->enabled_units().size(), 2);
    EXPECT_EQ(source.structure_view->model(), source.structure_model);
    source.database_combobox->setCurrentIndex(0);
    // Coming back gives a fresh tree with its one unit ticked again: ticks are not remembered per
    // database.
    EXPECT_EQ(source.structure_model->enabled_units().size(), 1);
    EXPECT_EQ(source.structure_model->enabled_specs().size(), 1);
}

// Fault: opening the dialog over a plant's project counted the measurements of every capture
// specification under a frozen window with no wait cursor. They are counted under the wait
// cursor, at the opening and for another database, and the cursor goes with the counting.
TEST_F(ReportsDialogTest, TheMeasurementsAreCountedUnderTheWaitCursor)
{
    add_plant(store(), {.units = 1, .points = 1, .measurements = 2, .lines = 20, .waveforms = false});
    add_plant(store(), {.units = 2, .points = 1, .measurements = 1, .lines = 20, .waveforms = false});
    // Must exist before the dialog, since it notes the cursor at the moment an object is created
    // and the first model is created by the constructor.
    CursorAtBirth births;
    const auto d = dialog();
    SourceGroupbox& source = *d->source_groupbox;
    ASSERT_TRUE(births.noted(source.structure_model));
    EXPECT_EQ(births.made_under(source.structure_model), Qt::WaitCursor);
    // An override cursor left behind would stay over the whole application, so it must be gone
    // once the constructor returns.
    EXPECT_EQ(override_cursor(), std::nullopt);
    source.database_combobox->setCurrentIndex(1);
    ASSERT_TRUE(births.noted(source.structure_model));
    EXPECT_EQ(births.made_under(source.structure_model), Qt::WaitCursor);
    EXPECT_EQ(override_cursor(), std::nullopt);
}

TEST_F(ReportsDialogTest, PreviewsShowTheKindsPictureOrNothing)
{
    // The first kind names a picture that is not there, which must give an empty preview and not
    // an error.
    const auto d = dialog({recording_kind(QStringLiteral("A"), QStringLiteral("missing.png")), report_kinds()[2]});
    ReportTypeGroupbox& type = *d->report_type_groupbox;
    EXPECT_EQ(type.type_combobox->itemText(1), QStringLiteral("Word таблица"));
    EXPECT_TRUE(type.image_label->pixmap().isNull());
    // The checks that need no picture files come before this, so they run even where the previews
    // are absent.
    if (!QFileInfo::exists(bin_dir() + QStringLiteral("/images/reports/tableWord.png")))
        GTEST_SKIP() << "the previews are not laid out";
    type.type_combobox->setCurrentIndex(1);
    EXPECT_FALSE(type.image_label->pixmap().isNull());
    // The label takes the size of the picture, so the picture is neither cut nor scaled.
    EXPECT_EQ(type.image_label->size(), type.image_label->pixmap().size());
    // The part before the colon is a Qt search path prefix, not a folder. Qt looks the name up in
    // the directories registered under it.
    const QImage basic(QStringLiteral("reportImage:basicWord.jpg"));
    EXPECT_FALSE(basic.isNull()) << "basicWord.jpg is read by its content";
}

// The progress window moved with the pictures alone: over measurements without arrays it stayed
// at 0 % until the report was written.
TEST_F(ReportsDialogTest, TheProgressMovesThroughMeasurementsWithoutPictures)
{
    const WrittenReport written = write_report_of(40, QStringLiteral("progress"));

    // One capture specification and its 40 measurements.
    std::vector<int> values;
    // Only paints with a maximum of 1 + 40 = 41 belong to the steps of this report; those with any
    // other maximum are dropped.
    for (const auto& [value, maximum] : written.painted)
        if (maximum == 41)
            values.push_back(value);
    ASSERT_FALSE(values.empty());
    // Equal neighbours are allowed, as a bar may be painted twice at one value, but it must never
    // go back.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 41);
    // Ten paints strictly between the ends are enough to show movement without asking for one at
    // each of the 41 steps.
    EXPECT_GE(std::count_if(values.begin(), values.end(), [](int v) { return v > 0 && v < 41; }), 10);
}

// The report set the value of its modal progress window, which let events through at every step.
TEST_F(ReportsDialogTest, TheProgressWindowLetsEventsThroughOnlyEveryTenthOfASecond)
{
    // Counts from before the dialog is made until after the report, so the limit below holds for
    // the opening as well.
    const EventsLetThrough events;
    const WrittenReport written = write_report_of(200, QStringLiteral("events"));
    const auto steps = std::count_if(written.painted.begin(), written.painted.end(),
                                     [](const auto& painted) { return painted.second == 201; });
    // Painted at every step, the events let through a few times only: while the window shows up,
    // then once a tenth of a second.
    EXPECT_GE(steps, 90);
    // The limit grows with the running time and so holds on slow machines too: 2000 ms allow 2000
    // / 100 + 10 = 30, far fewer than the 201 steps.
    EXPECT_LE(events.count(), written.ms / 100 + 10) << written.ms << " ms";
}

// Cancel in the progress window, pressed once the report is under way.
class CancelMidway : public QObject {
public:
    // -1 means not pressed yet and also keeps the filter from acting a second time.
    int cancelled_at = -1;
    int maximum = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* bar = qobject_cast<QProgressBar*>(watched);
        if (event->type() == QEvent::Paint && bar && cancelled_at < 0 && bar->value() >= 5) {
            cancelled_at = bar->value();
            maximum = bar->maximum();
            // The filter knows only the bar, so it climbs to the window around it and takes the
            // first push button found there. The click is queued and not made at once, because it
            // would otherwise run in the middle of the paint event.
            auto* cancel = bar->window()->findChild<QPushButton*>();
            if (cancel)
                QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
            // The click takes its time: the window lets it through once a tenth of a second.
            QThread::msleep(150);
        }
        // The paint goes on as usual; cancelling works only through the queued click.
        return false;
    }
};

TEST_F(ReportsDialogTest, ACancelledReportLeavesNoFileAndThePreviousOneAsItWas)
{
    const auto spec = add_branch();
    add_measurements(project(), spec, 40);
    const QString folder = test_home() + QStringLiteral("/cancelled");
    for (const bool previous : {true, false}) {
        SCOPED_TRACE(previous ? "over a previous report" : "a new file");
        // Clears what the first round left, so that the second really starts without a previous
        // report.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/report.docx");
        if (previous) {
            // Local to this block, so the file is flushed and closed before the dialog turns to
            // the same path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the previous report");
        }
        const auto d = dialog(report_kinds());
        d->source_groupbox->from_edit->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        d->output_groupbox->path_edit->setText(path);
        prompts_->asked.clear();
        LogCapture log;
        CancelMidway cancel;
        qApp->installEventFilter(&cancel);
        d->generate_report_button->click();
        qApp->removeEventFilter(&cancel);
        // Guards the checks below: a filter that never fired would make them speak of a report
        // nobody cancelled.
        ASSERT_GE(cancel.cancelled_at, 5);
        EXPECT_LT(cancel.cancelled_at, cancel.maximum);
        // Neither success nor an error is said.
        EXPECT_TRUE(prompts_->asked.empty());
        EXPECT_TRUE(log.lines_starting_with(QStringLiteral("ERROR")).isEmpty());
        // Hidden files are listed too, so that a temporary file left beside the target would be
        // noticed.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (previous) {
            EXPECT_EQ(left, QStringList{QStringLiteral("report.docx")});
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("the previous report"));
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        }
    }
}

// Each kind written by the dialog from a plant with diagrams, markers, spectra and waveforms,
// read back by the package check, python-docx and LibreOffice.
TEST_F(ReportsDialogTest, EveryKindIsWrittenWithItsPlotsAndDiagrams)
{
    add_plant(store(), {.units = 2, .points = 2, .measurements = 2, .lines = 400});
    const auto d = dialog(report_kinds());
    QStringList paths;
    ASSERT_TRUE(QDir().mkpath(test_home() + QStringLiteral("/reports")));
    for (int kind = 0; kind < 4; ++kind) {
        d->report_type_groupbox->type_combobox->setCurrentIndex(kind);
        paths.append(test_home() + QStringLiteral("/reports/kind%1.docx").arg(kind));
        d->output_groupbox->path_edit->setText(paths.back());
        d->generate_report_button->click();
        EXPECT_EQ(prompts_->asked.back().text, QStringLiteral("Report successfully created")) << kind;
        // Checked for each document as soon as it is written, and without outside tools, so this
        // part runs on any machine.
        EXPECT_EQ(package_problems(read_docx(paths.back())), QStringList()) << kind;
    }

    const std::optional<QJsonObject> summaries = python_docx_summaries(paths);
    if (!summaries)
        GTEST_SKIP() << "python3-docx is not installed";
    const QJsonObject& all = *summaries;
    // A document gives lengths in EMU, 914400 to the inch; divided by 25.4 that makes 36000 to the
    // millimetre. A plot 120 mm wide is thus 4320000 EMU.
    constexpr double emu_per_mm = 36000.0;
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        int plots = 0;
        int diagrams = 0;
        // Each entry is a pair of width and height. Pictures are told apart by size alone, with
        // half a millimetre of tolerance for rounding. An unknown size is reported without ending
        // the loop, so one run names all of them.
        for (const QJsonValue& size : all.value(paths[kind]).toObject().value(QStringLiteral("pictures")).toArray()) {
            const double width = size.toArray().at(0).toDouble() / emu_per_mm;
            const double height = size.toArray().at(1).toDouble() / emu_per_mm;
            if (std::abs(width - 120) < 0.5 && std::abs(height - 90) < 0.5)
                ++plots;
            else if (std::abs(width - 131.2) < 0.5 && std::abs(height - 99.7) < 0.5)
                ++diagrams;
            else
                ADD_FAILURE() << "picture of " << width << " x " << height << " mm";
        }
        EXPECT_EQ(diagrams, 2);
        // 2 units x 2 points x 2 specifications x 2 measurements make 16 plots. The first two
        // kinds contain them; the other two have only the diagrams, one for each unit.
        EXPECT_EQ(plots, kind < 2 ? 16 : 0);
    }

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QProcess convert;
    const QString out = test_home() + QStringLiteral("/reports");
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice already running, which could otherwise take over the request. One run converts
    // all four documents.
    convert.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + out + QStringLiteral("/profile"),
                                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                       QStringLiteral("pdf"), QStringLiteral("--outdir"), out} +
                               paths);
    // Up to four minutes for the whole batch, since a new profile has to be set up first.
    ASSERT_TRUE(convert.waitForFinished(240000)) << "soffice did not finish";
    for (const QString& path : paths)
        EXPECT_TRUE(QFileInfo::exists(QString(path).replace(QStringLiteral(".docx"), QStringLiteral(".pdf"))))
            << path.toStdString();
}

}  // namespace
}  // namespace tervalis::testing
