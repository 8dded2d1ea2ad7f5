// Writes a sample project through the store: two databases with units, points, capture
// specifications, measurements (scalar values and spectra), diagrams, routes and saved sets.

#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "utils/instance.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace tervalis;

// Exits with 2 for a wrong argument count, 1 when an exception ends the writing, and 0 once the
// project is closed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_project_writer <project.tvp>\n");
        return 2;
    }
    try {
        // Declared first so that it is destroyed last: the folder must outlast the configuration
        // that was given its path.
        QTemporaryDir config_dir;
        ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        ProjectControl control;
        control.create_project(QString::fromLocal8Bit(argv[1]));
        const QStringList databases{QStringLiteral("Compressor station"), QStringLiteral("Water supply")};
        for (const QString& database_name : databases) {
            // Two databases of three units with three points each make 18 points, and each point
            // gets one scalar and one spectrum specification.
            const auto database = control.create_database({.name = database_name});
            for (int u = 1; u <= 3; ++u) {
                const auto unit = control.create_unit(database, {.name = QStringLiteral("Unit %1").arg(u)});
                for (const QString& point_name : {QStringLiteral("Motor DE"), QStringLiteral("Mot NDE"),
                                                  QStringLiteral("Pump DE")}) {
                    const auto point = control.create_point(unit, {.name = point_name});
                    const auto spec = control.create_spec(point, {.name = QStringLiteral("Velocity")});
                    // A dozen measurements of every status, one of them not reliable.
                    const QStringList keys = tervalis::testing::add_measurements(*control.project(), spec, 12);
                    // The remainder runs through statuses 0 to 4. Of twelve keys, statuses 0 and 1
                    // get three each and the others two.
                    for (int i = 0; i < keys.size(); ++i)
                        control.project()->set_data_alert_status(spec, keys[i], AlertStatus(i % 5));
                    // The last key keeps the status set in the loop, 11 % 5 = 1, so reliability is
                    // varied apart from the alert status.
                    control.project()->set_data_reliability_status(spec, keys.last(), false);
                    const auto spectra = control.create_spec(point, {.name = QStringLiteral("Accel"),
                                                                 .capt_type = code(CaptureType::SPECTRUM),
                                                                 .capt_units_type = 1,
                                                                 .capt_parameters = {0.0f, 1000.0f, 0.0f}});
                    // The range 0 to 1000 passed with each spectrum repeats the first two capture
                    // parameters above; change them together.
                    for (int id = 0; id < 4; ++id)
                        tervalis::testing::add_spectrum(control, spectra, tervalis::testing::harmonic_spectrum(id), id,
                                                        0, 1000);
                }
                // Runs after the loop over the points, because each diagram and route is filled
                // from the unit's list of points.
                for (int n = 0; n < 2; ++n) {
                    const auto diagram = control.create_diagram(unit);
                    const auto route = control.create_route(unit);
                    for (const auto& point : unit->points_list()) {
                        control.create_field(diagram, point);
                        // Every point here was given two specifications above, so the list has a
                        // first entry to take.
                        control.create_route_connection(route, point->capture_specifications_list().at(0),
                                                        std::nullopt);
                    }
                }
            }
        }
        // Sets are made once for the project, outside the loop over databases. Multiples of 3 (3,
        // 6, 9 and 12) become DYNAMIC and the other eight ARRAY, all with an empty last argument.
        for (int n = 1; n <= 12; ++n)
            control.create_set(n % 3 ? SetType::ARRAY : SetType::DYNAMIC, QStringLiteral("Set %1").arg(n), {});
        // Closing inside the try block means that an exception thrown here is also printed and
        // turned into exit code 1.
        control.close_project();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
