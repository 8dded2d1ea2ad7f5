// What a reading of what a stopped upload left keeps as the collector's write: only what the
// collector could have made of the file it was given, at the first reading and at every reading
// that carries a plan on; everything else ends red, every copy kept.

#include "staging_testing.h"

#include "api/files/pellix/loader/readingplan.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace tervalis::pellix::testing {
namespace {

// An upload of the changed database stopped at one of its write steps with its list on the
// device: the folder as the stop left it, as it was before, and as the whole upload leaves it.
struct UploadStop {
    int step;
    Contents stopped;
    Contents before;
    Contents done;
};

// The upload stopped at each of its write steps after which its list stands on the device and
// the folder differs from every stop before (pulled_at_step counts them).
const std::vector<UploadStop>& upload_stops()
{
    static const std::vector<UploadStop> stops = [] {
        std::vector<UploadStop> found;
        std::set<Contents> seen;
        for (int n = 1;; ++n) {
            const RemovableFolder folder;
            auto steps = std::make_shared<int>(0);
            Contents done;
            {
                const auto handler = loaded(folder.mount, pulled_at_step(n, folder, steps));
                change(*handler);
                done = saved(folder.before, *handler);
                try {
                    handler->save_files(upload_files(*handler));
                } catch (const CollectorWriteError&) {
                }
            }
            if (*steps < n)
                break;
            const Contents stopped = Folder::contents_of(folder.away);
            if (stopped.count(manifest_name()) && seen.insert(stopped).second)
                found.push_back({n, stopped, folder.before, done});
        }
        return found;
    }();
    return stops;
}

// The record file of that name, as a handler of no folder has it.
const RecordFile& record_file(const QString& name)
{
    static const PellixHandler handler(QDir::tempPath());
    for (const RecordFile* file : handler.files())
        if (file->file_name() == name)
            return *file;
    ADD_FAILURE() << name.toStdString();
    return *handler.files().first();
}

// A reading of a folder holding files: it leaves them as they are, said in red; what it said.
StoppedWriteOutcome left_as_it_is(const Contents& files)
{
    const auto folder = folder_of(files);
    tervalis::testing::LogCapture log;
    const auto again = loaded(folder->path());
    if (!again->stopped_write_note()) {
        ADD_FAILURE() << "nothing said";
        return {};
    }
    const StoppedWriteOutcome note = *again->stopped_write_note();
    EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
    EXPECT_TRUE(note.kept);
    EXPECT_EQ(differing(folder->contents(), files), QStringList()) << note.line.toStdString();
    return note;
}

// What a person or another program makes of an upload's file: cut by its last record, or made
// another database's file of as many records.
struct PersonsMake {
    const char* name;
    std::function<QByteArray(const QString& file, const QByteArray& bytes)> make;
};

const QList<PersonsMake>& persons_makes()
{
    static const QList<PersonsMake> makes{
        {"cut by its last record",
         [](const QString& file, const QByteArray& bytes) { return bytes.chopped(record_file(file).record_length()); }},
        {"made another database's file of as many records",
         [](const QString& file, const QByteArray&) {
             static const Contents other = between::another_databases_upload();
             return other.at(file);
         }},
    };
    return makes;
}

// Fault: the first reading of a stopped upload took a file that reads as whole records and is
// neither the list's new contents nor what the upload read as the collector's change: with an
// upload file cut by its last record or made another database's, it finished the upload over it
// (moved in) or undid it (not moved), and removed its copy, the last good version of the file.
// Now the first reading asks what the collector could have made of the version it was given:
// stopped at any point, with any of its files so changed, the reading leaves everything as it is
// and names the file.
TEST(StoppedReading, AFirstReadingKeepsAsTheCollectorsWriteOnlyWhatItCouldHaveMadeFirstReadingFault)
{
    const std::vector<UploadStop>& stops = upload_stops();
    ASSERT_GE(stops.size(), 10U);
    int cases = 0;
    for (const UploadStop& stop : stops) {
        for (const QString& name : upload_names(*loaded(Folder().path()))) {
            for (const PersonsMake& make : persons_makes()) {
                SCOPED_TRACE(::testing::Message() << "stopped at step " << stop.step << ", " << name.toStdString()
                                                  << " " << make.name);
                Contents files = stop.stopped;
                files[name] = make.make(name, files.at(name));
                const StoppedWriteOutcome note = left_as_it_is(files);
                EXPECT_TRUE(note.line.contains(name)) << note.line.toStdString();
                ++cases;
            }
        }
    }
    std::cout << "first readings over a person's change: " << stops.size() << " stops, " << cases << " cases\n";
}

// What an upload written over a stop kept by its reading did: built the set a clean upload of the
// same change builds, nothing of the stop left and the next reading silent; refused, naming the
// file and the way out, the folder as it was; or neither.
enum class OverStop { CLEAN, REFUSED, UNCLEAN };

// The upload of the second change of the database over the folder as a reading leaves it, over
// the stop it keeps where it keeps one; the next reading finds nothing to say.
void upload_after_reading(const QString& folder)
{
    const auto handler = loaded(folder);
    const bool over_stop = handler->holds_stopped_write();
    if (over_stop) {
        EXPECT_TRUE(handler->stopped_write_note() && handler->stopped_write_note()->kept);
        handler->read_as_collector_holds();
    }
    change(*handler, 1);
    handler->save_files(upload_files(*handler), {}, {}, over_stop);
    EXPECT_EQ(leftovers(folder), QStringList());
    const auto again = loaded(folder);
    EXPECT_FALSE(again->stopped_write_note()) << again->stopped_write_note()->line.toStdString();
}

// Of the folder holding files, with a stop its reading keeps and changed, a file no collector
// makes: the upload of the second change of the database written over it, against clean, the
// record files names as that upload leaves them over the folder before the stop. A refusal names
// the file and the way out; of the settings file, which no upload makes, that is taken: the one
// saved before (of before) put back, the upload leaves the set as clean.
OverStop upload_over_kept_stop(const Contents& files, const Contents& clean, const QStringList& names,
                               const QString& changed, const Contents& before)
{
    const auto folder = folder_of(files);
    tervalis::testing::LogCapture log;
    {
        const auto handler = loaded(folder->path());
        EXPECT_TRUE(handler->stopped_write_note() && handler->stopped_write_note()->kept);
        try {
            handler->read_as_collector_holds();
        } catch (const FileError& e) {
            EXPECT_EQ(differing(folder->contents(), files), QStringList());
            // The way out of a file the collector's software alone writes: the copy saved put back.
            if (changed == QLatin1String("GLOBALS.DAT")) {
                EXPECT_TRUE(e.message().contains("put it back from a copy saved from this collector"))
                    << e.message().toStdString();
                fixture::write_file(folder->path(), changed, before.at(changed));
                upload_after_reading(folder->path());
                EXPECT_EQ(records_differing(folder->contents(), clean, names), QStringList());
            } else {
                EXPECT_TRUE(e.message().contains("move " + changed + " off the collector, keeping it if you need "
                                                 "what it holds, then upload the database again"))
                    << e.message().toStdString();
            }
            return OverStop::REFUSED;
        }
    }
    upload_after_reading(folder->path());
    const QStringList differ = records_differing(folder->contents(), clean, names);
    EXPECT_EQ(differ, QStringList());
    return differ.isEmpty() ? OverStop::CLEAN : OverStop::UNCLEAN;
}

// A clean upload of the second change over the folder before a stop.
Contents clean_upload_over(const Contents& before)
{
    const auto folder = folder_of(before);
    const auto handler = loaded(folder->path());
    change(*handler, 1);
    return saved(before, *handler);
}

// What a person makes of a file that no collector makes: another database's file of as many
// records, or the file cut in the middle of its last record.
const QList<PersonsMake>& not_the_collectors()
{
    static const QList<PersonsMake> makes{
        persons_makes().last(),
        {"cut in the middle of its last record",
         [](const QString& file, const QByteArray& bytes) {
             return bytes.chopped(record_file(file).record_length() / 2);
         }},
    };
    return makes;
}

// Fault: an upload written over a stop kept by its reading built on a file the collector could not
// have made, and removed the stop's copy of it, the last good version: with a file of the stopped
// upload made another database's, the upload over the stop kept that database's records beside
// its own and lost the records of the others, which only the copy still held; cut in the middle of
// a record, it built on the whole records before the cut. Now the upload over the stop asks each
// file the rule itself, and builds on the copy where the file is not the collector's, leaving the
// record files as a clean upload does; where no such copy is left (the stop past the copies'
// removal), it writes nothing and names the file with the way out.
TEST(StoppedReading, AnUploadOverAKeptStopBuildsOnWhatTheCollectorHoldsOverStopBaseFault)
{
    const QStringList names = upload_names(*loaded(Folder().path()));
    std::map<OverStop, int> ends;
    for (const UploadStop& stop : upload_stops()) {
        const Contents clean = clean_upload_over(stop.before);
        for (const QString& name : names) {
            for (const PersonsMake& make : not_the_collectors()) {
                SCOPED_TRACE(::testing::Message() << "stopped at step " << stop.step << ", " << name.toStdString()
                                                  << " " << make.name);
                Contents files = stop.stopped;
                files[name] = make.make(name, files.at(name));
                const OverStop end = upload_over_kept_stop(files, clean, names, name, stop.before);
                ++ends[end];
                // Only a stop whose copy of the file was removed leaves no way to build.
                EXPECT_EQ(end == OverStop::REFUSED, !stop.stopped.count(replaced_name(name)));
            }
        }
    }
    std::cout << "uploads over a kept stop over a file no collector makes: " << ends[OverStop::CLEAN] << " clean, "
              << ends[OverStop::REFUSED] << " refused, " << ends[OverStop::UNCLEAN] << " leaving what a clean upload "
              << "does not\n";
    EXPECT_EQ(ends[OverStop::UNCLEAN], 0);
}

// Fault: where a reading stopped while it carried out its plan and a file then changed as no
// collector changes it, the next reading, carrying the plan on, ended red with everything kept,
// but the upload written over that stop built on the changed file and removed its copy: the note
// of a carried plan named no file the collector could not have made. Now the upload asks the rule
// of each file itself, whoever kept the stop.
TEST(StoppedReading, AnUploadOverAStopKeptByACarriedOnPlanBuildsOnWhatTheCollectorHoldsCarriedOnBaseFault)
{
    const QStringList names = upload_names(*loaded(Folder().path()));
    std::map<OverStop, int> ends;
    int carried = 0;
    for (const UploadStop& stop : upload_stops()) {
        // The stop read by a reading pulled once its plan is on the device.
        Contents left;
        {
            const RemovableFolder folder;
            for (const auto& [file, bytes] : folder.before)
                EXPECT_TRUE(QFile::remove(QDir(folder.mount).filePath(file)));
            for (const auto& [file, bytes] : stop.stopped)
                fixture::write_file(folder.mount, file, bytes);
            folder.remove();
            if (!read_pulled_at(4, folder).pulled)
                continue;
            left = Folder::contents_of(folder.away);
        }
        if (!left.count(QStringLiteral("TVPLAN.TVM")))
            continue;
        const Contents clean = clean_upload_over(stop.before);
        for (const QString& name : names) {
            for (const PersonsMake& make : not_the_collectors()) {
                SCOPED_TRACE(::testing::Message() << "stopped at step " << stop.step << ", its reading with its "
                                                  << "plan, " << name.toStdString() << " " << make.name);
                Contents files = left;
                files[name] = make.make(name, files.at(name));
                {
                    const auto folder = folder_of(files);
                    tervalis::testing::LogCapture log;
                    const auto again = loaded(folder->path());
                    // A file the plan neither changes nor removes the copy of is no part of it.
                    if (!again->stopped_write_note() || again->stopped_write_note()->end != StoppedWriteEnd::LEFT)
                        continue;
                }
                ++carried;
                const OverStop end = upload_over_kept_stop(files, clean, names, name, stop.before);
                ++ends[end];
                EXPECT_EQ(end == OverStop::REFUSED, !left.count(replaced_name(name)));
            }
        }
    }
    std::cout << "uploads over a stop kept by a carried plan: " << carried << " cases, " << ends[OverStop::CLEAN]
              << " clean, " << ends[OverStop::REFUSED] << " refused, " << ends[OverStop::UNCLEAN]
              << " leaving what a clean upload does not\n";
    EXPECT_GT(carried, 0);
    EXPECT_EQ(ends[OverStop::UNCLEAN], 0);
}

// A stopped upload whose list then lost lines, as a person or a failing disk leaves it: cut in
// half, cut to its head, or gone.
struct ListCut {
    const char* name;
    std::function<void(const QString& list)> cut;
};

// Fault: a first reading of a stop whose list lost the line of a file moved in took the file as the
// upload's whatever it held: made another database's, it was finished over and its copy, the last
// good version, removed in silence. Now a target moved in without its line is asked against what
// is left (its copy, whose records an upload keeps in their places, and the databases of the
// folder): a file they show neither the upload's nor the collector's ends red with everything kept
// and is named; one they cannot tell is said to be taken unchecked where its copy goes.
TEST(StoppedReading, AFirstReadingOverAFileWhoseLineIsLostAsksWhatIsLeftLostLineFault)
{
    static const Contents other = between::another_databases_upload();
    const ListCut cuts[] = {
        {"cut in half",
         [](const QString& list) { fixture::write_file(QFileInfo(list).path(), QFileInfo(list).fileName(),
                                                        read_file(list).left(read_file(list).size() / 2)); }},
        {"cut to its head",
         [](const QString& list) {
             const QByteArray bytes = read_file(list);
             fixture::write_file(QFileInfo(list).path(), QFileInfo(list).fileName(), bytes.left(bytes.indexOf('\n') + 1));
         }},
        {"gone", [](const QString& list) { EXPECT_TRUE(QFile::remove(list)); }},
    };
    const QString files[] = {"MEASURES.DAT", "POINTS.DAT", "TRAINS.DAT", "ROUTEMES.DAT"};
    int cases = 0;
    int red = 0;
    int unchecked = 0;
    int silent = 0;
    for (int moved = 1; moved <= 8; ++moved) {
        for (const ListCut& cut : cuts) {
            for (const QString& name : files) {
                SCOPED_TRACE(::testing::Message() << "stopped after " << moved << " moves, the list " << cut.name
                                                  << ", " << name.toStdString() << " made another database's");
                const RemovableFolder folder;
                { const StoppedUpload upload(folder, moved); }
                cut.cut(QDir(folder.away).filePath(manifest_name()));
                fixture::write_file(folder.away, name, other.at(name));
                const Contents files_before = Folder::contents_of(folder.away);
                tervalis::testing::LogCapture log;
                const auto again = loaded(folder.away);
                ASSERT_TRUE(again->stopped_write_note());
                const StoppedWriteOutcome& note = *again->stopped_write_note();
                const Contents now = Folder::contents_of(folder.away);
                ++cases;
                // What is left shows the file neither the upload's nor the collector's.
                EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
                if (note.end == StoppedWriteEnd::LEFT) {
                    // A list that cannot be acted upon may be set aside.
                    QStringList changed = differing(now, files_before);
                    changed.removeIf([](const QString& file) { return file.endsWith(QLatin1String(".TVM")); });
                    EXPECT_EQ(changed, QStringList()) << note.line.toStdString();
                    ++red;
                } else {
                    std::cout << moved << " " << cut.name << " " << name.toStdString() << ": "
                              << note.line.toStdString() << "\n";
                }
                // Its copy goes only where the line says what became of the file.
                if (!now.count(replaced_name(name)) && files_before.count(replaced_name(name))) {
                    EXPECT_TRUE(note.line.contains(name)) << note.line.toStdString();
                    unchecked += note.line.contains(QStringLiteral("no line of the list is left"));
                    silent += !note.line.contains(name);
                }
            }
        }
    }
    std::cout << "first readings over a file whose line is lost: " << cases << " cases, " << red << " red, "
              << unchecked << " said unchecked, " << silent << " copies removed in silence\n";
}

// The collector's own uses after a stop: what it wrote is kept as it wrote it; the reading ends
// blue wherever that keeps every file it wrote, all on the side of the stop moved in (finished)
// or all on the side not moved (undone), and red with everything kept where it wrote on both.
TEST(StoppedReading, AFirstReadingKeepsTheCollectorsOwnWritesAndEndsBlueWhereItCanOwnRecordsFault)
{
    const fixture::Use uses[] = {fixture::Use::MEASURE, fixture::Use::SURVEY, fixture::Use::FREE_MEASUREMENT,
                                 fixture::Use::OWN_DATABASE};
    const char* const use_names[] = {"a measurement", "a route walked", "a free measurement", "a database of its own"};
    const QStringList uploaded = upload_names(*loaded(Folder().path()));
    int blue = 0;
    int cases = 0;
    for (const UploadStop& stop : upload_stops()) {
        for (const fixture::Use use : uses) {
            SCOPED_TRACE(::testing::Message() << "stopped at step " << stop.step << ", " << use_names[int(use)]);
            const auto folder = folder_of(stop.stopped);
            const fixture::Measured used = fixture::use_collector(folder->path(), use);
            // Of the files the upload writes, those the collector wrote on each side of the stop.
            bool on_moved = false;
            bool on_unmoved = false;
            for (const auto& [name, bytes] : used.files)
                if (uploaded.contains(name))
                    (stop.stopped.at(name) == stop.done.at(name) ? on_moved : on_unmoved) = true;
            tervalis::testing::LogCapture log;
            const auto again = loaded(folder->path());
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            const Contents now = folder->contents();
            for (const auto& [name, bytes] : used.files)
                EXPECT_EQ(now.at(name), bytes) << name.toStdString() << " as the collector wrote it";
            if (on_moved && on_unmoved) {
                EXPECT_EQ(note.end, StoppedWriteEnd::LEFT) << note.line.toStdString();
            } else {
                EXPECT_EQ(note.end, on_moved ? StoppedWriteEnd::FINISHED : StoppedWriteEnd::UNDONE)
                    << note.line.toStdString();
                for (const QString& name : uploaded)
                    if (!used.files.count(name)) {
                        EXPECT_EQ(now.at(name), (on_moved ? stop.done : stop.before).at(name)) << name.toStdString();
                    }
                ++blue;
            }
            ++cases;
        }
    }
    std::cout << "first readings over the collector's writes: " << cases << " cases, " << blue << " blue\n";
    EXPECT_GT(blue, 0);
}

// A stop the next reading is pulled from past its last move, its plan left: the folder then, and
// the end a reading that goes through says.
struct PastTheMoves {
    Contents left;
    StoppedWriteOutcome whole;
};

// Three of the upload's files moved: a reading of the stop pulled at each of its steps past its
// last move that leave its plan, and the end of one that goes through.
const std::vector<PastTheMoves>& past_the_moves()
{
    static const std::vector<PastTheMoves> all = [] {
        std::vector<PastTheMoves> found;
        StoppedWriteOutcome whole;
        {
            const RemovableFolder folder;
            const StoppedUpload upload(folder);
            tervalis::testing::LogCapture log;
            whole = *loaded(folder.away)->stopped_write_note();
            whole.line.replace(folder.away, QStringLiteral("<folder>"));
        }
        bool moved = false;
        for (int n = 1;; ++n) {
            const RemovableFolder folder;
            const StoppedUpload upload(folder);
            const PulledReading pulled = read_pulled_at(n, folder);
            if (!pulled.pulled)
                break;
            const Contents left = Folder::contents_of(folder.away);
            // Past its moves: no staged file left, every copy still beside its file or gone.
            const bool staged = std::any_of(left.begin(), left.end(),
                                            [](const auto& file) { return is_staged_name(file.first); });
            moved = moved || !staged;
            if (moved && left.count(QStringLiteral("TVPLAN.TVM")))
                found.push_back({left, whole});
        }
        return found;
    }();
    return all;
}

// Fault: past a reading's last move, the collector's own records were not its write: a free
// measurement (its holder appended to TRAINS.DAT), a database made on the collector (records
// appended to GLOBALS.DAT, TRAINS.DAT, POINTS.DAT, MEASURES.DAT) ended red, "the count of records
// in TRAINS.DAT is 5 where the reading left 4: the collector keeps it", asking for an upload over
// a set that is whole. The collector keeps the records the reading left and may append its own:
// each use of it is kept as it wrote it, and the reading ends as planned, in blue.
TEST(StoppedReading, PastItsMovesAReadingKeepsEachUseOfTheCollectorAsItsWriteOwnRecordsFault)
{
    const fixture::Use uses[] = {fixture::Use::MEASURE, fixture::Use::SURVEY, fixture::Use::FREE_MEASUREMENT,
                                 fixture::Use::OWN_DATABASE};
    ASSERT_FALSE(past_the_moves().empty());
    int cases = 0;
    for (const PastTheMoves& stop : past_the_moves()) {
        for (const fixture::Use use : uses) {
            SCOPED_TRACE(::testing::Message() << "stop " << &stop - &past_the_moves()[0] << ", use " << int(use));
            const auto folder = folder_of(stop.left);
            const fixture::Measured used = fixture::use_collector(folder->path(), use);
            tervalis::testing::LogCapture log;
            const auto again = loaded(folder->path());
            ASSERT_TRUE(again->stopped_write_note());
            const StoppedWriteOutcome& note = *again->stopped_write_note();
            EXPECT_EQ(note.end, stop.whole.end) << note.line.toStdString();
            EXPECT_TRUE(note.line.contains(QStringLiteral("is kept as it wrote it")) ||
                        note.line.contains(QStringLiteral("The plan TVPLAN.TVM that an earlier reading left")))
                << note.line.toStdString();
            const Contents now = folder->contents();
            for (const auto& [name, bytes] : used.files)
                EXPECT_EQ(now.at(name), bytes) << name.toStdString() << " as the collector wrote it";
            EXPECT_FALSE(again->holds_stopped_write());
            ++cases;
        }
    }
    std::cout << "readings past their moves over the collector's writes: " << cases << " cases\n";
}

// Fault: past a reading's last move, records appended under a top-bit glid that no settings record
// holds (capture specifications of a database the collector does not hold), and a holder of free
// measurements of a database no file holds, were kept as the collector's write, blue, the copies
// removed. The collector makes a database with its record in GLOBALS.DAT, and a holder only for a
// database it holds: each ends red, everything kept, the file named.
TEST(StoppedReading, PastItsMovesRecordsOfADatabaseTheCollectorDoesNotHoldEndRedUnheldDatabaseFault)
{
    struct Appended {
        const char* file;
        QByteArray records;
    };
    capture_spec_struct spec;
    spec.header = fixture::header(fixture::own_glid, 1, {1, 1});
    unit_struct holder = default_unit();
    holder.header = fixture::header(fixture::project_glid + 0x100, 65534, {});
    const Appended cases[] = {
        {"MEASURES.DAT", build(spec)},
        {"TRAINS.DAT", build(holder)},
    };
    const PastTheMoves& stop = past_the_moves().back();
    for (const Appended& c : cases) {
        SCOPED_TRACE(c.file);
        Contents files = stop.left;
        files[QLatin1String(c.file)] += c.records;
        const StoppedWriteOutcome note = left_as_it_is(files);
        EXPECT_TRUE(note.line.contains(QLatin1String(c.file) +
                                       " holds records after those the reading left in it that the collector does "
                                       "not add"))
            << note.line.toStdString();
    }
}

// A record file's field that the collector never writes, changed in place: the byte at offset
// of its first record of the project database.
struct NeverWritten {
    const char* file;
    qsizetype offset;
};

// Fault: nothing changed a field the collector never writes in place in TRAINS.DAT, POINTS.DAT,
// ROUTES.DAT, ROUTEMES.DAT or MEASURES.DAT, so that what the collector writes of them could be
// taken for every field but the keys and no test failed. Past the moves, each such change ends
// red, every file and copy kept, and says the fields changed.
TEST(StoppedReading, PastItsMovesAFieldTheCollectorNeverWritesChangedInPlaceEndsRedFieldMaskFault)
{
    const NeverWritten fields[] = {
        {"TRAINS.DAT", qsizetype(field_place<unit_struct>("ident")->offset)},
        {"TRAINS.DAT", qsizetype(field_place<unit_struct>("stattime")->offset)},
        {"POINTS.DAT", qsizetype(field_place<point_struct>("ident")->offset)},
        {"POINTS.DAT", qsizetype(field_place<point_struct>("mtype")->offset)},
        {"ROUTES.DAT", qsizetype(field_place<route_struct>("description")->offset)},
        {"ROUTEMES.DAT", qsizetype(field_place<spec_route_link_struct>("measureid")->offset)},
        {"ROUTEMES.DAT", qsizetype(field_place<spec_route_link_struct>("header.timestamp")->offset)},
        {"MEASURES.DAT", qsizetype(field_place<capture_spec_struct>("level2")->offset)},
        {"MEASURES.DAT", qsizetype(field_place<capture_spec_struct>("capt.res")->offset)},
    };
    const PastTheMoves& stop = past_the_moves().back();
    for (const NeverWritten& field : fields) {
        SCOPED_TRACE(::testing::Message() << field.file << " at " << field.offset);
        Contents files = stop.left;
        const QString name = QLatin1String(field.file);
        // The first record of the project database in the file.
        const qsizetype length = record_file(name).record_length();
        QByteArray& bytes = files[name];
        qsizetype at = -1;
        for (qsizetype record = 0; record + length <= bytes.size() && at < 0; record += length)
            if (between::glid_of(QByteArrayView(bytes).sliced(record, length)) == fixture::project_glid)
                at = record + field.offset;
        ASSERT_GE(at, 0);
        bytes[at] = char(bytes[at] ^ 0x01);
        const StoppedWriteOutcome note = left_as_it_is(files);
        EXPECT_TRUE(note.line.contains(name + " changed in fields the collector does not write"))
            << note.line.toStdString();
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
