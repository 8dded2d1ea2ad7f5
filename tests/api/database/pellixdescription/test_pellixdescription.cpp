#include <gtest/gtest.h>

#include "api/database/pellixdescription/pellixdescription.h"
#include "support/testing.h"
#include "utils/instance.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace tervalis {
namespace {

// The tables written out in the notation of their documentation: a field's name followed by
// only the fields that differ from their defaults, "empty" for an empty slot.

constexpr const char* DEPENDENCE_NAMES[] = {
    "FREQ_MIN",          "FREQ_MAX",       "FREQ_MIN_COMBOBOX",          "FREQ_MAX_COMBOBOX",
    "HARM_MIN",          "HARM_MAX",       "HARM_X2",                    "ENVELOPE_RANGE",
    "FREQ_MIN_COMBOBOX_WAVEFORM",          "FREQ_MAX_COMBOBOX_WAVEFORM", "HARM_MAX_WAVEFORM",
    "RANGE_WAVEFORM",    "PERIOD_WAVEFORM",
};
constexpr const char* INPUT_TYPE_NAMES[] = {"DOUBLE", "INT", "COMBOBOX"};
constexpr const char* SCALAR_MODIFIER_NAMES[] = {"NONE", "REPRESENTATION", "DECIBEL"};
constexpr const char* ARRAY_MODIFIER_NAMES[] = {"NONE", "REPRESENTATION"};
constexpr const char* RESOLUTION_TYPE_NAMES[] = {"SAMPLE_SIZE", "RESOLUTION"};
constexpr const char* RELATIVE_RESOLUTION_NAMES[] = {"PARAMETERS_FREQUENCY", "PARAMETERS_PERIOD"};

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

template <typename T>
QString numbers(const std::vector<T>& values)
{
    QStringList texts;
    for (const T value : values)
        texts << number(value);
    return texts.join(QLatin1Char(' '));
}

template <typename Map>
QString keys(const Map& map)
{
    QStringList texts;
    for (const auto key : map.keys())
        texts << QString::number(code(key));
    return texts.join(QLatin1Char(' '));
}

QString describe(const std::optional<ParameterField>& slot)
{
    if (!slot)
        return QStringLiteral("empty");
    const ParameterField& field = *slot;
    QStringList parts{field.name};
    if (!field.editable)
        parts << QStringLiteral("editable false");
    if (field.fixed_value)
        parts << QStringLiteral("fixed_value ") + number(*field.fixed_value);
    if (field.min_value)
        parts << QStringLiteral("min_value ") + number(*field.min_value);
    if (field.max_value)
        parts << QStringLiteral("max_value ") + number(*field.max_value);
    if (field.parameter_dependence)
        parts << QStringLiteral("parameter_dependence ") +
                     QLatin1String(DEPENDENCE_NAMES[code(*field.parameter_dependence)]);
    if (field.save_multiplier)
        parts << QStringLiteral("save_multiplier ") + number(*field.save_multiplier);
    if (field.input_type != ParameterInputType::DOUBLE)
        parts << QStringLiteral("input_type ") + QLatin1String(INPUT_TYPE_NAMES[code(field.input_type)]);
    if (field.combobox_values)
        parts << QStringLiteral("combobox_values ") + numbers(*field.combobox_values);
    return parts.join(QStringLiteral(", "));
}

QString describe(const UnitsEntry& entry)
{
    QString resolution = QStringLiteral("empty");
    if (entry.resolution) {
        resolution = QLatin1String(RESOLUTION_TYPE_NAMES[code(entry.resolution->kind)]);
        if (const auto* indices = std::get_if<IndexRange>(&entry.resolution->choice))
            resolution += QStringLiteral(" (%1, %2)").arg(indices->first).arg(indices->end);
        else
            resolution += QLatin1Char(' ') + QLatin1String(RELATIVE_RESOLUTION_NAMES[code(
                                                 std::get<RelativeResolutionType>(entry.resolution->choice))]);
    }
    QString averaging_numbers = QStringLiteral("empty");
    if (entry.averaging_numbers) {
        if (const auto* counts = std::get_if<CountRange>(&*entry.averaging_numbers))
            averaging_numbers = QStringLiteral("(%1, %2)").arg(counts->least).arg(counts->greatest);
        else
            averaging_numbers = QString::number(std::get<int>(*entry.averaging_numbers));
    }
    return QStringLiteral("resolution %1; averaging_types %2; averaging_numbers %3")
        .arg(resolution, entry.averaging_types ? numbers(*entry.averaging_types) : QStringLiteral("empty"),
             averaging_numbers);
}

QString describe(const RangeEntry& range)
{
    return QStringLiteral("%1; array_multiplier_index %2; array_modifier %3; cut_resolution %4; unit_types %5")
        .arg(range.name,
             range.array_multiplier_index ? QString::number(*range.array_multiplier_index) : QStringLiteral("empty"),
             range.array_modifier ? QLatin1String(ARRAY_MODIFIER_NAMES[code(*range.array_modifier)])
                                  : QStringLiteral("empty"),
             range.cut_resolution ? QStringLiteral("true") : QStringLiteral("false"), keys(range.unit_types));
}

QString describe_values(const RangeEntry& range)
{
    QStringList slots_texts;
    for (const auto& slot : range.values_names) {
        if (!slot)
            slots_texts << QStringLiteral("empty");
        else if (slot->modifier == ScalarModifier::NONE)
            slots_texts << slot->name;
        else
            slots_texts << slot->name + QLatin1Char(' ') + QLatin1String(SCALAR_MODIFIER_NAMES[code(slot->modifier)]);
    }
    return slots_texts.join(QStringLiteral(", "));
}

QString describe(const CaptureTypeEntry& capture)
{
    return QStringLiteral("%1; surface_type_visible %2; alert_types %3; range_types %4")
        .arg(capture.name, capture.surface_type_visible ? QStringLiteral("true") : QStringLiteral("false"),
             numbers(capture.alert_types), keys(capture.range_types));
}

class PellixDescriptionTest : public ::testing::Test {
protected:
    ScopedInstance<PellixDescription> instance{std::make_unique<PellixDescription>()};
    const PellixDescription& qd = pellix_description();

