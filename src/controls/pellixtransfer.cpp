#include "controls/pellixtransfer.h"

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/project.h"
#include "utils/log.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <map>
#include <numeric>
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

// The bar as the share of the work done: it never goes back, and shows 100 only once the work
// is over.
class WorkBar {
public:
    explicit WorkBar(TransferProgress& progress) : m_progress(progress) {}

    void show(double done, double total)
    {
        const double share = total > 0 ? done / total : 0.0;
        const int value = std::clamp(int(100.0 * share), m_shown, 99);
        if (value != m_shown) {
            m_shown = value;
            m_progress.set_value(value);
        }
    }
    void finish()
    {
        m_shown = 100;
        m_progress.set_value(100);
    }

private:
    TransferProgress& m_progress;
    int m_shown = 0;
};

// What the steps of an upload take, in microseconds, as measured on uploads of 5,865 capture
// specifications; the files are taken to be written at about 65 MB/s.
namespace upload_cost {
constexpr double object = 240;  // a unit, point, capture specification, diagram or route matched and converted
constexpr double field = 36;
constexpr double link = 118;
constexpr double record_encoded = 10;
constexpr double byte_staged = 0.015;
constexpr double file_staged = 2000;
constexpr double line_logged = 7;
constexpr double spec_locked = 64;
constexpr double lock_saved = 49;  // a capture specification's share of the save of the locks
}  // namespace upload_cost

// The objects of a database by kind, in the project or on the collector.
struct ObjectCounts {
    qsizetype units = 0, points = 0, specs = 0, diagrams = 0, fields = 0, routes = 0, links = 0;
};

// The upload's bar: the walk over the project's objects, encoding and staging the files, saying
// what changed and locking the capture specifications, each by what it takes.
class UploadBar {
public:
    // The files to write, as (records, bytes), and the lines to log once they are in place, as
    // far as they are known.
    struct Writing {
        QList<std::pair<qsizetype, qsizetype>> files;
        qsizetype lines = 0;
    };

    UploadBar(TransferProgress& progress, const ObjectCounts& objects, const Writing& expected)
        : m_bar(progress), m_locks(objects.specs)
    {
        m_walk = upload_cost::object * double(objects.units + objects.points + objects.specs + objects.diagrams +
                                              objects.routes) +
                 upload_cost::field * double(objects.fields) + upload_cost::link * double(objects.links);
        writing(expected);
    }

    void walked(double work)
    {
        m_done += work;
        show();
    }
    // The walk is over: the files and the lines as they are.
    void writing(const Writing& writing)
    {
        m_encode = 0;
        m_stages.clear();
        for (const auto& [records, bytes] : writing.files) {
            m_encode += upload_cost::record_encoded * double(records);
            m_stages.append(upload_cost::file_staged + upload_cost::byte_staged * double(bytes));
        }
        m_writing = m_encode + std::accumulate(m_stages.begin(), m_stages.end(), 0.0) +
                    upload_cost::line_logged * double(writing.lines);
        show();
    }
    // After each file staged, counted from 1; the encoding is over at the first.
    void staged(qsizetype files)
    {
        double done = m_walk + m_encode;
        for (qsizetype i = 0; i < files && i < m_stages.size(); ++i)
            done += m_stages[i];
        m_done = std::max(m_done, done);
        show();
    }
    void logged(qsizetype lines)
    {
        m_done += upload_cost::line_logged * double(lines);
        show();
    }
    void locked(qsizetype specs)
    {
        m_done += upload_cost::spec_locked * double(specs);
        show();
    }
    void finish() { m_bar.finish(); }

private:
    void show()
    {
        m_bar.show(m_done,
                   m_walk + m_writing + (upload_cost::spec_locked + upload_cost::lock_saved) * double(m_locks));
    }

    WorkBar m_bar;
    qsizetype m_locks;
    double m_walk = 0;
    double m_writing = 0;
    double m_encode = 0;
    QList<double> m_stages;
    double m_done = 0;
};

