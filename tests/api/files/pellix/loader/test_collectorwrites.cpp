// What the collector itself writes into its record files, and the one question every reading asks
// of a record file: could the collector have made these bytes from the version it was given?

#include "loader_testing.h"

#include "api/files/pellix/loader/collectorwrites.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tervalis::pellix::testing {
namespace {

using Why = NotMade::Why;

// Whether the collector could have made the file of that name, as it is in folder, of bytes given.
std::optional<NotMade> not_made(const QString& folder, const QString& name, const QByteArray& given)
{
    PellixHandler handler(folder);
    const RecordFile* file = nullptr;
    for (const RecordFile* each : std::as_const(handler).files())
        if (each->file_name().compare(name, Qt::CaseInsensitive) == 0)
            file = each;
    EXPECT_TRUE(file) << name.toStdString();
    if (!file)
        return NotMade{};
    const CollectorWrites writes = collector_writes(name);
    return not_made_by_collector(
        writes, [file](const QByteArray& bytes) { return file->reads_whole(bytes); }, given_version(writes, given),
        read_file(QDir(folder).filePath(name)),
        record_databases(collector_writes(QStringLiteral("GLOBALS.DAT")),
                         read_file(QDir(folder).filePath(QStringLiteral("GLOBALS.DAT")))));
}

// Every use of the collector changes only what it writes: each record file it wrote is what it
// could have made of the file it was given, and each use wrote what it does.
TEST(CollectorWrites, EachUseOfTheCollectorIsWhatItCouldHaveMadeOfItsFiles)
{
    struct Case {
        const char* name;
        fixture::Use use;
        QStringList written;
    };
    const Case cases[] = {
        {"a measurement", fixture::Use::MEASURE,
         {"GLOBALS.DAT", "TRAINS.DAT", "POINTS.DAT", "MEASURES.DAT", "DATA.DAT", "SCALARS.DAT", "ARRAYS.DAT"}},
        {"a route walked", fixture::Use::SURVEY,
         {"GLOBALS.DAT", "TRAINS.DAT", "POINTS.DAT", "ROUTES.DAT", "ROUTEMES.DAT", "MEASURES.DAT", "DATA.DAT",
          "SCALARS.DAT", "ARRAYS.DAT"}},
        {"a free measurement", fixture::Use::FREE_MEASUREMENT,
         {"GLOBALS.DAT", "TRAINS.DAT", "DATA.DAT", "SCALARS.DAT", "ARRAYS.DAT"}},
        {"a database of its own", fixture::Use::OWN_DATABASE,
         {"GLOBALS.DAT", "TRAINS.DAT", "POINTS.DAT", "MEASURES.DAT", "DATA.DAT", "SCALARS.DAT", "ARRAYS.DAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        const auto before = folder.contents();
        const fixture::Measured used = fixture::use_collector(folder.path(), c.use);
        const auto after = folder.contents();
        QStringList changed;
        for (const auto& [name, bytes] : after)
            if (bytes != before.at(name))
                changed.append(name);
        QStringList written = c.written;
        written.sort();
        EXPECT_EQ(changed, written);
        for (const QString& name : changed) {
            EXPECT_EQ(used.files.at(name), after.at(name)) << name.toStdString();
            EXPECT_EQ(not_made(folder.path(), name, before.at(name)), std::nullopt) << name.toStdString();
        }
    }
    // A free measurement appends the holder of the database's free measurements once.
    const Folder folder;
    fixture::use_collector(folder.path(), fixture::Use::FREE_MEASUREMENT);
    const QByteArray held = folder.contents().at(QStringLiteral("TRAINS.DAT"));
    EXPECT_EQ(held.size(), read_file(Folder().file(QStringLiteral("TRAINS.DAT"))).size() + Units::record_bytes);
    fixture::use_collector(folder.path(), fixture::Use::FREE_MEASUREMENT);
    EXPECT_EQ(folder.contents().at(QStringLiteral("TRAINS.DAT")).size(), held.size());
}

// The bytes with the byte at `at` changed.
QByteArray changed_at(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x21);
    return bytes;
}

// The offset of a field of the record of layout R at index.
template <class R>
qsizetype field_at(std::string_view field, qsizetype index = 0)
{
    return index * qsizetype(record_size<R>()) + qsizetype(field_place<R>(field)->offset);
}

// The bytes of a unit record of the database glid with the id, and the parent ids given.
QByteArray unit_of(std::uint64_t glid, std::uint16_t id, std::initializer_list<std::uint16_t> parents = {})
{
    unit_struct unit = default_unit();
    unit.header = fixture::header(glid, id, parents);
    return build(unit);
}

// The bytes of a capture specification of the database glid at the place given.
QByteArray spec_of(std::uint64_t glid, std::uint16_t unit, std::uint16_t point, std::uint16_t id)
{
    capture_spec_struct spec;
    spec.header = fixture::header(glid, id, {unit, point});
    return build(spec);
}

// What a person or another program does that the collector does not: a field it never writes
// changed in place in every file whose fields it writes, records removed, other records in their
// places, records of a project's database appended or a holder of free measurements made twice,
// records appended of a database made on a collector that its settings do not hold, a holder of a
// database no file holds, a measurement file cut or changed, a diagram changed, zeros, part of a
// record: each says why. Two holders of one database differ in their parent bytes, so that the
// second is told by the holder already there, not by its keys.
//
// Fault: records appended under a top-bit glid no settings record holds, and a holder of a
// database no file holds, passed as the collector's own (UnheldDatabaseFault).
TEST(CollectorWrites, WhatAPersonOrAnotherProgramDoesIsNotTheCollectorsWriteAndSaysWhyUnheldDatabaseFault)
{
    const Folder other(fixture::Options{.glid = 0x0000'5e1f'0000'0777});
    struct Case {
        const char* name;
        QString file;
        std::function<QByteArray(const QByteArray& bytes)> make;
        Why why;
    };
    using Bytes = const QByteArray&;
    const std::uint64_t project = fixture::project_glid;
    const std::uint64_t device = fixture::device_glid;
    const QList<Case> cases{
        {"a unit's name", "TRAINS.DAT", [](Bytes b) { return changed_at(b, field_at<unit_struct>("ident")); },
         Why::FIXED},
        {"a point's name", "POINTS.DAT", [](Bytes b) { return changed_at(b, field_at<point_struct>("ident", 4)); },
         Why::FIXED},
        {"a route's description", "ROUTES.DAT",
         [](Bytes b) { return changed_at(b, field_at<route_struct>("description")); }, Why::FIXED},
        {"a route link's capture specification", "ROUTEMES.DAT",
         [](Bytes b) { return changed_at(b, field_at<spec_route_link_struct>("measureid", 1)); }, Why::FIXED},
        {"a capture specification's alert level", "MEASURES.DAT",
         [](Bytes b) { return changed_at(b, field_at<capture_spec_struct>("level1", 6)); }, Why::FIXED},
        {"the collector's software version", "GLOBALS.DAT",
         [](Bytes b) { return changed_at(b, field_at<global_settings_struct>("subversion")); }, Why::FIXED},
        {"a record's id", "MEASURES.DAT",
         [](Bytes b) { return changed_at(b, field_at<capture_spec_struct>("header.id", 2)); }, Why::KEYS},
        {"cut by its last record", "MEASURES.DAT", [](Bytes b) { return b.chopped(CaptureSpecs::record_bytes); },
         Why::FEWER},
        {"another database's file of as many records", "TRAINS.DAT",
         [&](Bytes) { return read_file(other.file(QStringLiteral("TRAINS.DAT"))); }, Why::KEYS},
        {"a unit of a project's database appended", "TRAINS.DAT", [&](Bytes b) { return b + unit_of(project, 3); },
         Why::ADDED},
        {"a second holder of the device database's free measurements", "TRAINS.DAT",
         [&](Bytes b) { return b + unit_of(device, 65534, {3}); }, Why::ADDED},
        {"two holders of one database's free measurements", "TRAINS.DAT",
         [&](Bytes b) { return b + unit_of(project, 65534) + unit_of(project, 65534, {3}); }, Why::ADDED},
        {"a holder of a database no file holds", "TRAINS.DAT",
         [&](Bytes b) { return b + unit_of(project + 0x100, 65534); }, Why::ADDED},
        {"a unit of a database made on a collector that its settings do not hold", "TRAINS.DAT",
         [&](Bytes b) { return b + unit_of(fixture::own_glid, 1); }, Why::ADDED},
        {"capture specifications of a database made on a collector that its settings do not hold",
         "MEASURES.DAT",
         [&](Bytes b) { return b + spec_of(fixture::own_glid, 1, 1, 1) + spec_of(fixture::own_glid, 1, 1, 2); },
         Why::ADDED},
        {"a unit of its own database in a place one holds", "TRAINS.DAT",
         [&](Bytes b) { return b + unit_of(device, 1); }, Why::ADDED},
        {"a measurement removed", "DATA.DAT", [](Bytes b) { return b.chopped(DataInfo::record_bytes); }, Why::PREFIX},
        {"a measurement changed", "DATA.DAT",
         [](Bytes b) { return changed_at(b, field_at<data_info_struct>("ident")); }, Why::PREFIX},
        {"a diagram's name", "DIAGRAMM.DAT", [](Bytes b) { return changed_at(b, field_at<diagram_struct>("ident")); },
         Why::NEVER},
        {"zeros", "POINTS.DAT", [](Bytes b) { return QByteArray(b.size(), 0); }, Why::ZEROS},
        {"part of a record appended", "POINTS.DAT", [](Bytes b) { return b + QByteArray(30, 'x'); }, Why::NOT_WHOLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        const QByteArray given = read_file(folder.file(c.file));
        fixture::write_file(folder.path(), c.file, c.make(given));
        const std::optional<NotMade> why = not_made(folder.path(), c.file, given);
        EXPECT_TRUE(why);
        if (why) {
            EXPECT_EQ(int(why->why), int(c.why));
        }
    }
    // What the collector keeps of the version given not known: its count alone is checked.
    const Folder folder;
    const QByteArray points = read_file(folder.file(QStringLiteral("POINTS.DAT")));
    const CollectorWrites writes = collector_writes(QStringLiteral("POINTS.DAT"));
    GivenVersion given = given_version(writes, points);
    given.held.reset();
    const auto whole = [](const QByteArray&) { return true; };
    const QByteArray status = changed_at(points, 1);
    EXPECT_EQ(not_made_by_collector(writes, whole, given, status, {})->why, Why::UNTOLD);
    EXPECT_EQ(not_made_by_collector(writes, whole, given, status.chopped(Points::record_bytes), {})->why, Why::FEWER);
}

}  // namespace
}  // namespace tervalis::pellix::testing
