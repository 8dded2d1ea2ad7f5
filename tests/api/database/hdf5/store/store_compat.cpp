// The store's side of the exchange with h5py (see store_compat.py).
//   store_compat dump <file>            opens the project and prints what the store reads, as JSON
//   store_compat write <file> <json>    creates a project from a JSON description of options
//   store_compat extend <file>          adds a unit to the first database, a capture specification
//                                       to the last point of its first unit, and to that unit a
//                                       diagram, a route, a field on its first diagram, a connection
//                                       in its first route and a new picture of its first diagram;
//                                       a marker to the first measurement of the first capture
//                                       specification and a set of one curve on it
//   store_compat churn <file> <seed>    creates a project, then changes and saves it in a seeded
//                                       loop until killed, printing "saving N HASH" before save N
//                                       (HASH: the state being saved) and "saved N" after it
//   store_compat state <file>           opens the project and prints the hash of its state

#include "api/database/hdf5/hdf5.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "utils/instance.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>

namespace {

using namespace tervalis;
using hdf5::Project;

// Dumping

QJsonValue path_of(const hdf5::H5Object* object)
{
    // A null pointer gives JSON null, so a missing link cannot be confused with a path. Callers
    // hand in the result of a dynamic_cast, which is null both when there is no object and when
    // the object is not an H5Object.
    return object ? QJsonValue(QString::fromStdString(object->h5_object().path())) : QJsonValue();
}

// Numbers of every type pass through double, the one number type used in the dump, so a 64-bit
// integer would keep its exact value up to 2^53.
template <class T, std::size_t N>
QJsonArray json_list(const std::array<T, N>& values)
{
    QJsonArray list;
    for (const T& value : values)
        list.append(QJsonValue(double(value)));
    return list;
}

// Partial ordering of the templates picks this overload for arrays of bool. Without it the general
// one would dump true as 1 and false as 0.
template <std::size_t N>
QJsonArray json_list(const std::array<bool, N>& values)
{
    QJsonArray list;
    for (bool value : values)
        list.append(value);
    return list;
}

// The text has milliseconds but no time zone, so two values with the same wall clock in different
// zones print alike. An invalid date prints as an empty string.
QString json_datetime(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Set by the state hash: arrays are dumped as a digest of their bytes.
bool digest_arrays = false;

// Two forms share this function: the list for the dump command and the digest for the state hash.
// The digest compares bit patterns, so 0.0 and -0.0 differ in it, and it depends on the byte order
// of the machine.
QJsonValue json_numbers(const std::vector<double>& values)
{
    // The view reads the vector's memory in place, and its length is in bytes: 6000 values are
    // 48000 bytes, which become 64 hex digits. An empty vector still gives a string, the digest of
    // no bytes, and so stays apart from the null used for absent data.
    if (digest_arrays)
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(values.data()),
                                                    qsizetype(values.size() * sizeof(double))),
                                     QCryptographicHash::Sha256)
                .toHex());
    QJsonArray list;
    for (double value : values)
        list.append(value);
    return list;
}

// The variant holds one alternative at a time, so at most one test succeeds and their order does
// not matter. Integers go through double, exact up to 2^53, and any alternative not tested here
// becomes null.
QJsonValue json_parameter(const ParameterValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto* integer = std::get_if<qint64>(&value))
        return double(*integer);
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    return QJsonValue();
}

// What the store reads of every measurement under `parent`, by data key; markers and status for
// a capture specification.
QJsonObject dump_measurements(const Project& project, const std::shared_ptr<BaseObject>& parent)
{
    // The cast gives null when the parent is a database. The status and marker entries are then
    // left out of the object altogether, not written as null.
    const auto spec = std::dynamic_pointer_cast<hdf5::CaptureSpec>(parent);
    QJsonObject measurements;
    for (const QString& key : project.get_data_index_list(parent)) {
        const DataInfo info = project.get_data_info(parent, key);
        // The size is asked for separately from the contents and dumped beside them, so a
        // disagreement between the two ways of reading shows up in the output.
        const std::optional<RawData> raw = project.get_raw_data(parent, key);
        const std::optional<std::size_t> size = project.data_array_size(parent, key);
        QJsonArray scalars;
        // An absent scalar keeps its place as null, so the position in the list still tells which
        // scalar is which.
        for (const std::optional<double>& value : project.get_raw_scalar_data(parent, key))
            scalars.append(value ? QJsonValue(*value) : QJsonValue());
        // "pha" is null in two cases: when no raw data could be read, and when the data has no
        // second array. "data" tells them apart, since it is null in the first case only.
        QJsonObject m{
            {"name", info.name},
            {"description", info.descriptions},
            {"datetime", json_datetime(info.date_time)},
            {"capt_type", info.capt_type},
            {"capt_units_type", info.capt_units_type},
            {"capt_range_type", info.capt_range_type},
            {"capt_resolution_type", info.capt_resolution_type},
            {"capt_temp_surface_type", info.capt_temp_surface_type},
            {"capt_parameters", json_list(info.capt_parameters)},
            {"rpm", json_parameter(project.get_data_parameter(parent, key, "rpm"))},
            {"scalar_data", scalars},
            {"size", size ? QJsonValue(double(*size)) : QJsonValue()},
            {"exists", project.data_exists(parent, key)},
            {"data", raw ? json_numbers(raw->data) : QJsonValue()},
            {"pha", raw && raw->pha ? json_numbers(*raw->pha) : QJsonValue()},
        };
        if (spec) {
            m.insert("reliability_status", project.get_data_reliability_status(spec, key));
            m.insert("parameters_validity_status", project.get_data_parameters_validity_status(spec, key));
            m.insert("alert_status", int(project.get_data_alert_status(spec, key)));
            QJsonObject markers;
            for (const QString& marker : project.get_markers_indices(spec, key)) {
                const MarkerPosition position = project.get_marker_position(spec, key, marker);
                // A position is either a pair, dumped as a list of two numbers, or a single
                // double. std::get throws if the variant holds neither, so a further kind of
                // position would need its own branch here.
                const auto* pair = std::get_if<std::pair<double, double>>(&position);
                QJsonObject dumped{{"position", pair ? QJsonValue(QJsonArray{pair->first, pair->second})
                                                     : QJsonValue(std::get<double>(position))}};
                // Every known parameter name gets an entry, with null for a value that
                // json_parameter has no form for, so all markers are dumped with the same keys.
                for (const char* name : marker_parameter_names)
                    dumped.insert(name, json_parameter(project.get_marker_parameter(spec, key, marker, name)));
                markers.insert(marker, dumped);
            }
            m.insert("markers", markers);
        }
        // QJsonObject keeps its keys sorted, so the order in which the store lists the data keys
        // leaves no trace in the dump.
        measurements.insert(key, m);
    }
    return measurements;
}

