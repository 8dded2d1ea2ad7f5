/*
 * Checks the path from a key press to a toolbar action. A table first covers latin_letter_key(),
 * which reduces a press to a Latin letter or to nothing. The other tests build real tabs and send
 * them events with press() and deliver(), which follow the way Qt hands an ignored key to the
 * parent widget. KeyWatch sits on such a parent and shows which keys a tab let through. Together
 * they hold the rule that mapped letters stop at the tab and act once, while the others travel on.
 */
#include <gtest/gtest.h>

#include "plottabs_fixture.h"
#include "tabs/comparison/comparison.h"
#include "tabs/database/data/data.h"
#include "tabs/dynamic/dynamic.h"
#include "tabs/frequencydynamic/frequencydynamic.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/dynamic.h"
#include "tabs/nodes/frequencydynamic.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace tervalis {
namespace {

// One row of the table: the four arguments of latin_letter_key() in their order, then the result.
// An empty optional means that the key stands for no mapped letter.
struct LetterCase {
    const char* name;
    int key;
    QString text;
    quint32 virtual_key;
    bool latin_virtual_keys;
    std::optional<int> expected;
};

TEST(LatinLetterKey, LatinLettersCyrillicTwinsAndOtherKeys)
{
    // A Cyrillic letter maps to the Latin one on the same key of the Russian keyboard, so "р"
    // gives H and not the similar-looking P. The virtual key counts only if the flag is set and it
    // is a Latin letter. With 0x51, the code of Q, and the flag off, the result is still H from
    // key 0x420; with the flag on, 0x6d2 is no Latin letter and the key code decides again.
    const std::vector<LetterCase> cases = {
        {"latin", Qt::Key_H, QStringLiteral("h"), 0x48, false, Qt::Key_H},
        {"latin with shift", Qt::Key_P, QStringLiteral("P"), 0x50, false, Qt::Key_P},
        {"russian er", 0x420, QStringLiteral("р"), 0x6d2, false, Qt::Key_H},
        {"russian ya", 0x42F, QStringLiteral("я"), 0x6d1, false, Qt::Key_Z},
        {"russian ze", 0x417, QStringLiteral("з"), 0, false, Qt::Key_P},
        {"russian es", 0x421, QStringLiteral("с"), 0, false, Qt::Key_C},
        {"russian yery", 0x42B, QStringLiteral("ы"), 0, false, Qt::Key_S},
        {"russian short i", 0x419, QStringLiteral("й"), 0, false, Qt::Key_Q},
        {"russian tse", 0x426, QStringLiteral("ц"), 0, false, Qt::Key_W},
        {"russian u", 0x423, QStringLiteral("у"), 0, false, Qt::Key_E},
        {"russian soft sign", 0x42C, QStringLiteral("ь"), 0, false, Qt::Key_M},
        {"russian ve", 0x412, QStringLiteral("в"), 0, false, Qt::Key_D},
        {"lower-case key code", 0x440, QStringLiteral("р"), 0, false, Qt::Key_H},
        {"letter known by its text only", 0, QStringLiteral("я"), 0, false, Qt::Key_Z},
        {"latin virtual key where the platform gives one", 0x420, QStringLiteral("р"), 0x48, true, Qt::Key_H},
        {"virtual key not latin", 0x420, QStringLiteral("р"), 0x6d2, true, Qt::Key_H},
        {"virtual keys not latin on this platform", 0x420, QStringLiteral("р"), 0x51, false, Qt::Key_H},
        {"cyrillic without a latin key", 0x401, QStringLiteral("ё"), 0, false, std::nullopt},
        {"digit", Qt::Key_1, QStringLiteral("1"), 0x31, false, std::nullopt},
        {"escape", Qt::Key_Escape, QString(), 0, false, std::nullopt},
        {"left", Qt::Key_Left, QString(), 0, true, std::nullopt},
    };
    for (const LetterCase& c : cases)
        EXPECT_EQ(latin_letter_key(c.key, c.text, c.virtual_key, c.latin_virtual_keys), c.expected) << c.name;
}

// Every press carries the same native codes, whatever the letter, so the tabs have to find the
// letter from the key code or the text. The event is built in place in the parameter of deliver(),
// without a copy.
QKeyEvent press(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                bool repeat = false)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, 42, 0x6d2, 0, text, repeat);
}

