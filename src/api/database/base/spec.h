#pragma once

// Capture specification: what and how to measure at a point, the reliable data range and the
// alert settings by which its measurements are rated.

#include "api/database/base/changes.h"
#include "api/database/base/enums.h"
#include "api/database/base/object.h"
#include "api/database/base/values.h"

#include <QDateTime>

#include <memory>

namespace tervalis {

class BaseCaptureSpecification : public BaseDescribedObject {
public:
    // Collector identifier, unique among the capture specifications and links of the point and
    // never given twice in it.
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BasePoint> parent() const = 0;
    // Marks the capture specification as locked for good (an upload does it); there is no unlocking.
    virtual void lock() = 0;
    virtual bool is_locked() const = 0;
    // The link that stands for this capture specification under another point, or nullptr.
    virtual std::shared_ptr<BaseSpecLink> spec_link() const = 0;
    // Number of measurements stored under the capture specification.
    virtual int data_count() const = 0;

    // Kept to whole seconds.
    virtual QDateTime last_change_datetime() const = 0;
    virtual void set_last_change_datetime(const QDateTime& value) = 0;
    // Capture type, units type, range type and resolution index (codes of the capture-type tables).
    virtual int capt_type() const = 0;
    virtual void set_capt_type(int value) = 0;
    virtual int capt_units_type() const = 0;
    virtual void set_capt_units_type(int value) = 0;
    virtual int capt_range_type() const = 0;
    virtual void set_capt_range_type(int value) = 0;
    virtual int capt_resolution_type() const = 0;
    virtual void set_capt_resolution_type(int value) = 0;
    virtual CaptureParameters capt_parameters() const = 0;
    virtual void set_capt_parameters(const CaptureParameters& value) = 0;
    virtual int capt_temp_surface_type() const = 0;
    virtual void set_capt_temp_surface_type(int value) = 0;
    virtual int average_type() const = 0;
    virtual void set_average_type(int value) = 0;
    virtual int average_count() const = 0;
    virtual void set_average_count(int value) = 0;

    // Reliable data range (see is_reliable).
    virtual float min_valid_value() const = 0;
    virtual void set_min_valid_value(float value) = 0;
    virtual bool min_valid_enabled() const = 0;
    virtual void set_min_valid_enabled(bool value) = 0;
    virtual float max_valid_value() const = 0;
    virtual void set_max_valid_value(float value) = 0;
    virtual bool max_valid_enabled() const = 0;
    virtual void set_max_valid_enabled(bool value) = 0;

    // Alert settings (see get_alert_status); the relative levels are kept and sent to the
    // collector but rate nothing.
    virtual int alert_type() const = 0;
    virtual void set_alert_type(int value) = 0;
    virtual AlertLevels alert_levels() const = 0;
    virtual void set_alert_levels(const AlertLevels& value) = 0;
    virtual AlertLevelSwitches alert_levels_enabled() const = 0;
    virtual void set_alert_levels_enabled(const AlertLevelSwitches& value) = 0;
    virtual RelativeLevels alert_relative_levels() const = 0;
    virtual void set_alert_relative_levels(const RelativeLevels& value) = 0;
    virtual RelativeLevelSwitches alert_relative_levels_enabled() const = 0;
    virtual void set_alert_relative_levels_enabled(const RelativeLevelSwitches& value) = 0;
    // The alert status of the newest valid and reliable measurement, DISABLED when there is none;
    // kept up to date by the controller.
    virtual AlertStatus alert_status() const = 0;
    virtual void set_alert_status(AlertStatus value) = 0;

    void apply(const CaptureSpecChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

// is_reliable with the capture specification's reliable data range.
bool is_reliable(const BaseCaptureSpecification& spec, double value);

}  // namespace tervalis
