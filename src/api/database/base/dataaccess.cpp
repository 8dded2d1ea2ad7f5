// Measurement access as shown (scaling, decibels, axes), the rating basis, and the walks from an
// object up to its database and project.

#include "api/database/base/database.h"
#include "api/database/base/diagram.h"
#include "api/database/base/point.h"
#include "api/database/base/project.h"
#include "api/database/base/rating.h"
#include "api/database/base/route.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "utils/error.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tervalis {

namespace {

// Presents stored measurements the way the database above them asks for, and rates them. Arrays
// pass through get_data, which scales them in place and adds the x axis. Scalar values pass
// through a RatingRules, built once from the specification and its parents, which
// presented_scalar_values applies and rate_scalar_values then judges; rate_stored_data uses one
// such set of rules for all measurements of a specification. The walks at the start and the end
// find the database, project and path of an object through its parents.
constexpr double sqrt_2 = 1.4142135623730951;

// Representation types of a database (collector_units_types).
constexpr int ROOT_MEAN_SQUARE = 0;
// The scaling code tests for 0 and 2 only; with any other representation type the values stay as
// stored.
constexpr int PEAK_TO_PEAK = 2;

// Units types whose values follow the representation type: acceleration, velocity, displacement.
bool has_representation(int units_type)
{
    // Relies on the three codes following one another, acceleration first and displacement last.
    // Callers also use a code that passes as an index into the database's lists, so they must test
    // before indexing.
    return units_type >= code(UnitsType::ACCELERATION) && units_type <= code(UnitsType::DISPLACEMENT);
}

const RangeEntry& range_entry(int capt_type, int capt_range_type)
{
    return pellix_description().parameters_dict.at(capt_type).range_types.at(capt_range_type);
}

// The owner of an object below the database; nullptr for one without (a balancing record).
std::shared_ptr<BaseObject> owner_of(const BaseObject& object)
{
    // Each cast gives null for an object of another kind, so the tests run on until one fits. A
    // new kind of object needs its own line here; otherwise database_of ends at it and throws.
    if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(&object))
        return spec->parent();
    if (const auto* point = dynamic_cast<const BasePoint*>(&object))
        return point->parent();
    if (const auto* unit = dynamic_cast<const BaseUnit*>(&object))
        return unit->parent();
    if (const auto* diagram = dynamic_cast<const BaseDiagram*>(&object))
        return diagram->parent();
    if (const auto* field = dynamic_cast<const BaseField*>(&object))
        return field->parent();
    if (const auto* route = dynamic_cast<const BaseRoute*>(&object))
        return route->parent();
    if (const auto* connection = dynamic_cast<const BaseRouteConnection*>(&object))
        return connection->parent();
    if (const auto* link = dynamic_cast<const BaseSpecLink*>(&object))
        return link->parent();
    return nullptr;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Divides v[0..n) by divisor eight at a time without a division: the quotient by the reciprocal,
// refined once by its exact remainder, is the correctly rounded quotient (Markstein), so the
// result is bit for bit what a division gives. Values too small, too large or not finite for the
// remainder to be exact, zeros among them, are divided. Returns how many values it handled.
__attribute__((target("avx2,fma"))) std::size_t divide_fused(double* v, std::size_t n, double divisor)
{
    const __m256d d = _mm256_set1_pd(divisor);
    const __m256d r = _mm256_set1_pd(1.0 / divisor);
    // Magnitudes from 2^-900 to 2^1000 take the fast path. The limits leave room for the products
    // and remainders below to stay clear of underflow and overflow.
    const __m256d low = _mm256_set1_pd(0x1p-900);
    const __m256d high = _mm256_set1_pd(0x1p1000);
    // -0.0 has just the sign bit set, so andnot with it yields the absolute value and negative
    // numbers pass the same range test.
    const __m256d sign = _mm256_set1_pd(-0.0);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Unaligned loads, because a vector's storage need not start on a 32-byte boundary.
        const __m256d x0 = _mm256_loadu_pd(v + i);
        const __m256d x1 = _mm256_loadu_pd(v + i + 4);
        const __m256d m0 = _mm256_andnot_pd(sign, x0);
        const __m256d m1 = _mm256_andnot_pd(sign, x1);
        // Ordered comparisons are false for NaN, so a NaN fails the test and takes the slow path
        // with zeros and infinities.
        const __m256d in0 = _mm256_and_pd(_mm256_cmp_pd(m0, low, _CMP_GE_OQ), _mm256_cmp_pd(m0, high, _CMP_LE_OQ));
        const __m256d in1 = _mm256_and_pd(_mm256_cmp_pd(m1, low, _CMP_GE_OQ), _mm256_cmp_pd(m1, high, _CMP_LE_OQ));
        // The eight values stand or fall together: the masks of both halves are joined, and a
        // single zero among them sends all eight to plain division.
        if (_mm256_movemask_pd(_mm256_and_pd(in0, in1)) != 0xF) {
            for (std::size_t k = i; k < i + 8; ++k)
                v[k] /= divisor;
            continue;
        }
        const __m256d q0 = _mm256_mul_pd(x0, r);
        const __m256d q1 = _mm256_mul_pd(x1, r);
        // Here q0 is the first quotient x * r, the inner step gives the remainder x - q0 * d in
        // one rounding, and the outer adds remainder * r to q0. Separate multiplications and
        // additions would round the remainder away and lose the exact result.
        _mm256_storeu_pd(v + i, _mm256_fmadd_pd(_mm256_fnmadd_pd(q0, d, x0), r, q0));
        _mm256_storeu_pd(v + i + 4, _mm256_fmadd_pd(_mm256_fnmadd_pd(q1, d, x1), r, q1));
    }
    // A multiple of eight: for 20 values it returns 16, and the caller divides the last four.
    return i;
}
#endif

