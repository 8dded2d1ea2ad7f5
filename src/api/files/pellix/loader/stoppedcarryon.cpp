#include "api/files/pellix/loader/stoppedcarryon.h"

#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stoppedcarryout.h"
#include "api/files/pellix/loader/stoppeddecision.h"
#include "api/files/pellix/loader/stoppedsnapshot.h"
#include "api/files/pellix/loader/stoppedwords.h"
#include "utils/log.h"

#include <algorithm>

namespace tervalis::pellix::detail {
namespace {

using FolderState = stopped::FolderState;
using Plan = stopped::Plan;

// A plan an earlier reading left, taken up: believed only whole, agreeing with its words and of
// the folder it is in, and carried on past what the collector wrote since.
class CarryOn {
public:
    explicit CarryOn(StoppedFolder& folder) : m_folder(folder), m_words(folder) {}

    // Why a file of the plan, neither as the plan found it nor as it leaves it, is not one the
    // collector made of what the plan leaves (not_made_by_collector); none where it may be. A
    // version of the file the plan knows (as its upload list or copy had it before, as the upload
    // staged it, as the reading found it) is not the collector's.
    std::optional<QString> not_collectors(const ReadingPlan& plan, const ChangedFile& file) const
    {
        const RecordKind* kind = m_folder.kind_of(file.name);
        if (!kind || !m_folder.is_record(file.name))
            return m_words.not_named_record(file.name);
        const std::optional<QByteArray> bytes = m_folder.read(file.name);
        if (!bytes)
            return m_words.missing(file.name);
        if (file.after.size < 0)
            return m_words.there_though_removed(file.name);
        if (const std::optional<QString> known = known_version(plan, file, listed(bytes)))
            return known;
        const GivenVersion left{file.after.size, file.after.sum, file.held ? file.held : held_beside(*kind, file)};
        if (const std::optional<NotMade> why = not_made_by_collector(kind->written, kind->reads_whole, left, *bytes,
                                                                     m_folder.collector_databases()))
            return m_words.not_made(file.name, *why, StoppedWords::Given::LEFT);
        return std::nullopt;
    }

    // Where the folder shows that a plan that cannot be carried on is not of it, what says so; none
    // where the folder is its own, changed since. The program's own files beside the record files
    // are written by an upload or a reading alone: one the plan found that is neither as it found it
    // nor as it leaves it is another stop's, and one that is ties the plan to the folder. So does a
    // record file that holds what the plan found or leaves, what its list says the upload read or put
    // in place, or what the collector could have made of what the plan leaves; where nothing does,
    // the plan is not of the folder. Where none of the program's own files it names is left, its
    // reading had passed its moves: a record file as it found it, or as its upload read or put it,
    // then ties it only where every record file holds a version it knows (a set put back), not
    // beside files it knows nothing of (one alike in every folder, as a GLOBALS.DAT of the
    // collector's record alone).
    std::optional<QString> not_of_this_folder(const ReadingPlan& plan, const QString& name,
                                              const FolderContents& now) const
    {
        const bool own_gone = own_files_gone(plan, now);
        QStringList records;
        bool tied = false;
        bool found_or_listed = false;
        bool each_known = true;
        for (const ChangedFile& file : plan.files) {
            const Listed held = now.value(file.name);
            // A measurement file is much alike in every folder, and tells none.
            if (watched(plan, file))
                continue;
            if (!m_folder.is_record(file.name)) {
                if (!file.any_between && held.size >= 0 && held != file.before && held != file.after)
                    return m_words.plan_foreign_file(name, file.name);
                tied = tied || (held.size >= 0 && !file.any_between);
                continue;
            }
            records.append(file.name);
            bool known = held == file.before;
            for (const stopped::FileState& found : plan.words.state.files)
                if (found.name.compare(file.name, Qt::CaseInsensitive) == 0 && found.line)
                    known = known || held == Listed{found.line->now.size, found.line->now.sum} ||
                            (found.line->before && held == Listed{found.line->before->size, found.line->before->sum});
            // Once tied, no file need be read for it.
            const bool left = !tied && (held == file.after || !not_collectors(plan, file));
            tied = tied || left;
            found_or_listed = found_or_listed || known;
            each_known = each_known && (known || left);
        }
        tied = tied || (found_or_listed && (!own_gone || each_known));
        if (tied || records.isEmpty())
            return std::nullopt;
        return m_words.plan_not_of_folder(name, records, own_gone);
    }

