/*
 * Turns units, points and capture specifications into a JSON document on the clipboard, and such a
 * document back into project objects. A copy is planned as steps that append to one text, and its
 * last step puts that text on the clipboard. A paste fetches the bytes, reads them into records
 * with every type, range and reference checked, and only then plans and runs the creations. Both
 * plans go through a StepRunner, which may stop them. ClipboardControl also keeps an outline of
 * what the clipboard holds, dropped at each clipboard change, to tell whether a parent object can
 * take a paste.
 */
#include "controls/clipboard.h"

#include "api/database/base/base.h"
#include "api/database/base/errors.h"
#include "controls/project.h"
#include "models/datalistdrag.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "utils/pyfloat.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QSet>

#include <limits>

namespace tervalis {

namespace {

// ---- Writing ----------------------------------------------------------------------------------

template <class T, std::size_t N>
void numbers(json::Writer& writer, const char16_t* key, const std::array<T, N>& values)
{
    writer.key(key);
    writer.begin_array();
    for (const T& value : values)
        writer.value(double(value));
    writer.end_array();
}

// Flags need a writer of their own: numbers() would turn each bool into a double, and flag_at()
// accepts nothing but true or false when the document is read back.
template <std::size_t N>
void flags(json::Writer& writer, const char16_t* key, const std::array<bool, N>& values)
{
    writer.key(key);
    writer.begin_array();
    for (const bool value : values)
        writer.value(value);
    writer.end_array();
}

// A capture specification's record, with its sync id inside a unit record.
void write_spec(json::Writer& w, const BaseCaptureSpecification& spec, std::optional<qint64> sync_id)
{
    // The member names must match those in read_spec(). Its option members may be absent, so a
    // name changed on one side only would raise no error: the pasted specification would quietly
    // take the default for that value.
    w.begin_object();
    w.member(u"name", spec.name());
    w.member(u"description", spec.description());
    w.member(u"capt_type", spec.capt_type());
    w.member(u"capt_units_type", spec.capt_units_type());
    w.member(u"capt_range_type", spec.capt_range_type());
    w.member(u"capt_resolution_type", spec.capt_resolution_type());
    numbers(w, u"capt_parameters", spec.capt_parameters());
    w.member(u"capt_temp_surface_type", spec.capt_temp_surface_type());
    w.member(u"average_type", spec.average_type());
    w.member(u"average_count", spec.average_count());
    w.member(u"min_valid_value", double(spec.min_valid_value()));
    w.member(u"min_valid_enabled", spec.min_valid_enabled());
    w.member(u"max_valid_value", double(spec.max_valid_value()));
    w.member(u"max_valid_enabled", spec.max_valid_enabled());
    w.member(u"alert_type", spec.alert_type());
    numbers(w, u"alert_levels", spec.alert_levels());
    flags(w, u"alert_levels_enabled", spec.alert_levels_enabled());
    numbers(w, u"alert_relative_levels", spec.alert_relative_levels());
    flags(w, u"alert_relative_levels_enabled", spec.alert_relative_levels_enabled());
    // Only a specification inside a unit record has a number, because only there can a route
    // connection refer to it. read_sync_id() demands the member inside a unit and ignores it
    // elsewhere.
    if (sync_id) {
        w.key(u"sync_id");
        w.integer(*sync_id);
    }
    w.end_object();
}

// The numbers given so far inside one unit record to its points and capture specifications.
struct SyncIds {
    // The keys are object addresses, so a field or connection finds its target by identity, not by
    // name. The two numberings are separate: a point and a capture specification of one unit may
    // both have the number 0.
    QHash<const BasePoint*, qint64> points;
    QHash<const BaseCaptureSpecification*, qint64> specs;
};

// A point's record with its capture specifications; inside a unit record (`ids`) each is numbered.
void write_point(json::Writer& w, const BasePoint& point, SyncIds* ids)
{
    w.begin_object();
    w.member(u"name", point.name());
    w.member(u"description", point.description());
    w.member(u"channel_id", point.channel_id());
    w.member(u"measure_type", point.measure_type());
    w.member(u"direction", point.direction());
    w.member(u"custom_units", point.custom_units());
    w.key(u"specs");
    w.begin_array();
    for (const auto& spec : point.capture_specifications_list()) {
        std::optional<qint64> sync_id;
        // The number is the count of specifications entered before this one, so it must be taken
        // before the insert. The count runs on through the whole unit: two points with two
        // specifications each give 0 and 1 for the first point, 2 and 3 for the second.
        if (ids) {
            sync_id = ids->specs.size();
            ids->specs.insert(spec.get(), *sync_id);
        }
        write_spec(w, *spec, sync_id);
    }
    w.end_array();
    // The point is entered by the address of the object itself, the same address write_diagram()
    // later gets from a field's point. The first point of a unit gets 0, the next one 1.
    if (ids) {
        const qint64 sync_id = ids->points.size();
        ids->points.insert(&point, sync_id);
        w.key(u"sync_id");
        w.integer(sync_id);
    }
    w.end_object();
}

// After the unit's points.
void write_diagram(json::Writer& w, const BaseDiagram& diagram, const SyncIds& ids)
{
    w.begin_object();
    w.member(u"name", diagram.name());
    w.member(u"description", diagram.description());
    w.key(u"image");
    // A diagram without a picture is written with the black one its creation would give it.
    if (const std::optional<ImageArray> image = diagram.image_array())
        write_image(w, *image);
    else
        write_image(w, {{image_height, image_width, image_channels},
                        QByteArray(qsizetype(image_height) * image_width * image_channels, '\0')});
    w.key(u"fields");
    w.begin_array();
    for (const auto& field : diagram.fields_list()) {
        // The lookup needs write_point() to have run for all points of the unit with the same ids.
        // A point that is not among them has no number a reader could resolve, so the copy fails
        // here, before the last step of the plan would replace what the clipboard holds.
        const auto point = ids.points.find(field->point().get());
        if (point == ids.points.end())
            throw Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                                    "A field of the diagram \"%1\" places a point of another unit")
                            .arg(diagram.name()));
        w.begin_object();
        w.member(u"field_x", field->field_x());
        w.member(u"field_y", field->field_y());
        w.member(u"point_x", field->point_x());
        w.member(u"point_y", field->point_y());
        w.key(u"point_id");
        w.integer(*point);
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

// After the unit's points.
void write_route(json::Writer& w, const BaseRoute& route, const SyncIds& ids)
{
    w.begin_object();
    w.member(u"name", route.name());
    w.member(u"description", route.description());
    w.key(u"connections");
    w.begin_array();
    for (const auto& connection : route.route_connections_list()) {
        const auto spec = ids.specs.find(connection->capture_specification().get());
        if (spec == ids.specs.end())
            throw Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                                    "A connection of the route \"%1\" links a capture specification of another unit")
                            .arg(route.name()));
        // A connection may have no order. It is then written as null and not left out, because
        // read_connection() requires the member and takes null for "no order".
        const std::optional<int> order = connection->order_index();
        w.begin_object();
        w.member(u"order", order ? json::Value(*order) : json::Value());
        w.key(u"spec_id");
        w.integer(*spec);
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

// ---- Reading ----------------------------------------------------------------------------------

// A place in a read document, for the error messages ("units[0].points[1].name"). A path refers
// to the one it was made from, which must outlive it (paths are made on the way down a read), and
// is spelt out only for a message: a picture's million values make no texts.
class Path {
public:
    // The root of a document has no parent and so no text; a failure there shows its message
    // without a place in front.
    Path() = default;
    // The new path keeps the address of this one. A chain such as
    // path.member("points").item(i).fail(...) works because its temporaries live until the end of
    // the full expression. A path that is used in later statements needs its parent in a named
    // variable, as with `specs` in read_point().
    Path member(const char* key) const { return Path(this, key, -1); }
    Path item(qsizetype index) const { return Path(this, nullptr, index); }

    // Callers count on this not returning: object_at(), for one, goes straight on to the
    // conversion after the check, with no else branch.
    [[noreturn]] void fail(const QString& what) const
    {
        const QString place = text();
        throw ClipboardError(place.isEmpty() ? what : QStringLiteral("%1: %2").arg(place, what));
    }

private:
    Path(const Path* parent, const char* key, qsizetype index) : parent_(parent), key_(key), index_(index) {}

