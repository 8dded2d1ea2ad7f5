/*
 * Builds the inputs that the conversion tests share: times in March 2024, a clock the test can
 * set, pictures that survive 16-bit pixels, and one filled project. The project is created from
 * the database down, because each create call takes an object made before it, and then its main
 * objects are given one known change time. The clock is installed for as long as its holder lives,
 * while the test moves it through a plain pointer.
 */
#pragma once

// Shared pieces of the conversion tests: a project made through the store, a fixed clock and
// pictures that the collector's 16-bit pixels keep exactly.

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/hdf5/hdf5.h"
#include "fixtures/projects.h"
#include "support/testing.h"
#include "utils/instance.h"

#include <gtest/gtest.h>

#include <memory>

namespace tervalis::pellix::testing {

using tervalis::testing::TemporaryProject;

// The day counts within March 2024: at(5) is 5 March 2024, 10:00:00 local time. A day outside 1 to
// 31 makes the result invalid.
inline QDateTime at(int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
}

inline DateTime collector_time(const QDateTime& time)
{
    return DateTime::from(time);
}

// The clock new field and route link records are stamped by, set by the test.
class FixedClock : public ConversionClock {
public:
    QDateTime now() const override { return time; }
    // Starts at 1 March, 10:00, so a stamp taken from this clock differs from the 5 March change
    // time that UploadProject sets.
    QDateTime time = at(1);
};

class ClockInstance {
public:
    // Members are initialised in the order of their declaration, so m_clock must stay declared
    // before m_instance: the unique_ptr is made from it.
    ClockInstance() : m_clock(new FixedClock), m_instance(std::unique_ptr<ConversionClock>(m_clock)) { }
    FixedClock& clock() { return *m_clock; }

private:
    // Does not own the clock; ownership went into the unique_ptr handed to m_instance. It is kept
    // to reach `time`, which the base class pointer does not offer.
    FixedClock* m_clock;
    ScopedInstance<ConversionClock> m_instance;
};

// A diagram picture whose values follow seed, in the steps a 16-bit pixel keeps (red and blue
// to 8, green to 4).
inline ImageArray picture(int seed)
{
    ImageArray image{{image_height, image_width, image_channels},
                     QByteArray(qsizetype(image_height) * image_width * image_channels, '\0')};
    // One mask for each channel, picked by i % 3, which fits the pixels only while image_channels
    // is 3. With seed 1, byte 0 is 11 and becomes 8, byte 1 is 48 and stays 48, byte 2 is 85 and
    // becomes 80.
    constexpr std::uint8_t kept[] = {0xF8, 0xFC, 0xF8};
    // Before masking the values repeat every 256 bytes, and seeds 256 apart give the same picture.
    for (qsizetype i = 0; i < image.values.size(); ++i)
        image.values[i] = char(std::uint8_t((i * 37 + seed * 11) % 256) & kept[i % 3]);
    return image;
}

// The bytes are read as unsigned, since QByteArray holds char, which is signed on many platforms:
// 0xF8 would then be read as -8.
inline Picture as_picture(const ImageArray& image)
{
    const auto* values = reinterpret_cast<const std::uint8_t*>(image.values.constData());
    return Picture(values, values + image.values.size());
}

// A unit with two points, a capture specification at each, a diagram placing both points and
// a route through both capture specifications, made through the store.
class UploadProject {
public:
    UploadProject()
    {
        auto& p = project();
        database = p.create_database({.name = QStringLiteral("База"),
                                      .collector_units_types = {2, 0, 1, 1, 0, 1, 2},
                                      .collector_zero_db_levels = {0.001f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f}});
        unit = p.create_unit(database,
                             {.name = QStringLiteral("Насос-1"),
                              .description = QStringLiteral("Насосная станция №2"),
                              .stationary_time = 5});
        points = {p.create_point(unit,
                                 {.name = QStringLiteral("Подш.1"),
                                  .description = QStringLiteral("Передний подшипник"),
                                  .channel_id = 1,
                                  .measure_type = 1,
                                  .direction = 2,
                                  .custom_units = QStringLiteral("мм/с")}),
                  p.create_point(unit, {.name = QStringLiteral("Т"), .measure_type = 4})};
        // The two limits carry opposite flags (minimum enabled, maximum not) and the alert flags
        // alternate, so a conversion that mixes up a value's flag with its neighbour's gives a
        // different record.
        harmonic = p.create_capture_spec(points[0],
                                         {.name = QStringLiteral("Гарм"),
                                          .description = QStringLiteral("Гармоники"),
                                          .capt_type = 5,
                                          .capt_units_type = 1,
                                          .capt_range_type = 2,
                                          .capt_resolution_type = 3,
                                          .capt_parameters = {1.0f, 10.0f, 0.0f},
                                          .average_type = 1,
                                          .average_count = 8,
                                          .min_valid_value = 0.1f,
                                          .min_valid_enabled = true,
                                          .max_valid_value = 50.0f,
                                          .max_valid_enabled = false,
                                          .alert_type = 3,
                                          .alert_levels = {1.0f, 2.0f, 3.0f, 4.0f},
                                          .alert_levels_enabled = {true, false, true, false},
                                          .alert_relative_levels = {5.0f, 6.0f},
                                          .alert_relative_levels_enabled = {false, true}});
        // Sets neither a description nor limits nor alerts, so these keep the defaults of the
        // create call, unlike those of the specification above.
        temperature = p.create_capture_spec(points[1],
                                            {.name = QStringLiteral("Темп"),
                                             .capt_type = 7,
                                             .capt_units_type = 5,
                                             .capt_range_type = 3,
                                             .capt_resolution_type = 9,
                                             .capt_parameters = {7.0f, 8.0f, 9.0f},
                                             .capt_temp_surface_type = 2,
                                             .average_type = 1,
                                             .average_count = 8});
        // Ties the second point to a specification made under the first, so that point has both
        // its own specification and a linked one.
        link = p.create_spec_link(points[1], harmonic);
        diagram = p.create_diagram(
            unit,
            {.name = QStringLiteral("Схема"), .description = QStringLiteral("Вид сбоку"), .image_array = picture(1)});
        fields = {p.create_field(diagram, points[0], {.point_x = 10, .point_y = 20, .field_x = 30, .field_y = 40}),
                  p.create_field(diagram, points[1], {.point_x = 495, .point_y = 376, .field_x = 0, .field_y = 1})};
        route = p.create_route(unit, {.name = QStringLiteral("Обход"), .description = QStringLiteral("Утро")});
        // The first step passes a third argument, 3, and the second leaves it at its default, so
        // both forms are in the route.
        steps = {p.create_route_connection(route, harmonic, 3), p.create_route_connection(route, temperature)};
        // Set after everything is created, so that expected records do not depend on the day the
        // test runs. The database, the link, the fields and the steps get no time here.
        const QDateTime changed = at(5);
        unit->set_last_change_datetime(changed);
        for (const auto& point : points)
            point->set_last_change_datetime(changed);
        harmonic->set_last_change_datetime(changed);
        temperature->set_last_change_datetime(changed);
        diagram->set_last_change_datetime(changed);
        route->set_last_change_datetime(changed);
    }

    hdf5::Project& project() { return fixture.project(); }

    // Declared first and so destroyed last, after the handles below have let go of their objects.
    TemporaryProject fixture;
    std::shared_ptr<BaseDatabase> database;
    std::shared_ptr<BaseUnit> unit;
    QList<std::shared_ptr<BasePoint>> points;
    std::shared_ptr<BaseCaptureSpecification> harmonic;
    std::shared_ptr<BaseCaptureSpecification> temperature;
    std::shared_ptr<BaseSpecLink> link;
    std::shared_ptr<BaseDiagram> diagram;
    QList<std::shared_ptr<BaseField>> fields;
    std::shared_ptr<BaseRoute> route;
    QList<std::shared_ptr<BaseRouteConnection>> steps;
};

}  // namespace tervalis::pellix::testing
