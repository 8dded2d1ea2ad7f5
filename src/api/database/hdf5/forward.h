#pragma once

// Forward declarations of the store classes.

namespace tervalis::hdf5 {

class H5Object;
class Project;
class Database;
class Unit;
class Point;
class SpecLink;
class CaptureSpec;
class Diagram;
class Field;
class Route;
class RouteConnection;
class Balancing;

}  // namespace tervalis::hdf5
