#include "controls/pellixtransfer.h"

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/project.h"
#include "utils/log.h"

#include <QHash>
#include <QSet>

#include <array>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace tervalis {
namespace {

using namespace pellix;

// Unwinds a walk the user cancelled.
struct Cancelled {};

// The first entry of a list by id, as a linear search from the front finds it.
template <class E>
class FirstById {
public:
    explicit FirstById(const QList<std::shared_ptr<E>>& entries)
    {
        m_entries.reserve(entries.size());
        for (const auto& entry : entries)
            add(entry);
    }
    std::shared_ptr<E> find(int id) const { return m_entries.value(id); }
    void add(const std::shared_ptr<E>& entry)
    {
        if (!m_entries.contains(entry->id()))
            m_entries.insert(entry->id(), entry);
    }

private:
    QHash<int, std::shared_ptr<E>> m_entries;
};

// The first project object of a list by collector id.
template <class T>
QHash<int, std::shared_ptr<T>> first_by_pellix_id(const QList<std::shared_ptr<T>>& objects)
{
    QHash<int, std::shared_ptr<T>> found;
    found.reserve(objects.size());
    for (const auto& object : objects)
        if (!found.contains(object->pellix_id()))
            found.insert(object->pellix_id(), object);
    return found;
}

// A count of entries for a 16-bit counter field.
std::uint16_t count_field(qsizetype count, const char* field)
{
    if (count > std::numeric_limits<std::uint16_t>::max())
        throw ConversionError(QCoreApplication::translate("tervalis::PellixManagerDialog",
                                                          "%1 entries do not fit the collector's counter %2")
                                  .arg(count)
                                  .arg(QLatin1String(field)));
    return std::uint16_t(count);
}

QString named(const QString& message, const QString& name)
{
    return message + QStringLiteral(" (") + name + QStringLiteral(")");
}

QString error_text(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

QString ident_of(const std::optional<QString>& ident)
{
    return ident.value_or(QString());
}

// The Morva2's limits on capture specifications.
class Morva2Limits {
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    // The messages of the limits the capture specification breaks, in the order checked.
    static QStringList problems(const BasePoint& point, const BaseCaptureSpecification& spec)
    {
        constexpr double max_frequency = 10000.0;
        constexpr int max_resolution = 4;
        const QString too_high = tr("Frequency cannot be more than 10 kHz");
        const int type = spec.capt_type();
        const int range = spec.capt_range_type();
        const CaptureParameters parameters = spec.capt_parameters();
        QStringList found;
        if (range == int(RangeType::ENVELOPE)) {
            if (point.channel_id() == 1)
                found.append(tr("Envelope works only on channel A"));
            if (parameters[0] > max_frequency)
                found.append(too_high);
        }
        const bool standard_or_band =
            range == int(RangeType::STANDARD) || range == int(RangeType::FREQUENCY_TEMPORAL);
        if (type == int(CaptureType::TEMPERATURE)) {
            found.append(tr("Temperature measurements are not supported"));
        } else if ((type == int(CaptureType::OVERALL_LEVEL) && range == int(RangeType::FREQUENCY_TEMPORAL)) ||
                   type == int(CaptureType::CREST_FACTOR) || type == int(CaptureType::KURTOSIS) ||
                   (type == int(CaptureType::WAVEFORM) && standard_or_band)) {
            if (parameters[1] > max_frequency)
                found.append(too_high);
        }
        if (spec.capt_resolution_type() > max_resolution)
            found.append(tr("Resolution/sample size cant be more than 1600/4096"));
        return found;
    }
};

// The upload's walk over one project database into the records held in memory.
class UploadWalk {
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    UploadWalk(PellixHandler& handler, std::shared_ptr<Database> target, TransferProgress& progress,
               std::function<void(const QString&)> log)
        : m_handler(handler), m_target(std::move(target)), m_progress(progress), m_log(std::move(log))
    {
    }

    void run(const BaseDatabase& database)
    {
        FirstById<NormalUnitEntry> units(m_target->normal_units);
        for (const auto& unit : database.units_list()) {
            const auto unit_entry = match(
                units, m_target->normal_units, *unit, m_target, update_unit,
                [&] { return m_handler.units.add_normal_container(convert_unit(*unit)); }, tr("Unit updated"),
                tr("Unit created"), unit_created);
            upload_points(*unit, unit_entry);
            upload_diagrams(*unit, unit_entry);
            upload_routes(*unit, unit_entry);
        }
        // Old fields and links leave their files together.
        m_handler.fields.delete_entries(m_old_fields);
        m_handler.spec_route_links.delete_entries(m_old_links);
    }

    bool unit_created = false;
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;

private:
    void check_cancel()
    {
        if (m_progress.cancel_asked())
            throw Cancelled{};
    }

    // The entry of object in list: the first with its id, brought up to date by update (and
    // logged when that changed it); else the one add makes, attached below parent and logged.
    // created is set when it was made.
    template <class E, class Object, class Parent, class Update, class Add>
    std::shared_ptr<E> match(FirstById<E>& found, QList<std::shared_ptr<E>>& list, const Object& object,
                             const std::shared_ptr<Parent>& parent, Update update, Add add,
                             const QString& updated, const QString& made, bool& created)
    {
        std::shared_ptr<E> entry = found.find(object.pellix_id());
        if (entry) {
            if (update(*entry, object))
                m_log(named(updated, object.name()));
            return entry;
        }
        entry = add();
        entry->set_parent(parent);
        list.append(entry);
        found.add(entry);
        m_log(named(made, object.name()));
        created = true;
        return entry;
    }

    // Puts new records of the sources in place of the children of parent; the old ones leave
    // their file at the end of the walk.
    template <class Child, class Parent, class Sources, class Add>
    static void rebuild(QList<std::shared_ptr<Child>>& children, QSet<const Entry*>& old,
                        const std::shared_ptr<Parent>& parent, const Sources& sources, Add add)
    {
        for (const auto& child : children)
            old.insert(child.get());
        children.clear();
        for (const auto& source : sources) {
            const auto child = add(*source);
            child->set_parent(parent);
            children.append(child);
        }
    }

    void upload_points(const BaseUnit& unit, const std::shared_ptr<NormalUnitEntry>& unit_entry)
    {
        bool point_created = false;
        FirstById<PointEntry> points(unit_entry->points);
        for (const auto& point : unit.points_list()) {
            const auto point_entry = match(
                points, unit_entry->points, *point, unit_entry, update_point,
                [&] { return m_handler.points.add_container(convert_point(*point)); }, tr("Point updated"),
                tr("Point created"), point_created);
            upload_specs(*point, point_entry);
        }
        if (point_created)
            unit_entry->container().nopt = count_field(unit_entry->points.size(), "nopt");
    }

    void upload_specs(const BasePoint& point, const std::shared_ptr<PointEntry>& point_entry)
    {
        bool spec_created = false;
        FirstById<CaptureSpecEntry> found(point_entry->capture_specs);
        // Logs its own lines: a change of how the collector measures is a rewrite.
        const auto update = [this](CaptureSpecEntry& entry, const BaseCaptureSpecification& spec) {
            const SpecUpdate update = update_spec(entry, spec);
            if (update.fundamentally_changed)
                m_log(named(tr("Capture specification rewritten"), spec.name()));
            return update.changed && !update.fundamentally_changed;
        };
        for (const auto& spec : point.capture_specifications_list()) {
            check_cancel();
            match(
                found, point_entry->capture_specs, *spec, point_entry, update,
                [&] {
                    capture_spec_struct record = convert_spec(*spec);
                    // The collector counts the measurements it takes itself.
                    record.nodth = 0;
                    return m_handler.capture_specs.add_container(std::move(record));
                },
                tr("Capture specification updated"), tr("Capture specification created"), spec_created);
            specs.append(spec);
        }
        if (spec_created)
            point_entry->container().noms = count_field(point_entry->capture_specs.size(), "noms");
    }

    void upload_diagrams(const BaseUnit& unit, const std::shared_ptr<NormalUnitEntry>& unit_entry)
    {
        bool diagram_created = false;
        FirstById<DiagramEntry> diagrams(unit_entry->diagrams);
        for (const auto& diagram : unit.diagrams_list()) {
            check_cancel();
            const auto diagram_entry = match(
                diagrams, unit_entry->diagrams, *diagram, unit_entry, update_diagram,
                [&] { return m_handler.diagrams.add_container(convert_diagram(*diagram)); }, tr("Diagram updated"),
                tr("Diagram created"), diagram_created);
            rebuild(diagram_entry->fields, m_old_fields, diagram_entry, diagram->fields_list(),
                    [&](const BaseField& field) { return m_handler.fields.add_container(convert_field(field)); });
            // By name, so that a picture nobody changed stays undecoded.
            diagram_entry->set_value("norfl", Value(count_field(diagram_entry->fields.size(), "norfl")));
        }
        if (diagram_created)
            unit_entry->container().nofr = count_field(unit_entry->diagrams.size(), "nofr");
    }

    void upload_routes(const BaseUnit& unit, const std::shared_ptr<NormalUnitEntry>& unit_entry)
    {
        bool route_created = false;
        FirstById<RouteEntry> routes(unit_entry->routes);
        for (const auto& route : unit.routes_list()) {
            check_cancel();
            const auto route_entry = match(
                routes, unit_entry->routes, *route, unit_entry, update_route,
                [&] { return m_handler.routes.add_container(convert_route(*route)); }, tr("Route updated"),
                tr("Route created"), route_created);
            rebuild(route_entry->links, m_old_links, route_entry, route->route_connections_list(),
                    [&](const BaseRouteConnection& connection) {
                        return m_handler.spec_route_links.add_container(convert_route_connection(connection));
                    });
            route_entry->container().noms = count_field(route_entry->links.size(), "noms");
        }
        if (route_created)
            unit_entry->container().nort = count_field(unit_entry->routes.size(), "nort");
    }

    PellixHandler& m_handler;
    std::shared_ptr<Database> m_target;
    TransferProgress& m_progress;
    std::function<void(const QString&)> m_log;
    QSet<const Entry*> m_old_fields;
    QSet<const Entry*> m_old_links;
};

// The bar after each record file written, in the order the upload writes them after
// "GLOBALS.DAT".
const QList<QList<int>>& write_steps()
{
    static const QList<QList<int>> steps{{10}, {20, 40}, {50}, {60, 70}, {80}, {90}, {100}};
    return steps;
}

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

int measurements_below(const CaptureSpecEntry& spec)
{
    return int(spec.data_info.size());
}

int measurements_below(const PointEntry& point)
{
    int count = 0;
    for (const auto& spec : point.capture_specs)
        count += measurements_below(*spec);
    return count;
}

int measurements_below(const NormalUnitEntry& unit)
{
    int count = 0;
    for (const auto& point : unit.points)
        count += measurements_below(*point);
    return count;
}

int measurements_below(const Database& database)
{
    int count = 0;
    for (const auto& unit : database.normal_units)
        count += measurements_below(*unit);
    return count;
}

// Counts the measurement records that the walk over the capture specifications never meets:
// free measurements, those of the collector's own databases that stand in no list, and those
// whose unit, point or capture specification record cannot be read or is not there.
void count_outside_the_trees(const PellixHandler& handler, DownloadResult& result)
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
        } else if (parent_unreadable(*info)) {
            log::error(QStringLiteral("A measurement under a record that cannot be read ") + place);
            ++result.unreadable_parent;
        } else {
            log::error(QStringLiteral("A measurement under a record the collector does not hold ") + place);
            ++result.no_parent;
        }
    }
}

