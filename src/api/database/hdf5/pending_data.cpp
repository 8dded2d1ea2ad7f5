// Measurement, marker and saved-set operations the store does not hold yet.
// Each fails with a clear error until its kind arrives.

#include "api/database/hdf5/project.h"

namespace tervalis::hdf5 {

namespace {
// Marked [[noreturn]] because it ends by throwing on each path, so the callers that have a return
// type need no return statement after the call. The unnamed namespace keeps the helper local to
// one .cpp.
[[noreturn]] void not_available(const char* operation)
{
    // The operation name replaces %1, so "create_set" gives the message "create_set is not
    // available yet". Names are converted as Latin-1, so pass plain ASCII method names. The text
    // does not go through translate(), unlike the store's messages in project.cpp.
    throw StoreError(QStringLiteral("%1 is not available yet").arg(QString::fromLatin1(operation)));
}
}  // namespace

// The parameters stay unnamed because none is read: the call throws before it looks at the object,
// the values or the file. A caller has to handle StoreError, since an empty optional is not how
// this reports failure.
std::optional<QString> Project::create_data(
    const std::shared_ptr<BaseObject>&, const ScalarValues&, const std::optional<DataArray>&, const DataOptions&)
{
    not_available("create_data");
}

// Throws instead of answering false, which a caller would read as "no such data" and might act on.
bool Project::data_exists(const std::shared_ptr<BaseObject>&, const QString&) const
{
    not_available("data_exists");
}

std::optional<RawData> Project::get_raw_data(const std::shared_ptr<BaseObject>&, const QString&) const
{
    not_available("get_raw_data");
}

ScalarValues Project::get_raw_scalar_data(const std::shared_ptr<BaseObject>&, const QString&) const
{
    not_available("get_raw_scalar_data");
}

ParameterValue Project::get_data_parameter(const std::shared_ptr<BaseObject>&, const QString&, const QString&) const
{
    not_available("get_data_parameter");
}

DataInfo Project::get_data_info(const std::shared_ptr<BaseObject>&, const QString&) const
{
    not_available("get_data_info");
}

bool Project::get_data_parameters_validity_status(
    const std::shared_ptr<BaseCaptureSpecification>&, const QString&) const
{
    not_available("get_data_parameters_validity_status");
}

bool Project::get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&) const
{
    not_available("get_data_reliability_status");
}

// With no return value, a silent return here would look like a stored status; the exception is the
// caller's only sign that nothing was written.
void Project::set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&, bool)
{
    not_available("set_data_reliability_status");
}

AlertStatus Project::get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&) const
{
    not_available("get_data_alert_status");
}

void Project::set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&, AlertStatus)
{
    not_available("set_data_alert_status");
}

std::optional<QString> Project::create_marker(
    const std::shared_ptr<BaseObject>&, const QString&, MarkerType, double, const MarkerOptions&)
{
    not_available("create_marker");
}

void Project::delete_marker(const std::shared_ptr<BaseObject>&, const QString&, const QString&)
{
    not_available("delete_marker");
}

// An empty list would mean a curve without markers, so the unsupported query throws instead.
QStringList Project::get_markers_indices(const std::shared_ptr<BaseObject>&, const QString&) const
{
    not_available("get_markers_indices");
}

double Project::get_marker_position(const std::shared_ptr<BaseObject>&, const QString&, const QString&) const
{
    not_available("get_marker_position");
}

ParameterValue Project::get_marker_parameter(
    const std::shared_ptr<BaseObject>&, const QString&, const QString&, const QString&) const
{
    not_available("get_marker_parameter");
}

void Project::set_marker_parameters(
    const std::shared_ptr<BaseObject>&, const QString&, const QString&, const MarkerOptions&)
{
    not_available("set_marker_parameters");
}

bool Project::calculate_data_reliability(const std::shared_ptr<BaseCaptureSpecification>&, const QString&)
{
    not_available("calculate_data_reliability");
}

// No number is handed out and no group is written, so a failed call leaves nothing to undo.
int Project::create_set(SetType, const QString&, const QList<CurveRecord>&)
{
    not_available("create_set");
}

void Project::update_set(int, const SetUpdate&)
{
    not_available("update_set");
}

void Project::delete_set(int)
{
    not_available("delete_set");
}

SetRecord Project::get_set(int) const
{
    not_available("get_set");
}

QString Project::get_set_name(int) const
{
    not_available("get_set_name");
}

SetType Project::get_set_type(int) const
{
    not_available("get_set_type");
}

QDateTime Project::get_set_datetime(int) const
{
    not_available("get_set_datetime");
}

// Throws for a new project too, although create_project() and update_project() see to it that the
// file has its sets group. Code that lists sets when a project opens must expect the StoreError.
QList<int> Project::get_set_indices_list() const
{
    not_available("get_set_indices_list");
}

}  // namespace tervalis::hdf5
