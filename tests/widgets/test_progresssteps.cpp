// The progress window of long edits: quick edits run at once without it, long ones in slices that
// the user can stop between two slices, after the checkpoint.

#include "widgets/progresssteps.h"

#include "utils/error.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QPointer>
#include <QProgressBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

namespace tervalis {
namespace {

using std::chrono::milliseconds;

QProgressDialog* progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// A key where it goes: to a live Cancel, which has the focus, or else to the window.
void key_on_cancel(QProgressDialog& dialog, Qt::Key key)
{
    QPushButton* cancel = dialog.findChild<QPushButton*>();
    QTest::keyClick(cancel && cancel->isEnabled() ? static_cast<QWidget*>(cancel) : &dialog, key);
}

// The ways a user asks to stop: Cancel clicked or pressed from the keys, Escape, closing the window.
struct StopWay {
    const char* name;
    std::function<void(QProgressDialog&)> stop;
};
std::vector<StopWay> stop_ways()
{
    return {
        {"Cancel", [](QProgressDialog& dialog) { QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton); }},
        {"Space on Cancel", [](QProgressDialog& dialog) { key_on_cancel(dialog, Qt::Key_Space); }},
        {"Enter on Cancel", [](QProgressDialog& dialog) { key_on_cancel(dialog, Qt::Key_Return); }},
        {"Escape", [](QProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"window closed", [](QProgressDialog& dialog) { dialog.close(); }},
    };
}

TEST(ProgressSteps, AQuickEditRunsAtOnceWithoutAWindow)
{
    QWidget parent;
    ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."), QStringLiteral("Saving..."));
    QStringList happened;
    const qsizetype done = steps.run(
        5, [&](qsizetype i) { happened.append(QStringLiteral("step %1").arg(i)); },
        [&] {
            happened.append(QStringLiteral("checkpoint"));
            EXPECT_EQ(progress_window(), nullptr);
        },
        5);
    EXPECT_EQ(done, 5);
    EXPECT_EQ(happened, (QStringList{"step 0", "step 1", "step 2", "step 3", "step 4", "checkpoint"}));
}

// Each step a slice of its own: the window comes after the first, and the user stops the edit
// while the window handles events, which is only ever after a checkpoint.
TEST(ProgressSteps, TheUserStopsALongEditBetweenTwoSlices)
{
    for (const StopWay& c : stop_ways()) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."), QString(),
                            QString(), milliseconds(0), milliseconds(0));
        QStringList happened;
        bool shown_right = false;
        const qsizetype done = steps.run(
            1000,
            [&](qsizetype i) {
                happened.append(QStringLiteral("step"));
                if (i != 3)
                    return;
                // Handled once the event loop runs again.
                QTimer::singleShot(0, [&] {
                    QProgressDialog* dialog = progress_window();
                    ASSERT_NE(dialog, nullptr);
                    shown_right = dialog->isModal() && dialog->windowModality() == Qt::ApplicationModal &&
                                  dialog->windowTitle() == QStringLiteral("Paste") &&
                                  dialog->labelText() == QStringLiteral("Pasting...") &&
                                  dialog->findChild<QProgressBar*>()->value() > 0;
                    happened.append(QStringLiteral("stop"));
                    c.stop(*dialog);
                });
            },
            [&] { happened.append(QStringLiteral("checkpoint")); }, 1000);
        EXPECT_TRUE(shown_right);
        EXPECT_GE(done, 4);
        EXPECT_LT(done, 1000);
        EXPECT_EQ(happened.count(QStringLiteral("step")), done);
        // Every slice is one step and its checkpoint; the user's stop comes after one, and no step after it.
        const qsizetype stop = happened.indexOf(QStringLiteral("stop"));
        ASSERT_GT(stop, 0);
        EXPECT_EQ(happened.at(stop - 1), QStringLiteral("checkpoint"));
        EXPECT_EQ(happened.mid(stop + 1), QStringList());
        EXPECT_EQ(happened.count(QStringLiteral("checkpoint")), done);
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// Fault: the step that could not be taken back ran in the same slice as the last ones that could,
// Cancel was looked at only after it, and a Cancel clicked while it ran was dropped without a
// word. Now it begins a slice of its own once a Cancel that came meanwhile has had its say, and
// from then on the window says so, its Cancel disabled.
TEST(ProgressSteps, TheStepsThatCannotBeStoppedBeginOnlyAfterALastLookAtCancel)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Cancel in the last slice" : "no Cancel");
        QWidget parent;
        ProgressSteps steps(&parent, QStringLiteral("Delete"), QStringLiteral("Deleting..."),
                            QStringLiteral("Deleting: this can no longer be stopped..."), QString(), milliseconds(0),
                            milliseconds(0));
        QStringList happened;
        const qsizetype done = steps.run(
            10,
            [&](qsizetype i) {
                happened.append(QStringLiteral("step %1").arg(i));
                QProgressDialog* dialog = progress_window();
                if (i == 7 && stop)
                    QTimer::singleShot(0, [] {
                        QTest::mouseClick(progress_window()->findChild<QPushButton*>(), Qt::LeftButton);
                    });
                if (i == 8 && dialog) {
                    const QPushButton* cancel = dialog->findChild<QPushButton*>();
                    happened.append(dialog->labelText());
                    happened.append(cancel && !cancel->isEnabled() ? QStringLiteral("Cancel disabled")
                                                                   : QStringLiteral("Cancel live"));
                }
            },
            [&] { happened.append(QStringLiteral("checkpoint")); }, 8);
        if (stop) {
            EXPECT_EQ(done, 8);
            EXPECT_EQ(happened.mid(happened.size() - 2), (QStringList{"step 7", "checkpoint"}));
            EXPECT_EQ(progress_window(), nullptr);
            continue;
        }
        EXPECT_EQ(done, 10);
        EXPECT_EQ(happened.mid(happened.indexOf(QStringLiteral("step 7"))),
                  (QStringList{"step 7", "checkpoint", "step 8", "Deleting: this can no longer be stopped...",
                               "Cancel disabled", "step 9", "checkpoint"}));
        // It stays, saying so, until the edit is over.
        QProgressDialog* dialog = progress_window();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Deleting: this can no longer be stopped..."));
        EXPECT_FALSE(steps.close());
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// A stop asked while the steps that cannot be stopped run reaches the window once they are over,
// and the edit is told of it, whichever way it was asked.
TEST(ProgressSteps, AStopAskedOnceTheEditCanNoLongerBeStoppedIsTold)
{
    std::vector<StopWay> cases = stop_ways();
    cases.push_back({"nothing", nullptr});
    for (const StopWay& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        ProgressSteps steps(&parent, QStringLiteral("Delete"), QStringLiteral("Deleting..."),
                            QStringLiteral("Deleting: this can no longer be stopped..."), QString(), milliseconds(0),
                            milliseconds(0));
        const qsizetype done = steps.run(
            10,
            [&](qsizetype i) {
                if (i == 9 && c.stop)
                    QTimer::singleShot(0, [&] { c.stop(*progress_window()); });
            },
            [] {}, 9);
        EXPECT_EQ(done, 10);
        EXPECT_EQ(steps.close(), c.stop != nullptr);
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// Fault: a Cancel pressed down while it was live and released once the window had said that the
// edit could no longer be stopped counted as nothing: the step boundary took the press, then
// disabled the button, and a disabled button sends no click. Now the press on a live Cancel is
// the stop, whenever it is released; one made after the switch is told as too late.
TEST(ProgressSteps, ACancelPressedWhileLiveStopsTheEditWheneverItIsReleased)
{
    const struct {
        const char* name;
        bool press_live;
        bool release_live;
        qsizetype done;
        bool told_too_late;
    } cases[] = {
        {"pressed and released while live", true, true, 8, false},
        {"pressed while live, released after the switch", true, false, 8, false},
        {"pressed and released after the switch", false, false, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        ProgressSteps steps(&parent, QStringLiteral("Delete"), QStringLiteral("Deleting..."),
                            QStringLiteral("Deleting: this can no longer be stopped..."), QString(), milliseconds(0),
                            milliseconds(0));
        QPointer<QPushButton> cancel;
        bool released = false;
        const auto press = [&] {
            cancel = progress_window()->findChild<QPushButton*>();
            QTest::mousePress(cancel, Qt::LeftButton);
        };
        const auto release = [&] {
            released = true;
            if (cancel)
                QTest::mouseRelease(cancel, Qt::LeftButton);
        };
        QStringList seen;
        const qsizetype done = steps.run(
            10,
            [&](qsizetype i) {
                // At the boundary before the steps that cannot be stopped, or once they run.
                if (i == 7 && c.press_live)
                    QTimer::singleShot(0, [&] {
                        press();
                        if (c.release_live)
                            release();
                    });
                if (i == 8) {
                    seen.append(progress_window()->labelText());
                    QTimer::singleShot(0, [&] {
                        if (!c.press_live)
                            press();
                        release();
                    });
                }
            },
            [] {}, 8);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(steps.close(), c.told_too_late);
        if (!released)
            release();
        EXPECT_EQ(seen, c.done == 10 ? QStringList{"Deleting: this can no longer be stopped..."} : QStringList());
        EXPECT_EQ(progress_window(), nullptr);
    }
}

TEST(ProgressSteps, AFailingStepEndsTheEditAndItsErrorPassesOn)
{
    QWidget parent;
    ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."), QString(), QString(),
                        milliseconds(0), milliseconds(0));
    int checkpoints = 0;
    EXPECT_THROW(steps.run(
                     10,
                     [&](qsizetype i) {
                         if (i == 5)
                             throw Error(QStringLiteral("disk full"));
                     },
                     [&] { ++checkpoints; }, 10),
                 Error);
    EXPECT_EQ(checkpoints, 5);
    EXPECT_EQ(progress_window(), nullptr);
}

// Fault: a long edit's window was shown and the next slice began before it was painted, so it
// stood empty for that slice, and for one slice more at each exchange with a window manager that
// maps it. Now what is on the screen when the next slice begins is the window with its label and
// bar.
TEST(ProgressSteps, TheWindowIsOnTheScreenPaintedBeforeTheNextSliceBegins)
{
    QWidget parent;
    ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."), QString(), QString(),
                        milliseconds(0), milliseconds(0));
    QImage on_screen;
    QImage drawn;
    int bar_value = -1;
    steps.run(
        4,
        [&](qsizetype i) {
            QProgressDialog* dialog = progress_window();
            if (i != 1 || !dialog)
                return;
            bar_value = dialog->findChild<QProgressBar*>()->value();
            on_screen = dialog->screen()->grabWindow(dialog->winId()).toImage();
            drawn = dialog->grab().toImage().convertToFormat(on_screen.format());
        },
        [] {}, 4);
    EXPECT_EQ(bar_value, 250) << "the first slice ran one step of four";
    ASSERT_FALSE(on_screen.isNull()) << "nothing of the window was painted";
    EXPECT_EQ(on_screen.size(), drawn.size());
    EXPECT_TRUE(on_screen == drawn) << "the window on the screen is not what it draws";
}

// Fault: a deletion none of whose steps can be stopped showed its bar at 0 % and a grey Cancel
// for seconds, then 100 %: the steps that cannot be stopped ran in one stretch that painted
// nothing. Now the bar moves as they go, painted on the screen with no event let through, and a
// run that cannot be stopped at all offers no Cancel: it says from the first that it cannot be
// stopped, and Escape or closing its window changes nothing (NeverLiveCancelFault).
TEST(ProgressSteps, TheStepsThatCannotBeStoppedMoveTheBarAndARunThatCannotBeStoppedAtAllOffersNoCancelNeverLiveCancelFault)
{
    const QString lasting = QStringLiteral("Deleting: this cannot be stopped...");
    for (const qsizetype stoppable : {0, 2}) {
        SCOPED_TRACE(stoppable);
        QWidget parent;
        ProgressSteps steps(&parent, QStringLiteral("Delete"), QStringLiteral("Deleting..."), lasting, QString(),
                            milliseconds(0), milliseconds(10));
        constexpr qsizetype count = 20;
        QList<int> bar;
        QStringList labels;
        QList<bool> cancel_shown;
        bool painted = false;
        const qsizetype done = steps.run(
            count,
            [&](qsizetype i) {
                QTest::qSleep(15);
                QProgressDialog* dialog = progress_window();
                if (!dialog || i <= stoppable)
                    return;
                bar.append(dialog->findChild<QProgressBar*>()->value());
                labels.append(dialog->labelText());
                const QPushButton* cancel = dialog->findChild<QPushButton*>();
                cancel_shown.append(cancel && cancel->isVisible());
                if (i == count / 2) {
                    const QImage on_screen = dialog->screen()->grabWindow(dialog->winId()).toImage();
                    painted = on_screen == dialog->grab().toImage().convertToFormat(on_screen.format());
                    // Nothing it takes stops the work.
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    dialog->close();
                }
            },
            [] {}, stoppable);
        EXPECT_EQ(done, count);
        ASSERT_EQ(bar.size(), count - 1 - stoppable);
        // Painted after each step of 15 ms, one slice.
        for (qsizetype k = 0; k < bar.size(); ++k)
            EXPECT_EQ(bar[k], 1000 * (stoppable + 1 + k) / count) << "at step " << stoppable + 1 + k;
        EXPECT_TRUE(painted) << "the bar on the screen is not the one it draws";
        EXPECT_EQ(labels, QStringList(bar.size(), lasting));
        // Shown disabled once past stopping where it was live, and the stop told as too late;
        // never shown where it was never live.
        EXPECT_EQ(cancel_shown, QList<bool>(bar.size(), stoppable > 0));
        EXPECT_NE(progress_window(), nullptr) << "it goes before what the caller does after the steps";
        EXPECT_EQ(steps.close(), stoppable > 0);
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// Fault: a stopped edit's window came back narrower than it was and centred anew, the width its
// longest words had given it lost while Cancel hid it; then, kept as wide, a stopped paste's came
// back shorter and lower, away from the pointer. Now it keeps its size and place across whatever
// it says, and Cancel, disabled once the edit can no longer be stopped, stays where the user saw
// it.
TEST(ProgressSteps, TheWindowKeepsItsSizeAndPlaceWhateverItSays)
{
    const struct {
        const char* name;
        bool stop;
    } cases[] = {{"past stopping", false}, {"stopped", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(1200, 800);
        parent.show();
        std::optional<ProgressSteps> steps(
            std::in_place, &parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."),
            QStringLiteral("Saving the paste: this can no longer be stopped, it is written to the file..."),
            QStringLiteral("Stopped: taking the paste back..."),
            milliseconds(0), milliseconds(0));
        QRect first;
        QRect cancel_first;
        QRect last;
        QRect cancel_last;
        const auto seen = [](QRect& window, QRect& cancel) {
            QProgressDialog* dialog = progress_window();
            ASSERT_NE(dialog, nullptr);
            window = dialog->geometry();
            if (const QPushButton* button = dialog->findChild<QPushButton*>())
                cancel = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        };
        steps->run(
            10,
            [&](qsizetype i) {
                if (i == 1)
                    seen(first, cancel_first);
                if (i == 5 && c.stop)
                    QTimer::singleShot(0, [] {
                        QTest::mouseClick(progress_window()->findChild<QPushButton*>(), Qt::LeftButton);
                    });
                if (i == 9)
                    seen(last, cancel_last);
            },
            [] {}, 9);
        if (c.stop)
            seen(last, cancel_last);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(last, first);
        if (!c.stop) {
            EXPECT_EQ(cancel_last, cancel_first);
        }
        steps.reset();
    }
}

// A window shown before the run, while its caller reads what the steps are made of, is the run's
// own: no second one comes, and it goes with the run, also one over before a window would have
// come.
TEST(ProgressSteps, AWindowShownBeforeTheRunIsTheRunsOwn)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    for (const milliseconds at_once : {milliseconds(0), milliseconds(60000)}) {
        SCOPED_TRACE(at_once.count());
        ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."),
                            QStringLiteral("Saving the paste..."), QStringLiteral("Stopped..."), at_once,
                            milliseconds(0));
        steps.show_window();
        const QPointer<QProgressDialog> early = progress_window();
        ASSERT_FALSE(early.isNull());
        EXPECT_TRUE(early->isVisible());
        QProgressDialog* const shown = early.data();
        QList<QProgressDialog*> seen;
        steps.run(5, [&](qsizetype) { seen.append(progress_window()); }, [] {}, 5);
        EXPECT_EQ(seen, QList<QProgressDialog*>(5, shown));
        EXPECT_TRUE(early.isNull());
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// Fault: a window shown before the run, as a paste fetches another program's clipboard, stood at 0%
// for the whole of a slow transfer. It shows how far the reading is where that is known, busy
// where not, and the run's own count from its first step.
TEST(ProgressSteps, AWindowShownBeforeTheRunShowsHowFarTheReadingIsOrBusyFetchPartsFault)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."),
                        QStringLiteral("Saving the paste..."), QStringLiteral("Stopped..."), milliseconds(60000),
                        milliseconds(0));
    steps.show_window();
    const QProgressBar* bar = progress_window() ? progress_window()->findChild<QProgressBar*>() : nullptr;
    ASSERT_NE(bar, nullptr);
    steps.show_part(std::nullopt);
    EXPECT_EQ(bar->maximum(), 0);  // busy
    steps.show_part(0.4);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum() * 2 / 5);
    steps.show_part(std::nullopt);
    std::vector<int> seen;
    steps.run(4, [&](qsizetype) { seen.push_back(bar->maximum() > 0 ? bar->value() * 4 / bar->maximum() : -1); },
              [] {}, 4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

// Fault: a window shown before the run, as a large paste reads the clipboard, was taken down by a
// run that ended within the half second it runs at once, with the user's Cancel still waiting:
// the edit went on whole without a word. Now, once the window shows, what the user does has its
// say before every step and before the window goes: in the reading before the run, before its
// first step, and after the last step of an edit that can be stopped all through.
TEST(ProgressSteps, APressOnAShownWindowIsNeverLost)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    const auto click_cancel = [] {
        if (QProgressDialog* dialog = progress_window())
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    };
    const struct {
        const char* name;
        bool reading;   // the caller reads before the run, asking go_on
        qsizetype at;   // the press comes at this step, -1 as the window shows
        qsizetype lasting;
        qsizetype done;
        bool told_too_late;
    } cases[] = {
        {"as the window shows, during the reading", true, -1, 4, 0, false},
        {"as the window shows, before the first step", false, -1, 4, 0, false},
        {"in the last step of an edit that can be stopped all through", false, 4, 5, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything would run at once, and a slice would take every step.
        ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."),
                            QStringLiteral("Saving the paste..."), QString(), milliseconds(60000), milliseconds(60000));
        steps.show_window();
        if (c.at < 0)
            QTimer::singleShot(0, click_cancel);
        bool read = true;
        if (c.reading) {
            QElapsedTimer reading;
            reading.start();
            while (read && reading.elapsed() < 2000)
                read = steps.go_on();
            EXPECT_FALSE(read) << "the reading was not stopped";
        }
        QStringList ran;
        qsizetype done = 0;
        if (read)
            done = steps.run(
                5,
                [&](qsizetype i) {
                    ran.append(QStringLiteral("step %1").arg(i));
                    if (i == c.at)
                        QTimer::singleShot(0, click_cancel);
                },
                [] {}, c.lasting);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(ran.size(), c.done);
        EXPECT_EQ(steps.close(), c.told_too_late);
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// The reading before the run goes under the wait cursor alone until the runner's half second is
// over; from then on its window shows, and the reading lets events through.
TEST(ProgressSteps, AReadingBeforeTheRunShowsTheWindowOnceItsTimeIsOver)
{
    QWidget parent;
    for (const milliseconds at_once : {milliseconds(60000), milliseconds(0)}) {
        SCOPED_TRACE(at_once.count());
        ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."),
                            QStringLiteral("Saving the paste..."), QString(), at_once, milliseconds(0));
        EXPECT_TRUE(steps.go_on());
        EXPECT_EQ(progress_window() != nullptr, at_once.count() == 0);
        bool handled = false;
        const QObject context;
        QTimer::singleShot(0, &context, [&] { handled = true; });
        QElapsedTimer reading;
        reading.start();
        while (!handled && reading.elapsed() < 500)
            EXPECT_TRUE(steps.go_on());
        EXPECT_EQ(handled, at_once.count() == 0);
    }
    QCoreApplication::processEvents();
}

// Fault: a paste stopped at 80 % kept "Pasting... 88 %" and an active Cancel on the screen for the
// seconds it took to take the paste back, then both went without a word. Now the window says at
// once what the edit does about the stop, without Cancel, with the bar where the edit stopped, and
// stays until the runner goes.
TEST(ProgressSteps, AStoppedEditSaysAtOnceThatItIsTakenBackUntilTheRunnerGoes)
{
    const struct {
        const char* name;
        bool fail;
    } cases[] = {{"Cancel", false}, {"failing step", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        std::optional<ProgressSteps> steps(std::in_place, &parent, QStringLiteral("Paste"),
                                           QStringLiteral("Pasting..."), QString(),
                                           QStringLiteral("Taking the paste back..."),
                                           milliseconds(0), milliseconds(0));
        const auto step = [&](qsizetype i) {
            if (i != 8)
                return;
            if (c.fail)
                throw Error(QStringLiteral("disk full"));
            QTimer::singleShot(0, [] {
                QTest::mouseClick(progress_window()->findChild<QPushButton*>(), Qt::LeftButton);
            });
        };
        qsizetype done = 0;
        try {
            done = steps->run(10, step, [] {}, 10);
        } catch (const Error&) {
            done = 8;
        }
        EXPECT_EQ(done, c.fail ? 8 : 9);
        QProgressDialog* dialog = progress_window();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Taking the paste back..."));
        EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
        EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), 1000 * done / 10);
        // Shown where it can be painted, before the edit goes on.
        EXPECT_TRUE(dialog->windowHandle()->isExposed());
        steps.reset();
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// Fault: a stopped plant's paste was taken back in one stretch of seconds behind a window that
// stood still, and presses changed nothing until it went. Now the steps that take it back run in
// slices as the edit's did: events are handled between them and the bar goes back, while no press
// stops them or starts anything, and every step runs once, in order.
TEST(ProgressSteps, AStoppedEditIsTakenBackInSlicesThatLetEventsThroughAndCannotBeStopped)
{
    // The window shows no Cancel then: what is left to press.
    const StopWay presses[] = {
        {"click on the window", [](QProgressDialog& dialog) { QTest::mouseClick(&dialog, Qt::LeftButton); }},
        {"Space", [](QProgressDialog& dialog) { key_on_cancel(dialog, Qt::Key_Space); }},
        {"Enter", [](QProgressDialog& dialog) { key_on_cancel(dialog, Qt::Key_Return); }},
        {"Escape", [](QProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"window closed", [](QProgressDialog& dialog) { dialog.close(); }},
    };
    for (const StopWay& way : presses) {
        SCOPED_TRACE(way.name);
        QWidget parent;
        std::optional<ProgressSteps> steps(std::in_place, &parent, QStringLiteral("Paste"),
                                           QStringLiteral("Pasting..."), QString(),
                                           QStringLiteral("Taking the paste back..."), milliseconds(0),
                                           milliseconds(0));
        const qsizetype done = steps->run(
            10,
            [&](qsizetype i) {
                if (i == 8)
                    QTimer::singleShot(0, [] {
                        QTest::mouseClick(progress_window()->findChild<QPushButton*>(), Qt::LeftButton);
                    });
            },
            [] {}, 10);
        ASSERT_EQ(done, 9);
        QStringList happened;
        std::vector<int> bar;
        steps->take_back(4, [&](qsizetype i) {
            happened.append(QStringLiteral("step %1").arg(i));
            QProgressDialog* dialog = progress_window();
            ASSERT_NE(dialog, nullptr);
            bar.push_back(dialog->findChild<QProgressBar*>()->value());
            EXPECT_EQ(dialog->labelText(), QStringLiteral("Taking the paste back..."));
            // Handled before the next step, if any.
            QTimer::singleShot(0, [&happened, i, dialog = QPointer<QProgressDialog>(dialog), &way] {
                happened.append(QStringLiteral("events after %1").arg(i));
                if (dialog)
                    way.stop(*dialog);
            });
        });
        EXPECT_EQ(happened, (QStringList{"step 0", "events after 0", "step 1", "events after 1", "step 2",
                                         "events after 2", "step 3"}));
        // 90 % before the first, going back by a quarter of that after each.
        EXPECT_EQ(bar, (std::vector<int>{900, 675, 450, 225}));
        QProgressDialog* dialog = progress_window();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), 0);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Taking the paste back..."));
        EXPECT_FALSE(steps->close());
        steps.reset();
        EXPECT_EQ(progress_window(), nullptr);
    }
}

// Without a window, nothing moves for the user: the steps run at once.
TEST(ProgressSteps, ATakingBackWithoutAWindowRunsAtOnce)
{
    QWidget parent;
    ProgressSteps steps(&parent, QStringLiteral("Paste"), QStringLiteral("Pasting..."), QString(),
                        QStringLiteral("Taking the paste back..."));
    QStringList happened;
    steps.take_back(3, [&](qsizetype i) {
        happened.append(QStringLiteral("step %1").arg(i));
        QTimer::singleShot(0, [&] { happened.append(QStringLiteral("events")); });
    });
    EXPECT_EQ(happened, (QStringList{"step 0", "step 1", "step 2"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(happened.count(QStringLiteral("events")), 3);
}

}  // namespace
}  // namespace tervalis
