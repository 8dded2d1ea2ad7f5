#include "controls/pellixtransfer.h"

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/base.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/pellixtransfer/common.h"
#include "controls/pellixtransfer/downloadcost.h"
#include "controls/project.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QSet>

#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace tervalis {
namespace {

using namespace pellix;
using namespace transfer;

// The acquisition time of a measurement record when it makes a data key: a full date with its
// time, the collector's clock reading as it is (whatever the local clock makes of that hour).
// Otherwise the reason, untranslated.
std::optional<ClockTime> key_time(const DataInfoEntry& info, QString& reason)
{
    const std::optional<DateTime>& stamp = info.datetime();
    if (!stamp || !stamp->has_date()) {
        reason = QStringLiteral("The measurement has no acquisition date");
        return std::nullopt;
    }
    return ClockTime(stamp->date, stamp->time);
}

// A measurement by its glid and the ids of its unit, point, capture specification and own.
using MeasurementPlace = std::pair<std::uint64_t, std::array<std::uint16_t, 4>>;

// The records of the collector's measurements that could not be read: the measurements they
// belong to, and how many measurement records themselves stand below each capture
// specification (by the glid and its unit, point and own id, the last id left 0).
struct UnreadableMeasurements {
    explicit UnreadableMeasurements(const PellixHandler& handler)
    {
        for (const KeptBytes& kept : handler.data_info.kept()) {
            if (const std::optional<KeptIds> ids = kept_ids(kept)) {
                const auto& p = ids->parentid;
                measurements.insert({ids->glid, {p[0], p[1], p[2], ids->id}});
                ++in_spec[{ids->glid, {p[0], p[1], p[2], 0}}];
            }
        }
        for (const RecordFile* file : QList<const RecordFile*>{&handler.scalar_data, &handler.array_data}) {
            for (const KeptBytes& kept : file->kept()) {
                if (const std::optional<KeptIds> ids = kept_ids(kept)) {
                    const auto& p = ids->parentid;
                    measurements.insert({ids->glid, {p[0], p[1], p[2], p[3]}});
                }
            }
        }
    }

