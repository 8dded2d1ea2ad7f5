#pragma once

// Saying it: the words of a reading that ends what a stopped upload left, in the user's language:
// the line of its end, why a set could go neither way, what to do then, and the refusals of the
// steps that stop it.

#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/stagingtypes.h"
#include "api/files/pellix/loader/stoppedplan.h"
#include "utils/systemtext.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tervalis::pellix::detail {

class StoppedFolder;

// A reading that could not end a stopped replacement, in words that say the next one tries again.
class NotEndedNow : public FileError {
public:
    using FileError::FileError;
};

// What a line says besides the plan: the folder's names, the list set aside, the files put in or
// back, the stopped upload's database.
struct Said {
    const stopped::Plan& plan;
    const stopped::FolderState& state;
    const std::optional<Manifest>& manifest;
    QString aside;
    QStringList put_in;
    QStringList put_back;  // whose target was missing
    QStringList lost;      // whose target had lost its data, its copy put back
    QStringList kept;      // copies that stay beside a target that does not read
    std::optional<std::uint64_t> database;
    QStringList others;    // what the steps remove that is of no record file's set
    // What the collector wrote since past the moves of a plan carried on, kept as it wrote it.
    QStringList written_since = {};
    // What a plan carried on adds to its end.
    QStringList clauses = {};
};

// Whether marks are all that is left, without a list or a copy: nothing else tells of an upload,
// nor whose it was.
bool only_marks(const stopped::Plan& plan, const stopped::FolderState& state);

// The files of a set undone under a damaged list whose lines are lost and of which nothing else is
// left: the list names them in its set line alone.
QStringList unchecked_lines(const Said& said);

class StoppedWords {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

public:
    explicit StoppedWords(const StoppedFolder& folder) : m_folder(folder) {}

    // The line that says how the reading ended the stop.
    QString line_of(const Said& said) const;
    // Why a set could not go one way, of the folder's state.
    QString reason_text(const std::optional<stopped::Reason>& reason, const stopped::FolderState& state) const;
    // Whose version of a record file the collector was given, as a reading names it: what the reading
    // left in it, what the upload put in its place, what the upload read.
    enum class Given { LEFT, PUT, READ };
    // Why the collector could not have made the file of that name of the version given.
    QString not_made(const QString& name, const NotMade& why, Given given) const;
    // What to do with a set left as it is. Where every file is as the list or the copies tell, the
    // collector wrote none of them. A database no name is known of is named by its id, from the
    // project that made it; of one no list or record tells, where files lost their data, each
    // whose records they held, which the reading then names.
    QString left_advice(bool may_have_written, const std::optional<QString>& database,
                        const std::optional<std::uint64_t>& glid, const QStringList& lost) const;

    // A reading stopped by a refusal, which the next reading tries again.
    NotEndedNow not_ended(const QString& why, int code) const;
    // A finish that stopped at a move or at the folder's sync.
    NotEndedNow not_put_in_place(const QString& target, const SystemRefusal& refused) const;
    NotEndedNow folder_not_synced(const SystemRefusal& refused) const;
    // An undoing whose steps back may not be on the device: nothing more goes on their word.
    NotEndedNow undoing_not_synced(const SystemRefusal& refused) const;
    // A reading whose plan cannot be put on the device before its first step; of a refusal for
    // room, with the room the plan needs.
    NotEndedNow plan_not_written(const SystemRefusal& refused, qint64 plan_size) const;
    NotEndedNow ended_not_synced(const SystemRefusal& refused) const;
    NotEndedNow not_put_back(const QString& target, const SystemRefusal& refused) const;
    NotEndedNow not_copied_back(const QString& target, const SystemRefusal& refused) const;
    NotEndedNow not_as_put(const QString& name) const;
    QString not_set_aside(const QString& name, const SystemRefusal& refused) const;
    QString no_aside_name(const QString& list) const;

    // What a carried-out reading adds to its line.
    QString completed_not_removed(const QString& name, const SystemRefusal& refused) const;
    QString written_since(const QStringList& files) const;
    // Of a set finished whose locks nothing left names.
    QString locked_by_upload_again() const;
    // Of a set finished whose locks nothing left names, where a project may have taken them.
    QString locked_unless_taken() const;
    QString plan_not_synced(const SystemRefusal& refused, const QString& plan) const;
    QString plan_not_removed(const QString& plan, const SystemRefusal& refused) const;
    QString plan_removed(const QString& plan, const QStringList& beside) const;

    // Of a plan a reading left that is not carried on.
    QString plan_damaged(const QString& plan) const;
    QString plan_foreign(const QString& plan, const QStringList& unnamed) const;
    QString plan_foreign_file(const QString& plan, const QString& file) const;
    QString plan_not_of_folder(const QString& plan, const QStringList& records, bool own_gone) const;
    QString changed_since_plan(const QStringList& why) const;
    // Of a plan tied to the folder by record files alone, whose files changed since.
    QString not_of_folder_or_changed(const QString& plan, const QStringList& why) const;
    QString steps_lead_elsewhere(const QString& plan) const;
    // Why a record file a plan names is neither as the plan found it nor as it leaves it, nor a
    // write of the collector's.
    QString not_named_record(const QString& name) const;
    QString missing(const QString& name) const;
    QString there_though_removed(const QString& name) const;
    // Where a record file holds a version the plan knows other than the one it leaves, what it is.
    QString known_version(const QString& name, bool old, bool found) const;

private:
    // The name of the stopped upload's database, as its list names it, or as the collector's
    // records and the names known tell.
    std::optional<QString> database_name(const Said& said) const;
    // Why the files beside a whole list alone are not as it lists them: each file that stands in
    // the way, of those that are not the collector's or as they were before the upload.
    QString changed_beside_list(const stopped::Plan& plan, const stopped::FolderState& state,
                                const QString& not_finished) const;
    // The lists set aside in the folder.
    QStringList lists_set_aside() const;

    const StoppedFolder& m_folder;
};

}  // namespace tervalis::pellix::detail
