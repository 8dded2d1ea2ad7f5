// Another program's clipboard on a real X server, held by clipboard_owner: fetched whole, in one
// property and in parts; from a program that does not answer (stopped with SIGSTOP), given up at
// once and told; from one that ends on the way, told; and through the Database dock, whose paste
// stops at Cancel or at a close of its window and says why it pasted nothing, and whose menu does
// not wait for that program. Prints the times it measured. Runs on a virtual X server of its own
// (on_xvfb.sh).

#include "api/database/base/database.h"
#include "api/database/base/unit.h"
#include "controls/clipboard.h"
#include "controls/clipboardfetch.h"
#include "fixtures/controller.h"
#include "support/databasedock.h"
#include "support/logcapture.h"
#include "support/testing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace tervalis::testing {
namespace {

using namespace std::chrono_literals;
using State = ClipboardFetch::State;

const QString structure_format = QString::fromLatin1(database_structure_mime_str);

// A program that holds the clipboard: `bytes` under `format`, on the X server of this program or
// on `display`, given `options` (clipboard_owner's). It can be stopped and let go on.
class Owner {
public:
    Owner(const QString& format, const QByteArray& bytes, const QString& display = {}, const QStringList& options = {})
    {
        if (!file_.open() || file_.write(bytes) != bytes.size() || !file_.flush())
            return;
        if (!display.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), display);
            process_.setProcessEnvironment(environment);
        }
        process_.start(QStringLiteral(TERVALIS_CLIPBOARD_OWNER), QStringList{format, file_.fileName()} + options);
        holding_ = process_.waitForReadyRead(60000) && process_.readLine().trimmed() == "holding";
        // This program learns of the change.
        QTest::qWait(100);
    }
    ~Owner()
    {
        go_on();
        process_.kill();
        process_.waitForFinished();
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    bool holding() const { return holding_; }
    void stop() { ::kill(pid_t(process_.processId()), SIGSTOP); }
    void go_on() { ::kill(pid_t(process_.processId()), SIGCONT); }
    void end()
    {
        process_.kill();
        process_.waitForFinished();
    }
    // Whether it ended by itself, as its options say, within `most`.
    bool ended_itself(std::chrono::milliseconds most)
    {
        if (process_.state() != QProcess::NotRunning)
            process_.waitForFinished(int(most.count()));
        return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 3;
    }

private:
    QTemporaryFile file_;
    QProcess process_;
    bool holding_ = false;
};

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4093) % 26);
    return bytes;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Waits for the fetch to end, at most `most`.
State ended(ClipboardFetch& fetch, std::chrono::milliseconds most)
{
    return fetch.wait(most);
}

TEST(X11Clipboard, AnotherProgramsDocumentComesWholeInOnePropertyAndInParts)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The X server takes requests of 16 MiB at most: more comes in parts.
    for (const qsizetype size : {qsizetype(1000), qsizetype(40) << 20}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = pattern(size);
        const Owner owner(structure_format, bytes);
        ASSERT_TRUE(owner.holding());
        QElapsedTimer taken;
        taken.start();
        const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 10s);
        ASSERT_NE(fetch, nullptr);
        ASSERT_EQ(ended(*fetch, 60s), State::FETCHED);
        std::printf("%lld bytes fetched in %.3f s\n", static_cast<long long>(size), seconds(taken));
        const std::optional<QByteArray> fetched = fetch->take();
        ASSERT_TRUE(fetched.has_value());
        EXPECT_TRUE(*fetched == bytes) << "fetched " << fetched->size() << " bytes";
    }
    // A program that holds no document, and a clipboard that no one holds.
    {
        const Owner owner(QStringLiteral("text/plain"), "a text");
        ASSERT_TRUE(owner.holding());
        const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 10s);
        ASSERT_EQ(ended(*fetch, 20s), State::FETCHED);
        EXPECT_EQ(fetch->take(), std::nullopt);
    }
    const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 10s);
    ASSERT_EQ(ended(*fetch, 20s), State::UNHELD);
    EXPECT_EQ(fetch->take(), std::nullopt);
}

// The options of a program that ends as one that crashes does, on the way of a transfer in parts.
QStringList dying_after_parts(int parts)
{
    return {QStringLiteral("--die-after-parts"), QString::number(parts)};
}