ObjectCounts counts_of(const BaseDatabase& database)
{
    ObjectCounts counts;
    for (const auto& unit : database.units_list()) {
        ++counts.units;
        for (const auto& point : unit->points_list()) {
            ++counts.points;
            counts.specs += point->capture_specifications_list().size();
        }
        for (const auto& diagram : unit->diagrams_list()) {
            ++counts.diagrams;
            counts.fields += diagram->fields_list().size();
        }
        for (const auto& route : unit->routes_list()) {
            ++counts.routes;
            counts.links += route->route_connections_count();
        }
    }
    return counts;
}

ObjectCounts counts_of(const Database& database)
{
    ObjectCounts counts;
    for (const auto& unit : database.normal_units) {
        ++counts.units;
        counts.points += unit->points.size();
        for (const auto& point : unit->points)
            counts.specs += point->capture_specs.size();
        counts.diagrams += unit->diagrams.size();
        for (const auto& diagram : unit->diagrams)
            counts.fields += diagram->fields.size();
        counts.routes += unit->routes.size();
        for (const auto& route : unit->routes)
            counts.links += route->links.size();
    }
    return counts;
}

// A record file's records and bytes as the upload writes it.
template <class F>
std::pair<qsizetype, qsizetype> size_of(const F&, qsizetype records)
{
    return {records, records * F::record_bytes};
}

// The files and lines of an upload before its walk: the collector's records with the target's
// taken over by the project's objects, and a line for each object the target lacks.
UploadBar::Writing expected_writing(const PellixHandler& handler, const Database& target, const ObjectCounts& objects)
{
    const ObjectCounts held = counts_of(target);
    const auto records = [](const RecordFile& file, qsizetype held, qsizetype made) {
        return std::max<qsizetype>(file.record_count() - held + made, 0);
    };
    UploadBar::Writing writing;
    writing.files = {size_of(handler.units, records(handler.units, held.units, objects.units)),
                     size_of(handler.points, records(handler.points, held.points, objects.points)),
                     size_of(handler.diagrams, records(handler.diagrams, held.diagrams, objects.diagrams)),
                     size_of(handler.fields, records(handler.fields, held.fields, objects.fields)),
                     size_of(handler.routes, records(handler.routes, held.routes, objects.routes)),
                     size_of(handler.spec_route_links, records(handler.spec_route_links, held.links, objects.links)),
                     size_of(handler.capture_specs, records(handler.capture_specs, held.specs, objects.specs))};
    for (const auto& [made, had] : {std::pair{objects.units, held.units}, {objects.points, held.points},
                                    {objects.specs, held.specs}, {objects.diagrams, held.diagrams},
                                    {objects.routes, held.routes}})
        writing.lines += std::max<qsizetype>(made - had, 0);
    return writing;
}

// What the steps of a download take, in microseconds, as measured on downloads of 11,730
// measurements under 5,865 capture specifications.
namespace download_cost {
constexpr double sort_spec = 150;   // the keys the project holds under a capture specification read
constexpr double sort_record = 5;   // a record's key made and looked up
constexpr double store_spec = 350;  // the controller's call for a capture specification
constexpr double key = 50;          // a measurement of the capture specification read again by the call's upkeep
constexpr double fresh = 500;       // a new measurement converted and stored
constexpr double saved = 45;        // a new measurement's share of the save at the end
}  // namespace download_cost

// The download's bar: sorting out the records of each capture specification, then storing the
// new ones, then the save. What the storing takes is known for the capture specifications sorted
// out; the others are taken to be like them.
class DownloadBar {
public:
    DownloadBar(TransferProgress& progress, qsizetype specs, qsizetype records)
        : m_bar(progress), m_specs_left(specs), m_records_left(records),
          m_sorting(download_cost::sort_spec * double(specs) + download_cost::sort_record * double(records))
    {
    }

