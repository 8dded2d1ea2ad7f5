// The plan a reading puts on the device before it ends what a stopped upload left: believed only
// whole, agreeing with itself and of the folder it is in; and the files the program writes for its
// own repairs, read whatever their contents.

#include "staging_testing.h"

#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"

#include "support/logcapture.h"
#include "support/testing.h"

#include <QFileInfo>

#include <cerrno>
#include <random>

namespace tervalis::pellix::testing {
namespace {

using detail::ChangedFile;
using detail::FolderContents;
using detail::Listed;
using detail::PlanStep;
using detail::ReadingPlan;
using Kind = PlanStep::Kind;

const QString plan_name = QStringLiteral("TVPLAN.TVM");

// The locks an upload names in its list, of the database whose records it writes.
UploadLocks north_plant()
{
    UploadLocks locks;
    locks.glid = fixture::project_glid;
    locks.database = QStringLiteral("North plant");
    locks.project = QStringLiteral("/projects/North.tvp");
    locks.specs = {{1, 1, 1}, {1, 2, 1}, {2, 1, 3}};
    return locks;
}

// The changed database's upload to the folder, stopped once `moved` of its staged files are in
// place, the folder away; with its list of files lost where `list` is false; its records changed
// as in the round given. Returns the folder as
// the upload leaves it whole.
Contents stop_upload(const RemovableFolder& folder, int moved, bool list = true, int round = 0,
                     const UploadLocks& locks = north_plant())
{
    auto count = std::make_shared<int>(0);
    WriteSeams seams;
    seams.move = [&folder, count, moved](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (from.endsWith(QLatin1String(".TVS")) && (*count)++ == moved) {
            folder.remove();
            return SystemRefusal(ENOENT);
        }
        return default_move_file()(from, to);
    };
    const auto handler = loaded(folder.mount, seams);
    change(*handler, round);
    const Contents done = saved(folder.before, *handler);
    EXPECT_THROW(handler->save_files(upload_files(*handler), {}, locks), CollectorWriteError);
    if (!list) {
        EXPECT_TRUE(QFile::remove(QDir(folder.away).filePath(manifest_name())));
    }
    return done;
}

// What a reading of a folder ended with: what it said, and the folder it left.
struct Read {
    std::optional<StoppedWriteOutcome> note;
    Contents files;
};

Read read_through(const Contents& files)
{
    const auto folder = folder_of(files);
    tervalis::testing::LogCapture log;
    const auto handler = loaded(folder->path());
    Read read{handler->stopped_write_note(), folder->contents()};
    if (read.note)
        read.note->line.replace(folder->path(), QStringLiteral("<folder>"));
    return read;
}

// The text with its end line made again: the check of a text changed as a writer would have
// written it.
QByteArray resealed(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && lines.last().startsWith("END"))
        lines.removeLast();
    const QByteArray head = lines.isEmpty() ? QByteArray() : lines.takeFirst();
    QByteArray body;
    for (const QByteArray& line : std::as_const(lines))
        body += line + '\n';
    return detail::framed(head, body, lines.size());
}

// A stop of an upload and the folder as a reading stopped once its plan was on the device left it,
// with how a reading that goes through ends it.
struct StoppedReading {
    explicit StoppedReading(int moved, bool list = true, int round = 0)
        : StoppedReading([&](const RemovableFolder& folder) { return stop_upload(folder, moved, list, round); })
    {
    }
    // Of the stop that make leaves in the folder, away, returning the folder as its upload leaves
    // it whole.
    explicit StoppedReading(const std::function<Contents(const RemovableFolder& folder)>& make)
    {
        {
            const RemovableFolder folder;
            before = folder.before;
            done = make(folder);
            // Written, moved to its name, synced: pulled at the step after.
            EXPECT_TRUE(read_pulled_at(4, folder).pulled);
            left = Folder::contents_of(folder.away);
        }
        EXPECT_TRUE(left.count(plan_name));
        plan = left[plan_name];
        whole = read_through(left);
        EXPECT_TRUE(whole.note);
    }

    // The folder with the plan given in place of its own.
    Contents with_plan(const QByteArray& text) const
    {
        Contents files = left;
        files[plan_name] = text;
        return files;
    }

    Contents before;
    Contents done;
    Contents left;
    QByteArray plan;
    Read whole;
};

// The folder's plan not carried on: left as it is, said in red, nothing removed.
void expect_refused(const Contents& files, const Read& read)
{
    ASSERT_TRUE(read.note);
    EXPECT_EQ(read.note->end, StoppedWriteEnd::LEFT) << read.note->line.toStdString();
    EXPECT_TRUE(read.note->kept);
    EXPECT_EQ(differing(read.files, files), QStringList());
}

// Either refused, or ended as the plan's own reading ends it.
void expect_refused_or_same_end(const StoppedReading& stopped, const Contents& files, const Read& read)
{
    ASSERT_TRUE(read.note);
    if (read.note->end == StoppedWriteEnd::LEFT && differing(read.files, files).isEmpty())
        return;
    EXPECT_EQ(read.note->end, stopped.whole.note->end) << read.note->line.toStdString();
    EXPECT_EQ(differing(read.files, stopped.whole.files), QStringList());
    EXPECT_EQ(read.note->finished, stopped.whole.note->finished);
    EXPECT_EQ(read.note->lost, stopped.whole.note->lost);
}

// The text with the first occurrence of from replaced.
QByteArray replaced_once(const QByteArray& text, const QByteArray& from, const QByteArray& to)
{
    QByteArray changed = text;
    const qsizetype at = changed.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    if (at >= 0)
        changed.replace(at, from.size(), to);
    return changed;
}

// Fault: one bit of a plan changed was carried on as truth: a STATE line that said a whole list
// where the stop had none made every reading read the list that was not there (a crash); SAY END,
// SAY STAYS, a lock line or a checksum changed were acted on. The plan ends with a check of its
// whole text and every field is checked against the others: a plan changed, even as a writer would
// have written it, is damaged, said so by its name with the database to upload, and nothing is
// removed.
TEST(ReadingPlan, APlanChangedInAnyOfItsFieldsIsDamagedAndNothingIsRemovedDamagedPlanFault)
{
    const StoppedReading stopped(3);
    ASSERT_EQ(stopped.whole.note->end, StoppedWriteEnd::FINISHED) << stopped.whole.note->line.toStdString();
    // Nothing moved, the list lost: the staged files and copies are removed.
    const StoppedReading unlisted(0, false);
    struct Change {
        const char* name;
        const StoppedReading* of;
        QByteArray from;
        QByteArray to;
    };
    // What the collector keeps of the settings, which are not moved in yet.
    const qsizetype kept_at = stopped.plan.indexOf("KEEPS\tGLOBALS.DAT\t");
    ASSERT_GE(kept_at, 0);
    const QByteArray kept_line = stopped.plan.mid(kept_at, stopped.plan.indexOf('\n', kept_at) + 1 - kept_at);
    QByteArray kept_changed = kept_line;
    kept_changed[kept_changed.size() - 2] = kept_line[kept_line.size() - 2] == '0' ? '1' : '0';
    const QByteArray list_size = QByteArray::number(stopped.left.at(manifest_name()).size());
    const Change changes[] = {
        {"the state says a whole list where there was none", &unlisted, "STATE\t0\t", "STATE\t1\t"},
        {"the state says a damaged list", &stopped, "STATE\t1\t", "STATE\t2\t"},
        {"the end said is undone", &stopped, "SAY\tEND\t0", "SAY\tEND\t1"},
        {"the plan stays", &stopped, "SAY\tSTAYS\t0", "SAY\tSTAYS\t1"},
        {"what the stop left is kept", &stopped, "SAY\tKEPT\t0", "SAY\tKEPT\t1"},
        {"a file said lost", &stopped, "SAY\tLOST\t", "SAY\tLOST\tROUTES.DAT,"},
        {"the locks of another database", &stopped, "\nLOCK\t103487236997186\t", "\nLOCK\t103487236997187\t"},
        {"the database said", &stopped, "SAY\tDATABASE\t103487236997186", "SAY\tDATABASE\t103487236997187"},
        {"the database locked", &stopped, "\nLOCK\t", "\nLOCKALL\t"},
        {"what the collector keeps of a file", &stopped, kept_line, kept_changed},
        {"what the collector keeps of a file not said", &stopped, kept_line, ""},
        {"a step's target one bit off", &stopped, "\tGLOBALS.DAT\t\t", "\tGLOBALR.DAT\t\t"},
        {"a step's file one bit off", &stopped, "STEP\t0\tGLOBALS.TVS\t", "STEP\t0\tGLOBALR.TVS\t"},
        {"a step's kind", &stopped, "STEP\t0\t", "STEP\t1\t"},
        {"a removal made tolerated", &stopped, "TRAINS.TVR\t\t\t-1\t-\t0", "TRAINS.TVR\t\t\t-1\t-\t1"},
        {"a file's checksum as found", &stopped, "FILE\tGLOBALS.DAT\t168\t1", "FILE\tGLOBALS.DAT\t168\t0"},
        {"a file found said to be another", &stopped, "FOUND\tGLOBALS.DAT\t", "FOUND\tGLOBALR.DAT\t"},
        {"a file found's checksum", &stopped, "FOUND\tGLOBALS.DAT\t168\t1", "FOUND\tGLOBALS.DAT\t168\t0"},
        {"a target found said not to read", &stopped, "\t0\t1\t0\t1\t1\t-\t-\n", "\t0\t0\t0\t1\t1\t-\t-\n"},
        {"a target found as moved in said not the collector's", &stopped, "\t0\t1\t0\t1\t1\t-\t-\n",
         "\t0\t1\t0\t1\t1\t5:2:2\t-\n"},
        {"the list's checksum", &stopped, "LIST\t" + list_size + '\t', "LIST\t" + QByteArray::number(list_size.toLongLong() - 1) + '\t'},
        {"a file the list names", &stopped, "LISTED\tGLOBALS.TVS\tGLOBALS.DAT\t168\tb", "LISTED\tGLOBALS.TVS\tGLOBALS.DAT\t168\tc"},
        {"the database", &stopped, "LISTLOCKS\t", "LISTLOCKS\t1"},
        {"the set of the list", &stopped, "LISTSET\t", "LISTSET\tTRAINS.DAT,"},
        {"a file put in", &stopped, "WORDS\tPUT_IN\tGLOBALS.DAT,", "WORDS\tPUT_IN\t"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const QByteArray changed = replaced_once(c.of->plan, c.from, c.to);
        for (const bool sealed : {false, true}) {
            SCOPED_TRACE(sealed ? "sealed again" : "as changed");
            const Contents files = c.of->with_plan(sealed ? resealed(changed) : changed);
            const Read read = read_through(files);
            expect_refused(files, read);
            ASSERT_TRUE(read.note);
            EXPECT_TRUE(read.note->line.contains(QStringLiteral("(TVPLAN.TVM is damaged)"))) << read.note->line.toStdString();
            // The list beside it names the database to upload again.
            if (c.of == &stopped) {
                EXPECT_TRUE(read.note->line.contains(QStringLiteral("upload the database North plant again")))
                    << read.note->line.toStdString();
                EXPECT_EQ(read.note->database, fixture::project_glid);
            }
        }
    }
}

// A plan, a list or a list of locks whose text is not the one its checksum was made of is not
// believed, even where every field still agrees: a changed line the plan does not act on, a
// changed name of the database.
TEST(ReadingPlan, AFileWhoseTextIsNotWhatItsChecksumSaysIsNotBelievedChecksumFault)
{
    const StoppedReading stopped(3);
    const Contents files = stopped.with_plan(replaced_once(stopped.plan, "SAY\tLINE\tThe", "SAY\tLINE\tthe"));
    const Read read = read_through(files);
    expect_refused(files, read);
    const QStringList records = upload_names(*loaded(Folder().path()));
    const QByteArray list = stopped.left.at(manifest_name());
    EXPECT_EQ(detail::manifest_in(list, records).kind, stopped::FolderState::List::WHOLE);
    EXPECT_EQ(detail::manifest_in(replaced_once(list, "North", "North "), records).kind,
              stopped::FolderState::List::DAMAGED);
    const Folder folder(std::nullopt);
    const QByteArray locks = detail::locks_text({north_plant()});
    fixture::write_file(folder.path(), locks_name(), locks);
    EXPECT_EQ(noted_locks(folder.path(), {}), QList<UploadLocks>{north_plant()});
    fixture::write_file(folder.path(), locks_name(), replaced_once(locks, "North", "North "));
    tervalis::testing::LogCapture log;
    EXPECT_EQ(noted_locks(folder.path(), {}), QList<UploadLocks>());
}

// The text in the form written before texts had a checksum: its head given, the end line its
// count alone.
QByteArray unchecked(const QByteArray& text, const QByteArray& head)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    lines.removeLast();
    lines[0] = head;
    return lines.join('\n') + "\nEND " + QByteArray::number(lines.size() - 1) + '\n';
}

// The upload list without its lines of what the collector keeps, as forms before them wrote it.
QByteArray without_keeps(const QByteArray& list)
{
    QList<QByteArray> lines = list.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.startsWith("KEEPS\t"); });
    return lines.join('\n');
}

