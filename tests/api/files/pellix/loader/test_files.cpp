/*
 * Checks how a single record file is found, read, changed in memory and written back, apart from
 * any tree. A typical case writes bytes into a fresh Folder, calls load_file() and compares what
 * came of them: decoded entries, bytes kept because they do not decode, the count of zero records
 * and the warnings logged. encode() then gives the file's bytes anew, which shows whether anything
 * was lost or moved on the way. LogCapture is created just before the load under test, so that it
 * holds that load's warnings. Read failures are played by QFile subclasses handed in through
 * WriteSeams::read.
 */
#include "loader_testing.h"

#include "support/logcapture.h"

#include <sys/stat.h>

#include <numeric>
#include <typeinfo>

namespace tervalis::pellix::testing {
namespace {

using fixture::header;

// Gives the bytes of a points file with one record per id, in the order given. The records sit
// below unit 1 of the project database and are named after their id, so id 2 has the ident P2.
QByteArray points_file(std::initializer_list<std::uint16_t> ids)
{
    std::vector<point_struct> points;
    for (std::uint16_t id : ids) {
        point_struct p;
        p.header = header(fixture::project_glid, id, {1});
        p.ident = QStringLiteral("P%1").arg(id);
        points.push_back(p);
    }
    return fixture::file_of(points);
}

TEST(RecordFiles, NamesAreMatchedWithoutRegardToCase)
{
    // Whatever the spelling asked for, the path returned carries the name as it is stored, since
    // that is the one a case-sensitive file system can open.
    for (const char* stored : {"GLOBALS.DAT", "globals.dat", "Globals.Dat", "GLOBALS.dat"}) {
        Folder folder(std::nullopt);
        fixture::write_file(folder.path(), QString::fromLatin1(stored), points_file({1}));
        for (const char* asked : {"GLOBALS.DAT", "GLOBALS.dat", "globals.DAT"}) {
            EXPECT_EQ(find_file(folder.path(), QString::fromLatin1(asked)), folder.file(QString::fromLatin1(stored)))
                << stored << " asked as " << asked;
            EXPECT_EQ(resolve_file_path(folder.path(), QString::fromLatin1(asked)),
                      folder.file(QString::fromLatin1(stored)));
        }
    }
    Folder folder(std::nullopt);
    EXPECT_EQ(find_file(folder.path(), QStringLiteral("GLOBALS.dat")), std::nullopt);
    // With no such file, find_file() answers nothing while resolve_file_path() still gives a path,
    // its name in upper case: Routes.dat becomes ROUTES.DAT.
    EXPECT_EQ(resolve_file_path(folder.path(), QStringLiteral("Routes.dat")), folder.file(QStringLiteral("ROUTES.DAT")));

    // Where a folder tells cases apart and holds both, the exact name wins.
    fixture::write_file(folder.path(), QStringLiteral("points.dat"), QByteArray());
    fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), points_file({1}));
    EXPECT_EQ(find_file(folder.path(), QStringLiteral("POINTS.DAT")), folder.file(QStringLiteral("POINTS.DAT")));
    EXPECT_EQ(find_file(folder.path(), QStringLiteral("points.dat")), folder.file(QStringLiteral("points.dat")));
}

TEST(RecordFiles, OnlyRegularFilesAreReadOthersCountAsMissing)
{
    Folder folder;
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("GLOBALS.DAT"))));
    // Opening a FIFO for reading normally blocks until a writer comes, so the kind of file has to
    // be checked before it is opened, or this test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.file(QStringLiteral("GLOBALS.DAT"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("POINTS.DAT"))));
    // A link to a device that never reports its end: a read to the end would go on without limit.
    // The check therefore has to look at the link's target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder.file(QStringLiteral("POINTS.DAT"))));
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("ROUTES.DAT"))));
    // The folder's name matches ROUTES.DAT but for case. It counts as missing like the other two,
    // yet without a warning, which is why two warnings are expected below and not three.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("routes.dat")));

    tervalis::testing::LogCapture log;
    const auto handler = loaded(folder.path());
    EXPECT_EQ(handler->global_settings.record_count(), 0);
    EXPECT_EQ(handler->points.record_count(), 0);
    EXPECT_EQ(handler->routes.record_count(), 0);
    // The other files of the folder are still read.
    EXPECT_GT(handler->units.record_count(), 0);
    const QStringList warnings = log.lines_starting_with(QStringLiteral("WARNING"));
    // An ASSERT, as the lines below index into the list.
    ASSERT_EQ(warnings.size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("GLOBALS.DAT is not a regular file; it is taken as missing")));
    EXPECT_TRUE(warnings[1].endsWith(QStringLiteral("POINTS.DAT is not a regular file; it is taken as missing")));
}

