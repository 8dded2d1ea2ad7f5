/*
 * Holds the translated names and value lists that describe captures, and answers which scalar a
 * slot holds and which unit it is shown in. Marked source strings are translated by
 * description_text(), gathered by description_names() and moved into a PellixDescription, whose
 * constructor also builds the parameter table. Most name lists are read by position, so the order
 * of the source arrays is part of the data. All texts are translated during construction; a
 * translator installed later leaves an existing object unchanged.
 */
#include "api/database/pellixdescription/pellixdescription.h"

#include "api/database/pellixdescription/parameterstable.h"
#include "utils/instance.h"

#include <QCoreApplication>

namespace tervalis {

namespace detail {

// The context must match the one given to QT_TRANSLATE_NOOP at the strings; with another context
// the lookup finds no entry and returns the source text.
QString description_text(const char* source)
{
    return QCoreApplication::translate("PellixDescription", source);
}

}  // namespace detail

namespace {

// Taking the array by reference lets the compiler deduce N, so the list has exactly one item per
// source string, in the same order.
template <std::size_t N>
QStringList texts(const char* const (&sources)[N])
{
    QStringList result;
    result.reserve(static_cast<qsizetype>(N));
    for (const char* source : sources)
        result.append(detail::description_text(source));
    return result;
}

// Indexed by UnitsType code.
constexpr const char* UNIT_TYPES_NAMES[] = {
    QT_TRANSLATE_NOOP("PellixDescription", "m/s²"),
    QT_TRANSLATE_NOOP("PellixDescription", "mm/s"),
    QT_TRANSLATE_NOOP("PellixDescription", "µm"),
    QT_TRANSLATE_NOOP("PellixDescription", "amp"),
    QT_TRANSLATE_NOOP("PellixDescription", "Pa"),
    QT_TRANSLATE_NOOP("PellixDescription", "°C"),
    QT_TRANSLATE_NOOP("PellixDescription", "Custom"),
};

constexpr const char* SURFACE_TYPES_NAMES[] = {
    QT_TRANSLATE_NOOP("PellixDescription", "Polished Metal"),
    QT_TRANSLATE_NOOP("PellixDescription", "Galvanized Metal"),
    QT_TRANSLATE_NOOP("PellixDescription", "Oxidized Brass"),
    QT_TRANSLATE_NOOP("PellixDescription", "Oxidized Copper"),
    QT_TRANSLATE_NOOP("PellixDescription", "Oxidized Steel"),
    QT_TRANSLATE_NOOP("PellixDescription", "Plastic, Paint"),
};

// The averaging type lists of the parameter table use these positions, so a name inserted in the
// middle would relabel the codes after it.
constexpr const char* AVERAGING_TYPES_NAMES[] = {
    QT_TRANSLATE_NOOP("PellixDescription", "Without Averaging"),
    QT_TRANSLATE_NOOP("PellixDescription", "Linear"),
    QT_TRANSLATE_NOOP("PellixDescription", "Peak"),
    QT_TRANSLATE_NOOP("PellixDescription", "Exponential"),
};

// The position is the alert type code, and the rows of ALERT_LEVEL_NAMES follow the same order; a
// new type needs an entry at the same index in both.
constexpr const char* ALERT_TYPE_NAMES[] = {
    QT_TRANSLATE_NOOP("PellixDescription", "Not specified"),
    QT_TRANSLATE_NOOP("PellixDescription", "Above the Limit"),
    QT_TRANSLATE_NOOP("PellixDescription", "Below the Limit"),
    QT_TRANSLATE_NOOP("PellixDescription", "In Range"),
    QT_TRANSLATE_NOOP("PellixDescription", "Out of Range"),
    QT_TRANSLATE_NOOP("PellixDescription", "Outside the Sector"),
};

constexpr const char* ALERT_RELATIVE_LEVEL_NAMES[] = {
    QT_TRANSLATE_NOOP("PellixDescription", "Relative Alert"),
    QT_TRANSLATE_NOOP("PellixDescription", "Relative Warning"),
};

// Shared by several rows below, where the slot of a level depends on the alert type: "Alert" is
// slot 0 for Above the Limit but slot 2 for Below the Limit.
constexpr const char* LEVEL_ALERT = QT_TRANSLATE_NOOP("PellixDescription", "Alert");
constexpr const char* LEVEL_WARNING = QT_TRANSLATE_NOOP("PellixDescription", "Warning");
constexpr const char* LEVEL_CAUTION = QT_TRANSLATE_NOOP("PellixDescription", "Caution");
constexpr const char* LEVEL_WARNING_ABOVE = QT_TRANSLATE_NOOP("PellixDescription", "Warning Above");
constexpr const char* LEVEL_ALERT_ABOVE = QT_TRANSLATE_NOOP("PellixDescription", "Alert Above");
constexpr const char* LEVEL_ALERT_BELOW = QT_TRANSLATE_NOOP("PellixDescription", "Alert Below");
constexpr const char* LEVEL_WARNING_BELOW = QT_TRANSLATE_NOOP("PellixDescription", "Warning Below");

// Level slots 0..3 per alert type code 0..5; nullptr where the type has no such level.
constexpr const char* ALERT_LEVEL_NAMES[][4] = {
    {nullptr, nullptr, nullptr, nullptr},
    {LEVEL_ALERT, LEVEL_WARNING, LEVEL_CAUTION, nullptr},
    {LEVEL_CAUTION, LEVEL_WARNING, LEVEL_ALERT, nullptr},
    {LEVEL_WARNING_ABOVE, LEVEL_ALERT_ABOVE, LEVEL_ALERT_BELOW, LEVEL_WARNING_BELOW},
    {LEVEL_ALERT_ABOVE, LEVEL_WARNING_ABOVE, LEVEL_WARNING_BELOW, LEVEL_ALERT_BELOW},
    {QT_TRANSLATE_NOOP("PellixDescription", "Alert Amplitude"),
     QT_TRANSLATE_NOOP("PellixDescription", "Warning Amplitude"),
     QT_TRANSLATE_NOOP("PellixDescription", "Phase Minimum"),
     QT_TRANSLATE_NOOP("PellixDescription", "Phase Maximum")},
};

// Indexed by ResolutionType code.
constexpr const char* RESOLUTION_TYPE_NAMES[] = {
    QT_TRANSLATE_NOOP("PellixDescription", "Length (Samples)"),
    QT_TRANSLATE_NOOP("PellixDescription", "Resolution (Points)"),
};

// Translates the level table row by row, so the result is indexed by alert type code. It cannot
// use texts(), because rows contain nullptr.
std::vector<AlertLevelNames> build_alert_level_names()
{
    std::vector<AlertLevelNames> result;
    for (const auto& sources : ALERT_LEVEL_NAMES) {
        // Slots without a source keep their default value. For type 1, slots 0 to 2 become Alert,
        // Warning and Caution and slot 3 stays unset; for type 0 all four do.
        AlertLevelNames names;
        for (std::size_t slot = 0; slot < names.size(); ++slot)
            if (sources[slot])
                names[slot] = detail::description_text(sources[slot]);
        result.push_back(names);
    }
    return result;
}

}  // namespace

DescriptionNames description_names()
{
    // The values are matched by position to the members of DescriptionNames. Six of them have the
    // same type, so swapping two would still compile and only show up as wrong labels.
    return {texts(UNIT_TYPES_NAMES),     texts(SURFACE_TYPES_NAMES),        texts(AVERAGING_TYPES_NAMES),
            texts(ALERT_TYPE_NAMES),     texts(ALERT_RELATIVE_LEVEL_NAMES), build_alert_level_names(),
            texts(RESOLUTION_TYPE_NAMES)};
}

// Delegates with the names in the current translation, so translators should be installed before
// the object is created.
PellixDescription::PellixDescription(QObject* parent) : PellixDescription(description_names(), parent) {}

// Supplied names replace only the seven name lists. The value lists are fixed here, and
// parameters_dict is still built from the current translation, whatever names are passed.
PellixDescription::PellixDescription(DescriptionNames names, QObject* parent)
    : QObject(parent),
      unit_types_names(std::move(names.unit_types_names)),
      surface_types_names(std::move(names.surface_types_names)),
      averaging_types_names(std::move(names.averaging_types_names)),
      alert_type_names(std::move(names.alert_type_names)),
      alert_relative_level_names(std::move(names.alert_relative_level_names)),
      alert_level_names(std::move(names.alert_level_names)),
      resolution_type_names(std::move(names.resolution_type_names)),
      // 2^8 .. 2^20 samples.
      sample_size_values{256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 524288,
                         1048576},
      // Doubles up to 51200, then 204800: there is no 102400 entry.
      resolution_values{100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 204800, 409600, 819200},
      parameters_dict(detail::build_parameters_dict())
{
}

// Walks from capture type to range to slot and returns nullptr as soon as a step fails: an unknown
// code, an index outside the slots, or an empty slot. With (1, 0, 5) it reaches the Temperature
// scalar of overall level. The pointer refers into parameters_dict, so it must not outlive this
// object.
const ScalarData* PellixDescription::value_name(int capt_type, int range_type, int index) const
{
    const CaptureTypeEntry* capture = parameters_dict.find(capt_type);
    const RangeEntry* range = capture ? capture->range_types.find(range_type) : nullptr;
    // The negative check has to come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (!range || index < 0 || std::size_t(index) >= range->values_names.size())
        return nullptr;
    const std::optional<ScalarData>& name = range->values_names[std::size_t(index)];
    return name ? &*name : nullptr;
}

// Only two kinds of scalar have a unit: those following the value representation, which use
// units_type, and the temperature, which ignores it. Others, such as a phase or a crest factor,
// get an empty string.
QString PellixDescription::value_units(const ScalarData& name, int units_type) const
{
    // QList::value() returns an empty string for a code outside the list, so an unknown units type
    // does not fail here.
    if (name.modifier == ScalarModifier::REPRESENTATION)
        return unit_types_names.value(units_type);
    // A ScalarData does not record its scalar type, so the temperature is recognized by its
    // translated name. This works while the name was made in the same language as the table.
    const CaptureTypeEntry* temperature = parameters_dict.find(CaptureType::TEMPERATURE);
    if (temperature && name.name == temperature->name)
        return unit_types_names.value(code(UnitsType::TEMPERATURE));
    return {};
}

// Gives read-only access to the one shared description, so callers can keep pointers from
// value_name() as long as that instance lives.
const PellixDescription& pellix_description()
{
    return SingleInstance<PellixDescription>::get();
}

}  // namespace tervalis
