/*
 * Keeps the home path of the test run, names the build's folders, runs work in forked child
 * processes and installs a translation for the life of an object. Both process classes start from
 * one fork with a pipe each way. The parent sends single bytes or closes its end to steer the
 * child, the child answers through the other pipe, and the destructors close the steering end
 * before they wait.
 */
#include "support/testing.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTranslator>

#include <cstdint>
#include <cstdio>
#include <exception>

#include <sys/wait.h>
#include <unistd.h>

namespace tervalis::testing {
namespace {
QString& home_path()
{
    // Empty until set_test_home() runs, which main does after it has made the application object.
    static QString path;
    return path;
}
}  // namespace

QString test_home()
{
    return home_path();
}

void set_test_home(const QString& path)
{
    home_path() = path;
}

QString source_dir()
{
    return QStringLiteral(TERVALIS_SOURCE_DIR);
}

QString bin_dir()
{
    return QStringLiteral(TERVALIS_BIN_DIR);
}

namespace {
// A child process with a pipe each way: `from` is the end this side reads, `to` the end it writes
// (the child's from the parent's to). No child where `pid` is not positive in the parent.
struct Forked {
    pid_t pid = -1;
    int from = -1;
    int to = -1;
};

Forked fork_with_pipes()
{
    int down[2];
    int up[2];
    if (pipe(down) != 0)
        return {};
    if (pipe(up) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(down[1]);
        ::close(up[0]);
        // The child closes the parent's ends first: with its own copy of down[1] open, its read
        // would not see the end of the pipe when the parent closes.
        return {0, down[0], up[1]};
    }
    ::close(down[0]);
    ::close(up[1]);
    if (pid < 0) {
        ::close(down[1]);
        ::close(up[0]);
        return {};
    }
    return {pid, up[0], down[1]};
}
}  // namespace

OtherProcess::OtherProcess(const std::function<std::shared_ptr<void>()>& hold)
{
    const Forked forked = fork_with_pipes();
    if (forked.pid == 0) {
        char byte = 0;
        try {
            const std::shared_ptr<void> held = hold();
            // Sent once hold() has returned, so if it throws, the pipe closes without a byte and
            // the parent reads holding_ as false.
            byte = 1;
            if (::write(forked.to, &byte, 1) == 1)
                ::read(forked.from, &byte, 1);  // until the parent lets go
        } catch (...) {
        }
        // Leaves without the exit handlers and static destructors copied from the parent.
        _exit(0);
    }
    if (forked.pid < 0)
        return;
    child_ = forked.pid;
    release_ = forked.to;
    char byte = 0;
    holding_ = ::read(forked.from, &byte, 1) == 1 && byte == 1;
    ::close(forked.from);
}

OtherProcess::~OtherProcess()
{
    // Closing comes before waitpid: the child sits in a read that ends with the pipe, so the other
    // order would wait for ever.
    if (release_ >= 0)
        ::close(release_);
    if (child_ > 0)
        waitpid(child_, nullptr, 0);
}

OtherProgram::OtherProgram(std::vector<Step> steps)
{
    const Forked forked = fork_with_pipes();
    if (forked.pid == 0) {
        // Other random numbers than this one draws next, as another program draws.
        QRandomGenerator::global()->discard(std::uint64_t(1) << 20);
        char byte = 0;
        for (const Step& each : steps) {
            if (::read(forked.from, &byte, 1) != 1)
                _exit(0);
            std::string text;
            try {
                text = each();
            } catch (const std::exception& e) {
                text = std::string("failed: ") + e.what();
            } catch (...) {
                text = "failed";
            }
            // _exit() does not flush stdio buffers, so what a step printed is written out here.
            std::fflush(stdout);
            // The answer is a four-byte length and then the text: "ok" goes out as 2 followed by
            // two bytes.
            const auto length = static_cast<std::uint32_t>(text.size());
            if (::write(forked.to, &length, sizeof length) != sizeof length ||
                ::write(forked.to, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                _exit(1);
        }
        while (::read(forked.from, &byte, 1) == 1) {
        }
        _exit(0);
    }
    if (forked.pid < 0)
        return;
    child_ = forked.pid;
    go_ = forked.to;
    said_ = forked.from;
}

OtherProgram::~OtherProgram()
{
    if (go_ >= 0)
        ::close(go_);
    if (child_ > 0)
        waitpid(child_, nullptr, 0);
    if (said_ >= 0)
        ::close(said_);
}

// Call it at most once per step given to the constructor: after the last step the child reads
// further bytes without answering.
std::string OtherProgram::step()
{
    const char byte = 1;
    std::uint32_t length = 0;
    if (child_ <= 0 || ::write(go_, &byte, 1) != 1 || ::read(said_, &length, sizeof length) != sizeof length)
        return "the other program is gone";
    std::string text(length, '\0');
    // A pipe may hand over a long text in parts, so reading goes on until the announced length is
    // there.
    for (std::size_t got = 0; got < text.size();) {
        const ssize_t now = ::read(said_, text.data() + got, text.size() - got);
        if (now <= 0)
            return "the other program is gone";
        got += static_cast<std::size_t>(now);
    }
    return text;
}

Translation::Translation(const QString& language) : translator_(new QTranslator)
{
    // "ru_RU" loads lang/ru_RU.qm under bin_dir(); if that fails, && skips the installation and
    // loaded_ is false.
    loaded_ = translator_->load(bin_dir() + QStringLiteral("/lang/") + language + QStringLiteral(".qm")) &&
              QCoreApplication::installTranslator(translator_);
}

Translation::~Translation()
{
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
}

}  // namespace tervalis::testing