// The plan in the third form, written before plans held why the collector could not have made a
// target they found: its lines of what was found without those two fields.
QByteArray of_third_form(const QByteArray& plan)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : plan.split('\n')) {
        QList<QByteArray> fields = line.split('\t');
        if (fields.first() == "FOUND")
            fields = fields.mid(0, fields.size() - 2);
        lines << fields.join('\t');
    }
    lines[0] = "TERVALIS READING PLAN 3";
    return resealed(lines.join('\n'));
}

// The plan in the second form, written before plans held what the collector keeps of each file:
// without those lines, and with the capture specifications of the locks it finishes after their
// database.
QByteArray of_second_form(const QByteArray& plan, const QList<std::array<std::uint16_t, 3>>& specs)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : of_third_form(plan).split('\n')) {
        if (line.startsWith("KEEPS\t"))
            continue;
        lines << line;
        if (line.startsWith("LOCK\t"))
            for (const auto& [unit, point, spec] : specs)
                lines << "SPEC\t" + QByteArray::number(unit) + '\t' + QByteArray::number(point) + '\t' +
                             QByteArray::number(spec);
    }
    lines[0] = "TERVALIS READING PLAN 2";
    return resealed(lines.join('\n'));
}

// The second form of the plan made first: its list's text in the plan, no checksum.
QByteArray of_first_form(const QByteArray& second, const QByteArray& list)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : second.split('\n'))
        if (line.startsWith("LIST"))
            continue;
        else if (line.startsWith("WORDS\tASIDE"))
            lines << "WORDS\tLIST\t+" + list.toPercentEncoding() << line;
        else
            lines << line;
    return unchecked(lines.join('\n'), "TERVALIS READING PLAN 1");
}

// A plan, a list or a list of locks of the forms written before they had a checksum (a collector
// may carry one) is read as it was: the plan of the first form holds the list's text; and so is a
// plan of the form written before it held what the collector keeps of each file.
TEST(ReadingPlan, TheFormsWrittenBeforeTheChecksumAreStillRead)
{
    const StoppedReading stopped(3);
    const QByteArray third = of_third_form(stopped.plan);
    const std::optional<ReadingPlan> of_third = detail::plan_in(third);
    ASSERT_TRUE(of_third);
    EXPECT_TRUE(of_third->locks_of_list);
    const Read read_third = read_through(stopped.with_plan(third));
    ASSERT_TRUE(read_third.note);
    EXPECT_EQ(read_third.note->line, stopped.whole.note->line);
    EXPECT_EQ(differing(read_third.files, stopped.whole.files), QStringList());
    const QByteArray second = of_second_form(stopped.plan, north_plant().specs);
    const std::optional<ReadingPlan> of_second = detail::plan_in(second);
    ASSERT_TRUE(of_second);
    EXPECT_TRUE(of_second->checked);
    EXPECT_FALSE(of_second->locks_of_list);
    EXPECT_EQ(of_second->outcome.finished, north_plant());
    const Read read_second = read_through(stopped.with_plan(second));
    ASSERT_TRUE(read_second.note);
    EXPECT_EQ(read_second.note->line, stopped.whole.note->line);
    EXPECT_EQ(read_second.note->finished, north_plant());
    EXPECT_EQ(differing(read_second.files, stopped.whole.files), QStringList());
    const QByteArray first = of_first_form(second, stopped.left.at(manifest_name()));
    const std::optional<ReadingPlan> plan = detail::plan_in(first);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->checked);
    const Read read = read_through(stopped.with_plan(first));
    ASSERT_TRUE(read.note);
    EXPECT_EQ(read.note->end, stopped.whole.note->end) << read.note->line.toStdString();
    EXPECT_EQ(read.note->line, stopped.whole.note->line);
    EXPECT_EQ(differing(read.files, stopped.whole.files), QStringList());
    const QStringList records = upload_names(*loaded(Folder().path()));
    const QByteArray list = stopped.left.at(manifest_name());
    const detail::Manifest named =
        detail::manifest_in(unchecked(without_keeps(list), "TERVALIS STAGED FILES 6"), records);
    EXPECT_EQ(named.kind, stopped::FolderState::List::WHOLE);
    EXPECT_EQ(named.files.size(), detail::manifest_in(list, records).files.size());
    EXPECT_EQ(named.locks, north_plant());
    const Folder folder(std::nullopt);
    for (const QByteArray head : {"TERVALIS LOCKS 1", "TERVALIS LOCKS 2"}) {
        fixture::write_file(folder.path(), locks_name(), unchecked(detail::locks_text({north_plant()}), head));
        EXPECT_EQ(noted_locks(folder.path(), {}), QList<UploadLocks>{north_plant()}) << head.toStdString();
    }
}

