/*
 * Gives access to a capture specification's settings, which stay as attributes of its HDF5 group:
 * getters read an attribute by name and setters write it back, with no copy kept in a member here.
 * The object itself adds two pointers, the owning point and an optional link. The point leads to
 * the parent and the project. The link is set and cleared by Project, so it changes without any
 * call on this class.
 */
#include "api/database/hdf5/spec.h"

#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/point.h"

namespace tervalis::hdf5 {

// The shared pointer keeps the point alive as long as this object. project() dereferences it
// unchecked, so the point must not be null.
CaptureSpec::CaptureSpec(std::shared_ptr<Point> point, h5::Group h5_object)
    : DescribedObject(std::move(h5_object)), point_(std::move(point))
{
}

int CaptureSpec::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BasePoint> CaptureSpec::parent() const
{
    return point_;
}

// create_capture_spec stores the flag as false and this overwrites it. The setters in this file do
// not test it themselves.
void CaptureSpec::lock()
{
    set_value("locked", true);
}

bool CaptureSpec::is_locked() const
{
    return flag_value("locked");
}

// Answered from memory, not from the file. Project::create_spec_link sets the pointer, and
// Project::detach moves it to another link or clears it.
std::shared_ptr<BaseSpecLink> CaptureSpec::spec_link() const
{
    return spec_link_;
}

int CaptureSpec::data_count() const
{
    // The group is opened afresh on each call, so the count follows data added or deleted in
    // between. create_capture_spec makes the group together with the specification.
    return int(h5_group().open_group(layout::DATA).member_count());
}

QDateTime CaptureSpec::last_change_datetime() const
{
    return datetime_value("last_change_datetime");
}

void CaptureSpec::set_last_change_datetime(const QDateTime& value)
{
    set_datetime_value("last_change_datetime", value);
}

int CaptureSpec::capt_type() const
{
    return int_value("capt_type");
}

void CaptureSpec::set_capt_type(int value)
{
    set_value("capt_type", value);
}

int CaptureSpec::capt_units_type() const
{
    return int_value("capt_units_type");
}

void CaptureSpec::set_capt_units_type(int value)
{
    set_value("capt_units_type", value);
}

int CaptureSpec::capt_range_type() const
{
    return int_value("capt_range_type");
}

void CaptureSpec::set_capt_range_type(int value)
{
    set_value("capt_range_type", value);
}

int CaptureSpec::capt_resolution_type() const
{
    return int_value("capt_resolution_type");
}

void CaptureSpec::set_capt_resolution_type(int value)
{
    set_value("capt_resolution_type", value);
}

CaptureParameters CaptureSpec::capt_parameters() const
{
    // The template arguments fix the element type and the length, here three floats; they have to
    // agree with CaptureParameters.
    return array_value<float, 3>("capt_parameters");
}

void CaptureSpec::set_capt_parameters(const CaptureParameters& value)
{
    set_array_value("capt_parameters", value);
}

int CaptureSpec::capt_temp_surface_type() const
{
    return int_value("capt_temp_surface_type");
}

void CaptureSpec::set_capt_temp_surface_type(int value)
{
    set_value("capt_temp_surface_type", value);
}

int CaptureSpec::average_type() const
{
    return int_value("average_type");
}

void CaptureSpec::set_average_type(int value)
{
    set_value("average_type", value);
}

int CaptureSpec::average_count() const
{
    return int_value("average_count");
}

void CaptureSpec::set_average_count(int value)
{
    set_value("average_count", value);
}

float CaptureSpec::min_valid_value() const
{
    // The attribute is created as FLOAT32 and read through a double. A double holds each float
    // exactly, so narrowing it again gives back the stored value.
    return float(double_value("min_valid_value"));
}

void CaptureSpec::set_min_valid_value(float value)
{
    set_value("min_valid_value", value);
}

bool CaptureSpec::min_valid_enabled() const
{
    return flag_value("min_valid_enabled");
}

void CaptureSpec::set_min_valid_enabled(bool value)
{
    set_value("min_valid_enabled", value);
}

float CaptureSpec::max_valid_value() const
{
    return float(double_value("max_valid_value"));
}

void CaptureSpec::set_max_valid_value(float value)
{
    set_value("max_valid_value", value);
}

bool CaptureSpec::max_valid_enabled() const
{
    return flag_value("max_valid_enabled");
}

void CaptureSpec::set_max_valid_enabled(bool value)
{
    set_value("max_valid_enabled", value);
}

int CaptureSpec::alert_type() const
{
    return int_value("alert_type");
}

void CaptureSpec::set_alert_type(int value)
{
    set_value("alert_type", value);
}

AlertLevels CaptureSpec::alert_levels() const
{
    return array_value<float, 4>("alert_levels");
}

void CaptureSpec::set_alert_levels(const AlertLevels& value)
{
    set_array_value("alert_levels", value);
}

AlertLevelSwitches CaptureSpec::alert_levels_enabled() const
{
    return array_value<bool, 4>("alert_levels_enabled");
}

void CaptureSpec::set_alert_levels_enabled(const AlertLevelSwitches& value)
{
    set_array_value("alert_levels_enabled", value);
}

RelativeLevels CaptureSpec::alert_relative_levels() const
{
    return array_value<float, 2>("alert_relative_levels");
}

void CaptureSpec::set_alert_relative_levels(const RelativeLevels& value)
{
    set_array_value("alert_relative_levels", value);
}

RelativeLevelSwitches CaptureSpec::alert_relative_levels_enabled() const
{
    return array_value<bool, 2>("alert_relative_levels_enabled");
}

void CaptureSpec::set_alert_relative_levels_enabled(const RelativeLevelSwitches& value)
{
    set_array_value("alert_relative_levels_enabled", value);
}

AlertStatus CaptureSpec::alert_status() const
{
    // The cast accepts any integer, so a stored number without an enumerator comes through
    // unchanged.
    return static_cast<AlertStatus>(int_value("alert_status"));
}

void CaptureSpec::set_alert_status(AlertStatus value)
{
    // create_capture_spec makes this attribute as UINT8, so the first call changes its type along
    // with its value. Readers must not count on one width.
    h5_object().replace_attribute("alert_status", static_cast<int>(value));
}

Project* CaptureSpec::project() const
{
    return point_->project();
}

}  // namespace tervalis::hdf5