// Sets are keyed by their index as text. The keys sort as text too, so set 10 comes before set 2
// in the output.
QJsonObject dump_sets(const Project& project)
{
    QJsonObject sets;
    for (int index : project.get_set_indices_list()) {
        const SetRecord record = project.get_set(index);
        QJsonArray curves;
        for (const CurveRecord& curve : record.data) {
            // A curve names its capture specification by path, not by content. The specification
            // itself is dumped under its point.
            QJsonObject dumped{
                {"spec", path_of(dynamic_cast<const hdf5::H5Object*>(curve.spec.get()))},
                {"data_type", int(curve.data_type)},
                {"pen_color", curve.pen_color},
                {"pen_width", curve.pen_width},
                {"pen_style", int(curve.pen_style)},
                {"symbol", curve.symbol},
                {"symbol_size", curve.symbol_size},
            };
            // Just the member that applies to the data type is dumped: one key for an array curve,
            // the list of keys for any other type.
            if (curve.data_type == DataType::ARRAY)
                dumped.insert("data_index", curve.data_index);
            else
                dumped.insert("data_indices", QJsonArray::fromStringList(curve.data_indices));
            curves.append(dumped);
        }
        // The date comes from a separate call to the project, while the other values come from the
        // record. A set without a name has null here, which differs from an empty name.
        sets.insert(QString::number(index), QJsonObject{
                                                {"name", record.name ? QJsonValue(*record.name) : QJsonValue()},
                                                {"set_type", int(record.set_type)},
                                                {"datetime", json_datetime(project.get_set_datetime(index))},
                                                {"error", record.error},
                                                {"data", curves},
                                            });
    }
    return sets;
}

// The "group" entry here and in the other dumped objects does more than identify them:
// in_group_order sorts by it, so an object that loses it would keep its list position and could
// change the state hash.
QJsonObject dump_spec(const Project& project, const std::shared_ptr<hdf5::CaptureSpec>& spec)
{
    const hdf5::CaptureSpec& s = *spec;
    return {
        {"measurements", dump_measurements(project, spec)},
        {"group", path_of(&s)},
        {"pellix_id", s.pellix_id()},
        {"name", s.name()},
        {"description", s.description()},
        {"locked", s.is_locked()},
        {"data_count", s.data_count()},
        {"spec_link", path_of(dynamic_cast<const hdf5::H5Object*>(s.spec_link().get()))},
        {"last_change_datetime", json_datetime(s.last_change_datetime())},
        {"capt_type", s.capt_type()},
        {"capt_units_type", s.capt_units_type()},
        {"capt_range_type", s.capt_range_type()},
        {"capt_resolution_type", s.capt_resolution_type()},
        {"capt_parameters", json_list(s.capt_parameters())},
        {"capt_temp_surface_type", s.capt_temp_surface_type()},
        {"average_type", s.average_type()},
        {"average_count", s.average_count()},
        {"min_valid_value", double(s.min_valid_value())},
        {"min_valid_enabled", s.min_valid_enabled()},
        {"max_valid_value", double(s.max_valid_value())},
        {"max_valid_enabled", s.max_valid_enabled()},
        {"alert_type", s.alert_type()},
        {"alert_levels", json_list(s.alert_levels())},
        {"alert_levels_enabled", json_list(s.alert_levels_enabled())},
        {"alert_relative_levels", json_list(s.alert_relative_levels())},
        {"alert_relative_levels_enabled", json_list(s.alert_relative_levels_enabled())},
        {"alert_status", int(s.alert_status())},
    };
}

// The synchronisation point is dumped as true or null, which records that there is one but not
// which one it is.
QJsonObject dump_point(const Project& project, const hdf5::Point& p)
{
    QJsonArray specs;
    for (const auto& spec : p.capture_specifications())
        specs.append(dump_spec(project, spec));
    QJsonArray links;
    for (const auto& link : p.spec_links())
        links.append(QJsonObject{
            {"group", path_of(link.get())},
            {"pellix_id", link->pellix_id()},
            {"linked_spec", path_of(dynamic_cast<const hdf5::H5Object*>(link->linked_spec().get()))},
        });
    return {
        {"group", path_of(&p)},
        {"pellix_id", p.pellix_id()},
        {"name", p.name()},
        {"description", p.description()},
        {"sync_point", p.sync_point() ? QJsonValue(true) : QJsonValue()},
        {"last_change_datetime", json_datetime(p.last_change_datetime())},
        {"channel_id", p.channel_id()},
        {"measure_type", p.measure_type()},
        {"direction", p.direction()},
        {"custom_units", p.custom_units()},
        {"specs", specs},
        {"spec_links", links},
    };
}

