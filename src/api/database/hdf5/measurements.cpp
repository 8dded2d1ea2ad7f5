// Measurements: storing one whole, and reading back its array, scalar values, parameters,
// description and status flags.

#include "api/database/base/rating.h"
#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/keyed.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/spec.h"
#include "h5/cache.h"
#include "utils/error.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <numbers>
#include <span>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using h5::Type;

namespace {

// The text member_key() puts into its error, as in: "a/b" is not a data key.
constexpr const char* data_key = "data key";

// A measurement without the attribute counts as real.
bool is_complex(const h5::Group& measurement)
{
    const std::optional<h5::Value> complex = measurement.attribute("complex_array");
    return complex && complex->to_bool();
}

struct ArrayShape {
    bool complex = false;
    // Values of the array, of one row for a complex array.
    std::size_t size = 0;
};

// None for a measurement stored without an array.
std::optional<ArrayShape> array_shape(const h5::Group& measurement, const h5::Dataset& dataset)
{
    // Tested before the form, so a measurement without an array is not asked for two rows even if
    // it is marked as complex.
    if (dataset.is_empty())
        return std::nullopt;
    if (!is_complex(measurement))
        return ArrayShape{false, dataset.element_count()};
    const std::vector<std::size_t> dims = dataset.dims();
    if (dims.size() != 2 || dims[0] != 2)
        throw StoreError(QCoreApplication::translate("Storage", "The complex array of \"%1\" is not stored as two rows")
                             .arg(QString::fromStdString(measurement.path())));
    // The length of a row is the number of complex values: dimensions of 2 by 1024 give 1024, not
    // the 2048 stored numbers.
    return ArrayShape{true, dims[1]};
}

// StoreError for an array that does not fit the form `complex_array` chooses.
void check_array(const std::optional<DataArray>& data, bool complex_array)
{
    if (!data)
        return;
    // create_array() lays both parts out as rows of the length of the real part, so unequal
    // lengths could not fill the dataset.
    if (complex_array && data->imaginary.size() != data->real.size())
        throw StoreError(QCoreApplication::translate(
                             "Storage", "A complex array needs as many imaginary parts (%1) as real parts (%2)")
                             .arg(data->imaginary.size())
                             .arg(data->real.size()));
    if (!complex_array && !data->imaginary.empty())
        throw StoreError(QCoreApplication::translate("Storage", "A real array has no imaginary parts"));
}

// The dataset is made in either case, an empty one where there is no array, because the readers
// open it without asking whether it exists.
void create_array(h5::Group& measurement, const std::optional<DataArray>& data, bool complex_array)
{
    if (!data) {
        measurement.create_empty_dataset(layout::DATASET);
        return;
    }
    const std::size_t n = data->real.size();
    if (!complex_array) {
        measurement.create_dataset(layout::DATASET, Type::FLOAT64, {n}).write(std::span<const double>(data->real));
        return;
    }
    // HDF5 takes the elements row by row, so all real parts come before the imaginary ones: real
    // {1, 2} and imaginary {3, 4} are written as 1, 2, 3, 4.
    std::vector<double> rows;
    rows.reserve(2 * n);
    rows.insert(rows.end(), data->real.begin(), data->real.end());
    rows.insert(rows.end(), data->imaginary.begin(), data->imaginary.end());
    measurement.create_dataset(layout::DATASET, Type::FLOAT64, {2, n}).write(rows);
}

// Absent values are stored as NaN.
h5::Value scalar_value(const ScalarValues& values)
{
    // Each scalar keeps its place in the list, present or not. stored_scalar_values() turns NaN
    // back into an absent value, so a NaN given as a value reads back as absent too.
    std::vector<double> stored(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        stored[i] = values[i].value_or(std::numeric_limits<double>::quiet_NaN());
    return h5::Value(stored);
}

// The cast is made after the number has been found to lie between DISABLED and ALERT; a number
// outside throws and names the measurement's path.
AlertStatus stored_alert_status(const h5::Object& measurement)
{
    const int status = detail::stored_int(measurement, "alert_status");
    if (status < int(AlertStatus::DISABLED) || status > int(AlertStatus::ALERT))
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds the alert status %2, which is none")
                             .arg(QString::fromStdString(measurement.path()))
                             .arg(status));
    return AlertStatus(status);
}

// The phase of a complex value in degrees, from 0 included to 360 excluded.
double phase_degrees(double real, double imaginary)
{
    // atan2 gives angles from -180 to 180 degrees, and the negative ones move up by a full turn:
    // real 0 and imaginary -1 give -90 and so 270.
    const double angle = std::atan2(imaginary, real) * (180.0 / std::numbers::pi);
    // Adding 0.0 turns -0 into 0.
    return angle < 0.0 ? angle + 360.0 : angle + 0.0;
}

// How get_data_parameter hands out each stored parameter.
enum class ParameterKind { TEXT, INTEGER, FLAG, NUMBER, NUMBERS };

// The table also limits what get_data_parameter() can read: an attribute that is not listed here
// is refused even if the measurement has it.
ParameterKind parameter_kind(const QString& parameter)
{
    static const struct {
        const char* name;
        ParameterKind kind;
    } kinds[] = {
        {"name", ParameterKind::TEXT},
        {"description", ParameterKind::TEXT},
        {"datetime", ParameterKind::TEXT},
        {"capt_type", ParameterKind::INTEGER},
        {"capt_units_type", ParameterKind::INTEGER},
        {"capt_range_type", ParameterKind::INTEGER},
        {"capt_resolution_type", ParameterKind::INTEGER},
        {"capt_temp_surface_type", ParameterKind::INTEGER},
        {"capt_parameters", ParameterKind::NUMBERS},
        {"complex_array", ParameterKind::FLAG},
        {"rpm", ParameterKind::NUMBER},
        {"separate", ParameterKind::FLAG},
        {"parameters_validity_status", ParameterKind::FLAG},
        {"reliability_status", ParameterKind::FLAG},
        {"alert_status", ParameterKind::INTEGER},
        {"scalar_data", ParameterKind::NUMBERS},
    };
    // A name added to data_parameter_names without an entry in the table stops the build. The
    // check compares counts, not names.
    static_assert(std::size(kinds) == data_parameter_names.size());
    for (const auto& entry : kinds)
        if (parameter == QLatin1String(entry.name))
            return entry.kind;
    throw StoreError(QCoreApplication::translate("Storage", "\"%1\" is no parameter of a measurement").arg(parameter));
}

// The conversion follows the kind from the table, not the stored type: capt_type is stored as an
// unsigned byte and handed out as qint64, scalar_data is stored as 32-bit floats and handed out as
// a list of doubles.
ParameterValue parameter_value(const h5::Value& value, ParameterKind kind)
{
    switch (kind) {
    case ParameterKind::TEXT: return value.to_text();
    case ParameterKind::INTEGER: return qint64(value.to_int());
    case ParameterKind::FLAG: return value.to_bool();
    case ParameterKind::NUMBER: return value.to_double();
    case ParameterKind::NUMBERS: {
        const std::vector<double> numbers = value.to_doubles();
        return QList<double>(numbers.begin(), numbers.end());
    }
    }
    return {};
}

}  // namespace

