// Clipboard control: the structure document's bytes, copy and paste through the controller,
// refused documents, the data-list format and the coordinate text.

#include "controls/clipboard.h"
#include "fixtures/controller.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace tervalis::testing {
namespace {

// Adds a ClipboardControl of its own to the controller fixture for each test, so what the control
// remembers of earlier clipboard contents starts afresh. The system clipboard itself belongs to
// the application and carries over from test to test; tests that look at what is left there put
// known contents on it first.
class Clipboard : public ControllerTest {
public:
    Clipboard() : clipboard_instance_(std::make_unique<ClipboardControl>()) {}

    void SetUp() override
    {
        ControllerTest::SetUp();
    }

    ClipboardControl& clipboard() { return clipboard_instance_.get(); }

    // Plays the part of a program that fills the clipboard with a single format. setMimeData takes
    // ownership of the object, hence the release.
    static void put(const QString& format, const QByteArray& bytes)
    {
        auto mime_data = std::make_unique<QMimeData>();
        mime_data->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(mime_data.release());
    }

    // QMimeData gives an empty array for a format it lacks, so without a copied structure this is
    // empty, not an error.
    static QByteArray clipboard_bytes()
    {
        return QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(database_structure_mime_str));
    }

private:
    ScopedInstance<ClipboardControl> clipboard_instance_;
};

// A picture of the diagram size, black but for a few pixels.
ImageArray picture()
{
    ImageArray image{{image_height, image_width, image_channels},
                     QByteArray(qsizetype(image_height) * image_width * image_channels, '\0')};
    // The first, the last and a middle value are set, so an array that is cut short, shifted or
    // filled in the wrong order gives another text. 255 and 128 do not fit a signed char as
    // positive numbers, which catches a writer that forgets to read the bytes as unsigned.
    image.values[0] = char(255);
    image.values[image.values.size() - 1] = char(7);
    image.values[image.values.size() / 2] = char(128);
    return image;
}

// Unit "Агр" with points A (a1, a2) and B (b1), a diagram g with a field of B, and a route r whose
// connections link b1 (order 0) and a1 (no order).
struct Unit {
    std::shared_ptr<BaseDatabase> d;
    std::shared_ptr<BaseUnit> u;
    std::shared_ptr<BasePoint> a, b;
    std::shared_ptr<BaseCaptureSpecification> a1, a2, b1;
    std::shared_ptr<BaseDiagram> g;
    std::shared_ptr<BaseRoute> r;

    // The order of creation fixes the numbers that the expected documents contain: within the unit
    // A and B become sync ids 0 and 1, and a1, a2 and b1 become 0, 1 and 2. Adding an object in
    // between changes those texts.
    explicit Unit(ProjectControl& control)
    {
        d = control.create_database({.name = QStringLiteral("d")});
        u = control.create_unit(d, {.name = QStringLiteral("Агр"), .description = QStringLiteral("Насос"),
                                    .stationary_time = 5});
        a = control.create_point(u, {.name = QStringLiteral("A"), .channel_id = 1, .measure_type = 4,
                                     .direction = 2, .custom_units = QStringLiteral("°C")});
        b = control.create_point(u, {.name = QStringLiteral("B")});
        // The fractions differ in what float does to them: 0x1p-14f is exact in binary and
        // decimal, while 0.1f is not 0.1 and shows its error once it is written with a double's
        // digits. The levels differ from one another, so swapped entries would show.
        a1 = control.create_spec(a, {.name = QStringLiteral("a1"),
                                     .capt_type = 3,
                                     .min_valid_value = 0x1p-14f,
                                     .min_valid_enabled = true,
                                     .max_valid_value = 0.1f,
                                     .alert_type = 2,
                                     .alert_levels = {1.5f, 2.0f, 3.0f, 4.0f},
                                     .alert_levels_enabled = {true, false, true, false}});
        a2 = control.create_spec(a, {.name = QStringLiteral("a2")});
        b1 = control.create_spec(b, {.name = QStringLiteral("b1")});
        g = control.create_diagram(u, {.name = QStringLiteral("g"), .image_array = picture()});
        control.create_field(g, b, {.point_x = 10, .point_y = 20, .field_x = 30, .field_y = 40});
        r = control.create_route(u, {.name = QStringLiteral("r")});
        control.create_route_connection(r, b1, 0);
        // No order is a value of its own, written as null; it must not turn into 0, which b1
        // holds.
        control.create_route_connection(r, a1, std::nullopt);
    }
};

// A picture's text, rows of pixels of channel values.
QByteArray picture_text(const ImageArray& image)
{
    QByteArrayList rows;
    for (qsizetype r = 0; r < image.shape[0]; ++r) {
        QByteArrayList pixels;
        for (qsizetype c = 0; c < image.shape[1]; ++c) {
            QByteArrayList values;
            // Values lie row by row, then pixel by pixel, then by channel: in a picture 496 wide
            // with 3 channels the last channel of pixel 1 in row 2 is at (2 * 496 + 1) * 3 + 2 =
            // 2981. The cast keeps a byte such as 128 from coming out as -128 where char is
            // signed.
            for (qsizetype k = 0; k < image.shape[2]; ++k)
                values.append(QByteArray::number(
                    quint8(image.values[(r * image.shape[1] + c) * image.shape[2] + k])));
            pixels.append("[" + values.join(", ") + "]");
        }
        rows.append("[" + pixels.join(", ") + "]");
    }
    return "[" + rows.join(", ") + "]";
}