TEST(RecordFiles, ReadWholeRecordsAndKeepTheRest)
{
    const QByteArray two = points_file({1, 2});
    const struct {
        const char* what;
        std::optional<QByteArray> bytes;
        std::vector<std::uint16_t> ids;
        // Bytes left after the last whole record. A point record takes 116 bytes, so 116 + 58
        // gives one entry and a tail of 58, and 10 bytes give no entry and a tail of 10.
        qsizetype tail;
    } cases[] = {
        {"missing", std::nullopt, {}, 0},
        {"empty", QByteArray(), {}, 0},
        {"two records", two, {1, 2}, 0},
        {"one and a half", two.left(116 + 58), {1}, 58},
        {"less than one", two.left(10), {}, 10},
    };
    for (const auto& c : cases) {
        Folder folder(std::nullopt);
        if (c.bytes)
            fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), *c.bytes);
        tervalis::testing::LogCapture log;
        Points points(folder.path());
        points.load_file();
        EXPECT_EQ(ids_of(points.entries()), c.ids) << c.what;
        EXPECT_EQ(points.kept().size(), c.tail ? 1 : 0) << c.what;
        EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING")).size(), c.tail ? 1 : 0) << c.what;
        if (c.tail) {
            EXPECT_TRUE(points.kept().first().tail);
            EXPECT_EQ(points.kept().first().bytes, c.bytes->right(c.tail));
        }
        // A tail is written back after the records, so the bytes come out just as they went in.
        // The missing file has nothing to compare with.
        if (c.bytes) {
            EXPECT_EQ(points.encode(), *c.bytes) << c.what;
        }
    }
}

// Arrays and diagrams leave all but their head undecoded: reading their file still checks that
// each head decodes, and keeps a record whose head does not (a time stamp of 31 February, a text
// with a byte cp1251 lacks) in place, as it keeps any record that does not decode.
TEST(RecordFiles, ARecordReadInPartWhoseHeadDoesNotDecodeIsKept)
{
    // Takes any record type by value and returns a file of three such records, which differ in
    // their ids 1, 2 and 3 alone.
    const auto with_ids = [](auto record, std::initializer_list<std::uint16_t> parents) {
        std::vector<decltype(record)> records;
        for (const std::uint16_t id : {1, 2, 3}) {
            record.header = header(fixture::project_glid, id, parents);
            records.push_back(record);
        }
        return fixture::file_of(records);
    };
    const QByteArray diagrams_file = with_ids(
        [] {
            diagram_struct diagram = default_diagram();
            diagram.array = Picture(picture_values, 0);
            return diagram;
        }(),
        {1});
    // The offsets count from the start of a record, not of the file.
    constexpr qsizetype timestamp_offset = 40;
    constexpr qsizetype diagram_ident_offset = 54;
    constexpr qsizetype diagram_description_offset = 63;
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype at;  // where in the second record the bytes that do not decode go
        QByteArray bad;
    } cases[] = {
        {"ARRAYS.DAT", with_ids(array_data_struct{}, {1, 1, 1, 1, 1}), timestamp_offset, "\x1f\x02"},
        {"DIAGRAMM.DAT", diagrams_file, timestamp_offset, "\x1f\x02"},
        {"DIAGRAMM.DAT", diagrams_file, diagram_ident_offset, "\x98"},
        {"DIAGRAMM.DAT", diagrams_file, diagram_description_offset, "\x98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.at));
        // The three records are equally long, so a third of the file is one record, and length +
        // c.at lands in the second one.
        const qsizetype length = c.bytes.size() / 3;
        QByteArray bytes = c.bytes;
        bytes.replace(length + c.at, c.bad.size(), c.bad);
        Folder folder(std::nullopt);
        fixture::write_file(folder.path(), QString::fromLatin1(c.name), bytes);
        tervalis::testing::LogCapture log;
        ArrayData arrays(folder.path());
        Diagrams diagrams(folder.path());
        // Both file objects exist in each case, but the one named by the case is loaded. The cast
        // gives the two branches a common type, without which the conditional would not compile.
        RecordFile& file = c.name == QLatin1String("ARRAYS.DAT") ? static_cast<RecordFile&>(arrays) : diagrams;
        file.load_file();
        EXPECT_EQ(c.name == QLatin1String("ARRAYS.DAT") ? ids_of(arrays.entries()) : ids_of(diagrams.entries()),
                  (std::vector<std::uint16_t>{1, 3}));
        ASSERT_EQ(file.kept().size(), 1);
        EXPECT_FALSE(file.kept().first().tail);
        // The bad record begins right after the first, so its offset in the file equals one record
        // length. Unlike a tail, it has a good record behind it.
        EXPECT_EQ(file.kept().first().offset, length);
        EXPECT_EQ(file.kept().first().bytes, bytes.mid(length, length));
        // reads_whole() judges the bytes passed to it, not those loaded: the damaged copy fails
        // and the intact one passes on the same object.
        EXPECT_FALSE(file.reads_whole(bytes));
        EXPECT_TRUE(file.reads_whole(c.bytes));
        // The kept record goes back between records 1 and 3, bad bytes included. Appending it at
        // the end would give other bytes.
        EXPECT_EQ(file.encode(), bytes);
    }
}

