#include "loader_testing.h"

#include "support/logcapture.h"

namespace tervalis::pellix::testing {
namespace {

using fixture::device_glid;
using fixture::header;
using fixture::project_glid;

// Bytes a rebuilt record would not keep: a padding byte, bytes behind a text's end and a
// flag stored as 2.
struct Patch {
    const char* file;
    qsizetype offset;
    char byte;
};
const Patch patches[] = {
    {"TRAINS.DAT", 131, '\0'},       // padding of the first unit, written as 0xFF
    {"POINTS.DAT", 62, 'Z'},         // behind the name of the first point
    {"MEASURES.DAT", 236 + 0, '\2'}, // the recorded flag of the second capture specification
};

void patch(const Folder& folder)
{
    for (const Patch& p : patches) {
        QByteArray bytes = read_file(folder.file(QString::fromLatin1(p.file)));
        bytes[p.offset] = p.byte;
        fixture::write_file(folder.path(), QString::fromLatin1(p.file), bytes);
    }
}

TEST(Saving, UnchangedFilesAreWrittenBackByteForByte)
{
    for (const bool lower_case : {false, true}) {
        Folder folder(fixture::Options{.lower_case_names = lower_case});
        if (!lower_case)
            patch(folder);
        const auto before = folder.contents();
        const auto handler = loaded(folder.path());
        handler->save_files(handler->files());
        EXPECT_EQ(folder.contents(), before) << "lower case " << lower_case;
    }
}

TEST(Saving, OnlyChangedRecordsAreBuilt)
{
    Folder folder;
    patch(folder);
    const auto before = folder.contents();
    const auto handler = loaded(folder.path());
    handler->points.entries()[1]->container().ident = QStringLiteral("НОВЫЙ");
    handler->units.entries()[0]->set_value("ident", Value("НАСОС-9"));
    handler->save_files(upload_files(*handler));
    const auto after = folder.contents();

    const QByteArray& points = after.at("POINTS.DAT");
    const QByteArray& old_points = before.at("POINTS.DAT");
    ASSERT_EQ(points.size(), old_points.size());
    EXPECT_EQ(points.left(116), old_points.left(116));
    EXPECT_EQ(points.mid(116, 116), build(handler->points.entries()[1]->container()));
    EXPECT_EQ(points.mid(232), old_points.mid(232));
    EXPECT_EQ(points[62], 'Z');

    // The changed unit is built afresh, its padding with it; the others stay as they were.
    const QByteArray& units = after.at("TRAINS.DAT");
    EXPECT_EQ(units.left(4868), build(handler->units.entries()[0]->container()));
    EXPECT_EQ(units[131], '\xff');
    EXPECT_EQ(units.mid(4868), before.at("TRAINS.DAT").mid(4868));
    EXPECT_EQ(after.at("MEASURES.DAT"), before.at("MEASURES.DAT"));
}

TEST(Saving, AnUndecodableRecordAndAShortTailAreKeptInPlace)
{
    tervalis::testing::LogCapture log;
    Folder folder(fixture::Options{.undecodable_record = true, .short_tail = true});
    const auto before = folder.contents();
    const auto handler = loaded(folder.path());

    // The point whose name holds 0x98 is left out, the points after it are read.
    ASSERT_EQ(handler->points.kept().size(), 1);
    const KeptBytes& bad = handler->points.kept().first();
    EXPECT_EQ(bad.offset, 2 * 116);
    EXPECT_FALSE(bad.tail);
    EXPECT_TRUE(bad.reason.contains(QStringLiteral("ident"))) << bad.reason.toStdString();
    EXPECT_EQ(handler->points.entries().size(), 7);
    EXPECT_EQ(handler->point_by_id(project_glid, Path{2, 2}), nullptr);
    EXPECT_NE(handler->point_by_id(project_glid, Path{2, 1}), nullptr);
    ASSERT_EQ(handler->spec_route_links.kept().size(), 1);
    EXPECT_TRUE(handler->spec_route_links.kept().first().tail);
    EXPECT_EQ(handler->spec_route_links.kept().first().bytes.size(), 30);
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:POINTS.DAT")).size(), 1);
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:ROUTEMES.DAT")).size(), 1);

    // Records around them change and a route link is added: the kept bytes stay where they
    // were, the tail after the new record.
    handler->points.entries()[0]->container().ident = QStringLiteral("ИЗМ");
    handler->points.entries()[2]->container().noms = 9;
    spec_route_link_struct link = default_route_link();
    link.header = header(project_glid, 5, {1, 1}, 5);
    const auto added = handler->spec_route_links.add_container(link);
    handler->save_files(upload_files(*handler));
    const auto after = folder.contents();

    const QByteArray& points = after.at("POINTS.DAT");
    ASSERT_EQ(points.size(), before.at("POINTS.DAT").size());
    EXPECT_EQ(points.mid(232, 116), before.at("POINTS.DAT").mid(232, 116));
    EXPECT_EQ(points.mid(348, 116), build(handler->points.entries()[2]->container()));
    const QByteArray& links = after.at("ROUTEMES.DAT");
    const QByteArray& old_links = before.at("ROUTEMES.DAT");
    EXPECT_EQ(links, old_links.left(4 * 68) + build(added->container()) + old_links.right(30));

    const auto again = loaded(folder.path());
    EXPECT_EQ(again->points.kept().first().bytes, bad.bytes);
    EXPECT_EQ(again->spec_route_links.entries().size(), 5);
}

TEST(Saving, PicturesAndSamplesAreDecodedOnlyWhenAskedFor)
{
    Folder folder;
    const auto before = folder.contents();
    const auto handler = loaded(folder.path());
    // Loading, which links them, decodes no head.
    const auto decoded = [](const auto& entry) { return entry->is_decoded(); };
    EXPECT_TRUE(std::none_of(handler->diagrams.entries().begin(), handler->diagrams.entries().end(), decoded));
    EXPECT_TRUE(std::none_of(handler->array_data.entries().begin(), handler->array_data.entries().end(), decoded));
    const auto diagram = handler->diagram_by_id(project_glid, Path{1, 1});
    const auto other = handler->diagrams.entries()[1];
    const auto array = handler->array_data_by_id(device_glid, Path{1, 1, 2, 1, 1, 1});
    ASSERT_TRUE(diagram && array);
    EXPECT_FALSE(diagram->is_whole());
    EXPECT_FALSE(array->is_whole());

    // Head fields are read and set by name without the rest.
    EXPECT_EQ(diagram->value("ident"), Value("СХЕМА-1"));
    EXPECT_EQ(std::as_const(*array).header().id, 1);
    other->set_value("ident", Value("ДРУГАЯ"));
    array->set_value("header.number", Value(77));
    EXPECT_FALSE(diagram->is_whole() || other->is_whole() || array->is_whole());

    const Picture& picture = diagram->container().array;
    ASSERT_EQ(picture.size(), picture_values);
    for (const fixture::Pixel& p : fixture::pattern_pixels()) {
        const std::size_t at = (std::size_t(p.y) * picture_width + std::size_t(p.x)) * 3;
        // Five bits of red and blue, six of green, widened back to eight.
        EXPECT_EQ(picture[at] >> 3, p.red >> 3) << p.x << "," << p.y;
        EXPECT_EQ(picture[at + 1] >> 2, p.green >> 2) << p.x << "," << p.y;
        EXPECT_EQ(picture[at + 2] >> 3, p.blue >> 3) << p.x << "," << p.y;
    }
    EXPECT_TRUE(diagram->is_whole());

    // Read or not, what did not change is written back as it was; a changed head keeps the
    // bytes behind it.
    handler->diagrams.save_file();
    handler->array_data.save_file();
    const auto after = folder.contents();
    constexpr qsizetype diagram_size = 374088;
    const QByteArray& diagrams = after.at("DIAGRAMM.DAT");
    const QByteArray& old_diagrams = before.at("DIAGRAMM.DAT");
    EXPECT_EQ(diagrams.left(diagram_size), old_diagrams.left(diagram_size));
    EXPECT_NE(diagrams.mid(diagram_size, 104), old_diagrams.mid(diagram_size, 104));
    EXPECT_EQ(diagrams.mid(diagram_size + 104), old_diagrams.mid(diagram_size + 104));
    const QByteArray& arrays = after.at("ARRAYS.DAT");
    const QByteArray& old_arrays = before.at("ARRAYS.DAT");
    ASSERT_EQ(arrays.size(), old_arrays.size());
    EXPECT_NE(arrays.left(52), old_arrays.left(52));
    EXPECT_EQ(arrays.mid(52), old_arrays.mid(52));

    // Decoded afterwards, the record holds the head as set and the rest as read.
    EXPECT_EQ(other->container().ident, QStringLiteral("ДРУГАЯ"));
    EXPECT_EQ(other->container().array.size(), picture_values);
    EXPECT_EQ(array->container().header.number, 77u);
    EXPECT_EQ(array->container().data[0], -32768);
    EXPECT_EQ(array->container().data[1], 32767);

    diagram->container().array = Picture(picture_values, 0);
    handler->diagrams.save_file();
    const auto again = loaded(folder.path());
    EXPECT_EQ(again->diagram_by_id(project_glid, Path{1, 1})->container().array, Picture(picture_values, 0));
    EXPECT_EQ(again->diagrams.entries()[1]->container().ident, QStringLiteral("ДРУГАЯ"));
}

TEST(Saving, ARecordThatCannotBeEncodedLeavesEveryFileAsItWas)
{
    Folder folder;
    const auto before = folder.contents();
    const auto handler = loaded(folder.path());
    handler->global_settings.entries()[0]->container().no_tl = 7;
    handler->units.entries()[3]->container().ident = QStringLiteral("ДЛИННОЕ ИМЯ");
    try {
        handler->save_files(upload_files(*handler));
        ADD_FAILURE() << "saved";
    } catch (const EncodeError& e) {
        EXPECT_EQ(e.path(), "TRAINS.DAT[3].ident");
    }
    EXPECT_EQ(folder.contents(), before);
}

}  // namespace
}  // namespace tervalis::pellix::testing
