/*
 * Turns what ending a stopped upload came to into the sentences shown to the user. The central
 * path is line_of, which takes the plan, the folder's state and the list gathered in Said and
 * builds one line from them: first a list set aside, then how the upload ended, then clauses on
 * single files, then advice. Smaller methods supply its pieces: reason_text and not_made word a
 * reason, database_name finds a name, left_advice says what to do next. The other methods stand
 * apart and word one event each, either as plain text or as a NotEndedNow. All of them are const,
 * and they take the folder's path, files and database names from m_folder. Where plan files and
 * state files are read together, the two lists are paired by index.
 */
#include "api/files/pellix/loader/stoppedwords.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stoppedsnapshot.h"
#include "api/files/pellix/loader/volume.h"
#include "utils/sizetext.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

namespace tervalis::pellix::detail {

using Step = stopped::FilePlan::Step;

using stopped::not_made_of;

namespace {

// Whether the file of that name, as found, is what the collector could have made of what was put in
// its place (moved) or of what the upload read, as the one rule tells where a line or a copy is left.
bool collectors_write(const stopped::FolderState& state, const QString& name, bool moved)
{
    // No files, or none of this name, gives false, and reason_text then falls back on wording that
    // does not name the collector as the writer. The name is compared exactly here, case included.
    return std::any_of(state.files.begin(), state.files.end(), [&](const stopped::FileState& f) {
        // An empty reason against the collector means something only where there was something to
        // compare with. For contents the upload put in place that is the list's line alone; for
        // contents it read, a line, a copy or a mark will do. Without this test a file nothing is
        // known of would be reported as the collector's write.
        const bool checked = moved ? f.line.has_value() : (f.line || f.kept || f.marked);
        return f.name == name && f.target_reads && checked && !(moved ? f.not_from_new : f.not_from_read);
    });
}

}  // namespace

// Holds where the plan did not go by a list, at least one file has a mark, and no file has a
// staged file or a copy. The any_of is needed because none_of holds for an empty list: a state
// without files would pass otherwise. In line_of this picks the wording about marks and drops the
// clause on locking.
bool only_marks(const stopped::Plan& plan, const stopped::FolderState& state)
{
    return !plan.by_list &&
           std::any_of(state.files.begin(), state.files.end(), [](const stopped::FileState& f) { return f.marked; }) &&
           std::none_of(state.files.begin(), state.files.end(),
                        [](const stopped::FileState& f) { return f.staged || f.kept; });
}

// Gives the files of the set about which nothing can be said: their line is lost from the damaged
// list and no staged file, copy or mark of theirs remains. line_of asks twice, once to choose its
// sentence and once to decide on advice, so both follow the same rule.
QStringList unchecked_lines(const Said& said)
{
    // The manifest is tested first because the loop below reads its set. The other tests limit the
    // answer to a damaged list that the plan went by, and to a set that was undone or cleared
    // away. Otherwise the answer is empty, which line_of takes as nothing left unchecked.
    if (!said.manifest || said.state.list != stopped::FolderState::List::DAMAGED || !said.plan.by_list ||
        (said.plan.end != StoppedWriteEnd::UNDONE && said.plan.end != StoppedWriteEnd::REMOVED))
        return {};
    QStringList unknown;
    for (const QString& name : said.manifest->set) {
        // A name whose own line survived the damage can still be checked by that line, so it is
        // passed over.
        if (said.manifest->file(name))
            continue;
        // Names are compared without regard to case, since the folder may spell a name otherwise
        // than the list does. A target by itself does not count as something left: without a
        // staged file, copy or mark beside it, it does not show whether the upload had replaced
        // it.
        const auto of_it = [&](const stopped::FileState& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0 && (f.staged || f.kept || f.marked);
        };
        // Say the set names A, B and C, the list still has the line of A, and B has a copy beside
        // it. A is skipped above, B is found here, and C alone is returned.
        const bool left = std::any_of(said.state.files.begin(), said.state.files.end(), of_it);
        if (!left)
            unknown.append(name);
    }
    return unknown;
}

// Gathers parts in a fixed order and joins them at the end. The order matters in three ways: the
// part on a list set aside must come first, the end must come next so that it can open a sentence
// of its own, and the later clauses look at flags and texts that the end has already set or said.
QString StoppedWords::line_of(const Said& said) const
{
    // What the list names; nothing where there is none.
    static const Manifest no_list;
    // Binding to the empty list lets the branches below read the files and the database of the
    // list without asking each time whether there is one.
    const Manifest& list = said.manifest ? *said.manifest : no_list;
    const stopped::Plan& plan = said.plan;
    // False covers more than a damaged list. That is why the branches for each end settle whether
    // the plan went by a list before they call the list damaged.
    const bool whole = said.state.list == stopped::FolderState::List::WHOLE;
    const auto joined = [](const QStringList& names) { return names.join(QStringLiteral(", ")); };
    QStringList lost;
    QStringList neither;
    bool may_have_written = false;
    // Plan and state describe the same files in the same order, so one index serves both. value()
    // gives a default FileState past the end of the state's list, where plain indexing would read
    // outside it.
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        const stopped::FilePlan& file = plan.files[i];
        // Lost data outranks the rest: a file that is both lost and neither is named once, as
        // lost. A file that is neither, but for which not_made_of has a reason, is left out here
        // because that reason is added as a clause of its own further down.
        if (file.lost)
            lost.append(file.name);
        else if (file.neither && !not_made_of(file, said.state.files.value(i)))
            neither.append(file.name);
        // Gathered over all files, but read only for a set left as it is, where it makes the
        // advice ask for a download of the measurements before the next upload.
        may_have_written |= file.changed_since || file.unchecked;
    }
    // What the collector wrote since into the files of a set ended one way, kept as it wrote it.
    QStringList written;
    // In a set left as it is, the plan's changed files are not listed as kept writes; they count
    // through the flag above instead. What said.written_since names is added for any end, without
    // regard to case, so that one file spelled in two ways is named once.
    if (plan.end != StoppedWriteEnd::LEFT)
        for (const stopped::FilePlan& file : plan.files)
            if (file.changed_since)
                written.append(file.name);
    // Before the reading and since it stopped alike, said once.
    for (const QString& name : said.written_since)
        if (!written.contains(name, Qt::CaseInsensitive))
            written.append(name);
    const bool marks_alone = only_marks(plan, said.state);
    // Both texts are empty where the plan gives no such reason. They are made once here because
    // several of the sentences below put them in brackets.
    const QString not_finished = reason_text(plan.not_finished, said.state);
    const QString not_undone = reason_text(plan.not_undone, said.state);
    QStringList parts;
    // Whether the line says the set is as it was before the upload, copies back and all, and whether
    // it names what the collector wrote since.
    bool as_before = false;
    bool written_said = false;
    // Whether nothing of an upload but its list is there.
    const bool nothing_beside =
        std::none_of(said.state.files.begin(), said.state.files.end(),
                     [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; });
    // The wording depends on three things: whether the list names any file, whether anything but
    // the list is left, and whether the list is whole. The case of no names is settled first,
    // since the other sentences print the names. A whole list with nothing beside it takes the
    // second sentence; a damaged one with copies beside it takes the last.
    if (plan.list == stopped::Plan::ListStep::SET_ASIDE) {
        QStringList named;
        for (const Staged& file : list.files)
            named.append(file.target);
        if (named.isEmpty())
            parts.append(tr("The upload list on %1 is damaged and names no file whole: it cannot be acted upon "
                            "and is set aside as %2")
                             .arg(m_folder.path(), said.aside));
        else if (nothing_beside && whole)
            parts.append(tr("The upload list on %1 names %2, but nothing else of an upload is there and none of "
                            "the files it names is as it lists them: it cannot be acted upon and is set aside as %3")
                             .arg(m_folder.path(), joined(named), said.aside));
        else if (nothing_beside)
            parts.append(tr("The upload list on %1 is damaged; it names %2, but nothing else of an upload is "
                            "there and none of the files it names is as it lists them: it cannot be acted upon "
                            "and is set aside as %3")
                             .arg(m_folder.path(), joined(named), said.aside));
        else if (whole)
            parts.append(tr("The upload list on %1 names %2, but none of the staged files and copies there is as "
                            "it lists them: it cannot be acted upon and is set aside as %3")
                             .arg(m_folder.path(), joined(named), said.aside));
        else
            parts.append(tr("The upload list on %1 is damaged; it names %2, but none of the staged files and "
                            "copies there is as it lists them: it cannot be acted upon and is set aside as %3")
                             .arg(m_folder.path(), joined(named), said.aside));
    }
    // The end is a sentence of its own; the parts after it are its clauses.
    const qsizetype end_at = parts.size();
    // Files that had moved in, taken back.
    const bool undone = std::any_of(plan.files.begin(), plan.files.end(), [](const stopped::FilePlan& file) {
        // A file that had moved in but has no step in the plan stays where it is, so it does not
        // count as taken back. With a damaged list this decides between saying that replaced files
        // are as they were before and saying that none had been put in place.
        return file.left == stopped::FileLeft::MOVED && file.step != stopped::FilePlan::Step::NONE;
    });
    switch (plan.end) {
    // These two ends add no sentence. For a list set aside the part added above already tells it,
    // and an interrupted end is told by the clauses alone.
    case StoppedWriteEnd::SET_ASIDE:
    case StoppedWriteEnd::INTERRUPTED: break;
    case StoppedWriteEnd::FINISHED:
        // The two cases of marks must stand before the test for a missing list. only_marks holds
        // only where the plan did not go by a list, so after that test neither of them would be
        // reached. The later branches can then take it that the plan went by a list, and ask
        // whether it is whole and what else is left.
        if (marks_alone && !said.others.isEmpty())
            parts.append(tr("Marks left on %1 beside files an upload made, and %2, are removed: nothing else of "
                            "an upload is there")
                             .arg(m_folder.path(), joined(said.others)));
        else if (marks_alone)
            parts.append(tr("Marks left on %1 beside files an upload made are removed: nothing else of an upload "
                            "is there")
                             .arg(m_folder.path()));
        else if (!plan.by_list)
            parts.append(tr("Files left on %1 by an upload that had completed are removed").arg(m_folder.path()));
        else if (whole && std::none_of(said.state.files.begin(), said.state.files.end(),
                                       [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; }))
            // Its list alone outlived it: it could not be removed when the upload ended.
            parts.append((list.files.size() == 1
                              ? tr("The upload to %1 had put its file in place: its list of files, left on the "
                                   "collector, is removed")
                              : tr("The upload to %1 had put its %n files in place: its list of files, left on "
                                   "the collector, is removed",
                                   "", int(list.files.size())))
                             .arg(m_folder.path()));
        else if (whole)
            parts.append((list.files.size() == 1
                              ? tr("The upload stopped on %1 was finished: its file is in place")
                              : tr("The upload stopped on %1 was finished: its %n files are in place", "",
                                   int(list.files.size())))
                             .arg(m_folder.path()));
        else if (said.put_in.isEmpty())
            parts.append(tr("The upload stopped on %1 was finished, though its list of files is damaged: its "
                            "files had all been put in place")
                             .arg(m_folder.path()));
        else
            parts.append(tr("The upload stopped on %1 was finished, though its list of files is damaged: %2 put "
                            "in place now")
                             .arg(m_folder.path(), joined(said.put_in)));
        break;
    case StoppedWriteEnd::UNDONE:
    case StoppedWriteEnd::REMOVED:
        // The first two cases have neither files nor a list to speak of and differ only in whether
        // an older list, set aside, still lies in the folder. Further down, conditions also
        // assign: as_before takes the value of whole, and if that is false and no line is
        // unchecked, the value of undone. Since && stops early, written_said becomes true only
        // together with as_before. Reordering these branches therefore changes which clauses
        // follow the sentence, not just the sentence.
        if (said.state.files.isEmpty() && !said.manifest && lists_set_aside().isEmpty())
            parts.append(tr("Files an upload left on %1 are removed: nothing else of an upload is there")
                             .arg(m_folder.path()));
        else if (said.state.files.isEmpty() && !said.manifest)
            parts.append(tr("Files an upload left on %1 are removed; beside the files is still the list of an "
                            "upload set aside as %2, which cannot be acted upon and goes with the next upload")
                             .arg(m_folder.path(), lists_set_aside().join(QStringLiteral(", "))));
        else if (!plan.by_list)
            parts.append(tr("Files left on %1 by a failed upload are removed").arg(m_folder.path()));
        else if ((as_before = whole) && (written_said = !written.isEmpty()))
            parts.append(tr("The upload stopped on %1 could not be finished (%2): it was undone: the files it had "
                            "replaced are as they were before it but for what the collector wrote since into %3, "
                            "which is kept as it wrote it")
                             .arg(m_folder.path(), not_finished, joined(written)));
        else if (as_before)
            parts.append(tr("The upload stopped on %1 could not be finished (%2): it was undone: the files it had "
                            "replaced are as they were before it")
                             .arg(m_folder.path(), not_finished));
        else if (const QStringList unknown = unchecked_lines(said); !unknown.isEmpty()) {
            // Of the files whose lines are lost, and of which nothing else is left, nothing tells.
            QStringList named;
            // These are the files whose lines can still be read in the damaged list. The sentence
            // sets them against the unknown ones, of which it can say nothing.
            for (const Staged& file : list.files)
                named.append(file.target);
            // The number of unknown files picks the grammar. The piece is built apart because both
            // sentences below contain it.
            const QString cannot =
                (unknown.size() == 1 ? tr("but %1 cannot be checked: its line of the list is lost, and nothing "
                                          "else of it is left")
                                     : tr("but %1 cannot be checked: their lines of the list are lost, and "
                                          "nothing else of them is left"))
                    .arg(joined(unknown));
            // Red, as the bar: the set may be left part new, however far it went back.
            if ((as_before = undone))
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor wholly undone, its list "
                                "of files being damaged: %3 are as they were before it, %4, so the set may be left "
                                "part new")
                                 .arg(m_folder.path(), not_finished, joined(named), cannot));
            else
                parts.append(tr("Files left on %1 by a failed upload are removed, but the upload can be shown "
                                "neither finished nor undone, its list of files being damaged: none of the files it "
                                "names (%2) had been put in place, %3, so the set may be left part new")
                                 .arg(m_folder.path(), joined(named), cannot));
        } else if ((as_before = undone) && (written_said = !written.isEmpty()))
            parts.append(tr("The upload stopped on %1 could not be finished (%2), its list of files being "
                            "damaged: it was undone: the files it had replaced are as they were before it but for "
                            "what the collector wrote since into %3, which is kept as it wrote it")
                             .arg(m_folder.path(), not_finished, joined(written)));
        else if (as_before)
            parts.append(tr("The upload stopped on %1 could not be finished (%2), its list of files being "
                            "damaged: it was undone: the files it had replaced are as they were before it")
                             .arg(m_folder.path(), not_finished));
        else
            // A file it made new leaves no copy to tell whether it moved in.
            parts.append(tr("Files left on %1 by a failed upload are removed: its list of files is damaged, and "
                            "none of the files it was replacing had been put in place")
                             .arg(m_folder.path()));
        break;
    case StoppedWriteEnd::LEFT:
        // Lost data is said before anything else because no later reading can mend it. Files that
        // are neither new nor old then follow as a further clause; without lost data they get the
        // main sentence. The remaining branches apply only where no file falls into either group.
        if (!lost.isEmpty()) {
            parts.append(tr("The upload stopped on %1 can be neither finished nor undone: %2 lost its data, and "
                            "neither its new contents nor a copy of it as it was are left: no reading can bring "
                            "it back")
                             .arg(m_folder.path(), joined(lost)));
            if (!neither.isEmpty())
                parts.append(tr("neither its new contents nor old ones that a copy or the list bears out are in "
                                "%1")
                                 .arg(joined(neither)));
        } else if (!neither.isEmpty())
            parts.append(tr("The upload stopped on %1 can be neither finished nor undone: neither its new contents "
                            "nor old ones that a copy or the list bears out are in %2; its files and the copies "
                            "kept beside them are left as they are")
                             .arg(m_folder.path(), joined(neither)));
        else if (plan.by_list && whole && nothing_beside)
            // An upload removes its list after its copies: beside a whole list alone its files were
            // all in place, unless the list is another folder's.
            parts.append(tr("The upload list on %1 is not of this folder, or files it names were changed since its "
                            "upload put them in place by someone other than the collector, and nothing else of an "
                            "upload is there to tell which: %2. The list and the files are left as they are")
                             .arg(m_folder.path(), changed_beside_list(plan, said.state, not_finished)));
        else if (!plan.by_list)
            parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3) without its "
                            "list of files: its files and the copies kept beside them are left as they are")
                             .arg(m_folder.path(), not_finished, not_undone));
        else if (whole)
            parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3): its files "
                            "and the copies kept beside them are left as they are")
                             .arg(m_folder.path(), not_finished, not_undone));
        else
            parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3), its list of "
                            "files being damaged: its files and the copies kept beside them are left as they are")
                             .arg(m_folder.path(), not_finished, not_undone));
        break;
    }
    // Has to be worked out before any clause is added, or a clause would pass for the end. With a
    // list set aside and an end, parts holds two entries, end_at is 1, and the line splits after
    // the first. With the list set aside alone, parts holds one entry, end_at is 1 as well, and
    // the result is 0: everything is joined as one sentence.
    const qsizetype sentence_at = parts.size() > end_at ? end_at : 0;
    // Of a set left as it is, why each file the collector could not have made is not its write.
    if (plan.end == StoppedWriteEnd::LEFT)
        for (qsizetype i = 0; i < plan.files.size() && i < said.state.files.size(); ++i) {
            // The loop's bound covers both lists, so reading the state by the plan's index stays
            // inside it.
            const stopped::FileState& f = said.state.files[i];
            const std::optional<NotMade> why = not_made_of(plan.files[i], f);
            if (!why)
                continue;
            // A file that moved in and holds something else is measured against what the upload
            // put there; the others are measured against what the upload read. The same choice is
            // made in changed_beside_list, and the two must agree for the wording to match.
            const bool moved = plan.files[i].left == stopped::FileLeft::MOVED_OTHER;
            const QString text = not_made(f.name, *why, moved ? Given::PUT : Given::READ);
            // The sentence on the end may already contain this very reason, because reason_text
            // and changed_beside_list word it through not_made too. Searching the joined parts
            // finds it inside a longer sentence, which comparing whole entries would miss.
            if (!parts.join(QString()).contains(text))
                parts.append(text);
        }
    // Of a set finished, the files moved in that no line of the list checks, whose copies go.
    if (plan.end == StoppedWriteEnd::FINISHED) {
        // Collects files whose copy goes although nothing confirms what is in place: moved in,
        // changed, unchecked, with a copy there and a plan that removes it. All of these must
        // hold, since the sentence tells the user that the copy is gone.
        QStringList unchecked;
        for (qsizetype i = 0; i < plan.files.size() && i < said.state.files.size(); ++i)
            if (plan.files[i].unchecked && plan.files[i].left == stopped::FileLeft::MOVED_CHANGED &&
                plan.files[i].remove_kept && said.state.files[i].kept)
                unchecked.append(plan.files[i].name);
        if (unchecked.size() == 1)
            parts.append(tr("%1 is taken as the upload put it in place, though no line of the list is left to check "
                            "it: its copy is removed")
                             .arg(unchecked.first()));
        else if (!unchecked.isEmpty())
            parts.append(tr("%1 are taken as the upload put them in place, though no line of the list is left to "
                            "check them: their copies are removed")
                             .arg(joined(unchecked)));
    }
    // Left out when the end already says that the replaced files are as they were before the
    // upload, because putting this file back is part of that. The same holds for files that had
    // lost their data, but not for kept copies, which are mentioned whatever the end.
    if (!said.put_back.isEmpty() && !as_before)
        parts.append(tr("%1 was missing and is put back from the copy kept beside it").arg(joined(said.put_back)));
    if (!said.lost.isEmpty() && !as_before)
        parts.append(
            tr("%1 had lost its data and is put back from the copy kept beside it").arg(joined(said.lost)));
    if (!said.kept.isEmpty())
        parts.append(
            tr("its copy %1 is kept: the file beside it does not read as whole records").arg(joined(said.kept)));
    // The name may be missing although the glid in said.database is known. Both are handed to
    // left_advice, which falls back on the glid.
    const std::optional<QString> database = database_name(said);
    // Of a set finished whose list cannot tell what it wrote, the records may.
    const bool locked_by_list = plan.by_list && (whole || list.database);
    // Tells an upload that left files, copies or marks from one of which the list alone outlived
    // it. The clause on locking below is not for the latter.
    const bool finished_set = std::any_of(said.state.files.begin(), said.state.files.end(),
                                          [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; });
    // The clause is added only if nothing tells which database was written: the plan did not go by
    // a list, or the damaged list names no database, and said.database is empty too. It is meant
    // for a finished set of which more than marks was found.
    if (plan.end == StoppedWriteEnd::FINISHED && finished_set && !marks_alone && !locked_by_list && !said.database)
        parts.append(locked_by_upload_again());
    // Clauses the caller prepared come after those made here and before the parts are joined.
    parts.append(said.clauses);
    // Parts before sentence_at form the first sentence and the rest the second. Semicolons join
    // the parts within each and a full stop stands between them: parts A, B and C with sentence_at
    // 1 give "A. B; C".
    QString line = parts.mid(0, sentence_at).join(QStringLiteral("; "));
    if (const QString end = parts.mid(sentence_at).join(QStringLiteral("; ")); !end.isEmpty())
        line = line.isEmpty() ? end : line + QStringLiteral(". ") + end;
    // A line that begins with a clause begins a sentence all the same.
    if (!line.isEmpty())
        line[0] = line[0].toUpper();
    // Skipped where the sentence on an undone set has already named these files. It follows the
    // joined parts as a sentence of its own, not as one more clause.
    if (!written.isEmpty() && !written_said)
        line += QStringLiteral(". ") + written_since(written);
    // Advice follows in two cases: a set left as it is, and a set with unchecked lines, which may
    // be part new although it was undone or cleared away. In the second case the flag for later
    // writes is passed as false and no lost files are named, so the shorter advice is given.
    if (plan.end == StoppedWriteEnd::LEFT)
        line += QStringLiteral(". ") + left_advice(may_have_written, database, said.database, lost);
    else if (!unchecked_lines(said).isEmpty())
        line += QStringLiteral(". ") + left_advice(false, database, said.database, {});
    return line;
}

