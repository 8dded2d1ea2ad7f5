// Uploads of project databases into collector folders and downloads of their measurements,
// through the collector manager's walks, without widgets.

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/glid.h"
#include "api/database/hdf5/project.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/pellixtransfer.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "fixtures/pellix/collector.h"
#include "fixtures/pellix/progress.h"
#include "fixtures/pellix/volume.h"
#include "h5/cache.h"
#include "h5/error.h"
#include "h5/journal.h"
#include "h5/object.h"
#include "support/filesystems.h"
#include "support/logcapture.h"
#include "support/testing.h"
#include "utils/instance.h"

#include <gtest/gtest.h>
#include <hdf5.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <cerrno>
#include <optional>
#include <csignal>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace tervalis::testing {
namespace {

using pellix::PellixHandler;

// New field and link records carry this time, so that two uploads write the same bytes.
class FixedClock : public pellix::ConversionClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 1), QTime(8, 0)); }
};

const QStringList written_files{"GLOBALS.DAT", "TRAINS.DAT",  "POINTS.DAT",   "DIAGRAMM.DAT",
                                "FIELDS.DAT",  "ROUTES.DAT", "ROUTEMES.DAT", "MEASURES.DAT"};
const QStringList never_written{"USER.DAT", "TMEASUR.DAT", "BALANCE.DAT", "DATA.DAT", "SCALARS.DAT", "ARRAYS.DAT"};
// The last line of a failed upload of the test's project: what the walk had prepared.
const QString prepared_project =
    QStringLiteral("1 unit(s), 2 point(s), 3 capture specification(s), 1 diagram(s), 1 route(s)");
const QString as_it_was = QStringLiteral("E Database upload failed: the collector's files are as they were");
const QString not_written = QStringLiteral("Prepared and not written to the collector: ") + prepared_project;
const QString reconnect = QStringLiteral("E Connect the collector to this computer again before using it: the upload "
                                         "stopped while its files were being replaced, and reading the collector here "
                                         "finishes it");

QByteArray read_file(const QString& folder, const QString& name)
{
    const std::optional<QString> path = pellix::find_file(folder, name);
    if (!path)
        return {};
    QFile file(*path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder by its upper-case name.
QHash<QString, QByteArray> snapshot(const QString& folder)
{
    QHash<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files.insert(name.toUpper(), read_file(folder, name));
    return files;
}

void copy_folder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

// The folder once the files an upload writes hold what the handler's records encode.
QHash<QString, QByteArray> uploaded(QHash<QString, QByteArray> files, const PellixHandler& handler)
{
    for (const pellix::RecordFile* file : QList<const pellix::RecordFile*>{
             &handler.global_settings, &handler.units, &handler.points, &handler.diagrams, &handler.fields,
             &handler.routes, &handler.spec_route_links, &handler.capture_specs})
        files.insert(file->file_name(), file->encode());
    return files;
}

// Gives the index-th record of the file a month 13, which no date has.
template <class R>
void spoil_date(const QString& folder, const QString& name, int index)
{
    QByteArray bytes = read_file(folder, name);
    constexpr qsizetype month_offset = 41;
    bytes[index * qsizetype(pellix::record_size<R>()) + month_offset] = char(13);
    collector::write_file(folder, name, bytes);
}

// Writes whose fail_at-th staged file (counted from 1) cannot be opened.
pellix::WriteSeams failing_at(int fail_at, const QString& missing_folder)
{
    auto opened = std::make_shared<int>(0);
    pellix::WriteSeams seams;
    seams.open = [=](const QString& path) {
        ++*opened;
        if (*opened == fail_at)
            return std::make_unique<QFile>(QDir(missing_folder).filePath(QStringLiteral("no/such/folder/x")));
        return std::make_unique<QFile>(path);
    };
    return seams;
}

class PellixTransferTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
    }

    // A database "Plant": unit "Pump" with points P1 (capture specifications S1, S2) and P2
    // (S3), a diagram placing both points and a route through S1 and S3.
    void make_project()
    {
        database = control().create_database({.name = QStringLiteral("Plant")});
        unit = control().create_unit(database, {.name = QStringLiteral("Pump")});
        const auto p1 = control().create_point(unit, {.name = QStringLiteral("P1")});
        const auto p2 = control().create_point(unit, {.name = QStringLiteral("P2"), .channel_id = 1});
        specs = {control().create_spec(p1, {.name = QStringLiteral("S1")}),
                 control().create_spec(p1, {.name = QStringLiteral("S2")}),
                 control().create_spec(p2, {.name = QStringLiteral("S3")})};
        const auto diagram = control().create_diagram(unit, {.name = QStringLiteral("D1")});
        control().create_field(diagram, p1, {.point_x = 10, .point_y = 20, .field_x = 30, .field_y = 40});
        control().create_field(diagram, p2, {.point_x = 50, .point_y = 60, .field_x = 70, .field_y = 80});
        const auto route = control().create_route(unit, {.name = QStringLiteral("R1")});
        control().create_route_connection(route, specs[0], 0);
        control().create_route_connection(route, specs[2], 1);
    }

    std::unique_ptr<PellixHandler> load(pellix::WriteSeams seams = {})
    {
        auto handler = std::make_unique<PellixHandler>(folder.path(), std::move(seams));
        handler->load_database();
        return handler;
    }

    UploadOutcome upload(pellix::WriteSeams seams = {})
    {
        lines.clear();
        progress.values.clear();
        progress.asked = 0;
        const auto handler = load(std::move(seams));
        return transfer.upload(*handler, database, QStringLiteral("Pellix2 (/media/c)"));
    }

    DownloadResult download()
    {
        lines.clear();
        progress.values.clear();
        progress.asked = 0;
        return transfer.download(*load());
    }

    std::array<std::uint16_t, 3> path_of(const std::shared_ptr<BaseCaptureSpecification>& spec) const
    {
        return {std::uint16_t(spec->parent()->parent()->pellix_id()), std::uint16_t(spec->parent()->pellix_id()),
                std::uint16_t(spec->pellix_id())};
    }

    QStringList locked() const
    {
        QStringList names;
        for (const auto& spec : specs)
            if (spec->is_locked())
                names.append(spec->name());
        return names;
    }

    ScopedInstance<pellix::ConversionClock> clock{std::make_unique<FixedClock>()};
    QTemporaryDir folder;
    ScriptedProgress progress;
    QStringList lines;
    PellixTransfer transfer{control(), [this](const QString& line, bool error) {
                                lines.append((error ? QStringLiteral("E ") : QString()) + line);
                            },
                            progress};
    // The questions an upload asks before writing over the stop kept at the folder given, each
    // answered no.
    QStringList asked_over_kept_stop(const QString& at)
    {
        PellixHandler handler(at);
        handler.load_database();
        EXPECT_TRUE(handler.stopped_write_note() && handler.stopped_write_note()->end == pellix::StoppedWriteEnd::LEFT);
        QStringList asked;
        OverStoppedUpload over{false,
                               [&](const QString& question) {
                                   asked.append(question);
                                   return false;
                               },
                               false};
        EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"), over),
                  UploadOutcome::NOTHING_DONE);
        return asked;
    }

    std::shared_ptr<BaseDatabase> database;
    std::shared_ptr<BaseUnit> unit;
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;
};

TEST_F(PellixTransferTest, UploadIntoSettingsOnlyCreatesTheTreeLocksOnceAndRepeatsWithoutChanges)
{
    make_project();
    add_measurements(project(), specs[0], 2);
    collector::write_settings(folder.path());
    QSignalSpy events(&control(), &ProjectControl::object_event_signal);

    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    EXPECT_EQ(lines, (QStringList{"Creating Pellix2 database Plant",
                                  "Unit created (Pump)",
                                  "Point created (P1)",
                                  "Capture specification created (S1)",
                                  "Capture specification created (S2)",
                                  "Point created (P2)",
                                  "Capture specification created (S3)",
                                  "Diagram created (D1)",
                                  "Route created (R1)",
                                  "Database upload completed"}));
    ASSERT_GE(progress.values.size(), 3);
    EXPECT_EQ(progress.values.first(), 0);
    EXPECT_EQ(progress.values.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_EQ(locked(), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(events.size(), 3);
    for (const QString& name : never_written)
        EXPECT_FALSE(pellix::find_file(folder.path(), name)) << name.toStdString();
    EXPECT_FALSE(pellix::find_file(folder.path(), pellix::locks_name())) << "the locks taken, the list goes";

    const auto handler = load();
    const auto written = handler->database_by_glid(database->glid());
    ASSERT_TRUE(written);
    ASSERT_EQ(written->normal_units.size(), 1);
    const auto& unit_entry = written->normal_units[0];
    EXPECT_EQ(unit_entry->container().ident, QStringLiteral("Pump"));
    EXPECT_EQ(unit_entry->container().nopt, 2);
    EXPECT_EQ(unit_entry->container().nofr, 1);
    EXPECT_EQ(unit_entry->container().nort, 1);
    ASSERT_EQ(unit_entry->points.size(), 2);
    ASSERT_EQ(unit_entry->points[0]->capture_specs.size(), 2);
    EXPECT_EQ(unit_entry->points[0]->container().noms, 2);
    // The collector counts its own measurements, whatever the project holds.
    EXPECT_EQ(unit_entry->points[0]->capture_specs[0]->container().nodth, 0);
    ASSERT_EQ(unit_entry->diagrams.size(), 1);
    EXPECT_EQ(unit_entry->diagrams[0]->fields.size(), 2);
    ASSERT_EQ(unit_entry->routes.size(), 1);
    EXPECT_EQ(unit_entry->routes[0]->links.size(), 2);
    EXPECT_EQ(unit_entry->routes[0]->container().noms, 2);
    EXPECT_EQ(handler->global_settings.entries()[0]->container().no_tl, 1);

    // Nothing new: no creation, GLOBALS.DAT left alone, nothing locked again.
    reopen();
    const QByteArray settings = read_file(folder.path(), QStringLiteral("GLOBALS.DAT"));
    database = project().databases_list()[0];
    events.clear();
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    EXPECT_EQ(lines, (QStringList{"Updating Pellix2 database Plant", "Database upload completed"}));
    EXPECT_EQ(read_file(folder.path(), QStringLiteral("GLOBALS.DAT")), settings);
    EXPECT_EQ(events.size(), 0);
    const auto again = load();
    EXPECT_EQ(again->units.entries().size(), handler->units.entries().size());
    EXPECT_EQ(again->capture_specs.entries().size(), handler->capture_specs.entries().size());
    EXPECT_EQ(again->fields.entries().size(), 2);
    EXPECT_EQ(again->spec_route_links.entries().size(), 2);
}

TEST_F(PellixTransferTest, UploadOntoACollectorFolderKeepsEveryRecordItDoesNotChange)
{
    make_project();
    // The folder's project records of this glid carry ids the project's objects do not have.
    collector::write_folder(folder.path(), {.glid = database->glid()});
    const QHash<QString, QByteArray> before = snapshot(folder.path());

    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"Updating Pellix2 database Plant", "Unit created (Pump)"}));
    const QHash<QString, QByteArray> after = snapshot(folder.path());
    for (const QString& name : never_written)
        EXPECT_EQ(after.value(name), before.value(name)) << name.toStdString();

    // Every record read stays, byte for byte and in its order, before the new ones; of
    // GLOBALS.DAT only the first record's count of project units (no_tl, at 58) changes.
    const QHash<QString, qsizetype> record_size{{"TRAINS.DAT", 4868}, {"POINTS.DAT", 116},   {"DIAGRAMM.DAT", 374088},
                                                {"FIELDS.DAT", 60},   {"ROUTES.DAT", 116},   {"ROUTEMES.DAT", 68},
                                                {"MEASURES.DAT", 236}};
    for (const QString& name : written_files.mid(1)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray& old_bytes = before.value(name);
        const QByteArray& new_bytes = after.value(name);
        ASSERT_GT(new_bytes.size(), old_bytes.size());
        EXPECT_EQ(new_bytes.left(old_bytes.size()), old_bytes);
        EXPECT_EQ(new_bytes.size() % record_size.value(name), 0);
    }
    QByteArray settings = after.value("GLOBALS.DAT");
    EXPECT_EQ(std::uint8_t(settings[58]), 3);  // the folder's two units of this glid and Pump
    settings[58] = before.value("GLOBALS.DAT")[58];
    EXPECT_EQ(settings, before.value("GLOBALS.DAT"));

    const auto handler = load();
    const auto unit_entry =
        handler->unit_by_id(database->glid(), std::array<std::uint16_t, 1>{std::uint16_t(unit->pellix_id())});
    ASSERT_TRUE(unit_entry);
    EXPECT_EQ(unit_entry->container().ident, QStringLiteral("Pump"));
    EXPECT_EQ(handler->database_by_glid(database->glid())->normal_units.size(), 3);

    // Uploaded again, the unit is found: nothing is created and GLOBALS.DAT stays.
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    EXPECT_EQ(lines, (QStringList{"Updating Pellix2 database Plant", "Database upload completed"}));
    EXPECT_EQ(read_file(folder.path(), "GLOBALS.DAT"), after.value("GLOBALS.DAT"));
    EXPECT_EQ(read_file(folder.path(), "TRAINS.DAT"), after.value("TRAINS.DAT"));
}

// Once GLOBALS, TRAINS and POINTS were replaced when DIAGRAMM.DAT failed (staged seventh, after the
// three before it, each with a copy of the file it replaces): the collector held points whose
// counts and links pointed nowhere.
TEST_F(PellixTransferTest, WriteFailureAtTheFourthFileLeavesTheCollectorAsItWasNotHalfWrittenAndLocksNothing)
{
    make_project();
    // Another project's collector: a unit is created, so GLOBALS.DAT is written first.
    collector::write_folder(folder.path());
    const QHash<QString, QByteArray> before = snapshot(folder.path());

    EXPECT_EQ(upload(failing_at(7, folder.path())), UploadOutcome::NOT_WRITTEN);
    EXPECT_EQ(lines, (QStringList{"Creating Pellix2 database Plant",
                                  "E DIAGRAMM.DAT cannot be written to the collector: No such file or directory",
                                  as_it_was, not_written}))
        << "nothing said created";
    EXPECT_LT(progress.values.last(), 100);
    EXPECT_TRUE(locked().isEmpty());
    EXPECT_EQ(snapshot(folder.path()), before) << "byte for byte, and no file left beside them";
    reopen();
    for (const auto& spec : project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list())
        EXPECT_FALSE(spec->is_locked());
}

TEST_F(PellixTransferTest, CancelBeforeWritingLeavesTheFolderAsItWas)
{
    make_project();
    collector::write_folder(folder.path(), {.glid = database->glid()});
    const QHash<QString, QByteArray> before = snapshot(folder.path());

    // One question for each capture specification, diagram and route, the last just before writing.
    for (const int cancel_at : {1, 4, 6}) {
        SCOPED_TRACE(cancel_at);
        progress.cancel_at = cancel_at;
        const UploadOutcome outcome = upload();
        EXPECT_NE(outcome, UploadOutcome::COMPLETED);
        EXPECT_NE(outcome, UploadOutcome::FAILED);
        EXPECT_EQ(lines.last(), QStringLiteral("Database upload cancelled"));
        EXPECT_EQ(snapshot(folder.path()), before);
        EXPECT_TRUE(locked().isEmpty());
    }
}

