#pragma once

// A diagram of a unit (a group under the unit's "DIAGRAMS", its picture the dataset "image") and
// a field that places a point of the unit on it (an attribute-only dataset under the diagram's
// "FIELDS").

#include "api/database/base/diagram.h"
#include "api/database/hdf5/h5object.h"

#include <QList>

#include <memory>

namespace tervalis::hdf5 {

class Diagram final : public DescribedObject<BaseDiagram> {
public:
    // Keeps the unit and the group; reads nothing. Only the project makes diagrams.
    Diagram(std::shared_ptr<Unit> unit, h5::Group h5_object);

    int pellix_id() const override;
    std::shared_ptr<BaseUnit> parent() const override;
    QList<std::shared_ptr<BaseField>> fields_list() const override;
    // The whole picture, read anew. A stored picture of another shape or element type fails with
    // StoreError; a diagram without one fails with h5::NotFoundError.
    std::optional<ImageArray> image_array() const override;
    // Overwrites the picture in place; an array of another shape fails with StoreError and
    // leaves the picture as it was.
    void set_image_array(const ImageArray& value) override;
    QDateTime last_change_datetime() const override;
    void set_last_change_datetime(const QDateTime& value) override;

    Project* project() const override;
    const std::shared_ptr<Unit>& unit() const { return unit_; }
    // The fields as store objects, a new list.
    QList<std::shared_ptr<Field>> fields() const { return fields_; }

    // Throws StoreError unless the array has the picture's shape and as many values.
    static void check_image(const ImageArray& value);

private:
    // The "image" dataset, checked to hold a picture of the diagram size.
    h5::Dataset image() const;

    std::shared_ptr<Unit> unit_;
    QList<std::shared_ptr<Field>> fields_;

    friend class Project;
};

class Field final : public BaseField, public H5Object {
public:
    // Keeps the diagram, the point and the dataset; reads nothing.
    Field(std::shared_ptr<Diagram> diagram, std::shared_ptr<Point> point, h5::Dataset h5_object);

    std::shared_ptr<BaseDiagram> parent() const override;
    std::shared_ptr<BasePoint> point() const override;
    // The coordinates are stored as given, type-keeping: a value outside 0 to 65535 fails.
    int point_x() const override;
    void set_point_x(int value) override;
    int point_y() const override;
    void set_point_y(int value) override;
    int field_x() const override;
    void set_field_x(int value) override;
    int field_y() const override;
    void set_field_y(int value) override;

    Project* project() const override;
    const std::shared_ptr<Diagram>& diagram() const { return diagram_; }

private:
    std::shared_ptr<Diagram> diagram_;
    std::shared_ptr<Point> point_;
};

}  // namespace tervalis::hdf5