// A picture of the diagram size whose values follow a pattern of `seed` (as the script makes it).
ImageArray picture(int seed)
{
    // The cast on the first factor makes the whole product a qsizetype. The buffer takes its final
    // size here, since the loop below overwrites bytes by index and does not append.
    ImageArray array{{image_height, image_width, image_channels},
                     QByteArray(qsizetype(image_height) * image_width * image_channels, '\0')};
    // With seed 9, byte 0 is 9, and byte 35 is (245 + 9) % 251 = 3. Because 7 and 251 have no
    // common factor the pattern repeats after 251 bytes, so a shifted or reordered picture is
    // likely to differ. Seeds that differ by a multiple of 251 give the same picture.
    for (qsizetype i = 0; i < array.values.size(); ++i)
        array.values[i] = char((i * 7 + seed) % 251);
    return array;
}

QJsonObject dump_diagram(const hdf5::Diagram& d)
{
    QJsonArray fields;
    for (const auto& field : d.fields())
        fields.append(QJsonObject{
            {"group", path_of(field.get())},
            {"point", path_of(dynamic_cast<const hdf5::H5Object*>(field->point().get()))},
            {"point_x", field->point_x()},
            {"point_y", field->point_y()},
            {"field_x", field->field_x()},
            {"field_y", field->field_y()},
        });
    // The result is dereferenced without a test, so the dump relies on each diagram having an
    // array to give. The digest stands in for the pixels to keep the dump short, and it covers the
    // values but not the shape.
    const QByteArray image = d.image_array()->values;
    return {
        {"group", path_of(&d)},
        {"pellix_id", d.pellix_id()},
        {"name", d.name()},
        {"description", d.description()},
        {"last_change_datetime", json_datetime(d.last_change_datetime())},
        {"image_md5", QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex())},
        {"fields", fields},
    };
}

QJsonObject dump_route(const hdf5::Route& r)
{
    QJsonArray connections;
    // The index is optional: a connection without one is dumped as null, which keeps it apart from
    // a connection whose index is 0.
    for (const auto& connection : r.route_connections()) {
        const std::optional<int> order_index = connection->order_index();
        connections.append(QJsonObject{
            {"group", path_of(connection.get())},
            {"pellix_id", connection->pellix_id()},
            {"spec", path_of(dynamic_cast<const hdf5::H5Object*>(connection->capture_specification().get()))},
            {"order_index", order_index ? QJsonValue(*order_index) : QJsonValue()},
        });
    }
    return {
        {"group", path_of(&r)},
        {"pellix_id", r.pellix_id()},
        {"name", r.name()},
        {"description", r.description()},
        {"last_change_datetime", json_datetime(r.last_change_datetime())},
        {"connections", connections},
    };
}

// Points, diagrams and routes are dumped as lists in the order the store gives them. That order
// can differ between an open and a reopened project, which state_hash evens out and the plain dump
// does not.
QJsonObject dump_unit(const Project& project, const hdf5::Unit& u)
{
    QJsonArray points;
    for (const auto& point : u.points())
        points.append(dump_point(project, *point));
    QJsonArray diagrams;
    for (const auto& diagram : u.diagrams())
        diagrams.append(dump_diagram(*diagram));
    QJsonArray routes;
    for (const auto& route : u.routes())
        routes.append(dump_route(*route));
    return {
        {"group", path_of(&u)},
        {"pellix_id", u.pellix_id()},
        {"name", u.name()},
        {"description", u.description()},
        {"last_change_datetime", json_datetime(u.last_change_datetime())},
        {"stationary_time", u.stationary_time()},
        {"points", points},
        {"diagrams", diagrams},
        {"routes", routes},
    };
}

// Fields, connections, links and curves refer to objects elsewhere in this tree by path, so a
// reader can resolve them against the "group" entries.
QJsonObject dump(const Project& project)
{
    QJsonArray databases;
    for (const auto& d : project.databases()) {
        QJsonArray units;
        for (const auto& unit : d->units())
            units.append(dump_unit(project, *unit));
        // The glid is written as text because a JSON number read as a double is exact only up to
        // 2^53: 9007199254740993 would come back as 9007199254740992.
        databases.append(QJsonObject{
            {"group", path_of(d.get())},
            {"name", d->name()},
            {"glid", QString::number(d->glid())},
            {"collector_units_types", json_list(d->collector_units_types())},
            {"collector_zero_db_levels", json_list(d->collector_zero_db_levels())},
            {"units", units},
            {"measurements", dump_measurements(project, d)},
        });
    }
    return {{"project_version", project.project_version()}, {"databases", databases}, {"sets", dump_sets(project)}};
}

// Writing from options

[[noreturn]] void bad_input(const QString& what)
{
    // The function never returns, which is what lets spec_at end with a call to it in place of a
    // return statement.
    throw Error(QStringLiteral("bad description: ") + what);
}