// The text of a capture specification for which nothing but the name was given, as it stands
// inside a unit, where sync_id is its last member. It spells out the defaults, so a change to one
// of them has to be made here too.
QByteArray default_spec(const char* name, int sync_id)
{
    return QByteArray(R"({"name": ")") + name +
           R"(", "description": "", "capt_type": 1, "capt_units_type": 0, "capt_range_type": 0, )"
           R"("capt_resolution_type": 0, "capt_parameters": [100.0, 10000.0, 0.0], "capt_temp_surface_type": 0, )"
           R"("average_type": 0, "average_count": 0, "min_valid_value": 0.0, "min_valid_enabled": false, )"
           R"("max_valid_value": 0.0, "max_valid_enabled": false, "alert_type": 0, "alert_levels": [0.0, 0.0, 0.0, 0.0], )"
           R"("alert_levels_enabled": [false, false, false, false], "alert_relative_levels": [0.0, 0.0], )"
           R"("alert_relative_levels_enabled": [false, false], "sync_id": )" +
           QByteArray::number(sync_id) + "}";
}

TEST_F(Clipboard, UnitIsWrittenToTheByte)
{
    const Unit unit(control());
    // Something foreign is put there first: the formats checked at the end show that a copy
    // replaces the contents and does not add to them.
    put(QStringLiteral("text/plain"), "left by another program");

    clipboard().copy_structure_objects({unit.u});

    // Key order, spaces and number forms are part of the check. Text beyond ASCII is written as
    // escapes, floats with the digits of the double they widen to, so 0.1f becomes
    // 0.10000000149011612. Points and capture specifications are numbered apart, from 0 through
    // the whole unit: b1 is 2 although it is the first of B. The field refers to B by point_id 1,
    // and the connections to b1 and a1 by spec_id 2 and 0.
    const QByteArray expected =
        R"({"units": [{"name": "\u0410\u0433\u0440", "description": "\u041d\u0430\u0441\u043e\u0441", )"
        R"("stationary_time": 5, "points": [{"name": "A", "description": "", "channel_id": 1, "measure_type": 4, )"
        R"("direction": 2, "custom_units": "\u00b0C", "specs": [{"name": "a1", "description": "", "capt_type": 3, )"
        R"("capt_units_type": 0, "capt_range_type": 0, "capt_resolution_type": 0, )"
        R"("capt_parameters": [100.0, 10000.0, 0.0], "capt_temp_surface_type": 0, "average_type": 0, )"
        R"("average_count": 0, "min_valid_value": 6.103515625e-05, "min_valid_enabled": true, )"
        R"("max_valid_value": 0.10000000149011612, "max_valid_enabled": false, "alert_type": 2, )"
        R"("alert_levels": [1.5, 2.0, 3.0, 4.0], "alert_levels_enabled": [true, false, true, false], )"
        R"("alert_relative_levels": [0.0, 0.0], "alert_relative_levels_enabled": [false, false], "sync_id": 0}, )" +
        default_spec("a2", 1) + R"(], "sync_id": 0}, )" +
        R"({"name": "B", "description": "", "channel_id": 0, "measure_type": 1, "direction": 0, "custom_units": "", )"
        R"("specs": [)" + default_spec("b1", 2) + R"(], "sync_id": 1}], )" +
        R"("diagrams": [{"name": "g", "description": "", "image": )" + picture_text(picture()) +
        R"(, "fields": [{"field_x": 30, "field_y": 40, "point_x": 10, "point_y": 20, "point_id": 1}]}], )"
        R"("routes": [{"name": "r", "description": "", "connections": [{"order": 0, "spec_id": 2}, )"
        R"({"order": null, "spec_id": 0}]}]}], "points": [], "specs": []})";
    EXPECT_EQ(clipboard_bytes(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(),
              QStringList{QString::fromLatin1(database_structure_mime_str)});
}

// Two units (one with points, pictures and routes, one empty), a diagram without a picture, and
// points and capture specifications of their own beside them: the document is the one the
// program wrote before it wrote the text as it goes, byte for byte.
TEST_F(Clipboard, AMixedCopyIsTheDocumentOfBefore)
{
    const Unit unit(control());
    const auto second = control().create_unit(unit.d, {.name = QStringLiteral("U2"), .stationary_time = 9});
    const auto p = control().create_point(second, {.name = QStringLiteral("P"), .custom_units = QStringLiteral("мм")});
    control().create_point(second, {.name = QStringLiteral("Q")});
    const auto s = control().create_spec(p, {.name = QStringLiteral("s"), .max_valid_value = 1e-7f,
                                             .alert_relative_levels = {0.25f, 7.5f}});
    const auto plain = control().create_diagram(second, {.name = QStringLiteral("plain")});
    control().create_field(plain, p, {.point_x = 495, .point_y = 376});
    control().create_route(second, {.name = QStringLiteral("empty")});
    const auto empty = control().create_unit(unit.d, {.name = QStringLiteral("E")});

    // The kinds come mixed, and the database and the diagram g are among them though the document
    // has no top-level list for either.
    clipboard().copy_structure_objects({unit.a2, unit.u, s, unit.b, second, empty, unit.a, unit.d, unit.g});

    const QByteArray bytes = clipboard_bytes();
    // The size is checked apart from the digest because a digest that differs says nothing of what
    // changed. One picture alone has 377 * 496 * 3 = 560976 values, too many to spell the document
    // out here. A deliberate change to the format means new numbers for both checks.
    EXPECT_EQ(bytes.size(), 4121854);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
              QByteArray("e439542749c5f34b0a816661810c21b8dd3e9276657b8045b139fb9d062bb611"));
}

