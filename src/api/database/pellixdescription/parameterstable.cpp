/*
 * Builds the nested table that says, for each capture type, range and units type, which scalar
 * values exist and which parameters, averaging and resolution can be set. Marked source strings go
 * through t() to become translated names, then through value() and Field into fixed-size slot
 * arrays, which the functions per capture type wrap into units, range and capture entries.
 * build_parameters_dict() collects those entries under their codes. Slot positions carry meaning:
 * wherever they occur, Spread sits in scalar slot 4 and Temperature in slot 5. Nothing is cached
 * between calls, so a build gives a fresh table in the language active at that moment.
 */
#include "api/database/pellixdescription/parameterstable.h"

#include <QCoreApplication>

namespace tervalis::detail {

namespace {

// Capture type names.
constexpr const char* MANUAL_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Manual");
// The macro only marks the text for extraction and yields the untranslated pointer, which is why
// these can be constexpr. The translation happens later, when t() runs during a build.
constexpr const char* OVERALL_LEVEL_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Overall Level");
constexpr const char* CREST_FACTOR_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Crest Factor");
constexpr const char* KURTOSIS_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Kurtosis");
constexpr const char* AMPLITUDE_PHASE_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Amplitude/Phase");
constexpr const char* SPECTRUM_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Spectrum");
constexpr const char* WAVEFORM_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Waveform");
// Serves both as the capture type name and as the name of the scalar in slot 5.
// PellixDescription::value_units() recognizes a temperature scalar by comparing these two texts,
// so both must keep coming from this one constant.
constexpr const char* TEMPERATURE_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Temperature");

// Range names; one range code has different names under different capture types.
constexpr const char* STANDARD_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Standard");
// Code 1 (FREQUENCY_TEMPORAL) reads "Frequency" for overall level and spectrum but "Temporal" for
// crest factor, kurtosis and waveform. Code 2 likewise reads "Harmonic" for amplitude/phase and
// spectrum but "Synchronous" for waveform.
constexpr const char* FREQUENCY_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Frequency");
constexpr const char* TEMPORAL_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Temporal");
constexpr const char* HARMONIC_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Harmonic");
constexpr const char* SYNCHRONOUS_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Synchronous");
constexpr const char* ENVELOPE_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Envelope");
constexpr const char* ONE_THIRD_OCTAVE_NAME = QT_TRANSLATE_NOOP("PellixDescription", "One-third octave");

// Scalar value names (the capture type names above serve as well).
constexpr const char* SPECIFIED_VALUE = QT_TRANSLATE_NOOP("PellixDescription", "Specified value");
// These three names carry the unit in their text. Their scalars have no modifier, so value_units()
// returns an empty string for them and no second unit is added.
constexpr const char* OL_ACCELERATION = QT_TRANSLATE_NOOP("PellixDescription", "OL m/s²");
constexpr const char* OL_VELOCITY = QT_TRANSLATE_NOOP("PellixDescription", "OL mm/s");
constexpr const char* OL_DISPLACEMENT = QT_TRANSLATE_NOOP("PellixDescription", "OL µm");
constexpr const char* SPREAD = QT_TRANSLATE_NOOP("PellixDescription", "Spread");
constexpr const char* ROOT_MEAN_SQUARE = QT_TRANSLATE_NOOP("PellixDescription", "Root Mean Square");
constexpr const char* AMPLITUDE_X1 = QT_TRANSLATE_NOOP("PellixDescription", "Amplitude x1");
constexpr const char* PHASE_X1 = QT_TRANSLATE_NOOP("PellixDescription", "Phase x1");
constexpr const char* AMPLITUDE_X2 = QT_TRANSLATE_NOOP("PellixDescription", "Amplitude x2");
constexpr const char* PHASE_X2 = QT_TRANSLATE_NOOP("PellixDescription", "Phase x2");
constexpr const char* MODULATION_DB = QT_TRANSLATE_NOOP("PellixDescription", "Modulation (dB)");
constexpr const char* DENSITY_DB = QT_TRANSLATE_NOOP("PellixDescription", "Density (dB)");
constexpr const char* DENSITY = QT_TRANSLATE_NOOP("PellixDescription", "Density");
constexpr const char* MODULATION = QT_TRANSLATE_NOOP("PellixDescription", "Modulation");
constexpr const char* POWER_DB = QT_TRANSLATE_NOOP("PellixDescription", "Power (dB)");
constexpr const char* POWER = QT_TRANSLATE_NOOP("PellixDescription", "Power");

// Capture parameter names.
constexpr const char* LOWER_HZ = QT_TRANSLATE_NOOP("PellixDescription", "Lower (Hz)");
constexpr const char* UPPER_HZ = QT_TRANSLATE_NOOP("PellixDescription", "Upper (Hz)");
constexpr const char* PERIOD_MS = QT_TRANSLATE_NOOP("PellixDescription", "Period (ms)");
constexpr const char* HARM_X1_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Harm (x1)");
constexpr const char* HARM_X2_NAME = QT_TRANSLATE_NOOP("PellixDescription", "Harm (x2)");
constexpr const char* LOWER_HARM = QT_TRANSLATE_NOOP("PellixDescription", "Lower (Harm)");
constexpr const char* UPPER_HARM = QT_TRANSLATE_NOOP("PellixDescription", "Upper (Harm)");
constexpr const char* RANGE_HZ = QT_TRANSLATE_NOOP("PellixDescription", "Range (Hz)");
constexpr const char* FILTER_HZ = QT_TRANSLATE_NOOP("PellixDescription", "Filter (Hz)");
constexpr const char* PERIOD_TURN = QT_TRANSLATE_NOOP("PellixDescription", "Period (turn)");

// One marker for every kind of optional member: an unused scalar or parameter slot, a missing
// array multiplier index or array modifier, and a units entry without a resolution.
constexpr std::nullopt_t EMPTY = std::nullopt;

using enum ParameterDependence;
using enum ScalarModifier;
using ScalarSlots = std::array<std::optional<ScalarData>, SCALAR_SLOTS>;
using ParameterSlots = std::array<std::optional<ParameterField>, PARAMETER_SLOTS>;
using Units = CodeMap<UnitsType, UnitsEntry>;

// Alert type codes 0 to 4; code 5, "Outside the Sector", is allowed for amplitude/phase alone.
// These vectors are filled by dynamic initialization, so the table must not be built from a static
// initializer of another source file, where they may still be empty.
const std::vector<int> ALL_ALERT_TYPES_BUT_SECTOR{0, 1, 2, 3, 4};
// Averaging codes are positions in AVERAGING_TYPES_NAMES: 0 without averaging, 1 linear, 2 peak, 3
// exponential.
const std::vector<int> ALL_AVERAGING_TYPES{0, 1, 2, 3};
const std::vector<int> NO_AND_LINEAR_AVERAGING{0, 1};
constexpr CountRange AVERAGES_0_TO_10240{0, 10240};
const std::vector<double> LOWER_FREQUENCY_CHOICES{2, 500, 2500};

QString t(const char* source)
{
    return description_text(source);
}

// Makes a filled scalar slot with the middle text left empty. The unqualified NONE is
// ScalarModifier::NONE, brought in by using enum; ArrayModifier has members of the same names, so
// those are written qualified below.
std::optional<ScalarData> value(const char* name, ScalarModifier modifier = NONE)
{
    return ScalarData{t(name), QString(), modifier};
}

// Builds one capture parameter field; every field not set keeps its default.
class Field {
public:
    // Translates the name at once, so a Field belongs to the language of the build that creates
    // it.
    explicit Field(const char* name) { field_.name = t(name); }

