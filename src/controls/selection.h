#pragma once

// The current object of the project structure panel, announced by kind so that other panels can
// follow it: the Diagrams and Routes panels the current unit, the Data panel the current capture
// specification. While project_current_changed_enabled is off nothing is announced.

#include "api/database/base/forward.h"
#include "controls/records.h"

#include <QObject>

#include <memory>

namespace tervalis {

class SelectionControl : public QObject {
    Q_OBJECT

public:
    explicit SelectionControl(QObject* parent = nullptr);

    // The link switch, read and written by the panels.
    bool project_current_changed_enabled = true;

public slots:
    // `object` became current (nullptr for the project row or no current row): emits the signal of
    // its kind, if it is a unit, point, capture specification, route or diagram.
    void project_object_current_changed(const std::shared_ptr<tervalis::BaseObject>& object);
    // Does nothing.
    void project_object_selection_changed();

signals:
    // Declared for listeners; never emitted.
    void current_database_changed(std::shared_ptr<tervalis::BaseDatabase> database);
    void current_unit_changed(std::shared_ptr<tervalis::BaseUnit> unit);
    void current_point_changed(std::shared_ptr<tervalis::BasePoint> point);
    void current_spec_changed(std::shared_ptr<tervalis::BaseCaptureSpecification> spec);
    // Declared for listeners; never emitted.
    void current_data_changed(tervalis::DataLink data);
    void current_route_changed(std::shared_ptr<tervalis::BaseRoute> route);
    void current_diagram_changed(std::shared_ptr<tervalis::BaseDiagram> diagram);
};

// The program's selection control; installed by the start-up routine (tests install their own).
SelectionControl& selection_control();

}  // namespace tervalis

Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseDatabase>)
Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseUnit>)
Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BasePoint>)
Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseCaptureSpecification>)
Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseRoute>)
Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseDiagram>)