// Sets one member of an option struct from a JSON value of the matching type.
template <class Options, class T>
std::function<void(Options&, const QJsonValue&)> member(T Options::*field)
{
    // The pointer to member is captured by value, so the function stays valid after member()
    // returns. The branch is chosen at compile time and the others are discarded, which is
    // necessary because std::tuple_size_v has no meaning for an int. A value of the wrong JSON
    // type is not reported: the text "5" given for an int member yields 0, as does the number 2.5.
    return [field](Options& options, const QJsonValue& value) {
        if constexpr (std::is_same_v<T, int>)
            options.*field = value.toInt();
        else if constexpr (std::is_same_v<T, float>)
            options.*field = float(value.toDouble());
        else if constexpr (std::is_same_v<T, bool>)
            options.*field = value.toBool();
        else if constexpr (std::is_same_v<T, DeviceType>)
            options.*field = DeviceType(value.toInt());
        else if constexpr (std::is_same_v<T, qint64>)
            options.*field = qint64(value.toDouble());
        else if constexpr (std::is_same_v<T, QDateTime> || std::is_same_v<T, ClockTime>)
            options.*field = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        else if constexpr (std::is_same_v<T, std::optional<float>>)
            options.*field = value.isNull() ? std::nullopt : std::optional<float>(float(value.toDouble()));
        else if constexpr (std::is_same_v<T, QString>)
            options.*field = value.toString();
        else if constexpr (std::is_same_v<T, std::optional<QString>>)
            options.*field = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        else {
            // What remains are the fixed-size arrays. The length must match exactly, and a value
            // that is no list counts as length 0 and is refused for any array that has elements.
            const QJsonArray list = value.toArray();
            if (std::size_t(list.size()) != std::tuple_size_v<T>)
                bad_input(QStringLiteral("a list of the wrong length"));
            for (std::size_t i = 0; i < std::tuple_size_v<T>; ++i) {
                using Element = typename T::value_type;
                if constexpr (std::is_same_v<Element, bool>)
                    (options.*field)[i] = list[qsizetype(i)].toBool();
                else
                    (options.*field)[i] = Element(list[qsizetype(i)].toDouble());
            }
        }
    };
}

// The key is the option's name in the JSON description, and the function stores a value into the
// matching member.
template <class Options>
using Members = std::map<QString, std::function<void(Options&, const QJsonValue&)>>;

template <class Options>
Options options_of(const QJsonObject& description, const Members<Options>& members)
{
    // Filling starts from default options, so a name missing from the description keeps the
    // library's default, and a description without "options" uses the defaults throughout.
    Options options;
    const QJsonObject given = description.value(QStringLiteral("options")).toObject();
    for (auto it = given.begin(); it != given.end(); ++it) {
        const auto found = members.find(it.key());
        // An unknown name stops the command. If it were skipped, a misspelt option would be stored
        // with its default value and look like a fault in the exchange.
        if (found == members.end())
            bad_input(QStringLiteral("unknown option ") + it.key());
        found->second(options, it.value());
    }
    return options;
}

// These tables are built before main runs. The text in each row has to match the key used in the
// description, and a member without a row cannot be set from JSON.
const Members<DatabaseOptions> database_members = {
    {"name", member(&DatabaseOptions::name)},
    {"device_type", member(&DatabaseOptions::device_type)},
    {"collector_units_types", member(&DatabaseOptions::collector_units_types)},
    {"collector_zero_db_levels", member(&DatabaseOptions::collector_zero_db_levels)},
};
const Members<UnitOptions> unit_members = {
    {"name", member(&UnitOptions::name)},
    {"description", member(&UnitOptions::description)},
    {"stationary_time", member(&UnitOptions::stationary_time)},
};
const Members<PointOptions> point_members = {
    {"name", member(&PointOptions::name)},
    {"description", member(&PointOptions::description)},
    {"channel_id", member(&PointOptions::channel_id)},
    {"measure_type", member(&PointOptions::measure_type)},
    {"direction", member(&PointOptions::direction)},
    {"custom_units", member(&PointOptions::custom_units)},
};
const Members<CaptureSpecOptions> spec_members = {
    {"name", member(&CaptureSpecOptions::name)},
    {"description", member(&CaptureSpecOptions::description)},
    {"capt_type", member(&CaptureSpecOptions::capt_type)},
    {"capt_units_type", member(&CaptureSpecOptions::capt_units_type)},
    {"capt_range_type", member(&CaptureSpecOptions::capt_range_type)},
    {"capt_resolution_type", member(&CaptureSpecOptions::capt_resolution_type)},
    {"capt_parameters", member(&CaptureSpecOptions::capt_parameters)},
    {"capt_temp_surface_type", member(&CaptureSpecOptions::capt_temp_surface_type)},
    {"average_type", member(&CaptureSpecOptions::average_type)},
    {"average_count", member(&CaptureSpecOptions::average_count)},
    {"min_valid_value", member(&CaptureSpecOptions::min_valid_value)},
    {"min_valid_enabled", member(&CaptureSpecOptions::min_valid_enabled)},
    {"max_valid_value", member(&CaptureSpecOptions::max_valid_value)},
    {"max_valid_enabled", member(&CaptureSpecOptions::max_valid_enabled)},
    {"alert_type", member(&CaptureSpecOptions::alert_type)},
    {"alert_levels", member(&CaptureSpecOptions::alert_levels)},
    {"alert_levels_enabled", member(&CaptureSpecOptions::alert_levels_enabled)},
    {"alert_relative_levels", member(&CaptureSpecOptions::alert_relative_levels)},
    {"alert_relative_levels_enabled", member(&CaptureSpecOptions::alert_relative_levels_enabled)},
};