// Sends the event as Qt delivers it, up the parents while it is ignored.
bool deliver(QWidget* receiver, QKeyEvent event)
{
    // sendEvent() is synchronous and does not take ownership, so an event on the stack will do,
    // and its accepted flag is final on return. True means that the receiver or one of its parents
    // took the key.
    QApplication::sendEvent(receiver, &event);
    return event.isAccepted();
}

// Records the key presses that reach it.
class KeyWatch : public QObject {
public:
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is checked first, which is what makes the static cast valid.
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets the event go on to the watched widget, so watching does not change
        // what deliver() reports.
        return false;
    }
};

using PlotTabKeys = testing::PlotTabsTest;

TEST_F(PlotTabKeys, EveryTabMapsTheTenLetters)
{
    DataTabContent data(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]));
    // An unknown key gives a tab without plot and toolbar. It is in the list below because it must
    // map and consume the same letters as the others.
    DataTabContent empty(std::make_shared<DataNode>(shared_project(), spectra, QStringLiteral("404")));
    ComparisonTabContent comparison(std::make_shared<ComparisonNode>(shared_project()));
    DynamicTabContent trend(std::make_shared<DynamicNode>(shared_project()));
    FrequencyDynamicTabContent band(std::make_shared<FrequencyDynamicNode>(shared_project(), spectra,
                                                                          std::pair(10.0, 20.0)));
    const QList<int> letters = {Qt::Key_H, Qt::Key_Z, Qt::Key_P, Qt::Key_C, Qt::Key_S,
                                Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_M, Qt::Key_D};
    for (PlotTabContent* tab : std::initializer_list<PlotTabContent*>{&data, &empty, &comparison, &trend, &band}) {
        QList<int> keys = tab->keys_actions().keys();
        // Both lists are sorted, as only the set of keys matters and not the order in which the
        // map returns them.
        std::sort(keys.begin(), keys.end());
        QList<int> expected = letters;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << tab->content_kind().id;
        // Mapped keys are consumed whether their action exists or not.
        for (int key : letters)
            EXPECT_TRUE(deliver(tab, press(key))) << tab->content_kind().id << " " << key;
    }
    EXPECT_EQ(empty.plot(), nullptr);
}

TEST_F(PlotTabKeys, LettersAndTheirRussianTwinsDriveTheToolbar)
{
    DataTabContent tab(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]));
    BasePlotToolbar* toolbar = tab.toolbar();
    ASSERT_NE(toolbar, nullptr);
    struct ModeKey {
        int latin;
        int cyrillic;
        QString text;
        Mode mode;
    };
    for (const ModeKey& m : std::vector<ModeKey>{{Qt::Key_Z, 0x42F, QStringLiteral("я"), Mode::Zoom},
                                                 {Qt::Key_P, 0x417, QStringLiteral("з"), Mode::Pan},
                                                 {Qt::Key_S, 0x42B, QStringLiteral("ы"), Mode::Selection},
                                                 {Qt::Key_C, 0x421, QStringLiteral("с"), Mode::Cursors}}) {
        // Moves the plot to another mode first, S before the zoom case and Z before the rest.
        // Otherwise the check could pass merely because the mode was already set.
        deliver(&tab, press(Qt::Key_Z == m.latin ? Qt::Key_S : Qt::Key_Z));
        // Shift is held and the text is empty, so the letter is found from the key code alone and
        // the modifier does not block it.
        deliver(&tab, press(m.latin, QString(), Qt::ShiftModifier));
        EXPECT_EQ(tab.plot()->current_mode(), m.mode) << int(m.mode);
        deliver(&tab, press(Qt::Key_Z == m.latin ? Qt::Key_S : Qt::Key_Z));
        deliver(&tab, press(m.cyrillic, m.text));
        EXPECT_EQ(tab.plot()->current_mode(), m.mode) << "russian " << int(m.mode);
        // The toolbar must follow as well: the button of the mode is checked after a key press
        // just as after a click.
        EXPECT_TRUE(toolbar->mode_action(m.mode)->isChecked());
    }
    struct SwitchKey {
        int latin;
        int cyrillic;
        QString text;
        QAction* action;
    };
    for (const SwitchKey& s : std::vector<SwitchKey>{
             {Qt::Key_Q, 0x419, QStringLiteral("й"), toolbar->subharmonic_indicators_action()},
             {Qt::Key_W, 0x426, QStringLiteral("ц"), toolbar->harmonic_indicators_action()},
             {Qt::Key_E, 0x423, QStringLiteral("у"), toolbar->side_indicators_action()}}) {
        ASSERT_NE(s.action, nullptr);
        const bool before = s.action->isChecked();
        // The Latin key switches the indicators over and the Russian twin switches them back, so
        // an action that starts unchecked goes to checked and to unchecked again.
        deliver(&tab, press(s.latin, QString(), Qt::NoModifier, true));  // an auto-repeat counts
        EXPECT_NE(s.action->isChecked(), before);
        deliver(&tab, press(s.cyrillic, s.text));
        EXPECT_EQ(s.action->isChecked(), before);
    }
}