// Divides every value by divisor (a number near 1), exactly as one division each would.
void divide_all(std::vector<double>& values, double divisor)
{
    double* v = values.data();
    const std::size_t n = values.size();
    std::size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    // Asked of the processor once per run. The fast function is compiled for AVX2 and FMA whatever
    // the build targets, so calling it without this test could stop the program on an illegal
    // instruction.
    static const bool fused = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (fused)
        i = divide_fused(v, n, divisor);
#endif
    // Finishes what the fast path left over, or does the whole array where there is none. Both
    // give the same bits, so results do not depend on the machine.
    for (; i < n; ++i)
        v[i] /= divisor;
}

// Climbs one owner at a time until a database turns up; an object that is itself a database is
// returned at once. A null object, or a chain that ends early, throws. Holding the pointer by
// value keeps the current object alive while its owner is fetched.
std::shared_ptr<BaseDatabase> database_of(std::shared_ptr<BaseObject> object)
{
    while (object) {
        if (auto database = std::dynamic_pointer_cast<BaseDatabase>(object))
            return database;
        object = owner_of(*object);
    }
    throw Error(QCoreApplication::translate("Storage", "The object belongs to no database"));
}

}  // namespace

// Gives count evenly spaced values with both ends included: 0 to 1000 in 5 values has divisor 4
// and step 250, so 0, 250, 500, 750, 1000.
std::vector<double> linspace(double start, double stop, std::size_t count)
{
    std::vector<double> values(count);
    if (count == 0)
        return values;
    // A single value is the start, not the stop; without this case the divisor would be 0.
    if (count == 1) {
        values[0] = start;
        return values;
    }
    const double divisor = double(count - 1);
    const double delta = stop - start;
    const double step = delta / divisor;
    double* out = values.data();
    // The step is 0 when both ends are equal, or when their distance is so small that the division
    // underflows. Scaling by delta last then keeps what the zero step would lose.
    if (step == 0) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = double(i) / divisor * delta + start;
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = double(i) * step + start;
    }
    // Set outright, since the multiplication may miss the stop by a rounding error.
    out[count - 1] = stop;
    return values;
}

// The settings come from the measurement's own info, not from what the specification says today.
// The info is read only once the array is known to exist.
std::optional<BaseProject::ArrayWithSettings> BaseProject::get_array_with_settings(
    const std::shared_ptr<BaseObject>& parent_object, const QString& index) const
{
    std::optional<RawData> raw = get_raw_data(parent_object, index);
    if (!raw)
        return std::nullopt;
    const DataInfo info = get_data_info(parent_object, index);
    return ArrayWithSettings{std::move(*raw), info.capt_type, info.capt_units_type, info.capt_range_type,
                             info.capt_parameters};
}

