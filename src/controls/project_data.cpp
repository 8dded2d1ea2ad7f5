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
#include "utils/datetext.h"
#include "utils/error.h"
#include "utils/log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <variant>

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

AcquisitionTime acquisition_time(const QString& stored)
{
    const std::optional<StoredDateTime> parts = read_stored_datetime(stored);
    if (!parts)
        throw Error(ProjectControl::tr("Not a stored date and time: %1").arg(stored));
    return {parts->clock.whole_second(), parts->microseconds};
}

QList<qsizetype> newest_first(const QList<AcquisitionTime>& times)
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
    QString text = date_time_text(date, time);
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
    std::optional<std::pair<AcquisitionTime, qsizetype>> newest;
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
        const std::pair<AcquisitionTime, qsizetype> taken{acquisition_time(*standing.datetime), i};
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
        return *newest < std::pair<AcquisitionTime, qsizetype>{
                             acquisition_time(text_of(datetime, QT_TRANSLATE_NOOP("tervalis::ProjectControl",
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

// The length of a data key's time part: "yyMMdd_HHmmss".
constexpr qsizetype key_time_length = 13;

// How many of the newest keys the alert upkeep after a change walks before it lists them all.
constexpr qsizetype keys_looked_at_first = 64;

// Whether `key` is a data key as the store makes it: the time part, "_" and the decimal id.
bool is_data_key(const QString& key)
{
    if (key.size() <= key_time_length + 1 || key[6] != QLatin1Char('_') || key[key_time_length] != QLatin1Char('_'))
        return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (i != 6 && i != key_time_length && (key[i] < QLatin1Char('0') || key[i] > QLatin1Char('9')))
            return false;
    return true;
}

// Whether a measurement's acquisition time is the one its key's time part names, in a year
// whose two digits the key sorts in time order.
bool key_names_time(const QString& key, const AcquisitionTime& time)
{
    const auto& [date, clock] = time.clock;
    if (date.year() < 2000 || date.year() > 2099)
        return false;
    const QString named = QString::asprintf("%02d%02d%02d_%02d%02d%02d", date.year() % 100, date.month(), date.day(),
                                            clock.hour(), clock.minute(), clock.second());
    return QStringView(key).left(key_time_length) == named;
}

// Keys in ascending order, taken back from the last one time part at a time, as the alert
// upkeep walks back in time from the newest: a data key begins with its time. What the store
// makes holds the key's time part in its acquisition time; a file made otherwise may not, and
// then, as where a key has another form or a year of another century, the walk cannot decide.
class TimeWalk {
public:
    TimeWalk(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys)
        : project_(project), spec_(spec), keys_(keys), next_(keys.size() - 1)
    {
    }

    // The keys of the next time part back, in their order; empty at the start of the list, none
    // for a key of another form.
    std::optional<QStringList> next()
    {
        if (next_ < 0)
            return QStringList();
        if (!is_data_key(keys_[next_]))
            return std::nullopt;
        const QStringView time_part = QStringView(keys_[next_]).left(key_time_length);
        qsizetype first = next_;
        while (first > 0 && QStringView(keys_[first - 1]).startsWith(time_part)) {
            if (!is_data_key(keys_[first - 1]))
                return std::nullopt;
            --first;
        }
        const QStringList part = keys_.mid(first, next_ - first + 1);
        next_ = first - 1;
        return part;
    }

    // The standings of `keys`, of one time part in their order, newest first (of equal times the
    // later key first); none where an acquisition time is not the one its key names.
    std::optional<QList<std::pair<QString, DataStanding>>> newest_first_standings(const QStringList& keys) const
    {
        const QList<DataStanding> standings = project_.get_data_standings(spec_, keys);
        QList<AcquisitionTime> times;
        times.reserve(keys.size());
        for (qsizetype k = 0; k < keys.size(); ++k) {
            times.append(acquisition_time(
                text_of(standings[k].datetime, QT_TRANSLATE_NOOP("tervalis::ProjectControl", "date and time"))));
            if (!key_names_time(keys[k], times.last()))
                return std::nullopt;
        }
        QList<std::pair<QString, DataStanding>> ordered;
        ordered.reserve(keys.size());
        for (const qsizetype k : newest_first(times))
            ordered.append({keys[k], standings[k]});
        return ordered;
    }

private:
    const BaseProject& project_;
    const std::shared_ptr<BaseCaptureSpecification>& spec_;
    const QStringList& keys_;
    qsizetype next_;
};

bool valid_and_reliable(const DataStanding& standing)
{
    return standing.parameters_valid && standing.reliable;
}

// What a walk over the last keys alone leaves open: the status is decided by keys older than
// those it was given.
struct OlderKeys {};

// The alert status of a capture specification after a change of its measurements (`keys`: what
// it holds now, in key order, deleted ones still there, or with `all` false its last ones, from
// the start of a time part), from the status it held before (`before`, in step with what it held
// then; none where it may not be). The newest valid and reliable measurement decides, as the full
// rule has it (newest_first): the walk goes back from the last key and stops at the first that
// decides. A measurement left as it was that is older than every changed one had its say in
// `before`: once the walk passed the oldest changed one without meeting a valid and reliable one,
// nothing below changes and `before` stands. A deleted measurement counts only as the one that
// decided before, for which the walk goes on. None where the walk cannot decide, for the full
// rule; OlderKeys where it would go on past the last keys it was given.
std::variant<std::optional<AlertStatus>, OlderKeys> status_after_change(
    const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys,
    bool all, const DataKeysChange& change, std::optional<AlertStatus> before)
{
    // Of the last keys, every changed one counts as held: those not among them are older.
    qsizetype changed_left = all ? 0 : change.added.size() + change.deleted.size();
    if (all)
        for (const QString& key : keys)
            if (change.added.contains(key) || change.deleted.contains(key))
                ++changed_left;
    // A deleted measurement was valid and reliable: the one that decided before went.
    bool decider_deleted = false;
    TimeWalk walk(project, spec, keys);
    for (;;) {
        if (changed_left == 0 && !decider_deleted && before)
            return before;
        const std::optional<QStringList> part = walk.next();
        if (!part)
            return std::nullopt;
        if (part->isEmpty() && !all)
            return OlderKeys{};
        if (part->isEmpty())
            return AlertStatus::DISABLED;
        QStringList read;
        for (const QString& key : *part) {
            const bool deleted = change.deleted.contains(key);
            if (deleted || change.added.contains(key))
                --changed_left;
            if (!deleted || !decider_deleted)
                read.append(key);
        }
        const auto standings = walk.newest_first_standings(read);
        if (!standings)
            return std::nullopt;
        for (const auto& [key, standing] : *standings) {
            if (!valid_and_reliable(standing))
                continue;
            if (!change.deleted.contains(key))
                return standing.alert_status;
            decider_deleted = true;
        }
    }
}

// What the measurements an addition stored tell of the status after it.
enum class Undecided {
    WALK,       // their newest valid and reliable one brings another status: the walk places it
    FULL_RULE,  // a key that does not name its time: the full rule decides
};

// From the status held before the addition (`before`, in step with what was held then): the
// newest valid and reliable measurement decides, so the status stays where the added have none
// or their newest gives the status held, whether or not it is newer than the one that decided.
// The added are read newest first until one is valid and reliable.
std::variant<AlertStatus, Undecided> status_by_added(const BaseProject& project,
                                                     const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                     const QSet<QString>& added, AlertStatus before)
{
    QStringList keys(added.begin(), added.end());
    std::sort(keys.begin(), keys.end());
    TimeWalk walk(project, spec, keys);
    for (;;) {
        const std::optional<QStringList> part = walk.next();
        if (!part)
            return Undecided::FULL_RULE;
        if (part->isEmpty())
            return before;
        const auto standings = walk.newest_first_standings(*part);
        if (!standings)
            return Undecided::FULL_RULE;
        for (const auto& [key, standing] : *standings)
            if (valid_and_reliable(standing))
                return standing.alert_status == before ? std::variant<AlertStatus, Undecided>(before)
                                                       : Undecided::WALK;
    }
}

}  // namespace

void ProjectControl::update_spec_alert(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                       const QList<RatedStanding>* rated)
{
    BaseProject& project = open_project();
    std::optional<AlertStatus> found = rated ? newest_rated_status(project, spec, *rated) : std::nullopt;
    set_spec_alert(spec, found ? *found : newest_status(spec));
}

AlertStatus ProjectControl::newest_status(const std::shared_ptr<BaseCaptureSpecification>& spec) const
{
    const BaseProject& project = open_project();
    const QStringList keys = project.get_data_index_list(spec);
    QList<AcquisitionTime> times;
    times.reserve(keys.size());
    for (const DataSummary& summary : project.get_data_summaries(spec, keys, {.codes = false, .scalar_data = false}))
        times.append(
            acquisition_time(text_of(summary.datetime, QT_TRANSLATE_NOOP("tervalis::ProjectControl", "date and time"))));
    for (const qsizetype i : newest_first(times))
        if (project.get_data_parameters_validity_status(spec, keys[i]) && project.get_data_reliability_status(spec, keys[i]))
            return project.get_data_alert_status(spec, keys[i]);
    return AlertStatus::DISABLED;
}

std::optional<AlertStatus> ProjectControl::status_after(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                        const DataKeysChange& change, bool before_in_step) const
{
    const BaseProject& project = open_project();
    const std::optional<AlertStatus> before =
        before_in_step ? std::optional<AlertStatus>(spec->alert_status()) : std::nullopt;
    if (before && change.deleted.isEmpty()) {
        const std::variant<AlertStatus, Undecided> by_added = status_by_added(project, spec, change.added, *before);
        if (const AlertStatus* status = std::get_if<AlertStatus>(&by_added))
            return *status;
        if (std::get<Undecided>(by_added) == Undecided::FULL_RULE)
            return std::nullopt;
    }
    // Most changes are decided among the newest keys: the others are listed only where they are not.
    BaseProject::LastDataKeys last = project.last_data_keys(spec, keys_looked_at_first);
    if (!last.all) {
        // From the start of a time part: the first may have lost keys of its own.
        const QStringView first = QStringView(last.keys.first()).left(key_time_length);
        while (!last.keys.isEmpty() && QStringView(last.keys.first()).startsWith(first))
            last.keys.removeFirst();
        const auto found = status_after_change(project, spec, last.keys, false, change, before);
        if (const auto* status = std::get_if<std::optional<AlertStatus>>(&found))
            return *status;
        last.keys = project.get_data_index_list(spec);
    }
    return std::get<std::optional<AlertStatus>>(status_after_change(project, spec, last.keys, true, change, before));
}

void ProjectControl::set_spec_alert(const std::shared_ptr<BaseCaptureSpecification>& spec, AlertStatus status)
{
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

void ProjectControl::upkeep_after_data_write(const std::shared_ptr<BaseObject>& parent_object,
                                             const QStringList& added)
{
    if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(parent_object)) {
        DataKeysChange change;
        for (const QString& key : added)
            if (!key.isEmpty())
                change.added.insert(key);
        set_spec_alert(spec, status_after_or_full(spec, change, true));
    }
}

AlertStatus ProjectControl::status_after_or_full(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                                 const DataKeysChange& change, bool before_in_step) const
{
    if (const std::optional<AlertStatus> status = status_after(spec, change, before_in_step))
        return *status;
    return newest_status(spec);
}

void ProjectControl::create_data(const std::shared_ptr<BaseObject>& parent_object, const NewMeasurement& measurement)
{
    BaseProject& project = open_project();
    const std::optional<QString> key =
        project.create_data(parent_object, measurement.scalar_data, measurement.data, measurement.arguments);
    save_then([&] {
        object_created(project_, DataLink{parent_object, key.value_or(QString())});
        upkeep_after_data_write(parent_object, {key.value_or(QString())});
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
                    upkeep_after_data_write(parent_object, keys);
                });
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
            }
        }
        throw;
    }
    save_then([&] {
        object_created(project_, DataLink{parent_object, keys});
        upkeep_after_data_write(parent_object, keys);
    });
}

