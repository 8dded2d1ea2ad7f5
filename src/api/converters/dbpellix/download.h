#pragma once

// One collector measurement as the project stores it.

#include "api/converters/dbpellix/errors.h"
#include "api/database/base/options.h"
#include "api/database/base/values.h"
#include "api/files/pellix/loader/entries.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tervalis::pellix {

// Spectrum lines by a measurement's resolution code (capt.res).
inline constexpr std::array<int, 13> resolution_values{100,   200,   400,   800,    1600,   3200,  6400,
                                                       12800, 25600, 51200, 102400, 204800, 409600};

// What a measurement's records tell beyond what the project stores, as the records hold it.
struct AcquisitionDetails {
    std::array<std::uint8_t, 2> enabled_channels{};  // channels
    std::optional<QString> unit_of_measurement{};  // units
    int capt_mode = 0;  // capt.mode
    int capt_calibration_type = 0;  // capt.cal
    float capt_range_start = 0.0f;  // capt.origin
    float capt_range_end = 0.0f;  // capt.end
    std::uint32_t capt_split_count = 0;  // capt.points
    int capt_weighting_type = 0;  // capt.wind
    int capt_sensor_type = 0;  // capt.pktype
    int capt_sync_revolving_number = 0;  // capt.key
    std::array<float, 2> temperature{};  // temp
    std::array<float, 3> rotation_values{};  // keydata
    std::array<float, 12> parameters{};  // pardata
    int unit_of_measurement_calibration = 0;  // uncalibr
    int units_type = 0;  // uncode
    int launch_type = 0;  // trtype
    int launch_level = 0;  // trlevel
    std::array<float, 2> input_levels{};  // inrange
};

// A downloaded measurement: the arguments of the project's create_data, and the details the
// project does not store.
struct DataArguments {
    // The six values of the first scalar record, NaN where the collector holds none.
    ScalarValues scalar_data{};
    // None when the first scalar record has no array records.
    std::optional<DataArray> data{};
    DataOptions options{};
    AcquisitionDetails details{};
};

// The measurement of a data info entry, from its first scalar record and that record's
// arrays: the samples of all array records in order, scaled by the factor the capture-type
// tables of pellix_description() name, a spectrum cut to its resolution + 1 lines (a
// harmonic-synchronous one with 65535 among its sdataid split into real and imaginary parts
// of resolution + 1 each). Throws ScalarDataError for a measurement the project cannot store:
// no scalar record, a time stamp without a date, and, when there are arrays, a capture or
// range code the tables lack, a resolution code outside resolution_values, or a complex
// spectrum short of its two rows. Reads the entries only.
DataArguments get_data_arguments(const DataInfoEntry& pellix_data);

}  // namespace tervalis::pellix