// Fault: a Cancel pressed once the upload could no longer be stopped, while it wrote the
// collector's files or locked what it uploaded, was taken as nothing: the upload ended as if none
// had been pressed. It says the Cancel came too late, after the lines of its end, with what it
// wrote or that it failed; a Cancel before the writing still stops it, and nothing of that is
// said; in either language (TooLateFault).
TEST_F(PellixTransferTest, ACancelOnceTheUploadCouldNoLongerBeStoppedIsSaidToHaveComeTooLateTooLateFault)
{
    make_project();
    const struct {
        bool russian;
        const char* completed;
        const char* not_written;
        const char* cancelled;
        const char* failed;
        const char* written;    // after an upload that made the tree
        const char* unchanged;  // after one that had nothing to change
    } languages[] = {
        {false, "Database upload completed",
         "Prepared and not written to the collector: 1 unit(s), 2 point(s), 3 capture specification(s), 1 diagram(s), "
         "1 route(s)",
         "Database upload cancelled",
         "The upload could no longer be stopped when Cancel was pressed: it went on until it failed",
         "The upload could no longer be stopped when Cancel was pressed: it had run to its end. Written to the "
         "collector: 1 unit(s), 2 point(s), 3 capture specification(s), 1 diagram(s), 1 route(s)",
         "The upload could no longer be stopped when Cancel was pressed: it had run to its end, and nothing on the "
         "collector needed changing"},
        {true, "Загрузка базы данных завершена",
         "Подготовлено и не записано в прибор: 1 агрегат, 2 точки, 3 задания на измерение, 1 схема, 1 маршрут",
         "Загрузка базы данных отменена",
         "Загрузку уже нельзя было остановить, когда была нажата «Отмена»: она продолжалась до сбоя",
         "Загрузку уже нельзя было остановить, когда была нажата «Отмена»: она дошла до конца. Записано в прибор: "
         "1 агрегат, 2 точки, 3 задания на измерение, 1 схема, 1 маршрут",
         "Загрузку уже нельзя было остановить, когда была нажата «Отмена»: она дошла до конца, и менять в приборе "
         "ничего не понадобилось"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.completed);
        const auto translation = translation_for(language.russian);
        ASSERT_TRUE(QDir(folder.path()).removeRecursively() && QDir().mkpath(folder.path()));
        collector::write_settings(folder.path());
        progress.too_late = true;
        // On a collector without the tree: the first fails writing it, the next makes it, the last
        // finds nothing to change.
        const struct {
            const char* name;
            pellix::WriteSeams seams;
            UploadOutcome outcome;
            const char* end;  // the line before the one said of the Cancel
            const char* too_late;
        } cases[] = {
            {"failed", failing_at(1, folder.path()), UploadOutcome::NOT_WRITTEN, language.not_written, language.failed},
            {"made", {}, UploadOutcome::COMPLETED, language.completed, language.written},
            {"unchanged", {}, UploadOutcome::COMPLETED, language.completed, language.unchanged},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            progress.past_stopping = false;
            progress.labels.clear();
            EXPECT_EQ(upload(c.seams), c.outcome);
            EXPECT_TRUE(progress.past_stopping);
            EXPECT_TRUE(progress.labels.contains(
                QCoreApplication::translate("tervalis::PellixManagerDialog", "Writing the collector's files")));
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QString::fromUtf8(c.end), QString::fromUtf8(c.too_late)}))
                << lines.join('\n').toStdString();
        }
        // Before the writing a Cancel stops the upload as it did.
        progress.past_stopping = false;
        progress.cancel_at = 1;
        EXPECT_EQ(upload(), UploadOutcome::CANCELLED);
        progress.cancel_at = 0;
        EXPECT_FALSE(progress.past_stopping);
        EXPECT_EQ(lines.last(), QString::fromUtf8(language.cancelled)) << lines.join('\n').toStdString();
    }
    // Without a Cancel, nothing of it is said.
    progress.too_late = false;
    EXPECT_EQ(upload(), UploadOutcome::COMPLETED);
    EXPECT_EQ(lines.last(), QStringLiteral("Database upload completed"));
}

TEST_F(PellixTransferTest, AVolumeUnpluggedSinceItWasReadFailsTheUploadAndGetsNoFiles)
{
    // The mount point is gone, or left empty.
    const std::function<void(const QString&)> unplugged[] = {
        [](const QString& path) { ASSERT_TRUE(QDir(path).removeRecursively()); },
        [](const QString& path) {
            for (const QString& name : QDir(path).entryList(QDir::Files))
                ASSERT_TRUE(QDir(path).remove(name));
        },
    };
    make_project();
    for (const auto& unplug : unplugged) {
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        collector::write_folder(folder.path());
        const auto handler = load();
        unplug(folder.path());
        const QStringList left = QDir(folder.path()).entryList(QDir::Files);
        lines.clear();
        EXPECT_EQ(transfer.upload(*handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::NOT_WRITTEN);
        const QString cause = QDir(folder.path()).exists()
                                  ? "E The collector's files are no longer in " + folder.path()
                                  : "E The collector was removed during the upload (" + folder.path() + ")";
        EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{cause, as_it_was, not_written}));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), left);
        EXPECT_TRUE(locked().isEmpty());
    }
}

// Once the upload wrote on into the bare mount point, logged it as completed and locked every
// capture specification the collector did not get.
TEST_F(PellixTransferTest, ACollectorRemovedPartWayThroughTheUploadGetsNothingMoreAndNothingIsLocked)
{
    make_project();
    QTemporaryDir base;
    const QString mount = QDir(base.path()).filePath(QStringLiteral("c"));
    const QString away = QDir(base.path()).filePath(QStringLiteral("away"));
    const auto remove_collector = [&] { EXPECT_TRUE(QDir().rename(mount, away)); };
    const QString removed = "E The collector was removed during the upload (" + mount + ")";

    struct Case {
        const char* when;
        bool while_staging;
        int at;  // the staged file opened, or the move made, when the collector goes
    };
    for (const Case& c : {Case{"staging the 4th file", true, 4}, Case{"after 3 moves", false, 3}}) {
        SCOPED_TRACE(c.when);
        ASSERT_TRUE(QDir().mkpath(mount));
        collector::write_folder(mount);
        const QHash<QString, QByteArray> before = snapshot(mount);
        pellix::WriteSeams seams;
        auto count = std::make_shared<int>(0);
        if (c.while_staging) {
            seams.open = [=](const QString& path) {
                if (++*count == c.at)
                    remove_collector();
                return std::make_unique<QFile>(path);
            };
        } else {
            seams.move = [=](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
                if ((*count)++ == c.at) {
                    remove_collector();
                    return SystemRefusal(ENOENT);
                }
                return pellix::default_move_file()(from, to);
            };
        }
        PellixHandler handler(mount, seams);
        handler.load_database();
        lines.clear();
        EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")),
                  c.while_staging ? UploadOutcome::NOT_WRITTEN : UploadOutcome::FAILED);
        // Left between the old and the new files, the collector must come back first: said first.
        QStringList failure{removed, as_it_was, not_written};
        if (!c.while_staging)
            failure = {reconnect, removed, "Prepared for the collector: " + prepared_project};
        EXPECT_EQ(lines.mid(1), failure);
        EXPECT_LT(progress.values.last(), 100) << "the bar does not show the upload done";
        EXPECT_FALSE(QFileInfo::exists(mount)) << "nothing is written where the collector was";
        EXPECT_TRUE(locked().isEmpty());
        EXPECT_FALSE(handler.is_folder_as_read());

        // The collector back: read again, it holds what it held, or the whole upload, locked once
        // the project takes it.
        const QHash<QString, QByteArray> expected = c.while_staging ? before : uploaded(before, handler);
        PellixHandler again(away);
        again.load_database();
        ASSERT_TRUE(again.stopped_write_note());
        lock_uploaded_specs(control(), again, [](const QString&, bool) {});
        EXPECT_EQ(snapshot(away), expected);
        EXPECT_EQ(again.database_by_glid(database->glid()) != nullptr, !c.while_staging);
        EXPECT_TRUE(QDir(away).entryList({"*.TVS", "*.TVR", "*.TVM", "*.TVN"}).isEmpty());
        EXPECT_EQ(locked(), c.while_staging ? QStringList() : QStringList({"S1", "S2", "S3"}));
        ASSERT_TRUE(QDir(away).removeRecursively());
    }
}

// Each record of the file's bytes, of record bytes each, with its glid, id and parent ids.
using RecordKey = std::tuple<std::uint64_t, std::uint16_t, std::array<std::uint16_t, 5>>;
std::vector<RecordKey> record_keys(const QByteArray& bytes, qsizetype record)
{
    std::vector<RecordKey> keys;
    for (qsizetype at = 0; at + record <= bytes.size(); at += record) {
        const pellix::header_struct header =
            pellix::parse<pellix::header_struct>(QByteArrayView(bytes).sliced(at, record));
        keys.emplace_back(header.glid, header.id, header.parentid);
    }
    return keys;
}

// Fault: the zeros of a file that lost its data read as records, and the next upload wrote them
// back beside its own, each (glid, id) of zeros once more, below nothing; the collector's records
// lost with them went without a word.
TEST_F(PellixTransferTest, AnUploadWritesNoZeroRecordBackAndSaysWhatItLeftOut)
{
    make_project();
    const struct {
        const char* file;
        qsizetype record;
        // Zero records put before the records of these indices; none: the whole file zeroed.
        std::vector<qsizetype> among;
    } cases[] = {
        {"POINTS.DAT", pellix::Points::record_bytes, {}},
        {"ROUTES.DAT", pellix::Routes::record_bytes, {}},
        {"ROUTEMES.DAT", pellix::SpecRouteLinks::record_bytes, {}},
        {"MEASURES.DAT", pellix::CaptureSpecs::record_bytes, {}},
        {"MEASURES.DAT", pellix::CaptureSpecs::record_bytes, {0, 4, 9}},
        {"TRAINS.DAT", pellix::Units::record_bytes, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.among.empty() ? " zeroed" : " with zero records among its own"));
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            ASSERT_TRUE(QDir(folder.path()).remove(name));
        collector::write_folder(folder.path(), {.glid = database->glid()});
        QByteArray bytes = read_file(folder.path(), c.file);
        const qsizetype records = bytes.size() / c.record;
        if (c.among.empty()) {
            bytes.fill('\0');
        } else {
            for (const qsizetype index : c.among)
                bytes.insert(index * c.record, QByteArray(c.record, '\0'));
        }
        const qsizetype zeros = c.among.empty() ? records : qsizetype(c.among.size());
        collector::write_file(folder.path(), c.file, bytes);

        ASSERT_EQ(upload(), UploadOutcome::COMPLETED) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("E %1 held %2 record(s) of zero bytes only: their data was lost "
                                                  "before this upload, and they are not written back")
                                       .arg(c.file)
                                       .arg(zeros)))
            << lines.join('\n').toStdString();
        // After the work, in red: no later reading can tell it.
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[lines.size() - 2], "Database upload completed");
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("E The data of %1 were lost before this upload").arg(c.file)))
            << lines.last().toStdString();
        const QHash<QString, QByteArray> after = snapshot(folder.path());
        for (const auto& [name, record] : std::initializer_list<std::pair<QString, qsizetype>>{
                 {"TRAINS.DAT", pellix::Units::record_bytes},
                 {"POINTS.DAT", pellix::Points::record_bytes},
                 {"DIAGRAMM.DAT", pellix::Diagrams::record_bytes},
                 {"FIELDS.DAT", pellix::Fields::record_bytes},
                 {"ROUTES.DAT", pellix::Routes::record_bytes},
                 {"ROUTEMES.DAT", pellix::SpecRouteLinks::record_bytes},
                 {"MEASURES.DAT", pellix::CaptureSpecs::record_bytes}}) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray& written = after.value(name);
            EXPECT_EQ(written.size() % record, 0);
            for (qsizetype at = 0; at + record <= written.size(); at += record)
                EXPECT_FALSE(pellix::is_zeros(QByteArrayView(written).sliced(at, record))) << "a zero record at " << at;
            std::vector<RecordKey> keys = record_keys(written, record);
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "no (glid, id) twice";
        }
        // The project's tree is on the collector whole.
        const auto handler = load();
        const auto unit_entry = std::dynamic_pointer_cast<pellix::NormalUnitEntry>(
            handler->unit_by_id(database->glid(), std::array<std::uint16_t, 1>{std::uint16_t(unit->pellix_id())}));
        ASSERT_TRUE(unit_entry);
        ASSERT_EQ(unit_entry->points.size(), 2);
        EXPECT_EQ(unit_entry->points[0]->capture_specs.size() + unit_entry->points[1]->capture_specs.size(), 3);
        ASSERT_EQ(unit_entry->routes.size(), 1);
        EXPECT_EQ(unit_entry->routes[0]->links.size(), 2);
        EXPECT_EQ(handler->capture_specs.zero_records() + handler->points.zero_records() +
                      handler->routes.zero_records() + handler->spec_route_links.zero_records(),
                  0);
    }
}

// A collector that can be taken away, as its volume is, during the moves of an upload.
struct MovedAway {
    MovedAway()
    {
        EXPECT_TRUE(QDir().mkpath(mount));
        collector::write_folder(mount);
        before = snapshot(mount);
    }

    // Takes the collector away once `files` staged files are in place: at the next move, or
    // after the last one.
    pellix::WriteSeams stopped_after(int files)
    {
        auto moved = std::make_shared<int>(0);
        pellix::WriteSeams seams;
        seams.move = [=, this](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            const bool staged = from.endsWith(QLatin1String(".TVS"));
            if (*moved == files) {
                EXPECT_TRUE(QDir().rename(mount, away));
                return SystemRefusal(ENOENT);
            }
            const std::optional<SystemRefusal> failed = pellix::default_move_file()(from, to);
            if (staged && ++*moved == files && files == 8) {
                EXPECT_TRUE(QDir().rename(mount, away));
            }
            return failed;
        };
        return seams;
    }

    // The handler of an upload of database with transfer, stopped once `files` staged files are in
    // place.
    std::unique_ptr<PellixHandler> stopped_upload(PellixTransfer& transfer, const std::shared_ptr<BaseDatabase>& database,
                                                  int files)
    {
        auto handler = std::make_unique<PellixHandler>(mount, stopped_after(files));
        handler->load_database();
        EXPECT_EQ(transfer.upload(*handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::FAILED);
        return handler;
    }

    // As a program before this one left a file of a stopped upload: moved aside, and its staged
    // file lost.
    void moved_aside_and_lost(const QString& name) const
    {
        ASSERT_TRUE(QFile::remove(QDir(away).filePath(name + QStringLiteral(".DAT"))));
        ASSERT_TRUE(QFile::remove(QDir(away).filePath(name + QStringLiteral(".TVS"))));
    }

    QTemporaryDir base;
    QString mount = QDir(base.path()).filePath(QStringLiteral("c"));
    QString away = QDir(base.path()).filePath(QStringLiteral("away"));
    QHash<QString, QByteArray> before;
};

// An upload over a file of zeros stopped in its moves, before and after that file moved in:
// whatever the next reading makes of the set, it takes up no zero record, and the upload after it
// writes none back.
TEST_F(PellixTransferTest, AnUploadOverZerosStoppedInItsMovesLeavesNoZeroRecordToTheNextOne)
{
    make_project();
    for (const int moved : {3, 6}) {
        SCOPED_TRACE(moved);
        MovedAway c;
        const QByteArray points = read_file(c.mount, "POINTS.DAT");
        collector::write_file(c.mount, "POINTS.DAT", QByteArray(points.size(), '\0'));
        c.stopped_upload(transfer, database, moved);

        PellixHandler again(c.away);
        again.load_database();
        ASSERT_TRUE(again.stopped_write_note());
        EXPECT_TRUE(again.points.kept().isEmpty()) << again.stopped_write_note()->line.toStdString();
        lines.clear();
        EXPECT_EQ(transfer.upload(again, database, QStringLiteral("Pellix2 (/media/c)")),
                  UploadOutcome::COMPLETED)
            << lines.join('\n').toStdString();
        const QByteArray written = read_file(c.away, "POINTS.DAT");
        ASSERT_EQ(written.size() % pellix::Points::record_bytes, 0);
        EXPECT_EQ(written.size() / pellix::Points::record_bytes, 2) << "the project's two points alone";
        for (qsizetype at = 0; at < written.size(); at += pellix::Points::record_bytes)
            EXPECT_FALSE(pellix::is_zeros(QByteArrayView(written).sliced(at, pellix::Points::record_bytes)));
        ASSERT_TRUE(QDir(c.away).removeRecursively());
    }
}

// Fault: a reading that finished a stopped upload left every capture specification it wrote
// unlocked, though the collector now measured against them.
TEST_F(PellixTransferTest, AReadingThatFinishesAStoppedUploadLocksWhatItWroteInTheProjectThatMadeIt)
{
    QTemporaryDir own;
    for (const int moved : {0, 3, 8}) {
        SCOPED_TRACE(moved);
        // A project of its own each time, none of it locked.
        const QString project_path = QDir(own.path()).filePath(QStringLiteral("p%1.tvp").arg(moved));
        control().close_project();
        control().create_project(project_path);
        make_project();
        MovedAway c;
        const auto handler = c.stopped_upload(transfer, database, moved);
        EXPECT_TRUE(locked().isEmpty());

        PellixHandler again(c.away);
        again.load_database();
        ASSERT_TRUE(again.stopped_write_note());
        EXPECT_EQ(again.stopped_write_note()->line,
                  "The upload stopped on " + c.away + " was finished: its 8 files are in place");
        ASSERT_TRUE(again.stopped_write_note()->finished);
        EXPECT_EQ(again.stopped_write_note()->finished->glid, database->glid());
        lines.clear();
        QSignalSpy events(&control(), &ProjectControl::object_event_signal);
        lock_uploaded_specs(control(), again, [this](const QString& line, bool error) {
            lines.append((error ? QStringLiteral("E ") : QString()) + line);
        });
        EXPECT_EQ(lines, QStringList{"3 capture specification(s) of the database Plant locked: the collector holds them"});
        EXPECT_EQ(locked(), (QStringList{"S1", "S2", "S3"}));
        EXPECT_EQ(events.size(), 3);
        EXPECT_EQ(snapshot(c.away), uploaded(c.before, *handler)) << "the list of locks goes once they are taken";

        control().close_project();
        control().load_project(project_path);
        for (const auto& point : project().databases_list()[0]->units_list()[0]->points_list())
            for (const auto& spec : point->capture_specifications_list())
                EXPECT_TRUE(spec->is_locked()) << "saved: " << spec->name().toStdString();
    }
    control().close_project();
    control().load_project(path());
}

// Fault: where the list of the upload was cut (its capture specifications' lines, or its end), the
// reading that finished it with another project open noted nothing to lock, and the project that
// made it never locked them, nor did its next reading say anything. The list names the database
// first: a reading that finishes the upload from a damaged list notes every capture specification
// of that database the collector holds, and the project that made it locks them.
TEST_F(PellixTransferTest, AnUploadFinishedWhileAnotherProjectIsOpenIsLockedWhenItsProjectNextReadsTheCollector)
{
    QTemporaryDir own;
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "the list cut" : "the list whole");
        const QString made_it = QDir(own.path()).filePath(cut ? QStringLiteral("made-cut.tvp") : QStringLiteral("made.tvp"));
        control().close_project();
        control().create_project(made_it);
        make_project();
        MovedAway c;
        c.stopped_upload(transfer, database, 3);
        if (cut) {
            const QByteArray list = read_file(c.away, pellix::manifest_name());
            ASSERT_TRUE(list.contains("\nSPEC\t"));
            collector::write_file(c.away, pellix::manifest_name(), list.left(list.indexOf("\nSPEC\t") + 8));
        }
        control().close_project();
        const QString other_path =
            QDir(own.path()).filePath(cut ? QStringLiteral("other-cut.tvp") : QStringLiteral("other.tvp"));
        control().create_project(other_path);
        {
            // Made at another second, the other project's database has another identifier.
            GlidSources later;
            later.now = [] { return QDateTime(QDate(2030, 1, 1), QTime(8, 0)); };
            ScopedInstance<GlidSources> sources(std::make_unique<GlidSources>(later));
            control().create_database({.name = QStringLiteral("Elsewhere")});
        }