// Fault: zeros where a file lost its data read as records, and were written back beside the new
// ones; a copy holding them passed for whole records.
TEST(RecordFiles, ZerosAreNoRecordsAndAreNotWrittenBack)
{
    const QByteArray one = points_file({1});
    const QByteArray two = points_file({2});
    const QByteArray zero(Points::record_bytes, 0);
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<std::uint16_t> ids;
        // Counts whole records of zeros. A cut one adds nothing: a record of zeros followed by 50
        // zero bytes counts as 1.
        qsizetype zero_records;
        // What encode() gives afterwards: the good records close up over the gaps, so zero, one,
        // zero, zero, two becomes one, two.
        QByteArray written;
    } cases[] = {
        {"a file of zeros", zero + zero + zero, {}, 3, {}},
        {"a file of zeros, cut inside a record", zero + zero.left(50), {}, 1, {}},
        {"zero records among good ones", zero + one + zero + zero + two, {1, 2}, 3, one + two},
        {"a tail of zeros", one + zero.left(30), {1}, 0, one},
        // A cut record that is not all zeros stays, as any tail does.
        {"a zero record, then a cut record", one + zero + two.left(30), {1}, 1, one + two.left(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder(std::nullopt);
        fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), c.bytes);
        tervalis::testing::LogCapture log;
        Points points(folder.path());
        points.load_file();
        EXPECT_EQ(ids_of(points.entries()), c.ids);
        EXPECT_EQ(points.zero_records(), c.zero_records);
        EXPECT_EQ(points.encode(), c.written);
        EXPECT_FALSE(points.reads_whole(c.bytes)) << "zeros are never whole records";
        const QStringList warnings = log.lines_starting_with(QStringLiteral("WARNING"));
        // The count is part of the text searched for, so a warning with a wrong number fails as
        // well. With a tail of zeros alone the count is 0 and no such line may appear.
        const QString said = QStringLiteral("POINTS.DAT: %1 record(s) of zero bytes only hold no data; they are left out")
                                 .arg(c.zero_records);
        EXPECT_EQ(warnings.filter(said).size(), c.zero_records > 0 ? 1 : 0) << warnings.join('\n').toStdString();
    }
    // Nothing is loaded from this folder; the object just serves to call reads_whole() on good
    // bytes.
    Points points(QDir::tempPath());
    EXPECT_TRUE(points.reads_whole(one + two));

    // Zeros tell no database, though they would read as records of glid 0.
    EXPECT_EQ(databases_changed(Points::record_bytes, one, one + zero + zero), QSet<std::uint64_t>());
    // The glid comes from the side that holds data. The zeros on the other side add no glid 0 to
    // the set.
    EXPECT_EQ(databases_changed(Points::record_bytes, zero, two), QSet<std::uint64_t>{fixture::project_glid});
}

