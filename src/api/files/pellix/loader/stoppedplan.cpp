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

// Whether the file's line is borne out by a file the upload itself left: its staged file or its copy.
bool ties(const FileState& f)
{
    return f.line && (holds(f.staged, f.line->now) || holds(f.kept, f.line->before));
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
    bool in_set() const { return m_line || m_f->staged || m_f->kept; }
    FileLeft left() const { return m_left; }

    bool staged_ok() const { return m_line && holds(m_f->staged, m_f->line->now); }
    // Without a line, a copy is trusted only to go back where nothing else is.
    bool kept_ok() const { return m_f->kept && (!m_line || holds(m_f->kept, m_f->line->before)); }
    bool made_new() const { return m_line && !m_f->line->before; }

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
        case FileLeft::UNMOVED_CHANGED: return Why::CHANGED_SINCE_READ;
        case FileLeft::STAGED_LOST: return Why::STAGED_MISSING;
        case FileLeft::MOVED_LOST: return m_f->target ? Why::DATA_LOST : Why::STAGED_MISSING;
        case FileLeft::MOVED_DAMAGED: break;
        }
        return Why::DAMAGED;
    }

    // The step that takes it back to what it was, or why there is none.
    std::variant<Step, Why> undo_step() const
    {
        switch (m_left) {
        case FileLeft::UNMOVED:
        case FileLeft::UNMOVED_CHANGED:
        case FileLeft::STAGED_LOST: return Step::NONE;
        case FileLeft::MOVED:
            if (made_new())
                return Step::REMOVE_TARGET;
            return copy_back();
        case FileLeft::MISSING: return copy_back();
        case FileLeft::MOVED_LOST:
            if (made_new())
                return m_f->target ? Step::REMOVE_TARGET : Step::NONE;
            return copy_back();
        case FileLeft::MOVED_CHANGED: return m_line ? Why::CHANGED_SINCE_MOVE : Why::MOVED_UNCHECKED;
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

    // Whether its copy may go, its target staying: the target holds the copy's bytes or what the
    // upload read, or reads as whole records.
    bool kept_needless() const
    {
        return holds(m_f->target, m_f->kept) || (m_line && holds(m_f->target, m_f->line->before)) ||
               (m_f->target_reads && !m_f->target_blank);
    }

    // Whether a copy back costs nothing: its target is missing or lost its data.
    bool back_over_nothing() const
    {
        return (m_left == FileLeft::MISSING || m_left == FileLeft::MOVED_LOST) && !made_new() && kept_ok();
    }

    bool changed_since() const
    {
        return m_left == FileLeft::UNMOVED_CHANGED || (m_left == FileLeft::MOVED_CHANGED && m_line);
    }

private:
    std::variant<Step, Why> copy_back() const
    {
        return kept_ok() ? std::variant<Step, Why>(Step::PUT_BACK) : Why::COPY_UNMATCHED;
    }

    FileLeft by_line() const
    {
        const Line& line = *m_f->line;
        if (holds(m_f->target, line.now))
            return FileLeft::MOVED;
        if (m_f->staged) {
            // An empty file before the upload is no file that lost its data.
            if (holds(m_f->target, line.before))
                return FileLeft::UNMOVED;
            if (missing(*m_f))
                return line.before ? FileLeft::MISSING : FileLeft::UNMOVED;
            return FileLeft::UNMOVED_CHANGED;
        }
        if (holds(m_f->target, line.before) || (!m_f->target && !line.before))
            return FileLeft::STAGED_LOST;
        return after_move();
    }

    FileLeft by_leftovers() const
    {
        if (m_f->staged) {
            if (holds(m_f->target, m_f->kept))
                return FileLeft::UNMOVED;
            if (missing(*m_f))
                return m_f->kept ? FileLeft::MISSING : FileLeft::UNMOVED;
            return FileLeft::UNMOVED_CHANGED;
        }
        if (holds(m_f->target, m_f->kept))
            return FileLeft::STAGED_LOST;
        return after_move();
    }

    // Its staged file gone and its target not as the upload read it: moved in.
    FileLeft after_move() const
    {
        if (missing(*m_f))
            return FileLeft::MOVED_LOST;
        return m_f->target_reads ? FileLeft::MOVED_CHANGED : FileLeft::MOVED_DAMAGED;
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
        // A line borne out by a staged file or a copy ties the list to the folder; where a stop
        // left anything at all, so does one whose target holds the new contents it lists, or,
        // of a file the upload makes, one whose target is there with neither staged file nor
        // copy (a completed upload's list beside the files it wrote is no stop's).
        const bool left = std::any_of(folder.files.begin(), folder.files.end(),
                                      [](const FileState& f) { return f.staged || f.kept; });
        const bool tied = std::any_of(folder.files.begin(), folder.files.end(), [&](const FileState& f) {
            return ties(f) || (left && f.line &&
                               (holds(f.target, f.line->now) ||
                                (!f.line->before && f.target && !f.staged && !f.kept)));
        });
        m_plan.by_list = listed && tied;
        if (listed && !tied)
            m_plan.list = Plan::ListStep::SET_ASIDE;
        for (const FileState& f : folder.files) {
            m_weighed.append(Weighed(f, m_plan.by_list));
            const Weighed& w = m_weighed.last();
            m_plan.files.append({f.name, w.left(), Step::NONE, false, false, w.changed_since()});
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
        if (m_set.isEmpty()) {
            remove_strays();
            m_plan.end = m_plan.list == Plan::ListStep::SET_ASIDE ? StoppedWriteEnd::SET_ASIDE : StoppedWriteEnd::FINISHED;
            if (m_plan.list == Plan::ListStep::KEEP && m_folder.list != FolderState::List::NONE && !m_kept)
                m_plan.list = Plan::ListStep::REMOVE;
            return m_plan;
        }
        m_plan.not_finished = first([](const Weighed& w) { return w.cannot_finish(); });
        m_plan.not_undone = first([](const Weighed& w) { return w.cannot_undo(); });
        if (!m_plan.by_list && none_staged()) {
            m_plan.not_finished.reset();
            m_plan.not_undone.reset();
            remove_strays();
            completed();
        } else if (m_plan.by_list && !m_plan.not_finished) {
            m_plan.not_undone.reset();
            remove_strays();
            finish();
        } else if (!m_plan.not_undone) {
            remove_strays();
            undo();
        } else {
            // Neither: everything stays as it is; a copy goes back only where nothing else is.
            m_plan.end = StoppedWriteEnd::LEFT;
            for (const qsizetype i : std::as_const(m_set))
                if (m_weighed[i].back_over_nothing())
                    m_plan.files[i].step = Step::PUT_BACK;
        }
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

    // Removes what is left of file i where it costs nothing: its staged file, and its copy once
    // needless; a copy goes back where nothing else is, and one that must stay keeps its staged
    // file beside it. Tells whether anything of it stays.
    bool clear(qsizetype i)
    {
        const Weighed& w = m_weighed[i];
        const FileState& f = m_folder.files[i];
        FilePlan& file = m_plan.files[i];
        if (file.step == Step::NONE && w.back_over_nothing())
            file.step = Step::PUT_BACK;
        if (file.step == Step::PUT_BACK) {
            file.remove_staged = f.staged.has_value();
            return false;
        }
        if (f.kept && !w.kept_needless())
            return true;
        file.remove_staged = f.staged.has_value();
        file.remove_kept = f.kept.has_value();
        return false;
    }

    void remove_strays()
    {
        for (const qsizetype i : std::as_const(m_strays))
            m_kept |= clear(i);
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
            file.remove_kept = f.kept.has_value();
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
            m_kept |= clear(i);
        }
        // A whole list says the set was undone, whether or not anything had moved.
        end(moved || m_folder.list == FolderState::List::WHOLE ? StoppedWriteEnd::UNDONE : StoppedWriteEnd::REMOVED);
    }

    // Without a list, a set none of whose staged files is left had been moved in whole (the list
    // goes before the copies).
    void completed()
    {
        bool put_back = false;
        for (const qsizetype i : std::as_const(m_set)) {
            m_kept |= clear(i);
            put_back |= m_plan.files[i].step == Step::PUT_BACK;
        }
        end(put_back ? StoppedWriteEnd::UNDONE : StoppedWriteEnd::FINISHED);
    }

    // The list goes with the last file it tells of.
    void end(StoppedWriteEnd how)
    {
        m_plan.end = how;
        if (m_plan.list == Plan::ListStep::KEEP && !m_kept && m_folder.list != FolderState::List::NONE)
            m_plan.list = Plan::ListStep::REMOVE;
    }

    const FolderState& m_folder;
    QList<Weighed> m_weighed;
    QList<qsizetype> m_set;
    QList<qsizetype> m_strays;
    bool m_kept = false;
    Plan m_plan;
};

}  // namespace

Contents contents_of(const QByteArray& bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

Plan plan_for(const FolderState& folder)
{
    return Planner(folder).plan();
}

}  // namespace tervalis::pellix::stopped