// Runs the steps in order up to `stop_after` of them, then stops as the user's Cancel does.
class StoppingSteps final : public StepRunner {
public:
    explicit StoppingSteps(qsizetype stop_after) : stop_after_(stop_after) {}
    // Returns how many steps ran; a result below count tells the copy that the user stopped it.
    // The count asked for is kept in steps, so the test can check how the work was divided.
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                  const std::function<void()>& checkpoint, qsizetype) override
    {
        steps = count;
        const qsizetype last = std::min(count, stop_after_);
        for (qsizetype i = 0; i < last; ++i)
            step(i);
        checkpoint();
        return last;
    }
    // Stays -1 until run is called, so a copy that never used the runner differs from one with 0
    // steps.
    qsizetype steps = -1;

private:
    qsizetype stop_after_;
};

// A copy long enough for a progress window runs a part a step; one the user stops never touches
// the clipboard, however far it went.
TEST_F(Clipboard, ACopyInStepsWritesTheSameDocumentOrWhenStoppedLeavesTheClipboard)
{
    const Unit unit(control());
    const QList<std::shared_ptr<BaseObject>> copied{unit.a2, unit.u, unit.b};
    clipboard().copy_structure_objects(copied);
    const QByteArray at_once = clipboard_bytes();
    // The unit's own record, its points A and B, its diagram, its route; the point B; the capture
    // specification a2; the clipboard.
    const qsizetype steps = 8;
    // 8 completes the copy; 7 does the work up to the last step, which fills the clipboard; 3
    // stops after the unit's record and its points A and B; 0 does no step at all.
    for (const qsizetype stop_after : {steps, steps - 1, qsizetype(3), qsizetype(0)}) {
        SCOPED_TRACE(stop_after);
        put(QStringLiteral("text/plain"), "left by another program");
        StoppingSteps runner(stop_after);
        const bool whole = clipboard().copy_structure_objects(copied, runner);
        EXPECT_EQ(runner.steps, steps);
        // The result says whether the clipboard was written, not whether some work was done: with
        // 7 steps of 8 it is false.
        EXPECT_EQ(whole, stop_after == steps);
        if (whole) {
            EXPECT_EQ(clipboard_bytes(), at_once);
        } else {
            EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
        }
    }

}

TEST(ClipboardImage, PictureIsRowsOfPixelsOfChannels)
{
    // The length is given because the bytes contain a zero, which would otherwise cut the array to
    // 10 bytes. The last pixel, ff 00 80, must be written as 255, 0, 128 and not as the signed -1,
    // 0, -128.
    const ImageArray image{{2, 2, 3}, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\xff\x00\x80", 12)};
    QByteArray text;
    json::Writer writer(text);
    write_image(writer, image);
    EXPECT_EQ(text, "[[[1, 2, 3], [4, 5, 6]], [[7, 8, 9], [255, 0, 128]]]");
}

TEST_F(Clipboard, KindsGoToTheirOwnListsWithoutSyncIds)
{
    const Unit unit(control());
    // The point and the two capture specifications are chosen on their own beside the unit that
    // contains them, and so go into the top-level lists as well as into the unit.
    clipboard().copy_structure_objects({unit.a2, unit.g, unit.u, unit.b, unit.d, unit.a1});

    const json::Object document = json::parse_utf8(clipboard_bytes()).to_object();
    ASSERT_EQ(document.at(u"units").to_array().size(), 1u);
    const json::Array& points = document.at(u"points").to_array();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].to_object().at(u"name").to_string(), "B");
    // Sync ids let a unit's fields and connections name its points and capture specifications.
    // Outside a unit nothing refers to them, so they are left out, in a point's nested specs as
    // well.
    EXPECT_FALSE(points[0].to_object().contains(u"sync_id"));
    EXPECT_FALSE(points[0].to_object().at(u"specs").to_array()[0].to_object().contains(u"sync_id"));
    const json::Array& specs = document.at(u"specs").to_array();
    ASSERT_EQ(specs.size(), 2u);
    // The order of the selection is kept, not that of the point, where a1 comes before a2.
    EXPECT_EQ(specs[0].to_object().at(u"name").to_string(), "a2");
    EXPECT_EQ(specs[1].to_object().at(u"name").to_string(), "a1");
    EXPECT_FALSE(specs[0].to_object().contains(u"sync_id"));
}

