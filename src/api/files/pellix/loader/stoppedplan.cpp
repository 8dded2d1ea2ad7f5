#include "api/files/pellix/loader/stoppedplan.h"

#include <QCryptographicHash>

#include <algorithm>
#include <variant>

namespace tervalis::pellix::stopped {
namespace {

using Why = Reason::Why;
using Step = FilePlan::Step;

bool missing(const FileState& f)
{
    return !f.target || f.target_blank;
}

bool holds(const std::optional<Contents>& file, const std::optional<Contents>& contents)
{
    return file && contents && *file == *contents;
}

// Whether the file's line is borne out by a file the upload itself left: its staged file, its
// copy, or the mark of a file it makes.
bool ties(const FileState& f)
{
    return f.line && (holds(f.staged, f.line->now) || holds(f.kept, f.line->before) || (f.marked && !f.line->before));
}

// Whether what the stop left of the file belies its line: a staged file of other contents, a copy
// of other contents or of a file it says the upload makes, a mark of one it says it replaces.
bool belies(const FileState& f)
{
    if (!f.line)
        return false;
    return (f.staged && *f.staged != f.line->now) || (f.kept && !holds(f.kept, f.line->before)) ||
           (f.marked && f.line->before);
}
// A file as the plan weighs it.
class Weighed {
public:
    // by_list: whether the list's lines are acted upon, the list being this folder's. A line
    // whose checksum was damaged then matches nothing, and nothing is done on its word.
    Weighed(const FileState& f, bool by_list) : m_f(&f), m_line(by_list && f.line)
    {
        m_left = m_line ? by_line() : by_leftovers();
    }

    // Whether the stop left anything of it that the plan weighs.
    bool in_set() const { return m_line || m_f->staged || m_f->kept || m_f->marked; }
    FileLeft left() const { return m_left; }

    bool staged_ok() const { return m_line && holds(m_f->staged, m_f->line->now); }
    // Without a line, a copy is trusted only to go back where nothing else is.
    bool kept_ok() const { return m_f->kept && (!m_line || holds(m_f->kept, m_f->line->before)); }
    bool made_new() const { return m_line ? !m_f->line->before : m_f->marked && !m_f->kept; }

    // Why it cannot end with its new contents; none when it can.
    std::optional<Why> cannot_finish() const
    {
        switch (m_left) {
        case FileLeft::MOVED:
        case FileLeft::MOVED_CHANGED: return std::nullopt;
        case FileLeft::UNMOVED:
        case FileLeft::MISSING:
            if (staged_ok())
                return std::nullopt;
            return m_line ? Why::STAGED_UNMATCHED : Why::STAGED_UNCHECKED;
        case FileLeft::UNMOVED_CHANGED: return compared() ? Why::CHANGED_SINCE_READ : Why::READ_UNCHECKED;
        case FileLeft::STAGED_LOST: return Why::STAGED_MISSING;
        case FileLeft::MOVED_LOST: return m_f->target ? Why::DATA_LOST : Why::STAGED_MISSING;
        case FileLeft::MOVED_OTHER: return Why::NOT_MADE_SINCE_MOVE;
        case FileLeft::MOVED_DAMAGED: break;
        }
        return Why::DAMAGED;
    }

    // The step that takes it back to what it was, or why there is none.
    std::variant<Step, Why> undo_step() const
    {
        switch (m_left) {
        case FileLeft::UNMOVED:
            // A blank file where the collector had none goes.
            return made_new() && m_f->target ? Step::REMOVE_TARGET : Step::NONE;
        case FileLeft::UNMOVED_CHANGED:
            // Left as it is, it is the collector's change of what the upload read, or nothing tells.
            if (m_f->not_from_read)
                return Why::NOT_MADE_SINCE_READ;
            return Step::NONE;
        case FileLeft::STAGED_LOST: return Step::NONE;
        case FileLeft::MOVED:
            if (made_new())
                return Step::REMOVE_TARGET;
            return kept_ok() ? std::variant<Step, Why>(Step::PUT_BACK) : Why::COPY_UNMATCHED;
        case FileLeft::MISSING:
        case FileLeft::MOVED_LOST:
            if (made_new())
                return m_f->target ? Step::REMOVE_TARGET : Step::NONE;
            // Over nothing, a copy of whole records goes back, whatever its line says: a reading that
            // cannot end the set puts it back too.
            return copy_usable() ? std::variant<Step, Why>(Step::PUT_BACK) : Why::COPY_UNMATCHED;
        case FileLeft::MOVED_CHANGED: return m_line ? Why::CHANGED_SINCE_MOVE : Why::MOVED_UNCHECKED;
        case FileLeft::MOVED_OTHER: return Why::CHANGED_SINCE_MOVE;
        case FileLeft::MOVED_DAMAGED: break;
        }
        return Why::DAMAGED;
    }
    std::optional<Why> cannot_undo() const
    {
        const std::variant<Step, Why> step = undo_step();
        if (const Why* why = std::get_if<Why>(&step))
            return *why;
        return std::nullopt;
    }