// The download's walk over the handler's project-made databases: gathers the new measurements
// of each capture specification and hands them to the controller, counting every measurement
// record it meets into the result.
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
            throw Error(QStringLiteral("No project is open"));
        const QList<std::shared_ptr<Database>> databases = m_handler.databases;
        const double database_progress_size = 100.0 / parts(databases.size());
        for (qsizetype dbi = 0; dbi < databases.size(); ++dbi) {
            const Database& database = *databases[dbi];
            if (!database.is_external())
                continue;
            const std::shared_ptr<BaseDatabase> project_database = project->database_by_glid(database.glid());
            if (!project_database) {
                log(named(tr("Database is missing in the project"), QString::number(database.glid())));
                m_result.not_in_project += measurements_below(database);
                continue;
            }
            each_in_project(database.normal_units, project_database->units_list(), tr("Unit is missing in database"),
                            database_progress_size * double(dbi), database_progress_size,
                            [&](const NormalUnitEntry& unit_entry, const std::shared_ptr<BaseUnit>& unit,
                                double unit_base, double unit_size) {
                each_in_project(unit_entry.points, unit->points_list(), tr("Point is missing in unit"), unit_base,
                                unit_size,
                                [&](const PointEntry& point_entry, const std::shared_ptr<BasePoint>& point,
                                    double point_base, double point_size) {
                    each_in_project(point_entry.capture_specs, point->capture_specifications_list(),
                                    tr("Capture specification is missing in point"), point_base, point_size,
                                    [&](const CaptureSpecEntry& spec_entry,
                                        const std::shared_ptr<BaseCaptureSpecification>& spec, double spec_base,
                                        double spec_size) {
                        download_spec(database, unit_entry, point_entry, spec_entry, spec, spec_base, spec_size);
                        check_cancel();
                    });
                });
            });
            progress(database_progress_size * double(dbi + 1));
        }
    }