TEST_F(Clipboard, PastedUnitIsNumberedAndRefersToItsOwnObjects)
{
    const Unit unit(control());
    clipboard().copy_structure_objects({unit.u});
    control().delete_unit(unit.u);  // the clipboard keeps the copy
    // Takes the name of the deleted unit, so both pastes have to find a free one: Агр1, then Агр2.
    // Being empty, it also shows at the end that nothing was pasted into it.
    const auto source = control().create_unit(unit.d, {.name = QStringLiteral("Агр")});

    ASSERT_TRUE(clipboard().can_paste_structure(unit.d));
    clipboard().paste_structure(unit.d);
    clipboard().paste_structure(unit.d);

    const auto units = unit.d->units_list();
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[1]->name(), "Агр1");
    EXPECT_EQ(units[2]->name(), "Агр2");
    const auto& pasted = units[1];
    EXPECT_EQ(pasted->description(), "Насос");
    EXPECT_EQ(pasted->stationary_time(), 5);

    const auto points = pasted->points_list();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0]->name(), "A");
    EXPECT_EQ(points[0]->custom_units(), "°C");
    EXPECT_EQ(points[0]->measure_type(), 4);
    const auto a_specs = points[0]->capture_specifications_list();
    ASSERT_EQ(a_specs.size(), 2);
    const auto& a1 = a_specs[0];
    EXPECT_EQ(a1->name(), "a1");
    EXPECT_EQ(a1->capt_type(), 3);
    // Compared as exact floats: the decimal text has enough digits to lead back to the same value.
    EXPECT_EQ(a1->min_valid_value(), 0x1p-14f);
    EXPECT_TRUE(a1->min_valid_enabled());
    EXPECT_EQ(a1->alert_levels(), (AlertLevels{1.5f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(a1->alert_levels_enabled(), (AlertLevelSwitches{true, false, true, false}));
    const auto b1 = points[1]->capture_specifications_list().at(0);

    const auto diagrams = pasted->diagrams_list();
    ASSERT_EQ(diagrams.size(), 1);
    EXPECT_EQ(diagrams[0]->image_array(), picture());
    const auto fields = diagrams[0]->fields_list();
    ASSERT_EQ(fields.size(), 1);
    // Compares pointers: the field must show the point B pasted with it, not one of another unit
    // that has the same name. point_id 1 in the document leads to the second point pasted.
    EXPECT_EQ(fields[0]->point(), points[1]);
    EXPECT_EQ(fields[0]->field_y(), 40);

    const auto connections = pasted->routes_list().at(0)->route_connections_list();
    ASSERT_EQ(connections.size(), 2);
    // The same holds for connections, which keep their order in the list, and a null order comes
    // back as no value instead of 0.
    EXPECT_EQ(connections[0]->capture_specification(), b1);
    EXPECT_EQ(connections[0]->order_index(), 0);
    EXPECT_EQ(connections[1]->capture_specification(), a1);
    EXPECT_EQ(connections[1]->order_index(), std::nullopt);
    EXPECT_TRUE(source->points_list().isEmpty());
}

TEST_F(Clipboard, EachParentTakesItsOwnList)
{
    const Unit unit(control());
    clipboard().copy_structure_objects({unit.u, unit.b, unit.a2});
    const std::shared_ptr<BaseObject> none;

    // A database takes from units, a unit from points, a point from specs. A capture
    // specification, a diagram and a null parent take nothing, and asking about null is allowed.
    EXPECT_TRUE(clipboard().can_paste_structure(unit.d));
    EXPECT_TRUE(clipboard().can_paste_structure(unit.u));
    EXPECT_TRUE(clipboard().can_paste_structure(unit.b));
    EXPECT_FALSE(clipboard().can_paste_structure(unit.a1));
    EXPECT_FALSE(clipboard().can_paste_structure(unit.g));
    EXPECT_FALSE(clipboard().can_paste_structure(none));

    clipboard().paste_structure(unit.u);
    clipboard().paste_structure(unit.b);
    // A parent that takes nothing is passed over without an exception, unlike a document that is
    // invalid.
    clipboard().paste_structure(unit.a1);

    EXPECT_EQ(unit.d->units_list().size(), 1);
    const auto points = unit.u->points_list();
    ASSERT_EQ(points.size(), 3);
    // The unit already has a B, so the pasted point gets a number; a2 goes into B, which has no
    // a2, and keeps its name.
    EXPECT_EQ(points[2]->name(), "B1");
    EXPECT_EQ(points[2]->capture_specifications_list().at(0)->name(), "b1");
    const auto specs = unit.b->capture_specifications_list();
    ASSERT_EQ(specs.size(), 2);
    EXPECT_EQ(specs[1]->name(), "a2");

    // The format is there, but its list of units is empty.
    clipboard().copy_structure_objects({unit.a});
    EXPECT_FALSE(clipboard().can_paste_structure(unit.d));
    EXPECT_TRUE(clipboard().can_paste_structure(unit.u));
    clipboard().paste_structure(unit.d);
    EXPECT_EQ(unit.d->units_list().size(), 1);
}

TEST_F(Clipboard, InvalidDocumentsCreateNothing)
{
    const auto database = control().create_database({.name = QStringLiteral("d")});
    // 300 nested arrays exceed the depth that the JSON reader accepts; the text is otherwise well
    // formed.
    const QByteArray deep = QByteArray(300, '[') + QByteArray(300, ']');
    const auto units = [](const QByteArray& records) {
        return R"({"units": [)" + records + R"(], "points": [], "specs": []})";
    };
    // The members are added after a name that is already there. A case that gives its own name
    // thus has the key twice, and the expected messages show that the later one counts.
    const auto unit = [](const QByteArray& members) {
        return R"({"name": "u", "points": [], "diagrams": [], "routes": [])" + members + "}";
    };
    // A black picture of the diagram size but for one value of the second pixel of row 2.
    const auto picture_with = [](const QByteArray& value) {
        QByteArrayList rows;
        for (int r = 0; r < image_height; ++r) {
            QByteArrayList pixels(image_width, "[0, 0, 0]");
            // Row 2, pixel 1, channel 2, counted from 0, which the expected message names as
            // image[2][1][2]. The picture must have its full size, or the number of rows would be
            // refused instead.
            if (r == 2)
                pixels[1] = "[0, 0, " + value + "]";
            rows.append("[" + pixels.join(", ") + "]");
        }
        return "[" + rows.join(", ") + "]";
    };
    const QByteArray row = "[" + QByteArrayList(image_width, "[0, 0, 0]").join(", ") + "]";
    // Whether Paste is offered: it looks at the outline of the text alone, the paste at the rest.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
        // Kept apart from reason because the two looks differ in depth: the text that is not UTF-8
        // and the name of 9 characters are offered and then refused, while the record with channel
        // -1 is not offered because its units list is empty.
        bool offered;
    } cases[] = {
        {"truncated", R"({"units": [)", "no JSON document", false},
        {"not UTF-8", "{\"units\": [\"\xff\"], \"points\": [], \"specs\": []}", "no JSON document", true},
        {"too deep", units(unit(R"(, "more": )" + deep)), "no JSON document", false},
        {"not an object", "[]", "an object is expected", false},
        {"no units", R"({"points": [], "specs": []})", "\"units\" is missing", false},
        {"units not a list", R"({"units": {}, "points": [], "specs": []})", "units: an array is expected", false},
        {"no specs", R"({"units": [{}], "points": []})", "units[0]: the member \"points\" is missing", false},
        {"long name", units(unit(R"(, "name": "ABCDEFGHI")")), "units[0].name: Value is too big", true},
        {"not cp1251", units(unit(R"(, "name": "\u4e2d")")), "units[0].name: Value contains non-cp1251", true},
        {"long description", units(unit(R"(, "description": ")" + QByteArray(41, 'x') + "\"")),
         "units[0].description: Value is too big", true},
        {"second record bad", units(unit("") + ", " + unit(R"(, "stationary_time": 70000)")),
         "units[1].stationary_time: 70000 is outside 0 to 65535", true},
        {"name not text", units(unit(R"(, "name": 5)")), "units[0].name: a string is expected", true},
        {"point without specs", units(R"({"points": [{"name": "p", "sync_id": 0}], "diagrams": [], "routes": []})"),
         "units[0].points[0]: the member \"specs\" is missing", true},
        {"negative channel",
         R"({"units": [], "points": [{"channel_id": -1, "specs": []}], "specs": []})",
         "points[0].channel_id: -1 is outside 0 to 255", false},
        {"short parameters", R"({"units": [], "points": [], "specs": [{"capt_parameters": [1.0, 2.0]}]})",
         "specs[0].capt_parameters: 3 values are expected, not 2", false},
        {"flag as number", R"({"units": [], "points": [], "specs": [{"min_valid_enabled": 1}]})",
         "specs[0].min_valid_enabled: true or false is expected", false},
        {"spec id of nothing",
         units(R"({"points": [], "diagrams": [], "routes": [{"connections": [{"order": 0, "spec_id": 3}]}]})"),
         "units[0].routes[0].connections[0]: no capture specification of the unit has the sync id 3", true},
        {"negative order",
         units(R"({"points": [{"sync_id": 0, "specs": [{"sync_id": 0}]}], "diagrams": [], )"
               R"("routes": [{"connections": [{"order": -1, "spec_id": 0}]}]})"),
         "units[0].routes[0].connections[0].order: -1 is outside 0 to 65535", true},
        {"sync id twice",
         units(R"({"points": [{"sync_id": 0, "specs": []}, {"sync_id": 0, "specs": []}], "diagrams": [], "routes": []})"),
         "units[0].points[1]: the sync id 0 is given twice", true},
        {"one row of a picture",
         units(R"({"points": [], "routes": [], "diagrams": [{"name": "g", "description": "", "image": [)" + row +
               R"(], "fields": []}]})"),
         "units[0].diagrams[0].image: 377 rows are expected, not 1", true},
        {"short row",
         units(R"({"points": [], "routes": [], "diagrams": [{"name": "g", "description": "", )"
               R"("image": [[[0, 0, 0]]], "fields": []}]})"),
         "units[0].diagrams[0].image[0]: 496 pixels are expected, not 1", true},
        {"picture value beyond a byte",
         units(R"({"points": [], "routes": [], "diagrams": [{"name": "g", "description": "", "image": )" +
               picture_with("300") + R"(, "fields": []}]})"),
         "units[0].diagrams[0].image[2][1][2]: 300 is outside 0 to 255", true},
    };
    // One spy for the whole table. In the case of the bad second record the first unit is valid,
    // so a count of 0 shows that the document is checked to its end before the first object is
    // created.
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(QString::fromLatin1(database_structure_mime_str), c.bytes);
        EXPECT_EQ(clipboard().can_paste_structure(database), c.offered);
        try {
            clipboard().paste_structure(database);
            ADD_FAILURE() << "the paste was not refused";
        } catch (const ClipboardError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.message().toStdString();
        }
    }
    EXPECT_EQ(created.count(), 0);
    EXPECT_TRUE(database->units_list().isEmpty());
}

