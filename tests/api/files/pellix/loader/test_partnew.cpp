// The folder's note of the databases an upload of another one left part new: said at every reading
// while the folder holds records of them, never believed past its check, and ended by an upload of
// each, whichever reading puts it in place.

#include "staging_testing.h"

#include "api/files/pellix/loader/partnew.h"

namespace tervalis::pellix::testing {
namespace {

const QString note_name = QStringLiteral("TVPART.TVM");

void write_note(const QString& folder, const QByteArray& text)
{
    fixture::write_file(folder, note_name, text);
}

QByteArray note_of(std::uint64_t glid, const QString& name)
{
    return detail::part_new_text({{glid, name}});
}

std::optional<PartNewNote> note_read(const QString& folder, const DatabaseNames& names = {})
{
    PellixHandler handler(folder);
    handler.set_database_names(names);
    handler.load_database();
    return handler.part_new_note();
}

// A note whose check holds names the databases of which the folder holds records, as the project
// names them, else as the note does; one that fails its check, or whose fields do not agree, is
// damaged and said so, every database made in a project that the folder holds taken as part new.
TEST(PartNew, TheNoteIsSaidAtEveryReadingAsFarAsItsCheckAndTheFolderHoldPartNewNoteFault)
{
    const QString id = QString::number(fixture::project_glid);
    const QString named_south = "The database South plant, whose upload stopped, stays on the collector as the stop "
                                "left it, part new: upload South plant before using the collector";
    const QString damaged = "TVPART.TVM, the collector's note of the databases whose upload stopped and which stay "
                            "on it part new, is damaged: which they are cannot be told. Before using the collector, "
                            "upload the database with the id " +
                            id + " to it again from the project that made it";
    QByteArray changed = note_of(fixture::project_glid, QStringLiteral("South plant"));
    changed[changed.indexOf("South")] = 'N';
    const QByteArray whole = note_of(fixture::project_glid, QStringLiteral("South plant"));
    struct Case {
        const char* what;
        QByteArray note;
        DatabaseNames names;
        std::optional<QString> line;  // none: nothing said
        QStringList bar;
    };
    const Case cases[] = {
        {"named by the note", whole, {}, named_south, {"South plant"}},
        {"named by the project", note_of(fixture::project_glid, QString()),
         [](std::uint64_t) { return std::optional<QString>(QStringLiteral("South plant")); }, named_south,
         {"South plant"}},
        {"named by neither", note_of(fixture::project_glid, QString()), {},
         "The database with the id " + id + ", whose upload stopped, stays on the collector as the stop left it, "
                                            "part new: upload it again from the project that made it before using "
                                            "the collector",
         {"the database with the id " + id}},
        {"of a database the folder holds no record of", note_of(77, QStringLiteral("East plant")), {}, std::nullopt, {}},
        {"a byte changed", changed, {}, damaged, {"the database with the id " + id}},
        {"cut by its end line", whole.left(whole.lastIndexOf("END")), {}, damaged, {"the database with the id " + id}},
        {"naming a database made on the collector, sealed",
         detail::part_new_text({{fixture::device_glid, QStringLiteral("Own")}}), {}, damaged,
         {"the database with the id " + id}},
        {"naming a database twice, sealed",
         detail::part_new_text({{fixture::project_glid, QStringLiteral("A")}, {fixture::project_glid, QStringLiteral("B")}}),
         {}, damaged, {"the database with the id " + id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        fixture::write_folder(folder.path());
        write_note(folder.path(), c.note);
        for (int reading = 0; reading < 2; ++reading) {
            const std::optional<PartNewNote> note = note_read(folder.path(), c.names);
            ASSERT_EQ(note.has_value(), c.line.has_value());
            if (!note)
                continue;
            EXPECT_EQ(note->line, *c.line);
            EXPECT_EQ(note->names, c.bar);
            EXPECT_EQ(note->glids, QList<std::uint64_t>{fixture::project_glid});
        }
        EXPECT_EQ(between::file_in(folder.path(), note_name), c.note) << "a reading leaves the note as it is";
    }
}

// A damaged note stands for every database made in a project that the folder holds: an upload of
// one takes that one out and names the others, so that each upload of them ends it.
TEST(PartNew, AnUploadOverADamagedNoteNamesTheOtherDatabasesTheFolderHoldsPartNewNoteFault)
{
    QTemporaryDir folder;
    fixture::write_folder(folder.path());
    write_note(folder.path(), "TERVALIS PART NEW 1\nDATABASE\t1\n");
    {
        PellixHandler handler(folder.path());
        handler.load_database();
        ASSERT_TRUE(handler.part_new_note() && handler.part_new_note()->damaged);
        handler.drop_part_new(99);
        ASSERT_TRUE(handler.part_new_note());
        EXPECT_FALSE(handler.part_new_note()->damaged);
    }
    const std::optional<PartNewNote> note = note_read(folder.path());
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->damaged);
    EXPECT_EQ(note->glids, QList<std::uint64_t>{fixture::project_glid});
    PellixHandler handler(folder.path());
    handler.load_database();
    handler.drop_part_new(fixture::project_glid);
    EXPECT_FALSE(handler.part_new_note());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(note_name)));
    EXPECT_FALSE(note_read(folder.path()));
}

// An upload of a database the note names that stopped and that a reading then put in place makes
// the database whole: that reading takes it out of the note. One the reading undoes leaves it as
// it was, part new, and the note says so still.
TEST(PartNew, AReadingThatFinishesAnUploadOfTheDatabaseTakesItOutOfTheNotePartNewNoteFault)
{
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "undone");
        const RemovableFolder folder;
        write_note(folder.mount, note_of(fixture::project_glid, QStringLiteral("South plant")));
        {
            const auto handler = loaded(folder.mount, moves_stopped_after(3, folder));
            change(*handler);
            EXPECT_THROW(handler->save_files(upload_files(*handler), {},
                                             UploadLocks{fixture::project_glid, QStringLiteral("South plant"),
                                                         QStringLiteral("/p.tvp"), {{1, 1, 1}}}),
                         CollectorWriteError);
        }
        ASSERT_TRUE(QDir().rename(folder.away, folder.mount));
        // The collector measured into a file not moved in yet: the upload is undone.
        if (!finished)
            fixture::measure(folder.mount, {QStringLiteral("TRAINS.DAT")});
        PellixHandler handler(folder.mount);
        handler.load_database();
        ASSERT_TRUE(handler.stopped_write_note());
        EXPECT_EQ(handler.stopped_write_note()->end, finished ? StoppedWriteEnd::FINISHED : StoppedWriteEnd::UNDONE)
            << handler.stopped_write_note()->line.toStdString();
        EXPECT_EQ(handler.part_new_note().has_value(), !finished);
        EXPECT_EQ(QFileInfo::exists(QDir(folder.mount).filePath(note_name)), !finished);
    }
}