    // Whether its copy (or mark) may go, its target staying: the target holds the copy's bytes or
    // what the upload read, or reads as whole records that are not what the collector could not
    // have made of what the upload read.
    bool kept_needless() const
    {
        return holds_copy() || (m_line && holds(m_f->target, m_f->line->before)) ||
               (m_f->target_reads && !m_f->target_blank &&
                !(m_left == FileLeft::UNMOVED_CHANGED && m_f->not_from_read));
    }

    // Whether a copy back costs nothing: its target is missing or lost its data.
    bool back_over_nothing() const
    {
        return (m_left == FileLeft::MISSING || m_left == FileLeft::MOVED_LOST) && !made_new() && copy_usable();
    }

    // Whether its data is gone: moved in and lost since, with no copy to put back, of a file the
    // collector had.
    bool gone() const { return m_left == FileLeft::MOVED_LOST && !made_new() && !copy_usable(); }

    // Whether its copy is a way back: it matches its line, or, without one, reads as whole records.
    bool copy_counts() const
    {
        if (!m_f->kept)
            return false;
        return m_line ? holds(m_f->kept, m_f->line->before) : m_f->kept_reads;
    }
    // Whether its copy may go back over nothing: one that counts, or whole records whatever its
    // line says (which then shows no old contents).
    bool copy_usable() const { return copy_counts() || (m_f->kept && m_f->kept_reads); }

    // Whether, its step taken, it holds its new contents, or the collector's change of them.
    bool new_after(Step step) const
    {
        if (step == Step::MOVE_IN)
            return true;
        return step == Step::NONE && (m_left == FileLeft::MOVED || m_left == FileLeft::MOVED_CHANGED);
    }

    // Whether, its step taken, it holds old contents that its line or copy bears out, or the
    // collector's change of them over which nothing moved; of a file the upload makes, none.
    bool old_after(Step step) const
    {
        switch (step) {
        case Step::MOVE_IN: return false;
        case Step::PUT_BACK: return copy_counts();
        case Step::REMOVE_TARGET: return made_new();
        case Step::NONE: break;
        }
        switch (m_left) {
        case FileLeft::UNMOVED:
        case FileLeft::STAGED_LOST:
            // Not there, it was none the collector had, as far as its line, copy or mark tell.
            if (!m_f->target)
                return made_new() || (!m_line && !m_f->kept);
            if (made_new())
                return false;
            // With its line, what the line holds; a target as its copy shows no more than the copy.
            if (m_line)
                return holds(m_f->target, m_f->line->before);
            return holds(m_f->target, m_f->kept) && m_f->kept_reads;
        case FileLeft::UNMOVED_CHANGED:
            return m_f->target_reads && !holds(m_f->target, m_f->staged) && !m_f->not_from_read;
        case FileLeft::MISSING:
        case FileLeft::MOVED_LOST: return made_new() && !m_f->target;
        default: return false;
        }
    }

    // Whether, its step taken, it is missing or holds no byte but zeros.
    bool blank_after(Step step) const { return step != Step::PUT_BACK && missing(*m_f); }

    // Whether it holds what the upload read: its copy's bytes, or, of a file it makes, nothing.
    bool holds_copy() const
    {
        return holds(m_f->target, m_f->kept) || (m_f->marked && !m_f->kept && !m_f->target);
    }