    // Builds the text from the root down by recursion. For units, item 0, points it yields
    // "units", then "units[0]", then "units[0].points". A set key_ marks a member and a null one
    // an item, so index_ is read only for items. No dot is put before the first member.
    QString text() const
    {
        if (!parent_)
            return QString();
        const QString above = parent_->text();
        if (key_)
            return above.isEmpty() ? QString::fromLatin1(key_) : above + u'.' + QLatin1String(key_);
        return above + u'[' + QString::number(index_) + u']';
    }

    const Path* parent_ = nullptr;
    const char* key_ = nullptr;
    qsizetype index_ = -1;
};

// The result refers into `value`, so the value must be kept for as long as the object is used. The
// same holds for array_at(), required() and text_at().
const json::Object& object_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::Object)
        path.fail(ClipboardControl::tr("an object is expected"));
    return value.to_object();
}

const json::Array& array_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::Array)
        path.fail(ClipboardControl::tr("an array is expected"));
    return value.to_array();
}

// A member that is there with the value null counts as present; only a missing key fails.
// read_connection() depends on this to tell "no order" from a broken record.
const json::Value& required(const json::Object& record, const char* key, const Path& path)
{
    const json::Value* value = record.find(QString::fromLatin1(key));
    if (!value)
        path.fail(ClipboardControl::tr("the member \"%1\" is missing").arg(QLatin1String(key)));
    return *value;
}

// Both bounds are allowed values. With 0 and 255, the number 255 passes and 256 fails with "256 is
// outside 0 to 255". Callers narrow the result to smaller types without another check, so the
// bounds they pass must fit the target type.
qint64 integer_in(const json::Value& value, qint64 low, qint64 high, const Path& path)
{
    if (value.type() != json::Type::Integer)
        path.fail(ClipboardControl::tr("an integer is expected"));
    const qint64 number = value.to_integer();
    if (number < low || number > high)
        path.fail(ClipboardControl::tr("%1 is outside %2 to %3").arg(number).arg(low).arg(high));
    return number;
}

double number_at(const json::Value& value, const Path& path)
{
    if (!value.is_number())
        path.fail(ClipboardControl::tr("a number is expected"));
    return value.to_double();
}

bool flag_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::Bool)
        path.fail(ClipboardControl::tr("true or false is expected"));
    return value.to_bool();
}

const QString& text_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::String)
        path.fail(ClipboardControl::tr("a string is expected"));
    return value.to_string();
}

// Reads the optional members of a record into an options struct; members that are absent keep the
// struct's defaults.
class Members {
public:
    // The record is held by reference and must outlive this object. The path is copied, but the
    // copy still points to the same parents, so these must stay alive as well.
    Members(const json::Object& record, Path path) : record_(record), path_(std::move(path)) {}

    const Path& path() const { return path_; }

    // The target stays empty when the record has no name. A caller that needs one has to ask for
    // it with required(), as read_diagram() does.
    void name(std::optional<QString>& target) const
    {
        if (const json::Value* value = find("name"))
            target = checked_text(*value, "name", &BaseDescribedObject::name_check);
    }
    void description(QString& target) const
    {
        if (const json::Value* value = find("description"))
            target = checked_text(*value, "description", &BaseDescribedObject::description_check);
    }
    void text(const char* key, QString& target) const
    {
        if (const json::Value* value = find(key))
            target = text_at(*value, path_.member(key));
    }
    // The lower bound is 0, so negative numbers are refused for every member read this way. The
    // cast to int loses nothing as long as `high` itself fits an int.
    void integer(const char* key, int& target, qint64 high) const
    {
        if (const json::Value* value = find(key))
            target = int(integer_in(*value, 0, high, path_.member(key)));
    }
    void number(const char* key, float& target) const
    {
        if (const json::Value* value = find(key))
            target = float(as_stored_float(number_at(*value, path_.member(key))));
    }
    void flag(const char* key, bool& target) const
    {
        if (const json::Value* value = find(key))
            target = flag_at(*value, path_.member(key));
    }
    // Either the whole array is absent and the target keeps its defaults, or it must have exactly
    // N values; a shorter one is not filled up. The values go straight into the target, so a bad
    // one leaves it half written, but the exception ends the reading and the record goes with it.
    template <std::size_t N>
    void numbers(const char* key, std::array<float, N>& target) const
    {
        if (const json::Value* value = find(key)) {
            const Path path = path_.member(key);
            const json::Array& array = sized(*value, N, path);
            for (std::size_t i = 0; i < N; ++i)
                target[i] = float(as_stored_float(number_at(array[i], path.item(qsizetype(i)))));
        }
    }
    template <std::size_t N>
    void flags(const char* key, std::array<bool, N>& target) const
    {
        if (const json::Value* value = find(key)) {
            const Path path = path_.member(key);
            const json::Array& array = sized(*value, N, path);
            for (std::size_t i = 0; i < N; ++i)
                target[i] = flag_at(array[i], path.item(qsizetype(i)));
        }
    }

private:
    const json::Value* find(const char* key) const { return record_.find(QString::fromLatin1(key)); }

    QString checked_text(const json::Value& value, const char* key, void (*check)(const QString&)) const
    {
        const Path path = path_.member(key);
        const QString& text = text_at(value, path);
        // The check reports a bad text with its own exception, which knows nothing of the
        // document. It is turned into a ClipboardError here, so the user sees the place as well as
        // the reason.
        try {
            check(text);
        } catch (const ValueCheckError& error) {
            path.fail(error.message());
        }
        return text;
    }

    static const json::Array& sized(const json::Value& value, std::size_t size, const Path& path)
    {
        const json::Array& array = array_at(value, path);
        if (array.size() != size)
            path.fail(QCoreApplication::translate("tervalis::ClipboardControl", "%1 values are expected, not %2")
                          .arg(size)
                          .arg(array.size()));
        return array;
    }

    const json::Object& record_;
    Path path_;
};

constexpr qint64 uint8_max = 255;
constexpr qint64 uint16_max = 65535;

// Inside a unit the id is required and not negative, so code that works on unit records may
// dereference sync_id without a test, as check_references() and PastePlan do. Outside a unit the
// result is empty even if the record has such a member.
std::optional<qint64> read_sync_id(const json::Object& record, bool in_unit, const Path& path)
{
    if (!in_unit)
        return std::nullopt;
    return integer_in(required(record, "sync_id", path), 0, std::numeric_limits<qint64>::max(),
                      path.member("sync_id"));
}

// All members but the sync id may be absent and then keep the defaults of CaptureSpecOptions. A
// member that is present must have the right type and range, or the whole reading fails.
SpecRecord read_spec(const json::Value& value, bool in_unit, const Path& path)
{
    const json::Object& record = object_at(value, path);
    const Members m(record, path);
    SpecRecord spec;
    CaptureSpecOptions& o = spec.options;
    m.name(o.name);
    m.description(o.description);
    m.integer("capt_type", o.capt_type, uint8_max);
    m.integer("capt_units_type", o.capt_units_type, uint8_max);
    m.integer("capt_range_type", o.capt_range_type, uint8_max);
    m.integer("capt_resolution_type", o.capt_resolution_type, uint8_max);
    m.numbers("capt_parameters", o.capt_parameters);
    m.integer("capt_temp_surface_type", o.capt_temp_surface_type, uint8_max);
    m.integer("average_type", o.average_type, uint8_max);
    m.integer("average_count", o.average_count, uint16_max);
    m.number("min_valid_value", o.min_valid_value);
    m.flag("min_valid_enabled", o.min_valid_enabled);
    m.number("max_valid_value", o.max_valid_value);
    m.flag("max_valid_enabled", o.max_valid_enabled);
    m.integer("alert_type", o.alert_type, uint8_max);
    m.numbers("alert_levels", o.alert_levels);
    m.flags("alert_levels_enabled", o.alert_levels_enabled);
    m.numbers("alert_relative_levels", o.alert_relative_levels);
    m.flags("alert_relative_levels_enabled", o.alert_relative_levels_enabled);
    spec.sync_id = read_sync_id(record, in_unit, path);
    return spec;
}

