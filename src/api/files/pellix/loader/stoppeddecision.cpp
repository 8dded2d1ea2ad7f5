#include "api/files/pellix/loader/stoppeddecision.h"

#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/stoppedwords.h"
#include "utils/log.h"

#include <algorithm>

namespace tervalis::pellix::detail {
namespace {

using FolderState = stopped::FolderState;
using Plan = stopped::Plan;
using Step = stopped::FilePlan::Step;

// The database of the stopped upload: as the list acted upon names it, else as the records it
// wrote tell.
std::optional<std::uint64_t> database_of(const Plan& plan, const std::optional<Manifest>& manifest,
                                         const QList<Found>& found)
{
    if (plan.by_list && manifest && manifest->locks)
        return manifest->locks->glid;
    if (plan.by_list && manifest && manifest->database)
        return manifest->database->glid;
    return database_of_records(found);
}

// What a set finished locks: what its whole list names, or, without one, every capture
// specification the collector holds of the database its damaged list or its records tell,
// unless the folder's list of locks holds that database already.
std::optional<UploadLocks> finished_locks(const StoppedFolder& folder, const Plan& plan,
                                          const std::optional<Manifest>& manifest,
                                          const std::optional<std::uint64_t>& database)
{
    if (plan.by_list && manifest && manifest->kind == FolderState::List::WHOLE)
        return manifest->locks;
    if (!database)
        return std::nullopt;
    try {
        const QList<UploadLocks> noted = read_noted_locks(folder.path(), folder.seams());
        if (std::any_of(noted.begin(), noted.end(), [&](const UploadLocks& held) { return held.glid == *database; }))
            return std::nullopt;
    } catch (const FileError& e) {
        log::warning(e.message());
    }
    UploadLocks locks{*database, {}, {}, {}, true};
    if (manifest && manifest->database && manifest->database->glid == *database) {
        locks.database = manifest->database->database;
        locks.project = manifest->database->project;
    } else {
        locks.database = folder.database_name_of(database).value_or(QString());
    }
    return locks;
}



// What the plan will have put in and back, and the copies it keeps beside their targets.
void foresee(const Plan& plan, const QList<Found>& found, Said& said)
{
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        const stopped::FilePlan& file = plan.files[i];
        const QString target = target_name(found[i]);
        if (file.step == Step::MOVE_IN)
            said.put_in.append(target);
        if (file.step == Step::PUT_BACK &&
            (file.left == stopped::FileLeft::MISSING || file.left == stopped::FileLeft::MOVED_LOST))
            (said.state.files[i].target ? said.lost : said.put_back).append(target);
        if (found[i].kept && !file.remove_kept && file.step != Step::PUT_BACK && plan.end != StoppedWriteEnd::LEFT)
            said.kept.append(*found[i].kept);
    }
}


// The copies and staged files that go, each kind on the device before the next: of a set
// finished, the copies and marks first and the staged files after them, so that what a stop
// here leaves never shows a file as moved in (its copy kept, its staged file gone); of one
// undone or never moved, the staged files first, so that the list never stands beside a
// staged file without its copy; then the other strays. A set left as it is loses nothing
// that tells it.
QList<QStringList> removals_of(const Plan& plan, const QList<Found>& found, const QStringList& strays)
{
    QStringList copies;
    QStringList staged;
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        if (plan.files[i].remove_kept && plan.files[i].step != Step::PUT_BACK && found[i].kept)
            copies.append(*found[i].kept);
        if (plan.files[i].remove_kept && found[i].mark)
            copies.append(*found[i].mark);
        if (plan.files[i].remove_staged && found[i].staged)
            staged.append(*found[i].staged);
    }
    QStringList others;
    if (plan.end != StoppedWriteEnd::LEFT)
        for (const QString& name : strays)
            if (!is_staged_name(name) && !is_replaced_name(name) && !is_mark_name(name))
                others.append(name);
    const bool staged_first = plan.end != StoppedWriteEnd::FINISHED;
    return {staged_first ? staged : copies, staged_first ? copies : staged, others};
}

