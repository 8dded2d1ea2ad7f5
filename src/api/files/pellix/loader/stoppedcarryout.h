#pragma once

// Doing it: a reading's plan put on the device before its first write step, and its steps carried
// out, each that is not taken already.

#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stagingtypes.h"

#include <QStringList>

namespace tervalis::pellix::detail {

class StoppedFolder;

// Carries the steps out, each that is not taken already, written first where the plan is new; the
// plan goes once everything it did is on the device, unless it stays to tell a red end. Of a plan an
// earlier reading left: written, the record files the collector wrote since past every move and
// put-back of the plan (which its line says), which are then taken and only what comes after them is carried out;
// only_plan, whether nothing but the plan itself is left; locks_noted, whether the locks of the set
// it finishes were noted before its list went. Throws FileError (NotEndedNow where the next reading
// tries again).
StoppedWriteOutcome carry_out(const StoppedFolder& folder, const ReadingPlan& plan, bool new_plan,
                              const QStringList& written = {}, bool only_plan = false, bool locks_noted = false);

}  // namespace tervalis::pellix::detail
