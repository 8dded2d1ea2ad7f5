#pragma once

// The capture-type description: name tables, value lists and the capture parameter table that
// say, per capture type, range type and units type, what a capture specification offers and
// what a measurement carries. Texts are translated (context "PellixDescription") when the
// description is built; nothing changes it afterwards.

#include "api/database/pellixdescription/capturecodes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace tervalis {

// One capture parameter input. Absent numbers are std::nullopt.
struct ParameterField {
    QString name;
    bool editable = true;
    std::optional<double> fixed_value;  // set each time the field is applied
    std::optional<double> min_value;
    std::optional<double> max_value;
    std::optional<ParameterDependence> parameter_dependence;
    std::optional<double> save_multiplier;  // stored value = shown value * save_multiplier
    ParameterInputType input_type = ParameterInputType::DOUBLE;
    std::optional<std::vector<double>> combobox_values;  // COMBOBOX only, in offered order

    bool operator==(const ParameterField&) const = default;
};

// The name of one scalar value of a measurement.
struct ScalarData {
    QString name;
    QString units;
    ScalarModifier modifier = ScalarModifier::NONE;

    bool operator==(const ScalarData&) const = default;
};

// List indices first <= i < end offered for choice.
struct IndexRange {
    int first = 0;
    int end = 0;

    bool operator==(const IndexRange&) const = default;
};

// The resolution setting of a units entry: its kind (which value list the stored index points
// into) and either the offered index range or the rule the editor derives it by.
struct Resolution {
    ResolutionType kind = ResolutionType::SAMPLE_SIZE;
    std::variant<IndexRange, RelativeResolutionType> choice;

    bool operator==(const Resolution&) const = default;
};

// Least and greatest admitted averaging count.
struct CountRange {
    int least = 0;
    int greatest = 0;

    bool operator==(const CountRange&) const = default;
};

// Averaging counts: a range to choose from, or one fixed count.
using AveragingNumbers = std::variant<CountRange, int>;

inline constexpr std::size_t SCALAR_SLOTS = 6;
inline constexpr std::size_t PARAMETER_SLOTS = 3;

struct UnitsEntry {
    std::optional<Resolution> resolution;             // none: no setting, stored as 0
    std::optional<std::vector<int>> averaging_types;  // averaging type codes, offered order
    std::optional<AveragingNumbers> averaging_numbers;
    std::array<std::optional<ParameterField>, PARAMETER_SLOTS> parameters;  // empty slot: stored as 0

    bool operator==(const UnitsEntry&) const = default;
};

struct RangeEntry {
    QString name;
    std::array<std::optional<ScalarData>, SCALAR_SLOTS> values_names;
    std::optional<int> array_multiplier_index;  // which scale factor of the download multiplies the array
    std::optional<ArrayModifier> array_modifier;
    bool cut_resolution = false;  // trim a downloaded spectrum to resolution + 1 values
    CodeMap<UnitsType, UnitsEntry> unit_types;

    bool operator==(const RangeEntry&) const = default;
};

struct CaptureTypeEntry {
    QString name;
    bool surface_type_visible = false;
    std::vector<int> alert_types;  // alert type codes, offered order
    CodeMap<RangeType, RangeEntry> range_types;

    bool operator==(const CaptureTypeEntry&) const = default;
};

using ParametersDict = CodeMap<CaptureType, CaptureTypeEntry>;

// Names of the four absolute alert level slots of one alert type; empty where unused.
using AlertLevelNames = std::array<std::optional<QString>, 4>;

// The name tables, translated when called (context "PellixDescription"): the description holds
// them as they were when it was built, and a view that is built later may take them anew.
struct DescriptionNames {
    QStringList unit_types_names;
    QStringList surface_types_names;
    QStringList averaging_types_names;
    QStringList alert_type_names;
    QStringList alert_relative_level_names;
    std::vector<AlertLevelNames> alert_level_names;
    QStringList resolution_type_names;
};
DescriptionNames description_names();

class PellixDescription : public QObject {
    Q_OBJECT

public:
    explicit PellixDescription(QObject* parent = nullptr);

    const QStringList unit_types_names;            // by UnitsType code
    const QStringList surface_types_names;         // by surface type code 0..5
    const QStringList averaging_types_names;       // by averaging type code 0..3
    const QStringList alert_type_names;            // by alert type code 0..5
    const QStringList alert_relative_level_names;  // by relative level slot 0..1
    const std::vector<AlertLevelNames> alert_level_names;  // by alert type code 0..5
    const QStringList resolution_type_names;       // by ResolutionType code
    const std::vector<int> sample_size_values;     // samples, by stored index
    const std::vector<int> resolution_values;      // spectrum lines, by stored index
    const ParametersDict parameters_dict;          // by CaptureType code

    // Scalar value `index` of measurements of the capture and range type; null where the tables
    // name none.
    const ScalarData* value_name(int capt_type, int range_type, int index) const;
    // The value a trend draws of measurements of the capture and range type: their first. Null
    // where the tables name none, and then no trend of them is drawn or offered.
    const ScalarData* trend_value(int capt_type, int range_type) const { return value_name(capt_type, range_type, 0); }
    // The unit of a value named `name` of a measurement taken in units type `units_type`: a value
    // shown in the database's representation is in that units type's unit, the temperature in
    // degrees; the others carry their units in their names or have none (empty).
    QString value_units(const ScalarData& name, int units_type) const;

private:
    PellixDescription(DescriptionNames names, QObject* parent);
};

// The program's description; installed by the start-up routine after the translator
// (tests install their own with ScopedInstance). Throws while none is installed.
const PellixDescription& pellix_description();

}  // namespace tervalis