// The picture has no row here because it is not given as an option: write() makes it from
// "image_seed", which stands beside "options" in the description.
const Members<DiagramOptions> diagram_members = {
    {"name", member(&DiagramOptions::name)},
    {"description", member(&DiagramOptions::description)},
};
// The point a field belongs to is likewise no option. It is the index "point" beside "options",
// resolved by point_at in write().
const Members<FieldOptions> field_members = {
    {"point_x", member(&FieldOptions::point_x)},
    {"point_y", member(&FieldOptions::point_y)},
    {"field_x", member(&FieldOptions::field_x)},
    {"field_y", member(&FieldOptions::field_y)},
};
const Members<RouteOptions> route_members = {
    {"name", member(&RouteOptions::name)},
    {"description", member(&RouteOptions::description)},
};
// "complex_array" is set independently of the arrays: the second array comes from "imaginary" in
// "data", so a description of complex data has to give both. The id is read through a double and
// is exact up to 2^53.
const Members<DataOptions> data_members = {
    {"id", member(&DataOptions::id)},
    {"datetime", member(&DataOptions::datetime)},
    {"name", member(&DataOptions::name)},
    {"description", member(&DataOptions::description)},
    {"capt_type", member(&DataOptions::capt_type)},
    {"capt_units_type", member(&DataOptions::capt_units_type)},
    {"capt_range_type", member(&DataOptions::capt_range_type)},
    {"capt_resolution_type", member(&DataOptions::capt_resolution_type)},
    {"capt_parameters", member(&DataOptions::capt_parameters)},
    {"capt_temp_surface_type", member(&DataOptions::capt_temp_surface_type)},
    {"complex_array", member(&DataOptions::complex_array)},
    {"rpm", member(&DataOptions::rpm)},
};
const Members<MarkerOptions> marker_members = {
    {"name", member(&MarkerOptions::name)},
    {"description", member(&MarkerOptions::description)},
};

// A missing key or a value that is no list gives an empty array, so every list read through here
// is optional and its loop then does nothing.
QJsonArray children(const QJsonObject& description, const char* key)
{
    return description.value(QLatin1String(key)).toArray();
}

// A "set_last_change_datetime" entry is given to the object's setter after its creation.
template <class T>
void apply_changes(T& object, const QJsonObject& description)
{
    // The test is for undefined, not for null. An explicit null is passed on, and since its text
    // is empty the setter receives an invalid date.
    const QJsonValue when = description.value(QStringLiteral("set_last_change_datetime"));
    if (!when.isUndefined())
        object.set_last_change_datetime(QDateTime::fromString(when.toString(), Qt::ISODateWithMs));
}

// An element that is no number becomes 0, null included, so the result is as long as the input. A
// missing value gives an empty vector, which is how an object without "imaginary" ends up with an
// empty second array.
std::vector<double> numbers(const QJsonValue& value)
{
    std::vector<double> result;
    for (const QJsonValue& number : value.toArray())
        result.push_back(number.toDouble());
    return result;
}

// "scalar_data": six numbers, null for an absent one; "data": null, a list of numbers, or
// {"real": [...], "imaginary": [...]}; "markers": positions with options.
void write_measurements(Project& project, const std::shared_ptr<BaseObject>& parent, const QJsonObject& description)
{
    // The parent is a database or a capture specification, and the same description format serves
    // both.
    for (const QJsonValue& m : children(description, "measurements")) {
        const QJsonObject given = m.toObject();
        ScalarValues values;
        const QJsonArray scalars = given.value(QStringLiteral("scalar_data")).toArray();
        if (std::size_t(scalars.size()) != values.size())
            bad_input(QStringLiteral("scalar_data of the wrong length"));
        // A null skips the assignment and leaves that scalar at its initial value. The index still
        // advances, so [1.5, null, 2.5, ...] fills positions 0 and 2.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!scalars[qsizetype(i)].isNull())
                values[i] = scalars[qsizetype(i)].toDouble();
        // No data and empty data are different cases: null or a missing "data" leaves this without
        // a value, while [] makes a DataArray with no numbers in it.
        std::optional<DataArray> data;
        const QJsonValue array = given.value(QStringLiteral("data"));
        if (array.isArray())
            data = DataArray{numbers(array), {}};
        else if (array.isObject())
            data = DataArray{numbers(array[QStringLiteral("real")]), numbers(array[QStringLiteral("imaginary")])};
        // The key returned here is what the markers below are attached to. A call that stores
        // nothing returns no key, and this ends the command, so the file cannot silently lack a
        // measurement.
        const std::optional<QString> key = project.create_data(parent, values, data, options_of(given, data_members));
        if (!key)
            bad_input(QStringLiteral("a measurement that was not stored"));
        for (const QJsonValue& marker : children(given, "markers"))
            project.create_marker(parent, *key, MarkerType::DATA_INDEX,
                                  marker.toObject().value(QStringLiteral("position")).toDouble(),
                                  options_of(marker.toObject(), marker_members));
    }
}

std::shared_ptr<hdf5::CaptureSpec> spec_at(const Project& project, const QString& path)
{
    // The whole tree is searched for an exact match of the path, once per curve. The description
    // therefore has to know the group names that the specifications get when they are created.
    for (const auto& database : project.databases())
        for (const auto& unit : database->units())
            for (const auto& point : unit->points())
                for (const auto& spec : point->capture_specifications())
                    if (QString::fromStdString(spec->h5_object().path()) == path)
                        return spec;
    bad_input(QStringLiteral("no capture specification at ") + path);
}

