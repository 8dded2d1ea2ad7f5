#include "widgets/plot/datasource.h"

#include "api/database/base/spec.h"
#include "controls/project.h"

namespace tervalis {

DataSource::DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index)
    : DataSource(spec, data_index, project_control().get_data_info(spec, data_index))
{
}

DataSource::DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index, DataInfo info)
    : spec(std::move(spec)), data_info(std::move(info)), data_index_(std::move(data_index))
{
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
    for (const QString& key : project_control().get_marker_indices(spec, data_index_))
        if (std::optional<MarkerInfo> info = marker_info(key))
            markers.append(std::move(*info));
    return markers;
}

}  // namespace tervalis
