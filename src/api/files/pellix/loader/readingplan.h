#pragma once

// What a reading of a collector folder is about to do with what a stopped upload left, put on the
// device before its first write step: each file it changes as found and as it leaves it, its
// steps in their order, and what it says. A later reading that finds it carries it on from where
// it stopped and says the same, whatever the files look like halfway; one whose files changed
// other than by its steps leaves everything as it is.

#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/stagingtypes.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tervalis::pellix::detail {

inline const QLatin1String plan_file("TVPLAN.TVM");
// The plan on its way to its name.
inline const QLatin1String new_plan_file("TVPLAN.TVN");

inline const QLatin1String back_extension(".TVB");

// The name a copy's bytes take on their way back over its target, where the copy stays
// ("MEASURES.DAT" gives "MEASURES.TVB").
QString back_name(const QString& file_name);

// A write step of a reading.
struct PlanStep {
    enum class Kind {
        MOVE_IN,     // a staged file (name) over its target (to)
        PUT_BACK,    // a copy (name) moved over its target (to)
        COPY_BACK,   // a copy's (name) bytes written beside it (back) and moved over its target (to)
        SET_ASIDE,   // the list (name) moved to a free name (to)
        REMOVE,      // a file the reading makes new, or a leftover (name)
        REMOVE_LIST,  // the list (name), once every removal before it is on the device
        SYNC_MOVED,   // the folder synced after a move in; a refusal stops the reading
        SYNC_BACK,    // the folder synced after the steps back; a refusal stops the reading
        SYNC,         // the folder synced; a refusal keeps the list and the plan
        CHECK,        // every file the steps put in place read again against what they put there
        NOTE_LOCKS,   // the locks of the set finished added to the folder's list
    };
    Kind kind = Kind::SYNC;
    QString name;
    QString to;
    QString back;
    // What the target holds once the step is taken: the moved or copied file's contents.
    Listed contents;
    // Of a removal, whether a refusal is said of an upload that had completed rather than stopping
    // the reading.
    bool tolerated = false;

    friend bool operator==(const PlanStep&, const PlanStep&) = default;
};

// A file the plan changes, or whose copy or staged file it removes: as the reading found it and
// as the plan leaves it. A target's bytes written beside it on their way back may be anything
// between. Of a record file whose fields the collector writes, what the collector keeps of it as
// the plan leaves it.
struct ChangedFile {
    QString name;
    Listed before;
    Listed after;
    bool any_between = false;
    std::optional<HeldByCollector> held = std::nullopt;

    friend bool operator==(const ChangedFile&, const ChangedFile&) = default;
};

// What the reading found and foresaw, from which its words are made again in the language of the
// reading that carries it on.
struct PlanWords {
    stopped::FolderState state;
    // The upload list as found: its size and checksum, which tie the plan to it, and what the words
    // take of it (its files, its set and its database, no capture specification); none where there
    // was none.
    std::optional<Listed> list;
    std::optional<Manifest> listed;
    // Of a plan of the first form, the list's text as found.
    std::optional<QByteArray> list_text;
    QString aside;
    QStringList put_in;
    QStringList put_back;
    QStringList lost_back;
    QStringList kept;
};

struct ReadingPlan {
    QList<ChangedFile> files;
    QList<PlanStep> steps;
    // What the reading says, and the locks of the set it finishes.
    StoppedWriteOutcome outcome;
    PlanWords words;
    // Whether the plan stays on the device once carried out, so that every later reading says its
    // red end again until an upload writes over it.
    bool keep = false;
    // Whether it was read from a form that ends with a checksum, which names every file it found.
    bool checked = true;
    // Whether the capture specifications of the locks it finishes are those of the list it acts
    // upon, which it does not hold: of the form that holds what the collector keeps of each file.
    bool locks_of_list = true;
};

QByteArray plan_text(const ReadingPlan& plan);
// The plan in text; none when it is not whole, or its checksum is not that of its text.
std::optional<ReadingPlan> plan_in(const QByteArray& text);
// The most a plan takes in text, of a folder of the record files given, whose upload list names
// its database in a line of database_line bytes (its lock line, which the plan holds a few times
// over, and the words may name).
qint64 plan_size_bound(qsizetype record_count, qint64 database_line);

// Whether every field of the plan agrees with the others, every name it holds being one of the
// record files given (or of the files an upload or a reading leaves beside them): the list found
// and the state it found, the lines found and the list's lines, the steps and the files they
// change, each as found leading by the steps to it as it leaves it.
bool holds_together(const ReadingPlan& plan, const QStringList& record_names);

// The files of a folder by name, as far as a plan knows them: a size of -1 for a file not there.
using FolderContents = QMap<QString, Listed>;

// Whether the plan leaves a file as it found it and no step of it names the file: a file it only
// watches, as a measurement file, to which the collector may append at any time.
bool untouched(const ReadingPlan& plan, const ChangedFile& file);

// Whether the plan's steps, from a folder holding now (each planned file as found or as left, or
// between), lead to every file as the plan leaves it, each step either taken already or possible.
bool carries_on_from(const ReadingPlan& plan, FolderContents now);

}  // namespace tervalis::pellix::detail
