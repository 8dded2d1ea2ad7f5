/*
 * Turns one untyped "current object" notice into a signal of the object's own kind, so each
 * listener connects only to the kinds it follows. The switch is read anew at each notice, and one
 * that arrives while it is off is dropped, not kept for later.
 */
#include "controls/selection.h"

#include "api/database/base/base.h"
#include "utils/instance.h"

namespace tervalis {

SelectionControl::SelectionControl(QObject* parent) : QObject(parent)
{
    // Registered so that queued connections can carry these pointers as signal arguments.
    qRegisterMetaType<std::shared_ptr<BaseUnit>>();
    qRegisterMetaType<std::shared_ptr<BasePoint>>();
    qRegisterMetaType<std::shared_ptr<BaseCaptureSpecification>>();
    qRegisterMetaType<std::shared_ptr<BaseRoute>>();
    qRegisterMetaType<std::shared_ptr<BaseDiagram>>();
}

void SelectionControl::project_object_current_changed(const std::shared_ptr<BaseObject>& object)
{
    if (!project_current_changed_enabled)
        return;
    // The first cast that succeeds decides, so at most one signal goes out; a null object fails
    // every cast and announces nothing.
    if (auto unit = std::dynamic_pointer_cast<BaseUnit>(object))
        emit current_unit_changed(unit);
    else if (auto point = std::dynamic_pointer_cast<BasePoint>(object))
        emit current_point_changed(point);
    else if (auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(object))
        emit current_spec_changed(spec);
    else if (auto route = std::dynamic_pointer_cast<BaseRoute>(object))
        emit current_route_changed(route);
    else if (auto diagram = std::dynamic_pointer_cast<BaseDiagram>(object))
        emit current_diagram_changed(diagram);
}

void SelectionControl::project_object_selection_changed() {}

SelectionControl& selection_control()
{
    return SingleInstance<SelectionControl>::get();
}

}  // namespace tervalis
