// Markers of measurements: empty datasets in a measurement's "MARKERS" whose attributes hold the
// kind, the position, the name and the description.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/keyed.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/spec.h"

#include <QCoreApplication>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using h5::Type;

namespace {

// The text member_key() puts into its error, as in: "a/b" is not a marker key.
constexpr const char* marker_key = "marker key";

// The index is checked by member_key() before it is used as a name, so one with a "/" cannot lead
// to an object below another marker.
h5::Object open_marker(const h5::Group& measurement, const QString& marker_index)
{
    return measurement.open_group(layout::MARKERS).open(detail::member_key(marker_index, marker_key));
}

// The cast is made after the number has matched the one type accepted here; any other stored
// number throws and names the marker's path.
MarkerType stored_marker_type(const h5::Object& marker)
{
    const std::int64_t type = marker.read_attribute("type").to_int();
    if (type != std::int64_t(MarkerType::DATA_INDEX))
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds the marker type %2, which is none")
                             .arg(QString::fromStdString(marker.path()))
                             .arg(type));
    return MarkerType(type);
}

// A position is stored as one number or as an array of two.
MarkerPosition stored_position(const h5::Value& value)
{
    // An array of another length falls through to to_double() below, which decides whether it can
    // pass as one number.
    if (value.is_array() && value.size() == 2) {
        const std::vector<double> pair = value.to_doubles();
        return std::pair(pair[0], pair[1]);
    }
    return value.to_double();
}

}  // namespace

// Stores a marker under a free key of the measurement and returns that key. A parent that is not a
// capture specification gives none and leaves the file untouched; a malformed data index throws.
std::optional<QString> Project::create_marker(const std::shared_ptr<BaseObject>& parent_object,
                                              const QString& data_index, MarkerType marker_type, double position,
                                              const MarkerOptions& options)
{
    if (!std::dynamic_pointer_cast<CaptureSpec>(parent_object))
        return std::nullopt;
    h5::Group markers = measurement_group(parent_object, data_index).open_group(layout::MARKERS);
    const QString key = detail::free_member_name(markers);
    NewAttributes attributes{{"type", Type::INT64, int(marker_type)}};
    // The position is stored for this type alone, which is why get_marker_position() looks at the
    // type before it reads the position.
    if (marker_type == MarkerType::DATA_INDEX)
        attributes.push_back({"position", Type::FLOAT64, position});
    // The default name counts from one while the keys count from zero: key "0" gives "M1", key "4"
    // gives "M5".
    attributes.push_back({"name", Type::TEXT, options.name.value_or(QStringLiteral("M%1").arg(key.toInt() + 1))});
    attributes.push_back({"description", Type::TEXT, options.description.value_or(QString())});
    // The dataset stays empty, as a marker consists of its attributes. Making it and filling it
    // are handed over separately, so that a failure while filling is still part of the one
    // creation.
    detail::create_whole<h5::Dataset>(
        markers, key, [](h5::Group& container, const QString& name) { return container.create_empty_dataset(name); },
        [&](h5::Dataset& marker) { detail::create_attributes_by_step(marker, attributes); });
    return key;
}

// No attribute of the marker is read here, so its type and position play no part in the deletion.
void Project::delete_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                            const QString& marker_index)
{
    measurement_group(parent_object, data_index)
        .open_group(layout::MARKERS)
        .unlink(detail::member_key(marker_index, marker_key), h5::Group::Referenced::NEVER);
}

// Returns the member names as stored, without passing them through key_number(); the order is the
// one in which the group lists its members.
QStringList Project::get_markers_indices(const std::shared_ptr<BaseObject>& parent_object,
                                         const QString& data_index) const
{
    QStringList keys;
    measurement_group(parent_object, data_index).open_group(layout::MARKERS).for_each_member([&](const char* name) {
        keys.append(QString::fromUtf8(name));
    });
    return keys;
}

// A marker of another type than DATA_INDEX gives 0.0 here, whereas get_marker_parameter() throws
// when asked for the type of such a marker.
MarkerPosition Project::get_marker_position(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                    const QString& marker_index) const
{
    const h5::Object marker = open_marker(measurement_group(parent_object, data_index), marker_index);
    if (marker.read_attribute("type").to_int() != std::int64_t(MarkerType::DATA_INDEX))
        return 0.0;
    return stored_position(marker.read_attribute("position"));
}

ParameterValue Project::get_marker_parameter(const std::shared_ptr<BaseObject>& parent_object,
                                             const QString& data_index, const QString& marker_index,
                                             const QString& parameter) const
{
    // Checked before the file is read, so that the name cannot be used to reach an attribute that
    // is no marker parameter.
    if (!is_marker_parameter(parameter))
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" is no parameter of a marker").arg(parameter));
    const h5::Object marker = open_marker(measurement_group(parent_object, data_index), marker_index);
    if (parameter == QLatin1String("type"))
        return qint64(stored_marker_type(marker));
    const h5::Value value = marker.read_attribute(parameter);
    if (parameter == QLatin1String("position")) {
        const MarkerPosition position = stored_position(value);
        // A pair is handed out as a list of two numbers, a single position as a plain double, so
        // the caller has to expect both forms.
        if (const auto* pair = std::get_if<std::pair<double, double>>(&position))
            return QList<double>{pair->first, pair->second};
        return std::get<double>(position);
    }
    // Type and position are dealt with above; the parameters left are handed out as text.
    return value.to_text();
}

// Writes the options that are set and leaves the others as stored. An empty text counts as set and
// replaces the old one; type and position cannot be changed here.
void Project::set_marker_parameters(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                    const QString& marker_index, const MarkerOptions& options)
{
    h5::Object marker = open_marker(measurement_group(parent_object, data_index), marker_index);
    if (options.name)
        marker.create_attribute("name", Type::TEXT, *options.name);
    if (options.description)
        marker.create_attribute("description", Type::TEXT, *options.description);
}

}  // namespace tervalis::hdf5