    // A capture specification's records are sorted out: fresh of them new, under stored
    // measurements the project holds.
    void sorted(qsizetype records, qsizetype fresh, qsizetype stored)
    {
        --m_specs_left;
        m_records_left -= records;
        m_sorted += records;
        m_fresh_sorted += fresh;
        m_done += download_cost::sort_spec + download_cost::sort_record * double(records);
        m_storing += download_cost::store_spec + download_cost::key * double(stored + fresh) +
                     (download_cost::fresh + download_cost::saved) * double(fresh);
        show();
    }
    // Capture specifications left out, with their records.
    void passed(qsizetype specs, qsizetype records)
    {
        m_specs_left -= specs;
        m_records_left -= records;
        m_sorting -= download_cost::sort_spec * double(specs) + download_cost::sort_record * double(records);
    }
    void stored_one()
    {
        m_done += download_cost::fresh;
        show();
    }
    // A capture specification is stored: its work is done, but for its share of the save.
    void spec_stored(qsizetype records_fresh, qsizetype stored_now, qsizetype stored_before)
    {
        m_done += download_cost::store_spec + download_cost::key * double(stored_before + records_fresh) +
                  download_cost::fresh * double(records_fresh - stored_now);
        show();
    }

private:
    void show()
    {
        const double share = m_sorted > 0 ? double(m_fresh_sorted) / double(m_sorted) : 1.0;
        const double unsorted = download_cost::store_spec * double(m_specs_left) +
                                (download_cost::key + share * (download_cost::fresh + download_cost::saved)) *
                                    double(m_records_left);
        m_bar.show(m_done, m_sorting + m_storing + unsorted);
    }

    WorkBar m_bar;
    qsizetype m_specs_left;
    qsizetype m_records_left;
    double m_sorting;
    qsizetype m_sorted = 0;
    qsizetype m_fresh_sorted = 0;
    double m_storing = 0;
    double m_done = 0;
};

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
    // The kinds of object whose changes are said.
    enum class Kind { UNIT, POINT, SPEC, DIAGRAM, ROUTE };
    struct Change {
        Kind kind;
        QString line;
    };

    UploadWalk(PellixHandler& handler, std::shared_ptr<Database> target, TransferProgress& progress, UploadBar& bar)
        : m_handler(handler), m_target(std::move(target)), m_progress(progress), m_bar(bar)
    {
    }

    void run(const BaseDatabase& database)
    {
        FirstById<NormalUnitEntry> units(m_target->normal_units);
        for (const auto& unit : database.units_list()) {
            const auto unit_entry = match(
                Kind::UNIT, units, m_target->normal_units, *unit, m_target, update_unit,
                [&] { return m_handler.units.add_normal_container(convert_unit(*unit)); }, tr("Unit updated"),
                tr("Unit created"), unit_created);
            m_bar.walked(upload_cost::object);
            upload_points(*unit, unit_entry);
            upload_diagrams(*unit, unit_entry);
            upload_routes(*unit, unit_entry);
        }
        // Old fields and links leave their files together.
        m_handler.fields.delete_entries(m_old_fields);
        m_handler.spec_route_links.delete_entries(m_old_links);
    }

    // What the records in memory now hold that the collector's files do not, in the order met.
    QList<Change> changes;
    bool unit_created = false;
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;

    // The changes by kind, as "1 unit, 12 points".
    QString prepared() const
    {
        std::map<Kind, int> counts;
        for (const Change& change : changes)
            ++counts[change.kind];
        QStringList parts;
        for (const auto& [kind, count] : counts) {
            switch (kind) {
            case Kind::UNIT: parts.append(tr("%n unit(s)", nullptr, count)); break;
            case Kind::POINT: parts.append(tr("%n point(s)", nullptr, count)); break;
            case Kind::SPEC: parts.append(tr("%n capture specification(s)", nullptr, count)); break;
            case Kind::DIAGRAM: parts.append(tr("%n diagram(s)", nullptr, count)); break;
            case Kind::ROUTE: parts.append(tr("%n route(s)", nullptr, count)); break;
            }
        }
        return parts.join(QStringLiteral(", "));
    }

