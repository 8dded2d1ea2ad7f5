#include "controls/clipboard.h"

#include "api/database/base/base.h"
#include "api/database/base/errors.h"
#include "controls/project.h"
#include "models/datalistdrag.h"
#include "utils/instance.h"
#include "utils/pyfloat.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QSet>

#include <limits>

namespace tervalis {

namespace {

// ---- Writing ----------------------------------------------------------------------------------

template <class T, std::size_t N>
json::Array numbers(const std::array<T, N>& values)
{
    json::Array array;
    for (const T& value : values)
        array.emplace_back(double(value));
    return array;
}

template <std::size_t N>
json::Array flags(const std::array<bool, N>& values)
{
    return json::Array(values.begin(), values.end());
}

// ---- Reading ----------------------------------------------------------------------------------

// A place in a read document, for the error messages ("units[0].points[1].name"). A path refers
// to the one it was made from, which must outlive it (paths are made on the way down a read), and
// is spelt out only for a message: a picture's million values make no texts.
class Path {
public:
    Path() = default;
    Path member(const char* key) const { return Path(this, key, -1); }
    Path item(qsizetype index) const { return Path(this, nullptr, index); }

    [[noreturn]] void fail(const QString& what) const
    {
        const QString place = text();
        throw ClipboardError(place.isEmpty() ? what : QStringLiteral("%1: %2").arg(place, what));
    }

private:
    Path(const Path* parent, const char* key, qsizetype index) : parent_(parent), key_(key), index_(index) {}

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

const json::Object& object_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::Object)
        path.fail(QStringLiteral("an object is expected"));
    return value.to_object();
}

const json::Array& array_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::Array)
        path.fail(QStringLiteral("an array is expected"));
    return value.to_array();
}

const json::Value& required(const json::Object& record, const char* key, const Path& path)
{
    const json::Value* value = record.find(QString::fromLatin1(key));
    if (!value)
        path.fail(QStringLiteral("the member \"%1\" is missing").arg(QLatin1String(key)));
    return *value;
}

qint64 integer_in(const json::Value& value, qint64 low, qint64 high, const Path& path)
{
    if (value.type() != json::Type::Integer)
        path.fail(QStringLiteral("an integer is expected"));
    const qint64 number = value.to_integer();
    if (number < low || number > high)
        path.fail(QStringLiteral("%1 is outside %2 to %3").arg(number).arg(low).arg(high));
    return number;
}

double number_at(const json::Value& value, const Path& path)
{
    if (!value.is_number())
        path.fail(QStringLiteral("a number is expected"));
    return value.to_double();
}

bool flag_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::Bool)
        path.fail(QStringLiteral("true or false is expected"));
    return value.to_bool();
}

const QString& text_at(const json::Value& value, const Path& path)
{
    if (value.type() != json::Type::String)
        path.fail(QStringLiteral("a string is expected"));
    return value.to_string();
}

// Reads the optional members of a record into an options struct; members that are absent keep the
// struct's defaults.
class Members {
public:
    Members(const json::Object& record, Path path) : record_(record), path_(std::move(path)) {}

    const Path& path() const { return path_; }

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
            path.fail(QStringLiteral("%1 values are expected, not %2").arg(size).arg(array.size()));
        return array;
    }

    const json::Object& record_;
    Path path_;
};

constexpr qint64 uint8_max = 255;
constexpr qint64 uint16_max = 65535;

std::optional<qint64> read_sync_id(const json::Object& record, bool in_unit, const Path& path)
{
    if (!in_unit)
        return std::nullopt;
    return integer_in(required(record, "sync_id", path), 0, std::numeric_limits<qint64>::max(),
                      path.member("sync_id"));
}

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