    bool changed_since() const
    {
        return (m_left == FileLeft::UNMOVED_CHANGED && compared()) || (m_left == FileLeft::MOVED_CHANGED && m_line) ||
               m_left == FileLeft::MOVED_OTHER;
    }
    bool unchecked() const
    {
        return (m_left == FileLeft::MOVED_CHANGED && !m_line) || (m_left == FileLeft::UNMOVED_CHANGED && !compared());
    }

private:
    // Whether anything is left to check the target against what the upload read.
    bool compared() const { return m_line || m_f->kept || m_f->marked; }

    FileLeft by_line() const
    {
        const Line& line = *m_f->line;
        if (holds(m_f->target, line.now))
            return FileLeft::MOVED;
        // As the upload read it: as its line or its copy has it, or missing of a file it makes.
        // An empty file before the upload is no file that lost its data.
        const bool as_read = holds(m_f->target, line.before) || holds(m_f->target, m_f->kept) ||
                             (!m_f->target && !line.before);
        if (m_f->staged) {
            if (as_read)
                return FileLeft::UNMOVED;
            if (missing(*m_f))
                return line.before ? FileLeft::MISSING : FileLeft::UNMOVED;
            return FileLeft::UNMOVED_CHANGED;
        }
        if (as_read)
            return FileLeft::STAGED_LOST;
        return after_move();
    }

    FileLeft by_leftovers() const
    {
        if (m_f->staged) {
            if (holds_copy())
                return FileLeft::UNMOVED;
            if (missing(*m_f))
                return m_f->kept ? FileLeft::MISSING : FileLeft::UNMOVED;
            return FileLeft::UNMOVED_CHANGED;
        }
        if (holds_copy())
            return FileLeft::STAGED_LOST;
        return after_move();
    }

    // Its staged file gone and its target not as the upload read it: moved in.
    FileLeft after_move() const
    {
        if (missing(*m_f))
            return FileLeft::MOVED_LOST;
        if (!m_f->target_reads)
            return FileLeft::MOVED_DAMAGED;
        // Its line tells what moved in, of which the collector's change is only what it could make;
        // without one, its copy and the databases of the folder tell what the upload could not
        // have put there.
        return (m_line || !m_f->line) && m_f->not_from_new ? FileLeft::MOVED_OTHER : FileLeft::MOVED_CHANGED;
    }

    const FileState* m_f;
    bool m_line;
    FileLeft m_left = FileLeft::UNMOVED;
};

// The plan being made: the files weighed, and which of them are of the set.
class Planner {
public:
    explicit Planner(const FolderState& folder) : m_folder(folder)
    {
        const bool listed = folder.list != FolderState::List::NONE;
        // A line borne out by a staged file, a copy or a mark ties the list to the folder. Where no
        // line is belied by what is left, so does one whose target holds the new contents it lists,
        // and, where a stop left anything at all, one of a file the upload makes whose target is
        // there with neither staged file nor copy (of uploads that made no marks): another upload
        // of the same records may list files as this folder holds them, but not its leftovers.
        // Where nothing else is left, a list each of whose files holds the new contents it lists
        // is the one of an upload that had put them all in place (its list outlives its copies),
        // and one each of whose files holds what it lists as replaced, of an upload undone (its
        // list outlives what else it left).
        const bool left = std::any_of(folder.files.begin(), folder.files.end(),
                                      [](const FileState& f) { return f.staged || f.kept || f.marked; });
        const bool belied = std::any_of(folder.files.begin(), folder.files.end(), belies);
        const bool lined =
            std::any_of(folder.files.begin(), folder.files.end(), [](const FileState& f) { return f.line.has_value(); });
        const bool all_in_place = !left && lined &&
                                  std::all_of(folder.files.begin(), folder.files.end(), [](const FileState& f) {
                                      return !f.line || holds(f.target, f.line->now);
                                  });
        const bool all_as_before = !left && lined &&
                                   std::all_of(folder.files.begin(), folder.files.end(), [](const FileState& f) {
                                       return !f.line || (f.line->before ? holds(f.target, f.line->before) : !f.target);
                                   });
        const bool tied = all_in_place || all_as_before || std::any_of(folder.files.begin(), folder.files.end(), [&](const FileState& f) {
            return ties(f) || (!belied && f.line &&
                               (holds(f.target, f.line->now) ||
                                (left && !f.line->before && f.target && !f.staged && !f.kept)));
        });
        // A list whose head says it is over a set part new is taken so however much of its lines is
        // left, and whatever copies and marks are beside its files (the stop's, which the upload
        // keeps as they were): it is never set aside, and what it stands for never ends back at
        // that set.
        m_plan.by_list = listed && (tied || folder.over_part_new);
        if (listed && !m_plan.by_list)
            m_plan.list = Plan::ListStep::SET_ASIDE;
        for (const FileState& f : folder.files) {
            m_weighed.append(Weighed(f, m_plan.by_list));
            const Weighed& w = m_weighed.last();
            FilePlan file{f.name, w.left(), Step::NONE, false, false, w.changed_since(), w.unchecked(), false, false};
            file.lost = w.in_set() && w.gone();
            m_plan.files.append(file);
        }
    }

