// What a reading says of record files an upload writes that lost their data, whether or not an
// upload stopped; and a moved file that lost a page inside a record.

#include "loader_testing.h"

#include <QDir>

#include <optional>

namespace tervalis::pellix::testing {
namespace {

constexpr std::uint64_t other_glid = 1911;

// The folder of the fixture with records of another project's database beside: a user settings
// record names it.
std::unique_ptr<Folder> folder_with_another_database()
{
    auto folder = std::make_unique<Folder>();
    user_settings_struct other;
    other.header = fixture::header(other_glid, 1, {1});
    QFile file(folder->file(QStringLiteral("USER.DAT")));
    EXPECT_TRUE(file.open(QIODevice::Append));
    file.write(fixture::file_of(std::vector{other}));
    return folder;
}

// Writes zeros over length bytes of the file at offset.
void zero(const QString& path, qint64 offset, qint64 length)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GE(file.size(), offset + length);
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(QByteArray(length, 0)), length);
}

// The names the project knows: the fixture's database only.
DatabaseNames project_names()
{
    return [](std::uint64_t glid) -> std::optional<QString> {
        if (glid == fixture::project_glid)
            return QStringLiteral("North plant");
        return std::nullopt;
    };
}

std::unique_ptr<PellixHandler> read(const QString& folder, WriteSeams seams = {})
{
    auto handler = std::make_unique<PellixHandler>(folder, std::move(seams));
    handler->set_database_names(project_names());
    handler->load_database();
    return handler;
}

// Fault: with no upload stopped, a POINTS.DAT whose records lost their data read as "Device
// loaded"; only the next upload said so once. Every reading says it until an upload writes the
// file whole, and what it says to upload names the databases.
TEST(StoppedReading, ARedEndIsSaidAgainByEveryReadingUntilAnUploadWritesTheSetWhole)
{
    const auto folder = folder_with_another_database();
    const qsizetype record = qsizetype(record_size<point_struct>());
    const QString points = folder->file(QStringLiteral("POINTS.DAT"));
    zero(points, 0, record);
    for (int reading = 1; reading <= 3; ++reading) {
        SCOPED_TRACE(reading);
        const auto handler = read(folder->path());
        EXPECT_FALSE(handler->stopped_write_note());
        ASSERT_TRUE(handler->lost_records_note());
        const LostRecordsNote& note = *handler->lost_records_note();
        EXPECT_EQ(note.files, QStringList{"POINTS.DAT"});
        EXPECT_FALSE(note.settings);
        EXPECT_EQ(note.line, QStringLiteral("POINTS.DAT holds 1 record(s) of zero bytes only: their data are lost. "
                                            "Before using the collector, upload North plant to it again, and the "
                                            "database with the id %1 from the project that made it")
                                 .arg(other_glid));
    }
    // The upload leaves the zeros out: the file is whole, and nothing is said.
    const auto handler = read(folder->path());
    handler->save_files(upload_files(*handler));
    EXPECT_EQ(QFileInfo(points).size() % record, 0);
    EXPECT_FALSE(read(folder->path())->lost_records_note());
}

