// The units proxy over the routes and diagrams trees.

#include "fixtures/controller.h"
#include "models/unitsproxy.h"

namespace tervalis::testing {
namespace {

// Puts UnitsProxyModel over the controller's routes and diagrams trees and checks that the tree
// stops at the units, which are the only rows that can be selected. The fixture's make connects a
// proxy to one of the trees and watches it, and row_of finds an object's row through that tree.
// The second test changes the project while proxies are open, so new, hidden and deleted rows have
// to pass through them correctly.
class UnitsProxy : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        d0 = control().create_database({.name = QStringLiteral("d0")});
        d1 = control().create_database({.name = QStringLiteral("d1")});
        u0 = control().create_unit(d0, {.name = QStringLiteral("u0")});
        u1 = control().create_unit(d0, {.name = QStringLiteral("u1")});
    }

    std::unique_ptr<UnitsProxyModel> make(StructureTreeModel* tree)
    {
        auto proxy = std::make_unique<UnitsProxyModel>();
        proxy->setSourceModel(tree);
        watch().watch(proxy.get());
        return proxy;
    }
    QModelIndex row_of(const UnitsProxyModel& proxy, const BaseObject& object)
    {
        // The cast relies on make, which sets a StructureTreeModel as the source. The object must
        // be in that tree, since its index is dereferenced unchecked.
        const auto* tree = static_cast<StructureTreeModel*>(proxy.sourceModel());
        return proxy.mapFromSource(*tree->item_index(object));
    }

    std::shared_ptr<BaseDatabase> d0, d1;
    std::shared_ptr<BaseUnit> u0, u1;
};

TEST_F(UnitsProxy, OnlyUnitsCanBeChosen)
{
    for (StructureTreeModel* tree :
         std::initializer_list<StructureTreeModel*>{control().routes_model(), control().diagrams_model()}) {
        auto proxy = make(tree);
        ASSERT_EQ(proxy->rowCount(), 1);
        const QModelIndex project = proxy->index(0, 0);
        EXPECT_EQ(proxy->rowCount(project), 2);
        struct Case {
            const char* what;
            QModelIndex row;
            Qt::ItemFlags flags;
            int children;
        };
        // Projects and databases are shown to give the units their place but carry no flags, so
        // they can't be chosen. The invalid index stands for the root, whose single child is the
        // project.
        const std::vector<Case> cases = {
            {"project", project, Qt::NoItemFlags, 2},
            {"database with units", row_of(*proxy, *d0), Qt::NoItemFlags, 2},
            {"database without units", row_of(*proxy, *d1), Qt::NoItemFlags, 0},
            {"unit", row_of(*proxy, *u1), Qt::ItemIsSelectable | Qt::ItemIsEnabled, 0},
            {"invalid", QModelIndex(), Qt::NoItemFlags, 1},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(proxy->flags(c.row), c.flags) << c.what;
            EXPECT_EQ(proxy->rowCount(c.row), c.children) << c.what;
        }
        EXPECT_EQ(proxy->data(proxy->index(1, 0, row_of(*proxy, *d0))).toString(), "u1");
    }
}

TEST_F(UnitsProxy, ShowsNewUnitsButNoRoutesOrDiagrams)
{
    auto proxy = make(control().routes_model());
    // Created after the proxy, under a database that had no units before.
    const auto u2 = control().create_unit(d1, {.name = QStringLiteral("u2")});
    EXPECT_EQ(proxy->rowCount(row_of(*proxy, *d1)), 1);
    EXPECT_EQ(proxy->data(row_of(*proxy, *u2)).toString(), "u2");
    control().create_route(u2, {.name = QStringLiteral("r")});
    auto diagrams = make(control().diagrams_model());
    // Both the route and the diagram are added while a proxy is already open on their tree, so
    // they have to be held back on insertion too, not just at the first load.
    control().create_diagram(u0, {.name = QStringLiteral("g")});
    EXPECT_EQ(proxy->rowCount(row_of(*proxy, *u2)), 0);
    EXPECT_EQ(diagrams->rowCount(row_of(*diagrams, *u0)), 0);
    control().delete_unit(u0);
    // u1 is left.
    EXPECT_EQ(proxy->rowCount(row_of(*proxy, *d0)), 1);
}

}  // namespace
}  // namespace tervalis::testing