    // A field that is locked without fixed() gets no value here, so it also carries a rule, as
    // Harm (x2) and the upper frequency of a waveform do.
    Field& locked()
    {
        field_.editable = false;
        return *this;
    }
    // Sets the value only and does not make the field read-only; the fixed bands and periods call
    // locked() as well.
    Field& fixed(double value)
    {
        field_.fixed_value = value;
        return *this;
    }
    Field& bounds(double min_value, double max_value)
    {
        field_.min_value = min_value;
        field_.max_value = max_value;
        return *this;
    }
    // A field holds a single rule, so a second call replaces the first.
    Field& rule(ParameterDependence dependence)
    {
        field_.parameter_dependence = dependence;
        return *this;
    }
    Field& multiplier(double save_multiplier)
    {
        field_.save_multiplier = save_multiplier;
        return *this;
    }
    Field& input(ParameterInputType input_type)
    {
        field_.input_type = input_type;
        return *this;
    }
    Field& choices(const std::vector<double>& values)
    {
        field_.combobox_values = values;
        return *this;
    }

    // Left implicit so that a Field can stand directly in a ParameterSlots list next to EMPTY. It
    // returns a copy, so one Field, such as the period passed to the lambdas below, can be
    // converted without being used up.
    operator std::optional<ParameterField>() const { return field_; }

private:
    ParameterField field_;
};

// The three vibration units types sharing one units entry.
Units vibration_units(const UnitsEntry& entry)
{
    // Each units type gets its own copy of the entry. Electric, acoustic and other units stay
    // absent, so find() returns nullptr for them.
    return {{UnitsType::ACCELERATION, entry}, {UnitsType::VELOCITY, entry}, {UnitsType::DISPLACEMENT, entry}};
}

// A frequency band the user sets in hertz.
ParameterSlots user_band()
{
    // The limits apply to each field alone and do not order the pair: a lower value of 20000 and
    // an upper value of 0.5 both lie within them. The two rule tags are what relates one frequency
    // to the other.
    return {
        Field(LOWER_HZ).bounds(0.5, 20000).rule(FREQ_MIN),
        Field(UPPER_HZ).bounds(0.5, 40000).rule(FREQ_MAX),
        EMPTY,
    };
}

// A frequency band fixed per units type.
ParameterSlots fixed_band(double lower, double upper)
{
    // Both fields are locked to constants and carry no rule, since no other input can change them.
    return {Field(LOWER_HZ).locked().fixed(lower), Field(UPPER_HZ).locked().fixed(upper), EMPTY};
}

Field lower_frequency_choice(ParameterDependence dependence)
{
    // The setters return a reference to the temporary Field, so a plain return would copy it.
    // std::move lets the result take over its contents before the temporary ends with this
    // statement.
    return std::move(
        Field(LOWER_HZ).rule(dependence).input(ParameterInputType::COMBOBOX).choices(LOWER_FREQUENCY_CHOICES));
}

Field fixed_period()
{
    // The period of the standard ranges: always 100 ms and not editable. The temporal ranges use
    // temporal_period() in the same slot.
    return std::move(Field(PERIOD_MS).locked().fixed(100));
}

Field temporal_period()
{
    // The editable counterpart of fixed_period(), from 10 to 10240 ms.
    return std::move(Field(PERIOD_MS).bounds(10, 10240));
}

Field envelope_filter()
{
    // Shared by the envelope ranges of spectrum and waveform, which both put it in parameter slot
    // 1.
    return std::move(Field(FILTER_HZ).bounds(1000, 25000).input(ParameterInputType::INT));
}

// Units entries: resolution, averaging types, averaging numbers, parameters.
// Range entries: name, scalar slots, array multiplier index, array modifier, cut resolution, units.

CaptureTypeEntry manual()
{
    // The smallest entry: one named value in slot 0, alert type 0 only, and custom units with a
    // default UnitsEntry, which sets no parameters of its own.
    return {t(MANUAL_NAME),
            false,
            {0},
            {{RangeType::STANDARD,
              RangeEntry{t(STANDARD_NAME),
                         {value(SPECIFIED_VALUE), EMPTY, EMPTY, EMPTY, EMPTY, EMPTY},
                         EMPTY,
                         EMPTY,
                         false,
                         {{UnitsType::CUSTOM, UnitsEntry()}}}}}};
}

CaptureTypeEntry overall_level()
{
    // Both ranges share these slots. Overall Level and Spread follow the value representation, so
    // with units type 1 value_units() gives "mm/s" for them, while the temperature in slot 5 gets
    // "°C" whatever the units type.
    const ScalarSlots values{
        value(OVERALL_LEVEL_NAME, REPRESENTATION),
        value(OL_ACCELERATION),
        value(OL_VELOCITY),
        value(OL_DISPLACEMENT),
        value(SPREAD, REPRESENTATION),
        value(TEMPERATURE_NAME),
    };
    // Overall level has no resolution to choose, so only the parameter slots differ between its
    // units entries.
    const auto band = [](const ParameterSlots& parameters) {
        return UnitsEntry{EMPTY, ALL_AVERAGING_TYPES, AVERAGES_0_TO_10240, parameters};
    };
    // The standard range needs a separate band for each units type, for example 10 to 1000 Hz for
    // velocity but 10 to 200 Hz for displacement. The frequency range gives all three the same
    // editable band and can use vibration_units().
    return {t(OVERALL_LEVEL_NAME),
            false,
            ALL_ALERT_TYPES_BUT_SECTOR,
            {
                {RangeType::STANDARD,
                 RangeEntry{t(STANDARD_NAME),
                            values,
                            EMPTY,
                            EMPTY,
                            false,
                            {{UnitsType::ACCELERATION, band(fixed_band(100, 10000))},
                             {UnitsType::VELOCITY, band(fixed_band(10, 1000))},
                             {UnitsType::DISPLACEMENT, band(fixed_band(10, 200))}}}},
                {RangeType::FREQUENCY_TEMPORAL,
                 RangeEntry{t(FREQUENCY_NAME), values, EMPTY, EMPTY, false, vibration_units(band(user_band()))}},
            }};
}

// Crest factor and kurtosis: one shape, differing in names and scalar slots.
CaptureTypeEntry band_statistic(const char* name, const ScalarSlots& values)
{
    // PARAMETERS_FREQUENCY derives the resolution from parameters 1 and 2, so the upper frequency
    // must stay in slot 1 and the period in slot 2. Only the period differs between the two
    // ranges.
    const auto units = [](const Field& period) {
        return vibration_units(UnitsEntry{
            Resolution{ResolutionType::SAMPLE_SIZE, RelativeResolutionType::PARAMETERS_FREQUENCY},
            ALL_AVERAGING_TYPES,
            AVERAGES_0_TO_10240,
            {lower_frequency_choice(FREQ_MIN_COMBOBOX), Field(UPPER_HZ).bounds(0.5, 40000).rule(FREQ_MAX_COMBOBOX),
             period},
        });
    };
    return {t(name),
            false,
            ALL_ALERT_TYPES_BUT_SECTOR,
            {
                {RangeType::STANDARD, RangeEntry{t(STANDARD_NAME), values, EMPTY, EMPTY, false, units(fixed_period())}},
                {RangeType::FREQUENCY_TEMPORAL,
                 RangeEntry{t(TEMPORAL_NAME), values, EMPTY, EMPTY, false, units(temporal_period())}},
            }};
}

CaptureTypeEntry crest_factor()
{
    // Slots 2 and 3 are held open so that Spread and Temperature keep positions 4 and 5.
    return band_statistic(CREST_FACTOR_NAME, {value(CREST_FACTOR_NAME), value(ROOT_MEAN_SQUARE), EMPTY, EMPTY,
                                              value(SPREAD), value(TEMPERATURE_NAME)});
}

CaptureTypeEntry kurtosis()
{
    // Kurtosis has no companion value in slot 1, so value_name(3, 0, 1) returns nullptr.
    return band_statistic(KURTOSIS_NAME,
                          {value(KURTOSIS_NAME), EMPTY, EMPTY, EMPTY, value(SPREAD), value(TEMPERATURE_NAME)});
}

CaptureTypeEntry amplitude_phase()
{
    // Amplitudes follow the value representation, phases do not. Spread has no modifier here,
    // unlike the one of overall level, so value_units() returns no unit for it.
    const ScalarSlots values{
        value(AMPLITUDE_X1, REPRESENTATION),
        value(PHASE_X1),
        value(AMPLITUDE_X2, REPRESENTATION),
        value(PHASE_X2),
        value(SPREAD),
        value(TEMPERATURE_NAME),
    };
    // Harm (x2) is locked and has neither a fixed value nor bounds; its HARM_X2 rule has to supply
    // the value. Both harmonics use the same save multiplier and integer input.
    const UnitsEntry harmonics{
        EMPTY,
        NO_AND_LINEAR_AVERAGING,
        AVERAGES_0_TO_10240,
        {
            Field(HARM_X1_NAME).bounds(1, 200).multiplier(100).input(ParameterInputType::INT),
            Field(HARM_X2_NAME).locked().rule(HARM_X2).multiplier(100).input(ParameterInputType::INT),
            EMPTY,
        },
    };
    // The one capture type that allows alert type 5, whose levels are an amplitude pair and a
    // phase pair. The limit and range types 1 to 4 are left out.
    return {t(AMPLITUDE_PHASE_NAME),
            false,
            {0, 5},
            {{RangeType::HARMONIC_SYNCHRONOUS,
              RangeEntry{t(HARMONIC_NAME), values, EMPTY, EMPTY, false, vibration_units(harmonics)}}}};
}

CaptureTypeEntry spectrum()
{
    const ScalarSlots band_values{
        value(OVERALL_LEVEL_NAME, REPRESENTATION), EMPTY, EMPTY, EMPTY, value(SPREAD, REPRESENTATION),
        value(TEMPERATURE_NAME),
    };
    // Modulation (dB) is the only scalar in the table with the DECIBEL modifier. The waveform's
    // envelope range uses the same name without it.
    const ScalarSlots envelope_values{
        value(MODULATION_DB, DECIBEL), value(DENSITY_DB), value(DENSITY), value(MODULATION),
        value(SPREAD),                 value(TEMPERATURE_NAME),
    };
    const ScalarSlots octave_values{
        value(POWER_DB), value(POWER), EMPTY, EMPTY, value(SPREAD), value(TEMPERATURE_NAME),
    };
    // Used by every spectrum range except one-third octave, so these share the resolution choice
    // and differ only in parameters.
    const auto lines = [](const ParameterSlots& parameters) {
        return UnitsEntry{Resolution{ResolutionType::RESOLUTION, IndexRange{0, 9}}, ALL_AVERAGING_TYPES,
                          AVERAGES_0_TO_10240, parameters};
    };
    // One-third octave bands offer no resolution. Unlike fixed_band(), the locked limits here also
    // carry the FREQ_MIN and FREQ_MAX rules.
    const auto octave_band = [](double lower, double upper) {
        return UnitsEntry{EMPTY,
                          ALL_AVERAGING_TYPES,
                          AVERAGES_0_TO_10240,
                          {Field(LOWER_HZ).locked().fixed(lower).rule(FREQ_MIN),
                           Field(UPPER_HZ).locked().fixed(upper).rule(FREQ_MAX), EMPTY}};
    };
    const ParameterSlots harmonic_band{
        Field(LOWER_HARM).bounds(0, 500).rule(HARM_MIN).multiplier(100),
        Field(UPPER_HARM).bounds(0, 1000).rule(HARM_MAX).multiplier(100),
        EMPTY,
    };
    const ParameterSlots envelope_band{
        Field(RANGE_HZ).bounds(2, 25000).rule(ENVELOPE_RANGE),
        envelope_filter(),
        EMPTY,
    };
    // Written qualified because the plain name REPRESENTATION means the ScalarModifier member in
    // this file.
    constexpr auto SHOWN = ArrayModifier::REPRESENTATION;
    // Units coverage shrinks with the range: envelope exists for acceleration only and one-third
    // octave has no displacement, so at() throws UnknownCodeError for those. One-third octave also
    // uses array multiplier index 1 where the other ranges use 0; slot 1 of its scalars is Power,
    // slot 0 is Power (dB).
    return {t(SPECTRUM_NAME),
            false,
            ALL_ALERT_TYPES_BUT_SECTOR,
            {
                {RangeType::STANDARD,
                 RangeEntry{t(STANDARD_NAME),
                            band_values,
                            0,
                            SHOWN,
                            true,
                            {{UnitsType::ACCELERATION, lines(fixed_band(100, 10000))},
                             {UnitsType::VELOCITY, lines(fixed_band(10, 1000))},
                             {UnitsType::DISPLACEMENT, lines(fixed_band(10, 200))}}}},
                {RangeType::FREQUENCY_TEMPORAL,
                 RangeEntry{t(FREQUENCY_NAME), band_values, 0, SHOWN, true, vibration_units(lines(user_band()))}},
                {RangeType::HARMONIC_SYNCHRONOUS,
                 RangeEntry{t(HARMONIC_NAME), band_values, 0, SHOWN, true, vibration_units(lines(harmonic_band))}},
                {RangeType::ENVELOPE,
                 RangeEntry{t(ENVELOPE_NAME),
                            envelope_values,
                            0,
                            ArrayModifier::NONE,
                            true,
                            {{UnitsType::ACCELERATION, lines(envelope_band)}}}},
                {RangeType::ONE_THIRD_OCTAVE,
                 RangeEntry{t(ONE_THIRD_OCTAVE_NAME),
                            octave_values,
                            1,
                            SHOWN,
                            true,
                            {{UnitsType::ACCELERATION, octave_band(6.3, 10000)},
                             {UnitsType::VELOCITY, octave_band(0.8, 1250)}}}},
            }};
}

CaptureTypeEntry waveform()
{
    const ScalarSlots band_values{
        value(OVERALL_LEVEL_NAME, REPRESENTATION), EMPTY, EMPTY, EMPTY, value(SPREAD), value(TEMPERATURE_NAME),
    };
    const ScalarSlots envelope_values{
        value(MODULATION_DB), value(CREST_FACTOR_NAME), value(KURTOSIS_NAME), value(MODULATION),
        value(SPREAD),        value(TEMPERATURE_NAME),
    };
    // The averaging numbers are either a single count or a range: most calls pass 1, while the
    // synchronous range passes 1 to 10240.
    const auto samples = [](const AveragingNumbers& averages, const ParameterSlots& parameters) {
        return UnitsEntry{Resolution{ResolutionType::SAMPLE_SIZE, IndexRange{0, 13}}, NO_AND_LINEAR_AVERAGING,
                          averages, parameters};
    };
    // Same slot layout as band_statistic(), but the upper frequency is locked and follows its rule
    // instead of being entered.
    const auto timed_band = [](const Field& period) {
        return ParameterSlots{
            lower_frequency_choice(FREQ_MIN_COMBOBOX_WAVEFORM),
            Field(UPPER_HZ).locked().rule(FREQ_MAX_COMBOBOX_WAVEFORM),
            period,
        };
    };
    // The lower harmonic is pinned to 0, the upper one follows its rule, and the period is counted
    // in turns instead of milliseconds.
    const ParameterSlots synchronous_band{
        Field(LOWER_HARM).locked().fixed(0).multiplier(100),
        Field(UPPER_HARM).locked().rule(HARM_MAX_WAVEFORM).multiplier(100),
        Field(PERIOD_TURN).bounds(0.5, 512).multiplier(100),
    };
    // The range is locked and rule-driven here, whereas the spectrum lets the user enter it from 2
    // to 25000 Hz.
    const ParameterSlots envelope_band{
        Field(RANGE_HZ).locked().rule(RANGE_WAVEFORM),
        envelope_filter(),
        Field(PERIOD_MS).bounds(0, 10000000).rule(PERIOD_WAVEFORM),
    };
    // Waveform arrays have a multiplier index but no rescaling to the value representation, even
    // where the Overall Level scalar beside them has it.
    constexpr auto AS_STORED = ArrayModifier::NONE;
    return {t(WAVEFORM_NAME),
            false,
            ALL_ALERT_TYPES_BUT_SECTOR,
            {
                {RangeType::STANDARD,
                 RangeEntry{t(STANDARD_NAME), band_values, 0, AS_STORED, false,
                            vibration_units(samples(1, timed_band(fixed_period())))}},
                {RangeType::FREQUENCY_TEMPORAL,
                 RangeEntry{t(TEMPORAL_NAME), band_values, 0, AS_STORED, false,
                            vibration_units(samples(1, timed_band(temporal_period())))}},
                {RangeType::HARMONIC_SYNCHRONOUS,
                 RangeEntry{t(SYNCHRONOUS_NAME), band_values, 0, AS_STORED, false,
                            vibration_units(samples(CountRange{1, 10240}, synchronous_band))}},
                {RangeType::ENVELOPE,
                 RangeEntry{t(ENVELOPE_NAME), envelope_values, 0, AS_STORED, false,
                            {{UnitsType::ACCELERATION, samples(1, envelope_band)}}}},
            }};
}

// The only entry whose flag after the name is true. Its value stays in slot 5 and slots 0 to 4 are
// empty, so code that reads slot 0 as the main value finds nothing here.
CaptureTypeEntry temperature()
{
    return {t(TEMPERATURE_NAME),
            true,
            ALL_ALERT_TYPES_BUT_SECTOR,
            {{RangeType::STANDARD,
              RangeEntry{t(STANDARD_NAME),
                         {EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, value(TEMPERATURE_NAME)},
                         EMPTY,
                         EMPTY,
                         false,
                         {{UnitsType::TEMPERATURE, UnitsEntry()}}}}}};
}

}  // namespace

ParametersDict build_parameters_dict()
{
    // Entries stand in ascending code order, which is the order keys() and iteration report.
    // Lookup takes the first match, so a second entry with the same code would never be found.
    return {
        {CaptureType::MANUAL, manual()},
        {CaptureType::OVERALL_LEVEL, overall_level()},
        {CaptureType::CREST_FACTOR, crest_factor()},
        {CaptureType::KURTOSIS, kurtosis()},
        {CaptureType::AMPLITUDE_PHASE, amplitude_phase()},
        {CaptureType::SPECTRUM, spectrum()},
        {CaptureType::WAVEFORM, waveform()},
        {CaptureType::TEMPERATURE, temperature()},
    };
}

}  // namespace tervalis::detail