// Puts a plan's reason into a clause without a capital or full stop, fit to stand in brackets
// inside a longer sentence. No reason gives an empty text. The state is needed because some
// reasons are worded by what the file itself shows.
QString StoppedWords::reason_text(const std::optional<stopped::Reason>& reason,
                                  const stopped::FolderState& state) const
{
    if (!reason)
        return {};
    using Why = stopped::Reason::Why;
    const QString& file = reason->file;
    switch (reason->why) {
    case Why::STAGED_MISSING: return tr("the staged %1 is missing").arg(staged_name(file));
    case Why::STAGED_UNMATCHED: return tr("the staged %1 does not match the upload list").arg(staged_name(file));
    case Why::STAGED_UNCHECKED: return tr("the staged %1 cannot be checked").arg(staged_name(file));
    case Why::CHANGED_SINCE_READ:
        // The plan's reason says only that the contents differ. Whether the collector could have
        // made the difference is asked here, with false for what the upload read and true, further
        // down, for what it put in place, so that the text names the collector only where the
        // check bears it out.
        if (collectors_write(state, file, false))
            return tr("the collector wrote into %1 since the upload read it").arg(file);
        return tr("%1 does not match what the upload read").arg(file);
    case Why::CHANGED_SINCE_MOVE:
        if (collectors_write(state, file, true))
            return tr("the collector wrote into %1 since it was put in place").arg(file);
        return tr("%1 does not match what the upload put in place").arg(file);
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
    case Why::NOT_MADE_SINCE_MOVE:
    case Why::NOT_MADE_SINCE_READ:
        // The plan's reason carries just the file and which comparison failed. The details, such
        // as record counts, are in the file's state, so the file is looked up by name and its own
        // reason is worded by not_made.
        for (const stopped::FileState& f : state.files) {
            const bool moved = reason->why == Why::NOT_MADE_SINCE_MOVE;
            const std::optional<NotMade>& not_made = moved ? f.not_from_new : f.not_from_read;
            if (f.name == file && not_made)
                return this->not_made(file, *not_made, moved ? Given::PUT : Given::READ);
        }
        break;
    }
    // Reached when no file of the state has the name and a reason to go with it. The bare name is
    // still better in a sentence than an empty pair of brackets.
    return file;
}