std::optional<DisplayData> BaseProject::get_data(const std::shared_ptr<BaseObject>& parent_object,
                                                 const QString& index) const
{
    std::optional<ArrayWithSettings> stored = get_array_with_settings(parent_object, index);
    if (!stored)
        return std::nullopt;
    // Only raw.data and, for one range, raw.pha are moved out of the stored value below; the
    // settings read through this reference stay intact.
    const ArrayWithSettings& info = *stored;
    const RangeEntry& range = range_entry(info.capt_type, info.capt_range_type);
    const std::shared_ptr<BaseDatabase> database = database_of(parent_object);

    // The read array becomes the result: scaled in place, never copied.
    DisplayData result;
    result.y = std::move(stored->raw.data);
    // Two conditions must hold: the range marks its array as following the representation, and the
    // units type has one. A stored 10 then becomes about 7.07 as root mean square or 20 as peak to
    // peak.
    if (range.array_modifier == ArrayModifier::REPRESENTATION && has_representation(info.capt_units_type)) {
        const int representation = database->collector_units_types()[std::size_t(info.capt_units_type)];
        if (representation == ROOT_MEAN_SQUARE)
            divide_all(result.y, sqrt_2);
        else if (representation == PEAK_TO_PEAK)
            for (double& value : result.y)
                value *= 2.0;
    }

    const std::size_t count = result.y.size();
    const CaptureParameters& p = info.capt_parameters;
    // Which capture parameter ends the axis depends on the range: p[0] for an envelope, p[1] for
    // the other spectra, p[2] for a waveform. Every axis gets as many points as there are values.
    if (info.capt_type == code(CaptureType::SPECTRUM)) {
        if (info.capt_range_type == code(RangeType::ENVELOPE)) {
            result.x = linspace(0.0, double(p[0]), count);
        } else if (info.capt_range_type == code(RangeType::HARMONIC_SYNCHRONOUS)) {
            // Stored in hundredths of a harmonic order.
            result.x = linspace(0.0, double(p[1]) / 100.0, count);
            result.pha = std::move(stored->raw.pha);
        } else {
            result.x = linspace(0.0, double(p[1]), count);
        }
    } else if (info.capt_type == code(CaptureType::WAVEFORM)) {
        result.x = linspace(0.0, double(p[2]), count);
    } else {
        // Without a known axis the values are numbered from 0.
        result.x.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            result.x[i] = double(i);
    }
    return result;
}

// The questions build on each other: parameters are checked only for reliable data, and the alert
// status is read only when both hold. Members not reached keep their defaults, so an absent alert
// status does not mean there is no alert. The time is read in every case.
DataStanding BaseProject::get_data_standing(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                            const QString& index) const
{
    DataStanding standing;
    standing.reliable = get_data_reliability_status(spec, index);
    if (standing.reliable) {
        standing.parameters_valid = get_data_parameters_validity_status(spec, index);
        if (standing.parameters_valid)
            standing.alert_status = get_data_alert_status(spec, index);
    }
    standing.datetime = get_data_parameter(spec, index, QStringLiteral("datetime"));
    return standing;
}

namespace {

// Gives the text if the parameter holds one, and nothing for a value of another type.
std::optional<QString> text_of(const ParameterValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return std::nullopt;
}

}  // namespace

// Gives no hold, so callers have to cope with a null pointer.
std::unique_ptr<RatingRulesHold> BaseProject::hold_rating_rules(const std::shared_ptr<BaseCaptureSpecification>&)
{
    return nullptr;
}

std::unique_ptr<StructureHold> BaseProject::hold_structure()
{
    return nullptr;
}

