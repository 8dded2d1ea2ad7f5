#include "support/testing.h"

#include <QCoreApplication>
#include <QTranslator>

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
