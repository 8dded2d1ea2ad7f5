/*
 * Checks project values against what collector records can hold and converts those that fit; one
 * that does not fit ends in a ConversionError. Messages are put together from the label of the
 * object, a translated word for the property and the reason, and fail() joins them and throws. The
 * label functions walk up the parents and tolerate missing ones, because a missing parent is
 * itself one of the errors to report. The clock and the NaN-aware comparison used when records are
 * stamped and updated are here too.
 */
#include "api/converters/dbpellix/fitting.h"

#include "utils/cp1251.h"
#include "utils/datetext.h"
#include "utils/instance.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

namespace tervalis::pellix::detail {
namespace {

// Years whose time stamps read back with their date: the collector's year byte holds the
// year less 2000, and 0 and 255 stand for no date.
constexpr int first_year = 2001;
// The limits leave out both reserved bytes: 2000 would be stored as 0 and 2255 as 255, and either
// would read back without a date.
constexpr int last_year = 2254;

// The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// returns the source text.
QString translated(const char* text)
{
    return QCoreApplication::translate("Conversion", text);
}

// What a message calls a value by the key of its property.
QString property_word(const char* property)
{
    // Holds source texts only; the macro marks them for extraction, and translation happens when a
    // message is made, in the language active at that moment.
    static constexpr std::pair<const char*, const char*> words[] = {
        {"alert_type", QT_TRANSLATE_NOOP("Conversion", "alert type")},
        {"average_count", QT_TRANSLATE_NOOP("Conversion", "number of averages")},
        {"average_type", QT_TRANSLATE_NOOP("Conversion", "averaging type")},
        {"balancing_count", QT_TRANSLATE_NOOP("Conversion", "number of balancings")},
        {"capt_range_type", QT_TRANSLATE_NOOP("Conversion", "range type")},
        {"capt_resolution_type", QT_TRANSLATE_NOOP("Conversion", "resolution type")},
        {"capt_temp_surface_type", QT_TRANSLATE_NOOP("Conversion", "surface type")},
        {"capt_type", QT_TRANSLATE_NOOP("Conversion", "capture type")},
        {"capt_units_type", QT_TRANSLATE_NOOP("Conversion", "units type")},
        {"capture_specifications_count", QT_TRANSLATE_NOOP("Conversion", "number of capture specifications")},
        {"channel_id", QT_TRANSLATE_NOOP("Conversion", "channel")},
        {"collector_units_types", QT_TRANSLATE_NOOP("Conversion", "collector's units")},
        {"custom_units", QT_TRANSLATE_NOOP("Conversion", "custom units")},
        {"data_count", QT_TRANSLATE_NOOP("Conversion", "number of measurements")},
        {"description", QT_TRANSLATE_NOOP("Conversion", "description")},
        {"diagrams_count", QT_TRANSLATE_NOOP("Conversion", "number of diagrams")},
        {"direction", QT_TRANSLATE_NOOP("Conversion", "direction")},
        {"field_x", QT_TRANSLATE_NOOP("Conversion", "field's x")},
        {"field_y", QT_TRANSLATE_NOOP("Conversion", "field's y")},
        {"fields_count", QT_TRANSLATE_NOOP("Conversion", "number of fields")},
        {"last_change_datetime", QT_TRANSLATE_NOOP("Conversion", "time of the last change")},
        {"measure_type", QT_TRANSLATE_NOOP("Conversion", "measure type")},
        {"name", QT_TRANSLATE_NOOP("Conversion", "name")},
        {"order_index", QT_TRANSLATE_NOOP("Conversion", "place in the route")},
        {"pellix_id", QT_TRANSLATE_NOOP("Conversion", "collector id")},
        {"point_x", QT_TRANSLATE_NOOP("Conversion", "point's x")},
        {"point_y", QT_TRANSLATE_NOOP("Conversion", "point's y")},
        {"points_count", QT_TRANSLATE_NOOP("Conversion", "number of points")},
        {"route_connections_count", QT_TRANSLATE_NOOP("Conversion", "number of route steps")},
        {"routes_count", QT_TRANSLATE_NOOP("Conversion", "number of routes")},
        {"stationary_time", QT_TRANSLATE_NOOP("Conversion", "stationary time")},
        {"sync_point", QT_TRANSLATE_NOOP("Conversion", "synchronisation point")},
    };
    for (const auto& [key, word] : words)
        if (qstrcmp(key, property) == 0)
            return translated(word);
    // Keys outside the table appear in the message as they are. The converters use this for
    // phrases such as "unit pellix_id", which say whose id did not fit.
    return QLatin1String(property);
}

// Declared ahead of the templates that call them: an overload declared later would be found only
// if it lay in the namespace of its argument's type.
QString names_of(const BaseUnit& unit);
QString names_of(const BasePoint& point);
QString names_of(const BaseCaptureSpecification& spec);
QString names_of(const BaseDiagram& diagram);
QString names_of(const BaseRoute& route);

// A missing parent shows as "?", so a label can still be made for the object whose parent is
// reported missing: a point P1 without a unit is named "?/P1".
template <class T>
QString names_of(const std::shared_ptr<T>& object)
{
    return object ? names_of(*object) : QStringLiteral("?");
}

// The names from the unit down to the object, separated by "/".
template <class T>
QString child_names(const T& object)
{
    // Recursion through the parents ends at the unit, whose overload adds nothing: specification S
    // of point P in unit U gives "U/P/S".
    return names_of(object.parent()) + QLatin1Char('/') + object.name();
}

QString names_of(const BaseUnit& unit)
{
    return unit.name();
}

QString names_of(const BasePoint& point)
{
    return child_names(point);
}

QString names_of(const BaseCaptureSpecification& spec)
{
    return child_names(spec);
}

QString names_of(const BaseDiagram& diagram)
{
    return child_names(diagram);
}

QString names_of(const BaseRoute& route)
{
    return child_names(route);
}

}  // namespace

// These reasons stay untranslated here, as constants are set up before a translator can be
// installed; fail_missing translates them when one is needed.
const char* const missing_database = QT_TRANSLATE_NOOP("Conversion", "it belongs to no database");
const char* const missing_unit = QT_TRANSLATE_NOOP("Conversion", "it belongs to no unit");
const char* const missing_point = QT_TRANSLATE_NOOP("Conversion", "it belongs to no point");
const char* const missing_diagram = QT_TRANSLATE_NOOP("Conversion", "it belongs to no diagram");
const char* const missing_route = QT_TRANSLATE_NOOP("Conversion", "it belongs to no route");
const char* const missing_field_point = QT_TRANSLATE_NOOP("Conversion", "the point it places is missing");
const char* const missing_route_spec = QT_TRANSLATE_NOOP("Conversion", "the capture specification it names is missing");
const char* const missing_link_point = QT_TRANSLATE_NOOP("Conversion", "its specification link belongs to no point");

QString label(const BaseUnit& unit)
{
    return QCoreApplication::translate("Conversion", "Unit \"%1\"").arg(names_of(unit));
}

QString label(const BasePoint& point)
{
    return QCoreApplication::translate("Conversion", "Point \"%1\"").arg(names_of(point));
}

QString label(const BaseCaptureSpecification& spec)
{
    return QCoreApplication::translate("Conversion", "Capture specification \"%1\"").arg(names_of(spec));
}

QString label(const BaseDiagram& diagram)
{
    return QCoreApplication::translate("Conversion", "Diagram \"%1\"").arg(names_of(diagram));
}

// A field is identified by its point and its diagram, and either may be missing and show as "?".
QString label(const BaseField& field)
{
    return QCoreApplication::translate("Conversion", "Field of point \"%1\" on diagram \"%2\"")
        .arg(names_of(field.point()), names_of(field.parent()));
}

QString label(const BaseRoute& route)
{
    return QCoreApplication::translate("Conversion", "Route \"%1\"").arg(names_of(route));
}

QString label(const BaseRouteConnection& route_connection)
{
    // The route's name goes in last, so a "%1" inside it is not mistaken for a place to fill.
    return QCoreApplication::translate("Conversion", "Step %1 of route \"%2\"")
        .arg(route_connection.pellix_id())
        .arg(names_of(route_connection.parent()));
}

// Does not return. Both texts go in with a single arg() call, so a percent mark in the object's
// name cannot disturb the reason.
void Fitting::fail(const QString& reason) const
{
    throw ConversionError(QStringLiteral("%1: %2").arg(m_object, reason));
}

void Fitting::fail_missing(const char* missing) const
{
    fail(translated(missing));
}

// Characters are checked before the length, so a text that breaks both rules is reported for its
// character.
void Fitting::check_text(const QString& value, std::size_t max_characters, const char* property) const
{
    for (const QChar c : value) {
        // A zero byte would end the text early on the collector.
        if (c.isNull() || !cp1251::can_encode(c))
            fail(QCoreApplication::translate("Conversion", "the %1 \"%2\" holds a character the collector cannot store")
                     .arg(property_word(property), value));
    }
    // Characters can stand for bytes here: each one has passed can_encode, and cp1251 stores one
    // byte per character. With a limit of 9, nine letters pass and ten are refused.
    if (std::size_t(value.size()) > max_characters)
        fail(QCoreApplication::translate("Conversion", "the %1 \"%2\" is longer than the collector's %3 characters")
                 .arg(property_word(property), value)
                 .arg(max_characters));
}

// Applies to a text that fills its field to the last byte. For a size of 4, "яяяя" is refused,
// while "яяя" and "яяяa" pass. check_text runs first, so encode_char sees only characters that
// cp1251 has.
void Fitting::check_full_text(const QString& value, std::size_t size, const char* property) const
{
    check_text(value, size, property);
    // A full field of 0xFF bytes ("я" in cp1251) reads back as no text at all.
    if (std::size_t(value.size()) == size &&
        std::all_of(value.begin(), value.end(), [](QChar c) { return cp1251::encode_char(c) == std::uint8_t(0xFF); }))
        fail(QCoreApplication::translate("Conversion", "the %1 \"%2\" would read back from the collector as no text")
                 .arg(property_word(property), value));
}

void Fitting::out_of_range(qint64 value, qint64 low, qint64 high, const char* property) const
{
    fail(QCoreApplication::translate("Conversion", "the %1 %2 is outside the collector's range %3 to %4")
             .arg(property_word(property))
             .arg(value)
             .arg(low)
             .arg(high));
}

DateTime Fitting::time(const QDateTime& value, const char* property) const
{
    if (!value.isValid())
        fail(QCoreApplication::translate("Conversion", "the %1 is not a valid date and time")
                 .arg(property_word(property)));
    // The year is tested after the change to local time, because that is what gets stored. 31
    // December 2000, 23:30 UTC, is already 2001 in a zone three hours ahead and passes there.
    const QDateTime local = value.toLocalTime();
    const int year = local.date().year();
    if (year < first_year || year > last_year)
        fail(QCoreApplication::translate("Conversion", "the %1 %2 is outside the collector's years %3 to %4")
                 .arg(property_word(property), date_time_text(local))
                 .arg(first_year)
                 .arg(last_year));
    const QTime time = local.time();
    // Fractions of a second are dropped, 12:30:45.900 becoming 12:30:45. Update functions compare
    // this result with the record's stamp, and a leftover fraction would make an unchanged object
    // look changed.
    return DateTime{local.date(), QTime(time.hour(), time.minute(), time.second())};
}

// Accepts exactly 377 rows of 496 pixels with 3 values each, 560,976 in all; a picture with its
// sides swapped is refused. The count is tested as well as the shape because the copy below reads
// that many bytes whatever the shape claims. The result owns its copy.
Picture Fitting::picture(const ImageArray& image) const
{
    const QList<qsizetype> shape{picture_height, picture_width, 3};
    if (image.shape != shape || std::size_t(image.values.size()) != picture_values) {
        QStringList lengths;
        for (const qsizetype length : image.shape)
            lengths.append(QString::number(length));
        fail(QCoreApplication::translate("Conversion", "the picture has the shape (%1), not (377, 496, 3)")
                 .arg(lengths.join(QStringLiteral(", "))));
    }
    const auto* values = reinterpret_cast<const std::uint8_t*>(image.values.constData());
    return Picture(values, values + picture_values);
}

// The unit is tested before its parent is read, and the database is fetched before the unit is
// moved into the result, since the move empties the local pointer. The pair shares ownership, so
// both objects stay alive while a converter uses them.
UnitAndDatabase unit_and_database(const Fitting& fit, std::shared_ptr<BaseUnit> unit)
{
    fit.present(unit, missing_unit);
    std::shared_ptr<BaseDatabase> database = fit.present(unit->parent(), missing_database);
    return {std::move(unit), std::move(database)};
}

// A registered ConversionClock takes the place of the system clock, which lets the stamps of
// fields and route steps be fixed to a chosen time.
QDateTime now()
{
    return SingleInstance<ConversionClock>::exists() ? SingleInstance<ConversionClock>::get().now()
                                                     : QDateTime::currentDateTime();
}

// Returns true only when it has written. A plain != would find NaN different from NaN, so a field
// without a value would count as changed at each update.
bool write_different(float& field, float value)
{
    if (equal_nan(field, value))
        return false;
    field = value;
    return true;
}

}  // namespace tervalis::pellix::detail

namespace tervalis::pellix {

// Exact comparison without tolerance: NaN equals NaN, NaN and 1 differ, and 0.0 equals -0.0.
bool equal_nan(double value_1, double value_2)
{
    if (value_1 == value_2)
        return true;
    return std::isnan(value_1) && std::isnan(value_2);
}

}  // namespace tervalis::pellix