// Fault: the document's own faults were told in English in the Russian interface, while its JSON
// syntax and UTF-8 faults were Russian.
TEST(ClipboardDocument, FaultsAreToldInRussianNotEnglish)
{
    // The path in front, such as units[0].name, is the same in both languages; the words after it
    // are translated. The numbers have to find their places in a sentence of another order: 3 and
    // 1 in "ожидается значений: 3, а не 1".
    const struct {
        QByteArray bytes;
        const char* english;
        const char* russian;
    } cases[] = {
        {R"({"units": [{"name": 5, "points": [], "diagrams": [], "routes": []}], "points": [], "specs": []})",
         "units[0].name: a string is expected", "units[0].name: ожидается строка"},
        {R"({"units": [{}], "points": [], "specs": []})", "units[0]: the member \"points\" is missing",
         "units[0]: нет элемента «points»"},
        {R"({"units": [5], "points": [], "specs": []})", "units[0]: an object is expected",
         "units[0]: ожидается объект"},
        {R"({"points": [], "specs": []})", "the member \"units\" is missing", "нет элемента «units»"},
        {R"({"units": [], "points": [], "specs": [{"capt_parameters": [1.0]}]})",
         "specs[0].capt_parameters: 3 values are expected, not 1",
         "specs[0].capt_parameters: ожидается значений: 3, а не 1"},
        {R"({"units": [{"points": [], "routes": [], "diagrams": [{"name": "g", "description": "", )"
         R"("image": [[[0, 0, 0]]], "fields": []}]}], "points": [], "specs": []})",
         "units[0].diagrams[0].image[0]: 496 pixels are expected, not 1",
         "units[0].diagrams[0].image[0]: ожидается точек: 496, а не 1"},
        {R"({"units": [{"points": [{"sync_id": 0, "specs": []}, {"sync_id": 0, "specs": []}], "diagrams": [], )"
         R"("routes": []}], "points": [], "specs": []})",
         "units[0].points[1]: the sync id 0 is given twice", "units[0].points[1]: номер синхронизации 0 указан дважды"},
    };
    for (const bool russian : {false, true}) {
        // Declared outside the branch so that it lives through the inner loop; the English round
        // comes first, before the translation is set up.
        std::optional<RussianTranslation> translation;
        if (russian) {
            translation.emplace();
            ASSERT_TRUE(translation->loaded());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.english);
            try {
                // Reads the bytes directly, without clipboard or controller, so the messages
                // checked here are the reader's own.
                read_structure_document(c.bytes);
                ADD_FAILURE() << "the document was not refused";
            } catch (const ClipboardError& error) {
                EXPECT_EQ(error.message(), QString::fromUtf8(russian ? c.russian : c.english));
            }
        }
    }
}

