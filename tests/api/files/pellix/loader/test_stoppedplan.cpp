// What the reading of a folder decides for what a stopped upload left, from the folder's state
// alone: the ends and steps of one table of states.

#include "api/files/pellix/loader/stoppedplan.h"

#include "support/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tervalis::pellix::stopped {
namespace {

using End = StoppedWriteEnd;
using List = FolderState::List;
using ListStep = Plan::ListStep;
using Step = FilePlan::Step;
using Why = Reason::Why;

// Contents by letter: O as the upload read it, N the upload's new contents, M the collector's
// change of either (whole records), P a person's change of either (whole records the collector
// could not have made of them), D bytes that do not read as whole records, Z only zeros, E empty,
// F another folder's; '-' for no file.
std::optional<Contents> contents(char letter)
{
    if (letter == '-')
        return std::nullopt;
    return Contents{letter == 'E' ? 0 : 100, QByteArray(64, letter)};
}

char letter_of(const Contents& contents)
{
    return contents.sum.at(0);
}

// Sets what a target's bytes read as from its letter, and why the collector could not have made
// a person's change of either version.
void weigh_target(FileState& state)
{
    const char letter = state.target ? letter_of(*state.target) : '-';
    state.target_reads = QByteArray("ONMFP").contains(letter);
    state.target_blank = letter == 'Z' || letter == 'E';
    const std::optional<NotMade> persons =
        letter == 'P' ? std::optional(NotMade{NotMade::Why::FIXED, 1, 1}) : std::nullopt;
    state.not_from_new = state.line ? persons : std::nullopt;
    state.not_from_read = persons;
}

// A record file: its target, staged file and copy by letter ('A' for the mark of a file the
// upload makes), and its line: the new and the old contents by letter ('-' for a file the upload
// makes), empty for none.
struct File {
    const char* name;
    char target;
    char staged;
    char kept;
    const char* line = "";
};

FileState state_of(const File& f)
{
    FileState state;
    state.name = QString::fromLatin1(f.name);
    state.target = contents(f.target);
    state.staged = contents(f.staged);
    state.marked = f.kept == 'A';
    state.kept = state.marked ? std::nullopt : contents(f.kept);
    state.kept_reads = QByteArray("ONMFE").contains(f.kept);
    if (std::strlen(f.line) == 2)
        state.line = Line{*contents(f.line[0]), contents(f.line[1])};
    weigh_target(state);
    return state;
}

// What the plan does with a file, as letters: the step (m move in, b put back, r remove the
// target, . none), then s where its staged file goes and k where its copy (or mark) goes, the
// copy put back with it; ! where its data is said to be gone, ? where it is said to hold neither
// version otherwise.
std::string steps_of(const FilePlan& file)
{
    std::string text(1, ".mbr"[int(file.step)]);
    if (file.remove_staged)
        text += 's';
    if (file.remove_kept)
        text += 'k';
    if (file.lost)
        text += '!';
    else if (file.neither)
        text += '?';
    return text;
}

// The letter of what a file holds: '-' for none.
char letter_of(const std::optional<Contents>& contents)
{
    return contents ? letter_of(*contents) : '-';
}

// An end is said only where every file shows it once the plan is carried out: finished where each
// file of the set holds its new contents (or the collector's change of them, moved in), undone
// where each holds what the upload read (or the collector's change of it, not moved over), a copy
// put back only where its line, or without one its bytes, bear it out; and never where a file
// no whole list names holds only zeros.
void expect_end_shown(const FolderState& folder, const Plan& plan)
{
    const bool finished = plan.end == End::FINISHED;
    if (!finished && plan.end != End::UNDONE && plan.end != End::REMOVED)
        return;
    const bool named_by_whole_list = plan.by_list && folder.list == List::WHOLE;
    for (qsizetype i = 0; i < folder.files.size(); ++i) {
        const FileState& f = folder.files[i];
        const FilePlan& p = plan.files[i];
        SCOPED_TRACE(::testing::Message() << "shown: file " << i);
        const std::optional<Line> line = plan.by_list ? f.line : std::nullopt;
        const bool in_set = (f.staged || f.kept || f.marked || line) && !(named_by_whole_list && !line);
        if (!in_set) {
            EXPECT_FALSE(!named_by_whole_list && f.target_blank && f.target && f.target->size > 0)
                << "a file of zeros no whole list names";
            continue;
        }
        char after = letter_of(f.target);
        if (p.step == Step::MOVE_IN)
            after = letter_of(f.staged);
        if (p.step == Step::PUT_BACK)
            after = letter_of(f.kept);
        if (p.step == Step::REMOVE_TARGET)
            after = '-';
        // Whole records, not zeros, a cut copy or nothing; a copy put back as its line holds it. A
        // person's change is none where a line tells what moved in; without one, nothing tells it.
        const QByteArray reads(line ? "ONMF" : "ONMFP");
        if (finished) {
            EXPECT_TRUE(reads.contains(after)) << "finished, holding " << after;
            if (line && after == letter_of(line->before)) {
                ADD_FAILURE() << "finished, holding what the upload read";
            }
            continue;
        }
        const bool made_new = line ? !line->before : f.marked;
        const char before = line ? letter_of(line->before) : letter_of(f.kept);
        bool old = after == '-' ? made_new || (!line && !f.kept) : reads.contains(after) || (after == 'E' && before == 'E');
        if (p.step == Step::PUT_BACK)
            old = old && (line ? f.kept == line->before : QByteArray("OE").contains(letter_of(f.kept)));
        EXPECT_TRUE(old) << "undone, holding " << after;
    }
}

QStringList lost_in(const Plan& plan)
{
    QStringList names;
    for (const FilePlan& file : plan.files)
        if (file.lost)
            names.append(file.name);
    return names;
}

// The folder as the plan carried out leaves it: what the next reading finds. A file of which
// nothing is left is no longer found, but where its bytes are all zeros.
FolderState carried_out(const FolderState& folder, const Plan& plan)
{
    FolderState after;
    after.list = plan.list == ListStep::KEEP ? folder.list : List::NONE;
    after.over_part_new = after.list != List::NONE && folder.over_part_new;
    for (qsizetype i = 0; i < folder.files.size(); ++i) {
        FileState f = folder.files[i];
        const FilePlan& p = plan.files[i];
        switch (p.step) {
        case Step::NONE: break;
        case Step::MOVE_IN: f.target = std::exchange(f.staged, std::nullopt); break;
        case Step::PUT_BACK: f.target = f.kept; break;
        case Step::REMOVE_TARGET: f.target.reset(); break;
        }
        if (p.remove_staged)
            f.staged.reset();
        if (p.remove_kept) {
            f.kept.reset();
            f.marked = false;
        }
        if (after.list == List::NONE)
            f.line.reset();
        weigh_target(f);
        if (f.staged || f.kept || f.marked || f.line || (f.target_blank && f.target->size > 0))
            after.files.append(f);
    }
    return after;
}

// Whether the plan does anything to the folder.
bool steps_in(const Plan& plan)
{
    return plan.list != ListStep::KEEP || std::any_of(plan.files.begin(), plan.files.end(), [](const FilePlan& file) {
               return file.step != Step::NONE || file.remove_staged || file.remove_kept;
           });
}

// A reading's end lasts: the plan carried out, the next reading finds the same end, or nothing,
// and takes no step more.
void expect_lasting(const FolderState& folder, const Plan& plan)
{
    const FolderState after = carried_out(folder, plan);
    const bool anything_left = std::any_of(after.files.begin(), after.files.end(), [](const FileState& f) {
        return f.staged || f.kept || f.marked || f.line;
    });
    if (!anything_left && after.list == List::NONE)
        return;
    const Plan again = plan_for(after);
    EXPECT_FALSE(steps_in(again)) << "a second reading takes a step more";
    // Undone, or removed where nothing had moved: the files as they were, either way. What a whole
    // list does not name is of no set of it, and ends as its own.
    const auto as_it_was = [](End end) { return end == End::UNDONE || end == End::REMOVED; };
    const bool strays = plan.by_list && folder.list == List::WHOLE &&
                        std::any_of(folder.files.begin(), folder.files.end(), [](const FileState& f) {
                            return !f.line && (f.staged || f.kept || f.marked);
                        });
    if (plan.end != End::SET_ASIDE && !strays && !(as_it_was(plan.end) && as_it_was(again.end))) {
        EXPECT_EQ(again.end, plan.end) << "a second reading ends otherwise";
    }
    EXPECT_EQ(lost_in(again), lost_in(plan)) << "a second reading says otherwise what is lost";
}

// The end shown, and lasting.
void expect_holding(const FolderState& folder, const Plan& plan)
{
    expect_end_shown(folder, plan);
    expect_lasting(folder, plan);
}

struct Case {
    const char* name;
    List list;
    std::vector<File> files;
    End end;
    ListStep list_step;
    std::vector<std::string> steps;  // of each file
    std::optional<Why> not_finished = std::nullopt;
    std::optional<Why> not_undone = std::nullopt;
    bool over_part_new = false;  // the list's upload was written over a set a stop before it left part new
};

TEST(StoppedPlan, EachStateOfAFolderEndsOneWayOrIsLeftWhole)
{
    const List whole = List::WHOLE;
    const List damaged = List::DAMAGED;
    const List none = List::NONE;
    const Case cases[] = {
        {"nothing moved, all checked", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'O', 'N', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", "mk"}},
        {"one of two moved", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"all moved, the copies left", whole,
         {{"TRAINS.DAT", 'N', '-', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {".k", ".k"}},
        // The list goes after the copies.
        {"all moved, the copies gone", whole,
         {{"TRAINS.DAT", 'N', '-', '-', "NO"}, {"MEASURES.DAT", 'N', '-', '-', "NO"}},
         End::FINISHED, ListStep::REMOVE, {".", "."}},
        {"all moved, one copy gone", whole,
         {{"TRAINS.DAT", 'N', '-', '-', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {".", ".k"}},
        // The collector measured: a file moved in and one not moved changed since.
        {"changed on both sides", whole,
         {{"GLOBALS.DAT", 'M', 'N', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::CHANGED_SINCE_READ, Why::CHANGED_SINCE_MOVE},
        {"a moved file changed since", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        // A person's change is not the collector's: neither way goes over it, nothing goes.
        {"a moved file changed since by a person", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'P', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", ".?"}, Why::NOT_MADE_SINCE_MOVE, Why::CHANGED_SINCE_MOVE},
        {"an unmoved file changed since by a person", whole,
         {{"TRAINS.DAT", 'P', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".?", "."}, Why::CHANGED_SINCE_READ, Why::NOT_MADE_SINCE_READ},
        {"nothing moved, a file changed since by a person", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'P', 'N', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", ".?"}, Why::CHANGED_SINCE_READ, Why::NOT_MADE_SINCE_READ},
        {"all moved, their copies gone, one changed since by a person", whole,
         {{"TRAINS.DAT", 'N', '-', '-', "NO"}, {"MEASURES.DAT", 'P', '-', '-', "NO"}},
         End::LEFT, ListStep::KEEP, {".", ".?"}, Why::NOT_MADE_SINCE_MOVE, Why::COPY_UNMATCHED},
        {"an unmoved file changed since", whole,
         {{"TRAINS.DAT", 'M', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "bk"}, Why::CHANGED_SINCE_READ},
        {"a staged file damaged", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "bk"}, Why::STAGED_UNMATCHED},
        {"a staged file damaged, a moved file changed since", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::CHANGED_SINCE_MOVE},
        {"nothing moved, a staged file lost", whole,
         {{"TRAINS.DAT", 'O', '-', 'O', "NO"}, {"MEASURES.DAT", 'O', 'N', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".k", ".sk"}, Why::STAGED_MISSING},
        // A list's checksum changed: the line matches nothing, and nothing is done on its word.
        {"a new checksum changed", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "XO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "bk"}, Why::STAGED_UNMATCHED},
        {"a moved file's old checksum changed", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NX"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"a moved file's copy damaged, a staged file damaged", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'D', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::COPY_UNMATCHED},
        // The rename on the disk, its data not.
        {"a moved file lost its data", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'Z', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "bk"}, Why::DATA_LOST},
        // Over nothing a copy of whole records goes back, whatever the list says of it; one its
        // line does not bear out shows no old contents.
        {"a moved file lost its data, its old checksum changed", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'Z', '-', 'O', "NX"}},
         End::LEFT, ListStep::KEEP, {".", "b?"}, Why::DATA_LOST, Why::HOLDS_NEITHER},
        {"a moved file lost its data, its copy cut", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'Z', '-', 'D', "NO"}},
         End::LEFT, ListStep::KEEP, {".", ".!"}, Why::DATA_LOST, Why::COPY_UNMATCHED},
        // Put back, the copy stays beside it: the next reading still tells it as of the set.
        {"a moved file emptied, another changed since", whole,
         {{"TRAINS.DAT", 'E', '-', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {"b", "."}, Why::DATA_LOST, Why::CHANGED_SINCE_MOVE},
        {"a moved file emptied, its copy damaged, another changed since", whole,
         {{"TRAINS.DAT", 'E', '-', 'D', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".!", "."}, Why::DATA_LOST, Why::COPY_UNMATCHED},
        {"put back from its copy by a reading before, another changed since", whole,
         {{"TRAINS.DAT", 'O', '-', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_MISSING, Why::CHANGED_SINCE_MOVE},
        // Neither its new contents nor its old are left: it is said, and everything stays.
        {"a moved file blank, its copy lost", whole,
         {{"TRAINS.DAT", 'Z', '-', '-', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".!", "."}, Why::DATA_LOST, Why::COPY_UNMATCHED},
        // Left blank by the plan, it is said lost, though it had not moved.
        {"a file blank before its move, its copy lost, another changed since read", whole,
         {{"TRAINS.DAT", 'Z', 'N', '-', "NO"}, {"MEASURES.DAT", 'M', 'N', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".!", "."}, Why::CHANGED_SINCE_READ, Why::COPY_UNMATCHED},
        {"a moved file missing, its copy lost", whole,
         {{"TRAINS.DAT", '-', '-', '-', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".!", "."}, Why::STAGED_MISSING, Why::COPY_UNMATCHED},
        // An empty file before the upload, and its empty copy: nothing was lost.
        {"an empty file not moved, another moved and changed", whole,
         {{"ROUTES.DAT", 'E', 'N', 'E', "NE"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"an empty file not moved, its staged file damaged, another moved and changed", whole,
         {{"ROUTES.DAT", 'E', 'D', 'E', "NE"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::CHANGED_SINCE_MOVE},
        {"a moved file no longer reads", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'D', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", ".?"}, Why::DAMAGED, Why::DAMAGED},
        {"a target moved aside, as uploads before did", whole,
         {{"TRAINS.DAT", '-', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"a target moved aside and its staged file lost", whole,
         {{"TRAINS.DAT", '-', '-', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {"bk", "bk"}, Why::STAGED_MISSING},
        // A file the upload makes: no copy tells it moved in; its line does, and its mark.
        {"made new and moved, the other unchecked", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'N', '-', '-', "N-"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "r"}, Why::STAGED_UNCHECKED},
        {"made new and moved, its mark beside it", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'A', "N-"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"made new, moved and measured, the other unchecked", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'M', '-', '-', "N-"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNCHECKED, Why::CHANGED_SINCE_MOVE},
        // Of an upload that had completed: nothing of a stop is left beside it.
        {"a list naming a file made new, nothing else left", damaged,
         {{"MEASURES.DAT", 'M', '-', '-', "N-"}},
         End::SET_ASIDE, ListStep::SET_ASIDE, {"."}},
        // A damaged list: the files without a whole line are told by what they left.
        {"damaged: the moved file's line lost, the others checked", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O'}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"damaged: a staged file damaged, a moved file's line lost", damaged,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::MOVED_UNCHECKED},
        {"damaged: a staged file emptied, its line lost", damaged,
         {{"GLOBALS.DAT", 'O', 'E', 'O'}, {"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", ".sk", "bk"}, Why::STAGED_UNCHECKED},
        {"damaged: nothing moved", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'O', 'N', 'O'}},
         End::REMOVED, ListStep::REMOVE, {".sk", ".sk"}, Why::STAGED_UNCHECKED},
        // The lost file's line gone, the others all moved in: the copy put back stays, and the
        // next reading tells the file as of the set.
        {"damaged: a moved file blank, its line lost, the others moved", damaged,
         {{"TRAINS.DAT", 'Z', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {"bk", "bk"}, Why::DATA_LOST},
        {"damaged: a moved file blank, its line lost, another measured since", damaged,
         {{"TRAINS.DAT", 'Z', '-', 'O'}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {"b", "."}, Why::DATA_LOST, Why::CHANGED_SINCE_MOVE},
        // A list that matches none of the staged files and copies is not this folder's.
        {"another folder's list, this folder's own stop", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "FF"}, {"MEASURES.DAT", 'N', '-', 'O', "FF"}},
         End::LEFT, ListStep::SET_ASIDE, {".", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        {"another folder's list naming files already moved here", whole,
         {{"TRAINS.DAT", 'O', '-', '-', "FF"}, {"MEASURES.DAT", 'O', '-', '-', "FF"}},
         End::SET_ASIDE, ListStep::SET_ASIDE, {".", "."}},
        // Another upload of the same records may have listed a file as it is here; this folder's
        // leftovers belie its other lines.
        {"another folder's list, one of whose files holds what it lists, beside this folder's moved set", whole,
         {{"TRAINS.DAT", 'N', '-', 'O', "NF"}, {"MEASURES.DAT", 'M', '-', 'O', "FF"}},
         End::FINISHED, ListStep::SET_ASIDE, {".k", ".k"}},
        {"another folder's list naming as made new a file this folder's stop replaced", whole,
         {{"ROUTES.DAT", 'N', '-', '-', "N-"}, {"MEASURES.DAT", 'N', '-', 'O', "N-"}},
         End::FINISHED, ListStep::SET_ASIDE, {".", ".k"}},
        {"another folder's list beside every file moved in", whole,
         {{"TRAINS.DAT", 'N', '-', 'O', "FF"}, {"MEASURES.DAT", 'N', '-', 'O', "FF"}},
         End::FINISHED, ListStep::SET_ASIDE, {".k", ".k"}},
        {"a damaged list with no whole line", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'O', 'N', 'O'}},
         End::REMOVED, ListStep::SET_ASIDE, {".sk", ".sk"}, Why::STAGED_UNCHECKED},
        {"a damaged list with no whole line beside every file moved in", damaged,
         {{"TRAINS.DAT", 'N', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::FINISHED, ListStep::SET_ASIDE, {".k", ".k"}},
        {"a damaged list with no whole line, a moved file blank", damaged,
         {{"TRAINS.DAT", 'Z', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::SET_ASIDE, {"b", "."}, Why::DATA_LOST, Why::MOVED_UNCHECKED},
        {"a damaged list with no whole line, a file made new moved in", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'N', '-', 'A'}},
         End::LEFT, ListStep::SET_ASIDE, {".", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        // Without a list: the list goes after the copies, and went before them in uploads before.
        {"no list, no staged file: completed", none,
         {{"TRAINS.DAT", 'N', '-', 'O'}, {"MEASURES.DAT", 'M', '-', 'O'}},
         End::FINISHED, ListStep::KEEP, {".k", ".k"}},
        {"no list, no staged file, a target missing", none,
         {{"TRAINS.DAT", '-', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {"b", "."}, Why::STAGED_MISSING, Why::MOVED_UNCHECKED},
        {"no list, no staged file, a moved file blank", none,
         {{"GLOBALS.DAT", 'N', '-', 'O'}, {"TRAINS.DAT", 'Z', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".", "b", "."}, Why::DATA_LOST, Why::MOVED_UNCHECKED},
        {"no list, no staged file, a moved file blank and its copy gone", none,
         {{"TRAINS.DAT", 'Z', '-', '-'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".!", "."}, std::nullopt, Why::MOVED_UNCHECKED},
        {"no list, the last staged file lost, the others moved", none,
         {{"GLOBALS.DAT", 'O', '-', 'O'}, {"TRAINS.DAT", 'N', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".", ".", "."}, Why::STAGED_MISSING, Why::MOVED_UNCHECKED},
        {"no list, every target as its copy", none,
         {{"TRAINS.DAT", 'O', '-', 'O'}, {"MEASURES.DAT", 'O', '-', 'O'}},
         End::REMOVED, ListStep::KEEP, {".k", ".k"}},
        // Finished only where every file shows its new contents.
        {"no list, no staged file, a target that no longer reads", none,
         {{"TRAINS.DAT", 'D', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".?", "."}, Why::HOLDS_NEITHER, Why::DAMAGED},
        // A copy gone, nothing is left to check its target against: it is not said to differ.
        {"no list, nothing moved, a copy gone", none,
         {{"GLOBALS.DAT", 'O', 'N', '-'}, {"TRAINS.DAT", 'O', 'N', 'O'}},
         End::REMOVED, ListStep::KEEP, {".s", ".sk"}, Why::READ_UNCHECKED},
        {"no list, a mark alone beside a file made new", none,
         {{"MEASURES.DAT", 'N', '-', 'A'}},
         End::FINISHED, ListStep::KEEP, {".k"}},
        {"strays alone", none, {}, End::REMOVED, ListStep::KEEP, {}},
        // Without a whole list to name the set, a file of zeros may be one of it whose copy went.
        {"damaged: a moved file zeroed, its line cut and its copy gone, the others checked", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'Z', '-', '-'}},
         End::LEFT, ListStep::KEEP, {".", ".!"}},
        {"no list, part moved, a moved file zeroed and its copy gone", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"ROUTES.DAT", 'Z', '-', '-'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".", ".!", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        {"a list with no whole line, every file moved and its copy gone, one zeroed", damaged,
         {{"ROUTES.DAT", 'Z', '-', '-'}},
         End::LEFT, ListStep::SET_ASIDE, {".!"}},
        // A copy beside its staged file, of other bytes than its target: without a list, it may be
        // the only old version of a file moved in before.
        {"no list, nothing moved", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'M', 'N', 'O'}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNCHECKED, Why::CHANGED_SINCE_READ},
        {"no list, nothing moved, a file made new not moved", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", '-', 'N', 'A'}},
         End::REMOVED, ListStep::KEEP, {".sk", ".sk"}, Why::STAGED_UNCHECKED},
        {"no list, part moved", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        {"no list, a file made new moved in, the others not", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'N', '-', 'A'}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        {"no list, every file moved in, one made new", none,
         {{"TRAINS.DAT", 'N', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'A'}},
         End::FINISHED, ListStep::KEEP, {".k", ".k"}},
        // Over a set a stop before left part new, no end goes back to it.
        {"over a set left part new, a staged file the stop before left", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'O', 'N', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::BEFORE_PART_NEW, true},
        {"over a set left part new, one moved, another's staged file lost", whole,
         {{"TRAINS.DAT", 'O', '-', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_MISSING, Why::BEFORE_PART_NEW, true},
        {"over a set left part new, every staged file checked", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}, std::nullopt, std::nullopt, true},
        // Of a whole list, a file it does not name is no file of its set.
        {"a stray beside a whole list", whole,
         {{"USER.DAT", 'O', 'F', 'O'}, {"MEASURES.DAT", 'O', 'N', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {".sk", "mk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderState folder;
        folder.list = c.list;
        folder.over_part_new = c.over_part_new;
        for (const File& file : c.files)
            folder.files.append(state_of(file));
        const Plan plan = plan_for(folder);
        EXPECT_EQ(plan.end, c.end);
        EXPECT_EQ(plan.list, c.list_step);
        ASSERT_EQ(plan.files.size(), qsizetype(c.files.size()));
        std::vector<std::string> steps;
        for (const FilePlan& file : plan.files)
            steps.push_back(steps_of(file));
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(plan.not_finished ? std::optional(plan.not_finished->why) : std::nullopt, c.not_finished);
        EXPECT_EQ(plan.not_undone ? std::optional(plan.not_undone->why) : std::nullopt, c.not_undone);
        expect_holding(folder, plan);
    }
}

// Whether file i of the folder holds the new version once the plan is carried out: moved in now,
// holding what its line says is new, or, its staged file gone, holding neither what its copy,
// mark or line say it was.
bool new_after(const FolderState& folder, const Plan& plan, qsizetype i)
{
    FileState f = folder.files[i];
    const FilePlan& p = plan.files[i];
    // A list set aside tells nothing.
    if (!plan.by_list)
        f.line.reset();
    if (p.step == Step::MOVE_IN)
        return true;
    std::optional<Contents> target = f.target;
    if (p.step == Step::PUT_BACK)
        target = f.kept;
    if (p.step == Step::REMOVE_TARGET)
        target.reset();
    if (f.line && target == f.line->now)
        return true;
    if (f.staged)
        return false;
    const bool made_new = f.marked || (f.line && !f.line->before);
    if (!target)
        return !made_new;
    return target != f.kept && !(f.line && f.line->before && target == f.line->before);
}

// Whatever the state, nothing is moved in that a line does not check, no copy goes back over a
// target that is neither the upload's new contents nor empty, no copy goes while its target is
// neither verified nor the copy's own bytes, none while the set ends part new, and the end lasts:
// every combination of two files' letters.
TEST(StoppedPlan, NoStateMovesInUncheckedBytesOrLosesTheOnlyGoodVersion)
{
    const char targets[] = {'-', 'O', 'N', 'M', 'P', 'D', 'Z'};
    const char staged[] = {'-', 'N', 'D'};
    const char kept[] = {'-', 'O', 'D', 'A'};
    const char* const lines[] = {"", "NO", "N-", "XO", "NX"};
    std::vector<File> all;
    for (const char t : targets)
        for (const char s : staged)
            for (const char k : kept)
                for (const char* l : lines)
                    // A file the upload makes has no copy, and one it replaces no mark.
                    if (std::strlen(l) == 0 || (l[1] == '-') == (k == 'A' || k == '-'))
                        all.push_back({"TRAINS.DAT", t, s, k, l});
    for (const auto& [list, over] : {std::pair(List::NONE, false), std::pair(List::WHOLE, false),
                                     std::pair(List::DAMAGED, false), std::pair(List::WHOLE, true),
                                     std::pair(List::DAMAGED, true)}) {
        for (const File& a : all) {
            for (const File& b : all) {
                if ((list == List::NONE) != (std::strlen(a.line) == 0 && std::strlen(b.line) == 0))
                    continue;
                File second = b;
                second.name = "MEASURES.DAT";
                FolderState folder;
                folder.list = list;
                folder.over_part_new = over;
                folder.files = {state_of(a), state_of(second)};
                const Plan plan = plan_for(folder);
                SCOPED_TRACE(::testing::Message() << int(list) << (over ? " over " : " ") << a.target << a.staged
                                                  << a.kept << a.line << ' ' << b.target << b.staged << b.kept
                                                  << b.line);
                // Over a set left part new, nothing goes back to it.
                if (over && plan.by_list) {
                    EXPECT_NE(plan.end, End::UNDONE);
                    EXPECT_NE(plan.end, End::REMOVED);
                }
                bool copy_removed = false;
                bool some_new = false;
                bool some_old = false;
                for (qsizetype i = 0; i < 2; ++i) {
                    const FileState& f = folder.files[i];
                    const FilePlan& p = plan.files[i];
                    SCOPED_TRACE(::testing::Message() << "file " << i);
                    if (p.step == Step::MOVE_IN) {
                        ASSERT_TRUE(f.line && f.staged);
                        EXPECT_EQ(*f.staged, f.line->now);
                        EXPECT_TRUE(!f.target || f.target_blank || (f.line->before && *f.target == *f.line->before) ||
                                    f.target == f.kept);
                    }
                    if (p.step == Step::PUT_BACK) {
                        ASSERT_TRUE(f.kept);
                        EXPECT_TRUE(!f.target || f.target_blank || (f.line && *f.target == f.line->now));
                    }
                    if (p.step == Step::REMOVE_TARGET) {
                        ASSERT_TRUE((f.line && !f.line->before) || f.marked);
                        EXPECT_TRUE(f.target_blank || (f.line && *f.target == f.line->now));
                    }
                    if (p.remove_kept && p.step != Step::PUT_BACK && !(p.step == Step::REMOVE_TARGET && !f.kept)) {
                        // The target keeps a whole version: the copy's bytes, the new contents
                        // moved in, or whole records.
                        const bool moved_in = p.step == Step::MOVE_IN;
                        // Never over a person's change that its line tells.
                        const bool persons = f.target && letter_of(*f.target) == 'P' && f.line && plan.by_list;
                        EXPECT_TRUE(moved_in || (f.kept ? f.target && (*f.target == *f.kept || f.target_reads)
                                                        : !f.target || f.target_reads));
                        EXPECT_FALSE(persons && !moved_in) << "a copy goes beside a person's change";
                        copy_removed = true;
                    }
                    if (plan.end == End::LEFT) {
                        EXPECT_FALSE(p.remove_kept || p.remove_staged || p.step == Step::MOVE_IN);
                        EXPECT_NE(plan.list, ListStep::REMOVE);
                    }
                    // The set: what the stop left, but a file a whole list acted upon does not name.
                    const bool in_set = (f.staged || f.kept || f.marked || f.line) &&
                                        !(plan.by_list && list == List::WHOLE && !f.line);
                    if (in_set && (f.kept || f.marked))
                        (new_after(folder, plan, i) ? some_new : some_old) = true;
                }
                EXPECT_FALSE(copy_removed && some_new && some_old) << "a copy goes while the set ends part new";
                expect_holding(folder, plan);
            }
        }
    }
}

}  // namespace
}  // namespace tervalis::pellix::stopped