// Fault: a program that ended on the way of a transfer in parts, or after it announced one and
// before its first part, was waited for as long as one that does not answer; through the paste,
// whose fetch began anew at the change, it was a paste of nothing. The fetch tells that it went,
// at once; so also for a program that ends while it does not answer, before its first answer.
TEST(X11Clipboard, AProgramThatEndsOnTheWayOfATransferIsToldAsGoneAtOnceOwnerGoneFault)
{
    // Six parts.
    const QByteArray bytes = pattern(qsizetype(96) << 20);
    for (const int parts : {0, 2}) {
        SCOPED_TRACE(parts);
        Owner owner(structure_format, bytes, {}, dying_after_parts(parts));
        ASSERT_TRUE(owner.holding());
        QElapsedTimer taken;
        taken.start();
        const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 60s);
        EXPECT_EQ(ended(*fetch, 20s), State::GONE);
        std::printf("a program ending after %d part(s) told as gone in %.3f s\n", parts, seconds(taken));
        EXPECT_TRUE(owner.ended_itself(10s)) << "it did not end where it was to";
        EXPECT_EQ(fetch->take(), std::nullopt);
    }
    Owner owner(structure_format, pattern(5000));
    ASSERT_TRUE(owner.holding());
    owner.stop();
    const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 60s);
    EXPECT_EQ(ended(*fetch, 300ms), State::RUNNING);
    owner.end();
    QElapsedTimer taken;
    taken.start();
    EXPECT_EQ(ended(*fetch, 20s), State::GONE);
    std::printf("a stopped program that ended told as gone in %.3f s\n", seconds(taken));
}

// Fault: the fetch asked the X server that DISPLAY names, which is not the one the windows are on
// where the program was started with -display: it pasted another display's clipboard. It asks the
// server of the program's windows.
TEST(X11Clipboard, TheClipboardIsFetchedFromTheServerOfTheWindowsNotTheOneDisplayNamesWrongDisplayFault)
{
    QProcess server;
    server.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("exec Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp "
                                                       "2>/dev/null")});
    if (!server.waitForReadyRead(20000))
        GTEST_SKIP() << "a second X server (Xvfb) cannot start";
    const QString elsewhere = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    const QByteArray here = pattern(3000);
    const Owner owner(structure_format, here);
    const Owner other(structure_format, "another display's document", elsewhere);
    ASSERT_TRUE(owner.holding());
    ASSERT_TRUE(other.holding());
    const QByteArray display = qgetenv("DISPLAY");
    // As for a program started with -display: Qt no longer reads it.
    qputenv("DISPLAY", elsewhere.toLatin1());
    const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 10s);
    qputenv("DISPLAY", display);
    ASSERT_NE(fetch, nullptr);
    ASSERT_EQ(ended(*fetch, 20s), State::FETCHED);
    EXPECT_EQ(fetch->take(), here);
    server.terminate();
    server.waitForFinished();
}

// Fault: Qt waited five seconds on the GUI thread for a program that did not answer, and then
// gave no bytes, as for a clipboard without a document. The fetch tells that the program did not
// answer, is given up at once, and asks again once that program goes on.
TEST(X11Clipboard, AProgramThatDoesNotAnswerIsToldAndGivenUpAtOnceAndAnswersOnceItGoesOnNoAnswerFault)
{
    const QByteArray bytes = pattern(5000);
    Owner owner(structure_format, bytes);
    ASSERT_TRUE(owner.holding());
    owner.stop();
    {
        QElapsedTimer taken;
        taken.start();
        const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 1s);
        EXPECT_EQ(ended(*fetch, 20s), State::NO_ANSWER);
        std::printf("no answer told after %.3f s\n", seconds(taken));
        EXPECT_GE(taken.elapsed(), 1000);
    }
    {
        std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 60s);
        EXPECT_EQ(ended(*fetch, 300ms), State::RUNNING);
        QElapsedTimer taken;
        taken.start();
        fetch.reset();
        std::printf("a fetch from a stopped program given up in %.3f s\n", seconds(taken));
        EXPECT_LT(taken.elapsed(), 10000);
    }
    owner.go_on();
    const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 10s);
    ASSERT_EQ(ended(*fetch, 20s), State::FETCHED);
    EXPECT_EQ(fetch->take(), bytes);
}