QList<CurveRecord> curves_of(const Project& project, const QJsonObject& description)
{
    QList<CurveRecord> curves;
    // Both "data_index" and "data_indices" are read whatever the data type is, though dump_sets
    // shows just the one that applies. The numbers for the enums are cast without a range check.
    for (const QJsonValue& c : children(description, "curves")) {
        const QJsonObject given = c.toObject();
        CurveRecord curve;
        curve.spec = spec_at(project, given.value(QStringLiteral("spec")).toString());
        curve.data_type = DataType(given.value(QStringLiteral("data_type")).toInt());
        curve.data_index = given.value(QStringLiteral("data_index")).toString();
        for (const QJsonValue& key : given.value(QStringLiteral("data_indices")).toArray())
            curve.data_indices.append(key.toString());
        curve.pen_color = given.value(QStringLiteral("pen_color")).toString();
        curve.pen_width = given.value(QStringLiteral("pen_width")).toInt();
        curve.pen_style = Qt::PenStyle(given.value(QStringLiteral("pen_style")).toInt());
        curve.symbol = given.value(QStringLiteral("symbol")).toString();
        curve.symbol_size = given.value(QStringLiteral("symbol_size")).toInt();
        curves.append(curve);
    }
    return curves;
}

void write(const QString& path, const QJsonObject& description)
{
    // Creation runs from parent to child, since each call takes the object made before it. An
    // exception on the way leaves the function before close() is called.
    auto project = Project::create_project(path);
    for (const QJsonValue& d : children(description, "databases")) {
        const auto database = project->create_database(options_of(d.toObject(), database_members));
        write_measurements(*project, database, d.toObject());
        for (const QJsonValue& u : children(d.toObject(), "units")) {
            const auto unit = project->create_unit(database, options_of(u.toObject(), unit_members));
            // The date is set before the points, diagrams and routes of the unit are created, so a
            // later dump shows the date as those creations leave it. The same order holds for
            // points, diagrams and routes and what is created under them.
            apply_changes(*unit, u.toObject());
            for (const QJsonValue& p : children(u.toObject(), "points")) {
                const auto point = project->create_point(unit, options_of(p.toObject(), point_members));
                apply_changes(*point, p.toObject());
                for (const QJsonValue& s : children(p.toObject(), "specs")) {
                    const auto spec = project->create_capture_spec(point, options_of(s.toObject(), spec_members));
                    apply_changes(*spec, s.toObject());
                    write_measurements(*project, spec, s.toObject());
                }
            }
            // Fields and connections name their point (and capture specification) by position.
            const auto points = unit->points_list();
            // Positions count from 0 in the list taken once all points of the unit exist, so an
            // entry can name any of them. A missing or non-numeric "point" reads as -1 and is
            // refused, where a default of 0 would silently mean the first point.
            const auto point_at = [&](const QJsonObject& entry) {
                const int index = entry.value(QStringLiteral("point")).toInt(-1);
                if (index < 0 || index >= points.size())
                    bad_input(QStringLiteral("no such point"));
                return points[index];
            };
            for (const QJsonValue& dv : children(u.toObject(), "diagrams")) {
                const QJsonObject d = dv.toObject();
                DiagramOptions options = options_of(d, diagram_members);
                // Without "image_seed" the option keeps its default. A seed of 0 counts as given,
                // which is why the key's presence is tested and not its value.
                if (d.contains(QStringLiteral("image_seed")))
                    options.image_array = picture(d.value(QStringLiteral("image_seed")).toInt());
                const auto diagram = project->create_diagram(unit, options);
                apply_changes(*diagram, d);
                for (const QJsonValue& f : children(d, "fields"))
                    project->create_field(diagram, point_at(f.toObject()), options_of(f.toObject(), field_members));
            }
            for (const QJsonValue& rv : children(u.toObject(), "routes")) {
                const QJsonObject r = rv.toObject();
                const auto route = project->create_route(unit, options_of(r, route_members));
                apply_changes(*route, r);
                for (const QJsonValue& cv : children(r, "connections")) {
                    const QJsonObject c = cv.toObject();
                    // "spec" is a position within the chosen point's own list, not within the
                    // unit, so a connection needs both numbers. A missing one reads as -1 and is
                    // refused like a missing point.
                    const auto specs = point_at(c)->capture_specifications_list();
                    const int spec = c.value(QStringLiteral("spec")).toInt(-1);
                    if (spec < 0 || spec >= specs.size())
                        bad_input(QStringLiteral("no such capture specification"));
                    // Leaving the key out gives a connection without an index. An explicit null is
                    // not undefined, so it gives index 0.
                    const QJsonValue order_index = c.value(QStringLiteral("order_index"));
                    project->create_route_connection(
                        route, specs[spec],
                        order_index.isUndefined() ? std::nullopt : std::optional<int>(order_index.toInt()));
                }
            }
        }
    }
    // Sets come last because their curves look up capture specifications by path, in any database,
    // and spec_at fails for one that does not exist yet.
    for (const QJsonValue& set : children(description, "sets")) {
        const QJsonObject given = set.toObject();
        project->create_set(SetType(given.value(QStringLiteral("set_type")).toInt()),
                            given.value(QStringLiteral("name")).toString(), curves_of(*project, given));
    }
    project->close();
}