// Reads the rules of a specification once, for use over many new measurements. create_data() takes
// them from held_rules_ as long as they belong to the specification it stores into. Null means
// that this call holds nothing; without held rules create_data() rates from the specification
// itself.
std::unique_ptr<RatingRulesHold> Project::hold_rating_rules(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    const auto stored = std::dynamic_pointer_cast<CaptureSpec>(spec);
    // An object of another project or a deleted one gets no hold rather than an error.
    if (!stored || stored->project() != this || stored->is_deleted())
        return nullptr;
    try {
        return std::make_unique<HeldRules>(*this, stored.get(), rating_rules(*stored));
    } catch (const std::exception&) {
        // Read for each measurement, which then fails as it would.
        return nullptr;
    }
}

// The returned object owns the raised metadata cache, so the caller ends the hold by destroying
// it. A closed project yields null, as its root group could not be opened.
std::unique_ptr<StructureHold> Project::hold_structure()
{
    struct Raised final : StructureHold {
        explicit Raised(const h5::Group& root) : cache(root, h5::RaisedMetadataCache::Uncounted::WALK) {}
        const h5::RaisedMetadataCache cache;
    };
    if (!is_open())
        return nullptr;
    return std::make_unique<Raised>(h5_file().root());
}

// The common way to a single measurement: data_group() gives the parent's container, and
// member_key() refuses an index with a "/" before it can lead to a group deeper in the file.
h5::Group Project::measurement_group(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const
{
    return data_group(parent_object).open_group(detail::member_key(index, data_key));
}

// Refusals come in two forms. None is returned for a parent that is no stored object of this
// project and for a key already taken; bad input, such as an invalid date or an array of the wrong
// form, throws. On success the result is the key under which the measurement is found again.
std::optional<QString> Project::create_data(const std::shared_ptr<BaseObject>& parent_object,
                                            const ScalarValues& scalar_data, const std::optional<DataArray>& data,
                                            const DataOptions& options)
{
    const auto* stored = dynamic_cast<const H5Object*>(parent_object.get());
    if (!stored || stored->project() != this)
        return std::nullopt;
    h5::Group measurements = data_group(parent_object);
    if (!options.datetime.is_valid())
        throw StoreError(QCoreApplication::translate("Storage", "A measurement needs a valid date and time"));
    // The key is built from the date and time together with the id, which is why the date has to
    // be valid by now.
    const QString key = make_data_key(options.datetime, options.id);
    if (measurements.contains(key))
        return std::nullopt;

    // Everything is checked and rated before the first write: the measurement is stored whole
    // or not at all, so that a failed one never holds its key.
    check_array(data, options.complex_array);
    // The stored types are fixed here, for the readers as well as for later changes. An absent rpm
    // is stored as 0 and cannot be told from a given 0 afterwards.
    const NewAttributes given{
        {"name", Type::TEXT, options.name},
        {"description", Type::TEXT, options.description},
        {"datetime", Type::TEXT, creation_datetime_text(options.datetime)},
        {"scalar_data", Type::FLOAT32, scalar_value(scalar_data)},
        {"capt_temp_surface_type", Type::UINT8, options.capt_temp_surface_type},
        {"capt_type", Type::UINT8, options.capt_type},
        {"capt_units_type", Type::UINT8, options.capt_units_type},
        {"capt_range_type", Type::UINT8, options.capt_range_type},
        {"capt_resolution_type", Type::UINT8, options.capt_resolution_type},
        {"capt_parameters", Type::FLOAT32, list_value(options.capt_parameters)},
        {"complex_array", Type::BOOL, options.complex_array},
        {"rpm", Type::FLOAT32, options.rpm.value_or(0.0f)},
    };
    // Runs before create_whole(), so that a refused attribute leaves the file untouched.
    detail::check_attributes(given);
    const auto spec = std::dynamic_pointer_cast<CaptureSpec>(parent_object);
    // Keeps its default members for a parent that is not a capture specification, since there are
    // no rules to rate by.
    DataRating rating;
    // Compared by address: rules held for one specification must not rate the measurements of
    // another.
    if (held_rules_ && spec && held_rules_->spec == spec.get())
        rating = rate_scalar_values(held_rules_->rules, recorded_scalar_values(scalar_data));
    else if (spec)
        rating = rate_scalar_values(*spec, recorded_scalar_values(scalar_data));
    // Reliability and alert status come from the rating; the validity of the parameters does not,
    // and a new measurement starts out as valid.
    const NewAttributes rated{
        {"reliability_status", Type::BOOL, rating.reliable},
        {"parameters_validity_status", Type::BOOL, true},
        {"alert_status", Type::UINT8, int(rating.alert_status)},
    };

    // create_whole() gets the making of the group and its filling as two functions. Within the
    // filling, before_step() runs ahead of the members and attributes, so that a test can make the
    // creation fail partway.
    detail::create_whole<h5::Group>(
        measurements, key, [](h5::Group& container, const QString& name) { return container.create_group(name); },
        [&](h5::Group& measurement) {
            detail::before_step(layout::DATASET);
            create_array(measurement, data, options.complex_array);
            detail::before_step(layout::MARKERS);
            // Made although it holds nothing yet: the marker functions open this group without
            // asking whether it exists.
            measurement.create_group(layout::MARKERS);
            detail::create_attributes_by_step(measurement, given);
            detail::create_attributes_by_step(measurement, rated);
            detail::before_step("separate");
            measurements.create_attribute("separate", Type::BOOL, !spec);
        });
    return key;
}

// Reads the shape but not the values. For a complex array the result is the length of one row,
// which is also the number of magnitudes get_raw_data() returns.
std::optional<std::size_t> Project::data_array_size(const std::shared_ptr<BaseObject>& parent_object,
                                                    const QString& index) const
{
    const h5::Group measurement = measurement_group(parent_object, index);
    const std::optional<ArrayShape> shape = array_shape(measurement, measurement.open_dataset(layout::DATASET));
    if (!shape)
        return std::nullopt;
    return shape->size;
}

// Asks for more than the key: a measurement stored with scalar values but without an array gives
// false.
bool Project::data_exists(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const
{
    const h5::Group measurements = data_group(parent_object);
    // The key test goes first, so an index such as "a/b" gives false here, where
    // measurement_group() would throw.
    if (!detail::is_member_key(index) || !measurements.contains(index))
        return false;
    return data_array_size(parent_object, index).has_value();
}

// A real array is handed out as stored. A complex one becomes magnitudes in data and phases in
// degrees in pha: real parts {3, 0} with imaginary parts {4, -1} give the magnitudes 5 and 1 and
// the phases 53.13 (rounded) and 270.
std::optional<RawData> Project::get_raw_data(const std::shared_ptr<BaseObject>& parent_object,
                                             const QString& index) const
{
    const h5::Group measurement = measurement_group(parent_object, index);
    const h5::Dataset dataset = measurement.open_dataset(layout::DATASET);
    const std::optional<ArrayShape> shape = array_shape(measurement, dataset);
    if (!shape)
        return std::nullopt;
    // One read into the vector that is handed out.
    std::vector<double> values = dataset.read<double>(layout::max_array_values);
    RawData raw;
    if (shape->complex) {
        const std::size_t n = shape->size;
        std::vector<double> phases(n);
        // Works in place: magnitude k replaces real part k once that has been read, while the
        // imaginary parts, from n on, are not written to. No second array is needed for the
        // magnitudes.
        for (std::size_t k = 0; k < n; ++k) {
            const double real = values[k];
            const double imaginary = values[n + k];
            phases[k] = phase_degrees(real, imaginary);
            values[k] = std::hypot(real, imaginary);
        }
        // The second half still holds the imaginary parts and is cut off.
        values.resize(n);
        raw.pha = std::move(phases);
    }
    raw.data = std::move(values);
    return raw;
}

namespace {

ScalarValues stored_scalar_values(const h5::Group& measurement)
{
    const std::vector<double> stored = measurement.read_doubles_attribute("scalar_data");
    // The loop below indexes the stored list up to scalar_count, so a shorter list has to be
    // refused first; a longer one is refused as well.
    if (stored.size() != scalar_count)
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds %2 scalar values instead of %3")
                             .arg(QString::fromStdString(measurement.path()))
                             .arg(stored.size())
                             .arg(scalar_count));
    ScalarValues values;
    // A NaN leaves its place empty, which undoes what scalar_value() did when the measurement was
    // stored.
    for (std::size_t i = 0; i < scalar_count; ++i)
        if (!std::isnan(stored[i]))
            values[i] = stored[i];
    return values;
}

}  // namespace

ScalarValues Project::get_raw_scalar_data(const std::shared_ptr<BaseObject>& parent_object,
                                          const QString& index) const
{
    return stored_scalar_values(measurement_group(parent_object, index));
}

ParameterValue Project::get_data_parameter(const std::shared_ptr<BaseObject>& parent_object, const QString& index,
                                           const QString& parameter) const
{
    // Looked up before the measurement is opened, so an unknown name is reported as such whatever
    // the index is.
    const ParameterKind kind = parameter_kind(parameter);
    return parameter_value(measurement_group(parent_object, index).read_attribute(parameter), kind);
}

namespace {

CaptureParameters stored_capture_parameters(const h5::Group& measurement)
{
    CaptureParameters stored{};
    const std::vector<double> parameters = measurement.read_attribute("capt_parameters").to_doubles();
    // The result has a fixed length: a shorter list would leave elements at zero unnoticed, a
    // longer one would be written past the end.
    if (parameters.size() != stored.size())
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds %2 capture parameters instead of %3")
                             .arg(QString::fromStdString(measurement.path()))
                             .arg(parameters.size())
                             .arg(stored.size()));
    for (std::size_t i = 0; i < parameters.size(); ++i)
        stored[i] = float(parameters[i]);
    return stored;
}

}  // namespace