TEST(StoppedReading, EachKindOfLostDataIsNamedWithWhatToDo)
{
    struct Case {
        const char* name;
        QString file;
        std::function<void(const QString& path)> spoil;
        QString line;  // how the note begins
        QString advice;  // how it ends
        bool settings = false;
    };
    const QString upload = QStringLiteral("Before using the collector, upload North plant to it again");
    const std::vector<Case> cases{
        {"a file of zeros shorter than a record", "ROUTES.DAT",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(17, 0));
         },
         "ROUTES.DAT holds zero bytes only: its data are lost. ", upload},
        {"every record of a file zeros", "MEASURES.DAT",
         [](const QString& path) { zero(path, 0, QFileInfo(path).size()); },
         "MEASURES.DAT holds 9 record(s) of zero bytes only: their data are lost. ", upload},
        {"the settings zeros", "GLOBALS.DAT", [](const QString& path) { zero(path, 0, QFileInfo(path).size()); },
         "GLOBALS.DAT holds 2 record(s) of zero bytes only: their data are lost. ", settings_lost_text("GLOBALS.DAT"),
         true},
        // No upload writes measurements: nothing is said to upload.
        {"a measurement record zeros", "DATA.DAT",
         [](const QString& path) { zero(path, 0, qint64(record_size<data_info_struct>())); },
         "DATA.DAT holds 1 record(s) of zero bytes only: their data are lost, and no measurement is taken from them",
         "no measurement is taken from them"},
        {"every measurement record zeros", "DATA.DAT", [](const QString& path) { zero(path, 0, QFileInfo(path).size()); },
         "DATA.DAT holds 7 record(s) of zero bytes only: their data are lost, and no measurement is taken from them",
         "no measurement is taken from them"},
        {"array records zeros", "ARRAYS.DAT",
         [](const QString& path) { zero(path, 0, 2 * qint64(record_size<array_data_struct>())); },
         "ARRAYS.DAT holds 2 record(s) of zero bytes only", "no measurement is taken from them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        c.spoil(folder.file(c.file));
        const auto handler = read(folder.path());
        ASSERT_TRUE(handler->lost_records_note());
        const LostRecordsNote& note = *handler->lost_records_note();
        EXPECT_EQ(note.files, QStringList{c.file});
        EXPECT_EQ(note.settings, c.settings);
        EXPECT_TRUE(note.line.startsWith(c.line)) << note.line.toStdString();
        EXPECT_TRUE(note.line.endsWith(c.advice)) << note.line.toStdString();
    }
}

// An upload of the fixture's database with a record of each file changed, stopped after its
// moves with its list: the folder's sync after the last move fails.
void stop_after_the_moves(const QString& folder)
{
    auto syncs = std::make_shared<int>(0);
    auto moves = std::make_shared<int>(0);
    WriteSeams seams;
    seams.move = [moves](const QString& from, const QString& to) {
        ++*moves;
        return default_move_file()(from, to);
    };
    seams.sync = [syncs, moves](const QString& path) -> std::optional<SystemRefusal> {
        // The set's manifest, then one sync a move: the one after the last fails.
        if (*moves == 8 && ++*syncs == 1)
            return SystemRefusal(EIO);
        return sync_folder(path);
    };
    const auto handler = read(folder, seams);
    handler->global_settings.entries()[0]->container().no_tl = 7;
    handler->units.entries()[0]->container().nopt = 9;
    handler->points.entries()[0]->container().ident = QStringLiteral("ИЗМ");
    handler->diagrams.entries()[0]->set_value("ident", Value(QStringLiteral("СХЕМА")));
    handler->fields.entries()[0]->set_value("header.number", Value(77));
    handler->routes.entries()[0]->container().noms = 3;
    handler->spec_route_links.entries()[0]->set_value("header.number", Value(77));
    handler->capture_specs.entries()[0]->container().level1 = 1.0f;
    EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(manifest_name())));
    EXPECT_EQ(*moves, 8);
}

