/*
 * Checks how a handler links the records of all its files into one tree per database. The first
 * tests load the fixture folder and walk its two trees from the top down, then list the records
 * that found no parent. The last test writes its own files, full of shared ids and paths that lead
 * nowhere, to pin down which of several candidates is chosen. Records are linked by glid and by
 * the path of parent ids in their header. The files' entries() keep the order of the records, so
 * tests use them to name a record that the tree may not hold.
 */
#include "loader_testing.h"

#include <QSet>
#include <QStringList>

namespace tervalis::pellix::testing {
namespace {

using fixture::device_glid;
using fixture::header;
using fixture::project_glid;

TEST(Loading, TheFixtureGivesOneTreePerDatabase)
{
    // Without an argument the folder comes filled with the fixture's record files; with
    // std::nullopt, as further down, it starts without them.
    Folder folder;
    const auto handler = loaded(folder.path());
    // An ASSERT, since the lines below index into the list and would read past its end if a
    // database were missing.
    ASSERT_EQ(handler->databases.size(), 2);
    const auto project = handler->databases[0];
    const auto device = handler->databases[1];
    EXPECT_EQ(project->glid(), project_glid);
    EXPECT_EQ(device->glid(), device_glid);
    EXPECT_EQ(project->handler(), handler.get());

    // Settings.
    ASSERT_EQ(device->global_settings.size(), 1);
    const auto settings = device->global_settings.first();
    EXPECT_EQ(settings->parent(), device);
    EXPECT_EQ(ids_of(settings->user_settings), (std::vector<std::uint16_t>{1, 2}));
    // The user settings hang below the global settings, so the database's own list stays empty
    // although two records exist.
    EXPECT_TRUE(device->user_settings.isEmpty());
    EXPECT_EQ(ids_of(settings->user_settings[0]->spec_templates), (std::vector<std::uint16_t>{1}));
    EXPECT_EQ(ids_of(settings->user_settings[1]->spec_templates), (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(settings->user_settings[1]->parent(), settings);

    // Device units, points, capture specifications and measurements.
    EXPECT_EQ(ids_of(device->normal_units), (std::vector<std::uint16_t>{1}));
    ASSERT_NE(device->dummy_unit, nullptr);
    EXPECT_EQ(device->dummy_unit->parent(), device);
    const auto compressor = device->normal_units.first();
    EXPECT_EQ(ids_of(compressor->points), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(ids_of(compressor->balancing_list), (std::vector<std::uint16_t>{1}));
    // Balancing entries go by unit id as well: 1 to the compressor, 2 to the dummy unit.
    EXPECT_EQ(ids_of(device->dummy_unit->balancing_list), (std::vector<std::uint16_t>{2}));
    const auto bearing = compressor->points.first();
    EXPECT_EQ(bearing->parent(), compressor);
    // Ids are unique below one parent, not in the file: both points have a capture specification
    // 1, so a lookup by id alone would mix them up.
    EXPECT_EQ(ids_of(bearing->capture_specs), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(ids_of(compressor->points[1]->capture_specs), (std::vector<std::uint16_t>{1}));

    const auto overall = bearing->capture_specs[0];
    EXPECT_EQ(ids_of(overall->data_info), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(ids_of(overall->data_info[0]->scalar_data), (std::vector<std::uint16_t>{1}));
    // A measurement may stop at any level: the first has scalar data but no arrays, the second has
    // no scalar data either.
    EXPECT_TRUE(overall->data_info[0]->scalar_data.first()->array_data.isEmpty());
    EXPECT_TRUE(overall->data_info[1]->scalar_data.isEmpty());
    const auto spectrum = bearing->capture_specs[1];
    EXPECT_EQ(ids_of(spectrum->data_info), (std::vector<std::uint16_t>{1, 2}));
    for (const auto& info : spectrum->data_info) {
        EXPECT_NE(std::dynamic_pointer_cast<NormalInfoEntry>(info), nullptr);
        EXPECT_EQ(info->parent(), spectrum);
        ASSERT_EQ(info->scalar_data.size(), 1);
        const auto scalar = info->scalar_data.first();
        EXPECT_EQ(scalar->parent(), info);
        EXPECT_EQ(ids_of(scalar->array_data), (std::vector<std::uint16_t>{1, 2, 3, 4}));
        // The two ends of the signed 16-bit range. Samples read as unsigned or with their bytes
        // swapped would give other numbers.
        EXPECT_EQ(scalar->array_data.first()->container().data[0], -32768);
        EXPECT_EQ(scalar->array_data.first()->container().data[1], 32767);
        EXPECT_EQ(scalar->array_data.last()->parent(), scalar);
    }
    EXPECT_TRUE(bearing->capture_specs[2]->data_info.isEmpty());

    const auto detached = device->dummy_unit->detached_data_info;
    // A detached measurement hangs directly below the dummy unit, with no point or capture
    // specification in between, but has scalar data and arrays like a normal one.
    ASSERT_EQ(ids_of(detached), (std::vector<std::uint16_t>{5}));
    EXPECT_NE(std::dynamic_pointer_cast<DetachedInfoEntry>(detached.first()), nullptr);
    EXPECT_EQ(detached.first()->parent(), device->dummy_unit);
    EXPECT_EQ(ids_of(detached.first()->scalar_data.first()->array_data), (std::vector<std::uint16_t>{1, 2}));

    // Project units, diagrams, fields and routes.
    EXPECT_EQ(ids_of(project->normal_units), (std::vector<std::uint16_t>{1, 2}));
    // The dummy unit is optional: without a record for it the pointer stays null, so code that
    // walks a database has to test it.
    EXPECT_EQ(project->dummy_unit, nullptr);
    const auto pump = project->normal_units.first();
    EXPECT_EQ(ids_of(pump->points), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(ids_of(project->normal_units[1]->points), (std::vector<std::uint16_t>{1}));

    ASSERT_EQ(ids_of(pump->diagrams), (std::vector<std::uint16_t>{1}));
    const auto diagram = pump->diagrams.first();
    EXPECT_EQ(ids_of(diagram->fields), (std::vector<std::uint16_t>{1, 2, 9}));
    EXPECT_EQ(diagram->fields[0]->point_link(), pump->points[0]);
    EXPECT_EQ(diagram->fields[1]->point_link(), pump->points[1]);
    // Field 9 finds no point to link to and still belongs to its diagram. The link across the tree
    // and the parent are set apart from each other.
    EXPECT_EQ(diagram->fields[2]->point_link(), nullptr);
    EXPECT_EQ(diagram->fields[2]->parent(), diagram);
    // The link can be followed from both ends: the point lists the fields that show it, though
    // they are children of the diagram.
    EXPECT_EQ(ids_of(pump->points[0]->fields), (std::vector<std::uint16_t>{1}));

    ASSERT_EQ(ids_of(pump->routes), (std::vector<std::uint16_t>{1}));
    const auto route = pump->routes.first();
    EXPECT_EQ(ids_of(route->links), (std::vector<std::uint16_t>{1, 2, 3, 4}));
    std::vector<std::uint32_t> numbers;
    for (const auto& link : route->links)
        numbers.push_back(link->header().number);
    // The links stand by id, 1 to 4, while their numbers run 3, 1, 2, 4. The list is thus not
    // sorted by number, and code that needs that order has to sort for itself.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{3, 1, 2, 4}));
    const auto project_bearing = pump->points[0];
    EXPECT_EQ(route->links[0]->spec_link(), project_bearing->capture_specs[0]);
    EXPECT_EQ(route->links[1]->spec_link(), project_bearing->capture_specs[1]);
    EXPECT_EQ(route->links[2]->spec_link(), pump->points[1]->capture_specs[0]);
    // As with field 9, a link whose capture specification is not found stays in its route with a
    // null spec_link().
    EXPECT_EQ(route->links[3]->spec_link(), nullptr);
    EXPECT_EQ(route->links[3]->parent(), route);
    // The way back from a capture specification to the route links that use it.
    EXPECT_EQ(ids_of(project_bearing->capture_specs[0]->route_links), (std::vector<std::uint16_t>{1}));

    // Database children: units, the dummy unit's place, settings.
    const auto children = project->children();
    // Two normal units, the place of the dummy unit and one global settings entry. The dummy
    // unit's place is kept even when it is null, so code that goes through a database's children
    // must expect a null pointer.
    ASSERT_EQ(children.size(), 4);
    EXPECT_EQ(children[2], nullptr);
    EXPECT_EQ(children[3], project->global_settings.first());
}

// A record left out of the trees, by file, database and id path (its parent ids and its id).
QString describe(const QString& file, const Entry& entry)
{
    QStringList path;
    for (std::uint16_t id : entry.parent_ids()) {
        // 65535 fills parent places that are not used and is left out of the path. A template with
        // parents 1 and 9 and id 3 thus reads 1/9/3.
        if (id != 65535)
            path << QString::number(id);
    }
    path << QString::number(entry.id());
    // The fixture has two databases, so whatever is not the device's is called the project's.
    return QStringLiteral("%1 %2 %3").arg(file, entry.glid() == device_glid ? "device" : "project",
                                          path.join(QLatin1Char('/')));
}

TEST(Loading, RecordsWithoutAParentStayInTheirFilesOnly)
{
    Folder folder;
    const auto handler = loaded(folder.path());
    QStringList unlinked;
    // Generic because each file has its own entry type. An entry that was linked has a parent;
    // those without one are described in the order of their file.
    const auto gather = [&](const auto& file) {
        for (const auto& entry : file.entries()) {
            if (!entry->parent())
                unlinked << describe(file.file_name(), *entry);
        }
    };
    // The order of these calls is that of the expected list below, which is compared element by
    // element.
    gather(handler->global_settings);
    gather(handler->user_settings);
    gather(handler->spec_templates);
    gather(handler->units);
    gather(handler->balancing);
    gather(handler->points);
    gather(handler->diagrams);
    gather(handler->fields);
    gather(handler->routes);
    gather(handler->spec_route_links);
    gather(handler->capture_specs);
    gather(handler->data_info);
    gather(handler->scalar_data);
    gather(handler->array_data);
    // A record below an unlinked one is unlinked too, even though its direct parent exists in its
    // file: measurement 1/1/9/6 is read, but its scalar data and their array get no parent either.
    EXPECT_EQ(unlinked, (QStringList{
                            "TMEASUR.DAT device 1/9/3",        // no user settings 9
                            "POINTS.DAT device 7/3",           // no unit 7
                            "POINTS.DAT device 65534/4",       // the dummy unit keeps no points
                            "DIAGRAMM.DAT device 65534/2",     // ... no diagrams
                            "ROUTES.DAT device 65534/2",       // ... and no routes
                            "MEASURES.DAT device 7/3/1",       // below the unlinked point
                            "DATA.DAT device 1/1/9/6",         // no capture specification 9
                            "SCALARS.DAT device 1/1/9/6/1",    // below the unlinked measurement
                            "ARRAYS.DAT device 1/1/9/6/1/1",   // ... and its scalar data
                        }));
}

TEST(Loading, AFolderWithoutRecordFilesGivesNoDatabases)
{
    Folder folder(std::nullopt);
    const auto handler = loaded(folder.path());
    EXPECT_TRUE(handler->databases.isEmpty());
    // The folder itself is missing here, not just its files. Neither creating the handler nor
    // loading may throw.
    PellixHandler missing(QDir(folder.path()).filePath(QStringLiteral("no such folder")));
    missing.load_database();
    EXPECT_TRUE(missing.databases.isEmpty());
}

// Records that share ids: each goes below the first parent of its path, as the lookups find it.
TEST(Loading, RecordsGoBelowTheFirstParentOfTheirPath)
{
    Folder folder(std::nullopt);
    const auto write = [&](const char* name, const QByteArray& bytes) {
        fixture::write_file(folder.path(), QString::fromLatin1(name), bytes);
    };
    // Takes the record by value and returns it with its header filled in, so records can be made
    // inside a vector's braces.
    const auto make = [](auto record, std::uint64_t glid, std::uint16_t id, std::initializer_list<std::uint16_t> parents) {
        record.header = header(glid, id, parents);
        return record;
    };
    constexpr std::uint64_t glid = 7;
    write("GLOBALS.DAT", fixture::file_of(std::vector{make(global_settings_struct{}, glid, 1, {}),
                                                     make(global_settings_struct{}, glid, 2, {})}));
    // The first record names global settings 2, yet is expected below global settings 1. The
    // second has a glid of its own, with no global settings to go below.
    write("USER.DAT", fixture::file_of(std::vector{make(user_settings_struct{}, glid, 1, {2}),
                                                  make(user_settings_struct{}, 9, 1, {1})}));
    // The two templates differ in the global settings they name, 1 and 2, while both name user
    // settings 1.
    write("TMEASUR.DAT", fixture::file_of(std::vector{make(capture_spec_template_struct{}, glid, 1, {1, 1}),
                                                     make(capture_spec_template_struct{}, glid, 2, {2, 1})}));
    // Two units with id 1 and two dummy units, all of one database, to show which of each pair is
    // taken.
    write("TRAINS.DAT", fixture::file_of(std::vector{
                            make(unit_struct{}, glid, 1, {}), make(unit_struct{}, glid, 1, {}),
                            make(unit_struct{}, glid, dummy_unit_id, {}), make(unit_struct{}, glid, dummy_unit_id, {})}));
    write("POINTS.DAT", fixture::file_of(std::vector{make(point_struct{}, glid, 1, {1}), make(point_struct{}, glid, 1, {1}),
                                                    make(point_struct{}, 8, 1, {1})}));
    write("MEASURES.DAT", fixture::file_of(std::vector{make(capture_spec_struct{}, glid, 1, {1, 1})}));
    // Four measurements with id 4: two below the same capture specification and two detached ones,
    // whose second and third path ids differ.
    write("DATA.DAT", fixture::file_of(std::vector{make(data_info_struct{}, glid, 4, {1, 1, 1}),
                                                  make(data_info_struct{}, glid, 4, {1, 1, 1}),
                                                  make(data_info_struct{}, glid, 4, {dummy_unit_id, 1, 1}),
                                                  make(data_info_struct{}, glid, 4, {dummy_unit_id, 2, 2})}));
    // The third record names ids 9 and 9, which none of the detached measurements has. It can be
    // placed only if those two ids are passed over.
    write("SCALARS.DAT", fixture::file_of(std::vector{make(scalar_data_struct{}, glid, 1, {1, 1, 1, 4}),
                                                     make(scalar_data_struct{}, glid, 2, {1, 1, 1, 4}),
                                                     make(scalar_data_struct{}, glid, 3, {dummy_unit_id, 9, 9, 4})}));
    diagram_struct diagram = make(default_diagram(), glid, 1, {1});
    diagram.array = Picture(picture_values, 0);
    write("DIAGRAMM.DAT", build(diagram));
    write("FIELDS.DAT", fixture::file_of(std::vector{make(field_struct{}, glid, 1, {1, 1}),
                                                    make(field_struct{}, glid, 1, {1, 1})}));

    const auto handler = loaded(folder.path());
    // Glid 9 has only user settings, so its database has nothing else; glid 8 makes none.
    ASSERT_EQ(handler->databases.size(), 2);
    EXPECT_EQ(handler->database_by_glid(8), nullptr);
    const auto lonely = handler->database_by_glid(9);
    EXPECT_TRUE(lonely->global_settings.isEmpty() && lonely->normal_units.isEmpty());
    // The user settings of glid 9 make a database but have no global settings to hang below, so
    // their entry stays without a parent.
    EXPECT_EQ(handler->user_settings.entries()[1]->parent(), nullptr);

    const auto database = handler->database_by_glid(glid);
    // Every user settings record goes below the first global settings, whatever its path.
    ASSERT_EQ(database->global_settings.size(), 2);
    EXPECT_EQ(database->global_settings[0]->user_settings.size(), 1);
    // Templates are looked up through the tree as linked. The user settings ended up below global
    // settings 1, so path 1/1 finds them; path 2/1, which matches their own record, finds nothing.
    EXPECT_EQ(handler->spec_templates.entries()[0]->parent(), database->global_settings[0]->user_settings[0]);
    EXPECT_EQ(handler->spec_templates.entries()[1]->parent(), nullptr);

    const auto& units = handler->units.entries();
    EXPECT_EQ(database->normal_units.size(), 2);
    // For the dummy unit the last record wins, unlike the normal units, both of which are kept.
    // The earlier one still has the database as its parent, but the database no longer points to
    // it.
    EXPECT_EQ(database->dummy_unit, units[3]);
    EXPECT_EQ(units[2]->parent(), database);
    const auto first_unit = database->normal_units[0];
    // Both points name unit 1 and go to the first unit of that id; the second stays empty.
    EXPECT_EQ(first_unit->points.size(), 2);
    EXPECT_TRUE(database->normal_units[1]->points.isEmpty());

    const auto& points = handler->points.entries();
    EXPECT_EQ(handler->capture_specs.entries()[0]->parent(), points[0]);
    const auto spec = points[0]->capture_specs.first();
    // Both measurements with id 4 hang below the capture specification. Sharing an id does not
    // drop a record; it only keeps the later one from getting children.
    EXPECT_EQ(spec->data_info.size(), 2);
    const auto& data = handler->data_info.entries();
    EXPECT_EQ(ids_of(data[0]->scalar_data), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_TRUE(data[1]->scalar_data.isEmpty());
    // Detached measurements of one id: the first takes the scalar data, whatever ids 1 and 2 hold.
    EXPECT_EQ(ids_of(data[2]->scalar_data), (std::vector<std::uint16_t>{3}));
    // The detached measurements go to the dummy unit that the database holds in the end, the
    // second of the two records.
    EXPECT_EQ(data[3]->parent(), units[3]);

    const auto& fields = handler->fields.entries();
    // Two fields of one path link to the same point, again the first of those that share its id.
    EXPECT_EQ(fields[0]->point_link(), points[0]);
    EXPECT_EQ(fields[1]->point_link(), points[0]);
    // The lookup of a field itself goes the other way: of two records with the path 1/1/1 it
    // returns the last. Code that finds a field by path and code that walks the tree can therefore
    // meet different entries.
    EXPECT_EQ(handler->field_by_id(glid, Path{1, 1, 1}), fields[1]);
}

}  // namespace
}  // namespace tervalis::pellix::testing
