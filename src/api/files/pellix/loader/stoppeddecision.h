#pragma once

// What to do: the plan a reading makes of what a stopped upload left, from what it found and what
// stopped::plan_for decides of it: its write steps in their order, each file as found and as the
// steps leave it, the end it says and the words it says it in.

#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stoppedplan.h"
#include "api/files/pellix/loader/stoppedsnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tervalis::pellix::detail {

struct Said;

// The plan of the first reading of what a stop left, which finds no plan of a reading before it.
ReadingPlan first_reading_plan(const StoppedFolder& folder, const Leftovers& left);

// Of what a stop left, each record file whose target is not what the collector holds, as a first
// reading asks the rule of it: of the version it was given where it reads as whole records, and
// otherwise (not whole, zeros, or missing where a copy beside it reads) not the collector's; and
// each named in by_plan, which the plan of a reading before tells so. Of a file a reading keeps
// as it is, its copy is then the last version the collector held.
QList<NotHeld> not_held_by_collector(const StoppedFolder& folder, const Leftovers& left, const QStringList& by_plan);

// What the reading plans from the folder as found: its steps, what it says and its words, all but
// the files it changes.
ReadingPlan plan_of(const StoppedFolder& folder, const stopped::Plan& plan, const stopped::FolderState& state,
                    const std::optional<Manifest>& manifest, const QList<Found>& found, const Leftovers& left,
                    const std::optional<Listed>& list, const QString& aside,
                    const std::optional<std::uint64_t>& database, const std::optional<UploadLocks>& locks);

// What the steps remove that is neither a record file, nor a staged file, copy or mark of one, nor
// the list: a copy on its way back, a list or a plan being written.
QStringList others_removed(const StoppedFolder& folder, const QList<PlanStep>& steps);

// Of the files the plan finds changed since the upload read or put them, those that changed as the
// collector does not change its files.
QStringList not_collectors_of(const stopped::Plan& plan, const stopped::FolderState& state);

}  // namespace tervalis::pellix::detail
