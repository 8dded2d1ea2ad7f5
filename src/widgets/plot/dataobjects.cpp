/*
 * Turns stored measurements into plottable curves: x and y arrays with labels, units and a style.
 * Spectra and waveforms load their array in the constructor and throw when there is none, while
 * trends go through a list of sources, take one value from each that fits and skip the others.
 * Either way the arrays enter through set_arrays(), which also drops the cached search over x.
 * Array curves work out their labels and units on request, from types noted at construction.
 * plot_arguments_dict() gathers arrays, name and style for the plot.
 */
#include "widgets/plot/dataobjects.h"

#include "api/database/base/point.h"
#include "api/database/base/spec.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "utils/log.h"
#include "widgets/plot/numerics.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace tervalis {
namespace {

// Axis texts by units type: waveform y label, y units of spectra and waveforms.
constexpr std::size_t units_texts_count = 3;
// The three tables share the units type as index, so 1 gives "Velocity" here and "mm/s" in the
// other two; their order must stay the same. The entries are only marked for translation and are
// translated when read.
constexpr std::array<const char*, units_texts_count> units_labels = {
    QT_TRANSLATE_NOOP("tervalis::WaveFormDataObject", "Acceleration"),
    QT_TRANSLATE_NOOP("tervalis::WaveFormDataObject", "Velocity"),
    QT_TRANSLATE_NOOP("tervalis::WaveFormDataObject", "Displacement"),
};
constexpr std::array<const char*, units_texts_count> spectrum_units = {
    QT_TRANSLATE_NOOP("tervalis::SpectrumDataObject", "m/s²"),
    QT_TRANSLATE_NOOP("tervalis::SpectrumDataObject", "mm/s"),
    QT_TRANSLATE_NOOP("tervalis::SpectrumDataObject", "µm"),
};
constexpr std::array<const char*, units_texts_count> waveform_units = {
    QT_TRANSLATE_NOOP("tervalis::WaveFormDataObject", "m/s²"),
    QT_TRANSLATE_NOOP("tervalis::WaveFormDataObject", "mm/s"),
    QT_TRANSLATE_NOOP("tervalis::WaveFormDataObject", "µm"),
};

bool has_units_texts(int units_type)
{
    return units_type >= 0 && std::size_t(units_type) < units_texts_count;
}

// A units type the texts lack is logged once, when the curve is made.
int checked_units_type(int units_type)
{
    if (!has_units_texts(units_type))
        log::warning(QCoreApplication::translate("Logging", "Unknown units type %1: the curve has no units").arg(units_type));
    return units_type;
}

// The context must be the one the table's entries are marked with, or the lookup finds no
// translation and the source text is shown.
std::optional<QString> units_text(const std::array<const char*, units_texts_count>& table, const char* context,
                                  int units_type)
{
    if (!has_units_texts(units_type))
        return std::nullopt;
    return QCoreApplication::translate(context, table[std::size_t(units_type)]);
}

// A missing array becomes an exception here, so a spectrum or waveform object cannot exist without
// its data. The result is moved out of the local optional, which spares a copy of the arrays.
DisplayData fetched(const BaseDataSource& source)
{
    std::optional<DisplayData> data = source.data();
    if (!data)
        throw Error(
            QCoreApplication::translate("Program", "The measurement %1 has no stored array").arg(source.data_index()));
    return std::move(*data);
}

// Whole seconds since the epoch, cut toward zero.
double epoch_seconds(const QDateTime& dt)
{
    // The integer division does the cutting: 1999 ms gives 1 and -1500 ms gives -1.
    return double(dt.toMSecsSinceEpoch() / 1000);
}

}  // namespace

BaseDataObject::BaseDataObject(const StyleOptions& options)
{
    const CurveStyle defaults;
    color = options.color.value_or(defaults.color);
    width = options.width.value_or(defaults.width);
    style = options.style.value_or(defaults.style);
    symbol = options.symbol.value_or(defaults.symbol);
    symbol_size = options.symbol_size.value_or(defaults.symbol_size);
}

BaseDataObject::~BaseDataObject() = default;