// Advises by the best knowledge of the database there is: its name, else its glid, else the files
// whose records were lost, else no detail at all. Each of the four has two wordings, depending on
// whether the collector may have written since.
QString StoppedWords::left_advice(bool may_have_written, const std::optional<QString>& database,
                                  const std::optional<std::uint64_t>& glid, const QStringList& lost) const
{
    const auto joined = [](const QStringList& names) { return names.join(QStringLiteral(", ")); };
    // An empty name counts as none. A database with glid 7 and an empty name is therefore
    // described by its id 7, not by a blank.
    const bool named = database && !database->isEmpty();
    QString advice;
    // The download is put before the upload in these texts because the collector may have measured
    // since the stop, and the upload writes a whole set.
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
    // Replaces whatever advice was chosen above, even when other files were lost too, since
    // uploading a database does not bring the settings file back. The test ignores case, as the
    // folder may spell the name differently.
    if (lost.contains(settings, Qt::CaseInsensitive))
        advice = settings_lost_text(settings);
    return advice;
}

// Lists what is wrong file by file for a whole list that has nothing beside it. line_of uses it
// where it cannot tell a list of another folder from files changed by someone else, so the user
// gets the evidence and not a verdict.
QString StoppedWords::changed_beside_list(const stopped::Plan& plan, const stopped::FolderState& state,
                                          const QString& not_finished) const
{
    using Why = stopped::Reason::Why;
    // No staged file is there to stand in the way: each file is said as it is.
    const bool of_staged = plan.not_finished && (plan.not_finished->why == Why::STAGED_MISSING ||
                                                 plan.not_finished->why == Why::STAGED_UNMATCHED ||
                                                 plan.not_finished->why == Why::STAGED_UNCHECKED);
    QStringList why;
    // With nothing but the list there, a reason about a staged file is no news and would hide what
    // the files themselves show. Other reasons are kept and come first.
    if (!of_staged)
        why.append(not_finished);
    // Each file adds at most one text: why the collector could not have made it, or else that it
    // is still as before the upload. The second is said only for a file that had not moved and
    // whose state equals the line's state before. The optionals are tested before they are read,
    // so a missing line or target simply adds nothing.
    for (qsizetype i = 0; i < plan.files.size() && i < state.files.size(); ++i) {
        const stopped::FileState& f = state.files[i];
        QString text;
        if (const std::optional<NotMade> not_made = not_made_of(plan.files[i], f))
            text = this->not_made(f.name, *not_made,
                                  plan.files[i].left == stopped::FileLeft::MOVED_OTHER ? Given::PUT : Given::READ);
        else if (plan.files[i].left == stopped::FileLeft::UNMOVED && f.line && f.line->before && f.target &&
                 *f.target == *f.line->before)
            text = known_version(f.name, true, false);
        // The plan's reason put in above may be the same text as the one for this file, so repeats
        // are dropped by comparing whole entries.
        if (!text.isEmpty() && !why.contains(text))
            why.append(text);
    }
    // If no file had anything to tell, the plan's reason is given after all, even one about a
    // staged file, so that the sentence does not end in an empty list.
    if (why.isEmpty())
        why.append(not_finished);
    return why.join(QStringLiteral("; "));
}

