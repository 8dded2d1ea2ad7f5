// The progress window of long work: Cancel only while stopping is allowed, and shown once the
// work has taken its time.

#include "widgets/workprogress.h"

#include "support/events.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace tervalis {
namespace {

using std::chrono::milliseconds;

QPushButton* cancel_button(QProgressDialog& dialog)
{
    return dialog.findChild<QPushButton*>();
}

TEST(WorkProgressDialog, AsksToCancelOnlyWhileCancellingIsAllowed)
{
    const struct {
        const char* name;
        std::function<void(WorkProgressDialog&)> ask;
    } cases[] = {
        {"Escape", [](WorkProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"window closed", [](WorkProgressDialog& dialog) { dialog.close(); }},
        {"Cancel", [](WorkProgressDialog& dialog) {
             if (QPushButton* button = cancel_button(dialog))
                 QTest::mouseClick(button, Qt::LeftButton);
         }},
        // Also on a Cancel made again once cancelling is allowed again.
        {"Cancel held down", [](WorkProgressDialog& dialog) {
             if (QPushButton* button = cancel_button(dialog))
                 QTest::mousePress(button, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        WorkProgressDialog dialog(&parent, QStringLiteral("Devices"), Qt::WindowModal, 100, milliseconds(0),
                                  QStringLiteral("Stop"));
        dialog.show_when_due();
        ASSERT_TRUE(dialog.isVisible());

        dialog.set_cancel_allowed(false);
        EXPECT_EQ(cancel_button(dialog), nullptr);
        c.ask(dialog);
        EXPECT_FALSE(dialog.wasCanceled());
        EXPECT_TRUE(dialog.isVisible());

        dialog.set_cancel_allowed(true);
        ASSERT_NE(cancel_button(dialog), nullptr);
        EXPECT_EQ(cancel_button(dialog)->text(), QStringLiteral("Stop"));
        c.ask(dialog);
        EXPECT_TRUE(dialog.wasCanceled());
    }
}

// The paste's window once said Qt's "Cancel" and the upload's the program's: two Russian texts.
TEST(WorkProgressDialog, WithoutItsOwnCancelTextTheProgramsComesBack)
{
    WorkProgressDialog dialog(nullptr, QStringLiteral("Paste"), Qt::ApplicationModal, 1000, milliseconds(0));
    dialog.set_cancel_allowed(false);
    dialog.set_cancel_allowed(true);
    ASSERT_NE(cancel_button(dialog), nullptr);
    EXPECT_EQ(cancel_button(dialog)->text(), QCoreApplication::translate("tervalis::WorkProgressDialog", "Cancel"));
}

TEST(WorkProgressDialog, ShowsOnceItsTimeHasPassedAndTheWorkMovesTheBar)
{
    QWidget parent;
    WorkProgressDialog dialog(&parent, QStringLiteral("Devices"), Qt::WindowModal, 100, milliseconds(500));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Devices"));
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    const QProgressBar& bar = *dialog.findChild<QProgressBar*>();
    EXPECT_EQ(bar.maximum(), 100);
    dialog.set_value(10);
    dialog.show_when_due();
    EXPECT_FALSE(dialog.isVisible()) << "shown too early";
    QTest::qWait(550);
    dialog.set_value(20);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(bar.value(), 20);
}

// The work moves the bar and looks for a cancel for `span`, as fast as it can; tells how often
// the events waiting meanwhile were let through.
int events_let_through(WorkProgressDialog& dialog, milliseconds span)
{
    const testing::EventsLetThrough events;
    QElapsedTimer running;
    running.start();
    for (int step = 0; running.elapsed() < span.count(); ++step) {
        dialog.set_value(step % 100);
        if (dialog.cancel_asked())
            break;
    }
    return events.count();
}

// A progress window whose value the work set let events through at every step.
TEST(WorkProgressDialog, TheWorkLetsEventsThroughEveryTenthOfASecondAndNoneWhileItCannotBeCancelled)
{
    QWidget parent;
    WorkProgressDialog dialog(&parent, QStringLiteral("Devices"), Qt::WindowModal, 100, milliseconds(0));
    dialog.show_when_due();
    const int ticks = events_let_through(dialog, milliseconds(450));
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 5);

    dialog.set_cancel_allowed(false);
    EXPECT_EQ(events_let_through(dialog, milliseconds(250)), 0);
    EXPECT_TRUE(dialog.isVisible());

    // A Cancel clicked meanwhile is seen at the next tenth of a second.
    dialog.set_cancel_allowed(true);
    QMetaObject::invokeMethod(cancel_button(dialog), &QPushButton::click, Qt::QueuedConnection);
    QElapsedTimer waited;
    waited.start();
    bool cancelled = false;
    while (!cancelled && waited.elapsed() < 1000)
        cancelled = dialog.cancel_asked();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(dialog.isVisible());
}

// What the window showed each time it was painted: its label and whether it had a Cancel.
class WindowPaints : public QObject {
public:
    explicit WindowPaints(WorkProgressDialog& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    QStringList labels;
    QList<bool> with_cancel;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            labels.append(dialog_.labelText());
            with_cancel.append(cancel_button(dialog_) != nullptr);
        }
        return false;
    }

private:
    WorkProgressDialog& dialog_;
};

// The window went on saying "Loading data" with a Cancel while the project was saved, as no
// events went through until the save was over.
TEST(WorkProgressDialog, ANewLabelAndACancelThatGoesArePaintedWhileNoEventsGoThrough)
{
    QWidget parent;
    WorkProgressDialog dialog(&parent, QStringLiteral("Devices"), Qt::WindowModal, 100, milliseconds(0));
    dialog.set_label(QStringLiteral("Loading data"));
    dialog.show_when_due();
    QCoreApplication::processEvents();
    const WindowPaints paints(dialog);
    dialog.set_cancel_allowed(false);
    dialog.set_label(QStringLiteral("Saving the project"));
    ASSERT_FALSE(paints.labels.isEmpty());
    EXPECT_EQ(paints.labels.last(), QStringLiteral("Saving the project"));
    EXPECT_FALSE(paints.with_cancel.last());
    EXPECT_EQ(cancel_button(dialog), nullptr);
}

// Fault: a click on the grey Cancel while the work took no input waited, and came once the next,
// longer label had widened the window and moved Cancel: it fell beside it and was taken as
// nothing. A press where Cancel was shown is too late; one on the bar is not (TooLateFault).
TEST(WorkProgressDialog, APressWhereTheGreyCancelWasShownBeforeALongerLabelMovedItIsTooLateTooLateFault)
{
    const struct {
        const char* name;
        bool on_cancel;
    } cases[] = {{"where Cancel was shown", true}, {"on the bar", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        WorkProgressDialog dialog(&parent, QStringLiteral("Devices"), Qt::WindowModal, 100, milliseconds(0));
        dialog.show_when_due();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.set_past_stopping(QStringLiteral("Saving"));
        QCoreApplication::processEvents();
        QPushButton* cancel = cancel_button(dialog);
        ASSERT_NE(cancel, nullptr);
        const QPoint shown = cancel->geometry().center();
        const QPoint bar = dialog.findChild<QProgressBar*>()->geometry().center();
        dialog.set_past_stopping(QStringLiteral("Reading the collector again, with every file it holds, one by one"));
        ASSERT_FALSE(cancel->geometry().contains(shown));
        QTest::mousePress(dialog.windowHandle(), Qt::LeftButton, {}, c.on_cancel ? shown : bar);
        EXPECT_EQ(dialog.stop_came_too_late(), c.on_cancel);
    }
}

}  // namespace
}  // namespace tervalis
