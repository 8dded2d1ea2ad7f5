/*
 * Checks the tab frame, which joins a toolbar with a path bar to a content created by its kind.
 * Requests travel from the content or a path button to the frame, which emits them again with
 * itself as first argument, so one receiver can serve many tabs. Changes travel the other way,
 * from the frame to the path bar and then to the content. Saving runs through the frame too, which
 * turns an exception into a prompt, a log line and the answer false.
 */
#include <gtest/gtest.h>

#include "support/logcapture.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/registry.h"
#include "tabs/tabs_fixture.h"
#include "tabs/widgets/path.h"
#include "tabs/widgets/tab.h"
#include "tabs/widgets/toolbar.h"
#include "utils/instance.h"

#include <QLayout>
#include <QSignalSpy>
#include <QTest>

namespace tervalis {
namespace {

using testing::FakeContent;
using testing::make_tree;
using testing::Tree;

FakeContent& content_of(const TabWidget& frame)
{
    // The cast is unchecked, so call this only for frames whose kind creates a FakeContent, as the
    // four kinds of the fixture do.
    return static_cast<FakeContent&>(*frame.tab_content());
}

// Returns the first path button with exactly this text, or null; callers must check before
// clicking.
PathNodeButton* button_named(const TabWidget& frame, const QString& text)
{
    for (PathNodeButton* button : frame.toolbar()->path_widget()->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(TabFrame, BuildsToolbarAndContentFromTheKind)
{
    const Tree tree = make_tree();
    const auto node = std::make_shared<PointNode>(tree.point);
    TabWidget frame(node, testing::editor_kind);
    EXPECT_EQ(frame.objectName(), QStringLiteral("tabFrame"));
    EXPECT_EQ(&frame.tab_content()->content_kind(), &testing::editor_kind);
    EXPECT_EQ(frame.tab_content()->node(), node);
    EXPECT_EQ(frame.tab_content()->parentWidget(), &frame);
    // The toolbar sits in the menu bar slot of the layout, which Qt does not count as an item.
    // That is why the layout holds one item, the content.
    EXPECT_EQ(frame.layout()->menuBar(), frame.toolbar());
    EXPECT_EQ(frame.layout()->count(), 1);
    EXPECT_EQ(frame.layout()->itemAt(0)->widget(), frame.tab_content());
    EXPECT_EQ(frame.toolbar()->objectName(), QStringLiteral("tabToolBar"));
    // One button per node of the chain: Pnt1, Unt1, DB1 and the project.
    EXPECT_EQ(frame.toolbar()->path_widget()->buttons().size(), 4);
    EXPECT_EQ(frame.name(), QStringLiteral("Pnt1"));
    EXPECT_EQ(frame.icon(), QStringLiteral("icon:filter_center_focus.svg"));
    EXPECT_TRUE(frame.project_affected());
}

TEST(TabFrame, SaveButtonFollowsTheDirtyFlagOfEditableContents)
{
    struct Case {
        // The address of the kind is kept, since the frame is later built from that same object.
        const TabContentKind* kind;
        bool has_button;
        bool enabled_at_start;
    };
    // A Save button depends on editable alone; save_without_dirty only decides whether an existing
    // button starts enabled. So viewer_saving_kind gets no button although it asks for saving, and
    // saving_editor_kind can save before the first edit.
    const Case cases[] = {
        {&testing::viewer_kind, false, false},
        {&testing::viewer_saving_kind, false, false},
        {&testing::editor_kind, true, false},
        {&testing::saving_editor_kind, true, true},
    };
    const Tree tree = make_tree();
    for (const bool shown : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind->id) + (shown ? " shown" : " hidden"));
            // The flag is static because the frame reads it while it is being built, before the
            // test can reach the content.
            FakeContent::toolbar_shown = shown;
            TabWidget frame(std::make_shared<UnitNode>(tree.unit), *c.kind);
            // Restored at once, so that a failing ASSERT below, which leaves the test, cannot
            // carry a hidden toolbar into later tests.
            FakeContent::toolbar_shown = true;
            // isHidden is asked rather than isVisible: the frame is not shown here, so no child of
            // it would be visible in either round.
            EXPECT_EQ(frame.toolbar()->isHidden(), !shown);
            EXPECT_EQ(frame.toolbar()->path_widget()->buttons().size(), 3);
            QToolButton* save = frame.toolbar()->save_button();
            ASSERT_EQ(save != nullptr, c.has_button);
            QSignalSpy dirty(&frame, &TabWidget::dirty_changed_signal);
            // Without a Save button the dirty flag still has to reach the caption and the signal
            // of the frame, so these are checked before going on.
            if (!save) {
                content_of(frame).set_dirty(true);
                EXPECT_EQ(dirty.count(), 1);
                EXPECT_EQ(frame.name(), QStringLiteral("Unt1*"));
                continue;
            }
            EXPECT_EQ(save->isEnabled(), c.enabled_at_start);
            content_of(frame).set_dirty(true);
            EXPECT_TRUE(save->isEnabled());
            EXPECT_EQ(frame.name(), QStringLiteral("Unt1*"));
            content_of(frame).set_dirty(false);
            // For saving_editor_kind this also ends the offer made at the start: once the flag has
            // gone from true to false, the button is disabled like that of a plain editor.
            EXPECT_FALSE(save->isEnabled());
            EXPECT_EQ(frame.name(), QStringLiteral("Unt1"));
            // One signal for setting the flag and one for clearing it.
            EXPECT_EQ(dirty.count(), 2);
        }
    }
}

TEST(TabFrame, SaveButtonCallsTheSaveAndLeavesItsStateToTheContent)
{
    const Tree tree = make_tree();
    TabWidget frame(std::make_shared<UnitNode>(tree.unit), testing::editor_kind);
    frame.show();
    content_of(frame).set_dirty(true);
    QTest::mouseClick(frame.toolbar()->save_button(), Qt::LeftButton);
    EXPECT_EQ(content_of(frame).saves, 1);
    // The fake save succeeds but does not clear the dirty flag, so the button stays enabled. The
    // frame does not take a successful save as a reason to disable it.
    EXPECT_TRUE(frame.toolbar()->save_button()->isEnabled());
}

TEST(TabFrame, ContentRequestsAreReemittedOnceWithTheFrameFirst)
{
    const Tree tree = make_tree();
    TabWidget frame(std::make_shared<PointNode>(tree.point), testing::editor_kind);
    FakeContent& content = content_of(frame);
    const auto node = std::make_shared<UnitNode>(tree.unit);
    // QSignalSpy stores arguments as QVariant, so pointers have to be unpacked with their exact
    // type; another type would yield null and fail the comparison.
    const auto frame_of = [&](const QList<QVariant>& arguments) { return arguments.value(0).value<TabWidget*>(); };
    const auto node_of = [](const QVariant& v) { return v.value<std::shared_ptr<BaseNode>>(); };
    const auto kind_of = [](const QVariant& v) { return v.value<const TabContentKind*>(); };

    QSignalSpy open(&frame, &TabWidget::open_tab_signal);
    QSignalSpy change(&frame, &TabWidget::change_tab_signal);
    QSignalSpy close(&frame, &TabWidget::close_tab_signal);
    QSignalSpy previous(&frame, &TabWidget::previous_tab_signal);
    QSignalSpy data(&frame, &TabWidget::open_data_signal);
    QSignalSpy dirty(&frame, &TabWidget::dirty_changed_signal);
    // The signals are emitted straight from the content, without the actions that normally cause
    // them, so each count shows only the forwarding.
    emit content.open_tab_signal(node, &testing::viewer_kind);
    emit content.change_tab_signal(node, &testing::saving_editor_kind);
    emit content.close_tab_signal();
    emit content.previous_tab_signal();
    emit content.open_data_signal(tree.spec, QStringLiteral("m1"));
    emit content.dirty_changed_signal();

    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(frame_of(open.at(0)), &frame);
    EXPECT_EQ(node_of(open.at(0).value(1)), node);
    EXPECT_EQ(kind_of(open.at(0).value(2)), &testing::viewer_kind);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(frame_of(change.at(0)), &frame);
    EXPECT_EQ(node_of(change.at(0).value(1)), node);
    EXPECT_EQ(kind_of(change.at(0).value(2)), &testing::saving_editor_kind);
    // These three carry nothing but the frame, hence exactly one argument.
    for (QSignalSpy* spy : {&close, &previous, &dirty}) {
        ASSERT_EQ(spy->count(), 1);
        EXPECT_EQ(spy->at(0).size(), 1);
        EXPECT_EQ(frame_of(spy->at(0)), &frame);
    }
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(frame_of(data.at(0)), &frame);
    EXPECT_EQ(data.at(0).value(1).value<std::shared_ptr<BaseCaptureSpecification>>(), tree.spec);
    EXPECT_EQ(data.at(0).value(2).toString(), QStringLiteral("m1"));
}

TEST(TabFrame, PathClickAsksForTheClickedNode)
{
    const Tree tree = make_tree();
    TabWidget frame(std::make_shared<PointNode>(tree.point), testing::editor_kind);
    frame.show();
    QSignalSpy clicked(&frame, &TabWidget::node_clicked_signal);
    PathNodeButton* unit_button = button_named(frame, QStringLiteral("Unt1"));
    ASSERT_NE(unit_button, nullptr);
    QTest::mouseClick(unit_button, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).value(0).value<TabWidget*>(), &frame);
    const auto node = clicked.at(0).value(1).value<std::shared_ptr<BaseNode>>();
    // Same node object, not just an equal one: the frame passes on the node the button holds.
    EXPECT_EQ(node, unit_button->node());