// The list of specifications is required, though it may be empty, while the point's own options
// may be absent. in_unit is handed down, so a point and its specifications either all have sync
// ids or all have none.
PointRecord read_point(const json::Value& value, bool in_unit, const Path& path)
{
    const json::Object& record = object_at(value, path);
    const Members m(record, path);
    PointRecord point;
    PointOptions& o = point.options;
    m.name(o.name);
    m.description(o.description);
    m.integer("channel_id", o.channel_id, uint8_max);
    m.integer("measure_type", o.measure_type, uint8_max);
    m.integer("direction", o.direction, uint8_max);
    m.text("custom_units", o.custom_units);
    const Path specs = path.member("specs");
    const json::Array& list = array_at(required(record, "specs", path), specs);
    for (std::size_t i = 0; i < list.size(); ++i)
        point.specs.append(read_spec(list[i], in_unit, specs.item(qsizetype(i))));
    point.sync_id = read_sync_id(record, in_unit, path);
    return point;
}

// Thrown where the runner of a reading says to stop.
struct ReadingStopped {};

// The boundaries of a reading, where the runner has its say.
class Between {
public:
    explicit Between(StepRunner& runner) : runner_(runner) {}
    void operator()() const
    {
        // The stop is an exception because it may come from deep inside nested item readers, where
        // no return value could end all the levels. read_structure_document() catches it and
        // returns no document, so a stop by the user is not shown as an error.
        if (!runner_.go_on())
            throw ReadingStopped();
    }

private:
    StepRunner& runner_;
};

// The picture that comes next, checked as it is read: rows, then pixels, then channel values.
ImageArray read_image(json::Reader& reader, const Path& path, const Between& between)
{
    // Reads the picture straight from the text into one byte array, without building a JSON value
    // for it. The array starts uninitialized; it is returned only after each row, pixel and
    // channel count was found to be exact, which means that every byte was written.
    constexpr qsizetype pixel_values = image_channels;
    constexpr qsizetype row_values = qsizetype(image_width) * pixel_values;
    ImageArray image{{image_height, image_width, image_channels},
                     QByteArray(qsizetype(image_height) * row_values, Qt::Uninitialized)};
    char* const values = image.values.data();
    // The items of the array that comes next, each through `read` with its number and place;
    // returns how many there were.
    const auto items = [&reader](const Path& list, const auto& read) {
        // One walker serves all three levels. It hands each item its number from 0 and returns the
        // count, so the length of an array is judged only after its last item was read.
        if (reader.peek() != json::Type::Array)
            list.fail(ClipboardControl::tr("an array is expected"));
        reader.enter_array();
        qsizetype count = 0;
        for (; reader.next_item(); ++count)
            read(count, list.item(count));
        return count;
    };
    // `what`: the untranslated text of the failure, with the count expected and the count found.
    const auto sized = [](qsizetype count, qsizetype expected, const char* what, const Path& list) {
        // The innermost arrays end first, so they are judged first. A pixel with two values
        // instead of three, say, fails with its own row and column in the message, before the
        // length of its row is looked at.
        if (count != expected)
            list.fail(QCoreApplication::translate("tervalis::ClipboardControl", what).arg(expected).arg(count));
    };
    const qsizetype rows = items(path, [&](qsizetype r, const Path& row) {
        // The runner is asked once per row: often enough to stop within a picture, without a call
        // for each pixel.
        between();
        const qsizetype pixels = items(row, [&](qsizetype c, const Path& pixel) {
            const qsizetype channels = items(pixel, [&](qsizetype k, const Path& place) {
                const auto value = char(quint8(integer_in(reader.value(), 0, uint8_max, place)));
                // Items beyond the expected size are still read and counted but not stored.
                // Without this test an overlong row would write into the next row or past the end
                // of the buffer before sized() could refuse it; with it, the message can also give
                // the count really found.
                if (r < image_height && c < image_width && k < pixel_values)
                    values[r * row_values + c * pixel_values + k] = value;
            });
            sized(channels, pixel_values,
                  QT_TRANSLATE_NOOP("tervalis::ClipboardControl", "%1 values are expected, not %2"), pixel);
        });
        sized(pixels, image_width, QT_TRANSLATE_NOOP("tervalis::ClipboardControl", "%1 pixels are expected, not %2"),
              row);
    });
    sized(rows, image_height, QT_TRANSLATE_NOOP("tervalis::ClipboardControl", "%1 rows are expected, not %2"), path);
    return image;
}