TEST_F(PlotTabKeys, AKeyPressedInThePlotActsOnce)
{
    ComparisonTabContent comparison(std::make_shared<ComparisonNode>(shared_project()));
    DataTabContent data(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]));
    for (PlotTabContent* tab : std::initializer_list<PlotTabContent*>{&comparison, &data}) {
        QAction* indicators = tab->toolbar()->subharmonic_indicators_action();
        ASSERT_NE(indicators, nullptr);
        const bool before = indicators->isChecked();
        // Sent to the plot, a child of the tab, as when the plot has the focus. If both the plot
        // and the tab acted on it, the switch would flip twice and end where it began, which the
        // next check would catch.
        EXPECT_TRUE(deliver(tab->plot(), press(Qt::Key_Q)));
        EXPECT_NE(indicators->isChecked(), before) << tab->content_kind().id;
        deliver(tab->plot(), press(Qt::Key_W));
        deliver(tab->plot(), press(Qt::Key_Z));
        EXPECT_EQ(tab->plot()->current_mode(), Mode::Zoom);
    }
}

TEST_F(PlotTabKeys, MarkerKeysOfTheComparisonAreConsumedAndDoNothing)
{
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(shared_project()));
    EXPECT_EQ(tab.toolbar()->create_marker_action(), nullptr);
    EXPECT_EQ(tab.toolbar()->delete_marker_action(), nullptr);
    QWidget parent;
    // The tab gets a parent only so that a key it ignored would have somewhere to go and be seen
    // by the filter there.
    tab.setParent(&parent);
    KeyWatch watch;
    parent.installEventFilter(&watch);
    EXPECT_TRUE(deliver(&tab, press(Qt::Key_M)));
    EXPECT_TRUE(deliver(&tab, press(0x42C, QStringLiteral("ь"))));
    EXPECT_TRUE(deliver(&tab, press(Qt::Key_D)));
    // The three presses stopped at the tab. Without a marker action they have no effect, but they
    // must not reach the window around the tab either.
    EXPECT_TRUE(watch.keys.isEmpty());
    // Needed before the scope ends. The parent was declared after the tab and is destroyed first;
    // it would delete the tab as its child, though the tab lives on the stack.
    tab.setParent(nullptr);
}

TEST_F(PlotTabKeys, KeysOutsideTheMapReachTheParent)
{
    QWidget parent;
    // Created with new because the parent owns it and deletes it on leaving the scope, so there is
    // no need to detach it.
    auto* tab = new DataTabContent(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]), &parent);
    KeyWatch watch;
    parent.installEventFilter(&watch);
    EXPECT_FALSE(deliver(tab, press(Qt::Key_A, QStringLiteral("a"))));
    EXPECT_FALSE(deliver(tab, press(Qt::Key_Escape)));
    EXPECT_FALSE(deliver(tab, press(0x401, QStringLiteral("ё"))));
    EXPECT_TRUE(deliver(tab, press(Qt::Key_H, QStringLiteral("h"))));
    // The three unmapped keys arrive once each and in order. H is absent because the tab took it.
    EXPECT_EQ(watch.keys, (QList<int>{Qt::Key_A, Qt::Key_Escape, 0x401}));
}

}  // namespace
}  // namespace tervalis