    Plan plan()
    {
        // Of a whole list, a file it does not name is of no set of it: what is left of it goes as
        // where nothing moved.
        const bool whole = m_plan.by_list && m_folder.list == FolderState::List::WHOLE;
        for (qsizetype i = 0; i < m_weighed.size(); ++i) {
            if (!m_weighed[i].in_set())
                continue;
            (whole && !m_folder.files[i].line ? m_strays : m_set).append(i);
        }
        // Where no whole list names the set, a file whose bytes are all zeros may be one of it
        // whose copy went: its data is gone.
        if (!whole)
            for (qsizetype i = 0; i < m_weighed.size(); ++i)
                if (!m_weighed[i].in_set() && m_folder.files[i].target_blank && m_folder.files[i].target &&
                    m_folder.files[i].target->size > 0)
                    m_plan.files[i].lost = true;
        if (m_set.isEmpty() && !any_lost()) {
            remove_strays();
            // Strays alone tell no upload, finished or not.
            if (m_plan.list == Plan::ListStep::SET_ASIDE)
                m_plan.end = StoppedWriteEnd::SET_ASIDE;
            else if (m_folder.list == FolderState::List::NONE)
                m_plan.end = StoppedWriteEnd::REMOVED;
            else
                end(StoppedWriteEnd::FINISHED);
            return m_plan;
        }
        m_plan.not_finished = first([](const Weighed& w) { return w.cannot_finish(); });
        m_plan.not_undone = first([](const Weighed& w) { return w.cannot_undo(); });
        if (any_lost()) {
            left_as_it_is();
        } else if (const std::optional<Reason> older = copy_older_than_target(); older && !m_plan.by_list) {
            if (!m_plan.not_undone)
                m_plan.not_undone = older;
            left_as_it_is();
        } else if (!m_plan.by_list && none_staged()) {
            completed();
        } else if (m_plan.by_list && !m_plan.not_finished) {
            m_plan.not_undone.reset();
            remove_strays();
            finish();
        } else if (!m_plan.not_undone) {
            remove_strays();
            undo();
        } else {
            left_as_it_is();
        }
        hold_to_what_the_files_show();
        return m_plan;
    }

private:
    template <class Why_of>
    std::optional<Reason> first(Why_of why_of) const
    {
        for (const qsizetype i : m_set)
            if (const std::optional<Why> why = why_of(m_weighed[i]))
                return Reason{*why, m_folder.files[i].name};
        return std::nullopt;
    }

    bool none_staged() const
    {
        return std::none_of(m_set.begin(), m_set.end(), [&](qsizetype i) { return m_folder.files[i].staged.has_value(); });
    }

    // The first file that has its staged file and its copy while its target holds other bytes than
    // the copy: without a list to act upon, the copy may be the only old version of a file an
    // upload before moved in, which no removal may take. None where there is none.
    std::optional<Reason> copy_older_than_target() const
    {
        for (const qsizetype i : m_set)
            if (m_folder.files[i].kept && m_weighed[i].left() == FileLeft::UNMOVED_CHANGED)
                return Reason{Why::CHANGED_SINCE_READ, m_folder.files[i].name};
        return std::nullopt;
    }

