#pragma once

// What the reading of a collector folder does with what a stopped replacement of its files left
// there, decided from a snapshot of the folder alone: for each record file, its target, staged
// file and kept copy (or the mark of a file the upload makes), and the upload list's whole line
// of it. finish_stopped_write takes the snapshot, carries the plan out and says it.
//
// Nothing is taken on trust: a staged file is moved in only where a whole line of the list
// holds its checksum; a file counts as moved in where its target holds the line's new contents,
// or, its staged file gone beside a copy, reads as whole records of its kind (the collector's own
// later change of them); a copy goes back over a target that holds the line's new contents, or,
// whatever the list says of it, over one that is missing or lost its data (which costs nothing);
// a copy is removed only where the set is whole without it: every file of the set new, or every
// one as it was. A list that matches none of the staged files and copies there is not acted upon
// at all. Carried out, a plan leaves a folder whose plan has no step more.
//
// An end is said only where every file shows it: finished where each file of the set holds its
// new contents (or the collector's change of them), undone where each holds its old ones (a copy
// put back counts only where it matches its line, or, without one, reads as whole records of its
// kind and is not all zeros); otherwise the set is left as it is, and each file that holds neither
// is named. The collector's change of a file is only what it could have made of the version it was
// given (collectorwrites.h): of the new contents the list names, where the file moved in; of what
// the upload read, as the copy beside it holds it, where it did not.

#include "api/files/pellix/loader/collectorwrites.h"
#include "api/files/pellix/loader/stagingtypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tervalis::pellix::stopped {

// The size and checksum of a file's contents.
struct Contents {
    qint64 size = 0;
    QByteArray sum;

    friend bool operator==(const Contents&, const Contents&) = default;
};
Contents contents_of(const QByteArray& bytes);

// What a whole line of the upload list says of a file: its new contents, and those they replace
// (none where the upload makes the file).
struct Line {
    Contents now;
    std::optional<Contents> before;
};

// A record file as the reading finds it; each of its files none when it is not there.
struct FileState {
    QString name;  // the record file's name, as the reader knows it ("MEASURES.DAT")
    std::optional<Contents> target;
    std::optional<Contents> staged;
    std::optional<Contents> kept;
    // The mark beside a file the upload makes, which tells it as a copy tells a replaced one: the
    // collector had none.
    bool marked = false;
    bool target_reads = false;  // the target is whole records of its kind, each of which reads
    bool target_blank = false;  // the target is empty, or holds only zero bytes
    // The copy is empty, or whole records of its kind that are not all zeros.
    bool kept_reads = false;
    std::optional<Line> line;   // the upload list's whole line of it
    // Of a target that reads as whole records and holds neither its line's new contents nor what
    // the upload read: why the collector could not have made it of its line's new contents, and of
    // what the upload read (its copy, else its line's old contents, else no file where the upload
    // makes one); none where it could have, or nothing tells. Without a line, of one moved in: why
    // it is not what the upload put in place, as its copy and the folder tell (not_put_by_upload).
    std::optional<NotMade> not_from_new;
    std::optional<NotMade> not_from_read;
};

// The folder as the reading finds it.
struct FolderState {
    enum class List {
        NONE,     // no upload list
        WHOLE,    // a list that reads to its end line
        DAMAGED,  // a list cut or changed: its whole lines that read, the rest lost
    };
    List list = List::NONE;
    // Whether the list is of an upload written over a set that a stop before it left part new:
    // what it replaced is no whole set to go back to.
    bool over_part_new = false;
    // The record files of which the stop left anything, that a line of the list names, or whose
    // target holds only zero bytes, in the order of the record files.
    QList<FileState> files;
};

// What the stop left of a file of the set.
enum class FileLeft {
    UNMOVED,          // its staged file not moved in, its target as the upload read it
    UNMOVED_CHANGED,  // its staged file not moved in, its target changed since the upload read it
    MISSING,          // its staged file not moved in, its target missing or empty (moved aside, or lost)
    STAGED_LOST,      // its staged file gone, its target as the upload read it
    MOVED,            // moved in: its target holds the upload's new contents
    // Moved in, and changed since by the collector as it could have changed what moved in (without
    // its line: moved in, and perhaps changed since): its target reads as whole records
    MOVED_CHANGED,
    MOVED_LOST,     // moved in, and its target missing, empty or only zeros since
    MOVED_DAMAGED,  // moved in, and its target no longer reads as whole records
    // Moved in, and since it holds whole records the collector could not have made of what moved
    // in, as its line tells it
    MOVED_OTHER,
};