// Marks alone beside the files, as an upload of the database leaves them stopped before it staged
// anything, did no work: the reading that removes them leaves the database in the note, part new
// as it was (MarksAloneFault).
TEST(PartNew, AReadingThatRemovesMarksAloneLeavesTheDatabaseInTheNotePartNewMarksAloneFault)
{
    QTemporaryDir folder;
    fixture::write_folder(folder.path());
    const QByteArray note = note_of(fixture::project_glid, QStringLiteral("South plant"));
    write_note(folder.path(), note);
    fixture::write_file(folder.path(), QStringLiteral("POINTS.TVA"), {});
    {
        PellixHandler handler(folder.path());
        handler.load_database();
        ASSERT_TRUE(handler.stopped_write_note());
        ASSERT_EQ(handler.stopped_write_note()->end, StoppedWriteEnd::FINISHED);
        ASSERT_EQ(handler.stopped_write_note()->database, fixture::project_glid);
        ASSERT_TRUE(handler.stopped_write_was_marks_alone());
        ASSERT_TRUE(handler.part_new_note());
        EXPECT_EQ(handler.part_new_note()->glids, QList<std::uint64_t>{fixture::project_glid});
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("POINTS.TVA"))));
    EXPECT_EQ(between::file_in(folder.path(), note_name), note);
    EXPECT_TRUE(note_read(folder.path()));
}

}  // namespace
}  // namespace tervalis::pellix::testing