    // Whether none of the program's own files the plan names beside the record files is left, as a
    // reading past its moves leaves them, and as a plan put in a folder not its own finds them.
    bool own_files_gone(const ReadingPlan& plan, const FolderContents& now) const
    {
        return std::none_of(plan.files.begin(), plan.files.end(), [&](const ChangedFile& file) {
            return !m_folder.is_record(file.name) && now.value(file.name).size >= 0;
        });
    }

    // Whether the plan only watches the file: one the collector only appends to, which no step
    // touches.
    bool watched(const ReadingPlan& plan, const ChangedFile& file) const
    {
        const RecordKind* kind = m_folder.kind_of(file.name);
        return kind && kind->written.how == CollectorWrites::How::APPENDS && untouched(plan, file);
    }

    // What the collector keeps of a record file as a plan that does not say it leaves it: as a copy
    // or staged file beside it that holds what the plan leaves shows it; none where none does.
    std::optional<HeldByCollector> held_beside(const RecordKind& kind, const ChangedFile& file) const
    {
        for (const QString& name : {replaced_name(file.name), staged_name(file.name)})
            if (const std::optional<QByteArray> bytes = m_folder.read(name); bytes && listed(bytes) == file.after)
                return held_by_collector(kind.written, *bytes);
        return std::nullopt;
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
                return m_words.known_version(file.name, true, false);
            if (same(found.staged) || (found.line && same(found.line->now)))
                return m_words.known_version(file.name, false, false);
        }
        if (held == file.before)
            return m_words.known_version(file.name, false, true);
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
        const std::optional<QByteArray> text = m_folder.read(name);
        std::optional<ReadingPlan> plan = text ? plan_in(*text) : std::nullopt;
        if (plan && written_over(*plan, found.manifest)) {
            // An upload was written over what the reading left: its list tells the set.
            const std::optional<SystemRefusal> removal = remove_file(m_folder.file_path(name));
            m_folder.forget_listing();
            if (removal)
                throw not_removed(m_folder.file_path(name), *removal);
            if (const std::optional<SystemRefusal> refused = m_folder.seams().sync(m_folder.path()))
                throw m_words.ended_not_synced(*refused);
            Leftovers without = found;
            without.plan.reset();
            return detail::carry_out(m_folder, first_reading_plan(m_folder, without), true);
        }
        StoppedWriteOutcome left;
        left.end = StoppedWriteEnd::LEFT;
        left.kept = true;
        if (!plan || !holds_together(*plan, m_folder.names()) || !agrees_with_its_words(*plan) ||
            !keeps_as_left(*plan)) {
            left.line = m_words.plan_damaged(name);
            // The database to upload again, as the list beside it names it.
            const std::optional<UploadLocks> named = database_listed(found.manifest);
            left.database = named ? std::optional(named->glid) : std::nullopt;
            const std::optional<QString> database = named && !named->database.isEmpty()
                                                        ? std::optional(named->database)
                                                        : m_folder.database_name_of(left.database);
            left.line += QStringLiteral(". ") + m_words.left_advice(true, database, left.database, {});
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
        // Not kept in the plan: told again from what its reading found.
        plan->outcome.not_collectors = not_collectors_of(stopped::plan_for(plan->words.state), plan->words.state);
        left.database = plan->outcome.database;
        const QString advice =
            m_words.left_advice(true, m_folder.database_name_of(plan->outcome.database), plan->outcome.database, {});
        // Of a plan that names every file it found, what a stop left that it does not name is of
        // another: the plan is not of the stop left here.
        if (const QStringList foreign = plan->checked ? not_in_plan(*plan) : QStringList(); !foreign.isEmpty()) {
            left.line = m_words.plan_foreign(name, foreign) + QStringLiteral(". ") + advice;
            return left;
        }
        FolderContents now;
        // A file the plan only watches that the collector appended to is its write, whether or not
        // the steps were taken: nothing moves over it.
        QStringList appended;
        for (const ChangedFile& file : std::as_const(plan->files)) {
            now[file.name] = listed(m_folder.read(file.name));
            if (now[file.name] != file.after && watched(*plan, file) && !not_collectors(*plan, file)) {
                appended.append(file.name);
                now[file.name] = file.after;
            }
        }
        // Past its moves and put-backs, what the collector wrote since is kept.
        QStringList why;
        const std::optional<QStringList> written =
            carries_on_from(*plan, now) ? std::optional(QStringList()) : written_past_moves(*plan, now, why);
        if (!written) {
            left.changed_since_plan = name;
            for (const ChangedFile& file : std::as_const(plan->files))
                if (!file.any_between && now.value(file.name) != file.before && now.value(file.name) != file.after) {
                    left.changed_since.append(file.name);
                    if (not_collectors(*plan, file))
                        left.not_collectors.append(file.name);
                }
            if (why.isEmpty())
                why.append(m_words.steps_lead_elsewhere(name));
            // Tied to the folder by its record files alone, the plan may be another's as well.
            const std::optional<QString> foreign = not_of_this_folder(*plan, name, now);
            const QString changed = own_files_gone(*plan, now) ? m_words.not_of_folder_or_changed(name, why)
                                                               : m_words.changed_since_plan(why);
            left.line = foreign.value_or(changed) + QStringLiteral(". ") + advice;
            return left;
        }
        const bool specs_named = take_specs_of_list(*plan);
        const bool only_plan = std::all_of(plan->files.begin(), plan->files.end(), [&](const ChangedFile& file) {
            return now.value(file.name) == file.after || written->contains(file.name) ||
                   (file.any_between && now.value(file.name).size < 0);
        });
        // A plan with steps left had not ended its reading, so no project took its locks: where
        // nothing names them, the words say how they are locked. Of one that had, a project may have,
        // or its reading was stopped before it noted them: the words hold either way.
        QStringList locks;
        if (!specs_named)
            locks.append(only_plan ? m_words.locked_unless_taken() : m_words.locked_by_upload_again());
        // The collector's writes since, with those the reading found, said once.
        plan->outcome.line = said_again(*plan, *written + appended, locks);
        return detail::carry_out(m_folder, *plan, false, *written + appended, only_plan, m_noted);
    }