    std::set<MeasurementPlace> measurements;
    std::map<MeasurementPlace, int> in_spec;
};

// The sum of `count` over the capture specifications below an object (the object itself for one).
template <class Count>
int sum_over_specs(const CaptureSpecEntry& spec, Count count)
{
    return count(spec);
}

template <class Count>
int sum_over_specs(const PointEntry& point, Count count)
{
    int sum = 0;
    for (const auto& spec : point.capture_specs)
        sum += sum_over_specs(*spec, count);
    return sum;
}

template <class Count>
int sum_over_specs(const NormalUnitEntry& unit, Count count)
{
    int sum = 0;
    for (const auto& point : unit.points)
        sum += sum_over_specs(*point, count);
    return sum;
}

template <class Count>
int sum_over_specs(const Database& database, Count count)
{
    int sum = 0;
    for (const auto& unit : database.normal_units)
        sum += sum_over_specs(*unit, count);
    return sum;
}

template <class Entry>
int specs_below(const Entry& entry)
{
    return sum_over_specs(entry, [](const CaptureSpecEntry&) { return 1; });
}

template <class Entry>
int measurements_below(const Entry& entry)
{
    return sum_over_specs(entry, [](const CaptureSpecEntry& spec) { return int(spec.data_info.size()); });
}

// Counts the measurement records that the walk over the capture specifications never meets:
// free measurements, those of the collector's own databases and of databases the project does not
// hold that stand in no list, and those whose unit, point or capture specification record cannot
// be read or is not there.
void count_outside_the_trees(const PellixHandler& handler, const BaseProject* project, DownloadResult& result)
{
    // The places of the records that cannot be read: (glid, depth, ids), the ids below the
    // depth 0.
    using Place = std::tuple<std::uint64_t, int, std::array<std::uint16_t, 3>>;
    std::set<Place> unreadable;
    const auto add_kept = [&](const RecordFile& file, int depth) {
        for (const KeptBytes& kept : file.kept()) {
            if (const std::optional<KeptIds> ids = kept_ids(kept)) {
                std::array<std::uint16_t, 3> path{};
                for (int level = 0; level + 1 < depth; ++level)
                    path[std::size_t(level)] = ids->parentid[std::size_t(level)];
                path[std::size_t(depth - 1)] = ids->id;
                unreadable.insert({ids->glid, depth, path});
            }
        }
    };
    add_kept(handler.units, 1);
    add_kept(handler.points, 2);
    add_kept(handler.capture_specs, 3);
    const auto parent_unreadable = [&](const DataInfoEntry& info) {
        const auto& ids = info.parent_ids();
        return unreadable.count({info.glid(), 1, {ids[0], 0, 0}}) || unreadable.count({info.glid(), 2, {ids[0], ids[1], 0}}) ||
               unreadable.count({info.glid(), 3, {ids[0], ids[1], ids[2]}});
    };
    for (const auto& database : handler.databases) {
        if (database->dummy_unit)
            result.free_measurements += int(database->dummy_unit->detached_data_info.size());
        if (!database->is_external())
            result.in_collector_databases += measurements_below(*database);
    }
    for (const auto& info : handler.data_info.entries()) {
        if (info->parent())
            continue;
        const QString place = QStringLiteral("%1/%2/%3/%4/%5")
                                  .arg(info->glid())
                                  .arg(info->parent_ids()[0])
                                  .arg(info->parent_ids()[1])
                                  .arg(info->parent_ids()[2])
                                  .arg(info->id());
        if (info->parent_ids()[0] == dummy_unit_id) {
            ++result.free_measurements;
        } else if ((info->glid() >> 63) != 0) {
            ++result.in_collector_databases;
        } else if (project && !project->database_by_glid(info->glid())) {
            ++result.in_unheld_databases;
        } else if (parent_unreadable(*info)) {
            log::error(QCoreApplication::translate("Logging", "A measurement under a record that cannot be read %1")
                           .arg(place));
            ++result.unreadable_parent;
        } else {
            log::error(
                QCoreApplication::translate("Logging", "A measurement under a record the collector does not hold %1")
                    .arg(place));
            ++result.no_parent;
        }
    }
}

// The download's walk over the handler's project-made databases: sorts out the records of each
// capture specification, then gathers the new measurements of each and hands them to the
// controller, counting every measurement record it meets into the result.
class DownloadWalk {
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    DownloadWalk(const PellixHandler& handler, ProjectControl& control, TransferProgress& progress,
                 std::function<void(const QString&, bool)> log, DownloadResult& result)
        : m_handler(handler), m_control(control), m_progress(progress), m_log(std::move(log)), m_result(result),
          m_unreadable(handler)
    {
    }