    const RangeEntry& range(int capture, int range_type) const
    {
        return qd.parameters_dict.at(capture).range_types.at(range_type);
    }
    const UnitsEntry& units(int capture, int range_type, int units_type) const
    {
        return range(capture, range_type).unit_types.at(units_type);
    }
};

TEST(PellixDescriptionInstance, IsReachableOnlyWhileInstalled)
{
    EXPECT_THROW(pellix_description(), Error);
    {
        ScopedInstance<PellixDescription> instance{std::make_unique<PellixDescription>()};
        EXPECT_EQ(&pellix_description(), &instance.get());
    }
    EXPECT_THROW(pellix_description(), Error);
}

TEST_F(PellixDescriptionTest, CodesFindTheEntriesOfTheirStoredIntegers)
{
    EXPECT_TRUE(CaptureType::TEMPERATURE == 7);
    EXPECT_TRUE(5 == UnitsType::TEMPERATURE);
    EXPECT_FALSE(RangeType::ENVELOPE == 4);
    EXPECT_EQ(&qd.parameters_dict.at(1), &qd.parameters_dict.at(CaptureType::OVERALL_LEVEL));
    EXPECT_EQ(qd.parameters_dict.find(CaptureType::SPECTRUM)->range_types.find(RangeType::ENVELOPE),
              &range(5, 3));
}

TEST_F(PellixDescriptionTest, CombinationsOutsideTheTablesFindNothing)
{
    struct Case {
        int capture, range, units;
    };
    const Case cases[] = {
        {8, 0, 0},  // no such capture type
        {2, 2, 0},  // crest factor has no harmonic range
        {2, 0, 3},  // nor electric units
        {4, 0, 0},  // amplitude/phase is harmonic only
        {4, 2, 6},
        {5, 4, 2},  // one-third octave: no displacement
        {5, 3, 1},  // envelope: acceleration only
        {6, 4, 0},  // no one-third-octave waveform
        {0, 0, 0},  // manual: custom units only
        {7, 0, 6},  // temperature: temperature units only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.capture << "/" << c.range << "/" << c.units);
        const CaptureTypeEntry* capture = qd.parameters_dict.find(c.capture);
        const RangeEntry* range_entry = capture ? capture->range_types.find(c.range) : nullptr;
        EXPECT_FALSE(range_entry && range_entry->unit_types.contains(c.units));
        EXPECT_THROW(units(c.capture, c.range, c.units), UnknownCodeError);
    }
}

TEST_F(PellixDescriptionTest, NameTablesHoldTheirTexts)
{
    EXPECT_EQ(qd.unit_types_names, (QStringList{QStringLiteral(u"m/s\u00B2"), QStringLiteral("mm/s"),
                                                QStringLiteral(u"\u00B5m"), QStringLiteral("amp"),
                                                QStringLiteral("Pa"), QStringLiteral(u"\u00B0C"),
                                                QStringLiteral("Custom")}));
    EXPECT_EQ(qd.surface_types_names.size(), 6);
    EXPECT_EQ(qd.surface_types_names.last(), QStringLiteral("Plastic, Paint"));
    EXPECT_EQ(qd.averaging_types_names,
              (QStringList{QStringLiteral("Without Averaging"), QStringLiteral("Linear"), QStringLiteral("Peak"),
                           QStringLiteral("Exponential")}));
    EXPECT_EQ(qd.alert_type_names.size(), 6);
    EXPECT_EQ(qd.alert_type_names[0], QStringLiteral("Not specified"));
    EXPECT_EQ(qd.alert_type_names[5], QStringLiteral("Outside the Sector"));
    EXPECT_EQ(qd.alert_relative_level_names,
              (QStringList{QStringLiteral("Relative Alert"), QStringLiteral("Relative Warning")}));
    EXPECT_EQ(qd.resolution_type_names,
              (QStringList{QStringLiteral("Length (Samples)"), QStringLiteral("Resolution (Points)")}));

    // Level slots per alert type; the same name sits in different slots of different types.
    const char* const levels[][4] = {
        {"", "", "", ""},
        {"Alert", "Warning", "Caution", ""},
        {"Caution", "Warning", "Alert", ""},
        {"Warning Above", "Alert Above", "Alert Below", "Warning Below"},
        {"Alert Above", "Warning Above", "Warning Below", "Alert Below"},
        {"Alert Amplitude", "Warning Amplitude", "Phase Minimum", "Phase Maximum"},
    };
    ASSERT_EQ(qd.alert_level_names.size(), std::size(levels));
    for (std::size_t type = 0; type < std::size(levels); ++type)
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const auto& name = qd.alert_level_names[type][slot];
            EXPECT_EQ(name.value_or(QString()), QLatin1String(levels[type][slot])) << type << "/" << slot;
            EXPECT_EQ(name.has_value(), *levels[type][slot] != '\0') << type << "/" << slot;
        }
}