// The plan's write steps in their order: the list set aside; the moves in, the records below
// first as the upload moves them, each on the device before the next; the copies back and the
// targets made new removed, on the device; every target read again; the locks of a set
// finished noted before the list that tells it goes (and, where nothing but its copies tells
// it, before they go); what is left removed; the list last.
QList<PlanStep> steps_of(const Plan& plan, const FolderState& state, const QList<Found>& found,
                         const Leftovers& left, bool locks, const QString& aside,
                         const std::optional<Listed>& list)
{
    using Kind = PlanStep::Kind;
    QList<PlanStep> steps;
    const auto listed_of = [](const std::optional<stopped::Contents>& contents) {
        return contents ? Listed{contents->size, contents->sum} : Listed{};
    };
    if (plan.list == Plan::ListStep::SET_ASIDE && left.manifest) {
        steps.append({Kind::SET_ASIDE, *left.manifest, aside, {}, list.value_or(Listed{}), false});
        steps.append({Kind::SYNC, {}, {}, {}, {}, false});
    }
    for (qsizetype i = plan.files.size() - 1; i >= 0; --i)
        if (plan.files[i].step == Step::MOVE_IN) {
            steps.append({Kind::MOVE_IN, found[i].staged.value_or(QString()), target_name(found[i]), {},
                          listed_of(state.files[i].staged), false});
            steps.append({Kind::SYNC_MOVED, {}, {}, {}, {}, false});
        }
    bool stepped = false;
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        const stopped::FilePlan& file = plan.files[i];
        const QString target = target_name(found[i]);
        if (file.step == Step::PUT_BACK)
            steps.append({file.remove_kept ? Kind::PUT_BACK : Kind::COPY_BACK, found[i].kept.value_or(QString()),
                          target, back_name(found[i].record), listed_of(state.files[i].kept), false});
        else if (file.step == Step::REMOVE_TARGET)
            steps.append({Kind::REMOVE, target, {}, {}, {}, false});
        else
            continue;
        stepped = true;
    }
    if (stepped)
        steps.append({Kind::SYNC_BACK, {}, {}, {}, {}, false});
    if (std::any_of(steps.begin(), steps.end(), [](const PlanStep& step) { return step.kind != Kind::SYNC; }))
        steps.append({Kind::CHECK, {}, {}, {}, {}, false});
    const bool list_removed = plan.list == Plan::ListStep::REMOVE;
    if (locks && !list_removed)
        steps.append({Kind::NOTE_LOCKS, {}, {}, {}, {}, false});
    // Of an upload that had completed, what cannot go is said, and stays for the next reading.
    const bool tolerated = plan.end == StoppedWriteEnd::FINISHED && !plan.by_list;
    for (const QStringList& names : removals_of(plan, found, left.strays)) {
        if (names.isEmpty())
            continue;
        for (const QString& name : names)
            steps.append({Kind::REMOVE, name, {}, {}, {}, tolerated});
        steps.append({Kind::SYNC, {}, {}, {}, {}, false});
    }
    if (locks && list_removed)
        steps.append({Kind::NOTE_LOCKS, {}, {}, {}, {}, false});
    if (list_removed && left.manifest) {
        steps.append({Kind::REMOVE_LIST, *left.manifest, {}, {}, {}, false});
        steps.append({Kind::SYNC, {}, {}, {}, {}, false});
    }
    return steps;
}