        const auto read = [&] {
            lines.clear();
            PellixHandler again(c.away);
            again.load_database();
            lock_uploaded_specs(control(), again, [this](const QString& line, bool error) {
                lines.append((error ? QStringLiteral("E ") : QString()) + line);
            });
            return again.stopped_write_note() ? again.stopped_write_note()->line : QString();
        };
        const QString finished = read();
        EXPECT_TRUE(finished.startsWith("The upload stopped on " + c.away + " was finished")) << finished.toStdString();
        EXPECT_FALSE(finished.contains("only by uploading its database again")) << finished.toStdString();
        EXPECT_EQ(lines, QStringList{"The upload finished on the collector was of the database Plant of the project " +
                                     QDir::toNativeSeparators(made_it) +
                                     ": its capture specifications are locked when that project reads the collector"});
        EXPECT_TRUE(QFileInfo::exists(QDir(c.away).filePath(pellix::locks_name())));
        // Read again by this project: nothing more to say, and the list stays.
        EXPECT_EQ(read(), QString());
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(QDir(c.away).filePath(pellix::locks_name())));

        control().close_project();
        control().load_project(made_it);
        database = project().databases_list()[0];
        specs = {};
        for (const auto& point : database->units_list()[0]->points_list())
            specs.append(point->capture_specifications_list());
        EXPECT_TRUE(locked().isEmpty());
        EXPECT_EQ(read(), QString());
        EXPECT_EQ(lines, QStringList{"3 capture specification(s) of the database Plant locked: the collector holds them"});
        EXPECT_EQ(locked(), (QStringList{"S1", "S2", "S3"}));
        EXPECT_FALSE(QFileInfo::exists(QDir(c.away).filePath(pellix::locks_name())));
    }
    control().close_project();
    control().load_project(path());
}

// The program killed in the middle of the moves: the next reading with the project open finishes
// the upload and locks it.
TEST_F(PellixTransferTest, AnUploadKilledDuringItsMovesIsFinishedAndLockedByTheNextReading)
{
    make_project();
    collector::write_folder(folder.path());
    const QHash<QString, QByteArray> before = snapshot(folder.path());
    control().close_project();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        control().load_project(path());
        database = project().databases_list()[0];
        auto moves = std::make_shared<int>(0);
        pellix::WriteSeams seams;
        seams.move = [moves](const QString& from, const QString& to) {
            if (++*moves == 5)
                std::raise(SIGKILL);
            return pellix::default_move_file()(from, to);
        };
        upload(seams);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;

    control().load_project(path());
    database = project().databases_list()[0];
    specs = {};
    for (const auto& point : database->units_list()[0]->points_list())
        specs.append(point->capture_specifications_list());
    EXPECT_TRUE(locked().isEmpty());
    PellixHandler again(folder.path());
    again.load_database();
    ASSERT_TRUE(again.stopped_write_note());
    EXPECT_FALSE(again.stopped_write_note()->failed());
    lock_uploaded_specs(control(), again, [](const QString&, bool) {});
    EXPECT_EQ(locked(), (QStringList{"S1", "S2", "S3"}));
    QStringList names = snapshot(folder.path()).keys();
    QStringList names_before = before.keys();
    names.sort();
    names_before.sort();
    EXPECT_EQ(names, names_before) << "no file left beside the record files";
    const auto written = again.database_by_glid(database->glid());
    ASSERT_TRUE(written);
    ASSERT_EQ(written->normal_units.size(), 1);
    ASSERT_EQ(written->normal_units[0]->points.size(), 2);
    EXPECT_EQ(written->normal_units[0]->points[0]->capture_specs.size(), 2);
    EXPECT_EQ(written->normal_units[0]->points[1]->capture_specs.size(), 1);
}

// Uploads onto a small real volume, mounted for the test where the system allows it.
class PellixTransferVolumeTest : public PellixTransferTest {
protected:
    // Mounts the volume with another project's collector on it; the test skips when it cannot.
    void mount(collector::ScratchVolume::Kind kind, qint64 bytes = 2 * 1024 * 1024)
    {
        volume = std::make_unique<collector::ScratchVolume>(bytes, kind);
        if (!volume->skip_reason().isEmpty())
            GTEST_SKIP() << volume->skip_reason().toStdString();
        if (!database)
            make_project();
        collector::write_folder(volume->path());
        before = snapshot(volume->path());
    }

    UploadOutcome upload_to_volume(pellix::WriteSeams seams = {})
    {
        PellixHandler handler(volume->path(), std::move(seams));
        handler.load_database();
        lines.clear();
        return transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"));
    }

    // The last lines: the cause, that the collector is as it was, and what was prepared.
    void expect_failed_as_it_was(const QString& cause)
    {
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"E " + cause, as_it_was, not_written}));
        EXPECT_TRUE(locked().isEmpty());
    }

    std::unique_ptr<collector::ScratchVolume> volume;
    QHash<QString, QByteArray> before;
};

TEST_F(PellixTransferVolumeTest, ATooFullVolumeSaysHowMuchRoomIsNeededAndKeepsTheCollectorAsItWas)
{
    mount(collector::ScratchVolume::Kind::ANY);
    if (IsSkipped())
        return;
    // About 200 kB left: the new diagram file alone needs more.
    const std::optional<pellix::VolumeSpace> space = pellix::volume_space(volume->path());
    ASSERT_TRUE(space);
    QFile filler(QDir(volume->path()).filePath(QStringLiteral("FILLER.BIN")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray bytes(space->available - 200 * 1000, 'x');
    ASSERT_EQ(filler.write(bytes), bytes.size());
    filler.close();
    before = snapshot(volume->path());

    EXPECT_EQ(upload_to_volume(), UploadOutcome::NOT_WRITTEN);
    ASSERT_GE(lines.size(), 3);
    const QString cause = lines[lines.size() - 3];
    EXPECT_TRUE(cause.startsWith("E Not enough free space on " + volume->path() + ": ")) << cause.toStdString();
    EXPECT_TRUE(cause.contains(QRegularExpression(QStringLiteral(": \\d\\.\\d MB needed, 0\\.\\d MB free$"))))
        << cause.toStdString();
    expect_failed_as_it_was(cause.mid(2));
    EXPECT_EQ(snapshot(volume->path()), before);
}

// Once six files were new and MEASURES.DAT old.
TEST_F(PellixTransferVolumeTest, AFileThatCannotBeReplacedKeepsTheCollectorAsItWasNotHalfWritten)
{
    mount(collector::ScratchVolume::Kind::ANY);
    if (IsSkipped())
        return;
    const QString measures = QDir(volume->path()).filePath(QStringLiteral("MEASURES.DAT"));
    if (const std::optional<QString> failed = volume->set_immutable(measures, true))
        GTEST_SKIP() << volume->type().toStdString() << " cannot make a file immutable: " << failed->toStdString();

    EXPECT_EQ(upload_to_volume(), UploadOutcome::NOT_WRITTEN);
    expect_failed_as_it_was(QStringLiteral("MEASURES.DAT on the collector cannot be replaced: Operation not permitted"));
    EXPECT_EQ(snapshot(volume->path()), before);
    EXPECT_FALSE(volume->set_immutable(measures, false));
}

// Fault: a copy that a completed upload could not remove made every later reading fail to remove
// it, which was said as an upload that can be neither finished nor undone while the whole set was
// in place, and the upload went on to walk the project. Now the reading says the upload had
// completed and what cannot be removed, and the upload is refused before its walk. The refusal
// once ended in the collector's name glued to its sentence ("…still there Pellix2 (/…)").
TEST_F(PellixTransferVolumeTest, AStrayThatCannotBeRemovedIsNotEndedNotNeitherFinishedNorUndoneFault)
{
    mount(collector::ScratchVolume::Kind::ANY, 8 * 1024 * 1024);
    if (IsSkipped())
        return;
    EXPECT_EQ(upload_to_volume(), UploadOutcome::COMPLETED);
    const QString stray = QDir(volume->path()).filePath(QStringLiteral("ROUTES.TVR"));
    collector::write_file(volume->path(), QStringLiteral("ROUTES.TVR"), read_file(volume->path(), "ROUTES.DAT"));
    if (const std::optional<QString> failed = volume->set_immutable(stray, true))
        GTEST_SKIP() << volume->type().toStdString() << " cannot make a file immutable: " << failed->toStdString();
    const QHash<QString, QByteArray> left = snapshot(volume->path());

    // The reading before the upload says the stray; the upload's own reading, which says the same, is
    // not said again.
    EXPECT_EQ(upload_to_volume(), UploadOutcome::NOTHING_DONE);
    EXPECT_EQ(lines, (QStringList{"E Database upload to Pellix2 (/media/c) refused: files an earlier upload left on "
                                  "the collector are still there"}));
    EXPECT_EQ(snapshot(volume->path()), left);
    EXPECT_FALSE(volume->set_immutable(stray, false));
}

// Fault: over a set left part new, an upload answered Yes removed what the stop left before it
// found the volume too full for its own set, and then said the collector's files were as they
// were: part new with nothing left to tell it. Now its room is checked, counting what the stop
// left, before anything goes; refused, the collector holds what the stop left, byte for byte, and
// its next reading says the set is part new again.
TEST_F(PellixTransferVolumeTest, AVolumeFilledAfterYesOverAKeptStopKeepsWhatTheStopLeftOverStopRoomFault)
{
    mount(collector::ScratchVolume::Kind::ANY, 4 * 1024 * 1024);
    if (IsSkipped())
        return;
    {
        MovedAway away;
        away.stopped_upload(transfer, database, 1);
        collector::measure(away.away, {"MEASURES.DAT", "GLOBALS.DAT"});
        for (const QString& name : QDir(volume->path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(QDir(volume->path()).filePath(name)));
        copy_folder(away.away, volume->path());
    }
    PellixHandler handler(volume->path());
    handler.load_database();
    ASSERT_TRUE(handler.stopped_write_note());
    ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
    QHash<QString, QByteArray> left;
    const OverStoppedUpload over{false, [&](const QString&) {
                                     EXPECT_TRUE(volume->fill_until(20 * 1000));
                                     left = snapshot(volume->path());
                                     return true;
                                 }};
    lines.clear();
    EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"), over), UploadOutcome::NOT_WRITTEN);
    ASSERT_GE(lines.size(), 3);
    const QString cause = lines[lines.size() - 3];
    EXPECT_TRUE(cause.startsWith("E Not enough free space on " + volume->path() + ": ")) << cause.toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{as_it_was, not_written}));
    EXPECT_EQ(snapshot(volume->path()), left) << "what the stop left is kept";
    PellixHandler again(volume->path());
    again.load_database();
    ASSERT_TRUE(again.stopped_write_note());
    EXPECT_EQ(again.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
    EXPECT_TRUE(again.stopped_write_note()->is_failure());
}

TEST_F(PellixTransferVolumeTest, AReadOnlyVolumeIsCalledReadOnly)
{
    mount(collector::ScratchVolume::Kind::ANY);
    if (IsSkipped())
        return;
    ASSERT_FALSE(volume->remount_read_only());
    EXPECT_EQ(upload_to_volume(), UploadOutcome::NOT_WRITTEN);
    expect_failed_as_it_was("The collector's volume " + volume->path() + " is read-only");
    EXPECT_EQ(snapshot(volume->path()), before);
}

// The volume unmounted while the files are staged, or while they are moved: nothing lands on the
// bare mount point, nothing is locked, and once mounted again the collector holds what it held
// or the whole upload.
TEST_F(PellixTransferVolumeTest, AVolumeUnmountedDuringTheUploadIsAsItWasOrWhollyNewWhenMountedAgain)
{
    for (const bool while_staging : {true, false}) {
        SCOPED_TRACE(while_staging ? "staging" : "moving");
        mount(collector::ScratchVolume::Kind::IMAGE, 4 * 1024 * 1024);
        if (IsSkipped())
            return;
        auto count = std::make_shared<int>(0);
        pellix::WriteSeams seams;
        collector::ScratchVolume& v = *volume;
        if (while_staging) {
            seams.open = [&v, count](const QString& path) {
                if (++*count == 4) {
                    EXPECT_FALSE(v.unmount());
                }
                return std::make_unique<QFile>(path);
            };
        } else {
            seams.move = [&v, count](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
                if (std::optional<SystemRefusal> failed = pellix::default_move_file()(from, to))
                    return failed;
                if (++*count == 3) {
                    EXPECT_FALSE(v.unmount());
                }
                return std::nullopt;
            };
        }
        PellixHandler handler(volume->path(), seams);
        handler.load_database();
        lines.clear();
        EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")),
                  while_staging ? UploadOutcome::NOT_WRITTEN : UploadOutcome::FAILED);
        ASSERT_GE(lines.size(), 3);
        const QString removed = "E The collector was removed during the upload (" + volume->path() + ")";
        QStringList failure{removed, as_it_was};
        if (!while_staging)
            failure = {reconnect, removed};
        EXPECT_EQ(lines.mid(1, 2), failure);
        EXPECT_TRUE(QDir(volume->path()).isEmpty()) << "nothing is written on the bare mount point";
        EXPECT_TRUE(locked().isEmpty());

        const QHash<QString, QByteArray> expected = while_staging ? before : uploaded(before, handler);
        ASSERT_FALSE(volume->mount_again());
        PellixHandler again(volume->path());
        again.load_database();
        EXPECT_TRUE(again.stopped_write_note());
        lock_uploaded_specs(control(), again, [](const QString&, bool) {});
        EXPECT_EQ(snapshot(volume->path()), expected);
        EXPECT_EQ(locked(), while_staging ? QStringList() : QStringList({"S1", "S2", "S3"}));
        volume.reset();
    }
}

// Moves that fail while `refused` is set.
pellix::WriteSeams moves_refused_while(const std::shared_ptr<bool>& refused)
{
    pellix::WriteSeams seams;
    seams.move = [refused](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (*refused)
            return SystemRefusal(EIO);
        return pellix::default_move_file()(from, to);
    };
    return seams;
}

qsizetype records_in(const QString& folder, const QString& name, qsizetype record_size)
{
    return read_file(folder, name).size() / record_size;
}

// Fault: an upload stopped with MEASURES.DAT moved aside and its staged file lost could be neither
// finished nor undone; the upload advised then made MEASURES.DAT again from nothing, and the
// other database's capture specifications were gone. Now the reading puts it back from its copy,
// and an upload onto a collector whose reading could not do so reads it again first.
TEST_F(PellixTransferTest, AnUploadOntoAStoppedUploadFirstPutsItBackAndKeepsEveryOtherRecord)
{
    make_project();
    MovedAway c;
    c.stopped_upload(transfer, database, 0);
    c.moved_aside_and_lost(QStringLiteral("MEASURES"));
    constexpr qsizetype spec_record = 236;
    const qsizetype specs_before = records_in(c.away, "MEASURES.TVR", spec_record);
    ASSERT_GT(specs_before, 0);

    // Read while nothing could be moved: its records as the files are, MEASURES.DAT missing.
    auto refused = std::make_shared<bool>(true);
    PellixHandler handler(c.away, moves_refused_while(refused));
    handler.load_database();
    ASSERT_TRUE(handler.stopped_write_note());
    EXPECT_TRUE(handler.stopped_write_note()->failed());
    EXPECT_TRUE(handler.capture_specs.entries().isEmpty());

    *refused = false;
    lines.clear();
    EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::COMPLETED);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "E The upload stopped on " + c.away +
                            " could not be finished (the staged MEASURES.TVS is missing): it was undone: the files it "
                            "had replaced are as they were before it");
    EXPECT_EQ(lines[1], QStringLiteral("Creating Pellix2 database Plant"));
    EXPECT_EQ(lines.last(), QStringLiteral("Database upload completed"));
    EXPECT_EQ(records_in(c.away, "MEASURES.DAT", spec_record), specs_before + 3);
    EXPECT_TRUE(QDir(c.away).entryList({"*.TVS", "*.TVR", "*.TVM", "*.TVN"}).isEmpty());
    EXPECT_EQ(locked(), (QStringList{"S1", "S2", "S3"}));
}

