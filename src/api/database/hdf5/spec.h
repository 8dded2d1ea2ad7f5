#pragma once

// A capture specification of a point: a group under the point's "SPECS", whose "DATA" group
// holds its measurements.

#include "api/database/base/spec.h"
#include "api/database/hdf5/h5object.h"

#include <memory>

namespace tervalis::hdf5 {

class CaptureSpec final : public DescribedObject<BaseCaptureSpecification> {
public:
    // Keeps the point and the group, with no capture specification link; reads nothing. Only the project
    // makes capture specifications.
    CaptureSpec(std::shared_ptr<Point> point, h5::Group h5_object);

    int pellix_id() const override;
    std::shared_ptr<BasePoint> parent() const override;
    // Sets "locked"; nothing clears it.
    void lock() override;
    // False when the attribute is missing.
    bool is_locked() const override;
    // The link the unit's loading found for this capture specification (the last one when several
    // designate it), or none.
    std::shared_ptr<BaseSpecLink> spec_link() const override;
    // The number of members of "DATA".
    int data_count() const override;

    QDateTime last_change_datetime() const override;
    void set_last_change_datetime(const QDateTime& value) override;
    int capt_type() const override;
    void set_capt_type(int value) override;
    int capt_units_type() const override;
    void set_capt_units_type(int value) override;
    int capt_range_type() const override;
    void set_capt_range_type(int value) override;
    int capt_resolution_type() const override;
    void set_capt_resolution_type(int value) override;
    CaptureParameters capt_parameters() const override;
    void set_capt_parameters(const CaptureParameters& value) override;
    int capt_temp_surface_type() const override;
    void set_capt_temp_surface_type(int value) override;
    int average_type() const override;
    void set_average_type(int value) override;
    int average_count() const override;
    void set_average_count(int value) override;
    float min_valid_value() const override;
    void set_min_valid_value(float value) override;
    // False when the attribute is missing.
    bool min_valid_enabled() const override;
    void set_min_valid_enabled(bool value) override;
    float max_valid_value() const override;
    void set_max_valid_value(float value) override;
    // False when the attribute is missing.
    bool max_valid_enabled() const override;
    void set_max_valid_enabled(bool value) override;
    int alert_type() const override;
    void set_alert_type(int value) override;
    AlertLevels alert_levels() const override;
    void set_alert_levels(const AlertLevels& value) override;
    AlertLevelSwitches alert_levels_enabled() const override;
    void set_alert_levels_enabled(const AlertLevelSwitches& value) override;
    RelativeLevels alert_relative_levels() const override;
    void set_alert_relative_levels(const RelativeLevels& value) override;
    RelativeLevelSwitches alert_relative_levels_enabled() const override;
    void set_alert_relative_levels_enabled(const RelativeLevelSwitches& value) override;
    // Any stored integer type; fails when the attribute is missing.
    AlertStatus alert_status() const override;
    // Replaces the attribute with a signed 64-bit one, whatever type it had.
    void set_alert_status(AlertStatus value) override;

    Project* project() const override;
    const std::shared_ptr<Point>& point() const { return point_; }

private:
    std::shared_ptr<Point> point_;
    std::shared_ptr<SpecLink> spec_link_;

    friend class Project;
};

}  // namespace tervalis::hdf5
