#include "controls/pellixtransfer.h"

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/pellixtransfer/common.h"
#include "controls/pellixtransfer/locks.h"
#include "controls/pellixtransfer/uploadcost.h"
#include "controls/project.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QSet>

#include <map>

namespace tervalis {
namespace {

using namespace pellix;
using namespace transfer;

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

// The records of one file of a database that hang below nothing, as the reading of a set left
// part new shows those whose parents' file is not new yet, by the ids of their parents and their
// own: an upload takes them up where it would make them again, which would write them twice.
template <class E>
class Orphans {
public:
    // depth: how many parent ids place a record of the file.
    Orphans(const QList<std::shared_ptr<E>>& entries, std::uint64_t glid, std::size_t depth) : m_depth(depth)
    {
        for (const auto& entry : entries)
            if (entry->glid() == glid && !entry->parent())
                m_below[key(entry->parent_ids())].append(entry);
    }

    // The first below the parents with the id, taken out; none when there is none.
    std::shared_ptr<E> take(const std::array<std::uint16_t, 2>& parents, std::uint16_t id)
    {
        const auto found = m_below.find(key(parents));
        if (found == m_below.end())
            return nullptr;
        for (qsizetype i = 0; i < found->size(); ++i) {
            if ((*found)[i]->id() == id)
                return found->takeAt(i);
        }
        return nullptr;
    }
    // All below the parents, taken out.
    QList<std::shared_ptr<E>> take_all(const std::array<std::uint16_t, 2>& parents) { return m_below.take(key(parents)); }

private:
    template <class Ids>
    quint32 key(const Ids& parents) const
    {
        return quint32(parents[0]) << 16 | (m_depth > 1 ? parents[1] : 0);
    }

    std::size_t m_depth;
    QHash<quint32, QList<std::shared_ptr<E>>> m_below;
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
        : m_handler(handler), m_target(std::move(target)), m_progress(progress), m_bar(bar),
          m_points(handler.points.entries(), m_target->glid(), 1),
          m_specs(handler.capture_specs.entries(), m_target->glid(), 2),
          m_diagrams(handler.diagrams.entries(), m_target->glid(), 1),
          m_fields(handler.fields.entries(), m_target->glid(), 2),
          m_routes(handler.routes.entries(), m_target->glid(), 1),
          m_links(handler.spec_route_links.entries(), m_target->glid(), 2)
    {
    }