// For lists whose record is already in memory as a JSON value. The list must be there but may be
// empty, and `read` gets each item with its own place, such as
// "units[0].routes[0].connections[2]".
template <class Record, class Read>
QList<Record> read_list(const json::Object& record, const char* key, const Path& path, Read&& read)
{
    const Path list_path = path.member(key);
    const json::Array& list = array_at(required(record, key, path), list_path);
    QList<Record> records;
    records.reserve(qsizetype(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        records.append(read(list[i], list_path.item(qsizetype(i))));
    return records;
}

// The members of the record that comes next: those that `lists` takes it reads itself from the
// reader (a list of records, a picture), every other one is read whole into the record returned.
template <class Lists>
json::Object read_members(json::Reader& reader, const Path& path, Lists&& lists)
{
    // `lists` must either read the value completely and return true, or leave the reader alone and
    // return false. Anything between would make next_member() start at the wrong spot. Members may
    // come in any order, since the plain ones are looked up only after the whole object was read.
    if (reader.peek() != json::Type::Object)
        path.fail(ClipboardControl::tr("an object is expected"));
    reader.enter_object();
    json::Object record;
    QString key;
    while (reader.next_member(key))
        if (!lists(key))
            record.append(key, reader.value());
    return record;
}

// The records of the array that comes next, one at a time.
template <class Record, class Read>
QList<Record> read_items(json::Reader& reader, const Path& path, const Between& between, Read&& read)
{
    // An item is appended only after it was read, so the size of the list is the number of the
    // item being read. Only that one item is held as JSON, which keeps memory low for long lists.
    if (reader.peek() != json::Type::Array)
        path.fail(ClipboardControl::tr("an array is expected"));
    reader.enter_array();
    QList<Record> records;
    while (reader.next_item()) {
        between();
        records.append(read(reader, path.item(records.size())));
    }
    return records;
}

// For members that were read from the stream and so are not in the record that required()
// searches. A flag set during the reading tells a missing list from an empty one, which the list
// itself could not.
void require(bool present, const char* key, const Path& path)
{
    if (!present)
        path.fail(ClipboardControl::tr("the member \"%1\" is missing").arg(QLatin1String(key)));
}

// Every sync id is given once, and every reference names one of them.
void check_references(const UnitRecord& unit, const Path& path)
{
    // Must run when the whole unit is read, as the text may give diagrams or routes before the
    // points. The sets belong to one unit, so two units may both number from 0. With point ids 0
    // and 1, a field with point_id 2 fails at a place such as "units[0].diagrams[0].fields[0]".
    QSet<qint64> point_ids, spec_ids;
    for (qsizetype i = 0; i < unit.points.size(); ++i) {
        const PointRecord& point = unit.points[i];
        if (point_ids.contains(*point.sync_id))
            path.member("points").item(i).fail(
                ClipboardControl::tr("the sync id %1 is given twice").arg(*point.sync_id));
        point_ids.insert(*point.sync_id);
        // Specification ids must differ across all points of the unit, not just within one point,
        // because a route connection gives the spec_id alone, without its point.
        for (qsizetype j = 0; j < point.specs.size(); ++j) {
            const qint64 id = *point.specs[j].sync_id;
            if (spec_ids.contains(id))
                path.member("points").item(i).member("specs").item(j).fail(
                    ClipboardControl::tr("the sync id %1 is given twice").arg(id));
            spec_ids.insert(id);
        }
    }
    for (qsizetype i = 0; i < unit.diagrams.size(); ++i)
        for (qsizetype j = 0; j < unit.diagrams[i].fields.size(); ++j)
            if (!point_ids.contains(unit.diagrams[i].fields[j].point_id))
                path.member("diagrams").item(i).member("fields").item(j).fail(
                    ClipboardControl::tr("no point of the unit has the sync id %1")
                        .arg(unit.diagrams[i].fields[j].point_id));
    for (qsizetype i = 0; i < unit.routes.size(); ++i)
        for (qsizetype j = 0; j < unit.routes[i].connections.size(); ++j)
            if (!spec_ids.contains(unit.routes[i].connections[j].spec_id))
                path.member("routes").item(i).member("connections").item(j).fail(
                    ClipboardControl::tr("no capture specification of the unit has the sync id %1")
                        .arg(unit.routes[i].connections[j].spec_id));
}

// Coordinates are pixels of the picture, so the last allowed one is the width or height less 1.
// They may be absent and keep their defaults; the point is required, since a field without it
// could not be created.
FieldRecord read_field(const json::Value& value, const Path& path)
{
    const json::Object& record = object_at(value, path);
    const Members m(record, path);
    FieldRecord field;
    m.integer("point_x", field.options.point_x, image_width - 1);
    m.integer("point_y", field.options.point_y, image_height - 1);
    m.integer("field_x", field.options.field_x, image_width - 1);
    m.integer("field_y", field.options.field_y, image_height - 1);
    field.point_id =
        integer_in(required(record, "point_id", path), 0, std::numeric_limits<qint64>::max(), path.member("point_id"));
    return field;
}

DiagramRecord read_diagram(json::Reader& reader, const Path& path, const Between& between)
{
    DiagramRecord diagram;
    bool image = false;
    // The picture is taken from the reader as it comes and never enters the record. The assignment
    // in the return both notes that the picture was seen and tells read_members() that its value
    // is used up.
    const json::Object record = read_members(reader, path, [&](const QString& key) {
        if (key != u"image")
            return false;
        diagram.options.image_array = read_image(reader, path.member("image"), between);
        return image = true;
    });
    const Members m(record, path);
    // Members would pass over an absent name or description without a word, so their presence is
    // asked for first and the results are not used. Diagrams are stricter here than routes, whose
    // name and description may be missing.
    required(record, "name", path);
    required(record, "description", path);
    m.name(diagram.options.name);
    m.description(diagram.options.description);
    require(image, "image", path);
    diagram.fields = read_list<FieldRecord>(record, "fields", path, read_field);
    return diagram;
}

ConnectionRecord read_connection(const json::Value& value, const Path& path)
{
    const json::Object& record = object_at(value, path);
    ConnectionRecord connection;
    // The member must be there, but null is a valid value and leaves the order empty. A number
    // must lie between 0 and 65535.
    const json::Value& order = required(record, "order", path);
    if (!order.is_null())
        connection.order = int(integer_in(order, 0, uint16_max, path.member("order")));
    connection.spec_id =
        integer_in(required(record, "spec_id", path), 0, std::numeric_limits<qint64>::max(), path.member("spec_id"));
    return connection;
}

RouteRecord read_route(const json::Value& value, const Path& path)
{
    const json::Object& record = object_at(value, path);
    const Members m(record, path);
    RouteRecord route;
    m.name(route.options.name);
    m.description(route.options.description);
    route.connections = read_list<ConnectionRecord>(record, "connections", path, read_connection);
    return route;
}

// A unit record, read a point, a diagram or a route at a time.
UnitRecord read_unit(json::Reader& reader, const Path& path, const Between& between)
{
    UnitRecord unit;
    bool points = false, diagrams = false, routes = false;
    // The three lists are read from the stream as they come; the remaining members gather in
    // `record`. Each branch returns true only after its list was read to the end, and each flag is
    // set in the same statement.
    const json::Object record = read_members(reader, path, [&](const QString& key) {
        if (key == u"points") {
            unit.points = read_items<PointRecord>(reader, path.member("points"), between,
                                                  [](json::Reader& r, const Path& p) {
                                                      return read_point(r.value(), true, p);
                                                  });
            return points = true;
        }
        if (key == u"diagrams") {
            unit.diagrams = read_items<DiagramRecord>(reader, path.member("diagrams"), between,
                                                      [&](json::Reader& r, const Path& p) {
                                                          return read_diagram(r, p, between);
                                                      });
            return diagrams = true;
        }
        if (key == u"routes") {
            unit.routes = read_items<RouteRecord>(reader, path.member("routes"), between,
                                                  [](json::Reader& r, const Path& p) {
                                                      return read_route(r.value(), p);
                                                  });
            return routes = true;
        }
        return false;
    });
    const Members m(record, path);
    m.name(unit.options.name);
    m.description(unit.options.description);
    m.integer("stationary_time", unit.options.stationary_time, uint16_max);
    // All three lists must be present before the references are checked. Otherwise a unit without
    // "points" would be reported as having a field with an unknown sync id, which hides the real
    // cause.
    require(points, "points", path);
    require(diagrams, "diagrams", path);
    require(routes, "routes", path);
    check_references(unit, path);
    return unit;
}

ClipboardError no_json(const json::ParseError& error)
{
    return ClipboardError(
        QCoreApplication::translate("tervalis::ClipboardControl", "The clipboard data is no JSON document: %1")
            .arg(error.message()));
}

// Reads the whole text into one value, which suits the short document of a dragged data list.
// Structure documents go through json::Reader instead, as their pictures would be large as JSON
// values.
json::Value parse(const QByteArray& bytes)
{
    try {
        return json::parse_utf8(bytes);
    } catch (const json::ParseError& error) {
        throw no_json(error);
    }
}

// The top-level lists of a structure document, by the outline of its text alone: whether each is
// there as an array, and whether it holds anything.
enum class ListState { ABSENT, NO_ARRAY, EMPTY, FILLED };

// Each list starts as ABSENT and changes only when its key is met, so a document that is no object
// at all keeps three absent lists and counts as broken.
struct TopLists {
    ListState units = ListState::ABSENT;
    ListState points = ListState::ABSENT;
    ListState specs = ListState::ABSENT;

    ListState* of(const QString& key)
    {
        if (key == u"units")
            return &units;
        if (key == u"points")
            return &points;
        if (key == u"specs")
            return &specs;
        return nullptr;
    }
    // Empty lists are fine; absent ones and values of another type are not. For {"units": [],
    // "points": [], "specs": 5} the states are EMPTY, EMPTY and NO_ARRAY, so the result is false.
    bool all_arrays() const
    {
        for (const ListState state : {units, points, specs})
            if (state != ListState::EMPTY && state != ListState::FILLED)
                return false;
        return true;
    }
};

// Throws json::ParseError for a text whose outline is broken.
TopLists top_lists(const QByteArray& bytes)
{
    // Looks only as deep as needed to tell whether each list holds something; the records
    // themselves are not checked. A document may therefore seem to fit a parent here and still be
    // refused by read_structure_document() when it is pasted.
    json::Reader reader(bytes, json::Reader::Utf8::ASSUME);
    TopLists lists;
    if (reader.peek() != json::Type::Object)
        return lists;
    reader.enter_object();
    QString key;
    while (reader.next_member(key)) {
        ListState* const state = lists.of(key);
        if (!state || reader.peek() != json::Type::Array) {
            if (state)
                *state = ListState::NO_ARRAY;
            reader.pass_over();
            continue;
        }
        reader.enter_array();
        *state = reader.next_item() ? ListState::FILLED : ListState::EMPTY;
        // When next_item() found an item, the reader stands inside the array and must leave it
        // before the next member can be read. When it found none, the array has already ended.
        if (*state == ListState::FILLED)
            reader.leave();
    }
    reader.finish();
    return lists;
}

// Positions count from 0: in a list of three, 2 is the last valid one and 3 fails. The comparison
// is made in 64 bits before the index is narrowed, so a huge number cannot wrap round to a valid
// position.
template <class T>
std::shared_ptr<T> child_at(const QList<std::shared_ptr<T>>& list, const json::Object& document, const char* key)
{
    const Path top;
    const Path path = top.member(key);
    const qint64 index = integer_in(required(document, key, top), 0, std::numeric_limits<qint64>::max(), path);
    if (index >= list.size())
        path.fail(ClipboardControl::tr("there is nothing at position %1").arg(index));
    return list[qsizetype(index)];
}

void set_clipboard_data(QClipboard* clipboard, std::unique_ptr<QMimeData> mime_data)
{
    // QClipboard takes ownership of the data, so the pointer is released and must not be deleted
    // here.
    clipboard->setMimeData(mime_data.release());
}

// ---- Pasting ----------------------------------------------------------------------------------

// An object that an earlier step of a paste makes: none until then, and none when its creation
// was refused at the per-parent limit.
template <class T>
using Made = std::shared_ptr<std::shared_ptr<T>>;

// The outer pointer is a box that several steps share from the moment they are planned; the inner
// one is the object a step puts in when it runs. Given an object, the box is full from the start,
// which lets a paste into an existing parent use the same steps as a paste of a new one.
template <class T>
Made<T> made(std::shared_ptr<T> object = nullptr)
{
    return std::make_shared<std::shared_ptr<T>>(std::move(object));
}

// The new points and capture specifications of one pasted unit by the sync ids of their records.
struct PastedUnit {
    // The keys are the ids from the document, and the maps fill up only while the steps run.
    // value() gives a null pointer for an id whose object was not made, and the steps test for
    // that.
    QHash<qint64, std::shared_ptr<BasePoint>> points;
    QHash<qint64, std::shared_ptr<BaseCaptureSpecification>> specs;
};

constexpr qsizetype connections_a_step = 100;

// The creations of a paste, one object a step (route connections a block a step), in document order. A step whose parent was not
// made skips its object, and so do the fields and route connections that refer to an object that
// was not made. The records must outlive the plan.
class PastePlan {
public:
    explicit PastePlan(ProjectControl& control) : control_(control) {}

    qsizetype size() const { return steps_.size(); }
    void run_step(qsizetype index) const { steps_[index](); }

    void add_unit(const std::shared_ptr<BaseDatabase>& database, const UnitRecord& record)
    {
        // Nothing is created here; the steps only share the empty boxes. They capture `this` and
        // references to the records, so the plan must stay where it is until it has run. Points
        // are planned before diagrams and routes, because fields and connections look up the new
        // points and specifications in `pasted`.
        const Made<BaseUnit> unit = made<BaseUnit>();
        const auto pasted = std::make_shared<PastedUnit>();
        steps_.append([this, database, unit, &record] { *unit = control_.create_unit(database, record.options, true); });
        for (const PointRecord& point : record.points)
            add_point(unit, point, pasted);
        for (const DiagramRecord& diagram_record : record.diagrams) {
            const Made<BaseDiagram> diagram = made<BaseDiagram>();
            steps_.append([this, unit, diagram, &diagram_record] {
                if (*unit)
                    *diagram = control_.create_diagram(*unit, diagram_record.options, true);
            });
            for (const FieldRecord& field : diagram_record.fields)
                steps_.append([this, diagram, pasted, &field] {
                    // The lookup has to wait until the step runs: at planning time `pasted` is
                    // still empty. The field is skipped if either its diagram or its point was not
                    // made.
                    if (const auto point = pasted->points.value(field.point_id); *diagram && point)
                        control_.create_field(*diagram, point, field.options);
                });
        }
        for (const RouteRecord& route_record : record.routes) {
            const Made<BaseRoute> route = made<BaseRoute>();
            steps_.append([this, unit, route, &route_record] {
                if (*unit)
                    *route = control_.create_route(*unit, route_record.options, true);
            });
            // A route's connections go in blocks: each one alone would show the tree the whole route again.
            const QList<ConnectionRecord>& connections = route_record.connections;
            // A route with 250 connections gives three steps, starting at 0, 100 and 200; mid()
            // returns just the 50 that are left for the last one. A route without connections gets
            // no such step.
            for (qsizetype first = 0; first < connections.size(); first += connections_a_step)
                steps_.append([this, route, pasted, &connections, first] {
                    if (!*route)
                        return;
                    RouteSteps block;
                    // Connections whose specification was not made are left out of the block, and
                    // the others keep their document order.
                    for (const ConnectionRecord& connection : connections.mid(first, connections_a_step))
                        if (const auto spec = pasted->specs.value(connection.spec_id))
                            block.append({spec, connection.order});
                    control_.create_route_connections(*route, block);
                });
        }
    }

    // Inside a pasted unit the new objects are entered under their sync ids.
    void add_point(const Made<BaseUnit>& unit, const PointRecord& record,
                   const std::shared_ptr<PastedUnit>& pasted = nullptr)
    {
        const Made<BasePoint> point = made<BasePoint>();
        steps_.append([this, unit, point, pasted, &record] {
            if (!*unit)
                return;
            *point = control_.create_point(*unit, record.options, true);
            // sync_id may be dereferenced because `pasted` is given only for records of a unit,
            // and read_unit() reads those with in_unit set.
            if (*point && pasted)
                pasted->points.insert(*record.sync_id, *point);
        });
        for (const SpecRecord& spec : record.specs)
            add_spec(point, spec, pasted);
    }

    void add_spec(const Made<BasePoint>& point, const SpecRecord& record,
                  const std::shared_ptr<PastedUnit>& pasted = nullptr)
    {
        // The parent's box is opened when the step runs, after the step that makes the point had
        // its turn. An empty box means that the point was refused, and its specifications are
        // passed over with it.
        steps_.append([this, point, pasted, &record] {
            if (!*point)
                return;
            const auto spec = control_.create_spec(*point, record.options, true);
            if (spec && pasted)
                pasted->specs.insert(*record.sync_id, spec);
        });
    }

    // Runs the steps through `runner`, the names of each parent read once; the file takes the
    // paste whole, in one save at its end. Returns how many ran: when the user stopped it, or a
    // step failed, nothing of it stays.
    qsizetype run(StepRunner& runner) const
    {
        // The inner function returns whether all steps ran, and that decides if the changes are
        // kept. With ten steps and a stop after four, `done` is 4, nothing is kept and 4 is
        // returned, so callers compare the result with size(). The plan should hold at least one
        // step, as size() - 1 names the last one; paste_structure() does not run an empty plan.
        qsizetype done = 0;
        control_.in_one_save_or_none(
            [&] {
                control_.in_one_save_creating_many([&] {
                    // Nothing to save on the way: the file holds its state from before the paste.
                    // From the last step on it cannot be stopped: the save that keeps it follows.
                    done = runner.run(size(), [this](qsizetype index) { run_step(index); }, [] {}, size() - 1);
                });
                return done == size();
            },
            runner);
        return done;
    }

private:
    ProjectControl& control_;
    QList<std::function<void()>> steps_;
};

// ---- Copying ----------------------------------------------------------------------------------

// A copy, one part a step in document order: each unit's own record, then each of its points with
// their capture specifications, each diagram with its fields and each route with its connections;
// each copied point with its capture specifications; each copied capture specification. Each step
// appends its part to the text; the last one closes it and puts it on the clipboard.
class CopyPlan {
public:
    explicit CopyPlan(const ClipboardControl& clipboard) : clipboard_(clipboard) {}

    qsizetype size() const { return steps_.size(); }

    // The steps hold shared pointers, so the objects stay alive until they are written even if the
    // project drops them meanwhile. The child lists are taken now, while the contents of each
    // child are read when its step runs. A unit with two points, one diagram and one route makes
    // five steps.
    void add_unit(const std::shared_ptr<BaseUnit>& unit)
    {
        steps_.append([this, unit] { begin_unit(*unit); });
        // No call of to() is needed here: begin_unit() has just opened the unit's list of points,
        // and the point steps follow it directly.
        for (const auto& point : unit->points_list())
            steps_.append([this, point] { write_point(writer_, *point, &ids_); });
        for (const auto& diagram : unit->diagrams_list())
            steps_.append([this, diagram] {
                to(Place::UNIT_DIAGRAMS);
                write_diagram(writer_, *diagram, ids_);
            });
        for (const auto& route : unit->routes_list())
            steps_.append([this, route] {
                to(Place::UNIT_ROUTES);
                write_route(writer_, *route, ids_);
            });
    }

    void add_point(const std::shared_ptr<BasePoint>& point)
    {
        // In a copy without units, to() first opens and closes an empty "units" list. The null
        // pointer makes write_point() leave out the sync ids, which have a use only inside a unit.
        steps_.append([this, point] {
            to(Place::POINTS);
            write_point(writer_, *point, nullptr);
        });
    }

    void add_spec(const std::shared_ptr<BaseCaptureSpecification>& spec)
    {
        steps_.append([this, spec] {
            to(Place::SPECS);
            write_spec(writer_, *spec, std::nullopt);
        });
    }

    // Once every record is added.
    void add_clipboard_step()
    {
        steps_.append([this] {
            // Moving to the end opens and closes each list not reached yet, so even a copy without
            // points and specifications has the three top-level lists that the reader requires.
            to(Place::END);
            // The clipboard's bytes are all that stays of the copy.
            text_.squeeze();
            auto mime_data = std::make_unique<QMimeData>();
            mime_data->setData(QString::fromLatin1(database_structure_mime_str), std::exchange(text_, QByteArray()));
            clipboard_.set_own_data(std::move(mime_data));
        });
    }

    // Returns how many steps ran: all of them, or fewer when the user stopped the copy. The last
    // step, which puts the copy on the clipboard, cannot be stopped.
    qsizetype run(StepRunner& runner)
    {
        return runner.run(size(), [this](qsizetype index) { steps_[index](); }, [] {}, size() - 1);
    }

private:
    // Where the text has come to: inside which list the next part goes.
    enum class Place { START, UNITS, UNIT_POINTS, UNIT_DIAGRAMS, UNIT_ROUTES, POINTS, SPECS, END };

    // Closes the list the text is in and opens the next one.
    void advance()
    {
        // One move forward through the document; the brackets written and the new place_ must
        // agree. From UNIT_POINTS to POINTS the way leads through UNIT_DIAGRAMS, UNIT_ROUTES and
        // UNITS, so a unit without diagrams or routes still gets empty lists for them, as
        // read_unit() demands. After UNIT_ROUTES the unit is closed but the "units" list is still
        // open for another one.
        switch (place_) {
        case Place::START:
            writer_.begin_object();
            writer_.key(u"units");
            writer_.begin_array();
            place_ = Place::UNITS;
            break;
        case Place::UNITS: next_list(u"points", Place::POINTS); break;
        case Place::UNIT_POINTS: next_list(u"diagrams", Place::UNIT_DIAGRAMS); break;
        case Place::UNIT_DIAGRAMS: next_list(u"routes", Place::UNIT_ROUTES); break;
        case Place::UNIT_ROUTES:
            writer_.end_array();
            writer_.end_object();
            place_ = Place::UNITS;
            break;
        case Place::POINTS: next_list(u"specs", Place::SPECS); break;
        case Place::SPECS:
            writer_.end_array();
            writer_.end_object();
            place_ = Place::END;
            break;
        case Place::END: break;
        }
    }
    void next_list(const char16_t* key, Place place)
    {
        // Only for lists that are neighbours in the same object: it closes the array but not the
        // object around it. Leaving a unit or the document also needs end_object(), so advance()
        // does that itself.
        writer_.end_array();
        writer_.key(key);
        writer_.begin_array();
        place_ = place;
    }
    // The parts come in document order: this closes what lies before.
    void to(Place place)
    {
        // The way goes forward only, with the loop from one unit back to the list of units as the
        // one exception. Steps must therefore be added as units, then points, then specifications.
        // A place that lies behind would run the text on to its end, where the second test stops
        // the loop.
        while (place_ != place && place_ != Place::END)
            advance();
    }

    void begin_unit(const BaseUnit& unit)
    {
        // The previous unit must be closed before the new record starts. The ids are then emptied,
        // so that each unit numbers its points and specifications from 0 and no diagram can refer
        // to a point of the unit before.
        to(Place::UNITS);
        ids_ = SyncIds();
        writer_.begin_object();
        writer_.member(u"name", unit.name());
        writer_.member(u"description", unit.description());
        writer_.member(u"stationary_time", unit.stationary_time());
        writer_.key(u"points");
        writer_.begin_array();
        // Set directly, because advance() leads from UNITS to the top-level list of points and not
        // into a unit.
        place_ = Place::UNIT_POINTS;
    }

    const ClipboardControl& clipboard_;
    QList<std::function<void()>> steps_;
    // Must be declared before writer_, which is given this array when it is constructed: members
    // are initialized in the order of their declaration.
    QByteArray text_;
    json::Writer writer_{text_};
    Place place_ = Place::START;
    SyncIds ids_;  // of the unit being written
};

}  // namespace

StructureDocument read_structure_document(const QByteArray& bytes)
{
    // The dereference needs a document, so this relies on ImmediateSteps letting the reading go on
    // to its end. Errors in the text still come out as ClipboardError.
    ImmediateSteps at_once;
    return *read_structure_document(bytes, at_once);
}

std::optional<StructureDocument> read_structure_document(const QByteArray& bytes, StepRunner& runner)
{
    // So many bytes are checked between two looks at the runner.
    constexpr qsizetype checked_a_part = qsizetype(4) << 20;
    try {
        // The encoding is checked for the whole text first, in parts of 4 MiB, and the reader
        // below is told to assume it. The order matters: the reader would otherwise work on bytes
        // that nothing has checked. A stop during this check ends the same way as one during the
        // reading.
        if (!json::check_utf8(bytes, checked_a_part, [&runner] { return runner.go_on(); }))
            return std::nullopt;
        json::Reader reader(bytes, json::Reader::Utf8::ASSUME);
        const Between between(runner);
        const Path top;
        StructureDocument document;
        bool units = false, points = false, specs = false;
        // The function returns true for every key, so nothing gathers in the returned record and
        // it can be dropped. Records in the top-level lists of points and specifications are read
        // with in_unit false, as they have no sync ids.
        read_members(reader, top, [&](const QString& key) {
            if (key == u"units") {
                document.units = read_items<UnitRecord>(reader, top.member("units"), between,
                                                        [&](json::Reader& r, const Path& p) {
                                                            return read_unit(r, p, between);
                                                        });
                units = true;
            } else if (key == u"points") {
                document.points = read_items<PointRecord>(reader, top.member("points"), between,
                                                          [](json::Reader& r, const Path& p) {
                                                              return read_point(r.value(), false, p);
                                                          });
                points = true;
            } else if (key == u"specs") {
                document.specs = read_items<SpecRecord>(reader, top.member("specs"), between,
                                                        [](json::Reader& r, const Path& p) {
                                                            return read_spec(r.value(), false, p);
                                                        });
                specs = true;
            } else {
                // Other top-level members are passed over, so a document with additional ones can
                // still be read.
                reader.skip();
            }
            return true;
        });
        reader.finish();
        require(units, "units", top);
        require(points, "points", top);
        require(specs, "specs", top);
        return document;
    } catch (const json::ParseError& error) {
        throw no_json(error);
    } catch (const ReadingStopped&) {
        return std::nullopt;
    }
}

void write_image(json::Writer& writer, const ImageArray& image)
{
    // The loops below walk a bare pointer without a bounds check, so the shape must account for
    // exactly the bytes there are: 2 rows of 2 pixels with 3 channels need 12. The number of
    // dimensions is tested first, since the product reads three of them.
    if (image.shape.size() != 3 || image.shape[0] * image.shape[1] * image.shape[2] != image.values.size())
        throw Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                                "The picture is no array of rows, pixels and channels"));
    // Read as unsigned bytes: where char is signed, a channel value of 200 would otherwise be
    // written as -56, which read_image() refuses. The order of row, pixel and channel is the one
    // in which read_image() fills its array.
    const auto* values = reinterpret_cast<const quint8*>(image.values.constData());
    writer.begin_array();
    for (qsizetype r = 0; r < image.shape[0]; ++r) {
        writer.begin_array();
        for (qsizetype c = 0; c < image.shape[1]; ++c) {
            writer.begin_array();
            for (qsizetype k = 0; k < image.shape[2]; ++k)
                writer.integer(*values++);
            writer.end_array();
        }
        writer.end_array();
    }
    writer.end_array();
}

