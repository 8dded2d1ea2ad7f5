#pragma once

// What the controller's measurement, marker and capture specification upkeep operations take and
// give, and the rules they decide by.

#include "api/database/base/changes.h"
#include "api/database/base/datetime.h"
#include "api/database/base/enums.h"
#include "api/database/base/forward.h"
#include "api/database/base/options.h"
#include "api/database/base/project.h"
#include "api/database/base/values.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tervalis {

// One measurement to store: its six scalar values, its array (none for scalar values only) and
// its options.
struct NewMeasurement {
    ScalarValues scalar_data{};
    std::optional<DataArray> data{};
    DataOptions arguments{};
};

// A marker as read back; `index` is the key the caller asked for.
struct MarkerInfo {
    QString index{};
    MarkerPosition pos = 0.0;
    MarkerType type = MarkerType::DATA_INDEX;
    QString name{};
    QString description{};
};

// A measurement's summary as the controller's single reads give it: the date and time as
// get_data_datetime, the codes as get_data_info and the scalar values as get_scalar_data give
// them. A part not read keeps its default.
struct ShownSummary {
    QDateTime date_time{};
    int capt_type = 0;
    int capt_range_type = 0;
    std::optional<ScalarValues> scalar_data{};
};

// What a change of a capture specification alters of the rating of its measurements. A member
// counts as changed only when the new value differs from the stored one as the stored type
// (limits and levels as 32-bit floats, NaN equal to NaN).
struct SpecChangeKinds {
    bool data_reliability_changed = false;
    bool alert_settings_changed = false;

    bool operator==(const SpecChangeKinds&) const = default;
};
SpecChangeKinds classify_spec_change(const BaseCaptureSpecification& spec, const CaptureSpecChange& change);

// A measurement's place in time, as the alert upkeep orders measurements: the clock reading of
// its stored acquisition time to the microsecond, whatever zone the text names, as a collector
// stamps it and as its data key is made of it.
struct AcquisitionTime {
    ClockTime clock{};  // to the second
    int microseconds = 0;

    friend bool operator==(const AcquisitionTime&, const AcquisitionTime&) = default;
    friend std::strong_ordering operator<=>(const AcquisitionTime&, const AcquisitionTime&) = default;
};
// Of a stored acquisition time; throws Error for another text.
AcquisitionTime acquisition_time(const QString& stored);

// The order in which measurements listed in key order are examined for the capture specification's alert
// status: newest first, and of equal times the later in the list first.
QList<qsizetype> newest_first(const QList<AcquisitionTime>& times);

// What an edit changed of a capture specification's measurements, for the alert upkeep after it:
// the keys it stored, or those it deletes.
struct DataKeysChange {
    QSet<QString> added{};
    QSet<QString> deleted{};
};

// A stored acquisition time ("YYYY-MM-DDTHH:MM:SS" with an optional fraction and zone) as display
// text: the clock reading in the interface's one form (date_time_text), then "." and six digits
// when the fraction is not zero, then the zone as "+HH:MM" when the text carries one. Throws Error
// for another text.
QString data_time_display(const QString& stored);
// stored_date_time of the stored acquisition time; throws Error for another text.
QDateTime data_time_value(const QString& stored);

}  // namespace tervalis
