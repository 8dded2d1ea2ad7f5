/*
 * Carries by-name values to an object in two stages that share only a change struct. parse looks
 * up each key among the entries, converts its value with parameter_as and fills the matching
 * optional member; apply then walks the entries and calls the setter of every filled member.
 * Conversion errors arise in parse, which has no object at hand, so a list that fails to convert
 * has written nothing.
 */
#pragma once

// Internal: the by-name tables of the model classes. Each class has one table that lists its
// writable properties in declaration order, each with the member of its change struct and its
// setter; the table reads a ParameterList into a change and applies a change to an object.

#include "api/database/base/enums.h"
#include "api/database/base/parameters.h"
#include "api/database/base/values.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tervalis::detail {

// Strict conversions of a by-name value (see parameters.h); each throws ParameterTypeError
// naming the member.
bool bool_parameter(const QString& name, const ParameterValue& value);
int int_parameter(const QString& name, const ParameterValue& value);
float float_parameter(const QString& name, const ParameterValue& value);
QString text_parameter(const QString& name, const ParameterValue& value);
QDateTime datetime_parameter(const QString& name, const ParameterValue& value);
std::optional<int> optional_int_parameter(const QString& name, const ParameterValue& value);
AlertStatus alert_status_parameter(const QString& name, const ParameterValue& value);
ImageArray image_parameter(const QString& name, const ParameterValue& value);
QList<bool> bool_list_parameter(const QString& name, const ParameterValue& value, qsizetype length);
QList<int> int_list_parameter(const QString& name, const ParameterValue& value, qsizetype length);
QList<float> float_list_parameter(const QString& name, const ParameterValue& value, qsizetype length);

template <class T>
struct is_std_array : std::false_type {};
template <class Element, std::size_t N>
struct is_std_array<std::array<Element, N>> : std::true_type {};

// `elements` must hold at most N elements, because the copy does not check bounds; a shorter list
// would leave the rest at zero. parameter_as gives the list conversion the same length that it
// uses as N here.
template <class Element, std::size_t N>
std::array<Element, N> to_array(const QList<Element>& elements)
{
    std::array<Element, N> result{};
    std::copy(elements.begin(), elements.end(), result.begin());
    return result;
}

// The value converted to the property type T.
template <class T>
T parameter_as(const QString& name, const ParameterValue& value)
{
    // The branch is picked at compile time from the exact property type. AlertLevels, a
    // std::array<float, 4>, gets length 4 and goes through float_list_parameter. An array of
    // another element type falls into the float branch too and fails to compile, as
    // std::array<float, N> does not convert to it.
    if constexpr (is_std_array<T>::value) {
        using Element = typename T::value_type;
        constexpr qsizetype length = qsizetype(std::tuple_size_v<T>);
        if constexpr (std::is_same_v<Element, bool>)
            return to_array<bool, length>(bool_list_parameter(name, value, length));
        else if constexpr (std::is_same_v<Element, int>)
            return to_array<int, length>(int_list_parameter(name, value, length));
        else
            return to_array<float, length>(float_list_parameter(name, value, length));
    } else if constexpr (std::is_same_v<T, bool>) {
        return bool_parameter(name, value);
    } else if constexpr (std::is_same_v<T, int>) {
        return int_parameter(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        return float_parameter(name, value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return text_parameter(name, value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return datetime_parameter(name, value);
    } else if constexpr (std::is_same_v<T, std::optional<int>>) {
        return optional_int_parameter(name, value);
    } else if constexpr (std::is_same_v<T, AlertStatus>) {
        return alert_status_parameter(name, value);
    } else {
        // The condition depends on T, so it stops the build only when a table uses a property type
        // that no branch above handles.
        static_assert(std::is_same_v<T, ImageArray>, "no by-name conversion for this property type");
        return image_parameter(name, value);
    }
}

template <class Object, class Change>
class PropertyTable {
public:
    struct Entry {
        // Only the pointer is kept, so the text must outlive the table, as a string literal does.
        const char* name;
        void (*read)(const QString& name, const ParameterValue& value, Change& change);
        void (*write)(Object& object, const Change& change);
    };

    // The entry of a property: `Field` is its std::optional member of the change, `Setter` the
    // object's setter.
    template <auto Field, auto Setter>
    static constexpr Entry property(const char* name)
    {
        using Member = std::remove_cvref_t<decltype(std::declval<Change&>().*Field)>;
        using Value = typename Member::value_type;
        // Neither lambda captures anything, since Field and Setter are template arguments; that
        // lets both convert to the plain function pointers of Entry.
        return {name,
                [](const QString& key, const ParameterValue& value, Change& change) {
                    // Assigning fills the optional, which marks the property as given. In a
                    // std::optional<std::optional<int>> member, a converted nullopt fills the
                    // outer level and leaves the inner one empty, so the setter still receives
                    // nullopt.
                    change.*Field = parameter_as<Value>(key, value);
                },
                [](Object& object, const Change& change) {
                    // Tests whether the member is filled, not what it holds: false, 0 or an empty
                    // text still reaches the setter.
                    if (const Member& value = change.*Field)
                        (object.*Setter)(*value);
                }};
    }

    PropertyTable(std::initializer_list<Entry> entries) : entries_(entries) {}

    // Keys must match an entry's name exactly, including case. If a key occurs twice, the later
    // value replaces the earlier one.
    Change parse(const ParameterList& parameters) const
    {
        Change change;
        for (const auto& [key, value] : parameters) {
            const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                            [&](const Entry& e) { return key == QLatin1String(e.name); });
            // A key without an entry is skipped silently, and its value is never converted.
            if (entry != entries_.end())
                entry->read(key, value, change);
        }
        return change;
    }

    // Setters run in table order, whatever the order of the parameters. If one throws, those
    // called before it have already taken effect.
    void apply(Object& object, const Change& change) const
    {
        for (const Entry& entry : entries_)
            entry.write(object, change);
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace tervalis::detail