ImageArray read_image(const json::Value& value, const Path& path)
{
    ImageArray image{{image_height, image_width, image_channels}, {}};
    image.values.reserve(qsizetype(image_height) * image_width * image_channels);
    const json::Array& rows = array_at(value, path);
    if (rows.size() != std::size_t(image_height))
        path.fail(QStringLiteral("%1 rows are expected, not %2").arg(image_height).arg(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Path row_path = path.item(qsizetype(r));
        const json::Array& row = array_at(rows[r], row_path);
        if (row.size() != std::size_t(image_width))
            row_path.fail(QStringLiteral("%1 pixels are expected, not %2").arg(image_width).arg(row.size()));
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Path pixel_path = row_path.item(qsizetype(c));
            const json::Array& pixel = array_at(row[c], pixel_path);
            if (pixel.size() != std::size_t(image_channels))
                pixel_path.fail(QStringLiteral("%1 values are expected, not %2").arg(image_channels).arg(pixel.size()));
            for (std::size_t k = 0; k < pixel.size(); ++k)
                image.values.append(char(quint8(integer_in(pixel[k], 0, uint8_max, pixel_path.item(qsizetype(k))))));
        }
    }
    return image;
}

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

// Every sync id is given once, and every reference names one of them.
void check_references(const UnitRecord& unit, const Path& path)
{
    QSet<qint64> point_ids, spec_ids;
    for (qsizetype i = 0; i < unit.points.size(); ++i) {
        const PointRecord& point = unit.points[i];
        if (point_ids.contains(*point.sync_id))
            path.member("points").item(i).fail(QStringLiteral("the sync id %1 is given twice").arg(*point.sync_id));
        point_ids.insert(*point.sync_id);
        for (qsizetype j = 0; j < point.specs.size(); ++j) {
            const qint64 id = *point.specs[j].sync_id;
            if (spec_ids.contains(id))
                path.member("points").item(i).member("specs").item(j).fail(
                    QStringLiteral("the sync id %1 is given twice").arg(id));
            spec_ids.insert(id);
        }
    }
    for (qsizetype i = 0; i < unit.diagrams.size(); ++i)
        for (qsizetype j = 0; j < unit.diagrams[i].fields.size(); ++j)
            if (!point_ids.contains(unit.diagrams[i].fields[j].point_id))
                path.member("diagrams").item(i).member("fields").item(j).fail(
                    QStringLiteral("no point of the unit has the sync id %1").arg(unit.diagrams[i].fields[j].point_id));
    for (qsizetype i = 0; i < unit.routes.size(); ++i)
        for (qsizetype j = 0; j < unit.routes[i].connections.size(); ++j)
            if (!spec_ids.contains(unit.routes[i].connections[j].spec_id))
                path.member("routes").item(i).member("connections").item(j).fail(
                    QStringLiteral("no capture specification of the unit has the sync id %1")
                        .arg(unit.routes[i].connections[j].spec_id));
}

UnitRecord read_unit(const json::Value& value, const Path& path)
{
    const json::Object& record = object_at(value, path);
    const Members m(record, path);
    UnitRecord unit;
    m.name(unit.options.name);
    m.description(unit.options.description);
    m.integer("stationary_time", unit.options.stationary_time, uint16_max);
    unit.points = read_list<PointRecord>(record, "points", path,
                                         [](const json::Value& v, const Path& p) { return read_point(v, true, p); });
    unit.diagrams = read_list<DiagramRecord>(record, "diagrams", path, [](const json::Value& v, const Path& p) {
        const json::Object& diagram_record = object_at(v, p);
        const Members dm(diagram_record, p);
        DiagramRecord diagram;
        required(diagram_record, "name", p);
        required(diagram_record, "description", p);
        dm.name(diagram.options.name);
        dm.description(diagram.options.description);
        diagram.options.image_array = read_image(required(diagram_record, "image", p), p.member("image"));
        diagram.fields = read_list<FieldRecord>(diagram_record, "fields", p, [](const json::Value& fv, const Path& fp) {
            const json::Object& field_record = object_at(fv, fp);
            const Members fm(field_record, fp);
            FieldRecord field;
            fm.integer("point_x", field.options.point_x, image_width - 1);
            fm.integer("point_y", field.options.point_y, image_height - 1);
            fm.integer("field_x", field.options.field_x, image_width - 1);
            fm.integer("field_y", field.options.field_y, image_height - 1);
            field.point_id = integer_in(required(field_record, "point_id", fp), 0, std::numeric_limits<qint64>::max(),
                                        fp.member("point_id"));
            return field;
        });
        return diagram;
    });
    unit.routes = read_list<RouteRecord>(record, "routes", path, [](const json::Value& v, const Path& p) {
        const json::Object& route_record = object_at(v, p);
        const Members rm(route_record, p);
        RouteRecord route;
        rm.name(route.options.name);
        rm.description(route.options.description);
        route.connections = read_list<ConnectionRecord>(route_record, "connections", p,
                                                        [](const json::Value& cv, const Path& cp) {
            const json::Object& connection_record = object_at(cv, cp);
            ConnectionRecord connection;
            const json::Value& order = required(connection_record, "order", cp);
            if (!order.is_null())
                connection.order = int(integer_in(order, 0, uint16_max, cp.member("order")));
            connection.spec_id = integer_in(required(connection_record, "spec_id", cp), 0,
                                            std::numeric_limits<qint64>::max(), cp.member("spec_id"));
            return connection;
        });
        return route;
    });
    check_references(unit, path);
    return unit;
}