// Looks in three places in order: the locks in the list, the database entry in the list, then the
// project by way of m_folder. The nearest source wins, and without a glid to look up the project
// is not asked.
std::optional<QString> StoppedWords::database_name(const Said& said) const
{
    // The list's name is used only if its glid is the one the caller settled on. If the locks say
    // 5 and said.database is 7, this name would be that of another database, so the search goes
    // on.
    if (said.manifest && said.manifest->locks && said.manifest->locks->glid == said.database)
        return said.manifest->locks->database;
    if (said.manifest && said.manifest->database && said.manifest->database->glid == said.database)
        return said.manifest->database->database;
    if (said.database)
        return m_folder.database_name_of(said.database);
    return std::nullopt;
}

// Reads the directory at each call and does not use m_folder.listing(), which may date from before
// a list was set aside. The filter leaves out directories, so only a file with such a name counts.
QStringList StoppedWords::lists_set_aside() const
{
    QStringList aside;
    for (const QString& name : m_folder.dir().entryList(QDir::Files))
        if (is_set_aside_name(name))
            aside.append(name);
    return aside;
}

// For a cause that is already in words. The code is handed on with the text, as in the methods
// below that take it from a SystemRefusal.
NotEndedNow StoppedWords::not_ended(const QString& why, int code) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading of the "
                          "collector: %2")
                           .arg(m_folder.path(), why),
                       code);
}

