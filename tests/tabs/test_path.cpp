/*
 * Reads a path bar back as a list of strings and compares it with the chain of nodes that leads to
 * a tab's node. The fixture ties a bar to a tab content, and the bar's layout is then walked to
 * see what a user would see. The tests cover the first build, a bar with nothing to show,
 * refreshing after renames, and the signal sent by a click. Names are changed on the shared tree
 * directly, so the bar learns of them through the calls the test makes.
 */
#include <gtest/gtest.h>

#include "support/testing.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/database/point.h"
#include "tabs/tabs_fixture.h"
#include "tabs/widgets/path.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

namespace tervalis {
namespace {

using testing::make_tree;
using testing::Tree;

// The bar left to right: button texts, "/" for an arrow, "|" for the stretch; "(off)" marks a
// disabled button.
QStringList read_bar(const PathWidget& bar)
{
    // An item of an unexpected kind becomes "?", so a stray widget shows up as a mismatch in the
    // comparison instead of being passed over.
    QStringList items;
    for (int i = 0; i < bar.layout()->count(); ++i) {
        QLayoutItem* item = bar.layout()->itemAt(i);
        if (auto* button = qobject_cast<PathNodeButton*>(item->widget()))
            items.append(button->text() + (button->isEnabled() ? QString() : QStringLiteral(" (off)")));
        else if (auto* arrow = qobject_cast<PathArrow*>(item->widget()))
            items.append(arrow->text());
        else if (item->spacerItem())
            items.append(QStringLiteral("|"));
        else
            items.append(QStringLiteral("?"));
    }
    return items;
}

// Ties a bar to a content for one node, which may be null. set_tab is called in the constructor
// body because it needs the address of a finished content.
struct PathBar {
    PathWidget bar;
    BaseTabContent content;
    explicit PathBar(std::shared_ptr<BaseNode> node) : content(std::move(node)) { bar.set_tab(&content); }
};

TEST(PathBar, DataTabShowsTheWholeChain)
{
    const Tree tree = make_tree();
    PathBar path(std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m1")));
    EXPECT_EQ(path.bar.objectName(), QStringLiteral("tabPath"));
    // Six buttons, five arrows between them and the closing stretch. The last button stands for
    // the tab's own node and is disabled, as there is nowhere to go.
    EXPECT_EQ(read_bar(path.bar), QStringList({"plant.tvp", "/", "DB1", "/", "Unt1", "/", "Pnt1", "/", "S1", "/",
                                               "S1: 2024-03-05 14:07:33 (off)", "|"}));
    const QList<PathNodeButton*>& buttons = path.bar.buttons();
    ASSERT_EQ(buttons.size(), 6);
    // The button list runs against the screen order: the first entry is the tab's node, at the
    // right end, and the last is the project.
    EXPECT_EQ(buttons.first()->node(), path.content.node());
    EXPECT_EQ(buttons.first()->node()->kind(), NodeKind::DATA);
    EXPECT_EQ(buttons.last()->node()->kind(), NodeKind::PROJECT);
    EXPECT_EQ(buttons.first()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST(PathBar, NodeWithoutParentIsOneDisabledButton)
{
    const Tree tree = make_tree();
    PathBar path(std::make_shared<ComparisonNode>(tree.project, 2));
    EXPECT_EQ(read_bar(path.bar), QStringList({"Comparison: 2 (off)", "|"}));
}

TEST(PathBar, NothingWithoutContentOrNode)
{
    PathWidget empty;
    // No tab has been set, so these calls must cope with a missing content and leave the layout
    // without even a stretch.
    empty.set_path();
    empty.update_path();
    empty.object_changed(ChangedObject{});
    EXPECT_EQ(empty.layout()->count(), 0);
    EXPECT_TRUE(empty.buttons().isEmpty());

    // With a content whose node is null the bar is still built, but holds the stretch alone.
    PathBar no_node(nullptr);
    EXPECT_EQ(read_bar(no_node.bar), QStringList({"|"}));
    EXPECT_TRUE(no_node.bar.buttons().isEmpty());
}

TEST(PathBar, ChangedObjectRefreshesOnlyItsButton)
{
    const Tree tree = make_tree();
    PathBar path(std::make_shared<PointNode>(tree.point));
    tree.unit->set_name(QStringLiteral("Unt2"));
    tree.database->set_name(QStringLiteral("DB2"));
    // Both renames are pending, yet the spec is not on the point's path, so the old texts stay.
    // Reporting the unit then brings in "Unt2" while "DB1" remains until update_path reads the
    // whole chain again.
    path.bar.object_changed(ChangedObject{std::shared_ptr<BaseObject>(tree.point->specs.first())});
    EXPECT_EQ(read_bar(path.bar), QStringList({"plant.tvp", "/", "DB1", "/", "Unt1", "/", "Pnt1 (off)", "|"}));
    path.bar.object_changed(ChangedObject{std::shared_ptr<BaseObject>(tree.unit)});
    EXPECT_EQ(read_bar(path.bar), QStringList({"plant.tvp", "/", "DB1", "/", "Unt2", "/", "Pnt1 (off)", "|"}));
    path.bar.update_path();
    EXPECT_EQ(read_bar(path.bar), QStringList({"plant.tvp", "/", "DB2", "/", "Unt2", "/", "Pnt1 (off)", "|"}));
}

TEST(PathBar, ClickEmitsTheButtonsOwnNode)
{
    const Tree tree = make_tree();
    PathBar path(std::make_shared<DataNode>(tree.project, tree.spec, QStringLiteral("m1")));
    path.bar.show();
    QSignalSpy clicked(&path.bar, &PathWidget::button_clicked);
    for (PathNodeButton* button : path.bar.buttons()) {
        clicked.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // The first button is the disabled one for the current node, so its click must send
        // nothing.
        if (button == path.bar.buttons().first()) {
            EXPECT_EQ(clicked.count(), 0);
            continue;
        }
        ASSERT_EQ(clicked.count(), 1) << button->text().toStdString();
        EXPECT_EQ(clicked.at(0).value(0).value<std::shared_ptr<BaseNode>>(), button->node());
    }
}

}  // namespace
}  // namespace tervalis
