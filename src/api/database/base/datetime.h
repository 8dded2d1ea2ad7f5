#pragma once

// Stored date and time texts and clock readings: the one reader of a stored time, and its two
// meanings. Every form the project store writes or reads is
// "yyyy-MM-ddTHH:mm:ss" (or a blank for the "T"), an optional fraction of any number of digits and
// an optional zone ("Z", "+HH:MM", "+HHMM", hours and minutes read as on a clock); a creation
// writes six digits, the milliseconds followed by "000".
//
// - stored_clock_time: the clock reading, the fields as written whatever the zone (a collector's
//   time stamp, what the Data dock, the captions and the reports show).
// - stored_date_time: the moment, local time (or the text's own zone), for times that are compared
//   as moments or turned into seconds since the epoch.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <compare>
#include <optional>
#include <unordered_map>

namespace tervalis {

// A date and time as a clock shows it, with no time zone: a collector's time stamp. It never
// passes through the local time zone, so a time in an hour that the local clock skips or repeats
// keeps its value. Made from a QDateTime, it takes the local date and time the value stands for.
// Readings order as their fields read.
struct ClockTime {
    QDate date{};
    QTime time{};

    ClockTime() = default;
    ClockTime(QDate d, QTime t) : date(d), time(t) {}
    ClockTime(const QDateTime& value);
    bool is_valid() const { return date.isValid() && time.isValid(); }
    // The reading without its fraction of a second.
    ClockTime whole_second() const;
    // The reading as local time. In an hour the local clock repeats (the first time round) or
    // skips, the reading at the offset in force before, fixed. Invalid for an invalid reading.
    QDateTime local_time() const;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
    friend std::strong_ordering operator<=>(const ClockTime&, const ClockTime&) = default;
};

// The date and time without its fraction of a second, in the same time spec.
QDateTime to_whole_second(const QDateTime& value);

// A stored date and time text as its fields.
struct StoredDateTime {
    ClockTime clock;                  // the fields as written, the fraction cut to the millisecond
    int microseconds = 0;             // the fraction cut to the microsecond
    std::optional<int> utc_offset;    // seconds east of UTC, when the text names a zone
};
// nullopt for any other text, and for a day or time that does not exist.
std::optional<StoredDateTime> read_stored_datetime(const QString& text);

// The clock reading of a stored time, to the millisecond; invalid for any other text.
ClockTime stored_clock_time(const QString& text);

// While one lives, on its thread, local time's offset is asked of the system once for each whole
// day (UTC) whose start and end are at one offset, and taken for every moment of that day: a batch
// of thousands of stored times turns each into a moment without three conversions through the
// system's zone (which looks at its zone file each time). A day whose ends differ is asked moment
// by moment as without it. No more than one change of offset a day, as ClockTime::local_time
// assumes. Scopes nest; the zone must not change while one lives.
class DayOffsets {
public:
    DayOffsets();
    ~DayOffsets();
    DayOffsets(const DayOffsets&) = delete;
    DayOffsets& operator=(const DayOffsets&) = delete;

    // Milliseconds east of UTC of local time at the moment (milliseconds since the epoch).
    qint64 offset_at(qint64 moment);

private:
    // By day since the epoch; none where the day's ends differ.
    std::unordered_map<qint64, std::optional<qint64>> days_;
    DayOffsets* outer_;
};

// The moment a stored time stands for, to the millisecond: ClockTime::local_time of its fields,
// or, when the text names a zone, the fields at that offset ("Z": UTC). nullopt for any other text.
std::optional<QDateTime> stored_date_time(const QString& text);

}  // namespace tervalis