TEST(RecordFiles, UnitsAndMeasurementsChooseTheirEntryKindByRecord)
{
    Folder folder(std::nullopt);
    // The ids on either side of the dummy unit's are tried too: a test by range instead of
    // equality would turn 65533 or 65535 into a dummy unit.
    std::vector<unit_struct> units(3);
    units[0].header = header(1, dummy_unit_id, {});
    units[1].header = header(1, 65533, {});
    units[2].header = header(1, 65535, {});
    fixture::write_file(folder.path(), QStringLiteral("TRAINS.DAT"), fixture::file_of(units));
    std::vector<data_info_struct> data(3);
    // The first parent id decides: the dummy unit there makes a detached measurement. No parents
    // at all, as in the next record, still gives a normal one.
    data[0].header = header(1, 1, {dummy_unit_id});
    data[1].header = header(1, 2, {});
    data[2].header = header(1, 3, {1, 1, 1});
    fixture::write_file(folder.path(), QStringLiteral("DATA.DAT"), fixture::file_of(data));

    Units unit_file(folder.path());
    unit_file.load_file();
    ASSERT_EQ(unit_file.entries().size(), 3);
    // typeid on the dereferenced pointer gives the entry's dynamic type, so a class derived from
    // the expected one would not pass, as it would with a cast.
    EXPECT_EQ(typeid(*unit_file.entries()[0]), typeid(DummyUnitEntry));
    EXPECT_EQ(typeid(*unit_file.entries()[1]), typeid(NormalUnitEntry));
    EXPECT_EQ(typeid(*unit_file.entries()[2]), typeid(NormalUnitEntry));

    DataInfo data_file(folder.path());
    data_file.load_file();
    ASSERT_EQ(data_file.entries().size(), 3);
    EXPECT_EQ(typeid(*data_file.entries()[0]), typeid(DetachedInfoEntry));
    EXPECT_EQ(typeid(*data_file.entries()[1]), typeid(NormalInfoEntry));
    EXPECT_EQ(typeid(*data_file.entries()[2]), typeid(NormalInfoEntry));
    // add_container() does not choose by record: the same data that was read as a
    // DetachedInfoEntry comes back as the plain base type.
    EXPECT_EQ(typeid(*data_file.add_container(data[0])), typeid(DataInfoEntry));

    // An added unit keeps the kind it was added as until the file is read again.
    const auto added = unit_file.add_normal_container(units[0]);
    EXPECT_EQ(typeid(*added), typeid(NormalUnitEntry));
    unit_file.save_file();
    unit_file.load_file();
    EXPECT_EQ(typeid(*unit_file.entries().last()), typeid(DummyUnitEntry));
}

TEST(RecordFiles, AddDeleteAndClearChangeOnlyTheRecordsInMemory)
{
    Folder folder(std::nullopt);
    const QString nested = QDir(folder.path()).filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(nested));
    Points points(nested);
    points.load_file();
    EXPECT_TRUE(points.entries().isEmpty());
    // Saving with no entries creates the file, empty, under its default name.
    points.save_file();
    EXPECT_EQ(QFileInfo(points.file_path()).size(), 0);
    EXPECT_EQ(QFileInfo(points.file_path()).fileName(), "POINTS.DAT");

    // Two records with equal fields: deleting the second's entry removes the second record.
    point_struct record;
    record.header = header(1, 5, {1});
    const auto first = points.add_container(record);
    const auto second = points.add_container(record);
    // Two records are in memory by now, but the file stays empty until save_file().
    EXPECT_EQ(read_file(points.file_path()).size(), 0);
    // The entry is found by its address, since the fields of both records are equal. The second
    // call finds it gone and must do nothing; the local shared_ptr keeps the address valid
    // meanwhile.
    points.delete_entry(second.get());
    points.delete_entry(second.get());
    // The change is made through the entry that add_container() returned, so the file has to
    // encode that very entry on saving, not a copy taken when it was added.
    first->container().ident = QStringLiteral("ПЕРВЫЙ");
    points.save_file();

    Points again(nested);
    again.load_file();
    ASSERT_EQ(again.entries().size(), 1);
    EXPECT_EQ(again.entries().first()->container().ident, QStringLiteral("ПЕРВЫЙ"));

    // Added records follow those read.
    again.add_container(record);
    again.save_file();
    again.load_file();
    // Both records have id 5 again, so the ident tells them apart: the one read comes first, the
    // one added second.
    EXPECT_EQ(ids_of(again.entries()), (std::vector<std::uint16_t>{5, 5}));
    EXPECT_EQ(again.entries().first()->container().ident, QStringLiteral("ПЕРВЫЙ"));

    again.clear_entries();
    again.save_file();
    EXPECT_EQ(read_file(again.file_path()).size(), 0);
}

