#pragma once

// What the reports read of a stored measurement, in the forms they write it.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"

#include <QString>

#include <memory>

namespace tervalis {

// The clock reading of the stored "datetime" text (stored_clock_time). Throws ReportError naming
// the capture specification for a text that is no stored time.
ClockTime measurement_time(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                           const QString& data_key);

// "dd.MM.yy HH:mm:ss" of a measurement_time.
QString measurement_time_text(const ClockTime& time);

// The scalar values as the results section names them, by position. The first value is the one
// the alert and reliability rules judge; where the range names no first value (a temperature
// capture names only its last position, "Temperature"), the first value stands in the first named
// position in place of that position's own, so every report kind shows the value judged.
ScalarValues named_scalar_values(const RangeEntry& range, ScalarValues values);

// The word of a measurement result: parameters mismatch, unreliable data, then the alert status
// ("нет информации" for DISABLED and any other value).
QString result_alarm_word(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                          const QString& data_key);

// The word of a latest value: by the stored alert status alone, "-" for DISABLED and any other.
QString latest_alarm_word(AlertStatus status);

}  // namespace tervalis