namespace {

// How often a paste that waits for another program's document, and the watch over a fetch that no
// one waits for, look whether it came.
constexpr std::chrono::milliseconds look_every{50};

}  // namespace

ClipboardNoAnswer::ClipboardNoAnswer()
    : Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                        "The program that holds the clipboard did not answer: it may be busy or "
                                        "hung. Try again once it answers."))
{
}

// The two messages tell at what time the clipboard was lost. structure_bytes() passes true when
// the clipboard was already empty when asked; await() uses the other text when it was lost during
// a fetch.
ClipboardGone::ClipboardGone(bool before_asked)
    : Error(before_asked ? QCoreApplication::translate("tervalis::ClipboardControl",
                                                       "The program that held the clipboard ended or let the clipboard "
                                                       "go before the paste asked for what it held: the clipboard "
                                                       "holds nothing. Copy again, then paste.")
                         : QCoreApplication::translate("tervalis::ClipboardControl",
                                                       "The program that held the clipboard ended or let the clipboard "
                                                       "go before it had given all of it. Copy again, then paste."))
{
}

ClipboardControl::ClipboardControl()
{
    // A change of the clipboard, by this program or another, is read anew at the next look; a
    // fetch of what it held is given up.
    connect(clipboard(), &QClipboard::dataChanged, this, [this] {
        // Noted only while a paste waits for a running fetch. If the next fetch then finds a
        // clipboard held by no one, settle() reports it as gone and not as simply empty.
        if (awaiting_ && fetch_)
            cut_short_ = true;
        // The signal may also come from this program's own copy. set_own_data() sets setting_own_
        // around its call, so that such a change is not taken for one by another program.
        if (!setting_own_)
            others_held_ = true;
        left_ = false;
        // Outline, bytes and running fetch all belong to the former contents. Dropping them
        // together keeps an old outline from being paired with new bytes.
        outline_.reset();
        fetched_.reset();
        fetch_.reset();
    });
    watch_.setInterval(look_every);
    connect(&watch_, &QTimer::timeout, this, [this] {
        // A paste that waits takes the end of the fetch itself.
        try {
            // A wait of 0 only polls, so the event loop is not held up. The timer goes on while
            // the fetch runs or a paste waits. If a clipboard change has dropped the fetch, there
            // is nothing left to watch: the timer stops and looked() tells listeners to ask again.
            if (awaiting_ || (fetch_ && settle(std::chrono::milliseconds(0)) == ClipboardFetch::State::RUNNING))
                return;
        } catch (const std::exception& e) {
            // The failed fetch is dropped, and the code after the catch stops the timer, so the
            // same error is not logged again at every tick.
            fetch_.reset();
            log::exception(e, QCoreApplication::translate("Logging", "Paste check"));
        }
        watch_.stop();
        emit looked();
    });
}