    // The central area shows it with the default content of its kind; the project has none.
    const ScopedInstance<DefaultTabs> table(std::make_unique<DefaultTabs>(DefaultTabs{
        {NodeKind::UNIT, &testing::editor_kind},
    }));
    EXPECT_EQ(default_tabs().find(*node), &testing::editor_kind);
    // The last button is the top of the chain, the project. Its kind is not in the table, so the
    // lookup answers null and a caller has to handle that.
    EXPECT_EQ(default_tabs().find(*frame.toolbar()->path_widget()->buttons().last()->node()), nullptr);
}

TEST(TabFrame, ChangedObjectReachesThePathBarBeforeTheContent)
{
    const Tree tree = make_tree();
    TabWidget frame(std::make_shared<PointNode>(tree.point), testing::editor_kind);
    QString seen;
    // The hook runs inside the content's object_changed. Reading the button after the frame's call
    // had returned could not show which of the two was told first.
    content_of(frame).on_object_changed = [&] {
        // Buttons run from the node upwards, so index 1 is the unit of this point; value() gives
        // null instead of failing when the list is shorter.
        const PathNodeButton* unit_button = frame.toolbar()->path_widget()->buttons().value(1);
        seen = unit_button ? unit_button->text() : QString();
    };
    tree.unit->set_name(QStringLiteral("Unt2"));
    frame.object_changed(tree.project, ChangedObject{std::shared_ptr<BaseObject>(tree.unit)});
    EXPECT_EQ(seen, QStringLiteral("Unt2"));
}