void ProjectControl::delete_data(const std::shared_ptr<BaseObject>& parent_object, const QString& data_index)
{
    delete_then_upkeep(parent_object, {data_index}, [&] {
        open_project().delete_data(parent_object, data_index);
        save_then([&] { object_deleted(project_, DataLink{parent_object, data_index}); });
        return true;
    });
}

void ProjectControl::delete_multiple_data(const std::shared_ptr<BaseObject>& parent_object,
                                          const QStringList& data_indices)
{
    delete_then_upkeep(parent_object, data_indices, [&] { return delete_data_batch(parent_object, data_indices); });
}

void ProjectControl::delete_multiple_data(const std::shared_ptr<BaseObject>& parent_object,
                                          const QStringList& data_indices, StepRunner& runner)
{
    delete_then_upkeep(parent_object, data_indices,
                       [&] { return delete_data_batch(parent_object, data_indices, &runner); });
}

void ProjectControl::delete_then_upkeep(const std::shared_ptr<BaseObject>& parent_object, const QStringList& keys,
                                        const std::function<bool()>& deletion)
{
    const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(parent_object);
    if (!spec) {
        deletion();
        return;
    }
    // Worked out while the measurements that go can be read: whether the one that decided is
    // among them. A measurement that cannot be read is deleted all the same, the status then
    // found from what stays.
    std::optional<AlertStatus> after;
    try {
        DataKeysChange change;
        change.deleted = QSet<QString>(keys.begin(), keys.end());
        after = status_after(spec, change, true);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
    }
    bool whole = false;
    try {
        whole = deletion();
    } catch (...) {
        // Those deleted before the error went all the same: the status follows what stays.
        try {
            set_spec_alert(spec, status_after_or_full(spec, {}, false));
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "ProjectControl"));
        }
        throw;
    }
    set_spec_alert(spec, after && whole ? *after : status_after_or_full(spec, {}, false));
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