QClipboard* ClipboardControl::clipboard() const
{
    return QGuiApplication::clipboard();
}

void ClipboardControl::copy_structure_objects(const QList<std::shared_ptr<BaseObject>>& structure_objects) const
{
    ImmediateSteps steps;
    copy_structure_objects(structure_objects, steps);
}

bool ClipboardControl::copy_structure_objects(const QList<std::shared_ptr<BaseObject>>& structure_objects,
                                              StepRunner& runner) const
{
    // Three passes sort a mixed selection into units, points and specifications, the order in
    // which CopyPlan must write them. Objects of other types are passed over. A point selected
    // together with its unit is written twice: inside the unit's record and in the top-level list.
    CopyPlan plan(*this);
    for (const auto& object : structure_objects)
        if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(object))
            plan.add_unit(unit);
    for (const auto& object : structure_objects)
        if (const auto point = std::dynamic_pointer_cast<BasePoint>(object))
            plan.add_point(point);
    for (const auto& object : structure_objects)
        if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(object))
            plan.add_spec(spec);
    plan.add_clipboard_step();
    return plan.run(runner) == plan.size();
}

void ClipboardControl::set_own_data(std::unique_ptr<QMimeData> mime_data) const
{
    // The address is taken before ownership goes to the clipboard. It serves only to compare with
    // what the clipboard holds later, and is not dereferenced.
    const QMimeData* own = mime_data.get();
    {
        const QScopedValueRollback setting(setting_own_, true);
        set_clipboard_data(clipboard(), std::move(mime_data));
    }
    own_ = own;
    others_held_ = false;
}