json::Value parse(const QByteArray& bytes)
{
    try {
        return json::parse_utf8(bytes);
    } catch (const json::ParseError& error) {
        throw ClipboardError(
            QCoreApplication::translate("tervalis::ClipboardControl", "The clipboard data is no JSON document: %1")
                .arg(error.message()));
    }
}

template <class T>
std::shared_ptr<T> child_at(const QList<std::shared_ptr<T>>& list, const json::Object& document, const char* key)
{
    const Path top;
    const Path path = top.member(key);
    const qint64 index = integer_in(required(document, key, top), 0, std::numeric_limits<qint64>::max(), path);
    if (index >= list.size())
        path.fail(QStringLiteral("there is nothing at position %1").arg(index));
    return list[qsizetype(index)];
}

void set_clipboard_data(QClipboard* clipboard, std::unique_ptr<QMimeData> mime_data)
{
    clipboard->setMimeData(mime_data.release());
}

// ---- Pasting ----------------------------------------------------------------------------------

// An object that an earlier step of a paste makes: none until then, and none when its creation
// was refused at the per-parent limit.
template <class T>
using Made = std::shared_ptr<std::shared_ptr<T>>;

template <class T>
Made<T> made(std::shared_ptr<T> object = nullptr)
{
    return std::make_shared<std::shared_ptr<T>>(std::move(object));
}

// The new points and capture specifications of one pasted unit by the sync ids of their records.
struct PastedUnit {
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
            for (qsizetype first = 0; first < connections.size(); first += connections_a_step)
                steps_.append([this, route, pasted, &connections, first] {
                    if (!*route)
                        return;
                    RouteSteps block;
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
            if (*point && pasted)
                pasted->points.insert(*record.sync_id, *point);
        });
        for (const SpecRecord& spec : record.specs)
            add_spec(point, spec, pasted);
    }

    void add_spec(const Made<BasePoint>& point, const SpecRecord& record,
                  const std::shared_ptr<PastedUnit>& pasted = nullptr)
    {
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
        qsizetype done = 0;
        control_.in_one_save_or_none([&] {
            control_.in_one_save_creating_many([&] {
                // Nothing to save on the way: the file holds its state from before the paste. From
                // the last step on it cannot be stopped: the save that keeps it follows.
                done = runner.run(size(), [this](qsizetype index) { run_step(index); }, [] {}, size() - 1);
            });
            return done == size();
        });
        return done;
    }

private:
    ProjectControl& control_;
    QList<std::function<void()>> steps_;
};

// ---- Copying ----------------------------------------------------------------------------------

// A unit's record as it is made, a part at a time, with the numbers given so far to its points and
// capture specifications.
struct UnitCopy {
    json::Object record;
    QHash<const BasePoint*, qint64> point_ids;
    QHash<const BaseCaptureSpecification*, qint64> spec_ids;
};