// The entries read from a file share its bytes: one held elsewhere keeps them when the file is
// read again and its other entries go.
TEST(RecordFiles, AnEntryKeepsTheBytesItWasReadFromAfterItsFileIsReadAgain)
{
    Folder folder(std::nullopt);
    const QByteArray first = points_file({1, 2});
    fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), first);
    Points points(folder.path());
    points.load_file();
    // A copy of the shared_ptr, not a reference into the list, as load_file() replaces the list's
    // entries.
    const std::shared_ptr<PointEntry> kept = points.entries()[1];

    fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), points_file({3, 4}));
    points.load_file();
    ASSERT_EQ(ids_of(points.entries()), (std::vector<std::uint16_t>{3, 4}));
    // The file held two records, so skipping one record length leaves just the second, which is
    // the entry held here. The expected bytes come from the local array, not from the file, which
    // has been overwritten.
    EXPECT_EQ(kept->original(), QByteArrayView(first).sliced(Points::record_bytes));
    EXPECT_TRUE(kept->unchanged());
    points.clear_entries();
    EXPECT_EQ(kept->original(), QByteArrayView(first).sliced(Points::record_bytes));
}

TEST(RecordFiles, AFileCanBeGivenItsOwnName)
{
    Folder folder(std::nullopt);
    Points points(folder.path(), QStringLiteral("POINTS2.DAT"));
    EXPECT_EQ(points.file_path(), folder.file(QStringLiteral("POINTS2.DAT")));
    EXPECT_STREQ(Points::default_name, "POINTS.DAT");
}

// A file that reads as the system reads it until `good` bytes were read; then the volume goes
// (the next read fails) or the file is cut there (the next read finds its end).
class FailsPartWay : public QFile {
public:
    enum class Then { FAILS, IS_CUT };
    FailsPartWay(const QString& path, qint64 good, Then then) : QFile(path), m_good(good), m_then(then) {}

protected:
    // Stands in for the system's read. Both ways of failing begin at the first request that would
    // reach past m_good.
    qint64 readData(char* data, qint64 len) override
    {
        // A request is either served in full or meets the failure. With m_good at 1'000, a first
        // request for more than that already takes the failing branch.
        if (pos() + len <= m_good)
            return QFile::readData(data, len);
        if (m_then == Then::IS_CUT) {
            // Really shortens the file on disk, through a second QFile on the same path. The read
            // after it then gets what is left up to m_good, and later ones find the end.
            QFile(fileName()).resize(m_good);
            return QFile::readData(data, len);
        }
        // The error string and errno are both set because the test checks both: the string ends
        // the FileError's message and errno becomes its code. -1 is how a QIODevice reports a
        // failed read.
        setErrorString(QStringLiteral("Input/output error"));
        errno = EIO;
        return -1;
    }

private:
    qint64 m_good;
    Then m_then;
};

