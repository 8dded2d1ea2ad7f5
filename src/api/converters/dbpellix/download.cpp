/*
 * Turns the records of one collector measurement into the arguments that store it in the project.
 * Scalar values and options are copied first, and the array path runs only when the first scalar
 * record has array records. That path finds the range entry in the capture tables, which decides
 * the scale factor and whether a spectrum is cut, and then reads just the samples it keeps.
 * Refusals go through corrupted(), so they all arrive as one exception type, and the entries
 * themselves are never modified.
 */
#include "api/converters/dbpellix/download.h"

#include "api/database/pellixdescription/pellixdescription.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>

namespace tervalis::pellix {
namespace {

constexpr std::uint16_t no_data_id = 65535;

// Never returns, and callers rely on that: range_entry, for one, reads through its pointers right
// after testing them for null.
[[noreturn]] void corrupted(const QString& message)
{
    throw ScalarDataError(message);
}

// The acquisition time of the measurement, which makes its data key: the collector's clock
// reading as it is, whatever the local time zone makes of it.
ClockTime acquisition_time(const data_info_struct& info)
{
    if (!info.header.timestamp || !info.header.timestamp->has_date())
        corrupted(QCoreApplication::translate("Logging", "The measurement has no acquisition date"));
    return ClockTime(info.header.timestamp->date, info.header.timestamp->time);
}

// Range codes are looked up inside their capture type, so the same code can lead to different
// entries under different types. The result refers into the shared tables and is not a copy.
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

// Taken from the record's array type at compile time, so it follows the record definition.
constexpr std::size_t samples_per_record = std::tuple_size_v<decltype(array_data_struct::data)>;

// The samples from first on, count of them, of the scalar record's array records in order,
// each times coefficient (which leaves them exact when it is 1). Needs count samples there.
std::vector<double> samples(const ScalarDataEntry& scalar, std::size_t first, std::size_t count, double coefficient)
{
    // Starts as zeros, so samples missing from the records would pass for real zeros. Callers
    // therefore keep first + count within the samples available.
    std::vector<double> values(count);
    double* out = values.data();
    std::size_t left = count;
    for (const auto& array : scalar.array_data) {
        if (left == 0)
            break;
        const auto& data = array->container().data;
        // Whole records before the start are skipped. If records held 512 samples, first = 801
        // would skip one, become 289, read from there to the end of the second record, and
        // continue at 0 in the third.
        if (first >= data.size()) {
            first -= data.size();
            continue;
        }
        const std::size_t take = std::min(data.size() - first, left);
        const std::int16_t* in = data.data() + first;
        for (std::size_t i = 0; i < take; ++i)
            out[i] = double(in[i]) * coefficient;
        out += take;
        left -= take;
        first = 0;
    }
    return values;
}

// The scale factor of the measurement's array.
double array_coefficient(const RangeEntry& range, const scalar_data_struct& scalar)
{
    if (!range.array_multiplier_index)
        return 1.0;
    // The index comes from the tables and the factors from the measurement, so they need not
    // agree. A negative index is ruled out before the cast to an unsigned type.
    const int index = *range.array_multiplier_index;
    if (index < 0 || std::size_t(index) >= scalar.fact.size())
        corrupted(QCoreApplication::translate("Logging",
                                              "The capture tables name scale factor %1, which the measurement lacks")
                      .arg(index));
    return double(scalar.fact[std::size_t(index)]);
}

// The array of the measurement from the first scalar record's arrays, and whether it is
// complex.
DataArray measurement_array(const data_info_struct& info, const ScalarDataEntry& scalar, bool& complex_array)
{
    const data_capture_parameters_struct& capt = info.capt;
    const RangeEntry& range = range_entry(capt);
    const double coefficient = array_coefficient(range, scalar.container());
    const std::size_t available = std::size_t(scalar.array_data.size()) * samples_per_record;

    // Only the samples kept are read: a spectrum is cut to its lines, a complex one split
    // into real and imaginary parts of as many lines.
    if (capt.type != int(CaptureType::SPECTRUM) || !range.cut_resolution)
        return {samples(scalar, 0, available, coefficient), {}};
    // The table has 13 entries, so codes 0 to 12 pass and 13 is refused before it can index past
    // the end.
    if (capt.res >= resolution_values.size())
        corrupted(QCoreApplication::translate("Logging", "The resolution code %1 is outside the collector's table")
                      .arg(capt.res));
    // Code 2, for example, stands for 400 lines and keeps 401 samples.
    const std::size_t lines = std::size_t(resolution_values[capt.res]) + 1;
    const bool harmonic = capt.range == int(RangeType::HARMONIC_SYNCHRONOUS);
    // A single 65535 anywhere in sdataid is enough to make the spectrum complex. With 401 lines it
    // needs 802 samples: 0 to 400 become the real part and 401 to 801 the imaginary part.
    if (harmonic && std::find(info.sdataid.begin(), info.sdataid.end(), no_data_id) != info.sdataid.end()) {
        if (available < 2 * lines)
            corrupted(QCoreApplication::translate("Logging", "The complex spectrum holds %1 samples, %2 are needed")
                          .arg(available)
                          .arg(2 * lines));
        // Set on this path alone; otherwise the caller's value stands.
        complex_array = true;
        return {samples(scalar, 0, lines, coefficient), samples(scalar, lines, lines, coefficient)};
    }
    // A real spectrum shorter than its resolution is accepted: 256 samples where 401 are expected
    // give 256 values, while a short complex one is refused because its halves could not be told
    // apart.
    return {samples(scalar, 0, std::min(available, lines), coefficient), {}};
}

// Plain copies without lookups or scaling, so a code unknown to the capture tables does not stop
// them.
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
    // Must come before front(), which is undefined on an empty container.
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
    // A missing text becomes a null QString, which compares equal to an empty one.
    options.name = info.ident.value_or(QString());
    options.description = info.descript.value_or(QString());
    options.capt_temp_surface_type = info.capt.surface;
    options.capt_type = info.capt.type;
    options.capt_units_type = info.capt.integ;
    options.capt_range_type = info.capt.range;
    options.capt_resolution_type = info.capt.res;
    options.capt_parameters = {info.capt.par1, info.capt.par2, info.capt.par3};

    // Without arrays the capture tables are not consulted, so a measurement of scalar values alone
    // is kept even when its capture or range code is unknown.
    if (!first.array_data.isEmpty()) {
        arguments.data = measurement_array(info, first, options.complex_array);
        // Applies to real and complex harmonic spectra alike; for other measurements options.rpm
        // keeps its initial value.
        if (info.capt.type == int(CaptureType::SPECTRUM) && info.capt.range == int(RangeType::HARMONIC_SYNCHRONOUS))
            options.rpm = scalar.arg[1];
    }
    arguments.details = acquisition_details(info);
    return arguments;
}

}  // namespace tervalis::pellix
