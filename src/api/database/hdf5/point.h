#pragma once

// A measuring point of a unit (a group under the unit's "POINTS") and a point's capture
// specification link (a group under the point's "SPEC_LINKS").

#include "api/database/base/point.h"
#include "api/database/hdf5/childnumbers.h"
#include "api/database/hdf5/h5object.h"

#include <QList>

#include <memory>
#include <vector>

namespace tervalis::hdf5 {

class Point final : public DescribedObject<BasePoint> {
public:
    // Keeps the unit and the group; reads nothing. Only the project makes points.
    Point(std::shared_ptr<Unit> unit, h5::Group h5_object);

    int pellix_id() const override;
    std::shared_ptr<BaseUnit> parent() const override;
    // Always none: the stored "sync_point_id" is not read.
    std::shared_ptr<BasePoint> sync_point() const override;
    QList<std::shared_ptr<BaseCaptureSpecification>> capture_specifications_list() const override;
    int channel_id() const override;
    void set_channel_id(int value) override;
    int measure_type() const override;
    void set_measure_type(int value) override;
    int direction() const override;
    void set_direction(int value) override;
    QDateTime last_change_datetime() const override;
    void set_last_change_datetime(const QDateTime& value) override;
    // "None" when the attribute is missing.
    QString custom_units() const override;
    void set_custom_units(const QString& value) override;

    Project* project() const override;
    const std::shared_ptr<Unit>& unit() const { return unit_; }
    // The capture specifications and the capture specification links as store objects, new lists.
    QList<std::shared_ptr<CaptureSpec>> capture_specifications() const { return capture_specifications_; }
    QList<std::shared_ptr<SpecLink>> spec_links() const { return spec_links_; }
    // The identifiers of the capture specifications, then of the links: they share one numbering.
    std::vector<int> spec_ids() const;

private:
    std::shared_ptr<Unit> unit_;
    QList<std::shared_ptr<CaptureSpec>> capture_specifications_;
    QList<std::shared_ptr<SpecLink>> spec_links_;
    // The identifiers cover the capture specifications and the links, the member numbers "SPECS".
    detail::ChildNumbers spec_numbers_;

    friend class Project;
};

// A point's stand-in for a capture specification of another point of its unit. Its identifier
// shares the numbering of the point's capture specifications.
class SpecLink final : public BaseSpecLink, public H5Object {
public:
    // Keeps the point, the linked capture specification and the group; reads nothing.
    SpecLink(std::shared_ptr<Point> point, std::shared_ptr<CaptureSpec> linked_spec, h5::Group h5_object);

    int pellix_id() const override;
    std::shared_ptr<BasePoint> parent() const override;
    std::shared_ptr<BaseCaptureSpecification> linked_spec() const override;

    Project* project() const override;
    const std::shared_ptr<Point>& point() const { return point_; }

private:
    std::shared_ptr<Point> point_;
    std::shared_ptr<CaptureSpec> linked_spec_;

    friend class Project;
};

}  // namespace tervalis::hdf5
