#pragma once

// The values a measurement is shown and rated by.
//
// Values are shown converted by the database's representation types and zero decibel levels
// under the settings the measurement was taken with, so each is in the unit of the units type it
// was taken in (BaseProject::get_scalar_data). The reliability rule (is_reliable, first value) and
// the alert rule (get_alert_status) judge it on its values converted alike under the capture
// specification's current settings, in whose units its limits and levels are set: the two agree
// wherever the measurement was taken with those settings. The project rates a new measurement
// with rate_scalar_values(spec, recorded_scalar_values(given)); the controller re-rates a stored
// one with rate_scalar_values(spec, get_raw_scalar_data(...)). Both read the capture-type tables
// of pellix_description().

#include "api/database/base/enums.h"
#include "api/database/base/forward.h"
#include "api/database/base/values.h"

#include <array>

namespace tervalis {

struct RangeEntry;

// The six values as the project reads them back after storing `given`: each as a 32-bit float,
// an absent value or a NaN as absent.
ScalarValues recorded_scalar_values(const ScalarValues& given);

// `recorded` converted under the current settings of `spec`, as the rules judge it. Slots of the range entry marked REPRESENTATION
// are multiplied by the factor of the database's representation type for the units type
// (0: 1/sqrt(2), 2: 2, any other: 1); slots marked DECIBEL become 20 log10(value / zero level),
// absent unless both are positive. Values stay as recorded for a units type other than
// acceleration, velocity and displacement, and for a capture specification without point, unit
// or database above it. Throws UnknownCodeError for a capture or range type the tables lack.
ScalarValues presented_scalar_values(const BaseCaptureSpecification& spec, ScalarValues recorded);

// What the rules find for one measurement.
struct DataRating {
    bool reliable = true;
    AlertStatus alert_status = AlertStatus::DISABLED;

    bool operator==(const DataRating&) const = default;
};

// Rates a measurement of `spec` by its recorded values: both rules judge
// presented_scalar_values(spec, recorded), an absent value as NaN (which trips nothing).
DataRating rate_scalar_values(const BaseCaptureSpecification& spec, const ScalarValues& recorded);

// What presenting and rating read of a capture specification and its database, read once for
// rating many measurements of it alike: rate_scalar_values(rating_rules(spec), recorded) is
// rate_scalar_values(spec, recorded) while the settings stay. Throws as presented_scalar_values.
struct RatingRules {
    // Values are converted only for a units type with a representation under a database.
    bool converted = false;
    double factor = 1.0;
    double zero_level = 0.0;
    std::array<bool, 6> representation{};
    std::array<bool, 6> decibel{};
    bool min_valid_enabled = false;
    float min_valid_value = 0;
    bool max_valid_enabled = false;
    float max_valid_value = 0;
    int alert_type = 0;
    AlertLevelSwitches alert_levels_enabled{};
    AlertLevels alert_levels{};
};
RatingRules rating_rules(const BaseCaptureSpecification& spec);
// The part of the rules that converts recorded values: for many measurements of one capture
// specification, its settings and its database's read once.
RatingRules presentation_rules(const BaseCaptureSpecification& spec);
// The same for values shown of a measurement of `spec` taken with the capture, range and units
// types given, its own; values of a capture or range type the tables lack stay as recorded.
RatingRules measurement_presentation_rules(const BaseCaptureSpecification& spec, int capt_type, int capt_range_type,
                                           int units_type);
ScalarValues presented_scalar_values(const RatingRules& rules, ScalarValues recorded);
DataRating rate_scalar_values(const RatingRules& rules, const ScalarValues& recorded);

}  // namespace tervalis
