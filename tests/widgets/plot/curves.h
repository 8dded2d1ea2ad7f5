/*
 * The builders fill a FakeSource and wrap it in the waveform or spectrum object that the plot code
 * takes. The object then reads its curve, types, scalars and markers through the BaseDataSource
 * interface, so no project or database is needed. The wrapping builders return only the object; a
 * test that wants to change the source later has to start from fake_source and wrap it itself.
 */
#pragma once

// In-memory curves for the plot tests: a data source that hands out fixed arrays.

#include "widgets/plot/dataobjects.h"

#include <memory>
#include <utility>
#include <vector>

namespace tervalis::testing {

// The getters return the public fields as they stand at the time of the call. The index is the
// same for every instance, so it cannot tell two sources apart.
class FakeSource final : public BaseDataSource {
public:
    // Starts as empty data, which differs from no data; assign std::nullopt for the latter.
    std::optional<DisplayData> arrays = DisplayData{};
    int capture = 5;
    int units = 0;
    int range = 0;
    QString measurement = QStringLiteral("2024-03-05 07:08:09");
    QList<MarkerInfo> markers{};
    std::optional<ScalarValues> scalars{};
    // Counts calls of markers_info_list, so a test can tell how often the list is fetched. Mutable
    // because that method is const.
    mutable int marker_list_reads = 0;

    std::optional<DisplayData> data() const override { return arrays; }
    std::shared_ptr<BaseObject> data_parent() const override { return nullptr; }
    QString data_index() const override { return QStringLiteral("240305_070809_1"); }
    QString name() const override { return measurement; }
    std::optional<MarkerInfo> marker_info(const QString& key) const override
    {
        // The first match wins if an index occurs twice. This lookup leaves marker_list_reads
        // alone.
        for (const MarkerInfo& marker : markers)
            if (marker.index == key)
                return marker;
        return std::nullopt;
    }
    QList<MarkerInfo> markers_info_list() const override
    {
        ++marker_list_reads;
        return markers;
    }
    std::optional<ScalarValues> scalar_data() const override { return scalars; }
    int capt_type() const override { return capture; }
    int units_type() const override { return units; }
    int range_type() const override { return range; }
};

inline std::shared_ptr<FakeSource> fake_source(std::vector<double> x, std::vector<double> y, int range = 0,
                                               int units = 0)
{
    auto source = std::make_shared<FakeSource>();
    // No phases here; harmonic_spectrum adds them afterwards.
    source->arrays = DisplayData{std::move(x), std::move(y), std::nullopt};
    source->range = range;
    source->units = units;
    return source;
}

// A waveform of the given samples (kept with their signs).
inline std::shared_ptr<WaveFormDataObject> waveform(std::vector<double> x, std::vector<double> y, int range = 0,
                                                    std::optional<double> level = std::nullopt)
{
    auto source = fake_source(std::move(x), std::move(y), range);
    source->capture = 6;
    // Without a level the scalars are present but their first value is empty, unlike the plain
    // source, which has no scalars at all.
    source->scalars = ScalarValues{level};
    return std::make_shared<WaveFormDataObject>(source);
}

// A curve with x 0, 1, 2, ... and y 10 times x.
inline std::shared_ptr<WaveFormDataObject> ramp(std::size_t count)
{
    // ramp(3) gives x 0, 1, 2 and y 0, 10, 20.
    std::vector<double> x(count);
    std::vector<double> y(count);
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = double(i);
        y[i] = 10.0 * double(i);
    }
    return waveform(std::move(x), std::move(y));
}

// A spectrum of the given range type whose first scalar value is `level`.
inline std::shared_ptr<SpectrumDataObject> spectrum(std::vector<double> x, std::vector<double> y, int range = 0,
                                                    std::optional<double> level = std::nullopt)
{
    auto source = fake_source(std::move(x), std::move(y), range);
    // The capture type stays at the default 5, where waveform sets 6.
    source->scalars = ScalarValues{level};
    return std::make_shared<SpectrumDataObject>(source);
}

// A harmonic-synchronous spectrum with its phases.
inline std::shared_ptr<SpectrumDataObject> harmonic_spectrum(std::vector<double> x, std::vector<double> y,
                                                             std::vector<double> pha)
{
    auto source = fake_source(std::move(x), std::move(y), 2);
    // arrays can be dereferenced because fake_source has just filled it. The scalars stay unset.
    source->arrays->pha = std::move(pha);
    return std::make_shared<SpectrumDataObject>(source);
}

// `count` values from `from` in steps of `step`.
inline std::vector<double> steps(double from, double step, int count)
{
    std::vector<double> values;
    // Multiplying by the index keeps rounding errors from adding up. steps(1, 0.5, 3) gives 1,
    // 1.5, 2, and a count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i)
        values.push_back(from + step * i);
    return values;
}

}  // namespace tervalis::testing