TEST_F(Clipboard, TextOnTheClipboardPastesNothing)
{
    const Unit unit(control());
    const auto before = unit.d->units_list().size();
    clipboard().copy_structure_objects({unit.u});
    // Replaces the whole clipboard, so the structure copied a line earlier is gone. For the four
    // kinds of parent that means nothing to paste, not an error.
    clipboard().copy_point_coordinates(1.0, 2.0);

    for (const std::shared_ptr<BaseObject>& parent : std::initializer_list<std::shared_ptr<BaseObject>>{
             unit.d, unit.u, unit.a, unit.a1}) {
        EXPECT_FALSE(clipboard().can_paste_structure(parent));
        clipboard().paste_structure(parent);
    }
    EXPECT_EQ(unit.d->units_list().size(), before);
    EXPECT_EQ(unit.u->points_list().size(), 2);
}

// Another program's clipboard as fetches of it end: the first runs until given up, the next end
// at once as `next` says, bringing `bytes`. Counts the fetches begun.
struct ScriptedFetches {
    // next and bytes are read when a fetch begins; changing them later affects the fetches to
    // come, not one under way.
    ClipboardFetch::State next = ClipboardFetch::State::FETCHED;
    std::optional<QByteArray> bytes;
    int begun = 0;

    class Fetch final : public ClipboardFetch {
    public:
        Fetch(std::optional<State> end, std::optional<QByteArray> bytes) : end_(end), bytes_(std::move(bytes)) {}
        // Answers at once and does not wait out the time given. A fetch without an end says
        // RUNNING for good, so it is over only when the control gives it up.
        State wait(std::chrono::milliseconds) override { return end_.value_or(State::RUNNING); }
        std::optional<QByteArray> take() override { return std::exchange(bytes_, std::nullopt); }

    private:
        std::optional<State> end_;
        std::optional<QByteArray> bytes_;
    };

    // The function holds a pointer to this object, so the tests take it out of the control before
    // the object goes out of scope. Counting comes with the choice: the fetch that finds begun at
    // 0 runs for ever, and a test that sets begun to 1 beforehand leaves that one out.
    ClipboardControl::Fetcher fetcher()
    {
        return [this]() -> std::unique_ptr<ClipboardFetch> {
            return std::make_unique<Fetch>(begun++ == 0 ? std::nullopt : std::optional(next), bytes);
        };
    }
};

// Runs the steps at once; the first time it is asked whether to go on, does `meanwhile`.
class GoOnAfter final : public StepRunner {
public:
    explicit GoOnAfter(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step, const std::function<void()>& checkpoint,
                  qsizetype lasting) override
    {
        return ImmediateSteps().run(count, step, checkpoint, lasting);
    }
    // The action is moved out before it is called, so it runs once even if it leads back here.
    // Through it a test changes the clipboard while a fetch is still running.
    bool go_on() override
    {
        if (meanwhile_)
            std::exchange(meanwhile_, {})();
        return true;
    }

private:
    std::function<void()> meanwhile_;
};

// Fault: where the program that held the clipboard went away during the fetch, the change of the
// clipboard gave the fetch up and the next one found a clipboard no one holds: a paste of nothing,
// said nowhere. It is told as gone; a clipboard that changed to another document on the way gives
// that one, and one that its program left to no one before the fetch is told too
// (AProgramThatLeftTheClipboardBeforeThePasteAskedIsToldLeftBeforeAskedFault).
TEST_F(Clipboard, AProgramThatWentAwayDuringTheFetchIsToldThoughTheFetchBeganAnewOwnerGoneFault)
{
    const Unit unit(control());
    clipboard().copy_structure_objects({unit.u});
    const QByteArray document = clipboard_bytes();
    using State = ClipboardFetch::State;
    const struct {
        const char* name;
        // Done while the first fetch runs; none: that fetch ends as `next` says.
        std::function<void()> meanwhile;
        State next;
        bool gone;
        // What the fetch brings. The second case puts "{}" on the clipboard but expects the
        // scripted document, so the bytes must come from the fetch begun after the change, not
        // from the clipboard's own data.
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"the clipboard went to no one on the way", [] { QGuiApplication::clipboard()->clear(); }, State::UNHELD, true,
         std::nullopt},
        {"another document came on the way", [&] { put(QString::fromLatin1(database_structure_mime_str), "{}"); },
         State::FETCHED, false, document},
        {"the fetch saw it go", {}, State::GONE, true, std::nullopt},
        {"it was left to no one before the fetch", {}, State::UNHELD, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Renews the clipboard for the case, which also makes the control forget what the case
        // before left behind.
        put(QString::fromLatin1(database_structure_mime_str), document);
        ScriptedFetches fetches;
        fetches.next = c.next;
        fetches.bytes = c.bytes;
        // Without a change on the way, the first fetch is the one that ends.
        if (!c.meanwhile)
            fetches.begun = 1;
        clipboard().set_fetcher(fetches.fetcher());
        GoOnAfter runner(c.meanwhile);
        if (c.gone) {
            EXPECT_THROW(clipboard().structure_bytes(runner), ClipboardGone);
            // Nothing is kept of it: the next paste asks again.
            const int begun = fetches.begun;
            fetches.next = State::FETCHED;
            fetches.bytes = document;
            // Asks without a runner. Exactly one more fetch shows that the failed result was not
            // kept and that one try was enough.
            EXPECT_EQ(clipboard().structure_bytes(), document);
            EXPECT_EQ(fetches.begun, begun + 1);
        } else {
            const ClipboardControl::Fetched fetched = clipboard().structure_bytes(runner);
            EXPECT_FALSE(fetched.stopped);
            EXPECT_EQ(fetched.bytes, c.bytes);
        }
        // The fetcher refers to fetches, which ends with this round.
        clipboard().set_fetcher({});
    }
}