    // Throws Cancelled when the user cancels; other errors pass on. What was stored is counted
    // either way.
    void run()
    {
        const std::shared_ptr<BaseProject> project = m_control.project();
        if (!project)
            throw Error(QCoreApplication::translate("Program", "No project is open"));
        const QList<std::shared_ptr<Database>> databases = m_handler.databases;
        qsizetype specs = 0;
        qsizetype records = 0;
        for (const auto& database : databases) {
            if (database->is_external() && project->database_by_glid(database->glid())) {
                specs += specs_below(*database);
                records += measurements_below(*database);
            }
        }
        DownloadBar bar(m_progress, specs, records);
        m_bar = &bar;
        // Each capture specification is met twice, its keys looked up, then its new measurements
        // stored: what was read of it the first time is still at hand the second. Not for more
        // than the raised cache keeps: the first sorted out would be pushed out before they are
        // stored all the same, and the cache would only take memory.
        const std::unique_ptr<StructureHold> structure = specs <= specs_kept ? project->hold_structure() : nullptr;
        QList<SpecWork> works;
        for (const auto& held : databases) {
            const Database& database = *held;
            if (!database.is_external())
                continue;
            const std::shared_ptr<BaseDatabase> project_database = project->database_by_glid(database.glid());
            if (!project_database) {
                log(missing_database_text(database));
                m_result.in_unheld_databases += measurements_below(database);
                continue;
            }
            each_in_project(database.normal_units, project_database->units_list(), tr("Unit is missing in database"),
                            [&](const NormalUnitEntry& unit_entry, const std::shared_ptr<BaseUnit>& unit) {
                each_in_project(unit_entry.points, unit->points_list(), tr("Point is missing in unit"),
                                [&](const PointEntry& point_entry, const std::shared_ptr<BasePoint>& point) {
                    each_in_project(point_entry.capture_specs, point->capture_specifications_list(),
                                    tr("Capture specification is missing in point"),
                                    [&](const CaptureSpecEntry& spec_entry,
                                        const std::shared_ptr<BaseCaptureSpecification>& spec) {
                        works.append(sort_out(database, unit_entry, point_entry, spec_entry, spec));
                        check_cancel();
                    });
                });
            });
        }
        for (const SpecWork& work : std::as_const(works)) {
            store(work);
            check_cancel();
        }
        m_bar = nullptr;
    }

private:
    // The capture specifications whose structure a download keeps between its two visits: the
    // lookup reads a specification's name heap whole, some 45 bytes a measurement it holds, and
    // those of 200 specifications of 1,000 take 9 MB of the raised cache's 16.
    static constexpr qsizetype specs_kept = 200;

    // A capture specification's new records, as sorted out before anything is stored.
    struct SpecWork {
        std::shared_ptr<BaseCaptureSpecification> spec;
        QString place;
        QString program_place;
        QList<const DataInfoEntry*> fresh;
        QStringList keys;
    };

    // A database the project lacks, named by its units as the collector shows them.
    static QString missing_database_text(const Database& database)
    {
        constexpr int named_units = 3;
        QStringList names;
        for (const auto& unit : database.normal_units)
            if (names.size() < named_units)
                names.append(ident_of(unit->container().ident));
        const qsizetype more = database.normal_units.size() - names.size();
        if (names.isEmpty()) {
            log::info(QCoreApplication::translate("Logging", "The collector's database %1 without units is not in the project")
                          .arg(database.glid()));
            return tr("The collector holds a database without units that this project does not hold: there is nothing "
                      "in it to download");
        }
        const QString units = more > 0 ? tr("%1 and %n more", nullptr, int(more)).arg(names.join(QStringLiteral(", ")))
                                       : names.join(QStringLiteral(", "));
        return tr("The collector's database of the units %1 is not in the project (id %2)").arg(units).arg(database.glid());
    }

    // Runs act(entry, object) for each collector entry with the project object of its id; an
    // entry the project lacks is logged with `missing` and its measurements counted as not in it.
    template <class Entry, class Object, class Act>
    void each_in_project(const QList<std::shared_ptr<Entry>>& entries, const QList<std::shared_ptr<Object>>& objects,
                         const QString& missing, const Act& act)
    {
        const auto known = first_by_pellix_id(objects);
        for (const auto& held : entries) {
            const Entry& entry = *held;
            if (const std::shared_ptr<Object> object = known.value(entry.id())) {
                act(entry, object);
            } else {
                log(named(missing, QString::number(entry.id())));
                m_result.not_in_project += measurements_below(entry);
                m_bar->passed(specs_below(entry), measurements_below(entry));
            }
        }
    }
    void log(const QString& message, bool error = false) const { m_log(message, error); }
    void check_cancel()
    {
        if (m_progress.cancel_asked())
            throw Cancelled{};
    }