// Says "finished", so it belongs to the path on which staged files move in. not_put_back is its
// counterpart for undoing, and not_copied_back for putting a file back from its copy. All three
// name the file and pass on the system's code.
NotEndedNow StoppedWords::not_put_in_place(const QString& target, const SystemRefusal& refused) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be finished now, and is left for the next reading "
                          "of the collector: %2 cannot be put in place: %3")
                           .arg(m_folder.path(), target, refused.text()),
                       refused.code());
}

// Three methods report a folder that cannot be synced and differ only in the verb: finished here,
// undone in undoing_not_synced, ended in ended_not_synced. The caller has to pick the one that
// matches what it was doing, since nothing here can tell.
NotEndedNow StoppedWords::folder_not_synced(const SystemRefusal& refused) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be finished now, and is left for the next reading "
                          "of the collector: its folder cannot be synced: %2")
                           .arg(m_folder.path(), refused.text()),
                       refused.code());
}

NotEndedNow StoppedWords::undoing_not_synced(const SystemRefusal& refused) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                          "of the collector: its folder cannot be synced: %2")
                           .arg(m_folder.path(), refused.text()),
                       refused.code());
}

// A full volume gets its own text, with the room needed and the room free, because the user can do
// something about it. Any other refusal is passed on with the system's words alone. The plan's
// size is needed only for the first.
NotEndedNow StoppedWords::plan_not_written(const SystemRefusal& reason, qint64 plan_size) const
{
    if (reason.code() == ENOSPC) {
        // The room it takes, and what is free once its part written is gone.
        const std::optional<VolumeSpace> space = volume_space(m_folder.path());
        // Falls back on 4096 bytes where the volume cannot be asked or gives no usable block size.
        // This also keeps the division below from dividing by zero.
        const qint64 block = space && space->block > 0 ? space->block : 4096;
        // Rounds the plan up to whole blocks and adds one block. With blocks of 4096, a plan of
        // 5000 bytes gives (5000 + 4095) / 4096 = 2 blocks, so 8192 + 4096 = 12288. A plan of
        // exactly 4096 bytes takes one block and the extra one, 8192.
        const qint64 needed = (plan_size + block - 1) / block * block + block;
        // Both sizes are turned into text in one call, as they are read side by side in the
        // sentence. Where the volume could not be asked, the free room is given as 0.
        const auto [needed_text, free_text] = size_texts(needed, space ? space->available : 0);
        return NotEndedNow(
            tr("The upload stopped on %1 could not be ended now, and is left for the next reading of the "
               "collector: what the reading does cannot be written to it first: %2. It needs %3 free on "
               "the collector, and %4 is free: free room on the collector (remove files it does not "
               "need), then read it again")
                .arg(m_folder.path(), reason.text(), needed_text, free_text),
            reason.code());
    }
    return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                          "of the collector: what the reading does cannot be written to it first: %2")
                           .arg(m_folder.path(), reason.text()),
                       reason.code());
}