plotkit::PlotDataOptions BaseDataObject::plot_arguments_dict() const
{
    // An empty colour or symbol name means none was set, so a default ColorSpec or an empty
    // optional is handed on in its place.
    const plotkit::ColorSpec curve_color = color.isEmpty() ? plotkit::ColorSpec() : plotkit::ColorSpec(color);
    plotkit::PlotDataOptions options;
    options.y = y_;
    options.x = x_;
    options.name = name();
    options.pen = plotkit::mkPen(curve_color, width, style);
    options.symbol = symbol.isEmpty() ? std::nullopt : std::optional<QString>(symbol);
    options.symbolSize = symbol_size;
    options.symbolBrush = plotkit::mkBrush(curve_color);
    options.symbolPen = plotkit::mkPen("black");
    return options;
}

const SampleSearch& BaseDataObject::x_search() const
{
    // Built on the first request and kept until set_arrays() brings another x, so the repeated
    // lookups of a drag do not build it again.
    if (!x_search_)
        x_search_ = std::make_unique<SampleSearch>(x_data());
    return *x_search_;
}

CurveStyle BaseDataObject::legend_style_dict() const
{
    return CurveStyle{QStringLiteral("line"), color, width, style, symbol, symbol_size};
}

void BaseDataObject::set_style(const CurveStyle& curve_style)
{
    // Takes back the fields legend_style_dict() hands out, except the leading "line", which has no
    // member here.
    color = curve_style.color;
    width = curve_style.width;
    style = curve_style.style;
    symbol = curve_style.symbol;
    symbol_size = curve_style.symbol_size;
}

void BaseDataObject::set_arrays(plotkit::Samples x, plotkit::Samples y)
{
    x_ = std::move(x);
    y_ = std::move(y);
    // The search was built from the old x and would return indices that do not fit the new arrays.
    x_search_.reset();
}

bool has_array_curve(int capt_type)
{
    return capt_type == code(CaptureType::SPECTRUM) || capt_type == code(CaptureType::WAVEFORM);
}

// data_source has to be declared before units_type in the class, because units_type is initialised
// from it. With units_shown false an unknown type goes unlogged: an envelope spectrum shows
// percent whatever its units type.
ArrayDataObject::ArrayDataObject(std::shared_ptr<BaseDataSource> source, const StyleOptions& options,
                                 bool units_shown)
    : BaseDataObject(options), data_source(std::move(source)),
      units_type(units_shown ? checked_units_type(data_source->units_type()) : data_source->units_type())
{
}

QString ArrayDataObject::name() const
{
    const auto* stored = dynamic_cast<const DataSource*>(data_source.get());
    if (stored == nullptr)
        return data_source->name();
    // Reads "name (point>specification)", which needs a specification with a parent. A source of
    // another kind has returned with its bare name above.
    return data_source->name() + QStringLiteral(" (") + stored->spec->parent()->name() + QLatin1Char('>') +
           stored->spec->name() + QLatin1Char(')');
}

std::optional<MarkerInfo> ArrayDataObject::marker_info(const QString& marker_index) const
{
    return data_source->marker_info(marker_index);
}

std::optional<QList<MarkerInfo>> ArrayDataObject::markers_info_list() const
{
    return data_source->markers_info_list();
}

// Fetches the array once and hands it to the other constructor, which can then fill its members in
// the initialiser list. The pointer is copied, not moved: the order in which arguments are
// evaluated is open, and fetched() reads through it.
SpectrumDataObject::SpectrumDataObject(std::shared_ptr<BaseDataSource> data_source, const StyleOptions& options)
    : SpectrumDataObject(data_source, options, fetched(*data_source))
{
}

SpectrumDataObject::SpectrumDataObject(std::shared_ptr<BaseDataSource> source, const StyleOptions& options,
                                       DisplayData data)
    : ArrayDataObject(source, options, source->range_type() != code(RangeType::ENVELOPE)),
      envelope(data_source->range_type() == code(RangeType::ENVELOPE)),
      harmonic(data_source->range_type() == code(RangeType::HARMONIC_SYNCHRONOUS)),
      pha(data.pha ? std::make_shared<const std::vector<double>>(std::move(*data.pha)) : nullptr)
{
    // Magnitudes in place: the fetched array becomes the curve's.
    for (double& value : data.y)
        value = std::abs(value);
    // The phase left data in the initialiser list and the two arrays leave it here, so data is
    // spent after this line.
    set_arrays(std::move(data.x), std::move(data.y));
}