// Fault: an upload written over a kept stop built on a file the collector could not have made: a
// stop after the first move, MEASURES.DAT then made another database's file, and the upload over
// it kept that database's capture specifications beside the project's and removed MEASURES.TVR,
// the only file that still held those of the collector's own database. Now it builds on the copy
// and says so; where no copy is left, or the one left does not read, it writes nothing, names the
// file and the way out, and that way out ends in a whole set that the next reading and download
// find clean.
TEST_F(PellixTransferTest, AnUploadOverAKeptStopBuildsOnTheCopyOfAFileTheCollectorCouldNotHaveMadeOverStopBaseFault)
{
    make_project();
    QTemporaryDir other;
    collector::write_folder(other.path(), {.glid = 0x0000'5e1f'0000'0777});
    const QByteArray foreign = snapshot(other.path()).value(QStringLiteral("MEASURES.DAT"));
    constexpr qsizetype spec_record = 236;
    // A clean upload of the database onto the folder as it was.
    qsizetype clean = 0;
    {
        MovedAway c;
        PellixHandler handler(c.mount);
        handler.load_database();
        ASSERT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::COMPLETED);
        clean = records_in(c.mount, "MEASURES.DAT", spec_record);
    }
    // What is left of the copy, and what the refusal says of it where the upload cannot build on it.
    // Where the collector held no MEASURES.DAT before the upload, its last good version is none.
    enum class Copy { LEFT, GONE, CUT, NO_FILE_BEFORE };
    const QString put_back = QStringLiteral(": put back MEASURES.DAT as the collector held it before the upload that "
                                            "stopped, from a copy of its files, or ");
    const QString move_off = QStringLiteral("move MEASURES.DAT off the collector, keeping it if you need what it "
                                            "holds, then upload the database again");
    const QString anew = QStringLiteral(", which makes MEASURES.DAT anew without what it held of the collector's "
                                        "other databases");
    const std::pair<Copy, QString> copies[] = {
        {Copy::LEFT, {}},
        {Copy::GONE, "E MEASURES.DAT is not a file the collector could have made, and no copy of it as the "
                     "collector held it is left beside it" + put_back + move_off + anew},
        {Copy::CUT, "E MEASURES.DAT is not a file the collector could have made, and its copy MEASURES.TVR does "
                    "not read as the collector held it" + put_back + move_off + anew},
        {Copy::NO_FILE_BEFORE, "E MEASURES.DAT is not a file the collector could have made, and the collector held "
                               "no MEASURES.DAT before the upload that stopped: " + move_off},
    };
    for (const auto& [copy, refusal] : copies) {
        SCOPED_TRACE(refusal.isEmpty() ? std::string("its copy left") : refusal.toStdString());
        MovedAway c;
        if (copy == Copy::NO_FILE_BEFORE) {
            ASSERT_TRUE(QFile::remove(QDir(c.mount).filePath(QStringLiteral("MEASURES.DAT"))));
        }
        c.stopped_upload(transfer, database, 1);
        collector::write_file(c.away, QStringLiteral("MEASURES.DAT"), foreign);
        const QString kept = QDir(c.away).filePath(QStringLiteral("MEASURES.TVR"));
        if (copy == Copy::GONE) {
            ASSERT_TRUE(QFile::remove(kept));
        } else if (copy == Copy::CUT) {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(file.size() - spec_record / 2));
        }
        PellixHandler handler(c.away);
        handler.load_database();
        ASSERT_TRUE(handler.stopped_write_note());
        ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
        const QHash<QString, QByteArray> left = snapshot(c.away);
        lines.clear();
        const UploadOutcome outcome =
            transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"), {true, nullptr});
        if (copy != Copy::LEFT) {
            EXPECT_EQ(outcome, UploadOutcome::NOT_WRITTEN);
            EXPECT_EQ(lines, (QStringList{refusal, "E Database upload failed: the collector's files are as they were"}));
            EXPECT_EQ(snapshot(c.away), left);
            if (copy == Copy::CUT)
                continue;
            // The way out the words give: the file moved off, the upload again writes a whole set, and
            // the next reading and download find nothing left of the stop.
            ASSERT_TRUE(QFile::rename(QDir(c.away).filePath(QStringLiteral("MEASURES.DAT")),
                                      QDir(c.base.path()).filePath(QStringLiteral("MEASURES.DAT"))));
            PellixHandler again(c.away);
            again.load_database();
            lines.clear();
            // Where the collector's own capture specifications went with the file, the engineer is asked.
            QStringList asked;
            const OverStoppedUpload over{true, [&](const QString& question) {
                                             asked.append(question);
                                             return true;
                                         }};
            EXPECT_EQ(transfer.upload(again, database, QStringLiteral("Pellix2 (/media/c)"), over),
                      UploadOutcome::COMPLETED)
                << lines.join('\n').toStdString();
            EXPECT_EQ(asked.size(), copy == Copy::NO_FILE_BEFORE ? 0 : 1);
            EXPECT_EQ(records_in(c.away, "MEASURES.DAT", spec_record), 3) << "the project's alone";
            PellixHandler after(c.away);
            after.load_database();
            EXPECT_FALSE(after.stopped_write_note());
            EXPECT_FALSE(after.holds_stopped_write());
            lines.clear();
            transfer.download(after);
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith("E "); }),
                      0)
                << lines.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(outcome, UploadOutcome::COMPLETED);
        EXPECT_EQ(lines.value(0), "The upload is written over what the upload stopped on " + c.away + " left");
        EXPECT_EQ(lines.value(1), QStringLiteral("MEASURES.DAT is not a file the collector could have made: the "
                                                 "upload builds on its copy MEASURES.TVR, the last version of it "
                                                 "that the collector held"));
        EXPECT_EQ(lines.last(), QStringLiteral("Database upload completed"));
        EXPECT_EQ(records_in(c.away, "MEASURES.DAT", spec_record), clean);
        PellixHandler after(c.away);
        after.load_database();
        EXPECT_FALSE(after.stopped_write_note());
        EXPECT_FALSE(after.holds_stopped_write());
        for (const auto& spec : after.capture_specs.entries())
            EXPECT_NE(spec->glid(), 0x0000'5e1f'0000'0777ULL) << "no record of the other database";
        ASSERT_TRUE(after.database_by_glid(collector::device_glid));
        EXPECT_EQ(after.database_by_glid(collector::device_glid)->normal_units[0]->points[0]->capture_specs.size(), 3)
            << "the collector's own capture specifications are kept";
    }
}

// The units of the databases made in projects that the handler holds.
std::uint16_t project_units(const PellixHandler& handler)
{
    qsizetype units = 0;
    for (const auto& database : handler.databases)
        if (database->is_external())
            units += database->normal_units.size();
    return std::uint16_t(units);
}

// How many records of the database each written file holds at each place (parent ids and own id)
// more than once; empty when none is written twice.
QStringList written_twice(const PellixHandler& handler, std::uint64_t glid)
{
    QStringList twice;
    const auto count = [&](const auto& file) {
        std::map<std::pair<std::array<std::uint16_t, 5>, std::uint16_t>, int> places;
        for (const auto& entry : file.entries())
            if (entry->glid() == glid && ++places[{entry->parent_ids(), entry->id()}] == 2)
                twice.append(file.file_name());
    };
    count(handler.units);
    count(handler.points);
    count(handler.capture_specs);
    count(handler.diagrams);
    count(handler.fields);
    count(handler.routes);
    count(handler.spec_route_links);
    return twice;
}

// Fault: the question before an upload over a kept stop called the plan a reading left part of
// the upload's list: "its list (TVUPLOAD.TVM, TVPLAN.TVM)". Each file is named as what it is.
TEST_F(PellixTransferTest, TheQuestionOverAKeptStopNamesAReadingsPlanAsAPlanPlanNamedFault)
{
    make_project();
    MovedAway away;
    away.stopped_upload(transfer, database, 1);
    // A plan that cannot be read: the reading leaves everything as it is.
    collector::write_file(away.away, QStringLiteral("TVPLAN.TVM"), QByteArray("TERVALIS READING PLAN 3\n"));
    const QStringList asked = asked_over_kept_stop(away.away);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("replaces what the stopped upload left: its list (TVUPLOAD.TVM); "))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("; the plan of a reading that ended what it left (TVPLAN.TVM)."))
        << asked[0].toStdString();
}

// Fault: before writing over a kept stop where a reading's plan found DATA.DAT cut by a record, the
// question said "The upload list does not match DATA.DAT. The collector may have measured into them
// since.": the list names no measurement file, and a file cut is not measured into. The question
// names the plan as what tells, and that the file changed as the collector does not change its
// files (WitnessWordsFault).
TEST_F(PellixTransferTest, TheQuestionOverAKeptStopNamesWhatTellsOfAChangeAndWhoseItIsWitnessWordsFault)
{
    make_project();
    MovedAway away;
    away.stopped_upload(transfer, database, 3);
    // A reading pulled once its plan is on the device.
    const QString gone = QDir(away.base.path()).filePath(QStringLiteral("gone"));
    auto steps = std::make_shared<int>(0);
    const auto step = [=, &away] {
        if (++*steps == 4) {
            EXPECT_TRUE(QDir().rename(away.away, gone));
        }
    };
    pellix::WriteSeams seams;
    seams.open = [=](const QString& path) {
        step();
        return std::make_unique<QFile>(path);
    };
    seams.move = [=](const QString& from, const QString& to) {
        step();
        return pellix::default_move_file()(from, to);
    };
    seams.sync = [=](const QString& path) {
        step();
        return pellix::sync_folder(path);
    };
    {
        PellixHandler reading(away.away, seams);
        try {
            reading.load_database();
        } catch (const Error&) {
        }
    }
    ASSERT_TRUE(QDir().rename(gone, away.away));
    ASSERT_TRUE(QFileInfo::exists(QDir(away.away).filePath(QStringLiteral("TVPLAN.TVM"))));
    const QString data = QDir(away.away).filePath(QStringLiteral("DATA.DAT"));
    ASSERT_GE(QFileInfo(data).size(), qint64(pellix::DataInfo::record_bytes));
    ASSERT_TRUE(QFile::resize(data, QFileInfo(data).size() - pellix::DataInfo::record_bytes));
    const QStringList asked = asked_over_kept_stop(away.away);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("The upload stopped on " + away.away +
                                    " can be neither finished nor undone. Since a reading left its plan TVPLAN.TVM on "
                                    "the collector, DATA.DAT changed, as far as what is left tells, not as the "
                                    "collector changes its files.\n\n"))
        << asked[0].toStdString();
    EXPECT_FALSE(asked[0].contains("upload list does not match")) << asked[0].toStdString();
    EXPECT_FALSE(asked[0].contains("measured into")) << asked[0].toStdString();
}

// Fault: an upload stopped part way, then the collector measured on both sides of the stop (a count
// raised in MEASURES.DAT, moved in, and in GLOBALS.DAT or TRAINS.DAT, not yet moved): every later
// upload was refused, with no way out in the program. Now the upload asks first, saying what the
// collector changed and what it replaces; without a question once the measurements were
// downloaded. Written, it keeps every measurement and writes a whole set.
TEST_F(PellixTransferTest, AnUploadOverAStopTheCollectorChangedOnBothSidesAsksAndKeepsEveryMeasurementBothSidesFault)
{
    make_project();
    enum class Answer { NONE, NO, YES, DOWNLOADED };
    struct Case {
        int moved;
        QStringList measured;
        Answer answer;
        UploadOutcome outcome;
    };
    const QStringList globals{"MEASURES.DAT", "GLOBALS.DAT"};
    const QStringList trains{"MEASURES.DAT", "TRAINS.DAT"};
    const Case cases[] = {
        {1, globals, Answer::NONE, UploadOutcome::NOTHING_DONE},
        {1, globals, Answer::NO, UploadOutcome::NOTHING_DONE},
        {1, globals, Answer::YES, UploadOutcome::COMPLETED},
        {7, globals, Answer::YES, UploadOutcome::COMPLETED},
        {1, trains, Answer::YES, UploadOutcome::COMPLETED},
        {1, globals, Answer::DOWNLOADED, UploadOutcome::COMPLETED},
        {7, globals, Answer::DOWNLOADED, UploadOutcome::COMPLETED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.moved << " moved, " << c.measured.join(' ').toStdString() << ", answer "
                                          << int(c.answer));
        MovedAway away;
        away.stopped_upload(transfer, database, c.moved);
        const collector::Measured measured = collector::measure(away.away, c.measured);
        const QHash<QString, QByteArray> left = snapshot(away.away);
        PellixHandler handler(away.away);
        handler.load_database();
        ASSERT_TRUE(handler.stopped_write_note());
        ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);

        QStringList asked;
        OverStoppedUpload over{c.answer == Answer::DOWNLOADED, nullptr};
        if (c.answer == Answer::NO || c.answer == Answer::YES)
            over.ask = [&](const QString& question) {
                asked.append(question);
                return c.answer == Answer::YES;
            };
        lines.clear();
        EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"), over), c.outcome);
        EXPECT_EQ(asked.size(), c.answer == Answer::NO || c.answer == Answer::YES ? 1 : 0);
        if (!asked.isEmpty()) {
            // What the reading found, not what the collector did.
            EXPECT_TRUE(asked[0].startsWith("The upload stopped on " + away.away +
                                            " can be neither finished nor undone. Since the upload list was written, "
                                            "the collector wrote into " +
                                            c.measured[1] + ", MEASURES.DAT.\n\nNo download of the collector's "
                                            "measurements followed this reading of it: downloading them first keeps "
                                            "them in the project"))
                << asked[0].toStdString();
            EXPECT_TRUE(asked[0].contains("its copies of the files it replaced, as they were before it (")) << asked[0].toStdString();
            EXPECT_TRUE(asked[0].endsWith("Upload now?"));
        }
        if (c.outcome == UploadOutcome::NOTHING_DONE) {
            EXPECT_EQ(lines, QStringList{"Database upload to Pellix2 (/media/c) not written: download the collector's "
                                         "measurements into the project first, then upload the database again"});
            EXPECT_EQ(snapshot(away.away), left);
            EXPECT_TRUE(locked().isEmpty());
            continue;
        }
        EXPECT_EQ(lines.value(0), "The upload is written over what the upload stopped on " + away.away + " left");
        EXPECT_EQ(lines.last(), QStringLiteral("Database upload completed"));
        EXPECT_EQ(locked(), (QStringList{"S1", "S2", "S3"}));
        PellixHandler after(away.away);
        after.load_database();
        EXPECT_FALSE(after.stopped_write_note());
        EXPECT_FALSE(after.holds_stopped_write());
        EXPECT_EQ(written_twice(after, database->glid()), QStringList());
        EXPECT_EQ(after.capture_specs.entries().last()->container().nodth, *measured.nodth) << "the measurement is kept";
        if (measured.no_tr) {
            EXPECT_EQ(after.global_settings.entries()[0]->container().no_tl, project_units(after))
                << "GLOBALS.DAT, not moved in, counts the units TRAINS.DAT holds";
            EXPECT_EQ(after.global_settings.entries()[0]->container().no_tr, *measured.no_tr);
        }
        const auto written = after.database_by_glid(database->glid());
        ASSERT_TRUE(written);
        ASSERT_EQ(written->normal_units.size(), 1);
        EXPECT_EQ(written->normal_units[0]->points.size(), 2);
    }
}

