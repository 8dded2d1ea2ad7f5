#pragma once

// Date and time texts of the project file: ISO 8601 local time without a zone,
// "2025-03-07T14:05:09", with ".123000" after the seconds where a creation records a
// fraction of a second (the milliseconds followed by "000").

#include "api/database/base/datetime.h"

#include <QDateTime>
#include <QString>

namespace tervalis::hdf5 {

// The clock of the store: the time a creation records. Tests install their own through
// ScopedInstance<StoreClock> (utils/instance.h); without one the system clock is used.
class StoreClock {
public:
    virtual ~StoreClock() = default;
    virtual QDateTime now() const = 0;
};

// The current local date and time by the installed StoreClock.
QDateTime store_now();

// The text a creation writes: to the microsecond, the fraction left out when it is zero.
QString creation_datetime_text(const QDateTime& value);
// The same for a clock reading: its date and time as they are, with no zone.
QString creation_datetime_text(const ClockTime& value);
// The text the setters write: the fraction of a second dropped (cut, never rounded).
QString datetime_text(const QDateTime& value);
// stored_date_time of the text; throws StoreError for any other text.
QDateTime parse_datetime(const QString& text);

}  // namespace tervalis::hdf5
