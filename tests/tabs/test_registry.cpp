/*
 * Checks the table that maps a node kind to the tab kind opened for it. The first test puts a
 * small table of its own behind default_tabs(), the second looks at the table the program builds,
 * and the third at what the constructor refuses.
 */
#include <gtest/gtest.h>

#include "support/logcapture.h"
#include "support/testing.h"
#include "tabs/registry.h"
#include "tabs/tabs_fixture.h"
#include "utils/instance.h"

namespace tervalis {
namespace {

TEST(DefaultTabs, LooksUpTheExactNodeKind)
{
    // Two entries are enough to tell a hit from a miss. default_tabs() answers from this table
    // while the scoped object lives.
    ScopedInstance<DefaultTabs> table(std::make_unique<DefaultTabs>(DefaultTabs{
        {NodeKind::UNIT, &testing::editor_kind},
        {NodeKind::DATA, &testing::viewer_kind},
    }));
    EXPECT_EQ(default_tabs().find(NodeKind::UNIT), &testing::editor_kind);
    EXPECT_EQ(default_tabs().find(NodeKind::DATA), &testing::viewer_kind);
    // find() reports a miss by null alone, while get() also logs it. The same capture serves both,
    // so the empty list checked after the loop proves that the single line counted later comes
    // from get().
    testing::LogCapture log;
    for (NodeKind kind : {NodeKind::PROJECT, NodeKind::WELCOME, NodeKind::BASE, NodeKind::POINT})
        EXPECT_EQ(default_tabs().find(kind), nullptr) << node_kind_name(kind).toStdString();
    EXPECT_EQ(log.lines(), QStringList());
    // A request that needs a content kind logs the one not built yet.
    EXPECT_EQ(default_tabs().get(NodeKind::SPEC), nullptr);
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().value(0).contains(QStringLiteral("SpecNode")));
}

TEST(DefaultTabs, ProgramTableHoldsNoProjectOrWelcomeEntry)
{
    const std::unique_ptr<DefaultTabs> table = make_default_tabs();
    EXPECT_EQ(table->find(NodeKind::PROJECT), nullptr);
    EXPECT_EQ(table->find(NodeKind::WELCOME), nullptr);
    EXPECT_EQ(table->find(NodeKind::BASE), nullptr);
}

TEST(DefaultTabs, NodeKindListedTwiceIsRefused)
{
    // The two entries differ in tab kind, so accepting them would leave the choice for UNIT open.
    EXPECT_THROW(DefaultTabs({{NodeKind::UNIT, &testing::editor_kind}, {NodeKind::UNIT, &testing::viewer_kind}}),
                 Error);
    // A null tab kind is refused at construction, so a null from find() can be read as "no entry".
    EXPECT_THROW(DefaultTabs({{NodeKind::UNIT, nullptr}}), Error);
}

}  // namespace
}  // namespace tervalis