private:
    // The share of a capture specification's stretch of the bar that gathering its measurements
    // takes; storing them takes the rest.
    static constexpr double gathering_share = 0.3;

    static double parts(qsizetype count) { return double(count == 0 ? 1 : count); }

    // Runs act(entry, object, entry_base, entry_size) for each collector entry with the project
    // object of its id, each entry taking an equal share of the bar's stretch [base, base + size);
    // an entry the project lacks is logged with `missing` and its measurements counted as not in it.
    template <class Entry, class Object, class Act>
    void each_in_project(const QList<std::shared_ptr<Entry>>& entries, const QList<std::shared_ptr<Object>>& objects,
                         const QString& missing, double base, double size, const Act& act)
    {
        const double part = size / parts(entries.size());
        const auto known = first_by_pellix_id(objects);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry& entry = *entries[i];
            if (const std::shared_ptr<Object> object = known.value(entry.id())) {
                act(entry, object, base + part * double(i), part);
            } else {
                log(named(missing, QString::number(entry.id())));
                m_result.not_in_project += measurements_below(entry);
            }
            progress(base + part * double(i + 1));
        }
    }
    void log(const QString& message, bool error = false) const { m_log(message, error); }
    void progress(double value) { m_progress.set_value(int(value)); }
    void check_cancel()
    {
        if (m_progress.cancel_asked())
            throw Cancelled{};
    }

    void download_spec(const Database& database, const NormalUnitEntry& unit_entry, const PointEntry& point_entry,
                       const CaptureSpecEntry& spec_entry, const std::shared_ptr<BaseCaptureSpecification>& spec,
                       double spec_base, double spec_progress_size)
    {
        const QString place = ident_of(unit_entry.container().ident) + QLatin1Char('/') +
                              ident_of(point_entry.container().ident) + QLatin1Char('/') +
                              ident_of(spec_entry.container().ident);
        const QString program_place = QString::number(database.glid()) + QLatin1Char('/') + place;
        const double data_progress_size = spec_progress_size * gathering_share / parts(spec_entry.data_info.size());
        const std::array<std::uint16_t, 4> spec_ids{unit_entry.id(), point_entry.id(), spec_entry.id(), 0};
        // Counted with the other records that cannot be read; named here.
        const auto unreadable_here = m_unreadable.in_spec.find({database.glid(), spec_ids});
        const int unreadable_records = unreadable_here == m_unreadable.in_spec.end() ? 0 : unreadable_here->second;
        for (int i = 0; i < unreadable_records; ++i) {
            log::error(QStringLiteral("A measurement record cannot be read ") + program_place);
            log(tr("Corrupted data") + QLatin1Char(' ') + place, true);
        }
        const QStringList stored = m_control.project()->get_data_index_list(spec);
        const QSet<QString> known(stored.begin(), stored.end());
        // The keys of the records met that the project holds or the batch takes.
        QSet<QString> met;
        QList<NewMeasurement> batch;
        QStringList batch_keys;
        for (qsizetype dii = 0; dii < spec_entry.data_info.size(); ++dii) {
            check_cancel();
            const DataInfoEntry& info = *spec_entry.data_info[dii];
            std::array<std::uint16_t, 4> info_ids = spec_ids;
            info_ids[3] = info.id();
            const bool unreadable_part = m_unreadable.measurements.count({database.glid(), info_ids});
            QString reason = QStringLiteral("A record of the measurement cannot be read");
            const std::optional<ClockTime> time = unreadable_part ? std::nullopt : key_time(info, reason);
            const QString key = time ? make_data_key(*time, info.id()) : QString();
            if (!time) {
                log::error(reason + QLatin1Char(' ') + program_place);
                log(tr("Corrupted data") + QLatin1Char(' ') + place, true);
                ++m_result.corrupted;
            } else if (met.contains(key)) {
                log::error(QStringLiteral("Duplicate data key ") + key + QLatin1Char(' ') + program_place);
                log(tr("Duplicate data") + QLatin1Char(' ') + place + QStringLiteral(" (") + key + QLatin1Char(')'),
                    true);
                ++m_result.duplicate;
            } else if (known.contains(key)) {
                ++m_result.present;
                met.insert(key);
            } else {
                try {
                    DataArguments arguments = get_data_arguments(info);
                    batch.append({arguments.scalar_data, std::move(arguments.data), std::move(arguments.options)});
                    batch_keys.append(key);
                    met.insert(key);
                } catch (const ScalarDataError& e) {
                    log::error(e.message() + QLatin1Char(' ') + program_place);
                    log(tr("Corrupted data") + QLatin1Char(' ') + place, true);
                    ++m_result.corrupted;
                }
            }
            progress(spec_base + data_progress_size * double(dii + 1));
        }
        try {
            m_control.create_multiple_data(spec, batch);
        } catch (...) {
            // What the batch stored before it failed stays. The batch's own error is the one to tell.
            try {
                const QStringList now = m_control.project()->get_data_index_list(spec);
                const QSet<QString> held(now.begin(), now.end());
                for (const QString& key : std::as_const(batch_keys))
                    if (held.contains(key))
                        ++m_result.stored;
            } catch (const std::exception& e) {
                log::exception(e, QStringLiteral("Counting the stored measurements"));
            }
            throw;
        }
        m_result.stored += int(batch.size());
    }

    const PellixHandler& m_handler;
    ProjectControl& m_control;
    TransferProgress& m_progress;
    std::function<void(const QString&, bool)> m_log;
    DownloadResult& m_result;
    const UnreadableMeasurements m_unreadable;
};

