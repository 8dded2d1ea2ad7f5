// Diagram, field, route and route connection operations the store does not hold yet.
// Each fails with a clear error until its kind arrives.

#include "api/database/hdf5/project.h"

namespace tervalis::hdf5 {

namespace {
// A second definition with the same name as the helper in pending_data.cpp. The unnamed namespace
// gives each .cpp its own, so they do not clash at link time, but they would if both files were
// compiled as one translation unit.
[[noreturn]] void not_available(const char* operation)
{
    throw StoreError(QStringLiteral("%1 is not available yet").arg(QString::fromLatin1(operation)));
}
}  // namespace

// The failure is an exception and not a null pointer, so callers need no null check on the result.
std::shared_ptr<BaseDiagram> Project::create_diagram(const std::shared_ptr<BaseUnit>&, const DiagramOptions&)
{
    not_available("create_diagram");
}

void Project::delete_diagram(const std::shared_ptr<BaseDiagram>&, bool)
{
    not_available("delete_diagram");
}

std::shared_ptr<BaseField> Project::create_field(
    const std::shared_ptr<BaseDiagram>&, const std::shared_ptr<BasePoint>&, const FieldOptions&)
{
    not_available("create_field");
}

void Project::delete_field(const std::shared_ptr<BaseField>&, bool)
{
    not_available("delete_field");
}

std::shared_ptr<BaseRoute> Project::create_route(const std::shared_ptr<BaseUnit>&, const RouteOptions&)
{
    not_available("create_route");
}

// Closing a project does not come through here: Project::release() empties the unit's list of
// routes directly.
void Project::delete_route(const std::shared_ptr<BaseRoute>&, bool)
{
    not_available("delete_route");
}

std::shared_ptr<BaseRouteConnection> Project::create_route_connection(
    const std::shared_ptr<BaseRoute>&, const std::shared_ptr<BaseCaptureSpecification>&, std::optional<int>)
{
    not_available("create_route_connection");
}

void Project::delete_route_connection(const std::shared_ptr<BaseRouteConnection>&, bool)
{
    not_available("delete_route_connection");
}

}  // namespace tervalis::hdf5
