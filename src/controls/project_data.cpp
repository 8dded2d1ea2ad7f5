// The controller's measurement, marker and saved set edits and the upkeep of reliability flags
// and alert statuses.

#include "controls/project_data.h"

#include <QCoreApplication>

#include "api/database/base/base.h"
#include "api/database/base/datetime.h"
#include "api/database/base/rating.h"
#include "controls/project.h"
#include "models/project.h"
#include "models/setstable.h"
#include "utils/error.h"
#include "utils/log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace tervalis {
namespace {

bool same_value(float stored, float given)
{
    return stored == given || (std::isnan(stored) && std::isnan(given));
}

bool same_value(bool stored, bool given) { return stored == given; }

template <class T>
bool differs(const std::optional<T>& given, const T& stored)
{
    return given && !same_value(stored, *given);
}

template <class T, std::size_t N>
bool differs(const std::optional<std::array<T, N>>& given, const std::array<T, N>& stored)
{
    if (!given)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (!same_value(stored[i], (*given)[i]))
            return true;
    return false;
}

// `what`: a text of ProjectControl, to be translated.
QString text_of(const ParameterValue& value, const char* what)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    throw Error(ProjectControl::tr("The stored %1 is no text").arg(ProjectControl::tr(what)));
}

}  // namespace

SpecChangeKinds classify_spec_change(const BaseCaptureSpecification& spec, const CaptureSpecChange& change)
{
    SpecChangeKinds kinds;
    kinds.data_reliability_changed = differs(change.min_valid_enabled, spec.min_valid_enabled())
                                     || differs(change.max_valid_enabled, spec.max_valid_enabled())
                                     || differs(change.min_valid_value, spec.min_valid_value())
                                     || differs(change.max_valid_value, spec.max_valid_value());
    kinds.alert_settings_changed = (change.alert_type && *change.alert_type != spec.alert_type())
                                   || differs(change.alert_levels_enabled, spec.alert_levels_enabled())
                                   || differs(change.alert_levels, spec.alert_levels())
                                   || differs(change.alert_relative_levels_enabled, spec.alert_relative_levels_enabled())
                                   || differs(change.alert_relative_levels, spec.alert_relative_levels());
    return kinds;
}

QList<qsizetype> newest_first(const QList<QDateTime>& times)
{
    QList<qsizetype> order(times.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return times[a] < times[b]; });
    std::reverse(order.begin(), order.end());
    return order;
}

QString data_time_display(const QString& stored)
{
    const std::optional<StoredDateTime> parts = read_stored_datetime(stored);
    if (!parts)
        throw Error(ProjectControl::tr("Not a stored date and time: %1").arg(stored));
    const auto& [date, time] = parts->clock;
    QString text = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                                     time.hour(), time.minute(), time.second());
    if (parts->microseconds != 0)
        text += QString::asprintf(".%06d", parts->microseconds);
    if (parts->utc_offset) {
        // The zone as written, the colon put in: the sign and what follows it, or "Z".
        const QString stripped = stored.endsWith(QLatin1Char('\n')) ? stored.chopped(1) : stored;
        const QString zone = stripped.endsWith(QLatin1Char('Z'))
                                 ? QStringLiteral("+00:00")
                                 : stripped.mid(std::max(stripped.lastIndexOf(QLatin1Char('+')),
                                                         stripped.lastIndexOf(QLatin1Char('-'))));
        text += zone.contains(QLatin1Char(':')) ? zone : zone.left(3) + QLatin1Char(':') + zone.mid(3);
    }
    return text;
}

QDateTime data_time_value(const QString& stored)
{
    if (const std::optional<QDateTime> value = stored_date_time(stored))
        return *value;
    throw Error(ProjectControl::tr("Not a stored date and time: %1").arg(stored));
}

void ProjectControl::change_spec_parameters(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                            const CaptureSpecChange& change)
{
    // One save for the settings and the ratings they change: a program stopped between two saves
    // would keep the new limits beside the old ratings.
    in_one_save([&] {
        open_project();
        const SpecChangeKinds kinds = classify_spec_change(*spec, change);
        spec->apply(change);
        if (change.name)
            refresh_name(*spec);
        save_then([&] {
            object_changed(project_, std::shared_ptr<BaseObject>(spec));
            for (const std::shared_ptr<BaseRoute>& route : spec->parent()->parent()->routes_list())
                for (const std::shared_ptr<BaseRouteConnection>& connection : route->route_connections_list())
                    if (connection->capture_specification() == spec)
                        object_changed(project_, std::shared_ptr<BaseObject>(connection));
            // Each measurement is read once: the alert upkeep takes what the re-rating read.
            QList<RatedStanding> rated;
            const bool reliability_changes_made =
                kinds.data_reliability_changed && update_spec_data_reliability(spec, &rated);
            const bool alert_changes_made = kinds.alert_settings_changed && update_spec_data_alert(spec, &rated);
            if (reliability_changes_made || alert_changes_made) {
                emit object_event_signal(project_, spec,
                                         std::make_shared<AlertSettingsChangedEvent>(spec, reliability_changes_made,
                                                                                     alert_changes_made, rated));
                update_spec_alert(spec, &rated);
            }
        });
    });
}

