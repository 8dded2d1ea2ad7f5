/*
 * Builds the in-memory project tree and the scripted tab contents that the tab tests share.
 * make_tree creates the objects from the top down and links database, unit, point and spec in both
 * directions, so a walk can start at either end. The four content kinds pass themselves to
 * create_fake as template argument, so a content built through a kind's create function reports
 * that same kind. FakeContent then counts saves and calls back into the test while a change is
 * being delivered.
 */
#include "tabs/tabs_fixture.h"

#include "support/testing.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tervalis::testing {

ParameterValue TabsProject::get_data_parameter(const std::shared_ptr<BaseObject>&, const QString& index,
                                               const QString& parameter) const
{
    // A wrong parameter name fails just like a missing key, so only datetime can be read; the
    // parent object plays no part.
    if (parameter != QStringLiteral("datetime") || !times.contains(index))
        throw Error(QStringLiteral("No stored value %1 of %2").arg(parameter, index));
    return times.value(index);
}

QString TabsProject::get_set_name(int set_index) const
{
    if (!set_names.contains(set_index))
        throw Error(QStringLiteral("No set %1").arg(set_index));
    return set_names.value(set_index);
}

std::shared_ptr<FakeCaptureSpec> Tree::add_spec(const QString& name) const
{
    auto other = std::make_shared<FakeCaptureSpec>(2);
    other->set_name(name);
    other->point = point;
    // The method is const, yet the tree changes: constness stops at the shared pointer, and the
    // new spec joins the list of the shared point.
    point->specs.append(other);
    return other;
}

Tree make_tree()
{
    Tree tree;
    tree.project = std::make_shared<TabsProject>();
    tree.project->times.insert(QStringLiteral("m1"), QStringLiteral("2024-03-05T14:07:33"));
    tree.database = std::make_shared<FakeDatabase>();
    tree.database->set_name(QStringLiteral("DB1"));
    tree.database->project = tree.project;
    tree.project->databases.append(tree.database);
    tree.unit = std::make_shared<FakeUnit>(1);
    tree.unit->set_name(QStringLiteral("Unt1"));
    tree.unit->database = tree.database;
    tree.database->units.append(tree.unit);
    tree.point = std::make_shared<FakePoint>(1);
    tree.point->set_name(QStringLiteral("Pnt1"));
    tree.point->unit = tree.unit;
    tree.unit->points.append(tree.point);
    tree.spec = std::make_shared<FakeCaptureSpec>(1);
    tree.spec->set_name(QStringLiteral("S1"));
    tree.spec->point = tree.point;
    tree.point->specs.append(tree.spec);
    // Diagram and route get only the upward link to the unit; unlike the point, they are not
    // appended to a list here.
    tree.diagram = std::make_shared<FakeDiagram>();
    tree.diagram->set_name(QStringLiteral("Dgr1"));
    tree.diagram->unit = tree.unit;
    tree.route = std::make_shared<FakeRoute>();
    tree.route->set_name(QStringLiteral("Rt1"));
    tree.route->unit = tree.unit;
    return tree;
}

FakeContent::FakeContent(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent)
{
}

bool FakeContent::save_changes()
{
    // Counted before the throw, so saves holds attempts: a failed save raises it as well.
    ++saves;
    if (save_throws)
        throw Error(QStringLiteral("The disk is full"));
    return save_result;
}

void FakeContent::object_changed(const std::shared_ptr<BaseProject>&, const ChangedObject&)
{
    if (on_object_changed)
        on_object_changed();
}

const TabContentKind viewer_kind{.id = "Viewer", .create = &create_fake<viewer_kind>};
const TabContentKind viewer_saving_kind{.id = "ViewerSaving", .save_without_dirty = true,
                                        .create = &create_fake<viewer_saving_kind>};
const TabContentKind editor_kind{.id = "Editor", .project_affected = true, .duplicate_allowed = false,
                                 .editable = true, .create = &create_fake<editor_kind>};
const TabContentKind saving_editor_kind{.id = "SavingEditor", .project_affected = true, .editable = true,
                                        .save_without_dirty = true, .create = &create_fake<saving_editor_kind>};

}  // namespace tervalis::testing