void extend(const QString& path)
{
    auto project = Project::load_project(path);
    // The calls to first() need a non-empty list, so the project must have a database whose first
    // unit has a point, a diagram and a route, and that unit's first point a capture specification
    // with at least one measurement.
    const auto database = project->databases().first();
    const auto unit = database->units().first();
    // The list is taken once and serves for both ends. With a single point, first and last are the
    // same, and the new capture specification lands on the point whose first specification is used
    // below.
    const auto points = unit->points();
    project->create_unit(database);
    project->create_capture_spec(points.last());
    const auto spec = points.first()->capture_specifications().first();
    // Diagram and route are picked before the new ones are created, so the field, the connection
    // and the picture go to objects that were already in the file.
    const auto diagram = unit->diagrams().first();
    const auto route = unit->routes().first();
    project->create_diagram(unit);
    project->create_route(unit);
    project->create_field(diagram, points.first(), {.point_x = 495, .point_y = 376, .field_x = 10, .field_y = 20});
    project->create_route_connection(route, spec, 5);
    diagram->set_image_array(picture(9));
    // The same key ties the marker and the curve to one measurement, so the reader finds both on
    // the first measurement of the first specification.
    const QString key = project->get_data_index_list(spec).first();
    project->create_marker(spec, key, MarkerType::DATA_INDEX, 3.0);
    CurveRecord curve;
    curve.spec = spec;
    curve.data_index = key;
    curve.pen_color = QStringLiteral("red");
    project->create_set(SetType::ARRAY, QStringLiteral("new"), {curve});
    project->close();
}

// Lists of objects in the order of their groups: an open project lists a new object last, a
// reopened one in the order of the group names.
QJsonValue in_group_order(const QJsonValue& value)
{
    // Objects need no sorting of their own, as their keys are already sorted, but their values may
    // hold lists at any depth. The recursion ends at values that are neither object nor list.
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = in_group_order(it.value());
        return object;
    }
    if (!value.isArray())
        return value;
    QList<QJsonValue> items;
    for (const QJsonValue& item : value.toArray())
        items.append(in_group_order(item));
    // The sort must be stable. Numbers, curves and other items without a "group" all compare as
    // empty text and so keep their order, which carries meaning for them. Groups compare as text,
    // so a name ending in 10 comes before one ending in 2.
    std::stable_sort(items.begin(), items.end(), [](const QJsonValue& a, const QJsonValue& b) {
        return a[QStringLiteral("group")].toString() < b[QStringLiteral("group")].toString();
    });
    QJsonArray sorted;
    for (const QJsonValue& item : items)
        sorted.append(item);
    return sorted;
}

std::string state_hash(const Project& project)
{
    // The flag stays set for the rest of the process. The churn and state commands both hash
    // through here, so their hashes are comparable, while the dump command never comes here and
    // prints full lists.
    digest_arrays = true;
    // Sorted keys, sorted groups and the compact form give one text for one state, whether the
    // project was just changed in memory or has been reopened. A value added to the dump changes
    // every hash, so both sides of a comparison must come from the same build.
    const QByteArray text = QJsonDocument(in_group_order(dump(project)).toObject()).toJson(QJsonDocument::Compact);
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().toStdString();
}