QString SpectrumDataObject::x_label() const
{
    return harmonic ? tr("Harm") : tr("Frequency");
}

QString SpectrumDataObject::y_label() const
{
    return envelope ? tr("Modulation") : tr("Amplitude");
}

std::optional<QString> SpectrumDataObject::x_units() const
{
    // The x axis counts harmonics in this case, which carry no unit.
    if (harmonic)
        return std::nullopt;
    return tr("Hz");
}

std::optional<QString> SpectrumDataObject::y_units() const
{
    // Decided before the table is asked, so the units type plays no part for an envelope.
    if (envelope)
        return tr("%");
    return units_text(spectrum_units, "tervalis::SpectrumDataObject", units_type);
}

WaveFormDataObject::WaveFormDataObject(std::shared_ptr<BaseDataSource> source, const StyleOptions& options)
    : ArrayDataObject(std::move(source), options, true)
{
    // source has been moved into the base class by now, so the member is read instead.
    DisplayData data = fetched(*data_source);
    set_arrays(std::move(data.x), std::move(data.y));
}

QString WaveFormDataObject::x_label() const
{
    return tr("Time");
}

QString WaveFormDataObject::y_label() const
{
    // A units type without a text gives an empty label, while y_units() passes on the empty
    // optional.
    return units_text(units_labels, "tervalis::WaveFormDataObject", units_type).value_or(QString());
}

std::optional<QString> WaveFormDataObject::x_units() const
{
    return tr("ms");
}

std::optional<QString> WaveFormDataObject::y_units() const
{
    return units_text(waveform_units, "tervalis::WaveFormDataObject", units_type);
}

// Entry i of sources, x and y describes the same point, so the three have to be given in the same
// order and length.
void DynamicDataObject::set_points(QList<std::shared_ptr<DataSource>> sources, std::vector<double> x,
                                   std::vector<double> y, QString y_label)
{
    data_source_list_ = std::move(sources);
    set_arrays(std::move(x), std::move(y));
    y_label_ = std::move(y_label);
}

// The first source sets the capture and range type for the whole trend, so the order of the list
// decides which sources count. An empty list leaves -1 in both, and set_data() returns before it
// looks them up.
ScalarDynamicObject::ScalarDynamicObject(const QList<TrendSource>& list, int index, const StyleOptions& options)
    : DynamicDataObject(options), scalar_index(index),
      capt_type(list.isEmpty() ? -1 : list.first().source->capt_type()),
      range_type(list.isEmpty() ? -1 : list.first().source->range_type())
{
    set_data(list);
}

ScalarDynamicObject::ScalarDynamicObject(const QList<std::shared_ptr<DataSource>>& list, int index,
                                         const StyleOptions& options)
    : ScalarDynamicObject(read_trend_sources(list, true), index, options)
{
}

void ScalarDynamicObject::set_data(const QList<TrendSource>& list)
{
    if (list.isEmpty())
        return;
    // The name of the value; a code the capture-type tables lack drops every source.
    const PellixDescription& description = pellix_description();
    // Looked up once for the whole list, since the loop below keeps just the sources that share
    // these two types.
    const ScalarData* value_name = description.value_name(capt_type, range_type, scalar_index);
    if (value_name == nullptr) {
        log::warning(QCoreApplication::translate("Logging",
                                                 "No scalar value %1 for capture type %2 and range type %3: "
                                                 "the trend is left empty")
                         .arg(scalar_index)
                         .arg(capt_type)
                         .arg(range_type));
        return;
    }

    QList<std::shared_ptr<DataSource>> kept;
    std::vector<double> x;
    std::vector<double> y;
    x.reserve(std::size_t(list.size()));
    y.reserve(std::size_t(list.size()));
    std::optional<int> units_type;
    bool one_units_type = true;
    for (const TrendSource& read : list) {
        if (read.source->capt_type() != capt_type || read.source->range_type() != range_type)
            continue;
        const std::optional<ScalarValues>& values = read.scalar_data;
        // A source without scalar values, or without this one, is left out silently, so the trend
        // can have fewer points than the list has sources.
        if (!values || !(*values)[std::size_t(scalar_index)])
            continue;
        kept.append(read.source);
        x.push_back(epoch_seconds(read.date_time));
        y.push_back(*(*values)[std::size_t(scalar_index)]);
        const int units = read.source->units_type();
        // Turns false at the first source whose units differ and stays so: units types 1, 1, 2 end
        // in false, and the y axis then gets no units from this list.
        one_units_type = one_units_type && (!units_type || *units_type == units);
        units_type = units;
    }
    if (kept.isEmpty())
        return;
    // units_type holds a value here, because at least one source was kept.
    const QString units = one_units_type ? description.value_units(*value_name, *units_type) : QString();
    if (!units.isEmpty())
        y_units_ = units;
    set_points(std::move(kept), std::move(x), std::move(y), value_name->name);
}