// Each setting must be present: a missing attribute, a code outside the range of int or a wrong
// number of capture parameters throws, so the caller does not get a record with defaults in place
// of stored values.
DataInfo Project::get_data_info(const std::shared_ptr<BaseObject>& parent_object, const QString& index) const
{
    const h5::Group measurement = measurement_group(parent_object, index);
    DataInfo info;
    info.name = measurement.read_attribute("name").to_text();
    info.descriptions = measurement.read_attribute("description").to_text();
    info.date_time = parse_datetime(measurement.read_attribute("datetime").to_text());
    info.capt_type = detail::stored_int(measurement, "capt_type");
    info.capt_units_type = detail::stored_int(measurement, "capt_units_type");
    info.capt_range_type = detail::stored_int(measurement, "capt_range_type");
    info.capt_resolution_type = detail::stored_int(measurement, "capt_resolution_type");
    info.capt_parameters = stored_capture_parameters(measurement);
    info.capt_temp_surface_type = detail::stored_int(measurement, "capt_temp_surface_type");
    return info;
}

std::optional<Project::ArrayWithSettings> Project::get_array_with_settings(
    const std::shared_ptr<BaseObject>& parent_object, const QString& index) const
{
    // The array comes first: without one the result is none, and the settings are neither read nor
    // checked.
    std::optional<RawData> raw = get_raw_data(parent_object, index);
    if (!raw)
        return std::nullopt;
    const h5::Group measurement = measurement_group(parent_object, index);
    // Moves the vectors on, so that a long array is not copied.
    ArrayWithSettings stored{std::move(*raw)};
    stored.capt_type = detail::stored_int(measurement, "capt_type");
    stored.capt_units_type = detail::stored_int(measurement, "capt_units_type");
    stored.capt_range_type = detail::stored_int(measurement, "capt_range_type");
    stored.capt_parameters = stored_capture_parameters(measurement);
    return stored;
}

