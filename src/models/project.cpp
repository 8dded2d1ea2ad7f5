/*
 * Supplies the point and capture specification levels of the project tree and colours the icons by
 * alert status. object_data picks a row's icon and asks alert_status for its colour; alert_status
 * works upwards from the capture specifications through their points to the unit. Each of those
 * steps passes through shown_status, so a unit's result is built from the statuses kept for its
 * points.
 */
#include "models/project.h"

#include "api/database/base/base.h"
#include "config/config.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace tervalis {
ProjectTreeModel::ProjectTreeModel(std::shared_ptr<BaseProject> project, QObject* parent)
    : StructureTreeModel(std::move(project), parent)
{
}

QIcon ProjectTreeModel::status_icon(const QString& resource, int status)
{
    if (status <= 0)
        return QIcon(resource);
    const AlertColors colors = config().alert_colors();
    // Statuses 1 to 4 have their own colours; a 5, for example, falls through to the disabled
    // colour.
    const QColor color = status == 1   ? colors.normal
                         : status == 2 ? colors.attention
                         : status == 3 ? colors.warning
                         : status == 4 ? colors.alert
                                       : colors.disabled;
    QPixmap square(48, 48);
    square.fill(color);
    QPainter painter(&square);
    painter.drawPixmap(0, 0, QPixmap(resource));
    // Painting has to end before the pixmap is handed to the icon, because a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(square);
}

int ProjectTreeModel::alert_status(const BaseObject& object) const
{
    // The lambda calls alert_status again for the objects below, not itself, so their statuses go
    // through shown_status as well.
    return shown_status(object, [&] {
        // The worst status below a point or a unit, 0 where it holds none.
        int status = 0;
        if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(&object)) {
            // A capture specification's own status is passed on unchanged and may be negative. For
            // a point the maximum starts at 0, so specifications at -1, 1 and 3 give 3, and a
            // single one at -1 gives 0.
            status = static_cast<int>(spec->alert_status());
        } else if (const auto* point = dynamic_cast<const BasePoint*>(&object)) {
            for (const std::shared_ptr<BaseCaptureSpecification>& below : point->capture_specifications_list())
                status = std::max(status, alert_status(*below));
        } else if (const auto* unit = dynamic_cast<const BaseUnit*>(&object)) {
            for (const std::shared_ptr<BasePoint>& below : unit->points_list())
                status = std::max(status, alert_status(*below));
        }
        return status;
    });
}

QList<std::shared_ptr<BaseObject>> ProjectTreeModel::unit_children(const BaseUnit& unit) const
{
    return as_objects(unit.points_list());
}

// The empty list makes a capture specification a leaf; nullopt is the answer for kinds that this
// class does not handle.
std::optional<QList<std::shared_ptr<BaseObject>>> ProjectTreeModel::lower_children(const BaseObject& object) const
{
    if (const auto* point = dynamic_cast<const BasePoint*>(&object))
        return as_objects(point->capture_specifications_list());
    if (dynamic_cast<const BaseCaptureSpecification*>(&object))
        return QList<std::shared_ptr<BaseObject>>();
    return std::nullopt;
}

std::optional<std::shared_ptr<BaseObject>> ProjectTreeModel::lower_owner(const BaseObject& object) const
{
    if (const auto* point = dynamic_cast<const BasePoint*>(&object))
        return std::shared_ptr<BaseObject>(point->parent());
    if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(&object))
        return std::shared_ptr<BaseObject>(spec->parent());
    return std::nullopt;
}

QVariant ProjectTreeModel::object_data(const BaseObject& object, int role) const
{
    const auto* unit = dynamic_cast<const BaseUnit*>(&object);
    const auto* point = dynamic_cast<const BasePoint*>(&object);
    const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(&object);
    switch (role) {
    case Qt::DisplayRole:
        return shown_name(object);
    case Qt::DecorationRole:
        if (dynamic_cast<const BaseDatabase*>(&object))
            return QIcon(QStringLiteral("icon:database.svg"));
        if (unit)
            return status_icon(QStringLiteral("icon:precision_manufacturing.svg"), alert_status(object));
        if (point)
            return status_icon(QStringLiteral("icon:filter_center_focus.svg"), alert_status(object));
        if (spec)
            return status_icon(QStringLiteral("icon:article.svg"), alert_status(object));
        return {};
    case Qt::ToolTipRole:
        // The static_cast is valid because units, points and capture specifications all derive
        // from BaseDescribedObject; a kind added to this condition must do so too.
        if (unit || point || spec)
            return static_cast<const BaseDescribedObject&>(object).description();
        return {};
    default:
        return {};
    }
}

}  // namespace tervalis