    // Counts and logs the records of the capture specification that are not new: those that
    // cannot be read, those whose key came before and those the project holds.
    SpecWork sort_out(const Database& database, const NormalUnitEntry& unit_entry, const PointEntry& point_entry,
                      const CaptureSpecEntry& spec_entry, const std::shared_ptr<BaseCaptureSpecification>& spec)
    {
        SpecWork work;
        work.spec = spec;
        work.place = ident_of(unit_entry.container().ident) + QLatin1Char('/') +
                     ident_of(point_entry.container().ident) + QLatin1Char('/') + ident_of(spec_entry.container().ident);
        work.program_place = QString::number(database.glid()) + QLatin1Char('/') + work.place;
        const std::array<std::uint16_t, 4> spec_ids{unit_entry.id(), point_entry.id(), spec_entry.id(), 0};
        // Counted with the other records that cannot be read; named here.
        const auto unreadable_here = m_unreadable.in_spec.find({database.glid(), spec_ids});
        const int unreadable_records = unreadable_here == m_unreadable.in_spec.end() ? 0 : unreadable_here->second;
        for (int i = 0; i < unreadable_records; ++i) {
            log::error(QCoreApplication::translate("Logging", "A measurement record cannot be read %1")
                           .arg(work.program_place));
            log(tr("Corrupted data") + QLatin1Char(' ') + work.place, true);
        }
        // The records' keys, of those that make one; the project is asked only for these.
        QList<std::optional<QString>> keys;
        keys.reserve(spec_entry.data_info.size());
        QList<QString> reasons;
        QStringList asked;
        for (const auto& held : spec_entry.data_info) {
            const DataInfoEntry& info = *held;
            std::array<std::uint16_t, 4> info_ids = spec_ids;
            info_ids[3] = info.id();
            const bool unreadable_part = m_unreadable.measurements.count({database.glid(), info_ids});
            QString reason = QStringLiteral("A record of the measurement cannot be read");
            const std::optional<ClockTime> time = unreadable_part ? std::nullopt : key_time(info, reason);
            keys.append(time ? std::optional<QString>(make_data_key(*time, info.id())) : std::nullopt);
            reasons.append(time ? QString() : reason);
            if (time)
                asked.append(*keys.last());
        }
        const QStringList stored = m_control.project()->held_data_keys(spec, asked);
        // Another entry of the collector with the same project object stores before this one.
        QSet<QString>& taken = m_taken[spec.get()];
        const QSet<QString> known(stored.begin(), stored.end());
        // The keys of the records met that the project holds or that are new.
        QSet<QString> met;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const DataInfoEntry& info = *spec_entry.data_info[i];
            if (!keys[i]) {
                log::error(reasons[i] + QLatin1Char(' ') + work.program_place);
                log(tr("Corrupted data") + QLatin1Char(' ') + work.place, true);
                ++m_result.corrupted;
                continue;
            }
            const QString& key = *keys[i];
            if (met.contains(key)) {
                log::error(
                    QCoreApplication::translate("Logging", "Duplicate data key %1 %2").arg(key, work.program_place));
                log(tr("Duplicate on the collector") + QLatin1Char(' ') + work.place + QStringLiteral(" (") + key +
                        QLatin1Char(')'),
                    true);
                ++m_result.duplicate;
            } else if (known.contains(key) || taken.contains(key)) {
                ++m_result.present;
                met.insert(key);
            } else {
                work.fresh.append(&info);
                work.keys.append(key);
                met.insert(key);
                taken.insert(key);
            }
        }
        m_bar->sorted(spec_entry.data_info.size(), work.fresh.size());
        return work;
    }