    void run(const BaseDatabase& database)
    {
        FirstById<NormalUnitEntry> units(m_target->normal_units);
        for (const auto& unit : database.units_list()) {
            // A unit always hangs below its database.
            const auto unit_entry = match(
                Kind::UNIT, &units, m_target->normal_units, *unit, m_target, static_cast<Orphans<NormalUnitEntry>*>(nullptr),
                update_unit,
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
    // noted when that changed it); else a record of it that hangs below nothing (orphans, below
    // the parent's ids), brought up to date, or the one add makes; attached below parent and
    // noted as made. created is set when it was made.
    template <class E, class Object, class Parent, class Update, class Add>
    std::shared_ptr<E> match(Kind kind, FirstById<E>* found, QList<std::shared_ptr<E>>& list, const Object& object,
                             const std::shared_ptr<Parent>& parent, Orphans<E>* orphans, Update update, Add add,
                             const QString& updated, const QString& made, bool& created)
    {
        std::shared_ptr<E> entry = found ? found->find(object.pellix_id()) : nullptr;
        if (entry) {
            if (update(*entry, object))
                changes.append({kind, named(updated, object.name())});
            return entry;
        }
        entry = orphans ? orphans->take(ids_below(*parent), std::uint16_t(object.pellix_id())) : nullptr;
        if (entry)
            update(*entry, object);
        else
            entry = add();
        entry->set_parent(parent);
        list.append(entry);
        if (found)
            found->add(entry);
        changes.append({kind, named(made, object.name())});
        created = true;
        return entry;
    }

    // The parent ids of a record below the entry.
    static std::array<std::uint16_t, 2> ids_below(const NormalUnitEntry& unit) { return {unit.id(), 0}; }
    static std::array<std::uint16_t, 2> ids_below(const PointEntry& point) { return {point.parent_ids()[0], point.id()}; }
    static std::array<std::uint16_t, 2> ids_below(const DiagramEntry& diagram)
    {
        return {diagram.parent_ids()[0], diagram.id()};
    }
    static std::array<std::uint16_t, 2> ids_below(const RouteEntry& route) { return {route.parent_ids()[0], route.id()}; }
    static std::array<std::uint16_t, 2> ids_below(const Database&) { return {}; }

    // Puts new records of the sources in place of the children of parent, each taking work on
    // the bar; the old ones leave their file at the end of the walk.
    template <class Child, class Parent, class Sources, class Add>
    void rebuild(QList<std::shared_ptr<Child>>& children, QSet<const Entry*>& old, const std::shared_ptr<Parent>& parent,
                 Orphans<Child>& orphans, const Sources& sources, double work, Add add)
    {
        for (const auto& child : children)
            old.insert(child.get());
        // Those that hang below nothing at its place are its old ones too.
        for (const auto& child : orphans.take_all(ids_below(*parent)))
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
                Kind::POINT, &points, unit_entry->points, *point, unit_entry, &m_points, update_point,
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
        // Notes its own change: a change of how the collector measures is a rewrite; a record taken
        // up from below nothing is noted as made.
        const auto update = [this](CaptureSpecEntry& entry, const BaseCaptureSpecification& spec) {
            const SpecUpdate update = update_spec(entry, spec);
            if (update.fundamentally_changed && entry.parent())
                changes.append({Kind::SPEC, named(tr("Capture specification rewritten"), spec.name())});
            return update.changed && !update.fundamentally_changed;
        };
        for (const auto& spec : point.capture_specifications_list()) {
            check_cancel();
            match(
                Kind::SPEC, &found, point_entry->capture_specs, *spec, point_entry, &m_specs, update,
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
                Kind::DIAGRAM, &diagrams, unit_entry->diagrams, *diagram, unit_entry, &m_diagrams, update_diagram,
                [&] { return m_handler.diagrams.add_container(convert_diagram(*diagram)); }, tr("Diagram updated"),
                tr("Diagram created"), diagram_created);
            rebuild(diagram_entry->fields, m_old_fields, diagram_entry, m_fields, diagram->fields_list(), upload_cost::field,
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
                Kind::ROUTE, &routes, unit_entry->routes, *route, unit_entry, &m_routes, update_route,
                [&] { return m_handler.routes.add_container(convert_route(*route)); }, tr("Route updated"),
                tr("Route created"), route_created);
            rebuild(route_entry->links, m_old_links, route_entry, m_links, route->route_connections_list(), upload_cost::link,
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
    Orphans<PointEntry> m_points;
    Orphans<CaptureSpecEntry> m_specs;
    Orphans<DiagramEntry> m_diagrams;
    Orphans<FieldEntry> m_fields;
    Orphans<RouteEntry> m_routes;
    Orphans<SpecRouteLinkEntry> m_links;
};

// The upload's record files whose records are matched by id or rebuilt: a record there that
// cannot be read would be made again beside itself.
QList<const RecordFile*> matched_files(const PellixHandler& handler)
{
    return {&handler.units,  &handler.points,           &handler.diagrams,     &handler.fields,
            &handler.routes, &handler.spec_route_links, &handler.capture_specs};
}

// The room an upload of database over what a stop left takes on the collector, as far as it is
// known before its walk: each file it writes with the records the project's objects make there,
// its locks naming every capture specification of the database, and what the stop left of the
// files counted as write_files counts it. None where the volume does not tell its room.
std::optional<UploadRoom> room_over_stop(const PellixHandler& handler, const BaseProject& project,
                                         const BaseDatabase& database)
{
    const std::shared_ptr<Database> held = handler.database_by_glid(database.glid());
    const Database none(database.glid(), nullptr);
    const UploadBar::Writing expected = expected_writing(handler, held ? *held : none, counts_of(database));
    const QList<const RecordFile*> matched = matched_files(handler);
    // Over a stop the settings are written too, of their size.
    QList<PlannedFile> files{{handler.global_settings.name_in_folder(), size_on_collector(handler.global_settings)}};
    for (qsizetype i = 0; i < matched.size() && i < expected.files.size(); ++i)
        files.append({matched[i]->name_in_folder(), expected.files[i].second - size_on_collector(*matched[i])});
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;
    for (const auto& unit : database.units_list())
        for (const auto& point : unit->points_list())
            for (const auto& spec : point->capture_specifications_list())
                specs.append(spec);
    QStringList names;
    for (const PlannedFile& file : std::as_const(files))
        names.append(file.name);
    return room_for_upload(handler.folder_path(), files, locks_of(project, database, specs), names);
}

// The measurements of the project-made databases that hang below nothing: a download cannot
// store them until an upload puts their capture specifications back in their tree.
qsizetype measurements_below_nothing(const PellixHandler& handler)
{
    return std::count_if(handler.data_info.entries().begin(), handler.data_info.entries().end(), [](const auto& info) {
        return !info->parent() && info->parent_ids()[0] != dummy_unit_id && info->glid() < (std::uint64_t(1) << 63);
    });
}

// The stopped upload's database as the project names it, else as its list did; none when neither.
std::optional<QString> stopped_database_name(const BaseProject* project, const StoppedWriteOutcome& note)
{
    if (!note.database)
        return std::nullopt;
    if (const std::shared_ptr<BaseDatabase> database = project ? project->database_by_glid(*note.database) : nullptr)
        return database->name();
    if (note.finished && note.finished->glid == *note.database && !note.finished->database.isEmpty())
        return note.finished->database;
    return std::nullopt;
}

// The question before an upload is written over what a stopped upload left on the collector,
// which its reading kept: what the reading found, whose the stopped upload was and what becomes of
// it, whether a download first keeps the measurements, and what the upload replaces.
class OverStoppedQuestion {
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    struct Asked {
        const PellixHandler& handler;
        const StoppedWriteOutcome& note;
        const BaseDatabase& uploaded;
        const BaseProject* project;
        const OverStoppedUpload& over;
        qsizetype hanging;  // measurements below nothing
    };

    static QString text(const Asked& a)
    {
        const QString folder = QDir::toNativeSeparators(a.handler.folder_path());
        const QString comma = QStringLiteral(", ");
        const QString paragraph = QStringLiteral("\n\n");
        QStringList found{tr("The upload stopped on %1 can be neither finished nor undone.").arg(folder)};
        if (!a.note.lost.isEmpty())
            found.append(tr("%1 lost its data, and neither its new contents nor a copy of it as it was are left.")
                             .arg(a.note.lost.join(comma)));
        // What changed since the list, or the plan of a reading, was written: the collector's writes,
        // and changes it does not make.
        QStringList written;
        QStringList others;
        for (const QString& name : a.note.changed_since)
            (a.note.not_collectors.contains(name, Qt::CaseInsensitive) ? others : written).append(name);
        const QString& plan = a.note.changed_since_plan;
        if (!written.isEmpty())
            found.append(plan.isEmpty() ? tr("Since the upload list was written, the collector wrote into %1.")
                                              .arg(written.join(comma))
                                        : tr("Since a reading left its plan %1 on the collector, the collector "
                                             "wrote into %2.")
                                              .arg(plan, written.join(comma)));
        if (!others.isEmpty())
            found.append(plan.isEmpty() ? tr("Since the upload list was written, %1 changed, as far as what is "
                                             "left tells, not as the collector changes its files.")
                                              .arg(others.join(comma))
                                        : tr("Since a reading left its plan %1 on the collector, %2 changed, as far "
                                             "as what is left tells, not as the collector changes its files.")
                                              .arg(plan, others.join(comma)));
        if (!a.note.unchecked.isEmpty()) {
            found.append(tr("Nothing is left to check these files against what the upload read or put in place: %1.")
                             .arg(a.note.unchecked.join(comma)));
            found.append(tr("The collector may have measured into them since."));
        }
        QString text = found.join(QLatin1Char(' '));
        if (const QString whose = stopped_database(a); !whose.isEmpty())
            text += paragraph + whose;
        text += paragraph + download(a);
        text += paragraph +
                tr("Uploading now writes the database %1 onto the collector's files as they are now, keeping what the "
                   "collector wrote in them, and replaces what the stopped upload left: %2.")
                    .arg(a.uploaded.name(), left_files(a.handler));
        return text + paragraph + tr("Upload now?");
    }

    // What becomes of the stopped upload's database where this upload is of another one.
    static QString stopped_database(const Asked& a)
    {
        if (!a.note.database)
            return tr("Neither the stopped upload's list nor the collector's records tell which database it was of: "
                      "if it was not %1, upload that one too before using the collector.")
                .arg(a.uploaded.name());
        if (*a.note.database == a.uploaded.glid())
            return {};
        const std::optional<QString> name = stopped_database_name(a.project, a.note);
        const qsizetype below = a.handler.records_below_nothing(*a.note.database);
        const QString stays =
            below > 0 ? tr("its records stay on the collector as the stop left them, %n of them below nothing, where "
                           "an upload of it takes them up",
                           "", int(below))
                      : tr("its records stay on the collector as the stop left them, part new, until it is uploaded "
                           "again");
        if (!name)
            return tr("The stopped upload was of the database with the id %1, not of %2: %3. Upload it too, from the "
                      "project that made it, before using the collector.")
                .arg(QString::number(*a.note.database), a.uploaded.name(), stays);
        return tr("The stopped upload was of the database %1, not of %2: %3. Upload %1 too before using the collector.")
            .arg(*name, a.uploaded.name(), stays);
    }

    // Whether a download first keeps the collector's measurements in the project.
    static QString download(const Asked& a)
    {
        if (a.over.downloaded && a.hanging > 0)
            return tr("The download kept in the project every measurement it could reach, but %n measurement(s) stand "
                      "below records the stopped upload left part new: they stay on the collector, and a download "
                      "after an upload of their database stores them.",
                      "", int(a.hanging));
        if (a.over.downloaded_before)
            return tr("The collector was read again after its measurements were downloaded: downloading them again "
                      "first keeps in the project what it measured since, whatever becomes of the collector's files.");
        return tr("No download of the collector's measurements followed this reading of it: downloading them first "
                  "keeps them in the project, whatever becomes of the collector's files.");
    }

    // What the stopped upload left, by kind.
    static QString left_files(const PellixHandler& handler)
    {
        QMap<LeftFile, QStringList> by_kind;
        for (const QString& name : handler.stopped_write_files())
            by_kind[left_file_kind(name)].append(name);
        const QString comma = QStringLiteral(", ");
        using Kind = LeftFile;
        const std::pair<LeftFile, const char*> kinds[] = {
            {Kind::LIST,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "its list (%1)")},
            {Kind::STAGED,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "the files it had not put in place (%1)")},
            {Kind::COPY,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "its copies of the files it replaced, as they were before it (%1)")},
            {Kind::MARK,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "the marks of the files it made (%1)")},
            {Kind::PLAN,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "the plan of a reading that ended what it left (%1)")},
            {Kind::BACK,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "the bytes of copies on their way back over their files (%1)")},
            {Kind::LOCKS,
             QT_TRANSLATE_NOOP("tervalis::PellixManagerDialog",
                               "the collector's list of locks on its way to its name (%1)")},
        };
        QStringList left;
        for (const auto& [kind, text] : kinds)
            if (by_kind.contains(kind))
                left.append(tr(text).arg(by_kind.value(kind).join(comma)));
        return left.join(QStringLiteral("; "));
    }
};

}  // namespace

void PellixTransfer::say_data_lost(const PellixHandler& handler, const BaseDatabase& uploaded,
                                   const QList<const RecordFile*>& files)
{
    for (const RecordFile* file : files)
        if (file->zero_records() > 0 || file->zeros_only())
            m_lost_files.append(file->file_name());
    if (m_lost_files.isEmpty())
        return;
    // The files are whole now: no later reading can tell what they lost.
    QString line = tr("The data of %1 were lost before this upload: their records of zero bytes only are left out")
                       .arg(m_lost_files.join(QStringLiteral(", ")));
    QList<std::uint64_t> others;
    for (const auto& held : handler.databases)
        if (held->is_external() && held->glid() != uploaded.glid())
            others.append(held->glid());
    if (!others.isEmpty()) {
        const BaseProject* project = m_control.project().get();
        line += QStringLiteral(". ") +
                tr("What they held of the other databases the collector holds is lost with them") +
                QStringLiteral(". ") + upload_again_text(others, [project](std::uint64_t glid) -> std::optional<QString> {
                    if (const auto database = project ? project->database_by_glid(glid) : nullptr)
                        return database->name();
                    return std::nullopt;
                });
    }
    log(line, true);
}

UploadOutcome PellixTransfer::upload(PellixHandler& handler, const std::shared_ptr<BaseDatabase>& database,
                                     const QString& device_text, const OverStoppedUpload& over_stopped)
{
    m_went_on.reset();
    m_past_stopping = false;
    const UploadOutcome outcome = run_upload(handler, database, device_text, over_stopped);
    if (outcome != UploadOutcome::NOTHING_DONE && outcome != UploadOutcome::CANCELLED)
        m_went_on = outcome;
    // Before the writing a cancel waiting among the events would still stop it, and be taken as
    // nothing: it waits for the caller's reading, past stopping.
    if (m_past_stopping)
        say_late_cancel();
    return outcome;
}

void PellixTransfer::say_late_cancel()
{
    if (!m_went_on || !m_progress.stop_came_too_late())
        return;
    if (*m_went_on != UploadOutcome::COMPLETED)
        log(tr("The upload could no longer be stopped when Cancel was pressed: it went on until it failed"));
    else if (m_prepared.isEmpty())
        log(tr("The upload could no longer be stopped when Cancel was pressed: it had run to its end, and nothing on "
               "the collector needed changing"));
    else
        log(tr("The upload could no longer be stopped when Cancel was pressed: it had run to its end. Written to the "
               "collector: %1")
                .arg(m_prepared));
    m_went_on.reset();
}

UploadOutcome PellixTransfer::run_upload(PellixHandler& handler, const std::shared_ptr<BaseDatabase>& database,
                                         const QString& device_text, const OverStoppedUpload& over_stopped)
{
    m_lost_files.clear();
    m_progress.set_cancel_allowed(true);
    m_progress.set_label(tr("Uploading database"));
    m_progress.set_value(0);
    UploadOutcome changed = UploadOutcome::NOTHING_DONE;
    // The changes the walk made in memory, by kind; said as done only once the files are in place.
    QString& prepared = m_prepared;
    prepared.clear();
    // A collector removed between the old and the new files must come back before it is used: that
    // first. Otherwise the cause first, then what the collector holds; one still there is read
    // again by the caller, which says how that ended the upload.
    // replaced: whether a file of the set had been put in place; what was prepared reached the
    // collector only then.
    const auto failed = [&](const std::exception& e, const QString& cause, bool as_it_was, bool folder_gone = false,
                            bool replaced = false) {
        log::exception(e, QCoreApplication::translate("Logging", "Database upload failed"));
        if (as_it_was) {
            log(cause, true);
            log(tr("Database upload failed: the collector's files are as they were"), true);
            if (!prepared.isEmpty())
                log(tr("Prepared and not written to the collector: %1").arg(prepared));
            return UploadOutcome::NOT_WRITTEN;
        }
        if (folder_gone)
            log(tr("Connect the collector to this computer again before using it: the upload stopped while its files "
                   "were being replaced, and reading the collector here finishes it"),
                true);
        log(cause, true);
        if (!prepared.isEmpty())
            log(replaced ? tr("Prepared for the collector: %1").arg(prepared)
                         : tr("Prepared and not written to the collector: %1").arg(prepared));
        return folder_gone ? UploadOutcome::FAILED : UploadOutcome::UNFINISHED;
    };
    try {
        // What an upload that stopped left on the collector is finished or undone first, and the
        // collector read as that leaves it: a file moved aside reads as missing, and an upload of
        // those records would make it again from nothing.
        bool over_stopped_write = false;
        // The reading's note of a stopped upload of another database this upload is written over.
        std::optional<StoppedWriteOutcome> stopped_other;
        if (handler.holds_stopped_write() && handler.is_folder_as_read()) {
            // The reading's line is said again only where it differs from the one the collector's
            // reading before said.
            const std::optional<QString> said =
                handler.stopped_write_note() ? std::optional(handler.stopped_write_note()->line) : std::nullopt;
            const auto say_note = [&] {
                if (const auto& note = handler.stopped_write_note(); note && note->line != said)
                    log(note->line, note->is_failure());
            };
            try {
                handler.load_database();
            } catch (const Error& e) {
                // The reading may have changed the files before its records failed: that is said first.
                log::exception(e, QCoreApplication::translate("Logging", "Database upload failed"));
                say_note();
                log(e.message(), true);
                log(tr("Database upload failed: reading the collector again failed, and nothing of this upload was "
                       "written to it"),
                    true);
                return UploadOutcome::NOT_WRITTEN;
            }
            say_note();
            lock_uploaded_specs(m_control, handler, m_log);
            const auto& note = handler.stopped_write_note();
            if (handler.holds_stopped_write()) {
                // What a reading could not remove stands for records it may have missed: nothing is
                // walked onto it.
                if (!note || !note->kept) {
                    log(tr("Database upload to %1 refused: files an earlier upload left on the collector are still "
                           "there")
                            .arg(device_text),
                        true);
                    return UploadOutcome::NOTHING_DONE;
                }
                // A file the collector could not have made is not what it holds: the upload builds
                // on the copy beside it, or writes nothing.
                const QList<NotHeld> not_held = handler.read_as_collector_holds();
                // What the reading kept is written over, once the collector's measurements are in the
                // project or the engineer says so; where some the download could not reach hang below
                // nothing, the engineer is told so and asked.
                // Without room for the upload, nothing is asked: the answer could change nothing.
                if (const std::optional<UploadRoom> room =
                        room_over_stop(handler, *m_control.project(), *database);
                    room && room->needed > room->available)
                    throw CollectorWriteError(not_enough_room_text(handler.folder_path(), *room),
                                              CollectorWriteError::Left::AS_IT_WAS, false);
                const qsizetype hanging = measurements_below_nothing(handler);
                const bool kept_by_download = over_stopped.downloaded && hanging == 0;
                if (!kept_by_download &&
                    !(over_stopped.ask &&
                      over_stopped.ask(OverStoppedQuestion::text(
                          {handler, *note, *database, m_control.project().get(), over_stopped, hanging})))) {
                    log(tr("Database upload to %1 not written: download the collector's measurements into the "
                           "project first, then upload the database again")
                            .arg(device_text));
                    return UploadOutcome::NOTHING_DONE;
                }
                log(tr("The upload is written over what the upload stopped on %1 left")
                        .arg(QDir::toNativeSeparators(handler.folder_path())));
                for (const NotHeld& file : not_held)
                    log((file.missing ? tr("%1 is missing: the upload builds on its copy %2, the last version of it "
                                           "that the collector held")
                                      : tr("%1 is not a file the collector could have made: the upload builds on its "
                                           "copy %2, the last version of it that the collector held"))
                            .arg(file.file, file.copy.value_or(QString())));
                over_stopped_write = true;
                if (note->database && *note->database != database->glid())
                    stopped_other = *note;
            }
        }
        if (handler.global_settings.entries().isEmpty())
            throw FileError(tr("The collector's %1 holds no record").arg(handler.global_settings.file_name()) +
                            QStringLiteral(". ") + settings_lost_text(handler.global_settings.file_name()));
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
        // Over what a stopped upload left, the count may still be the one before it: TRAINS.DAT
        // moved in, GLOBALS.DAT not.
        if (walk.unit_created || over_stopped_write) {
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
        m_progress.set_past_stopping(tr("Writing the collector's files"));
        m_past_stopping = true;
        changed = UploadOutcome::FAILED;
        // A folder whose files went since they were read is no longer the collector's.
        if (!find_file(handler.folder_path(), handler.global_settings.file_name()) && handler.is_folder_as_read())
            throw FileError(tr("The collector's files are no longer in %1").arg(handler.folder_path()));
        // What told of the stopped upload of another database goes with this upload's set: the
        // folder's note tells it from now on.
        if (stopped_other)
            handler.note_part_new(*stopped_other->database,
                                  stopped_database_name(m_control.project().get(), *stopped_other).value_or(QString()));
        // The manifest names what to lock: a reading that finishes the upload locks it.
        const std::optional<QString> stays =
            handler.save_files(files, [&](qsizetype written) { bar.staged(written); },
                               locks_of(*m_control.project(), *database, walk.specs), over_stopped_write);

        // The files are in place: the changes are on the collector, and the database is whole there.
        try {
            handler.drop_part_new(database->glid());
        } catch (const FileError& e) {
            log::warning(e.message());
        }
        log_zero_records({files.begin(), files.end()}, true);
        constexpr qsizetype lines_at_once = 200;
        for (qsizetype i = 0; i < walk.changes.size(); ++i) {
            log(walk.changes[i].line);
            if ((i + 1) % lines_at_once == 0 || i + 1 == walk.changes.size())
                bar.logged(i % lines_at_once + 1);
        }
        m_progress.set_label(tr("Locking the uploaded capture specifications"));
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
            log::exception(e, QCoreApplication::translate("Logging", "Locking the uploaded capture specifications"));
            const QString why = m_control.write_failure_text(e).value_or(first_line(e));
            // The list of locks the upload left with the collector stands for them.
            if (handler.notes_locks_of(database->glid()))
                log(tr("The uploaded capture specifications could not be locked in the project: %1. The collector "
                       "keeps them to be locked: the next reading of the collector with this project locks them")
                        .arg(why),
                    true);
            else
                log(tr("The uploaded capture specifications could not be locked in the project: %1. Upload the "
                       "database again once the project can be saved, which locks them")
                        .arg(why),
                    true);
        }
        bar.finish();
        log(tr("Database upload completed"));
        if (stays)
            log(*stays, true);
        say_data_lost(handler, *database, {files.begin(), files.end()});
        // The other database the stopped upload wrote is still part new on the collector.
        if (stopped_other)
            log(left_part_new_text(*stopped_other->database,
                                   stopped_database_name(m_control.project().get(), *stopped_other),
                                   handler.records_below_nothing(*stopped_other->database)),
                true);
        return UploadOutcome::COMPLETED;
    } catch (const Cancelled&) {
        log(tr("Database upload cancelled"));
        return changed == UploadOutcome::NOTHING_DONE ? UploadOutcome::NOTHING_DONE : UploadOutcome::CANCELLED;
    } catch (const CollectorWriteError& e) {
        return failed(e, e.message(), e.left() == CollectorWriteError::Left::AS_IT_WAS, e.folder_gone(), e.replaced());
    } catch (const EncodeError& e) {
        return failed(e, tr("The record %1 cannot be written to the collector").arg(e.path()), true);
    } catch (const Error& e) {
        // Raised before anything was written.
        return failed(e, e.message(), true);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Database upload failed"));
        log(tr("Database upload failed") + QLatin1Char(' ') + error_text(e), true);
        return UploadOutcome::FAILED;
    }
}

}  // namespace tervalis