// The same when the program stops on the way of a transfer in parts, or before it: no answer,
// and a whole document once it goes on.
TEST(X11Clipboard, AProgramStoppedOnTheWayOfALargeTransferIsToldAsNotAnsweringNoAnswerFault)
{
    const QByteArray bytes = pattern(qsizetype(96) << 20);
    Owner owner(structure_format, bytes);
    ASSERT_TRUE(owner.holding());
    for (const auto stop_after : {20ms, 120ms}) {
        SCOPED_TRACE(stop_after.count());
        owner.go_on();
        const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 1s);
        const State early = ended(*fetch, stop_after);
        owner.stop();
        if (early != State::RUNNING) {
            std::printf("the transfer was over in %lld ms: not stopped on its way\n",
                        static_cast<long long>(stop_after.count()));
            continue;
        }
        EXPECT_EQ(ended(*fetch, 60s), State::NO_ANSWER);
    }
    owner.go_on();
    const std::unique_ptr<ClipboardFetch> fetch = fetch_beside(structure_format, 10s);
    ASSERT_EQ(ended(*fetch, 60s), State::FETCHED);
    EXPECT_TRUE(fetch->take() == bytes);
}

class X11PasteTest : public ControllerTest, protected DatabaseDockInstances {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        add_branch(QStringLiteral("DB"), QStringLiteral("Pump"), QStringLiteral("Bearing"), QStringLiteral("Velocity"));
        database = project().databases_list().at(0);
        unit = database->units_list().at(0);
        dock.set_model(control().project_model());
        dock.structure_view()->expandAll();
        dock.resize(400, 600);
        dock.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
        dock.structure_view()->setCurrentIndex(view_index(database));
        clipboard.get().copy_structure_objects({unit});
        units = QApplication::clipboard()->mimeData()->data(structure_format);
    }
    void TearDown() override
    {
        dock.set_model(nullptr);
        drop_deferred();
        ControllerTest::TearDown();
    }

    QModelIndex view_index(const std::shared_ptr<BaseObject>& object)
    {
        return dock.proxy_model()->mapFromSource(*control().project_model()->item_index(*object));
    }
    void paste_from_the_keys()
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&dock, &event);
    }
    std::unique_ptr<QMenu> menu_on_the_database()
    {
        return std::unique_ptr<QMenu>(dock.build_menu(dock.structure_view()->visualRect(view_index(database)).center()));
    }
    std::shared_ptr<BaseDatabase> database;
    std::shared_ptr<BaseUnit> unit;
    QByteArray units;
};

// Clicks Cancel in each progress window `after` it shows, noting when.
class CancelAfter : public QObject {
public:
    explicit CancelAfter(std::chrono::milliseconds after) : after_(after)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CancelAfter() override { QCoreApplication::instance()->removeEventFilter(this); }

    QElapsedTimer clicked;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QProgressDialog*>(watched))
                QTimer::singleShot(after_, window, [this, cancel = QPointer<QPushButton>(window->findChild<QPushButton*>())] {
                    if (cancel) {
                        clicked.start();
                        QTest::mouseClick(cancel, Qt::LeftButton);
                    }
                });
        return false;
    }

private:
    std::chrono::milliseconds after_;
};

