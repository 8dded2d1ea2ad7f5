#pragma once

// Forward declarations of the project model classes.

namespace tervalis {

class BaseObject;
class BaseDescribedObject;
class BaseProject;
class BaseDatabase;
class BaseUnit;
class BaseBalancing;
class BasePoint;
class BaseSpecLink;
class BaseCaptureSpecification;
class BaseDiagram;
class BaseField;
class BaseRoute;
class BaseRouteConnection;

}  // namespace tervalis
