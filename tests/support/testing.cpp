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

OtherProcess::OtherProcess(const std::function<std::shared_ptr<void>()>& hold)
{
    int started[2];
    int release[2];
    if (pipe(started) != 0)
        return;
    if (pipe(release) != 0) {
        ::close(started[0]);
        ::close(started[1]);
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(started[0]);
        ::close(release[1]);
        char byte = 0;
        try {
            const std::shared_ptr<void> held = hold();
            byte = 1;
            if (::write(started[1], &byte, 1) == 1)
                ::read(release[0], &byte, 1);  // until the parent lets go
        } catch (...) {
        }
        _exit(0);
    }
    ::close(started[1]);
    ::close(release[0]);
    child_ = child;
    release_ = release[1];
    char byte = 0;
    holding_ = child > 0 && ::read(started[0], &byte, 1) == 1 && byte == 1;
    ::close(started[0]);
}

OtherProcess::~OtherProcess()
{
    if (release_ >= 0)
        ::close(release_);
    if (child_ > 0)
        waitpid(child_, nullptr, 0);
}

OtherProgram::OtherProgram(std::vector<Step> steps)
{
    int go[2];
    int said[2];
    if (pipe(go) != 0)
        return;
    if (pipe(said) != 0) {
        ::close(go[0]);
        ::close(go[1]);
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(go[1]);
        ::close(said[0]);
        // Other random numbers than this one draws next, as another program draws.
        QRandomGenerator::global()->discard(std::uint64_t(1) << 20);
        char byte = 0;
        for (const Step& each : steps) {
            if (::read(go[0], &byte, 1) != 1)
                _exit(0);
            std::string text;
            try {
                text = each();
            } catch (const std::exception& e) {
                text = std::string("failed: ") + e.what();
            } catch (...) {
                text = "failed";
            }
            std::fflush(stdout);
            const auto length = static_cast<std::uint32_t>(text.size());
            if (::write(said[1], &length, sizeof length) != sizeof length ||
                ::write(said[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                _exit(1);
        }
        while (::read(go[0], &byte, 1) == 1) {
        }
        _exit(0);
    }
    ::close(go[0]);
    ::close(said[1]);
    child_ = child;
    go_ = go[1];
    said_ = said[0];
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

std::string OtherProgram::step()
{
    const char byte = 1;
    std::uint32_t length = 0;
    if (child_ <= 0 || ::write(go_, &byte, 1) != 1 || ::read(said_, &length, sizeof length) != sizeof length)
        return "the other program is gone";
    std::string text(length, '\0');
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
    loaded_ = translator_->load(bin_dir() + QStringLiteral("/lang/") + language + QStringLiteral(".qm")) &&
              QCoreApplication::installTranslator(translator_);
}

Translation::~Translation()
{
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
}

}  // namespace tervalis::testing