// Rates every measurement of the specification afresh but touches only the status that part names,
// and writes it only where it differs. The return value tells whether anything was written. With
// rated given, the list is emptied first and receives one standing per key, in key order.
bool BaseProject::rate_stored_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const RatingRules& rules,
                                   RatedPart part, QList<RatedStanding>* rated, std::optional<AlertStatus> undated)
{
    bool changed = false;
    const QStringList keys = get_data_index_list(spec);
    if (rated) {
        rated->clear();
        rated->reserve(keys.size());
    }
    for (const QString& key : keys) {
        // The rules are passed in ready made, so the walk to the database is not repeated for each
        // measurement.
        const DataRating rating = rate_scalar_values(rules, get_raw_scalar_data(spec, key));
        if (part == RatedPart::RELIABILITY) {
            if (get_data_reliability_status(spec, key) != rating.reliable) {
                set_data_reliability_status(spec, key, rating.reliable);
                changed = true;
            }
        } else if (get_data_alert_status(spec, key) != rating.alert_status) {
            set_data_alert_status(spec, key, rating.alert_status);
            changed = true;
        }
        if (!rated)
            continue;
        RatedStanding standing;
        standing.key = key;
        // The status just rated is taken from the rating; the other one is read from storage. A
        // read that yields nothing leaves the member unset, and the members depending on it are
        // then skipped as well.
        standing.reliable = part == RatedPart::RELIABILITY
                                ? std::optional<bool>(rating.reliable)
                                : unless_failing([&] { return get_data_reliability_status(spec, key); });
        if (standing.reliable.value_or(false))
            standing.parameters_valid =
                unless_failing([&] { return get_data_parameters_validity_status(spec, key); });
        if (standing.parameters_valid.value_or(false)) {
            standing.alert_status = part == RatedPart::ALERT_STATUS
                                        ? std::optional<AlertStatus>(rating.alert_status)
                                        : unless_failing([&] { return get_data_alert_status(spec, key); });
            // The time is an extra read, so it is left out for the status given as undated. When
            // undated is not set, it differs from every status and all rated measurements get
            // their time.
            if (standing.alert_status && standing.alert_status != undated)
                if (auto datetime =
                        unless_failing([&] { return get_data_parameter(spec, key, QStringLiteral("datetime")); }))
                    standing.datetime = text_of(*datetime);
        }
        rated->append(std::move(standing));
    }
    return changed;
}

// Keeps the order of indices, and a key given twice comes back twice. With b, c and d held, asking
// for d, a, b gives d, b. The set spares a search through the whole list for each index.
QStringList BaseProject::held_data_keys(const std::shared_ptr<BaseObject>& parent_object,
                                        const QStringList& indices) const
{
    const QStringList keys = get_data_index_list(parent_object);
    const QSet<QString> held(keys.begin(), keys.end());
    QStringList found;
    for (const QString& index : indices)
        if (held.contains(index))
            found.append(index);
    return found;
}

BaseProject::LastDataKeys BaseProject::last_data_keys(const std::shared_ptr<BaseObject>& parent_object,
                                                      qsizetype count) const
{
    const QStringList keys = get_data_index_list(parent_object);
    // For 10 keys and a count of 3 this starts at 7 and returns the last three with false, as
    // earlier ones remain. A count of 20 starts at 0 and returns all with true. A negative count
    // is taken as 0.
    const qsizetype from = std::max(qsizetype(0), keys.size() - std::max(qsizetype(0), count));
    return {keys.mid(from), from == 0};
}

// The standings match indices one to one, so callers may pair them by position.
QList<DataStanding> BaseProject::get_data_standings(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                   const QStringList& indices) const
{
    QList<DataStanding> standings;
    standings.reserve(indices.size());
    for (const QString& index : indices)
        standings.append(get_data_standing(spec, index));
    return standings;
}

// One summary per index, in the given order. The time is always read; codes and scalar values cost
// further reads and are fetched only when parts asks for them.
QList<DataSummary> BaseProject::get_data_summaries(const std::shared_ptr<BaseObject>& parent_object,
                                                   const QStringList& indices, const DataSummaryParts& parts) const
{
    QList<DataSummary> summaries;
    summaries.reserve(indices.size());
    for (const QString& index : indices) {
        DataSummary summary;
        summary.datetime = get_data_parameter(parent_object, index, QStringLiteral("datetime"));
        if (parts.codes) {
            const DataInfo info = get_data_info(parent_object, index);
            summary.capt_type = info.capt_type;
            summary.capt_range_type = info.capt_range_type;
            summary.capt_units_type = info.capt_units_type;
        }
        if (parts.scalar_data)
            summary.raw_scalar_data = get_raw_scalar_data(parent_object, index);
        summaries.append(std::move(summary));
    }
    return summaries;
}

