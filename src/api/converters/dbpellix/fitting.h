#pragma once

// Project values made to fit the collector's record fields, for the upload conversions.

#include "api/converters/dbpellix/errors.h"
#include "api/converters/dbpellix/upload.h"
#include "api/database/base/base.h"
#include "api/files/pellix/structs/structs.h"

#include <QDateTime>
#include <QString>

#include <concepts>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>

namespace tervalis::pellix::detail {

// Whom a message is about: the kind of object and its names from the unit down.
QString label(const BaseUnit& unit);
QString label(const BasePoint& point);
QString label(const BaseCaptureSpecification& spec);
QString label(const BaseDiagram& diagram);
QString label(const BaseField& field);
QString label(const BaseRoute& route);
QString label(const BaseRouteConnection& route_connection);

// Values of one object as its record's fields take them. A value that does not fit throws
// ConversionError naming the object and the property.
class Fitting {
public:
    template <class Object>
    explicit Fitting(const Object& object) : m_object(label(object))
    {
    }

    [[noreturn]] void fail(const QString& reason) const;

    // The text for a cp1251 field of Size bytes, one of them kept for the closing zero.
    template <std::size_t Size>
    std::optional<QString> text(const QString& value, const char* property) const
    {
        check_text(value, Size - 1, property);
        return value;
    }
    // The text for a cp1251 field of Size bytes that it may fill without a closing zero.
    template <std::size_t Size>
    std::optional<QString> full_text(const QString& value, const char* property) const
    {
        check_full_text(value, Size, property);
        return value;
    }

    template <std::integral T>
    T number(qint64 value, const char* property) const
    {
        if (value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max()))
            out_of_range(value, qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max()), property);
        return T(value);
    }

    std::uint16_t id(int value, const char* property) const { return number<std::uint16_t>(value, property); }

    template <std::integral T, std::size_t N, class From>
    std::array<T, N> numbers(const std::array<From, N>& values, const char* property) const
    {
        std::array<T, N> out{};
        for (std::size_t i = 0; i < N; ++i)
            out[i] = number<T>(values[i], property);
        return out;
    }

    // The local time to the second, with a date the collector's time stamps read back.
    DateTime time(const QDateTime& value, const char* property) const;
    Picture picture(const ImageArray& image) const;

    // The object above or linked; missing names what is missing (a translatable text).
    template <class T>
    std::shared_ptr<T> present(std::shared_ptr<T> object, const char* missing) const
    {
        if (!object)
            fail_missing(missing);
        return object;
    }

private:
    void check_text(const QString& value, std::size_t max_characters, const char* property) const;
    void check_full_text(const QString& value, std::size_t size, const char* property) const;
    [[noreturn]] void out_of_range(qint64 value, qint64 low, qint64 high, const char* property) const;
    [[noreturn]] void fail_missing(const char* missing) const;

    QString m_object;
};

// The unit above an object, and the database above that unit.
struct UnitAndDatabase {
    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BaseDatabase> database;
};
UnitAndDatabase unit_and_database(const Fitting& fit, std::shared_ptr<BaseUnit> unit);

// A copy of default_record of the database glid with its own id and the ids of the records
// above it, top first; the other parent ids keep the default's.
template <class R>
R new_record(const R& default_record, std::uint64_t glid, std::uint16_t id,
             std::initializer_list<std::uint16_t> parents)
{
    R record = default_record;
    record.header.glid = glid;
    record.header.id = id;
    std::copy(parents.begin(), parents.end(), record.header.parentid.begin());
    return record;
}

// What present() names as missing.
extern const char* const missing_database;
extern const char* const missing_unit;
extern const char* const missing_point;
extern const char* const missing_diagram;
extern const char* const missing_route;
extern const char* const missing_field_point;
extern const char* const missing_route_spec;
extern const char* const missing_link_point;

// The time new field and route link records are stamped with, by the installed
// ConversionClock.
QDateTime now();

// Writes value into field when they differ; tells whether it did. Floats compare by
// equal_nan, as 32-bit floats on both sides.
template <class T>
bool write_different(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
bool write_different(float& field, float value);
template <std::size_t N>
bool write_different(std::array<float, N>& field, const std::array<float, N>& value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!equal_nan(field[i], value[i])) {
            field = value;
            return true;
        }
    }
    return false;
}

}  // namespace tervalis::pellix::detail