// Fault: with the program that holds the clipboard stopped, Ctrl+V showed "Pasting..." standing
// still for five seconds and then said nothing, or that the clipboard held no JSON document; the
// right-click took five seconds and showed Paste grey, and so it stayed after that program went on.
// Now Cancel stops the paste at once, a paste that gets no answer says so, the menu shows at once,
// and the next paste once that program goes on pastes.
TEST_F(X11PasteTest, APasteFromAStoppedProgramStopsAtCancelIsToldAndPastesOnceItGoesOnNoAnswerFault)
{
    Owner owner(structure_format, units);
    ASSERT_TRUE(owner.holding());
    ASSERT_FALSE(QApplication::clipboard()->ownsClipboard());
    owner.stop();
    clipboard.get().set_answer_within(60s);
    // (A press as the window shows waits until it is on the screen.)
    for (const auto cancel_after : {100ms, 300ms, 1500ms, 3000ms}) {
        SCOPED_TRACE(cancel_after.count());
        prompts->asked.clear();
        const CancelAfter cancel(cancel_after);
        QElapsedTimer taken;
        taken.start();
        paste_from_the_keys();
        ASSERT_TRUE(cancel.clicked.isValid()) << "no Cancel came";
        std::printf("Cancel at %.2f s after the window showed: answered in %.3f s (%.3f s since Ctrl+V)\n",
                    double(cancel_after.count()) / 1000, seconds(cancel.clicked), seconds(taken));
        EXPECT_LT(taken.elapsed(), 30000) << "the paste waited for the program";
        ASSERT_EQ(prompts->asked.size(), 1u);
        EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
        EXPECT_EQ(database->units_list().size(), 1);
    }

    clipboard.get().set_answer_within(1s);
    for (const bool russian : {false, true}) {
        const auto translation = translation_for(russian);
        prompts->asked.clear();
        QElapsedTimer taken;
        taken.start();
        paste_from_the_keys();
        std::printf("no answer said after %.3f s\n", seconds(taken));
        ASSERT_EQ(prompts->asked.size(), 1u);
        EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::WARNING);
        EXPECT_TRUE(prompts->asked.back().text.startsWith(
            russian ? QStringLiteral("Программа, которой принадлежит буфер обмена, не ответила")
                    : QStringLiteral("The program that holds the clipboard did not answer")))
            << prompts->asked.back().text.toStdString();
    }

    clipboard.get().set_answer_within(60s);
    {
        QElapsedTimer taken;
        taken.start();
        const std::unique_ptr<QMenu> menu = menu_on_the_database();
        std::printf("the menu built in %.3f s\n", seconds(taken));
        EXPECT_LT(taken.elapsed(), 10000) << "the menu waited for the program";
        ASSERT_NE(paste_entry(*menu), nullptr);
        EXPECT_TRUE(paste_entry(*menu)->isEnabled());
    }

    owner.go_on();
    prompts->asked.clear();
    paste_from_the_keys();
    EXPECT_TRUE(prompts->asked.empty());
    EXPECT_EQ(database->units_list().size(), 2);
    EXPECT_TRUE(paste_entry(*menu_on_the_database())->isEnabled());

}

// Fault: where the program that held the clipboard ended during the paste's transfer, after it
// announced a transfer in parts and before its first part, or while it did not answer, the paste's
// window showed and went and nothing was said or logged: the fetch began anew at the change and
// found a clipboard no one holds, a paste of nothing. The paste says that program went away
// before it had given all of it and that nothing was pasted, and logs it; in either language.
TEST_F(X11PasteTest, APasteWhoseProgramEndsOnTheWaySaysItWentAndNothingWasPastedOwnerGoneFault)
{
    const QByteArray large = pattern(qsizetype(40) << 20);
    clipboard.get().set_answer_within(60s);
    const struct {
        const char* name;
        QStringList options;
        // Ends the stopped owner once the paste waits for it.
        bool stopped;
    } ways[] = {
        {"before its first part", dying_after_parts(0), false},
        {"after its first part", dying_after_parts(1), false},
        {"while it does not answer", {}, true},
    };
    const struct {
        bool russian;
        const char* title;
        const char* text;
    } languages[] = {
        {false, "Paste error",
         "The program that held the clipboard ended or let the clipboard go before it had given all of it. Copy "
         "again, then paste.\n\nNothing was pasted: the project and its file are as they were before the paste."},
        {true, "Ошибка вставки",
         "Программа, которой принадлежал буфер обмена, завершилась или освободила его, не передав содержимое "
         "целиком. Скопируйте заново и повторите вставку.\n\nНичего не вставлено: проект и его файл остались "
         "такими, какими были до вставки."},
    };
    control().save_changes();
    const QByteArray saved = contents(path());
    for (const auto& way : ways) {
        for (const auto& language : languages) {
            SCOPED_TRACE(::testing::Message() << way.name << ", " << language.title);
            const auto translation = translation_for(language.russian);
            Owner owner(structure_format, way.stopped ? units : large, {}, way.options);
            ASSERT_TRUE(owner.holding());
            if (way.stopped) {
                owner.stop();
                QTimer::singleShot(500, [&owner] { owner.end(); });
            }
            const LogCapture log;
            prompts->asked.clear();
            QElapsedTimer taken;
            taken.start();
            paste_from_the_keys();
            std::printf("%s: said after %.3f s\n", way.name, seconds(taken));
            EXPECT_LT(taken.elapsed(), 30000) << "the paste waited for the program";
            ASSERT_EQ(prompts->asked.size(), 1u);
            EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::WARNING);
            EXPECT_EQ(prompts->asked.back().title, QString::fromUtf8(language.title));
            EXPECT_EQ(prompts->asked.back().text, QString::fromUtf8(language.text));
            EXPECT_EQ(log.lines().filter(QStringLiteral("(ClipboardGone)")).size(), 1) << log.lines().join('\n').toStdString();
            EXPECT_EQ(database->units_list().size(), 1);
            EXPECT_EQ(contents(path()), saved);
            if (!way.stopped) {
                EXPECT_TRUE(owner.ended_itself(10s)) << "it did not end where it was to";
            }
        }
    }
}