bool ProjectControl::update_spec_data_reliability(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                  QList<RatedStanding>* rated)
{
    BaseProject& project = open_project();
    // The settings are read once, not for every measurement; the measurements of the status the
    // capture specification holds are placed in time by the alert upkeep only where it needs to.
    const bool changes_made = project.rate_stored_data(spec, rating_rules(*spec), BaseProject::RatedPart::RELIABILITY,
                                                       rated, spec->alert_status());
    save_changes();
    return changes_made;
}

bool ProjectControl::update_spec_data_alert(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                            QList<RatedStanding>* rated)
{
    BaseProject& project = open_project();
    const bool changes_made = project.rate_stored_data(spec, rating_rules(*spec), BaseProject::RatedPart::ALERT_STATUS,
                                                       rated, spec->alert_status());
    save_changes();
    return changes_made;
}

namespace {

// The alert status update_spec_alert derives, from what a re-rating read of every measurement:
// the status of the newest reliable one with valid parameters, the later in the listing of two
// equally new. The dates and times the re-rating left unread, of measurements all of one status,
// are read here only where another status competes: the last listed first, which is mostly the
// newest, then the others together. None where the record lacks a part the derivation reads,
// which the stored measurements then tell.
std::optional<AlertStatus> newest_rated_status(const BaseProject& project,
                                               const std::shared_ptr<BaseCaptureSpecification>& spec,
                                               const QList<RatedStanding>& rated)
{
    std::optional<std::pair<QDateTime, qsizetype>> newest;
    std::optional<AlertStatus> newest_status;
    QList<qsizetype> undated;
    for (qsizetype i = 0; i < rated.size(); ++i) {
        const RatedStanding& standing = rated[i];
        if (!standing.reliable)
            return std::nullopt;
        if (!*standing.reliable)
            continue;
        if (!standing.parameters_valid)
            return std::nullopt;
        if (!*standing.parameters_valid)
            continue;
        if (!standing.alert_status)
            return std::nullopt;
        if (!standing.datetime) {
            if (!undated.isEmpty() && rated[undated.first()].alert_status != standing.alert_status)
                return std::nullopt;
            undated.append(i);
            continue;
        }
        const std::pair<QDateTime, qsizetype> taken{data_time_value(*standing.datetime), i};
        if (!newest || *newest < taken) {
            newest = taken;
            newest_status = standing.alert_status;
        }
    }
    if (undated.isEmpty())
        return newest_status.value_or(AlertStatus::DISABLED);
    const AlertStatus undated_status = *rated[undated.first()].alert_status;
    if (!newest)
        return undated_status;
    const auto newer = [&](qsizetype i, const ParameterValue& datetime) {
        return *newest < std::pair<QDateTime, qsizetype>{
                             data_time_value(text_of(datetime, QT_TRANSLATE_NOOP("tervalis::ProjectControl",
                                                                                 "date and time"))),
                             i};
    };
    if (newer(undated.last(), project.get_data_parameter(spec, rated[undated.last()].key, QStringLiteral("datetime"))))
        return undated_status;
    undated.removeLast();
    QStringList others;
    others.reserve(undated.size());
    for (const qsizetype i : undated)
        others.append(rated[i].key);
    const QList<DataSummary> summaries =
        project.get_data_summaries(spec, others, {.codes = false, .scalar_data = false});
    if (summaries.size() != undated.size())
        return std::nullopt;
    for (qsizetype k = 0; k < undated.size(); ++k)
        if (newer(undated[k], summaries[k].datetime))
            return undated_status;
    return newest_status;
}

}  // namespace