NotEndedNow StoppedWords::ended_not_synced(const SystemRefusal& refused) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                          "of the collector: its folder cannot be synced: %2")
                           .arg(m_folder.path(), refused.text()),
                       refused.code());
}

NotEndedNow StoppedWords::not_put_back(const QString& target, const SystemRefusal& refused) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                          "of the collector: %2 cannot be put back: %3")
                           .arg(m_folder.path(), target, refused.text()),
                       refused.code());
}

NotEndedNow StoppedWords::not_copied_back(const QString& target, const SystemRefusal& refused) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                          "of the collector: %2 cannot be put back from its copy: %3")
                           .arg(m_folder.path(), target, refused.text()),
                       refused.code());
}

// No refusal by the system stands behind this, as the contents differ although the step went
// through, so no code is passed.
NotEndedNow StoppedWords::not_as_put(const QString& name) const
{
    return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                          "of the collector: %2 does not hold what the reading put in its place")
                           .arg(m_folder.path(), name));
}

// From here on the methods return plain text and not a NotEndedNow: the texts report something
// beside the ending itself, or a state that is left as it is.
QString StoppedWords::not_set_aside(const QString& name, const SystemRefusal& refused) const
{
    return tr("%1 cannot be set aside: %2").arg(name, refused.text());
}

