/*
 * Checks the nodes that stand for what a tab shows: when two are equal, what caption they give,
 * which changes concern them and which parents they have. Nodes are light objects made on demand,
 * so equality rests on the project objects, keys, bands or set indices behind them. Captions are
 * read from those objects at each call and fall back to the key or index when a stored value
 * cannot be read. Most tests run a table of labelled cases over the fake tree; one uses a real
 * project file to check the stored time format.
 */
#include <gtest/gtest.h>

#include "api/database/hdf5/hdf5.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "support/logcapture.h"
#include "support/testing.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/database/database.h"
#include "tabs/nodes/database/diagram.h"
#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/project.h"
#include "tabs/nodes/database/route.h"
#include "tabs/nodes/database/spec.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/nodes/dynamic.h"
#include "tabs/nodes/frequencydynamic.h"
#include "tabs/nodes/welcome.h"
#include "tabs/tabs_fixture.h"

#include <functional>

namespace tervalis {
namespace {

using testing::make_tree;
using testing::Tree;

// The equality test as the central area asks it: through the requested node, the open one first.
bool equal(const BaseNode& open, const BaseNode& requested)
{
    // The requested node appears twice, as the one that answers and as the second argument.
    // Swapping the arguments therefore also changes which node is asked, which is why several
    // tests try both orders.
    return requested.compare_nodes(open, requested);
}

TEST(NodeEquality, BaseAndWelcomeNodes)
{
    const BaseNode base1;
    const BaseNode base2;
    const WelcomeNode welcome1;
    const WelcomeNode welcome2;
    EXPECT_TRUE(equal(base1, base2));
    // A node also equals itself, not only another of its kind.
    EXPECT_TRUE(equal(base1, base1));
    EXPECT_FALSE(equal(base1, welcome1));
    EXPECT_FALSE(equal(welcome1, base1));
    EXPECT_TRUE(equal(welcome1, welcome2));
    EXPECT_TRUE(equal(welcome2, welcome1));

    const Tree tree = make_tree();
    const UnitNode unit(tree.unit);
    EXPECT_FALSE(equal(welcome1, unit));
    EXPECT_FALSE(equal(unit, welcome1));
    // A plain base node does not act as a wildcard: it matches neither the welcome node nor a node
    // on an object.
    EXPECT_FALSE(equal(base1, unit));
}

TEST(NodeAnswers, BaseAndWelcomeNodesHaveFixedAnswers)
{
    const Tree tree = make_tree();
    const BaseNode base;
    const WelcomeNode welcome;
    EXPECT_EQ(base.name(), std::nullopt);
    EXPECT_EQ(base.icon(), std::nullopt);
    EXPECT_EQ(base.parent(), nullptr);
    EXPECT_EQ(base.compare_value(), CompareValue{});
    // This text appears without any translation loaded, so it is the source text itself.
    EXPECT_EQ(welcome.name(), QStringLiteral("Начало работы"));
    EXPECT_EQ(welcome.icon(), std::nullopt);
    EXPECT_EQ(welcome.parent(), nullptr);
    EXPECT_EQ(welcome.compare_value(), CompareValue{QStringLiteral("welcome_tab")});
    // Covers a real object, a default-constructed change and a link to data, so that no form of
    // change affects these two nodes.
    for (const ChangedObject& object : {ChangedObject{std::shared_ptr<BaseObject>(tree.unit)}, ChangedObject{},
                                        ChangedObject{DataLink{tree.spec, QStringLiteral("m1")}}}) {
        EXPECT_FALSE(base.object_affected(object));
        EXPECT_FALSE(welcome.object_affected(object));
    }
}

// Per structure kind: a node on an object, a second node on the same object, a node on another
// object of the same name.
struct StructureCase {
    const char* kind;
    std::function<std::shared_ptr<BaseNode>(const Tree&, bool other)> make;
};

// Makes a second database with the same name in the same project, so that only the object itself
// differs.
std::shared_ptr<testing::FakeDatabase> twin_database(const Tree& tree)
{
    auto twin = std::make_shared<testing::FakeDatabase>();
    twin->set_name(tree.database->name());
    twin->project = tree.project;
    return twin;
}

const StructureCase structure_cases[] = {
    {"project",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         // A new TabsProject starts with the same path, /a/b/plant.tvp, so an equal path and
         // caption must not make two project nodes equal.
         return std::make_shared<ProjectNode>(other ? std::make_shared<testing::TabsProject>() : t.project);
     }},
    {"database",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         return std::make_shared<DatabaseNode>(other ? twin_database(t) : t.database);
     }},
    {"unit",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         // The twin is built on every call but used only when other is true; the node then holds
         // the object it is to be compared by.
         auto twin = std::make_shared<testing::FakeUnit>(2);
         twin->set_name(t.unit->name());
         return std::make_shared<UnitNode>(other ? twin : t.unit);
     }},
    {"point",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         auto twin = std::make_shared<testing::FakePoint>(2);
         twin->set_name(t.point->name());
         // The twin shares the parent unit as well as the name, so neither can be what tells the
         // two points apart.
         twin->unit = t.unit;
         return std::make_shared<PointNode>(other ? twin : t.point);
     }},
    {"spec",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         // With other set, add_spec appends one more S1 to the shared point, so the tree grows
         // with each such call.
         return std::make_shared<SpecNode>(other ? t.add_spec(t.spec->name()) : t.spec);
     }},
    {"diagram",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         auto twin = std::make_shared<testing::FakeDiagram>();
         twin->set_name(t.diagram->name());
         return std::make_shared<DiagramNode>(other ? twin : t.diagram);
     }},
    {"route",
     [](const Tree& t, bool other) -> std::shared_ptr<BaseNode> {
         auto twin = std::make_shared<testing::FakeRoute>();
         twin->set_name(t.route->name());
         return std::make_shared<RouteNode>(other ? twin : t.route);
     }},
};