    // Converts the new records of the capture specification and hands them to the controller;
    // a record that makes no measurement is logged and counted as corrupted.
    void store(const SpecWork& work)
    {
        QList<NewMeasurement> batch;
        QStringList batch_keys;
        for (qsizetype i = 0; i < work.fresh.size(); ++i) {
            check_cancel();
            try {
                DataArguments arguments = get_data_arguments(*work.fresh[i]);
                batch.append({arguments.scalar_data, std::move(arguments.data), std::move(arguments.options)});
                batch_keys.append(work.keys[i]);
            } catch (const ScalarDataError& e) {
                log::error(e.message() + QLatin1Char(' ') + work.program_place);
                log(tr("Corrupted data") + QLatin1Char(' ') + work.place, true);
                ++m_result.corrupted;
            }
        }
        try {
            m_control.create_multiple_data(work.spec, batch, [this] { m_bar->stored_one(); });
        } catch (...) {
            // What the batch stored before it failed stays. The batch's own error is the one to tell.
            try {
                const QStringList now = m_control.project()->get_data_index_list(work.spec);
                const QSet<QString> held(now.begin(), now.end());
                for (const QString& key : std::as_const(batch_keys))
                    if (held.contains(key))
                        ++m_result.stored;
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "Counting the stored measurements"));
            }
            throw;
        }
        m_result.stored += int(batch.size());
        m_bar->spec_stored(work.fresh.size(), batch.size());
    }

    const PellixHandler& m_handler;
    ProjectControl& m_control;
    TransferProgress& m_progress;
    std::function<void(const QString&, bool)> m_log;
    DownloadResult& m_result;
    const UnreadableMeasurements m_unreadable;
    DownloadBar* m_bar = nullptr;
    // The new keys of each project capture specification sorted out so far.
    std::map<const BaseCaptureSpecification*, QSet<QString>> m_taken;
};

}  // namespace

DownloadResult PellixTransfer::download(const PellixHandler& handler)
{
    DownloadResult result;
    m_progress.set_cancel_allowed(true);
    m_progress.set_label(tr("Loading data"));
    m_progress.set_value(0);
    // A record that cannot be read counts as corrupted wherever it stands.
    result.corrupted = int(handler.data_info.kept().size());
    result.records = int(handler.data_info.entries().size()) + result.corrupted;
    std::exception_ptr failure;
    std::exception_ptr save_failure;
    bool cancelled = false;
    bool walked = false;
    bool undone = false;
    // The project could not go back and was closed; its file may hold the whole download.
    bool closed = false;
    bool may_be_saved = false;
    try {
        count_outside_the_trees(handler, m_control.project().get(), result);
        // One save for all, and nothing kept when it fails: a download that stops on the way, or
        // whose save fails, leaves the project and its file as they were before it.
        m_control.in_one_save_or_none([&] {
            walked = true;
            try {
                DownloadWalk(handler, m_control, m_progress, m_log, result).run();
            } catch (const Cancelled&) {
                cancelled = true;
            } catch (...) {
                failure = std::current_exception();
            }
            m_progress.set_past_stopping(tr("Saving the project"));
            return true;
        });
    } catch (const NotSavedError&) {
        save_failure = std::current_exception();
        undone = true;
    } catch (const NotUndoneError& e) {
        save_failure = std::current_exception();
        closed = true;
        may_be_saved = e.edit_may_be_saved();
    } catch (...) {
        save_failure = std::current_exception();
    }

    if (cancelled)
        log(tr("Data loading cancelled"));
    // The cause first, then what was saved.
    if (failure || save_failure) {
        const std::exception_ptr cause = failure ? failure : save_failure;
        try {
            std::rethrow_exception(cause);
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "Data loading failed"));
            log(failure_text(e), true);
        }
        if (failure && save_failure) {
            try {
                std::rethrow_exception(save_failure);
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate("Logging", "Saving the downloaded measurements"));
            }
        }
        if (save_failure) {
            result.not_saved = result.stored;
            result.stored = 0;
        }
        if (result.stored > 0)
            log(tr("%n measurement(s) stored before the failure were saved", nullptr, result.stored));
        else if (undone && !walked)
            log(tr("Nothing was downloaded: the project could not be saved before the download; the measurements "
                   "stay on the collector"),
                true);
        else if (undone)
            log(tr("Nothing of the download was saved: the project and its file are as they were before it, and the "
                   "measurements stay on the collector for a later download"),
                true);
        else if (closed && may_be_saved)
            log(tr("The project could not go back to its save before the download and was closed: its file opens "
                   "either as it was before the download or with the whole download, and the measurements stay on "
                   "the collector"),
                true);
        else if (closed)
            log(tr("Nothing of the download was saved: the project could not go back to its save before the download "
                   "and was closed, its file opens as it was before the download, and the measurements stay on the "
                   "collector for a later download"),
                true);
        else
            log(tr("Nothing of the download was saved: the project is as it was before it"), true);
        if (m_progress.stop_came_too_late())
            log(tr("The download could no longer be stopped when Cancel was pressed: it went on until it failed"));
        result.outcome = DownloadOutcome::FAILED;
    } else if (cancelled) {
        result.outcome = DownloadOutcome::CANCELLED;
    } else {
        m_progress.set_value(100);
        log(tr("End of data loading"));
        if (m_progress.stop_came_too_late())
            log(tr("The download could no longer be stopped when Cancel was pressed: it had run to its end. "
                   "Measurements stored: %1")
                    .arg(result.stored));
    }
    // What the walk did not reach when it stopped.
    result.not_reached = result.records - result.accounted();
    if (result.not_reached != 0 && result.outcome == DownloadOutcome::COMPLETED)
        log::error(QCoreApplication::translate("Logging", "The download's counts miss %1 measurement records")
                       .arg(result.not_reached));
    const auto& part_new = handler.part_new_note();
    log_counts(result, handler.holds_stopped_write() || part_new, may_be_saved);
    log_zero_records({&handler.data_info, &handler.scalar_data, &handler.array_data}, false);
    // What the collector holds part new is said until it is uploaded.
    if (part_new)
        log(part_new->line, true);
    return result;
}