void copy_unit_point(const ClipboardControl& clipboard, UnitCopy& copy, const BasePoint& point)
{
    json::Object point_record = clipboard.point_dict(point);
    const qint64 point_id = copy.point_ids.size();
    point_record.append(QStringLiteral("sync_id"), point_id);
    copy.point_ids.insert(&point, point_id);
    json::Array& specs = point_record.at(u"specs").to_array();
    for (const auto& spec : point.capture_specifications_list()) {
        json::Object spec_record = clipboard.spec_dict(*spec);
        const qint64 spec_id = copy.spec_ids.size();
        spec_record.append(QStringLiteral("sync_id"), spec_id);
        copy.spec_ids.insert(spec.get(), spec_id);
        specs.emplace_back(std::move(spec_record));
    }
    copy.record.at(u"points").to_array().emplace_back(std::move(point_record));
}

// After the unit's points.
void copy_unit_diagram(const ClipboardControl& clipboard, UnitCopy& copy, const BaseDiagram& diagram)
{
    json::Object diagram_record = clipboard.diagram_dict(diagram);
    json::Array& fields = diagram_record.at(u"fields").to_array();
    for (const auto& field : diagram.fields_list()) {
        json::Object field_record = clipboard.field_dict(*field);
        const auto point = copy.point_ids.find(field->point().get());
        if (point == copy.point_ids.end())
            throw Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                                    "A field of the diagram \"%1\" places a point of another unit")
                            .arg(diagram.name()));
        field_record.set(QStringLiteral("point_id"), *point);
        fields.emplace_back(std::move(field_record));
    }
    copy.record.at(u"diagrams").to_array().emplace_back(std::move(diagram_record));
}

// After the unit's points.
void copy_unit_route(const ClipboardControl& clipboard, UnitCopy& copy, const BaseRoute& route)
{
    json::Object route_record = clipboard.route_dict(route);
    json::Array& connections = route_record.at(u"connections").to_array();
    for (const auto& connection : route.route_connections_list()) {
        json::Object connection_record = clipboard.route_connection_dict(*connection);
        const auto spec = copy.spec_ids.find(connection->capture_specification().get());
        if (spec == copy.spec_ids.end())
            throw Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                                    "A connection of the route \"%1\" links a capture specification of another unit")
                            .arg(route.name()));
        connection_record.set(QStringLiteral("spec_id"), *spec);
        connections.emplace_back(std::move(connection_record));
    }
    copy.record.at(u"routes").to_array().emplace_back(std::move(route_record));
}

// The records of a copy, one part a step in document order: each unit's own record, then each of
// its points with their capture specifications, each diagram with its fields and each route with
// its connections; each copied point with its capture specifications; each copied capture
// specification. The last step writes the document and puts it on the clipboard.
class CopyPlan {
public:
    explicit CopyPlan(const ClipboardControl& clipboard) : clipboard_(clipboard) {}

    qsizetype size() const { return steps_.size(); }
    void run_step(qsizetype index) const { steps_[index](); }

    void add_unit(const std::shared_ptr<BaseUnit>& unit)
    {
        const auto copy = std::make_shared<UnitCopy>();
        units_.append(copy);
        steps_.append([this, unit, copy] { copy->record = clipboard_.unit_dict(*unit); });
        for (const auto& point : unit->points_list())
            steps_.append([this, point, copy] { copy_unit_point(clipboard_, *copy, *point); });
        for (const auto& diagram : unit->diagrams_list())
            steps_.append([this, diagram, copy] { copy_unit_diagram(clipboard_, *copy, *diagram); });
        for (const auto& route : unit->routes_list())
            steps_.append([this, route, copy] { copy_unit_route(clipboard_, *copy, *route); });
    }

    void add_point(const std::shared_ptr<BasePoint>& point)
    {
        const qsizetype place = points_.size();
        points_.append(json::Object());
        steps_.append([this, point, place] { points_[place] = clipboard_.copy_point(*point); });
    }

