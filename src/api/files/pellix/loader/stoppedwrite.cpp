#include "api/files/pellix/loader/stoppedwrite.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stoppedplan.h"
#include "utils/log.h"
#include "utils/sizetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace tervalis::pellix::detail {
namespace {

QStringList names_of(const QList<RecordKind>& kinds)
{
    QStringList names;
    for (const RecordKind& kind : kinds)
        names.append(kind.name);
    return names;
}

// A reading that could not end a stopped replacement, in words that say the next one tries again.
class NotEndedNow : public FileError {
public:
    using FileError::FileError;
};

// The bytes of a regular file when they are more than none and all zeros; none otherwise, also
// when it cannot be read (its reading then says so). Read to its first other byte.
std::optional<QByteArray> zeros_at(const QString& path, const WriteSeams& seams)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return std::nullopt;
    const std::unique_ptr<QFile> file = seams.read(path);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 chunk = 1 << 16;
    qint64 size = 0;
    while (!file->atEnd()) {
        const QByteArray bytes = file->read(chunk);
        if (bytes.isEmpty() || !is_blank(bytes))
            return std::nullopt;
        size += bytes.size();
    }
    if (file->error() != QFileDevice::NoError || size == 0)
        return std::nullopt;
    return QByteArray(size, 0);
}

constexpr std::uint64_t collector_glids = std::uint64_t(1) << 63;

class StoppedWrite {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

    using FolderState = stopped::FolderState;
    using Plan = stopped::Plan;
    using Step = stopped::FilePlan::Step;

public:
    StoppedWrite(const QString& folder, const QList<RecordKind>& kinds, const WriteSeams& seams,
                 const DatabaseNames& database_names, const FolderListing* listing)
        : m_folder(folder), m_dir(folder), m_kinds(kinds), m_names(names_of(kinds)), m_seams(seams),
          m_database_names(database_names), m_listing(listing ? std::optional(*listing) : std::nullopt)
    {
    }

    std::optional<StoppedWriteOutcome> finish()
    {
        const Leftovers left = leftovers_of(listing(), m_names);
        if (!left.any())
            return std::nullopt;
        try {
            StoppedWriteOutcome outcome = end_what_was_left(left);
            log::warning(outcome.line);
            return outcome;
        } catch (const NotEndedNow&) {
            throw;
        } catch (const FileError& e) {
            throw FileError(tr("The upload stopped on %1 could not be ended now, and is left for the next reading of "
                               "the collector: %2")
                                .arg(m_folder, e.message()),
                            e.code());
        }
    }

private:
    // A record file's files as the folder names them, and the bytes read of them.
    struct Found {
        QString record;
        std::optional<QString> target;
        std::optional<QString> staged;
        std::optional<QString> kept;
        std::optional<QString> mark;
        std::optional<QString> listed;  // the target's name as the list names it
        const RecordKind* kind = nullptr;
        std::optional<QByteArray> target_bytes;
        std::optional<QByteArray> staged_bytes;
        std::optional<QByteArray> kept_bytes;
    };

    // The folder as listed before anything here changed it; listed now where it was not.
    const FolderListing& listing() const
    {
        if (!m_listing)
            m_listing.emplace(m_folder);
        return *m_listing;
    }

    // The name of a record file's target in the folder: the file there, else as the list names it,
    // else its name in upper case.
    static QString target_name(const Found& f) { return f.target.value_or(f.listed.value_or(f.record.toUpper())); }

