// The routes tree and the diagrams tree: their lower levels, texts and lookups.

#include "config/config.h"
#include "fixtures/controller.h"
#include "fixtures/models.h"
#include "fixtures/projects.h"
#include "models/diagramstree.h"
#include "models/routestree.h"

#include <QIcon>

namespace tervalis::testing {
namespace {

// A project with a point p0 and a capture specification s0 in unit u0, a diagram "g" with a
// field of p0 and a route "r" with two connections to s0.
class LowerLevels : public ::testing::Test {
protected:
    // Diagram, field, route and connections are created before the models, so both trees find them
    // in place and no row insertions have to be announced.
    void SetUp() override
    {
        hdf5::Project& project = fixture.project();
        unit = first_unit(project);
        point = first_point(project);
        spec = first_spec(project);
        diagram = project.create_diagram(unit, {.name = QStringLiteral("g"), .description = QStringLiteral("front")});
        field = project.create_field(diagram, point);
        route = project.create_route(unit, {.name = QStringLiteral("r")});
        // The last arguments run 1, then 0, while the tests expect this connection in row 0 and
        // the other in row 1: rows follow the order of creation, not these numbers.
        first = project.create_route_connection(route, spec, 1);
        second = project.create_route_connection(route, spec, 0);
        routes = std::make_unique<RoutesTreeModel>(fixture.shared());
        diagrams = std::make_unique<DiagramsTreeModel>(fixture.shared());
        watch.watch(routes.get());
        watch.watch(diagrams.get());
    }
    // The models are members and outlive this call, so the watcher is asked while both still
    // exist.
    void TearDown() override { EXPECT_TRUE(watch.clean()); }

    // One child per level, so first_unit, first_point and first_spec have a single candidate each.
    TemporaryProject fixture{TreeShape{1, 1, 1, 1}, QStringLiteral("plant.tvp")};
    ScopedInstance<Config> config{std::make_unique<Config>(fixture.folder() + QStringLiteral("/config"))};
    ModelWatch watch;
    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BasePoint> point;
    std::shared_ptr<BaseCaptureSpecification> spec;
    std::shared_ptr<BaseDiagram> diagram;
    std::shared_ptr<BaseField> field;
    std::shared_ptr<BaseRoute> route;
    // Two separate connections to the same capture specification. They show the same text, so a
    // lookup has to go by the connection itself to tell their rows apart.
    std::shared_ptr<BaseRouteConnection> first, second;
    // Held by pointer because the models are built in SetUp, after the project has been filled.
    std::unique_ptr<RoutesTreeModel> routes;
    std::unique_ptr<DiagramsTreeModel> diagrams;
};

TEST_F(LowerLevels, RowsTextsAndToolTips)
{
    const struct {
        const char* row;
        StructureTreeModel* model;
        std::shared_ptr<BaseObject> object;
        // The object one level up in the tree. For a unit that is its database.
        std::shared_ptr<BaseObject> owner;
        int number;
        QString display;
        // Invalid for units, connections and fields. A route without a description gives a valid
        // but empty string, which is not equal to that.
        QVariant tool_tip;
    } cases[] = {
        {"unit in the routes tree", routes.get(), unit, unit->parent(), 0, "u0", QVariant()},
        {"route", routes.get(), route, unit, 0, "r", QString()},
        {"first connection", routes.get(), first, route, 0, "s0", QVariant()},
        {"second connection", routes.get(), second, route, 1, "s0", QVariant()},
        {"unit in the diagrams tree", diagrams.get(), unit, unit->parent(), 0, "u0", QVariant()},
        {"diagram", diagrams.get(), diagram, unit, 0, "g", QStringLiteral("front")},
        {"field", diagrams.get(), field, diagram, 0, "p0", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Dereferenced without a check, which relies on each owner in the table having a row in
        // its tree.
        const QModelIndex owner_row = *c.model->item_index(*c.owner);
        const QModelIndex row = c.model->index(c.number, 0, owner_row);
        EXPECT_EQ(row.internalPointer(), c.object.get());
        EXPECT_EQ(c.model->item_index(*c.object), row);
        EXPECT_EQ(c.model->parent(row), owner_row);
        EXPECT_EQ(c.model->data(row, Qt::DisplayRole), c.display);
        EXPECT_EQ(c.model->data(row, Qt::ToolTipRole), c.tool_tip);
        EXPECT_EQ(c.model->data(row, Qt::DecorationRole).typeId(), QMetaType::QIcon);
        EXPECT_FALSE(c.model->data(row, Qt::EditRole).isValid());
    }
    // Each tree holds only its own lower kinds.
    EXPECT_EQ(routes->item_row(*point), std::nullopt);
    // These objects belong to the same project, yet a kind without a level in the tree gives an
    // empty result and no exception.
    EXPECT_EQ(routes->item_index(*diagram), std::nullopt);
    EXPECT_EQ(diagrams->item_row(*spec), std::nullopt);
    EXPECT_EQ(diagrams->item_index(*second), std::nullopt);
    EXPECT_EQ(routes->data(routes->index(0, 0), Qt::DisplayRole), "Project (plant.tvp)");
    EXPECT_EQ(diagrams->headerData(0, Qt::Horizontal), "Name");
    // A field and a connection show the current name of their point and capture specification.
    point->set_name(QStringLiteral("bearing"));
    spec->set_name(QStringLiteral("rms"));
    // The names were set directly on the objects and no refresh was called. The loop above already
    // read "p0" and "s0" for these rows, so texts must be taken from the point and the capture
    // specification at each call, unlike icons, which the project tree keeps.
    EXPECT_EQ(diagrams->data(*diagrams->item_index(*field), Qt::DisplayRole), "bearing");
    EXPECT_EQ(routes->data(*routes->item_index(*second), Qt::DisplayRole), "rms");
}

}  // namespace
}  // namespace tervalis::testing