    void add_spec(const std::shared_ptr<BaseCaptureSpecification>& spec)
    {
        const qsizetype place = specs_.size();
        specs_.append(json::Object());
        steps_.append([this, spec, place] { specs_[place] = clipboard_.copy_spec(*spec); });
    }

    // Once every record is added.
    void add_clipboard_step()
    {
        steps_.append([this] {
            json::Array units, points, specs;
            for (const auto& copy : std::as_const(units_))
                units.emplace_back(std::move(copy->record));
            for (json::Object& record : points_)
                points.emplace_back(std::move(record));
            for (json::Object& record : specs_)
                specs.emplace_back(std::move(record));
            const json::Object document{{QStringLiteral("units"), std::move(units)},
                                        {QStringLiteral("points"), std::move(points)},
                                        {QStringLiteral("specs"), std::move(specs)}};
            auto mime_data = std::make_unique<QMimeData>();
            mime_data->setData(QString::fromLatin1(database_structure_mime_str), json::write(document));
            set_clipboard_data(clipboard_.clipboard(), std::move(mime_data));
        });
    }

    // Returns how many steps ran: all of them, or fewer when the user stopped the copy. The last
    // step, which puts the copy on the clipboard, cannot be stopped.
    qsizetype run(StepRunner& runner) const
    {
        return runner.run(size(), [this](qsizetype index) { run_step(index); }, [] {}, size() - 1);
    }

private:
    const ClipboardControl& clipboard_;
    QList<std::function<void()>> steps_;
    QList<std::shared_ptr<UnitCopy>> units_;
    QList<json::Object> points_;
    QList<json::Object> specs_;
};

}  // namespace

StructureDocument read_structure_document(const QByteArray& bytes)
{
    const json::Value value = parse(bytes);
    const Path top;
    const json::Object& document = object_at(value, top);
    StructureDocument result;
    result.units = read_list<UnitRecord>(document, "units", top, read_unit);
    result.points = read_list<PointRecord>(document, "points", top,
                                           [](const json::Value& v, const Path& p) { return read_point(v, false, p); });
    result.specs = read_list<SpecRecord>(document, "specs", top,
                                         [](const json::Value& v, const Path& p) { return read_spec(v, false, p); });
    return result;
}

