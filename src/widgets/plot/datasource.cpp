/*
 * Answers a curve's questions about one stored measurement by passing them, with the capture
 * specification and the data key, to project_control(), so arrays, names and markers are asked for
 * anew at each call. The codes of the description are the exception and stay in the source. For
 * trends, whole lists of measurements are read in batches, and the results are paired with their
 * sources by position.
 */
#include "widgets/plot/datasource.h"

#include "api/database/base/spec.h"
#include "controls/project.h"

namespace tervalis {

namespace {

DataCodes codes_of(const DataInfo& info)
{
    return {info.capt_type, info.capt_range_type, info.capt_units_type};
}

}  // namespace

// Both parameters are passed on as copies, not moved: the codes argument reads them too, and the
// order in which arguments are evaluated is not fixed.
DataSource::DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index)
    : DataSource(spec, data_index, codes_of(project_control().get_data_info(spec, data_index)))
{
}

DataSource::DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index, const DataCodes& codes)
    : spec(std::move(spec)), data_index_(std::move(data_index)), codes_(codes)
{
}

int DataSource::units_type() const
{
    // Codes given from outside may lack the units type; the first call reads it into the mutable
    // codes_, and later calls reuse it.
    if (!codes_.capt_units_type)
        codes_.capt_units_type = project_control().get_data_info(spec, data_index_).capt_units_type;
    return *codes_.capt_units_type;
}

std::optional<DisplayData> DataSource::data() const
{
    return project_control().get_data(spec, data_index_);
}

std::optional<ScalarValues> DataSource::scalar_data() const
{
    return project_control().get_scalar_data(spec, data_index_);
}

QDateTime DataSource::date_time() const
{
    return project_control().get_data_datetime(spec, data_index_);
}

std::shared_ptr<BaseObject> DataSource::data_parent() const
{
    return spec;
}

QString DataSource::name() const
{
    return project_control().get_data_name(spec, data_index_);
}

std::optional<MarkerInfo> DataSource::marker_info(const QString& marker_index) const
{
    return project_control().get_marker_info(spec, data_index_, marker_index);
}

QList<MarkerInfo> DataSource::markers_info_list() const
{
    QList<MarkerInfo> markers;
    // A key for which the controller gives no marker is left out.
    for (const QString& key : project_control().get_marker_indices(spec, data_index_))
        if (std::optional<MarkerInfo> info = marker_info(key))
            markers.append(std::move(*info));
    return markers;
}

QList<TrendSource> read_trend_sources(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys,
                                      bool scalar_data)
{
    // The codes are read along because the new sources are built from them.
    const QList<ShownSummary> summaries =
        project_control().get_data_summaries(spec, keys, {.codes = true, .scalar_data = scalar_data});
    QList<TrendSource> sources;
    sources.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ShownSummary& summary = summaries[i];
        const DataCodes codes{summary.capt_type, summary.capt_range_type, summary.capt_units_type};
        sources.append({std::make_shared<DataSource>(spec, keys[i], codes), summary.date_time, summary.scalar_data});
    }
    return sources;
}

QList<TrendSource> read_trend_sources(const QList<std::shared_ptr<DataSource>>& sources, bool scalar_data)
{
    QList<TrendSource> read;
    read.reserve(sources.size());
    for (qsizetype first = 0; first < sources.size();) {
        const std::shared_ptr<BaseCaptureSpecification>& spec = sources[first]->spec;
        qsizetype end = first;
        QStringList keys;
        // Neighbours are compared by specification pointer: sources of A, A, B, A make three
        // batches, and the result keeps the list's order.
        while (end < sources.size() && sources[end]->spec == spec)
            keys.append(sources[end++]->data_index());
        const QList<ShownSummary> summaries =
            project_control().get_data_summaries(spec, keys, {.codes = false, .scalar_data = scalar_data});
        // Summaries count from the start of the run: with first = 2, source 3 takes summary 1.
        for (qsizetype i = first; i < end; ++i)
            read.append({sources[i], summaries[i - first].date_time, summaries[i - first].scalar_data});
        first = end;
    }
    return read;
}

}  // namespace tervalis
