// Store objects converted to collector records, written through the record files, read back
// by a new handler and compared with the objects.

#include "dbpellix_testing.h"

#include "api/files/pellix/loader/loader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace tervalis::pellix::testing {
namespace {

// Marks an empty slot in the 16-bit id fields: an unused parent, an absent synchronous point or a
// specification with no link.
constexpr std::uint16_t none = 65535;

// NaN never equals itself, so EXPECT_EQ cannot confirm one; the NaN fields of the records go
// through this check instead.
bool is_nan(float value)
{
    return std::isnan(value);
}

// Uploads the project's unit as new records, each entry linked as the collector manager
// links it, and saves the files.
void upload(const UploadProject& p, PellixHandler& handler)
{
    // The database entry is built directly and has to exist first, because the unit is linked to
    // it a few lines down.
    auto database = std::make_shared<Database>(p.database->glid(), &handler);
    handler.databases.append(database);
    // The link is made in both directions by hand: the unit learns its parent, and the database
    // lists the unit. Points are treated the same way below.
    const auto unit_entry = handler.units.add_normal_container(convert_unit(*p.unit));
    unit_entry->set_parent(database);
    database->normal_units.append(unit_entry);
    for (const auto& point : p.points) {
        const auto point_entry = handler.points.add_container(convert_point(*point));
        point_entry->set_parent(unit_entry);
        unit_entry->points.append(point_entry);
        for (const auto& spec : point->capture_specifications_list())
            handler.capture_specs.add_container(convert_spec(*spec))->set_parent(point_entry);
    }
    // Specifications, diagrams and routes get their parent but are not added to a list here. The
    // reading handler has to fill those lists from the stored records.
    handler.diagrams.add_container(convert_diagram(*p.diagram))->set_parent(unit_entry);
    // Fields and route steps are added without a parent, so after reading they can be placed only
    // by what their records hold.
    for (const auto& field : p.fields)
        handler.fields.add_container(convert_field(*field));
    handler.routes.add_container(convert_route(*p.route))->set_parent(unit_entry);
    for (const auto& step : p.steps)
        handler.spec_route_links.add_container(convert_route_connection(*step));
    // The reading handler shares nothing with this one but the folder, so whatever is not saved
    // here is lost to the test.
    handler.save_files(handler.files());
}

// Parents are listed from the unit downwards and padded with none. A specification, for example,
// expects {unit, point, none, none, none}, while a unit expects five times none.
void expect_header(const Entry& entry, std::uint64_t glid, int id, std::array<std::uint16_t, 5> parents,
                   const std::optional<DateTime>& timestamp)
{
    EXPECT_TRUE(entry.recorded());
    EXPECT_EQ(entry.status_number(), 0);
    EXPECT_EQ(entry.glid(), glid);
    EXPECT_EQ(entry.id(), id);
    EXPECT_EQ(entry.parent_ids(), parents);
    EXPECT_EQ(entry.datetime(), timestamp);
    EXPECT_EQ(entry.header().nont, 0);
    EXPECT_EQ(entry.header().nocm, 0);
}

// Records keep ids in 16 bits, so the project's int is narrowed before comparing. An id above
// 65535 would wrap, 65537 becoming 1.
std::uint16_t id_of(int pellix_id)
{
    return std::uint16_t(pellix_id);
}

// Writes with one handler and reads with another, so that a value has to survive conversion,
// encoding and decoding to pass. The second half then runs the updates on the records read back,
// which shows that reading yields the same values as converting the objects again.
TEST(ConversionRoundTrip, RecordsReadBackAsTheObjectsHoldThem)
{
    ClockInstance clock;
    // The clock is set before the upload because fields and route steps are stamped with the
    // moment of conversion. The other records carry the last change time of their object, which is
    // why two expected times follow.
    clock.clock().time = at(7, 8, 30, 15);
    const DateTime stamped = collector_time(at(7, 8, 30, 15));
    const DateTime changed = collector_time(at(5));
    UploadProject p;
    QTemporaryDir folder;
    {
        // The writing handler lives in its own block and is gone before the reading one opens the
        // same folder.
        PellixHandler handler(folder.path());
        handler.load_database();
        upload(p, handler);
    }

    PellixHandler handler(folder.path());
    handler.load_database();
    const std::uint64_t glid = p.database->glid();
    const auto database = handler.database_by_glid(glid);
    ASSERT_TRUE(database);
    // Sizes are checked with ASSERT because the next lines take elements from the list, and
    // front() of an empty list is undefined.
    ASSERT_EQ(database->normal_units.size(), 1);
    const auto unit = database->normal_units.front();
    const std::uint16_t unit_id = id_of(p.unit->pellix_id());

    expect_header(*unit, glid, unit_id, {none, none, none, none, none}, changed);
    EXPECT_EQ(unit->header().channel, 255);
    const unit_struct& u = unit->container();
    EXPECT_EQ(u.ident, QStringLiteral("Насос-1"));
    EXPECT_EQ(u.description, QStringLiteral("Насосная станция №2"));
    EXPECT_EQ(u.stattime, 5);
    EXPECT_EQ(u.unitscal, (std::array<std::uint8_t, 7>{2, 0, 1, 1, 0, 1, 2}));
    EXPECT_EQ(u.units0db, p.database->collector_zero_db_levels());
    // The counts agree with the links checked further down: two points, one diagram and one route.
    EXPECT_EQ((std::array{u.nopt, u.nofr, u.nort, u.nobl}), (std::array<std::uint16_t, 4>{2, 1, 1, 0}));

    ASSERT_EQ(unit->points.size(), 2);
    const auto first_point = unit->points[0];
    expect_header(*first_point, glid, p.points[0]->pellix_id(), {unit_id, none, none, none, none}, changed);
    EXPECT_EQ(first_point->header().channel, 1);
    const point_struct& pt = first_point->container();
    EXPECT_EQ(pt.ident, QStringLiteral("Подш.1"));
    EXPECT_EQ(pt.description, QStringLiteral("Передний подшипник"));
    EXPECT_EQ((std::array{pt.mtype, pt.direction}), (std::array<std::uint8_t, 2>{1, 2}));
    EXPECT_EQ(pt.units, QStringLiteral("мм/с"));
    EXPECT_EQ(pt.noms, 1);
    EXPECT_EQ(pt.syncpointid, none);
    EXPECT_EQ(unit->points[1]->container().mtype, 4);

    ASSERT_EQ(first_point->capture_specs.size(), 1);
    const auto harmonic = first_point->capture_specs.front();
    const std::uint16_t first_point_id = id_of(p.points[0]->pellix_id());
    expect_header(*harmonic, glid, p.harmonic->pellix_id(), {unit_id, first_point_id, none, none, none}, changed);
    const capture_spec_struct& h = harmonic->container();
    EXPECT_EQ(h.ident, QStringLiteral("Гарм"));
    EXPECT_EQ(h.descript, QStringLiteral("Гармоники"));
    EXPECT_EQ(h.nodth, 0);
    // The linked specification is named by two ids, its point first and then itself. Without a
    // link both are none, as the temperature record shows.
    EXPECT_EQ(h.smeasureid, (std::array{id_of(p.points[1]->pellix_id()), id_of(p.link->pellix_id())}));
    // Compared without tolerance: the record has to return the very same float. The double 0.1
    // would not equal 0.1f.
    EXPECT_EQ(h.minvalid, 0.1f);
    EXPECT_TRUE(is_nan(h.maxvalid));
    EXPECT_EQ(h.altype, 2);
    EXPECT_EQ(h.level1, 1.0f);
    // A switched off level is stored as NaN, not as 0.0, which would be a level in its own right.
    EXPECT_TRUE(is_nan(h.level2));
    EXPECT_EQ(h.level3, 3.0f);
    EXPECT_TRUE(is_nan(h.level4));
    EXPECT_TRUE(is_nan(h.rellevel1));
    EXPECT_EQ(h.rellevel2, 6.0f);
    EXPECT_EQ(
        (std::array{h.capt.mode, h.capt.type, h.capt.integ, h.capt.range, h.capt.res, h.capt.surface, h.capt.wind}),
        (std::array<std::uint8_t, 7>{0, 5, 1, 2, 3, 255, 0}));
    EXPECT_EQ((std::array{h.capt.par1, h.capt.par2, h.capt.par3}), (std::array{1.0f, 10.0f, 0.0f}));
    EXPECT_EQ((std::array{h.trtype, h.trmode, h.trslope, h.avtype}), (std::array<std::uint8_t, 4>{2, 0, 0, 1}));
    EXPECT_EQ(h.avno, 8);

    // A temperature is measured as an overall level in degrees Celsius, without averaging.
    const capture_spec_struct& t = unit->points[1]->capture_specs.front()->container();
    EXPECT_EQ((std::array{t.capt.type, t.capt.integ, t.capt.range, t.capt.res, t.capt.surface, t.capt.wind}),
              (std::array<std::uint8_t, 6>{1, 5, 0, 4, 2, 1}));
    EXPECT_TRUE(is_nan(t.capt.par1) && is_nan(t.capt.par2) && is_nan(t.capt.par3));
    EXPECT_EQ((std::array{t.trtype, t.trmode, t.trslope, t.avtype}), (std::array<std::uint8_t, 4>{0, 255, 255, 0}));
    EXPECT_EQ(t.avno, 0);
    EXPECT_EQ(t.altype, 255);
    EXPECT_TRUE(is_nan(t.level1) && is_nan(t.level2) && is_nan(t.level3) && is_nan(t.level4));
    EXPECT_EQ(t.smeasureid, (std::array{none, none}));

    ASSERT_EQ(unit->diagrams.size(), 1);
    const auto diagram = unit->diagrams.front();
    const std::uint16_t diagram_id = id_of(p.diagram->pellix_id());
    expect_header(*diagram, glid, diagram_id, {unit_id, none, none, none, none}, changed);
    EXPECT_EQ(diagram->container().ident, QStringLiteral("Схема"));
    EXPECT_EQ(diagram->container().description, QStringLiteral("Вид сбоку"));
    EXPECT_EQ(diagram->container().norfl, 2);
    EXPECT_EQ(diagram->container().array, as_picture(picture(1)));

    // A field carries the id of the point it places; the label box goes to xfield/yfield.
    ASSERT_EQ(diagram->fields.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto field = diagram->fields[i];
        expect_header(*field, glid, p.points[i]->pellix_id(), {unit_id, diagram_id, none, none, none}, stamped);
        // Compares addresses: the link has to lead to the very entry in the unit's list, not to an
        // equal copy.
        EXPECT_EQ(field->point_link().get(), unit->points[i].get());
        const point_position_struct& at_field = field->container().field;
        EXPECT_EQ((std::array{at_field.xfield, at_field.yfield, at_field.xfocus, at_field.yfocus}),
                  (std::array{id_of(p.fields[i]->field_x()), id_of(p.fields[i]->field_y()),
                              id_of(p.fields[i]->point_x()), id_of(p.fields[i]->point_y())}));
    }

    ASSERT_EQ(unit->routes.size(), 1);
    const auto route = unit->routes.front();
    const std::uint16_t route_id = id_of(p.route->pellix_id());
    expect_header(*route, glid, route_id, {unit_id, none, none, none, none}, changed);
    EXPECT_EQ(route->container().ident, QStringLiteral("Обход"));
    EXPECT_EQ(route->container().description, QStringLiteral("Утро"));
    EXPECT_EQ(route->container().noms, 2);
    EXPECT_EQ(route->container().date, std::nullopt);

    ASSERT_EQ(route->links.size(), 2);
    const std::shared_ptr<CaptureSpecEntry> linked[] = {harmonic, unit->points[1]->capture_specs.front()};
    // Links come back in the order they were added and are not sorted by number: the first holds
    // 3, the second 0.
    const std::uint32_t numbers[] = {3, 0};
    for (qsizetype i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto step = route->links[i];
        expect_header(*step, glid, p.steps[i]->pellix_id(), {unit_id, route_id, none, none, none}, stamped);
        EXPECT_EQ(step->header().number, numbers[i]);
        // The container's own glid stays 0, while the header of the same record holds the
        // database's.
        EXPECT_EQ(step->container().glid, 0u);
        EXPECT_EQ(step->spec_link().get(), linked[i].get());
    }

    // Unchanged objects rewrite nothing.
    EXPECT_FALSE(update_unit(*unit, *p.unit));
    EXPECT_FALSE(update_point(*first_point, *p.points[0]));
    // A default SpecUpdate has both flags off: nothing changed, and nothing fundamental did.
    EXPECT_EQ(update_spec(*harmonic, *p.harmonic), SpecUpdate{});
    EXPECT_EQ(update_spec(*unit->points[1]->capture_specs.front(), *p.temperature), SpecUpdate{});
    EXPECT_FALSE(update_diagram(*diagram, *p.diagram));
    EXPECT_FALSE(update_route(*route, *p.route));
    // Encoding again and comparing with the bytes on disk also catches an update that reports no
    // change but has altered a record.
    for (const RecordFile* file : handler.files()) {
        QFile written(file->file_path());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(file->encode(), written.readAll()) << file->file_name().toStdString();
    }
}

}  // namespace
}  // namespace tervalis::pellix::testing