// The kind is checked before the info is read, so an object other than a specification costs no
// read.
std::optional<ScalarValues> BaseProject::get_scalar_data(const std::shared_ptr<BaseObject>& parent_object,
                                                         const QString& index) const
{
    if (!std::dynamic_pointer_cast<BaseCaptureSpecification>(parent_object))
        return std::nullopt;
    return get_scalar_data(parent_object, index, get_data_info(parent_object, index));
}

// For callers that already have the info. The values are converted by the codes they were measured
// with, so a later change of the specification's capture type does not alter how old measurements
// appear.
std::optional<ScalarValues> BaseProject::get_scalar_data(const std::shared_ptr<BaseObject>& parent_object,
                                                         const QString& index, const DataInfo& info) const
{
    const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(parent_object);
    if (!spec)
        return std::nullopt;
    ScalarValues recorded = get_raw_scalar_data(parent_object, index);
    return presented_scalar_values(
        measurement_presentation_rules(*spec, info.capt_type, info.capt_range_type, info.capt_units_type),
        std::move(recorded));
}

// Brings given values into the form they have after being stored, so the two can be compared or
// rated alike.
ScalarValues recorded_scalar_values(const ScalarValues& given)
{
    ScalarValues recorded;
    for (std::size_t i = 0; i < given.size(); ++i) {
        // An absent value is stored as NaN and reads back absent.
        if (given[i] && !std::isnan(*given[i]))
            recorded[i] = as_stored_float(*given[i]);
    }
    return recorded;
}

namespace {

// The conversion of the database above `spec` for values of `units_type` over the slots of the
// range entry `range_of` gives, asked only where values are converted; none where it gives null.
template <typename RangeOf>
RatingRules conversion_rules(const BaseCaptureSpecification& spec, int units_type, RangeOf range_of)
{
    // These rules leave values as recorded, and they are returned if a parent is missing, the
    // units have no representation or no range is found. Only the end of the function sets
    // converted.
    RatingRules rules;
    const std::shared_ptr<BasePoint> point = spec.parent();
    const std::shared_ptr<BaseUnit> unit = point ? point->parent() : nullptr;
    const std::shared_ptr<BaseDatabase> database = unit ? unit->parent() : nullptr;
    if (!database || !has_representation(units_type))
        return rules;

    const auto slot = std::size_t(units_type);
    const int representation = database->collector_units_types()[slot];
    const float zero_level = database->collector_zero_db_levels()[slot];
    // Called as late as this because the lookup is needless for values that are not converted.
    const RangeEntry* range = range_of();
    if (!range)
        return rules;
    rules.converted = true;
    rules.zero_level = zero_level;
    // Another representation type leaves the values as recorded.
    rules.factor = representation == ROOT_MEAN_SQUARE ? 1.0 / sqrt_2 : representation == PEAK_TO_PEAK ? 2.0 : 1.0;
    const auto& names = range->values_names;
    // Bounded by both sizes, as the range may name fewer values than there are slots. Slots
    // beyond, or without a name, keep their default flags.
    for (std::size_t i = 0; i < names.size() && i < rules.representation.size(); ++i) {
        rules.representation[i] = names[i] && names[i]->modifier == ScalarModifier::REPRESENTATION;
        rules.decibel[i] = names[i] && names[i]->modifier == ScalarModifier::DECIBEL;
    }
    return rules;
}

}  // namespace

// Looks the codes up with find, so a measurement whose codes are not described yields no range and
// is shown as recorded.
RatingRules measurement_presentation_rules(const BaseCaptureSpecification& spec, int capt_type, int capt_range_type,
                                           int units_type)
{
    return conversion_rules(spec, units_type, [&]() -> const RangeEntry* {
        const CaptureTypeEntry* capture = pellix_description().parameters_dict.find(capt_type);
        return capture ? capture->range_types.find(capt_range_type) : nullptr;
    });
}

