// What the reading of a folder decides for what a stopped upload left, from the folder's state
// alone: the ends and steps of one table of states.

#include "api/files/pellix/loader/stoppedplan.h"

#include "support/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tervalis::pellix::stopped {
namespace {

using End = StoppedWriteEnd;
using List = FolderState::List;
using ListStep = Plan::ListStep;
using Step = FilePlan::Step;
using Why = Reason::Why;

// Contents by letter: O as the upload read it, N the upload's new contents, M the collector's
// change of either (whole records), D bytes that do not read as whole records, Z only zeros, E
// empty, F another folder's; '-' for no file.
std::optional<Contents> contents(char letter)
{
    if (letter == '-')
        return std::nullopt;
    return Contents{letter == 'E' ? 0 : 100, QByteArray(64, letter)};
}

// A record file: its target, staged file and copy by letter, and its line: the new and the old
// contents by letter ('-' for a file the upload makes), empty for none.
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
    state.kept = contents(f.kept);
    state.target_reads = QByteArray("ONMF").contains(f.target);
    state.target_blank = f.target == 'Z' || f.target == 'E';
    if (std::strlen(f.line) == 2)
        state.line = Line{*contents(f.line[0]), contents(f.line[1])};
    return state;
}

// What the plan does with a file, as letters: the step (m move in, b put back, r remove the
// target, . none), then s where its staged file goes and k where its copy goes.
std::string steps_of(const FilePlan& file)
{
    std::string text(1, ".mbr"[int(file.step)]);
    if (file.remove_staged)
        text += 's';
    if (file.remove_kept)
        text += 'k';
    return text;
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
        // The collector measured: a file moved in and one not moved changed since.
        {"changed on both sides", whole,
         {{"GLOBALS.DAT", 'M', 'N', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::CHANGED_SINCE_READ, Why::CHANGED_SINCE_MOVE},
        {"a moved file changed since", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"an unmoved file changed since", whole,
         {{"TRAINS.DAT", 'M', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "b"}, Why::CHANGED_SINCE_READ},
        {"a staged file damaged", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "b"}, Why::STAGED_UNMATCHED},
        {"a staged file damaged, a moved file changed since", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::CHANGED_SINCE_MOVE},
        {"nothing moved, a staged file lost", whole,
         {{"TRAINS.DAT", 'O', '-', 'O', "NO"}, {"MEASURES.DAT", 'O', 'N', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".k", ".sk"}, Why::STAGED_MISSING},
        // A list's checksum changed: the line matches nothing, and nothing is done on its word.
        {"a new checksum changed", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "XO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "b"}, Why::STAGED_UNMATCHED},
        {"a moved file's old checksum changed", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NX"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"a moved file's copy damaged, a staged file damaged", whole,
         {{"TRAINS.DAT", 'O', 'D', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'D', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::COPY_UNMATCHED},
        // The rename on the disk, its data not.
        {"a moved file lost its data", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'Z', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "b"}, Why::DATA_LOST},
        {"a moved file emptied, another changed since", whole,
         {{"TRAINS.DAT", 'E', '-', 'O', "NO"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {"b", "."}, Why::DATA_LOST, Why::CHANGED_SINCE_MOVE},
        // An empty file before the upload, and its empty copy: nothing was lost.
        {"an empty file not moved, another moved and changed", whole,
         {{"ROUTES.DAT", 'E', 'N', 'E', "NE"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"an empty file not moved, its staged file damaged, another moved and changed", whole,
         {{"ROUTES.DAT", 'E', 'D', 'E', "NE"}, {"MEASURES.DAT", 'M', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNMATCHED, Why::CHANGED_SINCE_MOVE},
        {"a moved file no longer reads", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'D', '-', 'O', "NO"}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::DAMAGED, Why::DAMAGED},
        {"a target moved aside, as uploads before did", whole,
         {{"TRAINS.DAT", '-', 'N', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {"mk", ".k"}},
        {"a target moved aside and its staged file lost", whole,
         {{"TRAINS.DAT", '-', '-', 'O', "NO"}, {"MEASURES.DAT", 'N', '-', 'O', "NO"}},
         End::UNDONE, ListStep::REMOVE, {"b", "b"}, Why::STAGED_MISSING},
        // A file the upload makes: no copy tells it moved in; its line does.
        {"made new and moved, the other unchecked", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'N', '-', '-', "N-"}},
         End::UNDONE, ListStep::REMOVE, {".sk", "r"}, Why::STAGED_UNCHECKED},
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
         End::UNDONE, ListStep::REMOVE, {".sk", ".sk", "b"}, Why::STAGED_UNCHECKED},
        {"damaged: nothing moved", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O', "NO"}, {"MEASURES.DAT", 'O', 'N', 'O'}},
         End::REMOVED, ListStep::REMOVE, {".sk", ".sk"}, Why::STAGED_UNCHECKED},
        // A list that matches none of the staged files and copies is not this folder's.
        {"another folder's list, this folder's own stop", whole,
         {{"TRAINS.DAT", 'O', 'N', 'O', "FF"}, {"MEASURES.DAT", 'N', '-', 'O', "FF"}},
         End::LEFT, ListStep::SET_ASIDE, {".", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        {"another folder's list naming files already moved here", whole,
         {{"TRAINS.DAT", 'O', '-', '-', "FF"}, {"MEASURES.DAT", 'O', '-', '-', "FF"}},
         End::SET_ASIDE, ListStep::SET_ASIDE, {".", "."}},
        {"an earlier upload's list on a clean collector of its contents", whole,
         {{"TRAINS.DAT", 'N', '-', '-', "NO"}, {"MEASURES.DAT", 'N', '-', '-', "NO"}},
         End::SET_ASIDE, ListStep::SET_ASIDE, {".", "."}},
        {"a damaged list with no whole line", damaged,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'O', 'N', 'O'}},
         End::REMOVED, ListStep::SET_ASIDE, {".sk", ".sk"}, Why::STAGED_UNCHECKED},
        // Without a list: the list goes after the last move and before the copies.
        {"no list, no staged file: completed", none,
         {{"TRAINS.DAT", 'N', '-', 'O'}, {"MEASURES.DAT", 'M', '-', 'O'}},
         End::FINISHED, ListStep::KEEP, {".k", ".k"}},
        {"no list, no staged file, a target missing", none,
         {{"TRAINS.DAT", '-', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::UNDONE, ListStep::KEEP, {"b", ".k"}},
        {"no list, no staged file, a target that no longer reads", none,
         {{"TRAINS.DAT", 'D', '-', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::FINISHED, ListStep::KEEP, {".", ".k"}},
        {"no list, nothing moved", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'M', 'N', 'O'}},
         End::REMOVED, ListStep::KEEP, {".sk", ".sk"}, Why::STAGED_UNCHECKED},
        {"no list, part moved", none,
         {{"TRAINS.DAT", 'O', 'N', 'O'}, {"MEASURES.DAT", 'N', '-', 'O'}},
         End::LEFT, ListStep::KEEP, {".", "."}, Why::STAGED_UNCHECKED, Why::MOVED_UNCHECKED},
        // Of a whole list, a file it does not name is no file of its set.
        {"a stray beside a whole list", whole,
         {{"USER.DAT", 'O', 'F', 'O'}, {"MEASURES.DAT", 'O', 'N', 'O', "NO"}},
         End::FINISHED, ListStep::REMOVE, {".sk", "mk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderState folder;
        folder.list = c.list;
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
    }
}

// Whatever the state, nothing is moved in that a line does not check, no copy goes back over a
// target that is neither the upload's new contents nor empty, and no copy goes while its target
// is neither verified nor the copy's own bytes: every combination of two files' letters.
TEST(StoppedPlan, NoStateMovesInUncheckedBytesOrLosesTheOnlyGoodVersion)
{
    const char targets[] = {'-', 'O', 'N', 'M', 'D', 'Z'};
    const char staged[] = {'-', 'N', 'D'};
    const char kept[] = {'-', 'O', 'D'};
    const char* const lines[] = {"", "NO", "N-", "XO", "NX"};
    std::vector<File> all;
    for (const char t : targets)
        for (const char s : staged)
            for (const char k : kept)
                for (const char* l : lines)
                    all.push_back({"TRAINS.DAT", t, s, k, l});
    for (const List list : {List::NONE, List::WHOLE, List::DAMAGED}) {
        for (const File& a : all) {
            for (const File& b : all) {
                if ((list == List::NONE) != (std::strlen(a.line) == 0 && std::strlen(b.line) == 0))
                    continue;
                File second = b;
                second.name = "MEASURES.DAT";
                FolderState folder;
                folder.list = list;
                folder.files = {state_of(a), state_of(second)};
                const Plan plan = plan_for(folder);
                for (qsizetype i = 0; i < 2; ++i) {
                    const FileState& f = folder.files[i];
                    const FilePlan& p = plan.files[i];
                    SCOPED_TRACE(::testing::Message() << int(list) << ' ' << a.target << a.staged << a.kept << a.line
                                                      << ' ' << b.target << b.staged << b.kept << b.line << " file " << i);
                    if (p.step == Step::MOVE_IN) {
                        ASSERT_TRUE(f.line && f.staged);
                        EXPECT_EQ(*f.staged, f.line->now);
                        EXPECT_TRUE(!f.target || f.target_blank || (f.line->before && *f.target == *f.line->before));
                    }
                    if (p.step == Step::PUT_BACK) {
                        ASSERT_TRUE(f.kept);
                        EXPECT_TRUE(!f.target || f.target_blank || (f.line && *f.target == f.line->now));
                    }
                    if (p.step == Step::REMOVE_TARGET) {
                        ASSERT_TRUE(f.line && !f.line->before);
                        EXPECT_TRUE(f.target_blank || *f.target == f.line->now);
                    }
                    if (p.remove_kept) {
                        // The target keeps a whole version: the copy's bytes, the new contents
                        // moved in, or whole records.
                        const bool moved_in = p.step == Step::MOVE_IN;
                        EXPECT_TRUE(moved_in || (f.target && (*f.target == *f.kept || f.target_reads)));
                    }
                    if (plan.end == End::LEFT) {
                        EXPECT_FALSE(p.remove_kept || p.remove_staged || p.step == Step::MOVE_IN);
                        EXPECT_NE(plan.list, ListStep::REMOVE);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tervalis::pellix::stopped
