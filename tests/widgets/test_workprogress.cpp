// The progress window of long work: Cancel only while stopping is allowed, and shown once the
// work has taken its time.

#include "widgets/workprogress.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    QElapsedTimer running;
    running.start();
    for (int step = 0; running.elapsed() < span.count(); ++step) {
        dialog.set_value(step % 100);
        if (dialog.cancel_asked())
            break;
    }
    return ticks;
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

}  // namespace
}  // namespace tervalis