TEST(NodeEquality, StructureNodesAreEqualExactlyForTheSameObject)
{
    const Tree tree = make_tree();
    for (const StructureCase& c : structure_cases) {
        SCOPED_TRACE(c.kind);
        const auto node = c.make(tree, false);
        const auto again = c.make(tree, false);
        const auto twin = c.make(tree, true);
        // Compares the pointers: these are two node objects, so the equality below cannot come
        // from being the same node.
        EXPECT_NE(node, again);
        EXPECT_TRUE(equal(*node, *again));
        EXPECT_TRUE(equal(*again, *node));
        // The twin has the same name, so a comparison by caption would wrongly answer true here.
        EXPECT_FALSE(equal(*node, *twin));
        EXPECT_FALSE(equal(*twin, *node));
        // Nodes of other kinds never match.
        for (const StructureCase& other : structure_cases) {
            // The kind itself is left out because it would compare equal. Seven kinds against six
            // others give 42 comparisons, which covers each pair in both orders.
            if (&other == &c)
                continue;
            EXPECT_FALSE(equal(*node, *other.make(tree, false))) << other.kind;
        }
    }
}

TEST(NodeEquality, ParentNodesEqualTheNodesDocksBuild)
{
    const Tree tree = make_tree();
    const SpecNode spec(tree.spec);
    const auto first = spec.parent();
    const auto second = spec.parent();
    // parent() builds a new node at each call, so callers must not compare parents by pointer.
    EXPECT_NE(first, second);
    EXPECT_TRUE(equal(*first, *second));
    // A node built by hand equals the one reached through the child, so it does not matter which
    // way a tab was asked for.
    EXPECT_TRUE(equal(PointNode(tree.point), *first));
    EXPECT_TRUE(equal(DatabaseNode(tree.database), *UnitNode(tree.unit).parent()));
}

