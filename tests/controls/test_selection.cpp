// The selection control announces the current object by its kind.

#include "api/database/base/fakes.h"
#include "controls/selection.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tervalis::testing {
namespace {

// A route with no data and no parent. The test compares only its address and its kind, so the
// empty answers never matter.
class StubRoute final : public BaseRoute {
public:
    QString name() const override { return {}; }
    void set_name(const QString&) override {}
    QString description() const override { return {}; }
    void set_description(const QString&) override {}
    int pellix_id() const override { return 0; }
    std::shared_ptr<BaseUnit> parent() const override { return nullptr; }
    QDateTime last_change_datetime() const override { return {}; }
    void set_last_change_datetime(const QDateTime&) override {}
    QList<std::shared_ptr<BaseRouteConnection>> route_connections_list() const override { return {}; }
};

// The object an emission carried, as the signal's own pointer type.
template <class T>
const BaseObject* held(const QVariant& argument)
{
    // Returning a plain BaseObject pointer gives the function the same type for every kind, so the
    // table below can store it. If the argument holds another pointer type, value() yields null
    // and the comparison with the selected object fails.
    return argument.value<std::shared_ptr<T>>().get();
}

// Selects each kind of object with the link to the project on and then off, and watches all
// signals each time, so that an announcement on a wrong signal is noticed as well as a missing
// one.
TEST(SelectionControl, AnnouncesUnitsPointsSpecificationsRoutesAndDiagramsByKind)
{
    SelectionControl control;
    QSignalSpy database(&control, &SelectionControl::current_database_changed);
    QSignalSpy unit(&control, &SelectionControl::current_unit_changed);
    QSignalSpy point(&control, &SelectionControl::current_point_changed);
    QSignalSpy spec(&control, &SelectionControl::current_spec_changed);
    // No row below expects this signal. It is watched to show that selecting a project object does
    // not announce data.
    QSignalSpy data(&control, &SelectionControl::current_data_changed);
    QSignalSpy route(&control, &SelectionControl::current_route_changed);
    QSignalSpy diagram(&control, &SelectionControl::current_diagram_changed);
    const QList<QSignalSpy*> spies = {&database, &unit, &point, &spec, &data, &route, &diagram};

    const struct {
        const char* label;
        std::shared_ptr<BaseObject> object;
        QSignalSpy* announced;  // nullptr: nothing is announced
        // Null in the rows that announce nothing. It is called only for the expected spy, so those
        // rows never reach it.
        const BaseObject* (*carried)(const QVariant&);
    } cases[] = {
        {"unit", std::make_shared<FakeUnit>(), &unit, held<BaseUnit>},
        {"point", std::make_shared<FakePoint>(), &point, held<BasePoint>},
        {"capture specification", std::make_shared<FakeCaptureSpec>(), &spec, held<BaseCaptureSpecification>},
        {"route", std::make_shared<StubRoute>(), &route, held<BaseRoute>},
        {"diagram", std::make_shared<FakeDiagram>(), &diagram, held<BaseDiagram>},
        {"database", std::make_shared<FakeDatabase>(), nullptr, nullptr},
        {"route connection", std::make_shared<FakeRouteConnection>(), nullptr, nullptr},
        {"none", nullptr, nullptr, nullptr},
    };
    for (const bool enabled : {true, false}) {
        // With the flag off even a unit or a point must leave every spy empty.
        control.project_current_changed_enabled = enabled;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (enabled ? " with the link on" : " with the link off"));
            // The spies live through all the rows, so they are emptied to count the emissions of
            // this one call only.
            for (QSignalSpy* spy : spies)
                spy->clear();
            control.project_object_current_changed(c.object);
            for (QSignalSpy* spy : spies) {
                // A row without an announcement has a null pointer here, which equals none of the
                // spies, so all seven must then stay at zero.
                const bool expected = enabled && spy == c.announced;
                // The test stops here on a wrong count, because reading the first emission of an
                // empty spy below would be out of range.
                ASSERT_EQ(spy->count(), expected ? 1 : 0);
                if (expected) {
                    EXPECT_EQ(c.carried(spy->at(0).at(0)), c.object.get());
                }
            }
        }
    }
}

}  // namespace
}  // namespace tervalis::testing