    // Of the plan found, where it is believed as carry_on believes it, each record file there that is
    // neither as it found it nor as it leaves it, nor as the collector held it before the upload (as
    // the copy or the line of the list the plan found had it: a version put back), and that the
    // collector could not have made of what it leaves (not_collectors). A measurement file, which no
    // upload writes or builds on, is the reading's to say.
    QStringList not_left_by_plan(const Leftovers& found) const
    {
        const std::optional<QByteArray> text = m_folder.read(*found.plan);
        const std::optional<ReadingPlan> plan = text ? plan_in(*text) : std::nullopt;
        if (!plan || written_over(*plan, found.manifest) || !holds_together(*plan, m_folder.names()) ||
            !agrees_with_its_words(*plan) || !keeps_as_left(*plan))
            return {};
        QStringList files;
        for (const ChangedFile& file : plan->files) {
            const RecordKind* kind = m_folder.kind_of(file.name);
            if (!kind || !m_folder.is_record(file.name) || kind->written.how == CollectorWrites::How::APPENDS ||
                file.any_between || file.after.size < 0)
                continue;
            const Listed held = listed(m_folder.read(file.name));
            if (held.size >= 0 && held != file.before && held != file.after && !held_before(*plan, file, held) &&
                not_collectors(*plan, file))
                files.append(file.name);
        }
        return files;
    }

    // Whether held is the file as the collector held it before the upload, as the plan found its
    // copy or the list's line of it.
    static bool held_before(const ReadingPlan& plan, const ChangedFile& file, const Listed& held)
    {
        const auto same = [&](const std::optional<stopped::Contents>& contents) {
            return contents && Listed{contents->size, contents->sum} == held;
        };
        return std::any_of(plan.words.state.files.begin(), plan.words.state.files.end(),
                           [&](const stopped::FileState& found) {
                               return found.name.compare(file.name, Qt::CaseInsensitive) == 0 &&
                                      (same(found.kept) || (found.line && same(found.line->before)));
                           });
    }