// Fault: TRAINS.DAT moved in, then its first 4 KB lost (its records are longer): the record read
// as whole, the glid zeros, and the reading took the file as the collector's own change,
// "finished", removing the copy of TRAINS.DAT as it was.
TEST(StoppedReading, AMovedFileThatLostAPageInsideARecordKeepsItsCopyAndIsNamed)
{
    ASSERT_GT(record_size<unit_struct>(), 4096u);
    const Folder folder;
    stop_after_the_moves(folder.path());
    const QString trains = folder.file(QStringLiteral("TRAINS.DAT"));
    const QByteArray copy = read_file(folder.file(QStringLiteral("TRAINS.TVR")));
    zero(trains, 0, 4096);
    const auto handler = read(folder.path());
    ASSERT_TRUE(handler->stopped_write_note());
    const StoppedWriteOutcome& note = *handler->stopped_write_note();
    EXPECT_NE(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
    EXPECT_FALSE(note.line.contains("files are in place")) << note.line.toStdString();
    EXPECT_TRUE(note.line.contains("TRAINS.DAT")) << note.line.toStdString();
    EXPECT_EQ(read_file(folder.file(QStringLiteral("TRAINS.TVR"))), copy);
    EXPECT_TRUE(note.is_failure()) << "said in red";
    // Bytes of a record naming no database are not whole records; the settings name none.
    const Folder plain;
    const auto whole = read(plain.path());
    QByteArray units = read_file(plain.file(QStringLiteral("TRAINS.DAT")));
    EXPECT_TRUE(whole->units.reads_whole(units));
    units.replace(0, 4096, QByteArray(4096, 0));
    EXPECT_FALSE(whole->units.reads_whole(units));
    EXPECT_TRUE(whole->global_settings.reads_whole(read_file(plain.file(QStringLiteral("GLOBALS.DAT")))));
}

// Where the stopped upload's note names a file as lost, the reading does not say it again; the
// note's advice names the databases to upload, the unknown by id from the project that made it.
TEST(StoppedReading, AFileTheStoppedUploadsNoteNamesLostIsNotSaidTwice)
{
    const auto folder = folder_with_another_database();
    stop_after_the_moves(folder->path());
    const QString trains = folder->file(QStringLiteral("TRAINS.DAT"));
    zero(trains, 0, QFileInfo(trains).size());
    ASSERT_TRUE(QFile::remove(folder->file(QStringLiteral("TRAINS.TVR"))));
    const auto handler = read(folder->path());
    ASSERT_TRUE(handler->stopped_write_note());
    const StoppedWriteOutcome& note = *handler->stopped_write_note();
    EXPECT_EQ(note.lost, QStringList{"TRAINS.DAT"});
    EXPECT_FALSE(handler->lost_records_note());
    EXPECT_TRUE(note.line.endsWith(QStringLiteral(
                                       ". Upload the database North plant again before using the collector: that "
                                       "upload writes a whole set. What TRAINS.DAT held of the other databases made "
                                       "in a project that the collector holds is gone too: upload the database "
                                       "with the id %1 to it again as well, from the project that made it")
                                       .arg(other_glid)))
        << note.line.toStdString();
}

// Fault: an upload whose list could not be removed once its files were in place ended as if
// nothing were left.
TEST(StoppedReading, AnUploadWhoseListCannotBeRemovedSaysSo)
{
    const Folder folder;
    const QString list = folder.file(manifest_name());
    WriteSeams seams;
    // Once the copy is gone, something the system cannot remove as a file takes the list's name.
    seams.sync = [&](const QString& path) -> std::optional<SystemRefusal> {
        if (QFileInfo(list).isFile() && !QFileInfo::exists(folder.file(QStringLiteral("POINTS.TVS"))) &&
            !QFileInfo::exists(folder.file(QStringLiteral("POINTS.TVR")))) {
            EXPECT_TRUE(QFile::remove(list));
            EXPECT_TRUE(QDir().mkpath(QDir(list).filePath(QStringLiteral("held"))));
        }
        return sync_folder(path);
    };
    const auto handler = read(folder.path(), seams);
    handler->points.entries()[0]->container().ident = QStringLiteral("ИЗМ");
    const std::optional<QString> stays = handler->save_files(upload_files(*handler));
    ASSERT_TRUE(stays);
    EXPECT_TRUE(stays->startsWith("The files are in place on the collector, but " + manifest_name() + " left on " +
                                  folder.path() + " cannot be removed: "))
        << stays->toStdString();
    EXPECT_TRUE(stays->endsWith("; reading the collector again removes it")) << stays->toStdString();
    EXPECT_EQ(read_file(folder.file(QStringLiteral("POINTS.DAT"))), handler->points.encode());
    // A whole upload leaves nothing to say.
    EXPECT_TRUE(QDir(list).removeRecursively());
    const auto again = read(folder.path());
    again->points.entries()[0]->container().ident = QStringLiteral("ИЗМ2");
    EXPECT_FALSE(again->save_files(upload_files(*again)));
}

}  // namespace
}  // namespace tervalis::pellix::testing