TEST(TabFrame, FailingSaveIsReportedAndAnswersFalse)
{
    const Tree tree = make_tree();
    testing::ScopedPrompts prompts;
    TabWidget frame(std::make_shared<UnitNode>(tree.unit), testing::editor_kind);
    testing::LogCapture log;
    FakeContent& content = content_of(frame);
    // The edit matters twice: it puts the star on the caption that the prompt must drop, and it
    // enables the Save button for the click further down.
    content.set_dirty(true);
    content.save_throws = true;
    EXPECT_FALSE(frame.save_changes());
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0].kind, testing::ScriptedPrompts::Kind::WARNING);
    EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Saving error"));
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("The disk is full"));
    // What failed to save: the tab, by its name without the mark of unsaved edits.
    EXPECT_EQ(prompts->asked[0].detail, QStringLiteral("Tab: Unt1"));
    // Missing icons may add warnings; the failure is the one error line.
    EXPECT_EQ(log.lines().filter(QStringLiteral("ERROR:")),
              QStringList{QStringLiteral("ERROR:root:Saving error: (Error) The disk is full")});

    // The Save button goes through the same guard.
    frame.show();
    QTest::mouseClick(frame.toolbar()->save_button(), Qt::LeftButton);
    // The second attempt comes from the click; the failed first one left the content dirty, so the
    // button could still be pressed.
    EXPECT_EQ(content.saves, 2);
    EXPECT_EQ(prompts->count(testing::ScriptedPrompts::Kind::WARNING), 2);

    content.save_throws = false;
    // A content that answers false without throwing is passed on silently: the prompts stay at the
    // two from the exceptions.
    content.save_result = false;
    EXPECT_FALSE(frame.save_changes());
    content.save_result = true;
    EXPECT_TRUE(frame.save_changes());
    EXPECT_EQ(prompts->asked.size(), 2u);
}

TEST(TabFrame, ContentThatCannotBeBuiltMakesNoFrame)
{
    const TabContentKind broken{.id = "Broken",
                                .create = [](std::shared_ptr<BaseNode>, QWidget*) -> BaseTabContent* {
                                    // Thrown while the frame's constructor runs. The constructor
                                    // lets it through, so the caller gets the error and no frame
                                    // object exists.
                                    throw Error(QStringLiteral("Cannot show it"));
                                }};
    const Tree tree = make_tree();
    EXPECT_THROW(TabWidget(std::make_shared<UnitNode>(tree.unit), broken), Error);
}

TEST(TabFrame, SaveTextIsTranslated)
{
    // Set up before the frame, so that the toolbar is built with the translation in place.
    const testing::RussianTranslation russian;
    // Separates a translation that did not load from a text that was not translated.
    ASSERT_TRUE(russian.loaded());
    const Tree tree = make_tree();
    TabWidget frame(std::make_shared<UnitNode>(tree.unit), testing::editor_kind);
    EXPECT_EQ(frame.toolbar()->save_button()->text(), QStringLiteral("Сохранить"));
}

}  // namespace
}  // namespace tervalis