QString StoppedWords::no_aside_name(const QString& list) const
{
    return tr("%1 cannot be set aside: every name it could take is taken").arg(list);
}

QString StoppedWords::completed_not_removed(const QString& name, const SystemRefusal& refused) const
{
    return tr("The upload to %1 had completed, but %2 it left there cannot be removed: %3")
        .arg(m_folder.path(), name, refused.text());
}

QString StoppedWords::written_since(const QStringList& files) const
{
    return tr("What the collector wrote since into %1 is kept as it wrote it").arg(files.join(QStringLiteral(", ")));
}

// Begins in lower case because line_of adds it as a clause among others. Should it ever come
// first, line_of raises the first letter of the whole line.
QString StoppedWords::locked_by_upload_again() const
{
    return tr("what it wrote is locked in the project only by uploading its database again");
}

QString StoppedWords::locked_unless_taken() const
{
    return tr("if the capture specifications it wrote are not locked in the project, uploading its database again "
              "locks them");
}

// Names the plan file because it stays in the folder when the sync fails, and the user may see it
// there until the collector is read again.
QString StoppedWords::plan_not_synced(const SystemRefusal& refused, const QString& plan) const
{
    return tr("The collector's folder cannot be synced: %1; the reading's plan %2 stays on it, and reading the "
              "collector again ends it")
        .arg(refused.text(), plan);
}

QString StoppedWords::plan_not_removed(const QString& plan, const SystemRefusal& refused) const
{
    return tr("The reading's plan %1 cannot be removed from the collector: %2; reading the collector again "
              "removes it")
        .arg(plan, refused.text());
}

// Files removed along with the plan are named only if there were some; an empty list would leave a
// gap in the sentence.
QString StoppedWords::plan_removed(const QString& plan, const QStringList& beside) const
{
    if (beside.isEmpty())
        return tr("The plan %1 that an earlier reading left on the collector is removed").arg(plan);
    return tr("The plan %1 that an earlier reading left on the collector is removed, and so is %2, left beside it")
        .arg(plan, beside.join(QStringLiteral(", ")));
}

QString StoppedWords::plan_damaged(const QString& plan) const
{
    return tr("What a reading of %1 stopped while it ended what an upload left there was doing cannot be read (%2 "
              "is damaged): its files and what the upload left beside them are left as they are")
        .arg(m_folder.path(), plan);
}

// The folder is %1 although the text mentions the plan first: the numbers follow the order of the
// arguments, not of the words. The texts on foreign plans below do the same. Passing all values in
// one arg() call also keeps a percent sign in a file name from being taken for a placeholder.
QString StoppedWords::plan_foreign(const QString& plan, const QStringList& unnamed) const
{
    return tr("The plan %2 that a reading left on %1 is not of what the stopped upload left there: it does not name "
              "%3, which the stop left beside the files: the plan, the files and what the upload left beside them "
              "are left as they are")
        .arg(m_folder.path(), plan, unnamed.join(QStringLiteral(", ")));
}

QString StoppedWords::plan_foreign_file(const QString& plan, const QString& file) const
{
    return tr("The plan %2 that a reading left on %1 is not of what the stopped upload left there: %3 is neither as "
              "that reading found it nor as it leaves it, and only an upload or a reading writes it: the plan, the "
              "files and what the upload left beside them are left as they are")
        .arg(m_folder.path(), plan, file);
}

// own_gone says that nothing the plan names beside the record files is left. Only a reading past
// its moves leaves that, so the files are then judged against its end state alone, and the
// sentence says so. Otherwise the contents it found, and those its upload read or put in place,
// were possible too, and the longer list is given.
QString StoppedWords::plan_not_of_folder(const QString& plan, const QStringList& records, bool own_gone) const
{
    if (own_gone)
        return tr("The plan %2 that a reading left on %1 is not of this folder: nothing it names beside the record "
                  "files is left, as only a reading past its moves leaves it, and none of the record files it names "
                  "(%3) holds what that reading leaves in it or what the collector could have made of that: the "
                  "plan and the files are left as they are")
            .arg(m_folder.path(), plan, records.join(QStringLiteral(", ")));
    return tr("The plan %2 that a reading left on %1 is not of this folder: none of the record files it names (%3) "
              "holds what that reading found or leaves in it, what its upload read or put in place, or what the "
              "collector could have made of them: the plan and the files are left as they are")
        .arg(m_folder.path(), plan, records.join(QStringLiteral(", ")));
}

// The reasons come as separate clauses and are joined with semicolons, because a reason such as
// the one on record keys contains commas itself.
QString StoppedWords::changed_since_plan(const QStringList& why) const
{
    return tr("A reading of %1 stopped while it ended what an upload left there, and its files changed since as "
              "neither that reading nor the collector changes them: %2. Its files and what the upload left beside "
              "them are left as they are")
        .arg(m_folder.path(), why.join(QStringLiteral("; ")));
}