// Operations as the controller makes them, each followed by a save: downloads of many
// measurements, deletions (which free space at the end of the file), renames and pictures
// (written in place), markers and sets.
[[noreturn]] void churn(const QString& path, unsigned seed)
{
    // The output of std::mt19937 is fixed by the C++ standard, and the code takes remainders of it
    // directly. The standard distributions would not do, as their results may differ between
    // libraries and a seed would no longer name one run.
    std::mt19937 random(seed);
    // The list must not be empty, as the remainder by 0 is undefined. The branches below check the
    // sizes before they call this.
    const auto pick = [&](const auto& list) { return list[qsizetype(random() % unsigned(list.size()))]; };
    auto project = Project::create_project(path);
    long saves = 0;
    // The id and the time live outside the loop and only grow, so no two measurements of a run
    // share an id or a date.
    qint64 next_id = 1;
    QDateTime time(QDate(2024, 1, 1), QTime(0, 0));
    // The hash is printed before the save starts, and std::endl flushes it, since buffered text
    // would be lost when the process is killed. If the output ends with "saving 5" and no "saved
    // 5", the reader still has the hashes of states 4 and 5 to compare the file with.
    const auto save = [&] {
        std::cout << "saving " << saves << ' ' << state_hash(*project) << std::endl;
        project->save();
        std::cout << "saved " << saves << std::endl;
        ++saves;
    };
    // Save 0 is the empty project and save 1 the project with its database, so a kill in the very
    // first moments also has a known state.
    save();
    const auto database = std::dynamic_pointer_cast<hdf5::Database>(project->create_database());
    save();
    for (;;) {
        // The lists are gathered anew each round, because the round before may have added objects
        // or deleted a capture specification that an old list would still hold.
        QList<std::shared_ptr<hdf5::Unit>> units = database->units();
        QList<std::shared_ptr<hdf5::Point>> points;
        QList<std::shared_ptr<hdf5::CaptureSpec>> specs;
        for (const auto& unit : units)
            for (const auto& point : unit->points()) {
                points.append(point);
                for (const auto& spec : point->capture_specifications())
                    specs.append(spec);
            }
        int stored = 0;
        for (const auto& spec : specs)
            stored += int(project->get_data_index_list(spec).size());
        // The size checks come first, so whatever the number, the first six rounds make two units,
        // two points and two specifications. After that a number whose case is full falls through:
        // 0 with four units already there becomes a download, and 0 to 4 become deletions once
        // 1500 measurements are stored.
        const unsigned kind = random() % 10;
        if (units.size() < 2 || (kind == 0 && units.size() < 4)) {
            project->create_unit(database, {.name = QStringLiteral("U%1").arg(random() % 1000)});
        } else if (points.size() < 2 || (kind == 1 && points.size() < 6)) {
            project->create_point(pick(units));
        } else if (specs.size() < 2 || (kind == 2 && specs.size() < 8)) {
            project->create_capture_spec(pick(points));
        } else if (kind <= 4 && stored < 1500) {
            // Now and then a download large enough that the library writes metadata out before
            // the save.
            const auto spec = pick(specs);
            // A large download is 300 to 699 measurements of 1 to 200 values, a small one 5 to 44
            // of 1 to 6000 values. The limit of 1500 is checked before the download, so the total
            // can reach 1499 + 699 = 2198.
            const bool large = random() % 3 == 0;
            const int count = large ? 300 + int(random() % 400) : 5 + int(random() % 40);
            for (int i = 0; i < count; ++i) {
                const bool complex = random() % 4 == 0;
                const std::size_t size = 1 + random() % (large ? 200 : 6000);
                std::vector<double> values(size);
                // Dividing by 7 leaves a fraction that fills the whole mantissa unless the number
                // is a multiple of 7, so a loss of precision in storage would change the digest.
                for (double& v : values)
                    v = double(random() % 100000) / 7.0;
                // The second array is the first one reversed: the same length, as in 1, 2, 3 and
                // 3, 2, 1, but normally other contents, so swapping the two would show. The
                // complex_array option below is set from the same flag to agree with it.
                DataArray array{values, complex ? std::vector<double>(values.rbegin(), values.rend())
                                                : std::vector<double>{}};
                time = time.addSecs(1 + random() % 5000);
                DataOptions options{.id = next_id++, .datetime = time, .name = QStringLiteral("m"),
                                    .complex_array = complex};
                project->create_data(spec, {}, array, options);
            }
        } else if (kind <= 6) {
            const auto spec = pick(specs);
            // The keys are held in a list of their own, so deleting while looping does not disturb
            // the iteration. Each goes with an even chance, and a round may delete none, in which
            // case the save has nothing new to store.
            const QStringList keys = project->get_data_index_list(spec);
            for (const QString& key : keys)
                if (random() % 2 == 0)
                    project->delete_data(spec, key);
        } else if (kind == 7) {
            // Deleting needs more than two specifications, so at least two remain and the next
            // round is not forced to create one. When there are too few, the round renames a unit
            // instead.
            if (random() % 3 == 0 && specs.size() > 2)
                project->delete_capture_spec(pick(specs), true);
            else
                pick(units)->set_name(QStringLiteral("renamed %1").arg(random()));
        } else if (kind == 8) {
            const auto unit = pick(units);
            const auto diagrams = unit->diagrams();
            // pick() cannot take an empty list, so the first picture for a unit creates its
            // diagram and later ones replace an existing array. The seeds 0 to 99 are all below
            // 251, so different seeds give different pictures.
            if (diagrams.isEmpty())
                project->create_diagram(unit, {.image_array = picture(int(random() % 100))});
            else
                pick(diagrams)->set_image_array(picture(int(random() % 100)));
        } else {
            // A specification without measurements has nothing to mark or plot. The round then
            // starts over without a save, and since the counter stays put, the printed numbers
            // have no gaps.
            const auto spec = pick(specs);
            const QStringList keys = project->get_data_index_list(spec);
            if (keys.isEmpty())
                continue;
            if (random() % 2 == 0) {
                project->create_marker(spec, pick(keys), MarkerType::DATA_INDEX, double(random() % 100));
            } else {
                CurveRecord curve;
                curve.spec = spec;
                curve.data_index = pick(keys);
                curve.pen_color = QStringLiteral("red");
                project->create_set(SetType::ARRAY, QStringLiteral("s"), {curve});
            }
        }
        save();
    }
}

QJsonObject read_json(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bad_input(QStringLiteral("cannot read ") + path);
    // Malformed text gives a null document, which is no object either, so the one test covers
    // syntax errors as well as a file whose top level is a list.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        bad_input(QStringLiteral("not a JSON object"));
    return document.object();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: store_compat dump|write|extend <file> [<json>]\n";
        return 2;
    }
    // The exit code tells the outcomes apart: 0 for success, 1 for an exception and 2 for a wrong
    // command line. A known command with the wrong number of arguments falls through to the last
    // branch and returns 2 without a message.
    const std::string command = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    // Declared outside the try block, the instance exists before any project is opened and is
    // destroyed after the last one, also when an exception unwinds the block.
    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    try {
        if (command == "dump") {
            // The JSON goes out before the project is closed, so if closing throws, the exit code
            // is 1 although the dump has been written. The state command follows the same order.
            auto project = Project::load_project(path);
            std::cout << QJsonDocument(dump(*project)).toJson(QJsonDocument::Compact).toStdString() << '\n';
            project->close();
        } else if (command == "write" && argc == 4) {
            write(path, read_json(QString::fromLocal8Bit(argv[3])));
        } else if (command == "extend") {
            extend(path);
        } else if (command == "churn" && argc == 4) {
            // This call never returns normally: it runs until the process is killed or an
            // exception reaches the handler below. A seed that is no number makes std::stoul throw
            // before any project is created, which ends with exit code 1.
            churn(path, unsigned(std::stoul(argv[3])));
        } else if (command == "state") {
            auto project = Project::load_project(path);
            std::cout << state_hash(*project) << '\n';
            project->close();
        } else {
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