// A file is read in pieces and decoded as they come in: one that cannot be read to its end
// leaves neither the records of the pieces read nor their warnings.
TEST(RecordFiles, AFileThatCannotBeReadFailsAndKeepsItsRecords)
{
    // More than one piece: a record that does not decode and zeros in the first.
    std::vector<std::uint16_t> many(6000);
    // Ids 1 to 6000, without duplicates.
    std::iota(many.begin(), many.end(), std::uint16_t(1));
    QByteArray large = fixture::file_of([&] {
        std::vector<point_struct> points;
        for (const std::uint16_t id : many) {
            point_struct p;
            p.header = header(fixture::project_glid, id, {1});
            points.push_back(p);
        }
        return points;
    }());
    // Damages the ident of the second record with a byte that cp1251 lacks, so this record is to
    // be kept undecoded. The next line turns the third record into zeros.
    large[Points::record_bytes + 54] = char(0x98);
    large.replace(2 * Points::record_bytes, Points::record_bytes, QByteArray(Points::record_bytes, 0));
    // 6000 records of 116 bytes make 696'000, so a file that fails at 300'000 has a good part read
    // and a good part still to come.
    ASSERT_GT(large.size(), 600'000);
    using Then = FailsPartWay::Then;
    const struct {
        const char* what;
        std::function<std::unique_ptr<QFile>(const QString& path)> open;
        QString said;
        // The error code the FileError must carry. A cut file raises no system error, hence 0.
        int code;
    } cases[] = {
        {"not opened", [](const QString& path) { return std::make_unique<UnreadableFile>(path); },
         "cannot be opened: Permission denied", EACCES},
        {"the volume fails after the first piece",
         [](const QString& path) { return std::make_unique<FailsPartWay>(path, 300'000, Then::FAILS); },
         "cannot be read: Input/output error", EIO},
        {"cut after the first piece",
         [](const QString& path) { return std::make_unique<FailsPartWay>(path, 300'000, Then::IS_CUT); },
         "cannot be read: ", 0},
        {"cut within the first piece",
         [](const QString& path) { return std::make_unique<FailsPartWay>(path, 1'000, Then::IS_CUT); },
         "cannot be read: ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder(std::nullopt);
        fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), points_file({1, 2}));
        bool readable = true;
        WriteSeams seams;
        // Captures readable by reference: the seam is handed over once, and switching the variable
        // later changes how the same Points object opens its file. The first load uses a plain
        // QFile, the second the faulty one.
        seams.read = [&](const QString& path) { return readable ? std::make_unique<QFile>(path) : c.open(path); };
        Points points(folder.path(), QString(), seams);
        points.load_file();
        fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), large);
        readable = false;
        tervalis::testing::LogCapture log;
        try {
            points.load_file();
            // Reached if load_file() returns without throwing; without this line such a run would
            // pass the try block unnoticed.
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().startsWith(points.file_path() + " " + c.said)) << e.message().toStdString();
            EXPECT_EQ(e.code(), c.code);
        }
        // Entries, kept bytes and zero count are those of the first load. The pieces read before
        // the failure held a bad record and zeros, so results stored while reading would show
        // here.
        EXPECT_EQ(ids_of(points.entries()), (std::vector<std::uint16_t>{1, 2}));
        EXPECT_TRUE(points.kept().isEmpty());
        EXPECT_EQ(points.zero_records(), 0);
        // Warnings about the pieces read must wait until the whole file is in, or the log would
        // speak of records that were never taken over.
        EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING")), QStringList());
        EXPECT_EQ(points.encode(), points_file({1, 2}));

        // Read whole, the same file gives all it holds.
        fixture::write_file(folder.path(), QStringLiteral("POINTS.DAT"), large);
        // The file had to be written anew first, since the cases that cut it shortened it on disk.
        // From here on the seam opens it without faults.
        readable = true;
        points.load_file();
        // Of the 6000 records one is kept undecoded and one is zeros, which leaves 5998.
        EXPECT_EQ(points.record_count(), qsizetype(many.size()) - 2);
        EXPECT_EQ(points.kept().size(), 1);
        EXPECT_EQ(points.zero_records(), 1);
        // Just the third record is missing from the output: bytes 0 to 231 are followed by those
        // from 348 on. The kept second record is still in its place.
        EXPECT_EQ(points.encode(), large.left(2 * Points::record_bytes) + large.mid(3 * Points::record_bytes));
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