QString ScalarDynamicObject::x_label() const
{
    return tr("Time");
}

QString ScalarDynamicObject::name() const
{
    const QList<std::shared_ptr<DataSource>> sources = data_source_list();
    // Without a kept source there is no specification to name, so the label stands alone.
    // Otherwise the first kept source names the whole trend.
    if (sources.isEmpty())
        return y_label();
    const std::shared_ptr<BaseCaptureSpecification>& spec = sources.first()->spec;
    return y_label() + QStringLiteral(" (") + spec->name() + QLatin1Char('>') + spec->parent()->name() +
           QLatin1Char(')');
}

// frequency_range must be set before set_data() runs, as the band is read from there.
FrequencyDynamicObject::FrequencyDynamicObject(const QList<TrendSource>& list, std::pair<double, double> range,
                                               const StyleOptions& options)
    : DynamicDataObject(options), frequency_range(range)
{
    set_data(list);
}

FrequencyDynamicObject::FrequencyDynamicObject(const QList<std::shared_ptr<DataSource>>& list,
                                               std::pair<double, double> range, const StyleOptions& options)
    : FrequencyDynamicObject(read_trend_sources(list, false), range, options)
{
}

void FrequencyDynamicObject::set_data(const QList<TrendSource>& list)
{
    const auto [lower, upper] = frequency_range;
    QList<std::shared_ptr<DataSource>> kept;
    std::vector<double> x;
    std::vector<double> y;
    for (const TrendSource& read : list) {
        const std::shared_ptr<DataSource>& source = read.source;
        if (source->capt_type() != code(CaptureType::SPECTRUM))
            continue;
        const std::optional<DisplayData> data = source->data();
        // Unlike fetched(), a missing array costs the trend one point and a warning, and the
        // remaining spectra are still read.
        if (!data) {
            log::warning(QCoreApplication::translate("Logging", "The spectrum %1 has no stored array")
                             .arg(source->data_index()));
            continue;
        }
        const std::vector<double>& frequencies = data->x;
        // The shorter array sets the count, so an index found in the frequencies is valid in y
        // too.
        const std::size_t count = std::min(frequencies.size(), data->y.size());
        const auto begin = frequencies.begin();
        const auto end = begin + qsizetype(count);
        // Both ends of the band count, and the frequencies must ascend. With 0, 10, 20, 30 and a
        // band of 10 to 20, lo stands on 10 and hi on 30, so the samples at 10 and 20 are
        // compared.
        const auto lo = std::lower_bound(begin, end, lower);
        // Searching from lo keeps hi from falling before it, so a band given as 20 to 10 comes out
        // empty.
        const auto hi = std::upper_bound(lo, end, upper);
        if (lo >= hi)
            continue;  // no sample in the band
        // Starts from the first sample in the band. Once largest is NaN no comparison with it is
        // true, so the values 1, NaN, 5 give NaN.
        double largest = data->y[std::size_t(lo - begin)];
        for (auto it = lo + 1; it != hi; ++it) {
            const double value = data->y[std::size_t(it - begin)];
            if (std::isnan(value) || value > largest)
                largest = value;  // a NaN stays
        }
        kept.append(source);
        x.push_back(epoch_seconds(read.date_time));
        y.push_back(largest);
    }
    // With no spectrum kept, the arrays, the sources and the label are left untouched.
    if (kept.isEmpty())
        return;
    set_points(std::move(kept), std::move(x), std::move(y), tr("Amplitude"));
}

QString FrequencyDynamicObject::x_label() const
{
    return tr("Time");
}

QString FrequencyDynamicObject::name() const
{
    return tr("Frequency Dynamic");
}

}  // namespace tervalis