// Fault: over a stopped upload of one database, an upload of another one was written with no word
// of the stopped one, whose records it left hanging below nothing on the collector, its copies
// gone; and a download first, which the question promised would keep the measurements, stored
// none of those below such records, after which the upload went ahead without asking. Now the
// question names the stopped database and what becomes of it, and, after such a download, what
// it could not store; the line after the upload says it again. Nothing is lost: an upload of the
// stopped database takes its records up, and a download then stores the measurement.
TEST_F(PellixTransferTest, AnUploadOverAStopOfAnotherDatabaseNamesItAndWhatBecomesOfItOtherDatabaseFault)
{
    make_project();
    const auto spare = control().create_database({.name = QStringLiteral("Spare")});
    const auto fan = control().create_unit(spare, {.name = QStringLiteral("Fan")});
    control().create_spec(control().create_point(fan, {.name = QStringLiteral("F1")}), {.name = QStringLiteral("T1")});
    for (const bool downloaded : {false, true}) {
        SCOPED_TRACE(downloaded ? "downloaded first" : "not downloaded");
        MovedAway away;
        // MEASURES.DAT alone moved in: Plant's capture specifications hang below nothing.
        away.stopped_upload(transfer, database, 1);
        collector::measure(away.away, {"MEASURES.DAT", "GLOBALS.DAT"});
        collector::add_measurements(away.away, {{database->glid(), path_of(specs[0]), 1}});
        PellixHandler handler(away.away);
        handler.load_database();
        ASSERT_TRUE(handler.stopped_write_note());
        ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
        if (downloaded) {
            lines.clear();
            transfer.download(handler);
            EXPECT_TRUE(lines.contains("E 1 measurement(s) under a capture specification that a stopped upload left "
                                       "below nothing: they stay on the collector, and a download after an upload of "
                                       "their database stores them"))
                << lines.join('\n').toStdString();
        }
        QStringList asked;
        lines.clear();
        const OverStoppedUpload over{downloaded, [&](const QString& question) {
                                         asked.append(question);
                                         return true;
                                     }};
        EXPECT_EQ(transfer.upload(handler, spare, QStringLiteral("Pellix2 (/media/c)"), over), UploadOutcome::COMPLETED);
        ASSERT_EQ(asked.size(), 1) << "asked also after the download";
        EXPECT_TRUE(asked[0].contains("\n\nThe stopped upload was of the database Plant, not of Spare: its records stay "
                                      "on the collector as the stop left them, 3 of them below nothing, where an upload "
                                      "of it takes them up. Upload Plant too before using the collector.\n\n"))
            << asked[0].toStdString();
        EXPECT_EQ(asked[0].contains("The download kept in the project every measurement it could reach, but 1 "
                                    "measurement(s) stand below records the stopped upload left part new: they stay on "
                                    "the collector, and a download after an upload of their database stores them."),
                  downloaded)
            << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains("Uploading now writes the database Spare onto the collector's files"));
        EXPECT_EQ(lines.value(lines.size() - 2), QStringLiteral("Database upload completed"));
        EXPECT_EQ(lines.last(), "E The database Plant, whose upload stopped, stays on the collector as the stop left "
                                "it, 3 of its records below nothing: upload Plant before using the collector");

        PellixHandler after(away.away);
        after.load_database();
        EXPECT_EQ(transfer.upload(after, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::COMPLETED);
        PellixHandler last(away.away);
        last.load_database();
        EXPECT_EQ(written_twice(last, database->glid()), QStringList());
        const DownloadResult result = transfer.download(last);
        EXPECT_EQ(result.no_parent, 0);
        // Stored by the first round's download, the second finds it in the project.
        EXPECT_EQ(result.stored, downloaded ? 0 : 1);
        EXPECT_EQ(result.present, downloaded ? 1 : 0);
    }
}

// Fault: after an upload of another database over a stopped upload of Plant, the bar ended blue and
// nothing on the collector told of Plant again: its copies and list gone, a reading after said
// nothing and the collector's list showed no Plant, its records below nothing. Now the upload
// notes Plant on the collector before it writes, every reading after says it in red, a download
// too, and the upload of Plant that mends it takes it out of the note, which then goes.
TEST_F(PellixTransferTest, AnUploadOverAStopOfAnotherDatabaseLeavesItSaidAtEveryReadingUntilItIsUploadedPartNewFault)
{
    make_project();
    const auto spare = control().create_database({.name = QStringLiteral("Spare")});
    const auto fan = control().create_unit(spare, {.name = QStringLiteral("Fan")});
    control().create_spec(control().create_point(fan, {.name = QStringLiteral("F1")}), {.name = QStringLiteral("T1")});
    MovedAway away;
    away.stopped_upload(transfer, database, 1);
    collector::measure(away.away, {"MEASURES.DAT", "GLOBALS.DAT"});
    collector::add_measurements(away.away, {{database->glid(), path_of(specs[0]), 1}});
    const QString note = QDir(away.away).filePath(QStringLiteral("TVPART.TVM"));
    const QString part_new = "The database Plant, whose upload stopped, stays on the collector as the stop left it, 3 "
                             "of its records below nothing: upload Plant before using the collector";
    {
        PellixHandler handler(away.away);
        handler.load_database();
        ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
        EXPECT_FALSE(handler.part_new_note()) << "the stop's own files tell of it";
        transfer.download(handler);
        lines.clear();
        EXPECT_EQ(transfer.upload(handler, spare, QStringLiteral("Pellix2 (/media/c)"), {true, [](const QString&) { return true; }}),
                  UploadOutcome::COMPLETED);
        EXPECT_EQ(lines.last(), "E " + part_new);
        ASSERT_TRUE(handler.part_new_note());
        EXPECT_EQ(handler.part_new_note()->names, QStringList{"Plant"});
    }
    // Read again, with no project to name it, and downloaded.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        PellixHandler handler(away.away);
        handler.load_database();
        EXPECT_FALSE(handler.holds_stopped_write());
        EXPECT_FALSE(handler.database_by_glid(database->glid())) << "Plant stands in no list";
        ASSERT_TRUE(handler.part_new_note());
        EXPECT_EQ(handler.part_new_note()->line, part_new);
        EXPECT_EQ(handler.part_new_note()->glids, QList<std::uint64_t>{database->glid()});
        lines.clear();
        const DownloadResult result = transfer.download(handler);
        EXPECT_EQ(result.no_parent, 1) << "the measurement stays on the collector";
        EXPECT_TRUE(lines.contains("E 1 measurement(s) under a capture specification that a stopped upload left below "
                                   "nothing: they stay on the collector, and a download after an upload of their "
                                   "database stores them"))
            << lines.join('\n').toStdString();
        EXPECT_EQ(lines.last(), "E " + part_new);
    }
    // The way out the words name: uploading Plant mends it.
    {
        PellixHandler handler(away.away);
        handler.load_database();
        EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::COMPLETED);
    }
    EXPECT_FALSE(QFileInfo::exists(note));
    PellixHandler last(away.away);
    last.load_database();
    EXPECT_FALSE(last.part_new_note());
    EXPECT_EQ(written_twice(last, database->glid()), QStringList());
    lines.clear();
    const DownloadResult result = transfer.download(last);
    EXPECT_EQ(result.no_parent, 0);
    EXPECT_EQ(result.stored, 1) << "the measurement filed under its capture specification";
    EXPECT_EQ(project().get_data_index_list(specs[0]).size(), 1);
    EXPECT_FALSE(lines.contains("E " + part_new));
}

// Another database's upload over a kept stop of Plant, its volume pulled or its step refused at
// each of its write steps, the note's own write among them: every reading after it tells of Plant,
// by the stop's own files or by the note, and an upload of Plant then leaves nothing of it to tell.
TEST_F(PellixTransferTest, AnUploadOverAStopOfAnotherDatabaseCutAtAnyWriteStepLeavesTheStoppedOneToldUntilItIsUploaded)
{
    make_project();
    const auto spare = control().create_database({.name = QStringLiteral("Spare")});
    control().create_spec(control().create_point(control().create_unit(spare, {.name = QStringLiteral("Fan")}),
                                                 {.name = QStringLiteral("F1")}),
                          {.name = QStringLiteral("T1")});
    const OverStoppedUpload over{true, [](const QString&) { return true; }};
    const auto told = [&](const PellixHandler& handler) {
        const auto& stop = handler.stopped_write_note();
        const auto& part_new = handler.part_new_note();
        return (stop && stop->end == pellix::StoppedWriteEnd::LEFT && stop->database == database->glid()) ||
               (part_new && part_new->glids.contains(database->glid()));
    };
    for (const bool pulled : {true, false}) {
        int cut = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << (pulled ? "pulled" : "refused") << " at step " << n);
            MovedAway away;
            away.stopped_upload(transfer, database, 5);
            // Measured since: the reading keeps the stop.
            collector::measure(away.away, {"MEASURES.DAT", "GLOBALS.DAT"});
            const QString gone = away.away + QStringLiteral("-gone");
            int steps = 0;
            bool counting = false;
            // The volume taken away at the n-th step, which then fails as every step after it.
            const auto step = [&] {
                if (!counting || ++steps != n)
                    return false;
                if (pulled) {
                    EXPECT_TRUE(QDir().rename(away.away, gone));
                }
                return true;
            };
            pellix::WriteSeams seams;
            seams.open = [&](const QString& path) -> std::unique_ptr<QFile> {
                if (step() && !pulled)
                    return std::make_unique<collector::FailingFile>(path);
                return std::make_unique<QFile>(path);
            };
            seams.move = [&](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
                if (step() && !pulled)
                    return SystemRefusal(EIO);
                return pellix::default_move_file()(from, to);
            };
            seams.sync = [&](const QString& path) -> std::optional<SystemRefusal> {
                if (step() && !pulled)
                    return SystemRefusal(EIO);
                return pellix::sync_folder(path);
            };
            {
                PellixHandler handler(away.away, seams);
                handler.load_database();
                ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
                counting = true;
                lines.clear();
                const UploadOutcome outcome = transfer.upload(handler, spare, QStringLiteral("Pellix2 (/media/c)"), over);
                counting = false;
                if (steps < n) {
                    EXPECT_EQ(outcome, UploadOutcome::COMPLETED);
                    break;
                }
            }
            ++cut;
            if (pulled) {
                ASSERT_TRUE(QDir().rename(gone, away.away));
            }
            for (int reading = 0; reading < 2; ++reading) {
                PellixHandler again(away.away);
                again.load_database();
                EXPECT_TRUE(told(again)) << (again.stopped_write_note() ? again.stopped_write_note()->line.toStdString()
                                                                         : std::string("no stop"));
            }
            // The way out the words name.
            {
                PellixHandler again(away.away);
                again.load_database();
                lines.clear();
                ASSERT_EQ(transfer.upload(again, database, QStringLiteral("Pellix2 (/media/c)"), over),
                          UploadOutcome::COMPLETED)
                    << lines.join('\n').toStdString();
            }
            PellixHandler last(away.away);
            last.load_database();
            EXPECT_FALSE(last.holds_stopped_write());
            EXPECT_FALSE(last.part_new_note() && last.part_new_note()->glids.contains(database->glid()));
            EXPECT_EQ(written_twice(last, database->glid()), QStringList());
        }
        EXPECT_GT(cut, 10);
    }
}

// Fault: where neither the project nor the stopped upload's list named the database whose upload
// stopped, the question and the line after another database's upload over it read "upload with the
// id N", and "Upload with the id N too". Now they name it by its id where a database is named and
// send the user to the project that made it, in English and in Russian.
TEST_F(PellixTransferTest, AStoppedUploadOfADatabaseTheProjectNoLongerHoldsIsNamedByItsIdByIdWordsFault)
{
    const auto spare = control().create_database({.name = QStringLiteral("Spare")});
    control().create_spec(control().create_point(control().create_unit(spare, {.name = QStringLiteral("Fan")}),
                                                 {.name = QStringLiteral("F1")}),
                          {.name = QStringLiteral("T1")});
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        const auto gone = control().create_database({.name = QStringLiteral("Gone")});
        const auto point = control().create_point(control().create_unit(gone, {.name = QStringLiteral("Pump")}),
                                                  {.name = QStringLiteral("P1")});
        control().create_spec(point, {.name = QStringLiteral("S1")});
        control().create_spec(point, {.name = QStringLiteral("S2")});
        const QString id = QString::number(gone->glid());
        MovedAway away;
        away.stopped_upload(transfer, gone, 1);
        collector::measure(away.away, {"MEASURES.DAT", "GLOBALS.DAT"});
        control().delete_database(gone);
        PellixHandler handler(away.away);
        handler.load_database();
        ASSERT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
        QStringList asked;
        lines.clear();
        const OverStoppedUpload over{false, [&](const QString& question) {
                                         asked.append(question);
                                         return true;
                                     }};
        ASSERT_EQ(transfer.upload(handler, spare, QStringLiteral("Pellix2 (/media/c)"), over), UploadOutcome::COMPLETED);
        ASSERT_EQ(asked.size(), 1);
        const QString question =
            russian ? "Прерванная загрузка загружала базу данных с идентификатором " + id +
                          ", а не Spare: её записи остаются в приборе такими, какими их оставил обрыв, 2 из них вне "
                          "дерева, и загрузка этой базы данных вернёт их на место. Прежде чем пользоваться прибором, "
                          "загрузите в него и эту базу данных из создавшего её проекта."
                    : "The stopped upload was of the database with the id " + id +
                          ", not of Spare: its records stay on the collector as the stop left them, 2 of them below "
                          "nothing, where an upload of it takes them up. Upload it too, from the project that made "
                          "it, before using the collector.";
        EXPECT_TRUE(asked[0].contains("\n\n" + question + "\n\n")) << asked[0].toStdString();
        const QString line =
            russian ? "E База данных с идентификатором " + id +
                          ", загрузка которой прервалась, остаётся в приборе такой, какой её оставил обрыв, 2 её "
                          "записи вне дерева: прежде чем пользоваться прибором, снова загрузите в него эту базу "
                          "данных из создавшего её проекта"
                    : "E The database with the id " + id +
                          ", whose upload stopped, stays on the collector as the stop left it, 2 of its records below "
                          "nothing: upload it again from the project that made it before using the collector";
        EXPECT_EQ(lines.last(), line);
        ASSERT_TRUE(handler.part_new_note());
        EXPECT_EQ(handler.part_new_note()->line, line.mid(2));
        EXPECT_EQ(handler.part_new_note()->names,
                  QStringList{(russian ? "базу данных с идентификатором " : "the database with the id ") + id});
    }
}