json::Array image_record(const ImageArray& image)
{
    if (image.shape.size() != 3 || image.shape[0] * image.shape[1] * image.shape[2] != image.values.size())
        throw Error(QCoreApplication::translate("tervalis::ClipboardControl",
                                                "The picture is no array of rows, pixels and channels"));
    const auto* values = reinterpret_cast<const quint8*>(image.values.constData());
    json::Array rows;
    rows.reserve(std::size_t(image.shape[0]));
    for (qsizetype r = 0; r < image.shape[0]; ++r) {
        json::Array row;
        row.reserve(std::size_t(image.shape[1]));
        for (qsizetype c = 0; c < image.shape[1]; ++c) {
            json::Array pixel;
            pixel.reserve(std::size_t(image.shape[2]));
            for (qsizetype k = 0; k < image.shape[2]; ++k)
                pixel.emplace_back(int(*values++));
            row.emplace_back(std::move(pixel));
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

ClipboardControl::ClipboardControl() = default;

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

json::Object ClipboardControl::copy_unit(const BaseUnit& unit) const
{
    UnitCopy copy{unit_dict(unit), {}, {}};
    for (const auto& point : unit.points_list())
        copy_unit_point(*this, copy, *point);
    for (const auto& diagram : unit.diagrams_list())
        copy_unit_diagram(*this, copy, *diagram);
    for (const auto& route : unit.routes_list())
        copy_unit_route(*this, copy, *route);
    return std::move(copy.record);
}

json::Object ClipboardControl::copy_point(const BasePoint& point) const
{
    json::Object record = point_dict(point);
    json::Array& specs = record.at(u"specs").to_array();
    for (const auto& spec : point.capture_specifications_list())
        specs.emplace_back(spec_dict(*spec));
    return record;
}

json::Object ClipboardControl::copy_spec(const BaseCaptureSpecification& spec) const
{
    return spec_dict(spec);
}

json::Object ClipboardControl::unit_dict(const BaseUnit& unit) const
{
    return {{QStringLiteral("name"), unit.name()},
            {QStringLiteral("description"), unit.description()},
            {QStringLiteral("stationary_time"), unit.stationary_time()},
            {QStringLiteral("points"), json::Array()},
            {QStringLiteral("diagrams"), json::Array()},
            {QStringLiteral("routes"), json::Array()}};
}

json::Object ClipboardControl::point_dict(const BasePoint& point) const
{
    return {{QStringLiteral("name"), point.name()},
            {QStringLiteral("description"), point.description()},
            {QStringLiteral("channel_id"), point.channel_id()},
            {QStringLiteral("measure_type"), point.measure_type()},
            {QStringLiteral("direction"), point.direction()},
            {QStringLiteral("custom_units"), point.custom_units()},
            {QStringLiteral("specs"), json::Array()}};
}

json::Object ClipboardControl::spec_dict(const BaseCaptureSpecification& spec) const
{
    return {{QStringLiteral("name"), spec.name()},
            {QStringLiteral("description"), spec.description()},
            {QStringLiteral("capt_type"), spec.capt_type()},
            {QStringLiteral("capt_units_type"), spec.capt_units_type()},
            {QStringLiteral("capt_range_type"), spec.capt_range_type()},
            {QStringLiteral("capt_resolution_type"), spec.capt_resolution_type()},
            {QStringLiteral("capt_parameters"), numbers(spec.capt_parameters())},
            {QStringLiteral("capt_temp_surface_type"), spec.capt_temp_surface_type()},
            {QStringLiteral("average_type"), spec.average_type()},
            {QStringLiteral("average_count"), spec.average_count()},
            {QStringLiteral("min_valid_value"), double(spec.min_valid_value())},
            {QStringLiteral("min_valid_enabled"), spec.min_valid_enabled()},
            {QStringLiteral("max_valid_value"), double(spec.max_valid_value())},
            {QStringLiteral("max_valid_enabled"), spec.max_valid_enabled()},
            {QStringLiteral("alert_type"), spec.alert_type()},
            {QStringLiteral("alert_levels"), numbers(spec.alert_levels())},
            {QStringLiteral("alert_levels_enabled"), flags(spec.alert_levels_enabled())},
            {QStringLiteral("alert_relative_levels"), numbers(spec.alert_relative_levels())},
            {QStringLiteral("alert_relative_levels_enabled"), flags(spec.alert_relative_levels_enabled())}};
}

json::Object ClipboardControl::diagram_dict(const BaseDiagram& diagram) const
{
    // A diagram without a picture is written with the black one its creation would give it.
    const std::optional<ImageArray> image = diagram.image_array();
    ImageArray black{{image_height, image_width, image_channels},
                     QByteArray(qsizetype(image_height) * image_width * image_channels, '\0')};
    return {{QStringLiteral("name"), diagram.name()},
            {QStringLiteral("description"), diagram.description()},
            {QStringLiteral("image"), image_record(image ? *image : black)},
            {QStringLiteral("fields"), json::Array()}};
}

json::Object ClipboardControl::field_dict(const BaseField& field) const
{
    return {{QStringLiteral("field_x"), field.field_x()},
            {QStringLiteral("field_y"), field.field_y()},
            {QStringLiteral("point_x"), field.point_x()},
            {QStringLiteral("point_y"), field.point_y()},
            {QStringLiteral("point_id"), -1}};
}

json::Object ClipboardControl::route_dict(const BaseRoute& route) const
{
    return {{QStringLiteral("name"), route.name()},
            {QStringLiteral("description"), route.description()},
            {QStringLiteral("connections"), json::Array()}};
}

json::Object ClipboardControl::route_connection_dict(const BaseRouteConnection& route_connection) const
{
    const std::optional<int> order = route_connection.order_index();
    return {{QStringLiteral("order"), order ? json::Value(*order) : json::Value()},
            {QStringLiteral("spec_id"), -1}};
}

std::shared_ptr<const StructureDocument> ClipboardControl::clipboard_document() const
{
    const QMimeData* mime_data = clipboard()->mimeData();
    const QString format = QString::fromLatin1(database_structure_mime_str);
    if (!mime_data || !mime_data->hasFormat(format))
        return nullptr;
    const QByteArray bytes = mime_data->data(format);
    if (bytes != cached_bytes_ || (!cached_document_ && !cached_error_)) {
        cached_bytes_ = bytes;
        cached_document_.reset();
        cached_error_.reset();
        try {
            cached_document_ = std::make_shared<const StructureDocument>(read_structure_document(bytes));
        } catch (const ClipboardError& error) {
            cached_error_ = error.message();
        }
    }
    if (cached_error_)
        throw ClipboardError(*cached_error_);
    return cached_document_;
}

bool ClipboardControl::can_paste_structure(const std::shared_ptr<BaseObject>& parent_object) const
{
    std::shared_ptr<const StructureDocument> document;
    try {
        document = clipboard_document();
    } catch (const ClipboardError&) {
        return false;
    }
    if (!document)
        return false;
    if (std::dynamic_pointer_cast<BaseDatabase>(parent_object))
        return !document->units.isEmpty();
    if (std::dynamic_pointer_cast<BaseUnit>(parent_object))
        return !document->points.isEmpty();
    if (std::dynamic_pointer_cast<BasePoint>(parent_object))
        return !document->specs.isEmpty();
    return false;
}

void ClipboardControl::paste_structure(const std::shared_ptr<BaseObject>& parent_object) const
{
    ImmediateSteps steps;
    paste_structure(parent_object, steps);
}

bool ClipboardControl::paste_structure(const std::shared_ptr<BaseObject>& parent_object, StepRunner& runner) const
{
    // Held for the whole paste: the plan refers to its records.
    const std::shared_ptr<const StructureDocument> document = clipboard_document();
    if (!document)
        return true;
    PastePlan plan(project_control());
    if (const auto database = std::dynamic_pointer_cast<BaseDatabase>(parent_object)) {
        for (const UnitRecord& record : document->units)
            plan.add_unit(database, record);
    } else if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(parent_object)) {
        for (const PointRecord& record : document->points)
            plan.add_point(made(unit), record);
    } else if (const auto point = std::dynamic_pointer_cast<BasePoint>(parent_object)) {
        for (const SpecRecord& record : document->specs)
            plan.add_spec(made(point), record);
    }
    return plan.size() == 0 || plan.run(runner) == plan.size();
}

void ClipboardControl::paste_spec(const std::shared_ptr<BasePoint>& parent, const SpecRecord& record) const
{
    PastePlan plan(project_control());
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
        if (keys[i].type() == json::Type::Integer)
            result.data_indices.append(QString::number(keys[i].to_integer()));
        else
            result.data_indices.append(text_at(keys[i], keys_path.item(qsizetype(i))));
    }
    const auto database = child_at(project.databases_list(), document, "db_index");
    const auto unit = child_at(database->units_list(), document, "unit_index");
    const auto point = child_at(unit->points_list(), document, "point_index");
    result.spec = child_at(point->capture_specifications_list(), document, "spec_index");
    return result;
}

void ClipboardControl::copy_point_coordinates(double x, double y, const std::optional<QString>& x_units,
                                              const std::optional<QString>& y_units) const
{
    const auto coordinate = [](double value, const std::optional<QString>& units) {
        return units ? float_repr(value) + u' ' + *units : float_repr(value);
    };
    auto mime_data = std::make_unique<QMimeData>();
    mime_data->setText(coordinate(x, x_units) + QStringLiteral(", ") + coordinate(y, y_units));
    set_clipboard_data(clipboard(), std::move(mime_data));
}

ClipboardControl& clipboard_control()
{
    return SingleInstance<ClipboardControl>::get();
}

}  // namespace tervalis