std::unique_ptr<ClipboardFetch> ClipboardControl::start_fetch() const
{
    // For the clipboard of another program, fetcher_ is used if one is set, otherwise
    // fetch_beside() with its time limit. If that yields no fetch, the clipboard is read at once,
    // as is done for this program's own data.
    const QString format = QString::fromLatin1(database_structure_mime_str);
    // This program's own clipboard is at hand.
    if (!clipboard()->ownsClipboard() && !(own_ && clipboard()->mimeData() == own_))
        if (std::unique_ptr<ClipboardFetch> fetch = fetcher_ ? fetcher_() : fetch_beside(format, answer_within_))
            return fetch;
    return fetch_at_once(*clipboard(), format);
}

ClipboardFetch::State ClipboardControl::settle(std::chrono::milliseconds most) const
{
    // Needs a fetch in fetch_. While it is running nothing changes and the caller may ask again;
    // any other outcome ends the fetch and drops it.
    ClipboardFetch::State state = fetch_->wait(most);
    if (state == ClipboardFetch::State::RUNNING)
        return state;
    // A clipboard held by no one holds no document, unless it went to no one during the fetch
    // before; one that another program held went to no one before it was asked.
    left_ = state == ClipboardFetch::State::UNHELD && !cut_short_ && others_held_;
    // Must follow the line that sets left_, as it clears cut_short_ and replaces the state, and
    // left_ depends on both. UNHELD becomes GONE if an earlier fetch of the same wait was cut
    // short, and otherwise FETCHED, so callers do not get UNHELD from here.
    if (state == ClipboardFetch::State::UNHELD)
        state = std::exchange(cut_short_, false) ? ClipboardFetch::State::GONE : ClipboardFetch::State::FETCHED;
    cut_short_ = false;
    if (state == ClipboardFetch::State::FETCHED) {
        fetched_ = fetch_->take();
        // An outline that is already known stays: it belongs to the same clipboard contents,
        // because a change would have dropped it.
        if (!outline_)
            outline_ = outline_of(*fetched_);
    }
    fetch_.reset();
    return state;
}

bool ClipboardControl::await(const std::function<bool(std::optional<double>)>& go_on, bool bytes) const
{
    // While this is set, the timer leaves the fetch alone, so its end is not taken away from the
    // loop below. Both flags go back to their former values on each way out, including an
    // exception.
    const QScopedValueRollback awaiting(awaiting_, true);
    const QScopedValueRollback cut_short(cut_short_, false);
    // A change of the clipboard while go_on lets events through gives the fetch up: the next one
    // fetches what it holds then.
    while (bytes ? !fetched_ : !outline_) {
        // Reached on the first round and after a clipboard change during go_on() dropped the
        // fetch. The loop then starts again with the new contents.
        if (!fetch_)
            fetch_ = start_fetch();
        // Asked before settle(), which drops the fetch when it has ended.
        const std::optional<double> part = fetch_->part_done();
        switch (settle(look_every)) {
        case ClipboardFetch::State::RUNNING:
            // The user stopped the wait. The fetch is given up here, so a later paste starts a new
            // one.
            if (!go_on(part)) {
                fetch_.reset();
                return false;
            }
            break;
        case ClipboardFetch::State::NO_ANSWER: throw ClipboardNoAnswer();
        case ClipboardFetch::State::GONE: throw ClipboardGone();
        case ClipboardFetch::State::FETCHED:
        case ClipboardFetch::State::UNHELD: break;
        }
    }
    return true;
}

std::optional<QByteArray> ClipboardControl::structure_bytes() const
{
    ImmediateSteps at_once;
    return structure_bytes(at_once).bytes;
}

ClipboardControl::Fetched ClipboardControl::structure_bytes(StepRunner& runner) const
{
    // fetched_ has two layers: the outer one tells whether the clipboard was asked, the inner one
    // whether it held a document. The result passes on the inner one, so "stopped" and "no
    // document" stay apart. The outline is kept when the bytes are handed over, so paste checks
    // need no new fetch.
    if (!await(
            [&runner](std::optional<double> part) {
                runner.show_part(part);
                return runner.go_on();
            },
            true))
        return {true, std::nullopt};
    // Nothing is kept of it: the next paste asks again.
    if (left_) {
        fetched_.reset();
        throw ClipboardGone(true);
    }
    // Handed over: the paste lets the text go once read.
    return {false, *std::exchange(fetched_, std::nullopt)};
}

