#pragma once

// Diagrams (pictures of a unit, 496 x 377 pixels) and the fields that place points on them.

#include "api/database/base/changes.h"
#include "api/database/base/object.h"
#include "api/database/base/values.h"

#include <QDateTime>
#include <QImage>
#include <QList>

#include <memory>
#include <optional>

namespace tervalis {

class BaseDiagram : public BaseDescribedObject {
public:
    // Collector identifier, unique among the diagrams of the unit and never given twice in it.
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BaseUnit> parent() const = 0;
    virtual QList<std::shared_ptr<BaseField>> fields_list() const = 0;
    int fields_count() const;

    // The picture, shape (377, 496, 3), read anew at every call; nullopt for a diagram without one.
    virtual std::optional<ImageArray> image_array() const = 0;
    // Writes the picture; an array of another shape is refused with an error.
    virtual void set_image_array(const ImageArray& value) = 0;
    // Accepts an array of shape (image_height, image_width, image_channels); otherwise throws
    // ValueCheckError "Wrong image array shape".
    static void image_array_check(const ImageArray& value);
    // A new RGB picture of image_array(), or nullopt when the diagram has none.
    std::optional<QImage> get_image() const;
    // Assigns the picture converted to an array (rows, columns, channels in the picture's own
    // order), unscaled and unchecked: the setter refuses a picture of another size or layout.
    void set_image(const QImage& image);

    // Kept to whole seconds.
    virtual QDateTime last_change_datetime() const = 0;
    virtual void set_last_change_datetime(const QDateTime& value) = 0;

    void apply(const DiagramChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

// A point's mark on a diagram: the centre of the point's circle (point_x, point_y) and of its
// label box (field_x, field_y), in whole pixels from the picture's top-left corner. A diagram
// holds at most one field per point.
class BaseField : public BaseObject {
public:
    virtual std::shared_ptr<BaseDiagram> parent() const = 0;
    virtual std::shared_ptr<BasePoint> point() const = 0;

    // The coordinate checks accept 0 <= x < image_width and 0 <= y < image_height; otherwise they
    // throw ValueCheckError "Wrong image coordinate".
    virtual int point_x() const = 0;
    virtual void set_point_x(int value) = 0;
    static void point_x_check(int value);
    virtual int point_y() const = 0;
    virtual void set_point_y(int value) = 0;
    static void point_y_check(int value);
    virtual int field_x() const = 0;
    virtual void set_field_x(int value) = 0;
    static void field_x_check(int value);
    virtual int field_y() const = 0;
    virtual void set_field_y(int value) = 0;
    static void field_y_check(int value);

    void apply(const FieldChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

}  // namespace tervalis