// Each file found, each the steps touch and each measurement file, as found and as the steps leave
// it.
QList<ChangedFile> files_of(const StoppedFolder& folder, const QList<PlanStep>& steps, const QList<Found>& found,
                            const std::optional<QString>& manifest)
{
    using Kind = PlanStep::Kind;
    FolderContents now;
    QStringList names;
    QStringList between;
    const auto add = [&](const QString& name, const std::optional<QByteArray>& bytes) {
        if (name.isEmpty() || names.contains(name))
            return;
        names.append(name);
        now[name] = listed(bytes);
    };
    // Every file found, whether the steps touch it or not: the plan is of this folder as found.
    for (const Found& f : found) {
        add(target_name(f), f.target_bytes);
        if (f.staged)
            add(*f.staged, f.staged_bytes);
        if (f.kept)
            add(*f.kept, f.kept_bytes);
        if (f.mark)
            add(*f.mark, QByteArray());
    }
    for (const PlanStep& step : steps) {
        for (const QString& name : {step.name, step.to})
            if (!name.isEmpty() && !names.contains(name))
                add(name, folder.read(name));
        if (step.kind == Kind::COPY_BACK && !between.contains(step.back)) {
            add(step.back, folder.read(step.back));
            between.append(step.back);
        }
    }
    if (manifest && !names.contains(*manifest))
        add(*manifest, folder.read(*manifest));
    // The files the collector only appends to, which no upload writes, as found: a reading that
    // carries the plan on tells the collector's measurements since from another's change of them.
    for (const RecordKind& kind : folder.kinds())
        if (kind.written.how == CollectorWrites::How::APPENDS)
            if (const std::optional<QString> name = name_in(folder.listing(), kind.name))
                add(*name, folder.read(*name));
    FolderContents after = now;
    for (const PlanStep& step : steps) {
        switch (step.kind) {
        case Kind::MOVE_IN:
        case Kind::PUT_BACK:
        case Kind::SET_ASIDE:
            after[step.to] = step.contents;
            after[step.name] = Listed{};
            break;
        case Kind::COPY_BACK:
            after[step.to] = step.contents;
            after[step.back] = Listed{};
            break;
        case Kind::REMOVE:
        case Kind::REMOVE_LIST: after[step.name] = Listed{}; break;
        default: break;
        }
    }
    // The bytes found, by their contents: what the collector keeps of a record file is taken
    // from those the plan leaves in it.
    QList<std::pair<Listed, const QByteArray*>> known;
    for (const Found& f : found)
        for (const std::optional<QByteArray>* bytes : {&f.target_bytes, &f.staged_bytes, &f.kept_bytes})
            if (*bytes)
                known.append({listed(*bytes), &**bytes});
    QList<ChangedFile> files;
    for (const QString& name : std::as_const(names)) {
        ChangedFile file{name, now.value(name), after.value(name), between.contains(name), std::nullopt};
        const RecordKind* kind = folder.kind_of(name);
        for (const auto& [contents, bytes] : std::as_const(known))
            if (kind && file.after.size >= 0 && contents == file.after) {
                file.held = held_by_collector(kind->written, *bytes);
                break;
            }
        files.append(file);
    }
    return files;
}


// A free name beside the manifest to set it aside under.
QString free_aside_name(const StoppedFolder& folder, const QString& manifest)
{
    for (int n = 1; n <= 999; ++n) {
        const QString name = QStringLiteral("TVUPL%1.TVM").arg(n, 3, 10, QLatin1Char('0'));
        if (!folder.listing().find(name))
            return name;
    }
    throw FileError(StoppedWords(folder).no_aside_name(manifest));
}

}  // namespace

ReadingPlan plan_of(const StoppedFolder& folder, const Plan& plan, const FolderState& state,
                    const std::optional<Manifest>& manifest, const QList<Found>& found, const Leftovers& left,
                    const std::optional<Listed>& list, const QString& aside,
                    const std::optional<std::uint64_t>& database, const std::optional<UploadLocks>& locks)
{
    Said said{plan, state, manifest, aside, {}, {}, {}, {}, database, {}};
    foresee(plan, found, said);
    ReadingPlan steps;
    steps.steps = steps_of(plan, state, found, left, locks.has_value(), said.aside, list);
    said.others = others_removed(folder, steps.steps);
    StoppedWriteOutcome& outcome = steps.outcome;
    outcome.line = StoppedWords(folder).line_of(said);
    outcome.end = plan.end;
    outcome.finished = locks;
    for (const stopped::FilePlan& file : plan.files) {
        if (file.changed_since)
            outcome.changed_since.append(file.name);
        if (file.unchecked)
            outcome.unchecked.append(file.name);
        if (file.lost)
            outcome.lost.append(file.name);
    }
    outcome.not_collectors = not_collectors_of(plan, state);
    outcome.database = database;
    outcome.kept = plan.end == StoppedWriteEnd::LEFT || (plan.list == Plan::ListStep::KEEP && left.manifest);
    for (qsizetype i = 0; i < plan.files.size() && i < found.size(); ++i) {
        const stopped::FilePlan& file = plan.files[i];
        if (((found[i].kept || found[i].mark) && !file.remove_kept) ||
            (found[i].staged && !file.remove_staged && file.step != Step::MOVE_IN))
            outcome.kept = true;
    }
    // Where the files no longer tell a red end (lines lost, and nothing else of their files
    // left), the plan stays to tell it every reading until an upload writes over it.
    steps.keep = !unchecked_lines(said).isEmpty();
    // What stays to tell it is written over by an upload; the set may be part new, however far it
    // was undone.
    outcome.kept = outcome.kept || steps.keep;
    if (steps.keep)
        outcome.end = StoppedWriteEnd::LEFT;
    // Of the list, what the words take: no capture specification.
    std::optional<Manifest> words_of_list = manifest;
    if (words_of_list && words_of_list->locks)
        words_of_list->locks->specs.clear();
    steps.words = {state,       list,          words_of_list, std::nullopt, said.aside,
                   said.put_in, said.put_back, said.lost,     said.kept};
    return steps;
}

