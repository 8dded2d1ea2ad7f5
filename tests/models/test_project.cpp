// The project tree: its rows, lookups and appearance.

#include "api/database/base/fakes.h"
#include "config/config.h"
#include "fixtures/models.h"
#include "fixtures/projects.h"
#include "models/project.h"
#include "utils/instance.h"


namespace tervalis::testing {
namespace {

// Checks the project tree model against a small temporary project, through the calls a Qt view
// makes (index, parent, data, flags) and through the lookups that lead from an object back to its
// row. The tests walk from the project over databases, units and points down to capture
// specifications and compare rows with the objects in the owners' lists. Others set alert statuses
// on the objects and read the resulting icons back as colours. GoogleTest builds the fixture anew
// for each test, so changes to names, statuses or rows do not leak into the next one.
class ProjectTree : public ::testing::Test {
protected:
    // The body runs after all members are built, so the watcher gets a complete model although it
    // is declared before it.
    ProjectTree() { watch.watch(&model); }
    // Runs before the members are destroyed, so the model is still alive when the watcher is asked
    // for its verdict.
    ~ProjectTree() override { EXPECT_TRUE(watch.clean()); }

    // Two children at each level, which makes 2 * 2 * 2 * 2 = 16 capture specifications. Declared
    // first because the configuration path and the model are both built from it.
    TemporaryProject fixture{TreeShape{2, 2, 2, 2}, QStringLiteral("plant.tvp")};
    ScopedInstance<Config> config{std::make_unique<Config>(fixture.folder() + QStringLiteral("/config"))};
    ModelWatch watch;
    ProjectTreeModel model{fixture.shared()};
};

TEST_F(ProjectTree, RowsAreThePositionsInTheOwnersLists)
{
    const QModelIndex root;
    ASSERT_EQ(model.rowCount(root), 1);
    const QModelIndex project_row = model.index(0, 0, root);
    // The index holds an untyped pointer, so the project is cast to its base first: the address of
    // a base part can differ from that of the whole object.
    EXPECT_EQ(project_row.internalPointer(), static_cast<BaseProject*>(fixture.shared().get()));
    EXPECT_TRUE(model.is_project_index(project_row));
    EXPECT_FALSE(model.index(1, 0, root).isValid());
    EXPECT_FALSE(model.index(0, 1, root).isValid());
    EXPECT_FALSE(model.parent(project_row).isValid());
    EXPECT_EQ(model.columnCount(root), 1);
    EXPECT_EQ(model.rowCount(model.index(0, 0, root).siblingAtColumn(0)), 2);
    EXPECT_FALSE(model.index(2, 0, project_row).isValid());

    // The path takes positions 1, 1, 0, 1, so the point's row differs from the rows of its owner
    // and its child.
    const auto database = fixture.project().databases_list()[1];
    const auto unit = database->units_list()[1];
    const auto point = unit->points_list()[0];
    const auto spec = point->capture_specifications_list()[1];
    const QModelIndex database_row = model.index(1, 0, project_row);
    const QModelIndex unit_row = model.index(1, 0, database_row);
    const QModelIndex point_row = model.index(0, 0, unit_row);
    const QModelIndex spec_row = model.index(1, 0, point_row);
    const struct {
        std::shared_ptr<BaseObject> object;
        QModelIndex row;
        QModelIndex parent;
    } cases[] = {
        {database, database_row, project_row},
        {unit, unit_row, database_row},
        {point, point_row, unit_row},
        {spec, spec_row, point_row},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.row());
        EXPECT_EQ(c.row.internalPointer(), c.object.get());
        // The lookup returns an optional, and an empty one never equals an index. Equal indexes
        // agree in row, column, internal pointer and model, so this also ties the lookup to the
        // way down through index().
        EXPECT_EQ(model.item_index(*c.object), c.row);
        EXPECT_EQ(model.item_row(*c.object), c.row.row());
        EXPECT_EQ(model.parent(c.row), c.parent);
        EXPECT_EQ(model.item_object(c.row), c.object);
        // Capture specifications are the leaves; databases, units and points have two children
        // each.
        EXPECT_EQ(model.rowCount(c.row.siblingAtColumn(0)), c.object == spec ? 0 : 2);
        EXPECT_EQ(model.flags(c.row), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    EXPECT_FALSE(model.index(0, 0, spec_row).isValid());
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    // The project row is valid and carries a pointer, yet it gives no object here. Callers have to
    // expect null for it and can tell it apart with is_project_index.
    EXPECT_EQ(model.item_object(project_row), nullptr);
}

TEST_F(ProjectTree, LookupsOfOtherKindsAndOtherProjects)
{
    const FakeProject other;
    EXPECT_EQ(model.item_row(other), 0);
    // A project is looked up by its kind, not its identity: even a foreign one gets row 0 and the
    // index of this tree's own project.
    EXPECT_EQ(model.item_index(other), model.index(0, 0));
    const QList<std::shared_ptr<BaseObject>> foreign_kinds = {std::make_shared<FakeDiagram>(),
                                                              std::make_shared<FakeRouteConnection>()};
    for (const std::shared_ptr<BaseObject>& foreign : foreign_kinds) {
        EXPECT_EQ(model.item_row(*foreign), std::nullopt);
        EXPECT_EQ(model.item_index(*foreign), std::nullopt);
    }
    // A capture specification that its point does not hold.
    FakeCaptureSpec stray;
    stray.point = first_point(fixture.project());
    // An empty result means that the kind has no level in this tree. A capture specification does
    // have one, so if its point doesn't list it, the lookup throws instead; the link from the
    // child to its point is not enough.
    EXPECT_THROW(model.item_row(stray), NotInTreeError);
    EXPECT_THROW(model.item_index(stray), NotInTreeError);
}

TEST_F(ProjectTree, TextsToolTipsAndHeader)
{
    const QModelIndex project_row = model.index(0, 0);
    const QModelIndex database_row = model.index(0, 0, project_row);
    const QModelIndex unit_row = model.index(0, 0, database_row);
    const QModelIndex point_row = model.index(0, 0, unit_row);
    const QModelIndex spec_row = model.index(0, 0, point_row);
    const auto unit = first_unit(fixture.project());
    // Just this unit gets a description, so its tool tip can be told from the empty ones of the
    // point and the capture specification.
    unit->set_description(QStringLiteral("Pump"));
    const struct {
        QModelIndex row;
        QVariant display;
        // An invalid variant means that the row offers no tool tip, as for project and database.
        // An empty string is a valid variant, given by kinds whose description is blank; the two
        // do not compare equal.
        QVariant tool_tip;
    } cases[] = {
        {project_row, QStringLiteral("Project (plant.tvp)"), QVariant()},
        {database_row, QStringLiteral("d0"), QVariant()},
        {unit_row, QStringLiteral("u0"), QStringLiteral("Pump")},
        {point_row, QStringLiteral("p0"), QString()},
        {spec_row, QStringLiteral("s0"), QString()},
        {QModelIndex(), QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display.toString().toStdString());
        EXPECT_EQ(model.data(c.row, Qt::DisplayRole), c.display);
        EXPECT_EQ(model.data(c.row, Qt::ToolTipRole), c.tool_tip);
        // Roles the model doesn't serve must give an invalid variant. A valid check state, for
        // instance, would make Qt's views draw a check box in the row.
        for (const int role : {int(Qt::EditRole), int(Qt::FontRole), int(Qt::CheckStateRole), int(Qt::UserRole)})
            EXPECT_FALSE(model.data(c.row, role).isValid()) << role;
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("Name"));
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST_F(ProjectTree, IconsShowTheWorstAlertStatusBelowARow)
{
    // Unit u0 of d0: point p0 with statuses 0 and 2, point p1 with 1 and 4; unit u1: 5 and 0.
    const auto database = fixture.project().databases_list()[0];
    // Indexed by unit, point and capture specification. Unit u0 gathers 0, 2, 1 and 4 and shows 4;
    // its point p0 gathers 0 and 2 and shows 2.
    const int statuses[2][2][2] = {{{0, 2}, {1, 4}}, {{5, 0}, {0, 0}}};
    // The statuses are set before the first icon is read, since the tree keeps icons once shown
    // and no refresh follows here.
    for (int u = 0; u < 2; ++u)
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 2; ++s)
                database->units_list()[u]->points_list()[p]->capture_specifications_list()[s]->set_alert_status(
                    static_cast<AlertStatus>(statuses[u][p][s]));
    const AlertColors colors = config.get().alert_colors();
    const QModelIndex database_row = model.index(0, 0, model.index(0, 0));
    const QModelIndex u0 = model.index(0, 0, database_row);
    const QModelIndex u1 = model.index(1, 0, database_row);
    const struct {
        const char* row;
        QModelIndex index;
        // Project and database stay plain although status 4 lies below them: the summing up ends
        // at the unit.
        QColor square;  // invalid: the plain icon
    } cases[] = {
        {"project", model.index(0, 0), QColor()},
        {"database", database_row, QColor()},
        {"unit u0", u0, colors.alert},
        {"point p0", model.index(0, 0, u0), colors.attention},
        {"point p1", model.index(1, 0, u0), colors.alert},
        {"status 0", model.index(0, 0, model.index(0, 0, u0)), QColor()},
        {"status 1", model.index(0, 0, model.index(1, 0, u0)), colors.normal},
        {"status 2", model.index(1, 0, model.index(0, 0, u0)), colors.attention},
        {"unit u1", u1, colors.disabled},
        {"status 5", model.index(0, 0, model.index(0, 0, u1)), colors.disabled},
        {"point without alerts", model.index(1, 0, u1), QColor()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icon_square(model.data(c.index, Qt::DecorationRole)), c.square) << c.row;
}

// The tree keeps the icons it showed: a unit's sums up thousands of capture specifications and
// was worked out again at every paint. A refresh of the icon or a change of the rows below a row
// shows the change.
TEST_F(ProjectTree, IconsFollowTheirRefreshAndTheRowsBelow)
{
    const auto unit = fixture.project().databases_list()[0]->units_list()[0];
    const auto point = unit->points_list()[0];
    const auto specs = point->capture_specifications_list();
    specs[0]->set_alert_status(AlertStatus(2));
    const AlertColors colors = config.get().alert_colors();
    const QModelIndex unit_row = model.index(0, 0, model.index(0, 0, model.index(0, 0)));
    const QModelIndex point_row = model.index(0, 0, unit_row);
    const QModelIndex spec_row = model.index(1, 0, point_row);
    // These reads also make the tree keep the three icons. Without them the checks further down
    // would see icons worked out for the first time and prove nothing about refreshing.
    EXPECT_EQ(icon_square(model.data(unit_row, Qt::DecorationRole)), colors.attention);
    EXPECT_EQ(icon_square(model.data(point_row, Qt::DecorationRole)), colors.attention);
    EXPECT_EQ(icon_square(model.data(spec_row, Qt::DecorationRole)), QColor());

    // As the controller tells a new status of a capture specification.
    specs[1]->set_alert_status(AlertStatus(4));
    // The status was set on the object directly, so the rows whose icons depend on it are
    // refreshed one by one: the capture specification, its point and its unit.
    for (const QModelIndex& row : {spec_row, point_row, unit_row})
        model.refresh(row, Qt::DecorationRole);
    EXPECT_EQ(icon_square(model.data(unit_row, Qt::DecorationRole)), colors.alert);
    EXPECT_EQ(icon_square(model.data(point_row, Qt::DecorationRole)), colors.alert);
    EXPECT_EQ(icon_square(model.data(spec_row, Qt::DecorationRole)), colors.alert);

    // The worst capture specification goes: its point and unit show what is left.
    model.begin_remove_rows(point_row, 1, 1);
    fixture.project().delete_capture_spec(specs[1]);
    model.end_remove_rows();
    // No refresh was called, so the removal itself must drop the kept icons of the point and of
    // the unit above it. Status 2 of specs[0] is what remains.
    EXPECT_EQ(icon_square(model.data(unit_row, Qt::DecorationRole)), colors.attention);
    EXPECT_EQ(icon_square(model.data(point_row, Qt::DecorationRole)), colors.attention);
}

}  // namespace
}  // namespace tervalis::testing
