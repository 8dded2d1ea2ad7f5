/*
 * Implements a measuring point and its specification links as thin views of their HDF5 groups: the
 * plain properties are read and written by attribute name on each call, and no copy is kept here.
 * The tree around them is held in memory, where a child owns its parent through a shared pointer
 * and the parent's list owns the child. Project fills those lists while loading and must empty
 * them again in release(), or the cycle would keep both alive.
 */
#include "api/database/hdf5/point.h"

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"

namespace tervalis::hdf5 {

Point::Point(std::shared_ptr<Unit> unit, h5::Group h5_object)
    : DescribedObject(std::move(h5_object)), unit_(std::move(unit))
{
}

int Point::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BaseUnit> Point::parent() const
{
    return unit_;
}

std::shared_ptr<BasePoint> Point::sync_point() const
{
    return nullptr;
}

// A QList of derived pointers does not convert to one of base pointers, so a new list is built.
// Changing it leaves the point's own list alone, but the objects are shared.
QList<std::shared_ptr<BaseCaptureSpecification>> Point::capture_specifications_list() const
{
    return QList<std::shared_ptr<BaseCaptureSpecification>>(capture_specifications_.begin(),
                                                            capture_specifications_.end());
}

std::vector<int> Point::spec_ids() const
{
    // Links are appended after the specifications, so the result need not ascend: specifications 1
    // and 3 with link 2 end in 2.
    std::vector<int> ids = detail::pellix_ids(capture_specifications_);
    for (int id : detail::pellix_ids(spec_links_))
        ids.push_back(id);
    return ids;
}

int Point::channel_id() const
{
    return int_value("channel_id");
}

void Point::set_channel_id(int value)
{
    set_value("channel_id", value);
}

int Point::measure_type() const
{
    return int_value("measure_type");
}

void Point::set_measure_type(int value)
{
    set_value("measure_type", value);
}

int Point::direction() const
{
    return int_value("direction");
}

void Point::set_direction(int value)
{
    set_value("direction", value);
}

QDateTime Point::last_change_datetime() const
{
    return datetime_value("last_change_datetime");
}

void Point::set_last_change_datetime(const QDateTime& value)
{
    set_datetime_value("last_change_datetime", value);
}

QString Point::custom_units() const
{
    return text_value("custom_units");
}

void Point::set_custom_units(const QString& value)
{
    set_value("custom_units", value);
}

Project* Point::project() const
{
    return unit_->project();
}

SpecLink::SpecLink(std::shared_ptr<Point> point, std::shared_ptr<CaptureSpec> linked_spec, h5::Group h5_object)
    : H5Object(std::move(h5_object)), point_(std::move(point)), linked_spec_(std::move(linked_spec))
{
}

int SpecLink::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BasePoint> SpecLink::parent() const
{
    return point_;
}

// Null once the link has been released, because Project::release() resets it.
std::shared_ptr<BaseCaptureSpecification> SpecLink::linked_spec() const
{
    return linked_spec_;
}

Project* SpecLink::project() const
{
    return point_->project();
}

}  // namespace tervalis::hdf5