// Fault: a set left part new had its copies removed by the reading ("part of it in place"), and the
// next upload then wrote every capture specification of the database again beside itself in
// MEASURES.DAT (25 records for 20), and fields, routes and route links the same way. Now the copies
// stay while the set is part new, and an upload takes up the records its reading finds below
// nothing, whatever state it finds the collector in: no record of its database is written twice.
TEST_F(PellixTransferTest, AnUploadOntoASetLeftPartNewWritesNoRecordTwicePartNewFault)
{
    make_project();
    enum class Left { LIST_CUT, LIST_AND_LEFTOVERS_GONE };
    for (int moved = 0; moved <= 8; ++moved) {
        for (const Left left : {Left::LIST_CUT, Left::LIST_AND_LEFTOVERS_GONE}) {
            SCOPED_TRACE(::testing::Message() << moved << " moved, "
                                              << (left == Left::LIST_CUT ? "the list cut" : "list and copies gone"));
            MovedAway away;
            away.stopped_upload(transfer, database, moved);
            if (left == Left::LIST_CUT) {
                collector::write_file(away.away, pellix::manifest_name(), read_file(away.away, pellix::manifest_name()).left(40));
            } else {
                // As the reading before left a set part new, every copy removed.
                for (const QString& name : QDir(away.away).entryList({"*.TVS", "*.TVR", "*.TVM"}, QDir::Files))
                    ASSERT_TRUE(QFile::remove(QDir(away.away).filePath(name)));
            }
            PellixHandler handler(away.away);
            handler.load_database();
            lines.clear();
            const UploadOutcome outcome = transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)"),
                                                          {false, [](const QString&) { return true; }});
            EXPECT_EQ(outcome, UploadOutcome::COMPLETED) << lines.join('\n').toStdString();
            PellixHandler after(away.away);
            after.load_database();
            EXPECT_FALSE(after.holds_stopped_write());
            EXPECT_EQ(written_twice(after, database->glid()), QStringList());
            qsizetype specs_of_database = 0;
            for (const auto& spec : after.capture_specs.entries())
                specs_of_database += spec->glid() == database->glid();
            EXPECT_EQ(specs_of_database, 3);
            const auto written = after.database_by_glid(database->glid());
            ASSERT_TRUE(written);
            ASSERT_EQ(written->normal_units.size(), 1);
            EXPECT_EQ(written->normal_units[0]->diagrams.value(0)->fields.size(), 2);
            EXPECT_EQ(written->normal_units[0]->routes.value(0)->links.size(), 2);

            // A second upload after it finds the whole set: nothing made, nothing asked.
            lines.clear();
            const QHash<QString, QByteArray> whole = snapshot(away.away);
            EXPECT_EQ(transfer.upload(after, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::COMPLETED);
            EXPECT_EQ(lines, (QStringList{"Updating Pellix2 database Plant", "Database upload completed"}));
            EXPECT_EQ(snapshot(away.away), whole);
        }
    }
}

using collector::UnreadableFile;

// Fault: the reading at the start of an upload that finished a stopped upload and then failed on a
// record file lost its note, and the upload said the collector's files were as they were, though
// that reading had just changed them. Now the note is said first and the upload says it wrote nothing.
TEST_F(PellixTransferTest, AReadingBeforeTheUploadThatFailsAfterEndingAStoppedUploadSaysWhatItDidRereadFault)
{
    make_project();
    MovedAway c;
    c.stopped_upload(transfer, database, 3);
    auto refused = std::make_shared<bool>(true);
    auto unreadable = std::make_shared<bool>(false);
    const QString user = QDir(c.away).filePath(QStringLiteral("USER.DAT"));
    pellix::WriteSeams seams = moves_refused_while(refused);
    seams.read = [=](const QString& path) -> std::unique_ptr<QFile> {
        if (*unreadable && path == user)
            return std::make_unique<UnreadableFile>(path);
        return std::make_unique<QFile>(path);
    };
    PellixHandler handler(c.away, seams);
    handler.load_database();
    ASSERT_TRUE(handler.stopped_write_note());
    EXPECT_EQ(handler.stopped_write_note()->end, pellix::StoppedWriteEnd::INTERRUPTED);

    *refused = false;
    *unreadable = true;
    lines.clear();
    EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")), UploadOutcome::NOT_WRITTEN);
    EXPECT_EQ(lines, (QStringList{"The upload stopped on " + c.away + " was finished: its 8 files are in place",
                                  "E " + user + " cannot be opened: Permission denied",
                                  "E Database upload failed: reading the collector again failed, and nothing of "
                                  "this upload was written to it"}));
    EXPECT_FALSE(lines.contains(as_it_was));
    EXPECT_TRUE(QDir(c.away).entryList({"*.TVS", "*.TVR", pellix::manifest_name()}).isEmpty());
}

// Fault: with the project's disk full, the upload said in English, whatever the interface's
// language, that it could not lock what the collector then held, and said nothing of the locks.
// Now the collector keeps them, as for another project, and its next reading with room locks them.
TEST_F(PellixTransferTest, LocksTheFullProjectDiskRefusesStayWithTheCollectorAndAreSaidInTheInterfacesLanguage)
{
    const collector::ScratchVolume volume(4 * 1024 * 1024, collector::ScratchVolume::Kind::ANY);
    if (!volume.skip_reason().isEmpty())
        GTEST_SKIP() << volume.skip_reason().toStdString();
    QTemporaryDir own;
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const QString name = QStringLiteral("p%1.tvp").arg(int(russian));
        control().close_project();
        control().create_project(QDir(own.path()).filePath(name));
        make_project();
        control().close_project();
        const QString moved = QDir(volume.path()).filePath(name);
        ASSERT_TRUE(QFile::copy(QDir(own.path()).filePath(name), moved));
        control().load_project(moved);
        database = project().databases_list()[0];
        specs = {};
        for (const auto& point : database->units_list()[0]->points_list())
            specs.append(point->capture_specifications_list());
        QTemporaryDir collector_folder;
        collector::write_settings(collector_folder.path());
        ASSERT_TRUE(volume.fill_until(0));
        h5::JournaledFile::set_fault(collector::refused_for_room(moved));

        std::optional<RussianTranslation> translation;
        if (russian) {
            qunsetenv("LANGUAGE");
            translation.emplace();
            ASSERT_TRUE(translation->loaded());
        }
        {
            PellixHandler handler(collector_folder.path());
            handler.load_database();
            lines.clear();
            EXPECT_EQ(transfer.upload(handler, database, QStringLiteral("Pellix2 (/media/c)")),
                      UploadOutcome::COMPLETED);
        }
        const QString shown = QDir::toNativeSeparators(moved);
        const auto said = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("E "));
        });
        ASSERT_NE(said, lines.end()) << lines.join('\n').toStdString();
        if (russian) {
            QString words = *said;
            words.remove(shown).remove(0, 2);
            EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << said->toStdString();
        } else {
            EXPECT_EQ(*said, "E The uploaded capture specifications could not be locked in the project: The project's "
                             "disk is full (" +
                                 shown +
                                 "). The collector keeps them to be locked: the next reading of the collector with "
                                 "this project locks them");
        }
        const QList<pellix::UploadLocks> noted = pellix::noted_locks(collector_folder.path(), {});
        ASSERT_EQ(noted.size(), 1);
        EXPECT_EQ(noted[0].glid, database->glid());
        EXPECT_EQ(noted[0].specs.size(), 3);

        // With room again, the next reading locks them for good and the collector's list goes.
        ASSERT_TRUE(QFile::remove(QDir(volume.path()).filePath(QStringLiteral("filler"))));
        h5::JournaledFile::set_fault({});
        PellixHandler again(collector_folder.path());
        again.load_database();
        QStringList said_again;
        lock_uploaded_specs(control(), again, [&](const QString& line, bool) { said_again.append(line); });
        if (!russian) {
            EXPECT_EQ(said_again,
                      QStringList{"3 capture specification(s) of the database Plant locked: the collector holds them"});
        }
        EXPECT_TRUE(pellix::noted_locks(collector_folder.path(), {}).isEmpty());
        control().close_project();
        control().load_project(moved);
        for (const auto& point : project().databases_list()[0]->units_list()[0]->points_list())
            for (const auto& spec : point->capture_specifications_list())
                EXPECT_TRUE(spec->is_locked()) << spec->name().toStdString();
    }
    control().close_project();
    control().load_project(path());
}

TEST_F(PellixTransferTest, AnUnreadableRecordOfTheDatabaseRefusesTheUploadThatWouldMakeItAgain)
{
    make_project();
    collector::write_settings(folder.path());
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    QTemporaryDir uploaded;
    copy_folder(folder.path(), uploaded.path());
    struct Case {
        QString file;
        int index;
        qsizetype record_size;
        void (*spoil)(const QString& folder, const QString& name, int index);
    };
    const Case cases[] = {
        {"TRAINS.DAT", 0, 4868, &spoil_date<pellix::unit_struct>},
        {"MEASURES.DAT", 1, 236, &spoil_date<pellix::capture_spec_struct>},
        {"ROUTEMES.DAT", 1, 68, &spoil_date<pellix::spec_route_link_struct>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        for (const QString& name : QDir(uploaded.path()).entryList(QDir::Files))
            collector::write_file(folder.path(), name, read_file(uploaded.path(), name));
        c.spoil(folder.path(), c.file, c.index);
        const QHash<QString, QByteArray> before = snapshot(folder.path());
        const qsizetype at = c.index * c.record_size;
        EXPECT_EQ(upload(), UploadOutcome::NOTHING_DONE);
        EXPECT_EQ(lines, (QStringList{"E " + c.file + ": the record at byte " + QString::number(at) +
                                          " cannot be read; the upload would make it again",
                                      "E The collector's records of the database cannot all be read Pellix2 (/media/c)"}));
        EXPECT_EQ(snapshot(folder.path()), before);
    }

    // An unreadable record of another database stands in nobody's way.
    QTemporaryDir other;
    collector::write_folder(other.path(), {.undecodable_record = true});
    PellixHandler handler(other.path());
    handler.load_database();
    ASSERT_EQ(handler.points.kept().size(), 1);
    EXPECT_EQ(transfer.upload(handler, database, QString()), UploadOutcome::COMPLETED);
}

TEST_F(PellixTransferTest, OutdatedCollectorIsRefusedBeforeAnyCheck)
{
    make_project();
    collector::write_settings(folder.path(), collector::Device::pellix2_outdated);
    const QHash<QString, QByteArray> before = snapshot(folder.path());
    EXPECT_EQ(upload(), UploadOutcome::NOTHING_DONE);
    EXPECT_EQ(lines, QStringList{"E Device update required Pellix2 (/media/c)"});
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(PellixTransferTest, Morva2RefusesCaptureSpecificationsBeyondItsLimits)
{
    struct Case {
        const char* name;
        int channel;
        CaptureSpecOptions options;
        QStringList problems;
    };
    const QString high = QStringLiteral("Frequency cannot be more than 10 kHz");
    const Case cases[] = {
        {"envelope B 12 kHz res 5", 1,
         {.capt_type = 5, .capt_range_type = 3, .capt_resolution_type = 5, .capt_parameters = {12000.0f, 500.0f, 0.0f}},
         {"Envelope works only on channel A", high, "Resolution/sample size cant be more than 1600/4096"}},
        {"crest factor 10 kHz", 0, {.capt_type = 2, .capt_parameters = {10.0f, 10000.0f, 100.0f}}, {}},
        {"crest factor above 10 kHz", 0, {.capt_type = 2, .capt_parameters = {10.0f, 10000.5f, 100.0f}}, {high}},
        {"temperature", 0, {.capt_type = 7}, {"Temperature measurements are not supported"}},
        {"band spectrum 20 kHz", 0,
         {.capt_type = 5, .capt_range_type = 1, .capt_resolution_type = 4, .capt_parameters = {10.0f, 20000.0f, 0.0f}},
         {}},
        {"band overall 20 kHz", 0, {.capt_type = 1, .capt_range_type = 1, .capt_parameters = {10.0f, 20000.0f, 0.0f}},
         {high}},
        {"standard overall 20 kHz", 0, {.capt_type = 1, .capt_parameters = {10.0f, 20000.0f, 0.0f}}, {}},
        {"waveform standard 20 kHz", 0, {.capt_type = 6, .capt_parameters = {10.0f, 20000.0f, 100.0f}}, {high}},
        {"envelope waveform A", 0, {.capt_type = 6, .capt_range_type = 3, .capt_parameters = {5000.0f, 20000.0f, 0.0f}},
         {}},
    };
    collector::write_settings(folder.path(), collector::Device::morva2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = control().create_database({.name = QString::fromLatin1(c.name).left(8)});
        const auto u = control().create_unit(database, {.name = QStringLiteral("U")});
        const auto p = control().create_point(u, {.name = QStringLiteral("P"), .channel_id = c.channel});
        CaptureSpecOptions options = c.options;
        options.name = QStringLiteral("S");
        control().create_spec(p, options);
        const UploadOutcome outcome = upload();
        QStringList expected;
        for (const QString& problem : c.problems)
            expected.append("E " + problem + " [U/P/S] Pellix2 (/media/c)");
        if (c.problems.isEmpty()) {
            EXPECT_EQ(outcome, UploadOutcome::COMPLETED);
            EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Creating Pellix2 database")));
        } else {
            expected.append("E Capture specification setting are not compatible with the device Pellix2 (/media/c)");
            EXPECT_EQ(outcome, UploadOutcome::NOTHING_DONE);
            EXPECT_EQ(lines, expected);
        }
    }
}

class PellixDownloadTest : public PellixTransferTest {
protected:
    // The project uploaded into a folder holding only GLOBALS.DAT, then measurements taken:
    // two under S1, one under S3, a second record of S1 with the key of its first, one without
    // date under S2 and one without scalar record under S3.
    void SetUp() override
    {
        PellixTransferTest::SetUp();
        make_project();
        collector::write_settings(folder.path());
        ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
        const std::uint64_t glid = database->glid();
        const QDateTime morning(QDate(2024, 3, 5), QTime(9, 5, 3));
        collector::add_measurements(folder.path(),
                                    {{glid, path_of(specs[0]), 1, morning, {1, 2, 3, 4, 5, 6}},
                                     {glid, path_of(specs[0]), 2, morning.addSecs(60), {7, 8, 9, 10, 11, 12}},
                                     {glid, path_of(specs[0]), 1, morning, {0, 0, 0, 0, 0, 0}},
                                     {glid, path_of(specs[1]), 3, std::nullopt},
                                     {glid, path_of(specs[2]), 4, morning.addSecs(120), {2, 2, 2, 2, 2, 2}},
                                     {glid, path_of(specs[2]), 5, morning, {}, false}});
    }

    QStringList keys(int spec) { return project().get_data_index_list(specs[spec]); }

    // The database and its capture specifications S1, S2 and S3 of the project as opened.
    void find_specs()
    {
        database = project().databases_list()[0];
        specs.clear();
        for (const auto& point : database->units_list()[0]->points_list())
            specs.append(point->capture_specifications_list());
    }

    void reopen_project()
    {
        reopen();
        find_specs();
    }

    // The file's bytes as the library reads them, but for the superblock's flags, which say whether
    // a program holds it open for writing (set by the first save after an open, cleared by the
    // close): without the stamp each save ends it with.
    static QByteArray file_bytes(const QString& path)
    {
        QFile file(path);
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        bytes.truncate(qsizetype(h5::journal::unstamped_size(std::string_view(bytes.constData(), bytes.size()))));
        constexpr qsizetype flags = 20;
        if (bytes.size() >= flags + 4)
            bytes.replace(flags, 4, QByteArray(4, '\0'));
        return bytes;
    }

    // After a download whose save failed, while the file still cannot be written: the open project
    // holds nothing of it, the file is as before at its size, and the project closes without an
    // error, having nothing left to write.
    void expect_as_before(const QString& file, const QByteArray& before)
    {
        for (int spec = 0; spec < 3; ++spec)
            EXPECT_TRUE(keys(spec).isEmpty()) << spec;
        EXPECT_EQ(file_bytes(file), before);
        EXPECT_NO_THROW(control().close_project());
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(
            h5::JournaledFile::journal_path(QFile::encodeName(file).toStdString()))));
    }

    static constexpr const char* undone_line =
        "E Nothing of the download was saved: the project and its file are as they were before it, and the "
        "measurements stay on the collector for a later download";

    void expect_opened_as_before(const QString& file, const QByteArray& before)
    {
        control().load_project(file);
        EXPECT_EQ(file_bytes(file), before);
        find_specs();
        for (int spec = 0; spec < 3; ++spec)
            EXPECT_TRUE(keys(spec).isEmpty()) << spec;
    }

    qsizetype first_starting(const QString& start) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return -1;
    }

    // The lines of a failed download hold no details of the file library.
    void expect_plain_lines() const
    {
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(QStringLiteral("H5"))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("():"))) << line.toStdString();
        }
    }
};