    bool any_lost() const
    {
        return std::any_of(m_plan.files.begin(), m_plan.files.end(), [](const FilePlan& file) { return file.lost; });
    }

    // An end said only where every file of the set shows it once the plan is carried out, and,
    // over a set a stop before left part new, never one back to it: otherwise the set is left as
    // it is. A file left holding neither version is named.
    void hold_to_what_the_files_show()
    {
        const StoppedWriteEnd planned = m_plan.end;
        if (planned == StoppedWriteEnd::FINISHED || planned == StoppedWriteEnd::UNDONE ||
            planned == StoppedWriteEnd::REMOVED) {
            const bool finished = planned == StoppedWriteEnd::FINISHED;
            std::optional<Reason> against;
            for (const qsizetype i : std::as_const(m_set)) {
                const Step step = m_plan.files[i].step;
                if (!(finished ? m_weighed[i].new_after(step) : m_weighed[i].old_after(step))) {
                    against = Reason{Why::HOLDS_NEITHER, m_folder.files[i].name};
                    break;
                }
            }
            if (!finished && !against && m_plan.by_list && m_folder.over_part_new)
                against = Reason{Why::BEFORE_PART_NEW, {}};
            if (against) {
                for (FilePlan& file : m_plan.files) {
                    file.step = Step::NONE;
                    file.remove_staged = false;
                    file.remove_kept = false;
                }
                if (m_plan.list == Plan::ListStep::REMOVE)
                    m_plan.list = Plan::ListStep::KEEP;
                if (finished) {
                    m_plan.not_finished = against;
                    m_plan.not_undone = first([](const Weighed& w) { return w.cannot_undo(); });
                } else {
                    m_plan.not_undone = against;
                    if (!m_plan.not_finished)
                        m_plan.not_finished = first([](const Weighed& w) { return w.cannot_finish(); });
                }
                if (!m_plan.not_finished)
                    m_plan.not_finished = against;
                if (!m_plan.not_undone)
                    m_plan.not_undone = against;
                left_as_it_is();
            }
        }
        if (m_plan.end == StoppedWriteEnd::LEFT)
            for (const qsizetype i : std::as_const(m_set)) {
                const Weighed& w = m_weighed[i];
                FilePlan& file = m_plan.files[i];
                file.neither = !w.new_after(file.step) && !w.old_after(file.step);
                file.lost = file.lost || (file.neither && !w.made_new() && w.blank_after(file.step));
            }
        for (FilePlan& file : m_plan.files)
            file.neither = file.neither || file.lost;
    }

    // Neither way: everything stays as it is; a copy goes back only where nothing else is, and
    // stays beside it.
    void left_as_it_is()
    {
        m_plan.end = StoppedWriteEnd::LEFT;
        for (const qsizetype i : std::as_const(m_set))
            if (m_weighed[i].back_over_nothing())
                m_plan.files[i].step = Step::PUT_BACK;
    }

    // Removes what is left of file i where it costs nothing: its staged file, and its copy once
    // needless; a copy goes back where nothing else is, and one that must stay keeps its staged
    // file beside it, which tells it the next reading as this one.
    void clear(qsizetype i)
    {
        const Weighed& w = m_weighed[i];
        const FileState& f = m_folder.files[i];
        FilePlan& file = m_plan.files[i];
        if (file.step == Step::NONE && w.back_over_nothing())
            file.step = Step::PUT_BACK;
        if (file.step == Step::PUT_BACK) {
            file.remove_staged = f.staged.has_value();
            file.remove_kept = true;
            return;
        }
        // A file removed needs no mark.
        const bool needless = w.kept_needless() || (file.step == Step::REMOVE_TARGET && !f.kept);
        if ((f.kept || f.marked) && !needless)
            return;
        file.remove_staged = f.staged.has_value();
        file.remove_kept = f.kept || f.marked;
    }