// Fault: a plan's locks were checked against the list acted upon only for a whole list: the
// database of a LOCKALL line changed and the plan sealed again was carried on, the set's capture
// specifications left unlocked; and a plan of the first form was carried on with a SPEC line
// changed, which locked a capture specification the collector does not hold and left one it holds
// unlocked. Every lock a plan carries on is the list's, or every capture specification of the
// database the list and the plan name, in every form.
TEST(ReadingPlan, EveryLockAPlanCarriesOnIsTheListsInEveryFormPlanLocksFault)
{
    // All eight moved, the list cut after the line of its database: it locks every capture
    // specification of that database the collector holds.
    const StoppedReading damaged([](const RemovableFolder& folder) {
        const Contents done = stop_upload(folder, 7);
        const QDir dir(folder.away);
        EXPECT_TRUE(QFile::remove(dir.filePath(QStringLiteral("GLOBALS.DAT"))));
        EXPECT_TRUE(
            QFile::rename(dir.filePath(QStringLiteral("GLOBALS.TVS")), dir.filePath(QStringLiteral("GLOBALS.DAT"))));
        const QByteArray list = read_file(dir.filePath(manifest_name()));
        const qsizetype lock = list.indexOf("\nLOCK\t");
        EXPECT_GT(lock, 0);
        fixture::write_file(folder.away, manifest_name(), list.left(list.indexOf('\n', lock + 1) + 1));
        return done;
    });
    ASSERT_EQ(damaged.whole.note->end, StoppedWriteEnd::FINISHED) << damaged.whole.note->line.toStdString();
    ASSERT_TRUE(damaged.whole.note->finished);
    ASSERT_TRUE(damaged.whole.note->finished->every_spec);
    const StoppedReading whole(3);
    ASSERT_EQ(whole.whole.note->finished, north_plant());
    const QByteArray second = of_second_form(whole.plan, north_plant().specs);
    const QByteArray first = of_first_form(second, whole.left.at(manifest_name()));
    const QByteArray glid = QByteArray::number(fixture::project_glid);
    const QByteArray other = QByteArray::number(fixture::project_glid + 1);
    struct Change {
        const char* name;
        const StoppedReading* of;
        QByteArray plan;
        QList<std::pair<QByteArray, QByteArray>> changes;
    };
    const Change changes[] = {
        {"the database of every capture specification", &damaged, damaged.plan,
         {{"LOCKALL\t" + glid, "LOCKALL\t" + other}}},
        {"the database of every capture specification, and the database said", &damaged, damaged.plan,
         {{"LOCKALL\t" + glid, "LOCKALL\t" + other}, {"SAY\tDATABASE\t" + glid, "SAY\tDATABASE\t" + other}}},
        {"the name of the database of every capture specification", &damaged, damaged.plan,
         {{"LOCKALL\t" + glid + "\tNorth", "LOCKALL\t" + glid + "\tSouth"}}},
        {"a capture specification to lock, of the second form", &whole, second, {{"SPEC\t2\t1\t3", "SPEC\t2\t1\t2"}}},
        {"a capture specification not locked, of the second form", &whole, second, {{"SPEC\t2\t1\t3\n", ""}}},
        {"a capture specification to lock, of the first form", &whole, first, {{"SPEC\t2\t1\t3", "SPEC\t2\t1\t2"}}},
        {"a capture specification not locked, of the first form", &whole, first, {{"SPEC\t2\t1\t3\n", ""}}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        QByteArray changed = c.plan;
        for (const auto& [from, to] : c.changes)
            changed = replaced_once(changed, from, to);
        const Contents files = c.of->with_plan(c.plan == first ? unchecked(changed, "TERVALIS READING PLAN 1")
                                                                : resealed(changed));
        expect_refused(files, read_through(files));
    }
}

// Every field of a plan changed (a flag turned, a number or a name one bit off), each line taken
// out, sealed again as a writer would have written it; and cut at every length: each is refused,
// or, where it still says what its reading found and did, ends as that reading ends it.
TEST(ReadingPlan, EachFieldChangedEachLineOutOrTheTextCutIsRefusedOrEndsAsItsReading)
{
    const StoppedReading stopped(3);
    const QList<QByteArray> lines = stopped.plan.split('\n');
    for (qsizetype i = 1; i + 2 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        for (qsizetype f = 1; f <= fields.size(); ++f) {
            QList<QByteArray> changed_lines = lines;
            if (f == fields.size()) {
                changed_lines.removeAt(i);
            } else {
                QList<QByteArray> changed = fields;
                QByteArray& field = changed[f];
                if (field == "0" || field == "1")
                    field = field == "0" ? "1" : "0";
                else if (field.isEmpty())
                    field = "x";
                else
                    field[field.size() - 1] = char(field.back() ^ 1);
                changed_lines[i] = changed.join('\t');
            }
            SCOPED_TRACE(::testing::Message() << "line " << i << " (" << lines[i].left(40).toStdString() << "), "
                                              << (f == fields.size() ? "taken out" : "field changed") << " " << f);
            const Contents files = stopped.with_plan(resealed(changed_lines.join('\n')));
            expect_refused_or_same_end(stopped, files, read_through(files));
        }
    }
    // Cut: in its head, in a line, at a line's end, in its end line.
    for (const qsizetype size : {qsizetype(0), qsizetype(10), stopped.plan.indexOf('\n') + 1, stopped.plan.size() / 2,
                                 stopped.plan.lastIndexOf('\n', stopped.plan.size() - 2) + 1, stopped.plan.size() - 1}) {
        SCOPED_TRACE(::testing::Message() << "cut at " << size);
        const Contents files = stopped.with_plan(stopped.plan.left(size));
        const Read read = read_through(files);
        expect_refused(files, read);
    }
}

// Fault: a plan left by another stop whose files happened to match was carried on, its end said
// of a folder that still held this stop's list and copies. The plan names the list it found and
// every file it found; another folder's plan is not carried on. Fault too: where another stop's
// staged file stood beside the files, the words said that the staged file "is neither as the
// reading found it nor as it leaves it", as though the folder had changed: what does not belong is
// the plan, and the words say so.
TEST(ReadingPlan, AnotherStopsPlanIsNotCarriedOnForeignPlanFault)
{
    // Nothing moved: with its list, and with its list lost; three moved, of two uploads.
    const StoppedReading listed(0);
    const StoppedReading unlisted(0, false);
    const StoppedReading moved(3);
    const StoppedReading other(3, true, 1);
    const QString foreign = QStringLiteral("The plan TVPLAN.TVM that a reading left on <folder> is not of what the stopped "
                                           "upload left there: ");
    struct Case {
        const StoppedReading* plan_of;
        const StoppedReading* folder;
        QString said;
    };
    const Case cases[] = {
        {&unlisted, &listed, foreign + "it does not name TVUPLOAD.TVM, which the stop left beside the files"},
        // Its staged files gone, none moved in: the folder shows no step of that plan.
        {&listed, &unlisted, QStringLiteral("as neither that reading nor the collector changes them: MEASURES.DAT is as "
                                            "it was before the upload")},
        {&moved, &other, foreign + "GLOBALS.TVS is neither as that reading found it nor as it leaves it, and only an "
                                   "upload or a reading writes it"},
        {&other, &moved, foreign + "it does not name "},
    };
    for (const Case& c : cases) {
        const Contents files = c.folder->with_plan(c.plan_of->plan);
        const Read read = read_through(files);
        expect_refused(files, read);
        ASSERT_TRUE(read.note);
        const QString& line = read.note->line;
        EXPECT_TRUE(line.contains(c.said)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("(TVPLAN.TVM)"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("other than by that reading ("))) << line.toStdString();
    }
}

// Fault: a stray plan beside a clean, whole set (no copy, no list) ended red and named six record
// files as changed ("the count of records in ROUTEMES.DAT is 5014 where the reading left 14"),
// though nothing of the collector changed: the words say the plan is not of this folder, and
// nothing is removed. So they do where a record file of the set is as the plan found it, as a
// GLOBALS.DAT holding the collector's record alone is in every folder (StrayPlanFault).
TEST(ReadingPlan, AStrayPlanBesideAWholeSetIsSaidNotToBeOfTheFolderStrayPlanFault)
{
    const StoppedReading stopped(3);
    Contents whole = between::another_databases_upload();
    whole[plan_name] = stopped.plan;
    std::vector<std::pair<QString, Contents>> cases{{QStringLiteral("another database's whole set"), whole}};
    const std::optional<ReadingPlan> plan = detail::plan_in(stopped.plan);
    ASSERT_TRUE(plan);
    for (const ChangedFile& file : plan->files)
        if (file.name.endsWith(QStringLiteral(".DAT")) && file.before != file.after && whole.count(file.name) &&
            stopped.left.count(file.name) && stopped.left.at(file.name) != whole.at(file.name)) {
            Contents alike = whole;
            alike[file.name] = stopped.left.at(file.name);
            cases.emplace_back(file.name + QStringLiteral(" as the plan found it"), alike);
        }
    ASSERT_GT(cases.size(), 1u);
    for (const auto& [name, files] : cases) {
        SCOPED_TRACE(name.toStdString());
        const Read read = read_through(files);
        expect_refused(files, read);
        ASSERT_TRUE(read.note);
        EXPECT_TRUE(read.note->line.startsWith(
            QStringLiteral("The plan TVPLAN.TVM that a reading left on <folder> is not of this folder: nothing it "
                           "names beside the record files is left")))
            << read.note->line.toStdString();
        EXPECT_FALSE(read.note->line.contains(QStringLiteral("the count of records"))) << read.note->line.toStdString();
    }
}

// The folder of the stop that make leaves, once a reading of it stopped when it had removed
// everything of the stop but its plan.
Contents cleaned_to_the_plan(const std::function<Contents(const RemovableFolder&)>& make)
{
    for (int n = 1;; ++n) {
        const RemovableFolder folder;
        make(folder);
        if (!read_pulled_at(n, folder).pulled) {
            ADD_FAILURE() << "no reading stopped with its plan alone left";
            return {};
        }
        QStringList left = leftovers(folder.away);
        left.removeAll(locks_name());
        if (left == QStringList{plan_name})
            return Folder::contents_of(folder.away);
    }
}

// Three of the upload's files moved, then its staged TRAINS.TVS lost: it is undone.
Contents stop_undone(const RemovableFolder& folder)
{
    const Contents done = stop_upload(folder, 3);
    EXPECT_TRUE(QFile::remove(QDir(folder.away).filePath(QStringLiteral("TRAINS.TVS"))));
    return done;
}

// Nothing of the upload moved, then the collector measured: it is undone, the files left as found.
Contents stop_changed_since(const RemovableFolder& folder)
{
    const Contents done = stop_upload(folder, 0);
    fixture::measure(folder.away, {QStringLiteral("GLOBALS.DAT")});
    return done;
}

// Fault: a reading that removed what a stop left was stopped before its last step, only its plan
// left beside the record files, and the plan of another stop of the same upload (the same list,
// its checksum in the plan) was put in its place: the next reading carried it on, saying
// "finished: its 8 files are in place" over a set whole old, and locking, or "undone" over a set
// whole new, every file that differed taken as the collector's. A folder that holds neither what
// the plan found nor what it leaves, nor what the collector writes over that, is not carried on.
TEST(ReadingPlan, AnotherStopsPlanInAFolderCleanedToThePlanAloneIsNotCarriedOnForeignPlanFault)
{
    const auto finished = [](const RemovableFolder& folder) { return stop_upload(folder, 3); };
    struct Case {
        const char* name;
        std::function<Contents(const RemovableFolder&)> folder;
        std::function<Contents(const RemovableFolder&)> plan;
    };
    const Case cases[] = {
        {"a set finished, the plan of a stop undone", finished, stop_changed_since},
        {"a set undone, the plan of a stop finished", stop_undone, finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contents files = cleaned_to_the_plan(c.folder);
        ASSERT_TRUE(files.count(plan_name));
        // Its own plan ends it as planned: nothing but the plan is left to remove.
        const Read own = read_through(files);
        ASSERT_TRUE(own.note);
        EXPECT_NE(own.note->end, StoppedWriteEnd::LEFT) << own.note->line.toStdString();
        const StoppedReading other(c.plan);
        ASSERT_NE(other.whole.note->end, own.note->end);
        ASSERT_EQ(detail::plan_in(other.plan)->words.list, detail::plan_in(files.at(plan_name))->words.list);
        files[plan_name] = other.plan;
        const Read read = read_through(files);
        expect_refused(files, read);
        EXPECT_FALSE(read.note->finished);
        // Nothing but the plan is beside the files, as beside a set a person changed since.
        EXPECT_TRUE(read.note->line.contains(QStringLiteral("is not of this folder, or its files were changed since by "
                                                            "someone other than the collector")))
            << read.note->line.toStdString();
    }
}

// The collector measured in the folder's files: the files as it wrote them.
Contents measured_in(const Contents& files, const QString& name)
{
    const auto folder = folder_of(files);
    fixture::measure(folder->path(), {name});
    return folder->contents();
}

// Fault: a plan of the form written before plans held what the collector keeps of each file took
// another database's file of as many records as the collector's write: "undone ... What the
// collector wrote since into MEASURES.DAT is kept as it wrote it", MEASURES.TVR and MEASURES.TVS
// removed. Where the plan cannot say what the collector keeps, the copy still beside the file
// does; where none is left, the reading ends red.
TEST(ReadingPlan, APlanOfTheSecondFormTakesWhatTheCollectorKeepsFromTheCopyBesideItOrEndsRedSecondFormFault)
{
    const StoppedReading undone(stop_changed_since);
    ASSERT_EQ(undone.whole.note->end, StoppedWriteEnd::UNDONE) << undone.whole.note->line.toStdString();
    const QString measures = QStringLiteral("MEASURES.DAT");
    const QString copy = QStringLiteral("MEASURES.TVR");
    const Contents second = undone.with_plan(of_second_form(undone.plan, {}));
    ASSERT_TRUE(second.count(copy));
    struct Case {
        const char* name;
        Contents files;
        bool collectors;
        QString said;
    };
    Contents other = second;
    other[measures] = between::another_databases_upload().at(measures);
    const Contents measured = measured_in(second, measures);
    Contents other_alone = other;
    other_alone.erase(copy);
    Contents measured_alone = measured;
    measured_alone.erase(copy);
    const QString untold = QStringLiteral("MEASURES.DAT cannot be checked against what the reading left in it");
    const Case cases[] = {
        {"another database's file of as many records", other, false,
         QStringLiteral("MEASURES.DAT holds other records than the reading left in it")},
        {"the collector's measurement", measured, true,
         QStringLiteral("but for what the collector wrote since into GLOBALS.DAT, MEASURES.DAT, which is kept")},
        {"another database's file of as many records, its copy gone", other_alone, false, untold},
        {"the collector's measurement, its copy gone", measured_alone, false, untold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = read_through(c.files);
        ASSERT_TRUE(read.note);
        EXPECT_TRUE(read.note->line.contains(c.said)) << read.note->line.toStdString();
        EXPECT_EQ(read.files.at(measures), c.files.at(measures));
        if (c.collectors) {
            EXPECT_EQ(read.note->end, StoppedWriteEnd::UNDONE) << read.note->line.toStdString();
        } else {
            expect_refused(c.files, read);
        }
    }
}

// Fault: a plan whose line of what the collector keeps of MEASURES.DAT was damaged and sealed
// again, beside the collector's own measurement, said "MEASURES.DAT changed in fields the
// collector does not write" (without the measurement, "TVPLAN.TVM is damaged"). What the plan says
// the collector keeps of a file's new contents is checked against the list beside it too: the
// words name the plan as damaged either way.
TEST(ReadingPlan, WhatThePlanSaysTheCollectorKeepsIsTheListsOrThePlanIsDamagedKeepsDamagedFault)
{
    // Past the moves, before the copies go.
    Contents left;
    for (int n = 1; left.empty(); ++n) {
        const RemovableFolder folder;
        stop_upload(folder, 3);
        ASSERT_TRUE(read_pulled_at(n, folder).pulled);
        const Contents now = Folder::contents_of(folder.away);
        if (now.count(plan_name) && !now.count(QStringLiteral("MEASURES.TVS")) && now.count(QStringLiteral("MEASURES.TVR")) &&
            !now.count(QStringLiteral("GLOBALS.TVS")))
            left = now;
    }
    const QString measures = QStringLiteral("MEASURES.DAT");
    const QByteArray plan = left.at(plan_name);
    const qsizetype kept_at = plan.indexOf("KEEPS\tMEASURES.DAT\t");
    ASSERT_GE(kept_at, 0);
    for (const int field : {2, 3}) {
        SCOPED_TRACE(field == 2 ? "its keys" : "the bytes the collector does not write");
        QList<QByteArray> fields = plan.mid(kept_at, plan.indexOf('\n', kept_at) - kept_at).split('\t');
        fields[field][0] = fields[field][0] == '0' ? '1' : '0';
        Contents files = left;
        files[plan_name] = resealed(replaced_once(plan, plan.mid(kept_at, plan.indexOf('\n', kept_at) - kept_at),
                                                  fields.join('\t')));
        const Read damaged = read_through(files);
        expect_refused(files, damaged);
        EXPECT_TRUE(damaged.note->line.contains(QStringLiteral("(TVPLAN.TVM is damaged)")))
            << damaged.note->line.toStdString();
        const Contents measured = measured_in(files, measures);
        const Read read = read_through(measured);
        expect_refused(measured, read);
        EXPECT_TRUE(read.note->line.contains(QStringLiteral("(TVPLAN.TVM is damaged)"))) << read.note->line.toStdString();
    }
}

// Fault: an upload stopped after its first move, the line of its list of what the collector keeps
// of MEASURES.DAT damaged and the list sealed again, then the collector measured: the reading ended
// red saying only "MEASURES.DAT changed in fields the collector does not write", though it held the
// collector's write alone. Of a file moved in, nothing but that line tells what the collector keeps:
// the words name the list as what may be damaged (ListKeepsDamagedFault).
TEST(StoppedReading, WhereOnlyTheListTellsWhatTheCollectorKeepsTheWordsNameItListKeepsDamagedFault)
{
    const RemovableFolder folder;
    stop_upload(folder, 1);
    const QByteArray list = read_file(QDir(folder.away).filePath(manifest_name()));
    const qsizetype at = list.indexOf("KEEPS\tMEASURES.DAT\t");
    ASSERT_GE(at, 0);
    const qsizetype end = list.indexOf('\n', at);
    QByteArray line = list.mid(at, end - at);
    const qsizetype fixed = line.lastIndexOf('\t') + 1;
    line[fixed] = line[fixed] == '0' ? '1' : '0';
    fixture::write_file(folder.away, manifest_name(), resealed(list.left(at) + line + list.mid(end)));
    fixture::use_collector(folder.away, fixture::Use::MEASURE);
    const Contents files = Folder::contents_of(folder.away);
    const Read read = read_through(files);
    expect_refused(files, read);
    EXPECT_TRUE(read.note->line.contains(
        QStringLiteral("MEASURES.DAT changed in fields the collector does not write, or the upload list's line of what "
                       "the collector keeps of it is damaged: nothing else left tells which")))
        << read.note->line.toStdString();
}

// Fault: an upload killed while it wrote its locks note left TVLOCK.TVN; its list cut, the
// reading that finished it was stopped at its own rename of TVLOCK.TVN or the sync after it, and
// the next reading said in red that the files changed other than by that reading (TVLOCK.TVN),
// over a whole new set: the plan listed TVLOCK.TVN as a leftover it removes, not as the name its
// own note step writes. The next reading carries it on to its end.
TEST(ReadingPlan, AReadingStoppedInsideItsOwnLocksNoteIsCarriedOnLocksNoteFault)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "stopped at the sync after its rename" : "stopped at its rename");
        const RemovableFolder folder;
        {
            WriteSeams seams;
            seams.open = [&folder](const QString& path) -> std::unique_ptr<QFile> {
                if (path.endsWith(QLatin1String("TVLOCK.TVN")))
                    return std::make_unique<CutByRemoval>(path, folder);
                return std::make_unique<QFile>(path);
            };
            const auto handler = loaded(folder.mount, seams);
            change(*handler);
            try {
                handler->save_files(upload_files(*handler), {}, north_plant());
            } catch (const Error&) {
            }
        }
        ASSERT_TRUE(QFileInfo::exists(QDir(folder.away).filePath(QStringLiteral("TVLOCK.TVN"))));
        const QString list_path = QDir(folder.away).filePath(manifest_name());
        // Cut inside its third line of a file.
        const QByteArray list = read_file(list_path);
        const qsizetype lines = list.indexOf("\nLOCK\t");
        ASSERT_GT(lines, 0);
        qsizetype cut = list.indexOf('\n', lines + 1);
        for (int line = 0; line < 3; ++line)
            cut = list.indexOf('\n', cut + 1);
        fixture::write_file(folder.away, manifest_name(), list.left(cut - 10));
        ASSERT_TRUE(QDir().rename(folder.away, folder.mount));
        bool stopped = false;
        bool at_sync = false;
        WriteSeams seams;
        seams.move = [&](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            if (!stopped && !renamed && from.endsWith(QLatin1String("TVLOCK.TVN"))) {
                stopped = true;
                folder.remove();
                return SystemRefusal(ENOENT);
            }
            const std::optional<SystemRefusal> refused = default_move_file()(from, to);
            at_sync = !stopped && renamed && from.endsWith(QLatin1String("TVLOCK.TVN"));
            return refused;
        };
        seams.sync = [&](const QString& path) -> std::optional<SystemRefusal> {
            if (!at_sync)
                return sync_folder(path);
            stopped = true;
            at_sync = false;
            folder.remove();
            return SystemRefusal(ENOENT);
        };
        {
            tervalis::testing::LogCapture log;
            PellixHandler reading(folder.mount, seams);
            try {
                reading.load_database();
            } catch (const Error&) {
            }
        }
        ASSERT_TRUE(stopped);
        ASSERT_TRUE(QFileInfo::exists(QDir(folder.away).filePath(plan_name)));
        tervalis::testing::LogCapture log;
        const auto again = loaded(folder.away);
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
        ASSERT_TRUE(note.finished);
        EXPECT_EQ(note.finished->glid, fixture::project_glid);
        EXPECT_EQ(leftovers(folder.away), QStringList{locks_name()});
        EXPECT_EQ(noted_locks(folder.away, {}).size(), 1);
    }
}

