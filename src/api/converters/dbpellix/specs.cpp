// Capture specifications onto collector records.

#include "api/converters/dbpellix/fitting.h"
#include "api/converters/dbpellix/upload.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/files/pellix/default/defaults.h"
#include "api/files/pellix/description/description.h"

#include <limits>

namespace tervalis::pellix {
namespace {

using detail::Fitting;
using detail::write_different;
namespace d = description;

// Builds a collector record from a capture specification, or brings an existing one up to date.
// Both ways go through spec_values, which works out the compared values in the form the record
// holds and throws on the first that does not fit. convert_spec then fills a copy of the default
// record and adds ids, data count and link, while update_spec writes just the fields that differ.
// A value written by one and not by the other would make a fresh record look changed, so a new
// field belongs in SpecValues and in both functions.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr int temperature_capture = int(CaptureType::TEMPERATURE);

// The cast checks no range, so it is for enum members, while project values go through
// Fitting::number. The result is a std::uint8_t because write_different takes the field and the
// value as one and the same type.
template <class E>
constexpr std::uint8_t code(E member)
{
    return static_cast<std::uint8_t>(member);
}

// What update_spec compares, as the record holds it, in the order it compares them.
struct SpecValues {
    std::optional<QString> ident;
    std::optional<QString> descript;
    // The defaults are real record values, not placeholders: update_spec compares them too, so a
    // limit switched off later overwrites the old number with NaN.
    float minvalid = nan;
    float maxvalid = nan;
    std::uint8_t altype = code(d::SignalizationType::UNKNOWN);
    std::array<float, 4> levels{nan, nan, nan, nan};
    std::array<float, 2> rellevels{nan, nan};
    std::uint8_t type = 0;
    std::uint8_t integ = 0;
    std::uint8_t range = 0;
    std::uint8_t res = 0;
    // Stays 255 for every capture other than a temperature.
    std::uint8_t surface = 255;
    std::array<float, 3> parameters{nan, nan, nan};
    std::uint8_t trtype = code(d::LaunchType::FREE);
    std::uint8_t trmode = 255;
    std::uint8_t trslope = 255;
    std::uint8_t wind = code(d::WindowTypes::HANN);
    // Averaging stays 0 for temperature captures and for type codes above it.
    std::uint8_t avtype = 0;
    std::uint16_t avno = 0;
    DateTime timestamp;
};

// Each value where its switch is on, NaN elsewhere.
template <std::size_t N>
std::array<float, N> switched(const std::array<float, N>& values, const std::array<bool, N>& enabled)
{
    // Values {1, 2, 3, 4} with switches {on, off, on, off} give {1, NaN, 3, NaN}; the number
    // behind a switched-off level does not reach the record.
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = enabled[i] ? values[i] : nan;
    return out;
}

// Reads the specification alone and writes to no record, so a ConversionError from here leaves
// nothing half done. The branches override just what differs from the defaults of SpecValues.
SpecValues spec_values(const BaseCaptureSpecification& spec, const Fitting& fit)
{
    SpecValues v;
    // The sizes count the closing zero: a name may have 8 characters, a description 40.
    v.ident = fit.text<9>(spec.name(), "name");
    v.descript = fit.text<41>(spec.description(), "description");
    v.minvalid = spec.min_valid_enabled() ? spec.min_valid_value() : nan;
    v.maxvalid = spec.max_valid_enabled() ? spec.max_valid_value() : nan;

    // Checked as 0 to 255 before one is taken off, so the result is 0 to 254 and always fits: type
    // 1 is written as 0, type 3 as 2. Type 0 skips the block and keeps the unknown type with NaN
    // levels.
    const int alert_type = fit.number<std::uint8_t>(spec.alert_type(), "alert_type");
    if (alert_type != 0) {
        v.altype = std::uint8_t(alert_type - 1);
        v.levels = switched(spec.alert_levels(), spec.alert_levels_enabled());
        v.rellevels = switched(spec.alert_relative_levels(), spec.alert_relative_levels_enabled());
    }

    const int capt_type = spec.capt_type();
    if (capt_type == temperature_capture) {
        // The collector measures a temperature as an overall level in degrees Celsius.
        v.type = code(d::MeasureTypes::PEAK);
        v.integ = code(d::UnitsOfMeasure::C);
        v.range = code(d::RangeTypes::STANDARD);
        v.res = 4;
        v.surface = fit.number<std::uint8_t>(spec.capt_temp_surface_type(), "capt_temp_surface_type");
    } else {
        v.type = fit.number<std::uint8_t>(capt_type, "capt_type");
        v.integ = fit.number<std::uint8_t>(spec.capt_units_type(), "capt_units_type");
        v.range = fit.number<std::uint8_t>(spec.capt_range_type(), "capt_range_type");
        v.res = fit.number<std::uint8_t>(spec.capt_resolution_type(), "capt_resolution_type");
        v.parameters = spec.capt_parameters();
    }

    // This range replaces the free start and the Hann window with a threshold trigger on the
    // positive front and a rectangular window. The four values are set together.
    if (spec.capt_range_type() == int(RangeType::HARMONIC_SYNCHRONOUS)) {
        v.trtype = code(d::LaunchType::THRESHOLD);
        v.trmode = code(d::LaunchMode::LAUNCH);
        v.trslope = code(d::LaunchFront::POSITIVE);
        v.wind = code(d::WindowTypes::RECTANGULAR);
    }

    // Relies on the order of the capture type codes: those below TEMPERATURE have averaging. A new
    // type's code decides on which side it falls.
    if (capt_type < temperature_capture) {
        v.avtype = fit.number<std::uint8_t>(spec.average_type(), "average_type");
        v.avno = fit.number<std::uint16_t>(spec.average_count(), "average_count");
    }
    v.timestamp = fit.time(spec.last_change_datetime(), "last_change_datetime");
    return v;
}

}  // namespace

// The parents are resolved first, so a specification without a point, unit or database throws
// before any value is looked at.
capture_spec_struct convert_spec(const BaseCaptureSpecification& spec)
{
    const Fitting fit(spec);
    const auto point = fit.present(spec.parent(), detail::missing_point);
    const auto [unit, database] = detail::unit_and_database(fit, point->parent());
    const SpecValues v = spec_values(spec, fit);

    // The parent ids go in top first, unit and then point; swapped, they would still compile and
    // put the record under other parents.
    capture_spec_struct record = detail::new_record(
        default_capture_spec(), database->glid(), fit.id(spec.pellix_id(), "pellix_id"),
        {fit.id(unit->pellix_id(), "unit pellix_id"), fit.id(point->pellix_id(), "point pellix_id")});
    record.header.timestamp = v.timestamp;
    record.ident = v.ident;
    record.descript = v.descript;
    record.avtype = v.avtype;
    record.avno = v.avno;
    record.minvalid = v.minvalid;
    record.maxvalid = v.maxvalid;
    record.altype = v.altype;
    record.level1 = v.levels[0];
    record.level2 = v.levels[1];
    record.level3 = v.levels[2];
    record.level4 = v.levels[3];
    record.rellevel1 = v.rellevels[0];
    record.rellevel2 = v.rellevels[1];
    record.capt.mode = code(d::MeasureMods::GENERAL);
    record.capt.type = v.type;
    record.capt.integ = v.integ;
    record.capt.range = v.range;
    record.capt.res = v.res;
    record.capt.surface = v.surface;
    record.capt.par1 = v.parameters[0];
    record.capt.par2 = v.parameters[1];
    record.capt.par3 = v.parameters[2];
    record.trtype = v.trtype;
    record.trmode = v.trmode;
    record.trslope = v.trslope;
    record.capt.wind = v.wind;
    record.nodth = fit.number<std::uint16_t>(spec.data_count(), "data_count");
    // The link is kept as a pair, point id and then specification id. Without a link the default
    // record's smeasureid stays.
    if (const auto link = spec.spec_link()) {
        const auto link_point = fit.present(link->parent(), detail::missing_link_point);
        record.smeasureid = {fit.id(link_point->pellix_id(), "spec_link point pellix_id"),
                             fit.id(link->pellix_id(), "spec_link pellix_id")};
    }
    return record;
}

// The values are compared in two groups, so that the caller can tell a change of name or limits
// from one that alters the measuring.
SpecUpdate update_spec(CaptureSpecEntry& spec_entry, const BaseCaptureSpecification& spec)
{
    const Fitting fit(spec);
    const SpecValues v = spec_values(spec, fit);

    // Taken only after spec_values has returned, since writes through this reference change the
    // entry at once.
    capture_spec_struct& record = spec_entry.container();
    bool changed = false;
    // The |= matters: it runs each write even when an earlier one has already reported a change,
    // where || would stop at the first.
    changed |= write_different(record.ident, v.ident);
    changed |= write_different(record.descript, v.descript);
    // NaN against NaN counts as equal here; with a plain == a disabled limit would be rewritten on
    // every update.
    changed |= write_different(record.minvalid, v.minvalid);
    changed |= write_different(record.maxvalid, v.maxvalid);
    changed |= write_different(record.altype, v.altype);
    changed |= write_different(record.level1, v.levels[0]);
    changed |= write_different(record.level2, v.levels[1]);
    changed |= write_different(record.level3, v.levels[2]);
    changed |= write_different(record.level4, v.levels[3]);
    changed |= write_different(record.rellevel1, v.rellevels[0]);
    changed |= write_different(record.rellevel2, v.rellevels[1]);

    bool fundamental = false;
    fundamental |= write_different(record.capt.mode, code(d::MeasureMods::GENERAL));
    fundamental |= write_different(record.capt.type, v.type);
    fundamental |= write_different(record.capt.integ, v.integ);
    fundamental |= write_different(record.capt.range, v.range);
    fundamental |= write_different(record.capt.res, v.res);
    fundamental |= write_different(record.capt.surface, v.surface);
    fundamental |= write_different(record.capt.par1, v.parameters[0]);
    fundamental |= write_different(record.capt.par2, v.parameters[1]);
    fundamental |= write_different(record.capt.par3, v.parameters[2]);
    fundamental |= write_different(record.trtype, v.trtype);
    fundamental |= write_different(record.trmode, v.trmode);
    fundamental |= write_different(record.trslope, v.trslope);
    fundamental |= write_different(record.capt.wind, v.wind);
    fundamental |= write_different(record.avtype, v.avtype);
    fundamental |= write_different(record.avno, v.avno);

    // A new ident alone gives {true, false}; a new avno gives {true, true}. If only the last
    // change time differs, nothing is written and the record keeps its old stamp.
    changed |= fundamental;
    if (changed)
        record.header.timestamp = v.timestamp;
    return {changed, fundamental};
}

}  // namespace tervalis::pellix