// Uses the specification's present codes and range_entry, which returns a reference, so the range
// is never null here.
RatingRules presentation_rules(const BaseCaptureSpecification& spec)
{
    return conversion_rules(spec, spec.capt_units_type(),
                            [&] { return &range_entry(spec.capt_type(), spec.capt_range_type()); });
}

// Slots are handled separately: scaled by the factor, turned into decibels, or left alone. Absent
// values stay absent.
ScalarValues presented_scalar_values(const RatingRules& rules, ScalarValues recorded)
{
    if (!rules.converted)
        return recorded;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        std::optional<double>& value = recorded[i];
        if (!value)
            continue;
        if (rules.representation[i]) {
            *value *= rules.factor;
        } else if (rules.decibel[i]) {
            // Defined for a positive value against a positive zero level; otherwise absent.
            const bool defined = *value > 0.0 && rules.zero_level > 0.0;
            // A value of 10 against a zero level of 0.01 gives 20 * log10(1000) = 60 dB. The
            // finite check that follows catches a quotient that overflows or an infinite input.
            const double decibels = defined ? 20.0 * std::log10(*value / rules.zero_level) : 0.0;
            if (defined && std::isfinite(decibels))
                value = decibels;
            else
                value.reset();
        }
    }
    return recorded;
}

ScalarValues presented_scalar_values(const BaseCaptureSpecification& spec, ScalarValues recorded)
{
    return presented_scalar_values(presentation_rules(spec), std::move(recorded));
}

// Adds the limits and alert settings to the presentation rules. Reading them once lets many
// measurements be rated without going back to the specification.
RatingRules rating_rules(const BaseCaptureSpecification& spec)
{
    RatingRules rules = presentation_rules(spec);
    rules.min_valid_enabled = spec.min_valid_enabled();
    rules.min_valid_value = spec.min_valid_value();
    rules.max_valid_enabled = spec.max_valid_enabled();
    rules.max_valid_value = spec.max_valid_value();
    rules.alert_type = spec.alert_type();
    rules.alert_levels_enabled = spec.alert_levels_enabled();
    rules.alert_levels = spec.alert_levels();
    return rules;
}

DataRating rate_scalar_values(const RatingRules& rules, const ScalarValues& recorded)
{
    // Conversion comes before judging, so limits and alert levels are compared in the units the
    // user sees. Reliability looks at the first slot alone, while the alert status receives all of
    // them.
    const ScalarNumbers judged = scalar_numbers(presented_scalar_values(rules, recorded));
    return {is_reliable(judged[0], rules.min_valid_enabled, rules.min_valid_value, rules.max_valid_enabled,
                        rules.max_valid_value),
            get_alert_status(judged, rules.alert_type, rules.alert_levels_enabled, rules.alert_levels)};
}

DataRating rate_scalar_values(const BaseCaptureSpecification& spec, const ScalarValues& recorded)
{
    return rate_scalar_values(rating_rules(spec), recorded);
}

// Searches the list in order and returns the first match, or null if there is none.
std::shared_ptr<BaseDatabase> BaseProject::database_by_glid(quint64 glid) const
{
    for (const auto& database : databases_list())
        if (database->glid() == glid)
            return database;
    return nullptr;
}

// Throws in two cases with different messages: no database above the object, or a database without
// a project. The result is therefore never null.
std::shared_ptr<BaseProject> project_of_object(const std::shared_ptr<BaseObject>& database_object)
{
    if (auto project = database_of(database_object)->parent())
        return project;
    throw Error(QCoreApplication::translate("Storage", "The database belongs to no project"));
}

// Gives unit, point and specification names joined by slashes, as in "Pump / Bearing / Velocity".
// Missing parents shorten the path instead of raising an error, so it also works for a detached
// specification.
QString spec_path(const BaseCaptureSpecification& spec)
{
    QStringList names{spec.name()};
    if (const auto point = spec.parent()) {
        names.prepend(point->name());
        if (const auto unit = point->parent())
            names.prepend(unit->name());
    }
    return names.join(QStringLiteral(" / "));
}

}  // namespace tervalis