bool Project::get_data_parameters_validity_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                  const QString& index) const
{
    // QT_TRANSLATE_NOOP yields the literal unchanged and marks it for the translation files, so
    // the text handed to own() is still untranslated.
    return measurement_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")), index)
        .read_attribute("parameters_validity_status")
        .to_bool();
}

bool Project::get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                          const QString& index) const
{
    return measurement_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")), index)
        .read_attribute("reliability_status")
        .to_bool();
}

// Stores the given flag without rating anything. A later calculate_data_reliability(), or
// rate_stored_data() for the reliability, replaces it by the outcome of the rules.
void Project::set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                          const QString& index, bool is_reliable)
{
    measurement_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")), index)
        .replace_attribute("reliability_status", is_reliable);
}

AlertStatus Project::get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                           const QString& index) const
{
    return stored_alert_status(
        measurement_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")), index));
}

namespace {

// Each status matters only if the one before it holds: validity is read for a reliable
// measurement, the alert status for one that is also valid. Otherwise the remaining members keep
// the defaults of DataStanding. The date is read in every case, as the stored text.
DataStanding stored_standing(const h5::Group& measurement)
{
    DataStanding standing;
    standing.reliable = measurement.read_bool_attribute("reliability_status");
    if (standing.reliable) {
        standing.parameters_valid = measurement.read_bool_attribute("parameters_validity_status");
        if (standing.parameters_valid)
            standing.alert_status = stored_alert_status(measurement);
    }
    standing.datetime = measurement.read_text_attribute("datetime");
    return standing;
}

}  // namespace

DataStanding Project::get_data_standing(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                        const QString& index) const
{
    return stored_standing(
        measurement_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")), index));
}

// Gives the same as get_data_standing() for each index, in the order of the indices, but opens the
// container once. An index that fails makes the whole call fail.
QList<DataStanding> Project::get_data_standings(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                const QStringList& indices) const
{
    const h5::Group measurements =
        data_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")));
    // Needs a name: as a temporary it would be gone before the loop starts.
    const h5::RaisedMetadataCache raised(measurements, std::size_t(indices.size()));
    QList<DataStanding> standings;
    standings.reserve(indices.size());
    for (const QString& index : indices)
        standings.append(stored_standing(measurements.open_group(detail::member_key(index, data_key))));
    return standings;
}

// The date is read for each measurement, the codes and the scalar values only if parts asks for
// them; members not asked for keep the defaults of DataSummary. The results stand in the order of
// the indices.
QList<DataSummary> Project::get_data_summaries(const std::shared_ptr<BaseObject>& parent_object,
                                               const QStringList& indices, const DataSummaryParts& parts) const
{
    const h5::Group measurements = data_group(parent_object);
    const h5::RaisedMetadataCache raised(measurements, std::size_t(indices.size()));
    QList<DataSummary> summaries;
    summaries.reserve(indices.size());
    for (const QString& index : indices) {
        const h5::Group measurement = measurements.open_group(detail::member_key(index, data_key));
        DataSummary summary;
        summary.datetime = measurement.read_text_attribute("datetime");
        if (parts.codes) {
            summary.capt_type = detail::stored_int(measurement, "capt_type");
            summary.capt_range_type = detail::stored_int(measurement, "capt_range_type");
            summary.capt_units_type = detail::stored_int(measurement, "capt_units_type");
        }
        if (parts.scalar_data)
            summary.raw_scalar_data = stored_scalar_values(measurement);
        summaries.append(std::move(summary));
    }
    return summaries;
}

void Project::set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& index,
                                    AlertStatus alert_status)
{
    measurement_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")), index)
        .replace_attribute("alert_status", std::int64_t(alert_status));
}

// Rates the stored scalar values by the specification's own rules and stores the outcome, even if
// it equals the old flag. The alert status that the same rating yields is not used, and the stored
// one stays as it is.
bool Project::calculate_data_reliability(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                         const QString& data_index)
{
    const auto stored = own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification"));
    h5::Group measurement = measurement_group(stored, data_index);
    const bool reliable = rate_scalar_values(*stored, get_raw_scalar_data(stored, data_index)).reliable;
    measurement.replace_attribute("reliability_status", reliable);
    return reliable;
}

// Rates every measurement of the specification by the given rules and brings one of the two
// statuses, chosen by part, up to date in the file. The result tells whether a stored status
// differed. If rated is given, it is emptied first and receives one entry per measurement in the
// order of the keys, so that the caller need not go through the file again.
bool Project::rate_stored_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const RatingRules& rules,
                               RatedPart part, QList<RatedStanding>* rated, std::optional<AlertStatus> undated)
{
    const h5::Group measurements =
        data_group(own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification")));
    // The names are collected before the loop; their count also sizes the raised cache.
    const std::vector<std::string> keys = measurements.member_names();
    const h5::RaisedMetadataCache raised(measurements, keys.size());
    if (rated) {
        rated->clear();
        rated->reserve(qsizetype(keys.size()));
    }
    bool changed = false;
    for (const std::string& key : keys) {
        h5::Group measurement = measurements.open_group(key);
        const DataRating rating = rate_scalar_values(rules, stored_scalar_values(measurement));
        if (part == RatedPart::RELIABILITY) {
            // Written on a difference only, so that a pass that confirms all statuses writes none
            // and returns false.
            if (measurement.read_bool_attribute("reliability_status") != rating.reliable) {
                measurement.replace_attribute("reliability_status", rating.reliable);
                changed = true;
            }
        } else if (stored_alert_status(measurement) != rating.alert_status) {
            // Reached after stored_alert_status() has accepted the old number; one outside the
            // enumeration throws in the comparison and is not replaced.
            measurement.replace_attribute("alert_status", std::int64_t(rating.alert_status));
            changed = true;
        }
        if (!rated)
            continue;
        // Filled in the order stored_standing() uses, validity after reliability and alert status
        // after validity. The reads go through unless_failing(), and a member left empty counts as
        // false in the tests that follow, so nothing further is looked up for that entry.
        RatedStanding standing;
        standing.key = QString::fromStdString(key);
        // The part just rated is taken from the rating, since the file holds the same value by
        // now; the other part has to be read.
        standing.reliable = part == RatedPart::RELIABILITY
                                ? std::optional<bool>(rating.reliable)
                                : unless_failing([&] { return measurement.read_bool_attribute("reliability_status"); });
        if (standing.reliable.value_or(false))
            standing.parameters_valid =
                unless_failing([&] { return measurement.read_bool_attribute("parameters_validity_status"); });
        if (standing.parameters_valid.value_or(false)) {
            standing.alert_status = part == RatedPart::ALERT_STATUS
                                        ? std::optional<AlertStatus>(rating.alert_status)
                                        : unless_failing([&] { return stored_alert_status(measurement); });
            // undated names a status whose entries need no date: with DISABLED, a disabled
            // measurement saves this read and its datetime stays unset. If undated is empty, each
            // status differs from it and the date is read for all entries that get this far.
            if (standing.alert_status && standing.alert_status != undated)
                standing.datetime = unless_failing([&] { return measurement.read_text_attribute("datetime"); });
        }
        rated->append(std::move(standing));
    }
    return changed;
}

}  // namespace tervalis::hdf5