    // Whether what a plan says the collector keeps of each record file as it leaves it is so of
    // every version of the file's contents there (as its staged file, its copy or the file itself),
    // and, of the form that holds it, said of every record file whose fields the collector writes.
    bool keeps_as_left(const ReadingPlan& plan) const
    {
        // The list the plan found, where the folder still holds it: what it says the collector keeps
        // of each file's new contents.
        std::optional<Manifest> list;
        if (plan.words.list)
            if (const std::optional<QString> name = name_in(m_folder.listing(), manifest_file))
                if (const std::optional<QByteArray> text = m_folder.read(*name);
                    text && listed(text) == *plan.words.list)
                    list = manifest_in(*text, m_folder.names());
        for (const ChangedFile& file : plan.files) {
            const RecordKind* kind = m_folder.kind_of(file.name);
            if (!kind || !m_folder.is_record(file.name) || file.after.size < 0)
                continue;
            const bool held = kind->written.how == CollectorWrites::How::FIELDS;
            if (plan.locks_of_list && held != file.held.has_value())
                return false;
            if (!file.held)
                continue;
            for (const QString& name : {file.name, staged_name(file.name), replaced_name(file.name)}) {
                const std::optional<QByteArray> bytes = m_folder.read(name);
                if (bytes && listed(bytes) == file.after && held_by_collector(kind->written, *bytes) != file.held)
                    return false;
            }
            const Staged* line = list ? list->file(file.name) : nullptr;
            if (line && line->held && line->now == file.after && line->held != file.held)
                return false;
        }
        return true;
    }

    // Of a plan that takes the capture specifications of the locks it finishes from its list: the
    // list's, where the folder holds it as found; else the list is gone, and its locks were noted
    // before it went: as the folder's list of locks holds them, where no project took them since.
    // False where neither holds them.
    bool take_specs_of_list(ReadingPlan& plan)
    {
        std::optional<UploadLocks>& finished = plan.outcome.finished;
        if (!plan.locks_of_list || !finished || finished->every_spec)
            return true;
        if (const std::optional<QString> list = name_in(m_folder.listing(), manifest_file))
            if (const std::optional<QByteArray> text = m_folder.read(*list);
                text && listed(text) == plan.words.list) {
                if (const std::optional<UploadLocks>& locks = manifest_in(*text, m_folder.names()).locks)
                    finished->specs = locks->specs;
                return true;
            }
        m_noted = true;
        try {
            for (const UploadLocks& noted : read_noted_locks(m_folder.path(), m_folder.seams()))
                if (noted.glid == finished->glid) {
                    finished->specs = noted.specs;
                    return true;
                }
        } catch (const FileError& e) {
            log::warning(e.message());
        }
        return false;
    }

    // The words of a plan, made again from what its reading found, in this reading's language.
    QString said_again(const ReadingPlan& plan, const QStringList& written = {}, const QStringList& clauses = {}) const
    {
        const PlanWords& words = plan.words;
        const std::optional<Manifest> manifest = list_of(words);
        const Plan again = stopped::plan_for(words.state);
        const Said said{again,           words.state,      manifest,   words.aside,
                        words.put_in,    words.put_back,   words.lost_back, words.kept,
                        plan.outcome.database, others_removed(m_folder, plan.steps), written, clauses};
        return m_words.line_of(said);
    }

    // What the words of a plan take of the list it found.
    std::optional<Manifest> list_of(const PlanWords& words) const
    {
        if (words.listed)
            return words.listed;
        if (words.list_text)
            return manifest_in(*words.list_text, m_folder.names());
        return std::nullopt;
    }