    // The list tells nothing of them: they are planned as without one, as the next reading finds
    // them.
    void remove_strays()
    {
        if (m_strays.isEmpty())
            return;
        FolderState alone;
        for (const qsizetype i : std::as_const(m_strays))
            alone.files.append(m_folder.files[i]);
        const Plan plan = Planner(alone).plan();
        for (qsizetype j = 0; j < m_strays.size(); ++j) {
            FilePlan& file = m_plan.files[m_strays[j]];
            file.step = plan.files[j].step;
            file.remove_staged = plan.files[j].remove_staged;
            file.remove_kept = plan.files[j].remove_kept;
            file.lost = file.lost || plan.files[j].lost;
            file.neither = plan.files[j].neither;
        }
    }

    // Every staged file checked by its line moved in, and what is left removed: each target then
    // holds its new contents, or the collector's change of them.
    void finish()
    {
        for (const qsizetype i : std::as_const(m_set)) {
            const FileState& f = m_folder.files[i];
            FilePlan& file = m_plan.files[i];
            const FileLeft left = m_weighed[i].left();
            if (left == FileLeft::UNMOVED || left == FileLeft::MISSING)
                file.step = Step::MOVE_IN;
            else
                file.remove_staged = f.staged.has_value();
            file.remove_kept = f.kept || f.marked;
        }
        end(StoppedWriteEnd::FINISHED);
    }

    // Each file's step back, and what is left removed where that costs nothing.
    void undo()
    {
        bool moved = false;
        for (const qsizetype i : std::as_const(m_set)) {
            m_plan.files[i].step = std::get<Step>(m_weighed[i].undo_step());
            moved |= m_plan.files[i].step != Step::NONE;
            clear(i);
        }
        // A whole list says the set was undone, whether or not anything had moved.
        end(moved || m_folder.list == FolderState::List::WHOLE ? StoppedWriteEnd::UNDONE : StoppedWriteEnd::REMOVED);
    }

    // Without a list, a set none of whose staged files is left had been moved in whole (the list
    // goes after the copies, and before them in uploads before), or was undone: where some of its
    // files hold their copies' bytes (or go back to them) and others differ, it is part new, and
    // everything stays for an upload that writes a whole set.
    void completed()
    {
        bool as_read = false;
        bool differ = false;
        for (const qsizetype i : std::as_const(m_set)) {
            const Weighed& w = m_weighed[i];
            if (w.holds_copy() || w.back_over_nothing() || (w.made_new() && w.left() == FileLeft::MOVED_LOST))
                as_read = true;
            else
                differ = true;
        }
        if (as_read && differ) {
            left_as_it_is();
            return;
        }
        m_plan.not_finished.reset();
        m_plan.not_undone.reset();
        remove_strays();
        bool stepped = false;
        for (const qsizetype i : std::as_const(m_set)) {
            if (!differ && m_weighed[i].made_new() && m_weighed[i].left() == FileLeft::MOVED_LOST)
                m_plan.files[i].step = Step::REMOVE_TARGET;
            clear(i);
            stepped |= m_plan.files[i].step != Step::NONE;
        }
        end(stepped ? StoppedWriteEnd::UNDONE : differ ? StoppedWriteEnd::FINISHED : StoppedWriteEnd::REMOVED);
    }

    // The set ended, its list goes: what stays of a file tells it the next reading without it.
    void end(StoppedWriteEnd how)
    {
        m_plan.end = how;
        if (m_plan.list == Plan::ListStep::KEEP && m_folder.list != FolderState::List::NONE)
            m_plan.list = Plan::ListStep::REMOVE;
    }

    const FolderState& m_folder;
    QList<Weighed> m_weighed;
    QList<qsizetype> m_set;
    QList<qsizetype> m_strays;
    Plan m_plan;
};

}  // namespace

Contents contents_of(const QByteArray& bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

std::optional<NotMade> not_made_of(const FilePlan& file, const FileState& found)
{
    if (file.left == FileLeft::MOVED_OTHER)
        return found.not_from_new;
    if (file.left == FileLeft::UNMOVED_CHANGED)
        return found.not_from_read;
    return std::nullopt;
}

Plan plan_for(const FolderState& folder)
{
    return Planner(folder).plan();
}

}  // namespace tervalis::pellix::stopped