// Asks to close `window` as a window manager does at its close button or Alt+F4: a
// WM_DELETE_WINDOW message from another X client.
void ask_to_close(const QWidget& window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* answer = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = answer ? answer->atom : XCB_NONE;
        std::free(answer);
        return found;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.windowHandle()->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Sent once the server answers a later request: a connection closed at once may lose it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

// Notes each progress window as it shows: whether its bar is busy then.
class ShownWindows : public QObject {
public:
    ShownWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownWindows() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::vector<bool> busy;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QProgressDialog*>(watched))
                busy.push_back(window->maximum() == 0 && window->minimum() == 0);
        return false;
    }
};

// Refuses the close of a window, as the main window does where the user keeps a tab.
class RefusedClose : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

// Fault: the close button or Alt+F4 of the window during the fetch of another program's document
// did nothing and said nothing (Qt drops a close of a window that a modal one blocks). Now it
// stops the paste, which wrote nothing, and closes the window as the window closes; where the
// window refuses to close, the stop is told.
TEST_F(X11PasteTest, ClosingTheWindowDuringTheFetchStopsThePasteAndClosesTheWindowBlockedCloseFault)
{
    Owner owner(structure_format, units);
    ASSERT_TRUE(owner.holding());
    owner.stop();
    clipboard.get().set_answer_within(60s);
    control().save_changes();
    const QByteArray saved = contents(path());
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the window refuses to close" : "the window closes");
        RefusedClose refusing;
        if (refused)
            dock.installEventFilter(&refusing);
        dock.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
        prompts->asked.clear();
        // Without an answer to the close the paste would wait for the program: Cancel ends it.
        const CancelAfter fallback(8s);
        const ShownWindows shown;
        QTimer::singleShot(700, &dock, [this] { ask_to_close(dock); });
        QElapsedTimer taken;
        taken.start();
        paste_from_the_keys();
        std::printf("the close asked after 0.7 s: answered %.3f s after Ctrl+V\n", seconds(taken));
        EXPECT_FALSE(fallback.clicked.isValid()) << "the close did nothing";
        EXPECT_EQ(shown.busy, std::vector<bool>{true});
        EXPECT_EQ(dock.isVisible(), refused);
        if (refused) {
            ASSERT_EQ(prompts->asked.size(), 1u);
            EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
            EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Pasting"));
        } else {
            EXPECT_TRUE(prompts->asked.empty());
        }
        EXPECT_EQ(database->units_list().size(), 1);
        EXPECT_EQ(contents(path()), saved);
        dock.removeEventFilter(&refusing);
    }
}

// Fault: a paste of a clipboard whose program ended before the paste asked flashed the paste's
// window before it said so. A fetch over before its first look shows no window; one that waits
// shows it from then on, busy from the first.
TEST_F(X11PasteTest, APasteOfAClipboardLeftBeforeItAskedShowsNoWindowAndAWaitingOneShowsItBusyFlashFault)
{
    clipboard.get().set_answer_within(60s);
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "ended" : "stopped");
        Owner owner(structure_format, units);
        ASSERT_TRUE(owner.holding());
        if (ended) {
            owner.end();
            // This program learns of it.
            QTest::qWait(200);
        } else {
            owner.stop();
        }
        prompts->asked.clear();
        const CancelAfter cancel(300ms);
        const ShownWindows shown;
        paste_from_the_keys();
        ASSERT_EQ(prompts->asked.size(), 1u);
        if (ended) {
            EXPECT_TRUE(shown.busy.empty()) << "a window showed";
            EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::WARNING);
            EXPECT_TRUE(prompts->asked.back().text.contains(QStringLiteral("before the paste asked")))
                << prompts->asked.back().text.toStdString();
        } else {
            EXPECT_EQ(shown.busy, std::vector<bool>{true});
            EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
        }
        EXPECT_EQ(database->units_list().size(), 1);
    }
}

}  // namespace
}  // namespace tervalis::testing
