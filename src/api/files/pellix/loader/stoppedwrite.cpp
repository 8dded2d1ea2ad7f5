/*
 * Ends a stopped replacement in one pass: the folder's listing gives the leftovers, and a plan
 * among them is carried on, while without one a first plan is made and carried out. The query for
 * what is not held starts from the same leftovers but hands back a list instead of an outcome.
 */
#include "api/files/pellix/loader/stoppedwrite.h"

#include "api/files/pellix/loader/stoppedcarryon.h"
#include "api/files/pellix/loader/stoppedcarryout.h"
#include "api/files/pellix/loader/stoppeddecision.h"
#include "api/files/pellix/loader/stoppedsnapshot.h"
#include "api/files/pellix/loader/stoppedwords.h"
#include "utils/log.h"

namespace tervalis::pellix::detail {

std::optional<StoppedWriteOutcome> end_stopped_write(const QString& path, const QList<RecordKind>& records,
                                                     const WriteSeams& seams, const DatabaseNames& names,
                                                     const FolderListing* listing)
{
    StoppedFolder folder(path, records, seams, names, listing);
    const Leftovers left = leftovers_of(folder.listing(), folder.names());
    // An empty result means there was nothing to end, so no line is logged either.
    if (!left.any())
        return std::nullopt;
    try {
        StoppedWriteOutcome outcome =
            left.plan ? carry_on(folder, left) : carry_out(folder, first_reading_plan(folder, left), true);
        log::warning(outcome.line);
        return outcome;
    } catch (const NotEndedNow&) {
        // NotEndedNow is itself a FileError: caught second, it would be wrapped in not_ended again
        // and lose its own words.
        throw;
    } catch (const FileError& e) {
        throw StoppedWords(folder).not_ended(e.message(), e.code());
    }
}

QList<NotHeld> not_held_in(const QString& path, const QList<RecordKind>& records, const WriteSeams& seams)
{
    const DatabaseNames names;
    StoppedFolder folder(path, records, seams, names, nullptr);
    const Leftovers left = leftovers_of(folder.listing(), folder.names());
    return not_held_by_collector(folder, left, left.plan ? not_left_by_plan(folder, left) : QStringList());
}

}  // namespace tervalis::pellix::detail