void ProjectControl::update_spec_alert(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                       const QList<RatedStanding>* rated)
{
    BaseProject& project = open_project();
    std::optional<AlertStatus> found = rated ? newest_rated_status(project, spec, *rated) : std::nullopt;
    if (!found) {
        const QStringList keys = project.get_data_index_list(spec);
        QList<QDateTime> times;
        times.reserve(keys.size());
        for (const DataSummary& summary : project.get_data_summaries(spec, keys, {.codes = false, .scalar_data = false}))
            times.append(data_time_value(
                text_of(summary.datetime, QT_TRANSLATE_NOOP("tervalis::ProjectControl", "date and time"))));
        found = AlertStatus::DISABLED;
        for (const qsizetype i : newest_first(times)) {
            if (project.get_data_parameters_validity_status(spec, keys[i])
                && project.get_data_reliability_status(spec, keys[i])) {
                found = project.get_data_alert_status(spec, keys[i]);
                break;
            }
        }
    }
    const AlertStatus status = *found;
    if (spec->alert_status() != status) {
        spec->set_alert_status(status);
        save_then([&] {
            const std::shared_ptr<BasePoint> point = spec->parent();
            const QList<QModelIndex> indices = {required_tree_index(*spec), required_tree_index(*point),
                                                required_tree_index(*point->parent())};
            for (const QModelIndex& index : indices)
                project_model_->refresh(index, Qt::DecorationRole);
        });
    }
    save_changes();
}

QModelIndex ProjectControl::required_tree_index(const BaseObject& object) const
{
    const std::optional<QModelIndex> index = project_model_->item_index(object);
    if (!index)
        throw Error(ProjectControl::tr("The tree does not show the object"));
    return *index;
}

void ProjectControl::upkeep_after_data_write(const std::shared_ptr<BaseObject>& parent_object)
{
    if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(parent_object))
        update_spec_alert(spec);
}

void ProjectControl::create_data(const std::shared_ptr<BaseObject>& parent_object, const NewMeasurement& measurement)
{
    BaseProject& project = open_project();
    const std::optional<QString> key =
        project.create_data(parent_object, measurement.scalar_data, measurement.data, measurement.arguments);
    save_then([&] {
        object_created(project_, DataLink{parent_object, key.value_or(QString())});
        upkeep_after_data_write(parent_object);
    });
}

