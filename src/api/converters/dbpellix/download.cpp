#include "api/converters/dbpellix/download.h"

#include "api/database/pellixdescription/pellixdescription.h"

#include <QCoreApplication>

#include <algorithm>

namespace tervalis::pellix {
namespace {

constexpr std::uint16_t no_data_id = 65535;

[[noreturn]] void corrupted(const QString& message)
{
    throw ScalarDataError(message);
}

// The acquisition time of the measurement, which makes its data key.
QDateTime acquisition_time(const data_info_struct& info)
{
    if (!info.header.timestamp || !info.header.timestamp->has_date())
        corrupted(QCoreApplication::translate("Logging", "The measurement has no acquisition date"));
    const QDateTime time = info.header.timestamp->to_local();
    if (!time.isValid())
        corrupted(
            QCoreApplication::translate("Logging", "The acquisition time of the measurement is not a local time"));
    return time;
}

const RangeEntry& range_entry(const data_capture_parameters_struct& capt)
{
    const CaptureTypeEntry* capture = pellix_description().parameters_dict.find(capt.type);
    if (!capture)
        corrupted(QCoreApplication::translate("Logging", "The capture tables hold no capture type %1").arg(capt.type));
    const RangeEntry* range = capture->range_types.find(capt.range);
    if (!range)
        corrupted(QCoreApplication::translate("Logging", "The capture tables hold no range type %1 of capture type %2")
                      .arg(capt.range)
                      .arg(capt.type));
    return *range;
}

std::vector<double> gathered_samples(const ScalarDataEntry& scalar)
{
    std::vector<double> samples;
    samples.reserve(std::size_t(scalar.array_data.size()) * 256);
    for (const auto& array : scalar.array_data) {
        const auto& data = array->container().data;
        samples.insert(samples.end(), data.begin(), data.end());
    }
    return samples;
}

// The scale factor of the measurement's array.
double array_coefficient(const RangeEntry& range, const scalar_data_struct& scalar)
{
    if (!range.array_multiplier_index)
        return 1.0;
    const int index = *range.array_multiplier_index;
    if (index < 0 || std::size_t(index) >= scalar.fact.size())
        corrupted(QCoreApplication::translate("Logging",
                                              "The capture tables name scale factor %1, which the measurement lacks")
                      .arg(index));
    return double(scalar.fact[std::size_t(index)]);
}

// The array of the measurement from its unscaled samples, and whether it is complex.
DataArray measurement_array(const data_info_struct& info, const scalar_data_struct& scalar, std::vector<double> samples,
                            bool& complex_array)
{
    const data_capture_parameters_struct& capt = info.capt;
    const RangeEntry& range = range_entry(capt);
    const double coefficient = array_coefficient(range, scalar);

    DataArray array;
    if (capt.type == int(CaptureType::SPECTRUM) && range.cut_resolution) {
        if (capt.res >= resolution_values.size())
            corrupted(QCoreApplication::translate("Logging", "The resolution code %1 is outside the collector's table")
                          .arg(capt.res));
        const std::size_t lines = std::size_t(resolution_values[capt.res]) + 1;
        const bool harmonic = capt.range == int(RangeType::HARMONIC_SYNCHRONOUS);
        if (harmonic && std::find(info.sdataid.begin(), info.sdataid.end(), no_data_id) != info.sdataid.end()) {
            if (samples.size() < 2 * lines)
                corrupted(QCoreApplication::translate("Logging", "The complex spectrum holds %1 samples, %2 are needed")
                              .arg(samples.size())
                              .arg(2 * lines));
            complex_array = true;
            const auto middle = samples.begin() + std::ptrdiff_t(lines);
            array.imaginary.assign(middle, middle + std::ptrdiff_t(lines));
        }
        if (samples.size() > lines)
            samples.resize(lines);
    }
    array.real = std::move(samples);
    // The factor 1 leaves the samples as they are.
    if (coefficient != 1.0) {
        for (double& value : array.real)
            value *= coefficient;
        for (double& value : array.imaginary)
            value *= coefficient;
    }
    return array;
}

AcquisitionDetails acquisition_details(const data_info_struct& info)
{
    const data_capture_parameters_struct& capt = info.capt;
    AcquisitionDetails details;
    details.enabled_channels = info.channels;
    details.unit_of_measurement = info.units;
    details.capt_mode = capt.mode;
    details.capt_calibration_type = capt.cal;
    details.capt_range_start = capt.origin;
    details.capt_range_end = capt.end;
    details.capt_split_count = capt.points;
    details.capt_weighting_type = capt.wind;
    details.capt_sensor_type = capt.pktype;
    details.capt_sync_revolving_number = capt.key;
    details.temperature = info.temp;
    details.rotation_values = info.keydata;
    details.parameters = info.pardata;
    details.unit_of_measurement_calibration = info.uncalibr;
    details.units_type = info.uncode;
    details.launch_type = info.trtype;
    details.launch_level = info.trlevel;
    details.input_levels = info.inrange;
    return details;
}

}  // namespace

DataArguments get_data_arguments(const DataInfoEntry& pellix_data)
{
    if (pellix_data.scalar_data.isEmpty())
        corrupted(QCoreApplication::translate("Logging", "Scalar data is empty"));
    const data_info_struct& info = pellix_data.container();
    const ScalarDataEntry& first = *pellix_data.scalar_data.front();
    const scalar_data_struct& scalar = first.container();

    DataArguments arguments;
    for (std::size_t i = 0; i < scalar.val.size(); ++i)
        arguments.scalar_data[i] = double(scalar.val[i]);

    DataOptions& options = arguments.options;
    options.id = info.header.id;
    options.datetime = acquisition_time(info);
    options.name = info.ident.value_or(QString());
    options.description = info.descript.value_or(QString());
    options.capt_temp_surface_type = info.capt.surface;
    options.capt_type = info.capt.type;
    options.capt_units_type = info.capt.integ;
    options.capt_range_type = info.capt.range;
    options.capt_resolution_type = info.capt.res;
    options.capt_parameters = {info.capt.par1, info.capt.par2, info.capt.par3};

    if (!first.array_data.isEmpty()) {
        arguments.data = measurement_array(info, scalar, gathered_samples(first), options.complex_array);
        if (info.capt.type == int(CaptureType::SPECTRUM) && info.capt.range == int(RangeType::HARMONIC_SYNCHRONOUS))
            options.rpm = scalar.arg[1];
    }
    arguments.details = acquisition_details(info);
    return arguments;
}

}  // namespace tervalis::pellix