// Fault unguarded: a reading whose locks note could not be written went on to remove the list
// that holds the capture specifications to lock, which a plan carried on takes from it: a stop
// before its plan went then locked none of them. The list stays until the locks are noted: the
// reading stops, and the next one ends it and notes them.
TEST(ReadingPlan, ALockNoteRefusedStopsTheReadingBeforeItsListGoesLocksNoteFault)
{
    const StoppedReading stopped(3);
    const auto folder = folder_of(stopped.left);
    bool refused = false;
    WriteSeams seams;
    seams.move = [&](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (!refused && from.endsWith(QLatin1String("TVLOCK.TVN"))) {
            refused = true;
            return SystemRefusal(EIO);
        }
        return default_move_file()(from, to);
    };
    {
        tervalis::testing::LogCapture log;
        const auto first = loaded(folder->path(), seams);
        ASSERT_TRUE(refused);
        ASSERT_TRUE(first->stopped_write_note());
        EXPECT_EQ(first->stopped_write_note()->end, StoppedWriteEnd::INTERRUPTED)
            << first->stopped_write_note()->line.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(folder->file(manifest_name())));
    EXPECT_TRUE(QFileInfo::exists(folder->file(plan_name)));
    tervalis::testing::LogCapture log;
    const auto again = loaded(folder->path());
    ASSERT_TRUE(again->stopped_write_note());
    EXPECT_EQ(again->stopped_write_note()->end, StoppedWriteEnd::FINISHED);
    EXPECT_EQ(again->stopped_write_note()->finished, north_plant());
    EXPECT_EQ(noted_locks(folder->path(), {}), QList<UploadLocks>{north_plant()});
}