bool ClipboardControl::fetch_may_take_long(qsizetype large) const
{
    // Bytes already fetched, or set by this program, need no waiting. Otherwise an unknown outline
    // counts as possibly slow, and a known one only if there is a document of at least `large`
    // bytes.
    if (fetched_ || (own_ && clipboard()->mimeData() == own_))
        return false;
    return !outline_ || (outline_->document && outline_->size >= large);
}

const ClipboardControl::Outline& ClipboardControl::outline() const
{
    // Waits without a way to stop, and may throw when the other program gives no answer. The
    // reference returned is into outline_, which a clipboard change resets, so it should be used
    // at once and not kept.
    await([](std::optional<double>) { return true; }, false);
    return *outline_;
}

// Names the list whose records can become children of the given parent: units for a database,
// points for a unit, specifications for a point. Null means that nothing can be pasted there.
// paste_structure() chooses by the same types, and the two must stay in step.
bool ClipboardControl::Outline::*ClipboardControl::list_for(const std::shared_ptr<BaseObject>& parent_object)
{
    if (std::dynamic_pointer_cast<BaseDatabase>(parent_object))
        return &Outline::units;
    if (std::dynamic_pointer_cast<BaseUnit>(parent_object))
        return &Outline::points;
    if (std::dynamic_pointer_cast<BasePoint>(parent_object))
        return &Outline::specs;
    return nullptr;
}

ClipboardControl::Outline ClipboardControl::outline_of(const std::optional<QByteArray>& document)
{
    // Without a document all members keep their defaults. If the text breaks off in the middle,
    // the exception comes before any list is noted, so only document, size and broken are set.
    Outline outline;
    if (const std::optional<QByteArray>& bytes = document) {
        outline.document = true;
        outline.size = bytes->size();
        try {
            const TopLists lists = top_lists(*bytes);
            outline.broken = !lists.all_arrays();
            outline.units = lists.units == ListState::FILLED;
            outline.points = lists.points == ListState::FILLED;
            outline.specs = lists.specs == ListState::FILLED;
        } catch (const json::ParseError&) {
            outline.broken = true;
        }
    }
    return outline;
}

bool ClipboardControl::paste_fit_known() const
{
    return outline_.has_value();
}

ClipboardControl::PasteFit ClipboardControl::paste_fit(const std::shared_ptr<BaseObject>& parent_object) const
{
    // The parent is tested first, so for an object that takes no children the clipboard is not
    // even asked. A broken document is reported before the lists are looked at. If only "points"
    // is filled, a unit gets FITS, and a database or a point gets NOTHING.
    bool Outline::*list = list_for(parent_object);
    if (!list)
        return PasteFit::NOTHING;
    const Outline& seen = outline();
    if (!seen.document)
        return PasteFit::NOTHING;
    if (seen.broken)
        return PasteFit::BROKEN;
    return seen.*list ? PasteFit::FITS : PasteFit::NOTHING;
}

std::optional<ClipboardControl::PasteFit> ClipboardControl::paste_fit_within(
    const std::shared_ptr<BaseObject>& parent_object, std::chrono::milliseconds most) const
{
    // Waits at most the given time. If the fetch is still running, the timer takes over and
    // looked() tells when to ask again. No value also comes back when the fetch ended without an
    // answer. Past this block the outline is known or the parent takes nothing, so paste_fit()
    // does not wait.
    if (!outline_ && list_for(parent_object)) {
        if (!fetch_)
            fetch_ = start_fetch();
        if (settle(most) == ClipboardFetch::State::RUNNING)
            watch_.start();
        if (!outline_)
            return std::nullopt;
    }
    return paste_fit(parent_object);
}

bool ClipboardControl::can_paste_structure(const std::shared_ptr<BaseObject>& parent_object) const
{
    return paste_fit(parent_object) == PasteFit::FITS;
}

void ClipboardControl::paste_structure(const std::shared_ptr<BaseObject>& parent_object) const
{
    ImmediateSteps steps;
    paste_structure(parent_object, steps);
}

bool ClipboardControl::paste_structure(const std::shared_ptr<BaseObject>& parent_object, StepRunner& runner) const
{
    Fetched fetched = structure_bytes(runner);
    if (fetched.stopped)
        return false;
    // No document on the clipboard counts as a finished paste with nothing to do; false is kept
    // for a paste the user stopped.
    return !fetched.bytes || paste_structure(parent_object, *std::move(fetched.bytes), runner);
}

bool ClipboardControl::paste_structure(const std::shared_ptr<BaseObject>& parent_object, QByteArray bytes,
                                       StepRunner& runner) const
{
    // Held for the whole paste: the plan refers to its records.
    const std::optional<StructureDocument> read = read_structure_document(bytes, runner);
    // Reading comes completely before planning, so a document with an error in its last record
    // fails before any object is created.
    if (!read)
        return false;
    // What stays of the text is the clipboard's own.
    bytes = QByteArray();
    const StructureDocument& document = *read;
    PastePlan plan(project_control());
    if (const auto database = std::dynamic_pointer_cast<BaseDatabase>(parent_object)) {
        for (const UnitRecord& record : document.units)
            plan.add_unit(database, record);
    } else if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(parent_object)) {
        // The parent exists already, so its box is full and the first step can use it. No
        // PastedUnit is given, as these records have no sync ids.
        for (const PointRecord& record : document.points)
            plan.add_point(made(unit), record);
    } else if (const auto point = std::dynamic_pointer_cast<BasePoint>(parent_object)) {
        for (const SpecRecord& record : document.specs)
            plan.add_spec(made(point), record);
    }
    // An empty plan counts as done and is not run: a parent of another type or an empty list then
    // causes no save.
    return plan.size() == 0 || plan.run(runner) == plan.size();
}

void ClipboardControl::paste_spec(const std::shared_ptr<BasePoint>& parent, const SpecRecord& record) const
{
    PastePlan plan(project_control());
    // The plan refers to `record`, which is enough here because the steps run before this method
    // returns.
    plan.add_spec(made(parent), record);
    ImmediateSteps steps;
    plan.run(steps);
}

DataListRecord ClipboardControl::data_list_from_mime_data(const BaseProject& project, const QMimeData& mime_data) const
{
    const json::Value value = parse(mime_data.data(QString::fromLatin1(structure_data_list_mime_str)));
    const Path top;
    const json::Object& document = object_at(value, top);
    DataListRecord result;
    const Path keys_path = top.member("data_indices");
    const json::Array& keys = array_at(required(document, "data_indices", top), keys_path);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys may be integers or strings and are all kept as text, so 7 and "7" give the same
        // key. Any other type fails with the place of the item.
        if (keys[i].type() == json::Type::Integer)
            result.data_indices.append(QString::number(keys[i].to_integer()));
        else
            result.data_indices.append(text_at(keys[i], keys_path.item(qsizetype(i))));
    }
    // Each index is a position in the list of the object found just before, so the order of these
    // lines is fixed. They are positions and not lasting ids: the lists must still be as they were
    // when the document was made, or another specification is found.
    const auto database = child_at(project.databases_list(), document, "db_index");
    const auto unit = child_at(database->units_list(), document, "unit_index");
    const auto point = child_at(unit->points_list(), document, "point_index");
    result.spec = child_at(point->capture_specifications_list(), document, "spec_index");
    return result;
}

void ClipboardControl::copy_point_coordinates(double x, double y, const std::optional<QString>& x_units,
                                              const std::optional<QString>& y_units) const
{
    // Units follow their number after a space and are left out when there are none: 1.5 with "mm"
    // and 2.5 without units give "1.5 mm, 2.5".
    const auto coordinate = [](double value, const std::optional<QString>& units) {
        return units ? float_repr(value) + u' ' + *units : float_repr(value);
    };
    auto mime_data = std::make_unique<QMimeData>();
    mime_data->setText(coordinate(x, x_units) + QStringLiteral(", ") + coordinate(y, y_units));
    set_clipboard_data(clipboard(), std::move(mime_data));
}

// The constructor connects to the application's clipboard, so the QGuiApplication must exist
// before the instance is made.
ClipboardControl& clipboard_control()
{
    return SingleInstance<ClipboardControl>::get();
}

}  // namespace tervalis
