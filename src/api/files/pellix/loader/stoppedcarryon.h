#pragma once

// Taking up the plan an earlier reading left: believed only where it reads whole, agrees with its
// words and is of the folder it is in; carried on from where that reading stopped, past what the
// collector wrote since; left as it is, and said, otherwise.

#include "api/files/pellix/loader/stagingtypes.h"

#include <QStringList>

namespace tervalis::pellix::detail {

class StoppedFolder;
struct Leftovers;

// What a reading stopped while it carried out its plan leaves, carried on to the end it planned,
// and said as it would have said it; where its files changed other than by its steps and the
// collector's own writes, or the plan does not read whole, or is not of the stop left in the
// folder, everything is left as it is. Throws FileError (NotEndedNow where the next reading tries
// again).
StoppedWriteOutcome carry_on(StoppedFolder& folder, const Leftovers& found);

// Of the plan found (found.plan), where it is believed as carry_on believes it, each record file
// that is neither as it found it nor as it leaves it, and that the collector could not have made
// of what it leaves: by its name in the folder.
QStringList not_left_by_plan(StoppedFolder& folder, const Leftovers& found);

}  // namespace tervalis::pellix::detail