TEST(NodeEquality, DataNodes)
{
    const Tree tree = make_tree();
    const auto twin_spec = tree.add_spec(QStringLiteral("S1"));
    const auto other_project = std::make_shared<testing::TabsProject>();
    // Project, spec and key are all given, but only spec and key take part in the comparison, as
    // the table shows.
    const DataNode node(tree.project, tree.spec, QStringLiteral("m1"));
    struct Case {
        const char* label;
        DataNode other;
        bool equal;
    };
    // The last case is the surprising one: a different project still gives equality. The spec
    // object already settles it, while a spec of the same name, S1, does not.
    const Case cases[] = {
        {"same spec and key", DataNode(tree.project, tree.spec, QStringLiteral("m1")), true},
        {"spec of the same name", DataNode(tree.project, twin_spec, QStringLiteral("m1")), false},
        {"other key", DataNode(tree.project, tree.spec, QStringLiteral("m2")), false},
        {"only the project differs", DataNode(other_project, tree.spec, QStringLiteral("m1")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both orders are asked, since each order puts the question to a different node.
        EXPECT_EQ(equal(node, c.other), c.equal);
        EXPECT_EQ(equal(c.other, node), c.equal);
    }
}

TEST(NodeEquality, FrequencyDynamicBands)
{
    const Tree tree = make_tree();
    const auto other_project = std::make_shared<testing::TabsProject>();
    const auto twin_spec = tree.add_spec(QStringLiteral("S1"));
    const FrequencyDynamicNode node(tree.project, tree.spec, {10.0, 20.0});
    struct Case {
        const char* label;
        FrequencyDynamicNode other;
        bool equal;
    };
    // Unlike data nodes, these compare the project too. The band is an ordered pair taken as
    // given: 10 to 20 and 20 to 10 are not brought into the same order first, and a bound of 20.5
    // instead of 20 makes another node.
    const Case cases[] = {
        {"same band", FrequencyDynamicNode(tree.project, tree.spec, {10.0, 20.0}), true},
        {"upper bound differs", FrequencyDynamicNode(tree.project, tree.spec, {10.0, 20.5}), false},
        {"bounds swapped", FrequencyDynamicNode(tree.project, tree.spec, {20.0, 10.0}), false},
        {"other project", FrequencyDynamicNode(other_project, tree.spec, {10.0, 20.0}), false},
        {"spec of the same name", FrequencyDynamicNode(tree.project, twin_spec, {10.0, 20.0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(equal(node, c.other), c.equal);
    }
}

// Comparison and trend nodes follow one rule; each case is checked on both kinds.
template <typename Node>
void check_set_node_equality()
{
    const Tree tree = make_tree();
    const auto other_project = std::make_shared<testing::TabsProject>();
    struct Case {
        const char* label;
        Node open;
        Node requested;
        bool equal;
    };
    // The second argument is the number shown for an unsaved set, the third the index of a saved
    // one. Numbers do not count, so unsaved 1 and unsaved 2 of one project are equal. Saved nodes
    // need the same project and the same index, and a saved node never equals an unsaved one here.
    const Case cases[] = {
        {"unsaved, numbers differ", Node(tree.project, 1), Node(tree.project, 2), true},
        {"unsaved and saved", Node(tree.project, 1), Node(tree.project, 0, 3), false},
        {"saved, equal indices", Node(tree.project, 0, 3), Node(tree.project, 0, 3), true},
        {"saved, other indices", Node(tree.project, 0, 3), Node(tree.project, 0, 4), false},
        {"saved, other project", Node(tree.project, 0, 3), Node(other_project, 0, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(equal(c.open, c.requested), c.equal);
    }
}

TEST(NodeEquality, ComparisonAndTrendNodes)
{
    check_set_node_equality<ComparisonNode>();
    check_set_node_equality<DynamicNode>();
    const Tree tree = make_tree();
    // Both are unsaved and belong to one project, so only the kind keeps them apart.
    EXPECT_FALSE(equal(ComparisonNode(tree.project), DynamicNode(tree.project)));
}

TEST(NodeCaptions, FromTheObjectsAtEveryCall)
{
    Tree tree = make_tree();
    tree.project->times.insert(QStringLiteral("m2"), QStringLiteral("2024-03-05T14:07:33.250000"));
    // The caption must keep the clock time as written, 2024-12-31 23:59:59. A conversion to UTC
    // would show 20:59:59 instead.
    tree.project->times.insert(QStringLiteral("m3"), QStringLiteral("2024-12-31T23:59:59+03:00"));
    tree.project->set_names.insert(3, QStringLiteral("Насосы"));
    tree.unit->set_name(QStringLiteral("Насос №1"));
    // Starts as unsaved number 2 and then receives set index 3, as if saved while open. From then
    // on the set name replaces the number in the caption.
    ComparisonNode saved_later(tree.project, 2);
    saved_later.set_set_index(3);
    struct Case {
        const char* label;
        std::shared_ptr<BaseNode> node;
        QString caption;
    };
    // Fraction and zone are dropped, so m1 and m2 share one caption although their stored texts
    // differ. The project shows only the last part of its path, and an unsaved set shows its
    // number because it has no name to look up.
    const Case cases[] = {
        {"data", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m1")),
         QStringLiteral("S1: 2024-03-05 14:07:33")},
        {"data with fraction", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m2")),
         QStringLiteral("S1: 2024-03-05 14:07:33")},
        {"data with zone", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m3")),
         QStringLiteral("S1: 2024-12-31 23:59:59")},
        {"Cyrillic name", std::make_shared<UnitNode>(tree.unit), QStringLiteral("Насос №1")},
        {"project", std::make_shared<ProjectNode>(tree.project), QStringLiteral("plant.tvp")},
        {"unsaved comparison", std::make_shared<ComparisonNode>(tree.project, 2), QStringLiteral("Comparison: 2")},
        {"saved trend", std::make_shared<DynamicNode>(tree.project, 0, 3), QStringLiteral("Dynamic: Насосы")},
        {"frequency dynamic", std::make_shared<FrequencyDynamicNode>(tree.project, tree.spec, std::pair(1.0, 2.0)),
         QStringLiteral("Dynamic S1")},
    };
    // Catches what the captions of the table and of saved_later write to the log.
    testing::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.node->name(), c.caption);
    }
    EXPECT_EQ(saved_later.name(), QStringLiteral("Comparison: Насосы"));
    // A caption that can be read logs nothing at all; only the fallbacks of the next test do.
    EXPECT_EQ(log.lines(), QStringList());

    const SpecNode spec(tree.spec);
    // Renamed after the node was made: a caption stored in the node would still say S1.
    tree.spec->set_name(QStringLiteral("S2"));
    EXPECT_EQ(spec.name(), QStringLiteral("S2"));
}

TEST(NodeCaptions, UnreadableTimeOrSetFallsBackWithOneLogLine)
{
    Tree tree = make_tree();
    // These three entries exist, so the lookup succeeds and the failure comes later, when the
    // value is read as a time: an empty text, a month 13 and a number instead of a text. The key
    // gone is not stored, so there the lookup itself throws.
    tree.project->times.insert(QStringLiteral("empty"), QString());
    tree.project->times.insert(QStringLiteral("bad"), QStringLiteral("2024-13-05T14:07:33"));
    tree.project->times.insert(QStringLiteral("number"), qint64(5));
    struct Case {
        const char* label;
        std::shared_ptr<BaseNode> node;
        QString caption;
    };
    // The part that can be known is kept. A data node shows the spec name with the raw key, as in
    // S1: gone, and a set node shows its word with the index, here 7. An exception from the
    // project must not leave name().
    const Case cases[] = {
        {"no such measurement", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("gone")),
         QStringLiteral("S1: gone")},
        {"empty time", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("empty")),
         QStringLiteral("S1: empty")},
        {"no such month", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("bad")),
         QStringLiteral("S1: bad")},
        {"not a text", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("number")),
         QStringLiteral("S1: number")},
        {"deleted comparison set", std::make_shared<ComparisonNode>(tree.project, 0, 7),
         QStringLiteral("Comparison: 7")},
        {"deleted trend set", std::make_shared<DynamicNode>(tree.project, 0, 7), QStringLiteral("Dynamic: 7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, so that the count below belongs to one caption.
        testing::LogCapture log;
        EXPECT_EQ(c.node->name(), c.caption);
        // Exactly one error line: none would hide the failure, and more would fill the log, as
        // captions are read again and again. The captured lines are printed when the check fails.
        EXPECT_EQ(log.lines_starting_with(QStringLiteral("ERROR:")).size(), 1) << log.lines().join('\n').toStdString();
    }
}

TEST(NodeCaptions, StoredMeasurementTime)
{
    // Installed for the length of this test, before the project file is made, and taken out again
    // at its end.
    const ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
    testing::TemporaryProject file({1, 1, 1, 1}, QStringLiteral("plant.tvp"));
    const auto spec = testing::first_spec(file.project());
    DataOptions options;
    options.id = 1;
    // The 250 milliseconds are there on purpose: the stored time then has a fraction, which the
    // caption must leave out.
    options.datetime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33, 250));
    const std::optional<QString> key =
        file.project().create_data(spec, ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, std::nullopt, options);
    // create_data may answer without a key, and the key is dereferenced just below, so the test
    // stops here in that case.
    ASSERT_TRUE(key);
    const DataNode node(file.shared(), spec, *key);
    // Goes through the real store instead of the fake one, which shows that the time format
    // written to the file is one the caption can read.
    EXPECT_EQ(node.name(), QStringLiteral("s0: 2024-03-05 14:07:33"));
    EXPECT_EQ(ProjectNode(file.shared()).name(), QStringLiteral("plant.tvp"));
}

TEST(NodeChanges, OnlyTheNodesOwnObjectAffectsIt)
{
    const Tree tree = make_tree();
    const auto other_project = std::make_shared<testing::TabsProject>();
    // Takes the base pointer type, so that units, points and specs are all wrapped as the same
    // kind of change.
    const auto object = [](const std::shared_ptr<BaseObject>& o) { return ChangedObject{o}; };
    // A change that carries an object pointer which is null; a node has to answer false without
    // following it.
    const ChangedObject none{std::shared_ptr<BaseObject>()};
    const ChangedObject data_link{DataLink{tree.spec, QStringLiteral("m1")}};
    const ChangedObject marker_link{MarkerLink{tree.spec, QStringLiteral("m1"), QStringLiteral("0")}};
    const ChangedObject set3{SetLink{tree.project, 3}};
    struct Case {
        const char* label;
        std::shared_ptr<BaseNode> node;
        ChangedObject changed;
        bool affected;
    };
    // Structure nodes react to their own object, not to a parent, a child or a link. A data node
    // ignores both its spec and its own link, while a frequency dynamic node does react to its
    // spec, compared by object and not by name. Set nodes need a link with their project and
    // index: set 3 of this project leaves index 4, another project's 3 and an unsaved node alone.
    const Case cases[] = {
        {"unit: itself", std::make_shared<UnitNode>(tree.unit), object(tree.unit), true},
        {"unit: its database", std::make_shared<UnitNode>(tree.unit), object(tree.database), false},
        {"unit: its point", std::make_shared<UnitNode>(tree.unit), object(tree.point), false},
        {"unit: none", std::make_shared<UnitNode>(tree.unit), none, false},
        {"unit: a link", std::make_shared<UnitNode>(tree.unit), marker_link, false},
        {"point: its spec", std::make_shared<PointNode>(tree.point), object(tree.spec), false},
        {"spec: itself", std::make_shared<SpecNode>(tree.spec), object(tree.spec), true},
        {"spec: its point", std::make_shared<SpecNode>(tree.spec), object(tree.point), false},
        {"spec: its data", std::make_shared<SpecNode>(tree.spec), data_link, false},
        {"diagram: its unit", std::make_shared<DiagramNode>(tree.diagram), object(tree.unit), false},
        {"route: itself", std::make_shared<RouteNode>(tree.route), object(tree.route), true},
        {"data: its spec", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m1")),
         object(tree.spec), false},
        {"data: its link", std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m1")), data_link, false},
        {"frequency dynamic: its spec",
         std::make_shared<FrequencyDynamicNode>(tree.project, tree.spec, std::pair(1.0, 2.0)), object(tree.spec), true},
        {"frequency dynamic: a spec of the same name",
         std::make_shared<FrequencyDynamicNode>(tree.project, tree.spec, std::pair(1.0, 2.0)),
         object(tree.add_spec(QStringLiteral("S1"))), false},
        {"frequency dynamic: a link of its spec",
         std::make_shared<FrequencyDynamicNode>(tree.project, tree.spec, std::pair(1.0, 2.0)), data_link, false},
        {"comparison: its set", std::make_shared<ComparisonNode>(tree.project, 0, 3), set3, true},
        {"comparison: another set", std::make_shared<ComparisonNode>(tree.project, 0, 4), set3, false},
        {"comparison: another project's set", std::make_shared<ComparisonNode>(other_project, 0, 3), set3, false},
        {"comparison: unsaved", std::make_shared<ComparisonNode>(tree.project, 1), set3, false},
        {"trend: its set", std::make_shared<DynamicNode>(tree.project, 0, 3), set3, true},
        {"trend: an object", std::make_shared<DynamicNode>(tree.project, 0, 3), object(tree.spec), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.node->object_affected(c.changed), c.affected);
    }
}

TEST(NodeChains, FromTheNodeUpToTheTop)
{
    const Tree tree = make_tree();
    // Takes the pointer by value and uses it as the cursor. Parents are made on demand, so the
    // cursor is what keeps the current node alive until its parent has been fetched.
    const auto chain = [](std::shared_ptr<BaseNode> node) {
        QStringList kinds;
        for (; node; node = node->parent())
            kinds.append(node_kind_name(node->kind()));
        return kinds;
    };
    EXPECT_EQ(chain(std::make_shared<SpecNode>(tree.spec)),
              QStringList({"SpecNode", "PointNode", "UnitNode", "DatabaseNode", "ProjectNode"}));
    EXPECT_EQ(chain(std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m1"))),
              QStringList({"DataNode", "SpecNode", "PointNode", "UnitNode", "DatabaseNode", "ProjectNode"}));
    EXPECT_EQ(chain(std::make_shared<DiagramNode>(tree.diagram)),
              QStringList({"DiagramNode", "UnitNode", "DatabaseNode", "ProjectNode"}));
    // Set nodes and frequency dynamic nodes have no parent, although they know their project or
    // spec, so their chain is the node alone.
    EXPECT_EQ(chain(std::make_shared<ComparisonNode>(tree.project)), QStringList({"ComparisonNode"}));
    EXPECT_EQ(chain(std::make_shared<FrequencyDynamicNode>(tree.project, tree.spec, std::pair(1.0, 2.0))),
              QStringList({"FrequencyDynamicNode"}));
    // The project at the top of the chain is the open project object.
    std::shared_ptr<BaseNode> top = std::make_shared<RouteNode>(tree.route);
    // The chain must end with a null parent, or this loop would not stop.
    while (top->parent())
        top = top->parent();
    // Must hold before the cast below, which checks nothing itself.
    ASSERT_EQ(top->kind(), NodeKind::PROJECT);
    // Compares pointers, so a copy of the project or another one with the same path would fail.
    EXPECT_EQ(static_cast<const ProjectNode&>(*top).project(), tree.project);
}

TEST(NodeCaptions, NodeWordsAreTranslated)
{
    const testing::RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    const Tree tree = make_tree();
    // The text is taken out of the optional into a variable of its own, as the node is a temporary
    // that is gone after this line.
    const QString comparison = *ComparisonNode(tree.project, 2).name();
    const QString trend = *DynamicNode(tree.project, 2).name();
    const QString band = *FrequencyDynamicNode(tree.project, tree.spec, {1.0, 2.0}).name();
    // Only the word is translated; the number and the spec name stay. The tests ask for a
    // difference from the English text rather than for certain Russian words, so the wording can
    // change without breaking them.
    EXPECT_TRUE(comparison.endsWith(QStringLiteral(": 2")));
    EXPECT_NE(comparison, QStringLiteral("Comparison: 2"));
    EXPECT_NE(trend, QStringLiteral("Dynamic: 2"));
    EXPECT_TRUE(band.endsWith(QStringLiteral(" S1")));
    EXPECT_NE(band, QStringLiteral("Dynamic S1"));
    // The same text as without a translation, so the welcome caption does not depend on the
    // language.
    EXPECT_EQ(WelcomeNode().name(), QStringLiteral("Начало работы"));
}

}  // namespace
}  // namespace tervalis