TEST_F(PellixDownloadTest, StoresNewMeasurementsOnceAndSkipsDuplicatesAndCorruptedRecords)
{
    LogCapture log;
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);

    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.duplicate, 1);
    EXPECT_EQ(result.corrupted, 2);
    EXPECT_EQ(keys(0), (QStringList{"240305_090503_1", "240305_090603_2"}));
    EXPECT_TRUE(keys(1).isEmpty());
    EXPECT_EQ(keys(2), QStringList{"240305_090703_4"});
    const std::optional<ScalarValues> first = control().get_scalar_data(specs[0], "240305_090503_1");
    ASSERT_TRUE(first);
    // Taken in mm/s, which the database shows as root mean square.
    EXPECT_EQ((*first)[0], 1.0 / std::sqrt(2.0));
    EXPECT_EQ((*first)[5], 6.0);
    EXPECT_EQ(control().get_scalar_data(specs[2], "240305_090703_4").value()[3], 2.0);

    // One announcement per capture specification, also for the empty batch of S2.
    ASSERT_EQ(created.size(), 3);
    QList<qsizetype> batch_sizes;
    for (const QList<QVariant>& signal : created) {
        const auto object = signal[1].value<ChangedObject>();
        ASSERT_TRUE(std::holds_alternative<DataLink>(object));
        batch_sizes.append(std::get<QStringList>(std::get<DataLink>(object).data_index).size());
    }
    EXPECT_EQ(batch_sizes, (QList<qsizetype>{2, 0, 1}));

    EXPECT_EQ(lines, (QStringList{"E Duplicate on the collector Pump/P1/S1 (240305_090503_1)", "E Corrupted data Pump/P1/S2",
                                  "E Corrupted data Pump/P2/S3", "End of data loading",
                                  "Measurement records on the collector: 6", "Stored: 3, already in the project: 0, duplicate on the collector: 1, corrupted: 2"}));
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("ERROR:")).size(), 3);
    EXPECT_EQ(progress.values.last(), 100);

    // A second run finds what it stored.
    const DownloadResult again = download();
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.present, 3);
    EXPECT_EQ(again.duplicate, 1);
    EXPECT_EQ(again.corrupted, 2);
    EXPECT_EQ(again.accounted(), 6);
    // Each count once, under one name.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"Measurement records on the collector: 6",
                           "Stored: 0, already in the project: 3, duplicate on the collector: 1, corrupted: 2"}));
    EXPECT_EQ(keys(0).size(), 2);
    EXPECT_EQ(keys(2).size(), 1);
}

// Fault: a download read every key each capture specification held, and its upkeep every
// measurement's time, also where nothing came, so that it took longer the more the project held.
// It looks up the keys of the collector's records, and reads what comes in.
TEST_F(PellixDownloadTest, ADownloadListsNoKeyOfWhatTheProjectHoldsFault)
{
    add_measurements(*control().project(), specs[0], 300);
    control().update_spec_alert(specs[0]);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const h5::Lookups before = h5::lookups();
        const DownloadResult result = download();
        const h5::Lookups after = h5::lookups();
        EXPECT_EQ(result.stored + result.present, 3);
        EXPECT_EQ(after.listed - before.listed, 0u);
        EXPECT_EQ(keys(0).size(), 302);
    }
}

// Fault: a download meets each capture specification twice, its keys looked up, then its new
// measurements stored, and at the file's usual metadata cache the name heaps of a hundred
// specifications holding 1,000 each (some 45 KB each) pushed each other out in between: each was
// read again, and written back twice. The cache is raised while the download stores, and set
// back after it, also after one cancelled.
TEST_F(PellixDownloadTest, WhileADownloadStoresItKeepsWhatItReadOfEachCaptureSpecificationHeapFault)
{
    const auto ceiling = [&] {
        H5AC_cache_config_t config{};
        config.version = H5AC__CURR_CACHE_CONFIG_VERSION;
        EXPECT_GE(H5Fget_mdc_config(dynamic_cast<hdf5::Project&>(project()).h5_file().id(), &config), 0);
        return config.max_size;
    };
    const std::size_t usual = ceiling();
    ASSERT_LT(usual, h5::RaisedMetadataCache::default_size);
    const struct {
        const char* name;
        int cancel_at;
        DownloadOutcome outcome;
    } cases[] = {
        // After S2's batch, S1's two stored.
        {"cancelled", 7, DownloadOutcome::CANCELLED},
        {"completed", 0, DownloadOutcome::COMPLETED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t at_store = 0;
        const QMetaObject::Connection stored = QObject::connect(
            &control(), &ProjectControl::object_created_signal, [&] { at_store = std::max(at_store, ceiling()); });
        progress.cancel_at = c.cancel_at;
        EXPECT_EQ(download().outcome, c.outcome);
        QObject::disconnect(stored);
        EXPECT_GE(at_store, h5::RaisedMetadataCache::default_size);
        EXPECT_EQ(ceiling(), usual);
    }
    EXPECT_EQ(keys(0).size(), 2);
    EXPECT_EQ(keys(2).size(), 1);
}

// Fault: a Cancel pressed in the download's last stretch, once it could no longer be stopped, was
// taken as nothing: the download ended "End of data loading" with what it stored and no word that
// the Cancel came too late. It says so, with what was stored; in either language.
TEST_F(PellixDownloadTest, ACancelOnceTheDownloadCouldNoLongerBeStoppedIsSaidToHaveComeTooLateTooLateFault)
{
    const struct {
        bool russian;
        const char* end;
        const char* too_late;
    } languages[] = {
        {false, "End of data loading",
         "The download could no longer be stopped when Cancel was pressed: it had run to its end. Measurements "
         "stored: 3"},
        {true, "Чтение данных завершено",
         "Чтение данных уже нельзя было остановить, когда была нажата «Отмена»: оно дошло до конца. Сохранено "
         "измерений: 3"},
    };
    // What the download before stored, taken out again.
    const auto take_out = [&](int spec) {
        if (!keys(spec).isEmpty())
            control().delete_multiple_data(specs[spec], keys(spec));
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.end);
        const auto translation = translation_for(language.russian);
        take_out(0);
        take_out(2);
        progress.too_late = true;
        const DownloadResult result = download();
        EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
        EXPECT_EQ(result.stored, 3);
        EXPECT_TRUE(progress.past_stopping);
        const qsizetype end = lines.indexOf(QString::fromUtf8(language.end));
        ASSERT_GE(end, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.value(end + 1), QString::fromUtf8(language.too_late)) << lines.join('\n').toStdString();
    }
    // Without a Cancel, nothing of it is said.
    take_out(0);
    progress.too_late = false;
    EXPECT_EQ(download().stored, 2);
    EXPECT_TRUE(lines.filter(QStringLiteral("could no longer be stopped")).isEmpty()) << lines.join('\n').toStdString();
}

// Fault: a Cancel pressed while the download saved, once it could no longer be stopped, was taken
// as nothing where the save then failed: the lines said what the failure left and nothing of the
// Cancel. It is said to have come too late after them; in either language (TooLateFault).
TEST_F(PellixDownloadTest, ACancelOnceAFailingDownloadCouldNoLongerBeStoppedIsSaidToHaveComeTooLateTooLateFault)
{
    const struct {
        bool russian;
        const char* undone;
        const char* too_late;
    } languages[] = {
        {false, undone_line, "The download could no longer be stopped when Cancel was pressed: it went on until it failed"},
        {true,
         "E Ничего из прочитанного не сохранено: проект и его файл остались такими, какими были до чтения данных, а "
         "измерения остаются в приборе и будут загружены при следующем чтении",
         "Чтение данных уже нельзя было остановить, когда была нажата «Отмена»: оно продолжалось до сбоя"},
    };
    const QByteArray before = file_bytes(path());
    for (const auto& language : languages) {
        SCOPED_TRACE(language.russian ? "ru" : "en");
        const auto translation = translation_for(language.russian);
        progress.too_late = true;
        DownloadResult result;
        {
            const FileSizeLimit limit(std::uint64_t(before.size()) + 2048);
            result = download();
        }
        EXPECT_EQ(result.outcome, DownloadOutcome::FAILED);
        const qsizetype undone = lines.indexOf(QString::fromUtf8(language.undone));
        ASSERT_GE(undone, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.value(undone + 1), QString::fromUtf8(language.too_late)) << lines.join('\n').toStdString();
    }
}

TEST_F(PellixDownloadTest, CancelSavesTheBatchesStoredBeforeAndCountsTheRest)
{
    // One question after each capture specification's records are sorted out (three), then one
    // for each new record and one after each batch: S1 has two new records, S2 none; the
    // seventh comes after S2's batch.
    progress.cancel_at = 7;
    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::CANCELLED);
    EXPECT_EQ(keys(0).size(), 2);
    EXPECT_TRUE(keys(2).isEmpty());
    EXPECT_EQ(result.not_reached, 2);
    EXPECT_EQ(result.accounted(), result.records);
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"Data loading cancelled", "Measurement records on the collector: 6",
                           "Stored: 2, already in the project: 0, duplicate on the collector: 1, corrupted: 1",
                           "E 2 measurement(s) not downloaded: the download stopped before them"}));
    EXPECT_FALSE(progress.cancel_allowed) << "the save at the end cannot be cancelled";
    reopen_project();
    EXPECT_EQ(keys(0).size(), 2) << "saved";
}

// Fault: measurement records of zero bytes only, where the collector's files lost their data,
// counted as the collector's measurements.
TEST_F(PellixDownloadTest, ZeroMeasurementRecordsAreNoMeasurementsAndAreNotTakenUp)
{
    const auto zeros_among = [&](const QString& name, qsizetype record, std::initializer_list<qsizetype> at) {
        QByteArray bytes = read_file(folder.path(), name);
        for (const qsizetype index : at)
            bytes.insert(index * record, QByteArray(record, '\0'));
        collector::write_file(folder.path(), name, bytes);
    };
    zeros_among("DATA.DAT", pellix::DataInfo::record_bytes, {0, 3, 8});
    zeros_among("SCALARS.DAT", pellix::ScalarData::record_bytes, {2});
    collector::write_file(folder.path(), "ARRAYS.DAT", QByteArray(3 * pellix::ArrayData::record_bytes, '\0'));

    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
    EXPECT_EQ(result.records, 6);
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.accounted(), 6);
    EXPECT_EQ(keys(0), (QStringList{"240305_090503_1", "240305_090603_2"}));
    EXPECT_EQ(keys(2), QStringList{"240305_090703_4"});
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"Measurement records on the collector: 6",
                           "Stored: 3, already in the project: 0, duplicate on the collector: 1, corrupted: 2",
                           "E DATA.DAT holds 3 record(s) of zero bytes only: their data is lost, and no measurement "
                           "is taken up from them",
                           "E SCALARS.DAT holds 1 record(s) of zero bytes only: their data is lost, and no measurement "
                           "is taken up from them",
                           "E ARRAYS.DAT holds 3 record(s) of zero bytes only: their data is lost, and no measurement "
                           "is taken up from them"}));
}

TEST_F(PellixDownloadTest, AMeasurementWithARecordThatCannotBeReadCountsAsCorrupted)
{
    // A spectrum of S3 whose second array record, and S1's second measurement record, cannot be read.
    collector::add_measurements(folder.path(), {{database->glid(), path_of(specs[2]), 9,
                                                 QDateTime(QDate(2024, 3, 6), QTime(12, 0)), {}, true, 4}});
    spoil_date<pellix::array_data_struct>(folder.path(), "ARRAYS.DAT", 1);
    spoil_date<pellix::data_info_struct>(folder.path(), "DATA.DAT", 1);

    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.corrupted, 4);
    EXPECT_EQ(keys(0), QStringList{"240305_090503_1"});
    EXPECT_EQ(keys(2), QStringList{"240305_090703_4"});
    EXPECT_EQ(lines, (QStringList{"E Corrupted data Pump/P1/S1", "E Duplicate on the collector Pump/P1/S1 (240305_090503_1)",
                                  "E Corrupted data Pump/P1/S2", "E Corrupted data Pump/P2/S3",
                                  "E Corrupted data Pump/P2/S3", "End of data loading",
                                  "Measurement records on the collector: 7", "Stored: 2, already in the project: 0, duplicate on the collector: 1, corrupted: 4"}));
}

TEST_F(PellixDownloadTest, EveryMeasurementRecordIsCountedEvenUnderARecordThatCannotBeRead)
{
    // The fault: the measurements under a capture specification record that could not be read
    // were neither stored nor counted, so the counts did not add up to the collector's records.
    const std::uint64_t glid = database->glid();
    const QDateTime noon(QDate(2024, 3, 6), QTime(12, 0));
    const QString s3_id = QString::number(specs[2]->pellix_id());
    collector::add_measurements(folder.path(),
                                {{glid, path_of(specs[1]), 6, noon},
                                 {glid, path_of(specs[1]), 7, noon.addSecs(60)},
                                 {glid, {99, 1, 1}, 8, noon},
                                 {glid, {pellix::dummy_unit_id, 0, 0}, 9, noon},
                                 {collector::device_glid, {1, 1, 1}, 10, noon},
                                 {collector::device_glid, {1, 1, 1}, 11, noon}});
    // S2's record, and the last measurement record, cannot be read; S3 is no longer in the project.
    spoil_date<pellix::capture_spec_struct>(folder.path(), "MEASURES.DAT", 1);
    spoil_date<pellix::data_info_struct>(folder.path(), "DATA.DAT", 11);
    control().delete_spec(specs[2]);

    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
    EXPECT_EQ(result.records, 12);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.duplicate, 1);
    EXPECT_EQ(result.corrupted, 1);
    EXPECT_EQ(result.unreadable_parent, 3);
    EXPECT_EQ(result.not_in_project, 2);
    EXPECT_EQ(result.no_parent, 1);
    EXPECT_EQ(result.free_measurements, 1);
    EXPECT_EQ(result.in_collector_databases, 1);
    EXPECT_EQ(result.accounted(), result.records);
    EXPECT_EQ(lines, (QStringList{"E Duplicate on the collector Pump/P1/S1 (240305_090503_1)",
                                  "Capture specification is missing in point (" + s3_id + ")",
                                  "End of data loading",
                                  "Measurement records on the collector: 12",
                                  "Stored: 2, already in the project: 0, duplicate on the collector: 1, corrupted: 1",
                                  "1 measurement(s) in databases made on the collector",
                                  "1 free measurement(s), under no capture specification",
                                  "E 2 measurement(s) under a unit, point or capture specification that the project "
                                  "lacks",
                                  "E 3 measurement(s) under a unit, point or capture specification that cannot be read",
                                  "E 1 measurement(s) under a unit, point or capture specification that the collector "
                                  "does not hold"}));
}

TEST_F(PellixDownloadTest, ABatchIsStoredWhileTheBarStandsBelowWhereItGoesNext)
{
    // The fault: the bar reached the end of a capture specification's stretch before its
    // measurements were stored, and stood still while they were.
    QList<qsizetype> at_store;
    QObject::connect(&control(), &ProjectControl::object_created_signal, [&] { at_store.append(progress.values.size()); });
    ASSERT_EQ(download().outcome, DownloadOutcome::COMPLETED);
    ASSERT_EQ(at_store.size(), 3);
    for (const qsizetype at : at_store) {
        ASSERT_GT(at, 0);
        ASSERT_LT(at, progress.values.size());
        EXPECT_LT(progress.values[at - 1], progress.values[at]) << "at value " << at;
    }
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
}

TEST_F(PellixDownloadTest, ADownloadKilledPartWayLeavesTheProjectAsBeforeAndAnotherStoresItAll)
{
    // The fault: each capture specification's batch was saved by itself, so a download killed
    // after some batches left them in the project.
    control().close_project();
    const QByteArray before = file_bytes(path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed at the bar's first step after the last batch (S3's) was stored.
        control().load_project(path());
        const auto s3 = control().project()->databases_list()[0]->units_list()[0]->points_list()[1]
                            ->capture_specifications_list()[0];
        ScriptedProgress steps;
        steps.on_step = [&] {
            if (!control().project()->get_data_index_list(s3).isEmpty())
                std::raise(SIGKILL);
        };
        PellixTransfer killed(control(), [](const QString&, bool) {}, steps);
        killed.download(*load());
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;

    control().load_project(path());
    EXPECT_EQ(file_bytes(path()), before);
    find_specs();
    for (int spec = 0; spec < 3; ++spec)
        EXPECT_TRUE(keys(spec).isEmpty()) << spec;

    const DownloadResult result = download();
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(keys(0), (QStringList{"240305_090503_1", "240305_090603_2"}));
    EXPECT_EQ(keys(2), QStringList{"240305_090703_4"});
    reopen_project();
    const DownloadResult again = download();
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.present, 3);
    EXPECT_EQ(keys(0).size(), 2);
}

