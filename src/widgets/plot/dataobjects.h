#pragma once

// Curve objects: what a plot draws of one measurement (a spectrum or a waveform) or of a series
// of them (a scalar trend, a frequency dynamic). A curve holds its style and its x and y arrays,
// read once when it is made and shared, immutable, with every plot item that draws it; it answers
// the axis texts, the legend name and the stored markers of its measurement.

#include "controls/project_data.h"
#include "plotkit/plot_data_item.h"
#include "plotkit/samples.h"
#include "widgets/plot/datasource.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tervalis {

class SampleSearch;

// A curve's style as the legend sample, the style dialog and saved sets exchange it.
struct CurveStyle {
    QString type = QStringLiteral("line");
    QString color = QStringLiteral("blue");  // a colour name or "#" and six hexadecimal digits
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    QString symbol{};  // the toolkit's symbol code; empty: no symbols
    int symbol_size = 5;

    bool operator==(const CurveStyle&) const = default;
};

// Style options of a new curve: a given value is taken as it is (an empty text included), an
// absent one takes the default of CurveStyle.
struct StyleOptions {
    std::optional<QString> color{};
    std::optional<int> width{};
    std::optional<Qt::PenStyle> style{};
    std::optional<QString> symbol{};
    std::optional<int> symbol_size{};
};

class BaseDataObject {
public:
    explicit BaseDataObject(const StyleOptions& options = {});
    virtual ~BaseDataObject();
    BaseDataObject(const BaseDataObject&) = delete;
    BaseDataObject& operator=(const BaseDataObject&) = delete;

    // The style, written by the plot widget's style setting.
    QString color;
    int width;
    Qt::PenStyle style;
    QString symbol;
    int symbol_size;

    // The toolkit's curve options: the shared arrays, the legend name, a pen of the style,
    // symbols filled in the curve colour and outlined in black. An empty colour draws nothing.
    plotkit::PlotDataOptions plot_arguments_dict() const;
    // The arrays; equally long, empty until the curve is filled.
    const std::vector<double>& x_data() const { return x_.values(); }
    const std::vector<double>& y_data() const { return y_.values(); }
    const plotkit::Samples& x_samples() const { return x_; }
    const plotkit::Samples& y_samples() const { return y_; }
    // The nearest-sample search on x, built at the first call.
    const SampleSearch& x_search() const;

    virtual QString x_label() const = 0;
    virtual QString y_label() const = 0;
    // None for an axis without units.
    virtual std::optional<QString> x_units() const = 0;
    virtual std::optional<QString> y_units() const = 0;
    virtual QString name() const = 0;
    // None for a curve without stored markers.
    virtual std::optional<MarkerInfo> marker_info(const QString& marker_index) const = 0;
    virtual std::optional<QList<MarkerInfo>> markers_info_list() const = 0;

    CurveStyle legend_style_dict() const;
    // Writes the five style members.
    void set_style(const CurveStyle& style);

protected:
    void set_arrays(plotkit::Samples x, plotkit::Samples y);

private:
    plotkit::Samples x_;
    plotkit::Samples y_;
    mutable std::unique_ptr<SampleSearch> x_search_;
};

// Whether a measurement of this capture type is drawn as an array curve: a spectrum or a waveform
// (what a comparison shows).
bool has_array_curve(int capt_type);

// The curve of one stored array measurement, read once from its source.
class ArrayDataObject : public BaseDataObject {
public:
    const std::shared_ptr<BaseDataSource> data_source;
    // The measurement's units type; one the axis texts lack (logged) gives no units.
    const int units_type;

    // The measurement name, " (", the point, ">", the capture specification, ")"; a source that
    // is no stored measurement gives its own name.
    QString name() const override;
    std::optional<MarkerInfo> marker_info(const QString& marker_index) const override;
    std::optional<QList<MarkerInfo>> markers_info_list() const override;

protected:
    ArrayDataObject(std::shared_ptr<BaseDataSource> data_source, const StyleOptions& options, bool units_shown);
};

// One stored spectrum: its x, the magnitudes of its values, and its phase when it has one.
// Fails with an Error when the measurement has no stored array.
class SpectrumDataObject final : public ArrayDataObject {
    Q_DECLARE_TR_FUNCTIONS(tervalis::SpectrumDataObject)

public:
    explicit SpectrumDataObject(std::shared_ptr<BaseDataSource> data_source, const StyleOptions& options = {});

