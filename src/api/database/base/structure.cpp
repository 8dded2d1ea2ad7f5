// Counts, lookups by collector identifier and the coordinate, channel and shape checks.

#include "api/database/base/database.h"
#include "api/database/base/diagram.h"
#include "api/database/base/errors.h"
#include "api/database/base/point.h"
#include "api/database/base/route.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"

#include <QCoreApplication>

#include <algorithm>

namespace tervalis {

namespace {

// Searches linearly and returns a shared pointer of its own, so the child found stays valid after
// the list is gone. Every element must be non-null, as each is dereferenced.
template <class T>
std::shared_ptr<T> first_with_pellix_id(const QList<std::shared_ptr<T>>& children, int pellix_id)
{
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&](const std::shared_ptr<T>& child) { return child->pellix_id() == pellix_id; });
    return found == children.end() ? nullptr : *found;
}

// Accepts 0 to bound - 1 and throws ValueCheckError otherwise; with the channel bound of 3, the
// values 0, 1 and 2 pass while -1 and 3 throw.
void check_below(int value, int bound, const char* message)
{
    if (value < 0 || value >= bound)
        throw ValueCheckError(QString::fromLatin1(message));
}

}  // namespace

// Counts a list fetched anew at each call, so the result cannot drift from
// route_connections_list().
int BaseRoute::route_connections_count() const
{
    return int(route_connections_list().size());
}

int BasePoint::capture_specifications_count() const
{
    return int(capture_specifications_list().size());
}

std::shared_ptr<BaseCaptureSpecification> BasePoint::spec_by_pellix_id(int spec_id) const
{
    return first_with_pellix_id(capture_specifications_list(), spec_id);
}

void BasePoint::check_channel_id(int value)
{
    check_below(value, 3, "Wrong channel id");
}

int BaseDiagram::fields_count() const
{
    return int(fields_list().size());
}

// Number and order of dimensions must both match: with rows first, (377, 496, 3) passes, while
// (496, 377, 3) or a two-dimensional (377, 496) throws.
void BaseDiagram::image_array_check(const ImageArray& value)
{
    if (value.shape != QList<qsizetype>{image_height, image_width, image_channels})
        throw ValueCheckError(QCoreApplication::translate("Storage", "Wrong image array shape"));
}

// x counts columns and is bounded by the width, y counts rows and is bounded by the height; for a
// picture 496 wide, 495 is the last x accepted.
void BaseField::point_x_check(int value)
{
    check_below(value, image_width, "Wrong image coordinate");
}

void BaseField::point_y_check(int value)
{
    check_below(value, image_height, "Wrong image coordinate");
}

void BaseField::field_x_check(int value)
{
    check_below(value, image_width, "Wrong image coordinate");
}

void BaseField::field_y_check(int value)
{
    check_below(value, image_height, "Wrong image coordinate");
}

int BaseUnit::points_count() const
{
    return int(points_list().size());
}

int BaseUnit::diagrams_count() const
{
    return int(diagrams_list().size());
}

int BaseUnit::routes_count() const
{
    return int(routes_list().size());
}

int BaseUnit::balancing_count() const
{
    return int(balancing_list().size());
}

std::shared_ptr<BasePoint> BaseUnit::point_by_pellix_id(int point_id) const
{
    return first_with_pellix_id(points_list(), point_id);
}

std::shared_ptr<BaseUnit> BaseDatabase::unit_by_pellix_id(int unit_id) const
{
    return first_with_pellix_id(units_list(), unit_id);
}

// Hands over to the overload in values.h, which compares the value as a float. With an enabled
// maximum of 7.1f, a double 7.1 is reliable; unrounded it would exceed the limit, which is held as
// about 7.0999999.
bool is_reliable(const BaseCaptureSpecification& spec, double value)
{
    return is_reliable(value, spec.min_valid_enabled(), spec.min_valid_value(), spec.max_valid_enabled(),
                       spec.max_valid_value());
}

}  // namespace tervalis