TEST_F(PellixDownloadTest, AProjectFileThatCannotGrowIsSaidFirstAndTheProjectHoldsNothingOfTheDownload)
{
    // The faults: a write failure showed the library's error stack and not what was saved; the
    // file library committed after the failed writes, leaving a project file that pointed to bytes
    // never written; and the open project kept the measurements it said were not saved, so that
    // the next save wrote them and a second download found them "already in the project".
    const QByteArray before = file_bytes(path());
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    DownloadResult result;
    DownloadResult again;
    {
        // Some of it goes into the file before it can grow no more.
        const FileSizeLimit limit(std::uint64_t(before.size()) + 2048);
        result = download();
        EXPECT_EQ(described(deleted), (QStringList{"data:240305_090703_4", "data:",
                                                   "data:240305_090503_1,240305_090603_2"}));
        again = download();
        EXPECT_EQ(again.stored, 0);
        EXPECT_EQ(again.present, 0);
        expect_as_before(path(), before);
    }
    EXPECT_EQ(result.outcome, DownloadOutcome::FAILED);
    EXPECT_EQ(result.accounted(), result.records);
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(result.not_saved, 3);
    const qsizetype first = first_starting(QStringLiteral("E The project file "));
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[first], "E The project file " + QDir::toNativeSeparators(path()) +
                                " could not be written: File too large");
    EXPECT_EQ(lines[first + 1], QString::fromLatin1(undone_line));
    EXPECT_TRUE(lines.contains(QStringLiteral("E 3 measurement(s) not downloaded: the project could not be saved")))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("End of data loading")));
    expect_plain_lines();

    // With room again, a download stores it all.
    expect_opened_as_before(path(), before);
    EXPECT_EQ(download().stored, 3);
    reopen_project();
    EXPECT_EQ(keys(0).size(), 2);
}

TEST_F(PellixDownloadTest, AFullDiskUnderTheProjectIsSaidFirstAndTheFileIsBackAtItsSize)
{
    // The fault: the file kept what the download had added to it until the next open.
    const collector::ScratchVolume volume(2 * 1024 * 1024, collector::ScratchVolume::Kind::ANY);
    if (!volume.skip_reason().isEmpty())
        GTEST_SKIP() << volume.skip_reason().toStdString();
    const QString moved = volume.path() + QStringLiteral("/project.tvp");
    control().close_project();
    ASSERT_TRUE(QFile::copy(path(), moved));
    control().load_project(moved);
    find_specs();
    const QByteArray before = file_bytes(moved);
    ASSERT_TRUE(volume.fill_until(0));

    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::FAILED);
    EXPECT_EQ(result.accounted(), result.records);
    const qsizetype first = first_starting(QStringLiteral("E The project's disk is full"));
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[first], "E The project's disk is full (" + QDir::toNativeSeparators(moved) + ")");
    EXPECT_EQ(lines[first + 1], QString::fromLatin1(undone_line));
    expect_plain_lines();
    expect_as_before(moved, before);
    expect_opened_as_before(moved, before);
    control().close_project();
}

TEST_F(PellixDownloadTest, AProjectFileRenamedDuringTheDownloadIsSaidFirstAndGetsNothing)
{
    QSignalSpy lost(&control(), &ProjectControl::project_file_lost_signal);
    control().close_project();
    const QByteArray before = file_bytes(path());
    control().load_project(path());
    find_specs();
    const QString moved = path() + QStringLiteral(".moved");
    // Once the first batch is in the open project.
    progress.on_step = [&] {
        if (!keys(0).isEmpty() && !QFileInfo::exists(moved)) {
            ASSERT_TRUE(QFile::rename(path(), moved));
        }
    };
    const DownloadResult result = download();
    progress.on_step = nullptr;
    EXPECT_EQ(result.outcome, DownloadOutcome::FAILED);
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(result.not_saved, 3);
    EXPECT_EQ(result.accounted(), result.records);
    const qsizetype first = first_starting(QStringLiteral("E The project file "));
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[first], "E The project file " + QDir::toNativeSeparators(path()) + " was removed or replaced while open");
    EXPECT_EQ(lines[first + 1], QString::fromLatin1(undone_line));
    expect_plain_lines();
    EXPECT_EQ(lost.size(), 1);
    for (int spec = 0; spec < 3; ++spec)
        EXPECT_TRUE(keys(spec).isEmpty()) << spec;
    EXPECT_FALSE(QFileInfo::exists(path())) << "nothing made a file where it was";
    EXPECT_EQ(file_bytes(moved), before);
    EXPECT_THROW(control().close_project(), Error);
    expect_opened_as_before(moved, before);
    control().close_project();
}

TEST_F(PellixDownloadTest, AProjectThatCannotBeSavedBeforeTheDownloadGetsNothing)
{
    // A change whose save failed is held, and the file still takes nothing.
    const std::string file = QFile::encodeName(path()).toStdString();
    h5::JournaledFile::set_fault([file](const std::string& at, h5::JournaledFile::Io) { return at == file ? EROFS : 0; });
    EXPECT_THROW(control().change_unit_parameters(database->units_list()[0], {.name = QStringLiteral("Held")}),
                 h5::WriteError);
    const DownloadResult result = download();
    h5::JournaledFile::set_fault({});
    EXPECT_EQ(result.outcome, DownloadOutcome::FAILED);
    EXPECT_EQ(result.accounted(), result.records);
    for (int spec = 0; spec < 3; ++spec)
        EXPECT_TRUE(keys(spec).isEmpty()) << spec;
    const qsizetype first = first_starting(QStringLiteral("E The project file "));
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[first + 1], QStringLiteral("E Nothing was downloaded: the project could not be saved before the "
                                               "download; the measurements stay on the collector"));
    EXPECT_EQ(database->units_list()[0]->name(), QStringLiteral("Held")) << "the held change stays";
    EXPECT_EQ(download().stored, 3);
}

// Fault: a download whose save failed and whose project could not go back said nothing of the
// file it was closed with (or that the project was as before it), though the save may have failed
// at the sync of its journal's next header and going back stopped before the journal that undoes it
// was on disk: then the file opens with the whole download. The log says which, and the file opens
// so: as before the download, or, where it says either, with all of it (nothing synced the journal
// after the header the failed sync left).
TEST_F(PellixDownloadTest, ADownloadWhoseProjectCouldNotGoBackSaysHowItsFileOpensRevertWordsFault)
{
    const QString as_before = QStringLiteral(
        "E Nothing of the download was saved: the project could not go back to its save before the download and was "
        "closed, its file opens as it was before the download, and the measurements stay on the collector for a "
        "later download");
    const QString either = QStringLiteral(
        "E The project could not go back to its save before the download and was closed: its file opens either as it "
        "was before the download or with the whole download, and the measurements stay on the collector");
    const QString not_downloaded = QStringLiteral("E 3 measurement(s) not downloaded: the project could not be saved");
    const QString maybe = QStringLiteral("E 3 measurement(s) in the project file with the whole download or not at "
                                         "all: its save failed and could not be taken back");
    const struct {
        const char* name;
        bool at_file_sync;  // else at the journal's next header
        RevertFault then;
        bool either;
        int opened;  // measurements the file opens with, without a crash
    } cases[] = {
        {"the file's sync, then the revert's write back", true, RevertFault::FILE_WRITE, false, 0},
        {"the next header's sync, then the revert's write back", false, RevertFault::FILE_WRITE, false, 0},
        {"the next header's sync, then the revert's journal sync", false, RevertFault::JOURNAL_SYNC, true, 0},
        // Last: the next one would find the download in the project.
        {"the next header's sync, then the revert's journal write", false, RevertFault::JOURNAL_WRITE, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h5::JournaledFile::set_fault(failing_save_then_revert(path(), c.at_file_sync, c.then));
        const DownloadResult result = download();
        h5::JournaledFile::set_fault({});
        EXPECT_EQ(result.outcome, DownloadOutcome::FAILED);
        EXPECT_EQ(result.stored, 0);
        EXPECT_EQ(result.not_saved, 3);
        EXPECT_TRUE(lines.contains(c.either ? either : as_before)) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(c.either ? maybe : not_downloaded)) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.contains(QString::fromLatin1(undone_line)));
        expect_plain_lines();
        ASSERT_EQ(control().project(), nullptr);
        control().load_project(path());
        find_specs();
        EXPECT_EQ(keys(0).size() + keys(1).size() + keys(2).size(), c.opened);
    }
}

TEST_F(PellixTransferTest, DownloadFromACollectorWithoutProjectDatabasesGoesFromZeroToHundred)
{
    collector::write_settings(folder.path());
    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
    EXPECT_EQ(progress.values, (QList<int>{0, 100}));
    EXPECT_EQ(lines, (QStringList{"End of data loading", "Measurement records on the collector: 0",
                                  "Stored: 0, already in the project: 0, duplicate on the collector: 0, corrupted: 0"}));
}

// The bar and the label at each step of the progress.
struct Step {
    int value;
    QString label;
};

// The fault: the bar stood at 0 while the records of thousands of capture specifications were
// built in memory, and jumped through the files afterwards.
TEST_F(PellixTransferTest, TheUploadsBarMovesWhileItsRecordsAreBuiltAndIsFullOnlyWhenAllIsDone)
{
    database = control().create_database({.name = QStringLiteral("Plant")});
    for (int u = 0; u < 4; ++u) {
        const auto unit = control().create_unit(database, {.name = QStringLiteral("U%1").arg(u)});
        for (int p = 0; p < 10; ++p) {
            const auto point = control().create_point(unit, {.name = QStringLiteral("P%1").arg(p)});
            for (int k = 0; k < 5; ++k)
                control().create_spec(point, {.name = QStringLiteral("S%1").arg(k)});
        }
    }
    collector::write_settings(folder.path());
    QList<Step> steps;
    progress.on_step = [&] {
        if (!progress.values.isEmpty() && (steps.isEmpty() || steps.last().value != progress.values.last()))
            steps.append({progress.values.last(), progress.labels.last()});
    };
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    progress.on_step = nullptr;
    QList<int> while_built;
    for (const Step& step : steps)
        if (step.label == QStringLiteral("Uploading database"))
            while_built.append(step.value);
    ASSERT_FALSE(while_built.isEmpty());
    EXPECT_GE(while_built.size(), 20) << "in small steps";
    EXPECT_GE(while_built.last(), 40) << "building the records is most of the work";
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_EQ(std::count(progress.values.begin(), progress.values.end(), 100), 1);
    EXPECT_EQ(progress.values.last(), 100);
}

// The fault: each unit took an equal stretch of the bar however many measurements it held, so a
// cancel at half the bar had stored a fifth of them.
TEST_F(PellixTransferTest, ACancelAtHalfTheDownloadsBarHasStoredAboutHalfItsMeasurements)
{
    database = control().create_database({.name = QStringLiteral("Plant")});
    QList<std::pair<std::shared_ptr<BaseCaptureSpecification>, int>> taken;
    for (const int per_spec : {1, 4}) {
        const auto unit = control().create_unit(database, {.name = QStringLiteral("U%1").arg(per_spec)});
        for (int p = 0; p < 20; ++p) {
            const auto point = control().create_point(unit, {.name = QStringLiteral("P%1").arg(p)});
            taken.append({control().create_spec(point, {.name = QStringLiteral("S")}), per_spec});
        }
    }
    collector::write_settings(folder.path());
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    std::vector<collector::MeasurementRecord> records;
    for (const auto& [spec, count] : taken)
        for (int m = 1; m <= count; ++m)
            records.push_back({database->glid(), path_of(spec), std::uint16_t(m),
                               QDateTime(QDate(2024, 3, 5), QTime(9, m, 0))});
    collector::add_measurements(folder.path(), records);

    progress.on_step = [&] {
        if (!progress.values.isEmpty() && progress.values.last() >= 50 && progress.cancel_at == 0)
            progress.cancel_at = progress.asked + 1;
    };
    const DownloadResult result = download();
    progress.on_step = nullptr;
    EXPECT_EQ(result.outcome, DownloadOutcome::CANCELLED);
    EXPECT_EQ(result.records, 100);
    EXPECT_GE(result.stored, 35);
    EXPECT_LE(result.stored, 65);
}

// A database the project lacks is named by its units, its id after them; one without units, once
// named by its id alone, is named in words, its id in the program's log.
TEST_F(PellixTransferTest, ADatabaseTheProjectLacksIsNamedByItsUnitsWithItsIdAfter)
{
    const QString id = QString::number(collector::project_glid);
    const auto named_by = [&](const QString& units) {
        return "The collector's database of the units " + units + " is not in the project (id " + id + ")";
    };
    struct Case {
        std::function<void(const QString&)> write;
        QString line;
    };
    const Case cases[] = {
        {[](const QString& at) { collector::write_folder(at); }, named_by(QStringLiteral("НАСОС-1, ВЕНТ-2"))},
        {[](const QString& at) { collector::write_measurements(at, 500, 256); },
         named_by(QStringLiteral("АГР-1, АГР-2, АГР-3 and 2 more"))},
        {[](const QString& at) {
             pellix::global_settings_struct settings;
             settings.header = collector::header(collector::project_glid, 1, {});
             settings.version = 2;
             settings.subversion = 600;
             collector::write_file(at, QStringLiteral("GLOBALS.DAT"), collector::file_of(std::vector{settings}));
         },
         QStringLiteral("The collector holds a database without units that this project does not hold: there is "
                        "nothing in it to download")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QTemporaryDir at;
        c.write(at.path());
        PellixHandler handler(at.path());
        handler.load_database();
        lines.clear();
        LogCapture log;
        transfer.download(handler);
        EXPECT_TRUE(lines.contains(c.line)) << lines.join('\n').toStdString();
        if (!c.line.contains(id)) {
            EXPECT_EQ(log.lines_starting_with("INFO:root:The collector's database " + id).size(), 1);
        }
    }
}

// Fault: a download from a collector that also carried another project's database stored every
// measurement of this project's and still refused, in red, the other database's measurements,
// which no download into this project can take; its bar then said "Measurements not downloaded".
// Now those, in its tree or below nothing of it, are counted apart and said as the collector's own
// databases are: only what this project's databases should have taken is refused.
TEST_F(PellixTransferTest, ADownloadFromACollectorSharedWithAnotherProjectRefusesNoneOfItsMeasurementsSharedCollectorFault)
{
    make_project();
    // Another project's database with one measurement, and the collector's own.
    collector::write_folder(folder.path());
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    const QDateTime noon(QDate(2024, 3, 6), QTime(12, 0));
    collector::add_measurements(folder.path(), {{database->glid(), path_of(specs[0]), 21, noon},
                                                {database->glid(), path_of(specs[2]), 22, noon},
                                                {collector::project_glid, {1, 1, 1}, 23, noon},
                                                {collector::project_glid, {1, 5, 1}, 24, noon}});
    const DownloadResult result = download();
    EXPECT_EQ(result.outcome, DownloadOutcome::COMPLETED);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.in_unheld_databases, 3);
    EXPECT_EQ(result.refused(), 0);
    EXPECT_EQ(result.accounted(), result.records);
    EXPECT_TRUE(lines.contains("3 measurement(s) in databases that this project does not hold"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression("^E ")).isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(PellixTransferTest, DownloadStoresClockTimesOfHoursTheLocalClockSkipsOrRepeats)
{
    struct Berlin {
        QByteArray saved = qgetenv("TZ");
        Berlin()
        {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        }
        ~Berlin()
        {
            qputenv("TZ", saved);
            tzset();
        }
    } berlin;
    make_project();
    collector::write_settings(folder.path());
    ASSERT_EQ(upload(), UploadOutcome::COMPLETED);
    // The collector's clock readings; the zone only carries them into the fixture.
    const auto reading = [](int month, int day) { return QDateTime(QDate(2024, month, day), QTime(2, 30), Qt::UTC); };
    const std::uint64_t glid = database->glid();
    collector::add_measurements(folder.path(), {{glid, path_of(specs[0]), 1, reading(3, 31), {1, 2, 3, 4, 5, 6}},
                                                {glid, path_of(specs[0]), 2, reading(10, 27), {1, 2, 3, 4, 5, 6}},
                                                {glid, path_of(specs[0]), 3, reading(10, 27), {1, 2, 3, 4, 5, 6}}});
    const DownloadResult result = download();
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.corrupted, 0);
    const QStringList keys = project().get_data_index_list(specs[0]);
    EXPECT_EQ(keys, (QStringList{"240331_023000_1", "241027_023000_2", "241027_023000_3"}));
    for (const QString& key : keys)
        EXPECT_EQ(project().get_data_parameter(specs[0], key, QStringLiteral("datetime")),
                  ParameterValue(QStringLiteral("20%1-%2-%3T02:30:00").arg(key.left(2), key.mid(2, 2), key.mid(4, 2))));
}


}  // namespace
}  // namespace tervalis::testing