QStringList others_removed(const StoppedFolder& folder, const QList<PlanStep>& steps)
{
    QStringList others;
    for (const PlanStep& step : steps)
        if (step.kind == PlanStep::Kind::REMOVE && !folder.is_record(step.name) &&
            !is_staged_name(step.name) && !is_replaced_name(step.name) && !is_mark_name(step.name))
            others.append(step.name);
    return others;
}

namespace {

// The upload list that left names, its bytes in list; none where there is none that can be read.
std::optional<Manifest> list_of(const StoppedFolder& folder, const Leftovers& left, std::optional<QByteArray>& list)
{
    if (left.manifest)
        if ((list = folder.read(*left.manifest)))
            return manifest_in(*list, folder.names());
    return std::nullopt;
}

}  // namespace

QList<NotHeld> not_held_by_collector(const StoppedFolder& folder, const Leftovers& left, const QStringList& by_plan)
{
    std::optional<QByteArray> list;
    const std::optional<Manifest> manifest = list_of(folder, left, list);
    QList<Found> found;
    const FolderState state = state_of(folder, manifest, found);
    const Plan plan = stopped::plan_for(state);
    QList<NotHeld> not_held;
    for (qsizetype i = 0; i < plan.files.size() && i < found.size() && i < state.files.size(); ++i) {
        const stopped::FileState& f = state.files[i];
        const bool copy_usable = f.kept && f.kept_reads && (!f.line || f.line->before == f.kept);
        const bool known = f.target && ((f.kept && *f.target == *f.kept) ||
                                        (f.line && (*f.target == f.line->now || f.target == f.line->before)));
        // Missing or zeros where the collector had it, the copy tells what it held; a file lost with
        // no copy is the reading's to say.
        const bool blank = !f.target || f.target_blank;
        const bool told = by_plan.contains(f.name, Qt::CaseInsensitive);
        if (!told && (known || (blank ? !copy_usable : f.target_reads && !stopped::not_made_of(plan.files[i], f))))
            continue;
        const bool made_new = f.line ? !f.line->before : f.marked && !f.kept;
        not_held.append({target_name(found[i]), !f.target, copy_usable ? found[i].kept : std::nullopt,
                         copy_usable ? std::nullopt : found[i].kept, !copy_usable && made_new});
    }
    // Of which the stop left nothing beside it, nothing else tells what the collector held.
    for (const QString& name : by_plan)
        if (std::none_of(not_held.begin(), not_held.end(),
                         [&](const NotHeld& file) { return file.file.compare(name, Qt::CaseInsensitive) == 0; }))
            not_held.append({name, false, std::nullopt, std::nullopt, false});
    return not_held;
}

ReadingPlan first_reading_plan(const StoppedFolder& folder, const Leftovers& left)
{
    std::optional<QByteArray> list;
    const std::optional<Manifest> manifest = list_of(folder, left, list);
    QList<Found> found;
    const FolderState state = state_of(folder, manifest, found);
    const Plan plan = stopped::plan_for(state);
    const std::optional<std::uint64_t> database = database_of(plan, manifest, found);
    const QString aside = plan.list == Plan::ListStep::SET_ASIDE ? free_aside_name(folder, *left.manifest) : QString();
    std::optional<UploadLocks> locks;
    if (plan.end == StoppedWriteEnd::FINISHED && !only_marks(plan, state))
        locks = finished_locks(folder, plan, manifest, database);
    const std::optional<Listed> listed_list = list ? std::optional(listed(list)) : std::nullopt;
    ReadingPlan steps = plan_of(folder, plan, state, manifest, found, left, listed_list, aside, database, locks);
    steps.files = files_of(folder, steps.steps, found, left.manifest);
    return steps;
}

QStringList not_collectors_of(const Plan& plan, const FolderState& state)
{
    QStringList names;
    for (qsizetype i = 0; i < plan.files.size() && i < state.files.size(); ++i)
        if (plan.files[i].changed_since && stopped::not_made_of(plan.files[i], state.files[i]))
            names.append(plan.files[i].name);
    return names;
}

}  // namespace tervalis::pellix::detail