    // The upload's database as the list at name names it; none where there is none that reads.
    std::optional<UploadLocks> database_listed(const std::optional<QString>& name) const
    {
        if (!name)
            return std::nullopt;
        try {
            if (const std::optional<QByteArray> text = m_folder.read(*name)) {
                const Manifest manifest = manifest_in(*text, m_folder.names());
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
        const Leftovers left = leftovers_of(m_folder.listing(), m_folder.names());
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
            const auto kind = std::find_if(m_folder.kinds().begin(), m_folder.kinds().end(), [&](const RecordKind& k) {
                return k.name.compare(f.name, Qt::CaseInsensitive) == 0;
            });
            if (kind == m_folder.kinds().end())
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
                QStringList{new_locks_file, new_manifest_file, new_plan_file}.contains(step.name,
                                                                                      Qt::CaseInsensitive) ||
                std::any_of(m_folder.names().begin(), m_folder.names().end(), [&](const QString& record) {
                    return step.name.compare(back_name(record), Qt::CaseInsensitive) == 0;
                });
            if (stray && !left.strays.contains(step.name))
                left.strays.append(step.name);
        }
        const bool aside = again.list == Plan::ListStep::SET_ASIDE;
        if (aside != !words.aside.isEmpty())
            return false;
        const ReadingPlan planned = plan_of(m_folder, again, words.state, manifest, found, left, words.list,
                                            words.aside, plan.outcome.database, plan.outcome.finished);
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
            if (const std::optional<QList<Found>> records = with_bytes_as_found(m_folder, words.state, found);
                records && database_of_records(*records) != said.database)
                return false;
        // The list, where the folder holds it as found, reads as the plan says it did.
        if (plan.checked && manifest && !list_as_found(plan, *manifest))
            return false;
        // Each file found that is still as found reads as the plan says it did.
        for (qsizetype i = 0; i < found.size(); ++i)
            if (!reads_as_found(m_folder, words.state.files[i], *found[i].kind, found[i].target, found[i].kept))
                return false;
        return finishes_the_lists_locks(plan, again, manifest);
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
        const std::optional<QString> name = name_in(m_folder.listing(), manifest_file);
        const std::optional<QByteArray> text = name ? m_folder.read(*name) : std::nullopt;
        if (!text || listed(text) != plan.words.list)
            return true;
        const Manifest read = manifest_in(*text, m_folder.names());
        // The list's locks as the words take them: without capture specifications.
        const auto same_locks = [](const std::optional<UploadLocks>& read, const std::optional<UploadLocks>& taken) {
            if (!read || !taken)
                return read.has_value() == taken.has_value();
            return read->glid == taken->glid && read->database == taken->database &&
                   read->project == taken->project && read->every_spec == taken->every_spec && taken->specs.isEmpty();
        };
        const auto same_files = [](const QList<Staged>& a, const QList<Staged>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Staged& x, const Staged& y) {
                return x.staged == y.staged && x.target == y.target && x.now == y.now && x.before == y.before;
            });
        };
        if (read.kind != words.kind || read.over_part_new != words.over_part_new ||
            !same_files(read.files, words.files) || read.set != words.set || !same_locks(read.locks, words.locks) ||
            read.database != words.database)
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


    // Whether the folder's list is one an upload wrote over a set left part new since the plan
    // was made: neither the list the plan found nor the one it leaves.
    bool written_over(const ReadingPlan& plan, const std::optional<QString>& manifest) const
    {
        if (!manifest)
            return false;
        const std::optional<QByteArray> text = m_folder.read(*manifest);
        if (!text || !manifest_in(*text, m_folder.names()).over_part_new)
            return false;
        const Listed now = listed(text);
        return std::none_of(plan.files.begin(), plan.files.end(), [&](const ChangedFile& file) {
            return file.name.compare(*manifest, Qt::CaseInsensitive) == 0 && (file.before == now || file.after == now);
        });
    }

private:
    StoppedFolder& m_folder;
    StoppedWords m_words;
    // Whether the locks of the set the plan carried on finishes were noted before its list went.
    bool m_noted = false;
};

}  // namespace

StoppedWriteOutcome carry_on(StoppedFolder& folder, const Leftovers& found)
{
    return CarryOn(folder).carry_on(found);
}

QStringList not_left_by_plan(StoppedFolder& folder, const Leftovers& found)
{
    return CarryOn(folder).not_left_by_plan(found);
}

}  // namespace tervalis::pellix::detail
