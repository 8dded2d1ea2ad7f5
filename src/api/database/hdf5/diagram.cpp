#include "api/database/hdf5/diagram.h"

#include <QCoreApplication>

#include "api/database/hdf5/errors.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/unit.h"

#include <cstdint>
#include <span>

namespace tervalis::hdf5 {

namespace {
const QList<qsizetype> picture_shape{image_height, image_width, image_channels};
const std::vector<std::size_t> picture_dims{image_height, image_width, image_channels};
constexpr qsizetype picture_size = qsizetype(image_height) * image_width * image_channels;
}  // namespace

Diagram::Diagram(std::shared_ptr<Unit> unit, h5::Group h5_object)
    : DescribedObject(std::move(h5_object)), unit_(std::move(unit))
{
}

int Diagram::pellix_id() const
{
    return int_value("pellix_id");
}

std::shared_ptr<BaseUnit> Diagram::parent() const
{
    return unit_;
}

QList<std::shared_ptr<BaseField>> Diagram::fields_list() const
{
    return QList<std::shared_ptr<BaseField>>(fields_.begin(), fields_.end());
}

void Diagram::check_image(const ImageArray& value)
{
    if (value.shape != picture_shape || value.values.size() != picture_size)
        throw StoreError(
            QCoreApplication::translate("Storage", "A diagram picture must be an array of %1 x %2 x %3 values")
                .arg(image_height)
                .arg(image_width)
                .arg(image_channels));
}

h5::Dataset Diagram::image() const
{
    h5::Dataset dataset = h5_group().open_dataset("image");
    if (dataset.dims() != picture_dims || dataset.type() != h5::Type::UINT8)
        throw StoreError(
            QCoreApplication::translate("Storage", "\"%1\" is no picture of %2 x %3 x %4 unsigned 8-bit values")
                .arg(QString::fromStdString(dataset.path()))
                .arg(image_height)
                .arg(image_width)
                .arg(image_channels));
    return dataset;
}

std::optional<ImageArray> Diagram::image_array() const
{
    const std::vector<std::uint8_t> values = image().read<std::uint8_t>();
    ImageArray array{picture_shape, QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(values.size()))};
    return array;
}

void Diagram::set_image_array(const ImageArray& value)
{
    check_image(value);
    image().write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(value.values.constData()),
                                                std::size_t(value.values.size())));
}

QDateTime Diagram::last_change_datetime() const
{
    return datetime_value("last_change_datetime");
}

void Diagram::set_last_change_datetime(const QDateTime& value)
{
    set_datetime_value("last_change_datetime", value);
}

Project* Diagram::project() const
{
    return unit_->project();
}

Field::Field(std::shared_ptr<Diagram> diagram, std::shared_ptr<Point> point, h5::Dataset h5_object)
    : H5Object(std::move(h5_object)), diagram_(std::move(diagram)), point_(std::move(point))
{
}

std::shared_ptr<BaseDiagram> Field::parent() const
{
    return diagram_;
}

std::shared_ptr<BasePoint> Field::point() const
{
    return point_;
}

int Field::point_x() const
{
    return int_value("point_x");
}

void Field::set_point_x(int value)
{
    set_value("point_x", value);
}

int Field::point_y() const
{
    return int_value("point_y");
}

void Field::set_point_y(int value)
{
    set_value("point_y", value);
}

int Field::field_x() const
{
    return int_value("field_x");
}

void Field::set_field_x(int value)
{
    set_value("field_x", value);
}

int Field::field_y() const
{
    return int_value("field_y");
}

void Field::set_field_y(int value)
{
    set_value("field_y", value);
}

Project* Field::project() const
{
    return diagram_->project();
}

}  // namespace tervalis::hdf5
