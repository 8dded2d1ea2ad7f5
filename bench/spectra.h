#pragma once

// Large spectra for the benchmarks, stored through the project controller.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "controls/project.h"

#include <QDateTime>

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

}  // namespace tervalis::bench