// A plan takes the capture specifications of the locks it finishes from its list: carried on once
// the list went, it finishes the list's locks all the same, as the locks noted before it went
// hold them, and not another database's noted after them (TakenLocksFault).
TEST(ReadingPlan, APlanCarriedOnAfterItsListWentFinishesTheListsLocksTakenLocksFault)
{
    UploadLocks south = north_plant();
    south.glid = fixture::project_glid + 1;
    south.database = QStringLiteral("South plant");
    south.specs = {{9, 9, 9}};
    int tried = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << "pulled at step " << n);
        const RemovableFolder folder;
        stop_upload(folder, 3);
        if (!read_pulled_at(n, folder).pulled)
            break;
        const QDir dir(folder.away);
        if (!QFileInfo::exists(dir.filePath(plan_name)) || QFileInfo::exists(dir.filePath(manifest_name())))
            continue;
        ++tried;
        QList<UploadLocks> noted = noted_locks(folder.away, {});
        noted.append(south);
        detail::write_noted_locks(folder.away, noted, {});
        tervalis::testing::LogCapture log;
        const auto again = loaded(folder.away);
        ASSERT_TRUE(again->stopped_write_note());
        EXPECT_EQ(again->stopped_write_note()->finished, north_plant());
        EXPECT_EQ(again->pending_locks(), (QList<UploadLocks>{north_plant(), south}));
    }
    EXPECT_GT(tried, 0);
}

// Fault: a reading that found nothing but a plan whose files all were as it leaves them removed
// the plan and left TVLOCK.TVN, a locks note cut while it was written, and the next reading said
// that files an upload left were removed. What a reading or the locks' upkeep writes on its way to
// its name and the plan does not name goes with the plan, and is said.
TEST(ReadingPlan, ALocksNoteCutBesideAPlanAloneGoesWithItLocksNoteFault)
{
    Contents files = cleaned_to_the_plan([](const RemovableFolder& folder) { return stop_upload(folder, 3); });
    files[QStringLiteral("TVLOCK.TVN")] = QByteArray("TERVALIS LOCKS 3\nLOCK\t1");
    const Read read = read_through(files);
    ASSERT_TRUE(read.note);
    EXPECT_EQ(read.note->end, StoppedWriteEnd::FINISHED) << read.note->line.toStdString();
    EXPECT_TRUE(read.note->line.endsWith(QStringLiteral(
        ". The plan TVPLAN.TVM that an earlier reading left on the collector is removed, and so is TVLOCK.TVN, left "
        "beside it")))
        << read.note->line.toStdString();
    EXPECT_FALSE(read.files.count(plan_name));
    EXPECT_FALSE(read.files.count(QStringLiteral("TVLOCK.TVN")));
    const auto folder = folder_of(read.files);
    EXPECT_FALSE(loaded(folder->path())->stopped_write_note());
}

// The seeded mutations of a text: bits turned, bytes cut out or put in, the text cut short.
QByteArray mutated(const QByteArray& text, std::mt19937& random)
{
    QByteArray changed = text;
    const int changes = 1 + int(random() % 4);
    for (int n = 0; n < changes && !changed.isEmpty(); ++n) {
        const qsizetype at = qsizetype(random() % std::uint32_t(changed.size()));
        switch (random() % 5) {
        case 0: changed[at] = char(changed[at] ^ (1 << (random() % 8))); break;
        case 1: changed.remove(at, 1 + qsizetype(random() % 16)); break;
        case 2: changed.insert(at, QByteArray(1 + int(random() % 4), "\t\n0-,%"[random() % 6])); break;
        case 3: changed.insert(at, changed.mid(qsizetype(random() % std::uint32_t(changed.size())), 40)); break;
        default: changed.truncate(at); break;
        }
    }
    return changed;
}

// Seeded mutations of a plan, a list and a list of locks (the project's fuzz inputs of their
// readers), as they are and sealed again: each read refuses or gives a value that agrees with
// itself, and none crashes.
TEST(ReadingPlan, MutatedPlansListsAndLocksAreRefusedOrReadWholeNeverPastWhatTheyHold)
{
    const StoppedReading stopped(3);
    const QStringList records = upload_names(*loaded(Folder().path()));
    std::mt19937 random(82);
    for (int n = 0; n < 2000; ++n) {
        const QByteArray changed = mutated(stopped.plan, random);
        for (const QByteArray& text : {changed, resealed(changed)}) {
            const std::optional<ReadingPlan> plan = detail::plan_in(text);
            if (!plan)
                continue;
            // Written again, it reads the same.
            const std::optional<ReadingPlan> again = detail::plan_in(detail::plan_text(*plan));
            ASSERT_TRUE(again) << text.toStdString();
            EXPECT_EQ(again->files, plan->files);
            EXPECT_EQ(again->steps, plan->steps);
            EXPECT_EQ(again->outcome.finished, plan->outcome.finished);
            detail::holds_together(*plan, records);
        }
    }
    const QByteArray list = stopped.left.at(manifest_name());
    for (int n = 0; n < 2000; ++n) {
        const QByteArray changed = mutated(list, random);
        for (const QByteArray& text : {changed, resealed(changed)}) {
            const detail::Manifest manifest = detail::manifest_in(text, records);
            QStringList targets;
            for (const detail::Staged& file : manifest.files) {
                EXPECT_TRUE(records.contains(file.target, Qt::CaseInsensitive));
                EXPECT_FALSE(targets.contains(file.target, Qt::CaseInsensitive));
                EXPECT_EQ(file.staged, staged_name(file.target));
                targets.append(file.target);
            }
            if (manifest.kind == stopped::FolderState::List::WHOLE) {
                const detail::Manifest back =
                    detail::manifest_in(detail::manifest_of(manifest.files, manifest.locks, manifest.over_part_new), records);
                EXPECT_EQ(back.kind, stopped::FolderState::List::WHOLE);
                EXPECT_EQ(back.locks, manifest.locks);
                EXPECT_EQ(back.files.size(), manifest.files.size());
            }
        }
    }
    const Folder folder(std::nullopt);
    const QByteArray locks = detail::locks_text({north_plant(), UploadLocks{7, QStringLiteral("Юг"), {}, {}, true}});
    for (int n = 0; n < 500; ++n) {
        const QByteArray changed = mutated(locks, random);
        for (const QByteArray& text : {changed, resealed(changed)}) {
            fixture::write_file(folder.path(), locks_name(), text);
            tervalis::testing::LogCapture log;
            const QList<UploadLocks> read = noted_locks(folder.path(), {});
            QSet<std::uint64_t> glids;
            for (const UploadLocks& held : read) {
                EXPECT_FALSE(glids.contains(held.glid));
                glids.insert(held.glid);
                EXPECT_TRUE(!held.every_spec || held.specs.isEmpty());
            }
            // Written again, it reads the same.
            if (!read.isEmpty()) {
                fixture::write_file(folder.path(), locks_name(), detail::locks_text(read));
                EXPECT_EQ(noted_locks(folder.path(), {}), read);
            }
        }
    }
}