// Stands between plan_not_of_folder and changed_since_plan, for when the evidence does not tell
// the two apart. It names both possibilities and gives the reasons for the user to judge.
QString StoppedWords::not_of_folder_or_changed(const QString& plan, const QStringList& why) const
{
    return tr("The plan %2 that a reading left on %1 is not of this folder, or its files were changed since by "
              "someone other than the collector, and nothing it names beside the record files is left to tell which, "
              "as only a reading past its moves leaves it: %3. The plan and the files are left as they are")
        .arg(m_folder.path(), plan, why.join(QStringLiteral("; ")));
}

QString StoppedWords::steps_lead_elsewhere(const QString& plan) const
{
    return tr("its steps do not lead from the files as they are to the end %1 planned").arg(plan);
}

QString StoppedWords::not_named_record(const QString& name) const
{
    return tr("%1 is neither as the reading found it nor as it leaves it").arg(name);
}

QString StoppedWords::missing(const QString& name) const
{
    return tr("%1 is missing").arg(name);
}

QString StoppedWords::there_though_removed(const QString& name) const
{
    return tr("%1 is there, though the reading leaves no such file").arg(name);
}

// Words why the collector could not have made a file's contents. given tells what the file was
// compared with: what the reading left, what the upload put in place, or what the upload read. A
// wrong value gives a fluent but false sentence, so callers must pass the one that matches the
// check behind the reason.
QString StoppedWords::not_made(const QString& name, const NotMade& why, Given given) const
{
    using Why = NotMade::Why;
    switch (why.why) {
    // This reason and the next two rest on the file alone, so given plays no part in them.
    case Why::NEVER: return tr("%1 is not a file the collector writes, and it changed").arg(name);
    case Why::ZEROS: return tr("%1 holds zero bytes only").arg(name);
    case Why::NOT_WHOLE: return tr("%1 does not read as whole records").arg(name);
    case Why::FIXED:
        // Of what moved in, only the list's line tells what the collector keeps.
        if (given == Given::PUT)
            return tr("%1 changed in fields the collector does not write, or the upload list's line of what the "
                      "collector keeps of it is damaged: nothing else left tells which")
                .arg(name);
        return tr("%1 changed in fields the collector does not write").arg(name);
    // The two counts are the evidence: with 10 records now and 12 before, the text says the count
    // is 10 where the upload read 12. The count now must be filled in before the earlier one,
    // since all three wordings use them in that order.
    case Why::FEWER:
        return (given == Given::LEFT
                    ? tr("the count of records in %1 is %2 where the reading left %3: the collector removes none")
                : given == Given::PUT
                    ? tr("the count of records in %1 is %2 where the upload put %3 in place: the collector removes "
                         "none")
                    : tr("the count of records in %1 is %2 where the upload read %3: the collector removes none"))
            .arg(name)
            .arg(why.records)
            .arg(why.given);
    // Here the earlier contents should still stand unchanged at the start of the file, since the
    // collector only appends to it. The comparison has failed within those old contents, unlike
    // the case of added records below, where what follows them is at fault.
    case Why::PREFIX:
        return (given == Given::LEFT
                    ? tr("%1 does not begin with what the reading left in it, to which the collector only appends "
                         "records")
                : given == Given::PUT
                    ? tr("%1 does not begin with what the upload put in its place, to which the collector only "
                         "appends records")
                    : tr("%1 does not begin with what the upload read, to which the collector only appends records"))
            .arg(name);
    case Why::KEYS:
        return (given == Given::LEFT
                    ? tr("%1 holds other records than the reading left in it: of another database or collector, or "
                         "in other places")
                : given == Given::PUT
                    ? tr("%1 holds other records than the upload put in its place: of another database or "
                         "collector, or in other places")
                    : tr("%1 holds other records than the upload read: of another database or collector, or in "
                         "other places"))
            .arg(name);
    case Why::ADDED:
        return (given == Given::LEFT
                    ? tr("%1 holds records after those the reading left in it that the collector does not add: it "
                         "adds only records of the databases made on it and holders of free measurements")
                : given == Given::PUT
                    ? tr("%1 holds records after those the upload put in its place that the collector does not add: "
                         "it adds only records of the databases made on it and holders of free measurements")
                    : tr("%1 holds records after those the upload read that the collector does not add: it adds "
                         "only records of the databases made on it and holders of free measurements"))
            .arg(name);
    // Not a finding that the file is wrong, but that there is nothing to hold it against. What is
    // missing differs with given: the plan or a copy for what a reading left, the list for what
    // was put in place, a copy for what was read.
    case Why::UNTOLD:
        return (given == Given::LEFT
                    ? tr("%1 cannot be checked against what the reading left in it: neither the reading's plan nor a "
                         "copy beside it tells what the collector keeps of it")
                : given == Given::PUT
                    ? tr("%1 cannot be checked against what the upload put in its place: its list does not tell what "
                         "the collector keeps of it")
                    : tr("%1 cannot be checked against what the upload read: no copy beside it tells what the "
                         "collector keeps of it"))
            .arg(name);
    }
    // Each reason above returns its own text, so this serves only a value outside them and gives
    // the bare name, as reason_text does.
    return name;
}

// Names which known contents a file holds. old is looked at first and settles the text whatever
// found says; found matters only when old is false. changed_beside_list passes true and false to
// say that a file is as it was before the upload.
QString StoppedWords::known_version(const QString& name, bool old, bool found) const
{
    if (old)
        return tr("%1 is as it was before the upload").arg(name);
    if (found)
        return tr("%1 is back as the reading found it, though the reading had put other contents in its place")
            .arg(name);
    return tr("%1 holds the upload's new contents, which the reading does not leave in it").arg(name);
}

}  // namespace tervalis::pellix::detail
