/*
 * Checks what a tab content answers by default and what a subclass can replace. A content takes
 * its caption and icon from its node, while the dirty flag adds a star to the caption and emits a
 * signal on real changes. CaptionedContent overrides the two protected hooks, and its test sets
 * the fields between calls, which works because the answers are computed anew at each call.
 */
#include <gtest/gtest.h>

#include "support/testing.h"
#include "tabs/base.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/tabs_fixture.h"

#include <QSignalSpy>

namespace tervalis {
namespace {

using testing::make_tree;

// A content with a caption and an icon of its own.
class CaptionedContent : public BaseTabContent {
public:
    static const TabContentKind kind;
    CaptionedContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr)
        : BaseTabContent(kind, std::move(node), parent)
    {
    }
    // An unset optional leaves the answer to the node; a set one wins even when its text is empty.
    std::optional<QString> caption;
    std::optional<QString> own_icon;

protected:
    std::optional<QString> tab_content_name() const override { return caption; }
    std::optional<QString> tab_content_icon() const override { return own_icon; }
};
const TabContentKind CaptionedContent::kind{.id = "CaptionedContent", .create = &create_content<CaptionedContent>};

TEST(TabContent, FreshContentAnswersFromItsNode)
{
    const auto tree = make_tree();
    const auto node = std::make_shared<UnitNode>(tree.unit);
    BaseTabContent content(node);
    // Kinds are compared by address, so a copy with equal fields would not pass.
    EXPECT_EQ(&content.content_kind(), &BaseTabContent::kind);
    EXPECT_EQ(content.node(), node);
    EXPECT_FALSE(content.dirty());
    EXPECT_FALSE(content.close_error());
    EXPECT_EQ(content.name(), QStringLiteral("Unt1"));
    EXPECT_EQ(content.icon(), QStringLiteral("icon:precision_manufacturing.svg"));
    EXPECT_TRUE(content.save_changes());
    EXPECT_TRUE(content.toolbar_visible());
    EXPECT_FALSE(content.deletion_affected(ChangedObject{}));
    // Even the deletion of the node's own unit does not affect a content of the base class.
    EXPECT_FALSE(content.deletion_affected(ChangedObject{std::shared_ptr<BaseObject>(tree.unit)}));
    EXPECT_EQ(content.focusPolicy(), Qt::StrongFocus);
    // The base kind's flags.
    EXPECT_FALSE(content.project_affected());
    EXPECT_TRUE(content.duplicate_allowed());
    EXPECT_FALSE(content.editable());
    EXPECT_FALSE(content.save_without_dirty());
}

TEST(TabContent, DirtyFlagSignalsOnlyItsChangesAndStarsTheCaption)
{
    const auto tree = make_tree();
    BaseTabContent content(std::make_shared<UnitNode>(tree.unit));
    QSignalSpy spy(&content, &BaseTabContent::dirty_changed_signal);
    content.set_dirty(false);
    EXPECT_EQ(spy.count(), 0);
    content.set_dirty(true);
    // Going from true to true is no change, so the signal count stays at 1.
    content.set_dirty(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(content.name(), QStringLiteral("Unt1*"));
    EXPECT_EQ(content.icon(), QStringLiteral("icon:precision_manufacturing.svg"));
    // The base save answers true but leaves the dirty flag set, so clearing it is a separate step.
    EXPECT_TRUE(content.save_changes());
    EXPECT_TRUE(content.dirty());
    content.set_dirty(false);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(content.name(), QStringLiteral("Unt1"));
}

TEST(TabContent, OwnCaptionAndIconReplaceTheNodes)
{
    const auto tree = make_tree();
    CaptionedContent content(std::make_shared<UnitNode>(tree.unit));
    EXPECT_EQ(&content.content_kind(), &CaptionedContent::kind);
    EXPECT_EQ(content.name(), QStringLiteral("Unt1"));
    content.caption = QString();
    content.own_icon = QStringLiteral("icon:save.svg");
    // A null QString inside the optional still counts as a caption, so Unt1 is gone; once dirty,
    // the result is the star alone.
    EXPECT_EQ(content.name(), QString());
    content.set_dirty(true);
    EXPECT_EQ(content.name(), QStringLiteral("*"));
    EXPECT_EQ(content.icon(), QStringLiteral("icon:save.svg"));
}

TEST(TabContent, ContentWithoutNodeHasNoCaption)
{
    BaseTabContent content(nullptr);
    EXPECT_EQ(content.name(), QString());
    EXPECT_EQ(content.icon(), std::nullopt);
}

}  // namespace
}  // namespace tervalis
