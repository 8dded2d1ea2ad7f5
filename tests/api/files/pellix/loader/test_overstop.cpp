// An upload written over what a stop left that its reading kept: the stop's copies are the only
// old version of the files it had moved, and stay as they are until the new set is whole; the
// reading after such an upload, stopped, never takes them away.

#include "staging_testing.h"

#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stoppedplan.h"

#include "support/logcapture.h"

#include <cerrno>

namespace tervalis::pellix::testing {
namespace {

using Left = CollectorWriteError::Left;

// Each of the stop's copies still byte for byte as it left it; one gone only from a set whole new.
void expect_copies_kept(const KeptStop& kept, const Contents& now, const Contents& done, const QStringList& names)
{
    const bool whole_new = records_differing(now, done, names).isEmpty();
    for (const auto& [name, bytes] : kept.copies) {
        SCOPED_TRACE(name.toStdString());
        if (now.count(name)) {
            EXPECT_EQ(now.at(name), bytes) << "the stop's copy written over";
        } else {
            EXPECT_TRUE(whole_new) << "the stop's copy gone from a set not whole";
        }
    }
}

enum class ListLeft { AS_LEFT, LOST, CUT };

// The list's head line and the first byte after it.
QByteArray cut_to_head(const QByteArray& list)
{
    return list.left(list.indexOf('\n') + 2);
}

// Fault: an upload over a kept stop staged each copy from its target as it was, so that FIELDS.TVR,
// ROUTES.TVR and ROUTEMES.TVR, the stop's only old version of the files it had moved, took their
// part-new bytes; stopped there with its list lost or cut, the next reading said the files of a
// failed upload were removed and took every copy, and the part-new set stayed with nothing to say
// so. Now the stop's copies are never written over: stopped or refused at any write step, with
// its list as left, lost or cut to its head and a byte, they stay byte for byte, the next reading
// finishes the set only where it is whole new and otherwise leaves it in red, never removing
// anything as a failed upload's, and a cut list over the part-new set stays where it is.
TEST(Staging, AnUploadOverAKeptStopNeverWritesOverTheStopsCopiesAtAnyWriteStepOverStopCopyFault)
{
    const KeptStop kept;
    for (const ListLeft list : {ListLeft::AS_LEFT, ListLeft::LOST, ListLeft::CUT}) {
        for (const bool pulled : {true, false}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(::testing::Message() << (pulled ? "pulled" : "refused") << " at step " << n << ", list "
                                                  << int(list));
                const RemovableFolder folder;
                auto steps = std::make_shared<int>(0);
                const auto [handler, done, names, left] = upload_over(kept, folder, n, pulled, steps);
                if (*steps < n) {
                    EXPECT_FALSE(left);
                    EXPECT_EQ(records_differing(Folder::contents_of(folder.mount), done, names), QStringList());
                    // The set whole, the stop's copies go with everything else it left.
                    EXPECT_EQ(QDir(folder.mount).entryList({QStringLiteral("*.TV?")}, QDir::Files), QStringList());
                    break;
                }
                const QString at = pulled ? folder.away : folder.mount;
                expect_copies_kept(kept, Folder::contents_of(at), done, names);
                if (left == Left::AS_IT_WAS) {
                    Contents now = Folder::contents_of(at);
                    now.erase(QStringLiteral("TVUPLOAD.TVN"));
                    EXPECT_EQ(now, kept.left) << "said to be as it was";
                }

                const QString manifest = QDir(at).filePath(manifest_name());
                if (list == ListLeft::LOST)
                    QFile::remove(manifest);
                if (list == ListLeft::CUT && QFileInfo::exists(manifest))
                    fixture::write_file(at, manifest_name(), cut_to_head(read_file(manifest)));
                const QByteArray listed = read_file(manifest);

                const auto again = loaded(at);
                const Contents now = Folder::contents_of(at);
                const bool whole_new = records_differing(now, done, names).isEmpty();
                const std::optional<StoppedWriteOutcome>& note = again->stopped_write_note();
                if (!note) {
                    EXPECT_TRUE(whole_new) << "nothing said of a set not whole";
                    continue;
                }
                const std::string line = note->line.toStdString();
                if (note->end == StoppedWriteEnd::FINISHED) {
                    EXPECT_TRUE(whole_new) << line;
                    continue;
                }
                ASSERT_EQ(note->end, StoppedWriteEnd::LEFT) << line;
                EXPECT_TRUE(note->is_failure() && note->kept) << line;
                EXPECT_FALSE(note->line.contains(QStringLiteral("removed"))) << line;
                EXPECT_TRUE(note->line.contains(QStringLiteral("before using the collector"))) << line;
                expect_copies_kept(kept, now, done, names);
                if (!listed.isEmpty()) {
                    EXPECT_EQ(read_file(manifest), listed) << "the list stays as it is: " << line;
                    EXPECT_FALSE(QFileInfo::exists(QDir(at).filePath(QStringLiteral("TVUPL001.TVM")))) << line;
                }
            }
        }
    }
}

// The room of the folder's files, in blocks of the volume.
qint64 room_taken(const QString& folder, qint64 block)
{
    qint64 room = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        room += (file.size() + block - 1) / block * block;
    return room;
}

// Fault: the room an upload over a kept stop counted took the stop's copies as freed, though they
// stay until the new set is whole. What the folder holds once the set is staged, before its first
// move, is no more than the room counted before the first write, which counts those copies.
TEST(Staging, TheRoomOfAnUploadOverAKeptStopCountsTheStopsCopiesThatStayOverStopRoomFault)
{
    const KeptStop kept;
    const RemovableFolder folder;
    kept.lay_out(folder);
    const std::optional<VolumeSpace> space = volume_space(folder.mount);
    if (!space)
        GTEST_SKIP() << "the volume tells no room";
    std::optional<qint64> staged_room;
    qint64 list = 0;
    WriteSeams seams;
    seams.move = [&](const QString& from, const QString& to) {
        if (from.endsWith(QLatin1String(".TVS")) && !staged_room) {
            staged_room = room_taken(folder.mount, space->block);
            list = QFileInfo(QDir(folder.mount).filePath(manifest_name())).size();
        }
        return default_move_file()(from, to);
    };
    const auto handler = loaded(folder.mount, seams);
    change(*handler, 1, false);
    const QStringList names = upload_names(*handler);
    QList<PlannedFile> planned;
    for (RecordFile* file : upload_files(*handler))
        planned.append({file->name_in_folder(), file->encode().size()});
    const qint64 before = room_taken(folder.mount, space->block);
    const std::optional<UploadRoom> room = room_for_upload(folder.mount, planned, {}, names);
    ASSERT_TRUE(room);
    handler->save_files(upload_files(*handler), {}, {}, true);
    ASSERT_TRUE(staged_room);
    EXPECT_LE(*staged_room - before, room->needed);
    // Not counted twice: no more than a block and the list beside what the staging takes and the
    // room kept for the plan of a reading that ends a stop of it.
    const qint64 plan = detail::plan_size_bound(names.size() + 8, list);
    EXPECT_LE(room->needed, *staged_room - before + 2 * space->block + (plan + space->block - 1) / space->block * space->block);
}

// Fault: a list over a part-new set cut to its head and a byte named no file whole, was set aside
// and the set it stood for removed as a failed upload's. Its head is read however little of its
// lines is left.
TEST(Manifest, AListOverAPartNewSetCutAnywhereAfterItsHeadStaysOverAPartNewSetCutOverStopFault)
{
    const QStringList records{QStringLiteral("POINTS.DAT"), QStringLiteral("TRAINS.DAT")};
    const QList<detail::Staged> set{
        {staged_name(QStringLiteral("POINTS.DAT")), QStringLiteral("POINTS.DAT"), detail::listed(QByteArray("new")),
         detail::listed(QByteArray("part new"))},
        {staged_name(QStringLiteral("TRAINS.DAT")), QStringLiteral("TRAINS.DAT"), detail::listed(QByteArray("new")),
         detail::listed(std::nullopt)}};
    const UploadLocks locks{7, QStringLiteral("Plant"), QStringLiteral("/p.tvp"), {{1, 2, 3}}, false};
    const QByteArray text = detail::manifest_of(set, locks, true);
    EXPECT_TRUE(detail::manifest_in(text, records).over_part_new);
    for (qsizetype size = text.indexOf('\n') + 1; size < text.size(); ++size) {
        SCOPED_TRACE(size);
        const detail::Manifest cut = detail::manifest_in(text.left(size), records);
        EXPECT_EQ(cut.kind, stopped::FolderState::List::DAMAGED);
        EXPECT_TRUE(cut.over_part_new);
    }
    EXPECT_FALSE(detail::manifest_in(detail::manifest_of(set, locks).left(30), records).over_part_new);
}

// A record file's state for the plan: its target, staged file and copy by letter ('-' for none),
// and its line as new and old contents ("" for none).
stopped::FileState file_state(const char* name, char target, char staged, char kept, const char* line = "")
{
    const auto contents = [](char letter) -> std::optional<stopped::Contents> {
        if (letter == '-')
            return std::nullopt;
        return stopped::Contents{100, QByteArray(64, letter)};
    };
    stopped::FileState f;
    f.name = QString::fromLatin1(name);
    f.target = contents(target);
    f.staged = contents(staged);
    f.kept = contents(kept);
    f.target_reads = f.target.has_value();
    f.kept_reads = f.kept.has_value();
    if (std::strlen(line) == 2)
        f.line = stopped::Line{*contents(line[0]), contents(line[1])};
    return f;
}

std::string steps_of(const stopped::Plan& plan)
{
    std::string all;
    for (const stopped::FilePlan& file : plan.files) {
        all += std::string(1, ".mbr"[int(file.step)]) + (file.remove_staged ? "s" : "") + (file.remove_kept ? "k" : "");
        all += ' ';
    }
    return all;
}

// Letters: O what the stop read, P the stop's part-new contents (over which the upload was
// written), N the new upload's contents, M the collector's own change.
struct PlanCase {
    const char* name;
    stopped::FolderState::List list;
    bool over_part_new;
    std::vector<stopped::FileState> files;
    StoppedWriteEnd end;
    stopped::Plan::ListStep list_step;
    std::string steps;
};

// Fault: without a list, a staged file beside a copy whose target had other bytes (the copy, a
// stop's, the only old version of a file moved in before) was said a failed upload's and removed
// with its copy; a list over a part-new set whose copies are the stop's was belied by them and set
// aside, or, cut, never acted upon. Now the first is left as it is, the second finished where every
// staged file checks and left otherwise, never set aside, and the copies go only with a set whole.
TEST(StoppedPlan, TheCopiesOfAStopAnUploadWasWrittenOverGoOnlyWithAWholeSetOverStopPlanFault)
{
    using List = stopped::FolderState::List;
    using End = StoppedWriteEnd;
    using ListStep = stopped::Plan::ListStep;
    const PlanCase cases[] = {
        // Staging stopped before the list: what the targets hold is what the copies hold.
        {"no list, nothing moved, the targets as their copies", List::NONE, false,
         {file_state("GLOBALS.DAT", 'O', 'N', 'O'), file_state("FIELDS.DAT", 'O', 'N', 'O')},
         End::REMOVED, ListStep::KEEP, ".sk .sk "},
        {"no list, a staged file beside a copy of other bytes than its target", List::NONE, false,
         {file_state("GLOBALS.DAT", 'O', 'N', 'O'), file_state("FIELDS.DAT", 'P', 'N', 'O')},
         End::LEFT, ListStep::KEEP, ". . "},
        {"no list, the collector changed a target since its staging", List::NONE, false,
         {file_state("GLOBALS.DAT", 'O', 'N', 'O'), file_state("MEASURES.DAT", 'M', 'N', 'O')},
         End::LEFT, ListStep::KEEP, ". . "},
        {"over a part-new set, nothing moved, a copy the stop's", List::WHOLE, true,
         {file_state("GLOBALS.DAT", 'O', 'N', 'O', "NO"), file_state("FIELDS.DAT", 'P', 'N', 'O', "NP")},
         End::FINISHED, ListStep::REMOVE, "mk mk "},
        {"over a part-new set, every copy the stop's", List::WHOLE, true,
         {file_state("FIELDS.DAT", 'P', 'N', 'O', "NP"), file_state("ROUTES.DAT", 'N', '-', 'O', "NP")},
         End::FINISHED, ListStep::REMOVE, "mk .k "},
        {"over a part-new set, all moved, every copy the stop's", List::WHOLE, true,
         {file_state("FIELDS.DAT", 'N', '-', 'O', "NP"), file_state("ROUTES.DAT", 'N', '-', 'O', "NP")},
         End::FINISHED, ListStep::REMOVE, ".k .k "},
        {"over a part-new set, a staged file the stop's", List::WHOLE, true,
         {file_state("FIELDS.DAT", 'P', 'P', 'O', "NP"), file_state("ROUTES.DAT", 'N', '-', 'O', "NP")},
         End::LEFT, ListStep::KEEP, ". . "},
        {"over a part-new set, the list cut to its head", List::DAMAGED, true,
         {file_state("GLOBALS.DAT", 'O', 'N', 'O'), file_state("FIELDS.DAT", 'P', 'N', 'O')},
         End::LEFT, ListStep::KEEP, ". . "},
        {"over a part-new set, the list cut to its head, nothing moved", List::DAMAGED, true,
         {file_state("GLOBALS.DAT", 'O', 'N', 'O'), file_state("TRAINS.DAT", 'O', 'N', 'O')},
         End::LEFT, ListStep::KEEP, ". . "},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        stopped::FolderState folder;
        folder.list = c.list;
        folder.over_part_new = c.over_part_new;
        for (const stopped::FileState& f : c.files)
            folder.files.append(f);
        const stopped::Plan plan = stopped::plan_for(folder);
        EXPECT_EQ(plan.end, c.end);
        EXPECT_EQ(plan.list, c.list_step);
        EXPECT_EQ(steps_of(plan), c.steps);
    }
}

// A reading that finds beside an upload over a kept stop the plan of another stop, which names
// none of that upload's list, removes the plan and ends the upload from its list: where it
// finishes it, it locks what the list names, as a reading of the upload alone does.
TEST(Staging, AReadingThatRemovesAnotherStopsPlanAndFinishesFromTheListLocksWhatTheListNames)
{
    // Another upload's stop, its reading pulled past its moves, its plan left.
    QByteArray plan;
    for (int n = 1; plan.isEmpty(); ++n) {
        const RemovableFolder folder;
        const StoppedUpload upload(folder);
        ASSERT_TRUE(read_pulled_at(n, folder).pulled);
        const QString path = QDir(folder.away).filePath(QStringLiteral("TVPLAN.TVM"));
        if (QFileInfo::exists(path))
            plan = read_file(path);
    }
    const KeptStop kept;
    const UploadLocks locks{fixture::project_glid, QStringLiteral("North plant"), QStringLiteral("/home/u/North.tvp"),
                            {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}}};
    int finished = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << "pulled at step " << n);
        const RemovableFolder folder;
        auto steps = std::make_shared<int>(0);
        kept.lay_out(folder);
        const auto handler = loaded(folder.mount, pulled_at_step(n, folder, steps));
        *steps = 0;
        change(*handler, 1, false);
        try {
            handler->save_files(upload_files(*handler), {}, locks, true);
        } catch (const CollectorWriteError&) {
        }
        if (*steps < n)
            break;
        if (!QFileInfo::exists(QDir(folder.away).filePath(manifest_name())))
            continue;
        fixture::write_file(folder.away, QStringLiteral("TVPLAN.TVM"), plan);
        tervalis::testing::LogCapture log;
        const auto again = loaded(folder.away);
        ASSERT_TRUE(again->stopped_write_note());
        const StoppedWriteOutcome& note = *again->stopped_write_note();
        if (note.end != StoppedWriteEnd::FINISHED)
            continue;
        ++finished;
        EXPECT_EQ(note.finished, locks) << note.line.toStdString();
        EXPECT_EQ(again->pending_locks(), QList<UploadLocks>{locks}) << note.line.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(folder.away).filePath(QStringLiteral("TVPLAN.TVM"))));
    }
    EXPECT_GE(finished, 10);
}

}  // namespace
}  // namespace tervalis::pellix::testing
