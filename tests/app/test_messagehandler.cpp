/*
 * Checks which Qt messages qt_message_handler passes on to the program's log, and in what words.
 * The fixture installs the handler before a test and puts the earlier one back after it, because
 * the handler belongs to the whole process. The tests then send messages through QMessageLogger or
 * Qt's macros and read the lines that LogCapture gathered.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/messagehandler.h"
#include "support/logcapture.h"

namespace tervalis {
namespace {

class MessageHandler : public ::testing::Test {
protected:
    void SetUp() override { previous_ = qInstallMessageHandler(qt_message_handler); }
    void TearDown() override { qInstallMessageHandler(previous_); }

    testing::LogCapture log_;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(MessageHandler, LogsWarningsAndWorseButNotDebugOrInfo)
{
    QMessageLogger("widget.cpp", 12, "f").debug("debug text");
    QMessageLogger("widget.cpp", 13, "f").info("info text");
    QMessageLogger("widget.cpp", 14, "f").warning("warning text");
    QMessageLogger("model.cpp", 7, "g").critical("critical text");
    QMessageLogger(nullptr, 0, nullptr).warning("no context");
    EXPECT_EQ(log_.lines(), (QStringList{QStringLiteral("WARNING:root:[QML] warning text (widget.cpp:14, widget.cpp)"),
                                         QStringLiteral("ERROR:root:[QML] critical text (model.cpp:7, model.cpp)"),
                                         QStringLiteral("WARNING:root:[QML] no context")}));
}

TEST_F(MessageHandler, QWarningAndQDebugThroughQt)
{
    qDebug() << "dropped";
    qWarning("kept %d", 1);
    const QStringList lines = log_.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("WARNING:root:[QML] kept 1"))) << lines[0].toStdString();
}

TEST_F(MessageHandler, FatalMessageIsInTheLogBeforeTheAbort)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // The "fast" style forks without starting the test program anew, so the child that dies has
    // this test's handler and capture. The parent can read the child's line only because the
    // capture keeps it where it outlasts the child's memory.
    EXPECT_DEATH(QMessageLogger("main.cpp", 3, "h").fatal("fatal text"), "");
    EXPECT_EQ(log_.lines(), QStringList{QStringLiteral("ERROR:root:[QML] fatal text (main.cpp:3, main.cpp)")});
}

}  // namespace
}  // namespace tervalis