// The readings of seeded mutations of the plan in its folder, sealed again: none crashes, and each
// is refused or ends as its reading ends it.
TEST(ReadingPlan, ReadingsOfMutatedPlansAreRefusedOrEndAsTheirReadingNeverCrash)
{
    const StoppedReading stopped(3);
    std::mt19937 random(1982);
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE(::testing::Message() << "mutation " << n);
        const Contents files = stopped.with_plan(resealed(mutated(stopped.plan, random)));
        expect_refused_or_same_end(stopped, files, read_through(files));
    }
}

// A plan of the files and steps given.
ReadingPlan plan_of(QList<ChangedFile> files, QList<PlanStep> steps)
{
    ReadingPlan plan;
    plan.files = std::move(files);
    plan.steps = std::move(steps);
    return plan;
}

Listed sum_of(char letter)
{
    return {100, QByteArray(64, letter)};
}

// Whether a plan's steps lead, from a folder, to every file as it leaves it: a step that ends
// elsewhere, a file neither as found nor as the plan leaves it, are not carried on; a copy on its
// way back may hold anything.
TEST(ReadingPlan, AStepEndingElsewhereOrAFileNeitherAsFoundNorAsPlannedIsNotCarriedOn)
{
    const QString measures = QStringLiteral("MEASURES.DAT");
    const QString staged = QStringLiteral("MEASURES.TVS");
    const QString kept = QStringLiteral("MEASURES.TVR");
    const QString back = QStringLiteral("MEASURES.TVB");
    const QString globals = QStringLiteral("GLOBALS.DAT");
    const ReadingPlan move_in = plan_of({{measures, sum_of('O'), sum_of('N'), false}, {staged, sum_of('N'), {}, false},
                                         {globals, sum_of('G'), sum_of('G'), false}},
                                        {{Kind::MOVE_IN, staged, measures, {}, sum_of('N'), false}});
    ReadingPlan elsewhere = move_in;
    elsewhere.steps[0].to = QStringLiteral("MEASURER.DAT");
    const ReadingPlan copy_back =
        plan_of({{measures, {0, QByteArray()}, sum_of('O'), false}, {kept, sum_of('O'), sum_of('O'), false},
                 {back, {}, {}, true}},
                {{Kind::COPY_BACK, kept, measures, back, sum_of('O'), false}});
    const auto folder = [](std::initializer_list<std::pair<QString, Listed>> files) {
        FolderContents now;
        for (const auto& [name, listed] : files)
            now[name] = listed;
        return now;
    };
    struct Case {
        const char* name;
        const ReadingPlan* plan;
        FolderContents now;
        bool carried_on;
    };
    const Case cases[] = {
        {"as found", &move_in, folder({{measures, sum_of('O')}, {staged, sum_of('N')}, {globals, sum_of('G')}}), true},
        {"moved in", &move_in, folder({{measures, sum_of('N')}, {globals, sum_of('G')}}), true},
        {"a step that ends elsewhere", &elsewhere,
         folder({{measures, sum_of('O')}, {staged, sum_of('N')}, {globals, sum_of('G')}}), false},
        {"the target written since", &move_in,
         folder({{measures, sum_of('M')}, {staged, sum_of('N')}, {globals, sum_of('G')}}), false},
        {"a file found, not stepped over, written since", &move_in,
         folder({{measures, sum_of('N')}, {globals, sum_of('M')}}), false},
        {"a copy on its way back, cut", &copy_back,
         folder({{measures, {0, QByteArray()}}, {kept, sum_of('O')}, {back, {40, QByteArray(64, 'o')}}}), true},
        {"a copy on its way back, whole", &copy_back,
         folder({{measures, {0, QByteArray()}}, {kept, sum_of('O')}, {back, sum_of('O')}}), true},
        {"a copy put back, its way back beside it", &copy_back,
         folder({{measures, sum_of('O')}, {kept, sum_of('O')}, {back, sum_of('O')}}), true},
        {"the copy written since", &copy_back, folder({{measures, {0, QByteArray()}}, {kept, sum_of('M')}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::carries_on_from(*c.plan, c.now), c.carried_on) << c.name;
}

// Fault: with the check of where the steps end left out, a step whose file name was one bit off
// wrote a file MEASURER.DAT into the folder. No step takes a name the plan does not list, nor
// makes a file no record file is.
TEST(ReadingPlan, NoStepWritesAFileThePlanDoesNotNameMisnamedStepFault)
{
    const StoppedReading stopped(3);
    const std::optional<ReadingPlan> plan = detail::plan_in(stopped.plan);
    ASSERT_TRUE(plan);
    const Folder fresh;
    const auto handler = loaded(fresh.path());
    QStringList records;
    for (const RecordFile* file : std::as_const(*handler).files())
        records.append(file->file_name());
    EXPECT_TRUE(detail::holds_together(*plan, records));
    for (const bool listed : {false, true}) {
        ReadingPlan misnamed = *plan;
        const auto move = std::find_if(misnamed.steps.begin(), misnamed.steps.end(),
                                       [](const PlanStep& step) { return step.kind == Kind::MOVE_IN; });
        ASSERT_NE(move, misnamed.steps.end());
        move->to = QStringLiteral("MEASURER.DAT");
        if (listed)
            misnamed.files.append({move->to, {}, {}, false});
        EXPECT_FALSE(detail::holds_together(misnamed, records)) << listed;
        const Contents files = stopped.with_plan(detail::plan_text(misnamed));
        const Read read = read_through(files);
        expect_refused(files, read);
        EXPECT_FALSE(read.files.count(QStringLiteral("MEASURER.DAT")));
    }
}

// Fault: the collector's write after a stopped reading was lost under "finished": the carrying on
// moved a staged file over it. A file neither as the plan found it nor as it leaves it stops the
// carrying on, the collector's write kept.
TEST(ReadingPlan, TheCollectorsWriteBetweenAStoppedReadingAndTheNextIsKeptFolderChangedFault)
{
    const StoppedReading stopped(3);
    const std::optional<ReadingPlan> plan = detail::plan_in(stopped.plan);
    ASSERT_TRUE(plan);
    // A file the plan moves in, and one it found and leaves as it is.
    QString moved_over;
    for (const PlanStep& step : plan->steps)
        if (step.kind == Kind::MOVE_IN)
            moved_over = step.to;
    ASSERT_FALSE(moved_over.isEmpty());
    Folder other;
    const QByteArray collectors = fixture::measure(other.path(), {moved_over}).files.at(moved_over);
    Contents files = stopped.left;
    files[moved_over] = collectors;
    const Read read = read_through(files);
    expect_refused(files, read);
    ASSERT_TRUE(read.note);
    EXPECT_EQ(read.note->changed_since, QStringList{moved_over});
    EXPECT_EQ(read.files.at(moved_over), collectors);
}

// Fault: the carrying on refused a file the plan lets be anything between: a reading stopped
// inside a copy back left MEASURES.DAT zeros beside its copy. Stopped while the copy's bytes are
// written beside it, or once they are, the next reading puts the copy back and ends as the first
// would have.
TEST(ReadingPlan, AReadingStoppedInsideACopyBackIsCarriedOnCopyBackStopFault)
{
    // Four files moved, the list lost, the moved MEASURES.DAT zeros: its copy goes back and stays.
    Contents left;
    {
        const RemovableFolder folder;
        stop_upload(folder, 4, false);
        const QString measures = QDir(folder.away).filePath(QStringLiteral("MEASURES.DAT"));
        fixture::write_file(folder.away, QStringLiteral("MEASURES.DAT"), QByteArray(read_file(measures).size(), 0));
        left = Folder::contents_of(folder.away);
    }
    const Read whole = read_through(left);
    ASSERT_TRUE(whole.note);
    ASSERT_EQ(whole.note->end, StoppedWriteEnd::LEFT);
    ASSERT_EQ(whole.files.at(QStringLiteral("MEASURES.DAT")), left.at(QStringLiteral("MEASURES.TVR")));
    for (const bool half : {true, false}) {
        SCOPED_TRACE(half ? "stopped while written" : "stopped at its move");
        const RemovableFolder folder;
        for (const QString& name : QDir(folder.mount).entryList(QDir::Files))
            EXPECT_TRUE(QFile::remove(QDir(folder.mount).filePath(name)));
        for (const auto& [name, bytes] : left)
            fixture::write_file(folder.mount, name, bytes);
        WriteSeams seams;
        seams.open = [&folder, half](const QString& path) -> std::unique_ptr<QFile> {
            if (half && path.endsWith(QLatin1String("MEASURES.TVB")))
                return std::make_unique<CutByRemoval>(path, folder);
            return std::make_unique<QFile>(path);
        };
        seams.move = [&folder, half](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            if (!half && from.endsWith(QLatin1String("MEASURES.TVB"))) {
                folder.remove();
                return SystemRefusal(ENOENT);
            }
            return default_move_file()(from, to);
        };
        {
            tervalis::testing::LogCapture log;
            PellixHandler reading(folder.mount, seams);
            try {
                reading.load_database();
            } catch (const Error&) {
            }
        }
        ASSERT_FALSE(QFileInfo::exists(folder.mount));
        const Contents stopped_inside = Folder::contents_of(folder.away);
        ASSERT_TRUE(stopped_inside.count(QStringLiteral("MEASURES.TVB")));
        ASSERT_TRUE(stopped_inside.count(plan_name));
        const Read read = read_through(stopped_inside);
        ASSERT_TRUE(read.note);
        EXPECT_EQ(read.note->end, whole.note->end) << read.note->line.toStdString();
        EXPECT_EQ(differing(read.files, whole.files), QStringList());
        EXPECT_EQ(read.note->lost, whole.note->lost);
    }
}

// Fault unguarded: with the plan's removals in the other order, a stop between them left a staged
// file without its copy beside the list. Of a set undone the staged files go before the copies,
// each kind on the device before the next.
TEST(ReadingPlan, AnUndoneSetsStagedFilesGoBeforeItsCopiesRemovalOrderFault)
{
    const StoppedReading stopped(0);
    // The collector's own change since: nothing can be finished over it.
    Contents files;
    {
        const RemovableFolder folder;
        stop_upload(folder, 0);
        fixture::measure(folder.away, {QStringLiteral("GLOBALS.DAT")});
        EXPECT_TRUE(read_pulled_at(4, folder).pulled);
        files = Folder::contents_of(folder.away);
    }
    const std::optional<ReadingPlan> plan = detail::plan_in(files.at(plan_name));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->outcome.end, StoppedWriteEnd::UNDONE);
    qsizetype last_staged = -1;
    qsizetype first_copy = plan->steps.size();
    for (qsizetype i = 0; i < plan->steps.size(); ++i) {
        const PlanStep& step = plan->steps[i];
        if (step.kind != Kind::REMOVE)
            continue;
        if (is_staged_name(step.name))
            last_staged = i;
        if (is_replaced_name(step.name) || is_mark_name(step.name))
            first_copy = std::min(first_copy, i);
    }
    ASSERT_GE(last_staged, 0);
    ASSERT_LT(first_copy, plan->steps.size());
    EXPECT_LT(last_staged, first_copy);
    EXPECT_TRUE(std::any_of(plan->steps.begin() + last_staged, plan->steps.begin() + first_copy,
                            [](const PlanStep& step) { return step.kind == Kind::SYNC; }));
}

// Fault: an upload that passed its room check and was stopped left too little room for the plan
// of the reading that ends it. A plan takes no more than its bound, which the upload's room
// counts; where a volume is full anyway the words give the room needed.
TEST(ReadingPlan, APlanTakesNoMoreThanTheRoomAnUploadKeepsForItPlanRoomFault)
{
    for (const int moved : {0, 3, 5}) {
        const StoppedReading stopped(moved);
        const QStringList records = upload_names(*loaded(Folder().path()));
        UploadLocks database = north_plant();
        database.specs.clear();
        EXPECT_LE(stopped.plan.size(), detail::plan_size_bound(records.size(), detail::lines_of(database).size()))
            << moved;
    }
    // The room an upload needs counts the plan.
    const Folder folder;
    const auto handler = loaded(folder.path());
    QList<PlannedFile> planned;
    qint64 files = 0;
    for (RecordFile* file : upload_files(*handler)) {
        planned.append({file->name_in_folder(), file->encode().size()});
        files += 2 * file->encode().size();
    }
    const std::optional<UploadRoom> room = room_for_upload(folder.path(), planned, north_plant());
    ASSERT_TRUE(room);
    EXPECT_GE(room->needed, files + detail::plan_size_bound(planned.size(), 0));
}

// Fault unguarded: plan_size_bound without its part for each record file passed every test, none
// building the largest plan a folder can give. Every record file of the folder with all five files
// a stop and a reading leave beside it, the lists and plan being written beside them, a list with
// long names whole or cut: the plan, in either language, takes no more than its bound.
TEST(ReadingPlan, TheLargestPlanAFolderCanGiveIsWithinItsBoundPlanBoundFault)
{
    UploadLocks long_names = north_plant();
    long_names.database = QStringLiteral("Северная площадка, цех № 4 — насосы и компрессоры").repeated(4);
    long_names.project = QStringLiteral("/home/инженер/Документы/Проекты вибродиагностики/").repeated(6) +
                         QStringLiteral("Северная площадка.tvp");
    const QStringList records = [] {
        const Folder folder;
        PellixHandler handler(folder.path());
        QStringList names;
        for (const RecordFile* file : std::as_const(handler).files())
            names.append(file->file_name());
        return names;
    }();
    int planned = 0;
    for (const UploadLocks& locks : {north_plant(), long_names}) {
        UploadLocks database = locks;
        database.specs.clear();
        const qint64 database_line = detail::lines_of(database).size();
        for (const bool russian : {false, true})
            for (const int moved : {0, 3, 7})
                for (const bool cut : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << (russian ? "in Russian, " : "") << moved << " moved"
                                                      << (cut ? ", the list cut" : "") << ", a database line of "
                                                      << database_line << " bytes");
                    const auto translation = tervalis::testing::translation_for(russian);
                    const RemovableFolder folder;
                    stop_upload(folder, moved, true, 0, locks);
                    const QDir dir(folder.away);
                    if (cut) {
                        const QByteArray list = read_file(dir.filePath(manifest_name()));
                        fixture::write_file(folder.away, manifest_name(), list.left(list.size() * 2 / 3));
                    }
                    // Beside every record file, what a stop and a reading may leave: a staged file of
                    // another record file's bytes where there is none, and a copy of its own bytes; but
                    // beside a file moved in, whose copy holds other bytes, no staged file, which would
                    // leave everything as it is.
                    const QByteArray other = read_file(dir.filePath(QStringLiteral("TRAINS.DAT")));
                    for (const QString& name : records) {
                        const QByteArray own = read_file(dir.filePath(name));
                        const QString copy = dir.filePath(replaced_name(name));
                        const bool moved = QFileInfo::exists(copy) && read_file(copy) != own;
                        for (const QString& beside :
                             {staged_name(name), replaced_name(name), mark_name(name), detail::back_name(name)})
                            if (!QFileInfo::exists(dir.filePath(beside)) && !(moved && is_staged_name(beside)))
                                fixture::write_file(folder.away, beside,
                                                    is_mark_name(beside)       ? QByteArray()
                                                    : is_replaced_name(beside) ? own
                                                                               : other);
                    }
                    for (const char* stray : {"TVLOCK.TVN", "TVUPLOAD.TVN", "TVPLAN.TVN"})
                        fixture::write_file(folder.away, QLatin1String(stray), QByteArray(40, 'x'));
                    // A set left as it is takes no step, and writes no plan.
                    if (!read_pulled_at(4, folder).pulled)
                        continue;
                    const QByteArray plan = read_file(dir.filePath(plan_name));
                    ASSERT_TRUE(detail::plan_in(plan));
                    EXPECT_LE(plan.size(), detail::plan_size_bound(records.size(), database_line));
                    ++planned;
                }
    }
    EXPECT_GE(planned, 20);
}

// Where the plan cannot be written for want of room, the words say how much is needed and to free
// room on the collector.
TEST(ReadingPlan, APlanWithoutRoomSaysTheRoomNeededNoRoomFault)
{
    Contents left;
    {
        const RemovableFolder folder;
        stop_upload(folder, 3);
        left = Folder::contents_of(folder.away);
    }
    const auto folder = folder_of(left);
    WriteSeams seams;
    seams.open = [](const QString& path) -> std::unique_ptr<QFile> {
        class Full : public QFile {
        public:
            using QFile::QFile;

        protected:
            qint64 writeData(const char*, qint64) override
            {
                errno = ENOSPC;
                setErrorString(QStringLiteral("No space left on device"));
                return -1;
            }
        };
        if (path.endsWith(QLatin1String("TVPLAN.TVN")))
            return std::make_unique<Full>(path);
        return std::make_unique<QFile>(path);
    };
    tervalis::testing::LogCapture log;
    const auto handler = loaded(folder->path(), seams);
    ASSERT_TRUE(handler->stopped_write_note());
    EXPECT_EQ(handler->stopped_write_note()->end, StoppedWriteEnd::INTERRUPTED);
    const QString line = handler->stopped_write_note()->line;
    EXPECT_TRUE(line.contains(QStringLiteral("free on the collector, and"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("free room on the collector"))) << line.toStdString();
    EXPECT_EQ(differing(folder->contents(), left), QStringList());
}

// Fault: the first reading over a stopped upload after the collector measured said "GLOBALS.DAT
// does not match what the upload read", as though that were a fault, and of the set it undid that
// its files "are as they were before it", though they hold the collector's measurement; over a set
// every file of which had moved in it said nothing of the collector's writes. The words say what
// the collector wrote since, and that it is kept as it wrote it (WrittenWordsFault).
TEST(StoppedReading, AFirstReadingSaysWhatTheCollectorWroteSinceAndThatItIsKeptWrittenWordsFault)
{
    struct Case {
        const char* name;
        int moved;
        StoppedWriteEnd end;
        const char* said;
    };
    const Case cases[] = {
        {"nothing moved", 0, StoppedWriteEnd::UNDONE,
         "could not be finished (the collector wrote into GLOBALS.DAT since the upload read it): it was undone: the "
         "files it had replaced are as they were before it but for what the collector wrote since into "},
        {"every file moved", 8, StoppedWriteEnd::FINISHED,
         "was finished: its 8 files are in place. What the collector wrote since into "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemovableFolder folder;
        const StoppedUpload upload(folder, c.moved);
        const Contents used = Folder::contents_of(folder.away);
        const fixture::Measured measured = fixture::use_collector(folder.away, fixture::Use::MEASURE);
        tervalis::testing::LogCapture log;
        const auto read = loaded(folder.away);
        ASSERT_TRUE(read->stopped_write_note());
        const StoppedWriteOutcome& note = *read->stopped_write_note();
        EXPECT_EQ(note.end, c.end) << note.line.toStdString();
        const qsizetype at = note.line.indexOf(QLatin1String(c.said));
        ASSERT_GE(at, 0) << note.line.toStdString();
        EXPECT_FALSE(note.line.contains(QStringLiteral("does not match what the upload"))) << note.line.toStdString();
        const QString written = note.line.mid(at + qsizetype(std::strlen(c.said)));
        const Contents after = Folder::contents_of(folder.away);
        const QStringList uploaded = upload_names(*read);
        for (const auto& [name, bytes] : measured.files) {
            EXPECT_EQ(after.at(name), bytes) << name.toStdString();
            if (uploaded.contains(name) && bytes != used.at(name)) {
                EXPECT_TRUE(written.contains(name)) << name.toStdString() << ": " << note.line.toStdString();
            }
        }
    }
}

// The reading of the folder finishes the set, locks none of its capture specifications, and says
// what it says of that.
void expect_finished_unlocked(const QString& folder, const char* said)
{
    tervalis::testing::LogCapture log;
    const auto read = loaded(folder);
    ASSERT_TRUE(read->stopped_write_note());
    const StoppedWriteOutcome& note = *read->stopped_write_note();
    EXPECT_EQ(note.end, StoppedWriteEnd::FINISHED) << note.line.toStdString();
    ASSERT_TRUE(note.finished);
    EXPECT_TRUE(note.finished->specs.isEmpty());
    EXPECT_TRUE(note.line.contains(QLatin1String(said))) << note.line.toStdString();
}

// Fault: a reading stopped once its plan was on the device, then the upload list gone, so that
// neither the list nor the collector's list of locks named the capture specifications the set
// locks: the next reading carried the plan on to "finished: its 8 files are in place", locked
// nothing and said nothing of it. It says how they are locked (UntoldLocksFault).
TEST(StoppedReading, AReadingThatCannotTellWhatToLockSaysHowToLockItUntoldLocksFault)
{
    const RemovableFolder folder;
    stop_upload(folder, 3);
    ASSERT_TRUE(read_pulled_at(4, folder).pulled);
    const QDir away(folder.away);
    ASSERT_TRUE(QFileInfo::exists(away.filePath(plan_name)));
    ASSERT_TRUE(QFile::remove(away.filePath(manifest_name())));
    ASSERT_FALSE(QFileInfo::exists(away.filePath(locks_name())));
    expect_finished_unlocked(folder.away, "its 8 files are in place; what it wrote is locked in the project only by "
                                          "uploading its database again");
}
}  // namespace
}  // namespace tervalis::pellix::testing

namespace tervalis::pellix::testing {
namespace {

// The folder as a clean upload of the changed database leaves it, with a field the collector does
// not write changed in FIELDS.DAT and ROUTEMES.DAT, as a later upload or a person may have changed
// them.
Contents whole_set_changed()
{
    const RemovableFolder folder;
    const auto handler = loaded(folder.mount);
    change(*handler, 0);
    handler->fields.entries()[0]->set_value("header.number", Value(99));
    handler->spec_route_links.entries()[0]->set_value("header.number", Value(99));
    handler->save_files(upload_files(*handler), {}, north_plant());
    return Folder::contents_of(folder.mount);
}

// Fault: a stray plan or upload list beside a whole, clean set (nothing else of an upload or a
// reading beside it), whose files are changed from what it names, read "its files changed since as
// neither that reading nor the collector changes them: FIELDS.DAT is not a file the collector
// writes, and it changed", though the same bytes are left where the plan or list is another
// folder's: the words say both, and that nothing tells which; nothing is removed (StrayWitnessFault).
TEST(StoppedReading, AStrayPlanOrListBesideAWholeSetSaysItIsNotOfTheFolderOrChangedSinceStrayWitnessFault)
{
    const StoppedReading stopped(3);
    const QByteArray list = stopped.left.at(manifest_name());
    const QStringList records = upload_names(*loaded(Folder().path()));
    const QByteArray form_8 = resealed(replaced_once(without_keeps(list), "STAGED FILES 10", "STAGED FILES 8"));
    const QByteArray form_6 = unchecked(without_keeps(list), "TERVALIS STAGED FILES 6");
    for (const QByteArray& text : {form_8, form_6}) {
        EXPECT_EQ(detail::manifest_in(text, records).kind, stopped::FolderState::List::WHOLE);
    }
    const Contents changed = whole_set_changed();
    const QString either_plan = QStringLiteral(
        "The plan TVPLAN.TVM that a reading left on <folder> is not of this folder, or its files were changed since "
        "by someone other than the collector, and nothing it names beside the record files is left to tell which");
    const QString either_list = QStringLiteral(
        "The upload list on <folder> is not of this folder, or files it names were changed since its upload put "
        "them in place by someone other than the collector, and nothing else of an upload is there to tell which: ");
    struct Case {
        const char* name;
        Contents set;
        QString file;
        QByteArray text;
        QString said;
    };
    const Case cases[] = {
        {"a plan, fields changed", changed, plan_name, stopped.plan, either_plan},
        {"a list, fields changed", changed, manifest_name(), list, either_list},
        {"a list of form 8, fields changed", changed, manifest_name(), form_8, either_list},
        {"a list of form 6, fields changed", changed, manifest_name(), form_6, either_list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contents files = c.set;
        files[c.file] = c.text;
        const Read read = read_through(files);
        expect_refused(files, read);
        const QString& line = read.note->line;
        EXPECT_TRUE(line.startsWith(c.said)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("changed since as neither"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" before using the collector: that upload writes a whole set")))
            << line.toStdString();
    }
}

// Fault: where the collector wrote both before a reading and after that reading stopped, the
// reading that carried its plan on said "What the collector wrote since into ..." twice. It names
// what the collector wrote once, every file of both writes in it (WrittenOnceFault).
TEST(StoppedReading, AReadingCarriedOnSaysOnceWhatTheCollectorWroteBeforeAndSinceWrittenOnceFault)
{
    for (const int moved : {0, 8}) {
        SCOPED_TRACE(moved);
        const RemovableFolder folder;
        const StoppedUpload upload(folder, moved);
        fixture::use_collector(folder.away, fixture::Use::MEASURE);
        ASSERT_TRUE(read_pulled_at(4, folder).pulled);
        ASSERT_TRUE(QFileInfo::exists(QDir(folder.away).filePath(plan_name)));
        fixture::use_collector(folder.away, fixture::Use::MEASURE);
        tervalis::testing::LogCapture log;
        const auto read = loaded(folder.away);
        ASSERT_TRUE(read->stopped_write_note());
        const StoppedWriteOutcome& note = *read->stopped_write_note();
        EXPECT_NE(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
        const QString written = QStringLiteral("What the collector wrote since into ");
        EXPECT_EQ(note.line.count(written, Qt::CaseInsensitive), 1) << note.line.toStdString();
        EXPECT_TRUE(note.line.contains(written + QStringLiteral("GLOBALS.DAT"), Qt::CaseInsensitive))
            << note.line.toStdString();
    }
}

// The changed database's upload to the folder, stopped at the move of its locks note, after every
// move of its files; the folder away.
void stop_at_locks(const RemovableFolder& folder)
{
    WriteSeams seams;
    seams.move = [&folder](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (from.endsWith(QLatin1String("TVLOCK.TVN"))) {
            folder.remove();
            return SystemRefusal(ENOENT);
        }
        return default_move_file()(from, to);
    };
    const auto handler = loaded(folder.mount, seams);
    change(*handler, 0);
    // Its files are in place: what fails after them is said, not thrown.
    handler->save_files(upload_files(*handler), {}, north_plant());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.away).filePath(manifest_name())));
}

// Fault: an upload stopped after its moves, a checksum of its list changed and the list cut to its
// head; the first reading stopped in its steps; its plan then replaced by the plan another stop's
// reading leaves. The next reading ended "had put its 8 files in place", with the capture
// specifications the set locks left unlocked and nothing said. It says how they are locked, in
// words true whether or not a project took them since (UnnamedLocksFault).
TEST(StoppedReading, APlanPutInPlaceOfAnotherThatCannotTellWhatToLockSaysHowToLockItUnnamedLocksFault)
{
    const RemovableFolder other;
    stop_at_locks(other);
    ASSERT_TRUE(read_pulled_at(4, other).pulled);
    const QByteArray plan = read_file(QDir(other.away).filePath(plan_name));
    ASSERT_FALSE(plan.isEmpty());
    struct Case {
        int step;
        const char* said;
    };
    const Case cases[] = {
        {5, "; what it wrote is locked in the project only by uploading its database again"},
        {6, "; if the capture specifications it wrote are not locked in the project, uploading its database again "
            "locks them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const RemovableFolder folder;
        stop_at_locks(folder);
        QByteArray list = read_file(QDir(folder.away).filePath(manifest_name()));
        const qsizetype at = list.indexOf("FIELDS.DAT\t");
        ASSERT_GE(at, 0);
        const qsizetype sum = list.indexOf('\n', at) - 1;
        list[sum] = list[sum] == '0' ? '1' : '0';
        fixture::write_file(folder.away, manifest_name(), list.left(25));
        ASSERT_TRUE(read_pulled_at(c.step, folder).pulled);
        ASSERT_TRUE(QFileInfo::exists(QDir(folder.away).filePath(plan_name)));
        fixture::write_file(folder.away, plan_name, plan);
        expect_finished_unlocked(folder.away, c.said);
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