QString PellixTransfer::failure_text(const std::exception& e) const
{
    if (const std::optional<QString> text = m_control.write_failure_text(e))
        return *text;
    return tr("Data loading failed") + QLatin1Char(' ') + first_line(e);
}

void PellixTransfer::log_counts(const DownloadResult& r, bool stop_left, bool may_be_saved) const
{
    log(tr("Measurement records on the collector: %1").arg(r.records));
    log(tr("Stored: %1, already in the project: %2, duplicate on the collector: %3, corrupted: %4")
            .arg(r.stored)
            .arg(r.present)
            .arg(r.duplicate)
            .arg(r.corrupted));
    const struct {
        int count;
        QString text;
        bool error;
    } left[] = {
        {r.in_collector_databases,
         tr("%n measurement(s) in databases made on the collector", nullptr, r.in_collector_databases), false},
        {r.free_measurements, tr("%n free measurement(s), under no capture specification", nullptr, r.free_measurements),
         false},
        // Another project's: no download into this one takes them.
        {r.in_unheld_databases,
         tr("%n measurement(s) in databases that this project does not hold", nullptr, r.in_unheld_databases), false},
        {r.not_in_project,
         tr("%n measurement(s) under a unit, point or capture specification that the project lacks", nullptr,
            r.not_in_project),
         true},
        {r.unreadable_parent,
         tr("%n measurement(s) under a unit, point or capture specification that cannot be read", nullptr,
            r.unreadable_parent),
         true},
        // A stopped upload left their parents' files old: they are the collector's, out of reach.
        {r.no_parent,
         stop_left ? tr("%n measurement(s) under a capture specification that a stopped upload left below nothing: "
                        "they stay on the collector, and a download after an upload of their database stores them",
                        nullptr, r.no_parent)
                   : tr("%n measurement(s) under a unit, point or capture specification that the collector does not "
                        "hold",
                        nullptr, r.no_parent),
         true},
        {r.not_saved,
         may_be_saved ? tr("%n measurement(s) in the project file with the whole download or not at all: its save "
                           "failed and could not be taken back",
                           nullptr, r.not_saved)
                      : tr("%n measurement(s) not downloaded: the project could not be saved", nullptr, r.not_saved),
         true},
        {r.not_reached, tr("%n measurement(s) not downloaded: the download stopped before them", nullptr, r.not_reached),
         true},
    };
    for (const auto& line : left)
        if (line.count > 0)
            log(line.text, line.error);
}

int DownloadResult::accounted() const
{
    return stored + present + duplicate + corrupted + in_collector_databases + free_measurements + in_unheld_databases +
           not_in_project + unreadable_parent + no_parent + not_saved + not_reached;
}

}  // namespace tervalis