    const bool envelope;  // RangeType::ENVELOPE
    const bool harmonic;  // RangeType::HARMONIC_SYNCHRONOUS
    // One phase per sample in degrees, harmonic-synchronous spectra only; null otherwise.
    const plotkit::Samples::Buffer pha;

    QString x_label() const override;
    QString y_label() const override;
    std::optional<QString> x_units() const override;
    std::optional<QString> y_units() const override;

private:
    SpectrumDataObject(std::shared_ptr<BaseDataSource> data_source, const StyleOptions& options, DisplayData data);
};

// One stored waveform, its samples with their signs.
// Fails with an Error when the measurement has no stored array.
class WaveFormDataObject final : public ArrayDataObject {
    Q_DECLARE_TR_FUNCTIONS(tervalis::WaveFormDataObject)

public:
    explicit WaveFormDataObject(std::shared_ptr<BaseDataSource> data_source, const StyleOptions& options = {});

    QString x_label() const override;
    QString y_label() const override;
    std::optional<QString> x_units() const override;
    std::optional<QString> y_units() const override;
};

// Trend curves: one point per measurement at its date and time (whole seconds since the epoch,
// held as doubles). Point i belongs to entry i of data_source_list. Sources that do not fit are
// left out; without any left the curve is empty (the plot widget then drops it). The points keep
// the order of the list, so x need not ascend.
class DynamicDataObject : public BaseDataObject {
public:
    QList<std::shared_ptr<DataSource>> data_source_list() const { return data_source_list_; }

    QString y_label() const override { return y_label_; }
    std::optional<QString> x_units() const override { return std::nullopt; }
    std::optional<QString> y_units() const override { return std::nullopt; }
    std::optional<MarkerInfo> marker_info(const QString&) const override { return std::nullopt; }
    std::optional<QList<MarkerInfo>> markers_info_list() const override { return std::nullopt; }

protected:
    using BaseDataObject::BaseDataObject;
    // Keeps the sources with their points.
    void set_points(QList<std::shared_ptr<DataSource>> sources, std::vector<double> x, std::vector<double> y,
                    QString y_label);

private:
    QList<std::shared_ptr<DataSource>> data_source_list_;
    QString y_label_ = QStringLiteral("None");
};

// The trend of scalar value `scalar_index` over measurements of one capture type and range type
// (those of the first source). Made of sources read with their scalar values
// (read_trend_sources), or of bare sources, which it reads so.
class ScalarDynamicObject final : public DynamicDataObject {
    Q_DECLARE_TR_FUNCTIONS(tervalis::ScalarDynamicObject)

public:
    ScalarDynamicObject(const QList<TrendSource>& sources, int scalar_index, const StyleOptions& options = {});
    ScalarDynamicObject(const QList<std::shared_ptr<DataSource>>& data_source_list, int scalar_index,
                        const StyleOptions& options = {});

    const int scalar_index;
    // The curve's capture type and range type; -1 for an empty list.
    const int capt_type;
    const int range_type;

    QString x_label() const override;
    // The unit of the value in every measurement of the curve; none where it has none or where
    // the measurements were taken in different units.
    std::optional<QString> y_units() const override { return y_units_; }
    // The y label, " (", the capture specification, ">", the point, ")".
    QString name() const override;

private:
    void set_data(const QList<TrendSource>& sources);

    std::optional<QString> y_units_;
};

// The largest magnitude of each spectrum inside a frequency band, both bounds included. A
// spectrum without a sample in the band gives no point and leaves the list. Made of sources
// read with their dates and times (read_trend_sources), or of bare sources, which it reads so.
class FrequencyDynamicObject final : public DynamicDataObject {
    Q_DECLARE_TR_FUNCTIONS(tervalis::FrequencyDynamicObject)

public:
    FrequencyDynamicObject(const QList<TrendSource>& sources, std::pair<double, double> frequency_range,
                           const StyleOptions& options = {});
    FrequencyDynamicObject(const QList<std::shared_ptr<DataSource>>& data_source_list,
                           std::pair<double, double> frequency_range, const StyleOptions& options = {});

    const std::pair<double, double> frequency_range;

    QString x_label() const override;
    QString name() const override;

private:
    void set_data(const QList<TrendSource>& sources);
};

}  // namespace tervalis