// Fault: where the program that held the clipboard ended, or let it go, before a paste asked for
// its document, the paste found a clipboard no one holds and pasted nothing, saying nothing, as for
// an empty clipboard. It is told as left before it was asked; a clipboard that no other program
// held since this one started still holds nothing, and a change of the clipboard forgets it.
TEST_F(Clipboard, AProgramThatLeftTheClipboardBeforeThePasteAskedIsToldLeftBeforeAskedFault)
{
    using State = ClipboardFetch::State;
    ScriptedFetches fetches;
    // Leaves out the fetch that runs for ever, so the first one asked for finds the clipboard held
    // by no one.
    fetches.begun = 1;
    fetches.next = State::UNHELD;
    clipboard().set_fetcher(fetches.fetcher());
    // UNHELD alone is not told: the control has seen no holder yet, so this counts as an empty
    // clipboard and gives no value.
    EXPECT_EQ(clipboard().structure_bytes(), std::nullopt);
    EXPECT_FALSE(clipboard().left_before_asked());

    // Now someone has held the clipboard. The same answer UNHELD therefore means that the holder
    // left, and the call throws.
    put(QString::fromLatin1(database_structure_mime_str), "{}");
    try {
        clipboard().structure_bytes();
        ADD_FAILURE() << "nothing was told";
    } catch (const ClipboardGone& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The program that held the clipboard ended or let the clipboard go "
                                              "before the paste asked for what it held: the clipboard holds nothing. "
                                              "Copy again, then paste."));
    }
    EXPECT_TRUE(clipboard().left_before_asked());
    const Unit unit(control());
    // paste_fit answers where structure_bytes throws, so a caller can ask without handling an
    // exception. Asking does not use up the message: the next request for the bytes throws again.
    EXPECT_EQ(clipboard().paste_fit(unit.d), ClipboardControl::PasteFit::NOTHING);
    EXPECT_THROW(clipboard().structure_bytes(), ClipboardGone);

    // Someone copies: what the next fetch brings is pasted.
    const QByteArray document = R"({"units": [], "points": [], "specs": []})";
    put(QString::fromLatin1(database_structure_mime_str), document);
    // The change of the clipboard alone resets this, before another fetch has been made.
    EXPECT_FALSE(clipboard().left_before_asked());
    fetches.next = State::FETCHED;
    fetches.bytes = document;
    EXPECT_EQ(clipboard().structure_bytes(), document);
    clipboard().set_fetcher({});
}

// The part of another program's document fetched so far, as a paste's window shows it.
class PartsSeen final : public StepRunner {
public:
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step, const std::function<void()>& checkpoint,
                  qsizetype lasting) override
    {
        return ImmediateSteps().run(count, step, checkpoint, lasting);
    }
    // Keeps an unknown share as nothing, apart from 0.0, which means that the size is known and no
    // part has come.
    void show_part(std::optional<double> done) override { parts.push_back(done); }

    std::vector<std::optional<double>> parts;
};

// A fetch that says how much has come, a quarter more at each look, until it has it all.
class ComingInParts final : public ClipboardFetch {
public:
    explicit ComingInParts(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // Five calls say RUNNING, raising looks_ from 0 to 5; from the sixth on the answer is FETCHED.
    // The comma expression counts the look and then gives the state.
    State wait(std::chrono::milliseconds) override { return looks_ > 4 ? State::FETCHED : (++looks_, State::RUNNING); }
    std::optional<QByteArray> take() override { return std::exchange(bytes_, std::nullopt); }
    // Nothing before the first look, then 0.25 * (looks_ - 1): 0.0 after one look, 0.25 after two,
    // 1.0 after five.
    std::optional<double> part_done() const override
    {
        return looks_ == 0 ? std::nullopt : std::optional(std::min(1.0, 0.25 * (looks_ - 1)));
    }

private:
    int looks_ = 0;
    std::optional<QByteArray> bytes_;
};

// Fault: the paste's window stood at 0% for the whole of a slow program's transfer. The paste is
// shown how much came at each look: nothing known before the program announces its size.
TEST_F(Clipboard, ThePasteIsShownHowMuchOfTheDocumentCameFetchPartsFault)
{
    const QByteArray document = R"({"units": [], "points": [], "specs": []})";
    put(QString::fromLatin1(database_structure_mime_str), document);
    clipboard().set_fetcher([&document] { return std::make_unique<ComingInParts>(document); });
    PartsSeen runner;
    EXPECT_EQ(clipboard().structure_bytes(runner).bytes, document);
    // Quarters are exact in binary, so the doubles can be compared for equality. The leading
    // nothing is the time before the size is known.
    const std::vector<std::optional<double>> expected = {std::nullopt, 0.0, 0.25, 0.5, 0.75};
    EXPECT_EQ(runner.parts, expected);
    clipboard().set_fetcher({});
}

TEST_F(Clipboard, CoordinateText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // No unit and an empty unit differ: none writes the number alone, while QString() still brings
    // the space in front of the unit, as in "5e-05 , 1.5e+16".
    const std::optional<QString> none;
    const struct {
        double x, y;
        std::optional<QString> x_units, y_units;
        // Whole numbers such as 100.0 keep their .0. Small numbers change to the exponent form
        // below 0.0001, which is itself still written out, and 1.5e16 has it at the large end.
        const char* text;
    } cases[] = {
        {12.5, 0.003, QStringLiteral("Hz"), QStringLiteral("mm/s"), "12.5 Hz, 0.003 mm/s"},
        {12.5, 0.003, none, none, "12.5, 0.003"},
        {100.0, 1e-05, none, QStringLiteral("g"), "100.0, 1e-05 g"},
        {5e-05, 1.5e16, QString(), none, "5e-05 , 1.5e+16"},
        {nan, -inf, none, none, "nan, -inf"},
        {inf, 0.0001, none, none, "inf, 0.0001"},
    };
    for (const auto& c : cases) {
        clipboard().copy_point_coordinates(c.x, c.y, c.x_units, c.y_units);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String(c.text));
    }
}

