#pragma once

// Codes that capture specifications and measurements store as plain integers, and the
// ordered code-keyed map the capture tables are built from.

#include "utils/error.h"

#include <QCoreApplication>
#include <QString>

#include <concepts>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace tervalis {

enum class CaptureType {
    MANUAL = 0,
    OVERALL_LEVEL = 1,
    CREST_FACTOR = 2,
    KURTOSIS = 3,
    AMPLITUDE_PHASE = 4,
    SPECTRUM = 5,
    WAVEFORM = 6,
    TEMPERATURE = 7,
};

enum class RangeType {
    STANDARD = 0,
    FREQUENCY_TEMPORAL = 1,
    HARMONIC_SYNCHRONOUS = 2,
    ENVELOPE = 3,
    ONE_THIRD_OCTAVE = 4,
};

enum class UnitsType {
    ACCELERATION = 0,
    VELOCITY = 1,
    DISPLACEMENT = 2,
    ELECTRIC = 3,
    ACOUSTIC = 4,
    TEMPERATURE = 5,
    CUSTOM = 6,
};

// What a resolution setting counts: samples of a waveform or lines of a spectrum.
enum class ResolutionType {
    SAMPLE_SIZE = 0,
    RESOLUTION = 1,
};

// A resolution the editor derives from the capture parameters instead of offering a choice.
enum class RelativeResolutionType {
    PARAMETERS_FREQUENCY = 0,  // from the upper frequency (parameter 1) and the period in ms (parameter 2)
    PARAMETERS_PERIOD = 1,
};

enum class ParameterInputType {
    DOUBLE = 0,
    INT = 1,
    COMBOBOX = 2,
};

// The editor's rule that adjusts or bounds the parameter carrying it after another input changed.
enum class ParameterDependence {
    FREQ_MIN = 0,
    FREQ_MAX = 1,
    FREQ_MIN_COMBOBOX = 2,
    FREQ_MAX_COMBOBOX = 3,
    HARM_MIN = 4,
    HARM_MAX = 5,
    HARM_X2 = 6,
    ENVELOPE_RANGE = 7,
    FREQ_MIN_COMBOBOX_WAVEFORM = 8,
    FREQ_MAX_COMBOBOX_WAVEFORM = 9,
    HARM_MAX_WAVEFORM = 10,
    RANGE_WAVEFORM = 11,
    PERIOD_WAVEFORM = 12,
};

// How one scalar value of a measurement is shown.
enum class ScalarModifier {
    NONE = 0,
    REPRESENTATION = 1,  // times the factor of the database's value representation
    DECIBEL = 2,         // in dB against the database's zero level
};

// How the array of a measurement is shown.
enum class ArrayModifier {
    NONE = 0,
    REPRESENTATION = 1,  // rescaled to the database's value representation
};

enum class ScalarType {
    MANUAL = 0,
    OVERALL_LEVEL = 1,
    OVERALL_LEVEL_ACCELERATION = 2,
    OVERALL_LEVEL_VELOCITY = 3,
    OVERALL_LEVEL_DISPLACEMENT = 4,
    OVERALL_LEVEL_SPREAD = 5,
    CREST_FACTOR = 6,
    STANDARD_DEVIATION = 7,
    CREST_FACTOR_SPREAD = 8,
    KURTOSIS = 9,
    KURTOSIS_SPREAD = 10,
    AMPLITUDE = 11,
    PHASE = 12,
    AMPLITUDE2 = 13,
    PHASE2 = 14,
    VECTOR_SPREAD_AMPLITUDE = 15,
    MODULATION = 16,
    DENSITY = 17,
    MODULATION_DB = 18,
    DENSITY_DB = 19,
    MODULATION_SPREAD = 20,
    POWER = 21,
    POWER_DB = 22,
    POWER_SPREAD = 23,
};

template <typename E>
concept CaptureCode =
    std::same_as<E, CaptureType> || std::same_as<E, RangeType> || std::same_as<E, UnitsType> ||
    std::same_as<E, ResolutionType> || std::same_as<E, RelativeResolutionType> ||
    std::same_as<E, ParameterInputType> || std::same_as<E, ParameterDependence> ||
    std::same_as<E, ScalarModifier> || std::same_as<E, ArrayModifier> || std::same_as<E, ScalarType>;

// The integer a code is stored as.
template <CaptureCode E>
constexpr int code(E e)
{
    return static_cast<int>(e);
}

// A code compares equal to the integer it is stored as (both ways round).
template <CaptureCode E>
constexpr bool operator==(E e, int value)
{
    return code(e) == value;
}

// A code the capture tables hold no entry for.
class UnknownCodeError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("UnknownCodeError"); }
};

namespace detail {
constexpr const char* code_kind(CaptureType) { return QT_TRANSLATE_NOOP("Storage", "capture type"); }
constexpr const char* code_kind(RangeType) { return QT_TRANSLATE_NOOP("Storage", "range type"); }
constexpr const char* code_kind(UnitsType) { return QT_TRANSLATE_NOOP("Storage", "units type"); }
}  // namespace detail

// Map from a code to its entry, kept in the order the entries were given (ascending code order
// in the tables). Looked up with the enumeration member or with the stored integer alike.
template <typename Key, typename T>
class CodeMap {
public:
    using value_type = std::pair<Key, T>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    CodeMap() = default;
    CodeMap(std::initializer_list<value_type> entries) : entries_(entries) {}

    // The entry of a code, or nullptr when the map holds none.
    const T* find(int key) const
    {
        for (const auto& [k, value] : entries_)
            if (code(k) == key)
                return &value;
        return nullptr;
    }
    const T* find(Key key) const { return find(code(key)); }

    // The entry of a code; UnknownCodeError when the map holds none.
    const T& at(int key) const
    {
        if (const T* value = find(key))
            return *value;
        throw UnknownCodeError(QCoreApplication::translate("Storage", "The capture tables hold no %1 %2")
                                   .arg(QCoreApplication::translate("Storage", detail::code_kind(Key{})))
                                   .arg(key));
    }
    const T& at(Key key) const { return at(code(key)); }

    bool contains(int key) const { return find(key) != nullptr; }
    bool contains(Key key) const { return find(key) != nullptr; }

    // Codes in map order.
    std::vector<Key> keys() const
    {
        std::vector<Key> result;
        result.reserve(entries_.size());
        for (const auto& entry : entries_)
            result.push_back(entry.first);
        return result;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const CodeMap&) const = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace tervalis