TEST_F(PellixDescriptionTest, ValueListsHoldThirteenEntriesWithoutLines102400)
{
    ASSERT_EQ(qd.sample_size_values.size(), 13u);
    for (std::size_t i = 0; i < qd.sample_size_values.size(); ++i)
        EXPECT_EQ(qd.sample_size_values[i], 256 << i) << i;
    EXPECT_TRUE(testing::same_values(qd.resolution_values, {100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600,
                                                            51200, 204800, 409600, 819200}));
}

// Rules the capture specification editor and the data access rely on, over every entry.
TEST_F(PellixDescriptionTest, EveryEntryKeepsTheTableInvariants)
{
    // The slot each dependence rule acts on, by ParameterDependence code.
    const std::size_t carrier_slot[] = {0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 2};
    const auto ascending = [](const auto& codes) {
        for (std::size_t i = 1; i < codes.size(); ++i)
            if (!(code(codes[i - 1]) < code(codes[i])))
                return false;
        return !codes.empty();
    };

    std::vector<int> capture_codes;
    for (const auto key : qd.parameters_dict.keys())
        capture_codes.push_back(code(key));
    EXPECT_EQ(capture_codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    for (const auto& [capture_type, capture] : qd.parameters_dict) {
        SCOPED_TRACE(::testing::Message() << "capture " << code(capture_type));
        EXPECT_FALSE(capture.name.isEmpty());
        EXPECT_EQ(capture.surface_type_visible, capture_type == CaptureType::TEMPERATURE);
        ASSERT_FALSE(capture.alert_types.empty());
        EXPECT_EQ(capture.alert_types.front(), 0);
        for (const int alert_type : capture.alert_types)
            EXPECT_TRUE(alert_type >= 0 && alert_type <= 5) << alert_type;
        EXPECT_TRUE(ascending(capture.range_types.keys()));

        for (const auto& [range_type, range_entry] : capture.range_types) {
            SCOPED_TRACE(::testing::Message() << "range " << code(range_type));
            EXPECT_FALSE(range_entry.name.isEmpty());
            for (const auto& slot : range_entry.values_names)
                if (slot) {
                    EXPECT_FALSE(slot->name.isEmpty());
                    EXPECT_TRUE(slot->units.isEmpty());
                }
            EXPECT_TRUE(range_entry.array_multiplier_index.value_or(0) == 0 ||
                        range_entry.array_multiplier_index == 1);
            EXPECT_TRUE(ascending(range_entry.unit_types.keys()));
            const UnitsEntry& first_units = range_entry.unit_types.begin()->second;

            for (const auto& [units_type, entry] : range_entry.unit_types) {
                SCOPED_TRACE(::testing::Message() << "units " << code(units_type));
                // One resolution and averaging setting per range, whatever the units.
                EXPECT_EQ(entry.resolution, first_units.resolution);
                EXPECT_EQ(entry.averaging_types, first_units.averaging_types);
                EXPECT_EQ(entry.averaging_numbers, first_units.averaging_numbers);
                const auto* indices = entry.resolution ? std::get_if<IndexRange>(&entry.resolution->choice) : nullptr;
                if (indices) {
                    EXPECT_TRUE(0 <= indices->first && indices->first < indices->end && indices->end <= 13);
                }
                if (entry.averaging_types) {
                    EXPECT_EQ(entry.averaging_types->front(), 0);
                    for (const int averaging : *entry.averaging_types)
                        EXPECT_TRUE(averaging >= 0 && averaging <= 3) << averaging;
                }
                const auto* counts =
                    entry.averaging_numbers ? std::get_if<CountRange>(&*entry.averaging_numbers) : nullptr;
                if (counts) {
                    EXPECT_LT(counts->least, counts->greatest);
                }

                for (std::size_t slot = 0; slot < entry.parameters.size(); ++slot) {
                    if (!entry.parameters[slot])
                        continue;
                    const ParameterField& field = *entry.parameters[slot];
                    SCOPED_TRACE(::testing::Message() << "slot " << slot << ": " << describe(field).toStdString());
                    EXPECT_FALSE(field.name.isEmpty());
                    const bool combobox = field.input_type == ParameterInputType::COMBOBOX;
                    EXPECT_EQ(field.combobox_values.has_value(), combobox);
                    if (combobox) {
                        EXPECT_FALSE(field.min_value || field.max_value);
                    }
                    if (field.min_value && field.max_value) {
                        EXPECT_LT(*field.min_value, *field.max_value);
                    }
                    if (field.fixed_value) {
                        EXPECT_FALSE(field.editable);
                        EXPECT_EQ(field.input_type, ParameterInputType::DOUBLE);
                        EXPECT_GE(*field.fixed_value, field.min_value.value_or(*field.fixed_value));
                        EXPECT_LE(*field.fixed_value, field.max_value.value_or(*field.fixed_value));
                    }
                    EXPECT_EQ(field.save_multiplier.value_or(100), 100);
                    if (field.parameter_dependence) {
                        const auto dependence = *field.parameter_dependence;
                        EXPECT_EQ(slot, carrier_slot[code(dependence)]);
                        if (dependence == ParameterDependence::FREQ_MIN_COMBOBOX ||
                            dependence == ParameterDependence::FREQ_MIN_COMBOBOX_WAVEFORM) {
                            EXPECT_TRUE(combobox);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(PellixDescriptionTest, CaptureTypeEntries)
{
    const char* const expected[] = {
        "Manual; surface_type_visible false; alert_types 0; range_types 0",
        "Overall Level; surface_type_visible false; alert_types 0 1 2 3 4; range_types 0 1",
        "Crest Factor; surface_type_visible false; alert_types 0 1 2 3 4; range_types 0 1",
        "Kurtosis; surface_type_visible false; alert_types 0 1 2 3 4; range_types 0 1",
        "Amplitude/Phase; surface_type_visible false; alert_types 0 5; range_types 2",
        "Spectrum; surface_type_visible false; alert_types 0 1 2 3 4; range_types 0 1 2 3 4",
        "Waveform; surface_type_visible false; alert_types 0 1 2 3 4; range_types 0 1 2 3",
        "Temperature; surface_type_visible true; alert_types 0 1 2 3 4; range_types 0",
    };
    for (int capture = 0; capture < 8; ++capture)
        EXPECT_EQ(describe(qd.parameters_dict.at(capture)), QString::fromUtf8(expected[capture]));
}

TEST_F(PellixDescriptionTest, RangeEntriesAndScalarSlots)
{
    struct Case {
        int capture, range;
        const char* entry;
        const char* values;
    };
    const Case cases[] = {
        {0, 0, "Standard; array_multiplier_index empty; array_modifier empty; cut_resolution false; unit_types 6",
         "Specified value, empty, empty, empty, empty, empty"},
        {1, 1, "Frequency; array_multiplier_index empty; array_modifier empty; cut_resolution false; unit_types 0 1 2",
         "Overall Level REPRESENTATION, OL m/s², OL mm/s, OL µm, Spread REPRESENTATION, Temperature"},
        {2, 1, "Temporal; array_multiplier_index empty; array_modifier empty; cut_resolution false; unit_types 0 1 2",
         "Crest Factor, Root Mean Square, empty, empty, Spread, Temperature"},
        {3, 0, "Standard; array_multiplier_index empty; array_modifier empty; cut_resolution false; unit_types 0 1 2",
         "Kurtosis, empty, empty, empty, Spread, Temperature"},
        {4, 2, "Harmonic; array_multiplier_index empty; array_modifier empty; cut_resolution false; unit_types 0 1 2",
         "Amplitude x1 REPRESENTATION, Phase x1, Amplitude x2 REPRESENTATION, Phase x2, Spread, Temperature"},
        {5, 0,
         "Standard; array_multiplier_index 0; array_modifier REPRESENTATION; cut_resolution true; unit_types 0 1 2",
         "Overall Level REPRESENTATION, empty, empty, empty, Spread REPRESENTATION, Temperature"},
        {5, 2,
         "Harmonic; array_multiplier_index 0; array_modifier REPRESENTATION; cut_resolution true; unit_types 0 1 2",
         "Overall Level REPRESENTATION, empty, empty, empty, Spread REPRESENTATION, Temperature"},
        {5, 3, "Envelope; array_multiplier_index 0; array_modifier NONE; cut_resolution true; unit_types 0",
         "Modulation (dB) DECIBEL, Density (dB), Density, Modulation, Spread, Temperature"},
        {5, 4,
         "One-third octave; array_multiplier_index 1; array_modifier REPRESENTATION; cut_resolution true; "
         "unit_types 0 1",
         "Power (dB), Power, empty, empty, Spread, Temperature"},
        {6, 1, "Temporal; array_multiplier_index 0; array_modifier NONE; cut_resolution false; unit_types 0 1 2",
         "Overall Level REPRESENTATION, empty, empty, empty, Spread, Temperature"},
        {6, 2, "Synchronous; array_multiplier_index 0; array_modifier NONE; cut_resolution false; unit_types 0 1 2",
         "Overall Level REPRESENTATION, empty, empty, empty, Spread, Temperature"},
        {6, 3, "Envelope; array_multiplier_index 0; array_modifier NONE; cut_resolution false; unit_types 0",
         "Modulation (dB), Crest Factor, Kurtosis, Modulation, Spread, Temperature"},
        {7, 0, "Standard; array_multiplier_index empty; array_modifier empty; cut_resolution false; unit_types 5",
         "empty, empty, empty, empty, empty, Temperature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.capture << "/" << c.range);
        EXPECT_EQ(describe(range(c.capture, c.range)), QString::fromUtf8(c.entry));
        EXPECT_EQ(describe_values(range(c.capture, c.range)), QString::fromUtf8(c.values));
    }
}

TEST_F(PellixDescriptionTest, UnitsEntriesResolutionAndAveraging)
{
    struct Case {
        int capture, range, units;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 6, "resolution empty; averaging_types empty; averaging_numbers empty"},
        {1, 0, 0, "resolution empty; averaging_types 0 1 2 3; averaging_numbers (0, 10240)"},
        {2, 1, 2, "resolution SAMPLE_SIZE PARAMETERS_FREQUENCY; averaging_types 0 1 2 3; averaging_numbers (0, 10240)"},
        {3, 0, 1, "resolution SAMPLE_SIZE PARAMETERS_FREQUENCY; averaging_types 0 1 2 3; averaging_numbers (0, 10240)"},
        {4, 2, 1, "resolution empty; averaging_types 0 1; averaging_numbers (0, 10240)"},
        {5, 1, 2, "resolution RESOLUTION (0, 9); averaging_types 0 1 2 3; averaging_numbers (0, 10240)"},
        {5, 3, 0, "resolution RESOLUTION (0, 9); averaging_types 0 1 2 3; averaging_numbers (0, 10240)"},
        {5, 4, 1, "resolution empty; averaging_types 0 1 2 3; averaging_numbers (0, 10240)"},
        {6, 0, 0, "resolution SAMPLE_SIZE (0, 13); averaging_types 0 1; averaging_numbers 1"},
        {6, 2, 2, "resolution SAMPLE_SIZE (0, 13); averaging_types 0 1; averaging_numbers (1, 10240)"},
        {6, 3, 0, "resolution SAMPLE_SIZE (0, 13); averaging_types 0 1; averaging_numbers 1"},
        {7, 0, 5, "resolution empty; averaging_types empty; averaging_numbers empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(units(c.capture, c.range, c.units)), QString::fromUtf8(c.expected))
            << c.capture << "/" << c.range << "/" << c.units;
}

TEST_F(PellixDescriptionTest, CaptureParameterSlots)
{
    struct Case {
        int capture, range, units, slot;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 6, 0, "empty"},
        {1, 0, 1, 0, "Lower (Hz), editable false, fixed_value 10"},
        {1, 0, 2, 1, "Upper (Hz), editable false, fixed_value 200"},
        {1, 0, 0, 2, "empty"},
        {1, 1, 1, 0, "Lower (Hz), min_value 0.5, max_value 20000, parameter_dependence FREQ_MIN"},
        {1, 1, 1, 1, "Upper (Hz), min_value 0.5, max_value 40000, parameter_dependence FREQ_MAX"},
        {2, 0, 0, 0,
         "Lower (Hz), parameter_dependence FREQ_MIN_COMBOBOX, input_type COMBOBOX, combobox_values 2 500 2500"},
        {2, 0, 2, 2, "Period (ms), editable false, fixed_value 100"},
        {2, 1, 1, 2, "Period (ms), min_value 10, max_value 10240"},
        {3, 1, 0, 1, "Upper (Hz), min_value 0.5, max_value 40000, parameter_dependence FREQ_MAX_COMBOBOX"},
        {3, 0, 1, 2, "Period (ms), editable false, fixed_value 100"},
        {4, 2, 0, 0, "Harm (x1), min_value 1, max_value 200, save_multiplier 100, input_type INT"},
        {4, 2, 2, 1, "Harm (x2), editable false, parameter_dependence HARM_X2, save_multiplier 100, input_type INT"},
        {4, 2, 1, 2, "empty"},
        {5, 0, 0, 1, "Upper (Hz), editable false, fixed_value 10000"},
        {5, 0, 2, 1, "Upper (Hz), editable false, fixed_value 200"},
        {5, 1, 0, 0, "Lower (Hz), min_value 0.5, max_value 20000, parameter_dependence FREQ_MIN"},
        {5, 2, 1, 0, "Lower (Harm), min_value 0, max_value 500, parameter_dependence HARM_MIN, save_multiplier 100"},
        {5, 2, 2, 1, "Upper (Harm), min_value 0, max_value 1000, parameter_dependence HARM_MAX, save_multiplier 100"},
        {5, 3, 0, 0, "Range (Hz), min_value 2, max_value 25000, parameter_dependence ENVELOPE_RANGE"},
        {5, 3, 0, 1, "Filter (Hz), min_value 1000, max_value 25000, input_type INT"},
        {5, 4, 0, 0, "Lower (Hz), editable false, fixed_value 6.3, parameter_dependence FREQ_MIN"},
        {5, 4, 1, 0, "Lower (Hz), editable false, fixed_value 0.8, parameter_dependence FREQ_MIN"},
        {5, 4, 1, 1, "Upper (Hz), editable false, fixed_value 1250, parameter_dependence FREQ_MAX"},
        {5, 4, 1, 2, "empty"},
        {6, 0, 0, 0,
         "Lower (Hz), parameter_dependence FREQ_MIN_COMBOBOX_WAVEFORM, input_type COMBOBOX, combobox_values 2 500 2500"},
        {6, 0, 1, 2, "Period (ms), editable false, fixed_value 100"},
        {6, 1, 2, 1, "Upper (Hz), editable false, parameter_dependence FREQ_MAX_COMBOBOX_WAVEFORM"},
        {6, 1, 0, 2, "Period (ms), min_value 10, max_value 10240"},
        {6, 2, 0, 0, "Lower (Harm), editable false, fixed_value 0, save_multiplier 100"},
        {6, 2, 1, 1, "Upper (Harm), editable false, parameter_dependence HARM_MAX_WAVEFORM, save_multiplier 100"},
        {6, 2, 2, 2, "Period (turn), min_value 0.5, max_value 512, save_multiplier 100"},
        {6, 3, 0, 0, "Range (Hz), editable false, parameter_dependence RANGE_WAVEFORM"},
        {6, 3, 0, 1, "Filter (Hz), min_value 1000, max_value 25000, input_type INT"},
        {6, 3, 0, 2, "Period (ms), min_value 0, max_value 10000000, parameter_dependence PERIOD_WAVEFORM"},
        {7, 0, 5, 0, "empty"},
        {7, 0, 5, 2, "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(units(c.capture, c.range, c.units).parameters[c.slot]), QString::fromUtf8(c.expected))
            << c.capture << "/" << c.range << "/" << c.units << " slot " << c.slot;
}

TEST(PellixDescriptionTranslation, BuiltUnderTheRussianTranslationHoldsRussianTexts)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(testing::bin_dir() + QStringLiteral("/lang/ru_RU.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    const PellixDescription qd;
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(qd.unit_types_names[0], QStringLiteral(u"м/с\u00B2"));
    const auto& lower = qd.parameters_dict.at(CaptureType::SPECTRUM)
                            .range_types.at(RangeType::STANDARD)
                            .unit_types.at(UnitsType::ACCELERATION)
                            .parameters[0];
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->name, QStringLiteral(u"Нижняя (Гц)"));
    EXPECT_EQ(qd.resolution_values[10], 204800);
}

}  // namespace
}  // namespace tervalis