// The upload's record files whose records are matched by id or rebuilt: a record there that
// cannot be read would be made again beside itself.
QList<const RecordFile*> matched_files(const PellixHandler& handler)
{
    return {&handler.units,  &handler.points,           &handler.diagrams,     &handler.fields,
            &handler.routes, &handler.spec_route_links, &handler.capture_specs};
}

}  // namespace

PellixTransfer::PellixTransfer(ProjectControl& control, TransferLog log, TransferProgress& progress)
    : m_control(control), m_log(std::move(log)), m_progress(progress)
{
}

UploadOutcome PellixTransfer::upload(PellixHandler& handler, const std::shared_ptr<BaseDatabase>& database,
                                     const QString& device_text)
{
    m_progress.set_cancel_allowed(true);
    m_progress.set_label(tr("Uploading database"));
    m_progress.set_value(0);
    UploadOutcome changed = UploadOutcome::NOTHING_DONE;
    // The cause first, then what the collector holds.
    const auto failed = [this](const std::exception& e, const QString& cause, bool as_it_was) {
        log::exception(e, QStringLiteral("Database upload failed"));
        log(cause, true);
        log(as_it_was ? tr("Database upload failed: the collector's files are as they were")
                      : tr("Database upload failed while its files were put in place: the collector's next reading "
                           "finishes the upload"),
            true);
        return UploadOutcome::FAILED;
    };
    try {
        if (handler.global_settings.entries().isEmpty())
            throw FileError(tr("The collector's %1 holds no record").arg(handler.global_settings.file_name()));
        const global_settings_struct& settings = handler.global_settings.entries().first()->container();
        if (needs_update(settings.device, settings.version, settings.subversion)) {
            log(tr("Device update required") + QLatin1Char(' ') + device_text, true);
            return UploadOutcome::NOTHING_DONE;
        }
        if (settings.device == std::uint8_t(DeviceIndex::morva2)) {
            bool compatibility_problem = false;
            for (const auto& unit : database->units_list()) {
                for (const auto& point : unit->points_list()) {
                    for (const auto& spec : point->capture_specifications_list()) {
                        if (m_progress.cancel_asked())
                            throw Cancelled{};
                        const QString where = QStringLiteral(" [") + unit->name() + QLatin1Char('/') + point->name() +
                                              QLatin1Char('/') + spec->name() + QStringLiteral("] ") + device_text;
                        for (const QString& problem : Morva2Limits::problems(*point, *spec)) {
                            log(problem + where, true);
                            compatibility_problem = true;
                        }
                    }
                }
            }
            if (compatibility_problem) {
                log(tr("Capture specification setting are not compatible with the device") + QLatin1Char(' ') +
                        device_text,
                    true);
                return UploadOutcome::NOTHING_DONE;
            }
        }

        bool unreadable = false;
        for (const RecordFile* file : matched_files(handler)) {
            for (const KeptBytes& kept : file->kept()) {
                if (const std::optional<KeptIds> ids = kept_ids(kept); ids && ids->glid == database->glid()) {
                    log(tr("%1: the record at byte %2 cannot be read; the upload would make it again")
                            .arg(file->file_name())
                            .arg(kept.offset),
                        true);
                    unreadable = true;
                }
            }
        }
        if (unreadable) {
            log(tr("The collector's records of the database cannot all be read") + QLatin1Char(' ') + device_text,
                true);
            return UploadOutcome::NOTHING_DONE;
        }

        std::shared_ptr<Database> target;
        for (const auto& candidate : QList(handler.databases)) {
            if (candidate->glid() == database->glid()) {
                target = candidate;
                break;
            }
        }
        changed = UploadOutcome::CANCELLED;
        if (target) {
            log(tr("Updating Pellix2 database") + QLatin1Char(' ') + database->name());
        } else {
            target = std::make_shared<Database>(database->glid(), &handler);
            handler.databases.append(target);
            log(tr("Creating Pellix2 database") + QLatin1Char(' ') + database->name());
        }

        UploadWalk walk(handler, target, m_progress, [this](const QString& line) { log(line); });
        walk.run(*database);

        QList<RecordFile*> files;
        if (walk.unit_created) {
            qsizetype added_units = 0;
            for (const auto& held : handler.databases)
                if (held->is_external())
                    added_units += held->normal_units.size();
            handler.global_settings.entries().first()->container().no_tl = count_field(added_units, "no_tl");
            files.append(&handler.global_settings);
        }
        const qsizetype first_stepped = files.size();
        files.append({&handler.units, &handler.points, &handler.diagrams, &handler.fields, &handler.routes,
                      &handler.spec_route_links, &handler.capture_specs});

        if (m_progress.cancel_asked())
            throw Cancelled{};
        m_progress.set_cancel_allowed(false);
        m_progress.set_label(tr("Writing the collector's files"));
        changed = UploadOutcome::FAILED;
        // A folder whose files went since they were read is no longer the collector's.
        if (!find_file(handler.folder_path(), handler.global_settings.file_name()) && handler.is_folder_as_read())
            throw FileError(tr("The collector's files are no longer in %1").arg(handler.folder_path()));
        handler.save_files(files, [&](qsizetype written) {
            const qsizetype step = written - 1 - first_stepped;
            if (step >= 0)
                for (int value : write_steps()[step])
                    m_progress.set_value(value);
        });

        try {
            m_control.lock_specs(walk.specs);
        } catch (const std::exception& e) {
            log::exception(e, QStringLiteral("Locking the uploaded capture specifications"));
            log(tr("The uploaded capture specifications could not be locked") + QLatin1Char(' ') + error_text(e),
                true);
        }
        log(tr("Database upload completed"));
        return UploadOutcome::COMPLETED;
    } catch (const Cancelled&) {
        log(tr("Database upload cancelled"));
        return changed == UploadOutcome::NOTHING_DONE ? UploadOutcome::NOTHING_DONE : UploadOutcome::CANCELLED;
    } catch (const CollectorWriteError& e) {
        return failed(e, e.message(), e.left() == CollectorWriteError::Left::AS_IT_WAS);
    } catch (const EncodeError& e) {
        return failed(e, tr("The record %1 cannot be written to the collector").arg(e.path()), true);
    } catch (const Error& e) {
        // Raised before anything was written.
        return failed(e, e.message(), true);
    } catch (const std::exception& e) {
        log::exception(e, QStringLiteral("Database upload failed"));
        log(tr("Database upload failed") + QLatin1Char(' ') + error_text(e), true);
        return UploadOutcome::FAILED;
    }
}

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
    try {
        count_outside_the_trees(handler, result);
        // One save for all, and nothing kept when it fails: a download that stops on the way, or
        // whose save fails, leaves the project and its file as they were before it.
        m_control.all_or_nothing([&] {
            walked = true;
            try {
                DownloadWalk(handler, m_control, m_progress, m_log, result).run();
            } catch (const Cancelled&) {
                cancelled = true;
            } catch (...) {
                failure = std::current_exception();
            }
            m_progress.set_cancel_allowed(false);
            m_progress.set_label(tr("Saving the project"));
            return true;
        });
    } catch (const NotSavedError&) {
        save_failure = std::current_exception();
        undone = true;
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
            log::exception(e, QStringLiteral("Data loading failed"));
            log(failure_text(e), true);
        }
        if (failure && save_failure) {
            try {
                std::rethrow_exception(save_failure);
            } catch (const std::exception& e) {
                log::exception(e, QStringLiteral("Saving the downloaded measurements"));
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
        else
            log(tr("Nothing of the download was saved: the project is as it was before it"), true);
        result.outcome = DownloadOutcome::FAILED;
    } else if (cancelled) {
        result.outcome = DownloadOutcome::CANCELLED;
    } else {
        m_progress.set_value(100);
        log(tr("End of data loading"));
    }
    // What the walk did not reach when it stopped.
    result.not_reached = result.records - result.accounted();
    if (result.not_reached != 0 && result.outcome == DownloadOutcome::COMPLETED)
        log::error(QStringLiteral("The download's counts miss %1 measurement records").arg(result.not_reached));
    log_counts(result);
    return result;
}

