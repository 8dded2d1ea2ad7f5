// Writes a large project for trying the main window by hand: 3 databases, 50 units, about 1,000
// points and 7,600 capture specifications with a measurement each (the first unit's 5,000 on one
// route), one capture specification with 8,000 measurements more (or as many as the second
// argument says) in shuffled time order, one with 30 spectra, and 300 saved sets.
//   large_project_writer <project.tvp> [measurements more]

#include "api/database/pellixdescription/capturecodes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "utils/instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace tervalis;

namespace {

// Stores straight through the project, not the controller, and doesn't save: the caller calls
// save_changes once a whole batch is in. The id is the caller's to keep distinct within a capture
// specification.
void add_scalar(BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec, int id,
                const QDateTime& time, double level)
{
    // Recorded as the collector records it: with the capture specification's own capture settings.
    DataOptions options;
    options.id = id;
    options.datetime = time;
    options.capt_type = spec->capt_type();
    options.capt_units_type = spec->capt_units_type();
    options.capt_range_type = spec->capt_range_type();
    options.capt_resolution_type = spec->capt_resolution_type();
    options.capt_parameters = spec->capt_parameters();
    options.capt_temp_surface_type = spec->capt_temp_surface_type();
    // All six values are fixed multiples of the level, so one number shapes the whole measurement.
    // A refusal becomes an exception, which ends the run in main's catch with exit code 1.
    if (!project.create_data(spec, ScalarValues{level, level * 1.1, level * 0.9, level * 1.4, level * 0.5, level * 2.0},
                             std::nullopt, options))
        throw Error(QStringLiteral("The store refused a measurement"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int more = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 8000;
    // Text that is no number turns into 0 and is refused here. Multiples of 4999 are refused
    // because the shuffle further down steps by 4999: with 4999 measurements, each one would land
    // on slot 0.
    if ((argc != 2 && argc != 3) || more <= 0 || more % 4999 == 0) {
        std::fprintf(stderr, "usage: large_project_writer <project.tvp> [measurements more, 8000 by default]\n");
        return 2;
    }
    try {
        QElapsedTimer clock;
        // Never restarted, so each time printed below counts from the start of the run, not from
        // the stage before.
        clock.start();
        // Declared before the configuration that uses its path, so the folder is removed only
        // after that object is gone.
        QTemporaryDir config_dir;
        ScopedInstance<Config> config(std::make_unique<Config>(config_dir.path()));
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        ProjectControl control;
        control.create_project(QString::fromLocal8Bit(argv[1]));
        BaseProject& project = *control.project();
        const QDateTime start(QDate(2024, 3, 5), QTime(7, 0, 0));
        const QStringList databases{QStringLiteral("North plant"), QStringLiteral("South plant"),
                                    QStringLiteral("Boiler house")};
        const QStringList kinds{QStringLiteral("Velocity"), QStringLiteral("Accel"), QStringLiteral("Envelope")};
        std::shared_ptr<BaseUnit> first_unit;
        std::shared_ptr<BaseCaptureSpecification> big_spec;
        std::shared_ptr<BaseCaptureSpecification> spectra_spec;
        int unit_number = 0;
        for (int d = 0; d < databases.size(); ++d) {
            const auto database = control.create_database({.name = databases[d]});
            // 17 + 17 + 16 makes the 50 units.
            const int units = d < 2 ? 17 : 16;
            for (int u = 0; u < units; ++u) {
                // Runs on across databases, so unit names don't repeat: the second database starts
                // at Unit 18.
                ++unit_number;
                const auto unit = control.create_unit(database, {.name = QStringLiteral("Unit %1").arg(unit_number)});
                if (!first_unit)
                    first_unit = unit;
                // The first unit: 100 points of 50 capture specifications; the others 18 of 3.
                const bool first = unit == first_unit;
                // 100 x 50 + 49 x 18 x 3 gives 7,646 capture specifications, on 100 + 49 x 18 =
                // 982 points.
                for (int p = 1; p <= (first ? 100 : 18); ++p) {
                    const auto point = control.create_point(unit, {.name = QStringLiteral("Pt%1 %2").arg(unit_number).arg(p)});
                    for (int k = 0; k < (first ? 50 : kinds.size()); ++k) {
                        const auto spec = control.create_spec(
                            point, {.name = first ? QStringLiteral("S%1").arg(k + 1) : kinds[k]});
                        // The day comes from the unit, the minute from the point and the second
                        // from k, which stays below 60, so no two points of a unit share a time.
                        // Unit 1, point 1, k 0 gives 6 March 2024, 07:01:00, and level 0.5 + 0.01
                        // x 38 = 0.88.
                        add_scalar(project, spec, 1, start.addDays(unit_number).addSecs(p * 60 + k),
                                   0.5 + 0.01 * ((unit_number * 31 + p * 7 + k) % 97));
                        // The very first one, S1 of the first point, which therefore already holds
                        // a measurement with id 1.
                        if (!big_spec)
                            big_spec = spec;
                    }
                    // Made once, on the first unit's first point, beside its 50 others; the route
                    // has to skip it later.
                    if (!spectra_spec)
                        spectra_spec = control.create_spec(point, {.name = QStringLiteral("Spectrum"),
                                                                   .capt_type = code(CaptureType::SPECTRUM),
                                                                   .capt_units_type = 1,
                                                                   .capt_parameters = {0.0f, 1000.0f, 0.0f}});
                }
                for (int n = 0; n < 2; ++n) {
                    const auto diagram = control.create_diagram(unit);
                    for (const auto& point : unit->points_list())
                        control.create_field(diagram, point);
                }
            }
            control.save_changes();
            std::fprintf(stderr, "database %d: %lld ms\n", d + 1, clock.elapsed());
        }
        // The measurements more, a few hours apart in a shuffled order of keys (4,999 is prime).
        for (int i = 0; i < more; ++i) {
            // Since 4999 shares no factor with the count, each slot from 0 to more - 1 comes up
            // exactly once. With 8000 the slots run 0, 4999, 1998, 6997. The product is taken in
            // 64 bits because an int would overflow from i = 429,583.
            const int slot = int((qint64(i) * 4999) % more);
            // Ids start at 2, as 1 is taken. The sine follows the slot, not i, so the values form
            // a smooth wave once sorted by time, with a ripple of at most 0.049 from i.
            add_scalar(project, big_spec, i + 2, start.addSecs(qint64(slot) * 3 * 3600),
                       1.0 + 0.5 * std::sin(slot / 300.0) + 0.001 * (i % 50));
        }
        control.save_changes();
        std::fprintf(stderr, "big spec: %lld ms\n", clock.elapsed());
        QStringList spectra;
        // The indices returned are kept, as the sets below refer to the spectra by them.
        for (int id = 0; id < 30; ++id)
            spectra.append(tervalis::testing::add_spectrum(control, spectra_spec, tervalis::testing::harmonic_spectrum(id),
                                                           id, 0, 1000));
        std::fprintf(stderr, "spectra: %lld ms\n", clock.elapsed());
        // A route through the first unit's capture specifications.
        QList<std::shared_ptr<BaseCaptureSpecification>> steps;
        // Gives 5,000 steps, S1 to S50 of each point in turn.
        for (const auto& point : first_unit->points_list())
            for (const auto& spec : point->capture_specifications_list())
                if (spec->name() != QStringLiteral("Spectrum"))
                    steps.append(spec);
        control.set_route_connections(control.create_route(first_unit, {.name = QStringLiteral("Long")}), steps);
        // Left without steps, beside the long one.
        control.create_route(first_unit, {.name = QStringLiteral("Short")});
        std::fprintf(stderr, "route: %lld ms\n", clock.elapsed());
        // Read only now, when the added measurements are in, so that the trend sets can draw on
        // them.
        const QStringList trend = control.get_data_indices_list(big_spec);
        const QStringList colors{QStringLiteral("#c00000"), QStringLiteral("#0060c0"), QStringLiteral("#008000")};
        for (int n = 1; n <= 300; ++n) {
            QList<CurveRecord> curves;
            // Two sets in three show spectra, 200 in all; the other 100 are trends.
            if (n % 3) {
                // Three neighbouring spectra, wrapping at the end of the list: n = 29 takes 29, 0
                // and 1.
                for (int c = 0; c < 3; ++c)
                    curves.append({.spec = spectra_spec, .data_type = DataType::ARRAY,
                                   .data_index = spectra.at((n + c) % spectra.size()), .pen_color = colors[c]});
                control.create_set(SetType::ARRAY, QStringLiteral("Set %1").arg(n), curves);
            } else {
                // Lengths grow from 503 indices at n = 3 to 800 at n = 300; mid stops at the end
                // of a shorter list.
                curves.append({.spec = big_spec, .data_type = DataType::DYNAMIC, .data_indices = trend.mid(0, 500 + n),
                               .pen_color = colors[0]});
                control.create_set(SetType::DYNAMIC, QStringLiteral("Trend %1").arg(n), curves);
            }
        }
        std::fprintf(stderr, "sets: %lld ms\n", clock.elapsed());
        control.close_project();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