    // A finish that stopped at a move or at the folder's sync: the next reading tries again.
    NotEndedNow not_put_in_place(const QString& target, const SystemRefusal& refused) const
    {
        return NotEndedNow(tr("The upload stopped on %1 could not be finished now, and is left for the next reading "
                              "of the collector: %2 cannot be put in place: %3")
                               .arg(m_folder, target, refused.text()),
                           refused.code());
    }
    NotEndedNow folder_not_synced(const SystemRefusal& refused) const
    {
        return NotEndedNow(tr("The upload stopped on %1 could not be finished now, and is left for the next reading "
                              "of the collector: its folder cannot be synced: %2")
                               .arg(m_folder, refused.text()),
                           refused.code());
    }
    // An undoing whose steps back may not be on the device: nothing more goes on their word.
    NotEndedNow undoing_not_synced(const SystemRefusal& refused) const
    {
        return NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                              "of the collector: its folder cannot be synced: %2")
                               .arg(m_folder, refused.text()),
                           refused.code());
    }

    std::optional<QByteArray> bytes_at(const std::optional<QString>& name) const
    {
        if (!name)
            return std::nullopt;
        return read_whole(m_dir.filePath(*name), m_seams);
    }

    static std::optional<stopped::Contents> contents_of(const std::optional<QByteArray>& bytes)
    {
        if (!bytes)
            return std::nullopt;
        return stopped::contents_of(*bytes);
    }

    // The folder as the stop left it: each record file of which anything is left or that the
    // manifest names, and each that uploads replace whose bytes are all zeros.
    FolderState state_of(const FolderListing& listing, const std::optional<Manifest>& manifest,
                         QList<Found>& found) const
    {
        FolderState state;
        state.list = manifest ? manifest->kind : FolderState::List::NONE;
        state.over_part_new = manifest && manifest->over_part_new;
        for (const RecordKind& kind : m_kinds) {
            const Staged* listed = manifest ? manifest->file(kind.name) : nullptr;
            Found f{kind.name,
                    name_in(listing, kind.name),
                    name_in(listing, staged_name(kind.name)),
                    name_in(listing, replaced_name(kind.name)),
                    name_in(listing, mark_name(kind.name)),
                    listed ? std::optional(listed->target) : std::nullopt,
                    &kind,
                    {},
                    {},
                    {}};
            stopped::FileState file;
            if (!f.staged && !f.kept && !f.mark && !listed) {
                if (!kind.uploaded || !f.target)
                    continue;
                f.target_bytes = zeros_at(m_dir.filePath(*f.target), m_seams);
                if (!f.target_bytes)
                    continue;
            } else {
                f.target_bytes = bytes_at(f.target);
                f.staged_bytes = bytes_at(f.staged);
                f.kept_bytes = bytes_at(f.kept);
            }
            file.name = f.target.value_or(kind.name);
            if (f.target_bytes) {
                file.target = stopped::contents_of(*f.target_bytes);
                file.target_blank = is_blank(*f.target_bytes);
                file.target_reads = !file.target_blank && kind.reads_whole && kind.reads_whole(*f.target_bytes);
            }
            file.staged = contents_of(f.staged_bytes);
            file.kept = contents_of(f.kept_bytes);
            file.kept_reads = f.kept_bytes && (f.kept_bytes->isEmpty() || (!is_blank(*f.kept_bytes) && kind.reads_whole &&
                                                                           kind.reads_whole(*f.kept_bytes)));
            file.marked = f.mark.has_value();
            if (listed)
                file.line = stopped::Line{*detail::contents_of(listed->now), detail::contents_of(listed->before)};
            state.files.append(file);
            found.append(f);
        }
        return state;
    }

    // The database whose records the stopped upload wrote, as its copies, marks, staged files and
    // targets tell: the one made in a project whose records differ between them, where there is
    // one alone.
    std::optional<std::uint64_t> database_of_records(const QList<Found>& found) const
    {
        QSet<std::uint64_t> glids;
        for (const Found& f : found) {
            if (!f.kind->databases_changed || !(f.kept_bytes || f.mark))
                continue;
            // Bytes that lost their data tell nothing, though zeros may read as records.
            const auto tells = [&](const QByteArray& bytes) { return !is_blank(bytes) && f.kind->reads_whole(bytes); };
            const QByteArray before = f.kept_bytes.value_or(QByteArray());
            if (!before.isEmpty() && !tells(before))
                continue;
            for (const std::optional<QByteArray>& after : {f.staged_bytes, f.target_bytes})
                if (after && *after != before && tells(*after))
                    glids.unite(f.kind->databases_changed(before, *after));
        }
        glids.removeIf([](std::uint64_t glid) { return glid >= collector_glids; });
        if (glids.size() != 1)
            return std::nullopt;
        return *glids.begin();
    }

    StoppedWriteOutcome end_what_was_left(const Leftovers& left)
    {
        if (left.plan)
            return carry_on(left);
        std::optional<Manifest> manifest;
        std::optional<QByteArray> list;
        if (left.manifest)
            if ((list = read_whole(m_dir.filePath(*left.manifest), m_seams)))
                manifest = manifest_in(*list, m_names);
        QList<Found> found;
        const FolderState state = state_of(listing(), manifest, found);
        const Plan plan = stopped::plan_for(state);

        std::optional<std::uint64_t> database = database_of(plan, manifest, found);
        const QString aside = plan.list == Plan::ListStep::SET_ASIDE ? free_aside_name(*left.manifest) : QString();
        std::optional<UploadLocks> locks;
        if (plan.end == StoppedWriteEnd::FINISHED && !only_marks(plan, state))
            locks = finished_locks(plan, manifest, database);
        const std::optional<Listed> listed_list = list ? std::optional(listed(list)) : std::nullopt;
        ReadingPlan steps = plan_of(plan, state, manifest, found, left, listed_list, aside, database, locks);
        steps.files = files_of(steps.steps, found, left.manifest);
        return carry_out(steps, true);
    }

    // What the reading plans from the folder as found: its steps, what it says and its words, all
    // but the files it changes.
    ReadingPlan plan_of(const Plan& plan, const FolderState& state, const std::optional<Manifest>& manifest,
                        const QList<Found>& found, const Leftovers& left, const std::optional<Listed>& list,
                        const QString& aside, const std::optional<std::uint64_t>& database,
                        const std::optional<UploadLocks>& locks) const
    {
        Said said{plan, state, manifest, aside, {}, {}, {}, {}, database, {}};
        foresee(plan, found, said);
        ReadingPlan steps;
        steps.steps = steps_of(plan, state, found, left, locks.has_value(), said.aside, list);
        said.others = others_removed(steps.steps);
        StoppedWriteOutcome& outcome = steps.outcome;
        outcome.line = line_of(said);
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
        // What stays to tell it is written over by an upload.
        outcome.kept = outcome.kept || steps.keep;
        // Of the list, what the words take: no capture specification.
        std::optional<Manifest> words_of_list = manifest;
        if (words_of_list && words_of_list->locks)
            words_of_list->locks->specs.clear();
        steps.words = {state,       list,          words_of_list, std::nullopt, said.aside,
                       said.put_in, said.put_back, said.lost,     said.kept};
        return steps;
    }

    // The database of the stopped upload: as the list acted upon names it, else as the records it
    // wrote tell.
    std::optional<std::uint64_t> database_of(const Plan& plan, const std::optional<Manifest>& manifest,
                                             const QList<Found>& found) const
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
    std::optional<UploadLocks> finished_locks(const Plan& plan, const std::optional<Manifest>& manifest,
                                              const std::optional<std::uint64_t>& database) const
    {
        if (plan.by_list && manifest && manifest->kind == FolderState::List::WHOLE)
            return manifest->locks;
        if (!database)
            return std::nullopt;
        try {
            const QList<UploadLocks> noted = read_noted_locks(m_folder, m_seams);
            if (std::any_of(noted.begin(), noted.end(), [&](const UploadLocks& held) { return held.glid == *database; }))
                return std::nullopt;
        } catch (const FileError& e) {
            log::warning(e.message());
        }
        UploadLocks locks{*database, {}, {}, {}, true};
        if (manifest && manifest->database && manifest->database->glid == *database) {
            locks.database = manifest->database->database;
            locks.project = manifest->database->project;
        } else if (m_database_names) {
            locks.database = m_database_names(*database).value_or(QString());
        }
        return locks;
    }

    // Whether marks are all that is left, without a list or a copy: nothing else tells of an
    // upload, nor whose it was.
    static bool only_marks(const Plan& plan, const FolderState& state)
    {
        return !plan.by_list &&
               std::any_of(state.files.begin(), state.files.end(), [](const stopped::FileState& f) { return f.marked; }) &&
               std::none_of(state.files.begin(), state.files.end(),
                            [](const stopped::FileState& f) { return f.staged || f.kept; });
    }

    // What a line says besides the plan: the folder's names, the list set aside, the files put
    // in or back, the stopped upload's database.
    struct Said {
        const Plan& plan;
        const FolderState& state;
        const std::optional<Manifest>& manifest;
        QString aside;
        QStringList put_in;
        QStringList put_back;    // whose target was missing
        QStringList lost;        // whose target had lost its data, its copy put back
        QStringList kept;        // copies that stay beside a target that does not read
        std::optional<std::uint64_t> database;
        QStringList others;      // what the steps remove that is of no record file's set
    };

    // What the steps remove that is neither a record file, nor a staged file, copy or mark of one,
    // nor the list: a copy on its way back, a list or a plan being written.
    QStringList others_removed(const QList<PlanStep>& steps) const
    {
        QStringList others;
        for (const PlanStep& step : steps)
            if (step.kind == PlanStep::Kind::REMOVE && !m_names.contains(step.name, Qt::CaseInsensitive) &&
                !is_staged_name(step.name) && !is_replaced_name(step.name) && !is_mark_name(step.name))
                others.append(step.name);
        return others;
    }

    // What the plan will have put in and back, and the copies it keeps beside their targets.
    void foresee(const Plan& plan, const QList<Found>& found, Said& said) const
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

    bool sync() const { return synced_or_logged(m_folder, m_seams); }

    // The copies and staged files that go, each kind on the device before the next: of a set
    // finished, the copies and marks first and the staged files after them, so that what a stop
    // here leaves never shows a file as moved in (its copy kept, its staged file gone); of one
    // undone or never moved, the staged files first, so that the list never stands beside a
    // staged file without its copy; then the other strays. A set left as it is loses nothing
    // that tells it.
    QList<QStringList> removals_of(const Plan& plan, const QList<Found>& found, const QStringList& strays) const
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
                             const std::optional<Listed>& list) const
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

    // Each file found and each the steps touch, as found and as the steps leave it.
    QList<ChangedFile> files_of(const QList<PlanStep>& steps, const QList<Found>& found,
                                const std::optional<QString>& manifest) const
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
                    add(name, read_whole(m_dir.filePath(name), m_seams));
            if (step.kind == Kind::COPY_BACK && !between.contains(step.back)) {
                add(step.back, read_whole(m_dir.filePath(step.back), m_seams));
                between.append(step.back);
            }
        }
        if (manifest && !names.contains(*manifest))
            add(*manifest, read_whole(m_dir.filePath(*manifest), m_seams));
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
            const RecordKind* kind = kind_of(name);
            for (const auto& [contents, bytes] : std::as_const(known))
                if (kind && file.after.size >= 0 && contents == file.after) {
                    file.held = held_by_collector(kind->written, *bytes);
                    break;
                }
            files.append(file);
        }
        return files;
    }

    // The kind of a record file by its name in the folder; none for a file of no record kind.
    const RecordKind* kind_of(const QString& name) const
    {
        for (const RecordKind& kind : m_kinds)
            if (kind.name.compare(name, Qt::CaseInsensitive) == 0)
                return &kind;
        return nullptr;
    }

    // The plan on the device in one move over the name it takes, before its first step.
    void put_plan(const ReadingPlan& plan) const
    {
        ReadingPlan stored = plan;
        stored.outcome.line.replace(m_folder, folder_token());
        const QByteArray text = plan_text(stored);
        const auto refused = [&](const SystemRefusal& reason) {
            QFile::remove(m_dir.filePath(new_plan_file));
            if (reason.code() == ENOSPC) {
                // The room it takes, and what is free once its part written is gone.
                const std::optional<VolumeSpace> space = volume_space(m_folder);
                const qint64 block = space && space->block > 0 ? space->block : 4096;
                const qint64 needed = (text.size() + block - 1) / block * block + block;
                const auto [needed_text, free_text] = size_texts(needed, space ? space->available : 0);
                return NotEndedNow(
                    tr("The upload stopped on %1 could not be ended now, and is left for the next reading of the "
                       "collector: what the reading does cannot be written to it first: %2. It needs %3 free on "
                       "the collector, and %4 is free: free room on the collector (remove files it does not "
                       "need), then read it again")
                        .arg(m_folder, reason.text(), needed_text, free_text),
                    reason.code());
            }
            return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                                  "of the collector: what the reading does cannot be written to it first: %2")
                                   .arg(m_folder, reason.text()),
                               reason.code());
        };
        std::unique_ptr<QFile> file = m_seams.open(m_dir.filePath(new_plan_file));
        if (const std::optional<SystemRefusal> reason = write_whole(*file, text))
            throw refused(*reason);
        file.reset();
        if (const std::optional<SystemRefusal> reason =
                m_seams.move(m_dir.filePath(new_plan_file), m_dir.filePath(plan_file)))
            throw refused(*reason);
        if (const std::optional<SystemRefusal> reason = m_seams.sync(m_folder))
            throw NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                                 "of the collector: its folder cannot be synced: %2")
                                  .arg(m_folder, reason->text()),
                              reason->code());
    }

    // The folder's path in a plan's line: the collector may be mounted elsewhere when it is read
    // again.
    static QString folder_token() { return QStringLiteral("\u0001"); }

    // Carries the steps out, each that is not taken already, written first where the plan is new;
    // the plan goes once everything it did is on the device, unless it stays to tell a red end.
    // Of a plan an earlier reading left: written, the record files the collector wrote since past
    // every move and put-back of the plan, which are then taken and only what comes after them is
    // carried out; only_plan, whether nothing but the plan itself is left.
    StoppedWriteOutcome carry_out(const ReadingPlan& plan, bool new_plan, const QStringList& written = {},
                                  bool only_plan = false)
    {
        using Kind = PlanStep::Kind;
        const bool any = std::any_of(plan.steps.begin(), plan.steps.end(), [](const PlanStep& step) {
            return step.kind != Kind::SYNC && step.kind != Kind::CHECK;
        });
        if (new_plan && !any)
            return plan.outcome;
        if (new_plan)
            put_plan(plan);
        // The first sync refused: the removals after it may not be on the device.
        std::optional<SystemRefusal> unsynced;
        // Whether a step changed the folder: a new plan whose first step fails leaves nothing.
        bool changed = false;
        // The moves, put-backs and their check, taken already where the collector wrote since.
        bool past = !written.isEmpty() && std::any_of(plan.steps.begin(), plan.steps.end(), [](const PlanStep& step) {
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
                const QString from = m_dir.filePath(step.name);
                const QString to = m_dir.filePath(step.to);
                switch (step.kind) {
                case Kind::SET_ASIDE:
                    if (is_there(from))
                        if (const std::optional<SystemRefusal> refused = m_seams.move(from, to))
                            throw FileError(tr("%1 cannot be set aside: %2").arg(step.name, refused->text()),
                                            refused->code());
                    break;
                case Kind::MOVE_IN:
                    if (is_there(from))
                        if (const std::optional<SystemRefusal> refused = m_seams.move(from, to))
                            throw not_put_in_place(step.to, *refused);
                    break;
                case Kind::PUT_BACK:
                    if (is_there(from))
                        put_back(step.name, to);
                    break;
                case Kind::COPY_BACK:
                    if (listed(read_whole(to, m_seams)) != step.contents)
                        copy_back(step, to);
                    else if (const std::optional<SystemRefusal> refused = remove_file(m_dir.filePath(step.back)))
                        throw not_removed(m_dir.filePath(step.back), *refused);
                    break;
                case Kind::REMOVE:
                    if (const std::optional<SystemRefusal> refused = remove_file(from)) {
                        if (!step.tolerated)
                            throw not_removed(from, *refused);
                        StoppedWriteOutcome outcome = plan.outcome;
                        outcome.line = tr("The upload to %1 had completed, but %2 it left there cannot be removed: %3")
                                           .arg(m_folder, step.name, refused->text());
                        outcome.changed_since.clear();
                        outcome.unchecked.clear();
                        outcome.lost.clear();
                        // The set is whole: what stays tells the next reading as much without the plan.
                        if (!plan.keep && removed_or_logged(m_dir.filePath(plan_file)))
                            sync();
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
                    if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                        throw folder_not_synced(*refused);
                    break;
                case Kind::SYNC_BACK:
                    // Nothing more goes on the word of steps back that may not be on the device.
                    if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                        throw undoing_not_synced(*refused);
                    break;
                case Kind::SYNC:
                    if (std::optional<SystemRefusal> refused = sync_logged(m_folder, m_seams); refused && !unsynced)
                        unsynced = std::move(refused);
                    break;
                case Kind::CHECK: check_carried_out(plan); break;
                case Kind::NOTE_LOCKS:
                    if (plan.outcome.finished && !m_noted)
                        note_finished(*plan.outcome.finished);
                    break;
                }
                changed = changed || !(step.kind == Kind::SYNC || step.kind == Kind::SYNC_MOVED ||
                                       step.kind == Kind::SYNC_BACK || step.kind == Kind::CHECK);
            }
        } catch (const FileError&) {
            if (new_plan && !changed && removed_or_logged(m_dir.filePath(plan_file)))
                sync();
            throw;
        }
        StoppedWriteOutcome outcome = plan.outcome;
        if (!written.isEmpty())
            outcome.line += QStringLiteral(". ") + tr("What the collector wrote since into %1 is kept as it wrote it")
                                                       .arg(written.join(QStringLiteral(", ")));
        if (plan.keep)
            return outcome;
        // What a reading or the locks' upkeep was writing on its way to its name when it stopped,
        // which the plan carried on does not name, goes before the plan.
        const QStringList unnamed = new_plan ? QStringList() : unnamed_strays(plan);
        if (!unsynced && !unnamed.isEmpty()) {
            for (const QString& name : unnamed)
                removed_or_logged(m_dir.filePath(name));
            if (std::optional<SystemRefusal> refused = sync_logged(m_folder, m_seams))
                unsynced = std::move(refused);
        }
        // The plan that stays is said, as it is carried on by the next reading.
        if (unsynced) {
            outcome.plan_left = true;
            outcome.line += QStringLiteral(". ") + tr("The collector's folder cannot be synced: %1; the reading's plan "
                                                      "%2 stays on it, and reading the collector again ends it")
                                                       .arg(unsynced->text(), plan_file);
        } else if (const std::optional<SystemRefusal> refused = removal_logged(m_dir.filePath(plan_file))) {
            outcome.plan_left = true;
            outcome.line += QStringLiteral(". ") + tr("The reading's plan %1 cannot be removed from the collector: %2; "
                                                      "reading the collector again removes it")
                                                       .arg(plan_file, refused->text());
        } else {
            sync();
            if (only_plan && unnamed.isEmpty())
                outcome.line += QStringLiteral(". ") + tr("The plan %1 that an earlier reading left on the collector is "
                                                          "removed")
                                                           .arg(plan_file);
            else if (only_plan)
                outcome.line += QStringLiteral(". ") + tr("The plan %1 that an earlier reading left on the collector is "
                                                          "removed, and so is %2, left beside it")
                                                           .arg(plan_file, unnamed.join(QStringLiteral(", ")));
        }
        return outcome;
    }

    // The lists a reading or the locks' upkeep writes on their way to their names that are in the
    // folder and that the plan does not name.
    QStringList unnamed_strays(const ReadingPlan& plan) const
    {
        QStringList unnamed;
        const FolderListing listing(m_folder);
        for (const QString& name : {QString(new_locks_file), QString(new_plan_file)})
            if (const std::optional<QString> file = name_in(listing, name))
                if (std::none_of(plan.files.begin(), plan.files.end(),
                                 [&](const ChangedFile& changed) { return changed.name == *file; }))
                    unnamed.append(*file);
        return unnamed;
    }

    // Why a file of the plan, neither as the plan found it nor as it leaves it, is not one the
    // collector wrote over what the plan leaves, as collectorwrites.h says what it writes; none
    // where it may be. A version of the file the plan knows (as its upload list or copy had it
    // before, as the upload staged it, as the reading found it) is not the collector's.
    std::optional<QString> not_collectors(const ReadingPlan& plan, const ChangedFile& file) const
    {
        const RecordKind* kind = kind_of(file.name);
        if (!kind || !m_names.contains(file.name, Qt::CaseInsensitive))
            return tr("%1 is neither as the reading found it nor as it leaves it").arg(file.name);
        const std::optional<QByteArray> bytes = read_whole(m_dir.filePath(file.name), m_seams);
        if (!bytes)
            return tr("%1 is missing").arg(file.name);
        if (file.after.size < 0)
            return tr("%1 is there, though the reading leaves no such file").arg(file.name);
        if (const std::optional<QString> known = known_version(plan, file, listed(bytes)))
            return known;
        const CollectorWrites& writes = kind->written;
        if (writes.how == CollectorWrites::How::NONE)
            return tr("%1 is not a file the collector writes, and it changed").arg(file.name);
        if (is_blank(*bytes))
            return tr("%1 holds zero bytes only").arg(file.name);
        if (!kind->reads_whole || !kind->reads_whole(*bytes))
            return tr("%1 does not read as whole records").arg(file.name);
        const qsizetype length = std::max<qsizetype>(writes.record_length, 1);
        if (writes.how == CollectorWrites::How::APPENDS) {
            if (bytes->size() < file.after.size ||
                listed(bytes->left(file.after.size)) != file.after)
                return tr("%1 does not begin with what the reading left in it, to which the collector only appends "
                          "records")
                    .arg(file.name);
            return std::nullopt;
        }
        if (bytes->size() != file.after.size)
            return tr("the count of records in %1 is %2 where the reading left %3: the collector keeps it")
                .arg(file.name)
                .arg(bytes->size() / length)
                .arg(file.after.size / length);
        // A plan of a form before this one does not tell what the collector keeps.
        if (!file.held)
            return std::nullopt;
        const std::optional<HeldByCollector> held = held_by_collector(writes, *bytes);
        if (!held || held->keys != file.held->keys)
            return tr("%1 holds other records than the reading left in it: of another database or collector, or "
                      "in other places")
                .arg(file.name);
        if (held->fixed != file.held->fixed)
            return tr("%1 changed in fields the collector does not write").arg(file.name);
        return std::nullopt;
    }

    // Where a record file holds a version the plan knows other than the one it leaves, what it is.
    QString known_version_text(const QString& name, bool old, bool found) const
    {
        if (old)
            return tr("%1 is as it was before the upload").arg(name);
        if (found)
            return tr("%1 is back as the reading found it, though the reading had put other contents in its place")
                .arg(name);
        return tr("%1 holds the upload's new contents, which the reading does not leave in it").arg(name);
    }

    std::optional<QString> known_version(const ReadingPlan& plan, const ChangedFile& file, const Listed& held) const
    {
        if (held == file.after)
            return std::nullopt;
        const auto same = [&](const std::optional<stopped::Contents>& contents) {
            return contents && Listed{contents->size, contents->sum} == held;
        };
        for (const stopped::FileState& found : plan.words.state.files) {
            if (found.name.compare(file.name, Qt::CaseInsensitive) != 0)
                continue;
            if (same(found.kept) || (found.line && same(found.line->before)))
                return known_version_text(file.name, true, false);
            if (same(found.staged) || (found.line && same(found.line->now)))
                return known_version_text(file.name, false, false);
        }
        if (held == file.before)
            return known_version_text(file.name, false, true);
        return std::nullopt;
    }

    // Where the plan's moves and put-backs are all taken (each source gone, each target as the
    // step left it or written since by the collector), and every other file it names is as found
    // or as it leaves it: the record files the collector wrote since, which its removals keep.
    // None where a step is not taken, or a file is not the collector's write; why then names each
    // file that stands in the way.
    std::optional<QStringList> written_past_moves(const ReadingPlan& plan, const FolderContents& now,
                                                  QStringList& why) const
    {
        using Kind = PlanStep::Kind;
        const auto file_of = [&](const QString& name) -> const ChangedFile* {
            for (const ChangedFile& file : plan.files)
                if (file.name == name)
                    return &file;
            return nullptr;
        };
        const auto there = [&](const QString& name) { return now.value(name).size >= 0; };
        QStringList written;
        for (const ChangedFile& file : plan.files) {
            const Listed held = now.value(file.name);
            if (file.any_between || held == file.before || held == file.after)
                continue;
            if (const std::optional<QString> reason = not_collectors(plan, file))
                why.append(*reason);
            else
                written.append(file.name);
        }
        const auto check = std::find_if(plan.steps.begin(), plan.steps.end(),
                                        [](const PlanStep& step) { return step.kind == Kind::CHECK; });
        // Without a check, the plan neither moves nor puts back anything.
        const auto until = check == plan.steps.end() ? plan.steps.begin() : check;
        bool taken = true;
        for (auto step = plan.steps.begin(); step != until; ++step) {
            switch (step->kind) {
            case Kind::SET_ASIDE:
                taken = taken && !there(step->name) && now.value(step->to) == step->contents;
                break;
            case Kind::MOVE_IN:
            case Kind::PUT_BACK:
            case Kind::COPY_BACK:
                if (there(step->kind == Kind::COPY_BACK ? step->back : step->name)) {
                    taken = false;
                } else if (now.value(step->to) != step->contents && !written.contains(step->to)) {
                    taken = false;
                    // Put back as found over what the step had put there.
                    const ChangedFile* target = file_of(step->to);
                    if (target && now.value(step->to) == target->before)
                        why.append(known_version(plan, *target, target->before).value_or(QString()));
                }
                break;
            case Kind::REMOVE:
                taken = taken && !there(step->name);
                break;
            default: break;
            }
        }
        why.removeAll(QString());
        why.removeDuplicates();
        if (!taken || !why.isEmpty())
            return std::nullopt;
        return written;
    }

    // What a reading stopped while it carried out its plan leaves, carried on to the end it
    // planned, and said as it would have said it; where its files changed other than by its
    // steps and the collector's own writes, or the plan does not read whole, or is not of the stop
    // left in the folder, everything is left as it is.
    StoppedWriteOutcome carry_on(const Leftovers& found)
    {
        const QString& name = *found.plan;
        const std::optional<QByteArray> text = read_whole(m_dir.filePath(name), m_seams);
        std::optional<ReadingPlan> plan = text ? plan_in(*text) : std::nullopt;
        if (plan && written_over(*plan, found.manifest)) {
            // An upload was written over what the reading left: its list tells the set.
            const std::optional<SystemRefusal> removal = remove_file(m_dir.filePath(name));
            m_listing.reset();
            if (removal)
                throw not_removed(m_dir.filePath(name), *removal);
            if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                throw NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next "
                                     "reading of the collector: its folder cannot be synced: %2")
                                      .arg(m_folder, refused->text()),
                                  refused->code());
            Leftovers without = found;
            without.plan.reset();
            return end_what_was_left(without);
        }
        StoppedWriteOutcome left;
        left.end = StoppedWriteEnd::LEFT;
        left.kept = true;
        if (!plan || !holds_together(*plan, m_names) || !agrees_with_its_words(*plan) || !keeps_as_left(*plan)) {
            left.line = tr("What a reading of %1 stopped while it ended what an upload left there was doing cannot "
                           "be read (%2 is damaged): its files and what the upload left beside them are left as "
                           "they are")
                            .arg(m_folder, name);
            // The database to upload again, as the list beside it names it.
            const std::optional<UploadLocks> named = database_listed(found.manifest);
            left.database = named ? std::optional(named->glid) : std::nullopt;
            const std::optional<QString> database =
                named && !named->database.isEmpty() ? std::optional(named->database) : database_name_of(left.database);
            left.line += QStringLiteral(". ") + left_advice(true, database, left.database, {});
            return left;
        }
        // The locks note its own step writes, which it may find left by an upload, may be anything
        // between.
        if (std::any_of(plan->steps.begin(), plan->steps.end(),
                        [](const PlanStep& step) { return step.kind == PlanStep::Kind::NOTE_LOCKS; }))
            for (ChangedFile& file : plan->files)
                if (file.name.compare(new_locks_file, Qt::CaseInsensitive) == 0)
                    file.any_between = true;
        plan->outcome.line = said_again(*plan);
        left.database = plan->outcome.database;
        const QString advice =
            left_advice(true, database_name_of(plan->outcome.database), plan->outcome.database, {});
        // Of a plan that names every file it found, what a stop left that it does not name is of
        // another: the plan is not of the stop left here.
        if (const QStringList foreign = plan->checked ? not_in_plan(*plan) : QStringList(); !foreign.isEmpty()) {
            left.line = tr("The plan %2 that a reading left on %1 is not of what the stopped upload left there: it does "
                           "not name %3, which the stop left beside the files: the plan, the files and what the "
                           "upload left beside them are left as they are")
                            .arg(m_folder, name, foreign.join(QStringLiteral(", "))) +
                        QStringLiteral(". ") + advice;
            return left;
        }
        FolderContents now;
        for (const ChangedFile& file : std::as_const(plan->files))
            now[file.name] = listed(read_whole(m_dir.filePath(file.name), m_seams));
        // Past its moves and put-backs, what the collector wrote since is kept.
        QStringList why;
        const std::optional<QStringList> written =
            carries_on_from(*plan, now) ? std::optional(QStringList()) : written_past_moves(*plan, now, why);
        if (!written) {
            for (const ChangedFile& file : std::as_const(plan->files))
                if (!file.any_between && now.value(file.name) != file.before && now.value(file.name) != file.after)
                    left.changed_since.append(file.name);
            if (why.isEmpty())
                why.append(tr("its steps do not lead from the files as they are to the end %1 planned").arg(name));
            left.line = tr("A reading of %1 stopped while it ended what an upload left there, and its files changed "
                           "since as neither that reading nor the collector changes them: %2. Its files and what the "
                           "upload left beside them are left as they are")
                            .arg(m_folder, why.join(QStringLiteral("; "))) +
                        QStringLiteral(". ") + advice;
            return left;
        }
        take_specs_of_list(*plan);
        const bool only_plan = std::all_of(plan->files.begin(), plan->files.end(), [&](const ChangedFile& file) {
            return now.value(file.name) == file.after || written->contains(file.name) ||
                   (file.any_between && now.value(file.name).size < 0);
        });
        return carry_out(*plan, false, *written, only_plan);
    }

    // Whether what a plan says the collector keeps of each record file as it leaves it is so of
    // every version of the file's contents there (as its staged file, its copy or the file itself),
    // and, of the form that holds it, said of every record file whose fields the collector writes.
    bool keeps_as_left(const ReadingPlan& plan) const
    {
        for (const ChangedFile& file : plan.files) {
            const RecordKind* kind = kind_of(file.name);
            if (!kind || !m_names.contains(file.name, Qt::CaseInsensitive) || file.after.size < 0)
                continue;
            const bool held = kind->written.how == CollectorWrites::How::FIELDS;
            if (plan.locks_of_list && held != file.held.has_value())
                return false;
            if (!file.held)
                continue;
            for (const QString& name : {file.name, staged_name(file.name), replaced_name(file.name)}) {
                const std::optional<QByteArray> bytes = read_whole(m_dir.filePath(name), m_seams);
                if (bytes && listed(bytes) == file.after && held_by_collector(kind->written, *bytes) != file.held)
                    return false;
            }
        }
        return true;
    }

    // Of a plan that takes the capture specifications of the locks it finishes from its list: the
    // list's, where the folder holds it as found; else the list is gone, and its locks were noted
    // before it went: as the folder's list of locks holds them, where no project took them since.
    void take_specs_of_list(ReadingPlan& plan)
    {
        std::optional<UploadLocks>& finished = plan.outcome.finished;
        if (!plan.locks_of_list || !finished || finished->every_spec)
            return;
        if (const std::optional<QString> list = name_in(listing(), manifest_file))
            if (const std::optional<QByteArray> text = read_whole(m_dir.filePath(*list), m_seams);
                text && listed(text) == plan.words.list) {
                if (const std::optional<UploadLocks>& locks = manifest_in(*text, m_names).locks)
                    finished->specs = locks->specs;
                return;
            }
        m_noted = true;
        try {
            for (const UploadLocks& noted : read_noted_locks(m_folder, m_seams))
                if (noted.glid == finished->glid)
                    finished->specs = noted.specs;
        } catch (const FileError& e) {
            log::warning(e.message());
        }
    }

    // The words of a plan, made again from what its reading found, in this reading's language.
    QString said_again(const ReadingPlan& plan) const
    {
        const PlanWords& words = plan.words;
        const std::optional<Manifest> manifest = list_of(words);
        const Plan again = stopped::plan_for(words.state);
        const Said said{again,           words.state,      manifest,   words.aside,
                        words.put_in,    words.put_back,   words.lost_back, words.kept,
                        plan.outcome.database, others_removed(plan.steps)};
        return line_of(said);
    }

    // What the words of a plan take of the list it found.
    std::optional<Manifest> list_of(const PlanWords& words) const
    {
        if (words.listed)
            return words.listed;
        if (words.list_text)
            return manifest_in(*words.list_text, m_names);
        return std::nullopt;
    }

    // The upload's database as the list at name names it; none where there is none that reads.
    std::optional<UploadLocks> database_listed(const std::optional<QString>& name) const
    {
        if (!name)
            return std::nullopt;
        try {
            if (const std::optional<QByteArray> text = read_whole(m_dir.filePath(*name), m_seams)) {
                const Manifest manifest = manifest_in(*text, m_names);
                return manifest.locks ? manifest.locks : manifest.database;
            }
        } catch (const FileError& e) {
            log::warning(e.message());
        }
        return std::nullopt;
    }

    // What is left in the folder of a stop that the plan does not name: neither the plan itself nor
    // the lists a reading writes on their way to their names.
    QStringList not_in_plan(const ReadingPlan& plan) const
    {
        const Leftovers left = leftovers_of(listing(), m_names);
        QStringList names = left.strays;
        if (left.manifest)
            names.append(*left.manifest);
        QStringList foreign;
        for (const QString& name : std::as_const(names)) {
            if (name.compare(new_plan_file, Qt::CaseInsensitive) == 0 ||
                name.compare(new_locks_file, Qt::CaseInsensitive) == 0)
                continue;
            if (std::none_of(plan.files.begin(), plan.files.end(),
                             [&](const ChangedFile& file) { return file.name == name; }))
                foreign.append(name);
        }
        return foreign;
    }

    // Whether what a plan does and says is what its reading would plan from what it found: its
    // steps in their order, the files it names as found, its end, the files it names, what stays
    // and what its words take of the list.
    bool agrees_with_its_words(const ReadingPlan& plan) const
    {
        const PlanWords& words = plan.words;
        const std::optional<Manifest> manifest = list_of(words);
        if ((words.state.list == FolderState::List::NONE) == manifest.has_value())
            return false;
        const Plan again = stopped::plan_for(words.state);
        if (again.files.size() != words.state.files.size())
            return false;
        // The names of what was found, as the plan has them.
        const auto name_of = [&](const QString& name) {
            for (const ChangedFile& file : plan.files)
                if (file.name.compare(name, Qt::CaseInsensitive) == 0)
                    return file.name;
            return name;
        };
        QList<Found> found;
        for (const stopped::FileState& f : words.state.files) {
            const auto kind = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const RecordKind& k) {
                return k.name.compare(f.name, Qt::CaseInsensitive) == 0;
            });
            if (kind == m_kinds.end())
                return false;
            const Staged* listed = manifest ? manifest->file(kind->name) : nullptr;
            found.append({kind->name,
                          f.target ? std::optional(f.name) : std::nullopt,
                          f.staged ? std::optional(name_of(staged_name(kind->name))) : std::nullopt,
                          f.kept ? std::optional(name_of(replaced_name(kind->name))) : std::nullopt,
                          f.marked ? std::optional(name_of(mark_name(kind->name))) : std::nullopt,
                          listed ? std::optional(listed->target) : std::nullopt,
                          &*kind,
                          {},
                          {},
                          {}});
        }
        // The strays it removes: the lists being written and the copies on their way back.
        Leftovers left;
        if (manifest)
            left.manifest = name_of(manifest_file);
        for (const PlanStep& step : plan.steps) {
            if (step.kind != PlanStep::Kind::REMOVE)
                continue;
            const bool stray =
                QStringList{new_locks_file, new_manifest_file, new_plan_file}.contains(step.name, Qt::CaseInsensitive) ||
                std::any_of(m_names.begin(), m_names.end(), [&](const QString& record) {
                    return step.name.compare(back_name(record), Qt::CaseInsensitive) == 0;
                });
            if (stray && !left.strays.contains(step.name))
                left.strays.append(step.name);
        }
        const bool aside = again.list == Plan::ListStep::SET_ASIDE;
        if (aside != !words.aside.isEmpty())
            return false;
        const ReadingPlan planned = plan_of(again, words.state, manifest, found, left, words.list, words.aside,
                                            plan.outcome.database, plan.outcome.finished);
        const StoppedWriteOutcome& said = plan.outcome;
        const StoppedWriteOutcome& foreseen = planned.outcome;
        if (planned.steps != plan.steps || said.end != foreseen.end || said.changed_since != foreseen.changed_since ||
            said.unchecked != foreseen.unchecked || said.lost != foreseen.lost || said.kept != foreseen.kept ||
            plan.keep != planned.keep || planned.words.put_in != words.put_in ||
            planned.words.put_back != words.put_back || planned.words.lost_back != words.lost_back ||
            planned.words.kept != words.kept)
            return false;
        // The database and the locks of a set finished, as the list acted upon names them.
        const std::optional<UploadLocks> named =
            again.by_list && manifest ? (manifest->locks ? manifest->locks : manifest->database) : std::nullopt;
        if (named && said.database != named->glid)
            return false;
        // Without a list that names it, the database is the one the records tell, where they are
        // still as found.
        if (!named)
            if (const std::optional<QList<Found>> records = with_bytes_as_found(words.state, found);
                records && database_of_records(*records) != said.database)
                return false;
        // The list, where the folder holds it as found, reads as the plan says it did.
        if (plan.checked && manifest && !list_as_found(plan, *manifest))
            return false;
        // Each file found that is still as found reads as the plan says it did.
        for (qsizetype i = 0; i < found.size(); ++i)
            if (!reads_as_found(words.state.files[i], *found[i].kind, found[i].target, found[i].kept))
                return false;
        return finishes_the_lists_locks(plan, again, manifest);
    }

    // The files found with their bytes, where each is still as the plan found it; none otherwise.
    std::optional<QList<Found>> with_bytes_as_found(const FolderState& state, QList<Found> found) const
    {
        for (qsizetype i = 0; i < found.size() && i < state.files.size(); ++i) {
            const stopped::FileState& f = state.files[i];
            Found& file = found[i];
            const auto as_found = [&](const std::optional<QString>& name, const std::optional<stopped::Contents>& was,
                                      std::optional<QByteArray>& bytes) {
                bytes = bytes_at(name);
                return contents_of(bytes) == was;
            };
            if (!as_found(file.target, f.target, file.target_bytes) ||
                !as_found(file.staged, f.staged, file.staged_bytes) || !as_found(file.kept, f.kept, file.kept_bytes))
                return std::nullopt;
        }
        return found;
    }

    // Whether the locks a plan finishes are those of the list it acts upon, or, without a whole
    // one, every capture specification the collector holds of the database it names (a damaged
    // list's, where that names one), as its reading planned them; and only of a set finished. Of a
    // plan of the first form, which holds the list's text, their capture specifications are the
    // list's too.
    static bool finishes_the_lists_locks(const ReadingPlan& plan, const Plan& again,
                                         const std::optional<Manifest>& manifest)
    {
        const std::optional<UploadLocks>& finished = plan.outcome.finished;
        if (!finished)
            return true;
        if (again.end != StoppedWriteEnd::FINISHED)
            return false;
        if (again.by_list && manifest && manifest->kind == FolderState::List::WHOLE) {
            const std::optional<UploadLocks>& locks = manifest->locks;
            return locks && finished->glid == locks->glid && finished->database == locks->database &&
                   finished->project == locks->project && !finished->every_spec &&
                   (plan.checked || finished->specs == locks->specs);
        }
        if (!finished->every_spec || !finished->specs.isEmpty() || finished->glid != plan.outcome.database)
            return false;
        // Named as the list's line of the database names it.
        const std::optional<UploadLocks> named = manifest ? manifest->database : std::nullopt;
        return !named || named->glid != finished->glid ||
               (finished->database == named->database && finished->project == named->project);
    }

    // Whether the folder's list, where it is as the plan found it, reads as the plan's words
    // take it: of the same kind, naming the same files, set and locks.
    bool list_as_found(const ReadingPlan& plan, const Manifest& words) const
    {
        const std::optional<QString> name = name_in(listing(), manifest_file);
        const std::optional<QByteArray> text = name ? read_whole(m_dir.filePath(*name), m_seams) : std::nullopt;
        if (!text || listed(text) != plan.words.list)
            return true;
        const Manifest read = manifest_in(*text, m_names);
        std::optional<UploadLocks> locks = read.locks;
        if (locks)
            locks->specs.clear();
        const auto same_files = [](const QList<Staged>& a, const QList<Staged>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Staged& x, const Staged& y) {
                return x.staged == y.staged && x.target == y.target && x.now == y.now && x.before == y.before;
            });
        };
        if (read.kind != words.kind || read.over_part_new != words.over_part_new || !same_files(read.files, words.files) ||
            read.set != words.set || locks != words.locks || read.database != words.database)
            return false;
        // The locks of a set finished by a whole list are the list's; a plan that takes their
        // capture specifications from the list holds none.
        if (!plan.outcome.finished || read.kind != FolderState::List::WHOLE || !read.locks)
            return true;
        UploadLocks finished = *plan.outcome.finished;
        if (plan.locks_of_list)
            finished.specs = read.locks->specs;
        return finished == *read.locks;
    }

    // Whether a file found, where its target and its copy are still as found, reads as the plan
    // says it did.
    bool reads_as_found(const stopped::FileState& f, const RecordKind& kind, const std::optional<QString>& target,
                        const std::optional<QString>& kept) const
    {
        if (target && f.target) {
            const std::optional<QByteArray> bytes = read_whole(m_dir.filePath(*target), m_seams);
            if (bytes && stopped::contents_of(*bytes) == *f.target) {
                const bool blank = is_blank(*bytes);
                if (f.target_blank != blank || f.target_reads != (!blank && kind.reads_whole && kind.reads_whole(*bytes)))
                    return false;
            }
        }
        if (kept && f.kept) {
            const std::optional<QByteArray> bytes = read_whole(m_dir.filePath(*kept), m_seams);
            if (bytes && stopped::contents_of(*bytes) == *f.kept &&
                f.kept_reads != (bytes->isEmpty() || (!is_blank(*bytes) && kind.reads_whole && kind.reads_whole(*bytes))))
                return false;
        }
        return true;
    }

    // Whether the folder's list is one an upload wrote over a set left part new since the plan
    // was made: neither the list the plan found nor the one it leaves.
    bool written_over(const ReadingPlan& plan, const std::optional<QString>& manifest) const
    {
        if (!manifest)
            return false;
        const std::optional<QByteArray> text = read_whole(m_dir.filePath(*manifest), m_seams);
        if (!text || !manifest_in(*text, m_names).over_part_new)
            return false;
        const Listed now = listed(text);
        return std::none_of(plan.files.begin(), plan.files.end(), [&](const ChangedFile& file) {
            return file.name.compare(*manifest, Qt::CaseInsensitive) == 0 && (file.before == now || file.after == now);
        });
    }

    // The locks of the set finished put on the device before the list that tells them goes: where
    // they cannot be noted, the reading stops there, and the next one tries again.
    void note_finished(const UploadLocks& locks) const
    {
        try {
            add_noted_locks(m_folder, locks, m_seams);
        } catch (const FileError& e) {
            throw NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading of "
                                 "the collector: %2")
                                  .arg(m_folder, e.message()),
                              e.code());
        }
    }

    void put_back(const QString& replaced, const QString& target) const
    {
        if (const std::optional<SystemRefusal> refused = m_seams.move(m_dir.filePath(replaced), target))
            throw NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                                 "of the collector: %2 cannot be put back: %3")
                                  .arg(m_folder, QFileInfo(target).fileName(), refused->text()),
                              refused->code());
    }

    // Puts the copy's bytes back over the target, the copy staying beside it: written whole under
    // a name of its own, then moved over the target in one move.
    void copy_back(const PlanStep& step, const QString& target) const
    {
        const QString back = m_dir.filePath(step.back);
        const auto refused = [&](const SystemRefusal& reason) {
            QFile::remove(back);
            return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                                  "of the collector: %2 cannot be put back from its copy: %3")
                                   .arg(m_folder, QFileInfo(target).fileName(), reason.text()),
                               reason.code());
        };
        const std::optional<QByteArray> bytes = read_whole(m_dir.filePath(step.name), m_seams);
        if (!bytes || listed(bytes) != step.contents)
            throw NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                                 "of the collector: %2 does not hold what the reading put in its place")
                                  .arg(m_folder, step.name));
        std::unique_ptr<QFile> file = m_seams.open(back);
        if (const std::optional<SystemRefusal> reason = write_whole(*file, *bytes))
            throw refused(*reason);
        file.reset();
        if (const std::optional<SystemRefusal> reason = m_seams.move(back, target))
            throw refused(*reason);
    }

    // Each target read again against what the plan put there: a step the volume took back, or
    // bytes it did not keep, leave everything for the next reading.
    void check_carried_out(const ReadingPlan& plan) const
    {
        for (const ChangedFile& file : plan.files) {
            if (file.any_between || !m_names.contains(file.name, Qt::CaseInsensitive))
                continue;
            if (listed(read_whole(m_dir.filePath(file.name), m_seams)) != file.after)
                throw NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next "
                                     "reading of the collector: %2 does not hold what the reading put in its place")
                                      .arg(m_folder, file.name));
        }
    }

    // A free name beside the manifest to set it aside under.
    QString free_aside_name(const QString& manifest) const
    {
        for (int n = 1; n <= 999; ++n) {
            const QString name = QStringLiteral("TVUPL%1.TVM").arg(n, 3, 10, QLatin1Char('0'));
            if (!listing().find(name))
                return name;
        }
        throw FileError(tr("%1 cannot be set aside: every name it could take is taken").arg(manifest));
    }

    QString reason_text(const std::optional<stopped::Reason>& reason) const
    {
        if (!reason)
            return {};
        using Why = stopped::Reason::Why;
        const QString& file = reason->file;
        switch (reason->why) {
        case Why::STAGED_MISSING: return tr("the staged %1 is missing").arg(staged_name(file));
        case Why::STAGED_UNMATCHED: return tr("the staged %1 does not match the upload list").arg(staged_name(file));
        case Why::STAGED_UNCHECKED: return tr("the staged %1 cannot be checked").arg(staged_name(file));
        case Why::CHANGED_SINCE_READ: return tr("%1 does not match what the upload read").arg(file);
        case Why::CHANGED_SINCE_MOVE: return tr("%1 does not match what the upload put in place").arg(file);
        case Why::MOVED_UNCHECKED: return tr("%1 had been put in place and cannot be checked").arg(file);
        case Why::COPY_UNMATCHED:
            return tr("the copy of %1 kept beside it is missing or does not match the upload list").arg(file);
        case Why::DATA_LOST: return tr("%1 lost its data after it was put in place").arg(file);
        case Why::DAMAGED: return tr("%1 does not read as whole records").arg(file);
        case Why::READ_UNCHECKED:
            return tr("%1 cannot be checked against what the upload read: neither its copy nor its line is left")
                .arg(file);
        case Why::HOLDS_NEITHER:
            return tr("%1 would hold neither its new contents nor old ones that its copy or its line bears out")
                .arg(file);
        case Why::BEFORE_PART_NEW:
            return tr("the files it replaced had been left part new by an upload stopped before it");
        }
        return file;
    }

    // The name of the stopped upload's database, as its list names it, or as the collector's
    // records and the names known tell.
    std::optional<QString> database_name(const Said& said) const
    {
        if (said.manifest && said.manifest->locks && said.manifest->locks->glid == said.database)
            return said.manifest->locks->database;
        if (said.manifest && said.manifest->database && said.manifest->database->glid == said.database)
            return said.manifest->database->database;
        if (said.database && m_database_names)
            return m_database_names(*said.database);
        return std::nullopt;
    }

    QString line_of(const Said& said) const
    {
        // What the list names; nothing where there is none.
        static const Manifest no_list;
        const Manifest& list = said.manifest ? *said.manifest : no_list;
        const Plan& plan = said.plan;
        const bool whole = said.state.list == FolderState::List::WHOLE;
        const auto joined = [](const QStringList& names) { return names.join(QStringLiteral(", ")); };
        QStringList lost;
        QStringList neither;
        bool may_have_written = false;
        for (const stopped::FilePlan& file : plan.files) {
            if (file.lost)
                lost.append(file.name);
            else if (file.neither)
                neither.append(file.name);
            may_have_written |= file.changed_since || file.unchecked;
        }
        const bool marks_alone = only_marks(plan, said.state);
        QStringList parts;
        // Whether the line says the set is as it was before the upload, copies back and all.
        bool as_before = false;
        if (plan.list == Plan::ListStep::SET_ASIDE) {
            QStringList named;
            for (const Staged& file : list.files)
                named.append(file.target);
            const bool nothing_beside = std::none_of(said.state.files.begin(), said.state.files.end(),
                                                     [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; });
            if (named.isEmpty())
                parts.append(tr("The upload list on %1 is damaged and names no file whole: it cannot be acted upon "
                                "and is set aside as %2")
                                 .arg(m_folder, said.aside));
            else if (nothing_beside && whole)
                parts.append(tr("The upload list on %1 names %2, but nothing else of an upload is there and none of "
                                "the files it names is as it lists them: it cannot be acted upon and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
            else if (nothing_beside)
                parts.append(tr("The upload list on %1 is damaged; it names %2, but nothing else of an upload is "
                                "there and none of the files it names is as it lists them: it cannot be acted upon "
                                "and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
            else if (whole)
                parts.append(tr("The upload list on %1 names %2, but none of the staged files and copies there is as "
                                "it lists them: it cannot be acted upon and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
            else
                parts.append(tr("The upload list on %1 is damaged; it names %2, but none of the staged files and "
                                "copies there is as it lists them: it cannot be acted upon and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
        }
        // The end is a sentence of its own; the parts after it are its clauses.
        const qsizetype end_at = parts.size();
        // Files that had moved in, taken back.
        const bool undone = std::any_of(plan.files.begin(), plan.files.end(), [](const stopped::FilePlan& file) {
            return file.left == stopped::FileLeft::MOVED && file.step != Step::NONE;
        });
        switch (plan.end) {
        case StoppedWriteEnd::SET_ASIDE:
        case StoppedWriteEnd::INTERRUPTED: break;
        case StoppedWriteEnd::FINISHED:
            if (marks_alone && !said.others.isEmpty())
                parts.append(tr("Marks left on %1 beside files an upload made, and %2, are removed: nothing else of "
                                "an upload is there")
                                 .arg(m_folder, joined(said.others)));
            else if (marks_alone)
                parts.append(tr("Marks left on %1 beside files an upload made are removed: nothing else of an upload "
                                "is there")
                                 .arg(m_folder));
            else if (!plan.by_list)
                parts.append(tr("Files left on %1 by an upload that had completed are removed").arg(m_folder));
            else if (whole && std::none_of(said.state.files.begin(), said.state.files.end(),
                                           [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; }))
                // Its list alone outlived it: it could not be removed when the upload ended.
                parts.append((list.files.size() == 1
                                  ? tr("The upload to %1 had put its file in place: its list of files, left on the "
                                       "collector, is removed")
                                  : tr("The upload to %1 had put its %n files in place: its list of files, left on "
                                       "the collector, is removed",
                                       "", int(list.files.size())))
                                 .arg(m_folder));
            else if (whole)
                parts.append((list.files.size() == 1
                                  ? tr("The upload stopped on %1 was finished: its file is in place")
                                  : tr("The upload stopped on %1 was finished: its %n files are in place", "",
                                       int(list.files.size())))
                                 .arg(m_folder));
            else if (said.put_in.isEmpty())
                parts.append(tr("The upload stopped on %1 was finished, though its list of files is damaged: its "
                                "files had all been put in place")
                                 .arg(m_folder));
            else
                parts.append(tr("The upload stopped on %1 was finished, though its list of files is damaged: %2 put "
                                "in place now")
                                 .arg(m_folder, joined(said.put_in)));
            break;
        case StoppedWriteEnd::UNDONE:
        case StoppedWriteEnd::REMOVED:
            if (said.state.files.isEmpty() && !said.manifest && lists_set_aside().isEmpty())
                parts.append(tr("Files an upload left on %1 are removed: nothing else of an upload is there")
                                 .arg(m_folder));
            else if (said.state.files.isEmpty() && !said.manifest)
                parts.append(tr("Files an upload left on %1 are removed; beside the files is still the list of an "
                                "upload set aside as %2, which cannot be acted upon and goes with the next upload")
                                 .arg(m_folder, lists_set_aside().join(QStringLiteral(", "))));
            else if (!plan.by_list)
                parts.append(tr("Files left on %1 by a failed upload are removed").arg(m_folder));
            else if ((as_before = whole))
                parts.append(tr("The upload stopped on %1 could not be finished (%2): it was undone: the files it had "
                                "replaced are as they were before it")
                                 .arg(m_folder, reason_text(plan.not_finished)));
            else if (const QStringList unknown = unchecked_lines(said); !unknown.isEmpty()) {
                // Of the files whose lines are lost, and of which nothing else is left, nothing tells.
                QStringList named;
                for (const Staged& file : list.files)
                    named.append(file.target);
                const QString cannot =
                    (unknown.size() == 1 ? tr("but %1 cannot be checked: its line of the list is lost, and nothing "
                                              "else of it is left")
                                         : tr("but %1 cannot be checked: their lines of the list are lost, and "
                                              "nothing else of them is left"))
                        .arg(joined(unknown));
                if ((as_before = undone))
                    parts.append(tr("The upload stopped on %1 could not be finished (%2), its list of files being "
                                    "damaged: it was undone as far as its list tells: %3 are as they were before it, "
                                    "%4")
                                     .arg(m_folder, reason_text(plan.not_finished), joined(named), cannot));
                else
                    parts.append(tr("Files left on %1 by a failed upload are removed: its list of files is damaged, "
                                    "and none of the files it names (%2) had been put in place, %3")
                                     .arg(m_folder, joined(named), cannot));
            } else if ((as_before = undone))
                parts.append(tr("The upload stopped on %1 could not be finished (%2), its list of files being "
                                "damaged: it was undone: the files it had replaced are as they were before it")
                                 .arg(m_folder, reason_text(plan.not_finished)));
            else
                // A file it made new leaves no copy to tell whether it moved in.
                parts.append(tr("Files left on %1 by a failed upload are removed: its list of files is damaged, and "
                                "none of the files it was replacing had been put in place")
                                 .arg(m_folder));
            break;
        case StoppedWriteEnd::LEFT:
            if (!lost.isEmpty()) {
                parts.append(tr("The upload stopped on %1 can be neither finished nor undone: %2 lost its data, and "
                                "neither its new contents nor a copy of it as it was are left: no reading can bring "
                                "it back")
                                 .arg(m_folder, joined(lost)));
                if (!neither.isEmpty())
                    parts.append(tr("neither its new contents nor old ones that a copy or the list bears out are in "
                                    "%1")
                                     .arg(joined(neither)));
            } else if (!neither.isEmpty())
                parts.append(tr("The upload stopped on %1 can be neither finished nor undone: neither its new contents "
                                "nor old ones that a copy or the list bears out are in %2; its files and the copies "
                                "kept beside them are left as they are")
                                 .arg(m_folder, joined(neither)));
            else if (!plan.by_list)
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3) without its "
                                "list of files: its files and the copies kept beside them are left as they are")
                                 .arg(m_folder, reason_text(plan.not_finished), reason_text(plan.not_undone)));
            else if (whole)
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3): its files "
                                "and the copies kept beside them are left as they are")
                                 .arg(m_folder, reason_text(plan.not_finished), reason_text(plan.not_undone)));
            else
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3), its list of "
                                "files being damaged: its files and the copies kept beside them are left as they are")
                                 .arg(m_folder, reason_text(plan.not_finished), reason_text(plan.not_undone)));
            break;
        }
        const qsizetype sentence_at = parts.size() > end_at ? end_at : 0;
        if (!said.put_back.isEmpty() && !as_before)
            parts.append(tr("%1 was missing and is put back from the copy kept beside it").arg(joined(said.put_back)));
        if (!said.lost.isEmpty() && !as_before)
            parts.append(
                tr("%1 had lost its data and is put back from the copy kept beside it").arg(joined(said.lost)));
        if (!said.kept.isEmpty())
            parts.append(tr("its copy %1 is kept: the file beside it does not read as whole records").arg(joined(said.kept)));
        const std::optional<QString> database = database_name(said);
        // Of a set finished whose list cannot tell what it wrote, the records may.
        const bool locked_by_list = plan.by_list && (whole || list.database);
        const bool finished_set = std::any_of(said.state.files.begin(), said.state.files.end(),
                                              [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; });
        if (plan.end == StoppedWriteEnd::FINISHED && finished_set && !marks_alone && !locked_by_list && !said.database)
            parts.append(tr("what it wrote is locked in the project only by uploading its database again"));
        QString line = parts.mid(0, sentence_at).join(QStringLiteral("; "));
        if (const QString end = parts.mid(sentence_at).join(QStringLiteral("; ")); !end.isEmpty())
            line = line.isEmpty() ? end : line + QStringLiteral(". ") + end;
        // A line that begins with a clause begins a sentence all the same.
        if (!line.isEmpty())
            line[0] = line[0].toUpper();
        if (plan.end == StoppedWriteEnd::LEFT)
            line += QStringLiteral(". ") + left_advice(may_have_written, database, said.database, lost);
        else if (!unchecked_lines(said).isEmpty())
            line += QStringLiteral(". ") + left_advice(false, database, said.database, {});
        return line;
    }

    // The lists set aside in the folder.
    QStringList lists_set_aside() const
    {
        QStringList aside;
        for (const QString& name : QDir(m_folder).entryList(QDir::Files))
            if (is_set_aside_name(name))
                aside.append(name);
        return aside;
    }

    // The files of a set undone under a damaged list whose lines are lost and of which nothing
    // else is left: the list names them in its set line alone.
    static QStringList unchecked_lines(const Said& said)
    {
        if (!said.manifest || said.state.list != FolderState::List::DAMAGED || !said.plan.by_list ||
            (said.plan.end != StoppedWriteEnd::UNDONE && said.plan.end != StoppedWriteEnd::REMOVED))
            return {};
        QStringList unknown;
        for (const QString& name : said.manifest->set) {
            if (said.manifest->file(name))
                continue;
            const auto of_it = [&](const stopped::FileState& f) {
                return f.name.compare(name, Qt::CaseInsensitive) == 0 && (f.staged || f.kept || f.marked);
            };
            const bool left = std::any_of(said.state.files.begin(), said.state.files.end(), of_it);
            if (!left)
                unknown.append(name);
        }
        return unknown;
    }

    // What to do with a set left as it is. Where every file is as the list or the copies tell, the
    // collector wrote none of them. A database no name is known of is named by its id, from the
    // project that made it; of one no list or record tells, where files lost their data, each
    // whose records they held, which the reading then names.
    QString left_advice(bool may_have_written, const std::optional<QString>& database,
                        const std::optional<std::uint64_t>& glid, const QStringList& lost) const
    {
        const auto joined = [](const QStringList& names) { return names.join(QStringLiteral(", ")); };
        const bool named = database && !database->isEmpty();
        QString advice;
        if (may_have_written)
            advice = named ? tr("Download the collector's measurements into the project first, in case it "
                                "measured since, then upload the database %1 again before using the collector: "
                                "that upload writes a whole set")
                                 .arg(*database)
                     : glid
                         ? tr("Download the collector's measurements into the project first, in case it measured "
                              "since, then upload the database with the id %1 again from the project that made "
                              "it before using the collector: that upload writes a whole set")
                               .arg(*glid)
                     : !lost.isEmpty()
                         ? tr("Download the collector's measurements into the project first, in case it measured "
                              "since, then upload again each database whose records %1 held before using the "
                              "collector: each upload writes a whole set")
                               .arg(joined(lost))
                         : tr("Download the collector's measurements into the project first, in case it measured "
                              "since, then upload its database again before using the collector: that upload "
                              "writes a whole set");
        else
            advice = named ? tr("Upload the database %1 again before using the collector: that upload writes a "
                                "whole set")
                                 .arg(*database)
                     : glid
                         ? tr("Upload the database with the id %1 again from the project that made it before "
                              "using the collector: that upload writes a whole set")
                               .arg(*glid)
                     : !lost.isEmpty()
                         ? tr("Upload again each database whose records %1 held before using the collector: each "
                              "upload writes a whole set")
                               .arg(joined(lost))
                         : tr("Upload its database again before using the collector: that upload writes a whole "
                              "set");
        // No upload writes the collector's settings: without them it is read no more.
        const QString settings = QLatin1String(GlobalSettings::default_name);
        if (lost.contains(settings, Qt::CaseInsensitive))
            advice = settings_lost_text(settings);
        return advice;
    }

    std::optional<QString> database_name_of(const std::optional<std::uint64_t>& glid) const
    {
        if (glid && m_database_names)
            return m_database_names(*glid);
        return std::nullopt;
    }

    QString m_folder;
    QDir m_dir;
    const QList<RecordKind>& m_kinds;
    QStringList m_names;
    const WriteSeams& m_seams;
    const DatabaseNames& m_database_names;
    // Whether the locks of the set the plan carried on finishes were noted before its list went.
    bool m_noted = false;
    mutable std::optional<FolderListing> m_listing;
};

}  // namespace

bool is_back_name(const QString& name)
{
    return name.endsWith(back_extension, Qt::CaseInsensitive);
}

Leftovers leftovers_of(const FolderListing& listing, const QStringList& record_names)
{
    Leftovers left;
    for (const QString& name : {QString(new_locks_file), QString(new_manifest_file), QString(new_plan_file)})
        if (const std::optional<QString> file = name_in(listing, name))
            left.strays.append(*file);
    for (const QString& name : record_names)
        for (const QString& kept : {staged_name(name), replaced_name(name), mark_name(name), back_name(name)})
            if (const std::optional<QString> file = name_in(listing, kept))
                left.strays.append(*file);
    left.manifest = name_in(listing, manifest_file);
    left.plan = name_in(listing, plan_file);
    return left;
}

std::optional<StoppedWriteOutcome> end_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                     const WriteSeams& seams, const DatabaseNames& names,
                                                     const FolderListing* listing)
{
    return StoppedWrite(folder, records, seams, names, listing).finish();
}

}  // namespace tervalis::pellix::detail
