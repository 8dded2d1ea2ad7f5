#pragma once

// The project tree: the project, its databases, units, measuring points and capture
// specifications. A capture specification's icon is coloured by its alert status, a point's and a
// unit's by the worst status below them. The statuses are kept with the icons: a unit's is worked
// out from its points' and theirs from their capture specifications', so a row whose icon is
// refreshed reads no status but those of the capture specifications refreshed.

#include "models/structuretree.h"

namespace tervalis {

class ProjectTreeModel : public StructureTreeModel {
    Q_OBJECT

public:
    explicit ProjectTreeModel(std::shared_ptr<BaseProject> project, QObject* parent = nullptr);

    // The icon of an alert status: the plain icon for a status of 0 or below, else the picture drawn
    // over a 48 x 48 square of the status colour (any status above 4 takes the "disabled" colour).
    static QIcon status_icon(const QString& resource, int status);

protected:
    QList<std::shared_ptr<BaseObject>> unit_children(const BaseUnit& unit) const override;
    std::optional<QList<std::shared_ptr<BaseObject>>> lower_children(const BaseObject& object) const override;
    std::optional<std::shared_ptr<BaseObject>> lower_owner(const BaseObject& object) const override;
    QVariant object_data(const BaseObject& object, int role) const override;

private:
    // The status of a capture specification, or the worst below a point or a unit.
    int alert_status(const BaseObject& object) const;
};

}  // namespace tervalis
