/*
 * Carries the locks of uploaded capture specifications from an upload to the project, as triples
 * of unit, point and specification id. locks_of makes the triples, and run_upload hands them to
 * the handler's save_files. Later UploadedLocks::take goes through the handler's pending entries,
 * turns the triples back into project objects with specs_named and locks them through
 * ProjectControl. An entry is dropped only after its locking went through, so one that failed, or
 * whose database the open project does not hold, stays pending.
 */
#include "controls/pellixtransfer/locks.h"

#include "api/database/base/base.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/pellixtransfer.h"
#include "controls/pellixtransfer/common.h"
#include "controls/project.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>

namespace tervalis {
namespace transfer {

using namespace pellix;

UploadLocks locks_of(const BaseProject& project, const BaseDatabase& database,
                     const QList<std::shared_ptr<BaseCaptureSpecification>>& specs)
{
    UploadLocks locks{database.glid(), database.name(), project.file_path(), {}};
    locks.specs.reserve(specs.size());
    for (const auto& spec : specs) {
        // Each specification must hang below a point and that point below a unit, since both
        // parents supply an id.
        const std::shared_ptr<BasePoint> point = spec->parent();
        // The order is unit, point, specification, which specs_named unpacks again: specification
        // 7 of point 5 in unit 2 becomes {2, 5, 7}.
        locks.specs.append({std::uint16_t(point->parent()->pellix_id()), std::uint16_t(point->pellix_id()),
                            std::uint16_t(spec->pellix_id())});
    }
    return locks;
}

namespace {

// The capture specifications of the database that the ids name; those it no longer holds are
// passed over.
QList<std::shared_ptr<BaseCaptureSpecification>> specs_named(const BaseDatabase& database,
                                                             const QList<std::array<std::uint16_t, 3>>& ids)
{
    const auto units = first_by_pellix_id(database.units_list());
    // Children are indexed once per parent, when an id first needs them, so many ids below one
    // point don't walk its list again. The keys are the parent objects and not their ids, which
    // keeps point 3 of one unit apart from point 3 of another.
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
        // The result follows the order of the ids, and a triple given twice yields its
        // specification twice.
        if (const std::shared_ptr<BaseCaptureSpecification> spec = point_specs->value(spec_id))
            found.append(spec);
    }
    return found;
}

// The collector ids of every capture specification of the database the handler holds.
QList<std::array<std::uint16_t, 3>> specs_held(const PellixHandler& handler, std::uint64_t glid)
{
    QList<std::array<std::uint16_t, 3>> ids;
    // A database the handler does not hold gives an empty list, so nothing is locked for it.
    if (const std::shared_ptr<Database> database = handler.database_by_glid(glid))
        for (const auto& unit : database->normal_units)
            for (const auto& point : unit->points)
                for (const auto& spec : point->capture_specs)
                    ids.append({unit->id(), point->id(), spec->id()});
    return ids;
}

class UploadedLocks {
    // Gives the class tr() in the dialog's translation context without making it a QObject.
    Q_DECLARE_TR_FUNCTIONS(tervalis::PellixManagerDialog)

public:
    static void take(ProjectControl& control, PellixHandler& handler, const TransferLog& log,
                     std::optional<std::uint64_t> passed_glid)
    {
        const std::shared_ptr<BaseProject> project = control.project();
        // Walks a copy, because drop_pending_locks is called on the handler inside the loop.
        for (const UploadLocks& locks : QList(handler.pending_locks())) {
            // An empty passed_glid equals no glid, so then no entry is skipped here.
            if (locks.glid == passed_glid)
                continue;
            const std::shared_ptr<BaseDatabase> database = project ? project->database_by_glid(locks.glid) : nullptr;
            if (!database)
                continue;
            // An upload whose list was damaged locks what the collector holds of its database.
            const QList<std::shared_ptr<BaseCaptureSpecification>> specs =
                specs_named(*database, locks.every_spec ? specs_held(handler, locks.glid) : locks.specs);
            // Locked before but not saved, as when the project's disk was full, they are locked now.
            qsizetype unlocked = specs.size();
            // The count only decides whether and with what number the log line below appears;
            // lock_specs gets the whole list either way. Of 5 specifications with 2 locked, 3 are
            // reported, but all 5 after a failed save.
            if (!control.save_failed())
                unlocked = std::count_if(specs.begin(), specs.end(), [](const auto& spec) { return !spec->is_locked(); });
            try {
                control.lock_specs(specs);
            } catch (const std::exception& e) {
                log::exception(e, QCoreApplication::translate(
                                      "Logging", "Locking the capture specifications the collector holds"));
                log(tr("The capture specifications of the database %1 that the collector holds could not be locked: "
                       "%2. The collector keeps them to be locked at its next reading")
                        .arg(database->name(), control.write_failure_text(e).value_or(first_line(e))),
                    true);
                // The entry stays pending, and the entries of other databases still get their
                // turn.
                continue;
            }
            if (unlocked > 0)
                log(tr("%n capture specification(s) of the database %1 locked: the collector holds them", "",
                       int(unlocked))
                        .arg(database->name()),
                    false);
            // Must follow the locking: dropped earlier, the list would be gone if lock_specs
            // threw. An entry whose ids no longer match anything is dropped here too.
            try {
                handler.drop_pending_locks(locks.glid);
            } catch (const FileError& e) {
                // Locking again at the next reading changes nothing.
                log::warning(e.message());
            }
        }
        const auto& note = handler.stopped_write_note();
        // Without an open project this holds for any finished upload, as no project can then take
        // its locks.
        if (note && note->finished && !(project && project->database_by_glid(note->finished->glid))) {
            // Told by the collector's records alone, it is known by its id.
            if (note->finished->project.isEmpty())
                log(tr("The upload finished on the collector was of a database this project does not hold (id %1): "
                       "its capture specifications are locked when the project that holds it reads the collector")
                        .arg(note->finished->glid),
                    false);
            else
                log(tr("The upload finished on the collector was of the database %1 of the project %2: its capture "
                       "specifications are locked when that project reads the collector")
                        .arg(note->finished->database, QDir::toNativeSeparators(note->finished->project)),
                    false);
        }
    }
};

}  // namespace
}  // namespace transfer

// Needs a handler that has read the collector: run_upload calls this right after load_database, so
// that an upload finished by that reading is locked before the new one goes on. A failure to lock
// is logged and not thrown to the caller.
void lock_uploaded_specs(ProjectControl& control, pellix::PellixHandler& handler, const TransferLog& log,
                         std::optional<std::uint64_t> passed_glid)
{
    transfer::UploadedLocks::take(control, handler, log, passed_glid);
}

}  // namespace tervalis
