#include "api/files/pellix/loader/stoppedcarryout.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/stoppedsnapshot.h"
#include "api/files/pellix/loader/stoppedwords.h"

#include <QFileInfo>

#include <algorithm>

namespace tervalis::pellix::detail {
namespace {

using Kind = PlanStep::Kind;

// The folder's path in a plan's line: the collector may be mounted elsewhere when it is read again.
QString folder_token()
{
    return QStringLiteral("\u0001");
}

bool sync(const StoppedFolder& folder)
{
    return synced_or_logged(folder.path(), folder.seams());
}

// The plan on the device in one move over the name it takes, before its first step.
void put_plan(const StoppedFolder& folder, const ReadingPlan& plan)
{
    ReadingPlan stored = plan;
    stored.outcome.line.replace(folder.path(), folder_token());
    const QByteArray text = plan_text(stored);
    const StoppedWords words(folder);
    const auto refused = [&](const SystemRefusal& reason) {
        QFile::remove(folder.file_path(new_plan_file));
        return words.plan_not_written(reason, text.size());
    };
    std::unique_ptr<QFile> file = folder.seams().open(folder.file_path(new_plan_file));
    if (const std::optional<SystemRefusal> reason = write_whole(*file, text))
        throw refused(*reason);
    file.reset();
    if (const std::optional<SystemRefusal> reason =
            folder.seams().move(folder.file_path(new_plan_file), folder.file_path(plan_file)))
        throw refused(*reason);
    if (const std::optional<SystemRefusal> reason = folder.seams().sync(folder.path()))
        throw words.ended_not_synced(*reason);
}

// The lists a reading or the locks' upkeep writes on their way to their names that are in the
// folder and that the plan does not name.
QStringList unnamed_strays(const StoppedFolder& folder, const ReadingPlan& plan)
{
    QStringList unnamed;
    const FolderListing listing(folder.path());
    for (const QString& name : {QString(new_locks_file), QString(new_plan_file)})
        if (const std::optional<QString> file = name_in(listing, name))
            if (std::none_of(plan.files.begin(), plan.files.end(),
                             [&](const ChangedFile& changed) { return changed.name == *file; }))
                unnamed.append(*file);
    return unnamed;
}

// The locks of the set finished put on the device before the list that tells them goes: where they
// cannot be noted, the reading stops there, and the next one tries again.
void note_finished(const StoppedFolder& folder, const UploadLocks& locks)
{
    try {
        add_noted_locks(folder.path(), locks, folder.seams());
    } catch (const FileError& e) {
        throw StoppedWords(folder).not_ended(e.message(), e.code());
    }
}

void put_back(const StoppedFolder& folder, const QString& replaced, const QString& target)
{
    if (const std::optional<SystemRefusal> refused = folder.seams().move(folder.file_path(replaced), target))
        throw StoppedWords(folder).not_put_back(QFileInfo(target).fileName(), *refused);
}

// Puts the copy's bytes back over the target, the copy staying beside it: written whole under a
// name of its own, then moved over the target in one move.
void copy_back(const StoppedFolder& folder, const PlanStep& step, const QString& target)
{
    const QString back = folder.file_path(step.back);
    const StoppedWords words(folder);
    const auto refused = [&](const SystemRefusal& reason) {
        QFile::remove(back);
        return words.not_copied_back(QFileInfo(target).fileName(), reason);
    };
    const std::optional<QByteArray> bytes = folder.read(step.name);
    if (!bytes || listed(bytes) != step.contents)
        throw words.not_as_put(step.name);
    std::unique_ptr<QFile> file = folder.seams().open(back);
    if (const std::optional<SystemRefusal> reason = write_whole(*file, *bytes))
        throw refused(*reason);
    file.reset();
    if (const std::optional<SystemRefusal> reason = folder.seams().move(back, target))
        throw refused(*reason);
}

// Each target read again against what the plan put there: a step the volume took back, or bytes it
// did not keep, leave everything for the next reading. What the collector wrote since is its own.
void check_carried_out(const StoppedFolder& folder, const ReadingPlan& plan, const QStringList& written)
{
    for (const ChangedFile& file : plan.files) {
        if (file.any_between || !folder.is_record(file.name) || written.contains(file.name))
            continue;
        if (listed(folder.read(file.name)) != file.after)
            throw StoppedWords(folder).not_as_put(file.name);
    }
}

}  // namespace

StoppedWriteOutcome carry_out(const StoppedFolder& folder, const ReadingPlan& plan, bool new_plan,
                              const QStringList& written, bool only_plan, bool locks_noted)
{
    const bool any = std::any_of(plan.steps.begin(), plan.steps.end(), [](const PlanStep& step) {
        return step.kind != Kind::SYNC && step.kind != Kind::CHECK;
    });
    if (new_plan && !any)
        return plan.outcome;
    if (new_plan)
        put_plan(folder, plan);
    const StoppedWords words(folder);
    const WriteSeams& seams = folder.seams();
    // The first sync refused: the removals after it may not be on the device.
    std::optional<SystemRefusal> unsynced;
    // Whether a step changed the folder: a new plan whose first step fails leaves nothing.
    bool changed = false;
    // The moves, put-backs and their check, taken already where the collector wrote since into a
    // file they touch or leave; appends to a file no step touches tell nothing of them.
    const bool written_over_steps = std::any_of(plan.files.begin(), plan.files.end(), [&](const ChangedFile& file) {
        return written.contains(file.name) && !untouched(plan, file);
    });
    bool past = written_over_steps && std::any_of(plan.steps.begin(), plan.steps.end(), [](const PlanStep& step) {
        return step.kind == Kind::CHECK;
    });
    try {
        for (const PlanStep& step : plan.steps) {
            if (only_plan)
                break;
            if (past) {
                past = step.kind != Kind::CHECK;
                continue;
            }
            const QString from = folder.file_path(step.name);
            const QString to = folder.file_path(step.to);
            switch (step.kind) {
            case Kind::SET_ASIDE:
                if (is_there(from))
                    if (const std::optional<SystemRefusal> refused = seams.move(from, to))
                        throw FileError(words.not_set_aside(step.name, *refused), refused->code());
                break;
            case Kind::MOVE_IN:
                if (is_there(from))
                    if (const std::optional<SystemRefusal> refused = seams.move(from, to))
                        throw words.not_put_in_place(step.to, *refused);
                break;
            case Kind::PUT_BACK:
                if (is_there(from))
                    put_back(folder, step.name, to);
                break;
            case Kind::COPY_BACK:
                if (listed(read_whole(to, seams)) != step.contents)
                    copy_back(folder, step, to);
                else if (const std::optional<SystemRefusal> refused = remove_file(folder.file_path(step.back)))
                    throw not_removed(folder.file_path(step.back), *refused);
                break;
            case Kind::REMOVE:
                if (const std::optional<SystemRefusal> refused = remove_file(from)) {
                    if (!step.tolerated)
                        throw not_removed(from, *refused);
                    StoppedWriteOutcome outcome = plan.outcome;
                    outcome.line = words.completed_not_removed(step.name, *refused);
                    outcome.changed_since.clear();
                    outcome.unchecked.clear();
                    outcome.lost.clear();
                    // The set is whole: what stays tells the next reading as much without the plan.
                    if (!plan.keep && removed_or_logged(folder.file_path(plan_file)))
                        sync(folder);
                    return outcome;
                }
                break;
            case Kind::REMOVE_LIST:
                // Where the removals may not be on the device, the list stays to tell the set.
                if (!unsynced)
                    if (const std::optional<SystemRefusal> refused = remove_file(from))
                        throw not_removed(from, *refused);
                break;
            case Kind::SYNC_MOVED:
                if (const std::optional<SystemRefusal> refused = seams.sync(folder.path()))
                    throw words.folder_not_synced(*refused);
                break;
            case Kind::SYNC_BACK:
                // Nothing more goes on the word of steps back that may not be on the device.
                if (const std::optional<SystemRefusal> refused = seams.sync(folder.path()))
                    throw words.undoing_not_synced(*refused);
                break;
            case Kind::SYNC:
                if (std::optional<SystemRefusal> refused = sync_logged(folder.path(), seams); refused && !unsynced)
                    unsynced = std::move(refused);
                break;
            case Kind::CHECK: check_carried_out(folder, plan, written); break;
            case Kind::NOTE_LOCKS:
                if (plan.outcome.finished && !locks_noted)
                    note_finished(folder, *plan.outcome.finished);
                break;
            }
            changed = changed || !(step.kind == Kind::SYNC || step.kind == Kind::SYNC_MOVED ||
                                   step.kind == Kind::SYNC_BACK || step.kind == Kind::CHECK);
        }
    } catch (const FileError&) {
        if (new_plan && !changed && removed_or_logged(folder.file_path(plan_file)))
            sync(folder);
        throw;
    }
    StoppedWriteOutcome outcome = plan.outcome;
    for (const ChangedFile& file : plan.files)
        if (written.contains(file.name))
            outcome.written_since[file.name] = file.after.size;
    if (plan.keep)
        return outcome;
    // What a reading or the locks' upkeep was writing on its way to its name when it stopped, which
    // the plan carried on does not name, goes before the plan.
    const QStringList unnamed = new_plan ? QStringList() : unnamed_strays(folder, plan);
    if (!unsynced && !unnamed.isEmpty()) {
        for (const QString& name : unnamed)
            removed_or_logged(folder.file_path(name));
        if (std::optional<SystemRefusal> refused = sync_logged(folder.path(), seams))
            unsynced = std::move(refused);
    }
    // The plan that stays is said, as it is carried on by the next reading.
    if (unsynced) {
        outcome.plan_left = true;
        outcome.line += QStringLiteral(". ") + words.plan_not_synced(*unsynced, plan_file);
    } else if (const std::optional<SystemRefusal> refused = removal_logged(folder.file_path(plan_file))) {
        outcome.plan_left = true;
        outcome.line += QStringLiteral(". ") + words.plan_not_removed(plan_file, *refused);
    } else {
        sync(folder);
        if (only_plan)
            outcome.line += QStringLiteral(". ") + words.plan_removed(plan_file, unnamed);
    }
    return outcome;
}

}  // namespace tervalis::pellix::detail