private:
    void check_cancel()
    {
        if (m_progress.cancel_asked())
            throw Cancelled{};
    }

    // The entry of object in list: the first with its id, brought up to date by update (and
    // noted when that changed it); else the one add makes, attached below parent and noted.
    // created is set when it was made.
    template <class E, class Object, class Parent, class Update, class Add>
    std::shared_ptr<E> match(Kind kind, FirstById<E>& found, QList<std::shared_ptr<E>>& list, const Object& object,
                             const std::shared_ptr<Parent>& parent, Update update, Add add,
                             const QString& updated, const QString& made, bool& created)
    {
        std::shared_ptr<E> entry = found.find(object.pellix_id());
        if (entry) {
            if (update(*entry, object))
                changes.append({kind, named(updated, object.name())});
            return entry;
        }
        entry = add();
        entry->set_parent(parent);
        list.append(entry);
        found.add(entry);
        changes.append({kind, named(made, object.name())});
        created = true;
        return entry;
    }

    // Puts new records of the sources in place of the children of parent, each taking work on
    // the bar; the old ones leave their file at the end of the walk.
    template <class Child, class Parent, class Sources, class Add>
    void rebuild(QList<std::shared_ptr<Child>>& children, QSet<const Entry*>& old, const std::shared_ptr<Parent>& parent,
                 const Sources& sources, double work, Add add)
    {
        for (const auto& child : children)
            old.insert(child.get());
        children.clear();
        for (const auto& source : sources) {
            const auto child = add(*source);
            child->set_parent(parent);
            children.append(child);
            m_bar.walked(work);
        }
    }

    void upload_points(const BaseUnit& unit, const std::shared_ptr<NormalUnitEntry>& unit_entry)
    {
        bool point_created = false;
        FirstById<PointEntry> points(unit_entry->points);
        for (const auto& point : unit.points_list()) {
            const auto point_entry = match(
                Kind::POINT, points, unit_entry->points, *point, unit_entry, update_point,
                [&] { return m_handler.points.add_container(convert_point(*point)); }, tr("Point updated"),
                tr("Point created"), point_created);
            m_bar.walked(upload_cost::object);
            upload_specs(*point, point_entry);
        }
        if (point_created)
            unit_entry->container().nopt = count_field(unit_entry->points.size(), "nopt");
    }

    void upload_specs(const BasePoint& point, const std::shared_ptr<PointEntry>& point_entry)
    {
        bool spec_created = false;
        FirstById<CaptureSpecEntry> found(point_entry->capture_specs);
        // Notes its own change: a change of how the collector measures is a rewrite.
        const auto update = [this](CaptureSpecEntry& entry, const BaseCaptureSpecification& spec) {
            const SpecUpdate update = update_spec(entry, spec);
            if (update.fundamentally_changed)
                changes.append({Kind::SPEC, named(tr("Capture specification rewritten"), spec.name())});
            return update.changed && !update.fundamentally_changed;
        };
        for (const auto& spec : point.capture_specifications_list()) {
            check_cancel();
            match(
                Kind::SPEC, found, point_entry->capture_specs, *spec, point_entry, update,
                [&] {
                    capture_spec_struct record = convert_spec(*spec);
                    // The collector counts the measurements it takes itself.
                    record.nodth = 0;
                    return m_handler.capture_specs.add_container(std::move(record));
                },
                tr("Capture specification updated"), tr("Capture specification created"), spec_created);
            specs.append(spec);
            m_bar.walked(upload_cost::object);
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
                Kind::DIAGRAM, diagrams, unit_entry->diagrams, *diagram, unit_entry, update_diagram,
                [&] { return m_handler.diagrams.add_container(convert_diagram(*diagram)); }, tr("Diagram updated"),
                tr("Diagram created"), diagram_created);
            rebuild(diagram_entry->fields, m_old_fields, diagram_entry, diagram->fields_list(), upload_cost::field,
                    [&](const BaseField& field) { return m_handler.fields.add_container(convert_field(field)); });
            // By name, so that a picture nobody changed stays undecoded.
            diagram_entry->set_value("norfl", Value(count_field(diagram_entry->fields.size(), "norfl")));
            m_bar.walked(upload_cost::object);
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
                Kind::ROUTE, routes, unit_entry->routes, *route, unit_entry, update_route,
                [&] { return m_handler.routes.add_container(convert_route(*route)); }, tr("Route updated"),
                tr("Route created"), route_created);
            rebuild(route_entry->links, m_old_links, route_entry, route->route_connections_list(), upload_cost::link,
                    [&](const BaseRouteConnection& connection) {
                        return m_handler.spec_route_links.add_container(convert_route_connection(connection));
                    });
            route_entry->container().noms = count_field(route_entry->links.size(), "noms");
            m_bar.walked(upload_cost::object);
        }
        if (route_created)
            unit_entry->container().nort = count_field(unit_entry->routes.size(), "nort");
    }

    PellixHandler& m_handler;
    std::shared_ptr<Database> m_target;
    TransferProgress& m_progress;
    UploadBar& m_bar;
    QSet<const Entry*> m_old_fields;
    QSet<const Entry*> m_old_links;
};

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
            throw Error(QStringLiteral("No project is open"));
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
        QList<SpecWork> works;
        for (const auto& held : databases) {
            const Database& database = *held;
            if (!database.is_external())
                continue;
            const std::shared_ptr<BaseDatabase> project_database = project->database_by_glid(database.glid());
            if (!project_database) {
                log(missing_database_text(database));
                m_result.not_in_project += measurements_below(database);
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
    // A capture specification's new records, as sorted out before anything is stored.
    struct SpecWork {
        std::shared_ptr<BaseCaptureSpecification> spec;
        QString place;
        QString program_place;
        QList<const DataInfoEntry*> fresh;
        QStringList keys;
        qsizetype stored_before = 0;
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
        if (names.isEmpty())
            return tr("A database of the collector without units is not in the project (id %1)").arg(database.glid());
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
        const QStringList stored = m_control.project()->get_data_index_list(spec);
        work.stored_before = stored.size();
        // Another entry of the collector with the same project object stores before this one.
        QSet<QString>& taken = m_taken[spec.get()];
        const QSet<QString> known(stored.begin(), stored.end());
        // The keys of the records met that the project holds or that are new.
        QSet<QString> met;
        for (const auto& held : spec_entry.data_info) {
            const DataInfoEntry& info = *held;
            std::array<std::uint16_t, 4> info_ids = spec_ids;
            info_ids[3] = info.id();
            const bool unreadable_part = m_unreadable.measurements.count({database.glid(), info_ids});
            QString reason = QStringLiteral("A record of the measurement cannot be read");
            const std::optional<ClockTime> time = unreadable_part ? std::nullopt : key_time(info, reason);
            const QString key = time ? make_data_key(*time, info.id()) : QString();
            if (!time) {
                log::error(reason + QLatin1Char(' ') + work.program_place);
                log(tr("Corrupted data") + QLatin1Char(' ') + work.place, true);
                ++m_result.corrupted;
            } else if (met.contains(key)) {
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
        m_bar->sorted(spec_entry.data_info.size(), work.fresh.size(), work.stored_before);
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
                log::exception(e, QStringLiteral("Counting the stored measurements"));
            }
            throw;
        }
        m_result.stored += int(batch.size());
        m_bar->spec_stored(work.fresh.size(), batch.size(), work.stored_before);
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

// The upload's record files whose records are matched by id or rebuilt: a record there that
// cannot be read would be made again beside itself.
QList<const RecordFile*> matched_files(const PellixHandler& handler)
{
    return {&handler.units,  &handler.points,           &handler.diagrams,     &handler.fields,
            &handler.routes, &handler.spec_route_links, &handler.capture_specs};
}

// What the upload of database locks once its files are in place: the capture specifications
// walked, by their collector ids.
UploadLocks locks_of(const BaseProject& project, const BaseDatabase& database,
                     const QList<std::shared_ptr<BaseCaptureSpecification>>& specs)
{
    UploadLocks locks{database.glid(), database.name(), project.file_path(), {}};
    locks.specs.reserve(specs.size());
    for (const auto& spec : specs) {
        const std::shared_ptr<BasePoint> point = spec->parent();
        locks.specs.append({std::uint16_t(point->parent()->pellix_id()), std::uint16_t(point->pellix_id()),
                            std::uint16_t(spec->pellix_id())});
    }
    return locks;
}

// The capture specifications of the database that the ids name; those it no longer holds are
// passed over.
QList<std::shared_ptr<BaseCaptureSpecification>> specs_named(const BaseDatabase& database,
                                                             const QList<std::array<std::uint16_t, 3>>& ids)
{
    const auto units = first_by_pellix_id(database.units_list());
    QHash<const BaseUnit*, QHash<int, std::shared_ptr<BasePoint>>> points;
    QHash<const BasePoint*, QHash<int, std::shared_ptr<BaseCaptureSpecification>>> specs;
    QList<std::shared_ptr<BaseCaptureSpecification>> found;
    for (const auto& [unit_id, point_id, spec_id] : ids) {
        const std::shared_ptr<BaseUnit> unit = units.value(unit_id);
        if (!unit)
            continue;
        auto unit_points = points.find(unit.get());
        if (unit_points == points.end())
            unit_points = points.insert(unit.get(), first_by_pellix_id(unit->points_list()));
        const std::shared_ptr<BasePoint> point = unit_points->value(point_id);
        if (!point)
            continue;
        auto point_specs = specs.find(point.get());
        if (point_specs == specs.end())
            point_specs = specs.insert(point.get(), first_by_pellix_id(point->capture_specifications_list()));
        if (const std::shared_ptr<BaseCaptureSpecification> spec = point_specs->value(spec_id))
            found.append(spec);
    }
    return found;
}

class UploadedLocks {
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    static void take(ProjectControl& control, PellixHandler& handler, const TransferLog& log)
    {
        const std::shared_ptr<BaseProject> project = control.project();
        for (const UploadLocks& locks : QList(handler.pending_locks())) {
            const std::shared_ptr<BaseDatabase> database = project ? project->database_by_glid(locks.glid) : nullptr;
            if (!database)
                continue;
            const QList<std::shared_ptr<BaseCaptureSpecification>> specs = specs_named(*database, locks.specs);
            const qsizetype unlocked = std::count_if(specs.begin(), specs.end(), [](const auto& spec) {
                return !spec->is_locked();
            });
            try {
                control.lock_specs(specs);
            } catch (const std::exception& e) {
                log::exception(e, QStringLiteral("Locking the capture specifications the collector holds"));
                log(tr("The capture specifications of the database %1 that the collector holds could not be locked: %2")
                        .arg(database->name(), first_line(e)),
                    true);
                continue;
            }
            if (unlocked > 0)
                log(tr("%n capture specification(s) of the database %1 locked: the collector holds them", "",
                       int(unlocked))
                        .arg(database->name()),
                    false);
            try {
                handler.drop_pending_locks(locks.glid);
            } catch (const FileError& e) {
                // Locking again at the next reading changes nothing.
                log::warning(e.message());
            }
        }
        const auto& note = handler.stopped_write_note();
        if (note && note->finished && !(project && project->database_by_glid(note->finished->glid)))
            log(tr("The upload finished on the collector was of the database %1 of the project %2: its capture "
                   "specifications are locked when that project reads the collector")
                    .arg(note->finished->database, QDir::toNativeSeparators(note->finished->project)),
                false);
    }
};

}  // namespace

void lock_uploaded_specs(ProjectControl& control, PellixHandler& handler, const TransferLog& log)
{
    UploadedLocks::take(control, handler, log);
}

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
    // The changes the walk made in memory, by kind; said as done only once the files are in place.
    QString prepared;
    // A collector left between the old and the new files must come back before it is used: that
    // first. Otherwise the cause first, then what the collector holds.
    const auto failed = [&](const std::exception& e, const QString& cause, bool as_it_was) {
        log::exception(e, QStringLiteral("Database upload failed"));
        if (as_it_was) {
            log(cause, true);
            log(tr("Database upload failed: the collector's files are as they were"), true);
            if (!prepared.isEmpty())
                log(tr("Prepared and not written to the collector: %1").arg(prepared));
        } else {
            log(tr("Connect the collector to this computer again before using it: the upload stopped while its files "
                   "were being replaced, and reading the collector here finishes it"),
                true);
            log(cause, true);
            if (!prepared.isEmpty())
                log(tr("Prepared for the collector: %1").arg(prepared));
        }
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

        const ObjectCounts objects = counts_of(*database);
        UploadBar bar(m_progress, objects, expected_writing(handler, *target, objects));
        UploadWalk walk(handler, target, m_progress, bar);
        walk.run(*database);
        prepared = walk.prepared();

        QList<RecordFile*> files;
        UploadBar::Writing writing{{}, walk.changes.size()};
        const auto add = [&](auto& file) {
            files.append(&file);
            writing.files.append(size_of(file, file.record_count()));
        };
        if (walk.unit_created) {
            qsizetype added_units = 0;
            for (const auto& held : handler.databases)
                if (held->is_external())
                    added_units += held->normal_units.size();
            handler.global_settings.entries().first()->container().no_tl = count_field(added_units, "no_tl");
            add(handler.global_settings);
        }
        add(handler.units);
        add(handler.points);
        add(handler.diagrams);
        add(handler.fields);
        add(handler.routes);
        add(handler.spec_route_links);
        add(handler.capture_specs);
        bar.writing(writing);

        if (m_progress.cancel_asked())
            throw Cancelled{};
        m_progress.set_cancel_allowed(false);
        m_progress.set_label(tr("Writing the collector's files"));
        changed = UploadOutcome::FAILED;
        // A folder whose files went since they were read is no longer the collector's.
        if (!find_file(handler.folder_path(), handler.global_settings.file_name()) && handler.is_folder_as_read())
            throw FileError(tr("The collector's files are no longer in %1").arg(handler.folder_path()));
        // The manifest names what to lock: a reading that finishes the upload locks it.
        handler.save_files(files, [&](qsizetype written) { bar.staged(written); },
                           locks_of(*m_control.project(), *database, walk.specs));

        // The files are in place: the changes are on the collector.
        constexpr qsizetype lines_at_once = 200;
        for (qsizetype i = 0; i < walk.changes.size(); ++i) {
            log(walk.changes[i].line);
            if ((i + 1) % lines_at_once == 0 || i + 1 == walk.changes.size())
                bar.logged(i % lines_at_once + 1);
        }
        try {
            // One save for all, the bar moving between the slices.
            constexpr qsizetype locks_at_once = 250;
            m_control.in_one_save([&] {
                for (qsizetype i = 0; i < walk.specs.size(); i += locks_at_once) {
                    const auto slice = walk.specs.mid(i, locks_at_once);
                    m_control.lock_specs(slice);
                    bar.locked(slice.size());
                }
            });
            try {
                handler.drop_pending_locks(database->glid());
            } catch (const FileError& e) {
                log::warning(e.message());
            }
        } catch (const std::exception& e) {
            log::exception(e, QStringLiteral("Locking the uploaded capture specifications"));
            log(tr("The uploaded capture specifications could not be locked") + QLatin1Char(' ') + error_text(e),
                true);
        }
        bar.finish();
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
        m_control.in_one_save_or_none([&] {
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
        log::error(QCoreApplication::translate("Logging", "The download's counts miss %1 measurement records")
                       .arg(result.not_reached));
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