TEST_F(Clipboard, DataListRoundTrip)
{
    // Takes position 0, so that d1 is at 1 and an index that was left at 0 would show. In the same
    // way u2 comes third and s1 second.
    control().create_database({.name = QStringLiteral("d0")});
    const auto d1 = control().create_database({.name = QStringLiteral("d1")});
    for (const char* name : {"u0", "u1"})
        control().create_unit(d1, {.name = QString::fromLatin1(name)});
    const auto u2 = control().create_unit(d1, {.name = QStringLiteral("u2")});
    const auto point = control().create_point(u2, {.name = QStringLiteral("p")});
    control().create_spec(point, {.name = QStringLiteral("s0")});
    const auto spec = control().create_spec(point, {.name = QStringLiteral("s1")});

    const struct {
        QStringList keys;
        QByteArray bytes;
    } cases[] = {
        {{"b", "a", "b"}, R"({"db_index": 1, "unit_index": 2, "point_index": 0, "spec_index": 1, "data_indices": ["b", "a", "b"]})"},
        {{}, R"({"db_index": 1, "unit_index": 2, "point_index": 0, "spec_index": 1, "data_indices": []})"},
    };
    for (const auto& c : cases) {
        // Positions are worked out from the tree when the data is made, while keys go in as given:
        // the repeated b stays, in its place.
        const auto mime_data = data_list_mime_data(project(), spec, c.keys);
        EXPECT_EQ(mime_data->formats(), QStringList{QString::fromLatin1(structure_data_list_mime_str)});
        EXPECT_EQ(mime_data->data(QString::fromLatin1(structure_data_list_mime_str)), c.bytes);
        const DataListRecord list = clipboard().data_list_from_mime_data(project(), *mime_data);
        EXPECT_EQ(list.spec, spec);
        EXPECT_EQ(list.data_indices, c.keys);
    }

    // A key may be an integer in the document and comes back as its digits, 7 as "7"; a fraction
    // is refused, as the next test shows.
    QMimeData integer_keys;
    integer_keys.setData(QString::fromLatin1(structure_data_list_mime_str),
                         R"({"db_index": 1, "unit_index": 2, "point_index": 0, "spec_index": 0, "data_indices": [7, "x"]})");
    const DataListRecord list = clipboard().data_list_from_mime_data(project(), integer_keys);
    EXPECT_EQ(list.spec->name(), "s0");
    EXPECT_EQ(list.data_indices, (QStringList{"7", "x"}));

    // Removing u0 shifts u2 from 2 to 1. A record names positions in the tree of the moment it was
    // made, so one read after such a change can lead to another object or to none.
    control().delete_unit(d1->units_list().at(0));
    const auto moved = data_list_mime_data(project(), spec, {});
    EXPECT_TRUE(moved->data(QString::fromLatin1(structure_data_list_mime_str)).contains(R"("unit_index": 1)"));
}

TEST_F(Clipboard, DataListRefusesWhatNamesNothing)
{
    // Gives the project a tree in which the indices 0, 0, 0, 0 lead to a capture specification, so
    // that a case is refused for its own reason. Position 1 among the units is already past the
    // end.
    add_branch();
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"no data", "", "no JSON document"},
        {"beyond the list", R"({"db_index": 0, "unit_index": 1, "point_index": 0, "spec_index": 0, "data_indices": []})",
         "unit_index: there is nothing at position 1"},
        {"negative", R"({"db_index": 0, "unit_index": 0, "point_index": -1, "spec_index": 0, "data_indices": []})",
         "point_index: -1 is outside"},
        {"missing", R"({"db_index": 0, "unit_index": 0, "point_index": 0, "data_indices": []})",
         "\"spec_index\" is missing"},
        {"position as text", R"({"db_index": "0", "unit_index": 0, "point_index": 0, "spec_index": 0, "data_indices": []})",
         "db_index: an integer is expected"},
        {"key as number", R"({"db_index": 0, "unit_index": 0, "point_index": 0, "spec_index": 0, "data_indices": [1.5]})",
         "data_indices[0]: a string is expected"},
        {"keys not a list", R"({"db_index": 0, "unit_index": 0, "point_index": 0, "spec_index": 0, "data_indices": "a"})",
         "data_indices: an array is expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData mime_data;
        mime_data.setData(QString::fromLatin1(structure_data_list_mime_str), c.bytes);
        try {
            clipboard().data_list_from_mime_data(project(), mime_data);
            ADD_FAILURE() << "the document was not refused";
        } catch (const ClipboardError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace tervalis::testing