// Why a set cannot go one way, of which file.
struct Reason {
    enum class Why {
        STAGED_MISSING,     // the staged file is missing
        STAGED_UNMATCHED,   // the staged file does not match the list
        STAGED_UNCHECKED,   // no whole line of the list checks the staged file
        CHANGED_SINCE_READ,  // the target changed since the upload read it
        CHANGED_SINCE_MOVE,  // the target changed since it was put in place
        MOVED_UNCHECKED,     // put in place, and no whole line of the list checks it
        COPY_UNMATCHED,      // the copy kept is missing or does not match the list
        DATA_LOST,           // the target lost its data since it was put in place
        DAMAGED,             // the target no longer reads as whole records
        READ_UNCHECKED,      // neither a copy nor a line is left to check the target against what the upload read
        HOLDS_NEITHER,       // a file would hold neither its new contents nor its old
        BEFORE_PART_NEW,     // the files it replaced were left part new by an upload stopped before it
        // the target holds what the collector could not have made of what was put in place, or of
        // what the upload read
        NOT_MADE_SINCE_MOVE,
        NOT_MADE_SINCE_READ,
    };
    Why why;
    QString file;

    friend bool operator==(const Reason&, const Reason&) = default;
};

// What the reading does with a file of the set.
struct FilePlan {
    enum class Step {
        NONE,
        MOVE_IN,        // its staged file over its target
        PUT_BACK,       // its copy over its target
        REMOVE_TARGET,  // its target, which the upload made
    };
    QString name;
    FileLeft left = FileLeft::UNMOVED;
    // A copy put back goes with it where remove_kept, else its bytes are put back and it stays.
    Step step = Step::NONE;
    bool remove_staged = false;
    // Its copy, or its mark.
    bool remove_kept = false;
    // Whether it does not match what the list says the upload read or put in place.
    bool changed_since = false;
    // Whether it was moved in without a whole line to check it since: the collector may have
    // changed it.
    bool unchecked = false;
    // Whether its data is gone: missing or blank, and neither its new contents nor a copy of the
    // old are left.
    bool lost = false;
    // Whether, the plan carried out, it holds neither its new contents nor old ones its copy or
    // line bears out (a file lost too).
    bool neither = false;

    friend bool operator==(const FilePlan&, const FilePlan&) = default;
};

struct Plan {
    enum class ListStep { KEEP, REMOVE, SET_ASIDE };

    // FINISHED, UNDONE, REMOVED or LEFT; SET_ASIDE where the list is set aside and nothing else
    // was left.
    StoppedWriteEnd end = StoppedWriteEnd::REMOVED;
    ListStep list = ListStep::KEEP;
    // The files of the folder's state, in its order.
    QList<FilePlan> files;
    // Why the set was not finished, and why not undone: the first file in order that stood in
    // the way; none where it went that way or did not need to.
    std::optional<Reason> not_finished;
    std::optional<Reason> not_undone;
    // Whether the lines of the list were acted upon.
    bool by_list = false;
};

// Why the collector could not have made a file as the plan weighs it: of what moved in, or of what
// the upload read where nothing moved over it; none where that does not stand in the way.
std::optional<NotMade> not_made_of(const FilePlan& file, const FileState& found);

// The plan for what a stopped replacement left in the folder: finished where every file can end
// with its new contents, else undone where every file can end as it was, else left as it is,
// every copy kept (a copy goes back only where its target is missing or lost its data); left so
// also where a file's data is gone, and, without a list, where some files hold their copies'
// bytes and others differ. A list none of whose lines matches a staged file or a copy there, or
// whose target holds the new contents it lists, is set aside, and the files left are planned as
// without one.
Plan plan_for(const FolderState& folder);

}  // namespace tervalis::pellix::stopped