QString PellixTransfer::failure_text(const std::exception& e) const
{
    if (const std::optional<QString> text = m_control.write_failure_text(e))
        return *text;
    return tr("Data loading failed") + QLatin1Char(' ') + first_line(e);
}

void PellixTransfer::log_counts(const DownloadResult& r) const
{
    log(tr("Measurement records on the collector: %1").arg(r.records));
    log(tr("Stored: %1, duplicate: %2, corrupted: %3").arg(r.stored).arg(r.duplicate).arg(r.corrupted));
    const struct {
        int count;
        QString text;
        bool error;
    } left[] = {
        {r.present, tr("%n measurement(s) already in the project", nullptr, r.present), false},
        {r.in_collector_databases,
         tr("%n measurement(s) in databases made on the collector", nullptr, r.in_collector_databases), false},
        {r.free_measurements, tr("%n free measurement(s), under no capture specification", nullptr, r.free_measurements),
         false},
        {r.not_in_project,
         tr("%n measurement(s) under a database, unit, point or capture specification that the project lacks", nullptr,
            r.not_in_project),
         true},
        {r.unreadable_parent,
         tr("%n measurement(s) under a unit, point or capture specification that cannot be read", nullptr,
            r.unreadable_parent),
         true},
        {r.no_parent,
         tr("%n measurement(s) under a unit, point or capture specification that the collector does not hold",
            nullptr, r.no_parent),
         true},
        {r.not_saved, tr("%n measurement(s) not downloaded: the project could not be saved", nullptr, r.not_saved),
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
    return stored + present + duplicate + corrupted + in_collector_databases + free_measurements + not_in_project +
           unreadable_parent + no_parent + not_saved + not_reached;
}

}  // namespace tervalis