void ProjectControl::create_multiple_data(const std::shared_ptr<BaseObject>& parent_object,
                                          const QList<NewMeasurement>& data_list,
                                          const std::function<void()>& stored_one)
{
    BaseProject& project = open_project();
    QStringList keys;
    keys.reserve(data_list.size());
    try {
        // Nothing changes the capture specification's settings while its measurements are stored.
        const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(parent_object);
        const std::unique_ptr<RatingRulesHold> rules = spec ? project.hold_rating_rules(spec) : nullptr;
        for (const NewMeasurement& measurement : data_list) {
            keys.append(
                project.create_data(parent_object, measurement.scalar_data, measurement.data, measurement.arguments)
                    .value_or(QString()));
            if (stored_one)
                stored_one();
            check_unsaved_memory();
        }
    } catch (...) {
        if (!keys.isEmpty()) {
            try {
                save_then([&] {
                    object_created(project_, DataLink{parent_object, keys});
                    upkeep_after_data_write(parent_object);
                });
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        throw;
    }
    save_then([&] {
        object_created(project_, DataLink{parent_object, keys});
        upkeep_after_data_write(parent_object);
    });
}

void ProjectControl::delete_data(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index)
{
    open_project().delete_data(parent_object, data_index);
    save_then([&] {
        object_deleted(project_, DataLink{parent_object, data_index});
        upkeep_after_data_write(parent_object);
    });
}

void ProjectControl::delete_multiple_data(const std::shared_ptr<BaseObject>& parent_object,
                                          const QStringList& data_indices)
{
    delete_data_batch(parent_object, data_indices);
    upkeep_after_data_write(parent_object);
}

std::optional<DisplayData> ProjectControl::get_data(const std::shared_ptr<BaseObject>& data_parent,
                                                    const QString& data_index) const
{
    return open_project().get_data(data_parent, data_index);
}

QString ProjectControl::get_data_name(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const
{
    return data_time_display(stored_data_time(data_parent, data_index));
}

DataInfo ProjectControl::get_data_info(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index) const
{
    return open_project().get_data_info(data_parent, data_index);
}

QDateTime ProjectControl::get_data_datetime(const std::shared_ptr<BaseObject>& data_parent,
                                            const QString& data_index) const
{
    return data_time_value(stored_data_time(data_parent, data_index));
}

QString ProjectControl::stored_data_time(const std::shared_ptr<BaseObject>& data_parent,
                                         const QString& data_index) const
{
    return text_of(open_project().get_data_parameter(data_parent, data_index, QStringLiteral("datetime")),
                   QT_TRANSLATE_NOOP("tervalis::ProjectControl", "date and time"));
}

std::optional<ScalarValues> ProjectControl::get_scalar_data(const std::shared_ptr<BaseObject>& data_parent,
                                                            const QString& data_index) const
{
    return open_project().get_scalar_data(data_parent, data_index);
}

QStringList ProjectControl::get_data_indices_list(const std::shared_ptr<BaseObject>& data_parent) const
{
    return open_project().get_data_index_list(data_parent);
}

QList<ShownSummary> ProjectControl::get_data_summaries(const std::shared_ptr<BaseObject>& data_parent,
                                                       const QStringList& data_indices,
                                                       const DataSummaryParts& parts) const
{
    const QList<DataSummary> stored = open_project().get_data_summaries(data_parent, data_indices, parts);
    // The capture specification's settings are read once for all of them.
    const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(data_parent);
    std::optional<RatingRules> presentation;
    if (parts.scalar_data && spec && !stored.isEmpty())
        presentation = presentation_rules(*spec);
    QList<ShownSummary> summaries;
    summaries.reserve(stored.size());
    const DayOffsets offsets;
    for (const DataSummary& summary : stored) {
        ShownSummary shown;
        shown.date_time =
            data_time_value(text_of(summary.datetime, QT_TRANSLATE_NOOP("tervalis::ProjectControl", "date and time")));
        shown.capt_type = summary.capt_type;
        shown.capt_range_type = summary.capt_range_type;
        if (presentation)
            shown.scalar_data = presented_scalar_values(*presentation, summary.raw_scalar_data);
        summaries.append(std::move(shown));
    }
    return summaries;
}

void ProjectControl::create_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                   MarkerType marker_type, double position, const MarkerOptions& options)
{
    const std::optional<QString> key =
        open_project().create_marker(parent_object, data_index, marker_type, position, options);
    save_then([&] { object_created(project_, MarkerLink{parent_object, data_index, key.value_or(QString())}); });
}

void ProjectControl::edit_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                 const QString& marker_index, const MarkerOptions& options)
{
    open_project().set_marker_parameters(parent_object, data_index, marker_index, options);
    save_then([&] { object_changed(project_, MarkerLink{parent_object, data_index, marker_index}); });
}

void ProjectControl::delete_marker(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index,
                                   const QString& marker_index)
{
    open_project().delete_marker(parent_object, data_index, marker_index);
    save_then([&] { object_deleted(project_, MarkerLink{parent_object, data_index, marker_index}); });
}

std::optional<MarkerInfo> ProjectControl::get_marker_info(const std::shared_ptr<BaseObject>& data_parent,
                                                          const QString& data_index,
                                                          const QString& marker_index) const
{
    if (!std::dynamic_pointer_cast<BaseCaptureSpecification>(data_parent))
        return std::nullopt;
    const BaseProject& project = open_project();
    MarkerInfo info;
    info.index = marker_index;
    info.pos = project.get_marker_position(data_parent, data_index, marker_index);
    info.name = text_of(project.get_marker_parameter(data_parent, data_index, marker_index, QStringLiteral("name")),
                        QT_TRANSLATE_NOOP("tervalis::ProjectControl", "marker name"));
    info.description =
        text_of(project.get_marker_parameter(data_parent, data_index, marker_index, QStringLiteral("description")),
                QT_TRANSLATE_NOOP("tervalis::ProjectControl", "marker description"));
    const ParameterValue type = project.get_marker_parameter(data_parent, data_index, marker_index,
                                                             QStringLiteral("type"));
    const auto* code = std::get_if<qint64>(&type);
    if (!code || *code != qint64(MarkerType::DATA_INDEX))
        throw Error(ProjectControl::tr("Unknown marker kind"));
    info.type = MarkerType(*code);
    return info;
}

QStringList ProjectControl::get_marker_indices(const std::shared_ptr<BaseObject>& data_parent,
                                               const QString& data_index) const
{
    return open_project().get_markers_indices(data_parent, data_index);
}

int ProjectControl::create_set(SetType set_type, const QString& name, const QList<CurveRecord>& data_list)
{
    const int index = open_project().create_set(set_type, name, data_list);
    after_set_write(index, &ProjectControl::object_created);
    return index;
}

void ProjectControl::update_set(int set_index, const SetUpdate& update)
{
    open_project().update_set(set_index, update);
    after_set_write(set_index, &ProjectControl::object_changed);
}

void ProjectControl::delete_set(int set_index)
{
    open_project().delete_set(set_index);
    after_set_write(set_index, &ProjectControl::object_deleted);
}

void ProjectControl::delete_sets(const QList<int>& set_indices)
{
    BaseProject& project = open_project();
    QList<int> deleted;
    std::exception_ptr failure;
    for (const int set_index : set_indices) {
        try {
            project.delete_set(set_index);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        deleted.append(set_index);
    }
    if (!deleted.isEmpty()) {
        save_then([&] {
            sets_model_->update_indices();
            for (const int set_index : deleted)
                object_deleted(project_, SetLink{project_, set_index});
        });
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ProjectControl::after_set_write(int set_index, Announce announce)
{
    save_then([&] {
        sets_model_->update_indices();
        (this->*announce)(project_, SetLink{project_, set_index});
    });
}

}  // namespace tervalis
