#pragma once

// Large spectra for the benchmarks, stored through the project controller in a temporary
// project.

#include "benchapp.h"

#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "controls/project.h"
#include "utils/instance.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tervalis::bench {

// Values in -0.3 to 0.7 that change at every line.
inline std::vector<double> spectrum_values(std::size_t lines)
{
    std::vector<double> values(lines);
    for (std::size_t i = 0; i < lines; ++i)
        values[i] = double((i * 7919) % 1000) * 0.001 - 0.3;
    return values;
}

// Stores `count` spectra of `lines` lines (0 to 1000 Hz) under the capture specification, a
// minute apart from 2024-03-05 07:00, and saves the project once.
inline void add_spectra(ProjectControl& control, const std::shared_ptr<BaseCaptureSpecification>& spec, int count,
                        std::size_t lines)
{
    const std::vector<double> values = spectrum_values(lines);
    const QDateTime start(QDate(2024, 3, 5), QTime(7, 0, 0));
    for (int i = 0; i < count; ++i) {
        DataOptions options;
        options.id = i + 1;
        options.datetime = start.addSecs(i * 60);
        options.capt_type = code(CaptureType::SPECTRUM);
        options.capt_units_type = 1;
        options.capt_parameters = {0.0f, 1000.0f, 0.0f};
        control.project()->create_data(spec, ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, DataArray{values, {}},
                                       options);
    }
    control.save_changes();
}

// A new project with one capture specification holding `count` spectra of `lines` lines, under
// an installed controller, in the offscreen application named `program`.
struct SpectraProject {
    SpectraProject(const char* program, int count, std::size_t lines)
    {
        offscreen_application(program);
        control->create_project(QDir(dir.path()).filePath(QStringLiteral("bench.tvp")));
        spec = control->create_spec(control->create_point(control->create_unit(control->create_database())));
        add_spectra(*control, spec, count, lines);
    }
    ~SpectraProject() { control->close_project(); }
    SpectraProject(const SpectraProject&) = delete;
    SpectraProject& operator=(const SpectraProject&) = delete;

    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    QTemporaryDir dir;
    ProjectControl* control = new ProjectControl;
    ScopedInstance<ProjectControl> installed{std::unique_ptr<ProjectControl>(control)};
    std::shared_ptr<BaseCaptureSpecification> spec;
};

}  // namespace tervalis::bench
