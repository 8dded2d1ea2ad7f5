// The upload list read back from its text: whole as written, and what is left of it cut or
// changed.

#include "api/files/pellix/loader/manifest.h"

#include "support/testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tervalis::pellix::detail {
namespace {

using List = stopped::FolderState::List;

// The record file names the reading accepts. A listed file outside them, such as OTHER.DAT below,
// is dropped, while a name here that the list lacks, such as MEASURES.DAT, does no harm.
const QStringList records{QStringLiteral("MEASURES.DAT"), QStringLiteral("POINTS.DAT"), QStringLiteral("TRAINS.DAT")};

// Describes one file by its content now and before. No content before stands for a file that is
// new, and reads back as an empty Listed.
Staged file(const QString& target, const QByteArray& now, const std::optional<QByteArray>& before)
{
    return {staged_name(target), target, listed(now), listed(before)};
}

// Replaces POINTS.DAT and makes TRAINS.DAT new, locking two capture specifications.
QList<Staged> set()
{
    // The replaced file stands before the new one here, the reverse of the order in which the list
    // gives them back.
    return {file(QStringLiteral("POINTS.DAT"), "new points", QByteArray("old points")),
            file(QStringLiteral("TRAINS.DAT"), "new trains", std::nullopt)};
}
// The name and the path each hold a space, which must survive: the fields of a line are parted by
// tabs.
const UploadLocks locks{7, QStringLiteral("Plant A"), QStringLiteral("/p/a b.tvp"), {{1, 2, 3}, {1, 2, 4}}, false};

// Keeps the order of manifest.files, so comparing the result checks the order as well as the
// names.
QStringList targets(const Manifest& manifest)
{
    QStringList names;
    for (const Staged& staged : manifest.files)
        names.append(staged.target);
    return names;
}

TEST(Manifest, AListReadsBackAsItWasWrittenItsNewFilesFirst)
{
    for (const bool over : {false, true}) {
        const Manifest manifest = manifest_in(manifest_of(set(), locks, over), records);
        EXPECT_EQ(manifest.kind, List::WHOLE);
        EXPECT_EQ(manifest.over_part_new, over);
        EXPECT_EQ(targets(manifest), QStringList({"TRAINS.DAT", "POINTS.DAT"}));
        // A file is found whatever the case of its name.
        ASSERT_TRUE(manifest.file("points.dat"));
        EXPECT_EQ(manifest.file("POINTS.DAT")->before, listed(QByteArray("old points")));
        EXPECT_EQ(manifest.file("TRAINS.DAT")->before, Listed{});
        EXPECT_EQ(manifest.locks, locks);
    }
}

// The text of the list with one of its lines (0 the head) changed.
QByteArray with_line(const QByteArray& text, int index, const std::function<QByteArray(QByteArray)>& change)
{
    // Splitting and joining at the same byte leaves the other lines as they were. The index must
    // name a line that exists.
    QList<QByteArray> lines = text.split('\n');
    lines[index] = change(lines[index]);
    return lines.join('\n');
}

// File lines are judged one by one, so a bad one costs its own file and not the others, but the
// list as a whole still counts as damaged.
TEST(Manifest, AListCutOrChangedKeepsOnlyItsWholeLinesThatNameARecordFileBesideIt)
{
    const QByteArray text = manifest_of(set(), locks);
    // head, SET, LOCK, TRAINS, POINTS, SPEC, SPEC, END
    const QByteArray lock_line = text.split('\n')[2];
    const QByteArray trains_line = text.split('\n')[3];
    struct Case {
        const char* what;
        QByteArray text;
        QStringList files;
        bool database;
    };
    // A file named twice is dropped altogether, since neither line can be preferred. The whole
    // list ends in END 6, for the six lines between the head and the end, so END 5 makes it
    // damaged though every file line is good.
    const std::vector<Case> cases{
        {"cut in its head", text.left(10), {}, false},
        {"cut in the line of the set's names", text.left(text.indexOf('\n') + 5), {}, false},
        {"cut in the database's line", text.left(text.indexOf(lock_line) + 5), {}, false},
        {"cut in the first file's line", text.left(text.indexOf(trains_line) + 5), {}, true},
        {"cut after the first file's line", text.left(text.indexOf(trains_line) + trains_line.size() + 1),
         {"TRAINS.DAT"}, true},
        {"cut before its end line", text.left(text.lastIndexOf("END")), {"TRAINS.DAT", "POINTS.DAT"}, true},
        {"its end line counting one line less", with_line(text, 7, [](QByteArray) { return QByteArray("END 5"); }),
         {"TRAINS.DAT", "POINTS.DAT"}, true},
        {"a checksum cut short", with_line(text, 4, [](QByteArray line) { return line.left(line.size() - 1); }),
         {"TRAINS.DAT"}, true},
        {"a file named twice", with_line(text, 4, [&](QByteArray) { return trains_line; }), {}, true},
        {"a file that leaves the folder",
         with_line(text, 3, [](QByteArray line) { return line.replace("\tTRAINS.DAT\t", "\t../TRAINS.DAT\t"); }),
         {"POINTS.DAT"}, true},
        {"a staged name not its file's",
         with_line(text, 3, [](QByteArray line) { return line.replace("TRAINS.TVS\t", "POINTS.TVS\t"); }),
         {"POINTS.DAT"}, true},
        {"a file of no record",
         with_line(text, 3,
                   [](QByteArray line) { return line.replace("TRAINS.TVS\tTRAINS.DAT", "OTHER.TVS\tOTHER.DAT"); }),
         {"POINTS.DAT"}, true},
        {"its database's line changed",
         with_line(text, 2, [&](QByteArray) { return lock_line.left(lock_line.indexOf('\t', 5)); }),
         {"TRAINS.DAT", "POINTS.DAT"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Manifest manifest = manifest_in(c.text, records);
        EXPECT_EQ(manifest.kind, List::DAMAGED);
        EXPECT_EQ(targets(manifest), c.files);
        // No locks are given even where both SPEC lines are whole, as under END 5; only the
        // database is kept, if its line can be read.
        EXPECT_FALSE(manifest.locks);
        EXPECT_EQ(manifest.database.has_value(), c.database);
        if (c.database) {
            // The same database as in locks but with no capture specifications, even in the cases
            // where their lines survive.
            const UploadLocks database{7, QStringLiteral("Plant A"), QStringLiteral("/p/a b.tvp"), {}, false};
            EXPECT_EQ(manifest.database, database);
        }
        // The line after the head names the whole set, however much of the rest is lost.
        const bool named = c.text.size() > text.indexOf(lock_line);
        // The names count once the text reaches past the start of the LOCK line. Cut five bytes
        // into that line, the list still names both files; cut five bytes into the SET line, it
        // names none. A file dropped from files for a bad line stays in set.
        EXPECT_EQ(manifest.set, named ? QStringList({"TRAINS.DAT", "POINTS.DAT"}) : QStringList());
    }
}

}  // namespace
}  // namespace tervalis::pellix::detail
